// The menu-command handlers: each opens a page of the brokerage's or the certificate
// authority's web site for one menu command, signed on with the customer's account. A handler
// class is chosen by name per command (the service's view settings name it), one object is
// created, Execute runs once with the page address, the trade service and the command, and the
// object is thrown away.
//
// - CMenuCustomHandler fills the account placeholders ([UID], [BID], [AID], [RBID], [DispID],
//   [DispUID]) from the service's account of the login user and opens the address in a new
//   browser window.
// - CMenuHolmHandler runs the command as "command://sz_SelfCmd?<id>" through the main frame:
//   the self-command runner posts the view's query to its address in the program's web page
//   window (or a browser window for a "[OPENNEWIE]" address).
// - CMenuPurchaseHandler posts the customer's login password, enciphered under the trade
//   service's field key, in a body enciphered as the service's pages are ("M1"), with the
//   service's identity headers, and shows the brokerage's answer.
// - CMenuHolmPurchaseHandler puts the flagged account's branch and number into the address's
//   two "%s" (never read as a format).
// - CMenuObelFormFiller opens the address in a browser window it drives (CObelFormFillSink)
//   and, once the page of the address's host has loaded, fills the login form's id field. The password is never filled into a web form: the user
//   types it, and the form is not sent for them.
// - CMenuCAHandler builds the certificate authority's page address with a sign-on code made
//   from the trade id and the time; the codes' constants are settings of gox.ini [CA]
//   (SignOnWord, SignOnDivisor, SignOnModulus), none built in: without them the address stays
//   as configured.
//
// UI thread only.
#pragma once
#include <memory>
#include <string>

#include "miratholm/session/BrowserWindowDriver.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxwin.h"

class CGoxHtmlCtrl;
class CHtmlContentDlg;
class CHtmlMessageWnd;

// The account values a handler signs on with.
struct CMenuAccount {
  CString strAccount;  // branch '-' account number
  CString strUserID;
  CString strDispID;
  CString strDispUID;
  BOOL bFlagged = FALSE;
};

class CMenuCustomHandler : public CWnd {
  DECLARE_DYNCREATE(CMenuCustomHandler)
 public:
  virtual BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand);
  // The account of the service whose user id is the login user's (compared without case); the
  // last account when none matches; FALSE without any.
  static BOOL FindLoginAccount(LPCSTR tsid, CMenuAccount& account);
  static void ReplaceAccountPlaceholders(CString& url, LPCSTR tsid);
};

class CMenuHolmHandler : public CMenuCustomHandler {
  DECLARE_DYNCREATE(CMenuHolmHandler)
 public:
  BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) override;
};

class CMenuPurchaseHandler : public CMenuCustomHandler {
  DECLARE_DYNCREATE(CMenuPurchaseHandler)
 public:
  // Posts the sign-on body to the address in the program's web page window, over the trade
  // service's protected channel; FALSE (nothing sent) without the service's identity, the login
  // password or its field key, or when the body cannot be enciphered.
  BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) override;
  // The request: the service's identity headers with the body cipher's two lines, and the
  // enciphered body of "time=<stamp>&pwd=<the login password enciphered under the stamp and the
  // service's field key, URL-encoded>". The password is never in either in the clear.
  static BOOL BuildPost(LPCSTR tsid, CString& headers, std::string& body);
};

class CMenuHolmPurchaseHandler : public CMenuCustomHandler {
  DECLARE_DYNCREATE(CMenuHolmPurchaseHandler)
 public:
  BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) override;
  // The address with branch (at least 3 digits) and account (at least 7) in its two "%s";
  // FALSE for an account text without '-'.
  static BOOL BuildAddress(const CString& url, const CString& account, CString& out);
};

// The companion of the form filler that outlives its command: it drives a browser window to the
// address and, once the first page has loaded on the address's host, fills its login form's id;
// it deletes itself then, or when the window is closed first, leaving the window open.
class CObelFormFillSink : public IBrowserWindowOwner {
 public:
  CObelFormFillSink(const CString& url, const CString& id);
  ~CObelFormFillSink() override;
  // FALSE (and the sink is gone) without an address or when no window opens.
  BOOL Start();
  void OnDocumentComplete(CBrowserWindowDriver* driver) override;
  void OnQuit() override;
  CBrowserWindowDriver& GetDriver() { return m_driver; }

 private:
  CString m_strUrl, m_strId;
  CBrowserWindowDriver m_driver;
};

class CMenuObelFormFiller : public CMenuCustomHandler {
  DECLARE_DYNCREATE(CMenuObelFormFiller)
 public:
  BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) override;
  // The script that puts the id into the form's "_idno" inputs: the id goes in as a string
  // literal; no password field is touched.
  static CString BuildFillScript(const CString& id);
};

class CMenuCAHandler : public CMenuCustomHandler {
  DECLARE_DYNCREATE(CMenuCAHandler)
 public:
  BOOL Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) override;
  static BOOL BuildCAUrl(LPCSTR tsid, LPCSTR url, const int* pCommand, CString& out);
  static BOOL BuildTrustLinkUrl(LPCSTR tsid, LPCSTR url, const int* pCommand, CString& out);
  // The same for a given id and time (the two above take the trade id and now).
  static BOOL BuildCAUrlAt(LPCSTR idNo, const CTime& now, LPCSTR url, int command, CString& out);
  static BOOL BuildTrustLinkUrlAt(LPCSTR idNo, const CTime& now, LPCSTR url, CString& out);
};

// The sign-on code generators of the CA handler.
class CCASignOnCode {
 public:
  virtual ~CCASignOnCode() = default;
  virtual BOOL Generate(CString& code, LPCSTR idNo, const CTime& now) = 0;
};
class CCASignOnCodeByTime : public CCASignOnCode {
 public:
  BOOL Generate(CString& code, LPCSTR idNo, const CTime& now) override;
};
class CCASignOnCodeByDate : public CCASignOnCode {
 public:
  BOOL Generate(CString& code, LPCSTR idNo, const CTime& now) override;
};
class CCASignOnCodeHash : public CCASignOnCode {
 public:
  BOOL Generate(CString& code, LPCSTR idNo, const CTime& now) override;
};

// The main frame's runner of "sz_SelfCmd" commands and its reused web page dialog (the
// always-on-top HTML dialog, 1200 x 600 when it is first made).
class CSelfCmdRunner {
 public:
  CSelfCmdRunner();
  CSelfCmdRunner(const CSelfCmdRunner&) = delete;
  CSelfCmdRunner& operator=(const CSelfCmdRunner&) = delete;
  virtual ~CSelfCmdRunner();
  // param: the view id as text.
  void Run(const CString& param);
  void OpenInExplorer(const CString& baseUrl, const CString& headers, const CString& postData);
  void OpenInWebDialog(const CString& baseUrl, const CString& headers, const CString& postData);
  // The base address and the post data the view's setting text gives (placeholders of the
  // query filled); FALSE without a '?' or text. bNewWindow: the "[OPENNEWIE]" marker counted.
  static BOOL SplitViewSetting(const CString& text, LPCSTR tsid, CString& base, CString& query, BOOL& bNewWindow);
  CHtmlContentDlg* GetWebDialog() const;

 private:
  std::unique_ptr<CHtmlContentDlg> m_pDialog;
};
CSelfCmdRunner& SelfCmdRunner();

// The web command names the main frame hands to this subsystem: "sz_SelfCmd?<id>",
// "sz_WebTrade" (the web trade window) and "sz_WebMenu?<view id>" (the handler the active
// service's view settings name, else the plain handler, on the view's address). TRUE when the
// text was one of them.
BOOL RunWebCommand(CWnd* pFrame, const CString& commandText);
// Runs the handler for a view id of the service: the address is the view's setting 2, the class
// its setting 4 (a class other than a handler runs nothing). FALSE without an address.
BOOL RunMenuHandler(LPCSTR tsid, int viewId, const CString& defaultUrl, LPCSTR defaultClass);
