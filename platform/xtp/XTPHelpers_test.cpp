// The registry manager over the platform registry, and the drawing helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTRegistryManager.h"
#include "platform/xtp/XTControls.h"  // compiled here: the toolkit names over the common controls
#include "platform/xtp/XTPDrawHelpers.h"
#include "platform/xtp/XTPImageHelpers.h"

namespace {

class CHelpersApp : public CWinApp {
 public:
  CHelpersApp() : CWinApp("XtpHelpers") {}
};

// A subclass that reads through its own section key, as programs narrow the access rights.
class CCountingManager : public CXTRegistryManager {
 public:
  int opened = 0;
  using CXTRegistryManager::CXTRegistryManager;
  // Counts the call and then defers to the base, so the test can tell whether the base's own
  // operations go through this virtual method.
  HKEY GetSectionKey(LPCTSTR lpszSection) override {
    ++opened;
    return CXTRegistryManager::GetSectionKey(lpszSection);
  }
};

TEST(RegistryManagerTest, ValuesRoundTripUnderTheApplicationsKeyAndFailuresKeepDefaults) {
  {
    // Scoped so that it is gone before the application object below comes into being.
    CXTRegistryManager none;  // no application: every operation fails
    DWORD v = 5;
    EXPECT_FALSE(none.WriteProfileDword("S", "E", 1));
    EXPECT_FALSE(none.GetProfileDword("S", "E", &v));
    // The 5 put in beforehand must survive, which shows that a failed read leaves the caller's
    // variable alone.
    EXPECT_EQ(v, 5u);
    EXPECT_STREQ(none.GetProfileString("S", "E", "dflt"), "dflt");
  }
  CHelpersApp app;
  app.SetRegistryKey("XtpTest");
  CCountingManager reg;
  EXPECT_TRUE(reg.WriteProfileDword("Settings\\Quote", "Refresh", 300));
  EXPECT_TRUE(reg.WriteProfileString("Settings\\Quote", "Font", "MingLiU"));
  // The leading zero byte would cut the data short if it were handled as text, and 0xFF shows that
  // the high bit survives.
  BYTE blob[] = {0, 1, 0xFF};
  EXPECT_TRUE(reg.WriteProfileBinary("Settings\\Quote", "Blob", blob, 3));
  DWORD v = 0;
  EXPECT_TRUE(reg.GetProfileDword("Settings\\Quote", "Refresh", &v));
  EXPECT_EQ(v, 300u);
  EXPECT_EQ(reg.GetProfileInt("Settings\\Quote", "Refresh", 1), 300u);
  EXPECT_STREQ(reg.GetProfileString("Settings\\Quote", "Font"), "MingLiU");
  // A text is not a number: the read fails and keeps the default.
  v = 9;
  EXPECT_FALSE(reg.GetProfileDword("Settings\\Quote", "Font", &v));
  EXPECT_EQ(v, 9u);
  BYTE* data = nullptr;
  UINT n = 0;
  ASSERT_TRUE(reg.GetProfileBinary("Settings\\Quote", "Blob", &data, &n));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(data[2], 0xFF);
  // The read hands over an array that the caller must free with delete[].
  delete[] data;
  CStringArray names;
  CDWordArray types;
  // Refresh, Font and Blob make three; the overload without arrays must give the same count.
  EXPECT_EQ(reg.EnumValues("Settings\\Quote", &names, &types), 3);
  EXPECT_EQ(reg.EnumValues("Settings\\Quote", nullptr), 3);
  // The first value listed is expected to be Refresh, the first one written.
  EXPECT_EQ(types[0], static_cast<DWORD>(REG_DWORD));
  CStringArray keys;
  // Settings was never written to directly: it exists as the parent of Quote, its single subkey.
  EXPECT_EQ(reg.EnumKeys("Settings", keys), 1);
  EXPECT_STREQ(keys[0], "Quote");
  EXPECT_TRUE(reg.DeleteValue("Settings\\Quote", "Font"));
  EXPECT_STREQ(reg.GetProfileString("Settings\\Quote", "Font", "gone"), "gone");
  // Thirteen operations were called on reg above, so a count over ten shows that the base class
  // opens its sections through the override.
  EXPECT_GT(reg.opened, 10);
  // The application object sees the same values.
  EXPECT_EQ(app.GetProfileInt("Settings\\Quote", "Refresh", 0), 300u);
}

class DrawHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    // A new memory DC holds only a one-pixel monochrome bitmap, so a 40 by 30 colour surface is
    // selected in for the tests to draw on and read back.
    bmp_ = ::CreateCompatibleBitmap(screen, 40, 30);
    ::ReleaseDC(nullptr, screen);
    // Kept for TearDown, because a bitmap has to be selected out of its DC before it can be
    // deleted.
    old_ = ::SelectObject(dc_, bmp_);
    ::PatBlt(dc_, 0, 0, 40, 30, WHITENESS);
  }
  void TearDown() override {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bmp_);
    ::DeleteDC(dc_);
  }
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

TEST_F(DrawHelpersTest, TheBufferReachesTheTargetWhenItGoesUnlessDiscarded) {
  {
    CXTPBufferDC buf(dc_, CRect(10, 5, 30, 25));
    // Covers x 12 to 15 and y 7 to 10, so the probe at (13, 8) lies inside the fill, while (20,
    // 20) lies in the buffer but outside it.
    buf.FillSolidRect(12, 7, 4, 4, RGB(255, 0, 0));  // the target's coordinates
    EXPECT_EQ(::GetPixel(dc_, 13, 8), RGB(255, 255, 255));  // not yet
    EXPECT_EQ(buf.GetPixel(20, 20), RGB(255, 255, 255));     // starts as the target
  }
  // The end of the block destroyed the buffer, and that is what copies it to the target.
  EXPECT_EQ(::GetPixel(dc_, 13, 8), RGB(255, 0, 0));
  {
    CXTPBufferDC buf(dc_, CRect(0, 0, 40, 30));
    buf.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 255));
    buf.Discard();
  }
  // The blue fill covered the whole target, so a pixel still white means that nothing of the
  // buffer was copied.
  EXPECT_EQ(::GetPixel(dc_, 1, 1), RGB(255, 255, 255));
  {
    CDC* target = CDC::FromHandle(dc_);
    // Nothing is drawn into it, so the green found afterwards can only be the background colour
    // given here.
    CXTMemDC mem(target, CRect(0, 0, 5, 5), RGB(0, 128, 0));
  }
  EXPECT_EQ(::GetPixel(dc_, 2, 2), RGB(0, 128, 0));
}

TEST_F(DrawHelpersTest, PensAndBrushesAreRestoredAndGradientsRunBetweenTheirColours) {
  // The handles selected before the block are compared again after it, when the destructors have
  // put them back.
  HGDIOBJ pen = ::GetCurrentObject(dc_, OBJ_PEN);
  HGDIOBJ brush = ::GetCurrentObject(dc_, OBJ_BRUSH);
  {
    CXTPPenDC p(dc_, RGB(1, 2, 3));
    CXTPBrushDC b(dc_, RGB(4, 5, 6));
    EXPECT_NE(::GetCurrentObject(dc_, OBJ_PEN), pen);
    ::MoveToEx(dc_, 0, 0, nullptr);
    ::LineTo(dc_, 5, 0);
    EXPECT_EQ(::GetPixel(dc_, 2, 0), RGB(1, 2, 3));
  }
  EXPECT_EQ(::GetCurrentObject(dc_, OBJ_PEN), pen);
  EXPECT_EQ(::GetCurrentObject(dc_, OBJ_BRUSH), brush);
  CDC* dc = CDC::FromHandle(dc_);
  CXTPDrawHelpers::GradientFill(dc, CRect(0, 0, 40, 30), RGB(0, 0, 0), RGB(200, 100, 0), FALSE);
  EXPECT_EQ(::GetPixel(dc_, 20, 0), RGB(0, 0, 0));
  // The last of the 30 rows need only come near the end colour's red of 200, so the check allows
  // for the rounding of the steps.
  COLORREF bottom = ::GetPixel(dc_, 20, 29);
  EXPECT_GT(GetRValue(bottom), 180);
  EXPECT_EQ(::GetPixel(dc_, 0, 15), ::GetPixel(dc_, 39, 15));  // vertical: rows are even
  // Halfway, each channel is the mean of the two: (200+0)/2 = 100, (0+200)/2 = 100 and (100+0)/2 =
  // 50.
  EXPECT_EQ(CXTPDrawHelpers::BlendColors(RGB(200, 0, 100), RGB(0, 200, 0), 0.5), RGB(100, 100, 50));
  EXPECT_EQ(CXTPClientRect(static_cast<HWND>(nullptr)), CRect(0, 0, 0, 0));
}

// A bitmap turned into an icon loses its top-left colour; the icon object draws it at a size.
TEST_F(DrawHelpersTest, ABitmapBecomesAnIconWithoutItsCornerColourAndDrawsAtItsSize) {
  HDC mem = ::CreateCompatibleDC(dc_);
  HBITMAP bmp = ::CreateCompatibleBitmap(dc_, 8, 8);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  // FillRect leaves out the right and bottom edges, so the blue dot covers pixels 2 to 5 each way
  // and a magenta border two pixels wide stays around it.
  RECT all = {0, 0, 8, 8}, dot = {2, 2, 6, 6};
  HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255)), blue = ::CreateSolidBrush(RGB(0, 0, 200));
  ::FillRect(mem, &all, magenta);
  ::FillRect(mem, &dot, blue);
  ::DeleteObject(magenta);
  ::DeleteObject(blue);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  // The bitmap has been selected out of mem by now; GetTransparentColor selects it into a DC of
  // its own, and a bitmap can be in only one DC at a time.
  CXTPTransparentBitmap tb(bmp);
  EXPECT_EQ(tb.GetTransparentColor() & 0xFFFFFF, RGB(255, 0, 255));
  CXTPImageManagerIcon icon(7001, 8, 8);
  // The icon object owns the new icon from here on, while the bitmap stays the test's and is
  // deleted at the end.
  icon.SetIcon(tb.ConvertToIcon());
  ASSERT_NE(icon.GetIcon(), nullptr);
  CDC* dc = CDC::FromHandle(dc_);
  icon.Draw(dc, CPoint(10, 10));
  // Target (13, 13) is icon pixel (3, 3), inside the dot, and (10, 10) is icon pixel (0, 0), in
  // the masked border.
  EXPECT_EQ(::GetPixel(dc_, 13, 13), RGB(0, 0, 200));
  EXPECT_EQ(::GetPixel(dc_, 10, 10), RGB(255, 255, 255)) << "the corner colour shows what lay beneath";
  icon.Draw(dc, CPoint(20, 10), CSize(16, 16));
  // At 16 by 16 the dot covers offsets 4 to 11, so offset (7, 7) is blue; at the icon's own size
  // that offset would be the transparent corner.
  EXPECT_EQ(::GetPixel(dc_, 27, 17), RGB(0, 0, 200)) << "drawn twice as large";
  ::DeleteObject(bmp);
}

// A 2x2 bitmap file of 24 or 32 bits a pixel, each pixel's bytes blue, green, red (and alpha).
void WriteBitmap(const std::string& path, int bits, uint8_t alpha) {
  const size_t stride = 8;  // 2 pixels of 4 bytes, or of 3 bytes padded to a multiple of 4
  std::vector<uint8_t> px;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      px.insert(px.end(), {0x20, 0x40, 0x80});
      if (bits == 32) px.push_back(alpha);
    }
    while (px.size() % stride) px.push_back(0);
  }
  // Writes the lowest byte first, as the format wants: 70 in four bytes becomes 46 00 00 00 in
  // hexadecimal.
  auto put = [](std::vector<uint8_t>& v, uint32_t n, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(n >> (8 * i)));
  };
  std::vector<uint8_t> f = {'B', 'M'};
  // The file header of 14 bytes and the info header of 40 make 54, which is also the offset of the
  // pixels; with two rows of 8 bytes the file is 70 bytes long.
  put(f, static_cast<uint32_t>(54 + px.size()), 4);
  put(f, 0, 4);
  put(f, 54, 4);
  put(f, 40, 4);
  put(f, 2, 4);
  // A positive height means the rows run from the bottom up, which makes no difference here
  // because the pixels are all alike.
  put(f, 2, 4);
  put(f, 1, 2);
  put(f, static_cast<uint32_t>(bits), 2);
  put(f, 0, 4);
  put(f, static_cast<uint32_t>(px.size()), 4);
  for (int i = 0; i < 4; ++i) put(f, 0, 4);
  f.insert(f.end(), px.begin(), px.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

TEST(ImageManagerTest, OnlyABitmapWithAnAlphaChannelOfItsOwnIsAnAlphaBitmapResource) {
  std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/xtp-alpha-XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer
  // and leaves the final name in dir.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  std::filesystem::create_directories(dir + "/bitmaps");
  WriteBitmap(dir + "/bitmaps/9001.bmp", 32, 0x80);
  WriteBitmap(dir + "/bitmaps/9002.bmp", 32, 0);  // 32 bits, but no alpha in them
  WriteBitmap(dir + "/bitmaps/9003.bmp", 24, 0);
  std::ofstream(dir + "/bitmaps/9004.bmp") << "not a bitmap";
  GdiSetResourceDir(dir.c_str());
  struct Case {
    UINT id;
    BOOL alpha;
  };
  // No file is written for 9005, so the last two cases cover unreadable content and a missing
  // resource; both must answer FALSE rather than fail.
  for (const Case& c : {Case{9001, TRUE}, Case{9002, FALSE}, Case{9003, FALSE}, Case{9004, FALSE}, Case{9005, FALSE}})
    EXPECT_EQ(CXTPImageManager::IsAlphaBitmapResource(c.id), c.alpha) << c.id;
  GdiSetResourceDir("");
  std::filesystem::remove_all(dir);
}

}  // namespace
