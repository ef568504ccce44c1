// The quote table and its fields over a real stock manager and the quote library's test market:
// texts and colours of the fields against a fixture stock, the table kinds and rows by symbol
// type, the width sharing, and a new quote repainting only the cells it changed.
#include "miratholm/tick/CTickQuoteWnd.h"

#include "miratholm/tick/CTickBestBuySellWnd.h"
#include "miratholm/tick/CTickOddQuoteWnd.h"
#include "miratholm/tick/CTickTSWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// A main frame whose trade pane takes the offered cells while take is set.
class OfferFrame : public CFrameWnd {
 public:
  std::vector<int> offers;  // the field, negative for a cursor test
  BOOL take = FALSE;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == QuoteTradeOfferMessage()) {
      const auto* o = reinterpret_cast<const CQuoteTradeOffer*>(l);
      offers.push_back(o->bTest ? -o->nField : o->nField);
      return take;
    }
    return CFrameWnd::WindowProc(m, w, l);
  }

 protected:
  void PostNcDestroy() override {}  // a member of the fixture, not a heap window
};

// The test market with an index's market statistics and breadth, as the simulated market keeps them.
struct BoardSource : CHalpTestSource {
  int board = -1;
  QuoteStatRow stat;
  QuoteCensusRow census;
  // A symbol whose broker list the market has only while listed is set (a dealer-quoted bond
  // opened during the session), -1 for none.
  int listedLate = -1;
  bool listed = true;
  bool GetBrokerQueue(int sym, QuoteBrokerQueue& out) const override {
    if (sym == listedLate && !listed) return false;
    return CHalpTestSource::GetBrokerQueue(sym, out);
  }
  int GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const override {
    if (sym != board || kind != QUOTE_STAT_MARKET) return -1;
    if (from <= 0) out.push_back(stat);
    return 1;
  }
  int GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const override {
    if (sym != board) return -1;
    if (from <= 0) out.push_back(census);
    return 1;
  }
};

// The host of the fixture, whose main frame may be in the full screen without tool bars.
struct QuoteHost : pane_test::Host<OfferFrame> {
  bool fullScreen = false;
  bool realtime = true;
  BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return fullScreen; }
  BOOL IsRealTimeExchange(int) override { return realtime; }
};

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class TickQuoteTest : public pane_test::Fixture<QuoteHost> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    hk_ = src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 380000);
    odd_ = src_.AddSymbol("2317.TW", "HONHAI", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 20000);
    src_.Info(odd_).oddTradeTime[0] = 9001330;
    src_.board = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    // A dealer-quoted bond: three dealers' bids and one ask, two dealers named by table 5.
    bond_ = src_.AddSymbol("A13101.TW", "BOND", QUOTE_EXCH_OTC, QUOTE_TYPE_DEALER, 1, 10025);
    src_.SetInfo(5, "8101\tRiver Bills\n8102\tNorth Bank\n");
    QuoteBrokerQueue dealers;
    dealers.bid = {{10020, 50, {8101}}, {10015, 20, {8102}}, {10010, 5, {8300}}};
    dealers.ask = {{10030, 40, {8102}}};
    src_.Brokers(bond_, dealers);
    // An emerging-board stock quoted by its market makers.
    const int em = src_.AddSymbol("7631.TW", "EMG", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, 1, 4800);
    src_.Info(em).lotSize = 1000;
    src_.SetInfo(1, "5850\tAlder\tAlder Securities\t02-2700-5850\n");
    QuoteBrokerQueue makers;
    makers.bid = {{4800, 10, {5850}}, {4795, 3, {6160}}};
    makers.ask = {{4805, 7, {5850}}};
    src_.Brokers(em, makers);
    // Two futures contracts, one whose book the market names three levels of.
    futThree_ = src_.AddSymbol("TXF1.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
    src_.Info(futThree_).extAttrs[8] = "V1=3";
    futFive_ = src_.AddSymbol("MXF1.TF", "MXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
    // A stock with four levels whose attribute 7 drops the spare line, a contract whose
    // attribute 15 asks for the short form.
    const int deep = src_.AddSymbol("1101.TW", "TCC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 40000);
    src_.Info(deep).extAttrs[8] = "V1=4";
    src_.Info(deep).extAttrs[7] = "V1=1";
    const int shortForm = src_.AddSymbol("TXO1.TF", "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
    src_.Info(shortForm).extAttrs[8] = "V1=2";
    src_.Info(shortForm).extAttrs[15] = "V1=1";
    // Two Hong Kong shares whose attribute 8 names no levels and one level.
    for (const auto& [id, levels] : {std::pair{"0005.hk", "V1=0"}, std::pair{"0388.hk", "V1=1"}}) {
      const int s = src_.AddSymbol(id, "HKX", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 380000);
      src_.Info(s).extAttrs[8] = levels;
      src_.Book(s, 379800, 12, 380200, 30);
      src_.Deal(s, 36000, 380200, 5, QUOTE_SIDE_ASK);
    }
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tickquote", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    if (host_.frame.m_hWnd) host_.frame.DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const std::vector<UINT>& rotate = {}, const char* symbol = "2330.TW") {
    pane_ = new TestPane;
    if (!rotate.empty()) {
      CUIntArray ids;
      for (UINT k : rotate) ids.Add(k);
      pane_->settings.SetRotatePaneIDs(ids);
    }
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(4);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 980), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CTickQuoteWnd* Quote() { return dynamic_cast<CTickQuoteWnd*>(pane_->GetChild(kTickKindQuote)); }
  void Paint() {
    Quote()->UpdateWindow();
    Pump();
  }

  BoardSource src_;
  int sym_ = 0;
  int hk_ = 0;
  int odd_ = 0;
  int bond_ = 0;
  int futThree_ = 0;
  int futFive_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// Reference 1000.00, limits 1100.00 and 900.00: prices rise, fall, sit on a limit or the
// reference; levels, volumes, the change and its triangle.
TEST_F(TickQuoteTest, FieldsShowTheKeysValuesInTheirColours) {
  Open();
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  EXPECT_EQ("--", TickQuoteFieldCell(key, 48).text);  // nothing dealt yet
  EXPECT_EQ("--", TickQuoteFieldCell(key, 47).text);
  struct Case {
    int price;
    const char* last;
    int color, back;
    const char* change;
    int changeColor, triangle;
  } cases[] = {
      {100500, "1005.00", kTqUp, 0, "+5.00", kTqUp, 1},
      {99000, "990.00", kTqDown, 0, "-10.00", kTqDown, -1},
      {100000, "1000.00", kTqFlat, 0, "0.00", kTqFlat, 0},
      {110000, "1100.00", kTqUpLimitText, kTqUpLimitBack, "+100.00", kTqUp, 1},
      {90000, "900.00", kTqDownLimitText, kTqDownLimitBack, "-100.00", kTqDown, -1},
  };
  int t = 32400;
  for (const Case& c : cases) {
    src_.Deal(sym_, t += 60, c.price, 7, QUOTE_SIDE_BID);
    Pump();
    const TickQuoteCell last = TickQuoteFieldCell(key, 48);
    EXPECT_EQ(c.last, std::string(last.text)) << c.price;
    EXPECT_EQ(c.color, last.color) << c.price;
    EXPECT_EQ(c.back, last.back) << c.price;
    const TickQuoteCell change = TickQuoteFieldCell(key, 78);
    EXPECT_EQ(c.change, std::string(change.text)) << c.price;
    EXPECT_EQ(c.changeColor, change.color) << c.price;
    EXPECT_EQ(c.triangle, change.triangle) << c.price;
  }
  const TickQuoteCell ref = TickQuoteFieldCell(key, 6);
  EXPECT_EQ("1000.00", std::string(ref.text));
  EXPECT_EQ(kTqFlat, ref.color);
  EXPECT_EQ(kTqDown, TickQuoteFieldCell(key, 14).color);  // inner volume
  EXPECT_EQ("35", std::string(TickQuoteFieldCell(key, 14).text));
  // The range row: high 1100.00 less low 900.00 over the reference, in percent (not a price).
  EXPECT_EQ("20.00", std::string(TickQuoteFieldCell(key, 225).text));
  for (int f : {37, 56, 58, 60, 74}) EXPECT_EQ("--", std::string(TickQuoteFieldCell(key, f).text)) << f;
  // The book: bid 995.00 (below the reference), ask 1100.00 (the limit), their volumes.
  src_.Book(sym_, 99500, 12, 110000, 30);
  Pump();
  const TickQuoteCell bid = TickQuoteFieldCell(key, 17), ask = TickQuoteFieldCell(key, 27);
  EXPECT_EQ("995.00", std::string(bid.text));
  EXPECT_EQ(kTqDown, bid.color);
  EXPECT_EQ(kTqUpLimitText, ask.color);
  EXPECT_EQ(kTqUpLimitBack, ask.back);
  EXPECT_EQ("12", std::string(TickQuoteFieldCell(key, 22).text));
  EXPECT_EQ(kTqFlat, TickQuoteFieldCell(key, 22).color);
  EXPECT_EQ(34, TickLargestLevelVolume(key));
  // The side totals of the header show in parentheses: the five bid volumes together.
  EXPECT_EQ("(70)", std::string(TickQuoteFieldCell(key, 106).text));
}

// While the market trades, the last price's mark says first when its data is not live: end of
// day, delayed; live data shows its move against the previous deal.
TEST_F(TickQuoteTest, TheLastPriceMarksDataThatIsNotLive) {
  Open();
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  src_.Deal(sym_, 32460, 100500, 7, QUOTE_SIDE_BID);
  src_.Deal(sym_, 32520, 101000, 7, QUOTE_SIDE_BID);
  Pump();
  struct Restore {
    ~Restore() { CExchAuthUtil::ClearRights(); }
  } restore;
  const struct {
    int right;
    const char* mark;
    int color;
  } cases[] = {{EXCH_RIGHT_EOD, "e", 546}, {EXCH_RIGHT_DELAY, "d", 545}, {EXCH_RIGHT_RT, "^", kTqUp}};
  for (const auto& c : cases) {
    CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, c.right, 15);
    const TickQuoteCell last = TickQuoteFieldCell(key, 48);
    EXPECT_EQ(c.mark, std::string(last.mark)) << c.right;
    EXPECT_EQ(c.color, last.markColor) << c.right;
    EXPECT_EQ("1010.00", std::string(last.text)) << c.right;
  }
}

// The depth table's header shows the symbol's notice beside its labels: attention ('1') a down
// arrow at the bid label, disposition ('2') an up arrow at the ask label, none without a notice.
TEST_F(TickQuoteTest, TheDepthHeaderShowsTheNoticeArrow) {
  Open();
  src_.Book(sym_, 99500, 12, 100500, 30);
  Pump();
  const struct {
    char notice;
    int field;
    const char* mark;
  } cases[] = {{'1', 17, "v"}, {'2', 27, "^"}, {'0', 0, ""}};
  for (const auto& c : cases) {
    src_.Notice(sym_, c.notice);
    Pump();
    Quote()->Invalidate();
    Paint();
    std::vector<std::pair<int, std::string>> marks;
    for (const CTickQuoteWnd::Item& item : Quote()->GetItems())
      if (!item.value && (item.look == "v" || item.look == "^")) marks.emplace_back(item.field, item.look);
    const std::vector<std::pair<int, std::string>> want =
        c.field ? std::vector<std::pair<int, std::string>>{{c.field, c.mark}} : std::vector<std::pair<int, std::string>>{};
    EXPECT_EQ(want, marks) << c.notice;
  }
}

// An index's lower rows read the market: advancing and declining issues with those at the limit,
// the deals, the order counts in ten thousands and the lots per order.
TEST_F(TickQuoteTest, AnIndexShowsTheMarketsBreadthAndOrders) {
  src_.stat.time = 37800;
  src_.stat.bidCount = 12600, src_.stat.bidVolume = 44478, src_.stat.askCount = 12900, src_.stat.askVolume = 0;
  src_.stat.dealCount = 113237;
  src_.census.advancing = 97, src_.census.limitUp = 4, src_.census.declining = 87, src_.census.limitDown = 0;
  src_.Deal(src_.board, 37800, 2010000, 7);
  Open({}, "TSE.TW");
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  const struct {
    int field;
    const char* text;
  } cases[] = {{56, "97/4"}, {57, "87/0"}, {58, "113237"}, {40, "1.26"}, {42, "1.29"}, {115, "0"},
               {117, "3.53"}, {118, "0.00"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, std::string(TickQuoteFieldCell(key, c.field).text)) << c.field;
  EXPECT_EQ(kTqUp, TickQuoteFieldCell(key, 56).color);
  EXPECT_EQ(kTqDown, TickQuoteFieldCell(key, 57).color);
  // The order difference in whole ten thousands, coloured by the difference itself.
  EXPECT_EQ(kTqDown, TickQuoteFieldCell(key, 115).color);
  src_.stat.bidCount = 3012600;
  src_.Deal(src_.board, 37860, 2010000, 7);
  EXPECT_EQ(std::string("300"), std::string(TickQuoteFieldCell(key, 115).text));
  EXPECT_EQ(kTqUp, TickQuoteFieldCell(key, 115).color);
  // The market less the members (without their halves' rows here) shows the difference in the
  // same whole ten thousands; no orders on either side show none.
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  q->SelectMarket(2);
  EXPECT_EQ(std::string("300"), std::string(q->MarketFieldCell(key, 115).text));
  src_.stat.bidCount = 12600;
  src_.Deal(src_.board, 37920, 2010000, 7);
  EXPECT_EQ(std::string("0"), std::string(q->MarketFieldCell(key, 115).text));
  EXPECT_EQ(kTqDown, q->MarketFieldCell(key, 115).color);
  src_.stat.bidCount = 0, src_.stat.askCount = 0;
  src_.Deal(src_.board, 37980, 2010000, 7);
  EXPECT_EQ(std::string("--"), std::string(q->MarketFieldCell(key, 115).text));
}

TEST_F(TickQuoteTest, WithPerformanceLoggingASlowPaintAndItsPartsAreLogged) {
  Open({}, "TSE.TW");
  CGoxLog log((dir_ + "/log").c_str(), "TickTiming", "TT", FALSE, TRUE);
  host_.log = &log;
  // Any paint is slow while the limits are forced below 0; the switch alone decides.
  CPaintStepTimer::LimitOverride() = -1;
  for (bool perf : {false, true}) {
    host_.perf = perf;
    Quote()->Invalidate();
    Paint();
  }
  CPaintStepTimer::LimitOverride() = -2;
  host_.log = nullptr;
  host_.perf = false;
  log.Flush();
  std::map<std::string, int> seen;
  std::ifstream in(dir_ + "/log/TickTiming.log");
  for (std::string line; std::getline(in, line);)
    for (const char* part : {"DrawUpperPart", "DrawBar", "DrawDownPart", "DrawAll"})
      if (line.find(std::string("[TSE.TW]TickQuoteWnd ") + part + " over elapse(") != std::string::npos) ++seen[part];
  // One painting with the switch on: each part once and the whole once.
  EXPECT_EQ(seen, (std::map<std::string, int>{{"DrawAll", 1}, {"DrawBar", 1}, {"DrawDownPart", 1}, {"DrawUpperPart", 1}}));
}

// The change percentage takes the symbol's change colour: neutral while unchanged, rising or
// falling with the change.
TEST_F(TickQuoteTest, TheChangePercentageIsNeutralWhileUnchanged) {
  src_.Deal(sym_, 32400, 100000, 5);
  Open();
  CStockKey* key = pane_->GetStockKey();
  ASSERT_TRUE(key && Quote());
  EXPECT_EQ(kTqNeutral, Quote()->FieldCell(key, 79).color);
  src_.Deal(sym_, 32460, 100500, 5);
  Pump();
  EXPECT_EQ(kTqUp, Quote()->FieldCell(key, 79).color);
  src_.Deal(sym_, 32520, 99500, 5);
  Pump();
  EXPECT_EQ(kTqDown, Quote()->FieldCell(key, 79).color);
}

// Without real-time rights on Hong Kong the last trade's side is not coloured and a share's
// order totals stay empty; with them both show.
TEST_F(TickQuoteTest, AHongKongQuoteWithoutRealtimeRightsHidesItsTotals) {
  src_.Book(hk_, 379800, 12, 380200, 30);
  src_.Deal(hk_, 36000, 380200, 5, QUOTE_SIDE_ASK);
  Open({}, "0700.hk");
  CStockKey* key = pane_->GetStockKey();
  ASSERT_TRUE(key && Quote());
  const std::vector<int> hidden = {106, 107, 51, 18, 22, 26, 28, 32, 36};
  for (int f : hidden) ASSERT_FALSE(Quote()->FieldCell(key, f).text.IsEmpty()) << f;
  host_.realtime = false;
  for (int f : hidden) EXPECT_TRUE(Quote()->FieldCell(key, f).text.IsEmpty()) << f;
  EXPECT_EQ(kTqFlat, Quote()->FieldCell(key, 51).color);
  for (int f : {48, 17, 27, 37}) EXPECT_FALSE(Quote()->FieldCell(key, f).text.IsEmpty()) << f;
  // Nor do the depth table's volume bars show the hidden volumes.
  auto barLengths = [&] {
    Quote()->MoveWindow(0, 0, 700, 600, TRUE);
    Paint();
    std::vector<std::string> bars;
    for (const CTickQuoteWnd::Item& it : Quote()->GetItems())
      if (it.look.rfind("bar", 0) == 0 && it.look != "bar0") bars.push_back(it.look);
    return bars;
  };
  EXPECT_TRUE(barLengths().empty());
  host_.realtime = true;
  Quote()->Invalidate();
  EXPECT_FALSE(barLengths().empty()) << "the wide form with its bars";
}

// A Hong Kong stock without depth attributes: the 18 fields of a Taiwan stock, an ordinary
// share's extra row, the in/out bar and the five-level table below, in that order, as far as the
// window holds them.
TEST_F(TickQuoteTest, AHongKongStockShowsItsGridBarAndDepthTable) {
  src_.Book(hk_, 379800, 12, 380200, 30);
  src_.Deal(hk_, 36000, 380200, 5, QUOTE_SIDE_ASK);
  Open({}, "0700.hk");
  ASSERT_EQ(6, TickQuoteKind(16, 2));
  ASSERT_TRUE(pane_->GetStockKey() && Quote());
  Paint();
  std::map<int, RECT> cells;
  int barTop = -1;
  for (const CTickQuoteWnd::Item& it : Quote()->GetItems()) {
    if (it.value) cells.emplace(it.field, it.rc);
    if (!it.value && it.field == 0 && it.look.find('|') != std::string::npos) barTop = it.rc.top;
  }
  std::vector<int> want = TickQuoteLayout(1, 0).upper;
  for (int f : {130, 186, 106, 107, 17, 22, 27, 32}) want.push_back(f);
  RECT client;
  Quote()->GetClientRect(&client);
  for (int f : want) {
    ASSERT_TRUE(cells.count(f)) << "field " << f;
    EXPECT_LE(cells[f].right, client.right) << f;
  }
  // Levels below the window's bottom are left out, not squeezed in.
  for (const auto& [f, rc] : cells) EXPECT_LE(rc.bottom, client.bottom) << f;
  EXPECT_GT(cells[130].top, cells[48].top);
  EXPECT_GT(barTop, cells[130].top);
  EXPECT_GT(cells[17].top, barTop);
  EXPECT_EQ(cells[48].top, cells[47].top) << "a row holds two fields";
  EXPECT_FALSE(cells.count(49) || cells.count(50));
}

// A Hong Kong share whose attribute 8 names no levels shows its own field list without the
// book's first volumes and totals; naming one level adds the best prices with their volumes
// below it, and no depth table follows either form.
TEST_F(TickQuoteTest, AHongKongShareWithoutLevelsShowsTheBestPricesBelowItsFields) {
  Open({}, "2330.TW");
  for (const char* levels : {"0005.hk", "0388.hk"}) {
    ASSERT_TRUE(pane_->SetSymbol(levels, TRUE, TRUE)) << levels;
    Pump();
    ASSERT_TRUE(Quote()) << levels;
    Quote()->MoveWindow(0, 0, 400, 600, TRUE);
    Pump();
    Paint();
    std::map<int, RECT> cells;
    for (const CTickQuoteWnd::Item& it : Quote()->GetItems())
      if (it.value && !cells.count(it.field)) cells.emplace(it.field, it.rc);
    const bool best = std::string(levels) == "0388.hk";
    ASSERT_TRUE(cells.count(48)) << levels;
    for (int f : {49, 50}) EXPECT_FALSE(cells.count(f)) << levels << " " << f;
    for (int f : {17, 22, 27, 32}) EXPECT_EQ(best, cells.count(f) == 1) << levels << " " << f;
    for (int f : {18, 23, 28, 33}) EXPECT_FALSE(cells.count(f)) << levels << " " << f;
    if (best) {
      EXPECT_GT(cells[17].top, cells[48].top) << "below the upper fields";
      EXPECT_EQ(cells[17].top, cells[27].top);
      EXPECT_EQ(cells[22].top, cells[32].top);
      EXPECT_GT(cells[22].top, cells[17].top) << "the volumes take their own row";
    }
  }
}

// In the four-column depth table a Taiwan share's volume columns keep the widest width they
// had, while a Hong Kong share's follow the book's texts as they change.
TEST_F(TickQuoteTest, TheNarrowDepthTableKeepsAShareVolumeColumnsWidest) {
  const struct Case {
    const char* symbol;
    int sym;
    bool keeps;
  } cases[] = {{"2330.TW", sym_, true}, {"0700.hk", hk_, false}};
  Open();
  for (const Case& c : cases) {
    src_.Book(c.sym, 99900, 8888888, 100100, 8888888);
    ASSERT_TRUE(pane_->SetSymbol(c.symbol, TRUE, TRUE)) << c.symbol;
    Pump();
    Quote()->MoveWindow(0, 0, 260, 600, TRUE);
    auto volumeWidth = [&] {
      Quote()->Invalidate();
      Paint();
      for (const CTickQuoteWnd::Item& it : Quote()->GetItems())
        if (it.value && it.field == 22 && it.rc.top > 0) return static_cast<int>(it.rc.right - it.rc.left);
      return -1;
    };
    const int wide = volumeWidth();
    ASSERT_GT(wide, 0) << c.symbol;
    src_.Book(c.sym, 99900, 1, 100100, 1);
    Pump();
    const int after = volumeWidth();
    if (c.keeps) EXPECT_EQ(wide, after) << c.symbol;
    else EXPECT_LT(after, wide) << c.symbol;
  }
}

// Deals folded into the bar row as they arrive give what a fold of the whole day gives.
TEST_F(TickQuoteTest, TheBarRowFoldsNewDealsAsTheWholeDayWould) {
  Open();
  auto bar = [&] {
    Paint();
    for (const CTickQuoteWnd::Item& it : Quote()->GetItems())
      if (!it.value && it.field == 0 && it.look.find('|') != std::string::npos) return it.look;
    return std::string();
  };
  for (int i = 0; i < 40; ++i) {
    src_.Deal(sym_, 32400 + 20 * i, 100000 + 50 * (i % 5), 1 + i % 4, i % 3 ? QUOTE_SIDE_ASK : QUOTE_SIDE_BID);
    Pump();
  }
  const std::string live = bar();
  ASSERT_FALSE(live.empty());
  Quote()->OnSymbolChanged();
  EXPECT_EQ(live, bar());
}

TEST(TickQuoteRules, KindsRowsLabelsAndFormats) {
  SetResourceLanguage("en");
  struct Kind {
    int type, sub, kind;
    size_t upper, lower;
  } kinds[] = {
      {1, 1, 4, 18, 0}, {6, 2, 4, 14, 0}, {9, 1, 4, 14, 0}, {2, 1, 3, 14, 12}, {3, 0, 3, 12, 12},
      {15, 1, 3, 12, 12}, {15, 3, 1, 12, 0}, {12, 0, 5, 12, 0}, {13, 0, 2, 16, 0}, {16, 2, 6, 14, 4},
      {27, 0, 7, 12, 0}, {7, 0, 1, 8, 0}, {5, 0, 0, 0, 0}, {22, 0, 0, 0, 0}, {28, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
  };
  for (const Kind& k : kinds) {
    EXPECT_EQ(k.kind, TickQuoteKind(k.type, k.sub)) << k.type << "/" << k.sub;
    const TickQuoteLists l = TickQuoteLayout(k.type, k.sub);
    EXPECT_EQ(k.upper, l.upper.size()) << k.type << "/" << k.sub;
    EXPECT_EQ(k.lower, l.lower.size()) << k.type << "/" << k.sub;
  }
  EXPECT_TRUE(IsTickQuoteRefused(5) && IsTickQuoteRefused(21) && IsTickQuoteRefused(28) && IsTickQuoteRefused(30));
  EXPECT_FALSE(IsTickQuoteRefused(1) || IsTickQuoteRefused(27));
  // The last price's label by type, the composite labels of listed indices.
  CString last, price;
  last.LoadString(39004);
  price.LoadString(39001);
  EXPECT_EQ(last, TickQuoteFieldLabel(48, 3));
  EXPECT_EQ(price, TickQuoteFieldLabel(48, 1));
  EXPECT_EQ("Bid vol/Ask vol", std::string(TickQuoteFieldLabel(1000, 2)));
  EXPECT_TRUE(TickQuoteFieldLabel(1000, 1).IsEmpty());
  EXPECT_TRUE(TickQuoteFieldLabel(12345, 1).IsEmpty());
  struct Four {
    int v;
    const char* text;
  } four[] = {{99999, "10.00"}, {100000, "10"}, {1000, "0.10"}, {999, "0.0999"}, {kTickQuoteNoValue, "--"}};
  for (const Four& f : four) EXPECT_EQ(f.text, std::string(TickQuoteFourDecimals(f.v))) << f.v;
  EXPECT_EQ(1, TickBestBuySellKind(1));
  EXPECT_EQ(2, TickBestBuySellKind(16));
  EXPECT_EQ(0, TickBestBuySellKind(2));
}

TEST(TickQuoteRules, WidthsAreSharedWithTheWideColumnsKept) {
  struct Case {
    int total;
    int in[4];
    int out[4];
    BOOL ok;
  } cases[] = {
      {100, {10, 10, 10, 10}, {25, 25, 25, 25}, TRUE},
      {100, {60, 10, 10, 10}, {60, 13, 13, 13}, TRUE},  // 40 left for three
      {100, {60, 40, 40, 40}, {60, 40, 40, 40}, FALSE},  // nothing fits its share
  };
  for (const Case& c : cases) {
    int w[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(c.ok, TickFitColumnWidths(c.total, w, 4)) << c.total;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.out[i], w[i]) << i;
  }
  // Room to spare: every column as wide as the widest, the gap takes the rest.
  int w[4] = {20, 30, 10, 10}, gap = 5;
  TickDistributeWidths(200, &gap, w);
  EXPECT_EQ(30, w[0]);
  EXPECT_EQ(30, w[3]);
  EXPECT_EQ((200 - 120) / 3, gap);
  // Overflowing columns stay as they are.
  int o[4] = {90, 90, 90, 90}, og = 5;
  TickDistributeWidths(200, &og, o);
  EXPECT_EQ(90, o[1]);
  EXPECT_EQ(5, og);
}

// The table of a listed stock: nine rows of fields, the in/out bar and six rows of the depth
// table; a book change repaints the changed level cells only, a deal the cells it moved.
TEST_F(TickQuoteTest, ANewQuoteRepaintsOnlyTheChangedCells) {
  src_.Deal(sym_, 32400, 100500, 5);
  src_.Book(sym_, 100000, 10, 100500, 20);
  Open();
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  ASSERT_TRUE(q->IsWindowVisible());
  Paint();
  const auto& items = q->GetItems();
  ASSERT_FALSE(items.empty());
  // The upper grid's first row: label and value of 48 on the left, of 47 on the right.
  EXPECT_EQ(48, items[0].field);
  EXPECT_FALSE(items[0].value);
  EXPECT_EQ(48, items[1].field);
  EXPECT_TRUE(items[1].value);
  EXPECT_EQ(47, items[3].field);
  const int h = q->GetRowHeight();
  ASSERT_GT(h, 0);
  int values = 0;
  for (const auto& it : items) values += it.value;
  RECT client;
  q->GetClientRect(&client);
  // The depth table shows the rows that fit below the grid and the bar (header and levels).
  const int depthTop = 1 + 9 * h + h + 2;
  const int rows = std::min(6, (static_cast<int>(client.bottom) - depthTop) / h);
  ASSERT_GE(rows, 2);
  EXPECT_EQ(18 + 2 + 4 * (rows - 1), values);  // the grid, the header totals and five levels
  // The hit test finds the value cells.
  const RECT& c = items[1].rc;
  EXPECT_EQ(48, q->HitTest(POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2}));
  EXPECT_EQ(0, q->HitTest(POINT{items[0].rc.left + 1, items[0].rc.top + 1}));

  auto invalidatedFields = [&] {
    std::vector<int> out;
    for (const RECT& r : q->GetLastInvalidated())
      for (const auto& it : q->GetItems())
        if (it.value && it.rc.left == r.left && it.rc.top == r.top && it.rc.right == r.right &&
            it.rc.bottom == r.bottom)
          out.push_back(it.field);
    return out;
  };
  src_.Book(sym_, 100000, 11, 100500, 20);  // only the bid volumes (and their total) move
  Pump();
  std::vector<int> changed = invalidatedFields();
  ASSERT_FALSE(changed.empty());
  EXPECT_LT(q->GetLastInvalidated().size(), items.size() / 2);
  for (int f : changed) EXPECT_TRUE((f >= 22 && f <= 26) || f == 106) << f;
  Paint();
  src_.Deal(sym_, 32460, 101000, 5);
  Pump();
  changed = invalidatedFields();
  EXPECT_NE(changed.end(), std::find(changed.begin(), changed.end(), 48));
  EXPECT_NE(changed.end(), std::find(changed.begin(), changed.end(), 78));
  EXPECT_EQ(changed.end(), std::find(changed.begin(), changed.end(), 6));  // the reference stays
  EXPECT_EQ(changed.end(), std::find(changed.begin(), changed.end(), 17));
}

// The best bid/ask window in the free slot of layout 4 when the user's tab kinds name it: a
// header and five levels, with bars when wide and volumes are there, four columns without
// volumes; prices in their colours; the level cells found by the hit test.
TEST_F(TickQuoteTest, BestBidAskShowsFiveLevels) {
  src_.Deal(sym_, 32400, 100500, 5);
  Open({30});
  EXPECT_EQ(30, pane_->GetSlotKind(2));
  auto* w = dynamic_cast<CTickBestBuySellWnd*>(pane_->GetChild(kTickKindBestBuySell));
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(w->IsWindowVisible());
  w->UpdateWindow();
  Pump();
  // No book yet: every volume is missing, so four columns.
  EXPECT_EQ(4, w->GetPaintedColumns());
  src_.Book(sym_, 100000, 10, 100500, 20);
  Pump();
  w->UpdateWindow();
  RECT client;
  w->GetClientRect(&client);
  const bool roomy = client.right > 400;
  EXPECT_EQ(roomy ? 6 : 4, w->GetPaintedColumns()) << client.right;
  const int rh = std::max(w->GetFontHeight(nullptr, 1, FALSE, TRUE), w->GetFontHeight(nullptr, 0, FALSE, TRUE));
  ASSERT_GT(rh, 0);
  EXPECT_EQ(std::min(6, static_cast<int>(client.bottom - 1) / rh), w->GetPaintedRows());
  // Header figures, then per level bid volume, bid price, ask price, ask volume.
  const auto& hits = w->GetHits();
  ASSERT_GE(hits.size(), 6u);
  EXPECT_EQ(106, hits[0].field);
  EXPECT_EQ(107, hits[1].field);
  EXPECT_EQ(22, hits[2].field);
  EXPECT_EQ(17, hits[3].field);
  EXPECT_EQ(27, hits[4].field);
  EXPECT_EQ(32, hits[5].field);
  const RECT& bid = hits[3].rc;
  EXPECT_EQ(17, w->HitTest(POINT{(bid.left + bid.right) / 2, (bid.top + bid.bottom) / 2}));
  EXPECT_EQ(0, w->HitTest(POINT{client.right - 1, client.bottom - 1}));
  struct Rows {
    int count;
    BOOL text;
    int rows;
  } rows[] = {{1, TRUE, 0}, {3, TRUE, 4}, {0, TRUE, 0}, {-1, TRUE, 0}, {-1, FALSE, 6}, {5, TRUE, 6}};
  for (const Rows& r : rows) EXPECT_EQ(r.rows, CTickBestBuySellWnd::AttrRows(r.count, r.text)) << r.count;
}

// The time-and-sales list: its rows are the day's deals; while the newest row is in view new
// deals keep the list at its end, once the user scrolls up his rows stay and only the range grows.
TEST_F(TickQuoteTest, TimeAndSalesFollowsTheEndUnlessScrolledAway) {
  for (int i = 0; i < 80; ++i) src_.Deal(sym_, 32400 + 10 * i, 100000 + 50 * (i % 5), 1 + i % 4);
  Open();
  auto* ts = dynamic_cast<CTickTSWnd*>(pane_->GetChild(kTickKindTimeSales));
  ASSERT_NE(nullptr, ts);
  ASSERT_TRUE(ts->IsWindowVisible());
  EXPECT_EQ(0, ts->GetLayout());  // time, bid, ask, price, volume, total
  EXPECT_EQ(80, ts->GetRowCount());
  const int page = ts->GetRowsPerPage();
  ASSERT_GT(page, 2);
  ASSERT_LT(page, 80);
  ASSERT_TRUE(ts->NeedsScrollBar());
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  auto info = [&] {
    ts->GetScrollBar().GetScrollInfo(&si);
    return si;
  };
  EXPECT_EQ(79, info().nMax);
  EXPECT_EQ(80 - page, si.nPos);  // the newest page
  int first, last;
  ts->GetVisibleRows(TRUE, &first, &last);
  EXPECT_EQ(79, last);
  EXPECT_EQ(80 - page, first);
  for (int f : {47, 49, 50, 48, 51, 52}) EXPECT_FALSE(CTickTSWnd::GetColumnTitle(f, 1).IsEmpty()) << f;
  for (int i = 0; i < 6; ++i) EXPECT_GT(ts->GetWidths()[i], 0) << i;
  // A deal while following: the list moves on with it.
  src_.Deal(sym_, 33300, 100500, 2);
  Pump();
  EXPECT_EQ(81 - page, info().nPos);
  EXPECT_EQ(80, si.nMax);
  EXPECT_TRUE(ts->LastAddRepainted());
  // Scrolled up a page: deals extend the range and repaint nothing; the rows in view stay.
  ts->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  const int pos = info().nPos;
  EXPECT_EQ(81 - page - (page - 1), pos);
  for (int i = 0; i < 3; ++i) {
    src_.Deal(sym_, 33310 + i, 100000, 1);
    Pump();
    EXPECT_EQ(pos, info().nPos) << i;
    EXPECT_FALSE(ts->LastAddRepainted()) << i;
  }
  EXPECT_EQ(83, info().nMax);
  // A line up whose rows need no wider column paints the rows at once and leaves nothing to
  // paint later.
  ts->UpdateWindow();
  ts->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(pos - 1, info().nPos);
  RECT dirty;
  EXPECT_FALSE(ts->GetUpdateRect(&dirty));
  ts->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  // Back at the end, following resumes.
  for (int i = 0; i < 5; ++i) ts->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(84 - page, info().nPos);
  src_.Deal(sym_, 33400, 100000, 1);
  Pump();
  EXPECT_EQ(85 - page, info().nPos);
  EXPECT_EQ(CTickTSWnd::GetColumnLayout(2), 1);
  EXPECT_EQ(CTickTSWnd::GetColumnLayout(7), 2);
  EXPECT_EQ(CTickTSWnd::GetColumnLayout(17), 3);
  EXPECT_EQ(CTickTSWnd::GetColumnLayout(8), 4);
}

// A double-click on a price cell hands the cell to the main frame's trade pane; a label or an
// empty place hands nothing.
TEST_F(TickQuoteTest, DoubleClickedValuesGoToTheTradePane) {
  src_.Deal(sym_, 32400, 100500, 5);
  src_.Book(sym_, 100000, 10, 100500, 20);
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  host_.frame.take = TRUE;
  Open({30});
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  Paint();
  auto* w = dynamic_cast<CTickBestBuySellWnd*>(pane_->GetChild(kTickKindBestBuySell));
  ASSERT_NE(nullptr, w);
  w->UpdateWindow();
  Pump();
  auto centre = [](const RECT& r) { return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
  const auto& items = q->GetItems();
  ASSERT_GT(items.size(), 2u);
  q->SendMessage(WM_LBUTTONDBLCLK, 0, centre(items[1].rc));  // the last price
  q->SendMessage(WM_LBUTTONDBLCLK, 0, centre(items[0].rc));  // its label
  ASSERT_GE(w->GetHits().size(), 4u);
  w->SendMessage(WM_LBUTTONDBLCLK, 0, centre(w->GetHits()[3].rc));  // the best bid
  EXPECT_EQ((std::vector<int>{48, 17}), host_.frame.offers);
}

// The odd-lot quote table in the free slot when the user's tab kinds name it: the table's
// fields from the odd-lot quote, the book's header sums and levels, wide with bars once the
// book has volumes; a symbol without odd-lot trading shows the notice and no cells.
TEST_F(TickQuoteTest, OddLotQuoteShowsTheOddLotBook) {
  src_.Deal(odd_, 32400, 20500, 3);
  src_.OddDeal(odd_, 32460, 20100, 300);
  Open({31}, "2317.TW");
  EXPECT_EQ(31, pane_->GetSlotKind(2));
  auto* w = dynamic_cast<CTickOddQuoteWnd*>(pane_->GetChild(kTickKindOddQuote));
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(w->IsWindowVisible());
  w->UpdateWindow();
  Pump();
  EXPECT_EQ(4, w->GetPaintedBookColumns());  // no odd-lot book yet
  EXPECT_STREQ("(--)", w->GetFieldCell(858).text.GetString()) << "the header sums keep their parentheses";
  src_.OddBook(odd_, 20000, 120, 20200, 80);
  src_.Book(odd_, 20400, 5, 22000, 7);
  Pump();
  w->UpdateWindow();
  RECT client;
  w->GetClientRect(&client);
  EXPECT_EQ(client.right > 300 ? 8 : 4, w->GetPaintedBookColumns()) << client.right;

  struct Want {
    int field;
    const char* text;
    int color;
    int back;
  };
  const Want wants[] = {
      {228, "201.00", 28, 0},   // above the reference 200.00
      {860, "300", 27, 0},
      {863, "+1.00", 28, 0},
      {864, "0.50%", 28, 0},
      {48, "205.00", 28, 0},
      {850, "200.00", 27, 0},
      {827, "200.00", 27, 0},   // the best odd-lot bid at the reference
      {828, "199.95", 29, 0},
      {837, "202.00", 28, 0},
      {832, "120", 27, 0},
      {846, "84", 27, 0},
      {858, "(610)", 27, 0},    // 120 + 121 + ... + 124
      {859, "(410)", 27, 0},
      {848, "--", 27, 0},       // no after-hours odd-lot session here
  };
  for (const Want& x : wants) {
    const CTickOddQuoteWnd::Cell c = w->GetFieldCell(x.field);
    EXPECT_STREQ(x.text, c.text.GetString()) << x.field;
    EXPECT_EQ(x.color, c.color) << x.field;
    EXPECT_EQ(x.back, c.back) << x.field;
  }
  // The board-lot price carries the quote table's trend mark, the odd-lot change its triangle.
  EXPECT_STREQ("^", w->GetFieldCell(48).mark.GetString());
  EXPECT_EQ(1, w->GetFieldCell(863).triangle);
  // An odd-lot ask at the upper limit wears the limit colours.
  src_.OddBook(odd_, 20000, 1, 22000, 1);
  Pump();
  const CTickOddQuoteWnd::Cell limit = w->GetFieldCell(837);
  EXPECT_EQ(347, limit.color);
  EXPECT_EQ(31, limit.back);

  // The painted value cells are found again by the hit test.
  w->UpdateWindow();
  Pump();
  const auto& hits = w->GetHits();
  ASSERT_FALSE(hits.empty());
  const auto found = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.field == 827; });
  ASSERT_NE(hits.end(), found);
  EXPECT_EQ(827, w->HitTest(POINT{(found->rc.left + found->rc.right) / 2, (found->rc.top + found->rc.bottom) / 2}));
  // A reload of the symbol lists, handed to the pane, reaches the window: it reads and paints anew.
  RECT dirty;
  ASSERT_FALSE(w->GetUpdateRect(&dirty));
  const int32_t reloaded = 0;
  pane_->SendMessage(kTickListChangeMsg, 0, reinterpret_cast<LPARAM>(&reloaded));
  EXPECT_TRUE(w->GetUpdateRect(&dirty));

  // While the pane's settings ask for a kind the symbol does not offer, the window shows the
  // notice in place of its bands and repaints the pane's tab strip with it.
  CTickSubWndTabStrip& strip = pane_->GetTabCtrl();
  ASSERT_TRUE(strip.m_hWnd);
  strip.MoveWindow(0, 0, 200, 18);  // a hidden or empty strip has nothing to repaint
  strip.ShowWindow(SW_SHOW);
  CClientDC cdc(w);
  EXPECT_FALSE(w->DrawNoDataNotice(&cdc)) << "the odd-lot table shown as chosen";
  strip.ValidateRect(nullptr);
  pane_->settings.SetLayout(1);
  pane_->settings.SetSubchart(9);
  EXPECT_TRUE(w->DrawNoDataNotice(&cdc));
  EXPECT_TRUE(strip.GetUpdateRect(&dirty));

  // A Hong Kong stock trades no odd lots: the notice, and nothing to click.
  pane_->DestroyWindow();
  pane_ = nullptr;
  Open({31}, "0700.hk");
  auto* hk = dynamic_cast<CTickOddQuoteWnd*>(pane_->GetChild(kTickKindOddQuote));
  ASSERT_NE(nullptr, hk);
  hk->UpdateWindow();
  Pump();
  EXPECT_TRUE(hk->GetHits().empty());
  EXPECT_EQ(0, hk->GetPaintedBookColumns());
}

// The ratio band's percentages and the narrow book's width sharing.
TEST(TickOddQuote, RatioTextsAndWidthSharing) {
  struct Ratio {
    long a, b;
    const char* left;
    const char* right;
  };
  const Ratio ratios[] = {{0, 0, "0.00%", "0.00%"},
                          {static_cast<long>(kTickQuoteNoValue), 5, "0.00%", "0.00%"},
                          {1, 3, "25.00%", "75.00%"},
                          {2, 0, "100.00%", "0.00%"}};
  for (const Ratio& r : ratios) {
    CString l, rt;
    CTickOddQuoteWnd::RatioTexts(r.a, r.b, &l, &rt);
    EXPECT_STREQ(r.left, l.GetString()) << r.a << "/" << r.b;
    EXPECT_STREQ(r.right, rt.GetString()) << r.a << "/" << r.b;
  }
  struct Fit {
    int width, gap;
    int in[4];
    int out[4];
    int gapOut;
  };
  const Fit fits[] = {
      {400, 5, {40, 60, 60, 40}, {60, 60, 60, 60}, 53},   // room for all: equal columns, wide gaps
      {215, 5, {40, 90, 30, 40}, {40, 90, 30, 40}, 5},    // just fits: nothing changes
      {280, 5, {40, 90, 30, 40}, {58, 90, 58, 58}, 5},    // the wide column keeps its width
  };
  for (const Fit& f : fits) {
    int w[4] = {f.in[0], f.in[1], f.in[2], f.in[3]};
    int gap = f.gap;
    CTickOddQuoteWnd::FitNarrowBook(f.width, &gap, w);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.out[i], w[i]) << f.width << " column " << i;
    EXPECT_EQ(f.gapOut, gap) << f.width;
  }
}

// Table kind 7, a dealer-quoted bond: the upper grid, then the dealers' list: a header per side
// (caption, side, total) and a row per quote with the dealer's name (its number when table 5
// does not name it), price and volume; a price is a value the double-click hands on.
TEST_F(TickQuoteTest, ADealerQuotedBondListsItsDealersUnderTheGrid) {
  Open({}, "A13101.TW");
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  ASSERT_EQ(3, q->GetDealerQuoteCount(0));
  ASSERT_EQ(1, q->GetDealerQuoteCount(1));
  Paint();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(q->m_hWnd, (std::string(keep) + "/quote_dealers.png").c_str()));
  }
  EXPECT_EQ(4, q->GetDealerRows());
  std::vector<std::string> shown;
  int prices = 0, gridValues = 0;
  for (const auto& it : q->GetItems()) {
    shown.push_back(it.look);
    if (it.value && (it.field == 17 || it.field == 27)) ++prices;
    else if (it.value) ++gridValues;
  }
  EXPECT_EQ(4, prices);
  EXPECT_EQ(12, gridValues) << "the upper grid of row 27";
  CString dealer, bid, ask;
  dealer.LoadString(39131);
  bid.LoadString(39007);
  ask.LoadString(39008);
  for (const std::string& want : {std::string(dealer.GetString()), std::string(bid.GetString()), std::string(ask.GetString()),
                                 std::string("75"), std::string("40"), std::string("River Bills"), std::string("North Bank"),
                                 std::string("8300"), std::string("100.20"), std::string("100.30")})
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), want)) << want;
  for (int c = 0; c < 6; ++c) EXPECT_GT(q->GetDealerWidths()[c], 0) << c;
  // The grid's cells stand in columns shared by every row (measured while painting), not
  // after each row's own label width.
  std::map<int, std::set<int>> columnLefts;  // label or value, left or right half -> lefts
  const std::vector<int> upper = TickQuoteLayout(27, 1).upper;
  const size_t half = upper.size() / 2;
  for (const auto& it : q->GetItems()) {
    const auto at = std::find(upper.begin(), upper.end(), it.field);
    if (at == upper.end() || it.field == 17 || it.field == 27) continue;
    const bool right = static_cast<size_t>(at - upper.begin()) >= half;
    columnLefts[(right ? 2 : 0) + (it.value ? 1 : 0)].insert(it.rc.left);
  }
  ASSERT_EQ(4u, columnLefts.size());
  for (const auto& [column, lefts] : columnLefts) EXPECT_EQ(1u, lefts.size()) << "column " << column;
}

// A bond opened during the session: the market has its dealers' quotes only after the window
// read the list, and the quote library reads them with a later refresh of the symbol (another
// subscription, a back fill): the window shows the rows at once, not at the next push.
TEST_F(TickQuoteTest, ABondOpenedDuringTheSessionListsItsDealersAtOnce) {
  src_.listedLate = bond_;
  src_.listed = false;
  Open({}, "A13101.TW");
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  ASSERT_EQ(0, q->GetDealerQuoteCount(0));
  src_.listed = true;
  CHalpCore& core = CHalpCore::Get();
  HalpSymbolData* d = core.Acquire(core.Find("A13101.TW"));
  ASSERT_NE(nullptr, d);
  core.Refresh(d);
  core.Unref(d);
  Pump();
  EXPECT_EQ(3, q->GetDealerQuoteCount(0));
  EXPECT_EQ(1, q->GetDealerQuoteCount(1));
  Paint();
  EXPECT_EQ(4, q->GetDealerRows());
}

// An emerging-board stock's market makers: each quote a row of its side, coded by the maker's
// number, named from information list 1, valued in lots (whole lots and odd shares over the
// lot), its price kept.
TEST_F(TickQuoteTest, AnEmergingStocksMakersAreRowsValuedInLots) {
  Open({}, "7631.TW");
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  EXPECT_EQ(2, q->GetDealerQuoteCount(0));
  EXPECT_EQ(1, q->GetDealerQuoteCount(1));
  const struct {
    int side, index;
    const char* code;
    double value;
    int price;
    const char* name;
  } rows[] = {{0, 0, "5850", 10, 4800, "Alder"}, {0, 1, "6160", 3, 4795, ""}, {1, 0, "5850", 7, 4805, "Alder"}};
  for (const auto& r : rows) {
    const CRelatedItemRow* row = q->GetDealerQuote(r.side, r.index);
    ASSERT_NE(nullptr, row) << r.side << "/" << r.index;
    EXPECT_EQ(1, row->GetKind());
    EXPECT_EQ(CString(r.code), row->GetCode());
    EXPECT_DOUBLE_EQ(r.value, row->GetValue());
    EXPECT_EQ(r.price, row->GetPrice());
    EXPECT_EQ(CString(r.name), row->GetName());
  }
  EXPECT_EQ(nullptr, q->GetDealerQuote(1, 1));
}

// A notification without its record, or an empty list change of the pane's own symbol, leaves a
// line in the program's log naming the symbol.
TEST_F(TickQuoteTest, NotificationsWithoutTheirRecordAreLoggedAndIgnored) {
  Open();
  CTickQuoteWnd* q = Quote();
  ASSERT_NE(nullptr, q);
  Paint();
  CGoxLog log((dir_ + "/log").c_str(), "TickNotice", "TN", FALSE, TRUE);
  host_.log = &log;
  HalpNotifyRecord empty;
  empty.Clear();
  empty.SetSymbol("2330.TW");
  empty.SetInt32(28, 0);
  HalpNotifyRecord listed = empty;
  listed.SetInt16(20, 1);
  struct Case {
    WPARAM kind;
    const HalpNotifyRecord* rec;
    BOOL mine;
    const char* line;  // nullptr: nothing logged
  } cases[] = {
      {HALPS_SUNRISE, nullptr, TRUE, "null SunriseParam!"},
      {HALPS_TICKRESET, nullptr, TRUE, "null SymbolChangeParam!"},
      {HALPS_SYMBOLTICK, nullptr, FALSE, "null SymbolTickParam!"},
      {HALPS_SYMBOLTICKLISTCHANGE, nullptr, TRUE, "null SymbolListChangeParam!"},
      {HALPS_SYMBOLTICKLISTCHANGE, &empty, TRUE, "empty SymbolListChangeParam and break!"},
      {HALPS_SYMBOLTICKLISTCHANGE, &empty, FALSE, nullptr},
      {HALPS_SYMBOLTICKLISTCHANGE, &listed, TRUE, nullptr},
  };
  for (const Case& c : cases) {
    log.Flush();
    const auto before = std::filesystem::exists(dir_ + "/log/TickNotice.log") ? std::filesystem::file_size(dir_ + "/log/TickNotice.log") : 0;
    q->OnHalpDataNotify(c.kind, reinterpret_cast<LPARAM>(c.rec), c.mine);
    log.Flush();
    std::ifstream in(dir_ + "/log/TickNotice.log");
    in.seekg(static_cast<std::streamoff>(before));
    const std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.line) {
      EXPECT_NE(std::string::npos, added.find(std::string("[2330.TW]CTickQuoteWnd::OnActiveSymbolHalpDataNotify ") + c.line)) << c.kind;
    } else {
      EXPECT_EQ(std::string::npos, added.find("OnActiveSymbolHalpDataNotify")) << c.kind << " " << c.mine;
    }
  }
  host_.log = nullptr;
}

// An index's button row takes its place under the bar row only when the window holds it; in a
// window too short for it the buttons stay hidden and the lower grid starts under the bar row.
TEST_F(TickQuoteTest, AnIndexInAShortWindowHasNoButtonRow) {
  Open({}, "TSE.TW");
  CTickQuoteWnd* q = Quote();
  ASSERT_TRUE(q && q->HasMarketButtons());
  // Rows lower than the button row's 18 pixels.
  pane_->settings.SetFontSize(9);
  q->OnSettingsChanged();
  const int h = q->GetRowHeight();
  ASSERT_LT(h, 17) << "the test needs rows lower than the button row";
  const int rowTop = 1 + 8 * h + 2;  // seven rows of the upper grid, then the bar row
  struct Case {
    int height;
    bool buttons;
    int lowerTop;
  } cases[] = {{rowTop + 18 + 2 * h + 1, true, rowTop + 18}, {rowTop + h + 1, false, rowTop}};
  for (const Case& c : cases) {
    q->MoveWindow(0, 0, 400, c.height, TRUE);
    Pump();
    Paint();
    EXPECT_EQ(c.buttons, q->GetMarketButton(0).IsWindowVisible() != FALSE) << c.height;
    int top = -1;
    for (const CTickQuoteWnd::Item& it : q->GetItems())
      if (it.value && it.field == 56) top = it.rc.top;
    EXPECT_EQ(c.lowerTop, top) << c.height;
  }
}

// An index's two market buttons are pictures 32 and 64 pixels wide at the row's left; the one of
// the chosen market is down, a click on it changes nothing, a click on the other switches and
// keeps the choice in the settings.
TEST_F(TickQuoteTest, AnIndexsMarketButtonsKeepTheChosenMarketDown) {
  Open({}, "TSE.TW");
  CTickQuoteWnd* q = Quote();
  ASSERT_TRUE(q && q->HasMarketButtons());
  q->MoveWindow(0, 0, 400, 600, TRUE);
  Pump();
  Paint();
  const RECT row = q->GetMarketButtonRect();
  ASSERT_GT(row.bottom, row.top);
  const int lefts[2] = {2, 38}, widths[2] = {32, 64};
  for (int i = 0; i < 2; ++i) {
    CGoxTwoStateBtn& b = q->GetMarketButton(i);
    ASSERT_TRUE(b.IsWindowVisible()) << i;
    RECT r;
    b.GetWindowRect(&r);
    q->ScreenToClient(&r);
    EXPECT_EQ(row.left + lefts[i], r.left) << i;
    EXPECT_EQ(widths[i], r.right - r.left) << i;
    EXPECT_EQ(row.top + 1, r.top) << i;
  }
  ASSERT_EQ(2, q->GetMarket());
  EXPECT_EQ(1, q->GetMarketButton(1).GetCheck());
  q->GetMarketButton(1).SendMessage(BM_CLICK);
  Pump();
  RECT dirty;
  EXPECT_EQ(2, q->GetMarket());
  EXPECT_EQ(1, q->GetMarketButton(1).GetCheck()) << "the chosen market's button stays down";
  EXPECT_FALSE(q->GetUpdateRect(&dirty)) << "nothing to repaint";
  q->GetMarketButton(0).SendMessage(BM_CLICK);
  EXPECT_EQ(1, q->GetMarket());
  EXPECT_EQ(1, q->GetMarketButton(0).GetCheck());
  EXPECT_EQ(0, q->GetMarketButton(1).GetCheck());
  EXPECT_EQ(1, pane_->settings.GetTSEMarket());
  EXPECT_TRUE(q->GetUpdateRect(&dirty));
}

// A Hong Kong share's deal price is followed by its trade type: the opening and closing calls'
// matches are auction trades ("U", in colour 21 in the strip after the price), the continuous
// deals carry none; a Taiwan stock's deals carry no mark and keep no strip.
TEST_F(TickQuoteTest, AHongKongDealsTradeTypeFollowsItsPrice) {
  src_.Info(hk_).tradeTime[0] = 9301200;
  src_.Info(hk_).tradeTime[1] = 13001600;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  src_.Deal(hk_, 34200, 380000, 10);
  src_.Deal(hk_, 36000, 380200, 5, QUOTE_SIDE_ASK);
  src_.Deal(hk_, 57600, 380000, 20);
  src_.Deal(sym_, 32400, 100000, 3);
  Open({kTickKindTimeSales}, "0700.hk");
  pane_->SelectSubchart(kTickKindTimeSales);
  Pump();
  auto* ts = dynamic_cast<CTickTSWnd*>(pane_->GetChild(kTickKindTimeSales));
  ASSERT_NE(nullptr, ts);
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(3, ts->GetRowCount());
  ASSERT_EQ(16, key->GetSymbolType());
  ASSERT_TRUE(ts->IsWindowVisible());
  ASSERT_EQ(0, ts->GetLayout());
  const char* marks[3] = {"U", "", "U"};
  RECT client;
  ts->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ts->OnDraw(dc);
  const int reserve = ts->GetSuffixReserve(dc);
  ASSERT_GT(reserve, 0);
  const COLORREF back = host_.scheme.GetColor(20);
  const auto inks = [&](const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc->GetPixel(x, y) != back;
    return n;
  };
  for (int row = 0; row < 3; ++row) {
    CString text;
    EXPECT_EQ(0, key->GetTickFieldString(TS_TICK, row, SF_DEALMARK, text));
    EXPECT_EQ(CString(marks[row]), text) << row;
    RECT strip = ts->GetCellRect(3, row);  // time, bid, ask, price, volume, total
    strip.left = strip.right - reserve;
    EXPECT_EQ(*marks[row] != 0, inks(strip) > 0) << row;
    // No deal here is marked "D", "M" or "P": its volume takes the key's decimal base, its price
    // the plain form.
    EXPECT_EQ(static_cast<int>(key->GetField(128)), ts->GetVolumeBase(51, key, row)) << row;
    EXPECT_EQ(0, ts->GetPriceFormat(48, key, row)) << row;
  }
  EXPECT_EQ(1, ts->GetVolumeBase(51, nullptr, 0));
  ASSERT_TRUE(pane_->SetSymbol("2330.TW", TRUE, TRUE));
  Pump();
  CString text = "x";
  pane_->GetStockKey()->GetTickFieldString(TS_TICK, 0, SF_DEALMARK, text);
  EXPECT_EQ(CString(), text);
  EXPECT_FALSE(CTickTSWnd::CarriesDealMark(pane_->GetStockKey()));
}

// In the full screen without tool bars the time-and-sales list keeps its scroll bar hidden though
// the deals overflow the page, and its rows take the bar's width; the position still follows.
TEST_F(TickQuoteTest, TimeAndSalesHidesItsScrollBarInTheBareFullScreen) {
  for (int i = 0; i < 80; ++i) src_.Deal(sym_, 32400 + 10 * i, 100000 + 50 * (i % 5), 1 + i % 4);
  Open();
  auto* ts = dynamic_cast<CTickTSWnd*>(pane_->GetChild(kTickKindTimeSales));
  ASSERT_NE(nullptr, ts);
  ASSERT_TRUE(ts->NeedsScrollBar());
  for (bool full : {false, true}) {
    host_.fullScreen = full;
    ts->OnSettingsChanged();
    src_.Deal(sym_, 33300 + full, 100500, 2);
    Pump();
    EXPECT_EQ(!full, ts->GetScrollBar().IsWindowVisible() != FALSE) << full;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ts->GetScrollBar().GetScrollInfo(&si);
    EXPECT_EQ(si.nMax, si.nPos + static_cast<int>(si.nPage) - 1) << full;
  }
  host_.fullScreen = false;
}

// A futures contract's depth table with volume bars lists as many levels as its attribute 8
// names ("V1"), five without it; the count is read again for the next contract.
// The quote column's height: rows of the book depth in the digit font plus the symbol type's
// lines, which the attributes 7 and 15 shorten.
TEST_F(TickQuoteTest, ThePreferredHeightFollowsTheBookDepthAndAttributes) {
  struct Case {
    const char* symbol;
    int depthRows, lines, extra;
  } cases[] = {
      {"2330.TW", 5, 11, 5},  // five levels, the spare line and the stock's ten
      {"1101.TW", 4, 10, 5},  // attribute 7 drops the spare line
      {"TXF1.TF", 3, 9, 9},   // the contract's three levels
      {"TXO1.TF", 2, 6, 9},   // attribute 15: the short form
  };
  Open();
  for (const Case& c : cases) {
    ASSERT_TRUE(pane_->SetSymbol(c.symbol, TRUE, TRUE)) << c.symbol;
    Pump();
    CClientDC dc(Quote());
    const int L = std::max(Quote()->GetFontHeight(&dc, 0, FALSE, TRUE), Quote()->GetFontHeight(&dc, 1, FALSE, TRUE));
    const int H1 = Quote()->GetFontHeight(&dc, 1, FALSE, TRUE);
    EXPECT_EQ(c.depthRows * H1 + c.lines * L + c.extra, Quote()->GetPreferredHeight(&dc)) << c.symbol;
  }
}

TEST_F(TickQuoteTest, AFuturesDepthTableListsTheContractsLevels) {
  for (int s : {futThree_, futFive_}) src_.Book(s, 1999000, 12, 2000000, 30);
  struct Case {
    const char* symbol;
    int levels;
  } cases[] = {{"TXF1.TF", 3}, {"MXF1.TF", 5}, {"TXF1.TF", 3}};
  Open({}, "TXF1.TF");
  for (const Case& c : cases) {
    ASSERT_TRUE(pane_->SetSymbol(c.symbol, TRUE, TRUE)) << c.symbol;
    Pump();
    Quote()->MoveWindow(0, 0, 700, 600, TRUE);  // room for the bars
    Pump();
    Paint();
    std::set<int> shown;
    int bars = 0;
    for (const CTickQuoteWnd::Item& it : Quote()->GetItems()) {
      if (it.value) shown.insert(it.field);
      if (it.look.rfind("bar", 0) == 0) ++bars;
    }
    ASSERT_GT(bars, 0) << c.symbol << ": the wide form";
    int levels = 0;
    for (int f = 17; f <= 21; ++f) levels += static_cast<int>(shown.count(f));  // the bid prices
    EXPECT_EQ(c.levels, levels) << c.symbol;
  }
}
