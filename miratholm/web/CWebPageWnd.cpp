/*
 * Shows web pages in a self-deleting top-level window and lets a browser-window driver steer one.
 * The window fills itself with an HTML child and reports loads and its closing through two
 * replaceable handlers. The driver's adapter installs both handlers on a window it does not own,
 * forwards them as driver events and takes them back before it lets go, so either side may end
 * first.
 */
#include "miratholm/web/CWebPageWnd.h"

BEGIN_MESSAGE_MAP(CWebPageWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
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
  // Created with an empty rectangle; OnSize gives the page its real size.
  if (!m_page.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, 1)) return -1;
  m_page.GetCtrl().SetHtmlExternal(this);
  return 0;
}

void CWebPageWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can arrive before the page has a window.
  if (m_page.GetSafeHwnd()) m_page.MoveWindow(0, 0, cx, cy);
}

void CWebPageWnd::SetPage(const CString& title, const CString& url, const CString& headers, const CString& postData) {
  SetWindowText(title);
  m_strUrl = url;
  m_strHeaders = headers;
  m_strPost = postData;
  // An empty body goes as null with length 0.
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
  // Skips the three characters of "://"; the cut below then drops a port, path, query or fragment,
  // so the bare host in lower case is left.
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
  // Runs the copy, because assigning m_onLoaded during the call would destroy the function being
  // executed. No member may be touched afterwards: closing the window deletes this object.
  fn(this, url);
}

void CWebPageWnd::OnDestroy() {
  // No load is reported once closing has begun. The closed handler is moved out before it runs, so
  // it runs at most once and may set a new one.
  m_onLoaded = nullptr;
  auto fn = std::move(m_onClosed);
  m_onClosed = nullptr;
  if (fn) fn();
  CWnd::OnDestroy();
}

namespace {

// The driver's view of a page window: events go to the driver's handlers while it holds the
// window; letting go leaves the window open.
class CWebPageBrowserWindow : public IBrowserWindow {
 public:
  CWebPageBrowserWindow(CWebPageWnd* wnd, const CBrowserWindowEvents& events) : m_wnd(wnd), m_events(events) {
    m_wnd->SetLoadedHandler([this](CWebPageWnd*, const CString& url) {
      m_loaded = url;
      if (m_events.documentComplete) m_events.documentComplete(url);
    });
    m_wnd->SetClosedHandler([this] {
      // Cleared before quit is raised, so calls the driver makes from its handler find no window
      // and do nothing.
      m_wnd = nullptr;
      if (m_events.quit) m_events.quit();
    });
  }
  ~CWebPageBrowserWindow() override { Detach(); }
  BOOL Navigate(const CString& url) override {
    if (!m_wnd) return FALSE;
    m_wnd->ShowWindow(SW_SHOW);
    CString title;
    title.LoadString(kStrAppTitle);
    // Until the new page has loaded, GetUrl falls back to the requested address instead of giving
    // the previous page's.
    m_loaded.Empty();
    m_wnd->SetPage(title, url, CString(), CString());
    return TRUE;
  }
  CString GetUrl() const override {
    if (!m_wnd) return CString();
    return m_loaded.IsEmpty() ? m_wnd->GetUrl() : m_loaded;
  }
  void Quit() override {
    CWebPageWnd* wnd = m_wnd;
    // Detaching first removes the closed handler, so a close the driver asked for raises no quit
    // event. It also clears m_wnd, hence the local copy.
    Detach();
    if (wnd) wnd->DestroyWindow();
  }
  BOOL RunScript(const CString& script) override {
    return m_wnd && SUCCEEDED(ExecScript(&m_wnd->GetPage().GetCtrl(), script));
  }

 private:
  void Detach() {
    if (!m_wnd) return;
    // Both handlers capture this adapter, and the window can outlive it.
    m_wnd->SetLoadedHandler(nullptr);
    m_wnd->SetClosedHandler(nullptr);
    m_wnd = nullptr;
  }
  static constexpr UINT kStrAppTitle = 57344;
  CWebPageWnd* m_wnd;
  CBrowserWindowEvents m_events;
  CString m_loaded;  // the address of the last loaded top-level document
};

}  // namespace

std::unique_ptr<IBrowserWindow> CWebPageWnd::OpenBrowserWindow(const CBrowserWindowEvents& events) {
  CWebPageWnd* wnd = Open(nullptr);
  if (!wnd) return nullptr;
  return std::make_unique<CWebPageBrowserWindow>(wnd, events);
}
