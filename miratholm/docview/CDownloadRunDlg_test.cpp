// Downloads a page asks for: the progress text, the server's digest checked, a matching file
// shown in its folder and never started, a mismatching or undigested one deleted.
#include "miratholm/docview/CDownloadRunDlg.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "miratholm/common/system/CommonHost.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"

namespace {

// Stands in for the message box: it records the string id and answers at once, so a modal run is
// not held up waiting for a user.
class CountingHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    messages.push_back(nId);
    return IDOK;
  }
  std::vector<UINT> messages;
};

// Each test gets a temporary folder, a local HTTP server on its own thread, a recording host and a
// top window to own the dialog. TearDown undoes these and restores the opener variable, since
// environment and host are shared by the whole process.
class DownloadTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    std::string tmpl = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/download-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // The desktop's opener is a script that notes what it is asked to open.
    opener_ = dir_ + "/opener.sh";
    // The script appends its arguments to opened.txt, so the test can read back exactly which path
    // was handed to the opener.
    std::ofstream(opener_) << "#!/bin/sh\necho \"$@\" >> '" << dir_ << "/opened.txt'\n";
    ::chmod(opener_.c_str(), 0755);
    const char* old = getenv("GOX_OPEN_COMMAND");
    // The value is copied into a string because the pointer from getenv may not survive the setenv
    // that follows.
    oldOpener_ = old ? old : "";
    setenv("GOX_OPEN_COMMAND", opener_.c_str(), 1);
    SetCommonHost(&host_);
    const std::string body(50000, 'x');
    // Builds a handler that serves the same body with the given headers; an empty argument leaves
    // that header out. The inner lambda copies its captures, as it outlives this call.
    auto serve = [body](std::string digest, std::string contentDigest) {
      return [=](const httplib::Request&, httplib::Response& r) {
        r.set_header("Last-Modified", "Tue, 02 Jan 2024 03:04:05 GMT");
        if (!digest.empty()) r.set_header("Digest", digest);
        if (!contentDigest.empty()) r.set_header("Content-Digest", contentDigest);
        r.set_content(body, "application/octet-stream");
      };
    };
    // SHA-256 of 50000 'x'.
    good_ = "lIPRw61zwfz+MmDl/ey9mnCWaizyzYuVxZ1pHkZ5AUk=";
    server_.Get("/setup.exe", serve("SHA-256=" + good_, ""));
    server_.Get("/content.exe", serve("", "sha-256=:" + good_ + ":"));
    server_.Get("/tampered.exe", serve("SHA-256=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", ""));
    server_.Get("/plain.exe", serve("", ""));
    // The port is bound before the thread starts, so it is already known here, and the loop below
    // waits until the server is really running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(top_.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  }
  void TearDown() override {
    top_.DestroyWindow();
    server_.stop();
    // The thread must be joined after stop: destroying a std::thread that is still joinable
    // terminates the program.
    if (thread_.joinable()) thread_.join();
    // The host is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    SetCommonHost(nullptr);
    if (oldOpener_.empty()) {
      unsetenv("GOX_OPEN_COMMAND");
    } else {
      setenv("GOX_OPEN_COMMAND", oldOpener_.c_str(), 1);
    }
    std::system(("rm -rf '" + dir_ + "'").c_str());
    UserTest::TearDown();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The opener runs on its own: its note is waited for (at most 10 s).
  std::string WaitOpened() const {
    // Polls every 10 ms and ends early once the note has text; after a timeout the caller's
    // comparison fails on the empty string.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && Opened().empty();) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Opened();
  }
  std::string Opened() const {
    std::ifstream in(dir_ + "/opened.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string dir_, opener_, oldOpener_, good_;
  CountingHost host_;
  CWnd top_;
};

TEST(DownloadDigest, TheServersSha256ComesFromEitherHeader) {
  // The cases cover names in either case, another algorithm listed first, the colons of
  // Content-Digest, its precedence over Digest, and headers without a SHA-256.
  const struct {
    const char *digest, *content, *out;
  } cases[] = {{"SHA-256=abc=", "", "abc="},
               {"md5=x, sha-256=def=", "", "def="},
               {"", "sha-256=:ghi=:", "ghi="},
               {"SHA-256=abc=", "sha-256=:ghi=:", "ghi="},
               {"md5=x", "", ""},
               {"", "", ""}};
  for (const auto& c : cases) EXPECT_EQ(CDownloadRunDlg::ServerDigest(c.digest, c.content), c.out) << c.digest;
}

TEST_F(DownloadTest, AFileMatchingItsDigestIsShownInItsFolderAndNeverRun) {
  const struct {
    const char* path;
    bool kept;
  } cases[] = {{"/setup.exe", true}, {"/content.exe", true}, {"/tampered.exe", false}, {"/plain.exe", false}};
  // The note and the recorded messages are cleared for each case, otherwise the folder opened for
  // one file would count for the next.
  for (const auto& c : cases) {
    ::unlink((dir_ + "/opened.txt").c_str());
    host_.messages.clear();
    const std::string file = dir_ + c.path;
    CDownloadRunDlg dlg(&top_);
    dlg.SetSource(Url(c.path).c_str(), WinPathFromPosix(file).c_str());
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.path;
    // DoModal returns IDOK for kept and deleted files alike; only IsVerified and the file itself
    // tell them apart.
    EXPECT_EQ(dlg.IsVerified() != FALSE, c.kept) << c.path;
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st) == 0, c.kept) << c.path;
    if (c.kept) {
      EXPECT_EQ(st.st_size, 50000) << c.path;
      EXPECT_EQ((st.st_mode & 0111), 0u) << "nothing made it runnable";
      EXPECT_EQ(WaitOpened(), dir_ + "\n") << "the folder is shown, not the file run";
      EXPECT_TRUE(host_.messages.empty());
    } else {
      EXPECT_EQ(Opened(), "");
      // 36078 is the string id that the dialog uses for a digest mismatch; a missing digest gives
      // the same message.
      EXPECT_EQ(host_.messages, std::vector<UINT>{36078});
    }
  }
}

TEST_F(DownloadTest, ProgressShowsThePercentOfTheTotal) {
  CDownloadRunDlg dlg(&top_);
  ASSERT_TRUE(dlg.Create(kDownloadRunDialog, &top_));
  // A text with an old percent shows that ShowProgress keeps only the part before the colon.
  dlg.SetDlgItemText(CDownloadRunDlg::kStatus, "Downloading: 3%");
  dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_PROGRESS, 500);
  CString text;
  dlg.GetDlgItemText(CDownloadRunDlg::kStatus, text);
  EXPECT_EQ(text, "Downloading: 0%") << "no total yet";
  dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_TOTAL, 2000);
  // 500 * 100 / 2000 gives 25.
  dlg.SendMessage(WM_DOWNLOAD_NOTIFY, DOWNLOAD_NOTIFY_PROGRESS, 500);
  dlg.GetDlgItemText(CDownloadRunDlg::kStatus, text);
  EXPECT_EQ(text, "Downloading: 25%");
  EXPECT_FALSE(dlg.StartDownload("", "x")) << "nothing to download";
  dlg.DestroyWindow();
}

}  // namespace
