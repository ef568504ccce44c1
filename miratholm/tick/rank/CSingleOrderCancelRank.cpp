/*
 * Fills the two ten-row tables of a rank window from the tick lists of two stock keys, one key per
 * table. BuildTable works in two passes: it copies a list's ticks into m_ranked as plain values,
 * then turns them into text cells in m_rows. New data comes in through UpdateListKeys, through
 * OnHalpDataNotify, which rebuilds just the tables whose keys report an update, or through
 * RedrawNow, which clears the buffers and reloads. The keys must be updated before a table is
 * built, since BuildTable only reads what they hold.
 */
#include "miratholm/tick/rank/CSingleOrderCancelRank.h"

#include <algorithm>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/text/SymbolNames.h"


// BuildTable keeps the list's own order and does not sort with this.
bool CancelRankBefore(const CancelRankEntry& a, const CancelRankEntry& b) {
  if (a.volume != b.volume) return a.volume > b.volume;
  if (a.symbol != b.symbol) return a.symbol < b.symbol;
  if (a.time != b.time) return a.time < b.time;
  return a.price < b.price;
}

IMPLEMENT_DYNCREATE(CSingleOrderCancelRank, CRankBase)

CString CSingleOrderCancelRank::GetListId(int exch, int table) const {
  static const char* const ids[2][2] = {{"03AB.SH", "03AA.SH"}, {"03BB.SH", "03BA.SH"}};
  return CString(ids[exch == 1 ? 1 : 0][table == 1 ? 1 : 0]);
}

// The cut is made on the integer, before the division: 12349 with 3 decimals loses 12349 % 10 = 9,
// and 12340 / 1000 prints as "12.34". The remainder takes the value's sign, so -12349 becomes
// "-12.34". A `decimals` outside 0 to 9 divides by 1.
CString CSingleOrderCancelRank::FormatPrice(long value, int decimals) {
  static const long kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  auto pow10 = [](int d) { return d >= 0 && d <= 9 ? kPow[d] : 1L; };
  // Shown to hundredths: finer digits are cut, not rounded.
  if (decimals - 2 >= 1 && decimals - 2 <= 9) value -= value % pow10(decimals - 2);
  double v = static_cast<double>(value) / static_cast<double>(pow10(decimals));
  v += v < 0 ? -0.000001 : 0.000001;
  CString out;
  out.Format("%.*f", 2, v);
  return out;
}

int CSingleOrderCancelRank::GetColumnId(int, int column) const {
  static const int ids[] = {62540, 62541, 62545, 62546, 62547};
  return column >= 0 && column < 5 ? ids[column] : 0;
}

CString CSingleOrderCancelRank::GetSideTitle(int table) const {
  CString s;
  if (table == 0 || table == 1) s.LoadString(table == 0 ? 62608 : 62609);
  return s;
}

BOOL CSingleOrderCancelRank::UpdateListKeys() {
  for (CStockKey* k : m_keys) {
    if (!k) continue;
    k->UpdateQuote();
    k->UpdateTick(1, 0, 0);
  }
  return TRUE;
}

void CSingleOrderCancelRank::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  if (!m_keys[0] || !m_keys[1]) return;
  // Both keys take every notification, whatever its kind, before the filter below; the update
  // flags are asked only after that.
  for (CStockKey* k : m_keys) k->OnHalpSDataNotify(kind, data);
  if (kind < 3 || kind > 6) return;
  bool changed = false;
  for (int t = 0; t < 2; ++t) {
    CStockKey* k = m_keys[t];
    if (!k->IsQuoteUpdated() && !k->IsTickUpdated(1)) continue;
    k->UpdateQuote();
    k->UpdateTick(1, 0, 0);
    BuildTable(t);
    changed = true;
  }
  // Widths and layout depend on both tables, so they are worked out once, after the loop.
  if (!changed) return;
  MeasureWidths();
  Layout();
  // While a pane splitter is dragged the pane is only marked for a later refresh.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else if (m_hWnd) Invalidate();
}

void CSingleOrderCancelRank::RedrawNow() {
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

void CSingleOrderCancelRank::DrawSideTitle(CDC* dc, CFontRef* titleFont, const RECT& band, int table) {
  DrawSideTitleWithTime(dc, titleFont, band, table);
}

void CSingleOrderCancelRank::BuildRows() {
  for (int t = 0; t < 2; ++t) BuildTable(t);
}

void CSingleOrderCancelRank::BuildTable(int t) {
  // Without its list the table shows ten rows of "--".
  CStockKey* key = GetListKey(t);
  std::vector<CancelRankEntry>& ranked = m_ranked[t];
  ranked.clear();
  // A missing key or an empty list gives no entries, and the second loop then fills all ten rows
  // with dashes.
  const int n = key ? std::min(key->GetTickCurrentIndex(1), kRows) : 0;
  for (int i = 0; i < n; ++i) {
    CString code, when;
    const bool has = key->GetTickFieldString(1, i, 1, code) != kRankNoValue;
    key->GetTickFieldString(1, i, 258, when);
    int hh = 0, mm = 0, ss = 0;
    // "09:31:05" becomes 9 * 3600 + 31 * 60 + 5 = 34265; a text that does not parse counts as 0.
    const long time = std::sscanf(when.GetString(), "%d:%d:%d", &hh, &mm, &ss) == 3 ? hh * 3600L + mm * 60L + ss : 0;
    // An entry is added even for a tick without a symbol, so ranked[i] stays the entry of tick i.
    ranked.push_back(CancelRankEntry{FormatRankSymbol(code, has).GetString(), time, key->GetTickField(1, i, 48),
                                     key->GetTickField(1, i, 51)});
  }
  std::vector<Row>& rows = m_rows[t];
  rows.clear();
  for (int i = 0; i < kRows; ++i) {
    Row r;
    CString rank;
    rank.Format("%d", i + 1);
    if (i < n && ranked[static_cast<size_t>(i)].symbol != "--") {
      const CancelRankEntry& e = ranked[static_cast<size_t>(i)];
      CString name, when, price;
      FormatSymbolName(&name, e.symbol.c_str(), "", TRUE);
      key->GetTickFieldString(1, i, 258, when);
      auto dec = m_decimals.find(e.symbol);
      // Decimals are looked up once per symbol and kept for the window's life, a failed lookup
      // included.
      if (dec == m_decimals.end()) {
        CStockKey k;
        dec = m_decimals.emplace(e.symbol, k.Setup(e.symbol.c_str(), 0, nullptr, "", 0, false) ? k.GetDecimalPt() : -1).first;
      }
      // A price of a symbol the library does not know is left blank.
      if (dec->second >= 0) price = e.price == kRankNoValue || e.price == 0 ? CString("--") : FormatPrice(e.price, dec->second);
      CString volume("--");
      if (e.volume != kRankNoValue) volume = FormatThousands(e.volume).c_str();
      r.symbol = e.symbol.c_str();
      r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{name.IsEmpty() ? CString(e.symbol.c_str()) : name, 27, DT_LEFT, false, true},
                 Cell{when, 74, DT_LEFT, true}, Cell{volume, 361, DT_RIGHT, true}, Cell{price, 364, DT_RIGHT, true}};
    } else {
      r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{"--", 27, DT_LEFT, false}, Cell{"--", 74, DT_LEFT, true},
                 Cell{"--", 361, DT_RIGHT, true}, Cell{"--", 364, DT_RIGHT, true}};
    }
    rows.push_back(std::move(r));
  }
}
