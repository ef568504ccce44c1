// The grid rows of the query views, the report view's CSV text and column set, and the title
// bar's date and time rules.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/AccountRecords.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "miratholm/trade/view/CViewCustomHome.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/shellpath.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

// Asking the cell for its caption without draw arguments means no painted row is needed. A missing
// cell yields a marker text of its own, so a row with too few items cannot pass for one whose
// caption is empty.
CString Caption(CXTPReportRecord* rec, int item) {
  CXTPReportRecordItem* cell = rec->GetItem(item);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString("<none>");
}

// Each pair is an index into QtyAry and the quantity stored there; slots not named keep what the
// COrder constructor gave them. The result is a unique_ptr because the holding row takes the order
// over.
std::unique_ptr<COrder> Holding(std::vector<std::pair<int, int>> slots) {
  auto o = std::make_unique<COrder>();
  o->ProdID = "2330";
  for (auto [slot, qty] : slots) o->QtyAry[slot] = qty;
  return o;
}

TEST(TradeRows, RowColoursFollowTheSideAndTheBand) {
  // This row never gets an order, and its side colour is 14 rather than the 4 that an order with
  // an unknown side gives. Having no order and having no known side are therefore two separate
  // cases.
  CStockTradeRec none;
  EXPECT_EQ(none.GetSideBackColor(), GetColor(14));
  struct Case {
    int bs;
    int color;
  } cases[] = {{'B', 39}, {'S', 40}, {'N', 4}, {0, 4}};
  for (const Case& c : cases) {
    CStockTradeRec row;
    auto* o = new COrder;
    o->BS = c.bs;
    // The row takes the order over, so each pass allocates a fresh one and does not delete it.
    row.SetOrder(o);
    EXPECT_EQ(row.GetSideBackColor(), GetColor(c.color)) << c.bs;
  }
  EXPECT_EQ(none.GetRowBackColor(0), GetColor(46));
  EXPECT_EQ(none.GetRowBackColor(3), GetColor(47));
  // In C++ -1 % 2 is -1, not 1, so a band chosen by comparing the remainder with 1 would put row
  // -1 in the even colour. The expectation ties negative odd rows to the same band as row 3.
  EXPECT_EQ(none.GetRowBackColor(-1), GetColor(47));
}

TEST(TradeRows, AHoldingOffersItsSellButtonOnlyForASellablePosition) {
  struct Case {
    std::vector<std::pair<int, int>> slots;
    int buttons;
  } cases[] = {
      {{}, 0},
      {{{1, 5000}, {2, 3000}, {21, 7}}, 0},  // only slots outside 0, 7, 10, 14 and 19
      {{{19, 1}}, 1},
      {{{0, 2000}}, 1},
      {{{10, 1000}}, 1},
  };
  for (const Case& c : cases) {
    CStockHoldingRec row(Holding(c.slots));
    ASSERT_EQ(row.GetItemCount(), 21);
    // Item 1 holds the row's buttons. It is there even when the position offers none, so the cell
    // must exist with a count of 0 rather than be missing.
    auto* cell = dynamic_cast<CLombButtonsItem*>(row.GetItem(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetButtonCount(), c.buttons);
  }
  CStockHoldingRec row(Holding({{0, 2000}, {1, 2000}, {3, 1000}, {14, 3000}}));
  EXPECT_EQ(Caption(&row, 3), "2,000");   // cash day's start
  EXPECT_EQ(Caption(&row, 6), "1,000");   // cash bought (slot 3 after 0, 2, 4)
  EXPECT_EQ(Caption(&row, 13), "3,000");  // short day's start
  // The expected value fixes which quantity is priced: 1,160,000 / 580 = 2,000 shares, although
  // the four slots filled above add up to 8,000. Adding up all slots would show 4,640,000 instead.
  // Item 19 stays at the placeholder even after the quote is set.
  row.SetQuote(580);
  EXPECT_EQ(Caption(&row, 18), "1,160,000") << "the position at the price";
  EXPECT_EQ(Caption(&row, 19), "--");
}

TEST(TradeRows, AnOrderRowShowsThePriceKindAndNoFillPriceBeforeAFill) {
  DealMgrStart();
  auto* o = new COrder;
  o->ProdID = "2330";
  o->BS = 'S';
  o->PT = 2;  // limit up
  o->Vol = 3000;
  o->RemainVol = 3000;
  o->StatusText = "queued";
  o->StatusKind = 0;
  CStockQueryOrderRec row(FALSE, nullptr, o, TRUE, nullptr);
  ASSERT_EQ(row.GetItemCount(), 19);
  EXPECT_EQ(Caption(&row, 10), TradeString(kStrPriceUp));
  EXPECT_EQ(Caption(&row, 13), "--");
  EXPECT_EQ(row.GetItem(16)->GetHyperlinksCount(), 1) << "a status of kind 0 is a link";
  // The side text is searched for inside the caption rather than compared with it, so the cell may
  // carry more text than the side alone.
  EXPECT_NE(Caption(&row, 6).Find(TradeString(kStrSell)), -1);
  EXPECT_EQ(row.GetOrder(), o) << "the row owns its order";
  // The first row has already built its cells from this order. The fill is therefore checked on a
  // second row, made after the match volume and fill price are set.
  o->MatchVol = 1000;
  o->Price2 = 581.5;
  o->PriceDecimals = 1;
  // The second row gets a copy because the first already owns o; handing the same pointer to both
  // would have it freed twice. With PriceDecimals at 1 the price 581.5 shows one decimal.
  CStockQueryOrderRec filled(FALSE, nullptr, new COrder(*o), TRUE, nullptr);
  EXPECT_EQ(Caption(&filled, 13), "581.5");
  DealMgrStop();
}

TEST(TradeRows, GainsRowsKeepTheirOwnCopyAndNeverDivideByZero) {
  auto order = std::make_shared<COrder>();
  order->ProdID = "2330";
  order->Vol = 2000;
  // Amt[1] is the divisor of the gain rate in item 8 and Amt[2] the dividend. With a divisor of 0
  // the cell must read 0.00. Below, with 1000, the same gain gives 1500 / 1000 * 100 = 150.00.
  order->Amt[1] = 0;
  order->Amt[2] = 1500;
  order->PriceDecimals = 2;
  CViewStockRealizedGLRec realised(order);
  EXPECT_EQ(Caption(&realised, 8), "0.00");
  EXPECT_EQ(Caption(&realised, 0), "") << "no trade time";
  order->Amt[1] = 1000;
  CViewStockRealizedGLRec rated(order);
  EXPECT_EQ(Caption(&rated, 8), "150.00");
  // The constructor receives a shared_ptr, yet the row must hold a COrder of its own. If it only
  // shared the pointer, this write would show through in the row and the two addresses compared
  // below would be equal.
  order->Vol = 1;
  EXPECT_EQ(rated.GetOrder()->Vol, 2000) << "changing the source leaves the row";
  EXPECT_NE(rated.GetOrder(), order.get());
  // The summary row has its own zero case: with Price at 0 the rate in item 3 must be 0.00, even
  // though RTPrice is not zero.
  auto totals = std::make_shared<COrder>();
  totals->Price = 0;
  totals->RTPrice = 50;
  CViewStockRealizedGLSummaryRec summary(totals);
  EXPECT_EQ(Caption(&summary, 3), "0.00");
  EXPECT_NE(dynamic_cast<CReportRecordItemAmount*>(summary.GetItem(0)), nullptr) << "the total row's marker";
  CViewStockUnrealizedGLOT0Rec unrealised(nullptr, order);
  EXPECT_EQ(unrealised.GetItemCount(), 9);
  // A holding whose symbol has no current price shows no value and no gain, only "--".
  for (int item : {4, 5, 6}) EXPECT_EQ(Caption(&unrealised, item), "--") << item;
  // Once the order carries a current price, the cells that showed the placeholder fill in. 580
  // appears as 580.00 because PriceDecimals is 2, and item 6 shows 1,500, the amount in Amt[2].
  // The earlier row is not reused, since it keeps its own copy.
  order->RTPrice = 580;
  order->Price2 = 1160000;
  CViewStockUnrealizedGLOT0Rec priced(nullptr, order);
  EXPECT_EQ(priced.GetItemCount(), 9);
  EXPECT_EQ(Caption(&priced, 4), "580.00");
  EXPECT_EQ(Caption(&priced, 6), "1,500");
}

// A report view with a small grid of its own.
class CTestReportView : public CViewTitleReport {
 public:
  // Only item 0 counts as text in this grid. The CSV text depends on this answer: the quantity and
  // price fields of a data line follow a plain comma, without the tab that goes before text.
  BOOL IsTextColumn(int item) const override { return item == 0; }
};

// Gives each test a visible frame, a report view inside it and a grid of three columns, with the
// deal manager running around them. The view must exist before its grid can take columns, and both
// windows are destroyed before the deal manager stops. Tests that need several views create the
// others as further children of frame_.
class ReportView : public ::testing::Test {
 protected:
  void SetUp() override {
    DealMgrStart();
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 400)));
    view_ = std::make_unique<CTestReportView>();
    ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 380), frame_, 59648));
    // In MFC a frame normally sends this message after it has created its view. Here the view is
    // created by hand, so the test has to send it.
    view_->SendMessage(WM_INITIALUPDATE, 0, 0);
    static const ReportColumnDef kColumns[] = {
        {RUNTIME_CLASS(CLombReportCol), 0, kStrColFirst, 80, -1, true, DT_LEFT, false, true, true},
        {RUNTIME_CLASS(CLombReportCol), 1, kStrColFirst, 80, -1, true, DT_RIGHT, false, true, true},
        {RUNTIME_CLASS(CLombReportCol), 2, kStrColFirst, 80, -1, true, DT_RIGHT, false, true, true},
    };
    ASSERT_TRUE(BuildReportColumns(view_->GetGrid(), kColumns, 3));
    // All three definitions use the same string id, so the columns would carry equal captions.
    // Distinct ones are set here so that the CSV header shows which column each field came from.
    const char* captions[] = {"Name", "Qty", "Price"};
    for (int i = 0; i < 3; ++i) view_->GetGrid()->GetColumns()->GetAt(i)->SetCaption(captions[i]);
  }
  void TearDown() override {
    view_->DestroyWindow();
    frame_->DestroyWindow();
    usertest::Pump();
    DealMgrStop();
  }
  // Adds one record with three cells, in the order of the column item indexes 0, 1 and 2. The name
  // serves both as the first cell's text and as the order's symbol. The grid owns the record, so
  // the returned pointer is good only until the grid is cleared. Populate is not called here; a
  // test that reads rows rather than records has to call it after adding.
  CStockTradeRec* AddRow(const char* name, double qty, const char* price) {
    auto* rec = new CStockTradeRec;
    auto* o = new COrder;
    o->ProdID = name;
    o->ProdID2 = "leg2";
    rec->SetOrder(o);
    rec->AddItem(new CLombBaseRecItemText(name));
    rec->AddItem(new CReportRecordItemNumber(qty, -1, "", "", 0));
    rec->AddItem(new CLombBaseRecItemText(price));
    view_->GetGrid()->AddRecord(rec);
    return rec;
  }
  // A plain pointer that is never deleted here: an MFC frame window deletes its own object once
  // its window is destroyed. The view below is held by a unique_ptr instead, so its object
  // outlives DestroyWindow and goes with the fixture.
  CFrameWnd* frame_ = nullptr;
  std::unique_ptr<CTestReportView> view_;
};

// A report view that frames only the second button of the buttons in column 2.
class CFramingReportView : public CTestReportView {
 public:
  // Stands in for a view's own decision about each button. It records the item index, button index
  // and extra value of each question, then answers 1 for the second button of item 2 and 0 for the
  // rest.
  int GetButtonState(int nItemIndex, int nButton, const CellButtonInfo*, int nExtra) override {
    asked.push_back({nItemIndex, nButton, nExtra});
    return nItemIndex == 2 && nButton == 1 ? 1 : 0;
  }
  std::vector<std::vector<int>> asked;
};

TEST(ReportViewButtons, TheNotifiedButtonCellIsFramedByItsStatesAndNamesTheButtonUnderThePoint) {
  CFramingReportView view;
  // The array and the buttons in it are handed to the cell, so the test frees neither.
  auto* buttons = new CPtrArray;
  for (int id : {6901, 6902, 6914}) buttons->Add(MakeCellButton(id, "b"));
  CLombButtonsItem cell(buttons);
  // The buttons lie side by side, 38 wide: 100 to 138, 138 to 176 and 176 to 214. An x of 150
  // therefore falls on the second, 200 on the third, and 90 on none.
  for (int i = 0; i < 3; ++i) cell.GetButton(i)->rc = CRect(100 + 38 * i, 0, 138 + 38 * i, 20);
  CXTPReportColumn column(2, "Act", 120);
  const struct {
    BOOL plain, frame;
    int x;
    std::vector<BOOL> framed;
    LONG command;  // the point's x afterwards
  } cases[] = {
      {FALSE, TRUE, 150, {FALSE, TRUE, FALSE}, 6902},
      {FALSE, FALSE, 100, {FALSE, FALSE, FALSE}, 6901},
      {TRUE, TRUE, 200, {FALSE, FALSE, FALSE}, 6914},
      {FALSE, TRUE, 90, {FALSE, TRUE, FALSE}, 90},  // left of every button: the point stays
  };
  // One cell serves all the cases, so the frame set by the first must be taken off again in the
  // second. The third case shows that plain suppresses the frames but not the search for the
  // button under the point.
  for (const auto& c : cases) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.pItem = &cell;
    nm.pColumn = &column;
    nm.pt = {c.x, 7};
    EXPECT_TRUE(view.UpdateButtonStates(&nm, 5, c.plain, c.frame));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell.GetButton(i)->bFramed, c.framed[static_cast<size_t>(i)]) << c.x << " " << i;
    // On a hit the point no longer holds a position: x becomes the button's command id and y
    // becomes 0. For x = 150 the point (150, 7) turns into (6902, 0), while a miss at 90 leaves
    // (90, 7). A caller that needs the position must read it before the call.
    EXPECT_EQ(nm.pt.x, c.command);
    EXPECT_EQ(nm.pt.y, c.command == c.x ? 7 : 0);
  }
  // The first question was for button 0 of column item 2. The 5 is the second argument of
  // UpdateButtonStates, passed on unchanged as the extra value.
  EXPECT_EQ(view.asked.front(), (std::vector<int>{2, 0, 5}));
  XTP_NM_REPORTRECORDITEM other{};
  CLombBaseRecItemText text("x");
  other.pItem = &text;
  EXPECT_FALSE(view.UpdateButtonStates(&other, 0, FALSE, TRUE)) << "no button cell";
}

// The checked rows' own orders are collected with their rows; copies changed elsewhere write back
// into the rows they came from, only while those are still the grid's rows, and are freed.
TEST_F(ReportView, OrdersCopiedBackReachOnlyTheRowsTheyCameFrom) {
  CStockTradeRec* first = AddRow("2330", 1, "580");
  AddRow("2317", 2, "100");
  CStockTradeRec* third = AddRow("1101", 3, "40");
  // The second row is left unchecked, so the collection has to skip a row between two that it
  // takes and still keep the grid's order.
  first->GetItem(0)->SetChecked(TRUE);
  third->GetItem(0)->SetChecked(TRUE);
  CArray<COrder*, COrder*> checked;
  ASSERT_TRUE(CViewTitleReport::CollectCheckedOrders(view_->GetGrid(), checked, 0));
  ASSERT_EQ(checked.GetSize(), 2);
  EXPECT_EQ(checked[0], first->GetOrder()) << "the row's own order, not a copy";
  EXPECT_EQ(checked[1], third->GetOrder());
  // Collecting also notes in each order which record it belongs to. Copying the order carries that
  // note along, and it is what leads a changed copy back to its row.
  EXPECT_EQ(checked[0]->OwnerRec, first);
  EXPECT_FALSE(CViewTitleReport::CollectCheckedOrders(nullptr, checked, 0));
  // Copies: one of the first row, one of a row that is no row of this grid, one without a row.
  CStockTradeRec stranger;
  stranger.SetOrder(new COrder);
  CArray<COrder*, COrder*> copies;
  // The copies are allocated on the heap because the call below frees them. All three carry the
  // same new price and number, so a write to the wrong row would be visible.
  for (void* owner : {static_cast<void*>(first), static_cast<void*>(&stranger), static_cast<void*>(nullptr)}) {
    auto* copy = new COrder(*first->GetOrder());
    copy->OwnerRec = owner;
    copy->Price = 575;
    copy->OrderNo = "N1";
    copies.Add(copy);
  }
  EXPECT_TRUE(CViewTitleReport::CopyOrdersToRecords(view_->GetGrid(), copies, TRUE));
  EXPECT_EQ(copies.GetSize(), 0) << "freed and emptied";
  EXPECT_EQ(first->GetOrder()->Price, 575);
  EXPECT_EQ(first->GetOrder()->OrderNo, "N1");
  EXPECT_EQ(stranger.GetOrder()->OrderNo, "") << "not one of the grid's rows";
  // The rows' own orders handed back are not freed; the grid without records frees the copy.
  EXPECT_TRUE(CViewTitleReport::CopyOrdersToRecords(view_->GetGrid(), checked, TRUE));
  EXPECT_EQ(third->GetOrder()->ProdID, "1101");
  // The owner is not set by hand this time: the copy takes over the OwnerRec that third's order
  // got when it was collected. The call consumes the copy, so it is not touched afterwards.
  auto* single = new COrder(*third->GetOrder());
  single->Vol = 7;
  EXPECT_TRUE(CViewTitleReport::CopySingleOrderToRecord(view_->GetGrid(), single));
  EXPECT_EQ(third->GetOrder()->Vol, 7);
  // The test keeps no pointer to this order, so disposing of it falls to the call even when there
  // is no grid and the result is FALSE.
  EXPECT_FALSE(CViewTitleReport::CopySingleOrderToRecord(nullptr, new COrder));
  // Without the grid a row's own order handed back is not freed: the row still holds it.
  CArray<COrder*, COrder*> own;
  own.Add(third->GetOrder());
  EXPECT_FALSE(CViewTitleReport::CopyOrdersToRecords(nullptr, own, TRUE));
  EXPECT_EQ(own.GetSize(), 0);
  EXPECT_EQ(third->GetOrder()->ProdID, "1101");
  // The notified row's order, copied with its row; an empty order without one.
  XTP_NM_REPORTRECORDITEM nm{};
  // Any cell of the row will do, because the order is found through the record the cell belongs
  // to. Item 1 is used here, although the row was checked through item 0.
  nm.pItem = third->GetItem(1);
  COrder copy;
  view_->GetRowOrderCopy(copy, &nm);
  EXPECT_EQ(copy.ProdID, "1101");
  EXPECT_EQ(copy.Vol, 7);
  EXPECT_EQ(copy.OwnerRec, third);
  nm.pItem = nullptr;
  // The same copy is passed again while it still holds the symbol and owner of the previous call.
  // The empty results below show that it is reset, not merely left unfilled.
  view_->GetRowOrderCopy(copy, &nm);
  EXPECT_EQ(copy.ProdID, "");
  EXPECT_EQ(copy.OwnerRec, nullptr);
}

// The price cells follow the quote of their symbol; pooled symbols leave the pool with the rows.
TEST_F(ReportView, QuoteRefreshPricesTheSymbolsRowsAndClearingReleasesTheirPooledKeys) {
  // The source is a local object that the quote side uses by address, so it is declared first and
  // HalpFini is called before it leaves scope. The stock manager is started after the source is in
  // place and stopped before the quote side.
  CHalpTestSource source;
  // The prices are given in hundredths: 58500 is the 585.00 expected of the rows below, and 15000
  // is 150.00.
  source.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  source.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&source));
  CStockMgr2* stocks = StockMgrStart();
  ASSERT_TRUE(stocks->Create(nullptr, TRUE));
  ASSERT_TRUE(stocks->Init("test", "", "", TRUE, nullptr));
  struct {
    const char* prodId;
    int dealType;
    double price;  // RTPrice afterwards
    const char* caption;
  } rows[] = {
      {"2330", 0, 585.0, "585.00"},     // the symbol without its market
      {"2330.tw", 0, 585.0, "585.00"},  // any case
      {"2317", 0, 150.0, "150.00"},     // the second symbol of the list
      {"2454", 0, 0.0, "1"},            // a symbol not in it: untouched
      {"2330", 3, 0.0, "1"},            // a futures row is the futures hook's
  };
  for (const auto& r : rows) {
    CStockTradeRec* rec = AddRow(r.prodId, 1, "9");
    rec->GetOrder()->DealType = r.dealType;
    // Each row gets a second symbol that is in the refreshed list. The 2454 row must still stay
    // untouched, so the second symbol does not price such a row.
    rec->GetOrder()->ProdID2 = "2317.TW";
  }
  view_->GetGrid()->Populate();
  // The symbols come as one comma-separated list, and item 1 is the cell that takes the price.
  // AddRow gave that cell the quantity 1, which is why rows that are not refreshed still show "1".
  view_->RefreshQuoteColumns("2330.TW,2317.TW", 0, 1);
  CXTPReportRecords* records = view_->GetGrid()->GetRecords();
  for (int i = 0; i < 5; ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    EXPECT_DOUBLE_EQ(rec->GetOrder()->RTPrice, rows[i].price) << i;
    EXPECT_EQ(rec->GetItem(1)->GetCaption(nullptr), rows[i].caption) << i;
  }
  BOOL changed = TRUE;
  EXPECT_FALSE(view_->UpdateRowsQuote("9999.TW", 1, view_->GetGrid(), &changed)) << "no pooled key";
  // A negative item index names no price cell and is refused. The last argument may be null when
  // the caller does not want to know about a change.
  EXPECT_FALSE(view_->UpdateRowsQuote("2330.TW", -1, view_->GetGrid(), nullptr));
  // Each row holds its symbol once more; the futures row its second one as well.
  for (const auto& r : rows) stocks->AddPoolStockKey(r.prodId);
  // This is the second symbol of the futures row. With the refresh's own hold on each, 2330 now
  // has 1 + 3 holds and 2317 has 1 + 2.
  stocks->AddPoolStockKey("2317.TW");
  // Has to be set before ClearData: it tells the view that its rows hold pooled keys, which the
  // clearing then gives back.
  view_->SetPooledKeys(TRUE);
  view_->ClearData();
  EXPECT_NE(stocks->GetPoolStockKey("2330.TW"), nullptr) << "the refresh's own holds stay";
  // One release for each symbol must be enough to empty the pool entry. If ClearData had released
  // one hold too few, for example by passing over the futures row's second symbol, the key would
  // still be found below.
  stocks->DelPoolStockKey("2330.TW");
  stocks->DelPoolStockKey("2317.TW");
  EXPECT_EQ(stocks->GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(stocks->GetPoolStockKey("2317.TW"), nullptr);
  StockMgrStop();
  HalpFini();
}

TEST_F(ReportView, CsvTextLeavesHiddenColumnsOutAndCommasOffNumbers) {
  AddRow("", 1234, "580");
  // This row gets two child records further down. The children carry no order of their own, so
  // their symbol has to come from the parent's: the expected child line shows leg2, the parent's
  // ProdID2.
  CStockTradeRec* parent = AddRow("TSMC", 5, "581");
  for (const char* leg : {"first", "second"}) {
    auto* child = new CStockTradeRec;
    child->AddItem(new CLombBaseRecItemText(leg));
    child->AddItem(new CReportRecordItemNumber(1, -1, "", "", 0));
    child->AddItem(new CLombBaseRecItemText("1"));
    parent->GetChilds()->Add(child);
  }
  view_->GetGrid()->Populate();
  CString csv;
  // The 0 asks for the symbol code as an extra field behind item 0. The first row has neither name
  // nor symbol: its empty name becomes a blank because it starts the line, and its empty symbol
  // stays empty behind the comma and tab. Of the two children only the first appears.
  ASSERT_TRUE(view_->BuildCsvText({0, 1, 2}, 0, csv));
  // A line's first field as it is (a blank for none); then "," before a number and ",\t"
  // before a text field (the captions are text).
  EXPECT_EQ(std::string(csv.GetString()),
            std::string("Name,\t") + TradeString(kStrSymbolCode).GetString() +
                ",\tQty,\tPrice\n"
                " ,\t,1234,580\n"
                "TSMC,\tTSMC,5,581\n"
                "first,\tleg2,1,1\n");
  // With item 0 hidden the lines start at the quantity, although the index list still names all
  // three items. The -1 leaves the extra symbol field out, so the header begins with Qty.
  view_->GetGrid()->GetColumns()->GetAt(0)->SetVisible(FALSE);
  ASSERT_TRUE(view_->BuildCsvText({0, 1, 2}, -1, csv));
  EXPECT_EQ(std::string(csv.GetString()), "Qty,\tPrice\n1234,580\n5,581\n1,1\n");
}

// An export file is written in the program's code page with no byte-order mark, a carriage
// return and line feed a line; a line break inside a field does not split its row.
TEST_F(ReportView, ExportFilesKeepTheCodePageAndEndEachLineWithCarriageReturnAndLineFeed) {
  CString text;
  AppendCsvField(text, ACP("台積電"), TRUE);
  // The separator goes before a field and depends on that field's own kind: comma and tab for this
  // text, a plain comma for the next one, nothing at the start of a line. The quotation marks are
  // written as they are, neither doubled nor wrapped.
  AppendCsvField(text, "say \"hi\"", TRUE);
  AppendCsvField(text, "two\r\nlines", FALSE);
  text += "\r\n";
  // An empty field at the start of a line becomes a blank. The helper gets no line position, so it
  // has to see from the text built so far that a new line has begun.
  AppendCsvField(text, "", FALSE);
  AppendCsvField(text, "1", FALSE);
  // The first line ended with both characters and this one ends with the line feed alone. In the
  // file both must end alike, so the writer adds the missing carriage return here without doubling
  // the one already there.
  text += "\n";
  const std::string folder = GetDataRoot() + "/Excel";
  std::filesystem::create_directories(folder);
  const CString path = CString(WinPathFromPosix(folder).c_str()) + "\\rows.csv";
  ASSERT_TRUE(WriteExportFile(view_.get(), path, text));
  // Binary mode keeps the stream from translating line ends, so the comparison sees the bytes that
  // are really in the file.
  std::ifstream in(PosixPathFromWin(path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(ACP("台積電")) + ",\tsay \"hi\",two lines\r\n ,1\r\n");
  std::filesystem::remove(PosixPathFromWin(path));
}

// Answers the dialog that the running modal loop shows: the file dialog's title is kept and the
// dialog cancelled; any other box (the refusal while another dialog is up) is confirmed.
class DialogAnswerer : public CWnd {
 public:
  CString fileTitle;
  CString initialDir;
  // The window lacks WS_VISIBLE and is never shown; it exists only so that a timer can be attached
  // to it. A modal dialog's message loop dispatches timer messages for other windows of the thread
  // too, which lets this object act while the test is blocked in the dialog call.
  BOOL CreateHidden() { return CreateEx(0, AfxRegisterWndClass(0), "answer", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == 1) {
      HWND active = ::GetActiveWindow();
      // FromHandlePermanent returns null for a window that has no CWnd object attached. That tells
      // a system message box, which is confirmed, from the test's own MFC windows, which must not
      // receive a command when one of them is active.
      CWnd* wnd = active != nullptr ? CWnd::FromHandlePermanent(active) : nullptr;
      if (auto* dlg = dynamic_cast<CFileDialog*>(wnd)) {
        dlg->GetWindowText(fileTitle);
        if (dlg->m_ofn.lpstrInitialDir != nullptr) initialDir = dlg->m_ofn.lpstrInitialDir;
        // Posted rather than sent, so the timer handler returns before the dialog starts to close.
        dlg->PostMessage(WM_COMMAND, IDCANCEL, 0);
      } else if (active != nullptr && active != m_hWnd && wnd == nullptr) {
        ::PostMessage(active, WM_COMMAND, IDOK, 0);
      }
      // Bounded: a dialog that never comes fails the test instead of holding it.
      if (++turns_ >= 300) KillTimer(1);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Has to be called before each dialog, because the call that opens one does not return until it
  // is answered. It clears what the last dialog left, so an empty title afterwards means that no
  // file dialog was seen. Setting timer 1 again replaces the running one.
  void Start() {
    turns_ = 0;
    fileTitle.Empty();
    initialDir.Empty();
    SetTimer(1, 10, nullptr);
  }

 private:
  // Counts timer ticks since Start. At 10 ms each, 300 ticks give a dialog roughly 3 seconds to
  // appear before the answering stops.
  int turns_ = 0;
};

// The export's file dialog takes the given title, else "Save As" or "Open" by its form; while
// another modal dialog is up none opens and the answer is empty.
TEST_F(ReportView, TheExportDialogIsTitledAndRefusedOverAnotherDialog) {
  DialogAnswerer answer;
  ASSERT_TRUE(answer.CreateHidden());
  answer.Start();
  // The answerer always cancels, so an empty path is the expected result and says nothing about
  // the title. The title is checked separately, from what the timer read while the dialog was up.
  EXPECT_TRUE(ChooseExportFile(view_.get(), FALSE, "*.csv", "Export the orders").IsEmpty());
  EXPECT_STREQ(answer.fileTitle, "Export the orders");
  CString open;
  ASSERT_TRUE(open.LoadString(kStrOpenFileTitle));
  answer.Start();
  EXPECT_TRUE(ChooseExportFile(view_.get(), TRUE).IsEmpty());
  EXPECT_STREQ(answer.fileTitle, open);
  {
    // Stands for another modal dialog for as long as it is in scope, without showing a window. The
    // refusal may put up a box of its own, so the answerer is started here as well.
    CModalDialogGuard other;
    answer.Start();
    EXPECT_TRUE(ChooseExportFile(view_.get()).IsEmpty());
  }
  EXPECT_TRUE(answer.fileTitle.IsEmpty());
  answer.DestroyWindow();
}

// The export starts in the folder of the last export while that folder is there, else in the
// user's documents folder; the folder chosen is what the next export starts in.
TEST_F(ReportView, TheExportStartsInTheLastFolderElseInTheDocumentsFolder) {
  char documents[MAX_PATH] = {0};
  ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents)));
  // The local application data folder serves only as a folder that surely exists and differs from
  // the documents folder, so the second case can tell the two apart.
  char last[MAX_PATH] = {0};
  ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, last)));
  const struct {
    const char* stored;
    const char* starts;
  } cases[] = {
      {"", documents},
      {last, last},
      {"C:\\NoSuchExportFolder", documents},
  };
  std::unique_ptr<CWinApp> own;
  // Constructing a CWinApp makes it the one AfxGetApp returns, so one is made only when the
  // process has none. An application that already exists keeps its own settings key.
  if (AfxGetApp() == nullptr) own = std::make_unique<CWinApp>("MiratExportFolders");
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  // The stored folder lives in the test's own registry.
  if (own != nullptr) own->SetRegistryKey("MiratTest");
  DialogAnswerer answer;
  ASSERT_TRUE(answer.CreateHidden());
  for (const auto& c : cases) {
    // Written afresh for each case, so the starting folder depends on this value alone and not on
    // what an earlier dialog left behind.
    app->WriteProfileString("Settings", "USERFOLDER", c.stored);
    answer.Start();
    EXPECT_TRUE(ChooseExportFile(view_.get()).IsEmpty());
    EXPECT_STREQ(answer.initialDir, c.starts) << c.stored;
  }
  // Leaves no stored folder behind for whatever runs later with the same settings.
  app->WriteProfileString("Settings", "USERFOLDER", "");
  answer.DestroyWindow();
}

// Rows that keep their texts in the view draw the view's data of their own row: a quota row its
// quota, a warning-stock row its warning, a history order row its order; a row without data and
// a cleared grid draw nothing.
TEST_F(ReportView, RowsKeptAsDataDrawTheirOwnEntryFromTheView) {
  QuotaEntry quota;
  quota.strId = "2330";
  quota.strName = "TSMC";
  quota.strNumbers[0] = "1234567";
  WarnStockEntry warning;
  warning.strText1 = "2317";
  view_->AddDataRow(new CStockQueryQuotaRec, quota);
  // A row with cells of its own sits between the two data rows. The warning is therefore row 2 but
  // only the second entry, which would expose entries counted by their order of adding instead of
  // by row.
  AddRow("plain", 1, "1");
  view_->AddDataRow(new CStockWarnStockRec, warning);
  CLombReportCtrl* grid = view_->GetGrid();
  grid->Populate();
  ASSERT_EQ(grid->GetRows()->GetCount(), 3);
  // Asks for the text the way painting does, through GetItemMetrics with the row, column and item
  // filled in, because these records do not keep their texts in their cells. The column is looked
  // up by item index, not by its position on screen.
  auto drawn = [&](int row, int item) {
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pControl = grid;
    args.pRow = grid->GetRows()->GetAt(row);
    args.pColumn = grid->GetColumns()->Find(item);
    args.pItem = args.pRow->GetRecord()->GetItem(item);
    XTP_REPORTRECORDITEM_METRICS metrics;
    args.pRow->GetRecord()->GetItemMetrics(&args, &metrics);
    return metrics.strText;
  };
  EXPECT_EQ(drawn(0, 0), "2330 TSMC");
  EXPECT_EQ(drawn(0, 1), "1,234,567");
  EXPECT_EQ(drawn(2, 1), CStockWarnStockRec::EntryText(warning, 1));
  EXPECT_FALSE(view_->GetRowData(1).has_value()) << "a row of its own cells";
  EXPECT_FALSE(view_->GetRowData(3).has_value());
  // GetRowData returns the entry by value. It is kept in a local because the pointer from any_cast
  // points into that object and would dangle if it were taken from a temporary.
  const std::any kept = view_->GetRowData(2);
  EXPECT_NE(std::any_cast<WarnStockEntry>(&kept), nullptr);
  // A history order row reads the view's order of its row, the first column its order number.
  auto order = std::make_shared<COrder>();
  order->OrderNo = "K0042";
  order->Vol = 3000;
  auto* history = new CStockHisOrderRec;
  view_->AddDataRow(history, order);
  grid->Populate();
  // The row index is 3 because three records were added before this one. The view looks the entry
  // up by that index, and the record itself only turns it into text.
  EXPECT_EQ(history->GetViewCellText(view_.get(), 3, 1), "K0042");
  EXPECT_EQ(history->GetViewCellText(view_.get(), 3, 5), "3,000");
  // Row 0 holds a quota entry. Reading it as an order finds another type in the std::any, and the
  // result is an empty text rather than an exception.
  EXPECT_EQ(history->GetViewCellText(view_.get(), 0, 1), "") << "another row's entry is no order";
  view_->ClearGrid(grid);
  EXPECT_EQ(grid->GetRows()->GetCount(), 0);
  // The new record becomes row 0 again. Had the entries survived the clearing, row 0 would still
  // draw the quota from the start of the test instead of the empty one given here.
  view_->AddDataRow(new CStockQueryQuotaRec, QuotaEntry{});
  grid->Populate();
  EXPECT_EQ(drawn(0, 0), "") << "the old entries went with their rows";
}

TEST_F(ReportView, TheColumnSetIsKeptWithTheViewsSettings) {
  CLombReportCtrl* grid = view_->GetGrid();
  // Both changes differ from what BuildReportColumns sets up, a width of 80 and a visible column.
  // The values found in the second view can thus only have come from the saved text.
  grid->GetColumns()->GetAt(1)->SetWidth(137);
  grid->GetColumns()->GetAt(2)->SetVisible(FALSE);
  // The first argument chooses the direction: FALSE makes an exchange that saves, and TRUE,
  // further down, one that loads. DoPropExchange is the same call for both. The compact mode is
  // set alike on both sides, so the text is read in the form it was written.
  CXTPPropExchangeXMLNode saved(FALSE, nullptr, "View-0");
  saved.SetCompactMode(TRUE);
  view_->DoPropExchange(&saved);
  const CString xml = saved.GetXML();

  CTestReportView other;
  ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 380), frame_, 59649));
  static const ReportColumnDef kColumns[] = {
      {RUNTIME_CLASS(CLombReportCol), 0, kStrColFirst, 80, -1, true, DT_LEFT, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 1, kStrColFirst, 80, -1, true, DT_RIGHT, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 2, kStrColFirst, 80, -1, true, DT_RIGHT, false, true, true},
  };
  // The columns have to exist before the settings are loaded, because loading adjusts the width
  // and visibility of columns that are already in the grid.
  ASSERT_TRUE(BuildReportColumns(other.GetGrid(), kColumns, 3));
  CXTPPropExchangeXMLNode loaded(TRUE, nullptr, "View-0");
  loaded.SetCompactMode(TRUE);
  ASSERT_TRUE(loaded.LoadFromString(xml));
  other.DoPropExchange(&loaded);
  EXPECT_EQ(other.GetGrid()->GetColumns()->Find(1)->GetWidth(), 137);
  EXPECT_FALSE(other.GetGrid()->GetColumns()->Find(2)->IsVisible());
  EXPECT_TRUE(other.GetGrid()->GetColumns()->Find(0)->IsVisible());
  other.DestroyWindow();
}

// The date pickers follow the view's date settings in the service's broker information.
TEST(TitleDates, ThePickersAndRulesComeFromTheViewsDateSettings) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before YorvPInit reads it.
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
         "<View Id='12' F1='2' F5='3'/></ServiceInfo></Service></TradeServices>";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  // The date settings are looked up in the active service, so it must be chosen before a view asks
  // for them.
  DealMgrStart()->SetActServiceTSID("BRK");
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Dates", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 400)));
  std::vector<std::string> messages;
  // Collects the texts that would otherwise open message boxes and stop the test. The lambda holds
  // messages by reference, so the sink has to be removed before that vector goes out of scope.
  CViewTitleBase::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    messages.push_back(text.GetString());
    return IDOK;
  });
  const struct {
    DWORD viewId;
    long rangeStart;  // the first day the pickers offer; 0: not bounded
    bool spanOf91Days;
  } cases[] = {
      {12, 20240202, false},  // two months back, at most three months of 30 days
      {13, 0, true},          // a view without settings has no rules
  };
  for (const auto& c : cases) {
    CViewTitleBase view;
    // The footer id is what links the view to a View element of the settings. 12 matches the one
    // written above; 13 matches none, so GetDateSettingValue answers -1 for it.
    view.SetFooterId(c.viewId);
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD, CRect(0, 0, 780, 380), frame, 59648));
    CDateTimeCtrl start, end;
    ASSERT_TRUE(start.Create(WS_CHILD, CRect(0, 0, 100, 24), &view, kStartDateId));
    ASSERT_TRUE(end.Create(WS_CHILD, CRect(0, 0, 100, 24), &view, kEndDateId));
    EXPECT_EQ(view.GetDateSettingValue(1), c.viewId == 12 ? 2 : -1);
    // The given day is the pickers' last day, and the first lies F1 months earlier: 2 months
    // before 20240402 is 20240202. Without that setting the pickers get no bounds.
    view.InitDateRangeFor(20240402);
    for (CDateTimeCtrl* picker : {&start, &end}) {
      COleDateTime low, high;
      const DWORD set = picker->GetRange(&low, &high);
      if (c.rangeStart == 0) {
        EXPECT_EQ(set & (GDTR_MIN | GDTR_MAX), 0u);
        continue;
      }
      EXPECT_EQ(set & (GDTR_MIN | GDTR_MAX), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
      EXPECT_EQ(low.GetYear() * 10000L + low.GetMonth() * 100L + low.GetDay(), c.rangeStart);
      EXPECT_EQ(high.GetYear() * 10000L + high.GetMonth() * 100L + high.GetDay(), 20240402L);
    }
    messages.clear();
    // From January 1 to April 1, 2024 is 30 + 29 + 31 + 1 = 91 days, one more than the 3 * 30 that
    // F5 allows. The FALSE leaves the check of the earliest start out, so the single message of
    // view 12 comes from the length of the range.
    EXPECT_EQ(view.ValidateDateRange(20240101, 20240401, 20240402, FALSE, TRUE) != FALSE, c.spanOf91Days);
    EXPECT_EQ(messages.size(), c.spanOf91Days ? 0u : 1u);
    // The pickers' own dates: the end before the start is refused whatever the settings.
    SYSTEMTIME later{}, earlier{};
    later.wYear = earlier.wYear = 2024;
    later.wMonth = earlier.wMonth = 3;
    later.wDay = 5;
    earlier.wDay = 4;
    // TRUE stands for the start picker and FALSE for the end picker, so the range set here runs
    // from the 5th back to the 4th. Both days lie within the bounds of view 12.
    ASSERT_TRUE(view.SetDatePickerTime(TRUE, &later));
    ASSERT_TRUE(view.SetDatePickerTime(FALSE, &earlier));
    EXPECT_EQ(view.GetDatePickerDate(TRUE), 20240305);
    // This overload takes its dates from the pickers. With both optional checks off, the order of
    // the two dates is still tested.
    EXPECT_FALSE(view.ValidateDateRange(FALSE, FALSE));
    view.DestroyWindow();
  }
  CViewTitleBase::SetMessageSink(nullptr);
  frame->DestroyWindow();
  DealMgrStop();
  YorvPFini();
}

// The service's markets, exchanges and currencies as a report view lists them.
TEST(ReportViewLists, TheServicesMarketsExchangesAndCurrenciesAreListedAndNamed) {
  std::ofstream(GetDataRoot() + "/TradeSvc.xml")
      << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
         "<Market Code='TW' Name='Listed' Market1='1' Exchange='9'/><Market Code='HK' Name='Hong Kong' Exchange='100'/>"
         "<Exchange Code='SEHK' Name='HKEX'/><Currency Code='HKD' Name='HK dollar'/><Currency Code='USD' Name='US dollar'/>"
         "</ServiceInfo></Service></TradeServices>";
  ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
  CDealMgr* deal = DealMgrStart();
  {
    // The block ends the view's life before the deal manager and the service information are shut
    // down.
    CTestReportView view;
    view.LoadSupportLists();
    view.LoadCurrencies();
    EXPECT_EQ(view.GetMarketList().GetSize(), 0) << "no active service, nothing listed";
    EXPECT_EQ(view.GetCurrencyList().GetSize(), 0);
    deal->SetActServiceTSID("BRK");
    // The same view loads again after its earlier attempt found no service, so an empty first
    // result must not be remembered as final.
    view.LoadSupportLists();
    view.LoadCurrencies();
    ASSERT_EQ(view.GetMarketList().GetSize(), 2);
    EXPECT_EQ(static_cast<const CMarketInfo*>(view.GetMarketList().GetAt(1))->Code, "HK");
    ASSERT_EQ(view.GetExchangeList().GetSize(), 1);
    const struct {
      const char* code;
      const char* name;
      bool listed;
    } cases[] = {{"USD", "US dollar", true}, {"HKD", "HK dollar", true}, {"hkd", "hkd", false}, {"JPY", "JPY", false}};
    // Codes are matched with regard to case, so hkd is not HKD. An unknown code comes back as its
    // own name together with FALSE, which gives the caller something to show either way.
    for (const auto& c : cases) {
      CString name;
      EXPECT_EQ(view.GetCurrencyName(c.code, name) != FALSE, c.listed) << c.code;
      EXPECT_EQ(name, c.name);
    }
    view.ClearMarketInfo();
    view.ClearCurrencies();
    EXPECT_EQ(view.GetMarketList().GetSize() + view.GetExchangeList().GetSize() + view.GetCurrencyList().GetSize(), 0);
    view.LoadSupportLists();  // the view's own records go with it
  }
  DealMgrStop();
  YorvPFini();
}

// A list's columns grow to their widest text and never shrink; the list keeps its total width.
TEST_F(ReportView, ListColumnsWidenToTheirTextsAndTheListKeepsItsWidth) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), view_.get(), 1202));
  EXPECT_FALSE(view_->AutoSizeListColumns(&list, 0)) << "no columns";
  // The starting widths are chosen for the two outcomes: 10 is too narrow for the long name and
  // must grow, while 900 is far wider than its text and must stay.
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 10);
  list.InsertColumn(1, "Qty", LVCFMT_RIGHT, 900);
  list.InsertItem(0, "Taiwan Semiconductor Manufacturing");
  list.SetItemText(0, 1, "1,000");
  list.InsertItem(1, "");
  // The second argument is the place where the list's total width is kept, not a column. The total
  // is read back under the same number below, and place 0 still holds 0.
  ASSERT_TRUE(view_->AutoSizeListColumns(&list, 1));
  const int name = list.GetColumnWidth(0);
  CClientDC dc(&list);
  // The text is measured in the toolkit's regular font, since the device context's default font
  // would give another width. The old font is selected back before the context is released.
  CFont* old = dc.SelectObject(CXTPPaintManager::XTPPaintManager()->GetRegularFont());
  EXPECT_GT(name, dc.GetTextExtent("Taiwan Semiconductor Manufacturing").cx + 4) << "the widest cell and more";
  dc.SelectObject(old);
  EXPECT_EQ(list.GetColumnWidth(1), 900) << "never narrowed";
  EXPECT_EQ(view_->GetListTotalWidth(1), name + 900);
  EXPECT_EQ(view_->GetListTotalWidth(0), 0);
  // Nothing can be measured without a list. The call must also reset the total kept under 1, which
  // was name + 900 until now, so that no outdated width is used.
  EXPECT_FALSE(view_->AutoSizeListColumns(nullptr, 1));
  EXPECT_EQ(view_->GetListTotalWidth(1), 0) << "a list that cannot be measured has no width";
  list.DestroyWindow();
}

TEST_F(ReportView, DateRangesKeepToTheServicesRules) {
  std::vector<std::string> messages;
  CViewTitleBase::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    messages.push_back(text.GetString());
    return IDOK;
  });
  // Sets the limits directly instead of through a service: a start at most 2 months back and a
  // range of at most 3 months, counted as 90 days.
  view_->SetDateRules(2, 3);
  struct Case {
    long start, end;
    bool ok;
  } cases[] = {
      {20240301, 20240301, true},   // one day
      {20240302, 20240301, false},  // start after end
      {20240101, 20240331, true},   // 90 days
      {20240101, 20240401, false},  // 91 days
  };
  for (const Case& c : cases) EXPECT_EQ(view_->ValidateDateRange(c.start, c.end, 20240402, FALSE, TRUE) != FALSE, c.ok) << c.start;
  // Two months before 20240402 is 20240202, and a start on that very day is already refused;
  // 20240203 is the first accepted. The length check is switched off here.
  EXPECT_FALSE(view_->ValidateDateRange(20240202, 20240301, 20240402, TRUE, FALSE)) << "two months back is the limit";
  EXPECT_TRUE(view_->ValidateDateRange(20240203, 20240301, 20240402, TRUE, FALSE));
  // Two refusals came from the loop and one from the early start. An accepted range adds no
  // message, and a refused one adds exactly one, which makes the early start's text index 2.
  ASSERT_EQ(messages.size(), 3u);
  // The refused early start names the service's limit in the view's own message.
  CString early;
  early.Format(TradeString(37489), 2);
  EXPECT_EQ(messages[2], early.GetString());
  CViewTitleBase::SetMessageSink(nullptr);
  EXPECT_EQ(CViewTitleBase::FormatServerTime("20240102 030405"), "2024/01/02 03:04:05");
}

}  // namespace

TEST(ReportSummaryTable, CellsMakeTheTableAndItsStylesAndNothingBeforeTheList) {
  // The table stands alone here, without a view and therefore without a list window. Cells can be
  // gathered in that state, but the steps that work on the list must answer FALSE.
  CReportSummaryTable table;
  EXPECT_FALSE(table.ResetColumns()) << "no list yet";
  EXPECT_FALSE(table.Fill());
  table.SetFlaggedBackColor(RGB(1, 2, 3));
  // The column comes first, then the row. The table grows to include the place named, so one cell
  // in column 2 of row 0 makes three columns and one row.
  ASSERT_TRUE(table.SetCell(2, 0, "total", CReportSummaryTable::kAlignRight, TRUE));
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_TRUE(table.CopyCellStyles().empty()) << "styles come with Fill";
  ASSERT_TRUE(table.SetCell(0, 1, "first", 0, FALSE));
  // Setting the same place again leaves the table's size as it is. The row count is 2 because the
  // highest row used is 1, and the columns stay at the 3 reached before.
  ASSERT_TRUE(table.SetCell(0, 1, "second", CReportSummaryTable::kAlignCenter, FALSE));
  EXPECT_EQ(table.GetRowCount(), 2);
  // A negative column or row names no place in the table: refused, the table unchanged.
  EXPECT_FALSE(table.SetCell(-1, 0, "left of the table", 0, FALSE));
  EXPECT_FALSE(table.SetCell(0, -1, "above the table", 0, FALSE));
  EXPECT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.GetRowCount(), 2);
}

// A view that keeps a summary table: made with the view, painted by it.
class CSummaryReportView : public CViewTitleReport {
 public:
  // The table object is made before the view has a window, so that creating the view can create
  // the table's list along with it.
  CSummaryReportView() { EnsureSummaryTable(); }
};

TEST_F(ReportView, ASummaryTableFillsItsListAndPaintsEachCellInItsColours) {
  auto view = std::make_unique<CSummaryReportView>();
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 380), frame_, 59649));
  CReportSummaryTable* table = view->GetSummaryTable();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetListCtrl().GetSafeHwnd(), nullptr);
  EXPECT_EQ(table->GetListCtrl().GetDlgCtrlID(), 1203);
  table->SetFlaggedBackColor(RGB(255, 0, 0));
  // Two cells on the diagonal make a table of two columns and two rows, which leaves two positions
  // without a cell.
  table->SetCell(1, 0, "Net", CReportSummaryTable::kAlignRight, TRUE);
  table->SetCell(0, 1, "Fee", 0, FALSE);
  // The columns come first, since Fill writes into columns that the list must already have.
  ASSERT_TRUE(table->ResetColumns());
  ASSERT_TRUE(table->Fill());
  CListCtrl& list = table->GetListCtrl();
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(0, 1), CString("Net"));
  EXPECT_EQ(list.GetItemText(1, 0), CString("Fee"));
  EXPECT_EQ(list.GetItemText(0, 0), CString(""));
  // The styles lie row by row, at row * 2 + column: index 1 is Net in row 0, index 2 is Fee in row
  // 1, and indexes 0 and 3 are the positions without a cell.
  const std::vector<CReportSummaryTable::Style> styles = table->CopyCellStyles();
  ASSERT_EQ(styles.size(), 4u);
  EXPECT_EQ(styles[0].crBack, 0u) << "a position without a cell keeps {0, 0, 0}";
  EXPECT_EQ(styles[1].crBack, RGB(255, 0, 0));
  EXPECT_EQ(styles[1].nAlign, CReportSummaryTable::kAlignRight);
  EXPECT_EQ(styles[2].crBack, RGB(255, 255, 255));
  // Sized by the view, each cell of a row paints in its own back colour.
  for (int c = 0; c < 2; ++c) list.SetColumnWidth(c, 100);
  list.MoveWindow(0, 0, 300, 80);
  CRect flagged, plain;
  // The list takes the row first and then the column, the reverse of SetCell. The flagged
  // rectangle is thus the Net cell, and the plain one is column 1 of row 1, where nothing was set.
  ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, flagged));
  ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, plain));
  HDC screen = ::GetDC(nullptr);
  // The cells are painted into a bitmap in memory, so the pixels read back do not depend on what
  // is visible on the screen.
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 300, 80);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  // Only the row number and the device context are given; the item rectangle stays empty. The view
  // therefore has to take the position of each cell from the list itself.
  for (UINT row : {0u, 1u}) {
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_LISTVIEW;
    di.CtlID = 1203;
    di.itemID = row;
    di.hDC = mem;
    view->SendMessage(WM_DRAWITEM, 1203, reinterpret_cast<LPARAM>(&di));
  }
  // The sample lies 2 pixels from the left edge at middle height. Net is aligned to the right of a
  // column 100 wide, so that point shows background and not a letter.
  EXPECT_EQ(::GetPixel(mem, flagged.left + 2, flagged.CenterPoint().y), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(mem, plain.left + 2, plain.CenterPoint().y), RGB(0, 0, 0)) << "no cell there: {0, 0, 0}";
  // A cell without text is not painted, whatever its colours.
  table->SetCell(1, 1, "", 0, TRUE);
  // Styles are renewed only by Fill, so the new flagged cell would not count without it. Were the
  // empty cell painted, the sampled point would turn red; it must stay black.
  ASSERT_TRUE(table->Fill());
  DRAWITEMSTRUCT again{};
  again.CtlType = ODT_LISTVIEW;
  again.CtlID = 1203;
  again.itemID = 1;
  again.hDC = mem;
  view->SendMessage(WM_DRAWITEM, 1203, reinterpret_cast<LPARAM>(&again));
  EXPECT_EQ(::GetPixel(mem, plain.left + 2, plain.CenterPoint().y), RGB(0, 0, 0));
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  view->DestroyWindow();
}

// A home view that counts its navigations instead of opening pages.
class CCountingHome : public CViewCustomHome {
 public:
  int navigations = 0;
  CString lastUrl, lastHeaders;

 protected:
  // Replaces the step that would open the page, keeps its arguments for the test and reports
  // success.
  BOOL NavigateTo(const CString& strUrl, const CString& strHeaders) override {
    ++navigations;
    lastUrl = strUrl;
    lastHeaders = strHeaders;
    return TRUE;
  }
};

TEST_F(ReportView, TheHomeViewTakesItsAddressOnceAndLoadsItWithItsHeadersOnEveryShowing) {
  // ASSERT_TRUE needs a function that returns nothing, and on failure it leaves only this lambda.
  // The checks that follow a failed load would still run.
  const auto load = [](CViewCustomHome& view, const char* xml) {
    CXTPPropExchangeXMLNode node(TRUE, nullptr, "View-0");
    node.SetCompactMode(TRUE);
    ASSERT_TRUE(node.LoadFromString(xml));
    view.DoPropExchange(&node);
  };
  CViewCustomHome blank;
  load(blank, "<View-0 Class='CViewCustomHome'/>");
  EXPECT_EQ(blank.GetUrl(), CString("about:blank"));
  CCountingHome home;
  // The saved settings supply both the address and the service type. Without an address, as in the
  // view before, the blank page is used.
  load(home, "<View-0 Class='CViewCustomHome' ViewUrl='http://127.0.0.1:1/home' ServiceType='1'/>");
  EXPECT_EQ(home.GetUrl(), CString("http://127.0.0.1:1/home"));
  EXPECT_EQ(home.GetServiceType(), 1u);
  load(home, "<View-0 Class='CViewCustomHome' ViewUrl='http://127.0.0.1:1/other'/>");
  EXPECT_EQ(home.GetUrl(), CString("http://127.0.0.1:1/home")) << "a view with an address keeps it";

  ASSERT_TRUE(home.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 59650));
  ASSERT_NE(home.GetBrowser(), nullptr);
  // The message is sent twice on purpose. Two navigations in all also mean that creating the
  // window does not load the page by itself.
  home.SendMessage(WM_INITIALUPDATE, 0, 0);
  home.SendMessage(WM_INITIALUPDATE, 0, 0);
  EXPECT_EQ(home.navigations, 2) << "each showing loads the page";
  EXPECT_EQ(home.lastUrl, CString("http://127.0.0.1:1/home"));
  for (const char* name : {"Morv-USER: ", "Morv-TIME: ", "Morv-CODE: "})
    EXPECT_NE(home.lastHeaders.Find(name), -1) << name;
  home.DestroyWindow();
}

TEST(CustomHomeHeaders, TheCodeIsTheUserUnderTheTimeAndTheSeedSettingAndNothingWithoutIt) {
  // Each header ends with its own carriage return and line feed, including the last, so further
  // header lines could be appended directly.
  EXPECT_EQ(CViewCustomHome::FormatHeaders("u1", "t1", "c1"), CString("Morv-USER: u1\r\nMorv-TIME: t1\r\nMorv-CODE: c1\r\n"));
  EXPECT_TRUE(CViewCustomHome::MakeCode("C01", "202612301305", "").IsEmpty()) << "no seed setting: no code";
  const CString code = CViewCustomHome::MakeCode("C01", "202612301305", "seed-of-the-installation");
  ASSERT_FALSE(code.IsEmpty());
  // These are the characters of Base64 text that URL encoding must replace, together with the
  // space. Finding none shows that the code was encoded after encryption.
  EXPECT_EQ(code.FindOneOf("+/= "), -1) << "URL-encoded: " << code.GetString();
  // Undoes the outer step first, because the code is encrypted and then URL-encoded. The returned
  // buffer belongs to CUrlEncoder and goes back through its Free.
  char* decoded = CUrlEncoder::Decode(code);
  ASSERT_NE(decoded, nullptr);
  CEncryptEngine engine;
  ASSERT_EQ(engine.Init(), ENC_OK);
  CEncryptSeed seed;
  // The seed is generated from the time text followed directly by the seed setting. The decryption
  // recovers the user only if both parts and their order match what MakeCode used.
  ASSERT_EQ(engine.GenSeed("202612301305seed-of-the-installation", seed), ENC_OK);
  CString plain;
  EXPECT_GE(engine.DecryptMessage(seed, decoded, plain), 0);
  EXPECT_EQ(plain, CString("C01"));
  CUrlEncoder::Free(decoded);
}
