// The records that cross between the drawing tools and the charts: the drawn object with its
// tool types (ToolObjectRecord.h), the chart's answer for a point and for an area, the tools'
// capture codes and pane kinds.
#pragma once
#include "miratholm/chartmodel/TAAnchor.h"
#include "miratholm/chartmodel/ToolObjectRecord.h"
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"


// The chart commands that edit the selected drawing's colours and its line style and width.
enum : UINT { kCmdToolColors = 25153, kCmdToolLine = 25154 };

// Capture codes a tool answers a message with.
enum : int { kToolNotHandled = 0, kToolHandled = 1, kToolTakeCapture = 2, kToolReleaseCapture = 3 };

// Client points not set hold this in both coordinates.
constexpr int kToolNoPoint = -32767;

// The pane kinds of the chart surfaces, matched against the tools' pane masks.
enum : int { kPaneKindKLine = 0x3002, kPaneKindTick = 0x1001, kPaneKindMultiCell = 0x410 };

// What the chart answers for a point or an anchor.
struct CToolChartPos {
  int nBar = 0;
  double dValue = 0.0;
  int nDate = 0;
  int nTime = 0;
  int anBarValue[4] = {};  // open, high, low, close
  int nPrevClose = 0;      // the close of the bar before, where the chart tells it
};

// A tool position as the chart model's anchor, and back: the bar, the value and that bar's date,
// time and prices.
inline CToolAnchor ModelAnchorOf(const CToolChartPos& p) {
  CToolAnchor a;
  a.barOffset = p.nBar;
  a.value = p.dValue;
  a.date = p.nDate;
  a.time = p.nTime;
  a.open = p.anBarValue[0];
  a.high = p.anBarValue[1];
  a.low = p.anBarValue[2];
  a.close = p.anBarValue[3];
  return a;
}
inline void ModelPosOf(const CToolAnchor& a, CToolChartPos* p) {
  p->nBar = a.barOffset;
  p->dValue = a.value;
  p->nDate = a.date;
  p->nTime = a.time;
  p->anBarValue[0] = a.open;
  p->anBarValue[1] = a.high;
  p->anBarValue[2] = a.low;
  p->anBarValue[3] = a.close;
}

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
