#include "miratholm/tick/child/CHistTickChartWnd.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <set>
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickToolSurface.h"
#include "miratholm/tick/child/CHistDateButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CHistTickChartWnd, CTickChartWnd)

BEGIN_MESSAGE_MAP(CHistTickChartWnd, CTickChartWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(kHistDatePickedMsg, OnDatePicked)
END_MESSAGE_MAP()

namespace {

constexpr int kHistNoValue = static_cast<int>(0x80000000u);
constexpr int kFreqMinute = 2, kFreqDay = 8;
constexpr int kMaxMinuteBars = 20000;
constexpr UINT kStrNoHistory = 63780;    // the day has no history data
constexpr UINT kStrNotPastDay = 63781;   // the day is today or later
constexpr UINT kStrNotOffered = 62907;
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29, kColFrame = 70, kColNotice = 120;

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

CHistTickChartWnd::CHistTickChartWnd() : m_nPrevClose(kHistNoValue) {
  // The chart's own look: one chart, no tabs, indicators or compare lines, the minute line.
  m_settings.SetLayout(1);
  m_settings.SetSubchart(kTickKindHistChart);
  m_settings.SetShowTab(0);
  m_settings.SetShowInd(0);
  m_settings.SetShowBenchmark(0);
  m_settings.SetChart(2);
  // Today's orders and fills have no place on a past day.
  m_settings.SetShowMOPrice(0);
}
CHistTickChartWnd::~CHistTickChartWnd() = default;

CStockKey* CHistTickChartWnd::GetPaneKey() { return CTickChildWnd::GetStockKey(); }

CStockKey* CHistTickChartWnd::GetStockKey() { return m_bHasDay ? &m_dayKey : nullptr; }

void CHistTickChartWnd::SyncSettingsFromPane() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CTickModeData* md = pane ? pane->GetTickModeData() : nullptr;
  if (!md) return;
  m_settings.SetFontSize(md->GetFontSize());
  m_settings.SetTextFontFace(md->GetTextFontFace());
  m_settings.SetDigitFontFace(md->GetDigitFontFace());
  m_settings.SetLineWidth(md->GetLineWidth());
  // The past day's CDP lines follow the pane's choice.
  m_settings.SetShowCDP(md->GetShowCDP());
  CString symbol;
  md->GetSymbolID(&symbol);
  m_settings.SetSymbolID(symbol, TRUE, FALSE);
}

BOOL CHistTickChartWnd::IsSupported() {
  CStockKey* key = GetPaneKey();
  if (!key) return FALSE;
  switch (key->GetSymbolType()) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 9: case 10: case 11: case 15: case 16: case 17: case 19:
      return TRUE;
    default: return FALSE;
  }
}

int CHistTickChartWnd::GetReferenceDay() {
  CStockKey* key = GetPaneKey();
  const long d = key ? key->GetField(3) : kHistNoValue;
  if (d > 19700101 && d != kHistNoValue) return static_cast<int>(d);
  return static_cast<int>(GetMarketToday());
}

CString CHistTickChartWnd::GetRecentMonthsKey() {
  // The twelve months up to the market's own.
  const int today = static_cast<int>(GetMarketToday());
  int year = today / 10000, month = today / 100 % 100;
  const int last = year * 100 + month;
  month -= 11;
  while (month < 1) month += 12, --year;
  // Months before 2011 are never asked for.
  const int first = std::max(year * 100 + month, 201101);
  CString key;
  key.Format("%d,%d", first, last);
  return key;
}

std::vector<int> CHistTickChartWnd::ParseDayRecords(CStockKey* key, LPCSTR months) {
  std::vector<int> days;
  if (!key || !key->UpdateDBData(kDBTradingDays, months)) return days;
  for (int i = 0; i < key->GetDBItemCount(kDBTradingDays, months); ++i) {
    const CStringArray* texts = key->GetDBItemStringArrayAt(kDBTradingDays, i, months);
    if (!texts || texts->GetSize() < 1 || texts->GetAt(0).IsEmpty()) continue;
    const std::string line(texts->GetAt(0).GetString());
    size_t start = 0;
    while (start <= line.size()) {
      const size_t comma = std::min(line.find(',', start), line.size());
      const std::string item = line.substr(start, comma - start);
      char* end = nullptr;
      const long d = std::strtol(item.c_str(), &end, 10);
      // Only whole dates: a damaged item is left out, not read as a day.
      if (!item.empty() && end && *end == '\0' && d > 19000101 && d < 99991231) days.push_back(static_cast<int>(d));
      start = comma + 1;
    }
  }
  return days;
}

void CHistTickChartWnd::LoadDateList() {
  m_days.clear();
  CStockKey* key = GetPaneKey();
  if (!key) return;
  const int reference = GetReferenceDay();
  // The quote server's list of trading days (database type 47), in its order.
  for (int d : ParseDayRecords(key, GetRecentMonthsKey().GetString()))
    if (d < reference) m_days.push_back(d);
  if (!m_days.empty()) return;
  // A server without the list: the days of the one-minute history the library holds.
  GoxHistData* bars = nullptr;
  const int n = key->GetNewHistData(kFreqMinute, -1, 0, kMaxMinuteBars, 0, &bars, true, true);
  std::set<int, std::greater<int>> days;
  for (int i = 0; i < n; ++i)
    if (bars[i].nDate > 0 && bars[i].nDate < reference) days.insert(bars[i].nDate);
  delete[] bars;
  m_days.assign(days.begin(), days.end());
}

BOOL CHistTickChartWnd::ShowDay(int day) {
  CStockKey* key = GetPaneKey();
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
    // The chart reads the day through a key of its own.
    m_bHasDay = CStockKey::fnMakePastDay(&m_dayKey, key, day, m_bars.data(), static_cast<int>(m_bars.size()), m_nPrevClose);
  }
  if (m_pButton) m_pButton->SetCurrentDay(CTime(NoonOf(day) - 12 * 3600));
  if (m_bHasDay) {
    if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this)) ReleaseTool();
    CTickChartWnd::OnSymbolChanged();
  }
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
  SyncSettingsFromPane();
  m_bHasDay = FALSE;
  m_bars.clear();
  m_nPrevClose = kHistNoValue;
  if (!GetPaneKey() || !IsSupported()) return;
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
  SyncSettingsFromPane();
  if (CTickChartWnd::OnCreate(cs) == -1) return -1;
  m_pButton = std::make_unique<CHistDateButton>(this);
  return 0;
}

void CHistTickChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (m_pButton && IsSupported() && !IsEmptyRect(m_rcButton) && pt.x >= m_rcButton.left && pt.x < m_rcButton.right &&
      pt.y >= m_rcButton.top && pt.y < m_rcButton.bottom) {
    UpdateButtonRange();
    m_pButton->OpenCalendar(m_rcButton);
    return;
  }
  // Elsewhere the chart becomes the pane's chart for the data inspector.
  if (m_bHasDay) TickChartTakeTools(this);
  CTickChartWnd::OnLButtonDown(flags, pt);
}

void CHistTickChartWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  CDrawToolMgr* mgr = GetToolMgr();
  TickChartLayout l;
  if (!m_bHasDay || !mgr || !FindOwnerTickPane() || !IsSupported() || !GetLayout(&l) ||
      !(pt.x >= l.pricePlot.left && pt.x < l.pricePlot.right && pt.y >= l.pricePlot.top && pt.y < l.pricePlot.bottom)) {
    CTickChartWnd::OnLButtonDblClk(flags, pt);
    return;
  }
  // A double click in the price area turns the data inspector on, or off when it was on.
  TickChartTakeTools(this);
  const bool on = !mgr->IsInspectorSelected();
  mgr->SelectTool(on ? kToolInspector : kToolModify);
  if (on) AnchorLastBar(TRUE);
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
  if (!m_bHasDay) CTickChartWnd::OnSymbolChanged();
  if (m_hWnd) Invalidate();
}

void CHistTickChartWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  CStockKey* key = GetPaneKey();
  if (kind != HALPS_SUNRISE || !data || !key) return;
  CString id;
  key->GetID(id);
  if (CString(reinterpret_cast<const char*>(data)).CompareNoCase(id) != 0) return;
  // A new trading day: yesterday becomes a past day to offer.
  const int day = m_nHistDate;
  Reload();
  if (day > 0 && day != m_nHistDate) ShowDay(day);
}

void CHistTickChartWnd::OnShowChanged(BOOL show) {
  if (!show) {
    if (m_pButton) m_pButton->GetPopup().Close();
    CTickChartWnd::OnShowChanged(FALSE);
    return;
  }
  Reload();
  if (!m_bHasDay) CTickChartWnd::OnShowChanged(TRUE);
  if (m_hWnd) Invalidate();
}

void CHistTickChartWnd::OnSettingsChanged() {
  SyncSettingsFromPane();
  CTickChartWnd::OnSettingsChanged();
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

int CHistTickChartWnd::CalcTopBand(CDC* dc, const RECT&) {
  if (!IsSupported()) return 0;
  return std::max(18, GetFontHeight(dc, 0, FALSE, TRUE) + 4);
}

void CHistTickChartWnd::DrawTopBand(CDC* dc, const RECT& title) {
  CStockKey* key = GetPaneKey();
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!key || !md || !scheme) return;
  // Title row: the calendar button, the day, the symbol and the day's close against the day before.
  const int h = title.bottom - title.top;
  m_rcButton = RECT{title.left + 2, title.top + (h - 16) / 2, title.left + 18, title.top + (h - 16) / 2 + 16};
  const COLORREF frame = scheme->GetColor(kColFrame), ink = scheme->GetColor(kColText);
  dc->FillSolidRect(&title, scheme->GetColor(kColBack));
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
  const int mode = dc->SetBkMode(TRANSPARENT);
  auto put = [&](const CString& s, CFontRef* font, COLORREF color) {
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(color);
    RECT r = {x, title.top, title.right, title.bottom};
    dc->DrawText(s, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    x += dc->GetTextExtent(s).cx + 8;
  };
  CString s;
  if (m_nHistDate > 0) s.Format("%04d/%02d/%02d", m_nHistDate / 10000, m_nHistDate / 100 % 100, m_nHistDate % 100);
  else s = "----/--/--";
  put(s, md->GetFont(1), ink);
  CString name;
  key->GetFieldString(SF_NAME, name);
  put(name, md->GetFont(0), ink);
  if (!m_bars.empty()) {
    const int close = m_bars.back().nClose;
    const int color = m_nPrevClose == kHistNoValue ? kColFlat : close > m_nPrevClose ? kColUp : close < m_nPrevClose ? kColDown : kColFlat;
    key->GetPriceString(close, s);
    put(s, md->GetFont(1), scheme->GetColor(color));
  }
  if (m_nRefusal || m_bars.empty()) {
    CString notice;
    notice.LoadString(m_nRefusal ? m_nRefusal : kStrNoHistory);
    put(notice, md->GetFont(0), scheme->GetColor(kColNotice));
  }
  dc->SetBkMode(mode);
}

void CHistTickChartWnd::DrawNotOffered(CDC* dc, const RECT& client) {
  CTickModeData* md = GetTickModeData();
  CFontRef* text = md ? md->GetFont(0) : nullptr;
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  CString t, name;
  t.LoadString(kStrNotOffered);
  name.LoadString(kStrTickKindNameBase + static_cast<UINT>(kTickKindHistChart));
  const int at = t.Find("%s");
  t = at >= 0 ? t.Left(at) + name + t.Mid(at + 2) : t + name;
  CFontSelector fs(dc, text ? text->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kColText));
  RECT r = client;
  dc->DrawText(t, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CHistTickChartWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  if (!GetPaneKey() || IsSupported()) {
    CTickChartWnd::OnDraw(dc);
    return;
  }
  m_rcButton = RECT{};
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { DrawNotOffered(target, client); });
}

void CHistTickChartWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  if (GetPaneKey() && !IsSupported()) {
    DrawNotOffered(dc, client);
    return;
  }
  CTickChartWnd::DrawBackground(dc, scale);
}
