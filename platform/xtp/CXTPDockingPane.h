// Docking panes: a pane is a titled place for one window of the program, kept by the frame's
// docking-pane manager. Panes live in containers: a container shows one pane at a time, with a
// caption (title, pin and close buttons) and, when it holds several panes, a row of tabs. A
// container is docked at a side of the frame, floats in a small frame of its own, or is pinned
// away into the side's auto-hide strip.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

class CXTPDockingPaneManager;
class CXTPDockingPaneTabbedContainer;

enum XTPDockingPaneDirection { xtpPaneDockLeft = 0, xtpPaneDockRight = 1, xtpPaneDockTop = 2, xtpPaneDockBottom = 3 };

class CXTPDockingPane : public CCmdTarget {
 public:
  CXTPDockingPane(CXTPDockingPaneManager* pManager, int nID, LPCTSTR lpszTitle);
  ~CXTPDockingPane() override;

  int GetID() const { return m_nID; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle);
  // The window the pane shows; it becomes a child of the pane's container.
  void Attach(CWnd* pWnd);
  CWnd* Detach();
  CWnd* GetChild() const { return m_pChild; }
  CXTPDockingPaneTabbedContainer* GetContainer() const { return m_pContainer; }
  CXTPDockingPaneManager* GetDockingPaneManager() const { return m_pManager; }

  BOOL IsClosed() const { return m_bClosed; }
  // Pinned away into the auto-hide strip.
  BOOL IsHidden() const;
  BOOL IsFloating() const;
  BOOL IsSelected() const;
  // Makes the pane the one its container shows.
  void Select();
  void Close();
  // The side it is docked at (its last side when floating, hidden or closed).
  XTPDockingPaneDirection GetDirection() const;
  DWORD_PTR m_dwData = 0;

 private:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneTabbedContainer;
  CXTPDockingPaneManager* m_pManager;
  int m_nID;
  CString m_strTitle;
  CWnd* m_pChild = nullptr;
  HWND m_hWndChild = nullptr;  // its window, for the manager's last word when the object may be gone
  CXTPDockingPaneTabbedContainer* m_pContainer = nullptr;
  BOOL m_bClosed = FALSE;
};

// The window of a container: caption, tabs and the selected pane's window.
class CXTPDockingPaneTabbedContainer : public CWnd {
 public:
  explicit CXTPDockingPaneTabbedContainer(CXTPDockingPaneManager* pManager);
  ~CXTPDockingPaneTabbedContainer() override;

  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  CXTPDockingPane* GetPane(int n) const { return m_panes[static_cast<size_t>(n)]; }
  // The panes that are not closed.
  int GetVisiblePaneCount() const;
  CXTPDockingPane* GetSelected() const { return m_pSelected; }
  void SelectPane(CXTPDockingPane* pPane);
  XTPDockingPaneDirection GetDirection() const { return m_direction; }
  BOOL IsFloating() const { return m_bFloating; }
  BOOL IsHidden() const { return m_bHidden; }
  // The size across its side (width when docked left or right, height at the top or bottom).
  int GetDockSize() const { return m_nDockSize; }
  void SetDockSize(int n) { m_nDockSize = n; }
  CRect GetCaptionRect() const;
  CRect GetCloseButtonRect() const;
  CRect GetPinButtonRect() const;
  CRect GetTabRect(int nVisibleIndex) const;
  // The edge that resizes it against the frame's client area (client coordinates; empty when
  // floating).
  CRect GetSplitterRect() const;
  // The edge between it and the next container of its band, which shares the band's length
  // between the two (empty for the band's last container).
  CRect GetSplitterAlongRect() const;
  // Which band of its side it is in (0 the outermost; the containers of a band lie along the
  // side, bands lie side by side) and its share of the band's length (relative to the others').
  int GetBand() const { return m_nBand; }
  int GetShare() const { return m_nShare; }
  void Layout();

  static const int kCaptionHeight = 19, kTabHeight = 22, kSplitter = 4;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);

 private:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPane;
  friend class CXTPDockingPaneAutoHidePanel;
  friend class CXTPDockingPaneMiniWnd;
  CXTPDockingPaneManager* m_pManager;
  std::vector<CXTPDockingPane*> m_panes;
  CXTPDockingPane* m_pSelected = nullptr;
  XTPDockingPaneDirection m_direction = xtpPaneDockLeft;
  BOOL m_bFloating = FALSE;
  BOOL m_bHidden = FALSE;
  BOOL m_bSlidOut = FALSE;  // an auto-hide container shown over the frame
  int m_nDockSize = 200;
  CRect m_rcFloat;           // the floating frame's place on the screen
  CWnd* m_pMiniWnd = nullptr;  // the floating frame
  BOOL m_bSizing = FALSE;
  int m_nSizeStart = 0, m_nSizeFrom = 0;
  int m_nBand = 0;
  int m_nShare = 100;
  BOOL m_bSplitAfter = FALSE;  // the band goes on after it (set by the layout)
  BOOL m_bSizingAlong = FALSE;
  int m_nAlongStart = 0, m_nAlongNext = 0;  // lengths of it and the next container at the press
  CXTPDockingPaneTabbedContainer* m_pAlongNext = nullptr;
  // Dragging by the caption (the whole container) or a tab (that pane).
  BOOL m_bDragPending = FALSE, m_bDragging = FALSE;
  CPoint m_ptDragStart, m_ptDragGrab;
  CXTPDockingPane* m_pDragPane = nullptr;
  UINT m_nHotButton = 0;  // the caption button under the mouse
};
