// CReportMatchViewFX: the report desktop's futures and options fill report (module 11). Until
// the report account is verified it shows the report login panel; then the account's futures
// and options fills from its report messages (type 4), one row per order with its fills summed
// (a combination's second leg a line under it): time, order number, contract, kind, offset,
// the sell and buy prices and contracts, the state, the live price and the source. The account
// line and the band under the grid show the account's futures figures ("Q011", asked of the
// report service asynchronously: the service announces the answer on the account's channel).
#pragma once
#include <functional>
#include <vector>

#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/FutOptFillLayouts.h"

class CReportMatchViewFX : public CReportGridView {
  DECLARE_DYNCREATE(CReportMatchViewFX)
 public:
  enum { kModule = 11, kReportId = 9691 };
  CReportMatchViewFX();
  int Module() const override { return kModule; }

  static const std::vector<CString>& ColumnKeys();
  const std::vector<ReportFutOptFill>& GetFills() const { return m_store.GetFutOptMatchData(); }
  const std::vector<CGroupOrder>& GetRows() const;
  BOOL HasFigures() const { return m_store.GetFuturesFigures() != nullptr; }
  double GetFigure(int i) const { return HasFigures() ? m_store.GetFuturesFigures()[i] : 0; }
  // The live price of a contract (0 without one); the quotes' by default.
  void SetPriceSource(std::function<double(const CString&)> source) { m_price = std::move(source); }
  BOOL RefreshPrices() override;
  // A quote of one pooled contract: the live prices of its rows take it in place (1 when the
  // key took it).
  LRESULT OnDataNotice(WPARAM kind, LPARAM data) override;

 protected:
  BOOL LogsInFromUrl() const override { return TRUE; }
  // Without futures financials (the login's "ShowFutureFin") the figures are neither asked nor
  // shown, and the account line ends in a link to the account's statement.
  const char* QueryCodes() const override { return ShowsFutureFin() ? "Q011" : ""; }
  virtual BOOL ShowsFutureFin() const;
  BOOL HasStatementLink() const override { return !ShowsFutureFin(); }
  int SummaryLines() const override { return ShowsFutureFin() ? 2 : 0; }
  CString TitleLeftText(CDC& dc, int width) override { return TitleWithReportName(dc, width); }
  // The report colour table's account line, figures and negative figures.
  enum { kColorAccountLine = 169, kColorFigure = 170, kColorNegative = 171 };
  BOOL IsAsyncQuery() const override { return TRUE; }
  BOOL UsesMessages() const override { return TRUE; }
  COrderHelper* MessageStore() override { return &m_store; }
  void OnMessages(IMSGData& data, BOOL replace) override;
  LRESULT OnPush(WPARAM kind, CMsgSymbol& symbol) override;
  // The fills and orders come on the service's kind-2 channel, the figures' ready notices on its
  // kind-3 channel.
  int MessageChannelKind() const override { return 2; }
  int ReadyChannelKind() const override { return 3; }
  BOOL HasReport() const override { return !GetFills().empty() || HasFigures(); }
  void ClearReport() override;
  BOOL ReadAnswer(IDrixTDF* answer) override;
  const std::vector<CString>& Keys() const override { return ColumnKeys(); }
  CString ColumnCaption(int i) const override { return CMatchFutOptQueryLayout::Caption(i); }
  int ColumnAlign(int i) const override { return CMatchFutOptQueryLayout::Align(i); }
  int ColumnWidth(int) const override { return 80; }
  // The page's handler: its columns, layout and rows.
  CReportLayoutHandler* PageLayout() override;
  int RowCount() const override { return static_cast<int>(GetRows().size()); }
  void AddRecords() override;
  std::vector<CString> QuotedSymbols() const override;
  UINT TitleText() const override { return 50219; }
  void PaintAccount(CDC& dc, const CRect& rc) override;
  void PaintSummary(CDC& dc, const CRect& rc) override;

  // The messages' futures fills by order, each with its live price, and the futures figures.
  COrderHelper& m_store = GetReportWnd()->GetStore();  // the report window's
  std::unique_ptr<CMatchFutOptQueryLayout> m_layout;
  std::function<double(const CString&)> m_price;
  CCaptionValuePanel m_panel;  // the account line and the summary
};
