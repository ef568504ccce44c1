#include "miratholm/trade/acctreports/FinanceLayouts.h"

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

namespace {

constexpr int kColumnCount = 9;
const UINT kCaptions[kColumnCount] = {50150, 50151, 50056, 50154, 50155, 50156, 50157, 50158, 50159};
const int kAlign[kColumnCount] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_CENTER, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT};

CString Grouped(double value) {
  CString text;
  text.Format("%.0f", value);
  return COrderUtil::ConvertNumber(text, -1);
}

CString Fixed2(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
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
  // The margin fill band: financed buys and short covers in the rising colour, financed sells
  // and short sales in the falling one; a net by its flag (a net below 0 falls).
  switch (nItemId) {
    case 50011: case 50014: return colors->GetStyleColor(3);
    case 50012: case 50013: return colors->GetStyleColor(4);
    default: return colors->GetStyleColor(bFlag ? 3 : 4);
  }
}

BOOL CFinanceQueryPreLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  // Only the columns shown are kept: the financing report takes no stored sort.
  const ReportColumnShape shape{&Caption, &Align, [](int i) { return i == 0 ? 90 : 96; }};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, FALSE);
  return TRUE;
}

BOOL CFinanceQueryPreLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr) {
  const std::vector<CCredit>* credit = answer.ViewLayoutCredit();
  if (!HasGridWindow() || credit == nullptr) return FALSE;
  for (const CCredit& p : *credit) {
    // Each position goes into an order record first; one that cannot be read is left out.
    COrder o;
    if (!o.ImportOrder(p)) continue;
    auto* rec = new CXTPReportRecord;
    const CString kind = ReportText(o.OT == 5 ? 50170 : o.OT == 6 ? 50171 : 0);
    const double ratio = PositionMaintenanceRatio(p);
    const CString texts[kColumnCount] = {o.ProdID,
                                         kind,
                                         Grouped(static_cast<double>(o.Vol)),
                                         o.InfoText,
                                         Grouped(o.Amt[0]),
                                         o.OT == 6 ? Grouped(o.Amt[1]) : CString(),
                                         Fixed2(o.Amt[2]),
                                         o.RTPrice > 0 ? Fixed2(ratio) : CString("--"),
                                         o.RTPrice > 0 ? Fixed2(o.RTPrice) : CString("--")};
    const double none = CAuthMatchReportRecordItemText::kNoNumber;
    const double numbers[kColumnCount] = {none,
                                          none,
                                          static_cast<double>(o.Vol),
                                          none,
                                          o.Amt[0],
                                          o.OT == 6 ? o.Amt[1] : none,
                                          o.Amt[2],
                                          o.RTPrice > 0 ? ratio : none,
                                          o.RTPrice > 0 ? o.RTPrice : none};
    rec->AddItem(NewSymbolItem(texts[0]));
    for (int i = 1; i < kColumnCount; ++i) rec->AddItem(NewNumberItem(texts[i], numbers[i]));
    m_pGrid->AddRecord(rec);
  }
  return TRUE;
}
