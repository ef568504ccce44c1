// The order-type texts of the rows and the rows that a missing order or symbol leaves empty or
// locked.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/records/BrokerRecords.h"
#include "miratholm/trade/records/FutOptAccountRecords.h"
#include "miratholm/trade/records/HoldingDealRecords.h"
#include "miratholm/trade/records/HoldingOrderRecords.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

CString Cell(CXTPReportRecord* rec, int item) {
  CXTPReportRecordItem* cell = rec->GetItem(item);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString("<none>");
}

class RecordKinds : public ::testing::Test {
 protected:
  // With 1,000 shares to the lot, the 2,000 shares of the Stock order read as 2 lots. TearDown
  // stops the manager, so units and the active service set by one test don't reach the next.
  void SetUp() override { DealMgrStart()->SetVolUnit(0, 0, 1000); }
  void TearDown() override { DealMgrStop(); }

  // Hands the order out as a unique_ptr. Rows with a raw pointer parameter get it through
  // release() and own it from then on; the others take the unique_ptr itself.
  static std::unique_ptr<COrder> Stock(int ot, int bs) {
    auto o = std::make_unique<COrder>();
    o->ProdID = "2330";
    o->ProdName = "TSMC";
    o->OT = ot;
    o->BS = bs;
    o->Vol = 2000;
    o->Price = 580;
    return o;
  }
};

// The query row joins kind and side in one cell, while the deal and sell rows show the kind alone.
// Order type 5 sold must therefore read 37158 followed by 37144 in the first and just 37158 in the
// other two.
TEST_F(RecordKinds, OrderTypeTextsAreTheTradeApisWithTheNoSideText) {
  struct Case {
    int ot, bs;
    UINT kind, side;
  };
  // Side 0 is neither 'B' nor 'S' and takes a text of its own, 37142, rather than an empty one.
  const Case cases[] = {
      {0, 'B', 37153, 37143},
      {5, 'S', 37158, 37144},
      {2, 0, 37159, 37142},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "OT " << c.ot << " side " << c.bs);
    CStockQueryRec order(FALSE, new CPtrArray, Stock(c.ot, c.bs).release(), TRUE);
    EXPECT_EQ(Cell(&order, 4), TradeString(c.kind) + TradeString(c.side));
    CStockHoldingDealRec deal(FALSE, new CPtrArray, Stock(c.ot, c.bs).release());
    EXPECT_EQ(Cell(&deal, CStockHoldingDealRec::kKind), TradeString(c.kind));
    CStockHoldingSellRec sell(FALSE, new CPtrArray, Stock(c.ot, c.bs).release());
    EXPECT_EQ(Cell(&sell, 3), TradeString(c.kind));
  }
}

// The holding rows sort their trade-type cell cash and day trade first (the sell rows' fixed
// type 1 after them) and the sell rows' kind cell by its group of order types.
TEST_F(RecordKinds, HoldingRowsSortTheirTypeCellsByPriority) {
  // sellType and sellKind are the priorities of cells 2 and 3 of the sell row; buyType is that of
  // cell 2 in both the buy and the offset row.
  struct Case {
    int tt, ot;
    int sellType, sellKind, buyType;
  };
  // Trade type 1 sorts at 1 in the sell row but gets -1 in the buy and offset rows, which rank
  // only types 0 and 2 among those tried. Order types 0, 3 and 4 rank 0, 1 and 2; trade type 9
  // with order type 7 is unranked and gives -1 throughout.
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {2, 3, 0, 1, 0}, {1, 4, 1, 2, -1}, {9, 7, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TT " << c.tt << " OT " << c.ot);
    // Builds a new order at each call, because each of the three rows takes its order over.
    auto order = [&] {
      auto o = Stock(c.ot, 'S');
      o->TT = c.tt;
      return o;
    };
    CStockHoldingSellRec sell(FALSE, new CPtrArray, order().release());
    EXPECT_EQ(sell.GetItem(2)->GetSortPriority(), c.sellType);
    EXPECT_EQ(sell.GetItem(3)->GetSortPriority(), c.sellKind);
    CStockHoldingBuyRec buy(FALSE, std::make_unique<CPtrArray>(), order());
    EXPECT_EQ(buy.GetItem(2)->GetSortPriority(), c.buyType);
    // The buy row leaves its kind cell unranked whatever the order type, unlike the sell row's.
    EXPECT_EQ(buy.GetItem(3)->GetSortPriority(), -1);
    CStockHoldingEqualRec equal(FALSE, std::make_unique<CPtrArray>(), order());
    EXPECT_EQ(equal.GetItem(2)->GetSortPriority(), c.buyType);
  }
}

// The constructor must accept a null order: it adds no cells, so code that walks such a row has to
// go by GetItemCount and not by a fixed layout.
TEST_F(RecordKinds, ADealRowWithoutOrderHasNoCells) {
  CStockHoldingDealRec empty(FALSE, new CPtrArray, nullptr);
  EXPECT_EQ(empty.GetItemCount(), 0);
  EXPECT_EQ(empty.GetOrder(), nullptr);
}

// Covers the placeholder "--", a symbol with a space inside and an empty one. The row keeps its
// nine cells, so the columns stay aligned, but cells 0 and 1 become plain cells without a check
// box or buttons, even though the row was asked to be checked.
TEST_F(RecordKinds, ASymbolTheServiceCannotTakeLocksTheCheckAndButtons) {
  for (const char* symbol : {"--", "23 30", ""}) {
    SCOPED_TRACE(symbol);
    auto o = Stock(0, 'S');
    o->ProdID = symbol;
    CStockHoldingSellRec sell(TRUE, new CPtrArray, o.release());
    ASSERT_EQ(sell.GetItemCount(), 9);
    EXPECT_EQ(dynamic_cast<CLombKeyedTextItem*>(sell.GetItem(0)), nullptr);
    EXPECT_FALSE(sell.GetItem(0)->IsEditable());
    EXPECT_EQ(dynamic_cast<CLombButtonsItem*>(sell.GetItem(1)), nullptr);
  }
}

// The name is looked up by broker code and by the market in front of the dot in the symbol, here
// R.
TEST_F(RecordKinds, ASubBrokerageOrderNamesItsBrokerFromTheTableOfItsMarket) {
  ASSERT_TRUE(CStockKey::AddInfoData(1));
  CPtrArray* table = CStockKey::GetInfoArray(1);
  ASSERT_NE(table, nullptr);
  // Each entry holds the code, the name, two empty texts and a comma-separated list of markets.
  // The second entry has the right code but only market Q, the third the right market but another
  // code, so only "T,R" of the first may match 9A00. 9C00 has no entry and keeps the name given in
  // the order.
  for (const auto& texts : {std::vector<const char*>{"9A00", "North", "", "", "T,R"},
                            std::vector<const char*>{"9A00", "Elsewhere", "", "", "Q"},
                            std::vector<const char*>{"9B00", "Other", "", "", "R"}}) {
    auto* entry = new CStringArray;
    for (const char* t : texts) entry->Add(t);
    table->Add(entry);
  }
  struct Case {
    const char *broker, *given, *shown;
  };
  const Case cases[] = {{"9A00", "", "9A00 North"}, {"9C00", "Kept", "9C00 Kept"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broker);
    auto o = Stock(0, 'B');
    o->DealType = 5;
    o->ProdID = "R.6488";
    o->Broker = c.broker;
    o->Broker2 = c.given;
    CStockQueryOrderRec row(FALSE, new CPtrArray, o.release(), TRUE, new CPtrArray);
    ASSERT_EQ(row.GetItemCount(), 19);
    EXPECT_EQ(Cell(&row, 17), c.shown);
  }
  // Removed here because TearDown stops only the deal manager, and the table is reached through
  // CStockKey's static calls.
  CStockKey::RemoveInfoData(1);
}

// The order carries both a symbol, TXFB7, and a name, Feb, for its second contract. Three of the
// rows must show the symbol in the leg row although a name is there; the fill history shows the
// name.
TEST_F(RecordKinds, ALegRowNamesItsContractAndOnlySomeFallBackToTheOrdersName) {
  auto spread = [] {
    auto o = std::make_unique<COrder>();
    o->DealType = 1;
    o->TT = 10;
    o->ProdID = "TXFA7";
    o->ProdID2 = "TXFB7";
    o->ProdName2 = "Feb";
    // This quantity slot holds the second leg's side as a character code, not a count.
    o->QtyAry[5] = 'S';
    return o;
  };
  CFutOptTFXHisOrderRec order(spread());
  CFutOptTFXQueryMatchRec fill(spread());
  CFutOptTFXHisMatchRec history(spread());
  CFutOptQueryOrder day(FALSE, new CPtrArray, spread().release(), TRUE, std::make_unique<CPtrArray>());
  struct Case {
    CXTPReportRecord* row;
    int item;
    const char* shown;
  };
  // The contract sits in a different cell in each layout, so the index comes with the case.
  const Case cases[] = {{&order, 3, "TXFB7"}, {&fill, 3, "TXFB7"}, {&day, 6, "TXFB7"}, {&history, 2, "Feb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Checked before the child list is read, since the next line takes child 0 without looking.
    ASSERT_TRUE(c.row->HasChildren());
    EXPECT_EQ(Cell(c.row->GetChilds()->GetAt(0), c.item), c.shown);
  }
}

// Both cases pass the second cast, so the cell with the price-kind button is also a spin cell;
// only the first cast tells the two apart.
TEST_F(RecordKinds, ASkavSaleOffersPriceKindsWhereTheServicesForeignOptionDoes) {
  for (bool kinds : {false, true}) {
    SCOPED_TRACE(kinds);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before YorvPInit reads it.
    std::ofstream(GetDataRoot() + "/TradeSvc.xml")
        << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
        << (kinds ? "<TradeConfig HKPriceKinds='1'/>" : "") << "</ServiceInfo></Service></TradeServices>";
    ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
    DealMgr()->SetActServiceTSID("BRK");
    auto o = Stock(0, 'S');
    o->TSID = "BRK";
    CSkavHoldingSellRec row(std::move(o));
    ASSERT_EQ(row.GetItemCount(), 9);
    EXPECT_EQ(dynamic_cast<CLombRecItemComboSpinButton*>(row.GetItem(7)) != nullptr, kinds);
    EXPECT_NE(dynamic_cast<CLombRecItemComboSpin*>(row.GetItem(7)), nullptr);
    // Ends the service set-up inside the loop, so that the next case starts from its own file.
    YorvPFini();
  }
}

// The service names units for 6610 only. 300 odd-lot shares of it read "300sh" in both rows; 2,000
// board-lot shares read "2" in the day's order row and "2lot" in the sale row. 2330 is not in the
// service's list, so its odd lots use the program's own share text and its board lots have no
// suffix.
TEST_F(RecordKinds, CountsTakeTheUnitsTheServiceNamesForItsProduct) {
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
         "<TradeUnit Symbol='6610' Unit='1000' Small='sh' Big='lot'/></ServiceInfo></Service></TradeServices>";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  DealMgr()->SetActServiceTSID("BRK");
  struct Case {
    const char* symbol;
    int tt;
    CString day, sale;  // the suffixes of the day's order row and of the sale row
  };
  const Case cases[] = {
      {"6610", 1, "sh", "sh"},
      {"6610", 0, "", "lot"},
      {"2330", 1, TradeString(kStrShares), TradeString(kStrShares)},
      {"2330", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.symbol << " TT " << c.tt);
    auto o = Stock(0, 'B');
    o->ProdID = c.symbol;
    o->TT = c.tt;
    o->Vol = c.tt == 1 ? 300 : 2000;
    const CString count = c.tt == 1 ? "300" : "2";
    // Gets a copy because the row takes its order over, and the sale row below needs the original.
    CStockQueryOrderRec day(FALSE, new CPtrArray, new COrder(*o), TRUE, new CPtrArray);
    EXPECT_EQ(Cell(&day, 9), count + c.day);
    CStockHoldingSellRec sale(FALSE, new CPtrArray, o.release());
    EXPECT_EQ(Cell(&sale, 6), count + c.sale);
  }
  YorvPFini();
}

}  // namespace
