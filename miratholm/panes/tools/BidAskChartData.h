// The figures of the bid/ask pane's own windows, apart from any window: the chart's three series
// of a chart kind, its value ranges and their rounding to a readable axis, and the quote
// table's ordering of three values and its value texts. Rows come as a value reader of row r,
// column c (column 0 the time, 1-3 the counts of bids, asks and deals, 5-7 their volumes).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace bidaskchart {

using RowReader = std::function<int(int row, int column)>;

struct Series {
  std::vector<double> line[3];
  bool visible[3] = {true, true, true};
};

// Kind 1..10 (the setting "Type"). d divides counts for kind 2 (100, 1000, or 1 for the
// exchange's special index).
Series Compute(int kind, int rows, const RowReader& value, double d);

struct Range {
  double min = 0, max = 1.0;
  double bandMin = 0, bandMax = 1.0;
  bool twoArea = false;
};

// The main range (and, in two-area mode, the band of the first row) of the series, in axis
// units, rounded for the axis.
Range ComputeRange(int kind, int rows, const RowReader& value, const Series& s, bool twoArea, bool specialIndex);
// Rounds a main range to whole numbers a grid of steps of 1, 2, 5 (x10, x20) divides.
void NiceRange(double* min, double* max);

// The string id naming how three values order (40227 all equal .. 40239 c > b > a).
unsigned OrderStringId(long long a, long long b, long long c);

// A table value: "--" when missing or negative, else value x 0.0001 with two decimals (three
// when !twoDecimals), unscaled without decimals for the special index; "-0.00" reads "0.00".
std::string ValueText(long long v, bool twoDecimals, bool specialIndex);
std::string RatioText(double q, bool twoDecimals, bool specialIndex);

// The x of a time of day between open and close (seconds), as the intraday charts place it.
int MapTimeToX(int left, int right, int t, int open, int close);

}  // namespace bidaskchart
