// The colour swatch button: its framed colour, the pop-up opened by a click and kept inside the
// parent's right edge, a chosen colour kept and posted to the parent, and Escape changing nothing.
#include "miratholm/common/controls/CColorSwatchButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"

namespace {

using Host = controlstest::SchemeHost;

class RecordingParent : public CWnd {
 public:
  std::vector<COLORREF> colors;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SWATCH_COLOR_CHANGED) {
      colors.push_back(static_cast<COLORREF>(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

CMyXTColorPopup* OpenPopup() {
  return dynamic_cast<CMyXTColorPopup*>(CWnd::FromHandlePermanent(::GetFocus()));
}

class SwatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                nullptr));
    ASSERT_TRUE(swatch.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(240, 10, 290, 30), &parent, 5824));
    HeadlessPump();
  }
  void TearDown() override {
    swatch.DestroyWindow();
    parent.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  Host host;
  RecordingParent parent;
  CColorSwatchButton swatch;
};

TEST_F(SwatchTest, ShowsItsColourInAFrame) {
  EXPECT_EQ(RGB(255, 0, 0), swatch.GetColor());
  swatch.SetColor(RGB(0, 0, 255));
  swatch.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HeadlessPump();
  CClientDC dc(&swatch);
  EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(0, 0));
  EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(49, 19));
  EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(25, 10));
}

TEST_F(SwatchTest, AClickOpensThePopupInsideTheParentAndAChoiceIsKept) {
  CPoint p(20, 10);
  swatch.ClientToScreen(&p);
  HeadlessClick(p.x, p.y);
  HeadlessPump();
  CMyXTColorPopup* popup = OpenPopup();
  ASSERT_NE(nullptr, popup);
  CRect outer, shown;
  parent.GetWindowRect(&outer);
  popup->GetWindowRect(&shown);
  EXPECT_LE(shown.right, outer.right);
  // Escape leaves the colour.
  popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  HeadlessPump();
  EXPECT_EQ(RGB(255, 0, 0), swatch.GetColor());
  EXPECT_TRUE(parent.colors.empty());
  // A chosen colour is kept and posted to the parent once.
  swatch.SendMessage(WM_GOX_COLOR_SELECTED, RGB(0, 128, 0), 0);
  MSG m;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
  EXPECT_EQ(RGB(0, 128, 0), swatch.GetColor());
  EXPECT_EQ(std::vector<COLORREF>({RGB(0, 128, 0)}), parent.colors);
}

}  // namespace
