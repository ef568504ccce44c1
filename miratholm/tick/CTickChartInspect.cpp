// The intraday chart's lines for the data inspector: the deal under a point of the chart (its
// time, price, change and volumes, its minute's volume, the value at the point's height and the
// average price) and, with the compare lines shown, each compare symbol's price at that time;
// and the cursor's two value tips while the inspector works over the chart.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CColorScheme.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"

namespace {
constexpr UINT kStrName = 39016, kStrTime = 39122, kStrPrice = 39001, kStrChange = 40001, kStrRatio = 40002;
constexpr UINT kStrVolume = 39005, kStrTotal = 39006, kStrMinute = 39125, kStrMinuteVolume = 39126;
constexpr UINT kStrValue = 39018, kStrAverage = 40006, kStrNoData = 39119, kStrOddDif = 63031, kStrOddPrice = 63032,
               kStrPriceDiff = 63030;
constexpr int kFieldOddReference = 850;  // the odd-lot trading's reference price
constexpr int kFieldAverageDiff = 644;   // an average record's price difference from the spot
constexpr int kColFlat = 27, kColUp = 28, kColDown = 29, kColBenchFirst = 79, kColBenchMore = 88;

bool Value(long v) { return v != kTickNoValue && v != static_cast<long>(0x80000000u); }

CString Label(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString Clock(long t, bool wholeMinute) {
  if (!Value(t) || t < 1) return CString("--:--:--");
  const long d = t % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", d / 3600, d / 60 % 60, wholeMinute ? 0L : d % 60);
  return CString(buf);
}

// The bar a deal at t falls in: bars are labelled by the second their minute ends.
long MinuteOf(long t) { return t <= 0 ? t : ((t - 1) / 60 + 1) * 60; }
}  // namespace

int TickColorVsRef(long ref, long v) {
  if (!Value(ref) || ref == 0 || !Value(v)) return kColFlat;
  return ref < v ? kColUp : ref > v ? kColDown : kColFlat;
}

CString TickAveragePriceText(long value, int decimals, int stepDecimals) {
  double divisor = 1;
  if (decimals >= 0 && decimals <= 9)
    for (int i = 0; i < decimals; ++i) divisor *= 10;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(stepDecimals, 0, 6), static_cast<double>(value) / divisor);
  return CString(buf);
}

int TickColorBySign(long v) {
  if (!Value(v) || v == 0) return kColFlat;
  return v > 0 ? kColUp : kColDown;
}

BOOL CTickChartWnd::IsRightlessDeals(CStockKey* key) {
  return key && key->GetSymbolType() == 16 && key->GetExchID() == 7 && CExchAuthUtil::GetRight(7) != EXCH_RIGHT_RT;
}

BOOL CTickChartWnd::HidesDealVolume(CStockKey* key) {
  if (!IsRightlessDeals(key)) return FALSE;
  const int sub = key->GetSubType();
  return sub == 2 || sub == 201 || sub == 203 || sub == 204 || sub == 205;
}

int CTickChartWnd::TradeSideColor(CStockKey* key, int i) {
  if (!key || i < 0) return kColFlat;
  const int type = key->GetSymbolType();
  if (type == 2 || type == 3 || type == 4 || type == 11) {
    const long p = GetTickField(key, m_nMainSeries, i, SF_PRICE);
    const long q = GetTickField(key, m_nMainSeries, i > 0 ? i - 1 : i, SF_PRICE);
    return TickColorVsRef(q, p);
  }
  // The deal side of exchange 7's type-16 symbols is the real-time subscription's.
  if (IsRightlessDeals(key)) return kColFlat;
  const long side = GetTickField(key, m_nMainSeries, i, SF_SIDE);
  return side == '1' ? kColDown : side == '2' ? kColUp : kColFlat;
}

int CTickChartWnd::FindTickAtX(CStockKey* key, const RECT& plot, int x) {
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  if (!key || n <= 0) return -1;
  if (m_bTickAxis) {
    // The deal drawn at x or, between two, the next one.
    if (m_nFirstTick < 0) return -1;
    const int step = std::max(m_nTickStep, 1);
    const int i = m_nFirstTick + (std::max(x - static_cast<int>(plot.left) - 1, 0) + step - 1) / step;
    return std::min(i, n - 1);
  }
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  auto usable = [&](int i) {
    return IsValidDaySeconds(GetTickField(key, m_nMainSeries, i, SF_TIME)) &&
           IsValidPrice(GetTickField(key, m_nMainSeries, i, SF_PRICE), type, sub);
  };
  auto xOf = [&](int i) { return XOfTime(static_cast<unsigned>(GetTickField(key, m_nMainSeries, i, SF_TIME)), plot); };
  // Right of the newest deal: the newest deal.
  if (x > xOf(n - 1)) return n - 1;
  int first = 0;
  while (first < n && !usable(first)) ++first;
  if (first == n) return -1;
  if (xOf(first) > x) return first;
  // The deals come in time order, so their x do too: the first one at or right of x.
  int lo = first, hi = n - 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (xOf(mid) >= x) hi = mid;
    else lo = mid + 1;
  }
  while (lo < n && !usable(lo)) ++lo;
  return lo < n ? lo : -1;
}

int CTickChartWnd::InspectedTick(CStockKey* key, const TickChartLayout& l, POINT pt) {
  if (!key) return -1;
  if (m_nAnchoredTick != INT_MIN)
    return m_nAnchoredTick >= 0 && m_nAnchoredTick < GetTickCurrentIndex(key, m_nMainSeries) ? m_nAnchoredTick : -1;
  const bool placed = pt.x >= l.pricePlot.left && pt.x < l.pricePlot.right;
  return placed ? FindTickAtX(key, l.pricePlot, pt.x) : -1;
}

int CTickChartWnd::GetInspectorRows(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  CColorScheme* scheme = GetColorScheme();
  TickChartLayout l;
  if (!key || !scheme || !GetLayout(&l)) return 0;
  CTickModeData* md = GetTickModeData();
  const bool inVolume = m_nVolumeMode == 1 && pt.y >= l.volumePlot.top && pt.y < l.volumePlot.bottom;
  const RECT& area = inVolume ? l.volumePlot : l.pricePlot;
  const int t = InspectedTick(key, l, pt);
  auto add = [&](UINT label, const CString& value, int colour) {
    rows->push_back(CTickInspectRow{Label(label), value, scheme->GetColor(colour)});
  };
  const CString none("--");
  // Without a deal under the point every value reads "no data".
  const CString noData = Label(kStrNoData);
  const long ref = GetQuoteField(key, SF_REFERENCE);
  CString text, name;
  key->GetName(name);
  add(kStrName, name, kColFlat);
  const long time = t >= 0 ? GetTickField(key, m_nMainSeries, t, SF_TIME) : kTickNoValue;
  add(kStrTime, t >= 0 ? Clock(time, false) : noData, kColFlat);
  const long price = t >= 0 ? GetTickField(key, m_nMainSeries, t, SF_PRICE) : kTickNoValue;
  if (t >= 0) GetTickFieldString(key, m_nMainSeries, t, SF_PRICE, text, 1);
  add(kStrPrice, t >= 0 ? text : noData, TickColorVsRef(ref, price));
  const int change = t >= 0 ? key->CalcPriceDiff(static_cast<int>(price), static_cast<int>(ref)) : kTickNoValue;
  const int ratio = t >= 0 ? key->CalcPriceRatio(static_cast<int>(price), static_cast<int>(ref)) : kTickNoValue;
  text = t >= 0 ? none : noData;
  if (Value(change)) key->GetPriceChangeString(change, text);
  add(kStrChange, text, TickColorBySign(change));
  text = t >= 0 ? none : noData;
  if (Value(ratio)) key->GetPriceChangeRatioString(ratio, text);
  add(kStrRatio, text, TickColorBySign(change));
  if (m_nVolumeMode != 0) {
    CString unit;
    GetVolumeUnitText(key, unit);
    auto volumeText = [&](long v, int field) {
      CString out = none;
      if (Value(v)) {
        FormatStockFieldValue(key, &out, static_cast<double>(std::max(v, 0L)), field, nullptr, 0);
        out += unit;
      }
      return out;
    };
    add(kStrVolume,
        t < 0 ? noData : HidesDealVolume(key) ? CString("--") : volumeText(GetTickField(key, m_nMainSeries, t, SF_VOLUME), SF_VOLUME),
        TradeSideColor(key, t));
    add(kStrTotal, t >= 0 ? volumeText(GetTickField(key, m_nMainSeries, t, SF_TOTALVOL), SF_TOTALVOL) : noData, kColFlat);
    if (!m_bTickAxis) {
      // The row names the minute the deal lies in; its bar carries the second that minute ends.
      const long minute = t >= 0 ? MinuteOf(time) : kTickNoValue;
      add(kStrMinute, t < 0 ? noData : Clock(Value(time) && time > 0 ? time - time % 60 : time, true), kColFlat);
      CString bar = noData;
      const int bars = GetTickCurrentIndex(key, m_nQuoteSeries);
      for (int b = 0; Value(minute) && b < bars; ++b) {
        if (GetTickField(key, m_nQuoteSeries, b, SF_TIME) != minute) continue;
        const long v = GetTickField(key, m_nQuoteSeries, b, SF_VOLUME);
        bar = none;
        if (Value(v)) {
          CString shown;
          // A type-12 symbol's bar volume is a plain count.
          if (key->GetSymbolType() == 12) shown.Format("%ld", v);
          else shown = volumeText(v, SF_VOLUME);
          bar = (v > 0 ? CString("+") : CString()) + shown;
          if (key->GetSymbolType() == 12) bar += unit;
        }
        break;
      }
      add(kStrMinuteVolume, bar, kColFlat);
    }
  }
  CString shownId;
  const bool rowsOn = md && !IsTickLineChart() && md->GetSymbolID(&shownId);
  // A futures outright's price difference at the deal's minute, from the average series, told
  // from the spot's side.
  if (rowsOn && md->GetShowPriceDiff() && key->GetSymbolType() == QUOTE_TYPE_FUTURES && key->GetSubType() != 1) {
    CString dif = Label(kStrNoData);
    const long minute = t >= 0 && Value(time) ? time - time % 60 : kTickNoValue;
    for (int i = 0, n = GetTickCurrentIndex(key, kTickAverageSeries); Value(minute) && i < n; ++i) {
      if (GetTickField(key, kTickAverageSeries, i, SF_TIME) != minute) continue;
      // A difference in prices, read as a double and shown on the contract's price scale.
      const double d = key->GetDoubleTickField(kTickAverageSeries, i, kFieldAverageDiff);
      if (d == -2147483648.0) {
        dif = none;
        break;
      }
      dif.Format("%.*f", std::clamp(static_cast<int>(key->GetDecimalPt()), 0, 9), d);
      if (dif.Left(1) == "-") dif = dif.Mid(1);
      else dif = "-" + dif;
      break;
    }
    add(kStrPriceDiff, dif, kColFlat);
  }
  // The odd-lot rows the settings switch on: the odd-lot price of the deal's minute and its
  // difference from the board lot's price.
  if (rowsOn && HasOddLotTradeTime(key)) {
    const long minute = t >= 0 && Value(time) ? time - time % 60 : kTickNoValue;
    auto sameMinute = [&](long oddTime) { return Value(minute) && Value(oddTime) && oddTime - oddTime % 60 == minute; };
    if (md->GetOddPrice()) {
      CString odd = Label(kStrNoData);
      int colour = kColFlat;
      for (int i = GetTickCurrentIndex(key, TS_ODD) - 1; i >= 0; --i) {
        if (!sameMinute(GetTickField(key, TS_ODD, i, SF_TIME))) continue;
        const long p = GetTickField(key, TS_ODD, i, SF_PRICE);
        if (!Value(p)) continue;
        GetTickFieldString(key, TS_ODD, i, SF_PRICE, odd, 1);
        colour = TickColorVsRef(GetQuoteField(key, kFieldOddReference), p);
        break;
      }
      add(kStrOddPrice, odd, colour);
    }
    if (md->GetOddPriceDif()) {
      CString dif = Label(kStrNoData);
      const auto difs = GetOddPriceDifs();
      for (auto it = difs.rbegin(); it != difs.rend(); ++it) {
        if (!sameMinute(static_cast<long>(it->first))) continue;
        key->GetPriceChangeString(static_cast<int>(it->second), dif);
        break;
      }
      add(kStrOddDif, dif, kColFlat);
    }
  }
  // The value at the point's height.
  if (pt.y >= area.top && pt.y < area.bottom && area.bottom - 1 > area.top) {
    const double f = static_cast<double>(area.bottom - 1 - pt.y) / (area.bottom - 1 - area.top);
    if (inVolume) {
      CString unit, v = none;
      GetVolumeUnitText(key, unit);
      if (m_nVolumeMax > 0) {
        // On the volume axis as drawn: linear up to the largest volume, or logarithmic.
        CClientDC dc(m_hWnd ? this : nullptr);
        const int64_t volume = TickYToVolume(pt.y, GetVolumeAxisTop(&dc, l), area.top, area.bottom, IsLinearVolumeScale());
        FormatStockFieldValue(key, &v, static_cast<double>(volume), SF_VOLUME, nullptr, 0);
        v += unit;
      }
      add(kStrValue, v, kColFlat);
    } else if (m_nPriceTop > m_nPriceBottom) {
      const int v = static_cast<int>(m_nPriceBottom + f * (static_cast<double>(m_nPriceTop) - m_nPriceBottom));
      text = none;
      if (md && md->GetYLabel() == 2) {
        if (const int r = key->CalcPriceRatio(v, static_cast<int>(ref)); Value(r)) key->GetPriceChangeRatioString(r, text);
      } else {
        key->GetPriceString(v, text, 1);
      }
      add(kStrValue, text, TickColorVsRef(ref, v));
    }
  }
  // The average price at the deal's minute, from the chart's own running average.
  if (md && md->GetShowAvgLine() && !m_bTickAxis) {
    CString avg = noData;
    int colour = kColFlat;
    const long minute = t >= 0 ? MinuteOf(time) : kTickNoValue;
    // The library's average series when the key has one (its own times), else the chart's
    // running average of the minute bars.
    const bool library = HasAverageSeries();
    const int series = library ? kTickAverageSeries : m_nQuoteSeries;
    for (const POINT& a : m_avgPoints) {
      if (!Value(minute) || GetTickField(key, series, a.x, SF_TIME) != minute) continue;
      int stepDecimals = 0;
      key->FindSpread(a.y, &stepDecimals);
      avg = TickAveragePriceText(a.y, key->GetDecimalPt(), stepDecimals);
      colour = TickColorVsRef(ref, a.y);
      break;
    }
    add(kStrAverage, avg, colour);
  }
  // Each compare symbol at the deal's time.
  if (md && md->GetShowBenchmark() && l.pricePlot.right > l.pricePlot.left) {
    for (size_t i = 0; i < m_compareKeys.size(); ++i) {
      CStockKey* c = m_compareKeys[i];
      if (!c) continue;
      // Its deal at the time: by tick the last one at or before it within the stretch the
      // chart shows, else the one found for the time at its x.
      int k = -1;
      const int n = GetTickCurrentIndex(c, m_nMainSeries);
      if (m_bTickAxis) {
        int first = -1, last = -1;
        if (n > 0) {
          if (!GetShownTickBounds(c, n, &first, &last)) break;
          if (IsValidDaySeconds(static_cast<int>(time))) k = LastTickAtOrBefore(c, first, last, static_cast<unsigned>(time));
        }
      } else if (IsValidDaySeconds(static_cast<int>(time))) {
        const unsigned when = static_cast<unsigned>(time);
        FindTickByTime(c, l.pricePlot, XOfTime(when, l.pricePlot), when, &k);
      }
      CString cname;
      c->GetName(cname);
      add(kStrName, cname, i < 9 ? kColBenchFirst + static_cast<int>(i) : kColBenchMore);
      const long cref = c->GetField(SF_REFERENCE);
      const long cp = k >= 0 ? c->GetTickField(m_nMainSeries, k, SF_PRICE) : kTickNoValue;
      text = noData;
      if (k >= 0) c->GetTickFieldString(m_nMainSeries, k, SF_PRICE, text, 1);
      add(kStrPrice, text, TickColorVsRef(cref, cp));
      const int cr = k >= 0 ? c->CalcPriceRatio(static_cast<int>(cp), static_cast<int>(cref)) : kTickNoValue;
      text = none;
      if (Value(cr)) c->GetPriceChangeRatioString(cr, text);
      add(kStrRatio, text, TickColorBySign(k >= 0 ? c->CalcPriceDiff(static_cast<int>(cp), static_cast<int>(cref)) : kTickNoValue));
    }
  }
  return static_cast<int>(rows->size());
}

BOOL CTickChartWnd::MakeValueTipTexts(POINT pt, CString* time, CString* value, POINT* timeAt, POINT* valueAt) {
  CStockKey* key = GetStockKey();
  TickChartLayout l;
  if (!key || !GetLayout(&l)) return FALSE;
  const bool inVolume = m_nVolumeMode == 1 && pt.y >= l.volumePlot.top && pt.y < l.volumePlot.bottom;
  const bool inPrice = pt.y >= l.pricePlot.top && pt.y < l.pricePlot.bottom;
  if ((!inVolume && !inPrice) || pt.x < l.pricePlot.left || pt.x >= l.pricePlot.right) return FALSE;
  const int t = InspectedTick(key, l, pt);
  if (t < 0) return FALSE;
  const long when = GetTickField(key, m_nMainSeries, t, SF_TIME);
  if (!IsValidDaySeconds(when)) return FALSE;
  const RECT& area = inVolume ? l.volumePlot : l.pricePlot;
  if (area.bottom - 1 <= area.top) return FALSE;
  const double f = static_cast<double>(area.bottom - 1 - pt.y) / (area.bottom - 1 - area.top);
  value->Empty();
  if (inVolume) {
    if (m_nVolumeMax <= 0) return FALSE;
    CClientDC dc(m_hWnd ? this : nullptr);
    const int64_t volume = TickYToVolume(pt.y, GetVolumeAxisTop(&dc, l), area.top, area.bottom, IsLinearVolumeScale());
    FormatStockFieldValue(key, value, static_cast<double>(volume), SF_VOLUME, nullptr, 0);
  } else {
    if (m_nPriceTop <= m_nPriceBottom) return FALSE;
    const int v = m_anchoredPrice ? static_cast<int>(*m_anchoredPrice)
                                  : static_cast<int>(m_nPriceBottom + f * (static_cast<double>(m_nPriceTop) - m_nPriceBottom));
    CTickModeData* md = GetTickModeData();
    if (!md) return FALSE;
    if (md->GetYLabel() == 2) {
      const int r = key->CalcPriceRatio(v, static_cast<int>(GetQuoteField(key, SF_REFERENCE)));
      if (!Value(r)) return FALSE;
      key->GetPriceChangeRatioString(r, *value);
    } else if (IsIndexPriceType(key)) {
      // An index's height reads with one decimal more than its axis labels show.
      FormatIndexPrice(key, v, *value, 1);
    } else {
      key->GetPriceString(v, *value, 0);
    }
  }
  // The volume area counts by minute.
  *time = Clock(inVolume ? when / 60 * 60 : when, inVolume);
  const int x = m_bTickAxis ? XOfTick(t, l.pricePlot) : XOfTime(static_cast<unsigned>(when), l.pricePlot);
  *timeAt = POINT{x, l.timeAxis.top};
  *valueAt = POINT{static_cast<int>(l.pricePlot.left) - 3, pt.y};
  return !value->IsEmpty();
}

BOOL CTickChartWnd::ShowValueTips(POINT pt, BOOL show) {
  auto hide = [&] {
    for (auto& tip : m_valueTips)
      if (tip && tip->GetSafeHwnd() && tip->IsWindowVisible()) tip->ShowWindow(SW_HIDE);
  };
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!show || !m_hWnd || !digit || !digit->GetFont()) {
    hide();
    return FALSE;
  }
  CString texts[2];
  POINT at[2];
  if (!MakeValueTipTexts(pt, &texts[0], &texts[1], &at[0], &at[1])) {
    hide();
    return FALSE;
  }
  for (int i = 0; i < 2; ++i) {
    auto& tip = m_valueTips[i];
    if (!tip || !tip->GetSafeHwnd()) return FALSE;
    CString old;
    tip->GetWindowText(old);
    RECT size;
    tip->SetWindowText(texts[i]);
    tip->MeasureText(digit->GetFont(), &size);
    // The time tip hangs centred under the deal; the value tip ends left of the plot, centred on the height.
    const POINT p = i == 0 ? POINT{at[0].x - size.right / 2, at[0].y}
                           : POINT{at[1].x - size.right, at[1].y - size.bottom / 2};
    RECT now;
    tip->GetWindowRect(&now);
    ScreenToClient(&now);
    if (old == texts[i] && tip->IsWindowVisible() && now.left == p.x && now.top == p.y) continue;
    tip->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    tip->ShowTextWithFont(digit->GetFont());
  }
  // The tips go when the mouse leaves the chart.
  TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  return TRUE;
}

void CTickChartWnd::OnMouseMove(UINT flags, CPoint pt) {
  // The inspector moves the tips while it works; any other tool leaves them hidden.
  if ((m_valueTips[0] && m_valueTips[0]->GetSafeHwnd() && m_valueTips[0]->IsWindowVisible())) {
    CDrawToolMgr* mgr = CDrawToolMgr::FromWindow(this);
    if (!mgr || mgr->GetCurrentToolType() != kToolInspector) ShowValueTips(pt, FALSE);
  }
  OnMouseMoveHoverHelp(pt.x, pt.y);
  CTickChildWnd::OnMouseMove(flags, pt);
}

void CTickChartWnd::OnMouseLeave() {
  // The tips of the inspector tool's crosshair stay with it when the mouse leaves; hidden here
  // they would come back with the next paint, which asks for the next leave, without end.
  CDrawToolMgr* mgr = CDrawToolMgr::FromWindow(this);
  if (!mgr || !mgr->IsInspectorSelected() || !mgr->IsCurrentToolBoundTo(this)) ShowValueTips(POINT{0, 0}, FALSE);
  CTickChildWnd::OnMouseLeave();
}
