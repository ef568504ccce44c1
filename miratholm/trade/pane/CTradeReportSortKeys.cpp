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

// A stock order's time column: the stamp to the millisecond where the service gave one, else the
// whole second; whole seconds sort before every stamp.
Key StampOr(std::time_t stamp, int ms, std::time_t whole) {
  if (stamp > 0) return Key::Of(Key::kReal, static_cast<double>(stamp) + ms / 1000.0);
  return Key::Time(static_cast<double>(whole));
}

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

// The product's name: the order's own, the second leg's, or the name the symbol has.
CString NameOf(const COrder& o) {
  if (!o.ProdName.IsEmpty()) return o.ProdName;
  return !o.ProdName2.IsEmpty() ? o.ProdName2 : o.FormatSymbolString(0);
}
Key FallbackTime(std::time_t t) { return Key::Time(static_cast<double>(t)); }
// The remaining and done volumes: done is what was filled or cancelled (ordered - working).
int DoneVol(const COrder& o) { return o.Vol - std::max(0, o.RemainVol); }
// As the stock order rows show them: an odd-lot order whose open volume comes back negative was
// ordered for Vol plus those shares and has nothing open.
int StockOrderVol(const COrder& o) { return o.TT == 1 && o.RemainVol < 0 ? o.Vol - o.RemainVol : o.Vol; }
int StockOpenVol(const COrder& o) { return o.TT == 1 && o.RemainVol < 0 ? 0 : o.Vol - DoneVol(o); }
Key PriceFlagSide(const COrder& o) {
  CString text;
  text.Format("%d_%d", o.PT, o.BS);
  return Key::Text(text);
}

// Items of the stock orders table.
std::pair<Key, Key> StockOrderKey(int item, const COrder& o) {
  switch (item) {
    case 0: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 1: return {Key::Of(Key::kOrderKind, o.TT), {}};
    case 4: return {Key::Text(o.ProdID), {}};
    case 5: return {Key::Of(Key::kTradeKind, o.OT), Key::Of(Key::kSide, o.BS)};
    case 6: return {Key::Of(Key::kInteger, o.Cond), {}};
    case 7: return {StockPrice(o), {}};
    case 8: return {Key::Of(Key::kReal, PerUnit(o, StockOrderVol(o))), {}};
    case 9: return {Key::Of(Key::kReal, PerUnit(o, StockOpenVol(o))), {}};
    case 10: return {Key::Of(Key::kReal, PerUnit(o, o.MatchVol)), {}};
    case 11: return {Key::Of(Key::kReal, o.Price2), {}};
    case 12: return {Key::Text(o.StatusText), {}};
    case 13: return {StampOr(o.StampTime, o.StampMs, o.OrderTime), {}};
    case 14: return {Key::Of(Key::kReal, PerUnit(o, StockOrderVol(o) - StockOpenVol(o))), {}};
    case 15: return {StampOr(o.StampTime2, o.StampMs2, o.ReportTime), {}};
    case 17: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case -2: return {Key::Of(Key::kSide, o.BS), {}};
    default: return {};
  }
}

std::pair<Key, Key> FutOptOrderKey(int item, const COrder& o) {
  switch (item) {
    case 0: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 3: return {Key::Text(o.FormatSymbolString(0)), {}};
    case 4: return {Key::Of(Key::kSide, ShownSide(o)), Key::Of(Key::kInteger, o.Cond)};
    case 5: return {Key::Of(Key::kReal, o.Price), {}};
    case 6: return {Key::Of(Key::kInteger, o.Vol), {}};  // the order's volume, as the column shows it
    case 7: return {Key::Of(Key::kInteger, o.Vol - DoneVol(o)), {}};
    case 8: return {Key::Of(Key::kInteger, o.MatchVol), {}};
    case 9: return {Key::Of(Key::kReal, o.Price2), {}};
    case 10: return {Key::Text(o.StatusText), {}};
    case 11: return {FallbackTime(o.OrderTime), {}};
    case 12: return {Key::Of(Key::kInteger, DoneVol(o)), {}};
    case 13: return {FallbackTime(o.Time2), {}};
    case 14: return {FallbackTime(o.TradeTime), {}};  // the trading day the column shows
    case 15: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case -2: return {Key::Of(Key::kInteger, o.Cond), {}};
    default: return {};
  }
}

std::pair<Key, Key> OverseasOrderKey(int item, const COrder& o) {
  switch (item) {
    case 2: return {FallbackTime(o.OrderTime), {}};
    case 3: return {Key::Text(NameOf(o)), {}};
    case 4: return {PriceFlagSide(o), {}};
    case 5: return {Key::Text(o.Currency), {}};
    case 6: return {Key::Text(o.ProdID), {}};
    case 7: return {Key::Of(Key::kInteger, o.Vol - DoneVol(o)), {}};  // the working volume it shows
    case 8: return {Key::Of(Key::kReal, o.Price), {}};
    case 9: return {Key::Text(o.NoteText), {}};
    case 10: case 16: return {Key::Of(Key::kInteger, o.PT), {}};
    case 11: return {Key::Of(Key::kInteger, o.MatchVol), {}};
    case 12: return {Key::Of(Key::kInteger, DoneVol(o)), {}};
    case 13: return {Key::Of(Key::kReal, o.Price2), {}};
    case 14: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 15: return {Key::Text(o.StatusText), {}};
    default: return {};
  }
}

std::pair<Key, Key> FillKey(int market, int item, const COrder& o) {
  if (market == 0) {
    switch (item) {
      case 0: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
      case 1: return {Key::Of(Key::kOrderKind, o.TT), {}};
      case 2: return {Key::Text(o.ProdID), {}};
      case 3: return {Key::Of(Key::kTradeKind, o.OT), Key::Of(Key::kSide, o.BS)};
      case 4: return {Key::Of(Key::kReal, o.Price), {}};
      case 5: return {Key::Of(Key::kInteger, o.MatchVol), {}};
      case 6: return {StampOr(o.StampTime, o.StampMs, o.OrderTime), {}};
      case 7: return {Key::Of(Key::kReal, o.Price * o.MatchVol), {}};
      case -2: return {Key::Of(Key::kSide, o.BS), {}};
      default: return {};
    }
  }
  if (market == 1) {
    switch (item) {
      case 0: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
      case 1: return {Key::Of(Key::kSide, ShownSide(o)), Key::Of(Key::kInteger, o.Cond)};
      case 2: return {Key::Text(o.FormatSymbolString(0)), {}};
      case 3: return {Key::Of(Key::kInteger, o.Offset), {}};
      case 4: return {Key::Of(Key::kInteger, o.MatchVol), {}};
      case 6: return {Key::Of(Key::kReal, o.Price), {}};
      case 7: return {FallbackTime(o.OrderTime), {}};
      case -2: return {Key::Of(Key::kInteger, o.Cond), {}};
      default: return {};
    }
  }
  switch (item) {
    case 0: return {Key::Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo), {}};
    case 1: return {Key::Of(Key::kReal, o.Price * o.MatchVol), {}};
    case 2: return {Key::Text(o.ProdID), {}};
    case 3: return {PriceFlagSide(o), {}};
    case 4: return {Key::Of(Key::kReal, o.Price), {}};
    case 5: return {Key::Of(Key::kInteger, o.MatchVol), {}};
    case 6: return {FallbackTime(o.OrderTime), {}};
    case 7: return {Key::Of(Key::kReal, o.Price2), {}};
    case 8: return {Key::Of(Key::kInteger, o.Vol), {}};
    case 9: return {Key::Text(o.Currency), {}};
    case 10: return {Key::Text(o.NoteText), {}};
    default: return {};
  }
}

}  // namespace

std::pair<Key, Key> TradeReportSortKeyOf(int nMarket, bool bFills, int nItem, const COrder& order) {
  if (nMarket < 0 || nMarket > 2) return {};
  if (bFills) return FillKey(nMarket, nItem, order);
  return nMarket == 0 ? StockOrderKey(nItem, order) : nMarket == 1 ? FutOptOrderKey(nItem, order) : OverseasOrderKey(nItem, order);
}
