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
  // The container shows the pane's caption only while it is wider than this (the explorer's
  // collapsed strip is not).
  int m_nTitleMinWidth = 10;
  // Pinned: the caption's close button hides the pane and its auto-hide button shows. Unpinned
  // (the explorer, as the frame sets it up), the close button leaves the pane where it is and
  // only tells the frame, which collapses the explorer to its strip or opens it again.
  BOOL m_bPinned = TRUE;
};

// The container of the main frame's side panes: its caption buttons name themselves in the
// program's language, it leaves the caption out while too narrow for it, and it keeps the
// rectangle it had docked before the explorer collapsed it.
class CKelvoPaneTabbedContainer : public CXTPDockingPaneTabbedContainer {
 public:
  static constexpr UINT kCloseTip = 62918, kCloseTipHidden = 62919;
  explicit CKelvoPaneTabbedContainer(CXTPDockingPaneManager* pManager);
  BOOL IsCaptionShown() const override;
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  BOOL IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const override;
  void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) override;

  // Screen coordinates; empty until a collapse.
  CRect m_rcSaved;

 private:
  mutable CString m_strCloseTip;  // the tool-tip control reads the text after the hit test
};
