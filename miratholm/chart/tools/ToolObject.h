// The records that cross between the drawing tools, the charts and the saved text: a drawn
// object with its three anchors, the chart's answer for a point and for an area, and the tool
// types. An anchor is kept by its bar's date and time and the value on the vertical axis, so a
// drawing stays on its bars across zoom, scroll and new bars; the bar number is only the
// fallback when the chart cannot find that date and time.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// Tool types: the tool commands number them (command 6231 + type).
enum : int {
  kToolModify = 0,
  kToolTrend = 1,
  kToolVert = 2,
  kToolHorz = 3,
  kToolParallel = 4,
  kToolFibRetracement = 5,
  kToolGann = 6,
  kToolFibArc = 7,
  kToolFibFan = 8,
  kToolFibSection = 9,
  kToolSpeedLine = 10,
  kToolRegression = 11,
  kToolLine = 12,
  kToolInspector = 13,
  kToolEraser = 14,
  kToolArrowUp = 15,
  kToolArrowDown = 16,
  kToolRect = 17,
  kToolCircle = 18,
  kToolComment = 19,
  kToolModify2 = 20,
  kToolTypeCount = 21,
};

// The chart commands that edit the selected drawing's colours and its line style and width.
enum : UINT { kCmdToolColors = 25153, kCmdToolLine = 25154 };

// Capture codes a tool answers a message with.
enum : int { kToolNotHandled = 0, kToolHandled = 1, kToolTakeCapture = 2, kToolReleaseCapture = 3 };

// Client points not set hold this in both coordinates.
constexpr int kToolNoPoint = -32767;

// The pane kinds of the chart surfaces, matched against the tools' pane masks.
enum : int { kPaneKindKLine = 0x3002, kPaneKindTick = 0x1001, kPaneKindMultiCell = 0x410 };

struct CToolObjectAnchor {
  int nDate = 0;
  int nTime = 0;
  double dValue = 0.0;
  // -1: placed by date and time alone; 0: not recorded.
  int nBar = 0;
  bool operator==(const CToolObjectAnchor& o) const {
    return nDate == o.nDate && nTime == o.nTime && dValue == o.dValue && nBar == o.nBar;
  }
  bool operator!=(const CToolObjectAnchor& o) const { return !(*this == o); }
};

struct CToolObject {
  int nType = 0;
  CString strArea;
  int nFreq = 0;
  BYTE bAllAreas = 0;
  CToolObjectAnchor anchors[3];
  int nReserved = -1;
  // Comments only.
  int nFontStyle = -1;  // 1 bold, 2 italic, 4 underline
  int nAlign = -1;
  COLORREF crText = 255;
  CString strText;
  int nFontSize = 12;
  // Every other type.
  int nLineStyle = 0;  // PS_SOLID .. PS_DASHDOTDOT
  int nLineWidth = 1;
  COLORREF crFill = static_cast<COLORREF>(-1);  // -1: the type's default
  COLORREF crLine = static_cast<COLORREF>(-1);

  bool operator==(const CToolObject& o) const;
  bool operator!=(const CToolObject& o) const { return !(*this == o); }
};

// What the chart answers for a point or an anchor.
struct CToolChartPos {
  int nBar = 0;
  double dValue = 0.0;
  int nDate = 0;
  int nTime = 0;
  int anBarValue[4] = {};  // open, high, low, close
  int nPrevClose = 0;      // the close of the bar before, where the chart tells it
};

// One line of the frame's data inspector as a chart surface composes it.
struct CToolInspectLine {
  CString label;
  CString value;
  COLORREF color = 0;
};

// What the chart answers for an area.
struct CToolAreaInfo {
  RECT rect = {};
  int anScale[4] = {};
  int nFreq = 0;
};

// The scheme colour a type's new objects take: 260 + type for lines 1-12, 280 / 281 for the
// rectangle's and circle's lines, 284 / 283 for their fills; -1 where the type has none.
int ToolDefaultLineColorId(int nType);
int ToolDefaultFillColorId(int nType);
