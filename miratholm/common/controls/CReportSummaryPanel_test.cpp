// The report summary panel: labels from the string table, values in the item colours (blue
// without colours, item 5 red unless plain), labels only before values are set, and a narrow
// panel that keeps every item inside it; with the picture of a margin summary.
#include "miratholm/common/controls/CReportSummaryPanel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

constexpr UINT kFirstLabel = 50020;
constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 128, 0);
const CString kValues[8] = {"1,250,000", "830,000", "66.40%", "12", "3", "420,000", "98,500", "1,768,500"};

class SummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gox::test::MakeTempDir("summary_test_");
    ASSERT_FALSE(dir_.empty());
    std::string lang = GetResourceLanguage();
    FILE* f = std::fopen((dir_ + "/" + lang + ".txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("50020\tMargin\n50021\tLoan\n50022\tRatio\n50023\tOrders\n50024\tFills\n50025\tDue\n"
               "50026\tFee\n50027\tBalance\n", f);
    std::fclose(f);
    SetResourceFolder(dir_.c_str());
    ASSERT_TRUE(labelFont.CreatePointFont(90, "Arial"));
    ASSERT_TRUE(valueFont.CreatePointFont(90, "Arial"));
    panel.SetLayout(3, 8);
  }
  void TearDown() override {
    SetResourceFolder(nullptr);
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)std::system(cmd.c_str());
  }
  int Ink(painttest::Canvas& c, COLORREF colour, RECT r) { return c.Count(colour, r); }

  std::string dir_;
  CFont labelFont, valueFont;
  CReportSummaryPanel panel;
};

TEST_F(SummaryTest, ColoursFollowTheItemsAndItemFive) {
  // Labels only: the labels in blue, no values (so no red item 5).
  painttest::Canvas bare(480, 80);
  panel.SetTexts(nullptr, nullptr);
  panel.Draw(RECT{0, 0, 480, 80}, bare.dc(), &labelFont, &valueFont, kFirstLabel, FALSE);
  EXPECT_STREQ(panel.GetLabels()[7], "Balance");
  EXPECT_GT(Ink(bare, kBlue, RECT{0, 0, 480, 80}), 0);
  EXPECT_EQ(Ink(bare, kRed, RECT{0, 0, 480, 80}), 0);

  // With values and no colours: blue, item 5 red.
  painttest::Canvas full(480, 80);
  panel.SetTexts(kValues, nullptr);
  panel.Draw(RECT{0, 0, 480, 80}, full.dc(), &labelFont, &valueFont, kFirstLabel, FALSE);
  EXPECT_GT(Ink(full, kBlue, RECT{0, 0, 480, 80}), Ink(bare, kBlue, RECT{0, 0, 480, 80}));
  EXPECT_GT(Ink(full, kRed, RECT{0, 0, 480, 80}), 0);

  // The summary record's equal colours, item 5 plain.
  COLORREF colours[8];
  for (COLORREF& c : colours) c = kGreen;
  painttest::Canvas plain(480, 80);
  panel.SetTexts(kValues, colours);
  panel.Draw(RECT{0, 0, 480, 80}, plain.dc(), &labelFont, &valueFont, kFirstLabel, TRUE);
  EXPECT_EQ(Ink(plain, kRed, RECT{0, 0, 480, 80}), 0);
  EXPECT_EQ(Ink(plain, kBlue, RECT{0, 0, 480, 80}), 0);
  EXPECT_GT(Ink(plain, kGreen, RECT{0, 0, 480, 80}), 0);
}

TEST_F(SummaryTest, NewColoursWithoutValuesKeepTheValuesSetBefore) {
  panel.SetTexts(kValues, nullptr);
  COLORREF colours[8];
  for (COLORREF& c : colours) c = kGreen;
  ASSERT_TRUE(panel.SetTexts(nullptr, colours));
  painttest::Canvas c(480, 80);
  panel.Draw(RECT{0, 0, 480, 80}, c.dc(), &labelFont, &valueFont, kFirstLabel, FALSE);
  EXPECT_GT(Ink(c, kRed, RECT{0, 0, 480, 80}), 0);  // item 5's value is still there
  EXPECT_GT(Ink(c, kGreen, RECT{0, 0, 480, 80}), 0);
  EXPECT_EQ(Ink(c, kBlue, RECT{0, 0, 480, 80}), 0);
}

TEST_F(SummaryTest, NarrowAndShortPanelsKeepTheirItemsInside) {
  panel.SetTexts(kValues, nullptr);
  for (int width : {300, 200, 120}) {
    painttest::Canvas c(480, 80);
    panel.Draw(RECT{0, 0, width, 80}, c.dc(), &labelFont, &valueFont, kFirstLabel, FALSE);
    auto ink = c.InkColumns(RECT{0, 0, 480, 80}, RGB(255, 255, 255));
    EXPECT_GE(ink.first, 0) << width;
    EXPECT_LT(ink.second, width) << width;
  }
  // Rows that reach the bottom are left out: a panel one row high shows only the top row.
  painttest::Canvas c(480, 80);
  panel.Draw(RECT{0, 0, 480, 20}, c.dc(), &labelFont, &valueFont, kFirstLabel, FALSE);
  EXPECT_EQ(Ink(c, kBlue, RECT{0, 20, 480, 80}) + Ink(c, kRed, RECT{0, 20, 480, 80}), 0);
}

// A report window's summary area, for its picture.
class CSummaryWnd : public CWnd {
 public:
  CReportSummaryPanel* panel = nullptr;
  CFont *labelFont = nullptr, *valueFont = nullptr;
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    rc.DeflateRect(6, 6);
    panel->Draw(rc, &dc, labelFont, valueFont, kFirstLabel, FALSE);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSummaryWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(SummaryTest, PictureOfTheSummaryArea) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  panel.SetTexts(kValues, nullptr);
  CSummaryWnd wnd;
  wnd.panel = &panel;
  wnd.labelFont = &labelFont;
  wnd.valueFont = &valueFont;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 50, 50, 420, 72, nullptr, nullptr));
  HeadlessPump();
  EXPECT_TRUE(controlstest::TakeWindowPicture(wnd.m_hWnd, "summary_panel.png"));
  wnd.DestroyWindow();
  HeadlessPump();
  DisplayShutdown();
}

}  // namespace
