// The match-report marquee: fill lines read into records, the ten newest handed out in turn
// (a notice without any), the item's layout and limit colours, the palette, the pane's menu on
// items too, and the strip scrolling fills the pane hands it while it runs.
#include "miratholm/marquee/MatchReportMarquee.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "platform/user/user_testutil.h"

namespace {

// A string of the program's table.
std::string S(UINT id) { return std::string((LPCSTR)LoadMarqueeString(id)); }

// A fixed-width line: blanks with the fields written at their offsets.
std::string Line(size_t width, std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string s(width, ' ');
  for (const auto& [offset, text] : fields) s.replace(offset, text.size(), text);
  return s;
}

// A stock fill: kind code, account, order number, flag, side, code, price (2 decimals),
// quantity, time.
std::string Stock(const char* kind, const char* account, const char* order, char flag, char side, const char* code,
                  const char* price, const char* qty, const char* time) {
  return Line(77, {{0, "10"}, {2, kind}, {4, account}, {11, order}, {16, std::string(1, flag)}, {17, "9"},
                   {18, std::string(1, side)}, {19, code}, {25, price}, {33, qty}, {55, "20240603"}, {63, time},
                   {69, "00000001"}});
}

// A single-leg futures fill: kind code, account, order, leg-0 code, side, price (3 decimals).
std::string Futures(const char* account, const char* code, char side, const char* price, const char* time) {
  return Line(94, {{0, "11"}, {2, "1"}, {3, "01"}, {5, account}, {12, "F0001"}, {17, std::string(1, side)},
                   {19, "R"}, {20, "0"}, {21, code}, {31, std::string(1, side)}, {32, price}, {63, "   2"},
                   {72, "20240603"}, {80, time}, {86, "00000002"}});
}

// A two-leg futures fill: kind code, account, overall side, each leg's code, side and price
// (3 decimals), quantity.
std::string Spread(const char* kind, const char* account, char side, const char* code0, char side0,
                   const char* price0, const char* code1, char side1, const char* price1) {
  return Line(94, {{0, "11"}, {2, "1"}, {3, kind}, {5, account}, {12, "S0001"}, {17, std::string(1, side)},
                   {19, "R"}, {20, "0"}, {21, code0}, {31, std::string(1, side0)}, {32, price0}, {42, code1},
                   {52, std::string(1, side1)}, {53, price1}, {63, "   3"}, {72, "20240603"}, {80, "131500"},
                   {86, "00000003"}});
}

class MatchReportTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    src_.AddSymbol("6488.TWO", "GWC", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    src_.AddSymbol("FITX*1.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 0, 1700000);
    src_.AddSymbol("FITX*2.TF", "TX2", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 0, 1700000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  void TearDown() override {
    HalpFini();
    UserTest::TearDown();
  }
  static CMatchReportRecord Parse(const std::string& line) {
    CMatchReportRecord r;
    EXPECT_TRUE(ParseMatchReportLine(line, 3, "8450", &r)) << line;
    return r;
  }
  CHalpTestSource src_;
};

TEST_F(MatchReportTest, FillLinesBecomeRecordsWithTheirTextsByKindSideAndMarket) {
  const struct {
    std::string line;
    const char *time, *account, *symbol, *price, *qty;
    int side, kind;
  } cases[] = {
      {Stock("01", "0012345", "A0001", '0', 'B', "2330", "00058500", "00000002", "093015"), "09:30:15", "0012345",
       "2330.TW", "585.00", "2", 3, 1},
      {Stock("02", "0000000", "A0002", '2', 'S', "2330", "00058500", "00000003", "000000"), "", "", "2330.TW", "585.00",
       "@3", 4, 1},  // no time, no account; flag 2 marks the quantity
      {Stock("88", "0012345", "A0003", '0', 'B', "2330", "00000000", "00000001", "100000"), "10:00:00", "0012345",
       "2330.TW", "=37229", "1", 1, 2},  // price 0: a market order; kind 88 has its own sides
      {Stock("03", "0012345", "A0004", '0', 'S', "9999", "00001000", "00000001", "100000"), "10:00:00", "0012345",
       "9999", "", "1", 4, 4},  // an unknown symbol has no price text
      {Futures("0000000", "FITX*1", 'B', "0017000000", "000000"), "00:00:00", "0000000", "FITX*1.TF", "17000.00", "2",
       3, 1},
      {Futures("0012345", "TXFZ9", 'S', "0017000500", "131500"), "13:15:00", "0012345", "TXFZ9", "17000.5", "2", 4, 1},
      {Stock("01", "0012345", "A0005", '0', 'B', "2330", "00058500", "00001200", "093015"), "09:30:15", "0012345",
       "2330.TW", "585.00", "1,200", 3, 1},  // quantities grouped by thousands
      {Stock("01", "0012345", "A0006", '0', 'S', "6488", "00050500", "00000001", "093015"), "09:30:15", "0012345",
       "6488.TWO", "505.00", "1", 4, 1},  // an OTC stock: its id carries its own market's suffix
  };
  for (const auto& c : cases) {
    const CMatchReportRecord r = Parse(c.line);
    EXPECT_EQ(std::string((LPCSTR)r.timeText), c.time) << c.line;
    EXPECT_EQ(std::string((LPCSTR)r.accountText), c.account) << c.line;
    EXPECT_EQ(std::string((LPCSTR)r.symbol), c.symbol) << c.line;
    EXPECT_EQ(std::string((LPCSTR)r.priceText), c.price[0] == '=' ? S(std::atoi(c.price + 1)) : c.price) << c.line;
    EXPECT_EQ(std::string((LPCSTR)r.qtyText), c.qty) << c.line;
    EXPECT_EQ(r.side, c.side) << c.line;
    EXPECT_EQ(r.kind, c.kind) << c.line;
    EXPECT_EQ(std::string((LPCSTR)r.branch), "8450");
  }
  // The side's texts: the same letter differs for kind 88; a suffix and a futures condition
  // are appended.
  EXPECT_EQ(std::string((LPCSTR)Parse(cases[0].line).sideText), S(47473));
  EXPECT_EQ(std::string((LPCSTR)Parse(cases[2].line).sideText), S(47471));
  std::string odd = cases[0].line;
  odd[17] = '0';
  EXPECT_EQ(std::string((LPCSTR)Parse(odd).sideText), S(47473) + S(47475));
  EXPECT_EQ(std::string((LPCSTR)Parse(cases[4].line).sideText), S(47473) + "(" + S(47461) + " " + S(47480) + ")");
  // An order report ('O' in the flag character) is noted as one; a fill has no note.
  std::string order = cases[0].line, futOrder = cases[4].line;
  order[16] = 'O';
  futOrder[2] = 'O';
  EXPECT_EQ(std::string((LPCSTR)Parse(order).note), S(47464));
  EXPECT_EQ(std::string((LPCSTR)Parse(order).qtyText), "2");
  EXPECT_EQ(std::string((LPCSTR)Parse(futOrder).note), S(47464));
  EXPECT_TRUE(Parse(cases[0].line).note.IsEmpty());
  // The day's limits come with a known symbol.
  EXPECT_EQ(Parse(cases[0].line).limitUp, 63800);
  EXPECT_EQ(Parse(cases[0].line).price, 58500);

  // Lines that are no fill: too long, other types, too short.
  CMatchReportRecord r;
  for (const std::string& bad : {cases[0].line + " ", cases[4].line + " ", std::string("12") + std::string(70, ' '),
                                 Spread("88", "0012345", 'B', "FITX*1", 'B', "0000105000", "FITX*2", 'S', "0000100000") + " ",
                                 std::string("1")})
    EXPECT_FALSE(ParseMatchReportLine(bad, 0, "", &r)) << bad;
}

// A symbol table that dates its limit prices: field 169 the day, 170 and 171 the limits.
class DatedLimitsStockMgr : public IStockMgr {
 public:
  long day = 0;
  bool withLimits = true;
  int LookUpSymbolGetValue(int field, const CString& symbol, const CString&, long* out) override {
    if (symbol != "2330.TW") return 0;
    if (field == 169) return *out = day, 1;
    if (withLimits && field == 170) return *out = 64000, 1;
    if (withLimits && field == 171) return *out = 52500, 1;
    return 0;
  }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override { return &(*out = symbol); }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

// Each line keeps its fill date, and the limits a fill is measured against are those of the
// fill's day: the symbol table's dated limits when it keeps them, the quote's otherwise.
TEST_F(MatchReportTest, AFillKeepsItsDateAndTakesOnlyTheLimitsOfItsDay) {
  const std::string stock = Stock("01", "0012345", "A0001", '0', 'B', "2330", "00058500", "00000002", "093015");
  const std::string futures = Futures("0012345", "FITX*1", 'B', "0017000000", "093000");
  EXPECT_EQ(Parse(stock).date, 20240603);
  EXPECT_EQ(Parse(futures).date, 20240603);
  EXPECT_EQ(Parse(Spread("88", "0012345", 'B', "FITX*1", 'B', "0000105000", "FITX*2", 'B', "0000100000")).date, 0);
  std::vector<CMatchReportRecord> legs;
  ASSERT_EQ(ParseMatchReportLegs(Spread("01", "0012345", 'B', "FITX*1", 'B', "0000105000", "FITX*2", 'S', "0000100000"),
                                 0, "", &legs),
            2);
  EXPECT_EQ(legs[1].date, 20240603);

  DatedLimitsStockMgr mgr;
  g_pStockMgr = &mgr;
  const struct {
    long day;
    bool withLimits;
    int up, down;
  } cases[] = {
      {20240603, true, 64000, 52500},  // the fill's day: the table's limits
      {20240531, true, 0, 0},          // another day's limits are not the fill's
      {20240603, false, 0, 0},         // dated, but without limits
  };
  for (const auto& c : cases) {
    mgr.day = c.day;
    mgr.withLimits = c.withLimits;
    const CMatchReportRecord r = Parse(stock);
    EXPECT_EQ(r.limitUp, c.up) << c.day;
    EXPECT_EQ(r.limitDown, c.down) << c.day;
  }
  // A symbol the table has no date for keeps the quote's limits.
  EXPECT_NE(Parse(futures).limitUp, 0);
  g_pStockMgr = nullptr;
  EXPECT_EQ(Parse(stock).limitUp, 63800);
}

// A two-leg line is one record of the spread: both legs named with their sides, the spread's
// price by kind, no symbol and no price value.
TEST_F(MatchReportTest, ATwoLegFillIsOneRecordOfTheSpread) {
  const std::string B = S(47481), Sell = S(47482);
  // Each leg is named as its single fill would be.
  const std::string TX = (LPCSTR)Parse(Futures("0012345", "FITX*1", 'B', "0017000000", "093000")).symbolName;
  const std::string TX2 = (LPCSTR)Parse(Futures("0012345", "FITX*2", 'B', "0017000000", "093000")).symbolName;
  ASSERT_FALSE(TX.empty());
  ASSERT_NE(TX, TX2);
  const struct {
    std::string line;
    std::string name, price, account;
    int side;
  } cases[] = {
      {Spread("88", "0012345", 'S', "FITX*1", 'B', "0000105000", "FITX*2", 'S', "0000100000"), TX + B + "/" + TX2 + Sell,
       "-5", "0012345", 2},  // a day trade of opposite sides: the second less the first
      {Spread("88", "0012345", 'B', "FITX*1", 'B', "0000105000", "FITX*2", 'B', "0000100000"), TX + B + "/" + TX2 + B,
       "205", "0012345", 1},  // the same side: the sum
      {Spread("01", "0012345", 'B', "FITX*1", 'B', "0000105000", "FITX*2", 'S', "0000100000"), TX + B + "/" + TX2 + Sell,
       "105", "0012345", 3},  // other kinds: the first leg's price
      {Spread("01", "0000000", 'S', "FITX*1", 'S', "0000000000", "FITX*2", 'B', "0000100000"), TX + Sell + "/" + TX2 + B,
       "=37229", "", 4},  // a market-price first leg; no account
      {Spread("88", "0012345", 'S', "FITX*1", 'B', "0000105000", "TXFZ9", 'S', "0000100000"), TX + B + "/TXFZ9     ",
       "-105", "0012345", 2},  // an unknown leg keeps its code as it stands and counts 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CMatchReportRecord r = Parse(c.line);
    EXPECT_EQ(std::string((LPCSTR)r.symbolName), c.name);
    EXPECT_EQ(std::string((LPCSTR)r.priceText), c.price[0] == '=' ? S(std::atoi(c.price.c_str() + 1)) : c.price);
    EXPECT_EQ(std::string((LPCSTR)r.accountText), c.account);
    EXPECT_EQ(r.side, c.side);
    EXPECT_EQ(std::string((LPCSTR)r.timeText), "13:15:00");
    EXPECT_EQ(std::string((LPCSTR)r.orderNo), "S0001");
    EXPECT_EQ(std::string((LPCSTR)r.qtyText), "3");
    EXPECT_TRUE(r.symbol.IsEmpty());
    EXPECT_EQ(r.price, 0);
    EXPECT_EQ(r.limitUp, 0);
  }
  EXPECT_EQ(std::string((LPCSTR)Parse(cases[0].line).sideText), S(47472) + "(" + S(47461) + " " + S(47480) + ")");
  EXPECT_EQ(Parse(cases[2].line).kind, 1);
  // The ticker hands the fill out, and its item gets no limit fill.
  CMatchReportTickerSource source;
  source.SetRecords({Parse(cases[0].line)});
  CMatchReportMarqueeItem item;
  item.SetRecord(source.Next());
  EXPECT_EQ(std::string((LPCSTR)item.GetRecord().priceText), "-5");
  EXPECT_EQ(item.GetLimitFill(), 0);
  EXPECT_TRUE(item.HasPriceMark());
}

// The fill list takes a two-leg line as a record per leg: each with its own symbol, side and
// price, the second marked as the second leg; its price and quantity only for a day trade.
TEST_F(MatchReportTest, TheFillListTakesATwoLegLineAsARecordPerLeg) {
  const struct {
    const char* kind;
    int buySide, sellSide;  // the side numbers of the kind
    const char* secondPrice;
    const char* secondQty;
  } cases[] = {{"01", 3, 4, "", ""}, {"88", 1, 2, "100.00", "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<CMatchReportRecord> legs;
    EXPECT_EQ(ParseMatchReportLegs(Spread(c.kind, "0012345", 'B', "FITX*1", 'B', "0000105000", "FITX*2", 'S', "0000100000"), 4,
                                   "8450", &legs),
              2);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_FALSE(legs[0].secondLeg);
    EXPECT_TRUE(legs[1].secondLeg);
    EXPECT_EQ(std::string((LPCSTR)legs[0].symbol), "FITX*1.TF");
    EXPECT_EQ(std::string((LPCSTR)legs[1].symbol), "FITX*2.TF");
    EXPECT_EQ(legs[0].side, c.buySide);
    EXPECT_EQ(legs[1].side, c.sellSide);
    EXPECT_EQ(std::string((LPCSTR)legs[0].priceText), "105.00");
    EXPECT_EQ(std::string((LPCSTR)legs[0].qtyText), "3");
    EXPECT_EQ(std::string((LPCSTR)legs[1].priceText), c.secondPrice);
    EXPECT_EQ(std::string((LPCSTR)legs[1].qtyText), c.secondQty);
    for (const CMatchReportRecord& r : legs) {
      EXPECT_EQ(std::string((LPCSTR)r.timeText), "13:15:00");
      EXPECT_EQ(std::string((LPCSTR)r.orderNo), "S0001");
      EXPECT_EQ(r.lineIndex, 4);
      EXPECT_EQ(std::string((LPCSTR)r.branch), "8450");
    }
    EXPECT_NE(MatchReportKey(legs[0]), MatchReportKey(legs[1])) << "two fills, not one sent twice";
  }
  // A single-leg line, a stock line and a bad line: as ParseMatchReportLine gives them.
  std::vector<CMatchReportRecord> one;
  EXPECT_EQ(ParseMatchReportLegs(Futures("0012345", "FITX*1", 'B', "0017000000", "093000"), 0, "", &one), 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FALSE(one[0].secondLeg);
  EXPECT_EQ(ParseMatchReportLegs("99 nothing", 0, "", &one), 0);
  EXPECT_EQ(one.size(), 1u);
}

TEST_F(MatchReportTest, TheTickerHandsThePanesNewestOutNewestFirstInTurn) {
  CMatchReportTickerSource source;
  // Nothing yet: the notice, every time.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(std::string((LPCSTR)source.Next().note), S(47460));
  // The pane's ten newest, newest first.
  std::vector<CMatchReportRecord> newest;
  for (int i = 11; i >= 2; --i) {
    const std::string order = (i < 10 ? "B000" : "B00") + std::to_string(i);
    newest.push_back(Parse(Stock("01", "0012345", order.c_str(), '0', 'B', "2330", "00058500", "00000001", "090000")));
  }
  source.SetRecords(newest);
  EXPECT_EQ(source.GetRecordCount(), 10);
  EXPECT_EQ(std::string((LPCSTR)source.Next().orderNo), "B0011");
  for (int i = 0; i < 9; ++i) source.Next();
  EXPECT_EQ(source.GetRotationCount(), 0);
  EXPECT_EQ(std::string((LPCSTR)source.Next().orderNo), "B0011");  // a new turn from the newest
  // The pane's records replace both lists, in its order.
  CMatchReportRecord a, b;
  a.orderNo = "P1";
  b.orderNo = "P2";
  source.SetRecords({a, b});
  EXPECT_EQ(source.GetRecordCount(), 2);
  EXPECT_EQ(std::string((LPCSTR)source.Next().orderNo), "P1");
  EXPECT_EQ(std::string((LPCSTR)source.Next().orderNo), "P2");
  EXPECT_EQ(std::string((LPCSTR)source.Next().orderNo), "P1");
  // A set of items is filled from its last; a set with a missing item takes no fill at all.
  CMatchReportMarqueeItem first, second;
  CMatchReportMarqueeItem* items[] = {&first, &second};
  source.FillItems(items, 2);
  EXPECT_EQ(std::string((LPCSTR)second.GetRecord().orderNo), "P2");
  EXPECT_EQ(std::string((LPCSTR)first.GetRecord().orderNo), "P1");
  const int left = source.GetRotationCount();
  CMatchReportMarqueeItem* gap[] = {&first, nullptr};
  source.FillItems(gap, 2);
  EXPECT_EQ(source.GetRotationCount(), left) << "the turn was not advanced";
  EXPECT_EQ(std::string((LPCSTR)first.GetRecord().orderNo), "P1");
}

TEST(MatchReportPalette, ColoursFollowTheStyleThePartAndTheSide) {
  const struct {
    int style, part, side;
    COLORREF color;
  } cases[] = {
      {0, 7, 2, 0xFF00FF}, {0, 7, 4, 0xFF00FF}, {0, 7, 1, 0x00F4F8}, {0, 7, 3, 0x00F4F8}, {0, 1, 1, 0x0000FF},
      {0, 5, 0, 0x9DE1C7}, {2, 4, 3, 0xEBA800}, {3, 8, 3, 0xFDCB50}, {4, 7, 1, 0x626262}, {5, 7, 3, 0xFF01FF},
      {0, 0, 1, 0},        {0, 9, 1, 0},        {6, 1, 1, 0},        {-1, 1, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetMatchReportTextColor(c.style, c.part, c.side), c.color) << c.style << "/" << c.part << "/" << c.side;
}

TEST_F(MatchReportTest, ItemsLayOutTheirPartsMarkLimitPricesAndScrollPushedFills) {
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 700, 100});
  CMatchReportMarqueeWnd m;
  m.SetFonts(font.get(), font.get());
  ASSERT_TRUE(m.Create(CWnd::FromHandle(parent), 9233));
  m.MoveWindow(0, 0, 600, 28);
  CClientDC dc(CWnd::FromHandle(parent));  // released before the test's windows go

  // Before the first measure an item is 20 times its height wide.
  CMatchReportMarqueeItem item;
  EXPECT_EQ(item.GetWidth(), 200);
  CMatchReportRecord r = Parse(Stock("01", "0012345", "A0001", '0', 'B', "2330", "00063800", "00000002", "093015"));
  item.SetRecord(r);
  item.Measure(&dc, font.get(), font.get());
  const CRect* p = item.m_parts;
  EXPECT_EQ(p[0].left, 50);
  EXPECT_EQ(p[1].left, p[0].right + 5);
  EXPECT_EQ(item.GetWidth(), p[7].right);
  EXPECT_EQ(p[7].Height(), p[0].Height());  // every part as tall as the tallest (the note)
  EXPECT_TRUE(item.HasPriceMark());
  EXPECT_EQ(item.GetLimitFill(), 28);
  EXPECT_EQ(std::string((LPCSTR)item.GetToolTipText(1)), "2330.TW");
  EXPECT_EQ(std::string((LPCSTR)item.GetToolTipText(2)), "No ToolTip");
  // Without an order number the name follows the time by 5 pixels, not 10; a price of 0 (a
  // market order) is never at a limit.
  r.orderNo.Empty();
  r.price = 0;
  r.limitUp = r.limitDown = 0;
  item.SetRecord(r);
  item.Measure(&dc, font.get(), font.get());
  EXPECT_EQ(p[1].Width(), 0);
  EXPECT_EQ(p[2].left, p[0].right + 5);
  EXPECT_EQ(item.GetLimitFill(), 0);
  const int nameX = (p[2].left + p[2].right) / 2;
  EXPECT_EQ(item.HitTest(nameX, 2), 1);
  EXPECT_EQ(item.HitTest(p[0].left + 1, 2), 0);

  // The strip: the notice first, then the fills the pane hands it meanwhile; the pane's menu on an item.
  int menus = 0;
  m.SetMenuHandler([&](CWnd*, int, int) { ++menus; });
  m.SetRunning(1);
  m.ApplySpeedSetting(1);
  m.SendMessage(WM_TIMER, 1, 0);
  ASSERT_TRUE(m.IsLoaded());
  ASSERT_EQ(m.GetItems(0).size(), 1u);
  EXPECT_EQ(std::string((LPCSTR)static_cast<CMatchReportMarqueeItem*>(m.GetItems(0)[0])->GetRecord().note),
            S(47460));
  m.SetRecords({Parse(Stock("01", "0012345", "A0007", '0', 'S', "2330", "00058000", "00000005", "100500"))});
  const int start = m.GetScrollPos();
  ASSERT_TRUE(PumpUntil([&] { return m.GetItems(0).size() >= 2; }));
  EXPECT_GT(m.GetScrollPos(), start);
  auto* fill = static_cast<CMatchReportMarqueeItem*>(m.GetItems(0)[1]);
  EXPECT_EQ(std::string((LPCSTR)fill->GetRecord().orderNo), "A0007");
  EXPECT_GT(fill->GetWidth(), 50);
  m.Pause(1);
  m.SetScrollPos(0);
  CPoint onName((fill->m_parts[2].left + fill->m_parts[2].right) / 2 + m.GetItems(0)[0]->GetWidth(), 14);
  m.ClientToScreen(&onName);
  m.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m.m_hWnd), MAKELPARAM(onName.x, onName.y));
  EXPECT_EQ(menus, 1);
  m.RefreshData();
  EXPECT_EQ(m.GetSource().GetRecordCount(), 0);
  EXPECT_TRUE(m.GetItems(0).empty());
  m.DestroyWindow();
}

}  // namespace
