/*
 * Runs a multiple-document frame and its child windows on top of the system's MDICLIENT window.
 * The main frame creates that client and keeps its handle, and most operations are messages sent
 * to it. A child is created by asking the client, which is why its creation data travels inside an
 * MDICREATESTRUCT and is unpacked again in OnCreate. Commands go to the active child before the
 * frame, and title changes go from the child to the frame. The client must exist before a child
 * can be created.
 */
#include "platform/mfc/CMDIFrameWnd.h"

#include <cstdio>

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

// ---- CMDIFrameWnd ------------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

// Finds the popup in the frame's menu bar that is to list the open children. With no menu or no
// such popup, the client is created without a window menu.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  CMenu* pMenu = nullptr;
  if (HMENU hMenu = ::GetMenu(m_hWnd)) {
    if (HMENU hWindowMenu = GetWindowMenuPopup(hMenu)) pMenu = CMenu::FromHandle(hWindowMenu);
  }
  return CreateClient(lpcs, pMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
  CLIENTCREATESTRUCT ccs;
  ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->GetSafeHmenu() : nullptr;
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
  DWORD exStyle = 0;
  // The sunken edge moves from the frame to the client. This comes before GetClientRect because
  // removing the edge enlarges the frame's client area, and the MDI client is sized from it.
  if (lpCreateStruct != nullptr && (lpCreateStruct->dwExStyle & WS_EX_CLIENTEDGE)) {
    exStyle |= WS_EX_CLIENTEDGE;
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CRect rc;
  GetClientRect(&rc);
  m_hWndMDIClient = ::CreateWindowExA(exStyle, "MDICLIENT", nullptr, style, 0, 0, rc.Width(), rc.Height(), m_hWnd,
                                      (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
  if (m_hWndMDIClient == nullptr) return FALSE;
  // Bars made later stay above the client.
  ::SetWindowPos(m_hWndMDIClient, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

// Looks from the rightmost popup to the left and returns the first that directly holds a command
// in the window range. Popups nested deeper are not searched.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (hMenuBar == nullptr) return nullptr;
  int n = ::GetMenuItemCount(hMenuBar);
  for (int i = n - 1; i >= 0; --i) {
    HMENU hPopup = ::GetSubMenu(hMenuBar, i);
    if (hPopup == nullptr) continue;
    int m = ::GetMenuItemCount(hPopup);
    for (int j = 0; j < m; ++j) {
      UINT id = ::GetMenuItemID(hPopup, j);
      if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return hPopup;
    }
  }
  return nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  if (pWndActivate != nullptr) ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->m_hWnd, 0);
}

// The client fills in pbMaximized while it answers. The result is null when there is no client, no
// active child, or when the active window has no permanent CMDIChildWnd object.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (m_hWndMDIClient == nullptr) {
    if (pbMaximized != nullptr) *pbMaximized = FALSE;
    return nullptr;
  }
  HWND h = (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)pbMaximized);
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  if (pWnd != nullptr) ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->m_hWnd, 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  if (pWnd != nullptr) ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pWnd->m_hWnd, 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// A nonzero lParam reverses the direction; the null window handle means starting from the active
// child.
void CMDIFrameWnd::MDIPrev() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDITile() { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
  HMENU old = (HMENU)::SendMessageA(m_hWndMDIClient, WM_MDISETMENU,
                                    (WPARAM)(pFrameMenu != nullptr ? pFrameMenu->GetSafeHmenu() : nullptr),
                                    (LPARAM)(pWindowMenu != nullptr ? pWindowMenu->GetSafeHmenu() : nullptr));
  return old != nullptr ? CMenu::FromHandle(old) : nullptr;
}

// Falls back to the frame itself, so the result is not null even with no child open.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* pActive = MDIGetActive();
  return pActive != nullptr ? static_cast<CFrameWnd*>(pActive) : this;
}

// The first target that handles the command ends the search, so a child can override the frame's
// handler for the same ID.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active child (its view and document) first, then the frame itself.
  CMDIChildWnd* pActive = MDIGetActive();
  if (pActive != nullptr && pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CFrameWnd::PreTranslateMessage(pMsg)) return TRUE;
  // The client's keys (Ctrl+F4, Ctrl+F6) come last, after every accelerator table.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient != nullptr &&
      ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
    return TRUE;
  return FALSE;
}

// DefFrameProc needs the client handle to pass on child commands and to resize the client with the
// frame. The handle is still null for messages that arrive before CreateClient.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CMDIChildWnd* pActive = MDIGetActive();
  if (bAddToTitle && pActive != nullptr) {
    CString text;
    pActive->GetWindowText(text);
    UpdateFrameTitleForDocument(text);
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

// Returning FALSE tells the message map that the command was not handled, so routing goes on.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE:
      MDIIconArrange();
      return TRUE;
    case ID_WINDOW_CASCADE:
      MDICascade();
      return TRUE;
    case ID_WINDOW_TILE_HORZ:
      MDITile(MDITILE_HORIZONTAL);
      return TRUE;
    case ID_WINDOW_TILE_VERT:
      MDITile(MDITILE_VERTICAL);
      return TRUE;
    default:
      return FALSE;
  }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// ---- CMDIChildWnd ------------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

// On failure PostNcDestroy has run, called here or through WM_NCDESTROY, so an object that deletes
// itself there is gone once FALSE is returned. A null parent stands for the application's main
// window, which must then be an MDI frame.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (pParentWnd == nullptr) pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  AfxThreadState* s = AfxGetThreadState();
  if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr || s == nullptr || m_hWnd != nullptr) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    PostNcDestroy();
    return FALSE;
  }
  m_strTitle = lpszWindowName;
  CREATESTRUCT cs = {};
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = AfxRectExtent(rect.left, rect.right);
  cs.cy = AfxRectExtent(rect.top, rect.bottom);
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Filled only after PreCreateWindow, so that changes made there to class, position or style
  // reach the client. The context pointer goes along in lParam for OnCreate.
  MDICREATESTRUCTA mcs;
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  mcs.style = (DWORD)cs.style;
  mcs.lParam = (LPARAM)cs.lpCreateParams;
  // The child's class is a framework class: its first message attaches it to this object.
  CWnd* pOuterInit = s->pWndInit;
  // Attaching the object takes pWndInit away, so finding it still set afterwards means no window
  // ever took this object. That has to be read before the outer value is restored, which is kept
  // because one creation can run inside another.
  s->pWndInit = this;
  HWND hWnd = (HWND)::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
  bool taken = s->pWndInit != this;
  s->pWndInit = pOuterInit;
  if (hWnd == nullptr) {
    // Attached and then destroyed: WM_NCDESTROY already told the object.
    if (!taken) PostNcDestroy();
    return FALSE;
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFull;
  if (strFull.LoadString(nIDResource)) {
    // Only the part before the first newline is the title: "Report\nData" gives "Report".
    int nl = strFull.Find('\n');
    m_strTitle = nl >= 0 ? strFull.Left(nl) : strFull;
  }
  // Create assigns m_strTitle from its argument, so it is given a separate string and not a
  // pointer into m_strTitle itself.
  CString strTitle = m_strTitle;
  auto* pFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
  // A parent of the wrong type is refused, while a null one is passed on for Create to replace
  // with the main window.
  if (pParentWnd != nullptr && pFrame == nullptr) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    PostNcDestroy();
    return FALSE;
  }
  // No member is touched after a failure, since the object may already be deleted.
  if (!Create(nullptr, strTitle, dwDefaultStyle, rectDefault, pFrame, pContext)) return FALSE;
  if (m_hAccelTable == nullptr)
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  return TRUE;
}

// The direct parent is the client and the frame is one level above it.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hClient = ::GetParent(m_hWnd);
  HWND hFrame = hClient != nullptr ? ::GetParent(hClient) : nullptr;
  return hFrame != nullptr ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(hFrame)) : nullptr;
}

void CMDIChildWnd::MDIDestroy() {
  if (m_hWnd != nullptr) ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIActivate() {
  if (m_hWnd != nullptr) ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIMaximize() {
  if (m_hWnd != nullptr) ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIRestore() {
  if (m_hWnd != nullptr) ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  if (GetMDIFrame() == nullptr) return CFrameWnd::DestroyWindow();
  // Kept in a local because the final check must not read a member of a deleted object.
  HWND hWnd = m_hWnd;
  MDIDestroy();  // the object may be gone after this
  return !::IsWindow(hWnd);
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The client carries the sunken edge; its children do not.
  cs.dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
  return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  CMDIFrameWnd* pFrame = GetMDIFrame();
  // -1 leaves the choice to the child: it opens maximized if the active child is maximized, even
  // when its own style does not ask for it.
  if (nCmdShow == -1) {
    BOOL bMaximized = FALSE;
    if (pFrame != nullptr) pFrame->MDIGetActive(&bMaximized);
    DWORD style = GetStyle();
    if (bMaximized || (style & WS_MAXIMIZE)) nCmdShow = SW_SHOWMAXIMIZED;
    else if (style & WS_MINIMIZE) nCmdShow = SW_SHOWMINIMIZED;
    else nCmdShow = SW_SHOW;
  }
  ShowWindow(nCmdShow);
  MDIActivate();
  if (pFrame != nullptr) pFrame->DelayUpdateFrameTitle();
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CMDIFrameWnd* pFrame = GetMDIFrame();
  CDocument* pDocument = GetActiveDocument();
  if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
    CString text = pDocument != nullptr ? pDocument->GetTitle() : m_strTitle;
    // Numbers the windows of a document that has several: title "Report" and window 2 give
    // "Report:2". Zero or less adds nothing.
    if (m_nWindow > 0) {
      char number[16];
      std::snprintf(number, sizeof(number), ":%d", m_nWindow);
      text += number;
    }
    CString current;
    GetWindowText(current);
    // Set only when different, which avoids needless caption redraws.
    if (current != text) SetWindowText(text);
  }
  // The frame comes last because it reads its text from the active child's caption, which must be
  // up to date by then.
  if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(bAddToTitle);
}

// For an MDI child, lpCreateParams points to the MDICREATESTRUCT and not to the context. The
// context that Create stored is in its lParam.
int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
  auto* mcs = static_cast<MDICREATESTRUCTA*>(lpcs->lpCreateParams);
  return OnCreateHelper(lpcs, mcs != nullptr ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*) {
  const AFX_VIEW_ROUTING* r = AfxGetViewRouting();
  CView* pView = GetActiveView();
  if (pView != nullptr && r != nullptr) {
    // The frame change is reported on activation and deactivation alike, and before the view is
    // activated. The routing table and both of its functions may be null.
    if (r->pfnActivateFrame != nullptr) r->pfnActivateFrame(pView, bActivate ? WA_ACTIVE : WA_INACTIVE, this);
    if (bActivate && r->pfnActivateView != nullptr) r->pfnActivateView(pView, TRUE, pView, pView);
  }
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->DelayUpdateFrameTitle();
}
