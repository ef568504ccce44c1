// MDI frames: CMDIFrameWnd holds its document frames (CMDIChildWnd) in an MDI client window
// ("MDICLIENT", platform/user/mdi.h) that fills the room its control bars leave (the client is
// the pane AFX_IDW_PANE_FIRST), and routes commands to the active child first.
//
// A child frame is made by WM_MDICREATE to the client; its creation context travels in the
// MDI creation structure (MDICREATESTRUCT::lParam), where OnCreate finds it. Closing or
// destroying a child goes through the client (WM_MDIDESTROY), which activates the next one.
// WM_MDIACTIVATE reaches the child being deactivated, then the one being activated
// (OnMDIActivate); the child tells its active view that its frame changed state.
#pragma once
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();

  HWND m_hWndMDIClient;  // the MDI client, NULL until OnCreateClient

  // Makes the MDI client (children keep their own styles: MDIS_ALLCHILDSTYLES); pWindowMenu is
  // the pop-up that lists the children, or NULL. The frame's sunken edge moves to the client.
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
  // The pop-up of the menu bar holding the window commands (ID_WINDOW_...), or NULL.
  virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

  void MDIActivate(CWnd* pWndActivate);
  // The active child (NULL: none); *pbMaximized tells whether it is maximised.
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  void MDINext();
  void MDIPrev();
  void MDICascade();
  void MDICascade(int nType);
  void MDITile();
  void MDITile(int nType);
  void MDIIconArrange();
  CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

  // The active child frame, or the frame itself without one.
  CFrameWnd* GetActiveFrame() override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // "application - active child's title" (with FWS_ADDTOTITLE).
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  afx_msg BOOL OnMDIWindowCmd(UINT nID);
  afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();

  // Creates the child in pParentWnd's MDI client (NULL: the application's main window).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // The title from string nIDResource (before the first '\n'); pParentWnd must be an MDI frame
  // (NULL: the main window).
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

  // The MDI frame above the client, or NULL.
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  // Goes through the client (WM_MDIDESTROY); the object is deleted with its window.
  BOOL DestroyWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // nCmdShow -1 keeps the maximised state of the children; the child is then activated.
  void ActivateFrame(int nCmdShow = -1) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

  DECLARE_MESSAGE_MAP()
};
