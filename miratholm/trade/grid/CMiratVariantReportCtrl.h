// The trade grid whose cells may stack values one below the other (CMiratReportRecordItemVariant,
// each value on a line of its own): its rows grow to fit their stacked lines (CVariantReportRow)
// and its column fit measures every stacked value as display text. UI thread only.
#pragma once

#include "miratholm/common/controls/CMiratVariantReportCtrl.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"

class CMiratVariantReportCtrl : public CLombReportCtrl {
  DECLARE_DYNCREATE(CMiratVariantReportCtrl)
 public:
  CMiratVariantReportCtrl() = default;
  ~CMiratVariantReportCtrl() override = default;

  CXTPReportRow* CreateRow() override;
  // Stacked cells measure every sub-item (empty ones count 0), other cells their caption; each
  // as display text in the paint manager's text font. The width is only ever raised.
  void MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pMaxWidth) override;
};
