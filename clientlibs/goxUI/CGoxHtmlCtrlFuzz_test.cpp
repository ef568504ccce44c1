// Pages from the network and news articles are anyone's text: mutated pages and pages nested as
// deep as a hostile server likes are laid out and painted, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "platform/win32/mutate_testutil.h"

namespace {

class Refusing : public CGoxHtmlCtrl {
 public:
  BOOL OnBeforeNavigate(LPCSTR) override { return FALSE; }
};

class HtmlFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
    ASSERT_TRUE(html.Create(&top, CRect(0, 0, 320, 240), 10));
  }
  void TearDown() override { top.DestroyWindow(); }
  void Show(const std::string& page) {
    html.SetHtml(page.c_str(), "http://fuzz.invalid/page.html");
    top.UpdateWindow();
    html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  }
  CWnd top;
  Refusing html;
};

// The layout's cost grows with the square of the depth: 20 000 levels would take hours.
TEST_F(HtmlFuzz, DeeplyNestedPagesAreShownInTime) {
  for (const char* tag : {"div", "table", "b", "ul"}) {
    std::string page = "<html><body>";
    for (int i = 0; i < 20000; ++i) page += std::string("<") + tag + ">";
    page += "deep";
    Show(page);
  }
}

TEST_F(HtmlFuzz, MutatedArticlesAreShown) {
  const std::vector<std::string> samples = {
      "<html><head><style>body{background:#101010;color:#e0e0e0;font-size:15px}</style></head><body>"
      "<DIV id=z-sjn><p><b>\xe5\x8f\xb0\xe7\xa9\x8d\xe9\x9b\xbb</b> 2330 revenue 1,234,567</p>"
      "<table border=1><tr><td colspan=2>Q1</td><td rowspan=3 width=50%>x</td></tr><tr><td>1</td><td>2</td></tr></table>"
      "<a href=\"http://example.invalid/n?id=1&amp;d=20240102\">more</a><br><img src=\"a.png\" width=10 height=10></DIV>"
      "</body></html>",
      "<form action=\"/q\"><input name=a value=1><select name=s><option>1<option selected>2</select>"
      "<textarea name=t rows=3>x</textarea><input type=submit value=go></form>"};
  gox::test::Mutator m(83);
  for (int i = 0; i < 150; ++i) Show(m.Mutate(samples[static_cast<size_t>(i) % samples.size()], samples));
}

// A span that is no number, empty or zero spans one cell: the engine, handed a span of zero,
// reads before its grid's first column (the first page is the mutated article that did so).
TEST_F(HtmlFuzz, CellsSpanningNoColumnAreShown) {
  for (const char* page : {
           "<html><head><style>body{background:#101010;color:#e0e0e0;font-size:15px}</style></head><body>"
           "<DIV id=z-sjn><p><b>\xe5\x8f\xb0\xe7\xa9\x8d\xe9\x9b\xbb</b> 2330 revenue 1,234,567< 1,234,567< 1,234,567</p>"
           "<table border=1><tr><td colspan=nan>Q1</td><td rowspan=3 width=50%>x</td></tr><tr><td>1</td><td>2</td></tr></table>"
           "<a href=\"http://example.invalid/n?id=1&amp;d=20240102\">more</a><br><img src=\"a.png\" width=10 height=10></DIV>"
           "</body></html>",
           "<table><tr><td colspan=0>a</td></tr><tr><td rowspan=0>b</td><td colspan>c</td><td colspan=\"\">d</td></tr></table>",
           "<!--><table><tr><td colspan=0>a</td></tr></table>",
           "<div style=\"display:table\"><div style=\"display:table-row\"><div style=\"display:table-cell\" colspan=0>a</div></div></div>",
       })
    Show(page);
}

// Sizes at the ends of the integers: cells spanning billions of columns or rows, borders and fonts
// of -2147483648 pixels are shown within bounds of memory and arithmetic.
TEST_F(HtmlFuzz, ExtremeSizesAreShownWithinBounds) {
  for (const char* page : {
           "<table><tr><td colspan=2147483647>a</td></tr></table>",
           "<table><tr><td colspan=-2147483649>a</td><td>b</td></tr></table>",
           "<table><tr><td rowspan=\"99999999\">a</td></tr><tr><td>b</td></tr></table>",
           "<table><tr><td COLSPAN = '+4000000000000'>a</td></tr></table>",
           "<div style=\"border:-2147483648px solid red;width:10px;height:10px\">a</div>",
           "<p style=\"font-size:-2147483648px\">a</p><p style=\"font-size:2147483647px\">b</p>",
       })
    Show(page);
}

}  // namespace
