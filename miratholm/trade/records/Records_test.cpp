// The row classes of the query grids, read cell by cell on fixture orders: what each cell shows,
// which cells are links or locked, the leg rows of two-leg orders and the rows' colours.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/AccountRecords.h"
#include "miratholm/trade/records/BrokerRecords.h"
#include "miratholm/trade/records/FutOptAccountRecords.h"
#include "miratholm/trade/records/HKRecords.h"
#include "miratholm/trade/records/HoldingDealRecords.h"
#include "miratholm/trade/records/HoldingOrderRecords.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/records/CLombFontButtonsItem.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

CString Cell(CXTPReportRecord* rec, int item) {
  CXTPReportRecordItem* cell = rec->GetItem(item);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString("<none>");
}

// Gives -1 for a missing cell, which keeps it apart from a cell that has no links, 0.
int Links(CXTPReportRecord* rec, int item) {
  CXTPReportRecordItem* cell = rec->GetItem(item);
  return cell != nullptr ? cell->GetHyperlinksCount() : -1;
}

CString S(UINT id) { return TradeString(id); }

// The expected times go through the machine's local time like the cells' own, so the tests hold in
// whatever time zone they run.
CString Local(std::time_t t, const char* format) { return COleDateTime(t).Format(format); }

// Gives null unless there is exactly one child, so a check for non-null also proves that no second
// leg row was added.
CXTPReportRecord* Leg(CXTPReportRecord* rec) {
  CXTPReportRecords* legs = rec->GetChilds();
  return legs != nullptr && legs->GetCount() == 1 ? legs->GetAt(0) : nullptr;
}

// Asks HasChildren first, so a row without legs counts 0 without its child list being read.
int LegCount(CXTPReportRecord* rec) { return rec->HasChildren() ? rec->GetChilds()->GetCount() : 0; }

// Each test has its own deal manager with board lots of 1,000 shares.
class Rows : public ::testing::Test {
 protected:
  void SetUp() override {
    CDealMgr* mgr = DealMgrStart();
    mgr->SetVolUnit(0, 0, 1000);
    mgr->SetVolUnit(0, 2, 1000);
  }
  void TearDown() override { DealMgrStop(); }

  // The three volumes differ (3,000 ordered, 1,000 working, 2,000 filled) and so do the two
  // prices, so a value in the wrong cell shows up as a wrong text. Tests that need an empty price,
  // time or fill clear that field on their own copy.
  static std::unique_ptr<COrder> Stock() {
    auto o = std::make_unique<COrder>();
    o->ProdID = "2330";
    o->ProdName = "TSMC";
    o->BS = 'B';
    o->Vol = 3000;
    o->RemainVol = 1000;
    o->MatchVol = 2000;
    o->Price = 580;
    o->Price2 = 579.5;
    o->PriceDecimals = 2;
    o->PriceDecimals2 = 2;
    o->OrderNo = "A0001";
    o->StatusText = "Partly filled";
    // Kind 2 makes the status cell a link; the tests that want a plain status set 1.
    o->StatusKind = 2;
    o->OrderTime = 1767148200;  // a morning of the trading day
    return o;
  }
  // Trade types 8 and 10 get a second contract, sold while the first is bought, so a leg row's
  // side and the row's colour tell which leg they were taken from. Other trade types stay single.
  static std::unique_ptr<COrder> Futures(int tt) {
    auto o = std::make_unique<COrder>();
    o->DealType = 1;
    o->TT = tt;
    o->ProdID = "TXFA7";
    o->BS = 'B';
    o->Vol = 3;
    o->RemainVol = 1;
    o->MatchVol = 2;
    o->Price = 23015;
    o->Price2 = 23010;
    o->PriceDecimals = 0;
    o->PriceDecimals2 = 0;
    o->Offset = 0;
    o->Cond = 'R';
    o->OrderTime = 1767148200;
    if (tt == 8 || tt == 10) {
      o->ProdID2 = "TXFB7";
      o->QtyAry[5] = 'S';
    }
    return o;
  }
};

// A row names cash, odd-lot, after-hours, emerging and block trades; other types have no text.
TEST(TradeTypeTexts, EachTradeTypeTakesItsOwnText) {
  // The types marked 0 expect an empty text, not a missing one. 12 and -1, checked after the loop,
  // lie just outside the listed range, so the lookup has to hold at both ends.
  const struct {
    int tt;
    UINT id;  // 0: no text
  } cases[] = {{0, 62067}, {1, 38082}, {2, 37147}, {3, 0}, {7, 0}, {8, 0}, {9, 37199}, {10, 0}, {11, 38080}};
  for (const auto& c : cases) EXPECT_EQ(GetTradeTypeText(c.tt), c.id != 0 ? TradeString(c.id) : CString()) << c.tt;
  EXPECT_TRUE(GetTradeTypeText(12).IsEmpty());
  EXPECT_TRUE(GetTradeTypeText(-1).IsEmpty());
}

// The text depends on both types. Price type 4 reads as market for trade type 1 but as the at-deal
// text for trade type 2, which takes that text with price type 0 as well. Trade type 9 ignores
// price type 1, and the unlisted price type 5 falls back to the no-type text, as does a null
// order.
TEST_F(Rows, APriceWithoutValueIsNamedByItsTradeAndPriceType) {
  struct Case {
    int tt, pt;
    UINT text;
  };
  const Case cases[] = {
      {0, 0, kStrNoPriceType}, {0, 1, kStrPriceRef},    {1, 2, kStrPriceUp},     {0, 3, kStrPriceDown},
      {1, 4, kStrPriceMarket}, {2, 4, kStrPriceAtDeal}, {2, 0, kStrPriceAtDeal}, {9, 1, kStrNoPriceType},
      {1, 5, kStrNoPriceType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TT " << c.tt << " PT " << c.pt);
    COrder o;
    o.TT = c.tt;
    o.PT = c.pt;
    EXPECT_EQ(S(c.text), GetPriceTypeText(&o));
  }
  EXPECT_EQ(S(kStrNoPriceType), GetPriceTypeText(nullptr));
}

// ---- Order query rows ----

TEST_F(Rows, AStockOrderRowShowsItsLotsPriceAndLinkedStatus) {
  // Checked but not editable: the last argument locks the check cell whatever its state.
  CStockQueryRec row(TRUE, new CPtrArray, Stock().release(), FALSE);
  ASSERT_EQ(row.GetItemCount(), 11);
  EXPECT_FALSE(row.GetItem(0)->IsEditable());
  EXPECT_EQ(Cell(&row, 2), Local(1767148200, "%Y/%m/%d %H:%M:%S"));
  EXPECT_EQ(Cell(&row, 5), "2330 TSMC");
  EXPECT_EQ(Cell(&row, 6), "3") << "3,000 shares are 3 lots";
  EXPECT_EQ(Cell(&row, 7), "580.00");
  EXPECT_EQ(Cell(&row, 8), "1");
  EXPECT_EQ(Cell(&row, 9), "2");
  EXPECT_EQ(Links(&row, 10), 1);

  // With a price of 0 the cell names price types 1 and 2, but type 3 still shows "0", although
  // GetPriceTypeText has a text for it. The row therefore doesn't pass each zero price on to that
  // function.
  struct Case {
    int pt;
    CString text;
  } prices[] = {{1, S(kStrPriceRef)}, {2, S(kStrPriceUp)}, {3, "0"}};
  for (const Case& c : prices) {
    auto o = Stock();
    o->Price = 0;
    o->PT = c.pt;
    o->OrderTime = 0;
    o->StatusKind = 1;
    CStockQueryRec zero(FALSE, nullptr, o.release(), TRUE);
    EXPECT_EQ(Cell(&zero, 7), c.text) << c.pt;
    EXPECT_EQ(Cell(&zero, 2), "") << "no order time, no 1970 date";
    EXPECT_EQ(Links(&zero, 10), 0) << "a plain status";
  }
  CStockQueryRec empty(FALSE, new CPtrArray, nullptr, TRUE);
  EXPECT_EQ(empty.GetItemCount(), 0);
}

// Covers a single contract, an unfilled market order and a spread. The fill price of the unfilled
// one reads "--" because nothing was filled, even though Price2 still holds 23010.
TEST_F(Rows, AFuturesOrderRowHasItsOwnCellsAndATwoLegOrderItsLegRow) {
  CFutOptQueryOrder one(FALSE, new CPtrArray, Futures(0).release(), TRUE, std::make_unique<CPtrArray>());
  ASSERT_EQ(one.GetItemCount(), 18);
  EXPECT_EQ(Cell(&one, 3), Local(1767148200, "%H:%M:%S"));
  EXPECT_EQ(Cell(&one, 5), S(kStrBuy));
  EXPECT_EQ(Cell(&one, 6), "TXFA7");
  EXPECT_EQ(Cell(&one, 8), "23015");
  EXPECT_EQ(Cell(&one, 9), S(37276)) << "a new position";
  EXPECT_EQ(Cell(&one, 10), S(kStrCondROD));
  EXPECT_FALSE(one.GetItem(9)->IsEditable());
  EXPECT_EQ(Cell(&one, 13), "23010");
  EXPECT_EQ(Cell(&one, 15), "") << "no report time";
  EXPECT_EQ(LegCount(&one), 0);
  EXPECT_EQ(one.GetSideBackColor(), GetColor(39));

  auto market = Futures(0);
  market->PT = 4;
  market->Price = 0;
  market->MatchVol = 0;
  CFutOptQueryOrder unfilled(FALSE, nullptr, market.release(), TRUE, nullptr);
  EXPECT_EQ(Cell(&unfilled, 8), S(kStrPriceMarket));
  EXPECT_EQ(Cell(&unfilled, 13), "--");

  // Both button lists may be null; the row still builds all its cells and its leg row.
  CFutOptQueryOrder spread(FALSE, nullptr, Futures(10).release(), TRUE, nullptr);
  CXTPReportRecord* leg = Leg(&spread);
  ASSERT_NE(leg, nullptr);
  ASSERT_EQ(leg->GetItemCount(), 18);
  EXPECT_EQ(Cell(leg, 5), S(kStrSell)) << "the second leg's side";
  EXPECT_EQ(Cell(leg, 6), "TXFB7");
  EXPECT_EQ(Cell(leg, 7), "");
  EXPECT_EQ(spread.GetSideBackColor(), GetColor(40)) << "coloured by the second leg";
  EXPECT_EQ(static_cast<CStockTradeRec*>(leg)->GetOrder(), spread.GetOrder()) << "one order, freed once";
}

// The order has a price of 23015, yet price type 24 decides the cell: the type's text wins over
// the number.
TEST_F(Rows, AFuturesPreOrderShowsNoInformationYetAndTheMergedSpread) {
  auto o = Futures(0);
  o->PT = 24;
  CFutOptQueryPreOrder row(FALSE, nullptr, o.release(), TRUE);
  ASSERT_EQ(row.GetItemCount(), 12);
  EXPECT_EQ(Cell(&row, 3), Local(1767148200, "%Y/%m/%d %H:%M:%S"));
  EXPECT_EQ(Cell(&row, 8), S(kStrPriceRangeMarket));
  EXPECT_EQ(row.GetItem(5)->GetTextColor(), GetColor(0));
}

// Trade type 1 is counted in shares. Divided by the lot of 1,000, the 300 would read as 0.
TEST_F(Rows, AStockPreOrderShowsItsTradeTypeAndTwoDecimalPrice) {
  auto o = Stock();
  o->TT = 1;
  o->Vol = 300;
  CStockQueryPreOrderRec row(FALSE, nullptr, std::move(o), TRUE);
  ASSERT_EQ(row.GetItemCount(), 10);
  EXPECT_EQ(Cell(&row, 6), S(37146));
  EXPECT_EQ(Cell(&row, 7), "300") << "odd lots count shares";
  EXPECT_EQ(Cell(&row, 8), "580.00");
}

// ---- Order detail ----

TEST_F(Rows, ADetailStepShowsTheVolumeItsCodeNames) {
  // The status code picks which of the three volume cells, ordered (5), open (6) or filled (7),
  // gets a number; the others show the filler text. Code 1 fills the ordered cell, 3 the open one
  // and 5 the filled one. Code 9 fills the ordered cell and links the last cell, and 7 fills none
  // but has the link.
  const CString filler = S(39118);
  struct Case {
    int code, tt, remain;
    CString ordered, open, filled;
    bool link;
  } cases[] = {
      {1, 0, 0, "5", filler, filler, false},
      {3, 1, -20, filler, "0" + S(kStrShares), filler, false},
      {5, 0, 0, filler, filler, "2", false},
      {9, 0, 0, "5", filler, filler, true},
      {7, 0, 0, filler, filler, filler, true},
  };
  for (const Case& c : cases) {
    auto o = Stock();
    o->Vol = c.tt == 1 ? 5 : 5000;
    o->TT = c.tt;
    o->StatusCode = c.code;
    // The -20 of the second case checks the lower bound: a negative open volume reads 0, here with
    // the share suffix of an odd-lot order.
    o->RemainVol = c.remain;
    o->MatchVol = 2000;
    CDetailRec row(std::move(o));
    ASSERT_EQ(row.GetItemCount(), 10);
    EXPECT_EQ(Cell(&row, 5), c.ordered) << c.code;
    EXPECT_EQ(Cell(&row, 6), c.open) << c.code;
    EXPECT_EQ(Cell(&row, 7), c.filled) << c.code;
    EXPECT_EQ(Links(&row, 9), c.link ? 1 : 0) << c.code;
  }
  // No time, no price and no fill at once: the time cell is blank, the price cell names the market
  // type, and the fill price reads "--".
  auto market = Stock();
  market->OrderTime = 0;
  market->PT = 4;
  market->Price = 0;
  market->MatchVol = 0;
  CDetailRec row(std::move(market));
  EXPECT_EQ(Cell(&row, 0), "");
  EXPECT_EQ(Cell(&row, 4), S(kStrPriceMarket));
  EXPECT_EQ(Cell(&row, 8), "--");
}

// The leg row must take its own fill from QtyAry[8], which is 0, and not the first leg's MatchVol
// of 2. As nothing of that leg was filled, the 123 in Amt[3] is not shown and its price reads
// "--".
TEST_F(Rows, ADetailStepOfATwoLegOrderHasALegRowFromTheSecondLegsFill) {
  auto o = Futures(10);
  o->StatusCode = 5;
  o->MatchVol = 2;
  o->QtyAry[8] = 0;
  o->Amt[3] = 123;
  o->FutOrderVol2 = 3;
  CDetailRec row(std::move(o));
  CXTPReportRecord* leg = Leg(&row);
  ASSERT_NE(leg, nullptr);
  ASSERT_EQ(leg->GetItemCount(), 10);
  EXPECT_EQ(Cell(leg, 1), S(kStrSell));
  EXPECT_EQ(Cell(leg, 3), "3");
  EXPECT_EQ(Cell(leg, 7), "0") << "the leg's own fill";
  EXPECT_EQ(Cell(leg, 8), "--");
  // The trade type alone says so: a second contract under another trade type adds no leg row.
  auto single = Futures(5);
  single->DealType = 6;
  single->ProdID2 = "TXFB7";
  CDetailRec one(std::move(single));
  EXPECT_EQ(LegCount(&one), 0);
}

// ---- History ----

class OneOrderView : public IRowDataView {
 public:
  // Answers for row 0 only; other rows get an empty value. While the order is unset, row 0 yields
  // a null pointer inside the value, a second form of "no order" that the row class has to
  // recognise.
  std::any GetRowData(int nRow) override { return nRow == 0 ? std::any(order) : std::any(); }
  std::shared_ptr<COrder> order;
};

// The first cell shows the time with three-digit milliseconds, so 7 reads ".007", but it sorts by
// StampKey. The key, 1767148200007, lies well below 2 to the power of 53, so the cell's double
// holds it exactly.
TEST_F(Rows, AHistoryOrderShowsItsStampWithMillisecondsAndSortsByItsKey) {
  auto o = Stock();
  o->StampTime = 1767148200;
  o->StampMs = 7;
  o->StampKey = 1767148200007;
  o->Price = 0;
  o->PT = 1;
  o->MatchVol = 0;
  o->StatusKind = 2;
  o->StatusText = "";
  CStockHisOrderRec row(std::move(o));
  ASSERT_EQ(row.GetItemCount(), 12);
  EXPECT_EQ(Cell(&row, 0), Local(1767148200, "%H:%M:%S") + ".007");
  EXPECT_EQ(static_cast<CXTPReportRecordItemNumber*>(row.GetItem(0))->GetValue(), 1767148200007.0);
  EXPECT_EQ(Cell(&row, 7), GetPriceTypeText(row.GetOrder()));
  EXPECT_EQ(Cell(&row, 10), "--");
  EXPECT_EQ(Links(&row, 11), 1) << "an empty linked status still has its link";

  // A row built without an order still has its twelve cells and serves as the template for a view
  // that supplies orders by row number. Text columns are not always cell numbers: the status is
  // text column 10 here, while its link sits on cell 11.
  CStockHisOrderRec blank;
  ASSERT_EQ(blank.GetItemCount(), 12);
  OneOrderView view;
  EXPECT_EQ(blank.GetRowDataText(&view, 0, 1), "") << "no order for the row";
  view.order = std::shared_ptr<COrder>(Stock());
  EXPECT_EQ(blank.GetRowDataText(&view, 0, 1), "A0001");
  EXPECT_EQ(blank.GetRowDataText(&view, 0, 4), "2330 TSMC");
  EXPECT_EQ(blank.GetRowDataText(&view, 0, 9), "579.50");
  EXPECT_EQ(blank.GetRowDataText(&view, 0, 5), "3,000") << "through the row's own number cell";
  EXPECT_EQ(blank.GetRowDataText(&view, 0, 10), "Partly filled");
  EXPECT_EQ(Links(&blank, 11), 1);
  // Without a view there is nowhere to fetch an order from, and the text is empty instead of a
  // failure.
  EXPECT_EQ(blank.GetRowDataText(nullptr, 0, 1), "");
}

// The first row must parse "1,234" past its grouping comma and write it back grouped.
TEST_F(Rows, SkavHistoryRowsCountLotsAndReadTheirExtraTextAsANumber) {
  auto o = Stock();
  o->Flags = 0x2;
  o->ExtraText = "1,234";
  CSkavHisOrderRec row(std::move(o));
  ASSERT_EQ(row.GetItemCount(), 11);
  EXPECT_EQ(Cell(&row, 4), "2") << "3,000 less the 1,000 working, in lots";
  EXPECT_EQ(Cell(&row, 6), "1,234");
  auto fill = Stock();
  // OrderTime is still set here, so the blank cell shows that this row does not fall back from a
  // missing stamp to the order's time.
  fill->StampTime = 0;
  CStockHisMatchRec match(std::move(fill));
  EXPECT_EQ(Cell(&match, 0), "");
}

TEST_F(Rows, SkavHistoryFillsShowTheirDateSideAndPriceInTheOrdersDecimals) {
  // Decimals of -1 mean none were given and the price then prints with six places, 580.000000.
  // Side 0 takes the no-side text.
  const struct {
    int decimals;
    int side;
    const char* price;
    UINT sideText;
  } cases[] = {{2, 'B', "580.00", kStrBuy}, {3, 'S', "580.000", kStrSell}, {-1, 0, "580.000000", kStrNoSide}};
  for (const auto& c : cases) {
    auto o = Stock();
    o->PriceDecimals = c.decimals;
    o->BS = c.side;
    o->KindText = "Cash";
    o->ExtraText = "1,160,000";
    CSkavHisMatchRec row(std::move(o));
    ASSERT_EQ(row.GetItemCount(), 7);
    EXPECT_EQ(Cell(&row, 0), Local(1767148200, "%Y/%m/%d %H:%M:%S"));
    EXPECT_EQ(Cell(&row, 1), S(c.sideText));
    EXPECT_EQ(Cell(&row, 2), "Cash");
    EXPECT_EQ(Cell(&row, 3), "2330 TSMC");
    EXPECT_EQ(Cell(&row, 4), "2,000");
    EXPECT_EQ(Cell(&row, 5), c.price) << c.decimals;
    EXPECT_EQ(Cell(&row, 6), "1,160,000");
    // The amount arrives as text; the cell must also hold it as the number 1160000, or it would
    // sort by its characters.
    EXPECT_DOUBLE_EQ(static_cast<CXTPReportRecordItemNumber*>(row.GetItem(6))->GetValue(), 1160000);
  }
  auto undated = Stock();
  undated->OrderTime = 0;
  CSkavHisMatchRec row(std::move(undated));
  EXPECT_EQ(Cell(&row, 0), "");
}

// The checked proposal row: kind text, plain and spin quantities, the price kinds hidden for a
// foreign order that takes no options, and the row tinted by its order type.
TEST_F(Rows, ACheckedProposalRowShowsItsKindQuantityAndPriceKinds) {
  // The radio style depends on the deal type: on for 0, off for 4. The options are hidden only for
  // deal type 4 with OptionFlag 0. Order types 0, 3 and 4 tint the row with colours 36, 37 and 38,
  // and type 9, which has no tint of its own, gets 29.
  const struct {
    int dealType, optionFlag, ot;
    BOOL radio, hidden;
    int colour;
  } cases[] = {{0, 0, 0, TRUE, FALSE, 36}, {4, 1, 3, FALSE, FALSE, 37}, {4, 0, 4, FALSE, TRUE, 38}, {0, 0, 9, TRUE, FALSE, 29}};
  for (const auto& c : cases) {
    auto o = Stock();
    o->DealType = c.dealType;
    o->OptionFlag = c.optionFlag;
    o->OT = c.ot;
    o->PT = 1;
    o->KindText = "Sell holding";
    o->ExtraText = "note";
    CStockHoldingDealRecChk row(TRUE, new CPtrArray, o.release());
    ASSERT_EQ(row.GetItemCount(), 9);
    EXPECT_TRUE(row.GetItem(0)->IsChecked());
    EXPECT_EQ(Cell(&row, 2), "Sell holding");
    EXPECT_EQ(Cell(&row, 3), "2330 TSMC");
    EXPECT_EQ(Cell(&row, 5), "3,000") << "the volume as it is, not in lots";
    // The cell class is part of the check: the plain cell 5 only displays the volume, while cell 6
    // is the spin cell that holds the quantity as a number, in shares.
    auto* volume = dynamic_cast<CLombRecItemComboSpinVol*>(row.GetItem(6));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetValue(), 3000);
    auto* price = dynamic_cast<CLombRecItemComboSpinRadio*>(row.GetItem(7));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetValue(), 580);
    EXPECT_EQ(price->GetChoice(), 1);
    EXPECT_EQ(price->IsRadioStyle(), c.radio) << c.dealType;
    EXPECT_EQ(price->IsOptionsHidden(), c.hidden) << c.dealType << " " << c.optionFlag;
    EXPECT_EQ(Cell(&row, 8), "note");
    XTP_REPORTRECORDITEM_METRICS metrics;
    // The row colour comes from the order alone, so it must be available without draw arguments.
    row.GetItemMetrics(nullptr, &metrics);
    EXPECT_EQ(metrics.clrBackground, GetColor(c.colour)) << c.ot;
  }
  CStockHoldingDealRecChk empty(FALSE, new CPtrArray, nullptr);
  EXPECT_EQ(empty.GetItemCount(), 0);
}

// ---- Hong Kong ----

TEST_F(Rows, HongKongOrderRowsShowThreeDecimalsAndTheAfterHoursMark) {
  // Deal type 4 counts shares, so 3,000 stays 3,000 and doesn't become 3 lots as in the domestic
  // rows. Prices get three decimals although the fixture asks for two.
  auto o = Stock();
  o->DealType = 4;
  o->Price = 385.2;
  o->KindText = "HKD";
  CStockHKQueryRec row(FALSE, nullptr, o.release(), TRUE);
  ASSERT_EQ(row.GetItemCount(), 14);
  EXPECT_EQ(Cell(&row, 6), "3,000") << "foreign orders count shares";
  EXPECT_EQ(Cell(&row, 7), "385.200");
  EXPECT_EQ(row.GetItem(3)->GetTextColor(), GetColor(0));
  auto late = Stock();
  late->DealType = 4;
  // Price type 5 adds the after-hours mark in brackets behind the side.
  late->PT = 5;
  late->OrderTime = 0;
  CStockHKBookAuthRec auth(std::move(late));
  ASSERT_EQ(auth.GetItemCount(), 12);
  EXPECT_EQ(Cell(&auth, 0), "");
  EXPECT_EQ(Cell(&auth, 1), S(kStrBuy) + "(" + S(37230) + ")");
}

TEST_F(Rows, AHongKongHoldingAndBookFillAndRiskRowsPlaceTheirValues) {
  auto h = Stock();
  // Cell 9 is slot 0 plus slot 3 less slot 5: 400 + 200 - 300 = 300. Slots 2 and 4 hold 100 and
  // 50, so adding either by mistake would change the result.
  for (auto [slot, v] : std::vector<std::pair<int, int>>{{0, 400}, {2, 100}, {3, 200}, {4, 50}, {5, 300}}) h->QtyAry[slot] = v;
  CStockHKHoldingRec holding(new CPtrArray, std::move(h));
  ASSERT_EQ(holding.GetItemCount(), 12);
  EXPECT_EQ(Cell(&holding, 9), "300") << "held and bought less sold";
  XTP_REPORTRECORDITEM_METRICS metrics;
  holding.GetItemMetrics(nullptr, &metrics);
  EXPECT_EQ(metrics.clrBackground, GetColor(29));

  auto f = Stock();
  // A fill without a price leaves its cell blank, unlike order rows, which may show "0" or the
  // name of a price type.
  f->Price = 0;
  CHKBookMatchRec fill(f.release());
  EXPECT_EQ(Cell(&fill, 5), "") << "no price, no 0";

  // A buy position fills cells 1 and 2, anything else cells 3 and 4; side 0 is therefore treated
  // like a sale. The count on the unused side reads "0" rather than blank.
  for (int side : {int{'B'}, int{'S'}, 0}) {
    auto r = Futures(0);
    r->BS = side;
    CFutOptRisk risk(std::move(r));
    ASSERT_EQ(risk.GetItemCount(), 8);
    const bool buy = side == 'B';
    EXPECT_EQ(Cell(&risk, buy ? 1 : 3), "3") << side;
    EXPECT_EQ(Cell(&risk, buy ? 3 : 1), "0") << side;
    EXPECT_EQ(Cell(&risk, buy ? 2 : 4), "23010") << side;
  }
}

// 400 held and 400 sold leave nothing, so the caption is blank. The link is still added with a
// length of 1, not the caption's 0.
TEST_F(Rows, HongKongPickerRowsLinkWhatCanBeSold) {
  auto h = std::make_shared<COrder>();
  h->ProdID = "00700";
  h->QtyAry[0] = 400;
  h->QtyAry[3] = 0;
  h->QtyAry[5] = 400;
  CModeViewHKStockHoldingRec none(h);
  ASSERT_EQ(none.GetItemCount(), 8);
  EXPECT_EQ(Cell(&none, 7), "") << "nothing left shows blank";
  EXPECT_EQ(Links(&none, 7), 1) << "still a link, one character long";
  EXPECT_EQ(none.GetItem(7)->GetHyperlinkAt(0)->m_nHyperTextLen, 1);
  EXPECT_EQ(Links(&none, 2), 0);
  EXPECT_NE(dynamic_cast<CReportRecordItemLinkNumber*>(none.GetItem(7)), nullptr);

  // PrepareHolding writes its results into slots 1 and 2 of the order it is given, so it has to
  // run before the row is built. Here it yields 200 and 800, and cell 3 of the row shows the 800.
  COrder skav;
  skav.ProdID = "00700";
  skav.QtyAry[0] = 1000;
  skav.QtyAry[3] = 200;
  skav.QtyAry[4] = 300;
  skav.RemainVol = 100;
  ASSERT_TRUE(CModeViewSkavHoldingRec::PrepareHolding(&skav));
  EXPECT_EQ(skav.QtyAry[1], 200);
  EXPECT_EQ(skav.QtyAry[2], 800);
  CModeViewSkavHoldingRec row(std::make_shared<COrder>(skav));
  ASSERT_EQ(row.GetItemCount(), 4);
  EXPECT_EQ(Cell(&row, 3), "800");
  for (int item = 1; item < 4; ++item) EXPECT_EQ(Links(&row, item), 1) << item;
  // An order that holds nothing is turned down with FALSE, which lets the caller leave the row
  // out.
  COrder empty;
  EXPECT_FALSE(CModeViewSkavHoldingRec::PrepareHolding(&empty));
}

// ---- Withdrawals, book, rate, settlement ----

TEST_F(Rows, WithdrawalRowsShowTheGroupedAmountAndTheNoteOrItsAlternative) {
  // NoteText is left empty, so the note cell shows AltText in its place. With no time set, the
  // first cell is blank.
  auto o = std::make_unique<COrder>();
  o->AccDeal = "9800123";
  o->Price = 1234567.5;
  o->AltText = "Bank 012";
  CWithdrawQueryRec row(new CPtrArray, std::move(o));
  ASSERT_EQ(row.GetItemCount(), 6);
  EXPECT_EQ(Cell(&row, 0), "");
  EXPECT_EQ(Cell(&row, 2), "1,234,567.50");
  EXPECT_EQ(Cell(&row, 3), "Bank 012");
  auto h = std::make_unique<COrder>();
  // The history row is dated by TradeTime; OrderTime is not set in this order.
  h->TradeTime = 1767148200;
  CWithdrawQueryHistRec hist(std::move(h));
  ASSERT_EQ(hist.GetItemCount(), 5);
  EXPECT_EQ(Cell(&hist, 0), Local(1767148200, "%Y/%m/%d %H:%M:%S"));
}

TEST_F(Rows, BookAndRateRowsPlaceTheirSlotsAndTheTotalRowItsSums) {
  auto b = Stock();
  b->TradeTime = 0;
  CStockBookRec book(std::move(b));
  ASSERT_EQ(book.GetItemCount(), 15);
  EXPECT_EQ(Cell(&book, 0), "");

  // Order type 1 shows slots 3 and 4, in that order. Order type 6 shows slots 8 and 7, the other
  // way round: 22 in cell 7 and 21 in cell 8. Order type 2 uses neither pair and shows 0 in both.
  for (int ot : {1, 2, 6}) {
    auto r = Stock();
    r->OT = ot;
    r->QtyAry[3] = 11;
    r->QtyAry[4] = 12;
    r->QtyAry[7] = 21;
    r->QtyAry[8] = 22;
    CStockRateRec rate(std::move(r));
    ASSERT_EQ(rate.GetItemCount(), 14);
    EXPECT_EQ(Cell(&rate, 7), ot == 1 ? "11" : ot == 6 ? "22" : "0") << ot;
    EXPECT_EQ(Cell(&rate, 8), ot == 1 ? "12" : ot == 6 ? "21" : "0") << ot;
  }
  // The total row has one cell fewer than a rate row, 13 against 14. Its first two arguments
  // appear in reverse: the second, 2,000, is in cell 7 and the first, 1,000, in cell 8.
  CStockRateRec total(1000, 2000, 3, 4, 5);
  ASSERT_EQ(total.GetItemCount(), 13);
  EXPECT_EQ(Cell(&total, 6), S(37749));
  EXPECT_EQ(Cell(&total, 7), "2,000");
  EXPECT_EQ(Cell(&total, 8), "1,000");

  // Nothing filled gives "--" in the price cell. The row is bought in its first leg and sold in
  // its second, and trade type 10 colours it by the second.
  auto s = Stock();
  s->MatchVol = 0;
  s->TT = 10;
  s->QtyAry[5] = 'S';
  CSkavBookRec skav(std::move(s));
  ASSERT_EQ(skav.GetItemCount(), 12);
  EXPECT_EQ(Cell(&skav, 5), "--");
  EXPECT_EQ(skav.GetSideBackColor(), GetColor(40));
  // Only trade types 8 and 10 take the second side's colour; a two-leg deal type of another
  // trade type keeps its own side's.
  auto legs = Stock();
  legs->DealType = 3;
  legs->ProdID2 = "TXFB7";
  legs->BS = 'B';
  legs->QtyAry[5] = 'S';
  CSkavBookRec own(std::move(legs));
  EXPECT_EQ(own.GetSideBackColor(), GetColor(39));

  // Each slot gets a different multiple of ten, so a value read from the wrong slot can't match.
  // Cell 10 is 70 + 30.
  auto t = std::make_unique<COrder>();
  for (int i = 1; i <= 7; ++i) t->QtyAry[i] = i * 10;
  CStockBusinessTran tran(std::move(t));
  ASSERT_EQ(tran.GetItemCount(), 11);
  EXPECT_EQ(Cell(&tran, 10), "100") << "slot 7 and slot 3";
}

// The start date alone is not enough: cell 5 stays blank until the end date is set too, and then
// both cells fill. Counts are kept as text and grouped when shown.
TEST_F(Rows, QuotaAndWarningRowsDrawTheirEntriesAndNoDateWithoutTheEndDate) {
  QuotaEntry q;
  q.strId = "2330";
  q.strName = "TSMC";
  q.strNumbers[0] = "1234567";
  q.nDate1 = 20261201;
  EXPECT_EQ(CStockQueryQuotaRec::EntryText(q, 0), "2330 TSMC");
  EXPECT_EQ(CStockQueryQuotaRec::EntryText(q, 1), "1,234,567");
  EXPECT_EQ(CStockQueryQuotaRec::EntryText(q, 5), "") << "no end date";
  q.nDate2 = 20261231;
  EXPECT_EQ(CStockQueryQuotaRec::EntryText(q, 5), "2026/12/01");
  EXPECT_EQ(CStockQueryQuotaRec::EntryText(q, 6), "2026/12/31");
  CStockQueryQuotaRec quota;
  EXPECT_EQ(quota.GetItemCount(), 7);

  // The warning rows write month and day without leading zeros, unlike the quota rows. A missing
  // second date leaves its cell blank, and 25,000 shares read as 25 lots.
  WarnStockEntry w;
  w.nDate1 = 20260105;
  w.strText1 = "2330";
  w.nValue1 = 25000;
  EXPECT_EQ(CStockWarnStockRec::EntryText(w, 0), "2026/1/5");
  EXPECT_EQ(CStockWarnStockRec::EntryText(w, 3), "");
  EXPECT_EQ(CStockWarnStockRec::EntryText(w, 5), "25");
  CStockWarnStockRec warn;
  EXPECT_EQ(warn.GetItemCount(), 8);
  // Built from an order, the row has no cells and doesn't keep the order, so GetOrder gives null.
  CStockWarnStockRec unused(std::make_unique<COrder>());
  EXPECT_EQ(unused.GetItemCount(), 0);
  EXPECT_EQ(unused.GetOrder(), nullptr);
}

// Slot 0 carries the kind as a letter; an unknown letter such as 'X' gives an empty text. The date
// slots hold eight-digit numbers, and both 0 and -1 count as no date.
TEST_F(Rows, ASubscriptionRowShowsItsKindAndItsDatesAndEmptyCellsForNone) {
  struct Case {
    int code;
    CString kind;
  } kinds[] = {{'O', S(37295)}, {'T', S(37294)}, {'U', S(37296)}, {'X', ""}};
  for (const Case& c : kinds) {
    auto o = Stock();
    o->QtyAry[0] = c.code;
    o->QtyAry[1] = 2000;
    o->QtyAry[2] = 20260305;
    o->QtyAry[3] = 0;
    o->QtyAry[4] = -1;
    CStockPurchaseListRec row(FALSE, nullptr, std::move(o));
    ASSERT_EQ(row.GetItemCount(), 15);
    EXPECT_EQ(Cell(&row, 3), c.kind);
    EXPECT_EQ(Cell(&row, 7), "2");
    EXPECT_EQ(Cell(&row, 8), "2026/03/05");
    EXPECT_EQ(Cell(&row, 9), "");
    EXPECT_EQ(Cell(&row, 10), "");
  }
}

// The query row shares the list row's numbering: kind in cell 3, the lots of slot 1 in cell 7, and
// the date of slot 8 in cell 14. Slot 2 isn't set here, so cell 8 is blank.
TEST_F(Rows, ASubscriptionQueryRowHasTheListRowsCells) {
  auto o = Stock();
  o->QtyAry[0] = 'T';
  o->QtyAry[1] = 5000;
  o->QtyAry[8] = 20260420;
  CStockPurchaseQueryRec row(TRUE, std::make_unique<CPtrArray>(), std::move(o));
  ASSERT_EQ(row.GetItemCount(), 15);
  EXPECT_TRUE(row.GetItem(0)->IsChecked());
  EXPECT_EQ(Cell(&row, 2), "2330 TSMC");
  EXPECT_EQ(Cell(&row, 3), S(37294));
  EXPECT_EQ(Cell(&row, 4), "580.00");
  EXPECT_EQ(Cell(&row, 6), "3") << "the volume in lots";
  EXPECT_EQ(Cell(&row, 7), "5");
  EXPECT_EQ(Cell(&row, 8), "");
  EXPECT_EQ(Cell(&row, 14), "2026/04/20");
  EXPECT_TRUE(row.IsKindOf(RUNTIME_CLASS(CStockPurchaseQueryRec)));
}

TEST_F(Rows, BankAndFuturesApplicationRows) {
  auto bank = std::make_unique<COrder>();
  // The volume field holds an eight-digit day number here. With MatchVol at 0 both of the first
  // cells stay blank, though Vol alone is filled.
  bank->Vol = 20260105;
  bank->MatchVol = 0;
  CStockBankAcctQueryRec b(std::move(bank));
  ASSERT_EQ(b.GetItemCount(), 7);
  EXPECT_EQ(Cell(&b, 0), "");
  EXPECT_EQ(Cell(&b, 1), "");

  // The order's currency, in AltText, picks the product whose currency list contains it. USD and
  // TWD both lead to the first entry, and EUR matches none.
  std::map<CString, ApplyProduct> products;
  products["A"] = {"FX1", "Dollar", {"USD", "TWD"}, ""};
  products["B"] = {"FX2", "Yen", {"JPY"}, "Yen label"};
  struct Case {
    const char* currency;
    double price;
    int decimals;
    bool enabled;
    int buttons;
    // The editable state and the product are independent. TWD has an amount and a product, so it
    // can be edited and applied for. USD has a product but an amount of 0 and is locked. EUR can
    // be edited but has no product, so its button is gone.
    CString product;
  } cases[] = {
      {"TWD", 1000, 0, true, 1, "FX1-Dollar"},
      {"USD", 0, -1, false, 1, "FX1-Dollar"},
      {"EUR", 5, 2, true, 0, ""},
  };
  for (const Case& c : cases) {
    auto o = std::make_unique<COrder>();
    o->AltText = c.currency;
    o->Price = c.price;
    auto buttons = std::make_unique<CPtrArray>();
    // One button is passed in each time; the count checked below is what the row left of it.
    buttons->Add(MakeCellButton(6907, "Apply"));
    CFutOptTFXPanApplyAmountRec row(std::move(buttons), std::move(o), products);
    ASSERT_EQ(row.GetItemCount(), 6) << c.currency;
    auto* amount = dynamic_cast<CLombRecItemEdit*>(row.GetItem(3));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetDecimals(), c.decimals) << c.currency;
    EXPECT_EQ(amount->IsEditable() != FALSE, c.enabled) << c.currency;
    EXPECT_EQ(static_cast<CLombButtonsItem*>(row.GetItem(5))->GetButtonCount(), c.buttons) << c.currency;
    EXPECT_EQ(Cell(&row, 4), c.product) << c.currency;
    EXPECT_FALSE(static_cast<CLombRecItemCombo*>(row.GetItem(4))->IsButtonShown()) << "one product at most";
    CXTPReportRecordItemConstraints* choices = row.GetItem(4)->GetEditOptions(nullptr)->GetConstraints();
    ASSERT_EQ(choices->GetCount(), c.buttons) << c.currency;
    if (c.buttons == 1) {
      // The choice carries the index of the product in the table, not its code, so a later lookup
      // needs the same table in the same order.
      EXPECT_EQ(choices->GetAt(0)->m_dwData, 0u) << "the product's place in the table";
    }
  }
}

// ---- Holding order rows ----

TEST_F(Rows, HoldingOrderRowsLockWhatAnInvalidSymbolCannotDo) {
  // An odd-lot order has a fixed trade type: the cell shows its text and can't be edited.
  auto odd = Stock();
  odd->TT = 1;
  CStockHoldingSellRec sell(TRUE, new CPtrArray, odd.release());
  ASSERT_EQ(sell.GetItemCount(), 9);
  EXPECT_EQ(Cell(&sell, 2), GetTradeTypeText(1));
  EXPECT_FALSE(sell.GetItem(2)->IsEditable());
  EXPECT_EQ(Cell(&sell, 6), "3,000" + S(kStrShares)) << "odd lots count shares";

  // A board-lot sale gets a choice cell instead, which offers trade types 0 and 2, carried as the
  // entries' data values.
  CStockHoldingSellRec board(TRUE, new CPtrArray, Stock().release());
  auto* tt = dynamic_cast<CLombRecItemComboTT*>(board.GetItem(2));
  ASSERT_NE(tt, nullptr);
  CXTPReportRecordItemConstraints* choices = tt->GetEditOptions(nullptr)->GetConstraints();
  ASSERT_EQ(choices->GetCount(), 2);
  EXPECT_EQ(choices->GetAt(0)->m_dwData, 0u);
  EXPECT_EQ(choices->GetAt(1)->m_dwData, 2u);

  // The buy-back row treats an empty symbol less strictly than the sell row does: its buttons go,
  // but the check box stays.
  auto nameless = Stock();
  nameless->ProdID = "";
  CStockHoldingBuyRec buy(TRUE, std::make_unique<CPtrArray>(), std::move(nameless));
  EXPECT_NE(dynamic_cast<CLombKeyedTextItem*>(buy.GetItem(0)), nullptr) << "the buy-back keeps its box";
  EXPECT_EQ(dynamic_cast<CLombButtonsItem*>(buy.GetItem(1)), nullptr);

  // 2,500 shares are two and a half lots; both the text and the spin value are cut down to 2,
  // while the limit is kept in shares at 2,500.
  auto offset = Stock();
  offset->Vol = 2500;
  CStockHoldingEqualRec equal(TRUE, std::make_unique<CPtrArray>(), std::move(offset));
  EXPECT_EQ(Cell(&equal, 6), "2");
  EXPECT_EQ(static_cast<CLombRecItemComboSpin*>(equal.GetItem(7))->GetValue(), 2);
  EXPECT_EQ(equal.GetMaxVolume(), 2500);

  // The temporary pointer frees its order at the end of this declaration. Without a button list
  // the row must neither build cells nor keep the order, or it would be left with a dangling
  // pointer and free the order a second time.
  CStockHoldingSellRec none(TRUE, nullptr, Stock().get());
  EXPECT_EQ(none.GetItemCount(), 0);
  EXPECT_EQ(none.GetOrder(), nullptr) << "the order stays the caller's";
}

// ---- Futures and options account rows ----

TEST_F(Rows, FuturesAccountRowsShowTheirKindsAndLegRows) {
  // Price 0 with price type 4 names the market, while price 0 with type 3 below stays "0".
  auto market = Futures(0);
  market->PT = 4;
  market->Price = 0;
  CFutOptTFXHisOrderRec his(std::move(market));
  ASSERT_EQ(his.GetItemCount(), 12);
  EXPECT_EQ(Cell(&his, 5), S(kStrPriceMarket));
  auto limit = Futures(6);
  limit->PT = 3;
  limit->Price = 0;
  CFutOptTFXHisOrderRec plain(std::move(limit));
  EXPECT_EQ(Cell(&plain, 5), "0");
  EXPECT_EQ(LegCount(&plain), 0) << "TT 6 is one product";
  // Only the spread, trade type 10, gets a leg row. The row's colour follows the sold second leg
  // and not the bought first one.
  CFutOptTFXHisOrderRec spread(Futures(10));
  ASSERT_NE(Leg(&spread), nullptr);
  EXPECT_EQ(Cell(Leg(&spread), 2), S(kStrSell));
  EXPECT_EQ(spread.GetSideBackColor(), GetColor(40));

  // A position without a buy side ('N') has one cell fewer, so the cells after the difference
  // can't be addressed by the same index in both. The open count is slot 23 less slot 21 plus the
  // volume: 5 - 7 + 3 = 1.
  for (int side : {'B', 'N'}) {
    auto oi = Futures(0);
    oi->BS = side;
    oi->QtyAry[23] = 5;
    oi->QtyAry[21] = 7;
    CFutOptTFXQueryOIRec row(FALSE, nullptr, std::move(oi));
    EXPECT_EQ(row.GetItemCount(), side == 'B' ? 14 : 13) << side;
    if (side == 'B') {
      EXPECT_EQ(Cell(&row, 6), "1") << "5 - 7 + 3";
    }
  }

  // The two currencies come from different fields, ProdID and ProdName2, and are joined by a
  // hyphen. A withdrawal has no side, so its background is colour 14 and not 39 or 40.
  auto w = std::make_unique<COrder>();
  w->Vol = 2;
  w->ProdID = "TWD";
  w->ProdName2 = "USD";
  CFutOptTFXQueryWithdrawRec withdraw(std::move(w));
  EXPECT_EQ(Cell(&withdraw, 2), S(37271));
  EXPECT_EQ(Cell(&withdraw, 5), "TWD-USD");
  EXPECT_EQ(withdraw.GetSideBackColor(), GetColor(14));

  auto m = std::make_unique<COrder>();
  m->AccUI = "F-001";
  // The ratio is stored as a fraction and shown as a percentage: 0.25 reads 25.
  m->Amt[3] = 0.25;
  CKurnFutOptTFXMarginCallRec kurn(std::move(m));
  ASSERT_EQ(kurn.GetItemCount(), 10);
  EXPECT_EQ(Cell(&kurn, 0), "F-001");
  EXPECT_EQ(Cell(&kurn, 4), "25");
}

// ---- Brokerage editions ----

TEST_F(Rows, QuilRowsMarkMissingValuesAndOfferTheAfterHoursMarkOnlyWhereItIs) {
  // -1 stands for a value the answer lacks and reads "--", which keeps it apart from a true 0.
  // Side 'N' and the four fields set to -1 account for the five cells checked.
  auto b = Stock();
  b->BS = 'N';
  b->MatchVol = -1;
  b->Amt[0] = -1;
  b->Amt[9] = -1;
  b->Time2 = -1;
  CStockQuilBook book(b.release());
  ASSERT_EQ(book.GetItemCount(), 17);
  for (int item : {2, 3, 4, 5, 15}) EXPECT_EQ(Cell(&book, item), "--") << item;

  // 1,000 held with 1,000 in slot 4 leaves nothing, so the row has no check box at all, though it
  // was created as checked.
  auto h = Stock();
  h->QtyAry[0] = 1000;
  h->QtyAry[4] = 1000;
  h->OT = 7;
  CQuilHoldingDealRecChk chk(TRUE, new CPtrArray, std::move(h));
  EXPECT_FALSE(chk.GetItem(0)->GetHasCheckbox()) << "nothing left to sell";
  XTP_REPORTRECORDITEM_METRICS metrics;
  chk.GetItemMetrics(nullptr, &metrics);
  EXPECT_EQ(metrics.clrBackground, GetColor(29));
}

TEST_F(Rows, SkavAndTruvRowsShowMarketPricesAndSellOnlyWhatIsLeft) {
  auto o = Stock();
  o->PT = 4;
  CSkavQueryOrderRec skav(FALSE, nullptr, std::move(o), std::make_unique<CPtrArray>(), TRUE);
  ASSERT_EQ(skav.GetItemCount(), 16);
  EXPECT_EQ(Cell(&skav, 8), S(kStrPriceMarket)) << "even with a price";

  // A button is offered only while something is left: 1,000 held with nothing pending has one,
  // 1,000 less 600 offered and 400 working is 0 and has none, and neither does an empty holding.
  struct Case {
    int held, bought, offered, working;
    int buttons;
  } cases[] = {{1000, 0, 0, 0, 1}, {1000, 0, 600, 400, 0}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    auto h = Stock();
    h->QtyAry[0] = c.held;
    h->QtyAry[3] = c.bought;
    h->QtyAry[4] = c.offered;
    h->RemainVol = c.working;
    // Copied before the holding row takes the order, since the sell row needs the same figures.
    auto copy = std::make_unique<COrder>(*h);
    CTruvHoldingRec holding(std::move(h));
    ASSERT_EQ(holding.GetItemCount(), 13);
    EXPECT_EQ(static_cast<CLombButtonsItem*>(holding.GetItem(0))->GetButtonCount(), c.buttons);
    CTruvHoldingSellRec sell(std::move(copy));
    // The sell row's check cell and its button go together: nothing left to sell locks the one and
    // removes the other.
    EXPECT_EQ(sell.GetItem(0)->IsEditable() != FALSE, c.buttons == 1);
    EXPECT_EQ(static_cast<CLombButtonsItem*>(sell.GetItem(1))->GetButtonCount(), c.buttons);
  }

  auto balance = std::make_shared<COrder>();
  balance->ProdID = "USD";
  balance->Price = 1234.5;
  CSkavAccBalanceBTRec bt(balance);
  EXPECT_EQ(Cell(&bt, 3), "1,234.50");
  // The row works on a copy of the shared balance, so later changes to the shared object don't
  // reach it.
  EXPECT_NE(bt.GetOrder(), balance.get());
}

// ---- Every layout ----

// Each row class on one fixture order: its number of cells and the cells that tell where its
// values went.
TEST_F(Rows, EachRowPlacesItsValuesInItsOwnCells) {
  // Shared values for the stock rows. The amounts and texts are chosen to be told apart when read
  // back.
  auto stock = [] {
    auto o = Stock();
    o->KindText = "Cash";
    o->ExtraText = "X1";
    o->NoteText = "N1";
    o->AccUI = "A-1";
    o->TradeTime = 1767148200;
    o->Amt[0] = 1500;
    o->Amt[2] = 25.5;
    o->QtyAry[0] = 4000;
    o->QtyAry[2] = 1000;
    o->QtyAry[3] = 2000;
    o->QtyAry[4] = 500;
    o->QtyAry[5] = 1000;
    return o;
  };
  // Trade type 10 gives two legs, so rows that support legs add one. The margin amounts 1,200 and
  // 300 are set in StatusAlert and HedgeAny, which the position cases read back.
  auto fut = [] {
    auto o = Futures(10);
    o->AccUI = "F-1";
    o->TradeTime = 1767148200;
    o->OrderNo = "F0001";
    o->ExtraText = "E";
    o->AltText = "7.5";
    o->StatusAlert = 1200;
    o->HedgeAny = 300;
    o->QtyAry[8] = 2;
    o->Amt[3] = 23012;
    o->FutOrderVol = 4;
    return o;
  };
  using Maker = std::function<CStockTradeRec*()>;
  // Each case builds a new row through its maker and names only the cells worth checking; the cell
  // count guards the rest of the layout.
  struct Case {
    const char* name;
    Maker make;
    int cells;
    std::vector<std::pair<int, CString>> texts;
    int legCells;  // -1: no leg row
  };
  const Case cases[] = {
      {"HK next day", [&] { return new CStockHKQueryNextRec(FALSE, nullptr, stock().release(), TRUE); }, 11,
       {{4, "Cash"}, {9, ""}, {7, "580.000"}}, -1},
      {"Quil next day", [&] { return new CStockQuilQueryNextRec(FALSE, nullptr, stock(), TRUE); }, 12,
       {{6, "3,000"}, {7, "580.00"}, {11, "N1"}}, -1},
      {"Quil authorised", [&] { return new CStockQuilQueryAuthRec(FALSE, nullptr, stock(), TRUE); }, 15,
       {{11, "579.500"}, {12, "A0001"}}, -1},
      {"Quil authorised at market",
       [&] {
         // For price type 4 the market text shows although the order still has a price of 580.
         auto o = stock();
         o->TT = 100;
         o->PT = 4;
         return new CStockQuilQueryAuthRec(FALSE, nullptr, std::move(o), TRUE);
       },
       15, {{7, S(kStrPriceMarket)}}, -1},
      {"Quil authorised at the reference",
       [&] {
         // With the price at 0, price type 1 names the reference price, and a fill price of 0
         // leaves cell 11 blank rather than showing 0.
         auto o = stock();
         o->TT = 100;
         o->PT = 1;
         o->Price = 0;
         o->Price2 = 0;
         return new CStockQuilQueryAuthRec(FALSE, nullptr, std::move(o), TRUE);
       },
       15, {{7, S(kStrPriceRef)}, {11, ""}}, -1},
      {"HK authorised at market",
       [&] {
         // The side cell has no after-hours mark here; only the price cell reacts to price type 4.
         auto o = stock();
         o->PT = 4;
         return new CStockHKBookAuthRec(std::move(o));
       },
       12, {{5, S(kStrPriceMarket)}, {1, S(kStrBuy)}}, -1},
      {"Quil fill", [&] { return new CStockQuilQueryMatchRec(stock()); }, 10,
       {{1, Local(1767148200, "%Y/%m/%d %H:%M:%S")}, {7, "1,500.00"}}, -1},
      {"Quil match", [&] { return new CQuilMatch(stock()); }, 12, {{8, "25.50"}, {9, "A0001"}}, -1},
      {"Skav fill", [&] { return new CSkavQueryMatchRec(stock()); }, 10, {{4, "3"}, {5, "580.000"}, {6, "1,500"}}, -1},
      {"Skav holding", [&] { return new CSkavHoldingRec(stock()); }, 12, {{4, "4,000"}, {9, "5,000"}, {11, "X1"}}, -1},
      {"Skav sale", [&] { return new CSkavHoldingSellRec(stock()); }, 9, {{5, "3,000"}, {8, "X1"}}, -1},
      {"Truv order", [&] { return new CTruvQueryRec(FALSE, nullptr, stock(), TRUE); }, 15,
       {{7, "3"}, {9, "579.500"}, {10, "2"}, {14, "N1"}}, -1},
      {"Truv fill", [&] { return new CTruvQueryMatchRec(stock()); }, 9, {{5, "1,500.00"}, {7, "25.50"}}, -1},
      {"Skav balance", [&] { return new CSkavAccBalanceBYRec(std::shared_ptr<COrder>(stock())); }, 3,
       {{0, "A-1"}, {2, "580.00"}}, -1},
      {"Skav balance buttons",
       [&] { return new CSkavAccBalanceBBRec(std::make_unique<CPtrArray>(), std::shared_ptr<COrder>(stock())); }, 4,
       {{1, "X1"}}, -1},
      {"profit and loss", [&] { return new CStockProfitLossRec(stock()); }, 9,
       {{1, S(57915)}, {3, "579.50"}, {4, "1,500.00"}, {8, "580.00"}}, -1},
      {"offset detail", [&] { return new CStockHoldingEqualDetailRec(stock()); }, 13, {{2, "2,000"}, {6, "1,000"}}, -1},
      {"futures fill history", [&] { return new CFutOptTFXHisMatchRec(fut()); }, 9,
       {{0, Local(1767148200, "%Y/%m/%d")}, {6, "1,200"}, {7, "300"}, {8, "7.5"}}, 9},
      {"futures fill", [&] { return new CFutOptTFXQueryMatchRec(fut()); }, 10, {{0, "F-1"}, {6, S(37276)}}, 10},
      {"futures position", [&] { return new CFutOptTFXQueryOIRec(FALSE, nullptr, fut()); }, 14,
       {{10, "E"}, {12, "1,200.00"}}, 13},  // one leg's margin: the first amount
      {"futures spread position",
       [&] {
         // Deal type 6 makes the position a combination, so the margin is 1,200 + 300 = 1,500.00.
         // With the deal type of the case before, only the 1,200.00 counts.
         auto o = fut();
         o->DealType = 6;
         return new CFutOptTFXQueryOIRec(FALSE, nullptr, std::move(o));
       },
       14, {{12, "1,500.00"}}, 13},  // a combination's margin: both amounts
      {"futures order history", [&] { return new CFutOptTFXHisOrderRec(fut()); }, 12, {{1, "F0001"}, {10, "23,010.00"}},
       12},
      {"covered call", [&] { return new CFutOptTFXCoverCallRec(fut()); }, 6, {{2, "TXFB7"}, {3, "4"}}, -1},
      {"position report", [&] { return new CFutOptTFXQueryReportRec(fut()); }, 9, {{2, S(37276)}, {3, S(kStrBuy)}}, -1},
      {"margin call", [&] { return new CFutOptTFXMarginCallRec(fut()); }, 10, {{9, "E"}}, -1},
      {"foreign-currency rights", [&] { return new CFutOptFXHisRightRec(stock()); }, 13,
       {{2, "1,500"}, {12, "580"}}, -1},
      {"foreign-currency opening", [&] { return new CFutOptFXHisOpenRec(stock()); }, 10,
       {{3, "2,000"}, {4, "1,500.0000"}, {9, "X1"}}, -1},
      {"withdrawal application", [&] { return new CFutOptFXPanApplyWithdrawRec(nullptr, stock()); }, 10,
       {{7, "3,000"}, {9, "X1"}}, -1},
  };
  for (const Case& c : cases) {
    // The maker returns a bare pointer. Owning it at once frees the row, and the order it took,
    // even when an assertion leaves the test early.
    std::unique_ptr<CStockTradeRec> row(c.make());
    // This stops the test if the count is off, since the indices below would then point at other
    // values.
    ASSERT_EQ(row->GetItemCount(), c.cells) << c.name;
    for (const auto& [item, text] : c.texts) EXPECT_EQ(Cell(row.get(), item), text) << c.name << " cell " << item;
    if (c.legCells < 0) {
      EXPECT_EQ(LegCount(row.get()), 0) << c.name;
    } else {
      ASSERT_NE(Leg(row.get()), nullptr) << c.name;
      EXPECT_EQ(Leg(row.get())->GetItemCount(), c.legCells) << c.name;
    }
  }
  // The balance row's buttons are labelled buttons.
  auto labels = std::make_unique<CPtrArray>();
  labels->Add(MakeCellButton(6914, "Detail"));
  CSkavAccBalanceBBRec balance(std::move(labels), std::shared_ptr<COrder>(stock()));
  auto* buttons = dynamic_cast<CLombTextButtonsItem*>(balance.GetItem(3));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->GetButtonWidth(), 76);
  EXPECT_EQ(buttons->GetButtonCount(), 1);
}

// A stamp shows its milliseconds; without one the row falls back to OrderTime and prints none. The
// broker cell is filled for deal type 5 and blank for the plain stock order.
TEST_F(Rows, TheDayOrderRowShowsStampsAndTheBrokerWhereTheAnswerHasThem) {
  auto o = Stock();
  o->StampTime = 1767148200;
  o->StampMs = 42;
  o->StampKey = 5;
  o->DealType = 5;
  o->Broker = "9A00";
  o->Broker2 = "Sub";
  CStockQueryOrderRec row(FALSE, nullptr, o.release(), TRUE, nullptr);
  ASSERT_EQ(row.GetItemCount(), 19);
  EXPECT_EQ(Cell(&row, 3), Local(1767148200, "%H:%M:%S") + ".042");
  // The expected text comes from the same conversion the program offers, so this checks that the
  // code and the given name reach the cell together, not how they are joined.
  EXPECT_EQ(Cell(&row, 17), COrderUtil::ConvertBroker("9A00", "Sub"));
  CStockQueryOrderRec plain(FALSE, nullptr, Stock().release(), TRUE, nullptr);
  EXPECT_EQ(Cell(&plain, 3), Local(1767148200, "%H:%M:%S")) << "without a stamp, the order's time";
  EXPECT_EQ(Cell(&plain, 17), "");
}

// ---- The link number cell ----

// A cell's caption drawn into a bitmap of its own; the pixels row by row.
std::vector<COLORREF> DrawCaption(CXTPReportControl* grid, CReportRecordItemNumber* cell, CRect rc) {
  // Draws off screen, so the result doesn't depend on a visible window. The returned vector holds
  // the pixel at x, y at index y * width + x.
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  // Made for the screen and not for the new memory context, whose initial bitmap is monochrome and
  // would give a black and white one.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, rc.Width(), rc.Height());
  HGDIOBJ old = ::SelectObject(mem, bmp);
  CDC dc;
  dc.Attach(mem);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pDC = &dc;
  args.pControl = grid;
  args.pItem = cell;
  args.rcItem = rc;
  XTP_REPORTRECORDITEM_METRICS metrics;
  // OnDrawCaption is called directly here, so the text that the grid would put into the metrics
  // has to be filled in first.
  metrics.strText = cell->GetCaption(nullptr);
  cell->OnDrawCaption(&args, &metrics);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < rc.Height(); ++y)
    for (int x = 0; x < rc.Width(); ++x) pixels.push_back(::GetPixel(mem, x, y));
  // The CDC must let go of the handle first, because its destructor would delete it and the handle
  // is deleted by hand below. The old bitmap is selected back before DeleteObject, since a bitmap
  // can't be deleted while it is selected.
  dc.Detach();
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

// The link colour is one that neither the text nor the background uses, so a pixel of that colour
// can only come from the underline.
TEST(LinkNumberCell, DrawsAsANumberAndUnderlinesEachLinkInTheGridsLinkColour) {
  CXTPReportControl grid;
  grid.GetPaintManager()->m_clrHyper = RGB(10, 200, 30);
  const CRect rc(0, 0, 80, 20);
  CReportRecordItemNumber number(1234, -1, "", "", 0);
  CReportRecordItemLinkNumber plain;
  plain.SetValue(1234);
  EXPECT_EQ(DrawCaption(&grid, &plain, rc), DrawCaption(&grid, &number, rc)) << "no links: a number cell";

  CReportRecordItemLinkNumber linked;
  linked.SetValue(1234);
  // The link starts at the first character and runs over the whole caption, "1234", so the
  // underline should be as wide as the text.
  linked.AddHyperlink(new CXTPReportHyperlink(0, linked.GetCaption(nullptr).GetLength()));
  const std::vector<COLORREF> pixels = DrawCaption(&grid, &linked, rc);
  // Read after drawing, because the drawing works out where the link lies and stores its
  // rectangle.
  const CRect spot = linked.GetHyperlinkAt(0)->m_rcHyperSpot;
  ASSERT_GT(spot.Width(), 0);
  // The rectangle's bottom and right edges lie outside it, so the last row is bottom - 1, and the
  // pixel at right must still be white.
  const int y = spot.bottom - 1;
  for (int x = spot.left; x < spot.right; ++x) EXPECT_EQ(pixels[y * rc.Width() + x], RGB(10, 200, 30)) << x;
  EXPECT_EQ(pixels[y * rc.Width() + spot.right], RGB(255, 255, 255)) << "as long as the link is wide";
}

// The underline is the grid painter's own line, one per link, along the link's bottom edge.
TEST(LinkNumberCell, EachLinksUnderlineIsThePaintersHorizontalLine) {
  // Notes each line and then passes it on to the base class, so the drawing itself stays
  // unchanged.
  struct LinePainter : CXTPReportPaintManager {
    struct Line {
      int x, y, length;
      COLORREF clr;
    };
    std::vector<Line> lines;
    void DrawHorizontalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr) override {
      lines.push_back({x, y, nLength, clr});
      CXTPReportPaintManager::DrawHorizontalLine(pDC, x, y, nLength, clr);
    }
  };
  CXTPReportControl grid;
  // Handed over to the grid by SetPaintManager and not deleted here; the pointer is kept only to
  // read the lines back.
  auto* painter = new LinePainter;
  grid.SetPaintManager(painter);
  painter->m_clrHyper = RGB(1, 2, 3);
  CReportRecordItemLinkNumber linked;
  linked.SetValue(56);
  linked.AddHyperlink(new CXTPReportHyperlink(0, linked.GetCaption(nullptr).GetLength()));
  DrawCaption(&grid, &linked, CRect(0, 0, 80, 20));
  const CRect spot = linked.GetHyperlinkAt(0)->m_rcHyperSpot;
  ASSERT_EQ(painter->lines.size(), 1u);
  EXPECT_EQ(painter->lines[0].x, spot.left);
  EXPECT_EQ(painter->lines[0].y, spot.bottom - 1);
  EXPECT_EQ(painter->lines[0].length, spot.Width());
  EXPECT_EQ(painter->lines[0].clr, RGB(1, 2, 3));
}

// ---- Gains ----

TEST_F(Rows, MarginAndShortGainsRowsAddTheirOwnAmounts) {
  // No order type is set: the row class alone decides the layout, so one order serves both rows.
  // The margin row shows 5,000 less 300 interest as 4,700 and then the 77. The short row has 88,
  // 12.5 in the order's two decimals, and 99.
  auto o = std::make_shared<COrder>();
  o->ProdID = "2330";
  o->PriceDecimals = 2;
  o->RTPrice = 600;
  o->Amt[1] = 100;
  o->Amt[2] = 5000;
  o->Amt[4] = 77;
  o->Amt[5] = 88;
  o->Amt[6] = 12.5;
  o->Amt[8] = 99;
  o->Amt[9] = 300;
  CViewStockUnrealizedGLOT5Rec margin(o);
  ASSERT_EQ(margin.GetItemCount(), 10);
  EXPECT_EQ(Cell(&margin, 8), "4,700");
  EXPECT_EQ(Cell(&margin, 9), "77");
  CViewStockUnrealizedGLOT6Rec shortRow(o);
  ASSERT_EQ(shortRow.GetItemCount(), 10);
  EXPECT_EQ(Cell(&shortRow, 7), "88");
  EXPECT_EQ(Cell(&shortRow, 8), "12.50");
  EXPECT_EQ(Cell(&shortRow, 9), "99");
  // Changes the shared order after the rows were built; the cell still reads 77.
  o->Amt[4] = 1;
  EXPECT_EQ(Cell(&margin, 9), "77") << "the row keeps its own copy";
}

// The gains rows' buttons draw their captions in their own small font and in the cell's colour:
// a lot whose cost the user changed shows its button caption blue, the others in the button text
// colour, as do the holding rows' calculate and detail buttons.
TEST(FontButtonCells, CaptionsTakeTheCellsFontAndColour) {
  auto holding = std::make_shared<CUnGainsData>();
  holding->strStockId = "2330";
  CPlaxStockUnGainsRec row(holding);
  CUnGainsData changed, kept;
  changed.nKind = kept.nKind = 0;
  // The mark is matched without regard to case: a small "y" counts as changed, "N" doesn't. A
  // changed lot gets another caption, 61294 instead of 61279, as well as the blue colour.
  changed.strModify = "y";
  kept.strModify = "N";
  VURDetailReportRec2 changedLot(&changed, FALSE), keptLot(&kept, FALSE);
  struct Case {
    CXTPReportRecordItem* item;
    UINT caption;
    bool blue;
  } cases[] = {{row.GetItem(14), 61278, false},
               {row.GetItem(17), 61080, false},
               {changedLot.GetItem(5), 61294, true},
               {keptLot.GetItem(5), 61279, false}};
  CXTPReportControl grid;
  const CRect rc(0, 0, 38, 20);
  // One context and one bitmap serve the four cells in turn, so each pass has to wipe what the one
  // before it drew.
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, rc.Width(), rc.Height());
  HGDIOBJ old = ::SelectObject(mem, bmp);
  for (const Case& c : cases) {
    auto* cell = dynamic_cast<CLombFontButtonsItem*>(c.item);
    ASSERT_NE(cell, nullptr) << c.caption;
    ASSERT_EQ(cell->GetButtonCount(), 1);
    EXPECT_EQ(cell->GetButton(0)->strCaption, TradeString(c.caption));
    LOGFONT lf{};
    ASSERT_NE(cell->GetCaptionFont().GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    // The face name is written here as UTF-8, while the font holds it in the system's code page,
    // so it is converted before the comparison.
    EXPECT_EQ(CString(lf.lfFaceName), CString(Utf8ToAcp("新細明體").c_str()));
    CDC dc;
    dc.Attach(mem);
    dc.FillSolidRect(rc, RGB(255, 255, 255));
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pDC = &dc;
    args.pControl = &grid;
    args.pItem = cell;
    args.rcItem = rc;
    // Draw returns the width it used, which is the full 38 of the cell.
    EXPECT_EQ(cell->Draw(&args), 38);
    // Detached at the end of each pass, or the CDC's destructor would delete the context that the
    // next cell is drawn into.
    dc.Detach();
    // Counts pixels of exactly the two colours. One is enough to prove the caption's colour,
    // whereas the plain captions must have no blue pixel at all.
    int blue = 0, text = 0;
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) {
        const COLORREF px = ::GetPixel(mem, x, y);
        blue += px == RGB(0, 0, 255);
        text += px == ::GetSysColor(COLOR_BTNTEXT);
      }
    if (c.blue) {
      EXPECT_GT(blue, 0) << c.caption;
    } else {
      EXPECT_EQ(blue, 0) << c.caption;
      EXPECT_GT(text, 0) << c.caption;
    }
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}


}  // namespace
