// The tab control: items by message, selection by click and key with the parent's veto,
// geometry (sizes, padding, minimum width, the display rectangle), and scrolling of a row of
// tabs that does not fit.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"
#include "platform/controls/TabCtrl_testutil.h"

using namespace usertest;
using namespace tabctrl_fixture;

namespace {

TEST_F(TabCtrlTest, ItemsKeepTheirDataAndTheSelectionFollowsThem) {
  // Recording starts before the control exists, so the empty list checked further down covers
  // creation, insertion and selection by message.
  Record();
  HWND tc = Make(0);
  Add(tc, {"Quotes", "Orders"});
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), 0) << "the first tab comes selected";
  TCITEMA it = {};
  it.mask = TCIF_TEXT;
  it.pszText = const_cast<char*>("Fills");
  EXPECT_EQ(SendMessageA(tc, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)), 0);
  // "Fills" went in at index 0, so "Quotes" is still selected but now has index 1.
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), 1);
  // Room for three characters and the terminator.
  char buf[4];
  TCITEMA got = {};
  got.mask = TCIF_TEXT | TCIF_PARAM;
  got.pszText = buf;
  got.cchTextMax = sizeof buf;
  ASSERT_TRUE(SendMessageA(tc, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&got)));
  EXPECT_STREQ(buf, "Ord") << "cut to the caller's buffer";
  // Add stores the length of the text as the parameter, and "Orders" has six characters.
  EXPECT_EQ(got.lParam, 6);
  EXPECT_FALSE(SendMessageA(tc, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(SendMessageA(tc, TCM_SETCURSEL, 2, 0), 1) << "the previous selection";
  // Index 5 does not exist among three tabs. The selection stays at 2, which the deletion below
  // confirms: removing tab 0 moves it to 1.
  EXPECT_EQ(SendMessageA(tc, TCM_SETCURSEL, 5, 0), -1);
  EXPECT_TRUE(Codes().empty()) << "program changes are not notified";
  EXPECT_TRUE(SendMessageA(tc, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(SendMessageA(tc, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), -1) << "deleting the selected tab leaves none";
  EXPECT_FALSE(SendMessageA(tc, TCM_DELETEITEM, 4, 0));
  EXPECT_TRUE(SendMessageA(tc, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(tc, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabCtrlTest, ClicksAndArrowsSelectUnlessTheParentRefuses) {
  bool refuse = false;
  // The hook keeps the address of refuse, so assigning to the variable later changes the parent's
  // answer without a new hook.
  Record(&refuse);
  HWND tc = Make(0);
  Add(tc, {"one", "two", "three"});
  // Discards whatever was recorded during setup, so that the next call returns the click's
  // notifications alone.
  Codes();
  ClickTab(tc, 2);
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetFocus(), tc);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  // Codes() empties only codes; ids keeps growing, so its first entry is the first sender recorded
  // in this test.
  EXPECT_EQ(ids[0], 6945u);
  ClickTab(tc, 2);  // the selected tab again: only the click
  EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK}));
  refuse = true;
  ClickTab(tc, 0);
  // A refused key yields TCN_SELCHANGING alone, while the refused click before it still ends with
  // NM_CLICK.
  SendMessageA(tc, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK, TCN_SELCHANGING}));
  refuse = false;
  // Starting from tab 2, the selection goes 1, 0, 0, 2, 2, 0. The second 0 and the second 2 are
  // key presses at an end of the row, where nothing changes and nothing is sent. That leaves four
  // changes with two codes each, the 8 expected below.
  struct {
    UINT vk;
    int want;
  } keys[] = {{VK_LEFT, 1}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_END, 2}, {VK_RIGHT, 2}, {VK_HOME, 0}};
  for (const auto& k : keys) {
    SendMessageA(tc, WM_KEYDOWN, k.vk, 0);
    EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), k.want) << k.vk;
  }
  EXPECT_EQ(Codes().size(), 8u) << "a pair for each of the four changes";
  // Buttons that never take the focus.
  SetFocus(parent);
  // The focus was moved to the parent first, so finding it there after the click shows that the
  // button did not take it.
  HWND buttons = Make(TCS_BUTTONS | TCS_FLATBUTTONS | TCS_FOCUSNEVER, 300, 1291);
  Add(buttons, {"a", "b"});
  ClickTab(buttons, 1);
  EXPECT_EQ(SendMessageA(buttons, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetFocus(), parent);
}

TEST_F(TabCtrlTest, GeometryFollowsSizesPaddingAndMinimumWidth) {
  HWND tc = Make(TCS_FIXEDWIDTH);
  Add(tc, {"a", "much longer text"});
  SendMessageA(tc, TCM_SETITEMSIZE, 0, MAKELPARAM(60, 24));
  RECT r0 = Item(tc, 0), r1 = Item(tc, 1);
  EXPECT_EQ(r0.right - r0.left, 60);
  EXPECT_EQ(r1.right - r1.left, 60);
  EXPECT_EQ(r0.bottom - r0.top, 24);
  EXPECT_EQ(r1.left, r0.right);
  // The answer is the size set above, not the new one.
  DWORD old = static_cast<DWORD>(SendMessageA(tc, TCM_SETITEMSIZE, 0, MAKELPARAM(80, 20)));
  EXPECT_EQ(LOWORD(old), 60);
  EXPECT_EQ(HIWORD(old), 24);

  HWND free = Make(0);
  Add(free, {"x", "wider label"});
  int narrow = Item(free, 0).right - Item(free, 0).left;
  EXPECT_EQ(narrow, 42) << "a short text gets the minimum width";
  // A minimum of one pixel lets the text and padding alone decide the width, which gives the base
  // for the padding check.
  SendMessageA(free, TCM_SETMINTABWIDTH, 0, 1);
  int bare = Item(free, 0).right - Item(free, 0).left;
  EXPECT_LT(bare, narrow);
  SendMessageA(free, TCM_SETPADDING, 0, MAKELPARAM(16, 3));
  // Padding applies on both sides of the label. Going from a default of 6 to 16 adds 10 on each
  // side, 20 in all.
  EXPECT_EQ(Item(free, 0).right - Item(free, 0).left, bare + 20);
  // The display rectangle and the window rectangle convert into each other.
  RECT rc{0, 0, 300, 100}, back;
  SendMessageA(free, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
  // A rectangle's bottom is exclusive, so the display area may start exactly at the tab's bottom
  // but not above it.
  EXPECT_GT(rc.top, Item(free, 0).bottom - 1);
  back = rc;
  SendMessageA(free, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.left, 0);
  EXPECT_EQ(back.top, 0);
  EXPECT_EQ(back.right, 300);
  EXPECT_EQ(back.bottom, 100);
  // A point two pixels inside the second tab; flags starts at 0, so the value checked below was
  // written by the control.
  TCHITTESTINFO ht{{Item(free, 1).left + 2, Item(free, 1).top + 2}, 0};
  EXPECT_EQ(SendMessageA(free, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 1);
  EXPECT_EQ(ht.flags, static_cast<UINT>(TCHT_ONITEM));
  // The control is 100 pixels high, so y = 90 lies well below the single row of tabs.
  ht.pt = POINT{5, 90};
  EXPECT_EQ(SendMessageA(free, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), -1);
  EXPECT_EQ(ht.flags, static_cast<UINT>(TCHT_NOWHERE));
  // The pointer over the display area goes to what lies there (a sheet's page), not the strip.
  auto nc = [&](POINT p) {
    // WM_NCHITTEST takes screen coordinates, unlike TCM_HITTEST, which takes client ones.
    ClientToScreen(free, &p);
    return SendMessageA(free, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  };
  EXPECT_EQ(nc(POINT{Item(free, 1).left + 2, Item(free, 1).top + 2}), HTCLIENT);
  EXPECT_EQ(nc(POINT{5, 90}), HTTRANSPARENT);
}

TEST_F(TabCtrlTest, ArrowsScrollARowThatDoesNotFit) {
  // Six tabs of at least 42 pixels need 252 or more, so a width of 150 forces the scroll arrows to
  // appear.
  HWND tc = Make(0, 150);
  Add(tc, {"first", "second", "third", "fourth", "fifth", "sixth"});
  EXPECT_EQ(Item(tc, 0).left, 2);
  // The right arrow sits at the end of the row.
  RECT r0 = Item(tc, 0);
  // The arrows are 16 pixels wide each and fill the last 32 pixels: the left one spans 118 to 134,
  // the right one 134 to 150. This click lands at 145, the later one at 129.
  Click(tc, 150 - 5, (r0.top + r0.bottom) / 2);
  EXPECT_LT(Item(tc, 1).left, 3) << "scrolled by one tab";
  EXPECT_EQ(SendMessageA(tc, TCM_GETCURSEL, 0, 0), 0) << "the arrow does not select";
  Click(tc, 150 - 16 - 5, (r0.top + r0.bottom) / 2);
  EXPECT_EQ(Item(tc, 0).left, 2);
  // Selecting the last tab brings it into view, left of the arrows.
  SendMessageA(tc, WM_KEYDOWN, VK_END, 0);
  RECT last = Item(tc, 5);
  // The arrows begin at 118, so the tab must end there or earlier to be fully visible.
  EXPECT_LE(last.right, 150 - 32);
  EXPECT_GE(last.left, 0);
}

TEST_F(TabCtrlTest, OwnerDrawnTabsAreDrawnByTheParent) {
  std::vector<DRAWITEMSTRUCT> drawn;
  SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m != WM_DRAWITEM) return false;
    // The structure is copied because the pointer is good only while the message is being handled.
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    *r = TRUE;
    return true;
  });
  HWND tc = Make(TCS_OWNERDRAWFIXED, 300, 6639);
  Add(tc, {"a", "bb"});
  SendMessageA(tc, TCM_SETCURSEL, 1, 0);
  // Sending the message paints at once, so the drawing requests are all in the list when the call
  // returns.
  SendMessageA(tc, WM_PAINT, 0, 0);
  ValidateRect(tc, nullptr);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_TAB));
  EXPECT_EQ(drawn[0].CtlID, 6639u);
  EXPECT_EQ(drawn[1].itemID, 1u) << "the selected tab is drawn last";
  EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
  // The item's parameter reaches the parent as itemData; for "bb" it is the length 2.
  EXPECT_EQ(drawn[1].itemData, 2u);
}

}  // namespace
