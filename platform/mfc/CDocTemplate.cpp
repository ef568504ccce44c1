#include "platform/mfc/CDocTemplate.h"

#include <cstdio>
#include <mutex>

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// The application's templates (one application per process).
CPtrList& Templates() {
  static CPtrList list;
  return list;
}
std::mutex& TemplatesLock() {
  static std::mutex m;
  return m;
}

}  // namespace

// ---- The application's templates ---------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate == nullptr) return;
  AfxInstallDocViewSupport();
  std::lock_guard<std::mutex> lk(TemplatesLock());
  if (Templates().Find(pTemplate) == nullptr) Templates().AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  std::lock_guard<std::mutex> lk(TemplatesLock());
  return Templates().GetHeadPosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  std::lock_guard<std::mutex> lk(TemplatesLock());
  return static_cast<CDocTemplate*>(Templates().GetNext(pos));
}

// The application's side of the document support (installed by AfxInstallDocViewSupport).
void AfxDeleteDocTemplates(CWinApp*) {
  for (;;) {
    CDocTemplate* p;
    {
      std::lock_guard<std::mutex> lk(TemplatesLock());
      if (Templates().IsEmpty()) return;
      p = static_cast<CDocTemplate*>(Templates().GetHead());
    }
    delete p;  // takes itself out of the list
  }
}

BOOL AfxSaveAllTemplatesModified(CWinApp*) {
  for (POSITION pos = AfxGetApp() != nullptr ? AfxGetApp()->GetFirstDocTemplatePosition() : nullptr; pos != nullptr;) {
    CDocTemplate* t = AfxGetApp()->GetNextDocTemplate(pos);
    if (!t->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void AfxCloseAllTemplateDocuments(CWinApp*, BOOL bEndSession) {
  for (POSITION pos = AfxGetApp() != nullptr ? AfxGetApp()->GetFirstDocTemplatePosition() : nullptr; pos != nullptr;) {
    CDocTemplate* t = AfxGetApp()->GetNextDocTemplate(pos);
    t->CloseAllDocuments(bEndSession);
  }
}

// ---- CDocTemplate ------------------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
  AfxInstallDocViewSupport();
}

CDocTemplate::~CDocTemplate() {
  std::lock_guard<std::mutex> lk(TemplatesLock());
  if (POSITION pos = Templates().Find(this)) Templates().RemoveAt(pos);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  if (pDoc != nullptr) pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  if (pDoc != nullptr && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* obj = m_pDocClass->CreateObject();
  auto* pDoc = dynamic_cast<CDocument*>(obj);
  if (pDoc == nullptr) {
    delete obj;
    return nullptr;
  }
  AddDocument(pDoc);
  return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (m_pFrameClass == nullptr) return nullptr;
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* obj = m_pFrameClass->CreateObject();
  auto* pFrame = dynamic_cast<CFrameWnd*>(obj);
  if (pFrame == nullptr) {
    delete obj;
    return nullptr;
  }
  // A frame that fails to load deletes itself (PostNcDestroy).
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  if (pFrame != nullptr) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
    CDocument* pDoc = GetNextDoc(pos);
    if (!pDoc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Closing a document takes it out of the list: always start again from the head.
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr; pos = GetFirstDocPosition()) {
    CDocument* pDoc = GetNextDoc(pos);
    pDoc->m_bAutoDelete = TRUE;  // closing must take it out of the list
    pDoc->OnCloseDocument();
  }
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CMultiDocTemplate -------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_nUntitledCount(0) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  // Documents still open lose their template; they are not deleted here, their frames own them.
  while (!m_docList.IsEmpty()) {
    auto* pDoc = static_cast<CDocument*>(m_docList.RemoveHead());
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
  }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  if (pDoc == nullptr) return;
  CDocTemplate::AddDocument(pDoc);
  if (m_docList.Find(pDoc) == nullptr) m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  if (pDoc == nullptr) return;
  CDocTemplate::RemoveDocument(pDoc);
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDoc = CreateNewDocument();
  if (pDoc == nullptr) return nullptr;
  BOOL autoDelete = pDoc->m_bAutoDelete;
  pDoc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
  CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
  pDoc->m_bAutoDelete = autoDelete;
  if (pFrame == nullptr) {
    delete pDoc;
    return nullptr;
  }
  if (lpszPathName == nullptr) {
    SetDefaultTitle(pDoc);
    if (!pDoc->OnNewDocument()) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    m_nUntitledCount++;
  } else {
    CWaitCursor wait;
    if (!pDoc->OnOpenDocument(lpszPathName)) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    pDoc->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
  return pDoc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  if (pDocument == nullptr) return;
  CString title = "Untitled";
  if (m_nUntitledCount > 0) {
    char n[16];
    std::snprintf(n, sizeof(n), "%u", m_nUntitledCount + 1);
    title += n;
  }
  pDocument->SetTitle(title);
}
