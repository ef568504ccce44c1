/*
 * Opens page addresses into the desktops of a main frame and owns the documents that result. An
 * opening first settles which desktop is meant, then either builds a document, frame and view for
 * it or loads the address into the document already there. On both paths the document is loaded
 * before the frame gets its initial update and its title. Nothing opens until SetMainFrame has
 * supplied a frame that is also an IDesktopFrame. All live templates share one list, through which
 * a moved or deleted page file reaches their open documents.
 */
#include "miratholm/docview/CgoxDocTemplate.h"

#include <algorithm>
#include <cstring>

#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CFolderListCtrl.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CWinApp.h"

namespace {
bool IsBlankPageUrl(LPCSTR szUrl) { return szUrl == nullptr || std::strcmp(szUrl, "page://") == 0; }
}  // namespace

namespace {
// Every main frame's template: a page renamed or deleted in a page-file list may be open in any.
std::vector<CgoxDocTemplate*>& LiveTemplates() {
  static std::vector<CgoxDocTemplate*> templates;
  return templates;
}

void TellDocumentsItemMoved(const CString& from, const CString& to, BOOL folder) {
  for (CgoxDocTemplate* t : LiveTemplates())
    for (int i = 0; i < t->GetGoxDocCount(); ++i) t->GetGoxDoc(i)->OnPageFileMoved(from, to, folder);
}
}  // namespace

CgoxDocTemplate::CgoxDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                 CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {
  LiveTemplates().push_back(this);
  // The hook is a plain function and carries no template, so it finds them through the list. Each
  // template sets the same function again, which changes nothing.
  SetFolderItemMovedHook(&TellDocumentsItemMoved);
}

CgoxDocTemplate::~CgoxDocTemplate() {
  // Leaving the list first keeps a moved-file notice from reaching documents that are being
  // deleted below.
  std::erase(LiveTemplates(), this);
  // Frames still open keep their windows but lose their documents.
  for (CgoxDoc* pDoc : m_docs) {
    if (CgoxView* pView = FindGoxView(pDoc)) pView->DetachDocument();
    delete pDoc;
  }
  m_docs.clear();
}

void CgoxDocTemplate::SetMainFrame(CMDIFrameWnd* pMainFrame) {
  m_pMainFrame = pMainFrame;
  m_pDesktop = dynamic_cast<IDesktopFrame*>(pMainFrame);
}

CgoxDoc* CgoxDocTemplate::CreateGoxDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* obj = m_pDocClass->CreateObject();
  auto* pDoc = dynamic_cast<CgoxDoc*>(obj);
  if (pDoc == nullptr) {
    delete obj;
    return nullptr;
  }
  // From here the template owns the document, though no view shows it yet, so a caller whose frame
  // fails must release it.
  m_docs.push_back(pDoc);
  return pDoc;
}

void CgoxDocTemplate::ReleaseDocument(CgoxDoc* pDoc, CgoxView*) {
  auto it = std::find(m_docs.begin(), m_docs.end(), pDoc);
  // Only the pointer value is compared, so releasing a document that has already gone does
  // nothing.
  if (it == m_docs.end()) return;
  m_docs.erase(it);
  pDoc->OnCloseDocument();
  delete pDoc;
}

CFrameWnd* CgoxDocTemplate::CreateNewFrame(CDocument*, CFrameWnd*) { return nullptr; }

CFrameWnd* CgoxDocTemplate::CreateFrameFor(CgoxDoc* pDoc) {
  if (m_pFrameClass == nullptr || m_pMainFrame == nullptr) return nullptr;
  CGoxCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  // The context is a local, so it and this pointer can be read only while LoadFrame runs.
  context.m_pGoxDoc = pDoc;
  CObject* obj = m_pFrameClass->CreateObject();
  auto* pFrame = dynamic_cast<CFrameWnd*>(obj);
  if (pFrame == nullptr) {
    delete obj;
    return nullptr;
  }
  // A frame that fails deletes itself with its window.
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, m_pMainFrame, &context)) return nullptr;
  return pFrame;
}

CChildFrame* CgoxDocTemplate::GetDocFrame(CgoxDoc* pDoc) const {
  CgoxView* pView = FindGoxView(pDoc);
  return pView != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr;
}

void CgoxDocTemplate::SetDefaultTitle(CgoxDoc* pDoc) {
  if (pDoc == nullptr) return;
  pDoc->SetUntitledTitle();
  pDoc->SetModifiedLevel(0, TRUE, FALSE);
}

CgoxDoc* CgoxDocTemplate::OpenInDesktop(LPCSTR szUrl, int nDesktop, UINT nFlags) {
  if (m_pDesktop == nullptr) return nullptr;
  if (nDesktop < 0) nDesktop = m_pDesktop->GetActiveDesktopID();
  // Still negative means that no desktop is active either.
  if (nDesktop < 0) return nullptr;
  if (!m_pDesktop->HasDesktopFrame(nDesktop)) return OpenInNewFrame(szUrl, nDesktop, nFlags);
  // The switch comes before the load, so an address that fails to open still leaves this desktop
  // active.
  if (!m_pDesktop->ActivateDesktop(nDesktop, TRUE, TRUE)) return nullptr;
  CChildFrame* pFrame = m_pDesktop->FindDesktopFrame(nDesktop);
  CgoxDoc* pDoc = pFrame != nullptr ? pFrame->GetGoxDoc() : nullptr;
  if (pDoc == nullptr) return nullptr;
  return ReuseDocument(szUrl, pDoc, nFlags);
}

CgoxDoc* CgoxDocTemplate::OpenInNewFrame(LPCSTR szUrl, int nDesktop, UINT nFlags) {
  CgoxDoc* pDoc = CreateGoxDocument();
  if (pDoc == nullptr) return nullptr;
  m_nNewFrameDesktop = nDesktop;
  CFrameWnd* pFrame = CreateFrameFor(pDoc);
  // Reset before the result is tested, so that a failed frame does not leave GetNewFrameDesktop
  // naming a desktop.
  m_nNewFrameDesktop = -1;
  if (pFrame == nullptr) {
    // A view made before the frame failed has let the document go already.
    if (std::find(m_docs.begin(), m_docs.end(), pDoc) != m_docs.end()) ReleaseDocument(pDoc, nullptr);
    return nullptr;
  }
  if (!IsBlankPageUrl(szUrl)) {
    CWaitCursor wait;
    if (!pDoc->OnOpenDocument(szUrl)) {
      pFrame->DestroyWindow();  // the document goes with the frame's view
      return nullptr;
    }
    // A desktop's first document keeps out of the recent list as a reused one does when asked.
    pDoc->SetPathName(szUrl, (nFlags & kOpenNoRecent) == 0);
  } else {
    SetDefaultTitle(pDoc);
    if (!pDoc->OnNewDocument()) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    m_nUntitledCount++;
  }
  // The view chooses its hosted window by the document's URL, so this has to follow the load.
  InitialUpdateFrame(pFrame, nullptr, TRUE);
  if (auto* pChild = dynamic_cast<CChildFrame*>(pFrame)) pChild->UpdateTitle(FALSE);
  return pDoc;
}

CgoxDoc* CgoxDocTemplate::ReuseDocument(LPCSTR szUrl, CgoxDoc* pDoc, UINT nFlags) {
  // Has to run before the load below replaces the current page.
  pDoc->LeaveCurrentRecord();
  if (!IsBlankPageUrl(szUrl)) {
    CWaitCursor wait;
    pDoc->SetModifiedFlag(FALSE);
    if (!pDoc->OnOpenDocument(szUrl)) return nullptr;
    // With nFlags 0x4 the mask gives 4, so the argument is FALSE and the recent list is left
    // alone; with 0 it is TRUE.
    pDoc->SetPathName(szUrl, (nFlags & kOpenNoRecent) == 0);
  } else if (!pDoc->OnNewDocument()) {
    return nullptr;
  }
  if (CChildFrame* pFrame = GetDocFrame(pDoc)) {
    InitialUpdateFrame(pFrame, nullptr, TRUE);
    pFrame->UpdateTitle(FALSE);
  }
  return pDoc;
}

CgoxDoc* CgoxDocTemplate::ActiveDesktopDocument() {
  if (m_pDesktop == nullptr) return nullptr;
  int nDesktop = m_pDesktop->GetActiveDesktopID();
  // Unlike OpenInDesktop, a desktop without a frame gives NULL here instead of a new frame.
  if (nDesktop < 0 || !m_pDesktop->HasDesktopFrame(nDesktop) || !m_pDesktop->ActivateDesktop(nDesktop, TRUE, TRUE))
    return nullptr;
  CChildFrame* pFrame = m_pDesktop->FindDesktopFrame(nDesktop);
  return pFrame != nullptr ? pFrame->GetGoxDoc() : nullptr;
}

CgoxDoc* CgoxDocTemplate::OpenCopyInActiveDesktop(const CPageDocData* pSource) {
  CgoxDoc* pDoc = ActiveDesktopDocument();
  if (pDoc == nullptr) return nullptr;
  pDoc->LeaveCurrentRecord();
  SetDefaultTitle(pDoc);
  if (!pDoc->OpenCopyOf(pSource)) return nullptr;
  if (CChildFrame* pFrame = GetDocFrame(pDoc)) {
    InitialUpdateFrame(pFrame, nullptr, TRUE);
    pFrame->UpdateTitle(FALSE);
  }
  return pDoc;
}

CDocument* CgoxDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL) {
  // The page document as a framework document, when it is one.
  CgoxDoc* pDoc = OpenInDesktop(lpszPathName, -1, 0);
  // CgoxDoc derives from CCmdTarget and not from CDocument, so for a plain CgoxDoc this is NULL
  // even though the page has opened.
  return dynamic_cast<CDocument*>(static_cast<CCmdTarget*>(pDoc));
}

void CgoxDocTemplate::CloseAllDocuments(BOOL) {
  // Each frame takes its document with it.
  while (!m_docs.empty()) {
    CgoxDoc* pDoc = m_docs.front();
    CChildFrame* pFrame = GetDocFrame(pDoc);
    if (pFrame != nullptr) pFrame->DestroyWindow();
    // Covers a document without a frame, or one that outlived it. Every pass thus removes at least
    // the front entry and the loop ends; pDoc may be deleted by now and is only compared until it
    // is found in the list.
    if (!m_docs.empty() && m_docs.front() == pDoc) ReleaseDocument(pDoc, nullptr);
  }
}
