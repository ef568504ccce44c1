// The scroll container (paging of its bar, the arrows and the ends, the last page) and the alert
// note box (its texts, its place on the owner).
#include <gtest/gtest.h>

#include "miratholm/common/controls/CAlertNoteDlg.h"
#include "miratholm/common/controls/CScrollContainerWnd.h"
#include "miratholm/common/controls/ControlsTestSupport.h"

namespace {

// Gives each test a display, a colour scheme host and a visible parent at a known place.
class SmallWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
  }
  void TearDown() override {
    // The window goes first, while the paint host and the display it was made with still exist.
    parent.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  controlstest::SchemeHost host;
  CWnd parent;
};

TEST_F(SmallWindows, TheScrollContainerPagesStepsAndStopsAtTheLastPage) {
  CScrollContainerWnd box;
  ASSERT_TRUE(box.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 16), &parent, 5));
  CRect bar;
  box.GetScrollBar().GetClientRect(&bar);
  EXPECT_EQ(bar.Width(), 300) << "the bar fills the window";
  // With range 0 to 99 and a page of 10 the last reachable position is 99 - 10 + 1 = 90.
  box.SetScrollParams(0, 99, 0, 10);
  // Each row starts from the position the previous one left, so their order matters. From 85 a
  // page right stops at 90 instead of 95; SB_LEFT moves from 80 to 79, a single step rather than a
  // jump to the start; and SB_THUMBTRACK to 40 leaves 79 unchanged.
  const struct {
    UINT code, thumb;
    int pos;
  } steps[] = {
      {SB_PAGERIGHT, 0, 10}, {SB_LINERIGHT, 0, 11}, {SB_THUMBPOSITION, 85, 85}, {SB_PAGERIGHT, 0, 90},
      {SB_LINERIGHT, 0, 90}, {SB_RIGHT, 0, 90},      {SB_PAGELEFT, 0, 80},        {SB_LEFT, 0, 79},
      {SB_THUMBTRACK, 40, 79}, {SB_THUMBPOSITION, 0, 0}, {SB_LINELEFT, 0, 0},     {SB_PAGELEFT, 0, 0},
  };
  for (const auto& s : steps) {
    box.SendMessage(WM_HSCROLL, MAKEWPARAM(s.code, s.thumb), 0);
    EXPECT_EQ(box.GetScrollPos(), s.pos) << s.code << " " << s.thumb;
    EXPECT_EQ(box.GetScrollBar().GetScrollPos(), s.pos) << s.code;
  }
  box.HideScrollBar();
  EXPECT_FALSE(box.GetScrollBar().IsWindowVisible());
  // Only the position is given, -1 standing for unchanged range and page; the call also brings the
  // hidden bar back.
  box.SetScrollParams(-1, -1, 3, -1);
  EXPECT_TRUE(box.GetScrollBar().IsWindowVisible());
  EXPECT_EQ(box.GetScrollPos(), 3);
  box.DestroyWindow();
  // Without a colour scheme the window is not made.
  SetPaintHost(nullptr);
  CScrollContainerWnd bare;
  EXPECT_FALSE(bare.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 16), &parent, 6));
  // Put back because the fixture's parent window is still open and is destroyed in TearDown.
  SetPaintHost(&host);
}

TEST_F(SmallWindows, TheAlertNoteCentresOnItsOwnerAndTakesItsTexts) {
  CAlertNoteDlg note(&parent);
  EXPECT_FALSE(note.SetText("x")) << "no window yet";
  ASSERT_TRUE(note.Create(CAlertNoteDlg::IDD, &parent));
  note.OnInitDialog();
  EXPECT_TRUE(note.SetText("Alert"));
  EXPECT_TRUE(note.SetItemText("2330.TW rose 3%"));
  CString caption, line;
  note.GetWindowText(caption);
  note.GetDlgItemText(CAlertNoteDlg::kIdText, line);
  EXPECT_EQ(caption, CString("Alert"));
  EXPECT_EQ(line, CString("2330.TW rose 3%"));
  CRect owner, box;
  parent.GetWindowRect(&owner);
  note.GetWindowRect(&box);
  // One pixel of tolerance, since halving an odd width or height rounds.
  EXPECT_LE(std::abs(box.CenterPoint().x - owner.CenterPoint().x), 1);
  EXPECT_LE(std::abs(box.CenterPoint().y - owner.CenterPoint().y), 1);
  note.DestroyWindow();
  EXPECT_TRUE(CSample().IsKindOf(RUNTIME_CLASS(CSample)));
}

}  // namespace
