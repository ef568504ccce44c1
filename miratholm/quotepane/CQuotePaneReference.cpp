/*
 * Works out, for rows whose key names member symbols, the row's turnover against the members'
 * summed volume, and keeps that figure current. RebuildRefList gathers the members into a separate
 * stock list, and SubscribeRefList then maps each symbol to its index there and subscribes it. A
 * notification for that list goes through OnRefListNotify, which refreshes the member, and on to
 * UpdateRefDependents, which updates the cells of the rows naming it. GetRefValue needs both the
 * list and its map, so they are built and cleared together.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <cstring>
#include <limits>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

// ---- Reference list: columns 159 and 160 -----------------------------------------------------
//
// A row whose key names member symbols (extended attribute 12 "V1": the stocks a fund is measured
// against) shows in columns 159 and 160 its turnover against the members' volume of the day. The
// members of every row of the list are kept in one list of their own, subscribed, so a member's
// deal updates the rows that name it.

namespace {

// The lowest int marks "no value". GetRefValue accepts only results strictly above it, so a
// computed ratio can't be mistaken for it.
constexpr int kNoRefValue = static_cast<int>(0x80000000u);

bool HoldsItem(const CString& csv, const CString& item) {
  // Expects csv to end with a comma, as BuildRefListSymbols leaves it; otherwise its last item
  // would not be found. The surrounding commas stop partial matches: "B" is not found in "AB,".
  return ("," + csv).Find("," + item + ",") >= 0;
}

// Whether a kind-5 notification lists the deal series (1) among its changed series.
bool NamesDeals(int kind, const HalpNotifyRecord* data) {
  if (kind != HALPS_SYMBOLTICK || !data) return false;
  for (int i = 0; i < HALP_NOTIFY_MAXSERIES; ++i)
    if (data->GetInt16(24 + 2 * i) == 1) return true;
  return false;
}

}  // namespace

BOOL CQuotePaneWnd::BuildRefListSymbols(CString& csv) {
  csv.Empty();
  // With neither column shown there is nothing to collect, so no member list gets created. The
  // FALSE arguments keep this query from clearing the sort.
  if (!m_pStockList || !GetQuoteModeData() || (!IsFieldShown(159, FALSE) && !IsFieldShown(160, FALSE))) return FALSE;
  const int count = m_pStockList->GetCount();
  CStringArray texts;
  const CRowSelection all(static_cast<size_t>(count), 0);
  if (count == 0 || !m_pStockList->GetExtendAttrs(159, texts, &all) || texts.GetSize() != count) return FALSE;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
    if (texts[i].IsEmpty() || texts[i] == "--") continue;
    // Each member once, whole: two funds that share members subscribe them once.
    CStringArray members;
    AppendExtAttrItems(texts[i], &members);
    for (INT_PTR m = 0; m < members.GetSize(); ++m) {
      CString item = members[m];
      item.Trim();
      if (item.IsEmpty() || HoldsItem(csv, item)) continue;
      csv += item;
      csv += ",";
    }
  }
  return !csv.IsEmpty();
}

void CQuotePaneWnd::ReleaseRefList() {
  if (m_pRefList) m_pRefList->Release();
  m_pRefList = nullptr;
  // The map holds indexes into the released list, so it must go with it.
  m_mapRefList.RemoveAll();
}

void CQuotePaneWnd::RebuildRefList() {
  // Releasing first means that a failure further down leaves no list at all; the other methods
  // treat a null m_pRefList as nothing to do.
  ReleaseRefList();
  CString csv;
  CStockMgr* mgr = StockMgr();
  if (!mgr || !BuildRefListSymbols(csv)) return;
  CListID id;
  id.SetData(LISTID_BASEATTR, csv, TRUE);
  CStockList* list = nullptr;
  if (mgr->CreateStockListFor(&id, &list, 1) && list) m_pRefList = list;
}

void CQuotePaneWnd::SubscribeRefList(BOOL noSubscribe) {
  if (!m_pRefList) return;
  CStockList* list = m_pRefList;
  // This extra reference keeps the list alive to the end of the method even if a call below leads
  // to m_pRefList being released.
  list->AddRef();
  m_mapRefList.RemoveAll();
  CRowSelection items;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString symbol;
    list->GetSymbolID(i, symbol, FALSE);
    m_mapRefList.Add(symbol, i);
    items.push_back(i);
  }
  if (!noSubscribe && !items.empty()) {
    list->SubscribeRows(&items, 1);
    // The members' keys and their values of the day, at once: the rows show them before the
    // first member trades.
    list->RefreshQuotes(&items, TRUE);
  }
  list->Release();
}

void CQuotePaneWnd::ResetRefList() {
  RebuildRefList();
  SubscribeRefList(FALSE);
}

int CQuotePaneWnd::GetRefValue(CStockList* ref, const CStockTable* map, CStockKey* key, CString& text) {
  text = "--";
  if (!ref || !map || !key) return kNoRefValue;
  double value = 0;
  if (!key->GetStockValue(value) || !(value > 0)) return kNoRefValue;
  CStringArray members;
  GetExtAttrList(key, &members);
  if (members.IsEmpty()) return kNoRefValue;
  double volume = 0;
  CStockKey* last = nullptr;
  for (INT_PTR m = 0; m < members.GetSize(); ++m) {
    int index = -1;
    // One member that can't be found voids the whole figure, since a partial sum would overstate
    // the ratio.
    if (!map->Lookup(members[m], &index) || index < 0 || index >= ref->GetCount()) return kNoRefValue;
    CStockKey* member = ref->GetStockKey(index);
    if (!member) return kNoRefValue;
    const long v = member->GetField(52);
    // A member without volume adds nothing but does not void the sum.
    if (v != kNoRefValue && v > 0) volume += static_cast<double>(v);
    last = member;
  }
  if (!(volume > 0)) return kNoRefValue;
  const int type = key->GetSymbolType();
  double divisor = volume * 10000;
  if (type == 3 || type == 4) {
    divisor = volume;
  } else if (type == 16) {
    // The unit comes from the last member named, and 0 counts as 1. The loop has run at least once
    // without returning, so last is not null here.
    long unit = last->GetField(128);
    if (unit == kNoRefValue) return kNoRefValue;
    if (unit == 0) unit = 1;
    divisor = static_cast<double>(unit) * volume;
  }
  // For a symbol outside types 3, 4 and 16, a value of 5,000,000 against a volume of 2,000 gives
  // 5,000,000 / 20,000,000 * 1,000,000 = 250,000, shown as "25.0000".
  const double result = value / divisor * 1000000;
  // A ratio past the int range has no cell value.
  if (!(result > std::numeric_limits<int>::min() && result < std::numeric_limits<int>::max())) return kNoRefValue;
  const int r = static_cast<int>(result);
  text.Format("%.4f", r * 0.0001);
  return r;
}

void CQuotePaneWnd::OnRefListNotify(int kind, const HalpNotifyRecord* data) {
  if (!m_pRefList || !data) return;
  std::vector<int> items;
  CStockList* list = m_pRefList;
  if (!list->OnDataNotify(kind, data, &items, &m_mapRefList)) return;
  list->AddRef();
  // Kinds outside this range are ignored, as are ticks that don't list series 1 and list changes
  // whose 16-bit value at offset 20 isn't 1.
  const bool quote = kind >= HALPS_SUNRISE && kind <= HALPS_SYMBOLTICKLISTCHANGE &&
                     !(kind == HALPS_SYMBOLTICK && !NamesDeals(kind, data)) &&
                     !(kind == HALPS_SYMBOLTICKLISTCHANGE && data->GetInt16(20) != 1);
  if (quote)
    for (int item : items) {
      if (item < 0 || item >= list->GetCount()) continue;
      CString symbol;
      list->GetSymbolID(item, symbol, FALSE);
      const CRowSelection one{item};
      // The member is refreshed before its dependents are recalculated, so that they read its new
      // volume.
      list->RefreshQuotes(&one, TRUE);
      UpdateRefDependents(symbol);
    }
  list->Release();
}

void CQuotePaneWnd::UpdateRefDependents(const CString& symbol) {
  if (!m_pDerivedCache || symbol.IsEmpty() || m_listSymbols.empty()) return;
  const int listCount = static_cast<int>(m_listSymbols.size());
  std::vector<int> changed;  // stock indexes
  for (int pos = 0; pos < m_pDerivedCache->GetCount(); ++pos) {
    CStringArray members;
    m_pDerivedCache->GetEntryMemberSymbols(pos, &members);
    bool names = false;
    for (INT_PTR m = 0; m < members.GetSize() && !names; ++m) names = members[m] == symbol;
    if (!names) continue;
    const int index = m_pDerivedCache->GetEntryListIndex(pos);
    if (index < 0 || index >= listCount) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(index)]);
    // Only entries whose update reports a change are redrawn.
    if (key && m_pDerivedCache->UpdateFromQuote(key, nullptr, -2147483648.0, index, &m_widthCache, FALSE, 0))
      changed.push_back(index);
  }
  if (changed.empty()) return;
  // One row list per grid, so each grid is asked to redraw once however many entries changed.
  std::vector<std::vector<int>> rows(m_grids.size());
  ForEachShownSymbolRow([&](int g, int row) {
    for (int index : changed)
      if (m_rows[static_cast<size_t>(row)].nStockIndex == index) rows[static_cast<size_t>(g)].push_back(row);
    return true;
  });
  for (size_t g = 0; g < rows.size(); ++g)
    if (!rows[g].empty()) m_grids[g]->RedrawChangedRows(rows[g].data(), rows[g].size());
  if (m_widthCache.IsWidened()) FitSoon();
}
