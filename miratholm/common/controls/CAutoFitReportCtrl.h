// CAutoFitReportCtrl: the report control of the program's grids with column auto-fit. A fit
// gives every visible auto-size column the width of its widest content: the caption (with room
// for its icon and sort triangle) and, through the virtual MeasureItemWidth, each record's cell
// in that column; spare width is shared among the auto-size columns when asked, and when the
// columns overflow the client, the named columns give way down to their minimum widths.
// Controls that draw cells of their own kind override MeasureItemWidth. UI thread only.
#pragma once

#include <utility>
#include <vector>

#include "platform/xtp/CXTPReportControl.h"

class CAutoFitReportCtrl : public CXTPReportControl {
  DECLARE_DYNCREATE(CAutoFitReportCtrl)
 public:
  // (column item index, minimum width)
  using ColumnMinWidth = std::pair<int, int>;

  CAutoFitReportCtrl() = default;
  ~CAutoFitReportCtrl() override = default;

  // Fits the visible columns; when they overflow the client, the column of the pair's item index
  // shrinks, at most to the pair's minimum. With bStretch spare width goes to the auto-size
  // columns. Nothing while the client area is empty.
  virtual void AutoFitColumns(BOOL bStretch, const ColumnMinWidth* pMinWidth);
  // The same with a list: overflowing columns shrink in list order, each at most to its minimum,
  // until the overflow is absorbed; columns outside the list never shrink.
  virtual void AutoFitColumnsList(BOOL bStretch, const std::vector<ColumnMinWidth>* pMinWidths);
  // Raises *pMaxWidth to the width of the record's cell in the column: its caption as display
  // text (thousands grouped) in the paint manager's caption font. Never lowers it; nothing
  // without a record, a column or a paint manager.
  virtual void MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pMaxWidth);

 protected:
  // The caption, icon and sort-triangle room of a column's header cell.
  int MeasureColumnCaption(CDC* pDC, CXTPReportColumn* pColumn);

 private:
  void Fit(BOOL bStretch, const ColumnMinWidth* pMinWidth, const std::vector<ColumnMinWidth>* pMinWidths);
  void FitOnce(BOOL bStretch, const ColumnMinWidth* pMinWidth, const std::vector<ColumnMinWidth>* pMinWidths);
};
