#include "platform/win32/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/lasterror.h"

namespace {

// Every test starts and ends on the default page.
class CodePage : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetActiveCodePage(950)); }
  void TearDown() override { SetActiveCodePage(950); }
};

std::u16string ToWide(UINT cp, const std::string& s, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string w(static_cast<size_t>(n), u'\0');
  if (n) {
    EXPECT_EQ(n, MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), w.data(), n));
  }
  return w;
}

std::string ToNarrow(UINT cp, const std::u16string& w, BOOL* usedDefault = nullptr, LPCSTR def = nullptr) {
  int n = WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, def, usedDefault);
  std::string s(static_cast<size_t>(n), '\0');
  if (n) {
    EXPECT_EQ(n, WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), s.data(), n, def, usedDefault));
  }
  return s;
}

// Every pair the page defines converts to one UTF-16 unit and back to bytes that stand for the
// same character (the same bytes, except for the page's few duplicate codes).
void CheckAllPairsRoundTrip(UINT cp, int minDefined) {
  int defined = 0, exact = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      WCHAR w[4];
      int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, in, 2, w, 4);
      if (n == 0) {
        EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
        continue;
      }
      ++defined;
      ASSERT_EQ(1, n) << std::hex << lead << trail;
      char back[4];
      BOOL usedDefault = TRUE;
      int m = WideCharToMultiByte(cp, 0, w, 1, back, 4, nullptr, &usedDefault);
      ASSERT_EQ(2, m) << std::hex << lead << trail;
      EXPECT_FALSE(usedDefault);
      if (std::memcmp(in, back, 2) == 0) {
        ++exact;
      } else {
        WCHAR again;
        ASSERT_EQ(1, MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, back, 2, &again, 1));
        EXPECT_EQ(w[0], again) << std::hex << lead << trail;
      }
    }
  }
  EXPECT_GE(defined, minDefined);
  EXPECT_GE(exact, defined - 100);  // duplicates are rare
}

TEST_F(CodePage, EveryBig5PairRoundTrips) { CheckAllPairsRoundTrip(950, 13000); }
TEST_F(CodePage, EveryGbkPairRoundTrips) { CheckAllPairsRoundTrip(936, 21000); }

TEST_F(CodePage, KnownCharactersMapAsWindowsDoes) {
  struct Case {
    UINT cp;
    const char* bytes;
    char16_t unit;
  } cases[] = {
      {950, "\xA4\xA4", u'\u4E2D'},  // 中
      {950, "\xA4\xE5", u'\u6587'},  // 文
      {950, "\xB3\x5C", u'\u8A31'},  // 許: trail byte is '\\'
      {950, "\xA5\x5C", u'\u529F'},  // 功
      {950, "\xA3\xE1", u'\u20AC'},  // the euro sign, a Windows addition
      {950, "\x80", u'\u0080'},
      {936, "\xD6\xD0", u'\u4E2D'},
      {936, "\xCE\xC4", u'\u6587'},
      {936, "\x81\x40", u'\u4E02'},  // GBK extension row
      {936, "\x80", u'\u20AC'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(std::u16string(1, c.unit), ToWide(c.cp, c.bytes, MB_ERR_INVALID_CHARS));
    EXPECT_EQ(std::string(c.bytes), ToNarrow(c.cp, std::u16string(1, c.unit)));
  }
  // ASCII passes through both pages and UTF-8 unchanged.
  std::string ascii;
  for (int b = 1; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
  for (UINT cp : {950u, 936u, static_cast<UINT>(CP_UTF8)}) {
    std::u16string w = ToWide(cp, ascii, MB_ERR_INVALID_CHARS);
    ASSERT_EQ(ascii.size(), w.size());
    for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(static_cast<char16_t>(ascii[i]), w[i]);
    EXPECT_EQ(ascii, ToNarrow(cp, w));
  }
}

TEST_F(CodePage, InvalidSequences) {
  struct Case {
    UINT cp;
    std::string bytes;
    std::u16string lenient;  // without MB_ERR_INVALID_CHARS
  } cases[] = {
      {950, "A\xA4", u"A\uFFFD"},                  // lead byte at the end
      {950, "\xA4" "1B", u"\uFFFD1B"},             // lead byte before a byte that cannot trail
      {950, "\xA4\x80Z", u"\uFFFD\u0080Z"},        // 0x80 trails in GBK, not in Big5
      {950, "\xFFQ", u"\uFFFDQ"},                  // a byte Big5 does not define
      {936, "\xD6", u"\uFFFD"},
      {936, "\xD6\x7F", u"\uFFFD\u007F"},          // 0x7F never trails
      {CP_UTF8, "a\xC3", u"a\uFFFD"},               // truncated sequence
      {CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},      // overlong '/'
      {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    WCHAR buf[16];
    SetLastError(0);
    EXPECT_EQ(0, MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), buf, 16));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
    EXPECT_EQ(c.lenient, ToWide(c.cp, c.bytes));
  }
}

TEST_F(CodePage, Utf8AndSurrogates) {
  std::string utf8 = "a\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a, 中, U+1F600
  EXPECT_EQ(u"a\u4E2D\U0001F600", ToWide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS));
  EXPECT_EQ(utf8, ToNarrow(CP_UTF8, u"a\u4E2D\U0001F600"));
  // A lone surrogate becomes U+FFFD, or fails with WC_ERR_INVALID_CHARS.
  std::u16string lone = u"x";
  lone.push_back(char16_t(0xD800));
  EXPECT_EQ("x\xEF\xBF\xBD", ToNarrow(CP_UTF8, lone));
  char buf[8];
  EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 2, buf, 8, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
  // Characters Big5 lacks become the default character, and say so.
  BOOL used = FALSE;
  EXPECT_EQ("a?", ToNarrow(950, u"a\U0001F600", &used));
  EXPECT_TRUE(used);
  EXPECT_EQ("?", ToNarrow(950, lone.substr(1), &used));
  EXPECT_EQ("a\xA1\x40", ToNarrow(950, u"a\u00FF", &used, "\xA1\x40"));  // a double-byte default
  EXPECT_EQ("\xA4\xA4", ToNarrow(950, u"\u4E2D", &used));
  EXPECT_FALSE(used);
}

TEST_F(CodePage, LengthsSizesAndErrors) {
  const char* big5 = "A\xA4\xA4";  // A中
  WCHAR w[8];
  // -1 counts the terminator; an explicit length does not add one.
  EXPECT_EQ(3, MultiByteToWideChar(CP_ACP, 0, big5, -1, nullptr, 0));
  EXPECT_EQ(3, MultiByteToWideChar(CP_ACP, 0, big5, -1, w, 8));
  EXPECT_EQ(u'\0', w[2]);
  EXPECT_EQ(2, MultiByteToWideChar(CP_ACP, 0, big5, 3, w, 8));
  EXPECT_EQ(2, MultiByteToWideChar(CP_OEMCP, 0, big5, 3, w, 2));
  SetLastError(0);
  EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, big5, -1, w, 2));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());

  const WCHAR* wide = u"A\u4E2D";
  char b[8];
  EXPECT_EQ(4, WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(4, WideCharToMultiByte(CP_ACP, 0, wide, -1, b, 8, nullptr, nullptr));
  EXPECT_STREQ(big5, b);
  EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, wide, -1, b, 3, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());

  struct Bad {
    int result;
    DWORD error;
  } bad[] = {
      {MultiByteToWideChar(CP_ACP, 0, nullptr, 3, w, 8), ERROR_INVALID_PARAMETER},
      {MultiByteToWideChar(CP_ACP, 0, big5, 0, w, 8), ERROR_INVALID_PARAMETER},
      {MultiByteToWideChar(CP_ACP, 0, big5, -1, nullptr, 8), ERROR_INVALID_PARAMETER},
      {MultiByteToWideChar(1252, 0, big5, -1, w, 8), ERROR_INVALID_PARAMETER},
      {MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, big5, -1, w, 8), ERROR_INVALID_FLAGS},
      {WideCharToMultiByte(CP_UTF8, 0, wide, -1, b, 8, "?", nullptr), ERROR_INVALID_PARAMETER},
      {WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, wide, -1, b, 8, nullptr, nullptr), ERROR_INVALID_FLAGS},
      {WideCharToMultiByte(CP_ACP, 0, wide, 0, b, 8, nullptr, nullptr), ERROR_INVALID_PARAMETER},
  };
  for (size_t i = 0; i < std::size(bad); ++i) EXPECT_EQ(0, bad[i].result) << i;
  // Each call above set its own error; check them one at a time to see which is which.
  SetLastError(0);
  MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, big5, -1, w, 8);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_FLAGS), GetLastError());
  MultiByteToWideChar(1252, 0, big5, -1, w, 8);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(CodePage, CharNextAndCharPrevOnMixedText) {
  // A 中 \ B 許 | 功 : the trail bytes of 許 and 功 are '\\' ; the last byte is a lone lead.
  const char* s = "A\xA4\xA4\\B\xB3\x5C|\xA5\x5C\xA4";
  const std::vector<int> starts = {0, 1, 3, 4, 5, 7, 8, 10};
  std::vector<int> forward;
  for (const char* p = s; *p; p = CharNextA(p)) forward.push_back(static_cast<int>(p - s));
  EXPECT_EQ(starts, forward);
  EXPECT_EQ(s + 11, CharNext(s + 10));  // a lead byte before the terminator stands alone
  EXPECT_EQ(s + 11, CharNext(s + 11));  // stays on the terminator
  std::vector<int> backward;
  for (const char* p = s + 11; p > s; p = CharPrevA(s, p)) backward.push_back(static_cast<int>(CharPrevA(s, p) - s));
  EXPECT_EQ(std::vector<int>({10, 8, 7, 5, 4, 3, 1, 0}), backward);
  EXPECT_EQ(s, CharPrev(s, s));
  // Runs of bytes that could all be lead bytes: only a scan from the start tells.
  const char* run = "\xA4\xA4\xA4\xA4\xA4\xA4";
  EXPECT_EQ(run + 4, CharPrevA(run, run + 6));
  EXPECT_EQ(run + 2, CharPrevA(run, run + 3));
  // Another page named explicitly.
  const char* gbk = "\x81\x80";
  EXPECT_EQ(gbk + 2, CharNextExA(936, gbk, 0));
  EXPECT_TRUE(IsDBCSLeadByte(0xA4));
  EXPECT_FALSE(IsDBCSLeadByte('\\'));
  EXPECT_FALSE(IsDBCSLeadByte(0x80));
  EXPECT_TRUE(IsDBCSLeadByteEx(936, 0x81));
  EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xC3));
}

TEST_F(CodePage, CaseMappingLeavesDoubleByteCharactersIntact) {
  // 兀 is A4 61: its trail byte is 'a'.
  char s[] = "ab\xA4" "a" "cD";
  EXPECT_EQ(s, CharUpperA(s));
  EXPECT_STREQ("AB\xA4" "a" "CD", s);
  CharLowerA(s);
  EXPECT_STREQ("ab\xA4" "a" "cd", s);
  char t[] = "x\xA4" "az";
  EXPECT_EQ(4u, CharUpperBuffA(t, 4));
  EXPECT_STREQ("X\xA4" "aZ", t);
  // A character packed into the pointer.
  EXPECT_EQ('Q', static_cast<char>(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t('q'))))));
}

TEST_F(CodePage, ClassicStringCalls) {
  char buf[8];
  // lstrcpyn keeps whole characters: 4 bytes fit "A中" plus the terminator, not half of 文.
  EXPECT_STREQ("A\xA4\xA4", lstrcpynA(buf, "A\xA4\xA4\xA4\xE5", 5));
  EXPECT_STREQ("A\xA4\xA4", lstrcpynA(buf, "A\xA4\xA4\xA4\xE5", 4));
  EXPECT_STREQ("A", lstrcpynA(buf, "A\xA4\xA4", 3));
  EXPECT_STREQ("abc", lstrcpyn(buf, "abcdef", 4));
  EXPECT_EQ(0, lstrlen(nullptr));
  EXPECT_EQ(3, lstrlen("a\xA4\xA4"));
  EXPECT_STREQ("abcd", lstrcat(lstrcpy(buf, "ab"), "cd"));
  EXPECT_EQ(0, lstrcmpi("HeLLo", "hello"));
  EXPECT_LT(lstrcmp("a", "b"), 0);
  EXPECT_LT(lstrcmp(nullptr, "b"), 0);
  // _mbscmp orders a double-byte character by its 16-bit value: above any single byte.
  EXPECT_GT(_mbscmp("\xA4\x40", "\xFF"), 0);
  EXPECT_LT(_mbscmp("\xA4\x40", "\xA4\x41"), 0);
  EXPECT_EQ(0, _mbsicmp("ABC\xA4" "a", "abc\xA4" "a"));
  EXPECT_NE(0, _mbsicmp("\xA4" "a", "\xA4" "A"));  // a trail byte is no letter
  EXPECT_LT(_mbsicmp("_", "a"), 0);                 // folds to lower case, as the C runtime
}

TEST_F(CodePage, DecodeCharForTheRenderer) {
  struct Case {
    std::string bytes;
    int consumed;
    char32_t cp;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xA4\xA4", 2, U'\u4E2D'},
      {"\xA4", 1, U'\uFFFD'},      // lead at the end
      {"\xA4" "1", 1, U'\uFFFD'},  // lead before a non-trail byte
      {"\xFF", 1, U'\uFFFD'},
      {"\x80", 1, U'\u0080'},
  };
  for (const auto& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(c.consumed, AcpDecodeChar(c.bytes.data(), c.bytes.size(), &cp)) << c.bytes;
    EXPECT_EQ(c.cp, cp) << c.bytes;
  }
  char32_t cp;
  EXPECT_EQ(0, AcpDecodeChar("A", 0, &cp));
  ASSERT_TRUE(SetActiveCodePage(936));
  EXPECT_EQ(2, AcpDecodeChar("\xD6\xD0", 2, &cp));
  EXPECT_EQ(U'\u4E2D', cp);
}

TEST_F(CodePage, BoundaryHelpersFollowTheActivePage) {
  const std::string utf8 = "Tick \xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC";  // "Tick 中文 €"
  EXPECT_EQ("Tick \xA4\xA4\xA4\xE5 \xA3\xE1", Utf8ToAcp(utf8));
  EXPECT_EQ(utf8, AcpToUtf8(Utf8ToAcp(utf8)));
  EXPECT_EQ(u"Tick \u4E2D\u6587 \u20AC", AcpToUtf16(Utf8ToAcp(utf8)));
  EXPECT_EQ(Utf8ToAcp(utf8), Utf16ToAcp(u"Tick \u4E2D\u6587 \u20AC"));
  EXPECT_EQ("a?b", Utf8ToAcp("a\xF0\x9F\x98\x80" "b"));  // not in Big5
  EXPECT_EQ("a\xEF\xBF\xBD", AcpToUtf8("a\xA4"));        // broken input is marked, not dropped
  ASSERT_TRUE(SetActiveCodePage(936));
  EXPECT_EQ(936u, GetACP());
  EXPECT_EQ("Tick \xD6\xD0\xCE\xC4 \x80", Utf8ToAcp(utf8));
  EXPECT_EQ(utf8, AcpToUtf8(Utf8ToAcp(utf8)));
  // Unknown pages are refused and change nothing.
  EXPECT_FALSE(SetActiveCodePage(1252));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(936u, GetACP());
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  EXPECT_EQ(2u, info.MaxCharSize);
  EXPECT_EQ(0x81, info.LeadByte[0]);
  EXPECT_EQ(0xFE, info.LeadByte[1]);
  EXPECT_EQ(0, info.LeadByte[2]);
}

TEST_F(CodePage, LiteralHelperInternsPerPage) {
  const char* a = ACP("\xE4\xB8\xAD\xE6\x96\x87");  // 中文
  EXPECT_STREQ("\xA4\xA4\xA4\xE5", a);
  std::string copy = "\xE4\xB8\xAD\xE6\x96\x87";
  EXPECT_EQ(a, ACP(copy.c_str()));  // keyed by text, not by address
  std::string ascii = "OK";
  const char* ok = ACP(ascii.c_str());
  ascii = "changed";
  EXPECT_STREQ("OK", ok);  // the caller's buffer need not live on
  ASSERT_TRUE(SetActiveCodePage(936));
  const char* g = ACP("\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_STREQ("\xD6\xD0\xCE\xC4", g);
  SetActiveCodePage(950);
  EXPECT_EQ(a, ACP("\xE4\xB8\xAD\xE6\x96\x87"));
  EXPECT_STREQ("\xD6\xD0\xCE\xC4", g);  // still valid after the switch
  EXPECT_STREQ("", ACP(nullptr));
  // Concurrent first use of the same texts gives every thread the same pointers.
  std::vector<const char*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&seen, i] {
      const char* p = nullptr;
      for (int k = 0; k < 200; ++k) p = ACP(k % 2 ? "\xE5\xA7\x94\xE8\xB2\xB7" : "\xE5\xA7\x94\xE8\xB3\xA3");
      seen[static_cast<size_t>(i)] = p;
    });
  }
  for (auto& t : threads) t.join();
  for (const char* p : seen) EXPECT_EQ(seen[0], p);
}

}  // namespace
