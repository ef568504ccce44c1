// The dialog manager: templates and their layout in dialog units, creation order, the dialog
// procedure's results, keyboard navigation (tab order, groups, arrows, Enter, Escape,
// mnemonics, the default button), modal loops (owner disabled, nested dialogs, WM_QUIT) and
// failures. The controls are the stand-ins of dialog_testutil.h.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_testutil.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/kernel.h"

using namespace dlgtest;
using Strings = std::vector<std::string>;

namespace {

// What the test dialog procedure saw, and what the test wants it to do.
struct ProcState {
  Strings trace;                  // creation messages, in order
  std::vector<WPARAM> commands;   // WM_COMMAND wParam
  std::vector<LPARAM> commandFrom;
  WPARAM initFocus = 0;
  LPARAM initParam = 0;
  std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> hook;
};
ProcState* g = nullptr;

INT_PTR CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_NCCREATE: g->trace.push_back("WM_NCCREATE"); break;
    case WM_CREATE: g->trace.push_back("WM_CREATE"); break;
    case WM_SETFONT: g->trace.push_back("WM_SETFONT"); break;
    case WM_INITDIALOG:
      g->trace.push_back(GetDlgItem(h, 101) ? "WM_INITDIALOG with controls" : "WM_INITDIALOG");
      g->initFocus = w;
      g->initParam = l;
      break;
    case WM_SHOWWINDOW: g->trace.push_back(w ? "shown" : "hidden"); break;
    case WM_COMMAND:
      if (HIWORD(w) == 0) {  // BN_CLICKED (and the dialog manager's own commands)
        g->commands.push_back(w);
        g->commandFrom.push_back(l);
      }
      break;
  }
  if (g->hook)
    if (auto r = g->hook(h, m, w, l)) return *r;
  return FALSE;
}

HWND Item(HWND d, int id) { return GetDlgItem(d, id); }
int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
DWORD ButtonKind(HWND d, int id) { return static_cast<DWORD>(GetWindowLongA(Item(d, id), GWL_STYLE)) & 0x0F; }

RECT Mapped(HWND d, RECT r) {
  MapDialogRect(d, &r);
  return r;
}

RECT ClientRectInParent(HWND c) {
  RECT r;
  GetWindowRect(c, &r);
  POINT a = {r.left, r.top}, b = {r.right, r.bottom};
  ScreenToClient(GetParent(c), &a);
  ScreenToClient(GetParent(c), &b);
  return RECT{a.x, a.y, b.x, b.y};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The dialog most tests use: a label and an edit, a disabled button and a hidden edit, a group
// of three radio buttons, a check box, OK (default) and Cancel.
DialogTemplate NavTemplate(DWORD extraStyle = 0) {
  DialogTemplate t(10, 10, 200, 120, "Nav", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle);
  t.Font(9, "MS Shell Dlg")
      .LText(10, "&Label", 5, 5, 40, 8)
      .EditText(101, 50, 5, 100, 12)
      .PushButton(12, "Disabled", 5, 20, 40, 14, WS_DISABLED)
      .EditText(13, 50, 20, 100, 12)
      .RadioButton(20, "One", 5, 40, 40, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(21, "Two", 5, 52, 40, 10)
      .RadioButton(22, "Three", 5, 64, 40, 10)
      .CheckBox(23, "&Check", 5, 80, 60, 10, WS_GROUP)
      .DefPushButton(IDOK, "OK", 90, 100, 50, 14, WS_GROUP)
      .PushButton(IDCANCEL, "Cancel", 145, 100, 50, 14);
  return t;
}

class DialogTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterFakeControls();
    g = &state_;
    owner_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 700, 500});
    usertest::Pump();
  }
  void TearDown() override {
    UserTest::TearDown();
    g = nullptr;
  }
  // A visible modeless dialog, with its hidden edit hidden.
  HWND NavDialog() {
    DialogTemplate t = NavTemplate();
    HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
    EXPECT_NE(d, nullptr);
    ShowWindow(Item(d, 13), SW_HIDE);
    ShowWindow(d, SW_SHOW);
    PumpDialog(d);
    return d;
  }
  ProcState state_;
  HWND owner_ = nullptr;
};

// ---- Templates and layout -------------------------------------------------------------------

TEST_F(DialogTest, TemplateLaysTheDialogOutInDialogUnitsOfItsFont) {
  DialogTemplate t(10, 20, 200, 100, "Title");
  t.Font(9, "MS Shell Dlg")
      .LText(100, "&Name:", 7, 9, 40, 8)
      .EditText(101, 50, 7, 100, 14, 0x80 /* ES_AUTOHSCROLL */)
      .DefPushButton(IDOK, "OK", 40, 80, 50, 14)
      .PushButton(IDCANCEL, "Cancel", 100, 80, 50, 14);
  EXPECT_EQ(t.ControlCount(), 4);
  DialogTemplateSummary sum;
  ASSERT_TRUE(DialogReadTemplate(t.Get(), &sum));
  EXPECT_EQ(sum.size, t.Size());
  EXPECT_STREQ(sum.caption, "Title");
  EXPECT_STREQ(sum.face, "MS Shell Dlg");
  EXPECT_EQ(sum.pointSize, 9);
  EXPECT_EQ(sum.cx, 200);
  EXPECT_EQ(sum.cy, 100);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  char cls[32];
  GetClassNameA(d, cls, sizeof cls);
  EXPECT_STREQ(cls, "#32770");
  EXPECT_EQ(Text(d), "Title");
  EXPECT_TRUE(GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_FALSE(IsWindowVisible(d));

  // The client area is the template's size; the dialog sits at the template's place counted from
  // the owner's client area.
  RECT client;
  GetClientRect(d, &client);
  RECT want = Mapped(d, {0, 0, 200, 100});
  EXPECT_EQ(client.right, want.right);
  EXPECT_EQ(client.bottom, want.bottom);
  POINT dlgOrigin = {0, 0}, ownerOrigin = {0, 0};
  ClientToScreen(d, &dlgOrigin);
  ClientToScreen(owner_, &ownerOrigin);
  RECT at = Mapped(d, {10, 20, 0, 0});
  EXPECT_EQ(dlgOrigin.x - ownerOrigin.x, at.left);
  EXPECT_EQ(dlgOrigin.y - ownerOrigin.y, at.top);

  // Controls in template order (the tab order), with their classes, rectangles, styles and font.
  struct {
    int id;
    const char* cls;
    RECT du;
    DWORD style;
    const char* text;
  } want_controls[] = {
      {100, "Static", {7, 9, 47, 17}, WS_GROUP, "&Name:"},
      {101, "Edit", {50, 7, 150, 21}, WS_TABSTOP | WS_BORDER | 0x80, ""},
      {IDOK, "Button", {40, 80, 90, 94}, WS_TABSTOP | 0x1, "OK"},
      {IDCANCEL, "Button", {100, 80, 150, 94}, WS_TABSTOP, "Cancel"},
  };
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
  EXPECT_NE(font, nullptr);
  HWND c = GetWindow(d, GW_CHILD);
  for (const auto& w : want_controls) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GetDlgCtrlID(c), w.id);
    GetClassNameA(c, cls, sizeof cls);
    EXPECT_STREQ(cls, w.cls) << w.id;
    EXPECT_TRUE(SameRect(ClientRectInParent(c), Mapped(d, w.du))) << w.id;
    DWORD st = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
    EXPECT_EQ(st & (w.style | WS_CHILD | WS_VISIBLE), w.style | WS_CHILD | WS_VISIBLE) << w.id;
    EXPECT_TRUE(GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
    EXPECT_EQ(Text(c), w.text);
    EXPECT_EQ(Data(c)->font, font) << w.id;
    c = GetWindow(c, GW_HWNDNEXT);
  }
  EXPECT_EQ(c, nullptr);
  // The default push button of the template is the default id.
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, DialogUnitsFollowTheFont) {
  // No font: the system font's base units. A larger font: larger units.
  DialogTemplate plain(0, 0, 100, 50);
  HWND a = CreateDialogIndirectParamA(nullptr, plain.Get(), owner_, Proc, 0);
  ASSERT_NE(a, nullptr);
  LONG units = GetDialogBaseUnits();
  RECT r = Mapped(a, {4, 8, 400, 800});
  EXPECT_EQ(r.left, LOWORD(units));
  EXPECT_EQ(r.top, HIWORD(units));
  EXPECT_EQ(r.right, LOWORD(units) * 100);
  EXPECT_EQ(r.bottom, HIWORD(units) * 100);
  EXPECT_EQ(SendMessageA(a, WM_GETFONT, 0, 0), 0);

  DialogTemplate small(0, 0, 100, 50), big(0, 0, 100, 50);
  small.Font(9, "MS Shell Dlg");
  big.Font(20, "MS Shell Dlg");
  HWND s = CreateDialogIndirectParamA(nullptr, small.Get(), owner_, Proc, 0);
  HWND b = CreateDialogIndirectParamA(nullptr, big.Get(), owner_, Proc, 0);
  RECT rs = Mapped(s, {0, 0, 100, 100}), rb = Mapped(b, {0, 0, 100, 100});
  EXPECT_GT(rs.right, 0);
  EXPECT_GT(rb.right, rs.right);
  EXPECT_GT(rb.bottom, rs.bottom);
  EXPECT_FALSE(MapDialogRect(owner_, &r));  // not a dialog
}

TEST_F(DialogTest, CenteredDialogSitsInTheMiddleOfTheWorkArea) {
  DialogTemplate t(0, 0, 100, 60, "c", WS_POPUP | WS_CAPTION | DS_CENTER);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  RECT r;
  GetWindowRect(d, &r);
  MONITORINFO mi = {sizeof mi};
  GetMonitorInfoA(MonitorFromWindow(owner_, MONITOR_DEFAULTTOPRIMARY), &mi);
  EXPECT_LE(std::abs((r.left + r.right) / 2 - (mi.rcWork.left + mi.rcWork.right) / 2), 1);
  EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (mi.rcWork.top + mi.rcWork.bottom) / 2), 1);
}

TEST_F(DialogTest, TemplatesAreFoundByNumberAndName) {
  DialogTemplate a(0, 0, 50, 20, "A"), b(0, 0, 50, 20, "B");
  HINSTANCE mod = reinterpret_cast<HINSTANCE>(0x1000);
  ASSERT_TRUE(DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(4711), a));
  ASSERT_TRUE(DialogRegisterTemplate(nullptr, "NamedOne", a));
  ASSERT_TRUE(DialogRegisterTemplate(mod, MAKEINTRESOURCEA(4711), b));
  struct {
    HINSTANCE inst;
    LPCSTR name;
    const char* caption;  // nullptr: not found
  } cases[] = {
      {nullptr, MAKEINTRESOURCEA(4711), "A"},
      {nullptr, "#4711", "A"},  // "#n" names the number n
      {mod, MAKEINTRESOURCEA(4711), "B"},  // the module's own
      {reinterpret_cast<HINSTANCE>(0x2000), MAKEINTRESOURCEA(4711), "A"},  // falls back to the shared one
      {nullptr, "namedONE", "A"},  // names compare without case
      {nullptr, MAKEINTRESOURCEA(4712), nullptr},
      {nullptr, "", nullptr},
      {nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    HWND d = CreateDialogParamA(c.inst, c.name, owner_, Proc, 0);
    if (c.caption) {
      ASSERT_NE(d, nullptr) << c.caption;
      EXPECT_EQ(Text(d), c.caption);
      DestroyWindow(d);
    } else {
      EXPECT_EQ(d, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
  }
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4712), owner_, Proc, 0), -1);
  // A dialog made from the old template keeps working after the name is given a new one.
  HWND d = CreateDialogParamA(nullptr, "NamedOne", owner_, Proc, 0);
  ASSERT_TRUE(DialogRegisterTemplate(nullptr, "NamedOne", b));
  EXPECT_EQ(Text(d), "A");
  HWND e = CreateDialogParamA(nullptr, "NamedOne", owner_, Proc, 0);
  EXPECT_EQ(Text(e), "B");
}

// ---- Creation -------------------------------------------------------------------------------

TEST_F(DialogTest, CreationSendsFontThenControlsThenInitDialogThenShows) {
  DialogTemplate t = NavTemplate(WS_VISIBLE);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 77);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(state_.trace,
            (Strings{"WM_NCCREATE", "WM_CREATE", "WM_SETFONT", "WM_INITDIALOG with controls", "shown"}));
  // WM_INITDIALOG names the first tab stop and carries the creation parameter.
  EXPECT_EQ(reinterpret_cast<HWND>(state_.initFocus), Item(d, 101));
  EXPECT_EQ(state_.initParam, 77);
  // A TRUE answer gives the first tab stop the focus with its text selected.
  EXPECT_EQ(GetFocus(), Item(d, 101));
  EXPECT_EQ(Data(Item(d, 101))->selStart, 0u);
  EXPECT_EQ(Data(Item(d, 101))->selEnd, 0xFFFFFFFFu);
  EXPECT_EQ(GetActiveWindow(), d);
}

TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocusItSet) {
  state_.hook = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (m != WM_INITDIALOG) return std::nullopt;
    SetFocus(GetDlgItem(h, IDCANCEL));
    return FALSE;
  };
  DialogTemplate t = NavTemplate(WS_VISIBLE);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetFocus(), Item(d, IDCANCEL));
}

TEST_F(DialogTest, ProcedureResultsComeFromMsgResultExceptForTheDirectOnes) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  state_.hook = [red](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_USER + 5) {
      SetWindowLongPtrA(h, DWLP_MSGRESULT, 42);
      return TRUE;
    }
    if (m == WM_USER + 6) return 7;  // TRUE-ish, but the result is DWLP_MSGRESULT (0)
    if (m == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(red);
    return std::nullopt;
  };
  DialogTemplate t(0, 0, 60, 40, "b", WS_POPUP | WS_VISIBLE);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SendMessageA(d, WM_USER + 5, 0, 0), 42);
  EXPECT_EQ(SendMessageA(d, WM_USER + 6, 0, 0), 0);
  EXPECT_EQ(SendMessageA(d, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(red));
  // Not handled: the system's colours.
  EXPECT_EQ(SendMessageA(d, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(GetDC(d)), 0),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE)));
  // The background is painted with the WM_CTLCOLORDLG brush.
  InvalidateRect(d, nullptr, TRUE);
  usertest::Pump();
  POINT p = {5, 5};
  ClientToScreen(d, &p);
  RECT wr;
  GetWindowRect(d, &wr);
  EXPECT_EQ(UserGetWindowSurface(d)->Row(p.y - wr.top)[p.x - wr.left], 0x00FF0000u);
  DestroyWindow(d);
  DeleteObject(red);
}

TEST_F(DialogTest, FailedControlDestroysTheDialogUnlessNoFailCreate) {
  auto count = [] {
    int n = 0;
    EnumThreadWindows(
        GetCurrentThreadId(), [](HWND, LPARAM p) { ++*reinterpret_cast<int*>(p); return TRUE; },
        reinterpret_cast<LPARAM>(&n));
    return n;
  };
  int before = count();
  DialogTemplate t(0, 0, 60, 40);
  t.PushButton(1, "a", 0, 0, 10, 10).Control("NoSuchClass", 2, "", 0, 0, 0, 10, 10).PushButton(3, "b", 0, 0, 10, 10);
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_EQ(count(), before);
  t.Style(WS_POPUP | DS_NOFAILCREATE);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(Item(d, 1), nullptr);
  EXPECT_EQ(Item(d, 2), nullptr);
  EXPECT_NE(Item(d, 3), nullptr);
  // A control class ordinal that does not exist makes the template malformed.
  DialogTemplate bad(0, 0, 60, 40);
  bad.Control(static_cast<WORD>(0x0099), 1, "", 0, 0, 0, 10, 10);
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, bad.Get(), owner_, Proc, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bad.Get(), owner_, Proc, 0), -1);
}

// ---- Navigation -----------------------------------------------------------------------------

TEST_F(DialogTest, TabOrderSkipsDisabledHiddenAndNonTabStops) {
  HWND d = NavDialog();
  struct {
    int from;  // 0: none
    BOOL previous;
    int want;
  } cases[] = {
      {0, FALSE, 101}, {0, TRUE, IDCANCEL}, {101, FALSE, 20}, {20, FALSE, 23}, {23, FALSE, IDOK},
      {IDOK, FALSE, IDCANCEL}, {IDCANCEL, FALSE, 101}, {101, TRUE, IDCANCEL}, {23, TRUE, 20},
      {21, FALSE, 23},  // from a control that is no tab stop: the next one after it
      {10, FALSE, 101},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetNextDlgTabItem(d, c.from ? Item(d, c.from) : nullptr, c.previous), Item(d, c.want))
        << c.from << (c.previous ? " back" : "");
}

TEST_F(DialogTest, GroupsRunFromOneWsGroupToTheNext) {
  HWND d = NavDialog();
  struct {
    int from;
    BOOL previous;
    int want;
  } cases[] = {
      {20, FALSE, 21}, {21, FALSE, 22}, {22, FALSE, 20}, {20, TRUE, 22}, {21, TRUE, 20},
      {23, FALSE, 23},        // alone in its group
      {IDOK, FALSE, IDCANCEL}, {IDCANCEL, FALSE, IDOK},
      {101, FALSE, 10},       // the disabled button and the hidden edit are passed over
      {10, TRUE, 101},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetNextDlgGroupItem(d, Item(d, c.from), c.previous), Item(d, c.want))
        << c.from << (c.previous ? " back" : "");
}

// The walk through NavTemplate's controls that a dialog and a plain window holding the same
// controls both give: Tab, Shift+Tab, arrows in a group, Enter, Escape, and the default button's
// look following the focus. `d` holds the controls; its commands land in g->commands.
void WalkNavigation(HWND d) {
  ASSERT_EQ(FocusId(), 101);
  enum Op { kTab, kShiftTab, kDown, kUp, kEnter, kEscape };
  struct {
    Op op;
    int focus;    // where the focus is afterwards
    int command;  // the WM_COMMAND id the window got, 0 for none
    int defLook;  // the button that looks like the default one
  } steps[] = {
      {kTab, 20, 0, IDOK},
      {kDown, 21, 21, IDOK},  // arrows move in the group and select automatic radio buttons
      {kDown, 22, 22, IDOK},
      {kDown, 20, 20, IDOK},  // wrapping within the group
      {kUp, 22, 22, IDOK},
      {kTab, 23, 0, IDOK},
      {kDown, 23, 0, IDOK},  // alone in its group: nothing moves
      {kTab, IDOK, 0, IDOK},
      {kTab, IDCANCEL, 0, IDCANCEL},  // a push button with the focus is the default one
      {kEnter, IDCANCEL, IDCANCEL, IDCANCEL},
      {kShiftTab, IDOK, 0, IDOK},
      {kShiftTab, 23, 0, IDOK},
      {kTab, IDOK, 0, IDOK},
      {kTab, IDCANCEL, 0, IDCANCEL},
      {kTab, 101, 0, IDOK},  // back on a control that is no button: the default again
      {kEnter, 101, IDOK, IDOK},
      {kEscape, 101, IDCANCEL, IDOK},
  };
  int n = 0;
  for (const auto& s : steps) {
    g->commands.clear();
    switch (s.op) {
      case kTab: Press(VK_TAB); break;
      case kShiftTab: ShiftPress(VK_TAB); break;
      case kDown: Press(VK_DOWN); break;
      case kUp: Press(VK_UP); break;
      case kEnter: Press(VK_RETURN, "\r"); break;
      case kEscape: Press(VK_ESCAPE, "\x1b"); break;
    }
    PumpDialog(d);
    ++n;
    EXPECT_EQ(FocusId(), s.focus) << "step " << n;
    if (s.command) {
      ASSERT_EQ(g->commands.size(), 1u) << "step " << n;
      EXPECT_EQ(LOWORD(g->commands[0]), s.command) << "step " << n;
      EXPECT_EQ(HIWORD(g->commands[0]), 0) << "step " << n;  // BN_CLICKED
    } else {
      EXPECT_TRUE(g->commands.empty()) << "step " << n;
    }
    int other = s.defLook == IDOK ? IDCANCEL : IDOK;
    EXPECT_EQ(ButtonKind(d, s.defLook), kBS_DEFPUSHBUTTON) << "step " << n;
    EXPECT_EQ(ButtonKind(d, other), kBS_PUSHBUTTON) << "step " << n;
  }
  // The radio selection is the last one the arrows reached.
  EXPECT_EQ(Data(Item(d, 22))->check, 1);
  EXPECT_EQ(Data(Item(d, 20))->check, 0);
  // The focus moved by the keyboard selects an edit's text.
  EXPECT_EQ(Data(Item(d, 101))->selEnd, 0xFFFFFFFFu);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && HIWORD(w) == 0) {
    g->commands.push_back(w);
    g->commandFrom.push_back(l);
  }
  return DefWindowProcA(h, m, w, l);
}

TEST_F(DialogTest, KeyboardWalksTheDialogAndTheDefaultButtonFollowsTheFocus) {
  HWND d = NavDialog();
  WalkNavigation(d);
}

// IsDialogMessage gives any window that contains controls a dialog's keyboard selection.
TEST_F(DialogTest, PlainWindowWithControlsIsWalkedLikeADialog) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "PlainNav";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "PlainNav", "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, owner_,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  struct {
    const char* cls;
    const char* text;
    DWORD style;
    int id;
  } controls[] = {
      {"Static", "&Label", 0, 10},
      {"Edit", "", WS_TABSTOP, 101},
      {"Button", "Disabled", kBS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 12},
      {"Edit", "", WS_TABSTOP, 13},
      {"Button", "One", kBS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20},
      {"Button", "Two", kBS_AUTORADIOBUTTON, 21},
      {"Button", "Three", kBS_AUTORADIOBUTTON, 22},
      {"Button", "&Check", kBS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 23},
      {"Button", "OK", kBS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK},
      {"Button", "Cancel", kBS_PUSHBUTTON | WS_TABSTOP, IDCANCEL},
  };
  int y = 0;
  for (const auto& c : controls) {
    ASSERT_TRUE(CreateWindowExA(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, 5, y += 20, 80, 18, w,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr));
  }
  ShowWindow(Item(w, 13), SW_HIDE);
  SetFocus(Item(w, 101));
  PumpDialog(w);
  WalkNavigation(w);
}

TEST_F(DialogTest, EnterPressesTheDefaultIdAndNothingWhenItIsDisabled) {
  HWND d = NavDialog();
  SendMessageA(d, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(ButtonKind(d, IDCANCEL), kBS_DEFPUSHBUTTON);
  EXPECT_EQ(ButtonKind(d, IDOK), kBS_PUSHBUTTON);
  Press(VK_RETURN, "\r");
  PumpDialog(d);
  ASSERT_EQ(state_.commands.size(), 1u);
  EXPECT_EQ(LOWORD(state_.commands[0]), IDCANCEL);
  EXPECT_EQ(reinterpret_cast<HWND>(state_.commandFrom[0]), Item(d, IDCANCEL));
  state_.commands.clear();
  EnableWindow(Item(d, IDCANCEL), FALSE);
  Press(VK_RETURN, "\r");
  PumpDialog(d);
  EXPECT_TRUE(state_.commands.empty());
  EXPECT_EQ(FocusId(), 101);
}

TEST_F(DialogTest, ControlsThatWantKeysGetThem) {
  DialogTemplate t(0, 0, 100, 60, "w", WS_POPUP | WS_VISIBLE);
  t.EditText(50, 0, 0, 90, 30, kES_MULTILINE | kES_WANTRETURN).DefPushButton(IDOK, "OK", 0, 40, 40, 14);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(FocusId(), 50);
  Press('A', "a");
  Press(VK_RETURN, "\r");
  Press(VK_TAB, "\t");
  PumpDialog(d);
  EXPECT_EQ(Text(Item(d, 50)), "a\\n\t");
  EXPECT_EQ(FocusId(), 50);
  EXPECT_TRUE(state_.commands.empty());
}

TEST_F(DialogTest, MnemonicsClickButtonsAndLabelsFocusTheirControl) {
  DialogTemplate t(0, 0, 200, 100, "m", WS_POPUP | WS_VISIBLE);
  t.LText(10, "&Name", 0, 0, 40, 8)
      .EditText(11, 45, 0, 100, 12)
      .CheckBox(12, "&Check", 0, 20, 60, 10)
      .PushButton(13, "&Go", 0, 35, 40, 14)
      .PushButton(14, "&Dup one", 50, 35, 40, 14)
      .PushButton(15, "&Dup two", 100, 35, 40, 14)
      .PushButton(16, "&&Amp", 150, 35, 40, 14)
      .LText(17, "&Plain", 0, 60, 40, 8, 0x80 /* SS_NOPREFIX */)
      .EditText(18, 45, 60, 100, 12);
  HWND d = CreateDialogIndirectParamA(nullptr, t.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  SetFocus(Item(d, 13));
  enum Op { kAlt, kChar };
  struct {
    Op op;
    char letter;
    int focus;
    int command;
  } steps[] = {
      {kAlt, 'n', 11, 0},    // a label gives the focus to the control after it
      {kChar, 'g', 11, 0},   // an edit takes letters as text
      {kAlt, 'c', 12, 12},   // a check box takes the focus and is clicked
      {kChar, 'g', 12, 13},  // with a button focused, a plain letter works too
      {kAlt, 'd', 14, 0},    // shared by two buttons: the focus only moves, from one to the next
      {kAlt, 'd', 15, 0},
      {kAlt, 'a', 15, 0},    // "&&" is a plain '&'
      {kAlt, 'p', 15, 0},    // SS_NOPREFIX labels have no mnemonic
  };
  int n = 0;
  for (const auto& s : steps) {
    state_.commands.clear();
    if (s.op == kAlt) AltPress(s.letter);
    else {
      char str[2] = {s.letter, 0};
      Press(static_cast<UINT>(s.letter & ~0x20), str);
    }
    PumpDialog(d);
    ++n;
    EXPECT_EQ(FocusId(), s.focus) << "step " << n;
    if (s.command) {
      ASSERT_EQ(state_.commands.size(), 1u) << "step " << n;
      EXPECT_EQ(LOWORD(state_.commands[0]), s.command) << "step " << n;
    } else {
      EXPECT_TRUE(state_.commands.empty()) << "step " << n;
    }
  }
  EXPECT_EQ(Text(Item(d, 11)), "g");
  EXPECT_EQ(Data(Item(d, 12))->check, 1);
}

TEST_F(DialogTest, NestedControlDialogJoinsTheOuterTabOrder) {
  DialogTemplate outer(0, 0, 200, 120, "outer", WS_POPUP | WS_VISIBLE);
  outer.DefPushButton(IDOK, "OK", 90, 100, 50, 14).PushButton(IDCANCEL, "Cancel", 145, 100, 50, 14);
  HWND d = CreateDialogIndirectParamA(nullptr, outer.Get(), owner_, Proc, 0);
  ASSERT_NE(d, nullptr);
  DialogTemplate inner(5, 5, 150, 80, "page", WS_CHILD | WS_CAPTION | DS_CONTROL | WS_VISIBLE);
  inner.EditText(31, 5, 5, 100, 12).EditText(32, 5, 25, 100, 12);
  HWND page = CreateDialogIndirectParamA(nullptr, inner.Get(), d, nullptr, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_TRUE(GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  SetWindowPos(page, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  SetFocus(Item(page, 31));
  // The page's own IsDialogMessage navigates the whole outer dialog.
  struct {
    HWND loop;
    int want;
  } steps[] = {{page, 32}, {page, IDOK}, {d, IDCANCEL}, {d, 31}};
  for (const auto& s : steps) {
    Press(VK_TAB);
    PumpDialog(s.loop);
    EXPECT_EQ(FocusId(), s.want);
  }
  // Enter in the page presses the outer dialog's default button.
  state_.commands.clear();
  Press(VK_RETURN, "\r");
  PumpDialog(page);
  ASSERT_EQ(state_.commands.size(), 1u);
  EXPECT_EQ(LOWORD(state_.commands[0]), IDOK);
  // A hidden page takes no part.
  ShowWindow(page, SW_HIDE);
  EXPECT_EQ(GetNextDlgTabItem(d, Item(d, IDCANCEL), FALSE), Item(d, IDOK));
}

TEST_F(DialogTest, FocusComesBackToTheSameControlOnReactivation) {
  HWND d = NavDialog();
  SetFocus(Item(d, 23));
  SetActiveWindow(owner_);
  EXPECT_NE(GetFocus(), Item(d, 23));
  SetActiveWindow(d);
  EXPECT_EQ(GetFocus(), Item(d, 23));
  // The dialog itself given the focus hands it on too.
  SetFocus(d);
  EXPECT_EQ(GetFocus(), Item(d, 23));
}

TEST_F(DialogTest, CloseIsCancel) {
  HWND d = NavDialog();
  SendMessageA(d, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(d));
  PumpDialog(d);
  ASSERT_EQ(state_.commands.size(), 1u);
  EXPECT_EQ(state_.commands[0], static_cast<WPARAM>(IDCANCEL));
  EXPECT_EQ(reinterpret_cast<HWND>(state_.commandFrom[0]), Item(d, IDCANCEL));
}

// ---- Modal loops ----------------------------------------------------------------------------

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilEndDialog) {
  bool ownerEnabledInside = true, visibleInside = false;
  // Once the dialog's loop is idle, its owner hears of it; Enter then goes through that loop.
  usertest::SetHook([&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (h == owner_ && m == WM_ENTERIDLE && usertest::Of(WM_ENTERIDLE, owner_).size() == 1) {
      ownerEnabledInside = IsWindowEnabled(owner_);
      visibleInside = IsWindowVisible(reinterpret_cast<HWND>(l));
      Press(VK_RETURN, "\r");
    }
    return false;
  });
  state_.hook = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(h, 42);
    return std::nullopt;
  };
  usertest::Log::Get().Clear();
  DialogTemplate t = NavTemplate();
  HWND seen = nullptr;
  auto keep = state_.hook;
  state_.hook = [&](HWND h, UINT m, WPARAM w, LPARAM l) {
    seen = h;
    return keep(h, m, w, l);
  };
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.Get(), owner_, Proc, 0), 42);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(visibleInside);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(GetActiveWindow(), owner_);
  // The owner heard that the dialog was idle.
  auto idle = usertest::Of(WM_ENTERIDLE, owner_);
  ASSERT_FALSE(idle.empty());
  EXPECT_EQ(idle[0].wp, static_cast<WPARAM>(MSGF_DIALOGBOX));
  EXPECT_EQ(reinterpret_cast<HWND>(idle[0].lp), seen);
}

TEST_F(DialogTest, ModalInsideModalReturnsEachItsOwnCode) {
  DialogTemplate outerT = NavTemplate(), innerT(0, 0, 80, 40, "inner");
  innerT.DefPushButton(IDOK, "OK", 5, 5, 40, 14).PushButton(IDCANCEL, "Cancel", 5, 22, 40, 14);
  HWND outerDlg = nullptr;
  INT_PTR innerResult = 0;
  bool outerEnabledInInner = true, ownerEnabledInInner = true, outerEnabledAfter = false;
  state_.hook = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_INITDIALOG && !outerDlg) {
      outerDlg = h;
      PostMessageA(h, WM_USER + 1, 0, 0);
    } else if (m == WM_INITDIALOG) {
      PostMessageA(h, WM_USER + 2, 0, 0);
    }
    if (m == WM_USER + 1) {
      innerResult = DialogBoxIndirectParamA(nullptr, innerT.Get(), h, Proc, 0);
      outerEnabledAfter = IsWindowEnabled(h);
      Press(VK_ESCAPE, "\x1b");  // now in the outer loop again
    }
    if (m == WM_USER + 2) {
      outerEnabledInInner = IsWindowEnabled(outerDlg);
      ownerEnabledInInner = IsWindowEnabled(owner_);
      Press(VK_ESCAPE, "\x1b");
    }
    if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) EndDialog(h, h == outerDlg ? 9 : 7);
    return std::nullopt;
  };
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, outerT.Get(), owner_, Proc, 0), 9);
  EXPECT_EQ(innerResult, 7);
  EXPECT_FALSE(outerEnabledInInner);
  EXPECT_FALSE(ownerEnabledInInner);
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, EndDialogDuringInitNeverShowsTheDialog) {
  state_.hook = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_INITDIALOG) EndDialog(h, 5);
    return std::nullopt;
  };
  usertest::Log::Get().Clear();
  DialogTemplate t = NavTemplate(WS_VISIBLE);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.Get(), owner_, Proc, 0), 5);
  EXPECT_EQ(std::count(state_.trace.begin(), state_.trace.end(), "shown"), 0);
  EXPECT_TRUE(usertest::Of(WM_ENABLE, owner_).empty());
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndIsPostedAgain) {
  state_.hook = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (m == WM_INITDIALOG) PostMessageA(h, WM_USER + 1, 0, 0);
    if (m == WM_USER + 1) PostQuitMessage(3);
    return std::nullopt;
  };
  DialogTemplate t = NavTemplate();
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.Get(), owner_, Proc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(DialogTest, EndDialogOnAModelessDialogOnlyHidesIt) {
  HWND d = NavDialog();
  EXPECT_TRUE(EndDialog(d, 3));
  EXPECT_TRUE(IsWindow(d));
  EXPECT_FALSE(IsWindowVisible(d));
  EXPECT_FALSE(EndDialog(owner_, 1));  // not a dialog
}

}  // namespace
