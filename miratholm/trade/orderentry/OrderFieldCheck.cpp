/*
 * Checks an order's account, symbol, side, kind, price and quantity before it is sent, with
 * separate rules for Taiwan stocks, futures and options, and Hong Kong stocks. Each check returns
 * at the first field that breaks a rule, as an OrderCheck naming the field and the reason; a
 * default OrderCheck means the order passed. Prices are compared as whole hundredths, tenths or
 * thousandths, because a remainder on doubles is unreliable. The quote readers supply the stock
 * check's inputs: ReadStockOrderQuote fills an OrderPriceLimits with the day's limits and the
 * symbol's own tick, where 0 stands for not known and the check then skips that limit or uses the
 * built-in ladder.
 */
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

#include <climits>
#include <cmath>
#include <optional>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"

CString OrderCheck::Text() const {
  if (ok()) return CString();
  // The label is preset so that it holds a valid string id on any path through the switch; None
  // itself has already returned through ok().
  UINT label = kStrFieldAccount;
  switch (field) {
    case OrderField::Account: label = kStrFieldAccount; break;
    case OrderField::Symbol: label = kStrFieldSymbol; break;
    case OrderField::Side: label = kStrFieldSide; break;
    case OrderField::Kind: label = kStrFieldKind; break;
    case OrderField::Price: label = kStrFieldPrice; break;
    case OrderField::Quantity: label = kStrFieldQuantity; break;
    case OrderField::Cond: label = kStrFieldCond; break;
    case OrderField::None: break;
  }
  return OrderEntryString(label) + ": " + reason;
}

// A bound belongs to the step above it: 49.95 has a tick of 0.05, but 50 already has 0.1.
double StockTickSize(double dPrice) {
  if (dPrice < 10) return 0.01;
  if (dPrice < 50) return 0.05;
  if (dPrice < 100) return 0.1;
  if (dPrice < 500) return 0.5;
  if (dPrice < 1000) return 1;
  return 5;
}

CString FormatOrderPrice(double dPrice) {
  CString s;
  // Two decimals are fixed first, so finer digits are shown rounded. The loop then trims only
  // behind the dot: "500.00" becomes "500.0", "500." and "500", and stops there with the whole
  // number's own zeros kept.
  s.Format("%.2f", dPrice);
  // "575.00" as "575", "12.50" as "12.5".
  while (s.Find('.') >= 0 && (s.Right(1) == "0" || s.Right(1) == ".")) {
    const bool dot = s.Right(1) == ".";
    s = s.Left(s.GetLength() - 1);
    if (dot) break;
  }
  return s;
}

namespace {

OrderCheck Refuse(OrderField field, UINT reason) { return OrderCheck{field, OrderEntryString(reason)}; }

// The reason string is itself the format and receives two texts in this order: the refused price,
// then the limit, tick or maximum it was measured against.
OrderCheck Refuse(OrderField field, UINT reason, const CString& a, const CString& b) {
  CString text;
  text.Format(OrderEntryString(reason), a.GetString(), b.GetString());
  return OrderCheck{field, text};
}

// A price that is no price says so; one beyond what any market quotes names the limit up where it
// is known (the user typed into a price already there), else the most the form takes.
std::optional<OrderCheck> RefuseNoPrice(double price, double most, const OrderPriceLimits* pLimits,
                                        CString (*format)(double)) {
  // Written as !(price > 0) so that NaN is refused along with zero and negative prices; infinity
  // passes that test and needs isfinite.
  if (!(price > 0) || !std::isfinite(price)) return Refuse(OrderField::Price, kStrNeedPrice);
  // No value means only that the price is usable, not that the order is good: ladder and limits
  // are still to be tested. The cap also keeps the callers' llround well inside the range of long
  // long.
  if (price <= most) return std::nullopt;
  if (pLimits != nullptr && pLimits->dUp > 0) return Refuse(OrderField::Price, kStrAboveLimit, format(price), format(pLimits->dUp));
  return Refuse(OrderField::Price, kStrPriceTooHigh, format(price), format(most));
}

// Whole hundredths of a price, so the ladder test does not depend on binary fractions.
long long Cents(double v) { return std::llround(v * 100.0); }

}  // namespace

// Vol is in shares for each value of TT, not in lots. pLimits may be null, and a dUp, dDown or
// dTick of 0 in it counts as not given.
OrderCheck CheckStockOrderFields(const COrder& order, int nLotShares, const OrderPriceLimits* pLimits) {
  if (order.AccDeal.IsEmpty()) return Refuse(OrderField::Account, kStrNeedAccount);
  if (order.ProdID.IsEmpty()) return Refuse(OrderField::Symbol, kStrNeedSymbol);
  // A stock order names its symbol without the market; one still carrying a suffix was typed
  // for another market (0005.hk, FITX*1.TF) and is no Taiwan stock.
  if (order.ProdID.Find('.') >= 0) return Refuse(OrderField::Symbol, kStrOtherMarket);
  // Only ASCII letters and digits pass, so a blank inside or after the symbol refuses it too.
  for (int i = 0; i < order.ProdID.GetLength(); ++i) {
    const char c = order.ProdID[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return Refuse(OrderField::Symbol, kStrBadSymbol);
  }
  if (order.ProdID.GetLength() > 12) return Refuse(OrderField::Symbol, kStrBadSymbol);
  if (order.BS != 'B' && order.BS != 'S') return Refuse(OrderField::Side, kStrNeedSide);
  if (order.TT == 1 && order.OT != 0) return Refuse(OrderField::Kind, kStrOddLotCash);
  if (order.TT == 9 && order.OT != 0) return Refuse(OrderField::Kind, kStrEmergingCash);
  if (order.PT != 4) {
    // This has to come before Cents, which needs a finite price of bounded size.
    if (auto refused = RefuseNoPrice(order.Price, 1e7, pLimits, FormatOrderPrice)) return *refused;
    const long long price = Cents(order.Price);
    // A dTick under 0.01 gives way to the built-in ladder. This also keeps the tick in hundredths
    // at 1 or more, so the remainder below cannot divide by zero.
    const double tickSize = pLimits != nullptr && pLimits->dTick >= 0.01 ? pLimits->dTick : StockTickSize(order.Price);
    const long long tick = Cents(tickSize);
    // The first test catches fractions of a hundredth that rounding would hide, with 1e-6 allowed
    // for binary error: 12.345 lies half a hundredth off. The second tests the ladder: 575.5 is
    // 57550, its tick 100, and the remainder 50 refuses it.
    if (std::fabs(order.Price * 100.0 - static_cast<double>(price)) > 1e-6 || price % tick != 0)
      return Refuse(OrderField::Price, kStrOffTick, FormatOrderPrice(order.Price), FormatOrderPrice(tickSize));
    // Compared in hundredths, so a price exactly at the limit passes.
    if (pLimits != nullptr && pLimits->dUp > 0 && price > Cents(pLimits->dUp))
      return Refuse(OrderField::Price, kStrAboveLimit, FormatOrderPrice(order.Price), FormatOrderPrice(pLimits->dUp));
    if (pLimits != nullptr && pLimits->dDown > 0 && price < Cents(pLimits->dDown))
      return Refuse(OrderField::Price, kStrBelowLimit, FormatOrderPrice(order.Price), FormatOrderPrice(pLimits->dDown));
  }
  const int lot = nLotShares > 0 ? nLotShares : 1000;
  // TT picks the quantity rule. With a lot of 1000, a board-lot order of 3000 passes, 2500 fails
  // on the remainder and 500000 fails as 500 lots.
  if (order.TT == 1) {
    if (order.Vol < 1 || order.Vol > 999) return Refuse(OrderField::Quantity, kStrOddLotRange);
  } else if (order.TT == 9) {
    // The emerging board trades in shares, up to 499 lots' worth.
    if (order.Vol < 1 || order.Vol > 499 * lot) return Refuse(OrderField::Quantity, kStrEmergingRange);
  } else if (order.Vol <= 0 || order.Vol % lot != 0 || order.Vol / lot > 499) {
    return Refuse(OrderField::Quantity, kStrBoardLotRange);
  }
  return OrderCheck{};
}

// A price below zero would land in the first option step, so callers pass the absolute size for a
// two-leg price.
double FutOptTickSize(BOOL bOption, double dPrice) {
  if (!bOption) return 1;
  if (dPrice < 10) return 0.1;
  if (dPrice < 50) return 0.5;
  if (dPrice < 500) return 1;
  if (dPrice < 1000) return 5;
  return 10;
}

int FutOptMaxContracts(BOOL bOption) { return bOption ? 200 : 100; }

// Serves as the contract check as well: an empty result is how CheckFutOptOrderFields recognises a
// code it does not take. Lower-case letters fall outside the permitted set and give an empty
// result.
CString FutOptQuoteId(const CString& strContract) {
  const CString c = strContract;
  // The root, then the month code: a letter and the year's digit (options carry the strike first).
  if (c.GetLength() < 5 || c.GetLength() > 12 || c.SpanIncluding("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != c)
    return CString();
  if (c.Left(3) == "TXF") return "FITX" + c.Mid(3) + ".TF";
  if (c.Left(3) == "MXF") return "FIMTX" + c.Mid(3) + ".TF";
  // Options keep their own root. Seven characters leave at least two for the strike between the
  // root and the two-character month code.
  if (c.Left(3) == "TXO" && c.GetLength() >= 7) return c + ".TF";
  return CString();
}

OrderCheck CheckFutOptOrderFields(const COrder& order, const OrderPriceLimits* pLimits) {
  if (order.AccDeal.IsEmpty()) return Refuse(OrderField::Account, kStrNeedAccount);
  if (order.ProdID.IsEmpty()) return Refuse(OrderField::Symbol, kStrNeedSymbol);
  if (FutOptQuoteId(order.ProdID).IsEmpty()) return Refuse(OrderField::Symbol, kStrUnknownContract);
  // A two-leg order names its second contract, other than the first, and that leg's side.
  const BOOL twoLegs = order.DealType == 3 || order.DealType == 6;
  if (twoLegs && (FutOptQuoteId(order.ProdID2).IsEmpty() || order.ProdID2 == order.ProdID))
    return Refuse(OrderField::Symbol, kStrUnknownContract);
  if (order.BS != 'B' && order.BS != 'S') return Refuse(OrderField::Side, kStrNeedSide);
  if (twoLegs && order.SecondBS() != 'B' && order.SecondBS() != 'S') return Refuse(OrderField::Side, kStrNeedSide);
  // Deal type 3 shares the option ladder and contract maximum; type 6 is treated as futures, with
  // a one-point tick.
  const BOOL option = order.DealType == 2 || order.DealType == 3;
  if (order.PT != 4) {
    // A two-leg order's price is the difference of its legs' prices: zero and below zero are
    // prices too, and its tick is that of its size.
    const double size = twoLegs ? std::fabs(order.Price) : order.Price;
    // A usable pair price bypasses RefuseNoPrice, which would refuse zero and negative
    // differences. A pair price that is not finite or is larger than 1e7 in size still goes there
    // and is refused.
    const bool pairPrice = twoLegs && std::isfinite(order.Price) && size <= 1e7;
    if (!pairPrice)
      if (auto refused = RefuseNoPrice(order.Price, 1e7, pLimits, FormatOrderPrice)) return *refused;
    // Tenths of a point: every tick of these ladders is a whole number of them.
    const long long price = std::llround(order.Price * 10.0);
    const long long tick = std::llround(FutOptTickSize(option, size) * 10.0);
    // The remainder keeps the sign of the price, so comparing it with 0 works below zero too. A
    // pair of options at -0.5 gives -5 against a tick of 1 and passes; an option at 55.5 gives 555
    // against 10 and is refused.
    if (std::fabs(order.Price * 10.0 - static_cast<double>(price)) > 1e-6 || price % tick != 0)
      return Refuse(OrderField::Price, kStrOffTick, FormatOrderPrice(order.Price),
                    FormatOrderPrice(FutOptTickSize(option, size)));
    if (pLimits != nullptr && pLimits->dUp > 0 && price > std::llround(pLimits->dUp * 10.0))
      return Refuse(OrderField::Price, kStrAboveLimit, FormatOrderPrice(order.Price), FormatOrderPrice(pLimits->dUp));
    if (pLimits != nullptr && pLimits->dDown > 0 && price < std::llround(pLimits->dDown * 10.0))
      return Refuse(OrderField::Price, kStrBelowLimit, FormatOrderPrice(order.Price), FormatOrderPrice(pLimits->dDown));
  } else if (order.Cond != 'I' && order.Cond != 'F') {
    // A PT 4 order has no price to test, so its Cond is tested instead; for other orders Cond is
    // not looked at here.
    return Refuse(OrderField::Cond, kStrMarketNeedsIocFok);
  }
  const int most = FutOptMaxContracts(option);
  if (order.Vol < 1 || order.Vol > most) {
    CString text;
    text.Format(OrderEntryString(kStrContractRange), most);
    return OrderCheck{OrderField::Quantity, text};
  }
  return OrderCheck{};
}

// Sets the three prices and leaves dTick alone. When an odd-lot quote has neither limit, it runs
// once more with FALSE, which replaces the reference as well and cannot recurse further. One known
// price is enough for TRUE, so callers must still test each field for 0.
BOOL ReadOrderPriceLimits(CStockKey* pKey, BOOL bOddLot, OrderPriceLimits* pLimits) {
  if (pKey == nullptr || pLimits == nullptr) return FALSE;
  pKey->UpdateQuote();
  CString text;
  auto read = [&](int field) {
    const double v = pKey->GetDoubleFieldString(field, text);
    // Zero, negative, NaN and values from 1e9 up all become 0, the mark for a price not given.
    return v > 0 && v < 1e9 ? v : 0.0;
  };
  pLimits->dReference = read(bOddLot ? SF_ODDREFERENCE : SF_REFERENCE);
  pLimits->dUp = read(bOddLot ? SF_ODDUPLIMIT : SF_UPLIMIT);
  pLimits->dDown = read(bOddLot ? SF_ODDDOWNLIMIT : SF_DOWNLIMIT);
  // An odd-lot quote without its own limits has the board's.
  if (bOddLot && pLimits->dUp == 0 && pLimits->dDown == 0) return ReadOrderPriceLimits(pKey, FALSE, pLimits);
  return pLimits->dReference > 0 || pLimits->dUp > 0 || pLimits->dDown > 0;
}

double ReadCurrentPrice(CStockKey* pKey) {
  if (pKey == nullptr) return 0;
  pKey->UpdateQuote();
  CString text;
  const double v = pKey->GetDoubleFieldString(SF_PRICE, text);
  return v > 0 && v < 1e9 ? v : 0.0;
}

BOOL GetOrderQuoteFlag(COrder* pOrder, CDealMgr* pDeal, int* pFlag) {
  // Cleared before the null checks, so a FALSE return also leaves the flag at 0.
  if (pFlag != nullptr) *pFlag = 0;
  if (pOrder == nullptr || pDeal == nullptr) return FALSE;
  int flag = 0;
  if (pOrder->DealType != 3 && pOrder->DealType != 6 && pOrder->Price == 0.0) {
    const int state = pDeal->TradeConnState(nullptr);
    if (state == 2 || state == 3) flag = 1;
  }
  // Must stay after the test for 0.0: were the no-value price turned into 0.0 first, the order
  // would look unpriced and could be flagged for a market price.
  if (pOrder->Price == -2147483648.0) {
    flag = 0;
    pOrder->Price = 0.0;
  }
  if (pFlag != nullptr) *pFlag = flag;
  return TRUE;
}

StockLadder ReadStockLadder(CStockKey* pKey) {
  StockLadder ladder;
  if (pKey == nullptr || pKey->Symbol() == nullptr) return ladder;
  // Hundredths hold a ladder of up to two decimals, as every Taiwan stock's is.
  const int decimals = pKey->Symbol()->decimalPt;
  if (decimals < 0 || decimals > 2) return ladder;
  // Scales the quote's integers to hundredths: with one decimal, a tick of 5 means 0.5 and becomes
  // 50.
  const long long toCents = decimals == 0 ? 100 : decimals == 1 ? 10 : 1;
  for (const QuoteSpreadStep& step : pKey->Symbol()->spreads) {
    // One step without a positive tick discards the whole ladder, so StockLadderTick falls back to
    // the built-in one instead of using part of it.
    if (step.tick <= 0) return StockLadder{};
    // INT32_MAX marks the open top step. It is widened rather than scaled, so that it remains
    // above any price.
    const long long below = step.below == INT32_MAX ? LLONG_MAX : step.below * toCents;
    ladder.emplace_back(below, step.tick * toCents);
  }
  return ladder;
}

// Takes the first step whose bound lies above the price, so the steps must be in ascending order.
// With steps {5000, 1} and {open, 5}, 185.15 is 18515 and gets 0.05.
double StockLadderTick(const StockLadder& ladder, double dPrice) {
  if (ladder.empty()) return StockTickSize(dPrice);
  const long long cents = Cents(dPrice);
  for (const auto& [below, tick] : ladder)
    if (cents < below) return static_cast<double>(tick) / 100.0;
  return static_cast<double>(ladder.back().second) / 100.0;
}

// The first id that yields a key decides, even if its quote gives no limits, so TRUE does not
// promise that any limit is known. The tick holds for order.Price as it is now; after a price
// change it must be read again.
BOOL ReadStockOrderQuote(CStockMgr2* pStocks, const COrder& order, OrderPriceLimits* pLimits) {
  if (pStocks == nullptr || pLimits == nullptr || order.ProdID.IsEmpty()) return FALSE;
  for (const CString& id : {order.ProdID + ".TW", order.ProdID + ".TWO"}) {
    CStockKey* key = pStocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    ReadOrderPriceLimits(key, order.TT == 1, pLimits);
    pLimits->dTick = StockLadderTick(ReadStockLadder(key), order.Price);
    // Gives back the key added above; everything needed from it has been copied into pLimits by
    // then.
    pStocks->DelPoolStockKey(id);
    return TRUE;
  }
  return FALSE;
}

// As in the other ladders, a bound belongs to the next step: 0.25 already has a tick of 0.005.
double HKTickSize(double dPrice) {
  static const struct {
    double below, tick;
  } kLadder[] = {{0.25, 0.001}, {0.5, 0.005}, {10, 0.01},  {20, 0.02}, {100, 0.05},
                 {200, 0.1},    {500, 0.2},   {1000, 0.5}, {2000, 1},  {5000, 2}};
  for (const auto& step : kLadder)
    if (dPrice < step.below) return step.tick;
  return 5;
}

// Trims as FormatOrderPrice does, but from three decimals, which the 0.001 and 0.005 ticks need:
// "62.500" becomes "62.5" and "0.255" stays.
CString FormatHKPrice(double dPrice) {
  CString s;
  s.Format("%.3f", dPrice);
  while (s.Find('.') >= 0 && (s.Right(1) == "0" || s.Right(1) == ".")) {
    const bool dot = s.Right(1) == ".";
    s = s.Left(s.GetLength() - 1);
    if (dot) break;
  }
  return s;
}

OrderCheck CheckHKOrderFields(const COrder& order, int nLotShares) {
  if (order.AccDeal.IsEmpty()) return Refuse(OrderField::Account, kStrNeedAccount);
  if (order.ProdID.IsEmpty()) return Refuse(OrderField::Symbol, kStrNeedSymbol);
  // SpanIncluding returns the leading run of digits, so it equals the whole code only when nothing
  // else is in it.
  if (order.ProdID.GetLength() > 5 || order.ProdID.SpanIncluding("0123456789") != order.ProdID)
    return Refuse(OrderField::Symbol, kStrHKBadSymbol);
  if (order.BS != 'B' && order.BS != 'S') return Refuse(OrderField::Side, kStrNeedSide);
  if (order.OT != kHKOrderEnhancedLimit && order.OT != kHKOrderAtAuction) return Refuse(OrderField::Kind, kStrHKNeedOrderType);
  // An at-auction order skips this block, so whatever its Price holds is not examined.
  if (order.OT == kHKOrderEnhancedLimit) {
    if (auto refused = RefuseNoPrice(order.Price, 1e6, nullptr, FormatHKPrice)) return *refused;
    // Thousandths: every tick of the ladder is a whole number of them.
    const long long price = std::llround(order.Price * 1000.0);
    const long long tick = std::llround(HKTickSize(order.Price) * 1000.0);
    // 62.43 gives 62430 against a tick of 50, and the remainder 30 refuses it; 62.45 passes.
    if (std::fabs(order.Price * 1000.0 - static_cast<double>(price)) > 1e-6 || price % tick != 0)
      return Refuse(OrderField::Price, kStrOffTick, FormatHKPrice(order.Price), FormatHKPrice(HKTickSize(order.Price)));
  }
  // An unknown lot becomes 1, which makes the remainder test below pass for any whole number of
  // shares.
  const long long lot = nLotShares > 0 ? nLotShares : 1;
  if (order.Vol <= 0 || order.Vol % lot != 0 || order.Vol / lot > kHKMaxLots) {
    CString text;
    // The cast loses nothing, since lot is either 1 or the int nLotShares.
    text.Format(OrderEntryString(kStrHKLotRange), static_cast<int>(lot), kHKMaxLots);
    return OrderCheck{OrderField::Quantity, text};
  }
  return OrderCheck{};
}
