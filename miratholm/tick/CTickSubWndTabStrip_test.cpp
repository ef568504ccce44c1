// The tick pane's sub-window strip over a pane that offers a list of kinds: its tabs, the kind it
// keeps selected, and the layout's default standing in for a wanted kind that is not offered.
#include "miratholm/tick/CTickSubWndTabStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

class FakeOffer : public ITickSubWndOffer {
 public:
  CTickModeData* SubWndSettings() override { return &settings; }
  int OfferedKindCount() const override { return static_cast<int>(kinds.size()); }
  int OfferedKindAt(int i) const override {
    return i >= 0 && i < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(i)] : i;
  }
  int OfferedTabOf(int kind) const override {
    auto it = std::find(kinds.begin(), kinds.end(), kind);
    return it == kinds.end() ? -1 : static_cast<int>(it - kinds.begin());
  }
  int DefaultSubWndKind(int) override { return defaultKind; }
  void ShowSubWndKind(int kind) override { shown.push_back(kind); }

  CTickModeData settings;
  std::vector<int> kinds;
  int defaultKind = 0;
  std::vector<int> shown;
};

class TickSubWndTabStripTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    strip.SetOffer(&offer);
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 20), &parent, 1));
  }
  void TearDown() override {
    strip.DestroyWindow();
    parent.DestroyWindow();
    UserTest::TearDown();
  }
  CWnd parent;
  FakeOffer offer;
  CTickSubWndTabStrip strip;
};

TEST_F(TickSubWndTabStripTest, RefreshShowsTheWantedKindOrTheLayoutsDefault) {
  const struct {
    std::vector<int> kinds;
    int wanted, defaultKind;
    std::vector<int> shown;  // what the pane is asked to show
    int tabs, selected, current;
  } cases[] = {
      {{2, 3, 5}, 5, 2, {5}, 3, 2, 5},  // offered: shown and selected
      {{2, 3, 5}, 9, 3, {3}, 3, 1, 3},  // not offered: the default
      {{4}, 4, 4, {4}, 0, -1, 4},       // a single kind: no tabs
      {{}, 7, 3, {}, 0, -1, 7},         // nothing offered yet: the pane keeps what it shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    offer.kinds = c.kinds;
    offer.defaultKind = c.defaultKind;
    offer.shown.clear();
    offer.settings.SetSubchart(c.wanted);
    EXPECT_TRUE(strip.Refresh());
    EXPECT_EQ(offer.shown, c.shown);
    EXPECT_EQ(strip.GetTabCount(), c.tabs);
    EXPECT_EQ(strip.HasTabs(), c.kinds.size() > 1 ? TRUE : FALSE);
    if (c.selected >= 0) {
      EXPECT_EQ(strip.GetCurSel(), c.selected);
    }
    if (!c.kinds.empty()) {
      EXPECT_EQ(strip.GetCurrentKind(), c.current);
    }
  }
  // The kind already shown is not shown again.
  offer.kinds = {2, 3, 5};
  offer.settings.SetSubchart(3);
  strip.Refresh();
  offer.shown.clear();
  strip.Refresh();
  EXPECT_TRUE(offer.shown.empty());
}

TEST_F(TickSubWndTabStripTest, AKindNotOfferedSelectsTheFirstTab) {
  offer.kinds = {6, 2, 8};
  offer.settings.SetSubchart(2);
  strip.Refresh();
  EXPECT_EQ(strip.GetCurSel(), 1);
  EXPECT_TRUE(strip.SelectKind(11));
  EXPECT_EQ(strip.GetCurSel(), 0);
  EXPECT_EQ(strip.GetCurrentKind(), 6);
  EXPECT_TRUE(strip.SelectKind(8));
  EXPECT_EQ(strip.GetCurSel(), 2);
  offer.settings.SetSubchart(2);
  EXPECT_TRUE(strip.SelectSettingsKind());
  EXPECT_EQ(strip.GetCurrentKind(), 2);
}

TEST(TickSubWndTabStrip, WithoutAPaneItCountsNineteenKindsAndDefaultsToTheThird) {
  CTickSubWndTabStrip strip;
  EXPECT_EQ(strip.GetKindCount(), 19);
  EXPECT_EQ(strip.GetDefaultKind(), 3);
  EXPECT_EQ(strip.GetCurrentKind(), 3);
  EXPECT_FALSE(strip.Refresh());
  EXPECT_FALSE(strip.SelectSettingsKind());
}

}  // namespace
