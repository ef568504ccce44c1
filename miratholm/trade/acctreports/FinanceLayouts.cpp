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
  const ReportColumnShape shape{&Caption, &Align, [](int i) { return i == 0 ? 90 : 96; }};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, FALSE);
  return TRUE;
}

BOOL CFinanceQueryPreLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) {
  const std::vector<CCredit>* credit = answer.ViewLayoutCredit();
  if (!HasGridWindow() || credit == nullptr) return FALSE;
  for (const CCredit& p : *credit) {
    // Each position goes into an order record first; one that cannot be read is left out.
    CReportOrder o;
    if (!o.ImportOrder(p)) continue;
    o.MatchVol = o.Vol;
    o.OrderTime = COrderUtil::ConvertTime(std::atoi(p.date.GetString()), 0);
    o.Collateral = std::llround(p.first);
    o.Guarantee = std::llround(p.second);
    o.StoredRatio = p.closeRatio;
    CStockKey* key = pPool != nullptr ? pPool->GetPoolStockKey(GetKelvoSymbolId(p.id)) : nullptr;
    if (key != nullptr) key->UpdateQuote();
    m_pGrid->AddRecord(new CFinanceQueryPreRec(&o, key, colors));
  }
  return TRUE;
}
