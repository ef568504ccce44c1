/*
 * Turns packed trade times into a table of sessions and maps a time of day onto pixels, back
 * again, and onto seconds buckets. Lookups by time first go through TickSessionTime, so that a
 * time after midnight sits on the scale of its night session, and then use an offset that leaves
 * the gaps out. CSecsFolder uses the bucket lookup to fold ticks one at a time into buckets the
 * caller owns. The merge functions widen a table by related ones, and the axis labels are read
 * from such a table.
 */
#include "miratholm/tick/TickSessions.h"

#include <algorithm>
#include <climits>
#include <cstdio>

unsigned TickSessionTable::TotalLength() const {
  unsigned total = 0;
  // A session that does not end after it starts adds nothing; without the test the unsigned
  // difference would wrap to a huge length.
  for (int i = 0; i < Count(); ++i)
    if (ends[i] > starts[i]) total += ends[i] - starts[i];
  return total;
}

TickSessionTable BuildTickSessions(const int tradeTimes[4], int extraMinutes) {
  TickSessionTable s;
  for (int i = 0; i < 4; ++i) {
    const int t = tradeTimes[i];
    if (t <= 0 || t == INT_MIN) break;
    // 9001130 splits into 9:00 and 11:30, giving 32400 to 41400 before the extra minutes; 21000230
    // ends at 9000, which becomes 95400 below.
    const int hh = t / 1000000, mm = t / 10000 % 100, eh = t / 100 % 100, em = t % 100;
    const unsigned start = static_cast<unsigned>(hh * 3600 + mm * 60);
    unsigned end = static_cast<unsigned>((eh * 60 + em + extraMinutes) * 60);
    // A session that ends before it starts runs past midnight (a futures night session): its
    // end, and the times after midnight, count on from 24:00.
    if (static_cast<unsigned>((eh * 60 + em) * 60) <= start) end += 86400;
    s.starts.push_back(start);
    s.ends.push_back(end);
  }
  // Only the last session keeps the minutes after the close.
  for (int i = 0; i + 1 < s.Count(); ++i) s.ends[i] -= static_cast<unsigned>(extraMinutes * 60);
  return s;
}

unsigned TickSessionTime(const TickSessionTable& s, unsigned t) {
  // With a session of 75600 to 95400, 01:00 (3600) becomes 90000, while 10:00 would pass the end
  // and stays 36000. A shifted time no longer lies before the first start, so TickTimeToX and
  // TickSessionOffset can both apply this.
  if (s.Count() > 0 && s.ends.back() > 86400 && t < s.starts[0] && t + 86400 <= s.ends.back()) return t + 86400;
  return t;
}

// With 9:00-11:30 and 13:00-15:00, 14:00 gives 9000 + 3600 = 12600, and 12:00 in the gap gives
// 9000.
unsigned TickSessionOffset(const TickSessionTable& s, unsigned t) {
  t = TickSessionTime(s, t);
  unsigned offset = 0;
  for (int i = 0; i < s.Count(); ++i) {
    const unsigned a = s.starts[i], b = s.ends[i];
    if (b <= a) continue;
    if (t < a) return offset;
    if (t <= b) return offset + (t - a);
    offset += b - a;
  }
  return offset;
}

int TickTimeToX(const TickSessionTable& s, unsigned t, int left, int right, bool afterEndLeft) {
  const unsigned total = s.TotalLength();
  if (total == 0 || right - 1 <= left) return left;
  t = TickSessionTime(s, t);
  // Must come before the clamp, which would turn a late time into the session's end.
  if (s.Count() == 1 && afterEndLeft && t > s.ends[0]) return left;
  if (s.Count() == 1) t = std::clamp(t, s.starts[0], s.ends[0]);
  // The product is taken in 64 bits before dividing: left 0, right 901 and offset 12600 of 16200
  // give x 700.
  const int64_t x = left + static_cast<int64_t>(right - 1 - left) * TickSessionOffset(s, t) / total;
  return static_cast<int>(std::min<int64_t>(x, right - 1));
}

unsigned TickXToTime(const TickSessionTable& s, int x, int left, int right) {
  const unsigned total = s.TotalLength();
  if (total == 0 || s.Count() == 0) return 0;
  const int r = right - 1;
  if (x <= left || r <= left) return s.starts.front();
  if (x >= r) return s.ends.back();
  unsigned offset = static_cast<unsigned>(static_cast<int64_t>(x - left) * total / (r - left));
  for (int i = 0; i < s.Count(); ++i) {
    const unsigned a = s.starts[static_cast<size_t>(i)], b = s.ends[static_cast<size_t>(i)];
    if (b <= a) continue;
    // An offset equal to the session's length stays in that session, so 9000 reads as 11:30 and
    // not as the 13:00 start of the next.
    if (offset <= b - a) return a + offset;
    offset -= b - a;
  }
  return s.ends.back();
}

int ChooseMergeSecs(int widestScreen, unsigned totalSessionSecs) {
  if (widestScreen <= 0 || totalSessionSecs == 0) return 0;
  const int b = static_cast<int>(totalSessionSecs / static_cast<unsigned>(widestScreen));
  if (b <= 5) return 5;
  if (b == 30) return 30;
  if (b > 30) return 60;
  static const int steps[] = {5, 10, 15, 20, 30};
  for (int i = 0; i + 1 < 5; ++i) {
    const int p = steps[i], q = steps[i + 1];
    // The wider step is taken from four fifths of the way up: 16200 seconds on 1920 pixels give 8,
    // which stays at 5, while 9 goes to 10.
    if (p < b && b <= q) return b >= p + 0.8 * (q - p) ? q : p;
  }
  return 30;
}

int SecsBucketOfTime(const TickSessionTable& s, int width, unsigned t) {
  if (width <= 0) return -1;
  t = TickSessionTime(s, t);
  unsigned offset = 0;
  for (int i = 0; i < s.Count(); ++i) {
    // Buckets are numbered along all sessions, not anew in each. At width 60, a tick at 11:30 and
    // one at 13:00 after a 9000-second morning both land in bucket 150.
    if (s.starts[i] <= t && t <= s.ends[i]) return static_cast<int>((offset + t - s.starts[i]) / static_cast<unsigned>(width));
    offset += s.ends[i] > s.starts[i] ? s.ends[i] - s.starts[i] : 0;
  }
  return -1;
}

long CSecsFolder::Vol(int i) const {
  const long v = m_src.Volume(i);
  // Empty markers and negative volumes count as 0, so they cannot lower a bucket's sum.
  return v == LONG_MIN || v == INT_MIN || v < 0 ? 0 : v;
}

int64_t CSecsFolder::VolumeOf(int bucket, int from, int to) const {
  int64_t sum = 0;
  for (int i = std::max(from, 0); i < to; ++i)
    if (m_src.Usable(i) && SecsBucketOfTime(m_sessions, m_width, static_cast<unsigned>(m_src.Time(i))) == bucket)
      sum += Vol(i);
  return sum;
}

namespace {
// Sums are built in 64 bits and capped here: 2000000000 + 500000000 is stored as 2147483647.
int ClampVolume(int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT_MAX)); }
}  // namespace

int CSecsFolder::Fold(std::vector<CSecsBucket>& buckets, int j, int* used, bool* changed) const {
  if (j < 0 || j >= m_src.Count() || !m_src.Usable(j)) return -1;
  const unsigned t = static_cast<unsigned>(m_src.Time(j));
  const int k = SecsBucketOfTime(m_sessions, m_width, t);
  if (k < 0 || k >= static_cast<int>(buckets.size())) return -1;
  const int price = static_cast<int>(m_src.Price(j));
  CSecsBucket& b = buckets[static_cast<size_t>(k)];
  const unsigned uj = static_cast<unsigned>(j);
  // Judged against the old bucket, so it has to precede the updates below. A later tick at the
  // closing price adds volume without counting as a move.
  const bool moves = !b.InUse() || (uj >= b.nFirstTick && j < b.nEndTick) || price < b.nLow || price > b.nHigh ||
                     price != b.nClose;
  if (changed) *changed = moves;
  if (!b.InUse()) {
    b.nTime = static_cast<int>(t);
    b.nOpen = b.nHigh = b.nLow = b.nClose = price;
    b.nVolume = static_cast<int>(Vol(j));
    b.nFirstTick = uj;
    b.nEndTick = j + 1;
  } else if (uj < b.nFirstTick) {
    // An earlier tick of the bucket arrives late: it opens the bucket.
    b.nVolume = ClampVolume(b.nVolume + VolumeOf(k, j, static_cast<int>(b.nFirstTick)));
    b.nOpen = price;
    // Moved after the volume sum, which needs the old first tick as the end of its range.
    b.nFirstTick = uj;
    b.nTime = std::min(b.nTime, static_cast<int>(t));
    b.nHigh = std::max(b.nHigh, price);
    b.nLow = std::min(b.nLow, price);
  } else if (j < b.nEndTick) {
    // A tick folded again: only the extremes and the edges can change.
    b.nHigh = std::max(b.nHigh, price);
    b.nLow = std::min(b.nLow, price);
    if (uj == b.nFirstTick) b.nOpen = price;
    if (j == b.nEndTick - 1) b.nClose = price;
    // Recounted from the source instead of added to: if volumes 3, 4, 5 become 3, 4, 7, folding
    // the last tick again gives 14, not 19.
    b.nVolume = ClampVolume(VolumeOf(k, static_cast<int>(b.nFirstTick), b.nEndTick));
  } else {
    // Starts at the old end, so ticks of this bucket that were jumped over still bring their
    // volume.
    b.nVolume = ClampVolume(b.nVolume + VolumeOf(k, b.nEndTick, j + 1));
    b.nClose = price;
    b.nEndTick = j + 1;
    b.nHigh = std::max(b.nHigh, price);
    b.nLow = std::min(b.nLow, price);
    b.nTime = std::min(b.nTime, static_cast<int>(t));
  }
  if (used) *used = std::max(*used, k + 1);
  return k;
}

TickSessionTable MergeRelatedSessions(const TickSessionTable& chart, const TickSessionTable& related) {
  TickSessionTable out = chart;
  for (int i = 0; i < out.Count() && i < related.Count(); ++i) {
    const unsigned rs = related.starts[static_cast<size_t>(i)], re = related.ends[static_cast<size_t>(i)];
    unsigned& s = out.starts[static_cast<size_t>(i)];
    unsigned& e = out.ends[static_cast<size_t>(i)];
    // A chart session of 9:00-13:30 becomes 8:45-13:45 with a related 8:45-13:45, and 8:45-13:30
    // with 8:45-13:00. One starting at 9:00 or later changes nothing, even if it ends later.
    if (rs >= s || re <= s) continue;
    if (re > e) e = re;
    s = rs;
  }
  return out;
}

TickSessionTable MergeRelatedSessionTables(const TickSessionTable& chart, const std::vector<TickSessionTable>& related,
                                           int extraMinutes) {
  const unsigned extra = static_cast<unsigned>(extraMinutes * 60);
  // Takes its table by value, so the caller's tables keep their ends.
  auto extended = [extra](TickSessionTable t) {
    for (int i = 0; i + 1 < t.Count(); ++i) t.ends[static_cast<size_t>(i)] += extra;
    return t;
  };
  TickSessionTable out = extended(chart);
  // Each merge starts from the result of the one before, so the order of the related tables can
  // affect the ends.
  for (const TickSessionTable& r : related) out = MergeRelatedSessions(out, extended(r));
  for (int i = 0; i + 1 < out.Count(); ++i) out.ends[static_cast<size_t>(i)] -= extra;
  return out;
}

// For 9:00-12:00 and 13:30-15:00 without extra minutes the labels are 9, 10, 11, 12:00/13:30, 14
// and 15, and *joined is 3.
std::vector<TickAxisLabel> TickMinuteAxisLabels(const TickSessionTable& sessions, int extraMinutes, int* joined) {
  std::vector<TickAxisLabel> out;
  *joined = -1;
  const auto format = [](const char* f, int a, int b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, a, b);
    return std::string(buf);
  };
  bool pending = false;
  TickAxisLabel end;  // the end of the section before, waiting to be joined with the next start
  const int n = sessions.Count();
  for (int s = 0; s < n; ++s) {
    const long long start = sessions.starts[static_cast<size_t>(s)];
    long long stop = sessions.ends[static_cast<size_t>(s)];
    if (s == n - 1) stop -= static_cast<long long>(extraMinutes) * 60;
    const int sh = static_cast<int>(start / 3600), sm = static_cast<int>(start % 3600 / 60);
    const int eh = static_cast<int>(stop / 3600), em = static_cast<int>(stop % 3600 / 60);
    for (int h = sh; h <= eh; ++h) {
      const int m = h == sh && sm != 0 ? sm : h == eh ? em : 0;
      // A night session's hours count on past 24:00 for the x; its labels name the clock hour.
      const int dh = h % 24;
      std::string text = format("%d:%02d", dh, m);
      if (dh == 0 && m == 0) {
        text = "24";
        // Midnight drops a waiting session end, so "24" stands unjoined.
        pending = false;
      }
      bool joinedHour = false;
      if (pending && end.text != text) {
        text = end.text + "/" + text;
        pending = false;
        joinedHour = true;
      }
      if (h == eh && s != n - 1) {
        end = {eh, em, text};
        pending = true;
        continue;
      }
      if (joinedHour) {
        // An end such as 11:30 still gets its plain "11" at 11:00 before the joined label, which
        // sits at the end's time. With several joins *joined keeps the last.
        if (end.minute != 0) out.push_back({end.hour, 0, format("%d", end.hour % 24, 0)});
        *joined = static_cast<int>(out.size());
        out.push_back({end.hour, end.minute, text});
        continue;
      }
      if (m == 0) text = format("%d", dh, 0);
      if (h == eh && m != 0) out.push_back({h, 0, format("%d", dh, 0)});
      out.push_back({h, m, text});
    }
  }
  return out;
}

