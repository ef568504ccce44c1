// The command bars of every main frame (made by runtime class): their right-click menu is the
// program's own. On the trade desktop the bars show no menu; otherwise menu 21 in a running
// program's usual display mode (1), else menu 10, without the match-report bar's items (6262,
// 6263) where feature 14 is refused. UI thread only.
#pragma once
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPCommandBars.h"

class CGoxBarsMgr : public CXTPCommandBars {
  DECLARE_DYNCREATE(CGoxBarsMgr)
 public:
  void ContextMenu(CXTPToolBar* pToolBar, CPoint point) override;
  // The expand pop-up of a toolbar without room for all its controls: a copy of each control
  // hidden for lack of room, shown and without group lines; text below icons as on the toolbar.
  void FillExpandBar(CXTPToolBar* pToolBar, CXTPPopupBar* pExpandBar) override;
  // The menu the bars would show now, loaded with its rules applied (its first submenu is
  // shown); FALSE when they show none.
  BOOL LoadContextMenu(CMenu& menu) const;
};
