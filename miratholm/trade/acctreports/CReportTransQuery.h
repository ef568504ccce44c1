// CReportTransQuery: the report desktop's transaction statement (module 13). Until the report
// account is verified it shows the report login panel; then it asks the report service for the
// statement page ("Q040") by an asynchronous query: the service announces the answer on the
// account's push channel ("12" and the 16-character ready id), the view fetches it and shows
// the page body under a title line and an account line in an HTML control.
//
// UI thread only: pushes arrive as 0x478, the service's answers as 0x482.
#pragma once
#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"

// The statement text of a "Q040" answer: up to the first zero byte, trailing white space removed.
CString StatementBody(const char* data, int size);
// The page: the style block with the font sizes filled in for the size, then the body.
CString StatementPage(const CString& body, int fontSize);

class CReportTransQuery : public CChildViewWnd {
  DECLARE_DYNCREATE(CReportTransQuery)
 public:
  enum { kModule = 13, kHtmlId = 9713, kPanelId = 9710 };
  CReportTransQuery();
  ~CReportTransQuery() override;

  void ShowByLogin();
  BOOL StartQuery();
  LRESULT OnAnswerReady(WPARAM wParam, LPARAM lParam);
  const CString& GetBody() const { return m_body; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL AcceptsSymbolTyping() override { return FALSE; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* pOld);
  afx_msg LRESULT OnDrixNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoginDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void Render(const CString& body);
  void Layout();
  void Subscribe(BOOL bOn);

  CReportLoginWnd m_panel;
  CGoxHtmlCtrl m_html;
  CFont m_font, m_boldFont;
  DrixParamQueryTDF m_query{};
  unsigned long m_nHandle = 0;
  CString m_body;
  CString m_strChannel, m_strKey;  // the push channel subscribed for the account
  CRect m_rcTitle, m_rcAccount;
};
