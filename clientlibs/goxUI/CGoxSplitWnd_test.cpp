/*
 * Tests the split window with real pane windows, comparing layout rectangles, window positions,
 * object counts and the logged OnAction codes. Each test starts from three panes in a 600 x 400
 * window, one on the left and two stacked on the right. The pane class counts its live objects, so
 * the teardown also proves that no pane outlived its window.
 */
#include "clientlibs/goxUI/CGoxSplitWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pane that remembers its creation value and deletes itself with its window.
class CTestPane : public CWnd {
  DECLARE_DYNCREATE(CTestPane)
 public:
  static int s_live;
  long m_value = -1;
  CTestPane() { s_live++; }
  ~CTestPane() override { s_live--; }
  int OnCreate(LPCREATESTRUCT cs) {
    // The creation value can be read only while WM_CREATE is handled; a pane that got none keeps
    // -1.
    m_value = (long)(LONG_PTR)cs->lpCreateParams;
    return CWnd::OnCreate(cs);
  }
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};
int CTestPane::s_live = 0;
IMPLEMENT_DYNCREATE(CTestPane, CWnd)
BEGIN_MESSAGE_MAP(CTestPane, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class CRecordingSplit : public CGoxSplitWnd {
 public:
  // Starts each test empty: CreatePanes reports no action, and the WM_SIZE sent when the window is
  // created finds no panes and returns early.
  std::vector<int> actions;
  void OnAction(int a) override { actions.push_back(a); }
};

std::string Rect(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

std::string WindowRect(CWnd* parent, CWnd* w) {
  CRect r;
  w->GetWindowRect(&r);
  // Window rectangles come in screen coordinates and are brought into the parent's client space,
  // where the layout lives.
  parent->ScreenToClient(&r);
  return Rect(r);
}

class SplitWnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 100));
    // A page layout in its own 1000 x 1000 space: a left pane, and two stacked on the right.
    CArea area;
    area.SetBar(2);
    area.SetBorder(1);
    area.SetMinSize(40);
    // Differs from the 600 x 400 window on purpose, so that CreatePanes has to scale the layout.
    area.m_size = CSize(1000, 1000);
    area.m_nPaneCount = 1;
    area.m_rcPane[0] = CRect(1, 1, 999, 999);
    area.Split(0, SPLIT_VERT);
    area.Split(1, SPLIT_HORZ);
    const long values[3] = {10, 11, 12};
    ASSERT_TRUE(split.CreatePanes(area, values, RUNTIME_CLASS(CTestPane)));
  }
  void TearDown() override {
    top.DestroyWindow();
    EXPECT_EQ(CTestPane::s_live, 0) << "every pane went with its window";
  }
  // The messages are sent, not posted, so the whole drag is finished on return.
  void Drag(POINT from, POINT to) {
    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
  std::string Panes() {
    std::string s;
    for (int i = 0; i < split.GetPaneCount(); i++) {
      s += (i ? " " : "") + Rect(split.GetPaneRect(i));
      // Checks the real window against the layout too, so comparing the returned string covers
      // both.
      EXPECT_EQ(WindowRect(&split, split.GetPane(i)), Rect(split.GetPaneRect(i))) << "window of pane " << i << " in place";
    }
    return s;
  }
  CWnd top;
  CRecordingSplit split;
};

TEST_F(SplitWnd, PanesAreMadeFromTheClassWithTheirValuesScaledToTheWindow) {
  ASSERT_EQ(split.GetPaneCount(), 3);
  // The gaps from 299 to 301 and from 200 to 202 are the bars, and the outer pixel on each side is
  // the border.
  EXPECT_EQ(Panes(), "1,1,299,399 301,1,599,200 301,202,599,399");
  for (int i = 0; i < 3; i++) {
    auto* pane = dynamic_cast<CTestPane*>(split.GetPane(i));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->m_value, 10 + i);
    EXPECT_EQ((UINT)pane->GetDlgCtrlID(), (UINT)AFX_IDW_PANE_FIRST + i);
  }
  EXPECT_EQ(split.GetNextPaneID(), (UINT)AFX_IDW_PANE_FIRST + 3);
  // Two panes lie side by side and two are stacked, so both directions need 84.
  EXPECT_EQ(split.CalcMinSize(), CSize(1 + 40 + 2 + 40 + 1, 1 + 40 + 2 + 40 + 1));
}

TEST_F(SplitWnd, DragsRespectMinimumSizesAndResizesKeepTheSavedProportions) {
  // The left pane stops at 41, its left edge of 1 plus the minimum of 40, and both right panes
  // begin at 43 behind the bar.
  Drag({300, 50}, {5, 50});  // grabbed one pixel into the bar, pulled far left
  EXPECT_EQ(Panes(), "1,1,41,399 43,1,599,200 43,202,599,399");
  // This bar separates only the right panes, so the left one stays as it was.
  Drag({400, 200}, {400, 300});
  EXPECT_EQ(Panes(), "1,1,41,399 43,1,599,300 43,302,599,399");
  EXPECT_EQ(split.actions, (std::vector<int>{1, 1}));
  EXPECT_FALSE(split.IsTracking());
  Drag({200, 200}, {100, 200});  // inside a pane: no drag
  EXPECT_EQ(split.actions.size(), 2u);

  // Shrinking keeps every pane at its minimum where it can; growing back restores the drag's
  // proportions exactly, since each size is made from the saved layout.
  split.SetWindowPos(nullptr, 0, 0, 120, 100, SWP_NOZORDER);
  // The left pane and the lower right one are held at 40 pixels; the upper right one takes the
  // remaining 56 of the height.
  EXPECT_EQ(Panes(), "1,1,41,99 43,1,119,57 43,59,119,99");
  split.SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER);
  EXPECT_EQ(Panes(), "1,1,41,399 43,1,599,300 43,302,599,399");
  EXPECT_EQ(split.actions.back(), 0);
}

TEST_F(SplitWnd, SplitAndMergeMakeAndDestroyPaneWindows) {
  CWnd* right = split.GetPane(1);
  ASSERT_TRUE(split.CanSplit(right, SPLIT_VERT));
  // The pane being split stays number 1, and the new one is appended as number 3.
  ASSERT_TRUE(split.Split(right, SPLIT_VERT, 77));
  ASSERT_EQ(split.GetPaneCount(), 4);
  EXPECT_EQ(dynamic_cast<CTestPane*>(split.GetPane(3))->m_value, 77);
  EXPECT_EQ(CTestPane::s_live, 4);
  EXPECT_FALSE(split.Split(right, SPLIT_VERT3, 1)) << "three parts need Split3";
  ASSERT_TRUE(split.CanMergedBy(right, MERGE_RIGHT));
  ASSERT_TRUE(split.MergedBy(right, MERGE_RIGHT));
  EXPECT_EQ(CTestPane::s_live, 3);
  EXPECT_EQ(Panes(), "1,1,299,399 301,1,599,200 301,202,599,399");
  EXPECT_FALSE(split.CanMergedBy(split.GetPane(0), MERGE_RIGHT)) << "two panes on that side";
  // Once the two right panes are one, the left pane has a single neighbour there and may absorb
  // it, which was refused above.
  ASSERT_TRUE(split.Merge(1, MERGE_BOTTOM));
  ASSERT_TRUE(split.Merge(0, MERGE_RIGHT));
  EXPECT_EQ(Panes(), "1,1,599,399");
  // The refused split and the queries leave no entry.
  EXPECT_EQ(split.actions, (std::vector<int>{2, 3, 3, 3}));
  EXPECT_EQ(split.GetLastArea().m_nPaneCount, 1) << "the saved layout follows";
}

}  // namespace
