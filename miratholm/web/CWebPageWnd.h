// CWebPageWnd: the program's own web page window (the stand-in of a separate browser window): a
// top-level window around an HTML message window, given a title, an address, request headers
// and a POST body. It is told when the top-level page has loaded (SetLoadedHandler) and deletes
// itself when closed.
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "clientlibs/goxUI/CHtmlExternal.h"
#include "miratholm/session/BrowserWindowDriver.h"
#include "miratholm/web/CHtmlMessageWnd.h"

class CWebPageWnd : public CWnd, public CHtmlExternal {
 public:
  static constexpr int kDefaultWidth = 1200, kDefaultHeight = 600;

  // A new visible window; NULL when it cannot be made.
  static CWebPageWnd* Open(CWnd* pOwner, int cx = kDefaultWidth, int cy = kDefaultHeight);
  // Shows the page: the title, then the address with the headers and body (either may be empty).
  void SetPage(const CString& title, const CString& url, const CString& headers, const CString& postData);
  // Posts body (any bytes) to the address with the headers, which go along with this request
  // only; the address's host is trusted for it, so the engine sends them. FALSE when the page
  // cannot go.
  BOOL PostPage(const CString& title, const CString& url, const CString& headers, const std::string& body);
  // Called once per loaded top-level page with its address.
  void SetLoadedHandler(std::function<void(CWebPageWnd*, const CString&)> fn) { m_onLoaded = std::move(fn); }
  // Called once when the window goes (closed by the user or destroyed).
  void SetClosedHandler(std::function<void()> fn) { m_onClosed = std::move(fn); }
  // A new window as the browser-window driver drives it (the factory the program installs).
  static std::unique_ptr<IBrowserWindow> OpenBrowserWindow(const CBrowserWindowEvents& events);
  CHtmlMessageWnd& GetPage() { return m_page; }
  const CString& GetUrl() const { return m_strUrl; }
  const CString& GetPostData() const { return m_strPost; }
  const CString& GetHeaders() const { return m_strHeaders; }

  void OnDocumentComplete(const CString& url) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()

 private:
  CHtmlMessageWnd m_page;
  CString m_strUrl, m_strHeaders, m_strPost;
  std::function<void(CWebPageWnd*, const CString&)> m_onLoaded;
  std::function<void()> m_onClosed;
};
