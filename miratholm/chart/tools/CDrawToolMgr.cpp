/*
 * Holds the tool objects of one frame window and passes the mouse, key, cursor, paint and data
 * calls of its charts to the tool that is current. CreateTools must run first: it fills the map
 * and then enters the manager in a registry keyed by window handle, where FromWindow finds it by
 * climbing from a chart. The bound chart is kept as a window handle and turned back into an object
 * at each use, so a destroyed chart reads as none. When no tool is registered under the current
 * type, the forwarding calls do nothing or give a not-handled result.
 */
#include "miratholm/chart/tools/CDrawToolMgr.h"

#include "miratholm/chart/tools/CToolPaneBase.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/input.h"

namespace {

// The frames' managers by window, so that a chart finds the one of its frame.
std::map<HWND, CDrawToolMgr*>& Registry() {
  static std::map<HWND, CDrawToolMgr*> r;
  return r;
}

// The order in which the tools are made.
constexpr int kCreationOrder[] = {0, 1, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 20, 15, 16, 17, 18, 19};

}  // namespace

const int CDrawToolMgr::kHeldKeys[16] = {0x41, 0x61, 0x4C, 0x6C, 0x21, 0x5A, 0x7A, 0x3E,
                                         0x22, 0x53, 0x73, 0x4B, 0x6B, 0x58, 0x78, 0x3C};
std::function<BOOL(int)> CDrawToolMgr::keyDown;

// Erases the entry only while it still names this manager: if another one registered the same
// window later, that entry stays.
CDrawToolMgr::~CDrawToolMgr() {
  auto it = Registry().find(m_hOwner);
  if (it != Registry().end() && it->second == this) Registry().erase(it);
}

BOOL CDrawToolMgr::CreateTools(CWnd* owner) {
  if (!owner) return FALSE;
  // A second call keeps the first owner and its tools.
  if (!m_tools.empty()) return TRUE;
  m_pOwner = owner;
  m_hOwner = owner->GetSafeHwnd();
  for (int key : kCreationOrder)
    if (std::shared_ptr<CTool> tool = CreateDrawTool(key)) m_tools[key] = tool;
  // The map runs by rising key, so the resets go 0, 1, 2 and on, although tool 12 was made before
  // tool 2.
  for (auto& [key, tool] : m_tools) {
    tool->SetMgr(this);
    if (!tool->ResetState()) return FALSE;
  }
  // Registration comes last, so FromWindow cannot hand out a manager whose tools have not all been
  // reset.
  if (m_hOwner) Registry()[m_hOwner] = this;
  return TRUE;
}

CDrawToolMgr* CDrawToolMgr::FromWindow(CWnd* wnd) {
  HWND h = wnd ? wnd->GetSafeHwnd() : nullptr;
  while (h) {
    auto it = Registry().find(h);
    if (it != Registry().end()) return it->second;
    HWND parent = ::GetParent(h);
    // GetParent gives null for an overlapped window even when it has an owner; asking for the
    // owner lets the climb go on from a floating window to its frame.
    if (!parent) parent = ::GetWindow(h, GW_OWNER);
    h = parent;
  }
  return nullptr;
}

std::shared_ptr<CTool> CDrawToolMgr::FindTool(int type) const {
  auto it = m_tools.find(type);
  return it == m_tools.end() ? nullptr : it->second;
}

int CDrawToolMgr::GetCurrentToolType() const {
  std::shared_ptr<CTool> t = GetCurrentTool();
  return t ? t->GetToolType() : 0;
}

BOOL CDrawToolMgr::SelectTool(int type) {
  if (type == m_nCurType) return TRUE;
  // The old tool is switched off while it is still the current one, and the new one is switched on
  // after the type has changed. A type with no tool is accepted too and leaves no current tool.
  if (std::shared_ptr<CTool> old = GetCurrentTool()) old->Activate(FALSE);
  m_nCurType = type;
  if (std::shared_ptr<CTool> now = GetCurrentTool()) now->Activate(TRUE);
  return TRUE;
}

CToolPaneBase* CDrawToolMgr::GetBoundWnd() const {
  if (!m_hBoundWnd || !::IsWindow(m_hBoundWnd)) return nullptr;
  return dynamic_cast<CToolPaneBase*>(CWnd::FromHandlePermanent(m_hBoundWnd));
}

BOOL CDrawToolMgr::BindTool(CToolPaneBase* chart) {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  if (!tool || !chart || !::IsWindow(chart->GetSafeHwnd())) return FALSE;
  tool->AttachWnd(chart, TRUE);
  // Points are reset only when no live chart was bound. Charts bind again at each button press,
  // and a reset there would lose the first anchor of a figure that needs a second press.
  if (!GetBoundWnd()) {
    if (auto* base = dynamic_cast<CBaseTool*>(tool.get())) base->ResetPoints();
  }
  m_hBoundWnd = chart->GetSafeHwnd();
  return TRUE;
}

void CDrawToolMgr::SetToolWnd(CToolPaneBase* chart, BOOL attach) {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  if (!tool || !chart || !::IsWindow(chart->GetSafeHwnd())) return;
  auto* base = dynamic_cast<CBaseTool*>(tool.get());
  CClientDC dc(chart);
  if (attach) {
    if (base) base->ResetPoints();
    m_hBoundWnd = chart->GetSafeHwnd();
  }
  tool->AttachWnd(chart, attach);
  // On detaching, the erase has to come before ResetPoints below, since it needs the points the
  // feedback was drawn with.
  tool->DrawTracking(chart, &dc, !attach);
  if (!attach) {
    if (m_hBoundWnd == chart->GetSafeHwnd()) m_hBoundWnd = nullptr;
    if (base) base->ResetPoints();
  }
}

void CDrawToolMgr::ReleaseWnd(CToolPaneBase* chart) {
  if (!chart) return;
  SetToolWnd(chart, FALSE);
  std::shared_ptr<CTool> tool = GetCurrentTool();
  if (tool && ::GetCapture() == chart->GetSafeHwnd()) tool->EndDrag();
  if (m_nCurType == kToolInspector && hideInspectorBar) hideInspectorBar();
}

BOOL CDrawToolMgr::IsCurrentToolBoundTo(CToolPaneBase* chart) const {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  return tool && chart && tool->IsAttachedTo(chart);
}

int CDrawToolMgr::GetToolArea(CToolPaneBase* chart) const {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  return tool ? tool->GetAreaIndex(chart) : -1;
}

int CDrawToolMgr::OnMouseMessage(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  if (!tool) return kToolNotHandled;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN) {
    for (int key : kHeldKeys) {
      // The high bit of the key state means down at this moment. The first match in the table
      // wins, and the key is cleared after the message, so it holds for one button event.
      const BOOL down = keyDown ? keyDown(key) : (::GetAsyncKeyState(key) & 0x8000) != 0;
      if (down) {
        tool->SetHeldKey(key);
        break;
      }
    }
  }
  const int code = tool->OnMouseMsg(chart, message, flags, x, y);
  if (!::GetCapture()) tool->OnSetCursor(chart, HTCLIENT, message);
  tool->SetHeldKey(0);
  return code;
}

int CDrawToolMgr::OnKeyMessage(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  return tool ? tool->OnKeyMsg(chart, message, key, repeat, flags) : kToolNotHandled;
}

BOOL CDrawToolMgr::OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  return tool ? tool->OnSetCursor(chart, hit, message) : FALSE;
}

void CDrawToolMgr::AbortTracking(CToolPaneBase* chart) {
  if (std::shared_ptr<CTool> tool = GetCurrentTool()) tool->AbortTracking(chart);
}

void CDrawToolMgr::DrawToolFeedback(CToolPaneBase* chart, CDC* dc, BOOL erase) {
  if (std::shared_ptr<CTool> tool = GetCurrentTool()) tool->DrawTracking(chart, dc, erase);
}

void CDrawToolMgr::DrawObject(int type, CToolPaneBase* chart, CDC* dc, const CToolObject* obj, CRgn* clip) {
  std::shared_ptr<CTool> tool = FindTool(type);
  // Type 0 without an object: the selection tool draws the handles of its selected object.
  if (!tool || (!obj && type != kToolModify)) return;
  tool->DrawObject(chart, dc, obj ? *obj : CToolObject(), clip);
}

void CDrawToolMgr::InspectAt(CToolPaneBase* chart, int area, const CToolChartPos& pos) {
  if (chart && inspectAt) inspectAt(chart, area, pos);
}

void CDrawToolMgr::RefreshStatusText(CToolPaneBase* chart) {
  std::shared_ptr<CTool> tool = GetCurrentTool();
  if (tool && chart) tool->RefreshStatusText(chart);
}

void CDrawToolMgr::RefreshAfterData(CToolPaneBase* chart, BOOL full) {
  if (std::shared_ptr<CTool> tool = GetCurrentTool()) tool->RefreshAfterData(chart, full);
}
