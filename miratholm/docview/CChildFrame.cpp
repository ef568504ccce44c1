/*
 * Ties a document window to one desktop of the main frame and keeps both informed of activation,
 * title and destruction. OnCreate learns the desktop number and the main frame from the creating
 * template and registers the frame; OnDestroy takes it off again. In between, OnMDIActivate
 * reports the active desktop and sets the flag that lets UpdateTitle rename the selected tab. The
 * document is reached through GetGoxView, so title updates do nothing until the view exists.
 */
#include "miratholm/docview/CChildFrame.h"

#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CChildPaneSplitWnd, CWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SYSCOMMAND()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CChildPaneSplitWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// Mode names are consecutive strings from here: mode 3 loads string 36004.
constexpr UINT kIdsFirstModeName = 36001;
}

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

CgoxView* CChildFrame::GetGoxView() const {
  auto* pView = dynamic_cast<CgoxView*>(m_pViewActive);
  if (pView != nullptr || m_hWnd == nullptr) return pView;
  // The active view may be one the document view holds (a trade desktop's tab view, whose
  // window has the same id inside it): the frame's own pane comes first.
  if (HWND hPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    if ((pView = dynamic_cast<CgoxView*>(CWnd::FromHandlePermanent(hPane))) != nullptr) return pView;
  return dynamic_cast<CgoxView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
}

// Only a view other than the document view is told; when the active view is the document view
// itself, the comparison below ends the call.
void CChildFrame::NotifyTradeViewShown(BOOL bShown) {
  if (m_pViewActive == nullptr || m_pViewActive->GetSafeHwnd() == nullptr) return;
  if (static_cast<CView*>(GetGoxView()) == m_pViewActive) return;
  m_pViewActive->SendMessage(kMsgTradeViewShown, bShown ? 1 : 0, 0);
}

CgoxDoc* CChildFrame::GetGoxDoc() const {
  CgoxView* pView = GetGoxView();
  return pView != nullptr ? pView->GetGoxDoc() : nullptr;
}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Replaces whatever style was asked for, which is what keeps caption and border off the frame.
  cs.style = (LONG)kStyle;
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return CMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
  // The template that makes the frame says which desktop it is for and which main frame it
  // joins.
  auto* mcs = static_cast<MDICREATESTRUCTA*>(lpcs->lpCreateParams);
  // For an MDI child the create parameters point to an MDICREATESTRUCT, whose lParam carries the
  // MFC creation context. If any link is missing the frame is still created, but with desktop -1
  // and no main frame.
  auto* pContext = mcs != nullptr ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
  auto* pTemplate = pContext != nullptr ? dynamic_cast<CgoxDocTemplate*>(pContext->m_pNewDocTemplate) : nullptr;
  if (pTemplate != nullptr) {
    m_nDesktopID = pTemplate->GetNewFrameDesktop();
    m_pDesktop = pTemplate->GetDesktopFrame();
    if (m_pDesktop != nullptr) m_pDesktop->AddChildFrame(this);
  }
  return 0;
}

void CChildFrame::OnDestroy() {
  // Unregisters before the base class handles the destruction, then clears the pointer so that
  // later calls on this object do not reach the main frame.
  if (m_pDesktop != nullptr) m_pDesktop->RemoveChildFrame(this);
  m_pDesktop = nullptr;
  CMDIChildWnd::OnDestroy();
}

void CChildFrame::ActivateFrame(int) { CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED); }

void CChildFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of a system command internally, so they are masked off: 0xF063
  // still counts as SC_CLOSE, 0xF060.
  switch (nID & 0xFFF0) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
      return;  // the main frame manages desktops
    default:
      CMDIChildWnd::OnSysCommand(nID, lParam);
  }
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
  if (m_nDesktopID >= 0) {
    // Deactivation resets the active desktop only while it is still this frame's. If desktop 3 has
    // already been set when the frame of desktop 2 is left, the 3 stays.
    if (m_pDesktop != nullptr) {
      if (bActivate) m_pDesktop->SetActiveDesktopID(m_nDesktopID);
      else if (m_pDesktop->GetActiveDesktopID() == m_nDesktopID) m_pDesktop->SetActiveDesktopID(-1);
    }
    if (CgoxView* pView = GetGoxView()) pView->ShowHostedWindow(bActivate);
    m_bActive = bActivate;
  }
  CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}

void CChildFrame::OnUpdateFrameTitle(BOOL) { UpdateTitle(FALSE); }

// Level 1 turns the title "Page" into "Page*" and level 2 into "Page**"; the pane mode follows
// after a hyphen.
void CChildFrame::UpdateTitle(BOOL bWithPaneMode) {
  CgoxDoc* pDoc = GetGoxDoc();
  if (pDoc == nullptr || m_hWnd == nullptr) return;
  CString title = pDoc->GetTitle();
  if (pDoc->GetModifiedLevel() == 1) title += "*";
  else if (pDoc->GetModifiedLevel() == 2) title += "**";
  if (bWithPaneMode) {
    if (CPageData* pPage = pDoc->GetActivePage()) {
      if (CPaneModeSet* pSet = pPage->GetActiveTabSet(pPage->Active)) {
        CString mode;
        mode.LoadString(kIdsFirstModeName + (UINT)pSet->GetMode());
        title += "-";
        title += mode;
      }
    }
  }
  SetWindowText(title);
  // The tab gets the bare document title, without stars or mode. The call renames whichever tab is
  // selected, so a frame that is not active must not make it.
  if (m_bActive && !pDoc->IsModuleZero() && m_pDesktop != nullptr && !pDoc->GetTitle().IsEmpty())
    m_pDesktop->RenameSelectedPageDesktopTab(pDoc->GetTitle());
}

// The object frees itself after its window's last message, so it has to be created with new.
void CChildPaneSplitWnd::PostNcDestroy() { delete this; }

// The unused CPaintDC is needed: it validates the update region, without which Windows would go on
// sending WM_PAINT.
void CChildPaneSplitWnd::OnPaint() { CPaintDC dc(this); }
