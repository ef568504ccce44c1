// CReportLoginWnd: the panel in which the user proves the report account to the order-routing
// report service (mode 0: account and password, a verification) or changes its password
// (mode 1: account, old password, new password and its confirmation). The answer arrives as
// the service's notice 0x482, which the host view passes on; a verified account becomes the
// report login of the panel's main frame (SetReportLogin) and the host is told with 0x5F8.
//
// Passwords live only in the edits and for the length of the request: they are sent whole (a
// password longer than the request record's field is not cut), wiped from the panel as soon as
// the request is made, and never written to the log.
//
// CLoginChDataView: the report desktop's password page (module 14), the panel alone in mode 1.
// UI thread only.
#pragma once
#include "clientlibs/DrixProxy/DrixProxy.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"

constexpr UINT kMsgReportLoginFocus = 0x5F6;
constexpr UINT kMsgReportLoginCancel = 0x5F7;
constexpr UINT kMsgReportLoginDone = 0x5F8;
// To the main frame: open the address (wParam a CString*) as the frame's own OpenUrl (flags 0).
constexpr UINT kMsgFrameOpenUrl = 0x5F4;
// The frame's display settings changed (sent to every window of the frame).
constexpr UINT kMsgReportDisplayChanged = 0x609;

class CReportLoginWnd;

class CReportLoginEdit : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

// The panel's buttons, drawn by themselves in the panel's colours: flat, sunken while pressed,
// raised while they have the focus.
class CReportLoginButton : public CButton {
 public:
  // 0 flat, 1 pressed, 2 focused.
  int GetDrawState() const { return m_bPressed ? 1 : m_bFocused ? 2 : 0; }
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  BOOL m_bPressed = FALSE, m_bFocused = FALSE;
};

class CReportLoginWnd : public CWnd {
 public:
  // The panel's background and text: the frame's colours 20 and 335.
  COLORREF GetBackColor();
  COLORREF GetInkColor();
  enum { kOk = 1101, kPwdPage = 1102, kClear = 1103, kAccount = 1121, kPassword = 1122, kNew = 1123, kConfirm = 1124 };
  // The bordered frames around the edits, one per row.
  enum { kFrameFirst = 1141 };
  // The panel's font height when no font manager answers: its size table's largest size.
  static constexpr int kLoginFontSize = 32;
  CReportLoginWnd();
  ~CReportLoginWnd() override;

  void SetMode(int nMode) { m_nMode = nMode == 1 ? 1 : 0; }
  int GetMode() const { return m_nMode; }
  void SetTitle(const CString& title);
  void ClearEntries();
  BOOL IsBusy() const { return m_bBusy; }
  unsigned long GetRequestHandle() const { return m_nHandle; }
  void SetTyped() { m_bTyped = TRUE; }

  // Enter anywhere in the panel.
  void OnOK();
  // The service's notice (kind, request handle); 1 when it answered the panel's request.
  LRESULT OnRequestNotify(WPARAM wParam, LPARAM lParam);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The title frame of the last layout.
  const CRect& GetTitleFrame() const { return m_rcTitle; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnOkButton() { OnOK(); }
  afx_msg void OnClearButton();
  afx_msg void OnPwdPageButton();
  afx_msg void OnAccountChange();
  afx_msg LRESULT OnNotify482(WPARAM wParam, LPARAM lParam) { return OnRequestNotify(wParam, lParam); }
  afx_msg LRESULT OnFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnCancelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnStyleChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnDisplayChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void Layout();
  void SendRequest();
  void EndRequest(int nFocus);
  void SetFocusIndex(int nIndex);
  void WipePasswords();
  void Tell(UINT nId);

  CReportLoginButton m_ok, m_pwdPage, m_clear;
  CReportLoginEdit m_edits[4];
  CStatic m_frames[4];
  CFont m_font;
  CString m_strTitle, m_captions[4];
  CRect m_rcTitle, m_rcCaption[4];
  CString m_strAccount;  // the account of the request that runs
  int m_nMode = 0;
  int m_nRowHeight = 0;  // the form's row height, as the last layout measured it
  int m_nFocus = 1;
  BOOL m_bTyped = FALSE, m_bBusy = FALSE;
  unsigned long m_nHandle = 0;
};

class CLoginChDataView : public CChildViewWnd {
  DECLARE_DYNCREATE(CLoginChDataView)
 public:
  enum { kModule = 14, kPanelId = 9708 };
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Typed characters belong to the panel's edits, not to the symbol entry.
  BOOL AcceptsSymbolTyping() override { return FALSE; }
  CReportLoginWnd& GetPanel() { return m_panel; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  // The frame's Escape (6490): the panel cancels its pending request, else opens the
  // change-password page.
  afx_msg void OnEscape();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnDrixNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  CReportLoginWnd m_panel;
};

// The identity of the report service in the login: its title and branch id (empty when none).
void ReadReportService(CString* title, CString* branch);
// Joins or leaves the stock manager's notify list, which carries the service's notices.
void JoinReportNotices(HWND hWnd, BOOL bJoin);
CString ReportText(UINT nId);
// Makes the views the windows of their modules (start-up).
void RegisterAccountReportViews();
