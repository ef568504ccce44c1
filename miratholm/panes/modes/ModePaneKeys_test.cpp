// Characters typed on a page: the ones the active pane keeps for itself reach it at once, any
// other goes on to the windows above, where typing starts symbol entry.
#include <gtest/gtest.h>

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
