// The indicator calculations shared by every kind (price selection, highest and lowest, list
// smoothing, true range) and those of the main-chart overlays.
//
// A calculation runs over a bar series into an output table whose row i belongs to bar i and was
// prepared before the call (the bar's date and time, four values of the marker). The range forms
// compute bars [from, to) and read the running state of row from - 1; FALSE from them makes the
// indicator recompute fully. Bars that lack a date are skipped and their rows left as they are.
#pragma once

#include <vector>

#include "miratholm/chartmodel/TABar.h"
#include "miratholm/chartmodel/TAOutput.h"

typedef std::vector<int> TAParams;
typedef std::vector<double> TAList;

// Parameter i, 0 when the list is shorter.
inline int TAParam(const TAParams& p, size_t i) { return i < p.size() ? p[i] : 0; }

// A running average's step that weighs each new value by `take` and what it had by `keep`: the
// exponential average of n (take 2 / (n + 1)) and Wilder's of n (take 1 / n). The two weights are
// made once, so a step is a multiply and an add that wait on the step before (no divide), and
// every calculation and its realtime step take the same operations in the same order.
struct TASmoothing {
  // The divisor, the new value's weight, and whether the step averages the two values (else it
  // moves the previous one towards the new one); each form keeps its own order of operations, so
  // the averages come out to the last bit as their formulas give them.
  double den, weight;
  bool average;
  // prev + 2 (value - prev) / (n + 1)
  static TASmoothing Exponential(int n) { return {n + 1.0, 2.0, false}; }
  // (2 value + (n - 1) prev) / (n + 1)
  static TASmoothing Average(int n) { return {n + 1.0, 2.0, true}; }
  // prev + (value - prev) / n
  static TASmoothing Wilder(int n) { return {static_cast<double>(n), 1.0, false}; }
  double Step(double prev, double value) const {
    return average ? (weight * value + (den - weight) * prev) / den : prev + weight * (value - prev) / den;
  }
};

// 0 close, 1 high, 2 low, 3 typical (C+L+H)/3, 4 weighted (L+2C+H)/4, 5 (C+L+H+O)/4, 7 volume,
// anything else 0. 0 for a null bar or a price equal to the marker.
double TAGetPrice(const CTABar* bar, int type);
// The highest (lowest) price of the type over the dated bars of [from, to); the marker when the
// series holds fewer than `to` bars or no bar of the range has a date.
double TAHighest(const CTABarSeries& bars, int from, int to, int type);
double TALowest(const CTABarSeries& bars, int from, int to, int type);
// dst[start, end) = the n-element moving average of src, the marker before the window fills.
void TAMovingAverageOf(const TAList& src, TAList& dst, int start, int end, int n);
// Appends the exponential smoothing of src to dst (element 0 = src[0]).
BOOL TAListEMA(const TAList& src, TAList& dst, int n);
// Appends 0, then |src[i] - src[i-1]| truncated to an integer.
BOOL TAListAbsChange(const TAList& src, TAList& dst);
// Appends the true range of every bar with a date (the first one high - low).
BOOL TABuildTrueRange(const CTABarSeries& bars, TAList& dst, int lag);
BOOL TACalcNone(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                int from, int to);

// Kinds 3001-3006: P0 period, P1 method (0 simple, 1 exponential, 2 weighted), P2 price type.
BOOL TACalcMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
              int from, int to);
BOOL TACalcSMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to);
BOOL TACalcEMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to);
BOOL TACalcWMA(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int from, int to);
// Kind 3007: jaw, teeth and lips, always over the whole series.
BOOL TACalcAlligator(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kinds 3008 and 3009: P0 period, P1 upper and P2 lower step (percent / hundredths of a
// deviation), P3 bands per side; lines: P3 upper, middle, P3 lower, running sum.
BOOL TACalcEnvelope(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                    int from, int to);
BOOL TACalcBollinger(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
                     int from, int to);
// Kind 3010: P0 initial acceleration, P1 step, P2 maximum, in hundredths; always the whole series.
BOOL TACalcSAR(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params);
// Kind 3011: five levels from the previous bar.
BOOL TACalcCDP(const CTABarSeries& bars, CTAOutputTable& out, const TAParams& params, int reserved,
               int from, int to);

// Makes rows [from, to) ready for a calculation: each gets its bar's date and time and four
// values of the marker (missing rows appended). FALSE, changing nothing, for an empty series or
// one shorter than `to`, a negative or inverted range, or, when from > 0 and the table already
// reaches `to`, a row whose non-zero date or time differs from its bar's (the table belongs to
// other bars and needs a full calculation).
BOOL TAPrepareOutputRows(const CTABarSeries& bars, CTAOutputTable& out, int from, int to);
