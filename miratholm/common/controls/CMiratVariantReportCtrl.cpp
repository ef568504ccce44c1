/*
 * Draws, sorts and measures report cells that stack several captions in one cell. AddSubItem fills
 * two lists in step, the sub-items and their line heights, and OnDrawCaption walks both by one
 * index. While drawing, the caller's own argument and metrics structures are lent to one sub-item
 * after another, so the cell's rectangle and metrics have to be put back at the end.
 * CVariantReportRow takes the captions of the same sub-items to work out how high the row must be.
 */
#include "miratholm/common/controls/CMiratVariantReportCtrl.h"

#include <algorithm>

#include "miratholm/common/paint/DCGuards.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/xtp/CXTPReportPaintManager.h"

IMPLEMENT_DYNCREATE(CMiratReportRecordItemVariant, CXTPReportRecordItem)

namespace {
// Room above and below each stacked line.
constexpr int kLinePadding = 4;
}  // namespace

CXTPReportRecordItem* CMiratReportRecordItemVariant::AddSubItem(CXTPReportRecordItem* pItem, int nLineHeight) {
  if (!pItem) return nullptr;
  m_lineHeights.push_back(nLineHeight);
  m_subItems.AddItem(pItem);
  return pItem;
}

CXTPReportRecordItem* CMiratReportRecordItemVariant::GetSubItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_subItems.GetItemCount()) return nullptr;
  return m_subItems.GetItem(nIndex);
}

int CMiratReportRecordItemVariant::GetLineHeight(int nIndex) const {
  // A sub-item added straight through GetSubItems has no stored height; the 0 returned here makes
  // OnDrawCaption give it an equal share.
  if (nIndex < 0 || nIndex >= static_cast<int>(m_lineHeights.size())) return 0;
  return m_lineHeights[static_cast<size_t>(nIndex)];
}

void CMiratReportRecordItemVariant::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                  XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl || !pMetrics) return;
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  const int count = m_subItems.GetItemCount();
  if (!pm || count == 0) return;
  CDC* pDC = pDrawArgs->pDC;
  const CRect cell = pDrawArgs->rcItem;
  const int lineFlags = DT_VCENTER | DT_SINGLELINE;
  pDrawArgs->nTextAlign |= lineFlags;
  // Every line starts from the cell's own metrics, so one sub-item's colour does not carry over
  // to the next line.
  const XTP_REPORTRECORDITEM_METRICS cellMetrics = *pMetrics;
  int top = cell.top;
  for (int i = 0; i < count; ++i) {
    int height = GetLineHeight(i);
    // The share divides the whole cell by the number of lines: 41 pixels and 2 lines give 20 each,
    // with one pixel left over.
    if (height <= 0) height = (cell.bottom - cell.top) / count;
    CRect line(cell.left, top, cell.right, top + height);
    top += height;
    pDrawArgs->rcItem = line;
    int saved = 0;
    CRgn clip;
    if (!pDC->IsPrinting()) {
      // RGN_AND can only narrow the clip. Without the save here and the restore after drawing, the
      // second line would be cut down to its overlap with the first and hardly show.
      saved = pDC->SaveDC();
      clip.CreateRectRgn(line.left, line.top - 1, line.right, line.bottom);
      pDC->SelectClipRgn(&clip, RGN_AND);
    }
    CXTPReportRecordItem* sub = m_subItems.GetItem(i);
    *pMetrics = cellMetrics;
    // The sub-item sets its colours first; the caption is stored after that, so it replaces any
    // text the call left in the metrics.
    sub->GetItemMetrics(pDrawArgs, pMetrics);
    pMetrics->strText = sub->GetCaption(pDrawArgs->pColumn);
    pDC->SetTextColor(pMetrics->clrForeground);
    pm->DrawItemCaption(pDrawArgs, pMetrics);
    if (!pDC->IsPrinting()) pDC->RestoreDC(saved);
    clip.DeleteObject();
  }
  *pMetrics = cellMetrics;
  pDrawArgs->rcItem = cell;
  pDrawArgs->nTextAlign &= ~lineFlags;
}

int CMiratReportRecordItemVariant::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CMiratReportRecordItemVariant*>(pItem);
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  const int mine = GetSubItemCount() >= 2 ? 1 : 0, theirs = other->GetSubItemCount() >= 2 ? 1 : 0;
  // One line against three gives 0 - 1 = -1, and two against three gives 0.
  if (mine != theirs) return mine - theirs;
  return mine == 0 ? CXTPReportRecordItem::Compare(pColumn, pItem) : 0;
}

int CVariantReportRow::GetHeight(CDC* pDC, int nWidth) {
  int base = CXTPReportRow::GetHeight(pDC, nWidth);
  CXTPReportRecord* record = GetRecord();
  CXTPReportControl* control = GetControl();
  if (!pDC || !record || !control) return base;
  CXTPReportPaintManager* pm = control->GetPaintManager();
  // Extents depend on the selected font, so the paint manager's text font is put into the DC
  // before any caption is measured.
  CFontSelector font(pDC, pm ? &pm->m_fontText : nullptr);
  int tallest = 0;
  for (int i = 0; i < record->GetItemCount(); ++i) {
    auto* variant = dynamic_cast<CMiratReportRecordItemVariant*>(record->GetItem(i));
    if (!variant) continue;
    CXTPReportColumn* column = control->GetColumns()->Find(i);
    int sum = 0;
    for (int s = 0; s < variant->GetSubItemCount(); ++s) {
      CString caption = variant->GetSubItem(s)->GetCaption(column);
      // Two captions 16 pixels high need 2 * (16 + 4) = 40; an empty caption adds nothing, not
      // even the padding.
      if (!caption.IsEmpty()) sum += pDC->GetTextExtent(caption).cy + kLinePadding;
    }
    tallest = std::max(tallest, sum);
  }
  // The plain row height is the lower limit, so a row without stacked cells keeps it.
  return std::max(tallest, base);
}
