/*
 * Gives the HTML control a browser's history and a position within its parent. The visited
 * addresses and the index of the current one change together: new pages cut and append, while
 * back, forward and refresh only move or reuse the index. The position setters read the present
 * rectangle, alter it and move the window.
 */
#include "miratholm/frame/WebBrowser.h"

IMPLEMENT_DYNCREATE(CWebBrowser, CGoxHtmlCtrl)

namespace {
constexpr char kBlankPage[] = "<html><head><title></title></head><body></body></html>";
}

BOOL CWebBrowser::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                         CCreateContext*) {
  // The base takes no style, so of dwStyle only the visible bit counts, applied afterwards by
  // hiding.
  if (!CGoxHtmlCtrl::Create(pParentWnd, rect, nID)) return FALSE;
  if (lpszWindowName) SetWindowText(lpszWindowName);
  if (!(dwStyle & WS_VISIBLE)) ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CWebBrowser::Show(int nEntry) {
  if (nEntry < 0 || nEntry >= static_cast<int>(m_history.size())) return FALSE;
  // The base call is named outright because this class's own Navigate would drop the forward
  // entries. The index moves only on success.
  if (!CGoxHtmlCtrl::Navigate(m_history[static_cast<size_t>(nEntry)])) return FALSE;
  m_nCurrent = nEntry;
  return TRUE;
}

BOOL CWebBrowser::Navigate(LPCSTR szUrl) {
  if (!szUrl || !*szUrl || !CGoxHtmlCtrl::Navigate(szUrl)) return FALSE;
  // Going back from entry 1 to 0 and opening a page keeps one entry, appends the new one and makes
  // index 1 current.
  m_history.resize(static_cast<size_t>(m_nCurrent + 1));
  m_history.emplace_back(szUrl);
  m_nCurrent = static_cast<int>(m_history.size()) - 1;
  return TRUE;
}

BOOL CWebBrowser::GoBack() { return CanGoBack() && Show(m_nCurrent - 1); }

BOOL CWebBrowser::GoForward() { return CanGoForward() && Show(m_nCurrent + 1); }

// The history is untouched, so Refresh afterwards reloads the current entry.
BOOL CWebBrowser::GoHome() { return SetHtml(kBlankPage); }

BOOL CWebBrowser::Refresh() { return Show(m_nCurrent); }

BOOL CWebBrowser::OnBeforeNavigate(LPCSTR szUrl) {
  // The control opens the link itself; the history follows it.
  if (szUrl && *szUrl) {
    m_history.resize(static_cast<size_t>(m_nCurrent + 1));
    m_history.emplace_back(szUrl);
    m_nCurrent = static_cast<int>(m_history.size()) - 1;
  }
  return TRUE;
}

CRect CWebBrowser::PlaceInParent() const {
  CRect rc;
  if (!m_hWnd) return rc;
  GetWindowRect(&rc);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&rc);
  return rc;
}

void CWebBrowser::Place(const CRect& rc) {
  if (m_hWnd) MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
}

long CWebBrowser::GetLeft() const { return PlaceInParent().left; }
long CWebBrowser::GetTop() const { return PlaceInParent().top; }
long CWebBrowser::GetWidth() const { return PlaceInParent().Width(); }
long CWebBrowser::GetHeight() const { return PlaceInParent().Height(); }

void CWebBrowser::SetLeft(long n) {
  CRect rc = PlaceInParent();
  // Shifting both edges keeps the width: 10 to 210 with n = 30 becomes 30 to 230.
  rc.OffsetRect(static_cast<int>(n) - rc.left, 0);
  Place(rc);
}

void CWebBrowser::SetTop(long n) {
  CRect rc = PlaceInParent();
  rc.OffsetRect(0, static_cast<int>(n) - rc.top);
  Place(rc);
}

void CWebBrowser::SetWidth(long n) {
  CRect rc = PlaceInParent();
  rc.right = rc.left + static_cast<int>(n);
  Place(rc);
}

void CWebBrowser::SetHeight(long n) {
  CRect rc = PlaceInParent();
  rc.bottom = rc.top + static_cast<int>(n);
  Place(rc);
}
