// CView: a window that shows a document inside a frame. Made by the frame from its creation
// context (CFrameWnd::CreateView), it joins the context's document and leaves it when
// destroyed; it deletes itself with its window. A click in the view makes it its frame's
// active view; commands reach the active view first, then its document.
//
// Printing (OnFilePrint) runs the print dialog and prints each page through OnPrint into the
// printer DC, which writes a PDF file; there is no print preview.
#pragma once
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWnd.h"

class CDocument;
class CPrintInfo;
struct CCreateContext;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const noexcept { return m_pDocument; }

  // ---- Overridables ----
  // After the frame's first update (InitialUpdateFrame): the default calls OnUpdate.
  virtual void OnInitialUpdate();
  // The document changed (UpdateAllViews): the default repaints the view.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnDraw(CDC* pDC);
  // The view becomes (bActivate) or stops being its frame's active view; an activated view
  // takes the focus.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  // The view's frame was activated or deactivated (WA_ state).
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  // ---- Printing ----
  // Sets up the job (the default runs DoPreparePrinting); FALSE prints nothing.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  // Before each page (and each paint): nothing by default.
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) {}
  // One page (pInfo->m_nCurPage); the default draws OnDraw.
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  // The print dialog (unless m_bDirect) and its printer DC; FALSE when cancelled or without a DC.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  // The print job: pages from the dialog's range (all pages from the minimum to the maximum
  // unless PD_PAGENUMS); FALSE when nothing was printed.
  BOOL PrintDocument();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CDocument* m_pDocument;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
  // ID_FILE_PRINT: PrintDocument.
  afx_msg void OnFilePrint();

  DECLARE_MESSAGE_MAP()

  friend class CDocument;
};

// Installs the document and view support in the frames and the application (frames route to
// their active views, closing the main window closes the documents). Views and templates call
// it; calling it again does nothing more.
void AFXAPI AfxInstallDocViewSupport();
