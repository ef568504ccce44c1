// CToolPaneBase: the window base of every chart the drawing tools work on. It routes the
// window's mouse and key messages to the current tool of its main frame's tool manager and
// applies the capture code the tool answers; it asks a derived chart the geometric questions
// the tools need (areas and their names, points to bar positions and back) through virtual
// operations that answer "no" here, so a window that does not override them ignores the tools;
// and it keeps the pane tab's drawn objects of the symbol it shows, paints them in three passes
// per area, erases them and stores every change in the tab's tool-data text at once.
//
// Messages: 0x606 (a pane became active: a tool this chart cannot use gives way to the
// selection tool), 0x607 (the drawings of a symbol changed in another window: reload).
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/chart/tools/ToolObject.h"
#include "platform/mfc/CWnd.h"

class CDC;
class CRgn;
class CPaneModeSet;
class CDrawToolMgr;
class CFontSetting;

constexpr UINT kMsgToolPaneActivated = 0x606;
constexpr UINT kMsgToolDataChanged = 0x607;
// Passed as the sender of 0x607 by windows that never reload.
constexpr LPARAM kToolMsgSuppress = -1;

// value with `decimals` digits after the point: the text "%.*f" gives, without the C library's
// formatting (a repaint labels every level and line of its drawings).
void FormatToolValue(double value, int decimals, CString* out);

// How a dragged tool point went: nMoveKind (-1 the chart does not move points, 0 the point on
// the last bar was dragged on to the right, 1 the point on the first bar on to the left, 2 a
// move), bAtLast (the point ends on the last bar in view), nNewArea (the area the drag leads
// into), bPastBottom / bPastTop (the drag left the area through its bottom or top).
struct CToolDragInfo {
  int nMoveKind = -1;
  BOOL bAtLast = FALSE;
  int nNewArea = -1;
  BOOL bPastBottom = FALSE;
  BOOL bPastTop = FALSE;
};

class CToolPaneBase : public CWnd {
  DECLARE_DYNAMIC(CToolPaneBase)

 public:
  CToolPaneBase() = default;
  ~CToolPaneBase() override;

  // ---- The chart-surface operations a chart that hosts tools answers ----
  virtual int GetPaneKindMask() { return 0; }
  // Area -1: the rectangle that holds every area.
  virtual BOOL GetAreaRect(RECT* out, int area) { return FALSE; }
  virtual int GetAreaCount() const { return 0; }
  virtual BOOL GetAreaName(int area, CString* out) { return FALSE; }
  virtual int FindAreaByName(const CString& name, BOOL exact);
  virtual int GetDefaultArea() { return -1; }
  virtual void NormalizeAreaName(CString& name) {}
  // The area holding the point; nearest: the area whose vertical range holds its y, the first
  // above every area, the last below them.
  virtual int HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest);
  virtual BOOL GetAreaInfo(int area, CToolAreaInfo* out) { return FALSE; }
  // The bar under a client point, its date, time and prices, and the value at its height.
  virtual BOOL PointToAnchor(int area, const POINT* pt, CToolChartPos* out) { return FALSE; }
  virtual BOOL FormatAreaValue(int area, double value, CString* out) { return FALSE; }
  // The client point of a chart position; TRUE when the position's bar is a loaded bar (the
  // point is then set; with clamp it is set for a bar out of the loaded ones too).
  virtual BOOL AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) { return FALSE; }
  // The bar of a date and time; *inRange when it was found (and, in the main area, the value
  // lies within the shown range). FALSE only without data.
  virtual BOOL ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                             BOOL* inRange) {
    return FALSE;
  }
  // The client point of an anchor from its bar number and value, for a date and time the chart
  // cannot find; FALSE for bar -1 (an anchor placed by date and time alone).
  virtual BOOL BarAnchorToPoint(int area, const CToolObject* obj, const CToolObjectAnchor* anchor, POINT* out,
                                BOOL* ok, BOOL) {
    return FALSE;
  }
  // A position moved by whole bars and vertical pixel steps, kept within the loaded bars.
  virtual BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) { return FALSE; }
  // As above, also telling where a vertical step leads: *newArea the area the step reached (a
  // chart whose areas hand a step on to each other names the next one; here the same area),
  // *pastBottom / *pastTop a step out of the area's bottom or top edge. Any of them may be null.
  virtual BOOL StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps, int* newArea,
                          BOOL* pastBottom, BOOL* pastTop) {
    if (newArea) *newArea = area;
    if (pastBottom) *pastBottom = FALSE;
    if (pastTop) *pastTop = FALSE;
    return StepAnchor(area, pos, out, bars, steps);
  }
  // The closes (or highs and lows) of the bars first..last (positions as PointToAnchor gives).
  virtual BOOL GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                            std::vector<double>* low) {
    return FALSE;
  }
  // Bars first..last used by the regression channel: with the high and low (FALSE: close).
  virtual BOOL UsesHighLowBounds() { return TRUE; }
  virtual void FormatStatusText(int area, const CToolChartPos* pos, CString* out) {}
  // A chart that measures a dragged drawing's move itself: the first `count` anchors of from
  // (only anchor `anchor` when it is not -1) moved by whole bars and by a value, into out; TRUE
  // when it did. The selection tool steps each anchor through StepAnchor otherwise.
  virtual BOOL MoveObjectAnchors(int area, const CToolObject& from, int count, int anchor, int bars, double value,
                                 CToolObject* out) {
    return FALSE;
  }
  // The value label beside the value axis at the position's height (hidden with show FALSE).
  virtual void ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF colour, BOOL show) {}
  // Repaint after an object of the area was added, removed or changed.
  virtual void Redraw(int area, const CString& areaName) { Invalidate(FALSE); }
  // The frame chose a tool for this chart: whatever the chart derives from the tool it works
  // with is made again (nothing here).
  virtual void RefreshToolObjects() {}
  virtual int GetBarWidth() { return 1; }
  // The bar width the chart's K-line settings give (0 without them): the size of the arrow marks.
  virtual int GetSettingsBarWidth() { return 0; }
  virtual BOOL IsToolEnabled() { return TRUE; }
  virtual BOOL IsChartSurface() { return FALSE; }
  // The chart's label font: its value labels' and the face a comment is written in.
  virtual CFont* GetLabelFont() { return nullptr; }
  // The pane tab's settings set (the parent pane's active tab); NULL when there is none.
  virtual CPaneModeSet* GetModeDataSet();
  // The symbol whose drawings the chart shows ("" for none).
  virtual CString GetToolDataKey() { return CString(); }
  // The frequency the chart shows: objects of another frequency are neither painted nor hit.
  virtual int GetToolFreq() { return 0; }
  // The owner frame's colour for a scheme id.
  virtual COLORREF GetSchemeColor(int id);
  // Whether the tool may work here: the current one (type -1) or the one of the type.
  virtual BOOL CanUseTool(int type);
  virtual CWnd* GetOwnerWnd() { return GetParent(); }
  // Sizes the font setting the tools write object labels in (horizontal line values,
  // retracement levels, time section numbers): 10 points here; a chart with a font of its own
  // starts from its pane's size (FitObjectFont).
  virtual void InitNewObjectStyle(CFontSetting* font);
  // The pane's size made one size smaller while a smaller one exists, at most four times.
  static void FitObjectFont(CFontSetting* font, int paneSize);

  // ---- The frame's data inspector on a surface that composes its own lines ----
  // (The K-line and tick charts feed the inspector through paths of their own and answer FALSE.)
  virtual BOOL SupportsInspectorTool() { return FALSE; }
  // The inspector's lines for a position PointToAnchor or ResolveAnchor gave; their number.
  virtual int GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) { return 0; }
  // Whether the position lies on a bar (a period) of the chart.
  virtual BOOL HasBarAt(const CToolChartPos* pos) { return FALSE; }
  // The object anchor takes the chart position's bar index; FALSE where the chart numbers none.
  virtual BOOL OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) { return FALSE; }
  // The object anchor takes the bar of a position PointToAnchor, ResolveAnchor or a step gave,
  // in the chart's own numbering (what a stored drawing keeps); FALSE where that is the
  // position's own number (the anchor is then left alone).
  virtual BOOL OffsetAnchorX(int area, const CToolChartPos* pos, CToolObjectAnchor* anchor) { return FALSE; }
  // A tool point dragged from start to *end: the anchor moved by the columns and values between
  // them, held to what the chart shows (*end pulled back by what the hold cut); FALSE where the
  // chart does not move points itself.
  virtual BOOL DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start,
                          POINT* end) {
    return FALSE;
  }
  // As above, also telling how the drag went (*info; may be null). info->nMoveKind stays -1
  // where the chart does not move points itself; a chart that does sets it (2 for a move) and
  // answers FALSE when the point would leave the range the chart can show (the point then stays
  // where it was). Here the plain drag above answers, as move kind 2 when it moved the point.
  virtual BOOL DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start,
                          POINT* end, CToolDragInfo* info) {
    if (info) *info = CToolDragInfo{-1, FALSE, area, FALSE, FALSE};
    const BOOL moved = DragAnchor(area, flag, anchor, out, start, end);
    if (moved && info) info->nMoveKind = 2;
    return moved;
  }
  // The date and value labels beside the axes at the position while the inspector or a tool
  // moves; hidden with show FALSE.
  virtual void ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {}
  // The user moved the inspector to the position: the chart no longer follows its newest bar.
  virtual void OnInspectorMoved(int area, const CToolChartPos* pos) { SetFollowLastBar(FALSE); }
  // The tick pane hands on the deal (series-1 tick index) under a chart's inspector; the list
  // windows bring its row into view.
  virtual void OnSyncTickIndex(int nTick) {}
  // The window itself, or else a visible child of it (the nearest, at any depth), that composes
  // its own inspector lines; NULL when none does.
  static CToolPaneBase* InspectorSurfaceOf(CWnd* wnd);

  // ---- Non-virtual operations ----
  CDrawToolMgr* GetToolMgr();
  void BindCurrentTool();
  void ReleaseTool();
  void AttachCurrentTool(BOOL attach);
  BOOL IsToolCapturing() const { return m_bToolCapture; }
  void SetToolCapture(BOOL b) { m_bToolCapture = b ? 1 : 0; }
  BOOL IsFollowingLastBar() const { return m_bFollowNewest; }
  BOOL SetFollowLastBar(BOOL b) { return m_bFollowNewest = b ? 1 : 0; }
  int GetToolAreaIndex();
  // The chart's newest bar for the current tool (the inspector follows it), and the repaint of
  // the tool after the chart's data changed; both only while the tool works in this chart.
  void NotifyToolLastValue(int area, double value, int date, int time);
  // The frame's data inspector, while it works in this chart, moves to the position.
  void MoveInspector(int area, const CToolChartPos& pos);
  void RefreshToolAfterData(BOOL full);
  // Called once the chart shows another symbol's bars: the status bar stops telling the old ones.
  void RefreshToolStatus();
  BOOL IsActivePane();
  BOOL RouteMouseToTool(UINT message, UINT flags, int x, int y);
  BOOL RouteKeyToTool(UINT message, UINT key, UINT repeat, UINT flags);
  BOOL ApplyToolCaptureCode(int code);
  // Sends 0x607 with the key to every window under the owner frame.
  void BroadcastToolMsg(const CString& key);
  // Removes the objects hit at the point (every object with all; every object of the area with
  // wholeArea); the number removed.
  int EraseObjects(int area, const POINT* pt, BOOL all, BOOL wholeArea);
  // The three painting passes over the stored objects of an area.
  void DrawShapeObjects(CDC* dc, int freq, const CString& areaName, CRgn* clip);
  void DrawToolObjects(CDC* dc, int freq, const CString& areaName, CRgn* clip);
  void DrawAllAreaObjects(CDC* dc, int freq, const CString& areaName, CRgn* clip);
  // The current tool draws its rubber band again after the chart repainted.
  void DrawToolFeedback(CDC* dc);

  // ---- The drawn objects of the pane tab's key ----
  // The list of the tab's key (reloaded from the tab's text when the key or the tab changed);
  // NULL without a settings set or key.
  std::vector<CToolObject>* GetToolList();
  // Appends the object unless an equal one is listed, and stores the list in the tab's text.
  BOOL AddToolObject(const CToolObject& obj);
  // Removes the objects at the ascending positions (all of them with none) and stores the list.
  int RemoveToolObjects(const std::vector<int>* positions);
  // Stores the list in the tab's text again (after an object changed in place).
  void SaveToolList();
  // Forgets the loaded list, so the next use reads the tab's text again.
  void ReloadToolList();
  // How many stored objects of the last load were damaged and skipped.
  int GetDamagedToolCount() const { return m_nDamaged; }

 protected:
  // The mouse leaving the window reaches the data inspector before the window's own handler
  // (on a page that shows the cross lines it stays on the bar where the mouse left).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonUp(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg void OnCancelMode();
  afx_msg LRESULT OnToolPaneActivated(WPARAM, LPARAM);
  afx_msg LRESULT OnToolDataChanged(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  // 25153 / 25154: the colour or the line dialog of the drawing the selection tool picked.
  afx_msg void OnToolStyleCommand(UINT id);
  afx_msg void OnUpdateToolStyleCommand(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  enum class Pass { kShapes, kOrdinary, kAllAreas };
  void DrawPass(Pass pass, CDC* dc, int freq, const CString& areaName, CRgn* clip);
  // Cancels the current tool's figure when the chart's key is no longer the one of the last
  // routed message.
  void DropFigureOfAnotherKey(CDrawToolMgr* mgr);

  BYTE m_bToolCapture = 0;
  BYTE m_bOverlayOff = 0;
  BYTE m_bFollowNewest = 0;
  CString m_strRouteKey;  // the key when the last mouse or key message reached the tool
  CPaneModeSet* m_pListSet = nullptr;
  BOOL m_bListLoaded = FALSE;
  int m_nDamaged = 0;
};
