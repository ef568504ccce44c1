// Command-bar controls: the buttons, pop-ups, combo boxes, edit boxes and hosted windows a
// menu bar, toolbar or pop-up bar holds, and their collection.
//
// A control carries a command id; executing it (a click, Enter in its box, a choice in its list)
// tells the site frame: first WM_NOTIFY with code CBN_XTP_EXECUTE and an NMXTPCONTROL block, and,
// unless a handler marked it handled (a non-zero result), WM_COMMAND with the id, which the
// frame routes through its command targets. Before a bar shows, the site's command UI updates
// each control (enabled, checked, caption).
#pragma once

#include <vector>

#include "platform/mfc/CEdit.h"
#include "platform/mfc/afxwin.h"

class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;
class CXTPControls;
class CXTPControlComboBoxList;
class CXTPPaintManager;
class CXTPPopupBar;

enum XTPControlType {
  xtpControlError = 0,
  xtpControlButton = 1,
  xtpControlPopup = 2,
  xtpControlButtonPopup = 3,
  xtpControlSplitButtonPopup = 4,
  xtpControlComboBox = 5,
  xtpControlEdit = 6,
  xtpControlCustom = 7,
  xtpControlLabel = 8,
  xtpControlGallery = 9,  // CXTPControlGallery.h
};

enum XTPButtonStyle { xtpButtonAutomatic = 0, xtpButtonCaption = 1, xtpButtonIcon = 2, xtpButtonIconAndCaption = 3 };

// Why a control is hidden (flags; 0: shown).
#define xtpHideGeneric 0x1
#define xtpHideWrap 0x2      // no room on its bar
#define xtpHideScroll 0x4
// Control flags (GetFlags): a right-aligned control stands at the far end of a docked bar's row.
#define xtpFlagRightAlign 0x1

// Keys a bar is asked about (CXTPCommandBar::ProcessSpecialKey).
enum XTPSpecialKey {
  xtpKeyNext = 0,
  xtpKeyPrev = 1,
  xtpKeyBack = 2,
  xtpKeyPopup = 3,
  xtpKeyEscape = 4,
  xtpKeyReturn = 5,
  xtpKeyHome = 6,
  xtpKeyEnd = 7,
};

// The execute notification to the site (WM_NOTIFY code) and its block.
#define CBN_XTP_EXECUTE 100
struct NMXTPCONTROL {
  NMHDR hdr;
  CXTPControl* pControl;
};

// Messages to the site frame.
#define WM_XTP_INITCOMMANDSPOPUP 10331  // lParam: the CXTPPopupBar about to show
#define WM_XTP_CREATECONTROL 10334      // lParam: XTP_COMMANDBARS_CREATECONTROL*
#define WM_XTP_AFTERCREATECONTROL 10335  // lParam: XTP_COMMANDBARS_CREATECONTROL*

struct XTP_COMMANDBARS_CREATECONTROL {
  int nID;
  CString strCaption;
  XTPControlType controlType;
  CXTPCommandBar* pCommandBar;
  CXTPControl* pControl;  // what the site made, or NULL for the default control
  BOOL bToolBar;          // the control goes on a menu bar or toolbar (not a pop-up)
  XTPButtonStyle buttonStyle;  // the style the made control takes (automatic: its own)
};

class CXTPControl : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPControl)
 public:
  CXTPControl();
  ~CXTPControl() override;

  // The control whose state an update handler is setting; NULL for a command UI of another kind.
  static CXTPControl* AFX_CDECL FromUI(CCmdUI* pCmdUI);
  XTPControlType GetType() const { return m_controlType; }
  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  int GetIconId() const { return m_nIconId >= 0 ? m_nIconId : m_nId; }
  void SetIconId(int nId) { m_nIconId = nId; }
  CString GetTooltip() const { return m_strTooltipText; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltipText = lpszTooltip; }
  CString GetDescription() const { return m_strDescriptionText; }
  void SetDescription(LPCTSTR lpszDescription) { m_strDescriptionText = lpszDescription; }
  CString GetParameter() const { return m_strParameter; }
  void SetParameter(LPCTSTR lpszParameter) { m_strParameter = lpszParameter; }
  // The key text a menu shows right of the caption; empty: the key the frame's accelerator table
  // gives the command, if any.
  CString GetShortcutText() const { return m_strShortcutText; }
  void SetShortcutText(LPCTSTR lpszShortcutText) { m_strShortcutText = lpszShortcutText; }
  DWORD_PTR GetTag() const { return m_nTag; }
  void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }
  XTPButtonStyle GetStyle() const { return m_buttonStyle; }
  void SetStyle(XTPButtonStyle buttonStyle) { m_buttonStyle = buttonStyle; }

  BOOL GetEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled);
  BOOL GetChecked() const { return m_bChecked; }
  void SetChecked(BOOL bChecked);
  BOOL GetBeginGroup() const { return m_bBeginGroup; }
  void SetBeginGroup(BOOL bBeginGroup) { m_bBeginGroup = bBeginGroup; }
  BOOL IsVisible() const { return m_dwHideFlags == 0; }
  void SetVisible(BOOL bVisible) { SetHideFlag(xtpHideGeneric, !bVisible); }
  DWORD GetHideFlags() const { return m_dwHideFlags; }
  void SetHideFlags(DWORD dwFlags) { m_dwHideFlags = dwFlags; }
  void SetHideFlag(DWORD dwFlag, BOOL bSet);
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  BOOL GetSelected() const { return m_bSelected; }
  BOOL GetPressed() const { return m_bPressed; }

  CXTPCommandBar* GetParent() const { return m_pParent; }
  CXTPControls* GetControls() const { return m_pControls; }
  int GetIndex() const;
  CRect GetRect() const { return m_rcControl; }
  virtual void SetRect(CRect rcControl) { m_rcControl = rcControl; }
  void RedrawParent();
  // The bars are being customised: clicks pick controls up instead of executing them.
  BOOL IsCustomizeMode() const;

  // ---- Behaviour ----
  virtual CSize GetSize(CDC* pDC);
  virtual void Draw(CDC* pDC);
  virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0));
  virtual void OnExecute();
  // Picks the control up to move it (to another place, another bar, or off the bars to remove
  // it); pt in its bar's client coordinates.
  virtual void CustomizeStartDrag(CPoint pt);
  virtual void OnSetSelected(int bSelected);
  virtual void OnSetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  // The command UI of the site sets the state through this control.
  virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
  // A copy of the control for another bar.
  virtual CXTPControl* Clone(BOOL bRecursive = FALSE);
  virtual void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE);
  // Windows the control owns on its bar (combo, edit, custom) follow its rectangle.
  virtual void OnControlMoved() {}
  virtual void OnRemoved() {}

 protected:
  friend class CXTPControls;
  friend class CXTPCommandBar;
  XTPControlType m_controlType = xtpControlButton;
  int m_nId = 0;
  int m_nIconId = -1;
  CString m_strCaption;
  CString m_strTooltipText;
  CString m_strDescriptionText;
  CString m_strParameter;
  CString m_strShortcutText;
  DWORD_PTR m_nTag = 0;
  XTPButtonStyle m_buttonStyle = xtpButtonAutomatic;
  BOOL m_bEnabled = TRUE;
  BOOL m_bChecked = FALSE;
  BOOL m_bBeginGroup = FALSE;
  BOOL m_bSelected = FALSE;
  BOOL m_bPressed = FALSE;
  DWORD m_dwHideFlags = 0;
  DWORD m_dwFlags = 0;
  CRect m_rcControl;
  CXTPCommandBar* m_pParent = nullptr;
  CXTPControls* m_pControls = nullptr;
};

class CXTPControlButton : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlButton)
 public:
  CXTPControlButton() { m_controlType = xtpControlButton; }
};

// A control that opens a pop-up bar (a menu of controls).
class CXTPControlPopup : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlPopup)
 public:
  CXTPControlPopup();
  ~CXTPControlPopup() override;
  static CXTPControlPopup* AFX_CDECL CreateControlPopup(XTPControlType controlType);
  CXTPCommandBar* GetCommandBar() const { return m_pCommandBar; }
  // Takes the pop-up bar over (the previous one is released).
  void SetCommandBar(CXTPCommandBar* pBar);
  void SetCommandBar(CMenu* pMenu);
  // A press opens the pop-up bar (made empty when the control has none, for the site to fill as
  // it opens). A split button (xtpControlSplitButtonPopup) on a toolbar is two parts: its arrow
  // opens the pop-up, the rest is a button that executes the control's command; from the keyboard
  // it opens the pop-up.
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // The control is a split button drawn on a toolbar (not a menu bar or a pop-up).
  BOOL IsSplitOnToolBar() const;
  // The arrow part of a split button on a toolbar, in its bar's client coordinates (empty for
  // any other control).
  CRect GetSplitArrowRect() const;
  static constexpr int kSplitArrowWidth = 12;

 protected:
  CXTPCommandBar* m_pCommandBar = nullptr;
};

class CXTPControlComboBox;

// The edit field's window of a bar's combo box. A program derives from it to handle the edit's
// own messages and hands it out from its combo's CreateEditControl; the control owns it. Taking
// the focus it tells the control (OnSetFocus), losing it too (OnKillFocus).
class CXTPControlComboBoxEditCtrl : public CEdit {
 public:
  CXTPControlComboBox* GetControlComboBox() const { return m_pControl; }

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CXTPControlComboBox;
  CXTPControlComboBox* m_pControl = nullptr;
};

// A combo box on a bar: a list of texts, with an edit field unless it is a drop-down list. The
// box drops its list (a CXTPControlComboBoxList, which a program may replace) on a press of its
// button (anywhere on a drop-down list), F4 or Alt+Down; keys in the box pass the list's hook
// while it is dropped, else the control's; Enter executes the control.
class CXTPControlComboBox : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlComboBox)
 public:
  CXTPControlComboBox();
  ~CXTPControlComboBox() override;

  // The drop-down list; SetCommandBar takes a program's list over (a CXTPControlComboBoxList;
  // the previous list is released).
  CXTPCommandBar* GetCommandBar() const;
  void SetCommandBar(CXTPCommandBar* pBar);
  CXTPControlComboBoxList* GetListBox() const { return m_pListBox; }

  int AddString(LPCTSTR lpsz);
  int InsertString(int nIndex, LPCTSTR lpsz);
  int DeleteString(int nIndex);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_strings.size()); }
  CString GetLBText(int nIndex) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpsz) const;
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  int GetCurSel() const { return m_nCurSel; }
  int SetCurSel(int nSelect);
  CString GetEditText() const;
  void SetEditText(const CString& str);
  // CBS_DROPDOWN (editable) or CBS_DROPDOWNLIST.
  void SetDropDownListStyle(BOOL bSet = TRUE);
  BOOL GetDropDownListStyle() const { return m_bDropDownList; }
  void SetWidth(int nWidth) { m_nWidth = nWidth; }
  int GetWidth() const { return m_nWidth; }
  // The drop-down's width setting (0: the control's width); the list's own width (its
  // GetWidth) may be widened beyond it and set back to it.
  void SetDropDownWidth(int nWidth);
  int GetDropDownWidth() const { return m_nDropDownWidth; }
  void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount; }
  int GetDropDownItemCount() const { return m_nDropDownItemCount; }
  // Drops the list down below the control, or closes it.
  void ShowDropDown(BOOL bShow);
  BOOL GetDroppedState() const;
  HWND GetComboWindow() const { return m_hWndCombo; }
  // The edit field's window (NULL for a drop-down list).
  HWND GetEditWindow() const;

  // A press of the box (its button) drops the list or closes it; a keyboard activation focuses
  // the box; in customise mode the control is picked up.
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // Keys in the box while its list is not dropped: 0 not handled, 1 handled, 2 let through.
  virtual int OnHookKeyDown(UINT nChar, LPARAM lParam);
  // The text was typed (the control's text is up to date).
  virtual void OnEditChanged() {}
  // The box took the keyboard focus: its text and selection are kept for Escape.
  virtual void OnSetFocus(HWND hWndOld);
  // The box lost the keyboard focus: its list closes.
  virtual void OnKillFocus();
  // The object that has the edit field's window (NULL without one).
  CXTPControlComboBoxEditCtrl* GetEditCtrl() const { return m_pEditCtrl; }
  // Where the box's keys go first; TRUE when taken.
  BOOL HookKeyDown(UINT nChar, LPARAM lParam);

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void SetRect(CRect rcControl) override;
  void OnControlMoved() override;
  void OnRemoved() override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  // The box's own window sends its notifications here.
  virtual void OnComboNotify(UINT nCode);

 protected:
  void EnsureWindow();
  // A dropped list shows the strings as they change.
  void SyncList();
  // The object that takes the edit field's window over when the box is made.
  virtual CXTPControlComboBoxEditCtrl* CreateEditControl() { return new CXTPControlComboBoxEditCtrl; }
  CXTPControlComboBoxEditCtrl* m_pEditCtrl = nullptr;
  CString m_strFocusText;  // what the box showed when it took the focus
  int m_nFocusSel = -1;
  std::vector<CString> m_strings;
  std::vector<DWORD_PTR> m_data;
  int m_nCurSel = -1;
  CString m_strEditText;
  BOOL m_bDropDownList = TRUE;
  int m_nWidth = 120;
  int m_nDropDownItemCount = 12;
  int m_nDropDownWidth = 0;
  HWND m_hWndCombo = nullptr;
  BOOL m_bSyncing = FALSE;
  CXTPControlComboBoxList* m_pListBox = nullptr;
};

class CXTPControlEdit;

// The window of a bar's edit box. A program derives from it to handle the edit's own messages
// and hands it out from its control's CreateEditControl; the control owns it.
class CXTPControlEditCtrl : public CEdit {
 public:
  CXTPControlEdit* GetControl() const { return m_pControl; }

 private:
  friend class CXTPControlEdit;
  CXTPControlEdit* m_pControl = nullptr;
};

// An edit box on a bar; Enter executes it.
class CXTPControlEdit : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlEdit)
 public:
  CXTPControlEdit();
  ~CXTPControlEdit() override;
  CString GetEditText() const;
  void SetEditText(const CString& str);
  void SetWidth(int nWidth) { m_nWidth = nWidth; }
  int GetWidth() const { return m_nWidth; }
  HWND GetEditWindow() const { return m_hWndEdit; }
  // The object that has the edit's window (NULL while the control has none).
  CXTPControlEditCtrl* GetEditCtrl() const { return m_pEditCtrl; }
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void SetRect(CRect rcControl) override;
  void OnControlMoved() override;
  void OnRemoved() override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

 protected:
  void EnsureWindow();
  // The object that takes the edit's window over when it is made.
  virtual CXTPControlEditCtrl* CreateEditControl() { return new CXTPControlEditCtrl; }
  CString m_strEditText;
  int m_nWidth = 100;
  HWND m_hWndEdit = nullptr;
  CXTPControlEditCtrl* m_pEditCtrl = nullptr;
};

// A window of the program hosted on a bar (moved and shown with the control).
class CXTPControlCustom : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlCustom)
 public:
  CXTPControlCustom() { m_controlType = xtpControlCustom; }
  static CXTPControlCustom* AFX_CDECL CreateControlCustom(CWnd* pWnd);
  void SetControl(CWnd* pWnd);
  CWnd* GetControl() const { return m_pWnd; }
  void SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) { m_rcBorders.SetRect(cxLeft, cyTop, cxRight, cyBottom); }
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC*) override {}
  void SetRect(CRect rcControl) override;
  void OnControlMoved() override;
  // A copy hosts the same window (a control moved to another bar takes its window along).
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

 protected:
  CWnd* m_pWnd = nullptr;
  CRect m_rcBorders;
};

class CXTPControls : public CCmdTarget {
 public:
  explicit CXTPControls(CXTPCommandBar* pParent = nullptr) : m_pParent(pParent) {}
  ~CXTPControls() override;

  int GetCount() const { return static_cast<int>(m_controls.size()); }
  CXTPControl* GetAt(int nIndex) const;
  // A new control of the type (the site may make it: WM_XTP_CREATECONTROL), inserted before nBefore (-1: at the end).
  CXTPControl* Add(XTPControlType controlType, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1, BOOL bTemporary = FALSE);
  // Takes the control over.
  CXTPControl* Add(CXTPControl* pControl, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1, BOOL bTemporary = FALSE);
  CXTPControl* AddClone(CXTPControl* pClone, int nBefore = -1, BOOL bRecursive = FALSE);
  // The first control with the id (in pop-ups too when bRecursive).
  CXTPControl* FindControl(int nId, BOOL bVisible = FALSE, BOOL bRecursive = FALSE) const;
  CXTPControl* FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const;
  void Remove(CXTPControl* pControl);
  void Remove(int nIndex);
  void RemoveAll();
  CXTPCommandBar* GetParent() const { return m_pParent; }
  void SetParent(CXTPCommandBar* pParent);
  // The controls of a menu: items become buttons, submenus pop-ups, separators begin groups.
  void LoadMenu(CMenu* pMenu);

 private:
  CXTPCommandBar* m_pParent;
  std::vector<CXTPControl*> m_controls;
};
