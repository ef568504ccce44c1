#include "miratholm/chart/kline/CDuelChartWnd.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CDuelChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CDuelChartWnd, CTABaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_TIMER()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_BN_CLICKED(CDuelChartWnd::kCompareButtonId, OnCompareButton)
END_MESSAGE_MAP()

namespace {

constexpr int kColBack = 20, kColRegion = 41, kColAxisText = 74;
constexpr int kColCompare = 222, kColMain = 223;
constexpr UINT kStrCompareSymbol = 43681;
constexpr UINT kCommandChooseCompare = 8636;
// The picture of the compare button for colour styles 0-5.
constexpr int kStyleImages[6] = {0, 2, 1, 5, 3, 4};

bool NoPrice(int v) { return v <= 0 || v == INT_MAX; }
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool InRect(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int FontHeight(CDC* dc, CFontRef* f, const char* sample) {
  return f ? static_cast<int>(f->CalcTextSize(dc, sample).cy) : 0;
}

}  // namespace

CDuelChartWnd::CDuelChartWnd() = default;

CDuelChartWnd::~CDuelChartWnd() { delete m_pCompare; }

int CDuelChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTABaseWnd::OnCreate(cs) == -1) return -1;
  m_cmpPool.Init("DuelCompare");
  const RECT none = {0, 0, 0, 0};
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, none, this, kCompareButtonId)) return -1;
  m_button.SetNoFocus(TRUE);
  UpdateButtonImage();
  // The tip is the command's name without its ellipsis.
  CString text;
  text.LoadString(kStrCompareSymbol);
  const int dot = text.Find('.');
  m_buttonTip = dot >= 0 ? text.Left(dot) : text;
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_button, m_buttonTip);
  // The line and badge tips come through the window's own hit test.
  EnableToolTips(TRUE);
  return 0;
}

void CDuelChartWnd::OnDestroy() {
  DropCompareAlertMark();
  CloseCompareKey();
  CTABaseWnd::OnDestroy();
}

void CDuelChartWnd::UpdateButtonImage() {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const int style = scheme ? scheme->GetStyle() : 0;
  const int image = style >= 0 && style < 6 ? kStyleImages[style] : 0;
  if (m_button.m_hWnd) m_button.SetBitmap(kCompareButtonBitmap, 16, 16, image, RGB(192, 192, 192));
}

void CDuelChartWnd::OnColorSchemeChanged() {
  UpdateButtonImage();
  if (m_button.m_hWnd) m_button.Invalidate(FALSE);
  CTABaseWnd::OnColorSchemeChanged();
}

BOOL CDuelChartWnd::IsSameSymbol() const {
  CKChartModeData* settings = GetModeData();
  if (!settings) return TRUE;
  CString main, compare;
  settings->GetSymbolID(&main);
  settings->GetCurrentCompareSymbol(&compare);
  return compare.IsEmpty() || main == compare;
}

int CDuelChartWnd::Spacing() const {
  CKChartModeData* settings = GetModeData();
  return settings ? std::max(1, settings->GetBarWidth()) : 8;
}

int CDuelChartWnd::GetBarWidth() { return Spacing(); }

int CDuelChartWnd::SlotsForWidth(int width, int barWidth) {
  if (width < 3) return 1;
  return std::max(1, (width - 2) / std::max(1, barWidth));
}

int CDuelChartWnd::DefaultBlankSlots(int freq, int visible) {
  if (visible <= 0) return 0;
  if (visible <= 3) return visible - 1;
  return CFrequencyUtility::IsTick(freq) ? visible / 5 : 3;
}

void CDuelChartWnd::EqualiseRange(double* hi, double* lo, double c) {
  if (*hi <= 0 || *lo <= 0 || c <= 0) return;
  const double max = std::sqrt(*hi * *lo * c);
  *lo = std::sqrt(max * *lo / c);
  *hi = max;
}

// ---- Layout ----------------------------------------------------------------------------------

void CDuelChartWnd::Layout() {
  CKChartModeData* settings = GetModeData();
  RECT client = {};
  if (m_hWnd) GetClientRect(&client);
  m_rcBand = m_rcCmpLine = m_rcMainTitle = m_rcCmpTitle = m_rcPlot = m_rcLeft = m_rcRight = m_rcTime = {};
  CFontRef* text = settings ? settings->GetLargerFont(0) : nullptr;
  CFontRef* digits = settings ? settings->GetLargerFont(1) : nullptr;
  if (!settings || IsEmptyRect(client) || !text || !digits) {
    PlaceCompareButton();
    return;
  }
  CClientDC dc(this);
  const int hT = FontHeight(&dc, text, "國"), hD = FontHeight(&dc, digits, "9");
  const int axisW = settings->GetShowRightScale() ? static_cast<int>(digits->CalcTextSize(&dc, "999999M").cx) : 0;
  const RECT inner = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  const RECT body = {inner.left, inner.top + 2, inner.right, inner.bottom - 2};
  int m = std::max(hT, hD);
  if (m <= 16) m = 16;
  int lineH = m * 108 / 100 + 2;
  const BOOL two = !IsSameSymbol();
  if (two) lineH *= 2;
  m_rcBand = {body.left, body.top, body.right, body.top + lineH};
  const RECT below = {body.left, m_rcBand.bottom + hD / 2, body.right, body.bottom};
  if (axisW < below.right - below.left) {
    m_rcRight = {below.right - axisW, below.top, below.right, below.bottom};
    const int xr = std::max(static_cast<int>(below.left), static_cast<int>(below.right) - axisW - 2);
    m_rcLeft = {below.left, below.top, below.left + axisW, below.bottom};
    int xl = below.left + axisW + 2, xRight = xr;
    if (xl >= xRight) xl = xRight = below.left;
    m_rcTime = {xl, below.bottom - (hD / 2 + hD + 2), below.right - axisW - 2, below.bottom};
    m_rcPlot = {xl, below.top, xRight, m_rcTime.top};
  } else {
    m_rcPlot = {below.left, below.top, below.left, below.bottom};
  }
  if (m_rcPlot.bottom < m_rcPlot.top) m_rcPlot.bottom = m_rcPlot.top;
  if (m_rcPlot.right < m_rcPlot.left) m_rcPlot.right = m_rcPlot.left;
  // The title rectangles are the symbols' names, the click and hover targets; each follows its
  // badge when one is drawn.
  auto nameRect = [&](const RECT& line, const CString& symbol) {
    CString name;
    FormatSymbolName(&name, symbol, "", settings->GetShowSymbolID());
    const int w = static_cast<int>(text->CalcTextSize(&dc, name).cx);
    return RECT{line.left, line.top, std::min(static_cast<int>(line.right), static_cast<int>(line.left) + w), line.bottom};
  };
  // The main symbol's name is measured by the main model, as its header draws it.
  CString compare;
  settings->GetCurrentCompareSymbol(&compare);
  if (two) {
    m_rcCmpLine = m_rcBand;
    m_rcCmpLine.top += lineH / 2;
    m_rcBand.bottom -= lineH / 2;
    m_rcMainTitle = m_rcBand;
    m_mainTitle.MeasureSymbolTitle(&dc, settings, &m_rcMainTitle);
    m_rcCmpTitle = nameRect(m_rcCmpLine, compare);
    if (!IsEmptyRect(m_rcCmpBadge)) {
      const int dx = m_rcCmpBadge.right - m_rcCmpBadge.left + 8;
      m_rcCmpTitle.left += dx;
      m_rcCmpTitle.right += dx;
    }
  } else {
    m_rcMainTitle = m_rcBand;
    m_mainTitle.MeasureSymbolTitle(&dc, settings, &m_rcMainTitle);
  }
  // The base moves the stored rectangle past the main badge.
  SetSymbolRect(m_rcMainTitle);
  PlaceCompareButton();
  const int plotW = m_rcPlot.right - m_rcPlot.left;
  m_nVisible = SlotsForWidth(plotW, Spacing());
}

void CDuelChartWnd::PlaceCompareButton() {
  if (!m_button.m_hWnd) return;
  CKChartModeData* settings = GetModeData();
  const BOOL show = settings && settings->GetShowTitle() && !IsEmptyRect(m_rcCmpLine) && !IsEmptyRect(m_rcCmpTitle);
  if (!show) {
    m_button.MoveWindow(0, 0, 0, 0, TRUE);
    m_button.ShowWindow(SW_HIDE);
    return;
  }
  int x = m_rcCmpTitle.right + 2;
  IPaintHost* host = GetPaintHost();
  const BOOL fullScreen = host && host->IsFullScreenNoToolBar(host->FindOwnerFrame(this));
  if (!fullScreen) x += std::max(0, static_cast<int>(m_cmpAlert.rect.right - m_cmpAlert.rect.left));
  const int y = m_rcCmpTitle.top + (m_rcCmpTitle.bottom - m_rcCmpTitle.top - 16) / 2;
  m_button.MoveWindow(x, y, 16, 16, TRUE);
  m_button.ShowWindow(SW_SHOW);
}

void CDuelChartWnd::OnSize(UINT type, int cx, int cy) {
  CTABaseWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !IsInitialized()) return;
  if (GetBarCount() == 0) {
    Layout();
    Reload();
  } else {
    RefitWindow();
  }
  SetLastClientSize(SIZE{cx, cy});
  Invalidate(FALSE);
}

void CDuelChartWnd::OnFontChanged() { RefitWindow(); }

void CDuelChartWnd::InitNewObjectStyle(CFontSetting* font) {
  CKChartModeData* settings = GetModeData();
  if (font && settings) FitObjectFont(font, settings->GetFontSize());
}

int CDuelChartWnd::ClampWindow() {
  const int total = Total();
  int last = std::max(0, std::min(m_nLast, total - 1));
  // A page that grew at the oldest bar keeps starting there and fills up with newer bars.
  if (m_nVisible > 0 && last - m_nVisible + 1 < 0) last = std::min(total - 1, m_nVisible - 1);
  const int moved = m_nLast - last;
  m_nLast = last;
  m_nFirst = m_nVisible <= 0 ? m_nLast : std::max(0, m_nLast - m_nVisible + 1);
  return moved;
}

void CDuelChartWnd::RefitWindow() {
  Layout();
  m_nBlank = DefaultBlankSlots(m_nFreq, m_nVisible);
  m_mainModel.SetBlankSlots(m_nBlank);
  CStockKey* key = GetStockKey();
  if (!key || !GetModeData() || GetBarCount() == 0) {
    SetScrollBar();
    if (m_hWnd) Invalidate(FALSE);
    return;
  }
  // A history shorter than the width keeps to its bars and blank slots, as after a first load,
  // so a resize does not squeeze the line to one side; the window holds on to its last bar and
  // never runs past the blank slots after the newest.
  const int bars = GetBarCount();
  if (bars + m_nBlank < m_nVisible) m_nVisible = std::max(1, bars + m_nBlank);
  const BOOL atEnd = m_nLast >= bars - 1;
  // A window whose end moved back steps the model back; one that grew at the oldest bar is
  // read again from there.
  const int moved = ClampWindow();
  PrepareWindow(moved > 0 ? -moved : 0, atEnd);
  SetScrollBar();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Data ------------------------------------------------------------------------------------

BOOL CDuelChartWnd::OpenCompareKey() {
  CKChartModeData* settings = GetModeData();
  if (!settings) return FALSE;
  CString symbol;
  if (!settings->GetCurrentCompareSymbol(&symbol) || symbol.IsEmpty()) {
    // Every frequency gets a compare symbol when the current one has none.
    settings->FillCompareSymbol();
    if (!settings->GetCurrentCompareSymbol(&symbol) || symbol.IsEmpty()) return FALSE;
  }
  CloseCompareKey();
  // The chart's kind of key, which also builds today's minute bars for the compare title.
  auto* key = new (std::nothrow) CTAStockKey;
  if (!key) return FALSE;
  if (!key->Setup(symbol, 0, nullptr, "", 1, false)) {
    delete key;
    return FALSE;
  }
  m_cmpPool.AddPoolStockKey(symbol);
  key->UpdateTick(TS_TICK);
  key->UpdateQuote();
  m_pCompare = key;
  return TRUE;
}

void CDuelChartWnd::CloseCompareKey() {
  m_cmpModel.ResetData(m_pCompare, TRUE);
  m_bCmpLoaded = FALSE;
  delete m_pCompare;
  m_pCompare = nullptr;
  m_cmpPool.ClearPoolStockKey();
}

BOOL CDuelChartWnd::RefreshCompareQuoteBars() {
  CKChartPaneWnd* pane = GetKChartPane();
  if (!GetStockKey() || !pane || !m_pCompare) {
    std::memset(m_cmpBars, 0, sizeof(m_cmpBars));
    return FALSE;
  }
  return pane->FillLatestBars(m_pCompare, m_cmpCache, m_cmpBars);
}

namespace {

// Bars out of order or repeated are taken in time order, each once (the later wins).
std::vector<GoxHistData> InTimeOrderOnce(std::vector<GoxHistData> bars) {
  std::stable_sort(bars.begin(), bars.end(), [](const GoxHistData& a, const GoxHistData& b) {
    return a.nDate != b.nDate ? a.nDate < b.nDate : a.nTime < b.nTime;
  });
  std::vector<GoxHistData> unique;
  for (const GoxHistData& b : bars) {
    if (!unique.empty() && unique.back().nDate == b.nDate && unique.back().nTime == b.nTime) unique.back() = b;
    else unique.push_back(b);
  }
  return unique;
}

}  // namespace

void CDuelChartWnd::SplitWindow(int visible, int first, int last, int longest, int bars, int* fetch, int* pre,
                                int* spill) {
  const int past = last >= bars ? last - bars + 1 : 0;
  if (spill) *spill = past;
  if (fetch) *fetch = visible - past;
  if (!pre) return;
  if (first < 1) {
    *pre = first;
  } else {
    *pre = std::max(1, std::min(first, longest - 1));
  }
}

BOOL CDuelChartWnd::Reload() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  m_view.clear();
  m_cmp.clear();
  m_cmpCache.Reset();
  HideLabels();
  Layout();
  // The first load for this size: the window's slots, or 200 without a plot yet.
  if (m_nVisible <= 0 || IsEmptyRect(m_rcPlot)) m_nVisible = 200;
  BOOL ok = settings && key;
  m_bMainLoaded = FALSE;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (ok) {
    m_nFreq = GetEffectiveFreq(key, settings);
    m_mainModel.SetModeData(settings);
    m_mainModel.SetColorScheme(scheme);
    m_mainModel.SetLogScale(settings->GetCoordType() == 2);
    m_bMainLoaded = m_mainModel.LoadHistData(scheme, key, m_nVisible, TRUE, 1);
    ok = GetBarCount() > 0;
  } else if (key) {
    m_mainModel.ResetData(key, TRUE);
  }
  // A compare symbol that cannot be opened, or has no quote yet, leaves the main symbol's line
  // alone on the chart (its title says "--") rather than an empty chart.
  if (ok && OpenCompareKey()) {
    LoadCompareModel();
  } else {
    CloseCompareKey();
    std::memset(m_cmpBars, 0, sizeof(m_cmpBars));
  }
  // A rebuild starts again at the newest bar, with the blank slots to its right; a history
  // shorter than the plot shows all its bars and the blank slots.
  m_nBlank = DefaultBlankSlots(m_nFreq, m_nVisible);
  m_mainModel.SetBlankSlots(m_nBlank);
  if (ok) {
    const int bars = GetBarCount();
    if (m_nVisible >= bars + m_nBlank) m_nVisible = std::max(1, bars + m_nBlank);
    m_nLast = Total() - 1;
    m_nFirst = m_nVisible < 1 ? m_nLast : m_nLast + 1 - m_nVisible;
    m_bFollowsNewest = TRUE;
    ok = PrepareWindow(0, TRUE);
  }
  if (!ok) {
    m_view.clear();
    m_slots.clear();
    m_mainCloses.clear();
    m_cmpCloses.clear();
    m_nFirst = m_nLast = 0;
    m_nShown = 0;
    SetScrollBar();
    if (m_hWnd) Invalidate(FALSE);
    return FALSE;
  }
  SetScrollBar();
  if (CKChartPaneWnd* pane = GetKChartPane()) {
    pane->SendMessage(0x60C, 0, 0);
    pane->Invalidate(FALSE);
  }
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CDuelChartWnd::LoadCompareModel() {
  CKChartModeData* settings = GetModeData();
  if (!m_pCompare || !settings) return;
  CKChartPaneWnd::LoadHistCacheInto(m_pCompare, m_nFreq, &m_cmpCache);
  RefreshCompareQuoteBars();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  m_cmpModel.SetModeData(settings);
  m_cmpModel.SetColorScheme(scheme);
  m_cmpModel.SetLogScale(settings->GetCoordType() == 2);
  m_bCmpLoaded = m_cmpModel.LoadHistData(scheme, m_pCompare, std::max(1, m_nVisible), TRUE, 1);
}

BOOL CDuelChartWnd::PrepareWindow(int shift, BOOL atEnd) {
  CStockKey* key = GetStockKey();
  const int bars = GetBarCount();
  if (!key || bars == 0) return FALSE;
  const int visible = std::max(1, m_nVisible);
  int fetch = 0, pre = 0, spill = 0;
  SplitWindow(visible, m_nFirst, m_nLast, m_mainModel.GetLongestPeriod(), bars, &fetch, &pre, &spill);
  if (!m_mainModel.PrepareViewData(key, visible, fetch, pre, shift, atEnd)) return FALSE;
  CTASeriesRef s = m_mainModel.GetKSeries();
  if (!s || !s->GetData()) return FALSE;
  // The shown bars are the window's rows after its look-back rows, oldest first.
  std::vector<GoxHistData> view;
  const auto* rec = static_cast<const GoxHistData*>(s->GetData());
  const int from = s->GetCount(), to = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  for (int i = std::max(0, from); i < to; ++i)
    if (rec[i].nDate > 0 && !NoPrice(rec[i].nClose)) view.push_back(rec[i]);
  if (view.empty()) return FALSE;
  m_view = std::move(view);
  m_cmp = PrepareCompareWindow(visible, static_cast<int>(m_view.size()), pre);
  BuildWindow();
  CalcTimeMarks();
  return TRUE;
}

void CDuelChartWnd::CalcTimeMarks() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (!settings || !key || !m_hWnd || !m_bMainLoaded || IsEmptyRect(m_rcPlot)) return;
  // The labels are placed as the paint places the slots: on the plot less the space no slot
  // uses, in the digits' smaller face the axis is written in.
  const RECT inner = PlotInner();
  const int spare = (inner.left - m_rcPlot.left - 1) + (m_rcPlot.right - 1 - inner.right);
  const RECT area = {m_rcPlot.left, inner.top, m_rcPlot.right, inner.bottom};
  CFontRef* small = settings->GetSmallerFont(1);
  CClientDC dc(this);
  m_mainModel.CalcTimeAxisMarks(&dc, key, small ? small->GetFont() : nullptr, area, m_rcTime, spare, TRUE);
}

const GoxHistData* CDuelChartWnd::ShownBar(int bar) const {
  const int i = bar - m_nFirst;
  return i >= 0 && i < static_cast<int>(m_view.size()) ? &m_view[static_cast<size_t>(i)] : nullptr;
}

void CDuelChartWnd::BuildWindow() {
  m_slots.clear();
  m_mainCloses.clear();
  m_cmpCloses.clear();
  if (m_view.empty()) {
    m_nShown = 0;
    m_cmp.clear();
    m_hasRange[0] = m_hasRange[1] = false;
    CalcRanges();
    return;
  }
  const int visible = std::max(1, m_nVisible);
  const int shown = std::min(visible, static_cast<int>(m_view.size()));
  std::vector<duel::Slot> dates;
  for (int i = 0; i < shown; ++i) dates.push_back({m_view[static_cast<size_t>(i)].nDate, m_view[static_cast<size_t>(i)].nTime});
  m_slots = duel::BuildSlotList(dates, visible);
  m_nShown = shown;
  const std::vector<GoxHistData> shownMain(m_view.begin(), m_view.begin() + shown);
  // Both series are placed by date on the real slots; the padded blank slots take no bar.
  m_mainCloses = duel::AlignCloses(m_slots, 0, shown - 1, shownMain, m_nFreq);
  m_cmpCloses = duel::AlignCloses(m_slots, 0, shown - 1, m_cmp, m_nFreq);
  m_hasRange[0] = duel::PlacedRange(m_slots, 0, shown - 1, shownMain, m_nFreq, &m_rangeHi[0], &m_rangeLo[0]);
  m_hasRange[1] = duel::PlacedRange(m_slots, 0, shown - 1, m_cmp, m_nFreq, &m_rangeHi[1], &m_rangeLo[1]);
  CalcRanges();
}

std::vector<GoxHistData> CDuelChartWnd::PrepareCompareWindow(int visible, int shown, int pre) {
  std::vector<GoxHistData> out;
  CTAObj& model = m_cmpModel;
  CStockKey* key = m_pCompare;
  if (!key || !m_bCmpLoaded || shown <= 0 || m_view.empty()) return out;
  const GoxHistData& first = m_view.front();
  const GoxHistData& last = m_view.back();
  // Reaching the newest main bar the window is the symbol's newest, today's record folded in;
  // else it ends at the last shown main bar.
  const bool newest = m_nFirst + shown >= GetBarCount();
  const int lastDate = newest ? -1 : last.nDate;
  if (!model.PrepareDuelViewData(key, visible, shown, pre, 0, TRUE, first.nDate, first.nTime, lastDate, last.nTime))
    return out;
  CTASeriesRef s = model.GetKSeries();
  if (!s || !s->GetData()) return out;
  auto* rec = static_cast<GoxHistData*>(s->GetData());
  const int rows = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  // A window already read to end at the history's last day is read again: it may still end
  // where the view stood before.
  if (!newest && lastDate == model.GetHistLastDate() &&
      !model.ReadDuelWindow(key, rec, rows, lastDate, last.nTime, TRUE, TRUE))
    return out;
  for (int i = 0; i < rows; ++i)
    if (rec[i].nDate > 0 && !NoPrice(rec[i].nClose)) out.push_back(rec[i]);
  return InTimeOrderOnce(std::move(out));
}

std::vector<std::pair<int, int>> CDuelChartWnd::ViewDates() const {
  std::vector<std::pair<int, int>> dates;
  for (size_t i = 0; i < m_slots.size(); ++i)
    dates.push_back(static_cast<int>(i) < m_nShown ? std::make_pair(m_slots[i].date, m_slots[i].time)
                                                   : std::make_pair(0, 0));
  return dates;
}

int CDuelChartWnd::RowAtSlot(const CTAObj& model, CStockKey* key, int slot) const {
  if (slot < 0 || m_slots.empty()) return -1;
  std::vector<std::pair<int, int>> points;
  model.CollectDuelPoints(key, ViewDates(), 0, static_cast<int>(m_slots.size()) - 1, &points);
  // A week or a month matches several rows: the newest one stands at the slot.
  int row = -1;
  for (const auto& p : points)
    if (p.first == slot) row = p.second;
  return row;
}

void CDuelChartWnd::CalcRanges() {
  // Each series' highest high and lowest low of its bars on the shown slots; both ranges are
  // then brought to the larger of their high/low ratios, so a move of one percent spans the same
  // height on either scale.
  double hi[2] = {-1e300, -1e300}, lo[2] = {1e300, 1e300};
  const std::vector<int>* closes[2] = {&m_mainCloses, &m_cmpCloses};
  for (int s = 0; s < 2; ++s)
    if (m_hasRange[s]) hi[s] = m_rangeHi[s], lo[s] = m_rangeLo[s];
  double c = 0;
  for (int s = 0; s < 2; ++s)
    if (hi[s] >= lo[s] && lo[s] > 0) c = std::max(c, hi[s] / lo[s]);
  for (int s = 0; s < 2; ++s) {
    if (hi[s] < lo[s]) {
      m_shownHi[s] = m_shownLo[s] = 0;
      continue;
    }
    EqualiseRange(&hi[s], &lo[s], c);
    m_shownHi[s] = hi[s];
    m_shownLo[s] = lo[s];
  }
  // Each model lays its value labels out for exactly its range.
  if (CKChartModeData* settings = GetModeData()) {
    const BOOL logScale = settings->GetCoordType() == 2;
    const RECT area = ValueArea();
    m_mainModel.SetAreaRange(GetStockKey(), settings, area, m_shownHi[0], m_shownLo[0], 0, logScale);
    m_cmpModel.SetAreaRange(m_pCompare, settings, area, m_shownHi[1], m_shownLo[1], 0, logScale);
  }
  // The highest and lowest closes of both series in the window.
  for (int s = 0; s < 2; ++s) {
    int h = -1, l = -1;
    for (size_t i = 0; i < closes[s]->size(); ++i) {
      const int v = (*closes[s])[i];
      if (v == INT_MIN) continue;
      if (h < 0 || v > (*closes[s])[static_cast<size_t>(h)]) h = static_cast<int>(i);
      if (l < 0 || v < (*closes[s])[static_cast<size_t>(l)]) l = static_cast<int>(i);
    }
    m_highLow[2 * s] = h;
    m_highLow[2 * s + 1] = l;
  }
}

void CDuelChartWnd::SetScrollBar() {
  CKChartPaneWnd* pane = GetKChartPane();
  // The stored drawings follow the window whether or not the pane shows its scroll bar.
  if (!pane || !pane->GetHScrollBar().m_hWnd) {
    ReanchorTools(FALSE);
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  const int total = GetBarCount() == 0 ? 0 : Total();
  si.nMin = 0;
  si.nMax = total > 0 ? total - 1 : 0;
  si.nPage = static_cast<UINT>(total > 0 ? std::min(std::max(1, m_nVisible), total) : 0);
  si.nPos = total > 0 ? m_nFirst : 0;
  pane->SetHScrollInfo(si);
  ReanchorTools(FALSE);
}

BOOL CDuelChartWnd::ScrollBars(int step) {
  const int bars = GetBarCount();
  if (bars == 0 || !GetModeData() || !GetStockKey()) return FALSE;
  // The window moves inside the scroll range, the bars and the blank slots after them; a page
  // is the visible slots.
  const int page = std::max(1, m_nVisible), hi = Total() - 1;
  int first, last;
  if (step < 0) {
    first = std::max(0, m_nFirst + step);
    step = first - m_nFirst;
    last = first + page - 1;
  } else {
    last = std::min(hi, m_nLast + step);
    step = last - m_nLast;
    first = last - page + 1;
  }
  if (first == m_nFirst && last == m_nLast) return FALSE;
  const BOOL atEnd = m_nLast >= bars - 1;
  const int oldFirst = m_nFirst, oldLast = m_nLast;
  m_nFirst = first;
  m_nLast = last;
  // A window the model cannot prepare leaves the old one in place.
  if (!PrepareWindow(step, atEnd)) {
    m_nFirst = oldFirst;
    m_nLast = oldLast;
    return FALSE;
  }
  m_bFollowsNewest = m_nLast >= GetBarCount() - 1;
  SetScrollBar();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CDuelChartWnd::DoUpdateTick() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (!settings || !key || GetBarCount() == 0) return;
  const int last = m_nLast, firstBefore = m_nFirst, visibleBefore = m_nVisible;
  double shownHi[2], shownLo[2];
  std::memcpy(shownHi, m_shownHi, sizeof shownHi);
  std::memcpy(shownLo, m_shownLo, sizeof shownLo);
  const int after = Total() - last - 1;
  // Both models take today's new records.
  const int added = std::max(0, m_mainModel.InstantDataUpdate(key, 1));
  const int cmpAdded = m_pCompare && m_bCmpLoaded ? m_cmpModel.InstantDataUpdate(m_pCompare, 1) : 0;
  if (m_pCompare) RefreshCompareQuoteBars();
  const int bars = GetBarCount();
  const bool intraday = CFrequencyUtility::IsMin(m_nFreq) || CFrequencyUtility::IsTick(m_nFreq);
  // New bars may fit in slots a short history left unused: the window widens to them before
  // it moves.
  if ((added > 0 || cmpAdded > 0) && !IsEmptyRect(m_rcPlot))
    m_nVisible = SlotsForWidth(m_rcPlot.right - m_rcPlot.left, Spacing());
  bool renewed = false;
  if (intraday && added > 0) {
    // New bars use up the blank slots at the right; when none are left the blank is renewed and
    // a window at the newest bar starts again there.
    m_nBlank -= added;
    if (m_nBlank - after < 0) {
      m_nBlank = DefaultBlankSlots(m_nFreq, m_nVisible);
      m_bFollowsNewest = FALSE;
      renewed = true;
    } else {
      m_bFollowsNewest = TRUE;
    }
    m_mainModel.SetBlankSlots(m_nBlank);
  }
  if (m_nVisible >= bars + m_nBlank) m_nVisible = std::max(1, bars + m_nBlank);
  if (last + added >= bars - 1) {
    if (renewed) {
      Reload();
      return;
    }
    // A window that showed the newest bar goes on showing it: all bars when they fit, the same
    // place while an intraday chart still has blank slots, else moved on by the new bars.
    int newLast = last;
    if (m_nVisible >= Total()) newLast = Total() - 1;
    else if (!intraday) newLast = last + added;
    else if (last < bars - 1) newLast = Total() - 1;
    m_nLast = std::min(newLast, Total() - 1);
    m_nFirst = std::max(0, m_nLast - m_nVisible + 1);
    int fetch = 0, pre = 0;
    SplitWindow(m_nVisible, m_nFirst, m_nLast, m_mainModel.GetLongestPeriod(), bars, &fetch, &pre, nullptr);
    // Both models take the new records over twice the window's slots, with the window again as
    // look-back; the window itself is then prepared at its own size.
    m_mainModel.UpdateDataByInstant(key, added, 2 * m_nVisible, fetch, m_nVisible + pre);
    if (m_pCompare && m_bCmpLoaded) m_cmpModel.UpdateDataByInstant(m_pCompare, cmpAdded, 2 * m_nVisible, fetch, m_nVisible + pre);
    PrepareWindow(0, TRUE);
  } else {
    // A window scrolled back keeps its bars; only a page that grew or a clamped end reads again.
    const int oldFirst = m_nFirst;
    ClampWindow();
    if (m_nFirst != oldFirst || m_nVisible != visibleBefore) PrepareWindow(0, FALSE);
    else CalcTimeMarks();
  }
  SetScrollBar();
  // New bars move the slots under the inspector's labels; an inspector that follows the newest
  // bar moves to it (which shows the labels there again).
  if (added > 0) HideLabels();
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && mgr->IsCurrentToolBoundTo(this) && IsFollowingLastBar() && !m_view.empty() &&
      m_nFirst + static_cast<int>(m_view.size()) >= GetBarCount()) {
    const GoxHistData& b = m_view.back();
    NotifyToolLastValue(0, b.nClose, b.nDate, b.nTime);
    // Only the inspector is refreshed: a refresh ends the figure another tool is placing.
    if (mgr->IsInspectorSelected()) RefreshToolAfterData(FALSE);
    // A drag begun on the bars before the window moved would end on other bars than the user
    // pointed at: it is dropped and the tool starts over.
    if (m_nLast != last && IsToolCapturing()) {
      mgr->AbortTracking(this);
      ReleaseTool();
      BindCurrentTool();
    }
  }
  if (!m_hWnd) return;
  // While the page's splitter is dragged the chart repaints once the drag ends.
  CKChartPaneWnd* pane = GetKChartPane();
  if (pane && pane->IsPageSplitterTracking()) {
    SetRepaintPending(TRUE);
    return;
  }
  const bool sameRange = std::memcmp(shownHi, m_shownHi, sizeof shownHi) == 0 &&
                         std::memcmp(shownLo, m_shownLo, sizeof shownLo) == 0;
  if (added > 0 || cmpAdded > 0 || !sameRange || m_nLast != last || m_nFirst != firstBefore || m_nShown <= 0 ||
      (mgr && mgr->GetCurrentToolType() == kToolRegression && IsToolCapturing())) {
    Invalidate(FALSE);
    return;
  }
  // Only the newest bar's slot changes, with the line into it and the titles that show its
  // values; the high and low marks and a regression channel stored here may move over the plot.
  const RECT inner = PlotInner();
  const int slot = (inner.right - inner.left) / std::max(1, static_cast<int>(m_slots.size()));
  const int x = SlotX(m_nShown - 1), w = slot + std::max(1, settings->GetLineWidth()) + 2;
  RECT column = {x - w, m_rcPlot.top, x + w, m_rcTime.bottom};
  InvalidateRect(&column, FALSE);
  if (settings->GetShowTitle()) {
    InvalidateRect(&m_rcBand, FALSE);
    if (!IsEmptyRect(m_rcCmpLine)) InvalidateRect(&m_rcCmpLine, FALSE);
  }
  bool plot = settings->GetShowHighLowPrice() != FALSE;
  if (const std::vector<CToolObject>* list = plot ? nullptr : GetToolList())
    for (const CToolObject& o : *list) plot = plot || (o.nType == kToolRegression && o.nFreq == m_nFreq && o.strArea == "4");
  if (plot) InvalidateRect(&m_rcPlot, FALSE);
}

// ---- What the pane calls ---------------------------------------------------------------------

void CDuelChartWnd::InitChart() {
  CTABaseWnd::InitChart();
  if (CKChartModeData* settings = GetModeData()) {
    CString symbol;
    settings->GetSymbolID(&symbol);
    // A pane without compare symbol takes the main symbol's benchmark for every frequency.
    if (!symbol.IsEmpty() && settings->SetSymbolID(symbol, FALSE, TRUE)) settings->FillCompareSymbol();
  }
  Reload();
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

BOOL CDuelChartWnd::ReloadData() {
  if (!Reload()) return FALSE;
  HandNewestBarToTool();
  return TRUE;
}

void CDuelChartWnd::HandNewestBarToTool() {
  // A drawing tool working in this chart goes on from the rebuilt chart's newest bar.
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || !mgr->IsCurrentToolBoundTo(this) || m_view.empty()) return;
  const GoxHistData& b = m_view.back();
  NotifyToolLastValue(0, b.nClose, b.nDate, b.nTime);
  RefreshToolAfterData(TRUE);
  SetFollowLastBar(TRUE);
}

void CDuelChartWnd::OnDataNotify(int kind, const void* data, int keyAnswer) {
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  const auto* rec = static_cast<const HalpNotifyRecord*>(data);
  // The compare key digests every notification; one that concerns neither symbol is done.
  const int cmpAnswer = m_pCompare ? m_pCompare->OnHalpSDataNotify(kind, reinterpret_cast<LPARAM>(data)) : 0;
  auto named = [&](CStockKey* k) { return k && rec && IsRecordOfKey(k, rec); };
  const bool tick = kind == HALPS_SYMBOLTICK || kind == HALPS_TICKRESET;
  const bool cmpTick = tick && named(m_pCompare);
  if (cmpAnswer == 0 && keyAnswer == 0 && !cmpTick && !(tick && named(key))) return;
  if (!key || !settings) return;
  auto reload = [&] {
    if (kind != 10 && !IsWindowVisible()) {
      m_bDirty = TRUE;
      return;
    }
    settings->ResetStatusIdx();
    if (!Reload()) return;
    // Data read again: drawings changed since they were saved move by the bars it added.
    if (kind == 10) ReanchorTools(TRUE);
    HandNewestBarToTool();
    if (m_hWnd) Invalidate(FALSE);
  };
  switch (kind) {
    case HALPS_EXCHCHANGE:
    case HALPS_EXCHSYMBOLCHANGE:
    case 10:
      if (keyAnswer != 0) reload();
      break;
    case HALPS_SUNRISE:
      if (named(key)) reload();
      break;
    case HALPS_SYMBOLTICK:
    case HALPS_TICKRESET:
      // A tick of either symbol renews the newest bars.
      if (named(key) || named(m_pCompare)) DoUpdateTick();
      break;
    default: break;
  }
  // The compare title follows the compare symbol's own data.
  if ((cmpAnswer != 0 || cmpTick || keyAnswer != 0) && RefreshCompareQuoteBars() && m_hWnd && !IsEmptyRect(m_rcCmpLine))
    InvalidateRect(&m_rcCmpLine, FALSE);
}

BOOL CDuelChartWnd::OnShowChanged(BOOL shown) {
  if (!shown) {
    // A hidden chart takes no data of the compare symbol.
    DropCompareAlertMark();
    CloseCompareKey();
    return TRUE;
  }
  if (m_bDirty || GetBarCount() == 0) {
    m_bDirty = FALSE;
    InitChart();
    return TRUE;
  }
  // The compare model went with its key: shown again, it reads the compare symbol anew and the
  // window takes its bars again.
  if (OpenCompareKey()) LoadCompareModel();
  RefreshCompareQuoteBars();
  PrepareWindow(0, m_nLast >= GetBarCount() - 1);
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CDuelChartWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  if (!old || !edited) return;
  CString oldSymbol, newSymbol, oldCompare, newCompare;
  old->GetSymbolID(&oldSymbol);
  edited->GetSymbolID(&newSymbol);
  old->GetCurrentCompareSymbol(&oldCompare);
  edited->GetCurrentCompareSymbol(&newCompare);
  const bool sameFreq = old->GetFreq() == edited->GetFreq();
  CTABaseWnd::ApplySettings(old, edited);
  if (oldSymbol != newSymbol || oldCompare != newCompare) {
    ReloadData();
  } else if (sameFreq) {
    Reload();
  } else if (Reload()) {
    // Another frequency: a drawing tool working here starts again on the new bars.
    CDrawToolMgr* mgr = GetToolMgr();
    if (mgr && mgr->IsCurrentToolBoundTo(this)) {
      ReleaseTool();
      AttachCurrentTool(TRUE);
      HandNewestBarToTool();
    }
  }
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CDuelChartWnd::OnChartHScroll(UINT code, UINT pos) {
  int step = 0;
  switch (code) {
    case SB_LINELEFT:
    case SB_TOP: step = -1; break;
    case SB_LINERIGHT:
    case SB_BOTTOM: step = 1; break;
    case SB_PAGELEFT: step = 1 - m_nVisible; break;
    case SB_PAGERIGHT: step = m_nVisible - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // A long drag goes page by page, each page preparing only its own bars, then the rest.
      step = static_cast<int>(pos) - m_nFirst;
      if (!ScrollBy(&step)) return;
      break;
    default: return;
  }
  if (ScrollBars(step) && m_hWnd) UpdateWindow();
}

BOOL CDuelChartWnd::ScrollBy(int* distance) {
  if (!distance || *distance == 0) return TRUE;
  const int page = std::max(1, m_nVisible) - 1;
  const int step = *distance < 0 ? -page : page;
  while (page > 0 && std::abs(step) < std::abs(*distance)) {
    if (!ScrollBars(step)) return FALSE;
    *distance -= step;
  }
  if (m_hWnd) UpdateWindow();
  return TRUE;
}

BOOL CDuelChartWnd::OnChartKey(UINT key, UINT, UINT) {
  int step = 0;
  switch (key) {
    case VK_PRIOR: step = 1 - m_nVisible; break;
    case VK_NEXT: step = m_nVisible - 1; break;
    case VK_LEFT: step = -1; break;
    case VK_RIGHT: step = 1; break;
    case VK_HOME:
    case VK_END: break;
    default: return FALSE;
  }
  if (step != 0) ScrollBars(step);
  if (m_hWnd) UpdateWindow();
  return TRUE;
}

void CDuelChartWnd::OnZoomCommand(UINT id) {
  CKChartModeData* settings = GetModeData();
  if (!settings) return;
  if (id == kKChartZoomReset) {
    settings->ResetStatusIdx();
    if (ReloadData() && m_hWnd) UpdateWindow();
    return;
  }
  // Narrower or wider bars; at either end nothing changes.
  if (id == kKChartZoomOut && !settings->DecStatusIdx()) return;
  if (id == kKChartZoomIn && !settings->IncStatusIdx()) return;
  RefitWindow();
  if (m_hWnd) UpdateWindow();
}

void CDuelChartWnd::OnSubChartChange(BOOL anchor) {
  // The inspector chosen in the frame starts on the newest bar; the tool is bound anew first.
  if (!anchor || !GetModeData()) return;
  ReleaseTool();
  if (m_view.empty()) return;
  BindCurrentTool();
  // The last shown bar, the newest after every rebuild.
  const GoxHistData& b = m_view.back();
  NotifyToolLastValue(0, b.nClose, b.nDate, b.nTime);
  RefreshToolAfterData(TRUE);
  SetFollowLastBar(TRUE);
}

void CDuelChartWnd::OnCompareButton() {
  // The pane asks for the symbol and gives it to every frequency.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kCommandChooseCompare, 0);
}

// ---- Mouse -----------------------------------------------------------------------------------

void CDuelChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  CKChartModeData* settings = GetModeData();
  // A click on a symbol's title hands that symbol to the page's linked panes; one on a title
  // without a symbol goes no further.
  const bool mainTitle = InRect(GetSymbolRect(), pt), cmpTitle = !mainTitle && InRect(m_rcCmpTitle, pt);
  CString symbol;
  if (settings && mainTitle) settings->GetSymbolID(&symbol);
  if (settings && cmpTitle) settings->GetCurrentCompareSymbol(&symbol);
  if ((mainTitle || cmpTitle) && !symbol.IsEmpty() && GetKChartPane())
    GetKChartPane()->SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
  if ((mainTitle || cmpTitle) && symbol.IsEmpty()) return;
  // The pane takes the keys, which it hands to the drawing tool first (Escape, Delete).
  if (GetKChartPane()) GetKChartPane()->SetFocus();
  RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y);
  // A symbol's alert mark (it lies in the title line) opens its alerts.
  if (OnAlertMarkClick(pt)) return;
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && m_hWnd && InRect(m_cmpAlert.rect, pt) && mgr->HasAlert(m_cmpAlert.strSymbol)) {
    mgr->OnMarkMouse(1, m_hWnd, &pt, 0);
    GiveAlertFont();
  }
}

void CDuelChartWnd::OnLButtonUp(UINT flags, CPoint pt) {
  // A drawing let go of over the plot is painted where it was dropped.
  if (InRect(m_rcPlot, pt)) InvalidateRect(&m_rcPlot, FALSE);
  CTABaseWnd::OnLButtonUp(flags, pt);
}

void CDuelChartWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  CKChartPaneWnd* pane = GetKChartPane();
  CKChartModeData* settings = GetModeData();
  if (!IsDataAuthorized() || !pane || !settings) return;
  CPageViewWnd* view = pane->GetPageViewWnd();
  // A title's symbol opens as the page's link of that symbol and the pane's list when the page
  // has other panes to show it.
  auto link = [&](const CString& symbol) {
    if (!view || view->GetPaneCount() <= 1) return;
    CString list;
    pane->GetListIDString(&list);
    view->PostLinkCommand(51, symbol + "|" + list);
  };
  CString symbol;
  if (InRect(GetSymbolRect(), pt) && GetStockKey() && settings->GetSymbolID(&symbol) && !symbol.IsEmpty()) {
    pane->SyncSymbolToPage(&symbol, TRUE, TRUE, CString(), -1);
    link(symbol);
    return;
  }
  if (InRect(m_rcCmpTitle, pt) && m_pCompare) {
    m_pCompare->GetID(symbol);
    link(symbol);
  }
  CToolPaneBase::OnLButtonDblClk(flags, pt);
}

void CDuelChartWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (!IsDataAuthorized() || !GetModeData()) return;
  // While the page's link set-up shows its own cursor the chart neither highlights nor draws.
  HCURSOR setting = nullptr;
  if (CKChartPaneWnd* pane = GetKChartPane())
    if (CPageViewWnd* view = pane->GetPageViewWnd(); view && view->GetSettingCursor(&setting) && setting) return;
  TRACKMOUSEEVENT tme = {};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&tme);
  OnAlertMouseMove(pt);
  TrackTitleHover(pt);
  RouteMouseToTool(WM_MOUSEMOVE, flags, pt.x, pt.y);
}

LRESULT CDuelChartWnd::OnMouseLeave(WPARAM, LPARAM) {
  OnAlertMouseLeave();
  return 0;
}

void CDuelChartWnd::TrackTitleHover(CPoint pt) {
  const BOOL oldMain = m_bMainHover, oldCmp = m_bCmpHover;
  const RECT mainRect = GetSymbolRect();
  if (GetStockKey() && InRect(mainRect, pt)) {
    m_bCmpHover = FALSE;
    m_bMainHover = TRUE;
  } else if (m_pCompare && InRect(m_rcCmpTitle, pt)) {
    m_bMainHover = FALSE;
    m_bCmpHover = TRUE;
  } else {
    m_bMainHover = m_bCmpHover = FALSE;
  }
  if (m_bMainHover || m_bCmpHover) SetTimer(kSymbolHoverTimer, 600, nullptr);
  else KillTimer(kSymbolHoverTimer);
  if (oldMain != m_bMainHover) InvalidateRect(&m_rcBand, FALSE);
  if (oldCmp != m_bCmpHover) InvalidateRect(&m_rcCmpLine, FALSE);
  if (oldMain != m_bMainHover || oldCmp != m_bCmpHover) UpdateWindow();
}

void CDuelChartWnd::OnTimer(UINT_PTR id) {
  if (id != kSymbolHoverTimer) {
    CTABaseWnd::OnTimer(id);
    return;
  }
  POINT p;
  ::GetCursorPos(&p);
  if ((!m_bMainHover && !m_bCmpHover) || ::WindowFromPoint(p) != m_hWnd) {
    // The mouse left the window over a title: the highlight goes.
    m_bMainHover = m_bCmpHover = FALSE;
    KillTimer(kSymbolHoverTimer);
    InvalidateRect(&m_rcBand, FALSE);
    InvalidateRect(&m_rcCmpLine, FALSE);
    UpdateWindow();
  }
}

std::vector<POINT> CDuelChartWnd::SeriesPoints(int series) const {
  const std::vector<int>& closes = series == 0 ? m_mainCloses : m_cmpCloses;
  std::vector<POINT> out;
  for (size_t i = 0; i < closes.size(); ++i) {
    if (closes[i] == INT_MIN) continue;
    out.push_back(POINT{SlotX(static_cast<int>(i)), ValueToY(series, closes[i])});
  }
  return out;
}

int CDuelChartWnd::HitTestTip(CPoint pt, RECT* rect) const {
  const RECT mainBadge = GetBadgeRect();
  if (InRect(mainBadge, pt)) {
    if (rect) *rect = mainBadge;
    return kTipMainBadge;
  }
  if (InRect(m_rcCmpBadge, pt)) {
    if (rect) *rect = m_rcCmpBadge;
    return kTipCompareBadge;
  }
  if (rect) *rect = RECT{pt.x, pt.y, pt.x + 1, pt.y + 1};
  if (!InRect(m_rcPlot, pt)) return -1;
  // A band 4 pixels high along each line; the main line, drawn on top, is tested first.
  auto onLine = [&](const std::vector<POINT>& pts) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const POINT a = pts[i], b = pts[i + 1];
      if (pt.x < std::min(a.x, b.x) || pt.x > std::max(a.x, b.x)) continue;
      const double y = a.x == b.x ? a.y : a.y + (b.y - a.y) * static_cast<double>(pt.x - a.x) / (b.x - a.x);
      if (std::fabs(pt.y - y) <= 2.0) return true;
    }
    return pts.size() == 1 && std::abs(pt.x - pts[0].x) <= 2 && std::abs(pt.y - pts[0].y) <= 2;
  };
  if (onLine(SeriesPoints(0))) return kTipMainLine;
  if (!IsSameSymbol() && m_pCompare && onLine(SeriesPoints(1))) return kTipCompareLine;
  return -1;
}

CString CDuelChartWnd::GetTipText(int id) const {
  CString text;
  CStockKey* key = GetStockKey();
  switch (id) {
    case kTipMainLine:
      if (key) key->GetName(text);
      break;
    case kTipCompareLine:
      if (m_pCompare) m_pCompare->GetName(text);
      break;
    case kTipMainBadge: text = BadgeTipTextOf(key); break;
    case kTipCompareBadge: text = BadgeTipTextOf(m_pCompare); break;
    default: break;
  }
  return text;
}

INT_PTR CDuelChartWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  if (!pTI) return -1;
  RECT r;
  const int id = HitTestTip(point, &r);
  if (id < 0) return CToolPaneBase::OnToolHitTest(point, pTI);
  pTI->hwnd = m_hWnd;
  // Ids apart from the drawing tools' own.
  pTI->uId = 0x4455 + static_cast<UINT_PTR>(id);
  pTI->lpszText = LPSTR_TEXTCALLBACK;
  pTI->rect = id >= kTipMainBadge ? r : RECT{m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom};
  return id;
}

BOOL CDuelChartWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW) && hdr->idFrom >= 0x4455 &&
      hdr->idFrom <= 0x4455 + kTipCompareBadge) {
    const int id = static_cast<int>(hdr->idFrom - 0x4455);
    if ((id == kTipMainLine && !GetStockKey()) || (id == kTipCompareLine && !m_pCompare)) return FALSE;
    const CString text = GetTipText(id);
    FillTipText(hdr, text);
    if (CToolTipCtrl* tip = AfxGetThreadToolTip())
      ::SetWindowPos(tip->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CTABaseWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Painting --------------------------------------------------------------------------------

void CDuelChartWnd::OnPaint() {
  CPaintDC paint(this);
  PaintBuffered(paint);
}

RECT CDuelChartWnd::PlotInner() const {
  // The slots share the plot less the space no slot uses, half of it on either side.
  const int n = GetBarCount();
  const int w = m_rcPlot.right - m_rcPlot.left;
  const int shown = std::max(1, static_cast<int>(m_slots.size()));
  int spare = n < m_nVisible ? Spacing() : w - Spacing() * shown - 2;
  spare = std::clamp(spare, 0, std::max(0, w - 2));
  return RECT{m_rcPlot.left + 1 + spare / 2, m_rcPlot.top + 4, m_rcPlot.right - 1 - (spare - spare / 2),
              m_rcPlot.bottom - 4};
}

RECT CDuelChartWnd::ValueArea() const {
  const RECT inner = PlotInner();
  return RECT{m_rcPlot.left, inner.top, m_rcPlot.right, inner.bottom};
}

RECT CDuelChartWnd::StretchedAxis(const RECT& axis) const {
  // Half a line of the small text above and below the plot, so the labels at its edges fit.
  CKChartModeData* settings = GetModeData();
  CFontRef* text = settings ? settings->GetSmallerFont(0) : nullptr;
  const int half = text ? text->GetHeight() / 2 : 0;
  return RECT{axis.left, m_rcPlot.top - half, axis.right, m_rcPlot.bottom + half};
}

void CDuelChartWnd::DrawMainValueAxis(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (!dc || !settings || !key) return;
  CFontRef* digits = settings->GetSmallerFont(1);
  m_mainModel.DrawValueAxis(dc, key, ValueArea(), StretchedAxis(m_rcRight), client, settings->GetShowGrid(),
                            digits ? digits->GetFont() : nullptr, 0);
}

void CDuelChartWnd::DrawCompareValueAxis(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  CFontRef* digits = settings ? settings->GetSmallerFont(1) : nullptr;
  if (!dc || !key || !digits || IsEmptyRect(m_rcLeft) || m_rcLeft.right > m_rcPlot.left) return;
  const RECT axis = StretchedAxis(m_rcLeft);
  if (IsSameSymbol()) {
    m_mainModel.DrawValueAxis(dc, key, ValueArea(), axis, client, FALSE, digits->GetFont(), 2);
    return;
  }
  if (!m_pCompare) return;
  std::vector<int> heights;
  m_mainModel.GetValueLabels(&heights);
  m_cmpModel.DrawCompareValueAxis(dc, m_pCompare, ValueArea(), axis, client, heights, FALSE, digits->GetFont(),
                                  settings->GetCoordType() == 2);
}

int CDuelChartWnd::SlotX(int slot) const {
  const RECT inner = PlotInner();
  const int visible = std::max(1, static_cast<int>(m_slots.size()));
  const int w = (inner.right - inner.left) / visible;
  return static_cast<int>(inner.left + w * (slot + 0.5));
}

int CDuelChartWnd::ValueToY(int series, double v) const {
  CKChartModeData* settings = GetModeData();
  const RECT inner = PlotInner();
  double hi = m_shownHi[series], lo = m_shownLo[series];
  if (settings && settings->GetCoordType() == 2 && lo > 0 && v > 0) hi = std::log(hi), lo = std::log(lo), v = std::log(v);
  if (hi - lo <= 0) return (inner.top + inner.bottom) / 2;
  return static_cast<int>(inner.top + (inner.bottom - inner.top) * (hi - v) / (hi - lo) + 0.5);
}

double CDuelChartWnd::YToValue(int series, int y) const {
  CKChartModeData* settings = GetModeData();
  const RECT inner = PlotInner();
  double hi = m_shownHi[series], lo = m_shownLo[series];
  if (inner.bottom <= inner.top || hi < lo) return 0;
  const bool logScale = settings && settings->GetCoordType() == 2 && lo > 0;
  if (logScale) hi = std::log(hi), lo = std::log(lo);
  if (hi - lo <= 0) return logScale ? std::exp(hi) : hi;
  const double v = hi - (y - inner.top) * (hi - lo) / (inner.bottom - inner.top);
  return logScale ? std::exp(v) : v;
}

void CDuelChartWnd::DrawTitles(CDC* dc, CColorScheme* scheme) {
  CKChartModeData* settings = GetModeData();
  CKChartPaneWnd* pane = GetKChartPane();
  CStockKey* key = GetStockKey();
  RECT client;
  GetClientRect(&client);
  const int needed = (m_rcBand.bottom - m_rcBand.top) + (m_rcCmpLine.bottom - m_rcCmpLine.top);
  if (client.bottom - client.top < needed || !settings || !pane) {
    if (m_button.m_hWnd) m_button.ShowWindow(SW_HIDE);
    return;
  }
  CFontRef* large = settings->GetLargerFont(0);
  CFontSelector fs(dc, large ? large->GetFont() : nullptr);
  m_mainTitle.SetModeData(settings);
  m_mainTitle.SetColorScheme(scheme);
  m_cmpTitle.SetModeData(settings);
  m_cmpTitle.SetColorScheme(scheme);
  const RECT oldCmpBadge = m_rcCmpBadge;
  const RECT oldMainBadge = GetBadgeRect();
  RECT band = m_rcBand;
  DrawSymbolBadge(dc, &band, 4, scheme);
  if (key) {
    m_mainTitle.DrawQuoteHeader(dc, key, pane->GetRecentBars(), band, m_bMainHover, scheme->GetColor(kColMain), FALSE);
    DrawSymbolAlertMarks(dc, m_mainTitle.GetHeaderSymbol(), m_mainTitle.GetAlertMarkRect());
  }
  if (!IsSameSymbol() && !IsEmptyRect(m_rcCmpLine)) {
    RECT line = m_rcCmpLine;
    DrawKeyBadge(dc, &line, 4, scheme, m_pCompare, &m_rcCmpBadge);
    if (m_pCompare) {
      // Room after the name for the alert mark and the compare button.
      m_cmpTitle.DrawQuoteHeader(dc, m_pCompare, m_cmpBars, line, m_bCmpHover, scheme->GetColor(kColCompare), TRUE);
      DrawCompareAlertMark(dc);
    } else {
      DropCompareAlertMark();
    }
  } else {
    m_rcCmpBadge = RECT{};
    DropCompareAlertMark();
  }
  // A badge that came or went moves the title rectangles and the button.
  const RECT newMainBadge = GetBadgeRect();
  if (std::memcmp(&oldCmpBadge, &m_rcCmpBadge, sizeof(RECT)) != 0 ||
      std::memcmp(&oldMainBadge, &newMainBadge, sizeof(RECT)) != 0)
    Layout();
  else
    PlaceCompareButton();
}

void CDuelChartWnd::DrawCompareAlertMark(CDC* dc) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  const CString symbol = m_cmpTitle.GetHeaderSymbol();
  if (!mgr || !dc || !m_hWnd || symbol.IsEmpty() || !GetQuoteAlertBar(this)) return;
  IAlertInspectSink* bar = GetQuoteAlertBar(this);
  const RECT mark = m_cmpTitle.GetAlertMarkRect();
  std::vector<AlertSymbolItem> items;
  if (m_cmpAlert.strSymbol != symbol) {
    if (!m_cmpAlert.strSymbol.IsEmpty()) mgr->RemoveMarks(m_hWnd, m_cmpAlert.strSymbol);
    m_cmpAlert = AlertSymbolItem{};
    m_cmpAlert.strSymbol = symbol;
    m_cmpAlert.rect = mark;
    items.push_back(m_cmpAlert);
    // The main title's registration named the tip the marks share.
    mgr->AddMarks(m_hWnd, &items, 0, bar, nullptr);
  } else {
    const bool moved = std::memcmp(&m_cmpAlert.rect, &mark, sizeof(RECT)) != 0;
    m_cmpAlert.rect = mark;
    items.push_back(m_cmpAlert);
    if (moved) mgr->UpdateMarks(m_hWnd, &items, 0, 0);
  }
  IPaintHost* host = GetPaintHost();
  if (!(host && host->IsFullScreenNoToolBar(host->FindOwnerFrame(this)))) mgr->DrawMarks(m_hWnd, dc, &items, 0);
}

void CDuelChartWnd::DropCompareAlertMark() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && m_hWnd && !m_cmpAlert.strSymbol.IsEmpty() && GetAlertItem().strSymbol != m_cmpAlert.strSymbol)
    mgr->RemoveMarks(m_hWnd, m_cmpAlert.strSymbol);
  m_cmpAlert = AlertSymbolItem{};
}

void CDuelChartWnd::DrawChart(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme) return;
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  if (!settings) return;
  CStockKey* key = GetStockKey();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (settings->GetShowTitle()) {
    DrawTitles(dc, scheme);
  } else {
    // No titles: no alert marks and no button either.
    DropCompareAlertMark();
    RemoveSymbolAlertMark();
    if (m_button.m_hWnd) m_button.ShowWindow(SW_HIDE);
  }
  if (DrawUnauthorizedNotice(dc, m_rcPlot) || IsEmptyRect(m_rcPlot)) {
    dc->SetBkMode(oldMode);
    return;
  }
  dc->FillSolidRect(&m_rcPlot, scheme->GetColor(kColRegion));
  // Shapes lie under the lines, every other drawing over them.
  DrawTools(dc, TRUE);
  CFontRef* small = settings->GetSmallerFont(1);
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  const int h = static_cast<int>(dc->GetTextExtent("9").cy);
  if (m_rcPlot.bottom - m_rcPlot.top < h) {
    dc->SetBkMode(oldMode);
    return;
  }
  m_mainTitle.SetColorScheme(scheme);
  m_mainTitle.DrawDuelFrame(dc, &m_rcPlot);
  const BOOL same = IsSameSymbol();
  const RECT inner = PlotInner();
  const BOOL logScale = settings->GetCoordType() == 2;
  for (CTAObj* model : {&m_mainModel, &m_cmpModel}) {
    model->SetColorScheme(scheme);
    model->SetLogScale(logScale);
  }
  // Round values of the main symbol at the right; at the left the compare symbol's values at the
  // same heights (the main symbol's again when both are one), so both read off the same grid.
  DrawMainValueAxis(dc, client);
  DrawCompareValueAxis(dc, client);
  // Both models place their bars on the main symbol's slots: one (date, time) per slot, on the
  // plot less the space no slot uses.
  const std::vector<std::pair<int, int>> dates = ViewDates();
  const int lastSlot = static_cast<int>(m_slots.size()) - 1;
  const int spare = (inner.left - m_rcPlot.left - 1) + (m_rcPlot.right - 1 - inner.right);
  const RECT area = ValueArea();
  m_mainModel.SetAreaMax(0, m_shownHi[0]);
  m_mainModel.SetAreaMin(0, m_shownLo[0]);
  m_cmpModel.SetAreaMax(0, m_shownHi[1]);
  m_cmpModel.SetAreaMin(0, m_shownLo[1]);
  // The time axis: the main model's period separators over the slots as dotted lines across
  // the plot with the grid, and below the plot the labels its last time-axis pass chose.
  if (m_bMainLoaded && lastSlot >= 0) {
    m_mainModel.CalcDuelPeriodSeparators(dc, key, dates, area, 0, lastSlot, spare);
    if (settings->GetShowGrid()) m_mainModel.DrawDuelSeparators(dc, m_rcPlot);
    dc->SetTextColor(scheme->GetColor(kColAxisText));
    for (const CTAObj::AxisLabel& label : m_mainModel.GetAxisLabels())
      if (label.x + dc->GetTextExtent(label.text).cx <= m_rcTime.right)
        dc->TextOut(label.x, m_rcTime.top + 2, label.text, label.text.GetLength());
  }
  // The highest and lowest closes of both series in the window, marked in their line's colour:
  // the main marks always, a compare mark only where it does not cover a main one.
  const BOOL marks = settings->GetShowHighLowPrice();
  int rows[4] = {-1, -1, -1, -1};
  if (marks && lastSlot >= 0) {
    for (int k = 0; k < 2; ++k) rows[k] = m_bMainLoaded ? RowAtSlot(m_mainModel, key, m_highLow[k]) : -1;
    if (!same && m_pCompare && m_bCmpLoaded)
      for (int k = 2; k < 4; ++k) rows[k] = RowAtSlot(m_cmpModel, m_pCompare, m_highLow[k]);
    RECT placed[2] = {};
    if (m_bMainLoaded &&
        m_mainModel.PlaceDuelHighLowLabels(dc, key, dates, area, spare, 0, lastSlot, rows[0], rows[1], logScale)) {
      if (rows[0] >= 0) placed[0] = m_mainModel.GetHighLabelRect();
      if (rows[1] >= 0) placed[1] = m_mainModel.GetLowLabelRect();
    }
    if (rows[2] >= 0 || rows[3] >= 0) {
      auto overlaps = [](const RECT& x, const RECT& y) {
        return !IsEmptyRect(x) && !IsEmptyRect(y) && x.left < y.right && y.left < x.right && x.top < y.bottom &&
               y.top < x.bottom;
      };
      if (!m_cmpModel.PlaceDuelHighLowLabels(dc, m_pCompare, dates, area, spare, 0, lastSlot, rows[2], rows[3],
                                             logScale)) {
        rows[2] = rows[3] = -1;
      } else {
        const RECT cmpRects[2] = {m_cmpModel.GetHighLabelRect(), m_cmpModel.GetLowLabelRect()};
        for (int k = 0; k < 2; ++k)
          if (overlaps(cmpRects[k], placed[0]) || overlaps(cmpRects[k], placed[1])) rows[2 + k] = -1;
      }
    }
  }
  // The two lines, each a segment between neighbouring slots only, so a slot without a bar
  // interrupts it. The compare line, one pixel thinner, lies under the main line.
  if (!same && m_pCompare && m_bCmpLoaded && m_shownHi[1] > 0 && lastSlot >= 0)
    m_cmpModel.DrawDuelLine(dc, m_pCompare, dates, area, spare, 0, lastSlot, TRUE, marks, rows[2], rows[3]);
  if (m_bMainLoaded && m_shownHi[0] > 0 && lastSlot >= 0)
    m_mainModel.DrawDuelLine(dc, key, dates, area, spare, 0, lastSlot, FALSE, marks, rows[0], rows[1]);
  DrawTools(dc, FALSE);
  dc->SetBkMode(oldMode);
}

void CDuelChartWnd::Print(CDC* dc, int scale) {
  if (!dc || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client);
  // The compare button is a child window: it comes out at its place in the picture.
  if (m_button.m_hWnd && m_button.IsWindowVisible()) {
    RECT r;
    m_button.GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
    m_button.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

void CDuelChartWnd::HideLabels() {
  for (CToolYValueWnd* w : {m_pValueLabel.get(), m_pDateLabel.get()})
    if (w && w->GetSafeHwnd() && w->IsWindowVisible()) w->ShowWindow(SW_HIDE);
}
