// The drawing-tool manager of a main frame: which tool is current and the chart window it works
// in. The tools are numbered as the bars' tool commands number them (command 6231 + type): 0 the
// modify tool, 1-12 the lines and analysis lines, 13 the data inspector (it shows the values of
// the bar under a K-line chart's cursor in the frame's inspector bar), 14 the eraser, 15-19 the
// marks (up and down arrows, rectangle, circle, comment); 20 is a second modify tool. Each tool
// works on the kinds of chart its pane mask admits. One per main frame, made with the frame's
// window and deleted with the frame. The tools themselves (what they draw, their objects) live in
// its drawing-tool manager, which the charts of the frame reach.
//
// UI thread only.
#pragma once
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "platform/mfc/CWnd.h"

class CMainFrame;

class CToolMgr {
 public:
  enum : int {
    kToolModify = 0,
    kToolTrend = 1,
    kToolInspector = 13,
    kToolEraser = 14,
    kToolComment = 19,
    kToolModify2 = 20,  // registered, reports itself as the modify tool
    kToolCount = 21,
  };
  // The kind of chart surface a tool is matched against: the K-line chart's.
  static constexpr int kPaneKindKLine = 0x3002;
  // The intraday tick chart's: only the data inspector and the modify tool fit it.
  static constexpr int kPaneKindTick = 0x1001;

  CToolMgr() = default;
  CToolMgr(const CToolMgr&) = delete;
  CToolMgr& operator=(const CToolMgr&) = delete;

  // The tools of the frame, the modify tool current. FALSE without a frame; made once (a second
  // call changes nothing and answers TRUE).
  BOOL CreateTools(CMainFrame* pFrame);
  BOOL HasTools() const { return m_pFrame != nullptr; }
  // The tool of the type becomes current (the current one again changes nothing); a type without
  // a tool makes the modify tool current and answers FALSE. Leaving the inspector hides the
  // frame's inspector bar (it forgets what it showed); the tool keeps its chart window.
  BOOL SelectTool(int nType);
  // The current tool's own type: the second modify tool reports 0.
  int GetCurrentToolType() const { return ReportedType(m_nCurrent); }
  // A tool registered under the type (0-20).
  static BOOL IsTool(int nType) { return nType >= 0 && nType < kToolCount; }
  // The kinds of chart the tool works on (0 for a type without a tool).
  static int GetPaneMask(int nType);
  // Whether the tool of the type (-1: the current one) works on a chart surface of the kind.
  BOOL CanUseTool(int nType, int nPaneKind) const;
  static BOOL ToolFitsPane(int nToolMask, int nPaneKind);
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
  CDrawToolMgr* GetDrawToolMgr() { return &m_draw; }

 private:
  static int ReportedType(int nKey) { return nKey == kToolModify2 ? kToolModify : nKey; }
  void HideInspectorBar();

  CMainFrame* m_pFrame = nullptr;
  int m_nCurrent = kToolModify;
  HWND m_hToolWnd = nullptr;
  CDrawToolMgr m_draw;
};
