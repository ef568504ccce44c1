// CKelvoPane: a side pane of the main frame's help-pane manager (the explorer 6704 among them).
// The frame follows the toolkit's actions on it: docked it is marked shown and its window shown,
// closed it is marked hidden, and the manager hears which; while the pane's hold flag is set
// the frame leaves its actions alone. UI thread only.
#pragma once
#include "platform/xtp/CXTPDockingPane.h"

class CKelvoPane : public CXTPDockingPane {
 public:
  explicit CKelvoPane(CXTPDockingPaneManager* pManager) : CXTPDockingPane(pManager, 0, "") {}

  // Set: the frame ignores the pane's actions (0 after the pane is made).
  DWORD m_dwHold = 0;
  // Marked by the frame: shown (docked) or hidden (closed).
  BYTE m_bShown = 0;
  // Clear: when a side pane closes, the frame tells the explorer's window (command 741) to take
  // back the room.
  BYTE m_bKeepLayout = 0;
};
