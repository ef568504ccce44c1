// The frame's data inspector. A chart surface that composes its own lines (the K-line and
// three-line-break charts, the tick pane's intraday and bid/ask charts, the effect pane's
// comparison chart) is the inspector tool's (CInspectorTool): its crosshair, drag, Shift hover
// and keys move it there, and the tool hands the bar the surface's lines. The other charts (the
// point-and-figure chart, the tick pane's other children) feed the frame's inspector bar with the
// lines of the bar or deal under the mouse. F2 over any of these charts turns it on (the bar then
// shows the chart's newest bar, or the one under its cursor) and off; closing the bar's floating
// frame or choosing the modify tool ends it.
#include <algorithm>
#include <vector>

#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"

namespace {

// The inspector tool asks a chart for at most this many lines.
constexpr size_t kMaxInspectLines = 172;

// The K-line chart a message is meant for: the chart window itself, or the chart of the K-line
// pane (which takes the keys once the user has clicked the chart).
CTABaseWnd* KChartOf(HWND hWnd) {
  CWnd* wnd = hWnd ? CWnd::FromHandlePermanent(hWnd) : nullptr;
  if (auto* chart = dynamic_cast<CTABaseWnd*>(wnd)) return chart;
  if (auto* pane = dynamic_cast<CKChartPaneWnd*>(wnd)) return dynamic_cast<CTABaseWnd*>(pane->GetChartWnd());
  return nullptr;
}

// A tick window that feeds the inspector (the intraday charts).
CTickChildWnd* InspectableTickOf(CWnd* wnd) {
  auto* tick = dynamic_cast<CTickChildWnd*>(wnd);
  return tick && tick->OffersInspector() ? tick : nullptr;
}

// The intraday chart a message is meant for: the chart itself, or the chart of the tick pane.
CTickChildWnd* TickChartOf(HWND hWnd) {
  CWnd* wnd = hWnd ? CWnd::FromHandlePermanent(hWnd) : nullptr;
  if (CTickChildWnd* chart = InspectableTickOf(wnd)) return chart;
  if (auto* pane = dynamic_cast<CTickPaneWnd*>(wnd)) {
    CTickChildWnd* chart = InspectableTickOf(pane->GetChartWnd());
    if (chart && chart->m_hWnd && chart->IsWindowVisible()) return chart;
  }
  return nullptr;
}

CWnd* InspectableChartOf(HWND hWnd) {
  if (CTABaseWnd* chart = KChartOf(hWnd)) return chart;
  if (CTickChildWnd* tick = TickChartOf(hWnd)) return tick;
  CWnd* wnd = hWnd ? CWnd::FromHandlePermanent(hWnd) : nullptr;
  // A K-line chart is found through its own window or its pane only, not from a window that
  // merely holds one (the page's view).
  if (CToolPaneBase* surface = CToolPaneBase::InspectorSurfaceOf(wnd); surface && !dynamic_cast<CTABaseWnd*>(surface))
    return surface;
  // Another window of a pane that holds such a surface (the bid/ask pane's table beside its
  // chart) finds it through the pane.
  for (CWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent())
    if (dynamic_cast<CPaneWnd*>(w)) return CToolPaneBase::InspectorSurfaceOf(w);
  return nullptr;
}

}  // namespace

void CMainFrame::InspectSurface(CToolPaneBase* surface, int area, const CToolChartPos& pos, const POINT* mouse) {
  if (GetDrawToolType() != kToolInspector || !surface || !surface->m_hWnd || !m_wndInspectBar.m_hWnd) return;
  if (::GetAncestor(surface->m_hWnd, GA_ROOT) != m_hWnd) return;
  CDrawToolMgr* mgr = m_pToolMgr->GetDrawToolMgr();
  auto* inspector = dynamic_cast<CInspectorTool*>(mgr->GetCurrentTool().get());
  if (inspector && surface->SupportsInspectorTool()) {
    // The inspector tool works in the surface from now on: its crosshair and the bar go there.
    if (mgr->GetBoundWnd() != surface) m_pToolMgr->SetToolWnd(surface, TRUE);
    inspector->InspectAt(surface, area, pos);
    return;
  }
  m_pToolMgr->SetToolWnd(surface, TRUE);
  std::vector<CToolInspectLine> rows;
  surface->GetInspectorText(area, &pos, &rows);
  surface->OnInspectorMoved(area, &pos);
  ShowInspectorLines(surface, pos, surface->GetToolFreq(), area, rows, TRUE, surface->IsToolEnabled());
  (void)mouse;
}

BOOL CMainFrame::ShowInspectorLines(CToolPaneBase* surface, const CToolChartPos& pos, int freq, int area,
                                    const std::vector<CToolInspectLine>& rows, BOOL move, BOOL show) {
  if (GetDrawToolType() != kToolInspector || !surface || !surface->m_hWnd || !m_wndInspectBar.m_hWnd) return FALSE;
  if (::GetAncestor(surface->m_hWnd, GA_ROOT) != m_hWnd) return FALSE;
  (void)freq;
  surface->ShowAxisLabels(area, &pos, TRUE);
  // The status bar describes the position too.
  CString status;
  surface->FormatStatusText(area, &pos, &status);
  if (!status.IsEmpty()) SetMessageText(status);
  std::vector<CInspectLine> lines;
  for (const CToolInspectLine& r : rows)
    if (lines.size() < kMaxInspectLines) lines.push_back(CInspectLine{r.label, r.value, r.color, CString()});
  if (lines.empty()) return FALSE;
  POINT at = {0, 0};
  surface->AnchorToViewPoint(area, &at, &pos, TRUE);
  // What the user hid stays hidden while only the chart's repaint hands it over again.
  const BOOL visible = m_wndInspectBar.GetFloatingFrame() && m_wndInspectBar.GetFloatingFrame()->IsWindowVisible();
  if (!visible && m_wndInspectBar.IsHiddenWith(surface, lines)) return TRUE;
  m_wndInspectBar.ForgetHidden();
  // The same lines again (the chart painted itself and its tool's feedback anew) are no new data:
  // laying the bar out afresh would move its frame over the chart, which repaints and sends them
  // once more, without end.
  const std::vector<CInspectLine>& shown = m_wndInspectBar.GetLines();
  const auto sameLine = [](const CInspectLine& a, const CInspectLine& b) {
    return a.label == b.label && a.value == b.value && a.color == b.color;
  };
  const bool same = m_wndInspectBar.GetChart() == surface && m_wndInspectBar.GetFloatingFrame() &&
                    m_wndInspectBar.GetFloatingFrame()->IsWindowVisible() == (show != FALSE) &&
                    std::equal(lines.begin(), lines.end(), shown.begin(), shown.end(), sameLine);
  m_wndInspectBar.ShowData(surface, at, area, area, same ? 0 : static_cast<int>(lines.size()), lines.data(), move, show);
  return TRUE;
}

// The frame's tool manager keeps the current tool; leaving the inspector hides the bar, which
// forgets what it showed.
void CMainFrame::SelectDrawTool(int nType) {
  m_wndInspectBar.ForgetHidden();
  if (m_pToolMgr) m_pToolMgr->SelectTool(nType);
}

void CMainFrame::InspectChart(CWnd* pChart, CPoint point) {
  m_wndInspectBar.ForgetHidden();
  if (CToolPaneBase* surface = CToolPaneBase::InspectorSurfaceOf(pChart); surface && surface == pChart) {
    // Off the chart's area the labels go and the bar keeps what it shows.
    CToolChartPos pos;
    const int area = surface->HitTestArea(&point, nullptr, FALSE);
    if (area < 0 || !surface->PointToAnchor(area, &point, &pos)) {
      surface->ShowAxisLabels(0, &pos, FALSE);
      return;
    }
    InspectSurface(surface, area, pos, &point);
    return;
  }
  if (CTickChildWnd* tick = InspectableTickOf(pChart)) {
    if (GetDrawToolType() != kToolInspector || !tick->m_hWnd || !m_wndInspectBar.m_hWnd) return;
    if (::GetAncestor(tick->m_hWnd, GA_ROOT) != m_hWnd) return;
    m_pToolMgr->SetToolWnd(tick, TRUE);
    std::vector<CTickInspectRow> rows;
    tick->GetInspectorLines(point, &rows);
    tick->ShowInspectorTips(point, TRUE);
    // The status bar describes the deal under the point, as it does for the other charts.
    CToolChartPos pos;
    const int area = tick->HitTestArea(&point, nullptr, FALSE);
    if (area >= 0 && tick->PointToAnchor(area, &point, &pos)) {
      CString status;
      tick->FormatStatusText(area, &pos, &status);
      if (!status.IsEmpty()) SetMessageText(status);
    }
    std::vector<CInspectLine> lines;
    for (const CTickInspectRow& r : rows)
      if (lines.size() < kMaxInspectLines) lines.push_back(CInspectLine{r.label, r.value, r.color, CString()});
    if (lines.empty()) return;
    m_wndInspectBar.ShowData(tick, point, 0, 0, static_cast<int>(lines.size()), lines.data(), TRUE, TRUE);
    return;
  }
  auto* chart = dynamic_cast<CTABaseWnd*>(pChart);
  if (GetDrawToolType() != kToolInspector || !chart || !chart->m_hWnd || !m_wndInspectBar.m_hWnd) return;
  // Only a chart of this frame: another frame has a bar of its own.
  if (::GetAncestor(chart->m_hWnd, GA_ROOT) != m_hWnd) return;
  // The inspector now works in this chart.
  m_pToolMgr->SetToolWnd(chart, TRUE);
  std::vector<CInspectGroup> groups;
  chart->GetInspectorLinesAt(point, &groups);
  std::vector<CInspectLine> lines;
  for (const CInspectGroup& group : groups)
    for (const CInspectLine& line : group)
      if (lines.size() < kMaxInspectLines) lines.push_back(line);
  // Nothing to show (no bars yet): the bar keeps what it has.
  if (lines.empty()) return;
  const int area = chart->GetInspectorArea();
  // A chart whose data may not be shown, or whose pane shows the lines in its own column, keeps
  // the bar hidden.
  m_wndInspectBar.ShowData(chart, point, area, area, static_cast<int>(lines.size()), lines.data(), TRUE,
                           chart->IsToolEnabled());
}

BOOL CMainFrame::InspectorPreTranslate(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2) {
    CWnd* chart = InspectableChartOf(pMsg->hwnd);
    if (!chart || ::GetAncestor(chart->m_hWnd, GA_ROOT) != m_hWnd) return FALSE;
    if (GetDrawToolType() == kToolInspector) {
      SelectDrawTool(kToolModify);
      return TRUE;
    }
    SelectDrawTool(kToolInspector);
    // The bar opens beside the chart at once, at the mouse when it is over the chart.
    CPoint pt;
    ::GetCursorPos(&pt);
    chart->ScreenToClient(&pt);
    CRect rc;
    chart->GetClientRect(&rc);
    if (!rc.PtInRect(pt)) pt = rc.CenterPoint();
    InspectChart(chart, pt);
    return TRUE;
  }
  // The chart moves its cursor when it handles the move; the bar reads it after that.
  // A chart the inspector tool serves is the tool's alone: it follows the mouse there with Shift
  // held or on a page that shows the cross lines. Moving it here as well would undo the tool's
  // own labels, whose change brings the next mouse move, without end.
  if (pMsg->message == WM_MOUSEMOVE && GetDrawToolType() == kToolInspector) {
    CWnd* wnd = CWnd::FromHandlePermanent(pMsg->hwnd);
    auto* surface = dynamic_cast<CToolPaneBase*>(wnd);
    if ((!surface || !surface->SupportsInspectorTool()) &&
        (dynamic_cast<CTABaseWnd*>(wnd) != nullptr || InspectableTickOf(wnd) != nullptr))
      PostMessage(kMsgInspectChart, reinterpret_cast<WPARAM>(pMsg->hwnd), pMsg->lParam);
  }
  return FALSE;
}

LRESULT CMainFrame::OnInspectChart(WPARAM wParam, LPARAM lParam) {
  HWND hChart = reinterpret_cast<HWND>(wParam);
  // The chart may have gone while the message waited.
  if (!::IsWindow(hChart)) return 0;
  InspectChart(CWnd::FromHandlePermanent(hChart), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return 0;
}
