// The data inspector's lines for the bar a tool anchor rests on.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"

namespace {

using tatext::Str;
using tatext::NoValueText;
using tatext::DisplayDate;

void AppendRows(CInspectGroup* group, const std::vector<TAInspectorRow>& rows) {
  for (const TAInspectorRow& r : rows) group->push_back({r.name, r.value, r.color, CString()});
}

}  // namespace

// Groups leave in a fixed order: the price group, one group shared by the overlays, then one for
// each sub-indicator. The first two are pushed even when their helper returns 0 for a missing key
// or series, so their positions do not shift. The result counts rows, not groups.
int CTAObj::GetInspectorLines(CStockKey* key, int, const CToolAnchor& anchor, std::vector<CInspectGroup>* groups,
                              int chartType) {
  if (anchor.barOffset < 0 || !groups) return 0;
  CTASeriesRef s = GetKSeries();
  CInspectGroup price, main;
  int total = AddPriceInspectorLines(key, s.get(), anchor, &price, chartType);
  groups->push_back(price);
  total += AddMainInspectorLines(key, s.get(), anchor, &main, chartType);
  groups->push_back(main);
  total += AddSubInspectorLines(key, s.get(), anchor, groups, chartType);
  return total;
}

namespace {

// Looks the bar up by the anchor's date and time, not by its offset, within the rows that both
// counts cover. Without a series or data the answer is -1, which the callers treat as no bar.
int FindAnchorBar(int freq, const CTAInstantSeries* bars, const CToolAnchor& anchor) {
  if (!bars || !bars->GetData()) return -1;
  return FindBarByDateTime(freq, anchor.date, anchor.time, static_cast<const GoxHistData*>(bars->GetData()),
                           std::min(bars->GetCountWithOffset(), bars->GetCountWithStart()));
}

}  // namespace

int CTAObj::AddPriceInspectorLines(CStockKey* key, const CTAInstantSeries* bars, const CToolAnchor& anchor,
                                   CInspectGroup* group, int) {
  if (!key || !bars || !group) return 0;
  // The cursor bar comes from the anchor's offset alone and is set before the lookup, so it moves
  // even when no bar matches the anchor's date and time.
  m_nCursorBar = bars->GetCount() + anchor.barOffset;
  const int freq = GetFreq(key);
  const int i = FindAnchorBar(freq, bars, anchor);
  const auto* rec = static_cast<const GoxHistData*>(bars->GetData());
  // Date and time start from the anchor, so the first row still shows a moment when no bar is
  // found.
  int date = anchor.date, time = anchor.time, open = 0, high = 0, low = 0, close = 0, prevClose = 0;
  double volume = 0;
  const bool found = i >= 0;
  const bool hasPrev = found && i > 0;
  if (found) {
    const GoxHistData& b = rec[i];
    date = b.nDate2 > 0 ? b.nDate2 : b.nDate;
    time = b.nTime;
    open = b.nOpen;
    high = b.nHigh;
    low = b.nLow;
    close = b.nClose;
    volume = b.dVolume;
    if (hasPrev) prevClose = rec[i - 1].nClose;
  }
  const COLORREF color = GetColor(21);
  const CString none = NoValueText();
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  CString text;
  // The packed time is split by division: 93005 gives 9, 930 % 100 = 30 and 5, shown as 09:30:05.
  // Other frequencies split the packed date the same way.
  if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq))
    text.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
  else
    text.Format("%02d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  group->push_back({Str(39003), text, color, CString()});
  // The order is fixed by the labels: entry k is shown under text 41051 + k.
  const int prices[4] = {open, high, low, close};
  for (int k = 0; k < 4; ++k) {
    CString v = none;
    if (IsValidPrice(prices[k], type, sub)) key->GetPriceString(prices[k], v, 1);
    group->push_back({Str(41051 + k), v, color, CString()});
  }
  CString change = none;
  // The bar before must be loaded and both closes valid; otherwise the row keeps the no-value text
  // instead of a meaningless difference.
  if (hasPrev && IsValidPrice(close, type, sub) && IsValidPrice(prevClose, type, sub))
    key->GetPriceString(close - prevClose, change, 1);
  group->push_back({Str(41064), change, color, CString()});
  CString vol = none;
  if (volume >= 0 && volume != -2147483648.0) {
    // The reference is never below the largest volume in view, so every bar shares one unit.
    const double reference = std::max(volume, m_dVolMax);
    CString unit;
    vol.Empty();
    FormatVolumeScaleValue(key, volume, reference, m_nLotSize, &vol);
    // The unit is picked from the same reference that scaled the number, so the two agree: with a
    // volume of 300, a view maximum of 12000 and a lot size of 1000, it is the unit for 12000000.
    GetVolumeUnitTextByValue(key, reference * m_nLotSize, unit);
    vol += unit;
  }
  group->push_back({Str(41058), vol, color, CString()});
  return static_cast<int>(group->size());
}

int CTAObj::AddMainInspectorLines(CStockKey* key, const CTAInstantSeries* bars, const CToolAnchor& anchor,
                                  CInspectGroup* group, int) {
  if (!key || !bars || !group) return 0;
  int i = FindAnchorBar(GetFreq(key), bars, anchor);
  if (i >= 0) {
    const GoxHistData& b = static_cast<const GoxHistData*>(bars->GetData())[i];
    const int date = DisplayDate(b);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    // A bar without a date or with an invalid price is handled as if none had matched: the
    // overlays are still asked, but with index -1.
    if (date < 1 || !IsValidPrice(b.nOpen, type, sub) || !IsValidPrice(b.nHigh, type, sub) ||
        !IsValidPrice(b.nLow, type, sub) || !IsValidPrice(b.nClose, type, sub))
      i = -1;
  }
  int total = 0;
  for (auto& ind : m_vecMainTA) {
    std::vector<TAInspectorRow> rows;
    ind->GetInspectorLines(key, i, key->GetDecimalPt(), &rows, 1);
    // Each overlay has room for twenty lines.
    if (rows.size() > 20) rows.resize(20);
    total += static_cast<int>(rows.size());
    AppendRows(group, rows);
  }
  return total;
}

// Each sub-indicator gets a group of its own, pushed even when it has no rows, so the groups
// follow the order of m_vecSubTA. When no bar matches, the index -1 is passed on to the
// indicators.
int CTAObj::AddSubInspectorLines(CStockKey* key, const CTAInstantSeries* bars, const CToolAnchor& anchor,
                                 std::vector<CInspectGroup>* groups, int) {
  if (!key || !bars || !groups) return 0;
  const int i = FindAnchorBar(GetFreq(key), bars, anchor);
  int total = 0;
  for (auto& ind : m_vecSubTA) {
    std::vector<TAInspectorRow> rows;
    ind->GetInspectorHeader(&rows);
    ind->GetInspectorLines(key, i, key->GetDecimalPt(), &rows, 1);
    // Room for ten lines in all.
    if (rows.size() > 10) rows.resize(10);
    CInspectGroup group;
    AppendRows(&group, rows);
    total += static_cast<int>(group.size());
    groups->push_back(group);
  }
  return total;
}
