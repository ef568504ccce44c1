// Thin calls on a window: timers, enabled state, focus, capture, messages sent and posted,
// alerts, the clipboard, the caret and icons.
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CWinApp.h"

// ---- Timers, state, focus ---------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
// Here and in the other calls that wrap a handle, FromHandle may hand out a temporary object that
// idle processing deletes. Use the pointer at once and keep the HWND if the window is needed
// later.
CWnd* PASCAL CWnd::GetActiveWindow() { return CWnd::FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return CWnd::FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* PASCAL CWnd::GetForegroundWindow() { return CWnd::FromHandle(::GetForegroundWindow()); }
CWnd* PASCAL CWnd::GetCapture() { return CWnd::FromHandle(::GetCapture()); }
CWnd* CWnd::SetCapture() { return CWnd::FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return CWnd::FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetDesktopWindow() { return CWnd::FromHandle(::GetDesktopWindow()); }

// ---- Messages ---------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
// The message is queued and handled after this returns, so wParam and lParam must not point to
// data that may be gone by then. SendMessage waits for the answer and has no such limit.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendNotifyMessageA(m_hWnd, message, wParam, lParam);
}

// ---- Alerts, clipboard, caret, icons ----------------------------------------------------------

BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  // Without this the system would put its own default title, "Error", on a box that has no
  // caption.
  if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

// The clipboard stays open, and closed to other windows, until CloseClipboard is called.
BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }
// The zero sizes are ignored when there is a bitmap, which brings its own. With a null pBitmap
// they ask for the system's default caret size.
void CWnd::CreateCaret(CBitmap* pBitmap) {
  ::CreateCaret(m_hWnd, pBitmap != nullptr ? (HBITMAP)pBitmap->m_hObject : nullptr, 0, 0);
}
void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }
// The value 1 is no bitmap handle: CreateCaret takes it as the request for a gray caret.
void CWnd::CreateGrayCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, (HBITMAP)1, nWidth, nHeight); }
CPoint PASCAL CWnd::GetCaretPos() {
  // Set first so that a failed call yields 0, 0 rather than stack contents.
  POINT pt = {0, 0};
  ::GetCaretPos(&pt);
  return pt;
}
// The caret belongs to the thread's message queue, so no window handle is needed. The position
// counts from the client area of the window that holds the caret.
void PASCAL CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  // The answer to WM_SETICON is the icon that was set before for the same size, or null if there
  // was none.
  return (HICON)SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const { return (HICON)SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0); }
void CWnd::DragAcceptFiles(BOOL bAccept) {
  // ModifyStyleEx takes the bits to remove first and the bits to add second. Exactly one of the
  // two is WS_EX_ACCEPTFILES and the other is 0.
  ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}
