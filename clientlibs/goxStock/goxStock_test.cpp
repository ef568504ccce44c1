#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockKeyDates.h"
#include "clientlibs/goxStock/goxStockApi.h"

namespace {

// A pane as the program has one: it registers for data notifications, lets its pool digest
// each one and reads the values from the key.
struct Seen {
  int kind;
  std::string symbol;
  long price;
};
CStockkeyPoolMgr* g_pool = nullptr;
std::vector<Seen> g_seen;

LRESULT CALLBACK PaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY) {
    if (g_pool && g_pool->DoHalpSDataNotify(wp, lp)) {
      const char* id = reinterpret_cast<const char*>(lp);
      CStockKey* key = g_pool->GetPoolStockKey(id);
      g_seen.push_back({static_cast<int>(wp), id, key ? key->GetField(SF_PRICE) : -1});
    }
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

HWND MakePane() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = "StockTestPane";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "StockTestPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

class StockKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tsmc = src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    hon = src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    mtk = src.AddSymbol("2454.TW", "聯發科", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    idx = src.AddSymbol("TSE.TW", "加權指數", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000, "", "FITX*1.TF");
    fut = src.AddSymbol("FITX*1.TF", "台指近", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2001000, "TSE.TW");
    war = src.AddSymbol("030001.TW", "台積元大", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_WARRANT, 150, "2330.TW");
    emg = src.AddSymbol("6610.TWE", "興櫃股", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, 1, 3000);
    hk = src.AddSymbol("0700.hk", "騰訊控股", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 40000);
    cp = src.AddSymbol("SIRQ.TW", "票券成交利率", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 1, 15000);
    src.Info(hk).lotSize = 100;  // a Hong Kong stock's volume counts shares, not lots
    src.Info(war).strike = 60000;
    src.Info(war).expiry = 20240703;
    src.Info(idx).spreadTable = -1;
    src.Info(fut).readId = "FITXF6.TF";
    src.Info(idx).extAttrs[12] = "V1=2330.TW,2317.TW;V2=9";
    ASSERT_TRUE(HalpSetDataSource(&src));
    pane = MakePane();
    Pump();
  }
  void TearDown() override {
    g_pool = nullptr;
    g_seen.clear();
    HalpFini();
    DestroyWindow(pane);
    goxStockFini();
  }
  CHalpTestSource src;
  int tsmc = 0, hon = 0, mtk = 0, idx = 0, fut = 0, war = 0, emg = 0, hk = 0, cp = 0;
  HWND pane = nullptr;
};

TEST_F(StockKeyTest, PaneGetsNotificationsForItsListOnlyAndReadsNewValuesFromTheKey) {
  CStockkeyPoolMgr pool(0);
  pool.Init("quote");
  g_pool = &pool;
  ASSERT_TRUE(HalpSInit(pane, 1, "", "", 0));
  int h = pool.AddQuoteListWithData("2330.TW,2317.TW", 1, 0, 1);
  ASSERT_GT(h, 0);
  src.Deal(tsmc, 32400, 58600, 3);
  src.Deal(mtk, 32400, 100500, 1);  // not in the list
  src.Deal(hon, 32401, 15050, 7);
  Pump();
  ASSERT_EQ(2u, g_seen.size());
  EXPECT_EQ("2330.TW", g_seen[0].symbol);
  EXPECT_EQ(58600, g_seen[0].price);
  EXPECT_EQ(HALPS_SYMBOLTICK, g_seen[0].kind);
  EXPECT_EQ("2317.TW", g_seen[1].symbol);
  EXPECT_EQ(15050, g_seen[1].price);
  EXPECT_EQ(nullptr, pool.GetPoolStockKey("2454.TW"));

  // The list's symbols are replaced: 2317 goes, 2454 comes.
  g_seen.clear();
  ASSERT_TRUE(pool.UpdateQuoteListWithData(h, "2330.TW,2454.TW", 1, 0));
  EXPECT_EQ(nullptr, pool.GetPoolStockKey("2317.TW"));
  src.Deal(hon, 32402, 15100, 1);
  src.Deal(mtk, 32402, 101000, 1);
  Pump();
  ASSERT_EQ(1u, g_seen.size());
  EXPECT_EQ("2454.TW", g_seen[0].symbol);
  EXPECT_EQ(101000, g_seen[0].price);

  // Unsubscribing stops them.
  g_seen.clear();
  ASSERT_TRUE(pool.RemoveQuoteListWithData(h));
  EXPECT_FALSE(pool.RemoveQuoteListWithData(h));
  src.Deal(tsmc, 32403, 58700, 1);
  Pump();
  EXPECT_TRUE(g_seen.empty());
  EXPECT_TRUE(src.Subscribed().empty());
}

// A pooled key is found by any spelling of its id (case, blanks around it, however long the
// text), and never once it went: not even right after it was the one asked for.
TEST_F(StockKeyTest, PoolFindsKeysByAnySpellingAndNoneThatWent) {
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  ASSERT_NE(nullptr, k);
  const std::string padded = std::string(40, ' ') + "2330.tw" + std::string(40, '\t');
  for (const char* s : {"2330.TW", "2330.tw", " 2330.TW\t", "\t2330.tw  ", padded.c_str()})
    EXPECT_EQ(k, pool.GetPoolStockKey(s)) << "[" << s << "]";
  for (const char* s : {"2330.TWO", "12330.TW", "", "  "}) EXPECT_EQ(nullptr, pool.GetPoolStockKey(s)) << s;

  EXPECT_EQ(k, pool.GetPoolStockKey("2330.TW"));
  EXPECT_TRUE(pool.DelPoolStockKey("2330.TW"));
  EXPECT_EQ(nullptr, pool.GetPoolStockKey("2330.TW"));
  CStockKey* other = pool.AddPoolStockKey("2317.TW");
  EXPECT_EQ(other, pool.GetPoolStockKey("2317.TW"));
  CStockKey* again = pool.AddPoolStockKey("2330.TW");
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(again, pool.GetPoolStockKey("2330.TW"));
  EXPECT_EQ(other, pool.GetPoolStockKey("2317.tw"));
}

TEST_F(StockKeyTest, PoolCountsItsHolders) {
  CStockkeyPoolMgr pool(0);
  CStockKey* k1 = pool.AddPoolStockKey("2330.TW", FALSE, TRUE, TRUE, FALSE);
  ASSERT_NE(nullptr, k1);
  EXPECT_EQ(k1, pool.AddPoolStockKey("2330.tw"));  // the same key, one more holder
  EXPECT_EQ(nullptr, pool.AddPoolStockKey("9999.TW"));
  EXPECT_EQ(nullptr, pool.AddPoolStockKey(""));
  int h = pool.AddQuoteListWithData("2330.TW,2317.TW");
  EXPECT_EQ(2, pool.GetPoolCount());
  EXPECT_TRUE(pool.DelPoolStockKey("2330.TW"));
  EXPECT_TRUE(pool.DelPoolStockKey("2330.TW"));
  EXPECT_EQ(k1, pool.GetPoolStockKey("2330.TW"));  // the list still holds it
  EXPECT_EQ(1u, src.Subscribed().count(tsmc));
  pool.RemoveQuoteListWithData(h);
  EXPECT_EQ(nullptr, pool.GetPoolStockKey("2330.TW"));
  EXPECT_FALSE(pool.DelPoolStockKey("2330.TW"));
  EXPECT_EQ(0, pool.GetPoolCount());

  // A read id names the same pooled key, and notifications (which carry the id) reach it.
  CStockKey* f = pool.AddPoolStockKey("FITXF6.TF");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(f, pool.AddPoolStockKey("fitx*1.tf"));
  EXPECT_EQ(f, pool.GetPoolStockKey("FITX*1.TF"));
  HalpNotifyRecord r;
  r.Clear();
  r.SetSymbol("FITX*1.TF");
  EXPECT_EQ(1, pool.DoHalpSDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(r.data)));
  r.SetSymbol("2454.TW");
  EXPECT_EQ(0, pool.DoHalpSDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(r.data)));
  EXPECT_TRUE(pool.DelPoolStockKey("FITX*1.TF"));
  EXPECT_TRUE(pool.DelPoolStockKey("FITXF6.TF"));
  EXPECT_EQ(nullptr, pool.GetPoolStockKey("FITX*1.TF"));

  // Two pools share the symbol's subscription: it ends when the last one lets go.
  CStockkeyPoolMgr other(0);
  pool.AddPoolStockKey("2317.TW");
  other.AddPoolStockKey("2317.TW");
  pool.ClearPoolStockKey();
  EXPECT_EQ(1u, src.Subscribed().count(hon));
  other.ClearPoolStockKey();
  EXPECT_EQ(0u, src.Subscribed().count(hon));
}

// A key of a ranked list's id reads the server's rows in its order (tick tables 1 and 28, texts
// and numbers), the ranking's time as field 47, and takes the list's change notifications (kind
// 5 with the list id) through its pool, marking the quote and both tables updated; an id the
// server ranks nothing under makes no key, and a list key held by a pool subscribes no symbol.
TEST_F(StockKeyTest, ListKeyReadsTheServersRankingAndItsChanges) {
  auto row = [](const char* code, int32_t value, int32_t members = QUOTE_NOVALUE, const char* text = "") {
    QuoteRankRow r;
    r.code = code;
    r.value = value;
    r.members = members;
    r.text = text;
    r.price = value == QUOTE_NOVALUE ? QUOTE_NOVALUE : value * 10;
    return r;
  };
  QuoteRankList list;
  list.time = 36000 + 61;
  // The server's order stands, whatever the values say.
  list.rows = {row("C21", 50, 1), row("C11", 120, 2), row("", QUOTE_NOVALUE, 0, "x")};
  list.members = {row("600036.SH", 50), row("600519.SH", 200, QUOTE_NOVALUE, "09:31:02"), row("000858.SZ", 40)};
  src.SetRankList("02A.SH", list);

  CStockkeyPoolMgr pool(0);
  g_pool = &pool;
  ASSERT_TRUE(HalpSInit(pane, 1, "", "", 0));
  EXPECT_EQ(nullptr, pool.AddPoolStockKey("02Z.SH"));
  CStockKey* k = pool.AddPoolStockKey("02a.sh", FALSE, TRUE, TRUE, FALSE);
  ASSERT_NE(nullptr, k);
  EXPECT_TRUE(k->IsRankListKey());
  EXPECT_EQ(k, pool.GetPoolStockKey("02A.SH"));
  EXPECT_TRUE(src.Subscribed().empty());
  // The first reading is new data; reading again finds nothing newer.
  EXPECT_TRUE(k->IsQuoteUpdated());
  EXPECT_TRUE(k->IsTickUpdated(1));
  EXPECT_TRUE(k->IsTickUpdated(28));
  k->UpdateQuote();
  k->UpdateTick(1, 0, 0);
  EXPECT_FALSE(k->IsQuoteUpdated());
  EXPECT_FALSE(k->IsTickUpdated(1));
  ASSERT_EQ(3, k->GetTickCurrentIndex(1));
  ASSERT_EQ(3, k->GetTickCurrentIndex(28));
  EXPECT_EQ(0, k->GetTickCurrentIndex(38));
  const struct {
    int series, row, field;
    long value;
    const char* text;
  } cases[] = {
      {1, 0, 1, 0, "C21"},         {1, 0, 51, 50, "50"},       {1, 0, 256, 1, "1"},
      {1, 1, 1, 0, "C11"},         {1, 1, 256, 2, "2"},        {1, 2, 1, QUOTE_NOVALUE, "--"},
      {1, 2, 51, QUOTE_NOVALUE, "--"}, {1, 2, 258, 0, "x"},    {28, 1, 1, 0, "600519.SH"},
      {28, 1, 258, 0, "09:31:02"}, {28, 1, 48, 2000, "2000"}, {28, 2, 51, 40, "40"},
      {28, 0, 258, QUOTE_NOVALUE, "--"}, {28, 3, 51, QUOTE_NOVALUE, "--"}, {1, -1, 51, QUOTE_NOVALUE, "--"},
  };
  for (const auto& c : cases) {
    CString text;
    EXPECT_EQ(c.value, k->GetTickField(c.series, c.row, c.field)) << c.series << "/" << c.row << "/" << c.field;
    EXPECT_EQ(c.value, k->GetTickFieldString(c.series, c.row, c.field, text));
    EXPECT_STREQ(c.text, text.GetString()) << c.series << "/" << c.row << "/" << c.field;
  }
  CString when;
  EXPECT_EQ(36061, k->GetFieldString(47, when));
  EXPECT_STREQ("10:01:01", when.GetString());

  // A new ranking: the pane's pool takes the notification, the key reads the new order.
  g_seen.clear();
  std::swap(list.rows[0], list.rows[1]);
  list.time += 5;
  src.SetRankList("02A.SH", list);
  src.SetRankList("03AB.SH", list);  // not pooled: no notification
  Pump();
  ASSERT_EQ(1u, g_seen.size());
  EXPECT_EQ(HALPS_SYMBOLTICK, g_seen[0].kind);
  EXPECT_EQ("02A.SH", g_seen[0].symbol);
  EXPECT_TRUE(k->IsQuoteUpdated());
  EXPECT_TRUE(k->IsTickUpdated(1));
  EXPECT_TRUE(k->IsTickUpdated(28));
  CString first;
  k->GetTickFieldString(1, 0, 1, first);
  EXPECT_STREQ("C11", first.GetString());
  // Read again without a change, nothing is new.
  k->UpdateQuote();
  EXPECT_FALSE(k->IsQuoteUpdated());
  k->UpdateTick(1);
  EXPECT_FALSE(k->IsTickUpdated(1));
  // Once the pool lets go, the list's changes reach nobody.
  EXPECT_TRUE(pool.DelPoolStockKey("02A.SH"));
  g_seen.clear();
  src.SetRankList("02A.SH", list);
  Pump();
  EXPECT_TRUE(g_seen.empty());
}

// An index's turnover over its volume is no price: the average price of an index is no value,
// also once it has traded.
TEST_F(StockKeyTest, AnIndexHasNoAveragePrice) {
  src.Deal(idx, 32400, 2010000, 7);
  src.Deal(tsmc, 32400, 58600, 3);
  CStockkeyPoolMgr pool(0);
  CStockKey* ki = pool.AddPoolStockKey("TSE.TW");
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  ASSERT_TRUE(ki && k);
  ki->UpdateQuote();
  k->UpdateQuote();
  CString t;
  EXPECT_EQ(ki->GetFieldString(SF_AVGPRICE, t, 0), QUOTE_NOVALUE);
  EXPECT_STREQ(t, "--");
  EXPECT_EQ(k->GetFieldString(SF_AVGPRICE, t, 0), 58600);
}

// A source that keeps an index's market statistics and breadth, as the simulated market does.
struct BoardSource : CHalpTestSource {
  std::vector<QuoteStatRow> stats;
  std::vector<QuoteCensusRow> census;
  int board = -1;
  int GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const override {
    if (sym != board || kind != QUOTE_STAT_MARKET) return -1;
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < stats.size(); ++i) out.push_back(stats[i]);
    return static_cast<int>(stats.size());
  }
  int GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const override {
    if (sym != board) return -1;
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < census.size(); ++i) out.push_back(census[i]);
    return static_cast<int>(census.size());
  }
};

// An index's quote fields of the market board read the newest row of its statistics and breadth;
// a stock has none of them, and an index without the series shows none.
TEST(IndexBoardFields, AnIndexReadsTheMarketsNewestStatisticsAndBreadth) {
  BoardSource src;
  const int idx = src.AddSymbol("TSE.TW", "加權指數", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  const int otc = src.AddSymbol("OTC.TW", "櫃買指數", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 200000);
  const int tsmc = src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.board = idx;
  QuoteStatRow old;
  old.time = 32400;
  old.bidCount = 1;
  QuoteStatRow now;
  now.time = 37800;
  now.bidCount = 400, now.bidVolume = 1000, now.askCount = 300, now.askVolume = 600, now.dealCount = 5000;
  src.stats = {old, now};
  QuoteCensusRow early, c;
  early.advancing = 1;
  c.advancing = 12, c.declining = 7, c.unchanged = 3, c.limitUp = 2, c.limitDown = 1;
  c.advVolume = 900, c.decVolume = 400, c.outerVolume = 70, c.innerVolume = 30;
  src.census = {early, c};
  src.Deal(idx, 32400, 2010000, 7);
  src.Deal(otc, 32400, 201000, 7);
  src.Deal(tsmc, 32400, 58600, 3);
  ASSERT_TRUE(HalpSetDataSource(&src));
  {
    CStockkeyPoolMgr pool(0);
    CStockKey* ki = pool.AddPoolStockKey("TSE.TW");
    CStockKey* ko = pool.AddPoolStockKey("OTC.TW");
    CStockKey* ks = pool.AddPoolStockKey("2330.TW");
    ASSERT_TRUE(ki && ko && ks);
    for (CStockKey* k : {ki, ko, ks}) k->UpdateQuote();
    const struct {
      int field;
      long value;
      const char* text;
    } cases[] = {{40, 400, "400"}, {41, 1000, "1000"}, {42, 300, "300"}, {43, 600, "600"}, {58, 5000, "5000"},
                 {117, 250, "2.50"}, {118, 200, "2.00"}, {54, 400, "400"}, {55, 900, "900"}, {56, 12, "12"}, {14, 30, "30"}, {15, 70, "70"},
                 {57, 7, "7"}, {59, 2, "2"}, {60, 1, "1"}};
    for (const auto& k : cases) {
      SCOPED_TRACE(k.field);
      CString t;
      EXPECT_EQ(ki->GetFieldString(k.field, t), k.value);
      EXPECT_STREQ(t, k.text);
      EXPECT_EQ(ko->GetField(k.field), QUOTE_NOVALUE);
      if (k.field != 14 && k.field != 15) {  // a stock deals its own
        EXPECT_EQ(ks->GetField(k.field), QUOTE_NOVALUE);
      }
    }
    // The market statistics series gives each row the same lots an order as the quote gives
    // the newest (the intraday indicators read them there), and the lots a deal.
    ASSERT_TRUE(ki->UpdateTick(TS_STATMARKET, 0, 0));
    ASSERT_EQ(2, ki->GetTickCurrentIndex(TS_STATMARKET));
    EXPECT_EQ(250, ki->GetTickField(TS_STATMARKET, 1, 117));
    EXPECT_EQ(200, ki->GetTickField(TS_STATMARKET, 1, 118));
    EXPECT_EQ(QUOTE_NOVALUE, ki->GetTickField(TS_STATMARKET, 0, 118)) << "no ask orders";
    EXPECT_EQ(0, ki->GetTickField(TS_STATMARKET, 1, 119)) << "deals, but no lots dealt yet";
    // No orders on a side: no lots per order.
    src.stats.back().askCount = 0;
    EXPECT_EQ(ki->GetField(118), QUOTE_NOVALUE);
    // The index's breadth under the ids its indicators read; a stock's ids stay its own.
    const struct {
      int alias, series, field;
    } aliases[] = {{TS_INDEXVOL, TS_CENSUSVOL, 55}, {TS_INDEXDEAL, TS_CENSUSDEAL, 15},
                   {TS_INDEXISSUES, TS_CENSUSISSUES, 56}, {TS_INDEXISSUEVOL, TS_CENSUSISSUEVOL, 61}};
    for (const auto& a : aliases) {
      SCOPED_TRACE(a.alias);
      ASSERT_TRUE(ki->UpdateTick(a.alias, 0, 0));
      ASSERT_EQ(2, ki->GetTickCurrentIndex(a.alias));
      EXPECT_EQ(ki->GetTickField(a.series, 1, a.field), ki->GetTickField(a.alias, 1, a.field));
      EXPECT_NE(QUOTE_NOVALUE, ki->GetTickField(a.alias, 1, a.field));
      EXPECT_EQ(0, ks->GetTickCurrentIndex(a.alias));
    }
    EXPECT_EQ(900, ki->GetTickField(TS_INDEXVOL, 1, 55));
  }
  HalpFini();
  goxStockFini();
}

// The fields the related lists show beside the quote: the range against the reference, the
// best levels' volumes, and the share of the markets' volume over the ten days before today.
TEST_F(StockKeyTest, RangeBestVolumesAndTheTenDayShare) {
  src.Deal(tsmc, 32400, 58600, 3);
  src.Deal(tsmc, 32500, 58000, 2);
  std::vector<QuoteBar> mine, market;
  // Twelve days, the last one today: it and the oldest stay out.
  for (int d = 0; d < 12; ++d) {
    QuoteBar b;
    b.date = 20240517 + d;
    b.close = b.open = b.high = b.low = 58000;
    b.volume = d == 11 ? 100000 : 100 + 10 * (d > 0 ? 0 : 50);
    mine.push_back(b);
    b.volume = 1000;
    market.push_back(b);
  }
  mine.back().date = market.back().date = 20240603;
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, mine);
  src.SetHistory(idx, QUOTE_FREQ_DAY, market);
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  ASSERT_NE(k, nullptr);
  k->UpdateQuote();
  CString t;
  EXPECT_EQ(103, k->GetFieldString(SF_AMPLITUDE, t, 0));  // 600 of 58500
  EXPECT_STREQ(t, "1.03");
  EXPECT_EQ(k->GetField(SF_TOTALVOL), k->GetField(SF_DAYVOLUME));
  EXPECT_EQ(100000, k->GetFieldString(SF_AVGSHARE, t, 0));  // 1000 of 10000
  EXPECT_STREQ(t, "0.100000");
  // A symbol of another market has none.
  CStockKey* h = pool.AddPoolStockKey("0700.hk");
  ASSERT_NE(h, nullptr);
  h->UpdateQuote();
  EXPECT_EQ(QUOTE_NOVALUE, h->GetFieldString(SF_AVGSHARE, t, 0));
  EXPECT_STREQ(t, "--");
}

// Today's share of its own market's volume in hundredths of a percent, two decimals and as a
// number; none off the Taiwan markets or before the index trades.
TEST_F(StockKeyTest, TodaysShareOfTheMarketsVolume) {
  // A key read afresh after the deals.
  auto share = [](const char* id, CString* text) {
    CStockkeyPoolMgr pool(0);
    CStockKey* k = pool.AddPoolStockKey(id);
    if (!k) return std::make_pair(-1L, -1.0);
    k->UpdateQuote();
    const long raw = k->GetFieldString(SF_DAYSHARE, *text, 0);
    CString again;
    return std::make_pair(raw, k->GetDoubleFieldString(SF_DAYSHARE, again));
  };
  CString t;
  src.Deal(tsmc, 32400, 58600, 3);
  EXPECT_EQ(std::make_pair(static_cast<long>(QUOTE_NOVALUE), -2147483648.0), share("2330.TW", &t)) << "the index has not traded";
  src.Deal(idx, 32400, 2000100, 400);
  struct {
    int lots;
    long raw;
    const char* text;
  } cases[] = {{0, 75, "0.75"}, {1, 100, "1.00"}, {396, 10000, "100.00"}};
  for (const auto& c : cases) {
    if (c.lots) src.Deal(tsmc, 32401, 58600, c.lots);
    EXPECT_EQ(std::make_pair(c.raw, c.raw / 100.0), share("2330.TW", &t)) << c.lots;
    EXPECT_STREQ(t, c.text);
  }
  src.Deal(hk, 34200, 40000, 300);
  EXPECT_EQ(static_cast<long>(QUOTE_NOVALUE), share("0700.hk", &t).first);
}

// The last deal's time: the whole clock, and hours and minutes with option 1.
TEST_F(StockKeyTest, TheTimeTextsShortClock) {
  CString t;
  {
    CStockkeyPoolMgr pool(0);
    CStockKey* k = pool.AddPoolStockKey("2330.TW");
    ASSERT_NE(k, nullptr);
    k->UpdateQuote();
    EXPECT_EQ(QUOTE_NOVALUE, k->GetFieldString(SF_TIME, t, 1));
    EXPECT_STREQ(t, "--");
  }
  src.Deal(tsmc, 36031, 58600, 3);
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  ASSERT_NE(k, nullptr);
  k->UpdateQuote();
  struct {
    int mode;
    const char* text;
  } cases[] = {{0, "10:00:31"}, {1, "10:00"}, {2, "10:00:31"}};
  for (const auto& c : cases) {
    EXPECT_EQ(36031, k->GetFieldString(SF_TIME, t, c.mode)) << c.mode;
    EXPECT_STREQ(t, c.text) << c.mode;
  }
}

// A halted symbol's state: the character '2', on the Hong Kong exchange that exchange's code 10
// (its text the number, not a control character).
TEST_F(StockKeyTest, HaltedStateByExchange) {
  src.Deal(tsmc, 32400, 58600, 3);
  src.Deal(hk, 34200, 40000, 300);
  src.State(tsmc, QUOTE_STATE_HALTED);
  src.State(hk, QUOTE_STATE_HALTED);
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  CStockKey* kh = pool.AddPoolStockKey("0700.hk");
  ASSERT_TRUE(k && kh);
  CString t;
  EXPECT_EQ('2', k->GetFieldString(SF_STATE, t, 0));
  EXPECT_STREQ("2", t);
  EXPECT_EQ(10, kh->GetFieldString(SF_STATE, t, 0));
  EXPECT_STREQ("10", t);
}

// A close delayed past its time: the character '4' ("close delayed"), back to '0' once closed;
// the Hong Kong exchange has no such code.
TEST_F(StockKeyTest, ADelayedCloseReadsFourUntilTheClose) {
  src.Deal(tsmc, 48600, 58600, 3);
  src.Deal(hk, 48600, 40000, 300);
  CString t;
  for (const auto& [state, tw, hkCode] : {std::tuple{QUOTE_STATE_CLOSEDELAY, '4', '0'}, std::tuple{QUOTE_STATE_CLOSED, '0', '0'}}) {
    SCOPED_TRACE(static_cast<int>(state));
    src.State(tsmc, state);
    src.State(hk, state);
    CStockkeyPoolMgr pool(0);
    CStockKey* k = pool.AddPoolStockKey("2330.TW");
    CStockKey* kh = pool.AddPoolStockKey("0700.hk");
    ASSERT_TRUE(k && kh);
    EXPECT_EQ(tw, k->GetFieldString(SF_STATE, t, 0));
    EXPECT_STREQ(std::string(1, tw).c_str(), t);
    EXPECT_EQ(hkCode, kh->GetField(SF_STATE));
  }
}

// Every operation the common helpers rely on, for a symbol with a quote.
TEST_F(StockKeyTest, OperationsAnswerAsStated) {
  src.Book(tsmc, 58500, 100, 58600, 200);
  src.Deal(tsmc, 32400, 58600, 3, QUOTE_SIDE_ASK);
  src.Deal(tsmc, 32460, 58000, 2, QUOTE_SIDE_BID);
  src.Deal(idx, 32400, 2010000, 0);
  src.OddDeal(tsmc, 32500, 58100, 50);
  src.OddBook(tsmc, 58000, 10, 58200, 20);
  src.Deal(hk, 34200, 40000, 300, QUOTE_SIDE_ASK);
  src.Deal(hk, 34260, 40200, 100, QUOTE_SIDE_ASK);
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  CStockKey* ki = pool.AddPoolStockKey("TSE.TW");
  CStockKey* kw = pool.AddPoolStockKey("030001.TW");
  CStockKey* ke = pool.AddPoolStockKey("6610.TWE");
  CStockKey* kh = pool.AddPoolStockKey("0700.hk");
  ASSERT_TRUE(k && ki && kw && ke && kh);
  CString t;

  struct Case {
    const char* what;
    std::function<long()> value;
    long want;
    const char* text;  // expected text of `t` after the call, or nullptr
  };
  std::vector<Case> cases = {
      {"price", [&] { return k->GetField(SF_PRICE); }, 58000, nullptr},
      {"empty field", [&] { return k->GetField(9999); }, QUOTE_NOVALUE, nullptr},
      {"empty field text", [&] { return k->GetFieldString(9999, t, 0); }, QUOTE_NOVALUE, "--"},
      {"price text", [&] { return k->GetFieldString(SF_PRICE, t, 0); }, 58000, "580.00"},
      {"change signed", [&] { return k->GetFieldString(SF_CHANGE, t, 1); }, -500, "-5.00"},
      {"change percent", [&] { return k->GetFieldString(SF_CHANGEPCT, t, 2); }, -85, "-0.85%"},
      {"total volume", [&] { return k->GetFieldString(SF_TOTALVOL, t, 0); }, 5, "5"},
      {"inner volume", [&] { return k->GetField(SF_INNERVOL); }, 2, nullptr},
      {"outer volume", [&] { return k->GetField(SF_OUTERVOL); }, 3, nullptr},
      {"outer share of in and out", [&] { return k->GetFieldString(SF_OUTERPCT, t, 0); }, 6000, "60.00"},
      {"no in or out volume", [&] { return ki->GetFieldString(SF_OUTERPCT, t, 0); }, QUOTE_NOVALUE, "--"},
      {"average price per share", [&] { return k->GetFieldString(SF_AVGPRICE, t, 0); }, 58360, "583.60"},
      {"odd-lot bid level 1", [&] { return k->GetFieldString(SF_ODDBID1, t, 0); }, 58000, "580.00"},
      {"odd-lot ask shares level 5", [&] { return k->GetField(SF_ODDASKVOL1 + 4); }, 24, nullptr},
      {"odd-lot bid shares together", [&] { return k->GetField(SF_ODDBIDSUM); }, 60, nullptr},
      {"odd-lot change signed", [&] { return k->GetFieldString(SF_ODDCHANGE, t, 1); }, -400, "-4.00"},
      {"no odd-lot book", [&] { return kh->GetField(SF_ODDASKSUM); }, QUOTE_NOVALUE, nullptr},
      {"average price of a share count", [&] { return kh->GetFieldString(SF_AVGPRICE, t, 0); }, 40050, "400.50"},
      {"last side", [&] { return k->GetFieldString(SF_SIDE, t, 0); }, '1', "1"},
      {"deal time", [&] { return k->GetFieldString(SF_TIME, t, 0); }, 32460, "09:01:00"},
      {"bid level 2", [&] { return k->GetField(SF_BID1 + 1); }, 58495, nullptr},
      {"ask volume level 1", [&] { return k->GetField(SF_ASKVOL1); }, 200, nullptr},
      {"level 6 absent", [&] { return k->GetField(SF_BID6); }, QUOTE_NOVALUE, nullptr},
      {"limit up", [&] { return k->GetField(SF_UPLIMIT); }, 64350, nullptr},
      {"unit", [&] { return k->GetField(SF_UNIT); }, 1, nullptr},
      {"lot size", [&] { return k->GetField(SF_LOTSIZE); }, 1000, nullptr},
      {"name", [&] { return k->GetFieldString(SF_NAME, t, 0); }, 0, ACP("台積電")},
      {"list title's name", [&] { return k->GetFieldString(SF_LISTNAME, t, 0); }, 0, ACP("台積電")},
      {"state", [&] { return k->GetFieldString(SF_STATE, t, 0); }, '0', "0"},
      {"trade time 0", [&] { return static_cast<long>(k->GetTradeTime(0)); }, 9001330, nullptr},
      {"trade time past last", [&] { return static_cast<long>(k->GetTradeTime(1)); }, 0, nullptr},
      {"trade time out of range", [&] { return static_cast<long>(k->GetTradeTime(4)); }, QUOTE_NOVALUE, nullptr},
      {"tick count", [&] { return static_cast<long>(k->GetTickCurrentIndex(TS_TICK)); }, 2, nullptr},
      {"tick price", [&] { return k->GetTickField(TS_TICK, 1, SF_PRICE); }, 58000, nullptr},
      {"tick volume", [&] { return k->GetTickField(TS_TICK, 1, SF_VOLUME); }, 2, nullptr},
      {"tick total", [&] { return k->GetTickField(TS_TICK, 1, SF_TOTALVOL); }, 5, nullptr},
      {"tick bid", [&] { return k->GetTickField(TS_TICK, 0, SF_BID); }, 58500, nullptr},
      {"tick out of range", [&] { return k->GetTickField(TS_TICK, 2, SF_PRICE); }, QUOTE_NOVALUE, nullptr},
      {"tick text", [&] { return k->GetTickFieldString(TS_TICK, 0, SF_PRICE, t, 0); }, 58600, "586.00"},
      {"minute bars", [&] { return static_cast<long>(k->GetTickCurrentIndex(TS_MINUTE)); }, 2, nullptr},
      {"minute bar end", [&] { return k->GetTickField(TS_MINUTE, 1, SF_TIME); }, 32460, nullptr},
      {"unknown series", [&] { return static_cast<long>(k->GetTickCurrentIndex(77)); }, 0, nullptr},
      {"header size", [&] { return static_cast<long>(k->GetHeaderSize()); }, 108, nullptr},
      {"symbol type", [&] { return static_cast<long>(k->GetSymbolType()); }, 1, nullptr},
      {"exchange", [&] { return static_cast<long>(k->GetExchID()); }, QUOTE_EXCH_TSE, nullptr},
      {"id", [&] { return static_cast<long>(k->GetID(t, 0)); }, 7, "2330.TW"},
      {"spot of warrant", [&] { return static_cast<long>(kw->GetSpotID(t, 0)); }, TRUE, "2330.TW"},
      {"no spot", [&] { return static_cast<long>(k->GetSpotID(t, 0)); }, FALSE, ""},
      {"warrants of 2330", [&] { return static_cast<long>(k->GetExtAttrField(16, "V1", t)); }, 1, "1"},
      {"no warrants", [&] { return static_cast<long>(ki->GetExtAttrField(16, "V1", t)); }, 0, ""},
      {"other attribute", [&] { return static_cast<long>(k->GetExtAttrField(8, "V1", t)); }, 0, ""},
      {"the market's attribute", [&] { return static_cast<long>(ki->GetExtAttrField(12, "V1", t)); }, 1, "2330.TW,2317.TW"},
      {"its other part", [&] { return static_cast<long>(ki->GetExtAttrField(12, "V2", t)); }, 1, "9"},
      {"a part it lacks", [&] { return static_cast<long>(ki->GetExtAttrField(12, "V3", t)); }, 0, ""},
      {"quote valid", [&] { return static_cast<long>(k->IsQuoteValid()); }, TRUE, nullptr},
      {"index as volume", [&] { return static_cast<long>(CStockKey::IsShowStockValueFieldAsVol(2)); }, TRUE, nullptr},
      {"stock not as volume", [&] { return static_cast<long>(CStockKey::IsShowStockValueFieldAsVol(1)); }, FALSE, nullptr},
      {"no emerging format", [&] { return static_cast<long>(k->GetEMGStockFormat(SF_PRICE, 1.0).GetLength()); }, 0, nullptr},
      {"emerging format", [&] { t = ke->GetEMGStockFormat(SF_PRICE, 1.0); return 0L; }, 0, "%.2f"},
      {"emerging whole lots", [&] { t = ke->GetEMGStockFormat(SF_BIDVOL1, 12.0); return 0L; }, 0, "%.0f"},
      {"emerging odd shares", [&] { t = ke->GetEMGStockFormat(SF_ASKVOLSUM, 1.001); return 0L; }, 0, "%.3f"},
      {"emerging beyond shares", [&] { t = ke->GetEMGStockFormat(163, 2.0004); return 0L; }, 0, "%.0f"},
      {"emerging day volume", [&] { return static_cast<long>(ke->GetEMGStockFormat(SF_TOTALVOL, 1.5).GetLength()); }, 0, nullptr},
      {"stock quantity", [&] { return static_cast<long>(k->GetEMGStockFormat(SF_BIDVOL1, 1.5).GetLength()); }, 0, nullptr},
      {"no emerging unit", [&] { return static_cast<long>(k->GetEMGStockTitleUnit().GetLength()); }, 0, nullptr},
  };
  for (const Case& c : cases) {
    t = "unset";
    EXPECT_EQ(c.want, c.value()) << c.what;
    if (c.text) {
      EXPECT_STREQ(c.text, t.GetString()) << c.what;
    }
  }

  double d = 0;
  EXPECT_DOUBLE_EQ(-0.85, k->GetDoubleFieldString(SF_CHANGEPCT, t));
  EXPECT_DOUBLE_EQ(580.0, k->GetDoubleFieldString(SF_PRICE, t));
  EXPECT_DOUBLE_EQ(-2147483648.0, k->GetDoubleFieldString(9999, t));
  EXPECT_STREQ("--", t.GetString());
  EXPECT_TRUE(k->GetStockValue(d));
  EXPECT_DOUBLE_EQ(586.0 * 3000 + 580.0 * 2000, d);
  EXPECT_FALSE(kw->GetStockValue(d));

  // A warrant against its underlying (at 580.00 or a given price); strike 600.00.
  EXPECT_NEAR(-3.3333, kw->GetWarrantFieldString(114, k, -2147483648.0, t, 0), 1e-3);
  EXPECT_STREQ("-3.33", t.GetString());
  EXPECT_DOUBLE_EQ(20.0, kw->GetWarrantFieldString(151, k, 620.0, t, 0));
  EXPECT_DOUBLE_EQ(30.0, kw->GetWarrantFieldString(476, k, 620.0, t, 0));
  EXPECT_DOUBLE_EQ(-2147483648.0, k->GetWarrantFieldString(114, ki, 1.0, t, 0));
  EXPECT_STREQ("--", t.GetString());

  // Related key of the index: its near-month future, owned by the key.
  CStockKey* rel = ki->GetRelatedStockKey();
  ASSERT_NE(nullptr, rel);
  EXPECT_EQ(QUOTE_EXCH_TAIFEX, rel->GetExchID());
  EXPECT_EQ(rel, ki->GetRelatedStockKey());
  EXPECT_EQ(1u, src.Subscribed().count(fut));
  src.Deal(fut, 32400, 2002000, 1);
  Pump();
  EXPECT_EQ(2002000, rel->GetField(SF_PRICE));
  EXPECT_EQ(nullptr, k->GetRelatedStockKey());

  // An inner-value warrant holds its underlying's key, subscribed while held, once.
  EXPECT_FALSE(kw->UpdateOtherQuote());
  EXPECT_FALSE(k->SetUpInnerValueStockKey(1, "1.0.0"));
  const size_t spotSubs = src.Subscribed().count(tsmc);
  EXPECT_TRUE(kw->SetUpInnerValueStockKey(1, "1.0.0"));
  CStockKey* inner = kw->GetInnerValueStockKey();
  ASSERT_NE(nullptr, inner);
  EXPECT_TRUE(kw->SetUpInnerValueStockKey(1, "1.0.0"));
  EXPECT_EQ(inner, kw->GetInnerValueStockKey());
  EXPECT_EQ(1u, src.Subscribed().count(tsmc));
  EXPECT_TRUE(kw->UpdateOtherQuote());
  EXPECT_EQ(k->GetField(SF_PRICE), inner->GetField(SF_PRICE));
  EXPECT_FALSE(kw->SetUpInnerValueStockKey(0, nullptr));
  EXPECT_EQ(nullptr, kw->GetInnerValueStockKey());
  EXPECT_EQ(spotSubs, src.Subscribed().count(tsmc));

  // Static values, and the pool's look-up.
  CStaticKey sk("2330.TW");
  EXPECT_EQ(58500, sk.GetFieldString("2330.TW", SF_REFERENCE, t, 0));
  EXPECT_STREQ("585.00", t.GetString());
  EXPECT_EQ(1000, sk.GetFieldString("2330.TW", SF_LOTSIZE, t, 0));
  EXPECT_EQ(QUOTE_NOVALUE, sk.GetFieldString("2330.TW", SF_PRICE, t, 0));
  EXPECT_EQ(QUOTE_NOVALUE, sk.GetFieldString("9999.TW", SF_NAME, t, 0));
  EXPECT_EQ(0, sk.GetFieldString("2330.TW", SF_AREA, t, 0));
  EXPECT_STREQ("A-TW", t.GetString());
  EXPECT_EQ(QUOTE_NOVALUE, sk.GetFieldString("9999.TW", SF_AREA, t, 0));
  EXPECT_EQ(1, sk.GetExtAttrField(16, "V1", t));
  EXPECT_EQ(k, pool.GetPoolStockKey("2330.TW"));
  EXPECT_EQ(nullptr, pool.GetPoolStockKey("2454.TW"));

  // Information tables: NULL until added, then (possibly empty) arrays.
  EXPECT_EQ(nullptr, CStockKey::GetInfoArray(6));
  EXPECT_TRUE(CStockKey::AddInfoData(6));
  ASSERT_NE(nullptr, CStockKey::GetInfoArray(6));
  EXPECT_EQ(0, CStockKey::GetInfoArray(6)->GetSize());
}

// The average-price and odd-lot difference series hold rows only while asked: 55 a row a minute
// bar, the deals' volume-weighted price at its end; 62 a row an odd-lot deal, its price less the
// board lot's before it (none before the first board lot deal), and the number of that board deal.
// An index has no average.
TEST_F(StockKeyTest, AverageAndOddLotDifferenceSeriesWhileAsked) {
  constexpr int kAverage = 55, kOddDif = 62;
  src.Deal(tsmc, 32400, 58600, 3);
  src.Deal(tsmc, 32410, 58000, 1);
  src.Deal(tsmc, 32470, 59000, 4);
  src.OddDeal(tsmc, 32390, 58100, 50);
  src.OddDeal(tsmc, 32480, 58800, 20);
  src.Deal(idx, 32400, 2010000, 7);
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  CStockKey* ki = pool.AddPoolStockKey("TSE.TW");
  ASSERT_TRUE(k && ki);
  EXPECT_EQ(0, k->GetTickCurrentIndex(kAverage));
  EXPECT_EQ(0, k->GetTickCurrentIndex(kOddDif));
  ASSERT_TRUE(k->UpdateTick(kAverage, 0, 0));
  ASSERT_TRUE(k->UpdateTick(kOddDif, 0, 0));
  ASSERT_TRUE(ki->UpdateTick(kAverage, 0, 0));
  ASSERT_EQ(3, k->GetTickCurrentIndex(TS_MINUTE));
  ASSERT_EQ(3, k->GetTickCurrentIndex(kAverage));
  EXPECT_EQ(k->GetTickField(TS_MINUTE, 1, SF_TIME), k->GetTickField(kAverage, 1, SF_TIME));
  EXPECT_EQ(58600, k->GetTickField(kAverage, 0, SF_AVGPRICE));
  EXPECT_EQ(58450, k->GetTickField(kAverage, 1, SF_AVGPRICE));  // (58600 x 3 + 58000) / 4
  EXPECT_EQ(58725, k->GetTickField(kAverage, 2, SF_AVGPRICE));  // and 59000 x 4, over 8
  EXPECT_EQ(0, ki->GetTickCurrentIndex(kAverage));
  ASSERT_EQ(2, k->GetTickCurrentIndex(kOddDif));
  EXPECT_EQ(QUOTE_NOVALUE, k->GetTickField(kOddDif, 0, SF_ODDPRICEDIFF));
  EXPECT_EQ(32480, k->GetTickField(kOddDif, 1, SF_TIME));
  EXPECT_EQ(-200, k->GetTickField(kOddDif, 1, SF_ODDPRICEDIFF));
  CString t;
  k->GetTickFieldString(kOddDif, 1, SF_ODDPRICEDIFF, t, 0);
  EXPECT_STREQ("-2.00", t);
  // An odd-lot deal's board deal is the last one at or before it; none before the first.
  ASSERT_TRUE(k->UpdateTick(TS_ODD, 0, 0));
  EXPECT_EQ(0, k->GetTickField(TS_ODD, 0, SF_BOARDTICKNO));
  EXPECT_EQ(3, k->GetTickField(TS_ODD, 1, SF_BOARDTICKNO));
  // A new deal reaches the rows.
  src.Deal(tsmc, 32530, 60000, 8);
  Pump();
  k->UpdateQuote();
  ASSERT_EQ(4, k->GetTickCurrentIndex(kAverage));
  EXPECT_EQ(59363, k->GetTickField(kAverage, 3, SF_AVGPRICE));
  k->RemoveTickID(kAverage);
  k->RemoveTickID(kOddDif);
  EXPECT_EQ(0, k->GetTickCurrentIndex(kAverage));
  EXPECT_EQ(0, k->GetTickCurrentIndex(kOddDif));
}

TEST_F(StockKeyTest, MoneyMarketDealsCarryTheirTermsInTickFields) {
  src.Deal(cp, 32400, 15000, 10);  // a record without terms before the first that has them
  src.Deal(cp, 32410, 15100, 20, QUOTE_SIDE_ASK, QuoteDealTerms{7, 3, 2, 28, QUOTE_DEAL_NORMAL});
  src.Deal(cp, 32470, 15200, 30, QUOTE_SIDE_ASK, QuoteDealTerms{7, 3, 2, 28, QUOTE_DEAL_CORRECTION});
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("SIRQ.TW");
  ASSERT_TRUE(k);
  ASSERT_EQ(k->GetTickCurrentIndex(TS_TICK), 3);
  const long nv = QUOTE_NOVALUE;
  const long want[4][5] = {{nv, nv, nv, nv, nv}, {7, 3, 2, 28, 0}, {7, 3, 2, 28, 1}, {nv, nv, nv, nv, nv}};
  for (int i = 0; i < 4; ++i)
    for (int f = SF_DEALID; f <= SF_DEALKIND; ++f)
      EXPECT_EQ(k->GetTickField(TS_TICK, i, f), want[i][f - SF_DEALID]) << "tick " << i << " field " << f;
  // Odd lots and minute bars have no terms; a private copy keeps them.
  EXPECT_EQ(k->GetTickField(TS_MINUTE, 0, SF_DEALID), nv);
  CStockKey copy;
  ASSERT_TRUE(CStockKey::fnDupCopy(&copy, k));
  EXPECT_EQ(copy.GetTickField(TS_TICK, 2, SF_DEALKIND), 1);
}

TEST_F(StockKeyTest, ReadIdNotificationsConcernTheKey) {
  CStockKey key;
  ASSERT_TRUE(key.Setup("FITX*1.TF", 0, nullptr, "", 1, false));
  HalpNotifyRecord r;
  struct Case {
    int kind;
    const char* symbol;
    int want;
  } cases[] = {{HALPS_SYMBOLTICK, "FITX*1.TF", 1}, {HALPS_SYMBOLTICK, "fitxf6.tf", 1}, {HALPS_SUNRISE, "FITXF6.TF", 1},
               {HALPS_SYMBOLTICK, "TSE.TW", 0},    {HALPS_STATUS, "FITX*1.TF", 0}};
  for (const Case& c : cases) {
    r.Clear();
    r.SetSymbol(c.symbol);
    EXPECT_EQ(c.want, key.OnHalpSDataNotify(c.kind, reinterpret_cast<LPARAM>(r.data))) << c.symbol;
  }
  r.Clear();
  r.SetInt16(0, QUOTE_EXCH_TAIFEX);
  EXPECT_EQ(1, key.OnHalpSDataNotify(HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(r.data)));
  r.SetInt16(0, QUOTE_EXCH_TSE);
  EXPECT_EQ(0, key.OnHalpSDataNotify(HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(r.data)));
  EXPECT_EQ(0, key.OnHalpSDataNotify(HALPS_SYMBOLTICK, 0));
  CStockKey none;
  EXPECT_EQ(0, none.Setup("9999.TW", 0, nullptr, "", 1, false));
  EXPECT_EQ(QUOTE_NOVALUE, none.GetField(SF_PRICE));
}

TEST_F(StockKeyTest, UnsubscribedKeyCatchesUpOnUpdate) {
  CStockKey key;
  ASSERT_TRUE(key.Setup("2454.TW", 0, nullptr, "", 1, false));
  EXPECT_EQ(QUOTE_NOVALUE, key.GetField(SF_PRICE));
  src.Deal(mtk, 32400, 100500, 1);  // nobody subscribes: not pushed
  Pump();
  EXPECT_EQ(QUOTE_NOVALUE, key.GetField(SF_PRICE));
  EXPECT_TRUE(key.UpdateQuote());
  EXPECT_TRUE(key.IsQuoteUpdated());
  EXPECT_EQ(100500, key.GetField(SF_PRICE));
  EXPECT_EQ(1, key.GetTickCurrentIndex(TS_TICK));
  EXPECT_TRUE(key.UpdateQuote());
  EXPECT_FALSE(key.IsQuoteUpdated());
  EXPECT_TRUE(key.UpdateTick(TS_TICK));
  EXPECT_TRUE(key.IsTickUpdated(TS_TICK));
  EXPECT_TRUE(key.UpdateTick(TS_TICK));
  EXPECT_FALSE(key.IsTickUpdated(TS_TICK));
}

TEST_F(StockKeyTest, DeepCopyStaysAsItWasWhileTheLiveKeyMovesOn) {
  CStockkeyPoolMgr pool(0);
  CStockKey* live = pool.AddPoolStockKey("2330.TW");
  for (int i = 0; i < 3000; i++) src.Deal(tsmc, 32400 + i, 58500 + (i % 7) * 50, 1);
  Pump();
  ASSERT_EQ(3000, live->GetTickCurrentIndex(TS_TICK));
  CStockKey copy;
  ASSERT_TRUE(CStockKey::fnDupCopy(&copy, live));
  EXPECT_FALSE(CStockKey::fnDupCopy(&copy, &copy));

  // A worker reads the copy while the UI thread takes new deals into the live key.
  long long sum = 0;
  int n = 0;
  std::thread worker([&] {
    n = copy.GetTickCurrentIndex(TS_TICK);
    for (int i = 0; i < n; i++) sum += copy.GetTickField(TS_TICK, i, SF_PRICE);
  });
  for (int i = 0; i < 2000; i++) src.Deal(tsmc, 36000 + i, 59000, 1);
  Pump();
  worker.join();
  EXPECT_EQ(3000, n);
  long long want = 0;
  for (int i = 0; i < 3000; i++) want += 58500 + (i % 7) * 50;
  EXPECT_EQ(want, sum);
  EXPECT_EQ(5000, live->GetTickCurrentIndex(TS_TICK));
  EXPECT_EQ(3000, copy.GetTickCurrentIndex(TS_TICK));
  EXPECT_EQ(59000, live->GetField(SF_PRICE));
  EXPECT_NE(59000, copy.GetField(SF_PRICE));
  // The copy outlives the pool and the source.
  pool.ClearPoolStockKey();
  HalpSetDataSource(nullptr);
  EXPECT_EQ(3000, copy.GetTickCurrentIndex(TS_TICK));
}

TEST_F(StockKeyTest, KeyKeptOverAChangeOfSourceNeverReadsTheNewSource) {
  src.Deal(tsmc, 32400, 58600, 3);
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_EQ(58600, key.GetField(SF_PRICE));
  CHalpTestSource other;
  int i = other.AddSymbol("9999.TW", "X", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  other.Deal(i, 32400, 1005, 1);
  ASSERT_TRUE(HalpSetDataSource(&other));  // index 0 is another symbol now
  EXPECT_TRUE(key.UpdateQuote());
  EXPECT_EQ(58600, key.GetField(SF_PRICE));
  QuoteBar b;
  b.date = 20240531;
  b.open = b.high = b.low = b.close = 1000;
  other.SetHistory(i, QUOTE_FREQ_DAY, {b});
  GoxHistData* bars = nullptr;
  EXPECT_EQ(0, key.GetNewHistData(GOX_FREQ_DAY, -1, 0, 5, 0, &bars, true, true));
  EXPECT_EQ(nullptr, bars);
  EXPECT_TRUE(key.UpdateNotsequenceTick(TS_QUEUEBID));
  EXPECT_EQ(0, key.GetTickCurrentIndex(TS_QUEUEBID));
  HalpSetDataSource(nullptr);
}

TEST_F(StockKeyTest, OrderQueueSeriesLayout) {
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  EXPECT_EQ(0, k->GetTickCurrentIndex(TS_QUEUEBID));
  src.Queue(tsmc, 58500, {3, 12, 1});
  Pump();
  ASSERT_TRUE(k->UpdateNotsequenceTick(TS_QUEUEBID));
  ASSERT_EQ(5, k->GetTickCurrentIndex(TS_QUEUEBID));
  CString t;
  long want[] = {58500, 3, 3, 12, 1, -1};
  for (int i = 0; i < 6; i++) EXPECT_EQ(want[i], k->GetTickField(TS_QUEUEBID, i, SF_PRICE)) << i;
  k->GetTickFieldString(TS_QUEUEBID, 0, SF_PRICE, t, 0);
  EXPECT_STREQ("585.00", t.GetString());
  EXPECT_EQ(0, k->GetTickCurrentIndex(TS_QUEUEASK));
  // The update commands follow the volumes: each its type, then the count of its items (pairs
  // for a reduction) and the items; the total carries its one value; a command of type 0 ends them.
  src.Queue(tsmc, 58500, {3, 12, 1},
            {{QUOTE_QUEUE_LEFT, {1, 0}}, {QUOTE_QUEUE_REDUCED, {2, 0}}, {QUOTE_QUEUE_ADDED, {7}},
             {QUOTE_QUEUE_TOTAL, {61}}, {0, {}}, {QUOTE_QUEUE_ADDED, {9}}});
  Pump();
  ASSERT_TRUE(k->UpdateNotsequenceTick(TS_QUEUEBID));
  const std::vector<long> series = {58500, 3, 3, 12, 1, 4, 2, 1, 0, 3, 1, 2, 0, 1, 1, 7, 5, 61};
  ASSERT_EQ(static_cast<int>(series.size()), k->GetTickCurrentIndex(TS_QUEUEBID));
  for (size_t i = 0; i < series.size(); i++) EXPECT_EQ(series[i], k->GetTickField(TS_QUEUEBID, static_cast<int>(i), SF_PRICE)) << i;
}

TEST_F(StockKeyTest, PriceLadder) {
  CStockKey k;
  ASSERT_TRUE(k.Setup("2330.TW", 0, nullptr, "", 1, false));
  int dec = -1;
  struct Case {
    int price, spread, upper, lower, checkUp, checkDown;
  } cases[] = {
      {995, 1, 996, 994, 995, 995},             // 9.95
      {1000, 5, 1005, 999, 1000, 1000},         // 10.00: the step above 10 is 0.05
      {1003, 5, 1005, 1000, 1005, 1000},        // off the grid
      {4995, 5, 5000, 4990, 4995, 4995},        // 49.95 -> 50.00
      {5000, 10, 5010, 4995, 5000, 5000},       // 50.00
      {58500, 100, 58600, 58400, 58500, 58500}, // 585.00
      {100000, 500, 100500, 99900, 100000, 100000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.spread, k.FindSpread(c.price, &dec)) << c.price;
    EXPECT_EQ(c.upper, k.FindUpperPrice(c.price)) << c.price;
    EXPECT_EQ(c.lower, k.FindLowerPrice(c.price)) << c.price;
    EXPECT_EQ(c.checkUp, k.CheckUpperPrice(c.price)) << c.price;
    EXPECT_EQ(c.checkDown, k.CheckLowerPrice(c.price)) << c.price;
  }
  EXPECT_EQ(2, dec);
  CString t;
  k.GetPriceChangeRatioString(-85, t);
  EXPECT_STREQ("-0.85%", t.GetString());
  k.GetPriceChangeString(150, t);
  EXPECT_STREQ("+1.50", t.GetString());
  EXPECT_EQ(171, k.CalcPriceRatio(59500, 58500));
  EXPECT_EQ(QUOTE_NOVALUE, k.CalcPriceRatio(QUOTE_NOVALUE, 58500));
}

// The bounds of a range: form 1 keeps a valid price and moves any other to the valid one beyond
// it; form 2 does the same below zero on the mirrored ladder, where "up" is towards zero.
TEST_F(StockKeyTest, RangeBoundsSnapToTheLadderOnEitherSideOfZero) {
  CStockKey k;
  ASSERT_TRUE(k.Setup("2330.TW", 0, nullptr, "", 1, false));
  const struct {
    int value, up1, down1, up2, down2;
  } cases[] = {
      {1000, 1000, 1000, 1000, 1000},      // 10.00 is valid
      {1003, 1005, 1000, 1005, 1000},      // off the 0.05 grid
      {4997, 5000, 4995, 5000, 4995},      // the last 0.05 step under 50.00
      {-1003, -1003, -1003, -1000, -1005}, // form 1 knows no ladder below zero
      {-4997, -4997, -4997, -4995, -5000},
      {-995, -995, -995, -995, -995},
      {QUOTE_NOVALUE, QUOTE_NOVALUE, QUOTE_NOVALUE, QUOTE_NOVALUE, QUOTE_NOVALUE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.up1, k.FindUpperPrice1(c.value)) << c.value;
    EXPECT_EQ(c.down1, k.FindLowerPrice1(c.value)) << c.value;
    EXPECT_EQ(c.up2, k.FindUpperPrice2(c.value)) << c.value;
    EXPECT_EQ(c.down2, k.FindLowerPrice2(c.value)) << c.value;
  }
}

// An information table answers the row of a key by its first text, whatever its case; nothing for
// a table not added or a key it lacks.
TEST_F(StockKeyTest, InfoStringArrayIsTheRowOfAKey) {
  src.SetInfo(26, "IND01\tSemiconductors\tA\nind02\tBanks\n");
  CStringArray* out = reinterpret_cast<CStringArray*>(1);
  EXPECT_EQ(nullptr, CStockKey::GetInfoStringArray(26, "IND01", &out));
  EXPECT_EQ(nullptr, out);
  ASSERT_TRUE(CStockKey::AddInfoData(26));
  CStringArray* row = CStockKey::GetInfoStringArray(26, "Ind02", &out, "2330.TW", 4);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(row, out);
  ASSERT_EQ(2, row->GetSize());
  EXPECT_STREQ("Banks", row->GetAt(1).GetString());
  ASSERT_NE(nullptr, CStockKey::GetInfoStringArray(26, "ind01"));
  EXPECT_EQ(3, CStockKey::GetInfoStringArray(26, "ind01")->GetSize());
  EXPECT_EQ(nullptr, CStockKey::GetInfoStringArray(26, "IND03", &out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(nullptr, CStockKey::GetInfoStringArray(26, nullptr));
  CStockKey::RemoveInfoData(26);
  EXPECT_EQ(nullptr, CStockKey::GetInfoStringArray(26, "IND01"));
}

QuoteBar Bar(int date, int o, int h, int l, int c, double v, int time = 0) {
  QuoteBar b;
  b.date = date;
  b.time = time;
  b.open = o;
  b.high = h;
  b.low = l;
  b.close = c;
  b.volume = v;
  return b;
}

// Earlier days' deals are the minute bars played as four deals each (open, the far side first,
// the near side, close), paged on either side of a reference; today's bars are not among them.
TEST_F(StockKeyTest, EarlierDaysDealsArePagedFromTheirMinuteBars) {
  src.SetHistory(tsmc, QUOTE_FREQ_MIN1,
                 {Bar(20240530, 100, 110, 95, 105, 8, 90100), Bar(20240531, 105, 106, 100, 101, 4, 90100),
                  Bar(20240531, 101, 103, 101, 103, 4, 90200), Bar(20240603, 103, 104, 102, 104, 4, 90100)});
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  Pump();
  ASSERT_EQ(20240603, k->GetTradingDate());
  struct Case {
    long date, time;
    int count;
    BOOL backward, inclusive;
    std::vector<long> deals;  // day of month * 1000000 + hhmmss
  } cases[] = {
      {-1, 0, 3, TRUE, TRUE, {31090130, 31090145, 31090200}},
      {20240531, 90030, 3, TRUE, TRUE, {30090100, 31090015, 31090030}},
      {20240531, 90030, 3, TRUE, FALSE, {30090045, 30090100, 31090015}},
      {20240530, 90100, 2, FALSE, TRUE, {30090100, 31090015}},
      {20240530, 90100, 2, FALSE, FALSE, {31090015, 31090030}},
      {20240531, 90145, 9, FALSE, TRUE, {31090145, 31090200}},
      {20240603, 90000, 2, TRUE, TRUE, {31090145, 31090200}},
      {-1, 0, 3, FALSE, TRUE, {}},
      {20240531, 90030, 0, TRUE, TRUE, {}},
  };
  for (const Case& c : cases) {
    GoxHistTick* out = nullptr;
    const int n = k->GetPastTickData(c.date, c.time, c.count, &out, c.backward, c.inclusive);
    std::vector<long> deals;
    for (int i = 0; i < n; ++i) deals.push_back(out[i].nDate % 100 * 1000000L + out[i].nTime);
    EXPECT_EQ(c.deals, deals) << c.date << " " << c.time << " " << c.backward << c.inclusive;
    EXPECT_EQ(c.deals.empty(), out == nullptr);
    delete[] out;
  }
  GoxHistTick* out = nullptr;
  ASSERT_EQ(4, k->GetPastTickData(20240531, 90100, 4, &out, TRUE, TRUE));
  const int prices[] = {105, 106, 100, 101};  // a falling bar deals its high before its low
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(prices[i], out[i].nPrice) << i;
    EXPECT_EQ(1, out[i].dVolume) << i;
    EXPECT_EQ(20240531, out[i].nDate2) << i;
  }
  delete[] out;
}

TEST_F(StockKeyTest, HistoryEndsWithTodayFromTheLiveQuote) {
  // Today is 2024-06-03 (the quote's date): history at or after it gives way to the live day.
  src.SetHistory(tsmc, QUOTE_FREQ_DAY,
                 {Bar(20240529, 100, 110, 90, 105, 10), Bar(20240531, 105, 120, 100, 118, 20),
                  Bar(20240603, 118, 125, 115, 120, 30), Bar(20240605, 1, 1, 1, 1, 1)});
  src.SetHistory(tsmc, QUOTE_FREQ_MIN1,
                 {Bar(20240603, 118, 119, 117, 118, 1, 90100), Bar(20240603, 118, 118, 116, 117, 2, 90200)});
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  src.Deal(tsmc, 32400, 121, 4);
  src.Deal(tsmc, 32430, 130, 1);
  src.Deal(tsmc, 32500, 119, 2);
  Pump();
  ASSERT_EQ(20240603, k->GetTradingDate());

  GoxHistData* bars = nullptr;
  int n = k->GetNewHistData(GOX_FREQ_DAY, -1, 0, 10, 0, &bars, true, true);
  ASSERT_EQ(3, n);
  EXPECT_EQ(20240529, bars[0].nDate);
  EXPECT_EQ(20240603, bars[2].nDate);
  EXPECT_EQ(121, bars[2].nOpen);
  EXPECT_EQ(130, bars[2].nHigh);
  EXPECT_EQ(119, bars[2].nLow);
  EXPECT_EQ(119, bars[2].nClose);
  EXPECT_DOUBLE_EQ(7, bars[2].dVolume);
  delete[] bars;

  struct Case {
    long date;
    int count;
    bool backward, inclusive;
    std::vector<int> dates;
  } cases[] = {
      {-1, 2, true, true, {20240531, 20240603}},
      {20240531, 5, true, true, {20240529, 20240531}},
      {20240531, 5, true, false, {20240529}},
      {20240531, 5, false, true, {20240531, 20240603}},
      {20240531, 1, false, false, {20240603}},
      {20240101, 5, true, true, {}},
  };
  for (const Case& c : cases) {
    bars = nullptr;
    n = k->GetNewHistData(GOX_FREQ_DAY, c.date, 0, c.count, 0, &bars, c.backward, c.inclusive);
    std::vector<int> got;
    for (int i = 0; i < n; i++) got.push_back(bars[i].nDate);
    EXPECT_EQ(c.dates, got) << c.date << " " << c.backward << c.inclusive;
    delete[] bars;
  }

  // Today's minute bars follow the history's; five-minute bars group them.
  n = k->GetNewHistData(GOX_FREQ_MIN1, -1, 0, 100, 0, &bars, true, true);
  ASSERT_EQ(3, n);  // the history's minutes of today give way to the live ones
  EXPECT_EQ(90000, bars[0].nTime);
  EXPECT_EQ(90100, bars[1].nTime);
  EXPECT_EQ(90200, bars[2].nTime);
  delete[] bars;
  n = k->GetNewHistData(GOX_FREQ_MIN5, -1, 0, 100, 0, &bars, true, true);
  ASSERT_EQ(2, n);
  EXPECT_EQ(90000, bars[0].nTime);
  EXPECT_EQ(90500, bars[1].nTime);
  EXPECT_EQ(130, bars[1].nHigh);
  delete[] bars;
  CTAStockKey ta;
  ASSERT_TRUE(ta.Setup("2330.TW", 0, nullptr, "", 1, false));
  EXPECT_TRUE(ta.GetMinTickData(GOX_FREQ_MIN5).empty());
  ASSERT_TRUE(ta.UpdateMinTickData(GOX_FREQ_MIN5));
  ASSERT_EQ(2u, ta.GetMinTickData(GOX_FREQ_MIN5).size());
  EXPECT_EQ(32700, ta.GetMinTickData(GOX_FREQ_MIN5)[1].nSeconds);  // 09:05
  EXPECT_EQ(3, ta.GetMinTickData(GOX_FREQ_MIN5)[1].nVolume);
  EXPECT_FALSE(ta.UpdateMinTickData(GOX_FREQ_DAY));
  // The one-minute records read by byte offset, as the sector trails read them.
  const GoxMinTick* recs = nullptr;
  ASSERT_EQ(3, ta.GetNewMinTickData(1, GOX_FREQ_MIN1, &recs, true));
  const auto at = [&](int i, int byte) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(recs) + 32 * i + byte, sizeof v);
    return v;
  };
  EXPECT_EQ(32460, at(1, 4));  // 09:01
  EXPECT_EQ(130, at(1, 20));
  EXPECT_EQ(1, at(1, 24));
  EXPECT_EQ(119, at(2, 20));
  EXPECT_EQ(0, ta.GetNewMinTickData(1, GOX_FREQ_MIN5, &recs, true));
  EXPECT_EQ(nullptr, recs);
  EXPECT_NE(nullptr, dynamic_cast<CTAStockKey*>(k));  // a pooled key gives them too
  EXPECT_EQ(0, k->GetNewHistData(16, -1, 0, 10, 0, &bars, true, true));
  EXPECT_EQ(nullptr, bars);
  EXPECT_EQ(20240603, k->GetHistAckDate(GOX_FREQ_DAY));
  EXPECT_EQ(3, k->GetHistDataCount(GOX_FREQ_DAY));
}


// The exchange table is the service's, read once and kept until freed.
TEST_F(StockKeyTest, ExchangeTableIsTheServicesAndKeptUntilFreed) {
  CStockKey::FreeExchInfo();
  HalpExchInfo* service = nullptr;
  int count = 0;
  ASSERT_TRUE(HalpGetExch(&service, &count, 1));
  const HalpExchInfo* table = nullptr;
  ASSERT_EQ(count, CStockKey::GetExchInfo(&table));
  ASSERT_NE(nullptr, table);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(service[i].nExchID, table[i].nExchID) << i;
    EXPECT_STREQ(service[i].szName, table[i].szName) << i;
  }
  delete[] service;
  const HalpExchInfo* again = nullptr;
  EXPECT_EQ(count, CStockKey::GetExchInfo(&again));
  EXPECT_EQ(table, again);  // the same table, not read again
  EXPECT_EQ(0, CStockKey::GetExchInfo(nullptr));
  CStockKey::FreeExchInfo();
}

// New past bars of a symbol are told to its pane once (kind 10 with the frequency), and its key
// reads them at the next request.
TEST_F(StockKeyTest, ChangedPastBarsAreToldAndReadAgain) {
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, {Bar(20240522, 100, 110, 90, 105, 10), Bar(20240523, 105, 120, 100, 118, 20)});
  CStockkeyPoolMgr pool(0);
  pool.Init("quote");
  g_pool = &pool;
  ASSERT_TRUE(HalpSInit(pane, 1, "", "", 0));
  ASSERT_GT(pool.AddQuoteListWithData("2330.TW", 1, 0, 1), 0);
  CStockKey* k = pool.GetPoolStockKey("2330.TW");
  ASSERT_TRUE(k);
  const int before = k->GetHistDataCount(GOX_FREQ_DAY);
  ASSERT_GE(before, 2);
  Pump();
  g_seen.clear();
  const std::vector<QuoteBar> three = {Bar(20240522, 100, 110, 90, 105, 10), Bar(20240523, 105, 120, 100, 118, 20),
                                       Bar(20240524, 118, 125, 115, 121, 30)};
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, three);
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, three);  // told again before the drain: one notice
  src.SetHistory(mtk, QUOTE_FREQ_DAY, three);   // not subscribed
  Pump();
  ASSERT_EQ(1u, g_seen.size());
  EXPECT_EQ(HALPS_HISTDATACHANGE, g_seen[0].kind);
  EXPECT_EQ("2330.TW", g_seen[0].symbol);
  EXPECT_EQ(before + 1, k->GetHistDataCount(GOX_FREQ_DAY));
}

// A changed extra data series of a held symbol is told as kind 9 with its data type, frequency
// and name; one of a symbol not held is not.
TEST_F(StockKeyTest, AChangedExtraDataSeriesIsTold) {
  CStockkeyPoolMgr pool(0);
  pool.Init("quote");
  g_pool = &pool;
  ASSERT_TRUE(HalpSInit(pane, 1, "", "", 0));
  ASSERT_GT(pool.AddQuoteListWithData("2330.TW", 1, 0, 1), 0);
  Pump();
  g_seen.clear();
  src.SetTAData(tsmc, 23, QUOTE_FREQ_DAY, 1, "AB", {{20240524, 0, {5}}});
  src.SetTAData(mtk, 23, QUOTE_FREQ_DAY, 1, "AB", {{20240524, 0, {5}}});
  Pump();
  ASSERT_EQ(1u, g_seen.size());
  EXPECT_EQ(HALPS_TADATACHANGE, g_seen[0].kind);
  EXPECT_EQ("2330.TW", g_seen[0].symbol);
}

TEST_F(StockKeyTest, HistoryDayStoreAnswersARequestWithTwoNotificationsAndHoldsThatDay) {
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, {Bar(20240529, 100, 110, 90, 105, 10), Bar(20240531, 105, 120, 100, 118, 20)});
  src.SetHistory(tsmc, QUOTE_FREQ_MIN1,
                 {Bar(20240529, 100, 101, 99, 100, 4, 90100), Bar(20240531, 106, 108, 105, 107, 8, 90100),
                  Bar(20240531, 107, 109, 104, 108, 4, 90200)});
  CStockkeyPoolMgr pool(0);
  pool.Init("quote");
  g_pool = &pool;
  ASSERT_TRUE(HalpSInit(pane, 1, "", "", 0));
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  ASSERT_TRUE(k);
  Pump();
  g_seen.clear();
  // Only the deals' frequency and a real day are asked for.
  EXPECT_FALSE(k->AddHistDailyDataRequest(2, 20240531));
  EXPECT_FALSE(k->AddHistDailyDataRequest(1, 0));
  ASSERT_TRUE(k->AddHistDailyDataRequest(1, 20240531));
  EXPECT_EQ(-1, k->GetHistDailyTickCurrentIndex(1));
  EXPECT_EQ(QUOTE_NOVALUE, k->GetHistDailyField(SF_PRICE));
  Pump();
  std::vector<int> kinds;
  for (const Seen& s : g_seen) kinds.push_back(s.kind);
  EXPECT_EQ((std::vector<int>{HALPS_HISTDAILY, HALPS_HISTDAILYTA}), kinds);
  ASSERT_EQ(2u, g_seen.size());
  EXPECT_EQ("2330.TW", g_seen[0].symbol);

  // The deals come first; the minute series with the minute data.
  ASSERT_TRUE(k->UpdateHistDailyData());
  EXPECT_EQ(20240531, k->GetHistDailyDate());
  EXPECT_EQ(8, k->GetHistDailyTickCurrentIndex(1));
  EXPECT_EQ(-1, k->GetHistDailyTickCurrentIndex(TS_MINUTE));
  struct FieldCase {
    int field;
    long value;
  } fields[] = {{SF_DATE, StockKeyTimeOfDate(20240531)}, {SF_REFERENCE, 105}, {SF_OPEN, 106}, {SF_HIGH, 109},
                {SF_LOW, 104},       {SF_PRICE, 108},     {SF_TOTALVOL, 12}};
  for (const FieldCase& c : fields) EXPECT_EQ(c.value, k->GetHistDailyField(c.field)) << c.field;
  EXPECT_EQ(106, k->GetHistDailyTickField(1, 0, SF_PRICE));
  EXPECT_EQ(108, k->GetHistDailyTickField(1, 7, SF_PRICE));
  CString text;
  EXPECT_EQ(108, k->GetHistDailyTickFieldString(1, 7, SF_PRICE, text));
  EXPECT_EQ(QUOTE_NOVALUE, k->GetHistDailyTickField(1, 8, SF_PRICE));
  // Today's quote stays the live one.
  EXPECT_EQ(20240603, k->GetTradingDate());
  ASSERT_TRUE(k->UpdateHistDailyTAData());
  EXPECT_EQ(2, k->GetHistDailyTickCurrentIndex(TS_MINUTE));

  // Another day replaces the store once it is taken in; clearing empties it.
  ASSERT_TRUE(k->AddHistDailyDataRequest(1, 20240529));
  EXPECT_EQ(20240531, k->GetHistDailyDate());
  ASSERT_TRUE(k->UpdateHistDailyData());
  EXPECT_EQ(4, k->GetHistDailyTickCurrentIndex(1));
  EXPECT_EQ(QUOTE_NOVALUE, k->GetHistDailyField(SF_REFERENCE));  // no day before it
  k->ClearHistDailyData();
  EXPECT_EQ(-1, k->GetHistDailyTickCurrentIndex(1));
  EXPECT_EQ(0, k->GetHistDailyDate());
  Pump();
}


TEST_F(StockKeyTest, DBDataDateIsTheNewestDayOfTheRecordsRead) {
  src.DBRecords(tsmc, 9, {{20240530, {"585", "1000"}}, {20240531, {"586", "2000"}}, {20240529, {"584", "10"}}});
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  ASSERT_TRUE(k);
  EXPECT_EQ(0, k->GetDBDataDate(9, "")) << "nothing read yet";
  ASSERT_TRUE(k->UpdateDBData(9, ""));
  ASSERT_TRUE(k->UpdateDBData(1, ""));
  EXPECT_EQ(20240531, k->GetDBDataDate(9, ""));
  EXPECT_EQ(0, k->GetDBDataDate(1, "")) << "a type without records";
  k->ReleaseDBData(9, "");
  EXPECT_EQ(0, k->GetDBDataDate(9, ""));
  // A type let go of as a whole: none of its records is held, whatever family read them.
  ASSERT_TRUE(k->UpdateDBData(9, "2024"));
  ASSERT_EQ(3, k->GetDBItemCount(9, "2024"));
  k->RemoveDBDataType(9);
  EXPECT_EQ(0, k->GetDBItemCount(9, "2024"));
  EXPECT_EQ(0, k->GetDBDataDate(9, ""));
}

}  // namespace

TEST(StockAttrFormat, ScaledNumbersWithTheirDecimalsAndSign) {
  struct Case {
    long long v;
    int decimals;
    bool sign;
    const char* text;
  } cases[] = {
      {0, 0, false, "0"},           {0, 2, true, "0.00"},         {5, 2, false, "0.05"},
      {-5, 2, true, "-0.05"},       {123456, 2, true, "+1234.56"}, {-123456, 0, false, "-123456"},
      {7, 12, false, "0.000000007"}, {100, -1, true, "+100"},
      {-9223372036854775807LL - 1, 0, false, "-9223372036854775808"},
      {9223372036854775807LL, 4, false, "922337203685477.5807"},
  };
  for (const Case& c : cases) {
    CString out;
    CStockAttr::FormatScaled(out, c.v, c.decimals, c.sign);
    EXPECT_EQ(CString(c.text), out) << c.v << " " << c.decimals;
  }
}

namespace {

QuoteBar DayBar(int32_t date, int32_t close) {
  QuoteBar b;
  b.date = date;
  b.open = b.high = b.low = b.close = close;
  b.volume = 10;
  return b;
}

std::vector<int> Dates(const GoxHistData* bars, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; i++) out.push_back(bars[i].nDate);
  return out;
}

}  // namespace

TEST_F(StockKeyTest, BarsAroundAReferenceBarAndThePeriodsOfDates) {
  std::vector<QuoteBar> days;
  for (int32_t d : {20240220, 20240221, 20240222, 20240223, 20240226, 20240227, 20240228, 20240229})
    days.push_back(DayBar(d, 58000 + d % 100));
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, days);
  src.SetHistory(tsmc, QUOTE_FREQ_WEEK, {DayBar(20240223, 58023), DayBar(20240229, 58029)});
  src.SetHistory(tsmc, QUOTE_FREQ_MONTH, {DayBar(20240229, 58029)});
  CStockKey key;
  ASSERT_EQ(1, key.Setup("2330.TW", 0, nullptr, "ED", 1, false));

  struct Case {
    long date;
    int before, after;
    std::vector<int> dates;
    int ref;
  } cases[] = {
      {20240223, 2, 2, {20240222, 20240223, 20240226, 20240227}, 1},
      {20240224, 3, 1, {20240221, 20240222, 20240223, 20240226}, 2},  // a weekend: the Friday before
      {20240221, 5, 0, {20240220, 20240221}, 1},                      // cut at the first bar
      {-1, 2, 5, {20240228, 20240229}, 1},                            // the newest, nothing after it
      {20240101, 2, 2, {}, -1},                                       // before the history
  };
  for (const Case& c : cases) {
    GoxHistData* bars = nullptr;
    int ref = 7;
    const int n = key.GetNewKData(GOX_FREQ_DAY, c.date, 0, c.before, c.after, &bars, &ref);
    EXPECT_EQ(c.dates, Dates(bars, n)) << c.date;
    EXPECT_EQ(c.ref, ref) << c.date;
    delete[] bars;
  }

  struct Seg {
    int freq;
    long date, start;
  } segs[] = {
      {GOX_FREQ_WEEK, 20240229, 20240226},  {GOX_FREQ_WEEK, 20240101, 20240101},
      {GOX_FREQ_ADJWEEK, 20231231, 20231225}, {GOX_FREQ_WEEK, 20240302, 20240226},
      {GOX_FREQ_MONTH, 20240229, 20240201}, {GOX_FREQ_QUARTER, 20240815, 20240701},
      {GOX_FREQ_YEAR, 20240815, 20240101},  {GOX_FREQ_DAY, 20240815, 20240815},
      {GOX_FREQ_DAY, 20241315, 0},          {GOX_FREQ_WEEK, 0, 0},
  };
  for (const Seg& s : segs) EXPECT_EQ(s.start, CStockKey::GetSegDate(s.freq, s.date)) << s.freq << " " << s.date;
  // The newest bar is Thursday 29 February of a leap year.
  EXPECT_EQ(20240229, key.GetEndDate(GOX_FREQ_DAY));
  EXPECT_EQ(20240301, key.GetEndDate(GOX_FREQ_WEEK));
  EXPECT_EQ(20240229, key.GetEndDate(GOX_FREQ_MONTH));
  EXPECT_EQ(20240331, key.GetEndDate(GOX_FREQ_QUARTER));
  EXPECT_EQ(0, key.GetEndDate(GOX_FREQ_MIN5));

  // The history is read once; forgetting a frequency reads it again.
  days.push_back(DayBar(20240301, 58100));
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, days);
  EXPECT_EQ(20240229, key.GetHistAckDate(GOX_FREQ_DAY));
  EXPECT_FALSE(key.RemoveHistDataType(GOX_FREQ_TICK));
  EXPECT_TRUE(key.RemoveHistDataType(GOX_FREQ_DAY));
  EXPECT_EQ(20240301, key.GetHistAckDate(GOX_FREQ_DAY));
}

TEST_F(StockKeyTest, AdjustedBarsTakeOnlyTheFactorsOfPastExDates) {
  src.SetHistory(tsmc, QUOTE_FREQ_DAY,
                 {DayBar(20240527, 60000), DayBar(20240528, 60001), DayBar(20240529, 50000), DayBar(20240530, 50001)});
  // A factor of a day to come, one that is no number and one of 0 would rescale everything.
  src.SetAdjustFactors(tsmc, {{20240610, QUOTE_ADJUST_DIVIDEND, 0.5},
                              {20240528, QUOTE_ADJUST_DIVIDEND, std::nan("")},
                              {20240527, QUOTE_ADJUST_RIGHTS, 0}});
  src.SetAdjustFactors(hon, {{20240529, QUOTE_ADJUST_RIGHTS, 0.8}, {20240528, QUOTE_ADJUST_DIVIDEND, 0.5}});
  src.SetHistory(hon, QUOTE_FREQ_DAY,
                 {DayBar(20240527, 60000), DayBar(20240528, 60001), DayBar(20240529, 50000), DayBar(20240530, 50001)});
  CStockKey a, b;
  ASSERT_EQ(1, a.Setup("2330.TW", 0, nullptr, "ED", 1, false));
  ASSERT_EQ(1, b.Setup("2317.TW", 0, nullptr, "ED", 1, false));
  EXPECT_FALSE(a.IsAdjustDataAvailable());
  EXPECT_TRUE(b.IsAdjustDataAvailable());
  ASSERT_EQ(2u, b.GetAdjustFactors().size());
  EXPECT_EQ(20240528, b.GetAdjustFactors()[0].date);  // put in date order
  GoxHistData* bars = nullptr;
  ASSERT_EQ(4, b.GetNewHistData(GOX_FREQ_ADJDAY, -1, 0, 10, 0, &bars, true, true));
  // 27 May lies before both ex-dates, 28 May before the rights issue only.
  EXPECT_EQ(24000, bars[0].nClose);
  EXPECT_EQ(48001, bars[1].nClose);
  EXPECT_EQ(50000, bars[2].nClose);
  EXPECT_EQ(10, bars[0].dVolume);  // volumes as traded
  delete[] bars;
  ASSERT_EQ(4, a.GetNewHistData(GOX_FREQ_ADJDAY, -1, 0, 10, 0, &bars, true, true));
  EXPECT_EQ(60000, bars[0].nClose);
  delete[] bars;
}

// The simulated quote's fields hold the trial match's values while the quote holds them, and
// read "--" once the day deals.
TEST_F(StockKeyTest, TheSimulatedQuoteFieldsFollowTheTrialMatch) {
  CStockKey key;
  ASSERT_EQ(1, key.Setup("2330.TW", 0, nullptr, "ED", 1, false));
  key.UpdateQuote();
  CString text;
  EXPECT_EQ(QUOTE_NOVALUE, key.GetFieldString(SF_SIMTIME, text));
  EXPECT_EQ("--", text);
  src.TrialMatch(tsmc, 8 * 3600 + 59 * 60 + 30, 59000, 12);
  Pump();
  key.UpdateQuote();
  EXPECT_EQ('3', key.GetField(SF_STATE));
  struct Field {
    int id;
    long value;
    const char* text;
    int mode;
  } fields[] = {
      {SF_SIMTIME, 8 * 3600 + 59 * 60 + 30, "08:59:30", 0}, {SF_SIMPRICE, 59000, "590.00", 0},
      {SF_SIMVOLUME, 12, "12", 0},                          {SF_SIMTOTALVOL, 12, "12", 0},
      {SF_SIMCHANGE, 500, "+5.00", 1},                      {SF_SIMCHANGEPCT, 85, "+0.85%", 2},
      {SF_TRIALPRICE, 59000, "590.00", 0},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(f.value, key.GetFieldString(f.id, text, f.mode)) << f.id;
    EXPECT_EQ(f.text, std::string(text)) << f.id;
  }
  src.Deal(tsmc, 9 * 3600, 58900, 3);
  Pump();
  key.UpdateQuote();
  for (const Field& f : fields) EXPECT_EQ(QUOTE_NOVALUE, key.GetField(f.id)) << f.id;
}

// Series 54 reads the day's deals as series 1 does, and keeps its updated mark apart: releasing
// it leaves what another window read of series 1 as it was.
TEST_F(StockKeyTest, ThePriceVolumeDealSeriesReadsTheDealsWithAMarkOfItsOwn) {
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  src.Deal(tsmc, 9 * 3600 + 1, 58600, 3);
  src.Deal(tsmc, 9 * 3600 + 2, 58700, 5);
  Pump();
  ASSERT_TRUE(k->UpdateTick(TS_TICK, 0, 0));
  ASSERT_TRUE(k->UpdateTick(TS_PVDEALS, 0, 0));
  ASSERT_EQ(2, k->GetTickCurrentIndex(TS_PVDEALS));
  for (int i = 0; i < 2; ++i)
    for (int f : {SF_TIME, SF_PRICE, SF_VOLUME}) EXPECT_EQ(k->GetTickField(TS_TICK, i, f), k->GetTickField(TS_PVDEALS, i, f));
  CString text;
  EXPECT_EQ(5, k->GetTickFieldString(TS_PVDEALS, 1, SF_VOLUME, text, 0));
  EXPECT_TRUE(k->IsTickUpdated(TS_PVDEALS));
  EXPECT_TRUE(k->RemoveTickID(TS_PVDEALS));
  EXPECT_FALSE(k->IsTickUpdated(TS_PVDEALS));
  EXPECT_TRUE(k->IsTickUpdated(TS_TICK)) << "series 1 keeps its mark";
  EXPECT_EQ(2, k->GetTickCurrentIndex(TS_TICK));
}

// Field 3 is the trading day as a calendar time, its local midnight: the local date of it is the
// day in any time zone, the second before it the day before; its text and the trading date are
// the day as yyyymmdd, as is the static key's. The day of New Year's Eve and of a leap day.
TEST_F(StockKeyTest, TheTradingDayIsItsLocalMidnight) {
  CStockkeyPoolMgr pool(0);
  CStockKey* k = pool.AddPoolStockKey("2330.TW");
  struct Case {
    int32_t day, dayBefore;
  } cases[] = {{20240603, 20240602}, {20261231, 20261230}, {20280301, 20280229}, {20270101, 20261231}};
  for (const Case& c : cases) {
    src.NewDay(QUOTE_EXCH_TSE, c.day);
    src.Deal(tsmc, 9 * 3600, 58600, 1);
    Pump();
    k->UpdateQuote();
    const long t = k->GetField(SF_DATE);
    ASSERT_GT(t, 0) << c.day;
    std::tm tm{};
    const std::time_t tt = static_cast<std::time_t>(t);
    ASSERT_TRUE(localtime_r(&tt, &tm));
    EXPECT_EQ(c.day, (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday);
    EXPECT_EQ(0, tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) << c.day;
    EXPECT_EQ(c.dayBefore, StockKeyDateOfTime(t - 1));
    EXPECT_EQ(c.day, StockKeyDateOfTime(t + 23 * 3600));
    CString text;
    EXPECT_EQ(t, k->GetFieldString(SF_DATE, text, 0));
    EXPECT_EQ(CString(std::to_string(c.day).c_str()), text);
    EXPECT_EQ(c.day, k->GetTradingDate());
    CStaticKey sk("2330.TW");
    EXPECT_EQ(t, sk.GetFieldString("2330.TW", SF_DATE, text, 0));
    EXPECT_EQ(CString(std::to_string(c.day).c_str()), text);
  }
  EXPECT_EQ(0, StockKeyDateOfTime(0));
  EXPECT_EQ(0, StockKeyDateOfTime(QUOTE_NOVALUE));
  EXPECT_EQ(QUOTE_NOVALUE, StockKeyTimeOfDate(20241301));
}

// The charts' reads next to a reference: bars with their count, today's deals up to or from a
// time with their segment's date, the quote's end date once the day has dealt, and the trading
// date of a time in the symbol's sessions (a night session over midnight too).
TEST_F(StockKeyTest, TheChartsReadsNextToAReference) {
  src.SetHistory(tsmc, QUOTE_FREQ_DAY, {DayBar(20240529, 58000), DayBar(20240530, 58100), DayBar(20240531, 58200)});
  Pump();
  CTAStockKey key;
  ASSERT_EQ(1, key.Setup("2330.TW", 0, nullptr, "ED", 1, false));
  key.UpdateQuote();
  EXPECT_EQ(QUOTE_NOVALUE, key.GetEndDate()) << "no deal yet";
  EXPECT_EQ(20240603, key.GetTradingDate());
  struct Bars {
    long date;
    int count;
    bool backward, inclusive;
    std::vector<int> dates;
  } bars[] = {
      {-1, 2, true, true, {20240530, 20240531}},       {20240530, 5, true, true, {20240529, 20240530}},
      {20240530, 5, true, false, {20240529}},          {20240529, 5, false, false, {20240530, 20240531}},
      {20240529, 1, false, true, {20240529}},          {20240529, 0, true, true, {}},
      {-1, 1, false, false, {20240531}},               {-1, 1, false, true, {20240531}},
      {-1, 1, true, false, {20240531}},                {-1, 1, true, true, {20240531}},
  };
  for (const Bars& c : bars) {
    int got = -1;
    GoxHistData* out = key.GetNewKData(GOX_FREQ_DAY, c.date, 0, 0, c.count, c.backward, c.inclusive, got);
    EXPECT_EQ(c.dates, Dates(out, got)) << c.date << " " << c.count << " " << c.backward << c.inclusive;
    EXPECT_EQ(c.dates.empty(), out == nullptr);
    delete[] out;
  }

  src.Deal(tsmc, 9 * 3600 + 5, 58500, 3);
  src.Deal(tsmc, 9 * 3600 + 61, 58600, 4);
  src.Deal(tsmc, 10 * 3600 + 2, 58400, 5);
  Pump();
  key.UpdateQuote();
  ASSERT_TRUE(key.UpdateTick(TS_TICK));
  EXPECT_EQ(20240603, key.GetEndDate());
  struct Ticks {
    long date, time;
    int count;
    BOOL backward, inclusive;
    std::vector<int> times;
  } ticks[] = {
      {-1, 0, 2, TRUE, TRUE, {90101, 100002}},          {20240603, 90101, 5, TRUE, TRUE, {90005, 90101}},
      {20240603, 90101, 5, TRUE, FALSE, {90005}},       {20240603, 90101, 5, FALSE, FALSE, {100002}},
      {20240603, 90101, 1, FALSE, TRUE, {90101}},       {20240531, 0, 3, TRUE, TRUE, {}},
  };
  for (const Ticks& c : ticks) {
    GoxHistTick* out = nullptr;
    const int n = key.GetNewTickData(c.date, c.time, c.count, 0, &out, c.backward, c.inclusive);
    std::vector<int> times;
    for (int i = 0; i < n; ++i) {
      times.push_back(out[i].nTime);
      EXPECT_EQ(20240603, out[i].nDate2) << "the segment's trading date";
    }
    EXPECT_EQ(c.times, times) << c.date << " " << c.time << " " << c.backward << c.inclusive;
    delete[] out;
  }
  struct Seg {
    long seconds, date;
  } segs[] = {{9 * 3600, 20240603}, {13 * 3600 + 30 * 60, 20240603}, {14 * 3600, QUOTE_NOVALUE}, {3 * 3600, QUOTE_NOVALUE}};
  for (const Seg& c : segs) EXPECT_EQ(c.date, key.GetSegDate(c.seconds)) << c.seconds;
}

// A session over midnight holds the times after its start and those before its end.
TEST(StockKeySegments, ANightSessionRunsOverMidnight) {
  CHalpTestSource night;
  const int f = night.AddSymbol("FITX*1.TF", "台指近", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2001000, "TSE.TW");
  night.Info(f).tradeTime[0] = 8451345;
  night.Info(f).tradeTime[1] = 15000500;
  ASSERT_TRUE(HalpSetDataSource(&night));
  {
    CStockKey future;
    ASSERT_EQ(1, future.Setup("FITX*1.TF", 0, nullptr, "ED", 1, false));
    future.UpdateQuote();
    struct Seg {
      long seconds, date;
    } segs[] = {{9 * 3600, 20240603}, {13 * 3600 + 45 * 60, 20240603}, {14 * 3600, QUOTE_NOVALUE},
                {16 * 3600, 20240603}, {3 * 3600, 20240603},          {6 * 3600, QUOTE_NOVALUE}};
    for (const Seg& c : segs) EXPECT_EQ(c.date, future.GetSegDate(c.seconds)) << c.seconds;
  }
  HalpFini();
  goxStockFini();
}

TEST_F(StockKeyTest, DealsAsHistoryTicksExtraDataAndTheMinuteCache) {
  src.Deal(tsmc, 9 * 3600 + 5, 58500, 3);
  src.Deal(tsmc, 9 * 3600 + 61, 58600, 4, QUOTE_SIDE_BID);
  src.Deal(tsmc, 10 * 3600 + 2, 58400, 5);
  Pump();
  CTAStockKey key;
  ASSERT_EQ(1, key.Setup("2330.TW", 0, nullptr, "ED", 1, false));
  ASSERT_TRUE(key.UpdateTick(TS_TICK));
  GoxHistTick* ticks = nullptr;
  ASSERT_EQ(2, key.GetNewTickData(TS_TICK, 1, 0, &ticks));
  EXPECT_EQ(20240603, ticks[0].nDate);
  EXPECT_EQ(90101, ticks[0].nTime);
  EXPECT_EQ(58600, ticks[0].nPrice);
  EXPECT_EQ(4, ticks[0].dVolume);
  EXPECT_EQ(7, ticks[0].nTickValue);
  EXPECT_EQ(100002, ticks[1].nTime);
  delete[] ticks;
  EXPECT_EQ(1, key.GetNewTickData(TS_TICK, 0, 1, &ticks));
  delete[] ticks;
  EXPECT_EQ(0, key.GetNewTickData(TS_TICK, 3, 0, &ticks));
  EXPECT_EQ(nullptr, ticks);
  EXPECT_EQ(0, key.GetNewTickData(TS_MINUTE, 0, 0, &ticks));

  // The extra data of an adjusted frequency is its plain one's.
  QuoteTAValue r;
  r.date = 20240531;
  r.values[0] = 12;
  r.values[1] = 34;
  src.SetTAData(tsmc, 11, QUOTE_FREQ_DAY, 2, "", {r});
  int code = 0;
  EXPECT_TRUE(key.IsTADataTypeSupported(11, GOX_FREQ_ADJDAY, &code));
  EXPECT_FALSE(key.IsTADataTypeSupported(11, GOX_FREQ_MIN5, nullptr));
  void* records = nullptr;
  ASSERT_EQ(1, key.GetNewTAData(11, GOX_FREQ_ADJDAY, "", 0, 10, &records, &code));
  ASSERT_EQ(2, code);
  const TAData_2* rec = static_cast<const TAData_2*>(records);
  EXPECT_EQ(20240531, rec->nDate);
  EXPECT_EQ(34, rec->dValue[1]);
  delete[] static_cast<char*>(records);

  ASSERT_TRUE(key.UpdateMinTickData(GOX_FREQ_MIN5));
  EXPECT_EQ(2u, key.GetMinTickData(GOX_FREQ_MIN5).size());
  key.ClearMinTickCache();
  EXPECT_TRUE(key.GetMinTickData(GOX_FREQ_MIN5).empty());
}

// A statistics field's text without a symbol: averages in hundredths, counts whole.
TEST(StockAttrText, StatisticsFieldsWithoutASymbol) {
  struct Case {
    int field;
    long value;
    const char* text;
  };
  const Case cases[] = {{40, 1234, "1234"}, {117, 1234, "12.34"}, {120, -5, "-0.05"}, {97, 0, "0"},
                        {41, QUOTE_NOVALUE, "--"}};
  for (const Case& c : cases) {
    CString t;
    CStockAttr::GetFieldString(c.field, c.value, t);
    EXPECT_EQ(CString(c.text), t) << c.field;
  }
}

// The chain of related keys: a key's linked series is read from the first key along it that has
// entries, from its related key on (itself without one); a chain that comes back ends.
class LinkedKeyTest : public StockKeyTest {
 protected:
  void SetUp() override {
    stockA = src.AddSymbol("600000.SH", "浦發", QUOTE_EXCH_SH, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000, "", "600001.SH");
    stockB = src.AddSymbol("600001.SH", "邯鋼", QUOTE_EXCH_SH, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 500, "", "600000.SH");
    lone = src.AddSymbol("600002.SH", "齊魯", QUOTE_EXCH_SH, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 800);
    front = src.AddSymbol("600003.SH", "東風", QUOTE_EXCH_SH, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 900, "", "600002.SH");
    StockKeyTest::SetUp();
  }
  int stockA = 0, stockB = 0, lone = 0, front = 0;
};

TEST_F(LinkedKeyTest, TheLinkedSeriesComesFromTheFirstKeyWithEntries) {
  src.Cancel(lone, 34200, 1050, 400);
  src.Cancel(lone, 34260, 1040, 0);
  src.Cancel(front, 34100, 900, 5);
  CStockkeyPoolMgr pool(0);
  CStockKey* a = pool.AddPoolStockKey("600000.SH");
  CStockKey* l = pool.AddPoolStockKey("600002.SH");
  CStockKey* f = pool.AddPoolStockKey("600003.SH");
  ASSERT_TRUE(a && l && f);
  Pump();
  // Without a related key the key itself; its cancelled orders carry their amounts.
  EXPECT_EQ(l, l->GetLinkedKeyWithTicks(TS_CANCEL));
  ASSERT_EQ(2, l->GetTickCurrentIndex(TS_CANCEL));
  EXPECT_EQ(1050 * 400, l->GetTickField(TS_CANCEL, 0, SF_CANCELAMOUNT));
  EXPECT_EQ(QUOTE_NOVALUE, l->GetTickField(TS_CANCEL, 1, SF_CANCELAMOUNT));
  EXPECT_EQ(QUOTE_NOVALUE, l->GetTickField(TS_TICK, 0, SF_CANCELAMOUNT));
  // With one, from the related key on: the key's own entries do not count.
  CStockKey* linked = f->GetLinkedKeyWithTicks(TS_CANCEL);
  ASSERT_NE(nullptr, linked);
  EXPECT_EQ(f->GetRelatedStockKey(), linked);
  EXPECT_EQ(34200, linked->GetTickField(TS_CANCEL, 0, SF_TIME));
  // Two symbols related to each other, neither with entries: none, and the walk ends.
  EXPECT_EQ(nullptr, a->GetLinkedKeyWithTicks(TS_CANCEL));
}
