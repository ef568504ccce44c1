/*
 * Fills the financing query and financing detail pages of a report grid from the answer's credit
 * positions, then keeps each row's price and ratio current as quotes arrive. Both LoadRecords
 * methods turn a position into an order record through PositionOrder and add a row holding that
 * order and the symbol's pooled key. The quote methods walk the grid's rows, reach the order again
 * through the row's record and rewrite its two live cells through SetLiveCells. Columns are
 * described by parallel tables of keys, captions and alignments, so a column's index has to mean
 * the same in all three.
 */
#include "miratholm/trade/acctreports/FinanceLayouts.h"

#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/reports/ReportRows.h"

namespace {

constexpr int kColumnCount = 9;
const UINT kCaptions[kColumnCount] = {50150, 50151, 50056, 50154, 50155, 50156, 50157, 50158, 50159};
const int kAlign[kColumnCount] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_CENTER, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT};
// Ten columns here against nine in the query; the entries follow the order of the detail's Keys().
constexpr int kDetailColumnCount = 10;
// The detail is the sales desk of kind 0: its shares column has that desk's caption.
const UINT kDetailCaptions[kDetailColumnCount] = {50150, 50151, 50051, 50153, 50154, 50155, 50156, 50157, 50158, 50159};
const int kDetailAlign[kDetailColumnCount] = {DT_LEFT,  DT_CENTER, DT_RIGHT, DT_RIGHT, DT_CENTER,
                                              DT_RIGHT, DT_RIGHT,  DT_RIGHT, DT_RIGHT, DT_RIGHT};

// A position of the answer as the rows take it; FALSE for one that cannot be read.
BOOL PositionOrder(const CCredit& p, CReportOrder* o) {
  // The import comes first because the shares copied below are the ones it fills in. After a
  // failure the order is not to be used, and both callers skip the position.
  if (!o->ImportOrder(p)) return FALSE;
  // The live ratio is worked out from MatchVol, so a position's whole volume counts as filled.
  o->MatchVol = o->Vol;
  o->OrderTime = COrderUtil::ConvertTime(std::atoi(p.date.GetString()), 0);
  // Rounds to the nearest whole amount, halves away from zero: 1234.5 becomes 1235.
  o->Collateral = std::llround(p.first);
  o->Guarantee = std::llround(p.second);
  o->StoredRatio = p.closeRatio;
  return TRUE;
}

// Two-leg orders (kinds 3 and 6) never take quotes.
BOOL TakesQuotes(const COrder& order) { return order.DealType != 3 && order.DealType != 6; }

// TRUE means the cell exists and was written, not that its value differs from before. A missing
// record, an index past the row's cells or a cell that is not numeric gives FALSE. Without a text
// the caption is left as it was.
BOOL SetNumber(CXTPReportRecord* rec, int i, double value, const CString* text) {
  auto* cell = rec != nullptr && i < rec->GetItemCount() ? dynamic_cast<CXTPReportRecordItemNumber*>(rec->GetItem(i)) : nullptr;
  if (cell == nullptr) return FALSE;
  cell->SetValue(value);
  if (text != nullptr) cell->SetCaption(*text);
  return TRUE;
}

// The key's price (field 48) as it shows it; "--" without one.
CString PriceText(const CStockKey* key) {
  CString shown;
  // The lowest 32-bit value marks a price that is not there; an empty text is treated the same
  // way.
  const long v = key->GetFieldString(48, shown, 0);
  return v != static_cast<long>(0x80000000) && !shown.IsEmpty() ? shown : CString("--");
}

// Converts the order's symbol to the pool's form before the lookup and refreshes the quote, so
// callers read current fields. The result is null without a pool or a key, which callers have to
// allow for.
CStockKey* PooledKey(CStockkeyPoolMgr* pPool, const CString& id) {
  CStockKey* key = pPool != nullptr ? pPool->GetPoolStockKey(GetKelvoSymbolId(id)) : nullptr;
  if (key != nullptr) key->UpdateQuote();
  return key;
}

}  // namespace

const std::vector<CString>& CFinanceQueryPreLayout::Keys() {
  static const std::vector<CString> keys = {"ID", "TYPE", "AMOUNT", "BIDDATE", "COLLATERAL", "GUARANTEE",
                                            "PREPRESERVERATIO", "PRESERVERATIO", "PRICE"};
  return keys;
}

CString CFinanceQueryPreLayout::Caption(int i) { return i >= 0 && i < kColumnCount ? ReportText(kCaptions[i]) : CString(); }
int CFinanceQueryPreLayout::Align(int i) { return i >= 0 && i < kColumnCount ? kAlign[i] : DT_LEFT; }

void CFinanceQueryPreLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys());
}

CString CFinanceQueryPreLayout::GetTitle() { return ReportText(50140); }

void CFinanceQueryPreLayout::ApplyColors(ReportColorStylePtr colors) { ApplyPaintColors(colors, {161, 159, 160, 162, 163, 164}); }

COLORREF CFinanceQueryPreLayout::GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) {
  if (colors == nullptr) return 0;
  // The margin fill band: each figure its own colour, the two nets by their sign (the flag is 0
  // for a net below 0).
  switch (nItemId) {
    // The four ids map to consecutive colours: 50011 gives 151 and 50013 gives 153.
    case 50011: case 50012: case 50013: case 50014: return colors->GetStyleColor(151 + static_cast<int>(nItemId - 50011));
    case 50015: return colors->GetStyleColor(bFlag ? 155 : 156);
    case 50016: return colors->GetStyleColor(bFlag ? 157 : 158);
    default: return colors->GetStyleColor(1);
  }
}

BOOL CFinanceQueryPreLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  // Only the columns shown are kept: the financing report takes no stored sort.
  const ReportColumnShape shape{&Caption, &Align, [](int) { return 80; }};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, FALSE);
  return TRUE;
}

// An answer without a credit list gives FALSE, while an empty list gives TRUE and adds no rows.
// Rows are appended; nothing here clears earlier ones.
BOOL CFinanceQueryPreLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  const std::vector<CCredit>* credit = answer.ViewLayoutCredit();
  if (!HasGridWindow() || credit == nullptr) return FALSE;
  for (const CCredit& p : *credit) {
    // Each position goes into an order record first; one that cannot be read is left out.
    CReportOrder o;
    if (PositionOrder(p, &o)) m_pGrid->AddRecord(new CFinanceQueryPreRec(&o, PooledKey(pPool, p.id), colors));
  }
  return TRUE;
}

// Writes the price first, because the ratio is computed from the order's new RTPrice. Without a
// price the text is "--", which atof reads as 0, so the ratio is then computed with a price of 0.
BOOL CFinanceQueryPreLayout::SetLiveCells(CXTPReportRecord* rec, CStockKey* key) const {
  auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
  if (row == nullptr || key == nullptr) return FALSE;
  CReportOrder* order = row->GetOrder();
  const CString price = PriceText(key);
  order->RTPrice = std::atof(price.GetString());
  // The price cell sits directly after the ratio cell, as in the key lists: 7 and 8 in the query,
  // 8 and 9 in the detail.
  BOOL changed = SetNumber(rec, m_nRatioItem + 1, order->RTPrice, &price);
  const double ratio = LiveMaintenanceRatio(order->OT, order->RTPrice, order->MatchVol, order->Collateral, order->Guarantee);
  changed |= SetNumber(rec, m_nRatioItem, ratio, nullptr);
  return changed;
}

// The symbol must already be in the pool's form, since it is looked up unconverted. TRUE means a
// matching row was written, even if the price is the same as before.
BOOL CFinanceQueryPreLayout::OnQuote(void*, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr) {
  if (!HasGridWindow() || symbol.IsEmpty() || m_pGrid->GetRecords() == nullptr || pPool == nullptr) return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  if (key == nullptr) return FALSE;
  key->UpdateQuote();
  BOOL changed = FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
    CXTPReportRecord* rec = rows->GetAt(i) != nullptr ? rows->GetAt(i)->GetRecord() : nullptr;
    auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
    // A row without a record of this type fails the cast and is passed over.
    if (row == nullptr || !TakesQuotes(*row->GetOrder())) continue;
    // The id comparison also catches a row whose stored key is not this one, such as a row loaded
    // when the pool had no key.
    if ((row->GetStockKey() == key || GetKelvoSymbolId(row->GetOrder()->ProdID) == symbol) && SetLiveCells(rec, key)) changed = TRUE;
  }
  // One redraw after the loop covers every row written.
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CFinanceQueryPreLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr* pPool, ReportColorStylePtr) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || pPool == nullptr) return FALSE;
  BOOL changed = FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
    CXTPReportRecord* rec = rows->GetAt(i) != nullptr ? rows->GetAt(i)->GetRecord() : nullptr;
    auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
    if (row == nullptr || !TakesQuotes(*row->GetOrder()) || row->GetOrder()->ProdID.IsEmpty()) continue;
    // A symbol without a pooled key leaves its row's cells as they are.
    if (SetLiveCells(rec, PooledKey(pPool, row->GetOrder()->ProdID))) changed = TRUE;
  }
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CFinanceQueryPreLayout::IsSymbolShown(void*, CStockkeyPoolMgr*, const CString& symbol) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr) return FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  for (int i = 0; rows != nullptr && i < rows->GetCount(); ++i) {
    auto* row = rows->GetAt(i) != nullptr ? dynamic_cast<CAuthMatchReportRec*>(rows->GetAt(i)->GetRecord()) : nullptr;
    if (row == nullptr || !TakesQuotes(*row->GetOrder()) || symbol.IsEmpty()) continue;
    // Accepts the symbol in the order's own form or in the pool's. Rows that take no quotes were
    // skipped above, so a symbol held only by those counts as not shown.
    if (row->GetOrder()->ProdID == symbol || GetKelvoSymbolId(row->GetOrder()->ProdID) == symbol) return TRUE;
  }
  return FALSE;
}

// ---- The financing detail ----

const std::vector<CString>& CFinanceDetailPreLayout::Keys() {
  static const std::vector<CString> keys = {"ID",         "TYPE",      "MATCHVOL",      "MATCHPRICE",         "MATCHDATE",
                                            "COLLATERAL", "GUARANTEE", "PRESERVERATIO", "REFERPRESERVERATIO", "RTPRICE"};
  return keys;
}

CString CFinanceDetailPreLayout::Caption(int i) {
  return i >= 0 && i < kDetailColumnCount ? ReportText(kDetailCaptions[i]) : CString();
}
int CFinanceDetailPreLayout::Align(int i) { return i >= 0 && i < kDetailColumnCount ? kDetailAlign[i] : DT_LEFT; }

void CFinanceDetailPreLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys());
}

BOOL CFinanceDetailPreLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  // Caption, Align and Keys() bind to the detail's own statics here, so the ten-column tables are
  // used.
  const ReportColumnShape shape{&Caption, &Align, [](int) { return 80; }};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, FALSE);
  return TRUE;
}

BOOL CFinanceDetailPreLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  const std::vector<CCredit>* credit = answer.ViewLayoutCredit();
  if (!HasGridWindow() || credit == nullptr) return FALSE;
  for (const CCredit& p : *credit) {
    // A fill behind a position: its shares and day are the record's.
    CReportOrder o;
    if (!PositionOrder(p, &o)) continue;
    // Has to follow PositionOrder, which sets OrderTime from the position's date.
    o.FillTime = o.OrderTime;
    m_pGrid->AddRecord(new CFinanceDetailPreRec(&o, PooledKey(pPool, p.id), colors));
  }
  return TRUE;
}
