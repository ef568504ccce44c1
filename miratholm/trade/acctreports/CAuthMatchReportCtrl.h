// CAuthMatchReportCtrl: the grid of the account report windows. It fits its columns to their
// content (the caption and every row's text, in the paint manager's text font) and spreads the
// spare width over them, and tells its parent (0x401) after every scroll through its own bar or
// the wheel, so the window's page indicator follows.
//
// CMiratReportPaintManager: the report grids' painter: the trade grids' header look with rows
// alternating between two background colours that the report window chooses.
#pragma once
#include <utility>
#include <vector>

#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "platform/xtp/CXTPReportControl.h"

constexpr UINT kMsgReportScrolled = 0x401;
// To the view hosting the grid: a cell naming a symbol was clicked (wParam: the symbol identifier
// text, lParam 0).
constexpr UINT kMsgReportLinkSymbol = 0x601;

// A report cell: its text and, for a figure, its number, by which the column sorts (a cell
// without a number sorts by its text). A cell that colours its text keeps one colour per report
// colour style and draws the one of its colour index, so a switch of the style recolours it
// without the row being built again (CReportHelper::ApplyColorStyle).
class CAuthMatchReportRecordItemText : public CXTPReportRecordItemText {
  DECLARE_DYNCREATE(CAuthMatchReportRecordItemText)
 public:
  static constexpr double kNoNumber = -2147483648.0;
  explicit CAuthMatchReportRecordItemText(LPCTSTR szText = "", double dNumber = kNoNumber)
      : CXTPReportRecordItemText(szText), m_dNumber(dNumber) {}
  double GetNumber() const { return m_dNumber; }
  void SetNumber(double dNumber) { m_dNumber = dNumber; }
  double GetValue() const { return m_dNumber; }
  void SetValue(double dValue) { m_dNumber = dValue; }
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;

  int GetColorIndex() const { return m_nColorIndex; }
  // The cell's text colour (GetTextColor) follows: the list's entry at the index once a colour
  // was stored.
  void SetColorIndex(int nIndex);
  // Stores the colour at the current colour index, the list growing with 0 entries up to it.
  void SetIndexedTextColor(COLORREF clr);
  const std::vector<COLORREF>& GetTextColors() const { return m_textColors; }
  // The colour the text is drawn in with the given colour of the row: the list's entry at the
  // colour index when the index lies inside the list, else the row's. A cell no colour was ever
  // stored for keeps the row's colour (the grid's own text colour).
  COLORREF TextColorFor(COLORREF clrRow) const;
  // The text colour under each style (the rising colour in one, the falling in another ...),
  // then the index of the style shown now.
  void SetStyleTextColors(const COLORREF (&colors)[2], int nStyle);
  void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
  // The grid's metrics, the row then shown as not selected: report rows never show a selection.
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
  // A cell whose tip is a symbol identifier (code, dot, market) is a link: the hand over it, and
  // a click sends the symbol to the view hosting the grid.
  BOOL IsSymbolLink() const { return GetTooltip().Find('.') >= 0 ? TRUE : FALSE; }
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;

 private:
  double m_dNumber;
  int m_nColorIndex = 0;
  std::vector<COLORREF> m_textColors = std::vector<COLORREF>(2, 0);
  bool m_bColored = false;
};

class CAuthMatchReportCtrl : public CXTPReportControl {
  DECLARE_DYNCREATE(CAuthMatchReportCtrl)
 public:
  // A column named by its item index (-1 names none) and the width it may shrink to.
  using ShrinkColumn = std::pair<int, int>;
  // The widths the shown columns' content asks for, in the order they are shown, and how many
  // of them may stretch (their auto-size flag): a stretching column takes its caption (with its
  // icon and sort triangle) or its widest cell, plus 6; any other column never goes below its
  // present width. Empty without records or a painter.
  struct ColumnWidths {
    std::vector<CXTPReportColumn*> columns;
    std::vector<int> widths;
    int nStretch = 0;
  };
  ColumnWidths MeasureColumnWidths();

  // Fits the columns to their content. When they overflow, the listed columns in turn give up
  // the overflow, each not below its minimum; with room to spare and bFill, the stretching
  // columns share it (the first ones a pixel more for the remainder). Only stretching columns
  // take their new widths.
  virtual void BestFitColumnsEx(BOOL bFill, const std::vector<ShrinkColumn>& shrink);
  virtual void BestFitColumns(BOOL bFill, int nItemIndex, int nMinWidth);
  // Back to an empty grid without columns, its vertical bar cleared.
  virtual void ResetContent();
  // Removes every record; the columns stay.
  void ResetContent(BOOL bUpdateControl) { CXTPReportControl::ResetContent(bUpdateControl); }
  BOOL IsVScrollBarShown() const { return (GetStyle() & WS_VSCROLL) != 0 ? TRUE : FALSE; }
  BOOL IsHScrollBarShown() const { return (GetStyle() & WS_HSCROLL) != 0 ? TRUE : FALSE; }

  void OnDraw(CDC* pDC) override;
  CXTPReportRow* CreateRow() override;

  // The notice the parent gets when a click ends on a header column (a sort, a column dragged
  // or sized): it stores the column layout then.
  static constexpr UINT kNmHeaderClicked = XTP_NM_REPORT_SORTORDERCHANGED;

 protected:
  // The paging and arrow keys scroll the rows (and the columns sideways) rather than move the
  // focused row.
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

  void TellScrolled();
  // One measuring and sizing pass; FALSE when there was nothing to size.
  BOOL FitOnce(BOOL bFill, const std::vector<ShrinkColumn>& shrink);
};

// Visits the records a report grid shows, each top-level record once in the order shown
// (whatever is expanded), or the records in their order before the grid has rows.
class CReportRowWalker {
 public:
  static CReportRowWalker Begin(CXTPReportControl* pControl);
  static CReportRowWalker End(CXTPReportControl* pControl);
  void Next();
  CXTPReportRecord* Get() const;
  // Not past the end (the end walker is not looked at).
  BOOL IsValid(const CReportRowWalker& end) const;

 private:
  CXTPReportRows* m_pRows = nullptr;
  CXTPReportRow* m_pRow = nullptr;
  CXTPReportRecords* m_pRecords = nullptr;
  int m_nRecord = -1;
};

class CMiratReportPaintManager : public CLombRepPaintMgr {
  DECLARE_DYNCREATE(CMiratReportPaintManager)
 public:
  CMiratReportPaintManager();
  // Even and odd row backgrounds (-1: the control's background); the previous pair.
  std::pair<COLORREF, COLORREF> SetRowBackColors(COLORREF clrEven, COLORREF clrOdd);
  std::pair<COLORREF, COLORREF> GetRowBackColors() const { return {m_clrEven, m_clrOdd}; }
  void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) override;
  // A caption cell: the header gradient, a divider, the caption at its column's alignment when it
  // fits (centred or at the right edge, else from the left) and the sort triangle after it.
  void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                  BOOL bDrawExternal = FALSE) override;

 private:
  COLORREF m_clrEven = (COLORREF)-1, m_clrOdd = (COLORREF)-1;
};
