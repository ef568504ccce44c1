// The docking-pane manager of a frame: it makes the panes, docks, tabs, floats, pins away,
// closes and shows them, lays the docked ones out around the frame's client area (it takes its
// room in the frame's layout as a control bar does) and saves and restores the layout.
//
// The site hears of panes through XTPWM_DOCKINGPANE_NOTIFY: XTP_DPN_SHOWWINDOW when a pane is
// first shown without a window (the site attaches one), XTP_DPN_CLOSEPANE before a pane closes
// (a non-zero answer keeps it open), XTP_DPN_ACTION around what is done to a pane (closing,
// docking, sliding out, selecting, dragging; the site may cancel what is about to happen).
#pragma once

#include <map>
#include <vector>

#include "platform/xtp/CXTPDockingPane.h"

// Apart from the command bars' messages to the same frame (WM_XTP_CREATECONTROL is 10334).
#define XTPWM_DOCKINGPANE_NOTIFY 0x2AAD
#define XTP_DPN_SHOWWINDOW 1
#define XTP_DPN_CLOSEPANE 2
#define XTP_DPN_ACTION 3
#define XTP_DPN_CAPTIONBUTTONCLICK 4

// What XTP_DPN_CAPTIONBUTTONCLICK points to: the button clicked and the pane its container
// showed.
struct XTP_DOCKINGPANE_CLICK {
  UINT nID = 0;
  CXTPDockingPane* pPane = nullptr;
  CXTPDockingPaneTabbedContainer* pContainer = nullptr;
};

// What XTP_DPN_ACTION tells: an "-ing" action is about to happen (setting bCancel stops it),
// the others have happened.
enum XTPDockingPaneAction {
  xtpPaneActionClosing = 2,
  xtpPaneActionClosed = 3,
  xtpPaneActionDocking = 4,   // a pane is docked at a side of the frame (direction)
  xtpPaneActionDocked = 5,
  xtpPaneActionExpanded = 13,   // a pinned-away pane slid out over the frame
  xtpPaneActionActivated = 14,  // a pane became the shown tab of its container
  xtpPaneActionDragging = 17,   // the user starts dragging the pane (its tab, caption or frame)
};
struct XTP_DOCKINGPANE_ACTION {
  XTPDockingPaneAction action = xtpPaneActionClosing;
  BOOL bCancel = FALSE;
  CXTPDockingPane* pPane = nullptr;
  CXTPDockingPaneTabbedContainer* pContainer = nullptr;  // the pane's container
  XTPDockingPaneDirection direction = xtpPaneDockLeft;   // docking: the side
};

// A saved arrangement of the panes.
class CXTPDockingPaneLayout : public CCmdTarget {
 public:
  struct PaneState {
    int nID = 0;
    CString strTitle;
    int nContainer = 0;  // panes of one container share the number
    BOOL bClosed = FALSE;
    BOOL bSelected = FALSE;
  };
  struct ContainerState {
    int nDirection = xtpPaneDockLeft;
    BOOL bFloating = FALSE;
    BOOL bHidden = FALSE;
    int nDockSize = 200;
    CRect rcFloat;
    int nBand = 0;
    int nShare = 100;
  };
  // A floating frame of several containers: its parts as the frame's Node (containers by their
  // index in m_containers).
  struct FrameNode {
    int nContainer = -1;  // a container, else a row or column
    BOOL bHoriz = FALSE;
    int nShare = 100;
    std::vector<FrameNode> children;
  };
  struct FrameState {
    CRect rc;
    FrameNode root;
  };
  explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager) : m_pManager(pManager) {}
  // Under the section of the application's registry settings; FALSE when nothing was saved.
  BOOL Load(LPCTSTR lpszSection);
  void Save(LPCTSTR lpszSection) const;
  BOOL IsValid() const { return !m_panes.empty(); }
  // The layout as text and back (the form Save writes); FALSE for text that is not one.
  CString ToText() const;
  BOOL FromText(const CString& text);

  std::vector<PaneState> m_panes;
  std::vector<ContainerState> m_containers;
  std::vector<FrameState> m_frames;

 private:
  [[maybe_unused]] CXTPDockingPaneManager* m_pManager;
};

class CXTPDragFrame;

// The kinds of objects a manager makes (OnCreatePane).
enum XTPDockingPaneType { xtpPaneTypeDockingPane = 0, xtpPaneTypeTabbedContainer = 1, xtpPaneTypeMiniWnd = 3, xtpPaneTypeAutoHidePanel = 5 };
class CXTPDockingPanePaintManager;

// The guides shown while panes are dragged with stickers on: an arrow near each edge of the
// frame's docking area, and over the container under the cursor a cross of four arrows around
// a centre. Dropping on an arrow docks there; on the centre, as tabs.
enum XTPDockingPaneStickerType : DWORD {
  xtpPaneStickerNone = 0,
  xtpPaneStickerLeft = 1,
  xtpPaneStickerRight = 2,
  xtpPaneStickerTop = 4,
  xtpPaneStickerBottom = 8,
  xtpPaneStickerCenter = 16,
};
constexpr DWORD xtpPaneStickerSides = xtpPaneStickerLeft | xtpPaneStickerRight | xtpPaneStickerTop | xtpPaneStickerBottom;
// The sticker of a side and back (xtpPaneStickerNone and the centre give no side).
XTPDockingPaneStickerType XTPStickerOfDirection(XTPDockingPaneDirection direction);
BOOL XTPDirectionOfSticker(XTPDockingPaneStickerType sticker, XTPDockingPaneDirection* pDirection);

// Where a dragged pane (or container) would go.
struct XTP_DOCKINGPANE_DROP {
  enum Kind { none = 0, floating = 1, frameSide = 2, beside = 3, tab = 4 };
  Kind kind = none;
  XTPDockingPaneDirection direction = xtpPaneDockLeft;  // the frame's side, or the target's side taken
  CXTPDockingPaneTabbedContainer* pTarget = nullptr;
  CRect rcOutline;  // screen
  // With stickers: the sticker under the cursor, and the container whose cross is shown (NULL
  // when the cursor is over no container).
  XTPDockingPaneStickerType sticker = xtpPaneStickerNone;
  BOOL bFrameSticker = FALSE;  // the sticker is one of the frame's
  CXTPDockingPaneTabbedContainer* pStickerTarget = nullptr;
};

// What a drag of panes may do: a program's subclass narrows where they dock. The manager owns
// its context and asks it on every move and at the drop.
class CXTPDockingPaneContext : public CCmdTarget {
 public:
  ~CXTPDockingPaneContext() override = default;
  CXTPDockingPaneManager* GetManager() const { return m_pManager; }
  // The drop a drag at the point would make; the manager's choice by default, floating while
  // Ctrl is held (no docking target is looked for then).
  virtual XTP_DOCKINGPANE_DROP FindDockingTarget(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen, CPoint ptGrab);
  // The stickers offered (xtpPaneSticker* bits): the frame's (pTarget NULL) or those of the
  // container under the cursor. All of them by default.
  virtual DWORD GetVisibleStickers(CXTPDockingPaneTabbedContainer* pTarget);
  // The docking-allowed test: may the drop (one that docks: at a frame side, beside a container
  // or as its tabs) take place? A refused drop floats instead. The panes' manager decides by
  // default (CXTPDockingPaneManager::IsDockingAllowed).
  virtual BOOL IsDockingAllowed(CXTPDockingPaneTabbedContainer* pSource, const XTP_DOCKINGPANE_DROP& drop);

 private:
  friend class CXTPDockingPaneManager;
  CXTPDockingPaneManager* m_pManager = nullptr;
};

class CXTPDockingPaneManager : public CWnd {
  DECLARE_DYNCREATE(CXTPDockingPaneManager)
 public:
  CXTPDockingPaneManager();
  ~CXTPDockingPaneManager() override;

  // Takes the site's frame (its windows clip their children unless told not to).
  BOOL InstallDockingPanes(CWnd* pSite, BOOL bClipChildren = TRUE);
  // Destroys every pane, container, floating frame and strip; the panes' windows stay the
  // program's (hidden, children of the site). The manager stays installed for new panes.
  void DestroyAll();
  CWnd* GetSite() const { return m_pSite; }

  // A new pane in a container of its own, docked at the side (beside pNeighbour's container,
  // after it along the side, when given; the client pane puts it next to the client area).
  CXTPDockingPane* CreatePane(int nID, CRect rc, XTPDockingPaneDirection direction, CXTPDockingPane* pNeighbour = nullptr);
  CXTPDockingPane* FindPane(int nID) const;
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  CXTPDockingPane* GetPane(int n) const { return m_panes[static_cast<size_t>(n)]; }
  void DestroyPane(CXTPDockingPane* pPane);

  // Puts the pane into the target's container as another tab.
  void AttachPane(CXTPDockingPane* pPane, CXTPDockingPane* pTarget);
  // Docks the pane's container at the side.
  void DockPane(CXTPDockingPane* pPane, XTPDockingPaneDirection direction);
  // Puts the pane in a container of its own beside pNeighbour's container, at that side of it:
  // docked, it shares the neighbour's band or takes a band beside it; floating, the neighbour's
  // frame splits its place between the two. Without a neighbour its container docks at the
  // frame's edge, outside the side's other bands; with the client pane (GetClientPane) as the
  // neighbour, next to the client area, inside them.
  void DockPane(CXTPDockingPane* pPane, XTPDockingPaneDirection direction, CXTPDockingPane* pNeighbour);
  // The stand-in for the frame's client area as a neighbour of DockPane (no pane of the list).
  CXTPDockingPane* GetClientPane();
  // Floats the pane's container in a frame of its own at the screen rectangle.
  void FloatPane(CXTPDockingPane* pPane, CRect rc);
  // Floating to docked and back.
  void ToggleDocking(CXTPDockingPane* pPane);
  // Pins the pane's container away into its side's strip (or back).
  void HidePane(CXTPDockingPane* pPane);
  void ShowPane(int nID);
  void ShowPane(CXTPDockingPane* pPane);
  void ClosePane(int nID);
  void ClosePane(CXTPDockingPane* pPane);
  // Shows the auto-hidden container of the pane over the frame (or folds it back).
  void SlideOut(CXTPDockingPane* pPane, BOOL bShow);

  CXTPDockingPaneLayout* CreateLayout() { return new CXTPDockingPaneLayout(this); }
  // The objects the manager makes, by kind (XTPDockingPaneType): a program's manager returns its
  // own subclass of a pane (xtpPaneTypeDockingPane, made with any id: CreatePane gives it its
  // own), a container (xtpPaneTypeTabbedContainer), a floating frame (xtpPaneTypeMiniWnd) or a
  // side's strip of pinned-away panes (xtpPaneTypeAutoHidePanel, given its side after), or NULL
  // for the toolkit's own. pLayout is the layout being restored, NULL otherwise.
  virtual CCmdTarget* OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout);
  void GetLayout(CXTPDockingPaneLayout* pLayout) const;
  // Arranges the panes as saved (panes the layout does not know keep their place).
  void SetLayout(const CXTPDockingPaneLayout* pLayout);

  // Dragging: near an edge of the frame's client area the panes dock at that side, outside the
  // panes docked there; over a docked container's caption or middle they join it as tabs; over
  // one of its edges they split its place (along the side: its band shares its length; across:
  // a band of their own beside it); elsewhere they float where they were dropped. pDragged is
  // the container, or a pane dragged out of it by its tab; ptGrab the cursor's offset in the
  // dragged window.
  XTP_DOCKINGPANE_DROP HitTestDrop(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen, CPoint ptGrab) const;
  // The floating drop at the point.
  XTP_DOCKINGPANE_DROP FloatDrop(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen, CPoint ptGrab) const;
  void Drop(CXTPDockingPaneTabbedContainer* pSource, CXTPDockingPane* pPaneOnly, const XTP_DOCKINGPANE_DROP& drop);
  // The same once the current message is done (a container's own drop may delete it).
  void PostDrop(CXTPDockingPaneTabbedContainer* pSource, CXTPDockingPane* pPaneOnly, const XTP_DOCKINGPANE_DROP& drop);
  CXTPDragFrame* GetDragFrame();
  // Stickers: while on, drags dock only where they are dropped on a sticker and float
  // elsewhere. Off by default (drags dock near the frame's edges and the containers' edges).
  void SetShowDockingContextStickers(BOOL bShow) { m_bStickers = bShow; }
  BOOL IsShowDockingContextStickers() const { return m_bStickers; }
  // The screen rectangle of a sticker: the frame's (pTarget NULL) or of the cross over pTarget.
  CRect GetStickerRect(XTPDockingPaneStickerType sticker, CXTPDockingPaneTabbedContainer* pTarget) const;
  // The drop the stickers give at the point (the context's stickers only).
  XTP_DOCKINGPANE_DROP HitTestStickers(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen, CPoint ptGrab);
  // Shows the stickers for a drag's current drop (the highlighted one repainted when it
  // changes); NULL hides them all.
  void ShowStickers(const XTP_DOCKINGPANE_DROP* pDrop);
  // What is shown now: the sticker bits of the frame's or of the cross, and the lit sticker.
  DWORD GetShownStickers(BOOL bFrame) const { return bFrame ? m_nShownFrameStickers : m_nShownCrossStickers; }
  XTPDockingPaneStickerType GetHighlightedSticker() const { return m_highlightedSticker; }
  CWnd* GetStickerWindow(XTPDockingPaneStickerType sticker, BOOL bFrame) const;
  // The drag rules (the manager takes the context over; NULL puts the default back).
  void SetDockingContext(CXTPDockingPaneContext* pContext);
  CXTPDockingPaneContext* GetDockingContext();
  // Whether the source's panes may dock as the drop says (the drops the hit tests find never
  // lead into the panes' own container or frame): TRUE; a program's manager narrows it.
  virtual BOOL IsDockingAllowed(CXTPDockingPaneTabbedContainer* pSource, const XTP_DOCKINGPANE_DROP& drop) const;
  // How the panes are painted (the manager takes the theme over; NULL puts the default back).
  void SetCustomTheme(CXTPDockingPanePaintManager* pTheme);
  // One of the toolkit's themes: xtpPaneThemeDefault or xtpPaneThemeOffice2003 (its captions,
  // buttons and tabs); another value is the default.
  void SetTheme(XTPDockingPanePaintTheme paneTheme);
  XTPDockingPanePaintTheme GetCurrentTheme() const { return m_paneTheme; }
  CXTPDockingPanePaintManager* GetPaintManager();

  // A button of the program's on every container's caption, left of the auto-hide button (the
  // first added nearest to it); its clicks reach the site as XTP_DPN_CAPTIONBUTTONCLICK.
  void AddCaptionButton(UINT nID);
  const std::vector<UINT>& GetCaptionButtonIds() const { return m_captionButtons; }
  // Docked containers' captions show a maximise button (a restore button while maximised),
  // between the close and auto-hide buttons. Off by default.
  void ShowCaptionMaximizeButton(BOOL bShow);
  BOOL IsCaptionMaximizeButtonShown() const { return m_bShowMaximizeButton; }
  // Themed floating frames draw their own caption (the theme's, with the frame's close button)
  // also while they hold one container, whose caption then gives way to it. Off by default: a
  // frame of one container shows that container's caption.
  void SetThemedFloatingFrames(BOOL bThemed) { m_bThemedFloatingFrames = bThemed; }
  BOOL IsThemedFloatingFrames() const { return m_bThemedFloatingFrames; }
  // A whole floating frame dragged: where the drop at the point puts it (its own containers are
  // no targets), and the drop itself once the current message is done.
  XTP_DOCKINGPANE_DROP FindFrameDrop(CXTPDockingPaneMiniWnd* pFrame, CPoint ptScreen, CPoint ptGrab);
  void PostFrameDrop(CXTPDockingPaneMiniWnd* pFrame, const XTP_DOCKINGPANE_DROP& drop);
  // A caption button's click, once the current message is done (pWnd: a container or a
  // floating frame).
  void PostCaptionButtonClick(CWnd* pWnd, UINT nID);

  void RecalcFrameLayout();
  LRESULT NotifyOwner(UINT nCode, LPARAM lParam);
  // XTP_DPN_ACTION for the pane; TRUE when the site cancelled the action.
  BOOL NotifyAction(XTPDockingPaneAction action, CXTPDockingPane* pPane, XTPDockingPaneDirection direction = xtpPaneDockLeft);
  // The strip of pinned-away panes on a side, in client coordinates of the site (empty when none).
  CRect GetAutoHideRect(XTPDockingPaneDirection direction) const { return m_rcAutoHide[direction]; }
  // The pane whose tab in a strip holds the point (site client coordinates), or NULL.
  CXTPDockingPane* HitTestAutoHide(CPoint pt) const;
  // A side's strip (NULL before the side first had a pinned-away pane).
  CXTPDockingPaneAutoHidePanel* GetAutoHidePanel(XTPDockingPaneDirection direction) const;

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredDrop(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredDockBack(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredCaptionClick(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredFrameDrop(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override {}

  friend class CXTPDockingPane;
  friend class CXTPDockingPaneTabbedContainer;
  friend class CXTPDockingPaneMiniWnd;
  friend class CXTPDockingPaneAutoHidePanel;
  CXTPDockingPaneTabbedContainer* NewContainer(CXTPDockingPaneLayout* pLayout = nullptr);
  // A container of the program's kind (or ours), not yet in the list.
  CXTPDockingPaneTabbedContainer* MakeContainer(CXTPDockingPaneLayout* pLayout = nullptr);
  // A floating frame's window at the screen rectangle (NULL when it cannot be made).
  CXTPDockingPaneMiniWnd* NewMiniWnd(const CRect& rc, CXTPDockingPaneLayout* pLayout = nullptr);
  // Takes the container out of its floating frame (the frame goes when it is left empty).
  void RemoveFromFrame(CXTPDockingPaneTabbedContainer* pContainer);
  // Where a floating container would float alone; the window a drag of it moves.
  CRect FloatRectOf(const CXTPDockingPaneTabbedContainer* pContainer) const;
  CWnd* DragWindowOf(CXTPDockingPaneTabbedContainer* pContainer) const;
  // In the floating frame being dragged whole.
  BOOL IsDragged(const CXTPDockingPaneTabbedContainer* pContainer) const {
    return m_pDraggedFrame && pContainer->m_pMiniWnd == m_pDraggedFrame;
  }
  void RemoveFromContainer(CXTPDockingPane* pPane);
  // DockPane without the actions told.
  void DockAtSide(CXTPDockingPane* pPane, XTPDockingPaneDirection direction);
  void DropEmptyContainers();
  void UpdateContainerWindow(CXTPDockingPaneTabbedContainer* pContainer);
  void EnsurePaneWindow(CXTPDockingPane* pPane);
  // The docked, shown containers of a side's band, in order along it.
  std::vector<CXTPDockingPaneTabbedContainer*> BandOf(const CXTPDockingPaneTabbedContainer* pContainer) const;
  // Numbers each side's bands 0, 1, ... in their order.
  void NormaliseBands();
  // The pane in a container of its own, placed where its old one was (after it).
  CXTPDockingPaneTabbedContainer* SplitOff(CXTPDockingPane* pPane);
  // The part of the site's client area its bars leave to the panes, inside the auto-hide
  // strips, on the screen.
  CRect DockingArea() const;
  // The outline of a drop beside a container or at a side of the frame.
  static CRect HalfOf(const CRect& rc, XTPDockingPaneDirection side);
  CRect SideOutline(XTPDockingPaneDirection side) const;

  CWnd* m_pSite = nullptr;
  std::vector<CXTPDockingPane*> m_panes;
  std::vector<CXTPDockingPaneTabbedContainer*> m_containers;  // docking order
  CRect m_rcAutoHide[4];
  CRect m_rcLayout;  // what the frame's bars left to the panes (site client coordinates)
  std::vector<CXTPDockingPaneAutoHidePanel*> m_autoHidePanels;  // one strip per side, owned
  CXTPDragFrame* m_pDragFrame = nullptr;
  CXTPDockingPaneContext* m_pContext = nullptr;
  CXTPDockingPane* m_pClientPane = nullptr;
  CXTPDockingPanePaintManager* m_pPaintManager = nullptr;
  XTPDockingPanePaintTheme m_paneTheme = xtpPaneThemeDefault;
  XTP_DOCKINGPANE_DROP m_pendingDrop;
  BOOL m_bStickers = FALSE;
  CWnd* m_stickerWnds[4] = {};    // the frame's, one per side
  CWnd* m_pCrossWnd = nullptr;    // the cross over a container
  DWORD m_nShownFrameStickers = 0, m_nShownCrossStickers = 0;
  XTPDockingPaneStickerType m_highlightedSticker = xtpPaneStickerNone;
  CXTPDockingPaneTabbedContainer* m_pPendingSource = nullptr;
  CXTPDockingPane* m_pPendingPane = nullptr;
  CXTPDockingPaneMiniWnd* m_pPendingDockBack = nullptr;
  CXTPDockingPaneMiniWnd* m_pDraggedFrame = nullptr;  // its containers are no drop targets
  CXTPDockingPaneMiniWnd* m_pPendingFrame = nullptr;
  XTP_DOCKINGPANE_DROP m_pendingFrameDrop;
  std::vector<UINT> m_captionButtons;
  BOOL m_bShowMaximizeButton = FALSE;
  BOOL m_bThemedFloatingFrames = FALSE;
  std::vector<std::pair<CWnd*, UINT>> m_pendingClicks;
};
