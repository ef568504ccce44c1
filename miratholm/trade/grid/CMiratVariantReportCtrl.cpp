/*
 * Supplies the grid's rows and measures one record's cell at a time, so passing the same width
 * through for several records leaves the widest in it.
 */
#include "miratholm/trade/grid/CMiratVariantReportCtrl.h"

#include <algorithm>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/paint/DCGuards.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportPaintManager.h"

IMPLEMENT_DYNCREATE(CMiratVariantReportCtrl, CLombReportCtrl)

CXTPReportRow* CMiratVariantReportCtrl::CreateRow() { return new CVariantReportRow; }

void CMiratVariantReportCtrl::MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pMaxWidth) {
  CXTPReportPaintManager* pm = GetPaintManager();
  // Measuring needs a window for the device context; on any early return the width stays as given.
  if (!pColumn || !pRecord || !pm || !pMaxWidth || !GetSafeHwnd()) return;
  CXTPReportRecordItem* item = pRecord->GetItem(pColumn);
  if (!item) return;
  CClientDC dc(this);
  // Declared after dc, so it is destroyed while dc still exists.
  CFontSelector font(&dc, &pm->m_fontText);
  auto measure = [&](CXTPReportRecordItem* cell) {
    CString caption = cell->GetCaption(pColumn);
    // The caption "123456789" is measured as "123,456,789".
    int width = caption.IsEmpty() ? 0 : dc.GetTextExtent(COrderUtil::ConvertNumber(caption, -1)).cx;
    *pMaxWidth = std::max(*pMaxWidth, width);
  };
  // A stacked cell's own caption is not measured, only its lines.
  if (auto* variant = dynamic_cast<CMiratReportRecordItemVariant*>(item)) {
    for (int s = 0; s < variant->GetSubItemCount(); ++s) measure(variant->GetSubItem(s));
  } else {
    measure(item);
  }
}
