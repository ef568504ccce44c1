// The toolkit's hyperlink over a static control: a click tells the parent, the colours follow
// hover and visited, and with shell opening off nothing else happens.
#include "platform/xtp/CXTHyperLink.h"

#include "platform/controls/controls_testutil.h"

using namespace ctltest;

namespace {

TEST_F(ControlTest, HyperLinkClicksTellTheParentAndTheColoursFollowHoverAndVisits) {
  HWND h = Make("Static", "Open page", SS_LEFT, {10, 10, 160, 30}, 6539);
  CXTHyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(6539, CWnd::FromHandle(parent_)));
  link.SetColors(0xFF0000, 0x800080, 0x0000FF);
  link.EnableShellExecute(FALSE);
  link.SetURL("https://example.invalid/page?id=@TSID");
  {
    Snapshot shot(h);
    EXPECT_GT(shot.Count(shot.Rect(), 0xFF0000), 5);
  }
  Mouse(h, 20, 10, USER_MOUSE_MOVE);
  EXPECT_TRUE(link.IsHovering());
  EXPECT_EQ(link.GetCurrentColor(), 0x0000FFu);
  Click(h, 20, 10);
  EXPECT_EQ(Codes(6539), std::vector<int>{STN_CLICKED});
  EXPECT_TRUE(link.IsVisited());
  Mouse(h, -300, -300, USER_MOUSE_MOVE);
  EXPECT_FALSE(link.IsHovering());
  EXPECT_EQ(link.GetCurrentColor(), 0x800080u);
  {
    Snapshot shot(h);
    EXPECT_GT(shot.Count(shot.Rect(), 0x800080), 5);
    EXPECT_EQ(shot.Count(shot.Rect(), 0xFF0000), 0);
  }
  link.UnsubclassWindow();
}

}  // namespace
