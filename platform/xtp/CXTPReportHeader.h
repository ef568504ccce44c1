// The report control's column header: draws the column captions through the paint manager,
// sorts on a click (a click on the first sort column flips its direction; on another column it
// becomes the only sort column, ascending; with Shift it is added to the order), resizes a column
// when its right divider is dragged and fits it to its contents when the divider is
// double-clicked. A pressed caption dragged sideways moves its column: a mark shows where it
// lands (before the column under the cursor when in its left half, after it in its right half)
// and the release puts it there and tells the parent XTP_NM_REPORT_COLUMNORDERCHANGED; such a
// drag sorts nothing. With automatic column sizing the auto-size columns share the report's
// width.
//
// With the group-by area shown, a caption dragged into it groups the rows by its column, at the
// place of the mark between the area's boxes; a box dragged within the area moves its column in
// the groups order, and dragged out of it (onto the header or elsewhere) ungroups it. The parent
// hears XTP_NM_REPORT_GROUPORDERCHANGED with the column. A click on a box turns its groups
// around, as a click on the grouped column's caption does.
//
// The control hands the header its mouse messages (in client coordinates) while the mouse is
// over the header or the header holds the capture.
#pragma once

#include <vector>

#include "platform/xtp/XTPReportDefines.h"

class CXTPReportColumns;

class CXTPReportHeader : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportHeader)
 public:
  CXTPReportHeader();
  CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns);
  ~CXTPReportHeader() override;

  CXTPReportControl* GetControl() const { return m_pControl; }
  // The control a header made without one belongs to (SetReportHeader calls it).
  void SetControl(CXTPReportControl* pControl, CXTPReportColumns* pColumns);
  CXTPReportColumns* GetColumns() const { return m_pColumns; }

  virtual void Draw(CDC* pDC, CRect rcHeader, int nLeftOffset);
  virtual void DrawGroupByControl(CDC* pDC, CRect rcGroupBy);
  virtual void DrawFooter(CDC* pDC, CRect rcFooter, int nLeftOffset);

  // The column whose header cell holds the point (client coordinates), or NULL.
  virtual CXTPReportColumn* HitTest(CPoint ptPoint) const;
  // The column whose right divider is at the point, or NULL.
  CXTPReportColumn* HitTestResize(CPoint ptPoint) const;

  virtual void OnLButtonDown(CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnLButtonDblClk(CPoint point);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  // A right click on the header (client coordinates): XTP_NM_REPORT_HEADER_RCLICK with the column
  // under the point and the point in screen coordinates.
  virtual void OnContextMenu(CPoint ptClick);
  // A click that changes the sort order: the column becomes first (or flips its direction).
  virtual void OnColumnClick(CXTPReportColumn* pColumn, BOOL bAdd);
  void CancelMouseMode();
  BOOL IsMouseMode() const { return m_pResizeColumn != nullptr || m_pDragColumn != nullptr; }
  // While a column is dragged to another place: the index in the columns it is put before
  // (the column count for the end); -1 when none is dragged.
  int GetDropIndex() const { return m_bMoving ? m_nDropIndex : -1; }
  // While a column is dragged over the group-by area: the place in the groups order it goes to;
  // -1 otherwise.
  int GetGroupDropIndex() const { return m_bMoving ? m_nGroupDropIndex : -1; }
  // The boxes of the group columns in the group-by area, in the groups order (client coordinates).
  std::vector<CRect> GetGroupBoxRects() const;

  void SetAutoColumnSizing(BOOL bAutoColumnSizing);
  BOOL IsAutoColumnSizing() const { return m_bAutoColumnSizing; }
  // Fits the auto-size columns into the width (automatic sizing only).
  virtual void AdjustColumnsWidth(int nTotalWidth);
  // Sum of the visible columns' widths.
  int GetWidth() const;
  // Sets the column to the width of its widest caption and cell.
  virtual void BestFit(CXTPReportColumn* pColumn);

  void AllowColumnSort(BOOL bAllow) { m_bAllowColumnSort = bAllow; }
  BOOL IsAllowColumnSort() const { return m_bAllowColumnSort; }
  void AllowColumnResize(BOOL bAllow) { m_bAllowColumnResize = bAllow; }
  BOOL IsAllowColumnResize() const { return m_bAllowColumnResize; }
  void AllowColumnReorder(BOOL bAllow) { m_bAllowColumnReorder = bAllow; }
  BOOL IsAllowColumnReorder() const { return m_bAllowColumnReorder; }
  // The column being pressed (drawn in the pressed colours), or NULL.
  CXTPReportColumn* GetDraggingColumn() const { return m_pDragColumn; }
  CXTPReportColumn* GetResizingColumn() const { return m_pResizeColumn; }

  // Pixels either side of a divider that grab it, and how far a pressed caption moves before
  // it drags its column.
  static constexpr int kResizeGrip = 4;
  static constexpr int kDragStart = 5;

 protected:
  CXTPReportControl* m_pControl = nullptr;
  CXTPReportColumns* m_pColumns = nullptr;
  BOOL m_bAutoColumnSizing = TRUE;
  BOOL m_bAllowColumnSort = TRUE;
  BOOL m_bAllowColumnResize = TRUE;
  BOOL m_bAllowColumnReorder = TRUE;
  BOOL m_bMoving = FALSE;  // the pressed column is being dragged to another place
  int m_nDragStartX = 0, m_nDragStartY = 0;
  int m_nDropIndex = -1;
  int m_nGroupDropIndex = -1;
  BOOL m_bFromGroupBy = FALSE;  // the dragged column was picked from the group-by area
  int GroupDropIndexAt(CPoint point) const;
  void DrawGroupDropMark(CDC* pDC, CRect rcGroupBy, const std::vector<CRect>& boxes);
  void EndGroupDrag(CXTPReportColumn* pColumn, CPoint point);
  int DropIndexAt(CPoint point) const;
  CXTPReportColumn* m_pDragColumn = nullptr;
  CXTPReportColumn* m_pResizeColumn = nullptr;
  int m_nResizeStartX = 0;
  int m_nResizeStartWidth = 0;
};
