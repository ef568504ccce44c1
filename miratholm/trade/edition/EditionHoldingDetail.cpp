/*
 * Lists an account's stock positions in a report grid and values them live from stock quotes. The
 * answer's records are copied, turned into rows by BuildBrevPositionRows (one per position, or
 * merged) and laid into cells by AddRows, which then calls RefreshQuotes to fill the cells that
 * depend on prices. Each position's first cell holds its index into m_rows, and RefreshQuotes
 * finds the row's numbers through it, so m_rows and the grid's records have to be rebuilt
 * together. Later quotes arrive as window messages in OnQuote and run the same RefreshQuotes.
 */
#include "miratholm/trade/edition/EditionHoldingDetail.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"

IMPLEMENT_DYNCREATE(CViewBrevStockHoldingDetail, CHolmAccountView)

namespace {

enum : UINT {
  kStrTitleDetail = 62324,
  kStrModeMerged = 61081,
  kStrModeDetail = 61080,
  kStrColAccount = 61020,
  kStrColStock = 61007,
  kStrColKind = 61153,
  kStrColQty = 61154,
  kStrColFinanced = 62326,
  kStrColShort1 = 62327,
  kStrColShort2 = 62328,
  kStrColDetailPrice = 61155,
  kStrColAvgPrice = 62322,
  kStrColValue = 61188,
  kStrColRatio = 62325,
  kStrColLast = 62052,
  kStrColReference = 61105,
  kStrColGain = 62008,
  kStrTotal = 62020,
  kStrRatioLabel = 62323,
};

// The first cell's data of the totals row (a position row's is its index).
constexpr DWORD_PTR kTotalMark = static_cast<DWORD_PTR>(-1);

// Fields of a position record: 1 account, 2 kind, 3 symbol, 4 name, 6 price, 7 ratio, 8 the
// account's percentage, 9 financed, 10 and 11 the short sale's amounts, 12 shares.
enum { kAccount = 1, kKind = 2, kSymbol = 3, kName = 4, kPrice = 6, kRatio = 7, kTotalRatio = 8, kFinanced = 9,
       kShort1 = 10, kShort2 = 11, kQty = 12 };

#define DCOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
// The item numbers are the positions at which AddRows adds a row's cells, and RefreshQuotes writes
// to cells 8, 10, 11 and 12 by number. A column put in or moved here needs the same change in
// both.
const ReportColumnDef kDetailColumns[] = {
    DCOL(0, kStrColAccount, DT_CENTER | DT_VCENTER),    DCOL(1, kStrColStock, DT_CENTER | DT_VCENTER),
    DCOL(2, kStrColKind, DT_CENTER | DT_VCENTER),       DCOL(3, kStrColQty, DT_RIGHT | DT_VCENTER),
    DCOL(4, kStrColFinanced, DT_RIGHT | DT_VCENTER),    DCOL(5, kStrColShort1, DT_RIGHT | DT_VCENTER),
    DCOL(6, kStrColShort2, DT_RIGHT | DT_VCENTER),      DCOL(7, kStrColAvgPrice, DT_RIGHT | DT_VCENTER),
    DCOL(8, kStrColValue, DT_RIGHT | DT_VCENTER),       DCOL(9, kStrColRatio, DT_RIGHT | DT_VCENTER),
    DCOL(10, kStrColLast, DT_RIGHT | DT_VCENTER),       DCOL(11, kStrColReference, DT_RIGHT | DT_VCENTER),
    DCOL(12, kStrColGain, DT_RIGHT | DT_VCENTER)};
#undef DCOL

CReportRecordItemNumber* Number(double value, int decimals) {
  auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
  CString text;
  text.Format("%.*f", decimals, value);
  cell->SetCaption(COrderUtil::ConvertNumber(text, decimals > 0 ? decimals : -1));
  return cell;
}

// Writes value and caption together, as Number does for a new cell. A null item, or one that is
// not a number cell, is left alone, since dynamic_cast gives null for both.
void SetNumber(CXTPReportRecordItem* item, double value, int decimals) {
  auto* cell = dynamic_cast<CReportRecordItemNumber*>(item);
  if (cell == nullptr) return;
  CString text;
  text.Format("%.*f", decimals, value);
  cell->SetValue(value);
  cell->SetCaption(COrderUtil::ConvertNumber(text, decimals > 0 ? decimals : -1));
}

}  // namespace

std::vector<BrevPositionRow> BuildBrevPositionRows(const std::vector<YorvP_RECORD>& records, bool bMerged) {
  std::vector<BrevPositionRow> rows;
  std::map<CString, size_t> groups;
  for (const YorvP_RECORD& r : records) {
    BrevPositionRow row;
    row.account = r.Field(kAccount);
    row.symbol = r.Field(kSymbol);
    row.name = r.Field(kName);
    row.kind = std::atoi(r.Field(kKind));
    if (row.kind < 0 || row.kind > 4) row.kind = 0;
    row.qty = std::atoi(r.Field(kQty));
    row.price = std::atof(r.Field(kPrice));
    row.financed = std::atof(r.Field(kFinanced));
    row.shortAmount1 = std::atof(r.Field(kShort1));
    row.shortAmount2 = std::atof(r.Field(kShort2));
    // Field 7 is kept in value and field 8, the account's percentage, in ratio. Neither is summed
    // below: a merged row keeps those of its first position, and AddRows hides the column fed from
    // value while merging.
    row.value = std::atof(r.Field(kRatio));
    row.ratio = std::atof(r.Field(kTotalRatio));
    row.cost = row.qty * row.price;
    if (!bMerged) {
      rows.push_back(row);
      continue;
    }
    // The key uses the answer's own kind, not the displayed one, so kinds 1 and 3 of the same
    // stock stay two rows although both show as margin.
    CString key;
    key.Format("%s_%d_%s", row.account.GetString(), row.kind, row.symbol.GetString());
    const auto found = groups.find(key);
    if (found == groups.end()) {
      groups[key] = rows.size();
      rows.push_back(row);
      continue;
    }
    BrevPositionRow& g = rows[found->second];
    g.cost += row.cost;
    g.qty += row.qty;
    // The average comes from the summed cost, so larger lots weigh more: 1000 shares at 10.05 and
    // 2000 at 10.10 cost 30250, which over 3000 shares is 10.0833 and is cut to 10.08. Shares
    // summing to zero give price 0 instead of a division by zero.
    g.price = g.qty != 0 ? std::trunc(g.cost / g.qty * 100) * 0.01 : 0;
    g.financed += row.financed;
    g.shortAmount1 += row.shortAmount1;
    g.shortAmount2 += row.shortAmount2;
  }
  return rows;
}

// With 1000 shares at 50, a cash position is worth 50000, a margin one with 30000 financed 20000,
// and a short one with amounts of 45000 and 49000 is worth 44000. DisplayKind gives only 0, 5 or
// 6, so the default branch just completes the switch.
double BrevPositionValue(const BrevPositionRow& row, double dPrice) {
  const double market = row.qty * dPrice;
  switch (row.DisplayKind()) {
    case 0: return market;
    case 5: return market - row.financed;
    case 6: return row.shortAmount1 + row.shortAmount2 - market;
    default: return 0;
  }
}

// A thousand shares priced at 48 gain 2000 at 50 when held in cash or on margin, and lose 2000
// when sold short.
double BrevPositionGain(const BrevPositionRow& row, double dPrice) {
  const double gain = (dPrice - row.price) * row.qty;
  return row.DisplayKind() == 6 ? -gain : gain;
}

BEGIN_MESSAGE_MAP(CViewBrevStockHoldingDetail, CHolmAccountView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuote)
END_MESSAGE_MAP()

CViewBrevStockHoldingDetail::CViewBrevStockHoldingDetail() {
  m_bCsv = TRUE;
  m_nSummaryRows = 1;
  m_bSummaryWithoutRows = TRUE;
  // The second number is the item's value that IsMerged reads: anything but 0 merges, so the first
  // mode gives 1 and the detail mode 0.
  m_kindItems = {{kStrModeMerged, 1}, {kStrModeDetail, 0}};
  SetTitleText(TradeString(kStrTitleDetail));
}

int CViewBrevStockHoldingDetail::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // Quotes of the shown stocks come while the view lives.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewBrevStockHoldingDetail::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  CHolmAccountView::OnDestroy();
}

const ReportColumnDef* CViewBrevStockHoldingDetail::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kDetailColumns / sizeof kDetailColumns[0]);
  return kDetailColumns;
}

BOOL CViewBrevStockHoldingDetail::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddInt(0);
  const BOOL ok = YorvPRequest_PositionList(pObject, ppRequest, param);
  param->Release();
  return ok;
}

// FALSE means that the answer could not be read; an answer without positions gives TRUE and adds
// nothing. The records are copied by value.
BOOL CViewBrevStockHoldingDetail::CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) {
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_PositionList(pResult, &records)) return FALSE;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* r = static_cast<const YorvP_RECORD*>(records.GetAt(i))) pRecords->push_back(*r);
  return TRUE;
}

double CViewBrevStockHoldingDetail::LastPrice(const CString& strSymbol, double* pReference) {
  if (pReference != nullptr) *pReference = 0;
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || strSymbol.IsEmpty()) return 0;
  // The symbol carries no market, so two suffixes are tried in turn and the first id for which the
  // pool gives a key decides. The second is reached only when neither lookup nor adding gives a
  // key for the first.
  for (const CString& id : {strSymbol + ".TW", strSymbol + ".TWO"}) {
    CStockKey* key = stocks->GetPoolStockKey(id);
    if (key == nullptr) key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    CString text;
    const double last = key->GetDoubleFieldString(SF_PRICE, text);
    const double ref = key->GetDoubleFieldString(SF_REFERENCE, text);
    // A reference that is not positive or reaches 1e9 is taken as missing and leaves the 0 set at
    // the top; the last price follows the same bounds. Callers therefore read 0 as no price.
    if (pReference != nullptr && ref > 0 && ref < 1e9) *pReference = ref;
    return last > 0 && last < 1e9 ? last : 0;
  }
  return 0;
}

int CViewBrevStockHoldingDetail::AddRows(ITSResult*) {
  const bool merged = IsMerged();
  m_rows = BuildBrevPositionRows(m_records, merged);
  m_dRatio = m_rows.empty() ? 0 : m_rows.front().ratio;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const BrevPositionRow& r = m_rows[i];
    const int kind = r.DisplayKind();
    auto* rec = new CHolmAccountRec;
    auto* accountCell = new CLombBaseRecItemText(AccountDisplayText(r.account));
    // RefreshQuotes gets back from the grid record to m_rows through this index, whatever place
    // the record has in the grid.
    accountCell->SetItemData(i);
    rec->AddItem(accountCell);
    rec->AddItem(new CReportRecordItemProdID(r.name.IsEmpty() ? r.symbol : COrderUtil::FormatSymbolString(r.symbol, r.name, 1),
                                             r.symbol));
    auto* kindCell = new CReportRecordItemNumber(kind, -1, "", "", 0);
    kindCell->SetCaption(FormatOTString(kind));
    if (kind == 5 || kind == 6) kindCell->SetTextColor(GetColor(kind == 5 ? 0 : 1));
    rec->AddItem(kindCell);
    rec->AddItem(Number(r.qty, 0));
    rec->AddItem(Number(kind == 5 ? r.financed : 0, 0));
    rec->AddItem(Number(kind == 6 ? r.shortAmount1 : 0, 0));
    rec->AddItem(Number(kind == 6 ? r.shortAmount2 : 0, 0));
    rec->AddItem(Number(r.price, 2));
    // Cells 8, 10, 11 and 12 start at zero as place holders; the RefreshQuotes call at the end
    // writes them once the prices are read.
    rec->AddItem(Number(0, 0));
    rec->AddItem(Number(r.value, 2));
    rec->AddItem(Number(0, 2));
    rec->AddItem(Number(0, 2));
    rec->AddItem(Number(0, 0));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
  }
  if (!m_rows.empty()) {
    auto* total = new CHolmAccountRec;
    // Eleven blank cells bring the caption to cell 11 and the sum to cell 12, the gain column. The
    // mark in the first cell tells RefreshQuotes not to take this record for a position.
    for (int i = 0; i < 11; ++i) total->AddItem(HolmTotalCell(""));
    total->GetItem(0)->SetItemData(kTotalMark);
    total->AddItem(HolmTotalCell(TradeString(kStrTotal)));
    total->AddItem(HolmTotalCell("0"));
    total->SetOrder(nullptr);
    m_pGrid->AddRecord(total);
  }
  // One order's price of a merged group is the average; a detail row has its own.
  ApplyColumnVisibility({{0, GetAccountCombo().GetCount() > 1}, {9, !merged}});
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(7))
    price->SetCaption(TradeString(merged ? UINT(kStrColAvgPrice) : UINT(kStrColDetailPrice)));
  RefreshQuotes();
  return static_cast<int>(m_rows.size());
}

CString CViewBrevStockHoldingDetail::AccountDisplayText(const CString& strAccount) {
  // A row names its own account: an answer may carry positions of accounts the combo does not
  // offer, and those must not be shown under the selected account's name. The answer names the
  // account without the branch that the combo's trade id ("branch-account") puts in front.
  CComboBox& combo = GetAccountCombo();
  for (int i = 0; i < combo.GetCount(); ++i) {
    const auto* a = static_cast<const TradeAccount*>(combo.GetItemDataPtr(i));
    if (a == nullptr || strAccount.IsEmpty()) continue;
    const int dash = a->strId.Find('-');
    if (a->strId == strAccount || (dash >= 0 && a->strId.Mid(dash + 1) == strAccount)) return a->strDisplay;
  }
  return CString();
}

double CViewBrevStockHoldingDetail::RefreshQuotes() {
  CXTPReportRecords* records = m_pGrid->GetRecords();
  double total = 0;
  CXTPReportRecord* totalRec = nullptr;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    CXTPReportRecord* rec = records->GetAt(i);
    CXTPReportRecordItem* first = rec != nullptr ? rec->GetItem(0) : nullptr;
    if (first == nullptr) continue;
    if (first->GetItemData() == kTotalMark) {
      totalRec = rec;
      continue;
    }
    const size_t index = first->GetItemData();
    if (index >= m_rows.size()) continue;
    const BrevPositionRow& r = m_rows[index];
    double reference = 0;
    const double last = LastPrice(r.symbol, &reference);
    // Without a last price the value and the gain are shown as 0; otherwise a missing quote would
    // look like the loss of the whole cost.
    const double gain = last > 0 ? BrevPositionGain(r, last) : 0;
    SetNumber(rec->GetItem(8), last > 0 ? BrevPositionValue(r, last) : 0, 0);
    SetNumber(rec->GetItem(10), last, 2);
    SetNumber(rec->GetItem(11), reference, 2);
    SetNumber(rec->GetItem(12), gain, 0);
    if (auto* holm = dynamic_cast<CHolmAccountRec*>(rec)) holm->SetGains(static_cast<int64_t>(std::llround(gain)), {12});
    // Whole gains are added up so that the total agrees with the figures shown above it: two gains
    // of 10.4 make 20, not the 21 that rounding the sum 20.8 would give.
    total += std::round(gain);
  }
  if (totalRec != nullptr && totalRec->GetItem(12) != nullptr) {
    CString text;
    text.Format("%.0f", total);
    totalRec->GetItem(12)->SetCaption(COrderUtil::ConvertNumber(text, -1));
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return total;
}

BOOL CViewBrevStockHoldingDetail::BuildCsv(CString& out) {
  CXTPReportColumn* account = m_pGrid->GetColumns()->Find(0);
  // The column is shown just for the base class's run and hidden again only if it was hidden
  // before, so the grid looks the same afterwards.
  const BOOL shown = account != nullptr && account->IsVisible();
  if (account != nullptr && !shown) account->SetVisible(TRUE);
  const BOOL built = CHolmAccountView::BuildCsv(out);
  if (account != nullptr && !shown) account->SetVisible(FALSE);
  return built;
}

LRESULT CViewBrevStockHoldingDetail::OnQuote(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (m_rows.empty() || wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0') return 1;
  // Only a quote of a stock the rows hold (on either market) values them again.
  const CString id(symbol);
  const int dot = id.Find('.');
  // The id 1234.TW splits into code 1234 and market TW; an id without a dot is compared whole. One
  // hit is enough to stop the loop, as RefreshQuotes values all rows and not only the matching
  // one.
  const CString code = dot > 0 ? id.Left(dot) : id, market = dot > 0 ? id.Mid(dot + 1) : CString();
  if (!market.IsEmpty() && market.CompareNoCase("TW") != 0 && market.CompareNoCase("TWO") != 0) return 1;
  for (const BrevPositionRow& r : m_rows)
    if (r.symbol == code) {
      RefreshQuotes();
      break;
    }
  return 1;
}

void CViewBrevStockHoldingDetail::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  CString ratio = "--";
  if (m_dRatio != 0.0) ratio.Format("%.2f%%", m_dRatio);
  pairs.emplace_back(TradeString(kStrRatioLabel), ratio);
}
