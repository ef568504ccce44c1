// CChildFrame: the MDI child frame of every document window of a main frame. Each frame belongs
// to one desktop, given by the document template that creates it; the main frame shows one
// desktop at a time, and the active frame tells it which one. Frames are always maximised,
// without caption or border, and the user cannot cycle or close them with the system commands
// (Ctrl+F4, Ctrl+F6, the window menu's Close): the main frame manages desktops and frames.
//
// The title is the document's title with "*" (symbols changed) or "**" (settings or layout
// changed), and the mode name of the maximised pane while a pane is maximised; the active
// frame also names the status bar's selected page-desktop tab.
//
// CChildPaneSplitWnd: the base of child windows inside a pane that delete themselves with
// their window and paint nothing of their own.
//
// UI thread only.
#pragma once
#include "platform/mfc/CMDIFrameWnd.h"

class CgoxDoc;
class CgoxView;
class IDesktopFrame;

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  // The frame's style: WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN.
  static constexpr DWORD kStyle = 0x52000000;

  CChildFrame();
  ~CChildFrame() override;

  int GetDesktopID() const { return m_nDesktopID; }
  BOOL IsActive() const { return m_bActive; }
  // The document view of the frame and its document; NULL without them.
  CgoxView* GetGoxView() const;
  CgoxDoc* GetGoxDoc() const;
  // The main frame the frame registered with; NULL when it has none.
  IDesktopFrame* GetDesktopFrame() const { return m_pDesktop; }

  // The frame's active view, when it is a view held by the document view (a trade desktop's tab
  // view), hears that its desktop was shown again: kMsgTradeViewShown, wParam bShown. Nothing
  // for the document view itself.
  static constexpr UINT kMsgTradeViewShown = 0x630;
  void NotifyTradeViewShown(BOOL bShown);

  // Rebuilds the window text (bWithPaneMode: with the mode of the page's active pane).
  void UpdateTitle(BOOL bWithPaneMode);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Always maximised, whatever nCmdShow asks.
  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  DECLARE_MESSAGE_MAP()

  int m_nDesktopID = -1;
  BOOL m_bActive = FALSE;
  IDesktopFrame* m_pDesktop = nullptr;
};

class CChildPaneSplitWnd : public CWnd {
  DECLARE_DYNCREATE(CChildPaneSplitWnd)
 public:
  void PostNcDestroy() override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
