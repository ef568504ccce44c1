/*
 * Checks the page-number map against real files in a temporary folder, and its layers, titles and
 * table in memory. The file tests save with one map and read back with a second, so that the
 * result comes from disk and not from what the first map still holds. Expected texts are written
 * out literally, which ties the file format and the table markup to these tests.
 */
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/RegionTitle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/killwrite_testutil.h"

namespace {

// Gives each test its own folder and removes it with all its content afterwards.
class PageNoFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pageno-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and the
    // finished name is read from the same string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string Path() const { return m_folder + "/PageNo.xml"; }
  std::string ReadAll() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next line reads it.
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }

  std::string m_folder;
};

TEST_F(PageNoFile, SavesEveryUserNumberEscapedAndReadsItBack) {
  CPageNoMap map;
  map.Load(m_folder.c_str());
  map.SetUserPage(500, "D:\\Pages\\Tom's & Co.goxp");
  map.SetUserPage(999, "C:\\Pages\\My.Page.goxp");
  // 499 is a system number and 1000 is past the end; SetUserPage drops both without a report.
  map.SetUserPage(499, "ignored");
  map.SetUserPage(1000, "ignored");
  ASSERT_TRUE(map.SaveFile());

  const std::string text = ReadAll();
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"big5\"?><Configuration>\n", 0), 0u) << "the region title, then the root";
  size_t lines = 0;
  for (size_t at = text.find("\t<Page ID="); at != std::string::npos; at = text.find("\t<Page ID=", at + 1)) ++lines;
  EXPECT_EQ(lines, 500u);
  EXPECT_NE(text.find("\t<Page ID='500' URL='D:\\Pages\\Tom&apos;s &amp; Co.goxp'/>\n"), std::string::npos);
  EXPECT_NE(text.find("\t<Page ID='501' URL=''/>\n"), std::string::npos);
  EXPECT_NE(text.find("</Configuration>\n"), std::string::npos);

  CPageNoMap again;
  ASSERT_TRUE(again.Load(m_folder.c_str()));
  CString url, name;
  ASSERT_TRUE(again.Lookup(500, url, name));
  EXPECT_STREQ(url.GetString(), "D:\\Pages\\Tom's & Co.goxp");
  ASSERT_TRUE(again.Lookup(999, url, name));
  // The title ends at the first dot, so "My.Page.goxp" gives "My".
  EXPECT_STREQ(name.GetString(), "My");
  EXPECT_FALSE(again.Lookup(501, url, name));
  // 500 is taken, and 501 was saved with an empty URL, which makes it the lowest free number.
  EXPECT_EQ(again.GetFreeNumber(), 501);
}

TEST_F(PageNoFile, AWriterKilledWhileSavingLeavesAWholeFile) {
  CPageNoMap map;
  map.Load(m_folder.c_str());
  EXPECT_EQ(gox::test::KillsWhileWriting(Path(),
                                         [&](int n) {
                                           // Zero selects page A and other values page B, so
                                           // successive saves can differ in content at equal
                                           // length.
                                           map.SetUserPage(500, n ? "C:\\Pages\\B.goxp" : "C:\\Pages\\A.goxp");
                                           return map.SaveFile() != FALSE;
                                         }),
            "");
  CPageNoMap again;
  // Load parses the file to its end, so a file cut short would give FALSE here.
  EXPECT_TRUE(again.Load(m_folder.c_str()));
}

TEST_F(PageNoFile, AMapWithoutAFolderWritesNoFileIntoTheCurrentFolder) {
  const std::filesystem::path was = std::filesystem::current_path();
  // The current folder becomes the fixture's, and the file written below sits exactly where the
  // bare name "PageNo.xml" would lead. An unwanted write would therefore change its text.
  std::filesystem::current_path(m_folder);
  CPageNoMap map;
  map.SetUserPage(500, "C:\\Pages\\A.goxp");
  Write("<Configuration><Page ID='500' URL='C:\\Old\\A.goxp'/></Configuration>");
  const bool saved = map.SaveFile();
  // The empty folder makes the call return before it stores a folder, which the last check
  // confirms.
  map.ReplaceInFile("C:\\Old", "C:\\New", "");
  const std::string text = ReadAll();
  // The current folder belongs to the whole process, so it is put back before the checks and
  // before TearDown removes the temporary one. The results are collected in variables for that
  // reason.
  std::filesystem::current_path(was);
  EXPECT_FALSE(saved);
  EXPECT_EQ(text, "<Configuration><Page ID='500' URL='C:\\Old\\A.goxp'/></Configuration>");
  EXPECT_TRUE(map.GetFolder().IsEmpty());
}

TEST_F(PageNoFile, ReadsOnlyUserNumbersAndForgetsThemForABadFile) {
  // Of the four entries only 700 is valid: 499 and 1000 lie on either side of the user range, and
  // "7x" is not a whole number.
  Write("<Configuration><Page ID='499' URL='a\\x.goxp'/><Page ID='1000' URL='b'/><Page ID='700' URL='c\\d.e'/>"
        "<Page ID='7x' URL='f'/></Configuration>");
  CPageNoMap map;
  ASSERT_TRUE(map.Load(m_folder.c_str()));
  CString url, name;
  EXPECT_FALSE(map.Lookup(499, url, name));
  EXPECT_FALSE(map.Lookup(1000, url, name));
  ASSERT_TRUE(map.Lookup(700, url, name));
  EXPECT_STREQ(name.GetString(), "d");
  // The cut file fails to parse, but ReadFile has emptied the user numbers by then, so 700 is
  // gone.
  Write("<Configuration><Page ID='700'");
  EXPECT_FALSE(map.ReadFile());
  EXPECT_FALSE(map.IsNumberUsed(700));
}

TEST_F(PageNoFile, ReplaceInFileWritesTheNewFolderEscaped) {
  CPageNoMap map;
  map.Load(m_folder.c_str());
  map.SetUserPage(500, "C:\\Old\\A.goxp");
  // A path outside the replaced folder, which has to come through unchanged.
  map.SetUserPage(501, "C:\\Other\\B.goxp");
  ASSERT_TRUE(map.SaveFile());
  map.ReplaceInFile("C:\\Old", "C:\\R&D's", m_folder.c_str());
  // The expected text has no leading tab, because ReplaceInFile trims the lines it rewrites.
  EXPECT_NE(ReadAll().find("<Page ID='500' URL='C:\\R&amp;D&apos;s\\A.goxp'/>\n"), std::string::npos);

  CPageNoMap again;
  ASSERT_TRUE(again.Load(m_folder.c_str()));
  CString url, name;
  ASSERT_TRUE(again.Lookup(500, url, name));
  EXPECT_STREQ(url.GetString(), "C:\\R&D's\\A.goxp");
  ASSERT_TRUE(again.Lookup(501, url, name));
  EXPECT_STREQ(url.GetString(), "C:\\Other\\B.goxp");
}

// The declaration is string 36075 formatted with the region's label.
TEST(RegionTitleText, NamesTheRegionsEncoding) {
  const struct {
    const char* region;
    const char* title;
  } cases[] = {{"TW", "<?xml version=\"1.0\" encoding=\"big5\"?>"},
               {"CN", "<?xml version=\"1.0\" encoding=\"gb2312\"?>"},
               {"HK", "<?xml version=\"1.0\" encoding=\"\"?>"}};
  for (const auto& c : cases) EXPECT_EQ(RegionTitleFor(c.region), CString(c.title)) << c.region;
  EXPECT_EQ(RegionTitle(), RegionTitleFor("TW")) << "the system files' language until another is set";
}

TEST(PageNoMap, LayersReservedNumbersAndTitles) {
  CPageNoMap map;
  // Number 10 is in both layers and 20 in the default one only, which shows the preference and the
  // fallback. 891 and 600 are both above 499, but only the reserved 891 loses its default in
  // ClearDefaults.
  map.SetDefaultPage(10, "def10", "Def");
  map.SetSystemPage(10, "sys10", "Sys");
  map.SetDefaultPage(20, "def20", "Twenty");
  map.SetDefaultPage(891, "res", "Reserved");
  map.SetDefaultPage(600, "def600", "Kept");
  CString url, name;
  ASSERT_TRUE(map.Lookup(10, url, name));
  EXPECT_STREQ(name.GetString(), "Sys");
  ASSERT_TRUE(map.Lookup(20, url, name));
  EXPECT_STREQ(url.GetString(), "def20");
  map.ClearDefaults();
  EXPECT_FALSE(map.Lookup(20, url, name));
  EXPECT_FALSE(map.Lookup(891, url, name));
  EXPECT_TRUE(map.Lookup(600, url, name));
  map.ClearSystemNumbers();
  // Number 10 finds nothing because its default went with ClearDefaults above; without that call
  // "def10" would show through again.
  EXPECT_FALSE(map.Lookup(10, url, name));

  for (int n = 500; n < 1000; ++n) map.SetUserPage(n, "x\\p.goxp");
  EXPECT_EQ(map.GetFreeNumber(), -1);
  // Setting an empty URL is the way to free a single number.
  map.SetUserPage(777, "");
  EXPECT_EQ(map.GetFreeNumber(), 777);

  map.SetKeyTag("K", "T");
  map.SetKeyTag("E", "");
  CString tag;
  EXPECT_TRUE(map.LookupKeyTag("K", tag));
  EXPECT_STREQ(tag.GetString(), "T");
  // The key exists, but an empty tag counts as none.
  EXPECT_FALSE(map.LookupKeyTag("E", tag));

  const struct {
    const char* url;
    const char* title;
  } titles[] = {{"C:\\Pages\\My.Page.goxp", "My"}, {"abc.def", "abc.def"}, {"/home/u/Pages/Day.goxp", "Day"}};
  for (const auto& t : titles) EXPECT_STREQ(PageFileTitle(t.url).GetString(), t.title) << t.url;
}

TEST(PageNoTable, HasAllRowsEscapesNamesAndHidesReservedNumbers) {
  CPageNoMap map;
  map.SetSystemPage(3, "u", "R&D <1>");
  map.SetSystemPage(100, "u", "Plain");
  // The page is set, yet its cell is expected blank: 891 is reserved, and the check relies on the
  // host reporting run mode 0.
  map.SetUserPage(891, "C:\\x\\Hidden.goxp");
  const std::string html = BuildPageNoTableHtml(map).GetString();
  size_t rows = 0;
  for (size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1)) ++rows;
  // One header row, six rows for twelve function keys and 500 rows for 1000 numbers.
  EXPECT_EQ(rows, 1u + 6u + 500u);
  EXPECT_NE(html.find("<td>3</td><td>R&amp;D &lt;1&gt;</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>100</td><td>Plain</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>891</td><td>&nbsp;</td>"), std::string::npos);
  // The closing tags are part of the text, so this also proves that 999 is the last cell.
  EXPECT_NE(html.find("<td>999</td><td>&nbsp;</td></tr></Table></body></html>"), std::string::npos);
  EXPECT_NE(html.find("<td>F12</td>"), std::string::npos);

  const std::string style = BuildPageNoTableStyle("Sans", 9).GetString();
  EXPECT_EQ(style.rfind("<STYLE type=\"text/css\">\n <!--BODY{\n FONT-FAMILY: Sans;\nFONT-SIZE: 9pt;\n", 0), 0u);
}

}  // namespace
