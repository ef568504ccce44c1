// The effect comparison chart's numbers: the period key of a date by frequency, the common
// period axis of all symbols, each symbol's cumulative percent change from its base bar aligned
// to that axis (a gap where it has no bar yet, its last close carried while later bars of its
// own follow), the round-stepped percent scale and the mappings between periods, values and
// pixels.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/GoxStockRecords.h"

namespace effect {

constexpr double kNoValue = -2147483648.0;

// FreqType 0/3 day (yyyymmdd), 1/4 week (yyyymm*100 + week of the year), 2/5 month (yyyymm).
int PeriodKey(int date, int freqType);
// The key of the range's last period: for weeks that of the Saturday ending the end date's week.
int RangeLastKey(int endDate, int freqType);
int DaysInMonth(int year, int month);
// The number of periods of a frequency (8/11 day, 9/12 week, 10/13 month) from start to end
// (yyyymmdd, both counted): what the chart asks the history for. 0 for another frequency.
int CountPeriods(int freq, int start, int end);
// The start date as the base bar is sought for it: for weeks (FreqType 1, 4) the Saturday before
// its week, for months (2, 5) the first of its month, for days the date itself.
int AlignStartToPeriod(int start, int freqType);
// The bars from the base bar on (the bar on the start date, else the last one before the first
// bar after it, else the first bar) up to the end date; empty when every bar lies before start.
std::vector<GoxHistData> TrimToBaseBar(const std::vector<GoxHistData>& bars, int start, int end);
// What a symbol's quote gives for the bar of the current trading day.
struct TodayQuote {
  bool valid = false;   // the quote is valid and the day has a tick
  int date = 0;         // the trading date, yyyymmdd (0: none)
  long status = 0;      // quote field 5
  long last = 0;        // quote field 48
  long tickPrice = 0;   // the newest tick's price
  long open = 0, high = 0, low = 0;
  long bid = 0;         // quote field 49, the close of symbol type 17
  int symbolType = 0;
};
// The current day's bar (both dates the trading date, time 0); false without a valid quote, a
// tick or a date. Before the day's first deal (status 52 or 53) the newest tick's price stands
// for the close; a missing open, high or low takes the close.
bool BuildTodayBar(const TodayQuote& q, GoxHistData* out);
// How the current day stands to the last bar: -1 the range ends before it, 1 it falls in the
// last bar's period (also when either date is none), 0 a period after it.
int CompareTodayPeriod(int today, int last, int endDate, int freqType);
// The current day's bar into a symbol's bars: it widens the last bar of its period (the last
// bar takes its date, its close and the wider high and low) or follows as a bar of its own; not
// at all for a range that ends before the day or a day without a close.
void MergeTodayBar(std::vector<GoxHistData>* bars, const GoxHistData& today, int endDate, int freqType);

// Every period key from `lower` to `upper` in which at least one series has a bar, in order.
std::vector<int> BuildPeriodAxis(const std::vector<std::vector<GoxHistData>>& series, int lower, int upper,
                                 int freqType);

struct Scale {
  double max = 0, min = 0;  // widened with every pushed value; 0 always inside
};
// One value per axis period from the axis start to the series' last bar: (close - base) / base
// * 100, kNoValue before the series' first bar; a close of 0 after the first bar takes the close
// before it, in the bars themselves, so that later look-ups of that period (legend, tools) see the
// close the line shows.
std::vector<double> BuildPercentSeries(const std::vector<int>& axis, std::vector<GoxHistData>& bars, int freqType,
                                       Scale* scale);

struct Labels {
  double max = 0, min = 0;
  std::vector<std::pair<int, std::string>> rows;  // y, text
  std::string widest;
};
// Widens and rounds the range for a plot from top to bottom with digit rows `digitHeight` high;
// `spread` is the margin of a flat range. No labels when the plot holds no row.
Labels ComputeValueScale(double max, double min, int top, int bottom, int digitHeight, double spread);
std::string FormatPercentLabel(double value, bool oneDecimal);

int IndexToX(int i, int first, int last, int left, int right);
int XToIndex(int x, int first, int last, int left, int right);
int ValueToY(double v, int top, int bottom, double max, double min);
double YToValue(int y, int top, int bottom, double max, double min);

// A legend entry's price and change texts: the reference price (INT_MIN none) in `precision`
// decimals of a value scaled by 10^decimals (trimZeros: two trailing zeros beyond two decimals
// cut), and its change against the base bar's close as "(+1.23%)" or "(-1.23%)"; "--" for a
// missing reference, a reference below 1, a range that ends before the series begins, or a base
// of 0 or none.
void LegendFigures(long reference, long base, int decimals, int precision, bool trimZeros, bool endsBeforeSeries,
                   std::string* price, std::string* change);

// A price text shortened to a width W: unchanged when narrower (textWidth its whole width);
// else the longest prefix (at least one character, each as wide as the first, wc, the first '.'
// as wide as a dot, wd) that leaves room for up to three dots, followed by them; empty when not
// even the first character fits.
std::string FitTextWithDots(const std::string& text, int w, int textWidth, int wd, int wc);

}  // namespace effect
