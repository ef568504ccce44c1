#include "miratholm/frame/ToolMgr.h"

#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/frame/MainFrame.h"

namespace {

// The pane masks of the tools: the modify tool works on every chart surface, the data inspector
// also on tick charts, the drawing tools on price charts only.
constexpr int kMaskModify = 0x3417;
constexpr int kMaskInspector = 0x3007;
constexpr int kMaskDrawing = 0x3006;

}  // namespace

BOOL CToolMgr::CreateTools(CMainFrame* pFrame) {
  if (pFrame == nullptr) return FALSE;
  if (m_pFrame != nullptr) return TRUE;
  m_pFrame = pFrame;
  m_nCurrent = kToolModify;
  m_hToolWnd = nullptr;
  // The frame tells the tools which chart is the active pane's and shows their status texts.
  m_draw.isActivePane = [pFrame](CWnd* chart) {
    CWnd* active = pFrame->GetActiveToolPane();
    return active != nullptr && chart != nullptr && active->GetSafeHwnd() == chart->GetSafeHwnd();
  };
  m_draw.hideInspectorBar = [this] { HideInspectorBar(); };
  m_draw.showInspectorBar = [pFrame](BOOL show) {
    CInspectBar* bar = pFrame->GetInspectBar();
    if (bar != nullptr && bar->GetSafeHwnd()) pFrame->ShowControlBar(bar, show, FALSE);
  };
  // A chart surface moves the inspector that works in it (to its newest bar, by a key step).
  m_draw.inspectAt = [this, pFrame](CToolPaneBase* chart, int area, const CToolChartPos& pos) {
    if (m_nCurrent == kToolInspector && IsCurrentToolBoundTo(chart)) pFrame->InspectSurface(chart, area, pos, nullptr);
  };
  // The inspector tool hands the bar the lines it took from a chart surface.
  m_draw.showInspectorLines = [pFrame](CToolPaneBase* chart, const CToolChartPos& pos, int freq, int area,
                                       const std::vector<CToolInspectLine>& lines, BOOL move, BOOL show) {
    return pFrame->ShowInspectorLines(chart, pos, freq, area, lines, move, show);
  };
  m_draw.showStatus = [pFrame](const CString& text) {
    if (!pFrame->GetSafeHwnd()) return;
    if (text.IsEmpty()) pFrame->SetMessageText(static_cast<UINT>(0xE001));
    else pFrame->SetMessageText(text);
  };
  return m_draw.CreateTools(pFrame);
}

int CToolMgr::GetPaneMask(int nType) {
  if (!IsTool(nType)) return 0;
  if (ReportedType(nType) == kToolModify) return kMaskModify;
  return nType == kToolInspector ? kMaskInspector : kMaskDrawing;
}

BOOL CToolMgr::ToolFitsPane(int nToolMask, int nPaneKind) {
  if (nToolMask == 0) return FALSE;
  // A tool bound to one family of charts needs a chart of that family.
  switch (nToolMask & 0x3400) {
    case 0x1000:
      if ((nPaneKind & 0x1000) == 0) return FALSE;
      break;
    case 0x2000:
      if ((nPaneKind & 0x2000) == 0) return FALSE;
      break;
    case 0x400:
      if ((nPaneKind & 0x400) == 0) return FALSE;
      break;
    default: break;
  }
  // Every low kind bit of the chart must be one the tool knows.
  return (nPaneKind & ~nToolMask & 0xFF) == 0;
}

BOOL CToolMgr::CanUseTool(int nType, int nPaneKind) const {
  return ToolFitsPane(GetPaneMask(nType < 0 ? m_nCurrent : nType), nPaneKind);
}

BOOL CToolMgr::SelectTool(int nType) {
  const BOOL known = IsTool(nType);
  const int key = known ? nType : kToolModify;
  if (key == m_nCurrent) return known;
  const int old = m_nCurrent;
  m_nCurrent = key;
  m_draw.SelectTool(key);
  // The bar showed the inspector's lines: another tool has none to show.
  if (old == kToolInspector) HideInspectorBar();
  return known;
}

void CToolMgr::SetToolWnd(CWnd* pWnd, BOOL bAttach) {
  HWND h = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
  if (h == nullptr || !::IsWindow(h)) return;
  if (bAttach) m_hToolWnd = h;
  else if (m_hToolWnd == h) m_hToolWnd = nullptr;
  if (auto* chart = dynamic_cast<CToolPaneBase*>(pWnd)) m_draw.SetToolWnd(chart, bAttach);
}

BOOL CToolMgr::IsCurrentToolBoundTo(CWnd* pWnd) const {
  return pWnd != nullptr && m_hToolWnd != nullptr && pWnd->GetSafeHwnd() == m_hToolWnd;
}

void CToolMgr::ReleaseWnd(CWnd* pWnd) {
  if (!IsCurrentToolBoundTo(pWnd)) return;
  m_hToolWnd = nullptr;
  if (auto* chart = dynamic_cast<CToolPaneBase*>(pWnd)) m_draw.SetToolWnd(chart, FALSE);
  // A drag the chart holds ends with the tool's hold on it.
  if (::GetCapture() == pWnd->GetSafeHwnd()) ::ReleaseCapture();
  if (m_nCurrent == kToolInspector) HideInspectorBar();
}

void CToolMgr::RefreshToolWindow() {
  if (m_hToolWnd != nullptr && !::IsWindow(m_hToolWnd)) m_hToolWnd = nullptr;
}

void CToolMgr::HideInspectorBar() {
  if (m_pFrame == nullptr) return;
  CInspectBar* bar = m_pFrame->GetInspectBar();
  if (bar != nullptr && bar->GetSafeHwnd()) bar->SendMessage(CInspectBar::kMsgToolChanged, 0, 0);
}
