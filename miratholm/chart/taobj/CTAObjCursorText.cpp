// The texts of the inspector tool and the bar tip: the anchor's bar as lines of label and value
// (date, time, name, prices, change), the indicators' values at that bar, and a one-line
// description of the bar.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

namespace {

using tatext::Str;
using tatext::NoValueText;
using tatext::DisplayDate;

// The row of the anchor's date and time among the rows holding data; -1 for none.
int FindCursorBar(int freq, const CTAInstantSeries* bars, const CToolAnchor& anchor) {
  // A missing series or one without data gives -1, so callers may cast the data pointer unchecked
  // as long as they read rows only when the result is not negative.
  if (!bars || !bars->GetData()) return -1;
  return FindBarByDateTime(freq, anchor.date, anchor.time, static_cast<const GoxHistData*>(bars->GetData()),
                           std::min(bars->GetCountWithOffset(), bars->GetCountWithStart()));
}

}  // namespace

// Appends to the caller's list without clearing it and returns how many lines were added. The main
// lines come first, then the indicators' lines. A null series needs no test here because both
// helpers return 0 for it.
int CTAObj::GetInspectorText(CStockKey* key, int area, const CToolAnchor& anchor, std::vector<CInspectLine>* lines,
                             int colourOption, int findOption) {
  if (anchor.barOffset < 0 || !lines) return 0;
  CTASeriesRef s = GetKSeries();
  int n = AddMainCursorLines(key, s.get(), area, anchor, lines, colourOption, findOption);
  n += AddTACursorLines(key, s.get(), area, anchor, lines, findOption);
  return n;
}

// Mixes two sources: the four prices come from the anchor, while date, time and volume come from
// the series row found by position. On an early return the output string keeps its former content.
void CTAObj::FormatBarTip(CStockKey* key, const CToolAnchor& anchor, CString* out) const {
  CTASeriesRef s = GetKSeries();
  if (!out || !s || !s->GetData() || s->GetCountWithOffset() <= 0) return;
  int row = s->GetCount() + anchor.barOffset;
  // A position past the last row falls back to the last one: with 103 rows, row 105 becomes 102.
  if (row >= s->GetCountWithOffset()) row = s->GetCountWithOffset() - 1;
  if (row < 0 || row >= s->GetCountWithStart()) return;
  const GoxHistData& b = static_cast<const GoxHistData*>(s->GetData())[row];
  // Dates are yyyymmdd and times hhmmss, so 93005 splits into 9, 30 and 5 by the divisions below.
  const int date = DisplayDate(b), time = b.nTime;
  const int freq = GetFreq(key);
  CString when;
  if (CFrequencyUtility::IsMin(freq))
    when.Format(Str(41200), date % 100, time / 10000, time / 100 % 100);
  else if (CFrequencyUtility::IsTick(freq))
    when.Format(Str(41201), date % 100, time / 10000, time / 100 % 100, time % 100);
  else
    when.Format(Str(43760), date / 10000, date / 100 % 100, date % 100);
  CString name, prices[4];
  const int values[4] = {anchor.open, anchor.high, anchor.low, anchor.close};
  if (key) {
    key->GetName(name);
    for (int k = 0; k < 4; ++k) key->GetPriceString(values[k], prices[k], 0);
  }
  CString volume;
  // The volume is multiplied by the lot size beforehand, hence the lot argument of 1; it also
  // serves as its own reference.
  if (key) FormatVolumeScaleValue(key, b.dVolume * m_nLotSize, b.dVolume * m_nLotSize, 1, &volume);
  out->Format(Str(43754), static_cast<LPCSTR>(name), static_cast<LPCSTR>(when), static_cast<LPCSTR>(prices[0]),
              static_cast<LPCSTR>(prices[1]), static_cast<LPCSTR>(prices[2]), static_cast<LPCSTR>(prices[3]),
              static_cast<LPCSTR>(volume));
}

// Looks the bar up by date and time and also stores the position in m_nCursorBar. A daily bar in
// area 0 gives nine lines: date, name, four prices, change, percent and value; a minute or tick
// bar adds the time.
int CTAObj::AddMainCursorLines(CStockKey* key, const CTAInstantSeries* bars, int area, const CToolAnchor& anchor,
                               std::vector<CInspectLine>* lines, int colourOption, int findOption) {
  if (!key || !bars || !lines) return 0;
  m_nCursorBar = bars->GetCount() + anchor.barOffset;
  const int freq = GetFreq(key);
  const int i = FindCursorBar(freq, bars, anchor);
  const auto* rec = static_cast<const GoxHistData*>(bars->GetData());
  // These values stand when no row matches: the anchor's own date and time are shown, and the zero
  // prices turn into the no-value text.
  int date = anchor.date, time = anchor.time, open = 0, high = 0, low = 0, close = 0, prev = 0;
  if (i >= 0) {
    date = DisplayDate(rec[i]);
    time = rec[i].nTime;
    open = rec[i].nOpen;
    high = rec[i].nHigh;
    low = rec[i].nLow;
    close = rec[i].nClose;
    prev = i > 0 ? rec[i - 1].nClose : 0;
  }
  const COLORREF text = GetColor(21);
  // The date and time keep the text colour; the inspector's own find mode marks the rest.
  const COLORREF values = findOption == 4 ? GetColor(colourOption ? 223 : 222) : text;
  const size_t before = lines->size();
  const CString none = NoValueText();
  CString v;
  v.Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  lines->push_back({Str(39003), v, text, CString()});
  if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq)) {
    v.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    lines->push_back({CString(), v, text, CString()});
  }
  CString name;
  key->GetName(name);
  lines->push_back({Str(39016), name, values, CString()});
  const int prices[4] = {open, high, low, close};
  for (int k = 0; k < 4; ++k) {
    v = none;
    if (prices[k] > 0) key->GetPriceString(prices[k], v, 1);
    // The label ids run from 41051 in the order of the prices array, so reordering the array would
    // put prices under wrong labels.
    lines->push_back({Str(41051 + k), v, values, CString()});
  }
  CString change = none, percent = none;
  if (prev > 0) {
    key->GetPriceString(close - prev, change, 1);
    // A close of 10500 after 10000 gives 500 * 100.0 / 10000 = 5.0; the test above keeps the
    // divisor from being zero.
    percent.Format(Str(41066), (close - prev) * 100.0 / prev);
  }
  lines->push_back({Str(41064), change, values, CString()});
  lines->push_back({Str(41065), percent, values, CString()});
  if (area == 0) {
    double scale = 1.0;
    // Prices are integers scaled by the symbol's decimals: with two decimals the scale is 100 and
    // a value of 12345 stands for 123.45.
    for (int d = key->GetDecimalPt(); d > 0; --d) scale *= 10.0;
    v.Format("%.*f", m_nAreaDecimals[0], anchor.value / scale);
    lines->push_back({Str(39018), v, values, CString()});
  }
  return static_cast<int>(lines->size() - before);
}

int CTAObj::AddTACursorLines(CStockKey* key, const CTAInstantSeries* bars, int area, const CToolAnchor& anchor,
                             std::vector<CInspectLine>* lines, int) {
  if (!key || !bars || !lines) return 0;
  const int freq = GetFreq(key);
  const int i = FindCursorBar(freq, bars, anchor);
  bool valid = false;
  if (i >= 0) {
    const GoxHistData& b = static_cast<const GoxHistData*>(bars->GetData())[i];
    // One zero price or a zero date makes the bar not valid. Main indicators and sub indicators of
    // kind 3001 and up then get row -1, while lower kinds still get the row found.
    valid = b.nDate != 0 && b.nOpen != 0 && b.nHigh != 0 && b.nLow != 0 && b.nClose != 0;
  }
  const int decimals = key->GetDecimalPt();
  int total = 0;
  auto append = [&](const std::vector<TAInspectorRow>& rows) {
    for (const TAInspectorRow& r : rows) lines->push_back({r.name, r.value, r.color, CString()});
    total += static_cast<int>(rows.size());
  };
  for (auto& ind : m_vecMainTA) {
    std::vector<TAInspectorRow> rows;
    ind->GetInspectorLines(key, valid ? i : -1, decimals, &rows, 1);
    append(rows);
  }
  for (size_t k = 0; k < m_vecSubTA.size(); ++k) {
    CTAIndicator& ind = *m_vecSubTA[k];
    std::vector<TAInspectorRow> rows;
    ind.GetInspectorLines(key, ind.GetKind() < 3001 ? i : (valid ? i : -1), decimals, &rows, 1);
    append(rows);
    // Sub areas count from 1, so area 1 is m_vecSubTA[0]; area 0 is the main chart and matches
    // none here.
    if (static_cast<int>(k) + 1 != area) continue;
    CString v = ind.GetOutputCount() > 0 ? ind.FormatValueText(key, anchor.value, 0, decimals, TRUE) : NoValueText();
    lines->push_back({Str(39018), v, GetColor(21), CString()});
    ++total;
  }
  return total;
}

// Fills the output fields of the request. The matched bar's date and time go in first, so a sub
// area beyond the list leaves those two set but no texts or points.
void CTAObj::CalcCursorValueText(TACursorTextRequest& r) const {
  auto* settings = dynamic_cast<CKChartModeData*>(m_pModeData);
  if (!r.key || !settings) return;
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData() || r.area < 0) return;
  const int freq = GetFreq(r.key);
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const int i = FindBarByDateTime(freq, r.date, r.time, rec,
                                  std::min(s->GetCountWithOffset(), s->GetCountWithStart()));
  r.outDate = r.date;
  r.outTime = r.time;
  if (i >= 0) {
    r.outDate = DisplayDate(rec[i]);
    r.outTime = rec[i].nTime;
  }
  int y = 0;
  if (r.area >= 1) {
    if (r.area > static_cast<int>(m_vecSubTA.size())) return;
    CTAIndicator& ind = *m_vecSubTA[static_cast<size_t>(r.area - 1)];
    y = ind.ValueToY(r.areaRect, r.value);
    r.valueText = ind.GetOutputCount() > 0 ? ind.FormatAxisValue(r.key, r.value) : NoValueText();
  } else {
    double scale = 1.0;
    for (int d = r.key->GetDecimalPt(); d > 0; --d) scale *= 10.0;
    r.valueText.Format("%.*f", m_nAreaDecimals[0], r.value / scale);
    y = ValueToY(r.value, r.areaRect, GetAreaMax(0), GetAreaMin(0), settings->GetCoordType() == 2);
  }
  r.valuePt = {r.valueX, y};
  const int d = r.outDate, t = r.outTime;
  // Intraday dates leave out the year and seconds: 20240315 at 93005 gives 03/15 09:30, while
  // other frequencies give 2024/03/15.
  if (d == 0)
    r.dateText = NoValueText();
  else if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq))
    r.dateText.Format("%02d/%02d %02d:%02d", d / 100 % 100, d % 100, t / 10000, t / 100 % 100);
  else
    r.dateText.Format("%d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
  r.datePt = {BarToX(r.areaRect, r.position, r.first, r.last), r.dateBaseY + 2};
}
