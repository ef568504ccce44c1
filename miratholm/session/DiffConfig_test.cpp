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

class CNoticeHost : public sessiontest::CRecordingHost {
 public:
  std::vector<std::string> notices;
  void ShowPopup(int, const CString&, const CString& body) override { notices.push_back(body.GetString()); }
};

TEST(DiffConfig, OnlyPlainNamesAreWrittenAndOnlyIntoTheConfigurationFolder) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/diffconfig.XXXXXX";
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  struct Remove {
    std::string dir;
    ~Remove() { std::filesystem::remove_all(dir); }
  } remove{root};
  httplib::Server files;
  for (const char* name : {"/a.xml", "/evil.xml"}) {
    files.Get(name, [name](const httplib::Request&, httplib::Response& res) {
      res.set_header("Last-Modified", "Sat, 19 Dec 2026 04:00:00 GMT");
      res.set_content(std::string(name) == "/a.xml" ? "<A/>" : "evil", "text/xml");
    });
  }
  int port = files.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serve([&] { files.listen_after_bind(); });
  // A stop before the server runs would be lost: wait until it listens.
  while (!files.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    SessionRig rig(1);
    ASSERT_TRUE(rig.Start());
    CNoticeHost host;
    host.session = rig.host.session;
    SetSessionHost(&host);
    rig.vorn->SetConfigFolder(root + "/home/Config");
    sim::LoginUpdateItem item;
    item.name = "Cfg";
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
    ASSERT_TRUE(PumpUntil([] {
      std::vector<VORN_UPDATE_ITEM> list;
      return VornGetUpdateInfo(list) && !list.empty();
    }));
    sim::LoginNotice notice;
    notice.type = 4;
    rig.server->Notify("demo", notice);
    ASSERT_TRUE(PumpUntil([&] { return !host.notices.empty() && !rig.vorn->IsDownloadingConfig(); }));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], root + "/home/Config/a.xml\n" + Text(37037));
    std::ifstream f(root + "/home/Config/a.xml");
    std::stringstream got;
    got << f.rdbuf();
    EXPECT_EQ(got.str(), "<A/>");
    struct stat st {};
    ASSERT_EQ(stat((root + "/home/Config/a.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1797652800) << "12:00 at UTC+8 is 04:00 UTC";
    for (const char* p : {"/home/evil.xml", "/evil.xml", "/home/Config/sub/evil.xml", "/home/Config/C:evil.xml"})
      EXPECT_FALSE(std::filesystem::exists(root + p)) << p;
    SetSessionHost(&rig.host);
  }
}

TEST(DiffConfig, ConfigNamesAreCheckedBeforeAnythingIsWritten) {
  struct Case { const char* name; BOOL ok; } cases[] = {
      {"a.xml", TRUE}, {"\\a.xml", TRUE}, {"", FALSE}, {"..", FALSE}, {".", FALSE}, {"a/../b", FALSE},
      {"/etc/passwd", FALSE}, {"\\\\x", FALSE}, {"a\\b", FALSE}, {"C:a", FALSE}, {"a\nb", FALSE}, {"..a", FALSE}};
  for (const Case& c : cases) EXPECT_EQ(MgrVorn::IsSafeConfigName(c.name), c.ok) << c.name;
}

}  // namespace
