#include "miratholm/panes/modes/CEffectPaneWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/ScaledValueText.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/panes/tools/EffectSeries.h"
#include "platform/mfc/CTime.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sheets/effect/CEffectModePropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColTitle = 22, kColFlat = 27, kColUp = 28, kColDown = 29;
constexpr UINT kCmdFreqFirst = 8611, kCmdFreqLast = 8616;
constexpr UINT kCmdPrevSymbol = 6204, kCmdNextSymbol = 6205;
constexpr UINT kCmdHidePrice = 60074, kCmdDrawTitle = 60075;
constexpr UINT kCmdRangeFirst = 60026, kCmdRangeLast = 60035;
constexpr int kBarHeight = 20;
constexpr UINT kChartId = 9206;
// The pane's context menu.
constexpr UINT kMenuId = 9653;

CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}

// The pane's quote log lines by category (the symbol's price before its values reload, and the
// key's answer to the reload).
CGoxLog& QuoteLog(const char* category) {
  static CGoxLog pane16(nullptr, "Pane16", "Pane16", TRUE, FALSE);
  static CGoxLog pane10(nullptr, "Pane10", "Pane10", TRUE, FALSE);
  return std::strcmp(category, "Pane16") == 0 ? pane16 : pane10;
}

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

int DateOf(const CTime& t) {
  if (t.GetTime() == 0) return 0;
  return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
}

// The day months back (the day kept inside the target month).
int MonthsBack(int date, int months) {
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  m -= months;
  while (m <= 0) m += 12, --y;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = kDays[m - 1];
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) last = 29;
  return y * 10000 + m * 100 + std::min(d, last);
}

}  // namespace

void RegisterEffectPaneMode() {
  SetPaneWndClass(CEffectPaneWnd::kMode, RUNTIME_CLASS(CEffectPaneWnd));
  SetModeDataClass(CEffectPaneWnd::kMode, RUNTIME_CLASS(CEffectModeData));
}

IMPLEMENT_DYNCREATE(CEffectPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CEffectPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(kCmdFreqFirst, kCmdFreqLast, OnFrequency)
  ON_COMMAND_RANGE(kCmdRangeFirst, kCmdRangeLast, OnRange)
  ON_COMMAND_RANGE(kCmdPrevSymbol, kCmdNextSymbol, OnStepCommand)
  ON_COMMAND(kCmdHidePrice, OnHidePrice)
  ON_COMMAND(kCmdDrawTitle, OnShowTitle)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFreqFirst, kCmdFreqLast, OnUpdateFrequency)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdRangeFirst, kCmdRangeLast, OnUpdateRange)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPrevSymbol, kCmdNextSymbol, OnUpdateStepCommand)
  ON_UPDATE_COMMAND_UI(kCmdHidePrice, OnUpdateHidePrice)
  ON_UPDATE_COMMAND_UI(kCmdDrawTitle, OnUpdateDrawTitle)
  ON_COMMAND(kCmdAddToList, OnAddToList)
  ON_COMMAND(kCmdAddCompare, OnAddCompare)
  ON_COMMAND(kCmdRemoveCompare, OnRemoveCompare)
  ON_WM_TIMER()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnSchemeChanged)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnShowSymbol)
  ON_MESSAGE(WM_PANE_SHOW_LIST, OnShowList)
  ON_MESSAGE(WM_PANE_MODE_CHANGED, OnPaneNotice)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CEffectPaneWnd::CEffectPaneWnd() : CModePaneBase(kMode), m_pool(0) {}

namespace {
// The companion's tick and K-line windows (answered by the pane base).
constexpr UINT kCmdCompanionTick = 8041, kCmdCompanionK = 8042;
}  // namespace

// The main frame's tool notice is the chart's: a tool chosen again takes its newest period.
LRESULT CEffectPaneWnd::OnPaneNotice(WPARAM wParam, LPARAM lParam) {
  if (m_chart.GetSafeHwnd()) m_chart.SendMessage(WM_PANE_MODE_CHANGED, wParam, lParam);
  return 0;
}

CEffectPaneWnd::~CEffectPaneWnd() {
  if (m_pWatchList) m_pWatchList->Release();
}

CEffectModeData* CEffectPaneWnd::GetEffectSettings() { return dynamic_cast<CEffectModeData*>(GetPaneSettings()); }

CMemDCCache* CEffectPaneWnd::MemDCCache() { return &Cache(); }

int CEffectPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CModePaneBase::OnCreate(cs) == -1) return -1;
  const RECT none = {0, 0, 0, 0};
  if (!m_chart.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, kChartId)) return -1;
  if (!m_periodBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, kPeriodBarId)) return -1;
  EnableToolTips(TRUE);
  return 0;
}

void CEffectPaneWnd::PlacePeriodBar() {
  if (!m_periodBar.m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  if (client.right <= client.left || client.bottom <= client.top) return;
  // The bar's box and caption take their own width at the bar's right end.
  CClientDC dc(this);
  CFont edit, caption;
  edit.CreateFont(14, 0, 0, 0, 0, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
  caption.CreateFont(16, 0, 0, 0, 0, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
  CFont* old = dc.SelectObject(&edit);
  const int w1 = static_cast<int>(dc.GetTextExtent("9999/99/99 - 9999/99/99").cx);
  dc.SelectObject(&caption);
  CString text;
  text.LoadString(CDateRangeBar::kCaptionId);
  const int w2 = static_cast<int>(dc.GetTextExtent(text).cx);
  dc.SelectObject(old);
  const int x = std::max(static_cast<int>(client.left), static_cast<int>(client.right) - w1 - w2 - 38);
  m_periodBar.MoveWindow(x, client.bottom - kBarHeight, client.right - x, kBarHeight, TRUE);
}

void CEffectPaneWnd::ShowPeriod() {
  if (!m_periodBar.m_hWnd || m_start <= 0 || m_end <= 0) return;
  m_periodBar.SetRangeFromTimes(CTime(m_start / 10000, m_start / 100 % 100, m_start % 100, 12, 0, 0),
                                CTime(m_end / 10000, m_end / 100 % 100, m_end % 100, 12, 0, 0));
}

void CEffectPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  PlacePeriodBar();
  PlaceChart();
}

RECT CEffectPaneWnd::StripRect() {
  RECT client;
  GetClientRect(&client);
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr || !md->m_nDrawTitle) return RECT{0, 0, 0, 0};
  // A little taller than the digits, inside a margin of 2 at the sides and 4 at the top.
  CFontRef* digits = md->GetLargerFont(1);
  const int h = digits ? digits->GetHeight() : 16;
  const int top = client.top + 4;
  return RECT{client.left + 2, top, client.right - 2, top + h * 108 / 100 + 2};
}

RECT CEffectPaneWnd::ChartRect() {
  RECT client;
  GetClientRect(&client);
  const RECT strip = StripRect();
  // The chart starts a pixel below the strip, or at the top without one.
  const int top = strip.bottom > strip.top ? strip.bottom + 1 : client.top;
  RECT r = {client.left, top, client.right, std::max(top, static_cast<int>(client.bottom) - kBarHeight - 1)};
  return r;
}

void CEffectPaneWnd::PlaceChart() {
  if (!m_chart.m_hWnd) return;
  const RECT r = ChartRect();
  RECT now;
  m_chart.GetWindowRect(&now);
  ScreenToClient(&now);
  if (now.left != r.left || now.top != r.top || now.right != r.right || now.bottom != r.bottom)
    m_chart.MoveWindow(&r, TRUE);
  CEffectModeData* md = GetEffectSettings();
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return Color(id); };
  look.scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  // Both of the chart's fonts one size below the pane's.
  look.font = md ? md->GetSmallerFont(0) : nullptr;
  look.digitFont = md ? md->GetSmallerFont(1) : nullptr;
  look.lineWidth = md ? md->m_nLineWidth : 1;
  look.grid = md && md->m_nDrawGrid;
  look.hidePrice = md && md->m_nHidePrice;
  if (md) look.fontSize = md->GetFontSize(), look.textFace = md->GetTextFontFace();
  m_chart.SetLook(std::move(look));
}

void CEffectPaneWnd::OnDestroy() {
  KillTimer(kRotateTimer);
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_alertItem.strSymbol.IsEmpty())
    mgr->RemoveMarks(m_hWnd, m_alertItem.strSymbol);
  m_alertItem = AlertSymbolItem{};
  m_pool.ClearPoolStockKey();
  m_pMain = nullptr;
  CModePaneBase::OnDestroy();
}

int CEffectPaneWnd::Frequency() {
  CEffectModeData* md = GetEffectSettings();
  const int f = md ? std::clamp(md->m_nFreqType, 0, 5) : 0;
  return 8 + f;
}

int CEffectPaneWnd::FrequencyOf(int freqType, BOOL adjustAvailable) {
  // Adjusted day, week and month bars (11-13) only for a symbol that has adjustments; else the
  // plain ones of the same period.
  const int f = 8 + std::clamp(freqType, 0, 5);
  return f > 10 && !adjustAvailable ? f - 3 : f;
}

int CEffectPaneWnd::FrequencyOf(CStockKey* key) {
  CEffectModeData* md = GetEffectSettings();
  if (key == nullptr || md == nullptr) return 8;
  return FrequencyOf(md->m_nFreqType, key->IsAdjustDataAvailable());
}

int CEffectPaneWnd::Today() {
  // The market's day: the main symbol's quote date, else the market's clock.
  if (m_pMain) {
    const long d = LocalDateOfTime(m_pMain->GetField(SF_DATE));
    if (d > 19000000 && d < 30000000) return static_cast<int>(d);
  }
  return static_cast<int>(GetMarketToday());
}

long CEffectPaneWnd::ReferencePrice(CStockKey* key) {
  // The last price; without one (or before the day's first deal, status 52 or 53) the latest
  // daily close.
  const long last = key->GetField(SF_PRICE), status = key->GetField(5);
  if (last != 0 && last != 0x7FFFFFFF && last != kNoValue && status != 52 && status != 53) return last;
  GoxHistData* bars = nullptr;
  const int n = key->GetNewHistData(8, -1, 0, 2, 0, &bars, true, true);
  const long close = bars == nullptr || n <= 0 ? 0 : bars[n >= 2 ? 1 : 0].nClose;
  delete[] bars;
  return close;
}

void CEffectPaneWnd::RangeDates(int today, int* start, int* end) {
  CEffectModeData* md = GetEffectSettings();
  *end = today;
  *start = MonthsBack(today, 12);
  if (md == nullptr) return;
  if (md->m_nRangeMode == 1) {
    if (const int d = DateOf(md->m_tmHistDate)) *start = d;
  } else if (md->m_nRangeMode == 2) {
    if (const int d = DateOf(md->m_tmStartDate)) *start = d;
    if (const int d = DateOf(md->m_tmEndDate)) *end = d;
  } else {
    // Presets 0..9: 1, 2, 3 or 6 months, the year to date, 1 to 5 years.
    static const int kMonths[] = {1, 2, 3, 6, 0, 12, 24, 36, 48, 60};
    const int type = std::clamp(md->m_nRangeType, 0, 9);
    if (type == 4) *start = today / 10000 * 10000 + 101;
    else *start = MonthsBack(today, kMonths[type]);
  }
  if (*start > *end) std::swap(*start, *end);
}

BOOL CEffectPaneWnd::TodayBarOf(CStockKey* key, GoxHistData* out) {
  if (key == nullptr) return FALSE;
  effect::TodayQuote q;
  q.valid = key->IsQuoteValid() && key->GetTickCurrentIndex(TS_TICK) > 0;
  q.date = static_cast<int>(LocalDateOfTime(key->GetField(SF_DATE)));
  q.status = key->GetField(SF_STATE);
  q.last = key->GetField(SF_PRICE);
  if (q.valid) q.tickPrice = key->GetTickField(TS_TICK, key->GetTickCurrentIndex(TS_TICK) - 1, SF_PRICE);
  q.open = key->GetField(SF_OPEN);
  q.high = key->GetField(SF_HIGH);
  q.low = key->GetField(SF_LOW);
  q.bid = key->GetField(SF_BID);
  q.symbolType = key->GetSymbolType();
  return effect::BuildTodayBar(q, out) ? TRUE : FALSE;
}

void CEffectPaneWnd::FillSeries(const std::vector<GoxHistData>& bars, Series* series) const {
  series->dates.clear();
  series->percent.clear();
  double first = 0;
  for (const GoxHistData& b : bars) {
    if (b.nDate < m_start || b.nDate > m_end || b.nClose == 0 || b.nClose == kNoValue || b.nClose == 0x7FFFFFFF) continue;
    if (first == 0) first = b.nClose;
    series->dates.push_back(b.nDate);
    series->percent.push_back((b.nClose - first) * 100.0 / first);
  }
}

BOOL CEffectPaneWnd::ReloadSymbolSeries(CStockKey* key) {
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr || key == nullptr) return FALSE;
  CString keyId;
  key->GetID(keyId, 0);
  std::vector<CEffectCompareWnd::Symbol> symbols = m_chart.Symbols();
  BOOL renewed = FALSE;
  for (CEffectCompareWnd::Symbol& cs : symbols) {
    if (cs.id.empty() || keyId.CompareNoCase(cs.id.c_str()) != 0) continue;
    Series series;
    CEffectCompareWnd::Symbol loaded = LoadChartSymbol(cs.id, cs.colorId, &series);
    const auto sameBar = [](const GoxHistData& x, const GoxHistData& y) {
      return x.nDate == y.nDate && x.nOpen == y.nOpen && x.nHigh == y.nHigh && x.nLow == y.nLow && x.nClose == y.nClose;
    };
    const bool same = loaded.bars.size() == cs.bars.size() &&
                      std::equal(loaded.bars.begin(), loaded.bars.end(), cs.bars.begin(), sameBar);
    if (same) continue;
    cs.bars = std::move(loaded.bars);
    for (Series& s : m_series)
      if (s.symbol == cs.id) s = series;
    renewed = TRUE;
  }
  if (renewed) m_chart.SetSeries(md->m_nFreqType, m_start, m_end, std::move(symbols));
  return renewed;
}

CEffectCompareWnd::Symbol CEffectPaneWnd::LoadChartSymbol(const std::string& id, int colorId, Series* series) {
  CEffectModeData* md = GetEffectSettings();
  CEffectCompareWnd::Symbol cs;
  cs.id = id;
  cs.colorId = colorId;
  series->symbol = id;
  CStockKey* key = id.empty() || md == nullptr ? nullptr : m_pool.GetPoolStockKey(id.c_str());
  if (key == nullptr) {
    FillSeries(cs.bars, series);
    return cs;
  }
  CString name;
  key->GetName(name);
  cs.name = md->m_nShowSymbolID ? id + " " + std::string(name.GetString()) : std::string(name.GetString());
  cs.decimals = key->GetDecimalPt();
  cs.quoteValid = key->IsQuoteValid() != FALSE;
  cs.reference = ReferencePrice(key);
  cs.spread = key->FindSpread(1, &cs.precision);
  cs.trimZeros = key->GetExchID() == 12;
  const long mark = key->GetField(SF_STATE), sub = key->GetField(SF_NOTICE);
  cs.mark = mark > 0 && mark < 128 ? static_cast<char>(mark) : '\0';
  cs.subMark = sub > 0 && sub < 128 ? static_cast<char>(sub) : '\0';
  // Every line is measured against the main symbol's periods: without a main symbol no symbol
  // gets bars.
  if (m_pMain == nullptr) {
    FillSeries(cs.bars, series);
    return cs;
  }
  // The periods of the range and ten more, ending on its last day: the base bar may lie before
  // the range's first day, and days without trading leave periods without a bar.
  const int keyFreq = FrequencyOf(key);
  const int periods = effect::CountPeriods(keyFreq, m_start, m_end) + 10;
  GoxHistData* bars = nullptr;
  int n = key->GetNewHistData(keyFreq, m_end, 0, periods, 0, &bars, true, true);
  // A symbol without adjusted bars falls back on the plain ones.
  if (n <= 0 && keyFreq > 10) {
    delete[] bars;
    bars = nullptr;
    n = key->GetNewHistData(keyFreq - 3, m_end, 0, periods, 0, &bars, true, true);
  }
  if (bars && n > 0) cs.bars.assign(bars, bars + n);
  delete[] bars;
  // The current trading day from the quote: the history may not hold it yet.
  GoxHistData today;
  if (TodayBarOf(key, &today)) effect::MergeTodayBar(&cs.bars, today, m_end, md->m_nFreqType);
  FillSeries(cs.bars, series);
  return cs;
}

void CEffectPaneWnd::Reload() {
  CEffectModeData* md = GetEffectSettings();
  m_series.clear();
  m_pool.ClearPoolStockKey();
  m_pMain = nullptr;
  if (md == nullptr) return;
  CString main;
  md->GetSymbolID(&main);
  main.Trim();
  // No symbol of its own: the watch list's first row, kept as the pane's symbol.
  if (main.IsEmpty()) {
    main = FirstListSymbol();
    if (!main.IsEmpty()) md->SetSymbolID(main, TRUE, TRUE);
  }
  // A compared symbol that is the main one or repeats an earlier one is dropped; the user hears
  // of it once the pane is up (a stored page's first load says nothing).
  if (RemoveDuplicateSymbols(main, md->m_arOthersID) > 0 && IsReady()) Notice(60071);
  // Slot 0 is the main symbol's, empty or not: a compared symbol never takes its place.
  // The main symbol's colour is 371, the compared one at place k of the list 372 + k, so that a
  // symbol keeps its colour when one before it is emptied.
  std::vector<std::string> symbols{main.GetString()};
  std::vector<int> colors{371};
  for (INT_PTR i = 0; i < md->m_arOthersID.GetSize() && i < CEffectModeData::kOthers; ++i)
    if (!md->m_arOthersID[i].IsEmpty()) {
      symbols.emplace_back(md->m_arOthersID[i].GetString());
      colors.push_back(372 + static_cast<int>(i));
    }
  for (size_t i = 0; i < symbols.size(); ++i) {
    CStockKey* key = symbols[i].empty() ? nullptr : m_pool.AddPoolStockKey(symbols[i].c_str());
    if (i == 0) m_pMain = key;
    if (key) key->UpdateQuote();
  }
  RangeDates(Today(), &m_start, &m_end);
  std::vector<CEffectCompareWnd::Symbol> chartSymbols;
  for (size_t slot = 0; slot < symbols.size(); ++slot) {
    Series series;
    chartSymbols.push_back(LoadChartSymbol(symbols[slot], colors[slot], &series));
    m_series.push_back(std::move(series));
  }
  m_chart.SetSeries(md->m_nFreqType, m_start, m_end, std::move(chartSymbols));
  ComputeLatestBars();
  PlaceChart();
  if (m_hWnd) Invalidate(FALSE);
  // The inspector working in the chart moves to the newest period (after new data only while it
  // stands there); the chart lays out its plot first.
  if (m_chart.m_hWnd) {
    m_chart.UpdateWindow();
    m_chart.NotifyToolOfLastPeriod(!m_dataReload);
  }
}

namespace {
// Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian).
long DaysOf(int yyyymmdd) {
  long y = yyyymmdd / 10000;
  const long m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
bool IsDayFrequency(int f) { return f == 8 || f == 11; }
bool IsWeekFrequency(int f) { return f == 9 || f == 12; }
bool IsMonthFrequency(int f) { return f == 10 || f == 13; }
bool Present(long v) { return v != EffectQuote::kEmpty; }
}  // namespace

CString EffectStrip::BarText(int date, int time) {
  if (date <= 0) return CString("--");
  char buf[40];
  if (time > 0)
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100,
                  time / 3600, time / 60 % 60, time % 60);
  else
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  return CString(buf);
}

BOOL EffectStrip::HasStatusBadge(long status, long notice) {
  return status == 10 || status == 11 || status == 12 || status == '2' || status == '3' || status == '7' ||
         notice == '1' || notice == '2';
}

long EffectStrip::VolumeValue(int item, long status, long raw) {
  return item == 51 && (status == '4' || status == '5') ? 0 : raw;
}

BOOL EffectLatestBars::IsNewPeriod(int earlier, int later, int frequency) {
  if (earlier == 0) return TRUE;
  if (later == 0) return FALSE;
  if (later == 19700101) return TRUE;
  if (earlier == 19700101) return FALSE;
  if (IsWeekFrequency(frequency)) {
    // Every day of a Sunday-to-Saturday week goes back to the Saturday before it.
    auto saturdayBefore = [](int date) {
      const long days = DaysOf(date);
      const long weekday = ((days + 4) % 7 + 7) % 7;  // 0 Sunday
      return days - (weekday + 1);
    };
    if (saturdayBefore(earlier) == saturdayBefore(later)) return FALSE;
  }
  if (IsMonthFrequency(frequency) && earlier / 100 == later / 100) return FALSE;
  return TRUE;
}

void EffectLatestBars::BarFromQuote(const EffectQuote& q, int lot, GoxHistData out[3]) {
  lot = std::max(lot, 1);
  const long multiplier = std::max(q.multiplier, 1L);
  if (!Present(q.last)) return;
  long last = q.last;
  if (q.Trial()) {
    // A trial match's price and volume are the newest deal's; none yet, no bar.
    if (!q.hasTick) return;
    last = q.tickPrice;
  }
  out[0] = out[1];
  out[1] = out[2];
  GoxHistData& b = out[2];
  b = GoxHistData{};
  b.nDate = b.nDate2 = q.today;
  b.nTime = 0;
  b.nOpen = static_cast<int32_t>(Present(q.open) ? q.open : last);
  b.nHigh = static_cast<int32_t>(Present(q.high) ? q.high : last);
  b.nLow = static_cast<int32_t>(Present(q.low) ? q.low : last);
  b.nClose = static_cast<int32_t>(q.symbolType == 17 ? q.bid : q.Trial() ? last : q.last);
  const long volume = q.Trial() ? q.tickVolume : q.volume;
  b.dVolume = Present(volume) ? static_cast<double>(volume) * static_cast<double>(multiplier) / lot : 0.0;
}

void EffectLatestBars::MergeQuote(const EffectQuote& q, int lot, GoxHistData out[3]) {
  long last = q.last;
  if (q.Trial()) {
    if (!q.hasTick) return;
    last = q.tickPrice;
  }
  if (q.symbolType == 17) last = q.bid;
  lot = lot == 0 ? 1 : lot;
  const long multiplier = std::max(q.multiplier, 1L);
  const long raw = q.Trial() ? q.tickVolume : q.volume;
  const double volume = Present(raw) ? static_cast<double>(raw) * static_cast<double>(multiplier) / lot : 0.0;
  GoxHistData& b = out[2];
  if (Present(q.high) && q.high > 0) b.nHigh = std::max(b.nHigh, static_cast<int32_t>(q.high));
  if (Present(q.low) && q.low > 0) b.nLow = std::min(b.nLow, static_cast<int32_t>(q.low));
  if (Present(last) && last > 0) b.nClose = static_cast<int32_t>(last);
  if (volume > 0) b.dVolume += volume;
}

BOOL EffectLatestBars::Build(const EffectQuote& q, int frequency, const GoxHistData* history, int count, int ackDate,
                             int dataCount, int lot, GoxHistData out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = GoxHistData{};
  if (history != nullptr && count >= 1 && count <= 3)
    for (int i = 0; i < count; ++i) out[3 - count + i] = history[i];
  if (IsDayFrequency(frequency)) {
    if (ackDate < q.today || dataCount == 0) BarFromQuote(q, lot, out);
    return TRUE;
  }
  if (IsWeekFrequency(frequency) || IsMonthFrequency(frequency)) {
    if (ackDate >= q.today && dataCount != 0) return TRUE;
    if (dataCount == 0 || IsNewPeriod(ackDate, q.today, frequency))
      BarFromQuote(q, lot, out);
    else if (count >= 1)
      MergeQuote(q, lot, out);
    return TRUE;
  }
  return FALSE;
}

void EffectLatestBars::CurrentAndPrevious(const GoxHistData bars[3], int* current, int* previous) {
  const bool newest = bars[2].nDate > bars[1].nDate || (bars[2].nDate == bars[1].nDate && bars[2].nTime > bars[1].nTime);
  *current = newest ? 2 : 1;
  *previous = *current - 1;
}

void CEffectPaneWnd::ComputeLatestBars() {
  m_close = 0, m_change = kNoValue, m_changePct = kNoValue, m_reference = 0, m_barDate = 0, m_barTime = 0;
  if (m_pMain == nullptr) {
    for (GoxHistData& b : m_latest) b = GoxHistData{};
    return;
  }
  const int freq = FrequencyOf(m_pMain);
  // An invalid quote leaves the latest bars as they were; the figures come from them again.
  if (m_pMain->IsQuoteValid() && GetEffectSettings() != nullptr) {
    GoxHistData* bars = nullptr;
    const int n = m_pMain->GetNewHistData(freq, -1, 0, 3, 0, &bars, true, true);
    const int ack = m_pMain->GetHistAckDate(freq), dataCount = m_pMain->GetHistDataCount(freq);
    EffectQuote q;
    q.today = static_cast<int>(LocalDateOfTime(m_pMain->GetField(SF_DATE)));
    q.status = m_pMain->GetField(SF_STATE);
    q.last = m_pMain->GetField(SF_PRICE);
    q.bid = m_pMain->GetField(SF_BID);
    q.open = m_pMain->GetField(SF_OPEN);
    q.high = m_pMain->GetField(SF_HIGH);
    q.low = m_pMain->GetField(SF_LOW);
    q.volume = m_pMain->GetField(SF_TOTALVOL);
    q.multiplier = m_pMain->GetField(SF_UNIT);
    q.symbolType = m_pMain->GetSymbolType();
    const int ticks = m_pMain->GetTickCurrentIndex(TS_TICK);
    if (ticks > 0) {
      q.hasTick = true;
      q.tickPrice = m_pMain->GetTickField(TS_TICK, ticks - 1, SF_PRICE);
      q.tickVolume = m_pMain->GetTickField(TS_TICK, ticks - 1, SF_TOTALVOL);
    }
    EffectLatestBars::Build(q, freq, bars, n, ack, dataCount, m_pMain->GetDBLotSize(freq), m_latest);
    delete[] bars;
  }
  int current = 2, previous = 1;
  EffectLatestBars::CurrentAndPrevious(m_latest, &current, &previous);
  const GoxHistData& cur = m_latest[current];
  const GoxHistData& prev = m_latest[previous];
  m_close = cur.nClose;
  m_barDate = cur.nDate;
  m_barTime = cur.nTime;
  m_limitUp = static_cast<int>(m_pMain->GetField(SF_UPLIMIT));
  m_limitDown = static_cast<int>(m_pMain->GetField(SF_DOWNLIMIT));
  if (prev.nDate == 0 || prev.nDate2 == 0 || prev.nClose == 0) return;
  m_reference = prev.nClose;
  m_change = m_close - m_reference;
  // Hundredths of a percent, cut toward zero as the strip shows them.
  m_changePct = static_cast<int>(m_change * 10000.0 / m_reference);
}

void CEffectPaneWnd::OnInitialUpdate() {
  // The chart and the period bar paint themselves; the pane's own painting leaves them alone.
  if (m_hWnd) ModifyStyle(0, WS_CLIPCHILDREN);
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr) return;
  if (!IsReady()) m_pool.Init("");
  md->Validate();
  LoadWatchList();
  Reload();
  CModePaneBase::OnInitialUpdate();
  RestartRotation();
}

void CEffectPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown) {
    SetNeedRefresh(FALSE);
    Reload();
  } else {
    m_pool.ClearPoolStockKey();
    m_pMain = nullptr;
  }
}

int CEffectPaneWnd::GetTitleFlag() {
  CEffectModeData* md = GetEffectSettings();
  return md ? md->m_nDrawTitle : -1;
}

void CEffectPaneWnd::SetTitleFlag(int flag) {
  if (CEffectModeData* md = GetEffectSettings()) md->m_nDrawTitle = flag;
}

CString CEffectPaneWnd::GetTitle(BOOL withSymbol) {
  const CString title = CModePaneBase::GetTitle(withSymbol);
  CEffectModeData* md = GetEffectSettings();
  if (!withSymbol || md == nullptr) return title;
  // The main symbol's display name leads, its id when the name cannot be had.
  CString symbol, name;
  md->GetSymbolID(&symbol);
  CStockMgr* mgr = CStockMgr::Get();
  if (mgr == nullptr || !mgr->LookUpSymbolGetString(2, symbol, "", name)) name = symbol;
  return name.IsEmpty() ? title : name + " " + title;
}

BOOL CEffectPaneWnd::QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) {
  CEffectModeData* md = GetEffectSettings();
  CString current;
  if (md) md->GetSymbolID(&current);
  *accepted = md == nullptr || !md->m_nLockSymbol || (symbol != nullptr && current == *symbol);
  return TRUE;
}

BOOL CEffectPaneWnd::GetActiveSymbol(CString* symbol) {
  // The symbol the pane shows: its main key's (none while the pane is hidden or the symbol is
  // unknown to the quote service).
  if (symbol == nullptr || m_pMain == nullptr) return FALSE;
  m_pMain->GetID(*symbol, 0);
  return !symbol->IsEmpty();
}

BOOL CEffectPaneWnd::SetMainSymbol(const CString& symbol) {
  CEffectModeData* md = GetEffectSettings();
  CString current;
  if (md == nullptr || symbol.IsEmpty() || md->IsSymbolLocked()) return FALSE;
  md->GetSymbolID(&current);
  if (current.CompareNoCase(symbol) == 0) return FALSE;
  md->SetSymbolID(symbol, TRUE, FALSE);
  Reload();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  // The frame's alert bar lists the alerts of the symbol it was opened on: it closes.
  if (IAlertInspectSink* bar = GetQuoteAlertBar(this)) bar->Show(FALSE);
  MarkModified(1);
  return TRUE;
}

BOOL CEffectPaneWnd::LoadWatchList() {
  CEffectModeData* md = GetEffectSettings();
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  if (md == nullptr || mgr == nullptr || !mgr->CreateStockListFor(md->GetListID(TRUE), &list, TRUE) || list == nullptr)
    return FALSE;
  if (m_pWatchList) m_pWatchList->Release();
  m_pWatchList = list;
  CListID* id = md->GetListID(TRUE);
  m_strWatchListId = id ? id->ToString() : CString();
  return TRUE;
}

CStockList* CEffectPaneWnd::GetStockList() {
  // The settings take a new list id on more roads than the pane hears of (a group's list, the
  // settings dialog, a stored page): the list follows the id.
  CEffectModeData* md = GetEffectSettings();
  CListID* id = md ? md->GetListID(TRUE) : nullptr;
  if (!m_pWatchList || (id && id->ToString() != m_strWatchListId)) LoadWatchList();
  return m_pWatchList;
}

CString CEffectPaneWnd::FirstListSymbol() {
  CString first;
  CStockList* list = GetStockList();
  if (list && list->GetCount() > 0) list->GetSymbolID(0, first, FALSE);
  return first;
}

void CEffectPaneWnd::StepSymbol(BOOL next) {
  CEffectModeData* md = GetEffectSettings();
  CStockList* list = GetStockList();
  if (md == nullptr || list == nullptr) return;
  CString current, target;
  md->GetSymbolID(&current);
  const int n = list->GetCount();
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    CString id;
    list->GetSymbolID(i, id, FALSE);
    if (id.CompareNoCase(current) == 0) at = i;
  }
  if (n > 0) list->GetSymbolID(at < 0 ? 0 : next ? (at + 1) % n : (at + n - 1) % n, target, FALSE);
  // The page's linked panes step with it.
  if (SetMainSymbol(target)) LinkSymbolToPage(CString());
}

BOOL CEffectPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CEffectModeData*>(settings);
  if (md == nullptr) return FALSE;
  CEffectModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(md);
  if (RunSheet(&sheet) != IDOK) return FALSE;
  md->CopyFrom(&sheet.m_data);
  LoadWatchList();
  // The page's linked panes take the symbol, the panes of its group the list.
  CString symbol;
  md->GetSymbolID(&symbol);
  LinkSymbolToPage(symbol);
  NotifySyncGroup();
  RestartRotation();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  return TRUE;
}

void CEffectPaneWnd::OnModeDataChanged(CModeData* edited) {
  CEffectModeData* md = GetEffectSettings();
  if (md && edited && edited != md) md->CopyFrom(edited);
  if (md && edited) LoadWatchList();
  if (IsReady()) Reload();
}

// ---- Painting ---------------------------------------------------------------------------------

namespace {

int TextWidthIn(CDC* dc, CFontRef* font, const CString& text) {
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  return static_cast<int>(dc->GetTextExtent(text).cx);
}

}  // namespace

void CEffectPaneWnd::PlaceAlertMark(CDC* dc, RECT* running, const CString& id, int height, int gap) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr == nullptr) return;
  const int side = height - 1;
  const int top = running->top + (running->bottom - running->top - side) / 2;
  const RECT mark = {running->left, top, running->left + side, top + side};
  std::vector<AlertSymbolItem> items;
  // Without room, and in the frame's second full-screen mode, the mark is withdrawn.
  if (mark.right > running->right || IsFrameInFullScreenMode2(this)) {
    if (!m_alertItem.strSymbol.IsEmpty()) {
      m_alertItem.rect = RECT{0, 0, 0, 0};
      items.push_back(m_alertItem);
      mgr->UpdateMarks(m_hWnd, &items, 0, 0);
    }
    return;
  }
  IAlertInspectSink* alertBar = GetQuoteAlertBar(this);
  if (alertBar == nullptr) return;
  running->left += (height - 1) / 2 + gap;
  if (m_alertItem.strSymbol != id) {
    if (!m_alertItem.strSymbol.IsEmpty()) mgr->RemoveMarks(m_hWnd, m_alertItem.strSymbol);
    if (!m_tips) {
      m_tips = std::make_unique<CGoxToolTip>();
      if (!m_tips->Create(this)) m_tips.reset();
    }
    m_alertItem = AlertSymbolItem{};
    m_alertItem.strSymbol = id;
    m_alertItem.rect = mark;
    items.push_back(m_alertItem);
    mgr->AddMarks(m_hWnd, &items, 0, alertBar, m_tips.get());
  } else {
    const RECT& r = m_alertItem.rect;
    const bool moved = r.left != mark.left || r.top != mark.top || r.right != mark.right || r.bottom != mark.bottom;
    m_alertItem.rect = mark;
    items.push_back(m_alertItem);
    if (moved) mgr->UpdateMarks(m_hWnd, &items, 0, 0);
  }
  mgr->DrawMarks(m_hWnd, dc, &items, 0);
}

void CEffectPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, Color(kColBack));
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr || !IsReady()) return;
  CFontRef* big = md->GetLargerFont(0);
  dc->SetBkMode(TRANSPARENT);
  // A pane too short for the strip above the period bar shows no strip items.
  m_stripItems.clear();
  if (md->m_nDrawTitle && StripRect().bottom < client.bottom - kBarHeight) {
    CFontSelector fs(dc, big ? big->GetFont() : nullptr);
    RECT sr = StripRect();
    // The main symbol's display name, with its code when ShowSymbolID is set; without a key the
    // settings' symbol is named.
    CString id, line;
    if (m_pMain) m_pMain->GetID(id, 0);
    else md->GetSymbolID(&id);
    if (!id.IsEmpty()) FormatSymbolName(&line, id, "", md->m_nShowSymbolID ? TRUE : FALSE);
    const COLORREF nameColour = Scheme() ? GetSymbolColor(id, Scheme()) : Color(kColTitle);
    // s: the height of a wide character in the text font; g: the digits' gap.
    const int height = static_cast<int>(dc->GetTextExtent(Acp("國")).cy);
    CFontRef* digits = md->GetLargerFont(1);
    const int gap = digits ? TextWidthIn(dc, digits, "9") : 0;
    CRect area(sr);
    DrawStripMarks(dc, &area, height);
    sr.left = area.left;
    dc->SetTextColor(nameColour);
    dc->DrawText(line, &sr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const int nameWidth = static_cast<int>(dc->GetTextExtent(line).cx);
    // The name's click area reaches a gap past its text.
    m_rcName = {sr.left, sr.top, sr.left + gap + nameWidth, sr.bottom};
    // Under the mouse the name is underlined along the strip's bottom row: a click on it links it.
    if (m_hover && !m_printing) {
      const RECT underline = {sr.left, sr.bottom - 1, sr.left + nameWidth, sr.bottom};
      dc->FillSolidRect(&underline, nameColour);
    }
    sr.left += (height - 1) / 3 + nameWidth;
    // The symbol-alert mark right after the name.
    if (!m_printing && m_pMain) PlaceAlertMark(dc, &sr, id, height, gap);
    DrawInfoItems(dc, md, sr);
  }
  // The period bar's row; the bar window at its right end shows the period.
  ShowPeriod();
  // The comparison chart is the child window between the strip and the period bar.
  PlaceChart();
}

void CEffectPaneWnd::Paint(CDC* dc, int scale) {
  m_printing = true;
  Draw(dc);
  m_printing = false;
  if (dc && m_chart.m_hWnd) m_chart.Paint(dc, ChartRect());
  if (dc && m_periodBar.m_hWnd) {
    RECT r;
    m_periodBar.GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint origin = dc->GetViewportOrg();
    dc->SetViewportOrg(origin.x + scale * r.left, origin.y + scale * r.top);
    m_periodBar.Print(dc, scale);
    dc->SetViewportOrg(origin);
  }
}

namespace {

// The unit word after a price: string 41055 for shares and warrants, 41056 for the index-like
// types, none for the others.
CString LoadStr(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString PriceUnit(int symbolType) {
  switch (symbolType) {
    case 1:
    case 12:
      return LoadStr(41055);
    case 2:
    case 3:
    case 4:
    case 6:
    case 13:
    case 14:
      return LoadStr(41056);
    default:
      return CString();
  }
}

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  return static_cast<int>(dc->GetTextExtent(text).cx);
}

}  // namespace

void CEffectPaneWnd::DrawInfoItems(CDC* dc, CEffectModeData* md, RECT running) {
  m_stripItems.clear();
  CFontRef* textFont = md->GetLargerFont(0);
  CFontRef* digitFont = md->GetLargerFont(1);
  if (textFont == nullptr || digitFont == nullptr) return;
  const int g = TextWidth(dc, digitFont, "9");
  // Printing reserves a tenth more per item unless the digit face is a Latin one.
  double u = 1.0;
  if (m_printing) {
    const CString face = md->GetDigitFontFace();
    const char c = face.IsEmpty() ? '\0' : face[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) u = 1.1;
  }
  const int dec = m_pMain ? m_pMain->GetDecimalPt() : 0;
  int p = 0;
  if (m_pMain) m_pMain->FindSpread(1, &p);
  const double scale = std::pow(10.0, dec);
  const int type = m_pMain ? m_pMain->GetSymbolType() : 0;
  const bool trim = m_pMain && m_pMain->GetExchID() == 12;
  const UINT fmt = DT_SINGLELINE | DT_VCENTER;
  const int mid = (running.top + running.bottom) / 2;
  auto fits = [&](double need) { return u * need <= running.right - running.left; };
  auto draw = [&](const CString& text, CFontRef* font, COLORREF colour) {
    CFontSelector fs(dc, font->GetFont());
    dc->SetTextColor(colour);
    RECT r = running;
    dc->DrawText(text, &r, fmt);
    return static_cast<int>(dc->GetTextExtent(text).cx);
  };
  auto record = [&](int item, const CString& label, const CString& value, const CString& unit, COLORREF colour) {
    m_stripItems.push_back(StripItem{item, label, value, unit, colour});
  };
  char buf[96];
  // Bar date.
  {
    const CString date = EffectStrip::BarText(m_barDate, m_barTime);
    const int w = TextWidth(dc, digitFont, date);
    if (!fits(w)) return;
    draw(date, digitFont, Color(kColText));
    record(47, CString(), date, CString(), Color(kColText));
    running.left += g + w;
  }
  const CString unit = PriceUnit(type);
  // Close.
  {
    const CString label = LoadStr(60066);
    CString value = "--";
    if (m_close != kNoValue) {
      std::snprintf(buf, sizeof buf, "%.*f", p, m_close / scale);
      value = buf;
      if (trim) TrimPriceZeros(value);
    }
    const int lw = TextWidth(dc, textFont, label), vw = TextWidth(dc, digitFont, value);
    const int uw = m_close != kNoValue ? TextWidth(dc, textFont, unit) : 0;
    if (!(u * (g + vw + lw) + u * uw <= running.right - running.left)) return;
    draw(label, textFont, Color(kColText));
    running.left += lw + g / 2;
    const COLORREF colour = DrawPriceValue(dc, running, value, m_close);
    running.left += vw + g / 2;
    draw(unit, textFont, Color(kColText));
    running.left += TextWidth(dc, textFont, unit) + g;
    record(48, label, value, unit, colour);
  }
  // Change, with a triangle for a rise or a fall.
  {
    const CString label = LoadStr(60067);
    CString value = "--";
    int colourId = kColFlat;
    if (m_change != kNoValue) {
      std::snprintf(buf, sizeof buf, "%.*f", p, std::abs(m_change) / scale);
      value = buf;
      if (trim) TrimPriceZeros(value);
      colourId = m_change > 0 ? kColUp : m_change < 0 ? kColDown : kColFlat;
    }
    const bool triangle = m_change != kNoValue && m_change != 0;
    const int t = md->GetFontSize() + 2;
    const int lw = TextWidth(dc, textFont, label), vw = TextWidth(dc, digitFont, value);
    if (!fits((triangle ? t : 0) + g + vw + lw)) return;
    draw(label, textFont, Color(kColText));
    running.left += lw + g / 2;
    if (triangle) {
      FillTriangle(dc, RECT{running.left, mid - t / 2, running.left + t, mid + t / 2}, Color(colourId), m_change > 0);
      running.left += t;
    }
    draw(value, digitFont, Color(colourId));
    running.left += vw + g;
    record(78, label, value, CString(), Color(colourId));
  }
  // Change percent.
  {
    const CString label = LoadStr(60068);
    CString value = "--";
    int colourId = kColDown;
    if (m_changePct != kNoValue) {
      std::snprintf(buf, sizeof buf, m_changePct > 0 ? "+%.2f%%" : "%.2f%%", m_changePct / 100.0);
      value = buf;
      colourId = m_changePct > 0 ? kColUp : m_changePct == 0 ? kColFlat : kColDown;
    }
    const int lw = TextWidth(dc, textFont, label), vw = TextWidth(dc, digitFont, value);
    if (!fits(g + vw + lw)) return;
    draw(label, textFont, Color(kColText));
    running.left += lw + g / 2;
    draw(value, digitFont, Color(colourId));
    running.left += vw + g;
    record(79, label, value, CString(), Color(colourId));
  }
  // Last trade volume and total volume: only with a main key.
  if (!m_pMain) return;
  CString volumeUnit;
  GetVolumeUnitText(m_pMain, volumeUnit);
  CString keyId;
  m_pMain->GetID(keyId, 0);
  for (const int item : {51, 52}) {
    const CString label = LoadStr(60018 + static_cast<UINT>(item));
    CString value;
    if (type == 12) {
      m_pMain->GetFieldString(item, value);
    } else {
      const long raw = EffectStrip::VolumeValue(item, m_pMain->GetField(SF_STATE), m_pMain->GetField(item));
      if (raw < 0 || raw == kNoValue) value = "0";
      else
        FormatQuoteFieldValue(keyId, type, m_pMain->GetSubType(), &value, static_cast<double>(raw), item,
                              static_cast<int>(m_pMain->GetField(SF_LOTSIZE)), static_cast<int>(m_pMain->GetField(SF_UNIT)),
                              nullptr, 0);
      if (value.IsEmpty()) value = "0";
    }
    COLORREF colour = Color(kColText);
    if (item == 51) colour = LastVolumeColour(type, colour);
    const int lw = TextWidth(dc, textFont, label), vw = TextWidth(dc, digitFont, value),
              uw = TextWidth(dc, textFont, volumeUnit);
    if (!fits(g + uw + vw + lw)) return;
    draw(label, textFont, Color(kColText));
    running.left += lw + g / 2;
    draw(value, digitFont, colour);
    running.left += vw + g / 2;
    draw(volumeUnit, textFont, Color(kColText));
    running.left += uw + g;
    record(item, label, value, volumeUnit, colour);
  }
}

COLORREF CEffectPaneWnd::LastVolumeColour(int type, COLORREF fallback) {
  if (type == 2 || type == 3 || type == 4 || type == 11) {
    const int n = m_pMain->GetTickCurrentIndex(1);
    if (n < 2) return fallback;
    const long newer = m_pMain->GetTickField(1, n - 1, 48), older = m_pMain->GetTickField(1, n - 2, 48);
    return Color(newer > older ? kColUp : newer < older ? kColDown : kColText);
  }
  switch (m_pMain->GetField(SF_SIDE)) {
    case '0': return Color(kColText);
    case '1': return Color(kColDown);
    case '2': return Color(kColUp);
    default: return fallback;
  }
}

COLORREF CEffectPaneWnd::DrawPriceValue(CDC* dc, const RECT& rect, const CString& text, int price) {
  int back = kColBack, fore = kColText;
  if (price != 0 && price != kNoValue) {
    const int freq = Frequency();
    // Limit prices mark only the day frequencies, plain or adjusted.
    const bool day = freq == 8 || freq == 11;
    if (day && m_pMain && price == m_pMain->GetField(SF_UPLIMIT)) back = 31, fore = 347;
    else if (day && m_pMain && price == m_pMain->GetField(SF_DOWNLIMIT)) back = 33, fore = 348;
    else if (m_reference > 0) fore = price > m_reference ? kColUp : price < m_reference ? kColDown : kColText;
  }
  CEffectModeData* md = GetEffectSettings();
  CFontRef* digitFont = md ? md->GetLargerFont(1) : nullptr;
  CFontSelector fs(dc, digitFont ? digitFont->GetFont() : nullptr);
  const int mode = dc->SetBkMode(OPAQUE);
  dc->SetBkColor(Color(back));
  dc->SetTextColor(Color(fore));
  RECT r = rect;
  dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER);
  dc->SetBkMode(mode);
  return Color(fore);
}

void CEffectPaneWnd::DrawStripMarks(CDC* dc, CRect* strip, int height) {
  m_rcBadge = RECT{0, 0, 0, 0};
  if (!m_pMain || !Scheme()) return;
  // The quote state and notice characters are the mark and its sub-mark.
  const long mark = m_pMain->GetField(SF_STATE), sub = m_pMain->GetField(SF_NOTICE);
  const char m = mark > 0 && mark < 128 ? static_cast<char>(mark) : '\0';
  const char sm = sub > 0 && sub < 128 ? static_cast<char>(sub) : '\0';
  if (!EffectStrip::HasStatusBadge(mark, sub)) return;
  // A square one pixel taller than the text, centred in the strip; the name moves past it even
  // when no badge text is found for the state.
  const int side = height + 1;
  const int top = strip->top + (strip->Height() - side) / 2;
  m_rcBadge = {strip->left, top, strip->left + side, top + side};
  strip->left += height + 4;
  // The trading mark's badge, else the quote status's own.
  CString label;
  COLORREF back = 0, text = 0;
  if (!GetSymbolMarkBadge(m, sm, &label, &back, &text, Scheme()) &&
      !GetQuoteStatusBadge(static_cast<int>(mark), label, back, text, Scheme()))
    return;
  if (label.IsEmpty()) return;
  dc->FillSolidRect(&m_rcBadge, back);
  CBrush frame(text);
  dc->FrameRect(&m_rcBadge, &frame);
  dc->SetTextColor(text);
  RECT lr = m_rcBadge;
  // The letter two points smaller than the pane's text.
  CFontRef* letters = nullptr;
  if (CEffectModeData* md = GetEffectSettings(); md && md->GetFontSize() > 2) {
    m_badgeFont.SetFontSize(md->GetFontSize() - 2);
    m_badgeFont.SetTextFontFace(md->GetTextFontFace());
    letters = m_badgeFont.GetFont(0, FALSE);
  }
  CFontSelector sel(dc, letters ? letters->GetFont() : nullptr);
  dc->DrawText(label, &lr, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

INT_PTR CEffectPaneWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  if (pTI == nullptr || !m_chart.m_hWnd) return -1;
  if (!CRect(m_rcBadge).PtInRect(point)) return static_cast<INT_PTR>(pTI->uId);
  pTI->hwnd = m_hWnd;
  pTI->uId = 1;
  pTI->rect = m_rcBadge;
  pTI->lpszText = LPSTR_TEXTCALLBACK;
  return 1;
}

CString CEffectPaneWnd::BadgeTipText() {
  if (!m_pMain) return CString();
  const long mark = m_pMain->GetField(SF_STATE), sub = m_pMain->GetField(SF_NOTICE);
  const char m = mark > 0 && mark < 128 ? static_cast<char>(mark) : '\0';
  const char sm = sub > 0 && sub < 128 ? static_cast<char>(sub) : '\0';
  CString tip;
  if (!GetSymbolMarkTipText(m, sm, &tip) && !GetQuoteStatusTip(static_cast<int>(mark), tip)) tip.Empty();
  return tip.GetLength() > 79 ? tip.Left(79) : tip;
}

BOOL CEffectPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm == nullptr || (nm->code != TTN_NEEDTEXTA && nm->code != TTN_NEEDTEXTW))
    return CModePaneBase::OnNotify(wParam, lParam, pResult);
  CToolTipCtrl* tip = AfxGetThreadToolTip();
  if (tip == nullptr || !tip->m_hWnd) return FALSE;
  tip->SetMaxTipWidth(500);
  tip->ModifyStyle(0, TTS_NOPREFIX);
  // Long tips stay over the windows that the pointer leads them across.
  const UINT keep = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
  ::SetWindowPos(nm->hwndFrom, HWND_TOP, 0, 0, 0, 0, keep);
  CPoint at;
  ::GetCursorPos(&at);
  ScreenToClient(&at);
  // The strip's badge, or the chart's own badge of the main symbol while the strip is hidden.
  CPoint inChart = at;
  if (m_chart.m_hWnd) MapWindowPoints(&m_chart, &inChart, 1);
  const bool hit = CRect(m_rcBadge).PtInRect(at) || (m_chart.m_hWnd && m_chart.HitTestBadge(inChart) == 0);
  const CString text = hit ? BadgeTipText() : CString();
  FillToolTipText(nm, text, FALSE);
  ::SetWindowPos(nm->hwndFrom, HWND_TOP, 0, 0, 0, 0, keep);
  if (pResult) *pResult = 0;
  return TRUE;
}

void CEffectPaneWnd::OnMouseMove(UINT flags, CPoint point) {
  if (!m_tracking) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 1};
    m_tracking = ::TrackMouseEvent(&t) != FALSE;
  }
  bool hover = false;
  if (m_pMain) {
    if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_alertItem.strSymbol.IsEmpty())
      mgr->OnMarkMouse(0, m_hWnd, &point, 0);
    hover = CRect(m_rcName).PtInRect(point) != FALSE;
  }
  if (hover != m_hover) {
    m_hover = hover;
    InvalidateRect(&m_rcName, FALSE);
    UpdateWindow();
  }
  CWnd::OnMouseMove(flags, point);
}

LRESULT CEffectPaneWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_tracking = false;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_alertItem.strSymbol.IsEmpty()) mgr->OnMarkMouseLeave(m_hWnd);
  if (m_hover) {
    m_hover = false;
    InvalidateRect(&m_rcName, FALSE);
  }
  return 1;
}

void CEffectPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  const RECT& r = m_alertItem.rect;
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && r.right > r.left && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
    mgr->OnMarkMouse(1, m_hWnd, &point, 0);
  // A click on the name hands the symbol to the page's linked panes.
  const RECT& n = m_rcName;
  if (m_pMain && point.x >= n.left && point.x < n.right && point.y >= n.top && point.y < n.bottom) {
    CString id;
    m_pMain->GetID(id, 0);
    if (!id.IsEmpty()) SyncSymbolToPage(&id, FALSE, TRUE, CString(), -1);
  }
  CWnd::OnLButtonDown(flags, point);
}

// ---- Input, menus and notifications -----------------------------------------------------------

BOOL CEffectPaneWnd::WantsKey(const MSG* msg) {
  // A drawing tool in the chart takes every key, as in any pane.
  if (CModePaneBase::WantsKey(msg)) return TRUE;
  if (msg == nullptr || msg->message != WM_CHAR) return FALSE;
  return msg->wParam == static_cast<WPARAM>(GetSysParam().GetKeyBoardType() == 0 ? ' ' : '*');
}

void CEffectPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The chart's drawing tool has the keys first; a key it takes is not the pane's.
  if (m_chart.m_hWnd && m_chart.RouteKeyToTool(WM_KEYDOWN, key, repeat, flags)) return;
  if (key == VK_PRIOR || key == VK_NEXT) StepSymbol(key == VK_NEXT);
  else if (key == VK_DELETE) OnRemoveCompare();
  else CModePaneBase::OnKeyDown(key, repeat, flags);
}

void CEffectPaneWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (m_chart.m_hWnd && m_chart.RouteKeyToTool(WM_KEYUP, key, repeat, flags)) return;
  CModePaneBase::OnKeyUp(key, repeat, flags);
}

void CEffectPaneWnd::OnChar(UINT key, UINT repeat, UINT flags) {
  if (m_chart.m_hWnd && m_chart.RouteKeyToTool(WM_CHAR, key, repeat, flags)) return;
  CModePaneBase::OnChar(key, repeat, flags);
}

void CEffectPaneWnd::OnKillFocus(CWnd* next) {
  CModePaneBase::OnKillFocus(next);
  // A figure half drawn in the chart is given up with the focus.
  if (m_chart.m_hWnd && m_chart.IsToolCapturing()) {
    m_chart.SendMessage(WM_CANCELMODE);
    m_chart.ReleaseTool();
    Invalidate(FALSE);
  }
}

BOOL CEffectPaneWnd::BuildNameSymbolMenu(CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || m_pMain == nullptr) return FALSE;
  CString id;
  m_pMain->GetID(id, 0);
  if (id.IsEmpty()) return FALSE;
  HMENU handle = source->CreateSymbolMenu(m_pMain, id);
  if (handle == nullptr || !menu.Attach(handle)) return FALSE;
  menu.AppendMenu(MF_STRING, kCmdAddToList, LoadResString(40031));
  return TRUE;
}

void CEffectPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr) return;
  // On the strip's name: the main symbol's own menu, below the name.
  CPoint client = point;
  ScreenToClient(&client);
  const RECT& n = m_rcName;
  if (m_pMain != nullptr && client.x >= n.left && client.x < n.right && client.y >= n.top && client.y < n.bottom) {
    CMenu symbolMenu;
    if (!BuildNameSymbolMenu(symbolMenu)) return;
    if (OffersOpenTickAndK(m_pMain)) AppendOpenTickAndKMenuItems(&symbolMenu);
    CString id;
    m_pMain->GetID(id, 0);
    NotifySelectedSymbol(id, CString(), CString());
    CPoint at(n.left, n.bottom);
    ClientToScreen(&at);
    UINT cmd = 0;
    {
      CActivePaneScope scope(this);
      cmd = static_cast<UINT>(symbolMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
    }
    symbolMenu.DestroyMenu();
    // Adding to a list is the pane's; the symbol menu's other commands are the main frame's.
    if (cmd == kCmdAddToList) OnAddToList();
    else if (cmd == kCmdCompanionTick || cmd == kCmdCompanionK) SendMessage(WM_COMMAND, cmd, 0);
    else if (cmd != 0)
      if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, cmd, 0);
    return;
  }
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) {
    menu.DestroyMenu();
    return;
  }
  // The items show the settings in use.
  for (UINT i = 0; i < 6; ++i)
    popup->CheckMenuItem(kCmdFreqFirst + i, MF_BYCOMMAND | (md->m_nFreqType == static_cast<int>(i) ? MF_CHECKED : MF_UNCHECKED));
  for (UINT i = 0; i < 10; ++i)
    popup->CheckMenuItem(kCmdRangeFirst + i, MF_BYCOMMAND | (md->m_nRangeMode == 0 && md->m_nRangeType == static_cast<int>(i)
                                                                 ? MF_CHECKED
                                                                 : MF_UNCHECKED));
  popup->CheckMenuItem(kCmdDrawTitle, MF_BYCOMMAND | (md->m_nDrawTitle ? MF_CHECKED : MF_UNCHECKED));
  popup->CheckMenuItem(kCmdHidePrice, MF_BYCOMMAND | (md->m_nHidePrice ? MF_CHECKED : MF_UNCHECKED));
  popup->EnableMenuItem(kCmdRemoveCompare, MF_BYCOMMAND | (CountCompareSymbols() ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(kCmdAddToList, MF_BYCOMMAND | (m_pMain ? MF_ENABLED : MF_GRAYED));
  // An end-of-day US symbol opens its tick and K-line windows in the companion program.
  if (m_pMain != nullptr && OffersOpenTickAndK(m_pMain)) AppendOpenTickAndKMenuItems(popup);
  AppendSettingsItems(popup);
  TrackPaneMenu(popup, point);
  menu.DestroyMenu();
}

void CEffectPaneWnd::OnStepCommand(UINT id) { StepSymbol(id == kCmdNextSymbol); }

void CEffectPaneWnd::OnUpdateStepCommand(CCmdUI* cmd) {
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr) return;
  cmd->Enable(!md->IsSymbolLocked() && !FirstListSymbol().IsEmpty());
}

void CEffectPaneWnd::OnUpdateFrequency(CCmdUI* cmd) {
  CEffectModeData* md = GetEffectSettings();
  cmd->SetCheck(md && static_cast<int>(cmd->m_nID - kCmdFreqFirst) == md->m_nFreqType ? 1 : 0);
}

void CEffectPaneWnd::OnUpdateRange(CCmdUI* cmd) {
  // A range of the user's own dates (RangeMode 1 or 2) is none of the presets.
  CEffectModeData* md = GetEffectSettings();
  cmd->SetCheck(md && md->m_nRangeMode == 0 && static_cast<int>(cmd->m_nID - kCmdRangeFirst) == md->m_nRangeType ? 1 : 0);
}

void CEffectPaneWnd::OnUpdateHidePrice(CCmdUI* cmd) {
  CEffectModeData* md = GetEffectSettings();
  cmd->SetCheck(md && md->m_nHidePrice ? 1 : 0);
}

void CEffectPaneWnd::OnUpdateDrawTitle(CCmdUI* cmd) {
  CEffectModeData* md = GetEffectSettings();
  cmd->SetCheck(md && md->m_nDrawTitle ? 1 : 0);
}

void CEffectPaneWnd::Notice(UINT stringId) {
  if (onNotice) {
    onNotice(stringId);
    return;
  }
  MessageBox(LoadResString(stringId), nullptr, MB_OK | MB_ICONINFORMATION);
}

CString CEffectPaneWnd::SymbolFromBox() {
  IQuoteSymbolBox* box = GetQuoteSymbolBox();
  if (!box) return CString();
  const CString text = box->GetSymbolBoxText();
  // An empty box opens the frame's search window: only where a dialog may show.
  CModalDialogGuard guard;
  if (text.IsEmpty() && !guard.CanShowDialog(this)) return CString();
  CString symbol;
  if (!box->ResolveSymbolText(text, symbol)) return CString();
  symbol.Trim();
  return symbol;
}

int CEffectPaneWnd::CountCompareSymbols() {
  CEffectModeData* md = GetEffectSettings();
  int n = 0;
  for (INT_PTR i = 0; md && i < md->m_arOthersID.GetSize() && i < CEffectModeData::kOthers; ++i)
    n += md->m_arOthersID[i].IsEmpty() ? 0 : 1;
  return n;
}

BOOL CEffectPaneWnd::HasCompareSymbol(const CString& symbol) {
  CEffectModeData* md = GetEffectSettings();
  for (INT_PTR i = 0; md && i < md->m_arOthersID.GetSize() && i < CEffectModeData::kOthers; ++i)
    if (!symbol.IsEmpty() && md->m_arOthersID[i] == symbol) return TRUE;
  return FALSE;
}

BOOL CEffectPaneWnd::AddCompareSymbol(const CString& symbol) {
  CEffectModeData* md = GetEffectSettings();
  if (!md || symbol.IsEmpty()) return FALSE;
  if (CountCompareSymbols() >= CEffectModeData::kOthers) {
    Notice(60061);
    return FALSE;
  }
  if (HasCompareSymbol(symbol)) {
    Notice(60060);
    return FALSE;
  }
  if (md->m_arOthersID.GetSize() < CEffectModeData::kOthers) md->m_arOthersID.SetSize(CEffectModeData::kOthers);
  for (INT_PTR i = 0; i < CEffectModeData::kOthers; ++i)
    if (md->m_arOthersID[i].IsEmpty()) {
      md->m_arOthersID[i] = symbol;
      return TRUE;
    }
  return FALSE;
}

BOOL CEffectPaneWnd::RemoveCompareSymbol(const CString& symbol) {
  CEffectModeData* md = GetEffectSettings();
  for (INT_PTR i = 0; md && i < md->m_arOthersID.GetSize() && i < CEffectModeData::kOthers; ++i)
    if (!symbol.IsEmpty() && md->m_arOthersID[i] == symbol) {
      md->m_arOthersID[i].Empty();
      return TRUE;
    }
  return FALSE;
}

void CEffectPaneWnd::OnAddCompare() {
  CEffectModeData* md = GetEffectSettings();
  if (!md) return;
  const CString symbol = SymbolFromBox();
  if (symbol.IsEmpty()) return;
  CString main;
  md->GetSymbolID(&main);
  if (symbol == main) {
    Notice(60064);
    return;
  }
  // A refused symbol (listed already, or six listed) still reloads the compare series.
  if (AddCompareSymbol(symbol)) MarkModified();
  Reload();
  Invalidate(FALSE);
}

void CEffectPaneWnd::OnRemoveCompare() {
  if (CountCompareSymbols() == 0) {
    Notice(60062);
    return;
  }
  if (!GetEffectSettings()) return;
  const CString symbol = SymbolFromBox();
  if (symbol.IsEmpty()) return;
  if (!RemoveCompareSymbol(symbol)) {
    Notice(60063);
    return;
  }
  MarkModified();
  // The removed line goes; the series are not loaded again, the others keep the bars they hold.
  const std::string id = symbol.GetString();
  m_series.erase(std::remove_if(m_series.begin() + (m_series.empty() ? 0 : 1), m_series.end(),
                                [&](const Series& s) { return s.symbol == id; }),
                 m_series.end());
  m_pool.DelPoolStockKey(symbol);
  m_chart.DropSymbol(id);
  Invalidate(FALSE);
}

void CEffectPaneWnd::OnAddToList() {
  CEffectModeData* md = GetEffectSettings();
  if (!md || !m_pMain) return;
  CString id, list;
  m_pMain->GetID(id);
  if (CListID* listId = md->GetListID(TRUE)) list = listId->ToString();
  if (onAddToList) {
    onAddToList(id, list);
    return;
  }
  CStockMgr* mgr = CStockMgr::Get();
  CModalDialogGuard guard;
  if (!mgr || !guard.CanShowDialog(this)) return;
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, id, list);
}

void CEffectPaneWnd::OnHidePrice() {
  if (CEffectModeData* md = GetEffectSettings()) {
    md->m_nHidePrice = md->m_nHidePrice ? 0 : 1;
    Invalidate(FALSE);
    MarkModified();
  }
}

void CEffectPaneWnd::RestartRotation() {
  CEffectModeData* md = GetEffectSettings();
  if (!m_hWnd || md == nullptr) return;
  if (md->m_nRotate && !md->IsSymbolLocked())
    SetTimer(kRotateTimer, static_cast<UINT>(std::clamp(md->m_nCycleTime, 3, 600)) * 1000, nullptr);
  else
    KillTimer(kRotateTimer);
}

void CEffectPaneWnd::OnTimer(UINT_PTR id) {
  if (id != kRotateTimer) {
    CModePaneBase::OnTimer(id);
    return;
  }
  // The rotation waits while the menu or the sheet is up.
  if (!IsMenuOpen()) StepSymbol(TRUE);
}

void CEffectPaneWnd::OnFrequency(UINT id) {
  CEffectModeData* md = GetEffectSettings();
  if (md == nullptr || md->m_nFreqType == static_cast<int>(id - kCmdFreqFirst)) return;
  md->m_nFreqType = static_cast<int>(id - kCmdFreqFirst);
  Reload();
  MarkModified();
}

void CEffectPaneWnd::OnRange(UINT id) {
  CEffectModeData* md = GetEffectSettings();
  // Before the market's clock is known (a day of 1970 or earlier) there is no year to count from.
  if (md == nullptr || Today() / 10000 <= 1970) return;
  md->m_nRangeMode = 0;
  md->m_nRangeType = static_cast<int>(id - kCmdRangeFirst);
  Reload();
  MarkModified();
}

LRESULT CEffectPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady() || GetEffectSettings() == nullptr) return 0;
  // The main symbol's key answers first; a notice it does not take goes to the compared
  // symbols' keys, and the first that takes it is the one whose line it renews.
  CStockKey* target = nullptr;
  int taken = 0;
  if (m_pMain) {
    QuoteLog("Pane16")(256).Write("Before Sunrise lPrice: %d\n", static_cast<int>(m_pMain->GetField(SF_PRICE)));
    taken = m_pMain->OnHalpSDataNotify(kind, data);
    if (kind == 3) {
      const char* text = reinterpret_cast<const char*>(data);
      const CString symbol = text ? CString(text, static_cast<int>(strnlen(text, 20))) : CString();
      QuoteLog("Pane10")(256).Write("Surise %s%d\n", symbol.GetString(), taken);
    }
    if (taken) target = m_pMain;
  }
  for (const CEffectCompareWnd::Symbol& s : m_chart.Symbols()) {
    CStockKey* key = s.id.empty() ? nullptr : m_pool.GetPoolStockKey(s.id.c_str());
    if (key == nullptr || key == m_pMain || !key->OnHalpSDataNotify(kind, data)) continue;
    ++taken;
    if (target == nullptr) target = key;
  }
  if (taken == 0) return 0;
  if (!IsWindowVisible()) {
    SetNeedRefresh(TRUE);
    return 0;
  }
  if (kind == 1 || kind == 2) {
    m_dataReload = true;
    Reload();
    m_dataReload = false;
  } else {
    // The legend's prices follow the quotes.
    std::vector<long> prices;
    for (const CEffectCompareWnd::Symbol& s : m_chart.Symbols()) {
      CStockKey* key = s.id.empty() ? nullptr : m_pool.GetPoolStockKey(s.id.c_str());
      prices.push_back(key ? ReferencePrice(key) : static_cast<long>(kNoValue));
    }
    m_chart.SetReferencePrices(prices);
    // The deals of a symbol (tick kind 1) or its rebuilt bars load its line anew.
    static constexpr int kDeals[] = {1};
    const bool ticks = (kind == 4 || kind == 5 || kind == 6) && DataNotifyConcerns(kind, data, target, kDeals);
    const BOOL renewed = (ticks || kind == 10 || kind == 13 || kind == 14) ? ReloadSymbolSeries(target) : FALSE;
    // A new quote (kind 3), new deals (kind 6) or new bars (kind 10) of the symbol: a drawing
    // tool following the newest period goes along.
    const bool quote = kind == 3 && DataNotifyConcerns(kind, data, target, kDeals);
    if (quote) target->UpdateQuote();
    if (quote || (kind == 6 && ticks) || kind == 10) m_chart.FollowNewestAfterData();
    // The strip's figures move with the main symbol's quote and deals (tick kind 1) and with its
    // bars (kind 10); other notices leave them as they are.
    if (kind != 10 && !DataNotifyConcerns(kind, data, m_pMain, kDeals)) {
      if (renewed) NoteDataRepaint();
      return 1;
    }
    ComputeLatestBars();
  }
  NoteDataRepaint();
  Invalidate(FALSE);
  return 1;
}

void CEffectPaneWnd::OnRefreshData() {
  for (const CEffectCompareWnd::Symbol& s : m_chart.Symbols()) {
    CStockKey* key = s.id.empty() ? nullptr : m_pool.GetPoolStockKey(s.id.c_str());
    if (key == nullptr) continue;
    key->ClearBuffer(5);
    if (key == m_pMain) key->UpdateQuote();
    key->UpdateData(5);
  }
  Reload();
}

LRESULT CEffectPaneWnd::OnShowList(WPARAM wParam, LPARAM) {
  // A list of the group's panes becomes the watch list; lists of type 3 are not for this pane.
  CEffectModeData* md = GetEffectSettings();
  auto* list = reinterpret_cast<CListID*>(wParam);
  if (md == nullptr || list == nullptr || list->GetType() == 3) return 0;
  md->SetListID(list);
  LoadWatchList();
  MarkModified(1);
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  if (FirstListSymbol().IsEmpty()) return 0;
  if (IAlertInspectSink* bar = GetQuoteAlertBar(this)) bar->Show(FALSE);
  return 1;
}

LRESULT CEffectPaneWnd::OnSchemeChanged(WPARAM, LPARAM) {
  // The chart and the period bar paint in the scheme's colours too.
  if (m_hWnd) Invalidate(FALSE);
  if (m_chart.m_hWnd) m_chart.Invalidate(FALSE);
  if (m_periodBar.m_hWnd) m_periodBar.Invalidate(FALSE);
  return 0;
}

LRESULT CEffectPaneWnd::OnShowSymbol(WPARAM wParam, LPARAM) {
  if (wParam == 0) return 0;
  CString symbol(reinterpret_cast<const char*>(wParam));
  const int bar = symbol.Find('|');
  if (bar >= 0) symbol = symbol.Left(bar);
  return SetMainSymbol(symbol);
}
