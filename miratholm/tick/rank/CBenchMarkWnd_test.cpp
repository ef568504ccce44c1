// The benchmark window's title, its newest deal's strip and the page's group symbol over the
// simulated market: the title is underlined while the mouse is on it, a new deal repaints only
// its strip, and a group symbol reaches the pane's settings unless they lock their symbol or
// already hold it.
#include "miratholm/tick/rank/CBenchMarkWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/tick/rank/TickRankTestRig.h"

namespace {

class BenchTitleTest : public tick_rank_test::Rig {
 protected:
  BenchTitleTest() : Rig(10 * 3600, 0.05, "benchtitle", 900, 700) {}
};

TEST_F(BenchTitleTest, TheTitleIsUnderlinedWhileTheMouseIsOnIt) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  const RECT title = bench->GetTitleRect();
  ASSERT_GT(title.right, title.left);
  RECT client;
  bench->GetClientRect(&client);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  auto pixels = [&] {
    bench->DrawBackground(CDC::FromHandle(mem), 1);
    std::vector<COLORREF> out;
    for (LONG y = title.top; y < title.bottom; ++y)
      for (LONG x = title.left; x < title.right; ++x) out.push_back(::GetPixel(mem, x, y));
    return out;
  };
  auto move = [&](POINT p) {
    bench->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    return bench->IsTitleHot();
  };
  const std::vector<COLORREF> plain = pixels();
  EXPECT_TRUE(move(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2}));
  const std::vector<COLORREF> hot = pixels();
  const COLORREF want = GetSymbolColor(CString(bench->GetBenchmarkID().c_str()), bench->GetColorScheme());
  int changed = 0, named = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == hot[i]) continue;
    ++changed;
    named += hot[i] == want;
  }
  EXPECT_GT(changed, 3) << "a line under the title";
  EXPECT_EQ(changed, named) << "in the title's colour";
  bench->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(bench->IsTitleHot()) << "the mouse left the window";
  EXPECT_EQ(plain, pixels());
  EXPECT_TRUE(move(POINT{title.left + 1, title.top + 1}));
  EXPECT_FALSE(move(POINT{title.right + 5, title.bottom + 5})) << "off the title";
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// A deal that moves neither the view nor the range repaints only the newest deal's columns of
// the plot, ending two pixels past the line's last point.
TEST_F(BenchTitleTest, ANewDealRepaintsOnlyTheNewestStrip) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  ASSERT_FALSE(bench->IsTickAxis());
  ASSERT_FALSE(bench->GetLinePoints().empty());
  const RECT P = bench->GetPlotRect();
  RECT plot, times;
  ASSERT_TRUE(bench->GetNewestTickStrip(&plot, &times));
  EXPECT_EQ(std::min(bench->GetLinePoints().back().x + 2, P.right), plot.right);
  EXPECT_GE(plot.left, P.left);
  EXPECT_LT(plot.left, plot.right);
  EXPECT_EQ(P.top, plot.top);
  EXPECT_EQ(P.bottom, plot.bottom);
  EXPECT_EQ(times.left, times.right) << "the time axis leaves its hours";
  std::vector<char> record(80, 0);
  const std::string id = bench->GetBenchmarkID();
  std::copy(id.begin(), id.end(), record.begin());
  bench->ValidateRect(nullptr);
  bench->OnHalpDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(record.data()), TRUE);
  RECT dirty{};
  ASSERT_TRUE(bench->GetUpdateRect(&dirty)) << "the pool took the deal";
  // The chart's part is the newest strip; the title and the tables above it, which show the
  // newest quote, are repainted too.
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  bench->GetUpdateRgn(&rgn);
  const int mid = (P.top + P.bottom) / 2;
  EXPECT_TRUE(rgn.PtInRegion(plot.right - 1, mid));
  EXPECT_FALSE(rgn.PtInRegion(P.left + 1, mid)) << "the older deals stay";
  EXPECT_FALSE(rgn.PtInRegion(plot.left - 1, mid));
  EXPECT_TRUE(rgn.PtInRegion(P.left + 1, 1)) << "the title";
  EXPECT_TRUE(rgn.PtInRegion(P.left + 1, P.top - 12)) << "the quote table";
  EXPECT_LE(dirty.bottom, P.bottom);
}

// The pane's drawing tools ask the chart whether the cursor stands over it, to its last pixel.
TEST_F(BenchTitleTest, TheChartAnswersWhetherTheCursorIsOverIt) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  RECT w;
  bench->GetWindowRect(&w);
  ASSERT_LT(w.left, w.right);
  const struct {
    POINT at;
    BOOL over;
  } cases[] = {
      {{(w.left + w.right) / 2, (w.top + w.bottom) / 2}, TRUE}, {{w.left, w.top}, TRUE},
      {{w.right - 1, w.bottom - 1}, TRUE},                      {{w.right, w.bottom - 1}, FALSE},
      {{w.left, w.bottom}, FALSE},
  };
  for (const auto& k : cases) {
    ASSERT_TRUE(::SetCursorPos(k.at.x, k.at.y));
    EXPECT_EQ(k.over, bench->IsUnderCursor()) << k.at.x << "," << k.at.y;
  }
}

// A picture of the window (print or copy) differs from the screen: its chart starts at the
// client's left edge, where the screen's starts one and a half digits of the axis font left of
// it, and a 2-pixel gap follows each table; the summary table follows the sub-exchange "T".
TEST_F(BenchTitleTest, APictureLaysTheChartOutFromTheClientsEdge) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  const RECT screen = bench->GetPlotRect();
  ASSERT_GT(screen.right, screen.left);
  RECT client;
  bench->GetClientRect(&client);
  HDC dc = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
  ::ReleaseDC(nullptr, dc);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  CDC* picture = CDC::FromHandle(mem);
  bench->DrawBackground(picture, 1);
  const RECT printed = bench->GetPlotRect();
  CFontRef* axis = bench->GetTickModeData()->GetSmallerFont(1);
  ASSERT_NE(nullptr, axis);
  HGDIOBJ font = ::SelectObject(mem, axis->GetFont()->GetSafeHandle());
  const int digit = static_cast<int>(picture->GetTextExtent("9").cx);
  ::SelectObject(mem, font);
  CString sub;
  ASSERT_TRUE(bench->GetBenchmarkKey()->GetSubExchange(sub));
  ASSERT_EQ(CString("T"), sub) << "the index of the exchange";
  EXPECT_EQ(digit * 3 / 2, printed.left - screen.left);
  EXPECT_EQ(screen.right, printed.right);
  EXPECT_EQ(screen.top + 4, printed.top) << "a gap under the quote table and one under the summary";
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// Each labelled hour hangs a tick mark in the axis colour from the plot's bottom edge, and its
// dotted grid line runs up through the plot.
TEST_F(BenchTitleTest, TheLabelledHoursHangTheirTickMarks) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  ASSERT_FALSE(bench->IsTickAxis());
  RECT client;
  bench->GetClientRect(&client);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  bench->DrawBackground(CDC::FromHandle(mem), 1);
  const RECT P = bench->GetPlotRect();
  ASSERT_GT(P.right, P.left);
  const COLORREF mark = bench->GetColorScheme()->GetColor(74), grid = bench->GetColorScheme()->GetColor(73);
  int marks = 0, gridded = 0;
  for (LONG x = P.left + 2; x < P.right - 2; ++x) {
    if (::GetPixel(mem, x, P.bottom + 1) != mark) continue;
    ++marks;
    int dots = 0;
    for (LONG y = P.top + 2; y < P.bottom - 2; ++y) dots += ::GetPixel(mem, x, y) == grid;
    gridded += dots > (P.bottom - P.top) / 4;
  }
  EXPECT_GT(marks, 1);
  EXPECT_EQ(marks, gridded) << "every mark stands under a grid line";
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// The quote table's cells follow their own rules: the price against the reference, the change
// by its sign, an index's volume by its last value against the one before, the time and the deal
// volume in the plain text colour; the texts are the key's.
TEST_F(BenchTitleTest, TheQuoteTableColoursEachFieldByItsOwnRule) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  CStockKey* k = bench->GetBenchmarkKey();
  CColorScheme* s = bench->GetColorScheme();
  ASSERT_TRUE(k && s);
  ASSERT_EQ(2, k->GetSymbolType());
  const long last = k->GetField(48), ref = k->GetField(6), prev = k->GetField(82), change = k->GetField(78);
  ASSERT_GT(last, 0);
  ASSERT_GT(ref, 0);
  const struct {
    int field;
    COLORREF want;
  } cases[] = {{48, s->GetColor(ref < last ? 28 : ref == last ? 27 : 29)},
               {78, s->GetColor(change > 0 ? 28 : change < 0 ? 29 : 27)},
               {51, s->GetColor(prev < last ? 28 : prev > last ? 29 : 21)},
               {47, s->GetColor(21)},
               {52, s->GetColor(21)},
               {79, GetChangeColor(k, s)}};
  for (const auto& c : cases) EXPECT_EQ(c.want, bench->GetQuoteCell(c.field).color) << c.field;
  CString text;
  k->GetFieldString(48, text, 0);
  EXPECT_EQ(text, bench->GetQuoteCell(48).text);
  EXPECT_EQ(last, bench->GetQuoteCell(48).raw);
  k->GetFieldString(78, text, 1);
  EXPECT_EQ(text, bench->GetQuoteCell(78).text) << "the change with its sign";
}

TEST_F(BenchTitleTest, AGroupSymbolReachesTheSettingsUnlessLockedOrHeld) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  CTickModeData& s = pane_->settings;
  const struct {
    const char* sent;
    bool locked;
    const char* want;
  } cases[] = {{"2317.TW", true, "2330.TW"}, {"2330.tw", false, "2330.TW"}, {"", false, "2330.TW"},
               {"2317.TW", false, "2317.TW"}};
  for (const auto& c : cases) {
    s.SetLockSymbol(c.locked ? 1 : 0);
    bench->SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>(c.sent), 0);
    CString now;
    s.GetSymbolID(&now);
    EXPECT_STREQ(c.want, now.GetString()) << c.sent << " " << c.locked;
  }
}

}  // namespace

namespace {
// The pane's price-scale choice reaches the benchmark window at once: its range is worked out
// again under the new scale, not left as it was until the next deal.
TEST_F(BenchTitleTest, APriceScaleChoiceRescalesTheBenchmark) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark, "2330.TW");
  ASSERT_NE(nullptr, bench);
  pane_->settings.SetPercent(10);
  pane_->SendMessage(WM_COMMAND, 7593, 0);  // the data's own range
  const long top = bench->GetTop(), bottom = bench->GetBottom();
  ASSERT_GT(top, bottom);
  pane_->SendMessage(WM_COMMAND, 7594, 0);  // a fixed band of 10 percent around the reference
  EXPECT_EQ(4, pane_->settings.GetYScale());
  EXPECT_TRUE(bench->GetTop() != top || bench->GetBottom() != bottom) << top << " " << bottom;
}
}  // namespace
