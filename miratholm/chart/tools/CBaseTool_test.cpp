// The geometry the tools hit-test with: a point near a line is one inside the two-pixel band
// about it, measured along the line's minor axis.
#include "miratholm/chart/tools/CTool.h"

#include <gtest/gtest.h>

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

}  // namespace
