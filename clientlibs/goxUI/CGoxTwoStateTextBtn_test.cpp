/*
 * Checks the two-state button by printing it into a memory surface and reading single pixels, then
 * by clicking it under a parent that records commands. The parent deliberately does not change the
 * state.
 */
#include "clientlibs/goxUI/CGoxTwoStateTextBtn.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/mfc/mfc_testutil.h"

namespace {

class ClickParent : public CWnd {
 public:
  std::vector<std::pair<UINT, UINT>> commands;  // (id, code)
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

// Each state shows its own face, text and border colour; a click reaches the parent and leaves
// the state to it.
TEST(TwoStateTextButton, EachStateHasItsColoursAndTheParentSetsTheState) {
  ClickParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CGoxTwoStateTextBtn button;
  // The check box style is given on purpose: the next check shows that creation turns it into an
  // owner-drawn button.
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_AUTOCHECKBOX, CRect(0, 0, 40, 20), &parent, 9292));
  EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  const COLORREF faces[] = {RGB(10, 20, 30), RGB(200, 100, 50)}, borders[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  button.SetTowStateFaceColor(faces[0], faces[1]);
  button.SetTwoStateTextColor(RGB(255, 255, 255), RGB(0, 0, 0));
  button.SetTowStateBorderColor(borders[0], borders[1]);
  for (int state : {0, 1}) {
    button.SetCheck(state);
    EXPECT_EQ(button.GetCheck(), state);
    mfctest::MemorySurface s(40, 20);
    button.Printing(s.dc());
    // The caption is empty, so (20, 2), inside the one-pixel border, shows the plain face. (0, 0)
    // and (39, 19) are opposite corners of the 40 x 20 button.
    EXPECT_EQ(s.At(20, 2), faces[state]) << state;
    EXPECT_EQ(s.At(0, 0), borders[state]) << state;
    EXPECT_EQ(s.At(39, 19), borders[state]) << state;
  }
  button.SendMessage(BM_CLICK, 0, 0);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], std::make_pair(9292u, static_cast<UINT>(BN_CLICKED)));
  // The loop left the state at 1, so a button that toggled itself would now return 0.
  EXPECT_EQ(button.GetCheck(), 1) << "a click leaves the state to the parent";
  button.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
