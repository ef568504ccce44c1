/*
 * Fills and refreshes the grid of stock holdings, one record per holding, with 19 columns whose
 * index is shared by the keys, the captions, the header's leaves and the cells. LoadRecords turns
 * an answer into records and gives each a quote key from the pool; OnQuote and UpdateAllQuotes
 * later find rows by that key and rewrite their two live cells in place. The methods that use
 * m_pGrid directly check HasGridWindow first and do nothing without a window.
 */
#include "miratholm/trade/acctreports/StoreLayouts.h"

#include <cstdlib>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/reports/ReportRows.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"

namespace {

constexpr UINT kGroupCaptions[3] = {50123, 50124, 50125};

}  // namespace

// A key's position is its column's item index. Caption, MenuCaption, SetupHeader and the cell
// table in RequoteHolding use bare indexes, so a change of order or length here must be made there
// too.
const std::vector<CString>& CStoreQueryLayout::Keys() {
  static const std::vector<CString> keys = {
      "ID",           "PRICERT",       "PRICECHANGERATIO", "CASHPRE",         "CASHBUY",
      "CASHSELL",     "CASHREMAINDER", "CASHUSABILITY",    "AGENTPRE",        "AGENTBUY",
      "AGENTSELL",    "AGENTREMAINDER", "AGENTUSABILITY",  "CERTIFICATEPRE",  "CERTIFICATEBUY",
      "CERTIFICATESELL", "CERTIFICATEREMAINDER", "CERTIFICATEUSABILITY", "EQUEL"};
  return keys;
}

CString CStoreQueryLayout::Caption(int i) {
  if (i == 0) return ReportText(50120);
  if (i == 1) return ReportText(50121);
  if (i == 2) return ReportText(50122);
  if (i == 18) return ReportText(50131);
  // The header names the position kind above its five columns.
  return ReportText(50126 + static_cast<UINT>((i - 3) % 5));
}

CString CStoreQueryLayout::MenuCaption(int i) {
  if (i < 3 || i > 17) return Caption(i);
  // Item 9 is in group (9 - 3) / 5 = 1, so caption 50124 goes before its own; without it three
  // menu entries would read alike.
  return ReportText(kGroupCaptions[(i - 3) / 5]) + Caption(i);
}

void CStoreQueryLayout::SaveLayout() {
  // Saves under the same setting value, layout name and keys that AddColumns builds from; the two
  // must stay in step. m_settingValue is a borrowed pointer, so its string must outlive the
  // layout.
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys());
}

CString CStoreQueryLayout::GetTitle() { return ReportText(50110); }

void CStoreQueryLayout::ApplyColors(ReportColorStylePtr colors) { ApplyPaintColors(colors, {140, 138, 139, 141, 142, 143}); }

COLORREF CStoreQueryLayout::GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) {
  if (colors == nullptr) return 0;
  // The summary's figures: four of their own, then the two nets, each with a colour for a gain
  // (flag set) and one for a loss.
  int id = 1;
  if (nItemId >= 50011 && nItemId <= 50014) id = 130 + static_cast<int>(nItemId - 50011);
  // Item 50015 takes style 134 for a gain and 135 for a loss, item 50016 takes 136 and 137. Any
  // other item outside 50011 to 50016 keeps style 1.
  if (nItemId == 50015 || nItemId == 50016) id = 134 + static_cast<int>(nItemId - 50015) * 2 + (bFlag ? 0 : 1);
  return colors->GetStyleColor(id);
}

BOOL CStoreQueryLayout::SetupHeader() {
  if (!HasGridWindow()) return FALSE;
  std::vector<TreeHeaderNode> nodes;
  const UINT tops[] = {50120, 50121, 50122, 50123, 50124, 50125, 50131};
  for (int i = 0; i < 7; ++i) nodes.push_back({i + 1, tops[i], -1});
  // The children get ids 100 to 114, clear of the top nodes' 1 to 7, and hang under nodes 4, 5 and
  // 6, the three kinds. Leaves are then 3 + 15 + 1 = 19, one for each key.
  for (int group = 0; group < 3; ++group)
    for (int k = 0; k < 5; ++k) nodes.push_back({100 + group * 5 + k, 50126 + static_cast<UINT>(k), 4 + group});
  // The 19 leaves show the report's columns in item-index order.
  std::vector<int> columns(Keys().size());
  for (size_t i = 0; i < columns.size(); ++i) columns[i] = static_cast<int>(i);
  SetupTreeReportHeader(m_pGrid, nodes, columns);
  return TRUE;
}

BOOL CStoreQueryLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  const ReportColumnShape shape{&Caption, &Align, &Width};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, TRUE);
  return TRUE;
}

BOOL CStoreQueryLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  const std::vector<StockHolding>* holdings = answer.ViewLayoutStore();
  if (!HasGridWindow() || holdings == nullptr) return FALSE;
  // Records are added to those already in the grid; nothing is cleared here. Without a pool the
  // holding still gets its row, with a null key.
  for (const StockHolding& h : *holdings) {
    CReportOrder order;
    order.ProdID = h.id;
    for (int i = 0; i < 15; ++i) order.Store[i] = h.quantities[i];
    // The last figure: the shares the account holds, cash and financed; shares sold short are
    // owed, not held.
    order.Store[15] = h.quantities[3] + h.quantities[8];
    CStockKey* key = pPool != nullptr ? pPool->GetPoolStockKey(GetKelvoSymbolId(h.id)) : nullptr;
    if (key != nullptr) key->UpdateQuote();
    m_pGrid->AddRecord(new CStoreQueryRec(&order, key, colors));
  }
  return TRUE;
}

namespace {

// A quote field as text, "--" without a value.
CString QuoteFieldText(CStockKey* key, int field) {
  if (key == nullptr || key->GetField(field) == static_cast<long>(0x80000000)) return "--";
  CString text;
  key->GetFieldString(field, text);
  text.Trim();
  return text.IsEmpty() ? CString("--") : text;
}

// The row on the key (any row with none) takes the last price (item 1) and the change ratio
// (item 2); TRUE when a cell changed.
BOOL RequoteHolding(CXTPReportRecord* rec, const CStockKey* key) {
  auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
  // Rows without a key are skipped even when every row is asked for. Keys are compared by address,
  // so a row matches only if it holds the very object the pool returns.
  if (row == nullptr || row->GetStockKey() == nullptr || (key != nullptr && row->GetStockKey() != key)) return FALSE;
  BOOL changed = FALSE;
  const struct {
    int item, field;
  } cells[] = {{1, 48}, {2, 79}};
  for (const auto& c : cells) {
    auto* cell = rec->GetItemCount() > c.item ? dynamic_cast<CXTPReportRecordItemNumber*>(rec->GetItem(c.item)) : nullptr;
    const CString text = QuoteFieldText(row->GetStockKey(), c.field);
    const double value = std::atof(text.GetString());
    // Both value and caption are compared because "--" and "0" each parse to 0: a first real quote
    // of 0 changes only the text.
    if (cell == nullptr || (cell->GetValue() == value && CString(cell->GetCaption(nullptr)) == text)) continue;
    cell->SetValue(value);
    cell->SetCaption(text);
    changed = TRUE;
  }
  return changed;
}

}  // namespace

BOOL CStoreQueryLayout::OnQuote(void*, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || pPool == nullptr || symbol.IsEmpty()) return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  // This return must stay: RequoteHolding reads a null key as "every row", so an unknown symbol
  // would otherwise refresh the whole grid.
  if (key == nullptr) return FALSE;
  BOOL changed = FALSE;
  // The |= calls RequoteHolding for each record even after one has changed, as several rows may
  // share the key; the redraw then happens once.
  for (int i = 0; i < m_pGrid->GetRecords()->GetCount(); ++i) changed |= RequoteHolding(m_pGrid->GetRecords()->GetAt(i), key);
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CStoreQueryLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr*, ReportColorStylePtr) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr) return FALSE;
  BOOL changed = FALSE;
  // The null key selects every row that has a key of its own, so no pool is needed.
  for (int i = 0; i < m_pGrid->GetRecords()->GetCount(); ++i) changed |= RequoteHolding(m_pGrid->GetRecords()->GetAt(i), nullptr);
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CStoreQueryLayout::IsSymbolShown(void*, CStockkeyPoolMgr* pPool, const CString& symbol) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || pPool == nullptr || symbol.IsEmpty()) return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(symbol);
  // The null test in the loop condition keeps an unknown symbol from matching a row whose own key
  // is null.
  for (int i = 0; key != nullptr && i < m_pGrid->GetRecords()->GetCount(); ++i) {
    const auto* row = dynamic_cast<CAuthMatchReportRec*>(m_pGrid->GetRecords()->GetAt(i));
    if (row != nullptr && row->GetStockKey() == key) return TRUE;
  }
  return FALSE;
}
