// The companion's setup dialog against a local web server: a setup whose checksum matches is
// kept and shown with its folder, any other is deleted; the progress file follows each step; a
// download is cancelled only when the user says yes; a trade service without a download closes
// the dialog with its notice.
#include "miratholm/companion/CompanionSetupDlg.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace fs = std::filesystem;

namespace {

// Handles every queued message before it asks the condition, so the condition sees the effect of
// all messages dispatched so far. It is asked at least once, so a condition that is true from the
// start makes this a single emptying of the queue. After ten seconds it gives up and returns
// false.
bool PumpUntil(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // a hang guard
  for (;;) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

const char kSetup[] = "MZ companion setup bytes";

// Each test gets a headless display, a web server on a thread of its own and a temporary folder.
// The hold flag is atomic because the test thread sets it while the server's handler reads it.
class SetupDlgTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The argument vector needs writable strings; the closing null is not part of the count of 2.
    char arg0[] = "companion_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // folder name.
    std::string pattern = (fs::temp_directory_path() / "setup_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Runs on a server thread. While hold is set the answer is kept back, which keeps a download
    // running for as long as a test needs it.
    server.Get("/files/KelvoUS.exe", [this](const httplib::Request&, httplib::Response& res) {
      while (hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      res.set_header("Last-Modified", "Sat, 19 Dec 2026 08:00:00 GMT");
      res.set_content(kSetup, "application/octet-stream");
    });
    // The system picks a free port. Binding here, before the thread starts, makes the number known
    // to Offer; listen_after_bind then blocks, hence the thread.
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    serving = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    dlg.m_statusFile = dir + "/SetupStatus.ini";
    dlg.m_downloadFolder = dir + "/Download";
    // Stands in for the real hash: "ab12" for the served bytes, "ffff" for anything else, a file
    // that cannot be opened included. A test picks match or mismatch by the checksum it offers.
    dlg.m_fileSha256 = [](const std::string& path) {
      std::ifstream f(path, std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      return s.str() == kSetup ? std::string("ab12") : std::string("ffff");
    };
    dlg.m_message = [this](const CString& text, UINT type) {
      messages.push_back(static_cast<LPCSTR>(text));
      if (type & MB_YESNO) {
        if (answer == IDYES) hold = false;  // the server may finish: the download is stopped
        return answer;
      }
      return IDOK;
    };
  }
  void TearDown() override {
    // Must come first: the serving thread cannot be joined while a handler still waits for hold to
    // clear.
    hold = false;
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    server.stop();
    if (serving.joinable()) serving.join();
    HeadlessPump();
    DisplayShutdown();
    std::error_code ec;
    fs::remove_all(dir, ec);
    TempHomeTest::TearDown();
  }
  // The closure copies the address but keeps only the pointer to the checksum, so sha must outlive
  // the dialog's use of it; the tests pass string literals.
  void Offer(const char* sha) {
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/files/KelvoUS.exe";
    dlg.m_offer = [url, sha] { return CCompanionSetupDlg::Offer{url.c_str(), sha}; };
  }
  // Compares only the first 12 characters of the notice, so whatever follows them in the message
  // does not matter.
  bool Shown(UINT id) const {
    for (const std::string& m : messages)
      if (m.find(static_cast<LPCSTR>(Text(id).Left(12))) != std::string::npos) return true;
    return false;
  }
  std::string dir;
  httplib::Server server;
  int port = 0;
  std::thread serving;
  std::atomic<bool> hold{false};
  int answer = IDNO;
  CCompanionSetupDlg dlg;
  std::vector<std::string> messages;
};

// Only the last path part counts, without its query: "/dl/../etc" gives "etc". The fallback name
// is taken for a leading dot, for a '%' (it is not decoded), for an empty last part and for an
// address without a slash.
TEST(CompanionSetup, DownloadFileNames) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"https://b.example/dl/KelvoUS_1.2.exe?x=1", "KelvoUS_1.2.exe"},
      {"https://b.example/dl/../etc", "etc"},
      {"https://b.example/dl/..", "KelvoUSSetup.exe"},
      {"https://b.example/dl/a%2Fb.exe", "KelvoUSSetup.exe"},
      {"https://b.example/", "KelvoUSSetup.exe"},
      {"nothing", "KelvoUSSetup.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(CCompanionSetupDlg::DownloadFileName(c.url), CString(c.name)) << c.url;
}

TEST_F(SetupDlgTest, AMatchingSetupIsKeptAndShownWithItsFolder) {
  // Upper case on purpose: the file's hash is "ab12", so the comparison must ignore case.
  Offer("AB12");
  fs::create_directories(dir + "/Download");
  // An .exe left in the folder is cleared away by the new download, while a file of another type
  // stays.
  std::ofstream(dir + "/Download/old.exe") << "old";
  std::ofstream(dir + "/Download/notes.txt") << "kept";
  EXPECT_EQ(dlg.ReadProgress(), CString("NoFile")) << "no status file yet";
  ASSERT_TRUE(dlg.Open(nullptr));
  ASSERT_TRUE(PumpUntil([&] { return dlg.ReadProgress() == "End"; })) << dlg.ReadProgress();
  EXPECT_TRUE(fs::exists(dir + "/Download/KelvoUS.exe"));
  EXPECT_FALSE(fs::exists(dir + "/Download/old.exe"));
  EXPECT_TRUE(fs::exists(dir + "/Download/notes.txt"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(dir + "/Download"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("KelvoUS.exe"), std::string::npos) << messages[0];
  EXPECT_TRUE(dlg.GetDlgItem(IDC_SETUP_NOTICE)->GetStyle() & WS_VISIBLE);

  // "End" can be read before the window is hidden, so the queue is pumped further; the expectation
  // below reports a failure.
  PumpUntil([&] { return !dlg.IsWindowVisible(); });
  EXPECT_FALSE(dlg.IsWindowVisible()) << "the dialog closes";
  // The closed dialog is hidden, not destroyed, so its controls can still be read.
  CString percent;
  dlg.GetDlgItemText(IDC_SETUP_PERCENT, percent);
  EXPECT_EQ(percent, CString("100.00%"));
}

TEST_F(SetupDlgTest, SetupsThatDoNotMatchOrComeWithoutAChecksumAreDeleted) {
  const struct {
    const char* sha;
    UINT notice;
  } cases[] = {{"0000", 37327}, {"", 37328}};
  for (const auto& c : cases) {
    messages.clear();
    Offer(c.sha);  // taken when the window is made
    // Open makes a window only when there is none, so without this the second case would still run
    // with the first one's offer.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    // A finished earlier run does not hold a new download back: it starts again and ends at
    // "NoFile".
    dlg.WriteProgress("End");
    ASSERT_TRUE(dlg.Open(nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); })) << c.sha;
    EXPECT_TRUE(Shown(c.notice)) << c.sha << ": " << messages[0];
    EXPECT_FALSE(fs::exists(dir + "/Download/KelvoUS.exe")) << c.sha;
    EXPECT_EQ(dlg.ReadProgress(), CString("NoFile")) << c.sha;
  }
}

TEST_F(SetupDlgTest, StatesThatHoldTheDownloadBackAndCancelling) {
  // The setup handed over already: the dialog closes with its notice.
  Offer("ab12");
  dlg.WriteProgress("Setup");
  ASSERT_TRUE(dlg.Open(nullptr));
  ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
  EXPECT_TRUE(Shown(38897));
  EXPECT_FALSE(dlg.IsDownloading());

  // A "Download" left from an earlier run starts again; cancelling asks, "No" keeps it going.
  messages.clear();
  dlg.WriteProgress("Download");
  // Set before the start, so the download cannot finish before the checks below.
  hold = true;
  // A bare control id is a button click, because BN_CLICKED is 0 in the high word.
  dlg.SendMessage(WM_COMMAND, IDC_SETUP_START, 0);
  EXPECT_TRUE(dlg.IsDownloading());
  // Takes a picture only when the variable names a folder; 400 of 1000 bytes puts the bar at 40
  // percent.
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    dlg.ShowWindow(SW_SHOW);
    dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_TOTAL, 1000);
    dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_PROGRESS, 400);
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/companion-setup.png").c_str()));
  }
  answer = IDNO;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_CANCEL, BN_CLICKED), 0);
  EXPECT_EQ(dlg.ReadProgress(), CString("Download"));
  dlg.SendMessage(WM_COMMAND, IDC_SETUP_START, 0);  // one runs: nothing new
  // The one message is the cancel question; the second start neither asks nor reports.
  EXPECT_EQ(messages.size(), 1u);
  answer = IDYES;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETUP_CANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsDownloading());
  EXPECT_EQ(dlg.ReadProgress(), CString("NoFile"));
  // Empties the queue once, so that a notification still waiting from the stopped download would
  // show up as a third message.
  PumpUntil([] { return true; });
  EXPECT_EQ(messages.size(), 2u) << "nothing is checked after a cancel";

  // A share of no total is a share of 1.
  dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_TOTAL, 0);
  // With the total taken as 1, 5 / 1 gives 500 percent.
  dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_PROGRESS, 5);
  CString percent;
  dlg.GetDlgItemText(IDC_SETUP_PERCENT, percent);
  EXPECT_EQ(percent, CString("500.00%"));
}

TEST_F(SetupDlgTest, NoDownloadAddressClosesTheDialog) {
  // Refused are an empty address and one of 617 characters (17 for the host part and 600 for the
  // name).
  for (const std::string& url : {std::string(), "http://b.example/" + std::string(600, 'a')}) {
    messages.clear();
    dlg.m_offer = [url] { return CCompanionSetupDlg::Offer{url.c_str(), "ab12"}; };
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    ASSERT_TRUE(dlg.Open(nullptr));
    PumpUntil([&] { return !dlg.IsWindowVisible(); });
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(Shown(38898)) << url.size();
    EXPECT_FALSE(dlg.IsDownloading());
    EXPECT_EQ(dlg.ReadProgress(), CString("NoFile"));
  }
}

}  // namespace
