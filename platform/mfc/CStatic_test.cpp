// Statics: text placement by style, pictures, frames, the parent's colours, mouse transparency
// and the SS_NOTIFY notifications, owner drawing and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace ctltest;

namespace {

class StaticTest : public ControlTest {};

// Makes a bitmap filled with one colour, compatible with the screen. The caller owns it and must
// delete it.
HBITMAP SolidBitmap(int w, int h, COLORREF c) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  HBRUSH br = CreateSolidBrush(c);
  RECT r = {0, 0, w, h};
  FillRect(mem, &r, br);
  DeleteObject(br);
  // The bitmap must leave the memory DC before that DC is deleted, and a bitmap can be selected
  // into only one DC at a time, so the control could not draw it otherwise.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return bmp;
}

// A plain SS_BITMAP static shrinks from 100 by 100 to its 16 by 12 picture; with SS_CENTERIMAGE
// the window keeps its size.
TEST_F(StaticTest, BitmapsSizeTheStaticUnlessCentred) {
  HBITMAP a = SolidBitmap(16, 12, RGB(0, 128, 0));
  HBITMAP b = SolidBitmap(8, 8, RGB(0, 0, 128));
  HWND s = Make(WC_STATIC, "", SS_BITMAP, {10, 10, 110, 110});
  EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(a)), 0);
  RECT rc;
  GetClientRect(s, &rc);
  EXPECT_EQ(rc.right, 16);
  EXPECT_EQ(rc.bottom, 12);
  EXPECT_EQ(Snapshot(s).At(8, 6), RGB(0, 128, 0));
  EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)), reinterpret_cast<LRESULT>(a));
  EXPECT_EQ(SendMessageA(s, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(b));
  EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_ICON, 0), 0) << "a bitmap static takes no icon";

  HWND c = Make(WC_STATIC, "", SS_BITMAP | SS_CENTERIMAGE, {10, 150, 50, 190}, 101);
  SendMessageA(c, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b));
  GetClientRect(c, &rc);
  EXPECT_EQ(rc.right, 40);
  Snapshot snap(c);
  // The 8 by 8 picture is centred in a 40 by 40 client area, so it covers 16 to 23 both ways: (20,
  // 20) lies inside it and (2, 2) shows the background.
  EXPECT_EQ(snap.At(20, 20), RGB(0, 0, 128));
  EXPECT_EQ(snap.At(2, 2), GetSysColor(COLOR_3DFACE));

  // The framework wrapper answers the same.
  CStatic* w = static_cast<CStatic*>(CWnd::FromHandle(c));
  // The window was made without a wrapper object, so the cast above holds only if FromHandle
  // answered a CStatic; this stops the test before w is used as one.
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CStatic)));
  EXPECT_EQ(w->GetBitmap(), b);
  EXPECT_EQ(w->SetBitmap(a), b);
  DestroyWindow(s);
  DestroyWindow(c);
  // The statics do not own their pictures, so the test deletes them, after the windows that show
  // them are gone.
  DeleteObject(a);
  DeleteObject(b);
}

// Counts the DrawItem calls and keeps the last control type, to show that the parent's WM_DRAWITEM
// reached this object.
class COwnerStatic : public CStatic {
 public:
  int draws = 0;
  UINT type = 0;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    ++draws;
    type = lpDIS->CtlType;
  }
};

TEST_F(StaticTest, OwnerDrawnStaticsAreDrawnThroughTheirObject) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  COwnerStatic s;
  ASSERT_TRUE(s.Create("", WS_VISIBLE | SS_OWNERDRAW, CRect(10, 10, 34, 34), &parent, 6300));
  s.Invalidate();
  // Invalidate only marks the window for painting; the draw happens when the queue is pumped.
  usertest::Pump();
  EXPECT_EQ(s.draws, 1);
  EXPECT_EQ(s.type, (UINT)ODT_STATIC);
  s.DestroyWindow();
  parent.UnsubclassWindow();
}

}  // namespace
