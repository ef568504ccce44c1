// New configuration files named by the login server: downloaded into the configuration folder
// only under a plain file name, with the server's time, and reported.
#include <httplib.h>
#undef DELETE

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <thread>

#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/session_testutil.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::SessionRig;
using sessiontest::Text;

// A session host that records the popups and link dialogs asked of it, so a test can wait on the
// vectors and then compare them. The tests install it with SetSessionHost in place of the rig's
// own host.
class CNoticeHost : public sessiontest::CRecordingHost {
 public:
  // One ShowPopup call adds one element to each of notices, titles and kinds, so the same index in
  // the three describes the same popup.
  std::vector<std::string> notices, titles;
  std::vector<int> kinds;
  std::vector<std::string> links;
  void ShowSysMsgLink(const CString& address) override { links.push_back(address.GetString()); }
  void ShowPopup(int kind, const CString& title, const CString& body) override {
    notices.push_back(body.GetString());
    titles.push_back(title.GetString());
    kinds.push_back(kind);
  }
};

TEST(DiffConfig, OnlyPlainNamesAreWrittenAndOnlyIntoTheConfigurationFolder) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/diffconfig.XXXXXX";
  // mkdtemp replaces the six X in place, so root holds the real folder name only from here on; the
  // copy in Remove has to be taken after it.
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  // A failed ASSERT returns from the test at once; the destructor deletes the folder on that path
  // too.
  struct Remove {
    std::string dir;
    ~Remove() { std::filesystem::remove_all(dir); }
  } remove{root};
  httplib::Server files;
  // The refused file is really served, so its absence later shows that its name was turned down,
  // not that the download failed.
  for (const char* name : {"/a.xml", "/evil.xml"}) {
    files.Get(name, [name](const httplib::Request&, httplib::Response& res) {
      // The same instant as the entries' 20261219120000 read at UTC+8, so the file time expected
      // below fits both.
      res.set_header("Last-Modified", "Sat, 19 Dec 2026 04:00:00 GMT");
      res.set_content(std::string(name) == "/a.xml" ? "<A/>" : "evil", "text/xml");
    });
  }
  int port = files.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serve([&] { files.listen_after_bind(); });
  // A stop before the server runs would be lost: wait until it listens.
  while (!files.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Declared after the server and the thread, so it is destroyed before them: destroying a
  // std::thread that is still joinable would terminate the program.
  struct Stop {
    httplib::Server& s;
    std::thread& t;
    ~Stop() {
      s.stop();
      if (t.joinable()) t.join();
    }
  } stop{files, serve};
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  {
    // The inner block ends the session before the file server stops and the folder is deleted.
    SessionRig rig(1);
    ASSERT_TRUE(rig.Start());
    CNoticeHost host;
    host.session = rig.host.session;
    SetSessionHost(&host);
    rig.vorn->SetConfigFolder(root + "/home/Config");
    sim::LoginUpdateItem item;
    item.name = "Cfg";
    // Only the first entry has both a plain name and an address. The next three carry a parent
    // folder, a subfolder and a drive in the name; the last has a good name but nothing to
    // download from.
    item.entries = {{"a.xml", "20261219120000", base + "/a.xml", ""},
                    {"..\\evil.xml", "20261219120000", base + "/evil.xml", ""},
                    {"sub/evil.xml", "20261219120000", base + "/evil.xml", ""},
                    {"C:evil.xml", "20261219120000", base + "/evil.xml", ""},
                    {"nourl.xml", "20261219120000", "", ""}};
    GetUserSettings().m_strUserName = "demo";
    GetUserSettings().m_strPassword = "demo1234";
    ASSERT_TRUE(rig.vorn->Connect(TRUE, 1));
    ASSERT_TRUE(PumpUntil([&] { return host.applied == 1; }));
    // A version notice makes the library fetch the update list.
    rig.server->NotifyVersion({item});
    // The list arrives asynchronously. It must be there before the notice below is sent, as that
    // notice carries no file names itself.
    ASSERT_TRUE(PumpUntil([] {
      std::vector<VORN_UPDATE_ITEM> list;
      return VornGetUpdateInfo(list) && !list.empty();
    }));
    sim::LoginNotice notice;
    notice.type = 4;
    rig.server->Notify("demo", notice);
    // Waiting for the download to end as well lets the count below catch a second popup for a
    // refused entry.
    ASSERT_TRUE(PumpUntil([&] { return !host.notices.empty() && !rig.vorn->IsDownloadingConfig(); }));
    ASSERT_EQ(host.notices.size(), 1u);
    // The body lists the path of the one file written, then the session text on a line of its own.
    EXPECT_EQ(host.notices[0], root + "/home/Config/a.xml\n" + Text(37037));
    std::ifstream f(root + "/home/Config/a.xml");
    std::stringstream got;
    got << f.rdbuf();
    EXPECT_EQ(got.str(), "<A/>");
    struct stat st {};
    ASSERT_EQ(stat((root + "/home/Config/a.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1797652800) << "12:00 at UTC+8 is 04:00 UTC";
    // The places where the refused names would end up if they were joined to the folder or climbed
    // out of it.
    for (const char* p : {"/home/evil.xml", "/evil.xml", "/home/Config/sub/evil.xml", "/home/Config/C:evil.xml"})
      EXPECT_FALSE(std::filesystem::exists(root + p)) << p;
    // host is destroyed before rig, so the rig's own host goes back in first and the rig's
    // teardown does not meet a dangling pointer.
    SetSessionHost(&rig.host);
  }
}

TEST(DiffConfig, ConfigNamesAreCheckedBeforeAnythingIsWritten) {
  // One leading backslash is accepted, two are not. A name starting with two dots is refused even
  // where it is no path, as "..a" shows.
  struct Case { const char* name; BOOL ok; } cases[] = {
      {"a.xml", TRUE}, {"\\a.xml", TRUE}, {"", FALSE}, {"..", FALSE}, {".", FALSE}, {"a/../b", FALSE},
      {"/etc/passwd", FALSE}, {"\\\\x", FALSE}, {"a\\b", FALSE}, {"C:a", FALSE}, {"a\nb", FALSE}, {"..a", FALSE}};
  for (const Case& c : cases) EXPECT_EQ(MgrVorn::IsSafeConfigName(c.name), c.ok) << c.name;
}

// A full time gives "MM/DD hh:mm "; one too short, such as the ten digits of the second case,
// leaves only the space. A text of exactly 24 bytes stays whole, a longer one is cut and gets
// "...". The cut does not split a double-byte character: in the last case 23 letters and both
// bytes of the character stay, 25 bytes in all.
TEST(DiffMessage, SystemMessageLinesShowTheirDateAndAtMost24Bytes) {
  // The last case has a double-byte character (Big5) at byte 23.
  struct Case { const char* time; const char* text; const char* line; } cases[] = {
      {"20261219103000-0", "Short", "12/19 10:30 Short\n"},
      {"2026121910", "Short", " Short\n"},
      {"20261219103000-0", "xxxxxxxxxxxxxxxxxxxxxxxx", "12/19 10:30 xxxxxxxxxxxxxxxxxxxxxxxx\n"},
      {"20261219103000-0", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "12/19 10:30 xxxxxxxxxxxxxxxxxxxxxxxx...\n"},
      {"20261219103000-0", "aaaaaaaaaaaaaaaaaaaaaaa\xA4\xA4zz", "12/19 10:30 aaaaaaaaaaaaaaaaaaaaaaa\xA4\xA4...\n"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(MgrVorn::SysMessageLine(c.time, c.text)), c.line) << c.text;
}

TEST(DiffMessage, NewSystemMessagesReachThePopup) {
  SessionRig rig(2);
  ASSERT_TRUE(rig.Start());
  CNoticeHost host;
  host.session = rig.host.session;
  SetSessionHost(&host);
  sim::LoginUpdateItem item;
  item.name = "SysMsgUpdate";
  // Both times end in -0, which makes these popup messages. The popup takes its title from the
  // first entry's time and shows one line per entry in list order.
  item.entries = {{"Market opens late", "20261219083000-0", "http://127.0.0.1/msg/1", ""},
                  {"Maintenance tonight", "20261218200000-0", "http://127.0.0.1/msg/2", ""}};
  rig.server->SetUpdateList({item});
  GetUserSettings().m_strUserName = "demo";
  GetUserSettings().m_strPassword = "demo1234";
  ASSERT_TRUE(rig.vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.applied == 1; }));
  sim::LoginNotice notice;
  notice.type = 6;
  rig.server->Notify("demo", notice);
  ASSERT_TRUE(PumpUntil([&] { return !host.notices.empty(); }));
  EXPECT_EQ(host.kinds[0], 2);
  EXPECT_EQ(host.titles[0], "20261219083000-0");
  EXPECT_EQ(host.notices[0], "12/19 08:30 Market opens late\n12/18 20:00 Maintenance tonight\n");
  CString version, file, url, text;
  EXPECT_FALSE(rig.vorn->FindLatestUpdate("SysMsgUpdate", version, file, url, text)) << "kept only from version notices";
  SetSessionHost(&rig.host);
}

// A message of its own page (one entry, time ending in -1) opens its link dialog with the page's
// address, and only when the user asked for the messages; it never reaches the popup.
TEST(DiffMessage, AMessageOfItsOwnPageOpensTheLinkDialogWhenAsked) {
  SessionRig rig(2);
  ASSERT_TRUE(rig.Start());
  CNoticeHost host;
  host.session = rig.host.session;
  SetSessionHost(&host);
  sim::LoginUpdateItem item;
  item.name = "SysMsgUpdate";
  item.entries = {{"Read this", "20261219083000-1", "http://127.0.0.1/msg/@TSID", ""}};
  rig.server->SetUpdateList({item});
  GetUserSettings().m_strUserName = "demo";
  GetUserSettings().m_strPassword = "demo1234";
  ASSERT_TRUE(rig.vorn->Connect(TRUE, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.applied == 1; }));
  // This call stands for the user asking for the messages; the popup test above sends a server
  // notice instead.
  ASSERT_TRUE(rig.vorn->RequestMessageCheck());
  ASSERT_TRUE(PumpUntil([&] { return !host.links.empty(); }));
  // The @TSID mark reaches the host unreplaced.
  EXPECT_EQ(host.links[0], "http://127.0.0.1/msg/@TSID");
  EXPECT_TRUE(host.notices.empty());
  SetSessionHost(&rig.host);
}

}  // namespace
