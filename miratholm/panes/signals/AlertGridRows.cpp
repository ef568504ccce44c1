#include "miratholm/panes/signals/AlertGridRows.h"

#include "miratholm/common/text/ValueValidity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "miratholm/marquee/SpreadRules.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kNoValue = INT_MIN;
constexpr UINT kIdsEmptyCell = 39118, kIdsMarketPrice = 64900;
constexpr int kSymbolTypeFuture = 12;  // volumes in contracts, with their decimals

bool Present(double v) { return v != kNoAlertNumber && std::isfinite(v); }

// A price as the symbol's scaled integer; kNoValue when it is absent or not a price.
int Scaled(double v, int decimals) {
  if (!Present(v)) return kNoValue;
  const double s = std::round(v * std::pow(10.0, decimals));
  return s > -2147483647.0 && s < 2147483647.0 ? static_cast<int>(s) : kNoValue;
}

// Whether a scaled price may be shown: above 0, or any value for the symbols whose prices may
// be 0 or negative.
bool ValidPrice(int scaled, const AlertCellFacts& f) {
  return IsValidPrice(scaled, f.symbolType, f.priceMode) != FALSE;
}

// The price with as many decimals as its tick needs (a tick of 0.05 two, of 0.5 one, of 1 none);
// a negative one as its magnitude with a minus sign.
CString PriceText(double v, const AlertCellFacts& f) {
  CString text;
  const int scaled = Scaled(v, f.decimals);
  if (scaled == kNoValue || !ValidPrice(scaled, f)) return text;
  if (scaled < 0) {
    text = PriceText(-v, f);
    return text.IsEmpty() ? text : "-" + text;
  }
  if (scaled == 0) {
    text.Format("%.*f", f.symbolType == 0 ? 0 : f.decimals, 0.0);
    return text;
  }
  int shown = f.decimals;
  if (f.symbolType == 0) {
    shown = 0;
  } else if (f.ruleId != 0) {
    int decimals = f.decimals;
    const short rule = static_cast<short>(f.ruleId);
    GetTickSize(scaled, &decimals, &rule, &shown);
  }
  // The digits beyond those shown are cut toward zero.
  const double cut = std::pow(10.0, f.decimals - shown);
  const double shownValue = std::trunc(scaled / cut + 1e-9) * cut / std::pow(10.0, f.decimals);
  text.Format("%.*f", shown, shownValue + 0.000001);
  return text;
}

CString Hhmmss(int t) {
  CString s;
  if (t > 0) s.Format("%02d:%02d:%02d", t / 10000, t / 100 % 100, t % 100);
  return s;
}

CString Upper(const CString& s) {
  CString u = s;
  u.MakeUpper();
  return u;
}

// The code part of a symbol: before its first ".".
CString CodeOf(const CString& symbol) {
  const int dot = symbol.Find('.');
  return dot < 0 ? symbol : symbol.Left(dot);
}

AlertCellFacts NoFacts(const CString&) { return AlertCellFacts(); }

// The text of a figure in the symbol's number format: the price decimals, except for futures,
// which count contracts with their fraction when they have one, give their change and ratio in
// hundredths, and show whole numbers under price mode 602.
CString NumberText(int field, const AlertCellFacts& f, double v) {
  CString t;
  if (f.symbolType != kSymbolTypeFuture) t.Format("%.*f", f.decimals, v);
  else if (f.priceMode == 602) t.Format("%.0f", v);
  else if (field == kAlertFieldVolume || field == kAlertFieldTotalVolume)
    t.Format(static_cast<int>(std::fabs(v) * 1000) % 1000 != 0 ? "%.3f" : "%.0f", v);
  else if (field == kAlertFieldChange || field == -5) t.Format("%.2f", v);
  return t;
}

}  // namespace

int AlertColumnField(int code, int nameField) {
  switch (code) {
    case 0: return kAlertFieldSymbol;
    case 1: return nameField == 1 ? 164 : nameField == 2 ? 155 : nameField == 3 ? 156 : nameField == 4 ? 157 : 2;
    case 2: return kAlertFieldTriggerTime;
    case 3: return kAlertFieldPrice;
    case 4: return kAlertFieldChange;
    case 5: return kAlertFieldChangeRatio;
    case 6: return kAlertFieldVolume;
    case 7: return kAlertFieldTotalVolume;
    case 8: return kAlertFieldBid;
    case 9: return kAlertFieldAsk;
    case 10: return 150;  // the mark column: the name cell carries the marks here
    case 11: return kAlertFieldExchange;
    default: return code >= -9 && code <= -1 ? code : kAlertFieldNone;
  }
}

int AlertFieldDefaultWidth(int f, const CString& caption, const std::function<int(const CString&, int)>& W,
                           bool marks, bool wideCaptions) {
  const int c = W(ACP("國"), 0), g = W("8", 1);
  if (c <= 0 || g <= 0) return 0;
  CString spaced = caption;
  if (wideCaptions && caption.GetLength() == 4) spaced = caption.Left(2) + ACP("　") + caption.Mid(2);
  int w;
  switch (f) {
    case 1:
    case 208: w = std::min(W(spaced, 0), 6 * c) + 4; break;
    case 2: w = W(spaced, 0) + (marks ? 2 * c : c); break;
    case 38:
    case 66: w = W(std::atof(caption) > 0 ? "+" + caption : caption, 1) + g; break;
    case 78:
    case 269: w = W(caption, 1) + g + static_cast<int>(0.5 * g); break;
    case 79:
    case 270: w = W(caption, 1) + static_cast<int>(0.8 * g); break;
    case 103:
    case 104: w = W(caption, 1) + static_cast<int>(2.5 * g); break;
    case 80: w = 4 * c; break;
    case 126: w = 12 * g; break;
    case 253: w = static_cast<int>(1.8 * g + c); break;
    case 159: w = W("000.0000", 1); break;
    case 3: w = W("1970/01/010", 1); break;
    case 47: w = W("00:00:000", 1) + g / 2; break;
    default: {
      // Prices, volumes and the other figures: a digit of room.
      static const int kFigures[][2] = {{13, 16},   {22, 26},   {32, 37},   {40, 43},   {51, 52},   {54, 62},
                                        {65, 65},   {72, 72},   {74, 74},   {81, 81},   {97, 102},  {117, 119},
                                        {129, 130}, {132, 132}, {134, 135}, {153, 158}, {162, 163}};
      bool figure = false;
      for (const auto& r : kFigures) figure = figure || (f >= r[0] && f <= r[1]);
      w = W(caption, 1) + (figure ? g : g / 2);
    }
  }
  return w + 4;
}

int AlertPriceColor(const KelvoSymbolAlertCenterDataItem& r, int v, int decimals, int* back) {
  *back = -1;
  const int up = Scaled(r.upperLimit, decimals), down = Scaled(r.lowerLimit, decimals),
            close = Scaled(r.previousClose, decimals);
  if (v >= 1 && v == up) {
    *back = 31;
    return 347;
  }
  if (v >= 1 && v == down) {
    *back = 33;
    return 348;
  }
  if (close != kNoValue && close >= 1) return v > close ? 28 : v < close ? 29 : 27;
  return 27;
}

CString AlertFitText(const CString& text, int field, int textWidth, int cellWidth, int sampleWidth) {
  if (field == kAlertFieldChange) return cellWidth < sampleWidth ? CString("...") : text;
  return textWidth > sampleWidth && cellWidth <= sampleWidth ? CString("...") : text;
}

CString AlertSymbolCode(const CString& symbol) {
  CString code = symbol;
  code.TrimRight();
  const int dot = code.ReverseFind('.');
  return dot < 0 ? code : code.Left(dot);
}

CString AlertEmptyCellText() {
  CString text;
  text.LoadString(kIdsEmptyCell);
  return text;
}

CString AlertVolumeText(double v) {
  CString text = AlertEmptyCellText();
  if (!Present(v) || v < 0) return text;
  if (v == 0) return "0";
  if (v >= 1000000) text.Format("%.0fM", v / 1000000);
  else if (v < 10000) text.Format("%.0f", v);
  else if (v == std::trunc(v / 1000) * 1000) text.Format("%.0fK", v / 1000);
  else text.Format("%.1fK", v / 1000);
  return text;
}

int AlertCellText(const KelvoSymbolAlertCenterDataItem& r, int field, CString* text, const AlertCellFacts& f,
                  BOOL showUpDown, int alertCount) {
  *text = AlertEmptyCellText();
  if (r.symbol.IsEmpty()) return kNoValue;
  const int d = f.decimals;
  const bool isAlert = !r.sensorId.IsEmpty();
  const int unit = std::max(1, f.volumeUnit);
  // A text that is empty leaves the empty-cell text.
  auto put = [text](const CString& t) {
    if (!t.IsEmpty()) *text = t;
  };
  switch (field) {
    case kAlertFieldSymbol: *text = r.symbol; return kNoValue;
    case kAlertFieldName:
    case 155:
    case 156:
    case 157:
    case 164: *text = f.name; return text->GetLength();
    case kAlertFieldTriggerTime: put(Hhmmss(r.triggerTime)); return r.triggerTime > 0 ? r.triggerTime : kNoValue;
    case -9: put(Hhmmss(r.time)); return r.time > 0 ? r.time : kNoValue;
    case kAlertFieldPrice: {
      const CString t = PriceText(r.price, f);
      put(t);
      return t.IsEmpty() ? kNoValue : Scaled(r.price, d);
    }
    case kAlertFieldBid:
    case kAlertFieldAsk: {
      const double x = field == kAlertFieldBid ? r.bid : r.ask;
      if (x == 999999999.0) {
        text->LoadString(kIdsMarketPrice);
        return kNoValue;
      }
      if (x == -999999999.0) {
        *text = "--";
        return kNoValue;
      }
      const int s = Scaled(x, d);
      if (s == kNoValue || !ValidPrice(s, f)) return kNoValue;
      if (x < 0) {
        // Below 0 the rounding goes away from zero, as above it.
        const double bias = 1.0 / std::pow(10.0, d + 1);
        const double low = (x - bias) * std::pow(10.0, d);
        if (low <= -2147483647.0) return kNoValue;
        if (static_cast<int>(low) == -999999999) {
          *text = "--";
          return kNoValue;
        }
      }
      put(PriceText(x, f));
      return s;
    }
    case kAlertFieldPreviousClose: {
      const int s = Scaled(r.previousClose, d);
      if (s == kNoValue || !ValidPrice(s, f)) return kNoValue;
      text->Format("%f", r.previousClose);
      return s;
    }
    case kAlertFieldVolumeUnit: text->Format("%d", unit); return unit;
    case kAlertFieldDecimals: return d;
    case kAlertFieldChange: {
      // Both prices as the symbol's kind allows them (some kinds trade at or below 0).
      const int p = Scaled(r.price, d), c = Scaled(r.previousClose, d);
      if (p == kNoValue || c == kNoValue || !ValidPrice(p, f) || !ValidPrice(c, f)) return kNoValue;
      const double change = (p - c) / std::pow(10.0, d);
      put(NumberText(field, f, showUpDown ? std::fabs(change) : change));
      return p - c;
    }
    case kAlertFieldChangeRatio: {
      const int p = Scaled(r.price, d), c = Scaled(r.previousClose, d);
      if (p == kNoValue || c == kNoValue || !ValidPrice(p, f) || !ValidPrice(c, f) || c == 0) return kNoValue;
      const double ratio = (static_cast<double>(p) - c) / c * 100.0;
      text->Format(ratio > 0 ? "+%.2f" : "%.2f", ratio);
      return Scaled(ratio, d);
    }
    case kAlertFieldVolume:
    case kAlertFieldTotalVolume: {
      const bool total = field == kAlertFieldTotalVolume;
      const double v = total ? r.totalVolume : r.volume;
      if (!Present(v) || v < 0) return kNoValue;
      const bool future = f.symbolType == kSymbolTypeFuture;
      // Kind 4 (5 for the total) gives the volume as it is; an alert's own volume is in shares,
      // a deal's volume (no sensor) in lots, the total always as it is.
      const bool asIs = r.volumeKind == (total ? 5 : 4) || isAlert || total;
      if (future) put(v == 0 && !(total && r.volumeKind == 5) ? CString("0") : NumberText(field, f, v));
      else put(AlertVolumeText(asIs ? v : v / unit));
      return v < 2147483647.0 ? static_cast<int>(v) : kNoValue;
    }
    case kAlertFieldExchange: put(f.exchange); return f.exchangeIndex;
    case -1: *text = r.sensorName; return kNoValue;
    case -2: {
      const int n = alertCount >= 0 ? alertCount : r.alertCount;
      text->Format("%d", n);
      return n;
    }
    case -3: *text = r.buySellText; return kNoValue;
    case -4:
      if (!isAlert || !Present(r.barVolume) || r.barVolume < 0) return kNoValue;
      if (f.symbolType == kSymbolTypeFuture) text->Format("%d", static_cast<int>(std::min(r.barVolume, 2147483647.0)));
      else put(AlertVolumeText(r.barVolume / unit));
      return static_cast<int>(std::min(r.barVolume, 2147483647.0));
    case -5:
      if (!isAlert || !Present(r.ratio)) return kNoValue;
      put(NumberText(field, f, r.ratio));
      return Scaled(r.ratio, d);
    case -6:
      if (!isAlert || !Present(r.ratioChange)) return kNoValue;
      text->Format("%.2f", r.ratioChange * 100);
      return static_cast<int>(r.ratioChange);
    case -7: *text = r.message; return kNoValue;
    case -8: *text = r.wsText; return kNoValue;
    default: return kNoValue;
  }
}

namespace {

// A record's sort key in one field, made once per sort: its presence (0 complete, 1 partial, 2
// empty), its value and its text (times with their day in front).
struct SortCell {
  int rank = 2;
  double value = 0;
  CString text;
  bool numeric = false;
};

// The number a numeric cell sorts by: the number its text begins with, as shown, so symbols of
// different price decimals compare by their prices (their scaled values would not). The change
// takes its sign from the value; volumes count their K and M.
double SortNumberOf(CString text, int field, int value) {
  if (field == kAlertFieldChange) {
    text.TrimLeft('-');
    if (value <= 0) text = "-" + text;
  }
  const char* begin = text;
  char* end = nullptr;
  const double n = std::strtod(begin, &end);
  // The unit letter right after the number (a unit name in the text's code page may follow).
  if (field == kAlertFieldVolume || field == kAlertFieldTotalVolume || field == -4) {
    if (*end == 'M') return n * 1000000;
    if (*end == 'K') return n * 1000;
  }
  return n;
}

SortCell MakeSortCell(const KelvoSymbolAlertCenterDataItem& r, int field, AlertFactsFn factsFn) {
  if (factsFn == nullptr) factsFn = NoFacts;
  SortCell c;
  const int v = AlertCellText(r, field, &c.text, factsFn(r.symbol), FALSE);
  // Only the empty-cell mark counts as no text: an empty name is a name that sorts first.
  const bool hasValue = v != kNoValue, hasText = c.text != "--";
  c.rank = hasValue && hasText ? 0 : hasValue || hasText ? 1 : 2;
  static const int numeric[] = {6, 48, 49, 50, 51, 52, 78, 79, 186, -2, -4, -5, -6};
  c.numeric = std::find(std::begin(numeric), std::end(numeric), field) != std::end(numeric);
  if (c.numeric && c.rank == 0) c.value = SortNumberOf(c.text, field, v);
  // Times sort by day first.
  if (field == kAlertFieldTriggerTime) c.text.Format("%08d%06d", r.triggerDate, r.triggerTime);
  else if (field == -9) c.text.Format("%08d%06d", r.date, r.time);
  return c;
}

bool SortCellLess(const SortCell& a, const SortCell& b, bool descending) {
  if (a.rank != b.rank) return a.rank < b.rank;
  if (a.rank != 0) return false;
  if (a.numeric) return descending ? a.value > b.value : a.value < b.value;
  const int c = a.text.Compare(b.text);
  return descending ? c > 0 : c < 0;
}

}  // namespace

bool AlertCellLess(const KelvoSymbolAlertCenterDataItem& a, const KelvoSymbolAlertCenterDataItem& b,
                   const AlertSortKey& key, AlertFactsFn factsFn) {
  const int field = key.field == -999 ? kAlertFieldName : key.field;
  return SortCellLess(MakeSortCell(a, field, factsFn), MakeSortCell(b, field, factsFn), key.descending != FALSE);
}

BOOL CAlertGridRows::Add(const AlertItemPtr& item) {
  if (!item || item->symbol.IsEmpty()) return FALSE;
  std::lock_guard<std::mutex> lock(m_mu);
  m_all.insert(m_all.begin(), item);
  for (int t = 0; t < 3; ++t) {
    m_sensors[t][item->symbol].insert(item->sensorName);
    if (!TakesSide(t, item->side)) continue;
    std::vector<AlertItemPtr>& rows = m_bySymbol[t];
    auto same = std::find_if(rows.begin(), rows.end(),
                             [&](const AlertItemPtr& r) { return r->symbol.CompareNoCase(item->symbol) == 0; });
    if (same != rows.end()) {
      *same = item;  // the newer alert takes the symbol's row in place
      continue;
    }
    auto at = std::find_if(rows.begin(), rows.end(), [&](const AlertItemPtr& r) { return r->symbol.Compare(item->symbol) > 0; });
    rows.insert(at, item);
  }
  return TRUE;
}

void CAlertGridRows::SortBySequence() {
  std::lock_guard<std::mutex> lock(m_mu);
  std::stable_sort(m_all.begin(), m_all.end(),
                   [](const AlertItemPtr& a, const AlertItemPtr& b) { return a->sequence > b->sequence; });
}

void CAlertGridRows::Clear(bool keepNames) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_all.clear();
  for (int t = 0; t < 3; ++t) {
    m_bySymbol[t].clear();
    if (!keepNames) m_sensors[t].clear();
  }
}

int CAlertGridRows::GetAllCount() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return static_cast<int>(m_all.size());
}

void CAlertGridRows::SetListMode(int mode) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_listMode = mode == 1 ? 1 : 0;
}

int CAlertGridRows::GetListMode() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_listMode;
}

void CAlertGridRows::SetTab(int tab) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_tab = tab >= 0 && tab <= 2 ? tab : 0;
}

int CAlertGridRows::GetTab() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_tab;
}

void CAlertGridRows::SetSearch(int mode, const CString& text) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_searchMode = mode == 1 ? 1 : 0;
  m_searchText = Upper(text);
  m_searchText.Trim();
}

void CAlertGridRows::ClickSort(int field) {
  std::lock_guard<std::mutex> lock(m_mu);
  if (m_listMode != 1) return;
  if (field == m_sortField && m_sortState != 0) {
    m_sortState = m_sortState == 1 ? 2 : 0;
    if (m_sortState == 0) m_sortField = -999;
  } else {
    m_sortField = field;
    m_sortState = 1;
  }
}

void CAlertGridRows::SetSort(int field, int state) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_sortState = state == 1 || state == 2 ? state : 0;
  m_sortField = m_sortState == 0 ? -999 : field;
}

int CAlertGridRows::GetSortField() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_sortField;
}

int CAlertGridRows::GetSortState() const {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_sortState;
}

bool CAlertGridRows::Matches(const KelvoSymbolAlertCenterDataItem& r, int tab) const {
  const CString& t = m_searchText;
  if (t.IsEmpty()) return true;
  if (m_searchMode == 1) {
    // Mode 1 looks at the symbol's every alert name in list mode 1, at the alert's own in mode 0.
    if (m_listMode == 0) return Upper(r.sensorName).Find(t) >= 0;
    auto it = m_sensors[tab].find(r.symbol);
    if (it == m_sensors[tab].end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const CString& n) { return Upper(n).Find(t) >= 0; });
  }
  const CString s = Upper(r.symbol);
  if (t.Find('.') < 0 ? CodeOf(s).Find(t) >= 0 : s == t) return true;
  const AlertCellFacts facts = m_facts != nullptr ? m_facts(r.symbol) : AlertCellFacts();
  return Upper(facts.name).Find(t) >= 0;
}

std::vector<AlertItemPtr> CAlertGridRows::GetRows() const { return GetRowsOf(GetListMode()); }

std::vector<AlertItemPtr> CAlertGridRows::GetRowsOf(int listMode) const {
  std::lock_guard<std::mutex> lock(m_mu);
  std::vector<AlertItemPtr> out;
  if (listMode != 1) {
    for (const AlertItemPtr& r : m_all)
      if (TakesSide(m_tab, r->side) && Matches(*r, m_tab)) out.push_back(r);
    return out;
  }
  for (const AlertItemPtr& r : m_bySymbol[m_tab])
    if (Matches(*r, m_tab)) out.push_back(r);
  if (m_sortState != 0) {
    // Each row's key is made once, not at every comparison.
    const int field = m_sortField == -999 ? kAlertFieldName : m_sortField;
    std::vector<std::pair<SortCell, AlertItemPtr>> keyed;
    keyed.reserve(out.size());
    for (AlertItemPtr& r : out) keyed.emplace_back(MakeSortCell(*r, field, m_facts), std::move(r));
    const bool descending = m_sortState == 1;
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return SortCellLess(a.first, b.first, descending); });
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = std::move(keyed[i].second);
  }
  return out;
}
