// The caption/value panel drawn into a DC that records what it is asked to draw (texts measure
// eight pixels a byte, sixteen high).
#include "miratholm/trade/acctreports/CCaptionValuePanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

struct Drawn {
  std::string text;
  CRect rc;
  UINT format;
  COLORREF colour;
};

class RecordingDC : public CDC {
 public:
  std::vector<Drawn> drawn;
  int DrawText(LPCTSTR text, int count, LPRECT rc, UINT format) override {
    const int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    if (format & DT_CALCRECT) {
      rc->right = rc->left + 8 * n;
      rc->bottom = rc->top + (n > 0 ? 16 : 0);
      return 16;
    }
    drawn.push_back({std::string(text, static_cast<size_t>(n)), CRect(*rc), format, GetTextColor()});
    return 16;
  }
  const Drawn* Find(const std::string& t) const {
    for (const Drawn& d : drawn)
      if (d.text == t) return &d;
    return nullptr;
  }
};

class CaptionValuePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  }
  RecordingDC dc;
  CCaptionValuePanel panel;
};

TEST_F(CaptionValuePanel, OneCellBecomesThreeInOneRowTheOthersEmptyAndBlue) {
  ASSERT_TRUE(panel.SetShape(1, 1, 1));
  const CString texts[] = {"100"};
  ASSERT_TRUE(panel.SetCells(texts, nullptr, nullptr));
  ASSERT_TRUE(panel.Draw(0, 0, 600, 20, &dc, nullptr, nullptr, std::vector<CString>{"Qty", "unused"}));
  EXPECT_EQ(3, panel.GetColumns());
  EXPECT_EQ(3, panel.GetCells());
  const Drawn* caption = dc.Find("Qty");
  const Drawn* value = dc.Find("100");
  ASSERT_TRUE(caption && value);
  EXPECT_TRUE(dc.Find(":"));
  EXPECT_EQ(nullptr, dc.Find("unused")) << "only the given cell has a caption";
  EXPECT_EQ(3u, dc.drawn.size()) << "the two added cells draw nothing";
  EXPECT_LT(caption->rc.left, value->rc.left);
  EXPECT_EQ(RGB(0, 0, 255), value->colour) << "no colours given: blue";
}

TEST_F(CaptionValuePanel, SixCellsInThreeColumnsTwoRowsTheSixthAPixelLower) {
  ASSERT_TRUE(panel.SetShape(3, 6, 1));
  const CString texts[] = {"1", "2", "3", "4", "5", "6"};
  const COLORREF colours[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)};
  ASSERT_TRUE(panel.SetCells(texts, nullptr, colours));
  ASSERT_TRUE(panel.Draw(0, 0, 900, 40, &dc, nullptr, nullptr, std::vector<CString>{"a", "b", "c", "d", "e", "f"}));
  const Drawn *a = dc.Find("a"), *b = dc.Find("b"), *c = dc.Find("c"), *d = dc.Find("d"), *f = dc.Find("f");
  ASSERT_TRUE(a && b && c && d && f);
  EXPECT_EQ(a->rc.left, b->rc.left) << "a column runs top to bottom";
  EXPECT_EQ(a->rc.top + 16, b->rc.top);
  EXPECT_GT(c->rc.left, a->rc.left);
  EXPECT_EQ(c->rc.top, a->rc.top);
  EXPECT_EQ(d->rc.top + 1, f->rc.top) << "the sixth cell a pixel under its row";
  EXPECT_EQ(RGB(6, 0, 0), dc.Find("6")->colour);
}

TEST_F(CaptionValuePanel, TextsThatDoNotFitAreShortened) {
  // "國" measures 16 here: a wide value with between two and four ideographs of room shows "..".
  ASSERT_TRUE(panel.SetShape(1, 1, 1));
  const CString texts[] = {"123456789"};
  ASSERT_TRUE(panel.SetCells(texts, nullptr, nullptr));
  // Caption 8, colon; the value starts at 8 + 16 = 24, and the panel ends 50 later.
  ASSERT_TRUE(panel.Draw(0, 0, 74, 20, &dc, nullptr, nullptr, std::vector<CString>{"x"}));
  EXPECT_TRUE(dc.Find("..")) << "room 50 of 16-wide ideographs";
  EXPECT_EQ(nullptr, dc.Find("123456789"));
}

// Captions alone: a second column pulled left to fit takes its gap where it now stands, and the
// third column keeps clear of the first two by that gap.
TEST_F(CaptionValuePanel, CaptionsAloneTakeTheSecondColumnsGapWhereItEnds) {
  ASSERT_TRUE(panel.SetShape(3, 3, 1));
  ASSERT_TRUE(panel.SetCells(nullptr, nullptr, nullptr));
  // Widths 16, 32 and 16; the second column steps to 39 and is pulled back to 37 (gap 5), so the
  // third may start at 16 + 32 + 2 * 16 + 5 = 85, where only a dot fits.
  ASSERT_TRUE(panel.Draw(0, 0, 117, 20, &dc, nullptr, nullptr, std::vector<CString>{"aa", "bbbb", "cc"}));
  const Drawn* second = dc.Find("bbbb");
  const Drawn* third = dc.Find(".");
  ASSERT_TRUE(second && third);
  EXPECT_EQ(37, second->rc.left);
  EXPECT_EQ(85, third->rc.left);
}

}  // namespace
