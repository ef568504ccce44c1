/*
 * Keeps a document's views, title, path and modified flag in step with the frames that show it.
 * AddView and RemoveView both end in OnChangedViewList, which renumbers the frames or, once an
 * auto-delete document has no views left, closes and frees it. Saving runs from SaveModified
 * through DoFileSave and DoSave to OnSaveDocument. A caller of RemoveView or OnCloseDocument must
 * not use the document afterwards unless m_bAutoDelete is off.
 */
#include "platform/mfc/CDocument.h"

#include <cstdio>
#include <cstring>

#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE) {}

CDocument::~CDocument() {
  // Views still attached lose their document rather than point at a dead one.
  while (!m_viewList.IsEmpty()) {
    // Unlinked by hand: RemoveView would reach OnCloseDocument on the last view of an auto-delete
    // document and delete it a second time.
    auto* pView = static_cast<CView*>(m_viewList.RemoveHead());
    pView->m_pDocument = nullptr;
  }
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
  m_strPathName = lpszPathName != nullptr ? lpszPathName : "";
  // The title is the last part of the path.
  const char* p = m_strPathName;
  const char* name = p;
  for (const char* q = p; *q != '\0'; ++q)
    if (*q == '\\' || *q == '/') name = q + 1;
  // "C:\docs\a.txt" gives the title "a.txt"; a path ending in a separator leaves name at the
  // terminator, so the whole path becomes the title.
  SetTitle(*name != '\0' ? name : p);
}

BOOL CDocument::IsModified() { return m_bModified; }
void CDocument::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

void CDocument::AddView(CView* pView) {
  // A view is listed once at most, so the single RemoveAt in RemoveView is enough to forget it.
  if (pView == nullptr || m_viewList.Find(pView) != nullptr) return;
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  POSITION pos = pView != nullptr ? m_viewList.Find(pView) : nullptr;
  if (pos == nullptr) return;
  m_viewList.RemoveAt(pos);
  pView->m_pDocument = nullptr;
  // May delete this document, so no member can be used after the call; the view's back pointer is
  // cleared first for the same reason.
  OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
CView* CDocument::GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    // A null pSender matches no listed view, so all of them are updated.
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    // OnCloseDocument may have freed the object, and UpdateFrameCounts would then read a dead view
    // list.
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
  // The distinct frames of the views, in view order.
  CPtrList frames;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    // Views without a window or not visible do not count, so a hidden frame takes no number.
    if (pView->m_hWnd == nullptr || !pView->IsWindowVisible()) continue;
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame != nullptr && frames.Find(pFrame) == nullptr) frames.AddTail(pFrame);
  }
  int n = (int)frames.GetCount();
  int i = 1;
  for (POSITION pos = frames.GetHeadPosition(); pos != nullptr; ++i) {
    auto* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
    // One frame gets 0, meaning no number; three frames get 1, 2 and 3.
    pFrame->m_nWindow = n > 1 ? i : 0;
    pFrame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  // With the path empty, DoFileSave returns FALSE until a path is set.
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // The frames go first; the document must outlive them, whatever its auto-delete flag says.
  BOOL autoDelete = m_bAutoDelete;
  // While this is FALSE, losing the last view below leads OnChangedViewList to UpdateFrameCounts
  // instead of back into this function.
  m_bAutoDelete = FALSE;
  // Starts again from the head each time, because destroying one frame can take several views off
  // the list.
  while (!m_viewList.IsEmpty()) {
    auto* pView = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* pFrame = pView->m_hWnd != nullptr ? pView->GetParentFrame() : nullptr;
    if (pFrame != nullptr) {
      PreCloseFrame(pFrame);
      pFrame->DestroyWindow();
    }
    // A view without a frame, or one its frame did not take down, still leaves.
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
  }
  m_bAutoDelete = autoDelete;
  // Called before delete, since a virtual call from the base destructor would no longer reach a
  // derived override.
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
  // Another frame still showing the document keeps it: only the last one asks.
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    CFrameWnd* pFrame = pView->m_hWnd != nullptr ? pView->GetParentFrame() : nullptr;
    if (pFrame != nullptr && pFrame != pFrameArg) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
  CString prompt = "Save changes to " + name + "?";
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // A failed save returns FALSE and so keeps the document open, just as Cancel does.
      return DoFileSave();
    default:
      return TRUE;
  }
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  // DoFileSave passes the buffer of m_strPathName itself, so a CString of its own keeps the text
  // valid while SetPathName assigns to that member.
  CString path = lpszPathName != nullptr ? CString(lpszPathName) : m_strPathName;
  if (path.IsEmpty()) return FALSE;  // nowhere to save to
  CWaitCursor wait;
  if (!OnSaveDocument(path)) return FALSE;
  // Reached only after a successful save, so a failed one leaves the old path and title in place.
  if (bReplace) SetPathName(path);
  return TRUE;
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : (LPCTSTR)m_strPathName); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
