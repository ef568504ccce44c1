// Records the stock keys hand out for charts: K-line bars, history ticks and today's minute
// bars. Prices are integers scaled by the symbol's CStockAttr::GetDecimalPt; arrays are
// oldest first and the caller frees them with delete[].
#pragma once
#include <cstdint>

// K-line frequencies (the FrequencyType codes of the charts).
enum : int {
  GOX_FREQ_TICK = 1,
  GOX_FREQ_MIN1 = 2,
  GOX_FREQ_MIN5 = 3,
  GOX_FREQ_MIN10 = 4,
  GOX_FREQ_MIN15 = 5,
  GOX_FREQ_MIN30 = 6,
  GOX_FREQ_MIN60 = 7,
  GOX_FREQ_DAY = 8,
  GOX_FREQ_WEEK = 9,
  GOX_FREQ_MONTH = 10,
  GOX_FREQ_ADJDAY = 11,
  GOX_FREQ_ADJWEEK = 12,
  GOX_FREQ_ADJMONTH = 13,
  GOX_FREQ_QUARTER = 14,
  GOX_FREQ_YEAR = 15,
  GOX_FREQ_MIN20 = 17,
  GOX_FREQ_MIN3 = 18,
};

struct GoxHistData {
  int32_t nDate;      // yyyymmdd
  int32_t nDate2;     // the trading date the bar belongs to (a night session's next day)
  int32_t nTime;      // hhmmss of the bar's end for minute bars, 0 otherwise
  int32_t nFlags;
  double dVolume;
  int32_t nTickValue; // open interest of futures and options, else 0
  int32_t nClose;
  int32_t nOpen;
  int32_t nHigh;
  int32_t nLow;
  int32_t nReserved;
};

struct GoxHistTick {
  int32_t nDate;
  int32_t nDate2;
  int32_t nTime;  // hhmmss
  int32_t nFlags;
  double dVolume;
  int32_t nTickValue;
  int32_t nPrice;
};

struct GoxMinTick {
  int32_t nDate2;    // trading date
  int32_t nSeconds;  // seconds of day of the minute's end
  int32_t nOpen;
  int32_t nHigh;
  int32_t nLow;
  int32_t nClose;
  int32_t nVolume;
  int32_t nReserved;
};
