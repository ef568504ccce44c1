// The trading day of each kind of symbol as a list of segments.
//
// A segment is a span of the day in which the symbol behaves one way: trial matching before an
// open, continuous trading, fixed-step publication (indices), or nothing (a break, a closing call
// auction). The day ends with one closing event. Times are seconds of day; a night session runs
// past 86400. Each schedule also defines a trading axis: the seconds of the segments marked
// onAxis, laid end to end, on which prices walk (so nothing moves in a lunch break).
#pragma once
#include <cstdint>

enum SimScheduleId : uint8_t {
  SIM_SCHED_TW,        // Taiwan stocks and ETFs: trial 08:30-09:00, 09:00-13:25, call to 13:30
  SIM_SCHED_TWINDEX,   // TSE.TW, OTC.TW: every 5 s 09:00-13:30
  SIM_SCHED_TAIFEX,    // futures and options: 08:45-13:45 and the night 15:00-05:00
  SIM_SCHED_HK,        // Hong Kong stocks: pre-open 09:00-09:30, 09:30-12:00, 13:00-16:00
  SIM_SCHED_HKINDEX,   // HSI.hk: every 2 s in the Hong Kong sessions
  SIM_SCHED_CN,        // China indices: every 3 s 09:30-11:30, 13:00-15:00
  SIM_SCHED_TWODD,     // Taiwan odd lots: intraday 09:10-13:30, after hours 13:40-14:30
  SIM_SCHED_CNSTOCK,   // Shanghai/Shenzhen stocks: call 09:15-09:25, 09:30-11:30, 13:00-15:00
  SIM_SCHED_COUNT
};

enum SimSegMode : uint8_t {
  SIM_SEG_IDLE,   // no updates
  SIM_SEG_TRIAL,  // trial matching every `step` seconds (simulated values)
  SIM_SEG_CONT,   // continuous trading: updates at random times
  SIM_SEG_FIXED,  // an update every `step` seconds (index publication)
};

enum SimSegEntry : uint8_t {
  SIM_ENTRY_NONE,
  SIM_ENTRY_OPEN,    // a call auction opens the segment with one deal
  SIM_ENTRY_SETTLE,  // the day session's last price becomes the settlement
};

struct SimSegment {
  int32_t start = 0, end = 0;  // seconds of day, [start, end)
  SimSegMode mode = SIM_SEG_IDLE;
  int32_t step = 0;            // TRIAL and FIXED
  int8_t state = 0;            // QUOTE_STATE_* while in the segment
  SimSegEntry entry = SIM_ENTRY_NONE;
  bool onAxis = false;
  double axis0 = 0;            // trading-axis seconds at start (filled in by the table)
};

struct SimScheduleDef {
  SimSegment segs[6];
  int count = 0;
  int32_t closeTime = 0;   // the closing event; the state is CLOSED from then on
  int32_t dayStart = 0;    // first second of the symbol's day (its first segment)
  double axisLen = 0;      // trading seconds of the day
  int32_t tradeTime[4] = {0, 0, 0, 0};  // HHMMhhmm of the published sessions
  // Trading-axis seconds at a second of day (frozen outside the axis segments).
  double AxisAt(double sod) const;
  // The segment that holds sod, or -1 before the first / at and after closeTime.
  int SegmentAt(double sod) const;
};

const SimScheduleDef& SimGetSchedule(SimScheduleId id);

// Seconds of day at which every symbol's new trading day begins (series cleared, new
// references): 07:00, after the night session and before any pre-open.
constexpr int32_t SIM_DAY_ROLL_SECONDS = 7 * 3600;
