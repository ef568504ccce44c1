// CDocument: the data behind one or more views. A document belongs to the template that made
// it, knows its views (each view enters itself when created from a creation context and leaves
// when destroyed), and goes with its last view when m_bAutoDelete is set.
//
// Commands reach a document after its active view and before the view's frame: the document
// then passes them to its template.
//
// The framework has no serialisation: OnOpenDocument and OnSaveDocument of the base only clear
// the contents and the modified flag; documents with storage of their own override them.
#pragma once
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CPtrList.h"
#include "platform/mfc/CString.h"

class CView;
class CFrameWnd;
class CDocTemplate;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const noexcept { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const noexcept { return m_strPathName; }
  // Records the path; the title becomes its file name. bAddToMRU has no recent-file list to
  // add to here.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const noexcept { return m_pDocTemplate; }

  virtual BOOL IsModified();
  virtual void SetModifiedFlag(BOOL bModified = TRUE);

  // ---- Views ----
  void AddView(CView* pView);
  // The last view going closes an auto-delete document (OnChangedViewList).
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& rPosition) const;
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
  virtual void OnChangedViewList();
  // Numbers the frames of the document (":1", ":2" in their titles when there are several)
  // and asks each to rebuild its title.
  void UpdateFrameCounts();

  // ---- Life ----
  virtual void DeleteContents();
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  // Destroys the frames of the views, then the document itself when m_bAutoDelete.
  virtual void OnCloseDocument();
  // May the frame close? A frame holding the document's last view asks SaveModified.
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  // TRUE when the document may be closed: unmodified, or the user chose to save (and it was
  // saved) or not to save.
  virtual BOOL SaveModified();
  virtual void PreCloseFrame(CFrameWnd* pFrame);
  // Saves under lpszPathName (NULL: the document's own path); bReplace makes it the path.
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
  virtual BOOL DoFileSave();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate;
  CPtrList m_viewList;
  BOOL m_bModified;
  BOOL m_bAutoDelete;  // the document goes with its last view
  BOOL m_bEmbedded;
};
