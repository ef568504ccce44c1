/*
 * Turns price bars into the lines of a line-break chart and computes what its axes, titles and
 * inspectors show. SetBars repairs the history bars and BuildLines chains lines from their closes,
 * each holding a top, a bottom and a direction (1 rising, 2 falling). LoadHistData and
 * InstantDataUpdate collect today's bars from the quote; UpdateLinesByInstant then cuts the lines
 * those bars replace and adds them again, and FetchBars joins them to the library's history.
 * CalcMainChartRange sets the value range, the label decimals and the largest visible volume,
 * which the inspector texts read later, so it has to run before them.
 */
#include "miratholm/chart/kline/CTATLBObj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/chartmodel/indicators/TAIndicator.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/mfc/CDC.h"

namespace {

// The smallest int marks a missing value in prices, dates and times. It is negative, so a plain
// test for zero does not catch it.
constexpr int kMarker = static_cast<int>(0x80000000u);

// Takes a date as yyyymmdd and a time as hhmmss: 93105 splits into 9 hours, 31 minutes and 5
// seconds. The result is local time.
std::time_t LocalSeconds(int date, int time) {
  std::tm t = {};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_hour = time / 10000;
  t.tm_min = time / 100 % 100;
  t.tm_sec = time % 100;
  // -1 lets mktime work out itself whether daylight saving time applies on that day.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// The day on which a moment's week starts (Sunday), so that two moments of one week compare equal.
long long WeekKey(std::time_t s) {
  // All moments of a day are moved to noon, so they divide to the same day number. Taking off the
  // weekday (Sunday is 0) then brings all seven days of a week to one key.
  std::tm t = {};
  localtime_r(&s, &t);
  t.tm_hour = 12;
  t.tm_min = t.tm_sec = 0;
  return static_cast<long long>(std::mktime(&t)) / 86400LL - t.tm_wday;
}

}  // namespace

// Copies the bars and fills their gaps in one forward pass, so the order must be oldest first. A
// null array or a negative count leaves no bars and returns FALSE; a count of 0 is accepted.
BOOL CTATLBObj::SetBars(const GoxHistData* bars, int count) {
  m_bars.clear();
  if (!bars || count < 0) return FALSE;
  m_bars.assign(bars, bars + count);
  // p is the price that fills gaps. It starts as the first real close, so that even leading bars
  // without a price get one, and then follows the close of each bar.
  int p = 0;
  for (const GoxHistData& b : m_bars)
    if (b.nClose > 0 && b.nClose != kMarker) {
      p = b.nClose;
      break;
    }
  bool anyVolume = false;
  for (GoxHistData& b : m_bars) {
    // After a close of 105, a bar with open and close 0 becomes 105 for both, and its high and low
    // are then fitted to that open.
    if (b.nOpen == 0) b.nOpen = p;
    if (b.nClose == 0) b.nClose = p;
    if (b.nOpen >= b.nHigh) b.nHigh = b.nOpen;
    if (b.nLow <= 0) b.nLow = b.nOpen;
    else if (b.nOpen < b.nLow) b.nLow = b.nOpen;
    else if (b.nClose < b.nLow) b.nLow = b.nClose;
    // The negated comparison also turns a NaN volume into 0, which a plain test for negative
    // values would let through.
    if (!(b.dVolume > 0)) b.dVolume = 0.0;
    else anyVolume = true;
    p = b.nClose;
  }
  m_hasVolume = anyVolume ? TRUE : FALSE;
  return TRUE;
}

// Keeps the newest history bar in m_histLast and then collects today's bars. FetchBars and
// MergeAdjustedBar read both, so this comes before them. TRUE means that there was a key, not that
// any bar was found.
BOOL CTATLBObj::LoadHistData(CStockKey* key) {
  m_histLast = GoxHistData{};
  m_realtime.clear();
  if (!key) return FALSE;
  GoxHistData* newest = nullptr;
  const int got = key->GetNewHistData(m_freq, -1, 0, 1, 0, &newest, true, true);
  if (got > 0 && newest) m_histLast = newest[got - 1];
  // The array belongs to the caller of GetNewHistData. Deleting it is also right when none came
  // back, since delete[] accepts null.
  delete[] newest;
  InstantDataUpdate(key);
  return TRUE;
}

// Rebuilds m_realtime from nothing on each call: one bar per priced minute for minute charts, at
// most one day bar for the others. Returns the number of bars, and 0 also when the quote is not
// valid or tells no day.
int CTATLBObj::InstantDataUpdate(CStockKey* key) {
  m_realtime.clear();
  if (!key || !key->IsQuoteValid()) return 0;
  auto missing = [](long v) { return static_cast<int>(v) == kMarker; };
  // Today is the day the quote's values end on, or its trading date before the first deal.
  long day = key->GetEndDate();
  if (missing(day) || day <= 0) day = key->GetTradingDate();
  if (missing(day) || day <= 0) return 0;
  // Today's volumes in the history's units.
  const long u = key->GetField(SF_UNIT);
  const int lot = std::max(1, key->GetDBLotSize(m_freq));
  // The factor from quote volumes to history volumes: a unit of 1000 with a lot size of 500 gives
  // 2. A missing unit counts as 1, and the lot size is held at 1 or more so the division is
  // defined.
  const double unit = (missing(u) || u < 1 ? 1.0 : static_cast<double>(u)) / lot;
  if (CFrequencyUtility::IsMin(m_freq)) {
    auto* ta = dynamic_cast<CTAStockKey*>(key);
    if (!ta || !ta->UpdateMinTickData(m_freq)) return 0;
    for (const GoxMinTick& m : ta->GetMinTickData(m_freq)) {
      // Minutes without a deal price make no bar, so m_realtime can have gaps in time.
      if (m.nClose <= 0 || missing(m.nClose)) continue;
      GoxHistData b = {};
      b.nDate = b.nDate2 = static_cast<int>(day);
      // Seconds of the day become hhmmss: 34265 is 9 hours, 31 minutes and 5 seconds, stored as
      // 93105. This is the form in which bars are compared by time.
      b.nTime = m.nSeconds / 3600 * 10000 + m.nSeconds / 60 % 60 * 100 + m.nSeconds % 60;
      b.nOpen = m.nOpen;
      b.nHigh = m.nHigh;
      b.nLow = m.nLow;
      b.nClose = m.nClose;
      b.dVolume = m.nVolume * unit;
      m_realtime.push_back(b);
    }
    return static_cast<int>(m_realtime.size());
  }
  // Before the day's first deal there is no day bar of today.
  if (CFrequencyUtility::IsTick(m_freq) || key->GetTickCurrentIndex(TS_TICK) == 0) return 0;
  // Quote states '4' and '5' price the day by its newest deal rather than by the quote's last
  // price; a bid-quoted symbol (type 17) closes at its bid.
  const long state = key->GetField(SF_STATE);
  const bool byDeal = state == '4' || state == '5';
  const int ticks = byDeal ? key->GetTickCurrentIndex(TS_TICK) : 0;
  // The newest deal stands at index ticks - 1. Without any deal the price is 0, and the next test
  // ends the update without a bar.
  const long price = byDeal ? (ticks > 0 ? key->GetTickField(TS_TICK, ticks - 1, SF_PRICE) : 0) : key->GetField(SF_PRICE);
  if (missing(price) || price <= 0) return 0;
  const int symbolType = key->GetSymbolType();
  // An open, high or low that is missing or not positive falls back to the price, so the bar has
  // no zero that would drag the range down.
  auto field = [&](int id) {
    const long v = key->GetField(id);
    return missing(v) || v <= 0 ? static_cast<int>(price) : static_cast<int>(v);
  };
  const long bid = symbolType == 17 ? key->GetField(SF_BID) : 0;
  const long close = symbolType == 17 ? (missing(bid) || bid <= 0 ? price : bid) : price;
  // The day's volume: the newest deal's running total for those states, the quote's text for an
  // emerging-board stock (odd shares), else the quote's total.
  double total = 0.0;
  if (byDeal) {
    const long v = ticks > 0 ? key->GetTickField(TS_TICK, ticks - 1, SF_TOTALVOL) : 0;
    total = missing(v) || v <= 0 ? 0.0 : static_cast<double>(v) * unit;
  } else if (symbolType == 12) {
    CString text;
    key->GetFieldString(SF_TOTALVOL, text, 0);
    // The text's number is taken as it stands, without the unit factor used in the two other
    // branches. A missing base price makes the volume 0, and so no bar.
    total = missing(GetSymbolBasePrice(key)) ? 0.0 : std::atof(text);
  } else {
    const long v = key->GetField(SF_TOTALVOL);
    total = missing(v) || v <= 0 ? 0.0 : static_cast<double>(v) * unit;
  }
  // A day without volume has no deal of its own yet: it makes no bar.
  if (!(total > 0)) return 0;
  GoxHistData b = {};
  b.nDate = b.nDate2 = static_cast<int>(day);
  b.nOpen = field(SF_OPEN);
  b.nHigh = field(SF_HIGH);
  b.nLow = field(SF_LOW);
  b.nClose = static_cast<int>(close);
  b.dVolume = total;
  m_realtime.push_back(b);
  return 1;
}

// Finds the bar at a moment or, failing that, the newest one before it. kind tells which: 1 for an
// exact hit, 2 for an earlier bar, 0 with -1 when all bars lie later or there are none. With bars
// at 90100, 90200 and 90400, asking for 90300 gives index 1 and kind 2.
int CTATLBObj::FindRealtimeBar(int date, int time, int tick, int* kind) const {
  if (kind) *kind = 0;
  const int n = static_cast<int>(m_realtime.size());
  if (n == 0) return -1;
  // The date -1 asks for the newest bar. It is reported as kind 2, so callers do not leave it out
  // as the reference bar.
  if (date == -1) {
    if (kind) *kind = 2;
    return n - 1;
  }
  for (int i = 0; i < n; ++i) {
    const GoxHistData& b = m_realtime[static_cast<size_t>(i)];
    // A tick of -1 matches any tick value. Minute and day bars are looked up that way.
    if (b.nDate2 == date && b.nTime == time && (tick == -1 || b.nTickValue == tick)) {
      if (kind) *kind = 1;
      return i;
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    const GoxHistData& b = m_realtime[static_cast<size_t>(i)];
    if (b.nDate2 < date || (b.nDate2 == date && b.nTime < time)) {
      if (kind) *kind = 2;
      return i;
    }
  }
  return -1;
}

// Cuts at most max bars next to a moment, oldest first. With five bars, an exact hit at index 3
// and max 2, the exclusive request before it gives bars 1 and 2; the one after it gives bar 4
// alone.
std::vector<GoxHistData> CTATLBObj::CopyRealtimeBars(int date, int time, int tick, int max, BOOL bBefore,
                                                     BOOL bInclusive) const {
  std::vector<GoxHistData> out;
  const int n = static_cast<int>(m_realtime.size());
  if (n == 0 || max <= 0) return out;
  int kind = 0;
  const int at = FindRealtimeBar(date, time, tick, &kind);
  int from = 0, to = 0;  // [from, to)
  if (bBefore) {
    // No bar at or before the moment means nothing lies before it. In the other direction the same
    // answer means that all bars lie after it, so the copy starts at 0.
    if (at < 0) return out;
    to = kind == 1 && !bInclusive ? at : at + 1;
    from = std::max(0, to - max);
  } else {
    // After the moment: an earlier bar found is not among them, nor the reference itself unless
    // inclusive.
    from = at < 0 ? 0 : kind == 1 && bInclusive ? at : at + 1;
    to = std::min(n, from + max);
  }
  if (from < to) out.assign(m_realtime.begin() + from, m_realtime.begin() + to);
  return out;
}

// Collects up to count bars on one side of a moment from the library's history and today's bars.
// Going back, today's bars are taken first and history fills the remainder; going forward, history
// comes first. Either way the result holds history before today, so it stays in time order.
std::vector<GoxHistData> CTATLBObj::FetchBars(CStockKey* key, int date, int time, int tick, int count, BOOL bBefore,
                                              BOOL bInclusive) const {
  std::vector<GoxHistData> out;
  if (!key || count <= 0) return out;
  const int freq = m_freq;
  const bool minutes = (freq >= 2 && freq <= 7) || freq == 17;
  const bool days = freq >= 8 && freq <= 13;
  // The date of the newest history bar. It decides below whether today is already covered by
  // history.
  const int lastHist = m_histLast.nDate;
  // A bar's key: its second date for minute bars (the trading date it belongs to), its time.
  auto keyOf = [minutes](const GoxHistData& b, int* d, int* t) {
    *d = minutes && b.nDate2 > 0 ? b.nDate2 : b.nDate;
    *t = b.nTime;
  };
  std::vector<GoxHistData> realtime;
  int got = 0;
  GoxHistData* history = nullptr;
  if (bBefore) {
    // When a day chart asks from the very date of the newest history bar, history answers alone.
    // Otherwise today's bar would stand beside the history bar of the same day.
    if (minutes || (days && !(lastHist > 0 && lastHist == date))) {
      realtime = CopyRealtimeBars(date, time, -1, count, TRUE, bInclusive);
      if (!realtime.empty()) {
        // History is then asked for what lies strictly before today's first copied bar. Without
        // moving the reference and dropping the inclusive flag, that stretch would come twice.
        keyOf(realtime.front(), &date, &time);
        tick = 0;
        bInclusive = FALSE;
        // Today's first bar of an adjusted day chart takes the volume kept with the newest
        // history bar of the same day.
        if (freq == 11 && lastHist > 0 && date == lastHist && m_histLast.dVolume > 0)
          realtime.front().dVolume = m_histLast.dVolume;
      }
    }
    // With 100 bars wanted and 30 taken from today, history is asked for 70. When today fills the
    // whole count it is not asked at all.
    const int want = count - static_cast<int>(realtime.size());
    if (want > 0) history = key->GetNewKData(freq, date, time, tick, want, true, bInclusive != FALSE, got);
  } else {
    history = key->GetNewKData(freq, date, time, tick, count, false, bInclusive != FALSE, got);
    if (got > 0 && !bInclusive && history[0].nDate == date && history[0].nTime == time && history[0].nTickValue == tick) {
      // The reference bar itself came back: the answer is not what was asked for.
      delete[] history;
      history = nullptr;
      got = 0;
    }
    // Minute charts and frequencies 8 and 11 can take several of today's bars after the history.
    // The others named here take one at most, and only when a single place is left.
    const bool takes = minutes || freq == 8 || freq == 11;
    const bool single = freq == 9 || freq == 10 || (freq >= 12 && freq <= 16);
    if (got > 0 && (takes || single)) {
      // Today's bars continue after the last history bar received, not after the moment the caller
      // named.
      keyOf(history[got - 1], &date, &time);
      bInclusive = FALSE;
    }
    if (takes) {
      realtime = CopyRealtimeBars(date, time, -1, count - got, FALSE, bInclusive);
    } else if (single && count - got == 1) {
      if (got == 0) return out;
      realtime = CopyRealtimeBars(date, time, -1, 1, FALSE, FALSE);
      // A single bar of today is kept only when its date is that of the newest history bar.
      if (!realtime.empty() && realtime.front().nDate != lastHist) realtime.clear();
    }
  }
  out.assign(history, history + got);
  // The array came from GetNewKData and is owned here, so it is freed after the copy. It may be
  // null, together with a got of 0.
  delete[] history;
  out.insert(out.end(), realtime.begin(), realtime.end());
  MergeAdjustedBar(key, &out, count);
  return out;
}

int CTATLBObj::GetLookBack() const {
  // Without settings there is no look-back count and no line is built.
  if (!m_settings) return 0;
  // -1 also stands for a setting that could not be read. The builders treat any count of 0 or less
  // as no lines.
  int n = -1;
  if (!m_settings->GetTLB(&n)) n = -1;
  return n;
}

// Makes a line that starts and ends at the given bar and carries its prices and volume. The three
// values are top, bottom and direction, in the order the rest of the class reads them.
TLBLine CTATLBObj::MakeLine(const GoxHistData& bar, double top, double bottom, double dir) const {
  TLBLine l;
  l.startDate = l.endDate = bar.nDate;
  l.startDate2 = l.endDate2 = bar.nDate2;
  l.startTime = l.endTime = bar.nTime;
  l.volume = bar.dVolume;
  l.tickValue = bar.nTickValue;
  l.close = bar.nClose;
  l.open = bar.nOpen;
  l.high = bar.nHigh;
  l.low = bar.nLow;
  l.values = {top, bottom, dir};
  return l;
}

// Lets a line start where line from ends, so that neighbouring lines join in time. The index must
// be a valid one.
void CTATLBObj::SetStartFrom(TLBLine* line, int from) {
  const TLBLine& f = m_lines[static_cast<size_t>(from)];
  line->startDate = f.endDate;
  line->startDate2 = f.endDate2;
  line->startTime = f.endTime;
}

void CTATLBObj::AddFromBar(const GoxHistData& bar, int n) {
  if (bar.nDate == 0 || bar.nDate == kMarker || bar.nTime == kMarker || bar.nClose == kMarker) return;
  const int A = GetLineCount();
  if (A <= 0) return;
  const TLBLine& L = m_lines.back();
  // The values are copied out here because push_back may move the lines, after which the reference
  // L would no longer be valid.
  const double D = bar.nClose, top = L.GetValue(0), bottom = L.GetValue(1), dir = L.GetValue(2);
  if (dir == 1.0) {
    if (D > top) {
      TLBLine l = MakeLine(bar, D, top, 1.0);
      SetStartFrom(&l, A - 1);
      m_lines.push_back(l);
      return;
    }
    // The lowest bottom of the last n lines is the price a reversal has to pass. The start value
    // lies above real prices, so the first line looked at sets it.
    double g = 1e8;
    for (int k = A - 1; k >= 0 && k >= A - n; --k) {
      // A line without a direction ends the look back, so no earlier line counts beyond it.
      if (m_lines[static_cast<size_t>(k)].GetValue(2) == kTLBNoValue) break;
      g = std::min(g, m_lines[static_cast<size_t>(k)].GetValue(1));
    }
    // The comparison is strict: a close equal to the lowest bottom does not reverse the trend.
    if (D < g) {
      TLBLine l = MakeLine(bar, bottom, D, 2.0);
      // A reversal starts at the end of the oldest line it was compared with: with 5 lines and n =
      // 3 that is index 2. With fewer than n lines it is the first.
      SetStartFrom(&l, std::max(A - n, 0));
      m_lines.push_back(l);
    }
  } else if (dir == 2.0) {
    if (D < bottom) {
      TLBLine l = MakeLine(bar, bottom, D, 2.0);
      SetStartFrom(&l, A - 1);
      m_lines.push_back(l);
      return;
    }
    // The mirror of the rising case: the highest top of the last n lines has to be passed from
    // below.
    double f = -1e7;
    for (int k = A - 1; k >= 0 && k >= A - n; --k) {
      if (m_lines[static_cast<size_t>(k)].GetValue(2) == kTLBNoValue) break;
      f = std::max(f, m_lines[static_cast<size_t>(k)].GetValue(0));
    }
    if (D > f) {
      TLBLine l = MakeLine(bar, D, top, 1.0);
      SetStartFrom(&l, std::max(A - n, 0));
      m_lines.push_back(l);
    }
  }
}

int CTATLBObj::BuildLines() { return BuildLinesFrom(m_bars); }

// Builds all lines anew from the given bars. Without a look-back count or without bars it returns
// 0 before the lines are cleared, so the earlier ones stay.
int CTATLBObj::BuildLinesFrom(const std::vector<GoxHistData>& bars) {
  const int n = GetLookBack();
  if (n <= 0 || bars.empty()) return 0;
  m_lines.clear();
  size_t i = 0;
  while (i < bars.size() && bars[i].nClose == kMarker) ++i;
  // Only bars without a close: there is no price to start from.
  if (i == bars.size()) return 0;
  const GoxHistData& first = bars[i];
  const double c = first.nClose;
  size_t j = i + 1;
  while (j < bars.size() && (bars[j].nClose == kMarker || bars[j].nClose == first.nClose)) ++j;
  // A single price level gives no direction, so no line can be made.
  if (j == bars.size()) return 0;
  const double l = bars[j].nClose;
  TLBLine line = MakeLine(bars[j], std::max(c, l), std::min(c, l), l > c ? 1.0 : 2.0);
  line.startDate = first.nDate;
  line.startDate2 = first.nDate2;
  line.startTime = first.nTime;
  m_lines.push_back(line);
  for (size_t k = j + 1; k < bars.size(); ++k) AddFromBar(bars[k], n);
  return GetLineCount();
}

// Removes the lines that today's bars are about to produce again. UpdateLinesByInstant calls this
// before it adds them; otherwise each tick would continue from lines made by the tick before.
void CTATLBObj::TrimLinesForInstant() {
  if (m_realtime.empty() || m_lines.empty()) return;
  const GoxHistData& r = m_realtime.front();
  if (r.nDate <= 0) return;
  const int freq = GetFreq();
  const bool minute = (freq >= 2 && freq <= 7) || freq == 17 || freq == 18;
  // Minute bars are told apart by time, so one without a time gives no place to cut.
  if (minute && r.nTime <= 0) return;
  const int b = r.nDate2 > 0 ? r.nDate2 : r.nDate, a = r.nTime;
  // Walking back from the newest line, the first line that ends before today's first bar is the
  // last one kept; one that ends at that very bar is replaced by it. Lines that end after it are
  // passed over: when no line ends at or before the bar, the lines stay as they are.
  int c = -1;
  for (int i = GetLineCount() - 1; i >= 0; --i) {
    const TLBLine& l = m_lines[static_cast<size_t>(i)];
    // Lines without an end date cannot be placed in time and are passed over.
    if (l.endDate == 0) continue;
    const int e = l.endDate2 > 0 ? l.endDate2 : l.endDate;
    if (e < b || (e == b && l.endTime < a)) {
      c = i + 1;
      break;
    }
    if (e == b && l.endTime == a) {
      c = i;
      break;
    }
  }
  // If the last of five lines ends at today's first bar, c is 4 and four lines stay. A c equal to
  // the line count means there is nothing to cut, and 0 empties the list.
  if (c >= 0 && c < GetLineCount()) m_lines.resize(static_cast<size_t>(c));
}

// Brings the lines up to date after InstantDataUpdate: cut back to before today's first bar, then
// add today's bars one by one. The result is the line count, or 0 when there was nothing to add or
// no lines are wanted.
int CTATLBObj::UpdateLinesByInstant() {
  const int before = GetLineCount();
  TrimLinesForInstant();
  const int trimmed = GetLineCount();
  // Set before the early returns, so that a mere cut is also reported as a change.
  m_changed = std::abs(before - trimmed);
  const int n = GetLookBack();
  if (n <= 0) return 0;
  const size_t total = m_bars.size() + m_realtime.size();
  if (m_realtime.empty() || total == 0 || m_lines.empty()) {
    if (total == 0 || !m_lines.empty()) return 0;
    // Nothing is left to continue: the lines are built again from the window's bars, which
    // already hold today's bars after the history.
    return BuildLines();
  }
  for (const GoxHistData& b : m_realtime) AddFromBar(b, n);
  const int after = GetLineCount();
  // The larger of the lines cut and the lines added. With 20 lines cut to 18 and grown to 19, that
  // is 2 against 1, so 2.
  m_changed = std::max(std::abs(before - trimmed), std::abs(after - std::min(before, trimmed)));
  return after;
}

// Picks the colour id by direction. An index out of range or a line without a known direction gets
// 21, the id that the inspector also uses for plain text.
int CTATLBObj::GetLineColorId(int i) const {
  if (i < 0 || i >= GetLineCount()) return 21;
  switch (static_cast<int>(m_lines[static_cast<size_t>(i)].GetValue(2))) {
    case 1: return 28;
    case 2: return 29;
    case 3: return 259;
    default: return 21;
  }
}

// The text depends on the line's direction and on that of the nearest earlier line that has one. A
// rising line after a rising one gives 41190; after a falling one, or as the first, 41192. Falling
// lines use 41191 and 41193 in the same way.
UINT CTATLBObj::GetLineStateTextId(int i) const {
  if (i < 0 || i >= GetLineCount()) return 0;
  const double d = m_lines[static_cast<size_t>(i)].GetValue(2);
  if (d == kTLBNoValue || d == 3.0) return 41169;
  double p = 0.0;
  for (int k = i - 1; k >= 0; --k) {
    const double q = m_lines[static_cast<size_t>(k)].GetValue(2);
    if (q != kTLBNoValue && q != 3.0) {
      p = q;
      break;
    }
  }
  if (d == 1.0) return p == 1.0 ? 41190 : 41192;
  if (d == 2.0) return p == 2.0 ? 41191 : 41193;
  return 0;
}

// Both dates are taken at midnight and compared by the Sunday that starts their week, so a
// Saturday and the Sunday after it are in different weeks.
BOOL CTATLBObj::IsSameAdjustWeek(int date1, int date2) {
  if (date1 <= 0 || date2 <= 0) return FALSE;
  return WeekKey(LocalSeconds(date1, 0)) == WeekKey(LocalSeconds(date2, 0));
}

// Brings the last bar of an adjusted day, week or month series up to today. It either rewrites
// that bar or adds today as a new period, and leaves other frequencies and an empty list as they
// are.
void CTATLBObj::MergeAdjustedBar(CStockKey* key, std::vector<GoxHistData>* bars, int capacity) const {
  const int f = m_freq;
  const bool day = CFrequencyUtility::IsDAdjustD(f), week = CFrequencyUtility::IsWAdjustW(f),
             month = CFrequencyUtility::IsMAdjustM(f);
  if (!key || !bars || bars->empty() || !key->IsQuoteValid() || !(day || week || month)) return;
  // The day the quote's values end on; before the day has dealt, its trading date.
  long end = key->GetEndDate();
  if (end == kMarker) end = key->GetTradingDate();
  if (end == kMarker || end <= 0) return;
  // The library's history already holds the current period.
  if (key->GetHistAckDate(f) == end || m_realtime.empty()) return;
  int got = 0;
  // The library's newest bar tells whether the list reaches the present. When its date differs
  // from that of the last bar, the list is an older stretch and must not get today's prices.
  GoxHistData* newest = key->GetNewKData(f, -1, 0, 0, 1, true, true, got);
  const bool found = got > 0 && newest[got - 1].nDate == bars->back().nDate;
  const GoxHistData b = found ? newest[got - 1] : GoxHistData{};
  // The bar was copied out above, so the array can be freed before any of the returns that follow.
  delete[] newest;
  if (!found) return;
  const GoxHistData& t = m_realtime.front();
  GoxHistData& last = bars->back();
  const int today = static_cast<int>(end);
  if (day && today == b.nDate) {
    last.nOpen = b.nOpen;
    last.nHigh = b.nHigh;
    last.nLow = b.nLow;
    last.nClose = b.nClose;
    last.dVolume = b.dVolume;
    return;
  }
  // Today lies in the period of the last bar. Dividing the dates by 100 drops the day, which
  // leaves year and month to compare.
  if ((week && IsSameAdjustWeek(today, b.nDate)) || (month && today / 100 == b.nDate / 100)) {
    // The volume is the one kept by LoadHistData plus today's: 500 kept and 40 today give 540.
    // Because it starts from the kept value, repeated calls do not pile up today's volume.
    const double kept = m_histLast.dVolume;
    last.nOpen = b.nOpen;
    last.nHigh = std::max(b.nHigh, t.nHigh);
    last.nLow = std::min(b.nLow, t.nLow);
    last.nClose = t.nClose;
    last.dVolume = kept + t.dVolume;
    return;
  }
  // A new period that the history does not hold yet.
  const int n = static_cast<int>(bars->size());
  // With room left the bar is appended. A full list drops its oldest bar first, so the caller
  // never gets more than it asked for through this step.
  if (n < capacity) {
    bars->push_back(t);
  } else if (n == capacity) {
    bars->erase(bars->begin());
    bars->push_back(t);
  }
}

// Looks for the line that ends in the same period as the given moment. What counts as the same
// depends on freq: the day, the week, the month, or the minute for the others. Week and month
// searches return the last match, the others the first, and -1 means none.
int CTATLBObj::FindLineByDateTime(int freq, int date, int time, int marker, int count, int dateKind) const {
  if (date < 1 || marker == 0) return -1;
  const std::time_t target = LocalSeconds(date, time);
  int found = -1;
  const int n = std::min(count, GetLineCount());
  for (int i = 0; i < n; ++i) {
    const TLBLine& l = m_lines[static_cast<size_t>(i)];
    // Only dateKind 4 compares with the second end date, and only where the line has one.
    const int lineDate = dateKind == 4 && l.endDate2 > 0 ? l.endDate2 : l.endDate;
    if (lineDate <= 0) continue;
    const std::time_t m = LocalSeconds(lineDate, l.endTime);
    switch (freq) {
      case 8:
      case 11:
        if (lineDate == date) return i;
        break;
      case 9:
      case 12:
        if (WeekKey(m) == WeekKey(target)) found = i;
        break;
      case 10:
      case 13:
        if (lineDate / 100 == date / 100) found = i;
        break;
      default:
        // Whole minutes are compared, so a difference in seconds within one minute does not
        // matter.
        if (m / 60 == target / 60) return i;
        break;
    }
  }
  return found;
}

// Gives the middle of a slot. A width of 300 for slots 10 to 19 makes 30 pixels each, so slot 12
// lies at 75. The slot width is a whole number, so a remainder stays free at the right edge.
int CTATLBObj::IndexToX(const RECT& r, int i, int first, int last) {
  if (first < 0 || last < 0 || last < first) return 0;
  const int w = (r.right - r.left) / (last - first + 1);
  return static_cast<int>(w * (i - first + 0.5) + r.left);
}

// Tries odd widths from 41 down and counts 2 pixels of gap for each block. For 20 blocks in 400
// pixels, 19 would need 420 and 17 needs 380, so 17 is taken. 3 is the floor even when the blocks
// do not fit.
int CTATLBObj::CalcBlockWidth(int width, int count) {
  for (int w = 41; w >= 3; w -= 2)
    if (count * (w + 2) < width) return w;
  return 3;
}

// Maps top to the upper edge and bottom to the lower one; passing the two swapped turns the axis
// over. With 200 to 100 over 100 pixels from 0, the value 150 gives 50.
int CTATLBObj::ValueToY(double v, const RECT& r, double top, double bottom, BOOL logScale) {
  // The logarithm is taken only of positive values: a scale that reaches 0 or below stays linear.
  if (logScale && v > 0 && top > 0 && bottom > 0) {
    v = std::log(v);
    top = std::log(top);
    bottom = std::log(bottom);
  }
  // A range without height would divide by zero, so all values go to the upper edge.
  if (top == bottom) return r.top;
  return static_cast<int>(r.top + 0.5 + (r.bottom - r.top) * (top - v) / (top - bottom));
}

// The inverse of ValueToY, up to rounding: with 200 to 100 over 100 pixels, y 50 gives back 150.
double CTATLBObj::YToValue(int y, const RECT& r, double top, double bottom, BOOL logScale) {
  if (r.bottom == r.top) return top;
  const bool log = logScale && top > 0 && bottom > 0;
  const double t = log ? std::log(top) : top, b = log ? std::log(bottom) : bottom;
  const double v = t - (y - r.top) * (t - b) / (r.bottom - r.top);
  return log ? std::exp(v) : v;
}

// Turns a pixel into a slot number counted from 0 at the left edge. -1 means a point left of the
// area, no slots, or more slots than pixels.
int CTATLBObj::XToSlot(const RECT& r, int x, int slots) {
  if (slots <= 0) return -1;
  const int w = (r.right - r.left) / slots;
  if (w <= 0 || x < r.left) return -1;
  return (x - r.left) / w;
}

namespace {

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

bool Positive(int v) { return v > 0 && v != static_cast<int>(0x80000000u); }

// The inspector's labels of a line's start and end and of its top and bottom values.
constexpr UINT kStrLineStart = 41230, kStrLineEnd = 41231, kStrLineTop = 41232, kStrLineBottom = 41233;

}  // namespace

// Appends the rows of one line to out without emptying it, so the result is the size of the whole
// list. It returns 0 and adds nothing when the index is out of range.
int CTATLBObj::CollectInspectorItems(CStockKey* key, int i, int freq, int lot, CColorScheme* scheme,
                                     std::vector<CInspectLine>* out) const {
  if (!key || !out || i < 0 || i >= GetLineCount()) return 0;
  const TLBLine& l = m_lines[static_cast<size_t>(i)];
  const COLORREF color = scheme ? scheme->GetColor(21) : RGB(255, 255, 255);
  const CString none = Str(41169);
  CString text;
  if (CFrequencyUtility::IsMin(freq)) {
    text.Format("%02d:%02d:%02d", l.endTime / 10000, l.endTime / 100 % 100, l.endTime % 100);
  } else if (!CFrequencyUtility::IsTick(freq)) {
    const int d = l.endDate2 > 0 ? l.endDate2 : l.endDate;
    text.Format("%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
  }
  out->push_back({Str(39003), text, color, CString()});
  const int prices[4] = {l.open, l.high, l.low, l.close};
  for (int k = 0; k < 4; ++k) {
    CString v = none;
    if (Positive(prices[k])) key->GetPriceString(prices[k], v, 1);
    out->push_back({Str(41051 + static_cast<UINT>(k)), v, color, CString()});
  }
  // The change needs a line before this one and a real close on both. The first line therefore
  // shows the text for no value.
  CString change = none;
  if (i > 0 && Positive(l.close) && Positive(m_lines[static_cast<size_t>(i - 1)].close))
    key->GetPriceString(l.close - m_lines[static_cast<size_t>(i - 1)].close, change, 1);
  out->push_back({Str(41064), change, color, CString()});
  CString vol = none;
  if (l.volume >= 0 && l.volume != kTLBNoValue) {
    // One unit for every line in view: the reference is never below the largest volume.
    const double reference = std::max(l.volume, m_maxVolume);
    const int lots = std::max(1, lot);
    CString unit;
    vol.Empty();
    FormatVolumeScaleValue(key, l.volume, reference, lots, &vol);
    GetVolumeUnitTextByValue(key, reference * lots, unit);
    vol += unit;
  }
  out->push_back({Str(41058), vol, color, CString()});
  const UINT state = GetLineStateTextId(i);
  out->push_back({Str(47375), state ? Str(state) : CString(), scheme ? scheme->GetColor(GetLineColorId(i)) : color,
                  CString()});
  return static_cast<int>(out->size());
}

// Fills out anew with the rows for the line at a moment. Unlike CollectInspectorItems it also
// answers when no line is found, with the given date and time and prices of 0.
int CTATLBObj::GetInspectorText(CStockKey* key, int freq, int area, int date, int time, double value,
                                CColorScheme* scheme, std::vector<CToolInspectLine>* out) const {
  if (!key || !out || m_lines.empty()) return 0;
  out->clear();
  const int i = FindLineByDateTime(freq, date, time);
  TLBLine l;
  if (i >= 0) {
    l = m_lines[static_cast<size_t>(i)];
  } else {
    l.startDate = l.endDate = date;
    l.startTime = l.endTime = time;
    l.open = l.high = l.low = l.close = 0;
  }
  const COLORREF color = scheme ? scheme->GetColor(21) : RGB(255, 255, 255);
  const bool minutes = CFrequencyUtility::IsMin(freq) != 0;
  auto dateText = [](int d) {
    CString t;
    t.Format("%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return t;
  };
  auto timeText = [](int t) {
    CString s;
    s.Format("%02d:%02d:%02d", t / 10000, t / 100 % 100, t % 100);
    return s;
  };
  auto add = [&](const CString& label, const CString& v, COLORREF c) { out->push_back({label, v, c}); };
  const int end = l.endDate2 > 0 ? l.endDate2 : l.endDate, start = l.startDate2 > 0 ? l.startDate2 : l.startDate;
  add(Str(39003), dateText(end), color);
  if (minutes) add(CString(), timeText(l.endTime), color);
  CString name;
  key->GetFieldString(SF_NAME, name);
  add(Str(39016), name, color);
  const int prices[4] = {l.open, l.high, l.low, l.close};
  for (int k = 0; k < 4; ++k) {
    CString v;
    key->GetPriceString(prices[k], v, 1);
    add(Str(41051 + static_cast<UINT>(k)), v, color);
  }
  if (area == 0) {
    // Prices are whole numbers scaled by the symbol's decimals: with 2 decimals the scale is 100,
    // and 12345 stands for 123.45. The number of digits shown comes from m_decimals, which
    // CalcMainChartRange sets.
    double scale = 1;
    for (int k = 0; k < key->GetDecimalPt(); ++k) scale *= 10;
    CString v;
    v.Format("%.*f", std::max(0, m_decimals), value / scale);
    add(Str(39018), v, color);
  }
  CString state, count;
  count.Format("%d", GetLookBack());
  if (i >= 0)
    if (const UINT id = GetLineStateTextId(i)) state = Str(id);
  // The caption ends with the look-back count, so the user can see how many lines a reversal has
  // to pass.
  add(Str(47375) + count, state, i >= 0 && scheme ? scheme->GetColor(GetLineColorId(i)) : color);
  add(Str(kStrLineStart), minutes ? dateText(start) + " " + timeText(l.startTime) : dateText(start), color);
  add(Str(kStrLineEnd), minutes ? dateText(end) + " " + timeText(l.endTime) : dateText(end), color);
  const double ends[2] = {l.GetValue(0), l.GetValue(1)};
  for (int k = 0; k < 2; ++k) {
    CString v = Str(41169);
    // The placeholder line has no positive top or bottom here, so both rows keep the text for no
    // value.
    if (ends[k] > 0) key->GetPriceString(static_cast<int>(ends[k]), v, 1);
    add(Str(k == 0 ? kStrLineTop : kStrLineBottom), v, color);
  }
  return static_cast<int>(out->size());
}

// Builds one status sentence from name, end date, open, top, bottom, close and volume. The order
// of the arguments has to match the format string 43754.
BOOL CTATLBObj::GetAnchorStatusText(CStockKey* key, int i, int freq, int lot, CString* out) const {
  if (!key || !out || i < 0 || i >= GetLineCount()) return FALSE;
  const TLBLine& l = m_lines[static_cast<size_t>(i)];
  const int d = l.endDate2 > 0 ? l.endDate2 : l.endDate, t = l.endTime;
  CString date;
  if (CFrequencyUtility::IsMin(freq)) date.Format(Str(41200), d % 100, t / 10000, t / 100 % 100);
  else if (CFrequencyUtility::IsTick(freq)) date.Format(Str(41201), d % 100, t / 10000, t / 100 % 100, t % 100);
  else date.Format(Str(43760), d / 10000, d / 100 % 100, d % 100);
  const int prices[4] = {l.open, static_cast<int>(l.GetValue(0)), static_cast<int>(l.GetValue(1)), l.close};
  CString text[4];
  for (int k = 0; k < 4; ++k)
    if (Positive(prices[k])) key->GetPriceString(prices[k], text[k], 1);
  CString vol, unit, name;
  if (l.volume >= 0 && l.volume != kTLBNoValue) {
    const int lots = std::max(1, lot);
    // The volume is its own reference here, so its unit fits this one line. The inspector uses the
    // largest visible volume instead.
    FormatVolumeScaleValue(key, l.volume, l.volume, lots, &vol);
    GetVolumeUnitTextByValue(key, l.volume * lots, unit);
    vol += unit;
  }
  key->GetFieldString(SF_NAME, name);
  // The casts hand plain character pointers to a function with variable arguments, which does not
  // convert a CString by itself.
  out->Format(Str(43754), static_cast<LPCSTR>(name), static_cast<LPCSTR>(date), static_cast<LPCSTR>(text[0]),
              static_cast<LPCSTR>(text[1]), static_cast<LPCSTR>(text[2]), static_cast<LPCSTR>(text[3]),
              static_cast<LPCSTR>(vol));
  return TRUE;
}

// The two texts at the crosshair. Either output may be null when only the other is wanted.
BOOL CTATLBObj::CalcCursorLabels(CStockKey* key, int i, int freq, double value, CString* valueText,
                                 CString* dateText) const {
  if (!key || i < 0 || i >= GetLineCount()) return FALSE;
  const TLBLine& l = m_lines[static_cast<size_t>(i)];
  double scale = 1;
  for (int k = 0; k < key->GetDecimalPt(); ++k) scale *= 10;
  if (valueText) valueText->Format("%.*f", std::max(0, m_decimals), value / scale);
  if (dateText) {
    if (l.endDate <= 0) *dateText = Str(41169);
    else if (CFrequencyUtility::IsMin(freq))
      dateText->Format("%02d/%02d %02d:%02d", l.endDate / 100 % 100, l.endDate % 100, l.endTime / 10000,
                       l.endTime / 100 % 100);
    else
      dateText->Format("%d/%02d/%02d", l.endDate / 10000, l.endDate / 100 % 100, l.endDate % 100);
  }
  return TRUE;
}

// Finds the value range of the visible lines, pads it and spaces the axis labels. The labels are
// cleared first, so a failed call leaves none, while m_maxVolume is renewed for the inspector on
// the way.
BOOL CTATLBObj::CalcMainChartRange(CStockKey* key, const RECT& area, int fontHeight, BOOL logScale, BOOL reset) {
  m_labels.clear();
  if (m_lines.empty() || !key || !key->IsQuoteValid() || area.right <= area.left || area.bottom <= area.top) return FALSE;
  // A reset (a load, a scroll, a new size) takes the range of the lines now in view; only a tick
  // keeps a wider range it lies inside.
  if (reset) {
    // These values span no range, so the test for keeping the old range fails below and the new
    // one is taken.
    m_high = -1e8;
    m_low = 1e9;
  }
  // The extremes also serve as the sign that no line had values: if they are still unchanged after
  // the loop, the function returns FALSE.
  double high = -1e8, low = 1e8;
  m_maxVolume = -1.0;
  const int last = std::min(m_last, GetLineCount() - 1);
  for (int i = m_first; i <= last; ++i) {
    const TLBLine& l = m_lines[static_cast<size_t>(i)];
    if (l.high > 0 && l.low > 0) m_maxVolume = std::max(m_maxVolume, l.volume);
    const double t = l.GetValue(0), b = l.GetValue(1);
    if (t == kTLBNoValue || b == kTLBNoValue) continue;
    high = std::max(high, t);
    low = std::min(low, b);
  }
  // A stock's day, week or month chart that shows its newest line keeps the day's price limits
  // on the axis, so today's block can reach them without the axis jumping.
  const int up = key->GetField(SF_UPLIMIT), down = key->GetField(SF_DOWNLIMIT);
  // The newest bar is today's when there is one, otherwise the last of the history.
  const GoxHistData* newest = !m_realtime.empty() ? &m_realtime.back() : !m_bars.empty() ? &m_bars.back() : nullptr;
  if (newest && newest->nDate >= m_endDate && m_last >= GetLineCount() - 1 && up > 0 && down > 0 &&
      (CFrequencyUtility::IsDWM(m_freq) || CFrequencyUtility::IsAdjustDWM(m_freq)) && key->GetSymbolType() == 1) {
    if (static_cast<long long>(high) < up) high = up;
    if (static_cast<long long>(low) > down) low = down;
  }
  if (high == -1e8 || low == 1e8) return FALSE;
  // The kept range holds while the new one lies inside it, so the axis does not jitter.
  if (!(m_high > high && m_low < low)) {
    m_keptHigh = high;
    m_keptLow = low;
  }
  // The kept values are those before padding. Padding them again on each tick gives the same range
  // instead of one that grows.
  high = m_keptHigh;
  low = m_keptLow;
  const int type = key->GetSymbolType();
  int s = type == 17 ? key->FindSpread(1) : key->FindSpread(static_cast<int>(high));
  const int rows = fontHeight > 0 ? (area.bottom - area.top) / fontHeight : 0;
  // Without a price step, or in an area lower than one text row, the range is used without padding
  // and gets no labels.
  if (s <= 0 || rows == 0 || high == 0 || low == 0) {
    m_high = high;
    m_low = low;
    return TRUE;
  }
  if (type == 17 && static_cast<long long>(high) % 10 != 0) high += 10;
  const double d = high - low;
  // The margin shrinks in proportion as the range grows: a range of 6 gets 3, 20 gets 2 and 100
  // gets 3. A flat range gets one price step, so it still has a height.
  double m = d <= 0 ? key->FindSpread(1) : d < 10 ? d * 0.5 : d < 40 ? d * 0.1 : d * 0.03;
  high += m;
  // The margin is dropped at the lower end when it would take the axis below 0.
  if (low - m >= 0) low -= m;
  const int dec = key->GetDecimalPt();
  double scale = 1.0;
  for (int i = 0; i < dec; ++i) scale *= 10.0;
  if (type != 17 && type != 6 && low / s >= 10000 && low / scale > 1000) s = static_cast<int>(s * scale);
  const double h = (area.bottom - 1) - area.top;
  // p is the height of one price step in pixels. With 300 pixels, a step of 5 and a range of 150
  // it is 10; a font 12 high plus 4 of gap then needs 2 steps, so labels stand 10 apart in price.
  const double p = h * s / (high - low);
  const long long t0 = p > 0 ? static_cast<long long>(std::ceil((fontHeight + 4) / p)) * s : 0;
  long long t = t0;
  // Type 17 rounds the distance up to a multiple of ten, for example 25 to 30.
  if (type == 17 && t % 10 != 0) t = (t / 10 + 1) * 10;
  char buf[64];
  // The label decimals are those the step itself needs. A step of 5 at scale 100 prints as
  // 0.050000, loses its trailing zeros and gives 2.
  std::snprintf(buf, sizeof buf, "%f", s / scale);
  std::string st = buf;
  while (!st.empty() && st.back() == '0') st.pop_back();
  const size_t dot = st.find('.');
  const int n = dot == std::string::npos ? 0 : static_cast<int>(st.size() - dot - 1);
  // One decimal more than the labels, for the value readouts at the cursor, which can lie between
  // two steps.
  m_decimals = n + 1;
  m_high = high;
  m_low = low;
  if (t <= 0) return TRUE;
  const RECT r = {area.left, area.top, area.right, area.bottom - 1};
  // Starts at the highest multiple of t not above high: from 153 with t = 10 come 150, 140 and so
  // on, down to the last one above low.
  for (long long v = static_cast<long long>(high) / t * t; v > low; v -= t) {
    TLBValueLabel lab;
    // An inverted axis gets its range swapped, which puts low at the upper edge.
    lab.y = m_bInverted ? ValueToY(static_cast<double>(v), r, low, high, logScale)
                        : ValueToY(static_cast<double>(v), r, high, low, logScale);
    std::snprintf(buf, sizeof buf, "%.*f", n, v / scale);
    lab.text = buf;
    m_labels.push_back(lab);
  }
  return TRUE;
}

// ---- Indicator titles ----

namespace {

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Widens into by r. Empty rectangles are left out, because their zeros would pull the left and top
// edges to the origin.
void UniteInto(RECT* into, const RECT& r) {
  if (IsEmptyRect(r)) return;
  if (IsEmptyRect(*into)) {
    *into = r;
    return;
  }
  into->left = std::min(into->left, r.left);
  into->top = std::min(into->top, r.top);
  into->right = std::max(into->right, r.right);
  into->bottom = std::max(into->bottom, r.bottom);
}

CSize NineExtent(CFontRef* font, CDC* dc) { return font ? font->DoCalcTextSize(dc, CString("9")) : CSize(0, 0); }

}  // namespace

// Lays the titles of the main chart's indicators out in rows and unites their area with the
// caller's rectangle. The result is also kept in m_rcTitle[0].
void CTATLBObj::CalcMainChartTATitle(CDC* dc, CStockKey* key, CKChartModeData* settings, const RECT& area,
                                     int decimals, int symbolType, RECT* titles) {
  // The bars the lines are built from stand in for the bar series: the titles name the values
  // of its newest bar.
  const int n = static_cast<int>(m_bars.size());
  if (!dc || !key || !settings || n <= 0) return;
  CFontRef* textFont = settings->GetSmallerFont(0);
  CFontRef* digitFont = settings->GetSmallerFont(1);
  const CSize nine = NineExtent(digitFont, dc);
  const int cw = static_cast<int>(nine.cx), ch = static_cast<int>(nine.cy);
  const RECT inner = {area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
  RECT used = {};
  BOOL fits = FALSE;
  int count = 0;
  RECT r = {inner.left, inner.top, inner.right, inner.top + ch};
  for (size_t j = 0; j < m_mainTA.size(); ++j) {
    if (!m_mainTA[j]) continue;
    CTAIndicator& ind = *m_mainTA[j];
    const int k = ind.GetKind();
    if (k >= 3001 && k <= 3006 && j > 0) {
      // The next average follows the titles laid out so far on their line.
      const int x = (IsEmptyRect(used) ? r.left : used.right) + 2 * cw;
      if (x > area.right) {
        // No room left on the line: no title, and none kept from an earlier layout.
        ind.LayoutTitle(key, dc, textFont, digitFont, x, r.top, r.bottom, n - 1, decimals, symbolType, nullptr, FALSE);
        continue;
      }
      r.left = x;
    } else if (k >= 3007 && k <= 3011) {
      // These kinds each open a row of their own. With a text height of 12 a row takes 14 pixels,
      // so the third row starts 28 below the first.
      if (j > 0) ++count;
      r = {inner.left, inner.top + (ch + 2) * count, inner.right, inner.top + (ch + 2) * count + ch};
    }
    if (r.bottom < area.bottom) fits = TRUE;
    ind.LayoutTitle(key, dc, textFont, digitFont, r.left, r.top, r.bottom, n - 1, decimals, symbolType, &used, fits);
  }
  if (IsEmptyRect(used)) used = r;
  RECT result = titles ? *titles : RECT{};
  UniteInto(&result, used);
  if (titles) *titles = result;
  m_rcTitle[0] = result;
}

// Lays out the title of one sub chart. i runs from 1 to 6: the indicator is found at i - 1, while
// the title goes to m_rcTitle[i], since slot 0 belongs to the main chart.
void CTATLBObj::CalcSubChartTATitle(CDC* dc, CStockKey* key, CKChartModeData* settings, const RECT& area, int i,
                                    int decimals, int symbolType, RECT* out) {
  if (i < 1 || i > 6 || !dc || !settings) return;
  CFontRef* textFont = settings->GetSmallerFont(0);
  CFontRef* digitFont = settings->GetSmallerFont(1);
  const int ch = static_cast<int>(NineExtent(digitFont, dc).cy);
  RECT used = {};
  // A slot without an indicator keeps the title rectangle it had.
  if (i - 1 >= static_cast<int>(m_subTA.size()) || !m_subTA[static_cast<size_t>(i - 1)]) return;
  CTAIndicator& ind = *m_subTA[static_cast<size_t>(i - 1)];
  // Only the bars are held here: an indicator on a server series finds none (no value).
  const int bars = GetTADataType(ind.GetKind()) == 0 ? static_cast<int>(m_bars.size()) : 0;
  const RECT r = {area.left + 2, area.top + 2, area.right - 2, area.top + 2 + ch};
  const BOOL fits = r.bottom < area.bottom;
  ind.LayoutTitle(key, dc, textFont, digitFont, r.left, r.top, r.bottom, bars - 1, decimals, symbolType, &used, fits);
  m_rcTitle[i] = used;
  if (out) *out = used;
}

// ---- The time axis ----

namespace {

int TextWidth(CDC* dc, const CString& text) { return static_cast<int>(dc->GetTextExtent(text).cx); }

// Edges that merely touch do not count as meeting, so labels may stand side by side.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// Places date and time labels under the lines, dropping those that would cover one already kept.
// Frequencies other than minutes, days, weeks and months get none.
void CTATLBObj::LayoutTimeLabels(CDC* dc, const RECT& r, int freq, int first, int last) {
  m_timeLabels.clear();
  if (!dc || m_lines.empty()) return;
  const bool minutes = (freq >= 2 && freq <= 7) || freq == 17;
  const bool dayWeek = freq == 8 || freq == 9 || freq == 11 || freq == 12;
  const bool months = freq == 10 || freq == 13;
  if (!minutes && !dayWeek && !months) return;
  // The width of two digits is added to each label's rectangle as the least gap to its neighbour.
  const int pad = TextWidth(dc, "99");
  // A candidate fits when it ends inside r; it is kept when it also meets no kept label.
  // Labels stand at their lines' slots of the whole range, empty slots after the newest line
  // included, as the blocks do.
  int slotFirst = first, slotLast = last;
  const auto place = [&](int i, const CString& text, bool* stored) {
    // The slots are captured by reference, so the change made for an empty minute range reaches
    // this call. The later limits on first and last leave the slots alone.
    const int x = IndexToX(r, i, slotFirst, slotLast);
    const RECT rc = {x, r.top, x + pad + TextWidth(dc, text), r.bottom};
    *stored = false;
    if (rc.right > r.right) return false;
    for (const TLBTimeLabel& l : m_timeLabels)
      if (Meets(l.rect, rc)) return true;
    m_timeLabels.push_back({x, text, rc});
    *stored = true;
    return true;
  };
  const int count = GetLineCount();
  if (minutes) {
    if (first > last) first = slotFirst = m_first, last = slotLast = m_last;
    int date = 0, time = 0;
    for (int i = std::max(first, 0); i < last && i < count; ++i) {
      const TLBLine& l = m_lines[static_cast<size_t>(i)];
      if (l.endDate == 0) continue;
      const int hh = l.endTime / 10000, mm = l.endTime / 100 % 100;
      bool stored = false;
      if (l.endDate != date) {
        CString format, text;
        format.LoadString(41202);
        text.Format(format, l.endDate / 100 % 100, l.endDate % 100, hh, mm);
        place(i, text, &stored);
        // The new date is remembered only once its label is kept, so a label that was blocked is
        // tried again at the next line. Times are remembered as soon as they fit.
        if (stored) date = l.endDate;
      } else if (hh != time / 10000 || mm != time / 100 % 100) {
        CString text;
        text.Format("%02d:%02d", hh, mm);
        if (place(i, text, &stored)) time = l.endTime;
      }
    }
    return;
  }
  first = std::min(first, count - 1);
  last = std::min(last, count - 1);
  // Year labels first, then (day and week charts) month labels between them. A label that fits
  // is remembered even when another label keeps it from being drawn.
  const auto pass = [&](bool years) {
    int date = 0;
    for (int i = std::max(first, 0); i < last && i < count; ++i) {
      const TLBLine& l = m_lines[static_cast<size_t>(i)];
      if (l.endDate == 0) continue;
      const bool change = years ? l.endDate / 10000 != date / 10000 : l.endDate / 100 % 100 != date / 100 % 100;
      if (!change) continue;
      CString text;
      if (years) {
        CString format;
        format.LoadString(41204);
        text.Format(format, l.endDate / 10000, l.endDate / 100 % 100);
      } else {
        text.Format("%02d/%02d", l.endDate / 100 % 100, l.endDate % 100);
      }
      bool stored = false;
      if (place(i, text, &stored)) date = l.endDate;
    }
  };
  // Years come first because labels are never removed here: a month that collides with a year
  // gives way.
  pass(true);
  if (dayWeek) pass(false);
}

// Counts how often each time unit changes from the first visible line to the newest. It adds to
// the given counters, so the caller passes fresh ones.
BOOL CTATLBObj::CountTimeMarks(CTimeMarkCounts* counts) const {
  if (!counts || m_lines.empty()) return FALSE;
  int date = -1, hourMark = -1, mark30 = -1, mark15 = -1, mark5 = -1, minuteMark = -1;
  for (int i = std::max(m_first, 0); i < GetLineCount(); ++i) {
    const TLBLine& l = m_lines[static_cast<size_t>(i)];
    if (l.endDate <= 0) continue;
    const int d = l.endDate2 > 0 ? l.endDate2 : l.endDate;
    const int t = l.endTime;
    // A line that opens a day counts for the day and perhaps the month, and not for the hours or
    // minutes as well.
    if (d != date) {
      ++counts->days;
      if (d / 100 % 100 != date / 100 % 100) ++counts->months;
      date = d;
      continue;
    }
    if (t == -1) continue;
    if (t / 10000 != hourMark / 10000) ++counts->hours, hourMark = t;
    const int mm = t / 100 % 100;
    const auto step = [&](int every, int* markTime, int* counter) {
      // A mark counts when its minute is a multiple of every and differs from the last one
      // counted. Several lines in the same minute thus count once.
      if (mm % every == 0 && mm != *markTime / 100 % 100) ++*counter, *markTime = t;
    };
    step(30, &mark30, &counts->min30);
    step(15, &mark15, &counts->min15);
    step(5, &mark5, &counts->min5);
    step(1, &minuteMark, &counts->minutes);
  }
  return TRUE;
}

// The text grows finer with g: year and month at 0, month and day at 1, the time from 2 to 6. On a
// new day the day stands before the time. A bad index or another g gives an empty text.
CString CTATLBObj::FormatMarkText(int i, BOOL newDay, int g) const {
  CString text;
  if (i < 0 || i >= GetLineCount()) return text;
  const TLBLine& l = m_lines[static_cast<size_t>(i)];
  const int d = l.endDate2 > 0 ? l.endDate2 : l.endDate;
  const int hh = l.endTime / 10000, mm = l.endTime / 100 % 100;
  if (g == 0) {
    text.Format("%d/%02d", d / 10000, d / 100 % 100);
  } else if (g == 1) {
    text.Format("%d/%02d", d / 100 % 100, d % 100);
  } else if (g >= 2 && g <= 6) {
    if (newDay) text.Format("%d/%02d  %02d:%02d", d / 100 % 100, d % 100, hh, mm);
    else text.Format("%02d:%02d", hh, mm);
  }
  return text;
}

// Chooses how fine the time axis is and places its marks. With bRecompute off the last choice in
// m_granularity is used again, so the style of the marks does not change.
BOOL CTATLBObj::CalcTimeAxisMarks(CDC* dc, const RECT& plot, const RECT& timeAxis, int slots, BOOL bRecompute) {
  m_marks.clear();
  if (!dc || m_lines.empty() || slots <= 0) return FALSE;
  const int first = m_first, last = m_first + slots - 1;
  if (bRecompute) {
    CTimeMarkCounts counts;
    CountTimeMarks(&counts);
    int g = -1;
    // Takes the coarsest level with more than two changes. Counts of 1 and 8 at levels 0 and 1
    // give level 1.
    for (int k = 0; k < 7 && g < 0; ++k)
      if (counts.Get(k) > 2) g = k;
    if (g < 0) {
      const FrequencyType f = static_cast<FrequencyType>(m_freq);
      // With too few changes at every level, day, week and month charts fall back to days and the
      // rest to single minutes.
      g = CFrequencyUtility::IsDWM(f) || CFrequencyUtility::IsAdjustDWM(f) || CFrequencyUtility::IsOther(f) ? 1 : 6;
    }
    m_granularity = g;
  }
  const int g = m_granularity;
  const int w9 = TextWidth(dc, "9");
  int date = -1, time = -1, prevWidth = 0;
  BOOL dayFlag = FALSE;
  for (int i = std::max(first, 0); i <= last && i < GetLineCount(); ++i) {
    const TLBLine& l = m_lines[static_cast<size_t>(i)];
    const int d = l.endDate2 > 0 ? l.endDate2 : l.endDate;
    const int m = l.endTime;
    if (d == 0 || d == static_cast<int>(0x80000000u)) continue;
    const int mm = m / 100 % 100, lastMinute = time / 100 % 100;
    bool mark = false, newDay = false;
    switch (g) {
      case 0: mark = d / 100 != date / 100; break;
      case 1: mark = d % 100 != date % 100; break;
      case 2: newDay = d != date; mark = newDay || m / 10000 != time / 10000; break;
      case 3: newDay = d != date && m != 0; mark = newDay || (d == date && mm % 30 == 0); break;
      case 4: newDay = d != date; mark = newDay || (mm % 15 == 0 && mm != lastMinute); break;
      case 5: newDay = d != date; mark = newDay || (mm % 5 == 0 && mm != lastMinute); break;
      case 6: newDay = d != date; mark = newDay || mm != lastMinute; break;
      default: break;
    }
    if (!mark) continue;
    // The date and time move on even when the mark finds no room below, so the next mark again
    // needs a real change.
    if (g <= 1 || d != date) date = d;
    if (g >= 2) time = m;
    if (newDay) dayFlag = TRUE;
    const int x = IndexToX(plot, i, first, last);
    const CString text = FormatMarkText(i, newDay || m_marks.empty(), g);
    const int tw = TextWidth(dc, text);
    // Later lines lie further right, but the text is not clipped to fit, so the first one past the
    // edge ends the search.
    if (x + tw > timeAxis.right) break;
    // A mark needs the width of one digit as a gap. After a mark at 100 that is 40 wide, with
    // digits of 7, the next has to start beyond 147.
    if (m_marks.empty() || x > m_marks.back().x + prevWidth + w9) {
      m_marks.push_back({x, text, dayFlag});
      prevWidth = tw;
    } else if (dayFlag && !m_marks.back().newDay) {
      // A day change outweighs the time-only mark it collides with, once.
      m_marks.pop_back();
      m_marks.push_back({x, text, TRUE});
      prevWidth = tw;
    }
  }
  return TRUE;
}
