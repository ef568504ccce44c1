/*
 * Checks a dialog that paints its own caption, using a subclass that counts draws and remembers
 * the last active state passed in. The single test first drives a real window through showing,
 * deactivation, a title change and a hit test. It then calls the drawing method directly on a
 * memory surface, so both caption states can be compared pixel by pixel without depending on which
 * window is active.
 */
#include "clientlibs/goxUI/COwnerDrawCaptionDlg.h"

#include <gtest/gtest.h>

#include "platform/mfc/mfc_testutil.h"

#include "platform/controls/controls.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user_testutil.h"

namespace {

constexpr UINT kDlg = 32101;

class CTradeCaptionDlg : public COwnerDrawCaptionDlg {
 public:
  CTradeCaptionDlg() : COwnerDrawCaptionDlg(nullptr, kDlg, nullptr, 0) {}
  int draws = 0;
  // Starts as neither TRUE nor FALSE, so a draw that has not happened cannot pass for either
  // state.
  BOOL lastActive = -1;
  void DrawTitleBarDetail(BOOL bActive, CDC* pDC) override {
    COwnerDrawCaptionDlg::DrawTitleBarDetail(bActive, pDC);
    ++draws;
    lastActive = bActive;
  }
  // Runs while Create initialises the dialog. Both tools share id 1, which is why the test later
  // expects a tool count of 1.
  void SetToolTips() override {
    COwnerDrawCaptionDlg::SetToolTips();
    m_ToolTip.AddRectTool(this, "Pin", CRect(0, 0, 16, 16), 1);
    m_ToolTip.AddRectTool(this, "Unpin", CRect(0, 0, 16, 16), 1);  // replaces the first
  }
};

using Surface = mfctest::MemorySurface;

class CaptionDlgTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    // SetUp runs before each test, but the template needs registering only once per process.
    static bool registered = false;
    if (!registered) {
      registered = true;
      DialogTemplate t(0, 0, 160, 80, "Quick order", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
      t.Font(9, "MS Shell Dlg").PushButton(IDOK, "OK", 100, 60, 50, 14);
      DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlg), t);
    }
  }
};

TEST_F(CaptionDlgTest, TheDialogDrawsItsCaptionWheneverTheFrameIsPainted) {
  CTradeCaptionDlg dlg;
  ASSERT_TRUE(dlg.Create(kDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  usertest::Pump();
  EXPECT_GT(dlg.draws, 0) << "drawn with the frame";

  CCaptionRect cap(dlg);
  ASSERT_FALSE(cap.IsRectEmpty());
  CRect wr, cr;
  dlg.GetWindowRect(&wr);
  dlg.GetClientRect(&cr);
  dlg.ClientToScreen(&cr);
  EXPECT_EQ(cap.left, cr.left - wr.left);
  EXPECT_EQ(cap.top, cap.left) << "the frame is as thick at the top";
  EXPECT_EQ(cap.bottom, cr.top - wr.top);
  EXPECT_EQ(cap.right, wr.Width() - cap.left);

  {
    // On the screen: the caption band where the close button would be.
    CWindowDC dc(&dlg);
    // The mask drops the top byte, so only the colour parts are compared.
    EXPECT_EQ(dc.GetPixel(cap.right - 6, cap.top + 2) & 0xFFFFFF, ::GetSysColor(dlg.IsCaptionActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION) & 0xFFFFFF);
  }
  int before = dlg.draws;
  dlg.SendMessage(WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(dlg.lastActive, FALSE);
  EXPECT_FALSE(dlg.IsCaptionActive());
  dlg.SetWindowText("Quick order 2330");
  // More than before + 1 means at least two further draws, one for the deactivation and one for
  // the title.
  EXPECT_GT(dlg.draws, before + 1) << "deactivation and a new title redraw the caption";

  // Where the window system would put its close button the caption answers as caption.
  CPoint closeAt(wr.left + cap.right - 8, wr.top + cap.CenterPoint().y);
  // The hit test takes screen coordinates, hence the window's origin was added to the band's
  // window coordinates.
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(closeAt.x, closeAt.y)), HTCAPTION);

  EXPECT_EQ(dlg.m_ToolTip.SendMessage(TTM_GETTOOLCOUNT, 0, 0), 1) << "the same id replaces its tool";

  struct Case {
    BOOL active;
    int back, text;
  } cases[] = {{TRUE, COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT}, {FALSE, COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    Surface s(wr.Width(), wr.Height());
    // A marker colour that the drawing does not use shows which pixels were left untouched.
    s.dc()->FillSolidRect(CRect(0, 0, wr.Width(), wr.Height()), RGB(1, 2, 3));
    dlg.DrawTitleBarDetail(c.active, s.dc());
    const COLORREF back = ::GetSysColor(c.back) & 0xFFFFFF, ink = ::GetSysColor(c.text) & 0xFFFFFF;
    EXPECT_EQ(s.At(cap.right - 6, cap.top + 2), back) << "no system button is drawn";
    EXPECT_EQ(s.At(cap.left + 1, cap.bottom - 1), back);
    // A rectangle's bottom is exclusive, so this row is the first one below the band.
    EXPECT_EQ(s.At(cap.left, cap.bottom), RGB(1, 2, 3)) << "nothing below the caption";
    EXPECT_GT(s.Count(CRect(cap.left, cap.top, cap.left + cap.Width() / 2, cap.bottom), ink), 10) << "the title";
  }
  dlg.DestroyWindow();
}

}  // namespace
