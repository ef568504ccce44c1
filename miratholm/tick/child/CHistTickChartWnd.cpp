/*
 * Draws one past trading day of the pane's symbol as a chart with a title row, a quote box and a
 * button to pick the day. The pane's own key answers for symbol type, reference day and day list,
 * while a second key inside it holds the past day's data. Reload fills m_days, sets the button's
 * range and passes a default day to ShowDay, which stores it in m_nHistDate and asks the quote
 * library for it. The data may be there at once or come later through OnHalpDataNotify. Painting
 * reads the day afresh and shows placeholders while it is absent.
 */
#include "miratholm/tick/child/CHistTickChartWnd.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickToolSurface.h"
#include "miratholm/tick/child/CHistDateButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CHistTickChartWnd, CTickChartWnd)

BEGIN_MESSAGE_MAP(CHistTickChartWnd, CTickChartWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(kHistDatePickedMsg, OnDatePicked)
END_MESSAGE_MAP()

namespace {

// Equals the smallest 32-bit int, so it survives widening to long and still compares equal to the
// values the key's getters return. Zero is a separate case: several colour rules below treat zero
// and this marker alike.
constexpr int kHistNoValue = static_cast<int>(0x80000000u);
constexpr int kFreqMinute = 2;
constexpr int kHistDailyFreq = 1;  // the history-day store's frequency of a day's deals
constexpr int kMaxMinuteBars = 20000;
constexpr UINT kStrNoDate = 63749;  // the shown day is not a trading day of the list
constexpr UINT kStrNotOffered = 62907;
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29;
// A price at the day's limit: its background and text entries.
constexpr int kColLimitUpBack = 31, kColLimitDownBack = 33, kColLimitUpText = 347, kColLimitDownText = 348;

// Packs the local calendar day into decimal digits: tm_year 124, tm_mon 2 and tm_mday 15 give
// 20240315. Days in this form compare in date order as plain integers, which the list filters rely
// on.
int DayOf(time_t t) {
  std::tm out = {};
  localtime_r(&t, &out);
  return (out.tm_year + 1900) * 10000 + (out.tm_mon + 1) * 100 + out.tm_mday;
}

// The inverse of DayOf, set at noon so that a clock change of an hour cannot push the time into a
// neighbouring day. The tm_isdst of -1 leaves it to mktime to find out whether summer time
// applies. Callers that need midnight subtract twelve hours.
time_t NoonOf(int day) {
  std::tm t = {};
  t.tm_year = day / 10000 - 1900, t.tm_mon = day / 100 % 100 - 1, t.tm_mday = day % 100, t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

// ---- Rules -------------------------------------------------------------------------------------

int CHistTickChartWnd::DefaultDay(const std::vector<int>& days, int reference) {
  // Takes the first match and not the largest, so the result is the latest past day when the list
  // runs from newest to oldest.
  for (int d : days)
    if (d < reference) return d;
  // With no earlier day in the list the calendar day before the reference is used, trading day or
  // not: 20240301 gives 20240229. A reference of zero or less yields 0, which ShowDay takes as no
  // day.
  return reference > 0 ? DayOf(NoonOf(reference) - 86400) : 0;
}

// An empty list accepts any day, because nothing is known yet that could rule it out. No day at
// all also counts as available, so the notice for a missing trading day stays away while
// m_nHistDate is 0. The search is linear since the server's order is kept as it comes.
BOOL CHistTickChartWnd::IsDateAvailable(int day, const std::vector<int>& days) {
  return day <= 0 || days.empty() || std::find(days.begin(), days.end(), day) != days.end();
}

// ---- Data --------------------------------------------------------------------------------------

CHistTickChartWnd::CHistTickChartWnd() {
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

// Names the base class explicitly to get round the override below. Use this one for facts about
// the symbol itself, since GetStockKey here stands for the past day and is null until that day is
// loaded.
CStockKey* CHistTickChartWnd::GetPaneKey() { return CTickChildWnd::GetStockKey(); }

// The day's key is handed out when the store's date matches m_nHistDate, and null otherwise. Data
// left from a previously shown day is therefore not mistaken for the new one, and HasDay turns
// false as soon as m_nHistDate changes to a day the store does not hold.
CStockKey* CHistTickChartWnd::GetStockKey() {
  CStockKey* key = GetPaneKey();
  if (!key || m_nHistDate <= 0 || key->GetHistDailyDate() != m_nHistDate) return nullptr;
  return key->GetHistDailyKey();
}

BOOL CHistTickChartWnd::HasDay() { return GetStockKey() != nullptr; }

int CHistTickChartWnd::GetPreviousClose() {
  CStockKey* key = GetPaneKey();
  return key && HasDay() ? static_cast<int>(key->GetHistDailyField(SF_REFERENCE)) : kHistNoValue;
}

// Places the request first and then reads what the library can already give, deals and analysis
// data alike. HasDay may still be false afterwards, in which case the notification handler
// finishes the work.
void CHistTickChartWnd::RequestDay() {
  CStockKey* key = GetPaneKey();
  if (!key || m_nHistDate <= 0) return;
  key->AddHistDailyDataRequest(kHistDailyFreq, m_nHistDate);
  key->UpdateHistDailyData();
  key->UpdateHistDailyTAData();
}

// Copies the pane's look into this chart's own settings, so later changes in the pane show up here
// after another call. Without a pane or its mode data the present settings stay as they are.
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

// The gate for requests, painting and the date button. A missing key also gives FALSE, so callers
// that must tell "no symbol yet" from "type not offered", such as OnDraw, test GetPaneKey as well.
BOOL CHistTickChartWnd::IsSupported() {
  CStockKey* key = GetPaneKey();
  if (!key) return FALSE;
  switch (key->GetSymbolType()) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 9: case 10: case 11: case 15: case 16: case 17: case 19:
      return TRUE;
    default: return FALSE;
  }
}

// The day that past days must lie before. It comes from the symbol's own time field, and an unset
// time, which falls at or before 19700101, gives way to the market's current day.
int CHistTickChartWnd::GetReferenceDay() {
  CStockKey* key = GetPaneKey();
  const long d = key ? LocalDateOfTime(key->GetField(3)) : 0;
  if (d > 19700101) return static_cast<int>(d);
  return static_cast<int>(GetMarketToday());
}

CString CHistTickChartWnd::GetRecentMonthsKey() {
  // The twelve months up to the market's own.
  const int today = static_cast<int>(GetMarketToday());
  // On 20240315 this starts as year 2024, month 3, and last becomes 202403. Taking off eleven
  // months gives -8, which the loop turns into month 4 of 2023, so the key reads "202304,202403".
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

// Returns an empty list when the database has nothing for these months yet. LoadDateList then
// falls back to the bar history, and a later HALPS_DBDATA notification brings another try.
std::vector<int> CHistTickChartWnd::ParseDayRecords(CStockKey* key, LPCSTR months) {
  std::vector<int> days;
  if (!key || !key->UpdateDBData(kDBTradingDays, months)) return days;
  for (int i = 0; i < key->GetDBItemCount(kDBTradingDays, months); ++i) {
    const CStringArray* texts = key->GetDBItemStringArrayAt(kDBTradingDays, i, months);
    if (!texts || texts->GetSize() < 1 || texts->GetAt(0).IsEmpty()) continue;
    const std::string line(texts->GetAt(0).GetString());
    size_t start = 0;
    while (start <= line.size()) {
      // When no comma is left, find returns npos and min cuts it to the line's end, so the last
      // item is read too and start then passes the size, ending the loop. A trailing comma gives
      // one empty item, which is skipped.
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

// Rebuilds m_days from scratch, keeping days strictly before the reference day so that the running
// day is not offered as a past one. UpdateButtonRange and DefaultDay read the result, so this must
// run before them.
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
  // The call allocates the bars and this method frees them. A count of zero or less skips the
  // loop, and delete[] accepts the null pointer. Many bars share one date, so the set removes
  // duplicates, and its descending order puts the newest day first, where DefaultDay looks.
  const int n = key->GetNewHistData(kFreqMinute, -1, 0, kMaxMinuteBars, 0, &bars, true, true);
  std::set<int, std::greater<int>> days;
  for (int i = 0; i < n; ++i)
    if (bars[i].nDate > 0 && bars[i].nDate < reference) days.insert(bars[i].nDate);
  delete[] bars;
  m_days.assign(days.begin(), days.end());
}

// Makes the given day the shown one. TRUE means the day was asked for, not that its data has
// arrived; FALSE means no day, or one the list lacks.
BOOL CHistTickChartWnd::ShowDay(int day) {
  CStockKey* key = GetPaneKey();
  // Set before anything else, because HasDay, GetStockKey, RequestDay and the test of
  // notifications all compare against it.
  m_nHistDate = day;
  if (day <= 0) {
    if (key) key->ClearHistDailyData();
    return FALSE;
  }
  if (m_pButton) m_pButton->SetCurrentDay(CTime(NoonOf(day) - 12 * 3600));
  if (!IsDateAvailable(day, m_days)) {
    // Nothing is asked of the quote library for a day outside the list: the chart says so.
    if (key) key->ClearHistDailyData();
    // Letting go of the inspector tool hides the bar; a tool bound elsewhere leaves that to here.
    if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this))
      ReleaseTool();
    else
      ShowInspectorBar(FALSE);
    CTickChartWnd::OnSymbolChanged();
    if (m_hWnd) Invalidate();
    return FALSE;
  }
  RequestDay();
  // Data the library already held can be drawn at once, so the base chart rereads its key here.
  // Otherwise the same two steps run in OnHalpDataNotify when the day arrives.
  if (HasDay()) {
    CTickChartWnd::OnSymbolChanged();
    InspectorStep();
  }
  if (m_hWnd) Invalidate();
  return TRUE;
}

// The data inspector is chosen and this chart is its pane's tool surface.
static BOOL InspectsIn(CDrawToolMgr* mgr, CHistTickChartWnd* chart) {
  return mgr && mgr->IsInspectorSelected() && IsTickToolSurface(chart);
}

// Despite its parameter this can only hide the bar: a TRUE returns at once. Hiding also needs the
// inspector to be selected and this chart to be the tool surface, so a bar in use by another chart
// is left alone.
void CHistTickChartWnd::ShowInspectorBar(BOOL show) {
  CDrawToolMgr* mgr = GetToolMgr();
  if (show || !InspectsIn(mgr, this)) return;
  if (mgr->hideInspectorBar) mgr->hideInspectorBar();
}

// Brings the data inspector in line with the day: the bar goes when there is no day to inspect,
// and with a day the tool is anchored on the last bar. Call it after the base chart has read the
// new day.
void CHistTickChartWnd::InspectorStep() {
  ShowInspectorBar(IsShownDayAvailable() && IsSupported() && HasDay());
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && (mgr->IsCurrentToolBoundTo(this) || InspectsIn(mgr, this)) && HasDay()) AnchorLastBar(FALSE);
}

void CHistTickChartWnd::UpdateButtonRange() {
  if (!m_pButton || !m_pButton->m_hWnd) return;
  const int def = DefaultDay(m_days, GetReferenceDay());
  if (def <= 0) return;
  // From the first day of the twelve months the trading days are asked for, so that a day the
  // list lacks (or every day, while the quote server sends no list) can still be picked.
  const int firstMonth = std::atoi(GetRecentMonthsKey().GetString());
  const int first = firstMonth > 0 ? firstMonth * 100 + 1 : def;
  m_pButton->SetRange(CTime(NoonOf(first) - 12 * 3600), CTime(NoonOf(def) - 12 * 3600));
}

// Starts over for the present symbol and ends on the default day. A caller that wants to keep the
// user's day must save m_nHistDate first and call ShowDay with it afterwards, as OnShowChanged
// does.
void CHistTickChartWnd::Reload() {
  SyncSettingsFromPane();
  if (CStockKey* key = GetPaneKey()) key->ClearHistDailyData();
  if (!GetPaneKey() || !IsSupported()) return;
  LoadDateList();
  UpdateButtonRange();
  m_nHistDate = 0;
  ShowDay(DefaultDay(m_days, GetReferenceDay()));
}

// ---- Events ------------------------------------------------------------------------------------

int CHistTickChartWnd::OnCreate(LPCREATESTRUCT cs) {
  SyncSettingsFromPane();
  if (CTickChartWnd::OnCreate(cs) == -1) return -1;
  // The local pointer owns the button until its window exists, so a failed Create frees it and
  // leaves m_pButton null. The other methods test m_pButton before use, and returning -1 makes the
  // creation of the chart window fail.
  auto button = std::make_unique<CHistDateButton>(this);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_TOP | BS_CHECKBOX;
  if (!button->Create("", style, CRect(0, 0, 0, 0), this, kIdHistDateButton)) return -1;
  m_pButton = std::move(button);
  LoadDatePicture();
  m_pButton->SetDisplayStyle(2, TRUE);
  return 0;
}

void CHistTickChartWnd::OnDestroy() {
  CTickChartWnd::OnDestroy();
  if (m_pButton) {
    // The calendar is closed before its button's window goes. release then gives up ownership
    // without deleting, since Dispose decides when the object can go.
    m_pButton->GetPopup().Close();
    if (m_pButton->m_hWnd) m_pButton->DestroyWindow();
    // A calendar running under the button returns into it: it goes once that run is over.
    m_pButton.release()->Dispose();
  }
}

void CHistTickChartWnd::OnSize(UINT type, int cx, int cy) {
  // The chart's step follows the width even while the symbol has no history-day chart, so that
  // another symbol draws at once at the right step.
  CTickChartWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) PlaceDateButton(TRUE);
}

// The picture of the colour style shown (the first for a style without one).
void CHistTickChartWnd::LoadDatePicture() {
  if (!m_pButton || !m_pButton->m_hWnd) return;
  int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (style < 0 || style > 2) style = 0;
  m_pButton->SetBitmap(kBmpHistDateButton, 16, 16, style, RGB(127, 127, 127));
}

void CHistTickChartWnd::OnColorSchemeChanged() {
  Invalidate();
  if (m_pScheme) LoadDatePicture();
}

// Puts the button at the left end of the title row, or shrinks it to nothing and hides it for a
// symbol type without this chart. It runs on resize, symbol change and showing, since each can
// change the place or the need for it.
void CHistTickChartWnd::PlaceDateButton(BOOL show) {
  if (!m_pButton || !m_pButton->m_hWnd) return;
  if (!show || !IsSupported()) {
    m_pButton->MoveWindow(0, 0, 0, 0);
    m_pButton->ShowWindow(SW_HIDE);
    return;
  }
  RECT client, title, box, rest;
  GetClientRect(&client);
  // A device context made for a null window is the screen's, which is enough to measure the font.
  // Sharing SplitTitleAndQuoteBox with the band methods keeps the button in line with the painted
  // row.
  CClientDC dc(nullptr);
  SplitTitleAndQuoteBox(client, TitleHeight(&dc), &title, &box, &rest);
  m_pButton->MoveWindow(title.left, title.top, 16, 16);
  m_pButton->ShowWindow(SW_SHOW);
}

void CHistTickChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // The chart becomes the pane's chart for the data inspector.
  if (HasDay()) TickChartTakeTools(this);
  CTickChartWnd::OnLButtonDown(flags, pt);
}

void CHistTickChartWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  CDrawToolMgr* mgr = GetToolMgr();
  TickChartLayout l;
  // GetLayout fills l before the point is tested, so the order of these conditions matters. The
  // plot's right and bottom edges lie outside it. Any failed test hands the double click to the
  // base chart.
  if (!HasDay() || !mgr || !FindOwnerTickPane() || !IsSupported() || !GetLayout(&l) ||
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

// The message carries a pointer to a CTime in its LPARAM. A null pointer is answered with 0; a
// time of zero or less becomes day 0, which clears the chart's day.
LRESULT CHistTickChartWnd::OnDatePicked(WPARAM, LPARAM time) {
  const CTime* t = reinterpret_cast<const CTime*>(time);
  if (!t) return 0;
  const int day = t->GetTime() > 0 ? DayOf(t->GetTime()) : 0;
  // Picking the day already shown counts as handled but starts no new request.
  if (day == m_nHistDate && day > 0) return 1;
  ShowDay(day);
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
  return 1;
}

void CHistTickChartWnd::OnSymbolChanged() {
  PlaceDateButton(TRUE);
  if (!IsSupported()) ShowInspectorBar(FALSE);
  Reload();
  // With a day at hand ShowDay has already made the base chart read it. Without one the base must
  // still be told, or it would keep what it had of the former symbol.
  if (!HasDay()) CTickChartWnd::OnSymbolChanged();
  if (m_hWnd) Invalidate();
}

// Handles three kinds of news: data of a history day, the list of trading days, and a new trading
// day. What data points to depends on kind, a record for the first two and a plain symbol string
// for the last, so kind must be checked before the cast.
void CHistTickChartWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetPaneKey();
  if (!data || !key) return;
  CString id;
  key->GetID(id);
  if (kind == HALPS_HISTDAILY || kind == HALPS_HISTDAILYTA) {
    // The library tells of the day asked for: only that day's record of this symbol's deals.
    const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
    if (!mine || !IsSupported() || CString(rec->Symbol()).CompareNoCase(id) != 0 ||
        rec->GetInt16(20) != kHistDailyFreq || rec->GetInt32(24) != m_nHistDate || m_nHistDate <= 0)
      return;
    // Remembered before the update so that the change from absent to present can be seen. The base
    // chart is reset once, on that change, and not again when the second kind of data for the same
    // day follows.
    const BOOL had = HasDay();
    if (kind == HALPS_HISTDAILY) key->UpdateHistDailyData();
    else key->UpdateHistDailyTAData();
    // The chart reads the day once it is there.
    if (had || !HasDay()) return;
    CTickChartWnd::OnSymbolChanged();
    InspectorStep();
    if (!m_hWnd) return;
    // While the user drags a splitter the redraw is put off by marking the pane.
    if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
    else Invalidate();
    return;
  }
  if (kind == HALPS_DBDATA) {
    const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
    if (!mine || !IsSupported() || CString(rec->Symbol()).CompareNoCase(id) != 0 ||
        rec->GetInt16(20) != kDBTradingDays)
      return;
    LoadDateList();
    UpdateButtonRange();
    const int def = DefaultDay(m_days, GetReferenceDay());
    // Before the list arrives the default is just the calendar day before. With a reference of
    // Monday 20240311 that is Sunday 20240310; once the list gives 20240308 as default, the shown
    // day is later than it and the chart moves there. A day at or before the default is left in
    // place.
    if (m_nHistDate == 0 || m_nHistDate > def) {
      m_nHistDate = 0;
      ShowDay(def);
    } else {
      // The user's day stays.
      if (IsShownDayAvailable()) RequestDay();
      InspectorStep();
      if (m_hWnd) Invalidate();
    }
    return;
  }
  if (kind != HALPS_SUNRISE) return;
  if (CString(reinterpret_cast<const char*>(data)).CompareNoCase(id) != 0) return;
  // A new trading day: yesterday becomes a past day to offer.
  const int day = m_nHistDate;
  // Reload moves to the new default day, so the day shown before is put back afterwards. The list
  // and the button's range are renewed either way.
  Reload();
  if (day > 0 && day != m_nHistDate) ShowDay(day);
}

// Hiding closes the calendar and the inspector bar, which would otherwise stay open over a hidden
// chart. Showing reloads everything, as symbol, settings and trading day may have changed in
// between.
void CHistTickChartWnd::OnShowChanged(BOOL show) {
  if (!show) {
    if (m_pButton) m_pButton->GetPopup().Close();
    ShowInspectorBar(FALSE);
    CTickChartWnd::OnShowChanged(FALSE);
    return;
  }
  // Shown again the chart keeps the day the user picked; only a chart without one takes the
  // default day. The date button follows the symbol it may have changed to meanwhile.
  PlaceDateButton(TRUE);
  const int day = m_nHistDate;
  Reload();
  if (day > 0 && day != m_nHistDate) ShowDay(day);
  if (!HasDay()) CTickChartWnd::OnShowChanged(TRUE);
  if (m_hWnd) Invalidate();
}

void CHistTickChartWnd::OnSettingsChanged() {
  SyncSettingsFromPane();
  CTickChartWnd::OnSettingsChanged();
}

// Empties the chart and paints that state at once with UpdateWindow, then asks for the day again.
// The request comes last and nothing is read here, so the refill is left to OnHalpDataNotify.
void CHistTickChartWnd::RedrawNow() {
  // A full reload: the store and the list of days are read afresh, and the day comes back with
  // the library's notifications.
  CStockKey* key = GetPaneKey();
  if (key) {
    key->ClearHistDailyData();
    key->RemoveDBDataType(kDBTradingDays);
    if (IsSupported()) LoadDateList();
  }
  if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this)) ReleaseTool();
  CTickChartWnd::OnSymbolChanged();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  if (key && IsSupported() && m_nHistDate > 0 && IsDateAvailable(m_nHistDate, m_days))
    key->AddHistDailyDataRequest(kHistDailyFreq, m_nHistDate);
}

// ---- Painting ----------------------------------------------------------------------------------

const int CHistTickChartWnd::kQuoteBoxItems[8] = {SF_REFERENCE, SF_CHANGE, SF_CHANGEPCT, SF_TOTALVOL,
                                                    SF_OPEN,      SF_HIGH,   SF_LOW,       SF_AVGPRICE};

// Cuts the window into title row, quote box and the chart area between. The title wins when space
// is short, then the box, and rest may shrink to zero height. A height h of zero, as when no font
// is available, leaves both bands empty and the whole window as rest.
void CHistTickChartWnd::SplitTitleAndQuoteBox(const RECT& client, int h, RECT* title, RECT* box, RECT* rest) {
  *title = RECT{}, *box = RECT{};
  *rest = client;
  if (client.right <= client.left || client.bottom <= client.top || h <= 0) return;
  *title = RECT{client.left, client.top, client.right, std::min(client.bottom, client.top + h + 4)};
  // With h 16 and a client height of 300 the title ends at 20 and the box starts at 300 - 32 - 12
  // = 256. At a height of 50 that sum gives 6, so the title's end at 20 is taken and the bands do
  // not overlap.
  const int top = std::max(title->bottom, std::max(client.top, client.bottom - 2 * h - 12));
  *box = RECT{client.left, top, client.right, client.bottom};
  rest->top = title->bottom;
  rest->bottom = std::max(rest->top, top);
}

// Picks the fields that fit between x and right. With x 100, right 300 and widths of 60, 50, 70
// and 50, the first three bring x to 280; the fourth would reach 330, so the row stops and the
// time is not tried, however narrow it is.
std::vector<int> CHistTickChartWnd::FitTitleItems(int x, int right, const std::function<int(int)>& width) {
  // The last price counts most, the time least; the kept ones keep the row's own order.
  static const int priority[] = {SF_PRICE, SF_CHANGE, SF_TOTALVOL, SF_CHANGEPCT, SF_TIME};
  static const int order[] = {SF_TIME, SF_PRICE, SF_CHANGE, SF_CHANGEPCT, SF_TOTALVOL};
  std::set<int> kept;
  for (int f : priority) {
    const int w = width(f);
    // The first item that does not fit ends the row.
    if (x + w >= right) break;
    x += w;
    kept.insert(f);
  }
  std::vector<int> out;
  for (int f : order)
    if (kept.count(f)) out.push_back(f);
  return out;
}

// Works out the column width, with gap and cols as both input and output. If the wanted columns
// fit at the measured gap, they share the width; otherwise each gets just label plus value and the
// gap shrinks before a column is given up. The minimum of 1 for a pair avoids a division by zero.
int CHistTickChartWnd::FitQuoteBoxColumns(int width, int L, int V, int* gap, int* cols) {
  const int pair = std::max(1, L + V);
  const int w = width - *gap * (*cols - 1);
  // With L 30, V 50, gap 8 and four columns, a width of 400 leaves 376 and gives cells of 94. A
  // width of 330 leaves 306, too little for four pairs of 80, so the gap drops to (330 - 320) / 3
  // = 3. At 250 only three columns remain, with a gap of 5.
  if (*cols > 0 && w / pair >= *cols) return w / *cols;
  const int measured = *gap;
  *gap = 1;
  while (*cols > 1 && (width - (*cols - 1)) / pair < *cols) --*cols;
  if (*cols > 1) *gap = std::max(1, std::min(measured, (width - pair * *cols) / (*cols - 1)));
  return pair;
}

std::vector<CHistTickChartWnd::QuoteBoxCell> CHistTickChartWnd::LayoutQuoteBox(const RECT& box, int L, int V, int gap,
                                                                              int rowHeight) {
  std::vector<QuoteBoxCell> out;
  if (box.right <= box.left || rowHeight <= 0) return out;
  int cols = 4;
  const int cell = FitQuoteBoxColumns(box.right - box.left, L, V, &gap, &cols);
  // The rows share what the box has over their height as three equal gaps (above, between,
  // below); a row that does not fit is left out.
  const int gapY = std::max(0, (box.bottom - box.top - 2 * rowHeight) / 3);
  for (int row = 0; row < 2; ++row) {
    // A box 44 high with rows of 16 leaves 12, so the gaps are 4 and the rows start 4 and 24 below
    // the box's top.
    const int top = box.top + gapY + row * (rowHeight + gapY);
    if (top + rowHeight > box.bottom) continue;
    int x = box.left;
    // One cell beyond the full columns is allowed, to use up what is left at the right. With a
    // width of 200, pairs of 80 and a gap of 8, two full cells end at 168 and a third runs from
    // 176 to 200; the painting code shortens its text or leaves out its value.
    for (int k = 0; k < 4 && k <= cols; ++k) {
      if (x >= box.right) break;
      const int right = k < cols ? std::min<int>(box.right, x + cell) : box.right;
      out.push_back({kQuoteBoxItems[row * 4 + k], RECT{x, top, right, top + rowHeight}});
      x = right + gap;
    }
  }
  return out;
}

// Returns a colour scheme entry and sets limitBack to a background entry, or 0 for none. Limits
// are tested before the comparison with the reference, so a price at its limit gets the limit
// colours and not the plain up or down one. The field decides the meaning of value: prices are
// compared, changes go by sign.
int CHistTickChartWnd::QuoteBoxValueColor(int field, int value, int reference, int upLimit, int downLimit,
                                          BOOL validPrice, int* limitBack, BOOL swapChangePct) {
  *limitBack = 0;
  const bool none = value == 0 || value == kHistNoValue;
  switch (field) {
    case SF_REFERENCE: case SF_OPEN: case SF_HIGH: case SF_LOW: case SF_AVGPRICE:
      if (!validPrice) return kColFlat;
      if (upLimit != kHistNoValue && upLimit > 0 && value == upLimit) return *limitBack = kColLimitUpBack, kColLimitUpText;
      if (downLimit != kHistNoValue && downLimit > 0 && value == downLimit)
        return *limitBack = kColLimitDownBack, kColLimitDownText;
      if (reference == kHistNoValue || reference <= 0) return kColFlat;
      return value > reference ? kColUp : value < reference ? kColDown : kColFlat;
    case SF_CHANGE: return none ? kColFlat : value > 0 ? kColUp : kColDown;
    // Comparing the sign with the swap flag inverts the colours: a value of 5 gives the up colour
    // normally and the down colour when swapped.
    case SF_CHANGEPCT: return none ? kColText : (value > 0) != static_cast<bool>(swapChangePct) ? kColUp : kColDown;
    default: return kColText;
  }
}

BOOL CHistTickChartWnd::SwapsChangePctColors(CColorScheme* scheme) {
  return scheme && GetFieldColorRule(SF_CHANGEPCT, scheme) == -3;
}

CString CHistTickChartWnd::GetQuoteBoxLabel(int field) {
  static const std::pair<int, UINT> labels[] = {{SF_REFERENCE, 40008}, {SF_OPEN, 40010}, {SF_HIGH, 40004},
                                                {SF_LOW, 40005},       {SF_TOTALVOL, 39006}, {SF_AVGPRICE, 40006},
                                                {SF_CHANGE, 40001},    {SF_CHANGEPCT, 40002}};
  CString text;
  if (!GetPaneKey()) return text;
  for (const auto& [f, id] : labels)
    if (f == field) text.LoadString(id);
  return text;
}

// Fills text for display and returns the raw value, which the caller uses for colours and
// validity. Without a day the text stays "--" and the no-value marker is returned.
long CHistTickChartWnd::GetQuoteBoxValue(int field, CString& text) {
  CStockKey* day = GetHistKey();
  CStockKey* pane = GetPaneKey();
  text = "--";
  if (!day || !pane) return kHistNoValue;
  if (field == SF_TOTALVOL) {
    // The day's volume in the symbol's lots, written as the volume fields are.
    const long v = day->GetField(SF_TOTALVOL);
    const long lot = pane->GetField(SF_UNIT);
    if (v == kHistNoValue) return v;
    // A raw volume of 1234000 with a lot of 1000 is written from 1234. A lot that is missing or
    // not positive leaves the volume undivided, which also rules out a division by zero.
    const double volume = lot > 0 && lot != kHistNoValue ? static_cast<double>(v) / lot : static_cast<double>(v);
    CString id;
    pane->GetID(id);
    const int type = pane->GetSymbolType();
    const long unit = pane->GetField(type == 12 ? 176 : SF_UNIT);
    FormatQuoteFieldValue(id, type, pane->GetSubType(), &text, volume, SF_TOTALVOL,
                          static_cast<int>(pane->GetField(SF_LOTSIZE)), unit > 0 && unit != kHistNoValue ? static_cast<int>(unit) : 1,
                          nullptr, 0);
    return v;
  }
  return day->GetFieldString(field, text, field == SF_CHANGE ? 1 : 0);
}

int CHistTickChartWnd::TitleHeight(CDC* dc) {
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!digit || !dc) return 0;
  CFontSelector fs(dc, digit->GetFont());
  return static_cast<int>(digit->CalcTextSizeCached(dc, CString(ACP("國"))).cy);
}

// Together with CalcBottomBand this tells the base chart how much height to leave free. Both go
// through SplitTitleAndQuoteBox, so the bands and the date button agree on the same cut.
int CHistTickChartWnd::CalcTopBand(CDC* dc, const RECT& client) {
  // A day outside the list shows its notice alone, without the title row.
  if (!IsSupported() || !IsShownDayAvailable()) return 0;
  RECT title, box, rest;
  SplitTitleAndQuoteBox(client, TitleHeight(dc), &title, &box, &rest);
  return title.bottom - title.top;
}

int CHistTickChartWnd::CalcBottomBand(CDC* dc, const RECT& client) {
  if (!IsSupported()) return 0;
  RECT title, box, rest;
  SplitTitleAndQuoteBox(client, TitleHeight(dc), &title, &box, &rest);
  // A day outside the list: its notice takes the whole window.
  if (!IsShownDayAvailable()) return std::max<int>(0, client.bottom - client.top);
  return box.bottom - box.top;
}

void CHistTickChartWnd::DrawNoDateNotice(CDC* dc, const RECT& area) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !md || !scheme) return;
  dc->FillSolidRect(&area, scheme->GetColor(kColBack));
  CString text;
  text.LoadString(kStrNoDate);
  CFontRef* f = md->GetFont(0);
  CFontSelector fs(dc, f ? f->GetFont() : nullptr);
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme->GetColor(kColText));
  RECT r = area;
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetBkMode(mode);
}

// Measures and draws through the same code, so the widths FitTitleItems adds up match what is
// painted later. The result includes 8 pixels of space to the next item; 0 means an unknown field
// or an empty text.
int CHistTickChartWnd::DrawTitleItem(CDC* dc, const RECT& rc, BOOL measureOnly, int field) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  CStockKey* day = GetHistKey();
  CStockKey* pane = GetPaneKey();
  if (!md || !scheme || !dc) return 0;
  CFontRef* value = md->GetLargerFont(1);
  CFontRef* extra = md->GetFont(1);
  CString text = "--";
  long v = kHistNoValue;
  int color = kColFlat, back = 0, triangle = 0;
  BOOL suffix = FALSE;
  if (day && pane) {
    switch (field) {
      case SF_TIME: v = day->GetFieldString(SF_TIME, text, 0); break;
      case SF_PRICE: {
        // The index is used as a count here: the day's last deal is at n - 1, and an empty day
        // leaves the placeholder. The price thus comes from the deals themselves and not from a
        // price field.
        const int n = day->GetTickCurrentIndex(1);
        if (n >= 1) v = day->GetTickFieldString(1, n - 1, SF_PRICE, text, 0);
        if (v == 0 || v == kHistNoValue) {
          text = "--";
          break;
        }
        suffix = TRUE;
        const long up = day->GetField(SF_UPLIMIT), down = day->GetField(SF_DOWNLIMIT), ref = day->GetField(SF_REFERENCE);
        if (up != kHistNoValue && up > 0 && v == up) back = kColLimitUpBack, color = kColLimitUpText;
        else if (down != kHistNoValue && down > 0 && v == down) back = kColLimitDownBack, color = kColLimitDownText;
        else if (ref != kHistNoValue && ref > 0) color = v > ref ? kColUp : v < ref ? kColDown : kColFlat;
        break;
      }
      case SF_TOTALVOL: v = GetQuoteBoxValue(SF_TOTALVOL, text); break;
      case SF_CHANGE:
        v = day->GetFieldString(SF_CHANGE, text, 1);
        // Zero is already excluded, so v < 1 means a negative change. The triangle points down for
        // it and up for a gain.
        if (v != 0 && v != kHistNoValue) color = v < 1 ? kColDown : kColUp, triangle = v < 1 ? -1 : 1;
        break;
      case SF_CHANGEPCT:
        v = day->GetFieldString(SF_CHANGEPCT, text, 0);
        if (v == 0 || v == kHistNoValue) color = kColText;
        else color = (v > 0) != static_cast<bool>(SwapsChangePctColors(scheme)) ? kColUp : kColDown;
        break;
      default: return 0;
    }
  }
  if (text.IsEmpty()) return 0;
  CFontSelector fs(dc, value ? value->GetFont() : nullptr);
  const int tw = dc->GetTextExtent(text).cx;
  const int side = triangle ? md->GetFontSize() + 2 : 0;
  int sw = 0;
  if (suffix) {
    CFontSelector es(dc, extra ? extra->GetFont() : nullptr);
    sw = 2 + dc->GetTextExtent(CString("s")).cx;
  }
  // With a font size of 12 the triangle takes 14 pixels plus 2 of space; a text 40 wide makes the
  // item 56 and the returned width 64.
  const int width = (triangle ? side + 2 : 0) + tw + sw;
  if (measureOnly) return width + 8;
  int x = rc.left;
  if (triangle) {
    const int top = (rc.top + rc.bottom - side) / 2;
    CDrawFunc::DrawTriangle(dc, CRect(x, top, x + side, top + side), scheme->GetColor(color), triangle > 0);
    x += side + 2;
  }
  RECT r = {x, rc.top, std::min<int>(rc.right, x + tw), rc.bottom};
  if (back) dc->FillSolidRect(&r, scheme->GetColor(back));
  dc->SetTextColor(scheme->GetColor(color));
  dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The mark is dropped when it would run past the right edge; the price itself is shortened
  // instead.
  if (suffix && r.right + sw <= rc.right) {
    CFontSelector es(dc, extra ? extra->GetFont() : nullptr);
    RECT sr = {r.right + 2, rc.top, rc.right, rc.bottom};
    dc->SetTextColor(scheme->GetColor(kColFlat));
    dc->DrawText(CString("s"), &sr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  return width + 8;
}

void CHistTickChartWnd::DrawTopBand(CDC* dc, const RECT& band) {
  CStockKey* key = GetPaneKey();
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!md || !scheme) return;
  dc->FillSolidRect(&band, scheme->GetColor(kColBack));
  // The date button's window stands in the row's first 20 pixels.
  RECT title = {band.left + 20, band.top + 1, band.right, band.bottom - 1};
  if (title.right <= title.left || title.bottom <= title.top) return;
  const int mode = dc->SetBkMode(TRANSPARENT);
  CString symbol;
  md->GetSymbolID(&symbol);
  const COLORREF nameColor = GetSymbolNameColor(symbol, scheme);
  if (!key) {
    // Without the symbol's key only the symbol's id is shown.
    CFontRef* f = md->GetLargerFont(0);
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    dc->SetTextColor(nameColor);
    RECT r = {title.left + 2, title.top, title.right, title.bottom};
    dc->DrawText(symbol, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(mode);
    return;
  }
  int x = title.left + 2;
  {
    CFontRef* f = md->GetLargerFont(1);
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    CString s = "--/--/--";
    // The %02d sets a minimum width, so the year keeps its four digits: 20240105 becomes
    // 2024/01/05.
    if (m_nHistDate > 0) s.Format("%02d/%02d/%02d", m_nHistDate / 10000, m_nHistDate % 10000 / 100, m_nHistDate % 100);
    RECT r = {x, title.top, title.right, title.bottom};
    dc->SetTextColor(nameColor);
    dc->DrawText(s, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += dc->GetTextExtent(s).cx + 8;
  }
  const std::vector<int> items =
      FitTitleItems(x, title.right, [&](int f) { return DrawTitleItem(dc, title, TRUE, f); });
  for (int f : items) {
    const RECT r = {x, title.top, title.right, title.bottom};
    x += DrawTitleItem(dc, r, FALSE, f);
  }
  dc->SetBkMode(mode);
}

// Works in two passes. All labels and values are fetched and measured first, because every cell
// shares the widest label L and value V; then LayoutQuoteBox places the cells and they are painted
// from the stored texts.
void CHistTickChartWnd::DrawBottomBand(CDC* dc, const RECT& box) {
  if (!IsShownDayAvailable()) {
    DrawNoDateNotice(dc, box);
    return;
  }
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !md || !scheme) return;
  dc->FillSolidRect(&box, scheme->GetColor(kColBack));
  CFontRef* labelFont = md->GetFont(0);
  CFontRef* valueFont = md->GetFont(1);
  // The widest label and value (the price with its mark, the change with two digits more).
  int L = 0, V = 0, lh = 0, vh = 0, gap = 0;
  std::map<int, std::pair<CString, CString>> texts;
  std::map<int, long> values;
  for (int f : kQuoteBoxItems) {
    CString label = GetQuoteBoxLabel(f), value;
    values[f] = GetQuoteBoxValue(f, value);
    texts[f] = {label, value};
    CString wide = f == SF_PRICE ? value + "s" : f == SF_CHANGE ? value + "99" : value;
    {
      CFontSelector fs(dc, labelFont ? labelFont->GetFont() : nullptr);
      const CSize sz = dc->GetTextExtent(label.IsEmpty() ? CString(" ") : label);
      L = std::max<int>(L, label.IsEmpty() ? 0 : sz.cx), lh = std::max<int>(lh, sz.cy);
    }
    CFontSelector fs(dc, valueFont ? valueFont->GetFont() : nullptr);
    const CSize sz = dc->GetTextExtent(wide);
    V = std::max<int>(V, sz.cx), vh = std::max<int>(vh, sz.cy);
  }
  {
    CFontSelector fs(dc, valueFont ? valueFont->GetFont() : nullptr);
    gap = dc->GetTextExtent(CString("9")).cx;
  }
  // Two thirds of three digits is about two digits, the room that the "99" added to the measured
  // change text above sets aside. The triangle can then stand before the number without covering
  // it.
  const int triangleWidth = [&] {
    CFontSelector fs(dc, valueFont ? valueFont->GetFont() : nullptr);
    return static_cast<int>(0.66666 * dc->GetTextExtent(CString("999")).cx);
  }();
  CStockKey* day = GetHistKey();
  CStockKey* pane = GetPaneKey();
  const int reference = day ? static_cast<int>(day->GetField(SF_REFERENCE)) : kHistNoValue;
  const int up = day ? static_cast<int>(day->GetField(SF_UPLIMIT)) : kHistNoValue;
  const int down = day ? static_cast<int>(day->GetField(SF_DOWNLIMIT)) : kHistNoValue;
  const int mode = dc->SetBkMode(TRANSPARENT);
  for (const QuoteBoxCell& c : LayoutQuoteBox(box, L, V, gap, std::max(lh, vh))) {
    const auto& [label, value] = texts[c.field];
    const long v = values[c.field];
    RECT cell = c.rc;
    dc->FillSolidRect(&cell, scheme->GetColor(kColBack));
    const int w = cell.right - cell.left;
    {
      CFontSelector fs(dc, labelFont ? labelFont->GetFont() : nullptr);
      dc->SetTextColor(scheme->GetColor(kColText));
      RECT r = cell;
      if (w >= L) r.right = r.left + L;
      dc->DrawText(label, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (w < L ? DT_END_ELLIPSIS : 0));
    }
    RECT vr = {std::min<int>(cell.right, cell.left + L), cell.top, cell.right, cell.bottom};
    // In a cut-off last cell the label may use up the whole width, and then no value is drawn.
    if (vr.right <= vr.left) continue;
    // Decided before the triangle takes its share of vr. A narrow cell goes without the triangle
    // and ends its text in an ellipsis.
    const bool narrow = vr.right - vr.left < V;
    const BOOL valid = pane && v != kHistNoValue && IsValidPrice(static_cast<int>(v), pane->GetSymbolType(), pane->GetSubType());
    int back = 0;
    const int color =
        QuoteBoxValueColor(c.field, static_cast<int>(v), reference, up, down, valid, &back, SwapsChangePctColors(scheme));
    if (c.field == SF_CHANGE && v != 0 && v != kHistNoValue && !narrow) {
      CDrawFunc::DrawTriangle(dc, CRect(vr.left, vr.top, vr.left + triangleWidth, vr.bottom), scheme->GetColor(color), v > 0);
      vr.left += triangleWidth;
    }
    CFontSelector fs(dc, valueFont ? valueFont->GetFont() : nullptr);
    if (back) {
      // The value is aligned to the right, so the limit background is laid from the right edge
      // over the text's width and not over the whole cell.
      const int tw = std::min<int>(vr.right - vr.left, dc->GetTextExtent(value).cx);
      RECT br = {vr.right - tw, vr.top, vr.right, vr.bottom};
      dc->FillSolidRect(&br, scheme->GetColor(back));
    }
    dc->SetTextColor(scheme->GetColor(color));
    dc->DrawText(value, &vr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX | (narrow ? DT_END_ELLIPSIS : 0));
  }
  dc->SetBkMode(mode);
}

// Needs m_pScheme to be set; both callers return early without one.
void CHistTickChartWnd::DrawNotOffered(CDC* dc, const RECT& client) {
  CTickModeData* md = GetTickModeData();
  CFontRef* text = md ? md->GetFont(0) : nullptr;
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  CString t, name;
  t.LoadString(kStrNotOffered);
  name.LoadString(kStrTickKindNameBase + static_cast<UINT>(kTickKindHistChart));
  // The chart's name replaces the placeholder in the message, or is put at its end when a
  // language's text has no placeholder.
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
  // A missing key is left to the base chart, whose title row can still show the symbol's id. The
  // notice is for a known symbol of an unsupported type, and it goes through a memory context to
  // avoid flicker.
  if (!GetPaneKey() || IsSupported()) {
    CTickChartWnd::OnDraw(dc);
    return;
  }
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { DrawNotOffered(target, client); });
}

// Makes the same choice as OnDraw, so that a background drawn on its own also shows the notice for
// an unsupported type.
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
