// The frame's drawing-tool commands: 6231 + type chooses a tool (6231 the modify tool, 6244 the
// data inspector), the group buttons 6227-6229 choose the tool they show (the one last chosen
// from their drop-downs, menus 25175-25177), and a tool works on the chart of the current page's
// active pane when that chart admits it. The tool chosen is the frame's current tool (checked in
// the bars and menus, kept by the page's tab); the chart hands it its mouse and keys, and the data
// inspector feeds the inspector bar.
#include <utility>

#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

// The bars whose split buttons remember the tool last chosen from them, searched in this order.
constexpr UINT kToolButtonBars[] = {6994, 6997, 6998, 6999};

CPaneFrame* ActivePaneFrameOf(CView* view) {
  auto* docView = dynamic_cast<CgoxView*>(view);
  auto* host = docView != nullptr ? dynamic_cast<CPageHostWnd*>(docView->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  return page != nullptr ? page->GetActivePaneFrame() : nullptr;
}

// The main frame whose page holds the pane frame.
CMainFrame* MainFrameOf(CPaneFrame* frame) {
  IPageViewHost* host = frame != nullptr ? frame->GetHost() : nullptr;
  return host != nullptr ? dynamic_cast<CMainFrame*>(host->GetMainFrame()) : nullptr;
}

// The main frame a pane lives in: its page's, else the first main frame among its parents (a
// pane of a view of its own).
CMainFrame* MainFrameAround(CPaneWnd* pane) {
  CMainFrame* main = MainFrameOf(pane != nullptr ? pane->GetPaneFrame() : nullptr);
  for (CWnd* wnd = pane; main == nullptr && wnd != nullptr && wnd->GetSafeHwnd() != nullptr; wnd = wnd->GetParent())
    main = dynamic_cast<CMainFrame*>(wnd);
  return main;
}

// A tab changing its mode takes the current tool off the old pane's chart and puts it on the new
// pane's, with the modify tool current.
class CFramePaneTools final : public IPaneToolHost {
 public:
  BOOL HasToolMgr(CPaneFrame* frame) override {
    CMainFrame* main = MainFrameOf(frame);
    return main != nullptr && main->GetToolMgr() != nullptr;
  }
  void ReleasePaneTool(CPaneFrame* frame, CPaneWnd* pane) override {
    CToolMgr* tools = ToolsOf(frame);
    CWnd* chart = CMainFrame::GetPaneToolChart(pane);
    if (tools == nullptr || chart == nullptr) return;
    tools->ReleaseWnd(chart);
    tools->SetToolWnd(chart, FALSE);
  }
  void AttachPaneTool(CPaneFrame* frame, CPaneWnd* pane, BOOL selectNone) override {
    CToolMgr* tools = ToolsOf(frame);
    if (tools == nullptr) return;
    if (CWnd* chart = CMainFrame::GetPaneToolChart(pane)) tools->SetToolWnd(chart, TRUE);
    if (selectNone) tools->SelectTool(CToolMgr::kToolModify);
  }
  void DropInspector(CPaneFrame* frame, CPaneWnd* pane) override {
    CMainFrame* main = MainFrameOf(frame);
    CToolMgr* tools = ToolsOf(frame);
    if (tools == nullptr || CMainFrame::GetPaneToolChart(pane) == nullptr) return;
    if (tools->GetCurrentToolType() != CToolMgr::kToolInspector) return;
    tools->SelectTool(CToolMgr::kToolModify);
    main->CloseInspectorBar(0);
  }
  void EnableDrawingTools(CPaneFrame* frame, CPaneWnd* pane, BOOL enable) override {
    CMainFrame* main = MainFrameOf(frame);
    CToolMgr* tools = ToolsOf(frame);
    CWnd* chart = CMainFrame::GetPaneToolChart(pane);
    if (tools == nullptr || chart == nullptr) return;
    const int current = tools->GetCurrentToolType();
    auto* surface = dynamic_cast<CToolPaneBase*>(chart);
    if (surface != nullptr) surface->AttachCurrentTool(enable);
    if (!enable) {
      // The inspector keeps its tool for the next chart; another tool lets go of this one.
      if (current == CToolMgr::kToolInspector) main->CloseInspectorBar(0);
      else if (surface != nullptr) surface->ReleaseTool();
      return;
    }
    if (current != CToolMgr::kToolInspector || surface == nullptr || !surface->CanUseTool(CToolMgr::kToolInspector)) return;
    tools->ReleaseWnd(chart);
    tools->SelectTool(CToolMgr::kToolInspector);
    main->SendMessage(WM_PANE_MODE_CHANGED, CToolMgr::kToolInspector, 1);
    chart->Invalidate();
    chart->UpdateWindow();
  }
  // The inspector goes off when it is current, else on, in the pane's chart; the frame then hands
  // the active pane the tool (0x603). The bar opens once the mouse moves over the chart. A pane
  // outside a main frame, or without a chart for the tools, is left as it is.
  BOOL TogglePaneInspector(CPaneWnd* pane) override {
    CMainFrame* main = MainFrameAround(pane);
    CToolMgr* tools = main != nullptr ? main->GetToolMgr() : nullptr;
    CWnd* chart = CMainFrame::GetPaneToolChart(pane);
    if (tools == nullptr || chart == nullptr) return TRUE;
    const int tool = tools->GetCurrentToolType() == CToolMgr::kToolInspector ? CToolMgr::kToolModify : CToolMgr::kToolInspector;
    tools->ReleaseWnd(chart);
    tools->SelectTool(tool);
    main->SendMessage(WM_PANE_MODE_CHANGED, static_cast<WPARAM>(tool), 1);
    return TRUE;
  }
  void CancelPaneTool(CPaneFrame*, CPaneWnd* pane) override {
    CWnd* chart = CMainFrame::GetPaneToolChart(pane);
    if (chart == nullptr) return;
    chart->SendMessage(WM_CANCELMODE, 0, 0);
    if (auto* surface = dynamic_cast<CToolPaneBase*>(chart)) surface->AttachCurrentTool(FALSE);
  }
  int CountPaneDrawings(CPaneFrame*, CPaneWnd* pane) override {
    CToolPaneBase* surface = SurfaceOf(pane);
    std::vector<CToolObject>* list = surface != nullptr ? surface->GetToolList() : nullptr;
    return list != nullptr ? static_cast<int>(list->size()) : 0;
  }
  int RemovePaneDrawings(CPaneFrame*, CPaneWnd* pane) override {
    CToolPaneBase* surface = SurfaceOf(pane);
    if (surface == nullptr || surface->GetToolList() == nullptr) return 0;
    const int removed = surface->RemoveToolObjects(nullptr);
    surface->Invalidate(FALSE);
    // Other charts showing the same symbol's drawings reload theirs.
    surface->BroadcastToolMsg(surface->GetToolDataKey());
    return removed;
  }
  void PutToolDown(CPageViewWnd* view) override {
    IPageViewHost* host = view != nullptr ? view->GetHost() : nullptr;
    auto* main = host != nullptr ? dynamic_cast<CMainFrame*>(host->GetMainFrame()) : nullptr;
    CToolMgr* tools = main != nullptr ? main->GetToolMgr() : nullptr;
    if (tools == nullptr) return;
    tools->SelectTool(CToolMgr::kToolModify);
    // A figure half placed, or a drag begun, is forgotten with the chart the tool worked in.
    if (std::shared_ptr<CTool> tool = tools->GetDrawToolMgr()->GetCurrentTool()) tool->ResetState();
    if (HWND bound = tools->GetToolWnd(); bound != nullptr) {
      if (CWnd* chart = CWnd::FromHandlePermanent(bound)) tools->ReleaseWnd(chart);
    }
  }
  CToolMgr* GetToolMgr(CPageViewWnd* view) override {
    IPageViewHost* host = view != nullptr ? view->GetHost() : nullptr;
    auto* main = host != nullptr ? dynamic_cast<CMainFrame*>(host->GetMainFrame()) : nullptr;
    return main != nullptr ? main->GetToolMgr() : nullptr;
  }
  // A pane outside a page view works with the tools of the main frame that owns it.
  CToolMgr* GetPaneToolMgr(CPaneWnd* pane) override {
    if (CToolMgr* tools = IPaneToolHost::GetPaneToolMgr(pane)) return tools;
    for (CWnd* wnd = pane; wnd != nullptr && wnd->GetSafeHwnd() != nullptr; wnd = wnd->GetParent())
      if (auto* main = dynamic_cast<CMainFrame*>(wnd)) return main->GetToolMgr();
    return nullptr;
  }
  // The chart takes the character when the frame's current tool works in it and would be handed
  // the key there (a tool that fits the chart, or one holding it for a figure). The chart's own
  // key handling then runs the tool once; asking the tool here as well would step it twice.
  // The selection tool takes no character unless it is dragging a drawing, so with it a code
  // typed over a clicked chart starts symbol entry.
  BOOL ToolTakesKey(CPaneFrame* frame, CWnd* toolPane, const MSG* msg) override {
    CToolMgr* tools = ToolsOf(frame);
    auto* surface = dynamic_cast<CToolPaneBase*>(toolPane);
    if (tools == nullptr || surface == nullptr || surface->GetSafeHwnd() == nullptr || msg == nullptr) return FALSE;
    CDrawToolMgr* draw = tools->GetDrawToolMgr();
    if (draw == nullptr || !draw->IsCurrentToolBoundTo(surface) || !draw->GetCurrentTool()) return FALSE;
    if (tools->GetCurrentToolType() == CMainFrame::kToolModify) return surface->IsToolCapturing();
    return surface->CanUseTool(-1) || surface->IsToolCapturing();
  }
  BOOL IsToolCapturing(CWnd* toolPane) override {
    if (auto* surface = dynamic_cast<CToolPaneBase*>(toolPane)) return surface->IsToolCapturing();
    return IsHoldingCapture(toolPane);
  }

 private:
  static CToolPaneBase* SurfaceOf(CPaneWnd* pane) {
    auto* surface = dynamic_cast<CToolPaneBase*>(CMainFrame::GetPaneToolChart(pane));
    return surface != nullptr && surface->GetSafeHwnd() != nullptr ? surface : nullptr;
  }
  static CToolMgr* ToolsOf(CPaneFrame* frame) {
    CMainFrame* main = MainFrameOf(frame);
    return main != nullptr ? main->GetToolMgr() : nullptr;
  }
};

}  // namespace

IPaneToolHost* CMainFrame::GetPaneToolHost() {
  static CFramePaneTools host;
  return &host;
}

void CMainFrame::InstallPaneToolServices() {
  PaneToolServices services;
  services.toolPane = [](CPaneWnd* pane) { return GetPaneToolChart(pane); };
  services.currentToolType = [](CPaneWnd* pane) {
    CMainFrame* main = MainFrameAround(pane);
    return main != nullptr && main->GetToolMgr() != nullptr ? main->GetToolMgr()->GetCurrentToolType() : -1;
  };
  SetPaneToolServices(std::move(services));
}

CWnd* CMainFrame::GetActiveToolPane() const {
  CgoxDoc* doc = GetCurrentDoc();
  if (doc == nullptr) return nullptr;
  if (doc->GetPageDocData() == nullptr) {
    // A view of its own (a module's chart) names its chart.
    auto* docView = dynamic_cast<CgoxView*>(GetCurrentView());
    auto* child = docView != nullptr ? dynamic_cast<CChildViewWnd*>(docView->GetHostedWnd()) : nullptr;
    CWnd* chart = child != nullptr ? child->GetToolChart() : nullptr;
    return chart != nullptr && chart->GetSafeHwnd() != nullptr ? chart : nullptr;
  }
  CPaneFrame* frame = ActivePaneFrameOf(GetCurrentView());
  return GetPaneToolChart(frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame->GetActivePane() : nullptr);
}

CWnd* CMainFrame::GetPaneToolChart(CPaneWnd* pane) {
  if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return nullptr;
  auto* kline = dynamic_cast<CKChartPaneWnd*>(pane);
  CWnd* chart = kline != nullptr && kline->GetSafeHwnd() != nullptr ? kline->GetChartWnd() : nullptr;
  // A tick pane's intraday chart, while it shows (it takes the data inspector).
  if (auto* tick = dynamic_cast<CTickPaneWnd*>(pane); tick != nullptr && tick->GetSafeHwnd() != nullptr) {
    CTickChildWnd* intraday = tick->GetChartWnd();
    chart = intraday != nullptr && intraday->GetSafeHwnd() != nullptr && intraday->IsWindowVisible() ? intraday : nullptr;
  }
  // Another pane names its tool surface itself; else its chart surface that composes its own
  // inspector lines.
  if (chart == nullptr && kline == nullptr && dynamic_cast<CTickPaneWnd*>(pane) == nullptr) chart = pane->GetChartWnd();
  if (chart == nullptr) chart = CToolPaneBase::InspectorSurfaceOf(pane);
  return chart != nullptr && chart->GetSafeHwnd() != nullptr ? chart : nullptr;
}

LRESULT CMainFrame::OnPaneToolsNotice(WPARAM wParam, LPARAM lParam) {
  CPaneFrame* frame = ActivePaneFrameOf(GetCurrentView());
  CPaneWnd* pane = frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame->GetActivePane() : nullptr;
  if (pane == nullptr || pane->GetSafeHwnd() == nullptr || GetActiveToolPane() == nullptr) return 0;
  if (HIWORD(lParam) != 0)
    if (CPaneModeSet* set = frame->GetActiveModeSet()) set->SetCurrentTool(LOWORD(lParam) != 0 ? static_cast<int>(wParam) : 0);
  pane->SendMessage(WM_PANE_MODE_CHANGED, wParam, LOWORD(lParam));
  return 0;
}

int CMainFrame::GetToolPaneKind(CWnd* pChart) {
  if (dynamic_cast<CTAChartWnd*>(pChart) != nullptr) return CToolMgr::kPaneKindKLine;
  if (dynamic_cast<CTickChartWnd*>(pChart) != nullptr) return CToolMgr::kPaneKindTick;
  if (CToolPaneBase* surface = CToolPaneBase::InspectorSurfaceOf(pChart); surface && surface == pChart)
    return surface->GetPaneKindMask();
  // Another tick window that takes the tools answers its own kind.
  auto* tick = dynamic_cast<CTickChildWnd*>(pChart);
  return tick != nullptr && (tick->AcceptsDrawingTools() || tick->OffersInspector()) ? tick->GetPaneKindMask() : 0;
}

BOOL CMainFrame::CanActivePaneUseTool(int nType) const {
  CWnd* chart = GetActiveToolPane();
  return m_pToolMgr != nullptr && chart != nullptr && m_pToolMgr->CanUseTool(nType, GetToolPaneKind(chart));
}

void CMainFrame::OnDrawToolCommand(UINT nID) {
  if (!m_pToolMgr) return;
  const int type = static_cast<int>(nID) - kCmdFirstDrawTool;
  // The page's tab keeps the tool chosen in it.
  const auto keepInTab = [this](int tool) {
    if (CPaneFrame* frame = ActivePaneFrameOf(GetCurrentView()))
      if (CPaneModeSet* set = frame->GetActiveModeSet()) set->SetCurrentTool(tool);
  };
  // A view of its own hears of the tool chosen (the Hong Kong view hands the data inspector to
  // the chart its page shows).
  const auto tellOwnView = [this, nID] {
    if (CgoxDoc* doc = GetCurrentDoc(); doc != nullptr && doc->GetPageDocData() == nullptr)
      if (auto* docView = dynamic_cast<CgoxView*>(GetCurrentView()))
        if (auto* child = dynamic_cast<CChildViewWnd*>(docView->GetHostedWnd())) child->OnToolCommand(static_cast<int>(nID));
  };
  // The current tool chosen again is put down.
  if (type != kToolModify && type == m_pToolMgr->GetCurrentToolType()) {
    CloseInspectorBar(1);
    m_pToolMgr->SelectTool(kToolModify);
    keepInTab(kToolModify);
    return;
  }
  CWnd* chart = GetActiveToolPane();
  if (chart == nullptr) {
    // The pointer works everywhere: putting a tool down (Escape, a view's own cancel) needs no
    // chart, only another tool does.
    if (type != kToolModify || m_pToolMgr->GetCurrentToolType() == kToolModify) return;
    CloseInspectorBar(1);
    m_pToolMgr->SelectTool(kToolModify);
    keepInTab(kToolModify);
    SetSplitButtonChoiceOfTool(nID);
    tellOwnView();
    return;
  }
  if (type != kToolModify && !m_pToolMgr->CanUseTool(type, GetToolPaneKind(chart))) return;
  m_pToolMgr->SelectTool(type);
  keepInTab(type);
  if (auto* pane = dynamic_cast<CToolPaneBase*>(chart)) pane->RefreshToolObjects();
  SetSplitButtonChoiceOfTool(nID);
  tellOwnView();
  chart->Invalidate(FALSE);
  if (type == kToolInspector) {
    // The bar opens beside the chart at once, at the pointer when it is over the chart.
    CPoint pt;
    ::GetCursorPos(&pt);
    chart->ScreenToClient(&pt);
    CRect rc;
    chart->GetClientRect(&rc);
    if (!rc.PtInRect(pt)) pt = rc.CenterPoint();
    InspectChart(chart, pt);
  }
}

void CMainFrame::OnUpdateDrawToolCommand(CCmdUI* pCmdUI) {
  const int type = static_cast<int>(pCmdUI->m_nID) - kCmdFirstDrawTool;
  // The pointer puts a tool down also where no chart could take one.
  const BOOL puttingDown = type == kToolModify && m_pToolMgr && m_pToolMgr->GetCurrentToolType() != kToolModify;
  pCmdUI->Enable(puttingDown || CanActivePaneUseTool(type));
  pCmdUI->SetCheck(m_pToolMgr && m_pToolMgr->GetCurrentToolType() == type ? 1 : 0);
}

// A group button's own part: the tool it shows.
void CMainFrame::OnToolGroupCommand(UINT nID) {
  const int icon = GetToolButtonIcon(nID);
  if (icon >= kCmdFirstDrawTool && icon <= kCmdLastDrawTool) PostMessage(WM_COMMAND, static_cast<WPARAM>(icon), 0);
}

void CMainFrame::OnUpdateToolGroupCommand(CCmdUI* pCmdUI) {
  const int icon = GetToolButtonIcon(pCmdUI->m_nID);
  const BOOL showsTool = icon >= kCmdFirstDrawTool && icon <= kCmdLastDrawTool;
  // The drop-down stays open to a chart that admits another tool of the group (the tick chart
  // takes the data inspector of the analysis lines' group).
  static constexpr int kGroupTools[3][8] = {{6232, 6243, 6234, 6233, 6235},
                                            {6236, 6237, 6238, 6239, 6240, 6241, 6242, 6244},
                                            {6246, 6247, 6248, 6249, 6250, 6245}};
  BOOL usable = showsTool && CanActivePaneUseTool(icon - kCmdFirstDrawTool);
  const int group = static_cast<int>(pCmdUI->m_nID) - kCmdFirstToolGroup;
  if (!usable && group >= 0 && group < 3)
    for (int cmd : kGroupTools[group])
      if (cmd != 0 && CanActivePaneUseTool(cmd - kCmdFirstDrawTool)) usable = TRUE;
  pCmdUI->Enable(showsTool && usable);
  // Checked while the current tool is one of the group's, which the button then shows.
  const int current = GetDrawToolType();
  const BOOL holds = current != kToolModify &&
                     SetSplitButtonChoice(static_cast<UINT>(kCmdFirstDrawTool + current), pCmdUI->m_nID);
  pCmdUI->SetCheck(holds ? 1 : 0);
}

int CMainFrame::GetToolButtonIcon(UINT nCommand) const {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return -1;
  for (UINT barId : kToolButtonBars) {
    CXTPToolBar* bar = bars->GetToolBar(barId);
    CXTPControl* control = bar != nullptr ? bar->GetControls()->FindControl(static_cast<int>(nCommand), FALSE, FALSE) : nullptr;
    if (control != nullptr) return control->GetIconId();
  }
  return -1;
}

BOOL CMainFrame::SetSplitButtonChoice(UINT nChosen, UINT nButton) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return FALSE;
  BOOL matched = FALSE;
  for (UINT barId : kToolButtonBars) {
    CXTPToolBar* bar = bars->GetToolBar(barId);
    auto* button = bar != nullptr ? dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(static_cast<int>(nButton), FALSE, FALSE))
                                  : nullptr;
    CXTPCommandBar* popup = button != nullptr ? button->GetCommandBar() : nullptr;
    if (popup == nullptr) continue;
    const BOOL holds = popup->GetControlCount() > 0 && popup->GetControls()->FindControl(static_cast<int>(nChosen), FALSE, TRUE) != nullptr;
    const UINT prompt = holds ? nChosen : static_cast<UINT>(button->GetIconId());
    button->SetDescription(ResourceStringFirstLine(prompt));
    if (holds && button->GetIconId() != static_cast<int>(nChosen)) {
      button->SetIconId(static_cast<int>(nChosen));
      button->RedrawParent();
    }
    matched = matched || holds;
  }
  return matched;
}

// The group button whose drop-down holds the tool's command shows that tool.
void CMainFrame::SetSplitButtonChoiceOfTool(UINT nToolCommand) {
  for (int group = kCmdFirstToolGroup; group <= kCmdLastToolGroup; ++group) SetSplitButtonChoice(nToolCommand, static_cast<UINT>(group));
}

// Before another desktop shows: the tool lets go of the chart it may work in.
int CMainFrame::DetachDrawToolForDesktopSwitch() {
  if (!m_pToolMgr) return kToolModify;
  if (CWnd* chart = GetActiveToolPane()) m_pToolMgr->SetToolWnd(chart, FALSE);
  return m_pToolMgr->GetCurrentToolType();
}

// Once the desktop shows: on a chart page the inspector goes on when its chart admits it; any
// other tool gives way to the modify tool.
void CMainFrame::RestoreDrawToolAfterDesktopSwitch(int nRemembered) {
  CWnd* chart = m_pToolMgr ? GetActiveToolPane() : nullptr;
  if (chart == nullptr) return;
  m_pToolMgr->ReleaseWnd(chart);
  // The pane hears which tool it now works with.
  if (nRemembered == kToolInspector && m_pToolMgr->CanUseTool(kToolInspector, GetToolPaneKind(chart))) {
    m_pToolMgr->SelectTool(kToolInspector);
    SendMessage(WM_PANE_MODE_CHANGED, kToolInspector, 1);
    chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } else {
    m_pToolMgr->SelectTool(kToolModify);
    SendMessage(WM_PANE_MODE_CHANGED, kToolModify, 1);
  }
}
