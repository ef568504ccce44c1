// CReportFinanceQueryView: the report desktop's financing report (module 10). Until the report
// account is verified it shows the report login panel; then the account's open margin
// positions from the report service (one query of the credit figures "F031" and "F040" and the
// positions "F023", or their fills "F024" in the financing detail of sales-menu kind 0): a title strip (title, page n/m), an account strip (the account with the
// eight figures of its credit summary, among them its maintenance ratio now; the credit
// headers' texts when they hold no summary), the grid (symbol, kind, shares, date, financed amount or
// deposit, collateral, the ratio at the day's close, the ratio now, the price) and a summary
// band of two rows: the day's margin fills from the account's report messages (asked of the message service with the report and again on
// each new message of the account's push channel). A reload or reset of the channel's
// messages queries both services again from an empty report. Prices come from the symbols'
// quotes every second; the ratios follow them. The columns shown are kept in the settings
// ("ReportViewProperty") and changed through the header's context menu.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/FinanceLayouts.h"

class CReportFinanceQueryView : public CReportGridView {
  DECLARE_DYNCREATE(CReportFinanceQueryView)
 public:
  enum { kModule = 10, kGridId = 9692 };
  CReportFinanceQueryView();
  int Module() const override { return kModule; }

  static const std::vector<CString>& ColumnKeys();
  static constexpr const char* kLayoutName = "CFinanceQueryPreData";

  // The price of a symbol for the rows (from its quote by default).
  using PriceSource = double (*)(const CString& strSymbol);
  void SetPriceSource(PriceSource source) { m_price = source; }
  BOOL RefreshPrices() override;
  const std::vector<CCredit>& GetPositions() const;
  // The credit header's text (0) and the margin header's (1).
  CString GetCreditText(int n) const {
    return m_store.GetHeaderText(n == 0 ? COrderHelper::kHeaderCredit : COrderHelper::kHeaderMargin);
  }
  // The credit summary of the last answer; FALSE when its credit header held none.
  BOOL GetCreditSummary(CreditSummary* out) const {
    const CreditSummary* summary = m_store.GetCreditSummary();
    if (summary != nullptr && out != nullptr) *out = *summary;
    return summary != nullptr;
  }
  // The account's maintenance ratio at the live prices, in percent.
  double GetAccountRatio() const { return m_helper.GetMaintenanceRatio() * 100.0; }
  const std::vector<ReportMessageFill>& GetMessageFills() const { return m_store.GetMatchData(); }

 protected:
  // The windows of sales-menu kind 0 show the financing detail (the fills behind the positions,
  // "F024"), the others the positions themselves ("F023").
  BOOL ShowsFillDetail() const;
  const char* QueryCodes() const override { return ShowsFillDetail() ? "F031,F040,F024" : "F031,F040,F023"; }
  const char* LayoutName() const override;
  BOOL HasReport() const override { return !GetPositions().empty(); }
  void ClearReport() override;
  BOOL ReadAnswer(IDrixTDF* answer) override;
  const std::vector<CString>& Keys() const override;
  CString ColumnCaption(int i) const override;
  int ColumnAlign(int i) const override;
  int ColumnWidth(int i) const override { return i == 0 ? 90 : 96; }
  BOOL ReadsStoredSort() const override { return FALSE; }
  int RowCount() const override { return static_cast<int>(GetPositions().size()); }
  void AddRecords() override;
  // The page's handler: its columns, layout and rows.
  CReportLayoutHandler* PageLayout() override;
  std::vector<CString> QuotedSymbols() const override;
  UINT TitleText() const override { return 50140; }
  void PaintAccount(CDC& dc, const CRect& rc) override;
  void PaintSummary(CDC& dc, const CRect& rc) override;
  // The day's margin fills in two rows.
  int SummaryLines() const override { return 2; }
  // The credit band's longest column holds four figures.
  int AccountLines() const override { return 4; }
  BOOL UsesMessages() const override { return TRUE; }
  COrderHelper* MessageStore() override { return &m_store; }
  void OnMessages(IMSGData& data, BOOL replace) override;
  // A report login may bring a desk of the other kind: its page's handler and columns first.
  void OnVerified() override;

  PriceSource m_price = nullptr;
  // The credit and margin headers, the credit positions and the account's report messages.
  COrderHelper& m_store = GetReportWnd()->GetStore();  // the report window's
  std::unique_ptr<CFinanceQueryPreLayout> m_layout;
  BOOL m_bDetailLayout = FALSE;  // the handler is the financing detail's
  CCaptionValuePanel m_panel;  // the summary
  CReportSummaryPanel m_creditPanel;  // the credit figures in the account strip
};
