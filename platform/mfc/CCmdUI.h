// CCmdUI: one user-interface item (a control of a dialog or bar, a button of a tool bar, a pane
// of a status bar) asked whether its command is enabled, checked, or what its text is.
//
// At idle time the framework walks the items, sets m_nID and m_pOther and calls DoUpdate, which
// routes CN_UPDATE_COMMAND_UI for the id to the command target (ON_UPDATE_COMMAND_UI handlers).
// A handler calls Enable/SetCheck/SetRadio/SetText; one that wants the next target in the route
// to answer instead calls ContinueRouting. Tool bars and status bars derive their own CCmdUI and
// override the four virtual operations.
#pragma once
#include "platform/mfc/CObject.h"

class CCmdTarget;
class CWnd;
class CMenu;

class CCmdUI {
 public:
  UINT m_nID;
  UINT m_nIndex;  // menu item or bar button index
  // Menu items are updated by the menu code; these stay NULL for windows.
  CMenu* m_pMenu;
  CMenu* m_pSubMenu;
  // The control being updated (for window items).
  CWnd* m_pOther;
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
  UINT m_nIndexMax;
  CMenu* m_pParentMenu;

  CCmdUI() noexcept;
  virtual ~CCmdUI() = default;

  // Enabling a control that has the focus away moves the focus to the next control first.
  virtual void Enable(BOOL bOn = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate; buttons only (other controls are left alone).
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  // Sets the control's text only when it differs, so an idle update does not flicker.
  virtual void SetText(LPCTSTR lpszText);
  void ContinueRouting() noexcept { m_bContinueRouting = TRUE; }

  // Asks pTarget for the state of m_nID. When no update handler answers and bDisableIfNoHndler
  // is set, the item is enabled exactly when a command handler for the id exists.
  void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// An item that only records whether the command is enabled: asked before a command runs (one
// whose update handler disables it does not run, even when it arrives before the UI caught up),
// or to offer an item as another command is offered. m_bEnableChanged says whether any handler
// answered.
class CEnableProbeCmdUI : public CCmdUI {
 public:
  BOOL m_bEnabled = TRUE;
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
};
