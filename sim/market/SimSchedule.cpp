/*
 * Builds a fixed set of trading-day schedules and tells where a second of day falls in one of
 * them. The table is filled once, on the first SimGetSchedule call, and only read afterwards, so
 * the references handed out can be shared between threads without a lock. Each schedule lists its
 * segments by hand, and Finish then derives the trading axis from them. AxisAt and SegmentAt scan
 * that list from the front and rely on segments in ascending order that do not overlap.
 */
#include "sim/market/SimSchedule.h"

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace {

// Hours may pass 24 for a night session: H(29, 0) is 104400, 05:00 the next morning.
constexpr int32_t H(int hh, int mm) { return hh * 3600 + mm * 60; }

SimSegment Seg(int32_t start, int32_t end, SimSegMode mode, int32_t step, int8_t state,
               SimSegEntry entry, bool onAxis) {
  SimSegment s;
  s.start = start;
  s.end = end;
  s.mode = mode;
  s.step = step;
  s.state = state;
  s.entry = entry;
  s.onAxis = onAxis;
  return s;
}

// Packs a session as HHMMhhmm, each time wrapped to the clock: 08:45-13:45 gives 8451345, and
// 15:00-29:00 gives 15000500, whose end is smaller than its start.
int32_t Pack(int32_t from, int32_t to) {
  const auto hhmm = [](int32_t s) { return s % 86400 / 3600 * 100 + s % 3600 / 60; };
  return hhmm(from) * 10000 + hhmm(to);
}

// Must run after the segments and count are set, with at least one segment. For SIM_SCHED_TW the
// trial adds nothing, so continuous trading starts at axis 0, the closing call at 15900, and
// axisLen is 16200.
void Finish(SimScheduleDef& d) {
  double axis = 0;
  for (int i = 0; i < d.count; ++i) {
    d.segs[i].axis0 = axis;
    if (d.segs[i].onAxis) axis += d.segs[i].end - d.segs[i].start;
  }
  d.axisLen = axis;
  d.dayStart = d.segs[0].start;
}

struct Table {
  SimScheduleDef defs[SIM_SCHED_COUNT];
  Table() {
    constexpr int8_t PRE = QUOTE_STATE_PREOPEN, OPEN = QUOTE_STATE_OPEN, BRK = QUOTE_STATE_BREAK;
    {
      SimScheduleDef& d = defs[SIM_SCHED_TW];
      d.segs[0] = Seg(H(8, 30), H(9, 0), SIM_SEG_TRIAL, 10, PRE, SIM_ENTRY_NONE, false);
      d.segs[1] = Seg(H(9, 0), H(13, 25), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_OPEN, true);
      // The closing call sends no updates but is on the axis, so the price walk goes on for 300
      // seconds unseen and the closing price can differ from the last one before 13:25.
      d.segs[2] = Seg(H(13, 25), H(13, 30), SIM_SEG_IDLE, 0, OPEN, SIM_ENTRY_NONE, true);
      d.count = 3;
      d.closeTime = H(13, 30);
      d.tradeTime[0] = Pack(H(9, 0), H(13, 30));
      Finish(d);
    }
    {
      SimScheduleDef& d = defs[SIM_SCHED_TWINDEX];
      d.segs[0] = Seg(H(9, 0), H(13, 30), SIM_SEG_FIXED, 5, OPEN, SIM_ENTRY_NONE, true);
      d.count = 1;
      d.closeTime = H(13, 30);
      d.tradeTime[0] = Pack(H(9, 0), H(13, 30));
      Finish(d);
    }
    {
      SimScheduleDef& d = defs[SIM_SCHED_TAIFEX];
      d.segs[0] = Seg(H(8, 30), H(8, 45), SIM_SEG_TRIAL, 5, PRE, SIM_ENTRY_NONE, false);
      d.segs[1] = Seg(H(8, 45), H(13, 45), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_OPEN, true);
      // The settlement hangs on entering this break, when the day session has just ended. The
      // break is off the axis, so the night resumes at 18000, where the day stopped.
      d.segs[2] = Seg(H(13, 45), H(14, 50), SIM_SEG_IDLE, 0, BRK, SIM_ENTRY_SETTLE, false);
      d.segs[3] = Seg(H(14, 50), H(15, 0), SIM_SEG_TRIAL, 5, PRE, SIM_ENTRY_NONE, false);
      d.segs[4] = Seg(H(15, 0), H(29, 0), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_OPEN, true);
      d.count = 5;
      d.closeTime = H(29, 0);
      d.tradeTime[0] = Pack(H(8, 45), H(13, 45));
      d.tradeTime[1] = Pack(H(15, 0), H(29, 0));
      Finish(d);
    }
    {
      SimScheduleDef& d = defs[SIM_SCHED_HK];
      d.segs[0] = Seg(H(9, 0), H(9, 30), SIM_SEG_TRIAL, 10, PRE, SIM_ENTRY_NONE, false);
      d.segs[1] = Seg(H(9, 30), H(12, 0), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_OPEN, true);
      d.segs[2] = Seg(H(12, 0), H(13, 0), SIM_SEG_IDLE, 0, BRK, SIM_ENTRY_NONE, false);
      // No opening auction here: trading resumes after the break, and only the morning has
      // SIM_ENTRY_OPEN.
      d.segs[3] = Seg(H(13, 0), H(16, 0), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_NONE, true);
      d.count = 4;
      d.closeTime = H(16, 0);
      d.tradeTime[0] = Pack(H(9, 30), H(12, 0));
      d.tradeTime[1] = Pack(H(13, 0), H(16, 0));
      Finish(d);
    }
    {
      SimScheduleDef& d = defs[SIM_SCHED_HKINDEX];
      d.segs[0] = Seg(H(9, 30), H(12, 0), SIM_SEG_FIXED, 2, OPEN, SIM_ENTRY_NONE, true);
      d.segs[1] = Seg(H(12, 0), H(13, 0), SIM_SEG_IDLE, 0, BRK, SIM_ENTRY_NONE, false);
      d.segs[2] = Seg(H(13, 0), H(16, 0), SIM_SEG_FIXED, 2, OPEN, SIM_ENTRY_NONE, true);
      d.count = 3;
      d.closeTime = H(16, 0);
      d.tradeTime[0] = Pack(H(9, 30), H(12, 0));
      d.tradeTime[1] = Pack(H(13, 0), H(16, 0));
      Finish(d);
    }
    {
      SimScheduleDef& d = defs[SIM_SCHED_CN];
      d.segs[0] = Seg(H(9, 30), H(11, 30), SIM_SEG_FIXED, 3, OPEN, SIM_ENTRY_NONE, true);
      d.segs[1] = Seg(H(11, 30), H(13, 0), SIM_SEG_IDLE, 0, BRK, SIM_ENTRY_NONE, false);
      d.segs[2] = Seg(H(13, 0), H(15, 0), SIM_SEG_FIXED, 3, OPEN, SIM_ENTRY_NONE, true);
      d.count = 3;
      d.closeTime = H(15, 0);
      d.tradeTime[0] = Pack(H(9, 30), H(11, 30));
      d.tradeTime[1] = Pack(H(13, 0), H(15, 0));
      Finish(d);
    }
    {
      SimScheduleDef& d = defs[SIM_SCHED_CNSTOCK];
      d.segs[0] = Seg(H(9, 15), H(9, 25), SIM_SEG_TRIAL, 10, PRE, SIM_ENTRY_NONE, false);
      // No segment covers 09:25-09:30. SegmentAt gives -1 there although the day has begun, and
      // AxisAt stays at 0.
      d.segs[1] = Seg(H(9, 30), H(11, 30), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_OPEN, true);
      d.segs[2] = Seg(H(11, 30), H(13, 0), SIM_SEG_IDLE, 0, BRK, SIM_ENTRY_NONE, false);
      d.segs[3] = Seg(H(13, 0), H(15, 0), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_NONE, true);
      d.count = 4;
      d.closeTime = H(15, 0);
      d.tradeTime[0] = Pack(H(9, 30), H(11, 30));
      d.tradeTime[1] = Pack(H(13, 0), H(15, 0));
      Finish(d);
    }
    {
      // Odd lots: the states are the board-lot stream's business; these only pace the odd-lot
      // updates. The after-hours session is trial matching with one match at its end.
      SimScheduleDef& d = defs[SIM_SCHED_TWODD];
      d.segs[0] = Seg(H(9, 10), H(13, 30), SIM_SEG_CONT, 0, OPEN, SIM_ENTRY_NONE, true);
      d.segs[1] = Seg(H(13, 30), H(13, 40), SIM_SEG_IDLE, 0, BRK, SIM_ENTRY_NONE, false);
      d.segs[2] = Seg(H(13, 40), H(14, 30), SIM_SEG_TRIAL, 0, PRE, SIM_ENTRY_NONE, false);
      d.count = 3;
      d.closeTime = H(14, 30);
      d.tradeTime[0] = Pack(H(9, 10), H(13, 30));
      d.tradeTime[1] = Pack(H(13, 40), H(14, 30));
      Finish(d);
    }
  }
};

}  // namespace

// In the Hong Kong schedule 12:30 gives 9000, the whole morning, and 13:10 gives 9600. Past the
// last segment the result is axisLen.
double SimScheduleDef::AxisAt(double sod) const {
  double axis = 0;
  for (int i = 0; i < count; ++i) {
    const SimSegment& s = segs[i];
    // Reached before the first segment or in a gap between two; the axis waits at the value the
    // next segment starts from.
    if (sod < s.start) return s.axis0;
    if (sod < s.end) return s.onAxis ? s.axis0 + (sod - s.start) : s.axis0;
    axis = s.axis0 + (s.onAxis ? s.end - s.start : 0);
  }
  return axis;
}

// Ends are exclusive, so a boundary belongs to the later segment: 13:25:00 in SIM_SCHED_TW is
// segment 2, and 13:30:00 is already -1.
int SimScheduleDef::SegmentAt(double sod) const {
  if (sod >= closeTime) return -1;
  for (int i = 0; i < count; ++i)
    if (sod >= segs[i].start && sod < segs[i].end) return i;
  return -1;
}

const SimScheduleDef& SimGetSchedule(SimScheduleId id) {
  // A function-local static is built once even if several threads call first. The id is not
  // checked and must be below SIM_SCHED_COUNT.
  static const Table table;
  return table.defs[id];
}
