/*
 * Checks the text helpers on plain ASCII and on Big5 text, where the second byte of a character
 * can look like a separator. The double-byte cases rely on an ANSI code page in which A1 and A5
 * are lead bytes. Expected Chinese texts go through ACP, so they are compared as code-page bytes.
 */
#include "clientlibs/goxUtil/CStrUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/codepage.h"

namespace {

TEST(StrUtil, SubstringsSkipTheSecondByteOfDoubleByteCharacters) {
  // 許 is A5 5C in Big5: its second byte is a backslash.
  const CString xu = ACP("許");
  // Confirms that the conversion gave two bytes; otherwise the backslash case below would prove
  // nothing.
  ASSERT_EQ(xu.GetLength(), 2);
  // The bytes are A1 7C 78 7C 79. A plain byte search would split at index 1, the right answer is
  // index 3.
  const CString withPipeTrail = CString("\xA1\x7C") + "x|y";  // A1 7C is a Big5 character ending in '|'
  const struct {
    CString text;
    char ch;
    CString before, after;
  } cases[] = {
      {"2330.TW", '.', "2330", "TW"},
      {"no-separator", '.', "no-separator", "no-separator"},
      {withPipeTrail, '|', CString("\xA1\x7C") + "x", "y"},
      {xu + "\\a", '\\', xu, "a"},
      {"", ';', "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CStrUtil::GetSubstringBefore(c.text, c.ch), c.before) << c.text.GetString();
    EXPECT_EQ(CStrUtil::GetSubstringAfter(c.text, c.ch), c.after) << c.text.GetString();
  }
}

// Collects fields the way a caller would, with pos starting at 0 and handed back unchanged between
// calls.
std::vector<std::string> Fields(LPCSTR text, char sep) {
  std::vector<std::string> out;
  int pos = 0;
  CString f;
  while (CStrUtil::GetNextField(text, pos, f, sep)) {
    out.push_back(f.GetString());
    // Ends the loop if the position ever stops advancing, so such an error shows up as a failed
    // comparison and not as a hang.
    if (out.size() > 10) break;
  }
  return out;
}

TEST(StrUtil, FieldsAndNamedValues) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Fields("1,2,3", ','), (V{"1", "2", "3"}));
  EXPECT_EQ(Fields("a,", ','), (V{"a", ""}));
  // One separator alone means two empty fields, whereas the empty text below has none.
  EXPECT_EQ(Fields(",", ','), (V{"", ""}));
  EXPECT_EQ(Fields("", ','), V{});
  EXPECT_EQ(Fields("http://a$http://b", '$'), (V{"http://a", "http://b"}));

  const LPCSTR text = "a=user01;b=;c=tok=en;ab=no";
  const struct {
    LPCSTR name;
    BOOL found;
    LPCSTR value;
  } cases[] = {{"a", TRUE, "user01"}, {"b", TRUE, ""}, {"c", TRUE, "tok=en"}, {"d", FALSE, "old"}, {"", FALSE, "old"}};
  for (const auto& c : cases) {
    // Preset so that the rows for "d" and "" can show that a failed lookup leaves the value alone.
    // "b" is found with an empty value, which only the return value tells apart from a missing
    // name.
    CString v = "old";
    EXPECT_EQ(CStrUtil::GetAttr(text, c.name, v), c.found) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
}

TEST(StrUtil, NumbersAndShortTexts) {
  const struct {
    LPCSTR in, out;
  } numbers[] = {{"12.500", "12.5"}, {"3.000", "3"}, {"100", "100"}, {"-0.10", "-0.1"}, {"0.", "0"}, {"1.2.0", "1.2.0"}, {"abc.0", "abc.0"}};
  for (const auto& c : numbers) EXPECT_EQ(CStrUtil::TrimNumberString(c.in), c.out) << c.in;

  const CString eight = ACP("台灣積體電路製造");  // 16 bytes
  const CString nine = ACP("台灣積體電路製造廠");
  EXPECT_EQ(CStrUtil::GetShortText(eight, 16), eight);
  // 18 bytes are over the limit of 16, leaving room for 13. The seventh character would end at
  // byte 14, so six are kept.
  EXPECT_EQ(CStrUtil::GetShortText(nine, 16), CString(ACP("台灣積體電路")) + "...");
  // The leading "a" shifts the characters to odd offsets: 1 + 12 bytes fill the room of 13
  // exactly, and the dots bring the result to 16.
  EXPECT_EQ(CStrUtil::GetShortText(CString("a") + nine, 16), CString("a") + ACP("台灣積體電路") + "...");
  EXPECT_EQ(CStrUtil::GetShortText("abcdefghijklmnopq", 16), "abcdefghijklm...");
}

}  // namespace
