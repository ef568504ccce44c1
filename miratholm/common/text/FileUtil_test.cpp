#include "miratholm/common/text/FileUtil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

namespace fs = std::filesystem;

class FileUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gox::test::MakeTempDir("mira-fileutil-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string P(const std::string& rel) const { return dir_ + "/" + rel; }
  // The Windows name of a path under the test folder ("Z:\tmp\...").
  CString W(const std::string& rel) const {
    CString s = ("Z:" + P(rel)).c_str();
    s.Replace('/', '\\');
    return s;
  }
  void Write(const std::string& rel, const std::string& bytes) {
    fs::create_directories(fs::path(P(rel)).parent_path());
    std::ofstream(P(rel), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel) {
    std::ifstream f(P(rel), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string dir_;
};

TEST(FileUtil, IsValidBaseFileName) {
  SetActiveCodePage(950);
  struct Case {
    std::string name;
    BOOL ok;
  } cases[] = {
      {"", FALSE},          {"page", TRUE},        {"page.xml", FALSE}, {"a/b", FALSE},
      {"a\\b", FALSE},      {"a:b", FALSE},        {"a<b", FALSE},      {"a>b", FALSE},
      {"a\"b", FALSE},      {"a|b", FALSE},        {std::string(259, 'a'), TRUE},
      {std::string(260, 'a'), FALSE},
      // Big5 0xB35C holds a backslash as its trail byte: still a valid name.
      {"\xB3\x5C", TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ok, IsValidBaseFileName(c.name.c_str())) << c.name;
  EXPECT_FALSE(IsValidBaseFileName(nullptr));
}

TEST_F(FileUtilTest, FileExists) {
  Write("a/report.txt", "x");
  EXPECT_TRUE(FileExists(P("a/report.txt").c_str()));
  EXPECT_TRUE(FileExists(P("a/*.txt").c_str()));
  EXPECT_FALSE(FileExists(P("a/*.xml").c_str()));
  EXPECT_FALSE(FileExists(P("missing").c_str()));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(FileUtilTest, ReadFileText) {
  Write("t.txt", std::string("hello\0tail", 10));
  CFile f;
  ASSERT_TRUE(f.Open(P("t.txt").c_str(), CFile::modeRead));
  CString text = "stale";
  EXPECT_TRUE(ReadFileText(&f, text));
  EXPECT_STREQ("hello", text);  // up to the first zero byte
  f.Close();

  Write("empty.txt", "");
  ASSERT_TRUE(f.Open(P("empty.txt").c_str(), CFile::modeRead));
  EXPECT_TRUE(ReadFileText(&f, text));
  EXPECT_TRUE(text.IsEmpty());
  f.Close();
}

TEST_F(FileUtilTest, ReadFileTextReportsReadErrors) {
  Write("w.txt", "content");
  CFile f;
  ASSERT_TRUE(f.Open(P("w.txt").c_str(), CFile::modeWrite | CFile::modeNoTruncate));
  CString text = "stale";
  SetLastError(0);
  EXPECT_FALSE(ReadFileText(&f, text));  // a file opened for writing cannot be read
  EXPECT_NE(0u, GetLastError());
  EXPECT_TRUE(text.IsEmpty());
  f.Close();
  EXPECT_FALSE(ReadFileText(nullptr, text));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(FileUtilTest, ShellFileOperationCopies) {
  Write("src/Favorite/a.xml", "A");
  Write("src/Favorite/sub/b.xml", "B");
  Write("src/one.txt", "1");

  // A folder to a place that does not exist yet: the folder becomes the destination.
  CString from = W("src/Favorite"), to = W("dst/Favorite");
  EXPECT_EQ(0, ShellFileOperation(from, to, FO_COPY));
  EXPECT_EQ("A", Read("dst/Favorite/a.xml"));
  EXPECT_EQ("B", Read("dst/Favorite/sub/b.xml"));

  // A file into an existing folder keeps its name; an existing target is replaced silently.
  Write("dst/one.txt", "old");
  from = W("src/one.txt");
  to = W("dst");
  EXPECT_EQ(0, ShellFileOperation(from, to, FO_COPY));
  EXPECT_EQ("1", Read("dst/one.txt"));
}

TEST_F(FileUtilTest, ShellFileOperationRefusals) {
  Write("src/a.txt", "A");
  CString empty, from = W("src/a.txt"), to = W("x");
  EXPECT_EQ(0, ShellFileOperation(empty, to, FO_COPY));
  EXPECT_EQ(0, ShellFileOperation(from, empty, FO_COPY));
  EXPECT_FALSE(fs::exists(P("x")));
  CString missing = W("nothing");
  EXPECT_NE(0, ShellFileOperation(missing, to, FO_COPY));
  EXPECT_FALSE(fs::exists(P("x")));
  CString folder = W("src"), inside = W("src/inner");
  EXPECT_EQ(ERROR_INVALID_PARAMETER, ShellFileOperation(folder, inside, FO_COPY));
  EXPECT_FALSE(fs::exists(P("src/inner")));
}

}  // namespace
