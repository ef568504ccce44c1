#include "miratholm/layout/CPaneSplitWnd.h"

#include <gtest/gtest.h>

#include "platform/mfc/afxmsg.h"

namespace {

class CFirstPane : public CWnd {
  DECLARE_DYNCREATE(CFirstPane)
 public:
  long value = -1;
  int OnCreate(LPCREATESTRUCT cs) {
    value = static_cast<long>(reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return CWnd::OnCreate(cs);
  }
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFirstPane, CWnd)
BEGIN_MESSAGE_MAP(CFirstPane, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class CSecondPane : public CFirstPane {
  DECLARE_DYNCREATE(CSecondPane)
};
IMPLEMENT_DYNCREATE(CSecondPane, CFirstPane)

// A class whose windows cannot be made.
class CRefusingPane : public CWnd {
  DECLARE_DYNCREATE(CRefusingPane)
 public:
  BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
  void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(CRefusingPane, CWnd)

TEST(PaneSplitArea, StacksOneOrTwoPanesInsideTheMargin) {
  const struct {
    BOOL first, second;
    int top, bottom;
    int count;
    RECT pane0, pane1;
  } cases[] = {
      {TRUE, TRUE, 1, 3, 2, {1, 1, 199, 24}, {1, 26, 199, 99}},
      {TRUE, TRUE, 0, 0, 2, {1, 1, 199, 99}, {1, 101, 199, 99}},
      {TRUE, TRUE, 0, 5, 2, {1, 1, 199, 99}, {1, 101, 199, 99}},
      {TRUE, FALSE, 1, 1, 1, {1, 1, 199, 99}, {}},
      {FALSE, TRUE, 1, 1, 1, {1, 1, 199, 99}, {}},
  };
  for (const auto& c : cases) {
    CPaneSplitArea area;
    area.SetExtent(200, 100);
    area.LayoutPanes(c.first, c.second, &c.top, &c.bottom);
    ASSERT_EQ(area.GetPaneCount(), c.count) << c.top << "/" << c.bottom;
    EXPECT_EQ(area.GetPaneRect(0), CRect(c.pane0)) << c.top << "/" << c.bottom;
    if (c.count == 2) {
      EXPECT_EQ(area.GetPaneRect(1), CRect(c.pane1)) << c.top << "/" << c.bottom;
    }
  }
}

class PaneSplit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 100));
    area.SetExtent(200, 100);
  }
  void TearDown() override {
    split.DestroyWindow();
    host.DestroyWindow();
  }
  CWnd host;
  CPaneSplitWnd split;
  CPaneSplitArea area;
};

TEST_F(PaneSplit, MakesEachPaneFromItsOwnClassWithOneValue) {
  const int top = 1, bottom = 3;
  area.LayoutPanes(TRUE, TRUE, &top, &bottom);
  CRuntimeClass* classes[] = {RUNTIME_CLASS(CFirstPane), RUNTIME_CLASS(CSecondPane)};
  const LONG value = 42;
  ASSERT_TRUE(split.CreatePanes(area, &value, classes));
  ASSERT_EQ(split.GetPaneCount(), 2);
  auto* first = dynamic_cast<CFirstPane*>(split.GetPane(0));
  auto* second = dynamic_cast<CSecondPane*>(split.GetPane(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(dynamic_cast<CSecondPane*>(split.GetPane(0)), nullptr);
  EXPECT_EQ(first->value, 42);
  EXPECT_EQ(second->value, 42);
  EXPECT_TRUE(second->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(split.GetLastArea().m_nPaneCount, 2);
  EXPECT_EQ(split.GetHostWnd(), &host);
}

TEST_F(PaneSplit, StopsAtAPaneThatCannotBeMadeAndAnEmptyLayoutSucceeds) {
  const int top = 1, bottom = 1;
  area.LayoutPanes(TRUE, TRUE, &top, &bottom);
  CRuntimeClass* classes[] = {RUNTIME_CLASS(CFirstPane), RUNTIME_CLASS(CRefusingPane)};
  EXPECT_FALSE(split.CreatePanes(area, nullptr, classes));
  EXPECT_NE(dynamic_cast<CFirstPane*>(split.GetPane(0)), nullptr);
  EXPECT_EQ(split.GetLastArea().m_nPaneCount, 0);

  CPaneSplitWnd empty;
  ASSERT_TRUE(empty.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &host, 101));
  CPaneSplitArea none;
  none.SetExtent(10, 10);
  none.SetPaneCount(0);
  EXPECT_TRUE(empty.CreatePanes(none, nullptr, classes));
  EXPECT_EQ(empty.GetPaneCount(), 0);
  empty.DestroyWindow();
}

}  // namespace
