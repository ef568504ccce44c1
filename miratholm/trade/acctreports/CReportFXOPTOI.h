// CReportFXOPTOI: the report desktop's futures and options open-interest report (module 12).
// Until the report account is verified it shows the report login panel; then one of three
// pages of the account's positions, asked of the report service asynchronously (the service
// announces each answer on the account's push channel, "12" and the query's ready id): the
// open positions summed by contract and side, the open positions fill by fill, the offset
// positions with their realised profit. Each query also asks the account's futures figures:
// the account line (the account, two money figures) and a band of six figures under the grid.
// "-" (or the mode command) goes to the next page, kept by the main frame (its "FXOIPage");
// a reload or reset of the account's channel asks again. Live prices of the shown contracts
// every second, a price at a limit marked; each page keeps its columns in "ReportViewProperty".
// A user without futures financials ("ShowFutureFin" off) is asked and shown no figures: the
// account line then ends in a link to the account's statement (module 13). The sales desk of
// kind 1 has the fill-by-fill page only, without the legs, fill numbers and margins; the desk of
// kind 0 has its own figure captions.
#pragma once
#include <vector>

#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/OpenInterestData.h"
#include "miratholm/trade/acctreports/OpenInterestLayouts.h"

class CReportFXOPTOI : public CReportGridView {
  DECLARE_DYNCREATE(CReportFXOPTOI)
 public:
  enum { kModule = 12, kReportId = 9691 };
  CReportFXOPTOI();
  int Module() const override { return kModule; }

  // The next page, kept by the main frame (none without one); the new page's columns and its
  // query.
  void NextPage();
  int GetPage() const { return m_nPage; }
  void SetQuoteSource(OpenInterestQuoteSource source) {
    m_quote = std::move(source);
    if (m_layout != nullptr) m_layout->SetQuoteSource(m_quote);
  }
  // The positions the page shows, as the answer store holds them.
  const CPairOrderVector& GetEntries() const;
  BOOL HasFigures() const { return m_store.GetFuturesFigures() != nullptr; }
  double GetFigure(int i) const { return m_store.FuturesFigures()[i]; }
  BOOL RefreshPrices() override;
  // A quote of one pooled contract: its rows in view take it in place (1 when the key took it).
  LRESULT OnDataNotice(WPARAM kind, LPARAM data) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The page's positions; the account's futures figures are their own query (when shown).
  const char* QueryCodes() const override;
  const char* HeaderQueryCode() const override;
  BOOL ReadHeaderAnswer(IDrixTDF* answer) override;
  BOOL IsAsyncQuery() const override { return TRUE; }
  // A report login may bring a desk that lacks the page shown: its page first, then the channel.
  void OnVerified() override;
  LRESULT OnPush(WPARAM kind, CMsgSymbol& symbol) override;
  BOOL HasReport() const override { return !GetEntries().empty() || HasFigures(); }
  void ClearReport() override;
  BOOL ReadAnswer(IDrixTDF* answer) override;
  CReportFXOPTOI(UINT nPanelTitle, const char* fontSizeKey, const char* settingValue, BOOL bSecond);
  // The page's handler (made when the page changed); nullptr on a page the window has not.
  CReportLayoutHandler* PageLayout() override { return Layout(); }
  COpenInterestLayout* Layout() const;
  // The rows' page (OpenInterestData) of the window's page; another number shows nothing.
  virtual int DataPage() const { return m_nPage; }
  virtual int FollowingPage(int page) const { return NextOpenInterestPage(page); }
  const std::vector<CString>& Keys() const override { return OpenInterestKeys(DataPage()); }
  CString ColumnCaption(int i) const override;
  int ColumnAlign(int i) const override;
  int ColumnWidth(int) const override { return 80; }
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  void AddRecords() override;
  std::vector<CString> QuotedSymbols() const override;
  UINT TitleText() const override { return OpenInterestTitle(DataPage()); }
  const char* LayoutName() const override { return OpenInterestLayoutName(DataPage()); }
  void PaintAccount(CDC& dc, const CRect& rc) override;
  void PaintSummary(CDC& dc, const CRect& rc) override;
  CString TitleLeftText(CDC& dc, int width) override { return TitleWithReportName(dc, width); }
  // Without futures financials the account line ends in a link to the account's statement; the
  // second window has none.
  BOOL HasStatementLink() const override { return !m_bSecond && !ShowsFutureFin(); }
  int SummaryLines() const override { return ShowsFutureFin() ? 2 : 0; }
  // The account and its two figures in one row.
  int AccountLines() const override { return 1; }
  std::set<int> ColumnMenuExcluded() const override;
  // Whether the user may see futures financials (the login's "ShowFutureFin"): without them
  // the figures are neither asked nor shown.
  virtual BOOL ShowsFutureFin() const;
  // The sales desk of kind 1 has the fill-by-fill page only, kind 0 its own captions of the
  // figures.
  // The page the window may show: the sales desk of kind 1 sees the fills, whatever was stored.
  void FitPageToDesk();
  // The main frame's page becomes the window's; the window's is given to the frame.
  void TakeFramePage();
  void StorePage();

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnNextPage();
  afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  int m_nPage = 0;
  OpenInterestQuoteSource m_quote;
  // The figures and the positions the queries answered.
  COrderHelper& m_store = GetReportWnd()->GetStore();  // the report window's
  // The rows with their quotes as the page's handler makes them, to tell a quote that changes
  // them.
  std::vector<OpenInterestRow> m_rows;
  const char* m_settingName;
  BOOL m_bSecond;
  mutable std::unique_ptr<COpenInterestLayout> m_layout;
  mutable int m_layoutPage = -1;
  CCaptionValuePanel m_panel;  // the account line and the summary
};

// CReportFXOPTOI2: the second, smaller open-interest report: two pages, the open positions summed
// by contract and side in seven columns (contract, side, price, lots, profit, live price,
// balance) and the open positions fill by fill as the first window shows them. It shares the
// main frame's page with the first window; a page the first window stored that
// it has not (the offset page) shows nothing and asks nothing until the next page. No report
// view hosts it: a host creates it as a child and passes it the report's notices as the report
// views do.
class CReportFXOPTOI2 : public CReportFXOPTOI {
  DECLARE_DYNCREATE(CReportFXOPTOI2)
 public:
  CReportFXOPTOI2();

 protected:
  const char* QueryCodes() const override;
  int DataPage() const override;
  int FollowingPage(int page) const override { return page >= 0 ? (page + 1) % 2 : 0; }
};
