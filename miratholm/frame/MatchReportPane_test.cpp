// A page's match-report pane in a main frame, fed by the simulated brokerage's fills over the
// push-message module: the report kinds of its settings choose the pushes it shows, a refresh
// empties it and the push server delivers everything again, the order routing's state notices
// start and stop its listening, a new trading day empties the list, a double-clicked fill opens
// its page in the frame, and the settings sheet's account page verifies an account with the
// login server's order-routing service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "miratholm/common/system/RunModeTestHost.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/BarePage_test.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MatchReportRowPage.h"
#include "miratholm/frame/MatchReportPage_test.h"
#include "miratholm/marquee/MarqueePushLogin_test.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/reports/MatchReportPane.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/peers/SimPeers.h"
#include "platform/user/user_testutil.h"

namespace {

// The delivered configuration's address of stock fills (type 60); futures have none.
constexpr char kRowPages[] =
    "<Configuration><Urls><Item Type='60' Url='command://sz_SelfCmd?order=%s'/></Urls></Configuration>";

// A session notice record (512 bytes): the code at 72, the text from 76.
std::vector<char> Notice(int code, const char* text) {
  std::vector<char> rec(512, 0);
  const int32_t c = code;
  std::memcpy(rec.data() + 72, &c, sizeof c);
  std::strncpy(rec.data() + 76, text, 400);
  return rec;
}

// What the settings sheet's steps do, run by a timer from the sheet's modal loop.
std::function<void(CMatchReportModePropertySheet*)>& SheetStep() {
  static std::function<void(CMatchReportModePropertySheet*)> step;
  return step;
}

class MatchReportPaneTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&colors_);
  }
  void TearDown() override {
    // Whatever a test left registered (its hooks hold the test's locals) goes with it.
    RegisterMatchReportPaneMode(nullptr, nullptr);
    SheetStep() = nullptr;
    CMainFrame::RememberDeliveredConfiguration("");
    HalpFini();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost colors_;
  CHalpTestSource src_;
};

// A fill list that takes every push notice it hears, of any message, account and kind.
class WitnessList : public CMatchReportGridWnd {
 public:
  explicit WitnessList(std::function<ActReportBook(int)> book) : m_book(std::move(book)) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Kind 0 carries no message record.
    if (message != kMsgPushNotice || lParam == 0 || wParam == 0 || wParam > 4)
      return CMatchReportGridWnd::WindowProc(message, wParam, lParam);
    const auto* pushed = reinterpret_cast<const CMsgSymbol*>(lParam);
    ApplyMatchReportPush(*this, wParam, pushed, m_book(pushed->m_nOwner), [](const CString&, const CString&, int) { return TRUE; });
    return 1;
  }

 private:
  std::function<ActReportBook(int)> m_book;
};

TEST(MatchReportRowUrl, TheFillTakesThePlaceOfTheFirstStringMarkOnly) {
  const struct {
    const char *templ, *text, *url;
  } cases[] = {
      {"page://fills?order=%s", "A0001", "page://fills?order=A0001"},
      {"%d%s%n%s", "A1", "%dA1%n%s"},  // never a format: other marks stay as they are
      {"page://fills", "A1", "page://fills"},
      {"", "A1", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(FormatMatchReportRowUrl(c.templ, c.text).GetString()), c.url) << c.templ;
}

TEST_F(MatchReportPaneTest, ThePaneShowsItsKindsRefreshesFollowsTheStateAndOpensAFill) {
  src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
  ASSERT_TRUE(HalpSetDataSource(&src_));
  sim::SimPeers peers;
  CWnd session, notify;
  CTestPushAccounts pushAccounts;
  std::unique_ptr<CMgrMsg> msg;
  ASSERT_NO_FATAL_FAILURE(StartPushAccount(peers, session, notify, pushAccounts, msg));
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  CMgrMsg* module = msg.get();
  auto book = [](int) {
    ActReportBook b;
    CActReportInfo info;
    info.Code = 10;
    info.Flags = ACT_HANDLE_FILL;
    b.Add(1, info);
    return b;
  };
  std::vector<std::pair<HWND, BOOL>> joins;
  CMatchReportAccountHost host;
  host.isAuthorized = [](const CString& a) { return a != "9801-9" ? TRUE : FALSE; };
  host.broker = [](CString* b) {
    *b = "B1";
    return TRUE;
  };
  // The login names an order-routing entry for order reports only.
  host.channel = [](int kind, CString* id) {
    if (kind != kMatchReportOrderKind) return FALSE;
    *id = "RTORD";
    return TRUE;
  };
  // A window on the stock manager's notify list hears the module's push notices (0x478).
  host.notify = [&joins, module](HWND h, BOOL join) {
    joins.emplace_back(h, join);
    if (join) module->RegisterWnd(kMsgPushNotice, h);
    else module->UnregisterWnd(kMsgPushNotice, h);
  };
  host.openRow = OpenMatchReportRowPage;
  // The subscriptions go where the stock manager keeps them (here straight on to the module).
  int hostCalls = 0;
  host.subscribe = [module, &hostCalls](const CString& id, const CString& account, BOOL add) {
    hostCalls++;
    if (add) return module->AddRef(id, account, 0);
    module->RemoveRef(id, account);
    return TRUE;
  };
  // A refresh asks for the messages again where the stock manager does (here the module).
  std::vector<std::string> refreshed;
  host.refresh = [module, &refreshed](const CString& id, const CString& account) {
    refreshed.push_back(std::string(id) + "/" + std::string(account));
    return module->RedeliverMessage(id, account);
  };
  RegisterMatchReportPaneMode([module] { return module; }, book, host);

  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  init.userConfigXml = kRowPages;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  auto* pane = OpenMatchReportPage(frame);
  ASSERT_NE(pane, nullptr);
  CView* view = frame->GetCurrentView();
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0], (std::pair<HWND, BOOL>(pane->m_hWnd, TRUE))) << "the pane hears the stock manager's notices";
  CMatchReportGridWnd& grid = pane->GetGrid();

  {
    // A right click opens the pane's menu (list or ticker, speed, title, font, settings).
    static std::vector<UINT> s_firstIds;
    s_firstIds.clear();
    HHOOK watch = ::SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
          const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
          if (code == HC_ACTION && cwp != nullptr) {
            if (cwp->message == WM_INITMENUPOPUP)
              s_firstIds.push_back(::GetMenuItemID(reinterpret_cast<HMENU>(cwp->wParam), 0));
            if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
          }
          return ::CallNextHookEx(nullptr, code, wp, lp);
        },
        nullptr, ::GetCurrentThreadId());
    CRect rc;
    pane->GetWindowRect(&rc);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(rc.left + 5, rc.top + 5));
    ::UnhookWindowsHookEx(watch);
    EXPECT_FALSE(s_firstIds.empty()) << "no menu opened";
  }

  // Each report-kind choice: the order-routing messages subscribed, and which pushes are the
  // pane's (under the order entry's message, or a trade service's own, of another account).
  auto choose = [&](std::vector<UINT> kinds) {
    CMatchReportModeData chosen;
    chosen.CopyFrom(pane->GetSettings());
    CStringArray list;
    list.Add("9801-1");
    list.Add("9801-9");
    chosen.SetAccounts(&list);
    chosen.m_strBID = "B1";
    CUIntArray types;
    for (UINT k : kinds) types.Add(k);
    chosen.SetShowTypes(&types);
    ASSERT_TRUE(pane->ApplySettings(&chosen));
  };
  const struct {
    std::vector<UINT> kinds;
    int orderRefs;
    BOOL tradeFill, tradeOrder, routedFill, otherAccount;
  } kindCases[] = {
      {{}, 1, TRUE, TRUE, TRUE, FALSE},  // none chosen: both kinds
      {{1}, 1, FALSE, TRUE, TRUE, FALSE},
      {{2}, 0, TRUE, FALSE, FALSE, FALSE},  // a push under the order entry is an order report
  };
  for (const auto& c : kindCases) {
    SCOPED_TRACE(c.kinds.size() == 1 ? c.kinds[0] : 0);
    ASSERT_NO_FATAL_FAILURE(choose(c.kinds));
    EXPECT_EQ(msg->GetRefCount("RTORD", "9801-1"), c.orderRefs);
    EXPECT_EQ(msg->GetRefCount("RTORD", "9801-9"), 0) << "an account the stock manager refuses";
    EXPECT_EQ(pane->IsOwnPush("SIMPUSH", "9801-1", kMatchReportFillKind), c.tradeFill);
    EXPECT_EQ(pane->IsOwnPush("SIMPUSH", "9801-1", kMatchReportOrderKind), c.tradeOrder);
    EXPECT_EQ(pane->IsOwnPush("RTORD", "9801-1", kMatchReportFillKind), c.routedFill);
    EXPECT_EQ(pane->IsOwnPush("SIMPUSH", "9801-2", kMatchReportFillKind), c.otherAccount);
  }
  EXPECT_EQ(hostCalls, 4) << "subscribed; dropped and subscribed again; dropped: each through the host";

  // Order reports only: a brokerage fill is not shown, though it came (a fill list that takes
  // every push, hearing the notices after the pane, saw it).
  ASSERT_NO_FATAL_FAILURE(choose({1}));
  WitnessList witness(book);
  ASSERT_TRUE(witness.Create(view, 9300));
  module->RegisterWnd(kMsgPushNotice, witness.m_hWnd);
  ASSERT_TRUE(msg->Connect(1, 0));
  ASSERT_TRUE(books.PlaceOrder(PushAccountBuyOrder()).ok());
  ASSERT_TRUE(books.Fill("A0001", 2000, 501).ok());
  ASSERT_TRUE(PumpUntil([&] { return witness.GetRowCount() == 1; }));
  module->UnregisterWnd(kMsgPushNotice, witness.m_hWnd);
  usertest::Pump();
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(pane->GetTicker().GetSource().GetRecordCount(), 0);
  // Fill reports: the next fill is.
  ASSERT_NO_FATAL_FAILURE(choose({2}));
  ASSERT_TRUE(books.Fill("A0001", 1000, 502).ok());
  ASSERT_TRUE(PumpUntil([&] { return grid.GetRowCount() == 1; }));
  EXPECT_EQ(std::string(grid.GetRow(0).qtyText.GetString()), "1,000");

  // A refresh forgets every row and the push server's buffer, then both fills come back.
  pane->SendMessage(0x605, 0, 0);
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(pane->GetTicker().GetSource().GetRecordCount(), 0);
  ASSERT_TRUE(PumpUntil([&] { return grid.GetRowCount() == 2; }));
  usertest::Pump();
  EXPECT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(pane->GetTicker().GetSource().GetRecordCount(), 2);
  // They came as updates of their push messages: each row names its slot, which a later,
  // different record of that slot takes out again.
  for (int r = 0; r < grid.GetRowCount(); ++r) EXPECT_NE(grid.GetRow(r).lineIndex, CMatchReportGridWnd::kNoSlot) << r;
  ASSERT_FALSE(refreshed.empty()) << "the messages came again through the host";
  for (const std::string& r : refreshed) EXPECT_EQ(r.substr(r.find('/') + 1), "9801-1") << r;

  // The order routing's state notices: 0 stops the listening, 2 and 3 start it again; anything
  // else is no state notice.
  const struct {
    WPARAM kind;
    int code;
    const char* text;
    LRESULT answer;
    bool listening;
  } states[] = {
      {3, 18, "0 Disconnected", 1, false}, {3, 18, "2 Connected", 1, true}, {3, 18, "0", 1, false},
      {3, 18, "3 Ready", 1, true},          {3, 18, "1 Waiting", 1, true},  {3, 17, "0 Other", 0, true},
      {3, 18, "", 0, true},                 {3, 18, "down 0", 0, true},     {2, 18, "0 Disconnected", 0, true},
  };
  for (const auto& c : states) {
    std::vector<char> rec = Notice(c.code, c.text);
    EXPECT_EQ(pane->SendMessage(0x46e, c.kind, reinterpret_cast<LPARAM>(rec.data())), c.answer) << c.text;
    EXPECT_EQ(!pane->GetShownAccounts().empty(), c.listening) << c.text;
  }
  EXPECT_EQ(pane->SendMessage(0x46e, 3, 0), 0);

  // A double-clicked stock fill opens its account's page in the optional desktop and sets the
  // frame's match page; a row of no market's address, no row or no text opens nothing.
  EXPECT_EQ(frame->GetMatchPage(), 0);
  std::string line(77, ' ');
  for (const auto& [at, v] : {std::pair<size_t, const char*>{0, "10"}, {2, "01"}, {4, "0012345"}, {11, "00001"}, {16, "0"},
                              {18, "B"}, {19, "2330"}, {25, "00050000"}, {33, "00001000"}, {55, "20240603"},
                              {63, "235959"}, {69, "00000001"}})
    line.replace(at, std::strlen(v), v);
  ASSERT_EQ(grid.AddReports({line}, "8450"), 1);
  grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, grid.GetHeaderHeight() + 2));
  EXPECT_EQ(frame->GetMatchPage(), 1);
  EXPECT_EQ(grid.FilterAccounts({"8450"}, {""}, TRUE), 1);
  const struct {
    const char* text;
    int market;
    LRESULT opened;
  } rows[] = {{"A0001", 1, TRUE}, {"A0001", 5, FALSE}, {"A0001", 4, FALSE}, {"", 1, FALSE}};
  for (const auto& c : rows) {
    CMatchReportRowOpen open{c.text, c.market};
    EXPECT_EQ(pane->SendMessage(kMsgOpenReportRow, reinterpret_cast<WPARAM>(&open), 0), c.opened) << c.market;
  }
  EXPECT_EQ(pane->SendMessage(kMsgOpenReportRow, 0, 0), FALSE);

  // Pushes of the known kinds are answered as taken; others and an empty record are not.
  {
    CMsgSymbol foreign;
    foreign.m_strMsgID = "NOSUCH";
    const struct {
      WPARAM kind;
      bool record;
      LRESULT answer;
    } pushes[] = {{0, true, 1}, {2, true, 1}, {3, true, 1}, {5, true, 0}, {2, false, 0}};
    for (const auto& c : pushes)
      EXPECT_EQ(pane->SendMessage(kMsgPushNotice, c.kind, c.record ? reinterpret_cast<LPARAM>(&foreign) : 0), c.answer)
          << c.kind;
    EXPECT_EQ(grid.GetRowCount(), 2) << "a push of another message adds nothing";
  }

  // A new trading day empties the list; other data notices do not.
  pane->SendMessage(0x464, 2, 0);
  EXPECT_EQ(grid.GetRowCount(), 2);
  pane->SendMessage(0x464, 1, 0);
  EXPECT_EQ(grid.GetRowCount(), 0);

  // A border drag of the page holds the ticker of a shown pane until it ends.
  pane->OnShowPane(TRUE);
  pane->OnSplitterTracking(TRUE);
  EXPECT_EQ(pane->GetTicker().IsRunning(), 0);
  pane->OnSplitterTracking(FALSE);
  EXPECT_EQ(pane->GetTicker().IsRunning(), 1);

  witness.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[1].second, FALSE) << "the pane left the notify list";
  EXPECT_EQ(msg->GetRefCount("RTORD", "9801-1"), 0);
  CMainFrame::RememberDeliveredConfiguration("");
  RegisterMatchReportPaneMode(nullptr, nullptr);
  ASSERT_TRUE(msg->Connect(0, 0));
  msg->TermPre();
  msg->TermPos();
  YorvMFini();
  msg.reset();
  VornLogout(nullptr);
  VornFini();
  notify.DestroyWindow();
  session.DestroyWindow();
}

// A page file holding a match-report cell but no settings for it: the pane starts from the
// defaults, as a new pane does, and shows its list for the login's broker.
TEST_F(MatchReportPaneTest, ACellWhosePageHoldsNoSettingsStartsFromTheDefaults) {
  CMatchReportAccountHost host;
  host.broker = [](CString* b) {
    *b = "B1";
    return TRUE;
  };
  RegisterMatchReportPaneMode(nullptr, nullptr, host);
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  // The match report is a pane of the run modes that have it.
  CRunModeTestHost runMode(1);
  auto* pane = dynamic_cast<CMatchReportPaneWnd*>(OpenBarePage(frame, 14));
  ASSERT_NE(pane, nullptr);
  CMatchReportModeData* settings = pane->GetSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->IsInitialized());
  EXPECT_EQ(std::string(settings->m_strBID.GetString()), "B1");
  EXPECT_TRUE(pane->GetGrid().IsWindowVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// With the stock manager's batch subscription each kind's accounts go at once: a kind given up
// only drops, a kind taken only subscribes, and closing the pane drops what is left.
TEST_F(MatchReportPaneTest, EachKindsAccountsAreSubscribedAtOnceThroughTheHost) {
  std::vector<std::string> calls;
  CMatchReportAccountHost host;
  host.isAuthorized = [](const CString& a) { return a != "9801-9" ? TRUE : FALSE; };
  host.broker = [](CString* b) {
    *b = "B1";
    return TRUE;
  };
  host.channel = [](int kind, CString* id) {
    *id = kind == kMatchReportOrderKind ? "RTORD" : "RTFIL";
    return TRUE;
  };
  host.subscribeAccounts = [&calls](const CStringArray& add, const CStringArray& remove, int kind) {
    std::string c = std::to_string(kind) + ":";
    for (INT_PTR i = 0; i < add.GetSize(); ++i) c += "+" + std::string(add[i]);
    for (INT_PTR i = 0; i < remove.GetSize(); ++i) c += "-" + std::string(remove[i]);
    calls.push_back(c);
    return TRUE;
  };
  RegisterMatchReportPaneMode(nullptr, nullptr, host);
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  init.userConfigXml = kRowPages;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  auto* pane = OpenMatchReportPage(frame);
  ASSERT_NE(pane, nullptr);
  auto choose = [&](std::vector<UINT> kinds) {
    CMatchReportModeData chosen;
    chosen.CopyFrom(pane->GetSettings());
    CStringArray list;
    list.Add("9801-1");
    list.Add("9801-9");
    chosen.SetAccounts(&list);
    chosen.m_strBID = "B1";
    CUIntArray types;
    for (UINT k : kinds) types.Add(k);
    chosen.SetShowTypes(&types);
    ASSERT_TRUE(pane->ApplySettings(&chosen));
  };
  const std::string order = std::to_string(kMatchReportOrderKind), fill = std::to_string(kMatchReportFillKind);
  ASSERT_NO_FATAL_FAILURE(choose({static_cast<UINT>(kMatchReportOrderKind)}));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), order + ":+9801-1") << "an account the stock manager refuses is not named";
  calls.clear();
  ASSERT_NO_FATAL_FAILURE(choose({static_cast<UINT>(kMatchReportFillKind)}));
  EXPECT_EQ(calls, (std::vector<std::string>{order + ":-9801-1", fill + ":+9801-1"}));
  calls.clear();
  frame->DestroyWindow();
  usertest::Pump();
  EXPECT_EQ(calls, std::vector<std::string>{fill + ":-9801-1"});
}

// The stock manager's relay of the order-routing library's answers (0x482) to its notify list.
class DrixRelay : public CWnd {
 public:
  std::vector<HWND> joined;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DRIX_NOTIFY) {
      for (HWND h : std::vector<HWND>(joined))
        if (::IsWindow(h)) ::SendMessage(h, message, wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

int& UnexpectedBoxes() {
  static int boxes = 0;
  return boxes;
}

void CALLBACK RunSheetStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND active = ::GetActiveWindow();
  auto* sheet = dynamic_cast<CMatchReportModePropertySheet*>(CWnd::FromHandlePermanent(active));
  if (sheet != nullptr && sheet->IsWindowVisible() && SheetStep()) {
    SheetStep()(sheet);
  } else if (active != nullptr && sheet == nullptr && CMainFrame::FindMainFrameIndex(active) == 0) {
    // A message box the test did not expect is closed (and counted) rather than left waiting.
    ++UnexpectedBoxes();
    ::PostMessage(active, WM_CLOSE, 0, 0);
  }
}

// The pane's settings command opens the sheet on its settings; an account typed on the account
// page is verified by the login server's order-routing service and, with OK, the pane shows its
// fills (GOX_SHOT_DIR keeps a picture of the page over the frame).
TEST_F(MatchReportPaneTest, TheSettingsSheetsAccountPageVerifiesAnAccountThePaneThenShows) {
  sim::SimPeers peers;
  CWnd session, notify;
  CTestPushAccounts pushAccounts;
  std::unique_ptr<CMgrMsg> msg;
  ASSERT_NO_FATAL_FAILURE(StartPushAccount(peers, session, notify, pushAccounts, msg));
  DrixRelay relay;
  ASSERT_TRUE(relay.CreateEx(0, nullptr, "drix", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(DrixInit(nullptr, ".", "MatchReportTest", "MatchReportTest"));
  ASSERT_TRUE(DrixProxyInit(relay.m_hWnd, 1, "", "MatchReportTest"));
  VORN_DRIX_INFO info;
  ASSERT_TRUE(VornGetDrixInfo(&info));
  const std::string server = info.strServer.GetString();
  ASSERT_NE(server.find('\\'), std::string::npos) << server;
  ASSERT_TRUE(DrixConnect(server.substr(0, server.find('\\')).c_str(), server.substr(server.find('\\') + 1).c_str(),
                          info.strKey));
  CMatchReportAccountHost host;
  host.broker = [](CString* b) {
    *b = "9A95";
    return TRUE;
  };
  host.userName = [] { return CString("demo"); };
  host.notify = [&relay](HWND h, BOOL join) {
    auto& j = relay.joined;
    if (join) j.push_back(h);
    else j.erase(std::remove(j.begin(), j.end(), h), j.end());
  };
  RegisterMatchReportPaneMode(nullptr, nullptr, host);

  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  auto* pane = OpenMatchReportPage(frame);
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->GetShownAccounts().empty());

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int stage = 0;
  std::string listed;
  SheetStep() = [&](CMatchReportModePropertySheet* s) {
    CMatchReportAccountPage& p = s->m_pageAccount;
    const bool late = std::chrono::steady_clock::now() > deadline;
    if (stage == 0) {
      s->SetActivePage(1);
      p.m_edAccount.SetWindowText("1");
      p.m_edCode.SetWindowText("1234");
      p.SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), reinterpret_cast<LPARAM>(p.m_btnAdd.m_hWnd));
      stage = p.IsVerifying() ? 1 : 3;
    } else if (stage == 1 && (!p.IsVerifying() || late)) {
      for (int i = 0; i < p.GetAccountCount(); ++i) listed += std::string(p.GetAccount(i).GetString()) + " ";
      p.m_lcAccounts.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      s->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
        EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/frame_match_report_account_page.png").c_str()));
      }
      stage = 2;
    } else if (stage == 2) {
      stage = 3;
      s->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  };
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, RunSheetStep);
  pane->SendMessage(WM_COMMAND, 6115, 0);
  ::KillTimer(nullptr, timer);
  SheetStep() = nullptr;
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(UnexpectedBoxes(), 0);
  EXPECT_EQ(listed, "0000001 ");
  EXPECT_TRUE(relay.joined.empty() || relay.joined == std::vector<HWND>{pane->m_hWnd}) << "the page left with its window";
  CStringArray accounts;
  ASSERT_TRUE(pane->GetSettings()->GetAccounts(&accounts, nullptr));
  ASSERT_EQ(accounts.GetSize(), 1);
  EXPECT_EQ(std::string(accounts[0].GetString()), "0000001");
  EXPECT_EQ(std::string(pane->GetSettings()->m_strBID.GetString()), "9A95");
  EXPECT_EQ(pane->GetShownAccounts(), std::set<std::string>{"0000001"});

  frame->DestroyWindow();
  usertest::Pump();
  RegisterMatchReportPaneMode(nullptr, nullptr);
  DrixFini();
  relay.DestroyWindow();
  msg->TermPre();
  msg->TermPos();
  YorvMFini();
  msg.reset();
  VornLogout(nullptr);
  VornFini();
  notify.DestroyWindow();
  session.DestroyWindow();
}

}  // namespace
