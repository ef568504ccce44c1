// Statics: text placement by style, pictures, frames, the parent's colours, mouse transparency
// and the SS_NOTIFY notifications, owner drawing and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

// The tests create real statics under the fixture's parent and check them from outside, by the
// pixels of a Snapshot or by the messages and codes the parent received. InkOf reduces a snapshot
// to the bounds of what was painted, so placement can be tested without knowing the glyphs. Hooks
// stand in for a parent that answers messages, and are removed before the objects they use go
// away.
class StaticTest : public ControlTest {};

// The columns and rows of rc where anything but the background was painted.
struct Ink {
  // The bounds start inside out, so the first painted pixel sets all four. A blank static keeps
  // INT_MAX and -1, which fails the range checks.
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
};
Ink InkOf(const Snapshot& s, COLORREF background) {
  Ink k;
  for (int y = 0; y < s.Rect().bottom; ++y)
    for (int x = 0; x < s.Rect().right; ++x)
      if (s.At(x, y) != background) {
        k.left = std::min(k.left, x);
        k.right = std::max(k.right, x);
        k.top = std::min(k.top, y);
        k.bottom = std::max(k.bottom, y);
      }
  return k;
}

// The static is 200 x 40, and the columns are given as ranges because glyph widths depend on the
// font.
TEST_F(StaticTest, TextIsPlacedByItsStyle) {
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const char* longText = "A rather long label that cannot fit on one line of this static";
  struct Case {
    DWORD style;
    const char* text;
    int minLeft, maxLeft;   // where the ink starts
    int minRight, maxRight; // where it ends
    bool twoLines;
  } cases[] = {
      {SS_LEFT, "Label", 0, 2, 10, 60, false},
      {SS_RIGHT, "Label", 140, 190, 190, 200, false},
      {SS_CENTER, "Label", 60, 95, 105, 140, false},
      {SS_LEFT, longText, 0, 2, 150, 200, true},
      {SS_LEFT | SS_ENDELLIPSIS, longText, 0, 2, 150, 200, false},
      {SS_LEFTNOWORDWRAP, longText, 0, 2, 190, 200, false},
  };
  for (const Case& c : cases) {
    HWND s = Make(WC_STATIC, c.text, c.style, {10, 10, 210, 50});
    Ink k = InkOf(Snapshot(s), face);
    EXPECT_GE(k.left, c.minLeft) << c.style << " " << c.text;
    EXPECT_LE(k.left, c.maxLeft) << c.style << " " << c.text;
    EXPECT_GE(k.right, c.minRight) << c.style << " " << c.text;
    EXPECT_LE(k.right, c.maxRight) << c.style << " " << c.text;
    // Ink below row 20 of the 40 means that the text went on to a second line.
    EXPECT_EQ(k.bottom > 20, c.twoLines) << c.style << " " << c.text;
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, CentredImageStyleCentresOneLineVertically) {
  HWND s = Make(WC_STATIC, "Mid", SS_LEFT | SS_CENTERIMAGE, {10, 10, 110, 70});
  Ink k = InkOf(Snapshot(s), GetSysColor(COLOR_3DFACE));
  // The static is 60 high with its middle at row 30, so one centred line must stay within rows 16
  // to 44.
  EXPECT_GT(k.top, 15);
  EXPECT_LT(k.bottom, 45);
}

TEST_F(StaticTest, FramesAndRectanglesUseTheSystemColours) {
  struct Case {
    DWORD style;
    int x, y;
    int colour;
  } cases[] = {
      {SS_BLACKRECT, 10, 10, COLOR_3DDKSHADOW}, {SS_GRAYRECT, 10, 10, COLOR_3DSHADOW},
      {SS_WHITERECT, 10, 10, COLOR_3DHILIGHT},  {SS_BLACKFRAME, 0, 10, COLOR_3DDKSHADOW},
      {SS_ETCHEDFRAME, 0, 10, COLOR_3DSHADOW},  {SS_ETCHEDFRAME, 1, 10, COLOR_3DHILIGHT},
      {SS_ETCHEDHORZ, 30, 0, COLOR_3DSHADOW},   {SS_ETCHEDHORZ, 30, 1, COLOR_3DHILIGHT},
  };
  for (const Case& c : cases) {
    // Each static is 60 x 30. The etched styles are probed at pixels 0 and 1, where the shadow and
    // highlight lines lie side by side.
    HWND s = Make(WC_STATIC, "", c.style, {10, 10, 70, 40});
    EXPECT_EQ(Snapshot(s).At(c.x, c.y), GetSysColor(c.colour)) << "style " << c.style;
    DestroyWindow(s);
  }
}

TEST_F(StaticTest, TheParentsColoursPaintTheBackground) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Returning true makes *r the answer to the message, while false lets it take its usual course.
  usertest::SetHook([&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != WM_CTLCOLORSTATIC) return false;
    SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 255));
    SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
    *r = reinterpret_cast<LRESULT>(red);
    return true;
  });
  HWND s = Make(WC_STATIC, "Text", SS_LEFT, {10, 10, 110, 30});
  Snapshot snap(s);
  // The hook refers to the local brush, so it has to go before the brush is deleted.
  usertest::SetHook(nullptr);
  EXPECT_EQ(snap.At(90, 15), RGB(255, 0, 0));
  int bluish = 0;  // glyph pixels are blended with the background at their edges
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) bluish += GetBValue(snap.At(x, y)) > 128 && GetRValue(snap.At(x, y)) < 128;
  EXPECT_GT(bluish, 5) << "text in the parent's colour";
  DeleteObject(red);
}

TEST_F(StaticTest, OnlyNotifyingStaticsTakeTheMouse) {
  HWND plain = Make(WC_STATIC, "plain", SS_LEFT, {10, 10, 110, 30}, 1);
  HWND notify = Make(WC_STATIC, "notify", SS_LEFT | SS_NOTIFY, {10, 40, 110, 60}, 2);
  // Creating the windows also sends messages, which must not be counted below.
  ClearLog();
  Click(plain, 5, 5);
  EXPECT_EQ(usertest::Of(WM_LBUTTONDOWN, parent_).size(), 1u) << "the click goes through to the parent";
  DoubleClick(notify, 5, 5);
  EXPECT_TRUE(Codes(1).empty());
  // One STN_CLICKED, not two: the second press comes as the double click.
  EXPECT_EQ(Codes(2), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
  ClearLog();
  EnableWindow(notify, FALSE);
  EnableWindow(notify, TRUE);
  EXPECT_EQ(Codes(2), (std::vector<int>{STN_DISABLE, STN_ENABLE}));
  EXPECT_EQ(SendMessageA(notify, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
