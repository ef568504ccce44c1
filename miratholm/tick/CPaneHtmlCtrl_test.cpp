// The pane HTML control shows its page in a window of its own; its own paint is only the colour
// scheme's background, so the page is never painted over nor painted twice.
#include "miratholm/tick/CPaneHtmlCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/mfc/CDC.h"

namespace {

class PaneHtmlTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDisplay("panehtml", 400, 300)); }
  void TearDown() override {
    parent_.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
    std::filesystem::remove_all(dir_);
  }
  static COLORREF At(CWnd* wnd, int x, int y) {
    HDC dc = ::GetDC(wnd->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(wnd->m_hWnd, dc);
    return c;
  }
};

}  // namespace

TEST_F(PaneHtmlTest, ThePageLiesInItsOwnWindowOverTheSchemesBackground) {
  CPaneHtmlCtrl html;
  ASSERT_TRUE(html.Create(&parent_, CRect(10, 10, 210, 130), 11));
  CWnd* page = html.GetPageWnd();
  ASSERT_NE(nullptr, page);
  CRect client, placed;
  html.GetClientRect(&client);
  page->GetWindowRect(&placed);
  html.ScreenToClient(&placed);
  EXPECT_EQ(client, placed);
  const COLORREF back = host_.scheme.GetColor(20);
  ASSERT_NE(RGB(0, 255, 0), back);
  ASSERT_TRUE(html.SetHtml("<body style=\"margin:0;background:#00ff00\">x</body>"));
  html.UpdateWindow();
  page->UpdateWindow();
  EXPECT_EQ(RGB(0, 255, 0), At(page, 100, 60));
  // Without the page window in front, what the control paints itself is the background alone.
  page->ShowWindow(SW_HIDE);
  html.Invalidate();
  html.UpdateWindow();
  EXPECT_EQ(back, At(&html, 100, 60));
  EXPECT_EQ(back, At(&html, 1, 1));
  html.DestroyWindow();
}
