// The signal pane of a page (pane mode 8) in a real main frame: the quote library's symbol-alert
// records of its alert groups become its signals (bad records dropped, a flood kept to the
// newest), the ticker or the list shows them with the alerts' messages and colours, the speed
// commands, the refresh and the new day restart what they should, and a hidden or closed pane
// listens to nothing (GOX_SHOT_DIR keeps pictures of the ticker and the list).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/BarePage_test.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "miratholm/panes/signals/SignalPane.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "sim/peers/SimPeers.h"
#include "sim/push/PushServer.h"
#include "clientlibs/VornProxy/VornProxy.h"

namespace {

std::string Str(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }

std::string Record(const char* symbol, const char* alert, int time) {
  SignalRecord r;
  std::memset(&r, 0, sizeof(r));
  std::strncpy(r.szSymbol, symbol, sizeof(r.szSymbol) - 1);
  std::strncpy(r.szAlertID, alert, sizeof(r.szAlertID) - 1);
  r.nTime = time;
  r.nDate = 20240603;
  r.nMarket = 1;
  return std::string(reinterpret_cast<const char*>(&r), sizeof(r));
}

CAlertDefRecord Def(short market, const char* id, const char* name, short cls) {
  CAlertDefRecord r{};
  r.nMarket = market;
  std::strncpy(r.szID, id, sizeof(r.szID) - 1);
  std::strncpy(r.szName, name, sizeof(r.szName) - 1);
  r.nDisplayClass = cls;
  return r;
}

// The alert definitions of the Taiwan market: new highs red, new lows green, bursts neither; one
// Hong Kong and one mainland definition; the signal pane's alert groups (unnamed markets).
class TestCatalogue : public IAlertCatalogue {
 public:
  std::vector<CAlertGroup> GetAlertGroups(int type) override {
    return type == 12 ? std::vector<CAlertGroup>(static_cast<size_t>(groups)) : std::vector<CAlertGroup>{};
  }
  BOOL GetBaseAttrs(int market, int kind, CAlertDefRecord** records, int* count, int) override {
    *records = nullptr;
    *count = 0;
    if (kind != 21) return FALSE;
    std::vector<CAlertDefRecord> all;
    if (market == 1)
      all = {Def(1, "AL000001.TW", "New high", 0), Def(1, "AL000002.TW", "New low", 1),
             Def(1, "AL000003.TW", "Burst", burstClass)};
    else if (market == 7)
      all = {Def(7, "AL000009.HK", "New low", 1), Def(7, "AL000001.TW", "Stray", 1)};
    else if (market == 8)
      all = {Def(8, "AL000009.SH", "New high", 0)};
    if (all.empty()) return FALSE;
    *records = new CAlertDefRecord[all.size()];
    std::copy(all.begin(), all.end(), *records);
    *count = static_cast<int>(all.size());
    return TRUE;
  }
  short burstClass = 2;
  int groups = 3;
};

class SignalPaneTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&colors_);
    SetAlertCatalogue(&catalogue_);
    tsmc_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    // The quote data names the first alert, with a placeholder for its condition's value.
    src_.AddSymbol("AL000001.TW", "Volume above %1 lots", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    src_.AddSymbol("AL000134.TW", "Buys above %1", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    src_.AddSymbol("AL000135.TW", "Sells above %1", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    // The stock manager the program runs with: the pane's lists of alert ids are its lists.
    ASSERT_TRUE(stocksParent_.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    stocks_ = new CStockMgr;
    stocks_->SetUserFolder(GetUserDataFolderPath());
    ASSERT_TRUE(stocks_->CreateWnd(stocksParent_.m_hWnd) && stocks_->Init());
    HalpSInit(stocks_->GetSafeHwnd(), 1, "", "", 0);  // the library's notices reach the panes through it
    g_pStockMgr = stocks_;
    RegisterSignalPaneMode();
    CMainFrameInit init;
    init.frameIndex = 3;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
    frame_->SendMessage(kMsgPaneModePage, 8, 0);
    auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    ASSERT_NE(view, nullptr);
    auto* host = dynamic_cast<CPageHostWnd*>(view->GetHostedWnd());
    ASSERT_TRUE(host != nullptr && host->GetPageView() != nullptr);
    pane_ = dynamic_cast<CSignalPaneWnd*>(host->GetPageView()->GetPaneFrame(0)->GetActivePane());
    ASSERT_NE(pane_, nullptr);
    stocks_->AddNotifyWnd(pane_->m_hWnd);  // as the program registers its panes
    ASSERT_NE(pane_->GetSettings(), nullptr);
    // The groups are subscribed on the manager's worker: records come once that is done.
    pane_->GetDataManager().WaitIdle();
  }
  void TearDown() override {
    if (frame_ != nullptr && frame_->GetSafeHwnd()) frame_->DestroyWindow();
    usertest::Pump();
    SetAlertCatalogue(nullptr);
    HalpFini();
    g_pStockMgr = nullptr;
    if (stocks_ != nullptr) {
      stocks_->Term();
      delete stocks_;
      stocks_ = nullptr;
    }
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // The pane's settings with the groups, the type and the speed, a condition of 500 lots for the
  // Taiwan market.
  void Apply(std::vector<const char*> ids, int type, int speed) {
    CSignalModeData chosen;
    chosen.CopyFrom(pane_->GetSettings());
    CStringArray list;
    for (const char* id : ids) list.Add(id);
    chosen.SetAlertIDs(list);
    chosen.m_nType = type;
    chosen.m_nSpeed = speed;
    CAlertCondition tw;
    tw.Market = 1;
    tw.Kind = 0;
    tw.Enabled = 1;
    tw.Params = {500};
    chosen.SetConditions({tw});
    ASSERT_TRUE(pane_->ApplySettings(&chosen));
    pane_->GetDataManager().WaitIdle();
  }
  void Shot(const char* name) {
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
      usertest::Pump();
      EXPECT_TRUE(DisplayScreenshot(frame_->m_hWnd, (std::string(keep) + "/" + name).c_str()));
    }
  }

  FrameSchemeHost colors_;
  TestCatalogue catalogue_;
  CHalpTestSource src_;  // outlives the quote library's hold on it
  CWnd stocksParent_;
  CStockMgr* stocks_ = nullptr;
  int tsmc_ = -1;
  CMainFrame* frame_ = nullptr;
  CSignalPaneWnd* pane_ = nullptr;
};

TEST_F(SignalPaneTest, TheGroupsSignalsReachTheTickerAndTheListWithTheirMessagesAndColours) {
  CSignalMarqueeWnd& ticker = pane_->GetTicker();
  CSignalUIDataManager& data = pane_->GetDataManager();
  // A new pane shows the list and hears the default group.
  EXPECT_TRUE(pane_->GetList().IsWindowVisible());
  EXPECT_FALSE(ticker.IsWindowVisible());
  EXPECT_EQ(data.GetAlertIDs(), std::vector<CString>{"AL000001.TW"});
  Apply({"AL000001.TW", "AL000003.TW"}, 2, 1);
  EXPECT_TRUE(ticker.IsWindowVisible());
  EXPECT_FALSE(pane_->GetList().IsWindowVisible());
  EXPECT_EQ(ticker.GetSpeed().GetSpeed(), 0);
  // The adapter is told on the manager's worker.
  data.WaitIdle();
  EXPECT_TRUE(CSignalCallBackDataAdapter::Get()->IsSubscribed("AL000001.TW"));
  CRect paneRect, tickerRect;
  pane_->GetClientRect(&paneRect);
  ticker.GetClientRect(&tickerRect);
  EXPECT_EQ(tickerRect.Size(), paneRect.Size());

  // The alerts' colours come from their definitions.
  CColorScheme* scheme = frame_->GetFrameColorScheme();
  ASSERT_NE(scheme, nullptr);
  const struct {
    const char* id;
    int color;
  } colours[] = {{"AL000001.TW", 28}, {"AL000003.TW", 27}, {"AL000009.TW", 27}};
  for (const auto& c : colours) EXPECT_EQ(pane_->GetItemColor(c.id), scheme->GetColor(c.color)) << c.id;

  // The market moves and the quote library hands over symbol-alert records: those of the
  // pane's groups with a symbol are taken, an unknown symbol without quotes.
  src_.Deal(tsmc_, 93015, 58500, 12);
  src_.Message(2, Record("2330.TW", "AL000001.TW", 9 * 3600 + 30 * 60 + 15) + Record("", "AL000001.TW", 1) +
                      Record("2330.TW", "AL000002.TW", 2) + Record("9999.TW", "AL000003.TW", 10 * 3600));
  src_.Message(2, "short");
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == 2; }));
  const std::vector<CSignalRecordPtr> signals = data.GetSignals();
  const CSignalRecordPtr& unknown = signals[0];  // the newest first
  const CSignalRecordPtr& tsmc = signals[1];
  EXPECT_EQ(Str(tsmc->time), "09:30:15");
  EXPECT_EQ(Str(tsmc->price), "585.00");
  EXPECT_EQ(tsmc->reference, 58000);
  EXPECT_EQ(Str(tsmc->message), "Volume above %1 lots");
  EXPECT_EQ(Str(unknown->symbol), "9999.TW");
  EXPECT_TRUE(unknown->price.IsEmpty());
  EXPECT_EQ(Str(unknown->message), "Burst");  // the catalogue's name: the quote data has none

  // The strip scrolls them; an alert that is not a built-in group keeps its message's
  // placeholder (only the built-in groups take their condition's values); only a priced signal
  // gets a change.
  const CSignalMarqueeItem* shown = nullptr;
  ASSERT_TRUE(PulseUntil({&ticker}, [&] {
    for (CMarqueeItem* item : ticker.GetItems(0))
      if (auto* s = dynamic_cast<CSignalMarqueeItem*>(item); s != nullptr && s->GetRecord() == tsmc) shown = s;
    return shown != nullptr && ticker.GetScrollPos() >= -paneRect.Width() + 500;
  }));
  EXPECT_EQ(Str(shown->GetShownMessage()), "Volume above %1 lots");
  EXPECT_EQ(Str(tsmc->change), "+5.00");
  EXPECT_EQ(tsmc->color, scheme->GetColor(28));
  Shot("signal_pane_ticker.png");

  // The speed commands of the pane's menu, then the list by the settings.
  CMenu menu;
  ASSERT_TRUE(LoadLayoutMenu(CSignalPaneWnd::kMenuId, menu));
  ASSERT_NE(menu.GetSubMenu(0), nullptr);
  EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(2), 9168u);
  menu.DestroyMenu();
  pane_->SendMessage(WM_COMMAND, 9168, 0);
  EXPECT_EQ(pane_->GetSettings()->m_nSpeed, 3);
  EXPECT_EQ(ticker.GetSpeed().GetSpeed(), 6);
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 3);
  EXPECT_EQ(data.GetSignalCount(), 2);  // the same groups keep their signals
  EXPECT_TRUE(pane_->GetList().IsWindowVisible());
  EXPECT_FALSE(ticker.IsWindowVisible());
  Shot("signal_pane_list.png");

  // The alert groups' list notice reads the definitions again (another notice does not).
  catalogue_.burstClass = 1;
  std::vector<char> notice(128, 0);
  for (int code : {18, 26}) {
    std::memcpy(notice.data() + 72, &code, sizeof code);
    pane_->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice.data()));
    EXPECT_EQ(pane_->GetItemColor("AL000003.TW"), scheme->GetColor(code == 26 ? 29 : 27)) << code;
  }

  // A refresh starts the strip again; a new day empties the list.
  Apply({"AL000001.TW", "AL000003.TW"}, 2, 3);
  ASSERT_TRUE(PumpUntil([&] { return !ticker.GetItems(0).empty(); }));
  pane_->SendMessage(0x605, 0, 0);
  EXPECT_TRUE(ticker.GetItems(0).empty());
  CSignalCallBackDataAdapter::Get()->ResubscribeAll();
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == 0; }));

  // Hidden, the pane hears nothing; shown again it does; other groups replace the old ones.
  pane_->OnShowPane(FALSE);
  data.WaitIdle();
  EXPECT_FALSE(CSignalCallBackDataAdapter::Get()->IsSubscribed("AL000001.TW"));
  pane_->OnShowPane(TRUE);
  data.WaitIdle();
  EXPECT_TRUE(CSignalCallBackDataAdapter::Get()->IsSubscribed("AL000001.TW"));
  Apply({"AL000002.TW"}, 2, 3);
  data.WaitIdle();
  EXPECT_FALSE(CSignalCallBackDataAdapter::Get()->IsSubscribed("AL000001.TW"));
  EXPECT_TRUE(CSignalCallBackDataAdapter::Get()->IsSubscribed("AL000002.TW"));
  // Closed, it hears nothing more.
  frame_->DestroyWindow();
  usertest::Pump();
  frame_ = nullptr;
  EXPECT_FALSE(CSignalCallBackDataAdapter::Get()->IsSubscribed("AL000002.TW"));
}

// The settings' alert ids are a list of the quote table's keys: while none of them is known, a
// refresh and the new signals' notice do nothing; a known one lets both through again.
TEST_F(SignalPaneTest, ARefreshAndNewSignalsWaitForAListOfTheAlertIds) {
  CSignalUIDataManager& data = pane_->GetDataManager();
  ASSERT_NE(pane_->GetAlertList(), nullptr);
  EXPECT_EQ(pane_->GetAlertList()->GetCount(), 1);
  // No condition adds a built-in alert: only an id the quote table lacks is listened to.
  auto only = [&](std::vector<const char*> ids) {
    CSignalModeData chosen;
    chosen.CopyFrom(pane_->GetSettings());
    CStringArray list;
    for (const char* id : ids) list.Add(id);
    chosen.SetAlertIDs(list);
    chosen.m_nType = 2;
    chosen.SetConditions({});
    ASSERT_TRUE(pane_->ApplySettings(&chosen));
    data.WaitIdle();
  };
  only({"AL000002.TW"});
  EXPECT_EQ(pane_->GetAlertList(), nullptr);
  src_.Message(2, Record("2330.TW", "AL000002.TW", 9 * 3600));
  ASSERT_TRUE(PumpUntil([&] { return data.HasNewData() != FALSE; }));
  for (int i = 0; i < 5; ++i) usertest::Pump();
  EXPECT_EQ(data.GetSignalCount(), 0);
  EXPECT_TRUE(data.HasNewData());

  // The known key: the waiting signals are taken with the new groups, new ones by the notice.
  only({"AL000001.TW", "AL000002.TW"});
  ASSERT_NE(pane_->GetAlertList(), nullptr);
  EXPECT_EQ(pane_->GetAlertList()->GetCount(), 1);
  src_.Message(2, Record("2330.TW", "AL000001.TW", 9 * 3600 + 60));
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() >= 1; }));
  EXPECT_FALSE(data.HasNewData());
  CSignalMarqueeWnd& ticker = pane_->GetTicker();
  ASSERT_TRUE(PumpUntil([&] { return !ticker.GetItems(0).empty(); }));
  pane_->SendMessage(0x605, 0, 0);
  EXPECT_TRUE(ticker.GetItems(0).empty());
}

// The simulated alert server's sensors fire on the live quotes: the day's alerts of the pane's
// groups load when it listens, new ones follow, and a refresh of the service gives them again
// without doubling them.
TEST_F(SignalPaneTest, TheAlertServersSensorsFeedThePaneWithTheDaysAlertsAndNewOnes) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  CWnd notify;
  ASSERT_TRUE(notify.CreateEx(0, nullptr, "vorn", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(VornLogin(notify.GetSafeHwnd(), "demo", "demo1234", peers.LoginHost().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(PumpUntil([] { return VornIsLogin() != FALSE; }));
  char key[128] = "";
  VornGetLoginInfo(4, key, sizeof key);
  ASSERT_TRUE(InitKelvoSymbolAlertData(nullptr));
  AlertLoginInfo info;
  info.str[0] = peers.PushHost().c_str();
  info.str[4] = key;
  ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
  ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  sim::PushServer& push = peers.Push();
  // Earlier today: a new high of TSMC, and an alert of a group the pane does not show.
  push.PublishAlert("demo", "r1",
                    R"({"SensorID":"AL000001.TW","SensorName":"創新高","Symbol":"2330.TW","Time":"20240603-90500",)"
                    R"("Price":583,"PreClose":580,"Msg":"創新高 583.00","TriggerTime":"20240603-90500"})");
  push.PublishAlert("demo", "r2", R"({"SensorID":"AL000002.TW","Symbol":"2330.TW","Msg":"創新低"})");
  Apply({"AL000001.TW"}, 2, 1);
  CSignalUIDataManager& data = pane_->GetDataManager();
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == 1; }));
  const CSignalRecordPtr earlier = data.GetSignals().front();
  EXPECT_EQ(Str(earlier->time), "09:05:00");
  EXPECT_EQ(Str(earlier->price), "583.00");
  EXPECT_EQ(earlier->reference, 58000);
  EXPECT_EQ(Str(earlier->message), ACP("創新高 583.00"));

  // The sensors watch the market: the first look learns, a deal above the day's high fires.
  // (After the day's alert in time: the list is newest first by time.)
  src_.Deal(tsmc_, 33000, 58500, 10);
  push.WatchQuotes(&src_);
  push.CheckQuotes();
  push.SetUserSensors("demo", {"AL000001.TW"});
  src_.Deal(tsmc_, 33060, 58700, 10);
  push.CheckQuotes();
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == 2; }));
  push.WatchQuotes(nullptr);
  const CSignalRecordPtr fired = data.GetSignals().front();
  EXPECT_EQ(Str(fired->symbol), "2330.TW");
  EXPECT_EQ(Str(fired->price), "587.00");
  EXPECT_EQ(fired->priceValue, 58700);
  EXPECT_NE(fired->message.Find(ACP("創新高")), -1);
  // On the ticker with its price and change.
  const CSignalMarqueeItem* shown = nullptr;
  CRect strip;
  pane_->GetTicker().GetClientRect(&strip);
  ASSERT_TRUE(PulseUntil({&pane_->GetTicker()}, [&] {
    for (CMarqueeItem* item : pane_->GetTicker().GetItems(0))
      if (auto* s = dynamic_cast<CSignalMarqueeItem*>(item); s != nullptr && s->GetRecord() == fired) shown = s;
    return shown != nullptr && pane_->GetTicker().GetScrollPos() >= -strip.Width() + 900;
  }));
  EXPECT_EQ(Str(fired->change), "+7.00");
  Shot("signal_pane_sensors_ticker.png");
  Apply({"AL000001.TW"}, 1, 1);
  EXPECT_EQ(data.GetSignalCount(), 2);
  Shot("signal_pane_sensors_list.png");

  // The service reads the day again: the pane holds the same two signals once each.
  IKelvoSymbolAlertData* service = GetIKelvoSymbolAlertData();
  service->RequestRefresh(0);
  ASSERT_TRUE(PumpUntil([&] { return service->GetAlertCount(nullptr, 0) == 3 && data.GetSignalCount() == 2; }));
  usertest::Pump();
  EXPECT_EQ(data.GetSignalCount(), 2);

  // A signal of the quote server's call-back data besides them (a batch of one record), then
  // a logout: the service's alerts go, the quote server's signal stays.
  std::string block(53 + 58, '\0');
  auto put = [&](size_t at, int32_t v) { std::memcpy(&block[at], &v, sizeof v); };
  put(0, 1);                              // data
  std::memcpy(&block[6], "AL000001", 8);  // Taiwan (market 0)
  put(27, 20261230);
  const int16_t recordClass = 24;
  std::memcpy(&block[35], &recordClass, sizeof recordClass);
  put(37, 26);
  put(41, 58);
  put(45, 1);
  put(49, 1);
  put(53, 9 * 3600 + 31 * 60);
  put(57, 58600);
  put(61, 30);
  std::memcpy(&block[53 + 34], "2330.TW", 7);
  src_.PushCallBackData(1, block);
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == 3; }));
  LogoutKelvoSymbolAlertData();
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == 1; }));
  usertest::Pump();
  ASSERT_EQ(data.GetSignalCount(), 1);
  EXPECT_EQ(data.GetSignals()[0]->recordId, "AL000001.TW:24:1");

  // The pane goes before the service does.
  frame_->DestroyWindow();
  usertest::Pump();
  frame_ = nullptr;
  FinitKelvoSymbolAlertData();
  VornFini();
  notify.DestroyWindow();
}

// A page file holding a signal cell but no settings for it: the pane starts from the defaults
// and shows their list, as a new pane does.
TEST_F(SignalPaneTest, ItemColoursComeFromOneDefinitionTablePerAlertGroupAndFollowTheSchemesStyle) {
  CColorScheme* scheme = frame_->GetFrameColorScheme();
  ASSERT_NE(scheme, nullptr);
  // The first table holding an id decides; a market beyond the tables' count is not read.
  const struct {
    int groups;
    const char* id;
    int color;
  } cases[] = {
      {3, "AL000001.TW", 28}, {3, "AL000009.HK", 29}, {3, "AL000009.SH", 28}, {3, "AL000003.TW", 27},
      {3, "AL000404.TW", 27}, {2, "AL000009.HK", 29}, {2, "AL000009.SH", 27}, {0, "AL000001.TW", 27},
  };
  std::vector<char> notice(128, 0);
  const int code = 26;
  std::memcpy(notice.data() + 72, &code, sizeof code);
  for (const auto& c : cases) {
    catalogue_.groups = c.groups;
    pane_->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice.data()));
    EXPECT_EQ(pane_->GetBaseTableCount(), c.groups);
    EXPECT_EQ(pane_->GetItemColor(c.id), scheme->GetColor(c.color)) << c.groups << " " << c.id;
    // The ticker reads the same tables.
    const int direction = pane_->GetDataManager().GetAlertDirection(c.id);
    EXPECT_EQ(direction == 0 ? 28 : direction == 1 ? 29 : 27, c.color) << c.groups << " " << c.id;
  }

  // A new colour set reaches the scroll bar and the tab strip's background.
  ASSERT_NE(scheme->GetStyle(), 2);
  scheme->SetStyle(2);
  pane_->SendMessage(WM_COLORSET_CHANGED, 0, 0);
  EXPECT_EQ(pane_->GetScrollBar().GetColorStyle(), scheme->GetStyle());
  EXPECT_EQ(pane_->GetTabs().GetBKStyle(), scheme->GetStyle());
  EXPECT_EQ(pane_->GetTabs().GetBKColor(), scheme->GetColor(20));
}

// A signal's symbol menu is the main frame's with the pane's own last item: the symbol added to
// one of the user's lists.
TEST_F(SignalPaneTest, TheSymbolMenuEndsWithAddingTheSymbolToAList) {
  struct Source : IQuoteSymbolMenuSource {
    HMENU CreateSymbolMenu(CStockKey*, const CString&) override {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 8041, "frame");
      return menu;
    }
  } source;
  IQuoteSymbolMenuSource* before = GetQuoteSymbolMenuSource();
  SetQuoteSymbolMenuSource(&source);
  CMenu menu;
  const BOOL built = pane_->BuildSymbolMenu("2330.TW", menu);
  SetQuoteSymbolMenuSource(before);
  ASSERT_TRUE(built);
  const int n = menu.GetMenuItemCount();
  ASSERT_GT(n, 1);
  EXPECT_EQ(menu.GetMenuItemID(n - 1), CSignalPaneWnd::kCmdAddMenuSymbol);
  CString text, want;
  menu.GetMenuString(n - 1, text, MF_BYPOSITION);
  want.LoadString(40031);
  EXPECT_EQ(text, want);
  menu.DestroyMenu();
  CMenu none;
  EXPECT_FALSE(pane_->BuildSymbolMenu("", none));
}

// The pane menu: restoring the page only on a system page (this page is none), the speeds only
// for the ticker.
TEST_F(SignalPaneTest, ThePaneMenuOffersThePageRestoreOnASystemPageOnly) {
  CMenu resource;
  ASSERT_TRUE(LoadLayoutMenu(CSignalPaneWnd::kMenuId, resource));
  ASSERT_NE(resource.GetSubMenu(0), nullptr);
  EXPECT_NE(resource.GetSubMenu(0)->GetMenuState(6121, MF_BYCOMMAND), static_cast<UINT>(-1));
  resource.DestroyMenu();
  for (int type : {1, 2}) {
    pane_->GetSettings()->m_nType = type;
    CMenu menu;
    ASSERT_TRUE(pane_->BuildPaneMenu(menu));
    EXPECT_EQ(menu.GetMenuState(6121, MF_BYCOMMAND), static_cast<UINT>(-1)) << type;
    const int last = static_cast<int>(menu.GetMenuItemCount()) - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(menu.GetMenuState(static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR, 0u) << type;
    EXPECT_EQ((menu.GetMenuState(9167, MF_BYCOMMAND) & MF_GRAYED) != 0, type == 1) << type;
    menu.DestroyMenu();
  }
}

TEST_F(SignalPaneTest, ACellWhosePageHoldsNoSettingsStartsFromTheDefaults) {
  // The new pane's (the page the bare one replaces).
  const int type = pane_->GetSettings()->m_nType;
  const std::vector<int> columns = pane_->GetList().GetColumns();
  ASSERT_FALSE(columns.empty());
  pane_ = nullptr;
  auto* bare = dynamic_cast<CSignalPaneWnd*>(OpenBarePage(frame_, 8));
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(bare->GetSettings(), nullptr);
  EXPECT_TRUE(bare->GetSettings()->IsInitialized());
  EXPECT_EQ(bare->GetSettings()->m_nType, type);
  EXPECT_TRUE(bare->GetList().IsWindowVisible());
  EXPECT_EQ(bare->GetList().GetColumns(), columns);
}

TEST_F(SignalPaneTest, ANewPaneFollowsTheFirstAlertOfTheTaiwanGroup) {
  struct Groups : IAlertCatalogue {
    std::vector<CAlertGroup> groups;
    std::vector<CAlertGroup> GetAlertGroups(int type) override { return type == 12 ? groups : std::vector<CAlertGroup>{}; }
    BOOL GetBaseAttrs(int market, int kind, CAlertDefRecord** records, int* count, int) override {
      *records = nullptr;
      *count = 0;
      if (kind != 21 || (market != 1 && market != 7)) return FALSE;
      *records = new CAlertDefRecord[1]{Def(static_cast<short>(market), market == 1 ? "AL000009.TW" : "AL000009.HK", "x", 0)};
      *count = 1;
      return TRUE;
    }
  } catalogue;
  SetAlertCatalogue(&catalogue);
  const struct {
    std::vector<const char*> names;
    const char* want;
  } cases[] = {
      {{"港股警示", "台股警示"}, "AL000009.TW"},
      {{"港股警示"}, "AL000001.TW"},  // no Taiwan group: the fallback
      {{}, "AL000001.TW"},
  };
  for (const auto& c : cases) {
    catalogue.groups.clear();
    for (const char* n : c.names) catalogue.groups.push_back(CAlertGroup{ACP(n), {}});
    CSignalModeData fresh;
    ASSERT_EQ(fresh.GetAlertIDs().GetSize(), 1);
    EXPECT_EQ(fresh.GetAlertIDs()[0], c.want) << c.names.size();
  }
  SetAlertCatalogue(&catalogue_);
}

TEST_F(SignalPaneTest, AFloodOfSignalsKeepsTheNewestOfItsGroupAndNoneOfAnothersGoes) {
  Apply({"AL000001.TW", "AL000003.TW"}, 2, 2);
  src_.Message(2, Record("2330.TW", "AL000001.TW", 0));
  std::string flood;
  constexpr int kFlood = CSignalUIDataManager::kKeptSignals + 500;
  for (int i = 0; i < kFlood; ++i) flood += Record("2330.TW", "AL000003.TW", i);
  src_.Message(2, flood);
  CSignalUIDataManager& data = pane_->GetDataManager();
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<CSignalRecordPtr> s = data.GetSignals();
    return !s.empty() && s.front()->time == "02:54:59";  // the last of the flood
  }));
  EXPECT_EQ(data.GetSignalCount(), CSignalUIDataManager::kKeptSignals + 1);
  EXPECT_EQ(Str(data.GetSignals().back()->alertId), "AL000001.TW") << "the other group's signal stays";
  EXPECT_EQ(Str(data.GetSignals()[static_cast<size_t>(CSignalUIDataManager::kKeptSignals) - 1]->time), "00:08:20");  // record 500
}

// The group of the tab shown keeps its whole day at the adapter; the others, and the one whose
// tab is left, keep their newest 10000 signals.
TEST_F(SignalPaneTest, TheShownGroupKeepsItsWholeDay) {
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 1);
  pane_->SelectTab(2);
  constexpr uint32_t kMany = 10101;
  const auto push = [&](const char* alid) {
    std::string block(53 + 58 * kMany, '\0');
    auto put = [&](size_t at, int32_t v) { std::memcpy(&block[at], &v, sizeof v); };
    put(0, 1);
    std::memcpy(&block[6], alid, 8);
    put(27, 20261230);
    const int16_t recordClass = 24;
    std::memcpy(&block[35], &recordClass, sizeof recordClass);
    put(37, 26);
    put(41, 58);
    put(45, 1);
    put(49, static_cast<int32_t>(kMany));
    for (uint32_t i = 0; i < kMany; ++i) {
      put(53 + 58 * i, 9 * 3600 + static_cast<int32_t>(i % 3600));
      put(53 + 58 * i + 4, 58600);
      std::memcpy(&block[53 + 58 * i + 34], "2330.TW", 7);
    }
    src_.PushCallBackData(1, block);
  };
  const auto held = [](const char* id) {
    CSignalItemList items;
    CSignalCallBackDataAdapter::Get()->GetSignalItems(id, 24, &items);
    return items.size();
  };
  push("AL000003");
  push("AL000001");
  ASSERT_TRUE(PumpUntil([&] { return held("AL000003.TW") == kMany && held("AL000001.TW") == 10000; }));
  pane_->SelectTab(1);
  EXPECT_EQ(held("AL000003.TW"), 10000u) << "left: cut to its newest";
  EXPECT_EQ(Str(pane_->GetDataManager().GetSelectedAlert()), "AL000001.TW");
  pane_->SelectTab(0);
  EXPECT_TRUE(pane_->GetDataManager().GetSelectedAlert().IsEmpty());
}

TEST_F(SignalPaneTest, TheListHasATabPerGroupTheChosenColumnsScrollsAndRotatesItsTabs) {
  CSignalModeData chosen;
  chosen.CopyFrom(pane_->GetSettings());
  CStringArray ids;
  ids.Add("AL000001.TW");
  ids.Add("AL000003.TW");
  chosen.SetAlertIDs(ids);
  chosen.m_nType = 1;
  chosen.m_nShowTab = 1;
  chosen.m_nRotate = 1;
  chosen.m_nCycleTime = 3;
  CUIntArray order, fields;
  for (unsigned k : {0u, 1u, 7u, 2u, 3u, 4u, 5u, 6u}) order.Add(k);  // the message moved third
  fields.Add(2);  // the price alone of the optional columns
  chosen.SetAllFieldSort(order);
  chosen.SetSelectField(fields);
  ASSERT_TRUE(pane_->ApplySettings(&chosen));
  pane_->GetDataManager().WaitIdle();
  EXPECT_EQ(pane_->GetList().GetColumns(), (std::vector<int>{0, 1, 7, 2}));
  // Two groups: the tab of every group, then one each.
  ASSERT_GE(pane_->GetTabCount(), 3);
  EXPECT_TRUE(pane_->GetTabs().IsWindowVisible());
  // Numbered tabs; the alert's name stands in the title line.
  EXPECT_EQ(Str(pane_->GetTabs().GetTabLabel(1)), "  1  ");
  EXPECT_EQ(Str(pane_->GetTabs().GetTabLabel(2)), "  2  ");
  // The alert's name with its market's (no enabled condition fills the placeholder here).
  CString taiwan;
  taiwan.LoadString(47337);
  const std::string tw = "(" + Str(taiwan) + ")";
  EXPECT_EQ(Str(pane_->GetTabTitle(1)), "Volume above %1 lots" + tw);
  // The tabs' tips and the strip's menu name the alerts.
  CString allTabs, tabTip, entry;
  allTabs.LoadString(47331);
  pane_->GetTabs().GetTips().GetText(tabTip, &pane_->GetTabs(), CToolTipTabCtrl::kTabTipBase + 1);
  EXPECT_EQ(Str(tabTip), "Volume above %1 lots" + tw);
  CMenu tabMenu;
  ASSERT_TRUE(pane_->GetTabs().BuildTabMenu(tabMenu));
  ASSERT_EQ(tabMenu.GetMenuItemCount(), 3);
  tabMenu.GetMenuString(0, entry, MF_BYPOSITION);
  EXPECT_EQ(Str(entry), Str(allTabs));
  tabMenu.GetMenuString(1, entry, MF_BYPOSITION);
  EXPECT_EQ(Str(entry), "Volume above %1 lots" + tw);
  tabMenu.DestroyMenu();

  std::string records;
  constexpr int kFirst = 60, kThird = 40;
  for (int i = 0; i < kFirst; ++i) records += Record("2330.TW", "AL000001.TW", 9 * 3600 + i);
  for (int i = 0; i < kThird; ++i) records += Record("2330.TW", "AL000003.TW", 10 * 3600 + i);
  src_.Message(2, records);
  CSignalUIDataManager& data = pane_->GetDataManager();
  ASSERT_TRUE(PumpUntil([&] { return data.GetSignalCount() == kFirst + kThird; }));
  usertest::Pump();
  CSignalListWnd& list = pane_->GetList();
  struct {
    int tab, rows;
    const char* alert;
  } tabs[] = {{0, kFirst + kThird, ""}, {1, kFirst, "AL000001.TW"}, {2, kThird, "AL000003.TW"}};
  for (const auto& t : tabs) {
    pane_->SelectTab(t.tab);
    EXPECT_EQ(list.GetRowCount(), t.rows) << t.tab;
    // The message column shows on the tab of every alert only.
    EXPECT_EQ(list.GetColumns(), t.tab == 0 ? (std::vector<int>{0, 1, 7, 2}) : (std::vector<int>{0, 1, 2})) << t.tab;
    for (const CSignalRecordPtr& r : list.GetRows())
      if (*t.alert) {
        EXPECT_EQ(Str(r->alertId), t.alert);
      }
  }
  // Rotation skips the tab of every group; the keys step through all three.
  pane_->SelectTab(0);
  const int rotated[] = {1, 2, 1};
  for (int want : rotated) {
    pane_->RotateTab();
    EXPECT_EQ(pane_->GetCurTab(), want);
  }
  pane_->StepTab(1);
  EXPECT_EQ(pane_->GetCurTab(), 2);
  pane_->StepTab(1);
  EXPECT_EQ(pane_->GetCurTab(), 0);
  pane_->StepTab(-1);
  EXPECT_EQ(pane_->GetCurTab(), 2);

  // More rows than fit: the scroll bar shows and follows the list.
  pane_->SelectTab(0);
  ASSERT_TRUE(list.NeedsVScroll());
  EXPECT_TRUE(pane_->GetScrollBar().IsWindowVisible());
  {
    // Full screen without the toolbar: no tab strip, no scroll bar, the list to the bottom.
    struct FullScreen : FrameSchemeHost {
      BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
    } full;
    SetPaintHost(&full);
    CRect client;
    pane_->GetClientRect(&client);
    pane_->Layout(client.Width(), client.Height());
    EXPECT_FALSE(pane_->GetScrollBar().IsWindowVisible());
    EXPECT_FALSE(pane_->GetTopButton().IsWindowVisible());
    EXPECT_FALSE(pane_->GetTabs().IsWindowVisible());
    CRect shown;
    list.GetWindowRect(&shown);
    pane_->ScreenToClient(&shown);
    EXPECT_EQ(shown.bottom, client.bottom);
    list.ScrollTo(5);
    EXPECT_EQ(list.GetTopRow(), 0) << "the newest rows stay in view";
    SetPaintHost(&colors_);
    pane_->Layout(client.Width(), client.Height());
    EXPECT_TRUE(pane_->GetScrollBar().IsWindowVisible());
    // A printed pane shows its scroll bar where it stands.
    CRect barRect;
    pane_->GetScrollBar().GetWindowRect(&barRect);
    pane_->ScreenToClient(&barRect);
    std::vector<COLORREF> printed, own;
    CDC* dc = GetGridMemDC(client.Width(), client.Height(), TRUE);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(client, RGB(1, 2, 3));
    pane_->Paint(dc, 1);
    for (int y = 0; y < barRect.Height(); y += 3)
      for (int x = 0; x < barRect.Width(); x += 3) printed.push_back(dc->GetPixel(barRect.left + x, barRect.top + y));
    dc = GetGridMemDC(barRect.Width(), barRect.Height(), TRUE);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(CRect(0, 0, barRect.Width(), barRect.Height()), RGB(1, 2, 3));
    pane_->GetScrollBar().Printing(dc);
    for (int y = 0; y < barRect.Height(); y += 3)
      for (int x = 0; x < barRect.Width(); x += 3) own.push_back(dc->GetPixel(x, y));
    ASSERT_FALSE(own.empty());
    EXPECT_NE(std::count(own.begin(), own.end(), RGB(1, 2, 3)), static_cast<std::ptrdiff_t>(own.size()));
    EXPECT_EQ(printed, own);
  }
  list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(list.GetTopRow(), list.GetVisibleRowCount());
  EXPECT_EQ(pane_->GetScrollBar().GetScrollPos(), list.GetTopRow());
  pane_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(list.GetTopRow(), list.GetRowCount() - list.GetVisibleRowCount());
  // The go-to-top button heads the scroll bar and brings the newest row back.
  CRect top, bar;
  pane_->GetTopButton().GetWindowRect(&top);
  pane_->GetScrollBar().GetWindowRect(&bar);
  EXPECT_TRUE(pane_->GetTopButton().IsWindowVisible());
  EXPECT_EQ(top.bottom, bar.top);
  EXPECT_EQ(top.left, bar.left);
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalPaneWnd::kTopId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(pane_->GetTopButton().m_hWnd));
  EXPECT_EQ(list.GetTopRow(), 0);
  EXPECT_EQ(pane_->GetScrollBar().GetScrollPos(), 0);
  CString tip, want;
  pane_->GetButtonTips().GetText(tip, &pane_->GetTopButton());
  want.LoadString(47332);
  EXPECT_FALSE(want.IsEmpty());
  EXPECT_EQ(Str(tip), Str(want)) << "the button tells what it does";
  EXPECT_EQ(pane_->GetButtonTips().GetToolCount(), 3);
  pane_->SelectTab(1);
  Shot("signal-pane-tabs.png");
  // Printing draws the list's header band at the list's place and the tab strip below it.
  CRect client, listRect;
  pane_->GetClientRect(&client);
  list.GetWindowRect(&listRect);
  pane_->ScreenToClient(&listRect);
  CDC* print = GetGridMemDC(client.Width(), client.Height(), TRUE);
  ASSERT_NE(print, nullptr);
  print->FillSolidRect(&client, RGB(1, 2, 3));
  pane_->Paint(print, 1);
  EXPECT_EQ(print->GetPixel(listRect.left + 1, listRect.top + 1), frame_->GetFrameColorScheme()->GetColor(50));
  EXPECT_NE(print->GetPixel(client.left + 2, client.bottom - 2), RGB(1, 2, 3));
  // The same alerts again: the tab shown stays.
  pane_->SelectTab(2);
  ASSERT_TRUE(pane_->ApplySettings(&chosen));
  EXPECT_EQ(pane_->GetCurTab(), 2);
  // One group: the tab of every alert alone.
  ids.RemoveAt(1);
  chosen.SetAlertIDs(ids);
  ASSERT_TRUE(pane_->ApplySettings(&chosen));
  EXPECT_EQ(pane_->GetTabCount(), 1);
  EXPECT_FALSE(pane_->GetTabs().IsWindowVisible()) << "one tab: the list reaches the bottom";
  CRect paneClient, listWindow;
  pane_->GetClientRect(&paneClient);
  pane_->GetList().GetWindowRect(&listWindow);
  pane_->ScreenToClient(&listWindow);
  EXPECT_EQ(listWindow.bottom, paneClient.bottom);
  CString all;
  all.LoadString(47331);
  EXPECT_EQ(Str(pane_->GetTabs().GetTabLabel(0)), Str(all));
  EXPECT_EQ(pane_->GetList().GetColumns(), (std::vector<int>{0, 1, 2})) << "one alert: no message column";
  // An enabled condition brings its market's built-in group: a second alert and its tab.
  CAlertCondition bigDeal;
  bigDeal.Market = 1;
  bigDeal.Kind = 0;
  bigDeal.Enabled = 1;
  bigDeal.Params = {500};
  chosen.SetConditions({bigDeal});
  ASSERT_TRUE(pane_->ApplySettings(&chosen));
  EXPECT_EQ(pane_->GetTabCount(), 3);
  EXPECT_EQ(Str(pane_->GetSettings()->GetAlertIDs()[1]), "AL000134.TW");
  EXPECT_EQ(Str(pane_->GetTabTitle(1)), "Volume above %1 lots" + tw) << "not a built-in group: no value";
  // The market's two groups: each tab takes the values of the condition that brought it.
  CAlertCondition bigSale = bigDeal;
  bigSale.Kind = 1;
  bigSale.Params = {300};
  chosen.SetConditions({bigDeal, bigSale});
  ASSERT_TRUE(pane_->ApplySettings(&chosen));
  ASSERT_EQ(pane_->GetTabCount(), 4);
  EXPECT_EQ(Str(pane_->GetTabTitle(2)), "Buys above 500" + tw);
  EXPECT_EQ(Str(pane_->GetTabTitle(3)), "Sells above 300" + tw);
  // The messages likewise: a built-in group's take its enabled condition's values, another's
  // stay as the quote data gives them.
  const struct {
    const char* alert;
    const char* message;
    const char* shown;
  } messages[] = {{"AL000134.TW", "Buys above %1", "Buys above 500"},
                  {"AL000135.TW", "Sells above %1", "Sells above 300"},
                  {"AL000001.TW", "Volume above %1 lots", "Volume above %1 lots"}};
  for (const auto& m : messages) {
    CSignalRecord record;
    record.alertId = m.alert;
    CString text = m.message;
    pane_->GetDataManager().ExpandMessage(record, &text);
    EXPECT_EQ(Str(text), m.shown) << m.alert;
  }
  Shot("signal-pane-one-group.png");
}

}  // namespace

namespace {

// A drag of a column edge in the list's header by dx (the button pressed on the edge, moved,
// released).
void DragEdge(CSignalListWnd& list, int kind, int dx) {
  usertest::Pump();
  list.UpdateWindow();
  const int edge = list.GetColumnEdge(kind);
  ASSERT_GE(edge, 0);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, 4));
  list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge + dx, 4));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge + dx, 4));
}



TEST_F(SignalPaneTest, EachTabKeepsItsColumnWidthsAndItsFirstColumn) {
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 2);
  std::string records;
  for (int i = 0; i < 5; ++i) records += Record("2330.TW", i % 2 ? "AL000003.TW" : "AL000001.TW", 9 * 3600 + i);
  src_.Message(2, records);
  ASSERT_TRUE(PumpUntil([&] { return pane_->GetDataManager().GetSignalCount() == 5; }));
  CSignalListWnd& list = pane_->GetList();
  CSignalModeData* settings = pane_->GetSettings();
  pane_->SelectTab(1);
  const int fitted = list.GetColumnWidth(CSignalListWnd::kTime);
  DragEdge(list, CSignalListWnd::kTime, 40);
  EXPECT_EQ(list.GetColumnWidth(CSignalListWnd::kTime), fitted + 40);
  ASSERT_GT(static_cast<int>(settings->GetColumnWidths(1).size()), CSignalListWnd::kTime);
  EXPECT_EQ(settings->GetColumnWidths(1)[CSignalListWnd::kTime], fitted + 40) << "the tab keeps the width";
  DragEdge(list, CSignalListWnd::kName, -1000);
  EXPECT_EQ(list.GetColumnWidth(CSignalListWnd::kName), kGridMinColumnWidth) << "no column is dragged away";
  pane_->SelectTab(2);
  EXPECT_EQ(list.GetColumnWidth(CSignalListWnd::kTime), fitted) << "another tab fits its columns";
  pane_->SelectTab(1);
  EXPECT_EQ(list.GetColumnWidth(CSignalListWnd::kTime), fitted + 40);
  // A double click on the edge gives the column back to the fit.
  usertest::Pump();
  list.UpdateWindow();
  const int edge = list.GetColumnEdge(CSignalListWnd::kTime);
  list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(edge, 4));
  EXPECT_EQ(list.GetColumnWidth(CSignalListWnd::kTime), fitted);
  EXPECT_EQ(settings->GetColumnWidths(1)[CSignalListWnd::kTime], fitted) << "the tab keeps the measured width";
  // The menu's default widths give every column of the tab back to the fit.
  ASSERT_EQ(list.GetColumnWidth(CSignalListWnd::kName), kGridMinColumnWidth);
  pane_->SendMessage(WM_COMMAND, 9174, 0);
  EXPECT_GT(list.GetColumnWidth(CSignalListWnd::kName), kGridMinColumnWidth);
  EXPECT_TRUE(settings->GetColumnWidths(1).empty() || settings->GetColumnWidths(1)[CSignalListWnd::kName] == 0);

  // Narrow, the columns overflow: the column buttons show, step the columns behind the time and
  // name, and each tab keeps its first column.
  CRect client;
  pane_->GetClientRect(&client);
  pane_->GetParent()->MoveWindow(0, 0, 220, client.Height());
  usertest::Pump();
  pane_->SelectTab(1);
  ASSERT_TRUE(list.ColumnsOverflow());
  EXPECT_TRUE(pane_->GetColumnButton(1).IsWindowVisible());
  EXPECT_FALSE(pane_->GetColumnButton(-1).IsWindowEnabled()) << "nothing left of the first scrolled column";
  const int fixed = list.GetFixedColumns();
  EXPECT_EQ(list.GetFirstColumn(), fixed);
  // Each button shows its cell of strip 90: its own column for the scheme's style, the enabled
  // or the disabled row. (9, 4) of a cell lies on the previous-column arrow.
  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(90));
  CDC stripDC;
  ASSERT_TRUE(stripDC.CreateCompatibleDC(nullptr));
  CBitmap* oldStrip = stripDC.SelectObject(&strip);
  const int style = frame_->GetFrameColorScheme()->GetStyle();
  auto shown = [&](int dir, int sx, int sy) {
    CSignalImageButton& b = pane_->GetColumnButton(dir);
    CRect rc;
    b.GetClientRect(&rc);
    CDC* dc = GetGridMemDC(rc.Width(), rc.Height(), TRUE);
    b.Draw(dc, rc);
    return dc->GetPixel((2 * sx + 1) * rc.Width() / 32, (2 * sy + 1) * rc.Height() / 18);
  };
  auto cell = [&](UINT id, int row, int sx, int sy) {
    return stripDC.GetPixel(CSignalImageButton::CellColumn(id, style) * 16 + sx, row * 9 + sy);
  };
  EXPECT_EQ(shown(-1, 9, 4), cell(CSignalPaneWnd::kPrevColumnId, 1, 9, 4)) << "disabled";
  EXPECT_NE(cell(CSignalPaneWnd::kPrevColumnId, 0, 9, 4), cell(CSignalPaneWnd::kPrevColumnId, 1, 9, 4));
  EXPECT_EQ(shown(1, 6, 4), cell(CSignalPaneWnd::kNextColumnId, 0, 6, 4)) << "enabled";
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalPaneWnd::kNextColumnId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(pane_->GetColumnButton(1).m_hWnd));
  EXPECT_EQ(list.GetFirstColumn(), fixed + 1);
  EXPECT_EQ(settings->GetStartColumn(1), fixed + 1);
  EXPECT_TRUE(pane_->GetColumnButton(-1).IsWindowEnabled());
  EXPECT_EQ(shown(-1, 9, 4), cell(CSignalPaneWnd::kPrevColumnId, 0, 9, 4)) << "enabled";
  stripDC.SelectObject(oldStrip);
  // The strip's column of the dark style's buttons.
  EXPECT_EQ(4, CSignalImageButton::CellColumn(CSignalPaneWnd::kPrevColumnId, 2));
  EXPECT_EQ(5, CSignalImageButton::CellColumn(CSignalPaneWnd::kNextColumnId, 2));
  pane_->SelectTab(2);
  EXPECT_EQ(list.GetFirstColumn(), fixed) << "tab 2 starts at its own first column";
  pane_->SelectTab(1);
  EXPECT_EQ(list.GetFirstColumn(), fixed + 1);
  // The page keeps both.
  CSignalModeData copy;
  copy.ParseColumnWidths(settings->FormatColumnWidths());
  EXPECT_EQ(copy.GetAllColumnWidths(), settings->GetAllColumnWidths());
  // Wide again, the columns fit and start at the default column.
  pane_->GetParent()->MoveWindow(0, 0, client.Width() + 400, client.Height());
  usertest::Pump();
  EXPECT_FALSE(list.ColumnsOverflow());
  EXPECT_EQ(list.GetFirstColumn(), fixed);
  EXPECT_FALSE(pane_->GetColumnButton(1).IsWindowVisible());
}

// The list is a grid of eight captioned columns measured on sample texts; its names are links;
// it pages by keys and keeps its rows in view while new ones come in above.
TEST_F(SignalPaneTest, TheListGridMeasuresItsColumnsLinksItsNamesAndKeepsItsRowsInView) {
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 2);
  CSignalListWnd& list = pane_->GetList();
  ASSERT_EQ(list.GetColumnCount(), CSignalListWnd::kKinds);
  for (int col = 0; col < CSignalListWnd::kKinds; ++col) {
    CGridColumn info;
    ASSERT_TRUE(list.GetColumnInfo(col, &info));
    CString want;
    want.LoadString(42051 + static_cast<UINT>(list.GetColumnKinds()[static_cast<size_t>(col)]));
    EXPECT_EQ(Str(info.title), Str(want)) << col;
  }
  const int time = list.GetColumnWidth(CSignalListWnd::kTime), name = list.GetColumnWidth(CSignalListWnd::kName);
  EXPECT_GT(time, 0);
  // A number as wide as its column's sample still fits inside the cell's margins (1 and 2
  // pixels): a four-digit price shows whole.
  ASSERT_NE(list.GetDigitFont(), nullptr);
  const struct {
    int kind;
    const char* text;
  } numbers[] = {{CSignalListWnd::kPrice, "4580.00"}, {CSignalListWnd::kVolume, "9999."}, {CSignalListWnd::kTotalVolume, "999999."}};
  for (const auto& n : numbers)
    EXPECT_GE(list.GetColumnWidth(n.kind) - 3, static_cast<int>(list.GetDigitFont()->DoCalcTextSize(nullptr, n.text).cx)) << n.text;
  // A name longer than the sample widens the name column once it is painted; the time column
  // keeps its sample's width whatever the rows hold.
  std::string records;
  constexpr int kRows = 300;
  for (int i = 0; i < kRows; ++i) records += Record("2330.TW", "AL000001.TW", 9 * 3600 + i);
  src_.Message(2, records);
  ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() == kRows; }));
  // A painted row names its stock with the code in parentheses.
  usertest::Pump();
  list.UpdateWindow();
  CString display;
  g_pStockMgr->HandleDefaultExchangeSymbol(&display, "2330.TW");
  ASSERT_FALSE(display.IsEmpty());
  EXPECT_EQ(Str(list.GetRows()[0]->name), "TSMC(" + Str(display) + ")");
  list.GetRows().back()->name = "A cement maker of a very long company name(1101.TW)";
  list.SendMessage(WM_KEYDOWN, VK_END, 0);
  usertest::Pump();
  list.UpdateWindow();
  usertest::Pump();
  EXPECT_GT(list.GetColumnWidth(CSignalListWnd::kName), name);
  EXPECT_EQ(list.GetColumnWidth(CSignalListWnd::kTime), time);

  // Keys page through the rows; near the end the last page stays in view.
  const int visible = list.GetVisibleRowCount();
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible * 3, kRows);
  const int last = kRows - visible;
  const struct {
    UINT key;
    int top;
  } keys[] = {{VK_HOME, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 0}, {VK_NEXT, visible}, {VK_NEXT, 2 * visible},
              {VK_END, last}, {VK_HOME, 0}};
  for (const auto& k : keys) {
    list.SendMessage(WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(list.GetTopRow(), k.top) << k.key;
    EXPECT_EQ(pane_->GetScrollBar().GetScrollPos(), list.GetTopRow()) << k.key;
  }
  // The pane hands the list its keys while it holds the focus itself.
  for (const auto& k : {std::pair{VK_END, last}, std::pair{VK_UP, last - 1}, std::pair{VK_HOME, 0}}) {
    pane_->SendMessage(WM_KEYDOWN, k.first, 0);
    EXPECT_EQ(list.GetTopRow(), k.second) << k.first;
    EXPECT_EQ(pane_->GetScrollBar().GetScrollPos(), list.GetTopRow()) << k.first;
  }
  for (int i = 0; i * visible < kRows; ++i) list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(list.GetTopRow(), last) << "page down near the end";
  list.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_LT(list.GetTopRow(), last);

  // Scrolled down, a new signal keeps the same rows on screen; at the top it shows first.
  list.ScrollRows(CSignalListWnd::kThumb, 5);
  ASSERT_EQ(list.GetTopRow(), 5);
  const CSignalRecordPtr shown = list.GetRows()[5];
  src_.Message(2, Record("2330.TW", "AL000001.TW", 11 * 3600));
  ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() == kRows + 1; }));
  EXPECT_EQ(list.GetRows()[static_cast<size_t>(list.GetTopRow())], shown);
  list.ScrollRows(CSignalListWnd::kHome);
  src_.Message(2, Record("2330.TW", "AL000001.TW", 12 * 3600));
  ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() == kRows + 2; }));
  EXPECT_EQ(list.GetTopRow(), 0);
  EXPECT_EQ(Str(list.GetRows()[0]->time), "12:00:00");

  // The stock name under the mouse is a link; the time beside it is not.
  usertest::Pump();
  list.UpdateWindow();
  const int nameEdge = list.GetColumnEdge(CSignalListWnd::kName), timeEdge = list.GetColumnEdge(CSignalListWnd::kTime);
  const int y = list.GetHeaderHeight() + list.GetRowHeight() / 2;
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(timeEdge + 2, y));
  EXPECT_EQ(list.GetHoverRow(), 0);
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(nameEdge - 1, y));
  EXPECT_EQ(list.GetHoverRow(), -1) << "past the end of the name";
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(timeEdge - 2, y));
  EXPECT_EQ(list.GetHoverRow(), -1);
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(timeEdge + 2, y));
  list.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list.GetHoverRow(), -1);

  // A cell's tip: one line a visible column, the name without its code.
  TOOLINFOA info{};
  EXPECT_EQ(list.OnToolHitTest(CPoint(timeEdge + 2, y), &info), 1) << "row 0, column 1";
  EXPECT_EQ(info.hwnd, list.m_hWnd);
  EXPECT_EQ(list.OnToolHitTest(CPoint(timeEdge + 2, 2), nullptr), -1) << "the header";
  CString timeCaption, nameCaption;
  timeCaption.LoadString(42051);
  nameCaption.LoadString(42052);
  const std::string tip = Str(list.TipText(0));
  EXPECT_EQ(tip.rfind(Str(timeCaption) + " :  12:00:00\r", 0), 0u) << tip;
  const CString rowName = list.GetRows()[0]->name;
  const std::string bare = Str(rowName.Find('(') >= 0 ? rowName.Left(rowName.Find('(')) : rowName);
  EXPECT_NE(tip.find("\r" + Str(nameCaption) + " :  " + bare + "\r"), std::string::npos) << tip;
  EXPECT_EQ(static_cast<int>(std::count(tip.begin(), tip.end(), '\r')), static_cast<int>(list.GetColumns().size()));
  EXPECT_TRUE(list.TipText(list.GetRowCount()).IsEmpty());
}

// The settings command follows "ShowDB"; the ticker runs while its frame is active and stands
// still while the page's borders are dragged.
TEST_F(SignalPaneTest, TheSheetFollowsShowDBAndTheTickerItsFrameAndTheBorders) {
  CSignalModeData* settings = pane_->GetSettings();
  const struct {
    int showDB;
    BOOL has, offered;
  } kSheets[] = {{1, TRUE, TRUE}, {0, TRUE, FALSE}, {1, FALSE, FALSE}};
  for (const auto& c : kSheets) {
    settings->SetShowDB(c.showDB);
    EXPECT_EQ(pane_->CanOpenSettings(c.has), c.offered) << c.showDB << " " << c.has;
  }
  CSignalMarqueeWnd& ticker = pane_->GetTicker();
  const struct {
    int type;
    BOOL active, paused;
  } kFrames[] = {{2, FALSE, TRUE}, {2, TRUE, FALSE}, {1, TRUE, TRUE}, {1, FALSE, TRUE}};
  for (const auto& c : kFrames) {
    Apply({"AL000001.TW"}, c.type, 2);
    pane_->OnActivateFrame(c.active);
    EXPECT_EQ(ticker.IsPaused(), c.paused) << c.type << " " << c.active;
  }
  Apply({"AL000001.TW"}, 2, 2);
  for (BOOL dragging : {TRUE, FALSE}) {
    pane_->OnSplitterTracking(dragging);
    EXPECT_EQ(ticker.IsBusy(), dragging ? 1 : 0);
  }
}

// With one alert the title line names it, one and a half times as tall as a double-byte
// character of the settings' larger font; the list starts below it.
TEST_F(SignalPaneTest, TheTitleLineTakesTheLargerFont) {
  CSignalModeData one;
  one.CopyFrom(pane_->GetSettings());
  CStringArray ids;
  ids.Add("AL000001.TW");
  one.SetAlertIDs(ids);
  one.SetConditions({});
  one.m_nType = 1;
  ASSERT_TRUE(pane_->ApplySettings(&one));
  ASSERT_EQ(pane_->GetDataManager().GetAlertIDs().size(), 1u);
  CFontRef* larger = pane_->TitleFont();
  ASSERT_NE(larger, nullptr);
  const int h = larger->DoCalcTextSize(nullptr, Utf8ToAcp("國").c_str()).cy;
  EXPECT_GT(h, pane_->GetList().GetTextHeight()) << "larger than the list's text";
  CRect list;
  pane_->GetList().GetWindowRect(&list);
  pane_->ScreenToClient(&list);
  EXPECT_EQ(list.top, h / 2 + h);
  // A larger font: the title line grows and the list moves under it; the widths kept in the old
  // size go.
  pane_->GetSettings()->SetColumnWidths(0, {40, 80, 50, 50, 50, 50, 50, 90});
  const int size = pane_->GetSettings()->GetFontSize();
  int grown = h;
  for (int i = 0; i < 4 && grown == h; ++i) {
    pane_->SendMessage(WM_COMMAND, 6105, 0);
    grown = pane_->TitleFont()->DoCalcTextSize(nullptr, Utf8ToAcp("國").c_str()).cy;
  }
  ASSERT_GT(grown, h) << size << " " << pane_->GetSettings()->GetFontSize();
  pane_->GetList().GetWindowRect(&list);
  pane_->ScreenToClient(&list);
  EXPECT_EQ(list.top, grown / 2 + grown);
  EXPECT_TRUE(pane_->GetSettings()->GetColumnWidths(0).empty());
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 2);
  pane_->GetList().GetWindowRect(&list);
  pane_->ScreenToClient(&list);
  EXPECT_EQ(list.top, 0) << "tab 0 of several alerts has no title line";
}

// The manager's reload notices wait in the pane's queue, one message each: the pane takes them
// one by one (the shown tab's group is shown again, another group's changes nothing), a hidden
// pane drops those that wait, and a detached adapter hands the pane nothing more.
TEST_F(SignalPaneTest, ReloadNoticesWaitInThePanesQueueAndAHiddenPaneDropsThem) {
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 1);
  ASSERT_GE(pane_->GetTabCount(), 3);
  for (const char* id : {"", "AL000003.TW", "AL000001.TW"}) pane_->QueueReloadedList(id);
  EXPECT_EQ(pane_->QueuedReloads(), 3);
  usertest::Pump();
  EXPECT_EQ(pane_->QueuedReloads(), 0) << "each message takes one notice";
  pane_->QueueReloadedList("AL000001.TW");
  pane_->QueueReloadedList(CString());
  pane_->OnShowPane(FALSE);
  EXPECT_EQ(pane_->QueuedReloads(), 0) << "hidden, the pane drops what waits";
  usertest::Pump();
  pane_->OnShowPane(TRUE);
  CSigalUIEventAdapter adapter(pane_);
  adapter.OnListReloaded("AL000001.TW");
  EXPECT_EQ(pane_->QueuedReloads(), 1);
  adapter.Detach();
  adapter.OnListReloaded("AL000001.TW");
  adapter.OnNewSignals();
  EXPECT_EQ(pane_->QueuedReloads(), 1) << "a detached adapter reaches no pane";
  usertest::Pump();
  EXPECT_EQ(pane_->QueuedReloads(), 0);
}

// New signals wake the pane once for a burst: the manager's flag stays set until the pane takes
// them, and the next signal after that wakes it again.
TEST_F(SignalPaneTest, NewSignalsSetTheManagersFlagUntilThePaneTakesThem) {
  Apply({"AL000001.TW"}, 1, 1);
  CSignalUIDataManager& data = pane_->GetDataManager();
  usertest::Pump();
  EXPECT_FALSE(data.HasNewData());
  auto items = std::make_shared<CSignalItemList>();
  auto item = std::make_shared<CSignalItem>();
  item->alertID = "AL000001.TW";
  item->symbol = "2330.TW";
  item->time = 93000;
  items->push_back(item);
  data.OnSignalCallBack("AL000001.TW", 1, items);
  data.WaitIdle();
  EXPECT_TRUE(data.HasNewData());
  usertest::Pump();
  EXPECT_FALSE(data.HasNewData()) << "taken by the pane";
  EXPECT_GE(data.GetSignalCount(), 1);
}

// A list chosen for the page's linked panes becomes the watch list while "SymbolList" is on;
// with it off, or for a list of kind 3, nothing changes.
TEST_F(SignalPaneTest, AListLinkBecomesTheWatchListOnlyWhileTheListFollowsIt) {
  const struct {
    int follow, kind;
    const char* id;
    bool taken;
  } cases[] = {{1, 1, "L1", true}, {0, 1, "L2", false}, {1, 3, "G3", false}, {1, 1, "L4", true}};
  // The stock manager knows the user's lists linked (an unknown one it would point elsewhere).
  for (const char* id : {"L1", "L2", "L4"})
    ASSERT_TRUE(stocks_->GetSymbolListMgr()->AddSymbolList(id, LISTID_USER, id, "2330.TW,", FALSE));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CSignalModeData* settings = pane_->GetSettings();
    settings->m_nSymbolList = c.follow;
    const CListID before = *settings->GetListID(TRUE);
    CListID link(c.kind, c.id);
    pane_->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&link), 0);
    const CListID after = *settings->GetListID(TRUE);
    EXPECT_EQ(after == link, c.taken);
    if (!c.taken) {
      EXPECT_TRUE(after == before);
    }
  }
}

// Settings that change the ticker's speed alone keep the tab shown and the list's columns; a
// change of the groups rebuilds the strip and keeps the tab while the strip still has it.
TEST_F(SignalPaneTest, ASpeedChangeKeepsTheTabAndTheColumnsAndNewGroupsKeepATabThatStillExists) {
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 1);
  ASSERT_GE(pane_->GetTabCount(), 3);
  pane_->SelectTab(2);
  ASSERT_EQ(pane_->GetCurTab(), 2);
  CSignalModeData faster;
  faster.CopyFrom(pane_->GetSettings());
  faster.m_nSpeed = 3;
  ASSERT_TRUE(pane_->ApplySettings(&faster));
  EXPECT_EQ(pane_->GetSettings()->m_nSpeed, 3);
  EXPECT_EQ(pane_->GetCurTab(), 2) << "a speed change keeps the tab";
  Apply({"AL000001.TW", "AL000003.TW", "AL000004.TW"}, 1, 3);
  EXPECT_EQ(pane_->GetCurTab(), 2) << "the strip still has tab 2";
  CSignalModeData one;
  one.CopyFrom(pane_->GetSettings());
  CStringArray single;
  single.Add("AL000001.TW");
  one.SetAlertIDs(single);
  one.SetConditions({});
  ASSERT_TRUE(pane_->ApplySettings(&one));
  EXPECT_EQ(pane_->GetCurTab(), 0) << "one group: the tab of every alert alone";
}

// An exchange's new day shows the groups anew: at once while the pane shows, put off while it
// is hidden and done when it is shown again.
TEST_F(SignalPaneTest, AnExchangesNewDayRefreshesTheShownPaneAndWaitsForAHiddenOne) {
  Apply({"AL000001.TW", "AL000003.TW"}, 1, 1);
  pane_->SelectTab(2);
  short exch = 1;
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&exch));
  EXPECT_FALSE(pane_->NeedsRefresh());
  EXPECT_EQ(pane_->GetCurTab(), 2) << "the strip is rebuilt with the tab kept";
  pane_->ShowWindow(SW_HIDE);
  pane_->OnShowPane(FALSE);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&exch));
  EXPECT_TRUE(pane_->NeedsRefresh());
  pane_->ShowWindow(SW_SHOW);
  pane_->OnShowPane(TRUE);
  EXPECT_FALSE(pane_->NeedsRefresh());
  EXPECT_TRUE(pane_->GetDataManager().IsActive());
}

}  // namespace
