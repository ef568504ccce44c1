// Device contexts: clipping layers, saved states, mapping modes, object lifetime.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "platform/gdi/guiresources.h"
#include "platform/gdi/gdi_testutil.h"
#include "platform/gdi/text.h"

namespace {

void Fill(HDC dc) {
  RECT all{-1000, -1000, 1000, 1000};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The live drawing objects are counted: a new one adds one, deleting it takes it away again.
TEST(DC, LiveObjectsAreCounted) {
  const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
  EXPECT_GT(before, 0u) << "the stock objects";
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before + 2);
  DeleteObject(brush);
  DeleteObject(pen);
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
  EXPECT_EQ(GetGuiResources(nullptr, GR_USEROBJECTS), 0u);
}

TEST(DC, SystemClipMeetsApplicationClipAndSurvivesSaveRestore) {
  Canvas cv(20, 20);
  // A child window at (4, 2) of its top level, visible in two pieces.
  GdiSetDCDeviceOrigin(cv.dc, 4, 2);
  RECT sys[] = {{4, 2, 14, 8}, {4, 10, 20, 20}};
  GdiSetDCSystemClip(cv.dc, sys, 2);
  int saved = SaveDC(cv.dc);
  EXPECT_EQ(IntersectClipRect(cv.dc, 0, 0, 6, 100), COMPLEXREGION);  // device x 4..9 of the surface
  ExcludeClipRect(cv.dc, 0, 9, 100, 10);                              // surface row 11
  Fill(cv.dc);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inSys = (x >= 4 && x < 14 && y >= 2 && y < 8) || (x >= 4 && y >= 10);
      bool inApp = x >= 4 && x < 10 && y != 11;
      EXPECT_EQ(cv.Ink(x, y), inSys && inApp) << x << "," << y;
    }
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 6);
  EXPECT_EQ(box.bottom, 18);
  ASSERT_TRUE(RestoreDC(cv.dc, saved));
  cv.surface.Clear(0xFFFFFF);
  Fill(cv.dc);
  EXPECT_EQ(cv.InkCount(), 10 * 6 + 16 * 10);  // the system clip alone again
  HRGN probe = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetClipRgn(cv.dc, probe), 0);  // no application clip
  DeleteObject(probe);
}

TEST(DC, ClipFollowsASurfaceThatGrows) {
  Canvas cv(4, 4);
  Fill(cv.dc);
  ASSERT_TRUE(cv.surface.Resize(8, 6));
  Fill(cv.dc);
  EXPECT_EQ(cv.InkCount(), 48);
}

TEST(DC, SelectClipRgnIsInDeviceUnitsAndCopied) {
  Canvas cv(10, 10);
  SetViewportOrgEx(cv.dc, 3, 0, nullptr);  // moves logical coordinates, not the clip region
  HRGN r = CreateRectRgn(0, 0, 2, 2);
  SelectClipRgn(cv.dc, r);
  OffsetRgn(r, 5, 5);  // the DC keeps its own copy
  Fill(cv.dc);
  EXPECT_EQ(cv.Map().substr(0, 11), "##........\n");
  EXPECT_EQ(cv.InkCount(), 4);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(cv.dc, got), 1);
  HRGN want = CreateRectRgn(0, 0, 2, 2);
  EXPECT_TRUE(EqualRgn(got, want));
  RECT lp{-3, 0, -1, 2};
  EXPECT_TRUE(RectVisible(cv.dc, &lp));
  EXPECT_FALSE(PtVisible(cv.dc, 0, 0));  // device (3, 0)
  SelectClipRgn(cv.dc, nullptr);
  Fill(cv.dc);
  EXPECT_EQ(cv.InkCount(), 100);
  for (HRGN h : {r, got, want}) DeleteObject(h);
}

TEST(DC, RestoreDCWithRelativeAndAbsoluteLevels) {
  Canvas cv(4, 4);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SetTextColor(cv.dc, RGB(1, 1, 1));
  int l1 = SaveDC(cv.dc);
  SelectObject(cv.dc, red);
  SetTextColor(cv.dc, RGB(2, 2, 2));
  int l2 = SaveDC(cv.dc);
  SetTextColor(cv.dc, RGB(3, 3, 3));
  SaveDC(cv.dc);
  SetTextColor(cv.dc, RGB(4, 4, 4));
  EXPECT_EQ(l2, l1 + 1);
  EXPECT_TRUE(RestoreDC(cv.dc, -1));
  EXPECT_EQ(GetTextColor(cv.dc), RGB(3, 3, 3));
  EXPECT_TRUE(RestoreDC(cv.dc, l2));
  EXPECT_EQ(GetTextColor(cv.dc), RGB(2, 2, 2));
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), red);
  EXPECT_FALSE(RestoreDC(cv.dc, l2));  // that level is gone
  EXPECT_TRUE(RestoreDC(cv.dc, -1));
  EXPECT_EQ(GetTextColor(cv.dc), RGB(1, 1, 1));
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(RestoreDC(cv.dc, -1));
  EXPECT_FALSE(RestoreDC(cv.dc, 0));
  EXPECT_TRUE(DeleteObject(red));
}

struct MapCase {
  int mode;
  SIZE winExt, vpExt;
  POINT winOrg, vpOrg;
  POINT in, out;
};

TEST(DC, MappingModesTransformBothWays) {
  const MapCase cases[] = {
      {MM_TEXT, {0, 0}, {0, 0}, {10, 20}, {1, 2}, {15, 25}, {6, 7}},
      {MM_ANISOTROPIC, {100, 100}, {200, 50}, {0, 0}, {10, 10}, {30, 40}, {70, 30}},
      {MM_ANISOTROPIC, {100, -100}, {300, 300}, {50, 0}, {0, 0}, {60, 10}, {30, -30}},
      {MM_ISOTROPIC, {100, 100}, {400, 200}, {0, 0}, {0, 0}, {10, 10}, {20, 20}},  // the smaller scale wins
      {MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -508}, {96, 192}},         // 0.1 mm, y up
      {MM_TWIPS, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1440, 720}, {96, -48}},
  };
  for (const MapCase& c : cases) {
    Canvas cv(4, 4);
    SetMapMode(cv.dc, c.mode);
    if (c.winExt.cx) SetWindowExtEx(cv.dc, c.winExt.cx, c.winExt.cy, nullptr);
    if (c.vpExt.cx) SetViewportExtEx(cv.dc, c.vpExt.cx, c.vpExt.cy, nullptr);
    SetWindowOrgEx(cv.dc, c.winOrg.x, c.winOrg.y, nullptr);
    SetViewportOrgEx(cv.dc, c.vpOrg.x, c.vpOrg.y, nullptr);
    POINT p = c.in;
    LPtoDP(cv.dc, &p, 1);
    EXPECT_EQ(p.x, c.out.x) << "mode " << c.mode;
    EXPECT_EQ(p.y, c.out.y) << "mode " << c.mode;
    DPtoLP(cv.dc, &p, 1);
    EXPECT_EQ(p.x, c.in.x);
    EXPECT_EQ(p.y, c.in.y);
  }
}

TEST(DC, DrawingFollowsTheMapping) {
  Canvas cv(20, 20);
  SetMapMode(cv.dc, MM_ANISOTROPIC);
  SetWindowExtEx(cv.dc, 10, 10, nullptr);
  SetViewportExtEx(cv.dc, 20, 20, nullptr);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(cv.dc, 1, 1, 5, 4);  // device 2,2 .. 10,8, one less for the null pen
  EXPECT_EQ(cv.InkCount(), 7 * 5);
  EXPECT_TRUE(cv.Ink(2, 2));
  EXPECT_FALSE(cv.Ink(9, 2));
  RECT box;
  GetClipBox(cv.dc, &box);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
}

TEST(DC, ObjectLifetimeAndStaleHandles) {
  Canvas cv(4, 4);
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(b, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  EXPECT_EQ(GetObjectType(b), static_cast<DWORD>(OBJ_BRUSH));
  HGDIOBJ old = SelectObject(cv.dc, b);
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
  // Deleting a selected brush waits until it is deselected.
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetObjectType(b), static_cast<DWORD>(OBJ_BRUSH));
  SelectObject(cv.dc, old);
  EXPECT_EQ(GetObjectType(b), 0u);
  EXPECT_EQ(SelectObject(cv.dc, b), nullptr);
  // A new object does not take over the stale handle.
  HBRUSH c = CreateSolidBrush(RGB(9, 9, 9));
  EXPECT_NE(c, b);
  EXPECT_EQ(GetObject(b, sizeof(lb), &lb), 0);
  DeleteObject(c);
  // Stock objects cannot be destroyed.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  LOGPEN lp{};
  HPEN pen = CreatePen(PS_DASH, 0, RGB(4, 5, 6));
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, RGB(4, 5, 6));
  DeleteObject(pen);
}

// Two threads' DCs select one pen, as the splash's thread and the UI thread select stock and
// shared objects: no selection is lost, and a pen deleted while both hold it is freed exactly
// once, by whichever lets go last.
TEST(DC, TwoThreadsSelectAndDeleteOnePen) {
  auto start = [](const auto& body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) threads.emplace_back(body);
    return threads;
  };
  HPEN busy = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  for (auto& t : start([&] {
         HDC dc = CreateCompatibleDC(nullptr);
         for (int i = 0; i < 20000; ++i) SelectObject(dc, SelectObject(dc, busy));
         DeleteDC(dc);
       }))
    t.join();
  // Nothing holds it now: it goes at once.
  EXPECT_TRUE(DeleteObject(busy));
  EXPECT_EQ(GetObjectType(busy), 0u);

  for (int round = 0; round < 200; ++round) {
    HPEN pen = CreatePen(PS_DASH, 0, RGB(4, 5, 6));
    std::barrier held(3), go(3);
    std::vector<std::thread> threads = start([&] {
      // Each thread draws on a picture of its own, as the splash and the UI thread do.
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP own = CreateBitmap(4, 4, 1, 32, nullptr);
      HGDIOBJ oldBitmap = SelectObject(dc, own);
      HGDIOBJ old = SelectObject(dc, pen);
      held.arrive_and_wait();
      go.arrive_and_wait();
      MoveToEx(dc, 0, 0, nullptr);
      LineTo(dc, 3, 0);
      SelectObject(dc, old);
      SelectObject(dc, oldBitmap);
      DeleteObject(own);
      DeleteDC(dc);
    });
    held.arrive_and_wait();
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN)) << "freed while selected";
    go.arrive_and_wait();
    for (auto& t : threads) t.join();
    ASSERT_EQ(GetObjectType(pen), 0u) << "kept after the last DC let go, round " << round;
  }
}

// Calls that alternate between DCs, as a grid painting into a memory DC and blitting to its
// window does, each reach their own DC and what it has selected now; a deleted DC's handle is
// refused even right after it was used, and a DC made in its place does not answer for it.
TEST(DC, CallsAlternatingBetweenDCsReachEachOnesCurrentState) {
  Canvas a(4, 1), b(4, 1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT px0{0, 0, 1, 1}, px1{1, 0, 2, 1}, px2{2, 0, 3, 1}, px3{3, 0, 4, 1};
  HGDIOBJ oldA = SelectObject(a.dc, red);
  HGDIOBJ oldB = SelectObject(b.dc, blue);
  PatBlt(a.dc, px0.left, 0, 1, 1, PATCOPY);
  PatBlt(b.dc, px0.left, 0, 1, 1, PATCOPY);
  // Selections swapped between calls: each DC draws with what it holds now.
  SelectObject(a.dc, blue);
  SelectObject(b.dc, red);
  PatBlt(a.dc, px1.left, 0, 1, 1, PATCOPY);
  PatBlt(b.dc, px1.left, 0, 1, 1, PATCOPY);
  // Colours set on one DC between another's fills stay that DC's.
  SetBkColor(a.dc, RGB(0, 255, 0));
  SetBkColor(b.dc, RGB(9, 9, 9));
  ExtTextOutA(a.dc, 0, 0, ETO_OPAQUE, &px2, nullptr, 0, nullptr);
  ExtTextOutA(b.dc, 0, 0, ETO_OPAQUE, &px2, nullptr, 0, nullptr);
  // A mixing operation is not a plain store: a white fill XORed onto white gives black.
  SetROP2(a.dc, R2_XORPEN);
  HGDIOBJ oldPen = SelectObject(a.dc, GetStockObject(NULL_PEN));
  SelectObject(a.dc, GetStockObject(WHITE_BRUSH));
  Rectangle(a.dc, px3.left, 0, px3.right + 1, 2);  // without a pen: the inside, one pixel
  SelectObject(a.dc, oldPen);
  EXPECT_EQ(a.Color(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(a.Color(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(a.Color(2, 0), RGB(0, 255, 0));
  EXPECT_EQ(a.Color(3, 0), RGB(0, 0, 0));
  EXPECT_EQ(b.Color(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(b.Color(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(b.Color(2, 0), RGB(9, 9, 9));
  EXPECT_EQ(b.Color(3, 0), RGB(255, 255, 255));
  SelectObject(a.dc, oldA);
  SelectObject(b.dc, oldB);

  HDC gone = CreateCompatibleDC(nullptr);
  EXPECT_NE(SetBkColor(gone, RGB(1, 1, 1)), CLR_INVALID);
  ASSERT_TRUE(DeleteDC(gone));
  EXPECT_EQ(SetBkColor(gone, RGB(2, 2, 2)), CLR_INVALID);
  HDC next = CreateCompatibleDC(nullptr);
  EXPECT_NE(next, gone);
  EXPECT_EQ(SetBkColor(gone, RGB(3, 3, 3)), CLR_INVALID);
  EXPECT_EQ(GetBkColor(next), RGB(255, 255, 255));
  DeleteDC(next);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(DC, MemoryDCsAndBitmapSelection) {
  HDC mem = CreateCompatibleDC(nullptr);
  // A fresh memory DC holds a 1x1 monochrome bitmap, so "compatible" bitmaps are monochrome.
  HBITMAP mono = CreateCompatibleBitmap(mem, 8, 8);
  BITMAP bm{};
  GetObject(mono, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  Canvas screen(2, 2);
  HBITMAP color = CreateCompatibleBitmap(screen.dc, 8, 8);
  GetObject(color, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 8);
  HGDIOBJ old = SelectObject(mem, color);
  ASSERT_NE(old, nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, color), nullptr);  // one DC at a time
  EXPECT_FALSE(DeleteObject(color));              // still selected
  SetPixel(mem, 3, 4, RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(mem, 3, 4), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(mem, 8, 0), CLR_INVALID);
  SelectObject(mem, old);
  EXPECT_TRUE(DeleteObject(color));
  DeleteObject(mono);
  DeleteDC(other);
  DeleteDC(mem);
}

TEST(DC, DeviceCapsOfScreenAndPrinter) {
  Canvas cv(2, 2);
  EXPECT_EQ(GetDeviceCaps(cv.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(cv.dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(cv.dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(cv.dc, TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_TRUE(GetDeviceCaps(cv.dc, RASTERCAPS) & RC_STRETCHBLT);
  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  dm.dmPaperSize = DMPAPER_A4;
  for (short orient : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
    dm.dmOrientation = orient;
    HDC p = CreateDC("WINSPOOL", "PDF", nullptr, &dm);
    ASSERT_NE(p, nullptr);
    int w = GetDeviceCaps(p, PHYSICALWIDTH), h = GetDeviceCaps(p, PHYSICALHEIGHT);
    EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSY), 300);
    EXPECT_EQ(orient == DMORIENT_PORTRAIT ? w : h, 2480);
    EXPECT_EQ(orient == DMORIENT_PORTRAIT ? h : w, 3508);
    EXPECT_EQ(GetDeviceCaps(p, HORZSIZE), orient == DMORIENT_PORTRAIT ? 210 : 297);
    EXPECT_EQ(GetDeviceCaps(p, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(p);
  }
  HDC disp = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(disp, nullptr);
  EXPECT_GT(GetDeviceCaps(disp, HORZRES), 0);
  DeleteDC(disp);
}

}  // namespace
