// The single order cancel rank (kind 49): its order and price texts, and over the simulated market
// the tables are the server's lists of Shanghai's and Shenzhen's withdrawn buy and sell orders in
// the server's order, which equals a direct sort of the market's own withdrawals.
#include "miratholm/tick/rank/CSingleOrderCancelRank.h"
#include "miratholm/tick/rank/CAccOrderCancelRank.h"
#include "miratholm/tick/rank/RankOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/tick/rank/TickRankTestRig.h"

TEST(CancelRank, OrderIsStrictAndVolumeFirst) {
  std::vector<CancelRankEntry> v = {{"600519.SH", 100, 10, 50}, {"000858.SZ", 200, 10, 70}, {"600519.SH", 90, 10, 50},
                                    {"000001.SH", 300, 10, 50}};
  std::vector<CancelRankEntry> w = v;
  std::reverse(w.begin(), w.end());
  std::sort(v.begin(), v.end(), CancelRankBefore);
  std::sort(w.begin(), w.end(), CancelRankBefore);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].symbol, w[i].symbol) << i;
    EXPECT_EQ(v[i].time, w[i].time) << i;
  }
  EXPECT_EQ(v[0].volume, 70);
  EXPECT_EQ(v[1].symbol, "000001.SH") << "equal volumes by symbol";
  EXPECT_EQ(v[2].time, 90) << "then by time";
  EXPECT_FALSE(CancelRankBefore(v[0], v[0]));
}

TEST(CancelRank, PricesAreCutToHundredths) {
  const struct {
    long value;
    int decimals;
    const char* want;
  } cases[] = {{12345, 2, "123.45"}, {12345, 3, "12.34"}, {12349, 3, "12.34"}, {-12349, 3, "-12.34"},
               {5, 0, "5.00"},       {123456, 4, "12.34"}, {1, 2, "0.01"}};
  for (const auto& c : cases)
    EXPECT_STREQ(c.want, CSingleOrderCancelRank::FormatPrice(c.value, c.decimals).GetString()) << c.value << "/" << c.decimals;
}

namespace {

class CancelRankTest : public tick_rank_test::Rig {
 protected:
  CancelRankTest() : Rig(11 * 3600, 0.2, "cancelrank", 800, 500) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Rig::SetUp());
    VornSetLoginInfo(28, "68", "8");
    VornSetLoginInfo(28, "69", "9");
  }
  void TearDown() override {
    Rig::TearDown();
    VornSetLoginInfo(28, nullptr, "8");
    VornSetLoginInfo(28, nullptr, "9");
  }
  CSingleOrderCancelRank* Open(const char* symbol) { return Rig::Open<CSingleOrderCancelRank>(kTickKindCancelRank, symbol); }
};

}  // namespace

TEST_F(CancelRankTest, TablesAreTheServersListsOfTheLargestWithdrawals) {
  CSingleOrderCancelRank* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsAvailable());
  w->OnShowChanged(TRUE);
  int shown = 0;
  for (int exch : {0, 1}) {
    w->SetExchangeIndex(exch);
    const int exchId = exch ? QUOTE_EXCH_SZ : QUOTE_EXCH_SH;
    // The market's own withdrawals of the exchange's stocks, sorted directly.
    std::vector<CancelRankEntry> want[2];
    std::vector<QuoteSymbolInfo> all;
    market_->GetSymbols(all);
    for (const QuoteSymbolInfo& s : all) {
      if (s.exchId != exchId || s.symbolType != QUOTE_TYPE_CNSTOCK) continue;
      std::vector<QuoteTick> cancels;
      market_->GetCancelOrders(s.index, 0, cancels);
      for (const QuoteTick& t : cancels)
        want[t.side == QUOTE_SIDE_BID ? 0 : 1].push_back(CancelRankEntry{s.id, t.time, t.price, t.volume});
    }
    for (int t = 0; t < 2; ++t) {
      const CString id = w->GetListId(exch, t);
      const std::array<const char*, 4> ids = {"03AB.SH", "03AA.SH", "03BB.SH", "03BA.SH"};
      EXPECT_STREQ(ids[static_cast<size_t>(exch * 2 + t)], id.GetString());
      QuoteRankList server;
      ASSERT_TRUE(market_->GetRankList(id.GetString(), server));
      std::sort(want[t].begin(), want[t].end(), CancelRankBefore);
      if (want[t].size() > 10) want[t].resize(10);
      const auto& got = w->GetRanked(t);
      ASSERT_EQ(server.rows.size(), got.size()) << t;
      ASSERT_EQ(want[t].size(), got.size()) << t;
      const auto& rows = w->GetRows(t);
      ASSERT_EQ(rows.size(), 10u) << "ten rows, dashes past the list";
      for (size_t i = 0; i < got.size(); ++i) {
        // The server's order, which is the rule's.
        EXPECT_EQ(server.rows[i].code, got[i].symbol) << t << " " << i;
        EXPECT_EQ(server.rows[i].value, got[i].volume) << t << " " << i;
        EXPECT_EQ(want[t][i].symbol, got[i].symbol) << t << " " << i;
        EXPECT_EQ(want[t][i].volume, got[i].volume) << t << " " << i;
        EXPECT_EQ(want[t][i].time, got[i].time) << t << " " << i;
        EXPECT_STREQ(server.rows[i].code.c_str(), rows[i].symbol.GetString());
        EXPECT_TRUE(rows[i].cells[1].name) << "the name is drawn as the symbol's link";
        EXPECT_STREQ(server.rows[i].text.c_str(), rows[i].cells[2].text.GetString());
        EXPECT_STREQ(CSingleOrderCancelRank::FormatPrice(want[t][i].price, 2).GetString(), rows[i].cells[4].text.GetString());
        ++shown;
      }
      for (size_t i = got.size(); i < rows.size(); ++i) EXPECT_STREQ("--", rows[i].cells[1].text.GetString());
      EXPECT_EQ(rows[9].cells[0].text, CString("10"));
    }
  }
  EXPECT_GT(shown, 0) << "the market withdrew some orders";
  Shot("cancel-rank");
  // Only the name column takes the mouse.
  const RECT hit = w->GetHitRect(0);
  int t = -1, r = -1;
  EXPECT_TRUE(w->HitTestRow(POINT{hit.left + 2, hit.top + 2}, &t, &r));
  EXPECT_FALSE(w->HitTestRow(POINT{hit.left - 4, hit.top + 2}, &t, &r)) << "the rank";
  EXPECT_FALSE(w->HitTestRow(POINT{hit.right + 4, hit.top + 2}, &t, &r)) << "the time";
  // Without the login's mark it is not offered.
  VornSetLoginInfo(28, "0", "8");
  EXPECT_FALSE(w->IsAvailable());
}

// The accumulated cancel rank shows the server's lists of the largest withdrawn volumes a stock,
// of each side, with the volume as the market adds it up; ten rows each.
TEST_F(CancelRankTest, TheAccumulatedCancelsAreTheServersListsOfTheLargestTotals) {
  CSingleOrderCancelRank* host = Open("600519.SH");
  ASSERT_NE(host, nullptr);
  auto* w = new CAccOrderCancelRank;
  w->SetOwnerPane(pane_);
  ASSERT_TRUE(w->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), pane_, 9004));
  w->OnShowChanged(TRUE);
  Pump();
  int shown = 0;
  for (int exch : {0, 1}) {
    w->SetExchangeIndex(exch);
    w->Rebuild();
    for (int t = 0; t < 2; ++t) {
      const CString id = w->GetListId(exch, t);
      const std::array<const char*, 4> ids = {"04AB.SH", "04AA.SH", "04BB.SH", "04BA.SH"};
      EXPECT_STREQ(ids[static_cast<size_t>(exch * 2 + t)], id.GetString());
      QuoteRankList server;
      ASSERT_TRUE(market_->GetRankList(id.GetString(), server));
      const auto& rows = w->GetRows(t);
      ASSERT_EQ(10u, rows.size());
      for (size_t i = 0; i < server.rows.size() && i < rows.size(); ++i) {
        EXPECT_STREQ(server.rows[i].code.c_str(), rows[i].symbol.GetString()) << t << " " << i;
        EXPECT_STREQ(FormatThousands(server.rows[i].value).c_str(), rows[i].cells[2].text.GetString());
        if (i > 0) {
          EXPECT_LE(server.rows[i].value, server.rows[i - 1].value);
        }
        ++shown;
      }
      for (size_t i = server.rows.size(); i < rows.size(); ++i) EXPECT_STREQ("--", rows[i].cells[1].text.GetString());
    }
  }
  EXPECT_GT(shown, 0) << "the market withdrew some orders";
  // The captions: the buy side's list first, then the sell side's.
  const struct {
    int list;
    UINT id;
  } captions[] = {{1, 62610}, {2, 62611}, {0, 0}, {3, 0}};
  for (const auto& c : captions) {
    CString want;
    if (c.id != 0) want.LoadString(c.id);
    EXPECT_EQ(w->GetListTitle(c.list), want) << c.list;
    if (c.id != 0) EXPECT_FALSE(want.IsEmpty());
  }
  // A full reload reads the lists again and shows them from their top left.
  w->MoveWindow(0, 0, 120, 200);
  Pump();
  ASSERT_TRUE(w->IsHorzBarShown());
  w->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
  w->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_GT(w->GetHorzPos(), 0);
  const std::vector<CRankBase::Row> before = w->GetRows(0);
  w->RedrawNow();
  EXPECT_EQ(0, w->GetHorzPos());
  SCROLLINFO vs = {sizeof vs, SIF_ALL};
  ASSERT_TRUE(static_cast<CFlatScrollbar&>(w->GetVertBar()).GetScrollInfo(&vs));
  EXPECT_EQ(0, vs.nPos);
  ASSERT_EQ(before.size(), w->GetRows(0).size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].symbol, w->GetRows(0)[i].symbol) << i;
  w->DestroyWindow();
  delete w;
}

// Both tables take 12 lines each (title band, header, ten rows): 0..23 stacked, 0..11 side by
// side; a view scrolled to its end stays at the end while the window shrinks.
TEST_F(CancelRankTest, AViewAtItsEndStaysThereWhenTheWindowShrinks) {
  CSingleOrderCancelRank* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  w->OnShowChanged(TRUE);
  auto info = [&] {
    SCROLLINFO si = {sizeof si, SIF_ALL};
    EXPECT_TRUE(static_cast<CFlatScrollbar&>(w->GetVertBar()).GetScrollInfo(&si));
    return si;
  };
  const struct {
    int width, height;
  } sizes[] = {{700, 300}, {700, 240}, {700, 180}, {1200, 180}, {1200, 150}};
  for (const auto& s : sizes) {
    pane_->MoveWindow(0, 0, s.width, s.height);
    Pump();
    SCROLLINFO si = info();
    EXPECT_EQ(w->GetLayoutMode() == 1 ? 23 : 11, si.nMax) << s.width << "x" << s.height;
    if (s.height == 300 || (s.width == 1200 && s.height == 180)) {
      // To the end.
      for (int i = 0; i < 30; ++i) w->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
      si = info();
    }
    EXPECT_EQ(si.nMax - static_cast<int>(si.nPage) + 1, si.nPos) << s.width << "x" << s.height;
  }
}

// A new ranking reaches the shown window by itself: the server tells a list changed, the list key
// takes the notification and the table follows; without new data a refresh leaves the rows.
TEST_F(CancelRankTest, TheTablesFollowTheServersNewRanking) {
  CSingleOrderCancelRank* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  w->OnShowChanged(TRUE);
  Pump();
  auto shown = [&] {
    std::vector<std::string> out;
    for (int t = 0; t < 2; ++t)
      for (const auto& r : w->GetRows(t)) out.push_back(std::string(r.symbol.GetString()) + " " + r.cells[3].text.GetString());
    return out;
  };
  auto served = [&] {
    std::vector<std::string> out;
    for (const char* id : {"03AB.SH", "03AA.SH"}) {
      QuoteRankList list;
      EXPECT_TRUE(market_->GetRankList(id, list));
      for (size_t i = 0; i < 10; ++i)
        out.push_back(i < list.rows.size() ? list.rows[i].code + " " + FormatThousands(list.rows[i].value) : std::string(" --"));
    }
    return out;
  };
  ASSERT_EQ(served(), shown());
  const auto before = served();
  for (int round = 0; round < 30 && served() == before; ++round) {
    clock_.Advance(60 * 1000LL);
    market_->Pump();
    Pump();
  }
  ASSERT_NE(before, served()) << "the market withdrew more orders";
  Pump();
  EXPECT_EQ(served(), shown());
}

// The window's own frame: the tables below the 30-pixel band inset by 1 pixel left and right and
// 2 below; the vertical bar (id 7600) shows once the area holds fewer than the 12 lines of one
// table side by side or the 24 of two stacked, and stands at the client's right edge from the band
// to 2 pixels above the bottom; the horizontal bar runs along the area's bottom 16 pixels.
TEST_F(CancelRankTest, TheBarsFollowTheWindowsOwnFrame) {
  CSingleOrderCancelRank* w = Open("600519.SH");
  ASSERT_NE(w, nullptr);
  w->OnShowChanged(TRUE);
  // The selector spans the band of the window's first size, and keeps that width.
  RECT first;
  w->GetClientRect(&first);
  const auto selector = [&] {
    CRect r;
    w->GetSelector().GetWindowRect(&r);
    w->ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(CRect(0, 0, first.right, kRankBandHeight), selector());
  w->MoveWindow(0, 0, 1600, 600);
  w->Invalidate();
  Pump();
  EXPECT_EQ(CRect(0, 0, first.right, kRankBandHeight), selector());
  auto& vbar = static_cast<CFlatScrollbar&>(w->GetVertBar());
  ASSERT_EQ(w->GetDlgItem(7600), &vbar);
  const RECT hit = w->GetHitRect(0);
  const int h = static_cast<int>(hit.bottom - hit.top) / 10;
  ASSERT_GT(h, 0);
  int W = 0;
  for (int x : w->GetColumnWidths()) W += x;
  const auto barRect = [&](CWnd& bar) {
    CRect r;
    bar.GetWindowRect(&r);
    w->ScreenToClient(&r);
    return r;
  };
  const struct {
    int cx, cy, layout;
    bool shown;
  } cases[] = {{1600, 32 + 12 * h, 0, false},     {1600, 32 + 12 * h - 1, 0, true},
               {W + 20 + 28, 32 + 24 * h, 1, false}, {W + 20 + 28, 32 + 24 * h - 1, 1, true}};
  for (const auto& c : cases) {
    w->MoveWindow(0, 0, c.cx, c.cy);
    Pump();
    EXPECT_EQ(c.layout, w->GetLayoutMode()) << c.cx << "x" << c.cy;
    EXPECT_FALSE(w->IsHorzBarShown()) << c.cx << "x" << c.cy;
    EXPECT_EQ(c.shown, vbar.IsWindowVisible() != FALSE) << c.cx << "x" << c.cy;
    if (!c.shown) continue;
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(vbar.GetScrollInfo(&si));
    EXPECT_EQ(c.layout ? 23 : 11, si.nMax);
    const CRect v = barRect(vbar);
    EXPECT_TRUE(v.left == c.cx - 16 && v.top == 30 && v.right == c.cx && v.bottom == c.cy - 2)
        << v.left << "," << v.top << "," << v.right << "," << v.bottom;
  }
  w->MoveWindow(0, 0, 120, 200);
  Pump();
  ASSERT_TRUE(w->IsHorzBarShown());
  ASSERT_TRUE(vbar.IsWindowVisible());
  const auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  const CRect h0 = barRect(w->GetHorzBar()), v0 = barRect(vbar);
  EXPECT_TRUE(same(RECT{1, 200 - 2 - 16, 120 - 1, 200 - 2}, h0)) << h0.left << "," << h0.top << "," << h0.right << "," << h0.bottom;
  EXPECT_TRUE(same(RECT{120 - 16, 30, 120, 200 - 2 - 16}, v0))
      << "the vertical bar ends above the other: " << v0.left << "," << v0.top << "," << v0.right << "," << v0.bottom;
  // The horizontal range covers the tables' pixels from 0: scrolled to its end, the view's right
  // edge meets the tables' right edge, not a pixel beyond.
  SCROLLINFO hs = {sizeof hs, SIF_ALL};
  ASSERT_TRUE(static_cast<CFlatScrollbar&>(w->GetHorzBar()).GetScrollInfo(&hs));
  int tables = 0;
  for (int x : w->GetColumnWidths()) tables += x;
  tables = 2 * (tables + 4 * 5);  // side by side or not, a narrow window's extra is the least
  if (w->GetLayoutMode() == 1) tables /= 2;
  EXPECT_EQ(tables - 1, hs.nMax);
  for (int i = 0; i < 100; ++i) w->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(hs.nMax - static_cast<int>(hs.nPage) + 1, w->GetHorzPos());
  // A full reload shows the tables from their top left again.
  w->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_GT(w->GetHorzPos(), 0);
  w->RedrawNow();
  EXPECT_EQ(0, w->GetHorzPos());
  SCROLLINFO vs = {sizeof vs, SIF_ALL};
  ASSERT_TRUE(vbar.GetScrollInfo(&vs));
  EXPECT_EQ(0, vs.nPos);
}
