// The user's default pane settings: a missing or damaged def.xml gives every mode's default, what
// a sheet saves as default comes back at the next start, a file whose set does not read changes
// nothing, and an unwritable file is refused.
#include "miratholm/app/AppDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

CTickModeData* Tick(CAppDefaults& d) { return dynamic_cast<CTickModeData*>(d.GetDefaultModeData(1)); }

TEST(AppDefaults, TheUsersDefaultsAreKeptInDefXml) {
  RegisterTickPaneMode();
  const std::string dir = gox::test::MakeTempDir("appdefaults");
  const std::string file = dir + "/def.xml";
  {
    CAppDefaults d;
    d.SetFile(file);
    ASSERT_TRUE(d.Load());  // no file: every mode's default
    for (int mode = 1; mode <= 16; ++mode) EXPECT_NE(d.GetDefaultModeData(mode), nullptr) << mode;
    ASSERT_NE(Tick(d), nullptr);
    Tick(d)->SetLayout(2);
    Tick(d)->SetInitialized(1);
    ASSERT_TRUE(d.SaveDefaultModeSet());
    const std::string text = ReadAll(file);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("<Page><Param"), std::string::npos) << text;
    EXPECT_NE(text.find("<Mode Index=\"1\" Init=\"1\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Index=\"2\""), std::string::npos) << "only what was set up is written";
    EXPECT_EQ(text.back(), '\n');
  }
  CAppDefaults d;
  d.SetFile(file);
  ASSERT_TRUE(d.Load());
  ASSERT_NE(Tick(d), nullptr);
  EXPECT_TRUE(Tick(d)->IsInitialized());
  EXPECT_EQ(Tick(d)->GetLayout(), 2);
  EXPECT_NE(d.GetDefaultModeData(16), nullptr);

  // Installed, the sheets and new tabs take them.
  d.Install();
  EXPECT_EQ(CModePropertySheet::GetDefaultModeSet(), &d);
  EXPECT_EQ(GetDefaultPaneModeSet(), &d.GetSet());
  CModeData* fresh = CreateModeDataFromDefaults(1);
  ASSERT_NE(dynamic_cast<CTickModeData*>(fresh), nullptr);
  EXPECT_EQ(static_cast<CTickModeData*>(fresh)->GetLayout(), 2);
  delete fresh;

  // A file whose set does not read leaves the defaults as they are; one that does not parse
  // gives plain defaults.
  WriteAll(file, "<?xml version=\"1.0\"?><Page><Other/></Page>\n");
  EXPECT_TRUE(d.Load());
  EXPECT_EQ(Tick(d)->GetLayout(), 2);
  EXPECT_EQ(GetDefaultPaneModeSet(), &d.GetSet());
  WriteAll(file, "<Page><Param");
  EXPECT_TRUE(d.Load());
  ASSERT_NE(Tick(d), nullptr);
  EXPECT_NE(Tick(d)->GetLayout(), 2);
  EXPECT_FALSE(Tick(d)->IsInitialized());
  EXPECT_EQ(GetDefaultPaneModeSet(), &d.GetSet());

  // A folder in the file's place cannot be written.
  d.SetFile(dir);
  EXPECT_FALSE(d.Save());
  d.Uninstall();
  EXPECT_EQ(CModePropertySheet::GetDefaultModeSet(), nullptr);
  EXPECT_EQ(GetDefaultPaneModeSet(), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
