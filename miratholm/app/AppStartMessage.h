// The trade service's start message: a resizable modeless window of the session window (template
// 234) that shows the service's message as a page (its HTML text) or, without one, its plain
// text, sized as the service asks when it gives a size.
#pragma once
#include <memory>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class CGoxHtmlCtrl;

class CStartMessageDlg : public CDialog {
 public:
  CStartMessageDlg();
  ~CStartMessageDlg() override;
  CStartMessageDlg(const CStartMessageDlg&) = delete;
  CStartMessageDlg& operator=(const CStartMessageDlg&) = delete;

  // Made hidden under the owner; FALSE when the window cannot be made.
  BOOL CreateUnder(CWnd* owner);
  // The window's size in pixels; 0 keeps the template's.
  void SetSize(int cx, int cy);
  void SetHtmlText(const CString& html);
  // Plain text, shown as it is (never read as markup).
  void SetPlainText(const CString& text);
  // What the window shows now, as the page it gave the control.
  const CString& PageText() const { return m_page; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void Show(const CString& page);
  std::unique_ptr<CGoxHtmlCtrl> m_html;
  CString m_page;
};

// The trade service's message texts by key (the broker texts of its service file); "" when the
// trade API runs no such service or the service has no such text.
CString TradeServiceText(const CString& tsid, const char* key);
// The futures password page of the service (its "FutChgPwdUrl"): an http or https address, else
// "".
CString FuturesPasswordPageUrl(const CString& tsid);
