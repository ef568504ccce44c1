#include "miratholm/trade/acctreports/FutOptFillLayouts.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/reports/ReportRows.h"

namespace {

constexpr int kColumnCount = 14;

}  // namespace

const std::vector<CString>& CMatchFutOptQueryLayout::Keys() {
  static const std::vector<CString> keys = {"TIME",    "NO",     "ID",       "TYPE",      "EQUEL",     "NOTE",  "ASKPRICE",
                                            "ASKAMOUNT", "STATE", "BIDPRICE", "BIDAMOUNT", "VOLREMAIN", "PRICE", "SOURCE"};
  return keys;
}

CString CMatchFutOptQueryLayout::Caption(int i) {
  return i >= 0 && i < kColumnCount ? ReportText(50220 + static_cast<UINT>(i)) : CString();
}

int CMatchFutOptQueryLayout::Align(int i) {
  // The figures right, the order's number and contract left, the labels centred.
  if (i == 1 || i == 2) return DT_LEFT;
  if (i == 6 || i == 7 || i == 9 || i == 10 || i == 11 || i == 12) return DT_RIGHT;
  return DT_CENTER;
}

void CMatchFutOptQueryLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys());
}

CString CMatchFutOptQueryLayout::GetTitle() { return ReportText(50219); }

void CMatchFutOptQueryLayout::ApplyColors(ReportColorStylePtr colors) { ApplyPaintColors(colors, {174, 172, 173, 175, 176, 177}); }

COLORREF CMatchFutOptQueryLayout::GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL) {
  if (colors == nullptr) return 0;
  // The futures figures' captions take the figure colour, any other caption the text colour.
  const bool figure = (nItemId >= 50190 && nItemId <= 50195) || (nItemId >= 50200 && nItemId <= 50205);
  return colors->GetStyleColor(figure ? 170 : 1);
}

BOOL CMatchFutOptQueryLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  const ReportColumnShape shape{&Caption, &Align, [](int) { return 80; }};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, TRUE);
  return TRUE;
}

CString ReportContractQuoteId(const CString& symbol) {
  // The report names a contract by its code; the quotes by the code and the futures market.
  return symbol.IsEmpty() || symbol.Find('.') >= 0 ? symbol : symbol + ".TF";
}

namespace {

// The day's time of a fill's "HH:MM:SS" (the report lists today's fills); 0 when it is none.
std::time_t FillTimeToday(const CString& text, int reportDate) {
  int h = 0, m = 0, sec = 0;
  if (std::sscanf(text.GetString(), "%d:%d:%d", &h, &m, &sec) != 3) return 0;
  int date = reportDate;
  if (date <= 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  }
  return COrderUtil::ConvertTime(date, h * 10000 + m * 100 + sec);
}

}  // namespace

BOOL CMatchFutOptQueryLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  const std::vector<CGroupOrder>* orders = answer.ViewLayoutAuthMatch();
  if (!HasGridWindow() || orders == nullptr) return FALSE;
  auto keyOf = [pPool](const CString& symbol) -> CStockKey* {
    CStockKey* key = pPool != nullptr && !symbol.IsEmpty() ? pPool->GetPoolStockKey(ReportContractQuoteId(symbol)) : nullptr;
    if (key != nullptr) key->UpdateQuote();
    return key;
  };
  // Each order goes into an order record first; one that cannot be read is left out. The report
  // lists fills: an order's row is what of it was filled, at the fills' average price.
  for (const CGroupOrder& r : *orders) {
    CReportOrder o;
    if (!o.ImportOrder(r)) continue;
    o.Vol = o.MatchVol;
    o.FillPrice = o.Price;
    o.StatusCode = 501;
    o.OrderTime = FillTimeToday(r.time, answer.GetReportDate());
    const BOOL twoLeg = CMatchFutOptQueryRec::IsTwoLegKind(o.DealType);
    if (twoLeg) {
      // A combination still waiting for its second leg's symbol gives no row.
      if (o.ProdID2.IsEmpty()) continue;
      o.ComboSide = r.side;
      // The legs' fills in the order the report gives them: the second leg's first.
      for (const FutOptFillRow& leg : r.legs) {
        CReportOrder fill;
        fill.ProdID = leg.symbol;
        fill.FillPrice = leg.price;
        fill.MatchVol = static_cast<int>(leg.contracts);
        fill.ComboSide = leg.side;
        o.Fills.push_back(fill);
      }
    }
    m_pGrid->AddRecord(new CMatchFutOptQueryRec(&o, keyOf(o.ProdID), twoLeg ? keyOf(o.ProdID2) : nullptr, colors));
  }
  return TRUE;
}

namespace {

// The live-price column of the rows.
constexpr int kLiveColumn = 12;

CString LastPriceText(CStockKey* key) {
  if (key == nullptr || key->GetField(48) == static_cast<long>(0x80000000)) return "--";
  CString text;
  key->GetFieldString(48, text);
  text.Trim();
  return text.IsEmpty() ? CString("--") : text;
}

// The record and its second-leg rows on the key (every key when none is given) take its last
// price; TRUE when a cell changed.
BOOL Requote(CXTPReportRecord* rec, const CStockKey* key) {
  BOOL changed = FALSE;
  auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
  if (row != nullptr && row->GetStockKey() != nullptr && (key == nullptr || row->GetStockKey() == key)) {
    auto* cell = rec->GetItemCount() > kLiveColumn ? dynamic_cast<CXTPReportRecordItemNumber*>(rec->GetItem(kLiveColumn)) : nullptr;
    const CString text = LastPriceText(row->GetStockKey());
    const double value = std::atof(text.GetString());
    if (cell != nullptr && (cell->GetValue() != value || CString(cell->GetCaption(nullptr)) != text)) {
      cell->SetValue(value);
      cell->SetCaption(text);
      changed = TRUE;
    }
  }
  if (rec != nullptr && rec->HasChildren())
    for (int i = 0; i < rec->GetChilds()->GetCount(); ++i) changed |= Requote(rec->GetChilds()->GetAt(i), key);
  return changed;
}

BOOL ShowsKey(CXTPReportRecord* rec, const CStockKey* key) {
  const auto* row = dynamic_cast<CAuthMatchReportRec*>(rec);
  if (row != nullptr && row->GetStockKey() == key) return TRUE;
  if (rec != nullptr && rec->HasChildren())
    for (int i = 0; i < rec->GetChilds()->GetCount(); ++i)
      if (ShowsKey(rec->GetChilds()->GetAt(i), key)) return TRUE;
  return FALSE;
}

}  // namespace

BOOL CMatchFutOptQueryLayout::OnQuote(void*, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || pPool == nullptr || symbol.IsEmpty()) return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(ReportContractQuoteId(symbol));
  if (key == nullptr) return FALSE;
  BOOL changed = FALSE;
  for (int i = 0; i < m_pGrid->GetRecords()->GetCount(); ++i) changed |= Requote(m_pGrid->GetRecords()->GetAt(i), key);
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CMatchFutOptQueryLayout::UpdateAllQuotes(void*, CStockkeyPoolMgr*, ReportColorStylePtr) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr) return FALSE;
  BOOL changed = FALSE;
  for (int i = 0; i < m_pGrid->GetRecords()->GetCount(); ++i) changed |= Requote(m_pGrid->GetRecords()->GetAt(i), nullptr);
  if (changed) m_pGrid->RedrawControl();
  return changed;
}

BOOL CMatchFutOptQueryLayout::IsSymbolShown(void*, CStockkeyPoolMgr* pPool, const CString& symbol) {
  if (!HasGridWindow() || m_pGrid->GetRecords() == nullptr || pPool == nullptr || symbol.IsEmpty()) return FALSE;
  CStockKey* key = pPool->GetPoolStockKey(ReportContractQuoteId(symbol));
  if (key == nullptr) return FALSE;
  for (int i = 0; i < m_pGrid->GetRecords()->GetCount(); ++i)
    if (ShowsKey(m_pGrid->GetRecords()->GetAt(i), key)) return TRUE;
  return FALSE;
}
