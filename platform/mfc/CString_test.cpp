/*
 * Exercises CString through its public interface with Google Test, under code page 950 so that
 * Big5 literals and UTF-16 conversions have fixed expected bytes. The fixture sets the active code
 * page around each test, and the shared constants supply double-byte characters whose trail byte
 * equals an ASCII character. Several tests compute their results into a local table first and then
 * compare in a loop that names the failing row. Formatting is compared with snprintf where C and
 * Windows agree, and with fixed text where they differ. The string table test also changes the
 * resource folder and handler, and resets both before it ends.
 */
#include "platform/mfc/CString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <unistd.h>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

class CStringTest : public ::testing::Test {
 protected:
  void SetUp() override { SetActiveCodePage(950); }
  // Sets 950 again so that a test which switches the code page cannot change how later tests split
  // or convert text.
  void TearDown() override { SetActiveCodePage(950); }
};

// Copies by GetLength rather than up to the terminator, so embedded NULs and a wrong length show
// up in a comparison; EXPECT_STREQ would stop at the first NUL.
std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

// Big5 text whose trail bytes look like ASCII: 許 = B3 5C ('\\'), 功 = A5 5C, 兀 = A4 61 ('a'),
// 醃 = C1 7C ('|').
const char* const kXu = "\xB3\x5C";
const char* const kGong = "\xA5\x5C";
const char* const kWu = "\xA4\x61";
const char* const kYan = "\xC1\x7C";

TEST_F(CStringTest, ConstructionAndSharing) {
  EXPECT_EQ("", Bytes(CString()));
  EXPECT_EQ("", Bytes(CString(static_cast<LPCSTR>(nullptr))));
  EXPECT_EQ(std::string("a\0b", 3), Bytes(CString("a\0bc", 3)));
  EXPECT_EQ("", Bytes(CString("abc", -1)));
  EXPECT_EQ("xxx", Bytes(CString('x', 3)));
  EXPECT_EQ("", Bytes(CString('x', 0)));
  EXPECT_EQ("A\xA4\xA4", Bytes(CString(u"A\u4E2D")));
  // The length counts UTF-16 units, not result bytes: one unit is read, it becomes two Big5 bytes,
  // and the Z is left out.
  EXPECT_EQ("\xA4\xA4", Bytes(CString(u"\u4E2DZ", 1)));
  // The length and the reference count live in the header before the characters, so the object
  // itself must stay one pointer wide.
  EXPECT_EQ(sizeof(char*), sizeof(CString));

  // Copies share the characters until one of them writes.
  CString a("shared text");
  CString b = a;
  EXPECT_EQ(a.GetString(), b.GetString());
  // The write must detach b first; writing into the shared buffer would change a as well.
  b.SetAt(0, 'S');
  EXPECT_NE(a.GetString(), b.GetString());
  EXPECT_STREQ("shared text", a);
  EXPECT_STREQ("Shared text", b);
  CString c = a;
  // Appending has to detach just like SetAt, even though it leaves the existing bytes as they are.
  c += "!";
  EXPECT_STREQ("shared text", a);
  CString moved = std::move(c);
  EXPECT_STREQ("shared text!", moved);
  EXPECT_TRUE(c.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from CString is empty

  // A locked buffer is never shared.
  CString locked("lock");
  char* p = locked.LockBuffer();
  // The holder of p may write through it at any time, so this copy needs its own characters while
  // the lock lasts.
  CString copy = locked;
  EXPECT_NE(p, copy.GetString());
  CString target("x");
  char* q = target.LockBuffer();
  target = a;  // a locked string copies into its own buffer when it fits
  EXPECT_STREQ("shared text", target);
  // Unlocking makes the buffer shareable again, so the next copy has the same address as its
  // source.
  locked.UnlockBuffer();
  CString copy2 = locked;
  EXPECT_EQ(locked.GetString(), copy2.GetString());
  (void)q;
}

TEST_F(CStringTest, ElementAccessAndConcatenation) {
  CString s("ab");
  EXPECT_EQ('a', s[0]);
  EXPECT_EQ('b', s.GetAt(1));
  // Index 2 equals the length and reads the terminator, which is a valid position for reading but
  // not for SetAt.
  EXPECT_EQ('\0', s.GetAt(2));
  EXPECT_EQ('\0', s.GetAt(-1));
  EXPECT_EQ('\0', s.GetAt(99));
  s.SetAt(5, 'z');  // outside: nothing changes
  EXPECT_STREQ("ab", s);
  s += 'c';
  s += CString("d");
  s += "e";
  s += u"\u4E2D";
  EXPECT_STREQ("abcde\xA4\xA4", s);
  EXPECT_STREQ("xab", 'x' + CString("ab"));
  EXPECT_STREQ("abx", CString("ab") + 'x');
  EXPECT_STREQ("pre-ab", "pre-" + CString("ab"));
  EXPECT_STREQ("ab-post", CString("ab") + "-post");
  EXPECT_STREQ("abab", CString("ab") + CString("ab"));
  EXPECT_TRUE((CString() + "").IsEmpty());
  // Appending a string to itself, or a part of itself.
  CString self("xyz");
  // Source and destination are the same buffer here, so growing must not free or overwrite the
  // source before it has been copied.
  self += self;
  EXPECT_STREQ("xyzxyz", self);
  // The argument points at offset 4 of the string's own text, \"yz\", and must stay readable even
  // if the append moves to a larger buffer.
  self += self.GetString() + 4;
  EXPECT_STREQ("xyzxyzyz", self);
  // Assigning the tail from offset 3 moves \"xyzyz\" to the front of the text it came from, so
  // source and target may overlap.
  self = self.GetString() + 3;
  EXPECT_STREQ("xyzyz", self);
  // The inserted text is the string itself: \"x\" + \"xyzyz\" + \"yzyz\". Opening the gap before
  // saving the source would corrupt it.
  self.Insert(1, self.GetString());
  EXPECT_STREQ("xxyzyzyzyz", self);
  // Growing one character at a time keeps every byte.
  CString grow;
  std::string expect;
  // A thousand single-byte appends pass through many lengths, and the repeating alphabet makes a
  // lost or doubled byte shift everything after it.
  for (int i = 0; i < 1000; ++i) {
    grow += static_cast<char>('a' + i % 26);
    expect += static_cast<char>('a' + i % 26);
  }
  EXPECT_EQ(expect, Bytes(grow));
  std::string_view view = grow;
  EXPECT_EQ(expect, view);
  std::unordered_map<CString, int> map;
  map[CString("k")] = 1;
  // This key is a separate object with its own characters, so the lookup succeeds only if hash and
  // equality go by content and not by address.
  EXPECT_EQ(1, map[CString("k")]);
  EXPECT_EQ(std::hash<std::string_view>()("k"), std::hash<CString>()(CString("k")));
}

// The row A4 40 against FF tells character order from plain byte order: comparing bytes would put
// A4 below FF, yet the double-byte character must come out greater. The row with trail bytes 'a'
// and 'A' must stay unequal without case, because folding may touch only letters that are
// characters of their own.
TEST_F(CStringTest, ComparisonsTable) {
  struct Case {
    const char* a;
    const char* b;
    int cmp;     // sign of Compare
    int nocase;  // sign of CompareNoCase
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"ABC", "abc", -1, 0},
      {"abc", "ab", 1, 1},
      {"", "a", -1, -1},
      {"\xA4\x40", "\xFF", 1, 1},           // a double-byte character sorts above any single byte
      {"\xA4" "a", "\xA4" "A", 1, 1},       // trail bytes are not letters
      {"x\xA4\xA4", "X\xA4\xA4", 1, 0},
  };
  // Reduces a result to -1, 0 or 1, so the table depends on the sign of a comparison and not on
  // its size.
  auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (const auto& c : cases) {
    CString a(c.a);
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(c.cmp, sign(a.Compare(c.b)));
    EXPECT_EQ(c.cmp, sign(a.Collate(c.b)));
    EXPECT_EQ(c.nocase, sign(a.CompareNoCase(c.b)));
    EXPECT_EQ(c.nocase, sign(a.CollateNoCase(c.b)));
    EXPECT_EQ(c.cmp == 0, a == c.b);
    EXPECT_EQ(c.cmp == 0, c.b == a);
    EXPECT_EQ(c.cmp == 0, a == CString(c.b));
    EXPECT_EQ(c.cmp != 0, a != c.b);
    EXPECT_EQ(c.cmp < 0, a < c.b);
    EXPECT_EQ(c.cmp > 0, a > CString(c.b));
    EXPECT_EQ(c.cmp <= 0, a <= c.b);
    // The operands are swapped, so b <= a has to hold exactly when a compares greater than or
    // equal to b.
    EXPECT_EQ(c.cmp >= 0, c.b <= a);
    EXPECT_EQ(c.cmp > 0, c.b < a);
  }
}

// Out-of-range arguments are cut to the text instead of failing: Mid(8, 10) has two bytes left and
// gives \"89\", Mid(-3) starts at 0, and a negative count gives an empty string.
TEST_F(CStringTest, ExtractionUsesBytePositionsClamped) {
  CString s("0123456789");
  struct Case {
    CString got;
    const char* want;
  } cases[] = {
      {s.Left(3), "012"},     {s.Left(-1), ""},       {s.Left(99), "0123456789"},
      {s.Right(3), "789"},    {s.Right(-2), ""},      {s.Right(50), "0123456789"},
      {s.Mid(7), "789"},      {s.Mid(-3), "0123456789"}, {s.Mid(20), ""},
      {s.Mid(2, 3), "234"},   {s.Mid(8, 10), "89"},   {s.Mid(2, -1), ""},
      // Byte semantics, as the framework: Left(1) of 中 is its lead byte alone.
      {CString("\xA4\xA4").Left(1), "\xA4"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].want, Bytes(cases[i].got)) << i;

  // A negative index becomes 0 before the count is applied, so Delete(-2, 2) still removes two
  // bytes. Delete(8, 5) removes the two that remain, and a zero or negative count removes nothing.
  struct Edit {
    int index;
    int count;
    const char* afterDelete;
  } edits[] = {{0, 1, "123456789"}, {8, 5, "01234567"}, {-2, 2, "23456789"}, {10, 1, "0123456789"}, {3, 0, "0123456789"}, {3, -4, "0123456789"}};
  for (const auto& e : edits) {
    CString d = s;
    EXPECT_EQ(static_cast<int>(std::strlen(e.afterDelete)), d.Delete(e.index, e.count));
    EXPECT_STREQ(e.afterDelete, d) << e.index << "," << e.count;
    EXPECT_STREQ("0123456789", s);  // the shared original is untouched
  }
  CString ins("abc");
  // Positions are clamped at both ends: -5 inserts at the front (\"Xabc\"), 99 at the end
  // (\"XabcYZ\"), and then 2 lands between a and b.
  EXPECT_EQ(4, ins.Insert(-5, 'X'));
  EXPECT_EQ(6, ins.Insert(99, "YZ"));
  EXPECT_EQ(7, ins.Insert(2, '-'));
  EXPECT_STREQ("Xa-bcYZ", ins);
  // Null text inserts nothing and still returns the current length.
  EXPECT_EQ(7, ins.Insert(1, static_cast<LPCSTR>(nullptr)));
}

TEST_F(CStringTest, SearchingNeverMatchesATrailByte) {
  // "許\功|醃A兀a" : '\\' and '|' occur as trail bytes and once each on their own.
  CString s = CString(kXu) + "\\" + kGong + "|" + kYan + "A" + kWu + "a";
  // Positions used below: 許 0-1, '\\\\' 2, 功 3-4, '|' 5, 醃 6-7, 'A' 8, 兀 9-10, 'a' 11. The
  // assertion ends the test if this layout is off, since the expected indexes rest on it. The
  // literals are split because a hex escape would otherwise swallow a following A or a.
  ASSERT_EQ("\xB3\x5C\x5C\xA5\x5C|\xC1\x7C" "A\xA4" "aa", Bytes(s));
  // A start inside a character is not a match position: Find(kGong, 4) begins on 功's trail byte
  // and fails. A negative start is refused rather than clamped, so Find('A', -1) gives -1 although
  // A stands at 8. Empty search text matches at the start position itself.
  struct Case {
    int got;
    int want;
  } cases[] = {
      {s.Find('\\'), 2},
      {s.Find('\\', 3), -1},
      {s.Find('|'), 5},
      {s.Find('|', 6), -1},
      {s.Find('a'), 11},
      {s.Find('a', 1), 11},     // a start inside 許 still steps by characters
      {s.Find('\\', 1), 2},
      {s.Find("\\"), 2},
      {s.Find("\x5C\xA5"), -1}, // '\\' and only the lead byte of 功: would end inside it
      {s.Find("\x5C\xA5\x5C"), 2},
      {s.Find("\x5C\x5C"), -1}, // 許's trail and the lone '\\' are no match
      {s.Find("\x7C" "A"), -1},
      {s.Find(kGong), 3},
      {s.Find(kGong, 4), -1},
      {s.Find(""), 0},
      {s.Find("", 4), 4},
      {s.Find("A", 99), -1},
      {s.Find('A', -1), -1},
      {s.ReverseFind('\\'), 2},
      {s.ReverseFind('|'), 5},
      {s.ReverseFind('a'), 11},
      {s.FindOneOf("|\\"), 2},
      {s.FindOneOf("a"), 11},
      {s.FindOneOf(kYan), 6},   // a double-byte member of the set matches the whole character
      {s.FindOneOf("xyz"), -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].want, cases[i].got) << "case " << i;

  EXPECT_EQ(std::string(kXu) + "\\" + kGong, Bytes(s.SpanExcluding("|")));
  // Stops at index 2: the set holds the one character 許, so its trail byte does not admit the lone
  // backslash that follows.
  EXPECT_EQ(std::string(kXu), Bytes(s.SpanIncluding(kXu)));
  EXPECT_EQ("", Bytes(s.SpanIncluding("\\\xB3")));  // the lead byte alone is not 許
  EXPECT_EQ("aab", Bytes(CString("aabc").SpanIncluding("ab")));
}

// Each operation runs on its own copy of the text, which holds three 5C bytes but just one
// standalone backslash; a count of 3 would mean that 許 and 功 had been damaged.
TEST_F(CStringTest, RewritingKeepsDoubleByteCharactersWhole) {
  const std::string text = std::string(kXu) + "\\" + kGong + "|" + kWu + "a";
  struct Case {
    const char* what;
    std::string got;
    std::string want;
  };
  CString r1(text.c_str());
  int n1 = r1.Replace('\\', '/');
  CString r2(text.c_str());
  int n2 = r2.Replace("\\", "<sep>");
  CString r3(text.c_str());
  int n3 = r3.Remove('\\');
  CString r4(text.c_str());
  r4.MakeUpper();
  CString r5(text.c_str());
  // Characters change order while the two bytes inside each keep theirs; reversing plain bytes
  // would turn 許 into 5C B3.
  r5.MakeReverse();
  CString r6(text.c_str());
  int n6 = r6.Replace(kGong, "");
  CString r7("a-b-c");
  int n7 = r7.Replace("-", static_cast<LPCSTR>(nullptr));
  CString r8("aaa");
  // The search resumes after the replaced match: the first two letters become b, the third has no
  // partner, and the result is \"ba\" with a count of 1.
  int n8 = r8.Replace("aa", "b");
  const Case cases[] = {
      {"Replace char", Bytes(r1), std::string(kXu) + "/" + kGong + "|" + kWu + "a"},
      {"Replace text", Bytes(r2), std::string(kXu) + "<sep>" + kGong + "|" + kWu + "a"},
      {"Remove", Bytes(r3), std::string(kXu) + kGong + "|" + kWu + "a"},
      {"MakeUpper", Bytes(r4), std::string(kXu) + "\\" + kGong + "|" + kWu + "A"},
      {"MakeReverse", Bytes(r5), std::string("a") + kWu + "|" + kGong + "\\" + kXu},
      {"Replace a character", Bytes(r6), std::string(kXu) + "\\|" + kWu + "a"},
      {"Replace by NULL", Bytes(r7), "abc"},
      {"Replace without overlap", Bytes(r8), "ba"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
  EXPECT_EQ(1, n1);
  EXPECT_EQ(1, n2);
  EXPECT_EQ(1, n3);
  EXPECT_EQ(1, n6);
  EXPECT_EQ(2, n7);
  EXPECT_EQ(1, n8);
  CString same("abc");
  // Replacing a character by itself counts as no change, and empty search text matches nothing
  // here, unlike in Find.
  EXPECT_EQ(0, same.Replace('a', 'a'));
  EXPECT_EQ(0, same.Replace("", "x"));
  CString lower("MiX\xA4" "a");
  EXPECT_EQ("mix\xA4" "a", Bytes(lower.MakeLower()));
  CString lone("ab\xA4");  // a lead byte at the end stands alone
  EXPECT_EQ("\xA4" "ba", Bytes(lone.MakeReverse()));
}

// Trimming on the right cannot judge the last byte alone. In \"ab\" + 許 + two backslashes the text
// ends in 5C 5C 5C, and only the last two may go; the first belongs to 許, which shows only when
// the characters are followed from the front.
TEST_F(CStringTest, TrimTable) {
  struct Case {
    std::string in;
    int kind;  // 0 Trim(), 1 TrimLeft(), 2 TrimRight(), 3 Trim(char), 4 TrimRight(set), 5 TrimLeft(set)
    const char* arg;
    std::string want;
  } cases[] = {
      {"  \t ab c \r\n", 0, nullptr, "ab c"},
      {"  ab  ", 1, nullptr, "ab  "},
      {"  ab  ", 2, nullptr, "  ab"},
      {"   ", 0, nullptr, ""},
      {"xxabxx", 3, "x", "ab"},
      {std::string("ab") + kXu, 4, "\\", std::string("ab") + kXu},   // 許's trail is no '\\'
      {std::string("ab") + kXu + "\\\\", 4, "\\", std::string("ab") + kXu},
      {std::string("ab") + kYan, 4, "|", std::string("ab") + kYan},
      {std::string(kYan) + kXu + "ab", 5, kYan, std::string(kXu) + "ab"},  // set with a double-byte character
      {std::string("\\") + kXu, 5, "\\\xB3", std::string(kXu)},           // its lead byte alone does not trim it
      {"", 0, nullptr, ""},
  };
  for (const auto& c : cases) {
    CString s(c.in.c_str());
    switch (c.kind) {
      case 0: s.Trim(); break;
      case 1: s.TrimLeft(); break;
      case 2: s.TrimRight(); break;
      case 3: s.Trim(c.arg[0]); break;
      case 4: s.TrimRight(c.arg); break;
      case 5: s.TrimLeft(c.arg); break;
    }
    EXPECT_EQ(c.want, Bytes(s)) << c.in << " kind " << c.kind;
  }
  CString shared("  x  ");
  // other starts out sharing the characters, so Trim has to detach before it cuts, or shared would
  // lose its blanks too.
  CString other = shared;
  EXPECT_STREQ("x", other.Trim());
  EXPECT_STREQ("  x  ", shared);
  EXPECT_STREQ("x  ", CString("--x  ").TrimLeft('-'));
  EXPECT_STREQ("--x", CString("--x  ").TrimRight());
  EXPECT_STREQ("x", CString("ab x ba").Trim("ab "));
}

// Collects tokens until Tokenize reports the end through pos. The call that returns the last token
// must leave pos at 0 or more, and only the following call sets -1; otherwise the loop would drop
// that token.
std::vector<std::string> Tokens(const CString& s, LPCSTR delims, int* endStart = nullptr) {
  std::vector<std::string> out;
  int pos = 0;
  // The bound turns a position that fails to advance into a wrong result instead of an endless
  // loop.
  for (int guard = 0; guard < 100; ++guard) {
    CString t = s.Tokenize(delims, pos);
    if (pos == -1) break;
    out.push_back(Bytes(t));
  }
  if (endStart) *endStart = pos;
  return out;
}

TEST_F(CStringTest, TokenizeTable) {
  using V = std::vector<std::string>;
  // Runs of delimiters count as one and a trailing delimiter adds nothing, so empty fields are not
  // reported.
  EXPECT_EQ(V({"a", "b", "c"}), Tokens("a,b,,c,", ","));
  EXPECT_EQ(V({"a", "b"}), Tokens(",;a;,b", ",;"));
  EXPECT_EQ(V({}), Tokens(",,,", ","));
  EXPECT_EQ(V({}), Tokens("", ","));
  EXPECT_EQ(V({"all of it"}), Tokens("all of it", ""));  // no delimiters: one token, then the end
  EXPECT_EQ(V({"all"}), Tokens("all", nullptr));
  // '\\' as delimiter: 許 and 功 stay whole.
  std::string path = std::string("C:\\") + kXu + "\\" + kGong + "x\\";
  EXPECT_EQ(V({"C:", kXu, std::string(kGong) + "x"}), Tokens(path.c_str(), "\\"));
  // A double-byte delimiter is skipped whole.
  std::string dbcs = std::string("a") + kYan + "b" + kYan + kYan + "c";
  EXPECT_EQ(V({"a", "b", "c"}), Tokens(dbcs.c_str(), kYan));
  int pos = 0;
  CString s("one two");
  EXPECT_STREQ("one", s.Tokenize(" ", pos));
  // The token fills bytes 0-2 and its delimiter is byte 3, so the next search begins at 4.
  EXPECT_EQ(4, pos);
  EXPECT_STREQ("two", s.Tokenize(" ", pos));
  EXPECT_STREQ("", s.Tokenize(" ", pos));
  EXPECT_EQ(-1, pos);
  // A negative start means the end was already reached; it must not restart the scan at 0.
  pos = -7;
  EXPECT_STREQ("", s.Tokenize(" ", pos));
  EXPECT_EQ(-1, pos);
}

// Formats with CString::Format and with snprintf and expects the same text.
#define EXPECT_FORMAT_LIKE_C(...)                                     \
  do {                                                                \
    CString got;                                                      \
    got.Format(__VA_ARGS__);                                          \
    char want[512];                                                   \
    int n = std::snprintf(want, sizeof(want), __VA_ARGS__);           \
    EXPECT_EQ(std::string(want, static_cast<size_t>(n)), Bytes(got)) \
        << #__VA_ARGS__;                                              \
  } while (0)

// The expected text comes from snprintf at run time, so results such as the form of a null %p
// follow the host C library. The macro expands its arguments twice, so they must have no side
// effects, and the expected text must fit its 512-byte buffer.
TEST_F(CStringTest, FormatMatchesTheCLibrary) {
  EXPECT_FORMAT_LIKE_C("%d|%i|%5d|%-5d|%05d|%+d|% d|%.3d", 42, -42, 42, 42, -42, 42, 42, 7);
  EXPECT_FORMAT_LIKE_C("%u|%x|%X|%#x|%o|%#o|%08X", 4000000000u, 0xBEEFu, 0xBEEFu, 255u, 8u, 8u, 0xABCu);
  EXPECT_FORMAT_LIKE_C("%d|%u|%x", INT_MIN, UINT_MAX, 0u);
  EXPECT_FORMAT_LIKE_C("%c|%3c|%-3c|", 'A', 'b', 'c');
  EXPECT_FORMAT_LIKE_C("%s|%10s|%-10s|%.2s|%*s|%-*s|%.*s", "abc", "abc", "abc", "abc", 6, "ab", 6, "ab", 1, "xyz");
  // Includes values that expose rounding: 2.675 is stored slightly below its decimal value, and
  // 0.5 with no decimals is a tie.
  EXPECT_FORMAT_LIKE_C("%f|%.2f|%.0f|%10.3f|%-10.1f|%+.1f|%e|%.3E|%g|%G|%g", 3.14159, 2.675, 0.5, -1.5, 2.25, 1.0,
                       12345.678, 0.000123, 0.0001, 1e20, 100000.0);
  EXPECT_FORMAT_LIKE_C("%.*f|%0.*f|%*.*f|%#.0f", 3, 1.0 / 3, 2, 9.995, 8, 2, -0.0, 1.0);
  EXPECT_FORMAT_LIKE_C("%lld|%llu|%llx", -9000000000LL, 18000000000000000000ULL, 0x123456789ABCULL);
  EXPECT_FORMAT_LIKE_C("%p|%p", static_cast<void*>(nullptr), reinterpret_cast<void*>(0x1234));
  EXPECT_FORMAT_LIKE_C("100%%|%%d|%s", "x");
  EXPECT_FORMAT_LIKE_C("%s", "");
  EXPECT_FORMAT_LIKE_C("%d%s%.2f%c%x", 1, "\xA4\xA4", 2.5, 'z', 255u);
  EXPECT_FORMAT_LIKE_C("no conversions at all");
  // Longer than the macro's buffer, so this case is compared with text built by hand.
  std::string longText(2000, 'q');
  CString big;
  big.Format("<%s>%d", longText.c_str(), 5);
  EXPECT_EQ("<" + longText + ">5", Bytes(big));
}

// These conversions mean something else to a 64-bit Linux C library, so the expected texts are
// written out. With %ld read as 64 bits, for example, the 32-bit LONG and DWORD arguments would no
// longer be taken at their own size.
TEST_F(CStringTest, FormatWithWindowsSizePrefixes) {
  LONG negative = -5;
  DWORD big = 0xFFFFFFF0u;
  struct Case {
    CString got;
    const char* want;
  };
  CString a, b, c, d, e, f, g, h, i, j, k, l;
  a.Format("%ld|%lu|%lx|%08lX", negative, big, big, 0xABCDu);  // a Windows long is 32-bit
  b.Format("%I64d|%I64u|%I64X", static_cast<__int64>(-1234567890123LL), static_cast<UINT64>(1) << 40,
           static_cast<UINT64>(0xABCDEF012345ULL));
  c.Format("%I32d|%Id", -7, static_cast<INT_PTR>(-8));
  // The values are cut to the stated size: 70000 - 65536 = 4464 for a short, and 300 - 256 = 44
  // for a char.
  d.Format("%hd|%hu|%hhd", 70000, 70000, 300);
  // %Lf receives an ordinary double; reading a wider long double would take the wrong argument.
  // 3.25 to one decimal is a tie and gives 3.2.
  e.Format("%lf|%Lf|%.1lf", 1.5, 2.5, 3.25);
  f.Format("%S|%ls|%ws", u"\u4E2D", u"ab", u"\u6587");  // UTF-16 text into the code page
  g.Format("%hs|%hc|%C|%lc", "narrow", 'n', u'\u4E2D', u'w');
  h.Format("%5S|%-4ls|%.1S", u"ab", u"c", u"\u4E2D\u6587");
  int count = 0;
  i.Format("a%nb", &count);  // writes nothing through the pointer
  j.Format("%y|%");           // not conversions: kept as written
  // A negative width from an argument means left-justified, so -4 gives \"1   \", and a negative
  // precision counts as none.
  k.Format("%*d|%-*d|%.*d", -4, 1, 3, 2, -1, 3);
  l.Format("%S", static_cast<const WCHAR*>(nullptr));
  const Case cases[] = {
      {a, "-5|4294967280|fffffff0|0000ABCD"},
      {b, "-1234567890123|1099511627776|ABCDEF012345"},
      {c, "-7|-8"},
      {d, "4464|4464|44"},
      {e, "1.500000|2.500000|3.2"},
      {f, "\xA4\xA4|ab|\xA4\xE5"},
      {g, "narrow|n|\xA4\xA4|w"},
      {h, "   ab|c   |"},  // the precision keeps whole characters: half of 中 is nothing
      {i, "ab"},
      {j, "%y|%"},
      {k, "1   |2  |3"},
      {l, "(null)"},
  };
  for (size_t n = 0; n < std::size(cases); ++n) EXPECT_STREQ(cases[n].want, cases[n].got) << "case " << n;
  EXPECT_EQ(0, count);
}

TEST_F(CStringTest, FormatTakesCStringsByValueAndItsOwnText) {
  CString name("abc");
  const CString cname("def");
  CString s;
  // The two temporaries live until the end of this statement, so the character pointers taken from
  // them stay valid while the text is built. The width applies to the four bytes of \"abc!\" and
  // adds one blank.
  s.Format("%s-%s-%s-%5s", name, cname, CString("tmp"), name + "!");
  EXPECT_STREQ("abc-def-tmp- abc!", s);
  s.AppendFormat("|%s|%d", name, 7);
  EXPECT_STREQ("abc-def-tmp- abc!|abc|7", s);
  // Formatting from the string's own text.
  CString self("x");
  // Both arguments point into the buffer that is about to be replaced, so the result must be
  // complete before the old text is released or overwritten.
  self.Format("%s%s", self.GetString(), self.GetString());
  EXPECT_STREQ("xx", self);
  self.AppendFormat("%s", self.GetString());
  EXPECT_STREQ("xxxx", self);
  CString empty;
  empty.Format("");
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(CStringTest, RawBufferAccess) {
  CString s;
  // An empty string sits on the shared static buffer, so GetBuffer must supply a private one
  // before anything is written.
  char* p = s.GetBuffer(10);
  std::strcpy(p, "hello");
  s.ReleaseBuffer();
  EXPECT_STREQ("hello", s);
  EXPECT_EQ(5, s.GetLength());
  // The argument is a minimum, not a new size: asking for 2 must not cut the five bytes already
  // there.
  p = s.GetBuffer(2);  // smaller than the text: the text is kept
  EXPECT_STREQ("hello", p);
  s.ReleaseBuffer(3);
  EXPECT_STREQ("hel", s);
  p = s.GetBufferSetLength(4);
  // Byte 3 held the terminator of \"hel\". ReleaseBuffer then measures the text, so it relies on a
  // terminator at index 4.
  p[3] = 'p';
  s.ReleaseBuffer();
  EXPECT_STREQ("help", s);
  // A caller that forgot the terminator: the length stops at the buffer.
  CString t;
  int cap = 0;
  p = t.GetBuffer(4);
  cap = t.GetAllocLength();
  // Fills the whole reported capacity, which excludes the terminator's byte, so no NUL remains
  // among the counted bytes.
  std::memset(p, 'z', static_cast<size_t>(cap));
  t.ReleaseBuffer();
  EXPECT_EQ(cap, t.GetLength());
  t.ReleaseBufferSetLength(cap + 100);  // clamped too
  EXPECT_EQ(cap, t.GetLength());
  // GetBuffer on a shared string gives a private copy.
  CString a("shared");
  CString b = a;
  // Even a request for 0 bytes must detach, because the returned pointer is writable.
  b.GetBuffer(0)[0] = 'S';
  b.ReleaseBuffer();
  EXPECT_STREQ("shared", a);
  EXPECT_STREQ("Shared", b);
  CString pre;
  pre.Preallocate(100);
  EXPECT_GE(pre.GetAllocLength(), 100);
  pre = "ab";
  pre.FreeExtra();
  EXPECT_LT(pre.GetAllocLength(), 100);
  EXPECT_STREQ("ab", pre);
  CString e;
  EXPECT_STREQ("", e.GetBuffer(0));
  e.ReleaseBuffer();
  EXPECT_TRUE(e.IsEmpty());
}

TEST_F(CStringTest, LoadStringThroughTheTable) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cstring_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Each line is an id, a tab and UTF-8 text; E4 B8 AD is U+4E2D, which LoadString has to deliver
  // as Big5 A4 A4. The stream is a temporary, so the file is closed before anything reads it.
  std::ofstream(dir / "zh-TW.txt") << "700\t\xE4\xB8\xAD\n701\tValue %d of %s\n";
  SetResourceFolder(dir.c_str());
  // Id 799 is absent on purpose, so a handler that does nothing takes the report.
  SetResourceStringMissingHandler([](UINT, const char*) {});
  CString s;
  EXPECT_TRUE(s.LoadString(700));
  EXPECT_STREQ("\xA4\xA4", s);
  // s still holds the text of 700, so this also shows that a failed load clears the old content.
  EXPECT_FALSE(s.LoadString(799));
  EXPECT_TRUE(s.IsEmpty());
  // The pointer is just the number 700 and must never be dereferenced; its zero high bits mark it
  // as a string id.
  CString byId(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(700)));  // MAKEINTRESOURCE
  EXPECT_STREQ("\xA4\xA4", byId);
  CString f;
  // The unsigned literal selects the overload that first loads its format from the table.
  f.Format(701u, 3, CString("x"));
  EXPECT_STREQ("Value 3 of x", f);
  // Both settings outlive this test, so they are reset before the folder they refer to is deleted.
  SetResourceStringMissingHandler(nullptr);
  SetResourceFolder(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
