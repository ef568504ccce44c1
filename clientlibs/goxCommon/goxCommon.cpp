/*
 * Keeps the UI state that dialogs and message boxes share: the running modal dialogs, the
 * preferred owners, the pop-ups to close and the last error. Both goxDoModal overloads go through
 * RunModal, and the message functions end in goxShowMessageCaptioned; either way CancelPopups runs
 * before the window comes up. The state sits in plain globals without locks, so calls have to stay
 * on one thread.
 */
#include "clientlibs/goxCommon/goxCommon.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "clientlibs/goxCommon/goxCommonText.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

int g_modalDepth = 0;
// The dialogs of the modal runs, outermost first, and the windows goxShowTopWindow hid.
std::vector<CWnd*> g_running;
std::vector<HWND> g_hidden;
std::vector<HWND> g_filter;
std::vector<HWND> g_popups;

// At most one of the two members is set: each setter clears the other, and goxGetErrString relies
// on that.
struct ErrorState {
  int code = 0;
  CString exceptionText;
} g_error;

CString TableText(UINT id) {
  std::string_view t;
  return FindResourceString(id, &t) ? CString(t.data(), (int)t.size()) : CString();
}

HWND ChooseOwner(HWND hOwner) {
  if (hOwner != nullptr && ::IsWindow(hOwner)) return hOwner;
  // Windows earlier in the filter win, so the order in which callers add them matters. Dead
  // handles are skipped here and not removed.
  for (HWND h : g_filter)
    if (::IsWindow(h) && ::IsWindowVisible(h)) return h;
  return ::GetActiveWindow();
}

// The registered pop-ups that show close before a modal run; the list is copied first, since a
// pop-up may go while it closes.
void CancelPopups() {
  // Dead handles are dropped first, so the list does not grow with windows that have gone.
  g_popups.erase(std::remove_if(g_popups.begin(), g_popups.end(), [](HWND h) { return !::IsWindow(h); }), g_popups.end());
  const std::vector<HWND> shown = g_popups;
  for (HWND h : shown)
    if (::IsWindow(h) && ::IsWindowVisible(h)) ::SendMessageA(h, WM_CANCELMODE, 0, 0);
}

LPCSTR Caption() {
  LPCSTR name = AfxGetAppName();
  return name != nullptr && *name ? name : "miratholm";
}

}  // namespace

CString goxFillMessageText(LPCSTR szText, LPCSTR szArg1, LPCSTR szArg2, LPCSTR szArg3) {
  const LPCSTR args[3] = {szArg1, szArg2, szArg3};
  CString out;
  int next = 0;
  const int n = szText ? (int)strlen(szText) : 0;
  for (int i = 0; i < n; i++) {
    char c = szText[i];
    // A double-byte character is copied as a pair. A trail byte may itself lie in the lead-byte
    // range, so stepping byte by byte would pair the following bytes wrongly.
    if (IsDBCSLeadByte((BYTE)c) && i + 1 < n) {
      out += CString(szText + i, 2);
      i++;
      continue;
    }
    if (c == '%' && i + 1 < n) {
      char d = szText[i + 1];
      if (d >= '1' && d <= '3') {
        out += args[d - '1'] ? args[d - '1'] : "";
        i++;
        continue;
      }
      // "%s" has its own counter, which numbered placeholders do not move: "%1 %s" with the first
      // argument "a" gives "a a". A fourth "%s" reads as "".
      if (d == 's') {
        out += next < 3 && args[next] ? args[next] : "";
        next++;
        i++;
        continue;
      }
    }
    out += c;
  }
  return out;
}

namespace {

template <class T>
INT_PTR RunModal(T* pWnd, BOOL bOnlyOne, BOOL bRestoreFocus) {
  if (pWnd == nullptr) return -1;
  if (bOnlyOne && g_modalDepth > 0) {
    // The refusal is a plain message box, not a run of RunModal, so it does not change the depth.
    goxShowMessage(nullptr, 35077);
    return -1;
  }
  // The focus is read before the pop-ups close and the dialog opens, as both can move it.
  HWND focus = bRestoreFocus ? ::GetFocus() : nullptr;
  CancelPopups();
  // Depth and list are updated before DoModal, so code in the dialog's own OnInitDialog already
  // counts that dialog.
  g_modalDepth++;
  g_running.push_back(pWnd);
  INT_PTR answer = pWnd->DoModal();
  g_running.erase(std::find(g_running.begin(), g_running.end(), static_cast<CWnd*>(pWnd)));
  g_modalDepth--;
  // The window may have been destroyed while the dialog ran, hence the second check.
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
  return answer;
}

}  // namespace

INT_PTR goxDoModal(CDialog* pDlg, BOOL bOnlyOne, BOOL bRestoreFocus, BOOL /*bTopMost*/) {
  return RunModal(pDlg, bOnlyOne, bRestoreFocus);
}

INT_PTR goxDoModal(CPropertySheet* pSheet, BOOL bOnlyOne, BOOL bRestoreFocus, BOOL /*bTopMost*/) {
  return RunModal(pSheet, bOnlyOne, bRestoreFocus);
}

int goxGetModalDepth() { return g_modalDepth; }

void goxShowTopWindow(BOOL bShow) {
  if (bShow) {
    // The list is emptied before any window is shown, because ShowWindow sends messages and a
    // handler may call back into this function.
    const std::vector<HWND> hidden = std::move(g_hidden);
    g_hidden.clear();
    for (HWND h : hidden)
      if (::IsWindow(h)) ::ShowWindow(h, SW_SHOWNA);
    return;
  }
  for (CWnd* w : g_running) {
    HWND h = w->GetSafeHwnd();
    // A dialog that is already hidden is not recorded, so showing again does not bring up one that
    // hid itself.
    if (h == nullptr || !::IsWindowVisible(h)) continue;
    ::ShowWindow(h, SW_HIDE);
    if (std::find(g_hidden.begin(), g_hidden.end(), h) == g_hidden.end()) g_hidden.push_back(h);
  }
}

int goxShowMessageStr(HWND hOwner, LPCSTR szText, UINT nType) { return goxShowMessageCaptioned(hOwner, szText, nullptr, nType); }

int goxShowMessageCaptioned(HWND hOwner, LPCSTR szText, LPCSTR szCaption, UINT nType) {
  if ((nType & MB_ICONMASK) == 0) nType |= MB_ICONEXCLAMATION;
  CancelPopups();
  return ::MessageBoxA(ChooseOwner(hOwner), szText ? szText : "", szCaption && *szCaption ? szCaption : Caption(), nType);
}

int goxShowMessage(HWND hOwner, UINT nID, UINT nType, LPCSTR szArg1, LPCSTR szArg2, LPCSTR szArg3) {
  CString text = TableText(nID);
  // An ID without text still shows something, such as "(59999)".
  if (text.IsEmpty()) text.Format("(%u)", nID);
  return goxShowMessageStr(hOwner, goxFillMessageText(text, szArg1, szArg2, szArg3), nType);
}

void goxSetFilterHwnd(const HWND* phWnds, int nCount, int nFlag) {
  if (nFlag == 0) g_filter.clear();
  for (int i = 0; phWnds != nullptr && i < nCount; i++)
    if (phWnds[i] != nullptr && std::find(g_filter.begin(), g_filter.end(), phWnds[i]) == g_filter.end()) g_filter.push_back(phWnds[i]);
}

int goxRemoveFilterHwnd(HWND hWnd) {
  auto it = std::find(g_filter.begin(), g_filter.end(), hWnd);
  if (hWnd == nullptr || it == g_filter.end()) return 0;
  g_filter.erase(it);
  return 1;
}

void goxSetFilterPopupHwnd(const HWND* phWnds, int nCount, int nFlag) {
  for (int i = 0; phWnds != nullptr && i < nCount; i++) {
    const HWND h = phWnds[i];
    auto it = std::find(g_popups.begin(), g_popups.end(), h);
    if (nFlag == 1 && it != g_popups.end()) g_popups.erase(it);
    else if (nFlag == 0 && h != nullptr && it == g_popups.end()) g_popups.push_back(h);
  }
}

void goxSetErrCode(int nCode) {
  g_error.code = nCode;
  g_error.exceptionText.Empty();
}

void goxSetErrException(const CException* pException) {
  g_error.code = 0;
  g_error.exceptionText.Empty();
  if (pException == nullptr) return;
  char text[512] = "";
  if (pException->GetErrorMessage(text, sizeof text)) g_error.exceptionText = text;
}

void goxResetErrCode() {
  g_error.code = 0;
  g_error.exceptionText.Empty();
}

int goxGetErrCode() { return g_error.code; }

int goxGetErrString(LPSTR szBuffer, int nSize) {
  CString text = g_error.exceptionText;
  if (text.IsEmpty() && g_error.code != 0) {
    text = TableText((UINT)g_error.code);
    if (text.IsEmpty()) text.Format("(%d)", g_error.code);
  }
  // Without a buffer the full text length comes back, which lets a caller size one. With a buffer
  // the result is the length after any cut.
  if (szBuffer == nullptr || nSize <= 0) return text.GetLength();
  AfxCopyErrorText(szBuffer, (UINT)nSize, text);
  return (int)strlen(szBuffer);
}

BOOL IsTraditionChinese() { return GetACP() == 950; }
