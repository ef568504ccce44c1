// The dialog manager: creation from templates, the default dialog procedure, modal loops,
// EndDialog and dialog units.
#include "platform/user/dialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/dialoginternal.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// ---- The state of each dialog ----

struct InfoTable {
  // The lock covers the map alone. FindDlgInfo hands out shared references, so the DlgInfo fields
  // are read and written after the lock is released.
  std::mutex lock;
  std::unordered_map<HWND, std::shared_ptr<DlgInfo>> byWindow;
};

InfoTable& Infos() {
  static InfoTable* t = new InfoTable;  // dialogs may be destroyed by static destructors elsewhere
  return *t;
}

void SetDlgInfo(HWND hDlg, std::shared_ptr<DlgInfo> info) {
  InfoTable& t = Infos();
  std::lock_guard<std::mutex> lk(t.lock);
  t.byWindow[hDlg] = std::move(info);
}

// The entry is moved out of the map under the lock and the font is deleted after the lock is gone.
// A second call for the same window finds no entry and returns, so the font is deleted once.
// Clearing the handle matters because a caller such as DialogBoxIndirectParamA may still hold the
// same DlgInfo.
void DropDlgInfo(HWND hDlg) {
  std::shared_ptr<DlgInfo> info;
  {
    InfoTable& t = Infos();
    std::lock_guard<std::mutex> lk(t.lock);
    auto it = t.byWindow.find(hDlg);
    if (it == t.byWindow.end()) return;
    info = std::move(it->second);
    t.byWindow.erase(it);
  }
  if (info->ownFont && info->font) DeleteObject(info->font);
  info->font = nullptr;
}

// The dialog CreateWindowEx is making on this thread: its procedure and state wait here until
// the window's first message reaches DefDlgProc (or creation returns), so the dialog procedure
// sees the creation messages too.
struct Pending {
  DLGPROC proc;
  std::shared_ptr<DlgInfo> info;
  bool adopted;
};
// Null except while CreateDialogInternal is inside CreateWindowExA for the dialog window. It is
// per thread because the creation messages arrive on the creating thread.
thread_local Pending* t_pending = nullptr;

// The adopted flag is set first, so a message that reaches DefDlgProcA during the remaining steps
// does not adopt the same state twice. The window bytes are written last, when the state can
// already be found by handle.
void Adopt(HWND hDlg, Pending* p) {
  p->adopted = true;
  SetDlgInfo(hDlg, p->info);
  SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
  SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(p->proc));
}

// ---- The dialog class ----

std::once_flag g_classOnce;

void RegisterDialogClass() {
  std::call_once(g_classOnce, [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    // These extra window bytes hold DWLP_MSGRESULT and DWLP_DLGPROC, which Adopt and DefDlgProcA
    // read and write.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32770";
    UserRegisterSystemClass(&wc);
  });
}

// ---- Fonts and units ----

int MulDivRound(int a, int b, int c) {
  if (c == 0) return -1;
  // The product is formed in 64 bits so that two large ints cannot overflow before the division.
  long long p = static_cast<long long>(a) * b;
  long long half = (c > 0 ? c : -c) / 2;
  // Halves round away from zero: 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7 * 6 / 4 is (-42 - 2) / 4 =
  // -11. Half the divisor is added or subtracted according to the sign of the quotient, because
  // C++ division truncates toward zero.
  long long q = ((p < 0) != (c < 0)) ? (p - half) / c : (p + half) / c;
  return static_cast<int>(q);
}

// Measures the font in a temporary memory DC; a null font means the system font. Both results come
// back positive, so later scaling by them cannot collapse a dialog to nothing.
void BaseUnitsOf(HFONT font, int* bx, int* by) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE sz = {};
  // Dividing the width of the 52 letters by 26 gives twice the average, which leaves one bit for
  // rounding: a width of 338 gives 13, then (13 + 1) / 2 = 7 for an average of 6.5.
  GetTextExtentPoint32A(dc, kAlphabet, 52, &sz);
  // The previous font goes back before the DC is deleted, so the caller's font is not left
  // selected in it.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The average width of the alphabet, rounded; the height of the font's cell.
  *bx = (sz.cx / 26 + 1) / 2;
  *by = tm.tmHeight;
  // If measuring failed, sz is still zero and the formula gives (0 + 1) / 2 = 0, so the font's own
  // average width or 8 stands in.
  if (*bx <= 0) *bx = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
  if (*by <= 0) *by = 16;
}

// A missing or empty face and the two shell aliases, in any letter case, name no real font;
// MakeTemplateFont then keeps the face of the stock GUI font.
bool IsShellDlgFace(LPCSTR face) {
  return face == nullptr || *face == '\0' || strcasecmp(face, "MS Shell Dlg") == 0 ||
         strcasecmp(face, "MS Shell Dlg 2") == 0;
}

// The template's font; NULL when it names none that can be made.
HFONT MakeTemplateFont(const DlgParts& p, bool* own) {
  *own = false;
  // The stock font serves as the starting description, as the 0x7FFF answer and as the fallback.
  // It is returned with *own false, which keeps DropDlgInfo from deleting it.
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // 0x7FFF asks for the message-box font: the system's dialog font.
  if (p.pointSize == 0x7FFF) return gui;
  LOGFONTA lf = {};
  GetObjectA(gui, sizeof lf, &lf);
  if (!IsShellDlgFace(p.face)) {
    // Clearing the whole array and copying at most LF_FACESIZE - 1 characters keeps the name
    // terminated; a longer face name is cut.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, p.face, LF_FACESIZE - 1);
  }
  HDC dc = CreateCompatibleDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
  if (dpi <= 0) dpi = 96;
  // A negative height asks for a character height rather than a cell height. 9 points at 96 dpi
  // gives 9 * 96 / 72 = 12, so lfHeight is -12. A point size of 0 counts as 9.
  lf.lfHeight = -MulDivRound(p.pointSize ? p.pointSize : 9, dpi, 72);
  lf.lfWidth = 0;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  HFONT f = CreateFontIndirectA(&lf);
  // A font that cannot be created is replaced by the stock one, with *own still false, so the
  // caller gets no ownership.
  if (f == nullptr) return gui;
  *own = true;
  return f;
}

// A null owner, or one that lies on no monitor, selects the primary monitor. If the monitor cannot
// be queried, the full primary screen is used instead of its work area.
RECT WorkAreaFor(HWND owner) {
  HMONITOR mon = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  if (mon && GetMonitorInfoA(mon, &mi)) return mi.rcWork;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A pop-up dialog is kept inside the work area (its top-left corner wins when it is larger).
void KeepOnScreen(RECT* r, const RECT& work) {
  int w = r->right - r->left, h = r->bottom - r->top;
  // The outer max decides the conflict. In a work area from 0 to 1000, a left edge of 900 with
  // width 300 becomes min(900, 700) = 700; with width 1200 it becomes min(900, -200) = -200, which
  // max raises to 0.
  int x = std::max<int>(work.left, std::min<int>(r->left, work.right - w));
  int y = std::max<int>(work.top, std::min<int>(r->top, work.bottom - h));
  *r = RECT{x, y, x + w, y + h};
}

// ---- Buttons ----

UINT DlgCodeOf(HWND h) { return static_cast<UINT>(SendMessageA(h, WM_GETDLGCODE, 0, 0)); }

// Makes a push button look like the default one (or not); other kinds of buttons are left alone.
void SetPushButtonType(HWND h, DWORD type) {
  DWORD st = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
  DWORD kind = st & kBsTypeMask;
  if (kind != kBsPushButton && kind != kBsDefPushButton) return;
  if (kind == type) return;
  // The low word of the style is sent with only the button type replaced, so the other button
  // style bits survive. TRUE asks for a redraw.
  SendMessageA(h, kBmSetStyle, (st & 0xFFFF & ~kBsTypeMask) | type, TRUE);
}

// Moves both the stored id and the look. The old button is restyled only if it still reports
// itself as the default, and the new one only if it reports itself as an ordinary push button, so
// other kinds of controls keep their style. An id of 0 clears the default without choosing
// another.
void SetDefId(HWND hDlg, DlgInfo* info, UINT id) {
  UINT old = info->defId;
  info->defId = id;
  if (old && old != id) {
    HWND o = GetDlgItem(hDlg, static_cast<int>(old));
    if (o && (DlgCodeOf(o) & DLGC_DEFPUSHBUTTON)) SetPushButtonType(o, kBsPushButton);
  }
  if (id) {
    HWND n = GetDlgItem(hDlg, static_cast<int>(id));
    if (n && (DlgCodeOf(n) & DLGC_UNDEFPUSHBUTTON)) SetPushButtonType(n, kBsDefPushButton);
  }
}

// A child that looks like the default push button (for a dialog whose default id was never set).
HWND FindDefButton(HWND hDlg) {
  // Walks the direct children in z-order, which for a dialog built here is the template order, and
  // stops at the first match.
  for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (DlgCodeOf(c) & DLGC_DEFPUSHBUTTON) return c;
  return nullptr;
}

// ---- Focus ----

void SaveFocus(HWND hDlg, DlgInfo* info) {
  HWND f = GetFocus();
  // When the focus is already outside the dialog, the control saved earlier is kept rather than
  // overwritten.
  if (f && IsChild(hDlg, f)) {
    info->focus = f;
    info->focusSelect = false;
  }
}

// Returns the focus to the remembered control, or to the first tab stop if that control was
// destroyed, moved out of the dialog, hidden or disabled. The masked comparison demands WS_VISIBLE
// set and WS_DISABLED clear in one test.
void RestoreFocus(HWND hDlg, DlgInfo* info) {
  HWND f = info->focus;
  bool select = info->focusSelect;
  if (!f || !IsWindow(f) || !IsChild(hDlg, f) ||
      (static_cast<DWORD>(GetWindowLongA(f, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) {
    f = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    select = true;
  }
  // The selection request is used up here, so a later activation brings the focus back without
  // selecting the user's text again.
  info->focusSelect = false;
  if (!f) return;
  if (select) DlgSetFocus(hDlg, f);
  else SetFocus(f);
}

}  // namespace

// The low word of lParam decides what wParam means: nonzero makes it the handle of the control to
// focus, zero makes it a direction, where 0 is the next tab stop and anything else the previous
// one.
void DlgNextControl(HWND hDlg, WPARAM wParam, LPARAM lParam) {
  HWND root = DlgNavigationRoot(hDlg);
  HWND old = GetFocus();
  // A focus outside the navigation root is no starting point for the search, so it is treated as
  // no focus at all.
  if (old && !IsChild(root, old)) old = nullptr;
  HWND target;
  if (LOWORD(lParam)) {
    target = reinterpret_cast<HWND>(wParam);
    if (!target || !IsWindow(target)) return;
  } else {
    target = GetNextDlgTabItem(root, old, wParam != 0);
    if (!target) return;
  }
  DlgSetFocus(root, target);
}

LRESULT DlgDefId(HWND root) {
  // A real dialog is asked by message rather than by reading defId, which lets its procedure give
  // its own answer.
  if (FindDlgInfo(root)) return SendMessageA(root, DM_GETDEFID, 0, 0);
  // A plain window that uses the dialog manager's keyboard interface has no DM_GETDEFID: its
  // default button is the one that looked like it first, remembered so that the look can move
  // to a focused push button and come back.
  static const char kProp[] = "GoxDialogDefId";
  UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropA(root, kProp)));
  if (!id) {
    HWND b = FindDefButton(root);
    // Only positive ids are remembered, since a stored 0 could not be told from an absent
    // property.
    if (!b || GetDlgCtrlID(b) <= 0) return 0;
    id = static_cast<UINT>(GetDlgCtrlID(b));
    SetPropA(root, kProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(id)));
  }
  return MAKELONG(id, DC_HASDEFID);
}

namespace {

// For these messages the value returned by the dialog procedure is itself the result. For others
// it only says whether the message was handled, and the result is taken from DWLP_MSGRESULT.
bool ReturnsProcValue(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
  }
  return false;
}

// What DefDlgProc does when the dialog procedure leaves a message alone.
LRESULT DefaultDlgMessage(HWND hDlg, const std::shared_ptr<DlgInfo>& info, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC hdc = reinterpret_cast<HDC>(wParam);
      // The brush is requested with a message to the dialog itself, so its procedure can choose
      // the background. The direct DefWindowProcA call supplies the default when that answer is
      // null.
      HBRUSH br = reinterpret_cast<HBRUSH>(SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      if (!br) br = reinterpret_cast<HBRUSH>(DefWindowProcA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      if (br) {
        RECT rc;
        // GetClientRect gives device units, which match FillRect's logical units under MM_TEXT; in
        // other mapping modes the clip box is used because it is already in logical units.
        if (GetMapMode(hdc) == MM_TEXT) GetClientRect(hDlg, &rc);
        else GetClipBox(hdc, &rc);
        FillRect(hdc, &rc, br);
      }
      return 1;
    }
    case WM_SHOWWINDOW:
      if (!wParam && info) SaveFocus(hDlg, info.get());
      return DefWindowProcA(hDlg, msg, wParam, lParam);
    case WM_ACTIVATE:
      if (!info) return DefWindowProcA(hDlg, msg, wParam, lParam);
      // A nonzero high word means the window is minimized, and then the focus is left alone.
      if (LOWORD(wParam) == WA_INACTIVE) SaveFocus(hDlg, info.get());
      else if (!HIWORD(wParam)) RestoreFocus(hDlg, info.get());
      return 0;
    case WM_SETFOCUS:
      if (info) RestoreFocus(hDlg, info.get());
      return 0;
    case DM_SETDEFID:
      // Once EndDialog has run, the default id can be neither changed nor reported.
      if (!info || info->ended) return FALSE;
      SetDefId(hDlg, info.get(), static_cast<UINT>(wParam));
      return TRUE;
    case DM_GETDEFID: {
      if (!info || info->ended) return 0;
      if (info->defId) return MAKELONG(info->defId, DC_HASDEFID);
      // The button found by its look is reported but not stored, so the search is repeated until
      // DM_SETDEFID gives an id.
      HWND b = FindDefButton(hDlg);
      return b ? MAKELONG(GetDlgCtrlID(b), DC_HASDEFID) : 0;
    }
    case DM_REPOSITION: {
      if (GetWindowLongA(hDlg, GWL_STYLE) & WS_CHILD) return 0;
      RECT r;
      GetWindowRect(hDlg, &r);
      RECT moved = r;
      KeepOnScreen(&moved, WorkAreaFor(hDlg));
      if (moved.left != r.left || moved.top != r.top)
        SetWindowPos(hDlg, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NEXTDLGCTL:
      DlgNextControl(hDlg, wParam, lParam);
      return 0;
    case WM_CLOSE: {
      // Closing is cancelling, unless the dialog's Cancel button is disabled.
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // The command is posted, so WM_CLOSE returns before the dialog procedure acts on it. A
      // dialog without a Cancel button still gets IDCANCEL, with a null control handle.
      PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0 /* BN_CLICKED */), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_NCDESTROY: {
      // Default processing comes first and the state is dropped last. The reference held by
      // DefDlgProcA keeps the object alive until that call returns.
      LRESULT r = DefWindowProcA(hDlg, msg, wParam, lParam);
      DropDlgInfo(hDlg);
      return r;
    }
  }
  return DefWindowProcA(hDlg, msg, wParam, lParam);
}

// ---- Creation ----

HWND CreateDialogInternal(HINSTANCE hInstance, LPCDLGTEMPLATE t, HWND hWndParent, DLGPROC proc, LPARAM param,
                          bool modal) {
  RegisterDialogClass();
  DlgParts parts;
  if (!ParseDialogTemplate(t, &parts)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto info = std::make_shared<DlgInfo>();
  if (parts.hasFont) info->font = MakeTemplateFont(parts, &info->ownFont);
  // The units must come from the dialog's own font, so the font is made before any template
  // coordinate is converted.
  BaseUnitsOf(info->font, &info->baseX, &info->baseY);
  const int bx = info->baseX, by = info->baseY;

  DWORD style = parts.style;
  DWORD ex = parts.exStyle;
  if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    // A dialog inside a dialog (a property page): no frame of its own, and its controls take
    // part in the outer dialog's keyboard navigation.
    style &= ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU);
    ex |= WS_EX_CONTROLPARENT;
  }
  // The window is created hidden and shown only after its controls exist and WM_INITDIALOG has
  // run, so the user does not see it being assembled.
  bool visible = (style & WS_VISIBLE) != 0;
  style &= ~static_cast<DWORD>(WS_VISIBLE);
  bool child = (style & WS_CHILD) != 0;

  HWND owner = hWndParent;
  // The modal loop disables the owner, so a child window passed as parent is replaced by its
  // top-level window; otherwise the rest of that window would still take input.
  if (owner && !child && modal) owner = GetAncestor(owner, GA_ROOT);

  // Horizontal units are quarters of baseX and vertical units eighths of baseY. With units of 7
  // and 13, x = 10 gives 70 / 4 = 17.5, rounded to 18, and y = 10 gives 130 / 8 = 16.25, rounded
  // to 16.
  RECT r = {MulDivRound(parts.x, bx, 4), MulDivRound(parts.y, by, 8), 0, 0};
  r.right = r.left + MulDivRound(parts.cx, bx, 4);
  r.bottom = r.top + MulDivRound(parts.cy, by, 8);
  // The template describes the client area; this grows the rectangle by the frame, which is why
  // the final style bits must be settled beforehand.
  AdjustWindowRectEx(&r, style, FALSE, ex);
  if (!child) {
    RECT work = WorkAreaFor(owner);
    int w = r.right - r.left, h = r.bottom - r.top;
    // The placement styles are tried in order: DS_CENTER wins over DS_CENTERMOUSE, and either one
    // wins over the offset from the owner.
    if (style & DS_CENTER) {
      int x = (work.left + work.right - w) / 2, y = (work.top + work.bottom - h) / 2;
      r = RECT{x, y, x + w, y + h};
    } else if (style & DS_CENTERMOUSE) {
      POINT pt;
      GetCursorPos(&pt);
      r = RECT{pt.x - w / 2, pt.y - h / 2, pt.x - w / 2 + w, pt.y - h / 2 + h};
    } else if (owner && !(style & DS_ABSALIGN)) {
      // Template positions of a pop-up count from its owner's client area.
      POINT o = {0, 0};
      ClientToScreen(owner, &o);
      r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    }
    KeepOnScreen(&r, work);
  }

  Pending pend{proc, info, false};
  // Creation messages can run code that creates another dialog on this thread. Saving the outer
  // entry and putting it back lets such calls nest, and it removes the pointer to the local pend
  // before this function returns.
  Pending* outer = t_pending;
  t_pending = &pend;
  HWND hDlg = CreateWindowExA(ex, parts.className ? parts.className : WC_DIALOG, parts.caption ? parts.caption : "",
                              style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, hInstance,
                              reinterpret_cast<LPVOID>(param));
  t_pending = outer;
  if (!hDlg) {
    // If the window was adopted and then destroyed during creation, WM_NCDESTROY has already
    // deleted the font and cleared the handle, so this covers only a font that is still held.
    if (info->ownFont && info->font) DeleteObject(info->font);
    return nullptr;
  }
  // A template may name a class whose window procedure passed no creation message to DefDlgProcA;
  // the state is attached here instead.
  if (!pend.adopted) Adopt(hDlg, &pend);

  if (info->font) SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
  // Sending a message runs the dialog procedure, which may destroy the dialog. The handle is
  // therefore checked again after such steps before it is used.
  if (!IsWindow(hDlg)) return nullptr;

  for (const DlgItemParts& it : parts.items) {
    int x = MulDivRound(it.x, bx, 4), y = MulDivRound(it.y, by, 8);
    int cx = MulDivRound(it.cx, bx, 4), cy = MulDivRound(it.cy, by, 8);
    HWND hCtl = CreateWindowExA(it.exStyle | WS_EX_NOPARENTNOTIFY, it.className, it.text ? it.text : "",
                                it.style | WS_CHILD, x, y, cx, cy, hDlg,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)), hInstance,
                                const_cast<void*>(it.createData));
    if (!IsWindow(hDlg)) return nullptr;
    if (!hCtl) {
      // With DS_NOFAILCREATE a control that cannot be created is skipped; without it the whole
      // dialog is torn down.
      if (parts.style & DS_NOFAILCREATE) continue;
      // The error is saved because destroying the dialog can overwrite the one that explains the
      // failure.
      DWORD err = GetLastError();
      DestroyWindow(hDlg);
      SetLastError(err);
      return nullptr;
    }
    // Controls are created at the top of the z-order; the tab order is the template's, so each
    // goes below the ones before it.
    SetWindowPos(hCtl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (info->font) SendMessageA(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
    // The first control that reports itself as the default push button supplies the id; later ones
    // do not replace it.
    if (!info->defId && (DlgCodeOf(hCtl) & DLGC_DEFPUSHBUTTON)) info->defId = it.id;
  }

  HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  // Sent once the controls exist and have their font. A nonzero answer lets the code below choose
  // the focus; zero leaves it where the procedure put it.
  LRESULT focusIt = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hDlg)) return nullptr;
  if (focusIt) {
    // The first tab stop of the finished dialog (WM_INITDIALOG may have changed the controls).
    HWND f = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (f) {
      info->focus = f;
      info->focusSelect = true;
      // The focus moves now only if the dialog is visible and, for a pop-up, active. Otherwise the
      // choice stays in info, and RestoreFocus applies it when the dialog is activated.
      if (IsWindowVisible(hDlg) && (child || GetActiveWindow() == hDlg)) {
        info->focusSelect = false;
        DlgSetFocus(hDlg, f);
      }
    }
  }
  // A procedure that called EndDialog during WM_INITDIALOG has finished with the dialog, so it is
  // not shown.
  if (visible && !info->ended) {
    ShowWindow(hDlg, SW_SHOWNORMAL);
    if (child && info->focus && info->focusSelect) {
      // A child dialog gets no activation of its own to set the focus with.
      info->focusSelect = false;
      DlgSetFocus(hDlg, info->focus);
    }
  }
  return hDlg;
}

}  // namespace

// Returns a counted reference, or null for a window without dialog state. The caller can go on
// using the object after the window is destroyed and its entry dropped.
std::shared_ptr<DlgInfo> FindDlgInfo(HWND hDlg) {
  if (!hDlg) return nullptr;
  InfoTable& t = Infos();
  std::lock_guard<std::mutex> lk(t.lock);
  auto it = t.byWindow.find(hDlg);
  return it == t.byWindow.end() ? nullptr : it->second;
}

void DlgSetFocus(HWND hDlg, HWND hCtl) {
  HWND old = GetFocus();
  // The range 0 to -1 selects the whole text in controls that accept a selection.
  if (DlgCodeOf(hCtl) & DLGC_HASSETSEL) SendMessageA(hCtl, kEmSetSel, 0, -1);
  DlgCheckDefButton(hDlg, old, hCtl);
  SetFocus(hCtl);
}

// Keeps the default look on a single button. A push button that receives the focus takes the look;
// when the focus moves on to an edit control, the look returns to the button named by DlgDefId.
// The stored default id is not changed here.
void DlgCheckDefButton(HWND hDlg, HWND from, HWND to) {
  if (from == to) return;
  // A plain window's default button is the one that looks so before the focus first moves, so
  // it is asked for before any look changes.
  bool plain = !FindDlgInfo(hDlg);
  LRESULT plainDefId = plain ? DlgDefId(hDlg) : 0;
  const UINT kPush = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
  UINT toCode = to ? DlgCodeOf(to) : 0;
  UINT fromCode = (from && IsChild(hDlg, from)) ? DlgCodeOf(from) : 0;
  bool toPush = (toCode & kPush) != 0;
  // Nothing changes while the focus goes from one control that is no push button to another.
  if (!toPush && !(fromCode & kPush)) return;
  HWND want = toPush ? to : nullptr;
  if (!want) {
    LRESULT dw = plain ? plainDefId : DlgDefId(hDlg);
    // If there is no default id, or no control has it, want stays null and the look is removed
    // without being given to another button.
    if (HIWORD(dw) == DC_HASDEFID) want = GetDlgItem(hDlg, LOWORD(dw));
  }
  // Whatever else looks like the default button stops looking so.
  if (from && from != want && (fromCode & DLGC_DEFPUSHBUTTON)) SetPushButtonType(from, kBsPushButton);
  std::vector<HWND> controls;
  DlgCollectControls(hDlg, &controls);
  // The other controls are checked too, because a button that neither loses nor gains the focus
  // may be carrying the look.
  for (HWND c : controls)
    if (c != want && c != from && (DlgCodeOf(c) & DLGC_DEFPUSHBUTTON)) SetPushButtonType(c, kBsPushButton);
  if (want && (DlgCodeOf(want) & DLGC_UNDEFPUSHBUTTON)) SetPushButtonType(want, kBsDefPushButton);
}

// Climbs from a nested dialog to the outermost one that shares its tab order. Each step needs a
// child window with WS_EX_CONTROLPARENT and a parent that is a dialog or has that style as well.
// The depth limit bounds the climb.
HWND DlgNavigationRoot(HWND hDlg) {
  HWND root = hDlg;
  for (int depth = 0; depth < 32; ++depth) {
    DWORD st = static_cast<DWORD>(GetWindowLongA(root, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongA(root, GWL_EXSTYLE));
    if (!(st & WS_CHILD) || !(ex & WS_EX_CONTROLPARENT)) break;
    HWND parent = GetParent(root);
    if (!parent) break;
    bool parentIsDialog = FindDlgInfo(parent) != nullptr ||
                          (static_cast<DWORD>(GetWindowLongA(parent, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT);
    if (!parentIsDialog) break;
    root = parent;
  }
  return root;
}

}  // namespace user

using namespace user;

// ---- Default processing ---------------------------------------------------------------------

LRESULT CALLBACK DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // This local reference keeps the state alive for the whole message, even if the procedure
  // destroys the dialog.
  std::shared_ptr<DlgInfo> info = FindDlgInfo(hDlg);
  if (!info && t_pending && !t_pending->adopted) {
    Adopt(hDlg, t_pending);
    info = FindDlgInfo(hDlg);
  }
  DLGPROC proc = info ? reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC)) : nullptr;
  if (proc) {
    // Cleared before the call, so a procedure that returns TRUE without setting a result yields 0
    // rather than the value left by an earlier message.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(hDlg, Msg, wParam, lParam);
    // FALSE from WM_INITDIALOG means the procedure set the focus itself.
    if (Msg == WM_INITDIALOG) return r;
    // The window bytes cannot be read once the window is gone, so DWLP_MSGRESULT is not consulted
    // here.
    if (!IsWindow(hDlg)) return ReturnsProcValue(Msg) ? r : 0;
    if (r) {
      // A brush returned for WM_CTLCOLORSTATIC goes straight back to the sender, while TRUE for
      // WM_NOTIFY means that the answer is in DWLP_MSGRESULT.
      if (ReturnsProcValue(Msg)) return r;
      return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    }
  } else if (Msg == WM_INITDIALOG) {
    return TRUE;  // no procedure: the first tab stop gets the focus
  }
  return DefaultDlgMessage(hDlg, info, Msg, wParam, lParam);
}

// ---- Creation -------------------------------------------------------------------------------

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return CreateDialogInternal(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  LPCDLGTEMPLATE t = DialogFindTemplate(hInstance, lpTemplateName);
  if (!t) return nullptr;
  return CreateDialogInternal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  HWND hDlg = CreateDialogInternal(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, true);
  if (!hDlg) return -1;
  std::shared_ptr<DlgInfo> info = FindDlgInfo(hDlg);
  if (!info) return -1;
  HWND owner = GetWindow(hDlg, GW_OWNER);
  bool noIdle = (GetWindowLongA(hDlg, GWL_STYLE) & DS_NOIDLEMSG) != 0;
  bool quit = false;
  // EndDialog may already have been called from WM_INITDIALOG. The dialog is then never shown, the
  // owner is not disabled, and only the result and the cleanup remain.
  if (!info->ended) {
    ShowWindow(hDlg, SW_SHOWNORMAL);
    // Only an owner that was enabled is recorded, so one that was already disabled stays so
    // afterwards. The ended flag is tested again because showing the window runs the dialog's
    // code.
    if (owner && IsWindowEnabled(owner) && !info->ended) {
      info->disabledOwner = owner;
      EnableWindow(owner, FALSE);
    }
    MSG msg;
    while (!info->ended && IsWindow(hDlg)) {
      // The owner hears of idleness just before GetMessageA would block on an empty queue, unless
      // DS_NOIDLEMSG is set.
      if (owner && !noIdle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hDlg));
      BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) {
        quit = true;
        // WM_QUIT is meant for the thread's outer message loop, so it is posted again after this
        // loop has consumed it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got == -1) break;
      // The message filter hooks come first, then keyboard navigation; only a message that neither
      // one takes is translated and dispatched.
      if (!CallMsgFilterA(&msg, MSGF_DIALOGBOX) && !IsDialogMessageA(hDlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  // Reached with an owner still disabled when the loop ended without EndDialog, for example on
  // WM_QUIT. Enabling it before the dialog is destroyed lets activation return to it.
  if (info->disabledOwner) {
    EnableWindow(info->disabledOwner, TRUE);
    info->disabledOwner = nullptr;
  }
  // The stored result counts only if EndDialog supplied one; a quit, a failed GetMessageA or a
  // window destroyed from elsewhere gives -1.
  INT_PTR result = (quit || !info->ended) ? -1 : info->result;
  if (IsWindow(hDlg)) DestroyWindow(hDlg);
  return result;
}

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  LPCDLGTEMPLATE t = DialogFindTemplate(hInstance, lpTemplateName);
  if (!t) return -1;
  return DialogBoxIndirectParamA(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

// Records the result and hides the dialog but does not destroy it. DialogBoxIndirectParamA
// destroys it after its loop sees the ended flag, so a procedure can call this and still use its
// window until it returns.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  std::shared_ptr<DlgInfo> info = FindDlgInfo(hDlg);
  if (!info) {
    SetLastError(IsWindow(hDlg) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = nResult;
  // The owner is enabled before the dialog hides, so activation goes back to it.
  if (info->disabledOwner) {
    EnableWindow(info->disabledOwner, TRUE);
    info->disabledOwner = nullptr;
  }
  if (IsWindowVisible(hDlg)) ShowWindow(hDlg, SW_HIDE);
  PostMessageA(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

// ---- Dialog units ---------------------------------------------------------------------------

LONG GetDialogBaseUnits() {
  static std::once_flag once;
  static int bx = 8, by = 16;
  // The system font is measured on the first call and the values are kept. The horizontal unit
  // goes in the low word and the vertical one in the high word, so 8 and 16 give 0x00100008.
  std::call_once(once, [] { BaseUnitsOf(nullptr, &bx, &by); });
  return MAKELONG(bx, by);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  std::shared_ptr<DlgInfo> info = FindDlgInfo(hDlg);
  if (!info || !lpRect) {
    // When the state was found, the null rectangle was the mistake; otherwise the handle is not
    // that of a dialog.
    SetLastError(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Uses the same units and rounding as creation, with each edge converted by itself: with baseX
  // 7, a left of 50 becomes 350 / 4 = 87.5, rounded to 88.
  lpRect->left = MulDivRound(lpRect->left, info->baseX, 4);
  lpRect->right = MulDivRound(lpRect->right, info->baseX, 4);
  lpRect->top = MulDivRound(lpRect->top, info->baseY, 8);
  lpRect->bottom = MulDivRound(lpRect->bottom, info->baseY, 8);
  return TRUE;
}
