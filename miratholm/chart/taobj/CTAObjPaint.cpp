// Painting the main chart, the sub-charts and the time axis; the crosshair's labels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/afxwin.h"

namespace {

// Edges count as exclusive, so rectangles that only touch do not meet: {0,0,10,10} and
// {10,0,20,10} give false. Labels may therefore sit flush against each other.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A bar takes part in the time axis when its date and prices are all set.
bool TakesPart(const GoxHistData& r) { return r.nDate != 0 && r.nOpen != 0 && r.nHigh != 0 && r.nLow != 0 && r.nClose != 0; }

// Stricter than TakesPart, which only rejects zeros: each price goes through IsValidPrice for the
// symbol's type and subtype. A null attribute is judged as type 0, subtype 0.
bool FourValid(const GoxHistData& r, const CStockAttr* a) {
  int t = a ? a->GetSymbolType() : 0, s = a ? a->GetSubType() : 0;
  return IsValidPrice(r.nOpen, t, s) && IsValidPrice(r.nHigh, t, s) && IsValidPrice(r.nLow, t, s) &&
         IsValidPrice(r.nClose, t, s);
}

void Shift(RECT* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// Channels are halved separately so that no carry leaks from one colour byte into the next; odd
// sums round down, 255 and 0 giving 127.
COLORREF Average(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

}  // namespace

// Sets the main chart's value range in stages: the extremes of the visible bars, optional text
// margins, the overlays' extremes, then the padding done by CalcValueAxisLabels. It has to run
// before DrawMainChart, which turns values into pixels with the m_dAreaMax[0] and m_dAreaMin[0]
// left here. Prices stay in the series' integer units throughout.
void CTAObj::CalcMainChartRange(CStockKey* key, const RECT& area, int fontHeight, BOOL reset, BOOL logScale,
                                BOOL labelMargin) {
  CTASeriesRef s = GetKSeries();
  if (!s || !key || !key->IsQuoteValid() || area.right <= area.left || area.bottom <= area.top) return;
  // The search starts afresh on every call: the kept range below holds the axis steady, while
  // starting from the stored range would let every call's margins widen it once more.
  double max = -1e8, min = 1e8;
  if (reset) {
    // A new window forgets the kept range: it fits its own bars.
    m_dAreaMax[0] = max;
    m_dAreaMin[0] = min;
  }
  // Throughout this class GetCount() serves as the index of the window's first bar, GetOffset() as
  // the number of bars in view and GetStart() as the number of bar slots. The data size caps the
  // loop because m_vecKData is indexed directly.
  int first = s->GetCount(), end = std::min(s->GetCountWithOffset(), static_cast<int>(m_vecKData.size()));
  if (end == 0) return;
  int type = key->GetSymbolType(), sub = key->GetSubType();
  m_dVolMax = -1.0;
  m_nHighBar = m_nLowBar = -1;
  for (int i = first; i < end; i++) {
    const GoxHistData& r = m_vecKData[static_cast<size_t>(i)];
    if (r.nDate <= 0 || !IsValidPrice(r.nHigh, type, sub) || !IsValidPrice(r.nLow, type, sub)) continue;
    // The comparisons include equality, so among equal extremes the latest bar wins: highs of 50,
    // 60, 60 select the third.
    if (m_nHighBar < 0 || r.nHigh >= m_vecKData[static_cast<size_t>(m_nHighBar)].nHigh) m_nHighBar = i;
    if (m_nLowBar < 0 || r.nLow <= m_vecKData[static_cast<size_t>(m_nLowBar)].nLow) m_nLowBar = i;
    max = std::max(max, static_cast<double>(r.nHigh));
    min = std::min(min, static_cast<double>(r.nLow));
    m_dVolMax = std::max(m_dVolMax, r.dVolume);
    m_dVolMin = std::min(m_dVolMin, r.dVolume);
  }
  // Untouched start values mean that no bar had a usable date, high and low. The old axis labels
  // then stay as they were.
  if (max == -1e8 || min == 1e8) return;
  double H = area.bottom - area.top, F = fontHeight;
  auto in = [logScale](double v) { return logScale ? TALogOrZero(v) : v; };
  auto out = [logScale](double v) { return logScale ? std::exp(v) : v; };
  if (labelMargin) {
    const double hi = in(max), lo = in(min);
    // Widens the range so that one text height stays free at each end. With H 300 and F 15 the
    // factor is 300/270 - 1 = 0.111; a span of 270 gets 15 on each side, which is 15 pixels of the
    // new span of 300. In log scale the same sum is done on logarithms.
    const double g = (H - 2 * F > 0 ? H / (H - 2 * F) - 1 : 0) * (hi - lo) * 0.5;
    max = out(hi + g);
    min = out(lo - g);
  }
  if (!m_vecMainTA.empty()) {
    int omax = static_cast<int>(max), omin = static_cast<int>(min);
    for (auto& ind : m_vecMainTA) ind->GetVisibleRange(&omax, &omin, first, end);
    double hi = in(max), lo = in(min);
    // Overlays may stretch the axis only a little, so a far-off line cannot flatten the bars. For
    // bars from 100 to 200 the top is held to 210; the bottom limit then uses the new top, and
    // with 210 it is 1.08 * 100 - 0.08 * 210 = 91.2.
    hi = std::min(in(omax), 1.1 * hi - 0.1 * lo);
    lo = std::max(in(omin), 1.08 * lo - 0.08 * hi);
    // Reserves one and a half text heights in total, two thirds above and one third below. With H
    // 300 and F 20, a span of 270 grows by 30: 20 on top and 10 at the bottom.
    double M = H - 1.5 * F;
    double m = (M > 0 ? H / M - 1 : 0) * (hi - lo);
    max = out(hi + m * 2 / 3);
    min = out(lo - m / 3);
  }
  // The kept range grows with the data and shrinks only when the new range is not inside it.
  if (!(m_dAreaMax[0] > max && m_dAreaMin[0] < min)) {
    // The test compares against the padded axis left by the previous call, but what is stored is
    // the unpadded fit. A new range of 950 to 1050 inside an axis of 900 to 1100 changes nothing,
    // so the chart does not jump on small moves.
    m_dAreaFitMax[0] = max;
    m_dAreaFitMin[0] = min;
  }
  // Each call starts again from the unpadded fit, because CalcValueAxisLabels pads whatever it is
  // given. Starting from the padded bounds would add another margin on every call.
  m_dAreaMax[0] = m_dAreaFitMax[0];
  m_dAreaMin[0] = m_dAreaFitMin[0];
  double top = m_dAreaFitMax[0], bottom = m_dAreaFitMin[0];
  CalcValueAxisLabels(key, area, fontHeight, &top, &bottom, logScale);
  // Padding can bring the lower bound to zero, or below it for type 17. Both bounds then go back
  // to the fit together.
  if (m_dAreaMax[0] <= 0 || m_dAreaMin[0] <= 0) {
    m_dAreaMax[0] = m_dAreaFitMax[0];
    m_dAreaMin[0] = m_dAreaFitMin[0];
  }
}

// Scales an integer price by the symbol's decimal places and cuts the text instead of rounding it.
// With two decimal places, 12345 becomes 123.450000 and then "123.4" for one decimal or "123" for
// none. A null attribute leaves the value unscaled.
CString CTAObj::FormatAxisPrice(const CStockAttr* attr, double value, int decimals) {
  double scale = 1.0;
  for (int i = attr ? attr->GetDecimalPt() : 0; i > 0; i--) scale *= 10.0;
  CString text;
  text.Format("%f", value / scale);
  std::string t = static_cast<LPCSTR>(text);
  size_t dot = t.find('.');
  if (dot != std::string::npos) t = decimals > 0 ? t.substr(0, std::min(t.size(), dot + 1 + decimals)) : t.substr(0, dot);
  return CString(t.c_str());
}

// Pads the range, picks a label step that keeps the rows readable, and fills m_vecValueLabel from
// the top value downwards. The padded range goes back through both pointers and into m_dAreaMax[0]
// and m_dAreaMin[0]. On an early return the label list is empty and the range is unchanged.
void CTAObj::CalcValueAxisLabels(CStockKey* key, const RECT& area, int fontHeight, double* pmax, double* pmin,
                                 BOOL logScale) {
  m_vecValueLabel.clear();
  if (!key || !key->IsQuoteValid()) return;
  double max = *pmax, min = *pmin;
  int type = key->GetSymbolType();
  // The price step is looked up at the top of the range, since FindSpread takes a price; type 17
  // looks it up at 1 whatever the level.
  int tick = type == 17 ? key->FindSpread(1) : key->FindSpread(static_cast<int>(max));
  int height = area.bottom - area.top;
  if (tick <= 0 || height < fontHeight || max == 0 || min == 0) return;
  if (type == 17 && static_cast<long long>(max) % 10 != 0) max += 10;
  // The padding is relatively larger for narrow ranges: half the span below 10, a tenth below 40,
  // otherwise 3 percent. From 800 to 1000 it is 6, giving 794 to 1006. A flat range takes one
  // price step, which also keeps the later division by max - min from hitting zero.
  double d = max - min;
  if (d <= 0) d = key->FindSpread(1);
  else if (d < 10) d *= 0.5;
  else if (d < 40) d *= 0.1;
  else d *= 0.03;
  max += d;
  // The lower bound is left unpadded if padding would make it negative, except for type 17, which
  // may go below zero.
  if (type == 17 || min - d >= 0) min -= d;
  double scale = 1.0;
  for (int i = key->GetDecimalPt(); i > 0; i--) scale *= 10.0;
  double t = tick;
  // For high prices with a fine price step, the labels move to whole units. With two decimals, a
  // step of 1 and a minimum of 150000, both tests hold (150000 and 1500), so the step becomes 100.
  if (type != 17 && type != 6 && min / t >= 10000 && min / scale > 1000) t *= scale;
  // Finds the smallest multiple of the price step whose rows are at least a text height plus 4
  // pixels apart. With height 301, a span of 600, a step of 5 and a font of 16, one step is 2.5
  // pixels, so 20 / 2.5 = 8 steps, or 40. The spacing is linear even in log scale; rows that end
  // up too close there are dropped when drawn.
  double step = std::ceil((fontHeight + 4) / (((height - 1) * t) / (max - min))) * t;
  // Type 17 keeps its labels on multiples of ten, rounding the step up: 25 becomes 30.
  if (type == 17 && static_cast<long long>(step) % 10 != 0) step = (static_cast<long long>(step) / 10 + 1) * 10;
  if (!(step > 0)) return;
  CString tickText;
  // The decimals are read off the step's own text once its trailing zeros are gone: a step of 5
  // with two decimal places gives "0.05", so k is 2, while 100 gives "1." and k is 0.
  tickText.Format("%f", t / scale);
  std::string tt = static_cast<LPCSTR>(tickText);
  while (!tt.empty() && tt.back() == '0') tt.pop_back();
  size_t dot = tt.find('.');
  int k = dot == std::string::npos ? 0 : static_cast<int>(tt.size() - dot - 1);
  // One decimal more than the axis labels show; FormatAreaValue uses it for the value under the
  // cursor.
  m_nAreaDecimals[0] = k + 1;
  // Starts at the highest multiple of the step within the range: a top of 1006 and a step of 40
  // give 1000. The cast truncates towards zero, so for a negative top the first guess can land
  // above it, and the loop below steps back down.
  double v = std::floor(static_cast<double>(static_cast<long long>(max)) / step) * step;
  while (v > max) v -= step;
  for (; v > min; v -= step)
    m_vecValueLabel.push_back({ValueToY(v, area, max, min, logScale), FormatAxisPrice(key, v, k)});
  // When no multiple of the step falls inside the range, the bottom value is labelled so that the
  // axis is never blank.
  if (m_vecValueLabel.empty())
    m_vecValueLabel.push_back({ValueToY(static_cast<int>(min), area, max, min, logScale),
                               FormatAxisPrice(key, static_cast<int>(min), k)});
  // The label positions above were computed with these padded bounds, so the same bounds must be
  // stored or the curves and the labels would disagree.
  m_dAreaMax[0] = *pmax = max;
  m_dAreaMin[0] = *pmin = min;
}

// Paints the rows prepared by CalcValueAxisLabels and computes no values itself, so the label list
// must belong to the current range.
void CTAObj::DrawValueAxisLabels(CDC* dc, CStockKey* key, const RECT& area, const RECT& label, CFont* font,
                                 COLORREF textColor, BOOL hGrid, UINT extraFlags) {
  if (!dc || !key) return;
  CFontSelector sel(dc, font);
  int h = dc->GetTextExtent(CString("9")).cy;
  if (area.bottom - area.top < h) return;
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(textColor);
  RECT lastDrawn = {0, 0, 0, 0};
  bool any = false;
  for (const ValueLabel& l : m_vecValueLabel) {
    // The grid line comes before the overlap test, so a row whose text is skipped still gets its
    // line.
    if (hGrid) DrawDottedLine(dc, area.left, l.y, area.right, l.y, 0xAA, GetColor(73), GetColor(20));
    RECT r = {label.left, l.y - h / 2, label.right, l.y - h / 2 + h};
    // Comparing with the last drawn text is enough because the rows arrive in order of falling
    // value.
    if (any && Meets(r, lastDrawn)) continue;
    lastDrawn = r;
    any = true;
    if (r.bottom > label.bottom) break;
    RECT t = r;
    dc->DrawText(l.text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | extraFlags);
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

BOOL CTAObj::IsLabelRectFree(const RECT& r, const std::vector<RECT>& placed) {
  for (const RECT& p : placed)
    if (Meets(r, p)) return FALSE;
  return TRUE;
}

// The three separator lists run in parallel, one entry per placed text. They are cleared before
// the guards, so a failed call leaves no separators from an earlier view.
void CTAObj::CalcPeriodSeparators(CDC* dc, CFont* font, const RECT& plot, int freq, int first, int last) {
  m_vecSepX.clear();
  m_vecSepText.clear();
  m_vecSepRect.clear();
  CTASeriesRef s = GetKSeries();
  if (!dc || !s) return;
  CalcSeparatorsOn(dc, font, plot, freq, first, last, static_cast<const GoxHistData*>(s->GetData()),
                   s->GetCountWithStart());
}

// Does the work of CalcPeriodSeparators for a view that has only date and time pairs. It builds
// temporary rows for CalcSeparatorsOn, which does not keep the pointer.
void CTAObj::CalcDuelPeriodSeparators(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& dates,
                                      const RECT& area, int first, int last, int reserve) {
  m_vecSepX.clear();
  m_vecSepText.clear();
  m_vecSepRect.clear();
  if (!dc) return;
  RECT plot = {area.left + 1, area.top, area.right - 1, area.bottom};
  // An odd reserve puts its extra pixel on the right: 7 takes 3 from the left and 4 from the
  // right, each plus 1 for the edge. DrawTimeAxis splits it the same way.
  if (reserve > 0) {
    plot.left = area.left + reserve / 2 + 1;
    plot.right = area.right - (reserve - reserve / 2 + 1);
  }
  // The view dates stand in for bars: every dated position takes part.
  std::vector<GoxHistData> rows(dates.size());
  for (size_t i = 0; i < dates.size(); ++i) {
    GoxHistData& r = rows[i];
    r.nDate = r.nDate2 = dates[i].first;
    r.nTime = dates[i].second;
    // The price of 1 is only a marker that lets the row pass TakesPart; undated positions keep
    // zeros and are skipped.
    r.nOpen = r.nHigh = r.nLow = r.nClose = dates[i].first > 0 ? 1 : 0;
  }
  CFont* font = nullptr;
  if (m_pModeData)
    if (CFontRef* f = m_pModeData->GetSmallerFont(1)) font = f->GetFont();
  CalcSeparatorsOn(dc, font, plot, GetFreq(key), first, last, rows.data(), static_cast<int>(rows.size()));
}

// Walks the bars and places a text where the day, minute, year or month changes, as the frequency
// calls for. Earlier texts have priority, since a later one that overlaps is not added. Dates are
// read as year, month, day digits and times as hour, minute, second digits: 20240315 gives month 3
// and day 15, and 93015 gives 09:30.
void CTAObj::CalcSeparatorsOn(CDC* dc, CFont* font, const RECT& plot, int freq, int first, int last,
                              const GoxHistData* rec, int count) {
  if (!dc || !rec) return;
  CFontSelector sel(dc, font);
  int spacing = dc->GetTextExtent(CString("99")).cx;
  int end = std::min(last, count);
  // Appends the candidate when it fits before the plot's right edge and overlaps no text placed
  // so far; answers whether it fitted and whether it was placed.
  auto place = [&](int i, const CString& text, bool* placed) {
    int x = BarToX(plot, i, first, last);
    // The extra width of "99" keeps neighbouring texts apart. The rectangle spans the plot's full
    // height, so only horizontal overlap matters.
    RECT r = {x, plot.top, x + dc->GetTextExtent(text).cx + spacing, plot.bottom};
    *placed = false;
    if (r.right > plot.right) return false;
    if (IsLabelRectFree(r, m_vecSepRect)) {
      m_vecSepX.push_back(x);
      m_vecSepText.push_back(text);
      m_vecSepRect.push_back(r);
      *placed = true;
    }
    // True means only that the text fitted before the right edge, even if an overlap kept it out.
    // Callers that go by this result treat the period as done and do not try its next bar.
    return true;
  };
  bool placed = false;
  // The day and year texts follow the string table, so a language can order them its own way.
  CString dayFormat, yearFormat;
  // The loaded text is used as a printf format, so it must take four integers in this order:
  // month, day, hour, minute. The year format takes two, year and month.
  if (!dayFormat.LoadString(41202)) dayFormat = "%02d/%02d %02d:%02d";
  if (!yearFormat.LoadString(41204)) yearFormat = "%d/%02d";
  if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq)) {
    int lastDate = 0, lastTime = -1;
    for (int i = std::max(first, 0); i < end; i++) {
      const GoxHistData& r = rec[i];
      if (!TakesPart(r)) continue;
      int d = r.nDate2, t = r.nTime;
      CString text;
      if (d != lastDate) {
        text.Format(dayFormat.GetString(), d / 100 % 100, d % 100, t / 10000, t / 100 % 100);
        // A new day is retried on each following bar until its text is really placed, and no plain
        // time appears before that. A day squeezed out at its first bar can thus still show its
        // date further right.
        place(i, text, &placed);
        if (placed) {
          lastDate = d;
          lastTime = t / 100;
        }
      } else if (t / 100 != lastTime) {
        text.Format("%02d:%02d", t / 10000, t / 100 % 100);
        // A minute whose text overlaps is given up, unlike a new day; the next candidate comes
        // with the next change of minute.
        if (place(i, text, &placed)) lastTime = t / 100;
      }
    }
    return;
  }
  // Of the remaining frequencies, four get years and months, 10 and 13 get years only, and the
  // others get no separators.
  bool months = freq == 8 || freq == 9 || freq == 11 || freq == 12;
  if (!months && freq != 10 && freq != 13) return;
  int lastYear = 0;
  for (int i = std::max(first, 0); i < end; i++) {
    const GoxHistData& r = rec[i];
    if (!TakesPart(r) || r.nDate2 / 10000 == lastYear) continue;
    CString text;
    text.Format(yearFormat.GetString(), r.nDate2 / 10000, r.nDate2 / 100 % 100);
    if (place(i, text, &placed)) lastYear = r.nDate2 / 10000;
  }
  if (!months) return;
  // Months come second so that year texts keep their places. The first bar of a year already
  // carries its year text, so the month text at the same x overlaps, is dropped and counts as
  // done.
  int lastMonth = 0;
  for (int i = std::max(first, 0); i < end; i++) {
    const GoxHistData& r = rec[i];
    if (!TakesPart(r) || r.nDate2 / 100 % 100 == lastMonth) continue;
    CString text;
    text.Format("%02d/%02d", r.nDate2 / 100 % 100, r.nDate2 % 100);
    if (place(i, text, &placed)) lastMonth = r.nDate2 / 100 % 100;
  }
}

// Uses the positions of the last separator calculation, which must have been made for this same
// plot.
void CTAObj::DrawSeparatorLines(CDC* dc, const RECT& plot) {
  for (int x : m_vecSepX) DrawDottedLine(dc, x, plot.top + 1, x, plot.bottom, 0xAA, GetColor(73), GetColor(20));
}

// Joins the closing prices with one line. Bars with a missing date or an invalid price are
// skipped, and the line runs straight across the gap to the next valid bar.
void CTAObj::DrawCloseLine(CDC* dc, const RECT& plot, int first, int last, int inView, int bodyWidth, int lineWidth,
                           BOOL logScale, const CStockAttr* attr) {
  CPen pen(PS_SOLID, std::max(lineWidth, 1), GetColor(21));
  CPenSelector sel(dc, &pen);
  bool down = false;
  int end = std::min({last + 1, first + inView, static_cast<int>(m_vecKData.size())});
  for (int i = first; i < end; i++) {
    const GoxHistData& r = m_vecKData[static_cast<size_t>(i)];
    if (r.nDate <= 0 || !FourValid(r, attr)) continue;
    int x = BarToX(plot, i, first, last);
    int y = ValueToY(r.nClose, plot, m_dAreaMax[0], m_dAreaMin[0], logScale);
    if (down) dc->LineTo(x, y);
    else dc->MoveTo(x, y);
    down = true;
    // m_rcLastK starts at the bar before the newest and runs to the plot's right edge, so it
    // covers the newest point and the segment leading to it.
    if (i == end - 2 || end < 2) m_rcLastK = {x - bodyWidth / 2, plot.top, plot.right, plot.bottom};
    else m_rcLastK.right = plot.right;
  }
}

// Draws each bar as a high-low stem plus either a body or, for chart type 2, a tick at the close.
// The body comes after the stem and covers it.
void CTAObj::DrawCandles(CDC* dc, const RECT& plot, int first, int last, int inView, int w, int chartType,
                         BOOL logScale, const CStockAttr* attr) {
  int end = std::min({last + 1, first + inView, static_cast<int>(m_vecKData.size())});
  double top = m_dAreaMax[0], bottom = m_dAreaMin[0];
  for (int i = first; i < end; i++) {
    const GoxHistData& r = m_vecKData[static_cast<size_t>(i)];
    if (r.nDate <= 0 || !FourValid(r, attr)) continue;
    // Only type 1 colours by direction; an unchanged close takes the same colour as a fall.
    COLORREF c = chartType == 1 ? GetColor(r.nOpen < r.nClose ? 257 : 277) : GetColor(275);
    int x = BarToX(plot, i, first, last);
    // The right edge is exclusive. A width of 5 covers x - 2 to x + 2, with the stem at x.
    int left = x - w / 2, right = left + w;
    int yo = ValueToY(r.nOpen, plot, top, bottom, logScale), yc = ValueToY(r.nClose, plot, top, bottom, logScale);
    int yh = ValueToY(r.nHigh, plot, top, bottom, logScale), yl = ValueToY(r.nLow, plot, top, bottom, logScale);
    int bodyTop = std::min(yo, yc), bodyBottom = std::max(yo, yc);
    int mid = (left + right) / 2;
    CPen pen(PS_SOLID, 1, c);
    CPenSelector sel(dc, &pen);
    // Wide bars get a stem that grows with them, a width of 25 giving 2 * 2 = 4 pixels. Narrow
    // bars use a one-pixel line, drawn to yl + 1 because LineTo leaves out its end point.
    if (w >= 11) {
      dc->FillSolidRect(mid - w / 11, yh, 2 * (w / 11), yl + 1 - yh, c);
    } else {
      dc->MoveTo(mid, yh);
      dc->LineTo(mid, yl + 1);
    }
    if (chartType == 2) {
      // Pixel rows grow downwards, so a rising bar closes at the body's top and a falling one at
      // its bottom. Either way y is the row of the close.
      int y = r.nClose >= r.nOpen ? bodyTop : bodyBottom;
      dc->MoveTo(mid, y);
      dc->LineTo(right, y);
    } else {
      // The added row keeps a body visible when open and close share a pixel row.
      dc->FillSolidRect(left, bodyTop, w, bodyBottom - bodyTop + 1, c);
      // Rising bars get a lighter inside within a one-pixel border: a 7 by 10 body is refilled
      // over 5 by 8. Bodies two pixels wide or high have no room for it and stay solid.
      if (r.nClose >= r.nOpen && bodyBottom - bodyTop + 1 > 2 && w > 2)
        dc->FillSolidRect(left + 1, bodyTop + 1, w - 2, bodyBottom - bodyTop - 1, Average(c, GetColor(0)));
    }
    if (end - first < 2) m_rcLastK = {left, plot.top, right, plot.bottom};
    else if (i == end - 2) m_rcLastK = {left, plot.top, plot.right, plot.bottom};
  }
}

// Prepares one mark per moving-average overlay, at the bar where its latest period begins.
// DrawMainChart paints them only if this returns TRUE.
BOOL CTAObj::CalcMAPeriodMarks(const RECT& plot) {
  CTASeriesRef s = GetKSeries();
  if (!s || s->GetCountWithOffset() == 0) return FALSE;
  int w = TABarBodyWidth(plot.right - plot.left, s->GetStart());
  m_vecMAMarks.clear();
  int first = s->GetCount(), last = s->GetStart() + s->GetCount() - 1, viewEnd = s->GetCountWithOffset();
  for (auto& ind : m_vecMainTA) {
    int k = ind->GetKind();
    if (!((k >= 3001 && k <= 3006) || k == 3008 || k == 3009)) continue;
    int p = ind->GetParam(0);
    // A period too long for the window gets no mark.
    if (!(first < last - p)) continue;
    // With the view ending before index 100 and a period of 20, the mark goes to bar 80, the first
    // of the twenty bars 80 to 99.
    int x = BarToX(plot, viewEnd - p, first, last);
    int color = k <= 3006 ? 216 + (k - 3001) : k == 3008 ? 228 : 239;
    m_vecMAMarks.push_back({x, x - w / 2, x + w / 2, k, p, GetColor(color)});
  }
  return TRUE;
}

// Finds the bars that carry the high and low labels, using closes for types 0 and 4 and the bars'
// highs and lows for 1 and 2. Ties go to the later bar. The result replaces the indices
// CalcMainChartRange left in the same fields.
BOOL CTAObj::FindHighLowBars(const GoxHistData* bars, const CStockAttr* attr, int first, int last, int limit,
                             int type) {
  if (!attr || !bars || !(type == 0 || type == 1 || type == 2 || type == 4)) return FALSE;
  int hi = -1, lo = -1;
  bool closes = type == 0 || type == 4;
  for (int i = std::max(first, 0); i <= last && i < limit; i++) {
    const GoxHistData& r = bars[i];
    if (r.nDate <= 0 || !FourValid(r, attr)) continue;
    int h = closes ? r.nClose : r.nHigh, l = closes ? r.nClose : r.nLow;
    if (hi < 0 || h >= (closes ? bars[hi].nClose : bars[hi].nHigh)) hi = i;
    if (lo < 0 || l <= (closes ? bars[lo].nClose : bars[lo].nLow)) lo = i;
  }
  // Clamped to 0 so that the fields stay usable as indices when nothing was found; only the return
  // value tells that case apart.
  m_nHighBar = std::max(hi, 0);
  m_nLowBar = std::max(lo, 0);
  return hi >= 0 ? TRUE : FALSE;
}

// Computes the label rectangle and stores it in m_rcHighLabel or m_rcLowLabel without painting.
// The price comes from m_nHighBar or m_nLowBar, so FindHighLowBars must have run on the same array
// first.
BOOL CTAObj::PlacePriceLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, const RECT& plot, const RECT& anchor,
                             int type, int y, bool high) {
  if (!dc || !key || !bars || !(type == 0 || type == 1 || type == 2 || type == 4)) return FALSE;
  const GoxHistData& b = bars[high ? m_nHighBar : m_nLowBar];
  int price = type == 0 || type == 4 ? b.nClose : high ? b.nHigh : b.nLow;
  CString text;
  key->GetPriceString(price, text, 1);
  CSize size = dc->GetTextExtent(text);
  int centre = (anchor.left + anchor.right) / 2, half = size.cx / 2;
  RECT r = {centre - half, 0, centre - half + size.cx, 0};
  // A label that sticks out sideways is moved, not cut, so it keeps its full text width but is no
  // longer centred on its bar.
  if (r.left < plot.left) Shift(&r, plot.left - r.left, 0);
  else if (r.right > plot.right) Shift(&r, plot.right - r.right, 0);
  if (high) {
    // The smallest integer stands for "no row given" and puts the label on the anchor's top; the
    // low label uses the largest integer and the anchor's bottom.
    r.bottom = y == static_cast<int>(0x80000000) ? anchor.top : y;
    r.top = r.bottom - size.cy;
    Shift(&r, 0, -(size.cy / 10));
    // Keeping the label inside the plot comes last and outranks the gap, so near the edge the text
    // may cover the bar.
    if (r.top < plot.top) Shift(&r, 0, plot.top - r.top);
    m_rcHighLabel = r;
  } else {
    r.top = y == 0x7fffffff ? anchor.bottom : y;
    r.bottom = r.top + size.cy;
    Shift(&r, 0, size.cy / 10);
    if (r.bottom > plot.bottom) Shift(&r, 0, plot.bottom - r.bottom);
    m_rcLowLabel = r;
  }
  return TRUE;
}

BOOL CTAObj::PlaceHighLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, const RECT& plot, const RECT& anchor,
                            int type, int highY) {
  return PlacePriceLabel(dc, key, bars, plot, anchor, type, highY, true);
}

BOOL CTAObj::PlaceLowLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, const RECT& plot, const RECT& anchor,
                           int type, int lowY) {
  return PlacePriceLabel(dc, key, bars, plot, anchor, type, lowY, false);
}

// The bar passed in must be the one held in m_nHighBar or m_nLowBar: the position and text here
// come from bar, while PlacePriceLabel measures the text from the field.
void CTAObj::DrawPriceLabel(CDC* dc, CStockKey* key, const GoxHistData* bars, int bar, const RECT& plot, int first,
                            int last, int w, int type, BOOL logScale, bool high) {
  const GoxHistData& r = bars[bar];
  int x = BarToX(plot, bar, first, last);
  double top = m_dAreaMax[0], bottom = m_dAreaMin[0];
  RECT anchor;
  int y;
  if (type == 0 || type == 4) {
    y = ValueToY(r.nClose, plot, top, bottom, logScale);
    anchor = {x, y, x, y};
  } else {
    int yo = ValueToY(r.nOpen, plot, top, bottom, logScale), yc = ValueToY(r.nClose, plot, top, bottom, logScale);
    anchor = {x - w / 2, std::min(yo, yc), x - w / 2 + w, std::max(yo, yc)};
    y = ValueToY(high ? r.nHigh : r.nLow, plot, top, bottom, logScale);
  }
  if (!PlacePriceLabel(dc, key, bars, plot, anchor, type, y, high)) return;
  CString text;
  key->GetPriceString(type == 0 || type == 4 ? r.nClose : high ? r.nHigh : r.nLow, text, 1);
  PaintPriceLabel(dc, text, high ? m_rcHighLabel : m_rcLowLabel, GetColor(21));
}

void CTAObj::PaintPriceLabel(CDC* dc, const CString& text, RECT rc, COLORREF color) {
  // The rectangle is a copy, so this nudge does not alter the stored label position.
  Shift(&rc, 0, 2);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldText = dc->SetTextColor(color);
  COLORREF oldBk = dc->SetBkColor(GetColor(0));
  DrawShadowText(dc, text, rc, GetColor(0), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SetBkColor(oldBk);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

// Paints from back to front: frame, separators, value axis, price bars, overlays, overlay values,
// period marks, and the high and low labels on top. CalcMainChartRange must have set the range and
// the axis labels beforehand.
void CTAObj::DrawMainChart(CDC* dc, CStockKey* key, CModeData* settings, RECT area, RECT label, RECT clip,
                           BOOL vGrid, BOOL hGrid, int chartType, int reserve, int first, int last, COLORREF frame, CFont* font,
                           int lineWidth, BOOL logScale, BOOL periodMarks, BOOL highLow, BOOL valueLabels,
                           BOOL maLabels) {
  m_vecSepX.clear();
  m_vecSepText.clear();
  m_vecSepRect.clear();
  if (!dc) return;
  if (area.right > area.left && area.bottom > area.top) dc->Draw3dRect(&area, frame, frame);
  if (!key || !settings || last < first || m_nBarCount == 0) return;
  RECT plot = TAPlotRect(area, reserve);
  int w = TABarBodyWidth(plot.right - plot.left, last - first + 1);
  CTASeriesRef s = GetKSeries();
  if (!s) return;
  // Runs whatever the clip is, because DrawTimeAxis later reads the same lists even when the plot
  // itself needs no repaint.
  CalcPeriodSeparators(dc, font, plot, GetFreq(key), first, last);
  if (Meets(plot, clip) && vGrid) DrawSeparatorLines(dc, plot);
  if (Meets(area, clip) || Meets(label, clip)) DrawValueAxisLabels(dc, key, area, label, font, GetColor(21), hGrid, 0);
  if (!Meets(plot, clip)) return;
  int inView = s->GetOffset();
  if (chartType == 0) DrawCloseLine(dc, plot, first, last, inView, w, lineWidth, logScale, key);
  else if (chartType == 1 || chartType == 2 || chartType == 4)
    DrawCandles(dc, plot, first, last, inView, w, chartType, logScale, key);
  int lw = lineWidth == 1 ? 1 : lineWidth - 1;
  for (auto& ind : m_vecMainTA) ind->Draw(dc, plot, first, last, m_dAreaMax[0], m_dAreaMin[0], w, lw);
  if (valueLabels) {
    // Slots to the right of the data are empty, so the window's last index may lie past the newest
    // bar. From first bar 100 with 40 in view and a window ending at 159, this gives 139.
    const int newest = std::min(last, s->GetCount() + s->GetOffset() - 1);
    // The overlays share the value column: one list of placed labels keeps them apart.
    std::vector<RECT> placed;
    for (auto& ind : m_vecMainTA) {
      const int k = ind->GetKind();
      if (k >= 3001 && k <= 3006 && !maLabels) continue;
      ind->DrawValueLabels(dc, key, plot, font, newest, key->GetDecimalPt(), m_dAreaMax[0], m_dAreaMin[0], &placed);
    }
  }
  if (periodMarks && CalcMAPeriodMarks(plot)) {
    // Within the plot and whatever clip the caller set (a paint of part of the chart).
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&plot);
    for (const MAMark& m : m_vecMAMarks) {
      CPen pen(PS_SOLID, 1, m.color);
      CPenSelector ps(dc, &pen);
      dc->MoveTo(m.x, plot.bottom - 8);
      dc->LineTo(m.left, plot.bottom);
      dc->MoveTo(m.x, plot.bottom - 8);
      dc->LineTo(m.right, plot.bottom);
    }
    dc->RestoreDC(saved);
  }
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  if (highLow && FindHighLowBars(rec, key, first, last, first + inView, chartType)) {
    CFontSelector fs(dc, font);
    DrawPriceLabel(dc, key, rec, m_nHighBar, plot, first, last, w, chartType, logScale, true);
    DrawPriceLabel(dc, key, rec, m_nLowBar, plot, first, last, w, chartType, logScale, false);
  }
}

// Paints the sub-chart at a zero-based index. It refills the separator lists for its own plot, so
// DrawTimeAxis works with those of whichever chart was painted last.
void CTAObj::DrawSubChart(CDC* dc, CStockKey* key, CModeData*, RECT area, RECT label, RECT clip, BOOL vGrid,
                          BOOL hGrid,
                          int reserve, int, int index, int first, int last, COLORREF frame, CFont* font,
                          int lineWidth, BOOL valueLabels) {
  m_vecSepX.clear();
  m_vecSepText.clear();
  m_vecSepRect.clear();
  if (!dc) return;
  RECT plot = TAPlotRect(area, reserve);
  int w = TABarBodyWidth(plot.right - plot.left, last - first + 1);
  if (area.right > area.left && area.bottom > area.top) dc->Draw3dRect(&area, frame, frame);
  if (!key || last < first || m_nBarCount == 0 || !GetKSeries()) return;
  CalcPeriodSeparators(dc, font, plot, GetFreq(key), first, last);
  if (area.right <= area.left || area.bottom <= area.top) return;
  if (Meets(plot, clip) && vGrid) DrawSeparatorLines(dc, plot);
  // A repaint of the value column alone still needs the indicator's axis.
  if (index < 0 || index >= static_cast<int>(m_vecSubTA.size()) || !(Meets(area, clip) || Meets(label, clip))) return;
  plot.top += 1;
  plot.bottom -= 1;
  CTAIndicator& ind = *m_vecSubTA[static_cast<size_t>(index)];
  // Below 30 pixels the indicator is left out, while the frame and separators already drawn
  // remain.
  if (plot.bottom - plot.top < 30) return;
  int cy = 0;
  {
    // The inner block limits the font selection to the measuring; the indicator is handed the font
    // separately.
    CFontSelector fs(dc, font);
    cy = dc->GetTextExtent(CString("9")).cy;
  }
  // The indicator ranges itself and lays out its axis, paints the axis, then its values on it.
  ind.CalcScale(first, last, area, cy, key->GetDecimalPt(), key);
  ind.DrawScale(dc, area, label, font, hGrid);
  // Needs CalcScale first, since GetMax and GetMin return the range the indicator worked out
  // there.
  ind.Draw(dc, plot, first, last, ind.GetMax(), ind.GetMin(), w, lineWidth == 1 ? 1 : lineWidth - 1);
  if (valueLabels && Meets(area, clip)) {
    const CTASeriesRef s = GetKSeries();
    // A sub-chart labels its newest values at the right edge of its whole area, not of the plot.
    ind.DrawValueLabels(dc, key, area, font, std::min(last, s->GetCount() + s->GetOffset() - 1), key->GetDecimalPt(),
                        ind.GetMax(), ind.GetMin());
  }
}

// Draws the ticks and texts of the last separator calculation, so a chart must have been painted
// or its separators calculated for the same window.
void CTAObj::DrawTimeAxis(CDC* dc, RECT axis, int reserve, int first, int last, COLORREF textColor, CFont* font) {
  if (!dc || last < first || m_nBarCount == 0) return;
  int right = axis.right - 1 - (reserve - reserve / 2);
  CFontSelector sel(dc, font);
  int height = dc->GetTextExtent(CString("9")).cy;
  int nine = dc->GetTextExtent(CString("9")).cx;
  COLORREF oldColor = dc->SetTextColor(textColor);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < m_vecSepX.size(); i++) {
    int x = m_vecSepX[i];
    dc->FillSolidRect(x, axis.top, 1, height / 2, textColor);
    // Starting half a digit to the left centres the first digit under its tick. With a text height
    // of 12 and the axis at 400, the tick fills rows 400 to 405 and the text begins at 408.
    RECT r = {x - nine / 2, axis.top + height / 2 + 2, right, axis.top + height / 2 + 2 + height};
    dc->DrawText(m_vecSepText[i], &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
}

// Area 0 is the main chart and sub-charts count from 1, so area 1 reads m_vecSubTA[0]. On FALSE
// the output text is left unchanged.
BOOL CTAObj::FormatAreaValue(CStockKey* key, int area, double value, CString* out) {
  if (!out) return FALSE;
  if (area == 0) {
    if (!key) return FALSE;
    double scale = 1.0;
    for (int i = key->GetDecimalPt(); i > 0; i--) scale *= 10.0;
    // This rounds, whereas the axis labels are cut. With two decimal places and m_nAreaDecimals[0]
    // at 3, 12345 reads "123.450".
    out->Format("%.*f", m_nAreaDecimals[0], value / scale);
    return TRUE;
  }
  if (area < 1 || area > static_cast<int>(m_vecSubTA.size())) return FALSE;
  *out = m_vecSubTA[static_cast<size_t>(area - 1)]->FormatAxisValue(key, value);
  return TRUE;
}

// Builds the crosshair's value and date texts and their positions. barOffset counts from the
// window's first bar, and each output pointer may be null. If the bar or the area does not exist,
// the outputs keep their earlier contents.
void CTAObj::CalcCursorLabels(CStockKey* key, CDC*, int barOffset, double value, int area, RECT areaRect, int x,
                              int yBase, CFont*, CString* valueText, CString* dateText, POINT* valuePt,
                              POINT* datePt, BOOL logScale) {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || area < 0 || barOffset >= s->GetOffset()) return;
  int row = s->GetCount() + barOffset;
  if (row < 0 || row >= s->GetCountWithStart()) return;
  const GoxHistData& r = static_cast<const GoxHistData*>(s->GetData())[row];
  int date = r.nDate2 > 0 ? r.nDate2 : r.nDate, time = r.nTime;
  int y = 0;
  CString vt;
  if (area == 0) {
    if (!FormatAreaValue(key, 0, value, &vt)) vt = tatext::NoValueText();
    y = ValueToY(value, areaRect, m_dAreaMax[0], m_dAreaMin[0], logScale);
  } else {
    if (static_cast<int>(m_vecSubTA.size()) < area) return;
    CTAIndicator& ind = *m_vecSubTA[static_cast<size_t>(area - 1)];
    y = ind.ValueToY(areaRect, value);
    // An indicator without outputs has no value to show, so its formatter is not even asked.
    if (ind.GetOutputCount() == 0 || !FormatAreaValue(key, area, value, &vt)) vt = tatext::NoValueText();
  }
  CString dt;
  int freq = GetFreq(key);
  if (date <= 0) dt = tatext::NoValueText();
  else if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq))
    dt.Format("%02d/%02d %02d:%02d", date / 100 % 100, date % 100, time / 10000, time / 100 % 100);
  else
    dt.Format("%d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  if (valueText) *valueText = vt;
  if (dateText) *dateText = dt;
  if (valuePt) *valuePt = {x, y};
  int first = s->GetCount();
  // The date is placed at the bar's own x, computed over all slots of the window, while the value
  // keeps the x passed in by the caller.
  if (datePt) *datePt = {BarToX(areaRect, row, first, first + s->GetStart() - 1), yBase + 2};
}
