// Command bars: the base bar window and its kinds (toolbar, menu bar, pop-up bar).
//
// A docked bar is a child window of its site frame that takes its room in the frame's layout
// (WM_SIZEPARENT: top bars stack downwards in their order, bottom bars upwards); a floating bar is
// a small tool window owned by the frame. Bars lay their controls out in a row (pop-ups: a
// column), track the mouse over them (hot control), and execute a control on a click. At idle
// the site's command UI updates every control (WM_IDLEUPDATECMDUI).
//
// Pop-up bars open as menus: their controls become the items of a menu tracked by the window
// system's menu loop (so keys, mnemonics and submenus work as in any menu), and the chosen
// control executes. The toolkit draws the rows (owner-drawn items, in the bar's paint manager's
// colours and pictures) and the menu's background.
//
// A toolbar whose controls do not all fit (with xtpFlagHideWrap) shows an expand button at its
// end; it opens a pop-up of the hidden controls (CXTPCommandBars::FillExpandBar), which run as
// they would on the bar.
#pragma once

#include <map>

#include "platform/xtp/CXTPControl.h"

enum XTPBarPosition { xtpBarTop = 0, xtpBarBottom = 1, xtpBarLeft = 2, xtpBarRight = 3, xtpBarFloating = 4, xtpBarPopup = 5, xtpBarNone = 6 };
enum XTPBarType { xtpBarTypeNormal = 0, xtpBarTypeMenuBar = 1, xtpBarTypePopup = 2 };

// Flags of SetFlags and EnableDocking.
#define xtpFlagAlignTop 0x0001
#define xtpFlagAlignBottom 0x0002
#define xtpFlagAlignLeft 0x0004
#define xtpFlagAlignRight 0x0008
#define xtpFlagAlignAny 0x000F
#define xtpFlagFloating 0x0010
#define xtpFlagHideWrap 0x0020
#define xtpFlagStretched 0x0040
#define xtpFlagSmartLayout 0x0100
#define xtpFlagHideMinimizeBox 0x0200
#define xtpFlagHideMaximizeBox 0x0400
#define xtpFlagIgnoreSetMenuMessage 0x1000

class CXTPToolBar;

class CXTPCommandBar : public CWnd {
  DECLARE_DYNCREATE(CXTPCommandBar)
 public:
  CXTPCommandBar();
  ~CXTPCommandBar() override;

  CXTPControls* GetControls() const { return m_pControls; }
  CXTPControl* GetControl(int nIndex) const { return m_pControls->GetAt(nIndex); }
  int GetControlCount() const { return m_pControls->GetCount(); }
  // Buttons for the ids in order; an id 0 starts a group.
  BOOL SetButtons(const UINT* pButtons, int nCount);

  XTPBarType GetType() const { return m_barType; }
  XTPBarPosition GetPosition() const { return m_barPosition; }
  virtual BOOL SetPosition(XTPBarPosition barPosition);
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle);
  UINT GetBarID() const { return m_nBarID; }
  void SetBarID(UINT nID) { m_nBarID = nID; }
  virtual BOOL IsVisible() const;
  virtual void SetVisible(BOOL bVisible);
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove = 0) { m_dwFlags = (m_dwFlags | dwFlagsAdd) & ~dwFlagsRemove; }
  void EnableDocking(DWORD dwFlags) { m_dwFlags = (m_dwFlags & ~(xtpFlagAlignAny | xtpFlagFloating)) | dwFlags; }
  void ShowTextBelowIcons(BOOL bTextBelow = TRUE) { m_bTextBelow = bTextBelow; DelayLayout(); }
  BOOL IsTextBelowIcons() const { return m_bTextBelow; }
  XTPButtonStyle GetDefaultButtonStyle() const { return m_buttonStyle; }
  void SetDefaultButtonStyle(XTPButtonStyle style) { m_buttonStyle = style; }

  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  // Set when the user changed the bar's controls in customise mode: the bar state then keeps
  // its controls, and restores them over the ones the program gives the bar.
  BOOL IsCustomized() const { return m_bCustomized; }
  void SetCustomized(BOOL bCustomized) { m_bCustomized = bCustomized ? TRUE : FALSE; }
  CWnd* GetSite() const;
  // The bar's painter: its own when it has one, else its command bars' (the process's).
  CXTPPaintManager* GetPaintManager() const;
  // Gives the bar a painter of its own, which it owns (NULL: the shared one again).
  void SetPaintManager(CXTPPaintManager* pPaintManager);
  // The size of the bar's icons (0, 0: the image manager's) and of its buttons (0, 0: as their
  // contents need; else the least size of every button).
  void SetIconSize(CSize size);
  CSize GetIconSize() const;
  void SetButtonSize(CSize size);
  CSize GetButtonSize() const { return m_szButtons; }
  // The expand button's place (client coordinates; empty when every control fits).
  CRect GetExpandButtonRect() const { return m_rcExpand; }
  // Opens the pop-up of the controls without room below the expand button; the control chosen
  // there runs. The chosen command id, 0 for none.
  virtual UINT ShowExpandPopup();

  // Lays the controls out for the given length of the bar's row; the size the bar needs.
  virtual CSize CalcLayout(int nLength);
  void DelayLayout();
  void OnRecalcLayout();
  // Runs the site's command UI over the controls.
  virtual void OnUpdateCmdUI();
  CXTPControl* HitTest(CPoint point) const;
  // A key in one of the bar's boxes that the box's control left alone: TRUE swallows it, 2 lets
  // it through to the box, FALSE leaves it to the box's own handling (Return executes, Escape
  // restores the box and gives the keys back to the frame, Tab and Shift+Tab go on).
  virtual int ProcessSpecialKey(XTPSpecialKey key) { return FALSE; }
  CXTPControl* GetSelected() const { return m_pSelected; }
  void SetSelected(CXTPControl* pControl);
  void Redraw() {
    if (GetSafeHwnd()) Invalidate(FALSE);
  }
  // The floating window's place on the screen.
  CPoint m_ptFloat = CPoint(100, 100);
  // The side a floating bar docks at again on a double click of its caption.
  XTPBarPosition m_lastDockPosition = xtpBarTop;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnDeferredDock(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCommand(UINT nID);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  void DrawBar(CDC* pDC);
  // Moving the bar by the mouse (screen coordinates).
  void BeginMove(CPoint ptScreen);
  void TrackMove(CPoint ptScreen);
  void EndMove(CPoint ptScreen, BOOL bApply);
  BOOL CreateBarWindow();
  friend class CXTPCommandBars;
  friend class CXTPControl;
  friend class CXTPControls;

  CXTPControls* m_pControls;
  CXTPCommandBars* m_pCommandBars = nullptr;
  XTPBarType m_barType = xtpBarTypeNormal;
  XTPBarPosition m_barPosition = xtpBarTop;
  CString m_strTitle;
  UINT m_nBarID = 0;
  DWORD m_dwFlags = xtpFlagAlignAny | xtpFlagFloating;
  BOOL m_bVisible = TRUE;
  BOOL m_bCustomized = FALSE;
  BOOL m_bTextBelow = FALSE;
  XTPButtonStyle m_buttonStyle = xtpButtonAutomatic;
  CXTPPaintManager* m_pPaintManager = nullptr;  // owned
  CSize m_szIcons = CSize(0, 0), m_szButtons = CSize(0, 0);
  CRect m_rcExpand;
  BOOL m_bExpandSelected = FALSE, m_bExpandPressed = FALSE;
  CXTPControl* m_pSelected = nullptr;
  CXTPControl* m_pPressed = nullptr;
  BOOL m_bTracking = FALSE;
  CSize m_szLayout;
  BOOL m_bMoving = FALSE, m_bMoveStarted = FALSE;
  CPoint m_ptMoveStart, m_ptGrab;
  XTPBarPosition m_dockPending = xtpBarNone;  // a drop waiting for its mouse message to end
  CXTPToolBar* m_pDockBefore = nullptr;
  CXTPToolBar* m_pDockRow = nullptr;  // a bar of the row the drop joins (NULL: a row of its own)
  int m_nDockOffset = 0;
  // A docked bar shares the row of the bar docked before it on its side; the row's bars keep their
  // own lengths, each at its offset from the side's start unless the bar before it reaches further.
  BOOL m_bRowJoined = FALSE;
  int m_nRowOffset = 0;
};

class CXTPToolBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPToolBar)
 public:
  CXTPToolBar();
  // The tool under the point: a window the bar hosts (by its id), else a control of a toolbar
  // (not the menu bar) by its id, its tip the control's tooltip, else its caption; -1 none.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

 private:
  mutable CString m_strTipText;  // the text handed to the tip of the last tool found
};

class CXTPMenuBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CXTPMenuBar)
 public:
  CXTPMenuBar();
  // The bar's controls from a menu resource (or a menu): each submenu a pop-up.
  BOOL LoadMenuBar(UINT nIDResource);
  BOOL LoadMenu(CMenu* pMenu);
  UINT GetCurrentMenuResource() const { return m_nIDResource; }
  // Opens the pop-up whose caption has the mnemonic (Alt+letter); FALSE when none has.
  BOOL OpenByMnemonic(UINT nChar);

 protected:
  UINT m_nIDResource = 0;
};

class CXTPPopupBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPPopupBar)
 public:
  CXTPPopupBar();
  static CXTPPopupBar* AFX_CDECL CreatePopupBar(CXTPCommandBars* pCommandBars);
  // The control that opened the bar, or NULL.
  CXTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
  void SetControlPopup(CXTPControlPopup* pControl) { m_pControlPopup = pControl; }
  // Shows the bar as a menu at (x, y) in screen coordinates for the site, and executes the chosen
  // control; with TPM_RETURNCMD only returns its id. The chosen id, or 0.
  virtual UINT Popup(int x, int y, UINT nFlags = 0, CWnd* pOwner = nullptr);
  // Executes a command chosen from the bar: through its control when the bar has one with that id
  // (nested bars too), else as WM_COMMAND to hOwner.
  void ExecuteCommand(UINT nID, HWND hOwner);
  // The bar's controls as a menu of the window system (after the site's command UI): owner-drawn
  // items (their data the control, a separator's the bar) that keep their texts, and a background
  // brush of the bar's pop-up colour. Shown by Popup, which draws them; shown otherwise they are
  // drawn by whoever owns that menu.
  HMENU BuildMenu();
  // The bar that drew the menu BuildMenu made, while it exists (NULL for another menu).
  static CXTPPopupBar* AFX_CDECL FromMenu(HMENU hMenu);
  // The key text a row shows at its right (the control's shortcut text, else its command's key in
  // the site frame's accelerators), as the last BuildMenu found it.
  CString GetKeyText(const CXTPControl* pControl) const;
  // The open pop-up's client rectangle while its rows are drawn (empty otherwise): what the paint
  // manager fills for the bar.
  CRect GetPopupRect() const { return m_rcPopup; }
  void SetPopupRect(const CRect& rc) { m_rcPopup = rc; }
  // A fixed width of the bar's window (0: as its controls need).
  void SetWidth(int nWidth) { m_nFixedWidth = nWidth; }
  int GetWidth() const { return m_nFixedWidth; }
  DWORD InternalAddRef() { return ++m_dwRef; }
  DWORD InternalRelease();

 protected:
  CXTPControlPopup* m_pControlPopup = nullptr;
  int m_nFixedWidth = 0;
  DWORD m_dwRef = 1;
  HBRUSH m_hbrBack = nullptr;  // the menu's background, kept while the bar lives
  std::map<const CXTPControl*, CString> m_keyTexts;
  CRect m_rcPopup;
 public:
  ~CXTPPopupBar() override;
};
