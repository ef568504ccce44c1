/*
 * Supplies a warrant's row with values that come from the instrument the warrant is based on.
 * CollectUnderlyingColumns finds which title columns need them, BuildUnderlyingPool pools the
 * distinct underlyings of a row range, and LoadUnderlyingValues reads one number for each pooled
 * id; each step works on what the one before it left. Afterwards OnUnderlyingQuote and
 * RecalcWarrantColumns send shown rows through the derived cache and redraw a row when one of its
 * values changed.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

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

// ---- Warrant underlyings ----------------------------------------------------------------------

namespace {

// The columns whose values come from a warrant's underlying, in the order they are refreshed.
constexpr int kUnderlyingFields[] = {114, 151, 137, 138, 139, 140, 144, 265, 266, 267, 208,
                                     268, 269, 270, 143, 142, 141, 271, 213, 272, 273};
// The columns recomputed when the warrant calculation data change.
constexpr int kWarrantFields[] = {137, 138, 139, 140, 144, 265, 266, 267, 143, 142, 271};
// The signed 32-bit reading of 0x80000000 as a double, which holds it exactly, so a comparison for
// equality with this marker is reliable.
constexpr double kNoUnderlyingValue = -2147483648.0;

}  // namespace

// The result follows the order of the array passed in, not that of the title columns. Without a
// title set it is empty, which turns the underlying columns off in CollectUnderlyingColumns.
std::vector<int> CQuotePaneWnd::TitleFieldsAmong(const int* fields, size_t count) const {
  std::vector<int> out;
  if (m_pTitle)
    for (size_t i = 0; i < count; ++i)
      if (m_pTitle->HasFieldInList(fields[i])) out.push_back(fields[i]);
  return out;
}

// The range is half open: *last is one past the final row. With 50 rows, a screen starting at 40
// and 20 rows to a screen it is 40 to min(50, 60) = 50. A negative screen start counts as 0, and a
// start beyond the rows gives a range over which the caller's loop does nothing.
void CQuotePaneWnd::PooledRowRange(BOOL windowOnly, int* first, int* last) {
  *first = 0;
  *last = m_nRowCount;
  if (windowOnly) {
    *first = std::max(GetScreenStart(), 0);
    *last = std::min(m_nRowCount, *first + GetRowsPerScreen());
  }
}

void CQuotePaneWnd::CollectUnderlyingColumns() {
  m_vecUnderlyingKeys = TitleFieldsAmong(kUnderlyingFields, std::size(kUnderlyingFields));
  // This flag gates building the pool, looking up keys and taking underlying quotes, so it has to
  // be renewed whenever the title's columns change.
  m_bHasUnderlyingColumns = !m_vecUnderlyingKeys.empty();
}

void CQuotePaneWnd::BuildUnderlyingPool(BOOL windowOnly) {
  if (!m_bHasUnderlyingColumns || !GetQuoteModeData() || !m_pStockList) return;
  // Pool and text list are emptied together because LoadUnderlyingValues walks the list and looks
  // up each of its ids in the pool.
  m_poolUnderlying.ClearPoolStockKey();
  m_strUnderlyingList.Empty();
  int first = 0, last = 0;
  PooledRowRange(windowOnly, &first, &last);
  std::vector<CString> pooled;
  for (int r = first; r < last; ++r) {
    if (!IsSymbolRowAt(r)) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(m_rows[static_cast<size_t>(r)].strSymbol);
    CString spot;
    if (!key || !key->GetSpotID(spot) || spot.IsEmpty()) continue;
    // Whole ids: an underlying whose id is part of another's is still pooled.
    if (std::find(pooled.begin(), pooled.end(), spot) != pooled.end()) continue;
    // An id the pool refuses is not remembered, so a later row with the same underlying tries
    // again and the list names only accepted ids.
    if (!m_poolUnderlying.AddPoolStockKey(spot, FALSE, TRUE, FALSE, FALSE)) continue;
    pooled.push_back(spot);
    if (!m_strUnderlyingList.IsEmpty()) m_strUnderlyingList += ",";
    m_strUnderlyingList += spot;
  }
}

// Splits the comma-separated list in place. For "A1,B22" the first comma is at 2, giving "A1" and
// a new start of 3; no comma follows, so the rest, "B22", is the last id.
void CQuotePaneWnd::LoadUnderlyingValues() {
  m_mapUnderlyingValue.clear();
  int start = 0;
  // The test for an empty list is needed on its own: with length 0 the first condition still holds
  // for start 0.
  while (start <= m_strUnderlyingList.GetLength() && !m_strUnderlyingList.IsEmpty()) {
    const int comma = m_strUnderlyingList.Find(',', start);
    const CString id = comma < 0 ? m_strUnderlyingList.Mid(start) : m_strUnderlyingList.Mid(start, comma - start);
    if (CStockKey* key = m_poolUnderlying.GetPoolStockKey(id)) {
      CString text;
      // The number stored is parsed from the text; the returned value serves only to recognise a
      // missing one, as do the texts "--" and the empty one.
      const long v = key->GetFieldString(219, text, 0);
      m_mapUnderlyingValue[id] = (v == static_cast<long>(0x80000000) || text == "--" || text.IsEmpty())
                                     ? kNoUnderlyingValue
                                     : std::atof(text.GetString());
    }
    if (comma < 0) break;
    start = comma + 1;
  }
}

// An id that was not loaded gives the same marker as one loaded without a value, so callers need
// no separate test.
double CQuotePaneWnd::UnderlyingValue(const CString& id) const {
  auto it = m_mapUnderlyingValue.find(id);
  return it == m_mapUnderlyingValue.end() ? kNoUnderlyingValue : it->second;
}

CStockKey* CQuotePaneWnd::UnderlyingKeyOf(CStockKey* key) {
  CString spot;
  if (!m_bHasUnderlyingColumns || !key || !key->GetSpotID(spot) || spot.IsEmpty()) return nullptr;
  return m_poolUnderlying.GetPoolStockKey(spot);
}

CStockKey* CQuotePaneWnd::GetUnderlyingKey(const CString& symbol) { return UnderlyingKeyOf(GetStockKey(symbol)); }

BOOL CQuotePaneWnd::IsUnderlyingInPool(const CString& id) const {
  return !m_strUnderlyingList.IsEmpty() && PoolListHolds(m_strUnderlyingList, id);
}

// The underlying takes its quote once, before the rows are visited, since several shown warrants
// may share it. The value map is not reloaded here: UnderlyingValue still gives what
// LoadUnderlyingValues last stored.
void CQuotePaneWnd::OnUnderlyingQuote(CStockKey* underlying) {
  if (!m_bHasUnderlyingColumns || !m_pStockList || !m_pDerivedCache || !underlying) return;
  underlying->UpdateQuote();
  CString id;
  underlying->GetID(id);
  ForEachShownSymbolRow([&](int g, int row) {
    const CQuoteRow& r = m_rows[static_cast<size_t>(row)];
    CStockKey* key = m_poolKeys.GetPoolStockKey(r.strSymbol);
    CString spot;
    // True means "go on": false would leave out the remaining rows of this grid, not just this
    // one.
    if (!key || !key->GetSpotID(spot) || spot.CompareNoCase(id) != 0) return true;
    bool changed = false;
    // The |= evaluates the call for each field even once changed is true; a short-circuiting ||
    // would leave the later columns stale.
    for (int field : m_vecUnderlyingKeys)
      changed |= m_pDerivedCache->UpdateFromQuote(key, underlying, UnderlyingValue(spot), r.nStockIndex, &m_widthCache,
                                                  FALSE, field) != FALSE;
    if (changed) m_grids[static_cast<size_t>(g)]->RedrawChangedCell(row);
    if (m_widthCache.IsWidened()) FitSoon();
    return true;
  });
}

// Unlike OnUnderlyingQuote, this does not pass over rows without an underlying: they reach the
// cache with a null spot key and the no-value marker.
void CQuotePaneWnd::RecalcWarrantColumns() {
  if (!m_pStockList || !m_pDerivedCache) return;
  std::vector<int> fields;
  for (int f : kWarrantFields)
    if (IsFieldShown(f, FALSE)) fields.push_back(f);
  if (fields.empty()) return;
  ForEachShownSymbolRow([&](int g, int row) {
    const CQuoteRow& r = m_rows[static_cast<size_t>(row)];
    CStockKey* key = m_poolKeys.GetPoolStockKey(r.strSymbol);
    CStockKey* spot = UnderlyingKeyOf(key);
    CString spotID;
    if (key) key->GetSpotID(spotID);
    bool changed = false;
    for (int field : fields)
      changed |= m_pDerivedCache->UpdateFromQuote(key, spot, UnderlyingValue(spotID), r.nStockIndex, &m_widthCache,
                                                  FALSE, field) != FALSE;
    // Asked before the test for dragging, so that a widened value is noticed even when no cell is
    // redrawn.
    if (m_widthCache.IsWidened()) FitSoon();
    // Cells are not redrawn while a column border is dragged.
    if (m_bColumnTracking) return false;
    if (changed) m_grids[static_cast<size_t>(g)]->RedrawChangedCell(row);
    return true;
  });
}
