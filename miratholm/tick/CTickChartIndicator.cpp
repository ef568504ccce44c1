// The intraday chart's indicator area: while the settings show it (ShowInd) with a kind of Ind
// the symbol's type offers (the symbol-type value picker's table), the evaluator computes the
// kind's lines from its series (read through the chart's data accessors) and the area below the
// chart draws them on their own scale, by minute on the time axis and at the deals of their
// times on the tick axis, with the kind's name (the picker's text) and the scale's labels. A
// kind whose series the symbol's quote does not carry says so in the area.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/SymbolTypeValueDlg.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickChartWnd.h"

namespace {

constexpr int kColFrame = 70, kColAxisText = 74, kColName = 21;
// Two or three lines: the rise, the fall and the level colours; one line: the price line's.
constexpr int kLineColors[] = {28, 29, 27};
constexpr int kColSingleLine = 78;
constexpr UINT kStrNoIndicatorData = 63153;

// The symbol's series as the chart reads them, so that a chart over other data shows its own.
class CChartIndSource : public CKeyIndSource {
 public:
  CChartIndSource(CTickChartWnd* chart, CStockKey* key) : CKeyIndSource(key), m_chart(chart), m_key(key) {}
  int Count(int series) const override { return m_chart->GetTickCurrentIndex(m_key, series); }
  long Field(int series, int i, int field) const override { return m_chart->GetTickField(m_key, series, i, field); }
  long QuoteTime() const override { return m_key ? m_chart->GetQuoteField(m_key, 47) : INT_MIN; }

 private:
  CTickChartWnd* m_chart;
  CStockKey* m_key;
};

}  // namespace

BOOL CTickChartWnd::IsIndicatorShown() {
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!md || !key || !md->GetStoredShowInd()) return FALSE;
  const CSymbolTypeValueDlg values(FALSE, key->GetSymbolType(), key->GetSubType(), 0);
  return values.IsValueAllowed(key->GetSymbolType(), key->GetSubType(), md->GetInd());
}

BOOL CTickChartWnd::UpdateIndicator(BOOL reset) {
  CStockKey* key = GetStockKey();
  if (!IsIndicatorShown()) {
    const BOOL had = m_pCondEvaluator != nullptr;
    m_pCondEvaluator.reset();
    return had;
  }
  const int kind = GetTickModeData()->GetInd(), type = key->GetSymbolType();
  // A new start (another kind, axis or day) needs a fresh range too, which only widens.
  if (reset || !m_pCondEvaluator || m_pCondEvaluator->GetKind() != kind || m_bIndicatorByTick != m_bTickAxis) {
    m_pCondEvaluator = std::make_unique<CTickCondEvaluator>(kind, CTickCondEvaluator::LineCodeOf(kind, type), FALSE,
                                                            m_bTickAxis);
    m_bIndicatorByTick = m_bTickAxis;
  }
  if (const int series = CTickCondEvaluator::SourceSeries(kind, type); series > 0) key->UpdateTick(series, 0, 0);
  // The inner value is read over the underlying's deals, which the key holds for it.
  if (kind == 44 && !key->GetInnerValueStockKey()) key->SetUpInnerValueStockKey(1, "");
  if (const int series = CTickCondEvaluator::SecondSeries(kind, type); series > 0) key->UpdateTick(series, 0, 0);
  CTickCondEvaluator& ev = *m_pCondEvaluator;
  const int ticks = ev.GetTickCount(), minutes = ev.GetMinuteCount();
  const double top = ev.GetMax(), bottom = ev.GetMin();
  CChartIndSource src(this, key);
  ev.Evaluate(&src, kind);
  const int count = m_bTickAxis ? ev.GetTickCount() : ev.GetMinuteCount();
  BOOL grew = FALSE;
  if (count > 0) ev.CalcRange(0, count - 1, grew);
  // Rows without a value draw nothing: while the indicator has no value range, more of them
  // repaint nothing.
  const bool drawn = ev.GetMax() >= ev.GetMin();
  return reset || (drawn && (ev.GetTickCount() != ticks || ev.GetMinuteCount() != minutes)) || ev.GetMax() != top ||
         ev.GetMin() != bottom;
}

void CTickChartWnd::OnIndicatorChanged() {
  m_pCondEvaluator.reset();
  RecalcAllLabels(nullptr);
  UpdateIndicator(TRUE);
  NotifyToolLastValue(0, 0, 0, 0);
  RefreshToolAfterData(TRUE);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CTickChartWnd::HasIndicatorData() const {
  // The evaluator keeps a slot for every row of the series; a row that lacks a field the kind
  // reads stays without a time, so only rows with one count as data.
  const CTickCondEvaluator* ev = m_pCondEvaluator.get();
  if (!ev) return FALSE;
  if (ev->GetMinuteCount() > 0) return TRUE;
  const auto& ticks = ev->GetTicks();
  return std::any_of(ticks.begin(), ticks.end(), [](const CTickIndRecord& r) { return r.Time > 0; });
}

int CTickChartWnd::IndicatorRecordX(int time, const RECT& plot) const {
  if (!m_bTickAxis) return XOfTime(static_cast<unsigned>(std::max(time, 0)), plot);
  // On the tick axis a value stands at the last shown deal of its time.
  const auto at = std::upper_bound(m_tickTimes.begin(), m_tickTimes.end(), static_cast<unsigned>(std::max(time, 0)));
  if (at == m_tickTimes.begin()) return kTickNoValue;
  return XOfTick(m_nFirstTick + static_cast<int>(at - m_tickTimes.begin()) - 1, plot);
}

std::vector<std::vector<POINT>> CTickChartWnd::IndicatorLines(const RECT& plot) {
  std::vector<std::vector<POINT>> out;
  const CTickCondEvaluator* ev = m_pCondEvaluator.get();
  if (!ev || plot.bottom - plot.top < 2) return out;
  const double max = ev->GetMax(), min = ev->GetMin();
  // A series whose every value is 0 leaves the maximum at its start (the least positive
  // double): a flat line still.
  if (!(max >= min) || min == DBL_MAX) return out;
  const int code = ev->GetLineCode();
  std::vector<int> values;
  if (code >= 2 && code <= 4) {
    for (int j = 0; j < code; ++j) values.push_back(j);
  } else if (code != 0) {
    values.push_back(2);
  }
  const int b = plot.bottom - 1;
  auto y = [&](double v) {
    if (max == min) return (plot.top + b) / 2;
    return std::clamp(b - static_cast<int>((b - plot.top) * (v - min) / (max - min)), static_cast<int>(plot.top), b);
  };
  for (int j : values) {
    std::vector<POINT> line;
    auto add = [&](int time, double v) {
      if (time <= 0 || v == kTickIndNoValue) return;
      const int x = IndicatorRecordX(time, plot);
      if (x == kTickNoValue || x < plot.left || x >= plot.right) return;
      line.push_back(POINT{x, y(v)});
    };
    if (m_bTickAxis)
      for (const CTickIndRecord& r : ev->GetTicks()) add(r.Time, r.Value[j]);
    else
      for (int m = 0; m < ev->GetMinuteCount(); ++m) add(ev->GetMinutes()[static_cast<size_t>(m)].Time, ev->GetMinutes()[static_cast<size_t>(m)].Value[j]);
    out.push_back(std::move(line));
  }
  return out;
}

void CTickChartWnd::DrawIndicator(CDC* dc, const TickChartLayout& l) {
  const RECT& p = l.indicatorPlot;
  CColorScheme* scheme = GetColorScheme();
  if (!scheme || p.right <= p.left || p.bottom <= p.top || !InBox(RECT{l.indicatorLabels.left, p.top, p.right, p.bottom}))
    return;
  {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColFrame));
    CPenSelector ps(dc, &pen);
    const POINT frame[5] = {{p.left, p.top}, {p.right - 1, p.top}, {p.right - 1, p.bottom - 1}, {p.left, p.bottom - 1}, {p.left, p.top}};
    dc->Polyline(frame, 5);
  }
  const CTickCondEvaluator* ev = m_pCondEvaluator.get();
  if (!ev) return;
  const int width = std::max(GetTickModeData() ? GetTickModeData()->GetLineWidth() : 1, 1);
  const std::vector<std::vector<POINT>> lines = IndicatorLines(p);
  for (size_t j = 0; j < lines.size(); ++j) {
    if (lines[j].size() < 2) continue;
    const int colour = lines.size() == 1 ? kColSingleLine : kLineColors[std::min<size_t>(j, 2)];
    CPen pen(PS_SOLID, width, scheme->GetColor(colour));
    CPenSelector ps(dc, &pen);
    dc->Polyline(lines[j].data(), static_cast<int>(lines[j].size()));
  }
  const int e = DigitHeight(dc);
  // The kind's name at the area's top left, the scale's ends beside it.
  CString name;
  if (const UINT id = CSymbolTypeValueDlg::ValueTextId(ev->GetKind())) name.LoadString(id);
  dc->SetBkMode(TRANSPARENT);
  if (!name.IsEmpty()) {
    dc->SetTextColor(scheme->GetColor(kColName));
    RECT r = {p.left + 3, p.top + 1, p.right - 3, p.top + 1 + e + 2};
    dc->DrawText(name, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (!HasIndicatorData()) {
    CString none;
    none.LoadString(kStrNoIndicatorData);
    dc->SetTextColor(scheme->GetColor(kColAxisText));
    RECT r = {p.left + 3, p.top + e + 3, p.right - 3, p.bottom - 1};
    if (r.bottom - r.top < e) r.top = p.top + 1;
    dc->DrawText(none, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  const double max = ev->GetMax(), min = ev->GetMin();
  if (lines.empty() || !(max >= min)) return;
  dc->SetTextColor(scheme->GetColor(kColAxisText));
  const RECT& col = l.indicatorLabels;
  const auto measure = [dc](const CString& t) { return static_cast<int>(dc->GetTextExtent(t).cx); };
  for (int k = 0; k < 2; ++k) {
    const CString text = IndicatorScaleText(k == 0 ? max : min, max - min < 10, col.right - col.left, measure);
    const int y = k == 0 ? p.top : p.bottom - 1;
    RECT r = {col.left, y - e / 2, col.right, y + e / 2 + 1};
    // Kept beside the area itself, clear of the labels of the area above it.
    const LONG down = std::max<LONG>(std::max(col.top, p.top) - r.top, 0),
               up = std::max<LONG>(r.bottom - std::min(col.bottom, p.bottom), 0);
    r.top += down - up;
    r.bottom += down - up;
    dc->DrawText(text, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

CString CTickChartWnd::IndicatorScaleText(double value, BOOL bFine, int width,
                                          const std::function<int(const CString&)>& measure) {
  char buf[48];
  std::snprintf(buf, sizeof buf, bFine ? "%.2f" : "%.0f", value);
  CString text(buf);
  if (bFine || measure(text) <= width) return text;
  // The price labels size the column: a larger figure shortens rather than loses its digits.
  // In thousands a decimal would take the room it saves; in millions it shows while it fits.
  if (std::fabs(value) < 1e6) {
    std::snprintf(buf, sizeof buf, "%.0fK", value / 1e3);
    return CString(buf);
  }
  for (const char* form : {"%.1fM", "%.0fM"}) {
    std::snprintf(buf, sizeof buf, form, value / 1e6);
    text = buf;
    if (measure(text) <= width) break;
  }
  return text;
}
