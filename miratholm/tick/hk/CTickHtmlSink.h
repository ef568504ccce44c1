// CTickHtmlSink: the one browser window of a tick pane. The pane's page children
// (CTickHtmlSinkBaseWnd) borrow it while they are shown: the child takes the window in, tells it
// its page kind and asks it to load. The sink makes the page address of the pane's symbol from
// the configuration's address pattern of URL type 7 (page kind, symbol type, sub type), loads it
// with the sign-on headers, keeps the pages' style sheet in step with the pane's font size and
// the colour scheme, answers the pages' "CSSTYPE" and "TickSubMode" questions, and hands keys,
// the wheel and the focus to the tick pane.
//
// A pane's sink is made on its first request (ForPane) and lives as long as its window, which
// is always inside the pane: it goes with the pane's window tree.
//
// UI thread only.
#pragma once
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/web/CHtmlViewWnd.h"

class CTickPaneWnd;

class CTickHtmlSink : public CHtmlViewWnd {
  DECLARE_DYNCREATE(CTickHtmlSink)

 public:
  static constexpr UINT kStrWebTitle = 40000;
  static constexpr UINT kStrPageTitle = 58401;
  static constexpr UINT kStrNoData = 42068;
  static constexpr UINT kStrMarketSymbol = 60085;
  static constexpr int kUrlTypeTickPage = 7;
  static constexpr UINT kCmdFontLarger = 6105;
  static constexpr UINT kCmdFontSmaller = 6106;
  static constexpr UINT kCmdFontReset = 6107;

  CTickHtmlSink();
  ~CTickHtmlSink() override;

  // The pane's sink, its window made (hidden, inside the pane) on the first call; NULL when the
  // window cannot be made.
  static CTickHtmlSink* ForPane(CTickPaneWnd* pane);
  // The pane's sink when it has one; NULL otherwise.
  static CTickHtmlSink* FindForPane(CTickPaneWnd* pane);
  // How many sinks exist (one per pane that asked).
  static int SinkCount();

  void SetPageKind(int kind) { m_nPageKind = kind; }
  int GetPageKind() const { return m_nPageKind; }
  BOOL IsHosted() const { return m_bHosted; }
  const CString& GetStyleSheet() const { return m_strStyleSheet; }
  CFontSetting& GetFontSetting() { return m_font; }

  // The page address of a symbol: the pattern's first three integer places get the page kind,
  // the symbol type and the sub type (-1 and -1 for the market's own symbol), filled in
  // literally (the configured text is never a format).
  static CString BuildPageUrl(const CString& pattern, int pageKind, BOOL marketSymbol, int symbolType, int subType);
  // The scheme's style-sheet text with its font-size places filled around the base size
  // (smaller and larger: one step of the font size table each way, 0 off the table).
  static CString FillFontSizes(const CString& sheet, int baseSize);

  void OnInitialUpdate() override;
  BOOL NavigateUrl(const CString& url, BOOL bKeepScheme, BOOL bRecordHistory) override;
  void SetSymbol(const CString& symbol) override { OnInitialUpdate(); }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The pane's font is taken again and the style sheet reapplied (its settings changed).
  void ApplyPaneFont();
  void ApplyStyleSheet();

  // ---- The external object ----
  void OnPageTitleChange(const CString& url, const CString& title) override;
  // The page's area, symbol and mode; the neighbour symbols it gave before are kept.
  void SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) override;
  void GetViewSize(CString& size) override;
  void OnDocumentComplete(const CString& url) override;
  void GetLoginValue(const CString& name, const CString& arg, int flag, CString& value) override;
  void SetNamedValue(const CString& key, const CString& value) override;
  void GetNamedValue(const CString& key, CString& value) override;

 protected:
  BOOL UsesOwnCtrl() const override { return TRUE; }
  void PostNcDestroy() override;
  CTickPaneWnd* FindPane();
  void ShowNoDataPage();
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnPaint();
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnReload(WPARAM, LPARAM);
  afx_msg LRESULT OnColorSetChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefreshPage(WPARAM, LPARAM);
  afx_msg LRESULT OnActivatePane(WPARAM, LPARAM);
  afx_msg void OnFontCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nPageKind = 16;
  BOOL m_bHosted = FALSE;
  CString m_strStyleSheet;
  CFontSetting m_font;
  CString m_strSymbol;
  CTickPaneWnd* m_pPane = nullptr;  // the pane whose sink this is
};
