// CPropertyPage: the page's template made into a child of the sheet, and the page
// notifications turned into its overridables.
#include "platform/mfc/CPropertyPage.h"

#include <cstring>

#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0); }

// The numeric id is carried inside a string pointer, so both kinds of template name go through the
// same CommonConstruct.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) {
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) { CommonConstruct(lpszTemplateName, nIDCaption); }

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption) { CommonConstruct(lpszTemplateName, nIDCaption); }

// Resets m_psp completely, so whatever a caller set in it before a later Construct is lost;
// changes to m_psp belong after construction.
void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = sizeof m_psp;
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.hInstance = AfxGetResourceHandle();
  m_psp.pszTemplate = lpszTemplateName;
  m_psp.pfnDlgProc = &AfxDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  m_lpszTemplateName = lpszTemplateName;
  // Only a numeric template name gives a help id; a null name counts as numeric and gives 0.
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  if (nIDCaption != 0) {
    m_strCaption.LoadString(nIDCaption);
    // Points into m_strCaption's own buffer, so the title is good only while that string is left
    // unchanged.
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
  }
  m_bFirstSetActive = TRUE;
}

CPropertyPage::~CPropertyPage() {
  if (m_hWnd != nullptr) DestroyWindow();
}

// ---- The page inside its sheet ------------------------------------------------------------------

CPropertySheet* CPropertyPage::Sheet() const {
  // Null when the parent window is not a CPropertySheet, so callers must test the result.
  return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

LPCDLGTEMPLATE CPropertyPage::OriginalTemplate(HINSTANCE* phInst) const {
  // pszTemplate and pResource share a union, and this flag tells which of them is in use: a
  // template in memory or a name to look up.
  if (m_psp.dwFlags & PSP_DLGINDIRECT) {
    *phInst = m_psp.hInstance;
    return m_psp.pResource;
  }
  *phInst = m_psp.hInstance != nullptr ? m_psp.hInstance : AfxFindResourceHandle(m_psp.pszTemplate, RT_DIALOG);
  return DialogFindTemplate(*phInst, m_psp.pszTemplate);
}

// Builds the child version of the template in m_pageTemplate and leaves the original untouched.
// The pointer returned leads into that vector and is good until the next call on this page.
LPCDLGTEMPLATE CPropertyPage::PageTemplate(HINSTANCE* phInst) {
  LPCDLGTEMPLATE t = OriginalTemplate(phInst);
  DialogTemplateSummary sum;
  if (t == nullptr || !DialogReadTemplate(t, &sum)) return nullptr;
  // A page lives inside the sheet: a child without a frame of its own, hidden until shown, its
  // controls part of the sheet's keyboard navigation.
  m_pageTemplate.assign(reinterpret_cast<const BYTE*>(t), reinterpret_cast<const BYTE*>(t) + sum.size);
  DLGTEMPLATE head;
  // The header is edited in a local copy and written back, since the vector holds plain bytes and
  // not a DLGTEMPLATE object.
  std::memcpy(&head, m_pageTemplate.data(), sizeof head);
  head.style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED |
                                    DS_MODALFRAME | DS_CENTER | DS_CENTERMOUSE | DS_SYSMODAL | DS_ABSALIGN);
  head.style |= WS_CHILD | WS_TABSTOP | DS_CONTROL | DS_3DLOOK;
  head.dwExtendedStyle |= WS_EX_CONTROLPARENT;
  head.dwExtendedStyle &= ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
  std::memcpy(m_pageTemplate.data(), &head, sizeof head);
  return reinterpret_cast<LPCDLGTEMPLATE>(m_pageTemplate.data());
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet) {
  HINSTANCE hInst;
  LPCDLGTEMPLATE t = PageTemplate(&hInst);
  if (t == nullptr) return FALSE;
  // Set again for each new window: its OnInitDialog loads the controls, so the first OnSetActive
  // must not load them a second time.
  m_bFirstSetActive = TRUE;
  return CreateDlgIndirect(t, pSheet, hInst);
}

// The title in m_psp wins, as a string id or as text; then comes the caption in the template, then
// an empty string. It needs no page window, since the sheet makes its tabs before it creates the
// pages.
CString CPropertyPage::TabCaption() {
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle != nullptr) {
    if (IS_INTRESOURCE(m_psp.pszTitle)) {
      CString s;
      s.LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(m_psp.pszTitle)));
      return s;
    }
    return m_psp.pszTitle;
  }
  HINSTANCE hInst;
  LPCDLGTEMPLATE t = OriginalTemplate(&hInst);
  DialogTemplateSummary sum;
  if (t != nullptr && DialogReadTemplate(t, &sum)) return sum.caption;
  return CString();
}

// ---- Operations ---------------------------------------------------------------------------------

void CPropertyPage::CancelToClose() {
  if (HWND hSheet = ::GetParent(m_hWnd)) ::SendMessageA(hSheet, PSM_CANCELTOCLOSE, 0, 0);
}

// The sheet finds the page by the window handle sent along, sets or clears its m_bChanged and
// enables or disables Apply to suit.
void CPropertyPage::SetModified(BOOL bChanged) {
  if (HWND hSheet = ::GetParent(m_hWnd))
    ::SendMessageA(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  HWND hSheet = ::GetParent(m_hWnd);
  return hSheet != nullptr ? ::SendMessageA(hSheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// ---- Overridables -------------------------------------------------------------------------------

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnSetActive() {
  // The first time, OnInitDialog has just loaded the controls.
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// UpdateData gives FALSE when a control's content fails validation, which keeps the user on this
// page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The message map first.
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  // Only the page's own notifications and the sheet's.
  if (pNMHDR->hwndFrom != m_hWnd && pNMHDR->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  // The answers of the BOOL overridables are turned round here, because to the sheet 0 means go
  // ahead: OnKillActive returning TRUE becomes 0, and FALSE becomes 1, which stops the page
  // change.
  switch (pNMHDR->code) {
    case PSN_SETACTIVE: {
      // A modal sheet whose run is over shows no page again.
      CPropertySheet* pSheet = Sheet();
      // The sheet reads -1 as this page not being available, and OnSetActive is not called. A
      // modeless sheet never has the modal flag, hence the separate test for it.
      if (pSheet != nullptr && !(pSheet->m_nFlags & WF_CONTINUEMODAL) && !pSheet->m_bModeless) *pResult = -1;
      else *pResult = OnSetActive() ? 0 : -1;
      break;
    }
    case PSN_KILLACTIVE: *pResult = !OnKillActive(); break;
    // A refusal leaves the sheet on its current page; PSNRET_INVALID would make it turn to the
    // refusing page.
    case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: *pResult = !OnQueryCancel(); break;
    // Passed on unchanged, as the value may be a template id and not just a yes or no.
    case PSN_WIZNEXT: *pResult = OnWizardNext(); break;
    case PSN_WIZBACK: *pResult = OnWizardBack(); break;
    case PSN_WIZFINISH: *pResult = !OnWizardFinish(); break;
    case PSN_HELP: SendMessage(WM_COMMAND, ID_HELP); break;
    default: return FALSE;
  }
  return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Ctrl+Tab and Ctrl+Page Up/Down turn the sheet's pages.
  if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
      (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
    // The sheet has to see these keys before the dialog handling below, which would take Tab as a
    // move between controls.
    if (HWND hSheet = ::GetParent(m_hWnd))
      if (::SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg)) return TRUE;
  }
  return CDialog::PreTranslateDialogInput(this, pMsg);
}
