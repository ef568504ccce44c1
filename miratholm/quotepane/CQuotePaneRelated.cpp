/*
 * Fills columns 66 and 217 of a row from the contract related to its symbol. CollectRelatedColumns
 * has to run first, because the pool, lookup and update methods return at once while its flag is
 * unset. BuildRelatedPool then pools the contracts and records which one each symbol uses;
 * LoadRelatedCells fills the cells from that map, and OnRelatedQuote updates them when a
 * contract's quote arrives.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <iterator>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

// ---- Related contracts ------------------------------------------------------------------------

namespace {

// The columns read from a row's related contract.
constexpr int kRelatedFields[] = {66, 217};
constexpr double kNoUnderlyingValue = -2147483648.0;
// The futures every Taiwan-market index of sub-exchange "T" is related to.
constexpr const char* kTaiwanIndexFutures = "TY.TF";

}  // namespace

// Matches whole items only: "TY" is not found in "TY.TF". An empty id is refused because ",,"
// would be found in an empty list.
bool CQuotePaneWnd::PoolListHolds(const CString& list, const CString& id) {
  return !id.IsEmpty() && ("," + list + ",").Find("," + id + ",") >= 0;
}

void CQuotePaneWnd::CollectRelatedColumns() {
  m_vecRelatedKeys = TitleFieldsAmong(kRelatedFields, std::size(kRelatedFields));
  m_bHasRelatedColumns = !m_vecRelatedKeys.empty();
}

void CQuotePaneWnd::BuildRelatedPool(BOOL windowOnly) {
  if (!m_bHasRelatedColumns || !GetQuoteModeData() || !m_pStockList) return;
  // Pool, id list and map describe the same contracts, so all three are emptied before being
  // refilled. The early return above leaves them as they were.
  m_poolRelated.ClearPoolStockKey();
  m_strRelatedList.Empty();
  m_mapRelated.clear();
  CStockMgr* mgr = StockMgr();
  int first = 0, last = 0;
  PooledRowRange(windowOnly, &first, &last);
  for (int r = first; r < last; ++r) {
    if (!IsSymbolRowAt(r)) continue;
    const CString& symbol = m_rows[static_cast<size_t>(r)].strSymbol;
    CStockKey* key = m_poolKeys.GetPoolStockKey(symbol);
    if (!key) continue;
    CString related, sub;
    // A market that lists no such futures relates its indices through the quote library, as
    // every other symbol.
    if (key->GetSymbolType() == 2 && key->GetSubExchange(sub) && sub.CompareNoCase("T") == 0 &&
        (m_poolRelated.GetPoolStockKey(kTaiwanIndexFutures) ||
         m_poolRelated.AddPoolStockKey(kTaiwanIndexFutures, FALSE, TRUE, FALSE, FALSE))) {
      related = kTaiwanIndexFutures;
    } else if (mgr) {
      CStockList* list = nullptr;
      if (mgr->GetRelatedSymbolList(key, 7, &list) && list) {
        // Only the first related symbol is used; an empty list leaves the row without a contract.
        if (list->GetCount() > 0) list->GetSymbolID(0, related, FALSE);
        list->Release();
      }
    }
    if (related.IsEmpty()) continue;
    CStockKey* relatedKey = m_poolRelated.GetPoolStockKey(related);
    // Rows sharing a contract share one pooled key, so it is added only when not there yet.
    if (!relatedKey && m_poolRelated.AddPoolStockKey(related, FALSE, TRUE, FALSE, FALSE))
      relatedKey = m_poolRelated.GetPoolStockKey(related);
    if (!relatedKey) continue;
    // The contract goes by its own id: the quote library's notifications name it so.
    CString pooled;
    if (!relatedKey->GetID(pooled, 0) || pooled.IsEmpty()) pooled = related;
    // Recorded before the duplicate check, since each row needs its own mapping while the id list
    // names a contract once.
    m_mapRelated[symbol] = pooled;
    if (PoolListHolds(m_strRelatedList, pooled)) continue;
    if (!m_strRelatedList.IsEmpty()) m_strRelatedList += ",";
    m_strRelatedList += pooled;
  }
}

CStockKey* CQuotePaneWnd::GetRelatedKey(const CString& symbol) {
  if (!m_bHasRelatedColumns) return nullptr;
  auto it = m_mapRelated.find(symbol);
  return it == m_mapRelated.end() ? nullptr : m_poolRelated.GetPoolStockKey(it->second);
}

BOOL CQuotePaneWnd::IsRelatedInPool(const CString& id) const { return PoolListHolds(m_strRelatedList, id); }

void CQuotePaneWnd::OnRelatedQuote(CStockKey* related, BOOL force) {
  if (!m_bHasRelatedColumns || !m_pStockList || !m_pDerivedCache || !related) return;
  // The key takes in its new quote before any cell is computed from it.
  related->UpdateQuote();
  CString id;
  related->GetID(id);
  ForEachShownSymbolRow([&](int g, int row) {
    const CQuoteRow& r = m_rows[static_cast<size_t>(row)];
    auto it = m_mapRelated.find(r.strSymbol);
    // Returning true moves on to the next row. The walk also goes on after a match, as several
    // rows may share this contract.
    if (it == m_mapRelated.end() || it->second.CompareNoCase(id) != 0) return true;
    CStockKey* key = m_poolKeys.GetPoolStockKey(r.strSymbol);
    if (!key) return true;
    bool changed = false;
    // The |= does not short-circuit, so the second column is updated even when the first has
    // already changed.
    for (int field : m_vecRelatedKeys)
      changed |= m_pDerivedCache->UpdateFromQuote(key, nullptr, related, kNoUnderlyingValue, r.nStockIndex,
                                                  &m_widthCache, force, field) != FALSE;
    if (changed) m_grids[static_cast<size_t>(g)]->RedrawChangedCell(row);
    if (m_widthCache.IsWidened()) FitSoon();
    return true;
  });
}

void CQuotePaneWnd::LoadRelatedCells() {
  if (!m_bHasRelatedColumns || !m_pDerivedCache) return;
  for (const auto& [symbol, related] : m_mapRelated) {
    int index = -1;
    // Symbols outside the current row window have no entry to fill.
    if (!m_mapWindowRows.Lookup(symbol, &index)) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(symbol);
    CStockKey* relatedKey = m_poolRelated.GetPoolStockKey(related);
    if (!key || !relatedKey) continue;
    for (int field : m_vecRelatedKeys)
      m_pDerivedCache->UpdateFromQuote(key, nullptr, relatedKey, kNoUnderlyingValue, index, &m_widthCache, FALSE, field);
    // Filled, not changed: a new row window shows no change cues.
    if (CDerivedQuoteEntry* entry = m_pDerivedCache->FindEntry(index))
      for (int field : m_vecRelatedKeys) {
        const int column = m_pDerivedCache->LookupColumn(field);
        // The column may be absent from the cache or lie beyond this entry's items, so both bounds
        // are checked.
        if (column >= 0 && column < entry->GetItemCount()) entry->GetItem(column)->SetValue(0);
      }
  }
}
