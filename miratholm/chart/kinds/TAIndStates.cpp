// The trend-state kinds: the breakout state (1020) and the line-break state (1031) put one box
// per bar in the price's units, from column 0 to column 1, coloured by the bar's state in
// column 2, on an axis labelled in whole ticks of the symbol's price.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/text/NumberText.h"
#include "platform/mfc/CDC.h"

// The state sits in column 2 as a double. A bar outside the output, a missing record and an empty
// column all give -1, so a caller can pass an index past either end without checking it first.
int CTAIndFormula::GetBarState(int bar) const {
  const CTAOutputLine* rec = bar >= 0 && bar < GetOutputCount() ? GetOutputBar(bar) : nullptr;
  if (!rec) return -1;
  const double v = rec->GetValue(2);
  return v == TA_NO_VALUE ? -1 : static_cast<int>(v);
}

COLORREF CTAIndFormula::GetStateColor(int bar) {
  const int state = GetBarState(bar);
  const int id = state == 1 ? 28 : state == 2 ? 29 : state == 3 ? 259 : 21;
  return m_model ? m_model->GetColor(id) : 0;
}

// Words the state against the last earlier one that is neither missing nor 3, searching backwards
// from the bar. With states 3, 1, 1, 2 the last bar finds a 1 before it and gives text 41193,
// while the third finds its own state again and gives 41190.
CString CTAIndFormula::GetStateText(int bar) const {
  const int state = GetBarState(bar);
  if (state < 0 || state == 3) return tatext::NoValueText();
  if (state != 1 && state != 2) return CString();
  int before = -1;
  for (int b = bar - 1; b >= 0 && before < 0; --b) {
    const int s = GetBarState(b);
    if (s >= 0 && s != 3) before = s;
  }
  // 1 after 2 is a turn up, 2 after 1 a turn down; the first move counts as a turn.
  if (before < 0 || state != before) return tatext::Str(state == 1 ? 41192 : 41193);
  return tatext::Str(state == 1 ? 41190 : 41191);
}

// Widens m_max and m_min by a margin, picks the label step and fills m_labels; the bounds must
// hold the data's range on entry. An early return leaves bounds and step as they were, with no
// labels.
void CTAIndFormula::BuildStateScale(const RECT& area, int textHeight, const CStockKey* key) {
  m_labels.clear();
  const int height = area.bottom - 1 - area.top;
  if (!key || !key->IsQuoteValid() || textHeight <= 0 || textHeight >= height) return;
  if (m_max < m_min || (GetKind() == 1031 && !(m_max > m_min))) return;
  const int type = key->GetSymbolType();
  const double unit = std::pow(10.0, std::max(key->GetDecimalPt(), 0));
  double max = m_max, min = m_min, margin = 0;
  if (type == 17) {
    // These symbols trade in tens: the bounds and the margin stay whole tens.
    int64_t hi = static_cast<int64_t>(max), lo = static_cast<int64_t>(min);
    // As an upper bound 127 goes up to 130: 127 + 10 = 137, a tenth of it cut to 13, times 10. As
    // a lower bound it goes down to 120.
    if (hi % 10 != 0) hi = static_cast<int64_t>((hi + 10) * 0.1) * 10;
    if (lo % 10 != 0) lo = static_cast<int64_t>(lo * 0.1) * 10;
    const int64_t d = hi - lo;
    max = static_cast<double>(hi);
    min = static_cast<double>(lo);
    margin = static_cast<double>(d < 10 ? d * 50 / 100 : d < 40 ? d * 10 / 100 : d * 3 / 100);
    if (d <= 0) margin = key->FindSpread(1);
  } else {
    const double d = max - min;
    // The smaller the range, the larger the share added on either side: a range of 1000 gets 30,
    // 20 gets 2 and 6 gets 3.
    margin = d <= 0 ? key->FindSpread(1) : d < 10 ? d * 0.5 : d < 40 ? d * 0.1 : d * 0.03;
  }
  max += margin;
  if (min - margin >= 0) min -= margin;
  // Clamped before the cast, because a double beyond the range of int has no defined conversion.
  double step = key->FindSpread(static_cast<int>(std::clamp(max, -2e9, 2e9)));
  if (type != 6 && step > 0 && min / step >= 10000 && min / unit > 1000) step *= unit;
  // Labels a text row and a little apart at least.
  if (step > 0 && max > min && height > 0) {
    // Raises the step to the multiple of ticks that leaves room for a label. For 57970 to 59030 on
    // 120 rows a tick of 100 covers 11.3 rows; text 12 high needs 16, so the step becomes 200.
    const double rowsPerStep = height * step / (max - min);
    step *= std::ceil((textHeight + 4) / rowsPerStep);
    if (type == 17 && std::fmod(step, 10.0) != 0) step = (std::floor(step / 10) + 1) * 10;
  }
  CString t;
  t.Format("%f", step / unit);
  TrimTrailingZeros(t);
  const int decimals = CountDecimals(t);
  if (step > 0 && max > min) {
    // Starts one step below the highest multiple and goes on only while a full step still fits
    // above the minimum, which keeps labels off both ends. Step 200 between 57970 and 59030 gives
    // 58800, 58600, 58400 and 58200.
    for (double v = step * std::trunc(max / step) - step; v > min && v - step >= min; v -= step) {
      CString text;
      text.Format("%f", v / unit);
      TruncateDecimals(text, decimals);
      const int y = static_cast<int>((area.bottom - area.top) * (max - v) / (max - min) + 0.5 + area.top);
      m_labels.push_back({y, text});
    }
  }
  m_max = max;
  m_min = min;
  m_step = step;
}

void CTAIndFormula::DrawEmptyScale(CDC* dc, const RECT& area, CFont* font) {
  if (!dc) return;
  auto color = [this](int id) { return m_model ? m_model->GetColor(id) : 0; };
  CFontSelector sel(dc, font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(color(21));
  const CString text(GetKind() == 1031 ? "N/A" : "0");
  const int mid = area.top + (area.bottom - area.top) / 2;
  RECT r = {area.right + 2, area.top, area.right + 2 + dc->GetTextExtent(text).cx, area.bottom};
  dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  DrawDottedLine(dc, area.left, mid, area.right, mid, 170, color(73), color(20));
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

// The arguments first and last fix the horizontal mapping, while end bounds the loop. It must not
// exceed the output's bar count, because each record is read directly.
void CTAIndFormula::DrawStateBoxes(CDC* dc, const RECT& plot, int first, int last, int end, double top,
                                   double bottom, int bodyWidth) {
  if (!dc || !m_model) return;
  const std::vector<GoxHistData>& raw = m_model->GetCalcBars();
  if (raw.empty()) return;
  // A line-break axis of two ticks or less has nothing to place the boxes on.
  const bool flat = GetKind() == 1031 && top - bottom <= 2;
  const COLORREF bg = m_model->GetColor(0);
  for (int p = std::max(first, 0); p < end && p < static_cast<int>(raw.size()); p++) {
    const CTAOutputLine* rec = GetOutputBar(p);
    double v0 = rec->GetValue(0), v1 = rec->GetValue(1);
    if (v0 == TA_NO_VALUE || !IsValidValue(v0, 0)) continue;
    const GoxHistData& g = raw[static_cast<size_t>(p)];
    if (!(g.nClose > 0 && g.nOpen > 0 && g.nHigh > 0 && g.nLow > 0)) continue;
    if (v1 == TA_NO_VALUE) v1 = v0;
    if (flat) v0 = v1 = 0;
    const int x = TABarToX(plot, p, first, last), left = x - bodyWidth / 2;
    const int y0 = TAValueToYLinear(v0, plot, top, bottom), y1 = TAValueToYLinear(v1, plot, top, bottom);
    RECT box = {left, std::min(y0, y1), left + bodyWidth, std::max(y0, y1)};
    if (box.bottom == box.top) box.bottom += 1;
    const COLORREF c = GetStateColor(p);
    dc->FillSolidRect(&box, c);
    // The full colour stays as a one-pixel frame around a fill halfway to colour 0. A box up to
    // two pixels wide or high has no inside to fill.
    if (box.bottom - box.top > 2 && box.right - box.left > 2)
      dc->FillSolidRect(box.left + 1, box.top + 1, box.right - box.left - 2, box.bottom - box.top - 2,
                        RGB((GetRValue(c) + GetRValue(bg)) / 2, (GetGValue(c) + GetGValue(bg)) / 2,
                            (GetBValue(c) + GetBValue(bg)) / 2));
  }
}
