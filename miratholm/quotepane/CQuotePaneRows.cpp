/*
 * Builds the pane's rows from the list's symbols and section titles, puts them in order and hands
 * them to the grids. RebuildRows drives this: it builds in list order, then restores the saved
 * order, sorts again or keeps list order, and passes the rows on last, once their order is
 * settled. SaveOrder writes the two index arrays that RestoreSavedSort later reads back.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

// ---- Rows ----------------------------------------------------------------------------------

int CQuotePaneWnd::GetShownRowCount() const {
  // m_nRowCount includes the group rows: with 12 rows of which 2 are group rows, 10 are shown when
  // subtitles are off.
  return m_bShowSubTitle ? m_nRowCount : m_nRowCount - m_nGroupRowCount;
}

void CQuotePaneWnd::BuildRows() {
  std::vector<CSubTitleRecord> titles;
  if (m_pStockList)
    for (const auto& [pos, text] : m_pStockList->GetSections()) titles.push_back({pos, text});
  const int count = static_cast<int>(m_listSymbols.size());
  m_nGroupRowCount = BuildQuoteRows(
      m_rows, count, [this](int i) { return m_listSymbols[static_cast<size_t>(i)]; }, titles);
  if (CQuoteModeData* settings = GetQuoteModeData()) settings->SetSubTitleCnt(m_nGroupRowCount);
}

// The leading :: reaches the free function; unqualified, the name would find this method instead.
void CQuotePaneWnd::RestoreListOrder() { ::RestoreListOrder(m_rows, m_bShowSubTitle, m_bPartialSort); }

BOOL CQuotePaneWnd::RestoreSavedSort() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return FALSE;
  const int column = settings->GetSortColumn();
  // A warrant page keeps the order it was saved in whatever column it came from.
  CPageViewWnd* view = GetPageViewWnd();
  const CPageData* page = view ? view->GetActivePage() : nullptr;
  const bool warrantPage = page && page->GetName().Find("Warrant") >= 0;
  // Has a side effect: if the saved column is no longer shown, IsFieldShown also clears the sort
  // here and in the settings. A warrant page skips the test and so keeps its sort.
  if (!warrantPage && (column < 0 || !IsFieldShown(column, TRUE))) return FALSE;
  CUIntArray* inList = settings->GetSortIdxInList();
  CUIntArray* byIndex = settings->GetSortIdx();
  // The saved order fits only a list of the same length, group rows included. If symbols were
  // added or removed since, it is refused.
  if (!inList || !byIndex || inList->GetSize() == 0 || inList->GetSize() != m_nRowCount ||
      byIndex->GetSize() != inList->GetSize())
    return FALSE;
  std::vector<int> positions;
  for (int i = 0; i < inList->GetSize(); ++i) positions.push_back(static_cast<int>(inList->GetAt(i)));
  if (!ApplySavedRowOrder(m_rows, positions)) return FALSE;
  // The sort key and state are taken over only after the order has been applied, so a refused
  // order leaves them alone.
  m_nSortKey = column;
  m_nSortState = settings->GetAscending();
  return TRUE;
}

void CQuotePaneWnd::SaveOrder() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  // The order is kept in list order too: a received sort text compares with it, and a warrant
  // page restores it whatever its state.
  CUIntArray inList, stockIndex;
  std::vector<int> a, b;
  SaveRowOrder(m_rows, a, b);
  for (size_t i = 0; i < a.size(); ++i) {
    inList.Add(static_cast<UINT>(a[i]));
    stockIndex.Add(static_cast<UINT>(b[i]));
  }
  settings->SetSortIdxInList(inList);
  settings->SetSortIdx(stockIndex);
}

void CQuotePaneWnd::RebuildRows(BOOL keepOrder) {
  m_rows.clear();
  BuildRows();
  // Must be set before RestoreSavedSort, which checks the saved order's length against it.
  m_nRowCount = static_cast<int>(m_rows.size());
  const BOOL restored = keepOrder && RestoreSavedSort();
  // The state is read after the restore attempt, which may have reset it to 0 when the sort column
  // is gone; the rows then stay in list order.
  if (m_nSortState != 0 && !restored) {
    RestoreListOrder();
    SelectActiveSymbolRow();
    // When the order is to be kept, sorting again needs a real column; a negative key leaves list
    // order.
    if (!keepOrder || m_nSortKey >= 0) SortRows(m_nSortKey);
  } else if (m_nSortState == 0) {
    RestoreListOrder();
    SelectActiveSymbolRow();
  } else {
    SelectActiveSymbolRow();
  }
  PassRowsToGrids();
}

void CQuotePaneWnd::PassRowsToGrids() {
  for (CQuoteGridWnd* grid : m_grids) {
    grid->SetRows(m_rows, GetShownRowCount());
    grid->SetRowCount(GetShownRowCount());
    grid->SetShowGroupRows(m_bShowSubTitle);
  }
}

BOOL CQuotePaneWnd::FindSymbolRow(const char* symbol, int* row) const {
  *row = -1;
  if (!symbol || !*symbol) return FALSE;
  // Group rows are skipped and the comparison is exact, including case. When nothing matches, *row
  // stays -1.
  for (int i = 0; i < m_nRowCount && i < static_cast<int>(m_rows.size()); ++i)
    if (m_rows[static_cast<size_t>(i)].strSymbol.Compare(symbol) == 0 && !m_rows[static_cast<size_t>(i)].IsGroupRow()) {
      *row = i;
      return TRUE;
    }
  return FALSE;
}

BOOL CQuotePaneWnd::ListHasSymbol(const CString& symbol) const {
  // Held across both the null check and the lookup, so the list can't be replaced between them by
  // code taking the same lock.
  CReadWriteLockScope lock(&m_lockStockList, TRUE);
  return m_pStockList && m_pStockList->ContainsSymbol(symbol);
}

// Looks for the field in each title level, at least one. When it isn't found, or there is no title
// or settings yet, clearSort also drops the current sort, so callers that only want to ask pass
// FALSE.
BOOL CQuotePaneWnd::IsFieldShown(int field, BOOL clearSort) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (m_pTitle && settings) {
    for (int level = 0; level < std::max(1, m_pTitle->GetLevelCount()); ++level)
      for (int c = 0; c < m_pTitle->GetCount(); ++c)
        if (m_pTitle->GetFieldAt(level, c) == field) return TRUE;
  }
  if (clearSort) {
    m_nSortKey = -1;
    m_nSortState = 0;
    if (settings) settings->SetSort(-1, 0);
  }
  return FALSE;
}
