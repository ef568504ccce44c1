/*
 * Runs the resource string lookup against language files made for each test, comparing returned
 * bytes, lengths and error codes. The fixture writes the files, points the folder, language and
 * code page settings at them, and collects the ids reported missing in g_missing. Load fetches a
 * text through LoadStringA; FindResourceString is called directly where a view or a found/missing
 * answer matters. The last test turns from the made files to those of the source tree.
 */
#include "platform/win32/resstrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

std::vector<std::pair<UINT, std::string>> g_missing;
void RecordMissing(UINT id, const char* lang) { g_missing.emplace_back(id, lang); }

// A private folder with small language files, and the default settings back afterwards.
class StringTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder per test: loaded tables are kept for the process, keyed by folder.
    static int serial = 0;
    // The process id keeps parallel test runs apart, the serial number keeps the tests of one run
    // apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("resstrings_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
    Write("zh-TW.txt",
          "# comment\n"
          "\n"
          "100\t\xE7\xA2\xBA\xE5\xAE\x9A\n"          // 確定
          "101\tline1\\nline2\\tx\\\\y\\q\r\n"      // escapes, CRLF, an unknown escape kept
          "102\t\n"                                 // an empty text is a text
          "103\t\xE8\xA8\xB1\xE5\x8A\x9F\xE5\xA4\x9A\n"  // 許功多: trail bytes '\\' in Big5
          "bad line without tab\n"
          "12x\tnot an id\n"
          "104\tafter the bad lines\n");
    Write("en.txt", "100\tOK\n");
    SetResourceFolder(dir_.c_str());
    SetResourceLanguage("zh-TW");
    SetActiveCodePage(950);
    // The list outlives each test, so reports of an earlier one are dropped before the handler is
    // installed again.
    g_missing.clear();
    SetResourceStringMissingHandler(RecordMissing);
  }
  void TearDown() override {
    // The handler goes first, so lookups made after this test no longer add to g_missing.
    SetResourceStringMissingHandler(nullptr);
    SetResourceFolder(nullptr);
    SetResourceLanguage("zh-TW");
    SetActiveCodePage(950);
    std::filesystem::remove_all(dir_);
  }
  // Binary mode keeps the "\r\n" of the test data as written; the temporary stream closes at the
  // end of the statement, so the file is complete before any lookup.
  void Write(const char* name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::filesystem::path dir_;
};

std::string Load(UINT id, int cch = 256) {
  // Filled with a non-zero byte, so that the length check passes only if LoadStringA itself wrote
  // the terminator right after the n bytes it reports.
  std::vector<char> buf(static_cast<size_t>(cch) + 1, 'Z');
  int n = LoadStringA(nullptr, id, buf.data(), cch);
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf.data()));
  return std::string(buf.data(), static_cast<size_t>(n));
}

TEST_F(StringTable, LoadsConvertsAndUnescapes) {
  EXPECT_EQ("\xBD\x54\xA9\x77", Load(100));  // 確定 in Big5
  // The file holds backslash-n, backslash-t and a doubled backslash, which become one byte each;
  // backslash-q stays two bytes and the CR before the line end is dropped.
  EXPECT_EQ("line1\nline2\tx\\y\\q", Load(101));
  std::string_view empty;
  // The return value tells an empty text from a missing one, since both give an empty view.
  EXPECT_TRUE(FindResourceString(102, &empty));
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ("after the bad lines", Load(104));
  SetActiveCodePage(936);
  EXPECT_EQ("\xB4\x5F\xB6\xA8", Load(100));  // the same text in GBK
  SetResourceLanguage("en");
  EXPECT_EQ("OK", Load(100));
  EXPECT_TRUE(g_missing.empty());
}

TEST_F(StringTable, TruncatesAsLoadStringDoesWithoutSplittingCharacters) {
  // 許功多 is six bytes; a buffer of n holds at most n-1 of them, in whole characters.
  struct Case {
    // With cch 6 there is room for five bytes: two characters take four, and the fifth would be a
    // lone lead byte, so it is left out. With cch 2 not even one character fits.
    int cch;
    std::string expected;
  } cases[] = {
      {7, "\xB3\x5C\xA5\x5C\xA6\x68"},
      {6, "\xB3\x5C\xA5\x5C"},
      {5, "\xB3\x5C\xA5\x5C"},
      {3, "\xB3\x5C"},
      {2, ""},
      {1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Load(103, c.cch)) << c.cch;
  char buf[4];
  SetLastError(0);
  EXPECT_EQ(0, LoadStringA(nullptr, 100, buf, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(0, LoadStringA(nullptr, 100, nullptr, 4));
}

TEST_F(StringTable, MissingIdIsEmptyAndReportedOnce) {
  char buf[8] = "junk";
  SetLastError(0);
  EXPECT_EQ(0, LoadStringA(nullptr, 555, buf, 8));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
  EXPECT_STREQ("", buf);
  EXPECT_EQ(0, LoadString(nullptr, 555, buf, 8));
  std::string_view text = "x";
  EXPECT_FALSE(FindResourceString(555, &text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(FindResourceString(556, nullptr));
  // Three lookups of 555 through two interfaces give one report, and 556 gives the second.
  ASSERT_EQ(2u, g_missing.size());
  EXPECT_EQ(555u, g_missing[0].first);
  EXPECT_EQ("zh-TW", g_missing[0].second);
  EXPECT_EQ(556u, g_missing[1].first);
  // A missing file leaves every id missing, and nothing breaks.
  SetResourceLanguage("fr");
  EXPECT_FALSE(FindResourceString(100, nullptr));
  // A language name that would leave the folder is refused.
  SetResourceLanguage("../zh-TW");
  EXPECT_EQ("fr", GetResourceLanguage());
}

TEST_F(StringTable, ViewsStayValidAcrossSwitches) {
  std::string_view big5;
  // This view is taken before both switches and compared after them, so it fails if a switch frees
  // or rewrites the Big5 text it points into.
  ASSERT_TRUE(FindResourceString(100, &big5));
  SetActiveCodePage(936);
  SetResourceLanguage("en");
  std::string_view en;
  ASSERT_TRUE(FindResourceString(100, &en));
  EXPECT_EQ("OK", en);
  EXPECT_EQ("\xBD\x54\xA9\x77", big5);
}

TEST_F(StringTable, ShippedFilesHaveTheSameIds) {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  std::filesystem::path folder = src ? std::filesystem::path(src) / "resources/strings"
                                     : std::filesystem::path("../../resources/strings");
  if (!std::filesystem::exists(folder / "zh-TW.txt")) GTEST_SKIP() << "no source tree";
  SetResourceFolder(folder.c_str());
  // Only the ids listed here are checked in both languages; a new id is covered once it is added.
  std::vector<UINT> ids = {IDS_PLATFORM_OK, IDS_PLATFORM_CANCEL, IDS_PLATFORM_YES, IDS_PLATFORM_NO,
                           IDS_PLATFORM_ERROR, IDS_PLATFORM_CONTINUE};
  for (const char* lang : {"zh-TW", "en"}) {
    SetResourceLanguage(lang);
    for (UINT id : ids) EXPECT_FALSE(Load(id).empty()) << lang << " " << id;
  }
  EXPECT_TRUE(g_missing.empty());
  SetResourceLanguage("zh-TW");
  EXPECT_STREQ(ACP("\xE5\x8F\x96\xE6\xB6\x88"), Load(IDS_PLATFORM_CANCEL).c_str());  // 取消
}

}  // namespace
