#include "tsholm/net/TextUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tsholm/net/CDelimitedTextBuilder.h"
#include "tsholm/net/CTextBuffer.h"

namespace {

TEST(TextUtils, UrlEscapeAndUnescape) {
  struct Case { const char* in; const char* escaped; } escapes[] = {
      {"a b&c", "a+b%26c"},
      {"\xA4\xA4", "%A4%A4"},
      {"Az09-_.~", "Az09%2D%5F%2E%7E"},
      {"", ""},
      {"%%%%%%%%%%", "%25%25%25%25%25%25%25%25%25%25"},
  };
  for (const Case& c : escapes) {
    EXPECT_EQ(UrlEscape(c.in), c.escaped) << c.in;
    EXPECT_EQ(UrlUnescape(c.escaped), c.in) << c.escaped;
    // Escaped straight into a buffer, after what it holds and growing it (every byte tripled).
    CTextBuffer buffer(8, 8);
    buffer.Append("k=");
    buffer.AppendUrlEscaped(c.in);
    EXPECT_EQ(std::string(buffer.GetText()), std::string("k=") + c.escaped) << c.in;
  }
  EXPECT_EQ(UrlEscape(std::string_view("a\0b", 3)), "a") << "the byte 0 ends the text";
  CTextBuffer cut(8, 8);
  cut.AppendUrlEscaped(std::string_view("a b\0c", 5));
  EXPECT_EQ(std::string(cut.GetText()), "a+b");
  struct Un { const char* in; const char* out; } unescapes[] = {
      {"a%2Bb", "a+b"}, {"a%2bb", "a"}, {"50%", "50"}, {"5%4", "5"}, {"x%00y", "x"}, {"a+b", "a b"},
  };
  for (const Un& c : unescapes) EXPECT_EQ(UrlUnescape(c.in), c.out) << c.in;
}

TEST(TextUtils, Base64XmlCDataJoinCompare) {
  EXPECT_EQ(Base64EncodeBytes("M", 1), "TQ==");
  EXPECT_EQ(Base64EncodeBytes("Ma", 2), "TWE=");
  EXPECT_EQ(Base64EncodeBytes("Man", 3), "TWFu");
  EXPECT_EQ(Base64EncodeBytes("\xff\xfe\xfd\x00", 4), "//79AA==");
  EXPECT_EQ(Base64EncodeBytes("", 0), "");

  EXPECT_EQ(XmlEscape("R&D <x>"), "R&amp;D &lt;x&gt;");
  EXPECT_EQ(XmlEscape("O'Neil \"Q\""), "O&apos;Neil &quot;Q&quot;");
  EXPECT_EQ(XmlEscape("plain"), "plain");

  EXPECT_EQ(CDataSection("a<b"), "<![CDATA[a<b]]>");
  EXPECT_EQ(CDataSection("x]]>y"), "<![CDATA[x]]]]><![CDATA[>y]]>");

  EXPECT_EQ(JoinTexts({"a", "b", "c"}, ','), "a,b,c");
  EXPECT_EQ(JoinTexts({}, ','), "");

  struct Cmp { int a1, a2, b1, b2, want; } cmps[] = {
      {1, 2, 1, 2, 0}, {1, 1, 1, 2, -1}, {0, 9, 1, 0, -1}, {2, 0, 1, 9, 1}, {1, 3, 1, 2, 1}};
  for (const Cmp& c : cmps) EXPECT_EQ(ComparePairs(c.a1, c.a2, c.b1, c.b2), c.want);
}

TEST(TextBuffer, GrowsInStepsAndKeepsText) {
  CTextBuffer buffer(4, 8);
  EXPECT_EQ(buffer.GetCapacity(), 8);  // 4 rounded up to a whole step from 0
  buffer.Append("abcdefghij");
  EXPECT_STREQ(buffer.GetText(), "abcdefghij");
  EXPECT_EQ(buffer.GetCapacity() % 8, 0);
  buffer.AppendByte('k');
  buffer.Append("", 0);
  buffer.Append("lmnop", 2);
  EXPECT_STREQ(buffer.GetText(), "abcdefghijklm");
  buffer.Clear();
  EXPECT_STREQ(buffer.GetText(), "");

  EXPECT_TRUE(buffer.AppendFormat("%s=%d", "n", 5));
  std::string huge(2048, 'z');
  EXPECT_FALSE(buffer.AppendFormat("%s", huge.c_str()));
  EXPECT_STREQ(buffer.GetText(), "n=5");
  buffer.AppendXmlEscaped("<'&'>");
  EXPECT_STREQ(buffer.GetText(), "n=5&lt;&apos;&amp;&apos;&gt;");

  // Growth doubles, so rows appended one by one cost linear time in all.
  CTextBuffer rows(8, 8);
  for (int i = 0; i < 100; ++i) rows.AppendByte('r');
  EXPECT_EQ(rows.GetCapacity(), 128);
  rows.Append(std::string(1000, 'r'));
  EXPECT_EQ(rows.GetCapacity(), 1104);  // a piece larger than the double is taken whole
}

// A piece with its text escaped writes what its three parts written one by one write, whether the
// text has specials or not, empty parts, Big5 bytes (0xA7 0x41 is no special), and when it makes
// the buffer grow (a buffer of 8 filled to every length first).
TEST(TextBuffer, AnXmlPieceIsItsPartsWithTheTextEscaped) {
  const struct {
    std::string before, text, after;
  } cases[] = {
      {"F3='", "2330", "' "}, {"F12='", "a&b<c>'d\"e", "' "}, {"", "plain", ""}, {"F0='", "", "' "},
      {"", "", ""}, {"F9='", "\xA7\x41\xA4\x40", "' "}, {"F1='", std::string(40, 'x') + "&", "' "},
      {"F2='", "&", ""},
  };
  for (const auto& c : cases) {
    for (size_t fill = 0; fill < 12; ++fill) {
      CTextBuffer piece(8, 8), parts(8, 8);
      piece.Append(std::string(fill, '.'));
      parts.Append(std::string(fill, '.'));
      piece.AppendXmlPiece(c.before, c.text, c.after);
      parts.Append(c.before);
      parts.AppendXmlEscaped(c.text);
      parts.Append(c.after);
      ASSERT_EQ(std::string(piece.GetText()), std::string(parts.GetText())) << c.text << " after " << fill;
      EXPECT_EQ(piece.GetLength(), parts.GetLength()) << c.text << " after " << fill;
    }
  }
}

// Long runs of plain text are passed over eight bytes at a time: each odd byte, and a Big5
// pair, at every place of a 24-byte run (so inside a word and across two) is found as one byte
// at a time would find it.
TEST(TextBuffer, ReplaceInvalidBig5AtEveryPlaceOfALongRun) {
  struct Case {
    std::string piece, written;
  } cases[] = {
      {"\x01", "?"},          {"\x1F", "?"},         {"\x7F", "\x7F"},         {"\x80", "?"},
      {"\xFF", "?"},          {"\t\r\n", "\t\r\n"}, {"\xA4\xA4", "\xA4\xA4"}, {"\xA4\x40", "\xA4\x40"},
      {"\x81 ", "? "},        {"\x81\x81\x40", "?\x81\x40"},
  };
  for (const Case& c : cases) {
    for (size_t at = 0; at <= 24; ++at) {
      std::string plain(24, 'x');
      CTextBuffer buffer;
      buffer.Append(plain.substr(0, at) + c.piece + plain.substr(at));
      buffer.ReplaceInvalidBig5(0);
      EXPECT_EQ(std::string(buffer.View()), plain.substr(0, at) + c.written + plain.substr(at)) << at;
    }
  }
  CTextBuffer cut;
  cut.Append(std::string(15, 'x') + "\xA4");  // a lead byte that ends the text
  EXPECT_EQ(cut.ReplaceInvalidBig5(0), 1);
  EXPECT_EQ(std::string(cut.View()), std::string(15, 'x') + "?");
  CTextBuffer later;
  later.Append("\x01" + std::string(20, 'y') + "\x02");
  EXPECT_EQ(later.ReplaceInvalidBig5(1), 1);  // bytes before `from` stay
  EXPECT_EQ(std::string(later.View()), "\x01" + std::string(20, 'y') + "?");
}

TEST(TextUtils, AppendDecimalWritesWhatPrintfWrites) {
  struct Case {
    long long value;
    int width;
    char pad;
  } cases[] = {
      {0, 0, ' '},   {7, 0, ' '},      {-7, 0, ' '},      {42, 6, ' '},        {-42, 6, ' '},
      {123456, 6, ' '}, {1234567, 6, ' '}, {20240315, 8, '0'}, {315, 8, '0'},     {-315, 8, '0'},
      {59, 2, '0'},  {5, 2, '0'},      {LLONG_MIN, 0, ' '}, {LLONG_MAX, 0, ' '},
  };
  for (const Case& c : cases) {
    char expected[64];
    std::snprintf(expected, sizeof expected, c.pad == '0' ? "%0*lld" : "%*lld", c.width, c.value);
    std::string out = "x";
    AppendDecimal(out, c.value, c.width, c.pad);
    EXPECT_EQ(out, std::string("x") + expected) << c.value << " " << c.width;
  }
}

TEST(DelimitedTextBuilder, SingleAndPairModes) {
  CDelimitedTextBuilder pairs('&', '=');
  pairs.AddText("t0");
  pairs.AddText("1");
  pairs.AddText("t1");
  pairs.AddChar('2');
  EXPECT_STREQ(pairs.GetText(), "t0=1&t1=2");
  pairs.Reset();
  pairs.AddText("x");
  EXPECT_STREQ(pairs.GetText(), "x");

  CDelimitedTextBuilder list('|');
  for (const char* item : {"a", "", "c"}) list.AddText(item);
  EXPECT_STREQ(list.GetText(), "a||c");
}

}  // namespace
