/*
 * Tests the version-library loader against a temporary string folder, so each test decides which
 * languages count as installed. Tests write language files there, load libraries by name, then
 * check the handle and the text that string ids now give.
 */
#include "clientlibs/goxRes/goxRes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// A string folder of the test's own, holding only the languages a case installs.
class GoxResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = gox::test::MakeTempDir("goxres.");
    ASSERT_FALSE(folder_.empty());
    SetResourceFolder(folder_.c_str());
  }
  void TearDown() override {
    // Folder and language are process-wide settings that outlive the fixture, so both are set
    // again before the folder is removed.
    SetResourceFolder(nullptr);
    SetResourceLanguage("zh-TW");
    std::string cmd = "rm -rf '" + folder_ + "'";
    (void)std::system(cmd.c_str());
  }
  // Must run before the load it serves: the loader looks for lang.txt at the moment it is called.
  void Install(const char* lang, const char* line) {
    std::ofstream(folder_ + "/" + lang + ".txt") << line << "\n";
  }
  std::string folder_;
};

}  // namespace

TEST_F(GoxResTest, LoadsTheLibraryOfAnInstalledLanguage) {
  Install("zh-TW", "57344\t主程式");
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {
      {"goxVersion.dll", true},
      {"GOXVERSION.DLL", true},
      {"C:\\Program\\goxVersion.dll", true},
      {"goxVersionTWCN.dll", false},  // no simplified-Chinese strings installed
      {"goxVersion", false},
      {"other.dll", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Cleared so that the code read after a failed load was set by this case.
    SetLastError(0);
    HINSTANCE h = GoxResLoadVersionLibrary(c.name);
    EXPECT_EQ(h != nullptr, c.loads) << c.name;
    if (!c.loads) {
      EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND) << c.name;
      continue;
    }
    EXPECT_STREQ(GoxResGetLanguage(h), "zh-TW");
    EXPECT_EQ(GoxResGetLocale(h), 1028u);
    EXPECT_EQ(h, GoxResLoadVersionLibrary("goxVersion.dll"));
  }
  // The failing cases return before switching the language, so the table is still the one the
  // successful loads chose.
  CString title;
  EXPECT_TRUE(title.LoadString(57344));
  EXPECT_STREQ(title, ACP("主程式"));
}

TEST_F(GoxResTest, TheSimplifiedEditionSwitchesTheStringTable) {
  Install("zh-TW", "36076\tTW");
  Install("zh-CN", "36076\tCN");
  HINSTANCE tw = GoxResLoadVersionLibrary("goxVersion.dll");
  HINSTANCE cn = GoxResLoadVersionLibrary("goxVersionTWCN.dll");
  ASSERT_NE(cn, nullptr);
  EXPECT_NE(tw, cn);
  EXPECT_EQ(GoxResGetLocale(cn), 2052u);
  CString s;
  ASSERT_TRUE(s.LoadString(36076));
  EXPECT_STREQ(s, "CN");
  EXPECT_TRUE(GoxResFreeVersionLibrary(cn));
  // A non-null address that matches no library record; handles are only compared, so it is refused
  // without being read.
  EXPECT_FALSE(GoxResFreeVersionLibrary(reinterpret_cast<HINSTANCE>(&s)));
  EXPECT_EQ(GoxResGetLanguage(nullptr), nullptr);
}
