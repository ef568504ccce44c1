// The deal chart's inspector rows: the minute's values from the buckets, with the rates in the
// chart's four decimals and the volumes as the quote shows its volume field.
#include <algorithm>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"

namespace {
constexpr UINT kStrName = 39016, kStrTime = 39122, kStrRate = 39001, kStrChange = 40001, kStrRatio = 40002;
constexpr UINT kStrMinuteVolume = 39126, kStrTotal = 39006, kStrValue = 39018;
constexpr int kColFlat = 27;

CString Label(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString VolumeText(CStockKey* key, double v) {
  // Anything below zero, -2147483648 included, is formatted as 0, so callers can pass a bucket's
  // value unchecked.
  CString text;
  FormatStockFieldValue(key, &text, v < 0 || v == -2147483648.0 ? 0.0 : v, SF_VOLUME, nullptr, 0);
  return text;
}
}  // namespace

// Returns the number of rows. The vector is cleared before the checks, so every early return of 0
// also leaves it empty; rows itself must not be null.
int CTickChartChequeRateModuleWnd::GetInspectorRows(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  CColorScheme* scheme = GetColorScheme();
  TickChartLayout l;
  // GetLayout fills l before the plot edges are read, so it has to stay ahead of the pt.x tests.
  // The right edge is exclusive.
  if (!key || !scheme || !GetLayout(&l) || pt.x < l.pricePlot.left || pt.x >= l.pricePlot.right) return 0;
  const int i = FindTickAtX(key, l.pricePlot, pt.x);
  if (i < 0 || i >= m_buckets.Count()) return 0;
  const size_t b = static_cast<size_t>(i);
  auto add = [&](UINT label, const CString& value, int colour) {
    rows->push_back(CTickInspectRow{Label(label), value, scheme->GetColor(colour)});
  };
  const int dp = static_cast<int>(key->GetDecimalPt());
  double div = 1;
  // Raises 10 to the key's decimal count, since rates are held as scaled integers: with dp = 2 a
  // rate of 12345 prints as 123.4500. A dp of 0 leaves the divisor at 1.
  for (int k = 0; k < dp; ++k) div *= 10;
  auto rateText = [&](double v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.4f", v / div);
    return CString(buf);
  };
  const long ref = GetReferencePrice(key);
  // A reference must be positive as well as present, because the ratio below divides by it.
  const bool hasRef = ref != kTickNoValue && ref > 0;
  CString name;
  key->GetName(name);
  add(kStrName, name, kColFlat);
  const unsigned t = m_buckets.time[b];
  char buf[16];
  // The bucket time is in seconds and the hour wraps at 24: 34200 gives 09:30, 90000 gives 01:00.
  std::snprintf(buf, sizeof(buf), "%02u:%02u", t / 3600 % 24, t / 60 % 60);
  add(kStrTime, buf, kColFlat);
  const long rate = static_cast<long>(m_buckets.rate[b]);
  add(kStrRate, rate > 0 ? rateText(static_cast<double>(rate)) : CString(), TickColorVsRef(ref, rate));
  const long change = hasRef ? rate - ref : kTickNoValue;
  add(kStrChange, hasRef ? rateText(static_cast<double>(change)) : CString("--"), TickColorBySign(change));
  if (hasRef) {
    // Both operands carry the same decimal scaling, so it cancels out: ref 20000 and rate 20500
    // give 2.50%.
    std::snprintf(buf, sizeof(buf), "%.2f%%", 100.0 * static_cast<double>(change) / static_cast<double>(ref));
    add(kStrRatio, buf, TickColorBySign(change));
  } else {
    add(kStrRatio, "--", kColFlat);
  }
  CString unit;
  GetVolumeUnitText(key, unit);
  if (m_nVolumeMode != 0) {
    if (!IsTickAxis()) {
      const CString volume = VolumeText(key, m_buckets.volume[b]);
      add(kStrMinuteVolume, (m_buckets.volume[b] > 0 ? "+" : "") + volume + unit, kColFlat);
    }
    add(kStrTotal, VolumeText(key, m_buckets.total[b]) + unit, kColFlat);
  }
  // The value at the point's height.
  const bool inVolume = m_nVolumeMode == 1 && pt.y >= l.volumePlot.top && pt.y < l.volumePlot.bottom;
  const RECT& area = inVolume ? l.volumePlot : l.pricePlot;
  // The plot needs at least two pixel rows, or the division below would be by zero.
  if (pt.y >= area.top && pt.y < area.bottom && area.bottom - 1 > area.top) {
    // Runs from 0 on the last pixel row to 1 on the top one: with top 100 and bottom 201, y = 150
    // gives 0.5.
    const double f = static_cast<double>(area.bottom - 1 - pt.y) / (area.bottom - 1 - area.top);
    if (inVolume) {
      add(kStrValue, GetVolumeMax() > 0 ? VolumeText(key, f * GetVolumeMax()) + unit : CString("--"), kColFlat);
    } else if (GetPriceTop() > GetPriceBottom()) {
      const double v = GetPriceBottom() + f * (static_cast<double>(GetPriceTop()) - GetPriceBottom());
      // The text keeps the interpolated fraction, while the colour compares the value truncated to
      // a whole price unit.
      add(kStrValue, rateText(v), TickColorVsRef(ref, static_cast<long>(v)));
    }
  }
  return static_cast<int>(rows->size());
}

int CTickChartChequeSymbolRateModuleWnd::GetInspectorRows(POINT pt, std::vector<CTickInspectRow>* rows) {
  // The count returned here is ignored because rows are removed below; the final size is returned
  // instead.
  CTickChartModuleWnd::GetInspectorRows(pt, rows);
  const CString average = Label(40006), minute = Label(39125), minuteVolume = Label(39126);
  const BOOL minuteRows = ShowsMinuteRows();
  // Rows are recognised by their label text, so these ids must load the same strings the base
  // class used for its labels. The remaining rows keep their order.
  rows->erase(std::remove_if(rows->begin(), rows->end(),
                             [&](const CTickInspectRow& r) {
                               return r.label == average || (!minuteRows && (r.label == minute || r.label == minuteVolume));
                             }),
              rows->end());
  // A deal whose minute has no bar yet: the minute's volume is none so far ("0"), unless the
  // deal itself carries no volume.
  CStockKey* key = GetStockKey();
  TickChartLayout l;
  // The short-circuit order ensures that InspectedTick gets a non-null key and a filled layout;
  // otherwise t stays -1 and the rows are left alone.
  const int t = minuteRows && key && GetLayout(&l) ? InspectedTick(key, l, pt) : -1;
  if (t >= 0) {
    const CString noData = Label(39119);
    for (CTickInspectRow& r : *rows)
      if (r.label == minuteVolume && r.value == noData) {
        // A negative volume field counts as no volume and shows "--"; zero or more shows "0", not
        // the deal's own volume.
        const long v = GetTickField(key, m_nMainSeries, t, SF_VOLUME);
        r.value = v < 0 ? CString("--") : CString("0");
      }
  }
  return static_cast<int>(rows->size());
}
