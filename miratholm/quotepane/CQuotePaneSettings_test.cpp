// The quote pane's settings as the pane reads them.
#include <gtest/gtest.h>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"

namespace {

using namespace quotepane_test;

TEST_F(QuotePaneTest, AUserListThatIsGoneGivesWayToTheDefaultList) {
  TestPane* pane = Open(LISTID_USER, "ID_404");
  EXPECT_EQ(kSymbols, pane->GetRowCount());
  EXPECT_STREQ("ID_1", pane->settings.GetListID(FALSE)->GetID().GetString());
}

// A matrix of grids without grid lines has a line of colour 0 between its grids; with grid lines
// the grids' own lines part them.
TEST_F(QuotePaneTest, TheGridsOfAMatrixArePartedByALineOnlyWithoutGridLines) {
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  pane->settings.SetRow(2);
  pane->settings.SetColumn(2);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent_, 104));
  pane->OnInitialUpdate();
  pane->OnShowPane(TRUE);
  HeadlessPump();
  ASSERT_EQ(4, pane->GetGridCount());
  const COLORREF line = host_.scheme.GetColor(0);
  ASSERT_NE(line, host_.scheme.GetColor(20));
  CRect first;
  pane->GetGrid(0)->GetWindowRect(&first);
  pane->ScreenToClient(&first);
  const int saved = GetSysParam().GetGridLineType();
  for (int lines : {0, 1}) {
    GetSysParam().SetGridLineType(lines);
    painttest::Canvas canvas(800, 400);
    pane->Draw(canvas.dc());
    const bool parted = lines == 0;
    EXPECT_EQ(parted, canvas.At(first.left + 5, first.bottom) == line) << lines;   // below the first grid
    EXPECT_EQ(parted, canvas.At(first.right, first.top + 5) == line) << lines;     // right of it
  }
  GetSysParam().SetGridLineType(saved);
}

}  // namespace
