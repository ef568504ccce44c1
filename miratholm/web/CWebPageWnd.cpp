#include "miratholm/web/CWebPageWnd.h"

BEGIN_MESSAGE_MAP(CWebPageWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CWebPageWnd* CWebPageWnd::Open(CWnd* pOwner, int cx, int cy) {
  auto* wnd = new CWebPageWnd;
  if (!wnd->CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, cx, cy,
                     pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr)) {
    delete wnd;
    return nullptr;
  }
  return wnd;
}

int CWebPageWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_page.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, 1)) return -1;
  m_page.GetCtrl().SetHtmlExternal(this);
  return 0;
}

void CWebPageWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_page.GetSafeHwnd()) m_page.MoveWindow(0, 0, cx, cy);
}

void CWebPageWnd::SetPage(const CString& title, const CString& url, const CString& headers, const CString& postData) {
  SetWindowText(title);
  m_strUrl = url;
  m_strHeaders = headers;
  m_strPost = postData;
  m_page.Navigate(url, headers, postData.IsEmpty() ? nullptr : postData.GetString(), postData.GetLength());
}

BOOL CWebPageWnd::PostPage(const CString& title, const CString& url, const CString& headers, const std::string& body) {
  SetWindowText(title);
  m_strUrl = url;
  m_strHeaders = headers;
  m_strPost.Empty();  // the body need not be text
  CGoxHtmlCtrl& ctrl = m_page.GetCtrl();
  if (!ctrl.GetSafeHwnd()) return FALSE;
  CString host = url;
  const int scheme = host.Find("://");
  if (scheme >= 0) host = host.Mid(scheme + 3);
  const int end = host.FindOneOf(":/?#");
  if (end >= 0) host = host.Left(end);
  host.MakeLower();
  if (!host.IsEmpty()) ctrl.SetTrustedHosts({host});
  return ctrl.Navigate2(url, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString(), body.data(),
                        static_cast<int>(body.size()));
}

void CWebPageWnd::OnDocumentComplete(const CString& url) {
  if (url == "about:blank" || !m_onLoaded) return;
  // The handler may replace itself or close the window.
  auto fn = m_onLoaded;
  fn(this, url);
}
