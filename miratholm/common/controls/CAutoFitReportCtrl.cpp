/*
 * Measures the visible columns, compares their sum with the client width and then sets the new
 * widths in one batch. Both public calls go through Fit, which runs FitOnce and repeats it when
 * the header and the report area still differ. Cells are measured one by one through the virtual
 * MeasureItemWidth, so the cost grows with records times columns. A control in virtual mode is
 * fitted by its captions alone.
 */
#include "miratholm/common/controls/CAutoFitReportCtrl.h"

#include <algorithm>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/paint/DCGuards.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportPaintManager.h"

IMPLEMENT_DYNCREATE(CAutoFitReportCtrl, CXTPReportControl)

namespace {
// Room the header keeps for a column's sort triangle, and the padding of a fitted column.
constexpr int kSortTriangleRoom = 27;
constexpr int kFitPadding = 6;
}  // namespace

// Uses the font already selected into pDC, so the caller selects it first. A caption of 40 with an
// icon of 16 and a sort triangle needs 40 + 16 + 2 + 27 = 85.
int CAutoFitReportCtrl::MeasureColumnCaption(CDC* pDC, CXTPReportColumn* pColumn) {
  int width = pDC->GetTextExtent(pColumn->GetCaption()).cx;
  if (pColumn->GetIconID() != XTP_REPORT_NOICON) {
    CXTPImageManager* images = GetImageManager();
    width += (images ? images->GetIconSize().cx : 0) + 2;
  }
  if (pColumn->HasSortTriangle()) width += kSortTriangleRoom;
  return width;
}

void CAutoFitReportCtrl::MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pMaxWidth) {
  CXTPReportPaintManager* pm = GetPaintManager();
  // On every early return the width stays as it was, so a column of blank cells ends up as wide as
  // its caption.
  if (!pColumn || !pRecord || !pm || !pMaxWidth || !GetSafeHwnd()) return;
  CXTPReportRecordItem* item = pRecord->GetItem(pColumn);
  if (!item) return;
  CString caption = item->GetCaption(pColumn);
  if (caption.IsEmpty()) return;
  CClientDC dc(this);
  CFontSelector font(&dc, &pm->m_fontCaption);
  int width = dc.GetTextExtent(COrderUtil::ConvertNumber(caption, -1)).cx;
  *pMaxWidth = std::max(*pMaxWidth, width);
}

void CAutoFitReportCtrl::AutoFitColumns(BOOL bStretch, const ColumnMinWidth* pMinWidth) { Fit(bStretch, pMinWidth, nullptr); }

void CAutoFitReportCtrl::AutoFitColumnsList(BOOL bStretch, const std::vector<ColumnMinWidth>* pMinWidths) {
  Fit(bStretch, nullptr, pMinWidths);
}

void CAutoFitReportCtrl::Fit(BOOL bStretch, const ColumnMinWidth* pMinWidth, const std::vector<ColumnMinWidth>* pMinWidths) {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // One repeat at most: a scroll bar that comes and goes with each fit cannot keep this running.
  FitOnce(bStretch, pMinWidth, pMinWidths);
  // A scroll bar that came or went changes the width to fit.
  if (m_pReportHeader && m_pReportHeader->GetWidth() != m_rcReportArea.Width()) FitOnce(bStretch, pMinWidth, pMinWidths);
}

void CAutoFitReportCtrl::FitOnce(BOOL bStretch, const ColumnMinWidth* pMinWidth,
                                 const std::vector<ColumnMinWidth>* pMinWidths) {
  std::vector<CXTPReportColumn*> columns;
  GetColumns()->GetVisibleColumns(columns);
  if (columns.empty()) return;
  CXTPReportPaintManager* pm = GetPaintManager();
  if (!pm) return;

  // Wanted widths: auto-size columns by their content, the others as they are.
  std::vector<int> wanted(columns.size());
  std::vector<bool> fitted(columns.size(), false);
  int autoCount = 0;
  {
    CClientDC dc(this);
    CFontSelector font(&dc, &pm->m_fontCaption);
    CXTPReportRecords* records = GetRecords();
    const int recordCount = records->IsVirtualMode() ? 0 : records->GetCount();
    for (size_t i = 0; i < columns.size(); ++i) {
      CXTPReportColumn* column = columns[i];
      int w = MeasureColumnCaption(&dc, column);
      for (int r = 0; r < recordCount; ++r) MeasureItemWidth(column, records->GetAt(r), &w);
      // A column that is not fitted keeps its present width but still counts in the sum below.
      if (!column->IsAutoSize() || w == 0) {
        wanted[i] = column->GetWidth();
        continue;
      }
      wanted[i] = w + kFitPadding;
      fitted[i] = true;
      ++autoCount;
    }
  }
  if (autoCount == 0) return;

  CRect client;
  GetClientRect(&client);
  int sum = 0;
  for (int w : wanted) sum += w;
  // Negative on overflow: wanted widths of 110, 120 and 100 in a client of 300 leave -30.
  int spare = client.right - sum - client.left;
  // The callers name columns by item index, which need not match the position among the visible
  // ones; -1 means the column is not shown.
  auto indexOf = [&](int itemIndex) -> int {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i]->GetItemIndex() == itemIndex) return static_cast<int>(i);
    return -1;
  };
  if (spare <= 0) {
    if (pMinWidth) {
      int i = indexOf(pMinWidth->first);
      // With spare -30, a column of 110 and a minimum of 90 stops at 90, and the other 10 pixels
      // still overflow.
      if (i >= 0) wanted[i] = std::max(pMinWidth->second, wanted[i] + spare);
    } else if (pMinWidths) {
      int remaining = spare;
      for (const ColumnMinWidth& entry : *pMinWidths) {
        int i = indexOf(entry.first);
        if (i < 0) continue;
        // With -30 to absorb, a first entry of 110 with minimum 90 becomes 90 and leaves -10. A
        // second of 120 with minimum 60 then becomes 110, and the positive rest ends the loop.
        int candidate = wanted[i] + remaining;
        wanted[i] = std::max(candidate, entry.second);
        remaining = candidate - entry.second;
        if (remaining >= 0) break;
      }
    }
  } else if (bStretch) {
    // The remainder goes out one pixel at a time from the left: 11 spare pixels over three columns
    // add 4, 4 and 3. The early return above keeps autoCount from being zero here.
    int share = spare / autoCount, extra = spare % autoCount;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (!fitted[i]) continue;
      wanted[i] += share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    }
  }

  // The widths change between BeginUpdate and EndUpdate, so the control does not redraw for each
  // column.
  BeginUpdate();
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i]->IsAutoSize()) columns[i]->SetWidth(wanted[i]);
  EndUpdate();
}
