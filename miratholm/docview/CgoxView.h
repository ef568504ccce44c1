// CgoxView: the view of every document child frame. It shows nothing of its own: initialised,
// it creates one hosted window (a CChildViewWnd) chosen by the document's URL scheme, lays it
// over its client area (2 pixels in from the top, right and bottom on a page whose page tabs
// show), and forwards commands, frame activation and the symbol messages to it.
//
// The page document is the view's: the template hands it over in the creation context, and the
// document goes when the view goes.
//
// UI thread only.
#pragma once
#include "platform/mfc/CView.h"

class CgoxDoc;
class CgoxDocTemplate;
class CChildViewWnd;
class CPrintDialog;
class CGoxPrintDialog;
class CPrintInfo;
class CGoxPreviewView;

// Messages the view passes on to its hosted window.
constexpr UINT WM_GOX_SETSYMBOL = 0x601;  // wParam: the symbol text
constexpr UINT WM_GOX_SETLIST = 0x602;    // wParam: a symbol-list id (page views only)
constexpr UINT WM_GOX_RECALCBARS = 0x5C3;  // to the owner frame after the view was sized

// The window class a URL scheme's documents are shown in (page, web, F10 profile); NULL where the
// program has none (pages: CPageHostWnd unless another class is set; NULL sets the default
// back). Scheme 3 (module views) goes by the module's own class.
CRuntimeClass* GetSchemeViewClass(int nScheme);
void SetSchemeViewClass(int nScheme, CRuntimeClass* pClass);

class CgoxView : public CView {
  DECLARE_DYNCREATE(CgoxView)
 public:
  CgoxView();
  ~CgoxView() override;

  CgoxDoc* GetGoxDoc() const { return m_pGoxDoc; }
  // The template lets the view go without its document (the template is going first).
  void DetachDocument();

  CWnd* GetHostedWnd() const { return m_pHostedWnd; }
  // The hosted window as a child view window (NULL when it is none).
  CChildViewWnd* GetChildViewWnd() const;
  BOOL HasHostedWindow() const { return m_pHostedWnd != nullptr && m_pHostedWnd->m_hWnd != nullptr; }
  // Shown: told of the active frame first; hidden: told after.
  virtual void ShowHostedWindow(BOOL bShow);
  // Whether a symbol the user typed may go to the view (scheme 3: module kinds 7-13, 15, 16).
  BOOL AcceptsTypedSymbol(const CString* pText, BOOL bApply);
  // Typed text offered to a page document's active pane (its tab settings' text filter, which
  // sets *pHandled); 1 for any other document or without a page view.
  int TranslateTypedText(const CString& text, int* pHandled);
  BOOL IsInPrintPreview() const { return m_bPrintPreview; }
  int GetPrintArea() const { return m_nPrintArea; }
  void SetPrintArea(int nArea) { m_nPrintArea = nArea; }
  int GetPrinterColorCount() const { return m_nPrinterColors; }
  // The hosted window is a page view with one cell filling the page.
  BOOL IsActivePageZoomed() const;
  // The dialog's range flags from an area (1 all, 2 page range, 3 the active pane); page and
  // module documents take no page numbers, module documents no selection either.
  void ApplyPrintArea(CPrintDialog* pDlg, int nArea) const;
  // Commands 6008 and ID_FILE_PRINT: the print dialog, then each page into the PDF file.
  void PrintView();
  // Whether the hosted page view's active pane is a news pane (mode 11).
  BOOL IsNewsPaneActive() const;
  // The print-settings dialog keeps its orientation radios usable with the selection range,
  // except for a news pane, which prints itself.
  void SetupPrintDialog(CGoxPrintDialog& dlg) const;
  // With a news pane active and the selection range chosen (or its cell maximised), the pane
  // prints itself at once (bDirect: without asking, to the printer and file pChoice names, else
  // the default ones) and the range goes back to all pages: TRUE. FALSE otherwise.
  BOOL PrintNewsPaneDirect(BOOL bDirect, const CPrintDialog* pChoice = nullptr);
  // The preview command's news pane step: a news pane shown alone (the selection range or a zoomed
  // page) previews its own page; FALSE leaves the preview to the view.
  BOOL PrintNewsPanePreview();
  // Command 6009 with the file already chosen: the hosted window's picture (choice 1 the whole
  // view, 2 the active pane) written to a BMP file. FALSE (nothing written) when it cannot be.
  BOOL SaveHostedBitmap(LPCSTR pszPath, int nChoice);
  // Command 6007: the print preview of the view's pages over the owner frame; NULL when it
  // cannot be shown (message 61705). The preview ends itself (EndPrintPreview).
  CGoxPreviewView* OpenPrintPreview();
  CGoxPreviewView* GetPrintPreview() const { return m_pPreview; }
  void EndPrintPreview(CGoxPreviewView* pPreview);

  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

  // Paints the page background: with page tabs, the left 25 pixels in colour 20 and the rest in
  // colour 12; otherwise colour 0. Only page documents paint.
  void DrawPageBackground(CDC* pDC, int nScale, int dx, int dy);

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetList(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPrintCommand();
  afx_msg void OnPrintPreviewCommand();
  afx_msg void OnSaveAsBitmap();
  afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSaveAsBitmap(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  void DestroyHostedWindow();
  // The page model shows its page tabs.
  BOOL PageShowsTabs() const;

  CWnd* m_pHostedWnd = nullptr;
  BOOL m_bPrintPreview = FALSE;
  CGoxPreviewView* m_pPreview = nullptr;
  int m_nPrintArea = 1;
  int m_nPrinterColors = 2;
  // A job printed without its dialog, and the choice it takes its printer from (or NULL).
  BOOL m_bPrintDirect = FALSE;
  BOOL m_bNewsPaneJob = FALSE;  // the job prints the active news pane alone
  // The job got past the dialog and began; for the file printer, the file it writes.
  BOOL m_bPrintJobBegun = FALSE;
  BOOL m_bPrintJobToFile = FALSE;
  CString m_strPrintJobFile;
  const CPrintDialog* m_pDirectChoice = nullptr;
  // The owner frame disabled while a job prints.
  HWND m_hDisabledFrame = nullptr;
  CgoxDoc* m_pGoxDoc = nullptr;
  CgoxDocTemplate* m_pTemplate = nullptr;
};

// The view that shows the document; NULL when none does.
CgoxView* FindGoxView(const CgoxDoc* pDoc);
