// The order-queue window: the cells of a queue and its update commands (the exchange's quirks
// kept), their aging, the "..." place and the rows a side scrolls over; and the window over the
// quote library's test market: both sides' cells from tick series 30 and 31, the information row,
// the depth tables, the arrangement and depth buttons kept in the settings, the marks aging.
#include "miratholm/tick/CTickBAOrderQueueWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/display/display.h"

namespace {

using Cmd = COrderQueueSnapshot::Command;

std::vector<OrderQueueCell> Cells(std::vector<int> volumes, std::vector<Cmd> commands, int* total = nullptr) {
  COrderQueueSnapshot s;
  s.SetForTest("10.00", std::move(volumes), std::move(commands));
  std::vector<OrderQueueCell> cells;
  int t = 0;
  BuildOrderQueueCells(s, &cells, &t);
  if (total) *total = t;
  return cells;
}

std::vector<int> States(const std::vector<OrderQueueCell>& cells) {
  std::vector<int> out;
  for (const auto& c : cells) out.push_back(c.state);
  return out;
}

}  // namespace

// The commands as the exchange sends them: orders leaving are listed highest index first and the
// head's are counted off from 0, so an index below the count ends the command.
TEST(OrderQueueCells, CommandsMarkTheCellsTheyName) {
  const std::vector<int> eight = {10, 20, 30, 40, 50, 60, 70, 80};
  const struct {
    std::vector<Cmd> commands;
    std::vector<int> states;
  } cases[] = {
      {{{4, {"2", "1", "0"}}}, {3, 3, 3, 0, 0, 0, 0, 0}},
      {{{4, {"7", "0"}}}, {3, 0, 0, 0, 0, 0, 0, 4}},
      {{{4, {"0", "3"}}}, {0, 0, 0, 4, 0, 0, 0, 0}},
      {{{4, {"9"}}}, {0, 0, 0, 0, 0, 0, 0, 0}},  // beyond the queue
      {{{3, {"4"}}}, {0, 0, 0, 0, 0, 0, 0, 0}},  // an item without a comma
      {{{1, {"5", "6"}}}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {{{2, {}}, {3, {"1,5"}}}, {0, 2, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.states, States(Cells(eight, c.commands))) << c.commands[0].type;
  // A reduction keeps what it took off; a negative new volume takes the whole old volume.
  const struct {
    const char* item;
    int volume, reduction;
  } cuts[] = {{"4,0", 0, 10}, {"4,-5", -5, 10}, {"4,3", 3, 7}};
  for (const auto& c : cuts) {
    const auto cells = Cells({1, 1, 1, 1, 10}, {{3, {c.item}}});
    EXPECT_EQ((OrderQueueCell{c.volume, kQueueCellReduced, c.reduction}), cells[4]) << c.item;
  }
  int total = 0;
  Cells({1}, {{5, {"61"}}}, &total);
  EXPECT_EQ(61, total);
  Cells({1}, {{5, {"-3"}}}, &total);
  EXPECT_EQ(0, total);
  // Aged: the leavers go, the rest show plainly with their volumes.
  auto cells = Cells({10, 20, 30, 40}, {{4, {"2", "0"}}, {3, {"1,15"}}, {1, {"9"}}});
  AgeOrderQueueCells(&cells);
  const std::vector<OrderQueueCell> aged = {{15, 0, 5}, {40, 0, 0}, {9, 0, 0}};
  EXPECT_EQ(aged, cells);
}

// 50 cells at most, "..." after them when more wait; the rows count the "..." place from 50 orders
// on and the depth table's nine; negative volumes are fractions.
TEST(OrderQueueCells, EachSideNamesItsRowsByItsStrings) {
  using W = CTickBAOrderQueueWnd;
  const struct {
    int side, what;
    UINT id;
  } cases[] = {{W::kBid, 0, 62620}, {W::kAsk, 0, 62621}, {W::kBid, 1, 62622}, {W::kAsk, 1, 62623},
               {W::kBid, 2, 62624}, {W::kAsk, 3, 62625}, {W::kBid, 4, 62626}};
  for (const auto& c : cases) {
    CString want;
    ASSERT_TRUE(want.LoadString(c.id)) << c.id;
    EXPECT_EQ(std::string(want), std::string(W::SideString(c.side, c.what))) << c.id;
  }
}

TEST(OrderQueueCells, FiftyCellsTheMorePlaceAndRows) {
  EXPECT_FALSE(QueueHasMore(50, 50));
  EXPECT_TRUE(QueueHasMore(50, 51));
  EXPECT_TRUE(QueueHasMore(51, 0));
  EXPECT_EQ(50, ShownQueueCells(70));
  const struct {
    int count, width, cellWidth;
    bool depth;
    int rows;
  } rows[] = {{10, 100, 20, false, 2}, {50, 100, 20, false, 11}, {49, 100, 20, true, 19},
              {10, 10, 20, true, 9},  {0, 100, 20, false, 0}};
  for (const auto& r : rows) EXPECT_EQ(r.rows, QueueRowCount(r.count, r.width, r.cellWidth, r.depth)) << r.count;
  EXPECT_EQ(2 + 3, QueueVisibleRows(21 + 27 + 5 * 22, 21, 27, 22));
  EXPECT_EQ(0, QueueVisibleRows(10, 21, 27, 22));
  EXPECT_EQ(CString("0.5"), FormatQueueVolume(-5));
  EXPECT_EQ(CString("0.125"), FormatQueueVolume(-125));
  EXPECT_EQ(CString("42"), FormatQueueVolume(42));
}

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class OrderQueueTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("600519.SH", "MOUTAI", QUOTE_EXCH_SH, QUOTE_TYPE_CNSTOCK, 1, 4000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("orderqueue", 900, 800));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    src_.Book10(sym_, 3995, 4005, 5, 100, QuoteBookLevel{3960, 5000}, QuoteBookLevel{4040, 4000});
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSymbolID("600519.SH", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  void Open() {
    wnd_ = new CTickBAOrderQueueWnd;
    wnd_->SetOwnerPane(pane_);
    ASSERT_TRUE(wnd_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 600), pane_, 9005));
    wnd_->OnShowChanged(TRUE);
    Pump();
  }
  void TearDown() override {
    if (wnd_) {
      if (wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
      delete wnd_;
    }
    StopAll(pane_);
  }
  void Paint() {
    wnd_->Invalidate();
    wnd_->UpdateWindow();
    Pump();
  }
  void Shot(const char* name) {
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      EXPECT_TRUE(DisplayScreenshot(wnd_->m_hWnd, (std::string(keep) + "/" + name).c_str()));
    }
  }
  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
  CTickBAOrderQueueWnd* wnd_ = nullptr;
};

}  // namespace

// Both sides' queues from the quote library: the bid's update marks two orders gone at the head,
// one reduced and one joined, the ask's 60 orders show 50 cells and "..."; an update repaints the
// side; a second later the marks age; the depth tables list levels 2 to 10.
TEST_F(OrderQueueTest, BothQueuesWithTheirMarksAgingAndTheDepthTables) {
  src_.Queue(sym_, 3995, {30, 20, 50, 40, 7}, {{QUOTE_QUEUE_LEFT, {1, 0}}, {QUOTE_QUEUE_REDUCED, {2, 10}},
                                               {QUOTE_QUEUE_ADDED, {600}}, {QUOTE_QUEUE_TOTAL, {4}}});
  src_.Queue(sym_, 4005, std::vector<uint32_t>(50, 2), {{QUOTE_QUEUE_TOTAL, {60}}}, QUOTE_SIDE_ASK);
  Pump();
  Open();
  using W = CTickBAOrderQueueWnd;
  const std::vector<int> states = {kQueueCellLeftHead, kQueueCellLeftHead, kQueueCellReduced, kQueueCellPlain,
                                   kQueueCellPlain, kQueueCellAdded};
  EXPECT_EQ(states, States(wnd_->GetCells(W::kBid)));
  EXPECT_EQ(4, wnd_->GetSideTotal(W::kBid));
  EXPECT_EQ(60, wnd_->GetSideTotal(W::kAsk));
  Paint();
  Shot("orderqueue_side_by_side.png");
  EXPECT_EQ(6, wnd_->GetPainted(W::kBid).cells);
  EXPECT_EQ(1, wnd_->GetPainted(W::kBid).callouts);
  EXPECT_FALSE(wnd_->GetPainted(W::kBid).more);
  EXPECT_EQ(50, wnd_->GetPainted(W::kAsk).cells);
  EXPECT_TRUE(wnd_->GetPainted(W::kAsk).more);
  EXPECT_EQ(9, wnd_->GetPainted(W::kBid).depthRows);
  EXPECT_LT(wnd_->GetSideRect(W::kBid).right, wnd_->GetSideRect(W::kAsk).left + 1) << "bid left, ask right";
  // A second later the marks age: the leavers go.
  EXPECT_TRUE(wnd_->AgingDue(W::kBid, GetTickCount() + 1000));
  wnd_->AgeSide(W::kBid);
  const std::vector<int> plain(4, kQueueCellPlain);
  EXPECT_EQ(plain, States(wnd_->GetCells(W::kBid)));
  std::vector<int> volumes;
  for (const auto& c : wnd_->GetCells(W::kBid)) volumes.push_back(c.volume);
  EXPECT_EQ((std::vector<int>{10, 40, 7, 600}), volumes);
  // A new update of the bid queue comes through its series.
  src_.Queue(sym_, 3995, {10, 40, 7, 600}, {{QUOTE_QUEUE_ADDED, {5}}, {QUOTE_QUEUE_TOTAL, {5}}});
  Pump();
  // (Its host hands the window the pane's notifications.)
  wnd_->OnHalpDataNotify(HALPS_SYMBOLTICKLISTCHANGE, 0, TRUE);
  EXPECT_EQ(5u, wnd_->GetCells(W::kBid).size());
  EXPECT_EQ(kQueueCellAdded, wnd_->GetCells(W::kBid).back().state);

  // The buttons: stacked, and the depth tables hidden, both kept in the settings with their tips.
  const CString stackTip = wnd_->GetTipText(W::kArrangeId);
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(W::kArrangeId, BN_CLICKED), 0);
  EXPECT_EQ(1, pane_->settings.GetBAVertical());
  EXPECT_NE(stackTip, wnd_->GetTipText(W::kArrangeId));
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(W::kDepthId, BN_CLICKED), 0);
  EXPECT_EQ(0, pane_->settings.GetBAShow());
  Paint();
  Shot("orderqueue_stacked.png");
  EXPECT_LE(wnd_->GetSideRect(W::kBid).bottom, wnd_->GetSideRect(W::kAsk).top + 1) << "bid above ask";
  EXPECT_EQ(0, wnd_->GetPainted(W::kBid).depthRows);
}

// A side whose rows do not fit gets its bar: stacked, each side its own; a quote without a queue
// leaves the side empty.
TEST_F(OrderQueueTest, SidesScrollWhenTheirRowsDoNotFit) {
  src_.Queue(sym_, 3995, std::vector<uint32_t>(50, 123456), {{QUOTE_QUEUE_TOTAL, {80}}});
  Pump();
  pane_->settings.SetBAVertical(1);
  Open();
  using W = CTickBAOrderQueueWnd;
  EXPECT_TRUE(wnd_->GetCells(W::kAsk).empty());
  wnd_->MoveWindow(0, 0, 300, 400);
  Pump();
  const int rows = wnd_->GetRowCount(W::kBid);
  const int visible = wnd_->GetVisibleRows(W::kBid);
  ASSERT_GT(rows, visible);
  SCROLLINFO si;
  wnd_->GetContainer(W::kBid).GetBarScrollInfo(&si);
  EXPECT_EQ(rows, si.nMax);
  EXPECT_EQ(static_cast<UINT>(visible), si.nPage);
  RECT box;
  wnd_->GetContainer(W::kBid).GetWindowRect(&box);
  EXPECT_GT(box.bottom - box.top, 0);
  wnd_->GetContainer(W::kBid).SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  wnd_->GetContainer(W::kBid).GetBarScrollInfo(&si);
  EXPECT_EQ(1, si.nPos);
  Paint();
  Shot("orderqueue_scrolled.png");
}

// Texts fitted to their cells: whole when they fit, cut from the end with "..." otherwise, and
// the short mark in a cell narrower than a glyph with "..." even when a cut text would fit.
TEST_F(OrderQueueTest, TextsAreCutToTheirCells) {
  Open();
  CClientDC dc(wnd_);
  const CString text("ABCDEFGHIJ");
  const int whole = dc.GetTextExtent(text).cx, glyph = dc.GetTextExtent(CString(ACP("國..."))).cx;
  CString mark;
  mark.LoadString(39113);
  EXPECT_EQ(text, CTickBAOrderQueueWnd::FitText(&dc, text, whole));
  const int cut = dc.GetTextExtent(CString("ABCDEF...")).cx;
  ASSERT_GE(cut, glyph);
  EXPECT_EQ(CString("ABCDEF..."), CTickBAOrderQueueWnd::FitText(&dc, text, cut));
  const int small = dc.GetTextExtent(CString("A...")).cx;
  ASSERT_LT(small, glyph);
  EXPECT_EQ(mark, CTickBAOrderQueueWnd::FitText(&dc, text, small));
  EXPECT_EQ(mark, CTickBAOrderQueueWnd::FitText(&dc, text, 0));
}

// Why the bars are set decides where they stand: a size or settings change keeps the position
// (a bar at its end stays at the end), a redraw or a new symbol goes back to the top. Keys and
// the window's own scroll requests move the bar of the side under the cursor when stacked, the
// shared bar side by side.
TEST_F(OrderQueueTest, TheBarsKeepOrResetTheirPlaceByReasonAndFollowTheCursor) {
  src_.Queue(sym_, 3995, std::vector<uint32_t>(50, 123456), {{QUOTE_QUEUE_TOTAL, {80}}});
  Pump();
  pane_->settings.SetBAVertical(1);
  Open();
  using W = CTickBAOrderQueueWnd;
  wnd_->MoveWindow(0, 0, 300, 400);
  Pump();
  CVSContainer& bid = wnd_->GetContainer(W::kBid);
  auto info = [](CVSContainer& box) {
    SCROLLINFO si;
    box.GetBarScrollInfo(&si);
    return si;
  };
  auto scroll = [&](UINT code, int times = 1) {
    for (int i = 0; i < times; ++i) bid.SendMessage(WM_VSCROLL, code, 0);
  };
  ASSERT_GE(wnd_->GetRowCount(W::kBid) - wnd_->GetVisibleRows(W::kBid), 3);
  scroll(SB_LINEDOWN);
  wnd_->OnSettingsChanged();
  EXPECT_EQ(1, info(bid).nPos) << "settings keep the place";
  wnd_->RedrawNow();
  EXPECT_EQ(0, info(bid).nPos) << "a redraw starts at the top";
  scroll(SB_LINEDOWN, 2);
  wnd_->OnSymbolChanged();
  EXPECT_EQ(0, info(bid).nPos) << "a new symbol starts at the top";
  // At its end the bar stays at the end when the window grows.
  scroll(SB_PAGEDOWN, 40);
  SCROLLINFO si = info(bid);
  ASSERT_EQ(si.nMax + 1, si.nPos + static_cast<int>(si.nPage));
  wnd_->MoveWindow(0, 0, 300, 480);
  Pump();
  const int rows = wnd_->GetRowCount(W::kBid), visible = wnd_->GetVisibleRows(W::kBid);
  ASSERT_GT(rows, visible);
  EXPECT_EQ(rows - visible + 1, info(bid).nPos);

  // Keys follow the cursor: over the bid side they move its bar; over the ask side, which has no
  // bar of its own, nothing moves.
  scroll(SB_TOP);
  wnd_->RedrawNow();
  auto cursorIn = [&](const RECT& r) {
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    wnd_->ClientToScreen(&p);
    SetCursorPos(p.x, p.y);
  };
  cursorIn(wnd_->GetSideRect(W::kBid));
  wnd_->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(1, info(bid).nPos);
  wnd_->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(static_cast<int>(info(bid).nPage), info(bid).nPos) << "a page is the visible rows less one";
  wnd_->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(static_cast<int>(info(bid).nPage), info(bid).nPos) << "other keys do nothing";
  cursorIn(wnd_->GetSideRect(W::kAsk));
  wnd_->SendMessage(WM_KEYDOWN, VK_UP, 0);
  wnd_->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(static_cast<int>(info(bid).nPage), info(bid).nPos);

  // Side by side the shared bar covers the longer side and takes every request.
  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(W::kArrangeId, BN_CLICKED), 0);
  ASSERT_EQ(0, pane_->settings.GetBAVertical());
  CVSContainer& shared = wnd_->GetContainer(W::kAsk);
  EXPECT_EQ(0, info(bid).nMax) << "the bid side's own bar is cleared";
  EXPECT_EQ(wnd_->GetRowCount(W::kBid), info(shared).nMax);
  EXPECT_EQ(0, info(shared).nPos);
  SetCursorPos(-50, -50);
  wnd_->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(1, info(shared).nPos);
}
