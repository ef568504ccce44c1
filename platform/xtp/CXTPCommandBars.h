// The command bars of one frame: its menu bar and toolbars, their paint manager and icons, the
// pop-up menus shown for it, and the bars' layout kept in the registry.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/xtp/CXTPCommandBar.h"

// The command that turns customise mode on and off: the frames handle it, and the bars'
// right-click menu offers it.
#define XTP_ID_CUSTOMIZE 35001

class CXTPImageManager;
class CXTPDragFrame;

class CXTPCommandBars : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPCommandBars)
 public:
  CXTPCommandBars();
  ~CXTPCommandBars() override;

  void SetSite(CWnd* pFrame) { m_pSite = pFrame; }
  CWnd* GetSite() const { return m_pSite; }
  CXTPPaintManager* GetPaintManager() const;
  CXTPImageManager* GetImageManager() const { return m_pImageManager; }

  // A new toolbar of the class (a CXTPToolBar) docked at the position (or floating).
  CXTPToolBar* Add(LPCTSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass = nullptr);
  // The menu bar, made from the menu resource (replacing the frame's own menu).
  CXTPMenuBar* SetMenu(LPCTSTR lpszName, UINT nID);
  CXTPMenuBar* GetMenuBar() const { return m_pMenuBar; }
  int GetCount() const { return static_cast<int>(m_bars.size()); }
  CXTPToolBar* GetAt(int nIndex) const;
  CXTPToolBar* GetToolBar(UINT nID) const;
  void Remove(CXTPToolBar* pToolBar);
  void RemoveAll();
  void ShowToolBar(UINT nID, BOOL bShow);
  void EnableDocking() { m_bDocking = TRUE; }
  void RecalcFrameLayout(BOOL bDelay = FALSE);
  // Updates every bar's controls from the site's command UI.
  void UpdateCommandBars();
  // The right-click menu of the bars: one checked item per toolbar, which shows or hides it, and
  // "Customize..." (checked while customising), which sends XTP_ID_CUSTOMIZE to the site.
  virtual void ContextMenu(CXTPToolBar* pToolBar, CPoint point);
  // Fills the expand pop-up of a toolbar whose controls do not all fit: by default a copy of each
  // control hidden for lack of room (hide flags xtpHideWrap alone), shown, in its groups.
  virtual void FillExpandBar(CXTPToolBar* pToolBar, CXTPPopupBar* pExpandBar);

  // Customise mode: a click on a control picks it up (it is framed as the chosen control) and a
  // drag moves it to the place of the drop mark, on its bar or another one; with Ctrl held at
  // the drop the control is copied; dropped off the bars it is removed. Controls do not execute
  // and their boxes take no input meanwhile.
  void SetCustomizeMode(BOOL bMode);
  BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
  // What XTP_ID_CUSTOMIZE does: customise mode on when off, off when on.
  void ToggleCustomizeMode() { SetCustomizeMode(!m_bCustomizeMode); }
  CXTPControl* GetDragControl() const { return m_pDragControl; }
  void SetDragControl(CXTPControl* pControl);
  // The drag of a picked-up control (screen coordinates); a bar with the mouse captured feeds it.
  void BeginCustomizeDrag(CXTPControl* pControl, CPoint ptScreen);
  BOOL IsCustomizeDragging() const { return m_pDragBar != nullptr; }
  void OnCustomizeDragMove(CPoint ptScreen);
  void EndCustomizeDrag(CPoint ptScreen, BOOL bCopy);
  void CancelCustomizeDrag();
  // Where a drop at the point would land: the bar and the index to insert before (NULL: off the
  // bars), and the mark's rectangle in that bar's client coordinates.
  CXTPCommandBar* HitTestDrop(CPoint ptScreen, int* pnIndex, CRect* prcMark) const;
  CXTPCommandBar* GetDropBar() const { return m_pDropBar; }
  CRect GetDropMark() const { return m_rcDropMark; }

  // Docking by dragging: a docked bar is dragged by its background, a floating one by its caption.
  // Near a side of the frame's client area (over the bars docked there or within a few pixels of
  // the edge) the bar docks at that side, before the bar the point lies in front of; elsewhere it
  // floats with its window where it was dropped. The side and the bar it goes before (NULL: after
  // the side's last bar) a drop at the point gives, and the outline shown for it (screen).
  // Dropped over the middle of a row of docked toolbars, the bar joins that row (ppRow: a bar of
  // it) at the offset (pnOffset, from the side's start) where it was let go; over a row's edge it
  // takes a row of its own there. The menu bar and stretched bars keep rows of their own.
  XTPBarPosition HitTestDock(CXTPCommandBar* pBar, CPoint ptScreen, CPoint ptGrab, CXTPToolBar** ppBefore,
                             CRect* prcOutline, CXTPToolBar** ppRow = nullptr, int* pnOffset = nullptr) const;
  // Puts the bar at the side before pBefore (NULL: after the side's last bar), or floating; with
  // pRow, in the row of that bar at the offset.
  void DockCommandBar(CXTPToolBar* pBar, XTPBarPosition position, CXTPToolBar* pBefore, CXTPToolBar* pRow = nullptr,
                      int nOffset = 0);
  // The docked bars that share the bar's row, in their order (visible ones only with bVisible);
  // the bar alone when it has a row of its own.
  std::vector<CXTPToolBar*> GetDockRow(CXTPToolBar* pBar, BOOL bVisible = TRUE) const;
  CXTPDragFrame* GetDragFrame();

  // The bars' visibility, position, floating place and order, under "<profile>-Bar<n>" sections
  // of the application's registry settings, and the controls of the bars the user customised
  // (of every bar with bOnlyCustomized FALSE). Loading puts such a bar's saved controls in place
  // of its present ones: each a copy of a control of that type and id found on the bars (so a
  // program's own control classes, lists and windows come along), else one made anew as by
  // CXTPControls::Add; then the saved caption, group line, style, visibility and width.
  void SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized = TRUE);
  void LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent = FALSE);

  // Shows a menu as the command bars' pop-up for pWnd (at x, y, screen coordinates), drawn by the
  // toolkit (a pop-up bar made from the menu as it stands after pWnd's WM_INITMENUPOPUP). With
  // TPM_RETURNCMD the chosen id is returned and nothing is sent; otherwise the command goes to
  // pWnd (or pWndOwner) and TRUE means one was chosen.
  static UINT AFX_CDECL TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd,
                                       LPCRECT rcExclude = nullptr, CWnd* pWndOwner = nullptr,
                                       CXTPCommandBars* pCommandBars = nullptr);
  static UINT AFX_CDECL TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd,
                                       LPCRECT rcExclude = nullptr, CWnd* pWndOwner = nullptr);

 protected:
  // Puts the docked bars' windows in the bars' order, after the frame's status bar.
  void OrderBarWindows();
  // The bars' controls as their state sections hold them.
  void LoadControls(CWinApp* app, const std::vector<std::pair<CString, CXTPToolBar*>>& sections);
  // HitTestDock over a side: TRUE when the point joins one of its rows (the outputs set).
  BOOL JoinRow(CXTPCommandBar* pBar, XTPBarPosition side, CPoint pt, CPoint ptGrab, const CRect& client,
               CXTPToolBar** ppBefore, CRect* prcOutline, CXTPToolBar** ppRow, int* pnOffset) const;
  // The bar leaves its row: the next bar of the row leads it when the bar did.
  void LeaveRow(CXTPCommandBar* pBar);
  // Places the bars of a shared row (the first visible bar of the row takes WM_SIZEPARENT for all).
  void LayoutDockRow(const std::vector<CXTPToolBar*>& row, AFX_SIZEPARENTPARAMS* lp);
  CWnd* m_pSite = nullptr;
  CXTPMenuBar* m_pMenuBar = nullptr;
  std::vector<CXTPToolBar*> m_bars;  // the menu bar first when there is one
  CXTPImageManager* m_pImageManager;
  BOOL m_bDocking = FALSE;
  BOOL m_bPlacingBar = FALSE;  // DockCommandBar has set the bar's row
  BOOL m_bCustomizeMode = FALSE;
  CXTPControl* m_pDragControl = nullptr;
  CXTPCommandBar* m_pDragBar = nullptr;  // the bar that holds the mouse during a drag
  CPoint m_ptDragStart;
  BOOL m_bDragMoved = FALSE;
  CXTPCommandBar* m_pDropBar = nullptr;
  CRect m_rcDropMark;
  std::unique_ptr<CXTPDragFrame> m_pDragFrame;
  friend class CXTPCommandBar;
};
