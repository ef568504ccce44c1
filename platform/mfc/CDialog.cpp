// CDialog: creation from templates, the modal run, initialisation and the default OK/Cancel.
#include "platform/mfc/CDialog.h"

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

namespace {

// WM_GETMINMAXINFO is included because a window with a sizing frame can receive it before
// WM_NCCREATE.
bool IsDialogCreationMessage(UINT msg) {
  return msg == WM_GETMINMAXINFO || msg == WM_NCCREATE || msg == WM_NCCALCSIZE || msg == WM_CREATE;
}

// The object whose dialog CreateDialogIndirectParam is making takes the window over at its
// first message, so it sees the creation messages too.
LRESULT CALLBACK DialogCreateHook(int code, WPARAM wParam, LPARAM lParam) {
  AfxThreadState* s = AfxGetThreadState();
  // pWndInit is the handoff from AfxCreateDlgIndirect: non-null means an object still waits for
  // its window.
  if (code == HC_ACTION && s != nullptr && s->pWndInit != nullptr) {
    const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (IsDialogCreationMessage(cwp->message) && s->LookupPermanentWnd(cwp->hwnd) == nullptr) {
      CWnd* pWnd = s->pWndInit;
      // Cleared at the first match, so the dialog's controls, created later in the same call, are
      // not attached to this object too.
      s->pWndInit = nullptr;
      pWnd->Attach(cwp->hwnd);
      pWnd->PreSubclassWindow();
      WNDPROC old = (WNDPROC)::SetWindowLongPtrA(cwp->hwnd, GWLP_WNDPROC, (LONG_PTR)AfxGetAfxWndProc());
      // The previous procedure is kept only if the object has none yet, and the framework's own
      // procedure is never recorded as its predecessor.
      if (old != AfxGetAfxWndProc() && pWnd->m_pfnSuper == nullptr) pWnd->m_pfnSuper = old;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// Gives the dialog manager its answer to WM_INITDIALOG: the result of OnInitDialog, or 1 when no
// permanent CDialog owns the window, which lets the manager set the focus. Zero for everything
// else leaves the message to default dialog handling. HandleInitDialog reaches this procedure
// through Default().
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    if (pDlg != nullptr) return pDlg->OnInitDialog();
    return 1;
  }
  return 0;
}

// ---- Construction -------------------------------------------------------------------------------

CDialog::CDialog()
    : m_nIDHelp(0),
      m_lpszTemplateName(nullptr),
      m_lpDialogTemplate(nullptr),
      m_lpDialogInit(nullptr),
      m_pParentWnd(nullptr),
      m_hWndTop(nullptr) {}

// The name may be a string or an integer resource. Only an integer also serves as the help ID:
// MAKEINTRESOURCE(130) gives m_nIDHelp 130, while a string leaves it 0.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
  m_pParentWnd = pParentWnd;
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
  m_pParentWnd = pParentWnd;
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {
  // Destroyed here, while the object is still a CDialog, so its handlers see the end.
  if (m_hWnd != nullptr) DestroyWindow();
}

// ---- Creation -----------------------------------------------------------------------------------

LPCDLGTEMPLATE CDialog::FindTemplate(HINSTANCE* phInst) const {
  *phInst = AfxGetResourceHandle();
  // Without a name the template in memory, set by InitModalIndirect, is used. A name takes
  // precedence over it.
  if (m_lpszTemplateName == nullptr) return m_lpDialogTemplate;
  *phInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  return DialogFindTemplate(*phInst, m_lpszTemplateName);
}

// Creates the window and binds it to pWnd while creation is still running, by way of pWndInit and
// a hook on this thread. pWnd must not have a window yet. Returns TRUE only if the object still
// holds the new window at the end.
BOOL AFXAPI AfxCreateDlgIndirect(CWnd* pWnd, LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (pWnd == nullptr || lpDialogTemplate == nullptr) return FALSE;
  if (pWnd->m_hWnd != nullptr) {
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  // Creation can nest, as when a handler running during one creation makes another dialog, so the
  // outer waiting object is saved here and put back afterwards.
  CWnd* pOuterInit = s->pWndInit;
  s->pWndInit = pWnd;
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &DialogCreateHook, nullptr, ::GetCurrentThreadId());
  HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                                           &AfxDlgProc, 0);
  // Read before unhooking, since that call may replace the error code.
  DWORD err = ::GetLastError();
  if (hook != nullptr) ::UnhookWindowsHookEx(hook);
  // The hook sets pWndInit to null when it attaches, so a value still equal to pWnd means no
  // takeover. This must be read before the outer value is restored.
  bool taken = s->pWndInit != pWnd;
  s->pWndInit = pOuterInit;
  if (hWnd == nullptr) {
    // A window the object took over and lost again was let go at WM_NCDESTROY.
    ::SetLastError(err);
    return FALSE;
  }
  if (!taken && pWnd->m_hWnd == nullptr) {
    // Made without a message the hook saw: take it over now.
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxGetAfxWndProc());
    if (old != AfxGetAfxWndProc() && pWnd->m_pfnSuper == nullptr) pWnd->m_pfnSuper = old;
  }
  // FALSE also when the window was destroyed during creation and the object has already let it go.
  return pWnd->m_hWnd == hWnd;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (lpDialogTemplate == nullptr) return FALSE;
  // Stored before creation because CheckAutoCenter reads it while WM_INITDIALOG is handled, inside
  // the create call.
  m_dwTemplateStyle = lpDialogTemplate->style;
  return AfxCreateDlgIndirect(this, lpDialogTemplate, pParentWnd, hInst);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // A help ID that is already set is kept.
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
    m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  HINSTANCE hInst;
  LPCDLGTEMPLATE t = FindTemplate(&hInst);
  if (t == nullptr) return FALSE;
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  // Drops init data left by an earlier CreateIndirect on the same object.
  m_lpDialogInit = nullptr;
  return CreateDlgIndirect(t, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  m_lpDialogInit = lpDialogInit;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

// Prepares DoModal to run from a template in memory. Only the pointer is stored, so the template
// must stay valid until DoModal has used it. The name is cleared, as FindTemplate would otherwise
// prefer it, and a null parent keeps the one given to the constructor.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_lpszTemplateName = nullptr;
  m_lpDialogInit = lpDialogInit;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

// ---- The modal run ------------------------------------------------------------------------------

HWND CDialog::PreModal() {
  // GetSafeOwner also fills m_hWndTop, the window PostModal enables again, so the two calls must
  // stay paired.
  CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop);
  return pOwner != nullptr ? pOwner->m_hWnd : nullptr;
}

void CDialog::PostModal() {
  // The window may have been destroyed during the modal run, hence the IsWindow test.
  if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
  m_hWndTop = nullptr;
}

// Runs the dialog to its end and returns the EndDialog result, or -1 when the template is not
// found, creation fails or an exception escapes. The window is gone on return, but the object and
// its data members remain for the caller to read.
INT_PTR CDialog::DoModal() {
  HINSTANCE hInst;
  LPCDLGTEMPLATE t = FindTemplate(&hInst);
  if (t == nullptr) return -1;
  HWND hWndParent = PreModal();
  // The owner is disabled before the dialog exists, so nothing reaches it in between.
  BOOL bEnableParent = FALSE;
  // Only an owner that was enabled is disabled and later enabled. One already disabled by an outer
  // modal run stays that way.
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  // The result if creation fails before anyone calls EndDialog.
  m_nModalResult = -1;
  // Set before creation, so that EndDialog called from OnInitDialog takes the modal path; the test
  // after creation then skips the loop.
  m_nFlags |= WF_CONTINUEMODAL;
  try {
    if (CreateDlgIndirect(t, CWnd::FromHandle(hWndParent), hInst)) {
      if (m_nFlags & WF_CONTINUEMODAL) {
        // The loop shows the dialog once the queue is idle, so it appears after its initialisation
        // is complete.
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
      }
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  }
  // Cleared on failure too; otherwise a later EndDialog on this object would still take the modal
  // path.
  m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
  // The owner is enabled before the dialog hides, so the activation goes back to it (hidden
  // first, the active window would have nowhere to go but another program's window).
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (m_hWnd != nullptr)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  HWND hActive = ::GetActiveWindow();
  // Activation moves only if the dialog, or no window, is active; another active window of the
  // thread keeps it.
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent) && (hActive == m_hWnd || hActive == nullptr))
    ::SetActiveWindow(hWndParent);
  DestroyWindow();
  PostModal();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  // WF_CONTINUEMODAL covers the time before the loop starts, WF_MODALLOOP the loop itself.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
    // A modal run hides the dialog itself once its owner is enabled again.
    EndModalLoop(nResult);
    return;
  }
  if (m_hWnd != nullptr) ::EndDialog(m_hWnd, nResult);
}

// ---- Initialisation -----------------------------------------------------------------------------

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // The place before initialisation is kept to tell whether a handler moved the dialog. If it was
  // made at (100, 80) and OnInitDialog moves it to (300, 80), the left edges differ and it is not
  // centred.
  CRect rectOld;
  GetWindowRect(&rectOld);
  DWORD dwStyleOld = GetStyle();
  PreInitDialog();
  LRESULT lResult = Default();  // through the dialog procedure to OnInitDialog
  // OnInitDialog may have destroyed the window.
  if (m_hWnd == nullptr) return lResult;
  // A modal dialog that stayed where it was made, and has no place of its own, goes over the
  // middle of its (disabled) owner.
  if (!(dwStyleOld & WS_VISIBLE) && !(GetStyle() & (WS_VISIBLE | WS_CHILD))) {
    CRect rect;
    GetWindowRect(&rect);
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (rect.left == rectOld.left && rect.top == rectOld.top && (hOwner == nullptr || !::IsWindowEnabled(hOwner)) &&
        CheckAutoCenter())
      CenterWindow();
  }
  return lResult;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  // The object hears of the font before the default handling applies it.
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  return Default();
}

// Fills the controls from the members through UpdateData. If that fails the dialog ends with -1,
// which DoModal then returns without entering its loop.
BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;  // the first tab stop gets the focus
}

void CDialog::OnSetFont(CFont*) {}
void CDialog::PreInitDialog() {}
// With this empty default, UpdateData moves nothing and succeeds whenever the window exists.
void CDialog::DoDataExchange(CDataExchange*) {}

// Each of these styles means the template settles the position itself, so one of them is enough to
// prevent centring.
BOOL CDialog::CheckAutoCenter() { return (m_dwTemplateStyle & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) == 0; }

void CDialog::OnOK() {
  // When the exchange or a validation fails the dialog stays open for the user to correct the
  // input.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// Ends without UpdateData, so edits still in the controls do not reach the members.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Runs DoDataExchange in one direction: TRUE reads the controls into the members, FALSE fills the
// controls. Exceptions stop here and become FALSE; whatever was transferred before the exception
// stays transferred.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  if (m_hWnd == nullptr) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  AfxThreadState* s = AfxGetThreadState();
  // The previous lockout window is remembered because exchanges can nest, and it is restored on
  // success and on failure alike.
  HWND hWndOldLockout = s != nullptr ? s->hLockoutNotifyWindow : nullptr;
  if (s != nullptr) s->hLockoutNotifyWindow = m_hWnd;
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (CUserException* e) {
    e->Delete();  // the user has been told
  } catch (CException* e) {
    e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
    e->Delete();
  }
  if ((s = AfxGetThreadState()) != nullptr) s->hLockoutNotifyWindow = hWndOldLockout;
  return bOK;
}

// ---- Operations ---------------------------------------------------------------------------------

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
// With a zero lParam, wParam gives the direction: 0 for the next control, 1 for the previous.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // An lParam of 1 says that wParam is a control handle instead of a direction.
  if (pWndCtrl != nullptr) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1L);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
// The reply is passed on whole: the ID is in the low word and DC_HASDEFID in the high word, so
// take LOWORD for the ID.
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }

// ---- Messages -----------------------------------------------------------------------------------

BOOL PASCAL CDialog::PreTranslateDialogInput(CWnd* pWnd, MSG* pMsg) {
  // Only keyboard and mouse messages go to IsDialogMessage; a WM_TIMER, for example, returns FALSE
  // and is dispatched normally.
  if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
      (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
    return FALSE;
  // TRUE means the message has been processed already, so the caller must not dispatch it again.
  return ::IsDialogMessageA(pWnd->m_hWnd, pMsg);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // The frames above see keys first (their accelerators), unless they are disabled as the owner
  // of a modal run.
  for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame()) {
    if (pFrame->IsWindowEnabled() && pFrame->PreTranslateMessage(pMsg)) return TRUE;
  }
  // Comes last, since dialog handling would otherwise consume keys such as Enter or Escape before
  // a frame could treat them as accelerators.
  return PreTranslateDialogInput(this, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The dialog's own handlers come first. Beyond them, only commands and their update requests
  // with IDs from 1 to 0xEFFF go on; other notification codes end here with FALSE.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Commands the dialog does not handle go on to the thread (the application).
  if ((nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID == 0 || nID >= 0xF000) return FALSE;
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}
