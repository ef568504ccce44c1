// The list box driven as a user would (clicks, keys) and by its messages, checked through what
// its parent receives.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"
#include "platform/controls/ListBox_testutil.h"

using namespace usertest;
using namespace listbox_fixture;

namespace {

// Builds list boxes through the fixture's Make, drives them with messages or injected keys, and
// compares the replies and the WM_COMMAND codes logged for the parent. Within a test the steps
// share one control and build on each other, so an expected index depends on the inserts, deletes
// and clicks before it. The log is cleared where only later notices should count. The owner-draw
// test puts a hook in the parent's place, so that the measure, draw and delete requests can be
// recorded and answered.
TEST_F(ListBoxTest, StringMessagesSortFindAndReportErrors) {
  HWND lb = Make(LBS_SORT | LBS_NOTIFY);
  Fill(lb, {"pear", "Apple", "banana", "apricot"});
  EXPECT_EQ(Text(lb, 0), "Apple");
  EXPECT_EQ(Text(lb, 1), "apricot");
  EXPECT_EQ(Text(lb, 3), "pear");
  // Index 2 is "banana" after sorting; its length of 6 leaves out the terminator.
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 2, 0), 6);
  struct {
    UINT msg;
    // The index before the first one searched, so -1 starts at item 0.
    WPARAM start;
    const char* text;
    LRESULT want;
  } cases[] = {
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "ap", 0},       // prefix, no case
      {LB_FINDSTRING, 0, "AP", 1},                              // starts after the given index
      {LB_FINDSTRING, 1, "ap", 0},                              // wraps round
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "kiwi", LB_ERR},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "APRICOT", 1},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "apr", LB_ERR},
      {LB_FINDSTRING, 99, "pear", 3},                           // a bad start searches all
  };
  for (const auto& c : cases)
    EXPECT_EQ(SendMessageA(lb, c.msg, c.start, reinterpret_cast<LPARAM>(c.text)), c.want) << c.text;

  // Inserting at an index ignores the sort; -1 appends; past the end fails.
  EXPECT_EQ(SendMessageA(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
  // The list now holds zz, Apple, apricot, banana, pear, so the appended item gets index 5.
  EXPECT_EQ(SendMessageA(lb, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("aa")), 5);
  EXPECT_EQ(SendMessageA(lb, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  char buf[8] = {};
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(buf)), LB_ERR);

  // The selection and item data move with their items; deleting the selected item clears it.
  EXPECT_EQ(SendMessageA(lb, LB_SETITEMDATA, 3, 42), TRUE);
  // Item 3 is "banana", which also carries the 42.
  EXPECT_EQ(SendMessageA(lb, LB_SETCURSEL, 3, 0), 3);
  // The reply is the count that remains. With "zz" gone, "banana" moves from index 3 to 2 and
  // takes selection and data along.
  EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 0, 0), 5);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 2, 0), 42);
  EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 2, 0), 4);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  // Apple, apricot, pear and aa remain at 0 to 3, so 4 is one past the end.
  EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 4, 0), LB_ERR);
  // LB_SELECTSTRING replies with the index found and also selects it, which the next check
  // confirms.
  EXPECT_EQ(SendMessageA(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pe")), 2);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
  // Multiple-selection messages fail on a single-selection list.
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(lb, LB_SETSEL, TRUE, 0), LB_ERR);
  // Program changes never notify.
  EXPECT_TRUE(Codes().empty());
  SendMessageA(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

// The same gestures run with and without LBS_NOTIFY: selection, capture and focus must come out
// alike, and only the notices may differ.
TEST_F(ListBoxTest, ClicksSelectAndNotifyOnlyWithNotifyStyle) {
  for (DWORD style : {DWORD(LBS_NOTIFY), DWORD(0)}) {
    HWND lb = Make(style);
    Fill(lb, {"a", "b", "c"});
    // Drops whatever creation and filling logged, so that Codes shows the mouse's effects alone.
    Log::Get().Clear();
    SendMessageA(lb, WM_LBUTTONDOWN, MK_LBUTTON, At(lb, 1));
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Codes().empty()) << "the change is reported when the button comes up";
    EXPECT_EQ(GetCapture(), lb);
    // Dragging moves the selection with the pointer.
    SendMessageA(lb, WM_MOUSEMOVE, MK_LBUTTON, At(lb, 2));
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
    SendMessageA(lb, WM_LBUTTONUP, 0, At(lb, 2));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageA(lb, WM_LBUTTONDBLCLK, MK_LBUTTON, At(lb, 2));
    SendMessageA(lb, WM_LBUTTONUP, 0, At(lb, 2));
    // Pressing on 1 and dragging to 2 gives a single LBN_SELCHANGE at release; the double click
    // lands on the item already selected and adds only LBN_DBLCLK.
    if (style & LBS_NOTIFY)
      EXPECT_EQ(Codes(), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    else
      EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetFocus(), lb);
    DestroyWindow(lb);
  }
}

TEST_F(ListBoxTest, ExtendedSelectionFollowsShiftAndControl) {
  // Eight rows keep all six items in view, so every click point lies inside the control.
  HWND lb = Make(LBS_EXTENDEDSEL | LBS_NOTIFY, 8);
  Fill(lb, {"0", "1", "2", "3", "4", "5"});
  // The steps run in order on one list: each expected selection follows from the clicks before it,
  // not from its own row alone.
  struct {
    int item;
    WPARAM keys;
    std::vector<int> want;
  } steps[] = {
      {1, 0, {1}},
      {4, MK_SHIFT, {1, 2, 3, 4}},           // range from the anchor
      {2, MK_SHIFT, {1, 2}},                 // the anchor stays
      {5, MK_CONTROL, {1, 2, 5}},            // toggles one, moves the anchor
      {5, MK_CONTROL, {1, 2}},
      {3, MK_SHIFT | MK_CONTROL, {1, 2, 3, 4, 5}},  // range added to what is there
      {0, 0, {0}},
  };
  for (const auto& s : steps) {
    Click(lb, s.item, s.keys);
    EXPECT_EQ(Selected(lb), s.want) << "click on " << s.item;
    // The caret goes to the clicked item even when Shift leaves the anchor elsewhere.
    EXPECT_EQ(SendMessageA(lb, LB_GETCARETINDEX, 0, 0), s.item);
  }
  EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 1);
  // Program selection of ranges and of every item.
  EXPECT_EQ(SendMessageA(lb, LB_SELITEMRANGEEX, 2, 4), 0);
  int items[8] = {};
  // Item 0 is still selected from the last click and the range adds 2, 3 and 4, so four indexes
  // come back and the last is 4.
  EXPECT_EQ(SendMessageA(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 4);
  EXPECT_EQ(items[3], 4);
  // An index of -1 applies LB_SETSEL to every item.
  SendMessageA(lb, LB_SETSEL, FALSE, -1);
  EXPECT_TRUE(Selected(lb).empty());
}

TEST_F(ListBoxTest, MultipleSelectionTogglesByClickAndSpace) {
  HWND lb = Make(LBS_MULTIPLESEL | LBS_NOTIFY);
  Fill(lb, {"a", "b", "c"});
  Click(lb, 0);
  Click(lb, 2);
  EXPECT_EQ(Selected(lb), (std::vector<int>{0, 2}));
  Click(lb, 0);
  EXPECT_EQ(Selected(lb), (std::vector<int>{2}));
  SetFocus(lb);
  // The last click left the caret on item 0, so Down puts it on 1 and the space bar then toggles
  // item 1.
  Press(VK_DOWN);  // moves the focus only
  EXPECT_EQ(Selected(lb), (std::vector<int>{2}));
  Press(VK_SPACE);
  EXPECT_EQ(Selected(lb), (std::vector<int>{1, 2}));
}

TEST_F(ListBoxTest, KeyboardMovesTheSelectionScrollsAndTypesAhead) {
  // Three visible rows for seven items force scrolling: the last possible top index is 7 - 3 = 4.
  HWND lb = Make(LBS_NOTIFY | WS_VSCROLL, 3);
  Fill(lb, {"alpha", "beta", "bravo", "charlie", "delta", "echo", "bingo"});
  SetFocus(lb);
  Log::Get().Clear();
  Press(VK_DOWN);  // from nothing to the first
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 0);
  Press(VK_END);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 6);
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 4) << "the caret item is scrolled into view";
  Press(VK_DOWN);  // at the end: nothing changes, nothing is told
  Press(VK_HOME);
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 0);
  // Down, End and Home give one notice each; the second Down, pressed at the last item, gives
  // none.
  EXPECT_EQ(Codes(), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
  // Type-ahead: a letter finds the next item starting with it; letters typed together form a prefix.
  struct {
    const char* chars;
    int want;
  } typed[] = {{"b", 1}, {"b", 2}, {"b", 6}, {"b", 1}, {"c", 3}};
  DWORD t = 10000;
  for (const auto& c : typed) {
    // Five seconds between letters make each one a new search. Starting from "alpha", repeated "b"
    // visits 1, 2 and 6 and then wraps round to 1.
    t += 5000;
    // The key code stays 'A' throughout; the character typed is the one passed as text.
    UserInjectKey('A', TRUE, c.chars, 1, t);
    UserInjectKey('A', FALSE, nullptr, 0, t + 1);
    Pump();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), c.want) << c.chars;
  }
  t += 5000;
  UserInjectKey('D', TRUE, "d", 1, t);
  // Only 10 ms after "d", so the two letters search for "de" and stay on "delta"; "e" alone would
  // have gone on to "echo" at 5.
  UserInjectKey('E', TRUE, "e", 1, t + 10);
  Pump();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 4);
  SCROLLINFO si = {sizeof(si), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  // The range ends at the last index, not at the count: seven items give 6.
  EXPECT_EQ(si.nMax, 6);
  EXPECT_EQ(si.nPage, 3u);
  SendMessageA(lb, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 4) << "clamped to the last page";
}

TEST_F(ListBoxTest, OwnerDrawAsksTheParentToMeasureDrawAndDelete) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<ULONG_PTR> deleted;
  std::vector<std::string> measuredText;  // what a string item's data points at while measured
  // Returning true hands *r back as the parent's answer; other messages return false and take
  // their normal course.
  SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      measured.push_back(*mis);
      // Only list 9 stores strings; the data of list 8 is a plain number and must not be read as a
      // pointer. The text is copied because the recorded structure holds just the address.
      if (mis->CtlID == 9 && mis->itemData) measuredText.push_back(reinterpret_cast<const char*>(mis->itemData));
      // The first item and the request without an item get 20, item 1 gets 11 and item 2 gets 12,
      // so each row's position shows which heights were added up.
      mis->itemHeight = mis->itemID == static_cast<UINT>(-1) || mis->itemID == 0 ? 20 : 10 + mis->itemID;
    } else if (m == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    } else if (m == WM_DELETEITEM) {
      deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lp)->itemData);
    } else {
      return false;
    }
    *r = TRUE;
    return true;
  });
  // With fixed height the parent is asked once, at creation, before there are items.
  HWND fixed = Make(LBS_OWNERDRAWFIXED, 3, 8);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(measured[0].CtlID, 8u);
  EXPECT_EQ(SendMessageA(fixed, LB_GETITEMHEIGHT, 0, 0), 20);
  // Without LBS_HASSTRINGS the "string" is the item data.
  SendMessageA(fixed, LB_ADDSTRING, 0, 0x1111);
  SendMessageA(fixed, LB_ADDSTRING, 0, 0x2222);
  EXPECT_EQ(SendMessageA(fixed, LB_GETITEMDATA, 1, 0), 0x2222);
  EXPECT_EQ(SendMessageA(fixed, LB_FINDSTRING, static_cast<WPARAM>(-1), 0x2222), 1);
  SendMessageA(fixed, LB_SETCURSEL, 1, 0);
  drawn.clear();
  // Sent directly so that drawing happens now; validating afterwards keeps a later pump from
  // painting again.
  SendMessageA(fixed, WM_PAINT, 0, 0);
  ValidateRect(fixed, nullptr);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].itemID, 1u);
  EXPECT_EQ(drawn[1].itemData, 0x2222u);
  EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
  EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
  // Row 1 starts below one row of 20.
  EXPECT_EQ(drawn[1].rcItem.top, 20);
  EXPECT_EQ(drawn[1].hwndItem, fixed);
  SendMessageA(fixed, LB_RESETCONTENT, 0, 0);
  // Items are reported from last to first.
  EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{0x2222, 0x1111}));

  measured.clear();
  HWND variable = Make(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 3, 9);
  Fill(variable, {"x", "y", "z"});
  ASSERT_EQ(measured.size(), 3u) << "each item is measured as it comes";
  EXPECT_EQ(measuredText, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(SendMessageA(variable, LB_GETITEMHEIGHT, 2, 0), 12);
  RECT r;
  SendMessageA(variable, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  // Item 2 starts after heights 20 and 11, at 31, and ends at 43; the point at y 35 below
  // therefore falls in it.
  EXPECT_EQ(r.top, 20 + 11);
  EXPECT_EQ(r.bottom, 20 + 11 + 12);
  EXPECT_EQ(HIWORD(SendMessageA(variable, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 35))), 0);
  EXPECT_EQ(LOWORD(SendMessageA(variable, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 35))), 2);
}

}  // namespace
