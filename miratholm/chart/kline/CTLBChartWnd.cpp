#include "miratholm/chart/kline/CTLBChartWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chartmodel/ToolObjectRecord.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTLBChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CTLBChartWnd, CTABaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {

constexpr int kColBack = 20, kColText = 21, kColRegion = 41, kColFrame = 70, kColGrid = 73, kColAxisText = 74,
              kColSelection = 349;
// The first history request fills this many screens of lines where the history allows.
constexpr int kFillScreens = 3;
// Scrolling left to a first line at or below this brings in older history.
constexpr int kHistEdge = 18;
constexpr int kMarker = static_cast<int>(0x80000000u);
constexpr UINT kStrTLBTitle = 47375;

bool Missing(long v) { return static_cast<int>(v) == kMarker; }

// Same week (Sunday start) or month of two dates, by frequency.
bool SamePeriod(int freq, int a, int b) {
  if (CFrequencyUtility::IsDAdjustD(freq) || freq == 8 || freq == 11) return a == b;
  if (freq == 10 || freq == 13) return a / 100 == b / 100;
  auto day = [](int d) {
    std::tm t = {};
    t.tm_year = d / 10000 - 1900;
    t.tm_mon = d / 100 % 100 - 1;
    t.tm_mday = d % 100;
    t.tm_hour = 12;
    const long long s = static_cast<long long>(std::mktime(&t));
    return s / 86400 - t.tm_wday;
  };
  return day(a) == day(b);
}

}  // namespace

CTLBChartWnd::CTLBChartWnd() : m_pTAObj(std::make_unique<CTAObj>()) {}

CTLBChartWnd::~CTLBChartWnd() = default;

BOOL CTLBChartWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The crosshair's labels are children: the chart's paint leaves them alone.
  cs.style |= WS_CLIPCHILDREN;
  return CTABaseWnd::PreCreateWindow(cs);
}

int CTLBChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTABaseWnd::OnCreate(cs) == -1) return -1;
  for (CToolYValueWnd* label : {&m_wndYValue, &m_wndXValue})
    if (!label->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kLabelId)) return -1;
  m_pTAObj->SetModeData(GetModeData());
  m_model.SetModeData(GetModeData());
  EnableToolTips(TRUE);  // the symbol badge's tip
  return 0;
}

void CTLBChartWnd::OnDestroy() {
  RemoveSymbolAlertMark();
  for (CToolYValueWnd* label : {&m_wndYValue, &m_wndXValue})
    if (label->m_hWnd) label->DestroyWindow();
  m_bCrosshairShown = FALSE;
  m_pTAObj->RemoveSubTADataTypes(GetStockKey());
  CTABaseWnd::OnDestroy();
}

int CTLBChartWnd::Spacing() const {
  CKChartModeData* settings = GetModeData();
  return settings ? settings->GetBarWidth() : 8;
}

int CTLBChartWnd::GetZoom() const {
  CKChartModeData* settings = GetModeData();
  return settings ? settings->GetStatusIdx() : 3;
}

int CTLBChartWnd::CalcVisibleCount(int width, int lineWidth) {
  if (width <= 2 || lineWidth <= 0) return 1;
  return std::max(1, (width - 2) / lineWidth);
}

int CTLBChartWnd::CalcReserveLines(int visible) {
  if (visible > 3) return 3;
  return visible >= 1 ? visible - 1 : 0;
}

void CTLBChartWnd::Layout() {
  CKChartModeData* settings = GetModeData();
  RECT client = {};
  if (m_hWnd) GetClientRect(&client);
  m_rcQuote = m_rcMain = m_rcScale = m_rcTime = {};
  // Without a client area the view counts 200 lines.
  m_nVisible = 200;
  if (!settings || client.right <= client.left || client.bottom <= client.top) return;
  RECT r = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  if (r.right <= r.left || r.bottom <= r.top) r = RECT{};
  // The quote strip is as tall as the taller of the two quote fonts, plus 4.
  int band = 0;
  for (int kind = 0; kind < 2; ++kind)
    if (CFontRef* f = settings->GetLargerFont(kind)) band = std::max(band, f->GetHeight());
  band += 4;
  m_rcQuote = {r.left, r.top, r.right, std::min(r.bottom, r.top + band)};
  r.top = std::min(r.bottom, m_rcQuote.bottom + 2);
  CFontRef* small = settings->GetSmallerFont(1);
  int scale = 0;
  if (settings->GetShowPan(0) && small) {
    CClientDC dc(this);
    scale = static_cast<int>(small->CalcTextSizeCached(&dc, CString("999999.")).cx);
  }
  m_rcScale = {std::max(r.left, r.right - scale), r.top, r.right, r.bottom};
  r.right = std::max(r.left, m_rcScale.left - 2);
  const int h = small ? small->GetHeight() : 0;
  m_rcTime = {r.left, std::max(r.top, r.bottom - h / 2 - h - 2), r.right, r.bottom};
  r.bottom = m_rcTime.top;
  m_rcMain = r;
  m_nVisible = CalcVisibleCount(m_rcMain.right - m_rcMain.left, Spacing());
  SetSymbolRect(m_rcQuote);
}

void CTLBChartWnd::OnSize(UINT type, int cx, int cy) {
  CTABaseWnd::OnSize(type, cx, cy);
  if (cx <= 0 || cy <= 0 || !IsInitialized()) return;
  const int oldVisible = m_nVisible;
  Layout();
  if (m_nVisible != oldVisible) RecalcView();
  CalcRange();
  SetScrollBar();
  UpdateCursorLabels();
  Invalidate(FALSE);
}

// ---- Data ----------------------------------------------------------------------------------

BOOL CTLBChartWnd::Reload() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  m_model.SetModeData(settings);
  m_history.clear();
  m_nHeld = 0;
  m_nFreq = GetEffectiveFreq(key, settings);
  m_model.SetFreq(m_nFreq);
  if (settings) settings->RegisterCurrentParams();
  // The overlays of the main-chart record give the title line; this chart draws no curves and
  // has no sub-chart areas.
  m_pTAObj->ClearTALists();
  if (key && settings) m_pTAObj->BuildMainTA(key, settings->GetMainSetting(settings->GetFreqType()));
  m_model.SetIndicators(m_pTAObj->GetMainTA(), {});
  m_today.clear();
  m_shownToday.clear();
  if (key && settings) {
    // Today's bars are taken from the quote first, so that the fetch of the newest bars joins
    // them after the history that lies before them: the library's own bar of today is not read
    // beside them.
    m_model.LoadHistData(key);
    m_today = m_model.GetRealtimeBars();
    for (const GoxHistData& b : m_model.FetchBars(key, -1, 0, 0, kMaxBars, TRUE, TRUE)) {
      // A bar without a date or close holds no line; today's bars are kept apart (m_today), as
      // every tick gives them anew.
      if (b.nDate <= 0 || Missing(b.nDate) || Missing(b.nClose) || b.nClose <= 0 || IsTodaysBar(b)) continue;
      m_history.push_back(b);
    }
    // An answer with repeated dates or bars out of order is drawn in time order, each bar once.
    std::stable_sort(m_history.begin(), m_history.end(), [](const GoxHistData& a, const GoxHistData& b) {
      return a.nDate != b.nDate ? a.nDate < b.nDate : a.nTime < b.nTime;
    });
    std::vector<GoxHistData> unique;
    for (const GoxHistData& b : m_history) {
      if (!unique.empty() && unique.back().nDate == b.nDate && unique.back().nTime == b.nTime)
        unique.back() = b;
      else
        unique.push_back(b);
    }
    m_history.swap(unique);
    // A week or month chart whose library bar of the current period already runs up to today
    // left that bar out with today's: it comes back as the period's earlier part, without the
    // volume today had when it was read, which today's bar brings in again.
    const GoxHistData& newest = m_model.GetHistLastBar();
    if (!m_today.empty() && IsPeriodFreq() && newest.nDate > 0 &&
        SamePeriod(m_nFreq, newest.nDate, m_today.front().nDate) &&
        (m_history.empty() || m_history.back().nDate < newest.nDate)) {
      GoxHistData base = newest;
      if (base.nDate >= m_today.front().nDate) base.dVolume = std::max(0.0, base.dVolume - m_today.front().dVolume);
      m_history.push_back(base);
    }
  }
  m_model.SetEndDate(m_model.GetHistLastDate());
  ResetHistoryPaging();
  m_nReserve = CalcReserveLines(m_nVisible);
  if (key && settings && RequestMoreHistory()) PushHistoryCount(m_nHistRequest);
  else BuildViewLines();  // no history: today's bars alone
  PlaceView(TRUE);
  CalcRange();
  SetScrollBar();
  UpdateCursorLabels();
  if (m_hWnd) Invalidate(FALSE);
  // The pane lays its windows out again around the loaded chart and repaints.
  if (CKChartPaneWnd* pane = GetKChartPane(); pane && pane->m_hWnd && m_hWnd) {
    pane->SendMessage(kKChartMsgRelayout, 0, 0);
    pane->Invalidate(FALSE);
  }
  return m_nHeld > 0;
}

void CTLBChartWnd::UpdateRealtime() {
  const int n = m_model.GetLineCount();
  const int oldLast = m_nLast, oldFirst = m_nFirst;
  const double oldHigh = m_model.GetAreaHigh(), oldLow = m_model.GetAreaLow();
  // The title names the state of the newest line in view, in its colour.
  auto titleState = [this] {
    const int j = std::min(m_model.GetLastVisible(), m_model.GetLineCount() - 1);
    return j < 0 ? std::pair<int, UINT>(-1, 0) : std::pair<int, UINT>(m_model.GetLineColorId(j), m_model.GetLineStateTextId(j));
  };
  const std::pair<int, UINT> oldTitle = titleState();
  const bool atNewest = m_nLast >= n - 1;
  const int fromEnd = n - 1 - m_nLast;
  TakeTodaysBars();
  const int added = BuildViewLines() - n;
  // On tick and minute charts new lines fill the empty slots kept right of the newest, so the
  // view stands still; once the newest line has run past them a minute chart keeps three again
  // (a tick chart goes on without, never below none).
  if ((CFrequencyUtility::IsTick(m_nFreq) || CFrequencyUtility::IsMin(m_nFreq)) && added > 0) {
    int reserve = m_nReserve - added;
    if (m_nReserve + m_nLast - added - m_nTotal + 1 < 0 && CFrequencyUtility::IsMin(m_nFreq))
      reserve = CalcReserveLines(m_nVisible);
    m_nReserve = std::max(0, reserve);
  }
  if (!atNewest) m_nLast = m_model.GetLineCount() - 1 - fromEnd;
  PlaceView(atNewest);
  CalcRange(FALSE);
  SetScrollBar();
  // The lines under the crosshair may have moved: its labels go until the mouse moves again.
  HideCursor();
  TellToolNewestLine(oldLast, TRUE);
  if (!m_hWnd) return;
  // A new line, a moved view or a new value range redraws everything; otherwise only the newest
  // line's part of the chart changed.
  if (added != 0 || m_model.GetLineCount() != n || m_nFirst != oldFirst || m_nLast != oldLast ||
      m_model.GetAreaHigh() != oldHigh || m_model.GetAreaLow() != oldLow || titleState() != oldTitle)
    Invalidate(FALSE);
  else
    InvalidateNewestLine();
}

void CTLBChartWnd::InvalidateNewestLine() {
  InvalidateRect(&m_rcQuote, FALSE);
  if (m_rcMain.right <= m_rcMain.left || m_rcMain.bottom <= m_rcMain.top) return;
  const RECT strip = {m_rcMain.left, std::max(m_rcMain.top, m_rcMain.bottom - 9), m_rcMain.right, m_rcMain.bottom};
  InvalidateRect(&strip, FALSE);
  const int n = m_model.GetLineCount();
  const int slots = std::max(1, m_nVisible), last = m_nFirst + slots - 1;
  if (n > 0 && n - 1 >= m_nFirst && n - 1 <= last) {
    // From the block before the newest one: the newest block, and the newest values' labels at
    // the right edge (as wide as two value columns at most).
    const int from = std::max(m_nFirst, n - 2);
    const RECT inner = InnerRect();
    const int labels = inner.right - 2 * static_cast<int>(m_rcScale.right - m_rcScale.left);
    const int x = std::min(CTATLBObj::IndexToX(inner, from, m_nFirst, last) - Spacing(), labels);
    const RECT column = {std::max(m_rcMain.left, x), m_rcMain.top, m_rcMain.right,
                         std::max(m_rcMain.bottom, m_rcTime.bottom)};
    InvalidateRect(&column, FALSE);
  }
  // A regression drawing runs to the newest line: the main area it lies on is redrawn.
  if (std::vector<CToolObject>* list = GetToolList())
    for (const CToolObject& obj : *list)
      if (obj.nType == kToolRegression && obj.nFreq == m_nFreq && obj.strArea == "5") {
        InvalidateRect(&m_rcMain, FALSE);
        break;
      }
}

bool CTLBChartWnd::IsPeriodFreq() const {
  return CFrequencyUtility::IsWAdjustW(m_nFreq) || CFrequencyUtility::IsMAdjustM(m_nFreq);
}

bool CTLBChartWnd::IsTodaysBar(const GoxHistData& b) const {
  if (m_today.empty()) return false;
  const GoxHistData& t = m_today.front();
  if (!CFrequencyUtility::IsMin(m_nFreq)) return b.nDate >= t.nDate;
  // Minute bars by their trading date and time.
  const int d = b.nDate2 > 0 ? b.nDate2 : b.nDate, td = t.nDate2 > 0 ? t.nDate2 : t.nDate;
  return d != td ? d > td : b.nTime >= t.nTime;
}

void CTLBChartWnd::TakeTodaysBars() {
  CStockKey* key = GetStockKey();
  if (!key) return;
  m_model.InstantDataUpdate(key);
  std::vector<GoxHistData> now = m_model.GetRealtimeBars();
  // A quote that gives no bar for a moment leaves today's bars as they were.
  if (now.empty()) return;
  if (!m_today.empty() && now.front().nDate > m_today.back().nDate && !m_shownToday.empty()) {
    // A new day: yesterday's bars as the chart showed them join the history; a week or month
    // bar of the same period gives way to them, as they hold it already.
    if (IsPeriodFreq())
      while (!m_history.empty() && SamePeriod(m_nFreq, m_history.back().nDate, m_shownToday.front().nDate))
        m_history.pop_back();
    m_history.insert(m_history.end(), m_shownToday.begin(), m_shownToday.end());
  }
  m_today.swap(now);
}

int CTLBChartWnd::BuildViewLines() {
  // The window's bars: the history before today, then today's bars.
  std::vector<GoxHistData> all = m_history;
  while (!all.empty() && IsTodaysBar(all.back()) && !IsPeriodFreq()) all.pop_back();
  std::vector<GoxHistData> today = m_today;
  if (!today.empty() && !all.empty() && IsPeriodFreq() && SamePeriod(m_nFreq, all.back().nDate, today.front().nDate)) {
    // Today lies in the newest week or month: that bar and today's are one, with the period's
    // open, the wider high and low, today's close and the period's volume and today's.
    const GoxHistData p = all.back();
    all.pop_back();
    GoxHistData& t = today.front();
    t.nOpen = p.nOpen > 0 ? p.nOpen : t.nOpen;
    t.nHigh = std::max(t.nHigh, p.nHigh);
    if (p.nLow > 0) t.nLow = std::min(t.nLow, p.nLow);
    t.dVolume += p.dVolume > 0 ? p.dVolume : 0.0;
  }
  m_shownToday = today;
  all.insert(all.end(), today.begin(), today.end());
  m_nHeld = static_cast<int>(all.size());
  // The newest visible + requested records of them.
  const size_t used = std::min(all.size(), static_cast<size_t>(std::max(0, m_nVisible + m_nHistRequest)));
  m_model.SetBars(all.data() + (all.size() - used), static_cast<int>(used));
  m_model.BuildLines();
  // Today's bars replace the lines they complete again, as they will on every tick.
  m_model.SetRealtimeBars(used >= today.size() ? today : std::vector<GoxHistData>(today.end() - static_cast<std::ptrdiff_t>(used), today.end()));
  m_model.UpdateLinesByInstant();
  return m_model.GetLineCount();
}

void CTLBChartWnd::PlaceView(BOOL atNewest) {
  m_nTotal = std::max(m_nVisible, m_model.GetLineCount() + m_nReserve);
  if (atNewest) m_nLast = m_nTotal - 1;
  FitViewToLines();
}

int CTLBChartWnd::FitViewToLines() {
  const int old = m_nLast;
  m_nTotal = std::max(m_nVisible, m_model.GetLineCount() + m_nReserve);
  // A whole page of slots: the last slot stays where it can, the first follows it.
  m_nLast = std::clamp(m_nLast, std::max(0, m_nVisible - 1), std::max(0, m_nTotal - 1));
  m_nFirst = m_nVisible <= 0 ? m_nLast : std::max(0, m_nLast - m_nVisible + 1);
  m_model.SetVisibleLines(m_nFirst, m_nLast);
  return m_nLast - old;
}

void CTLBChartWnd::RecalcView() {
  // The view keeps its distance from the newest line while the lines are built anew.
  const int fromEnd = m_model.GetLineCount() - 1 - m_nLast;
  m_nReserve = CalcReserveLines(m_nVisible);
  if (m_nHeld > 0 || !m_history.empty() || !m_today.empty()) CheckLineFill();
  m_nLast = m_model.GetLineCount() - 1 - fromEnd;
  FitViewToLines();
}

void CTLBChartWnd::ResetHistoryPaging() {
  m_nTotal = 0;
  m_bHistReuse = FALSE;
  m_nHistRequest = m_nHistPos = 0;
  m_vHistSteps.clear();
}

BOOL CTLBChartWnd::RequestMoreHistory() {
  if ((m_history.empty() && m_today.empty()) || !GetModeData()) return FALSE;
  if (!m_bHistReuse) m_nHistRequest += kHistStep;
  return CheckLineFill();
}

BOOL CTLBChartWnd::CheckLineFill() {
  const int n = BuildViewLines();
  if (m_bHistReuse) return TRUE;
  const int held = m_nHeld;
  if (n > 0 && held >= m_nHistRequest) {
    if (n < kFillScreens * m_nVisible) return RequestMoreHistory();
    if (m_rcMain.right - m_rcMain.left >= 1) m_bHistReuse = TRUE;
    return TRUE;
  }
  if (n == 0 && held == 0) return TRUE;
  // The history ran out: the lines are built once more from all of it.
  m_bHistReuse = TRUE;
  return RequestMoreHistory();
}

BOOL CTLBChartWnd::PushHistoryCount(int count) {
  if (std::find(m_vHistSteps.begin(), m_vHistSteps.end(), count) != m_vHistSteps.end()) return FALSE;
  m_vHistSteps.push_back(count);
  return TRUE;
}

BOOL CTLBChartWnd::StepHistory() {
  m_bHistReuse = FALSE;
  if (!RequestMoreHistory() || !PushHistoryCount(m_nHistRequest)) return FALSE;
  ++m_nHistPos;
  return TRUE;
}

void CTLBChartWnd::CalcRange(BOOL reset) {
  CKChartModeData* settings = GetModeData();
  CFontRef* small = settings ? settings->GetSmallerFont(1) : nullptr;
  CStockKey* key = GetStockKey();
  m_model.CalcMainChartRange(key, m_rcMain, small ? small->GetHeight() : 12,
                             settings && settings->GetCoordType() == 2, reset);
  // The titles and the period marks follow every change of the data or the layout.
  if (m_hWnd && small) {
    CClientDC dc(this);
    if (key) {
      RECT titles = {};
      m_model.CalcMainChartTATitle(&dc, key, settings, m_rcMain, key->GetDecimalPt(), key->GetSymbolType(), &titles);
    }
    CFontSelector fs(&dc, small->GetFont());
    RECT plot = InnerRect();
    plot.bottom += 1;
    m_model.CalcTimeAxisMarks(&dc, plot, m_rcTime, std::max(1, m_nVisible), TRUE);
  }
}

void CTLBChartWnd::SetScrollBar() {
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane || !pane->GetHScrollBar().m_hWnd) {
    SyncToolObjects(FALSE);
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = std::max(0, m_nTotal - 1);
  si.nPage = static_cast<UINT>(std::max(0, m_nVisible));
  si.nPos = m_nFirst;
  pane->SetHScrollInfo(si);
  SyncToolObjects(FALSE);
}

void CTLBChartWnd::SyncToolObjects(BOOL bRedraw) {
  std::vector<CToolObject>* list = GetModeDataSet() ? GetToolList() : nullptr;
  if (!list || m_model.GetLineCount() == 0) return;
  bool changed = false;
  for (CToolObject& obj : *list) {
    if (obj.nFreq != m_nFreq || FindAreaByName(obj.strArea, TRUE) != 0) continue;
    for (CToolObjectAnchor& a : obj.anchors) {
      // An anchor without a value is an unused one; a numbered one is placed as it is.
      if (a.nBar != -1 || a.dValue == 0) continue;
      CToolChartPos pos;
      BOOL found = FALSE;
      if (ResolveAnchor(0, obj.nFreq, a.nDate, a.nTime, a.dValue, &pos, &found) && found &&
          OffsetAnchorX(0, &pos, &a))
        changed = true;
    }
  }
  if (!changed) return;
  SaveToolList();
  if (bRedraw && m_hWnd) Invalidate(FALSE);
}

BOOL CTLBChartWnd::ScrollLines(int step) {
  if (!GetModeData() || !GetStockKey()) return FALSE;
  const int page = std::max(1, m_nVisible);
  int first = 0, last = 0;
  if (step < 0) {
    first = std::max(0, m_nFirst + step);
    last = first + page - 1;
  } else {
    last = std::min(std::max(0, m_nTotal - 1), m_nLast + step);
    first = last - page + 1;
  }
  if (first == m_nFirst && last == m_nLast) return FALSE;
  // Near the oldest line older history comes in while the history holds more.
  const int n = m_model.GetLineCount();
  const int used = std::min(m_nHeld, m_nVisible + m_nHistRequest);
  BOOL more = FALSE;
  if (used < m_nHeld && step < 0 && first >= 0 && first <= kHistEdge && first < n)
    more = StepHistory();
  m_nTotal = std::max(m_nVisible, m_model.GetLineCount() + m_nReserve);
  if (more) {
    last = std::min(m_nVisible + kHistEdge - 1, m_nTotal - 1);
    first = std::max(0, std::min(kHistEdge, last - page + 1));
  }
  m_nFirst = std::max(0, first);
  m_nLast = std::max(m_nFirst, last);
  m_model.SetVisibleLines(m_nFirst, m_nLast);
  CalcRange();
  SetScrollBar();
  UpdateCursorLabels();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// ---- What the pane calls -------------------------------------------------------------------

void CTLBChartWnd::OnFreqChanged() {
  // A symbol without ex-date factors has no adjusted form: the settings take the plain frequency.
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (settings && key && !key->IsAdjustDataAvailable() && CFrequencyUtility::IsAdjustDWM(settings->GetFreq()))
    settings->SetFreq(settings->GetFreq() - 3);
  Reload();
}

void CTLBChartWnd::InitChart() {
  CTABaseWnd::InitChart();
  m_pTAObj->SetModeData(GetModeData());
  m_model.SetModeData(GetModeData());
  if (GetPaintHost()) m_pTAObj->SetColorScheme(GetPaintHost()->GetColorScheme(this));
  Layout();
  Reload();
  GiveAlertFont();
}

void CTLBChartWnd::OnDataNotify(int kind, const void* data, int keyAnswer) {
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  if (!key || !settings || !GetKChartPane()) return;
  const auto* rec = static_cast<const HalpNotifyRecord*>(data);
  const int wanted = CFrequencyUtility::IsMin(GetEffectiveFreq(key, settings)) ? HALP_SERIES_KMINUTE : HALP_SERIES_TICK;
  switch (kind) {
    case HALPS_EXCHCHANGE:
    case HALPS_EXCHSYMBOLCHANGE:
      if (keyAnswer != 0) Reload();
      break;
    case HALPS_SUNRISE:
      if (!rec || !IsRecordOfKey(key, rec)) break;
      GoxMainLog()(256).Text("TAChart OnSunrise \n");
      Reload();
      break;
    case HALPS_HISTDATACHANGE:
      // The symbol's past bars changed: the lines are built again and the view follows the newest.
      if (!rec || !IsRecordOfKey(key, rec)) break;
      {
        const int oldLast = m_nFirst + m_nVisible - 1;
        key->RemoveHistDataType(GetEffectiveFreq(key, settings));
        Reload();
        SyncToolObjects(TRUE);
        TellToolNewestLine(oldLast, FALSE);
      }
      SetFollowLastBar(TRUE);
      break;
    case HALPS_SYMBOLTICK: {
      if (!rec || !IsRecordOfKey(key, rec)) break;
      // A tick that moved only series this frequency does not draw from changes nothing here.
      const int count = rec->GetInt32(20);
      bool listed = count <= 0;
      for (int i = 0; i < count && i < HALP_NOTIFY_MAXSERIES; ++i) listed = listed || rec->GetInt16(24 + 2 * i) == wanted;
      if (listed) UpdateRealtime();
      break;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!rec || !IsRecordOfKey(key, rec) || rec->GetInt16(20) != wanted) break;
      // Deals already received changed: the lines are built again; a view at the newest line
      // follows it, one the user scrolled back keeps its lines.
      const int position = m_nFirst;
      const int page = m_nVisible;
      const bool atEnd = position + page >= m_nTotal;
      Reload();
      int back = position + page - 1 - m_nLast;
      if (!atEnd && back < 0) ScrollByPages(&back);
      break;
    }
    default: break;
  }
}

void CTLBChartWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  CKChartModeData* live = GetModeData();
  if (!old || !edited || !live) return;
  CStockKey* key = GetStockKey();
  CString oldSymbol, newSymbol;
  old->GetSymbolID(&oldSymbol);
  const int oldFreq = GetEffectiveFreq(key, old);
  int oldTLB = 0, newTLB = 0;
  old->GetTLB(&oldTLB);
  const int oldCoord = old->GetCoordType(), oldSize = old->GetFontSize();
  const CString oldText = old->GetTextFontFace(), oldDigit = old->GetDigitFontFace();
  m_pTAObj->SetModeData(live);
  m_pTAObj->BeginSettingsChange(key);
  CTABaseWnd::ApplySettings(old, edited);
  m_pTAObj->EndSettingsChange(GetStockKey());
  live->GetSymbolID(&newSymbol);
  const int newFreq = GetEffectiveFreq(key, live);
  live->GetTLB(&newTLB);
  Layout();
  // A reload starts on the chart's one area.
  const bool lines = newSymbol != oldSymbol || newFreq != oldFreq || newTLB != oldTLB;
  if (lines) live->SetActiveArea(0);
  if (newSymbol != oldSymbol) {
    Reload();
    return;
  }
  if (newFreq != oldFreq) {
    OnFreqChanged();
    return;
  }
  // Same symbol and frequency: a new font lays the chart out again; without a new line-break
  // value the lines stand and only the range follows a new scale; a new value is every short
  // frequency's and builds the lines again.
  if (live->GetFontSize() != oldSize || live->GetTextFontFace() != oldText || live->GetDigitFontFace() != oldDigit) {
    OnFontChanged();
    return;
  }
  if (newTLB == oldTLB) {
    if (live->GetCoordType() != oldCoord) CalcRange();
    UpdateCursorLabels();
    if (m_hWnd) Invalidate(FALSE);
    return;
  }
  live->SetTLBAll(newTLB);
  Reload();
}

void CTLBChartWnd::OnChartHScroll(UINT code, UINT pos) {
  int step = 0;
  switch (code) {
    case SB_LINEUP:
    case SB_TOP: step = -1; break;
    case SB_LINEDOWN:
    case SB_BOTTOM: step = 1; break;
    case SB_PAGEUP: step = 1 - m_nVisible; break;
    case SB_PAGEDOWN: step = m_nVisible - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      int delta = static_cast<int>(pos) - m_nFirst;
      ScrollByPages(&delta);
      return;
    }
    default: return;
  }
  ScrollLines(step);
}

BOOL CTLBChartWnd::ScrollByPages(int* delta) {
  // A long drag moves a page less one at a time, so the history paging at the left edge runs
  // on the way as it would while paging by hand.
  const int page = std::max(1, m_nVisible - 1);
  while (*delta != 0) {
    const int step = *delta > 0 ? std::min(page, *delta) : std::max(-page, *delta);
    if (!ScrollLines(step)) return FALSE;
    *delta -= step;
  }
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CTLBChartWnd::OnChartKey(UINT key, UINT, UINT) {
  const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
  const BOOL schemeB = GetSysParam().GetKeyBoardType() == 1;
  if ((key == VK_RETURN || key == VK_UP) && ctrl) {
    ToggleMaximizeArea();
    return TRUE;
  }
  if (key == VK_RETURN || key == VK_SPACE) {
    SelectNextArea(TRUE);
    return TRUE;
  }
  const int n = m_model.GetLineCount();
  int step = 0;
  const BOOL handled = PagingKeyStep(key, schemeB, m_nVisible, n, &step);
  if (step != 0) ScrollLines(step);
  return handled;
}

void CTLBChartWnd::OnZoomCommand(UINT id) {
  CKChartModeData* settings = GetModeData();
  if (!settings) return;
  const int n = m_model.GetLineCount();
  const int width = m_rcMain.right - m_rcMain.left;
  BOOL changed = FALSE;
  if (id == kKChartZoomOut) {
    // Narrower lines only while some are out of view.
    if (m_nVisible < n + m_nReserve) changed = settings->DecStatusIdx();
  } else if (id == kKChartZoomIn) {
    changed = settings->IncStatusIdx();
    // All lines fitting with room to spare: wider still.
    while (changed && width > 0) {
      const int v = CalcVisibleCount(width, Spacing());
      if (v <= n + CalcReserveLines(v) || !settings->IncStatusIdx()) break;
    }
  } else if (id == kKChartZoomReset) {
    settings->ResetStatusIdx();
    Layout();
    Reload();
  } else {
    return;
  }
  if (changed) {
    Layout();
    m_nReserve = CalcReserveLines(m_nVisible);
    m_nTotal = std::max(m_nVisible, n + m_nReserve);
    if (m_nVisible < n + m_nReserve) {
      FitViewToLines();
    } else {
      m_nTotal = m_nVisible;
      m_nFirst = 0;
      m_nLast = m_nTotal - 1;
    }
    const int fromEnd = n - 1 - m_nLast;
    CheckLineFill();
    m_nLast = m_model.GetLineCount() - 1 - fromEnd;
    FitViewToLines();
    CalcRange();
    SetScrollBar();
    UpdateCursorLabels();
  }
  if (CKChartPaneWnd* pane = GetKChartPane(); pane && pane->m_hWnd) pane->SetFocus();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Painting ------------------------------------------------------------------------------

void CTLBChartWnd::OnPaint() {
  CPaintDC paint(this);
  PaintBuffered(paint);
}

void CTLBChartWnd::DrawBlocks(CDC* dc, const RECT& inner) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  CKChartModeData* settings = GetModeData();
  if (!scheme || !settings) return;
  const int first = m_model.GetFirstVisible(), last = m_model.GetLastVisible();
  const int n = m_model.GetLineCount();
  if (n == 0 || first > last) return;
  const int b = CTATLBObj::CalcBlockWidth(inner.right - inner.left, last - first + 1);
  const int w = std::min(b, std::max(1, Spacing() - 2));
  const BOOL logScale = settings->GetCoordType() == 2;
  const double hi = m_model.GetAreaHigh(), lo = m_model.GetAreaLow();
  // The blocks' interiors are half-way to the chart background (colour 0).
  const COLORREF back = scheme->GetColor(0);
  for (int i = first; i <= last && i < n; ++i) {
    const TLBLine& l = m_model.GetLine(i);
    const double top = l.GetValue(0), bottom = l.GetValue(1), dir = l.GetValue(2);
    if (top == kTLBNoValue || bottom == kTLBNoValue || dir == kTLBNoValue || dir == 3.0) continue;
    const int x = CTATLBObj::IndexToX(inner, i, first, last);
    RECT r = {x - w / 2, CTATLBObj::ValueToY(top, inner, hi, lo, logScale), x - w / 2 + w,
              CTATLBObj::ValueToY(bottom, inner, hi, lo, logScale)};
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (r.top == r.bottom) r.bottom += 1;
    const COLORREF c = scheme->GetColor(m_model.GetLineColorId(i));
    dc->FillSolidRect(&r, c);
    if (r.bottom - r.top > 2 && r.right - r.left > 2) {
      RECT in = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      dc->FillSolidRect(&in, RGB((GetRValue(c) + GetRValue(back)) / 2, (GetGValue(c) + GetGValue(back)) / 2,
                                 (GetBValue(c) + GetBValue(back)) / 2));
    }
  }
}

void CTLBChartWnd::DrawTitle(CDC* dc, CFont* font) {
  CKChartModeData* settings = GetModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!settings || !scheme) return;
  CFontSelector fs(dc, font);
  const int h = static_cast<int>(dc->GetTextExtent("9").cy), w9 = static_cast<int>(dc->GetTextExtent("9").cx);
  RECT r = {m_rcMain.left + 4, m_rcMain.top + 2, m_rcMain.right - 2, m_rcMain.top + 2 + h + 2};
  int n = 0;
  if (!settings->GetTLB(&n)) n = 0;
  CString name;
  name.LoadString(kStrTLBTitle);
  CString title;
  title.Format("%s%d", static_cast<LPCSTR>(name), n);
  const int j = std::min(m_model.GetLastVisible(), m_model.GetLineCount() - 1);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(scheme->GetColor(m_model.GetLineColorId(j)));
  dc->DrawText(title, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  if (const UINT id = m_model.GetLineStateTextId(j)) {
    CString state;
    state.LoadString(id);
    r.left += static_cast<int>(dc->GetTextExtent(title).cx) + w9;
    dc->DrawText(state, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
  dc->SetBkMode(oldMode);
}

void CTLBChartWnd::DrawTimeAxis(CDC* dc, CFont* font, COLORREF color) {
  CFontSelector fs(dc, font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(color);
  for (const TLBTimeLabel& l : m_model.GetTimeLabels())
    dc->TextOut(l.x, m_rcTime.top + 2, l.text, l.text.GetLength());
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

void CTLBChartWnd::DrawChart(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !settings || !scheme) return;
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  CStockKey* key = GetStockKey();
  CKChartPaneWnd* pane = GetKChartPane();
  if (m_rcQuote.bottom > m_rcQuote.top && pane && key) {
    CFontRef* large = settings->GetLargerFont(0);
    CFontSelector fs(dc, large ? large->GetFont() : nullptr);
    m_pTAObj->SetColorScheme(scheme);
    RECT band = m_rcQuote;
    DrawSymbolBadge(dc, &band, 1, scheme);
    m_pTAObj->DrawQuoteHeader(dc, key, pane->GetRecentBars(), band, IsSymbolHovered(), scheme->GetColor(kColText), FALSE);
    DrawSymbolAlertMarks(dc, m_pTAObj->GetHeaderSymbol(), m_pTAObj->GetAlertMarkRect());
  }
  if (m_rcMain.right <= m_rcMain.left || m_rcMain.bottom <= m_rcMain.top) return;
  const COLORREF frame = scheme->GetColor(kColFrame);
  CFontRef* small = settings->GetSmallerFont(1);
  // A chart lower than one text line shows its empty frame only.
  if (m_rcMain.bottom - m_rcMain.top < (small ? small->GetHeight() : 0)) {
    dc->Draw3dRect(&m_rcMain, frame, frame);
    return;
  }
  if (DrawUnauthorizedNotice(dc, m_rcMain)) return;
  dc->FillSolidRect(&m_rcMain, scheme->GetColor(kColRegion));
  dc->Draw3dRect(&m_rcMain, frame, frame);
  CFont* font = small ? small->GetFont() : nullptr;
  const RECT inner = InnerRect();
  // The slots span the whole width even when fewer lines exist, so a short chart starts left.
  const int slots = std::max(1, m_nVisible);
  const int first = m_model.GetFirstVisible();
  m_model.SetVisibleLines(first, first + slots - 1);
  // Value scale with its dotted grid lines.
  {
    CFontSelector fs(dc, font);
    const int h = static_cast<int>(dc->GetTextExtent("9").cy);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(scheme->GetColor(kColText));
    // A label that meets the last one drawn is left out; the first that would end below the
    // value column ends the column.
    RECT last = {};
    bool drawn = false;
    for (const TLBValueLabel& lab : m_model.GetValueLabels()) {
      if (settings->GetShowGrid())
        DrawDottedLine(dc, m_rcMain.left, lab.y, m_rcMain.right, lab.y, 0xAA, scheme->GetColor(kColGrid),
                       scheme->GetColor(kColBack));
      RECT lr = {m_rcScale.left, lab.y - h / 2, m_rcScale.right, lab.y - h / 2 + h};
      if (drawn && lr.top < last.bottom && last.top < lr.bottom) continue;
      last = lr;
      drawn = true;
      if (lr.bottom > m_rcScale.bottom) break;
      dc->DrawText(lab.text, &lr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
  }
  // The time labels of the visible slots, with their dotted grid lines.
  {
    CFontSelector fs(dc, font);
    m_model.LayoutTimeLabels(dc, inner, m_nFreq, first, first + slots - 1);
  }
  if (settings->GetShowGrid())
    for (const TLBTimeLabel& l : m_model.GetTimeLabels())
      DrawDottedLine(dc, l.x, inner.top + 1, l.x, inner.bottom, 0xAA, scheme->GetColor(kColGrid),
                     scheme->GetColor(kColBack));
  // Shapes lie under the lines, every other drawing over them.
  DrawTools(dc, TRUE);
  DrawBlocks(dc, inner);
  DrawTools(dc, FALSE);
  DrawTitle(dc, font);
  DrawTimeAxis(dc, font, scheme->GetColor(kColAxisText));
  // The chart's one area is the active one: it carries the selection frame.
  {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColSelection));
    CPenSelector ps(dc, &pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(m_rcMain.left, m_rcMain.top, m_rcMain.right, m_rcMain.bottom);
    if (oldBrush) dc->SelectObject(oldBrush);
  }
  DrawCrosshair(dc, inner);
}

int CTLBChartWnd::CalcChartReserveWidth() const {
  const int lw = Spacing();
  // While fewer lines exist than fit, one line's width is kept free; a full view keeps only what
  // is left over after whole line widths, so every slot is exactly one line width.
  if (m_model.GetLineCount() < m_nVisible) return lw;
  const int slots = std::max(1, m_nLast - m_nFirst + 1);
  return std::max(0, static_cast<int>(m_rcMain.right - m_rcMain.left) - lw * slots - 2);
}

RECT CTLBChartWnd::InnerRect() const {
  const int w = CalcChartReserveWidth();
  return RECT{m_rcMain.left + 1 + w / 2, m_rcMain.top + 1, m_rcMain.right - 1 - (w - w / 2), m_rcMain.bottom - 2};
}

void CTLBChartWnd::DrawCrosshair(CDC* dc, const RECT& inner) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const int first = m_model.GetFirstVisible(), last = m_model.GetLastVisible();
  if (!scheme || !GetStockKey() || m_nCursor < first || m_nCursor > last || m_nCursor >= m_model.GetLineCount())
    return;
  // The lines only: the value and the date are the two label windows.
  const int x = CTATLBObj::IndexToX(inner, m_nCursor, first, last);
  const int y = std::clamp(m_nCursorY, static_cast<int>(m_rcMain.top) + 1, static_cast<int>(m_rcMain.bottom) - 2);
  const COLORREF line = scheme->GetColor(kColText), back = scheme->GetColor(kColBack);
  DrawDottedLine(dc, x, m_rcMain.top + 1, x, m_rcMain.bottom - 1, 0xAA, line, back);
  DrawDottedLine(dc, m_rcMain.left + 1, y, m_rcMain.right - 1, y, 0xAA, line, back);
}

void CTLBChartWnd::UpdateCursorLabels() {
  const int first = m_model.GetFirstVisible(), last = m_model.GetLastVisible();
  CStockKey* key = GetStockKey();
  CString valueText, dateText;
  CFont* font = m_hWnd && m_wndYValue.m_hWnd && m_wndXValue.m_hWnd ? GetLabelFont() : nullptr;
  const bool on = font && key && m_nCursor >= first && m_nCursor <= last && m_nCursor < m_model.GetLineCount() &&
                  m_rcMain.right > m_rcMain.left && m_rcMain.bottom > m_rcMain.top &&
                  m_model.CalcCursorLabels(key, m_nCursor, m_nFreq, m_dCursorValue, &valueText, &dateText);
  if (!on) {
    if (m_bCrosshairShown) CToolYValueWnd::HideAll({&m_wndYValue, &m_wndXValue});
    m_bCrosshairShown = FALSE;
    return;
  }
  const RECT inner = InnerRect();
  const int x = CTATLBObj::IndexToX(inner, m_nCursor, first, last);
  const int y = std::clamp(m_nCursorY, static_cast<int>(m_rcMain.top) + 1, static_cast<int>(m_rcMain.bottom) - 2);
  RECT size;
  // The value beside the value axis, centred on the crosshair's height. The axis is as wide as
  // "999999.": a longer value (five digits and two decimals) moves left so its last digit stays
  // inside the window.
  m_wndYValue.SetWindowText(valueText);
  m_wndYValue.MeasureText(font, &size);
  const int valueLeft = std::max(static_cast<int>(m_rcMain.left),
                                 std::min(static_cast<int>(m_rcScale.left) + 1,
                                          static_cast<int>(m_rcScale.right) - static_cast<int>(size.right)));
  m_wndYValue.SetWindowPos(nullptr, valueLeft, y - size.bottom / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_wndYValue.ShowTextWithFont(font);
  // The date on the time axis under the line, kept inside the axis.
  m_wndXValue.SetWindowText(dateText);
  m_wndXValue.MeasureText(font, &size);
  const int w = size.right - size.left;
  const int left = std::clamp(x - w / 2, static_cast<int>(m_rcTime.left),
                              std::max(static_cast<int>(m_rcTime.left), static_cast<int>(m_rcTime.right) - w));
  m_wndXValue.SetWindowPos(nullptr, left, m_rcTime.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_wndXValue.ShowTextWithFont(font);
  m_bCrosshairShown = TRUE;
}

BOOL CTLBChartWnd::LineAt(POINT pt, int* line, double* value) const {
  CKChartModeData* settings = GetModeData();
  const int n = m_model.GetLineCount();
  if (!settings || n == 0 || m_rcMain.right <= m_rcMain.left || m_rcMain.bottom <= m_rcMain.top) return FALSE;
  const RECT inner = InnerRect();
  const int first = m_model.GetFirstVisible(), slots = std::max(1, m_nVisible);
  // Right of the last line the last line, left of the first the first.
  const int slot = std::clamp(CTATLBObj::XToSlot(inner, pt.x, slots), 0, slots - 1);
  const int i = std::clamp(first + slot, first, std::min(n - 1, first + slots - 1));
  const BOOL logScale = settings->GetCoordType() == 2;
  const double hi = m_model.GetAreaHigh(), lo = m_model.GetAreaLow();
  double v = CTATLBObj::YToValue(pt.y, inner, hi, lo, logScale);
  // Within a pixel of the line's close the value is the close itself.
  const TLBLine& l = m_model.GetLine(i);
  const double above = CTATLBObj::YToValue(pt.y - 1, inner, hi, lo, logScale),
               below = CTATLBObj::YToValue(pt.y + 1, inner, hi, lo, logScale);
  if (l.close != static_cast<int>(0x80000000u) && l.close >= below && l.close <= above) v = l.close;
  *line = i;
  *value = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  return TRUE;
}

BOOL CTLBChartWnd::SetCursorAt(CPoint pt) {
  if (pt.x < m_rcMain.left || pt.x >= m_rcMain.right || pt.y < m_rcMain.top || pt.y >= m_rcMain.bottom) return FALSE;
  int line = -1;
  double v = 0;
  if (!LineAt(pt, &line, &v)) return FALSE;
  if (line == m_nCursor && v == m_dCursorValue && pt.y == m_nCursorY) return FALSE;
  m_nCursor = line;
  m_dCursorValue = v;
  m_nCursorY = pt.y;
  UpdateCursorLabels();
  Invalidate(FALSE);
  return TRUE;
}

int CTLBChartWnd::GetInspectorLines(std::vector<CInspectGroup>* groups) {
  const int n = m_model.GetLineCount();
  const int line = m_nCursor >= 0 && m_nCursor < n ? m_nCursor : std::min(n - 1, m_model.GetLastVisible());
  return LinesOf(line, groups);
}

int CTLBChartWnd::GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) {
  int line = -1;
  double value = 0;
  if (!CRect(m_rcMain).PtInRect(pt) || !LineAt(pt, &line, &value)) return GetInspectorLines(groups);
  return LinesOf(line, groups);
}

int CTLBChartWnd::LinesOf(int line, std::vector<CInspectGroup>* groups) {
  if (!groups) return 0;
  groups->clear();
  CStockKey* key = GetStockKey();
  if (!key || line < 0 || line >= m_model.GetLineCount()) return 0;
  CInspectGroup summary;
  m_model.CollectInspectorItems(key, line, m_nFreq, key->GetDBLotSize(m_nFreq),
                                GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr, &summary);
  groups->push_back(summary);
  groups->push_back(CInspectGroup());
  return static_cast<int>(summary.size());
}

// ---- Mouse ---------------------------------------------------------------------------------

void CTLBChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (!GetModeData() || OnAlertMarkClick(pt) || OnSymbolTitleClick(pt)) return;
  // The pane takes the keys, which it hands to the drawing tool first (Escape, Delete).
  if (GetKChartPane()) GetKChartPane()->SetFocus();
  if (RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y)) HideCursor();
}

void CTLBChartWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  // The symbol title: the page follows the symbol, and on a page of several panes the main frame
  // opens the symbol's own page as well.
  if (!IsDataAuthorized() || !GetModeData() || OnSymbolTitleDblClk(pt)) return;
  RouteMouseToTool(WM_LBUTTONDBLCLK, flags, pt.x, pt.y);
}

void CTLBChartWnd::OnLButtonUp(UINT flags, CPoint pt) {
  // A drawing placed or moved is kept with the page.
  if (CKChartPaneWnd* pane = GetKChartPane()) pane->SetModified(1);
  RouteMouseToTool(WM_LBUTTONUP, flags, pt.x, pt.y);
}

void CTLBChartWnd::HideCursor() {
  if (m_nCursor < 0) return;
  m_nCursor = -1;
  UpdateCursorLabels();
  Invalidate(FALSE);
}

void CTLBChartWnd::OnMouseMove(UINT flags, CPoint pt) {
  TRACKMOUSEEVENT tme = {};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&tme);
  if (!IsDataAuthorized() || !GetModeData()) return;
  OnAlertMouseMove(pt);
  // While the page's link set-up shows its own cursor the chart neither highlights nor draws.
  HCURSOR setting = nullptr;
  if (CKChartPaneWnd* pane = GetKChartPane())
    if (CPageViewWnd* view = pane->GetPageViewWnd(); view && view->GetSettingCursor(&setting) && setting) return;
  OnHover(pt.x, pt.y);
  // The drawing tool's feedback takes the crosshair's place.
  if (RouteMouseToTool(WM_MOUSEMOVE, flags, pt.x, pt.y)) {
    HideCursor();
    return;
  }
  if (SetCursorAt(pt) && GetKChartPane()) GetKChartPane()->UpdateInspector();
}

LRESULT CTLBChartWnd::OnMouseLeave(WPARAM, LPARAM) {
  OnAlertMouseLeave();
  return 0;
}

void CTLBChartWnd::OnTimer(UINT_PTR id) {
  if (!OnSymbolHoverTimer(id)) CTABaseWnd::OnTimer(id);
}
