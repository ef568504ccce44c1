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
constexpr int kDetailColumnCount = 10;
// The detail is the sales desk of kind 0: its shares column has that desk's caption.
const UINT kDetailCaptions[kDetailColumnCount] = {50150, 50151, 50051, 50153, 50154, 50155, 50156, 50157, 50158, 50159};
const int kDetailAlign[kDetailColumnCount] = {DT_LEFT,  DT_CENTER, DT_RIGHT, DT_RIGHT, DT_CENTER,
                                              DT_RIGHT, DT_RIGHT,  DT_RIGHT, DT_RIGHT, DT_RIGHT};

// A position of the answer as the rows take it; FALSE for one that cannot be read.
BOOL PositionOrder(const CCredit& p, CReportOrder* o) {
  if (!o->ImportOrder(p)) return FALSE;
  o->MatchVol = o->Vol;
  o->OrderTime = COrderUtil::ConvertTime(std::atoi(p.date.GetString()), 0);
  o->Collateral = std::llround(p.first);
  o->Guarantee = std::llround(p.second);
  o->StoredRatio = p.closeRatio;
  return TRUE;
}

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
    o.FillTime = o.OrderTime;
    m_pGrid->AddRecord(new CFinanceDetailPreRec(&o, PooledKey(pPool, p.id), colors));
  }
  return TRUE;
}
