/*
 * Connects views to the frame and application code and carries out a view's life, painting and
 * printing. Two constant function tables are handed over by AfxInstallDocViewSupport, which both
 * the view constructor and InitialUpdateFrame call. A frame creates a view from a creation
 * context, the view joins the document while WM_CREATE is handled, and InitialUpdateFrame then
 * sends the first update and activates it. Painting and printing both end in OnDraw unless a
 * subclass overrides OnPrint. The window owns the C++ object: PostNcDestroy deletes it, and the
 * destructor takes it off its document.
 */
#include "platform/mfc/CView.h"

#include <algorithm>
#include <mutex>

#include "platform/gdi/printqueue.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

// The application's side, with the templates (CDocTemplate.cpp).
void AfxDeleteDocTemplates(CWinApp* pApp);
BOOL AfxSaveAllTemplatesModified(CWinApp* pApp);
void AfxCloseAllTemplateDocuments(CWinApp* pApp, BOOL bEndSession);

namespace {

constexpr DWORD kDefaultViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// These small adapters turn member calls into plain functions, so that their addresses can stand
// in the kRouting table.
CWnd* ViewWnd(CView* pView) { return pView; }
BOOL RouteCmd(CView* pView, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
void ActivateView(CView* pView, BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  pView->OnActivateView(bActivate, pActivateView, pDeactiveView);
}
void ActivateFrame(CView* pView, UINT nState, CFrameWnd* pFrame) { pView->OnActivateFrame(nState, pFrame); }
CDocument* GetDocument(CView* pView) { return pView->GetDocument(); }
CString GetDocumentTitle(CDocument* pDocument) { return pDocument->GetTitle(); }
BOOL CreateClient(CFrameWnd* pFrame, LPCREATESTRUCT, CCreateContext* pContext) {
  // A context without a view class counts as success, so a frame can be made with no view. The
  // context pointer itself must not be null here, unlike in CreateView.
  if (pContext->m_pNewViewClass == nullptr) return TRUE;
  return pFrame->CreateView(pContext) != nullptr;
}
BOOL CanCloseFrame(CFrameWnd* pFrame, CDocument* pDocument) { return pDocument->CanCloseFrame(pFrame); }

const AFX_VIEW_ROUTING kRouting = {ViewWnd,      RouteCmd,         ActivateView, ActivateFrame,
                                   GetDocument, GetDocumentTitle, CreateClient, CanCloseFrame};
// The entries are matched by position. A null entry is allowed because CWinApp tests each pointer
// before it calls through it.
const AFX_APP_DOCUMENTS kDocuments = {AfxSaveAllTemplatesModified, AfxCloseAllTemplateDocuments, nullptr,
                                      AfxDeleteDocTemplates};

}  // namespace

void AFXAPI AfxInstallDocViewSupport() {
  // The routing is set again whenever another table is in place, while the application's table is
  // set once per process, however many views are constructed.
  if (AfxGetViewRouting() != &kRouting) AfxSetViewRouting(&kRouting);
  static std::once_flag once;
  std::call_once(once, [] { AfxSetAppDocuments(&kDocuments); });
}

// ---- Frames: views from creation contexts ------------------------------------------------------

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return nullptr;
  CObject* obj = pContext->m_pNewViewClass->CreateObject();
  auto* pView = dynamic_cast<CWnd*>(obj);
  // The class may fail to create an object or may create something that is not a window. Nothing
  // else owns that object yet, so it is deleted here; deleting null does nothing.
  if (pView == nullptr) {
    delete obj;
    return nullptr;
  }
  // A view that fails to be made deletes itself (PostNcDestroy).
  if (!pView->Create(nullptr, nullptr, kDefaultViewStyle, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  AfxInstallDocViewSupport();
  CView* pView = GetActiveView();
  if (pView == nullptr) {
    // No view is active yet, so the one with the first pane's ID is taken. SetActiveView gets
    // FALSE to hold back its notification, since OnActivateView is called below, once the frame
    // has been activated.
    pView = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    if (pView != nullptr) SetActiveView(pView, FALSE);
  }
  if (bMakeVisible) {
    // Sent before ActivateFrame so that each view has run OnInitialUpdate by the time the frame is
    // brought up. With bMakeVisible FALSE neither the message nor the activation happens here.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    ActivateFrame();
    if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
  }
  if (pDoc != nullptr) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

// ---- CView -------------------------------------------------------------------------------------

CView::CView() : m_pDocument(nullptr) { AfxInstallDocViewSupport(); }

CView::~CView() {
  // Runs for a view whose window was never made as well, so the document keeps no pointer to a
  // deleted view.
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  // CreateView passes no class name, so its views get this one. The system colour is given as its
  // index plus one, the form a window class expects in place of a brush handle.
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                       (HBRUSH)(INT_PTR)(COLOR_WINDOW + 1), nullptr);
    if (cs.lpszClass == nullptr) return FALSE;
  }
  // A bordered view shows the sunken edge instead.
  if (cs.style & WS_BORDER) {
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
  }
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

// Views must therefore be allocated with new, and nobody may touch the pointer after the window is
// gone.
void CView::PostNcDestroy() { delete this; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
void CView::OnDraw(CDC*) {}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CPrintDialog* pDlg = pInfo->m_pPD;
  // A direct job or a preview skips the dialog and goes straight to the printer DC.
  if (!pInfo->m_bDirect && !pInfo->m_bPreview && pDlg->DoModal() != IDOK) return FALSE;
  if (!(pDlg->m_pd.Flags & PD_PAGENUMS)) {
    pDlg->m_pd.nFromPage = pDlg->m_pd.nMinPage;
    pDlg->m_pd.nToPage = pDlg->m_pd.nMaxPage;
  }
  return pDlg->CreatePrinterDC() != nullptr;
}

BOOL CView::PrintDocument() {
  CPrintInfo info;
  // A subclass may override OnPreparePrinting and return TRUE without having made a DC, hence the
  // second test.
  if (!OnPreparePrinting(&info) || info.m_pPD->GetPrinterDC() == nullptr) return FALSE;
  CDC dc;
  dc.Attach(info.m_pPD->GetPrinterDC());
  dc.m_bPrinting = TRUE;
  OnBeginPrinting(&dc, &info);
  // The range is read after OnBeginPrinting, which may count the pages.
  CPrintDialog* pDlg = info.m_pPD;
  // With limits 1 to 10 and a chosen range of 3 to 20, from becomes 3 and to becomes 10. A chosen
  // range of 12 to 15 gives 12 to 10: no job is started and the result is FALSE, yet OnEndPrinting
  // still runs to match OnBeginPrinting.
  UINT from = pDlg->m_pd.nMinPage, to = pDlg->m_pd.nMaxPage;
  if (pDlg->m_pd.Flags & PD_PAGENUMS) {
    from = std::max<UINT>(from, pDlg->m_pd.nFromPage);
    to = std::min<UINT>(to, pDlg->m_pd.nToPage);
  }
  CString title;
  if (m_pDocument != nullptr) title = m_pDocument->GetTitle();
  // A queue's document is written where the printer keeps it on its way; a file printer's where the
  // dialog says.
  const bool toFile = pDlg->m_strPrinter.IsEmpty();
  DOCINFOA doc{sizeof(doc), title, !toFile || pDlg->m_strOutput.IsEmpty() ? nullptr : static_cast<LPCSTR>(pDlg->m_strOutput),
               nullptr, 0};
  BOOL ok = from <= to && dc.StartDoc(&doc) > 0;
  for (UINT page = from; ok && page <= to && info.m_bContinuePrinting; ++page) {
    // The page number and the drawing area are set afresh before OnPrepareDC, which may read them,
    // change them, or end the job by clearing m_bContinuePrinting. Ending it this way leaves ok
    // set, so the pages already printed are kept by EndDoc.
    info.m_nCurPage = page;
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnPrepareDC(&dc, &info);
    if (!info.m_bContinuePrinting) break;
    ok = dc.StartPage() > 0;
    if (!ok) break;
    // Saved after OnPrepareDC, so its settings hold for the page, while whatever OnPrint selects
    // or changes is undone before the next one.
    const int saved = dc.SaveDC();
    OnPrint(&dc, &info);
    dc.RestoreDC(saved);
    ok = dc.EndPage() > 0;
  }
  if (ok && from <= to) {
    ok = dc.EndDoc() > 0;
    // A queue that refused the job says why.
    if (!ok && !toFile && !PrintQueueLastError().empty()) AfxMessageBox(Utf8ToAcp(PrintQueueLastError()).c_str(), MB_OK | MB_ICONERROR);
  } else if (from <= to) {
    // A start or page that failed drops the whole job instead of ending it as complete.
    dc.AbortDoc();
  }
  OnEndPrinting(&dc, &info);
  // The handle came from the print dialog object. Detaching it keeps the local CDC's destructor
  // from deleting it.
  dc.Detach();
  return ok && from <= to;
}

void CView::OnFilePrint() { PrintDocument(); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this && m_hWnd != nullptr) {
    // Only when the focus is not already inside the view (a child control keeps it).
    HWND focus = ::GetFocus();
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) SetFocus();
  }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // This is the context CreateView passed to Create. A view made without one simply has no
  // document.
  auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  // Must come before the window is gone: PostNcDestroy deletes this object, and the frame would be
  // left with a dangling active view.
  if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // The base class's refusal to activate is respected, so such a click leaves the frame's active
  // view as it was.
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->GetActiveView() != this) pFrame->SetActiveView(this);
  return nResult;
}
