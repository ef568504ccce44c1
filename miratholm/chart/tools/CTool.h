// The drawing tools' interface (CTool) and their common implementation (CBaseTool): following
// the cursor over the chart the tool is bound to, mapping points to bar positions and anchors
// back to points, the XOR feedback (crosshair, rubber band), the keyboard steps, the cursor, the
// two machines that place objects of one and of two anchors, the commit into the pane's list,
// and the geometry the tools share. One object per tool type lives in the tool manager and is
// shared by every chart of its main frame; only one chart holds it at a time. UI thread only.
#pragma once
#include "miratholm/chart/tools/ToolObject.h"

class CDC;
class CRgn;
class CToolPaneBase;
class CDrawToolMgr;

// The value as the saved text keeps it (six decimals).
double ToolStoredValue(double v);
// The anchor a bar position stands for (its date, time, bar and stored value).
CToolObjectAnchor ToolAnchorOf(const CToolChartPos& pos);
// The same for a drawing kept in the chart's list: its bar is numbered by the chart
// (OffsetAnchorX), so that a stored number names the same bar whatever the view shows; a chart
// that numbers none keeps the position's own.
CToolObjectAnchor ToolAnchorOf(CToolPaneBase* chart, int area, const CToolChartPos& pos);
void StoreAnchorBar(CToolPaneBase* chart, int area, const CToolChartPos& pos, CToolObjectAnchor* anchor);

class CTool {
 public:
  virtual ~CTool() = default;
  virtual int GetPaneMask() { return 0; }
  virtual int GetToolType() { return 0; }
  virtual BOOL ResetState() { return TRUE; }
  virtual int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) { return kToolNotHandled; }
  virtual int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) {
    return kToolNotHandled;
  }
  virtual void AbortTracking(CToolPaneBase* chart) {}
  virtual BOOL OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) { return FALSE; }
  virtual BOOL DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) { return FALSE; }
  virtual void DrawObject(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, CRgn* clip) {}
  // Whether the point lies on the object (the point (-1, -1) hits every object whose area the
  // chart knows); only objects of the area's frequency unless anyFreq.
  virtual BOOL HitTestObject(CToolPaneBase* chart, const POINT* pt, const CToolObject& obj, BOOL anyFreq,
                             BOOL exact) {
    return FALSE;
  }
  virtual void Activate(BOOL active) {}
  virtual void AttachWnd(CToolPaneBase* chart, BOOL attach) {}
  virtual BOOL IsAttachedTo(CToolPaneBase* chart);
  virtual int GetAreaIndex(CToolPaneBase* chart) { return m_nArea; }
  virtual void RefreshAfterData(CToolPaneBase* chart, BOOL full) {}
  // The chart now shows another symbol's bars: the status text tells them for the last cursor
  // point seen over it, or goes idle.
  virtual void RefreshStatusText(CToolPaneBase* chart) {}
  virtual BOOL IsObjectDrawable(CToolPaneBase* chart, BOOL firstOnly) { return TRUE; }
  virtual void EndDrag() {}

  void SetMgr(CDrawToolMgr* mgr) { m_pMgr = mgr; }
  CDrawToolMgr* GetMgr() const { return m_pMgr; }
  void SetHeldKey(int key) { m_nHeldKey = key; }
  const CToolObject& GetObject() const { return m_obj; }

 protected:
  POINT m_ptFirst = {kToolNoPoint, kToolNoPoint};
  CToolChartPos m_posFirst;
  POINT m_ptCur = {kToolNoPoint, kToolNoPoint};
  CToolChartPos m_posCur;
  int m_nHeldKey = 0;
  BYTE m_bGuides = 1;
  CDrawToolMgr* m_pMgr = nullptr;
  CToolObject m_obj;
  POINT m_ptLastCursor = {kToolNoPoint, kToolNoPoint};  // screen
  int m_nArea = -1;
  int m_nFreq = static_cast<int>(0x80000000);
  BYTE m_bErase = 0;
  BYTE m_bHidden = 0;
  BYTE m_bRestart = 0;
  BYTE m_bPass = 0;
};

class CBaseTool : public CTool {
 public:
  int GetPaneMask() override { return 0x3417; }
  BOOL ResetState() override;
  int OnMouseMsg(CToolPaneBase* chart, UINT message, UINT flags, int x, int y) override;
  int OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) override;
  void AbortTracking(CToolPaneBase* chart) override;
  BOOL OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) override;
  BOOL DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) override;
  void Activate(BOOL active) override;
  void AttachWnd(CToolPaneBase* chart, BOOL attach) override;
  void RefreshAfterData(CToolPaneBase* chart, BOOL full) override;
  void RefreshStatusText(CToolPaneBase* chart) override;
  void EndDrag() override;

  // The figure of the type between two client points, in XOR for feedback.
  virtual BOOL DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                         const RECT* area, BOOL xorMode) {
    return TRUE;
  }
  virtual BOOL IsDuplicate(CToolPaneBase* chart, const CToolObject& obj) { return FALSE; }
  // Whether a finished two-point placement of obj makes an object at all.
  virtual BOOL IsPlaceable(CToolPaneBase* chart, const CToolObject& obj) { return TRUE; }
  // A placing machine committed m_obj (the last object of the list now).
  virtual void AfterCommit(CToolPaneBase* chart) {}

  void ResetPoints();
  // The client point of an object's anchor; *onLoaded when its bar is a loaded bar.
  BOOL AnchorToPoint(CToolPaneBase* chart, const CToolObject& obj, const CToolObjectAnchor& anchor, POINT* out,
                     BOOL* onLoaded);
  // Maps a client point to a chart position in the tool's area (a snap key moves the value onto
  // the bar's high, low or close; an arrow key steps it); FALSE when no area takes the point.
  BOOL PointToAnchor(CToolPaneBase* chart, POINT* pt, CToolChartPos* pos, UINT message, UINT key, UINT repeat);
  // A key step of bars that stays on the bar its point maps back to goes on to the next bar
  // that maps elsewhere (bars that share a pixel column), dir bars at a time.
  static CToolChartPos StepToNextColumn(CToolPaneBase* chart, int area, const CToolChartPos& from,
                                        const CToolChartPos& stepped, int dir);
  // Whether a key moves a placement's start while its two ends still coincide: the up and down
  // arrows always, and in the main chart a key of a snap kind (its letters with or without Ctrl).
  BOOL IsSnapKey(CToolPaneBase* chart, UINT message, UINT key);
  // One tracking step at (x, y): the crosshair moves while dragging; anchor receives the new
  // position. FALSE when the point maps to no position.
  BOOL TrackCursor(CToolPaneBase* chart, int x, int y, CToolObjectAnchor* anchor, BOOL reset);
  BOOL CommitObject(CToolPaneBase* chart, const CToolObject& obj);
  BOOL IsDragging(CToolPaneBase* chart);
  void DrawCrosshair(CToolPaneBase* chart, CDC* dc, POINT pt);
  void ShowStatusText(CToolPaneBase* chart, const CToolChartPos& pos);
  // The pen of a stored object (PS_GEOMETRIC with square ends); the caller deletes it.
  static HPEN CreateObjectPen(const CToolObject& obj, COLORREF colour);
  static COLORREF LineColorOf(CToolPaneBase* chart, const CToolObject& obj);

  // The two machines of the drawing tools.
  int OnOneAnchorMouse(CToolPaneBase* chart, UINT message, UINT flags, int x, int y, POINT* pt, BOOL allAreas);
  int OnOneAnchorKey(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags, POINT* pt,
                     BOOL allAreas);
  int OnTwoAnchorMouse(CToolPaneBase* chart, UINT message, UINT flags, int x, int y, POINT* p1, POINT* p2);
  int OnTwoAnchorKey(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags, POINT* p1, POINT* p2);

  // Geometry.
  // Where the line through a and b meets the rectangle's borders (a horizontal line keeps y, a
  // vertical one x).
  static void ExtendLineToRect(const RECT& r, POINT* a, POINT* b);
  // Whether (x, y) lies within 2 pixels of the line through (x0, y0) with direction (dx, dy).
  static BOOL IsNearLine(int dx, int dy, int x0, int y0, int x, int y);
  // Whether (x, y) lies within 2 pixels of the segment a-b.
  static BOOL IsNearSegment(POINT a, POINT b, int x, int y);
  // Whether (x, y) lies in the hit region of the segment a-b: the band one pixel either side of
  // it (measured along its minor axis), from one pixel before a to one pixel past b.
  static BOOL InSegmentRegion(POINT a, POINT b, int x, int y);
  static void DrawSegment(CDC* dc, int x1, int y1, int x2, int y2, BOOL xorMode, const RECT* clip);

 protected:
  // The rubber band of a two-anchor tool between two client points.
  void DrawRubberBand(CToolPaneBase* chart, CDC* dc, POINT p1, POINT p2);
  // The area rectangle of the tool's area (every area for all-areas tools).
  BOOL ToolAreaRect(CToolPaneBase* chart, RECT* out, BOOL allAreas);

  int m_bSnapped = 0;
  // Set while a vertical key step is mapped again in the area it led into.
  int m_bAreaStep = 0;
  POINT m_ptSnap = {kToolNoPoint, kToolNoPoint};
  // The points of the figure drawn in XOR right now (for the machines' erase and repaint).
  POINT m_ptBand1 = {kToolNoPoint, kToolNoPoint};
  POINT m_ptBand2 = {kToolNoPoint, kToolNoPoint};
  BYTE m_bBandShown = 0;
  BYTE m_bCrossShown = 0;
  POINT m_ptCross = {kToolNoPoint, kToolNoPoint};
  BYTE m_bOneAnchor = 0;
  // The chart m_ptLastCursor was seen over.
  HWND m_hCursorWnd = nullptr;
};
