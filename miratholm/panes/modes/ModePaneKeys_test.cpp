// Characters typed on a page: the ones the active pane keeps for itself reach it at once, any
// other goes on to the windows above, where typing starts symbol entry.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/signals/SignalPane.h"

namespace {

class ModePaneKeysTest : public modepane_test::Fixture {
 protected:
  void TearDown() override {
    GetSysParam().SetKeyBoardType(keyboardType_);
    modepane_test::Fixture::TearDown();
  }
  const int keyboardType_ = GetSysParam().GetKeyBoardType();
};

TEST_F(ModePaneKeysTest, TheActivePanesOwnCharactersAreNotLeftForSymbolEntry) {
  // Sector, effect, bid/ask and bar panes.
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7, 2}));
  const struct {
    int cell;
    char ch;
    int keyboardType;
    BOOL kept;
  } cases[] = {
      {0, ' ', 0, TRUE},  {0, 'A', 0, FALSE}, {1, ' ', 0, TRUE},  {1, '*', 0, FALSE}, {1, '*', 1, TRUE},
      {1, ' ', 1, FALSE}, {2, ' ', 1, TRUE},  {2, '1', 1, FALSE}, {3, ' ', 0, FALSE},
  };
  for (const auto& c : cases) {
    GetSysParam().SetKeyBoardType(c.keyboardType);
    view_.ActivatePaneFrame(c.cell, TRUE);
    CPaneWnd* pane = Pane(c.cell);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(view_.GetActivePaneWnd(), pane);
    MSG msg{};
    msg.hwnd = pane->m_hWnd;
    msg.message = WM_CHAR;
    msg.wParam = static_cast<WPARAM>(c.ch);
    EXPECT_EQ(view_.PreTranslateMessage(&msg), c.kept) << c.cell << " '" << c.ch << "' " << c.keyboardType;
  }
}

// While a drawing tool is current for a pane's chart, every key is the pane's, whatever keys it
// keeps by itself; without one only its own characters are.
TEST_F(ModePaneKeysTest, ACurrentDrawingToolTakesEveryKeyOfThePanesThatKeepTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7}));
  CSignalPaneWnd signal;
  int toolType = 0;
  PaneToolServices services;
  services.toolPane = [](CPaneWnd* pane) -> CWnd* { return pane; };
  services.currentToolType = [&toolType](CPaneWnd*) { return toolType; };
  SetPaneToolServices(services);
  GetSysParam().SetKeyBoardType(0);
  std::vector<CPaneWnd*> panes = {Pane(0), Pane(1), Pane(2), &signal};
  for (CPaneWnd* pane : panes) {
    ASSERT_NE(pane, nullptr);
    for (const auto& key : {std::pair<UINT, WPARAM>{WM_CHAR, 'A'}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}) {
      MSG msg{};
      msg.message = key.first;
      msg.wParam = key.second;
      toolType = 0;
      EXPECT_FALSE(pane->WantsKey(&msg)) << pane->GetRuntimeClass()->m_lpszClassName << " " << key.first;
      toolType = 5;
      EXPECT_TRUE(pane->WantsKey(&msg)) << pane->GetRuntimeClass()->m_lpszClassName << " " << key.first;
    }
  }
  view_.ActivatePaneFrame(0, TRUE);
  MSG msg{};
  msg.hwnd = Pane(0)->m_hWnd;
  msg.message = WM_CHAR;
  msg.wParam = 'A';
  EXPECT_TRUE(view_.PreTranslateMessage(&msg)) << "the tool's key is not left for symbol entry";
  SetPaneToolServices(PaneToolServices());
}

TEST(SignalPaneKeys, BackspaceAndSpaceAreThePanesOwn) {
  CSignalPaneWnd pane;
  const struct {
    UINT message;
    WPARAM key;
    BOOL kept;
  } cases[] = {{WM_CHAR, '\b', TRUE}, {WM_CHAR, ' ', TRUE}, {WM_CHAR, 'x', FALSE}, {WM_KEYDOWN, VK_SPACE, FALSE}};
  for (const auto& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(pane.WantsKey(&msg), c.kept) << c.message << " " << c.key;
  }
}

}  // namespace
