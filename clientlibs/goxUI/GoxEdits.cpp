/*
 * Implements three edit controls that adjust the standard edit's message handling. The number edit
 * tests the text a keystroke would produce before letting it through, but lets a paste happen and
 * then undoes it if the result is invalid. The focus edit repeats its selection after the mouse
 * button is released. The balloon edit owns a separate pop-up window and a timer, and every way of
 * dismissing the balloon goes through HideBalloon.
 */
#include "clientlibs/goxUI/GoxEdits.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CNumEdit, CEdit)
IMPLEMENT_DYNAMIC(CFocusEdit, CEdit)
IMPLEMENT_DYNAMIC(CBalloonEdit, CEdit)

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
  ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFocusEdit, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CBalloonEdit, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- CNumEdit ----

BOOL CNumEdit::IsValidText(LPCSTR szText) const {
  // Unfinished input such as an empty text, "-" or "." is accepted, since typing a number passes
  // through those states. Code that reads the value must expect them.
  if (szText == nullptr) return FALSE;
  const char* p = szText;
  if (*p == '-') {
    if (!m_bNegative) return FALSE;
    p++;
  }
  bool dot = false;
  int decimals = 0;
  for (; *p; p++) {
    if (*p == '.') {
      if (dot || m_nDecimals == 0) return FALSE;
      dot = true;
    } else if (*p >= '0' && *p <= '9') {
      // With 2 decimals allowed, "1.25" passes and "1.255" fails at its third decimal. A negative
      // limit skips the count.
      if (dot && m_nDecimals >= 0 && ++decimals > m_nDecimals) return FALSE;
    } else {
      return FALSE;
    }
  }
  return TRUE;
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar < 0x20) {  // control keys (backspace, Ctrl+C ...) keep their meaning
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  // The typed character replaces the selection: "12.5" with the 2 selected and 7 typed is tested
  // as "17.5".
  CString next = text.Left(start) + CString((char)nChar) + text.Mid(end);
  if (!IsValidText(next)) {
    ::MessageBeep(MB_OK);
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CNumEdit::OnPaste(WPARAM, LPARAM) {
  CString before;
  GetWindowText(before);
  int start = 0, end = 0;
  GetSel(start, end);
  // The edit does the paste itself, so the check sees the complete result, including the text
  // around the insertion.
  LRESULT r = Default();
  CString after;
  GetWindowText(after);
  if (!IsValidText(after)) {
    SetWindowText(before);
    SetSel(start, end);
    ::MessageBeep(MB_OK);
  }
  return r;
}

// ---- CFocusEdit ----

void CFocusEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  // Selects everything for focus gained by keyboard or code; a click needs the extra step on
  // button-up.
  SetSel(0, -1);
}

void CFocusEdit::OnLButtonDown(UINT nFlags, CPoint point) {
  // A click that brings the focus selects all instead of placing the caret.
  m_bSelectOnUp = ::GetFocus() != m_hWnd;
  // The focus had to be examined before this call, because the edit takes the focus while handling
  // the press.
  CEdit::OnLButtonDown(nFlags, point);
}

void CFocusEdit::OnLButtonUp(UINT nFlags, CPoint point) {
  CEdit::OnLButtonUp(nFlags, point);
  // The press placed a caret and so dropped the selection made on focus. Dragging during that
  // first click also ends with everything selected.
  if (m_bSelectOnUp) SetSel(0, -1);
  m_bSelectOnUp = false;
}

// ---- CBalloonEdit ----

namespace {

constexpr UINT_PTR kBalloonTimer = 1;
const char kBalloonClass[] = "GoxBalloonTip";

LRESULT CALLBACK BalloonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(h, &ps);
    RECT r;
    ::GetClientRect(h, &r);
    HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_INFOBK));
    ::FillRect(dc, &r, back);
    ::DeleteObject(back);
    // The window text is "title\ntext" (or the text alone).
    char title[256] = "", text[1024] = "";
    ::GetWindowTextA(h, text, sizeof text);
    char* sep = strchr(text, '\n');
    if (sep) {
      *sep = 0;
      lstrcpynA(title, text, sizeof title);
      // Source and target overlap, which memmove allows; the extra 1 carries the terminator along.
      memmove(text, sep + 1, strlen(sep + 1) + 1);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    RECT tr = {r.left + 6, r.top + 4, r.right - 6, r.top + 20};
    if (*title) {
      ::DrawTextA(dc, title, -1, &tr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      // The text moves one 18-pixel line down, matching the height ShowBalloon reserves per line.
      tr.top += 18;
      tr.bottom += 18;
    }
    ::DrawTextA(dc, text, -1, &tr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    ::EndPaint(h, &ps);
    return 0;
  }
  // A click on the balloon must not activate it, or the edit would lose the focus.
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return ::DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

CBalloonEdit::CBalloonEdit() = default;

CBalloonEdit::~CBalloonEdit() {
  // The window system destroys an owned pop-up together with its owner, so the handle may already
  // be stale here.
  if (m_hBalloon && ::IsWindow(m_hBalloon)) ::DestroyWindow(m_hBalloon);
}

BOOL CBalloonEdit::ShowBalloon(LPCSTR szTitle, LPCSTR szText, UINT nMilliseconds) {
  if (m_hWnd == nullptr) return FALSE;
  // Removes the previous balloon and its timer, so an old time-out cannot cut the new balloon
  // short.
  HideBalloon();
  // Registration is repeated at each show; once the class exists the call merely fails, and its
  // result is ignored.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = BalloonProc;
  wc.lpszClassName = kBalloonClass;
  ::RegisterClassA(&wc);
  m_strTitle = szTitle ? szTitle : "";
  m_strText = szText ? szText : "";
  CRect r;
  GetWindowRect(&r);
  const int lines = m_strTitle.IsEmpty() ? 1 : 2;
  // Estimates 7 pixels per character plus the two 6-pixel margins: 30 characters give 222, while
  // 10 give 82 and are raised to 160.
  const int width = std::max(160, std::max(m_strTitle.GetLength(), m_strText.GetLength()) * 7 + 12);
  CString caption = m_strTitle.IsEmpty() ? m_strText : m_strTitle + "\n" + m_strText;
  m_hBalloon = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kBalloonClass, caption, WS_POPUP | WS_BORDER, r.left, r.bottom + 2, width,
                                 8 + 18 * lines, GetSafeHwnd(), nullptr, nullptr, nullptr);
  if (m_hBalloon == nullptr) return FALSE;
  ::ShowWindow(m_hBalloon, SW_SHOWNOACTIVATE);
  // With 0 no timer runs, and the balloon stays until a key, a loss of focus or another hide.
  if (nMilliseconds > 0) SetTimer(kBalloonTimer, nMilliseconds, nullptr);
  return TRUE;
}

void CBalloonEdit::HideBalloon() {
  if (m_hWnd) KillTimer(kBalloonTimer);
  if (m_hBalloon && ::IsWindow(m_hBalloon)) ::DestroyWindow(m_hBalloon);
  // Clearing the handle makes repeated calls harmless, which matters as several handlers may hide
  // the same balloon.
  m_hBalloon = nullptr;
}

void CBalloonEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  if (!m_strContent.IsEmpty()) ShowBalloon(m_strTipTitle, m_strContent, m_nTimeout);
}

void CBalloonEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  HideBalloon();
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CBalloonEdit::OnKillFocus(CWnd* pNewWnd) {
  HideBalloon();
  CEdit::OnKillFocus(pNewWnd);
}

void CBalloonEdit::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kBalloonTimer) {
    HideBalloon();
    return;
  }
  CEdit::OnTimer(nIDEvent);
}

void CBalloonEdit::OnDestroy() {
  // Done while the edit's window still exists, since the timer belongs to it.
  HideBalloon();
  CEdit::OnDestroy();
}
