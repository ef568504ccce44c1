// Docking panes: a pane is a titled place for one window of the program, kept by the frame's
// docking-pane manager. Panes live in containers: a container shows one pane at a time, with a
// caption (title, pin and close buttons) and, when it holds several panes, a row of tabs. A
// container is docked at a side of the frame, floats in a small frame of its own, or is pinned
// away into the side's auto-hide strip.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPDockingPanePaintManager.h"
#include "platform/xtp/CXTPTabControl.h"

class CXTPDockingPaneManager;
class CXTPDockingPaneTabbedContainer;
class CXTPDockingPaneMiniWnd;

// A caption button held down: it is pushed while the mouse stays on it, and clicked when let go
// over it.
struct CXTPDockingPaneButtonPress {
  UINT nID = 0;
  BOOL bOver = FALSE;
  // Starts on the shown button under the point (the window takes the mouse); FALSE for none.
  BOOL Press(CWnd* pWnd, const std::vector<CXTPDockingPaneCaptionButton>& buttons, CPoint pt);
  // The mouse moved to pt while a press goes on (TRUE; the window repaints when it leaves or
  // comes back onto the button); FALSE without a press.
  BOOL Move(CWnd* pWnd, const CRect& rcButton, CPoint pt);
  // Let go at pt: FALSE without a press; *pClicked the button when let go over it, else 0.
  BOOL Release(CWnd* pWnd, const CRect& rcButton, CPoint pt, UINT* pClicked);
  // The mouse taken away: the press ends without a click.
  void Cancel(CWnd* pWnd);
};

enum XTPDockingPaneDirection { xtpPaneDockLeft = 0, xtpPaneDockRight = 1, xtpPaneDockTop = 2, xtpPaneDockBottom = 3 };

// A pane's option word (SetOptions): bits that take caption buttons away or add one. Other bits
// are kept as given, for the program's own use of the word.
enum XTPDockingPaneOptions : DWORD {
  xtpPaneNoCloseable = 1,     // no close button
  xtpPaneNoHideable = 2,      // no auto-hide button
  xtpPaneHasMenuButton = 16,  // a menu button (XTP_IDS_DOCKINGPANE_MENU) on the caption
};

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
  // Pins the docked pane's container away into its side's strip (nothing when it is already
  // there or floating).
  void Hide();
  // The side it is docked at (its last side when floating, hidden or closed).
  XTPDockingPaneDirection GetDirection() const;
  // The smallest and largest size of the pane's window while docked (0 a side without a limit):
  // its band across the side keeps within them when the pane is the one its container shows.
  void SetMinTrackSize(CSize sz) { m_szMinTrack = sz; }
  void SetMaxTrackSize(CSize sz) { m_szMaxTrack = sz; }
  CSize GetMinTrackSize() const { return m_szMinTrack; }
  CSize GetMaxTrackSize() const { return m_szMaxTrack; }
  // The option word (XTPDockingPaneOptions bits); its container's caption follows it.
  void SetOptions(DWORD dwOptions);
  DWORD GetOptions() const { return m_dwOptions; }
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
  DWORD m_dwOptions = 0;
  CSize m_szMinTrack = CSize(0, 0), m_szMaxTrack = CSize(0, 0);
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
  // The floating frame it is in (NULL when docked).
  CXTPDockingPaneMiniWnd* GetMiniWnd() const { return m_pMiniWnd; }
  BOOL IsHidden() const { return m_bHidden; }
  // The size across its side (width when docked left or right, height at the top or bottom).
  int GetDockSize() const { return m_nDockSize; }
  void SetDockSize(int n) { m_nDockSize = n; }
  // The size across its side as laid out: the dock size within the shown pane's track sizes.
  int GetLimitedDockSize() const;
  CRect GetCaptionRect() const;
  // Whether the container shows its caption (a program's container may leave it out, say while
  // it is too narrow for one); without it the caption's height goes to the pane.
  virtual BOOL IsCaptionShown() const { return TRUE; }
  // Whether the caption stands: shown, and not given up to the caption of the floating frame
  // the container is alone in (a frame of a manager with themed floating frames).
  BOOL HasCaption() const;
  // The caption's height as the manager's theme draws it (kCaptionHeight without a manager; 0
  // while it does not stand).
  int GetCaptionHeight() const;
  // The caption's buttons as they are shown, right to left: close, auto-hide, then the
  // manager's own (AddCaptionButton), each where IsCaptionButtonVisible allows.
  std::vector<CXTPDockingPaneCaptionButton> GetCaptionButtons() const;
  // A shown button's rectangle (empty when it is not shown).
  CRect GetCaptionButtonRect(UINT nID) const;
  CRect GetCloseButtonRect() const { return GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_CLOSE); }
  CRect GetPinButtonRect() const { return GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_AUTOHIDE); }
  // A button's state bits (XTPDockingPaneButtonState): the auto-hide button's pin shows while
  // the container is docked and is pushed in while the container is pinned away; others none.
  DWORD GetCaptionButtonState(UINT nID) const;
  // Whether the caption shows the button, by the selected pane's options and the button's state
  // bits: close unless xtpPaneNoCloseable, auto-hide while its pin shows (xtpPanePinVisible)
  // unless xtpPaneNoHideable, the menu button only with
  // xtpPaneHasMenuButton; with the manager's maximise buttons on, maximise while docked and not
  // maximised, restore while maximised; every other one always.
  virtual BOOL IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const;
  // A click on a button (pressed and let go over it): close closes the selected pane,
  // auto-hide pins the container away or back, maximise and restore do so, any other tells the site
  // (XTP_DPN_CAPTIONBUTTONCLICK). It comes after the mouse message, so it may delete the
  // container.
  virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
  // The tool under the point (client coordinates), with tool tips enabled: a child window's
  // first; else a shown caption button, whose tip is GetCaptionButtonText (an empty text gives
  // no tool, -1); else a tab, whose tip is its pane's title.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // A caption button's tip: the toolkit's own buttons have theirs, a program's button the
  // string resource of its id (empty when there is none).
  static CString GetCaptionButtonText(UINT nID);
  // Where its tabs lie: below the panes by default; on the left or right a column of tabs
  // whose captions read downwards.
  void SetPosition(XTPTabPosition position);
  XTPTabPosition GetPosition() const { return m_tabPosition; }
  // How long the tabs are: 0 each as long as its caption needs (while they fit), 1 the side's
  // length shared out equally among them.
  void SetLayoutStyle(int nStyle) { m_nLayoutStyle = nStyle; }
  int GetLayoutStyle() const { return m_nLayoutStyle; }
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
  // Maximised, it takes its band's whole length but a caption's length for each other container
  // of the band; only one of a band is maximised. Floating or pinned away, it is restored.
  BOOL IsMaximized() const { return m_bMaximized; }
  void Maximize();
  void Restore();
  int GetShare() const { return m_nShare; }
  void Layout();

  static constexpr int kCaptionHeight = 19, kTabHeight = 22, kSplitter = 4;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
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
  BOOL m_bMaximized = FALSE;
  mutable CString m_strToolTipText;  // the last tip handed out: the tool-tip control reads it after the hit test
  friend class CXTPDockingPaneMiniWnd;
  CXTPDockingPaneManager* m_pManager;
  std::vector<CXTPDockingPane*> m_panes;
  CXTPDockingPane* m_pSelected = nullptr;
  XTPDockingPaneDirection m_direction = xtpPaneDockLeft;
  BOOL m_bFloating = FALSE;
  BOOL m_bHidden = FALSE;
  BOOL m_bSlidOut = FALSE;  // an auto-hide container shown over the frame
  int m_nDockSize = 200;
  CRect m_rcFloat;           // the floating frame's place on the screen (alone in one)
  CXTPDockingPaneMiniWnd* m_pMiniWnd = nullptr;  // the floating frame, maybe shared with others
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
  CXTPDockingPaneButtonPress m_press;
  XTPTabPosition m_tabPosition = xtpTabPositionBottom;
  int m_nLayoutStyle = 0;
};

// A floating frame: a window of its own holding one container or several, side by side or one
// above the other, in rows and columns within each other, with a splitter between each two. With
// more than one container shown it has a caption of its own, by which the whole frame is dragged
// (its containers dock together where it is dropped, one after the other along the side, or join
// the same tabs; elsewhere the frame moves there; a double click docks them back), and a close
// button that closes its panes; alone, the container's caption serves, unless the manager's
// floating frames are themed: then the frame's caption stands for the lone container too.
class CXTPDockingPaneMiniWnd : public CWnd {
 public:
  // A part of the frame: a container, or a row (side by side) or column of parts.
  struct Node {
    CXTPDockingPaneTabbedContainer* pContainer = nullptr;
    BOOL bHoriz = FALSE;
    int nShare = 100;  // of its row or column, relative to the others'
    std::vector<Node> children;
    CRect rc;  // where the layout put it (client coordinates)
  };
  explicit CXTPDockingPaneMiniWnd(CXTPDockingPaneManager* pManager) : m_pManager(pManager) {}
  ~CXTPDockingPaneMiniWnd() override = default;

  // The containers in the order of the frame's parts (left to right, top to bottom).
  std::vector<CXTPDockingPaneTabbedContainer*> GetContainers() const;
  int GetContainerCount() const { return static_cast<int>(GetContainers().size()); }
  // The containers that have panes to show.
  int GetVisibleContainerCount() const;
  const Node& GetRoot() const { return m_root; }
  // The frame's own caption (client coordinates; empty with no container shown, and with one
  // unless the manager's floating frames are themed) and its buttons, right to left: close, then
  // the manager's own (AddCaptionButton), each where IsCaptionButtonVisible allows.
  CRect GetCaptionRect() const;
  std::vector<CXTPDockingPaneCaptionButton> GetCaptionButtons() const;
  CRect GetCaptionButtonRect(UINT nID) const;
  CRect GetCloseButtonRect() const { return GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_CLOSE); }
  virtual BOOL IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const;
  // A click on a button of the frame's caption (pressed and let go over it), after the mouse
  // message: close closes the frame's panes, any other tells the site
  // (XTP_DPN_CAPTIONBUTTONCLICK) with the caption's pane.
  virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
  // The pane the caption stands for: the one shown by the frame's first shown container.
  CXTPDockingPane* GetCaptionPane() const;
  // The splitters between parts (client coordinates), from the last layout.
  std::vector<CRect> GetSplitterRects() const;
  // Places the containers' windows in the frame (a program's frame may change its own style
  // here too).
  virtual void RecalcLayout();

 protected:
  BOOL Make(const CRect& rcScreen);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  // A right click on the frame's caption (its own, or its only container's) comes to the frame
  // as a title-bar click: WM_NCRBUTTONDOWN with HTCAPTION and the screen point.
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);
  // Closes every shown pane of the frame (each with the site's consent).
  void CloseAll();

  CXTPDockingPaneManager* m_pManager;

 private:
  friend class CXTPDockingPaneManager;
  struct Splitter {
    CRect rc;
    Node* pParent = nullptr;
    size_t nBefore = 0, nAfter = 0;  // the parts on either side
  };
  void Add(CXTPDockingPaneTabbedContainer* pContainer);
  BOOL InsertBeside(CXTPDockingPaneTabbedContainer* pTarget, CXTPDockingPaneTabbedContainer* pContainer, XTPDockingPaneDirection side);
  BOOL Remove(CXTPDockingPaneTabbedContainer* pContainer);
  void LayoutNode(Node& node, CRect rc);

  Node m_root;
  std::vector<Splitter> m_splitters;
  // Moving the frame by its caption, or sharing its room by a splitter.
  BOOL m_bMoving = FALSE, m_bSplitting = FALSE, m_bDragged = FALSE;
  CPoint m_ptFrom;
  CRect m_rcFrom;
  Splitter m_active;
  int m_nBeforeFrom = 0, m_nAfterFrom = 0;
  CXTPDockingPaneButtonPress m_press;
};

// The strip of one side's pinned-away panes: a tab for each, which slides its container out
// over the frame. The manager keeps one per side (a program's own kind through OnCreatePane)
// and calls its layout step whenever the frame lays out its bars.
class CXTPDockingPaneAutoHidePanel : public CWnd {
 public:
  explicit CXTPDockingPaneAutoHidePanel(CXTPDockingPaneManager* pManager);
  ~CXTPDockingPaneAutoHidePanel() override;

  XTPDockingPaneDirection GetDirection() const { return m_direction; }
  CXTPDockingPaneManager* GetDockingPaneManager() const { return m_pManager; }
  // No pinned-away pane on its side is open.
  BOOL IsEmpty() const;
  // A container of its side is slid out over the frame.
  BOOL HasActiveWindow() const;
  // Folds the slid-out container back.
  void CloseActiveWindow();
  // Set (by a program's caption-button handler, say), it folds back every slid-out container
  // once the caption click under way has been handled; it is cleared then.
  static inline BOOL m_bCloseActiveWindow = FALSE;
  // The strip's place in the parent's client area, from the last layout (empty when none).
  CRect GetPanelRect() const { return m_rcPanel; }
  // The panes' tabs in the strip and their rectangles (strip coordinates) for its place.
  std::vector<std::pair<CXTPDockingPane*, CRect>> GetTabs() const;
  CXTPDockingPane* HitTest(CPoint ptPanel) const;

  // The layout step: given the parent, the part of its client area the bars before it left
  // (rcRemaining) and the layout under way. By default an empty strip has no window and takes
  // no room; otherwise its window is made when missing, it takes a strip of its side off
  // rcRemaining, lays its tabs out there and moves its window there.
  virtual void OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout);

  static constexpr int kStripSize = 22;

 protected:
  // Makes the strip's window on the parent when it has none; FALSE when it cannot be made.
  BOOL CreatePanelWindow(CWnd* pParent, const CRect& rc);
  // Takes rc (parent client coordinates) as the strip's place, where its tabs lie one after the
  // other along the side.
  void LayoutTabs(const CRect& rc) { m_rcPanel = rc; }
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);

  CXTPDockingPaneManager* m_pManager;
  XTPDockingPaneDirection m_direction = xtpPaneDockBottom;

 private:
  friend class CXTPDockingPaneManager;
  CRect m_rcPanel;
};
