/*
 * Draws one symbol's trading day as a price and volume chart, by minute, by deal or in buckets of
 * seconds, and keeps it current as notifications arrive. Free functions do the arithmetic of
 * layout, scales and grids; the window's methods feed them from the stock key and the mode
 * settings. A reload runs in order: side data and compare keys, axis mode and sessions, buckets,
 * price and volume ranges, then the labels, whose widths shape the plot. Notifications repeat the
 * steps they need and invalidate a rectangle, and painting works from the stored ranges, labels
 * and buckets. A worker job may fill the buckets of a long day, and its result is merged when the
 * window handles the end of the job.
 */
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/TickPriceGrid.h"
#include "miratholm/tick/TickQuoteFields.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CTradeCenter.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CBalloonHelp.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/monitor.h"

namespace {

// Colour numbers for CColorScheme::GetColor, not RGB values. The scheme is asked at each paint, so
// a changed scheme shows at the next one.
constexpr int kColBack = 20;
constexpr int kColRegion = 41;
constexpr int kColFrame = 70;
constexpr int kColVolume = 75;
constexpr int kColAvgLine = 476;
constexpr int kColOddDifUp = 76;
constexpr int kColOddDifDown = 77;
// A refold from the first deal goes to the worker when the day has more deals than this; with 3000
// or fewer UpdateSecsBuckets folds them at once.
constexpr int kWholeDayToWorker = 3000;
// Fields of the trading events: 197 the event's text, 198 the main-series deal it names.
constexpr int kTickEventText = 197, kTickEventIndex = 198;
// String resource compared with the events' text in BuildExcludedTicks. The match is on the exact
// text, so the resource and the events' wording have to agree.
constexpr UINT kStrWithdrawnDeal = 39136;

// Both markers for a missing value are refused. Zero and negative numbers pass, so callers for
// which zero means "none", as with the price limits, test for it themselves.
bool IsValue(long v) { return v != LONG_MIN && v != kTickNoValue; }

// Symbol types whose deals carry a volume.
bool TypeHasVolume(int type) {
  // A type not listed here gets volume mode 0 in DetermineAxisMode, whatever the setting says, and
  // with it no volume bars, labels or scale.
  switch (type) {
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 12: case 13: case 15: case 16: case 17: case 18:
    case 20: case 26: case 27: case 31: case 32:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Seconds are dropped, so 32400 (09:00:00) and 32459 (09:00:59) both give "09:00";
// TickSecsAxisLabels compares these texts to find a change of minute. A time of 90000 is hour 25
// and reads "01:00".
CString TickAxisTimeText(unsigned secs) {
  // A night session's times run past 24:00; the clock shows them from 00:00 again.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u", secs / 3600 % 24, secs / 60 % 60);
  return CString(buf);
}

// Walks the ticks from left to right, the k-th standing at firstX + k * step, and returns a label
// for each change of minute that has room. A label is centred on its tick and carries the tick's
// index, so skipped ticks still take up their place on the axis.
std::vector<TickSecsAxisLabel> TickSecsAxisLabels(const std::vector<unsigned>& times, int firstX, int step, int textWidth,
                                                  int gap, int right) {
  std::vector<TickSecsAxisLabel> out;
  // Starting from "00:00" means that ticks of the midnight minute at the head of the list get no
  // label.
  CString previous = "00:00";
  // Far left of any plot, yet half of INT_MIN, so that adding the gap or comparing against it
  // cannot overflow. The first label therefore passes the distance test.
  int previousRight = INT_MIN / 2;
  for (size_t k = 0; k < times.size(); ++k) {
    // The upper bound also drops negative markers: cast to unsigned they become numbers far beyond
    // two days.
    if (times[k] == 0 || times[k] > 2 * 86400) continue;  // a tick without a time
    const CString text = TickAxisTimeText(times[k]);
    if (text == previous) continue;
    // Every change of minute moves the reference, drawn or not, so a crowded minute is skipped
    // rather than shown late.
    previous = text;
    const int x = firstX + static_cast<int>(k) * step;
    // Later ticks stand further right, so once one label would reach the edge the rest are given
    // up too.
    if (x + textWidth / 2 >= right) break;
    const int left = x - textWidth / 2;
    // The gap counts on both sides. With a text width of 30 and a gap of 4, a label at x 100
    // covers 85 to 115, and the next needs a left edge of at least 124, so its tick stands at 139
    // or later.
    if (left - gap <= previousRight + gap) continue;
    out.push_back({static_cast<int>(k), x, left, text, k != 0});
    previousRight = left + textWidth;
  }
  return out;
}


// Cuts the client area from the outside in: CDP column on the right, time axis at the bottom,
// label column on the left, then indicator, prices and volumes. Here e is the height of a digit
// line and w the width of "00:00". A 400 by 300 client with e 12, volume mode 1, label widths 40
// and 30 and neither CDP nor indicator gives prices 44..396 by 20..193 and volumes below them to
// 278. Right and bottom edges are exclusive.
BOOL CalcTickChartLayout(const RECT& client, int e, int w, int volumeMode, int priceLabelWidth, int volumeLabelWidth,
                         BOOL showCdp, int cdpWidth, int splitY, TickChartLayout* out, BOOL indicator) {
  *out = TickChartLayout();
  RECT r = client;
  if (showCdp) {
    out->cdp = {r.right - cdpWidth, r.top, r.right, r.bottom};
    r.right -= cdpWidth;
  }
  // A free band of 10 pixels above the plot's top label.
  r.left += 1;
  r.top += 1 + 10;
  r.right -= 1;
  r.bottom -= 1;
  const RECT axis = {r.left, r.bottom - e, r.right, r.bottom};
  // Labels are centred on their lines, so the first and last need half a line beyond the plot,
  // plus three pixels of air.
  RECT plot = {r.left, r.top + e / 2 + 3, r.right, axis.top - (e / 2 + 3)};
  // A plot narrower than three line heights or lower than one is refused. The rectangles are
  // zeroed again first, because the CDP column may already have been filled in.
  if (plot.right - plot.left < 3 * e || plot.bottom - plot.top < e) {
    *out = TickChartLayout();
    return FALSE;
  }
  // Label widths are still 0 before the first labels exist; two pixels are the least a column
  // takes.
  const int plw = std::max(priceLabelWidth, 2), vlw = std::max(volumeLabelWidth, 2);
  const int lw = volumeMode == 1 ? std::max(plw, vlw) : plw;
  const int left = plot.left + lw + 3, right = plot.right - 3;
  if (indicator) {
    // The indicator's 22 percent come off before prices and volumes are divided, so their shares
    // are of what remains: of 258 pixels it takes 56 and leaves 202.
    const int h = (plot.bottom - plot.top) * 22 / 100;
    out->indicatorPlot = {left, plot.bottom - h, right, plot.bottom};
    out->indicatorLabels = {plot.left, plot.bottom - h, plot.left + lw, plot.bottom + e / 2};
    plot.bottom -= h;
  }
  out->chart = {left, plot.top, right, plot.bottom};
  if (volumeMode == 1) {
    const int H = plot.bottom - plot.top;
    // The price part is the height less the volume's truncated third, so the two parts add up to
    // the full height and the rounding pixel goes to the prices. A height of 258 splits into 173
    // and 85.
    const int priceH = H - H * 33 / 100;
    out->pricePlot = {left, plot.top, right, plot.top + priceH};
    out->volumePlot = {left, plot.top + priceH, right, plot.bottom};
    // The price labels reach half a line below the price area, so its bottom label stands
    // centred on its line; the volume labels begin under them.
    // Each band is its own labels' width at the column's right edge, beside the plot.
    const int col = plot.left + lw;
    out->priceLabels = {col - plw, plot.top - e / 2, col, out->pricePlot.bottom + e / 2};
    out->volumeLabels = {col - vlw, out->priceLabels.bottom, col, plot.bottom + e / 2};
  } else {
    out->pricePlot = {left, plot.top, right, plot.bottom};
    out->priceLabels = {plot.left, plot.top - e / 2, plot.left + lw, plot.bottom + e / 2};
    if (volumeMode == 2) {
      // A split of -1 means CalcPriceLabels found none, and the volumes then take the lower half.
      // A split outside the plot is pulled back to its edge.
      const int top = splitY != -1 ? std::clamp(splitY, static_cast<int>(plot.top), static_cast<int>(plot.bottom))
                                   : plot.bottom - (plot.bottom - plot.top) / 2;
      out->volumePlot = {left, top, right, plot.bottom};
      out->volumeLabels = {right - vlw, top, right, plot.bottom};
    }
  }
  // Starting half a time text further left leaves room for a label centred on the plot's left
  // edge.
  out->timeAxis = {left - w / 2, axis.top, right, axis.bottom};
  // The CDP labels stand beside the price area only.
  if (showCdp) {
    out->cdp.top = out->pricePlot.top;
    out->cdp.bottom = out->pricePlot.bottom;
  }
  return TRUE;
}

// Maps min to the last row inside the area (bottom - 1) and max to top, linearly. With rows 20 to
// 193 and a range of 100 to 200, the value 150 gives 192 - 172 * 50 / 100 = 106. An empty range
// answers top instead of dividing by zero, and the product is taken in 64 bits.
int TickValueToY(int64_t v, int64_t min, int64_t max, int top, int bottom) {
  if (max <= min) return top;
  const int64_t y = (bottom - 1) - static_cast<int64_t>(bottom - 1 - top) * (v - min) / (max - min);
  // Values outside the range stick to the nearest edge. The inner max keeps the clamp's upper
  // bound from falling below its lower one when the area has no height.
  return static_cast<int>(std::clamp<int64_t>(y, top, std::max(top, bottom - 1)));
}

// Places a volume between the base row and the top, linearly or by its logarithm. On the
// logarithmic scale a volume of 1 lies on the base row, and 0 is put there too, since it has no
// logarithm.
int TickVolumeToY(int64_t v, int64_t max, int top, int bottom, BOOL linear) {
  const int b = bottom - 1;
  int64_t y = b;
  if (linear) {
    if (max > 0) y = b - static_cast<int64_t>(b - top) * v / max;
  } else if (v > 0 && max > 1) {
    // With rows 193 to 278 and a top of 1000, a volume of 100 rises two thirds of 84 pixels, to
    // row 221. A top of 1 is kept out of this branch because its logarithm, the divisor, is 0.
    y = b - static_cast<int64_t>((b - top) * std::log10(static_cast<double>(v)) / std::log10(static_cast<double>(max)));
  }
  // A volume above the axis top ends at the area's top edge instead of running into the prices.
  return static_cast<int>(std::max<int64_t>(y, top));
}

// The inverse of TickVolumeToY, for the same area and top: row 221 between 193 and 278 with a
// logarithmic top of 1000 reads 100 again. The base row and everything below it read 0, and rows
// above the area read as its top.
int64_t TickYToVolume(int y, int64_t max, int top, int bottom, BOOL linear) {
  const int b = bottom - 1;
  if (max <= 0 || b <= top || y >= b) return 0;
  const double f = static_cast<double>(b - std::max(y, top)) / (b - top);
  if (linear) return static_cast<int64_t>(f * static_cast<double>(max));
  if (max <= 1) return 0;
  // Rounded, not truncated, since a power computed in floating point may land just under the whole
  // number.
  return std::llround(std::pow(10.0, f * std::log10(static_cast<double>(max))));
}

// Finds the power of ten at which a logarithmic axis ends. Volumes below 10 count as 10, so the
// exponent starts at 1 at the least.
int TickLogVolumeExponent(int64_t max, BOOL overlay, int height, int lineHeight) {
  const double x = std::log10(static_cast<double>(std::max<int64_t>(max, 10)));
  // Overlaid volumes get a power strictly above the largest one: 1000 gives 4. In an area of their
  // own 1000 gives 3 and 1001 gives 4; the tiny subtraction keeps an exact power from being
  // rounded up by a floating point error. With a height of 85 and lines of 12, an exponent of 4
  // then grows to 5.
  int e = overlay ? static_cast<int>(x) + 1 : static_cast<int>(std::ceil(x - 1e-9));
  // Below the price area the top label needs its own line: the scale grows until it fits.
  if (!overlay && height - lineHeight - 1 > 0)
    e = static_cast<int>(std::floor(static_cast<double>(e) * (height - 1) / (height - lineHeight - 1) + 0.5));
  // 18 is the largest exponent whose power of ten still fits in 64 bits, which TickLogVolumeGrid
  // relies on when it multiplies the power out.
  return std::clamp(e, 0, 18);
}

// Lists the label values from the bottom up: at most three powers of ten and then the axis top.
// For exponent 5 the step is 2, so the candidates are 1, 100 and 10000 under 100000; one closer
// than a line to its neighbour or to the top is dropped.
std::vector<int64_t> TickLogVolumeGrid(int e, int top, int bottom, int lineHeight) {
  std::vector<int64_t> out;
  auto pow10 = [](int k) {
    int64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
  };
  const int64_t axisTop = pow10(e);
  if (e < 2) return {0, axisTop};
  const int step = (e + 2) / 3;
  // Placed three lines under the base row, so that the lowest label does not fail the distance
  // test against a neighbour it does not have.
  int last = bottom - 1 + 3 * lineHeight;
  for (int j = 0; j < e && step * j < e; ++j) {
    const int64_t v = pow10(step * j);
    const int y = TickVolumeToY(v, axisTop, top, bottom, FALSE);
    if (y > top && last - y > lineHeight && y - top > lineHeight) {
      out.push_back(v);
      last = y;
    }
  }
  out.push_back(axisTop);
  return out;
}

// Chooses a round step for a linear volume axis. For a top of 1000, adding a fifth gives 1200,
// whose leading digits 12 need a step above 12 / 4 = 3; the next in the list is 5, so the result
// is 500.
int64_t TickVolumeGridStep(int64_t top) {
  const int64_t a = top * 12 / 10;
  int d = 0;
  for (int64_t t = a; t > 0; t /= 10) ++d;
  // Very small tops are raised a little, so that even a top of 0 gets a step, which comes out as
  // 2.
  int64_t c = a == 0 ? 6 : a < 5 ? a + 1 : a;
  int64_t scale = 1;
  for (int i = 2; i < d; ++i) scale *= 10;
  // Cuts the number to its two leading digits. They are at most 99, and 25 is above 99 / 4, so
  // some step in the list fits.
  c /= scale;
  // The first round step that puts at most four labels on the axis.
  for (int64_t s : {1, 2, 3, 5, 10, 15, 20, 25})
    if (static_cast<double>(s) > static_cast<double>(c) / 4) return s * scale;
  return 0;
}

// Overlaid volumes are labelled at 0 and the top only. In an area of their own they get multiples
// of a round step, doubled while more than three steps fit under the top. A top of 1000 in rows
// 193 to 278 with lines of 12 gives 0, 500 and 1000. No room for a line gives an empty list.
std::vector<int64_t> TickLinearVolumeGrid(int64_t top, BOOL overlay, int areaTop, int areaBottom, int lineHeight) {
  if (top < 0) return {};
  if (overlay) return {0, top};
  const int lines = (areaBottom - lineHeight / 2 - areaTop - 1) / (lineHeight + 1);
  int64_t step = TickVolumeGridStep(top);
  if (lines <= 0 || step <= 0) return {};
  if (top / step / lines > 2) step *= top / step / lines;
  while (top / step > 3) step *= 2;
  std::vector<int64_t> out{0};
  // The zero label is already in the list. The round for i = 0 lands on the base row and fails the
  // distance test, so zero is not entered twice.
  for (int64_t i = 0; i <= top / step; ++i) {
    const int y = TickVolumeToY(i * step, top, areaTop, areaBottom, TRUE);
    // A label that would sit on the bottom one's line is left out.
    if (areaBottom - 1 - y > lineHeight) out.push_back(i * step);
  }
  return out;
}

// Turns the scale setting into the way CalcPriceValue finds the range: kind 2 takes the day's
// limits, 3 fits the prices seen and 4 is a percentage around the reference. For kind 3, sub
// selects the rule in TickAutoPriceRange and is 2, 3 or 4, the values that function knows.
// Settings outside 1 to 5 return FALSE.
BOOL TickPriceScaleKind(int yScale, int symbolType, int upLimit, int downLimit, int* kind, int* sub) {
  // Limits count only as a pair; a missing or zero value on either side means there are none.
  const bool limits = IsValue(upLimit) && upLimit != 0 && IsValue(downLimit) && downLimit != 0;
  int category = 4;
  if (symbolType == 1 && limits) category = 1;
  else if (symbolType >= 2 && symbolType <= 4) category = 2;
  else if (symbolType == 12 || symbolType == 15 || symbolType == 16 || symbolType == 26 || symbolType == 27)
    category = 3;
  switch (yScale) {
    case 1:
      *kind = category == 1 ? 2 : 3;
      *sub = *kind == 3 && symbolType == 15 ? 3 : category;
      return TRUE;
    case 2:
      if (!limits) {
        *kind = 3;
        *sub = 3;
      } else {
        *kind = 2;
        *sub = category;
      }
      return TRUE;
    case 3: *kind = 3; *sub = 4; return TRUE;
    case 5: *kind = 3; *sub = 3; return TRUE;
    case 4: *kind = 4; *sub = category; return TRUE;
    default: *kind = yScale; *sub = category; return FALSE;
  }
}

// Takes the extremes seen in high and low and replaces them with the axis range. Kinds 2 and 3
// choose a range around the reference r and then cut it to the limits, kind 4 keeps the extremes.
// FALSE for another kind leaves both untouched.
BOOL TickAutoPriceRange(int kind, int r, int up, int down, const TickPriceSteps& steps, int64_t* high, int64_t* low) {
  const bool limits = IsValue(up) && up != 0 && IsValue(down) && down != 0;
  auto clampToLimits = [&] {
    if (!limits) return;
    *high = std::min<int64_t>(*high, up);
    *low = std::max<int64_t>(*low, down);
  };
  // The larger distance on either side serves for both, which is what puts the reference in the
  // middle before the limits cut in.
  const int64_t far = std::max(*high - r, r - *low);
  auto band = [r](double percent) { return static_cast<int64_t>(r * (1 + percent / 100)); };
  switch (kind) {
    case 2: {
      const int64_t dev = far + (far == 0 ? steps.stepAt(r) : steps.stepAt(static_cast<int>(*high)));
      // The first percentage whose band lies beyond the furthest price plus one step wins. With r
      // 10000, extremes 10100 and 9950 and a step of 50, the deviation is 150, and 2 percent gives
      // 10200 and 9800. If even 500 percent is too little the extremes stay as they came.
      for (double p : {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500})
        if (band(p) > r + dev) {
          *high = band(p);
          *low = band(-p);
          break;
        }
      clampToLimits();
      return TRUE;
    }
    case 3: {
      const int t = std::max(steps.stepAt(r), 1);
      const int64_t dev = far + t;
      // Rounds up to a whole number of price steps: 12 with a step of 5 becomes 15.
      auto roundUp = [t](int64_t g) { return (g + t - 1) / t * t; };
      int64_t g = -1;
      // Prices that have strayed by less than half a percent still get a half percent of room, so
      // a quiet day is not blown up to the full height.
      if (dev == 0 || r <= 0 || 1 + 0.5 / 100 > static_cast<double>(dev + r) / r) {
        g = roundUp(static_cast<int64_t>(r * 0.5 / 100));
      } else {
        for (double s : {0.5, 2.0, 3.0, 4.0, 5.0, 7.0, 10.0, 15.0, 25.0, 50.0, 100.0, 200.0, 300.0, 500.0, 1000.0, 1150.0,
                         1300.0, 1500.0, 1650.0, 1800.0, 2000.0, 2300.0, 2500.0, 3000.0})
          if (r + dev < band(s)) {
            g = static_cast<int64_t>(r * s / 100);
            if (t >= 2) g = roundUp(g);
            break;
          }
      }
      if (g >= 0) {
        // The top has to be a valid price at least one step above the reference, and the low end
        // is its mirror image: r 10000 and top 10200 give 9800. Should the lookup answer the
        // reference itself, the next price above is taken, or the range would have no height.
        int top = steps.atOrAbove(static_cast<int>(r + std::max<int64_t>(g, t)));
        if (top == r) top = steps.above(r);
        *high = top;
        *low = 2 * static_cast<int64_t>(r) - top;
      }
      clampToLimits();
      return TRUE;
    }
    case 4:
      // A day with a single price would give an empty range, so it is opened by one step on each
      // side.
      if (*high == *low) {
        *high += steps.stepAt(static_cast<int>(*high));
        *low -= steps.stepAt(static_cast<int>(*high));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// Tells where the reference lies on the axis: 1 exactly in the middle, 2 elsewhere inside, 3
// outside, on an edge or missing.
int TickPricePosition(int reference, int top, int bottom, int symbolType, int decimals) {
  if (!IsValue(reference)) return 3;
  if (symbolType == 9) {
    if (!(bottom < reference && reference < top)) return 3;
    long long u = 1;
    for (int i = 0; i < decimals && i < 18; ++i) u *= 10;
    // For this type a bottom of exactly a tenth of a unit takes a further tenth off the lower
    // distance. With two decimals, reference 500 and bottom 10, the distance is 480, so a top of
    // 980 counts as centred.
    const long long tenth = u / 10;
    const long long below = static_cast<long long>(reference) - bottom - (bottom == tenth ? tenth : 0);
    return static_cast<long long>(top) - reference == below ? 1 : 2;
  }
  // Comparing twice the reference with the sum avoids halving an odd sum, and the 64-bit product
  // cannot overflow.
  if (2LL * reference == static_cast<long long>(top) + bottom) return 1;
  if (bottom < reference && reference < top) return 2;
  return 3;
}

IMPLEMENT_DYNCREATE(CTickChartWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickChartWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(kTickSecsDoneMsg, OnSecsDoneMsg)
  ON_MESSAGE(WM_TRADECENTER_DEAL_CHANGED, OnDealDataChanged)
END_MESSAGE_MAP()

CTickChartWnd::CTickChartWnd() { std::fill(std::begin(m_priceLabels), std::end(m_priceLabels), kTickNoValue); }

// The worker is stopped first because it was handed the stock key. OnDestroy may have done this
// already; a second StopJob finds no job and returns.
CTickChartWnd::~CTickChartWnd() {
  StopJob();
  ReleaseCompareKeys();
  CloseHoverHelp();
  ClearDealLists();
}

int CTickChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  // The cursor's two value tips (time and value) wait hidden for the data inspector.
  for (auto& tip : m_valueTips) {
    tip = std::make_unique<CToolYValueWnd>();
    if (!tip->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kValueTipId)) return -1;
  }
  // The tips name the lines under the mouse.
  EnableToolTips(TRUE);
  return 0;
}

BOOL CTickChartWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // The tool tip control may ask for its text in the ANSI or the Unicode form, so both codes lead
  // to the same answer.
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) return OnToolTipText(0, hdr, pResult);
  return CTickChildWnd::OnNotify(wParam, lParam, pResult);
}

void CTickChartWnd::OnDestroy() {
  // The worker ends before anything it reads goes.
  StopJob();
  ReleaseCompareKeys();
  CloseHoverHelp();
  UnregisterDealNotify();
  CTickChildWnd::OnDestroy();
}

// Blocks until the worker has ended and then drops its result. The count of waiting runs is left
// alone; InitChartDrawSecs clears it itself.
void CTickChartWnd::StopJob() {
  if (!m_pSecsJob) return;
  m_pSecsJob->StopAndJoin();
  m_pSecsJob.reset();
}

// ---- Data accessors -------------------------------------------------------------------------

// Each accessor forwards to the key as it is and answers what the key answers; without a key the
// counts are 0, the values the no-value marker and the texts "--".
int CTickChartWnd::GetTickCurrentIndex(CStockKey* key, int series) { return key ? key->GetTickCurrentIndex(series) : 0; }

int CTickChartWnd::GetTickField(CStockKey* key, int series, int index, int field) {
  return key ? static_cast<int>(key->GetTickField(series, index, field)) : kTickNoValue;
}

int CTickChartWnd::GetTickFieldString(CStockKey* key, int series, int index, int field, CString& text, int flag) {
  // Set before the key is asked, so the text still reads "--" when the key writes nothing.
  text = "--";
  return key ? static_cast<int>(key->GetTickFieldString(series, index, field, text, flag)) : kTickNoValue;
}

int CTickChartWnd::GetQuoteField(CStockKey* key, int field) {
  return key ? static_cast<int>(key->GetField(field)) : kTickNoValue;
}

int CTickChartWnd::GetQuoteFieldString(CStockKey* key, int field, CString& text, int flag) {
  text = "--";
  return key ? static_cast<int>(key->GetFieldString(field, text, flag)) : kTickNoValue;
}

BOOL CTickChartWnd::HasAverageSeries() {
  CStockKey* key = GetStockKey();
  return key && GetTickCurrentIndex(key, kTickAverageSeries) > 0;
}

// Setting 3 is drawn by tick outright; setting 1 counts as such only while DetermineAxisMode has
// switched the tick axis on.
BOOL CTickChartWnd::IsTickLineChart() {
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  return md->GetChart() == 3 || (md->GetChart() == 1 && m_bTickAxis);
}

// ---- Sessions and axis ----------------------------------------------------------------------

int CTickChartWnd::GetCloseExtraMinutes(CStockKey* key) {
  CTickModeData* md = GetTickModeData();
  const int type = key ? key->GetSymbolType() : 0;
  // BuildSessionTable asks once and uses the answer for the chart's own sessions, the related
  // symbols' and their merging, so that these tables are extended alike.
  if ((md && md->GetShowBenchmark()) || (type >= 2 && type <= 4) || type == 11 || type == 15) return 10;
  return 7;
}

// Rebuilds m_sessions, which carries all mapping between time and x, from the key's four trade
// times. Without a key the times are 0. OnNewTicks compares the table before and after to see
// whether the axis has moved.
void CTickChartWnd::BuildSessionTable(CStockKey* key) {
  int times[4] = {0, 0, 0, 0};
  if (key)
    for (int i = 0; i < 4; ++i) times[i] = key->GetTradeTime(i);
  const int extra = GetCloseExtraMinutes(key);
  m_sessions = BuildTickSessions(times, extra);
  // With the related list shown, the related symbols' sessions widen the chart's.
  CTickModeData* md = GetTickModeData();
  // Of the compare lists just number 1 widens the axis; with another list the chart keeps its own
  // symbol's hours.
  if (!md || !md->GetShowBenchmark() || GetCompareListIndex() != 1) return;
  std::vector<TickSessionTable> related;
  for (CStockKey* c : m_compareKeys) {
    if (!c) continue;
    int theirs[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) theirs[i] = c->GetTradeTime(i);
    related.push_back(BuildTickSessions(theirs, extra));
    // A symbol without a session would add nothing to the axis, so it is taken out of the merge
    // and logged by its ID.
    if (related.back().Count() == 0) {
      related.pop_back();
      CString id;
      c->GetID(id);
      CString text;
      text.Format("BenchMark Symbol (%s) gets no trade time section", static_cast<LPCSTR>(id));
      GoxMainLog()(64).Text(text);
    }
  }
  if (!related.empty()) m_sessions = MergeRelatedSessionTables(m_sessions, related, extra);
}

// Derives axis kind, volume mode, shown tick times and session table from the settings and the
// key. It has to run before InitChartDrawSecs, which sizes the buckets by the session length, and
// before the scales, which read the axis kind.
void CTickChartWnd::DetermineAxisMode() {
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  m_bTickAxis = md && md->GetChart() == 3;
  // The volume mode is settled before CalcFirstTick is called, since the layout that measures the
  // plot's width depends on it.
  const int volume = md ? md->GetVolume() : 1;
  // Setting 1 turns volumes off, 2 gives them an area below the prices (mode 1), and other values
  // lay them over the prices (mode 2).
  if (volume == 1 || !key || !TypeHasVolume(key->GetSymbolType())) m_nVolumeMode = 0;
  else m_nVolumeMode = volume == 2 ? 1 : 2;
  if (m_bTickAxis) {
    // Only the ticks that fit the plot are shown: their times, not the whole day's.
    if (m_nFirstTick < 0) CalcFirstTick();
    m_tickTimes.clear();
    const int n = GetTickCurrentIndex(key, m_nMainSeries);
    for (int i = std::max(m_nFirstTick, 0); i < n; ++i)
      m_tickTimes.push_back(static_cast<unsigned>(GetTickField(key, m_nMainSeries, i, SF_TIME)));
  }
  BuildSessionTable(key);
}

// Time 0 of the sessions does not fall on the plot's edge but after the inset, so x positions
// taken from this function and from LeadInX must not be mixed up.
int CTickChartWnd::XOfTime(unsigned t, const RECT& plot) const {
  return TickTimeToX(m_sessions, t, plot.left + TimeInset(plot), plot.right);
}

int CTickChartWnd::TimeInset(const RECT& plot) const {
  // The minute views keep a margin left of the first session for the lead-in at the reference
  // price; the tick-by-tick view (Chart 3) starts at the area's edge.
  auto* self = const_cast<CTickChartWnd*>(this);
  // A plot no wider than the margin does without it, as its left end would otherwise pass the
  // right one.
  if (m_bTickAxis || !self->GetTickModeData() || plot.right - plot.left <= kTimeInset) return 0;
  return kTimeInset;
}

// Maps the first session's start without the inset, which puts it left of XOfTime's answer for the
// same time; the stretch between the two is the lead-in.
int CTickChartWnd::LeadInX(const RECT& plot) const {
  return m_sessions.Count() == 0 ? plot.left : TickTimeToX(m_sessions, m_sessions.starts.front(), plot.left, plot.right);
}

// Ticks stand m_nTickStep pixels apart: with first tick 200 and step 2, tick 210 lies 21 pixels
// inside the plot. Those scrolled out, or all of them before a first tick is known, fall on the
// first column.
int CTickChartWnd::XOfTick(int i, const RECT& plot) const {
  if (i < m_nFirstTick || m_nFirstTick < 0) return plot.left + 1;
  return plot.left + 1 + (i - m_nFirstTick) * m_nTickStep;
}

// Without a usable layout the width is 0 and the first tick becomes -1, which DetermineAxisMode
// takes as a sign to try again.
void CTickChartWnd::CalcFirstTick() {
  CStockKey* key = GetStockKey();
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  TickChartLayout l;
  const int w = GetLayout(&l) ? static_cast<int>(l.pricePlot.right - l.pricePlot.left) : 0;
  m_nFirstTick = TickAxisFirstTick(n, w, m_nTickStep, m_nFirstTick);
}

// Chooses the first tick shown so that most repaints need not shift the picture. For a width of
// 401 and step 2, 159 ticks fill four fifths and 200 fill the plot. 100 ticks start at 0; 300
// ticks seen afresh start at 140. The view stays there until tick number 340, when 200 are shown,
// and then moves to 181.
int CTickChartWnd::TickAxisFirstTick(int n, int width, int step, int first) {
  // Fewer ticks than the remembered start means the series began again, so the old position is
  // forgotten.
  if (n < first || width <= 0) first = -1;
  if (n <= 0 || width <= 0) return -1;
  step = std::max(step, 1);
  // New ticks fill the plot up to its right edge; then the view moves so that the newest ticks
  // take four fifths of it again, and most deals repaint only their own stretch.
  const int fill = ((width - 1) * 80 / 100 - 1) / step, full = (width - 1) / step;
  if (n < fill) return 0;
  if (first == -1) first = std::max(n - fill - 1, 0);
  if (n - first >= full || n - first < fill) first = n - fill;
  return std::max(first, 0);
}

// ---- Seconds buckets ------------------------------------------------------------------------

int CTickChartWnd::GetWidestScreen() {
  // The buckets are as narrow as the widest monitor can show; without a monitor there is none.
  struct Widest {
    int count = 0, width = 0;
  } widest;
  // The primary screen's width is the starting value; the enumeration can raise it but not lower
  // it.
  widest.width = GetSystemMetrics(SM_CXSCREEN);
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT r, LPARAM data) -> BOOL {
        // EnumDisplayMonitors takes a plain function pointer, which a capturing lambda cannot
        // become, so the result travels through the LPARAM. Returning TRUE keeps the enumeration
        // going.
        auto* w = reinterpret_cast<Widest*>(data);
        ++w->count;
        if (r && r->right > r->left && r->bottom > r->top) w->width = std::max(w->width, static_cast<int>(r->right - r->left));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&widest));
  return widest.count > 0 ? widest.width : 0;
}

// Buckets of a minute or more would show no more than the minute series does, so chart 5 is then
// drawn from that series like the other minute views.
BOOL CTickChartWnd::IsSecsMode() {
  CTickModeData* md = GetTickModeData();
  return md && md->GetChart() == 5 && m_nMergeSecs < 60;
}

// Picks the bucket width from the widest screen and the session length and empties the buckets.
// Callers then fold the day again with UpdateSecsBuckets, since nothing is left of the old
// contents.
void CTickChartWnd::InitChartDrawSecs() {
  const int widest = GetWidestScreen();
  const int width = ChooseMergeSecs(widest, m_sessions.TotalLength());
  // Without a usable width the earlier width, buckets and job all stay as they are.
  if (width == 0) return;
  m_nMergeSecs = width;
  if (CStockKey* key = GetStockKey()) {
    CString id;
    key->GetID(id);
    GoxMainLog()(64).Write("[%s]TickChart InitChartDrawSecs MaxRes:%d MergeSecs:%d", id.GetString(), widest, width);
  }
  m_nPendingRuns = 0;
  m_nUsedBuckets = 0;
  const unsigned total = m_sessions.TotalLength();
  // One bucket more than the quotient takes the remainder and the closing second: 16200 seconds at
  // a width of 10 give 1621. From 60 seconds up no buckets are needed.
  m_uiBuckets.assign(width < 60 ? total / static_cast<unsigned>(width) + 1 : 0, CSecsBucket());
  // A job started for the old width is dropped here, together with its result; its buckets would
  // not match the new ones.
  StopJob();
}

void CTickChartWnd::BuildExcludedTicks() {
  // A trading event of the withdrawing kind names a deal of the main series by its index; the
  // buckets leave that deal out.
  m_excludedTicks.clear();
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int n = GetTickCurrentIndex(key, kEventSeries);
  if (n <= 0) return;
  CString withdrawn;
  withdrawn.LoadString(kStrWithdrawnDeal);
  // With an empty comparison text, events that carry no text would be taken for withdrawals, so
  // nothing is excluded then.
  if (withdrawn.IsEmpty()) return;
  for (int i = 0; i < n; ++i) {
    CString text;
    GetTickFieldString(key, kEventSeries, i, kTickEventText, text, 0);
    // The set holds tick indexes of the main series, not of the event series. It must be current
    // before a fold, which is why ReloadAll and OnHalpDataNotify build it first.
    if (text == withdrawn) m_excludedTicks.insert(GetTickField(key, kEventSeries, i, kTickEventIndex));
  }
}

namespace {
// The window's own view of the main series, for the UI-thread fold.
class CChartFoldSource : public ITickFoldSource {
 public:
  // Keeps bare pointers and reads the series live. The window, the key and the rules have to
  // outlive it, as they do in UpdateSecsBuckets, where rules and source sit on the same stack
  // frame.
  CChartFoldSource(CTickChartWnd* chart, int series, const TickFoldRules* rules)
      : m_c(chart), m_key(chart->GetStockKey()), m_s(series), m_rules(rules) {}
  int Count() const override { return m_c->GetTickCurrentIndex(m_key, m_s); }
  long Time(int i) const override { return m_c->GetTickField(m_key, m_s, i, SF_TIME); }
  long Price(int i) const override { return m_c->GetTickField(m_key, m_s, i, SF_PRICE); }
  long Volume(int i) const override { return m_c->GetTickField(m_key, m_s, i, SF_VOLUME); }
  // Tells whether the deal is left out, by its index, or lacks a valid time or a price valid for
  // the symbol's type. Positions are not shifted by a refused deal, so bucket tick numbers remain
  // series indexes.
  bool Usable(int i) const override {
    if (m_rules->excluded.count(i)) return false;
    return IsValidDaySeconds(static_cast<int>(Time(i))) &&
           IsValidPrice(static_cast<int>(Price(i)), m_rules->symbolType, m_rules->subType);
  }

 private:
  CTickChartWnd* m_c;
  CStockKey* m_key;
  int m_s;
  const TickFoldRules* m_rules;
};
}  // namespace

// Folds the ticks from start up to, but not including, count into the buckets. It answers 0 when
// the range or the series does not allow a fold, 1 when a bucket moved and 2 when the deals
// changed nothing.
int CTickChartWnd::UpdateSecsBuckets(int start, int count) {
  CStockKey* key = GetStockKey();
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  if (start < 0 || count < 0 || start >= count || !key || n == 0 || start > n || count > n) return 0;
  // For a long day the worker takes the full range and this call folds just the newest deal, so
  // the latest price is there at once. With 5000 deals that is index 4999; OnSecondsCalcDone joins
  // the two results.
  if (start == 0 && count > kWholeDayToWorker) {
    StartSecondsCalc();
    start = count - 1;
  }
  TickFoldRules rules;
  rules.symbolType = key->GetSymbolType();
  rules.subType = key->GetSubType();
  rules.excluded = m_excludedTicks;
  CChartFoldSource src(this, m_nMainSeries, &rules);
  CSecsFolder folder(src, m_sessions, m_nMergeSecs);
  bool changed = false;
  for (int j = start; j < count; ++j) {
    bool moved = false;
    if (folder.Fold(m_uiBuckets, j, &m_nUsedBuckets, &moved) >= 0 && moved) changed = true;
  }
  return changed ? 1 : 2;
}

// Starts a fold of the whole day in the background. One job runs at a time; the job gets its own
// bucket count, rules and session table, and its result is looked at when the window handles the
// end message.
void CTickChartWnd::StartSecondsCalc() {
  CStockKey* key = GetStockKey();
  if (!key || key->GetTickCurrentIndex(m_nMainSeries) == 0) return;
  // A request that comes while a job is recorded is counted, and OnSecondsCalcDone makes one new
  // run out of however many were counted.
  if (m_pSecsJob) {
    ++m_nPendingRuns;
    return;
  }
  TickFoldRules rules;
  rules.symbolType = key->GetSymbolType();
  rules.subType = key->GetSubType();
  rules.excluded = m_excludedTicks;
  m_pSecsJob = std::make_unique<CSecsJob>(key, m_nMergeSecs, static_cast<int>(m_uiBuckets.size()), rules, m_sessions);
  // The callback captures copies of the handle and the serial and not the window object. The
  // serial goes along in the message, so a job's end can be told from that of an earlier one.
  const HWND hwnd = m_hWnd;
  const WPARAM serial = ++m_nSecsJobSerial;
  // A job whose thread could not start stays recorded: later requests are only counted until
  // the buckets are sized anew.
  m_pSecsJob->Start([hwnd, serial] {
    if (!hwnd || !::PostMessage(hwnd, kTickSecsDoneMsg, serial, 0))
      GoxMainLog()(64).Text("CTickChartWnd::DoThreadProc PostMessage fails!");
  });
}

// Takes over the worker's buckets and adds what it could not know: deals that arrived while it
// ran. Say its last bucket began at tick 4980 and the series now has 5040; that bucket is emptied
// and ticks 4980 to 5039 are folded here.
void CTickChartWnd::OnSecondsCalcDone() {
  CStockKey* key = GetStockKey();
  if (m_pSecsJob) {
    // The message may arrive before the thread has quite ended; its buckets are read after the
    // join.
    m_pSecsJob->Join();
    if (m_pSecsJob->Completed()) {
      const std::vector<CSecsBucket>& worker = m_pSecsJob->Buckets();
      const int used = m_pSecsJob->UsedBuckets(), first = m_pSecsJob->FirstBucket();
      const int k = used - 1;
      // The sizes must match, for a result made for another bucket width cannot be laid over the
      // present ones.
      if (used > 0 && first >= 0 && k < static_cast<int>(worker.size()) && k < static_cast<int>(m_uiBuckets.size()) &&
          worker.size() == m_uiBuckets.size()) {
        // Both copies are taken before the vector is replaced. The earlier first tick of the two
        // is where the refold starts, so no deal of the shared bucket is lost.
        const CSecsBucket W = worker[static_cast<size_t>(k)], U = m_uiBuckets[static_cast<size_t>(k)];
        const unsigned from = U.InUse() ? std::min(U.nFirstTick, W.nFirstTick) : W.nFirstTick;
        m_uiBuckets = worker;
        // Emptied because all its deals are about to be folded again; left as it was, they would
        // be added on top of what it holds.
        m_uiBuckets[static_cast<size_t>(k)] = CSecsBucket();
        m_nUsedBuckets = std::max(m_nUsedBuckets, used);
        // The last bucket the worker touched and every deal that came while it ran are folded
        // again here.
        int n = GetTickCurrentIndex(key, m_nMainSeries);
        if (n == 0 && m_nUsedBuckets > 0) n = m_uiBuckets[static_cast<size_t>(m_nUsedBuckets - 1)].nEndTick;
        if (static_cast<int>(from) < n) UpdateSecsBuckets(static_cast<int>(from), n);
      }
    }
    // The job must be gone before a waiting run is started, or StartSecondsCalc would merely count
    // the request again.
    m_pSecsJob.reset();
    if (m_nPendingRuns > 0) {
      m_nPendingRuns = 0;
      StartSecondsCalc();
    }
  }
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Scales ---------------------------------------------------------------------------------

void CTickChartWnd::ResetChartState(BOOL clearAverage) {
  m_nFirstTick = -1;
  m_tickTimes.clear();
  // These two values mean that no range is known yet. CalcPriceValue then accepts the next range
  // as it comes instead of widening the old one, and CalcPriceLabels just reserves width.
  m_nPriceTop = INT_MIN;
  m_nPriceBottom = INT_MAX;
  m_nVolumeMax = 0;
  if (clearAverage) m_avgPoints.clear();
}

// Falls back on the day's first valid deal price when the key has no reference. Type 6 with
// subtype 1 may have a reference of 0 or below; for the rest it must be at least 1. Without either
// source the answer is the no-value marker.
int CTickChartWnd::GetReferencePrice(CStockKey* key) {
  if (!key) return kTickNoValue;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  const long r = key->GetField(SF_REFERENCE);
  if (IsValue(r) && (r >= 1 || (type == 6 && sub == 1))) return static_cast<int>(r);
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  for (int i = 0; i < n; ++i) {
    const long p = GetTickField(key, m_nMainSeries, i, SF_PRICE);
    if (IsValidPrice(static_cast<int>(p), type, sub)) return static_cast<int>(p);
  }
  return kTickNoValue;
}

// Works out the price axis in stages: choice of scale kind, extremes of the shown prices, a range
// around the reference, half a percent of room, then cuts to limits and valid prices. A FALSE
// return leaves the stored range untouched. The changed flag tells callers that the y position of
// every price has moved.
BOOL CTickChartWnd::CalcPriceValue(BOOL* changed) {
  *changed = FALSE;
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!md || !key) return FALSE;
  const int oldTop = m_nPriceTop, oldBottom = m_nPriceBottom;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  const int up = static_cast<int>(key->GetField(SF_UPLIMIT)), down = static_cast<int>(key->GetField(SF_DOWNLIMIT));
  int kind = 0, subKind = 0;
  if (!TickPriceScaleKind(md->GetYScale(), type, up, down, &kind, &subKind)) return FALSE;
  const int ref = GetReferencePrice(key);
  // A spread of 0 is lifted to 1, since the range functions divide by the step or need it to move
  // on.
  const std::function<int(int)> spread = [key](int p) { return std::max(key->FindSpread(p), 1); };
  // Deliberately the wrong way round, so the first valid price taken sets both ends.
  int64_t top = INT_MIN, bottom = INT_MAX;
  auto take = [&](long p) {
    if (!IsValidPrice(static_cast<int>(p), type, sub)) return;
    top = std::max<int64_t>(top, p);
    bottom = std::min<int64_t>(bottom, p);
  };
  // A limit scale without a pair of limits cannot be drawn; it becomes an automatic one that keeps
  // the extremes as seen.
  if (kind == 2) {
    if (IsValue(up) && up != 0 && IsValue(down) && down != 0) {
      top = up;
      bottom = down;
    } else {
      kind = 3;
      subKind = 4;
    }
  }
  if (kind == 3) {
    // The automatic range is built around the reference, so without one there is no scale to
    // offer.
    if (!IsValue(ref)) return FALSE;
    if (m_bTickAxis) {
      const int n = GetTickCurrentIndex(key, m_nMainSeries);
      for (int i = std::max(m_nFirstTick, 0); i < n; ++i) take(GetTickField(key, m_nMainSeries, i, SF_PRICE));
    } else {
      TakeTimePrices(key, take);
    }
    // The scan of the day from its first minute starts at the reference price, and the
    // tick-by-tick view takes it in at the end: either way the reference line stays in view
    // however far the deals have run.
    take(ref);
    if (md->GetShowCDP()) TakeCdpPrices(key, up, down, take);
    // The shown compare symbols widen the range by their own, on this symbol's scale.
    if (md->GetShowBenchmark()) {
      const long date = key->GetField(3);
      for (CStockKey* c : m_compareKeys) {
        const int cRef = c ? GetReferencePrice(c) : kTickNoValue;
        if (!c || c->GetField(3) != date || !IsValue(cRef)) continue;
        const int cType = c->GetSymbolType(), cSub = c->GetSubType();
        const bool secs = IsSecsMode() || m_bTickAxis;
        const int series = secs ? m_nMainSeries : m_nQuoteSeries, n = c->GetTickCurrentIndex(series);
        // By minute the bars' highs and lows count, so a peak inside a minute widens the scale; in
        // the views made of deals the deal price serves as both.
        const int fields[2] = {secs ? SF_PRICE : SF_BARHIGH, secs ? SF_PRICE : SF_BARLOW};
        int64_t cHigh = INT64_MIN, cLow = INT64_MAX;
        for (int i = m_bTickAxis ? std::max(m_nFirstTick, 0) : 0; i < n; ++i)
          for (int f : fields) {
            const long v = c->GetTickField(series, i, f);
            if (!IsValidPrice(static_cast<int>(v), cType, cSub)) continue;
            cHigh = std::max<int64_t>(cHigh, v);
            cLow = std::min<int64_t>(cLow, v);
          }
        // Still reversed, which means the compare symbol had no valid price in the range looked
        // at.
        if (cHigh < cLow) continue;
        for (int64_t v : {std::max<int64_t>(cHigh, 0), std::max<int64_t>(cLow, 0)}) {
          const double scaled = ScaleCompareValue(c, static_cast<double>(v));
          top = std::max<int64_t>(top, static_cast<int64_t>(scaled));
          bottom = std::min<int64_t>(bottom, static_cast<int64_t>(scaled));
        }
      }
    }
    TickPriceSteps steps;
    steps.stepAt = [key](int p) { return std::max(key->FindSpread(p), 1); };
    steps.atOrAbove = [key](int v) { return key->CheckUpperPrice(v); };
    steps.above = [key](int p) { return key->FindUpperPrice(p); };
    if (!TickAutoPriceRange(subKind, ref, up, down, steps, &top, &bottom)) return FALSE;
    if (subKind == 4 && type == 17) {
      int high = static_cast<int>(top), low = static_cast<int>(bottom);
      TickRoundRangeForType17(spread, &high, &low);
      top = high;
      bottom = low;
    }
    // Half a percent of room each side, on valid prices (a negative price on the ladder mirrored
    // about zero), within the day's limits.
    top = key->FindUpperPrice2(static_cast<int>(static_cast<double>(top) * (top > 0 ? 1.005 : 0.995)));
    // Multiplying alone would go the wrong way below zero, hence the second factor: a top of -1000
    // becomes -995, which is higher, and a negative bottom is multiplied by 1.005.
    bottom = key->FindLowerPrice2(static_cast<int>(static_cast<double>(bottom) * (bottom > 0 ? 0.995 : 1.005)));
    // The added room may have gone past the day's limits, where no deal can be, so the range is
    // cut to them once more.
    if (IsValue(up) && up != 0 && IsValue(down) && down != 0) {
      top = std::min<int64_t>(top, up);
      bottom = std::max<int64_t>(bottom, down);
    }
    // The axis ends at the lowest price step above zero, except for the one kind of symbol whose
    // prices may be zero or negative.
    if (!(type == 6 && sub == 1)) bottom = std::max<int64_t>(bottom, std::max(key->FindSpread(0), 1));
    if (type == 2 || type == 3 || type == 4 || type == 15) {
      // Index-like prices: the scale ends on the fourth significant digit of the bottom.
      int64_t step = 1;
      // A bottom of 1734560 takes three divisions to fall below 10000, so the step is 1000: the
      // bottom goes down to 1734000, and a top of 1761230 goes up to 1762000.
      for (int64_t v = bottom; v >= 10000; v /= 10) step *= 10;
      if (step > 1) {
        top = (top + step - 1) / step * step;
        bottom = bottom / step * step;
      }
    }
    if (md->GetYScale() == 1) {
      // Unlike the cut above, this one works on either limit alone, for a symbol that has just one
      // of them.
      if (IsValue(up) && (up > 0 || (type == 6 && sub == 1))) top = std::min<int64_t>(top, up);
      if (IsValue(down) && (down > 0 || (type == 6 && sub == 1))) bottom = std::max<int64_t>(bottom, down);
    }
  } else if (kind == 4) {
    int high = 0, low = 0;
    if (!TickPercentRange(ref, md->GetPercent(), FALSE, spread, &high, &low)) return FALSE;
    // A wide percentage could take the low end to zero or below, so the same floor as in the
    // automatic scale applies.
    if (!(type == 6 && sub == 1)) low = std::max(low, std::max(key->FindSpread(0), 1));
    if (type == 17) TickRoundRangeForType17(spread, &high, &low);
    top = high;
    bottom = low;
  } else if (kind != 2) {
    return FALSE;
  }
  int newTop = static_cast<int>(std::min<int64_t>(top, INT_MAX)), newBottom = static_cast<int>(std::max<int64_t>(bottom, INT_MIN + 1));
  // By minute and by seconds the range only widens through the day: an old 9800 to 10200 and a new
  // 9700 to 10150 make 9700 to 10200. The tick view follows the ticks shown, so there it may
  // shrink. ResetChartState is the way to let the others shrink.
  if (!m_bTickAxis && oldTop != INT_MIN && oldBottom != INT_MAX && oldTop >= oldBottom) {
    newTop = std::max(newTop, oldTop);
    newBottom = std::min(newBottom, oldBottom);
    *changed = newTop != oldTop || newBottom != oldBottom;
  } else {
    *changed = newTop != oldTop || newBottom != oldBottom;
  }
  m_nPriceTop = newTop;
  m_nPriceBottom = newBottom;
  return TRUE;
}

void CTickChartWnd::TakeCdpPrices(CStockKey* key, int up, int down, const std::function<void(long)>& take) {
  const int exchange = key->GetExchID();
  const bool limits = IsValue(up) && up > 0 && IsValue(down) && down > 0;
  if ((exchange != 1 && exchange != 8 && exchange != 9) || !limits) {
    // Without a daily band the outer two levels stretch the scale.
    if (IsValue(m_cdp[0].value)) take(m_cdp[0].value);
    if (IsValue(m_cdp[3].value)) take(m_cdp[3].value);
    return;
  }
  // With a daily band a level outside the limits is left out, since stretching the scale to it
  // would show prices that cannot trade.
  for (const CTickCdpLine& c : m_cdp)
    if (IsValue(c.value) && c.value >= down && c.value <= up) take(c.value);
}

void CTickChartWnd::TakeTimePrices(CStockKey* key, const std::function<void(long)>& take) {
  const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
  for (int i = 0; i < n; ++i) {
    take(GetTickField(key, m_nQuoteSeries, i, SF_HIGH));
    take(GetTickField(key, m_nQuoteSeries, i, SF_LOW));
  }
  // The key's current price is added in case it has gone beyond the minute rows.
  take(key->GetField(SF_PRICE));
}

// Finds the largest volume of the series behind the bars. The return value tells whether this scan
// met any volume at all; m_nVolumeMax may be larger, as it does not fall during the day outside
// the tick view. The sum of both flags' callers' state is not touched here beyond changed.
BOOL CTickChartWnd::CalcVolumeScale(BOOL* changed) {
  CStockKey* key = GetStockKey();
  *changed = FALSE;
  if (m_nVolumeMode == 0) return FALSE;
  int64_t max = 0;
  if (m_bTickAxis) {
    // Over all the day's ticks, not only those scrolled into view: the bars keep one scale
    // while the user scrolls.
    const int n = GetTickCurrentIndex(key, m_nMainSeries);
    for (int i = 0; i < n; ++i) {
      const long v = GetTickField(key, m_nMainSeries, i, SF_VOLUME);
      if (IsValue(v)) max = std::max<int64_t>(max, v);
    }
  } else {
    const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
    for (int i = 0; i < n; ++i) {
      const long v = GetTickField(key, m_nQuoteSeries, i, SF_VOLUME);
      if (IsValue(v)) max = std::max<int64_t>(max, v);
    }
  }
  // The tick view's top is the largest volume of the day's ticks. By minute, and in the seconds buckets
  // drawn over the minutes, the top is the largest minute's volume and only grows through the
  // day, so the bars never jump as buckets come and go.
  const int want = static_cast<int>(std::min<int64_t>(max, INT_MAX));
  if (m_bTickAxis) {
    *changed = want != m_nVolumeMax;
    m_nVolumeMax = want;
  } else if (want > m_nVolumeMax) {
    *changed = TRUE;
    m_nVolumeMax = want;
  }
  return max > 0;
}

// The line height is a unit of the whole layout, so a font that reports none is given 12 pixels.
int CTickChartWnd::DigitHeight(CDC* dc) {
  const int h = GetFontHeight(dc, 1, FALSE, FALSE);
  return h > 0 ? h : 12;
}

int CTickChartWnd::DigitWidth(CDC* dc, const CString& text) { return GetTextWidthCached(dc, 1, text, FALSE); }

// Computes the areas anew at each call from the client size, the bands and the stored label
// widths. Nothing is cached, so the result is as current as the last CalcPriceLabels. FALSE means
// no window or too little room, and the rectangles are then empty.
BOOL CTickChartWnd::GetLayout(TickChartLayout* out) {
  *out = TickChartLayout();
  if (!m_hWnd) return FALSE;
  RECT client;
  GetClientRect(&client);
  CClientDC dc(this);
  // Both bands are asked with the full client area, before either cuts it down. The min and max
  // that follow keep top from passing bottom when the bands need more than there is.
  const int bottomBand = std::max(0, CalcBottomBand(&dc, client));
  client.top = std::min(client.bottom, client.top + std::max(0, CalcTopBand(&dc, client)));
  client.bottom = std::max(client.top, client.bottom - bottomBand);
  const int e = DigitHeight(&dc), w = DigitWidth(&dc, CString("00:00"));
  CTickModeData* md = GetTickModeData();
  const BOOL cdp = md && md->GetShowCDP();
  return CalcTickChartLayout(client, e, w, m_nVolumeMode, m_nPriceLabelWidth, m_nVolumeLabelWidth, cdp,
                             cdp ? DigitWidth(&dc, CString("*")) * 3 / 2 : 0, m_nSplitY, out, IsIndicatorShown());
}

// Fills the price labels and, from them, the widths of the label columns and the split between
// prices and overlaid volumes. The layout it reads depends on the widths it writes, which is why
// RecalcAllLabels calls it twice. A caller needs a price range from CalcPriceValue first.
void CTickChartWnd::CalcPriceLabels(CDC* dc) {
  std::fill(std::begin(m_priceLabels), std::end(m_priceLabels), kTickNoValue);
  m_nSplitY = -1;
  m_nSplitRef = kTickNoValue;
  CStockKey* key = GetStockKey();
  // Before the axis has labels of its own its band takes the width they will need: a ratio's
  // digits, or the reference price's text.
  const int ratioWidth = DigitWidth(dc, "00.00");
  const int placeholder = ratioWidth + DigitWidth(dc, "0");
  const BOOL ratio = IsPercentLabel();
  const int ref = key ? GetReferencePrice(key) : kTickNoValue;
  const BOOL hasRef = key && IsValidPrice(ref, key->GetSymbolType(), key->GetSubType());
  if (!key || (ratio && !hasRef)) m_nPriceLabelWidth = placeholder;
  if (!key) return;
  // No range yet, or one that is all zero: just the column width is set here, and the labels keep
  // the no-value marker.
  if (m_nPriceTop == INT_MIN || m_nPriceBottom == INT_MAX || m_nPriceTop < m_nPriceBottom ||
      (m_nPriceTop == 0 && m_nPriceBottom == 0)) {
    if (ratio) m_nPriceLabelWidth = hasRef ? ratioWidth : placeholder;
    else m_nPriceLabelWidth = hasRef ? DigitWidth(dc, FormatPriceLabel(key, ref)) : 0;
    return;
  }
  TickChartLayout l;
  GetLayout(&l);
  const int e = DigitHeight(dc);
  int width = 0;
  // A chart of its own grid (the rate charts) fills the labels itself.
  if (!FillPriceGrid(dc, l.pricePlot, e, m_priceLabels)) {
    // Cleared again because the refused grid may have written some entries before giving up.
    std::fill(std::begin(m_priceLabels), std::end(m_priceLabels), kTickNoValue);
    CTickModeData* md = GetTickModeData();
    const BOOL percentBand = md && md->GetYScale() == 4;
    int bandHigh = 0, bandLow = 0;
    const BOOL band = percentBand &&
                      TickPercentRange(GetReferencePrice(key), md->GetPercent(), TRUE,
                                       [key](int p) { return key->FindSpread(p); }, &bandHigh, &bandLow);
    if (m_nPriceTop != m_nPriceBottom) {
      // The grid scheme of the symbol's scale class, spaced on this chart's linear price axis.
      const int high = m_nPriceTop, low = m_nPriceBottom, type = key->GetSymbolType();
      // A percent scale labels only the exact band, which lies within the range's valid prices.
      if (band) {
        // Both ends are mapped against this untouched copy; if the new top were used for the
        // bottom's calculation, that label would land in the wrong row.
        const RECT whole = l.pricePlot;
        if (bandHigh != high) l.pricePlot.top = TickValueToY(bandHigh, low, high, whole.top, whole.bottom);
        // TickValueToY answers a row inside the area, while a rectangle's bottom is the row after
        // the last.
        if (bandLow != low) l.pricePlot.bottom = TickValueToY(bandLow, low, high, whole.top, whole.bottom) + 1;
      }
      // Without a reference the middle stands in, written so that the sum of two large prices
      // cannot overflow.
      const int r = IsValue(ref) ? ref : low + (high - low) / 2;
      // The axis splits at the reference where that maps otherwise than the linear axis.
      if (TickPriceScaleClass(type) == 0 && hasRef && TickSplitDiffersFromLinear(high, low, ref, type)) m_nSplitRef = ref;
      const BOOL linear = m_nSplitRef == kTickNoValue;
      std::vector<int> grid;
      switch (TickPriceScaleClass(type)) {
        case 1:
          grid = TickIndexGrid(l.pricePlot.top, l.pricePlot.bottom, e, high, low, r, type, TRUE);
          break;
        case 2:
          grid = TickDecimalGrid(l.pricePlot.top, l.pricePlot.bottom, e, high, low, key->GetDecimalPt());
          break;
        default: {
          TickPriceRules rules;
          rules.step = [key](int v) { return key->FindSpread(v); };
          rules.checkUpper = [key](int v) { return key->CheckUpperPrice(v); };
          rules.checkLower = [key](int v) { return key->CheckLowerPrice(v); };
          grid = TickSplitGrid(l.pricePlot.top, l.pricePlot.bottom, e, high, low, r, type, rules, linear);
          break;
        }
      }
      // The label array has a fixed size; surplus grid lines are dropped and unused entries keep
      // the marker that ends up skipped.
      for (size_t i = 0; i < grid.size() && i < std::size(m_priceLabels); ++i) m_priceLabels[i] = grid[i];
      // Volumes overlaid on the prices start below the labels that matter most.
      if (m_nVolumeMode == 2)
        m_nSplitY = TickRefLineY(TickPriceScaleClass(type), l.pricePlot.top, l.pricePlot.bottom, grid, high, low);
    } else if (band && bandHigh != bandLow) {
      m_priceLabels[0] = m_nPriceTop;
    }
  }
  for (int v : m_priceLabels)
    if (v != kTickNoValue) width = std::max(width, DigitWidth(dc, PriceLabelText(key, v)));
  // The range's ends are the widest labels the axis can take, even while the plot is too low for them.
  if (m_nPriceTop != m_nPriceBottom)
    for (int v : {m_nPriceTop, m_nPriceBottom}) width = std::max(width, DigitWidth(dc, PriceLabelText(key, v)));
  m_nPriceLabelWidth = ratio && !hasRef ? placeholder : width;
  if (m_nVolumeMode != 0) {
    // A logarithmic axis ends at a power of ten, up to two digits longer than the largest volume.
    const int64_t widest = static_cast<int64_t>(m_nVolumeMax) * (IsLinearVolumeScale() ? 1 : 100);
    // With a largest volume of 5000 a logarithmic axis is measured for 500000, so the column need
    // not widen when the axis top jumps to the next power of ten.
    m_nVolumeLabelWidth = DigitWidth(dc, VolumeLabelText(key, widest));
  } else {
    m_nVolumeLabelWidth = 0;
  }
}

// Builds the points of the average line. Each holds a row number of the minute series in x and a
// price in y; DrawSeries looks the time up by that row, so the average series and the minute
// series must run row by row.
void CTickChartWnd::CalcAverageLine() {
  CStockKey* key = GetStockKey();
  m_avgPoints.clear();
  if (HasAverageSeries()) {
    // The library's average at each minute bar's end, one row a bar.
    const int rows = GetTickCurrentIndex(key, kTickAverageSeries);
    for (int i = 0; i < rows; ++i) {
      const long avg = GetTickField(key, kTickAverageSeries, i, SF_AVGPRICE);
      if (IsValue(avg) && avg > 0) m_avgPoints.push_back(POINT{i, static_cast<int>(avg)});
    }
    return;
  }
  const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
  int64_t volume = 0, turnover = 0;
  for (int i = 0; i < n; ++i) {
    const long p = GetTickField(key, m_nQuoteSeries, i, SF_PRICE), v = GetTickField(key, m_nQuoteSeries, i, SF_VOLUME);
    if (!IsValue(p) || !IsValue(v) || v <= 0) continue;
    // The sums run on over the day: 2 units at 100 and then 1 at 103 make 303 / 3 = 101. Rows
    // without a price or volume add no point, and the line passes over them.
    volume += v;
    turnover += static_cast<int64_t>(p) * v;
    // The running average is truncated to a whole price unit, as the average series is.
    m_avgPoints.push_back(POINT{i, static_cast<int>(turnover / volume)});
  }
}

// Brings ranges and labels up to date, in the order the data needs: first tick, price range,
// volume range, labels. With a null dc it measures on a device context of its own.
void CTickChartWnd::RecalcAllLabels(CDC* dc) {
  CStockKey* key = GetStockKey();
  CClientDC own(m_hWnd ? this : nullptr);
  CDC* use = dc ? dc : &own;
  if (m_bTickAxis) CalcFirstTick();
  BOOL changed = FALSE;
  CalcPriceValue(&changed);
  CalcVolumeScale(&changed);
  // The label widths shape the plot, whose height sets how many labels fit: twice settles it.
  CalcPriceLabels(use);
  CalcPriceLabels(use);
  // OnNewTicks counts from here, so that it repaints from the last point the chart already shows.
  m_nDrawnTicks = GetTickCurrentIndex(key, m_bTickAxis ? m_nMainSeries : m_nQuoteSeries);
}

// Loads everything anew for the current key. The order matters: compare keys feed the session
// table, the excluded ticks must be known before a fold, the axis mode gives the buckets their
// length, and the CDP levels have to be there when RecalcAllLabels works out the price range.
void CTickChartWnd::ReloadAll() {
  CStockKey* key = GetStockKey();
  if (key) m_nLastStatus = static_cast<int>(key->GetField(SF_STATE));
  ResetChartState(TRUE);
  ReloadCompareKeys();
  LoadAlertPrices();
  RegisterDealNotify();
  LoadDealMarks();
  LoadCdpLines(key);
  SubscribeSideSeries(key, FALSE);
  BuildExcludedTicks();
  CalcAverageLine();
  DetermineAxisMode();
  InitChartDrawSecs();
  if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
  RecalcAllLabels(nullptr);
  UpdateIndicator(TRUE);
}

// A smaller reload for the same key: the range may shrink and the sessions are read again, while
// compare keys, CDP lines and buckets stay. Callers refill the buckets themselves.
void CTickChartWnd::RecalcAxisAndLabels() {
  ResetChartState(TRUE);
  CalcAverageLine();
  DetermineAxisMode();
  RecalcAllLabels(nullptr);
  UpdateIndicator(TRUE);
}

// ---- Notices from the pane ------------------------------------------------------------------

void CTickChartWnd::OnShowChanged(BOOL show) {
  CStockKey* key = GetStockKey();
  if (show) {
    // The series is requested before the reload, so that ReloadAll reads from a subscribed series.
    if (key) key->UpdateTick(m_nQuoteSeries, 0, 0);
    ReloadAll();
    if (m_hWnd) Invalidate(FALSE);
  } else {
    // A hidden chart gives up its worker, compare keys and subscriptions. OnHalpDataNotify returns
    // early while the window is not visible, and showing it again goes through a full reload.
    StopJob();
    ReleaseCompareKeys();
    m_pCondEvaluator.reset();
    ShowValueTips(POINT{0, 0}, FALSE);
    CloseHoverHelp();
    UnregisterDealNotify();
    if (key) key->RemoveTickID(m_nQuoteSeries);
    // The odd-lot deals stay: the odd-lot windows read them from the same key.
    if (CTickModeData* md = GetTickModeData(); md && key) {
      // The same conditions as in SubscribeSideSeries, so what is given back here is what was
      // asked for there. The two must be changed together.
      if (md->GetShowAvgLine() || md->GetShowPriceDiff()) key->RemoveTickID(kTickAverageSeries);
      if (md->GetOddPriceDif()) key->RemoveTickID(kTickOddDifSeries);
    }
  }
}

// Requests the extra series the settings call for. With dropUnwanted the average and odd-lot
// difference series that are no longer wanted are given back, as after a change of settings; a
// reload leaves them.
void CTickChartWnd::SubscribeSideSeries(CStockKey* key, BOOL dropUnwanted) {
  CTickModeData* md = GetTickModeData();
  if (!md || !key) return;
  const bool average = md->GetShowAvgLine() || md->GetShowPriceDiff();
  if (md->GetOddPrice()) key->UpdateTick(TS_ODD, 0, 0);
  if (average)
    key->UpdateTick(kTickAverageSeries, 0, 0);
  else if (dropUnwanted)
    key->RemoveTickID(kTickAverageSeries);
  if (md->GetOddPriceDif())
    key->UpdateTick(kTickOddDifSeries, 0, 0);
  else if (dropUnwanted)
    key->RemoveTickID(kTickOddDifSeries);
}

void CTickChartWnd::OnSymbolChanged() {
  CStockKey* key = GetStockKey();
  if (key) {
    key->UpdateTick(m_nQuoteSeries, 0, 0);
    m_nLastStatus = static_cast<int>(key->GetField(SF_STATE));
  }
  CloseHoverHelp();
  ReloadAll();
  if (m_hWnd) Invalidate(FALSE);
}

// For settings that change neither the series nor the buckets. The price range is not reset, so
// outside the tick view it can only widen here.
void CTickChartWnd::OnSettingsChanged() {
  LoadCdpLines(GetStockKey());
  DetermineAxisMode();
  RecalcAllLabels(nullptr);
  if (m_hWnd) Invalidate(FALSE);
}

// The chart type may have changed, so range, subscriptions, average, sessions and buckets are all
// worked out again, in the same order as in ReloadAll.
void CTickChartWnd::OnChartSettingsChanged() {
  CStockKey* key = GetStockKey();
  ResetChartState(FALSE);
  ReloadCompareKeys();
  SubscribeSideSeries(key, TRUE);
  CalcAverageLine();
  DetermineAxisMode();
  InitChartDrawSecs();
  if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
  RecalcAllLabels(nullptr);
  UpdateIndicator(TRUE);
  if (m_hWnd) Invalidate(FALSE);
}

// Rebuilds the picture from the data the key holds now, without reloading alerts or deal marks,
// and has it painted before it returns.
void CTickChartWnd::RedrawNow() {
  CStockKey* key = GetStockKey();
  CloseHoverHelp();
  // A tool bound here is bound again and follows the newest deal from the fresh data on.
  if (CDrawToolMgr* mgr = m_hWnd ? GetToolMgr() : nullptr; mgr && mgr->IsCurrentToolBoundTo(this)) {
    ReleaseTool();
    BindCurrentTool();
    SetFollowLastBar(TRUE);
  }
  ResetChartState(TRUE);
  // The compare symbols' lines are read afresh too.
  if (CTickModeData* md = GetTickModeData(); md && md->GetShowBenchmark())
    for (CStockKey* c : m_compareKeys) {
      if (!c) continue;
      c->ClearBuffer(1);
      c->UpdateQuote();
      c->UpdateData(1);
    }
  LoadCdpLines(key);
  CalcAverageLine();
  DetermineAxisMode();
  InitChartDrawSecs();
  if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
  RecalcAllLabels(nullptr);
  if (key) m_nLastStatus = static_cast<int>(key->GetField(SF_STATE));
  if (m_hWnd) {
    Invalidate(FALSE);
    // UpdateWindow paints at once instead of waiting for the next paint message.
    UpdateWindow();
  }
}

BOOL CTickChartWnd::IsUnderCursor() { return IsCursorInWindow(); }

// Tells whether a notification is about this symbol and a series the chart reads. The series count
// stands at byte 20 and the 16-bit series numbers from byte 24, two bytes each, so the third is at
// 28. A list change carries its single series at byte 20.
BOOL CTickChartWnd::ConcernsSeries(WPARAM kind, LPARAM data) {
  CStockKey* key = GetStockKey();
  if (!key || !data) return FALSE;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const CString sym(rec->Symbol());
  // The symbol may be named by either of the key's IDs. An empty second ID is passed over, since a
  // record without a symbol would match it.
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  auto wanted = [&](int s) { return s == m_nMainSeries || s == m_nQuoteSeries || s == 55 || s == 60 || s == 62; };
  if (kind == HALPS_TICKRESET || kind == HALPS_SYMBOLTICK) {
    // The count comes from the record, so it is held to the number of series such a record can
    // carry before the loop reads them. A count of 0 names no series and is taken to concern them
    // all.
    const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
    if (n == 0) return TRUE;
    for (int i = 0; i < n; ++i)
      if (wanted(rec->GetInt16(24 + 2 * i))) return TRUE;
    return FALSE;
  }
  if (kind == HALPS_SYMBOLTICKLISTCHANGE) return wanted(rec->GetInt16(20));
  return FALSE;
}

// Brings the chart's state up to the newest deal and returns the area to repaint: a narrow stretch
// if nothing has moved, otherwise the whole client. An empty rectangle means there is nothing to
// paint.
RECT CTickChartWnd::OnNewTicks() {
  CStockKey* key = GetStockKey();
  RECT client = {0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  // A copy, because DetermineAxisMode overwrites the table. If the hours have changed every x is
  // different, and the buckets are sized and filled again.
  const TickSessionTable before = m_sessions;
  DetermineAxisMode();
  bool whole = false;
  if (m_sessions != before) {
    InitChartDrawSecs();
    if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
    whole = true;
  } else if (IsSecsMode()) {
    // The fold resumes one tick before the end of the last bucket in use. With no bucket yet it
    // starts at 0, which for a long day hands the work to the worker.
    const int e = m_nUsedBuckets > 0 ? m_uiBuckets[static_cast<size_t>(m_nUsedBuckets - 1)].nEndTick : 0;
    UpdateSecsBuckets(std::max(e - 1, 0), GetTickCurrentIndex(key, m_nMainSeries));
  }
  if (m_bTickAxis) {
    // When the first tick moves, every tick shown changes its column, so a stretch would not be
    // enough.
    const int old = m_nFirstTick;
    CalcFirstTick();
    if (old != m_nFirstTick) whole = true;
  }
  // An index's deals from the end of its first session on (its closing figures) repaint the
  // whole chart.
  if (key && key->GetSymbolType() == 2) {
    const int series = m_bTickAxis ? m_nMainSeries : m_nQuoteSeries;
    const int n = GetTickCurrentIndex(key, series);
    // The last four digits are the session's end as hours and minutes: 1330 is compared as 13 *
    // 3600 + 30 * 60 = 48600 seconds.
    const int firstEnd = key->GetTradeTime(0) % 10000;
    const long t = n > 0 ? GetTickField(key, series, n - 1, SF_TIME) : kTickNoValue;
    if (IsValue(t) && t > 0 && firstEnd > 0 && t >= (firstEnd / 100) * 3600L + (firstEnd % 100) * 60L) whole = true;
  }
  CalcAverageLine();
  BOOL priceChanged = FALSE, volumeChanged = FALSE;
  CPaintStepTimer priceTimer;
  const BOOL priced = CalcPriceValue(&priceChanged);
  LogStepIfSlow(priceTimer, "TickChartWnd CalcPriceValue");
  if (!priced) return client;
  CPaintStepTimer volumeTimer;
  CalcVolumeScale(&volumeChanged);
  if (m_nVolumeMode == 1) LogStepIfSlow(volumeTimer, "TickChartWnd CalcVolSepLabel");
  if (m_nVolumeMode == 2) LogStepIfSlow(volumeTimer, "TickChartWnd CalcVolOverLabel");
  const int series = m_bTickAxis ? m_nMainSeries : m_nQuoteSeries;
  const int n = GetTickCurrentIndex(key, series);
  // The last row already drawn is included, because its value may have changed and the new segment
  // starts there: with 120 rows drawn and 121 now, from is 119. The minimum covers a series that
  // has become shorter.
  const int from = std::min(m_nDrawnTicks, n) - 1;
  m_nDrawnTicks = n;
  if (priceChanged || volumeChanged || whole) {
    CClientDC dc(this);
    CalcPriceLabels(&dc);
    return client;
  }
  // Only the stretch from the last point drawn to the newest one changes.
  TickChartLayout l;
  if (!GetLayout(&l)) return client;
  if (IsSecsMode()) return {l.pricePlot.left, l.chart.top, l.chart.right, l.chart.bottom + 1};
  RECT out = NewTicksStretch(l, series, from, n);
  // An empty stretch is returned before it is padded; OnHalpDataNotify reads its missing width as
  // nothing to repaint.
  if (out.right <= out.left) return out;
  // A thick line at the highest or lowest price reaches past its area by its width.
  CTickModeData* md = GetTickModeData();
  const int lw = std::max(md ? md->GetLineWidth() : 1, 1);
  out.top = std::max(static_cast<int>(client.top), static_cast<int>(out.top) - lw);
  out.bottom = std::min(static_cast<int>(client.bottom), static_cast<int>(out.bottom) + lw + 1);
  return out;
}

// The counterpart of ConcernsSeries for a compare symbol. A tick or list notice has to name a
// drawn series; the other kinds in the range concern the line as soon as the symbol matches.
BOOL CTickChartWnd::CompareConcerns(CStockKey* c, WPARAM kind, LPARAM data) {
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  CTickModeData* md = GetTickModeData();
  if (!c || !rec || !md || !md->GetShowBenchmark() || kind < HALPS_SUNRISE || kind > HALPS_SYMBOLTICKLISTCHANGE)
    return FALSE;
  CString id, readId;
  c->GetID(id);
  c->GetReadID(readId);
  const CString sym(rec->Symbol());
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  // Only the series its line is drawn from concern a compare symbol's line.
  auto drawn = [this](int series) { return series == m_nMainSeries || series == m_nQuoteSeries; };
  if (kind == HALPS_SYMBOLTICK) {
    const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
    if (n == 0) return TRUE;
    for (int i = 0; i < n; ++i)
      if (drawn(rec->GetInt16(24 + 2 * i))) return TRUE;
    return FALSE;
  }
  if (kind == HALPS_SYMBOLTICKLISTCHANGE) return drawn(rec->GetInt16(20));
  return TRUE;
}

void CTickChartWnd::RescaleForCompare() {
  CTickModeData* md = GetTickModeData();
  if (!md || !md->GetShowBenchmark()) return;
  // A compare symbol that starts over may no longer need the room its old prices took.
  m_nPriceTop = INT_MIN;
  // With the old range still in place CalcPriceValue would merely widen it, so it is forgotten
  // first.
  m_nPriceBottom = INT_MAX;
  BOOL grew = FALSE;
  CalcPriceValue(&grew);
  RecalcAllLabels(nullptr);
}

// Swaps a compare symbol's key for a new one at the same position, so lines and per-symbol counts
// keep their places. If no new key can be made the slot stays null, which the loops over the keys
// skip.
BOOL CTickChartWnd::ReplaceCompareKey(size_t at) {
  if (at >= m_compareKeys.size() || !m_compareKeys[at]) return FALSE;
  // The ID is copied out before the key is deleted, as it is needed to create the successor.
  CString id;
  m_compareKeys[at]->GetID(id);
  if (id.IsEmpty()) return FALSE;
  delete m_compareKeys[at];
  m_compareKeys[at] = nullptr;
  // AddCompareKey appends: the new key takes the old one's place.
  if (!AddCompareKey(id)) return FALSE;
  m_compareKeys[at] = m_compareKeys.back();
  m_compareKeys.pop_back();
  if (at < m_compareDrawn.size()) m_compareDrawn[at] = m_compareKeys[at]->GetTickCurrentIndex(m_nQuoteSeries);
  return TRUE;
}

// Gives the part of the price area a compare line needs after new deals, and remembers how far the
// line has been drawn. It therefore answers for one repaint: a second call right after covers just
// the last point.
RECT CTickChartWnd::CompareStretch(size_t at, const TickChartLayout& l) {
  CStockKey* c = at < m_compareKeys.size() ? m_compareKeys[at] : nullptr;
  if (!c || m_bTickAxis || IsSecsMode()) return l.pricePlot;
  // When the number of compare symbols has changed the counts no longer fit; from 0 each line is
  // repainted once from its lead-in on.
  if (m_compareDrawn.size() != m_compareKeys.size()) m_compareDrawn.assign(m_compareKeys.size(), 0);
  // Its line gains the stretch from the last minute drawn to the newest; before its first minute
  // the line leads in from the first session's start.
  const int n = c->GetTickCurrentIndex(m_nQuoteSeries);
  const int from = std::min(m_compareDrawn[at], n) - 1;
  m_compareDrawn[at] = n;
  const RECT& p = l.pricePlot;
  auto xOf = [&](int i) {
    const long t = c->GetTickField(m_nQuoteSeries, i, SF_TIME);
    return IsValue(t) && t > 0 ? XOfTime(static_cast<unsigned>(t), p) : LeadInX(p);
  };
  const int x0 = from >= 0 ? xOf(from) : LeadInX(p), x1 = n > 0 ? xOf(n - 1) : p.right;
  CTickModeData* md = GetTickModeData();
  // The padding covers the line's thickness, which reaches past the points' own columns.
  const int pad = 3 + (md ? md->GetLineWidth() : 1);
  return RECT{std::max(static_cast<int>(p.left), std::min(x0, x1) - pad), l.chart.top - pad,
              std::min(static_cast<int>(p.right), std::max(x0, x1) + pad), l.chart.bottom + pad};
}

BOOL CTickChartWnd::QuoteStateChanged(CStockKey* key) {
  // The title line shows the quote state: a new one repaints the chart.
  const int state = static_cast<int>(key->GetField(SF_STATE));
  // The new state is stored on the way out, so a change is reported once. Callers test the symbol
  // first so that another symbol's notice does not use it up.
  if (state == m_nLastStatus) return FALSE;
  m_nLastStatus = state;
  return TRUE;
}

// Collects the area changed by one notification in dirty: first the compare symbols' share, then
// the symbol's own, then odd lots and indicator. It ends with at most one InvalidateRect. Hidden
// windows and windows without a key do nothing, since showing or changing the symbol reloads
// everything.
void CTickChartWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  m_rcLastDirty = RECT{0, 0, 0, 0};
  if (!m_hWnd || !IsWindowVisible()) return;
  CStockKey* key = GetStockKey();
  if (!key) return;
  // Done before any fold below, so a deal withdrawn by this very notice is left out.
  BuildExcludedTicks();
  RECT client;
  GetClientRect(&client);
  RECT dirty = {0, 0, 0, 0};
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  auto matches = [&] {
    if (!rec) return false;
    const CString sym(rec->Symbol());
    return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
  };
  // The compare symbols' keys take the notification; a change of theirs repaints the price area
  // while their lines are shown.
  CTickModeData* settings = GetTickModeData();
  const bool linesShown = settings && settings->GetShowBenchmark();
  for (size_t ci = 0; ci < m_compareKeys.size(); ++ci) {
    CStockKey* c = m_compareKeys[ci];
    if (!c) continue;
    // Passed on even while the lines are hidden, so that the keys do not fall behind.
    const BOOL concerned = c->OnHalpSDataNotify(kind, data) != 0;
    if (!linesShown) continue;
    if ((kind == HALPS_EXCHCHANGE || kind == HALPS_EXCHSYMBOLCHANGE) && concerned) {
      // A new day or a changed symbol of the compare symbol's exchange: a fresh key, and its
      // prices may move the scale.
      ReplaceCompareKey(ci);
      RescaleForCompare();
      dirty = client;
      // ReplaceCompareKey may have deleted the key c points at, so the rest of the loop must not
      // run for it.
      continue;
    }
    if (!CompareConcerns(c, kind, data)) continue;
    if (kind == HALPS_SUNRISE) {
      // Its values were loaded again: the scale is worked out afresh, so it may shrink too.
      c->UpdateQuote();
      RescaleForCompare();
      dirty = client;
      continue;
    }
    // Its prices may widen the scale: then everything moves.
    BOOL grew = FALSE;
    CPaintStepTimer benchTimer;
    // The call stores the new range as well as reporting it, so labels that depend on it have to
    // follow before the next paint.
    CalcPriceValue(&grew);
    LogStepIfSlow(benchTimer, "TickChartWnd CalcBenchLabel");
    TickChartLayout cl;
    if (grew) {
      RecalcAllLabels(nullptr);
      dirty = client;
    } else if (GetLayout(&cl)) {
      const RECT part = kind == HALPS_SYMBOLTICK ? CompareStretch(ci, cl) : cl.pricePlot;
      // An empty dirty rectangle is replaced rather than joined: a union with 0, 0 would stretch
      // the area to the window's corner.
      if (dirty.right <= dirty.left) dirty = part;
      else dirty = RECT{std::min(dirty.left, part.left), std::min(dirty.top, part.top), std::max(dirty.right, part.right),
                        std::max(dirty.bottom, part.bottom)};
    }
  }
  switch (kind) {
    case HALPS_EXCHCHANGE:
    case HALPS_EXCHSYMBOLCHANGE:
      // Notices about another exchange still reach the compare keys above but leave this symbol's
      // data alone.
      if (mine) {
        ReloadAll();
        dirty = client;
      }
      break;
    case HALPS_SUNRISE:
      if (matches()) {
        InitChartDrawSecs();
        RecalcAxisAndLabels();
        if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
        dirty = client;
      }
      break;
    case HALPS_TICKRESET:
      if (matches()) {
        InitChartDrawSecs();
        if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
        dirty = OnNewTicks();
        if (QuoteStateChanged(key)) dirty = client;
      }
      break;
    case HALPS_SYMBOLTICK:
      // This comes first because OnNewTicks assigns dirty; the checks after it enlarge the area or
      // set it to the whole client.
      if (ConcernsSeries(kind, data)) dirty = OnNewTicks();
      if (matches() && RetryCdpLines(key)) dirty = client;
      if (matches() && rec) {
        // An odd-lot deal moves only the odd-lot line.
        const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
        bool odd = false;
        for (int i = 0; i < n; ++i) odd = odd || rec->GetInt16(24 + 2 * i) == TS_ODD;
        TickChartLayout l;
        if (odd && GetLayout(&l)) {
          for (const RECT& stretch : {GetOddPriceStretch(l), GetOddDifUpdateRect(l)}) {
            if (stretch.right <= stretch.left) continue;
            if (dirty.right <= dirty.left) dirty = stretch;
            else dirty = RECT{std::min(dirty.left, stretch.left), std::min(dirty.top, stretch.top),
                              std::max(dirty.right, stretch.right), std::max(dirty.bottom, stretch.bottom)};
          }
        }
      }
      if (matches() && QuoteStateChanged(key)) dirty = client;
      break;
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (ConcernsSeries(kind, data)) {
        RecalcAxisAndLabels();
        InitChartDrawSecs();
        if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nMainSeries));
        dirty = client;
      }
      break;
    default:
      break;
  }
  // An inspector on the newest deal moves on with the new one.
  if (kind == HALPS_SYMBOLTICK && dirty.right > dirty.left && matches() && IsFollowingLastBar()) AnchorLastBar(FALSE);
  // The indicator's series move with the symbol's notifications.
  if (kind >= HALPS_SUNRISE && kind <= HALPS_SYMBOLTICKLISTCHANGE && matches() && UpdateIndicator(FALSE)) {
    TickChartLayout il;
    if (GetLayout(&il) && il.indicatorPlot.right > il.indicatorPlot.left) {
      const RECT area = {il.indicatorLabels.left, il.indicatorPlot.top, il.indicatorPlot.right, il.indicatorLabels.bottom};
      if (dirty.right <= dirty.left) dirty = area;
      else dirty = RECT{std::min(dirty.left, area.left), std::min(dirty.top, area.top), std::max(dirty.right, area.right),
                        std::max(dirty.bottom, area.bottom)};
    }
  }
  if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) return;
  // While the pane's splitter is being dragged the repaint is put off and only noted.
  // m_rcLastDirty then stays empty.
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  m_rcLastDirty = dirty;
  InvalidateRect(&dirty, FALSE);
}

void CTickChartWnd::OnSize(UINT type, int cx, int cy) {
  CTickChildWnd::OnSize(type, cx, cy);
  // A minimized or empty window has no plot to measure, so ranges and labels keep their last
  // values until it has a size again.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    m_nTickStep = 1;
    return;
  }
  // The step comes before the labels, as the number of ticks that fit, and with it the tick view's
  // price range, depends on it.
  m_nTickStep = TickStepForWidth(cx);
  if (GetStockKey()) RecalcAllLabels(nullptr);
}

// ---- Painting -------------------------------------------------------------------------------

void CTickChartWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // Chart, marks and tool feedback are drawn on one target in this order, so later layers cover
  // earlier ones.
  PaintThroughMemDC(dc, PaintBox(dc), [&](CDC* target) {
    DrawChart(target, client);
    DrawScreenMarks(target, client);
    // The current tool's feedback goes back over the picture it was drawn on.
    DrawToolFeedback(target);
  });
}

void CTickChartWnd::FillChartBack(CDC* dc, const RECT& rect, int colour) {
  if (CColorScheme* scheme = GetColorScheme()) dc->FillSolidRect(&rect, scheme->GetColor(colour));
}

void CTickChartWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client);
}

// Edges are half open: an area ending at 20 and a box starting at 20 do not meet.
bool CTickChartWnd::InBox(const RECT& r) const {
  return r.left < m_rcBox.right && m_rcBox.left < r.right && r.top < m_rcBox.bottom && m_rcBox.top < r.bottom;
}

// Paints the layers from back to front: background, bands, state text, axes and labels, frames,
// CDP, tools, volumes, odd-lot bars, prices, tools again and the indicator. m_rcBox is set here
// and used by the layer methods to skip what lies outside the part to be painted.
void CTickChartWnd::DrawChart(CDC* dc, const RECT& client) {
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !scheme) return;
  if (DrawNoDataNotice(dc)) return;
  // Only what meets the part to be painted is drawn: a new deal repaints a narrow stretch.
  if (dc->GetClipBox(&m_rcBox) == NULLREGION || m_rcBox.right <= m_rcBox.left || m_rcBox.bottom <= m_rcBox.top)
    m_rcBox = client;
  // Printed into the pane's image the clip box is the whole image: the chart keeps to its own
  // client area.
  m_rcBox = RECT{std::max(m_rcBox.left, client.left), std::max(m_rcBox.top, client.top),
                 std::min(m_rcBox.right, client.right), std::min(m_rcBox.bottom, client.bottom)};
  if (m_rcBox.right <= m_rcBox.left || m_rcBox.bottom <= m_rcBox.top) return;
  FillChartBack(dc, m_rcBox, kColBack);
  if (const int band = CalcTopBand(dc, client); band > 0) {
    const RECT top = {client.left, client.top, client.right, std::min(client.bottom, client.top + band)};
    if (InBox(top)) DrawTopBand(dc, top);
  }
  if (const int band = CalcBottomBand(dc, client); band > 0) {
    const RECT bottom = {client.left, std::max(client.top, client.bottom - band), client.right, client.bottom};
    if (InBox(bottom)) DrawBottomBand(dc, bottom);
  }
  CStockKey* key = GetStockKey();
  TickChartLayout l;
  if (!key || !GetLayout(&l)) return;
  FillChartBack(dc, l.chart, kColRegion);
  // The quote state's large text lies under everything else.
  DrawQuoteTitle(dc, l);
  CFontRef* digit = GetPaneFont(1, FALSE);
  CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  DrawTimeAxis(dc, l);
  if ((m_nPriceTop != 0 || m_nPriceBottom != 0)) DrawPriceLabels(dc, l);
  if (m_nVolumeMode != 0 && InBox(l.volumeLabels)) DrawVolumeLabels(dc, l);
  // Area frames.
  {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColFrame));
    CPenSelector ps(dc, &pen);
    auto frame = [&](const RECT& r) {
      if (r.right <= r.left || r.bottom <= r.top) return;
      // Right and bottom are exclusive, hence the subtraction. Polyline does not close a figure,
      // so the first corner is repeated at the end.
      POINT pts[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
      dc->Polyline(pts, 5);
    };
    // Without a price area the chart's own area has the frame.
    const bool noPrice = l.pricePlot.right <= l.pricePlot.left || l.pricePlot.bottom <= l.pricePlot.top;
    frame(noPrice ? l.chart : l.pricePlot);
    if (m_nVolumeMode == 1) frame(l.volumePlot);
  }
  DrawCDP(dc, key, l.pricePlot, l.cdp);
  DrawAreaTools(dc, l, TRUE);
  // The deals of a tick-by-tick chart of exchange 7's type-16 symbols are the real-time
  // subscription's: without the rights the areas stay empty.
  if (!IsRestrictedTickLine()) {
    if (m_nVolumeMode != 0) {
      CPaintStepTimer volumeTimer;
      if (!m_bTickAxis && !IsSecsMode()) DrawTimeVolume(dc, l);
      else DrawVolume(dc, l);
      LogStepIfSlow(volumeTimer, "TickChart DrawMinVol");
    }
    // The odd-lot difference bars lie over the prices: the price layers come after them, so
    // that the price line stays in sight.
    if (CTickModeData* md = GetTickModeData(); md && md->GetOddPriceDif() && HasOddLotTradeTime(key)) {
      RECT area;
      int zero = 0;
      if (LayoutOddDifArea(l, &area, &zero)) DrawOddPriceDif(dc, area, zero);
    }
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    // Without a valid range at both ends PriceY has nothing sound to map against, so the price
    // layers are left out while axes and volumes remain.
    if (IsValidPrice(m_nPriceTop, type, sub) && IsValidPrice(m_nPriceBottom, type, sub)) {
      DrawSeries(dc, l, TRUE);
    }
  }
  DrawAreaTools(dc, l, FALSE);
  DrawIndicator(dc, l);
}

void CTickChartWnd::LogStepIfSlow(CPaintStepTimer& timer, const char* step) {
  // The ID is looked up only while timing is on, so normal painting does not pay for it.
  if (!timer.IsOn()) return;
  CString id;
  if (CStockKey* key = GetStockKey()) key->GetID(id);
  timer.LogIfOver("[%s]%s over elapse([%d]millisecs)!", id.GetString(), step, timer.ElapsedMs());
}

// Returns pairs of time and difference for the odd-lot bars. The ready-made series is used as soon
// as it has a row; otherwise the differences are computed from the two deal series.
std::vector<std::pair<unsigned, long>> CTickChartWnd::GetOddPriceDifs() {
  std::vector<std::pair<unsigned, long>> out;
  CStockKey* key = GetStockKey();
  if (!key) return out;
  if (const int rows = GetTickCurrentIndex(key, kTickOddDifSeries); rows > 0) {
    for (int i = 0; i < rows; ++i) {
      const long t = GetTickField(key, kTickOddDifSeries, i, SF_TIME), d = GetTickField(key, kTickOddDifSeries, i, SF_ODDPRICEDIFF);
      if (t != kTickNoValue && t > 0 && t <= 86400 && IsValue(d)) out.emplace_back(static_cast<unsigned>(t), d);
    }
    return out;
  }
  // Each odd-lot deal against the board lot's price of the moment: the last deal at or before it.
  const int odd = GetTickCurrentIndex(key, TS_ODD), board = GetTickCurrentIndex(key, TS_TICK);
  long boardPrice = kTickNoValue;
  // Stays outside the loop, so both series are walked once in step. That needs them in order of
  // time.
  int j = 0;
  for (int i = 0; i < odd; ++i) {
    const long t = GetTickField(key, TS_ODD, i, SF_TIME), p = GetTickField(key, TS_ODD, i, SF_PRICE);
    if (t == kTickNoValue || t <= 0 || t > 86400) continue;
    for (; j < board; ++j) {
      const long bt = GetTickField(key, TS_TICK, j, SF_TIME);
      // The board deal is later than the odd-lot one and waits for the next round. Board deals of
      // 100 at 32400 and 102 at 32420 make an odd-lot deal of 101 at 32410 a difference of +1.
      if (bt != kTickNoValue && bt > t) break;
      const long bp = GetTickField(key, TS_TICK, j, SF_PRICE);
      if (IsValue(bp) && bp > 0) boardPrice = bp;
    }
    if (!IsValue(p) || p <= 0 || !IsValue(boardPrice)) continue;
    out.emplace_back(static_cast<unsigned>(t), p - boardPrice);
  }
  return out;
}

// Finds the band for the odd-lot difference bars and the row of their zero line. It serves the
// minute views only. Beside a separate volume area of rows 193 to 278 the zero line is 193 and the
// band 151 to 235; otherwise the bars stand on the reference price's row.
BOOL CTickChartWnd::LayoutOddDifArea(const TickChartLayout& l, RECT* area, int* zero) {
  if (m_bTickAxis || IsSecsMode()) return FALSE;
  const RECT& p = l.pricePlot;
  *area = p;
  if (m_nVolumeMode == 1) {
    // Straddling the top edge of the volume area.
    const int half = (l.volumePlot.bottom - l.volumePlot.top) / 2;
    *zero = l.volumePlot.top;
    area->top = *zero - half;
    area->bottom = *zero + half;
  } else {
    const int ref = GetReferencePrice(GetStockKey());
    if (!IsValue(ref) || m_nPriceTop == m_nPriceBottom) return FALSE;
    *zero = PriceY(ref, p);
    // Half the way to the nearer edge of the plot, so the band is symmetrical and stays inside it.
    const int half = std::min(*zero - p.top, p.bottom - *zero) / 2;
    area->top = *zero - half;
    area->bottom = *zero + half;
  }
  return area->bottom - area->top > 2;
}

// Zero lies in the middle of the area and max reaches almost to either edge. For rows 151 to 235
// zero gives 192, +max 152 and -max 233, as the halves are truncated. A max of 0 puts everything
// on the zero row.
int CTickChartWnd::SignedValueToY(double v, int top, int bottom, double max) {
  const int d = (bottom - 1) - top;
  if (max <= 0 || v == 0) return top + d / 2;
  if (v < 0) return std::min(bottom - 1, top + d / 2 + static_cast<int>(d * -v / (2 * max)));
  return std::max(top, (bottom - 1) - d / 2 - static_cast<int>(v * d / (2 * max)));
}

// Compares the largest difference now with the one DrawOddPriceDif last drew for. An empty
// rectangle means the bars are off or there are none.
RECT CTickChartWnd::GetOddDifUpdateRect(const TickChartLayout& l) {
  RECT out = {0, 0, 0, 0};
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  RECT area;
  int zero = 0;
  if (!md || !key || !md->GetOddPriceDif() || !HasOddLotTradeTime(key) || !LayoutOddDifArea(l, &area, &zero)) return out;
  const std::vector<std::pair<unsigned, long>> difs = GetOddPriceDifs();
  if (difs.empty()) return out;
  long max = 0;
  for (const auto& d : difs) max = std::max(max, std::labs(d.second));
  // A larger difference than the bars were drawn for rescales every bar; else only the newest
  // one is new. A bar below the zero line ends one pixel under the area's bottom.
  if (max != m_nOddDifPaintedMax) return RECT{area.left, area.top, area.right, area.bottom + 1};
  // The bar is one pixel wide; a pixel on each side is repainted with it.
  const int x = XOfTime(difs.back().first, area);
  return RECT{std::max(static_cast<int>(area.left), x - 1), area.top, std::min(static_cast<int>(area.right), x + 2),
              area.bottom + 1};
}

void CTickChartWnd::DrawOddPriceDif(CDC* dc, RECT area, int zero) {
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !scheme) return;
  const std::vector<std::pair<unsigned, long>> difs = GetOddPriceDifs();
  long max = 0;
  for (const auto& d : difs) max = std::max(max, std::labs(d.second));
  // Stored even when it is 0, so that the first real difference afterwards counts as a new scale
  // and repaints the band.
  m_nOddDifPaintedMax = max;
  if (max == 0) return;
  // With a volume area below, the bars keep off its edge row; over the prices they include the
  // zero row. Either way the bounds below make a bar at least two pixels high, so a tiny
  // difference is still visible.
  const BOOL belowPrices = m_nVolumeMode == 1;
  for (const auto& [t, v] : difs) {
    if (v == 0) continue;
    const int x = XOfTime(t, area);
    if (x < area.left || x >= area.right || x < m_rcBox.left || x >= m_rcBox.right) continue;
    int y = SignedValueToY(static_cast<double>(v), area.top, area.bottom, static_cast<double>(max));
    RECT bar;
    if (v > 0) {
      // A one-pixel gap over the volume area's edge.
      y = std::min(std::max<int>(y, area.top), belowPrices ? zero - 2 : zero - 1);
      bar = {x, y, x + 1, belowPrices ? zero : zero + 1};
    } else {
      y = std::max(std::min<int>(y, area.bottom), belowPrices ? zero + 2 : zero + 1);
      bar = {x, belowPrices ? zero + 1 : zero, x + 1, y + 1};
    }
    dc->FillSolidRect(&bar, scheme->GetColor(v > 0 ? kColOddDifUp : kColOddDifDown));
  }
}

void CTickChartWnd::DrawVolume(CDC* dc, const TickChartLayout& l) {
  CStockKey* key = GetStockKey();
  if (m_nVolumeMax <= 0) return;
  CColorScheme* scheme = GetColorScheme();
  const RECT& v = l.volumePlot;
  CPen pen(PS_SOLID, 1, scheme->GetColor(kColVolume));
  CPenSelector ps(dc, &pen);
  const BOOL linear = IsLinearVolumeScale();
  // The bars are scaled to the axis top, which can be higher than the largest volume, so that they
  // agree with the labels.
  const int64_t top = GetVolumeAxisTop(dc, l);
  auto bar = [&](int x, int64_t vol) {
    if (vol <= 0 || x < v.left || x >= v.right || x < m_rcBox.left || x >= m_rcBox.right) return;
    const int y = TickVolumeToY(vol, top, v.top, v.bottom, linear);
    // LineTo leaves out its end point; aiming one row higher makes the bar end exactly on y.
    dc->MoveTo(x, v.bottom - 1);
    dc->LineTo(x, y - 1);
  };
  if (IsSecsMode()) {
    const unsigned total = m_sessions.TotalLength();
    for (int i = 0; i < m_nUsedBuckets && i < static_cast<int>(m_uiBuckets.size()); ++i) {
      const CSecsBucket& b = m_uiBuckets[static_cast<size_t>(i)];
      if (!b.InUse() || total == 0) continue;
      // A bucket stands at its share of the session length. In a plot from 44 to 396, bucket 810
      // of 10 seconds in 16200 gives 351 * 8100 / 16200 = 175, so x is 219. DrawSeries uses the
      // same formula, which keeps bars and line in one column.
      bar(static_cast<int>(v.left + static_cast<int64_t>(v.right - 1 - v.left) * i * m_nMergeSecs / total), b.nVolume);
    }
  } else if (m_bTickAxis) {
    const int n = GetTickCurrentIndex(key, m_nMainSeries);
    // A withdrawn deal has no bar.
    for (int i = std::max(m_nFirstTick, 0); i < n; ++i)
      if (!IsTickExcluded(i)) bar(XOfTick(i, v), GetTickField(key, m_nMainSeries, i, SF_VOLUME));
  } else {
    const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
    for (int i = 0; i < n; ++i) {
      const long t = GetTickField(key, m_nQuoteSeries, i, SF_TIME);
      // A minute's bar stands at the start of its minute.
      if (IsValue(t)) bar(XOfTime(static_cast<unsigned>(std::max(t - 60, 0L)), v), GetTickField(key, m_nQuoteSeries, i, SF_VOLUME));
    }
  }
}

void CTickChartWnd::DrawPriceOverlays(CDC* dc, const TickChartLayout& l) {
  CPaintStepTimer benchTimer;
  DrawBenchMarks(dc, l);
  if (CTickModeData* md = GetTickModeData(); md && md->GetShowBenchmark() && !m_compareKeys.empty())
    LogStepIfSlow(benchTimer, "TickChart DrawBenchMark");
  CPaintStepTimer oddTimer;
  DrawOddPriceLine(dc, l);
  if (CTickModeData* md = GetTickModeData(); md && md->GetOddPrice() && !IsTickLineChart())
    LogStepIfSlow(oddTimer, "TickChart DoDrawOddPriceData");
}

// Draws the average line, the overlays and the price line, in that order. The points collected
// first decide whether the part to be painted holds any price; the line functions receive the key
// and the plot and not these points.
void CTickChartWnd::DrawSeries(CDC* dc, const TickChartLayout& l, BOOL overlays) {
  CColorScheme* scheme = GetColorScheme();
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  const RECT& p = l.pricePlot;
  const int lineWidth = md ? std::clamp(md->GetLineWidth(), 1, 4) : 1;
  std::vector<POINT> pts;
  auto y = [&](int64_t price) { return PriceY(price, p); };
  if (IsSecsMode()) {
    const unsigned total = m_sessions.TotalLength();
    for (int i = 0; i < m_nUsedBuckets && i < static_cast<int>(m_uiBuckets.size()) && total; ++i) {
      const CSecsBucket& b = m_uiBuckets[static_cast<size_t>(i)];
      if (!b.InUse()) continue;
      pts.push_back({static_cast<int>(p.left + static_cast<int64_t>(p.right - 1 - p.left) * i * m_nMergeSecs / total), y(b.nClose)});
    }
  } else if (m_bTickAxis) {
    const int n = GetTickCurrentIndex(key, m_nMainSeries);
    for (int i = std::max(m_nFirstTick, 0); i < n; ++i) {
      const long price = GetTickField(key, m_nMainSeries, i, SF_PRICE);
      if (IsValue(price)) pts.push_back({XOfTick(i, p), y(price)});
    }
  } else {
    const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
    for (int i = 0; i < n; ++i) {
      const long t = GetTickField(key, m_nQuoteSeries, i, SF_TIME), price = GetTickField(key, m_nQuoteSeries, i, SF_PRICE);
      if (IsValue(t) && IsValue(price)) pts.push_back({XOfTime(static_cast<unsigned>(t), p), y(price)});
    }
  }
  // The points of the part to be painted, and one on either side for the segments that cross
  // its edges.
  auto trim = [this](std::vector<POINT>& v) {
    // Needs points in ascending x. With points at 10, 20, 30, 40 and 50 and a box from 25 to 35,
    // the kept ones are 20, 30 and 40. If none lies inside, the neighbours on both sides stay,
    // since the segment between them may cross the box.
    size_t a = 0, b = v.size();
    while (a < v.size() && v[a].x < m_rcBox.left) ++a;
    while (b > a && v[b - 1].x >= m_rcBox.right) --b;
    a = a > 0 ? a - 1 : 0;
    b = std::min(v.size(), b + 1);
    v = std::vector<POINT>(v.begin() + static_cast<std::ptrdiff_t>(a), v.begin() + static_cast<std::ptrdiff_t>(b));
  };
  trim(pts);
  // Without a price point the overlays are still drawn, as compare symbols and odd lots have data
  // of their own.
  if (pts.empty()) {
    if (overlays) DrawPriceOverlays(dc, l);
    return;
  }
  // The average price first, so that the price line stays on top of it.
  if (!m_bTickAxis && !IsSecsMode() && md && md->GetShowAvgLine() && m_avgPoints.size() > 1) {
    std::vector<POINT> avg;
    for (const POINT& a : m_avgPoints) {
      // a.x is a row of the minute series and not a pixel; it becomes an x position through that
      // row's time.
      const long t = GetTickField(key, m_nQuoteSeries, a.x, SF_TIME);
      if (IsValue(t)) avg.push_back({XOfTime(static_cast<unsigned>(t), p), y(a.y)});
    }
    // A shade of its own, a pixel thinner than the price line so that the price stays in front.
    CPen pen(PS_SOLID, std::max(lineWidth - 1, 1), scheme->GetColor(kColAvgLine));
    CPenSelector ps(dc, &pen);
    trim(avg);
    if (avg.size() > 1) dc->Polyline(avg.data(), static_cast<int>(avg.size()));
  }
  if (overlays) DrawPriceOverlays(dc, l);
  CPaintStepTimer priceTimer;
  if (!m_bTickAxis && !IsSecsMode()) {
    DrawTimePriceLine(dc, key, p);
    LogStepIfSlow(priceTimer, "TickChart DrawMinPrice");
    return;
  }
  if (m_bTickAxis) {
    DrawTickPrice(dc, key, p);
    return;
  }
  DrawSecsPrice(dc, key, p);
  LogStepIfSlow(priceTimer, "TickChart DrawSecsPrice");
}

