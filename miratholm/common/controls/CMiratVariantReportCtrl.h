// The stacked-cell report control: a report control whose cells may show several values one
// below the other. Such a cell is a CMiratReportRecordItemVariant holding its sub-items, each
// drawn on a line of its own (a fixed height, or an equal share of the cell); rows grow to fit
// their stacked lines (CVariantReportRow) and the column auto-fit measures every sub-item.
// Used by order grids that show two dates of an order in one cell. UI thread only.
#pragma once

#include <vector>

#include "miratholm/common/controls/CAutoFitReportCtrl.h"

class CMiratReportRecordItemVariant : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CMiratReportRecordItemVariant)
 public:
  CMiratReportRecordItemVariant() = default;
  ~CMiratReportRecordItemVariant() override = default;

  // Appends a line: the item (taken over; it lives and dies with this item) and its height in
  // pixels (0 or less: an equal share of the cell). Returns the item.
  CXTPReportRecordItem* AddSubItem(CXTPReportRecordItem* pItem, int nLineHeight);
  // NULL outside 0 .. count - 1.
  CXTPReportRecordItem* GetSubItem(int nIndex) const;
  CXTPReportRecord* GetSubItems() { return &m_subItems; }
  int GetSubItemCount() const { return m_subItems.GetItemCount(); }
  int GetLineHeight(int nIndex) const;

  // Each sub-item on its line, in its own metrics and colour, clipped to the line.
  void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
  // Cells of fewer than two lines compare as plain items; cells of two or more lines sort after
  // them and are equal among themselves, so a sort keeps their order.
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;

 private:
  CXTPReportRecord m_subItems;
  std::vector<int> m_lineHeights;
};

// A row as high as its tallest stacked cell needs: 4 pixels of room per non-empty line.
class CVariantReportRow : public CXTPReportRow {
 public:
  int GetHeight(CDC* pDC, int nWidth) override;
};

class CMiratVariantReportCtrl : public CAutoFitReportCtrl {
  DECLARE_DYNCREATE(CMiratVariantReportCtrl)
 public:
  CMiratVariantReportCtrl() = default;
  ~CMiratVariantReportCtrl() override = default;

  CXTPReportRow* CreateRow() override;
  // Stacked cells measure every sub-item (empty ones count 0), other cells their caption; each
  // as display text in the paint manager's text font.
  void MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pMaxWidth) override;
};
