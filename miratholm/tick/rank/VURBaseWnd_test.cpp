// The time-and-sales list base: the merge of extended entries into the deals by price index, the
// price form of the extended "P" rows of sub type 2, the scroll bar out of view in
// the second full-screen mode, and the stock simulation list (kind 42) over the simulated
// market's trial matches: its rows are the stock's pre-open trial matches and no deal, and a
// symbol that is no stock gets the notice instead of a list; the view keeps to the newest row only
// while the user has not scrolled away.
#include "miratholm/tick/rank/VURBaseWnd.h"

#include <gtest/gtest.h>

#include <map>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/tick/rank/CTickStockSimulate.h"
#include "miratholm/tick/rank/TickRankTestRig.h"
#include "platform/mfc/CDC.h"

TEST(VURBaseWnd, ExtendedEntriesGoBeforeTheDealOfTheirPriceIndex) {
  struct Case {
    const char* what;
    int ordinary;
    std::vector<std::pair<int, int>> ex;  // (price index, entry)
    std::vector<int> rows;
    size_t beyond;
  };
  const Case cases[] = {
      {"no entries", 3, {}, {0, 1, 2}, 0},
      {"one entry before deal 1", 3, {{1, 0}}, {0, ~0, 1, 2}, 0},
      {"two entries of one index keep their order", 3, {{2, 1}, {2, 0}}, {0, 1, ~0, ~1, 2}, 0},
      {"an entry at the end follows the last deal", 2, {{2, 0}}, {0, 1, ~0}, 0},
      {"an index past the end is appended", 2, {{5, 0}, {1, 1}}, {0, ~1, 1, ~0}, 1},
      {"entries without deals", 0, {{0, 1}, {0, 0}}, {~0, ~1}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> beyond;
    EXPECT_EQ(MergeTickRows(c.ordinary, c.ex, &beyond), c.rows) << c.what;
    EXPECT_EQ(beyond.size(), c.beyond) << c.what;
  }
}

namespace {

class StockSimulateTest : public tick_rank_test::Rig {
 protected:
  // 08:50 in Taipei: twenty minutes of trial matching behind, no deal yet.
  StockSimulateTest() : Rig(8 * 3600 + 50 * 60, 0.05, "ticksim", 700, 500) {}
  CTickStockSimulate* Open(const char* symbol) { return Rig::Open<CTickStockSimulate>(kTickKindStockSimulate, symbol); }
};

}  // namespace

TEST_F(StockSimulateTest, RowsAreTheStocksTrialMatchesAndNoDeal) {
  CTickStockSimulate* w = Open("2330.TW");
  ASSERT_NE(w, nullptr);
  CStockKey* key = w->GetStockKey();
  ASSERT_NE(key, nullptr);
  std::vector<QuoteTick> trials;
  ASSERT_GT(market_->GetTrialTicks(SymbolIndex("2330.TW"), 0, trials), 0);
  ASSERT_EQ(w->GetRowCount(), static_cast<int>(trials.size()));
  EXPECT_EQ(key->GetTickCurrentIndex(TS_TICK), 0);  // no deal before the open
  for (int i = 0; i < w->GetRowCount(); ++i) {
    const int v = w->GetRows()[static_cast<size_t>(i)];
    ASSERT_EQ(v, i);
    EXPECT_EQ(w->GetRowField(v, SF_TIME), trials[static_cast<size_t>(i)].time) << i;
    EXPECT_EQ(w->GetRowField(v, SF_PRICE), trials[static_cast<size_t>(i)].price) << i;
    EXPECT_GE(trials[static_cast<size_t>(i)].time, 8 * 3600 + 30 * 60);
    EXPECT_LT(trials[static_cast<size_t>(i)].time, 8 * 3600 + 50 * 60 + 1);
  }
  EXPECT_TRUE(w->ShowsList());

  // Trial matches pushed while the window is shown are listed as they come.
  const int first = w->GetRowCount();
  clock_.Set(SimMsFromDate(20260601, 8 * 3600 + 55 * 60));
  market_->Pump();
  for (int i = 0; i < 5; ++i) Pump();
  std::vector<QuoteTick> more;
  market_->GetTrialTicks(SymbolIndex("2330.TW"), 0, more);
  EXPECT_GT(more.size(), static_cast<size_t>(first));
  EXPECT_EQ(w->GetRowCount(), static_cast<int>(more.size()));

  // The open brings deals; the trial list keeps the pre-open's matches and grows no further.
  const int before = w->GetRowCount();
  clock_.Set(SimMsFromDate(20260601, 9 * 3600 + 5 * 60));
  market_->Pump();
  for (int i = 0; i < 5; ++i) Pump();
  std::vector<QuoteTick> after;
  market_->GetTrialTicks(SymbolIndex("2330.TW"), 0, after);
  EXPECT_GT(key->GetTickCurrentIndex(TS_TICK), 0);
  EXPECT_EQ(w->GetRowCount(), static_cast<int>(after.size()));
  EXPECT_GE(w->GetRowCount(), before);
  for (const QuoteTick& t : after) EXPECT_LT(t.time, 9 * 3600);
}

namespace {
// The trial list over the key of an opened one, counting the times it takes new rows.
struct CountingTrials : CTickStockSimulate {
  CStockKey* key = nullptr;
  int appended = 0;
  CStockKey* GetStockKey() override { return key; }
  void OnTicksAppended(BOOL) override { ++appended; }
};
}  // namespace

// A deal update or a rebuilt deal record counts as new rows for the trial list only when it names
// no list or names the trial list: one naming only the deal list leaves the rows as they are.
TEST_F(StockSimulateTest, OnlyAnUpdateOfTheTrialListCountsAsNewRows) {
  CTickStockSimulate* w = Open("2330.TW");
  ASSERT_NE(w, nullptr);
  CountingTrials trials;
  trials.key = w->GetStockKey();
  ASSERT_NE(trials.key, nullptr);
  const struct {
    std::vector<int16_t> lists;
    int appended;
  } cases[] = {{{1}, 0}, {{49}, 1}, {{}, 1}, {{1, 49}, 1}};
  // An update (kind 5) and a rebuilt record (kind 4) alike; a notice of another symbol's key
  // (not the pane's own) changes nothing.
  for (const WPARAM kind : {WPARAM(HALPS_SYMBOLTICK), WPARAM(HALPS_TICKRESET)}) {
    for (const auto& c : cases) {
      std::vector<char> record(80, 0);
      std::memcpy(record.data(), "2330.TW", 7);
      const int32_t n = static_cast<int32_t>(c.lists.size());
      std::memcpy(record.data() + 20, &n, 4);
      for (size_t i = 0; i < c.lists.size(); ++i) std::memcpy(record.data() + 24 + 2 * i, &c.lists[i], 2);
      trials.appended = 0;
      trials.OnHalpDataNotify(kind, reinterpret_cast<LPARAM>(record.data()), TRUE);
      EXPECT_EQ(c.appended, trials.appended) << kind << "/" << c.lists.size();
      trials.appended = 0;
      trials.OnHalpDataNotify(kind, reinterpret_cast<LPARAM>(record.data()), FALSE);
      EXPECT_EQ(0, trials.appended) << kind << "/" << c.lists.size();
    }
  }
}

namespace {

// A list over a key of the test's choice whose extended entries carry the kind texts given.
class KindedList : public VURBaseWnd {
 public:
  CStockKey* key = nullptr;
  std::map<int, CString> kinds;  // extended entry -> kind text
  CStockKey* GetStockKey() override { return key; }
  long GetRowFieldText(int v, int f, CString& text, int flags) override {
    if (v < 0 && f == 197) {
      text = kinds[~v];
      return 0;
    }
    return VURBaseWnd::GetRowFieldText(v, f, text, flags);
  }
};

// The paint host of the rig with the main frame in its second full-screen mode.
struct FullScreen2Host : pane_test::Host<> {
  CColorScheme* shared = nullptr;
  CColorScheme* GetColorScheme(CWnd*) override { return shared; }
  BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
};

}  // namespace

TEST_F(StockSimulateTest, AnExtendedPRowOfSubType2ReadsItsDealPriceInForm3) {
  CStockKey subType2, stock;
  ASSERT_TRUE(subType2.Setup("CDF*1.TF", 0, nullptr, "", 1, false));
  ASSERT_TRUE(stock.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_EQ(subType2.GetSubType(), 2);
  ASSERT_NE(stock.GetSubType(), 2);
  KindedList list;
  list.kinds = {{0, "P"}, {1, "D"}, {2, "M"}, {3, "p"}, {4, ""}};
  struct Case {
    CStockKey* key;
    int rowValue, format;
  };
  const Case cases[] = {
      {&subType2, ~0, 3}, {&subType2, ~1, 0}, {&subType2, ~2, 0}, {&subType2, ~3, 0},
      {&subType2, ~4, 0}, {&subType2, 0, 0},  {&stock, ~0, 0},
  };
  for (const Case& c : cases) {
    list.key = c.key;
    EXPECT_EQ(list.GetDealPriceFormat(c.rowValue), c.format)
        << (c.key == &stock ? "stock " : "sub type 2 ") << c.rowValue;
  }
  list.key = nullptr;
  EXPECT_EQ(list.GetDealPriceFormat(~0), 0);
}

TEST_F(StockSimulateTest, TheSecondFullScreenModeTakesTheScrollBarOutOfView) {
  CTickStockSimulate* w = Open("2330.TW");
  ASSERT_NE(w, nullptr);
  RECT client;
  w->GetClientRect(&client);
  CClientDC dc(w);
  ASSERT_TRUE(w->NeedsScrollBar(&dc));
  auto resize = [&] { w->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)); };
  resize();
  EXPECT_TRUE(w->GetScrollBar().IsWindowVisible());
  EXPECT_EQ(w->GetHeaderRect(&dc, TRUE).right, client.right - 1 - 18) << "the header gives way to the bar";
  EXPECT_EQ(w->GetScrollBarRect(&dc).right, client.right - 1);

  FullScreen2Host fs2;
  fs2.shared = host_.GetColorScheme(nullptr);
  SetPaintHost(&fs2);
  resize();
  EXPECT_FALSE(w->GetScrollBar().IsWindowVisible());
  EXPECT_EQ(w->GetHeaderRect(&dc, TRUE).right, client.right - 1) << "the header spans the window";
  EXPECT_EQ(w->GetRowsRect(&dc, TRUE).right, client.right - 1);
  EXPECT_GE(w->GetScrollBarRect(&dc).left, client.right) << "the bar lies beyond the right edge";
  SetPaintHost(&host_);
  resize();
  EXPECT_TRUE(w->GetScrollBar().IsWindowVisible());
}

TEST_F(StockSimulateTest, ASymbolThatIsNoStockShowsTheNotice) {
  CTickStockSimulate* w = Open("TSE.TW");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->ShowsList());
  EXPECT_EQ(w->GetRowCount(), 0);
  int n = 0;
  const int* codes = w->GetSetCodes(w->GetColumnSet(w->GetStockKey()->GetSymbolType()), &n);
  EXPECT_EQ(std::vector<int>(codes, codes + n), (std::vector<int>{47, 49, 50, 48, 51}));
}

TEST_F(StockSimulateTest, TheViewFollowsNewRowsOnlyWhileTheNewestRowIsInView) {
  CTickStockSimulate* w = Open("2330.TW");
  ASSERT_NE(w, nullptr);
  auto scrollInfo = [&] {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    w->GetScrollBar().GetScrollInfo(&si);
    return si;
  };
  auto advance = [&](int hhmmss) {
    clock_.Set(SimMsFromDate(20260601, hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100));
    market_->Pump();
    for (int i = 0; i < 5; ++i) Pump();
  };
  SCROLLINFO si = scrollInfo();
  ASSERT_GT(w->GetRowCount(), static_cast<int>(si.nPage)) << "the trial rows overflow the window";
  EXPECT_EQ(si.nPos + static_cast<int>(si.nPage), w->GetRowCount()) << "opened at the newest row";

  // Scrolled up a page: new rows leave the view where it is.
  w->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  const int up = scrollInfo().nPos;
  EXPECT_LT(up + static_cast<int>(si.nPage), w->GetRowCount());
  const int rows = w->GetRowCount();
  advance(85200);
  ASSERT_GT(w->GetRowCount(), rows);
  EXPECT_EQ(scrollInfo().nPos, up);

  // Back at the end: the view follows the newest row again.
  for (int i = 0; i < 3; ++i) w->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  si = scrollInfo();
  EXPECT_EQ(si.nPos + static_cast<int>(si.nPage), w->GetRowCount());
  advance(85400);
  si = scrollInfo();
  EXPECT_EQ(si.nPos + static_cast<int>(si.nPage), w->GetRowCount());
}
