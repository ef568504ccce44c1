#include "miratholm/trade/acctreports/FutOptFillLayouts.h"

#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

namespace {

constexpr int kColumnCount = 14;

CString Figure(double v, const char* format = "%.0f") {
  CString text;
  text.Format(format, v);
  return COrderUtil::ConvertNumber(text, -1);
}

CString Price(double v) { return v > 0 ? Figure(v, "%.2f") : CString("--"); }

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

void CMatchFutOptQueryLayout::ApplyColors(ReportColorStylePtr colors) { ApplyPaintColors(colors, {54, 52, 53, 55, 56, 57}); }

COLORREF CMatchFutOptQueryLayout::GetColumnColor(UINT, ReportColorStylePtr colors, BOOL bFlag) {
  return colors != nullptr ? colors->GetStyleColor(bFlag ? 3 : 4) : 0;
}

BOOL CMatchFutOptQueryLayout::AddColumns() {
  if (!HasGridWindow()) return FALSE;
  const ReportColumnShape shape{&Caption, &Align, [](int) { return 80; }};
  BuildReportColumns(*m_pGrid, m_settingValue, kLayoutName, Keys(), shape, TRUE);
  return TRUE;
}

BOOL CMatchFutOptQueryLayout::LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr*, ReportColorStylePtr colors) {
  const std::vector<CGroupOrder>* orders = answer.ViewLayoutAuthMatch();
  if (!HasGridWindow() || orders == nullptr) return FALSE;
  // The sell and buy cells keep their colour in both styles: a switch of the style recolours
  // them in place.
  COLORREF rise[2], fall[2];
  for (int style = 0; style < 2; ++style) {
    auto look = std::make_shared<CReportColorStyle>();
    look->SetStyle(style);
    rise[style] = GetColumnColor(0, look, TRUE);
    fall[style] = GetColumnColor(0, look, FALSE);
  }
  const int shown = colors != nullptr ? colors->GetStyle() : 1;
  auto record = [&](const FutOptFillRow& r, BOOL leg) {
    auto* rec = new CXTPReportRecord;
    const double live = r.livePrice;
    const BOOL sell = r.side == 'S';
    const double none = CAuthMatchReportRecordItemText::kNoNumber;
    const CString kind = ReportText(r.combination ? (r.product == 1 ? 50237 : 50236) : (r.product == 1 ? 50235 : 50234));
    const CString contracts = Figure(static_cast<double>(r.contracts));
    const CString texts[kColumnCount] = {leg ? CString() : r.time,
                                         leg ? CString() : r.orderNo,
                                         r.symbol,
                                         leg ? CString() : kind,
                                         ReportText(r.offset == 1 ? 50239 : 50238),
                                         CString(),
                                         sell ? Price(r.price) : CString(),
                                         sell ? contracts : CString(),
                                         ReportText(50240),
                                         sell ? CString() : Price(r.price),
                                         sell ? CString() : contracts,
                                         CString("0"),
                                         Price(live),
                                         r.source};
    const double numbers[kColumnCount] = {none, none, none, none, none, none, sell ? r.price : none,
                                          sell ? static_cast<double>(r.contracts) : none, none, sell ? none : r.price,
                                          sell ? none : static_cast<double>(r.contracts), 0, live > 0 ? live : none, none};
    for (int i = 0; i < kColumnCount; ++i) {
      CXTPReportRecordItem* item = i == 2 ? NewSymbolItem(texts[i]) : NewNumberItem(texts[i], numbers[i]);
      if (auto* figure = dynamic_cast<CAuthMatchReportRecordItemText*>(item)) {
        if (i == 6 || i == 7) figure->SetStyleTextColors(fall, shown);
        if (i == 9 || i == 10) figure->SetStyleTextColors(rise, shown);
      }
      rec->AddItem(item);
    }
    return rec;
  };
  for (const CGroupOrder& r : *orders) {
    CXTPReportRecord* rec = record(r, FALSE);
    for (const FutOptFillRow& leg : r.legs) rec->GetChilds()->Add(record(leg, TRUE));
    m_pGrid->AddRecord(rec);
  }
  return TRUE;
}
