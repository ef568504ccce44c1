// The alert grid: its rows by list mode, tab and search, the sort of list mode 1, the cell texts,
// and a user's price alert on 2330 that fires on a deal and reaches the grid, the alert marks'
// manager (which the inspection bar reads) and the signal pane's data.
#include "miratholm/panes/signals/CAlertGrid.h"

#include <gtest/gtest.h>

#include "miratholm/common/controls/CGridWnd.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/marquee/SpreadRules.h"
#include "miratholm/panes/signals/SignalPane.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/vur/TriggerSources.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/signals/CSourceCheckListDlg.h"
#include "miratholm/session/quote/StrategyMsg.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

AlertItemPtr Alert(const char* symbol, int side, double price, const char* sensor = "AL000001.TW", const char* name = "high",
                   int seq = 0) {
  auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  a->symbol = symbol;
  a->side = side;
  a->price = price;
  a->sensorId = sensor;
  a->sensorName = name;
  a->sequence = seq;
  a->triggerTime = 93000 + seq;
  a->triggerDate = 20261219;
  return a;
}

std::vector<CString> Symbols(const std::vector<AlertItemPtr>& rows) {
  std::vector<CString> out;
  for (const AlertItemPtr& r : rows) out.push_back(r->symbol);
  return out;
}

TEST(AlertGridRows, ListModesTabsAndTheSearchChooseTheRows) {
  CAlertGridRows rows;
  rows.Add(Alert("2330.TW", 1, 600, "AL000001.TW", "high", 1));
  rows.Add(Alert("12330.TW", 2, 50, "AL000002.TW", "low", 2));
  rows.Add(Alert("2330.TW", 2, 590, "AL000002.TW", "low", 3));
  rows.Add(Alert("0050.TW", 0, 150, "AL000003.TW", "burst", 4));
  struct {
    int mode, tab, searchMode;
    const char* search;
    std::vector<CString> want;
  } cases[] = {
      {0, 0, 0, "", {"0050.TW", "2330.TW", "12330.TW", "2330.TW"}},
      {0, 1, 0, "", {"2330.TW"}},
      {0, 2, 0, "", {"2330.TW", "12330.TW"}},
      {1, 0, 0, "", {"0050.TW", "12330.TW", "2330.TW"}},
      // List mode 1 keeps the side-1 alert on tab 1 when a side-2 one followed.
      {1, 1, 0, "", {"2330.TW"}},
      {0, 0, 0, "2330", {"2330.TW", "12330.TW", "2330.TW"}},
      {0, 0, 0, "2330.tw", {"2330.TW", "2330.TW"}},
      {0, 0, 0, "TW", {}},
      {0, 0, 1, "LOW", {"2330.TW", "12330.TW"}},
      // By alert name in list mode 1: every name the symbol's alerts had.
      {1, 0, 1, "high", {"2330.TW"}},
  };
  for (const auto& c : cases) {
    rows.SetListMode(c.mode);
    rows.SetTab(c.tab);
    rows.SetSearch(c.searchMode, c.search);
    EXPECT_EQ(Symbols(rows.GetRows()), c.want) << c.mode << " " << c.tab << " " << c.search;
  }
  rows.SetListMode(1);
  rows.SetTab(1);
  rows.SetSearch(0, "");
  EXPECT_EQ(rows.GetRows().front()->price, 600);
  rows.SetTab(0);
  EXPECT_EQ(rows.GetRows().back()->price, 590);  // the newer alert took the symbol's row
}

TEST(AlertGridRows, HeaderClicksSortListModeOneDescendingAscendingThenBySymbol) {
  CAlertGridRows rows;
  rows.Add(Alert("1101.TW", 1, 40, "AL000001.TW", "a", 1));
  rows.Add(Alert("2330.TW", 1, 600, "AL000001.TW", "a", 2));
  rows.Add(Alert("0050.TW", 1, kNoAlertNumber, "AL000001.TW", "a", 3));  // no price: always last
  rows.Add(Alert("2317.TW", 1, 100, "AL000001.TW", "a", 4));
  rows.ClickSort(kAlertFieldPrice);  // list mode 0 does not sort
  EXPECT_EQ(rows.GetSortState(), 0);
  rows.SetListMode(1);
  const std::vector<CString> want[] = {{"2330.TW", "2317.TW", "1101.TW", "0050.TW"},
                                       {"1101.TW", "2317.TW", "2330.TW", "0050.TW"},
                                       {"0050.TW", "1101.TW", "2317.TW", "2330.TW"}};
  for (const auto& w : want) {
    rows.ClickSort(kAlertFieldPrice);
    EXPECT_EQ(Symbols(rows.GetRows()), w) << rows.GetSortState();
  }
  rows.ClickSort(kAlertFieldPrice);
  rows.ClickSort(kAlertFieldTriggerTime);  // another column starts descending again
  EXPECT_EQ(rows.GetSortState(), 1);
  EXPECT_EQ(Symbols(rows.GetRows()).front(), "2317.TW");
}

// Numeric columns sort by the number each cell shows: prices of symbols with different decimals
// by their prices, volumes with their K and M, the change with its sign.
AlertCellFacts MixedDecimals(const CString& symbol) {
  AlertCellFacts f;
  f.symbolType = 1;
  f.decimals = symbol == "1101.TW" ? 0 : 2;
  if (symbol != "1101.TW") f.name = "Name";
  return f;
}

TEST(AlertGridRows, NumericColumnsSortByTheNumbersTheirCellsShow) {
  auto item = [](const char* symbol, double price, double volume, double previousClose) {
    AlertItemPtr a = Alert(symbol, 1, price);
    a->volume = volume;
    a->previousClose = previousClose;
    return a;
  };
  const AlertItemPtr cheap = item("2330.TW", 12.34, 1234, 13.34), dear = item("1101.TW", 600, 900, 590),
                     mid = item("0050.TW", 150, 3000000, 151.5);
  struct {
    int field;
    const AlertItemPtr &less, &more;
  } cases[] = {
      {kAlertFieldPrice, cheap, dear},   // 12.34 (1234 scaled) before 600 (600 scaled)
      {kAlertFieldPrice, mid, dear},
      {kAlertFieldVolume, dear, cheap},  // 900 before 1.2K
      {kAlertFieldVolume, cheap, mid},   // 1.2K before 3M
      {kAlertFieldChange, mid, cheap},   // -1.50 before -1.00
      {kAlertFieldChange, cheap, dear},  // -1.00 before 10
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(AlertCellLess(*c.less, *c.more, {c.field, FALSE}, MixedDecimals)) << c.field << " " << c.less->symbol;
    EXPECT_FALSE(AlertCellLess(*c.more, *c.less, {c.field, FALSE}, MixedDecimals)) << c.field << " " << c.more->symbol;
    EXPECT_TRUE(AlertCellLess(*c.more, *c.less, {c.field, TRUE}, MixedDecimals)) << c.field << " " << c.more->symbol;
  }
  // An empty name is a name: it sorts first, not with the cells that show nothing.
  EXPECT_TRUE(AlertCellLess(*dear, *cheap, {kAlertFieldName, FALSE}, MixedDecimals));
  EXPECT_TRUE(AlertCellLess(*cheap, *dear, {kAlertFieldName, TRUE}, MixedDecimals));
}

// A reset empties the rows but keeps each symbol's alert names for the search by alert name;
// the by-symbol rows answer in either list mode.
TEST(AlertGridRows, AResetKeepsTheAlertNamesAndTheBySymbolRowsAnswerInEitherMode) {
  CAlertGridRows rows;
  rows.Add(Alert("2330.TW", 1, 600, "AL000001.TW", "high", 1));
  rows.Add(Alert("2330.TW", 1, 601, "AL000002.TW", "low", 2));
  EXPECT_EQ(rows.GetRowsOf(0).size(), 2u);
  EXPECT_EQ(rows.GetRowsOf(1).size(), 1u);
  rows.Clear(true);
  rows.Add(Alert("2330.TW", 1, 602, "AL000003.TW", "burst", 3));
  rows.SetListMode(1);
  rows.SetSearch(1, "high");
  EXPECT_EQ(rows.GetRowCount(), 1);
  rows.Clear();
  rows.Add(Alert("2330.TW", 1, 602, "AL000003.TW", "burst", 3));
  EXPECT_EQ(rows.GetRowCount(), 0);
}

// List mode 0 goes back to the service's numbering: the highest number first, alerts of one
// number in the order they came.
TEST(AlertGridRows, ListModeZeroSortsByTheAlertsSequenceHighestFirst) {
  CAlertGridRows rows;
  const struct {
    const char* symbol;
    int seq;
  } added[] = {{"A", 3}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 0}};
  for (const auto& a : added) rows.Add(Alert(a.symbol, 1, 600, "AL000001.TW", "high", a.seq));
  EXPECT_EQ(Symbols(rows.GetRowsOf(0)), (std::vector<CString>{"E", "D", "C", "B", "A"}));
  rows.SortBySequence();
  EXPECT_EQ(Symbols(rows.GetRowsOf(0)), (std::vector<CString>{"D", "A", "C", "B", "E"}));
}

TEST(AlertGridRows, TheWatchListCheckTakesTheListsSymbolsOnlyWhileItFilters) {
  AlertWatchList off, noList, empty, listed;
  noList.filter = empty.filter = listed.filter = true;
  empty.hasList = listed.hasList = true;
  listed.symbols = {"2330.TW", "2317.TW"};
  struct {
    const AlertWatchList* watch;
    const char* symbol;
    bool want;
  } cases[] = {{&off, "2330.TW", true},    {&noList, "2330.TW", false}, {&empty, "9999.TW", true},
               {&listed, "2330.TW", true}, {&listed, "2330.tw", false}, {&listed, "1101.TW", false}};
  for (const auto& c : cases) EXPECT_EQ(c.watch->Takes(c.symbol), c.want) << c.symbol;
}

TEST(AlertGridCells, TextsOfTimesPricesVolumesAndMessages) {
  AlertCellFacts facts;
  facts.decimals = 2;
  facts.symbolType = 1;
  auto a = Alert("2330.TW", 1, 601.5);
  a->previousClose = 590;
  a->bid = 999999999.0;
  a->ask = -999999999.0;
  a->message = "command://exit";  // a message is text, whatever it says
  struct {
    int field;
    double volume;
    const char* want;
  } cases[] = {{kAlertFieldTriggerTime, 0, "09:30:00"}, {kAlertFieldPrice, 0, "601.50"}, {kAlertFieldChange, 0, "11.50"},
               {kAlertFieldChangeRatio, 0, "+1.95"},     {kAlertFieldAsk, 0, "--"},        {-7, 0, "command://exit"},
               {kAlertFieldVolume, 12345, "12.3K"},      {kAlertFieldVolume, 12000, "12K"}, {kAlertFieldVolume, 2600000, "3M"},
               {kAlertFieldVolume, 9999, "9999"},        {kAlertFieldVolume, 0, "0"},       {kAlertFieldVolume, 12399, "12.4K"}};
  for (const auto& c : cases) {
    a->volume = c.volume;
    CString text;
    AlertCellText(*a, c.field, &text, facts);
    EXPECT_EQ(std::string(text), c.want) << c.field;
  }
  CString text, market, none;
  ASSERT_TRUE(market.LoadString(64900));
  ASSERT_TRUE(none.LoadString(39118));
  EXPECT_EQ(AlertCellText(*a, kAlertFieldBid, &text, facts), INT_MIN);
  EXPECT_EQ(text, market);
  facts.symbolType = 0;  // no tick rule: no decimals
  AlertCellText(*a, kAlertFieldPrice, &text, facts);
  EXPECT_EQ(std::string(text), "601");
  a->symbol.Empty();
  for (int field : {kAlertFieldSymbol, kAlertFieldPrice, kAlertFieldVolume, -1, -7}) {
    EXPECT_EQ(AlertCellText(*a, field, &text, facts), INT_MIN) << field;
    EXPECT_EQ(text, none) << field;
  }
}

// The fields no column shows, and the bid and ask of the symbols whose prices may be negative
// (type 6, sub type 1): rounded away from zero, "--" for the no-price mark.
TEST(AlertGridCells, PreviousCloseUnitDecimalsAndNegativePrices) {
  CString none;
  ASSERT_TRUE(none.LoadString(39118));
  struct {
    int field, symbolType, priceMode;
    double bid;
    const char* want;  // nullptr: the empty-cell text
    int value;
  } cases[] = {
      {kAlertFieldPreviousClose, 1, 0, 0, "590.250000", 59025},
      {kAlertFieldVolumeUnit, 1, 0, 0, "1000", 1000},
      {kAlertFieldDecimals, 1, 0, 0, nullptr, 2},
      {kAlertFieldBid, 6, 1, -12.5, "-12.50", -1250},
      {kAlertFieldBid, 6, 1, -9999999.99, "--", INT_MIN},
      {kAlertFieldBid, 6, 1, 0, "0.00", 0},
      {kAlertFieldBid, 1, 0, -12.5, nullptr, INT_MIN},
      {kAlertFieldBid, 1, 0, 0, nullptr, INT_MIN},
  };
  for (const auto& c : cases) {
    AlertCellFacts facts;
    facts.decimals = 2;
    facts.symbolType = c.symbolType;
    facts.priceMode = c.priceMode;
    facts.volumeUnit = 1000;
    auto a = Alert("2330.TW", 1, 600);
    a->previousClose = 590.25;
    a->bid = c.bid;
    CString text;
    EXPECT_EQ(AlertCellText(*a, c.field, &text, facts), c.value) << c.field << " " << c.bid;
    EXPECT_EQ(text, c.want != nullptr ? CString(c.want) : none) << c.field << " " << c.bid;
  }
  // The change and its ratio take the prices the symbol's kind allows: at or below 0 for type 6
  // sub type 1, never for a stock; a previous close of 0 gives no ratio.
  const struct {
    int field, symbolType, priceMode;
    double price, close;
    const char* want;
    int value;
  } changes[] = {
      {kAlertFieldChange, 6, 1, -1.5, 2.0, "-3.50", -350},
      {kAlertFieldChangeRatio, 6, 1, -1.5, 2.0, "-175.00", -17500},
      {kAlertFieldChange, 6, 1, 1.0, 0.0, "1.00", 100},
      {kAlertFieldChangeRatio, 6, 1, 1.0, 0.0, nullptr, INT_MIN},
      {kAlertFieldChange, 1, 0, -1.5, 2.0, nullptr, INT_MIN},
  };
  for (const auto& c : changes) {
    AlertCellFacts facts;
    facts.decimals = 2;
    facts.symbolType = c.symbolType;
    facts.priceMode = c.priceMode;
    auto a = Alert("2330.TW", 1, c.price);
    a->previousClose = c.close;
    CString text;
    EXPECT_EQ(AlertCellText(*a, c.field, &text, facts, FALSE), c.value) << c.field << " " << c.price;
    EXPECT_EQ(text, c.want != nullptr ? CString(c.want) : none) << c.field << " " << c.price;
  }
}

// Futures figures do not follow the price decimals: the change and the ratio in hundredths,
// contracts with their fraction when they have one, and whole numbers under price mode 602.
TEST(AlertGridCells, FuturesFiguresTakeTheirOwnNumberFormat) {
  const struct {
    int field, symbolType, priceMode, decimals;
    double price, close, figure;
    const char* want;
  } cases[] = {
      {kAlertFieldChange, 12, 0, 0, 16250, 16200, 0, "50.00"},
      {kAlertFieldChange, 12, 0, 3, 101.126, 101.0, 0, "0.13"},
      {kAlertFieldChange, 12, 602, 2, 101.5, 100.25, 0, "1"},
      {kAlertFieldChange, 1, 0, 3, 101.126, 101.0, 0, "0.126"},
      {-5, 12, 0, 0, 100, 99, 1.23456, "1.23"},
      {-5, 12, 602, 0, 100, 99, 1.6, "2"},
      {-5, 1, 0, 3, 100, 99, 1.23456, "1.235"},
      {kAlertFieldVolume, 12, 0, 2, 100, 99, 2.75, "2.750"},
      {kAlertFieldVolume, 12, 602, 2, 100, 99, 2.75, "3"},
      {kAlertFieldTotalVolume, 12, 0, 2, 100, 99, 7, "7"},
  };
  for (const auto& c : cases) {
    AlertCellFacts facts;
    facts.decimals = c.decimals;
    facts.symbolType = c.symbolType;
    facts.priceMode = c.priceMode;
    auto a = Alert("TXF1.TW", 1, c.price, "AL1");
    a->previousClose = c.close;
    a->ratio = c.figure;
    a->volume = a->totalVolume = c.figure;
    CString text;
    AlertCellText(*a, c.field, &text, facts, FALSE);
    EXPECT_EQ(text, CString(c.want)) << c.field << " " << c.symbolType << " " << c.priceMode << " " << c.price;
  }
}

// A symbol cell shows the code without the exchange; only the last "." parts them.
TEST(AlertGridCells, TheSymbolCellShowsTheCodeWithoutItsExchange) {
  const struct {
    const char* symbol;
    const char* want;
  } cases[] = {{"2330.TW", "2330"}, {"BRK.B.US", "BRK.B"}, {"TXF1", "TXF1"}, {"2330.TW  ", "2330"}, {".TW", ""}};
  for (const auto& c : cases) EXPECT_EQ(AlertSymbolCode(c.symbol), CString(c.want)) << c.symbol;
}

// Cells without a value keep the empty-cell text; a deal's volume (no sensor) counts in lots
// unless its kind says it is given as it is; futures count contracts.
TEST(AlertGridCells, EmptyCellsVolumeKindsAndUnits) {
  CString none;
  ASSERT_TRUE(none.LoadString(39118));
  struct {
    const char* sensor;
    int field, kind, symbolType, unit;
    double value, previousClose;
    const char* want;  // nullptr: the empty-cell text
  } cases[] = {
      {"AL1", kAlertFieldTriggerTime, 0, 1, 1, 0, 590, nullptr},
      {"AL1", kAlertFieldChangeRatio, 0, 1, 1, 0, 0, nullptr},
      {"", -4, 0, 1, 1, 5000, 590, nullptr},
      {"", -5, 0, 1, 1, 1.5, 590, nullptr},
      {"", -6, 0, 1, 1, 0.25, 590, nullptr},
      {"AL1", -4, 0, 1, 1000, 25000, 590, "25"},
      {"AL1", -4, 0, 12, 1, 25, 590, "25"},
      {"AL1", -6, 0, 1, 1, 0.25, 590, "25.00"},
      {"AL1", kAlertFieldVolume, 0, 1, 1000, 25000, 590, "25K"},
      {"", kAlertFieldVolume, 0, 1, 1000, 25000, 590, "25"},
      {"", kAlertFieldVolume, 4, 1, 1000, 25000, 590, "25K"},
      {"", kAlertFieldTotalVolume, 0, 1, 1000, 25000, 590, "25K"},
      {"AL1", kAlertFieldVolume, 0, 1, 1, -1, 590, nullptr},
      {"AL1", kAlertFieldVolume, 0, 12, 1, 2.5, 590, "2.500"},
      {"AL1", kAlertFieldVolume, 0, 12, 1, 0, 590, "0"},
      {"AL1", kAlertFieldTotalVolume, 5, 12, 1, 0, 590, "0"},
      {"AL1", kAlertFieldTotalVolume, 0, 12, 1, 7, 590, "7"},
  };
  for (const auto& c : cases) {
    AlertCellFacts facts;
    facts.decimals = 2;
    facts.symbolType = c.symbolType;
    facts.volumeUnit = c.unit;
    auto a = Alert("2330.TW", 1, 600, c.sensor);
    a->triggerTime = 0;
    a->previousClose = c.previousClose;
    a->volumeKind = c.kind;
    a->volume = a->totalVolume = a->barVolume = c.value;
    a->ratio = c.field == -5 ? c.value : kNoAlertNumber;
    a->ratioChange = c.value;
    CString text;
    AlertCellText(*a, c.field, &text, facts);
    EXPECT_EQ(text, c.want != nullptr ? CString(c.want) : none) << c.field << " " << c.sensor << " " << c.value;
  }
}

TEST(AlertGridCells, ANarrowCellShowsTheEllipsisAlone) {
  struct {
    int field, textWidth, cellWidth;
    const char* want;
  } cases[] = {{kAlertFieldPrice, 60, 20, "..."}, {kAlertFieldPrice, 60, 30, "601.50"}, {kAlertFieldPrice, 20, 15, "601.50"},
               {kAlertFieldChange, 10, 24, "..."}, {kAlertFieldChange, 60, 30, "601.50"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(AlertFitText("601.50", c.field, c.textWidth, c.cellWidth, 25)), c.want) << c.field << " " << c.cellWidth;
}

TEST(AlertGridCells, PriceColoursByLimitsAndPreviousClose) {
  auto a = Alert("2330.TW", 1, 600);
  a->upperLimit = 650;
  a->lowerLimit = 540;
  a->previousClose = 590;
  struct {
    int value, wantColor, wantBack;
  } cases[] = {{65000, 347, 31}, {54000, 348, 33}, {60000, 28, -1}, {58000, 29, -1}, {59000, 27, -1}};
  for (const auto& c : cases) {
    int back = 0;
    EXPECT_EQ(AlertPriceColor(*a, c.value, 2, &back), c.wantColor) << c.value;
    EXPECT_EQ(back, c.wantBack) << c.value;
  }
  a->previousClose = 0;  // no previous close: flat
  int back = 0;
  EXPECT_EQ(AlertPriceColor(*a, 60000, 2, &back), 27);
}

class AlertPathTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.Info(sym_).subExchange = "T";
    src_.Info(src_.AddSymbol("6488.TW", "GW", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000)).subExchange = "O";
    ASSERT_TRUE(HalpSetDataSource(&src_));
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/alertgrid.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(mgr_.Init(WinPathFromPosix(dir_ + "/data/").c_str(), "TW", nullptr, ""));
    ASSERT_TRUE(InitKelvoSymbolAlertData(&mgr_));
    ASSERT_TRUE(InitKelvoSymbolAlertMgr(GetIKelvoSymbolAlertData(), nullptr));
  }
  void TearDown() override {
    FiniKelvoSymbolAlertMgr();
    FinitKelvoSymbolAlertData();
    mgr_.Fini();
    HalpFini();
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    UserTest::TearDown();
  }
  void Deal(int32_t price) {
    src_.Deal(sym_, 32400 + ++ticks_, price, 3);
    HalpNotifyRecord rec{};
    std::strcpy(reinterpret_cast<char*>(rec.data), "2330.TW");
    mgr_.OnHalpSDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(rec.data));
  }

  CHalpTestSource src_;
  int sym_ = 0, ticks_ = 0;
  std::string dir_;
  CGoxAlertMgr mgr_{TRUE};
};

TEST_F(AlertPathTest, APriceAlertOn2330FiresOnTheCrossingDealAndReachesTheGridTheMarksAndTheSignalPane) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  CAlertGrid grid;
  const CRect title(0, 0, 600, 24), empty(0, 0, 0, 0);
  ASSERT_TRUE(grid.Create(&pane, &empty, &title, 0));
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  const CRect client(0, 0, 600, 300);
  grid.Layout(&client, &title, 0);
  CSignalModeData signalSettings;
  CStringArray ids;
  ids.Add(kUserAlertSensorId);
  signalSettings.SetAlertIDs(ids);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&signalSettings);
  signals.Activate(TRUE);

  GoxAlertItem a;
  a.strSymbol = "2330.TW";
  a.nCompare = GOXALERT_AT_OR_ABOVE;
  a.strPrice = "590";
  a.strNote = "take profit";
  ASSERT_GT(mgr_.AddAlert(a), 0);
  Deal(58900);  // below: nothing
  usertest::Pump();
  grid.Refresh();
  EXPECT_TRUE(grid.GetShownRows().empty());
  Deal(59100);  // crosses 590
  grid.Refresh();
  ASSERT_EQ(grid.GetShownRows().size(), 1u);
  const AlertItemPtr row = grid.GetShownRows().front();
  EXPECT_EQ(row->symbol, "2330.TW");
  EXPECT_EQ(row->sensorId, kUserAlertSensorId);
  EXPECT_EQ(row->price, 591);
  EXPECT_EQ(row->side, 1);
  CString text;
  grid.CellText(*row, -7, &text);
  EXPECT_NE(std::string(text).find("590 take profit"), std::string::npos) << std::string(text);
  // The search bar's text, once the typing stopped.
  for (const auto& [typed, rows] : std::vector<std::pair<const char*, size_t>>{{"1101", 0}, {"2330", 1}, {"", 1}}) {
    grid.GetSearchBar().GetEdit().SetWindowText(typed);
    grid.GetSearchBar().SendMessage(WM_TIMER, CAlertSearchBar::kTimerSearch, 0);
    usertest::Pump();
    EXPECT_EQ(grid.GetShownRows().size(), rows) << typed;
  }
  grid.SelectTab(2);  // side 2 only
  EXPECT_TRUE(grid.GetShownRows().empty());
  grid.SelectTab(1);
  EXPECT_EQ(grid.GetShownRows().size(), 1u);
  // The marks' manager (whose records the inspection bar lists) knows the symbol's alert.
  EXPECT_TRUE(GetIKelvoSymbolAlertMgr()->HasAlert("2330.TW"));
  EXPECT_EQ(GetIKelvoSymbolAlertData()->GetSymbolAlerts("2330.TW").size(), 1u);
  // The signal pane's data of the user's alert group.
  EXPECT_EQ(signals.TakeArrived(), 1);
  ASSERT_EQ(signals.GetSignalCount(), 1);
  EXPECT_EQ(signals.GetSignals().front()->symbol, "2330.TW");
  // Fired once: a second crossing deal adds nothing.
  Deal(59200);
  grid.Refresh();
  EXPECT_EQ(grid.GetRows().GetAllCount(), 1);
  signals.OnDestroy();
  grid.Close();
  pane.DestroyWindow();
}

// The signal list colours a trade volume by the side of its deal, which the record carries
// from the alert and from the call-back item alike.
TEST_F(AlertPathTest, TheSignalListsVolumeTakesTheColourOfTheDealsSide) {
  CSignalUIDataManager signals(nullptr);
  const struct {
    int side, want;
  } alerts[] = {{1, 29}, {2, 28}, {0, 27}};
  for (const auto& c : alerts) {
    AlertItemPtr a = Alert("2330.TW", c.side, 600);
    EXPECT_EQ(CSignalListWnd::VolumeColor(*signals.RecordOfAlert(*a)), c.want) << c.side;
  }
  CSignalItem item;
  item.symbol = "2330.TW";
  item.alertID = "AL000001.TW";
  item.index = 1;
  item.side = '2';
  EXPECT_EQ(CSignalListWnd::VolumeColor(*signals.RecordOfItem(item)), 28);
  item.side = '0';
  EXPECT_EQ(CSignalListWnd::VolumeColor(*signals.RecordOfItem(item)), 27);
}

TEST_F(AlertPathTest, AStrategyMessageOfAnUnknownStrategyIsShownAsItsText) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  CAlertGrid grid;
  const CRect title(0, 0, 600, 24), empty(0, 0, 0, 0);
  ASSERT_TRUE(grid.Create(&pane, &empty, &title, 0));
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  // A strategy the terminal knows nothing of, whose texts look like commands and formats.
  const char* xml =
      R"(<BrylMsg version="1.0" Type="1"><SensorID val="ZZ999999.TW"/><SensorName val="command://sz_Map_AlertSet"/>)"
      R"(<Symbol val="2330.TW"/><Time val="20261219-93005"/><Price val="612.5"/><Msg val="%s%n http2://x [Mirat.USER]"/>)"
      R"(<BSType val="1"/><TriggerTime val="20261219-93004"/></BrylMsg>)";
  auto value = std::any_cast<StrategyStoreData::Value>(CreateAlertCenterDataItem(xml, 2)->GetData());
  ASSERT_EQ(value.first, 1);
  ASSERT_NE(value.second, nullptr);
  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  value.second->message = handle->ConvertText(value.second->message);
  ASSERT_TRUE(handle->AddRecord(value.second));
  grid.Refresh();
  ASSERT_EQ(grid.GetShownRows().size(), 1u);
  CString name, message;
  grid.CellText(*grid.GetShownRows().front(), -1, &name);
  grid.CellText(*grid.GetShownRows().front(), -7, &message);
  EXPECT_EQ(std::string(name), "command://sz_Map_AlertSet");
  EXPECT_EQ(std::string(message), "%s%n http2://x [Mirat.USER]");
  grid.Close();
  pane.DestroyWindow();
}

// The grid makes its note box with its other controls: hidden, owned by the pane and centred
// on it, taking its texts; it goes with the grid.
TEST_F(AlertPathTest, TheGridMakesItsNoteBoxHiddenOnItsPane) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 80, 700, 380), nullptr, 0));
  CAlertGrid grid;
  EXPECT_EQ(grid.GetNoteDlg(), nullptr);
  const CRect title(0, 0, 600, 24), empty(0, 0, 0, 0);
  ASSERT_TRUE(grid.Create(&pane, &empty, &title, 0));
  CAlertNoteDlg* note = grid.GetNoteDlg();
  ASSERT_NE(note, nullptr);
  ASSERT_NE(note->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(note->IsWindowVisible());
  EXPECT_EQ(::GetWindow(note->GetSafeHwnd(), GW_OWNER), pane.GetSafeHwnd());
  CRect owner, box;
  pane.GetWindowRect(&owner);
  note->GetWindowRect(&box);
  EXPECT_LE(std::abs(box.CenterPoint().x - owner.CenterPoint().x), 1);
  EXPECT_LE(std::abs(box.CenterPoint().y - owner.CenterPoint().y), 1);
  EXPECT_TRUE(note->SetItemText("2330.TW"));
  const HWND made = note->GetSafeHwnd();
  grid.Close();
  EXPECT_FALSE(::IsWindow(made));
  pane.DestroyWindow();
}

// The tabs and the list-mode buttons take their captions from the string table; the tab strip
// is one text line high at the bottom; without the marks' manager the settings are refused.
TEST_F(AlertPathTest, TheGridsCaptionsComeFromTheStringsAndItNeedsBothServices) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  CAlertGrid grid;
  const CRect title(0, 0, 600, 24), empty(0, 0, 0, 0);
  ASSERT_TRUE(grid.Create(&pane, &empty, &title, 0));
  const UINT tabIds[] = {47858, 64129, 64130};
  ASSERT_EQ(grid.GetTabs().GetTabCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CString want;
    ASSERT_TRUE(want.LoadString(tabIds[i]));
    EXPECT_EQ(grid.GetTabs().GetTabLabel(i), want) << i;
  }
  const std::pair<UINT, UINT> buttons[] = {{CAlertGrid::kAllButtonId, 64134}, {CAlertGrid::kBySymbolButtonId, 64133}};
  for (const auto& b : buttons) {
    const UINT button = b.first, id = b.second;
    CString want, text;
    ASSERT_TRUE(want.LoadString(id));
    ASSERT_NE(pane.GetDlgItem(button), nullptr);
    pane.GetDlgItem(button)->GetWindowText(text);
    EXPECT_EQ(text, want) << button;
  }
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  // The default columns: symbol, name, then the alert fields 2, 3, 4, 6, -1, -8, -3.
  const UINT captionIds[] = {42002, 42003, 42004, 42005, 42006, 42008, 63856, 63863, 63858};
  ASSERT_EQ(grid.GetColumnCount(), 9);
  for (int c = 0; c < 9; ++c) {
    CString want;
    ASSERT_TRUE(want.LoadString(captionIds[c]));
    EXPECT_EQ(grid.GetColumnTitle(c), want) << c;
  }
  const CRect client(0, 0, 600, 300);
  grid.Layout(&client, &title, 0);
  CRect tabs, rows;
  grid.GetTabs().GetWindowRect(&tabs);
  grid.GetWindowRect(&rows);
  pane.ScreenToClient(&tabs);
  pane.ScreenToClient(&rows);
  EXPECT_EQ(tabs.bottom, 300);
  EXPECT_GT(tabs.Height(), 2);
  EXPECT_LT(tabs.Height(), 40);
  EXPECT_EQ(rows.top, title.bottom);
  EXPECT_EQ(rows.bottom, tabs.top);
  // Each list-mode caption fits inside its button, clear of the two-pixel border.
  for (const auto& b : buttons) {
    CWnd* button = pane.GetDlgItem(b.first);
    CString text;
    button->GetWindowText(text);
    CRect inside;
    button->GetClientRect(&inside);
    CClientDC dc(button);
    CFont* old = dc.SelectObject(button->GetFont());
    EXPECT_LE(dc.GetTextExtent(text).cx, inside.Width() - 4) << b.first;
    dc.SelectObject(old);
  }
  // The search sits clear of the pane's title buttons and goes when the buttons leave no room.
  CAlertSearchBar& search = grid.GetSearchBar();
  ASSERT_TRUE(search.GetStyle() & WS_VISIBLE);
  CRect box;
  search.GetWindowRect(&box);
  pane.ScreenToClient(&box);
  EXPECT_EQ(box.right, 600 - 2 * title.Height() - 2);
  EXPECT_EQ(box.Height(), title.Height());
  CRect bySymbol;
  pane.GetDlgItem(CAlertGrid::kBySymbolButtonId)->GetWindowRect(&bySymbol);
  pane.ScreenToClient(&bySymbol);
  const CRect narrow(0, 0, bySymbol.right + 2 * title.Height() + box.Width() + 3, 24);
  grid.Layout(&client, &narrow, 0);
  EXPECT_FALSE(search.GetStyle() & WS_VISIBLE);
  FiniKelvoSymbolAlertMgr();
  EXPECT_FALSE(grid.ApplySettings(nullptr, &settings));
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(GetIKelvoSymbolAlertData(), nullptr));
  grid.Close();
  pane.DestroyWindow();
}

// A new alert of a shown grid asks the service for its notice, which merges the alert into the
// rows on the UI thread; a hidden grid collects its alerts until it is shown again.
TEST_F(AlertPathTest, TheServicesNoticeMergesNewAlertsWhileTheGridIsShown) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  CAlertGrid grid;
  const CRect title(0, 0, 600, 24), empty(0, 0, 0, 0);
  ASSERT_TRUE(grid.Create(&pane, &empty, &title, 0));
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  usertest::Pump();
  grid.KillTimer(CAlertGrid::kTimerRepaint);  // the notice alone
  int seq = 0;
  auto fire = [&](const char* symbol) {
    AlertItemPtr a = Alert(symbol, 1, 600, "AL000001.TW", "high", ++seq);
    a->wsText = GetTriggerSourceName(1);
    grid.OnAlertItem(a);
  };
  fire("2330.TW");
  usertest::Pump();
  EXPECT_EQ(Symbols(grid.GetShownRows()), (std::vector<CString>{"2330.TW"}));
  grid.OnShown(FALSE);
  fire("2317.TW");
  usertest::Pump();
  grid.OnNotify(CAlertGrid::kAlertRowsNotice);
  EXPECT_EQ(Symbols(grid.GetShownRows()), (std::vector<CString>{"2330.TW"})) << "hidden: collected only";
  grid.OnShown(TRUE);
  EXPECT_EQ(Symbols(grid.GetShownRows()), (std::vector<CString>{"2317.TW", "2330.TW"}));
  grid.Close();
  pane.DestroyWindow();
}

TEST_F(AlertPathTest, OnlyTheAlertsOfTheSelectedTriggerSourcesReachTheGrid) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  CAlertGrid grid;
  const CRect title(0, 0, 600, 24), empty(0, 0, 0, 0);
  ASSERT_TRUE(grid.Create(&pane, &empty, &title, 0));
  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  auto record = [](const char* symbol, int source, int seq) {
    AlertItemPtr a = Alert(symbol, 1, 600, "AL000001.TW", "high", seq);
    a->recordId.Format("R%d", seq);
    a->wsText = GetTriggerSourceName(source);
    return a;
  };
  ASSERT_TRUE(handle->AddRecord(record("2330.TW", 0, 1)));
  ASSERT_TRUE(handle->AddRecord(record("2317.TW", 1, 2)));
  struct {
    std::vector<int> chosen;  // none: the settings as made, both sources configured
    bool zeroAvailable;
    std::vector<CString> want;  // after the history and one new alert of each source
  } cases[] = {{{}, true, {"1101.TW", "0050.TW", "2317.TW", "2330.TW"}},
               {{1}, true, {"0050.TW", "2317.TW"}},
               {{0}, true, {"1101.TW", "2330.TW"}},
               {{}, false, {"0050.TW", "2317.TW"}}};
  int seq = 10;
  for (const auto& c : cases) {
    SetTriggerSourceZeroCheck([&c] { return c.zeroAvailable; });
    VURModeData settings;
    if (!c.chosen.empty()) settings.SetTriggerSources(c.chosen);
    ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
    usertest::Pump();
    grid.OnAlertItem(record("0050.TW", 1, ++seq));
    grid.OnAlertItem(record("1101.TW", 0, ++seq));
    grid.Refresh();
    EXPECT_EQ(Symbols(grid.GetShownRows()), c.want) << c.chosen.size() << " " << c.zeroAvailable;
  }
  SetTriggerSourceZeroCheck(nullptr);
  // The sort of list mode 1 stays with the settings: a header click writes it, the next
  // application of the settings takes it back.
  {
    VURModeData sorted;
    sorted.SetSortField(1);
    ASSERT_TRUE(grid.ApplySettings(nullptr, &sorted));
    int price = -1;
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      if (grid.GetColumnField(c) == kAlertFieldPrice) price = c;
    ASSERT_GE(price, 0);
    grid.ClickHeader(price);
    grid.ClickHeader(price);
    EXPECT_EQ(sorted.GetSortColumn(), kAlertFieldPrice);
    EXPECT_EQ(sorted.GetAscending(), 2);
    // The header tips: the title, and for the sorted column clicked last its order too.
    CString ascending, descending;
    ascending.LoadString(40037);
    descending.LoadString(40038);
    EXPECT_EQ(grid.HeaderTipText(price), grid.GetColumnTitle(price) + " " + ascending);
    grid.ClickHeader(price);  // unsorted
    EXPECT_EQ(grid.HeaderTipText(price), grid.GetColumnTitle(price));
    grid.ClickHeader(price);
    EXPECT_EQ(grid.HeaderTipText(price), grid.GetColumnTitle(price) + " " + descending);
    EXPECT_EQ(grid.HeaderTipText(0), grid.GetColumnTitle(0));
    EXPECT_TRUE(grid.HeaderTipText(grid.GetColumnCount()).IsEmpty());
    // A header cell is a tool with that text; a symbol cell's row is one without text.
    grid.MoveWindow(0, 24, 600, 200);
    TOOLINFOA ti{};
    EXPECT_EQ(grid.OnToolHitTest(CPoint(2, 2), &ti), 0);
    EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACK);
    // The tip that asks takes the text on one line, however long.
    CToolTipCtrl asking;
    ASSERT_TRUE(asking.Create(&grid));
    asking.SendMessage(TTM_SETMAXTIPWIDTH, 0, 200);
    NMTTDISPINFOA tip{};
    tip.hdr.hwndFrom = asking.GetSafeHwnd();
    tip.hdr.idFrom = 0;
    tip.hdr.code = TTN_NEEDTEXTA;
    grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip.lpszText, nullptr);
    EXPECT_EQ(CString(tip.lpszText), grid.GetColumnTitle(0));
    EXPECT_EQ(asking.SendMessage(TTM_GETMAXTIPWIDTH), 32767);
    asking.DestroyWindow();
    tip.hdr.hwndFrom = nullptr;
    const INT_PTR row = grid.OnToolHitTest(CPoint(2, grid.GetHeaderHeight() + grid.GetRowHeight() + 1), &ti);
    EXPECT_EQ(row, 101);
    tip = NMTTDISPINFOA{};
    tip.hdr.idFrom = static_cast<UINT_PTR>(row);
    tip.hdr.code = TTN_NEEDTEXTA;
    grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(tip.lpszText, nullptr);
    EXPECT_EQ(grid.OnToolHitTest(CPoint(5000, 40), &ti), -1) << "past the last column";
    grid.ClickHeader(price);  // back to ascending for the round trip below
    VURModeData read;
    RoundTripMode(sorted, read);
    CAlertGrid again;
    ASSERT_TRUE(again.Create(&pane, &empty, &title, 0));
    ASSERT_TRUE(again.ApplySettings(nullptr, &read));
    EXPECT_EQ(again.GetRows().GetSortField(), kAlertFieldPrice);
    EXPECT_EQ(again.GetRows().GetSortState(), 2);
    again.Close();
  }
  // A record of neither source's caption is nobody's.
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_FALSE(grid.MatchesTriggerSource(*Alert("2330.TW", 1, 600)));
  grid.Close();
  pane.DestroyWindow();
}

// A pane that answers the grid's column notices as the time-and-sales pane does.
class NoticePane : public CWnd, public IAlertGridMenuHost {
 public:
  CAlertGrid* grid = nullptr;
  std::vector<WPARAM> kinds, commands;
  CString hovered;
  int titleAsked = 0, paneMenus = 0;
  std::vector<std::pair<CPoint, CString>> symbolMenus;
  BOOL ShowGridSymbolMenu(CPoint at, const CString& symbol) override {
    symbolMenus.emplace_back(at, symbol);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CONTEXTMENU) ++paneMenus;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void SetHoverSymbol(const CString& symbol) override { hovered = symbol; }
  void ShowTitleIfHidden() override { ++titleAsked; }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(wParam);
    return TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (grid == nullptr || nm == nullptr || nm->hwndFrom != grid->m_hWnd) return CWnd::OnNotify(wParam, lParam, result);
    kinds.push_back(wParam);
    if (wParam == GRIDN_TRACK) grid->SetFocusState(nm->code != 0);
    if (wParam == GRIDN_COLUMNWIDTH && grid->SetColumnWidth(static_cast<int>(nm->code), static_cast<int>(nm->idFrom)))
      grid->StoreColumnWidths();
    if (wParam == GRIDN_EDGEDBLCLK && grid->AutoFitColumn(static_cast<int>(nm->code))) grid->StoreColumnWidths();
    return TRUE;
  }
};

TEST_F(AlertPathTest, AColumnEdgeDraggedInTheHeaderSetsAWidthThePageKeeps) {
  NoticePane pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  const CRect title(0, 0, 600, 24), area(0, 24, 600, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  pane.grid = &grid;
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  ASSERT_GE(grid.GetColumnCount(), 3);
  const int fitted1 = grid.GetColumnWidth(1);
  int sensor = -1;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetColumnField(c) == -1) sensor = c;
  ASSERT_GT(sensor, 2);
  const int built = grid.GetColumnWidth(sensor);
  auto drag = [&](int column, int by) {
    int edge = 0;
    for (int c = 0; c <= column; ++c) edge += grid.GetColumnWidth(c);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge - 1, 5));
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge - 1 + by, 5));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge - 1 + by, 5));
  };
  const int before = grid.GetColumnWidth(0);
  drag(0, 30);
  EXPECT_EQ((std::vector<WPARAM>{GRIDN_TRACK, GRIDN_TRACK, GRIDN_COLUMNWIDTH}), pane.kinds)
      << "the pane hears the drag start and end, then the width";
  EXPECT_FALSE(grid.GetFocusState());
  EXPECT_EQ(grid.GetColumnWidth(0), before + 30);
  EXPECT_EQ(grid.GetRows().GetSortState(), 0) << "taking hold of an edge is no header click";
  EXPECT_EQ(grid.GetColumnWidth(1), fitted1);
  drag(2, -1000);
  EXPECT_EQ(grid.GetColumnWidth(2), 8) << "no column is dragged away";
  const CUIntArray* kept = settings.GetColumnWidths();
  ASSERT_GE(kept->GetSize(), grid.GetColumnCount());
  EXPECT_EQ(static_cast<int>(kept->GetAt(0)), before + 30);
  EXPECT_EQ(static_cast<int>(kept->GetAt(1)), fitted1) << "a width the user left alone stays as built";
  EXPECT_EQ(kept->GetAt(2), 8u);
  // A double click on an edge fits the column to its need, and the settings keep it.
  int edge2 = 0;
  for (int c = 0; c <= 2; ++c) edge2 += grid.GetColumnWidth(c);
  grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(edge2 - 1, 5));
  EXPECT_EQ(GRIDN_EDGEDBLCLK, pane.kinds.back());
  EXPECT_GT(grid.GetColumnWidth(2), 8);
  EXPECT_EQ(static_cast<int>(kept->GetAt(2)), grid.GetColumnWidth(2));
  drag(2, 8 - grid.GetColumnWidth(2));
  ASSERT_EQ(kept->GetAt(2), 8u);
  // A new font measures every column again, and the settings keep the new widths.
  grid.OnFontChanged();
  for (int c = 0; c < grid.GetColumnCount(); ++c) EXPECT_EQ(static_cast<int>(kept->GetAt(c)), grid.GetColumnWidth(c)) << c;
  EXPECT_GT(grid.GetColumnWidth(2), 8);
  drag(0, 30);
  const int dragged = grid.GetColumnWidth(0);
  // A long alert name widens its column; the day's reset gives back the widths as built.
  AlertItemPtr wordy = Alert("2330.TW", 1, 600, "AL000001.TW", "a sensor name far wider than its column", 7);
  wordy->recordId = "R7";
  wordy->wsText = GetTriggerSourceName(0);
  grid.OnAlertItem(wordy);
  grid.Refresh();
  ASSERT_GT(grid.GetColumnWidth(sensor), built);
  grid.SendMessage(CAlertGrid::kMsgResetAll);
  EXPECT_EQ(grid.GetColumnWidth(sensor), built);
  EXPECT_EQ(grid.GetColumnWidth(0), before);
  // The page brings the widths back, and the fit to the rows leaves them.
  VURModeData read;
  RoundTripMode(settings, read);
  CAlertGrid again;
  ASSERT_TRUE(again.Create(&pane, &area, &title, 0));
  ASSERT_TRUE(again.ApplySettings(nullptr, &read));
  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  AlertItemPtr wide = Alert("2330.TW", 1, 600, "AL000001.TW", "high", 1);
  wide->recordId = "R1";
  ASSERT_TRUE(handle->AddRecord(wide));
  usertest::Pump();
  again.Refresh();
  EXPECT_EQ(again.GetColumnWidth(0), dragged);
  EXPECT_EQ(again.GetColumnWidth(1), static_cast<int>(kept->GetAt(1)));
  again.Close();
  grid.Close();
  pane.DestroyWindow();
}

// The grid window's column table is the alert columns (the symbol columns fixed, the rest from
// the first scrolled one); it paints the header, then the rows in view, even rows on colour 58.
// The symbol's text is a link: the mouse over it marks it (leaving or a move elsewhere clears
// it); a double click searches only on a link, not on a figure.
TEST_F(AlertPathTest, TheSymbolTextIsALinkUnderTheMouse) {
  NoticePane pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  const CRect title(0, 0, 600, 24), area(0, 24, 600, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  VURModeData settings;
  settings.SetShowTitle(0);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  AlertItemPtr a = Alert("2330.TW", 1, 600, "AL000001.TW", "high", 10);
  a->recordId = "H1";
  a->wsText = GetTriggerSourceName(0);
  grid.OnAlertItem(a);
  grid.Refresh();
  ASSERT_EQ(grid.GetRowCount(), 1);
  ASSERT_EQ(grid.GetColumnField(0), kAlertFieldSymbol);
  int price = -1;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetColumnField(c) == kAlertFieldPrice) price = c;
  ASSERT_GE(price, 0);
  int priceX = 0;
  for (int c = 0; c < price; ++c) priceX += grid.GetColumnWidth(c);
  priceX += grid.GetColumnWidth(price) / 2;
  const int y = grid.GetHeaderHeight() + grid.GetRowHeight() / 2;
  auto at = [](int x, int yy) { return MAKELPARAM(x, yy); };
  grid.SendMessage(WM_MOUSEMOVE, 0, at(5, y));
  EXPECT_EQ(grid.GetHoverRow(), 0);
  EXPECT_EQ(grid.GetHoverColumn(), 0);
  EXPECT_EQ(std::string(pane.hovered), "2330.TW");  // the pane keeps the symbol under the mouse
  grid.SendMessage(WM_MOUSEMOVE, 0, at(priceX, y));
  EXPECT_EQ(grid.GetHoverColumn(), -1);
  grid.SendMessage(WM_MOUSEMOVE, 0, at(5, y));
  grid.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(grid.GetHoverRow(), -1);
  // A right click on the symbol's text opens its menu at the text's bottom left; beside the
  // text, or on a figure, the pane's own menu opens and no cell stays hovered.
  auto rightClick = [&](int x) {
    CPoint s(x, y);
    grid.ClientToScreen(&s);
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(s.x, s.y));
  };
  rightClick(5);
  ASSERT_EQ(pane.symbolMenus.size(), 1u);
  EXPECT_EQ(std::string(pane.symbolMenus[0].second), "2330.TW");
  CPoint corner(3, grid.GetHeaderHeight() + grid.GetRowHeight());
  grid.ClientToScreen(&corner);
  EXPECT_EQ(pane.symbolMenus[0].first, corner);
  EXPECT_EQ(grid.GetHoverColumn(), 0);
  EXPECT_EQ(pane.paneMenus, 0);
  const int symbolWidth = grid.GetColumnWidth(0);
  ASSERT_TRUE(grid.SetColumnWidth(0, 400));
  rightClick(390);
  EXPECT_EQ(grid.GetHoverColumn(), -1);
  ASSERT_TRUE(grid.SetColumnWidth(0, symbolWidth));
  rightClick(5);
  rightClick(priceX);
  EXPECT_EQ(grid.GetHoverColumn(), -1);
  EXPECT_EQ(pane.symbolMenus.size(), 2u);
  EXPECT_EQ(pane.paneMenus, 2);
  // Over the header its cell is lit until the mouse moves off it or leaves the window.
  grid.SendMessage(WM_MOUSEMOVE, 0, at(priceX, grid.GetHeaderHeight() / 2));
  EXPECT_EQ(grid.GetHotHeaderColumn(), price);
  grid.SendMessage(WM_MOUSEMOVE, 0, at(5, y));
  EXPECT_EQ(grid.GetHotHeaderColumn(), -1);
  grid.SendMessage(WM_MOUSEMOVE, 0, at(priceX, grid.GetHeaderHeight() / 2));
  grid.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(grid.GetHotHeaderColumn(), -1);
  // Marks are drawn by symbol only: list mode 0 registers them with empty rectangles.
  EXPECT_FALSE(grid.ShowsAlertMarks());
  grid.SetListMode(1);
  EXPECT_TRUE(grid.ShowsAlertMarks());
  {
    // Nor while the frame shows full screen without its toolbar.
    struct FullScreen : IPaintHost {
      CFrameWnd frame;
      CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
      BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
    } full;
    IPaintHost* before = GetPaintHost();
    SetPaintHost(&full);
    EXPECT_FALSE(grid.ShowsAlertMarks());
    SetPaintHost(before);
  }
  grid.SetListMode(0);
  CString typed;
  grid.SendMessage(WM_LBUTTONDBLCLK, 0, at(priceX, y));
  grid.GetSearchBar().GetEdit().GetWindowText(typed);
  EXPECT_TRUE(typed.IsEmpty());
  EXPECT_EQ(pane.titleAsked, 0);
  grid.SendMessage(WM_LBUTTONDBLCLK, 0, at(5, y));
  grid.GetSearchBar().GetEdit().GetWindowText(typed);
  EXPECT_EQ(std::string(typed), "2330");
  // The search shows in the title band: the pane is asked to show its title if it is hidden.
  EXPECT_EQ(pane.titleAsked, 1);
  // A right click on a symbol the symbol table does not know opens no menu, its own nor the
  // pane's; the pane still keeps the symbol.
  grid.OnSearch(0, "");
  AlertItemPtr unknown = Alert("ZZ99.TW", 1, 600, "AL000001.TW", "high", 11);
  unknown->recordId = "H2";
  unknown->wsText = GetTriggerSourceName(0);
  grid.OnAlertItem(unknown);
  grid.Refresh();
  ASSERT_EQ(grid.GetRowCount(), 2);
  const size_t symbolMenus = pane.symbolMenus.size();
  const int paneMenus = pane.paneMenus;
  rightClick(5);
  EXPECT_EQ(std::string(pane.hovered), "ZZ99.TW");
  EXPECT_EQ(grid.GetHoverColumn(), 0);
  EXPECT_EQ(pane.symbolMenus.size(), symbolMenus);
  EXPECT_EQ(pane.paneMenus, paneMenus);
  grid.Close();
  pane.DestroyWindow();
}

TEST_F(AlertPathTest, TheGridsColumnTableIsTheAlertColumnsAndItPaintsTheRowsInView) {
  NoticePane pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  const CRect title(0, 0, 600, 24), area(0, 24, 600, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  for (int i = 0; i < 2; ++i) {
    AlertItemPtr a = Alert("2330.TW", 1, 600, "AL000001.TW", "high", 10 + i);
    a->recordId.Format("G%d", i);
    a->wsText = GetTriggerSourceName(1);
    grid.OnAlertItem(a);
  }
  grid.Refresh();
  ASSERT_EQ(grid.GetRowCount(), 2);
  CGridWnd& table = grid;
  const int lead = grid.GetLeadColumnCount();
  for (int first : {lead, lead + 1}) {
    SCOPED_TRACE(first);
    grid.ScrollToColumn(first);
    table.RecalcLayout();
    ASSERT_EQ(table.GetColumnCount(), grid.GetColumnCount());
    EXPECT_EQ(table.GetFixedColumns(), lead);
    EXPECT_EQ(table.GetFirstColumn(), grid.GetFirstColumn());
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      CGridColumn info;
      ASSERT_TRUE(table.GetColumnInfo(c, &info));
      EXPECT_EQ(std::string(info.title), std::string(grid.GetColumnTitle(c))) << c;
      EXPECT_EQ(info.width, grid.GetColumnWidth(c)) << c;
    }
  }
  CDC* dc = GetGridMemDC(600, 300, TRUE);
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect(CRect(0, 0, 600, 300), RGB(1, 2, 3));
  grid.Print(dc, 1);
  const int h = grid.GetHeaderHeight(), r = grid.GetRowHeight();
  const struct {
    int y;
    COLORREF color;
  } kRows[] = {{24 + h + r / 2, RGB(24, 24, 24)}, {24 + h + r + r / 2, RGB(0, 0, 0)}, {24 + h + 2 * r + r / 2, RGB(0, 0, 0)}};
  for (const auto& row : kRows) EXPECT_EQ(dc->GetPixel(1, row.y), row.color) << row.y;
  grid.Close();
  pane.DestroyWindow();
}

TEST(AlertGridNotices, OnlyTheAlertServersListNoticeNumberTwoAsksForARefresh) {
  const struct {
    int kind, type;
    const char* text;
    BOOL refresh;
  } cases[] = {
      {3, 18, "2 alerts", TRUE}, {3, 18, "2", TRUE},  {3, 18, "1 alerts", FALSE}, {3, 18, "", FALSE},
      {3, 18, "x 2", FALSE},     {3, 17, "2 x", FALSE}, {2, 18, "2 x", FALSE},
  };
  for (const auto& c : cases) {
    std::vector<char> record(512, 0);
    std::memcpy(record.data() + 72, &c.type, sizeof c.type);
    std::strcpy(record.data() + 76, c.text);
    EXPECT_EQ(CAlertGrid::IsAlertRefreshNotice(c.kind, record.data()), c.refresh) << c.kind << " " << c.type << " " << c.text;
  }
  EXPECT_FALSE(CAlertGrid::IsAlertRefreshNotice(3, nullptr));
  // A text filling the record to its end is read no further.
  std::vector<char> full(512, '2');
  const int type = 18;
  std::memcpy(full.data() + 72, &type, sizeof type);
  EXPECT_FALSE(CAlertGrid::IsAlertRefreshNotice(3, full.data()));
}

TEST_F(AlertPathTest, TheGridLeavesThePanesScrollBarItsColumnWhileRowsOrColumnsAreOutOfView) {
  NoticePane pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 2000, 600), nullptr, 0));
  CAlertGrid grid;
  const CRect title(0, 0, 2000, 24);
  ASSERT_TRUE(grid.Create(&pane, &title, &title, 0));
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  for (int i = 0; i < 6; ++i) {
    AlertItemPtr a = Alert("2330.TW", 1, 600, "AL000001.TW", "high", 10 + i);
    a->recordId.Format("R%d", i);
    a->wsText = GetTriggerSourceName(1);
    grid.OnAlertItem(a);
  }
  grid.Refresh();
  ASSERT_EQ(grid.GetRowCount(), 6);
  const struct {
    int width, height;
    bool narrowed;
  } cases[] = {{2000, 600, false}, {120, 600, true}, {2000, 24 + 60, true}};
  for (const auto& c : cases) {
    const CRect client(0, 0, c.width, c.height);
    grid.Layout(&client, &title, 0);
    CRect rc;
    grid.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), c.narrowed ? c.width - 16 : c.width) << c.width << "x" << c.height;
  }
  grid.Close();
  pane.DestroyWindow();
}

TEST_F(AlertPathTest, TheSortedHeaderCellShowsARaisedTriangleUpWhileAscending) {
  NoticePane pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  const CRect title(0, 0, 600, 24), area(0, 24, 600, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  VURModeData settings;
  settings.SetSortField(1);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  int price = -1;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetColumnField(c) == kAlertFieldPrice) price = c;
  ASSERT_GE(price, 0);
  const CRect cell(0, 0, 80, 24), text(3, 1, 77, 23);
  CDC* dc = GetGridMemDC(100, 30, TRUE);
  ASSERT_NE(dc, nullptr);
  // A press sorts on its release inside the same header cell; released elsewhere it does not
  // (a sort fits the columns again: the cell is found afresh each time).
  int x = 0;
  auto priceMiddle = [&]() {
    x = 0;
    for (int c = 0; c < price; ++c) x += grid.GetColumnWidth(c);
    x += grid.GetColumnWidth(price) / 2;
  };
  const int header = grid.GetHeaderHeight() / 2, below = grid.GetHeaderHeight() + 30;
  const struct {
    int upY, state;
  } presses[] = {{below, 0}, {header, 1}, {below, 1}, {header, 2}};
  for (const auto& p : presses) {
    priceMiddle();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, header));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, p.upY));
    EXPECT_EQ(grid.GetRows().GetSortState(), p.state) << p.upY;
  }
  EXPECT_EQ(CAlertGrid::SortArrowBox(text, 8), CRect(66, 3, 74, 16));
  const CRect box = CAlertGrid::SortArrowBox(text, grid.GetArrowWidth());
  ASSERT_GT(box.left, text.left);
  const int mid = box.left + box.Width() / 2, third = box.top + box.Height() / 3;
  // Descending: the top edge dark; ascending: the bottom edge light.
  const struct {
    int state, y;
    COLORREF want;
  } cases[] = {{1, third, RGB(0, 0, 0)}, {2, box.bottom, RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    while (grid.GetRows().GetSortState() != c.state) grid.ClickHeader(price);
    dc->FillSolidRect(CRect(0, 0, 100, 30), RGB(1, 2, 3));
    grid.DrawHeaderCell(price, &cell, dc);
    EXPECT_EQ(dc->GetPixel(mid, c.y), c.want) << c.state;
  }
  grid.Close();
  pane.DestroyWindow();
}

// New tick-size rules (the quote library's notice 15) are read again at their next use; other
// notices keep the rules read.
TEST_F(AlertPathTest, TheTickRulesNoticeReadsTheRulesAgain) {
  CAlertGrid grid;
  const struct {
    int kind;
    bool kept;
  } cases[] = {{1, true}, {2, true}, {12, true}, {15, false}};
  for (const auto& c : cases) {
    GetSpreadRuleTable()->Reset();
    const short rule = 1;
    int decimals = 2;
    GetTickSize(1000, &decimals, &rule, nullptr);
    ASSERT_GT(GetSpreadRuleTable()->GetCount(), 0);
    EXPECT_EQ(grid.OnDataNotify(c.kind, nullptr), 0);
    EXPECT_EQ(GetSpreadRuleTable()->GetCount() > 0, c.kept) << c.kind;
  }
  // New settings read the rules again too.
  const short rule = 1;
  int decimals = 2;
  GetTickSize(1000, &decimals, &rule, nullptr);
  ASSERT_GT(GetSpreadRuleTable()->GetCount(), 0);
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_EQ(GetSpreadRuleTable()->GetCount(), 0);
  grid.Close();
  GetSpreadRuleTable()->Reset();
}

// The list-mode buttons wear the scheme's colours, again after a new colour set, and the
// pressed one is the mode shown.
TEST_F(AlertPathTest, TheListModeButtonsTakeTheSchemesColoursAndShowTheMode) {
  struct Host : IPaintHost {
    CColorScheme scheme;
    CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  } host;
  ASSERT_TRUE(host.scheme.LoadStyle(0));
  IPaintHost* before = GetPaintHost();
  SetPaintHost(&host);
  NoticePane pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  const CRect title(0, 0, 600, 24), area(0, 24, 600, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  for (int pass = 0; pass < 2; ++pass) {
    for (int mode : {0, 1}) {
      CGoxTwoStateTextBtn& b = grid.GetModeButton(mode);
      EXPECT_EQ(b.GetFaceColor(0), host.scheme.GetColor(480)) << pass;
      EXPECT_EQ(b.GetFaceColor(1), host.scheme.GetColor(481)) << pass;
      EXPECT_EQ(b.GetTextColor(0), host.scheme.GetColor(482)) << pass;
      EXPECT_EQ(b.GetTextColor(1), host.scheme.GetColor(483)) << pass;
    }
    ASSERT_TRUE(host.scheme.LoadStyle(1));
    grid.OnColorSchemeChanged();
  }
  // Their font is the text face a size smaller.
  ASSERT_TRUE(grid.GetSmallFont() != nullptr && grid.GetTextFont() != nullptr);
  EXPECT_LT(grid.GetSmallFont()->GetHeight(), grid.GetTextFont()->GetHeight());
  EXPECT_EQ(grid.GetModeButton(0).GetFont(), grid.GetSmallFont()->GetFont());
  for (int mode : {1, 0}) {
    grid.SetListMode(mode);
    EXPECT_EQ(grid.GetModeButton(mode).GetCheck(), 1) << mode;
    EXPECT_EQ(grid.GetModeButton(1 - mode).GetCheck(), 0) << mode;
  }
  // A printed pane shows the buttons where they stand, the pressed one in its face.
  pane.ShowWindow(SW_SHOWNA);
  grid.Layout(&area, &title, 0);
  {
    // Each button is three ideographs and two blanks wide in that font.
    CClientDC measure(&grid);
    CRect all;
    grid.GetModeButton(0).GetWindowRect(&all);
    EXPECT_EQ(all.Width(), static_cast<int>(grid.GetSmallFont()->DoCalcTextSize(&measure, Utf8ToAcp("國國國  ").c_str()).cx));
  }
  CRect pressed;
  grid.GetModeButton(0).GetWindowRect(&pressed);
  pane.ScreenToClient(&pressed);
  ASSERT_FALSE(pressed.IsRectEmpty());
  CDC* dc = GetGridMemDC(600, 300, TRUE);
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect(CRect(0, 0, 600, 300), RGB(1, 2, 3));
  grid.Print(dc, 1);
  EXPECT_EQ(dc->GetPixel(pressed.left + 2, pressed.top + 2), host.scheme.GetColor(481));
  // The header band keeps the header's colour past the last column, the grid below its own.
  int columns = 0;
  for (int c = 0; c < grid.GetColumnCount(); ++c) columns += grid.GetColumnWidth(c);
  ASSERT_LT(columns + 5, area.Width());
  EXPECT_EQ(dc->GetPixel(area.right - 3, area.top + grid.GetHeaderHeight() / 2), host.scheme.GetColor(50));
  EXPECT_EQ(dc->GetPixel(area.right - 3, area.bottom - 3), host.scheme.GetColor(20));
  grid.Close();
  pane.DestroyWindow();
  SetPaintHost(before);
}

TEST(AlertGridColumns, DefaultWidthsByField) {
  // Widths by bytes: 10 a byte in the text font ("國" 20), 6 in the digit font ("8" 6).
  auto measure = [](const CString& t, int font) { return t.GetLength() * (font == 0 ? 10 : 6); };
  struct Case {
    int field;
    const char* caption;
    bool marks;
    int want;
  };
  const Case cases[] = {
      {1, "代碼", false, 48},                     // the caption and 8
      {208, "一個很長很長的代碼標題", false, 128},  // never more than six ideographs and 8
      {2, "名稱", true, 84},                      // room for the mark
      {2, "名稱", false, 64},
      {38, "5", false, 22},                       // measured as "+5"
      {38, "x", false, 16},
      {78, "漲跌", false, 37},
      {79, "幅度", false, 32},
      {103, "買賣", false, 43},
      {51, "單量", false, 34},                    // a figure: one digit of room
      {80, "x", false, 84},
      {126, "x", false, 76},
      {253, "x", false, 34},
      {159, "x", false, 52},
      {3, "x", false, 70},
      {47, "時間", false, 61},
      {-1, "觸發", false, 31},                    // any other field: half a digit
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, AlertFieldDefaultWidth(c.field, ACP(c.caption), measure, c.marks)) << c.field << " " << c.caption;
  EXPECT_EQ(0, AlertFieldDefaultWidth(1, "x", [](const CString&, int) { return 0; }, false)) << "no font, no width";
  // Full screen without the toolbar: a 4-byte symbol or name caption gets a full-width space in
  // its middle; longer captions and other fields are measured as they are.
  const Case wide[] = {{1, "代碼", false, 68}, {2, "名稱", false, 84}, {1, "代碼x", false, 58}, {51, "單量", false, 34}};
  for (const Case& c : wide)
    EXPECT_EQ(c.want, AlertFieldDefaultWidth(c.field, ACP(c.caption), measure, c.marks, true)) << c.field << " " << c.caption;
}

TEST_F(AlertPathTest, AutoColWidensForNewAlertsAndRefitsTheUsersColumnsOnATabChange) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300), nullptr, 0));
  const CRect title(0, 0, 600, 24), area(0, 24, 600, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  VURModeData settings;
  settings.SetAutoCol(0);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_EQ(1, settings.GetAutoCol()) << "without widths of the user's the columns fit";
  int sensor = -1;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetColumnField(c) == -1) sensor = c;
  ASSERT_GE(sensor, 0);
  CUIntArray* kept = settings.GetColumnWidths();
  kept->SetSize(grid.GetColumnCount());
  kept->SetAt(sensor, 20);
  int n = 0;
  auto wordy = [&]() {
    AlertItemPtr a = Alert("2330.TW", 1, 600, "AL000001.TW", "a sensor name far wider than its column", 7);
    a->recordId.Format("W%d", ++n);
    a->wsText = GetTriggerSourceName(1);
    grid.OnAlertItem(a);
    grid.Refresh();
  };
  // Off (kept off while the user has widths): the user's width holds.
  settings.SetAutoCol(0);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_EQ(0, settings.GetAutoCol());
  wordy();
  EXPECT_EQ(20, grid.GetColumnWidth(sensor));
  // A switch of the list mode widens the columns to the rows in view; the settings keep theirs.
  ASSERT_TRUE(grid.OnPaneCommand(CAlertGrid::kBySymbolButtonId, BN_CLICKED));
  EXPECT_GT(grid.GetColumnWidth(sensor), 20);
  EXPECT_EQ(20u, kept->GetAt(sensor));
  ASSERT_TRUE(grid.OnPaneCommand(CAlertGrid::kAllButtonId, BN_CLICKED));
  // On: a new alert widens the column, the page keeps the user's width.
  settings.SetAutoCol(1);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_EQ(20, grid.GetColumnWidth(sensor));
  wordy();
  const int grown = grid.GetColumnWidth(sensor);
  EXPECT_GT(grown, 20);
  EXPECT_EQ(20u, kept->GetAt(sensor));
  // A tab change fits it, and the page keeps the fitted width.
  grid.SelectTab(0);
  EXPECT_EQ(grown, grid.GetColumnWidth(sensor));
  EXPECT_EQ(static_cast<UINT>(grown), kept->GetAt(sensor));
  grid.Close();
  pane.DestroyWindow();
}

// The exchange cell names the symbol's exchange, its value the exchange's place in the quote
// service's table (the exchange id when the table lacks it).
TEST_F(AlertPathTest, TheExchangeCellShowsTheSymbolsExchangeAndItsPlaceInTheTable) {
  // The test source's exchanges: the stock exchange, the over-the-counter market, the futures.
  CAlertGrid grid;
  const struct {
    const char* symbol;
    int value;
    const char* text;
  } cases[] = {{"2330.TW", 0, "臺灣證券交易所"}, {"6488.TW", 1, "櫃買中心"}, {"9999.TW", 0, nullptr}};
  for (const auto& c : cases) {
    CString text;
    EXPECT_EQ(grid.CellText(*Alert(c.symbol, 1, 600), kAlertFieldExchange, &text), c.value) << c.symbol;
    EXPECT_EQ(text, c.text ? CString(ACP(c.text)) : AlertEmptyCellText()) << c.symbol;
  }
}

// The history answer widens every column to its widest cell in view while "AutoCol" is on, and
// the settings keep those widths; with it off the widths stay as built.
TEST_F(AlertPathTest, TheHistoryWidensTheColumnsToItsRowsWhileAutoColIsOn) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300), nullptr, 0));
  const CRect title(0, 0, 900, 24), area(0, 24, 900, 224);
  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  AlertItemPtr wordy = Alert("2330.TW", 1, 600, "AL000001.TW", "a sensor name far wider than its column", 3);
  wordy->recordId = "H3";
  wordy->wsText = GetTriggerSourceName(0);
  ASSERT_TRUE(handle->AddRecord(wordy));
  for (int autoCol : {0, 1}) {
    CAlertGrid grid;
    ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
    VURModeData settings;
    CUIntArray* kept = settings.GetColumnWidths();
    kept->SetSize(9);
    kept->SetAt(0, 40);  // a width of the user's keeps "AutoCol" as the settings have it
    settings.SetAutoCol(autoCol);
    ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
    int sensor = -1;
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      if (grid.GetColumnField(c) == -1) sensor = c;
    ASSERT_GE(sensor, 0);
    const int built = grid.GetColumnWidth(sensor);
    usertest::Pump();
    ASSERT_EQ(grid.GetRowCount(), 1);
    if (autoCol == 0) {
      EXPECT_EQ(grid.GetColumnWidth(sensor), built);
    } else {
      CClientDC dc(&grid);
      const int want = static_cast<int>(grid.GetTextFont()->DoCalcTextSize(&dc, wordy->sensorName).cx) + grid.GetDigitWidth() / 2;
      EXPECT_EQ(grid.GetColumnWidth(sensor), want);
      EXPECT_EQ(static_cast<int>(kept->GetAt(sensor)), want);
    }
    grid.Close();
  }
  pane.DestroyWindow();
}

// A fit gives a column the larger of its caption's room and its widest cell in view: the cell's
// text (a change in the digit font with two digits of margin, signed or, with the arrows, its
// absolute value), never less than the measured caption and a "國". The settings keep it.
TEST_F(AlertPathTest, AFitMeasuresTheCellsInViewWithTheirFieldsMargins) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300), nullptr, 0));
  const CRect title(0, 0, 900, 24), area(0, 24, 900, 224);
  for (int arrows : {0, 1}) {
    CAlertGrid grid;
    ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
    VURModeData settings;
    settings.SetShowUpDownSymbol(arrows);
    ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
    ASSERT_GT(grid.GetDigitWidth(), 0);
    AlertItemPtr a = Alert("2330.TW", 2, 1.0);
    a->previousClose = 8888888.0;
    a->recordId = "C1";
    a->wsText = GetTriggerSourceName(1);
    grid.OnAlertItem(a);
    grid.Refresh();
    grid.SelectTab(0);
    CClientDC dc(&grid);
    const int g = grid.GetDigitWidth();
    const CUIntArray* kept = settings.GetColumnWidths();
    bool sawChange = false;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const int f = grid.GetColumnField(c);
      if (f != kAlertFieldChange && f != kAlertFieldPrice) continue;
      CString text;
      grid.CellText(*a, f, &text);
      if (f == kAlertFieldChange) {
        EXPECT_EQ(text.Left(1) == "-", arrows == 0) << "the arrow shows the sign";
      }
      const int cell = static_cast<int>(grid.GetDigitFont()->DoCalcTextSize(&dc, text).cx) +
                       (f == kAlertFieldChange ? 2 * g : g / 2);
      const int captionNeed = grid.GetCaptionMeasure(f == kAlertFieldChange ? 4 : 3) + grid.GetCharWidth();
      int caption = 0;
      grid.GetCaptionWidth(c, &caption);
      EXPECT_EQ(grid.GetColumnWidth(c), std::max({cell, captionNeed, caption})) << f << " arrows " << arrows;
      EXPECT_EQ(static_cast<int>(kept->GetAt(c)), grid.GetColumnWidth(c));
      sawChange = sawChange || (f == kAlertFieldChange && cell > captionNeed);
    }
    EXPECT_TRUE(sawChange);
    grid.Close();
  }
  pane.DestroyWindow();
}

// The grid columns follow the settings columns: the symbol and name, then the alert numbers,
// where number 10 has no grid column; a width of 0 becomes the field's default and the settings
// keep it; a fit without force keeps a set width; the header follows "ShowHeader".
TEST_F(AlertPathTest, ColumnsFollowTheSettingsColumnsAndTakeTheirDefaultWidths) {
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300), nullptr, 0));
  const CRect title(0, 0, 900, 24), area(0, 24, 900, 224);
  CAlertGrid grid;
  ASSERT_TRUE(grid.Create(&pane, &area, &title, 0));
  EXPECT_FALSE(grid.MeasureFonts()) << "no settings, no measures";
  VURModeData settings;
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  CUIntArray* kept = settings.GetColumnWidths();
  ASSERT_EQ(grid.GetColumnCount(), 9);
  for (int c = 0; c < 9; ++c) {
    const int want = grid.GetFieldWidth(grid.GetColumnField(c), grid.GetColumnTitle(c));
    EXPECT_GT(want, 0) << c;
    EXPECT_EQ(static_cast<int>(kept->GetAt(c)), want) << c;
    EXPECT_EQ(grid.GetColumnWidth(c), want) << c;
  }
  EXPECT_EQ(grid.GetInitWidths().size(), 9u);
  // The measures: "國" in the text font, "8" in the digit font, each caption in the text font.
  {
    CClientDC dc(&pane);
    EXPECT_TRUE(grid.MeasureFonts());
    EXPECT_EQ(grid.GetCharWidth(), static_cast<int>(grid.GetTextFont()->DoCalcTextSize(&dc, ACP("國")).cx));
    EXPECT_EQ(grid.GetDigitWidth(), static_cast<int>(grid.GetDigitFont()->DoCalcTextSize(&dc, "8").cx));
    CString sensor;
    ASSERT_TRUE(sensor.LoadString(63856));
    EXPECT_EQ(grid.GetCaptionMeasure(16), static_cast<int>(grid.GetTextFont()->DoCalcTextSize(&dc, sensor).cx));
  }
  // Number 10 between two others: the settings columns after it keep their own widths.
  CStringArray fields;
  for (const char* f : {"3", "10", "4"}) fields.Add(f);
  settings.SetAlertCheckField(fields);
  kept->RemoveAll();
  kept->SetSize(5);
  kept->SetAt(4, 77);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  ASSERT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(grid.GetColumnField(3), kAlertFieldChange);
  EXPECT_EQ(grid.GetColumnWidth(3), 77);
  EXPECT_GT(kept->GetAt(3), 0u) << "number 10 has a width of its own in the settings";
  ASSERT_TRUE(grid.AutoFitColumn(3));
  EXPECT_EQ(static_cast<int>(kept->GetAt(4)), grid.GetColumnWidth(3));
  const UINT ten = kept->GetAt(3);
  // Without force a set width stays; an unset one takes the need.
  kept->SetAt(2, 50);
  grid.FitColumn(2, FALSE);
  EXPECT_EQ(grid.GetColumnWidth(2), 50);
  kept->SetAt(2, 0);
  grid.FitColumn(2, FALSE);
  int caption = 0;
  grid.GetCaptionWidth(2, &caption);
  EXPECT_GE(grid.GetColumnWidth(2), caption);
  EXPECT_GT(grid.GetColumnWidth(2), 0);
  EXPECT_EQ(static_cast<int>(kept->GetAt(2)), grid.GetColumnWidth(2));
  EXPECT_EQ(kept->GetAt(3), ten);
  // The header.
  EXPECT_GT(grid.GetHeaderHeight(), 0);
  settings.SetShowHeader(0);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_EQ(grid.GetHeaderHeight(), 0);
  settings.SetShowHeader(1);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  EXPECT_GT(grid.GetHeaderHeight(), 0);
  // Message 1659 takes the fonts afresh from the settings, with their measures.
  settings.SetFontSize(12);
  ASSERT_TRUE(grid.ApplySettings(nullptr, &settings));
  const int rowHeight = grid.GetRowHeight(), digit = grid.GetDigitWidth();
  settings.SetFontSize(28);
  EXPECT_EQ(grid.SendMessage(CAlertGrid::kMsgRowsChanged), 1);
  EXPECT_GT(grid.GetRowHeight(), rowHeight);
  EXPECT_GT(grid.GetDigitWidth(), digit);
  grid.Close();
  pane.DestroyWindow();
}

// A mainland signal's class comes from the symbol table: its exchange and its share class.
class SignalClassTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src_.Info(src_.AddSymbol("000858.SZ", "WLY", QUOTE_EXCH_SZ, QUOTE_TYPE_CNSTOCK, 1, 15000)).subExchange = "A";
    src_.Info(src_.AddSymbol("900901.SH", "YD", QUOTE_EXCH_SH, QUOTE_TYPE_CNSTOCK, 1, 3000)).subExchange = "B";
    src_.AddSymbol("000001.SH", "SHI", QUOTE_EXCH_CHINA, QUOTE_TYPE_INDEX, 3, 300000);  // no share class
    src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 60000);
    src_.AddSymbol("HSI.hk", "HSI", QUOTE_EXCH_HK, QUOTE_TYPE_INDEX, 2, 1700000);
    src_.AddSymbol("HSIF.hk", "HSI futures", QUOTE_EXCH_HK, QUOTE_TYPE_FUTURES, 2, 1700000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  void TearDown() override {
    HalpFini();
    UserTest::TearDown();
  }
  CHalpTestSource src_;
};

TEST_F(SignalClassTest, AMainlandSignalTakesItsExchangeAndShareClassFromTheSymbolTable) {
  struct {
    const char* symbol;
    int market, want;
  } cases[] = {{"000858.SZ", 8, 2}, {"900901.SH", 8, 1}, {"000001.SH", 8, -1}, {"9999.SH", 8, -1},
               {"000858.SZ", 9, -1}, {"000858.SZ", 1, 5}, {"000858.SZ", 0, 2}};
  for (const auto& c : cases) EXPECT_EQ(SignalFilter::ClassOf(c.symbol, c.market), c.want) << c.symbol << " " << c.market;
}

// The exchange filter takes a symbol's market from the symbol table (Hong Kong's ids end in a
// lower-case ".hk"), and within Hong Kong its stocks or its futures and options by type.
TEST_F(SignalClassTest, TheExchangeFilterTakesTheMarketAndTypeFromTheSymbolTable) {
  SignalFilter stocks, derivatives, mainland;
  stocks.byExchange = derivatives.byExchange = mainland.byExchange = true;
  stocks.markets = derivatives.markets = {7};
  stocks.hkStock = derivatives.hkFutOpt = true;
  mainland.markets = {8, 9};
  mainland.shenzhen = true;
  struct {
    const SignalFilter* filter;
    const char* symbol;
    bool want;
  } cases[] = {{&stocks, "0005.hk", true},      {&stocks, "HSI.hk", false},     {&stocks, "HSIF.hk", false},
               {&derivatives, "HSIF.hk", true}, {&derivatives, "0005.hk", false}, {&stocks, "0006.hk", false},
               {&mainland, "000858.SZ", true},  {&mainland, "900901.SH", false}};
  for (const auto& c : cases) EXPECT_EQ(c.filter->Passes(c.symbol), c.want) << c.symbol;
}

TEST_F(AlertPathTest, TheSignalFilterLetsThroughTheTickedExchangesAndTheWatchList) {
  SignalFilter tseOnly, hkOnly, listed;
  tseOnly.byExchange = hkOnly.byExchange = true;
  tseOnly.tse = hkOnly.tse = hkOnly.hkStock = true;
  tseOnly.markets = {1};
  hkOnly.markets = {7};
  listed.byWatchList = true;
  listed.watch = {"2330.TW"};
  struct {
    const SignalFilter* filter;
    const char* symbol;
    bool want;
  } cases[] = {{&tseOnly, "2330.TW", true},  {&tseOnly, "6488.TW", false}, {&tseOnly, "9999.TW", false},
               {&hkOnly, "2330.TW", false},  {&listed, "2330.tw", true},   {&listed, "6488.TW", false}};
  for (const auto& c : cases) EXPECT_EQ(c.filter->Passes(c.symbol), c.want) << c.symbol;
  // The pane's settings make the filter: an alert of a symbol outside it never reaches the list.
  CSignalModeData settings;
  CStringArray ids;
  ids.Add(kUserAlertSensorId);
  settings.SetAlertIDs(ids);
  settings.m_nFilterByExch = 1;
  settings.m_nTSE = 0;  // over-the-counter symbols only
  settings.m_nOTC = 1;
  CUIntArray markets;
  markets.Add(1);
  settings.SetExchIDs(markets);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  for (const char* symbol : {"2330.TW", "6488.TW"}) {
    AlertItemPtr a = Alert(symbol, 1, 600, kUserAlertSensorId, "mine", 1);
    a->recordId = symbol;
    signals.OnAlertItem(a);
  }
  EXPECT_EQ(signals.TakeArrived(), 1);
  ASSERT_EQ(signals.GetSignalCount(), 1);
  EXPECT_EQ(signals.GetSignals().front()->symbol, "6488.TW");
  signals.OnDestroy();
}

TEST_F(AlertPathTest, TheBuiltInGroupsPassByTheirMarketsConditions) {
  auto condition = [](int market, int kind, int enabled, std::vector<int> params) {
    CAlertCondition c;
    c.Market = market;
    c.Kind = kind;
    c.Enabled = enabled;
    c.Params = std::move(params);
    return c;
  };
  SignalFilter filter;
  filter.conditions = {condition(1, 1, 0, {100}), condition(1, 1, 1, {300}), condition(1, 0, 1, {5000}), condition(7, 0, 1, {2})};
  auto item = [](const char* id, const char* symbol, short market, int volume, int value2) {
    CSignalItem i;
    i.alertID = id;
    i.symbol = symbol;
    i.market = market;
    i.volume = volume;
    i.value2 = value2;
    return i;
  };
  struct {
    CSignalItem item;
    bool want;
  } cases[] = {
      {item("AL000135.TW", "2330.TW", 1, 300, 100), false},  // 300 is not above 100 x 3.00
      {item("AL000135.TW", "2330.TW", 1, 301, 100), true},
      {item("AL000134.TW", "2330.TW", 1, 5, 0), false},      // 5 lots of 1000 shares: 5000, not above
      {item("AL000134.TW", "2330.TW", 1, 6, 0), true},
      {item("AL000134.TW", "9999.TW", 1, 600, 0), false},    // no lot size without the symbol
      {item("AL000057.HK", "2330.TW", 7, 20, 0), false},     // Hong Kong: 2 x 10000 shares
      {item("AL000057.HK", "2330.TW", 7, 21, 0), true},
      {item("AL000058.HK", "2330.TW", 7, 1, 0), true},       // no condition: above 0
      {item("AL000001.TW", "9999.TW", 1, 0, 0), true},       // not a built-in group
  };
  for (const auto& c : cases)
    EXPECT_EQ(filter.PassesCondition(c.item), c.want ? TRUE : FALSE) << c.item.alertID << " " << c.item.volume;
  // The pane's settings give the conditions: of two big deals only the one above 25000 shares
  // comes.
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000134.TW");
  settings.SetAlertIDs(ids);
  settings.SetConditions({condition(1, 0, 1, {25000})});
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  auto batch = std::make_shared<CSignalItemList>();
  for (int lots : {25, 30}) {
    auto i = std::make_shared<CSignalItem>(item("AL000134.TW", "2330.TW", 1, lots, 0));
    i->index = static_cast<unsigned>(lots);
    batch->push_back(i);
  }
  signals.OnSignalCallBack("AL000134.TW", 2, batch);
  signals.WaitIdle();
  EXPECT_EQ(signals.TakeArrived(), 1);
  ASSERT_EQ(signals.GetSignalCount(), 1);
  EXPECT_EQ(signals.GetSignals().front()->volume, "30");
  signals.OnDestroy();
}

TEST_F(AlertPathTest, ThePriceAndAverageVolumeFloorsOfATaiwanSymbolFilter) {
  // The last five whole days average 2800 lots; today's unfinished bar does not count.
  std::vector<QuoteBar> days;
  for (int d : {20240527, 20240528, 20240529, 20240530, 20240531, 20240603}) {
    QuoteBar b;
    b.date = d;
    b.volume = d == 20240603 ? 90000 : d % 2 ? 2000 : 4000;
    days.push_back(b);
  }
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  EXPECT_DOUBLE_EQ(SignalAverageVolume("2330.TW"), 2800.0);
  EXPECT_DOUBLE_EQ(SignalAverageVolume("6488.TW"), 0.0);

  SignalFilter price, volume, hk;
  price.price[5] = {true, 60000};  // 600.00
  volume.avgVolume[5] = {true, 2500};
  hk.price[4] = {true, 50};
  auto avg = [](const CString& s) { return s == "2330.TW" ? 2800.0 : 0.0; };
  struct {
    const SignalFilter* filter;
    const char* symbol;
    int priceValue;  // two decimals
    bool want;
  } cases[] = {{&price, "2330.TW", 59900, false}, {&price, "2330.TW", 60000, true}, {&price, "2330.TW", 0, false},
               {&volume, "2330.TW", 1, true},     {&volume, "6488.TW", 99999, false},
               // A floor of another class does not touch a Taiwan symbol.
               {&price, "0005.HK", 1, true},
               // Other markets' prices meet ten times the floor.
               {&hk, "0005.HK", 500, true}, {&hk, "0005.HK", 499, false}, {&hk, "2330.TW", 1, true}};
  for (const auto& c : cases) EXPECT_EQ(c.filter->PassesFloors(c.symbol, c.priceValue, avg), c.want) << c.symbol << " " << c.priceValue;
  // A signal's class follows the market it came with, not the symbol's suffix; a market of no
  // class skips the floors.
  EXPECT_FALSE(hk.PassesFloors("2330.TW", 1, avg, 7));
  EXPECT_TRUE(price.PassesFloors("2330.TW", 1, avg, 7));
  EXPECT_FALSE(price.PassesFloors("0005.HK", 1, avg, 1));
  EXPECT_TRUE(price.PassesFloors("2330.TW", 1, avg, 9));
  EXPECT_EQ(SignalFilter::ClassOf("2330.TW", 8), -1) << "a Taiwan symbol has no mainland class";

  // The settings' floors reach the pane's signals: the alert below the price floor stays out.
  CSignalModeData settings;
  CStringArray ids;
  ids.Add(kUserAlertSensorId);
  settings.SetAlertIDs(ids);
  settings.SetFilterByPrice(1, 5);
  settings.SetPrice(58000, 5);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  for (double p : {579.0, 590.5}) {
    AlertItemPtr a = Alert("2330.TW", 1, p, kUserAlertSensorId, "mine", static_cast<int>(p));
    a->recordId.Format("%g", p);
    signals.OnAlertItem(a);
  }
  EXPECT_EQ(signals.TakeArrived(), 1);
  ASSERT_EQ(signals.GetSignalCount(), 1);
  EXPECT_EQ(signals.GetSignals().front()->priceValue, 59050);
  // With the volume floor on, the day bars decide: 2800 lots falls short of 5000.
  settings.SetFilterByPrice(0, 5);
  settings.SetFilterByAvgVol(1, 5);
  settings.SetAvgVol(5000, 5);
  signals.SetModeData(&settings);
  AlertItemPtr a = Alert("2330.TW", 1, 600, kUserAlertSensorId, "mine", 7);
  a->recordId = "v";
  signals.OnAlertItem(a);
  EXPECT_EQ(signals.TakeArrived(), 0);
  signals.OnDestroy();
}

class SourceCheckListTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
  }
  static void Ok(CDialog& dlg) { dlg.SendMessage(WM_COMMAND, IDOK, 0); }
};

TEST_F(SourceCheckListTest, TickedItemsComeBackAndOkWithoutOneKeepsTheDialog) {
  using Items = std::vector<std::pair<CString, bool>>;
  const std::vector<CSourceCheckListDlg::Item> items = {{"A", 1}, {"B", 0}, {"C", -1}};
  {
    // Confirmed at once: every item but the disabled one, with its state.
    CSourceCheckListDlg dlg(nullptr);
    dlg.SetItems(items);
    int asked = 0;
    dlg.SetNoSelectionHandler([&] { return ++asked > 0; });
    ASSERT_TRUE(dlg.Create(CSourceCheckListDlg::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_FALSE(dlg.GetList().IsEnabled(2));
    EXPECT_EQ(dlg.GetList().GetCheck(0), 1);
    Ok(dlg);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(::IsWindowVisible(dlg.m_hWnd));  // closed with OK
    Items got;
    dlg.GetCheckedItems(got);
    EXPECT_EQ(got, (Items{{"A", true}, {"B", false}}));
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  {
    // A unticked and B ticked: only B; then nothing ticked: the handler, and the dialog stays.
    CSourceCheckListDlg dlg(nullptr);
    dlg.SetItems(items);
    int asked = 0;
    dlg.SetNoSelectionHandler([&] { return ++asked > 0; });
    ASSERT_TRUE(dlg.Create(CSourceCheckListDlg::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd)) << "shown";
    const WPARAM change = MAKEWPARAM(CSourceCheckListDlg::kIdList, CLBN_CHKCHANGE);
    dlg.GetList().SetCheck(0, 0);
    dlg.GetList().SetCheck(1, 1);
    dlg.SendMessage(WM_COMMAND, change, reinterpret_cast<LPARAM>(dlg.GetList().m_hWnd));
    Items got;
    dlg.GetCheckedItems(got);
    EXPECT_EQ(got, (Items{{"B", true}}));
    dlg.GetList().SetCheck(1, 0);
    dlg.SendMessage(WM_COMMAND, change, reinterpret_cast<LPARAM>(dlg.GetList().m_hWnd));
    Ok(dlg);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
    dlg.DestroyWindow();
  }
  {
    // No items and no handler: OK does nothing, Cancel closes.
    CSourceCheckListDlg dlg(nullptr);
    ASSERT_TRUE(dlg.Create(CSourceCheckListDlg::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    Ok(dlg);
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dlg.GetSafeHwnd() && ::IsWindowVisible(dlg.m_hWnd));
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
}

}  // namespace

// A group's tab shows its quote-data name as soon as the quote data has it; what was shown
// before (the id) is not kept.
TEST_F(AlertPathTest, AGroupsTabTakesItsNameOnceTheQuoteDataHasIt) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000077.TW");
  ids.Add("AL000078.XX");
  settings.SetAlertIDs(ids);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  CString taiwan;
  taiwan.LoadString(47337);
  EXPECT_EQ(signals.GetTabName("AL000077.TW"), CString()) << "no name yet: no text, and none kept";
  src_.AddSymbol("AL000077.TW", "Surge", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
  src_.AddSymbol("AL000078.XX", "Odd", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
  src_.AddSymbol("AL000079.HK2", "Wave", QUOTE_EXCH_HK, QUOTE_TYPE_INDEX, 2, 0);
  // The symbol table is read again.
  ASSERT_TRUE(HalpSetDataSource(nullptr));
  ASSERT_TRUE(HalpSetDataSource(&src_));
  EXPECT_EQ(signals.GetTabName("AL000077.TW"), "Surge(" + taiwan + ")");
  EXPECT_EQ(signals.GetTabName("AL000078.XX"), CString("Odd"));  // no market: the name alone
  // The market's mark counts wherever it stands in the id.
  CString hongKong;
  hongKong.LoadString(47338);
  EXPECT_EQ(signals.GetTabName("AL000079.HK2"), "Wave(" + hongKong + ")");
  signals.OnDestroy();
}
