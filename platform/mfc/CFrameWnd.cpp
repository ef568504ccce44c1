#include "platform/mfc/CFrameWnd.h"

#include "platform/mfc/CControlBar.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

std::atomic<const AFX_VIEW_ROUTING*> g_viewRouting{nullptr};

// Menu-item flags of WM_MENUSELECT.
constexpr UINT kMenuSeparator = 0x0800;
constexpr UINT kMenuPopup = 0x0010;

// Whether hWndChild is hWndParent or hangs below it through parents and owners.
bool IsDescendantOf(HWND hWndParent, HWND hWndChild) {
  while (hWndChild != nullptr) {
    if (hWndChild == hWndParent) return true;
    hWndChild = (::GetWindowLongA(hWndChild, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWndChild)
                                                                    : ::GetWindow(hWndChild, GW_OWNER);
  }
  return false;
}

}  // namespace

void AFXAPI AfxSetViewRouting(const AFX_VIEW_ROUTING* pRouting) { g_viewRouting.store(pRouting); }
const AFX_VIEW_ROUTING* AFXAPI AfxGetViewRouting() { return g_viewRouting.load(); }

CFrameWnd::CFrameWnd()
    : m_pFloatingFrameClass(nullptr),
      m_nIdleFlags(0),
      m_bAutoMenuEnable(TRUE),
      m_nWindow(-1),
      m_nIDHelp(0),
      m_nIDTracking(0),
      m_nIDLastMessage(0),
      m_nShowDelay(-1),
      m_pViewActive(nullptr),
      m_hAccelTable(nullptr),
      m_bInRecalcLayout(FALSE),
      m_pNextFrameWnd(nullptr),
      m_cModalStack(0),
      m_phWndDisable(nullptr) {
  // The thread's frames get command-UI updates at idle.
  if (AfxThreadState* s = AfxGetThreadState()) {
    m_pNextFrameWnd = s->pFrameList;
    s->pFrameList = this;
  }
}

CFrameWnd::~CFrameWnd() {
  if (AfxThreadState* s = AfxGetThreadState()) {
    for (CFrameWnd** pp = &s->pFrameList; *pp != nullptr; pp = &(*pp)->m_pNextFrameWnd) {
      if (*pp == this) {
        *pp = m_pNextFrameWnd;
        break;
      }
    }
  }
  // Bars that outlive their frame (members of another object, floating in their own frame) must
  // not reach back into it.
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
    static_cast<CControlBar*>(m_listControlBars.GetNext(pos))->m_pDockSite = nullptr;
  delete[] m_phWndDisable;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = nullptr;
  if (lpszMenuName != nullptr) {
    // A frame that asked for a menu and would silently come up without one is worse than a
    // failure the caller sees.
    hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
    if (hMenu == nullptr) {
      PostNcDestroy();
      return FALSE;
    }
  }
  m_strTitle = lpszWindowName;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, AfxRectExtent(rect.left, rect.right),
                AfxRectExtent(rect.top, rect.bottom), pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, hMenu,
                (LPVOID)pContext)) {
    if (hMenu != nullptr) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFull;
  if (strFull.LoadString(nIDResource)) {
    int nl = strFull.Find('\n');
    m_strTitle = nl >= 0 ? strFull.Left(nl) : strFull;
  }
  // A frame with its own icon gets a class of its own, as the framework makes one per icon.
  LPCTSTR lpszClass = nullptr;
  if (HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)))
    lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                    (HBRUSH)(INT_PTR)(COLOR_WINDOW + 1), hIcon);
  CString strTitle = m_strTitle;
  // The frame's menu and accelerators go by its resource id. Frames whose program registered
  // neither come up without them (the program defines its menus in code, not in resources).
  LPCTSTR lpszMenu = nullptr;
  if (HMENU probe = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource))) {
    ::DestroyMenu(probe);
    lpszMenu = MAKEINTRESOURCEA(nIDResource);
  }
  if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext)) return FALSE;
  if (m_hAccelTable == nullptr)
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                       (HBRUSH)(INT_PTR)(COLOR_WINDOW + 1), nullptr);
    if (cs.lpszClass == nullptr) return FALSE;
  }
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CFrameWnd::IsFrameWnd() const { return TRUE; }
void CFrameWnd::PostNcDestroy() { delete this; }  // frames live on the heap and go with their window
void CFrameWnd::OnSetPreviewMode(BOOL, void*) {}

// ---- Views ------------------------------------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  m_pViewActive = nullptr;  // nothing is active while the old view lets go
  if (pViewOld != nullptr && r != nullptr && r->pfnActivateView != nullptr)
    r->pfnActivateView(pViewOld, FALSE, pViewNew, pViewOld);
  // The old view's deactivation may have chosen another view: that one stays.
  if (m_pViewActive != nullptr) return;
  m_pViewActive = pViewNew;
  if (pViewNew != nullptr && bNotify && r != nullptr && r->pfnActivateView != nullptr)
    r->pfnActivateView(pViewNew, TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (m_pViewActive == nullptr || r == nullptr || r->pfnGetDocument == nullptr) return nullptr;
  return r->pfnGetDocument(m_pViewActive);
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active view first (it passes on to its document), then the frame, then the application.
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (m_pViewActive != nullptr && r != nullptr && r->pfnRouteCmd != nullptr &&
      r->pfnRouteCmd(m_pViewActive, nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (pContext != nullptr && r != nullptr && r->pfnCreateClient != nullptr)
    return r->pfnCreateClient(this, lpcs, pContext);
  return TRUE;
}

// ---- Layout -----------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= (idleLayout | (bNotify ? idleNotify : 0)); }

// ---- Showing ----------------------------------------------------------------------------------

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) {
    if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic()) nCmdShow = SW_RESTORE;
  }
  BringToTop(nCmdShow);
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    BringToTop(nCmdShow);
  }
}

void CFrameWnd::BringToTop(int nCmdShow) {
  // Only the ways of showing that activate bring the frame up.
  if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA &&
      nCmdShow != SW_SHOWNOACTIVATE) {
    HWND hWndLastPop = ::GetLastActivePopup(m_hWnd);
    ::BringWindowToTop(hWndLastPop != nullptr ? hWndLastPop : m_hWnd);
  }
}

void CFrameWnd::BeginModalState() {
  if (m_cModalStack++ > 0) return;
  CWnd* pTop = GetTopLevelParent();
  if (pTop == nullptr) return;
  // Every enabled top-level window of the program under this frame's top-level window, unless
  // it asks to stay enabled (WM_DISABLEMODAL answered non-zero).
  std::vector<HWND> disabled;
  for (HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (::IsWindowEnabled(hWnd) && CWnd::FromHandlePermanent(hWnd) != nullptr && IsDescendantOf(pTop->m_hWnd, hWnd) &&
        ::SendMessageA(hWnd, WM_DISABLEMODAL, 0, 0) == 0)
      disabled.push_back(hWnd);
  }
  delete[] m_phWndDisable;
  m_phWndDisable = new HWND[disabled.size() + 1];
  for (size_t i = 0; i < disabled.size(); ++i) {
    m_phWndDisable[i] = disabled[i];
    ::EnableWindow(disabled[i], FALSE);
  }
  m_phWndDisable[disabled.size()] = nullptr;
}

void CFrameWnd::EndModalState() {
  if (m_cModalStack == 0 || --m_cModalStack > 0) return;
  if (m_phWndDisable != nullptr) {
    for (HWND* p = m_phWndDisable; *p != nullptr; ++p) {
      if (::IsWindow(*p)) ::EnableWindow(*p, TRUE);
    }
    delete[] m_phWndDisable;
    m_phWndDisable = nullptr;
  }
}

// ---- Title ------------------------------------------------------------------------------------

void CFrameWnd::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
CString CFrameWnd::GetTitle() const { return m_strTitle; }

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDocument = GetActiveDocument();
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (bAddToTitle && pDocument != nullptr && r != nullptr && r->pfnGetDocumentTitle != nullptr) {
    CString title = r->pfnGetDocumentTitle(pDocument);
    UpdateFrameTitleForDocument(title);
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString text;
  char number[16] = "";
  if (m_nWindow > 0) std::snprintf(number, sizeof(number), ":%d", m_nWindow);
  if (GetStyle() & FWS_PREFIXTITLE) {
    // "Document:2 - Application"
    if (lpszDocName != nullptr) {
      text += lpszDocName;
      text += number;
      text += " - ";
    }
    text += m_strTitle;
  } else {
    // "Application - Document:2"
    text += m_strTitle;
    if (lpszDocName != nullptr) {
      text += " - ";
      text += lpszDocName;
      text += number;
    }
  }
  CString current;
  GetWindowText(current);
  if (current != text) SetWindowText(text);
}

// ---- Message bar ------------------------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText); }
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  // A command's string is "status text\ntool tip": the bar shows the part before the line break.
  if (rMessage.LoadString(nID)) {
    int nl = rMessage.Find('\n');
    if (nl >= 0) rMessage = rMessage.Left(nl);
  } else {
    rMessage.Empty();
  }
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT nIDLast = m_nIDLastMessage;
  m_nFlags &= ~WF_NOPOPMSG;
  if (CWnd* pMessageBar = GetMessageBar()) {
    CString strMessage;
    LPCTSTR lpsz = nullptr;
    if (lParam != 0) {
      lpsz = reinterpret_cast<LPCTSTR>(lParam);
    } else if (wParam != 0) {
      GetMessageString((UINT)wParam, strMessage);
      lpsz = strMessage;
    }
    pMessageBar->SetWindowText(lpsz != nullptr ? lpsz : "");
    if (CFrameWnd* pFrame = pMessageBar->GetParentFrame()) {
      pFrame->m_nIDLastMessage = (UINT)wParam;
      pFrame->m_nIDTracking = (UINT)wParam;
    }
  }
  m_nIDLastMessage = (UINT)wParam;
  m_nIDTracking = (UINT)wParam;
  return (LRESULT)nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  if (m_nFlags & WF_NOPOPMSG) return 0;
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU) {
  CFrameWnd* pFrame = GetTopLevelFrame();
  if (pFrame == nullptr) pFrame = this;
  if (nFlags == 0xFFFF) {
    // The menu closed: back to the idle text now.
    m_nFlags &= ~WF_NOPOPMSG;
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
  } else if (nItemID == 0 || (nFlags & (kMenuSeparator | kMenuPopup))) {
    m_nIDTracking = 0;
  } else {
    m_nIDTracking = nItemID;  // shown at the next idle update
  }
  pFrame->m_nFlags |= WF_NOPOPMSG;
}

// ---- Messages ---------------------------------------------------------------------------------

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, pContext)) return -1;
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

void CFrameWnd::OnDestroy() { CWnd::OnDestroy(); }

void CFrameWnd::OnClose() {
  CDocument* pDocument = GetActiveDocument();
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (pDocument != nullptr && r != nullptr && r->pfnCanCloseFrame != nullptr && !r->pfnCanCloseFrame(this, pDocument))
    return;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    // Closing the main window ends the program: the documents are asked first.
    if (pDocument == nullptr && !pApp->SaveAllModified()) return;
    pApp->HideApplication();
    pApp->CloseAllDocuments(FALSE);
    // Closing the documents may have closed this frame with them.
    if (pApp->m_pMainWnd == nullptr) return;
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // The active view paints all of the client area; only a frame without one is erased.
  if (m_pViewActive != nullptr) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (m_pViewActive != nullptr && r != nullptr && r->pfnViewWnd != nullptr) {
    if (CWnd* pView = r->pfnViewWnd(m_pViewActive)) {
      pView->SetFocus();
      return;
    }
  }
  CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  CView* pActiveView = GetActiveView();
  if (pActiveView == nullptr) {
    if (CFrameWnd* pActiveFrame = GetActiveFrame()) pActiveView = pActiveFrame->GetActiveView();
  }
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  if (pActiveView != nullptr && r != nullptr) {
    // Coming back to the frame re-activates its view; every change is told to the view.
    if (nState != WA_INACTIVE && !bMinimized && r->pfnActivateView != nullptr)
      r->pfnActivateView(pActiveView, TRUE, pActiveView, pActiveView);
    if (r->pfnActivateFrame != nullptr) r->pfnActivateFrame(pActiveView, nState, this);
  }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleLayout) {
    RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    UpdateWindow();
  }
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  m_nIdleFlags = 0;
  return 0;
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
  OnInitMenuPopup(CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam) != 0);
  return 0;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT /*nIndex*/, BOOL bSysMenu) {
  if (bSysMenu || pPopupMenu == nullptr) return;
  CCmdUI state;
  state.m_pMenu = pPopupMenu;
  state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
    state.m_nID = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
    if (state.m_nID == 0) continue;  // a separator
    if (state.m_nID == (UINT)-1) {
      // A sub-menu item answers for its first command, but is never greyed for want of a handler.
      CMenu* pSub = pPopupMenu->GetSubMenu((int)state.m_nIndex);
      if (pSub == nullptr) continue;
      state.m_nID = pSub->GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
      state.m_pSubMenu = pSub;
      state.DoUpdate(this, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // An update handler may have added or removed items.
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
  }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Keys of the frame's accelerator table become commands of the frame.
  if (m_hAccelTable != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
      ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
    return TRUE;
  return FALSE;
}
