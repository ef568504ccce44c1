// The alert grid's search bar: when typing, emptying, a mode click and a program text search,
// and a bar narrower than its minimum showing only its background.
#include "miratholm/common/controls/CAlertSearchBar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Records each search in order, so a test can check both how many ran and what the last one asked
// for.
struct Searches : ISearchBarListener {
  std::vector<std::pair<int, CString>> seen;
  void OnSearch(int mode, const CString& text) override { seen.emplace_back(mode, text); }
};

// Delivers the queued messages. A timer tick posts its search, so without this the result would
// not be there yet.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  HeadlessPump();
}

class SearchBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 60, nullptr, nullptr));
    ASSERT_TRUE(bar.Create(&parent, 336));
    bar.MoveWindow(0, 0, 300, 22);
    bar.SetListener(&searches);
    Pump();
  }
  void TearDown() override {
    // The child goes before its parent, and both go while the display is still running.
    bar.DestroyWindow();
    parent.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  // Sets the text on the edit itself and not through SetModeAndText, so the bar takes it for
  // typing.
  void Type(const char* text) {
    bar.GetEdit().SetWindowText(text);
    Pump();
  }
  // Sends the timer message by hand, so a test need not wait 700 ms.
  void Tick() {
    bar.SendMessage(WM_TIMER, CAlertSearchBar::kTimerSearch, 0);
    Pump();
  }
  controlstest::SchemeHost host;
  CWnd parent;
  CAlertSearchBar bar;
  Searches searches;
};

TEST_F(SearchBar, TypingWaitsForTheTimerWhileEmptyingAndProgramTextSearchAtOnce) {
  Type("2330");
  EXPECT_TRUE(searches.seen.empty()) << "typing waits";
  Tick();
  ASSERT_EQ(searches.seen.size(), 1u);
  EXPECT_EQ(searches.seen.back(), std::make_pair(0, CString("2330")));
  // The first tick cleared the pending flag, so this one finds nothing to do.
  Tick();
  EXPECT_EQ(searches.seen.size(), 1u) << "one search a pause";
  Type("");
  ASSERT_EQ(searches.seen.size(), 2u) << "emptying searches at once";
  // The box is empty here, so the text differs and the search comes through the change notice.
  bar.SetModeAndText(1, "break");
  Pump();
  ASSERT_EQ(searches.seen.size(), 3u);
  EXPECT_EQ(searches.seen.back(), std::make_pair(1, CString("break")));
  EXPECT_EQ(bar.GetMode(), 1);
}

TEST_F(SearchBar, AModeClickPressesOneButtonAndSearchesOnlyWithText) {
  // A zero high word in wParam is BN_CLICKED, so this equals a click on the button.
  bar.SendMessage(WM_COMMAND, CAlertSearchBar::kIdName, 0);
  EXPECT_EQ(bar.GetMode(), 1);
  EXPECT_TRUE(searches.seen.empty());
  // No tick follows, so the text stays pending and the single search counted below comes from the
  // click.
  Type("x");
  bar.SendMessage(WM_COMMAND, CAlertSearchBar::kIdCode, 0);
  EXPECT_EQ(bar.GetMode(), 0);
  ASSERT_EQ(searches.seen.size(), 1u);
  EXPECT_EQ(searches.seen.back(), std::make_pair(0, CString("x")));
  bar.SetMode(7);
  EXPECT_EQ(bar.GetMode(), 0);
}

TEST_F(SearchBar, NarrowerThanItsMinimumOnlyTheBackgroundShows) {
  EXPECT_TRUE(bar.GetEdit().IsWindowVisible());
  bar.MoveWindow(0, 0, bar.GetMinWidth() - 1, 22);
  EXPECT_FALSE(bar.GetEdit().IsWindowVisible());
  EXPECT_FALSE(bar.GetModeButton(0).IsWindowVisible());
  // The exact minimum already has room; one pixel less, as above, hides all the children.
  bar.MoveWindow(0, 0, bar.GetMinWidth(), 22);
  EXPECT_TRUE(bar.GetModeButton(1).IsWindowVisible());
}

}  // namespace
