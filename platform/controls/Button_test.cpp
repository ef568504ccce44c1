// Buttons driven by injected mouse and keys: clicks of every kind, automatic checks and radio
// groups, double clicks, owner drawing, dialog codes, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;
using usertest::Of;

namespace {

class ButtonTest : public ControlTest {};

struct ClickCase {
  DWORD type;
  std::vector<UINT> checks;  // BM_GETCHECK after each of three clicks
};

TEST_F(ButtonTest, ClicksByMouseSpaceAndMessageChangeAutomaticChecksThenNotify) {
  const ClickCase cases[] = {
      {BS_PUSHBUTTON, {0, 0, 0}},        {BS_DEFPUSHBUTTON, {0, 0, 0}},
      {BS_CHECKBOX, {0, 0, 0}},          {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_3STATE, {0, 0, 0}},            {BS_AUTO3STATE, {1, 2, 0}},
      {BS_RADIOBUTTON, {0, 0, 0}},       {BS_AUTORADIOBUTTON, {1, 1, 1}},
      {BS_OWNERDRAW, {0, 0, 0}},
  };
  for (const ClickCase& c : cases) {
    HWND b = Make(WC_BUTTON, "b", c.type | WS_TABSTOP);
    std::vector<UINT> seen;
    std::vector<UINT> checkAtNotify;
    usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) checkAtNotify.push_back((UINT)SendMessageA(b, BM_GETCHECK, 0, 0));
      return false;
    });
    ClearLog();
    Click(b, 5, 5);
    seen.push_back((UINT)SendMessageA(b, BM_GETCHECK, 0, 0));
    Press(VK_SPACE, " ");
    seen.push_back((UINT)SendMessageA(b, BM_GETCHECK, 0, 0));
    SendMessageA(b, BM_CLICK, 0, 0);
    seen.push_back((UINT)SendMessageA(b, BM_GETCHECK, 0, 0));
    usertest::SetHook(nullptr);
    EXPECT_EQ(seen, c.checks) << "type " << c.type;
    EXPECT_EQ(Codes(), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << "type " << c.type;
    EXPECT_EQ(checkAtNotify, c.checks) << "the check changes before BN_CLICKED, type " << c.type;
    EXPECT_EQ(GetFocus(), b);
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, APressReleasedOutsideDoesNotClick) {
  HWND b = Make(WC_BUTTON, "b", BS_AUTOCHECKBOX, {10, 10, 110, 34});
  Mouse(b, 5, 5, USER_MOUSE_LDOWN);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EXPECT_EQ(GetCapture(), b);
  Mouse(b, 150, 5, USER_MOUSE_MOVE, 10);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "pressed look follows the pointer";
  Mouse(b, 150, 5, USER_MOUSE_LUP, 10);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(GetCapture(), nullptr);
  // Back inside before the release: a click.
  Mouse(b, 5, 5, USER_MOUSE_LDOWN);
  Mouse(b, 150, 5, USER_MOUSE_MOVE, 10);
  Mouse(b, 6, 6, USER_MOUSE_MOVE, 10);
  Mouse(b, 6, 6, USER_MOUSE_LUP, 10);
  EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, SpaceClicksOnReleaseAndLosingFocusCancels) {
  HWND b = Make(WC_BUTTON, "b", BS_PUSHBUTTON);
  HWND other = Make(WC_BUTTON, "o", BS_PUSHBUTTON, {10, 50, 110, 74}, 101);
  SetFocus(b);
  Key(VK_SPACE, true, " ");
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  EXPECT_TRUE(Codes().empty()) << "no click until the space bar comes up";
  SetFocus(other);
  Key(VK_SPACE, false);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), 0);
  // Enter is the dialog manager's business, not the button's.
  SetFocus(b);
  Press(VK_RETURN, "\r");
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ButtonTest, AutomaticRadioButtonsKeepOneCheckPerGroupAndTheTabStopWithIt) {
  HWND a1 = Make(WC_BUTTON, "a1", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 110, 30}, 1);
  HWND a2 = Make(WC_BUTTON, "a2", BS_AUTORADIOBUTTON, {10, 40, 110, 60}, 2);
  HWND a3 = Make(WC_BUTTON, "a3", BS_AUTORADIOBUTTON, {10, 70, 110, 90}, 3);
  HWND b1 = Make(WC_BUTTON, "b1", BS_AUTORADIOBUTTON | WS_GROUP, {200, 10, 300, 30}, 4);
  HWND b2 = Make(WC_BUTTON, "b2", BS_AUTORADIOBUTTON, {200, 40, 300, 60}, 5);
  auto checks = [&] {
    std::vector<int> v;
    for (HWND h : {a1, a2, a3, b1, b2}) v.push_back((int)SendMessageA(h, BM_GETCHECK, 0, 0));
    return v;
  };
  SendMessageA(a1, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(b2, BM_SETCHECK, BST_CHECKED, 0);
  Click(a3, 5, 5);
  EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1, 0, 1}));
  EXPECT_EQ(Codes(3), std::vector<int>{BN_CLICKED});
  EXPECT_TRUE(Codes(1).empty()) << "unchecking a sibling is no click";
  EXPECT_FALSE(GetWindowLongA(a1, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLongA(a3, GWL_STYLE) & WS_TABSTOP);
  SendMessageA(b1, BM_CLICK, 0, 0);
  EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1, 1, 0}));
}

TEST_F(ButtonTest, DoubleClicksNotifyOnlyWhereWin32Does) {
  struct Case {
    DWORD style;
    std::vector<int> codes;
  } cases[] = {
      {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
      {BS_AUTOCHECKBOX, {BN_CLICKED, BN_CLICKED}},
      {BS_PUSHBUTTON | BS_NOTIFY, {BN_SETFOCUS, BN_CLICKED, BN_DBLCLK}},
      {BS_RADIOBUTTON, {BN_CLICKED, BN_DBLCLK}},
      {BS_OWNERDRAW, {BN_CLICKED, BN_DBLCLK}},
  };
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTON, "b", c.style);
    ClearLog();
    DoubleClick(b, 5, 5);
    EXPECT_EQ(Codes(), c.codes) << "style " << std::hex << c.style;
    SetFocus(parent_);
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, SetCheckClampsToTheButtonsStatesAndPushButtonsHaveNone) {
  struct Case {
    DWORD type;
    WPARAM set;
    LRESULT got;
  } cases[] = {
      {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED}, {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_AUTO3STATE, 7, BST_INDETERMINATE},         {BS_RADIOBUTTON, BST_INDETERMINATE, BST_CHECKED},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},   {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTON, "b", c.type);
    SendMessageA(b, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.got) << "type " << c.type;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, DialogCodesAndStyleChanges) {
  struct Case {
    DWORD type;
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},                       {BS_OWNERDRAW, DLGC_BUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
  };
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTON, "b", c.type);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << "type " << c.type;
    DestroyWindow(b);
  }
  // The dialog manager moves the default look with BM_SETSTYLE; the other bits stay.
  HWND b = Make(WC_BUTTON, "b", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP);
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & 0xFFFF, (LONG)(BS_DEFPUSHBUTTON | BS_NOTIFY));
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, DisabledButtonsAndGroupBoxesTakeNoClicks) {
  HWND b = Make(WC_BUTTON, "b", BS_AUTOCHECKBOX);
  EnableWindow(b, FALSE);
  Click(b, 5, 5);
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // A group box lets the pointer through to what lies beneath.
  HWND g = Make(WC_BUTTON, "g", BS_GROUPBOX, {150, 10, 350, 200}, 7);
  HWND inside = Make(WC_BUTTON, "in", BS_PUSHBUTTON, {160, 30, 260, 60}, 8);
  SetWindowPos(g, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Click(inside, 5, 5);
  EXPECT_EQ(Codes(8), std::vector<int>{BN_CLICKED});
  EXPECT_TRUE(Codes(7).empty());
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheParentWithTheStateThatChanged) {
  HWND b = Make(WC_BUTTON, "", BS_OWNERDRAW, {10, 10, 60, 40}, 42);
  struct Draw {
    UINT action, state, id;
    RECT rc;
  };
  std::vector<Draw> draws;
  usertest::SetHook([&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_DRAWITEM) return false;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    EXPECT_EQ(dis->CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(dis->hwndItem, b);
    EXPECT_NE(dis->hDC, nullptr);
    draws.push_back({dis->itemAction, dis->itemState, dis->CtlID, dis->rcItem});
    *r = TRUE;
    return true;
  });
  InvalidateRect(b, nullptr, TRUE);
  usertest::Pump();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].action, (UINT)ODA_DRAWENTIRE);
  EXPECT_EQ(draws[0].id, 42u);
  EXPECT_EQ(draws[0].rc.right, 50);
  EXPECT_EQ(draws[0].rc.bottom, 30);
  draws.clear();
  Mouse(b, 5, 5, USER_MOUSE_LDOWN);
  Mouse(b, 5, 5, USER_MOUSE_LUP, 10);
  usertest::SetHook(nullptr);
  std::vector<std::pair<UINT, UINT>> got;
  for (const Draw& d : draws) got.push_back({d.action, d.state});
  EXPECT_EQ(got, (std::vector<std::pair<UINT, UINT>>{{ODA_FOCUS, ODS_FOCUS},
                                                      {ODA_SELECT, ODS_FOCUS | ODS_SELECTED},
                                                      {ODA_SELECT, ODS_FOCUS}}));
  EXPECT_EQ(Codes(42), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, PaintsTheCheckMarkAndTheDefaultFrame) {
  HWND c = Make(WC_BUTTON, "", BS_CHECKBOX, {10, 10, 60, 30});
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  RECT box = {2, 6, 11, 15};  // inside the 13-pixel box, vertically centred in 20 pixels
  EXPECT_EQ(Snapshot(c).Count(box, ink), 0);
  SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_GT(Snapshot(c).Count(box, ink), 5);
  HWND d = Make(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, {10, 50, 90, 74}, 101);
  Snapshot s(d);
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(s.At(40, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(s.At(40, 12), GetSysColor(COLOR_3DFACE)) << "face away from the text";
}

TEST_F(ButtonTest, FocusNotificationsOnlyWithNotifyStyle) {
  HWND plain = Make(WC_BUTTON, "p", BS_PUSHBUTTON, {10, 10, 60, 30}, 1);
  HWND notify = Make(WC_BUTTON, "n", BS_PUSHBUTTON | BS_NOTIFY, {10, 40, 60, 60}, 2);
  SetFocus(plain);
  SetFocus(notify);
  SetFocus(plain);
  EXPECT_TRUE(Codes(1).empty());
  EXPECT_EQ(Codes(2), (std::vector<int>{BN_SETFOCUS, BN_KILLFOCUS}));
  EXPECT_EQ(SendMessageA(plain, BM_GETSTATE, 0, 0), BST_FOCUS);
}

}  // namespace
