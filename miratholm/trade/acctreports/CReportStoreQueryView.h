// CReportStoreQueryView: the report desktop's inventory (module 9). Until the report account is
// verified it shows the report login panel; then the account's holdings from the report service
// (one query of the credit figures "F031" and "F040" and the holdings "F011"): a title strip
// (title, page n/m), an account block (the account, the report date, the credit figures), the
// grid (symbol, the live price and change ratio, and for cash, margin and short positions the
// previous, bought, sold, remaining and usable shares, then the total remaining) and a summary
// band: the holdings' remaining shares by kind, and the day's fills from the account's report
// messages (bought and sold shares and amounts, the fills, what they leave the account). Prices
// come from the symbols' quotes every second. The columns shown are kept in the
// settings ("ReportViewProperty") and changed through the header's context menu.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/StoreLayouts.h"
#include "miratholm/trade/reports/FillReportData.h"

class CReportStoreQueryView : public CReportGridView {
  DECLARE_DYNCREATE(CReportStoreQueryView)
 public:
  enum { kModule = 9, kReportId = 9691 };
  CReportStoreQueryView();
  int Module() const override { return kModule; }

  static const std::vector<CString>& ColumnKeys();
  static constexpr const char* kLayoutName = "CStoreQueryData";

  // The live price and change ratio (percent) of a symbol; FALSE without a quote.
  using QuoteSource = BOOL (*)(const CString& strSymbol, double* price, double* changeRatio);
  void SetQuoteSource(QuoteSource source) { m_quote = source; }
  BOOL RefreshPrices() override;
  // A quote of one pooled symbol: its rows' live cells take it in place and the figures follow
  // (1 when the key took it).
  LRESULT OnDataNotice(WPARAM kind, LPARAM data) override;
  const std::vector<StockHolding>& GetHoldings() const;
  // The account's credit ratio at the live prices of the store's credit positions, as of the
  // last answer or quote.
  double GetCreditRatio() const { return m_helper.GetMaintenanceRatio(); }

 protected:
  const char* QueryCodes() const override { return "F031,F040,F011"; }
  BOOL HasReport() const override { return !GetHoldings().empty(); }
  // Two panels of two rows each: the holdings, then the day's fills.
  int SummaryLines() const override { return 4; }
  // The account block holds the eight credit figures in four rows.
  int AccountLines() const override { return 4; }
  void ClearReport() override;
  BOOL ReadAnswer(IDrixTDF* answer) override;
  const std::vector<CString>& Keys() const override { return ColumnKeys(); }
  CString ColumnCaption(int i) const override;
  CString ColumnMenuCaption(int i) const override;
  int ColumnAlign(int i) const override { return i == 0 ? DT_LEFT : DT_RIGHT; }
  int ColumnWidth(int i) const override { return CStoreQueryLayout::Width(i); }
  int RowCount() const override { return static_cast<int>(GetHoldings().size()); }
  void AddRecords() override;
  // The page's handler: its header, columns, layout and rows.
  CReportLayoutHandler* PageLayout() override;
  std::vector<CString> QuotedSymbols() const override;
  UINT TitleText() const override { return 50110; }
  // The account block's own colour, the credit figures' and the plain texts' alike.
  enum { kColorStoreAccount = 129 };
  void PaintAccount(CDC& dc, const CRect& rc) override;
  void PaintSummary(CDC& dc, const CRect& rc) override;
  BOOL UsesMessages() const override { return TRUE; }
  COrderHelper* MessageStore() override { return &m_store; }
  void OnMessages(IMSGData& data, BOOL replace) override;
  // The credit positions take their symbols' prices and the credit ratio follows them.
  void RecomputeCreditRatio();

  QuoteSource m_quote = nullptr;
  // The headers, the holdings with their report date and the account's report messages.
  COrderHelper& m_store = GetReportWnd()->GetStore();  // the report window's
  std::unique_ptr<CStoreQueryLayout> m_layout;
  CCaptionValuePanel m_panel;  // the summary
  CReportSummaryPanel m_creditPanel;  // the credit figures in the account block
};
