// The server-list file and its fallbacks, in the test's private data root and registry.
#include "miratholm/session/VornServerList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/killwrite_testutil.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

namespace {

// A fixture that gives every test a new folder and a new legacy key, so neither a Vorn.cfg nor
// registry values left by one test reach the next.
class ServerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, so t holds the real folder name once the call succeeds.
    // An unset or empty TMPDIR falls back to /tmp.
    std::string t = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vornlist.XXXXXX";
    m_dir = mkdtemp(t.data()) != nullptr ? t : std::string();
    ASSERT_FALSE(m_dir.empty());
    CVornServerList::SetLegacyKey("Software\\ListTest\\P\\E" + std::to_string(++s_run));
    m_list.SetFolder(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // Binary mode keeps "\r\n" byte for byte. The temporary stream closes at the end of the
  // statement, so the text is on file before the list is loaded.
  void Write(const std::string& text) { std::ofstream(m_dir + "/Vorn.cfg", std::ios::binary) << text; }
  std::string Read() {
    std::ifstream f(m_dir + "/Vorn.cfg", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Puts one value under the Vorn subkey of the key that SetUp has just set. It relies on s_run
  // not changing between SetUp and this call.
  void Legacy(const char* name, const char* value) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("Software\\ListTest\\P\\E" + std::to_string(s_run) + "\\Vorn").c_str(),
                              0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(h);
  }
  std::string m_dir;
  CVornServerList m_list;
  static int s_run;
};
int ServerListTest::s_run = 0;

TEST_F(ServerListTest, TheFileGivesItsUsableHostsInOrder) {
  // Both lengths lie beyond what the list keeps: 70 against 64 characters for a name, 300 against
  // 260 for a path.
  std::string longName(70, 'n'), longPath(300, 'p');
  Write("<?xml version='1.0' encoding='big5' ?>\r\n<Config><Server>"
        "<Vorn Name='Main' IP='10.0.0.1:80' Path='vornsvr' />"
        "<Vorn Name='B1' IP='10.0.0.2' Path='vornsvr' Backup='1' />"
        "<Vorn Name='B2' IP='10.0.0.3' Path='vornsvr' Backup='yes' />"
        "<Vorn Name='NoPath' IP='10.0.0.4' Path='' />"
        "<Vorn Name='NoIP' Path='x' />"
        "<Vorn IP='10.0.0.5' Path='p' Backup='12' />"
        "<Vorn Name='" + longName + "' IP='10.0.0.6' Path='" + longPath + "' />"
        "</Server></Config>");
  m_list.LoadList();
  // Seven entries go in and five come out: the one with an empty Path and the one without IP are
  // dropped, while the one without a Name stays.
  ASSERT_EQ(m_list.GetCount(), 5);
  // Backup='12' counts as a backup, while 'yes' and a missing attribute count as 0.
  struct Want { const char* name; const char* host; int backup; } want[] = {
      {"Main", "10.0.0.1:80", 0}, {"B1", "10.0.0.2", 1}, {"B2", "10.0.0.3", 0}, {"", "10.0.0.5", 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(m_list.GetAt(i).szName, want[i].name) << i;
    EXPECT_STREQ(m_list.GetAt(i).szHost, want[i].host) << i;
    EXPECT_EQ(m_list.GetAt(i).nBackup, want[i].backup) << i;
  }
  EXPECT_EQ(std::string(m_list.GetAt(4).szName), longName.substr(0, 64));
  EXPECT_EQ(std::string(m_list.GetAt(4).szPath), longPath.substr(0, 260));
  // A well-formed file without hosts is an empty list, not a fallback.
  CVornServerList empty;
  empty.SetFolder(m_dir);
  Write("<Config><Server/></Config>");
  empty.LoadList();
  EXPECT_EQ(empty.GetCount(), 0);
  // Reading the bytes back shows that loading an empty list did not write the file anew.
  EXPECT_EQ(Read(), "<Config><Server/></Config>");
}

TEST_F(ServerListTest, LegacyValuesMoveIntoTheFileAndAreNotReadAgain) {
  Legacy("Primary", "10.1.1.1:80/vornsvr/a");
  // A value without a slash yields no entry, which is why one host is expected below and not two.
  Legacy("Backup", "no-slash");
  m_list.LoadList();
  ASSERT_EQ(m_list.GetCount(), 1);
  EXPECT_STREQ(m_list.GetAt(0).szHost, "10.1.1.1:80");
  EXPECT_STREQ(m_list.GetAt(0).szPath, "vornsvr/a");
  // The declared encoding follows the system code page: big5 for 950, otherwise gb2312.
  std::string header = GetACP() == 950 ? "<?xml version='1.0' encoding='big5' ?>" : "<?xml version='1.0' encoding='gb2312' ?>";
  EXPECT_EQ(Read(), header + "\r\n<Config>\r\n<Server>\r\n<Vorn Name='' IP='10.1.1.1:80' Path='vornsvr/a' Backup='0' />\r\n"
                             "</Server>\r\n</Config>");
  CVornServerList again;
  again.SetFolder(m_dir);
  // ReadRegistry is called directly because LoadList would find the file first and never get to
  // the registry.
  ASSERT_TRUE(again.ReadRegistry() == FALSE);
}

TEST_F(ServerListTest, WithNothingStoredTheDefaultsAreWrittenPrimaryThenBackup) {
  m_list.LoadList();
  ASSERT_EQ(m_list.GetCount(), 2);
  EXPECT_EQ(m_list.GetAt(0).nBackup, 0);
  EXPECT_EQ(m_list.GetAt(1).nBackup, 1);
  std::string text = Read();
  // The order is checked by what follows each entry: another entry after the primary, the closing
  // tag after the backup.
  EXPECT_NE(text.find("Backup='0' />\r\n<Vorn"), std::string::npos) << text;
  EXPECT_NE(text.find("Backup='1' />\r\n</Server>"), std::string::npos) << text;
  CVornServerList back;
  back.SetFolder(m_dir);
  EXPECT_TRUE(back.ReadListFile());
  EXPECT_EQ(back.GetCount(), 2);
}

// A writer killed while it saves leaves the file whole: a cut one would be taken for a missing
// one and the user's servers replaced by the defaults.
TEST_F(ServerListTest, AWriterKilledWhileSavingLeavesAWholeFile) {
  CVornServerList lists[2];
  for (CVornServerList& l : lists) l.SetFolder(m_dir);
  // The two lists differ in host and in length, so the competing saves differ in content and size.
  lists[0].AddEntry("10.0.0.1:80//vornsvr", TRUE);
  lists[1].AddEntry("10.0.0.2:80//vornsvr", TRUE);
  lists[1].AddEntry("10.0.0.3:80//vornsvr", FALSE);
  EXPECT_EQ(gox::test::KillsWhileWriting(m_dir + "/Vorn.cfg", [&](int n) { return lists[n].WriteListFile() != FALSE; }),
            "");
  CVornServerList back;
  back.SetFolder(m_dir);
  EXPECT_TRUE(back.ReadListFile());
}

TEST_F(ServerListTest, AddEntrySplitsAtTheFirstSlash) {
  EXPECT_FALSE(m_list.AddEntry("", TRUE));
  // TRUE does not mean that an entry was added: text without a slash is accepted but leaves the
  // list empty.
  EXPECT_TRUE(m_list.AddEntry("host-only", TRUE));
  EXPECT_EQ(m_list.GetCount(), 0);
  EXPECT_TRUE(m_list.AddEntry("h:1//p/q", FALSE));
  ASSERT_EQ(m_list.GetCount(), 1);
  EXPECT_STREQ(m_list.GetAt(0).szHost, "h:1");
  // Only the first slash is used up by the split, so a double slash leaves one at the head of the
  // path.
  EXPECT_STREQ(m_list.GetAt(0).szPath, "/p/q");
  EXPECT_EQ(m_list.GetAt(0).nBackup, 1);
}

}  // namespace
