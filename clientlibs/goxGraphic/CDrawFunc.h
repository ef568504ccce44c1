// The maker's drawing functions: small shapes of quote grids and charts, drawn pixel by pixel
// with these exact rules (so they look the same at every size and can be checked by pixel).
// Every function leaves the device context as it found it, and draws nothing for a NULL
// context or an empty rectangle.
//
// DrawTriangle: a filled triangle in the rectangle. With w its width and h its height, the
//   triangle has n = min(h, (w + 1) / 2) rows centred vertically (top offset (h - n) / 2); row k
//   from the apex spans the centre column c = left + (w - 1) / 2 plus k pixels on each side. The
//   apex is the top row when pointing up, the bottom row when pointing down.
// DrawArrow: in the slot (x, y, cx wide, a cell cyCell high) an arrow cyText high, centred
//   vertically in the cell: a head of (cx' + 1) / 2 rows (cx' = cx made odd by dropping its last
//   column) as DrawTriangle over the slot's full width, then a shaft of the remaining rows, a
//   third of cx' wide (at least 1, odd) on the centre column.
// DrawEven: "=": two lines from x + 1 to x + cx - 2, at rows y + cyText / 2 - 2 and
//   y + cyText / 2 + 1.
// DrawArtLine: a horizontal, vertical or Bresenham line from (x1, y1) to (x2, y2), both ends
//   included; pixel i of it takes fore when bit 7 - i % 8 of the pattern is set, else back (no
//   pixel for a back colour of CLR_NONE). Pattern 170 is dotted, 204 dashed, 255 solid.
// DrawChartBorder: a frame nWidth pixels thick inside the rectangle (the whole rectangle when it
//   is thinner than twice that).
// DrawTextICON: the rectangle filled with the background and the label centred on one line in
//   the text colour over it, in the context's current font.
// MapMinuteX: x of time t in the rectangle for a day from open to close (all in seconds of the
//   day): left + 1 + (right - left - 2) * (t - open) / (close - open + 5), truncated, then kept
//   within left .. right - 1.
#pragma once
#include "platform/mfc/afxwin.h"

class CDrawFunc {
 public:
  static void DrawTriangle(CDC* pDC, const CRect& rect, COLORREF color, BOOL bUp);
  static void DrawArrow(CDC* pDC, BOOL bUp, COLORREF color, int x, int y, int cx, int cyText, int cyCell);
  static void DrawEven(CDC* pDC, COLORREF color, int x, int y, int cx, int cyText);
  static void DrawArtLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE nPattern, COLORREF fore, COLORREF back);
  static void DrawChartBorder(CDC* pDC, const CRect& rect, COLORREF color, int nWidth);
  static void DrawTextICON(CDC* pDC, const CRect& rect, LPCSTR szLabel, COLORREF back, COLORREF text);
  static int MapMinuteX(const CRect& rect, int t, int open, int close);
};

// A value bar: the rectangle's full height and value / max of its width (value clamped to
// 0 .. max; nothing for a max of 0 or less or a value without one, 0x80000000). Style 3 grows
// from the right edge (bid bars), every other style from the left (style 2, ask bars).
class CBar {
 public:
  static void DrawBar(CDC* pDC, const CRect& rect, int nMax, int nValue, COLORREF color, int nStyle);
};

// A K bar (candle) of one day in a price range: prices map to rows with
// y(v) = bottom - 1 - (v - low limit) * (height - 1) / (high limit - low limit), truncated, and
// clamped into the rectangle. The wick is the centre column ((left + right - 1) / 2) from y(high)
// to y(low) in the frame colour; the body spans the rectangle's width between y(open) and
// y(close), filled with the bar colour and framed in the frame colour (one row when they meet).
// Nothing when a price is missing (0x80000000) or the range is empty.
class CKBar {
 public:
  static void DrawKBar(CDC* pDC, const CRect& rect, int nOpen, int nHigh, int nLow, int nClose, int nUpLimit,
                       int nDownLimit, COLORREF barColor, COLORREF frameColor);
};
