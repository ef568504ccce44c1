// Device contexts and drawing objects of the framework over memory DCs.
#include "platform/mfc/CDC.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/afxwin.h"

namespace {

std::vector<COLORREF> Snapshot(CDC& dc, const CRect& r) {
  std::vector<COLORREF> v;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) v.push_back(dc.GetPixel(x, y));
  return v;
}

class CDCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 40, 30));
    pOldBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(pOldBitmap, nullptr);
    dc.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
  }
  void TearDown() override { dc.SelectObject(pOldBitmap); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* pOldBitmap = nullptr;
};

TEST_F(CDCTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
  // The default bitmap nobody owns comes back as a temporary CBitmap.
  EXPECT_TRUE(pOldBitmap->IsKindOf(RUNTIME_CLASS(CBitmap)));
  EXPECT_NE(pOldBitmap, &bitmap);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOldPen = dc.SelectObject(&pen);
  ASSERT_NE(pOldPen, nullptr);
  EXPECT_TRUE(pOldPen->IsKindOf(RUNTIME_CLASS(CPen)));
  EXPECT_EQ(dc.SelectObject(pOldPen), &pen);  // an object that owns its handle is found again
  CGdiObject* pStock = dc.SelectStockObject(NULL_BRUSH);
  ASSERT_NE(pStock, nullptr);
  EXPECT_TRUE(pStock->IsKindOf(RUNTIME_CLASS(CBrush)));
  dc.SelectObject(static_cast<CBrush*>(pStock));
  EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);
}

// A font deleted while the DC still held it is of no kind when the next font takes its place:
// nothing comes back to select again (never a font that is not one).
TEST_F(CDCTest, AFontDeletedWhileSelectedComesBackAsNothing) {
  auto* gone = new CFont;
  ASSERT_TRUE(gone->CreatePointFont(90, "Sans"));
  CFont* original = dc.SelectObject(gone);
  ASSERT_NE(original, nullptr);
  delete gone;
  CFont next;
  ASSERT_TRUE(next.CreatePointFont(100, "Sans"));
  EXPECT_EQ(dc.SelectObject(&next), nullptr);
  dc.SelectObject(original);
}

TEST_F(CDCTest, SolidRectsAnd3dFramesOwnTheirCorners) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  dc.Draw3dRect(2, 2, 10, 8, red, blue);
  struct Case {
    int x, y;
    COLORREF c;
  } cases[] = {
      {2, 2, red},   {10, 2, red},   {11, 2, blue},  // the top edge stops short of the top-right corner
      {2, 8, red},   {2, 9, blue},                   // the left edge stops short of the bottom-left
      {11, 5, blue}, {5, 9, blue},   {11, 9, blue},  {5, 5, white}, {12, 5, white}, {5, 10, white},
  };
  for (const Case& c : cases) EXPECT_EQ(dc.GetPixel(c.x, c.y), c.c) << c.x << "," << c.y;
  // FillSolidRect leaves the background colour set to its colour, as the framework's does.
  dc.FillSolidRect(CRect(20, 20, 25, 25), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(22, 22), RGB(1, 2, 3));
}

TEST_F(CDCTest, DragRectFeedbackIsUndoneByDrawingItAgain) {
  dc.FillSolidRect(5, 5, 20, 10, RGB(30, 120, 60));
  const CRect all(0, 0, 40, 30);
  const std::vector<COLORREF> before = Snapshot(dc, all);
  const CRect first(2, 2, 20, 16), second(6, 8, 30, 24);
  const CSize thick(2, 2);

  dc.DrawDragRect(&first, thick, nullptr, thick);
  EXPECT_NE(Snapshot(dc, all), before);
  EXPECT_EQ(dc.GetPixel(10, 8), before[8 * 40 + 10]);  // inside the frame nothing changes
  // Moving: the old frame goes and the new one comes in one call.
  dc.DrawDragRect(&second, thick, &first, thick);
  EXPECT_EQ(dc.GetPixel(2, 2), before[2 * 40 + 2]);
  dc.DrawDragRect(&second, thick, nullptr, thick);
  EXPECT_EQ(Snapshot(dc, all), before);
}

TEST(CFontTest, PointFontsFollowTheDeviceResolution) {
  CClientDC screen(nullptr);
  const int dpi = screen.GetDeviceCaps(LOGPIXELSY);
  ASSERT_GT(dpi, 0);
  for (int tenths : {90, 100, 120, 200}) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(tenths, "Arial"));
    LOGFONT lf = {};
    ASSERT_EQ(font.GetLogFont(&lf), (int)sizeof(LOGFONT));
    const int expected = (dpi * tenths + 360) / 720;
    EXPECT_EQ(lf.lfHeight, -expected) << tenths;
    EXPECT_STREQ(lf.lfFaceName, "Arial");
  }
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
  CFont* pOld = screen.SelectObject(&font);
  SIZE direct = {};
  ::GetTextExtentPoint32A(screen.m_hDC, "Hello", 5, &direct);
  EXPECT_EQ(screen.GetTextExtent(CString("Hello")), CSize(direct));
  EXPECT_GT(direct.cx, 0);
  screen.SelectObject(pOld);
}

// A handle deleted and given out again as another kind of object comes back from FromHandle as
// that kind, even before the idle time clears the temporaries.
TEST(GdiTemporaries, AReusedHandleComesBackAsItsNewKind) {
  HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(brush, nullptr);
  CGdiObject* asBrush = CGdiObject::FromHandle(brush);
  ASSERT_TRUE(asBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
  ::DeleteObject(brush);
  // Fonts made and deleted until one takes the same handle value again (a slot's generation
  // wraps after some hundreds of reuses).
  HGDIOBJ reused = nullptr;
  for (int i = 0; i < 4096 && !reused; ++i) {
    HFONT f = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    if (f == reinterpret_cast<HFONT>(brush)) reused = f;
    else ::DeleteObject(f);
  }
  ASSERT_NE(reused, nullptr) << "the handle table never gave the handle out again";
  CGdiObject* asFont = CGdiObject::FromHandle(reused);
  EXPECT_TRUE(asFont->IsKindOf(RUNTIME_CLASS(CFont)));
  EXPECT_EQ(asFont->m_hObject, reused);
  EXPECT_EQ(CGdiObject::FromHandle(reused), asFont) << "one temporary per handle and kind";
  CGdiObject::DeleteTempMap();
  ::DeleteObject(reused);
}

}  // namespace
