// The installed programs of the per-user registry and the setups of the download folder.
#include "miratholm/session/AppList.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

namespace {

class AppListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    m_dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/applist.XXXXXX";
    ASSERT_NE(mkdtemp(m_dir.data()), nullptr);
    m_key = "Software\\AppListTest\\P" + std::to_string(++s_run) + "\\AppList";
    m_list.SetProgramFolder(m_dir);
    m_list.SetOwnVersion("1.0.0");
    Touch("/prog_a.bin", "a");
    Touch("/prog_b.bin", "b");
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  void Touch(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(m_dir + rel).parent_path());
    std::ofstream(m_dir + rel, std::ios::binary) << text;
  }
  void Value(const std::string& sub, const char* name, const std::string& value) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\" + sub).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
  }
  std::string m_dir, m_key;
  CAppList m_list;
  static int s_run;
};
int AppListTest::s_run = 0;

TEST_F(AppListTest, ProgramsWithAnExecutableAreListedWithTheirHistory) {
  Value("edA", "Executable", "prog_a.bin");
  Value("edA", "Name", "Program A");
  Value("edA", "Version", "1.2.0");
  Value("edA\\History", "Hist0", "20260101,1.1.0,TW");
  Value("edA\\History", "Hist1", "20250101,0.00,TW");
  Value("edB", "Executable", "prog_b.bin");
  Value("edGone", "Executable", "missing.bin");
  Value("edShort", "Executable", "a.b");
  EXPECT_FALSE(m_list.Load("Software\\AppListTest\\None", FALSE));
  ASSERT_TRUE(m_list.Load(m_key.c_str(), FALSE));
  ASSERT_EQ(m_list.Items().size(), 2u);
  CAppItem* a = m_list.FindByKey("EDA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_strName, "Program A");
  EXPECT_EQ(a->m_strVersion, "1.2.0");
  ASSERT_EQ(a->m_history.size(), 1u) << "a history entry of version 0.00 is ignored";
  EXPECT_EQ(a->m_history[0].first, "20260101");
  EXPECT_EQ(a->m_history[0].second, "1.1.0");
  CAppItem* b = m_list.FindByKey("EDB");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_strName, "prog_b.bin");
  EXPECT_EQ(a->m_nCommandId, 1900);
  EXPECT_EQ(b->m_nCommandId, 1901);
}

TEST_F(AppListTest, TheScanTakesMatchingSetupsAndDropsBrokenPartialOnes) {
  Value("edA", "Executable", "prog_a.bin");
  Value("edB", "Executable", "prog_b.bin");
  ASSERT_TRUE(m_list.Load(m_key.c_str(), FALSE));
  EXPECT_FALSE(m_list.ScanDownloads()) << "no download folder yet";
  Touch("/Download/EDA_Full_2.0.0_setup.exe", "setup-bytes");
  Touch("/Download/EDB_Full_1.0.0_old.exe", "same version");
  Touch("/Download/EDX_Full_9.0.0_other.exe", "unknown program");
  // A partial download whose length matches its record, and one that does not.
  UpgradeInfo rec;
  InitUpgradeInfo(&rec);
  SetupOffer::Set(rec, "EDB", "3.0.0", "Full", "http://h/b.exe");
  rec.dwDone = 4;
  {
    std::ofstream f(m_dir + "/Download/EDB_Full_3.0.0_b.exe.melk!", std::ios::binary);
    f.write(reinterpret_cast<const char*>(&rec), sizeof(rec));
    f << "abcd";
    std::ofstream g(m_dir + "/Download/EDA_Full_3.0.0_x.exe.melk!", std::ios::binary);
    g.write(reinterpret_cast<const char*>(&rec), sizeof(rec));
    g << "abcdef";
  }
  EXPECT_TRUE(m_list.ScanDownloads());
  CAppItem* a = m_list.FindByKey("EDA");
  EXPECT_EQ(a->m_download.dwState, 2);
  EXPECT_EQ(SetupOffer::Version(a->m_download), "2.0.0");
  EXPECT_EQ(SetupOffer::Name(a->m_download), "Full");
  EXPECT_EQ(a->m_download.dwTotal, 11u);
  CAppItem* b = m_list.FindByKey("EDB");
  EXPECT_EQ(b->m_download.dwState, 1) << "the same version is not offered; the partial one is";
  EXPECT_TRUE(std::filesystem::exists(m_dir + "/Download/EDB_Full_3.0.0_b.exe.melk!"));
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/Download/EDA_Full_3.0.0_x.exe.melk!"));
  EXPECT_TRUE(std::filesystem::exists(m_dir + "/Download/EDX_Full_9.0.0_other.exe"));
  CString path;
  ASSERT_TRUE(m_list.FindCompletedSetup(path, FALSE));
  EXPECT_EQ(std::string(path), m_dir + "/Download/EDA_Full_2.0.0_setup.exe");
  b->DiscardSetup(m_list);
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/Download/EDB_Full_3.0.0_b.exe.melk!"));
  ASSERT_TRUE(m_list.FindCompletedSetup(path, TRUE));
  EXPECT_FALSE(m_list.FindCompletedSetup(path, FALSE));
}

TEST_F(AppListTest, SetupPathsStayInTheDownloadFolder) {
  struct Case { const char* address; const char* file; } cases[] = {
      {"http://h/dl/setup.exe", "EDA_Full_2.0_setup.exe"}, {"C:\\dl\\s.exe", "EDA_Full_2.0_s.exe"},
      {"plain", "EDA_Full_2.0_GoxSetup.exe"}, {"http://h/dl/..", "EDA_Full_2.0_GoxSetup.exe"},
      {"http://h/a\\..\\..\\x", "EDA_Full_2.0_GoxSetup.exe"}};
  for (const Case& c : cases) {
    UpgradeInfo rec;
    InitUpgradeInfo(&rec);
    SetupOffer::Set(rec, "EDA", "2.0", "Full", c.address);
    CString path;
    ASSERT_TRUE(GetSetupPath(m_list, rec, path));
    EXPECT_EQ(std::string(path), m_dir + "/Download/" + c.file) << c.address;
  }
  Touch("/f.bin", "abc");
  EXPECT_EQ(FileSha256(m_dir + "/f.bin"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(FileSha256(m_dir + "/none"), "");
}

}  // namespace
