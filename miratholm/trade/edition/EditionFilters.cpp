/*
 * Decides which order and fill rows pass the chosen kind and status, and works out the totals and
 * merged rows from those that pass. Rows arrive as text fields picked by number, so each test
 * first converts the fields it needs. Stock rows compare the kind item with their trade type
 * directly, while futures and options rows first have the item and the row mapped to a common
 * order type. The two fill builders work alike: filter, add to the totals, then merge or append.
 * Nothing is kept between calls.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "platform/mfc/CWnd.h"

namespace {

// Text that does not start with a number reads as 0, so an empty field counts as zero.
int Int(const YorvP_RECORD& r, int n) { return std::atoi(r.Field(n).GetString()); }
double Num(const YorvP_RECORD& r, int n) { return std::atof(r.Field(n).GetString()); }

// Fields of a day's stock order row and of a fill row (as the order imports read them).
// Ordered less cancelled is field 22; the refusal code 27.
enum { kOrdTT = 1, kOrdSymbol = 2, kOrdPrice = 6, kOrdQty = 7, kOrdFilled = 10, kOrdLive = 22, kOrdCode = 27 };
enum { kFillTT = 1, kFillSide = 3, kFillOT = 4, kFillPrice = 5, kFillQty = 6, kFillOrderNo = 8 };
// Fields of a day's futures and options order row.
enum { kFutType = 4, kFutLeg2 = 8, kFutQty = 17, kFutLive = 18, kFutFilled = 19, kFutClosed = 21, kFutCode = 31 };

}  // namespace

// Item 4 takes every trade type.
bool BrevKindAccepts(int nKindItem, int nRowTradeType) { return nKindItem == 4 || nKindItem == nRowTradeType; }

// Items 1 to 3 exclude one another. An accepted order of 3 with 1 filled and 2 cancelled passes
// item 3; one cancelled with nothing filled passes none of them and shows only under the default.
bool BrevStatusAccepts(int nStatusItem, int nQty, int nFilled, int nCancelled, bool bAccepted) {
  switch (nStatusItem) {
    case 1: return nFilled + nCancelled != nQty && bAccepted;
    case 2: return !bAccepted;
    case 3: return nFilled + nCancelled == nQty && nFilled != 0 && bAccepted;
    default: return true;
  }
}

bool BrevOrderAccepted(const YorvP_RECORD& rec) {
  const CString code = rec.Field(kOrdCode);
  // The code is compared as text, so "00" would count as refused.
  return code.IsEmpty() || code == "0";
}

bool BrevOrderStatusAccepts(int nStatusItem, const YorvP_RECORD& rec) {
  const int qty = Int(rec, kOrdQty);
  // The cancelled count is derived: 5 ordered with 3 live gives 2 cancelled, and 3 filled then
  // makes the order complete.
  return BrevStatusAccepts(nStatusItem, qty, Int(rec, kOrdFilled), qty - Int(rec, kOrdLive), BrevOrderAccepted(rec));
}

BrevOrderTotals ComputeBrevOrderTotals(const std::vector<YorvP_RECORD>& rows, int nKindItem, int nStatusItem,
                                       const CString& strSymbol) {
  BrevOrderTotals t;
  for (const YorvP_RECORD& r : rows) {
    // Refused orders drop out before the status is looked at, so status item 2 gives zero totals.
    if (!BrevOrderAccepted(r) || !BrevKindAccepts(nKindItem, Int(r, kOrdTT)) || !BrevOrderStatusAccepts(nStatusItem, r))
      continue;
    if (!strSymbol.IsEmpty() && r.Field(kOrdSymbol) != strSymbol) continue;
    t.ordered += Int(r, kOrdQty) * Num(r, kOrdPrice);
    // The filled part is valued at the order's own price field, so a row whose price reads 0 adds
    // nothing to either total.
    t.filled += Int(r, kOrdFilled) * Num(r, kOrdPrice);
  }
  return t;
}

std::vector<BrevFillRow> BuildBrevFillRows(const std::vector<YorvP_RECORD>& fills, int nKindItem, bool bGrouped,
                                           BrevFillTotals* totals) {
  std::vector<BrevFillRow> out;
  // Maps a group's key to its row's index in out; an index stays valid when push_back moves the
  // rows.
  std::map<std::string, size_t> groups;
  BrevFillTotals t;
  for (const YorvP_RECORD& r : fills) {
    if (!BrevKindAccepts(nKindItem, Int(r, kFillTT))) continue;
    const int qty = Int(r, kFillQty);
    const double amount = qty * Num(r, kFillPrice);
    // Side numbers 1, 3, 5 buy; 2, 4, 6 sell; others count in neither total.
    const int side = Int(r, kFillSide);
    // The totals are added before any merging, so they are the same grouped or not.
    if (side >= 1 && side <= 6) (side % 2 ? t.bought : t.sold) += amount;
    if (bGrouped) {
      char key[160];
      std::snprintf(key, sizeof key, "%s_%d_%d_%d_%s", r.Field(kFillOrderNo).GetString(), side, Int(r, kFillOT),
                    Int(r, kFillTT), r.Field(2).GetString());
      // The price is not in the key, so fills of one order at different prices merge: 1000 at 100
      // and 2000 at 101 become 3000 with amount 302000. The row keeps the first fill's record.
      auto [it, fresh] = groups.emplace(key, out.size());
      if (!fresh) {
        out[it->second].qty += qty;
        out[it->second].amount += amount;
        continue;
      }
    }
    out.push_back({r, qty, amount});
  }
  if (totals != nullptr) *totals = t;
  return out;
}

// Items 7 and 8 trade places because order type 7 is already an options pair; other items equal
// their order type.
int BrevFutKindType(int nKindItem) {
  switch (nKindItem) {
    case 7: return 8;  // every kind
    case 8: return 7;  // an options pair
    default: return nKindItem;
  }
}

int BrevFutOrderType(bool bOptions, bool bPair) { return bPair ? (bOptions ? 7 : 10) : (bOptions ? 6 : 5); }

bool BrevFutKindTypeAccepts(int nKindItem, int nOrderType) {
  const int type = BrevFutKindType(nKindItem);
  // BrevFutOrderType never returns 8, so that value can stand for every kind.
  return type == 8 || type == nOrderType;
}

bool BrevFutKindAccepts(int nKindItem, const YorvP_RECORD& rec) {
  // A row is a pair when its second leg is not empty, and options when its type field is 1.
  return BrevFutKindTypeAccepts(nKindItem, BrevFutOrderType(Int(rec, kFutType) == 1, !rec.Field(kFutLeg2).IsEmpty()));
}

// Items 2 and 3 can both accept a row: 5 ordered, 3 live and 3 filled passes each. A refused row
// passes only item 4 or the default.
bool BrevFutStatusAccepts(int nStatusItem, const YorvP_RECORD& rec) {
  const int qty = Int(rec, kFutQty), live = Int(rec, kFutLive), filled = Int(rec, kFutFilled);
  const bool closed = Int(rec, kFutClosed) == 1;
  const CString code = rec.Field(kFutCode);
  const bool refused = !code.IsEmpty() && code != "0";
  switch (nStatusItem) {
    case 1: return !refused && !closed && filled < live;
    case 2: return !refused && filled > 0 && filled == live;
    case 3: return !refused && live < qty && filled < qty && (closed || filled >= live);
    case 4: return refused;
    default: return true;
  }
}

bool BrevFutFillKindAccepts(int nKindItem, const YorvP_RECORD& rec) {
  if (nKindItem == 7) return true;
  // Field 1 alone decides, so a spread fill is classed like a single one.
  return (Int(rec, 1) == 1 ? 6 : 5) == nKindItem;
}

// Fields of a futures and options fill: 2 first leg, 4 its side, 6 its price, 7 its contracts,
// 10 second leg, 12 its side, 13 its price, 14 its contracts, 15 order number.
std::vector<BrevFutFillRow> BuildBrevFutFillRows(const std::vector<YorvP_RECORD>& fills, int nKindItem, bool bGrouped,
                                                 double* bought, double* sold) {
  std::vector<BrevFutFillRow> out;
  std::map<std::string, size_t> groups;
  double b = 0, s = 0;
  // Only a buy counts as bought; every other side counts as sold. A spread buys one leg and
  // sells the other, and its side is its second leg's: a bought second leg sold the first, any
  // other side bought the first and sold the second.
  auto count = [&](int side, int qty) {
    if (side == 1) b += qty;
    else s += qty;
  };
  for (const YorvP_RECORD& r : fills) {
    if (!BrevFutFillKindAccepts(nKindItem, r)) continue;
    const bool twoLegs = !r.Field(10).IsEmpty();
    // Without a second leg its count and side are forced to 0, which keeps the second-leg sums and
    // the key uniform.
    const int qty = Int(r, 7), qty2 = twoLegs ? Int(r, 14) : 0;
    const int side = Int(r, 4), side2 = twoLegs ? Int(r, 12) : 0;
    if (!twoLegs) {
      count(side, qty);
    } else if (side2 == 1) {
      b += qty2;
      s += qty;
    } else {
      b += qty;
      s += qty2;
    }
    if (bGrouped) {
      // Both legs and both sides are in the key, but not the prices, so an order's partial fills
      // merge: 2 at 100 and 3 at 102 give 5 contracts and amount 506.
      const std::string key = std::string(r.Field(15).GetString()) + "_" + std::to_string(side) + "_" +
                              r.Field(2).GetString() + "_" + std::to_string(side2) + "_" + r.Field(10).GetString();
      auto [it, fresh] = groups.emplace(key, out.size());
      if (!fresh) {
        BrevFutFillRow& g = out[it->second];
        g.qty += qty;
        g.amount += qty * Num(r, 6);
        g.qty2 += qty2;
        g.amount2 += qty2 * Num(r, 13);
        continue;
      }
    }
    out.push_back({r, qty, qty * Num(r, 6), qty2, qty2 * Num(r, 13)});
  }
  if (bought != nullptr) *bought = b;
  if (sold != nullptr) *sold = s;
  return out;
}

CString BrevAmountText(double dAmount) {
  CString text;
  // Rounds to a whole number before the conversion, so 1234.6 is passed on as "1235".
  text.Format("%.0f", dAmount);
  return COrderUtil::ConvertNumber(text, -1);
}

BrevTFXInfo BrevContractInfo(const CString& strSymbol, const CString& strName, int nDealKind) {
  BrevTFXInfo info;
  // The given name is used both when the lookup fails and when it succeeds with an empty name.
  if (!COrderUtil::GetTFXInfo(strSymbol, nDealKind, &info.name, &info.strike) || info.name.IsEmpty()) info.name = strName;
  return info;
}
