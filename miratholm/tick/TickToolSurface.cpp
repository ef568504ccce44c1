/*
 * Places a chart's two cursor tips, converts between values and rows of an area, and moves the
 * drawing tools from one chart of a pane to another. Showing a tip creates its window on demand,
 * measures the new text and derives the position from that size. Both conversions are linear and
 * clamp their result. The tool functions keep no state here: the pane is asked which chart it
 * holds.
 */
#include "miratholm/tick/TickToolSurface.h"

#include <algorithm>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"

BOOL CTickCursorTips::Show(CWnd* parent, CFontRef* fontRef, int i, const CString& text, POINT at, Align align, int lo,
                           int hi) {
  // Any index other than 1 means the time tip, as in Get(), so m_tips is never read out of bounds.
  i = i == 1 ? 1 : 0;
  if (!parent || !parent->GetSafeHwnd()) return FALSE;
  auto& tip = m_tips[i];
  if (!tip) tip = std::make_unique<CToolYValueWnd>();
  CFont* font = m_font.Get(fontRef, {m_tips[0].get(), m_tips[1].get()});
  if (!font) return FALSE;
  if (!tip->GetSafeHwnd() &&
      !tip->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, m_firstId + static_cast<unsigned>(i)))
    return FALSE;
  // The old text must be read before it is overwritten, as the early return below compares the
  // two.
  CString old;
  tip->GetWindowText(old);
  tip->SetWindowText(text);
  RECT size{};
  tip->MeasureText(font, &size);
  POINT p{};
  if (align == kCentreUnder) {
    p = POINT{at.x - size.right / 2, at.y};
    // The lower bound is applied last, so a tip wider than the range starts at lo. With lo 0, hi
    // 100, a width of 40 and at.x 95, the centred x of 75 is held to 60.
    if (hi > lo) p.x = std::max<LONG>(lo, std::min<LONG>(p.x, hi - size.right));
  } else {
    p = POINT{align == kRightEndAt ? at.x - size.right : at.x, at.y - size.bottom / 2};
    if (hi > lo) p.y = std::max<LONG>(lo, std::min<LONG>(p.y, hi - size.bottom));
  }
  // GetWindowRect answers in screen coordinates, while p is in the parent's client coordinates.
  RECT now;
  tip->GetWindowRect(&now);
  parent->ScreenToClient(&now);
  if (old == text && tip->IsWindowVisible() && now.left == p.x && now.top == p.y) return TRUE;
  tip->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  tip->ShowTextWithFont(font);
  return TRUE;
}

void CTickCursorTips::Hide() {
  // The windows are kept with their text, so GetText() still answers after hiding; the next Show()
  // places the tip again even for an unchanged text, because it is not visible.
  for (auto& tip : m_tips)
    if (tip && tip->GetSafeHwnd() && tip->IsWindowVisible())
      tip->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CTickCursorTips::IsShown(int i) const {
  CToolYValueWnd* tip = Get(i);
  return tip && tip->GetSafeHwnd() && tip->IsWindowVisible();
}

CString CTickCursorTips::GetText(int i) const {
  CString text;
  if (CToolYValueWnd* tip = Get(i); tip && tip->GetSafeHwnd()) tip->GetWindowText(text);
  return text;
}

int TickToolValueToY(double v, double lo, double hi, const RECT& r) {
  if (hi <= lo) return r.bottom;
  // For a range of 0 to 100 over rows 0 to 200, the value 25 gives 200 - 0.25 * 200 = 150. The
  // value lo itself lands on 199, the last row inside the area. The inner max keeps the clamp's
  // bounds in order when the area has no height.
  const double y = r.bottom - (v - lo) / (hi - lo) * (r.bottom - r.top);
  return std::clamp(static_cast<int>(y), static_cast<int>(r.top), std::max(static_cast<int>(r.top), static_cast<int>(r.bottom) - 1));
}

double TickToolYToValue(int y, double lo, double hi, const RECT& r) {
  if (r.bottom <= r.top) return lo;
  const double v = lo + static_cast<double>(r.bottom - y) / (r.bottom - r.top) * (hi - lo);
  // std::clamp needs ordered bounds, so min and max let a range with lo above hi through as well.
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

int TickTradingDate(long v) { return static_cast<int>(LocalDateOfTime(v)); }

BOOL TickChartTakeTools(CTickChildWnd* chart) {
  if (!chart || !chart->GetToolMgr()) return FALSE;
  CTickPaneWnd* pane = chart->FindOwnerTickPane();
  if (!pane) return FALSE;
  CDrawToolMgr* mgr = chart->GetToolMgr();
  CTickChildWnd* shown = pane->GetChartWnd();
  if (shown && shown != chart && shown->GetSafeHwnd() && mgr->IsCurrentToolBoundTo(shown)) {
    shown->Invalidate(FALSE);
    shown->UpdateWindow();
  }
  pane->SetActiveChartWnd(chart);
  // The pane is asked again, so a change it did not take gives FALSE.
  return pane->GetChartWnd() == chart;
}

BOOL IsTickToolSurface(CTickChildWnd* chart) {
  CTickPaneWnd* pane = chart ? chart->FindOwnerTickPane() : nullptr;
  return pane && pane->GetChartWnd() == chart;
}

BOOL IsTickInspectorOn(CWnd* chart) {
  CDrawToolMgr* mgr = CDrawToolMgr::FromWindow(chart);
  return mgr && mgr->IsInspectorSelected();
}
