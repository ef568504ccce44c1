// A value scale whose range its caller fixes: the labels keep to exactly that range, lie on
// either side of the plot, and a second scale written at the first one's heights gives the
// values there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/afxwin.h"

namespace {

struct Scheme : CColorScheme {
  COLORREF GetColor(int id) override {
    switch (id) {
      case 20: return RGB(255, 255, 255);
      case 73: return RGB(128, 128, 128);
      case 222: return RGB(255, 255, 0);
      case 223: return RGB(0, 255, 255);
      default: return RGB(10, 10, 10);
    }
  }
};

class TAValueAxisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src.SetDate(20240603);
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    ASSERT_TRUE(HalpSetDataSource(&src));
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
    ASSERT_TRUE(key.IsQuoteValid());
    ASSERT_EQ(2, key.GetDecimalPt());
    obj.SetColorScheme(&scheme);
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, kW, kH));
    old = dc.SelectObject(&bitmap);
    ASSERT_TRUE(font.CreatePointFont(80, "Arial"));
  }
  void TearDown() override {
    if (old) dc.SelectObject(old);
    HalpFini();
    goxStockFini();
  }
  void Clear() { dc.FillSolidRect(0, 0, kW, kH, RGB(255, 255, 255)); }
  // Text is smoothed onto the white canvas: a pixel of a text's ink keeps the white's channels
  // its colour has full and loses some of the others.
  enum Ink { kCyan, kYellow, kGrey };
  static bool Is(COLORREF c, Ink ink) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    switch (ink) {
      case kCyan: return r < 250 && g == 255 && b == 255;
      case kYellow: return b < 250 && r == 255 && g == 255;
      default: return c == RGB(128, 128, 128);
    }
  }
  // The columns inside r holding ink.
  std::vector<int> Columns(const RECT& r, Ink ink) {
    std::vector<int> xs;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (Is(dc.GetPixel(x, y), ink)) {
          xs.push_back(x);
          break;
        }
    return xs;
  }
  int Count(const RECT& r, Ink ink) {
    int n = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) n += Is(dc.GetPixel(x, y), ink);
    return n;
  }
  // Where r holds anything but the white background.
  std::string Image(const RECT& r) {
    std::string s;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s += dc.GetPixel(x, y) == RGB(255, 255, 255) ? '.' : '#';
      s += '\n';
    }
    return s;
  }

  static constexpr int kW = 200, kH = 140;
  CHalpTestSource src;
  CModeData mode;
  Scheme scheme;
  CTAStockKey key;
  CTAObj obj;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  CFont font;
};

}  // namespace

// The labels are round multiples of the tick inside exactly the given range, which the model
// keeps (the main chart's labels would widen it); a range with no span or no key has none.
TEST_F(TAValueAxisTest, LabelsKeepToExactlyTheGivenRange) {
  const RECT plot = {40, 20, 160, 121};
  const struct {
    double max, min;
    BOOL log;
  } cases[] = {{1050, 1000, FALSE}, {2000, 1000, FALSE}, {2000, 1000, TRUE}, {1234, 1187, FALSE}};
  for (const auto& c : cases) {
    obj.SetAreaRange(&key, &mode, plot, c.max, c.min, 0, c.log);
    EXPECT_EQ(c.max, obj.GetAreaMax(0));
    EXPECT_EQ(c.min, obj.GetAreaMin(0));
    const std::vector<CTAObj::ValueLabel>& labels = obj.GetValueLabels();
    ASSERT_GE(labels.size(), 2u) << c.max;
    std::vector<int> heights;
    obj.GetValueLabels(&heights);
    ASSERT_EQ(labels.size(), heights.size());
    int step = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
      const double v = std::atof(labels[i].text) * 100;
      EXPECT_LE(v, c.max + 1e-6) << labels[i].text;
      EXPECT_GE(v, c.min - 1e-6) << labels[i].text;
      EXPECT_EQ(0, static_cast<long long>(v + 0.5) % key.FindSpread(static_cast<int>(v + 0.5))) << labels[i].text;
      EXPECT_EQ(CTAObj::ValueToY(static_cast<int>(v + 0.5), plot, c.max, c.min, c.log), labels[i].y);
      EXPECT_EQ(heights[i], labels[i].y);
      if (i == 0) continue;
      EXPECT_GT(labels[i].y, labels[i - 1].y) << "from the top down";
      const int s = static_cast<int>(std::atof(labels[i - 1].text) * 100 - v + 0.5);
      if (step) EXPECT_EQ(step, s) << "one step between labels";
      step = s;
    }
  }
  // 10.00 .. 10.50: labels one or more ticks of 0.05 apart, the fewest that keep them a line of
  // the settings' small digits and 4 pixels apart, from the top of the range down.
  CFontRef* digits = mode.GetSmallerFont(1);
  const int gap = (digits ? digits->GetHeight() : 0) + 4;
  for (const int height : {40, 100, 400}) {
    const RECT r = {0, 0, 10, height + 1};
    obj.SetAreaRange(&key, &mode, r, 1050, 1000, 0, FALSE);
    const std::vector<CTAObj::ValueLabel>& labels = obj.GetValueLabels();
    ASSERT_GE(labels.size(), 2u) << height;
    const int top = static_cast<int>(std::atof(labels[0].text) * 20 + 0.5);  // in ticks
    const int ticks = top - static_cast<int>(std::atof(labels[1].text) * 20 + 0.5);
    EXPECT_EQ(0, top % ticks) << height;
    EXPECT_LT(210 - top, ticks) << "the highest multiple of the step in the range";
    const double tickPixels = height / 10.0;
    EXPECT_GE(ticks * tickPixels, gap) << height;
    if (ticks > 1) EXPECT_LT((ticks - 1) * tickPixels, gap) << height;
  }
  for (const auto& bad : {std::pair<double, double>{1000, 1000}, {0, 0}, {900, 1000}}) {
    obj.SetAreaRange(&key, &mode, plot, bad.first, bad.second, 0, FALSE);
    EXPECT_TRUE(obj.GetValueLabels().empty()) << bad.first;
  }
  obj.SetAreaRange(&key, &mode, plot, 1050, 1000, 0, FALSE);
  obj.SetAreaRange(nullptr, &mode, plot, 1050, 1000, 0, FALSE);
  EXPECT_TRUE(obj.GetValueLabels().empty());
}

// The right axis writes the labels from its left edge, the left axis up to its right edge; the
// grid lines cross the plot only when asked; and the compare scale written at the labels' own
// heights reads as those labels.
TEST_F(TAValueAxisTest, TheAxesOnEitherSideAndTheCompareScaleAtTheSameHeights) {
  const RECT plot = {50, 20, 150, 121}, client = {0, 0, kW, kH};
  const RECT right = {150, 10, 200, 131}, left = {0, 10, 50, 131};
  obj.SetAreaRange(&key, &mode, plot, 1050, 1000, 0, FALSE);
  for (const BOOL grid : {FALSE, TRUE}) {
    Clear();
    obj.DrawValueAxis(&dc, &key, plot, right, client, grid, &font, 0);
    const std::vector<int> xs = Columns(right, kCyan);
    ASSERT_FALSE(xs.empty());
    EXPECT_GE(xs.front(), right.left + 3);
    EXPECT_LT(xs.front(), right.left + 8) << "left-aligned";
    EXPECT_EQ(0, Count(left, kCyan));
    EXPECT_EQ(0, Count(plot, kCyan)) << "no text over the plot";
    EXPECT_EQ(grid != FALSE, Count(plot, kGrey) > 0) << grid;
  }
  Clear();
  obj.DrawValueAxis(&dc, &key, plot, left, client, FALSE, &font, 2);
  const std::vector<int> xs = Columns(left, kCyan);
  ASSERT_FALSE(xs.empty());
  EXPECT_LT(xs.back(), left.right - 3);
  EXPECT_GE(xs.back(), left.right - 8) << "right-aligned";
  EXPECT_EQ(0, Count(right, kCyan));
  const std::string labels = Image(left);
  // A label whose text would leave the axis is not drawn.
  Clear();
  const RECT tight = {0, plot.top, 50, plot.bottom};
  obj.DrawValueAxis(&dc, &key, plot, tight, client, FALSE, &font, 2);
  EXPECT_LT(Count(left, kCyan), static_cast<int>(std::count(labels.begin(), labels.end(), '#')));
  EXPECT_GT(Count(left, kCyan), 0);
  // The compare model over the same range, at the main labels' heights: the same texts, in the
  // compare colour.
  CTAObj compare;
  compare.SetColorScheme(&scheme);
  compare.SetAreaRange(&key, &mode, plot, 1050, 1000, 0, FALSE);
  std::vector<int> heights;
  obj.GetValueLabels(&heights);
  Clear();
  compare.DrawCompareValueAxis(&dc, &key, plot, left, client, heights, FALSE, &font, FALSE);
  EXPECT_EQ(labels, Image(left));
  EXPECT_GT(Count(left, kYellow), 0);
  EXPECT_EQ(0, Count(left, kCyan));
  EXPECT_EQ(0, Count(plot, kGrey));
  // Other values at the same heights: other texts; no heights, nothing.
  compare.SetAreaRange(&key, &mode, plot, 2100, 2000, 0, FALSE);
  Clear();
  compare.DrawCompareValueAxis(&dc, &key, plot, left, client, heights, FALSE, &font, FALSE);
  EXPECT_GT(Count(left, kYellow), 0);
  EXPECT_NE(labels, Image(left));
  Clear();
  compare.DrawCompareValueAxis(&dc, &key, plot, left, client, {}, TRUE, &font, FALSE);
  EXPECT_EQ(std::string::npos, Image(client).find('#'));
}
