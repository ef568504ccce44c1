// CReportTransQuery: the report desktop's transaction statement (module 13). Until the report
// account is verified it shows the report login panel; then it asks the report service for the
// statement page ("Q040") by an asynchronous query: the service announces the answer on the
// account's push channel ("12" and the 16-character ready id), the view fetches it and shows
// the page body under a title line and an account line in an HTML control, at the view's font
// size.
//
// UI thread only: pushes arrive as 0x478, the service's answers as 0x482, both through the stock
// manager's notify list.
#pragma once
#include "miratholm/tick/CPaneHtmlCtrl.h"
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

// The statement text of a "Q040" answer: up to the first zero byte, trailing white space removed.
CString StatementBody(const char* data, int size);
class CFontMgr2;
// The page: the colour scheme's style block with its font sizes filled in around the size (one
// step of the font manager down and up), then the body.
CString StatementPage(const CString& body, const CString& styleBlock, int fontSize, CFontMgr2* fonts);

// The scroll keys of the statement page (page and line up and down, left and right) scroll it;
// TRUE when the key is one.
BOOL ScrollStatementPage(CWnd& page, UINT nChar);

class CReportTransQuery;

// CReportQueryTransWnd: the statement's report window, a child of its view (9712): the page
// control (9713) under the title and account lines, which the view lays out and paints into it
// double-buffered; keys go on to the view.
class CReportQueryTransWnd : public CWnd {
  DECLARE_DYNCREATE(CReportQueryTransWnd)
 public:
  enum { kPageId = 9713 };
  BOOL CreateIn(CReportTransQuery* host, UINT nId);
  CPaneHtmlCtrl& GetPage() { return m_html; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CReportTransQuery* m_pHost = nullptr;
  CPaneHtmlCtrl m_html;
};

class CReportTransQuery : public CReportViewBase {
  DECLARE_DYNCREATE(CReportTransQuery)
 public:
  enum { kModule = 13, kReportId = 9712 };
  CReportTransQuery();
  int Module() const override { return kModule; }
  CReportQueryTransWnd& GetReportWnd() { return m_wnd; }
  // The window's lines and page in its client area, and their painting.
  void LayoutReportWnd(const CRect& client);
  void PaintReportWnd(CDC& dc, const CRect& client);

  const CString& GetBody() const { return m_body; }

 protected:
  const char* QueryCodes() const override { return "Q040"; }
  BOOL IsAsyncQuery() const override { return TRUE; }
  CWnd* ReportWnd() override { return &m_wnd; }
  CWnd* StripWnd() override { return &m_wnd; }
  BOOL HasReport() const override { return !m_body.IsEmpty(); }
  void ClearReport() override;
  BOOL ReadAnswer(IDrixTDF* answer) override;
  void LayoutReport(CRect area) override;
  void PaintReport(CDC& dc, const CRect& client) override;
  void OnFontsChanged() override { Render(m_body.IsEmpty() ? CString("<body></body>") : m_body); }
  // The page takes the scheme's look of the new style.
  void OnColoursChanged() override { OnFontsChanged(); }
  void OnVerified() override { SubscribeReportChannel(TRUE); }
  // The statement's pushes (its ready notices, the resets) come on the service's kind-3 channel.
  int MessageChannelKind() const override { return 3; }
  LRESULT OnPush(WPARAM kind, CMsgSymbol& symbol) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
  // The report colour table's account line.
  enum { kColorAccountLine = 169 };

  void Render(const CString& body);

  CReportQueryTransWnd m_wnd;
  CPaneHtmlCtrl& m_html = m_wnd.GetPage();
  CString m_body;
  CRect m_rcAccount;
  CCaptionValuePanel m_panel;  // the account line
};
