// The intraday chart's trading sessions and the seconds buckets its price line is folded into.
// Everything here is plain data and arithmetic: the chart window and its worker thread share it.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The sessions of one trading day, in seconds of the day, in order.
struct TickSessionTable {
  std::vector<unsigned> starts;
  std::vector<unsigned> ends;

  int Count() const { return static_cast<int>(starts.size()); }
  // The sum of the session lengths.
  unsigned TotalLength() const;
  bool operator==(const TickSessionTable& o) const { return starts == o.starts && ends == o.ends; }
  bool operator!=(const TickSessionTable& o) const { return !(*this == o); }
};

// Sessions from up to four HHMMhhmm trade times (the first not above 0, or the empty marker, ends
// the list); every session but the last ends at its real end, the last `extraMinutes` later.
TickSessionTable BuildTickSessions(const int tradeTimes[4], int extraMinutes);

// A related symbol's sessions merged into a chart's, pair by pair in order (sessions beyond the
// chart's count are dropped): one that starts earlier and ends later takes the chart's session
// over, one that starts earlier and reaches into it only moves its start earlier.
TickSessionTable MergeRelatedSessions(const TickSessionTable& chart, const TickSessionTable& related);

// The chart's sessions widened by every related symbol's (each table as BuildTickSessions gives
// it): the sessions are merged with the minutes after the close on every one of them, and only
// then does every session but the last lose those minutes again, so that a session a related
// symbol took over ends at its real end as the chart's own do.
TickSessionTable MergeRelatedSessionTables(const TickSessionTable& chart, const std::vector<TickSessionTable>& related,
                                           int extraMinutes);

// A time of day as the sessions count it: after midnight, within a session that runs past it,
// the time counts on from 24:00.
unsigned TickSessionTime(const TickSessionTable& s, unsigned t);

// The offset of a time along the sessions laid side by side (gaps left out); a time in a gap
// maps to the start of the next session, a time past the last session to the total length, one
// before the first to 0.
unsigned TickSessionOffset(const TickSessionTable& s, unsigned t);

// The x of a time in [left, right): left + (right - 1 - left) * offset / total, never beyond
// right - 1; with one session the time is clamped into it, or, with afterEndLeft, a time past
// its end goes to the left edge (a compare line's records after the close then stay undrawn).
int TickTimeToX(const TickSessionTable& s, unsigned t, int left, int right, bool afterEndLeft = false);

// The time at an x of [left, right), the inverse of TickTimeToX: the first session's start at
// or left of left, the last session's end at or right of right - 1; a time of a session past
// midnight counts on from 24:00. 0 without sessions.
unsigned TickXToTime(const TickSessionTable& s, int x, int left, int right);

// The width of a seconds bucket (5, 10, 15, 20, 30 or 60) for the widest screen and the sum of
// the session lengths; 0 when either is 0 (nothing to choose).
int ChooseMergeSecs(int widestScreen, unsigned totalSessionSecs);

// One seconds bucket; all zero = not in use.
struct CSecsBucket {
  int nTime = 0;
  int nOpen = 0;
  int nHigh = 0;
  int nLow = 0;
  int nClose = 0;
  int nVolume = 0;
  unsigned nFirstTick = 0;
  int nEndTick = 0;
  bool InUse() const { return nTime != 0; }
  bool operator==(const CSecsBucket& o) const {
    return nTime == o.nTime && nOpen == o.nOpen && nHigh == o.nHigh && nLow == o.nLow && nClose == o.nClose &&
           nVolume == o.nVolume && nFirstTick == o.nFirstTick && nEndTick == o.nEndTick;
  }
};

// The bucket of a time: its offset inside the session that holds it (start <= t <= end) over the
// width; -1 for a time outside every session or a width of 0.
int SecsBucketOfTime(const TickSessionTable& s, int width, unsigned t);

// What the fold reads of a tick series: the count, and per tick its time, price and volume, and
// whether it takes part at all (excluded ticks, bad times and prices do not).
class ITickFoldSource {
 public:
  virtual ~ITickFoldSource() = default;
  virtual int Count() const = 0;
  virtual long Time(int i) const = 0;
  virtual long Price(int i) const = 0;
  virtual long Volume(int i) const = 0;
  virtual bool Usable(int i) const = 0;
};

// The tick series of one symbol, the ticks to leave out and the price rule of its symbol type.
struct TickFoldRules {
  int symbolType = 0;
  int subType = 0;
  std::set<int> excluded;
};

// Folds ticks into buckets of the given sessions and width.
class CSecsFolder {
 public:
  CSecsFolder(const ITickFoldSource& src, const TickSessionTable& sessions, int width)
      : m_src(src), m_sessions(sessions), m_width(width) {}
  // Folds tick j; the bucket it changed, or -1 when it was skipped or fell outside the buckets.
  // *used grows to at least the bucket + 1. *changed (when given) tells whether the bucket's
  // drawn prices moved: a new bucket or a tick folded again always, an earlier or later tick
  // when its price lies outside the bucket's range or differs from its close.
  int Fold(std::vector<CSecsBucket>& buckets, int j, int* used, bool* changed = nullptr) const;

 private:
  long Vol(int i) const;
  int64_t VolumeOf(int bucket, int from, int to) const;  // usable ticks of the bucket in [from, to)
  const ITickFoldSource& m_src;
  const TickSessionTable& m_sessions;
  int m_width;
};

// One label of the minute time axis: its time and text ("9", "13:30", a joined "12:00/13:30").
struct TickAxisLabel {
  int hour = 0, minute = 0;
  std::string text;
};

// The minute axis's labels over the sessions, the last one's `extraMinutes` left out: each whole
// hour by its number, a session's odd start and the day's end with their minutes, and the end of
// a session joined with the start of the next one. *joined is the index of the joined label, -1
// for none.
std::vector<TickAxisLabel> TickMinuteAxisLabels(const TickSessionTable& sessions, int extraMinutes, int* joined);

