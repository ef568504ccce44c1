#include <gtest/gtest.h>

#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

COrder Row(int tt, char side, int credit, int priceType, double price, int qty) {
  COrder o;
  o.TT = tt;
  o.BS = side;
  o.OT = credit;
  o.PT = priceType;
  o.Price = price;
  o.Vol = qty;
  o.RemainVol = qty;
  o.MatchVol = 0;
  return o;
}

// How two orders order by a column, the side column by the credit type after the side.
int Order(const COrder& a, const COrder& b, int column) {
  if (int r = CompareBrevSortKeys(BrevStockOrderSortKey(a, column), BrevStockOrderSortKey(b, column))) return r;
  const int second = column == 7 ? 999 : -1;
  return CompareBrevSortKeys(BrevStockOrderSortKey(a, second), BrevStockOrderSortKey(b, second));
}

}  // namespace

// Today's stock orders sort by the orders' codes: an unpriced order below every price, by its
// price type; odd-lot shares as thousandths of a lot; the side by its code, one side's orders by
// credit type; the trade kind by its code.
TEST(EditionOrderSort, TheOrdersSortByTheirCodesNotTheirWords) {
  const COrder limit = Row(0, 'B', 0, 1, 50.0, 2000), market = Row(0, 'B', 0, 2, 0, 1000),
               rangeMarket = Row(0, 'B', 0, 3, 0, 1000);
  const COrder afterHours = Row(2, 'B', 0, 1, 0, 1000), block = Row(11, 'B', 0, 1, 0, 1000);
  const struct {
    const COrder *lower, *higher;
    const char* what;
  } prices[] = {{&market, &limit, "unpriced below a price"},
                {&rangeMarket, &market, "price type 3 below 2"},
                {&afterHours, &rangeMarket, "after hours with the other types"},
                {&block, &afterHours, "another trade kind last"}};
  for (const auto& c : prices) {
    EXPECT_LT(Order(*c.lower, *c.higher, 9), 0) << c.what;
    EXPECT_GT(Order(*c.higher, *c.lower, 9), 0) << c.what;
  }

  const COrder oddLot = Row(1, 'B', 0, 1, 50.0, 1500);
  EXPECT_LT(Order(oddLot, market, 10), 0) << "1,500 odd-lot shares are 1.5 lots";
  // The count as a plain number of the unit: shares here.
  EXPECT_EQ(CViewBrevStockQueryOrder::GetVirtualItemCaption(oddLot, YorvP_RECORD(), 10, nullptr),
            "1500" + TradeString(kStrShares));

  const COrder margin = Row(0, 'B', 5, 1, 50.0, 1000), sale = Row(0, 'S', 0, 1, 50.0, 1000);
  EXPECT_LT(Order(limit, margin, 7), 0) << "a buy's credit types in turn";
  EXPECT_LT(Order(margin, sale, 7), 0) << "the side before the credit type";
  EXPECT_LT(Order(limit, oddLot, 5), 0) << "cash (0) before odd lot (1)";
  EXPECT_LT(Order(oddLot, block, 5), 0) << "odd lot (1) before block (11)";
  // A column without a key (the time in force) takes every order as equal; the time orders by
  // the stamp to the millisecond.
  EXPECT_EQ(Order(limit, sale, 8), 0);
  COrder early = limit, late = limit, later = limit;
  early.StampTime = late.StampTime = 1000;
  later.StampTime = 1001;
  late.StampMs = 5;
  EXPECT_LT(Order(early, late, 13), 0);
  EXPECT_LT(Order(late, later, 13), 0);
  EXPECT_GT(Order(later, early, 13), 0);
}

// A fill's side sorts by its code, then by the credit type.
TEST(EditionOrderSort, TheFillsSideSortsByItsCodeThenTheCreditType) {
  auto fill = [](char side, int credit) {
    auto* o = new COrder;
    o->BS = side;
    o->OT = credit;
    o->MatchVol = 1000;
    return std::make_unique<CBrevStockQueryMatchRec>(o, 1000.0);
  };
  auto cashBuy = fill('B', 0), marginBuy = fill('B', 5), cashSale = fill('S', 0);
  EXPECT_LT(cashBuy->GetItem(3)->Compare(nullptr, marginBuy->GetItem(3)), 0);
  EXPECT_LT(marginBuy->GetItem(3)->Compare(nullptr, cashSale->GetItem(3)), 0);
  EXPECT_GT(cashSale->GetItem(3)->Compare(nullptr, cashBuy->GetItem(3)), 0);
}

// Only an order the service can be asked about (one with an order number) links its message,
// shown in red.
TEST(EditionOrderSort, OnlyAnOrderWithANumberLinksItsMessage) {
  for (const char* number : {"A0001", ""}) {
    COrder o;
    o.OrderNo = number;
    o.NoteText = "accepted by the exchange";
    const bool linked = *number != '\0';
    COLORREF color = 1;
    EXPECT_EQ(CViewBrevStockQueryOrder::GetVirtualItemCaption(o, YorvP_RECORD(), CViewBrevStockQueryOrder::kMessageItem, &color),
              "accepted by the exchange");
    EXPECT_EQ(CBrevOrdersView::HasReplyLink(o) != FALSE, linked) << number;
    EXPECT_EQ(color, linked ? RGB(255, 0, 0) : RGB(0, 0, 0)) << number;
  }
}
