// The drawing-tool manager of one main frame: one object of every tool class, the current tool
// type and the chart the current tool is bound to. Charts hand it their mouse and key messages,
// their repaints and data events; the frame's tool commands select the current tool. A chart
// finds the manager of its main frame through FromWindow (the manager registers its frame).
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "miratholm/chart/tools/CTool.h"
#include "platform/mfc/CString.h"

class CWnd;
class CDC;
class CRgn;
class CToolPaneBase;

class CDrawToolMgr {
 public:
  CDrawToolMgr() = default;
  ~CDrawToolMgr();
  CDrawToolMgr(const CDrawToolMgr&) = delete;
  CDrawToolMgr& operator=(const CDrawToolMgr&) = delete;

  // Makes the tools of the frame (the modify tool current) and registers the manager as the one
  // of the frame's window; FALSE without a frame or when a tool fails to start.
  BOOL CreateTools(CWnd* owner);
  BOOL HasTools() const { return !m_tools.empty(); }
  // The manager of the main frame that holds the window (or of the window itself); NULL when
  // none of its ancestors registered one.
  static CDrawToolMgr* FromWindow(CWnd* wnd);

  std::shared_ptr<CTool> FindTool(int type) const;
  std::shared_ptr<CTool> GetCurrentTool() const { return FindTool(m_nCurType); }
  // The current tool's own type (0 for both selection tools, 13 for the data inspector).
  int GetCurrentToolType() const;
  // The data inspector is chosen.
  BOOL IsInspectorSelected() const { return m_nCurType == kToolInspector; }
  // The tool registered under the type becomes current (the current one again changes nothing).
  BOOL SelectTool(int type);
  BOOL BindTool(CToolPaneBase* chart);
  void SetToolWnd(CToolPaneBase* chart, BOOL attach);
  void ReleaseWnd(CToolPaneBase* chart);
  BOOL IsCurrentToolBoundTo(CToolPaneBase* chart) const;
  CToolPaneBase* GetBoundWnd() const;
  int GetToolArea(CToolPaneBase* chart) const;

  int OnMouseMessage(CToolPaneBase* chart, UINT message, UINT flags, int x, int y);
  int OnKeyMessage(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags);
  BOOL OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message);
  void AbortTracking(CToolPaneBase* chart);
  void DrawToolFeedback(CToolPaneBase* chart, CDC* dc, BOOL erase);
  // The tool registered under the type draws the stored object.
  void DrawObject(int type, CToolPaneBase* chart, CDC* dc, const CToolObject* obj, CRgn* clip);
  void RefreshAfterData(CToolPaneBase* chart, BOOL full);
  // The chart now shows another symbol: the status text the current tool gave for it follows.
  void RefreshStatusText(CToolPaneBase* chart);

  CWnd* GetOwner() const { return m_pOwner; }
  // What the owner frame does for the tools: show a status text (empty: the idle text), hide the
  // data-inspector bar, tell whether a chart lies in the active pane of the active page.
  std::function<void(const CString&)> showStatus;
  std::function<void()> hideInspectorBar;
  // Shows or hides the frame's docked data-inspector bar, which stands in for a pane's own
  // inspector column while that one is hidden.
  std::function<void(BOOL)> showInspectorBar;
  std::function<BOOL(CWnd*)> isActivePane;
  // A chart moves the frame's data inspector to a position of its own (its newest bar, a key
  // step); the frame acts only while the inspector works in that chart.
  std::function<void(CToolPaneBase*, int, const CToolChartPos&)> inspectAt;
  // The frame's data-inspector bar shows the lines the inspector took from a chart for a
  // position (its frequency, area, move request and show flag); FALSE when it cannot.
  std::function<BOOL(CToolPaneBase*, const CToolChartPos&, int, int, const std::vector<CToolInspectLine>&, BOOL, BOOL)>
      showInspectorLines;
  void InspectAt(CToolPaneBase* chart, int area, const CToolChartPos& pos);

  // The key codes tested at button messages, in order; the first one down is the held key.
  static const int kHeldKeys[16];
  // A test's stand-in for the asynchronous key state.
  static std::function<BOOL(int)> keyDown;

 private:
  std::map<int, std::shared_ptr<CTool>> m_tools;
  int m_nCurType = 0;
  HWND m_hBoundWnd = nullptr;
  CWnd* m_pOwner = nullptr;
  HWND m_hOwner = nullptr;
};

// The tools of the types, made by the tools' own file.
std::shared_ptr<CTool> CreateDrawTool(int key);
