// CFrameWnd: a top-level (or MDI child) frame: it lays out its control bars and its client pane
// (RecalcLayout), routes commands to the active view first, updates command UI at idle
// (WM_IDLEUPDATECMDUI), shows the message string of the status bar (WM_SETMESSAGESTRING) and
// deletes itself when its window is gone. Destroying the application's main frame ends the
// message loop (WM_QUIT).
//
// The document/view side (views, documents, creation contexts) plugs in through
// AfxSetViewRouting: the frame keeps the active view and asks the view code to route commands
// and to tell views of their activation.
#pragma once
#include "platform/mfc/CPtrList.h"
#include "platform/mfc/CWnd.h"

class CView;
class CDocument;
class CControlBar;

// Frame styles (the low word of a frame's style is the framework's).
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00040000L
#define FWS_SNAPTOBARS 0x00020000L

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  static const CRect rectDefault;  // CW_USEDEFAULT placement

  CFrameWnd();
  ~CFrameWnd() override;

  // A frame window; lpszClassName NULL uses the framework's frame class. A menu name is loaded
  // from the menus the program registered; a name with no menu fails the call
  // (ERROR_RESOURCE_NAME_NOT_FOUND).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  // Creates the frame with the title of string nIDResource (the text before the first '\n'), and
  // the icon, menu and accelerator table of that id when the program has them (a frame without
  // a menu is usual: command bars take its place). PreTranslateMessage turns the table's keys
  // into the frame's commands.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  // ---- Views ----
  CView* GetActiveView() const noexcept { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame();
  // Defined with the document/view library: a view made from the creation context, and the
  // frame's first update (views get OnInitialUpdate, the frame is shown).
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

  // ---- Layout ----
  // Lays the control bars out and gives the rest of the client area to the pane
  // AFX_IDW_PANE_FIRST; re-entrant calls are ignored.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Marks the layout stale; it is redone at the next idle update.
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  CRect m_rectBorder;  // room kept free around the pane (reposExtra)

  // ---- Control bars ----
  // Defined with the control bars (their library), which keep m_listControlBars: each bar of the
  // frame enters itself when created and leaves when destroyed. Bars lay themselves out in
  // RecalcLayout through WM_SIZEPARENT and update their command UI at idle.
  void EnableDocking(DWORD dwDockStyle);
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000L /* CBRS_ALIGN_TOP */);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  CControlBar* GetControlBar(UINT nID);
  void SaveBarState(LPCTSTR lpszProfileName) const;
  void LoadBarState(LPCTSTR lpszProfileName);
  CPtrList m_listControlBars;
  CRuntimeClass* m_pFloatingFrameClass;

  // ---- Showing ----
  virtual void ActivateFrame(int nCmdShow = -1);
  void BringToTop(int nCmdShow = SW_SHOWNORMAL);
  // Disables the other top-level windows of the thread while a modeless window acts modal.
  void BeginModalState();
  void EndModalState();
  BOOL InModalState() const noexcept { return m_cModalStack != 0; }

  // ---- Title ----
  void SetTitle(LPCTSTR lpszTitle);
  CString GetTitle() const;
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

  // ---- Message bar ----
  // The status bar child (AFX_IDW_STATUS_BAR), or NULL.
  virtual CWnd* GetMessageBar();
  void SetMessageText(LPCTSTR lpszText);
  void SetMessageText(UINT nID);
  virtual void GetMessageString(UINT nID, CString& rMessage) const;

  // ---- Overridables ----
  BOOL IsFrameWnd() const override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Before a pop-up menu opens, each item asks the command route whether it is enabled, checked
  // or what its text is (ON_UPDATE_COMMAND_UI); with m_bAutoMenuEnable an item whose command
  // nobody handles is greyed.
  virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Creates the client pane from the creation context (the view code hooks in); TRUE without one.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  // WM_CREATE with the creation context found: the client (OnCreateClient) and the first
  // layout. MDI children find their context inside the MDI creation structure.
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  void PostNcDestroy() override;
  virtual void OnSetPreviewMode(BOOL bPreview, void* pState);

  // Idle state (m_nIdleFlags).
  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  UINT m_nIdleFlags;
  void DelayUpdateFrameTitle() noexcept { m_nIdleFlags |= idleTitle; }

  BOOL m_bAutoMenuEnable;  // commands without handlers are disabled in command UI
  int m_nWindow;           // window number shown in the title (-1: none)
  UINT m_nIDHelp;
  UINT m_nIDTracking;      // message string to show
  UINT m_nIDLastMessage;   // message string shown
  int m_nShowDelay;        // ShowWindow deferred to the next idle (-1: none)
  CView* m_pViewActive;
  CString m_strTitle;
  HACCEL m_hAccelTable;
  BOOL m_bInRecalcLayout;
  CFrameWnd* m_pNextFrameWnd;  // the thread's frame list

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);

  int m_cModalStack;
  HWND* m_phWndDisable;  // windows BeginModalState disabled, NULL-terminated

  DECLARE_MESSAGE_MAP()
};

// What the view code provides to frames (installed once at start-up by the document/view
// library). Every function gets a view of that library.
struct AFX_VIEW_ROUTING {
  CWnd* (*pfnViewWnd)(CView* pView);  // the view as a window
  BOOL (*pfnRouteCmd)(CView* pView, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
  // The view becomes (bActivate) or stops being the active view of its frame.
  void (*pfnActivateView)(CView* pView, BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  // The frame was activated or deactivated (WM_ACTIVATE's nState).
  void (*pfnActivateFrame)(CView* pView, UINT nState, CFrameWnd* pFrame);
  CDocument* (*pfnGetDocument)(CView* pView);
  CString (*pfnGetDocumentTitle)(CDocument* pDocument);
  // Creates the client pane of a frame from its creation context; FALSE when it fails.
  BOOL (*pfnCreateClient)(CFrameWnd* pFrame, LPCREATESTRUCT lpcs, CCreateContext* pContext);
  // The frame's document may close (FALSE keeps the frame open).
  BOOL (*pfnCanCloseFrame)(CFrameWnd* pFrame, CDocument* pDocument);
};
void AFXAPI AfxSetViewRouting(const AFX_VIEW_ROUTING* pRouting);
const AFX_VIEW_ROUTING* AFXAPI AfxGetViewRouting();
