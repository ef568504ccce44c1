// The bid/ask table over a real stock manager and the quote library's test market: the column
// fitting rules, the detail lists of a fixture book, the narrow and wide forms, the detail rows
// under the scroll bar and the window made from its kind by the tick pane.
#include "miratholm/tick/child/CTickBATableWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CTickMatchStatisticsWnd.h"
#include "miratholm/tick/child/StatTestSource.h"
#include "miratholm/tick/child/TickChildKinds.h"
#include "platform/display/display.h"
#include "platform/mfc/CDC.h"

namespace {

using StatSource = CStatTestSource;
constexpr auto Row = &CStatTestSource::Row;

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class BATableTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    idx_ = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 0, 2000000);
    src_.AddSymbol("OTC.TW", "OTC", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 0, 20000);
    hk_ = src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 380000);
    src_.Info(hk_).decimalPt = 3;
    src_.SetInfo(7, "1000\t1009\tHarbour Front\n2000\t2029\tLantau\n");
    QuoteBrokerQueue q;
    q.bid = {{380000, 4, {1001, 2005}}, {379800, 2, {1003}}};
    q.ask = {{380200, 3, {2010, 2011, 1008}}};
    src_.Brokers(hk_, q);
    // An emerging-board stock with 25 makers' bids and 3 asks (its queue holds them one a level).
    em_ = src_.AddSymbol("7631.TW", "EMERGING", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, QUOTE_SUB_COMMON, 4800);
    src_.SetInfo(1, "5850\tA\tAlder Securities\t02-2700-5850\n6160\tB\tBirch\n");
    QuoteBrokerQueue m;
    for (int i = 0; i < 25; ++i) m.bid.push_back({4800 - 5 * i, 10 + i, {static_cast<uint16_t>(i == 0 ? 5850 : 7000 + i)}});
    m.ask = {{4805, 3, {6160}}, {4810, 2, {5850}}, {4815, 1, {7100}}};
    src_.Brokers(em_, m);
    // A dealer-quoted bond: 25 dealers' bids (20 kept) and 2 asks, the dealers named by table 5.
    bond_ = src_.AddSymbol("A13101.TW", "BOND", QUOTE_EXCH_OTC, QUOTE_TYPE_DEALER, 1, 10025);
    src_.SetInfo(5, "8101\tRiver Bills\n8102\tNorth Bank\n");
    QuoteBrokerQueue d;
    for (int i = 0; i < 25; ++i) d.bid.push_back({10020 - i, 5 * (i + 1), {static_cast<uint16_t>(i == 0 ? 8101 : 8200 + i)}});
    d.ask = {{10030, 40, {8102}}, {10031, 15, {8101}}};
    src_.Brokers(bond_, d);
    // Types without a table of their own here: one whose screen shows a notice but which prints
    // nothing (3), one printed with the notice in place of its screen's grid (26), and one with the
    // notice on both (17).
    src_.AddSymbol("IX03.TW", "SECTOR", QUOTE_EXCH_TSE, 3, 0, 10000);
    src_.AddSymbol("W26.TW", "TYPE26", QUOTE_EXCH_TSE, 26, 0, 10000);
    src_.AddSymbol("600000.SS", "PUDONG", QUOTE_EXCH_TSE, QUOTE_TYPE_CNSTOCK, 1, 10000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("batable", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(int layout, const char* symbol = "2330.TW", int width = 600, int height = 700,
            int kind = kTickKindBATable) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(layout);
    pane_->settings.SetSubchart(kind);
    CUIntArray kinds;
    kinds.Add(static_cast<UINT>(kind));
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CTickBATableWnd* Table() { return dynamic_cast<CTickBATableWnd*>(pane_->GetChild(kTickKindBATable)); }
  void Paint() {
    Table()->Invalidate();
    Table()->UpdateWindow();
    Pump();
  }

  StatSource src_;
  int sym_ = 0;
  int idx_ = 0;
  int hk_ = 0;
  int em_ = 0;
  int bond_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(BATableFit, ColumnsShareTheWidthOrKeepTheirOwn) {
  struct Case {
    int widths[5];
    int avail;
    int uniform, gap;
  } cases[] = {
      {{40, 60, 60, 40, 0}, 300, 60, 19},  // all at the largest width
      {{40, 60, 60, 40, 0}, 210, 0, 2},    // own widths, the rest shared
      {{40, 60, 60, 40, 0}, 150, 0, 1},    // only the first two fit
      {{40, 60, 60, 40, 0}, 30, 0, 0},     // nothing fits
      {{50, 0, 0, 0, 0}, 100, 50, 0},      // one column has no gap
  };
  for (const Case& c : cases) {
    int gap = -1;
    EXPECT_EQ(c.uniform, CTickBATableWnd::FitColumns(c.widths, 0, c.avail, gap)) << c.avail;
    EXPECT_EQ(c.gap, gap) << c.avail;
  }
}

// An emerging-board stock's best-level volume: lots and odd shares over the unit.
TEST(BATableEmerging, BestLevelVolumesCountLotsAndOddShares) {
  const long none = static_cast<long>(0x80000000u);
  struct Case {
    long lots, unit, rest;
    int sub;
    BOOL blocked;
    const char* text;
  };
  const Case cases[] = {
      {5, 1000, 0, 1, FALSE, "5"},        {5, 1000, 250, 1, FALSE, "5.250"}, {5, 1000, 250, 602, FALSE, "5"},
      {0, 1000, 0, 1, FALSE, "0"},        {5, 1000, 0, 1, TRUE, "--"},       {none, 1000, 0, 1, FALSE, "--"},
      {5, none, 0, 1, FALSE, "--"},       {5, 1000, none, 1, FALSE, "--"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CString(c.text), CTickBATableWnd::EmergingLevelText(c.lots, c.unit, c.rest, c.sub, c.blocked))
        << c.lots << "/" << c.rest << "/" << c.sub;
}

TEST(BATableLabels, EachLabelIdShowsItsStringByItsOptions) {
  struct Case {
    int id;
    BOOL a, b;
    UINT want;
  };
  for (const Case& c : {Case{97, FALSE, FALSE, 39001}, Case{97, FALSE, TRUE, 39282}, Case{150, TRUE, FALSE, 40025},
                        Case{150, FALSE, FALSE, 39014}, Case{152, TRUE, FALSE, 40026}, Case{153, TRUE, FALSE, 0},
                        Case{153, FALSE, FALSE, 40054}, Case{40, FALSE, TRUE, 40441}, Case{157, FALSE, FALSE, 63556},
                        Case{164, FALSE, FALSE, 63552}, Case{99, FALSE, FALSE, 0}})
    EXPECT_EQ(CTickBATableWnd::LabelString(c.id, c.a, c.b), c.want) << c.id << " " << c.a << c.b;
}

TEST(BATableFit, WideColumnsShrinkTheBarsUntilTheRowFits) {
  int w[11] = {0, 0, 0, 0, 0, 40, 100, 50, 50, 100, 40};
  int gap = 0;
  CTickBATableWnd::FitWideColumns(w, 0, 400, gap);  // 380 + 15 + 30 does not fit 400
  EXPECT_EQ(w[6], w[9]);
  EXPECT_LT(w[6] * 2 + 180 + 3 * 5 + 30, 400);
  EXPECT_EQ((400 - (180 + 2 * w[6]) - 30) / 3, gap);
  int narrow[11] = {0, 0, 0, 0, 0, 40, 3, 50, 50, 3, 40};
  CTickBATableWnd::FitWideColumns(narrow, 0, 200, gap);  // the bars run out
  EXPECT_EQ(0, narrow[6]);
  EXPECT_EQ(0, narrow[9]);
  EXPECT_EQ(5, gap);
}

// The book of the fixture: bids 1000.00 .. 999.80, asks 1000.50 .. 1000.70; the detail lists
// hold them sorted, the bid side read from the highest price down, with their totals.
// A Taiwan stock's table is offered whatever markets the trade login holds: before any login,
// and without a foreign-brokerage account (the deal manager's market bit 0x10).
TEST_F(BATableTest, AStocksTableIsOfferedWithoutAForeignAccount) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  ASSERT_NE(nullptr, Table());
  CDealMgr* deals = DealMgr();
  EXPECT_EQ(0u, deals ? deals->GetAccountSupportTrade() & 0x10 : 0u);
  EXPECT_TRUE(Table()->IsAvailable());
}

TEST_F(BATableTest, DetailListsFollowTheBook) {
  Open(1);
  ASSERT_NE(nullptr, Table());
  ASSERT_TRUE(Table()->m_hWnd);
  src_.Book(sym_, 100000, 10, 100050, 20);
  Pump();
  CTickBATableWnd* t = Table();
  ASSERT_EQ(5u, t->GetBidDetails().size());
  ASSERT_EQ(5u, t->GetAskDetails().size());
  EXPECT_EQ(10 + 11 + 12 + 13 + 14, t->GetBidDetailTotal());
  EXPECT_EQ(20 + 21 + 22 + 23 + 24, t->GetAskDetailTotal());
  EXPECT_EQ(100000, t->GetDetailItem(1, TRUE)->price);  // highest bid first
  EXPECT_EQ(99980, t->GetDetailItem(5, TRUE)->price);
  EXPECT_EQ(100050, t->GetDetailItem(1, FALSE)->price);  // lowest ask first
  EXPECT_EQ(nullptr, t->GetDetailItem(6, FALSE));
  EXPECT_EQ(24, t->GetMaxDetailVolume());
  EXPECT_EQ(24, t->GetMaxLevelVolume());
}

// Value cells: the level prices by the price rule (a limit price on its background), the volumes
// and totals in colour 27, the statistics by their sign.
TEST_F(BATableTest, ValueCellsTakeTheirFieldsColours) {
  Open(1);
  CTickBATableWnd* t = Table();
  ASSERT_NE(nullptr, t);
  src_.Book(sym_, 100000, 10, 100050, 20);
  Pump();
  CColorScheme* scheme = t->GetColorScheme();
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  const long up = key->GetField(10);
  const struct {
    int field;
    long value;
    int color, back;
  } cases[] = {{22, 10, 27, 20}, {32, 20, 27, 20}, {106, 60, 27, 20}, {17, static_cast<long>(static_cast<int>(0x80000000u)), 27, 20},
               {17, up, 347, 31}, {115, 3, 28, 20},   {115, -3, 29, 20}};
  for (const auto& c : cases) {
    COLORREF back = 0;
    BOOL special = FALSE;
    EXPECT_EQ(scheme->GetColor(c.color), t->ValueCellColor(c.field, c.value, &back, &special)) << c.field;
    EXPECT_EQ(scheme->GetColor(c.back), back) << c.field;
  }
}

// Wide enough for 50-pixel bars and volumes to scale: the wide form; a narrow pane or an empty
// book: the four-column form.
TEST_F(BATableTest, FormFollowsWidthAndVolumes) {
  Open(1, "2330.TW", 600, 700);
  Paint();
  EXPECT_EQ(0, Table()->GetDrawnForm());  // nothing in the book yet: no volume to scale by
  src_.Book(sym_, 100000, 10, 100050, 20);
  Pump();
  Paint();
  EXPECT_EQ(1, Table()->GetDrawnForm());
  EXPECT_EQ(5, Table()->GetDrawnDetailRows());
  pane_->MoveWindow(0, 0, 180, 700);
  Pump();
  Paint();
  EXPECT_EQ(0, Table()->GetDrawnForm());
}

// A short window: the detail rows scroll, keys move the first row and the position is clamped.
TEST_F(BATableTest, DetailRowsScroll) {
  Open(4, "2330.TW", 600, 700);
  src_.Book(sym_, 100000, 10, 100050, 20);
  Pump();
  CTickBATableWnd* t = Table();
  ASSERT_TRUE(t->m_hWnd);
  RECT rc;
  t->GetClientRect(&rc);
  // Room for the header and about two rows.
  CClientDC dc(t);
  const int dh = t->GetFontHeight(&dc, 1, FALSE, TRUE);
  const int th = std::max(t->GetFontHeight(&dc, 0, FALSE, TRUE), dh);
  pane_->settings.SetLayout(4);
  t->MoveWindow(rc.left, rc.top, rc.right - rc.left, th + 2 * dh + 3);
  Pump();
  ASSERT_TRUE(t->NeedsScroll());
  Paint();
  EXPECT_EQ(1, t->GetFirstDrawnDetailRow());
  EXPECT_EQ(2, t->GetDrawnDetailRows());
  t->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  Paint();
  EXPECT_EQ(2, t->GetFirstDrawnDetailRow());
  for (int i = 0; i < 10; ++i) t->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  Paint();
  EXPECT_EQ(4, t->GetFirstDrawnDetailRow());  // 5 rows, 2 in view: the last start is row 4
}

// An index's table is its market statistics: the newest and the first sample of the chosen
// market's series, the differences and average sizes derived from them, net of the orders at
// the limits when asked; the size groups sum to their whole.
TEST_F(BATableTest, AnIndexShowsItsMarketStatistics) {
  QuoteStatRow first = Row(32400, 1000, 50000, 800, 30000, 0, 0), now = Row(33000, 1200, 60000, 1500, 45000, 400, 9000);
  now.limitBidCount = 10, now.limitBidVolume = 500;
  src_.stats[{idx_, QUOTE_STAT_MARKET}] = {first, now};
  src_.stats[{idx_, QUOTE_STAT_OWN}] = {Row(33000, 7, 70, 3, 30, 1, 1)};
  src_.stats[{idx_, QUOTE_STAT_FUNDS}] = {};
  src_.stats[{idx_, QUOTE_STAT_LARGER}] = {Row(33000, 600, 40000, 900, 20000, 300, 6000)};
  src_.stats[{idx_, QUOTE_STAT_SMALLER}] = {Row(33000, 100, 0, 0, 0, 0, 0)};
  ASSERT_NO_FATAL_FAILURE(Open(1, "TSE.TW"));
  CTickBATableWnd* t = Table();
  ASSERT_EQ(1, t->GetMarket());
  struct Case {
    int field;
    BOOL first;
    const char* text;
  } cases[] = {{40, FALSE, "1200"}, {43, FALSE, "45000"}, {97, FALSE, "400"}, {40, TRUE, "1000"},
               {115, FALSE, "-300"}, {116, TRUE, "20000"}, {117, FALSE, "50.00"}, {119, FALSE, "22.50"},
               {120, FALSE, "20.00"}, {119, TRUE, "0.00"}};
  for (const Case& c : cases) {
    CString text;
    t->GetIndexStat(c.field, text, c.first);
    EXPECT_EQ(CString(c.text), text) << c.field << (c.first ? " first" : "");
  }
  // Net of the limits: the bid orders at the upper limit are taken off.
  t->SelectNoUpDown(TRUE);
  CString text;
  EXPECT_EQ(1190, t->GetIndexStat(40, text, FALSE));
  EXPECT_EQ(45000, t->GetIndexStat(43, text, FALSE)) << "no ask orders at the lower limit";
  EXPECT_EQ(1, pane_->settings.GetNoUpDown());
  t->SelectNoUpDown(FALSE);
  // Groups: the larger and smaller members and their sum; an operand missing is "--".
  EXPECT_EQ(700, t->GetIndexGroupStat(40, text, 1));
  EXPECT_EQ(40000, t->GetIndexGroupStat(41, text, 1));
  t->GetIndexGroupStat(117, text, 3);
  EXPECT_EQ(CString("0.00"), text) << "no volume over 100 orders";
  EXPECT_EQ(static_cast<int>(0x80000000u), t->GetIndexGroupStat(40, text, 4));
  EXPECT_EQ(CString("--"), text);
  // A market whose series has no rows shows "--"; the whole market falls back on series 2.
  t->SelectMarket(3);
  EXPECT_EQ(3, pane_->settings.GetBAMarket());
  EXPECT_EQ(static_cast<int>(0x80000000u), t->GetIndexStat(40, text, FALSE));
  src_.stats[{idx_, QUOTE_STAT_MARKET}] = {};
  t->SelectMarket(1);
  t->RedrawNow();
  EXPECT_EQ(7, t->GetIndexStat(40, text, FALSE));
  // The grid under the market's title: ten rows, five for the funds, fifteen for the groups.
  for (const auto& [market, rows] : {std::pair{1, 10}, {3, 5}, {4, 15}}) {
    t->GetMarketButton(market).SendMessage(BM_CLICK);
    Pump();
    EXPECT_EQ(market, t->GetMarket());
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(m == market ? 1 : 0, t->GetMarketButton(m).GetCheck()) << m << " held";
    Paint();
    EXPECT_EQ(rows, t->GetDrawnStatRows()) << market;
  }
  EXPECT_GT(t->GetTitleRect().bottom, t->GetTitleRect().top);
  EXPECT_EQ(-1, t->GetDrawnForm());
  // Each market's button shows its own picture.
  auto picture = [&](int market) {
    CClientDC screen(nullptr);
    CDC mem;
    CBitmap bmp;
    EXPECT_TRUE(mem.CreateCompatibleDC(&screen));
    EXPECT_TRUE(bmp.CreateCompatibleBitmap(&screen, 32, 16));
    CBitmap* was = mem.SelectObject(&bmp);
    t->GetMarketButton(market).SetCheck(0);
    t->GetMarketButton(market).Printing(&mem);
    std::vector<COLORREF> px;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) px.push_back(mem.GetPixel(x, y));
    mem.SelectObject(was);
    return px;
  };
  EXPECT_NE(picture(2), picture(3));
  EXPECT_NE(picture(3), picture(4));
  t->SelectMarket(4);
  // Printed: the grid under the grey title, and the market buttons in their places.
  RECT client;
  t->GetClientRect(&client);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  t->DrawBackground(CDC::FromHandle(mem), 1);
  EXPECT_EQ(15, t->GetDrawnStatRows()) << "market 4 printed";
  const RECT title = t->GetTitleRect();
  EXPECT_EQ(RGB(145, 145, 145), ::GetPixel(mem, title.left + 1, title.top + 1));
  RECT button;
  t->GetMarketButton(1).GetWindowRect(&button);
  t->ScreenToClient(&button);
  EXPECT_NE(::GetPixel(mem, button.left + 1, button.top + 1), ::GetPixel(mem, button.left + 1, title.bottom + 3))
      << "the button printed over the background";
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// The warrant markets belong to one exchange each: a symbol of the other exchange takes its own,
// any other symbol the whole market; a stock hides the index controls.
TEST_F(BATableTest, TheWarrantMarketFollowsTheExchange) {
  ASSERT_NO_FATAL_FAILURE(Open(1, "TSE.TW"));
  CTickBATableWnd* t = Table();
  EXPECT_TRUE(t->GetMarketButton(6).IsWindowVisible());
  EXPECT_FALSE(t->GetMarketButton(5).IsWindowVisible());
  t->SelectMarket(6);
  struct Case {
    const char* symbol;
    int market;
  } cases[] = {{"OTC.TW", 5}, {"TSE.TW", 6}, {"0700.hk", 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(pane_->SetSymbol(c.symbol, TRUE, TRUE));
    t = Table();
    t->OnSymbolChanged();  // the fixture's pane may show another kind for the symbol
    Pump();
    EXPECT_EQ(c.market, t->GetMarket()) << c.symbol;
  }
  EXPECT_FALSE(t->GetMarketButton(1).IsWindowVisible());
}

// The match statistics window (kind 37): every market's deals side by side for an index, a row
// more for the Taiwan exchanges' warrants; a stock gets the notice.
TEST_F(BATableTest, TheMatchStatisticsListEveryMarket) {
  src_.stats[{idx_, QUOTE_STAT_MARKET}] = {Row(33000, 1, 1, 1, 1, 123456, 9000)};
  src_.stats[{idx_, QUOTE_STAT_STOCKS}] = {Row(33000, 1, 1, 1, 1, 500, 7000)};
  ASSERT_NO_FATAL_FAILURE(Open(1, "TSE.TW", 600, 700, kTickKindMatchStatistics));
  auto* m = dynamic_cast<CTickMatchStatisticsWnd*>(pane_->GetChild(kTickKindMatchStatistics));
  ASSERT_TRUE(m && m->m_hWnd);
  m->Invalidate();
  m->UpdateWindow();
  Pump();
  EXPECT_EQ(8, m->GetDrawnMatchRows());
  CString text;
  EXPECT_EQ(123456, m->GetMatchStat(63551, 1, text));
  EXPECT_EQ(CString("12"), text) << "deals in ten thousands";
  EXPECT_EQ(7000, m->GetMatchStat(63552, 2, text));
  EXPECT_EQ(CString("7000"), text);
  EXPECT_EQ(7000, m->GetMatchStat(63550, 2, text)) << "the stocks' volume as the index's field";
  m->GetMatchStat(63550, 4, text);
  EXPECT_EQ(CString("--"), text) << "no size groups";
  ASSERT_TRUE(pane_->SetSymbol("2330.TW", TRUE, TRUE));
  m = dynamic_cast<CTickMatchStatisticsWnd*>(pane_->GetChild(kTickKindMatchStatistics));
  ASSERT_TRUE(m && m->m_hWnd);
  m->OnSymbolChanged();
  m->Invalidate();
  m->UpdateWindow();
  Pump();
  EXPECT_EQ(0, m->GetDrawnMatchRows());

  struct Case {
    int value;
    const char* text;
  } cases[] = {{999, "0.0999"}, {54321, "5.43"}, {99999, "10.00"}, {123456, "12"}, {static_cast<int>(0x80000000u), "--"}};
  for (const Case& c : cases) {
    CTickBATableWnd::FormatScaledValue(c.value, text);
    EXPECT_EQ(CString(c.text), text) << c.value;
  }
  // The bid/ask table of a symbol type without one says it is not offered, naming it.
  EXPECT_STREQ("Not offered: Bid/ask table", CTickBATableWnd::NotOfferedNotice().GetString());
}

// A Hong Kong stock's table is its broker queue: per level a level row, a title row and its
// brokers, the rows of a level as many as the larger side's; broker names from the broker table.
// The symbol's data coming anew (kinds 1 and 2) asks again for the series the table reads, but
// only when the news is the pane's own.
TEST_F(BATableTest, FreshDataAsksAgainForTheTablesSeries) {
  const struct {
    const char* symbol;
    int series;
  } cases[] = {{"2330.TW", TS_DETAIL}, {"0700.hk", TS_BROKER}, {"7631.TW", TS_BROKER}};
  for (const auto& c : cases) {
    if (pane_) pane_->DestroyWindow();
    pane_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(Open(1, c.symbol));
    CStockKey* key = Table()->GetStockKey();
    ASSERT_TRUE(key) << c.symbol;
    for (WPARAM kind : {WPARAM{1}, WPARAM{2}}) {
      key->RemoveTickID(c.series);
      Table()->OnHalpDataNotify(kind, 0, FALSE);
      EXPECT_FALSE(key->IsTickUpdated(c.series)) << c.symbol << " " << kind;
      Table()->OnHalpDataNotify(kind, 0, TRUE);
      EXPECT_TRUE(key->IsTickUpdated(c.series)) << c.symbol << " " << kind;
    }
  }
}

TEST_F(BATableTest, AHongKongStockShowsItsBrokerQueue) {
  ASSERT_NO_FATAL_FAILURE(Open(4, "0700.hk", 600, 120));
  ASSERT_TRUE(Table()->IsHKStock());
  Table()->LoadHKLevels();
  EXPECT_EQ((std::vector<unsigned>{3, 1}), Table()->GetLevelRows());
  EXPECT_EQ(380200, Table()->GetHKQueue().GetLevelPrice(0, 1));
  EXPECT_EQ(2011, Table()->GetHKQueue().GetBrokerAt(0, 1, 1));
  // Each level row names its own step of the queue, not the side's best price again.
  EXPECT_EQ(CString("380.000"), Table()->HKLevelPriceText(0, 0));
  EXPECT_EQ(CString("379.800"), Table()->HKLevelPriceText(1, 0));
  EXPECT_EQ(CString("380.200"), Table()->HKLevelPriceText(0, 1));
  EXPECT_EQ(CString("--"), Table()->HKLevelPriceText(1, 1));
  Paint();

  CPtrArray table;
  CStringArray a, b;
  a.Add("0010"), a.Add("0020"), a.Add("North");
  b.Add("1000"), b.Add("1009"), b.Add("Harbour");
  table.Add(&a);
  table.Add(&b);
  const char* cases[][2] = {{"12", "North"}, {"0010", "North"}, {"1009", "Harbour"}, {"1010", ""}, {"5", ""}};
  for (const auto& c : cases) EXPECT_EQ(CString(c[1]), CTickBATableWnd::FindBroker(&table, c[0])) << c[0];

  // A title or broker row: halves inside 2 pixels; a wide left text widens its part and the
  // right text shows only where it still fits.
  const struct {
    int leftW, rightW;
    RECT left, right;
    BOOL both;
  } rows[] = {
      {20, 30, {2, 0, 48, 10}, {52, 0, 98, 10}, TRUE},
      {20, 47, {2, 0, 48, 10}, {52, 0, 98, 10}, FALSE},
      {60, 30, {2, 0, 62, 10}, {66, 0, 98, 10}, TRUE},
      {90, 10, {2, 0, 92, 10}, {96, 0, 98, 10}, FALSE},
      {200, 0, {2, 0, 98, 10}, {98, 0, 98, 10}, TRUE},
  };
  for (const auto& r : rows) {
    RECT left{}, right{};
    EXPECT_EQ(r.both, CTickBATableWnd::SplitHKRow(RECT{0, 0, 100, 10}, r.leftW, r.rightW, &left, &right)) << r.leftW;
    const auto same = [](const RECT& x, const RECT& y) {
      return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    };
    EXPECT_TRUE(same(left, r.left) && same(right, r.right)) << r.leftW << " " << left.right << " " << right.left;
  }
}

// Rows that all fit: a stock's table hides its bar, the makers' and the queue tables keep theirs
// in place without a range and disabled; rows that do not fit scroll.
TEST_F(BATableTest, TablesWhoseRowsFitHideOrDisableTheirBar) {
  const struct {
    const char* symbol;
    int layout, height;
    bool shown, enabled;
  } cases[] = {{"2330.TW", 4, 900, false, false}, {"7631.TW", 1, 3000, true, false}, {"7631.TW", 1, 300, true, true}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Open(c.layout, c.symbol, 400, c.height));
    CTickBATableWnd* t = Table();
    ASSERT_NE(nullptr, t);
    t->RedrawNow();
    Pump();
    CWnd& bar = t->GetScrollBar();
    EXPECT_EQ(c.shown, bar.IsWindowVisible() != FALSE) << c.symbol << " " << c.height;
    if (c.shown) {
      EXPECT_EQ(c.enabled, bar.IsWindowEnabled() != FALSE) << c.symbol << " " << c.height;
      RECT r;
      bar.GetWindowRect(&r);
      EXPECT_EQ(16, r.right - r.left);
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
  }
}

// An emerging-board stock's table is its makers' quote cards: at most 20 a side, both columns
// scrolled together, each card the maker's number, its name and telephone from the makers' table
// (a row without all three texts names nothing) and its price.
TEST_F(BATableTest, AnEmergingStockShowsItsMakersCards) {
  ASSERT_NO_FATAL_FAILURE(Open(1, "7631.TW", 400, 300));
  ASSERT_TRUE(Table()->IsMakerStock());
  ASSERT_TRUE(Table()->LoadMakerQuotes());
  Table()->UpdateScrollBar(1);
  EXPECT_EQ(20, Table()->GetMakerQuoteCount(0));
  EXPECT_EQ(3, Table()->GetMakerQuoteCount(1));
  // A card's last text is the maker's quoted lots (whole lots and odd shares over the lot); its
  // price stays with the row.
  struct Case {
    int index, side;
    const char* texts[4];
    const char* price;
  } cases[] = {
      {0, 0, {"5850", "Alder Securities", "02-2700-5850", "10"}, "48.00"},
      {0, 1, {"6160", "", "", "3"}, "48.05"},
      {2, 1, {"7100", "", "", "1"}, "48.15"},
      {19, 0, {"7019", "", "", "29"}, "47.05"},
      {20, 0, {"", "", "", ""}, nullptr},
      {3, 1, {"", "", "", ""}, nullptr},
  };
  for (const Case& c : cases) {
    CString t[4];
    Table()->GetMakerCardTexts(c.index, c.side, t);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CString(c.texts[i]), t[i]) << c.index << "/" << c.side << "/" << i;
    const CRelatedItemRow* row = Table()->GetMakerQuote(c.side, c.index);
    ASSERT_EQ(c.price != nullptr, row != nullptr) << c.index << "/" << c.side;
    if (!row) continue;
    CString price;
    row->GetPriceText(price, pane_->GetStockKey());
    EXPECT_EQ(CString(c.price), price) << c.index << "/" << c.side;
  }
  Paint();
  ASSERT_TRUE(Table()->NeedsScroll());
  Table()->GetScrollBar().SetScrollPos(3);
  Paint();
  // The makers' names arriving (information list 1, no symbol's own notice) name the cards
  // again from the first row.
  const int16_t makers = 1;
  Table()->OnHalpDataNotify(11, reinterpret_cast<LPARAM>(&makers), FALSE);
  EXPECT_EQ(0, Table()->GetScrollBar().GetScrollPos());
  // A narrow pane: the cards still draw, the price giving way to the number.
  pane_->MoveWindow(0, 0, 90, 300);
  Paint();

  const char* shares[][3] = {{"40%", "60.00%", "40.00%"}, {"12.5", "87.50%", "12.50%"}, {"", "0.00%", "0.00%"},
                             {"--", "0.00%", "0.00%"},   {"x1", "0.00%", "0.00%"},     {"130%", "0.00%", "0.00%"}};
  for (const auto& c : shares) {
    CString bid, ask;
    CTickBATableWnd::SplitInOutShares(c[0], bid, ask);
    EXPECT_EQ(CString(c[1]), bid) << c[0];
    EXPECT_EQ(CString(c[2]), ask) << c[0];
  }
}

// The ratio line's shares need deals at either side: with none both read "0.00%" whatever the
// ask share says; the volumes follow the symbol's deals.
TEST_F(BATableTest, TheRatioLineWaitsForDealsAtEitherSide) {
  const struct {
    const char* share;
    std::vector<int> inOut;
    const char *bid, *ask;
  } cases[] = {{"40%", {0, 0, 0, 0}, "0.00%", "0.00%"}, {"40%", {}, "0.00%", "0.00%"},
               {"40%", {3, 2, 0, 0}, "60.00%", "40.00%"}, {"40%", {0, 5, 0, 0}, "60.00%", "40.00%"},
               {"--", {3, 2, 0, 0}, "0.00%", "0.00%"}};
  for (const auto& c : cases) {
    CString bid, ask;
    CTickBATableWnd::InOutShares(c.share, c.inOut, bid, ask);
    EXPECT_EQ(CString(c.bid), bid) << c.share << " " << c.inOut.size();
    EXPECT_EQ(CString(c.ask), ask) << c.share << " " << c.inOut.size();
  }
  ASSERT_NO_FATAL_FAILURE(Open(1, "7631.TW", 400, 300));
  ASSERT_EQ(4u, Table()->GetInOut().size());
  EXPECT_EQ(0, Table()->GetInOut()[0] + Table()->GetInOut()[1]);
  pane_->DestroyWindow();
  pane_ = nullptr;
  src_.Deal(em_, 10 * 3600, 4800, 3, QUOTE_SIDE_BID);
  src_.Deal(em_, 10 * 3600 + 5, 4805, 2, QUOTE_SIDE_ASK);
  ASSERT_NO_FATAL_FAILURE(Open(1, "7631.TW", 400, 300));
  CStockKey* key = Table()->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(4u, Table()->GetInOut().size());
  EXPECT_EQ(key->GetField(SF_INNERVOL), Table()->GetInOut()[0]);
  EXPECT_EQ(key->GetField(SF_OUTERVOL), Table()->GetInOut()[1]);
  EXPECT_GT(Table()->GetInOut()[0] + Table()->GetInOut()[1], 0);
}

// A dealer-quoted bond's table: the dealers' quotes as cards, 20 a side at most, named from
// information table 5 (a dealer it does not name shows its number), under the sides' totals;
// the bids scroll.
TEST_F(BATableTest, ADealerQuotedBondShowsItsDealersCards) {
  ASSERT_NO_FATAL_FAILURE(Open(1, "A13101.TW", 400, 200));
  CTickBATableWnd* t = Table();
  ASSERT_TRUE(t->IsDealerBond());
  ASSERT_EQ(20, t->GetMakerQuoteCount(0));
  ASSERT_EQ(2, t->GetMakerQuoteCount(1));
  EXPECT_EQ(nullptr, t->GetMakerQuote(0, 20));
  CStockKey* key = pane_->GetStockKey();
  struct Case {
    int side, index;
    const char* name;
    const char* volume;
    const char* price;
  } cases[] = {{0, 0, "River Bills", "5", "100.20"}, {0, 19, "8219", "100", "100.01"},
               {1, 0, "North Bank", "40", "100.30"}, {1, 1, "River Bills", "15", "100.31"}};
  for (const Case& c : cases) {
    const CRelatedItemRow* e = t->GetMakerQuote(c.side, c.index);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(5, e->GetKind());
    CString texts[4];
    e->FormatCells(texts, FALSE, key);
    EXPECT_EQ(CString(c.name), texts[0]);
    EXPECT_EQ(CString(c.volume), texts[1]);
    EXPECT_EQ(CString(c.price), texts[2]);
    e->FormatCells(texts, TRUE, nullptr);
    EXPECT_EQ(CString(c.name), texts[0]);
    EXPECT_EQ(CString(), texts[2]) << "no price text without the symbol's attributes";
  }
  COLORREF text = 0, back = 0;
  t->GetMakerQuote(1, 0)->GetColors(t->GetColorScheme(), key, &text, &back);
  EXPECT_EQ(t->GetColorScheme()->GetColor(28), text) << "above the reference 100.25";
  // At the limits the price stands on their colours; without a price or at the reference, plain.
  const struct {
    long price;
    int text, back;
  } colors[] = {{key->GetField(10), 347, 31}, {key->GetField(11), 348, 33}, {0x80000000L, 27, 20},
                {key->GetField(6), 27, 20},   {key->GetField(6) - 1, 29, 20}};
  for (const auto& c : colors) {
    CRelatedItemRow row;
    row.Set("8219", 1, static_cast<int>(c.price));
    row.GetColors(t->GetColorScheme(), key, &text, &back);
    EXPECT_EQ(t->GetColorScheme()->GetColor(c.text), text) << c.price;
    EXPECT_EQ(t->GetColorScheme()->GetColor(c.back), back) << c.price;
  }
  Paint();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(t->m_hWnd, (std::string(keep) + "/batable_dealers.png").c_str()));
  }
  EXPECT_TRUE(t->NeedsScroll());
  EXPECT_EQ(2, t->GetDealerCardsDrawn(1));
  const int shown = t->GetDealerCardsDrawn(0);
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 20);
  t->GetScrollBar().SetScrollPos(3);
  Paint();
  EXPECT_EQ(0, t->GetDealerCardsDrawn(1)) << "both sides start at their fourth card";
}

// A print of the table draws what the screen draws, except that the market's own figure types
// print nothing where the screen names the table not offered, and type 26 prints that notice in
// place of its grid. The quote and queue tables print their bar even when every row fits.
TEST_F(BATableTest, APrintShowsTheNoticeAndTheBarWhereTheScreenDoes) {
  auto print = [](CTickBATableWnd* t, const RECT& probe, COLORREF colour) {
    RECT client;
    t->GetClientRect(&client);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    t->DrawBackground(CDC::FromHandle(mem), 1);
    int hits = 0;
    for (int y = probe.top; y < probe.bottom; ++y)
      for (int x = probe.left; x < probe.right; ++x) hits += ::GetPixel(mem, x, y) == colour;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return hits;
  };
  const struct {
    const char* symbol;
    bool notice;
  } notices[] = {{"IX03.TW", false}, {"W26.TW", true}, {"600000.SS", true}};
  for (const auto& c : notices) {
    ASSERT_NO_FATAL_FAILURE(Open(1, c.symbol, 400, 300));
    CTickBATableWnd* t = Table();
    ASSERT_NE(nullptr, t) << c.symbol;
    const COLORREF ink = t->GetColorScheme()->GetColor(120);
    EXPECT_EQ(c.notice, print(t, RECT{0, 0, 400, 40}, ink) > 0) << c.symbol;
    pane_->DestroyWindow();
    pane_ = nullptr;
  }
  // An emerging stock's cards all fit: the disabled bar stays in its place and prints there.
  ASSERT_NO_FATAL_FAILURE(Open(1, "7631.TW", 400, 3000));
  CTickBATableWnd* t = Table();
  t->RedrawNow();
  Pump();
  ASSERT_FALSE(t->NeedsScroll());
  ASSERT_TRUE(t->GetScrollBar().IsWindowVisible());
  RECT bar;
  t->GetScrollBar().GetWindowRect(&bar);
  t->ScreenToClient(&bar);
  const COLORREF back = t->GetColorScheme()->GetColor(20);
  const int area = (bar.right - bar.left) * (bar.bottom - bar.top);
  EXPECT_LT(print(t, bar, back), area) << "the bar printed over the background";
}
