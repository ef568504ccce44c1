// The intraday chart as a surface of the drawing tools: its areas (the price area "1", the volume
// area "2" and the reserved third area "3", which holds no deal), client points to deals and
// values and back, anchors found again by their data date and deal index, the arrow-key steps
// of an anchor (by deal, by pixel in the volume area, by price step in the price area), the
// newest deal handed to the current tool, and the status text of the deal under a position.
// An anchor's time is the index of its deal in the chart's deal series; its bar is that index,
// counted from the first shown deal when the chart runs by tick.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/TickPriceGrid.h"
#include "miratholm/tick/CTickPaneWnd.h"

namespace {

constexpr int kTickFreq = 1;  // the frequency code of ticks
constexpr UINT kStrTickToolTip = 43756;

bool Valid(long v) { return v != kTickNoValue && v != static_cast<long>(0x80000000u); }
bool HasTime(long t) { return Valid(t) && t != 0; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// ---- Areas ----------------------------------------------------------------------------------

int CTickChartWnd::GetToolDate() {
  // The quote's trading date is a calendar time; the anchors carry its local day.
  CStockKey* key = GetStockKey();
  return key ? static_cast<int>(LocalDateOfTime(GetQuoteField(key, SF_DATE))) : 0;
}

BOOL CTickChartWnd::GetToolArea(int area, RECT* out, TickChartLayout* layout) {
  TickChartLayout l;
  *out = RECT{0, 0, 0, 0};
  if (area < 0 || area > 2 || !GetStockKey() || !GetLayout(&l)) return FALSE;
  if (area == 0) *out = l.pricePlot;
  else if (area == 1 && m_nVolumeMode != 0) *out = l.volumePlot;
  if (layout) *layout = l;
  return TRUE;
}

BOOL CTickChartWnd::GetAreaRect(RECT* out, int area) {
  TickChartLayout l;
  if (!out || !GetStockKey() || !GetLayout(&l)) return FALSE;
  if (area < 0) {
    *out = l.chart;
    return !Empty(*out);
  }
  RECT r;
  if (!GetToolArea(area, &r, nullptr)) return FALSE;
  *out = r;
  return !Empty(r);
}

BOOL CTickChartWnd::GetAreaName(int area, CString* out) {
  if (!out) return FALSE;
  if (area < 0 || area > 2) {
    *out = "1";
    return FALSE;
  }
  out->Format("%d", area + 1);
  return TRUE;
}

int CTickChartWnd::FindAreaByName(const CString& name, BOOL) {
  if (name == "1") return 0;
  if (name == "2") return 1;
  if (name == "3") return 2;
  return -1;
}

BOOL CTickChartWnd::GetVisibleRange(int area, RECT* rect, int* first, int* last) {
  CStockKey* key = GetStockKey();
  RECT r;
  TickChartLayout l;
  *first = *last = -1;
  *rect = RECT{0, 0, 0, 0};
  if (area > 1 || !key || !GetToolArea(area, &r, &l) || Empty(r)) return FALSE;
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  *rect = r;
  if (m_bTickAxis) {
    if (n <= 0 || m_nFirstTick < 0) {
      *rect = RECT{0, 0, 0, 0};
      return FALSE;
    }
    *first = m_nFirstTick;
    *last = n - 1;
    rect->left = XOfTick(*first, r);
    rect->right = XOfTick(*last, r);
    return TRUE;
  }
  for (int i = n - 1; i >= 0 && *last < 0; --i)
    if (HasTime(GetTickField(key, m_nMainSeries, i, SF_TIME))) *last = i;
  for (int i = 0; i <= *last && *first < 0; ++i)
    if (HasTime(GetTickField(key, m_nMainSeries, i, SF_TIME))) *first = i;
  if (*last < 0) {
    *first = 0;
    *last = n - 1;
    return TRUE;
  }
  rect->left = TickToolX(area, *first, r);
  rect->right = TickToolX(area, *last, r);
  return TRUE;
}

int CTickChartWnd::TickToolX(int area, int i, const RECT& r) {
  if (m_bTickAxis) return XOfTick(i, r);
  long t = GetTickField(GetStockKey(), m_nMainSeries, i, SF_TIME);
  if (!Valid(t) || t < 0) t = 0;
  // The volume area is drawn a bar a minute.
  if (area == 1) t -= t % 60;
  return XOfTime(static_cast<unsigned>(t), r);
}

int CTickChartWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL outside) {
  TickChartLayout l;
  RECT price, volume;
  if (!pt || !GetToolArea(0, &price, &l)) return -1;
  GetToolArea(1, &volume, nullptr);
  auto in = [&](const RECT& r) { return pt->x >= r.left && pt->x < r.right && pt->y >= r.top && pt->y < r.bottom; };
  const RECT& plot = l.chart;
  int area = -1;
  if (in(plot)) {
    area = in(price) ? 0 : in(volume) ? 1 : -1;
  } else if (outside) {
    if (pt->y < plot.top) area = 0;
    else if (pt->y >= plot.bottom) area = price.bottom == plot.bottom ? 0 : !Empty(volume) && volume.bottom == plot.bottom ? 1 : -1;
    else area = pt->y >= price.top && pt->y <= price.bottom ? 0 : 1;
  }
  if (area >= 0 && out) GetAreaInfo(area, out);
  return area;
}

BOOL CTickChartWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  RECT r;
  if (!GetToolArea(area, &r, nullptr)) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = r;
    RECT shown;
    int first = -1, last = -1;
    if (GetVisibleRange(area, &shown, &first, &last)) {
      out->anScale[0] = shown.left;
      out->anScale[1] = shown.right;
      out->anScale[2] = first;
      out->anScale[3] = last;
    }
    out->nFreq = kTickFreq;
  }
  return TRUE;
}

int CTickChartWnd::GetAreaCount() const { return m_nVolumeMode != 0 ? 2 : 1; }

int CTickChartWnd::GetToolFreq() { return kTickFreq; }

CString CTickChartWnd::GetToolDataKey() {
  CTickModeData* md = GetTickModeData();
  CString id;
  if (!md || !md->GetSymbolID(&id)) return CString();
  return id;
}

BOOL CTickChartWnd::IsRestrictedTickLine() {
  CStockKey* key = GetStockKey();
  return key && IsTickLineChart() && key->GetSymbolType() == 16 && key->GetExchID() == 7 && CExchAuthUtil::GetRight(7) != EXCH_RIGHT_RT;
}

BOOL CTickChartWnd::AcceptsDrawingTools() { return !IsRestrictedTickLine(); }

BOOL CTickChartWnd::CanUseTool(int type) {
  if (type != 0 && !(m_hWnd && IsWindowVisible())) return FALSE;
  if (IsDelayedOrClosed()) return FALSE;
  return CTickChildWnd::CanUseTool(type);
}

// ---- The price mapping ----------------------------------------------------------------------

BOOL CTickChartWnd::HasPriceMapping() const {
  return !(m_nPriceTop == 0 && m_nPriceBottom == 0) && m_nPriceTop != INT_MIN && m_nPriceBottom != INT_MAX &&
         m_nPriceTop >= m_nPriceBottom;
}

double CTickChartWnd::YToPriceDouble(double y, const RECT& area) const {
  const double b = area.bottom - 1, top = area.top;
  if (b <= top || m_nPriceTop == m_nPriceBottom) return m_nPriceTop;
  if (m_nSplitRef != kTickNoValue)
    return TickAxisSplitYToPrice(y, area.top, area.bottom, m_nPriceTop, m_nPriceBottom, m_nSplitRef, 9);
  y = std::clamp(y, top, b);
  return m_nPriceBottom + (b - y) * (static_cast<double>(m_nPriceTop) - m_nPriceBottom) / (b - top);
}

double CTickChartWnd::PriceToYDouble(double price, const RECT& area) const {
  const double b = area.bottom - 1, top = area.top;
  if (m_nPriceTop == m_nPriceBottom) return top;
  if (m_nSplitRef != kTickNoValue)
    return TickAxisSplitPriceToYDouble(price, area.top, area.bottom, m_nPriceTop, m_nPriceBottom, m_nSplitRef, 9);
  return b - (b - top) * (price - m_nPriceBottom) / (static_cast<double>(m_nPriceTop) - m_nPriceBottom);
}

BOOL CTickChartWnd::IsPriceInView(double value, const RECT& area, int* y) {
  const int p = static_cast<int>(value >= 0 ? value + 0.0001 : value - 0.0001);
  if (y) *y = 0;
  if (!GetStockKey() || Empty(area) || !HasPriceMapping()) return FALSE;
  const BOOL in = p >= m_nPriceBottom && p <= m_nPriceTop;
  if (y) *y = in ? PriceY(p, area) : static_cast<int>(area.bottom);
  // A value between two whole prices (a step by rows, a point's height) stands on the row its
  // own height gives: cut to a whole price it would fall a row lower than where it was taken,
  // and a key step from there would start below it.
  if (y && in && m_nSplitRef == kTickNoValue && m_nPriceTop > m_nPriceBottom && value != static_cast<double>(p)) {
    const int b = static_cast<int>(area.bottom) - 1;
    const double rows = (b - area.top) * (value - m_nPriceBottom) / (static_cast<double>(m_nPriceTop) - m_nPriceBottom);
    *y = std::clamp(b - static_cast<int>(std::floor(rows + 1e-6)), static_cast<int>(area.top), std::max(static_cast<int>(area.top), b));
  }
  return in;
}

// ---- Anchors --------------------------------------------------------------------------------

int CTickChartWnd::NearestTickAtX(int x, const RECT& r, int first, int last) {
  if (m_bTickAxis) {
    const int step = std::max(m_nTickStep, 1);
    const int i = m_nFirstTick + (std::max(x - static_cast<int>(r.left) - 1, 0) + step / 2) / step;
    return std::clamp(i, first, last);
  }
  CStockKey* key = GetStockKey();
  // The deals come in time order, so their x do too: the last one at or left of x, then the
  // nearer of it and the next one with a time (halfway between them, the later one).
  int lo = first, hi = last;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (TickToolX(0, mid, r) <= x) lo = mid;
    else hi = mid - 1;
  }
  while (lo > first && !HasTime(GetTickField(key, m_nMainSeries, lo, SF_TIME))) --lo;
  int next = lo + 1;
  while (next <= last && !HasTime(GetTickField(key, m_nMainSeries, next, SF_TIME))) ++next;
  if (next <= last && std::abs(TickToolX(0, next, r) - x) <= std::abs(x - TickToolX(0, lo, r))) return next;
  return lo;
}

int CTickChartWnd::TickPrice(int i) {
  CStockKey* key = GetStockKey();
  return key && i >= 0 ? GetTickField(key, m_nMainSeries, i, SF_PRICE) : kTickNoValue;
}

BOOL CTickChartWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetStockKey();
  RECT r, shown;
  int first = -1, last = -1;
  if (!pt || !out || area < 0 || area > 2 || !key || !GetToolArea(area, &r, nullptr) || Empty(r)) return FALSE;
  if (!GetVisibleRange(area, &shown, &first, &last) || (Empty(shown) && first != last)) return FALSE;
  const int date = GetToolDate();
  if (date == 0) return FALSE;
  out->nDate = date;
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  if (n <= 0 || last < 0) return FALSE;
  int t;
  if (pt->x < shown.left) t = first;
  else if (pt->x <= shown.right) t = NearestTickAtX(pt->x, r, first, last);
  else t = last;
  out->nTime = t;
  out->nBar = m_bTickAxis ? t - m_nFirstTick : t;
  const int y = std::clamp(static_cast<int>(pt->y), static_cast<int>(r.top), static_cast<int>(r.bottom) - 1);
  const BOOL inside = y == pt->y;
  if (area == 1) {
    out->dValue = y;
    for (int& v : out->anBarValue) v = y;
  } else {
    // The bar values keep the deal's own price (a tool snaps to it); the value is the height's.
    const int price = TickPrice(t);
    for (int& v : out->anBarValue) v = price;
    out->dValue = HasPriceMapping() ? YToPriceDouble(y, r) : price;
  }
  return inside;
}

BOOL CTickChartWnd::AnchorPointX(int area, int index, const RECT& r, BOOL clamp, int* x) {
  CStockKey* key = GetStockKey();
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  const int first = m_bTickAxis ? m_nFirstTick : 0;
  if (n <= 0 || first < 0) return FALSE;
  const BOOL shown = index >= first && index <= n - 1;
  if (!shown && !clamp) return FALSE;
  *x = TickToolX(area, std::clamp(index, first, n - 1), r);
  return shown;
}

BOOL CTickChartWnd::AnchorToPoint(int area, const CToolChartPos& pos, POINT* out) {
  RECT r;
  if (!out || area < 0 || area > 2 || !GetToolArea(area, &r, nullptr) || Empty(r)) return FALSE;
  int x = 0;
  const BOOL shown = AnchorPointX(area, pos.nTime, r, FALSE, &x);
  if (!shown) return FALSE;
  out->x = x;
  if (area == 1) {
    out->y = std::clamp(static_cast<int>(pos.dValue), static_cast<int>(r.top), static_cast<int>(r.bottom) - 1);
    return pos.dValue >= r.top && pos.dValue <= r.bottom - 1;
  }
  int y = 0;
  const BOOL in = IsPriceInView(pos.dValue, r, &y);
  out->y = y;
  return in;
}

BOOL CTickChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  RECT r;
  if (!out || !pos || area < 0 || area > 2 || !GetToolArea(area, &r, nullptr) || Empty(r)) return FALSE;
  int x = 0;
  const BOOL shown = AnchorPointX(area, pos->nTime, r, clamp, &x);
  if (shown || clamp) out->x = x;
  if (!shown && !clamp) return FALSE;
  if (area == 1) {
    out->y = std::clamp(static_cast<int>(pos->dValue), static_cast<int>(r.top), static_cast<int>(r.bottom) - 1);
  } else {
    int y = 0;
    IsPriceInView(pos->dValue, r, &y);
    out->y = y;
  }
  return shown;
}

int CTickChartWnd::ClampPercentBand(int price) {
  // The exact percent band of range mode 4 (YScale 4): the drawn range itself here.
  CTickModeData* md = GetTickModeData();
  if (!md || md->GetYScale() != 4 || !HasPriceMapping() || !Valid(price)) return price;
  return std::clamp(price, m_nPriceBottom, m_nPriceTop);
}

BOOL CTickChartWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                                  BOOL* inRange) {
  (void)freq;
  if (date == 0 || IsRestrictedTickLine()) return FALSE;
  if (inRange) *inRange = FALSE;
  RECT r;
  CStockKey* key = GetStockKey();
  if (!out || area < 0 || area > 2 || !key || !GetToolArea(area, &r, nullptr)) return FALSE;
  out->nDate = GetToolDate();
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  const int first = m_bTickAxis ? m_nFirstTick : 0;
  // Drawings of another day stay where they are, unplaced.
  if (date != out->nDate || n <= 0 || first < 0) return FALSE;
  const int index = std::clamp(time, first, n - 1);
  const BOOL result = index == time;
  out->nTime = index;
  out->nBar = index - first;
  out->dValue = value;
  BOOL inside;
  if (area == 1) {
    inside = !Empty(r) && value >= r.top && value <= r.bottom - 1;
    for (int& v : out->anBarValue) v = static_cast<int>(value);
  } else {
    inside = IsPriceInView(value, r, nullptr);
    int i = index, price = TickPrice(i);
    // A deal without a price takes the newest one before it that has one.
    while (i >= 0 && (!Valid(price) || price == 0)) price = TickPrice(--i);
    if (i != index) {
      out->nTime = i;
      out->nBar = i < 0 ? -1 : i - first;
    }
    price = ClampPercentBand(price);
    for (int& v : out->anBarValue) v = price;
  }
  if (inRange) *inRange = result && inside;
  return result;
}

int CTickChartWnd::NextStepArea(int area, BOOL up) const {
  if (up && area == 1) return 0;
  if (!up && area == 0 && m_nVolumeMode == 1) return 1;
  return area;
}

double CTickChartWnd::StepAnchorPrice(double price, int steps, const RECT& area, int* newArea, BOOL* pastBottom,
                                      BOOL* pastTop) {
  CStockKey* key = GetStockKey();
  if (newArea) *newArea = 0;
  if (pastBottom) *pastBottom = FALSE;
  if (pastTop) *pastTop = FALSE;
  if (!key || steps == 0 || !HasPriceMapping()) return price;
  const double y0 = PriceToYDouble(price, area);
  const bool down = steps > 0;
  if ((down && y0 >= area.bottom - 1) || (!down && y0 <= area.top)) return price;
  const double whole = std::trunc(price), fraction = price - whole;
  // The first step takes the ladder's price at or beyond the value (the value itself when it is
  // one: then only the pixel rule below moves it); each further step one price of the ladder.
  int h = static_cast<int>(whole);
  h = down ? key->FindLowerPrice1(h) : key->FindUpperPrice1(h);
  for (int k = 1; k < std::abs(steps); ++k) h = down ? key->FindLowerPrice(h) : key->FindUpperPrice(h);
  const double kept = key->FindSpread(static_cast<int>(whole)) == 1 ? fraction : 0.0;
  // A step below the range's low leads on to the area under the prices, where there is one.
  if (h + kept < m_nPriceBottom) {
    const int below = NextStepArea(0, FALSE);
    if (newArea) *newArea = below;
    if (pastBottom) *pastBottom = below != 0;
  }
  h = std::clamp(h, m_nPriceBottom, m_nPriceTop);
  const double next = h + kept;
  double y1 = PriceToYDouble(next, area);
  // Each step moves at least a pixel, also where the next price maps to the same row.
  if (down && y1 - y0 < 1) y1 = y0 + 1;
  if (!down && y0 - y1 < 1) y1 = y0 - 1;
  return YToPriceDouble(y1, area);
}

BOOL CTickChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  return StepAnchor(area, pos, out, bars, steps, nullptr, nullptr, nullptr);
}

BOOL CTickChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                               BOOL* pastBottom, BOOL* pastTop) {
  if (newArea) *newArea = area;
  if (pastBottom) *pastBottom = FALSE;
  if (pastTop) *pastTop = FALSE;
  RECT r, shown;
  CStockKey* key = GetStockKey();
  if (!pos || !out || area < 0 || area > 1 || !key || !GetToolArea(area, &r, nullptr) || Empty(r)) return FALSE;
  *out = *pos;
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  int first = -1, last = -1;
  GetVisibleRange(area, &shown, &first, &last);
  if (bars != 0) {
    if (n <= 0 || last < 0) return FALSE;
    int i = pos->nTime;
    auto time = [&](int k) { return GetTickField(key, m_nMainSeries, k, SF_TIME); };
    if (m_bTickAxis) {
      i = std::clamp(i + bars, first, last);
    } else if (area == 1) {
      // A bar of the volume area is a minute: the step goes on to a deal of another minute.
      const long from = time(std::clamp(i, 0, n - 1));
      const long minute = Valid(from) ? from - from % 60 : 0;
      for (;;) {
        i += bars;
        if (i <= first || i >= last) {
          i = std::clamp(i, first, last);
          break;
        }
        const long t = time(i);
        if (HasTime(t) && t - t % 60 != 0 && std::labs((t - t % 60) - minute) >= 60) break;
      }
    } else {
      i += bars;
      if (bars < 0)
        while (i > first && !HasTime(time(i))) --i;
      else
        while (i < last && !HasTime(time(i))) ++i;
      i = std::clamp(i, first, last);
    }
    out->nTime = i;
    out->nBar = m_bTickAxis ? i - m_nFirstTick : i;
    if (area == 0) out->dValue = ClampPercentBand(TickPrice(i));
  } else if (area == 1) {
    // A step past the volume area's top leads on to the prices above it.
    const double v = pos->dValue + steps;
    if (v < r.top + 1) {
      const int next = NextStepArea(1, TRUE);
      if (newArea) *newArea = next;
      if (pastTop) *pastTop = next != 1;
    } else if (v > r.bottom - 1) {
      const int next = NextStepArea(1, FALSE);
      if (newArea) *newArea = next;
      if (pastBottom) *pastBottom = next != 1;
    }
    out->dValue = std::clamp(v, static_cast<double>(r.top + 1), static_cast<double>(r.bottom - 1));
  } else {
    out->dValue = StepAnchorPrice(pos->dValue, steps, r, newArea, pastBottom, pastTop);
  }
  const auto same = [](const CToolChartPos& a, const CToolChartPos& b) {
    return a.nBar == b.nBar && a.dValue == b.dValue && a.nDate == b.nDate && a.nTime == b.nTime &&
           std::equal(std::begin(a.anBarValue), std::end(a.anBarValue), std::begin(b.anBarValue));
  };
  if (!same(*out, *pos)) {
    out->nDate = GetToolDate();
    if (area == 1) {
      for (int& v : out->anBarValue) v = static_cast<int>(out->dValue);
    } else {
      const int price = ClampPercentBand(TickPrice(out->nTime));
      if (!Valid(price) || price == 0) *out = *pos;
      else
        for (int& v : out->anBarValue) v = price;
    }
  }
  SetFollowLastBar(IsAnchorAtLastBar(area, pos->nDate, pos->nTime));
  return !same(*out, *pos);
}

BOOL CTickChartWnd::HasBarAt(const CToolChartPos* pos) {
  if (!pos) return FALSE;
  for (int area = 0; area < GetAreaCount(); ++area) {
    RECT r, shown;
    int first = -1, last = -1;
    if (!GetToolArea(area, &r, nullptr) || Empty(r) || !GetVisibleRange(area, &shown, &first, &last)) continue;
    if (pos->nTime < first || pos->nTime > last) continue;
    const BOOL in = area == 1 ? pos->dValue > r.top && pos->dValue <= r.bottom : IsPriceInView(pos->dValue, r, nullptr);
    if (in) return TRUE;
  }
  return FALSE;
}

// ---- The newest deal and the tools' hand-over -----------------------------------------------

BOOL CTickChartWnd::IsAnchorAtLastBar(int area, int date, int index) {
  CStockKey* key = GetStockKey();
  return (area == 0 || area == 1) && key && date == GetToolDate() && index + 1 == GetTickCurrentIndex(key, m_nMainSeries);
}

BOOL CTickChartWnd::AnchorLastBar(BOOL bind) {
  CStockKey* key = GetStockKey();
  const int date = GetToolDate();
  if (!key || date == 0) return FALSE;
  int i = GetTickCurrentIndex(key, m_nMainSeries) - 1;
  while (i >= 0 && (!Valid(TickPrice(i)) || TickPrice(i) == 0)) --i;
  if (bind) BindCurrentTool();
  NotifyToolLastValue(0, i >= 0 ? TickPrice(i) : 0.0, date, i);
  RefreshToolAfterData(bind);
  SetFollowLastBar(TRUE);
  return TRUE;
}

void CTickChartWnd::OnToolsEnabled(BOOL enable) {
  if (enable) {
    ReleaseTool();
    BindCurrentTool();
    AnchorLastBar(TRUE);
    CDrawToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    // The pane's other windows show the deal the inspector stands on.
    if (mgr->IsInspectorSelected()) {
      auto* pane = dynamic_cast<CTickPaneWnd*>(GetOwnerPane());
      if (!pane) return;
      // The deal the tool's crosshair stands on, else the one it was last moved to.
      CToolObjectAnchor drawn;
      auto* inspector = dynamic_cast<CInspectorTool*>(mgr->GetCurrentTool().get());
      if (inspector && inspector->GetEditedObject(this, &drawn) && drawn.nDate != -1) pane->SyncTickIndex(drawn.nTime);
      else if (m_bInspected) pane->SyncTickIndex(m_inspected.nTime);
    }
  }
  SetFollowLastBar(enable);
}

void CTickChartWnd::OnInspectorMoved(int area, const CToolChartPos* pos) {
  SetFollowLastBar(pos && IsAnchorAtLastBar(area, pos->nDate, pos->nTime));
  if (pos) {
    m_inspected = *pos;
    m_inspectedArea = area;
    m_bInspected = TRUE;
  }
}

// ---- Texts ----------------------------------------------------------------------------------

BOOL CTickChartWnd::FormatToolTipText(int area, const CToolChartPos& pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (!out || (area != 0 && area != 1) || !key) return FALSE;
  const int i = pos.nTime;
  if (i < 0 || i >= GetTickCurrentIndex(key, m_nMainSeries)) return FALSE;
  CString name, time, price, volume, open, high, low, ref, total;
  key->GetName(name);
  GetTickFieldString(key, m_nMainSeries, i, SF_TIME, time, m_bTickAxis ? 0 : 1);
  GetTickFieldString(key, m_nMainSeries, i, SF_PRICE, price, 1);
  auto counted = [](long v) { return Valid(v) && v > 0 ? static_cast<double>(v) : 0.0; };
  if (HidesDealVolume(key))
    volume = "--";
  else
    FormatStockFieldValue(key, &volume, counted(GetTickField(key, m_nMainSeries, i, SF_VOLUME)), SF_VOLUME, nullptr, 0);
  GetQuoteFieldString(key, SF_OPEN, open, 1);
  GetQuoteFieldString(key, SF_HIGH, high, 1);
  GetQuoteFieldString(key, SF_LOW, low, 1);
  GetQuoteFieldString(key, SF_REFERENCE, ref, 1);
  FormatStockFieldValue(key, &total, counted(GetTickField(key, m_nMainSeries, i, SF_TOTALVOL)), SF_TOTALVOL, nullptr, 0);
  CString format;
  format.LoadString(kStrTickToolTip);
  *out = FillUrlPlaceholders(format, {name, time, price, volume, open, high, low, ref, total});
  return TRUE;
}

int CTickChartWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  if (!out) return 0;
  out->clear();
  TickChartLayout l;
  if (!pos || area < 0 || area > 2 || !GetStockKey() || !GetLayout(&l)) return 0;
  // The lines are those of the anchor's own deal (several deals may share its x); an anchor
  // without a position, or in an area without deals, gives the lines without a deal.
  POINT pt = {l.pricePlot.left - 1, l.pricePlot.top - 1};
  int tick = -1;
  if (pos->nDate != 0 && area <= 1 && AnchorToViewPoint(area, &pt, pos, TRUE)) tick = pos->nTime;
  std::vector<CTickInspectRow> rows;
  m_nAnchoredTick = tick;
  GetInspectorRows(pt, &rows);
  m_nAnchoredTick = INT_MIN;
  for (const CTickInspectRow& r : rows) out->push_back(CToolInspectLine{r.label, r.value, r.color});
  return static_cast<int>(out->size());
}

void CTickChartWnd::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  // While the inspector tool works in the chart its crosshair shows and hides the tips itself,
  // with each paint: a second owner would move them back and forth, and each move repaints the
  // chart beneath, without end.
  CDrawToolMgr* mgr = GetToolMgr();
  if (show && mgr && mgr->IsInspectorSelected() && mgr->IsCurrentToolBoundTo(this)) return;
  POINT pt = {};
  if (!show || !pos || area < 0 || area > 1 || !AnchorToViewPoint(area, &pt, pos, TRUE)) {
    ShowValueTips(POINT{0, 0}, FALSE);
    return;
  }
  ShowValueTips(pt, TRUE);
}

void CTickChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  POINT pt = {};
  pos.dValue = value;
  if (!show || area < 0 || area > 1 || !AnchorToViewPoint(area, &pt, &pos, TRUE)) {
    ShowValueTips(POINT{0, 0}, FALSE);
    return;
  }
  // The tips name the anchor's own deal and value, not whichever deal its pixel column starts
  // with nor the price its row rounds to.
  m_nAnchoredTick = pos.nTime;
  if (area == 0) m_anchoredPrice = value;
  ShowValueTips(pt, TRUE);
  m_nAnchoredTick = INT_MIN;
  m_anchoredPrice.reset();
}

void CTickChartWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  if (pos && out) FormatToolTipText(area, *pos, out);
}

void CTickChartWnd::DrawAreaTools(CDC* dc, const TickChartLayout& l, BOOL shapes) {
  if (!GetToolMgr() || GetToolDataKey().IsEmpty()) return;
  for (int area = 0; area < GetAreaCount(); ++area) {
    const RECT& r = area == 0 ? l.pricePlot : l.volumePlot;
    if (Empty(r) || !InBox(r)) continue;
    CString name;
    GetAreaName(area, &name);
    if (shapes) DrawShapeObjects(dc, kTickFreq, name, nullptr);
    else DrawToolObjects(dc, kTickFreq, name, nullptr);
  }
  // Vertical lines drawn across every area.
  if (!shapes) DrawAllAreaObjects(dc, kTickFreq, "1", nullptr);
}
