/*
 * Turns a tool type into a 32 by 32 cursor. GetToolCursor looks the type up in its own map and on
 * a miss calls Make, which takes the strokes from Picture and has DrawStrokes draw them twice,
 * into a mask and into a colour bitmap that together become the cursor. Callers of one type share
 * a handle that the map keeps, so they must not destroy it.
 */
#include "miratholm/chart/tools/ToolCursors.h"

#include <map>
#include <vector>

#include "miratholm/chart/tools/ToolObject.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint.h"

namespace {

struct Stroke {
  std::vector<POINT> pts;
};

// The tool's picture in the cursor's lower right quarter (16..31), as strokes.
std::vector<Stroke> Picture(int type) {
  // Points are cursor pixels, kept within 16 to 31 on both axes so that they stay clear of the
  // crosshair. A stroke is one connected polyline: kToolArrowUp has its shaft as one and the three
  // points of its head as another.
  switch (type) {
    case kToolTrend: return {{{{17, 30}, {30, 17}}}};
    case kToolVert: return {{{{24, 16}, {24, 31}}}};
    case kToolHorz: return {{{{16, 24}, {31, 24}}}};
    case kToolParallel: return {{{{16, 26}, {26, 16}}}, {{{21, 31}, {31, 21}}}};
    case kToolFibRetracement: return {{{{16, 18}, {31, 18}}}, {{{16, 23}, {31, 23}}}, {{{16, 28}, {31, 28}}}};
    case kToolGann: return {{{{16, 31}, {31, 16}}}, {{{16, 31}, {31, 24}}}, {{{16, 31}, {24, 16}}}};
    case kToolFibArc: return {{{{17, 30}, {18, 24}, {21, 20}, {25, 18}, {30, 17}}}};
    case kToolFibFan: return {{{{16, 31}, {31, 18}}}, {{{16, 31}, {31, 25}}}, {{{16, 31}, {31, 30}}}};
    case kToolFibSection: return {{{{17, 16}, {17, 31}}}, {{{21, 16}, {21, 31}}}, {{{28, 16}, {28, 31}}}};
    case kToolSpeedLine: return {{{{16, 31}, {31, 16}}}, {{{16, 31}, {31, 26}}}};
    case kToolRegression: return {{{{16, 27}, {27, 16}}}, {{{20, 31}, {31, 20}}}, {{{18, 29}, {29, 18}}}};
    case kToolLine: return {{{{18, 29}, {29, 18}}}, {{{17, 28}, {19, 30}}}, {{{28, 17}, {30, 19}}}};
    case kToolInspector: return {{{{20, 17}, {25, 17}, {27, 20}, {27, 24}, {24, 27}, {20, 27}, {17, 24}, {17, 20}, {20, 17}}},
                                 {{{26, 26}, {31, 31}}}};
    case kToolEraser: return {{{{18, 24}, {24, 18}, {30, 24}, {24, 30}, {18, 24}}}, {{{21, 27}, {27, 21}}}};
    case kToolArrowUp: return {{{{24, 31}, {24, 17}}}, {{{19, 22}, {24, 17}, {29, 22}}}};
    case kToolArrowDown: return {{{{24, 16}, {24, 30}}}, {{{19, 25}, {24, 30}, {29, 25}}}};
    case kToolRect: return {{{{17, 19}, {30, 19}, {30, 29}, {17, 29}, {17, 19}}}};
    case kToolCircle: return {{{{21, 17}, {27, 17}, {30, 21}, {30, 26}, {27, 30}, {21, 30}, {17, 26}, {17, 21}, {21, 17}}}};
    case kToolComment: return {{{{17, 17}, {30, 17}}}, {{{23, 17}, {23, 30}}}, {{{20, 30}, {26, 30}}}};
    default: return {};
  }
}

// LineTo leaves out its end point, so an arm drawn from 0 to 17 covers 0 to 16 and is centred on
// 8.
void DrawStrokes(HDC dc, const std::vector<Stroke>& strokes, int width, COLORREF colour) {
  HPEN pen = ::CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  // The crosshair at the hot spot.
  ::MoveToEx(dc, 8, 0, nullptr);
  ::LineTo(dc, 8, 17);
  ::MoveToEx(dc, 0, 8, nullptr);
  ::LineTo(dc, 17, 8);
  for (const Stroke& s : strokes) ::Polyline(dc, s.pts.data(), static_cast<int>(s.pts.size()));
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

HCURSOR Make(int type) {
  const std::vector<Stroke> strokes = Picture(type);
  // The null is stored by GetToolCursor as well, so a type without a picture is not tried again.
  if (strokes.empty()) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC mdc = ::CreateCompatibleDC(screen);
  HDC cdc = ::CreateCompatibleDC(screen);
  HBITMAP mask = ::CreateBitmap(32, 32, 1, 1, nullptr);
  HBITMAP colour = ::CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ om = ::SelectObject(mdc, mask);
  HGDIOBJ oc = ::SelectObject(cdc, colour);
  RECT all = {0, 0, 32, 32};
  HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  // Black under a white mask leaves the screen as it is: the cursor ANDs the screen with the mask,
  // then XORs the colour in.
  HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  ::FillRect(mdc, &all, white);  // transparent
  ::FillRect(cdc, &all, black);
  // White strokes with a black edge, so the cursor shows on light and dark charts.
  DrawStrokes(mdc, strokes, 3, RGB(0, 0, 0));
  DrawStrokes(cdc, strokes, 1, RGB(255, 255, 255));
  ::SelectObject(mdc, om);
  ::SelectObject(cdc, oc);
  // FALSE makes a cursor, for which the hot spot (8, 8) counts. CreateIconIndirect copies both
  // bitmaps, so they can be deleted right after it.
  ICONINFO info = {FALSE, 8, 8, mask, colour};
  HCURSOR cursor = static_cast<HCURSOR>(::CreateIconIndirect(&info));
  ::DeleteObject(mask);
  ::DeleteObject(colour);
  ::DeleteDC(mdc);
  ::DeleteDC(cdc);
  ::ReleaseDC(nullptr, screen);
  return cursor;
}

}  // namespace

HCURSOR GetToolCursor(int type) {
  static std::map<int, HCURSOR> cursors;
  auto it = cursors.find(type);
  if (it != cursors.end()) return it->second;
  return cursors[type] = Make(type);
}
