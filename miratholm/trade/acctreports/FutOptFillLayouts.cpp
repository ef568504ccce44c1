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
  auto record = [&](const COrder& o, BOOL leg) {
    auto* rec = new CXTPReportRecord;
    const double live = o.RTPrice;
    const BOOL sell = o.BS == 'S';
    const double none = CAuthMatchReportRecordItemText::kNoNumber;
    // DealType: 1 futures, 2 options, 6 and 3 their combinations.
    const BOOL options = o.DealType == 2 || o.DealType == 3, combination = o.DealType == 3 || o.DealType == 6;
    const CString kind = ReportText(combination ? (options ? 50237 : 50236) : (options ? 50235 : 50234));
    const CString contracts = Figure(static_cast<double>(o.MatchVol));
    const CString texts[kColumnCount] = {leg ? CString() : o.InfoText,
                                         leg ? CString() : o.OrderNo,
                                         o.ProdID,
                                         leg ? CString() : kind,
                                         ReportText(o.Offset == 1 ? 50239 : 50238),
                                         CString(),
                                         sell ? Price(o.Price) : CString(),
                                         sell ? contracts : CString(),
                                         ReportText(50240),
                                         sell ? CString() : Price(o.Price),
                                         sell ? CString() : contracts,
                                         CString("0"),
                                         Price(live),
                                         o.Source};
    const double numbers[kColumnCount] = {none, none, none, none, none, none, sell ? o.Price : none,
                                          sell ? static_cast<double>(o.MatchVol) : none, none, sell ? none : o.Price,
                                          sell ? none : static_cast<double>(o.MatchVol), 0, live > 0 ? live : none, none};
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
  // Each order and leg goes into an order record first; one that cannot be read is left out.
  for (const CGroupOrder& r : *orders) {
    COrder order;
    if (!order.ImportOrder(r)) continue;
    CXTPReportRecord* rec = record(order, FALSE);
    for (const FutOptFillRow& leg : r.legs) {
      COrder legOrder;
      if (legOrder.ImportOrder(leg)) rec->GetChilds()->Add(record(legOrder, TRUE));
    }
    m_pGrid->AddRecord(rec);
  }
  return TRUE;
}
