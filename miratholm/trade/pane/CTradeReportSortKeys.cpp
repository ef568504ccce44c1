#include "miratholm/trade/pane/CTradeReportSortKeys.h"

#include <algorithm>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

using Key = CTradeReportSortKey;

Key Key::Time(double t) { return Of(kTime, t); }

Key Key::Text(const CString& s) {
  Key k;
  k.kind = kText;
  k.empty = false;
  k.text = s;
  return k;
}

Key Key::Of(Kind k, double v) {
  Key key;
  key.kind = k;
  key.empty = false;
  key.number = v;
  return key;
}

int Key::Compare(const Key& other) const {
  if (kind != other.kind) return kind < other.kind ? -1 : 1;
  if (empty || other.empty) return empty == other.empty ? 0 : empty ? -1 : 1;
  if (kind == kText) return text.Compare(other.text);
  return number < other.number ? -1 : number > other.number ? 1 : 0;
}

namespace {

// A volume in trading units; odd lots count in thousands of shares so they weigh as lots.
double PerUnit(const COrder& o, int volume) {
  const double v = static_cast<double>(volume) / std::max(1, o.GetVolUnit());
  return o.TT == 1 ? v * 0.001 : v;
}

Key StampOr(std::time_t t) { return t > 0 ? Key::Of(Key::kReal, static_cast<double>(t)) : Key::Time(0); }

// An order without a price sorts by what stands in for it: its price flag for the regular and
// odd-lot kinds, then the other kinds.
Key StockPrice(const COrder& o) {
  if (o.Price != 0) return Key::Of(Key::kReal, o.Price);
  int code = -6;
  if (o.TT == 0 || o.TT == 1) code = o.PT >= 1 && o.PT <= 4 ? -o.PT : -5;
  else if (o.TT == 2) code = -5;
  return Key::Of(Key::kInteger, code);
}

// The side that names a two-leg order is its second leg's.
int ShownSide(const COrder& o) { return o.DealType == 3 || o.DealType == 6 ? o.SecondBS() : o.BS; }

// The cells of the orders row: 2 account, 3 time, 4 order number, 5 trade type, 6 side, 7 condition, 8
// symbol, 9 ordered, 10 price, 11 working, 12 filled, 13 fill price, 14 note, 15 last report, 16
// status; of the fills row: 0 time, 1 order number, 2 symbol, 3 side, 4 quantity, 5 price, 6
// amount.
std::pair<Key, Key> StockOrderKey(int item, const COrder& o) {
  switch (item) {
    case 2: return {Key::Text(o.AccDeal), {}};
    case 3: return {StampOr(o.OrderTime), {}};
    case 4: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 5: return {Key::Of(Key::kOrderKind, o.TT), {}};
    case 6: return {Key::Of(Key::kTradeKind, o.OT), Key::Of(Key::kSide, o.BS)};
    case 7: return {Key::Of(Key::kInteger, o.Cond), {}};
    case 8: return {Key::Text(o.ProdID), {}};
    case 9: return {Key::Of(Key::kReal, PerUnit(o, o.Vol)), {}};
    case 10: return {StockPrice(o), {}};
    case 11: return {Key::Of(Key::kReal, PerUnit(o, o.RemainVol)), {}};
    case 12: return {Key::Of(Key::kReal, PerUnit(o, o.MatchVol)), {}};
    case 13: return {Key::Of(Key::kReal, o.Price2), {}};
    case 14: return {Key::Text(o.NoteText), {}};
    case 15: return {StampOr(o.ReportTime), {}};
    case 16: return {Key::Text(o.StatusText), {}};
    default: return {};
  }
}

std::pair<Key, Key> FutOptOrderKey(int item, const COrder& o) {
  switch (item) {
    case 2: return {Key::Text(o.AccDeal), {}};
    case 3: return {Key::Time(static_cast<double>(o.OrderTime)), {}};
    case 4: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 6: return {Key::Of(Key::kSide, ShownSide(o)), Key::Of(Key::kInteger, o.Cond)};
    case 7: return {Key::Of(Key::kInteger, o.Cond), {}};
    case 8: return {Key::Text(o.FormatSymbolString(0)), {}};
    case 9: return {Key::Of(Key::kInteger, o.Vol), {}};
    case 10: return {Key::Of(Key::kReal, o.Price), {}};
    case 11: return {Key::Of(Key::kInteger, o.RemainVol), {}};
    case 12: return {Key::Of(Key::kInteger, o.MatchVol), {}};
    case 13: return {Key::Of(Key::kReal, o.Price2), {}};
    case 14: return {Key::Text(o.NoteText), {}};
    case 15: return {Key::Time(static_cast<double>(o.ReportTime)), {}};
    case 16: return {Key::Text(o.StatusText), {}};
    default: return {};
  }
}

std::pair<Key, Key> FillKey(int market, int item, const COrder& o) {
  const bool stock = market == 0;
  switch (item) {
    case 0: return {stock ? StampOr(o.OrderTime) : Key::Time(static_cast<double>(o.OrderTime)), {}};
    case 1: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 2: return {Key::Text(stock ? o.ProdID : o.FormatSymbolString(0)), {}};
    case 3:
      if (stock) return {Key::Of(Key::kTradeKind, o.OT), Key::Of(Key::kSide, o.BS)};
      return {Key::Of(Key::kSide, ShownSide(o)), Key::Of(Key::kInteger, o.Cond)};
    case 4: return {Key::Of(Key::kInteger, o.MatchVol), {}};
    case 5: return {Key::Of(Key::kReal, o.Price), {}};
    case 6: return {Key::Of(Key::kReal, o.Price * o.MatchVol), {}};
    default: return {};
  }
}

}  // namespace

std::pair<Key, Key> TradeReportSortKeyOf(int nMarket, bool bFills, int nItem, const COrder& order) {
  if (nMarket != 0 && nMarket != 1) return {};
  if (bFills) return FillKey(nMarket, nItem, order);
  return nMarket == 0 ? StockOrderKey(nItem, order) : FutOptOrderKey(nItem, order);
}

int CTradeReportGrid::CompareRows(CXTPReportRow* pRow1, CXTPReportRow* pRow2) {
  auto* a = dynamic_cast<ITradeRow*>(pRow1->GetRecord());
  auto* b = dynamic_cast<ITradeRow*>(pRow2->GetRecord());
  if (a == nullptr || b == nullptr || a->GetOrder() == nullptr || b->GetOrder() == nullptr)
    return CLombReportCtrl::CompareRows(pRow1, pRow2);
  CXTPReportColumnOrder* order = GetColumns()->GetSortOrder();
  for (int i = 0; i < order->GetCount(); ++i) {
    CXTPReportColumn* column = order->GetAt(i);
    const auto ka = TradeReportSortKeyOf(m_nMarket, m_bFills, column->GetItemIndex(), *a->GetOrder());
    const auto kb = TradeReportSortKeyOf(m_nMarket, m_bFills, column->GetItemIndex(), *b->GetOrder());
    int r = ka.first.Compare(kb.first);
    if (r == 0) r = ka.second.Compare(kb.second);
    if (r != 0) return column->IsSortedIncreasing() ? r : -r;
  }
  return 0;
}
