// The know-your-customer page of the brokerage, shown modally on the HTML control when a trade
// login asks the customer to confirm or update the data: KycWebDlg holds CKycWebWnd, which hosts
// the control and answers the page's actions. A submit closes the dialog and ends the session,
// so that the user logs in again; the page may also load another address, show a message, bring
// its window to the front and open an address in the outside browser.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxUI/CHtmlExternal.h"
#include "platform/mfc/afxwin.h"

class CGoxHtmlCtrl;

enum : UINT {
  IDD_KYC_WEB = 26530,
  WM_KYC_WEB_ACTION = WM_USER + 0x231,  // wParam 4: the page was submitted
  WM_KYC_TO_FRONT = WM_USER + 0x232,
  kKycSubmitAction = 4,
};

class CKycWebWnd : public CWnd, public CHtmlExternal {
 public:
  CKycWebWnd();
  ~CKycWebWnd() override;
  BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // Loads the address with the headers and the POST body (not owned; it must outlive the
  // window), the page's actions going to owner. Nothing without the control or an owner.
  void OpenPage(const CString& url, const CString& headers, const void* postData, int postLength, CWnd* owner);
  void SetUrl(const CString& url) { m_url = url; }
  CString GetUrl() const { return m_url; }
  CGoxHtmlCtrl* GetHtml() const { return m_html.get(); }

  // The page's actions.
  BOOL OnKycSubmit() override;
  BOOL OnKycNavigate(const CString& json) override;
  BOOL OnAlert(const CString& text) override;
  BOOL OnBringToFront() override;
  void OnOpenBrowser(const CString& url) override;
  void OnDocumentComplete(const CString& url) override;

  // How a message is shown (a message box owned by this window); a test replaces it.
  virtual int ShowAlert(const CString& text);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void Navigate(const CString& url);
  std::unique_ptr<CGoxHtmlCtrl> m_html;
  CWnd* m_owner = nullptr;
  CString m_url, m_headers;
  const void* m_postData = nullptr;
  int m_postLength = 0;
};

class KycWebDlg : public CDialog {
 public:
  KycWebDlg(const CString& url, const CString& headers, const void* postData, int postLength, CWnd* parent);
  ~KycWebDlg() override;
  // Modeless, for the program's tests.
  BOOL CreateModeless(CWnd* parent);
  CKycWebWnd* GetWebWnd() const { return m_web.get(); }
  const CString& GetUrl() const { return m_url; }
  const CString& GetHeaders() const { return m_headers; }
  // The POST body of the first navigation ("" without one).
  CString GetPostBody() const {
    return m_postData != nullptr && m_postLength > 0 ? CString(static_cast<const char*>(m_postData), m_postLength) : CString();
  }
  int m_nResult = 0;
  BOOL m_bSubmitted = FALSE;  // the page was submitted (the session is ending)

  // How the submit's notice is shown; a test replaces it.
  virtual void ShowSubmitNotice(const CString& text);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnWebAction(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnToFront(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceOnScreen();
  void Finish(int code);
  CString m_url, m_headers;
  const void* m_postData;
  int m_postLength;
  std::unique_ptr<CKycWebWnd> m_web;
  BOOL m_bModeless = FALSE;
};

// The trade identity a know-your-customer page is posted, form-encoded: "TSID", "IDType" (1, 2,
// 4 or 8), "ID" and, for an account number (type 2), "BID" the branch. Never the password.
CString BuildKycPostBody(const CString& tsid, int idType, const CString& id, const CString& branch);
// The page the session's login names (login extra value "KycUrl"), run over the trade login
// owner with the login's page headers and the trade identity as the POST body, which lives
// until the dialog has closed: kKycPageNone when the login names none or no one is there to
// see it, kKycPageSubmitted when the page was submitted (the session is ending), else
// kKycPageClosed.
enum KycPageResult { kKycPageNone = 0, kKycPageClosed = 1, kKycPageSubmitted = 2 };
KycPageResult RunTradeKycPage(CWnd* owner, const CString& tsid, int idType, const CString& id, const CString& branch);
