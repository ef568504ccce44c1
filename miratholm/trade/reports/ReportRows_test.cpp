/*
 * Builds report rows directly from small hand-made orders and checks their cell captions, sort
 * values, colours, child rows and remaining quantities. A row fills its cells in its constructor,
 * so each test sets up the order, the quotes and the source names first and builds the row last. A
 * style that encodes the colour id in the colour itself lets the tests name ids instead of real
 * colours. Quotes go in through the fixture's source and reach a row by way of its stock key; a
 * null key stands for a symbol without a quote.
 */
#include "miratholm/trade/reports/ReportRows.h"

#include <gtest/gtest.h>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// Colour id n is RGB(n % 256, n / 256, 0), so a test reads the id back from the colour.
class IdStyle : public IReportColorStyle {
 public:
  COLORREF GetStyleColor(int nId) const override { return RGB(nId & 0xFF, nId >> 8, 0); }
};
// Blue is ignored, so only colours made by IdStyle read back as true ids: RGB(44, 1, 0) gives 44 +
// 256 = 300.
int IdOf(COLORREF c) { return GetRValue(c) + GetGValue(c) * 256; }

// TSMC (2330.TW) at a reference of 585.00, limits 643.50 and 526.50; board lots of 1000 shares.
class ReportRowsTest : public mira::test::QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    DealMgrStart()->SetVolUnit(0, 0, 1000);
  }
  // Undoes SetUp in reverse order, the deal manager before the quote fixture it was started on top
  // of.
  void TearDown() override {
    DealMgrStop();
    QuoteTest::TearDown();
  }
  static CString Caption(CXTPReportRecord* rec, int i) { return rec->GetItem(i)->GetCaption(nullptr); }
  // The -1 for a cell that is not a number item keeps a wrong cell type from passing where a test
  // expects the value 0.
  static double Value(CXTPReportRecord* rec, int i) {
    auto* n = dynamic_cast<CXTPReportRecordItemNumber*>(rec->GetItem(i));
    return n != nullptr ? n->GetValue() : -1;
  }
  // The text colour id of a cell, the background id beside it (-1: the row's own).
  static std::pair<int, int> Colors(CAuthMatchReportRec* rec, int i) {
    CXTPReportRow row;
    // IdStyle leaves blue at 0, so this colour with blue 1 cannot equal any style colour, and
    // getting it back means the hook left the row's background alone.
    const COLORREF rowBack = RGB(1, 1, 1);
    const COLORREF back = rec->GetItemBackColor(rec->GetItem(i), rowBack);
    // The white passed in reads back as 65535, an id no test expects, so a text hook that merely
    // returns its input is noticed.
    return {IdOf(rec->GetItemTextColor(rec->GetItem(i), &row, RGB(255, 255, 255))), back == rowBack ? -1 : IdOf(back)};
  }
  static CReportOrder Order(int side, int shares, double price) {
    CReportOrder o;
    o.ProdID = "2330.TW";
    o.OrderNo = "A0001";
    o.BS = side;
    o.Vol = shares;
    o.Price = price;
    o.StatusCode = 500;
    return o;
  }
  // Sets only quantity and price. The order number stays empty, so a child row that shows or holds
  // one must have taken it from its parent's order.
  static CReportOrder Fill(int shares, double price) {
    CReportOrder f;
    f.MatchVol = shares;
    f.FillPrice = price;
    return f;
  }
  ReportRowStylePtr style_ = std::make_shared<IdStyle>();
};

TEST_F(ReportRowsTest, AnOrderRowShowsItsFillsAsChildrenAndWhatIsLeftOpen) {
  CReportOrder o = Order('B', 5000, 580);
  CMatchSortRec bare(&o, nullptr, style_);
  ASSERT_EQ(bare.GetItemCount(), 13);
  EXPECT_EQ(Caption(&bare, 0), "--") << "no order time";
  EXPECT_EQ(Caption(&bare, 2), "2330.TW") << "without a key the name is the id";
  EXPECT_EQ(bare.GetItem(2)->GetHyperlinksCount(), 0);
  // With nothing filled, the price and quantity cells of the top row are blank rather than "0.00"
  // and "0".
  EXPECT_EQ(Caption(&bare, 8), "");
  EXPECT_EQ(Caption(&bare, 9), "");
  EXPECT_EQ(Caption(&bare, 10), "5");
  EXPECT_EQ(Caption(&bare, 11), "--");
  // The marker is only the caption. The cell's value is 0, and that is what the column sorts by.
  EXPECT_EQ(Value(&bare, 11), 0);
  EXPECT_FALSE(bare.HasChildren());

  // Three fills and one of the order's own: every one is taken off, each fill a child row; an
  // odd-lot order marks every quantity, children included.
  o.MatchVol = 1000;
  o.FillPrice = 579.5;
  o.OddLot = 1;
  // The fills' 2500 and the order's own 1000 make 3500, leaving 1500 of 5000. That is a lot and a
  // half, so the check on the remaining quantity also fixes the rounding.
  o.Fills = {Fill(1000, 579), Fill(1000, 578), Fill(500, 577)};
  CMatchSortRec filled(&o, nullptr, style_);
  const CString odd = TradeString(47099);
  EXPECT_EQ(Caption(&filled, 10), odd + "1") << "(5000 - 3500) / 1000, truncated";
  EXPECT_EQ(Caption(&filled, 8), "579.50");
  ASSERT_EQ(filled.GetChilds()->GetCount(), 3);
  auto* child = dynamic_cast<CMatchSortRec*>(filled.GetChilds()->GetAt(2));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetItemCount(), 13);
  EXPECT_EQ(Caption(child, 8), "577.00");
  EXPECT_EQ(Caption(child, 9), odd + "0") << "a fill under a lot";
  EXPECT_EQ(Caption(child, 1), "") << "the child's other cells are empty";
  // The blank number cell is display only; the child's record is the parent's order with the
  // fill's values laid over it.
  EXPECT_EQ(child->GetOrder()->OrderNo, "A0001") << "a child keeps its parent's order";

  // The state's caption and colour.
  const struct {
    int state;
    const char* caption;
    int stateColor, typeColor;
  } states[] = {{500, nullptr, 34, 29}, {502, nullptr, 35, 31}, {0, " ", 34, 1}, {7, " ", 1, 1}};
  // A null caption skips the text check. States 0 and 7 both show a single space, yet their state
  // colours differ (34 and 1), and the cell's value keeps the raw code, so they still sort apart.
  for (const auto& s : states) {
    SCOPED_TRACE(s.state);
    CReportOrder so = Order('B', 1000, 580);
    so.StatusCode = s.state;
    CMatchSortRec rec(&so, nullptr, style_);
    if (s.caption != nullptr) {
      EXPECT_EQ(Caption(&rec, 7), s.caption);
    }
    EXPECT_EQ(Value(&rec, 7), s.state);
    EXPECT_EQ(Colors(&rec, 7).first, s.stateColor);
    EXPECT_EQ(Colors(&rec, 3).first, s.typeColor);
  }
  EXPECT_EQ(Colors(&bare, 0).first, 21);
  EXPECT_EQ(Colors(&bare, 8).first, 36) << "a buy's fill price";
  EXPECT_EQ(bare.GetRowBackColor(TRUE), RGB(19, 0, 0));
  EXPECT_EQ(bare.GetRowBackColor(FALSE), RGB(20, 0, 0));
}

TEST_F(ReportRowsTest, APriceAtTheLimitIsHighlightedOverTheColumnsOwnColour) {
  src_.Deal(stock_, 32400, 64350, 5);  // limit up
  CStockKey* key = Key("2330.TW");
  // The key has to take the deal before the row is built, because the constructor reads the
  // current price once for its cells.
  key->UpdateQuote();
  CReportOrder o = Order('S', 2000, 643.5);
  CMatchSortRec rec(&o, key, style_);
  EXPECT_EQ(Caption(&rec, 2), "TSMC") << "the key names the symbol";
  EXPECT_EQ(rec.GetItem(2)->GetHyperlinksCount(), 1);
  EXPECT_EQ(Caption(&rec, 11), "643.50");
  // The price is written to the row's own copy of the order; the caller's order is passed as a
  // pointer to const and stays as it was.
  EXPECT_DOUBLE_EQ(rec.GetOrder()->RTPrice, 643.5) << "the row keeps the current price";
  EXPECT_EQ(Colors(&rec, 5), std::make_pair(1, 3)) << "the order price at limit up";
  EXPECT_EQ(Colors(&rec, 11), std::make_pair(1, 3)) << "and the current price";
  // 640 is under the limit of 643.50, so the order price falls back to its column colour while the
  // current price, still at the limit, stays highlighted. Each cell is judged by its own price.
  CReportOrder below = Order('S', 2000, 640);
  CMatchSortRec plain(&below, key, style_);
  EXPECT_EQ(Colors(&plain, 5), std::make_pair(30, -1)) << "a working sell's colour";
  EXPECT_EQ(Colors(&plain, 11), std::make_pair(1, 3));

  // A fill row: the price's change colours the quote columns.
  src_.Deal(stock_, 32500, 59000, 5);
  // 590.00 is 5 above the reference of 585.00 and well inside the limits, so the up colour applies
  // and not the limit highlight.
  key->UpdateQuote();
  CReportOrder f = Order('B', 1000, 0);
  f.MatchVol = 1000;
  f.FillPrice = 589;
  f.FillAmount = 589000;
  CMatchQueryRec fill(&f, key, style_);
  ASSERT_EQ(fill.GetItemCount(), 11);
  EXPECT_EQ(Caption(&fill, 3), "1");
  EXPECT_EQ(Caption(&fill, 4), "589.00");
  EXPECT_EQ(Colors(&fill, 0).first, 58);
  EXPECT_EQ(Colors(&fill, 8).first, 60) << "up from the reference";
  // The order went in with Ext1 at 0, so a positive value shows that the row worked out the ratio
  // and stored it.
  EXPECT_GT(fill.GetOrder()->Ext1, 0);
  EXPECT_EQ(Colors(&fill, 10).first, 1);
}

TEST_F(ReportRowsTest, MarginRowsWorkTheLiveMaintenanceRatio) {
  // 50 x 1000 = 50000 of market value over 20000 of collateral is 2.5, or 250%.
  EXPECT_DOUBLE_EQ(LiveMaintenanceRatio(5, 50, 1000, 20000, 0), 250);
  // For a short sale the market value is the divisor: (30000 + 30000) / 50000 is 1.2, or 120%. A
  // zero price therefore has to be caught before dividing.
  EXPECT_DOUBLE_EQ(LiveMaintenanceRatio(6, 50, 1000, 30000, 30000), 120);
  EXPECT_DOUBLE_EQ(LiveMaintenanceRatio(6, 0, 1000, 30000, 30000), 0) << "no quote: no market value";
  EXPECT_DOUBLE_EQ(LiveMaintenanceRatio(5, 50, 1000, 0, 0), 0);
  // A kind other than 5 or 6 has no ratio and gives 0.
  EXPECT_DOUBLE_EQ(LiveMaintenanceRatio(0, 50, 1000, 20000, 0), 0);

  src_.Deal(stock_, 32400, 60000, 5);
  CStockKey* key = Key("2330.TW");
  key->UpdateQuote();
  CReportOrder m = Order('B', 0, 0);
  m.OT = 5;
  m.MatchVol = 1000;
  m.Collateral = 400000;
  // Chosen to differ from the live 150%, so that a mix-up of the stored and the live ratio cells
  // would show.
  m.StoredRatio = 145.5;
  CFinanceQueryPreRec margin(&m, key, style_);
  ASSERT_EQ(margin.GetItemCount(), 9);
  EXPECT_EQ(Caption(&margin, 2), "1");
  EXPECT_EQ(Caption(&margin, 6), "145.50%");
  EXPECT_EQ(Caption(&margin, 7), "150.00%") << "600 x 1000 / 400000";
  EXPECT_EQ(Colors(&margin, 3), std::make_pair(165, -1));
  CReportOrder s = m;
  s.OT = 6;
  s.ProdID = "2330";  // no market suffix, no quote
  CFinanceDetailPreRec shortFill(&s, nullptr, style_);
  // Ten cells and not nineteen: the detail row goes through the base constructor that adds no
  // cells, otherwise its parent's nine would come first.
  ASSERT_EQ(shortFill.GetItemCount(), 10);
  EXPECT_EQ(Caption(&shortFill, 0), "2330");
  EXPECT_EQ(Caption(&shortFill, 8), "") << "a short sale without a quote";
  EXPECT_EQ(Colors(&shortFill, 9).first, 166);

  CReportOrder store = Order('B', 0, 0);
  // Sixteen different figures, 1500 to 1515, so a swapped or shifted column changes a caption.
  // Counted in lots, 1500 would show as 1.
  for (int i = 0; i < 16; ++i) store.Store[i] = 1500 + i;
  CStoreQueryRec row(&store, key, style_);
  ASSERT_EQ(row.GetItemCount(), 19);
  EXPECT_EQ(Caption(&row, 3), "1,500") << "store figures are not in lots";
  EXPECT_EQ(Caption(&row, 18), "1,515");
  EXPECT_EQ(Colors(&row, 5).first, 144);
  EXPECT_EQ(Colors(&row, 1).first, 145) << "up";
}

TEST_F(ReportRowsTest, ATwoLegOrderShowsItsSecondLegAndLaterFillsInTurn) {
  CReportOrder o = Order('B', 5, 12);
  o.ProdID = "TXO1";
  o.ProdID2 = "TXO2";
  o.DealType = 3;
  // Differs from the order's own side 'B', so the type cell shows which of the two it follows.
  o.ComboSide = 'S';
  o.Offset = 2;
  CMatchFutOptQueryRec empty(&o, nullptr, nullptr, style_);
  ASSERT_EQ(empty.GetItemCount(), 14);
  EXPECT_FALSE(empty.HasChildren()) << "no fills: not even the second leg";
  EXPECT_EQ(Caption(&empty, 4), "") << "offset 2 has no text";
  EXPECT_EQ(Caption(&empty, 3), TradeString(37202)) << "the combination's side";

  o.MatchVol = 2;
  // Entry 0 belongs to the second leg, entry 1 to the first and entry 2 to the second again. With
  // the order's own 2, each leg has filled 3, and the sum of 6 is halved to 3 of the 5 contracts.
  o.Fills = {Fill(2, 3.5), Fill(1, 12), Fill(1, 3.4)};
  // The opposite of the order's combination side, so the child's type caption and price colour
  // must come from its fill entry.
  o.Fills[0].ComboSide = 'B';
  CStockKey* first = Key("2330.TW");
  CStockKey* second = Key("6488.TW");
  CMatchFutOptQueryRec rec(&o, first, second, style_);
  EXPECT_EQ(rec.GetRemainQty(), 2) << "5 - (2 + 2 + 1 + 1) / 2";
  ASSERT_EQ(rec.GetChilds()->GetCount(), 3);
  auto* leg2 = dynamic_cast<CMatchFutOptQueryRec*>(rec.GetChilds()->GetAt(0));
  ASSERT_NE(leg2, nullptr);
  EXPECT_EQ(leg2->GetItemCount(), 14);
  EXPECT_EQ(leg2->GetStockKey(), second);
  EXPECT_EQ(Caption(leg2, 2), "GW") << "the second leg's name from its key";
  EXPECT_EQ(rec.GetOrder()->ProdName2, "GW") << "and the row's own order holds it";
  // Comparing with the caption holds with or without a quote, since atof reads "--" as 0.
  EXPECT_DOUBLE_EQ(rec.GetOrder()->Ext1, std::atof(Caption(leg2, 12).GetString())) << "with the leg's current price";
  EXPECT_EQ(Caption(leg2, 3), TradeString(37201));
  EXPECT_EQ(Caption(leg2, 9), "3.50");
  EXPECT_EQ(Colors(leg2, 9).first, 36) << "entry 0's side";
  EXPECT_EQ(dynamic_cast<CAuthMatchReportRec*>(rec.GetChilds()->GetAt(1))->GetStockKey(), first);
  EXPECT_EQ(dynamic_cast<CAuthMatchReportRec*>(rec.GetChilds()->GetAt(2))->GetStockKey(), second);

  CReportOrder half = Order('B', 5, 12);
  half.DealType = 3;
  half.MatchVol = 2;
  half.Fills = {Fill(2, 3)};
  // (2 + 2) / 2 = 2 contracts are done, leaving 3; without the halving it would be 1.
  EXPECT_EQ(CMatchFutOptQueryRec(&half, nullptr, nullptr, style_).GetRemainQty(), 3) << "each leg filled 2 of 5";
  CReportOrder single = Order('S', 4, 22000);
  single.DealType = 1;
  // Kind 1 has a single leg, so entry 0 is an ordinary fill here and both entries become plain
  // fill rows, even the one with zero quantity.
  single.Fills = {Fill(1, 22001), Fill(0, 0)};
  CMatchFutOptQueryRec one(&single, nullptr, nullptr, style_);
  ASSERT_EQ(one.GetChilds()->GetCount(), 2);
  EXPECT_EQ(Caption(one.GetChilds()->GetAt(1), 10), "0") << "a fill row's quantity is never blank";
  EXPECT_EQ(Colors(&one, 9).first, 37);
}

// The source cell names the order's source from the login's tables, the stock one for stock rows
// and the futures one for futures rows; a source the table does not hold shows "--".
TEST_F(ReportRowsTest, TheSourceCellNamesTheSourceFromTheLoginsTableOfItsMarket) {
  const struct {
    const char* source;
    const char *stock, *futures;
  } cases[] = {{"W", "Web", "FutWeb"}, {"A", "App", "--"}, {"Z", "--", "--"}, {"", "--", "--"}};
  // No stock manager: nothing names a source.
  CReportOrder o = Order('B', 1000, 580);
  o.Source = "W";
  CMatchSortRec unnamed(&o, nullptr, style_);
  EXPECT_EQ(Caption(&unnamed, 12), "--");
  CStockMgr* mgr = CStockMgr::Create("", "");
  ASSERT_NE(mgr, nullptr);
  ASSERT_TRUE(VornDefaultLogin(
      "<Result><Data Code=\"0\"><UserInfo Kind=\"24\" Key=\"Source\"><![CDATA[<Source><Stock>"
      "<S TradeID=\"W\" TradeName=\"Web\"/><S TradeID=\"A\" TradeName=\"App\"/></Stock><Future>"
      "<F TradeID=\"W\" TradeName=\"FutWeb\"/></Future></Source>]]></UserInfo></Data></Result>"));
  // The names come from the login's answer, so the login has to succeed before they are loaded,
  // and both have to come before the rows are built.
  ASSERT_TRUE(mgr->LoadTradeNames());
  for (const auto& c : cases) {
    CReportOrder stock = Order('B', 1000, 580);
    stock.Source = c.source;
    CMatchSortRec row(&stock, nullptr, style_);
    ASSERT_EQ(row.GetItemCount(), 13);
    EXPECT_EQ(Caption(&row, 12), c.stock) << c.source;
    CReportOrder futures = Order('S', 1, 22000);
    futures.DealType = 1;
    futures.Source = c.source;
    CMatchFutOptQueryRec fut(&futures, nullptr, nullptr, style_);
    ASSERT_EQ(fut.GetItemCount(), 14);
    EXPECT_EQ(Caption(&fut, 13), c.futures) << c.source;
  }
  CString name = "kept";
  EXPECT_FALSE(mgr->GetTradeSourceName(2, "W", &name)) << "no third table";
  // A failed lookup leaves the output string untouched, so a caller can set its fallback text
  // beforehand.
  EXPECT_EQ(name, "kept");
  // The manager is shared by the whole process; left in place, it would go on naming sources for
  // rows that expect none.
  CStockMgr::Destroy();
  VornFini();
}

TEST_F(ReportRowsTest, RowsTakeTheirBackgroundByParityAndNeverShowTheSelection) {
  CXTPReportControl grid;
  for (int i = 0; i < 3; ++i) {
    CReportOrder o = Order('B', 1000, 580);
    grid.GetRecords()->Add(new CMatchTradeMergerRec(&o, nullptr, style_));
  }
  // The grid has no rows to fetch until Populate makes them from the records.
  grid.Populate();
  ASSERT_EQ(grid.GetRows()->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CXTPReportRow* row = grid.GetRows()->GetAt(i);
    // Selected before the metrics are asked for, so the checks below cover both the unchanged
    // parity colours and the selection being cleared by that call.
    row->SetSelected(TRUE);
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pControl = &grid;
    args.pRow = row;
    args.pItem = row->GetRecord()->GetItem(0);
    XTP_REPORTRECORDITEM_METRICS metrics;
    row->GetRecord()->GetItemMetrics(&args, &metrics);
    EXPECT_EQ(IdOf(metrics.clrBackground), i % 2 == 0 ? 77 : 78) << i;
    EXPECT_EQ(IdOf(metrics.clrForeground), 79);
    EXPECT_FALSE(row->IsSelected());
  }
}

// A row given no style of its window's paints from the light colour table, as does a row made
// bare (a child before it takes its parent's).
TEST_F(ReportRowsTest, ARowWithoutItsWindowsStyleTakesTheLightColours) {
  // The real light table is the reference here, as IdStyle's made-up colours could not tell
  // whether the fallback was used.
  const CReportColorStyle light;
  CReportOrder o = Order('B', 1000, 580);
  CMatchTradeMergerRec unstyled(&o, nullptr, nullptr);
  CMatchTradeMergerRec bare;
  for (CAuthMatchReportRec* rec : {static_cast<CAuthMatchReportRec*>(&unstyled), static_cast<CAuthMatchReportRec*>(&bare)}) {
    EXPECT_EQ(rec->GetRowBackColor(TRUE), light.GetStyleColor(77));
    EXPECT_EQ(rec->GetRowBackColor(FALSE), light.GetStyleColor(78));
  }
}

}  // namespace
