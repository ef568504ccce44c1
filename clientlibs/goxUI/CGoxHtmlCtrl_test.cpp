#include "clientlibs/goxUI/CGoxHtmlCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class CRecordingHtml : public CGoxHtmlCtrl {
 public:
  std::string asked;
  BOOL OnBeforeNavigate(LPCSTR url) override {
    asked = url;
    return FALSE;
  }
};

class Html : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
    ASSERT_TRUE(html.Create(&top, CRect(0, 0, 320, 240), 10));
    const char* src = getenv("GOX_SOURCE_DIR");
    resources = std::string(src ? src : ".") + "/resources/";
  }
  void TearDown() override { top.DestroyWindow(); }
  COLORREF At(int x, int y) {
    HDC dc = ::GetDC(html.m_hWnd);
    COLORREF c = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(html.m_hWnd, dc);
    return c;
  }
  int Count(int x0, int y0, int x1, int y1, COLORREF c) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += At(x, y) == c;
    return n;
  }
  CWnd top;
  CRecordingHtml html;
  std::string resources;
};

TEST_F(Html, ASmallPageRendersTextTableImageAndLink) {
  const std::string page =
      "<html><head><title>Quotes</title></head><body style=\"margin:0\">"
      "<p style=\"margin:0;height:20px\">Text</p>"
      "<table style=\"border-spacing:0\"><tr>"
      "<td style=\"width:50px;height:30px;background:#00ff00;border:2px solid #ff0000\">A</td>"
      "<td style=\"width:50px;height:30px;background:#0000ff\">B</td></tr></table>"
      "<img src=\"bitmaps/55.png\" style=\"display:block\">"
      "<a href=\"detail.html\" style=\"display:block;height:20px;background:#ffff00\">more</a>"
      "</body></html>";
  ASSERT_TRUE(html.SetHtml(page.c_str(), (resources + "index.html").c_str()));
  top.UpdateWindow();
  EXPECT_EQ(html.GetTitle(), "Quotes");
  // Text: some dark pixels in the first line.
  EXPECT_GT(Count(0, 0, 40, 20, RGB(0, 0, 0)), 5);
  // The first cell: red border, green inside; the second cell blue.
  EXPECT_EQ(At(1, 21), RGB(255, 0, 0));
  EXPECT_EQ(At(20, 35), RGB(0, 255, 0));
  EXPECT_EQ(At(80, 35), RGB(0, 0, 255));
  // The image below the table (row 20 + 34 of the table): its up arrow in cell 3 is blue.
  EXPECT_GT(Count(48, 54, 64, 70, RGB(0, 64, 160)), 10) << "the picture of bitmap 55";
  // The link's yellow block, and a click on it asks to open the address next to the page.
  EXPECT_EQ(At(200, 75), RGB(255, 255, 0));
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 75));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 75));
  EXPECT_EQ(html.asked, resources + "detail.html");
  EXPECT_GT(html.GetPageHeight(), 80);
}

TEST_F(Html, FilesOpenByPathAndMissingOnesKeepThePage) {
  ASSERT_TRUE(html.SetHtml("<body style=\"margin:0;background:#123456\">x</body>"));
  EXPECT_FALSE(html.Navigate((resources + "no-such-page.html").c_str()));
  top.UpdateWindow();
  EXPECT_EQ(At(200, 200), RGB(0x12, 0x34, 0x56)) << "the page stays";
  EXPECT_FALSE(html.Navigate(""));
}

}  // namespace
