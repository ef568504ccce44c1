// CBrokerWebPageDlg: one of the brokerage's own web pages inside the quick report pane: the
// order-status page (page kind 3) or the fill page (page kind 4) of the active trade service.
// The service's broker information names the pages (its Config entries "QueryOrder",
// "MatchOrder" and "Logout", application macros expanded); a logged-in user's page gets the
// sign-on fields appended (a the user, b the branch, c the enciphered account, d the stamp, e
// the digest, then the page's item), a logged-out user sees the logout page without any field,
// and a service without broker information shows a fixed text.
//
// Only a web address (http or https) on one of the broker's hosts (its servers' host and the
// program's web server, under which the service file names the pages) is opened, and the sign-on
// fields are URL-encoded, so that a value cannot add a field of its own.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/web/CHtmlMessageWnd.h"
#include "platform/mfc/afxwin.h"

class CBrokerWebPageDlg : public CWnd {
 public:
  static constexpr UINT kHtmlId = 6938;
  static constexpr UINT kStrNoBroker = 47431;

  // Page kind 3 the order-status page, 4 the fill page.
  explicit CBrokerWebPageDlg(int nPageKind);
  ~CBrokerWebPageDlg() override;

  BOOL Create(CWnd* pParent, UINT nId);
  int GetPageKind() const { return m_nPageKind; }

  // Shows the page of that service as the user's login stands.
  void LoadPage(const CString& strTsid, BOOL bLoggedIn);

  struct SignOn {
    CString user, branch, cipher, stamp, digest;  // cipher, stamp, digest empty without a sign key
  };
  // The page's address with the sign-on fields and the page kind's item.
  static CString AppendUserParameters(const CString& url, int nPageKind, const SignOn& signOn);
  // Whether the address is a web address on one of the hosts ("host" or "host:port", compared
  // without regard to case).
  static bool IsBrokerAddress(const CString& url, const std::vector<CString>& hosts);

  // What the window shows: the last address it was sent to, or the fixed text.
  const CString& GetShownUrl() const { return m_strUrl; }
  // F5 inside the page also asks the parent to refresh (0x605); F10 becomes the parent's command
  // 6206 (the page view's zoom) and goes no further.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL ShowsFallback() const { return m_bFallback; }
  // The notice of kind 8 (0x46e): a service's key and its state (non-zero connected).
  struct ServiceNotice {
    char szKey[64];
    int nState;
  };
  CHtmlMessageWnd& GetPage() { return m_html; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  // The stock manager's service notice: kind 8 names a service and whether it is connected.
  afx_msg LRESULT OnServiceNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nPageKind;
  CHtmlMessageWnd m_html;
  CString m_strUrl;
  BOOL m_bFallback = FALSE;
};
