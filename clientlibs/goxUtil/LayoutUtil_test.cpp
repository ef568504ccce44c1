/*
 * Checks one vertical layout on real child windows, with entries that keep their size, fill the
 * breadth, are hidden or share the rest.
 */
#include "clientlibs/goxUtil/LayoutUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GetWindowRect gives screen coordinates; they are turned into the parent's, so the text does not
// depend on where the panel stands.
std::string Rect(CWnd* parent, UINT id) {
  CRect r;
  parent->GetDlgItem((int)id)->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

TEST(LayoutUtil, ControlsFollowEachOtherWithTheirGapAndShareTheRest) {
  CWnd panel;
  ASSERT_TRUE(panel.CreateEx(0, nullptr, "panel", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
  CWnd a, b, c, d;
  ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &panel, 1109));
  ASSERT_TRUE(b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), &panel, 11062));
  ASSERT_TRUE(c.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 10), &panel, 11072));
  ASSERT_TRUE(d.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 10), &panel, 11073));
  const LAYOUT_ENTRY entries[] = {{1109, 1, 0, 0}, {11062, 1, 1, 0}, {11072, 0, 1, 0}, {11073, 1, 1, 1}};
  // The rectangle is 100 high. The fixed controls take 20 + 30 and the two gaps 12, so the sharing
  // one gets 38, from 72 to 110. The hidden control adds neither length nor gap.
  LayoutUtil layout(CRect(3, 10, 203, 110), entries, 4, &panel, LAYOUT_VERT, LAYOUT_SKIP_HIDDEN, 6);
  EXPECT_EQ(Rect(&panel, 1109), "3,10,53,30") << "own size";
  EXPECT_EQ(Rect(&panel, 11062), "3,36,203,66") << "the whole breadth";
  EXPECT_FALSE(c.IsWindowVisible()) << "hidden, taking no room";
  EXPECT_EQ(Rect(&panel, 11073), "3,72,203,110") << "what is left";
  EXPECT_EQ(layout.GetEnd(), 110);
  panel.DestroyWindow();
}

}  // namespace
