// CHtmlMessageWnd: a small framed window around an HTML control that shows a short piece of HTML
// (a trade result, a notice, a login message) or a small web page, and passes mouse clicks on to
// its owner. CModeHtmlWnd is the control inside it: right clicks go to the owner unless CTRL is
// held. The page runs its scripts when the web engine can run here (else it is laid out without
// them).
//
// The script helpers below work on the page of a control that runs scripts; the texts they put
// into a page are written into the script as string literals, never as script.
//
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "platform/mfc/afxwin.h"

class CModeHtmlWnd : public CGoxHtmlCtrl {
  DECLARE_DYNCREATE(CModeHtmlWnd)
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

class CHtmlMessageWnd : public CWnd {
  DECLARE_DYNCREATE(CHtmlMessageWnd)
 public:
  static constexpr UINT kCtrlId = 6933;

  CHtmlMessageWnd();
  ~CHtmlMessageWnd() override;

  // Shows the text as the page; 0 without a control window.
  long SetHtml(LPCSTR html);
  // Non-empty headers become the control's standing headers; then the address is loaded
  // (a POST with postData). Returns 0.
  int Navigate(LPCSTR url, CString headers, LPCVOID postData = nullptr, int postLength = 0);
  // The control's own scroll bar (the control takes the last choice when it is made).
  void SetScroll(BOOL bShow);
  BOOL GetScroll() const { return m_bScroll; }
  void SetFocusDocument(BOOL b) { m_bFocusDocument = b; }
  // Appends the HTML at the end of the first element of the tag whose "name" attribute equals
  // name; S_OK once the page was searched, E_FAIL without a page that runs scripts.
  HRESULT AppendHtmlToElement(LPCSTR tag, LPCSTR name, LPCSTR html);
  CModeHtmlWnd& GetCtrl() { return m_ctrl; }
  // The standing headers last given (the control keeps them for every load).
  const CString& GetStandingHeaders() const { return m_strHeaders; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CModeHtmlWnd m_ctrl;
  BOOL m_bFocusDocument = FALSE;
  BOOL m_bScroll = TRUE;
  CString m_strHeaders;
};

// The text as a script string literal (quotes included): every character that could end the
// literal or the script element is escaped.
CString ScriptStringLiteral(const CString& text);
// Runs the code in the control's page; the HRESULT of the run (E_FAIL without a page that runs
// scripts).
HRESULT ExecScript(CGoxHtmlCtrl* ctrl, const CString& code);
// When value is not empty, target becomes value; a copy of target in either case.
CString AssignIfNotEmpty(CString& target, CString value);
