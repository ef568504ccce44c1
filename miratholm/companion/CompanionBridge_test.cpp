// The companion bridge against a stand-in companion of ours (this test program started again
// as the companion): the launch with the request and the key on a pipe, actions and commands
// both ways over the owner-only sockets, the token check, and a companion that dies and is
// started again.
#include "miratholm/companion/CompanionBridge.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/codepage.h"

namespace {

constexpr char kKey[] = "K-123-secret";

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool SendRecord(const std::string& path, const std::string& text) {
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  if (fd >= 0) close(fd);
  return ok;
}

std::string Action(const std::string& name, const std::string& params) {
  return name + ";KelvoUSPARAM{\"params\":{" + params + "}}";
}

// The stand-in companion: runs only when this program is started as the companion.
TEST(CompanionStandIn, Serve) {
  const char* dir = std::getenv("MIRA_COMPANION_STANDIN");
  if (!dir) GTEST_SKIP() << "runs as the companion only";
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test that started it
  const std::string folder = dir, terminal = folder + "/DataPipe" + std::getenv("MIRA_COMPANION_APPID") + "_Zoph.sock";
  std::string key;
  std::getline(std::cin, key);
  {
    std::ofstream launch(folder + "/standin-launch.txt", std::ios::trunc);
    const std::vector<std::string> args = testing::internal::GetArgvs();
    for (size_t i = 1; i < args.size(); ++i) launch << args[i] << "\n";
    launch << "pid " << getpid() << "\n";
  }
  int srv = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  const std::string mine = folder + "/DataPipeZuredOV_KelvoUS.sock";
  std::strncpy(addr.sun_path, mine.c_str(), sizeof addr.sun_path - 1);
  unlink(mine.c_str());
  umask(0077);
  ASSERT_EQ(bind(srv, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(srv, 8), 0);
  // A message with somebody else's key first: the terminal must not act on it.
  SendRecord(terminal, Action("quote2trade", "\"token\":\"forged\",\"symbolid\":\"EVIL.US\",\"bs\":\"66\",\"price\":\"1\""));
  SendRecord(terminal, Action("loginstate", "\"token\":\"" + key + "\",\"state\":\"1\""));
  for (;;) {
    int c = accept(srv, nullptr, nullptr);
    if (c < 0) continue;
    std::vector<char> buf(1 << 20);
    ssize_t n = recv(c, buf.data(), buf.size(), 0);
    close(c);
    if (n <= 0) continue;
    std::string text(buf.data(), static_cast<size_t>(n));
    std::ofstream(folder + "/standin-received.txt", std::ios::app) << text << "\n\x1e\n";
    if (text.rfind("exectick;ZophPARAM", 0) == 0) {
      SendRecord(terminal, Action("getlist", "\"token\":\"" + key + "\",\"listid\":\"alluslist\""));
      SendRecord(terminal, Action("quote2trade", "\"token\":\"" + key + "\",\"symbolid\":\"\",\"SymboID\":\"TSLA.US\",\"bs\":\"83\",\"price\":\"250.5\""));
    }
    if (text.rfind("closekelvous;ZophPARAM", 0) == 0) _exit(0);
  }
}

class CompanionTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    if (std::getenv("MIRA_COMPANION_STANDIN")) GTEST_SKIP();
    TempHomeTest::SetUp();
    char arg0[] = "companion_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    run = base_ + "/run";
    chmod(run.c_str(), 0700);
    bridge.m_session = [] {
      CompanionSession s;
      s.userId = "demo";
      s.halpKey = kKey;
      s.appId = "APP1";
      s.tsid = "SIM";
      s.morvVersion = "1.0.0";
      return s;
    };
    bridge.m_authList = [this](std::vector<CompanionAuth>* out) {
      *out = auth;
      return true;
    };
    bridge.m_symbolLists = [](int type) {
      return std::vector<CompanionSymbolList>{{"L1", "Mine", type == 1 ? "AAPL.US,2330.TW,MSFT.us,AAPL.US" : ""}};
    };
    bridge.m_quote2Trade = [this](const CString& symbol, char side, double price) {
      tickets.push_back(std::string(symbol) + " " + side + " " + std::to_string(price));
    };
    bridge.m_companionPath = [] {
      char self[4096] = "";
      ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
      return CString(self, n > 0 ? static_cast<int>(n) : 0);
    };
    bridge.m_companionKey = [] { return CString(kKey); };
    bridge.m_notice = [this](UINT id) { notices.push_back(id); };
    bridge.m_statusFile = base_ + "/SetupStatus.ini";
    ASSERT_TRUE(bridge.Init(&owner, kCompanionBridgeId, "APP1", run));
    bridge.SetEnabled(TRUE);
    // What the companion started by the bridge needs to know.
    setenv("MIRA_COMPANION_STANDIN", run.c_str(), 1);
    setenv("MIRA_COMPANION_APPID", "APP1", 1);
    setenv("GTEST_FILTER", "CompanionStandIn.*", 1);
  }
  void TearDown() override {
    if (!owner.GetSafeHwnd()) return;
    bridge.closekelvous();
    unsetenv("MIRA_COMPANION_STANDIN");
    unsetenv("MIRA_COMPANION_APPID");
    unsetenv("GTEST_FILTER");
    bridge.Close();
    owner.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  static bool PumpUntil(const std::function<bool()>& done) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
      HeadlessPump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  static bool ProcessEnded(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && (line[paren + 2] == 'Z' || line[paren + 2] == 'X');
  }
  int StandInPid() {
    std::string launch = ReadAll(run + "/standin-launch.txt");
    size_t at = launch.find("pid ");
    return at == std::string::npos ? 0 : std::atoi(launch.c_str() + at + 4);
  }
  int Received(const std::string& command) {
    std::string all = ReadAll(run + "/standin-received.txt");
    int n = 0;
    for (size_t at = all.find(command + ";ZophPARAM"); at != std::string::npos; at = all.find(command + ";ZophPARAM", at + 1)) ++n;
    return n;
  }
  CWnd owner;
  CCompanionBridge bridge;
  std::string run;
  std::vector<CompanionAuth> auth{{12, "RT"}, {1, ""}};
  std::vector<std::string> tickets;
  std::vector<UINT> notices;
};

TEST_F(CompanionTest, ExchangesMessagesBothWaysAndSurvivesTheCompanionsExit) {
  // Not running: the request starts the companion and travels in its start parameters.
  EXPECT_FALSE(bridge.ExecTick("AAPL.US"));
  EXPECT_EQ(bridge.Status(), 5);
  ASSERT_TRUE(PumpUntil([&] { return bridge.Status() == 6; }));  // its "loginstate"
  const std::string launch = ReadAll(run + "/standin-launch.txt");
  EXPECT_NE(launch.find("\"Action\":\"exectick?AAPL.US\""), std::string::npos) << launch;
  EXPECT_NE(launch.find("\"RealAuth\":\"12:RT,1:\""), std::string::npos) << launch;
  EXPECT_EQ(launch.find(kKey), std::string::npos) << "the key never goes on the command line";
  struct stat st = {};
  ASSERT_EQ(stat(bridge.ServerPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // owner-only

  // Running and logged in with our key: the command goes through the socket; the companion
  // answers with its list request and an order ticket; the forged message did nothing.
  EXPECT_TRUE(bridge.ExecTick("AAPL.US"));
  ASSERT_TRUE(PumpUntil([&] { return !tickets.empty() && Received("syncSymbollist") == 1; }));
  EXPECT_EQ(tickets, std::vector<std::string>{"TSLA.US S 250.500000"});
  const std::string got = ReadAll(run + "/standin-received.txt");
  EXPECT_NE(got.find("\"token\" : \"K-123-secret\""), std::string::npos) << got;
  EXPECT_NE(got.find("\"listid\" : \"ALLUSLIST\""), std::string::npos);
  EXPECT_NE(got.find("AAPL.US,MSFT.us"), std::string::npos) << got;
  CString allUs;
  ASSERT_TRUE(allUs.LoadString(61335));
  // The program's texts go out as UTF-8 (here escaped by the JSON writer).
  Json::StreamWriterBuilder plain;
  plain["indentation"] = "";
  const std::string name = Json::writeString(plain, Json::Value(AcpToUtf8(static_cast<LPCTSTR>(allUs))));
  EXPECT_NE(got.find("\"listname\" : " + name), std::string::npos) << got;
  EXPECT_EQ(got.find("2330.TW"), std::string::npos);

  // The companion dies: sends fail, the next request starts it again, and it is heard again.
  const int pid = StandInPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGKILL);
  // Its socket closes only once the process has ended (a zombie has already closed its files).
  ASSERT_TRUE(PumpUntil([&] { return ProcessEnded(pid); }));
  EXPECT_FALSE(bridge.SyncSymbolList(6, "1A", "Holdings", "AAPL.US"));
  EXPECT_FALSE(bridge.OpenPage("01"));
  EXPECT_EQ(bridge.Status(), 5);
  ASSERT_TRUE(PumpUntil([&] { return bridge.Status() == 6; }));
  EXPECT_NE(ReadAll(run + "/standin-launch.txt").find("\"Action\":\"openpage?01\""), std::string::npos);
  EXPECT_TRUE(bridge.SyncSymbolList(6, "1A", "Holdings", "AAPL.US"));
  ASSERT_TRUE(PumpUntil([&] { return Received("syncSymbollist") == 2; }));
}

TEST_F(CompanionTest, ActionsAndTheirTokens) {
  const struct {
    std::string text;
    int status;
    size_t tickets;
  } cases[] = {
      {Action("loginstate", "\"token\":\"K-123-secret\",\"state\":\"1\""), 6, 0},
      {Action("loginstate", "\"token\":\"K-123-secret\",\"state\":\"true\""), 4, 0},
      {Action("loginstate", "\"token\":\"K-123-secret\""), 4, 0},
      {Action("loginstate", "\"token\":\"other\",\"state\":\"1\""), 4, 0},  // not ours: ignored
      {Action("loginstate", "\"state\":\"1\""), 4, 0},                      // no token
      {"loginstate;KelvoUSPARAM{not json", 4, 0},
      {Action("quote2trade", "\"token\":\"K-123-secret\",\"symbolid\":\"AAPL.US\",\"bs\":\"1\",\"price\":\"3\""), 4, 0},
      {Action("quote2trade", "\"token\":\"K-123-secret\",\"symbolid\":\"AAPL.US\",\"bs\":\"66\",\"price\":\"3\""), 4, 1},
      {"quote2trade no separator", 4, 1},
  };
  for (const auto& c : cases) {
    bridge.HandleMessage(c.text);
    EXPECT_EQ(bridge.Status(), c.status) << c.text;
    EXPECT_EQ(tickets.size(), c.tickets) << c.text;
  }
  // The companion's own notice, asked for by message.
  bridge.SendMessage(WM_COMPANION_NOTICE, 0, 0);
  EXPECT_EQ(notices, std::vector<UINT>{61328});
  // A second bridge of the same name leaves the first one's socket alone.
  {
    CCompanionBridge second;
    ASSERT_TRUE(second.Init(&owner, kCompanionBridgeId + 1, "APP1", run));
    second.Close();
  }
  ASSERT_TRUE(SendRecord(bridge.ServerPath(), Action("loginstate", "\"token\":\"K-123-secret\",\"state\":\"1\"")));
  ASSERT_TRUE(PumpUntil([&] { return bridge.Status() == 6; }));
  // Delayed data only for the US market: no list goes out; real-time rights by exchange.
  auth = {{12, ""}};
  EXPECT_TRUE(bridge.CheckEOD(12));
  EXPECT_TRUE(bridge.CheckEOD(7));  // not listed
  EXPECT_FALSE(bridge.SyncSymbolList(6, "1A", "Holdings", "AAPL.US"));
  auth = {{12, "RT"}};
  EXPECT_FALSE(bridge.CheckEOD(12));
  // The companion is missing: the installation is offered and nothing starts.
  bridge.m_companionPath = [] { return CString("/nonexistent/companion"); };
  int asked = 0;
  bridge.m_askInstall = [&] {
    ++asked;
    return FALSE;
  };
  EXPECT_FALSE(bridge.OpenPage("01"));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(bridge.Status(), 1);
}

// A socket of ours at path, listening, whose name is then given to owner (as root only).
int ListenAt(const std::string& path, uid_t owner) {
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0 ||
      chown(path.c_str(), owner, static_cast<gid_t>(-1)) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

bool Pending(int listenFd) {
  pollfd p{listenFd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// Where the sockets may live: only a folder of this user's that nobody else may write, never
// /tmp; a name another user holds is neither taken over nor connected to.
TEST_F(CompanionTest, SocketsOnlyInThisUsersOwnFolderAndNeverAnotherUsersName) {
  const std::string shared = base_ + "/shared", other = base_ + "/other";
  std::filesystem::create_directories(shared);
  chmod(shared.c_str(), 01777);  // as /tmp
  struct Case {
    const char* what;
    std::string dir;
    bool listens;
  };
  std::vector<Case> cases = {{"a folder everybody may write", shared, false}, {"no runtime folder", "", false}};
  if (geteuid() == 0) {
    std::filesystem::create_directories(other);
    chmod(other.c_str(), 0700);
    ASSERT_EQ(chown(other.c_str(), 4242, static_cast<gid_t>(-1)), 0);
    cases.push_back({"another user's folder", other, false});
  }
  unsetenv("XDG_RUNTIME_DIR");
  for (const Case& c : cases) {
    CCompanionBridge b;
    ASSERT_TRUE(b.Init(&owner, kCompanionBridgeId + 2, "APP9", c.dir)) << c.what;
    struct stat st;
    EXPECT_NE(lstat(b.ServerPath().c_str(), &st), 0) << c.what << ": " << b.ServerPath();
    EXPECT_NE(lstat("/tmp/DataPipeAPP9_Zoph.sock", &st), 0) << c.what;
    b.Close();
  }
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  if (geteuid() != 0) GTEST_SKIP() << "names of another user need root to make";

  // Another user's socket where the companion's should be: no command (and no key) goes to it,
  // although it listens and the process behind it is ours.
  const int fake = ListenAt(bridge.ClientPath(), 4242);
  ASSERT_GE(fake, 0);
  EXPECT_FALSE(bridge.SendCommand("openpageno", CCompanionBridge::BuildParams({{"token", kKey}})));
  EXPECT_FALSE(Pending(fake));
  close(fake);
  unlink(bridge.ClientPath().c_str());

  // Another user's socket, or a file, holding the terminal's own name: left where it is, unused.
  for (bool socketName : {true, false}) {
    const std::string name = run + "/DataPipeAPP7_Zoph.sock";
    int held = -1;
    if (socketName) {
      held = ListenAt(name, 4242);
      ASSERT_GE(held, 0);
    } else {
      std::ofstream(name) << "x";
    }
    CCompanionBridge b;
    ASSERT_TRUE(b.Init(&owner, kCompanionBridgeId + 3, "APP7", run));
    struct stat st;
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_EQ(S_ISSOCK(st.st_mode), socketName);
    if (socketName) {
      EXPECT_EQ(st.st_uid, 4242u);
    }
    b.Close();
    ASSERT_EQ(lstat(name.c_str(), &st), 0) << "never removed";
    if (held >= 0) close(held);
    unlink(name.c_str());
  }
}

// A message whose JSON nests deeper than the reader allows is dropped, never the end of the
// program.
TEST_F(CompanionTest, DeeplyNestedParamsAreDropped) {
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  for (const std::string& text : {"loginstate;KelvoUSPARAM{\"params\":" + deep + "}",
                                  "loginstate;KelvoUSPARAM{\"params\":{\"token\":\"K-123-secret\",\"state\":" + deep + "}}",
                                  "loginstate;KelvoUSPARAM" + deep}) {
    bridge.HandleMessage(text);
    EXPECT_EQ(bridge.Status(), 0);
  }
  ASSERT_TRUE(SendRecord(bridge.ServerPath(), "loginstate;KelvoUSPARAM" + std::string(5000, '{')));
  ASSERT_TRUE(SendRecord(bridge.ServerPath(), Action("loginstate", "\"token\":\"K-123-secret\",\"state\":\"1\"")));
  ASSERT_TRUE(PumpUntil([&] { return bridge.Status() == 6; }));
}

}  // namespace
