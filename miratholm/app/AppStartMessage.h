// The trade service's start message: the session window's always-on-top HTML dialog (template
// 234) showing the service's message as a page (its HTML text) or, without one, its plain text,
// sized as the service asks when it gives a size. Its window is made the first time it is shown
// and kept: closing it hides it for the next message.
#pragma once
#include "miratholm/web/CHtmlContentDlg.h"
#include "platform/mfc/CString.h"

class CStartMessageDlg : public CHtmlContentDlg {
 public:
  CStartMessageDlg();
  ~CStartMessageDlg() override;
  CStartMessageDlg(const CStartMessageDlg&) = delete;
  CStartMessageDlg& operator=(const CStartMessageDlg&) = delete;

  // The window's size in pixels when both are not 0 (an open window takes it at once); 0 keeps
  // the template's.
  void SetSize(int cx, int cy);
  void SetHtmlText(const CString& html);
  // Plain text, shown as it is (never read as markup).
  void SetPlainText(const CString& text);
  // Makes the window under the owner when it has none (FALSE when it cannot be made), then shows
  // it, restored when minimised, in front.
  BOOL ShowUnder(CWnd* owner);
  // What the window shows now, as the page it gave the control.
  const CString& PageText() const { return m_page; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;

 private:
  CString m_page;
};

// The trade service's message texts by key (the broker texts of its service file); "" when the
// trade API runs no such service or the service has no such text.
CString TradeServiceText(const CString& tsid, const char* key);
// The futures password page of the service (its "FutChgPwdUrl"): an http or https address, else
// "".
CString FuturesPasswordPageUrl(const CString& tsid);
