#include "miratholm/tick/child/CHistTickChartWnd.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CHistDateButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CHistTickChartWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CHistTickChartWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(kHistDatePickedMsg, OnDatePicked)
END_MESSAGE_MAP()

namespace {

constexpr int kHistNoValue = static_cast<int>(0x80000000u);
constexpr int kFreqMinute = 2, kFreqDay = 8;
constexpr int kMaxMinuteBars = 20000;
constexpr UINT kStrNoHistory = 63780;    // the day has no history data
constexpr UINT kStrNotPastDay = 63781;   // the day is today or later
constexpr UINT kStrNotOffered = 62907;
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29, kColBody = 41, kColFrame = 70,
              kColGrid = 73, kColVolume = 75, kColLine = 78, kColRef = 90, kColNotice = 120;

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

int DayOf(time_t t) {
  std::tm out = {};
  localtime_r(&t, &out);
  return (out.tm_year + 1900) * 10000 + (out.tm_mon + 1) * 100 + out.tm_mday;
}

time_t NoonOf(int day) {
  std::tm t = {};
  t.tm_year = day / 10000 - 1900, t.tm_mon = day / 100 % 100 - 1, t.tm_mday = day % 100, t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

int SecondsOf(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

}  // namespace

// ---- Rules -------------------------------------------------------------------------------------

int CHistTickChartWnd::DefaultDay(const std::vector<int>& days, int reference) {
  for (int d : days)
    if (d < reference) return d;
  return reference > 0 ? DayOf(NoonOf(reference) - 86400) : 0;
}

UINT CHistTickChartWnd::CheckPickedDay(int day, int reference, const std::vector<int>& days) {
  if (day <= 0 || (reference > 0 && day >= reference)) return kStrNotPastDay;
  if (days.empty() || std::find(days.begin(), days.end(), day) == days.end()) return kStrNoHistory;
  return 0;
}

// ---- Data --------------------------------------------------------------------------------------

CHistTickChartWnd::CHistTickChartWnd() : m_nPrevClose(kHistNoValue) {}
CHistTickChartWnd::~CHistTickChartWnd() = default;

BOOL CHistTickChartWnd::IsSupported() {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  switch (key->GetSymbolType()) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 9: case 10: case 11: case 15: case 16: case 17: case 19:
      return TRUE;
    default: return FALSE;
  }
}

int CHistTickChartWnd::GetReferenceDay() {
  CStockKey* key = GetStockKey();
  const long d = key ? key->GetField(3) : kHistNoValue;
  if (d > 19700101 && d != kHistNoValue) return static_cast<int>(d);
  return DayOf(std::time(nullptr));
}

void CHistTickChartWnd::LoadDateList() {
  m_days.clear();
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int reference = GetReferenceDay();
  GoxHistData* bars = nullptr;
  const int n = key->GetNewHistData(kFreqMinute, -1, 0, kMaxMinuteBars, 0, &bars, true, true);
  std::set<int, std::greater<int>> days;
  for (int i = 0; i < n; ++i)
    if (bars[i].nDate > 0 && bars[i].nDate < reference) days.insert(bars[i].nDate);
  delete[] bars;
  m_days.assign(days.begin(), days.end());
}

BOOL CHistTickChartWnd::ShowDay(int day) {
  CStockKey* key = GetStockKey();
  const UINT refusal = CheckPickedDay(day, GetReferenceDay(), m_days);
  if (refusal) {
    // Nothing is asked of the quote library for such a day; the shown day stays.
    m_nRefusal = refusal;
    if (m_hWnd) Invalidate();
    return FALSE;
  }
  m_nRefusal = 0;
  m_nHistDate = day;
  m_bars.clear();
  m_nPrevClose = kHistNoValue;
  m_nHigh = m_nLow = 0;
  if (key) {
    GoxHistData* bars = nullptr;
    const int n = key->GetNewHistData(kFreqMinute, day, 0, 1000, 0, &bars, false, true);
    for (int i = 0; i < n; ++i)
      if (bars[i].nDate == day) m_bars.push_back(bars[i]);
    delete[] bars;
    bars = nullptr;
    const int d = key->GetNewHistData(kFreqDay, day, 0, 1, 0, &bars, true, false);
    if (d > 0) m_nPrevClose = bars[d - 1].nClose;
    delete[] bars;
    int hi = INT_MIN, lo = INT_MAX;
    for (const GoxHistData& b : m_bars) {
      if (b.nHigh != kHistNoValue) hi = std::max(hi, b.nHigh);
      if (b.nLow != kHistNoValue && b.nLow > 0) lo = std::min(lo, b.nLow);
    }
    if (m_nPrevClose != kHistNoValue && m_nPrevClose > 0) hi = std::max(hi, m_nPrevClose), lo = std::min(lo, m_nPrevClose);
    if (hi != INT_MIN && lo != INT_MAX) {
      if (hi == lo) hi = key->CheckUpperPrice(hi + 1), lo = key->CheckLowerPrice(lo - 1);
      m_nHigh = hi;
      m_nLow = lo;
    }
  }
  if (m_pButton) m_pButton->SetCurrentDay(CTime(NoonOf(day) - 12 * 3600));
  if (m_hWnd) Invalidate();
  return TRUE;
}

void CHistTickChartWnd::UpdateButtonRange() {
  if (!m_pButton) return;
  const int def = DefaultDay(m_days, GetReferenceDay());
  if (def <= 0) return;
  const int first = m_days.empty() ? def : m_days.back();
  m_pButton->SetRange(CTime(NoonOf(first) - 12 * 3600), CTime(NoonOf(def) - 12 * 3600));
}

void CHistTickChartWnd::Reload() {
  m_sections.clear();
  CStockKey* key = GetStockKey();
  if (!key || !IsSupported()) return;
  const int type = key->GetSymbolType();
  const int extra = (type == 2 || type == 3 || type == 4 || type == 11 || type == 15) ? 10 : 7;
  int board[4];
  for (int i = 0; i < 4; ++i) board[i] = key->GetTradeTime(i);
  m_sections = COddTickChart::MergeSections(board, 4, nullptr, 0, extra);
  LoadDateList();
  UpdateButtonRange();
  m_nHistDate = 0;
  m_nRefusal = 0;
  const int def = DefaultDay(m_days, GetReferenceDay());
  if (!ShowDay(def)) {
    // No held day: the chart stays empty and says why.
    m_nHistDate = 0;
    m_bars.clear();
  }
}

// ---- Events ------------------------------------------------------------------------------------

int CHistTickChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  m_pButton = std::make_unique<CHistDateButton>(this);
  return 0;
}

void CHistTickChartWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) Invalidate();
}

void CHistTickChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (m_pButton && IsSupported() && !IsEmptyRect(m_rcButton) && pt.x >= m_rcButton.left && pt.x < m_rcButton.right &&
      pt.y >= m_rcButton.top && pt.y < m_rcButton.bottom) {
    UpdateButtonRange();
    m_pButton->OpenCalendar(m_rcButton);
    return;
  }
  CWnd::OnLButtonDown(flags, pt);
}

LRESULT CHistTickChartWnd::OnDatePicked(WPARAM, LPARAM time) {
  const CTime* t = reinterpret_cast<const CTime*>(time);
  if (!t) return 0;
  const int day = t->GetTime() > 0 ? DayOf(t->GetTime()) : 0;
  if (day == m_nHistDate && day > 0) return 1;
  ShowDay(day);
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
  return 1;
}

void CHistTickChartWnd::OnSymbolChanged() {
  Reload();
  if (m_hWnd) Invalidate();
}

void CHistTickChartWnd::OnShowChanged(BOOL show) {
  if (!show) {
    if (m_pButton) m_pButton->GetPopup().Close();
    return;
  }
  Reload();
  if (m_hWnd) Invalidate();
}

void CHistTickChartWnd::OnSettingsChanged() {
  if (m_hWnd) Invalidate();
}

void CHistTickChartWnd::RedrawNow() {
  const int day = m_nHistDate;
  Reload();
  if (day > 0 && day != m_nHistDate) ShowDay(day);
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

// ---- Painting ----------------------------------------------------------------------------------

int CHistTickChartWnd::PriceToY(int price, const RECT& area) const {
  if (m_nHigh <= m_nLow) return (area.top + area.bottom) / 2;
  const double f = static_cast<double>(m_nHigh - price) / (m_nHigh - m_nLow);
  return std::clamp(area.top + static_cast<int>(f * (area.bottom - 1 - area.top)), static_cast<int>(area.top),
                    static_cast<int>(area.bottom - 1));
}

void CHistTickChartWnd::DrawChart(CDC* dc, const RECT& client) {
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  m_rcButton = RECT{};
  if (!key || !md) return;
  CFontRef* text = md->GetFont(0);
  CFontRef* label = md->GetSmallerFont(1);
  if (!IsSupported()) {
    CString t, name;
    t.LoadString(kStrNotOffered);
    name.LoadString(kStrTickKindNameBase + static_cast<UINT>(kTickKindHistChart));
    const int at = t.Find("%s");
    t = at >= 0 ? t.Left(at) + name + t.Mid(at + 2) : t + name;
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_pScheme->GetColor(kColText));
    RECT r = client;
    dc->DrawText(t, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // Title row: the calendar button, the day, the symbol and the day's close against the day before.
  const int e = GetFontHeight(dc, 0, FALSE, TRUE);
  RECT title = {client.left, client.top, client.right, client.top + e + 4};
  m_rcButton = RECT{title.left + 2, title.top + (e + 4 - 16) / 2, title.left + 18, title.top + (e + 4 - 16) / 2 + 16};
  const COLORREF frame = m_pScheme->GetColor(kColFrame), ink = m_pScheme->GetColor(kColText);
  dc->Draw3dRect(&m_rcButton, frame, frame);
  RECT top = {m_rcButton.left + 3, m_rcButton.top + 3, m_rcButton.right - 3, m_rcButton.top + 6};
  dc->FillSolidRect(&top, ink);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      RECT dot = {m_rcButton.left + 4 + col * 3, m_rcButton.top + 8 + row * 3, m_rcButton.left + 6 + col * 3,
                  m_rcButton.top + 10 + row * 3};
      dc->FillSolidRect(&dot, ink);
    }
  int x = m_rcButton.right + 4;
  dc->SetBkMode(TRANSPARENT);
  auto put = [&](const CString& s, CFontRef* font, COLORREF color) {
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(color);
    RECT r = {x, title.top, title.right, title.bottom};
    dc->DrawText(s, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    x += dc->GetTextExtent(s).cx + 8;
  };
  CString s;
  if (m_nHistDate > 0) s.Format("%04d/%02d/%02d", m_nHistDate / 10000, m_nHistDate / 100 % 100, m_nHistDate % 100);
  else s = "----/--/--";
  put(s, md->GetFont(1), ink);
  CString name;
  key->GetFieldString(SF_NAME, name);
  put(name, text, ink);
  if (!m_bars.empty()) {
    const int close = m_bars.back().nClose;
    const int color = m_nPrevClose == kHistNoValue ? kColFlat : close > m_nPrevClose ? kColUp : close < m_nPrevClose ? kColDown : kColFlat;
    key->GetPriceString(close, s);
    put(s, md->GetFont(1), m_pScheme->GetColor(color));
  }
  if (m_nRefusal || m_bars.empty()) {
    CString notice;
    notice.LoadString(m_nRefusal ? m_nRefusal : kStrNoHistory);
    put(notice, text, m_pScheme->GetColor(kColNotice));
  }
  if (!label) return;
  // Body: the price part (two thirds) and the volumes under it, the price labels at the left.
  CFontSelector fs(dc, label->GetFont());
  const SIZE z = dc->GetTextExtent("00:00");
  CString wide;
  key->GetPriceString(m_nHigh > 0 ? m_nHigh : 0, wide);
  const int labelW = std::max<int>(dc->GetTextExtent(wide).cx, dc->GetTextExtent("00000").cx) + 4;
  RECT body = {client.left + labelW + 4, title.bottom + z.cy / 2 + 3, client.right - 4, client.bottom - z.cy - 4};
  if (body.right - body.left < 3 * z.cy || body.bottom - body.top < 2 * z.cy) return;
  dc->FillSolidRect(&body, m_pScheme->GetColor(kColBody));
  const int priceH = COddTickChart::PriceAreaHeight(body.bottom - body.top);
  const RECT price = {body.left, body.top, body.right, body.top + priceH};
  const RECT volume = {body.left, price.bottom, body.right, body.bottom};
  dc->Draw3dRect(&price, frame, frame);
  dc->Draw3dRect(&volume, frame, frame);
  CPen grid(PS_DOT, 1, m_pScheme->GetColor(kColGrid));
  // Time axis: the full hours of the sessions.
  int lastRight = -100000;
  for (const COddTickChart::Section& sec : m_sections)
    for (int t = (sec.start + 3599) / 3600 * 3600; t <= sec.end; t += 3600) {
      const int px = COddTickChart::TimeToX(m_sections, body.left, body.right, t, FALSE, 0);
      if (px - z.cx / 2 <= lastRight + 4) continue;
      CString tt;
      tt.Format("%02d:%02d", t / 3600, t / 60 % 60);
      RECT r = {px - z.cx / 2, body.bottom + 2, px + z.cx / 2 + 1, body.bottom + 2 + z.cy};
      dc->SetTextColor(ink);
      dc->DrawText(tt, &r, DT_CENTER | DT_SINGLELINE);
      lastRight = r.right;
      if (px > body.left + 1) {
        CPenSelector ps(dc, &grid);
        dc->MoveTo(px, body.top);
        dc->LineTo(px, body.bottom);
      }
    }
  if (m_nHigh <= m_nLow) return;
  // Price labels: the ends of the range and the previous close.
  for (int v : {m_nHigh, m_nLow, m_nPrevClose}) {
    if (v == kHistNoValue || v < m_nLow || v > m_nHigh) continue;
    const int y = PriceToY(v, price);
    key->GetPriceString(v, s);
    const int color = m_nPrevClose == kHistNoValue ? kColFlat : v > m_nPrevClose ? kColUp : v < m_nPrevClose ? kColDown : kColFlat;
    RECT r = {client.left, y - z.cy / 2, body.left - 3, y - z.cy / 2 + z.cy};
    dc->SetTextColor(m_pScheme->GetColor(color));
    dc->DrawText(s, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  if (m_nPrevClose != kHistNoValue) {
    CPen ref(PS_DOT, 1, m_pScheme->GetColor(kColRef));
    CPenSelector ps(dc, &ref);
    const int y = PriceToY(m_nPrevClose, price);
    dc->MoveTo(price.left + 1, y);
    dc->LineTo(price.right, y);
  }
  // The minute closes and volumes.
  double maxVol = 0;
  for (const GoxHistData& b : m_bars) maxVol = std::max(maxVol, b.dVolume);
  CPen line(PS_SOLID, std::max(1, md->GetLineWidth()), m_pScheme->GetColor(kColLine));
  CPen bar(PS_SOLID, 1, m_pScheme->GetColor(kColVolume));
  bool started = false;
  for (const GoxHistData& b : m_bars) {
    if (b.nClose == kHistNoValue || b.nClose <= 0) continue;
    const int px = COddTickChart::TimeToX(m_sections, price.left, price.right, SecondsOf(b.nTime), FALSE, 0);
    const int py = PriceToY(b.nClose, price);
    {
      CPenSelector ps(dc, &line);
      if (!started) dc->MoveTo(px, py), started = true;
      else dc->LineTo(px, py);
    }
    if (maxVol > 0 && b.dVolume > 0) {
      CPenSelector ps(dc, &bar);
      const int vy = volume.bottom - 1 - static_cast<int>((volume.bottom - 1 - volume.top) * b.dVolume / maxVol);
      const POINT keep = dc->GetCurrentPosition();
      dc->MoveTo(px, std::max(static_cast<int>(volume.top), vy));
      dc->LineTo(px, volume.bottom - 1);
      dc->MoveTo(keep.x, keep.y);
    }
  }
}

void CHistTickChartWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
    if (IsPaneReady()) DrawChart(target, client);
  });
}

void CHistTickChartWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client);
}
