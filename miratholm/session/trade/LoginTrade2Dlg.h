// The trade login dialog: the user logs in to one trade service with one of the identity types
// the service takes (personal id, account number with its branch, futures/options id, general
// id), the trade password and the remember, keep-password, futures/options-continuation and
// multi-market options. The broker's name and branches come from the service's configuration.
// A successful login sets the service connected and closes the dialog with IDOK. In the edition
// whose trade login is also the session login, the trade identity then logs in to the login
// server, and the dialog closes when the login server's answer (and the base-data refresh it
// may start) came.
#pragma once

#include "clientlibs/goxTrade/ITSConfig.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/GoxEdits.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTResizeDialog.h"

class CMgrYorv2;

enum {
  IDD_LOGIN_TRADE = 372,
  IDC_TRADE_PID_RADIO = 6519,  // 6519-6522: identity types 1, 2, 4, 8
  IDC_TRADE_PID = 6523,        // 6523-6526: their edits
  IDC_TRADE_PID_LABEL = 6527,  // 6527-6530: their labels
  IDC_TRADE_BRANCH_LABEL = 6531,
  IDC_TRADE_BRANCH = 6532,
  IDC_TRADE_PASSWORD = 6534,
  IDC_TRADE_MESSAGES = 6535,
  IDC_TRADE_LOGO = 6537,
  IDC_TRADE_PROXY = 6900,
  IDC_TRADE_TYPE_GROUP = 1141,
  IDC_TRADE_REMEMBER = 1181,
  IDC_TRADE_FUTOPT = 1182,
  IDC_TRADE_KEEP_PASSWORD = 1183,
  IDC_TRADE_MULTI_MARKET = 1184,
  IDC_TRADE_HTML_PLACE = 1122,  // the broker's message area's place
  IDC_TRADE_HTML = 236,         // the broker's message area
  IDC_TRADE_MODE0 = 1162,       // the display-mode pair (hidden): modes 0 and 1
  IDC_TRADE_MODE1 = 1163,
  IDC_TRADE_SEPARATOR = 1142,   // the line above the messages (hidden in this layout)
};

class CProxySettingDlg;

class CLoginTrade2Dlg : public CXTResizeDialog {
 public:
  explicit CLoginTrade2Dlg(CWnd* pParent = nullptr);
  ~CLoginTrade2Dlg() override;

  // The service index in the trade module and its configuration (the dialog keeps a reference).
  void SetService(int index, ITSConfig* config);
  void SetModule(CMgrYorv2* module) { m_pModule = module; }
  BOOL CreateModeless(CWnd* pParent);

  BOOL IsSingleType() const { return m_bSingleType; }
  int GetIdType() const { return m_nIdType; }
  // The service's trade-simulation mode ("EnableSim" of its "TradeDefault" configuration; 0
  // without one), and the trade API's simulation type a login sets from it: 1 for the modes 4
  // and 32, 2 for 8, else 0.
  int GetSimMode() const { return m_nSimMode; }
  static int SimTypeOfMode(int mode) { return mode == 4 || mode == 32 ? 1 : mode == 8 ? 2 : 0; }
  CString GetMessages();
  // The broker's message page (its message 10002 "LoginDBMessage"), shown over the place 1122.
  CGoxHtmlCtrl& BrokerMessage() { return m_html; }
  // The last message box's text (the dialog's questions go through Ask).
  CString m_strLastBox;
  int m_nResult = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  virtual int Ask(const CString& text, UINT type);
  // The proxy settings dialog, loaded with the user's values; TRUE when it ended with OK.
  virtual BOOL RunProxyDialog(CProxySettingDlg& dlg);
  afx_msg void OnProxySettings();
  // The login server's answer to the session login of the trade identity (wParam 0, lParam the
  // result code), and the base-data refresh's progress.
  afx_msg LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshProgress(WPARAM wParam, LPARAM lParam);
  // The broker's logo opens the broker's web page (string 37093 its window's title); FALSE when
  // the service names no web address.
  afx_msg void OnLogo();
  BOOL OpenBrokerPage();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMove(int x, int y);

  afx_msg void OnIdType1();
  afx_msg void OnIdType2();
  afx_msg void OnIdType4();
  afx_msg void OnIdType8();
  afx_msg void OnRemember();
  afx_msg void OnKeepPassword();
  afx_msg void OnMultiMarket();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL FillConfig();
  BOOL FillIdTypes();
  void SelectIdType(int type);
  void LoadSettings();
  // 1 success, 0 failure, -1 input refused.
  int StartLogin();
  BOOL StoreSettings();
  void SetLoginIdle(BOOL idle);
  // Sends the session login of the logged-in trade identity; FALSE when it could not be sent.
  BOOL StartSessionLogin();
  // 0 idle, 1 busy, 2 the session login went through: the dialog closes with IDOK.
  void EndLogin(int how);
  void Finish(int code);
  void ShowMessage(const CString& text);
  void ReadTradeDefault();
  // Creates the message page over its place and loads the broker's message; FALSE when the page
  // cannot be made.
  BOOL ShowBrokerMessage();
  // Hides the display-mode pair and the separator and packs the options, the messages, the
  // broker's page and the buttons under the remember box; the dialog's height follows.
  void CompactLayout();
  CRect ItemRect(int id);
  void Refuse(UINT textId, int focusId);

  CMgrYorv2* m_pModule = nullptr;
  ITSConfig* m_pConfig = nullptr;
  HBITMAP m_hLogo = nullptr;  // the broker's logo in 6537, the dialog's own
  int m_nIndex = -1;
  BOOL m_bSingleType = FALSE;
  int m_nIdType = 0;
  int m_nSimMode = 0;
  BOOL m_bModeless = FALSE;
  BOOL m_bCancelling = FALSE;  // the login under way was stopped by the user
  BOOL m_bSessionWait = FALSE;  // the session login was sent; its answer is awaited
  CComboBox m_branch;
  // The identity edits take their whole text when they get the focus, by a click as by a key,
  // so that a remembered identity typed again replaces itself instead of being doubled.
  CFocusEdit m_ids[4];
  // The password box's hint (38981, 38982) comes when the box takes the focus at the start and
  // goes after 10 s, at a key, when the box loses the focus or when the dialog moves.
  CBalloonEdit m_password;
  CEdit m_messages;
  CGoxHtmlCtrl m_html;
  CXTButton m_btnLogin, m_btnCancel, m_btnProxy;
};

// The remembered trade identity of the settings' trade method ("" for another method).
class CUserSettings;
void GetTradeLoginID(const CUserSettings& settings, CString& id);
