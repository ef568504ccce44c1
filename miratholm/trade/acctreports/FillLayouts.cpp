#include "miratholm/trade/acctreports/FillLayouts.h"

#include <iterator>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

int FillPageIndex(int page) {
  switch (NormalizeFillPage(page)) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

namespace {

CString Grouped(double value, const char* format = "%.0f") {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

CXTPReportRecord* RecordOf(const FillReportRow& row) {
  auto* rec = new CXTPReportRecord;
  CString side;
  if (row.cSide == 'B' || row.cSide == 'S') side = ReportText(row.cSide == 'B' ? 50049 : 50050);
  CString count;
  count.Format("%d", row.nFills);
  const double tax = static_cast<double>(row.nTax), net = FillNet(row.cSide, row.dAmount, row.dFee, row.nTax);
  const CString texts[] = {row.strTime, row.strOrderNo, side, row.strSymbol, Grouped(static_cast<double>(row.nQty)),
                           row.dPrice > 0 ? Grouped(row.dPrice, "%.2f") : CString("--"), Grouped(row.dAmount), count,
                           Grouped(row.dFee), Grouped(tax), Grouped(net)};
  const double none = CAuthMatchReportRecordItemText::kNoNumber;
  const double numbers[] = {none, none, none, none, static_cast<double>(row.nQty), row.dPrice > 0 ? row.dPrice : none,
                            row.dAmount, static_cast<double>(row.nFills), row.dFee, tax, net};
  static_assert(std::size(texts) == std::size(numbers));
  for (size_t i = 0; i < std::size(texts); ++i)
    rec->AddItem(i == 3 ? NewSymbolItem(texts[i]) : NewNumberItem(texts[i], numbers[i]));
  for (const FillReportRow& child : row.children) rec->GetChilds()->Add(RecordOf(child));
  return rec;
}

// The message's clock is HHMMSS and its milliseconds.
CString ClockText(const CString& clock) {
  return clock.GetLength() >= 6 ? clock.Left(2) + ":" + clock.Mid(2, 2) + ":" + clock.Mid(4, 2) : clock;
}

void ShowClocks(FillReportRow& row) {
  row.strTime = ClockText(row.strTime);
  for (FillReportRow& child : row.children) ShowClocks(child);
}

}  // namespace

ReportFill ToReportFill(const ReportMessageFill& f) {
  ReportFill r;
  r.strTime = ClockText(f.time);
  r.strOrderNo = f.orderNo;
  r.cSide = f.side;
  r.strSymbol = f.symbol;
  r.nQty = f.shares;
  r.dPrice = f.price;
  r.dAmount = f.price * static_cast<double>(f.shares);
  r.dFee = static_cast<double>(f.fee);
  r.nTax = f.tax;
  return r;
}

double FillNet(char side, double amount, double fee, long long tax) {
  // A sale brings its amount less what it costs; a purchase costs its amount with its charges
  // (a row without a side counts as bought).
  return side == 'S' ? amount - fee - static_cast<double>(tax) : -(amount + fee + static_cast<double>(tax));
}

CFillLayout::CFillLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, int page, const char* settingValue)
    : CReportLayoutHandler(pGrid, pFonts), m_nPage(NormalizeFillPage(page)), m_settingValue(settingValue) {}

const std::vector<CString>& CFillLayout::Keys() {
  static const std::vector<CString> keys = {"TIME", "NO", "BS", "ID", "QTY", "PRICE", "AMT", "CNT", "FEE", "TAX", "NET"};
  return keys;
}

CString CFillLayout::Caption(int i) {
  return ReportText(i < 8 ? 50041 + static_cast<UINT>(i) : 50076 + static_cast<UINT>(i - 8));
}

const char* CFillLayout::LayoutName(int page) {
  static const char* const kNames[] = {"CMatchSortDataTime", "CMatchQueryData", "CMatchTradeMergerData",
                                       "CMatchArrangeByAuthNoData", "CMatchStatisticsByBSData"};
  return kNames[FillPageIndex(page)];
}

void CFillLayout::SaveLayout() {
  if (HasGridWindow()) SaveReportColumns(*m_pGrid, m_settingValue, LayoutName(m_nPage), Keys());
}

CString CFillLayout::GetTitle() { return ReportText(50036 + static_cast<UINT>(FillPageIndex(m_nPage))); }

void CFillLayout::ApplyColors(ReportColorStylePtr colors) {
  // Each page has its block of the colour set; the grouped pages share the fill query's.
  static constexpr PaintColorIds kByTime{17, 15, 16, 18, 19, 20}, kQuery{54, 52, 53, 55, 56, 57},
      kMerged{75, 73, 74, 76, 77, 78};
  ApplyPaintColors(colors, m_nPage == 0 ? kByTime : m_nPage == 3 ? kMerged : kQuery);
}

COLORREF CFillLayout::GetColumnColor(UINT, ReportColorStylePtr colors, BOOL bFlag) {
  // Summary figures: rising (a credit) or falling (a debit) as the flag says.
  return colors != nullptr ? colors->GetStyleColor(bFlag ? 3 : 4) : 0;
}

BOOL CFillLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  const ReportColumnShape shape{&Caption, &Align, &Width};
  BuildReportColumns(*m_pGrid, m_settingValue, LayoutName(m_nPage), Keys(), shape, TRUE);
  return TRUE;
}

BOOL CFillLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr) {
  if (!HasGridWindow()) return FALSE;
  if (m_nPage == 4 || m_nPage == 5) {
    // The grouped pages show the store's price groups: by order number, or by side.
    const CGroupOrderMatchVector* groups = answer.ViewLayoutMatchPrice(m_nPage == 4 ? 0 : 1);
    if (groups == nullptr) return FALSE;
    for (FillReportRow& row : GroupedFillRows(m_nPage, *groups)) {
      ShowClocks(row);
      m_pGrid->AddRecord(RecordOf(row));
    }
    return TRUE;
  }
  std::vector<ReportFill> fills;
  for (const ReportMessageFill& f : answer.ViewLayoutMatch(FALSE)) fills.push_back(ToReportFill(f));
  for (const FillReportRow& row : BuildFillPage(m_nPage, fills)) m_pGrid->AddRecord(RecordOf(row));
  return TRUE;
}

std::unique_ptr<CFillLayout> MakeFillLayout(int page, CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts,
                                            const char* settingValue) {
  switch (NormalizeFillPage(page)) {
    case 2: return std::make_unique<CMatchQueryLayout>(pGrid, pFonts, settingValue);
    case 3: return std::make_unique<CMatchTradeMergerLayout>(pGrid, pFonts, settingValue);
    case 4: return std::make_unique<CMatchByAuthNoLayout>(pGrid, pFonts, settingValue);
    case 5: return std::make_unique<CMatchStatisticsByBSLayout>(pGrid, pFonts, settingValue);
    default: return std::make_unique<CMatchSortLayout>(pGrid, pFonts, settingValue);
  }
}
