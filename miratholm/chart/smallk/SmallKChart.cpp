/*
 * Runs a small bar chart with a volume sub-chart beneath it: the CTAObj model holds the bars and
 * indicators, while this class holds the rectangles and the window of bar slots in view. Create
 * must come first, since Load and UpdateByTick return FALSE without a model. Load lays out the
 * rectangles, fills the model and picks the window m_nFirst to m_nLast; UpdateByTick moves that
 * window as bars arrive. Both finish with CalcIndicators and then CalcRanges, whose results the
 * drawing uses. DrawChart does not check its pointers, so call it only after DrawBackground has
 * returned TRUE.
 */
#include "miratholm/chart/smallk/SmallKChart.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"

namespace {
// Pixels from one bar slot to the next; the slot count and the left-over width in CalcRanges both
// depend on it.
constexpr int kPitch = 8;
constexpr int kSubKind = 2001;  // the volume sub-chart
}  // namespace

CSmallKChart::CSmallKChart(int freq) : m_nFreq(freq) {}
CSmallKChart::~CSmallKChart() = default;

// Rounds to the nearest slot, so the slots may need up to 4 pixels more than the width: 99 gives
// 12, 100 gives 13. The floor of 1 keeps a zero width from giving no slots.
int CSmallKChart::SlotsFor(int width) { return std::max(1, static_cast<int>(width / static_cast<double>(kPitch) + 0.5)); }

// Empty slots kept to the right of the newest bar. With one or two slots the result is 0 or 1, so
// a bar still fits; 40 slots give 8 for a tick frequency and 2 for others.
int CSmallKChart::RightBlankFor(int slots, int freq) {
  if (slots <= 2) return std::max(0, slots - 1);
  return CFrequencyUtility::IsTick(freq) ? slots / 5 : 2;
}

void CSmallKChart::SplitAreas(const RECT& plot, RECT areas[2]) {
  if (IsEmptyRect(plot)) {
    areas[0] = areas[1] = RECT{};
    return;
  }
  // The lower area gets a quarter, rounded down, and the upper one the rest, so no row is lost: a
  // height of 101 splits into 76 and 25.
  const int h = plot.bottom - plot.top;
  areas[0] = plot;
  areas[0].bottom = plot.bottom - h / 4;
  areas[1] = RECT{plot.left, areas[0].bottom, plot.right, plot.bottom};
}

void CSmallKChart::Create(CModeData* settings) {
  m_model = std::make_unique<CTAObj>();
  m_model->SetModeData(settings);
}

// Must run before the slots are counted, as they come from m_rcPlot. An empty client or a missing
// window leaves the earlier rectangles in place.
void CSmallKChart::Layout(CWnd* wnd, CModeData* settings, const RECT& client) {
  if (!settings || IsEmptyRect(client) || !wnd->m_hWnd) return;
  CClientDC dc(wnd);
  CFontRef* small = settings->GetSmallerFont(1);
  CFontSelector fs(&dc, small ? small->GetFont() : nullptr);
  const SIZE s = dc.GetTextExtent("999999.");
  const int h = s.cy, w = s.cx;
  const RECT a = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  m_rcValues = RECT{a.right - w, a.top, a.right, a.bottom};
  m_rcTime = RECT{a.left, a.bottom - h / 2 - h - 2, a.right, a.bottom};
  // The plot ends where the time strip begins. For a 300 by 200 client at the origin with text 40
  // wide and 14 high, it is 2, 9, 256, 175, which makes 32 slots.
  m_rcPlot = RECT{a.left, a.top + h / 2, a.right - w - 2, a.bottom - h / 2 - h - 2};
  if (IsEmptyRect(m_rcPlot)) m_rcPlot = RECT{};
  m_rcButton = m_rcPlot.right - m_rcPlot.left > 16 ? RECT{m_rcPlot.left + 2, m_rcPlot.top + 2, m_rcPlot.left + 18, m_rcPlot.top + 18}
                                                   : RECT{};
  SplitAreas(m_rcPlot, m_rcArea);
}

void CSmallKChart::CalcIndicators(CStockKey* key) {
  CTASeriesRef s = m_model->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  // Old outputs are cleared before both calculations, which then cover the series from its start.
  m_model->ResetTAOutputs();
  m_model->CalcMainChartTA(key, 0, to);
  m_model->CalcSubChartTA(key, 0, to);
}

BOOL CSmallKChart::Load(CWnd* wnd, CStockKey* key, CModeData* settings, CColorScheme* scheme, int freq) {
  if (!key || !settings || !m_model) return FALSE;
  m_nFreq = freq;
  RECT client = {};
  if (wnd->m_hWnd) wnd->GetClientRect(&client);
  Layout(wnd, settings, client);
  // A window with no size yet still loads, with 200 slots assumed.
  m_nSlots = client.right <= 0 || client.bottom <= 0 ? 200 : SlotsFor(m_rcPlot.right - m_rcPlot.left);
  m_nRightBlank = RightBlankFor(m_nSlots, freq);
  m_model->SetModeData(settings);
  m_model->SetColorScheme(scheme);
  if (!m_model->LoadHistData(scheme, key, m_nSlots, FALSE, 1)) return FALSE;
  m_model->ClearTALists();
  m_model->BuildTAList(key);
  const int n = m_model->GetBarCount();
  // Slot numbers run past the last bar to make the blank. With 40 slots, a blank of 2 and 100
  // bars, the window is 62 to 101 and 38 bars are visible; with 10 bars it is 0 to 39, with 10
  // visible.
  const int last = m_nSlots > n ? m_nSlots - 1 : n + m_nRightBlank - 1;
  const int first = std::max(0, last - m_nSlots + 1);
  const int visible = m_nSlots - (last >= n ? last - n + 1 : 0);
  // The bars before the first in view that the longest average needs.
  const int longest = m_model->GetLongestPeriod();
  // At least one earlier bar is taken whenever there is one, and never a negative number: first 62
  // and a longest period of 20 give 19, first 0 gives 0.
  const int back = std::max(std::min(first, longest - 1), std::min(first, 1));
  if (!m_model->PrepareViewData(key, m_nSlots, visible, back, 0, m_nLast >= n)) return FALSE;
  m_nFirst = first;
  m_nLast = last;
  CalcIndicators(key);
  CalcRanges(wnd, key, settings);
  return TRUE;
}

void CSmallKChart::CalcRanges(CWnd* wnd, CStockKey* key, CModeData* settings) {
  if (!key || !settings || !m_model || !wnd->m_hWnd) return;
  const int n = m_model->GetBarCount();
  const int width = m_rcPlot.right - m_rcPlot.left;
  // Pixels left over beside the slots, less 2; the floor of 0 covers slots that were rounded up
  // past the width.
  m_nOffset = n < m_nSlots ? kPitch : std::max(0, width - (m_nLast - m_nFirst + 1) * kPitch - 2);
  CFontRef* small = settings->GetSmallerFont(1);
  const int fh = small ? small->GetHeight() : 12;
  if (!IsEmptyRect(m_rcArea[0])) m_model->CalcMainChartRange(key, m_rcArea[0], fh, TRUE, FALSE);
  double mx = 0, mn = 0;
  int labels = 0;
  if (!IsEmptyRect(m_rcArea[1])) m_model->CalcSubChartRange(key, 1, m_rcArea[1], fh, &mx, &mn, &labels);
  CClientDC dc(wnd);
  const int decimals = key->GetDecimalPt();
  RECT titles = {};
  RECT main = m_rcArea[0];
  // Starts the titles to the right of the frequency button.
  main.left += (m_rcButton.right - m_rcButton.left) + 2;
  m_model->CalcMainChartTATitle(&dc, key, settings, main, decimals, &titles);
  m_model->CalcSubChartTATitleRect(&dc, key, settings, m_rcArea[1], 1, decimals, nullptr);
  if (small) m_model->CalcTimeAxisMarks(&dc, key, small->GetFont(), m_rcPlot, m_rcTime, m_nOffset, TRUE);
}

BOOL CSmallKChart::UpdateByTick(CWnd* wnd, CStockKey* key, CModeData* settings) {
  if (!key || !m_model || m_nSlots == 0) return FALSE;
  const int added = m_model->InstantDataUpdate(key, 0);
  const int n = m_model->GetBarCount();
  const int freq = m_nFreq;
  const bool intraday = CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq);
  // While the bars still fit in the slots, the window stays put and new bars fill its empty end.
  if (m_nSlots < n) {
    if (intraday && added > 0) {
      // New bars take the empty slots first; when they run out, the window moves on.
      m_nRightBlank -= added;
      // From 100 bars, 40 slots and a blank of 2, the window 62 to 101 holds for two new bars; the
      // third restores the blank and moves it to 65 to 104.
      if (m_nRightBlank < 0) m_nRightBlank = RightBlankFor(m_nSlots, freq);
      if (m_nLast <= n) {
        m_nLast = n + m_nRightBlank - 1;
        m_nFirst = m_nLast - m_nSlots + 1;
      }
    } else {
      m_nFirst += added;
      m_nLast += added;
    }
  }
  const int visible = m_nSlots - (m_nLast >= n ? m_nLast - n + 1 : 0);
  const int longest = m_model->GetLongestPeriod();
  const int back = std::max(std::min(m_nFirst, longest - 1), std::min(m_nFirst, 1));
  if (!m_model->UpdateDataByInstant(key, added, m_nSlots, visible, back)) return FALSE;
  CalcIndicators(key);
  CalcRanges(wnd, key, settings);
  return TRUE;
}

// The record is read only for the tick and list kinds, so it must be valid for those. Offset 20
// holds a count in the first two kinds but the series code itself in the list change.
bool CSmallKChart::IsNoticeForSeries(WPARAM kind, const HalpNotifyRecord* rec, int freq) {
  const int code = CFrequencyUtility::IsMin(freq) ? HALP_SERIES_KMINUTE : HALP_SERIES_TICK;
  switch (kind) {
    case HALPS_SUNRISE: return true;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      // The count is bounded by the record's room for codes; none listed is every series.
      const int count = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      if (count == 0) return true;
      for (int i = 0; i < count; ++i)
        if (rec->GetInt16(24 + 2 * i) == code) return true;
      return false;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: return rec->GetInt16(20) == code;
    default: return false;
  }
}

// The returned popup belongs to the bar, so the caller must keep the bar alive while the menu is
// in use.
CMenu* CSmallKChart::PrepareFrequencyMenu(CMenu& bar, int freq, bool offerTick, bool offerAdjusted) {
  if (!bar.LoadMenu(kMenuFreq)) return nullptr;
  CMenu* top = bar.GetSubMenu(0);
  CMenu* menu = top ? top->GetSubMenu(0) : nullptr;
  if (!menu) return nullptr;
  if (!offerTick) menu->DeleteMenu(kCmdFreqFirst, MF_BYCOMMAND);
  // The adjusted forms exist only for a symbol with ex-date factors.
  if (!offerAdjusted)
    for (UINT id = 8614; id <= 8616; ++id) menu->DeleteMenu(id, MF_BYCOMMAND);
  if (const UINT checked = CFrequencyUtility::SwitchKChartPopupID(freq)) menu->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
  return menu;
}

bool CSmallKChart::HitsButton(POINT pt) const {
  return !IsEmptyRect(m_rcButton) && pt.x >= m_rcButton.left && pt.x < m_rcButton.right && pt.y >= m_rcButton.top &&
         pt.y < m_rcButton.bottom;
}

// The background is filled even when the result is FALSE, which means there is no chart to draw
// over it.
BOOL CSmallKChart::DrawBackground(CDC* dc, CStockKey* key, CModeData* settings, CColorScheme* scheme, const RECT& client) const {
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  if (!key || !settings || !m_model || IsEmptyRect(m_rcPlot)) return FALSE;
  dc->FillSolidRect(&m_rcPlot, scheme->GetColor(kColPlot));
  return TRUE;
}

void CSmallKChart::DrawButton(CDC* dc, CColorScheme* scheme) const {
  if (IsEmptyRect(m_rcButton)) return;
  const COLORREF frame = scheme->GetColor(kColFrame), text = scheme->GetColor(kColText);
  dc->FillSolidRect(&m_rcButton, scheme->GetColor(kColPlot));
  dc->Draw3dRect(&m_rcButton, frame, frame);
  // A small down-pointing triangle: the button opens the frequency menu.
  const int cx = (m_rcButton.left + m_rcButton.right) / 2, top = m_rcButton.top + 6;
  // The rows are 8, 6, 4 and 2 pixels wide.
  for (int i = 0; i < 4; ++i) {
    RECT row = {cx - 4 + i, top + i, cx + 4 - i, top + i + 1};
    dc->FillSolidRect(&row, text);
  }
}

void CSmallKChart::DrawChart(CDC* dc, CStockKey* key, CModeData* settings, CColorScheme* scheme, const RECT& client, int lineWidth) {
  CFontRef* small1 = settings->GetSmallerFont(1);
  CFontRef* small0 = settings->GetSmallerFont(0);
  CFont* font = small1 ? small1->GetFont() : nullptr;
  const int fh = small1 ? small1->GetHeight() : 12;
  const int h0 = small0 ? small0->GetHeight() : 12;
  const COLORREF frame = scheme->GetColor(kColFrame);
  // Too small for bars: the areas' frames only.
  if (m_rcArea[0].bottom - m_rcArea[0].top < fh || m_rcPlot.right - m_rcPlot.left < 16) {
    for (const RECT& a : m_rcArea)
      if (!IsEmptyRect(a)) dc->Draw3dRect(&a, frame, frame);
    return;
  }
  CTASeriesRef s = m_model->GetKSeries();
  const int first = s ? s->GetCount() : 0;
  // GetCount() is the first index drawn and GetStart() the length: 19 and 38 give 19 to 56. A
  // length of 0 counts as 1, so last never falls below first.
  const int last = s ? s->GetCount() + std::max(1, s->GetStart()) - 1 : 0;
  const int decimals = key->GetDecimalPt();
  RECT label0 = {m_rcValues.left, m_rcArea[0].top - h0 / 2, m_rcValues.right, m_rcArea[0].bottom - h0 / 2};
  m_model->DrawMainChart(dc, key, settings, m_rcArea[0], label0, client, FALSE, FALSE, 1, m_nOffset, first, last, frame, font, lineWidth,
                         FALSE);
  m_model->DrawTATitles(dc, key, settings, 0, m_rcArea[0].right, decimals);
  RECT label1 = {m_rcValues.left, m_rcArea[1].top - h0 / 2, m_rcValues.right, m_rcArea[1].bottom - h0 / 2};
  m_model->DrawSubChart(dc, key, settings, m_rcArea[1], label1, client, FALSE, FALSE, m_nOffset, kSubKind, 0, first, last, frame, font,
                        lineWidth);
  m_model->DrawTATitles(dc, key, settings, 1, m_rcArea[1].right, decimals);
  m_model->DrawTimeAxis(dc, m_rcTime, m_nOffset, first, last, scheme->GetColor(kColAxisText), font);
  // Drawn last so that the chart does not cover it.
  DrawButton(dc, scheme);
}
