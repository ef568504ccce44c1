// CgoxDocTemplate: the document template of a main frame. It opens documents into desktops:
// each desktop has at most one child frame (CChildFrame), and a URL opened for a desktop either
// makes that desktop's frame, view and page document, or reuses the document already there.
// The main frame makes its templates when it is created and hands itself to them.
//
// The template keeps its documents; a document goes with the view that shows it.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CDocTemplate.h"

class CgoxDoc;
class CgoxView;
class CChildFrame;
class CMDIFrameWnd;
class CPageDocData;
class IDesktopFrame;

// Flag of OpenInDesktop: a reused document's URL stays out of the recent list.
constexpr UINT kOpenNoRecent = 0x4;

class CgoxDocTemplate : public CMultiDocTemplate {
 public:
  CgoxDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  ~CgoxDocTemplate() override;

  // The main frame (an MDI frame that is also an IDesktopFrame): the frames' parent.
  void SetMainFrame(CMDIFrameWnd* pMainFrame);
  CMDIFrameWnd* GetMainFrame() const { return m_pMainFrame; }
  IDesktopFrame* GetDesktopFrame() const { return m_pDesktop; }
  // The desktop of the frame being created; -1 at any other time.
  int GetNewFrameDesktop() const { return m_nNewFrameDesktop; }

  // Opens url (NULL or "page://": a new untitled page) in the desktop (-1: the active one);
  // NULL on failure.
  CgoxDoc* OpenInDesktop(LPCSTR szUrl, int nDesktop, UINT nFlags);
  // The active desktop's document becomes an untitled copy of the page model.
  CgoxDoc* OpenCopyInActiveDesktop(const CPageDocData* pSource);
  // The frame of the document's view; NULL without one.
  CChildFrame* GetDocFrame(CgoxDoc* pDoc) const;

  // ---- Documents of the template ----
  int GetGoxDocCount() const { return (int)m_docs.size(); }
  CgoxDoc* GetGoxDoc(int i) const { return m_docs[(size_t)i]; }
  // The view showing the document goes: the document goes with it.
  void ReleaseDocument(CgoxDoc* pDoc, CgoxView* pView);

  // OpenInDesktop(url, -1, 0); bMakeVisible is not used. The answer is the page document when
  // it is a framework document, else NULL: callers that want the page document use
  // OpenInDesktop.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // A frame of the template's class for the document, in the main frame's client.
  CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
  CFrameWnd* CreateFrameFor(CgoxDoc* pDoc);
  void SetDefaultTitle(CDocument* pDocument) override {}
  // The untitled title, and the modified level cleared with the titles rebuilt.
  void SetDefaultTitle(CgoxDoc* pDoc);
  void CloseAllDocuments(BOOL bEndSession) override;

 private:
  CgoxDoc* CreateGoxDocument();
  CgoxDoc* OpenInNewFrame(LPCSTR szUrl, int nDesktop, UINT nFlags);
  CgoxDoc* ReuseDocument(LPCSTR szUrl, CgoxDoc* pDoc, UINT nFlags);
  CgoxDoc* ActiveDesktopDocument();

  int m_nNewFrameDesktop = -1;
  CMDIFrameWnd* m_pMainFrame = nullptr;
  IDesktopFrame* m_pDesktop = nullptr;
  std::vector<CgoxDoc*> m_docs;
};

// What a page-document frame is made from: the framework's context and the page document.
struct CGoxCreateContext : CCreateContext {
  CgoxDoc* m_pGoxDoc = nullptr;
};
