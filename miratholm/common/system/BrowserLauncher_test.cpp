/*
 * Runs the browser chain against a temporary home, with small shell scripts in the place of the
 * desktop's opener and the registry's browser, and a fake host in the place of the program's own
 * window. The tests write registry values, call the launcher and then read what arrived: the
 * arguments from a script's output file, or the calls from the host. The scripts run as separate
 * processes, so their output has to be waited for. SetUp points GOX_OPEN_COMMAND at a working
 * opener, so the registry steps of OpenUrlInBrowser are reached only after UseBrowser has replaced
 * it with a path that cannot start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>

#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/TempHomeTest.h"
#include "platform/mfc/CString.h"
#include "platform/win32/registry.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/winerror.h"

namespace {

// Answers for the program's own browser window: it counts the calls and keeps the last address and
// title, while `answer` decides whether the last step of the chain succeeds.
struct ExplorerHost : ICommonHost {
  BOOL OpenUrlInExplorer(const CString& url, const CString& headers, const CString& title, const CString& frame) override {
    calls++;
    lastUrl = url;
    lastTitle = title;
    return answer;
  }
  int calls = 0;
  BOOL answer = TRUE;
  CString lastUrl, lastTitle;
};

class BrowserTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    const char* old = getenv("GOX_OPEN_COMMAND");
    // Kept apart from the text, so that TearDown can tell a variable that was not set from one set
    // to empty text.
    hadOpener_ = old != nullptr;
    if (old) oldOpener_ = old;
    out_ = base_ + "/out";
    std::filesystem::create_directories(out_);
    opener_ = Recorder("opener");
    browser_ = Recorder("browser");
    setenv("GOX_OPEN_COMMAND", opener_.c_str(), 1);
    host_.calls = 0;
    host_.answer = TRUE;
    SetCommonHost(&host_);
  }
  void TearDown() override {
    // The host is a member of this fixture, so the global pointer to it must be cleared before the
    // fixture is destroyed.
    SetCommonHost(nullptr);
    if (hadOpener_) setenv("GOX_OPEN_COMMAND", oldOpener_.c_str(), 1);
    else unsetenv("GOX_OPEN_COMMAND");
    TempHomeTest::TearDown();
  }
  // A program that writes its arguments, one "[arg]" per line, into out/<name>.done.
  std::string Recorder(const std::string& name) {
    std::string path = base_ + "/" + name + ".sh";
    // The output goes to a .tmp file and gets its .done name only once it is complete, so a reader
    // that sees the .done file never reads half of it. The brackets make spaces and empty
    // arguments visible.
    WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + out_ + "/" + name + ".tmp && mv " + out_ + "/" +
                        name + ".tmp " + out_ + "/" + name + ".done\n");
    chmod(path.c_str(), 0755);
    return path;
  }
  // What a recorder wrote; waits for it (the programs run on their own), "" when it never came.
  std::string Recorded(const std::string& name) {
    std::string done = out_ + "/" + name + ".done";
    // Looks every 10 ms for at most 20 seconds; the full time is spent only when the program never
    // ran.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < end && !std::filesystem::exists(done);) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadFile(done);
  }
  static void SetValue(HKEY root, const char* path, const char* name, const std::string& text) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    // The stored size counts the terminating zero, hence the + 1.
    ASSERT_EQ(RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1), ERROR_SUCCESS);
    RegCloseKey(h);
  }
  void UseBrowser(const std::string& progid, const std::string& command) {
    setenv("GOX_OPEN_COMMAND", "/nonexistent/opener", 1);  // the shell cannot open it
    // An empty progid leaves the UserChoice key unmade, which differs from a key without a value:
    // from Windows 6.0 on, a missing key selects the program's own window.
    if (!progid.empty())
      SetValue(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice", "Progid", progid);
    SetValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "", command);
  }
  std::string Quoted(const std::string& p) { return "\"" + p + "\""; }

  ExplorerHost host_;
  std::string out_, opener_, browser_, oldOpener_;
  bool hadOpener_ = false;
};

// Holds spaces, a quote, shell characters and a "%1" of its own. The last must survive as it is:
// the replacement goes on behind the text it has put in, so a "%1" within the address is not
// replaced again.
const char kTricky[] = "http://example.com/a b?q=\" & touch /tmp/x; \"%1&c='d'";

// The arguments as the recording program writes them: one "[argument]" line each.
std::string ArgLines(std::initializer_list<std::string_view> args) {
  std::string out;
  for (std::string_view a : args) {
    out += '[';
    out.append(a);
    out += "]\n";
  }
  return out;
}

TEST_F(BrowserTest, TheShellGetsTheAddressAsOneArgument) {
  // A usable registry browser is set up as well, so that its missing output shows that the chain
  // ended at the shell.
  SetValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "", Quoted(browser_) + " %1");
  ASSERT_TRUE(OpenUrlInBrowser(kTricky));
  EXPECT_EQ(Recorded("opener"), ArgLines({kTricky}));
  EXPECT_FALSE(std::filesystem::exists(out_ + "/browser.done")) << "the registry's browser is not started";
  EXPECT_EQ(host_.calls, 0);
}

TEST_F(BrowserTest, OnlyWebAndMailAddressesAreOpened) {
  // Other schemes, a text that looks like an option, a file path, the empty text, and an accepted
  // scheme spoilt by a line feed.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-oProxyCommand=x", "C:\\a.exe", "",
                          "http://a\nb", "ftp://host/x"}) {
    EXPECT_FALSE(OpenUrlInBrowser(bad)) << bad;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(OpenUrlInChrome(bad)) << bad;
  }
  EXPECT_FALSE(OpenUrlInBrowser(nullptr));
  for (const char* good : {"http://a", "HTTPS://a/b", "mailto:x@y.z"}) EXPECT_TRUE(IsBrowserAddress(good)) << good;
  EXPECT_EQ(host_.calls, 0);
}

TEST_F(BrowserTest, AnotherDefaultBrowserGetsItsCommandWithTheAddressInPlaceOfPercentOne) {
  // "%1" stands once as a whole argument and once inside another. The command is split before the
  // address goes in, so the spaces and quotes of kTricky make no further arguments and exactly
  // three arrive.
  UseBrowser("ChromeHTML", Quoted(browser_) + " --new-window \"%1\" --from=%1");
  ASSERT_TRUE(OpenUrlInBrowser(kTricky));
  std::string from = "--from=";
  from += kTricky;
  EXPECT_EQ(Recorded("browser"), ArgLines({"--new-window", kTricky, from}));
  EXPECT_EQ(host_.calls, 0);
}

// The address is not appended when the command has no place for it. The call still returns TRUE,
// because a started process is all that the chain asks for.
TEST_F(BrowserTest, ACommandWithoutPercentOneStartsUnchanged) {
  UseBrowser("FirefoxURL", Quoted(browser_) + " --flag");
  ASSERT_TRUE(OpenUrlInBrowser("http://a/"));
  EXPECT_EQ(Recorded("browser"), "[--flag]\n");
}

TEST_F(BrowserTest, InternetExplorerMeansTheProgramsOwnWindow) {
  // The first case matches "ie.http" after lowering the Progid, with a missing version counting as
  // 6.0 or later. The second has no UserChoice key. In the third, 5.1 is below 6.0, so the command
  // itself is searched for "iexplore".
  struct Case {
    const char* progid;  // "" : no UserChoice key at all
    const char* version;  // HKLM CurrentVersion, "" : missing
    const char* command;
  } cases[] = {
      {"Ie.HtTp", "", "browser %1"},
      {"", "6.1", "browser %1"},
      {"", "5.1", "\"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\" -nohome"},
  };
  for (const Case& c : cases) {
    // Setting up again puts the host's call count back to 0, which the check for exactly one call
    // relies on, and gives the case a home without the Progid of the case before.
    TearDown();
    SetUp();
    UseBrowser(c.progid, c.command);
    if (*c.version) SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion", c.version);
    ASSERT_TRUE(OpenUrlInBrowser("https://bank.example/login")) << c.progid << c.version;
    EXPECT_EQ(host_.calls, 1);
    EXPECT_EQ(host_.lastUrl, CString("https://bank.example/login"));
    CString title;
    title.LoadString(IDS_BROWSER_WINDOW_TITLE);
    EXPECT_EQ(host_.lastTitle, title);
  }
  // An older system whose command is another browser starts that command.
  TearDown();
  SetUp();
  UseBrowser("", Quoted(browser_) + " %1");
  SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion", "5.1");
  ASSERT_TRUE(OpenUrlInBrowser("http://old/"));
  EXPECT_EQ(Recorded("browser"), "[http://old/]\n");
  EXPECT_EQ(host_.calls, 0);
}

TEST_F(BrowserTest, ABrowserThatCannotStartFallsBackToTheOwnWindow) {
  UseBrowser("ChromeHTML", "/nonexistent/browser %1");
  ASSERT_TRUE(OpenUrlInBrowser("http://a/"));
  EXPECT_EQ(host_.calls, 1);
  // With the opener, the registry's command and now the host all failing, no step is left and the
  // chain reports FALSE.
  host_.answer = FALSE;
  EXPECT_FALSE(OpenUrlInBrowser("http://a/")) << "nothing could open it";
}

TEST_F(BrowserTest, ChromeGetsTheAddressAfterDoubleDash) {
  SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\command", "",
           Quoted(browser_) + " --profile");
  // The space in the address must not split it: it arrives as the one argument behind "--".
  ASSERT_TRUE(OpenUrlInChrome("http://x/?a=1 2"));
  EXPECT_EQ(Recorded("browser"), "[--profile]\n[--]\n[http://x/?a=1 2]\n");
  // Without the key the address goes the browser chain's way.
  ASSERT_TRUE(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients") == ERROR_SUCCESS);
  // UseBrowser was not called here, so the chain's first step succeeds and the address arrives at
  // the opener from SetUp.
  ASSERT_TRUE(OpenUrlInChrome("http://y/"));
  EXPECT_EQ(Recorded("opener"), "[http://y/]\n");
}

}  // namespace
