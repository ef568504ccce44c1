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

// The trading session the chart lays its hour axis over, in seconds of the day: open and close,
// close past 86400 for a session that runs past midnight (a futures night session).
struct Session {
  int open = 9 * 3600, close = 13 * 3600 + 1800;
  int index = 0;  // of the symbol's axes: the day's sessions, then a night session
};
// tradeTimes: the symbol's sessions HHMMhhmm, up to the first that is 0, negative or the
// no-value marker. The sessions of one day (a lunch break between them) make one axis from the
// first open to the last close; a session that runs past midnight makes one of its own.
// newest: the newest row's time (0 or less, or the marker: none). The axis that holds the newest
// row (up to five minutes past its close), else the last one that opened before it, else the
// first; 09:00-13:30 without sessions.
Session ChooseSession(const int tradeTimes[4], int newest);
// A row's time on the session's axis: after midnight a night session's times count on from 24:00.
int SessionTime(const Session& s, int t);
// Whether a row of time t belongs on the session's axis: a later session leaves out the rows of
// the sessions before it; the first keeps its rows from before the open (at the axis's left end).
bool OnSessionAxis(const Session& s, int t);
// The whole hours the hour axis labels: each hour from the open (the open's own hour only when
// the session opens on it) to the close, as seconds on the session's axis.
std::vector<int> SessionHours(const Session& s);

}  // namespace bidaskchart
