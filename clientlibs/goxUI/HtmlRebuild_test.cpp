/*
 * Checks the HTML that RebuildHtml writes, mainly that a table span can't reach the engine outside
 * 1 to 100. Pages go through RebuildHtml, and the result is either compared with exact text or
 * parsed again with gumbo, so the span tests judge what a parser sees and not how the markup
 * looks. SpansParsed gathers the span values from that second parse and ExpectSpansWithinBounds
 * judges them. The same pair serves both the hand-written pages and the mutated ones.
 */
#include "clientlibs/goxUI/HtmlRebuild.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <string>
#include <vector>

#include "platform/win32/mutate_testutil.h"

namespace {

using gox::html::RebuildHtml;
using gox::html::SpanValue;

// The colspan and rowspan values a parser (the engine's own) reads from html, on any element.
std::vector<std::string> SpansParsed(const std::string& html) {
  std::vector<std::string> spans;
  GumboOutput* out = gumbo_parse(html.c_str());
  // An explicit stack replaces recursion, so a deeply nested page can't exhaust the call stack.
  // The last child is popped first, so the spans don't come back in document order.
  std::vector<const GumboNode*> todo{out->root};
  while (!todo.empty()) {
    const GumboNode* n = todo.back();
    todo.pop_back();
    // Only element and template nodes carry v.element; reading it from a text or comment node
    // would use the wrong union member.
    if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) continue;
    for (unsigned i = 0; i < n->v.element.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(n->v.element.attributes.data[i]);
      // Gumbo lower-cases attribute names, so COLSPAN in a page matches here too.
      if (std::string(a->name) == "colspan" || std::string(a->name) == "rowspan") spans.push_back(a->value);
    }
    for (unsigned i = 0; i < n->v.element.children.length; ++i) todo.push_back(static_cast<const GumboNode*>(n->v.element.children.data[i]));
  }
  // The tree owns the names and values. The spans were copied into std::string before this point,
  // so they outlive it.
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  return spans;
}

// Every span is a plain number from 1 to 100.
void ExpectSpansWithinBounds(const std::string& html) {
  for (const std::string& v : SpansParsed(html)) {
    // The digit and length tests come first because std::stol throws on text without a number; the
    // && below keeps it from running on such a value.
    const bool plain = !v.empty() && v.size() <= 3 && v.find_first_not_of("0123456789") == std::string::npos;
    EXPECT_TRUE(plain && std::stol(v) >= 1 && std::stol(v) <= 100) << "span \"" << v << "\" in " << html;
  }
}

TEST(HtmlRebuild, SpansFollowTheRulesForNonNegativeIntegers) {
  // A missing, empty, zero, negative or non-numeric value gives 1, and a large one gives 100.
  // Digits are read up to the first other character, so "7px" is 7 and "1e999" is 1. 4294967296 is
  // 2 to the power 32, which would wrap to 0 in 32 bits.
  const struct {
    const char* value;
    long span;
  } cases[] = {{nullptr, 1}, {"", 1},       {"0", 1},    {"00", 1},   {"nan", 1},           {"-3", 1},  {"-0", 1},
               {" 2", 2},    {"\t+3", 3},  {"7px", 7},  {"1e999", 1}, {"4294967296", 100}, {"100", 100}, {"101", 100},
               {"99999999999999999999999", 100}};
  for (const auto& c : cases) EXPECT_EQ(SpanValue(c.value), c.span) << (c.value ? c.value : "(none)");
}

// Every span the engine reads is a number from 1 to 100, whichever way the page writes it and
// whatever markup surrounds it: the engine reads a span of zero before its grid's first column.
TEST(HtmlRebuild, EverySpanTheEngineReadsIsOneToAHundred) {
  // Several pages hide where the live table starts: "<!-->" is already a complete comment,
  // "</stylex>" does not close a style element, and a style inside svg is not raw text. For a
  // repeated attribute the parser keeps the first, here the 0.
  for (const char* page : {
           "<table><tr><td colspan=nan>Q1</td><td rowspan=3>x</td></tr><tr><td>1</td><td>2</td></tr></table>",
           "<table><tr><td colspan>a</td><td rowspan=\"\">b</td><th COLSPAN=0>c</th></tr></table>",
           "<table><tr><td colspan=0 colspan=2>a</td><td rowspan=' -1'>b</td></tr></table>",
           "<div style=\"display:table\"><div style=\"display:table-row\"><div style=\"display:table-cell\" colspan=\"0\">a</div></div></div>",
           "<!--><table><tr><td colspan=0>a</td></tr></table>",
           "<p title='x\"'>a</p><table><tr><td x'=1 colspan=0>a</td></tr></table>",
           "<style>a{}</stylex><table><tr><td colspan=0></style><table><tr><td rowspan=0>b</table>",
           "<svg><style><table><tr><td colspan=0>a</td></tr></table></style></svg>",
           "<textarea><td colspan=0></textarea><table><tr><td colspan=0>b</table><plaintext><table><tr><td colspan=0>a",
       }) {
    const std::string out = RebuildHtml(page);
    // Without this check a page whose table was lost would pass, as there would be no span to
    // judge.
    EXPECT_FALSE(SpansParsed(out).empty()) << out;
    ExpectSpansWithinBounds(out);
    // What the engine parses is what was written: rebuilding again changes nothing.
    EXPECT_EQ(RebuildHtml(out), out) << page;
  }
}

TEST(HtmlRebuild, TablesAndTextAreWrittenWellFormed) {
  // The cases cover the implied tbody and tr, table tags outside a table, quotes escaped in
  // attribute values, dropped script, comment and template, and an attribute dropped because its
  // name holds a quote.
  const struct {
    const char* page;
    const char* body;
  } cases[] = {
      {"<table><td colspan=0>a<td>b</table>", "<table><tbody><tr><td colspan=\"1\">a</td><td>b</td></tr></tbody></table>"},
      {"<table><tr><td>a</tr><caption>c</table>",
       "<table><tbody><tr><td>a</td></tr></tbody><caption>c</caption></table>"},
      {"<tr><td>a", "a"},
      {"a &lt; b&amp;c <a href='/n?id=1&amp;d=\"2\"'>x</a>", "a &lt; b&amp;c <a href=\"/n?id=1&amp;d=&quot;2&quot;\">x</a>"},
      {"<p><script>document.write('<td>')</script><!-- c --><template>t</template>z<br></p>", "<p>z<br></p>"},
      {"<x-y>a</x-y><q5 a\"b=1 data-k=v>b</q5>", "<x-y>a</x-y><q5 data-k=\"v\">b</q5>"},
  };
  for (const auto& c : cases) {
    const std::string out = RebuildHtml(c.page);
    EXPECT_EQ(out, std::string("<html><head></head><body>") + c.body + "</body></html>") << c.page;
  }
}

TEST(HtmlRebuild, DeepTreesKeepTheirTextWithinTheDepth) {
  std::string page;
  for (int i = 0; i < 2000; ++i) page += "<div>";
  page += "deep";
  const std::string out = RebuildHtml(page);
  size_t divs = 0;
  // Stepping on by one character finds each opening tag once, since "<div>" can't overlap itself.
  for (size_t at = out.find("<div>"); at != std::string::npos; at = out.find("<div>", at + 1)) ++divs;
  EXPECT_EQ(divs, gox::html::kMaxDepth - 2);  // html and body are two of the levels
  EXPECT_NE(out.find("deep"), std::string::npos);
}

// The elements a bounded page lays out as their content (by their place in document order, html
// first), its styles and its tables are left out as asked; the content stays.
TEST(HtmlRebuild, OptionsLeaveOutWhatTheyName) {
  using gox::html::RebuildOptions;
  RebuildOptions cells;
  // Places count from 0 and include implied elements, so the tbody that the parser adds takes
  // place 4 and the paragraph after the table, at 7, is kept. In the second page the same set
  // names the div, style and textarea: the div goes, but the other two keep their tags.
  cells.flatten = {3, 4, 5, 6};  // html, head, body, then the table, its body, row and cell
  RebuildOptions noStyles;
  noStyles.authorStyles = false;
  RebuildOptions noTables;
  noTables.tables = false;
  const struct {
    const char* page;
    const RebuildOptions* options;
    const char* body;
  } cases[] = {
      {"<table><tr><td>a</td></tr></table><p>b</p>", &cells, "a<p>b</p>"},
      {"<div><style>p{}</style><textarea>t</textarea></div>", &cells, "<style>p{}</style><textarea>t</textarea>"},
      {"<div><table><tr><td>a<table><tr><td>b</table></table></div>", &noTables, "<div>ab</div>"},
      {"<table><caption>c</caption><tr><th>h</th><td>d</td></tr><col></table>x", &noTables, "chdx"},
      {"<style>p{display:table}</style><link rel=stylesheet href=a.css><p style='display:table' class=k>x</p>", &noStyles,
       "<p class=\"k\">x</p>"},
  };
  for (const auto& c : cases) {
    std::string out = RebuildHtml(c.page, *c.options);
    EXPECT_EQ(out, std::string("<html><head></head><body>") + c.body + "</body></html>") << c.page;
  }
}

TEST(HtmlRebuild, MutatedPagesKeepEverySpanWithinBounds) {
  const std::vector<std::string> samples = {
      "<html><head><title>t&amp;</title><style>td{color:red}</style></head><body><table border=1><thead><tr><th>h"
      "<tbody><tr><td colspan=2>Q1<td rowspan=3 width=50%>x<tr><td>1<td>2</table><ul><li>a<li>b</ul>"
      "<pre>\n\nx</pre><select><option>1<option selected>2</select></body></html>",
      "<form action=\"/q\"><input name=a value='1\"'><textarea name=t>x&lt;y</textarea><p>a<p>b</form>"};
  gox::test::Mutator m(7);
  // The two samples take turns, 200 rounds each. A mutation may remove every span, so an empty
  // list is accepted here.
  for (int i = 0; i < 400; ++i) ExpectSpansWithinBounds(RebuildHtml(m.Mutate(samples[static_cast<size_t>(i) % samples.size()], samples)));
}

}  // namespace
