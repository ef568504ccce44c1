// Resizable dialogs: controls follow the size change by their fractions, the dialog keeps its
// smallest size, the grip sizes it, and its place is kept in the registry settings.
#include "platform/xtp/CXTResizeDialog.h"

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user_testutil.h"

namespace {

constexpr UINT kDlg = 31001;
enum { kList = 1001, kLabel = 1002 };

class CQueryDlg : public CXTResizeDialog {
 public:
  CQueryDlg() : CXTResizeDialog(kDlg) {}
  // The base call records the layout size, so it has to come before the registrations.
  BOOL OnInitDialog() override {
    CXTResizeDialog::OnInitDialog();
    SetResize(kList, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);  // stretches
    SetResize(IDOK, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);  // keeps to the corner
    SetResize(kLabel, 0, 1, 0.5f, 1);  // along the bottom, half the widening
    return TRUE;
  }
};

class CPlaceApp : public CWinApp {
 public:
  CPlaceApp() : CWinApp("XtpResize") {}
};

class ResizeDialogTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    // SetUp runs before each test, but the template needs registering only once per process.
    static bool registered = false;
    if (!registered) {
      registered = true;
      DialogTemplate t(0, 0, 200, 120, "Query");
      t.Font(9, "MS Shell Dlg")
          .EditText(kList, 5, 5, 190, 80)
          .LText(kLabel, "Total", 5, 100, 60, 10)
          .DefPushButton(IDOK, "OK", 145, 100, 50, 14);
      DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlg), t);
    }
  }
  // The control's rectangle in the dialog's client coordinates, so that moving the dialog does not
  // alter it.
  CRect Child(CDialog& d, int id) {
    CRect rc;
    ::GetWindowRect(::GetDlgItem(d.GetSafeHwnd(), id), &rc);
    d.ScreenToClient(&rc);
    return rc;
  }
};

TEST_F(ResizeDialogTest, ControlsFollowBySizeFractionsAndTheDialogKeepsItsSmallestSize) {
  CQueryDlg dlg;
  ASSERT_TRUE(dlg.Create(kDlg));
  EXPECT_TRUE(dlg.GetStyle() & WS_THICKFRAME);
  CRect list0 = Child(dlg, kList), ok0 = Child(dlg, IDOK), label0 = Child(dlg, kLabel);
  CRect w0;
  dlg.GetWindowRect(&w0);
  // The frame keeps its thickness, so the client area also grows by 100 and 60, and the layout
  // sees exactly that change.
  dlg.SetWindowPos(nullptr, 0, 0, w0.Width() + 100, w0.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
  CRect list = Child(dlg, kList), ok = Child(dlg, IDOK), label = Child(dlg, kLabel);
  EXPECT_EQ(list.TopLeft(), list0.TopLeft());
  EXPECT_EQ(list.Size(), CSize(list0.Width() + 100, list0.Height() + 60));
  EXPECT_EQ(ok.TopLeft(), ok0.TopLeft() + CPoint(100, 60));
  EXPECT_EQ(ok.Size(), ok0.Size());
  EXPECT_EQ(label.left, label0.left);
  EXPECT_EQ(label.top, label0.top + 60);
  // The left edge has fraction 0 and the right 0.5, so 100 more pixels widen the label by 50.
  EXPECT_EQ(label.Width(), label0.Width() + 50);
  // Back to the start: every control where it began.
  dlg.SetWindowPos(nullptr, 0, 0, w0.Width(), w0.Height(), SWP_NOMOVE | SWP_NOZORDER);
  // Exact equality holds because positions are worked out from the stored rectangles, not from the
  // enlarged ones.
  EXPECT_EQ(Child(dlg, kList), list0);
  EXPECT_EQ(Child(dlg, IDOK), ok0);
  // Not smaller than created.
  MINMAXINFO mmi = {};
  dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, w0.Width());
  EXPECT_EQ(mmi.ptMinTrackSize.y, w0.Height());
  // An explicit minimum replaces the created size, even when it is smaller.
  dlg.SetMinSize(CSize(100, 80));
  dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, 100);
  // The grip in the corner sizes the dialog.
  CRect grip = dlg.GetGripperRect();
  ASSERT_FALSE(grip.IsRectEmpty());
  CPoint p = grip.CenterPoint();
  // WM_NCHITTEST carries screen coordinates, while the grip rectangle is in client coordinates.
  dlg.ClientToScreen(&p);
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTBOTTOMRIGHT);
  dlg.DestroyWindow();
}

TEST_F(ResizeDialogTest, ThePlacementIsKeptAcrossOpenings) {
  // The placement functions reach the settings through AfxGetApp, so an application object has to
  // exist for both dialogs.
  CPlaceApp app;
  app.SetRegistryKey("XtpTest");
  {
    CQueryDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlg));
    EXPECT_FALSE(dlg.LoadPlacement("QueryDlg"));  // nothing saved yet
    // Nothing is loaded here, but the name is remembered for the save on destruction.
    dlg.AutoLoadPlacement("QueryDlg");
    // Position and size, not edges: right is 120 + 420 = 540 and bottom is 90 + 300 = 390, the
    // edges expected after the restore.
    dlg.MoveWindow(120, 90, 420, 300);
    dlg.DestroyWindow();
  }
  CQueryDlg again;
  ASSERT_TRUE(again.Create(kDlg));
  // Measured before the restore, to give the corner distances compared at the end.
  CRect client0, ok0 = Child(again, IDOK);
  again.GetClientRect(&client0);
  again.AutoLoadPlacement("QueryDlg");
  CRect rc, client;
  again.GetWindowRect(&rc);
  again.GetClientRect(&client);
  EXPECT_EQ(rc, CRect(120, 90, 540, 390));
  // The controls follow the restored size.
  CRect ok = Child(again, IDOK);
  // All four fractions of the OK button are 1, so its distance from the bottom-right corner must
  // not change.
  EXPECT_EQ(client.right - ok.right, client0.right - ok0.right);
  EXPECT_EQ(client.bottom - ok.bottom, client0.bottom - ok0.bottom);
  again.DestroyWindow();
}

}  // namespace
