// The marquee strip: speed table, entering and wrapping, hit codes over repeated copies, the
// refresh that trims scrolled-away items, dragging, the hover pause, and the pulse of its own
// thread moving the strip, and the tool-tip text of an item.
#include "miratholm/marquee/MarqueeWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/controls/commctrl.h"
#include "platform/user/user_testutil.h"

namespace {

// Items of a fixed width (gap included), 12 pixels high.
class FixedItem : public CMarqueeItem {
 public:
  explicit FixedItem(int width) : m_width(width) {}
  void Measure(CDC*, CFontRef*, CFontRef*) override { m_rect = CRect(0, 0, m_width - GetGap(), 12); }
  int m_width;
};

class TestMarquee : public CMarqueeWnd {
 public:
  int itemWidth = 50;
  int loadCount = 1;  // items a load makes; 0: the load fails
  int appendCount = 1;
  CMarqueeItem* NewItem() override { return new FixedItem(itemWidth); }
  BOOL LoadItems(int nGroup) override { return loadCount > 0 && CreateItems(nGroup, loadCount); }
  void AppendItems(int nGroup) override {
    for (int i = 0; i < appendCount; ++i) m_groups[nGroup].push_back(NewItem());
  }
  void SetHoverCode(int code) { m_nHover = code; }
};

class MarqueeTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    parent_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 100});
    ASSERT_NE(parent_, nullptr);
  }
  // A running marquee of the given client width, not yet loaded.
  void Make(TestMarquee& m, int width) {
    ASSERT_TRUE(m.Create(CWnd::FromHandle(parent_), 9082));
    m.MoveWindow(0, 0, width, 24);
    m.SetRunning(1);
  }
  // The test drives the ticks itself: it never pumps, so the pulses just wait in the queue.
  void Ticks(TestMarquee& m, int n) {
    for (int i = 0; i < n; ++i) m.SendMessage(WM_TIMER, 1, 0);
  }
  HWND parent_ = nullptr;
};

TEST(MarqueeSpeed, StepsFollowTheTableAndTheSizeAndBadValuesChangeNothing) {
  CMarqueeSpeed speed;
  EXPECT_EQ(speed.GetSpeed(), 3);
  const int steps[7] = {4, 1, 1, 2, 1, 1, 1};
  for (int i = 0; i < 7; ++i) {
    speed.SetSpeed(i);
    EXPECT_EQ(speed.GetStep(), steps[i]) << i;
    EXPECT_EQ(speed.GetPeriod(), 1);
  }
  EXPECT_EQ(speed.SetSpeed(7), -1);
  EXPECT_EQ(speed.SetSpeed(-1), -1);
  EXPECT_EQ(speed.GetSpeed(), 6);
  speed.SetSpeed(0);
  speed.SetSize(29);
  speed.SetSize(7);
  EXPECT_EQ(speed.GetSize(), 12);
  speed.SetSize(24);
  EXPECT_EQ(speed.GetStep(), 8);
  speed.SetSpeed(6);
  speed.SetSize(13);
  EXPECT_EQ(speed.GetStep(), 1);  // 13 / 12 of one pixel is still one
}

TEST_F(MarqueeTest, StripEntersFromTheRightMovesLeftAndWrapsInItsCopies) {
  TestMarquee m;
  m.loadCount = 0;
  Make(m, 200);
  Ticks(m, 5);  // nothing to load: the strip stays empty and still
  EXPECT_FALSE(m.IsLoaded());
  EXPECT_EQ(m.GetStripWidth(), 1);
  EXPECT_EQ(m.GetScrollPos(), 0);

  m.loadCount = 2;
  Ticks(m, 1);
  ASSERT_TRUE(m.IsLoaded());
  EXPECT_EQ(m.GetStripWidth(), 100);
  EXPECT_EQ(m.GetScrollPos(), -200);
  // While entering, the left of the strip's start hits nothing; the first item is just there.
  EXPECT_EQ(m.HitTest(90, 10), 0);
  EXPECT_EQ(m.HitTest(200, 10), 1);
  EXPECT_EQ(m.HitTest(255, 10), 11);
  Ticks(m, 10);
  EXPECT_EQ(m.GetScrollPos(), -180);  // two pixels a pulse at the default speed
  EXPECT_EQ(m.HitTest(180, 10), 1);

  // Wrapped: the 100-pixel strip shows twice in 200 pixels, and both copies name the same items.
  m.SetScrollPos(30);
  EXPECT_EQ(m.HitTest(20, 10), 11);
  EXPECT_EQ(m.HitTest(120, 10), 11);
  EXPECT_EQ(m.HitTest(80, 10), 1);
  EXPECT_EQ(m.HitTest(15, 10), 0);  // the gap after an item's text is nobody's
}

TEST_F(MarqueeTest, RefreshAppendsAtEachRepeatAndTrimsOnlyFromTenItems) {
  TestMarquee m;
  Make(m, 200);
  m.loadCount = 9;
  Ticks(m, 1);
  ASSERT_EQ(m.GetItems(0).size(), 9u);
  // A refresh with nine items never drops any.
  m.SetScrollPos(260);
  m.Refresh();
  EXPECT_EQ(m.GetItems(0).size(), 10u);
  EXPECT_EQ(m.GetScrollPos(), 260);
  // With ten, the five items wholly left of the view go and the view stays where it was.
  m.Refresh();
  EXPECT_EQ(m.GetItems(0).size(), 6u);
  EXPECT_EQ(m.GetScrollPos(), 10);
  EXPECT_EQ(m.GetStripWidth(), 300);

  // The tick appends once the next copy is about to enter at the right edge.
  TestMarquee t;
  Make(t, 200);
  t.loadCount = 2;
  Ticks(t, 1);
  ASSERT_EQ(t.GetStripWidth(), 100);
  t.SetScrollPos(-1);  // the right edge at 199, the next copy at 200: inside this step
  Ticks(t, 1);
  EXPECT_EQ(t.GetItems(0).size(), 3u);
  EXPECT_EQ(t.GetScrollPos(), 1);
}

TEST_F(MarqueeTest, DraggingAndTheHoverPauseMoveTheStripOnlyAsTheUserDoes) {
  TestMarquee m;
  Make(m, 200);
  m.loadCount = 2;
  Ticks(m, 1);
  // A drag to the right while entering stops at minus the client width.
  m.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  m.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 10));
  EXPECT_EQ(m.GetScrollPos(), -200);
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(80, 10));
  // On a wrapped strip a drag stays inside 0 .. width - 1, either way.
  const struct {
    int start, from, to, expected;
  } drags[] = {{10, 50, 80, 80}, {90, 80, 50, 20}, {0, 10, 5, 5}};
  for (const auto& d : drags) {
    m.SetScrollPos(d.start);
    m.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.from, 2));  // above the items: a drag
    m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(d.to, 2));
    EXPECT_EQ(m.GetScrollPos(), d.expected) << d.start << " " << d.from << " " << d.to;
  }
  // The mouse resting on an item stops the strip; leaving the window lets it go again.
  m.SetScrollPos(0);
  m.SetHoverCode(1);
  Ticks(m, 3);
  EXPECT_EQ(m.GetScrollPos(), 0);
  m.SendMessage(WM_MOUSELEAVE, 0, 0);
  Ticks(m, 3);
  EXPECT_EQ(m.GetScrollPos(), 6);
  // Busy (a menu open, a snapshot) stops it too.
  const int old = m.SetBusy(1);
  Ticks(m, 3);
  EXPECT_EQ(m.GetScrollPos(), 6);
  m.SetBusy(old);
}

TEST_F(MarqueeTest, ItsOwnPulseMovesTheStripAndPausingStopsIt) {
  TestMarquee m;
  ASSERT_TRUE(m.Create(CWnd::FromHandle(parent_), 9082));
  m.MoveWindow(0, 0, 200, 24);
  m.loadCount = 2;
  m.SetRunning(1);
  // Waits for the pulses to load and then move the strip; the deadline only ends a broken run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((!m.IsLoaded() || m.GetScrollPos() <= -190) && std::chrono::steady_clock::now() < deadline) {
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(m.IsLoaded());
  EXPECT_GT(m.GetScrollPos(), -190);
  m.Pause(1);
  usertest::Pump();
  const int at = m.GetScrollPos();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  usertest::Pump();
  EXPECT_EQ(m.GetScrollPos(), at);
  m.DestroyWindow();
}

TEST_F(MarqueeTest, ToolTipTextNamesTheItemInEitherFormAndNothingOnceItIsGone) {
  TestMarquee m;
  Make(m, 200);
  m.loadCount = 2;
  Ticks(m, 1);
  ASSERT_EQ(m.GetItems(0).size(), 2u);
  // A tool named by a window: the id of that window is the hit code (item 1, part 1).
  HWND byWindow = Child(m.m_hWnd, {0, 0, 1, 1}, WS_CHILD, 11);
  ASSERT_NE(byWindow, nullptr);
  const struct {
    UINT code;
    bool viaWindow;
    UINT_PTR id;
    const char* expected;
  } cases[] = {
      {TTN_NEEDTEXTA, false, 1, "MarqueeItemName"},  {TTN_NEEDTEXTW, false, 11, "MarqueeItemName"},
      {TTN_NEEDTEXTW, true, 0, "MarqueeItemName"},   {TTN_NEEDTEXTA, true, 0, "MarqueeItemName"},
      {TTN_NEEDTEXTA, false, 21, ""},                {TTN_NEEDTEXTW, false, 21, ""},
  };
  for (const auto& c : cases) {
    // A request that still holds an older tip's text.
    NMTTDISPINFOW wide{};
    NMTTDISPINFOA narrow{};
    for (auto& ch : wide.szText) ch = L'\x6587';  // not one byte wide
    std::memset(narrow.szText, 'x', sizeof narrow.szText);
    NMHDR* hdr = c.code == TTN_NEEDTEXTW ? &wide.hdr : &narrow.hdr;
    hdr->hwndFrom = nullptr;
    hdr->code = c.code;
    hdr->idFrom = c.viaWindow ? reinterpret_cast<UINT_PTR>(byWindow) : c.id;
    (c.code == TTN_NEEDTEXTW ? wide.uFlags : narrow.uFlags) = c.viaWindow ? TTF_IDISHWND : 0;
    m.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(hdr));
    std::string text;
    if (c.code == TTN_NEEDTEXTW) {
      for (int k = 0; k < 80 && wide.szText[k]; ++k) text += static_cast<char>(wide.szText[k]);
    } else {
      text.assign(narrow.szText, strnlen(narrow.szText, sizeof narrow.szText));
    }
    EXPECT_EQ(text, c.expected) << c.code << " " << c.viaWindow << " " << c.id;
  }
}

}  // namespace
