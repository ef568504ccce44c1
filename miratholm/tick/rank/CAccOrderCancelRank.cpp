/*
 * Turns two quote server lists, one for each side, into two tables of ten rows. GetListId picks
 * the pair of lists for an exchange, UpdateListKeys has the keys in m_keys fetch quotes and ticks,
 * and BuildRows reads the ticks held by those keys into m_rows. RedrawNow runs the whole path at
 * once, from an emptied tick buffer to a painted window.
 */
#include "miratholm/tick/rank/CAccOrderCancelRank.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/tick/rank/RankOrder.h"

IMPLEMENT_DYNCREATE(CAccOrderCancelRank, CRankBase)

CString CAccOrderCancelRank::GetListId(int exch, int table) const {
  // Both indexes fold to 0 or 1, so an exchange other than 1 reads the first pair; exchange 1 with
  // table 0 gives "04BB.SH".
  static const char* const ids[2][2] = {{"04AB.SH", "04AA.SH"}, {"04BB.SH", "04BA.SH"}};
  return CString(ids[exch == 1 ? 1 : 0][table == 1 ? 1 : 0]);
}

int CAccOrderCancelRank::GetColumnId(int, int column) const {
  static const int ids[] = {62540, 62541, 62551};
  return column >= 0 && column < 3 ? ids[column] : 0;
}

CString CAccOrderCancelRank::GetListTitle(int list) const {
  CString s;
  if (list == 1 || list == 2) s.LoadString(list == 1 ? 62610 : 62611);
  return s;
}

// Tables count from 0 but titles from 1.
CString CAccOrderCancelRank::GetSideTitle(int table) const { return GetListTitle(table + 1); }

BOOL CAccOrderCancelRank::UpdateListKeys() {
  for (CStockKey* k : m_keys) {
    if (!k) continue;
    k->UpdateQuote();
    k->UpdateTick(1, 0, 0);
  }
  return TRUE;
}

void CAccOrderCancelRank::RedrawNow() {
  for (CStockKey* k : m_keys) {
    if (!k) continue;
    k->ClearBuffer(1);
    k->UpdateQuote();
    k->UpdateData(15);
    k->UpdateTick(1, 0, 0);
  }
  ResetScroll();
  Rebuild();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CAccOrderCancelRank::BuildRows() {
  for (int t = 0; t < 2; ++t) {
    std::vector<Row>& rows = m_rows[t];
    rows.clear();
    CStockKey* key = GetListKey(t);
    // Without a key n is 0, yet the table still gets its ten rows; with 4 ticks, ranks 5 to 10
    // show "--".
    const int n = key ? std::min(key->GetTickCurrentIndex(1), kRows) : 0;
    for (int i = 0; i < kRows; ++i) {
      Row r;
      CString rank;
      rank.Format("%d", i + 1);
      CString code;
      // The index is tested first, so neither a null key nor a tick past the count is read.
      const bool has = i < n && key->GetTickFieldString(1, i, 1, code) != kRankNoValue;
      const CString symbol = has ? FormatRankSymbol(code, true) : CString("--");
      if (symbol != "--") {
        CString name;
        FormatSymbolName(&name, symbol, "", TRUE);
        const long v = key->GetTickField(1, i, 51);
        const CString volume = v == kRankNoValue ? CString("--") : CString(FormatThousands(v).c_str());
        r.symbol = symbol;
        r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{name.IsEmpty() ? symbol : name, 27, DT_LEFT, false, true},
                   Cell{volume, 361, DT_RIGHT, true}};
      } else {
        r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{"--", 27, DT_LEFT, false}, Cell{"--", 27, DT_RIGHT, true}};
      }
      rows.push_back(std::move(r));
    }
  }
}
