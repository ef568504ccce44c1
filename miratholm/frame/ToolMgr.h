// The drawing-tool manager of a main frame: which tool is current (the modify tool, or the data
// inspector that shows the values of the bar under a K-line chart's cursor in the frame's
// inspector bar) and the chart window the current tool works in. One per main frame, made with
// the frame's window and deleted with the frame.
//
// UI thread only.
#pragma once
#include "platform/mfc/CWnd.h"

class CMainFrame;

class CToolMgr {
 public:
  enum : int { kToolModify = 0, kToolInspector = 13 };

  CToolMgr() = default;
  CToolMgr(const CToolMgr&) = delete;
  CToolMgr& operator=(const CToolMgr&) = delete;

  // The tools of the frame: the modify tool (current) and the data inspector. FALSE without a
  // frame; made once (a second call changes nothing and answers TRUE).
  BOOL CreateTools(CMainFrame* pFrame);
  BOOL HasTools() const { return m_pFrame != nullptr; }
  // The tool of the type becomes current; a type without a tool makes the modify tool current
  // and answers FALSE. Leaving the inspector hides the frame's inspector bar (it forgets what it
  // showed); the tool keeps its chart window.
  BOOL SelectTool(int nType);
  int GetCurrentToolType() const { return m_nCurrent; }
  // The current tool works in the window (bAttach), or no longer in it (a window it does not
  // work in stays so). A window that is not one changes nothing.
  void SetToolWnd(CWnd* pWnd, BOOL bAttach);
  BOOL IsCurrentToolBoundTo(CWnd* pWnd) const;
  HWND GetToolWnd() const { return m_hToolWnd; }
  // The current tool lets go of the window: a drag the window holds ends (its mouse capture is
  // released) and, for the inspector, the frame's inspector bar hides. Nothing for a window the
  // tool does not work in.
  void ReleaseWnd(CWnd* pWnd);
  // The idle update: a chart window that went while the tool worked in it is forgotten.
  void RefreshToolWindow();

 private:
  void HideInspectorBar();

  CMainFrame* m_pFrame = nullptr;
  int m_nCurrent = kToolModify;
  HWND m_hToolWnd = nullptr;
};
