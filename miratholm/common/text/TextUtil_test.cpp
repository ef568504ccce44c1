/*
 * Pins down the edge cases of the text helpers: empty parts, trailing separators, repeated items
 * and a null key. Most tests run on plain strings; only the attribute lookup needs the quote
 * fixture, which supplies real keys.
 */
#include "miratholm/common/text/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/text/QuoteTestSource.h"

namespace {

// Copied into standard strings so that whole lists can be compared in one expectation.
std::vector<std::string> Items(const CStringArray& a) {
  std::vector<std::string> r;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) r.emplace_back(a[i].GetString());
  return r;
}

TEST(TextUtil, WrapAndReplace) {
  CString page;
  WrapHtmlPage("<title>t</title>", "<body>b</body>", &page);
  EXPECT_STREQ("<html><head><title>t</title></head><body>b</body></html>", page);
  CString text = "a-b-c";
  // The replacement contains the searched text, so a count of 2 shows that inserted text is not
  // searched again.
  EXPECT_EQ(2, ReplaceAll(&text, "-", "+-"));
  EXPECT_STREQ("a+-b+-c", text);
  EXPECT_EQ(0, ReplaceAll(&text, "x", "y"));
}

TEST(TextUtil, SplitToInts) {
  struct Case {
    const char* text;
    std::vector<UINT> ints;
  } cases[] = {{"1,,3", {1, 0, 3}}, {"7", {7}}, {"", {}}, {"4,5,", {4, 5}}, {",", {0}}};
  for (const Case& c : cases) {
    CUIntArray a;
    // This leftover must vanish, since SplitToInts empties its output, unlike AppendExtAttrItems.
    a.Add(99);
    SplitToInts(c.text, &a, ',');
    std::vector<UINT> got(a.GetData(), a.GetData() + a.GetSize());
    EXPECT_EQ(c.ints, got) << c.text;
  }
}

TEST(TextUtil, ExtAttrItems) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {{"A,B,A", {"kept", "A", "B"}},
               {"AB,A", {"kept", "AB"}},  // A occurs inside the kept "AB,"
               {"X", {"kept", "X"}},
               {"", {"kept"}}};
  for (const Case& c : cases) {
    CStringArray a;
    a.Add("kept");  // the list is appended to, not emptied
    AppendExtAttrItems(c.text, &a);
    EXPECT_EQ(c.items, Items(a)) << c.text;
  }
}

class TextUtilKeyTest : public mira::test::QuoteTest {};

TEST_F(TextUtilKeyTest, ExtAttrListOfAKey) {
  CStringArray a;
  GetExtAttrList(nullptr, &a);
  EXPECT_EQ(0, a.GetSize());
  GetExtAttrList(Key("2330.TW"), &a);  // the library has no such attribute for it
  EXPECT_EQ(0, a.GetSize());
}

}  // namespace
