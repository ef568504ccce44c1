// The combo box driven by clicks on its field and its dropped list, by keys, and by its
// messages, checked through the notifications its parent receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"
#include "platform/controls/ComboBox_testutil.h"

using namespace usertest;
using namespace combobox_fixture;

namespace {

// Follows one mouse pick from the click that drops the list to the last notification. The combo
// starts on item 0 so that ending on 2 is a real change, and the log is cleared after this setup
// so that Codes() returns only what the clicks caused.
TEST_F(ComboBoxTest, PickingFromTheDroppedListSelectsAndNotifiesInOrder) {
  HWND cb = Make(CBS_DROPDOWNLIST);
  Fill(cb, {"one", "two", "three"});
  SendMessageA(cb, CB_SETCURSEL, 0, 0);
  Log::Get().Clear();
  ClickField(cb);
  EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetFocus(), cb);
  HWND list = FindWindowA("ComboLBox", nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT cr, lr;
  GetWindowRect(cb, &cr);
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, cr.bottom) << "the list drops below the field";
  EXPECT_EQ(lr.left, cr.left);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN}));
  // Hovering only shows the item; the selection changes with the pick.
  POINT p = ItemPoint(cb, 2);
  MouseAt(p.x, p.y, USER_MOUSE_MOVE);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 0);
  ClickAt(p.x, p.y);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Text(cb), "three");
  // With a mouse pick the list closes before CBN_SELCHANGE is sent. The keyboard test below
  // expects that code earlier, because there the selection moves while the list is still open.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

// WS_VSCROLL asks for the list's scroll bar: the closed combo draws none, its field has the
// whole width, and the dropped list is as wide as the combo.
TEST_F(ComboBoxTest, ScrollBarStylesGoToTheList) {
  for (DWORD kind : {static_cast<DWORD>(CBS_DROPDOWNLIST), static_cast<DWORD>(CBS_DROPDOWN)}) {
    HWND cb = Make(kind);
    EXPECT_FALSE(GetWindowLongA(cb, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) << kind;
    RECT wr, cr;
    GetWindowRect(cb, &wr);
    GetClientRect(cb, &cr);
    // Make() adds WS_VSCROLL to each combo, so a bar kept by the combo itself would leave a client
    // area narrower than the 150-pixel window.
    EXPECT_EQ(cr.right, wr.right - wr.left) << kind;
    Fill(cb, {"a", "b", "c"});
    SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = FindWindowA("ComboLBox", nullptr);
    ASSERT_TRUE(list);
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.right - lr.left, wr.right - wr.left) << kind;
    SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
    // The list is looked up by class name alone, so the first combo has to be gone before the
    // second round makes its own.
    DestroyWindow(cb);
  }
}

// Three ways of closing without a pick must leave the same result: item 1 still selected, no
// capture, and CBN_SELENDCANCEL before CBN_CLOSEUP. The log is cleared after the drop, which keeps
// CBN_DROPDOWN out of the comparison. The point 390, 290 lies inside the parent, which spans 100
// to 500 across and 100 to 400 down, but well to the right of the combo, which ends at 260.
TEST_F(ComboBoxTest, EscapeAndOutsideClicksCancel) {
  struct {
    const char* how;
    std::function<void(ComboBoxTest*, HWND)> close;
  } ways[] = {
      {"escape", [](ComboBoxTest* t, HWND) { t->Key(VK_ESCAPE); }},
      {"click outside", [](ComboBoxTest* t, HWND) { t->ClickAt(390, 290); }},
      {"click on the field", [](ComboBoxTest* t, HWND cb) { t->ClickField(cb); }},
  };
  for (const auto& w : ways) {
    HWND cb = Make(CBS_DROPDOWNLIST);
    Fill(cb, {"a", "b"});
    SendMessageA(cb, CB_SETCURSEL, 1, 0);
    ClickField(cb);
    ASSERT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0)) << w.how;
    Log::Get().Clear();
    w.close(this, cb);
    EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0)) << w.how;
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1) << w.how;
    EXPECT_EQ(GetCapture(), nullptr) << w.how;
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP})) << w.how;
    DestroyWindow(cb);
  }
}

TEST_F(ComboBoxTest, KeyboardSelectsDropsAndTypesAhead) {
  HWND cb = Make(CBS_DROPDOWNLIST | CBS_SORT);
  Fill(cb, {"delta", "alpha", "charlie", "bravo", "beta"});  // alpha beta bravo charlie delta
  SetFocus(cb);
  Log::Get().Clear();
  // Each row is a key, the character it types and the index expected afterwards. With nothing
  // selected Down goes to 0; End goes to 4, where another Down stays. From alpha the first b finds
  // beta at 1, and the second moves on to bravo at 2.
  struct {
    UINT vk;
    const char* chars;
    int want;
  } steps[] = {
      {VK_DOWN, nullptr, 0}, {VK_DOWN, nullptr, 1}, {VK_END, nullptr, 4}, {VK_DOWN, nullptr, 4},
      {VK_UP, nullptr, 3},   {VK_HOME, nullptr, 0}, {'B', "b", 1},        {'B', "b", 2},
  };
  for (const auto& s : steps) {
    Key(s.vk, s.chars);
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), s.want) << s.vk;
  }
  // Eight keys give seven codes, since the Down pressed at index 4 changes nothing.
  EXPECT_EQ(Codes(), std::vector<int>(7, CBN_SELCHANGE)) << "one for each change, none at the end";
  Log::Get().Clear();
  Key(VK_F4);
  EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_DOWN);  // moves the selection inside the open list
  // Down has already moved the selection from bravo at 2 to charlie at 3 and sent CBN_SELCHANGE.
  // Enter confirms and closes, so no second CBN_SELCHANGE follows.
  Key(VK_RETURN);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // Alt+Down opens, Alt+Up closes.
  UserInjectKey(VK_MENU, TRUE, nullptr, 0, Time());
  // Alt stays held across both Key() calls, which makes these Alt+Down and Alt+Up; a plain Down
  // would only move the selection.
  Key(VK_DOWN);
  EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_UP);
  UserInjectKey(VK_MENU, FALSE, nullptr, 0, Time());
  Pump();
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  // Losing the focus closes an open list.
  Key(VK_F4);
  SetFocus(parent);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, MessagesHeightsAndErrors) {
  HWND cb = Make(CBS_DROPDOWNLIST, 200);
  RECT wr;
  GetWindowRect(cb, &wr);
  int field = static_cast<int>(SendMessageA(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  EXPECT_EQ(wr.bottom - wr.top, field + 6) << "the window is the field; the rest of the height is the list's";
  RECT dr;
  SendMessageA(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dr));
  // The 200 passed at creation comes back here as the height of field and list together, while the
  // window itself has shrunk to the field.
  EXPECT_EQ(dr.bottom - dr.top, 200);
  EXPECT_EQ(SendMessageA(cb, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
  GetWindowRect(cb, &wr);
  // The new field height of 30 plus the same 6 pixels gives 36, so setting the height of item -1
  // also resizes the window.
  EXPECT_EQ(wr.bottom - wr.top, 36);
  EXPECT_EQ(SendMessageA(cb, CB_SETITEMHEIGHT, 0, 300), CB_ERR);
  // The answer is the width now in effect: 40 is raised to the combo's own 150, while 260 is kept
  // and seen again when the list is shown further down.
  EXPECT_EQ(SendMessageA(cb, CB_SETDROPPEDWIDTH, 40, 0), 150) << "never narrower than the combo";
  EXPECT_EQ(SendMessageA(cb, CB_SETDROPPEDWIDTH, 260, 0), 260);

  Fill(cb, {"x", "y", "z"});
  EXPECT_EQ(SendMessageA(cb, CB_GETCOUNT, 0, 0), 3);
  // The indexes run from 0 to 2 here, so 7 is refused and the combo has no selection afterwards.
  EXPECT_EQ(SendMessageA(cb, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  // A start of -1 searches from the first item, and "Y" finds "y" because the match ignores case.
  EXPECT_EQ(SendMessageA(cb, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Y")), 1);
  EXPECT_EQ(Text(cb), "y");
  EXPECT_EQ(SendMessageA(cb, CB_SETITEMDATA, 2, 99), TRUE);
  EXPECT_EQ(SendMessageA(cb, CB_GETITEMDATA, 2, 0), 99);
  EXPECT_EQ(SendMessageA(cb, CB_GETITEMDATA, 3, 0), CB_ERR);
  // Inserting before the selection moves it; deleting it clears it.
  SendMessageA(cb, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("w"));
  // The new "w" pushes the selected "y" from 1 to 2. Deleting index 2 then returns the 3 items
  // left and empties the field, as no neighbour is selected in its place.
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(cb, CB_DELETESTRING, 2, 0), 3);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(cb), "");
  // With "w", "x" and "z" left the last index is 2, so 3 is out of range.
  EXPECT_EQ(SendMessageA(cb, CB_DELETESTRING, 3, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(cb, CB_SETEDITSEL, 0, 0), CB_ERR) << "a drop-down list has no edit";
  // Showing the list by message notifies the drop and the close, but no end of selection.
  Log::Get().Clear();
  SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = FindWindowA("ComboLBox", nullptr);
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.right - lr.left, 260);
  SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP}));
  SendMessageA(cb, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(cb, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnInTheCombosName) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  SetHook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // The copy is taken before the height is filled in, so it holds the request as the combo
      // sent it.
      measured.push_back(*mis);
      // Item -1 stands for the field. Different answers for the field and the rows, 22 and 18,
      // show below that the two heights are kept apart.
      mis->itemHeight = mis->itemID == static_cast<UINT>(-1) ? 22 : 18;
    } else if (m == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    } else {
      return false;
    }
    *r = TRUE;
    return true;
  });
  // The hook has to be in place before this call, because the combo asks for its heights while it
  // is being created.
  HWND cb = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 120, 1242);
  // A fixed height takes two questions: one for the field, then one with item 0 that serves for
  // all rows, although the list is still empty.
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].itemID, static_cast<UINT>(-1));
  EXPECT_EQ(measured[1].itemID, 0u);
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(measured[0].CtlID, 1242u);
  EXPECT_EQ(SendMessageA(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 22);
  EXPECT_EQ(SendMessageA(cb, CB_GETITEMHEIGHT, 0, 0), 18);
  Fill(cb, {"1", "2", "3", "4", "5"});
  SendMessageA(cb, CB_SETCURSEL, 1, 0);
  // Filling and selecting may have drawn something already, so the record is emptied right before
  // the paint that is counted.
  drawn.clear();
  SendMessageA(cb, WM_PAINT, 0, 0);
  ValidateRect(cb, nullptr);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].itemID, 1u);
  EXPECT_TRUE(drawn[0].itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(drawn[0].hwndItem, cb);
  SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = FindWindowA("ComboLBox", nullptr);
  drawn.clear();
  SendMessageA(list, WM_PAINT, 0, 0);
  ValidateRect(list, nullptr);
  // Five rows of 18 pixels need 90, which the list has room for, so one paint asks for each item
  // once.
  ASSERT_EQ(drawn.size(), 5u);
  for (const DRAWITEMSTRUCT& d : drawn) {
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(d.CtlID, 1242u);
    // The list is what gets painted, yet the item names the combo and its id, so the parent can
    // draw without knowing the list window.
    EXPECT_EQ(d.hwndItem, cb);
    EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 18);
    EXPECT_FALSE(d.itemState & ODS_COMBOBOXEDIT);
  }
  EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
  SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxTest, SimpleComboShowsItsListAndReportsDoubleClicks) {
  HWND cb = Make(CBS_SIMPLE, 120);
  Fill(cb, {"a", "b", "c"});
  RECT wr;
  GetWindowRect(cb, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 120) << "a simple combo keeps its height";
  // The list of a simple combo is a child with id 1000, so it is found through the combo and not
  // by a search of top-level windows.
  HWND list = GetDlgItem(cb, 1000);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  Log::Get().Clear();
  RECT r;
  SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  // The mouse messages go straight to the list, so the point is in its client coordinates, 3
  // pixels right and 2 down from the corner of item 1.
  LPARAM at = MAKELPARAM(r.left + 3, r.top + 2);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  // The first click moves the selection to 1 and reports it. The double click hits the same item
  // and adds only CBN_DBLCLK.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE, CBN_DBLCLK}));
}

TEST_F(ComboBoxTest, DropDownEditsTextAndTheSelectionFollowsIt) {
  HWND cb = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  Fill(cb, {"2330", "2317", "2454"});
  HWND edit = GetDlgItem(cb, 1001);
  ASSERT_NE(edit, nullptr);
  SetFocus(cb);
  EXPECT_EQ(GetFocus(), edit) << "the edit part takes the focus";
  Log::Get().Clear();
  // The virtual key code of a digit equals its character, so the sum yields the right key for each
  // one.
  for (const char* c : {"2", "3", "1", "7"}) Key('0' + (c[0] - '0'), c);
  EXPECT_EQ(Text(cb), "2317");
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1) << "the typed text names an item";
  std::vector<int> codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 4);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITUPDATE), 4);
  Key(VK_BACK, "\b");
  // The text is now "231", which merely begins "2317"; an item is selected only when the text
  // matches it whole.
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  // Arrows pressed in the edit reach the combo; the edit shows the item chosen.
  Log::Get().Clear();
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Text(cb), "2330");
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE})) << "setting the edit's text is no edit by the user";
  Key(VK_F4);
  EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_ESCAPE);
  EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageA(cb, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(Text(cb), "2454");
  EXPECT_EQ(SendMessageA(cb, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
  DWORD sel = static_cast<DWORD>(SendMessageA(cb, CB_GETEDITSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), 1);
  EXPECT_EQ(HIWORD(sel), 3);
  SendMessageA(cb, CB_LIMITTEXT, 4, 0);
  // A start of -1 removes the selection of "45" made above. Typing over that selection would give
  // "294" and never meet the limit of 4 characters.
  SendMessageA(cb, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
  Key('9', "9");
  EXPECT_EQ(Text(cb), "2454") << "the limit holds";
}

// Clicking into a box that does not have the focus selects its text, so a code typed next
// replaces the old one instead of joining it; a click in a box that has the focus places the
// caret.
TEST_F(ComboBoxTest, AClickIntoTheBoxSelectsItsTextForReplacing) {
  HWND other = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL, 120, 6);
  // Make() places each combo at 10, 10, so this one is moved down, clear of the combo that will be
  // clicked.
  SetWindowPos(other, nullptr, 10, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  HWND cb = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  SetWindowTextA(cb, "2330.TW");
  HWND edit = GetDlgItem(cb, 1001);
  ASSERT_NE(edit, nullptr);
  SetFocus(other);
  RECT r;
  GetClientRect(edit, &r);
  POINT p = {r.right / 2, r.bottom / 2};
  ClientToScreen(edit, &p);
  UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Time());
  UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Time());
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  DWORD sel = static_cast<DWORD>(SendMessageA(cb, CB_GETEDITSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), 0);
  // "2330.TW" has 7 characters, so 0 to 7 covers all of it and the first digit typed replaces the
  // lot.
  EXPECT_EQ(HIWORD(sel), 7);
  for (const char* c : {"2", "3", "1", "7"}) Key('0' + (c[0] - '0'), c);
  EXPECT_EQ(Text(cb), "2317");
  UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Time());
  UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Time());
  Pump();
  sel = static_cast<DWORD>(SendMessageA(cb, CB_GETEDITSEL, 0, 0));
  EXPECT_EQ(LOWORD(sel), HIWORD(sel)) << "with the focus already there a click places the caret";
}

}  // namespace
