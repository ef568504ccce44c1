/*
 * Checks the text helpers mostly through tables of inputs and expected results. Outputs start with
 * leftover contents, which shows whether a function empties them or leaves them alone as it
 * should. Tests with double-byte text first select code page 950, since the active code page
 * decides which bytes are lead bytes, and so do not depend on the order in which they run.
 */
#include "miratholm/common/text/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/codepage.h"

namespace {

// Both overloads reduce their container to plain strings, so one expected list serves the array
// splitters and the vector splitter alike.
std::vector<std::string> Pieces(const CStringArray& a) {
  std::vector<std::string> r;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) r.emplace_back(a[i].GetString());
  return r;
}
std::vector<std::string> Pieces(const std::vector<CString>& a) {
  std::vector<std::string> r;
  for (const CString& s : a) r.emplace_back(s.GetString());
  return r;
}
using V = std::vector<std::string>;

TEST(StringUtil, Splitters) {
  struct Case {
    const char* text;
    V plain, keepEmpty;
  } cases[] = {
      {",a,,b,", {"a", "b"}, {"", "a", "", "b"}},
      {"a,b", {"a", "b"}, {"a", "b"}},
      {"a", {"a"}, {"a"}},
      {"", {}, {}},
      {",", {}, {""}},
  };
  for (const Case& c : cases) {
    CStringArray a;
    // The leftover element would show up in the comparison if the splitter appended. The later
    // calls reuse the filled containers for the same reason.
    a.Add("left over");
    SplitString(c.text, &a, ',');
    EXPECT_EQ(c.plain, Pieces(a)) << c.text;
    SplitStringKeepEmpty(c.text, &a, ',');
    EXPECT_EQ(c.keepEmpty, Pieces(a)) << c.text;
    std::vector<CString> v{CString("left over")};
    SplitStringToVector(c.text, &v, ',', TRUE);
    EXPECT_EQ(c.plain, Pieces(v)) << c.text;
    SplitStringToVector(c.text, &v, ',', FALSE);
    EXPECT_EQ(c.keepEmpty, Pieces(v)) << c.text;
  }
}

TEST(StringUtil, SplitToUInts) {
  CUIntArray a;
  a.Add(99);
  // The empty piece between the two semicolons is dropped while "x" stays as 0, so four pieces
  // give three numbers.
  SplitStringToUInts("1;x;;3", &a, ';');
  ASSERT_EQ(3, a.GetSize());
  EXPECT_EQ(1u, a[0]);
  EXPECT_EQ(0u, a[1]);
  EXPECT_EQ(3u, a[2]);
  SplitStringToUInts("99999999999", &a, ';');  // saturates rather than wrapping
  ASSERT_EQ(1, a.GetSize());
  EXPECT_EQ(2147483647u, a[0]);
  SplitStringToUInts("", &a, ';');
  EXPECT_EQ(0, a.GetSize());
}

TEST(StringUtil, SeparatorInsideDoubleByteCharacterDoesNotSplit) {
  SetActiveCodePage(950);
  // Big5 0xA55C has the backslash as its trail byte.
  CString text = "a\\\xA5\x5C" "b\\c";
  CStringArray a;
  SplitString(text, &a, '\\');
  // Separators stand at bytes 1 and 5 only; the 0x5C at byte 3 belongs to the character before it.
  // The literals are written in two parts because a hex escape would otherwise take the "b" as
  // another digit.
  EXPECT_EQ((V{"a", "\xA5\x5C" "b", "c"}), Pieces(a));
}

TEST(StringUtil, EscapeAmpersands) {
  SetActiveCodePage(950);
  EXPECT_STREQ("R&&D", EscapeAmpersands("R&D"));
  EXPECT_STREQ("&&&&", EscapeAmpersands("&&"));
  EXPECT_STREQ("plain", EscapeAmpersands("plain"));
  // A double-byte character is copied whole; a "&" after it is still doubled.
  EXPECT_STREQ("\xA4\x40&&", EscapeAmpersands("\xA4\x40&"));
}

TEST(StringUtil, StartsWithNoCase) {
  SetActiveCodePage(950);
  EXPECT_TRUE(StartsWithNoCase("http", "HTTP://x"));
  EXPECT_TRUE(StartsWithNoCase("", "x"));
  EXPECT_TRUE(StartsWithNoCase(nullptr, nullptr));
  EXPECT_FALSE(StartsWithNoCase("x", nullptr));
  // The text ends where the prefix still has its "s", so a text shorter than the prefix fails.
  EXPECT_FALSE(StartsWithNoCase("https", "http"));
  // 0xA461 and 0xA441 differ only in a trail byte that looks like a letter.
  EXPECT_FALSE(StartsWithNoCase("\xA4\x61", "\xA4\x41xyz"));
  // After the pair has matched byte for byte, comparison goes back to ignoring case, so "Z"
  // matches "z".
  EXPECT_TRUE(StartsWithNoCase("\xA4\x61Z", "\xA4\x61zyx"));
}

TEST(StringUtil, ExtractMarkedText) {
  struct Case {
    const char* text;
    const char* marker;
    char end;
    BOOL ok;
    const char* out;
  } cases[] = {
      {"x[M]hello;rest", "[M]", ';', TRUE, "hello"},
      {"x#a#b;c", "#", ';', TRUE, "ab"},          // the second marker is deleted from the piece
      {"x#ab", "#", ';', TRUE, "ab"},             // no end character: to the end of the text
      {"abc", "#", ';', FALSE, "untouched"},
      {"", "#", ';', FALSE, "untouched"},
      {"abc", "", ';', FALSE, "untouched"},
  };
  for (const Case& c : cases) {
    // The preset value makes a write on a failing path visible.
    CString out = "untouched";
    EXPECT_EQ(c.ok, ExtractMarkedText(c.text, c.marker, c.end, &out)) << c.text;
    EXPECT_STREQ(c.out, out) << c.text;
  }
}

TEST(StringUtil, ByteClasses) {
  SetActiveCodePage(950);
  EXPECT_TRUE(IsAllSingleByte(""));
  EXPECT_TRUE(IsAllSingleByte("abc 1.2"));
  // The trail byte 0x40 is an ASCII character by itself; the lead byte alone decides the answer.
  EXPECT_FALSE(IsAllSingleByte("a\xA4\x40"));
  EXPECT_TRUE(IsPlainWord(""));
  EXPECT_TRUE(IsPlainWord("abc123"));
  EXPECT_TRUE(IsPlainWord("\x80"));  // not a lead byte in Big5: neither punctuation nor blank
  EXPECT_FALSE(IsPlainWord("a b"));
  EXPECT_FALSE(IsPlainWord("a.b"));
  EXPECT_FALSE(IsPlainWord("a\tb"));
  EXPECT_FALSE(IsPlainWord("\xA4\x40"));
}

TEST(StringUtil, IsValidUrl) {
  EXPECT_TRUE(IsValidUrl("http://example.com/a/b?c=1"));
  EXPECT_TRUE(IsValidUrl("https://example.com"));
  EXPECT_FALSE(IsValidUrl(nullptr));
  EXPECT_FALSE(IsValidUrl(""));
  EXPECT_FALSE(IsValidUrl("not a url"));
  std::string longHost = "http://" + std::string(300, 'h') + ".com/";
  // The host has 304 characters, more than its buffer takes. The whole address has 312, so the cut
  // at 2047 plays no part here.
  EXPECT_FALSE(IsValidUrl(longHost.c_str()));
}

}  // namespace
