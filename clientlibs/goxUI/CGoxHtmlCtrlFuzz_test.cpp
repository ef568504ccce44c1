// Pages from the network and news articles are anyone's text: mutated pages and pages nested as
// deep as a hostile server likes are laid out and painted, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/HtmlRebuild.h"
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

// Each level of tables within tables, whether the markup or the style makes them tables, costs
// the layout about three times over: pages of a few hundred bytes nested twenty levels would hold
// the program for a minute. Such a page keeps its outer tables, shows the deeper ones as their
// content and is laid out within the bounds.
TEST_F(HtmlFuzz, TablesNestedPastTheLayoutsBoundsShowTheirText) {
  auto nest = [](const char* style, const char* open, int levels) {
    std::string page = std::string("<html><head><style>") + style + "</style></head><body>";
    for (int i = 0; i < levels; ++i) page += open;
    return page + "deep";
  };
  const struct {
    const char* what;
    std::string page;
    size_t depth;  // the nesting kept; 0: as the work allows
  } cases[] = {
      {"tables", nest("", "<table><tr><td>", 18), gox::html::kMaxTableDepth},
      {"tables with sections and captions", nest("", "<table border=1><caption>c</caption><tbody><tr><th>h</th><td>", 18),
       gox::html::kMaxTableDepth},
      {"tables by their style", nest("div{display:table} span{display:table-cell}", "<div><span>", 18),
       gox::html::kMaxTableDepth},
      {"rows without tables by their style", nest("section{display:table-row}", "<section>", 40), 0},
      {"every element an inline table", nest("*{display:inline-table}", "<div><span>a</span><b>bc d</b>", 220), 0},
  };
  for (const auto& c : cases) {
    Show(c.page);
    EXPECT_LE(html.GetTableDepth(), gox::html::kMaxTableDepth) << c.what;
    EXPECT_LE(html.GetLayoutWork(), gox::html::kMaxLayoutWork) << c.what;
    if (c.depth) EXPECT_EQ(html.GetTableDepth(), c.depth) << c.what;
    else EXPECT_GT(html.GetTableDepth(), 1u) << c.what;
    html.SelectAll();
    EXPECT_NE(std::string(html.GetSelectedText().GetString()).find("deep"), std::string::npos) << c.what;
  }
  // Tables nested a few levels, by their tags or their style, are laid out as they are.
  Show("<style>i{display:inline-table}</style><table><tr><td>a<table><tr><td>b<table><tr><td><i>c</i></td></tr></table>"
       "</td></tr></table></td></tr></table>");
  EXPECT_EQ(html.GetTableDepth(), 4u);
  html.SelectAll();
  EXPECT_EQ(html.GetSelectedText(), CString("a\r\nb\r\nc"));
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
