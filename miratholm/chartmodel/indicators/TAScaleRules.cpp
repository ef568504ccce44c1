/*
 * Chooses round steps for value axes and derives labels, widened bounds and pixel positions from
 * them. The integer rules share one path: the height gives a label count, TANiceStep picks a table
 * step, and TAStepBase finds the multiple where the labels start. The decimal rules use steps of
 * 1, 2 or 5 times a power of ten instead. Apart from constant tables nothing is kept between
 * calls.
 */
#include "miratholm/chartmodel/indicators/TAScaleRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The values must stay in ascending order, because TANiceStep takes the first one above its ratio
// and then walks upward.
const std::vector<int>& Steps() {
  static const std::vector<int> steps = [] {
    std::vector<int> s = {1, 2, 5, 10, 25, 50};
    for (int v = 100; v <= 200; v += 10) s.push_back(v);
    s.push_back(250);
    for (int v = 300; v <= 900; v += 100) s.push_back(v);
    for (int v = 1000; v <= 2000; v += 100) s.push_back(v);
    s.push_back(2500);
    for (int v = 3000; v <= 9000; v += 1000) s.push_back(v);
    for (int decade = 10000; decade <= 10000000; decade *= 10) {
      s.push_back(decade);
      s.push_back(2 * decade);
      s.push_back(5 * decade / 2);
      for (int v = 3 * decade; v <= 9 * decade; v += decade) s.push_back(v);
    }
    s.push_back(100000000);
    s.push_back(200000000);
    s.push_back(250000000);
    s.push_back(300000000);
    return s;
  }();
  return steps;
}

// The floor of 1 keeps the divisions by row height from hitting zero.
int Row(int rowHeight) { return std::max(rowHeight + 2, 1); }
int LabelCount(int height, int rowHeight) { return height / Row(rowHeight) + 2; }

}  // namespace

double TARoundStep(double raw, bool wholeUnits) {
  // In single precision, as the axes always computed it: a ratio a hair over 2 still gives 5.
  float e = std::log10(static_cast<float>(raw));
  int p = static_cast<int>(std::floor(e));
  // Floor keeps f within 0 to 1 for raw steps below one too: 0.013 gives p = -2 and f near 0.11,
  // hence 0.02.
  float f = e - static_cast<float>(p);
  double m = 1;
  if (f == 0) m = 1;
  else if (f < std::log10(2.0f)) m = 2;
  else if (f < std::log10(5.0f)) m = 5;
  else {
    p++;
    m = 1;
  }
  // A raw 0.3 first gives 0.5, which truncates to 0, so the step becomes 1.
  if (wholeUnits && static_cast<long long>(m * std::pow(10.0, p)) == 0) {
    p++;
    m = 1;
  }
  return m * std::pow(10.0, p);
}

std::vector<double> TARoundLabels(double lo, double hi, int labels, double* stepOut) {
  std::vector<double> out;
  // Written as !(hi > lo) so that NaN bounds also end here; fewer than two labels would divide by
  // zero. Returning early leaves stepOut unwritten.
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || labels < 2) return out;
  // A ratio of exactly 2 or 5 keeps that step (the axes' rule takes the next one up).
  double step = TARoundStep((hi - lo) / (labels - 1) * (1 - 1e-4), false);
  if (!(step > 0)) return out;
  const auto fill = [&] {
    out.clear();
    // The small tolerances keep a bound that lies on a step from being lost to rounding.
    // Multiplying k afresh avoids accumulated error, and 64 caps the list.
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + step * 1e-9 && out.size() < 64; k += 1) {
      const double v = k * step;
      out.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
  };
  fill();
  // A scale asked for three or more labels gets three at least: the next smaller round step.
  if (labels >= 3 && out.size() < 3) {
    // The cuts at 4.5 and 1.5 tolerate rounding in m: 5 drops to 2, 2 to 1, and 1 to 0.5. This can
    // yield more labels than asked for.
    const double mag = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / mag;
    step = m > 4.5 ? 2 * mag : m > 1.5 ? mag : mag / 2;
    fill();
  }
  if (stepOut) *stepOut = step;
  return out;
}

int TAStepBase(int min, int step) {
  if (step == 0) return 0;
  int base = min / step;
  // Division truncates toward zero, so a negative min needs one less: -150 / 100 is -1, giving -2.
  // An exact multiple also moves down, leaving a full step below min.
  if (min < 0 || min % step == 0) base -= 1;
  return base;
}

int TANiceStep(int labels, int max, int min) {
  if (labels <= 1) return 1;
  const std::vector<int>& steps = Steps();
  const double ratio = (static_cast<double>(max) - min) / (labels - 1);
  size_t i = 0;
  while (i < steps.size() && !(steps[i] > ratio)) ++i;
  if (i == steps.size()) return 1;
  int step = steps[i];
  int base = TAStepBase(min, step);
  // For 5 labels over 0..1000 the ratio 250 picks 300 with base -1; 3 * 300 = 900 falls short, so
  // 400 follows with 1200. The first pass only reselects the current step. The 64-bit product
  // avoids overflow.
  while (i < steps.size() && (static_cast<long long>(labels) - 1 + base) * step <= max) {
    step = steps[i];
    base = TAStepBase(min, step);
    ++i;
  }
  return step;
}

std::vector<int> TALabelValues(int max, int min, int height, int rowHeight) {
  const int count = LabelCount(height, rowHeight);
  const int step = TANiceStep(count, max, min);
  const int base = TAStepBase(min, step);
  std::vector<int> values(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = step * (base + i);
  return values;
}

void TAWidenToSteps(int* max, int* min, int height, int rowHeight) {
  if (!max || !min) return;
  const int count = LabelCount(height, rowHeight);
  const int step = TANiceStep(count, *max, *min);
  const int base = TAStepBase(*min, step);
  *min = step * base;
  *max = step * (base + count - 1);
}

void TAWidenToStepsDouble(double* max, double* min, int height, int rowHeight) {
  if (!max || !min) return;
  // Clamping comes first because converting a double outside int's range is undefined. Fractions
  // are dropped: 55.7 and 3.2 go on as 55 and 3.
  int hi = static_cast<int>(std::clamp(*max, -2e9, 2e9)), lo = static_cast<int>(std::clamp(*min, -2e9, 2e9));
  TAWidenToSteps(&hi, &lo, height, rowHeight);
  *max = hi;
  *min = lo;
}

void TASymmetricSteps(int* max, int* min, int height, int rowHeight) {
  if (!max || !min) return;
  const int a = std::max(std::abs(*max), std::abs(*min));
  int b = height / Row(rowHeight);
  // Three and four rows both become 5. With bounds 90 and -140, the 3 labels for 0..140 then give
  // step 150, and the axis runs from -450 to 450.
  b = b <= 0 || b % 2 == 1 ? b + 2 : b + 1;
  const int step = TANiceStep(b / 2 + 1, a, 0);
  *max = step * (b - b / 2);
  *min = -*max;
}

std::vector<int> TAFixedLabels(int height, int rowHeight) {
  const int c = LabelCount(height, rowHeight);
  // Ordered from most labels to fewest, since the first that fits wins. Each pair ends at 100, as
  // in 20 * 5 or 4 * 25.
  static const int thresholds[][2] = {{21, 5}, {11, 10}, {6, 20}, {5, 25}, {3, 50}, {2, 100}};
  int count = 2, step = 100;
  for (const auto& t : thresholds) {
    if (c >= t[0]) {
      count = t[0];
      step = t[1];
      break;
    }
  }
  std::vector<int> values(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) values[static_cast<size_t>(j)] = step * j;
  return values;
}

// Values beyond the limits are not held inside the rectangle: with lmax = ln 2, top 0 and bottom
// 100, a value of 4 lands at -50. The final clamp only keeps the conversion to int defined.
int TAValueToYLogSplit(double value, const RECT& r, double lmax, double lmin) {
  const int mid = r.top + (r.bottom - r.top) / 2;
  if (!(value > 0)) return r.bottom;
  double y;
  if (value > 1) y = lmax != 0 ? mid - (mid - r.top) * std::log(value) / lmax : mid;
  else y = lmin != 0 ? r.bottom - (mid - r.top) * (std::log(value) - lmin) / -lmin : mid;
  return static_cast<int>(std::clamp(y, -1e9, 1e9));
}
