// The posted-content dialog: it opens topmost at the screen's corner with the size asked for,
// lays the page above the lone Cancel button, and shows the HTML text before the address.
#include "miratholm/web/CHtmlContentDlg.h"

#include <gtest/gtest.h>

#include "miratholm/web/CHtmlMessageWnd.h"
#include "miratholm/web/CMenuHandlers.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

// The control classes are registered for each test, because the dialog's template needs the button
// class when Create runs.
class HtmlContentDlgTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
  }
  // Gives the child's rectangle in the dialog's client coordinates, the system in which Layout
  // places the children.
  static CRect ChildRect(CWnd* dlg, CWnd* child) {
    CRect rc;
    child->GetWindowRect(&rc);
    dlg->ScreenToClient(&rc);
    return rc;
  }
};

// The first case sets both texts and expects the HTML to win over the address.
TEST_F(HtmlContentDlgTest, WhatTheTextsShow) {
  using C = CHtmlContentDlg::Content;
  const struct {
    const char *html, *url;
    C want;
  } cases[] = {{"<b>x</b>", "http://a/", C::kHtml}, {"", "http://a/", C::kUrl}, {"", "", C::kNothing},
               {"<p>", "", C::kHtml}};
  for (const auto& c : cases) EXPECT_EQ(CHtmlContentDlg::ContentFor(c.html, c.url), c.want) << c.html << c.url;
}

TEST_F(HtmlContentDlgTest, OpensTopmostAtTheCornerWithThePageAboveCancel) {
  // A size of (0, 0) stands for the template's own size, so the exact window size is checked just
  // for the second case.
  for (const auto& size : {CSize(0, 0), CSize(420, 300)}) {
    SCOPED_TRACE(size.cx);
    CHtmlContentDlg dlg(nullptr, size.cx, size.cy);
    ASSERT_TRUE(dlg.Create(CHtmlContentDlg::IDD, nullptr));
    CRect win;
    dlg.GetWindowRect(&win);
    EXPECT_EQ(win.TopLeft(), CPoint(0, 0));
    if (size.cx != 0) {
      EXPECT_EQ(win.Size(), size);
    }
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(dlg.GetDlgItem(IDOK), nullptr);
    CWnd* message = dlg.GetDlgItem(CHtmlContentDlg::kIdMessage);
    ASSERT_NE(message, nullptr);
    // The upper style word is WS_CHILD 0x40000000, WS_VISIBLE 0x10000000 and WS_CLIPCHILDREN
    // 0x02000000 together, so a border or a scroll bar style would fail the check.
    EXPECT_EQ(message->GetStyle() & 0xFFFF0000u, 0x52000000u);
    for (const int width : {360, 500}) {
      // The wanted client size is turned into a window size first, because SetWindowPos takes the
      // outer size including caption and frame.
      CRect want(0, 0, width, 200);
      ::AdjustWindowRectEx(&want, dlg.GetStyle(), FALSE, dlg.GetExStyle());
      dlg.SetWindowPos(nullptr, 0, 0, want.Width(), want.Height(), SWP_NOMOVE | SWP_NOZORDER);
      CRect client;
      dlg.GetClientRect(&client);
      const CRect cancel = ChildRect(&dlg, dlg.GetDlgItem(IDCANCEL));
      const CRect page = ChildRect(&dlg, message);
      // The expected values repeat Layout's arithmetic: a margin of 7 on each side, 14 more
      // between page and bottom margin beyond the button's height, and the button 9 below the
      // page. The button's height is measured, as dialog units depend on the font.
      EXPECT_EQ(page, CRect(7, 7, client.right - 7, client.bottom - 7 - cancel.Height() - 14));
      EXPECT_EQ(cancel.right, client.right - 7);
      EXPECT_EQ(cancel.top, page.bottom + 9);
    }
    dlg.DestroyWindow();
  }
}

TEST_F(HtmlContentDlgTest, SetContentKeepsTheTextsAndTakesTheTitle) {
  CHtmlContentDlg dlg(nullptr, 400, 300);
  ASSERT_TRUE(dlg.Create(CHtmlContentDlg::IDD, nullptr));
  dlg.SetContent("Notice", "", "", "X-A: 1\r\n", "");
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(std::string(title), "Notice");
  EXPECT_EQ(std::string(dlg.GetHeaders()), "X-A: 1\r\n");
  // With both HTML and address empty ShowContent makes no call to the message window, so the
  // headers stay in the dialog alone.
  EXPECT_TRUE(dlg.GetMessageWnd()->GetStandingHeaders().IsEmpty()) << "nothing to open: no headers go out";
  dlg.SetContent("", "", "about:blank", "X-B: 2\r\n", "");
  dlg.GetWindowText(title);
  EXPECT_EQ(std::string(title), "Notice") << "an empty title keeps the caption";
  EXPECT_EQ(std::string(dlg.GetMessageWnd()->GetStandingHeaders()), "X-B: 2\r\n");
  dlg.DestroyWindow();
  // OnDestroy drops the message window, so the getter gives null while the dialog object itself
  // lives on.
  EXPECT_EQ(dlg.GetMessageWnd(), nullptr);
}

// The self-command runner shows a brokerage page in this dialog, made once at 1200 x 600 and
// reused: a second page goes into the same window with its own body.
TEST_F(HtmlContentDlgTest, TheSelfCommandRunnerOpensItsPagesInTheDialog) {
  CSelfCmdRunner runner;
  EXPECT_EQ(runner.GetWebDialog(), nullptr);
  const CString headers = "Content-Type:application/x-www-form-urlencoded\r\n";
  runner.OpenInWebDialog("about:blank", headers, "b=B01&a=1");
  CHtmlContentDlg* dlg = runner.GetWebDialog();
  ASSERT_NE(dlg, nullptr);
  CRect win;
  dlg->GetWindowRect(&win);
  EXPECT_EQ(win, CRect(0, 0, 1200, 600));
  EXPECT_TRUE(dlg->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(dlg->IsWindowVisible());
  CString title, want;
  dlg->GetWindowText(title);
  want.LoadString(61240);
  EXPECT_EQ(std::string(title), std::string(want));
  EXPECT_EQ(std::string(dlg->GetHeaders()), std::string(headers));
  EXPECT_EQ(std::string(dlg->GetPostData()), "b=B01&a=1");
  // Hiding the dialog first proves that the second call shows the window again, and does not
  // merely leave it visible.
  dlg->ShowWindow(SW_HIDE);
  runner.OpenInWebDialog("about:blank", headers, "b=B02&a=7");
  // The same pointer shows that the dialog was reused; the body below shows that its content was
  // replaced.
  EXPECT_EQ(runner.GetWebDialog(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(std::string(dlg->GetPostData()), "b=B02&a=7");
}

}  // namespace
