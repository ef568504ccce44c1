// The empty module view: made by name for module kind 0, it paints its whole client in colour 20
// of its window's scheme, asked again at every paint.
#include "miratholm/docview/CNullViewWnd.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

class SchemeHost : public IPaintHost {
 public:
  CColorScheme* GetColorScheme(CWnd*) override { return scheme; }
  CColorScheme* scheme = nullptr;
};

class NullViewTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    SetPaintHost(&host_);
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  }
  void TearDown() override {
    if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
    usertest::Pump();
    SetPaintHost(nullptr);
    UserTest::TearDown();
  }
  COLORREF PixelAfterPaint(CWnd* w, CPoint at) {
    CClientDC junk(w);
    junk.SetPixel(at.x, at.y, RGB(1, 2, 3));
    w->Invalidate(FALSE);
    w->UpdateWindow();
    CClientDC dc(w);
    return dc.GetPixel(at.x, at.y);
  }
  SchemeHost host_;
  CFrameWnd* frame_ = nullptr;
};

TEST_F(NullViewTest, ModuleKindZeroPaintsAnEmptyAreaInTheSchemesColour) {
  CRuntimeClass* cls = GetModuleViewClass(0);
  ASSERT_EQ(cls, RUNTIME_CLASS(CNullViewWnd));
  auto* view = dynamic_cast<CNullViewWnd*>(cls->CreateObject());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame_, 1));

  // Without a scheme the window colour stands in; with one, its colour 20, read at each paint.
  EXPECT_EQ(PixelAfterPaint(view, CPoint(199, 99)), ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  CColorScheme scheme;
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  ASSERT_TRUE(scheme.LoadStyle(0));
  host_.scheme = &scheme;
  EXPECT_EQ(PixelAfterPaint(view, CPoint(0, 0)), scheme.GetColor(20));
  EXPECT_EQ(PixelAfterPaint(view, CPoint(150, 60)), scheme.GetColor(20));
  // Grown, the uncovered part is painted too.
  view->MoveWindow(0, 0, 300, 200);
  EXPECT_EQ(PixelAfterPaint(view, CPoint(299, 199)), scheme.GetColor(20));
  host_.scheme = nullptr;
  view->DestroyWindow();  // the view deletes itself with its window
}

}  // namespace
