#include "miratholm/tick/hk/CTickKHKModuleWnd.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickKHKModuleWnd, CTickKWnd)

BEGIN_MESSAGE_MAP(CTickKHKModuleWnd, CTickKWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_SHOWWINDOW()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {
// Sent to the enclosing tick pane when the module shows: the data inspector may work here.
constexpr UINT kMsgChartShown = 0x603;
constexpr UINT kCmdFreqFirst = 8602, kCmdFreqLast = 8616;
}  // namespace

CWnd* CTickKHKModuleWnd::GetOwnerWnd() { return CTickNoToolChildWnd::FindHostingTickPane(this); }

BOOL CTickKHKModuleWnd::HasLiveActiveView() {
  auto* top = dynamic_cast<CFrameWnd*>(FindOwnerFrame(this));
  CFrameWnd* child = top ? top->GetActiveFrame() : nullptr;
  if (!child || !child->GetActiveDocument()) return FALSE;
  auto* view = dynamic_cast<CgoxView*>(child->GetActiveView());
  CWnd* hosted = view ? view->GetHostedWnd() : nullptr;
  return hosted && ::IsWindow(hosted->GetSafeHwnd());
}

void CTickKHKModuleWnd::OnToolsEnabled(BOOL enable) {
  if (!enable) return;
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  int close = 0, date = 0, time = 0;
  if (!key || !model || !model->GetEdgeBar(key, &close, &date, &time, TRUE)) return;
  BindCurrentTool();
  NotifyToolLastValue(1, close, date, time);
  RefreshToolAfterData(TRUE);
}

BOOL CTickKHKModuleWnd::CanUseTool(int type) {
  CDrawToolMgr* mgr = GetToolMgr();
  std::shared_ptr<CTool> tool = mgr ? (type < 0 ? mgr->GetCurrentTool() : mgr->FindTool(type)) : nullptr;
  if (!tool || !HasLiveActiveView()) return FALSE;
  const int t = tool->GetPaneMask(), p = GetPaneKindMask();
  switch (t & 0x3400) {
    case 0x1000: if (!(p & 0x1000)) return FALSE; break;
    case 0x2000: if (!(p & 0x2000)) return FALSE; break;
    case 0x400: if (!(p & 0x400)) return FALSE; break;
    default: break;
  }
  return (p & ~t & 0xFF) == 0 && t != 0;
}

BOOL CTickKHKModuleWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id < kCmdFreqFirst || id > kCmdFreqLast) return CTickKWnd::OnCommand(wParam, lParam);
  CDrawToolMgr* mgr = GetToolMgr();
  const BOOL bound = mgr && mgr->IsCurrentToolBoundTo(this);
  if (bound) ReleaseTool();
  const BOOL done = CTickKWnd::OnCommand(wParam, lParam);
  if (bound) BindCurrentTool();
  // The tool bound here starts on the newest bar of the new frequency and follows it.
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  int close = 0, date = 0, time = 0;
  if (mgr && (bound || mgr->IsCurrentToolBoundTo(this)) && key && model && model->GetEdgeBar(key, &close, &date, &time, TRUE)) {
    NotifyToolLastValue(1, close, date, time);
    RefreshToolAfterData(TRUE);
    SetFollowLastBar(TRUE);
  }
  Invalidate(TRUE);
  return done;
}

BOOL CTickKHKModuleWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  POINT pt;
  ::GetCursorPos(&pt);
  RECT rc;
  GetWindowRect(&rc);
  if (pt.x < rc.left || pt.x >= rc.right || pt.y < rc.top || pt.y >= rc.bottom)
    return CToolPaneBase::OnSetCursor(wnd, hit, message);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CTickKHKModuleWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // The frequency button is a window of its own: its clicks never come here.
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr) return;
  // The manager names no tool type for the inspector: it says apart that it is chosen.
  const BOOL inspector = mgr->IsInspectorSelected();
  auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd());
  if (host) {
    CTickChildWnd* chart = host->GetChartWnd();
    if (chart != this) {
      if (chart && chart->GetSafeHwnd() && inspector) {
        // The inspector leaves the page's other chart, which repaints without its marks when
        // the inspector was working there.
        const BOOL bound = mgr->IsCurrentToolBoundTo(chart);
        chart->ReleaseTool();
        if (bound) chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
      Default();
    }
    host->SetActiveChartWnd(this);
  }
  if (inspector) {
    BindCurrentTool();
    Invalidate(FALSE);
  }
  CToolPaneBase::OnLButtonDown(flags, pt);
}

void CTickKHKModuleWnd::OnShowWindow(BOOL show, UINT status) {
  auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd());
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (host && pane) {
    // A page inside another tick pane: the outer pane's tools take this chart.
    if (host->GetChartWnd() != pane->GetChartWnd()) host->SetActiveChartWnd(this);
    // Shown, the page's tab container hands the tools to it.
    if (show && pane->GetSafeHwnd()) pane->SendMessage(kMsgChartShown, 13, 1);
    if (!pane->GetChartWnd()) ReleaseTool();
  }
  CWnd::OnShowWindow(show, status);
}

void CTickKHKModuleWnd::OnMouseMove(UINT flags, CPoint pt) {
  auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd());
  if (host && host->GetChartWnd() == this) CToolPaneBase::OnMouseMove(flags, pt);
}
