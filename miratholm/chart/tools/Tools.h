// The drawing tools by type. Each places, draws and hit-tests its objects; the selection tool
// picks, drags and deletes them; the eraser removes them at a click.
#pragma once
#include <functional>
#include <vector>

#include "miratholm/chart/tools/CTool.h"
#include "miratholm/common/controls/CCommentTextDlg.h"
#include "miratholm/common/style/CFontSetting.h"

// The font object labels are written in (horizontal line values, retracement levels, time
// section numbers): a font setting of the tool's own that the chart sizes, kept for one drawing.
class CObjectLabelFont {
 public:
  explicit CObjectLabelFont(CToolPaneBase* chart);
  // The digit face at the chart's size; NULL when no such font can be made.
  CFont* Get();

 private:
  CFontSetting m_setting;
};

// The drawing tools' common part: pane mask, the guide while dragging, the pen of stored objects.
class CDrawingTool : public CBaseTool {
 public:
  explicit CDrawingTool(int type) : m_nType(type) {}
  int GetPaneMask() override { return 0x3006; }
  int GetToolType() override { return m_nType; }
  BOOL ResetState() override {
    m_bGuides = 1;
    return CBaseTool::ResetState();
  }
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override {
    return OnTwoAnchorMouse(chart, message, flags, x, y, &m_p1, &m_p2);
  }
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override {
    return OnTwoAnchorKey(chart, message, key, repeat, flags, &m_p1, &m_p2);
  }
  void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) override;
  BOOL HitTestObject(CToolPaneBase* chart, const POINT* pt, const CToolObject& obj, BOOL anyFreq, BOOL exact) override;
  BOOL IsObjectDrawable(CToolPaneBase* chart, BOOL firstOnly) override;

  // The client points of the object's first count anchors and its area's rectangle; FALSE when
  // an anchor is not on a loaded bar or the area is unknown.
  BOOL ObjectPoints(CToolPaneBase* chart, const CToolObject& obj, int count, POINT* pts, RECT* area, int* areaIndex);
  // Whether the point lies on the figure between the two points (within 2 pixels).
  virtual BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt);
  virtual int AnchorCount() const { return 2; }

 protected:
  int m_nType;
  POINT m_p1 = {kToolNoPoint, kToolNoPoint};
  POINT m_p2 = {kToolNoPoint, kToolNoPoint};
};

// Trend line (infinite through both anchors) and plain line (the segment between them).
class CTrendTool : public CDrawingTool {
 public:
  explicit CTrendTool(int type) : CDrawingTool(type) {}
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
};

// Vertical (all areas) and horizontal lines: one anchor.
class COneAnchorLineTool : public CDrawingTool {
 public:
  explicit COneAnchorLineTool(int type) : CDrawingTool(type) {}
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override {
    return OnOneAnchorMouse(chart, message, flags, x, y, &m_p1, m_nType == kToolVert);
  }
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override {
    return OnOneAnchorKey(chart, message, key, repeat, flags, &m_p1, m_nType == kToolVert);
  }
  int AnchorCount() const override { return 1; }
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  BOOL IsDuplicate(CToolPaneBase* chart, const CToolObject& obj) override;
};

class CFibRetracementTool : public CDrawingTool {
 public:
  CFibRetracementTool() : CDrawingTool(kToolFibRetracement) {}
  static const int kLevels[9];
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  // A retracement between two equal values has no levels: such a drag places nothing.
  BOOL IsPlaceable(CToolPaneBase*, const CToolObject& obj) override {
    return obj.anchors[0].dValue != obj.anchors[1].dValue;
  }
  // The y of each level drawn (levels that fall on the same row as the one before are left out).
  // With stopAtEdge, as a placed retracement is drawn: level 0 on the area's outer two rows at
  // either edge is skipped and any other level there ends the set.
  std::vector<std::pair<int, int>> LevelRows(CToolPaneBase* chart, const CToolObject& obj, const RECT& area,
                                             BOOL stopAtEdge);
};

class CGannTool : public CDrawingTool {
 public:
  CGannTool() : CDrawingTool(kToolGann) {}
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  // The nine fan lines from the first point, clipped to the side the drag went to.
  static int FanLines(POINT a, POINT b, const RECT& area, POINT (*out)[2]);
};

// The linear-regression channel over the bars between the two anchors, main chart only.
class CLRATool : public CDrawingTool {
 public:
  CLRATool() : CDrawingTool(kToolRegression) {}
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override;
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  struct Channel {
    double slope = 0, intercept = 0;
    POINT lines[3][2] = {};  // regression, upper, lower, across the area
    int firstX = 0, lastX = 0;
  };
  // Whether both points lie within the area's left and right edges.
  static BOOL WithinArea(POINT a, POINT b, const RECT& area);
  // The channel of the bars between the two client points, fitted in client pixels.
  BOOL ComputeChannel(CToolPaneBase* chart, POINT a, POINT b, const RECT& area, Channel* out);
};

// Fibonacci fan (dotted base and lines at 0.382, 0.5 and 0.618 of the rise) and speed lines (0,
// 0.333, 0.666): lines from the left point to the area's edge.
class CFanTool : public CDrawingTool {
 public:
  explicit CFanTool(int type) : CDrawingTool(type) {}
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  // The fan's lines from the left point; none when the points share their x.
  int FanLines(POINT a, POINT b, const RECT& area, POINT (*out)[2]) const;
};

// Fibonacci arcs: half circles of 0.382, 0.5 and 0.618 of the base around its right point.
class CFibArcTool : public CDrawingTool {
 public:
  CFibArcTool() : CDrawingTool(kToolFibArc) {}
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  // The figure's stroke region: a band about the base line and a half ring two pixels wide
  // about each arc; the figure is drawn inside it, whatever its pen's width, and hit inside it.
  // NULL when the points share their x; the caller deletes it.
  static HRGN StrokeRegion(POINT a, POINT b);
};

// Fibonacci time sections: vertical lines over every area on the 1st, 2nd, 3rd, 5th, 8th ...
// bar from the clicked one, the even numbers labelled.
class CFibSectionTool : public CDrawingTool {
 public:
  CFibSectionTool() : CDrawingTool(kToolFibSection) {}
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override {
    return OnOneAnchorMouse(chart, message, flags, x, y, &m_p1, TRUE);
  }
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override {
    return OnOneAnchorKey(chart, message, key, repeat, flags, &m_p1, TRUE);
  }
  int AnchorCount() const override { return 1; }
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  BOOL IsDuplicate(CToolPaneBase* chart, const CToolObject& obj) override;
  // The x of each section from the clicked bar's x, with its number.
  std::vector<std::pair<int, int>> Sections(CToolPaneBase* chart, int x, const RECT& all);
};

// Parallel lines: a base line dragged out, then a click choosing the spacing; the base line and
// its copies at every multiple of the spacing cross the whole area.
class CParallelTool : public CDrawingTool {
 public:
  CParallelTool() : CDrawingTool(kToolParallel) {}
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override;
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
  void AbortTracking(CToolPaneBase* chart) override;
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) override;
  BOOL HitTestObject(CToolPaneBase* chart, const POINT* pt, const CToolObject& obj, BOOL anyFreq, BOOL exact) override;
  // The spacing of the copies: the spacing point's distance from the base line, measured
  // vertically for a base flatter than 45 degrees, else horizontally; FALSE for 2 pixels or less.
  static BOOL ComputeStep(POINT p0, POINT p1, POINT p2, SIZE* step);
  // The copies' lines across the rectangle, the base line among them.
  static std::vector<std::pair<POINT, POINT>> Family(POINT p0, POINT p1, SIZE step, const RECT& r);
  int GetPhase() const { return m_nPhase; }

 private:
  void ConfineCursor(CToolPaneBase* chart);
  int m_nPhase = 0;
  POINT m_p2 = {kToolNoPoint, kToolNoPoint};
};

// Rectangles, circles: two anchors, filled.
class CShapeTool : public CDrawingTool {
 public:
  explicit CShapeTool(int type) : CDrawingTool(type) {}
  // A rectangle is placed wherever the mouse goes; a circle only while both its corners lie on
  // loaded bars.
  BOOL IsObjectDrawable(CToolPaneBase* chart, BOOL firstOnly) override {
    return m_nType == kToolRect ? TRUE : CDrawingTool::IsObjectDrawable(chart, firstOnly);
  }
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
};

// Up and down arrows: one anchor, placed at a click.
class CMarkTool : public CDrawingTool {
 public:
  explicit CMarkTool(int type) : CDrawingTool(type) {}
  // An arrow is placed without the crosshair guide and value label of the other tools.
  BOOL ResetState() override {
    m_bGuides = 0;
    return CBaseTool::ResetState();
  }
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override {
    return OnOneAnchorMouse(chart, message, flags, x, y, &m_p1, FALSE);
  }
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override {
    return OnOneAnchorKey(chart, message, key, repeat, flags, &m_p1, FALSE);
  }
  int AnchorCount() const override { return 1; }
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  // The arrow's seven corners about its anchor point, sized by the chart's bar width.
  void ArrowPolygon(CToolPaneBase* chart, POINT at, POINT (*out)[7]) const;
};

class CCommentTextDlg;

// Text comments: a box spanned by a drag (or two clicks), its text typed in a modal dialog with a
// live preview (font size, bold, italic, underline, alignment) and word-wrapped in the box; the
// selection tool's double click on a comment opens the dialog again.
class CCommentTool : public CDrawingTool, public ICommentTool {
 public:
  CCommentTool() : CDrawingTool(kToolComment) {}
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
  BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2, const RECT* area,
                 BOOL xorMode) override;
  void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) override;
  BOOL HitShape(CToolPaneBase* chart, const CToolObject& obj, POINT a, POINT b, const RECT& area, POINT pt) override;
  void AfterCommit(CToolPaneBase* chart) override;
  BOOL OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) override;

  // Edits the stored comment at the list position; the list keeps the dialog's text on OK and
  // drops every preview on cancel.
  int EditComment(CToolPaneBase* chart, int position);
  // The dialog's live preview: the comment at the position (the last one for -1) shows it now.
  void UpdatePreview(CToolPaneBase* chart, const CString& text, int size, int align, COLORREF colour, int style,
                     int position);
  // The same, as the edit dialog tells it of each change.
  void ApplyCommentStyle(CWnd* chart, const CString& text, int size, int align, COLORREF colour, int style,
                         int index) override;
  BOOL IsEditing() const { return m_bEditing; }
  // The text in the box, word-wrapped and aligned in the comment's font.
  static void DrawCommentText(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, const RECT& box);
  // The lines a comment shows in a box of that width: its pieces between line feeds, each one
  // wider than the box broken after the last character that fits (a byte with the high bit set
  // starts a two-byte character, which is never split); where not even one character fits the
  // lines end there.
  static std::vector<CString> WrapText(CDC* dc, const CString& text, int width);
  // Runs the edit dialog (a test stands in for the user here); IDOK, IDCANCEL or -1.
  static std::function<INT_PTR(CCommentTextDlg&)> runDialog;

 private:
  INT_PTR Run(CCommentTextDlg& dlg);
  BYTE m_bEditing = 0;
  BYTE m_bNoCursor = 0;
};

// The data inspector: a full-size crosshair on one bar of a chart surface that composes its own
// inspector lines, and the frame's inspector bar showing those lines. The user moves it by
// dragging, by hovering with Shift held (alone on a page whose cross-line option is on) and with
// the keyboard's steps; the chart's newest bar moves it too, except while dragging. Anchor 0 of
// the object is the bar to show, anchor 1 the bar the crosshair is drawn at (an anchor of date
// -1 is none). The crosshair lives only on the screen, in XOR: each repaint draws it again.
class CInspectorTool : public CBaseTool {
 public:
  explicit CInspectorTool(BYTE showBar = 1);
  int GetPaneMask() override { return 0x3007; }
  int GetToolType() override { return kToolInspector; }
  BOOL ResetState() override;
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override;
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
  void AbortTracking(CToolPaneBase* chart) override;
  BOOL OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) override;
  BOOL DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) override;
  void Activate(BOOL active) override;
  void AttachWnd(CToolPaneBase* chart, BOOL attach) override;
  BOOL IsAttachedTo(CToolPaneBase* chart) override;
  int GetAreaIndex(CToolPaneBase* chart) override;
  void RefreshAfterData(CToolPaneBase* chart, BOOL full) override;
  void EndDrag() override;

  // The chart's newest bar (newBar) or a change without one, told before RefreshAfterData.
  void OnLastValue(CToolPaneBase* chart, BOOL newBar, double value, int date, int time);
  // The drawn bar (anchor 1) while the chart is the inspected one.
  BOOL GetEditedObject(CToolPaneBase* chart, CToolObjectAnchor* out);
  void SetEditedObject(CToolPaneBase* chart, const CToolObject& obj);
  void ApplyEdit(CToolPaneBase* chart);
  // The inspector moves to a position of the chart (the frame's F2 opens it there).
  BOOL InspectAt(CToolPaneBase* chart, int area, const CToolChartPos& pos);
  // The frame's bar gets the chart's lines for anchor 0; FALSE when there is none to show.
  BOOL UpdateInspectorBar(CToolPaneBase* chart, BOOL move, BOOL show);
  // Forgets the inspected chart and its bar, and hides the frame's bar.
  void ResetInspector();
  // The crosshair over every area at the point, XOR on screen (drawn again it goes); a printer
  // gets it once. FALSE when the point lies outside the areas.
  BOOL DrawInspectorCross(CToolPaneBase* chart, CDC* dc, POINT pt);
  // Hover alone moves the inspector: a chart surface on a page whose cross-line option is on.
  BOOL IsHoverInspection(CToolPaneBase* chart);
  CToolPaneBase* GetInspectedChart() const;
  const CToolObject& GetCurrent() const { return m_cur; }
  POINT GetCrossPoint() const { return m_ptCross; }

  // The most lines the bar takes.
  static constexpr size_t kMaxLines = 172;

 protected:
  // The page option of the chart's pane (the active page of the page view that holds it).
  virtual BOOL PageHoverOption(CToolPaneBase* chart);

 private:
  void MoveInspectorCross(CToolPaneBase* chart, CDC* dc, CToolObject old);
  void RedrawInspectorCross(CToolPaneBase* chart, CDC* dc, const CToolObject& old, POINT last);
  void DrawCrossAt(CToolPaneBase* chart, CDC* dc, POINT now, BOOL nowLoaded);
  void ShowCrossLabel(CToolPaneBase* chart, const CToolObjectAnchor& a, BOOL show);
  // m_obj as the inspector's object in the tool's area; the chart becomes the inspected one.
  void SetUpObject(CToolPaneBase* chart);
  void TellMoved(CToolPaneBase* chart);
  BOOL FollowCursor(CToolPaneBase* chart, const CToolObject& old);
  BOOL ShowFlag(CToolPaneBase* chart);
  BOOL Serves(CToolPaneBase* chart);

  CToolObject m_cur;
  CToolObject m_prev;
  HWND m_hInspected = nullptr;
  int m_nPressArea = -1;
  BOOL m_bRefreshPending = FALSE;
  BOOL m_bPendingNewBar = FALSE;
  POINT m_ptKept = {kToolNoPoint, kToolNoPoint};
  BYTE m_bShowBar = 1;
};

class CEraserTool : public CBaseTool {
 public:
  int GetPaneMask() override { return 0x3006; }
  int GetToolType() override { return kToolEraser; }
  BOOL ResetState() override {
    m_bGuides = 1;
    return CBaseTool::ResetState();
  }
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override;
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
};

// The selection tool: a press on a drawing selects it; dragging moves it (or, from one of its
// handles, that anchor alone); Delete removes it; Escape during a drag puts it back.
class CModifyTool : public CBaseTool {
 public:
  int GetPaneMask() override { return 0x3417; }
  int GetToolType() override { return kToolModify; }
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override;
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
  void AbortTracking(CToolPaneBase* chart) override;
  BOOL DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) override;
  BOOL OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) override;
  void AttachWnd(CToolPaneBase* chart, BOOL attach) override;
  void Activate(BOOL active) override;
  void EndDrag() override;

  // The right-click menu on a picked drawing: its first popup holds the colour and line commands.
  static constexpr UINT kMenuSelected = 25152;
  int GetSelected() const { return m_nSelected; }
  // What a client point grabs of a drawing's handles: 0 nothing, 1 the centre of a box, 2 anchor
  // 0, 6 anchor 1, and for a box (rectangle, circle, comment) 3/7 the edge on anchor 0's/1's
  // value, 5/9 the edge on anchor 0's/1's bar, 4 the corner of anchor 1's bar and anchor 0's
  // value, 8 the corner of anchor 0's bar and anchor 1's value.
  int HitTestHandles(CToolPaneBase* chart, int x, int y, const CToolObject& obj);
  // How a type is grabbed: 1 one handle, 2 a handle at each end, 3 a box of nine, 0 none.
  static int HandleClassOf(int type);
  // The cursor a grabbed part shows (0 for none).
  static LPCSTR CursorOf(int hit, int handleClass, POINT p0, POINT p1);
  // The selected drawing's style (line style, width, fill and line colours) and type; FALSE
  // without a selection in the chart.
  BOOL GetSelectedStyle(CToolPaneBase* chart, CToolObject* style, int* type);
  // The selected drawing takes the style's four fields, stored at once.
  BOOL SetSelectedStyle(CToolPaneBase* chart, const CToolObject& style);
  // Where the dragged drawing goes (its outline follows the mouse until the release).
  const CToolObject* GetMoving() const { return m_bMoving ? &m_moving : nullptr; }
  // Moves the object by whole bars and a value distance (one anchor, or all with -1). With the
  // drag's start and end points a chart that moves dragged points itself (DragAnchor) moves
  // each anchor by the drag between them instead.
  static BOOL MoveObject(CToolPaneBase* chart, const CToolObject& from, int anchor, int bars, double value,
                         CToolObject* out, const POINT* start = nullptr, const POINT* end = nullptr);

 private:
  // The drawing under the point (the last listed first) and what of it is grabbed.
  int HitObject(CToolPaneBase* chart, POINT pt, int* hit = nullptr);
  // The handle points of a drawing: the ends, or a box's eight squares and centre.
  BOOL HandlePoints(CToolPaneBase* chart, const CToolObject& obj, POINT* p0, POINT* p1);
  void DrawHandles(CToolPaneBase* chart, CDC* dc, const CToolObject& obj);
  void EndMove(CToolPaneBase* chart, BOOL keep);
  // The moved drawing's outline in XOR; FALSE when it cannot be placed.
  BOOL DrawGhost(CToolPaneBase* chart, CDC* dc, const CToolObject& obj);

  int m_nSelected = -1;
  HWND m_hSelectedIn = nullptr;
  BYTE m_bMoving = 0;
  BYTE m_bGhost = 0;
  int m_nAnchor = -1;
  int m_nHit = 0;
  CToolObject m_moving;
  CToolChartPos m_posStart;
  POINT m_ptStart = {};  // the point the drag started from
  int m_nStartArea = -1;
  // The last press, to tell a double click.
  int m_nLastPress = -1;
  DWORD m_dwLastPress = 0;
  POINT m_ptLastPress = {};
};
