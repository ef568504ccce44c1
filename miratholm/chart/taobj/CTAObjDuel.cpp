// The compare symbol of a two-symbol chart: its window is read to end where the main symbol's
// view ends, its bars are matched to the main symbol's view positions by period, and its close
// is drawn as a line on a range of its own.
#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/mfc/CDC.h"

namespace {

// Local seconds of a date and time (hhmmss), or -1 for a date that is no calendar day.
long long LocalSeconds(int date, int time, int* weekDay) {
  std::tm t = {};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  t.tm_hour = time / 10000;
  t.tm_min = time / 100 % 100;
  t.tm_sec = time % 100;
  t.tm_isdst = -1;
  const std::time_t s = std::mktime(&t);
  if (s == static_cast<std::time_t>(-1)) return -1;
  if (weekDay) *weekDay = t.tm_wday + 1;  // 1 Sunday .. 7 Saturday
  return static_cast<long long>(s);
}

// The drawing part of the area, one pixel in on each side. A reserve is split over both sides with
// the odd pixel on the right: an area from 0 to 100 with reserve 7 gives 4 to 95.
RECT DuelPlot(const RECT& area, int reserve) {
  RECT r = {area.left + 1, area.top, area.right - 1, area.bottom};
  if (reserve > 0) {
    r.left = area.left + reserve / 2 + 1;
    r.right = area.right - (reserve - reserve / 2) - 1;
  }
  return r;
}

}  // namespace

// Returns the view position whose entry falls in the same period as the date, or -1. Day and
// minute searches stop at the first match; week and month searches run on and keep the last one,
// so several entries of one month give the highest position.
int FindBarByPeriod(const std::vector<std::pair<int, int>>& dates, int first, int last, int date, int time, int freq,
                    int count) {
  if (dates.empty() || date <= 0) return -1;
  const int end = std::min({last, count - 1, static_cast<int>(dates.size()) - 1});
  int wd = 0;
  const long long day = LocalSeconds(date, 0, &wd);
  // Going back by the weekday number lands on the Saturday before the week, whichever day one
  // starts from: Wednesday the 13th less 4 days and Friday the 15th less 6 days both give the 9th.
  const long long week = day - static_cast<long long>(wd) * 86400;
  int found = -1;
  for (int i = std::max(first, 0); i <= end; ++i) {
    const int d = dates[static_cast<size_t>(i)].first, t = dates[static_cast<size_t>(i)].second;
    if (d <= 0) continue;
    if (freq == 8 || freq == 11) {
      if (d == date) return i;
    } else if (freq == 9 || freq == 12) {
      int w = 0;
      const long long s = LocalSeconds(d, 0, &w);
      if (day >= 0 && s >= 0 && s - static_cast<long long>(w) * 86400 == week) found = i;
    } else if (freq == 10 || freq == 13) {
      // Dropping the day makes the month key: 20240315 / 100 is 202403.
      if (d / 100 == date / 100) found = i;
    } else {
      // Seconds are ignored: 93005 and 93059 both become 930.
      if (d == date && t / 100 == time / 100) return i;
    }
  }
  return found;
}

// Makes the series hold the window asked for. One that already has the wanted start, offset and
// count is reused; the records are read again to end at lastDate and lastTime for a shift or, with
// merge on, when m_nHistLastDate differs from lastDate.
BOOL CTAObj::PrepareDuelViewData(CStockKey* key, int a, int b, int c, int shift, BOOL merge, int, int, int lastDate,
                                 int lastTime) {
  CTASeriesRef s = GetKSeries();
  if (!s || s->GetStart() != 2 * a || s->GetOffset() != b || s->GetCount() != c + a) {
    if (!PrepareViewData(key, 2 * a, b, c + a, shift, merge)) return FALSE;
    s = GetKSeries();
    if (!s) return FALSE;
  }
  if (!s->GetData()) return FALSE;
  if (shift != 0 || (merge && m_nHistLastDate != lastDate)) {
    if (!ReadDuelWindow(key, static_cast<GoxHistData*>(s->GetData()), std::min(b + c + a, s->GetCountWithStart()),
                        lastDate, lastTime, TRUE, TRUE))
      return FALSE;
  }
  s->SetRange(2 * a, b, c + a);
  return TRUE;
}

// Fills the buffer with up to n records around the given date and time. An intraday window that
// reaches past the history takes today's records first and history for the rest; any other window
// takes fetched records and, for a date of -1, merges today's first record. TRUE is returned even
// when no record arrives.
BOOL CTAObj::ReadDuelWindow(CStockKey* key, GoxHistData* buffer, int n, int date, int time, BOOL backward,
                            BOOL inclusive) {
  if (!key || !buffer) return FALSE;
  if (n <= 0) return TRUE;
  const int freq = GetFreq(key);
  const bool intraday = CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq);
  const bool todayFirst = m_nInstantCount > 0 &&
                          (date > m_nHistLastDate || (date == -1 && m_pInstantK[0].nDate > m_nHistLastDate));
  // Positions that get no record stay all zero, and CalcDuelRange and CollectDuelPoints skip rows
  // with zero prices.
  std::memset(buffer, 0, sizeof(GoxHistData) * static_cast<size_t>(n));
  if (intraday && todayFirst) {
    const int k = CopyInstantBefore(buffer, n, date, time, inclusive);
    if (n - k > 0) {
      GoxHistData* records = nullptr;
      const int got = key->GetNewHistData(freq, date, time, n - k, 0, &records, backward != FALSE, inclusive != FALSE);
      if (records && got > 0) {
        // The history fills the positions before today's records.
        const int take = std::min(got, n - k);
        // Both parts are packed towards the end. With n 100, 30 records of today and 50 of
        // history, history goes to 20..69, today lies in 70..99 and 0..19 stay empty.
        std::memcpy(buffer + (n - k - take), records + (got - take), sizeof(GoxHistData) * static_cast<size_t>(take));
      }
      delete[] records;
    }
    return TRUE;
  }
  int got = 0;
  GoxHistData* records = FetchRecords(key, date, time, 0, n, backward, inclusive, &got);
  if (records && got > 0) std::memcpy(buffer, records, sizeof(GoxHistData) * static_cast<size_t>(std::min(got, n)));
  delete[] records;
  if (date == -1) MergeFirstInstant(key, buffer, n, std::min(got, n));
  return TRUE;
}

int CTAObj::CopyInstantBefore(GoxHistData* buffer, int capacity, int date, int time, BOOL inclusive) {
  if (!buffer || m_nInstantCount <= 0 || capacity <= 0) return 0;
  int how = 0;
  int d = FindInstantRecord(date, time, -1, &how);
  if (d < 0 && how == 0) return 0;
  if (!inclusive && how == 1) --d;
  if (d < 0) return 0;
  const int k = std::min(capacity, d + 1);
  // With capacity 10 and d 29, records 20..29 are copied; with capacity 100, records 0..29 go to
  // positions 70..99.
  std::memcpy(buffer + (capacity - k), m_pInstantK + (d + 1 - k), sizeof(GoxHistData) * static_cast<size_t>(k));
  return k;
}

// index is the number of records filled, so the last one sits at index - 1. Frequencies other than
// 8, 9 and 10 leave the records as they are.
BOOL CTAObj::MergeFirstInstant(CStockKey* key, GoxHistData* records, int capacity, int index) {
  if (m_nInstantCount <= 0) return TRUE;
  if (!records || index < 1) return FALSE;
  const int freq = GetFreq(key);
  const GoxHistData& today = m_pInstantK[0];
  GoxHistData& last = records[index - 1];
  auto append = [&] {
    if (index < capacity) {
      records[index] = today;
      return;
    }
    // The window moves one record towards the front.
    std::memmove(records, records + 1, sizeof(GoxHistData) * static_cast<size_t>(capacity - 1));
    records[capacity - 1] = today;
  };
  if (freq == 8) {
    if (last.nDate < today.nDate) append();
  } else if (freq == 9 || freq == 10) {
    if (IsSameAdjustPeriod(key, today.nDate, last.nDate, TRUE)) {
      last.nHigh = std::max(last.nHigh, today.nHigh);
      last.nLow = std::min(last.nLow, today.nLow);
      last.nClose = today.nClose;
      // The sum starts from m_dHistLastVolume and not from the record's own volume, so merging
      // twice does not count today twice.
      last.dVolume = m_dHistLastVolume + today.dVolume;
    } else {
      append();
    }
  }
  return TRUE;
}

// max and min are both input and output, with -1e8 and 1e8 meaning that nothing has been found
// yet. Valid rows widen them; a range found is also stored for area 0, which DrawDuelLine uses for
// its scale.
void CTAObj::CalcDuelRange(CStockKey* key, const RECT& area, int lastPos, double* max, double* min, BOOL reset) {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || !key || !key->IsQuoteValid() || area.right <= area.left || area.bottom <= area.top ||
      !max || !min)
    return;
  if (reset) {
    SetAreaMax(0, -1e8);
    SetAreaMin(0, 1e8);
  }
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const int n = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  for (int r = 0; r < n; ++r) {
    if (rec[r].nHigh <= 0 || rec[r].nLow <= 0) continue;
    *max = std::max(*max, static_cast<double>(rec[r].nHigh));
    *min = std::max(0.0, std::min(*min, static_cast<double>(rec[r].nLow)));
    m_dVolMax = std::max(m_dVolMax, rec[r].dVolume);
    m_dVolMin = std::min(m_dVolMin, rec[r].dVolume);
  }
  const double hi = static_cast<double>(key->GetField(10)), lo = static_cast<double>(key->GetField(11));
  const int freq = GetFreq(key);
  // Fields 10 and 11 widen the range only for symbol type 1 on daily, weekly or monthly charts,
  // and only when the rows and the view both reach the end of the history.
  if (n > 0 && rec[n - 1].nDate >= m_nHistLastDate && lastPos >= m_nBarCount && hi > 0 && lo > 0 &&
      (CFrequencyUtility::IsDWM(freq) || CFrequencyUtility::IsAdjustDWM(freq)) && key->GetSymbolType() == 1) {
    *max = std::max(*max, hi);
    *min = std::min(*min, lo);
  }
  if (*max != -1e8 && *min != 1e8) {
    // A current area range that lies outside the new one on both sides keeps the fitted range
    // unchanged; touching on one edge is enough to replace it. After a reset the area range is
    // empty, so the new values win.
    if (!(GetAreaMax(0) > *max && GetAreaMin(0) < *min)) {
      m_dAreaFitMax[0] = *max;
      m_dAreaFitMin[0] = *min;
    }
    SetAreaMax(0, m_dAreaFitMax[0]);
    SetAreaMin(0, m_dAreaFitMin[0]);
    *max = m_dAreaFitMax[0];
    *min = m_dAreaFitMin[0];
    return;
  }
  *max = GetAreaMax(0);
  *min = GetAreaMin(0);
  if (*max == -1e8 && *min == 1e8) {
    *max = hi;
    *min = lo;
  }
}

// Appends pairs of view position and row for the rows that have a date, four positive prices and a
// counterpart in dates. The return value is the size of the whole list, so callers pass an empty
// one.
int CTAObj::CollectDuelPoints(CStockKey* key, const std::vector<std::pair<int, int>>& dates, int first, int last,
                              std::vector<std::pair<int, int>>* points) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || !points) return 0;
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const int n = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  const int freq = GetFreq(key);
  for (int r = 0; r < n; ++r) {
    const GoxHistData& b = rec[r];
    if (b.nDate <= 0 || b.nOpen <= 0 || b.nHigh <= 0 || b.nLow <= 0 || b.nClose <= 0) continue;
    const int date = b.nDate2 > 0 ? b.nDate2 : b.nDate;
    const int pos = FindBarByPeriod(dates, first, last, date, b.nTime, freq, static_cast<int>(dates.size()));
    if (pos < 0) continue;
    points->push_back({pos, r});
  }
  return static_cast<int>(points->size());
}

void CTAObj::DrawDuelLine(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& dates, const RECT& area,
                          int reserve, int first, int last, BOOL mainColour, BOOL marks, int highRow, int lowRow) {
  if (!dc) return;
  std::vector<std::pair<int, int>> points;
  if (CollectDuelPoints(key, dates, first, last, &points) == 0) return;
  // At least one point implies that the series and its data exist, so neither is tested again.
  const auto* rec = static_cast<const GoxHistData*>(GetKSeries()->GetData());
  const RECT plot = DuelPlot(area, reserve);
  const auto* settings = dynamic_cast<CKChartModeData*>(m_pModeData);
  int width = settings ? settings->GetLineWidth() : 1;
  if (mainColour) width = std::max(1, width - 1);
  const COLORREF color = GetColor(mainColour ? 222 : 223);
  CPen pen(PS_SOLID, width, color);
  CPen* oldPen = dc->SelectObject(&pen);
  const double top = GetAreaMax(0), bottom = GetAreaMin(0);
  auto at = [&](int pos, int row) {
    return POINT{BarToX(plot, pos, first, last), ValueToY(rec[row].nClose, plot, top, bottom, m_bLogScale)};
  };
  const int freq = GetFreq(key);
  const bool weekly = CFrequencyUtility::IsWAdjustW(freq) || CFrequencyUtility::IsMAdjustM(freq);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const auto& p = points[i];
    const auto& q = points[i + 1];
    const POINT a = at(p.first, p.second);
    // Neighbouring positions are joined directly: 5 and 6 give a segment, while 5 and 8 leave a
    // gap unless the case below applies.
    if (q.first - p.first == 1) {
      const POINT b = at(q.first, q.second);
      dc->MoveTo(a.x, a.y);
      dc->LineTo(b.x, b.y);
    } else if (weekly && i + 2 == points.size()) {
      // The newest week or month reaches the position after the point before it.
      const POINT b = {BarToX(plot, p.first + 1, first, last), ValueToY(rec[q.second].nClose, plot, top, bottom,
                                                                         m_bLogScale)};
      dc->MoveTo(a.x, a.y);
      dc->LineTo(b.x, b.y);
    }
  }
  if (marks && key) {
    // The high and the low row's close, placed at its point and written in the line's colour.
    if (highRow >= 0) m_nHighBar = highRow;
    if (lowRow >= 0) m_nLowBar = lowRow;
    for (const auto& p : points) {
      for (const bool high : {true, false}) {
        if (p.second != (high ? highRow : lowRow)) continue;
        const POINT a = at(p.first, p.second);
        // No value limit: the label sits above (below) the point itself.
        if (!PlacePriceLabel(dc, key, rec, plot, {a.x, a.y, a.x + 1, a.y + 1}, 4, high ? INT_MIN : INT_MAX, high))
          continue;
        CString text;
        key->GetPriceString(rec[p.second].nClose, text, 1);
        PaintPriceLabel(dc, text, high ? m_rcHighLabel : m_rcLowLabel, color);
      }
    }
  }
  // The old pen goes back before pen is destroyed, as a pen must not be deleted while selected in
  // a device context.
  dc->SelectObject(oldPen);
}

// Runs the label placing on the same points and plot as DrawDuelLine. FALSE comes at the first
// label that cannot be placed, TRUE when there are no points. logScale has to agree with
// m_bLogScale for the labels to sit on the line.
BOOL CTAObj::PlaceDuelHighLowLabels(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& dates,
                                    const RECT& area, int reserve, int first, int last, int highRow, int lowRow,
                                    BOOL logScale) {
  std::vector<std::pair<int, int>> points;
  CollectDuelPoints(key, dates, first, last, &points);
  if (points.empty()) return TRUE;
  const auto* rec = static_cast<const GoxHistData*>(GetKSeries()->GetData());
  const RECT plot = DuelPlot(area, reserve);
  // The labels measure the prices of these rows.
  if (highRow >= 0) m_nHighBar = highRow;
  if (lowRow >= 0) m_nLowBar = lowRow;
  for (const auto& p : points) {
    if (p.second != highRow && p.second != lowRow) continue;
    const int x = BarToX(plot, p.first, first, last);
    const int y = ValueToY(rec[p.second].nClose, plot, GetAreaMax(0), GetAreaMin(0), logScale);
    const RECT anchor = {x, y, x + 1, y + 1};
    if (p.second == highRow && !PlaceHighLabel(dc, key, rec, plot, anchor, 4, INT_MIN)) return FALSE;
    if (p.second == lowRow && !PlaceLowLabel(dc, key, rec, plot, anchor, 4, INT_MAX)) return FALSE;
  }
  return TRUE;
}

void CTAObj::DrawDuelFrame(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return;
  // The same colour for both edge pairs turns the 3D rectangle into a flat frame.
  dc->Draw3dRect(rect, GetColor(70), GetColor(70));
}

void CTAObj::DrawDuelSeparators(CDC* dc, const RECT& area) {
  if (!dc) return;
  // m_vecSepX has to be filled beforehand; an empty list draws nothing.
  for (int x : m_vecSepX) DrawDottedLine(dc, x, area.top + 1, x, area.bottom - 1, 170, GetColor(73), GetColor(20));
}
