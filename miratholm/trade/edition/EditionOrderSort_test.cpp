#include <gtest/gtest.h>

#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

std::unique_ptr<CBrevStockQueryOrderRec> Row(int tt, char side, int credit, int priceType, double price, int qty) {
  auto* o = new COrder;
  o->TT = tt;
  o->BS = side;
  o->OT = credit;
  o->PT = priceType;
  o->Price = price;
  o->Vol = qty;
  o->RemainVol = qty;
  o->MatchVol = 0;
  return std::make_unique<CBrevStockQueryOrderRec>(o, nullptr, TRUE);
}

int Order(CBrevStockQueryOrderRec& a, CBrevStockQueryOrderRec& b, int column) {
  return a.GetItem(column)->Compare(nullptr, b.GetItem(column));
}

}  // namespace

// Today's stock orders sort by the orders' codes: an unpriced order below every price, by its
// price type; odd-lot shares as thousandths of a lot; the side by its code, one side's orders by
// credit type; the trade kind by its code.
TEST(EditionOrderSort, TheOrdersSortByTheirCodesNotTheirWords) {
  auto limit = Row(0, 'B', 0, 1, 50.0, 2000), market = Row(0, 'B', 0, 2, 0, 1000), rangeMarket = Row(0, 'B', 0, 3, 0, 1000);
  auto afterHours = Row(2, 'B', 0, 1, 0, 1000), block = Row(11, 'B', 0, 1, 0, 1000);
  const struct {
    CBrevStockQueryOrderRec *lower, *higher;
    const char* what;
  } prices[] = {{market.get(), limit.get(), "unpriced below a price"},
                {rangeMarket.get(), market.get(), "price type 3 below 2"},
                {afterHours.get(), rangeMarket.get(), "after hours with the other types"},
                {block.get(), afterHours.get(), "another trade kind last"}};
  for (const auto& c : prices) {
    EXPECT_LT(Order(*c.lower, *c.higher, 9), 0) << c.what;
    EXPECT_GT(Order(*c.higher, *c.lower, 9), 0) << c.what;
  }

  auto oddLot = Row(1, 'B', 0, 1, 50.0, 1500);
  EXPECT_LT(Order(*oddLot, *market, 10), 0) << "1,500 odd-lot shares are 1.5 lots";
  // The count as a plain number of the unit: shares here.
  EXPECT_EQ(CString(oddLot->GetItem(10)->GetCaption(nullptr)), "1500" + TradeString(kStrShares));

  auto margin = Row(0, 'B', 5, 1, 50.0, 1000), sale = Row(0, 'S', 0, 1, 50.0, 1000);
  EXPECT_LT(Order(*limit, *margin, 7), 0) << "a buy's credit types in turn";
  EXPECT_LT(Order(*margin, *sale, 7), 0) << "the side before the credit type";
  EXPECT_LT(Order(*limit, *oddLot, 5), 0) << "cash (0) before odd lot (1)";
  EXPECT_LT(Order(*oddLot, *block, 5), 0) << "odd lot (1) before block (11)";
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

// Only an order the service can be asked about (one with an order number) links its message.
TEST(EditionOrderSort, OnlyAnOrderWithANumberLinksItsMessage) {
  for (const char* number : {"A0001", ""}) {
    auto* o = new COrder;
    o->OrderNo = number;
    o->NoteText = "accepted by the exchange";
    CBrevStockQueryOrderRec rec(o, nullptr, TRUE);
    const bool linked = *number != '\0';
    EXPECT_EQ(rec.GetItem(CViewBrevStockQueryOrder::kMessageItem)->GetHyperlinksCount(), linked ? 1 : 0) << number;
    EXPECT_EQ(rec.GetItem(CViewBrevStockQueryOrder::kMessageItem)->GetTextColor() == RGB(255, 0, 0), linked) << number;
  }
}
