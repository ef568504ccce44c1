// The K-line module of the Hong Kong page's chart tabs: the tick pane's K-line window with the
// page's data inspector. Its owner window for the tools is the tick pane that hosts the page; a
// click with the inspector chosen takes the inspector over from the page's other chart, and the
// module becomes the page's chart while it shows. The frequency button and commands stay the
// K-line window's. UI thread only.
#pragma once
#include "miratholm/tick/child/CTickKWnd.h"

class CTickKHKModuleWnd : public CTickKWnd {
  DECLARE_DYNCREATE(CTickKHKModuleWnd)

 public:
  BOOL AcceptsDrawingTools() override { return TRUE; }
  BOOL OffersInspector() override { return TRUE; }
  // Only the tick charts' tools (the data inspector and the selection tool) fit the module: it
  // keeps no drawn objects.
  int GetPaneKindMask() override { return 0x1001; }
  CWnd* GetOwnerWnd() override;
  // Switched on, the current tool binds here and takes the last visible bar; unlike the K-line
  // window it is not released first and the chart does not start following the newest bar.
  void OnToolsEnabled(BOOL enable) override;
  // The tool (the current one for -1) fits the module and its main frame has a live view; the
  // module need not lie in the focused pane.
  BOOL CanUseTool(int type) override;
  // Whether the owning main frame has a current document whose view still has its window.
  virtual BOOL HasLiveActiveView();

 protected:
  // A frequency command (8602-8616) keeps the tool that works here bound across the reload.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()
};
