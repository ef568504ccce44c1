// The HTML message dialog: its buttons and page laid out by button mode, the HTML text before
// the address, and the size a caller asks for only when both numbers are given.
#include "miratholm/panes/signals/CHtmlMessageDlg.h"

#include <gtest/gtest.h>

#include <chrono>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/web/CHtmlMessageWnd.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

// Gives each test the user-interface set-up with the control classes registered, and measures
// children in the coordinates that the dialog's layout works in.
class HtmlMessageDlgTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
  }
  // GetWindowRect answers in screen coordinates; converting them to the dialog's client area makes
  // the margins independent of where the dialog stands.
  static CRect ChildRect(CWnd* dlg, CWnd* child) {
    CRect rc;
    child->GetWindowRect(&rc);
    dlg->ScreenToClient(&rc);
    return rc;
  }
};

TEST_F(HtmlMessageDlgTest, ButtonsStayAtTheBottomAndThePageFillsTheRest) {
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // With 0 by 0 the dialog keeps its template size, and the loop below sets the sizes itself.
    CHtmlMessageDlg dlg(nullptr, 0, 0);
    dlg.SetButtonMode(mode);
    ASSERT_TRUE(dlg.Create(CHtmlMessageDlg::IDD, nullptr));
    // The second width shows that the layout follows a resize and is not only made once at the
    // start.
    for (const int width : {400, 520}) {
      // This is the client area wanted; the frame is added to it, so that the window comes out
      // with a client exactly 400 or 520 wide.
      CRect want(0, 0, width, 180);
      ::AdjustWindowRectEx(&want, dlg.GetStyle(), FALSE, dlg.GetExStyle());
      dlg.SetWindowPos(nullptr, 0, 0, want.Width(), want.Height(), SWP_NOMOVE | SWP_NOZORDER);
      CRect client;
      dlg.GetClientRect(&client);
      // The expectations below are computed from the width, so a wrong client size must stop the
      // test here.
      ASSERT_EQ(client.Width(), width);
      CWnd* ok = dlg.GetDlgItem(IDOK);
      CWnd* cancel = dlg.GetDlgItem(IDCANCEL);
      const CRect okRect = ChildRect(&dlg, ok), cancelRect = ChildRect(&dlg, cancel);
      EXPECT_EQ(okRect.bottom, client.Height() - 8);
      if (mode == 0) {
        EXPECT_EQ(okRect.left, width - okRect.Width() - 18);
        EXPECT_FALSE(cancel->GetStyle() & WS_VISIBLE);
        CString caption;
        ok->GetWindowText(caption);
        CString expected;
        // Asserted, because a string that failed to load would be empty and could match an empty
        // caption.
        ASSERT_TRUE(expected.LoadString(CHtmlMessageDlg::kIdsOk));
        EXPECT_EQ(std::string(caption), std::string(expected));
      } else {
        // At width 400 OK ends at 188 and Cancel starts at 212; at 520 they are at 248 and 272.
        EXPECT_EQ(okRect.right, width / 2 - 12);
        EXPECT_EQ(cancelRect.left, width / 2 + 12);
        EXPECT_EQ(cancelRect.bottom, client.Height() - 8);
        EXPECT_TRUE(cancel->GetStyle() & WS_VISIBLE);
      }
      const CRect page = ChildRect(&dlg, dlg.GetHtmlWnd());
      // The page starts at 6 and is height - 6 - (button + 14) high, so its bottom is height -
      // button - 14.
      EXPECT_EQ(page, CRect(6, 6, width - 6, client.Height() - okRect.Height() - 14));
    }
    dlg.DestroyWindow();
    // OnDestroy has released the page window, while the dialog object itself still lives.
    EXPECT_EQ(dlg.GetHtmlWnd(), nullptr);
  }
}

TEST_F(HtmlMessageDlgTest, TheTextWinsOverTheAddressAndASizeNeedsBothNumbers) {
  const struct {
    int cx, cy;
    bool sized;
  } sizes[] = {{420, 150, true}, {420, 0, false}, {0, 150, false}};
  for (const auto& s : sizes) {
    // The trace number joins both sizes: 420150, 420000 and 150.
    SCOPED_TRACE(s.cx * 1000 + s.cy);
    CHtmlMessageDlg dlg(nullptr, s.cx, s.cy);
    dlg.SetTitle("Notice");
    // The title marks which content was loaded and is read back below.
    dlg.SetHtml("<html><head><title>Shown</title></head><body>text</body></html>");
    dlg.SetUrl("http://127.0.0.1:9/never");
    ASSERT_TRUE(dlg.Create(CHtmlMessageDlg::IDD, nullptr));
    CRect rc;
    dlg.GetWindowRect(&rc);
    // The rows with one zero must not end up at 420 by 150; what size they keep is left open.
    EXPECT_EQ(rc.Width() == 420 && rc.Height() == 150, s.sized);
    CString title;
    dlg.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Notice");
    // The page shows in the message window's control (on the web engine, once it completed).
    CModeHtmlWnd& page = dlg.GetHtmlWnd()->GetCtrl();
    ASSERT_TRUE(page.GetSafeHwnd());
    EXPECT_EQ(page.GetDlgCtrlID(), static_cast<int>(CHtmlMessageWnd::kCtrlId));
    // The page loads asynchronously, so short waits alternate with pumping this thread's messages.
    // The 60 second limit turns a page that never loads into a failed title check instead of a
    // hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (page.GetTitle().IsEmpty() && std::chrono::steady_clock::now() < end) {
      page.WaitForDocComplete(200);
      usertest::Pump();
    }
    EXPECT_EQ(std::string(page.GetTitle()), "Shown");
    EXPECT_EQ(page.GetLocation().Find("127.0.0.1"), -1) << "the address is not opened";
    dlg.DestroyWindow();
  }
}

}  // namespace
