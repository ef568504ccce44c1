// The pane's link parameters of symbols in lists, the price alert it hands to the frame manager,
// its own menu commands and the companion program's tick and K-line windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/display/display.h"
#include "platform/mfc/CFrameWnd.h"

namespace {

// A window that keeps the price alerts and commands it is sent.
class RecordingWnd : public CFrameWnd {
 public:
  std::vector<SymbolPriceRecord> alerts;
  std::vector<UINT> commands;

 protected:
  void PostNcDestroy() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgSymbolPriceAlert) {
      alerts.push_back(*reinterpret_cast<const SymbolPriceRecord*>(lParam));
      // The frame manager reads the address as the symbol.
      EXPECT_STREQ(alerts.back().symbol.GetString(), reinterpret_cast<const CString*>(lParam)->GetString());
      return 0;
    }
    if (message == WM_COMMAND) {
      commands.push_back(LOWORD(wParam));
      return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

struct FrameHost : IPaintHost {
  CFrameWnd* main = nullptr;
  CFrameWnd* FindOwnerFrame(CWnd*) override { return main; }
};

class PaneLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "pane_link_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(rig_.ok);
    ASSERT_TRUE(main_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    host_.main = &main_;
    SetPaintHost(&host_);
    ASSERT_TRUE(pane_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    SetPaneProgramServices({});
    pane_.DestroyWindow();
    main_.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  CStockList* List(int type, const char* text) {
    CListID id(type, text);
    CStockList* list = nullptr;
    EXPECT_TRUE(rig_.mgr->CreateStockListFor(&id, &list, 1)) << type << "," << text;
    return list;
  }

  stockmgr_test::Rig rig_;
  RecordingWnd main_;
  FrameHost host_;
  // Outside a pane frame: the main frame is the paint host's.
  class : public CPaneWnd {
    void PostNcDestroy() override {}
  } pane_;
};

// A special list follows its basket and an ad-hoc list lives in its pane only: with
// excludeSpecial neither goes with the symbol; other lists go by the id they were loaded under.
TEST_F(PaneLinkTest, LinkParametersOfSymbolsInLists) {
  CStockKey key;
  ASSERT_NE(key.Setup("2330.TW", 0, nullptr, "", 0, false), 0);
  CStockList* special = List(LISTID_SPECIAL, "Parts");
  CStockList* adHoc = List(LISTID_BASEATTR, "2330.TW,2317.TW");
  CStockList* group = List(LISTID_GROUP, "24");
  ASSERT_TRUE(special && adHoc && group);
  ASSERT_NE(dynamic_cast<CSpecialList*>(special), nullptr);
  const struct {
    CStockAttr* attr;
    CStockList* list;
    BOOL exclude;
    std::string expected;
  } cases[] = {
      {nullptr, group, FALSE, ""},
      {&key, nullptr, TRUE, "2330.TW"},
      {&key, special, TRUE, "2330.TW"},
      {&key, special, FALSE, "2330.TW|3,Parts"},
      {&key, adHoc, TRUE, "2330.TW"},
      {&key, adHoc, FALSE, "2330.TW|5,2330.TW,2317.TW"},
      {&key, group, TRUE, "2330.TW|2,24"},
      {&key, group, FALSE, "2330.TW|2,24"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(CPaneWnd::BuildSymbolLinkParam(c.attr, c.list, c.exclude).GetString(), c.expected.c_str())
        << c.expected << " " << c.exclude;
  for (CStockList* list : {special, adHoc, group}) list->Release();
}

// A pane that shows a stock list names that list's id; one without a list of its own names
// nothing, even when its settings hold a watch list.
TEST_F(PaneLinkTest, TheListTextIsThatOfThePanesOwnStockList) {
  class ListPane : public CPaneWnd {
   public:
    CStockList* list = nullptr;
    CPaneModeSet* set = nullptr;
    CStockList* GetStockList() override { return list; }
    CPaneModeSet* GetModeDataSet() override { return set; }
  };
  CStockList* group = List(LISTID_GROUP, "24");
  CStockList* adHoc = List(LISTID_BASEATTR, "2330.TW,2317.TW");
  ASSERT_TRUE(group && adHoc);
  CPaneModeSet withWatchList, withoutSettings;
  auto* kline = new CKChartModeData;
  CListID watch(LISTID_BASEATTR, "2317.TW");
  kline->SetListID(&watch);
  withWatchList.AddModeData(kline, 10);
  withWatchList.SetMode(10);
  withoutSettings.SetMode(10);
  const struct {
    CStockList* list;
    CPaneModeSet* set;
    BOOL named;
    const char* text;
  } cases[] = {
      {group, &withWatchList, TRUE, "2,24"},
      {adHoc, nullptr, TRUE, "5,2330.TW,2317.TW"},
      {nullptr, &withWatchList, FALSE, "unchanged"},
      {nullptr, &withoutSettings, FALSE, "unchanged"},
      {nullptr, nullptr, FALSE, "unchanged"},
  };
  for (const auto& c : cases) {
    ListPane pane;
    pane.list = c.list;
    pane.set = c.set;
    CString text("unchanged");
    EXPECT_EQ(pane.GetListIDString(&text), c.named) << c.text;
    EXPECT_STREQ(text.GetString(), c.text);
  }
  EXPECT_FALSE(ListPane().GetListIDString(nullptr));
  for (CStockList* list : {group, adHoc}) list->Release();
}

TEST_F(PaneLinkTest, PriceAlertsAndMenuCommandsGoToTheFrames) {
  const struct {
    long field48, field6;
    int decimals;
    double price;
  } prices[] = {{QUOTE_NOVALUE, 12345, 2, 123.45}, {5850, 12345, 1, 585.0}, {0, 7, 0, 0.0}, {QUOTE_NOVALUE, 3, 0, 3.0}};
  for (const auto& p : prices)
    EXPECT_DOUBLE_EQ(CPaneWnd::AlertPrice(p.field48, p.field6, p.decimals), p.price) << p.field48 << " " << p.decimals;

  // Without the frame manager the alert goes nowhere but still answers TRUE.
  EXPECT_TRUE(CPaneWnd::SendSymbolPrice(nullptr));
  RecordingWnd manager;
  ASSERT_TRUE(manager.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  PaneProgramServices services;
  services.frameManagerWindow = [&manager]() -> HWND { return manager.GetSafeHwnd(); };
  SetPaneProgramServices(services);
  CStockKey key;
  ASSERT_NE(key.Setup("2330.TW", 0, nullptr, "", 0, false), 0);
  EXPECT_TRUE(pane_.ExecMenuCommand(6426, &key));
  EXPECT_TRUE(pane_.ExecMenuCommand(6426, nullptr));
  ASSERT_EQ(manager.alerts.size(), 2u);
  EXPECT_STREQ(manager.alerts[0].symbol.GetString(), "2330.TW");
  EXPECT_DOUBLE_EQ(manager.alerts[0].price,
                   CPaneWnd::AlertPrice(key.GetField(48), key.GetField(6), key.GetDecimalPt()));
  EXPECT_TRUE(manager.alerts[1].symbol.IsEmpty());
  EXPECT_EQ(manager.alerts[1].price, 0.0);
  EXPECT_TRUE(manager.commands.empty());

  // Other commands go to the owning main frame at once; without one they are dropped.
  EXPECT_TRUE(pane_.ExecMenuCommand(6120, &key));
  host_.main = nullptr;
  EXPECT_TRUE(pane_.ExecMenuCommand(6121, &key));
  EXPECT_EQ(main_.commands, std::vector<UINT>{6120});
  manager.DestroyWindow();
}

// 8041 and 8042 hand the symbol part of the main frame's link symbol to the companion program.
TEST_F(PaneLinkTest, CompanionWindowsOpenForTheLinkSymbol) {
  CString link;
  std::vector<std::string> sent;
  PaneProgramServices services;
  services.linkSymbol = [this, &link](CWnd* main) { return main == &main_ ? link : CString(); };
  services.companionTick = [&sent](const CString& s) -> BOOL {
    sent.push_back("tick " + std::string(s.GetString()));
    return TRUE;
  };
  services.companionK = [&sent](const CString& s) -> BOOL {
    sent.push_back("k " + std::string(s.GetString()));
    return TRUE;
  };
  SetPaneProgramServices(services);
  const struct {
    const char* link;
    UINT command;
    const char* sent;
  } cases[] = {{"AAPL.US|1,5", 8041, "tick AAPL.US"}, {"AAPL.US", 8042, "k AAPL.US"}, {"|1,5", 8041, nullptr},
               {"", 8042, nullptr}};
  for (const auto& c : cases) {
    sent.clear();
    link = c.link;
    pane_.SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(sent, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{}) << c.link;
  }
}

}  // namespace
