// CReportView: the report desktop's fill report (module 8). Until the report account is
// verified it shows the report login panel; then the account's fills from its report messages
// (asked of the message service at once, again on each new message of the account's push
// channel, from nothing when the channel's messages were reloaded): a title strip (the page's
// title, the grid's page), an account line, the grid (each row with its fee, tax and net) and a
// summary band (the fills' totals in two rows of six, as the report helper's fill band shows them). Five pages arrange the same fills: by time, the fill query (newest first),
// merged per order, grouped by order number with the fills under each order, summed by buy and
// sell with a row per symbol; "-" (or the mode
// command) goes to the next page, kept by the main frame (its "MatchPage"), which every fill
// report of the frame shows. Each page keeps its columns in "ReportViewProperty".
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/FillLayouts.h"
#include "miratholm/trade/reports/FillReportData.h"

class CReportView : public CReportGridView {
  DECLARE_DYNCREATE(CReportView)
 public:
  enum { kModule = 8, kReportId = 9690 };
  CReportView();
  int Module() const override { return kModule; }

  static const std::vector<CString>& ColumnKeys(int page);
  void NextPage();
  int GetPage() const { return m_nPage; }
  // The account's fills as the pages take them.
  std::vector<ReportFill> GetFills() const;
  BOOL RefreshPrices() override;
  // A quote notice of a pooled symbol (kinds 3 to 6, the symbol's text first): its key takes the
  // quote and the page's rows of that symbol alone show it; 1 once the key took the notice.
  LRESULT OnDataNotice(WPARAM kind, LPARAM data) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL LogsInFromUrl() const override { return TRUE; }
  const char* QueryCodes() const override { return ""; }
  BOOL UsesMessages() const override { return TRUE; }
  COrderHelper* MessageStore() override { return &m_store; }
  void OnMessages(IMSGData& data, BOOL replace) override;
  BOOL HasReport() const override { return !m_store.GetMatchData().empty(); }
  void ClearReport() override;
  BOOL ReadAnswer(IDrixTDF*) override { return FALSE; }
  const std::vector<CString>& Keys() const override;
  CString ColumnCaption(int i) const override;
  int ColumnAlign(int i) const override;
  int ColumnWidth(int i) const override { return CFillLayout::Width(i); }
  int RowCount() const override { return static_cast<int>(m_store.GetMatchData().size()); }
  void AddRecords() override;
  UINT TitleText() const override;
  const char* LayoutName() const override;
  void PaintAccount(CDC& dc, const CRect& rc) override;
  void PaintSummary(CDC& dc, const CRect& rc) override;
  // The account line is one row.
  int AccountLines() const override { return 1; }
  // The report colour table's account text.
  enum { kColorAccountLine = 169 };
  // The page's handler: its columns, layout and records.
  CReportLayoutHandler* PageLayout() override { return Layout(); }
  CFillLayout* Layout();

  void OnVerified() override;
  // The main frame's page becomes the report's (a page it has not: the first, given back).
  void TakeFramePage();

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnNextPage();
  afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  int m_nPage = 0;
  COrderHelper& m_store = GetReportWnd()->GetStore();  // the report window's
  std::unique_ptr<CFillLayout> m_layout;
  CCaptionValuePanel m_panel;  // the summary
};
