/*
 * Holds the helpers the controls share for registering classes, notifying parents and drawing.
 * Notifications are sent synchronously, so the parent's handler runs to its end, and may destroy
 * the control, before the helper returns. The two DC classes pair acquiring and releasing through
 * their lifetime, and the drawing helpers restore the DC settings they change.
 */
#include "platform/controls/ControlSupport.h"

namespace ctl {

std::atomic<int>& ControlState::LiveStates() {
  static std::atomic<int> n{0};
  return n;
}

ATOM RegisterClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, HBRUSH background) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = proc;
  // Makes room for the one pointer that State() and SetState() keep at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(nullptr, cursor);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return UserRegisterSystemClass(&wc);
}

HFONT FontOrDefault(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

bool NotifyParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (parent) {
    WORD id = static_cast<WORD>(GetDlgCtrlID(hwnd));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
  }
  // Asked only after the parent's handler has returned, since that handler may have destroyed the
  // window.
  return IsWindow(hwnd) != FALSE;
}

LRESULT NotifyWindowNM(HWND target, HWND hwnd, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = hwnd;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  hdr->code = code;
  // The header is already filled in here, even when there is no one to send it to.
  if (!target) return 0;
  return SendMessageA(target, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

LRESULT NotifyParentNM(HWND hwnd, NMHDR* hdr, UINT code) { return NotifyWindowNM(GetParent(hwnd), hwnd, hdr, code); }

HBRUSH ParentBrush(HWND hwnd, HDC hdc, UINT msg) {
  HWND parent = GetParent(hwnd);
  HBRUSH br = nullptr;
  if (parent) br = reinterpret_cast<HBRUSH>(SendMessageA(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
  // An answer that is not a brush, such as a plain TRUE, is treated like no answer.
  if (!br || GetObjectType(br) != OBJ_BRUSH)
    br = reinterpret_cast<HBRUSH>(DefWindowProcA(hwnd, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
  return br;
}

void DrawGrayText(HDC hdc, LPCSTR text, int len, RECT* rc, UINT format) {
  COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
  int mode = SetBkMode(hdc, TRANSPARENT);
  RECT r = *rc;
  Offset(&r, 1, 1);
  DrawTextA(hdc, text, len, &r, format);
  SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
  // Starts again from the caller's rectangle, so the shadow lands one pixel up and left of the
  // highlight and covers it.
  r = *rc;
  DrawTextA(hdc, text, len, &r, format);
  SetBkMode(hdc, mode);
  SetTextColor(hdc, old);
}

int LineHeight(HDC hdc) {
  TEXTMETRICA tm;
  if (!GetTextMetricsA(hdc, &tm)) return 16;
  return tm.tmHeight;
}

PaintScope::PaintScope(HWND hwnd, WPARAM wParam) : hwnd_(hwnd), hdc_(reinterpret_cast<HDC>(wParam)), own_(false), ps_{} {
  if (!hdc_) {
    hdc_ = BeginPaint(hwnd, &ps_);
    own_ = true;
  }
}

PaintScope::~PaintScope() {
  // A DC passed in by the caller is left alone; EndPaint may only match a BeginPaint made here.
  if (own_) EndPaint(hwnd_, &ps_);
}

ClientDC::ClientDC(HWND hwnd, HFONT font) : hwnd_(hwnd), hdc_(GetDC(hwnd)), old_(nullptr) {
  if (hdc_) old_ = SelectObject(hdc_, FontOrDefault(font));
}

ClientDC::~ClientDC() {
  if (!hdc_) return;
  // The control's font must be out of the DC before it is released.
  SelectObject(hdc_, old_);
  ReleaseDC(hwnd_, hdc_);
}

}  // namespace ctl
