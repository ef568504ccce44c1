// Where a drawing tool or the data inspector rests on a chart: the bar (relative to the first
// bar in view), the value there, and that bar's date, time and prices. Copied and compared field
// by field.
#pragma once

struct CToolAnchor {
  int barOffset = 0;
  double value = 0.0;  // main chart: price x 10^decimals
  int date = 0;        // the bar's trading date
  int time = 0;        // serial on tick charts, hhmmss on minute charts, else 0
  int open = 0, high = 0, low = 0, close = 0;

  bool operator==(const CToolAnchor& o) const {
    return barOffset == o.barOffset && value == o.value && date == o.date && time == o.time && open == o.open &&
           high == o.high && low == o.low && close == o.close;
  }
  bool operator!=(const CToolAnchor& o) const { return !(*this == o); }
};
