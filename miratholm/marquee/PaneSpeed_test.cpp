// What the panes ask of their marquees: the news and signal strips take the speed of the
// settings of the pane they are in, and the time-and-sales view is made, placed, given its
// settings and ended through the pane's calls.
#include <gtest/gtest.h>

#include <functional>

#include "miratholm/marquee/NewsMarquee.h"
#include "miratholm/marquee/SignalMarquee.h"
#include "miratholm/marquee/TimeSalesMarquee.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/user/user_testutil.h"

namespace {

// A pane with a settings set of its own (a page's pane finds its set through its cell).
class CSettingsPane : public CPaneWnd {
 public:
  CPaneModeSet set;
  CPaneModeSet* GetModeDataSet() override { return &set; }
};

class PaneMarqueeTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    top_ = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top_, nullptr);
    pane_ = new CSettingsPane;  // deleted with its window
    ASSERT_TRUE(pane_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 200), CWnd::FromHandle(top_), 1));
  }
  void TearDown() override {
    ::DestroyWindow(top_);  // the pane and its strips with it
    usertest::Pump();
    UserTest::TearDown();
  }
  HWND top_ = nullptr;
  CSettingsPane* pane_ = nullptr;
};

TEST_F(PaneMarqueeTest, NewsAndSignalStripsTakeTheSpeedOfTheirPanesSettings) {
  auto* news = new CNewsModeData;
  auto* signal = new CSignalModeData;
  ASSERT_TRUE(pane_->set.AddModeData(news, 11));
  ASSERT_TRUE(pane_->set.AddModeData(signal, 8));
  CNewsMarqueeWnd newsStrip;
  CSignalMarqueeWnd signalStrip;
  ASSERT_TRUE(newsStrip.Create(pane_, 9082));
  ASSERT_TRUE(signalStrip.Create(pane_, 9181));
  const struct {
    int setting, index;  // index: what the strip's speed is after it
  } cases[] = {{1, 0}, {3, 6}, {2, 3}, {0, 3}, {4, 3}};  // other settings leave the speed
  for (const auto& c : cases) {
    news->m_nSpeed = c.setting;
    signal->m_nSpeed = c.setting;
    newsStrip.UpdateSpeed();
    signalStrip.UpdateSpeed();
    EXPECT_EQ(newsStrip.GetSpeed().GetSpeed(), c.index) << c.setting;
    EXPECT_EQ(signalStrip.GetSpeed().GetSpeed(), c.index) << c.setting;
  }
  // Outside a pane with such settings nothing changes.
  CNewsMarqueeWnd alone;
  ASSERT_TRUE(alone.Create(CWnd::FromHandle(top_), 9083));
  alone.GetSpeed().SetSpeed(5);
  alone.UpdateSpeed();
  EXPECT_EQ(alone.GetSpeed().GetSpeed(), 5);
  newsStrip.DestroyWindow();
  signalStrip.DestroyWindow();
  alone.DestroyWindow();
}

TEST_F(PaneMarqueeTest, TheTimeAndSalesViewFollowsThePanesCalls) {
  CTimeSalesMarqueeWnd view(nullptr);
  ASSERT_TRUE(view.CreateView(pane_));
  EXPECT_EQ(view.GetDlgCtrlID(), 9031);
  EXPECT_FALSE(view.ApplySettings(static_cast<const VURModeData*>(nullptr)));
  VURModeData settings;
  settings.SetMarqueeData(5);
  EXPECT_TRUE(view.ApplySettings(&settings));
  EXPECT_EQ(view.GetSpeed().GetSpeed(), 5);
  EXPECT_EQ(view.IsRunning(), 0);
  const RECT at = {10, 150, 510, 176};
  view.PlaceView(&at);
  EXPECT_EQ(view.IsRunning(), 1);
  CRect placed;
  view.GetWindowRect(&placed);
  pane_->ScreenToClient(&placed);
  EXPECT_EQ(placed, CRect(at));
  view.SetSpeedIndex(2);
  EXPECT_EQ(view.GetSpeed().GetSpeed(), 2);
  EXPECT_EQ(view.SetBusyFlag(1), 0);
  EXPECT_EQ(view.SetBusyFlag(0), 1);
  EXPECT_EQ(view.QueryList(3, nullptr), 0);  // no symbol list
  EXPECT_TRUE(view.DestroyView());
  EXPECT_FALSE(::IsWindow(view.m_hWnd));
}

// The pane's list query reaches the symbol list with the pane's two values and an empty array
// of the strip's own, and the list's answer comes back; a list that answers no query gives 0.
TEST(TimeSalesQueryList, ThePanesValuesReachTheSymbolListAndItsAnswerComesBack) {
  struct AnsweringList : IAlertSymbolList {
    BOOL FindSymbol(const CString&, int*) override { return FALSE; }
    CString GetSymbolOfKey(int) override { return CString(); }
    int Query(int nWhat, const short* pValues, std::vector<int>* pKeys) override {
      what = nWhat;
      values = pValues;
      emptyArray = pKeys != nullptr && pKeys->empty();
      pKeys->push_back(1);
      return 40 + nWhat;
    }
    int what = -1;
    const short* values = nullptr;
    bool emptyArray = false;
  } list;
  const short values[] = {7, 9};
  CTimeSalesMarqueeWnd strip(&list);
  for (int what : {0, 2}) {
    list.emptyArray = false;
    EXPECT_EQ(strip.QueryList(what, values), 40 + what);
    EXPECT_EQ(list.what, what);
    EXPECT_EQ(list.values, values);
    EXPECT_TRUE(list.emptyArray) << what;  // a new array each time
  }
  struct SilentList : IAlertSymbolList {
    BOOL FindSymbol(const CString&, int*) override { return FALSE; }
    CString GetSymbolOfKey(int) override { return CString(); }
  } silent;
  CTimeSalesMarqueeWnd quiet(&silent);
  EXPECT_EQ(quiet.QueryList(2, values), 0);
}

}  // namespace
