/*
 * Holds what one chart calculates from and lays out: the repaired bars, the data series, the main
 * and sub-chart indicators, the areas' value ranges and the title rectangles. Series are looked up
 * by data type and text, and an indicator's kind and parameter text lead to the series it reads.
 * Ranges and titles are worked out from the indicators in the lists, so the lists and series have
 * to be filled first. Sub-chart areas are numbered 1 to 6 with 0 as the main chart, while the
 * sub-chart list counts from 0, hence the i - 1 throughout.
 */
#include "miratholm/chart/taobj/CTAObj.h"

#include "miratholm/common/style/PaintStepTimer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "platform/win32/codepage.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

CTAObj::CTAObj() { m_vecKData.reserve(500); }

// The instant bars are a raw array owned by this object, so SetInstantBuffer, ClearSeries and this
// destructor are the places that free it.
CTAObj::~CTAObj() { delete[] m_pInstantK; }

COLORREF CTAObj::GetColor(int entry) const { return m_pColorScheme ? m_pColorScheme->GetColor(entry) : 0; }

// The frequency the chart really reads, which can differ from the one in the settings. Without
// settings it is 8, the day bars. An adjusted frequency lies 3 above its plain form; without a key
// it is kept, as nothing tells whether factors exist.
int CTAObj::GetFreq(const CStockKey* key) const {
  if (!m_pModeData) return 8;
  const int freq = m_pModeData->GetFreqType();
  // A tick chart drawn as bars of a kind that has no tick form shows day bars.
  if (auto* kchart = dynamic_cast<CKChartModeData*>(m_pModeData); kchart && CFrequencyUtility::IsTick(freq)) {
    const int type = kchart->GetChartType(freq);
    if (type == 4 || type == 6) return 8;
  }
  // A symbol without ex-date factors has no adjusted form: the plain frequency.
  if (key && !key->IsAdjustDataAvailable() && CFrequencyUtility::IsAdjustDWM(freq)) return freq - 3;
  return freq;
}

int CTAObj::TodayOf(const CStockKey* key) {
  if (!key) return 0;
  int d = key->GetTradingDate();
  // Any negative date, the most negative int included, becomes 0, which stands for no date.
  return d == static_cast<int>(0x80000000) || d < 0 ? 0 : d;
}

// ---- Data series ------------------------------------------------------------------------------

CTASeriesRef CTAObj::FindSeries(int dataType, const char* name, int* index) const {
  // The first match wins. A null name accepts any text, whereas an empty one matches only a series
  // with empty text. The index is written only on a match, so callers set it to a known value
  // beforehand.
  for (size_t i = 0; i < m_vecSeries.size(); i++) {
    const CTASeriesRef& s = m_vecSeries[i];
    if (s->GetDataType() != dataType) continue;
    if (name && std::strcmp(static_cast<LPCSTR>(s->GetText()), name) != 0) continue;
    if (index) *index = static_cast<int>(i);
    return s;
  }
  return {};
}

BOOL CTAObj::AddSeries(CStockKey*, int kind, const char* name, const void* records, int, int storageKind, int start,
                       int offset, int count) {
  int type = kind == 0 ? 0 : GetTADataType(kind);
  CString text(name ? name : "");
  try {
    // The new series is built before the old one is looked up, so when memory runs out here the
    // old one stays. Kinds that share a data type share a series: kinds 1 to 4 all give type 1,
    // and with equal text the later one replaces the earlier. The replacement goes to the end of
    // the list, so indexes kept from before no longer hold.
    auto s = std::make_shared<CTAInstantSeries>(type, text, storageKind, start, offset, count, records);
    int at = -1;
    if (FindSeries(type, text, &at)) m_vecSeries.erase(m_vecSeries.begin() + at);
    m_vecSeries.push_back(std::move(s));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CTAObj::RemoveSeries(CStockKey*, int index) {
  if (index < 0 || index >= static_cast<int>(m_vecSeries.size())) return FALSE;
  // The quote library keeps no per-chart series, so there is nothing to drop there.
  m_vecSeries.erase(m_vecSeries.begin() + index);
  return TRUE;
}

// Empties the indicator lists along with the series and the instant bars; -1 in the first and last
// index marks that there is no instant range. A series that someone still holds by reference lives
// on until that reference goes.
void CTAObj::ClearSeries(CStockKey*, BOOL) {
  m_vecMainTA.clear();
  m_vecSubTA.clear();
  delete[] m_pInstantK;
  m_pInstantK = nullptr;
  m_nInstantKAlloc = m_nInstantKUsed = m_nInstantCount = 0;
  m_nInstantFirst = m_nInstantLast = -1;
  m_vecSeries.clear();
}

void CTAObj::ResetData(CStockKey* key, BOOL drop) {
  ClearSeries(key, drop);
  m_vecValueLabel.clear();
  m_vecAxisLabel.clear();
  m_nBarCount = 0;
}

// Indexes of the window's first and last slot, empty slots included: count 100 and start 50 give
// 100 and 149. Without a bar series both outputs keep what the caller put there.
void CTAObj::GetViewRange(int* first, int* last) const {
  CTASeriesRef s = GetKSeries();
  if (!s) return;
  if (first) *first = s->GetCount();
  if (last) *last = s->GetCount() + s->GetStart() - 1;
}

// Copies the bars and repairs the copy so that calculations meet no invalid price. The order
// matters: a bad open takes the previous close, a bad close takes the open, and high and low then
// fall back on the close. After a close of 105, a bar with neither a valid open nor a valid close
// gets 105 for both.
BOOL CTAObj::SetCalcBars(const GoxHistData* records, int count, const CStockAttr* attr) {
  if (!records || count <= 0 || !attr) return FALSE;
  int type = attr->GetSymbolType(), sub = attr->GetSubType();
  m_vecKData.reserve(static_cast<size_t>(std::max(count, 500)));
  m_vecKData.assign(records, records + count);
  m_calcViewHoldsBars = false;
  // The first valid close seeds the carried price, so bad bars at the very start have something to
  // take; it stays 0 when no bar has a valid close.
  int carried = 0;
  for (const GoxHistData& r : m_vecKData)
    if (IsPositiveValue(r.nDate) && IsValidPrice(r.nClose, type, sub)) {
      carried = r.nClose;
      break;
    }
  bool allZero = true;
  for (GoxHistData& r : m_vecKData) {
    if (!IsPositiveValue(r.nDate)) {
      allZero = false;
      continue;
    }
    if (!IsValidPrice(r.nOpen, type, sub)) r.nOpen = carried;
    if (!IsValidPrice(r.nClose, type, sub)) r.nClose = r.nOpen;
    if (!IsValidPrice(r.nHigh, type, sub)) r.nHigh = r.nClose;
    r.nHigh = std::max({r.nOpen, r.nHigh, r.nLow, r.nClose});
    if (!IsValidPrice(r.nLow, type, sub)) r.nLow = r.nClose;
    r.nLow = std::min({r.nOpen, r.nHigh, r.nLow, r.nClose});
    // An invalid volume becomes 0 before the test below, or it would count as volume.
    if (!IsValidNonNegative(r.dVolume)) r.dVolume = 0.0;
    if (r.dVolume != 0.0) allZero = false;
    carried = r.nClose;
  }
  m_bHasVolume = allZero ? FALSE : TRUE;
  return TRUE;
}

// ---- Periods and buffers ----------------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a yyyymmdd date; false when it is no calendar day from 1970 on.
bool DayNumber(int date, long& days) {
  // The date splits by its decimal digits: 20240229 gives 2024, 2 and 29, which passes because
  // 2024 is a leap year.
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1970 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > len[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  // Years are counted from March, which puts the leap day at the end of the year and leaves
  // January and February to the year before. For 20240301, era is 5, yoe 24, doy 0 and doe 8766,
  // so days is 5 * 146097 + 8766 - 719468 = 19783.
  int yy = m <= 2 ? y - 1 : y;
  long era = yy / 400;
  long yoe = yy - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  days = era * 146097 + doe - 719468;
  return true;
}

}  // namespace

BOOL CTAObj::IsSameAdjustPeriod(const CStockKey* key, int a, int b, BOOL againstHistory) const {
  long da = 0, db = 0;
  // A date that is missing or no calendar day cannot show a change of period, so it counts as the
  // same one.
  if (a == 0 || b == 0 || a == 19700101 || b == 19700101 || !DayNumber(a, da) || !DayNumber(b, db)) return TRUE;
  int f = GetFreq(key);
  bool same;
  // Both days are moved back to their Sunday and compared. Friday 20240301 is day 19783 and goes
  // back 5 to 19778; Monday 20240304 is day 19786 and goes back 1 to 19785, so the weeks differ.
  if (CFrequencyUtility::IsWAdjustW(f)) {
    // 1970-01-01 was a Thursday: day 0 has weekday 4 (Sunday 0); weeks run Sunday to Saturday.
    same = da - (da + 4) % 7 == db - (db + 4) % 7;
  } else if (CFrequencyUtility::IsMAdjustM(f)) {
    // Dropping the day keeps the year in the comparison: 202403 and 202303 are different months.
    same = a / 100 == b / 100;
  } else if (CFrequencyUtility::IsDAdjustD(f)) {
    same = a == b;
  } else {
    return FALSE;
  }
  // Against the history, two different periods still pass when neither date is later than the
  // history's last one.
  if (!againstHistory || same) return same ? TRUE : FALSE;
  return a <= m_nHistLastDate && b <= m_nHistLastDate ? TRUE : FALSE;
}

// Drops the first n records and zeroes the n slots freed at the end: A B C D E shifted by 2
// becomes C D E 0 0. The ranges overlap, hence memmove. An n above length changes nothing.
void CTAObj::ShiftRecordsLeft(void* buffer, int length, int n, int size) {
  if (!buffer || length < 0 || n < 0 || length - n < 0) return;
  auto* p = static_cast<unsigned char*>(buffer);
  size_t sz = static_cast<size_t>(size);
  std::memmove(p, p + static_cast<size_t>(n) * sz, static_cast<size_t>(length - n) * sz);
  std::memset(p + static_cast<size_t>(length - n) * sz, 0, static_cast<size_t>(n) * sz);
}

// Both indexes are included, so 3 to 7 copies five bars and dest needs room for them. A range
// reaching past the used bars copies nothing at all, not a part.
void CTAObj::CopyInstantRange(GoxHistData* dest, int first, int last) const {
  if (!dest || !m_pInstantK || first < 0 || last < first || last >= m_nInstantKUsed) return;
  std::memcpy(dest, m_pInstantK + first, static_cast<size_t>(last - first + 1) * sizeof(GoxHistData));
}

// The new array is allocated before the old one is freed, so a failure leaves the old buffer in
// place. The new bars start zeroed; the old ones are not carried over.
BOOL CTAObj::SetInstantBuffer(int alloc) {
  GoxHistData* p = nullptr;
  try {
    p = new GoxHistData[static_cast<size_t>(alloc)]();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  delete[] m_pInstantK;
  m_pInstantK = p;
  m_nInstantKAlloc = alloc;
  return TRUE;
}

// ---- Indicator lists --------------------------------------------------------------------------

void CTAObj::ClearTALists() {
  m_vecMainTA.clear();
  m_vecSubTA.clear();
}

// Keeps the indicators in their lists and clears only their outputs, whereas ClearTALists removes
// the indicators themselves.
void CTAObj::ResetTAOutputs() {
  for (auto& i : m_vecMainTA) i->ClearOutput();
  for (auto& i : m_vecSubTA) i->ClearOutput();
}

int CTAObj::GetLongestPeriod() const {
  int n = 0;
  for (const auto& i : m_vecMainTA) n = std::max(n, i->GetLongestPeriod());
  for (const auto& i : m_vecSubTA) n = std::max(n, i->GetLongestPeriod());
  return n;
}

// ---- Indicator names and sub-chart ranges -----------------------------------------------------

CString CTAObj::GetSubTATitleParam(const CSubChartSetting* sub) {
  // The result also names the series in RegisterSubTADataTypes, so its form has to stay stable.
  // Kinds not handled below give an empty name.
  CString name;
  if (!sub) return name;
  const int kind = sub->GetKind(1);
  const CString text = sub->GetParamText();
  if (text.IsEmpty()) return name;
  if (kind == 37) {
    int type = 0;
    // The name joins the symbol and its looked-up type, such as "ABC,1" for text ABC of type 1; if
    // the lookup fails it stays empty.
    if (g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, text, CString(), &type)) name.Format("%s,%d", text.GetString(), type);
  } else if (kind == 38 || kind == 39 || kind == 40 || kind == 46) {
    name = text;
  }
  return name;
}

BOOL CTAObj::RegisterSubTADataTypes(CStockKey* key, BOOL add) {
  auto* settings = dynamic_cast<CKChartModeData*>(m_pModeData);
  if (!key || !settings) return FALSE;
  const int freq = GetFreq(key);
  if (!add) {
    // Only the series this chart registered go, whatever the settings hold since: the key counts
    // every chart's registrations, and taking back one this chart does not hold (a second remove,
    // or a remove after a load that failed before it registered) would end another chart's.
    if (key == m_registeredKey) {
      // Each entry carries the frequency it was registered with, so removal matches even when
      // GetFreq has since changed.
      for (const TADataReg& r : m_registered) key->RemoveTADataType(r.type, r.freq, r.name);
      m_registered.clear();
      m_registeredKey = nullptr;
    }
    return TRUE;
  }
  if (m_registeredKey && m_registeredKey != key) m_registered.clear();
  for (int slot = 0; slot < 6; ++slot) {
    const CSubChartSetting* sub = settings->GetSubChartSetting(settings->GetFreq(), slot);
    // Slots registered before this return stay in m_registered, so a later remove still takes them
    // back.
    if (!sub) return FALSE;
    const int kind = sub->GetKind(1);
    if (kind == 0 || kind >= 219) continue;
    const int type = GetTADataType(kind);
    const CString name = GetSubTATitleParam(sub);
    key->AddTADataType(type, freq, name, nullptr);
    m_registered.push_back({type, freq, name});
    m_registeredKey = key;
  }
  return TRUE;
}

namespace {

// Digits after the point of a step printed with "%f", trailing zeros cut.
int StepDecimals(double step) {
  // 0.25 prints as "0.250000", is cut to "0.25" and gives 2; 5 prints as "5.000000" and gives 0.
  // "%f" prints six decimals, so the result is at most 6.
  CString text;
  text.Format("%f", step);
  const int point = text.Find('.');
  if (point < 0) return 0;
  int end = text.GetLength();
  while (end > point + 1 && text[end - 1] == '0') --end;
  return end - point - 1;
}

}  // namespace

BOOL CTAObj::CalcSubChartRange(CStockKey* key, int i, const RECT& area, int textHeight, double* max, double* min,
                               int* labelCount) {
  if (i < 1 || i > 6 || i - 1 >= static_cast<int>(m_vecSubTA.size())) return FALSE;
  CTAIndicator& ind = *m_vecSubTA[static_cast<size_t>(i - 1)];
  // The range 1 to -1 is set first and stays when there is no data or the indicator's scale is not
  // taken, so the area has a usable span in either case. The call then still returns TRUE.
  SetAreaMax(i, 1.0);
  SetAreaMin(i, -1.0);
  double top = 1.0, bottom = -1.0;
  int labels = 0;
  const int type = GetTADataType(ind.GetKind());
  CTASeriesRef s = type == 0 ? GetKSeries() : FindSeries(type, ind.GetParamText());
  if (key && s && s->GetCount() + s->GetOffset() > 0) {
    ind.CalcScale(s->GetCount(), s->GetStart() + s->GetCount() - 1, area, textHeight, key->GetDecimalPt(), key);
    labels = ind.GetScaleLabelCount();
    // Kind 1031 keeps the default range while its own span is 2 or less, and a maximum below the
    // minimum is refused for every kind. The label count is passed on even then.
    if (!(ind.GetKind() == 1031 && ind.GetMax() - ind.GetMin() <= 2) && ind.GetMax() >= ind.GetMin()) {
      top = ind.GetMax();
      bottom = ind.GetMin();
      if (ind.GetKind() == 2001) {
        m_dVolMax = top;
        m_dVolMin = bottom;
      }
      // One digit more than the step needs: a step of 0.25 gives 3.
      m_nAreaDecimals[i] = StepDecimals(ind.GetStep()) + 1;
      SetAreaMax(i, top);
      SetAreaMin(i, bottom);
    }
  }
  if (max) *max = top;
  if (min) *min = bottom;
  if (labelCount) *labelCount = labels;
  return TRUE;
}

// ---- Titles -----------------------------------------------------------------------------------

namespace {

// An empty target takes the rectangle whole; uniting with a zeroed one would stretch the result to
// the corner at 0,0.
void Unite(RECT& into, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (into.right <= into.left || into.bottom <= into.top) {
    into = r;
    return;
  }
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

CSize Extent(CFontRef* font, CDC* dc, const char* text) { return font ? font->CalcTextSize(dc, text) : CSize(0, 0); }

}  // namespace

// Adds the main chart's titles to the rectangle the caller passes in, so that one must be
// initialised. The early returns leave it and m_rcTitle[0] unchanged.
void CTAObj::CalcMainChartTATitle(CDC* dc, CStockKey* key, CModeData* settings, const RECT& area, int decimals,
                                  RECT* titles) {
  CTASeriesRef s = GetKSeries();
  if (!dc || !key || !settings || !s) return;
  const int n = s->GetCountWithOffset();
  if (n == 0) return;
  CFontRef* textFont = settings->GetSmallerFont(0);
  CFontRef* digitFont = settings->GetSmallerFont(1);
  const CSize nine = Extent(digitFont, dc, "9");
  const int h = nine.cy, d = nine.cx;
  const RECT inner = {area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
  RECT r = {inner.left, inner.top, inner.right, inner.top + h};
  RECT all = {};
  BOOL fits = FALSE;
  int line = 0;
  for (size_t idx = 0; idx < m_vecMainTA.size(); ++idx) {
    CTAIndicator& ind = *m_vecMainTA[idx];
    const int kind = ind.GetKind();
    // Kinds 3001 to 3006 continue to the right of the titles so far, two digit widths on. Kinds
    // 3007 to 3011 open a new line: with h 12 and area.top 0, the first line runs from 2 to 14 and
    // the next from 16 to 28.
    if (idx > 0 && kind >= 3001 && kind <= 3006) {
      r.left = (all.right > all.left ? all.right : r.left) + 2 * d;
    } else if (idx > 0 && kind >= 3007 && kind <= 3011) {
      ++line;
      r = {inner.left, inner.top + (h + 2) * line, inner.right, inner.top + (h + 2) * line + h};
    }
    if (r.bottom < area.bottom) fits = TRUE;
    ind.LayoutTitle(key, dc, textFont, digitFont, r.left, r.top, r.bottom, n - 1, decimals, key->GetSymbolType(),
                    &all, fits);
  }
  RECT result = titles ? *titles : RECT{};
  Unite(result, all);
  if (titles) *titles = result;
  m_rcTitle[0] = result;
}

// Unlike the main chart's version this replaces the caller's rectangle; with no indicator in the
// slot it becomes empty.
void CTAObj::CalcSubChartTATitleRect(CDC* dc, CStockKey* key, CModeData* settings, const RECT& area, int i,
                                     int decimals, RECT* titles) {
  if (i < 1 || i > 6 || !settings) return;
  CFontRef* textFont = settings->GetSmallerFont(0);
  CFontRef* digitFont = settings->GetSmallerFont(1);
  if (!textFont || !digitFont) return;
  RECT all = {};
  if (i - 1 < static_cast<int>(m_vecSubTA.size())) {
    CTAIndicator& ind = *m_vecSubTA[static_cast<size_t>(i - 1)];
    // Both steps run on every repaint: each is logged when it takes more than a millisecond.
    CPaintStepTimer timer(1);
    CString symbol, name;
    // The symbol and indicator name serve only the log lines, so they are fetched only while the
    // timer is on.
    if (timer.IsOn()) {
      if (key) key->GetID(symbol);
      std::vector<TAInspectorRow> header;
      if (ind.GetInspectorHeader(&header) && !header.empty()) name = header.front().name;
    }
    const int type = GetTADataType(ind.GetKind());
    CTASeriesRef s = type == 0 ? GetKSeries() : FindSeries(type, ind.GetParamText());
    timer.LogIfOver("[%s]TAObj CalcSubChartTATitleRect%d(%s) GetFitHistData over elapse([%d]millisecs)!",
                    symbol.GetString(), i - 1, name.GetString(), timer.ElapsedMs());
    // The line takes the taller of the two fonts, measured on a full-width character, so text in
    // either font fits.
    const int h = std::max(Extent(textFont, dc, ACP("國")).cy, Extent(digitFont, dc, ACP("國")).cy);
    const RECT r = {area.left + 2, area.top + 2, area.right - 2, area.top + 2 + h};
    const BOOL fits = area.top + 2 + h < area.bottom;
    const int bar = s ? s->GetCount() + s->GetOffset() - 1 : -1;
    timer.Restart();
    ind.LayoutTitle(key, dc, textFont, digitFont, r.left, r.top, r.bottom, bar, decimals,
                    key ? key->GetSymbolType() : 0, &all, fits);
    timer.LogIfOver("[%s]TAObj CalcSubChartTATitleRect%d(%s) over elapse([%d]millisecs)!", symbol.GetString(), i - 1,
                    name.GetString(), timer.ElapsedMs());
  }
  m_rcTitle[i] = all;
  if (titles) *titles = all;
}

void CTAObj::DrawTATitles(CDC* dc, CStockKey* key, CModeData* settings, int area, int right, int decimals) {
  if (!dc || !settings || area < 0 || area > 6) return;
  CFontRef* textFont = settings->GetSmallerFont(0);
  CFontRef* digitFont = settings->GetSmallerFont(1);
  if (area == 0) {
    CTASeriesRef s = GetKSeries();
    // The newest filled bar, the same index that the layout used, so the values drawn belong to
    // the bar the titles were measured for. Sub-charts take it from their own series, and -1 means
    // there is none.
    const int bar = s ? s->GetCountWithOffset() - 1 : -1;
    for (auto& ind : m_vecMainTA) ind->DrawTitle(dc, key, textFont, digitFont, right, bar, decimals);
    return;
  }
  if (area - 1 >= static_cast<int>(m_vecSubTA.size())) return;
  CTAIndicator& ind = *m_vecSubTA[static_cast<size_t>(area - 1)];
  const int type = GetTADataType(ind.GetKind());
  CTASeriesRef s = type == 0 ? GetKSeries() : FindSeries(type, ind.GetParamText());
  ind.DrawTitle(dc, key, textFont, digitFont, right, s ? s->GetCount() + s->GetOffset() - 1 : -1, decimals);
}
