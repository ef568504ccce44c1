#include "miratholm/common/style/PrintHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "platform/mfc/CTime.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"

namespace {

// The columns of the header band that hold ink, of a header drawn with title on a white page.
std::vector<bool> InkedColumns(const CString& title, int* width) {
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC mem;
  EXPECT_TRUE(mem.CreateCompatibleDC(&screen));
  const int w = mem.GetDeviceCaps(HORZRES), h = mem.GetDeviceCaps(VERTRES);
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, w, h));
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  DrawPrintHeaderFooter(nullptr, &mem, title, 1, 12, "2027/1/1 09:30:00");
  mem.SelectObject(old);
  ::ReleaseDC(nullptr, screen.Detach());
  const GdiSurface* pic = GdiGetBitmapSurface(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
  std::vector<bool> inked(static_cast<size_t>(w), false);
  if (pic == nullptr) return inked;
  for (int y = 30; y < 200 && y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((pic->Row(y)[x] & 0xFFFFFF) != 0xFFFFFF) inked[static_cast<size_t>(x)] = true;
  *width = w;
  return inked;
}

// A title of any length keeps to its own part of the band: the page number on the right is drawn
// as it is without a title, and blank page lies between the two.
TEST(PrintHeader, TheTitleNeverRunsIntoThePageNumber) {
  SetResourceLanguage("zh-TW");
  GetFontMgr()->Init();
  const std::string number = PrintPageNumberText(1, 12).GetString();
  EXPECT_NE(number.find("1 / 12"), std::string::npos) << number;
  int width = 0;
  const std::vector<bool> alone = InkedColumns("", &width);
  ASSERT_GT(width, 400);
  size_t numberStart = alone.size();
  for (size_t x = 0; x < alone.size(); ++x)
    if (alone[x]) {
      numberStart = x;
      break;
    }
  ASSERT_LT(numberStart, alone.size()) << "the page number is drawn";
  EXPECT_GT(numberStart, alone.size() / 2) << "on the right";
  CString longTitle = "Miratholm - quotes connected / trades connected / order host connected ";
  for (int i = 0; i < 4; ++i) longTitle += longTitle;
  const std::vector<bool> titled = InkedColumns(longTitle, &width);
  for (size_t x = numberStart; x < titled.size(); ++x) ASSERT_EQ(titled[x], alone[x]) << "column " << x;
  size_t titleEnd = 0;
  for (size_t x = 0; x < numberStart; ++x)
    if (titled[x]) titleEnd = x;
  EXPECT_GT(titleEnd, 150u) << "the title is drawn";
  EXPECT_LT(titleEnd + 8, numberStart) << "with blank page before the number";
}

// The footer's time reads as the server's clock, as every time the program shows does, not the
// machine's: with the server 5 h 17 min ahead of the machine the printed time is that much later;
// without a server clock it is the machine's local time.
TEST(PrintHeader, TheTimeOfPrintingIsTheServersClock) {
  auto text = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    CString s;
    s.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour % 12, tm.tm_min, tm.tm_sec);
    return std::string(s);
  };
  HalpFini();
  const std::time_t when = 1798763400;  // a fixed moment: only the clocks' gap matters
  EXPECT_EQ(std::string(PrintTimeText(CTime(when))), text(when));
  constexpr int kAhead = 5 * 3600 + 17 * 60;
  ASSERT_TRUE(HalpSetServerTime(static_cast<long long>(std::time(nullptr)) + kAhead, 0));
  // The clock may pass a second between the two readings.
  const std::string printed(PrintTimeText(CTime(when)));
  EXPECT_TRUE(printed == text(when + kAhead) || printed == text(when + kAhead + 1)) << printed << " / " << text(when + kAhead);
  HalpFini();
}

}  // namespace
