// Bars by date and time, the time-mark counts and the time axis' labels.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/paint/DCGuards.h"
#include "platform/mfc/afxwin.h"

namespace {

// Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian).
long DaysOf(int date) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  // January and February count as the end of the previous year, which puts the leap day last.
  // 20240603 gives era 5, year 24 of it and day 94, in all 19877.
  int yy = m <= 2 ? y - 1 : y;
  long era = (yy >= 0 ? yy : yy - 399) / 400;
  long yoe = yy - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// The Sunday that starts the date's week.
long WeekStart(int date) {
  // Day 0 was a Thursday, hence the 4 with Sunday as 0; the added 7 keeps the remainder positive
  // before 1970. Day 19877 gives 1, a Monday, so its week starts at 19876.
  long d = DaysOf(date);
  return d - ((d % 7 + 7 + 4) % 7);
}

int DayOf(const GoxHistData& r) { return r.nDate2 > 0 ? r.nDate2 : r.nDate; }

// Both scans for time marks skip bars that fail this, so rows not yet filled get no mark.
bool AllSet(const GoxHistData& r) { return r.nDate > 0 && r.nOpen > 0 && r.nHigh > 0 && r.nLow > 0 && r.nClose > 0; }

}  // namespace

// Returns the row or -1. For frequency 1 the time argument is compared with the tick value, not
// with a clock time.
int FindBarByDateTime(int freq, int date, int time, const GoxHistData* bars, int count) {
  if (date <= 0 || !bars) return -1;
  int found = -1;
  for (int i = 0; i < count; i++) {
    const GoxHistData& b = bars[i];
    if (b.nDate <= 0) continue;
    switch (freq) {
      case 1:
        if (b.nDate == date && b.nTickValue == time) return i;
        break;
      case 8:
      case 11:
        if (DaysOf(b.nDate) == DaysOf(date)) return i;
        break;
      case 9:
      case 12:
        // The scan goes on after a hit, so the last bar of the week wins; months below work alike,
        // while the other cases return the first match.
        if (WeekStart(b.nDate) == WeekStart(date)) found = i;
        break;
      case 10:
      case 13:
        if (b.nDate / 100 == date / 100) found = i;
        break;
      default:
        // Dividing by 100 drops the seconds: 93015 and 93059 both compare as 930.
        if (DaysOf(b.nDate) == DaysOf(date) && b.nTime / 100 == time / 100) return i;
        break;
    }
  }
  return found;
}

// The key that tells bars of one date apart. It is 0 for frequencies that are neither tick nor
// minute, where the date alone decides.
int CTAObj::GetBarTime(const CStockKey* key, const GoxHistData* rec, int row) const {
  if (!rec) return 0;
  int f = GetFreq(key);
  if (CFrequencyUtility::IsTick(f)) return rec[row].nTickValue;
  if (CFrequencyUtility::IsMin(f)) return rec[row].nTime;
  return 0;
}

// Adds to counts without clearing it, so the caller passes at least seven zeroed ints, from months
// at 0 down to minutes at 6. One day's bars at 90000, 90100 and 90200 add 1 month, 1 day, 1 hour
// and 2 minutes.
BOOL CTAObj::CountTimeMarks(int* counts) const {
  CTASeriesRef s = GetKSeries();
  if (!counts || !s || !s->GetData()) return FALSE;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  int day = -1, hourTime = -1, half = -1, quarter = -1, five = -1, minute = -1;
  for (int i = s->GetCount(); i < s->GetCountWithStart(); i++) {
    const GoxHistData& r = rec[i];
    if (!AllSet(r)) continue;
    int d = DayOf(r);
    // A bar that opens a day counts for the day, and perhaps the month, but for no clock mark.
    if (d != day) {
      counts[1]++;
      if (day < 0 || d / 100 % 100 != day / 100 % 100) counts[0]++;
      day = d;
      continue;
    }
    if (r.nTime == -1) continue;
    int h = r.nTime / 10000, m = r.nTime / 100 % 100;
    if (hourTime < 0 || h != hourTime / 10000) {
      counts[2]++;
      hourTime = r.nTime;
    }
    // Remembering the last counted minute makes several ticks within 9:30 count once; the finer
    // marks below do the same.
    if (m % 30 == 0 && m != half) {
      counts[3]++;
      half = m;
    }
    if (m % 15 == 0 && m != quarter) {
      counts[4]++;
      quarter = m;
    }
    if (m % 5 == 0 && m != five) {
      counts[5]++;
      five = m;
    }
    if (m != minute) {
      counts[6]++;
      minute = m;
    }
  }
  return TRUE;
}

// For 20240603 at 93000, step 0 gives 2024/06, step 1 gives 6/03, and steps 2 to 6 give 09:30,
// preceded by 6/03 when the date is shown. Other steps give an empty text.
CString CTAObj::FormatTimeAxisLabel(const GoxHistData& bar, BOOL showsDate, int step) {
  int d = DayOf(bar), t = bar.nTime;
  CString text;
  if (step == 0) text.Format("%d/%02d", d / 10000, d / 100 % 100);
  else if (step == 1) text.Format("%d/%02d", d / 100 % 100, d % 100);
  else if (step >= 2 && step <= 6 && showsDate)
    text.Format("%d/%02d  %02d:%02d", d / 100 % 100, d % 100, t / 10000, t / 100 % 100);
  else if (step >= 2 && step <= 6)
    text.Format("%02d:%02d", t / 10000, t / 100 % 100);
  return text;
}

// Fills m_vecAxisLabel, and returns 1 even if no label fitted. A return of 0 leaves the previous
// labels in place.
int CTAObj::CalcTimeAxisMarks(CDC* dc, CStockKey* key, CFont* font, RECT area, RECT axis, int reserve,
                              BOOL chooseStep) {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || !dc) return 0;
  m_vecAxisLabel.clear();
  RECT plot = TAPlotRect(area, reserve);
  // The level stays in m_nAxisLevel, so calls without chooseStep keep the same spacing of labels
  // until a new choice is asked for.
  if (chooseStep || m_nAxisLevel < 0) {
    int counts[7] = {};
    CountTimeMarks(counts);
    int f = GetFreq(key);
    // The coarsest level with more than two marks wins: 1 month and 5 days give level 1. This is
    // the fallback when no level has that many.
    m_nAxisLevel = CFrequencyUtility::IsTick(f) || CFrequencyUtility::IsMin(f) ? 6 : 1;
    for (int i = 0; i < 7; i++)
      if (counts[i] > 2) {
        m_nAxisLevel = i;
        break;
      }
  }
  int step = m_nAxisLevel;
  int nine = dc->GetTextExtent(CString("9")).cx;
  CFontSelector sel(dc, font);
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  int first = s->GetCount(), last = first + s->GetStart() - 1;
  int lastDate = -1, lastTime = -1;
  std::vector<bool> showsDate;
  std::vector<int> widths;
  for (int i = first; i <= last && i < s->GetCountWithStart(); i++) {
    const GoxHistData& r = rec[i];
    if (!AllSet(r)) continue;
    int d = DayOf(r), t = r.nTime, m = t / 100 % 100;
    bool candidate = false, dayChange = false;
    if (step == 0) {
      // lastDate starts at -1, which divides to 0, so the first usable bar is a candidate.
      candidate = d / 100 != lastDate / 100;
      if (candidate) lastDate = d;
    } else if (step == 1) {
      candidate = lastDate < 0 || d % 100 != lastDate % 100;
      if (candidate) lastDate = d;
    } else if (d != lastDate) {
      // At step 3 a day's first bar with time 0 gets no label, yet the date and time still move
      // on.
      candidate = dayChange = !(step == 3 && t == 0);
      lastDate = d;
      lastTime = t;
    } else {
      switch (step) {
        case 2: candidate = t / 10000 != lastTime / 10000; break;
        case 3: candidate = m % 30 == 0 && m != lastTime / 100 % 100; break;
        case 4: candidate = m % 15 == 0 && m != lastTime / 100 % 100; break;
        case 5: candidate = m % 5 == 0 && m != lastTime / 100 % 100; break;
        default: candidate = m != lastTime / 100 % 100; break;
      }
      if (candidate) lastTime = t;
    }
    if (!candidate) continue;
    // The first label carries the date as well, so the axis can be read without an earlier day
    // change.
    bool withDate = dayChange || m_vecAxisLabel.empty();
    CString text = FormatTimeAxisLabel(r, withDate, step);
    int x = BarToX(plot, i, first, last);
    int w = dc->GetTextExtent(text).cx;
    if (x + w > axis.right) break;
    // A label needs more than the width of a 9 after the previous one: with that at 100, 30 wide,
    // and a 9 of 6 pixels, the next must start beyond 136.
    if (m_vecAxisLabel.empty() || x > m_vecAxisLabel.back().x + widths.back() + nine) {
      m_vecAxisLabel.push_back({x, text});
      widths.push_back(w);
      showsDate.push_back(withDate);
    } else if (withDate && !showsDate.back()) {
      // A dated label replaces an undated one it would collide with, so a day change is not lost.
      // The three vectors run in parallel and must change together.
      m_vecAxisLabel.back() = {x, text};
      widths.back() = w;
      showsDate.back() = true;
    }
  }
  return 1;
}

// An empty series gives -1, which the cursor methods below treat as no bar.
void CTAObj::SetCursorToLastBar() {
  if (CTASeriesRef s = GetKSeries()) m_nCursorBar = s->GetCountWithOffset() - 1;
}

// Writes *isLast only when a row matches, so the caller sets it beforehand. The first matching row
// decides, even if a later one has the same date and time.
void CTAObj::IsLastBarAt(const CStockKey* key, int date, int timeKey, BOOL* isLast) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || !isLast) return;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  int rows = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  for (int i = 0; i < rows; i++)
    if (rec[i].nDate == date && GetBarTime(key, rec, i) == timeKey) {
      *isLast = i == rows - 1 ? TRUE : FALSE;
      return;
    }
}

// date must not be null, and keeps its value when the cursor is outside the data or when neither
// rows nor a live date exist. With toLast the cursor itself moves and stays there.
void CTAObj::GetCursorDate(int position, int liveDate, int* date, BOOL toLast) {
  CTASeriesRef s = GetKSeries();
  int rows = s ? s->GetCountWithOffset() : 0;
  if (!s || !s->GetData() || rows == 0) {
    if (liveDate > 0) *date = liveDate;
    return;
  }
  if (toLast) m_nCursorBar = rows - 1;
  if (m_nCursorBar < 0 || m_nCursorBar >= s->GetCountWithStart()) return;
  int rowDate = static_cast<const GoxHistData*>(s->GetData())[m_nCursorBar].nDate;
  if (m_nCursorBar == rows - 1 && position >= m_nBarCount - 1) {
    // On the newest bar the live date comes first, then the last history date, then the row's own;
    // 19700101 counts as no date, just like 0.
    if (liveDate != 0 && liveDate != 19700101) *date = liveDate;
    else *date = m_nHistLastDate > 0 ? m_nHistLastDate : rowDate;
    return;
  }
  *date = rowDate;
}

// Writes *days only when it can be worked out, so the caller presets it.
void CTAObj::GetCursorDayCount(int date, int freq, int* days) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || !days || m_nCursorBar >= s->GetCountWithStart()) return;
  int rows = s->GetCountWithOffset();
  if (rows == 0) {
    if (date > 0) *days = 1;
    return;
  }
  if (m_nCursorBar < 0) return;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  // Within the day, a cursor on the last history date counts from that date to the given one, both
  // included; on an older bar it is 1.
  if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq)) {
    *days = rec[m_nCursorBar].nDate == m_nHistLastDate ? static_cast<int>(DaysOf(date) - DaysOf(m_nHistLastDate)) + 1 : 1;
    return;
  }
  if (m_nCursorBar >= rows) return;
  if (m_nCursorBar == 0) {
    *days = static_cast<int>(DaysOf(date) - DaysOf(rec[0].nDate)) + 1;
    return;
  }
  // Longer bars count from the bar before: from 20240531 to 20240603 is 3 days. The first bar has
  // none before it and counts from its own date, inclusive.
  int prev = rec[m_nCursorBar - 1].nDate;
  if (prev > 0) *days = static_cast<int>(DaysOf(date) - DaysOf(prev));
}
