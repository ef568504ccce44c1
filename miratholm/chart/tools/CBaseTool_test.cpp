// The geometry the tools hit-test with: a point near a line is one inside the two-pixel band
// about it, measured along the line's minor axis; and the colours a stored shape is drawn in.
#include "miratholm/chart/tools/CTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"

namespace {

struct NearCase {
  int dx, dy, ox, oy;
  BOOL near;
};

TEST(ToolGeometry, APointIsNearALineInsideItsBandAlongTheMinorAxis) {
  const NearCase cases[] = {
      {10, 1, 2, -2, TRUE},   // within two pixels of the origin either way
      {10, 1, 10, 1, TRUE},   // on a flat line
      {10, 1, 40, 6, TRUE},   // two above it
      {10, 1, 40, 7, FALSE},  // three above it
      {10, 1, 40, 1, FALSE},  // three below it
      {10, 10, 7, 3, TRUE},   // a diagonal: four across along x is inside its band
      {10, 10, 8, 3, FALSE},  // five across is not
      {-10, -10, -3, -7, TRUE},
      {3, -12, 5, -12, TRUE},  // a steep line, two across at its far end
      {3, -12, 6, -12, FALSE},
      {0, 5, 2, 40, TRUE},  // a vertical line: the offset across it
      {0, 5, 3, 40, FALSE},
      {7, 0, 40, -2, TRUE},  // a horizontal line
      {7, 0, 40, -3, FALSE},
      {0, 0, 2, 50, TRUE},  // no direction: the cross through the origin
      {0, 0, 3, 3, FALSE},
  };
  for (const NearCase& c : cases)
    EXPECT_EQ(CBaseTool::IsNearLine(c.dx, c.dy, 100, 200, 100 + c.ox, 200 + c.oy), c.near)
        << c.dx << "," << c.dy << " at " << c.ox << "," << c.oy;
}

// A chart surface whose scheme colour id is in its red and green.
class SchemeChart : public CToolPaneBase {
 public:
  COLORREF GetSchemeColor(int id) override { return RGB(id & 0xFF, (id >> 8) & 0xFF, 9); }
};

struct ColourCase {
  int type;
  COLORREF stored;
  COLORREF drawn;
};

// A rectangle's or circle's outline stored in scheme colour 0 (their fill default) is drawn in
// its tool's colour; other types keep it; -1 is the type's colour.
TEST(ToolColours, AShapesOutlineNeverTakesTheFillDefault) {
  SchemeChart chart;
  const COLORREF zero = chart.GetSchemeColor(0);
  const ColourCase cases[] = {
      {kToolRect, zero, chart.GetSchemeColor(280)},
      {kToolCircle, zero, chart.GetSchemeColor(281)},
      {kToolTrend, zero, zero},
      {kToolRect, static_cast<COLORREF>(-1), chart.GetSchemeColor(280)},
      {kToolRect, RGB(4, 5, 6), RGB(4, 5, 6)},
  };
  for (const ColourCase& c : cases) {
    CToolObject o;
    o.nType = c.type;
    o.crLine = c.stored;
    EXPECT_EQ(c.drawn, CBaseTool::LineColorOf(&chart, o)) << c.type << " " << c.stored;
  }
}

struct ShapeCase {
  int type;
  POINT a, b;
  BOOL xorMode;
  POINT probe;
  COLORREF expect;  // at the probe, over a black picture, with a white pen in the DC
};

// A shape drawn between two points: a rectangle's fill of -1 is scheme colour 0; a rectangle
// without width or height and a circle of one point draw nothing; the feedback of a circle is
// the inverted rectangle through its points; an arrow is filled, inverted or in its colour.
// A plain line is its segment only.
TEST(ToolColours, AShapeIsDrawnBetweenItsPointsInItsColours) {
  SchemeChart chart;
  const ShapeCase cases[] = {
      {kToolRect, {2, 2}, {15, 15}, FALSE, {8, 8}, chart.GetSchemeColor(0)},
      {kToolRect, {5, 2}, {5, 15}, FALSE, {5, 8}, RGB(0, 0, 0)},
      {kToolRect, {5, 2}, {5, 15}, TRUE, {5, 8}, RGB(0, 0, 0)},
      {kToolCircle, {5, 5}, {5, 5}, FALSE, {5, 5}, RGB(0, 0, 0)},
      {kToolCircle, {2, 2}, {15, 15}, TRUE, {2, 2}, RGB(255, 255, 255)},
      {kToolCircle, {2, 2}, {15, 15}, FALSE, {2, 2}, RGB(0, 0, 0)},
      // An up arrow of size 2 at (10, 12): its shaft's inside, inverted as feedback, in its
      // colour when stored.
      {kToolArrowUp, {10, 12}, {10, 12}, TRUE, {10, 12}, RGB(255, 255, 255)},
      {kToolArrowUp, {10, 12}, {10, 12}, FALSE, {10, 12}, chart.GetSchemeColor(278)},
      // A plain line stops at its points.
      {kToolLine, {4, 6}, {12, 6}, FALSE, {8, 6}, RGB(255, 255, 255)},
      {kToolLine, {4, 6}, {12, 6}, FALSE, {16, 6}, RGB(0, 0, 0)},
  };
  for (const ShapeCase& c : cases) {
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bm = ::CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ oldBitmap = ::SelectObject(hdc, bm);
    ::PatBlt(hdc, 0, 0, 20, 20, BLACKNESS);
    HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = ::SelectObject(hdc, white);
    CDC dc;
    dc.Attach(hdc);
    std::unique_ptr<CDrawingTool> shape;
    if (c.type == kToolArrowUp) shape = std::make_unique<CMarkTool>(c.type);
    else if (c.type == kToolLine) shape = std::make_unique<CTrendTool>(c.type);
    else shape = std::make_unique<CShapeTool>(c.type);
    CToolObject o;
    o.nType = c.type;
    const RECT area = {0, 0, 20, 20};
    shape->DrawShape(&chart, o, &dc, c.a.x, c.a.y, c.b.x, c.b.y, &area, c.xorMode);
    EXPECT_EQ(c.expect, ::GetPixel(hdc, c.probe.x, c.probe.y))
        << c.type << " " << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << (c.xorMode ? " inverted" : "");
    dc.Detach();
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(white);
    ::SelectObject(hdc, oldBitmap);
    ::DeleteObject(bm);
    ::DeleteDC(hdc);
  }
}

// Whether a figure being placed can still be drawn where the mouse is: the circle needs both its
// corners on loaded bars (a chart without areas has none), the rectangle and the arrow do not.
TEST(ToolColours, OnlyTheCircleAsksForItsCornersOnLoadedBars) {
  SchemeChart chart;
  const struct {
    int type;
    BOOL drawable;
  } cases[] = {{kToolRect, TRUE}, {kToolCircle, FALSE}, {kToolArrowUp, TRUE}};
  for (const auto& c : cases) {
    std::unique_ptr<CDrawingTool> tool;
    if (c.type == kToolArrowUp) tool = std::make_unique<CMarkTool>(c.type);
    else tool = std::make_unique<CShapeTool>(c.type);
    for (BOOL firstOnly : {TRUE, FALSE}) EXPECT_EQ(c.drawable, tool->IsObjectDrawable(&chart, firstOnly)) << c.type;
  }
}

struct FanHitCase {
  int type;
  POINT a, b, pt;
  BOOL hit;
};

// A fan or speed-line figure is hit along its lines; a level one along the horizontal from its
// left point to the area's right edge, though a level fan draws only its dotted base.
TEST(ToolGeometry, FansAreHitAlongTheirLines) {
  SchemeChart chart;
  const RECT area = {0, 0, 200, 100};
  const FanHitCase cases[] = {
      {kToolFibFan, {30, 50}, {10, 50}, {150, 51}, TRUE},
      {kToolFibFan, {10, 50}, {30, 50}, {150, 54}, FALSE},
      {kToolFibFan, {10, 50}, {30, 50}, {5, 50}, FALSE},
      {kToolSpeedLine, {10, 50}, {30, 50}, {150, 48}, TRUE},
      {kToolFibFan, {10, 20}, {60, 70}, {35, 45}, TRUE},  // on the dotted base
  };
  for (const FanHitCase& c : cases) {
    CFanTool fan(c.type);
    CToolObject o;
    o.nType = c.type;
    EXPECT_EQ(c.hit, fan.HitShape(&chart, o, c.a, c.b, area, c.pt)) << c.type << " at " << c.pt.x << "," << c.pt.y;
  }
}

// The fan's and speed lines' ends: at the area's bottom (top) edge where a line leaves through
// it, else at its right edge with y from the slope; dragged either way the same lines; a
// vertical drag has none, a level one one horizontal speed line and no fan line.
TEST(ToolGeometry, FanLinesEndAtTheAreasEdges) {
  const RECT area = {0, 0, 200, 100};
  using Ends = std::vector<std::pair<int, int>>;
  const struct {
    int type;
    POINT a, b;
    Ends ends;
  } cases[] = {
      {kToolFibFan, {10, 10}, {190, 20}, {{200, 16}, {200, 15}, {200, 14}}},  // out through the right edge
      {kToolFibFan, {190, 20}, {10, 10}, {{200, 16}, {200, 15}, {200, 14}}},  // dragged right to left
      {kToolFibFan, {10, 10}, {30, 60}, {{68, 100}, {82, 100}, {104, 100}}},   // out through the bottom
      {kToolFibFan, {10, 60}, {30, 10}, {{48, 0}, {58, 0}, {72, 0}}},         // rising: through the top
      {kToolSpeedLine, {10, 10}, {30, 60}, {{46, 100}, {63, 100}, {117, 100}}},
      {kToolSpeedLine, {10, 50}, {30, 50}, {{200, 50}}},
      {kToolFibFan, {10, 50}, {30, 50}, {}},
      {kToolFibFan, {10, 10}, {10, 50}, {}},
      {kToolSpeedLine, {10, 10}, {10, 50}, {}},
  };
  for (const auto& c : cases) {
    CFanTool fan(c.type);
    POINT lines[3][2];
    const int n = fan.FanLines(c.a, c.b, area, lines);
    Ends got;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(std::min(c.a.x, c.b.x), lines[i][0].x) << c.type;
      got.emplace_back(lines[i][1].x, lines[i][1].y);
    }
    EXPECT_EQ(c.ends, got) << c.type << " " << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
  }
}

// A comment is written in the default face at its own size and style: the chart's label font
// (whatever its face) does not change a pixel of it.
TEST(ToolGeometry, ACommentsFaceIsTheDefaultWhateverTheChartsLabelFont) {
  class LabelChart : public SchemeChart {
   public:
    CFont* label = nullptr;
    CFont* GetLabelFont() override { return label; }
  };
  CFont courier;
  ASSERT_TRUE(courier.CreatePointFont(200, "Courier New"));
  CToolObject o;
  o.nType = kToolComment;
  o.strText = "Ab \xA4\xA4";
  o.nFontSize = 20;
  o.nFontStyle = 1;
  o.crText = RGB(255, 255, 255);
  auto draw = [&](CFont* label) {
    LabelChart chart;
    chart.label = label;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bm = ::CreateBitmap(120, 40, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(hdc, bm);
    ::PatBlt(hdc, 0, 0, 120, 40, BLACKNESS);
    CDC dc;
    dc.Attach(hdc);
    CCommentTool::DrawCommentText(&chart, &dc, o, RECT{0, 0, 120, 40});
    std::vector<COLORREF> px;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) px.push_back(::GetPixel(hdc, x, y));
    dc.Detach();
    ::SelectObject(hdc, old);
    ::DeleteObject(bm);
    ::DeleteDC(hdc);
    return px;
  };
  const std::vector<COLORREF> plain = draw(nullptr);
  EXPECT_TRUE(std::any_of(plain.begin(), plain.end(), [](COLORREF c) { return c != RGB(0, 0, 0); }));
  EXPECT_EQ(plain, draw(&courier));
}

// A comment's lines: its pieces between line feeds (an empty one included), each wider than
// the box broken after the last character that fits, a two-byte character never split; none
// in a box narrower than one character.
TEST(ToolGeometry, ACommentWrapsItsLinesAtTheBoxWidth) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  CDC dc;
  dc.Attach(hdc);
  const int three = dc.GetTextExtent("abc", 3).cx;
  const std::vector<CString> lines = CCommentTool::WrapText(&dc, "ab\n\nabcdefgh", three);
  EXPECT_EQ((std::vector<CString>{"ab", "", "abc", "def", "gh"}), lines);
  const CString wide("\xA4\xA4\xA4\xA4\xA4\xA4");
  const int two = dc.GetTextExtent(wide, 2).cx, four = dc.GetTextExtent(wide, 4).cx;
  const std::vector<CString> dbcs = CCommentTool::WrapText(&dc, wide, two + (four - two) / 2);
  EXPECT_EQ(3u, dbcs.size());
  for (const CString& l : dbcs) EXPECT_EQ(2, l.GetLength());
  EXPECT_TRUE(CCommentTool::WrapText(&dc, "", three).empty());
  // A box narrower than one character shows nothing.
  EXPECT_TRUE(CCommentTool::WrapText(&dc, "abc", 1).empty());
  dc.Detach();
  ::DeleteDC(hdc);
}

// Fibonacci arcs are drawn and hit inside their stroke region, a half ring two pixels wide about
// each arc: a wide pen's stroke goes no wider; a point on an arc hits, one two pixels inside the
// smallest one or on the half turned away does not.
TEST(ToolGeometry, FibonacciArcsStayInsideTheirStrokeRegion) {
  SchemeChart chart;
  HDC hdc = ::CreateCompatibleDC(nullptr);
  HBITMAP bm = ::CreateBitmap(100, 100, 1, 32, nullptr);
  HGDIOBJ oldBitmap = ::SelectObject(hdc, bm);
  ::PatBlt(hdc, 0, 0, 100, 100, BLACKNESS);
  LOGBRUSH lb = {BS_SOLID, RGB(255, 255, 255), 0};
  HPEN wide = ::ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE, 5, &lb, 0, nullptr);
  HGDIOBJ oldPen = ::SelectObject(hdc, wide);
  CDC dc;
  dc.Attach(hdc);
  // A raster operation the caller left set does not keep a stored figure from being drawn.
  ::SetROP2(hdc, R2_NOP);
  CFibArcTool arc;
  CToolObject o;
  o.nType = kToolFibArc;
  const RECT area = {0, 0, 100, 100};
  // Base (20, 50) - (60, 50): arcs of radius 15.28, 20 and 24.72, left of (60, 50).
  ASSERT_TRUE(arc.DrawShape(&chart, o, &dc, 20, 50, 60, 50, &area, FALSE));
  // Two rows below the base, off its band: the smallest arc is at x 44 there.
  EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, 44, 52));  // on it
  EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(hdc, 46, 52));        // inside it, where the wide pen reaches
  dc.Detach();
  ::SelectObject(hdc, oldPen);
  ::DeleteObject(wide);
  ::SelectObject(hdc, oldBitmap);
  ::DeleteObject(bm);
  ::DeleteDC(hdc);
  const POINT l = {20, 50}, r = {60, 50};
  EXPECT_TRUE(arc.HitShape(&chart, o, l, r, area, {44, 52}));
  EXPECT_FALSE(arc.HitShape(&chart, o, l, r, area, {46, 52}));
  EXPECT_FALSE(arc.HitShape(&chart, o, l, r, area, {75, 52}));  // the half turned away
  EXPECT_TRUE(arc.HitShape(&chart, o, l, r, area, {30, 51}));   // beside the base
}

// A fan or speed-line figure dragged from right to left is the one dragged from left to right,
// its dotted base included.
TEST(ToolGeometry, AFanDraggedEitherWayIsTheSameFigure) {
  SchemeChart chart;
  const RECT area = {0, 0, 120, 80};
  for (int type : {kToolFibFan, kToolSpeedLine}) {
    std::vector<COLORREF> figures[2];
    for (int way = 0; way < 2; ++way) {
      HDC hdc = ::CreateCompatibleDC(nullptr);
      HBITMAP bm = ::CreateBitmap(120, 80, 1, 32, nullptr);
      HGDIOBJ oldBitmap = ::SelectObject(hdc, bm);
      ::PatBlt(hdc, 0, 0, 120, 80, BLACKNESS);
      HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
      HGDIOBJ oldPen = ::SelectObject(hdc, white);
      CDC dc;
      dc.Attach(hdc);
      CFanTool fan(type);
      CToolObject o;
      o.nType = type;
      const POINT a = {10, 20}, b = {67, 61};
      if (way == 0) fan.DrawShape(&chart, o, &dc, a.x, a.y, b.x, b.y, &area, FALSE);
      else fan.DrawShape(&chart, o, &dc, b.x, b.y, a.x, a.y, &area, FALSE);
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) figures[way].push_back(::GetPixel(hdc, x, y));
      dc.Detach();
      ::SelectObject(hdc, oldPen);
      ::DeleteObject(white);
      ::SelectObject(hdc, oldBitmap);
      ::DeleteObject(bm);
      ::DeleteDC(hdc);
    }
    EXPECT_TRUE(figures[0] == figures[1]) << type;
  }
}

struct BoxHitCase {
  int type;
  POINT pt;
  BOOL hit;
};

// Shapes and comments between (10, 10) and (50, 30) are hit inside what they cover: the
// rectangle with its outline, the ellipse inscribed in it (not its box's corners), the comment's
// box without its right and bottom edges.
TEST(ToolGeometry, ShapesAndCommentsAreHitInsideWhatTheyCover) {
  SchemeChart chart;
  const RECT area = {0, 0, 100, 100};
  const BoxHitCase cases[] = {
      {kToolRect, {30, 20}, TRUE},   {kToolRect, {50, 30}, TRUE},    {kToolRect, {51, 20}, FALSE},
      {kToolRect, {30, 8}, FALSE},   {kToolCircle, {30, 20}, TRUE},  {kToolCircle, {11, 11}, FALSE},
      {kToolCircle, {49, 29}, FALSE}, {kToolCircle, {10, 20}, TRUE}, {kToolComment, {10, 10}, TRUE},
      {kToolComment, {50, 20}, FALSE}, {kToolComment, {30, 30}, FALSE}, {kToolComment, {8, 20}, FALSE},
  };
  for (const BoxHitCase& c : cases) {
    std::unique_ptr<CDrawingTool> tool;
    if (c.type == kToolComment) tool = std::make_unique<CCommentTool>();
    else tool = std::make_unique<CShapeTool>(c.type);
    CToolObject o;
    o.nType = c.type;
    EXPECT_EQ(c.hit, tool->HitShape(&chart, o, {50, 30}, {10, 10}, area, c.pt)) << c.type << " at " << c.pt.x << "," << c.pt.y;
  }
}

// A drawing's value label reads as the C library's "%.*f" writes it: halves of the last digit
// rounded as the double's exact value lies, signs, zeros, large values and what is no number.
TEST(ToolValueText, ReadsAsTheCLibraryWritesIt) {
  const struct {
    double value;
    int decimals;
  } cases[] = {{580.0, 2},   {0.125, 2},  {0.375, 2},   {2.675, 2},  {-1.005, 2}, {-0.0, 2},       {-0.001, 2},
               {1234.5, 0},  {2.5, 0},    {3.5, 0},     {0.3, 4},    {1e21, 2},   {123456789.987, 3}, {5e-324, 4},
               {HUGE_VAL, 2}, {-HUGE_VAL, 2}, {std::nan(""), 2}, {99.995, 2}};
  for (const auto& c : cases) {
    char want[512];
    std::snprintf(want, sizeof want, "%.*f", c.decimals, c.value);
    CString got;
    FormatToolValue(c.value, c.decimals, &got);
    EXPECT_STREQ(got, want) << c.value << " with " << c.decimals;
  }
}

// A Gann fan dragged from (20, 60) up to (60, 20) is hit on its box's outline and within one
// pixel of its lines, each taken inside the part of the area the fan spreads into.
TEST(ToolGeometry, AGannFanIsHitOnItsBoxAndWithinAPixelOfItsLines) {
  SchemeChart chart;
  const RECT area = {0, 0, 200, 100};
  const BoxHitCase cases[] = {
      {kToolGann, {70, 10}, TRUE},   // on the diagonal, past the box
      {kToolGann, {70, 11}, TRUE},   // a pixel beside it
      {kToolGann, {70, 12}, FALSE},  // two pixels beside it
      {kToolGann, {40, 20}, TRUE},   // the box's top edge
      {kToolGann, {21, 40}, FALSE},  // a pixel inside the box, a pixel and a half off the steepest line
      {kToolGann, {10, 70}, FALSE},  // the diagonal's other half, behind the first point
  };
  CGannTool gann;
  CToolObject o;
  o.nType = kToolGann;
  for (const BoxHitCase& c : cases)
    EXPECT_EQ(c.hit, gann.HitShape(&chart, o, {20, 60}, {60, 20}, area, c.pt)) << c.pt.x << "," << c.pt.y;
}

// One area named "2" over rows 10 to 110 whose values run up the screen: a value v sits on row
// 200 - v (to the nearest row), on bars 0 to 19 (date 100 + bar).
class ValueChart : public SchemeChart {
 public:
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override {
    *out = "2";
    return area == 0;
  }
  BOOL ResolveAnchor(int, int, int date, int, double value, CToolChartPos* out, BOOL* inRange) override {
    out->nBar = date - 100;
    out->dValue = value;
    *inRange = out->nBar >= 0 && out->nBar < 20;
    return TRUE;
  }
  BOOL AnchorToViewPoint(int, POINT* out, const CToolChartPos* pos, BOOL) override {
    *out = POINT{pos->nBar * 10, static_cast<int>(std::lround(200 - pos->dValue))};
    return TRUE;
  }
};

// The rows of a retracement's levels: a placed one skips level 0 on the area's outer two rows
// and ends at any other level there; the one shown while dragging (and hit-tested) runs on; a
// level on the row of the one before is left out; equal values give no levels and place nothing.
TEST(ToolGeometry, ARetracementsLevelsStopAtTheAreaEdgeOnlyWhenPlaced) {
  ValueChart chart;
  const RECT area = {0, 10, 200, 110};
  using Rows = std::vector<std::pair<int, int>>;
  const struct {
    double v0, v1;
    BOOL stopAtEdge;
    Rows rows;
  } cases[] = {
      {100, 110, TRUE, {{0, 100}, {1, 98}, {2, 96}, {3, 95}, {4, 94}, {5, 90}, {6, 84}, {7, 74}, {8, 58}}},
      {100, 100.8, TRUE, {{0, 100}, {5, 99}, {7, 98}, {8, 97}}},
      {100, 190, TRUE, {{0, 100}, {1, 79}, {2, 66}, {3, 55}, {4, 44}}},  // level 5 on the top row
      {100, 190, FALSE, {{0, 100}, {1, 79}, {2, 66}, {3, 55}, {4, 44}, {5, 10}, {6, -46}, {7, -136}, {8, -281}}},
      {91, 131, TRUE, {{1, 100}, {2, 94}, {3, 89}, {4, 84}, {5, 69}, {6, 44}, {7, 4}, {8, -60}}},  // level 0 on 109
      {120, 120, TRUE, {}},
      {120, 120, FALSE, {}},
  };
  CFibRetracementTool tool;
  for (const auto& c : cases) {
    CToolObject o;
    o.nType = kToolFibRetracement;
    o.strArea = "2";
    o.anchors[0] = {105, 0, c.v0, 5};
    o.anchors[1] = {108, 0, c.v1, 8};
    EXPECT_EQ(tool.LevelRows(&chart, o, area, c.stopAtEdge), c.rows) << c.v0 << " to " << c.v1;
    EXPECT_EQ(tool.IsPlaceable(&chart, o), c.v0 != c.v1);
  }
  // A level drawn only while dragging is still hit two rows off, not three.
  CToolObject o;
  o.nType = kToolFibRetracement;
  o.strArea = "2";
  o.anchors[0] = {105, 0, 100, 5};
  o.anchors[1] = {108, 0, 190, 8};
  EXPECT_TRUE(tool.HitShape(&chart, o, {}, {}, area, {50, 12}));
  EXPECT_FALSE(tool.HitShape(&chart, o, {}, {}, area, {50, 13}));
}

// A line carried to an area's borders meets each border at the pixel nearest to the crossing
// (rounded, never cut toward zero); level and upright lines keep their y and x.
TEST(ToolGeometry, AnExtendedLineMeetsTheBordersAtTheNearestPixel) {
  const RECT r = {0, 0, 10, 10};
  const struct {
    POINT a, b, wantA, wantB;
  } cases[] = {
      {{0, 0}, {3, 2}, {0, 0}, {10, 7}},   // 6.67 at the right border
      {{10, 0}, {7, 2}, {0, 7}, {10, 0}},  // going left: 6.67 at the left border
      {{2, 4}, {6, 4}, {0, 4}, {10, 4}},
      {{5, 1}, {5, 8}, {5, 0}, {5, 10}},
  };
  for (const auto& c : cases) {
    POINT a = c.a, b = c.b;
    CBaseTool::ExtendLineToRect(r, &a, &b);
    EXPECT_EQ(a.x, c.wantA.x) << c.a.x << "," << c.a.y;
    EXPECT_EQ(a.y, c.wantA.y) << c.a.x << "," << c.a.y;
    EXPECT_EQ(b.x, c.wantB.x) << c.a.x << "," << c.a.y;
    EXPECT_EQ(b.y, c.wantB.y) << c.a.x << "," << c.a.y;
  }
}

// The keys that move a placement's start while its two ends coincide: the up and down arrows in
// any area; a snap key only in the main chart, its letters without Ctrl too; never left or right.
TEST(ToolKeys, ASnapKeyMovesTheStartOnlyInTheMainChart) {
  struct AreaTool : CBaseTool {
    void SetArea(int area) { m_nArea = area; }
  } tool;
  CDrawToolMgr::keyDown = [](int) { return FALSE; };
  const struct {
    int area;
    UINT message, key;
    BOOL snap;
  } cases[] = {
      {1, WM_KEYDOWN, 38, TRUE},   {1, WM_KEYDOWN, 40, TRUE},   {0, WM_KEYDOWN, 37, FALSE},
      {0, WM_KEYDOWN, 39, FALSE},  {0, WM_KEYDOWN, 0x27, FALSE},  // the right arrow, not an apostrophe
      {0, WM_CHAR, 0x27, TRUE},    {0, WM_CHAR, 'a', TRUE},     {0, WM_KEYDOWN, 0x21, TRUE},
      {0, WM_CHAR, 'w', TRUE},     {0, WM_CHAR, 'z', FALSE},    {1, WM_CHAR, 'q', FALSE},
      {1, WM_KEYDOWN, 0x22, FALSE},
  };
  for (const auto& c : cases) {
    tool.SetArea(c.area);
    EXPECT_EQ(tool.IsSnapKey(nullptr, c.message, c.key), c.snap) << c.area << " " << c.message << " " << c.key;
  }
  CDrawToolMgr::keyDown = nullptr;
}

}  // namespace
