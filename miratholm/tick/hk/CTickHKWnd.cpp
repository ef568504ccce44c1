#include "miratholm/tick/hk/CTickHKWnd.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/hk/CHKModuleViewWnd.h"
#include "miratholm/tick/hk/CHKPageWnd.h"
#include "miratholm/tick/hk/CTabContainerWnd.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/hk/CTickKHKModuleWnd.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickHKWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickHKWnd, CTickChildWnd)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_SHOWWINDOW()
  ON_WM_CANCELMODE()
  ON_WM_DESTROY()
  ON_MESSAGE(0x603, OnToolsMsg)
END_MESSAGE_MAP()

namespace {
constexpr UINT kMsgSetSymbol = 0x601, kMsgTools = 0x603;
}  // namespace

CTickHKWnd::CTickHKWnd() = default;

CTickHKWnd::~CTickHKWnd() {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->DestroyWindow();
  else delete m_pView;
}

void CTickHKWnd::OnDestroy() {
  // The view's window goes first, and the view with it.
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->DestroyWindow();
  m_pView = nullptr;
  m_bViewCreated = FALSE;
  CTickChildWnd::OnDestroy();
}

BOOL CTickHKWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CTickChildWnd::PreCreateWindow(cs);
}

CWnd* CTickHKWnd::GetHostView() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CWnd* frame = pane ? pane->GetParent() : nullptr;
  CWnd* up = frame ? frame->GetParent() : nullptr;
  return up ? up->GetParent() : nullptr;
}

CWnd* CTickHKWnd::GetHostViewParent(CWnd* wnd) {
  auto* self = dynamic_cast<CTickHKWnd*>(wnd);
  CWnd* view = self ? self->GetHostView() : nullptr;
  if (!view || !view->GetSafeHwnd()) return nullptr;
  // A document's child view names its parent view itself; any other host's is its parent window.
  if (auto* child = dynamic_cast<CChildViewWnd*>(view)) return child->GetParentView();
  return view->GetParent();
}

void CTickHKWnd::RefreshSymbol() {
  m_pAttr = CTickChildWnd::GetStockKey();
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!m_pAttr || !pane || !pane->GetSafeHwnd() || !pane->IsWindowVisible()) return;
  // Only the pane of the page's active frame takes the keyboard.
  CPaneFrame* frame = pane->GetPaneFrame();
  if (frame && frame->IsActivePaneFrame()) pane->SetFocus();
}

BOOL CTickHKWnd::CreateView() {
  if (!m_hWnd) return FALSE;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->DestroyWindow();
  m_pView = nullptr;
  m_bViewCreated = FALSE;
  auto* view = new CHKModuleViewWnd;
  RECT client;
  GetClientRect(&client);
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this, kViewId)) {
    if (!view->GetSafeHwnd()) delete view;
    return FALSE;
  }
  m_pView = view;
  RefreshSymbol();
  m_pView->SetHostAttr(m_pAttr);
  m_pView->OnInitialUpdate();
  m_bViewCreated = TRUE;
  return TRUE;
}

void CTickHKWnd::OnShowChanged(BOOL show) {
  if (show && !m_bViewCreated) {
    CreateView();
    if (m_hWnd) Invalidate(TRUE);
  } else {
    m_pAttr = nullptr;
    // A tool bound to the page's chart lets go of it.
    CTickPaneWnd* pane = FindOwnerTickPane();
    CTickChildWnd* chart = pane ? pane->GetChartWnd() : nullptr;
    if (chart && (dynamic_cast<CTickChartHKModuleWnd*>(chart) || dynamic_cast<CTickKHKModuleWnd*>(chart)))
      if (CDrawToolMgr* mgr = GetToolMgr()) mgr->ReleaseWnd(chart);
  }
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->OnActivateFrame(show);
}

void CTickHKWnd::OnSymbolChanged() {
  m_pAttr = CTickChildWnd::GetStockKey();
  if (!m_pAttr || !m_pView || !m_pView->GetSafeHwnd()) return;
  m_pView->SetHostAttr(m_pAttr);
  CString id;
  m_pAttr->GetID(id);
  m_pView->SendMessage(kMsgSetSymbol, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(id)), 0);
}

void CTickHKWnd::OnSettingsChanged() {
  // The page keeps its own settings; it takes the pane's fonts.
  if (m_pView && m_pView->GetPageWnd()) m_pView->ApplyFontChange();
}

void CTickHKWnd::OnColorSchemeChanged() {
  RefreshSymbol();
  if (m_hWnd) Invalidate(TRUE);
}

void CTickHKWnd::RedrawNow() {
  if (m_pView && m_pView->GetPageWnd()) m_pView->GetPage().RefreshAll();
}

void CTickHKWnd::DrawBackground(CDC* dc, int scale) {
  // Only a pane printed as part of its page prints the hosted page.
  if (!dc || !GetTickModeData() || !m_pScheme || !dynamic_cast<CPageViewWnd*>(GetHostView())) return;
  if (!m_pView || !m_pView->GetPageWnd()) return;
  m_pView->DrawInto(dc, scale);
}

void CTickHKWnd::OnToolsEnabled(BOOL enable) {
  if (!enable || !m_pView || !m_pView->GetPageWnd()) return;
  m_pView->GetPage().SendMessage(kMsgTools, 13, enable);
}

BOOL CTickHKWnd::ForwardToolsEnable(WPARAM wParam, LPARAM lParam) {
  if (!m_pView || !m_pView->GetPageWnd()) return FALSE;
  m_pView->GetPage().SendMessage(kMsgTools, wParam, lParam);
  return TRUE;
}

void CTickHKWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->MoveWindow(0, 0, cx, cy, TRUE);
}

void CTickHKWnd::OnLButtonDown(UINT flags, CPoint pt) {
  CPoint at = pt;
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && pane->GetSafeHwnd()) {
    ClientToScreen(&at);
    pane->ScreenToClient(&at);
    pane->PostMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  }
  CTickChildWnd::OnLButtonDown(flags, at);
}

void CTickHKWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(WM_KEYDOWN, key, 0);
}

void CTickHKWnd::OnSetFocus(CWnd*) {
  if (CTickPaneWnd* pane = FindOwnerTickPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

// The page's chart shows and hides with this window: when it is the pane's chart, the pane
// binds the tools to it or lets them go.
void CTickHKWnd::OnShowWindow(BOOL show, UINT status) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CTickChildWnd* chart = pane ? pane->GetChartWnd() : nullptr;
  if (chart && m_pView && m_pView->GetPageWnd()) {
    // This window is not visible yet while it is being shown: the page's chart is the one that
    // shows within the page, whatever its ancestors do.
    CHKPageWnd& page = m_pView->GetPage();
    auto shows = [](CWnd* w) { return w && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE) != 0; };
    CTickChildWnd* own = page.GetActiveChart();
    if (!shows(own)) {
      auto* tabs = dynamic_cast<CTabContainerWnd*>(page.GetModule(8));
      own = tabs ? tabs->GetCurWnd() : nullptr;  // the second container's shown tab
    }
    if (shows(own) && own == chart) pane->OnChartChildShown(chart, show);
  }
  CWnd::OnShowWindow(show, status);
}

void CTickHKWnd::OnCancelMode() { CToolPaneBase::OnCancelMode(); }

LRESULT CTickHKWnd::OnToolsMsg(WPARAM, LPARAM lParam) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (lParam == 1 && pane && pane->GetChartWnd()) pane->SetActiveChartWnd(this);
  return 0;
}
