// The tick pane's keys that the page hands it first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

// The tab-stepping character of the key scheme is the pane's: Space with scheme 0, "*" with 1;
// other characters and other messages are not.
TEST_F(TickPaneTest, ThePaneKeepsItsTabSteppingCharacter) {
  Open(2);
  const struct {
    int scheme;
    UINT message;
    WPARAM key;
    BOOL wanted;
  } kCases[] = {{0, WM_CHAR, ' ', TRUE},  {0, WM_CHAR, '*', FALSE},    {1, WM_CHAR, '*', TRUE},
                {1, WM_CHAR, ' ', FALSE}, {0, WM_KEYDOWN, ' ', FALSE}, {0, WM_CHAR, 'a', FALSE}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.scheme << " " << c.message << " " << c.key);
    GetSysParam().SetKeyBoardType(c.scheme);
    MSG msg = {};
    msg.hwnd = pane_->m_hWnd;
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(c.wanted, pane_->WantsKey(&msg));
  }
  GetSysParam().SetKeyBoardType(0);
  EXPECT_FALSE(pane_->WantsKey(nullptr));
}

// Space steps the tabs, unless the chart's drawing tool takes it: a drawing tool the chart
// cannot use keeps Space from the pane.
TEST_F(TickPaneTest, AKeyTheChartsToolTakesIsNotThePanes) {
  struct ListPane : TestPane {
    CRuntimeClass* GetChildWndClass(int kind) override {
      return kind >= 2 && kind <= 10 ? RUNTIME_CLASS(CTickChildWnd) : CTickPaneWnd::GetChildWndClass(kind);
    }
  };
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  auto* pane = new ListPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSubchart(3);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  GetSysParam().SetKeyBoardType(0);
  ASSERT_EQ(3, pane->GetSlotKind(1));
  pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(2, pane->GetSlotKind(1));
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  tools.SelectTool(kToolTrend);
  chart->BindCurrentTool();
  ASSERT_TRUE(tools.IsCurrentToolBoundTo(chart));
  pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(2, pane->GetSlotKind(1));
  tools.SelectTool(kToolModify);
  pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(3, pane->GetSlotKind(1));
}

// With the keypad scheme Insert opens the symbol's page and End and Home are taken whether or not
// their quick codes are known; with the other scheme none of them is a hot key.
TEST_F(TickPaneTest, InsertEndAndHomeAsHotKeys) {
  struct PageHost : ICommonHost {
    std::vector<std::string> opened;
    BOOL OpenSymbolPage(CMainFrame*, LPCSTR symbol, int, int) override {
      opened.emplace_back(symbol ? symbol : "");
      return TRUE;
    }
  };
  Open(2);
  ICommonHost* before = GetCommonHost();
  PageHost host;
  SetCommonHost(&host);
  for (int scheme : {0, 1}) {
    SCOPED_TRACE(scheme);
    GetSysParam().SetKeyBoardType(scheme);
    host.opened.clear();
    for (int key : {VK_INSERT, VK_END, VK_HOME}) {
      BOOL keep = FALSE;
      EXPECT_EQ(scheme == 1, pane_->TranslateHotKey(key, &keep) != FALSE) << key;
      EXPECT_TRUE(keep);
    }
    ASSERT_EQ(scheme == 1 ? 1u : 0u, host.opened.size());
    if (scheme == 1) {
      EXPECT_NE(std::string::npos, host.opened[0].find("2330.TW"));
    }
  }
  GetSysParam().SetKeyBoardType(0);
  SetCommonHost(before);
}
