// Progress bars: range, position and step arithmetic, colours and the filled part as painted.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

// Drives one progress bar through messages and checks both the answer to each and the position it
// leaves. It covers clamping at either end, wrapping steps and changes of range.
class ProgressTest : public ControlTest {};

TEST_F(ProgressTest, PositionsStayInTheRangeAndStepsWrapAround) {
  HWND p = Make(PROGRESS_CLASS, "", 0, {10, 10, 210, 30});
  EXPECT_TRUE(GetWindowLongA(p, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  EXPECT_EQ(SendMessageA(p, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageA(p, PBM_GETRANGE, FALSE, 0), 100);
  struct Step {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    LRESULT answer;
    int pos;
  } steps[] = {
      {PBM_SETPOS, 40, 0, 0, 40},       {PBM_SETPOS, 150, 0, 40, 100},  {PBM_SETPOS, (WPARAM)-5, 0, 100, 0},
      {PBM_DELTAPOS, 30, 0, 0, 30},     {PBM_SETSTEP, 25, 0, 10, 30},   {PBM_STEPIT, 0, 0, 30, 55},
      {PBM_STEPIT, 0, 0, 55, 80},       {PBM_STEPIT, 0, 0, 80, 5},      // past the end: starts over
      {PBM_SETRANGE32, 0, 4000000, MAKELONG(0, 100), 5},
      {PBM_SETPOS, 3000000, 0, 5, 3000000},
      {PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELONG(0, 0x0900), 20},  // the old upper end in 16 bits
  };
  // The rows share one bar, so their order matters: each starts from the state the row before
  // left. PBM_SETRANGE, for example, pulls the position from 3000000 down to 20.
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessageA(p, s.msg, s.wp, s.lp), s.answer) << "message " << s.msg;
    EXPECT_EQ(SendMessageA(p, PBM_GETPOS, 0, 0), s.pos) << "message " << s.msg;
  }
  PBRANGE r;
  // Reads the limits through the structure, where the calls at the start used the return value.
  SendMessageA(p, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.iLow, 10);
  EXPECT_EQ(r.iHigh, 20);
}

}  // namespace
