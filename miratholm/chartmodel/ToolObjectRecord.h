// A drawn object as the pane tab keeps it: its type, area and frequency, three anchors and its
// style. An anchor is kept by its bar's date and time and the value on the vertical axis, so a
// drawing stays on its bars across zoom, scroll and new bars; the bar number is only the
// fallback when the chart cannot find that date and time. The tab's settings set holds these
// records, the chart tools draw them.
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
