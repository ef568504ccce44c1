// The notice bar: which notices it shows (a table of the rules), where it shows them, and the
// check box with the notice last shown kept in the registry from one start to the next.
#include "miratholm/docview/CNoticeBar.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/registry.h"

namespace {

constexpr char kRegistryKey[] = "MiratholmNoticeTest";
constexpr char kRegistryPath[] = "Software\\MiratholmNoticeTest";

// This is both the opener handed to the bar and the way a test reads back what the bar stored. The
// access argument is ignored, and each call makes a new manager on the same key, so a value read
// here comes from the registry and not from the bar's memory.
std::unique_ptr<CXTRegistryManager> TestRegistry(REGSAM) {
  auto reg = std::make_unique<CXTRegistryManager>(HKEY_CURRENT_USER);
  reg->SetRegistryKey(kRegistryKey, "Terminal");
  return reg;
}

class NoticeBarTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    // The key is deleted before the test too, so values left by a run that broke off cannot be
    // loaded by the first bar.
    UserTest::SetUp();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryPath);
    CNoticeBar::SetRegistryOpener(TestRegistry);
  }
  void TearDown() override {
    // The bar goes while the test opener is still set and before the key is deleted, so anything
    // stored on the way out lands under the test key and is removed with it.
    Close();
    CNoticeBar::SetRegistryOpener(nullptr);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryPath);
    UserTest::TearDown();
  }
  // A frame with its notice bar, as the program starts.
  CNoticeBar* Open() {
    // A second Open in one test stands for a restart: the old windows go, but the registry key
    // stays, since only SetUp and TearDown delete it.
    Close();
    owner_ = new CFrameWnd;
    EXPECT_TRUE(owner_->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 1100, 900)));
    bar_ = std::make_unique<CNoticeBar>();
    bar_->m_sizeDefault = CSize(300, 200);
    CFontSetting font;
    font.SetFontSize(15);
    EXPECT_TRUE(bar_->Create(owner_, CNoticeBar::kTitleId, CNoticeBar::kBarId, &font, 0));
    return bar_.get();
  }
  void Close() {
    // The frame object deletes itself with its window, so the pointer is only cleared. The bar
    // belongs to the fixture and is freed after the pump, when messages still queued for its
    // windows have been handled.
    if (owner_ != nullptr && ::IsWindow(owner_->m_hWnd)) owner_->DestroyWindow();
    owner_ = nullptr;
    usertest::Pump();
    bar_.reset();
  }
  // A width or height of 0 means that the notice gives no size of its own.
  static BOOL Show(CNoticeBar* bar, const char* url, const char* cookie, int width = 0, int height = 0) {
    NoticeInfo info;
    info.url = url;
    info.cookie = cookie;
    info.width = width;
    info.height = height;
    return bar->ShowNotice(&info);
  }
  CFrameWnd* owner_ = nullptr;
  std::unique_ptr<CNoticeBar> bar_;
};

TEST_F(NoticeBarTest, ShowsANoticeUnlessItLacksAPartOrTheUserAskedNotToSeeItAgain) {
  constexpr char kUrl[] = "http://127.0.0.1:9/notice";
  constexpr char kCookie[] = "N1";
  struct Case {
    const char* name;
    bool checked;  // the box after the notice kUrl/kCookie was shown
    const char* url;
    const char* cookie;
    BOOL shown;
    bool checkedAfter;
  };
  // With the box checked, a notice counts as the same when host, path and cookie agree. The port
  // does not matter (9, 10 and none are alike), but the case of the cookie does. A notice that
  // shows also clears the box; a refused one leaves the box as it was.
  const Case cases[] = {
      {"no address", false, "", kCookie, FALSE, false},
      {"no cookie", false, kUrl, "", FALSE, false},
      {"no cookie, box checked", true, kUrl, "", FALSE, true},
      {"the same notice, box checked", true, kUrl, kCookie, FALSE, true},
      {"the same notice, box clear", false, kUrl, kCookie, TRUE, false},
      {"another cookie, box checked", true, kUrl, "N2", TRUE, false},
      {"a cookie differing in case", true, kUrl, "n1", TRUE, false},
      {"another address, box checked", true, "https://127.0.0.1:9/other", kCookie, TRUE, false},
      {"the same notice from another port, box checked", true, "http://127.0.0.1:10/notice", kCookie, FALSE, true},
      {"the same notice without a port, box checked", true, "http://127.0.0.1/notice", kCookie, FALSE, true},
      {"another host, box checked", true, "http://127.0.0.2:9/notice", kCookie, TRUE, false},
      {"a file of the user's machine", false, "/etc/passwd", kCookie, FALSE, false},
      {"a file address", false, "file:///etc/passwd", "N2", FALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is not cleared between rows, so the first notice must show whatever the row before
    // left behind.
    CNoticeBar* bar = Open();
    EXPECT_FALSE(bar->ShowNotice(nullptr));
    ASSERT_TRUE(Show(bar, kUrl, kCookie));
    // Hidden again, so that the visibility checked below can only come from the second notice. The
    // box is set after the first notice because showing one clears it.
    owner_->ShowControlBar(bar, FALSE, FALSE);
    bar->GetCheckBox().SetCheck(c.checked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(Show(bar, c.url, c.cookie), c.shown);
    EXPECT_EQ(bar->IsVisible() != FALSE, c.shown != FALSE);
    EXPECT_EQ(bar->IsDontShowChecked() != FALSE, c.checkedAfter);
    // A refused notice must not replace the remembered address and cookie, or the next comparison
    // would be made against something the user never saw.
    EXPECT_EQ(bar->GetShownUrl(), c.shown ? c.url : kUrl);
    EXPECT_EQ(bar->GetShownCookie(), c.shown ? c.cookie : kCookie);
  }
}

TEST_F(NoticeBarTest, TheNoticeStandsAtTheFramesRightThirdOrAtTheGivenWidthAndItsChildrenFillIt) {
  CNoticeBar* bar = Open();
  CGoxDockFrame* frame = bar->m_pDockFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(bar->IsVisible());
  // A third of the 1920 by 1080 test screen is 640 by 360, the size used as long as a notice gives
  // none.
  EXPECT_EQ(bar->GetFloatSize(), CSize(1920 / 3, 1080 / 3));
  ASSERT_TRUE(Show(bar, "http://127.0.0.1:9/a", "N1"));
  CRect rc;
  frame->GetWindowRect(&rc);
  // The owner runs from 100 to 1100, so two thirds of its 1000 pixels is 666 in whole numbers and
  // the notice starts at 766. Its top is 20 below the owner's top.
  EXPECT_EQ(rc.TopLeft(), CPoint(100 + 1000 * 2 / 3, 120));
  CRect client, html, check;
  bar->GetClientRect(&client);
  EXPECT_EQ(client.Size(), bar->GetFloatSize());
  bar->GetHtmlCtrl().GetWindowRect(&html);
  bar->GetCheckBox().GetWindowRect(&check);
  bar->ScreenToClient(&html);
  bar->ScreenToClient(&check);
  // In a client of 640 by 360 the page covers (2, 0) to (638, 336). The check box starts at (7,
  // 338) and is 20 high, which leaves 2 pixels under it.
  EXPECT_EQ(html, CRect(2, 0, client.Width() - 2, client.Height() - 24));
  EXPECT_EQ(check.TopLeft(), CPoint(7, client.Height() - 22));
  EXPECT_EQ(check.Height(), 20);
  EXPECT_GT(check.Width(), 20);

  // A given size; the shown frame keeps its place until it is hidden.
  owner_->ShowControlBar(bar, FALSE, FALSE);
  ASSERT_TRUE(Show(bar, "http://127.0.0.1:9/b", "N2", 500, 300));
  frame->GetWindowRect(&rc);
  // With a given width the place is counted from the owner's right edge: 1100 - 500 - 20 = 580.
  EXPECT_EQ(rc.TopLeft(), CPoint(1100 - 500 - 20, 120));
  EXPECT_EQ(bar->GetFloatSize(), CSize(500, 300));
  // Moved by hand while visible: the next notice must leave it at (10, 10), and only the one after
  // hiding places it anew.
  frame->SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(Show(bar, "http://127.0.0.1:9/c", "N3", 5000, 0));
  frame->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(10, 10));
  owner_->ShowControlBar(bar, FALSE, FALSE);
  ASSERT_TRUE(Show(bar, "http://127.0.0.1:9/d", "N4", 5000, 0));
  frame->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(0, 120));  // never left of the screen

  // A maximised frame reaches past the monitor: the notice (its close box) stays on it.
  owner_->ShowControlBar(bar, FALSE, FALSE);
  // The owner now spans -8 to 1928, 8 pixels past the screen on either side. The top still follows
  // it, -8 + 20 = 12, while the right edge has to end between 1910 and 1920.
  owner_->SetWindowPos(nullptr, -8, -8, 1936, 1096, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(Show(bar, "http://127.0.0.1:9/e", "N5", 600, 0));
  frame->GetWindowRect(&rc);
  EXPECT_LE(rc.right, 1920);
  EXPECT_GE(rc.right, 1910);
  EXPECT_EQ(rc.top, 12);
}

TEST_F(NoticeBarTest, ClosingKeepsTheBoxAndTheNoticeForTheNextStart) {
  // Nothing kept yet: the box is clear, no notice was shown.
  CNoticeBar* bar = Open();
  EXPECT_FALSE(bar->IsDontShowChecked());
  EXPECT_TRUE(bar->GetShownUrl().IsEmpty());
  EXPECT_TRUE(bar->GetShownCookie().IsEmpty());
  ASSERT_TRUE(Show(bar, "http://127.0.0.1:9/notice", "N7"));
  bar->GetCheckBox().SetCheck(BST_CHECKED);
  // Closing the dock frame hides the bar and stores its state; the bar object itself lives on
  // until Close.
  bar->m_pDockFrame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(bar->IsVisible());
  DWORD notNotice = 0;
  ASSERT_TRUE(TestRegistry(KEY_READ)->GetProfileDword("Settings", "NotNotice", &notNotice));
  EXPECT_EQ(notNotice, 1u);

  // The next start: the same notice shows nothing, another cookie shows and clears the box.
  bar = Open();
  EXPECT_TRUE(bar->IsDontShowChecked());
  EXPECT_EQ(bar->GetShownUrl(), "http://127.0.0.1:9/notice");
  EXPECT_EQ(bar->GetShownCookie(), "N7");
  EXPECT_FALSE(Show(bar, "http://127.0.0.1:9/notice", "N7"));
  EXPECT_FALSE(bar->IsVisible());
  // The stored check mark only holds back N7. Showing N8 clears it, and the close that follows
  // stores N8 with a clear box.
  EXPECT_TRUE(Show(bar, "http://127.0.0.1:9/notice", "N8"));
  EXPECT_FALSE(bar->IsDontShowChecked());
  bar->m_pDockFrame->SendMessage(WM_CLOSE);

  // Closed with the box clear: the notice shows again at the next start.
  bar = Open();
  EXPECT_FALSE(bar->IsDontShowChecked());
  EXPECT_EQ(bar->GetShownCookie(), "N8");
  EXPECT_TRUE(Show(bar, "http://127.0.0.1:9/notice", "N8"));
}

}  // namespace
