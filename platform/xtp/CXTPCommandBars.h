// The command bars of one frame: its menu bar and toolbars, their paint manager and icons, the
// pop-up menus shown for it, and the bars' layout kept in the registry.
#pragma once

#include <memory>
#include <vector>

#include "platform/xtp/CXTPCommandBar.h"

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
  // The right-click menu of the bars: one checked item per toolbar, which shows or hides it.
  virtual void ContextMenu(CXTPToolBar* pToolBar, CPoint point);

  // Customise mode: a click on a control picks it up (it is framed as the chosen control) and a
  // drag moves it to the place of the drop mark, on its bar or another one; with Ctrl held at
  // the drop the control is copied; dropped off the bars it is removed. Controls do not execute
  // and their boxes take no input meanwhile.
  void SetCustomizeMode(BOOL bMode);
  BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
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
  XTPBarPosition HitTestDock(CXTPCommandBar* pBar, CPoint ptScreen, CPoint ptGrab, CXTPToolBar** ppBefore,
                             CRect* prcOutline) const;
  // Puts the bar at the side before pBefore (NULL: after the side's last bar), or floating.
  void DockCommandBar(CXTPToolBar* pBar, XTPBarPosition position, CXTPToolBar* pBefore);
  CXTPDragFrame* GetDragFrame();

  // The bars' visibility, position, floating place and order, under "<profile>-Bar<n>" sections
  // of the application's registry settings.
  void SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized = TRUE);
  void LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent = FALSE);

  // Shows a menu as the command bars' pop-up for pWnd (at x, y, screen coordinates). With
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
  CWnd* m_pSite = nullptr;
  CXTPMenuBar* m_pMenuBar = nullptr;
  std::vector<CXTPToolBar*> m_bars;  // the menu bar first when there is one
  CXTPImageManager* m_pImageManager;
  BOOL m_bDocking = FALSE;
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
