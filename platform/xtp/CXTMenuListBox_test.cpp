// The menu list box: items stacked one per row, a click selects one and tells the owner its index;
// a press that leaves its item selects nothing.
#include "platform/xtp/CXTMenuListBox.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

TEST_F(ControlTest, MenuListBoxClicksSelectAndTellTheOwnerTheIndex) {
  std::vector<std::pair<WPARAM, LPARAM>> notes;
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (h != parent_ || m != XTWM_OUTBAR_NOTIFY) return false;
    notes.emplace_back(w, l);
    *r = 1;
    return true;
  });
  CXTMenuListBox list;
  ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(10, 10, 110, 250), CWnd::FromHandle(parent_), 6641));
  EXPECT_EQ(list.AddMenuItem(static_cast<UINT>(-1), "Exchanges"), 0);
  EXPECT_EQ(list.AddMenuItem(static_cast<UINT>(-1), "News"), 1);
  list.SetItemData(1, 77);
  CRect second = list.GetItemRect(1);
  EXPECT_EQ(second.top, list.GetItemRect(0).bottom);
  Click(list.GetSafeHwnd(), second.CenterPoint().x, second.CenterPoint().y);
  EXPECT_EQ(list.GetCurSel(), 1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], std::make_pair(WPARAM(1), LPARAM(6641)));
  EXPECT_EQ(list.GetItemData(1), 77u);
  // Pressed on one item, released on the other: nothing.
  CPoint first = list.GetItemRect(0).CenterPoint();
  Mouse(list.GetSafeHwnd(), first.x, first.y, USER_MOUSE_LDOWN);
  Mouse(list.GetSafeHwnd(), second.CenterPoint().x, second.CenterPoint().y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(notes.size(), 1u);
  // Below the last item nothing is hit.
  EXPECT_EQ(list.HitTest(CPoint(50, list.GetItemRect(1).bottom + 5)), -1);
  usertest::SetHook(nullptr);
  list.DestroyWindow();
}

}  // namespace
