// The quote pane's printed report: its columns and the marks of its change cells.
#include <gtest/gtest.h>

#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"

namespace {

using namespace quotepane_test;

TEST_F(QuotePaneTest, TheReportHasTheMessageColumnAtLeastAsWideAsItsTitle) {
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  pane->settings.SetShowMessageField(1);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 104));
  pane->OnInitialUpdate();
  pane->OnShowPane(TRUE);
  HeadlessPump();
  CClientDC dc(pane);
  pane->PreparePrint(&dc, 1, RECT{0, 0, 5000, 5000});
  ASSERT_EQ((std::vector<int>{1, 2, 48, 78, 51, 1000}), pane->GetPrintKeys());
  CString title;
  title.LoadString(42058);
  const size_t n = pane->GetPrintWidths().size();
  ASSERT_EQ(6u, n);
  EXPECT_GE(pane->GetPrintWidths()[5], title.GetLength() * pane->GetTextFont()->GetLatinWidth() + 20);
  for (size_t c = 0; c < n; ++c) EXPECT_GT(pane->GetPrintWidths()[c], 20) << c;
}

// A rise is marked only while the settings show the up and down symbols; a fall always is.
TEST_F(QuotePaneTest, TheReportsChangeCellsMarkARiseOnlyWhenAskedAndAFallAlways) {
  TestPane* pane = Open();
  Deal(0, 1100);  // from 1000
  Deal(1, 900);   // from 1010
  const COLORREF rise = host_.scheme.GetColor(28), fall = host_.scheme.GetColor(29);
  for (int show : {0, 1}) {
    SCOPED_TRACE(show);
    pane->settings.SetShowUpDownSymbol(show);
    painttest::Canvas canvas(1200, 400);
    ASSERT_GE(pane->PreparePrint(canvas.dc(), 1, RECT{0, 0, 1200, 400}), 1);
    ASSERT_EQ(1, pane->GetPrintPagesAcross());
    pane->PrintPage(canvas.dc(), 1);
    const std::vector<int>& widths = pane->GetPrintWidths();
    int left = 0;
    for (size_t c = 0; c < 3; ++c) left += widths[c];
    const int rowHeight = pane->GetTextFont()->GetHeight() + 20;
    auto cell = [&](const std::string& symbol) {
      for (int r = 0; r < pane->GetRowCount(); ++r)
        if (pane->GetRows()[static_cast<size_t>(r)].strSymbol == symbol.c_str())
          return RECT{left, rowHeight * (r + 1), left + widths[3], rowHeight * (r + 2)};
      ADD_FAILURE() << symbol;
      return RECT{0, 0, 0, 0};
    };
    EXPECT_EQ(show != 0, canvas.Count(rise, cell(Id(0))) > 0);
    EXPECT_GT(canvas.Count(fall, cell(Id(1))), 0);
    EXPECT_EQ(0, canvas.Count(rise, cell(Id(2)))) << "an unchanged price has no mark";
    EXPECT_EQ(0, canvas.Count(fall, cell(Id(2))));
  }
}


// A printed page's controls: the band titled with the list's printed name, over colour 20.
TEST_F(QuotePaneTest, ThePrintedControlsTitleTheBandWithTheListsPrintedName) {
  TestPane* pane = Open();
  CString name;
  ASSERT_TRUE(pane->GetPrintListName(name));
  EXPECT_STREQ("mine", name.GetString());
  const int band = pane->GetTitleBandHeight();
  ASSERT_GT(band, 0);
  painttest::Canvas canvas(600, 300);
  pane->PaintControls(canvas.dc(), 1);
  const RECT top{0, 0, 600, band};
  EXPECT_GT(canvas.Count(host_.scheme.GetColor(20), top), 600 * band / 2);
  EXPECT_GT(canvas.Count(host_.scheme.GetColor(21), top), 0) << "the name is written";
  // At scale 2 the pane covers twice its width: the right half is painted too.
  painttest::Canvas twice(1200, 600);
  pane->PaintControls(twice.dc(), 2);
  EXPECT_GT(twice.Count(host_.scheme.GetColor(20), RECT{600, 0, 1200, 2 * band}), 600 * band);
  // Every symbol of the market: the list is named by its own text.
  CListID all(LISTID_ALL, "");
  pane->settings.SetListID(&all);
  ASSERT_TRUE(pane->GetPrintListName(name));
  CString expected;
  expected.LoadString(46003);
  EXPECT_STREQ(expected.GetString(), name.GetString());
}

}  // namespace
