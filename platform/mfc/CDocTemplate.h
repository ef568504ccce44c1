// Document templates: which document, frame and view classes go together, and the making of a
// document with its frame and view. The application keeps its templates (AddDocTemplate) and
// deletes them when it goes; CMultiDocTemplate keeps any number of open documents, each in
// frames of their own.
#pragma once
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CPtrList.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;
class CWnd;

// What a frame and its views are made from (the lpCreateParams of a frame's creation).
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  ~CDocTemplate() override;

  UINT GetResourceID() const noexcept { return m_nIDResource; }

  // ---- Documents of the template ----
  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);

  // ---- Making ----
  // A new document of the template's class, added to the template; NULL when the class cannot
  // make one.
  virtual CDocument* CreateNewDocument();
  // A frame of the template's class holding a new view of pDoc; NULL when it cannot be made.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  // NULL lpszPathName: a new document.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* pDocument) = 0;

  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;

 protected:
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
};

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                    CRuntimeClass* pViewClass);
  ~CMultiDocTemplate() override;

  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& rPos) const override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  // A new document in a new frame: opened from the path (failure destroys the frame and gives
  // NULL), or, without a path, titled by SetDefaultTitle and made by OnNewDocument.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // "Untitled", then "Untitled2", "Untitled3" ... as the untitled count grows.
  void SetDefaultTitle(CDocument* pDocument) override;

  CPtrList m_docList;
  UINT m_nUntitledCount;
};
