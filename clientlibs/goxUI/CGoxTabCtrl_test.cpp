/*
 * Drives a tab strip inside a real 400-pixel-wide parent window and checks both the strip's state
 * and what the parent hears. Input arrives through SendMessage, which returns only after the strip
 * has handled it, so every result can be read on the next line. The parent keeps the notification
 * codes in two lists that grow through a test, so the expected sizes are running totals.
 */
#include "clientlibs/goxUI/CGoxTabCtrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/commctrl.h"

namespace {

// Records each code before the base class handles the message. WM_NOTIFY and WM_COMMAND go to
// separate lists, because the strip reports a picked tab through both.
class CTabParent : public CWnd {
 public:
  std::vector<UINT> notes, commands;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NOTIFY) notes.push_back(((NMHDR*)lParam)->code);
    if (msg == WM_COMMAND) commands.push_back(HIWORD(wParam));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

class TabStrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "pane", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr, nullptr));
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 18), &parent, 9115));
  }
  // Destroying the parent also destroys the child strip's window, while both C++ objects still
  // exist.
  void TearDown() override { parent.DestroyWindow(); }
  CTabParent parent;
  CGoxTabCtrl tabs;
};

TEST_F(TabStrip, ClicksSelectTabsAndTellTheParent) {
  for (const char* label : {"Tick", "Minute", "Day"}) tabs.InsertTab(-1, label);
  EXPECT_EQ(tabs.GetTabCount(), 3);
  // Inserting tabs selects none of them, which is why the first SetCurSel returns -1 as the
  // previous selection.
  EXPECT_EQ(tabs.GetCurSel(), -1);
  EXPECT_EQ(tabs.SetCurSel(0), -1);
  EXPECT_FALSE(tabs.IsScrolled());
  EXPECT_EQ(tabs.GetVisibleCount(), 3);
  // Tab 1 starts after tab 0's separator and face.
  const int x1 = 10 + tabs.GetTabTextWidth(0, TRUE, "Tick") + 5;
  // The 10 is the leading separator and the 5 reaches into the separator after tab 0: with a face
  // 40 wide, x1 would be 55. That separator is expected to count as tab 1.
  EXPECT_EQ(tabs.HitTestTab(CPoint(x1, 5)), 1);
  EXPECT_EQ(tabs.HitTestTab(CPoint(399, 5)), -1);
  tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, 5));
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // Exactly one notice also proves that the earlier SetCurSel(0) was silent.
  ASSERT_EQ(parent.notes.size(), 1u);
  EXPECT_EQ(parent.notes[0], (UINT)TCN_SELCHANGE);
  ASSERT_EQ(parent.commands.size(), 1u) << "the strip's own notice of a picked tab";
  EXPECT_EQ(parent.commands[0], (UINT)GTN_SELCHANGE);
  tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, 5));
  EXPECT_EQ(parent.notes.size(), 1u) << "the current tab again: nothing to tell";
  EXPECT_EQ(parent.commands.size(), 1u);
  tabs.InsertTab(0, "First");
  EXPECT_EQ(tabs.GetCurSel(), 2) << "the selection stays on its tab";
  EXPECT_EQ(tabs.GetTabLabel(2), "Minute");
  tabs.RemoveAllTabs();
  EXPECT_EQ(tabs.GetCurSel(), -1);
}

TEST_F(TabStrip, OverflowKeepsTheCurrentTabVisibleAndTheButtonsMoveIt) {
  for (int i = 0; i < 20; i++) {
    CString label;
    label.Format("Symbol %02d", i);
    tabs.InsertTab(-1, label);
  }
  // Twenty labels do not fit into 400 pixels, so selecting tab 15 has to scroll. The visible range
  // is half open: first 12 with count 4 covers 12 to 15, and 12 + 4 > 15 holds.
  tabs.SetCurSel(15);
  EXPECT_TRUE(tabs.IsScrolled());
  EXPECT_LE(tabs.GetFirstVisible(), 15);
  EXPECT_GT(tabs.GetFirstVisible() + tabs.GetVisibleCount(), 15);
  // The command is sent straight to the strip as if a navigation button had been clicked: the id
  // in the low word, BN_CLICKED in the high word.
  tabs.SendMessage(WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);  // first
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(tabs.GetFirstVisible(), 0);
  tabs.SendMessage(WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), 0);  // next
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_EQ(parent.notes.size(), 2u);
  tabs.SendMessage(WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0);  // rotation
  EXPECT_TRUE(tabs.GetTabRotate());
  ASSERT_EQ(parent.commands.size(), 3u) << "two tabs picked, then the rotation";
  EXPECT_EQ(parent.commands[0], (UINT)GTN_SELCHANGE);
  EXPECT_EQ(parent.commands[2], (UINT)GTN_ROTATECHANGE);

  // The table of strips: one per set and style, made on demand, drawn from.
  tabs.SetTabBitmap(2, 3);
  parent.UpdateWindow();
  // The set counts from 1 and the style from 0, so set 2, style 3 is entry 1 * 6 + 3 = 9.
  EXPECT_NE(CGoxTabCtrl::m_TagBitmap[1 * GOX_TAB_BITMAP_STYLES + 3], nullptr);
}

}  // namespace
