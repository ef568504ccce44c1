// Stacked cells of report grids: a CMiratReportRecordItemVariant holds its sub-items, each drawn
// on a line of its own (a fixed height, or an equal share of the cell); rows grow to fit their
// stacked lines (CVariantReportRow). The trade grid that shows them and measures every line in
// its column fit is CMiratVariantReportCtrl of the trade grids. Used by order grids that show
// two dates of an order in one cell. UI thread only.
#pragma once

#include <vector>

#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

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
