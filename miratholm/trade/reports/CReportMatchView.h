// CReportMatchView: the fill report window of the trade desktop. Under the query view's title
// bar it draws a title line (the page's title on the left, its place "n/5" on the right), an
// account line, a report grid and a summary band of two rows of figures. Its five pages
// arrange the same fills of the selected account (by time, the fill query, merged per order,
// grouped by order number with the fills under each order, summed by buy and sell); the page
// button goes to the next page and the page is kept by the main frame (its "MatchPage"), so
// the frame's next fill report opens on it. Which columns show and which one sorts is kept per page in
// "ReportViewProperty". Of trade type 1 it reports a futures and options account's fills.
//
// UI thread only; the query runs through the query cycle of CViewTitleBase.
#pragma once
#include <vector>

#include "miratholm/trade/reports/FillReportData.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/xtp/CXTPReportControl.h"

constexpr UINT kFillReportGridId = 9703;
constexpr UINT kReportPageButtonId = 9704;

class CReportMatchView : public CViewTitleBase {
  DECLARE_DYNCREATE(CReportMatchView)
 public:
  CReportMatchView();

  void SetTradeType(DWORD dwType) override;
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override {
    return IsFutOpt() ? IsFutOptAccount(pAccount) : IsStockAccount(pAccount);
  }
  BOOL IsFutOpt() const { return GetTradeType() == 1; }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void ClearData() override;
  int UpdateDisplay() override;

  // Goes to the next page and shows the held fills on it.
  void NextPage();
  int GetPage() const { return m_nPage; }
  CString GetPageTitle() const;
  const std::vector<ReportFill>& GetFills() const { return m_fills; }
  const FillSummary& GetSummary() const { return m_summary; }
  // The summary band's figures as drawn: row 0 or 1, figure 0-2 (caption, value).
  CString GetSummaryCaption(int nRow, int nFigure) const;
  CString GetSummaryValue(int nRow, int nFigure) const;
  CXTPReportControl& GetGrid() { return m_grid; }
  // The column keys of the grid, by item index.
  static const std::vector<CString>& ColumnKeys();
  // Stores the grid's visible columns and sort for the page.
  void SaveLayout();
  // Shows or hides the column of the item index and stores the page's layout; the last
  // visible column stays. FALSE when nothing changed.
  BOOL ToggleColumn(int nItem);
  // The rectangles of the strips (client coordinates).
  CRect GetTitleLineRect() const { return m_rcTitle; }
  CRect GetSummaryRect() const { return m_rcSummary; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  void PaintBackground(CDC* pDC, const CRect& rc) override;
  afx_msg void OnPageButton();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  void BuildColumns();
  void ShowRows();
  void Layout(int cx, int cy);
  CString LayoutName() const;

  CXTPReportControl m_grid;
  CButton m_pageButton;
  CFont m_font, m_boldFont;
  int m_nPage = 0;
  std::vector<ReportFill> m_fills;
  FillSummary m_summary;
  CString m_strServerTime;
  CRect m_rcTitle, m_rcAccount, m_rcSummary;
};

// The page's rows as records of the grid (a group row with its rows as children).
void AddFillPageRecords(CXTPReportControl& grid, int nPage, const std::vector<ReportFill>& fills);

// Links the report view classes into the program (they are made by class name).
void RegisterReportViewClasses();
