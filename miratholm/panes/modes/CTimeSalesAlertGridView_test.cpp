// The deal list's ring: the blank row after the newest deal, the cursor and highlight running
// through the grids, the store's capacity by the rows shown; and the view's queues, which hold
// the deals while the view is paused.
#include "miratholm/panes/modes/CTimeSalesAlertGridView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/win32/codepage.h"

namespace {

// A store of `count` rows numbered 0 up in slots of the capacity; a ring is filled with the
// newest that fit, oldest first.
struct FakeStore : TimeSalesAlertRing::Store {
  int capacity = TimeSalesAlertRing::kInitialCapacity;
  int count = 0;
  int Size() const override { return capacity; }
  void Resize(int c) override {
    capacity = c;
    count = std::min(count, c);
  }
  int Fill(std::vector<int>& ring, int) override {
    const int n = static_cast<int>(ring.size()), k = std::min(count, n);
    for (int j = 0; j < n; ++j) ring[static_cast<size_t>(j)] = j < k ? count - k + j : -1;
    return k % std::max(n, 1);
  }
};

using Place = TimeSalesAlertRing::Place;

TEST(TimeSalesAlertRing, ANewDealIsHighlightedAndFollowedByABlankRowUnlessTheGridsShowThreeRowsOrFewer) {
  const struct {
    int rows, deals;
    std::vector<int> ring;
    Place highlight, cursor;
  } cases[] = {
      // Two grids of three rows: no blank row, the rows simply fill up.
      {3, 2, {0, 1, -1, -1, -1, -1}, {0, 1}, {0, 2}},
      {3, 4, {0, 1, 2, 3, -1, -1}, {1, 0}, {1, 1}},
      {3, 7, {6, 1, 2, 3, 4, 5}, {0, 0}, {0, 1}},
      // Two grids of five rows: the row after the newest is blank, also after wrapping around.
      {5, 1, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {0, 0}, {0, 1}},
      {5, 6, {0, 1, 2, 3, 4, 5, -1, -1, -1, -1}, {1, 0}, {1, 1}},
      {5, 10, {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 4}, {0, 0}},
      {5, 12, {10, 11, -1, 3, 4, 5, 6, 7, 8, 9}, {0, 1}, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.deals << " deals");
    TimeSalesAlertRing ring;
    FakeStore store;
    ring.Refill({c.rows, c.rows}, 2, store);
    ASSERT_EQ(ring.Slots().size(), static_cast<size_t>(2 * c.rows));
    EXPECT_EQ(ring.Highlight().grid, -1) << "nothing to highlight in an empty ring";
    for (int i = 0; i < c.deals; ++i) EXPECT_TRUE(ring.Add(i, c.rows, 2));
    EXPECT_EQ(ring.Slots(), c.ring);
    EXPECT_EQ(ring.Highlight(), c.highlight);
    EXPECT_EQ(ring.Cursor(), c.cursor);
  }
}

TEST(TimeSalesAlertRing, TheCapacityFollowsTheRowsShownInHundredsAndShrinksOnlyWhenThatFreesMoreThanHalf) {
  const struct {
    std::vector<int> visible;  // the rows shown at each refill, one grid
    int capacity;
  } cases[] = {
      {{50}, 100}, {{100}, 100}, {{230}, 300}, {{230, 40}, 100}, {{150}, 200}, {{150, 150}, 200}, {{230, 150}, 300},
  };
  for (const auto& c : cases) {
    TimeSalesAlertRing ring;
    FakeStore store;
    for (int v : c.visible) ring.Refill({v}, 2, store);
    EXPECT_EQ(ring.Capacity(), c.capacity) << c.visible.back();
    EXPECT_EQ(store.capacity, c.capacity);
    EXPECT_EQ(ring.Slots().size(), static_cast<size_t>(std::min(c.capacity, c.visible.back())));
  }
}

TEST(TimeSalesAlertRing, ARefillShowsTheNewestStoredRowsWithTheCursorAfterThem) {
  TimeSalesAlertRing ring;
  FakeStore store;
  store.count = 7;
  ring.Refill({5, 5}, 2, store);
  // Rows 0 .. 6 oldest first, the blank row after the newest, the newest highlighted.
  EXPECT_EQ(ring.Slots(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1, -1, -1}));
  EXPECT_EQ(ring.WritePosition(), 7);
  EXPECT_EQ(ring.Cursor(), (Place{1, 2}));
  EXPECT_EQ(ring.Highlight(), (Place{1, 1}));
  // Five rows stored fill the first grid: the newest is its last row.
  store.count = 5;
  ring.Refill({5, 5}, 2, store);
  EXPECT_EQ(ring.Cursor(), (Place{1, 0}));
  EXPECT_EQ(ring.Highlight(), (Place{0, 4}));
}

// An alert names its symbol by code and exchange: blanks after the code go, an exchange of no
// market is Taiwan's; a symbol outside the list is dropped.
TEST(TimeSalesAlertFeed, AnAlertsSymbolIsItsTrimmedCodeWithItsExchangesMarketAndOnlyTheListsAreKept) {
  const std::map<int, std::string> markets = {{3, "HK"}};
  const struct {
    short exchange;
    const char* code;
    const char* symbol;
    bool kept;
  } cases[] = {{3, "0700", "0700.HK", true}, {9, "2330  ", "2330.TW", true}, {1, "2330", "2330.TW", true},
               {3, "2330", "2330.HK", false}, {1, "1101", "1101.TW", false}, {1, "", "", false}};
  VURPaneWnd::AlertFeed feed;
  feed.SetSymbols({{"0700.HK", "0700.HK"}, {"2330.TW", "2330.TW"}}, markets, nullptr);
  for (const auto& c : cases) {
    CAlertTSEvent ev;
    ev.exchangeId = c.exchange;
    std::memcpy(ev.code, c.code, std::strlen(c.code));
    EXPECT_EQ(VURPaneWnd::AlertFeed::SymbolOf(ev, markets), c.symbol);
    feed.OnAlertTSEvent(&ev);
    const auto taken = feed.Take();
    EXPECT_EQ(taken.size(), c.kept ? 1u : 0u) << c.code;
    if (c.kept && !taken.empty()) {
      EXPECT_EQ(taken.front().symbol, c.symbol);
    }
  }
}

// A host that draws nothing: the view's queues and grids without a pane.
struct QuietHost : ITradeAlertGridHost {
  int AlertColumnField(int) override { return 1; }
  int AlertColumnKind(int) override { return 0; }
  VURModeData* AlertSettings() override { return nullptr; }
  COLORREF AlertColor(int) override { return 0; }
  void OnAlertLink(const CString&, int) override {}
  void ShowAlertSymbolMenu(CPoint, int) override {}
  void ShowAlertContextMenu(CPoint) override {}
};

class TimeSalesAlertViewTest : public pane_test::Fixture<pane_test::Host<CFrameWnd>> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDisplay("tsalertview", 600, 400)); }
  void TearDown() override {
    view_.Detach();
    StopAll(nullptr);
  }
  QuietHost host_grid_;
  CTimeSalesAlertGridView view_{&host_grid_};
};

TEST_F(TimeSalesAlertViewTest, GridsStandSideBySideAndPausedDealsWaitForTheNextNotice) {
  const CRect view(0, 0, 600, 400), band(0, 0, 600, 20);
  ASSERT_TRUE(view_.Attach(&parent_, view, band, 7));
  ASSERT_EQ(view_.GridCount(), 5) << "five grids at most";
  EXPECT_EQ(view_.Grid(0)->GetDlgCtrlID(), 9032);
  EXPECT_EQ(view_.Grid(4)->GetDlgCtrlID(), 9036);
  CRect prev;
  for (int i = 0; i < view_.GridCount(); ++i) {
    CRect r;
    view_.Grid(i)->GetWindowRect(&r);
    parent_.ScreenToClient(&r);
    EXPECT_EQ(r.top, band.Height());
    // (596 pixels less one a grid and one: 118 each, one pixel apart)
    EXPECT_EQ(r.left, i == 0 ? 2 : prev.right + 1) << i;
    EXPECT_EQ(r.Width(), 118) << i;
    prev = r;
  }
  ASSERT_TRUE(view_.Init());
  TradeAlertRecord rec;
  rec.price = 100;
  rec.time = 9 * 3600;
  TradeAlertSymbol sym;
  sym.symbol = "2330.TW";
  EXPECT_EQ(view_.SetPaused(1), 0);
  for (const char* symbol : {"2330.TW", "12330.TW", "2330.TW"}) {
    sym.symbol = symbol;
    view_.Queue(0, rec, 1, sym);
  }
  EXPECT_EQ(view_.OnDataReady(), 0);
  EXPECT_EQ(view_.Waiting(), 3) << "held while paused";
  EXPECT_EQ(view_.SetPaused(0), 1);
  EXPECT_EQ(view_.OnDataReady(), 3);
  EXPECT_EQ(view_.Waiting(), 0);
  EXPECT_EQ(view_.Store().GetStoredCount(), 3);
  EXPECT_GE(view_.Ring().Highlight().grid, 0);
  // The kept deals' symbols, each once (a symbol inside another is not that one).
  CString symbols;
  EXPECT_EQ(view_.GetSymbolsText(symbols), 2);
  EXPECT_EQ(std::string(symbols.GetString()), "2330.TW,12330.TW");
  EXPECT_EQ(view_.GetSymbolsText(symbols), 0);
  // A column is as wide as its longest text in digits with half a digit to spare, and never
  // narrower than its title; every grid takes the width.
  view_.SetColumns({CString("ID"), CString(Utf8ToAcp("代號代號代號").c_str())}, TRUE);
  CClientDC dc(&parent_);
  const int d = static_cast<int>(dc.GetTextExtent("8").cx), cjk = static_cast<int>(dc.GetTextExtent(CString(Utf8ToAcp("國").c_str())).cx);
  const std::vector<int> widths = view_.MeasureWidths();
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths[0], std::max(5 * d + d / 2, 2 * cjk)) << "12330 without its market";
  EXPECT_EQ(widths[1], std::max(5 * d + d / 2, 7 * cjk));
  for (int i = 0; i < view_.GridCount(); ++i) {
    CGridColumn col;
    ASSERT_TRUE(view_.Grid(i)->GetColumnInfo(1, &col));
    EXPECT_EQ(col.width, widths[1]);
  }
  // Printing: each grid at its place.
  {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 600, 400));
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 600, 400, RGB(255, 255, 255));
    view_.Print(&mem, 1);
    CRect g4;
    view_.Grid(4)->GetWindowRect(&g4);
    parent_.ScreenToClient(&g4);
    EXPECT_NE(mem.GetPixel(g4.left + 3, g4.top + 3), RGB(255, 255, 255)) << "the last grid is printed";
    EXPECT_EQ(mem.GetPixel(1, 399), RGB(255, 255, 255)) << "nothing left of the first grid";
    mem.SelectObject(oldBmp);
  }
  EXPECT_TRUE(view_.Detach());
  EXPECT_EQ(view_.GridCount(), 0);
  view_.Queue(0, rec, 1, sym);
  EXPECT_EQ(view_.Waiting(), 0) << "a detached view takes no deals";
}

}  // namespace
