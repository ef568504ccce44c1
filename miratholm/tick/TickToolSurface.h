// What the tick pane's charts share as surfaces of the drawing tools and the data inspector: the
// two cursor tips beside the axes (the time under the cursor, the value at its height), the value
// of a height over an area's range and back, and the click that makes a chart the pane's tool
// surface. UI thread only.
#pragma once
#include <memory>

#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "platform/mfc/CString.h"

class CFontRef;
class CTickChildWnd;
class CWnd;

// The two tips of a chart: 0 the time tip, 1 the value tip. Each is created on first use as a
// hidden child of the chart and moved and shown only when its text or place changed.
class CTickCursorTips {
 public:
  enum Align { kCentreUnder, kRightEndAt, kLeftEndAt };
  explicit CTickCursorTips(unsigned firstId) : m_firstId(firstId) {}
  // Tip i with text at a point: kCentreUnder centred on at.x with its top at at.y, held within
  // [lo, hi) horizontally when hi > lo; kRightEndAt ending at at.x, kLeftEndAt starting at at.x,
  // both centred on at.y and held within [lo, hi) vertically when hi > lo. FALSE without parent
  // window or font.
  BOOL Show(CWnd* parent, CFontRef* font, int i, const CString& text, POINT at, Align align, int lo = 0, int hi = 0);
  void Hide();
  // The tip's window (null before its first use) and whether it shows.
  CToolYValueWnd* Get(int i) const { return m_tips[i == 1 ? 1 : 0].get(); }
  BOOL IsShown(int i) const;
  CString GetText(int i) const;

 private:
  std::unique_ptr<CToolYValueWnd> m_tips[2];
  CToolLabelFont m_font;
  unsigned m_firstId;
};

// y of a value over an area's range (lo at the bottom, hi at the top) within its rows; the bottom
// for an empty range.
int TickToolValueToY(double v, double lo, double hi, const RECT& area);
// The value of a height, held within [lo, hi]; lo for an area without height.
double TickToolYToValue(int y, double lo, double hi, const RECT& area);

// The trading date (yyyymmdd) of a quote's date field: the local date of its calendar time
// (seconds since 1970). 0 for no date.
int TickTradingDate(long field3);

// A click on a chart that takes the tools: the pane's tool surface bound to the current tool (if
// another) repaints at once without the tool's marks, and the chart becomes the pane's surface.
// Nothing without a tool manager or outside a tick pane; TRUE when the chart is the surface now.
BOOL TickChartTakeTools(CTickChildWnd* chart);
// Whether the chart is its tick pane's tool surface (the pane's chart window).
BOOL IsTickToolSurface(CTickChildWnd* chart);
// Whether the frame's data inspector is the current tool of the chart's main frame.
BOOL IsTickInspectorOn(CWnd* chart);
