/*
 * Shows one symbol's bars as a scrolling chart: a main price area, stacked indicator areas, an
 * optional news slot, a value scale, a time axis and a quote band. The view is a window of slots
 * from m_nBegin to m_nEnd out of m_nTotal, where the slots after the newest bar stay empty as room
 * for new ones. Loading, scrolling, zooming and resizing fix that window first, let the model
 * m_pTAObj prepare its bars, calculate the indicators, then work out ranges, titles and time axis,
 * and finally invalidate. Painting and the crosshair read these results, so a change of window or
 * areas has to pass through the same steps in that order. Live ticks take a shorter way through
 * DoUpdateTick, which repaints just the newest column where it can.
 */
#include "miratholm/chart/kline/CTAChartWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTANewsListWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/news/CNewsCage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/input.h"

IMPLEMENT_DYNCREATE(CTAChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CTAChartWnd, CTABaseWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_TIMER()
  ON_WM_VSCROLL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The kCol values are indexes handed to CColorScheme::GetColor, so the colours themselves change
// with the scheme and not here.
constexpr int kColBack = 20;
constexpr int kColText = 21;
constexpr int kColRegion = 41;
constexpr int kColFrame = 70;
constexpr int kColAxisText = 74;
constexpr int kColSelection = 349;
constexpr int kMaxZoomLevel = 20;
// The zoom reset steps the settings' level up or down until it reaches this one; kMaxZoomLevel
// bounds just the repeated zoom-in for short histories.
constexpr int kDefaultZoomLevel = 3;

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Rectangles are half open, so two that merely share an edge do not meet: 0 to 10 and 10 to 20
// have no pixel in common.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
// An empty operand is left out altogether. Otherwise a rectangle that was not set yet, all zeros,
// would stretch the result to the window's corner.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Decides in DoUpdateTick how new bars enter the view: on these frequencies they fill the reserved
// slots, on the others the window moves along with them.
BOOL IsIntraday(int f) { return CFrequencyUtility::IsTick(f) || CFrequencyUtility::IsMin(f); }

}  // namespace

// The model lives as long as the window object, which is why the methods use m_pTAObj without
// testing it.
CTAChartWnd::CTAChartWnd() : m_pTAObj(std::make_unique<CTAObj>()) {}

CTAChartWnd::~CTAChartWnd() = default;

BOOL CTAChartWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The news panel is a child window lying over the last area; with this style the chart's own
  // painting leaves its pixels alone.
  cs.style |= WS_CLIPCHILDREN;
  return CTABaseWnd::PreCreateWindow(cs);
}

int CTAChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTABaseWnd::OnCreate(cs) == -1) return -1;
  m_pTAObj->SetModeData(GetModeData());
  const RECT none = {0, 0, 0, 0};
  // The panel starts with an empty rectangle, as no area exists yet. PlaceNews gives it a place
  // once a layout has run. A failure here returns -1, which makes the creation of the chart window
  // fail too.
  if (!m_newsPanel.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, kNewsPanelId)) return -1;
  m_newsPanel.SetModeData(GetModeData());
  EnableToolTips(TRUE);
  return 0;
}

// The children go first, while this window still has its handle, and the indicator data
// subscriptions are taken back before the base class handles the message.
void CTAChartWnd::OnDestroy() {
  if (m_newsPanel.m_hWnd) m_newsPanel.DestroyWindow();
  for (auto* label : {&m_pValueLabel, &m_pTimeLabel}) {
    if (*label && (*label)->m_hWnd) (*label)->DestroyWindow();
    label->reset();
  }
  // A drag still running holds the mouse capture and confines the mouse pointer, so it has to be
  // ended here. The news panel is already gone by now, and PlaceNews, called from there, returns
  // at once.
  if (m_nDragSplitter >= 0) EndSplitterDrag(TRUE);
  m_pTAObj->RemoveSubTADataTypes(GetStockKey());
  CTABaseWnd::OnDestroy();
}

// ---- Numbers -------------------------------------------------------------------------------

int CTAChartWnd::VisibleSlots(int width, int spacing) {
  // Two pixels of the width hold no slot: 602 pixels at a spacing of 6 give 600 / 6 = 100 slots.
  // The result is at least 1, and a spacing below 1 counts as 1, which also keeps the division
  // valid.
  if (width < 3) return 1;
  if (spacing < 1) spacing = 1;
  return std::max(1, (width - 2) / spacing);
}

// Gives the number of empty slots kept after the newest bar. With 100 visible slots a tick chart
// keeps 20 and the other frequencies 3. A view of one to three slots keeps one fewer than it has,
// so that a bar still fits: 3 gives 2, 1 gives 0.
int CTAChartWnd::ReserveSlots(int freq, int visible) {
  if (visible > 3) return CFrequencyUtility::IsTick(freq) ? visible / 5 : 3;
  if (visible >= 1) return visible - 1;
  return 0;
}

int CTAChartWnd::GetBarSpacing() const {
  // Without settings a spacing of 6 pixels is used, so callers can divide by the result in either
  // case.
  CKChartModeData* settings = GetModeData();
  return settings ? settings->GetBarWidth() : 6;
}

CFontRef* CTAChartWnd::SmallFont(int kind) const {
  CKChartModeData* settings = GetModeData();
  return settings ? settings->GetSmallerFont(kind) : nullptr;
}

int CTAChartWnd::SmallFontHeight(int kind) const {
  CFontRef* f = SmallFont(kind);
  return f ? f->GetHeight() : 0;
}

BOOL CTAChartWnd::IsMainShown() const {
  CKChartModeData* settings = GetModeData();
  return settings ? settings->HasMainChart(m_nFreq) : TRUE;
}

int CTAChartWnd::GetFirstRow() const {
  CTASeriesRef s = m_pTAObj->GetKSeries();
  return s ? s->GetCount() : 0;
}

// The last row is the first one plus the series' start less one, and a start of 0 or 1 gives the
// first row itself. With a count of 100 and a start of 20 the rows run from 100 to 119. Without a
// series both ends are 0.
int CTAChartWnd::GetLastRow() const {
  CTASeriesRef s = m_pTAObj->GetKSeries();
  return s ? s->GetCount() + std::max(1, s->GetStart()) - 1 : 0;
}

// Counts the visible slots that hold a bar. With 100 bars, 50 visible slots and m_nEnd at 102, the
// slots 100 to 102 are empty and 47 remain. While m_nEnd is below the bar count the whole view is
// filled.
int CTAChartWnd::BarsInView() const {
  const int bars = m_pTAObj->GetBarCount();
  return m_nVisible - (m_nEnd < bars ? 0 : m_nEnd - bars + 1);
}

// Number of bars to prepare in front of the view: the longest indicator period less one, as far as
// there are bars before m_nBegin. A period of 20 asks for 19 bars, or for 5 when the view begins
// at bar 5. At the oldest bar nothing lies in front, so it is 0.
int CTAChartWnd::WarmUp() const {
  if (m_nBegin == 0) return 0;
  const int longest = m_pTAObj->GetLongestPeriod();
  return std::max(1, std::min(longest - 1, m_nBegin));
}

// ---- Geometry ------------------------------------------------------------------------------

void CTAChartWnd::CalcFrameRects(const RECT& client) {
  // The client rectangle is cut from the outside in: quote band at the top, value scale at the
  // right, time axis at the bottom, and what is left becomes m_rcRegion. With a client of 800 by
  // 600, a large font of 16, a small one of 12 and a scale 40 wide, the band is 2 to 22 and the
  // region runs from 24 to 578 and from 2 to 756.
  CKChartModeData* settings = GetModeData();
  if (!settings) return;
  RECT r = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  // A client too small for its margins counts as an all-zero rectangle, so that the cuts below do
  // not start from negative sizes.
  if (IsEmpty(r)) r = RECT{};
  int band = 0;
  for (int kind = 0; kind < 2; ++kind)
    if (CFontRef* f = settings->GetLargerFont(kind)) band = std::max(band, f->GetHeight());
  band += 4;
  m_rcQuote = {r.left, r.top, r.right, std::min(r.bottom, r.top + band)};
  r.top = std::min(r.bottom, m_rcQuote.bottom + 2);
  // The scale is as wide as the sample text measured below. When it is switched off, or without
  // the small font, the width stays 0 and the rectangle collapses at the right edge.
  int scale = 0;
  CFontRef* small = settings->GetSmallerFont(1);
  if (settings->GetShowPan(0) && small) {
    CClientDC dc(m_hWnd ? this : nullptr);
    scale = small->CalcTextSizeCached(&dc, CString("999999.")).cx;
  }
  m_rcScale = {std::max(r.left, r.right - scale), r.top, r.right, r.bottom};
  r.right = std::max(r.left, m_rcScale.left - 2);
  const int h = small ? small->GetHeight() : 0;
  const int axis = h + h / 2 + 2;
  // The axis takes its width from r after the scale was cut off, so it ends with the areas. The
  // scale in turn is shortened to the axis' top afterwards, which leaves the corner between them
  // to neither.
  m_rcTime = {r.left, std::max(r.top, r.bottom - axis), r.right, r.bottom};
  r.bottom = m_rcTime.top;
  m_rcScale.bottom = r.bottom;
  m_rcRegion = r;
  // Has to come after m_rcQuote is set, since the title is measured inside that band.
  MeasureSymbolArea();
}

void CTAChartWnd::MeasureSymbolArea() {
  // Only the symbol's name takes clicks and hover, not the quote texts drawn after it in the band.
  RECT title = m_rcQuote;
  CClientDC dc(m_hWnd ? this : nullptr);
  // The model narrows the rectangle it is given to the title; the result is what the click and
  // hover tests of the base class get through SetSymbolRect.
  m_pTAObj->MeasureSymbolTitle(&dc, GetModeData(), &title);
  SetSymbolRect(title);
}

void CTAChartWnd::LayoutAreas(const RECT& region, BOOL saveRatios) {
  // Splits the region from top to bottom by the ratios stored for this frequency. A ratio of 0 is
  // first derived from the area's weight. If the ratios do not add up to about 1, all of them are
  // dropped and the height is shared out anew.
  CKChartModeData* settings = GetModeData();
  if (!settings || !settings->GetSmallerFont(1)) return;
  const int fh = SmallFontHeight(1);
  for (RECT& a : m_rcArea) a = RECT{};
  m_rcNews = RECT{};
  int H = region.bottom - region.top;
  if (H <= 0) return;
  const int f = m_nFreq;
  const BOOL main = settings->HasMainChart(f);
  const BOOL solo = settings->HasSoloArea(f);
  std::vector<int> slots;
  for (int i = 0; i < 6; ++i)
    if (settings->IsSubChartShown(f, i)) slots.push_back(i);
  // The main area is counted even when it is hidden, so index 0 belongs to it in all cases and the
  // other areas start at 1. Many methods here rely on that numbering.
  const int n = 1 + static_cast<int>(slots.size());
  // Neighbouring areas are 2 pixels apart. With the main chart there are n - 1 such gaps; without
  // it the n - 1 remaining areas have n - 2 between them.
  if (main) H -= 2 * (n - 1);
  else if (n > 1) H -= 2 * (n - 2);
  int W = 0;
  if (main) W += settings->GetMainY(f);
  for (int i : slots) W += settings->GetSubY(f, i);
  if (W == 0) W = H;
  std::vector<int> heights(static_cast<size_t>(n), 0);
  double sum = 0.0;
  if (main) {
    double r0 = settings->GetMainYRatio(f);
    if (r0 == 0.0) {
      r0 = W < 1 ? 0.0 : static_cast<double>(settings->GetMainY(f)) / W;
      // While one area is maximised this method writes no ratio back, so the stored ones still
      // describe the normal layout when that returns.
      if (!solo) settings->SetMainYRatio(f, r0);
    }
    heights[0] = static_cast<int>(r0 * H);
    sum += r0;
  }
  for (int i = 0, k = 1; i < 6; ++i) {
    if (settings->IsSubChartShown(f, i)) {
      double ri = settings->GetSubYRatio(f, i);
      if (ri == 0.0) {
        ri = W < 1 ? 0.0 : static_cast<double>(settings->GetSubY(f, i)) / W;
        if (!solo) settings->SetSubYRatio(f, i, ri);
      }
      heights[static_cast<size_t>(k++)] = static_cast<int>(ri * H);
      sum += ri;
    } else if (!solo) {
      settings->SetSubYRatio(f, i, 0.0);
    }
  }
  m_areaCount[f] = n;
  // One percent either way allows for rounding in stored ratios. An area maximised alone usually
  // fails this test, as with a ratio of 0.25 the sum is 0.25, and through the reset it gets the
  // whole region.
  const bool reset = sum > 1.01 || sum < 0.99 || (main && heights[0] == 0);
  // The main chart takes two shares and any other area one. A region 506 high with three further
  // areas gives H = 500, S = 494 and g = 98, so the main chart gets 494 - 3 * 98 = 200. The last
  // area runs on to the region's bottom and ends up 104 high.
  if (reset) {
    const int shares = (main ? 2 : 0) + static_cast<int>(slots.size());
    const int S = H - 2 * (n - 1);
    const int g = shares > 0 ? S / shares : 0;
    for (int k = 1; k < n; ++k) heights[static_cast<size_t>(k)] = g;
    if (main) {
      heights[0] = S - g * (n - 1);
    } else if (n > 1) {
      heights[0] = 0;
      int rest = S - g * (n - 1);
      // The remainder goes one pixel at a time round the areas; a negative one never takes an
      // area below the font height.
      for (int k = 1; rest != 0;) {
        int& h = heights[static_cast<size_t>(k)];
        if (rest > 0) {
          ++h;
          --rest;
        } else {
          bool any = false;
          for (int j = 1; j < n; ++j) any = any || heights[static_cast<size_t>(j)] > fh;
          // With every area at or below the font height nothing can be taken away any more, and
          // the loop would go round without end.
          if (!any) break;
          if (h > fh) {
            --h;
            ++rest;
          }
        }
        k = k + 1 < n ? k + 1 : 1;
      }
    }
  }
  int top = region.top;
  for (int k = 0; k < n; ++k) {
    // The gap is added just after an area that has a height. A hidden main chart is empty at the
    // region's top, so the first area below it starts right there.
    if (k > 0) top = IsEmpty(m_rcArea[k - 1]) ? m_rcArea[k - 1].bottom : m_rcArea[k - 1].bottom + 2;
    if (k == 0) top = region.top;
    // The last area takes whatever is left, including the pixels lost when the ratios were cut to
    // whole numbers. In a region that is too short, bottom is held at top, so no height becomes
    // negative.
    int bottom = k == n - 1 ? region.bottom : std::min(region.bottom, top + heights[static_cast<size_t>(k)]);
    m_rcArea[k] = {region.left, top, region.right, std::max(top, bottom)};
  }
  // The news slot is the last one, so its area is the last as well. m_rcNews is a copy and has to
  // be set again when that area changes, as EndSplitterDrag does.
  if (settings->IsLastSlotShown(f)) m_rcNews = m_rcArea[n - 1];
  // Shares that were dealt out anew are stored if the caller asks for it or the main chart was
  // just shown or hidden. A plain resize therefore does not overwrite the user's ratios.
  if (reset && !solo && (main != m_bMainShownLast || saveRatios)) SaveAreaRatios(m_rcArea, kKChartAreaCount);
  m_bMainShownLast = main;
}

// Each ratio is an area's height over the sum of the heights, with the gaps left out, so the
// ratios add up to 1 and pass the test in LayoutAreas. Heights of 200, 98, 98 and 104 give 0.4,
// 0.196, 0.196 and 0.208.
void CTAChartWnd::SaveAreaRatios(const RECT* areas, int count) {
  CKChartModeData* settings = GetModeData();
  if (!settings) return;
  const int f = m_nFreq;
  int total = 0;
  for (int k = 0; k < count; ++k) total += std::max(0, static_cast<int>(areas[k].bottom - areas[k].top));
  const BOOL main = settings->HasMainChart(f);
  // With no height to divide by, the ratios are cleared. LayoutAreas reads 0 as not set and
  // derives them from the weights again.
  if (total == 0) {
    settings->SetMainYRatio(f, 0.0);
    for (int i = 0; i < 6; ++i) settings->SetSubYRatio(f, i, 0.0);
    return;
  }
  settings->SetMainYRatio(f, main ? static_cast<double>(areas[0].bottom - areas[0].top) / total : 0.0);
  // The counter k moves on for shown slots alone, in the same order as in LayoutAreas, which keeps
  // slots and areas matched. Hidden slots get 0.
  for (int i = 0, k = 1; i < 6; ++i) {
    if (settings->IsSubChartShown(f, i) && k < count) {
      settings->SetSubYRatio(f, i, static_cast<double>(areas[k].bottom - areas[k].top) / total);
      ++k;
    } else {
      settings->SetSubYRatio(f, i, 0.0);
    }
  }
}

// The count is kept per frequency and written by LayoutAreas. It is 0 for a frequency that has not
// been laid out, and the loops over the areas then do nothing.
int CTAChartWnd::GetAreaCount() const {
  auto it = m_areaCount.find(m_nFreq);
  return it == m_areaCount.end() ? 0 : it->second;
}

// A splitter is the 2 pixel gap below area k, and k, the area above it, is the answer. The last
// area has none, and a hidden main chart is passed over because there is nothing above its gap to
// drag.
int CTAChartWnd::HitTestSplitter(int x, int y) const {
  const int n = GetAreaCount();
  for (int k = 0; k + 1 < n; ++k) {
    const RECT& a = m_rcArea[k];
    if (IsEmpty(a)) continue;
    if (x >= a.left && x < a.right && y >= a.bottom && y < a.bottom + 2) return k;
  }
  return -1;
}

int CTAChartWnd::SlotOfArea(int area) const {
  CKChartModeData* settings = GetModeData();
  if (!settings || area < 1) return -1;
  // Walks the shown slots until their running number equals the area. With slots 0, 2 and 5 shown,
  // area 2 is slot 2, while area 3 gives -1, because the sixth slot carries no indicator. The main
  // area gives -1 too.
  for (int i = 0, k = 1; i < 6; ++i)
    if (settings->IsSubChartShown(m_nFreq, i) && k++ == area) return i < 5 ? i : -1;
  return -1;
}

// Finds the slot's position in the model's indicator list, which has no entry for a slot whose
// indicator was not built. Slots and list are walked side by side, and an entry is used up just
// when its kind matches. With kinds 5, 9 and 7 in the slots and 5 and 7 in the list, slot 1 gives
// -1 and slot 2 gives 1. Callers add 1 for the model's area number, where 0 is the main chart.
int CTAChartWnd::SubIndexOfSlot(int slot) const {
  CKChartModeData* settings = GetModeData();
  if (!settings || slot < 0 || slot > 4) return -1;
  const auto& subs = m_pTAObj->GetSubTA();
  size_t next = 0;
  for (int i = 0; i <= slot; ++i) {
    if (!settings->IsSubChartShown(m_nFreq, i)) continue;
    CSubChartSetting* s = settings->GetSubChartSetting(m_nFreq, i);
    const int kind = s ? s->GetKind(1) : 0;
    const bool has = next < subs.size() && subs[next]->GetKind() == kind;
    if (i == slot) return has ? static_cast<int>(next) : -1;
    if (has) ++next;
  }
  return -1;
}

// The gaps between areas, the scale and the time axis belong to no area and give -1.
int CTAChartWnd::AreaOfPoint(POINT pt) const {
  const int n = GetAreaCount();
  for (int k = 0; k < n && k < kKChartAreaCount; ++k)
    if (Contains(m_rcArea[k], pt)) return k;
  return -1;
}

void CTAChartWnd::SelectArea(int i) {
  CKChartModeData* settings = GetModeData();
  if (i < 0 || i >= GetAreaCount()) return;
  if (m_hWnd && i != m_nSelArea) {
    // The selection frame leaves one area and enters another, so both are repainted, with 2 pixels
    // around them.
    CRect a(m_rcArea[m_nSelArea]), b(m_rcArea[i]);
    a.InflateRect(2, 2);
    b.InflateRect(2, 2);
    InvalidateRect(&a, FALSE);
    InvalidateRect(&b, FALSE);
  }
  m_nSelArea = i;
  if (settings) settings->SetActiveArea(i);
}

void CTAChartWnd::SelectNextArea(BOOL forward) {
  CKChartModeData* settings = GetModeData();
  const int n = GetAreaCount();
  if (!settings || n == 0 || settings->HasSoloArea(m_nFreq)) return;
  // Going back is done by adding n - 1 before the modulo, which avoids a negative index: from area
  // 0 of 4 this gives 3. A hidden main chart is no target, so area 1 is taken in its place.
  int i = (m_nSelArea + (forward ? 1 : n - 1)) % n;
  if (i == 0 && !IsMainShown()) i = n > 1 ? 1 : 0;
  SelectArea(i);
}

// A second call brings the former areas back. The news area, which shows no indicator, cannot be
// maximised, though a maximised area can be restored in any case. Since the set of shown slots
// changes, the indicators are built again after the layout.
void CTAChartWnd::ToggleMaximizeArea() {
  CKChartModeData* settings = GetModeData();
  if (!settings) return;
  const int f = m_nFreq;
  const BOOL solo = settings->HasSoloArea(f);
  if (!solo && !IsEmpty(m_rcNews) && m_nSelArea == GetAreaCount() - 1) return;
  if (solo) {
    settings->RestoreAreas(f);
  } else if (m_nSelArea == 0) {
    settings->SetSoloArea(f, 1, -1);
  } else {
    const int slot = SlotOfArea(m_nSelArea);
    if (slot < 0) return;
    settings->SetSoloArea(f, 0, slot);
  }
  Relayout(TRUE);
  ReloadIndicators(GetStockKey());
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  Redraw();
}

void CTAChartWnd::GetAreaRectByIndex(int index, RECT* out) {
  // An index outside the table yields an empty rectangle, so the caller's variable is set in
  // either case.
  if (out) *out = index >= 0 && index < kKChartAreaCount ? m_rcArea[index] : RECT{};
}

// Runs the layout steps in the order of their needs: the frame gives the region, the region gives
// the areas, and the last area places the news panel. Value ranges, titles and time axis still
// belong to the old areas afterwards, so callers go on to recalculate them.
void CTAChartWnd::Relayout(BOOL save) {
  if (!m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  CalcFrameRects(client);
  LayoutAreas(m_rcRegion, save);
  // With fewer areas than before the selected index may no longer exist, and it is used directly
  // as an index into m_rcArea.
  if (m_nSelArea >= GetAreaCount()) m_nSelArea = 0;
  PlaceNews();
}

void CTAChartWnd::PlaceNews() {
  if (!m_newsPanel.m_hWnd) return;
  // Hidden, the panel keeps an empty rectangle; shown, it keeps 2 pixels off the area's edges.
  if (IsEmpty(m_rcNews) || m_rcNews.bottom - m_rcNews.top <= 4 || m_rcNews.right - m_rcNews.left <= 4) {
    m_newsPanel.MoveWindow(0, 0, 0, 0, TRUE);
    return;
  }
  m_newsPanel.SetModeData(GetModeData());
  m_newsPanel.MoveWindow(m_rcNews.left + 2, m_rcNews.top + 2, m_rcNews.right - m_rcNews.left - 4,
                         m_rcNews.bottom - m_rcNews.top - 4, TRUE);
  RefreshNews();
}

BOOL CTAChartWnd::IsNewsShown() const {
  // Uses the same limits as PlaceNews: once the 2 pixel margins are taken off, something has to
  // remain in both directions.
  return m_newsPanel.m_hWnd && !IsEmpty(m_rcNews) && m_rcNews.bottom - m_rcNews.top > 4 &&
         m_rcNews.right - m_rcNews.left > 4;
}

void CTAChartWnd::Print(CDC* dc, int scale) {
  CTABaseWnd::Print(dc, scale);
  if (!dc || !IsNewsShown()) return;
  RECT r;
  m_newsPanel.GetWindowRect(&r);
  ScreenToClient(&r);
  const CPoint origin = dc->GetViewportOrg();
  // The panel prints from its own origin, so the viewport is moved to its corner in the chart and
  // put back afterwards. At scale 2 a panel at 2, 400 moves the origin by 4, 800.
  dc->SetViewportOrg(origin.x + r.left * scale, origin.y + r.top * scale);
  m_newsPanel.Print(dc, scale);
  dc->SetViewportOrg(origin.x, origin.y);
}

void CTAChartWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The scroll bar of the news panel tells its panel; a message with it that reaches the chart
  // goes on there.
  CFlatScrollbar& news = m_newsPanel.GetScrollBar();
  if (!news.m_hWnd || reinterpret_cast<CWnd*>(bar) != &news) return;
  m_newsPanel.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(news.m_hWnd));
}

// Returns the day as one number, or 0 if the notice holds none. The code has to end with a zero
// byte within its five bytes; any character that is not a digit, a terminating zero included,
// stops the reading, and numbers below 19000101 are refused.
int NoticeNewsDate(const char* text) {
  // The code's five bytes, then the day's eight digits.
  if (!text || strnlen(text, 5) >= 5) return 0;
  int day = 0;
  for (int i = 5; i < 13; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    day = day * 10 + (text[i] - '0');
  }
  return day >= 19000101 ? day : 0;
}

int DateSpan(int from, int to) {
  // At noon, so that a change of the clocks between the days does not cut a day off.
  const CTime a(from / 10000, from / 100 % 100, from % 100, 12, 0, 0);
  const CTime b(to / 10000, to / 100 % 100, to % 100, 12, 0, 0);
  const CTimeSpan span = b - a;
  // Three hours are added away from zero before the division cuts off the fraction. A day of 23
  // hours gives 26 / 24 = 1 where 23 / 24 would give 0, and one of 25 hours gives 28 / 24 = 1.
  // Negative spans work the same way.
  return static_cast<int>((span.GetTimeSpan() + (span.GetTimeSpan() < 0 ? -3 * 3600 : 3 * 3600)) / (24 * 3600));
}

// Works out the last day and the number of days for the headlines and hands them to the news
// panel. Nothing is asked while the slot is hidden or without a symbol; force asks again even if
// the query is the same as the last one.
void CTAChartWnd::RefreshNews(BOOL force) {
  CStockKey* key = GetStockKey();
  if (!IsNewsShown() || !key) return;
  // The live date: the quote's end date while the quote is valid, else the trading date.
  long live = key->IsQuoteValid() ? key->GetEndDate() : static_cast<long>(key->GetTradingDate());
  if (live == QUOTE_NOVALUE) return;
  // The providers may already be on the next day's news.
  live = std::max(live, static_cast<long>(m_nNewsDate));
  // The headlines are those of the bar at the model's news position, the newest bar unless a
  // drawing tool is current: the days from the bar before it up to its date.
  CKChartPaneWnd* pane = GetKChartPane();
  const BOOL newest = !pane || pane->GetCurrentToolType() <= 0;
  int end = 0, days = 0;
  m_pTAObj->GetCursorDate(m_nEnd, static_cast<int>(live), &end, newest);
  // The days are counted just from a usable end date; otherwise days stays 0.
  if (end != 0 && end != 19700101) m_pTAObj->GetCursorDayCount(end, m_nFreq, &days);
  // On today's bar, news the providers already filed under a later day belongs to it too.
  CStockMgr* mgr = CStockMgr::Get();
  CString lastNews;
  const int newsDay = mgr && mgr->GetNewsCage() && mgr->GetNewsCage()->GetLastNewsDay(&lastNews) ? std::atoi(lastNews) : 0;
  // With a bar of today that covers one day, and news already filed under the next, days becomes 2
  // and end the later day. The choice below then falls on mode 2, as end is not before live and
  // days is no longer under 2.
  if (newsDay > 0 && end == live && end < newsDay) {
    days += DateSpan(end, newsDay);
    end = newsDay;
  }
  CString id, date;
  key->GetID(id);
  // The list is asked again only for another bar or symbol: the inspector asks on every move.
  if (!force && id == m_newsQuery.symbol && end == m_newsQuery.date && days == m_newsQuery.days) return;
  m_newsQuery = {id, end, days};
  date.Format("%ld", static_cast<long>(end));
  // A bar before today has only the stock news archive; today's bar alone the providers' live
  // news; a range up to today both.
  const int mode = end < live ? 1 : days < 2 ? 0 : 2;
  m_newsPanel.SetQuery(id, date, std::max(days, 0), mode);
}

void CTAChartWnd::Redraw() {
  if (!m_hWnd) return;
  CKChartPaneWnd* pane = GetKChartPane();
  if (pane && pane->IsPageSplitterTracking()) {
    // While the page's splitter is being dragged, nothing is invalidated; the flag marks that a
    // repaint is still due.
    SetRepaintPending(TRUE);
    return;
  }
  if (pane) pane->UpdateInspector();
  // The background is not erased, since DrawChart fills the client area itself.
  Invalidate(FALSE);
}

// ---- Data ----------------------------------------------------------------------------------

void CTAChartWnd::Reload(CStockKey* key, int freq, BOOL keep) {
  // The answer is not tested. After a failure m_nTotal is still 0, so the scroll bar shows an
  // empty range and scrolling and ticks do nothing until a later load succeeds.
  LoadAndPrepare(key, freq, keep);
  MeasureSymbolArea();
  RefreshNews();
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  Redraw();
}

void CTAChartWnd::Prepare(CStockKey* key, int step, BOOL atEnd) {
  m_pTAObj->PrepareViewData(key, m_nVisible, BarsInView(), WarmUp(), step, atEnd);
}

BOOL CTAChartWnd::LoadAndPrepare(CStockKey* key, int freq, BOOL keep) {
  // Zero stands for a window that cannot be used. ScrollBy, DoUpdateTick and SetCursorAt return
  // while it is 0, and the real total is set further down, after the view has been prepared.
  m_nTotal = 0;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  m_pTAObj->SetColorScheme(scheme);
  CKChartModeData* settings = GetModeData();
  if (!key || !settings) return FALSE;
  m_pTAObj->SetModeData(settings);
  m_nFreq = freq;
  const int width = m_rcRegion.right - m_rcRegion.left;
  // Before the first layout the region has no width, and 200 slots are assumed. OnSize corrects
  // the number once the real width is known.
  int v = width <= 0 ? 200 : VisibleSlots(width, GetBarSpacing());
  m_nReserve = ReserveSlots(freq, v);
  // The subscriptions of the old indicator list are taken back before that list is cleared, and
  // new ones are made once it has been rebuilt. ReloadIndicators keeps the same order.
  m_pTAObj->RemoveSubTADataTypes(key);
  if (!m_pTAObj->LoadHistData(scheme, key, v, keep, 1)) return FALSE;
  m_pTAObj->ClearTALists();
  // The settings' registry answers the indicator parameters of this frequency to everything that
  // asks by kind (a newly chosen slot indicator, the parameter dialogs).
  settings->RegisterCurrentParams();
  m_pTAObj->BuildTAList(key);
  m_pTAObj->AddSubTADataTypes(key);
  const int bars = m_pTAObj->GetBarCount();
  int total;
  // The window is placed at the newest bar. With 1000 bars, 100 slots and 3 reserved the total is
  // 1003, m_nEnd 1002 and m_nBegin 903. With 40 bars everything fits: total and visible slots both
  // become 43 and m_nBegin is 0.
  if (v < bars + m_nReserve) {
    total = bars + m_nReserve;
  } else {
    total = std::max(1, bars + m_nReserve);
    v = total;
  }
  m_nVisible = v;
  m_nEnd = total - 1;
  m_nBegin = v < 1 ? m_nEnd : std::max(0, m_nEnd - v + 1);
  if (!m_pTAObj->PrepareViewData(key, m_nVisible, BarsInView(), WarmUp(), 0, m_nEnd >= bars - 1)) return FALSE;
  if (SetupSubChartData(key)) m_pTAObj->UpdateInstantSeries(key);
  CalcCurrentTA(m_nBegin, m_nEnd);
  m_nTotal = total;
  BOOL changed = FALSE;
  CalcKChartInfo(TRUE, &changed);
  UpdateTimeAxis();
  HideCursor();
  if (CKChartPaneWnd* pane = GetKChartPane()) {
    if (pane->m_hWnd) pane->SendMessage(kKChartMsgRelayout, 0, 0);
  }
  Redraw();
  return TRUE;
}

// Loads the extra data for the indicator kinds that need it, from the five indicator slots. The
// first load that fails ends the loop, so the slots after it are not loaded in that call. Some
// callers then leave out the update of the live series.
BOOL CTAChartWnd::SetupSubChartData(CStockKey* key) {
  CKChartModeData* settings = GetModeData();
  if (!settings) return FALSE;
  for (int i = 0; i < 5; ++i) {
    if (!settings->IsSubChartShown(m_nFreq, i)) continue;
    CSubChartSetting* s = settings->GetSubChartSetting(m_nFreq, i);
    const int k = s ? s->GetKind(1) : 0;
    if ((k >= 1 && k <= 219) || k == 2007 || k == 2008) {
      if (!m_pTAObj->LoadTAData(key, k, CTAObj::GetSubTATitleParam(s))) return FALSE;
    }
  }
  return TRUE;
}

// The two arguments serve just as a check that there is a window. The calculation itself covers
// the prepared rows from 0, with the bars in front of the view included. Both parts run even if
// the first one fails, and the answer is TRUE when both succeeded.
BOOL CTAChartWnd::CalcCurrentTA(int begin, int end) {
  CStockKey* key = GetStockKey();
  if (end < begin || !key) return FALSE;
  CTASeriesRef s = m_pTAObj->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  m_pTAObj->ResetTAOutputs();
  const BOOL a = m_pTAObj->CalcMainChartTA(key, 0, to);
  const BOOL b = m_pTAObj->CalcSubChartTA(key, 0, to);
  return a && b;
}

// The tick version of CalcCurrentTA: it does not reset the outputs and passes on the number of
// added bars, so it needs a full calculation to have run before. DoUpdateTick looks after that
// through m_bInstant.
BOOL CTAChartWnd::CalcCurrentTAInstant(int begin, int end, int added) {
  CStockKey* key = GetStockKey();
  if (end < begin || !key) return FALSE;
  CTASeriesRef s = m_pTAObj->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  CString id;
  CPaintStepTimer timer(5);
  if (timer.IsOn()) key->GetID(id);
  const BOOL a = m_pTAObj->CalcMainChartTAInstant(key, 0, to, added);
  timer.LogIfOver("[%s]TAChartWnd CalcMainChartTAInstant over elapse([%d]millisecs)!", id.GetString(),
                  timer.ElapsedMs());
  timer.Restart();
  const BOOL b = m_pTAObj->CalcSubChartTAInstant(key, 0, to, added);
  timer.LogIfOver("[%s]TAChartWnd CalcSubChartTAInstant over elapse([%d]millisecs)!", id.GetString(),
                  timer.ElapsedMs());
  return a && b;
}

// Brings the scale ranges, label counts and title rectangles in line with the current window and
// areas. In changed, which may be null, it reports whether a range moved; DoUpdateTick then
// repaints the whole chart, since the old bars stand at other heights.
BOOL CTAChartWnd::CalcKChartInfo(BOOL full, BOOL* changed) {
  if (changed) *changed = FALSE;
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  if (!key || !settings) return FALSE;
  // With performance logging each step slower than 2 ms is logged with the symbol.
  CString id;
  CPaintStepTimer timer(2);
  if (timer.IsOn()) key->GetID(id);
  auto logStep = [&](const char* step) {
    timer.LogIfOver("[%s]TAChartWnd %s over elapse([%d]millisecs)!", id.GetString(), step, timer.ElapsedMs());
    timer.Restart();
  };
  const int spacing = GetBarSpacing();
  const int bars = m_pTAObj->GetBarCount();
  const int width = m_rcRegion.right - m_rcRegion.left;
  // The pixels left at the right of the slots: a region of 605 with 100 slots of 6 leaves 605 -
  // 600 - 2 = 3. With fewer bars than slots one spacing is used.
  m_nReserveWidth = bars < m_nVisible ? spacing : std::max(0, width - spacing * (m_nEnd - m_nBegin + 1) - 2);
  logStep("CalcKChartInfo(CalcChartReserveWidth)");
  const BOOL logScale = settings->GetCoordType() == 2;
  m_pTAObj->SetLogScale(logScale ? 1 : 0);
  logStep("CalcKChartInfo(CalcMABackInfo)");
  if (IsMainShown() && !IsEmpty(m_rcArea[0])) {
    m_pTAObj->CalcMainChartRange(key, m_rcArea[0], SmallFontHeight(1), full, logScale, settings->GetShowHighLowPrice());
    const double mx = m_pTAObj->GetAreaMax(0), mn = m_pTAObj->GetAreaMin(0);
    if (mx != m_dMainMax || mn != m_dMainMin) {
      if (changed) *changed = TRUE;
      m_dMainMax = mx;
      m_dMainMin = mn;
    }
  }
  logStep("CalcKChartInfo(CalcMainChartLabelHighLow)");
  const int n = GetAreaCount();
  for (int k = 1; k < n && k < kKChartAreaCount; ++k) {
    const int idx = SubIndexOfSlot(SlotOfArea(k));
    // Areas without an indicator in the model, the news area among them, have no range to
    // calculate.
    if (idx < 0) continue;
    double mx = -1e9, mn = 1e9;
    int labels = 0;
    if (!m_pTAObj->CalcSubChartRange(key, idx + 1, m_rcArea[k], SmallFontHeight(1), &mx, &mn, &labels)) continue;
    // The last values are kept by position in the indicator list, not by area. A new number of
    // labels counts as a change as well, even when both limits stay the same.
    if (mx != m_dSubMax[idx] || mn != m_dSubMin[idx] || labels != m_nSubLabels[idx]) {
      if (changed) *changed = TRUE;
      m_dSubMax[idx] = mx;
      m_dSubMin[idx] = mn;
      m_nSubLabels[idx] = labels;
    }
  }
  logStep("CalcKChartInfo(CalcSubCharLabeltHighLow)");
  // Titles are measured with the window's device context, so without a window this part is left
  // out.
  if (m_hWnd) {
    CClientDC dc(this);
    const int decimals = key->GetDecimalPt();
    RECT titles = {};
    CPaintStepTimer titleTimer(2);
    if (IsMainShown()) m_pTAObj->CalcMainChartTATitle(&dc, key, settings, m_rcArea[0], decimals, &titles);
    titleTimer.LogIfOver("[%s]TAChartWnd CalcTATitleRect(CalcMainChartTATitle) over elapse([%d]millisecs)!",
                         id.GetString(), titleTimer.ElapsedMs());
    titleTimer.Restart();
    for (int k = 1; k < n && k < kKChartAreaCount; ++k) {
      const int idx = SubIndexOfSlot(SlotOfArea(k));
      if (idx >= 0) m_pTAObj->CalcSubChartTATitleRect(&dc, key, settings, m_rcArea[k], idx + 1, decimals, nullptr);
    }
    titleTimer.LogIfOver("[%s]TAChartWnd CalcTATitleRect(CalcSubChartTATitle) over elapse([%d]millisecs)!",
                         id.GetString(), titleTimer.ElapsedMs());
  }
  logStep("CalcKChartInfo(CalcTATitleRect)");
  return TRUE;
}

// Uses the width left free at the right, so it has to run after CalcKChartInfo, which sets
// m_nReserveWidth.
void CTAChartWnd::UpdateTimeAxis() {
  CStockKey* key = GetStockKey();
  CFontRef* font = SmallFont(1);
  if (!key || !font || !m_hWnd) return;
  CClientDC dc(this);
  m_pTAObj->CalcTimeAxisMarks(&dc, key, font->GetFont(), m_rcRegion, m_rcTime, m_nReserveWidth, TRUE);
}

// Fits the window to the current bar count and page size and returns how many slots its end moved
// back, which callers pass on as a negative step. With 100 bars, 3 reserved, 50 visible and m_nEnd
// at 120, the end becomes 102 and the result is 18. With m_nEnd at 30 the page would begin before
// bar 0, so the end becomes 49 and the result 0.
int CTAChartWnd::EnsureEndInRange() {
  const int bars = m_pTAObj->GetBarCount();
  m_nTotal = m_nVisible < bars + m_nReserve ? bars + m_nReserve : m_nVisible;
  const int old = m_nEnd;
  m_nEnd = std::max(0, std::min(m_nEnd, m_nTotal - 1));
  // A page that grew at the oldest bar keeps starting there and fills up with newer bars; the
  // model reads that window again from its first bar.
  if (m_nVisible > 0 && m_nEnd - m_nVisible + 1 < 0) m_nEnd = std::min(m_nTotal - 1, m_nVisible - 1);
  m_nBegin = m_nVisible == 0 ? m_nEnd : std::max(0, m_nEnd - m_nVisible + 1);
  return std::max(0, old - m_nEnd);
}

void CTAChartWnd::SetScrollInfo(int total, int visible, int begin) {
  CKChartPaneWnd* pane = GetKChartPane();
  // The stored drawings follow the view whether or not the pane shows its scroll bar.
  if (!pane || !pane->GetHScrollBar().m_hWnd) {
    RefreshToolAnchors(FALSE);
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  // With SIF_DISABLENOSCROLL the bar is greyed and not removed when everything fits, so the pane's
  // layout does not jump.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // nMax is the last slot, not the count. Windows limits the position to nMax - nPage + 1, so a
  // total of 1003 and a page of 100 allow 903, which is just m_nBegin of the newest window.
  si.nMax = total > 0 ? total - 1 : 0;
  si.nPage = static_cast<UINT>(std::max(0, visible));
  si.nPos = begin;
  pane->SetHScrollInfo(si);
  RefreshToolAnchors(FALSE);
}

// Moves the window, negative steps towards older bars, and returns FALSE if it stays where it was.
// The step is shortened to what is possible: from m_nBegin 5 a step of -99 becomes -5 and the
// window 0 to 99. The callers update the news and repaint, which lets OnChartHScroll chain several
// moves into one repaint.
BOOL CTAChartWnd::ScrollBy(int step) {
  CStockKey* key = GetStockKey();
  CKChartPaneWnd* pane = GetKChartPane();
  if (!key || !pane || m_nTotal == 0) return FALSE;
  const int lo = 0, hi = m_nTotal - 1, page = m_nVisible;
  int nb, ne;
  if (step < 0) {
    nb = std::max(lo, m_nBegin + step);
    step = nb - m_nBegin;
    ne = nb + page - 1;
  } else {
    ne = std::min(hi, m_nEnd + step);
    step = ne - m_nEnd;
    nb = ne - page + 1;
  }
  if (nb == m_nBegin && ne == m_nEnd) return FALSE;
  const int bars = m_pTAObj->GetBarCount();
  // Taken before the window moves: it tells the model whether the old view reached into the empty
  // slots after the newest bar.
  const BOOL wasAtEnd = m_nEnd >= bars;
  const int oldBegin = m_nBegin, oldEnd = m_nEnd;
  m_nBegin = nb;
  m_nEnd = ne;
  // A window the model cannot prepare leaves the old one in place.
  if (!m_pTAObj->PrepareViewData(key, m_nVisible, BarsInView(), WarmUp(), step, wasAtEnd)) {
    m_nBegin = oldBegin;
    m_nEnd = oldEnd;
    return FALSE;
  }
  SetupSubChartData(key);
  // The live series are needed just when the newest bar lies in the new window.
  if (m_nEnd >= bars - 1) m_pTAObj->UpdateInstantSeries(key);
  CalcCurrentTA(m_nBegin, m_nEnd);
  BOOL changed = FALSE;
  CalcKChartInfo(TRUE, &changed);
  UpdateTimeAxis();
  m_nTotal = m_nVisible < bars + m_nReserve ? bars + m_nReserve : m_nVisible;
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  HideCursor();
  return TRUE;
}

void CTAChartWnd::ScrollByBars(int step) {
  if (ScrollBy(step)) {
    RefreshNews();
    Redraw();
  }
}

void CTAChartWnd::OnChartHScroll(UINT code, UINT pos) {
  int step = 0;
  switch (code) {
    // The top and bottom codes move by a single bar like the line codes; they do not jump to the
    // ends.
    case SB_LINEDOWN:
    case SB_BOTTOM: step = 1; break;
    // A page step leaves one bar of the old page in view: with 100 slots it moves by 99.
    case SB_PAGEUP: step = 1 - m_nVisible; break;
    case SB_PAGEDOWN: step = m_nVisible - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // A long drag goes page by page (each page prepares only its own slots), then the rest.
      step = static_cast<int>(pos) - m_nBegin;
      // A drag from position 903 to 600 is a step of -303: three pages of 99, then the remaining
      // 6. A window of a single slot has a page of 0, which must not enter the loop, as the step
      // would not get any smaller.
      const int page = m_nVisible - 1;
      BOOL moved = FALSE;
      while (page > 0 && std::abs(step) > page) {
        const int by = step > 0 ? page : -page;
        if (!ScrollBy(by)) break;
        moved = TRUE;
        step -= by;
      }
      // After whole pages the remaining step may be 0, for which ScrollBy answers FALSE, so moved
      // keeps the repaint from being lost.
      if (ScrollBy(step) || moved) {
        RefreshNews();
        Redraw();
        // Paints at once, so that the chart follows the thumb and does not wait until the message
        // queue is empty.
        if (m_hWnd) UpdateWindow();
      }
      return;
    }
    case SB_LINEUP:
    case SB_TOP: step = -1; break;
    default: return;
  }
  if (ScrollBy(step)) {
    RefreshNews();
    Redraw();
    if (m_hWnd) UpdateWindow();
  }
}

// Rebuilds the indicators on the bars already loaded and leaves the window where it stands. It is
// the lighter counterpart of LoadAndPrepare for changes of indicators or areas; callers run
// Relayout first, because the ranges are taken from the areas.
BOOL CTAChartWnd::ReloadIndicators(CStockKey* key) {
  if (!key) return FALSE;
  // The areas are laid out anew: a tool working here starts again on them (a figure begun on the
  // old areas is dropped).
  if (CDrawToolMgr* mgr = GetToolMgr(); mgr && mgr->IsCurrentToolBoundTo(this)) {
    ReleaseTool();
    BindCurrentTool();
  }
  m_pTAObj->RemoveSubTADataTypes(key);
  m_pTAObj->ClearTALists();
  CKChartModeData* settings = GetModeData();
  if (settings) settings->RegisterCurrentParams();
  m_pTAObj->BuildTAList(key);
  m_pTAObj->AddSubTADataTypes(key);
  // Remembers whether a moving average is shown, so that DoUpdateTick need not ask the settings at
  // each tick.
  m_bAnyMA = FALSE;
  if (CKChartMainSetting* main = settings ? settings->GetMainSetting(m_nFreq) : nullptr)
    for (int i = 0; i < 6; ++i) m_bAnyMA = m_bAnyMA || main->IsMAShown(i);
  const int bars = m_pTAObj->GetBarCount();
  Prepare(key, 0, m_nEnd >= bars - 1);
  SetupSubChartData(key);
  if (m_nEnd >= bars - 1) m_pTAObj->UpdateInstantSeries(key);
  CalcCurrentTA(m_nBegin, m_nEnd);
  BOOL changed = FALSE;
  CalcKChartInfo(TRUE, &changed);
  UpdateTimeAxis();
  ResetNewsToNewest();
  return TRUE;
}

// ---- What the pane calls -------------------------------------------------------------------

void CTAChartWnd::InitChart() {
  CTABaseWnd::InitChart();
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (!settings) return;
  m_pTAObj->SetModeData(settings);
  // The frequency is fixed before anything else is read, since main settings, area ratios and area
  // counts are all kept per frequency.
  m_nFreq = GetEffectiveFreq(key, settings);
  m_pTAObj->SetLogScale(settings->GetCoordType() == 2 ? 1 : 0);
  m_bAnyMA = FALSE;
  if (CKChartMainSetting* main = settings->GetMainSetting(m_nFreq))
    for (int i = 0; i < 6; ++i) m_bAnyMA = m_bAnyMA || main->IsMAShown(i);
  m_nSelArea = settings->GetActiveArea();
  // A hidden main chart cannot carry the selection, so the first area below it gets it.
  if (m_nSelArea == 0 && !IsMainShown()) m_nSelArea = 1;
  // The layout has to come before the load, because LoadAndPrepare takes the number of slots from
  // the region's width.
  Relayout(FALSE);
  Reload(key, m_nFreq, FALSE);
  ResetNewsToNewest();
  GiveAlertFont();
}

void CTAChartWnd::OnSymbolChanged() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  m_nFreq = GetEffectiveFreq(key, settings);
  Reload(key, m_nFreq, FALSE);
  ResetNewsToNewest();
  // Gives a tool that works on this chart the new symbol's newest bar, and makes the view follow
  // it from now on.
  FollowNewestBar();
  RefreshToolStatus();
}

void CTAChartWnd::ResetNewsToNewest() {
  // RefreshNews asks the model for the date at its cursor, so the cursor is moved first. The query
  // is forced because a new load may end on the same date.
  m_pTAObj->SetCursorToLastBar();
  RefreshNews(TRUE);
}

// The pointer leads into the model's own list and is to be used before the next load or update
// changes that list. It is null when no row has a date. The index is lowered inside the test, so
// an empty list ends the loop without an unsigned wrap.
const GoxHistData* CTAChartWnd::NewestBar() const {
  // The rows after the newest bar are the empty slots kept for new ones.
  const std::vector<GoxHistData>& bars = m_pTAObj->GetCalcBars();
  for (size_t i = bars.size(); i-- > 0;)
    if (bars[i].nDate > 0) return &bars[i];
  return nullptr;
}

// Passes the newest bar to a tool bound to this chart, but just while it follows the last bar and
// that bar lies in the window. oldEnd is m_nEnd from before the update; a difference means that
// the slots moved under the mouse.
void CTAChartWnd::TellToolNewestBar(int oldEnd) {
  CDrawToolMgr* mgr = GetToolMgr();
  const GoxHistData* last = NewestBar();
  const int area = GetToolAreaIndex();
  if (!mgr || !mgr->IsCurrentToolBoundTo(this) || !IsFollowingLastBar() || !last || area < 0 ||
      m_nEnd < m_pTAObj->GetBarCount() - 1)
    return;
  NotifyToolLastValue(area, static_cast<double>(last->nClose), last->nDate, last->nTime);
  if (mgr->IsInspectorSelected()) RefreshToolAfterData(FALSE);
  // A drag begun on bars that have since moved would end on the wrong ones: it is dropped.
  if (m_nEnd != oldEnd && IsToolCapturing()) {
    mgr->AbortTracking(this);
    ReleaseTool();
    BindCurrentTool();
    Invalidate(FALSE);
  }
}

void CTAChartWnd::OnSubChartChange(BOOL anchor) {
  if (anchor) {
    // The tool starts again from the newest bar of its area.
    ReleaseTool();
    BindCurrentTool();
    FollowNewestBar();
  } else if (IsNewsShown()) {
    // The inspector went: the news slot no longer follows the bar it stood on.
    ResetNewsToNewest();
  }
}

void CTAChartWnd::RefreshToolObjects() { ResetNewsToNewest(); }

void CTAChartWnd::FollowNewestBar() {
  CDrawToolMgr* mgr = GetToolMgr();
  const GoxHistData* last = NewestBar();
  const int area = GetToolAreaIndex();
  if (mgr && mgr->IsCurrentToolBoundTo(this) && last && area >= 0) {
    NotifyToolLastValue(area, static_cast<double>(last->nClose), last->nDate, last->nTime);
    RefreshToolAfterData(FALSE);
  }
  // Set even without a tool. TellToolNewestBar asks for this state, so a tool bound later gets the
  // ticks as well.
  SetFollowLastBar(TRUE);
  Redraw();
}

void CTAChartWnd::OnRefresh() {
  CStockKey* key = GetStockKey();
  // The one reload here that passes TRUE for keep, which goes through to LoadHistData; the other
  // callers pass FALSE.
  Reload(key, m_nFreq, TRUE);
}

void CTAChartWnd::OnFontChanged() {
  CStockKey* key = GetStockKey();
  Relayout(TRUE);
  if (IsNewsShown()) m_newsPanel.OnFontChanged();
  SaveAreaRatios(m_rcArea, kKChartAreaCount);
  const int bars = m_pTAObj->GetBarCount();
  const int width = m_rcRegion.right - m_rcRegion.left;
  // The scale's width depends on the font, so the region may hold another number of slots now.
  // Bars and reserve together are the upper limit, so that a short history is not given more slots
  // than it can use.
  m_nVisible = std::min(VisibleSlots(width, GetBarSpacing()), bars + m_nReserve);
  const int moved = EnsureEndInRange();
  if (key && bars > 0) {
    m_pTAObj->PrepareViewData(key, m_nVisible, BarsInView(), WarmUp(), -moved, m_nEnd >= bars - 1);
    SetupSubChartData(key);
    if (m_nEnd >= bars - 1) m_pTAObj->UpdateInstantSeries(key);
    CalcCurrentTA(m_nBegin, m_nEnd);
    BOOL changed = FALSE;
    CalcKChartInfo(TRUE, &changed);
    UpdateTimeAxis();
  }
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  Redraw();
}

void CTAChartWnd::OnFreqChanged() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (!settings) {
    Redraw();
    return;
  }
  // A symbol without ex-date factors has no adjusted form: the settings take the plain frequency.
  if (key && !key->IsAdjustDataAvailable() && CFrequencyUtility::IsAdjustDWM(settings->GetFreq()))
    settings->SetFreq(settings->GetFreq() - 3);
  m_nFreq = GetEffectiveFreq(key, settings);
  // Areas and their ratios are stored per frequency, so the layout is done again before the bars
  // are loaded.
  Relayout(TRUE);
  Reload(key, m_nFreq, FALSE);
  // A tool working here takes the new frequency's bars from their newest one.
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && mgr->IsCurrentToolBoundTo(this)) {
    ReleaseTool();
    BindCurrentTool();
    FollowNewestBar();
  }
}

void CTAChartWnd::OnIndicatorChanged() {
  CKChartModeData* settings = GetModeData();
  if (!settings) return;
  Relayout(TRUE);
  // The bar history and the scroll position stay, as a change of indicators does not touch them.
  ReloadIndicators(GetStockKey());
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  Redraw();
}

void CTAChartWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  CTABaseWnd::ApplySettings(old, edited);
  CKChartModeData* settings = GetModeData();
  if (!old || !edited || !settings) return;
  CStockKey* key = GetStockKey();
  m_pTAObj->SetLogScale(settings->GetCoordType() == 2 ? 1 : 0);
  m_nFreq = GetEffectiveFreq(key, settings);
  m_nSelArea = settings->GetActiveArea();
  if (m_nSelArea == 0 && !IsMainShown()) m_nSelArea = 1;
  // The edited settings may differ in frequency, areas or bar width, so everything is laid out and
  // loaded again, as when the chart is first set up.
  Relayout(TRUE);
  Reload(key, m_nFreq, FALSE);
}

void CTAChartWnd::OnColorSchemeChanged() {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  m_pTAObj->SetColorScheme(scheme);
  if (scheme && IsNewsShown()) m_newsPanel.OnColorSchemeChanged(scheme->GetStyle());
  Redraw();
}

void CTAChartWnd::OnZoomCommand(UINT id) {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  if (!settings || !key) return;
  const int bars = m_pTAObj->GetBarCount();
  const int width = m_rcRegion.right - m_rcRegion.left;
  if (id == kKChartZoomReset) {
    // The level is reached step by step, and either loop also ends when the settings refuse a
    // further step.
    while (settings->GetStatusIdx() > kDefaultZoomLevel && settings->DecStatusIdx()) {
    }
    while (settings->GetStatusIdx() < kDefaultZoomLevel && settings->IncStatusIdx()) {
    }
    Reload(key, m_nFreq, FALSE);
    ResetNewsToNewest();
    FollowNewestBar();
    // The keys go on to the pane, which holds the chart's keyboard handling.
    if (CKChartPaneWnd* pane = GetKChartPane(); pane && pane->m_hWnd) pane->SetFocus();
    return;
  }
  if (id == kKChartZoomOut) {
    // With all bars and the reserve in view, smaller bars would show nothing more.
    if (m_nVisible >= bars + m_nReserve) return;
    if (!settings->DecStatusIdx()) return;
  } else if (id == kKChartZoomIn) {
    if (!settings->IncStatusIdx()) return;
    // With a short history one level may still leave room for every bar, and the window would look
    // the same, so the zoom goes on. At a width of 602 with 30 bars and 3 reserved slots, it ends
    // at a spacing of 18, where 33 slots are no longer more than 33.
    while (VisibleSlots(width, GetBarSpacing()) > bars + m_nReserve && settings->GetStatusIdx() < kMaxZoomLevel &&
           settings->IncStatusIdx()) {
    }
  } else {
    return;
  }
  const int oldBegin = m_nBegin, oldEnd = m_nEnd;
  m_nVisible = VisibleSlots(width, GetBarSpacing());
  // The reserve follows from the new number of slots and has to be known before EnsureEndInRange,
  // which builds the total from it.
  m_nReserve = ReserveSlots(m_nFreq, m_nVisible);
  int moved = 0;
  if (m_nVisible < bars + m_nReserve) {
    moved = EnsureEndInRange();
  } else {
    // Everything fits, so the window is cut to the bars plus the reserve and begins at 0. At least
    // one slot stays, even without bars.
    m_nTotal = std::max(1, bars + m_nReserve);
    m_nBegin = 0;
    m_nEnd = m_nTotal - 1;
    m_nVisible = m_nTotal;
  }
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  m_pTAObj->PrepareViewData(key, m_nVisible, BarsInView(), WarmUp(), -moved, m_nEnd >= bars - 1);
  SetupSubChartData(key);
  if (m_nEnd >= bars - 1) m_pTAObj->UpdateInstantSeries(key);
  if (CalcCurrentTA(oldBegin, oldEnd)) {
    BOOL changed = FALSE;
    CalcKChartInfo(TRUE, &changed);
    UpdateTimeAxis();
  }
  HideCursor();
  if (CKChartPaneWnd* pane = GetKChartPane(); pane && pane->m_hWnd) pane->SetFocus();
  Redraw();
}

BOOL CTAChartWnd::OnChartKey(UINT key, UINT, UINT) {
  // A negative state means that the key is held down, since the high bit is the sign.
  const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
  const BOOL schemeB = GetSysParam().GetKeyBoardType() == 1;
  BOOL handled = FALSE;
  // Tested before the plain Return below, which would otherwise take Ctrl+Return as a move of the
  // selection.
  if ((key == VK_RETURN || key == VK_UP) && ctrl) {
    ToggleMaximizeArea();
    handled = TRUE;
  } else if (key == VK_RETURN || key == VK_SPACE) {
    SelectNextArea(TRUE);
    handled = TRUE;
  } else {
    const int bars = m_pTAObj->GetBarCount();
    int step = 0;
    handled = PagingKeyStep(key, schemeB, m_nVisible, std::max(bars, m_nTotal), &step);
    if (step != 0) ScrollByBars(step);
  }
  // Every key goes on to the headlines as well (Enter opens the selected one, Up and Down move
  // their selection).
  const BOOL news = IsNewsShown() && m_newsPanel.OnKey(key);
  // The answer is the headlines' own, or the second key layout's for a key it took.
  return news || (schemeB && handled);
}

// ---- Live updates --------------------------------------------------------------------------

void CTAChartWnd::OnDataNotify(int kind, const void* data, int keyAnswer) {
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  if (!key || !settings) return;
  // Worked out afresh from symbol and settings, as a notice can arrive when the symbol's usable
  // frequency no longer equals m_nFreq.
  const int f = GetEffectiveFreq(key, settings);
  switch (kind) {
    case HALPS_EXCHCHANGE:
    case HALPS_SUNRISE:
      // A new trading day: yesterday's minutes and bars are read again as history.
      if (auto* ta = dynamic_cast<CTAStockKey*>(key)) ta->ClearMinTickCache();
      key->RemoveHistDataType(f);
      Reload(key, f, FALSE);
      break;
    case HALPS_NEWSDIRECTORY:
    case HALPS_NEWSPROVIDERS:
    case HALPS_NEWSPROVIDER:
      // The directory's and a provider's notices name their news day after a code: a later day
      // than the quote's asks the news slot for that day.
      if (IsNewsShown()) m_newsPanel.OnDataNotify(kind, data);
      if (data) {
        // A notice without a readable day leaves the last one in place. RefreshNews takes
        // m_nNewsDate as the lower limit of the live date.
        if (const int day = NoticeNewsDate(static_cast<const char*>(data)); day > 0) m_nNewsDate = day;
        RefreshNews();
      }
      break;
    case HALPS_NEWSHEADLINE:
    case HALPS_NEWSHEADLINES:
      // A provider's new headline of the symbol joins the news slot's live rows.
      if (IsNewsShown()) m_newsPanel.OnDataNotify(kind, data);
      break;
    case HALPS_EXCHSYMBOLCHANGE:
      // The symbol's own answer to the notice decides; 0 leaves the chart as it is.
      if (keyAnswer == 0) break;
      Reload(key, f, FALSE);
      break;
    case HALPS_TADATACHANGE: {
      // An extra data series changed: the sub-charts that show that series read it again.
      const auto* rec = static_cast<const HalpNotifyRecord*>(data);
      if (!rec || !IsRecordOfKey(key, rec)) break;
      const int type = rec->GetInt16(20);
      char name[32] = {};
      // At most 31 bytes are copied into 32 zeroed ones, so the name ends with a zero byte even
      // when the field is full.
      std::memcpy(name, rec->data + 24, 31);
      BOOL reloaded = FALSE;
      for (CTAIndicatorRef& ind : m_pTAObj->GetSubTA()) {
        // Data type and parameter text both have to match, as the same kind may be shown twice
        // with different parameters.
        if (!ind || GetTADataType(ind->GetKind()) != type || ind->GetParamText() != name) continue;
        reloaded |= m_pTAObj->LoadTAData(key, ind->GetKind(), name);
      }
      if (!reloaded) break;
      if (SetupSubChartData(key)) m_pTAObj->UpdateInstantSeries(key);
      CalcCurrentTA(m_nBegin, m_nEnd);
      // No one asks what changed here, because the whole window is invalidated below.
      CalcKChartInfo(TRUE, nullptr);
      UpdateTimeAxis();
      Invalidate(FALSE);
      break;
    }
    case HALPS_HISTDATACHANGE:
      // The symbol's past bars changed: the view is built again and follows the newest bar.
      if (!data || !IsRecordOfKey(key, static_cast<const HalpNotifyRecord*>(data))) break;
      key->RemoveHistDataType(f);
      // The old bar count has to be taken before Reload replaces the bars.
      m_nBarsBeforeReload = m_pTAObj->GetBarCount();
      Reload(key, f, FALSE);
      SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
      RefreshToolAnchors(TRUE);
      RefreshToolAfterData(TRUE);
      FollowNewestBar();
      break;
    case HALPS_SYMBOLTICK: {
      if (!data) break;
      const auto* rec = static_cast<const HalpNotifyRecord*>(data);
      CString id, readId;
      key->GetID(id);
      key->GetReadID(readId);
      const char* sym = rec->Symbol();
      // The record may name the symbol by its ID or by the ID it is read under, and both are
      // accepted.
      if (std::strcmp(sym, id) != 0 && std::strcmp(sym, readId) != 0) break;
      // Minute charts wait for the minute series; the others, daily bars included, go by the
      // deals.
      const int code = CFrequencyUtility::IsMin(f) ? HALP_SERIES_KMINUTE : HALP_SERIES_TICK;
      const int count = rec->GetInt32(20);
      // A record without a list of series concerns all of them. Otherwise the entries are read as
      // 2 byte numbers from offset 24, so the third one is at 28, and no more than the record's
      // maximum.
      bool listed = count <= 0;
      for (int i = 0; i < count && i < HALP_NOTIFY_MAXSERIES; ++i) listed = listed || rec->GetInt16(24 + 2 * i) == code;
      if (!listed) break;
      // If time and price equal what the pane already shows, bars other than ticks have nothing
      // new to draw. On a tick chart an equal deal is still a new bar and goes through.
      CKChartPaneWnd* pane = GetKChartPane();
      if (pane && !CFrequencyUtility::IsTick(f) && key->GetField(SF_TIME) == pane->GetQuoteTime() &&
          key->GetField(SF_PRICE) == pane->GetQuotePrice())
        break;
      DoUpdateTick(0);
      break;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      // Deals already received changed: the window is read again and, when the user had
      // scrolled back, returns to the bars it showed.
      if (!data) break;
      const auto* rec = static_cast<const HalpNotifyRecord*>(data);
      const int code = CFrequencyUtility::IsMin(f) ? HALP_SERIES_KMINUTE : HALP_SERIES_TICK;
      if (rec->GetInt16(20) != code) break;
      // The distance from the window's end to the last slot is noted before loading, which puts
      // the window at the newest bar. With a total of 1003 and m_nEnd at 902 it is 100, and the
      // chart scrolls back by as much.
      const int back = m_nTotal - 1 - m_nEnd;
      LoadAndPrepare(key, f, FALSE);
      if (back > 0) ScrollBy(-back);
      SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
      Redraw();
      break;
    }
    default: break;
  }
}

// Takes new deals into the model and repaints as little as possible. When the newest bar is in
// view, the window, the live indicators and the ranges are updated; then either the whole chart or
// just the parts that show the newest bar are invalidated.
void CTAChartWnd::DoUpdateTick(int hint) {
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  if (!key || !settings || m_nTotal == 0) return;
  const int f = m_nFreq;
  const int oldEnd = m_nEnd;
  const int added = m_pTAObj->InstantDataUpdate(key, hint);
  BOOL full = FALSE;
  // On tick and minute charts new bars fill the empty slots kept after the newest; once they are
  // used up the room starts again and the whole window is recomputed once.
  if (IsIntraday(f) && added > 0) {
    // Each new bar uses up one reserved slot, so the total stays the same and the window can stand
    // still: 1000 bars and 20 slots make 1020, and so do 1001 and 19.
    m_nReserve -= added;
    if (m_nReserve < m_nTotal - m_nEnd - 1 || m_nReserve < 0) {
      m_nReserve = ReserveSlots(f, m_nVisible);
      // The window is about to jump, so the step by step calculation cannot go on from the former
      // values. The full one runs once, and m_bInstant is set again after it.
      m_bInstant = FALSE;
      full = TRUE;
    }
  }
  const int bars = m_pTAObj->GetBarCount();
  const int total = bars + m_nReserve;
  const int oldTotal = m_nTotal;
  // True if the old window, moved on by the added bars, reaches the newest one. If the user has
  // scrolled back, the view stays as it is and just the scroll range grows.
  const bool atNewest = bars == 0 || oldEnd + added >= bars - 1;
  m_nTotal = std::max(total, m_nVisible);
  if (!atNewest) {
    SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
    return;
  }
  // A window that holds everything ends at the last slot. On tick and minute charts the end stays
  // put while bars fill the reserve, and jumps to the last slot after a refill or when the newest
  // bar would lie outside. On other frequencies it moves on by the added bars.
  if (m_nTotal <= m_nVisible) m_nEnd = m_nTotal - 1;
  else if (IsIntraday(f)) m_nEnd = full || m_nEnd - bars + 1 < 0 ? m_nTotal - 1 : m_nEnd;
  else m_nEnd = std::min(m_nTotal - 1, m_nEnd + added);
  m_nBegin = std::max(0, m_nEnd - m_nVisible + 1);
  if (!m_pTAObj->UpdateDataByInstant(key, added, m_nVisible, BarsInView(), WarmUp())) return;
  m_pTAObj->UpdateInstantSeries(key);
  if (m_bInstant) {
    if (!CalcCurrentTAInstant(m_nBegin, m_nEnd, added)) return;
  } else {
    if (!CalcCurrentTA(m_nBegin, m_nEnd)) return;
    m_bInstant = TRUE;
  }
  BOOL changed = FALSE;
  if (!CalcKChartInfo(full, &changed)) return;
  UpdateTimeAxis();
  SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  HideCursor();
  if (!m_hWnd) return;
  CKChartPaneWnd* pane = GetKChartPane();
  if (pane && pane->IsPageSplitterTracking()) {
    SetRepaintPending(TRUE);
    return;
  }
  TellToolNewestBar(oldEnd);
  // A moved range, a new bar or another total shifts or rescales what is already drawn, so partial
  // repainting would leave old pixels.
  if (changed || added > 0 || full || oldTotal != m_nTotal) {
    Invalidate(FALSE);
    return;
  }
  // Only the newest bar's column, the titles that show its values and the quote band change.
  const RECT last = m_pTAObj->GetLastKRect();
  if (!IsEmpty(last)) {
    // One pixel more on either side, and down through the time axis.
    RECT column = {last.left - 1, m_rcArea[0].top, last.right + 1, m_rcTime.bottom};
    InvalidateRect(&column, FALSE);
  } else {
    InvalidateRect(&m_rcRegion, FALSE);
  }
  RECT scale = m_rcScale;
  InvalidateRect(&scale, FALSE);
  for (int k = 0; k < kKChartAreaCount; ++k) {
    const int idx = k == 0 ? 0 : SubIndexOfSlot(SlotOfArea(k)) + 1;
    if (k > 0 && idx <= 0) continue;
    RECT title = m_pTAObj->GetTitleRect(idx);
    // The old and the new title are repainted together, up to the area's right edge. Otherwise the
    // end of a longer old title would stay visible.
    RECT both = Union(title, m_rcPrevTitle[k]);
    if (!IsEmpty(both)) {
      both.right = m_rcArea[k].right;
      InvalidateRect(&both, FALSE);
    }
    m_rcPrevTitle[k] = title;
  }
  if (m_bAnyMA && !IsEmpty(m_rcArea[0])) {
    RECT strip = {m_rcArea[0].left, m_rcArea[0].bottom - 9, m_rcArea[0].right, m_rcArea[0].bottom};
    InvalidateRect(&strip, FALSE);
  }
  InvalidateRect(&m_rcQuote, FALSE);
  // What else follows the newest bar: a regression channel being drawn (anywhere), one stored on
  // the main chart, and the high and low marks, which move to a new high or low inside the range.
  CDrawToolMgr* mgr = GetToolMgr();
  if (mgr && mgr->GetCurrentToolType() == kToolRegression && IsToolCapturing()) {
    Invalidate(FALSE);
    return;
  }
  // When this ends up true, the whole main area is repainted and not just the newest column. Area
  // names are brought to one form on both sides and compared without regard to case.
  bool main = settings->GetShowHighLowPrice() != FALSE;
  CString mainName;
  if (!main && GetAreaName(0, &mainName)) {
    NormalizeAreaName(mainName);
    if (const std::vector<CToolObject>* list = GetToolList()) {
      for (const CToolObject& o : *list) {
        CString area = o.strArea;
        NormalizeAreaName(area);
        if (o.nType == kToolRegression && o.nFreq == f && area.CompareNoCase(mainName) == 0) main = true;
      }
    }
  }
  if (main && !IsEmpty(m_rcArea[0])) InvalidateRect(&m_rcArea[0], FALSE);
}

// ---- Size ----------------------------------------------------------------------------------

void CTAChartWnd::OnSize(UINT type, int cx, int cy) {
  CTABaseWnd::OnSize(type, cx, cy);
  // Minimised or without extent, the window keeps its layout, which then still fits when it comes
  // back at the old size.
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !GetModeData()) return;
  if (IsInitialized()) {
    const int oldWidth = m_rcRegion.right - m_rcRegion.left;
    Relayout(FALSE);
    CStockKey* key = GetStockKey();
    const int bars = m_pTAObj->GetBarCount();
    if (key && bars > 0 && m_nTotal > 0) {
      const int width = m_rcRegion.right - m_rcRegion.left;
      const int v = VisibleSlots(width, GetBarSpacing());
      // If just the height changed, the same slots stay in view and their bars need not be
      // prepared again. The ranges below are calculated in either case, as they depend on the
      // areas' heights.
      if (width != oldWidth || v != m_nVisible) {
        m_nVisible = v;
        m_nReserve = ReserveSlots(m_nFreq, v);
        // With 30 bars, 3 reserved and room for 100 slots, the window becomes 33 slots ending at
        // 32.
        if (m_nVisible >= bars + m_nReserve) {
          m_nVisible = std::max(1, bars + m_nReserve);
          m_nEnd = m_nVisible - 1;
        }
        const int moved = EnsureEndInRange();
        m_pTAObj->PrepareViewData(key, m_nVisible, BarsInView(), WarmUp(), -moved, m_nEnd >= bars - 1);
        SetupSubChartData(key);
        if (m_nEnd >= bars - 1) m_pTAObj->UpdateInstantSeries(key);
        CalcCurrentTA(m_nBegin, m_nEnd);
      }
      BOOL changed = FALSE;
      CalcKChartInfo(TRUE, &changed);
      UpdateTimeAxis();
    } else {
      // No bars were loaded so far, for instance because the chart had no size yet, so the full
      // load is made up for here.
      LoadAndPrepare(key, m_nFreq, FALSE);
    }
    SetScrollInfo(m_nTotal, m_nVisible, m_nBegin);
  }
  SetLastClientSize(SIZE{cx, cy});
  HideCursor();
  Invalidate(FALSE);
}

// ---- Painting ------------------------------------------------------------------------------

void CTAChartWnd::OnPaint() {
  // Created before the early return, because it marks the window as painted. Without it Windows
  // would send the paint message again and again.
  CPaintDC paint(this);
  CPaintStepTimer timer;
  if (!GetKChartPane()) return;
  PaintBuffered(paint);
  timer.LogIfOver("[%s]TAChartWnd OnPaint() over elapse error([%d]millisecs)!", SymbolForLog().GetString(),
                  timer.ElapsedMs());
}

CString CTAChartWnd::SymbolForLog() const {
  CString id;
  if (CStockKey* key = GetStockKey()) key->GetID(id);
  return id;
}

// Paints from back to front: background, quote band, areas with their drawings, time axis,
// selection frame, drawings across all areas, crosshair. The client rectangle also tells which
// part is wanted, and areas that do not meet it are passed over.
void CTAChartWnd::DrawChart(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !settings || !scheme) return;
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  if (client.bottom - client.top < m_rcQuote.bottom - m_rcQuote.top) return;
  CStockKey* key = GetStockKey();
  CKChartPaneWnd* pane = GetKChartPane();
  // With performance logging each step slower than 10 ms is logged with the symbol.
  CPaintStepTimer timer;
  const CString id = timer.IsOn() ? SymbolForLog() : CString();
  auto logStep = [&](const CString& step) {
    timer.LogIfOver("[%s]TAChartWnd %s over elapse([%d]millisecs)!", id.GetString(), step.GetString(),
                    timer.ElapsedMs());
    timer.Restart();
  };
  if (!IsEmpty(m_rcQuote) && pane) {
    CFontRef* large = settings->GetLargerFont(0);
    CFontSelector fs(dc, large ? large->GetFont() : nullptr);
    RECT band = m_rcQuote;
    DrawSymbolBadge(dc, &band, 1, scheme);
    if (key) {
      m_pTAObj->DrawQuoteHeader(dc, key, pane->GetRecentBars(), band, IsSymbolHovered(), scheme->GetColor(kColText), FALSE);
      logStep("DrawQuote");
      DrawSymbolAlertMarks(dc, m_pTAObj->GetHeaderSymbol(), m_pTAObj->GetAlertMarkRect());
      logStep("DrawSymbolAlert");
    }
  }
  // The notice takes the place of everything below the quote band.
  if (DrawUnauthorizedNotice(dc, m_rcRegion)) return;
  const COLORREF frame = scheme->GetColor(kColFrame);
  const int n = GetAreaCount();
  const int fh = SmallFontHeight(1);
  CFontRef* small1 = SmallFont(1);
  CFont* font = small1 ? small1->GetFont() : nullptr;
  // With a font height of 12 and 4 areas at least 14 * 4 - 2 = 54 pixels are needed. Below that
  // just the frames are drawn, as no text would fit.
  if (m_rcRegion.bottom - m_rcRegion.top < (fh + 2) * n - 2) {
    for (int k = 0; k < n && k < 5; ++k) dc->Draw3dRect(&m_rcArea[k], frame, frame);
    if (!IsEmpty(m_rcNews)) dc->Draw3dRect(&m_rcNews, frame, frame);
    return;
  }
  const int h0 = SmallFontHeight(0);
  const BOOL grid = settings->GetShowGrid();
  const BOOL logScale = settings->GetCoordType() == 2;
  const int first = GetFirstRow(), last = GetLastRow();
  const int decimals = key ? key->GetDecimalPt() : 0;
  dc->FillSolidRect(&m_rcRegion, scheme->GetColor(kColRegion));
  if (IsMainShown() && !IsEmpty(m_rcArea[0])) {
    // The label strip reaches half a text line above the area, so that a number can stand centred
    // on the top edge. It ends half a line early if another area follows, which leaves that space
    // to the next strip.
    RECT label = {m_rcScale.left, m_rcArea[0].top - h0 / 2, m_rcScale.right,
                  n == 1 ? m_rcArea[0].bottom + h0 / 2 : m_rcArea[0].bottom - h0 / 2};
    if (Meets(m_rcArea[0], client) || Meets(label, client)) {
      timer.Restart();
      // The area's drawings come in two passes, one before and one after the bars, so some lie
      // beneath them and others on top.
      DrawAreaTools(dc, 0, TRUE);
      logStep("PreDrawMainChart");
      m_pTAObj->DrawMainChart(dc, key, settings, m_rcArea[0], label, client, grid, grid,
                              settings->GetChartType(m_nFreq), m_nReserveWidth, first, last, frame, font,
                              settings->GetLineWidth(), logScale, settings->GetShowMAMarks(),
                              settings->GetShowHighLowPrice(), settings->GetShowValueLabels(),
                              settings->GetShowMALabels());
      m_pTAObj->DrawTATitles(dc, key, settings, 0, m_rcArea[0].right, decimals);
      logStep("DrawMainChart");
      DrawAreaTools(dc, 0, FALSE);
    }
  }
  for (int j = 0, k = 0; j < 5; ++j) {
    if (!settings->IsSubChartShown(m_nFreq, j)) continue;
    // Counts the shown slots and has to go up before any of the skips below; otherwise the
    // following slots would be drawn into the wrong rectangles.
    ++k;
    const RECT& area = m_rcArea[k];
    if (IsEmpty(area) || area.bottom - area.top < fh) {
      dc->Draw3dRect(&area, frame, frame);
      continue;
    }
    RECT label = {m_rcScale.left, area.top - h0 / 2, m_rcScale.right,
                  settings->IsSubChartShown(m_nFreq, j + 1) ? area.bottom - h0 / 2 : area.bottom + h0 / 2};
    label.top += 1;
    label.bottom -= 1;
    if (!Meets(area, client) && !Meets(label, client)) continue;
    const int idx = SubIndexOfSlot(j);
    CSubChartSetting* s = settings->GetSubChartSetting(m_nFreq, j);
    timer.Restart();
    DrawAreaTools(dc, k, TRUE);
    CString step;
    step.Format("PreDrawSubChart%d", k);
    logStep(step);
    m_pTAObj->DrawSubChart(dc, key, settings, area, label, client, grid, grid, m_nReserveWidth, s ? s->GetKind(1) : 0,
                           idx, first, last, frame, font, settings->GetLineWidth(), settings->GetShowValueLabels());
    if (idx >= 0) m_pTAObj->DrawTATitles(dc, key, settings, idx + 1, area.right, decimals);
    step.Format("DrawSubChart%d", k);
    logStep(step);
    DrawAreaTools(dc, k, FALSE);
  }
  if (!IsEmpty(m_rcNews)) dc->Draw3dRect(&m_rcNews, frame, frame);
  if (Meets(m_rcTime, client))
    m_pTAObj->DrawTimeAxis(dc, m_rcTime, m_nReserveWidth, first, last, scheme->GetColor(kColAxisText), font);
  int sel = m_nSelArea;
  // With one area maximised the frame goes to the area that has a height, whatever m_nSelArea
  // says. A hidden main chart keeps index 0 with an empty rectangle.
  if (settings->HasSoloArea(m_nFreq)) {
    for (int k = 0; k < n; ++k)
      if (!IsEmpty(m_rcArea[k])) sel = k;
  }
  if (sel >= 0 && sel < n && !IsEmpty(m_rcArea[sel])) {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColSelection));
    CPenSelector ps(dc, &pen);
    // Without a brush the rectangle is drawn as an outline and the chart beneath it stays visible.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const RECT& a = m_rcArea[sel];
    dc->Rectangle(a.left, a.top, a.right, a.bottom);
    if (oldBrush) dc->SelectObject(oldBrush);
  }
  // The drawings that cross every area (vertical lines) lie over everything, the time axis and
  // the selection frame included.
  DrawAllAreaObjects(dc, m_nFreq, "2", nullptr);
  DrawCursor(dc);
}

// ---- Cursor --------------------------------------------------------------------------------

BOOL CTAChartWnd::SetCursorAt(POINT pt) {
  // Ties the crosshair to the bar under the point and prepares its two label texts. Outside the
  // areas, over an area without indicator or without data it hides the crosshair and returns
  // FALSE.
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  const int area = AreaOfPoint(pt);
  if (!key || !settings || area < 0 || m_nTotal == 0 || !IsDataAuthorized()) {
    HideCursor();
    return FALSE;
  }
  int model = 0;
  if (area > 0) {
    const int idx = SubIndexOfSlot(SlotOfArea(area));
    if (idx < 0) {
      HideCursor();
      return FALSE;
    }
    // The model numbers its areas by the indicator list plus one, with 0 for the main chart, so
    // this differs from the screen area once a slot has no indicator.
    model = idx + 1;
  } else if (!IsMainShown()) {
    HideCursor();
    return FALSE;
  }
  const BOOL logScale = settings->GetCoordType() == 2;
  CToolAnchor anchor;
  BOOL pastLast = FALSE;
  m_pTAObj->PointToAnchor(key, model, m_rcArea[area], m_nReserveWidth, logScale, pt, &anchor, &pastLast);
  Cursor c;
  c.shown = TRUE;
  c.area = area;
  c.pt = pt;
  c.anchor = anchor;
  CFontRef* small = SmallFont(1);
  if (m_hWnd && small) {
    CClientDC dc(this);
    m_pTAObj->CalcCursorLabels(key, &dc, anchor.barOffset, anchor.value, model, m_rcArea[area], m_rcScale.left,
                               m_rcTime.top, small->GetFont(), &c.valueText, &c.dateText, &c.valuePt, &c.datePt,
                               logScale);
  }
  // The crosshair stands on the bar's centre.
  POINT bar = {};
  if (m_pTAObj->AnchorToPoint(model, m_rcArea[area], m_nReserveWidth, &bar, anchor, logScale)) c.pt.x = bar.x;
  // The horizontal position is already set to the bar's centre, so mouse moves within one bar's
  // column at the same height cause no repaint.
  const bool moved = !m_cursor.shown || m_cursor.pt.x != c.pt.x || m_cursor.pt.y != c.pt.y ||
                     m_cursor.valueText != c.valueText || m_cursor.dateText != c.dateText;
  m_cursor = c;
  if (moved && m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CTAChartWnd::HideCursor() {
  if (!m_cursor.shown) return;
  // Cleared before the inspector is updated, because GetInspectorLines reads m_cursor and then
  // goes back to the newest bar.
  m_cursor = Cursor();
  if (GetKChartPane()) GetKChartPane()->UpdateInspector();
  if (m_hWnd) Invalidate(FALSE);
}

void CTAChartWnd::DrawCursor(CDC* dc) {
  if (!m_cursor.shown || m_cursor.area < 0) return;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  CFontRef* small = SmallFont(1);
  if (!scheme || !small) return;
  const COLORREF line = scheme->GetColor(kColText);
  CPen pen(PS_DOT, 1, line);
  CPenSelector ps(dc, &pen);
  // The vertical line crosses every area, the horizontal one only the area under the cursor.
  dc->MoveTo(m_cursor.pt.x, m_rcRegion.top);
  dc->LineTo(m_cursor.pt.x, m_rcRegion.bottom);
  const RECT& a = m_rcArea[m_cursor.area];
  dc->MoveTo(a.left, m_cursor.pt.y);
  dc->LineTo(a.right, m_cursor.pt.y);
  CFontSelector fs(dc, small->GetFont());
  // The labels are filled with the line colour, so the text takes the background colour to stand
  // out from it.
  dc->SetTextColor(scheme->GetColor(kColBack));
  dc->SetBkMode(TRANSPARENT);
  CClientDC measure(m_hWnd ? this : nullptr);
  auto label = [&](const CString& text, int x, int y, bool centred) {
    if (text.IsEmpty()) return;
    const CSize sz = small->CalcTextSizeCached(&measure, text);
    RECT r;
    if (centred) {
      int left = x - sz.cx / 2 - 2;
      // The date label is centred on the line but kept between the region's left and the scale's
      // right. A text 60 wide at x 10 would start at -22 and is moved to the region's left edge.
      left = std::max(static_cast<int>(m_rcRegion.left), std::min(left, static_cast<int>(m_rcScale.right) - sz.cx - 4));
      r = {left, y, left + sz.cx + 4, y + sz.cy + 2};
    } else {
      // The value label stays inside the window: a wide text moves left into the chart.
      const int left = std::min(x, static_cast<int>(m_rcScale.right) + 2 - static_cast<int>(sz.cx) - 4);
      r = {left, y - sz.cy / 2 - 1, left + sz.cx + 4, y + sz.cy - sz.cy / 2 + 1};
    }
    dc->FillSolidRect(&r, line);
    dc->TextOut(r.left + 2, r.top + 1, text);
  };
  label(m_cursor.valueText, m_rcScale.left, m_cursor.pt.y, false);
  label(m_cursor.dateText, m_cursor.pt.x, m_rcTime.top + 1, true);
}

int CTAChartWnd::GetInspectorLines(std::vector<CInspectGroup>* groups) {
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  if (!key || !settings || !groups) return 0;
  CToolAnchor anchor;
  int area = 0;
  // Describes the bar under the crosshair, or the newest bar when there is none. An area without
  // an indicator turns from -1 into 0 and so counts as the main chart.
  if (m_cursor.shown) {
    anchor = m_cursor.anchor;
    if (m_cursor.area > 0) area = SubIndexOfSlot(SlotOfArea(m_cursor.area)) + 1;
  } else {
    CTASeriesRef s = m_pTAObj->GetKSeries();
    int close = 0, date = 0, time = 0;
    if (!s || !m_pTAObj->GetEdgeBar(key, &close, &date, &time, TRUE)) return 0;
    anchor.barOffset = std::max(0, s->GetOffset() - 1);
    anchor.date = date;
    anchor.time = time;
    anchor.close = close;
  }
  return m_pTAObj->GetInspectorLines(key, std::max(0, area), anchor, groups, settings->GetChartType(m_nFreq));
}

// ---- Mouse ---------------------------------------------------------------------------------

void CTAChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (!GetModeData()) return;
  // A click on the symbol title hands the symbol to the page's linked panes, nothing else.
  if (!OnAlertMarkClick(pt) && OnSymbolTitleClick(pt)) return;
  // Splitters are tested before the areas, and a drawing tool gets the click last, so a drag of
  // the areas does not start a drawing.
  const int k = HitTestSplitter(pt.x, pt.y);
  if (k >= 0) {
    BeginSplitterDrag(k);
    return;
  }
  // The area clicked is selected, whether or not a drawing tool takes the click as well.
  const int area = AreaOfPoint(pt);
  if (area >= 0) SelectArea(area);
  // The pane takes the keys, which it hands to the drawing tool first (Escape, Delete).
  if (GetKChartPane()) GetKChartPane()->SetFocus();
  // If the tool took the click, the crosshair would stand in the way of its figure.
  if (RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y)) HideCursor();
}

void CTAChartWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  CKChartPaneWnd* pane = GetKChartPane();
  CKChartModeData* settings = GetModeData();
  if (!IsDataAuthorized() || !pane || !settings) return;
  // The symbol title: the page follows the symbol, and on a page of several panes the main frame
  // opens the symbol's own page (with the pane's list) as well.
  if (OnSymbolTitleDblClk(pt)) return;
  const int k = HitTestSplitter(pt.x, pt.y);
  if (k >= 0) {
    // Windows sends the second press of a quick pair as a double click and not as a button down,
    // so drag and selection have to be started here as well.
    BeginSplitterDrag(k);
  } else if (const int area = AreaOfPoint(pt); area >= 0) {
    SelectArea(area);
  }
  CToolPaneBase::OnLButtonDblClk(flags, pt);
}

void CTAChartWnd::OnRButtonDown(UINT flags, CPoint pt) {
  const int area = AreaOfPoint(pt);
  // The area is selected before the tool sees the click, so whatever the tool does refers to the
  // area under the mouse.
  if (area >= 0) SelectArea(area);
  RouteMouseToTool(WM_RBUTTONDOWN, flags, pt.x, pt.y);
}

void CTAChartWnd::OnLButtonUp(UINT flags, CPoint pt) {
  // The release that ends a splitter drag is not passed on, as the tool did not see the press
  // either.
  if (m_nDragSplitter >= 0) {
    EndSplitterDrag(TRUE);
    return;
  }
  // A drawing placed or moved is kept with the page.
  if (CKChartPaneWnd* pane = GetKChartPane()) pane->SetModified(1);
  RouteMouseToTool(WM_LBUTTONUP, flags, pt.x, pt.y);
}

void CTAChartWnd::OnMouseMove(UINT flags, CPoint pt) {
  // Windows drops the request once the leave message has been sent, so it is made again with each
  // move.
  TRACKMOUSEEVENT tme = {};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
  // A drag whose capture went elsewhere (another window took the mouse) ends where it was.
  if (m_nDragSplitter >= 0 && GetCapture() != this) EndSplitterDrag(FALSE);
  if (m_nDragSplitter >= 0) {
    const int fh = SmallFontHeight(1);
    // Both areas keep at least a text line: for areas from 100 to 300 and a font height of 12, the
    // bar follows the mouse from 113 to 287.
    if (pt.y <= m_rcDragBounds.top + fh || pt.y >= m_rcDragBounds.bottom - fh) return;
    if (pt.y - 1 == m_rcTracker.top) return;
    // The bar is erased at its old place before the rectangle changes, since the second XOR has to
    // hit exactly the same pixels.
    InvertTracker();
    m_rcTracker.top = pt.y - 1;
    m_rcTracker.bottom = pt.y + 1;
    InvertTracker();
    return;
  }
  if (IsDataAuthorized() && GetModeData()) OnAlertMouseMove(pt);
  if (RouteMouseToTool(WM_MOUSEMOVE, flags, pt.x, pt.y)) return;
  // Over a splitter the cursor tells that it can be dragged.
  if (HitTestSplitter(pt.x, pt.y) >= 0) ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
  if (IsDataAuthorized() && GetModeData()) OnHover(pt.x, pt.y);
  if (SetCursorAt(pt) && GetKChartPane()) GetKChartPane()->UpdateInspector();
}

// The title under the mouse shows underlined at once, not at the next paint.
void CTAChartWnd::OnSymbolHoverChanged() { UpdateWindow(); }

void CTAChartWnd::OnTimer(UINT_PTR id) {
  if (!OnSymbolHoverTimer(id)) CTABaseWnd::OnTimer(id);
}

LRESULT CTAChartWnd::OnMouseLeave(WPARAM, LPARAM) {
  OnAlertMouseLeave();
  // Hiding the crosshair invalidates the window, and a repaint would go over the XOR bar during a
  // drag.
  if (m_nDragSplitter < 0) HideCursor();
  return 0;
}

void CTAChartWnd::InvertTracker() {
  const RECT& r = m_rcTracker;
  if (!m_hWnd || r.right <= r.left || r.bottom <= r.top) return;
  // The bar is drawn and erased by the same XOR of the halftone brush, over the child windows
  // too (the headlines of the last area), which the window's own drawing leaves out.
  HDC hdc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!hdc) return;
  HGDIOBJ old = ::SelectObject(hdc, CDC::GetHalftoneBrush()->GetSafeHandle());
  ::PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
  ::SelectObject(hdc, old);
  ::ReleaseDC(m_hWnd, hdc);
}

void CTAChartWnd::BeginSplitterDrag(int k) {
  if (k < 0 || k + 1 >= kKChartAreaCount) return;
  m_nDragSplitter = k;
  SetCapture();
  // The areas are painted before the bar is drawn over them: a paint left pending would cover it
  // and the next XOR would leave a bar behind.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The bar may move within the two areas it separates. The others keep their heights.
  m_rcDragBounds = Union(m_rcArea[k], m_rcArea[k + 1]);
  // The mouse stays within the two areas while the bar is dragged.
  CRect clip(m_rcDragBounds);
  ClientToScreen(&clip);
  clip.right += 1;
  clip.bottom += 1;
  ::ClipCursor(&clip);
  // The bar begins exactly on the gap, 2 pixels high, so a release without a move is recognised in
  // EndSplitterDrag by its unchanged top.
  m_rcTracker = {m_rcArea[k].left, m_rcArea[k].bottom, m_rcArea[k].right + 1, m_rcArea[k].bottom + 2};
  InvertTracker();
  ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
}

void CTAChartWnd::EndSplitterDrag(BOOL apply) {
  const int k = m_nDragSplitter;
  // Cleared before the capture is released, so that messages sent by the release find no drag
  // running.
  m_nDragSplitter = -1;
  if (m_hWnd && GetCapture() == this) ReleaseCapture();
  if (k >= 0) ::ClipCursor(nullptr);
  // Drawn once more at its last place, the bar disappears; m_rcTracker must not have been changed
  // before this.
  if (k >= 0) InvertTracker();
  if (k < 0 || !apply) {
    Redraw();
    return;
  }
  RECT& upper = m_rcArea[k];
  RECT& lower = m_rcArea[k + 1];
  const int top = m_rcTracker.top;
  if (upper.bottom == top && lower.top == top + 2) return;
  // The gap stays 2 pixels wide, as LayoutAreas and HitTestSplitter expect. With the bar dropped
  // at 250, the upper area ends at 250 and the lower one begins at 252.
  upper.bottom = top;
  lower.top = top + 2;
  if (k + 1 == GetAreaCount() - 1 && !IsEmpty(m_rcNews)) m_rcNews = lower;
  SaveAreaRatios(m_rcArea, kKChartAreaCount);
  // The page keeps the areas' heights.
  if (CKChartPaneWnd* pane = GetKChartPane()) pane->SetModified(2);
  // The scale of an area depends on its height, so the ranges and titles are worked out again
  // before the repaint.
  CalcCurrentTA(m_nBegin, m_nEnd);
  BOOL changed = FALSE;
  CalcKChartInfo(TRUE, &changed);
  PlaceNews();
  Redraw();
}
