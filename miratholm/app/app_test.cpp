#include "miratholm/app/AppRun_test.h"
#include "miratholm/app/AppSched.h"
#include "miratholm/app/AppWebLogin.h"
#include "miratholm/session/UserSettings.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/ownfolder.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/setaside.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <sstream>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <set>
#include <vector>

namespace {

TEST(AppCommandLine, SplitsOwnSwitchesMaintenanceSwitchesAndLinks) {
  CAppCommandLine c = Parse({"--headless", "--screenshot", "a.png", "--data=/d", "/setvorn", "1.2.3.4", "-GetVorn",
                             "/Embedding", "x", "y"});
  EXPECT_TRUE(c.error.empty()) << c.error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.screenshot, "a.png");
  EXPECT_EQ(c.dataDir, "/d");
  using P = std::pair<std::string, std::string>;
  // A switch's argument is the next token unless that is a switch; names take the table's case.
  EXPECT_EQ(c.switches, (std::vector<P>{{"SetVorn", "1.2.3.4"}, {"GetVorn", ""}, {"Embedding", "x"}}));
  EXPECT_EQ(c.LinkText(), "y,");
  CAppCommandLine links = Parse({"x", "y"});
  EXPECT_EQ("ShellCmd:" + links.LinkText(), "ShellCmd:x,y,");
  EXPECT_EQ(("ShellCmd:" + links.LinkText()).size(), 13u);
}

TEST(AppMessageBox, AddsTheExclamationWhereTheButtonsAskForIt) {
  struct Case {
    UINT in, out;
  } cases[] = {{MB_OK, MB_OK | MB_ICONEXCLAMATION},
               {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
               {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
               {MB_YESNO | MB_TOPMOST, MB_YESNO | MB_TOPMOST | MB_ICONEXCLAMATION},
               {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
               {MB_RETRYCANCEL, MB_RETRYCANCEL},
               {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION}};
  for (const Case& c : cases) EXPECT_EQ(AppMessageBoxType(c.in), c.out) << c.in;
  int total = 0, load = -1, avail = -1;
  EXPECT_TRUE(GetMemoryStatus(&total, &load, &avail));
  EXPECT_GT(total, 0);
  EXPECT_GE(avail, 0);
  EXPECT_LE(avail, total);
}

TEST(AppCommandLine, ShellLinks) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"tw,tick,2330,", true}, {"tw,K,2330", true}, {"x,baseinfo,A,extra,", true}, {"x,industry,12", true},
               {"tw,tick,", false},     {"tw,tick", false},  {"tw,chart,2330", false},      {"", false},
               // The desktop entry hands its miratholm: links over as they are.
               {"miratholm:,tick,2330.TW", true}, {"miratholm://,k,0005.hk", true}, {"miratholm:tick,2330.TW", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidShellLink(c.text), c.valid) << c.text;
}

TEST(AppCommandLine, RefusesUnknownAndIncompleteArguments) {
  for (auto args : std::vector<std::vector<const char*>>{
           {"--bogus"}, {"/NoSuchSwitch"}, {"--screenshot"}, {"--data"}, {"--headless", "--data", ""},
           {"--data", "/tmp/\xA4\xA4"}, {"--data=/tmp/ok\xFF"}, {"--data", "/tmp/cut\xE8\xB3"},
           {"--data", "/tmp/\xC0\xAF"}, {"--data", "/tmp/\xED\xA0\x80"}, {"--data", "/tmp/\xF4\x90\x80\x80"}}) {
    SCOPED_TRACE(args.back());
    EXPECT_FALSE(Parse(args).error.empty());
  }
  for (auto args : std::vector<std::vector<const char*>>{{"--screenshot-delay"},
                                                        {"--screenshot-delay", "x"},
                                                        {"--screenshot-delay", "-1"},
                                                        {"--screenshot-delay", "601"},
                                                        {"--screenshot-delay", "5s"}}) {
    SCOPED_TRACE(args.size() > 1 ? args[1] : "none");
    EXPECT_FALSE(Parse(args).error.empty());
  }
  EXPECT_EQ(Parse({"--screenshot", "a.png", "--screenshot-delay", "5"}).screenshotDelayMs, 5000);
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  EXPECT_FALSE(Parse({"--version=1"}).error.empty());
  for (const char* fine : {"/tmp/\xE8\xB3\x87\xE6\x96\x99", "/tmp/\xF0\x9F\x98\x80", "/tmp/a b"})
    EXPECT_EQ(Parse({"--data", fine}).error, "") << fine;
}

TEST(AppPaths, MenuFilesAndFolders) {
  const struct {
    const char* program;
    const char* suffix;
    const char* name;
  } kNames[] = {{"gox.exe", ".xml", "MIRAT.XML"},
                {"C:\\prog\\Gox.EXE", "_HtmlMenu.xml", "MIRAT_HTMLMENU.XML"},
                {"other.exe", ".xml", "OTHER.XML"},
                {"/opt/m/miratholm", "_HtmlMenu.xml", "MIRATHOLM_HTMLMENU.XML"},
                {"goxa.b.exe", ".xml", "GOXA.XML"}};
  for (const auto& c : kNames) EXPECT_EQ(CAppPaths::MenuConfigName(c.program, c.suffix), c.name) << c.program;
  CAppPaths paths;
  paths.Init(GetDataRoot() + "/html-menu");
  std::filesystem::remove_all(paths.GetRoot());
  std::filesystem::create_directories(paths.GetRoot());
  // The mini-mode file follows the user's own folder, and a name that is no single folder leaves
  // it in the shared one.
  const struct {
    const char* user;
    const char* file;
    const char* data;  // below the root
  } kUsers[] = {{"", "\\User\\Data\\minimode.xml", "/User/Data"},
                {"ann", "\\User\\ann\\Data\\minimode.xml", "/User/ann/Data"},
                {"..", "\\User\\Data\\minimode.xml", "/User/Data"},
                {"a/../..", "\\User\\Data\\minimode.xml", "/User/Data"},
                {"a\\b", "\\User\\Data\\minimode.xml", "/User/Data"}};
  for (const auto& u : kUsers) {
    CAppPaths::SetUserPart(u.user);
    EXPECT_EQ(paths.GetMiniModeFile(), u.file) << u.user;
    EXPECT_EQ(paths.GetUserDataFolder(), paths.GetRoot() + u.data) << u.user;
    EXPECT_EQ(paths.GetUserMiniModeFile(), paths.GetRoot() + u.data + "/minimode.xml") << u.user;
  }
  CAppPaths::SetUserPart("");
  EXPECT_EQ(paths.GetWebTemplateFolder(), paths.GetRoot() + "/System/WebTemplate");
  CXmlDoc doc;
  EXPECT_FALSE(paths.LoadHtmlMenuConfig(&doc, "miratholm"));  // no file, no resource
  std::ofstream(paths.GetRoot() + "/MIRATHOLM_HTMLMENU.XML") << "<HtmlMenu><Menu Text='A'/></HtmlMenu>";
  EXPECT_TRUE(paths.LoadHtmlMenuConfig(&doc, "miratholm"));
  EXPECT_EQ(paths.ResolveHtmlMenuFile("/opt/m/miratholm"), paths.GetRoot() + "/MIRATHOLM_HTMLMENU.XML");
  // A file that does not parse is set aside, and the program's own menus come in its place.
  const std::string kept = GetResourceFolder();
  const std::string resources = paths.GetRoot() + "/res";
  std::filesystem::create_directories(resources + "/strings");
  std::filesystem::create_directories(resources + "/xml");
  std::ofstream(resources + "/xml/MIRATHOLM_HTMLMENU.XML") << "<HtmlMenu><Menu Text='Own'/></HtmlMenu>";
  SetResourceFolder((resources + "/strings").c_str());
  std::ofstream(paths.GetRoot() + "/MIRATHOLM_HTMLMENU.XML") << "<HtmlMenu><Menu Text='A'/>";
  const bool loaded = paths.LoadHtmlMenuConfig(&doc, "miratholm");
  // The browser view is sent the file that loads: the program's own now.
  const std::string sent = paths.ResolveHtmlMenuFile("miratholm");
  SetResourceFolder(kept.c_str());
  EXPECT_EQ(sent, resources + "/xml/MIRATHOLM_HTMLMENU.XML");
  EXPECT_TRUE(loaded);
  EXPECT_NE(std::string(doc.GetXml().GetString()).find("Own"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(paths.GetRoot() + "/MIRATHOLM_HTMLMENU.XML"));
  EXPECT_TRUE(std::filesystem::exists(paths.GetRoot() + "/MIRATHOLM_HTMLMENU.XML.bad"));
  const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
  ASSERT_EQ(notes.size(), 1u) << "the user is told of the damaged file";
  EXPECT_EQ(notes[0].file, paths.GetRoot() + "/MIRATHOLM_HTMLMENU.XML");
  EXPECT_FALSE(paths.LoadHtmlMenuConfig(nullptr, "miratholm"));
  std::filesystem::remove_all(paths.GetRoot());
}

TEST(AppConfig, ReadsKeysWithTheirDefaults) {
  std::string dir = TempDir();
  CAppConfig def;
  def.Read(dir + "/none.ini");
  EXPECT_EQ(def.lang, 0);
  EXPECT_EQ(def.logEncrypt, 1);
  EXPECT_EQ(def.logLevel, 255);
  EXPECT_EQ(def.logPeriod, 30);
  EXPECT_EQ(def.rtVersion, -1);
  EXPECT_EQ(def.systemTimeInterval, 200);
  EXPECT_EQ(def.connMsg, 1);
  EXPECT_EQ(def.showSplash, 1);
  EXPECT_EQ(def.rtNoDelay, 1);
  EXPECT_EQ(def.quoteAPI, 0);
  struct Case {
    const char* addAP;
    int expected;
  } cases[] = {{"9", 4}, {"-3", 0}, {"2", 2}};
  for (const Case& k : cases) {
    std::ofstream(dir + "/gox.ini") << "[App]\nSystemTimeInterval=500\nAddAP=" << k.addAP
                                    << "\nShowSplash=0\n[RT]\nMonitor=left  \nQuoteAPI=1\n";
    CAppConfig c;
    c.Read(dir + "/gox.ini");
    EXPECT_EQ(c.addAP, k.expected) << k.addAP;
    EXPECT_EQ(c.systemTimeInterval, 500);
    EXPECT_EQ(c.showSplash, 0);
    EXPECT_EQ(c.rtMonitor, "left");
    EXPECT_EQ(c.quoteAPI, 1);
  }
  std::filesystem::remove_all(dir);
}

// The installation's clear password is kept protected from its first read on: the clear value
// leaves the file, the file becomes the user's alone, and later reads find the same password.
TEST(LoginConfig, KeepsTheAutomaticUsersPasswordProtected) {
  std::string dir = TempDir();
  const std::string ini = dir + "/gox.ini";
  std::ofstream(ini) << "[Vorn]\nLocalPeers=1\nUserAuto=demo\nAutoUserPassword=demo1234\n";
  chmod(ini.c_str(), 0644);
  for (int run = 0; run < 2; ++run) {
    CLoginConfig c;
    c.Read(ini);
    EXPECT_EQ(c.localPeers, 1);
    EXPECT_EQ(c.autoUser, "demo");
    EXPECT_EQ(c.autoUserPassword, "demo1234") << run;
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("demo1234"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("AutoUserPassword="), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("AutoUserPasswordProtected="), std::string::npos) << text.str();
    struct stat st;
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // A protected value of another user (or damaged) gives no password, never the text itself,
  // and says it could not be read.
  std::ofstream(ini) << "[Vorn]\nUserAuto=demo\nAutoUserPasswordProtected=ZGVtbzEyMzQ=\n";
  CLoginConfig other;
  other.Read(ini);
  EXPECT_EQ(other.autoUserPassword, "");
  EXPECT_TRUE(other.passwordUnreadable);
  // The password typed in its place is kept protected anew: the next read finds it.
  EXPECT_FALSE(other.StorePassword(ini, ""));
  ASSERT_TRUE(other.StorePassword(ini, "demo1234"));
  EXPECT_FALSE(other.passwordUnreadable);
  CLoginConfig next;
  next.Read(ini);
  EXPECT_EQ(next.autoUserPassword, "demo1234");
  EXPECT_FALSE(next.passwordUnreadable);
  {
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("demo1234"), std::string::npos) << text.str();
  }
  std::ofstream(ini) << "[Vorn]\nUserAuto=demo\n";
  other.Read(ini);
  EXPECT_FALSE(other.passwordUnreadable) << "no stored password is nothing unreadable";
  std::filesystem::remove_all(dir);
}

// Waits (bounded) for a condition another thread makes true.
template <class F>
bool Eventually(F f) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && !f();) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return f();
}

TEST(AppInstance, SecondStartHandsOverToTheFirst) {
  std::string dir = TempDir();
  CAppInstance first("ED", dir);
  ASSERT_TRUE(first.Acquire());
  std::mutex mu;
  std::vector<std::string> got;
  ASSERT_TRUE(first.Listen([&](const std::string& m) {
    std::lock_guard<std::mutex> lk(mu);
    got.push_back(m);
  }));
  CAppInstance second("ED", dir);
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.Send("ShellCmd:x,y,"));
  EXPECT_TRUE(second.Send("1924"));
  ASSERT_TRUE(Eventually([&] { return first.ConnectionsSeen() == 2; }));
  {
    std::lock_guard<std::mutex> lk(mu);
    EXPECT_EQ(got, (std::vector<std::string>{"ShellCmd:x,y,", "1924"}));
  }
  // Another edition is another instance.
  CAppInstance other("OTHER", dir);
  EXPECT_TRUE(other.Acquire());
  // A first that stops listening (its end under way) hands nothing on but holds the lock; once
  // it is gone, the lock is free again.
  first.StopListening();
  EXPECT_FALSE(second.Send("1924"));
  EXPECT_FALSE(second.Acquire());
  first.Release();
  EXPECT_FALSE(second.Send("1924"));
  EXPECT_TRUE(second.Acquire());
  EXPECT_EQ(got.size(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(AppInstance, RefusesAHandOffFromAnotherUser) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  EXPECT_TRUE(CAppInstance::PeerIs(sv[0], getuid()));
  EXPECT_FALSE(CAppInstance::PeerIs(sv[0], getuid() + 1));
  close(sv[0]);
  close(sv[1]);

  std::string dir = TempDir();
  CAppInstance first("ED", dir);
  ASSERT_TRUE(first.Acquire());
  first.SetAcceptedUid(getuid() + 1);  // the peer below is then "another user"
  std::atomic<int> delivered{0};
  ASSERT_TRUE(first.Listen([&](const std::string&) { ++delivered; }));
  CAppInstance stranger("ED", dir);
  stranger.Send("ShellCmd:x,y,");
  ASSERT_TRUE(Eventually([&] { return first.ConnectionsSeen() == 1; }));
  EXPECT_EQ(delivered.load(), 0);
  first.Release();
  std::filesystem::remove_all(dir);
}

// A same-user peer that sends a byte now and then keeps no read of the instance's past its stop:
// the stop ends the read at once (the peer is let go before Release returns, long before the stop
// would give up on the job), and nothing runs on afterwards that could touch the freed instance.
TEST(AppInstance, ASlowPeerHoldsNeitherTheStopNorTheFreedInstance) {
  std::string dir = TempDir();
  std::atomic<int> delivered{0};
  auto first = std::make_unique<CAppInstance>("ED", dir);
  ASSERT_TRUE(first->Acquire());
  ASSERT_TRUE(first->Listen([&](const std::string&) { ++delivered; }));
  int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a = {};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", first->SocketPath().c_str());
  ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  std::atomic<bool> quit{false}, letGo{false};
  std::atomic<int> sent{0};
  std::thread slow([&] {
    while (!quit) {
      if (send(peer, "1", 1, MSG_NOSIGNAL) != 1) {
        letGo = true;
        return;
      }
      ++sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  EXPECT_TRUE(Eventually([&] { return sent.load() >= 4; }));
  const auto start = std::chrono::steady_clock::now();
  first.reset();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(CStoppableThread::kStopWaitMs)) << "the stop waited for the peer";
  EXPECT_TRUE(Eventually([&] { return letGo.load(); })) << "the peer's connection is still read";
  quit = true;
  slow.join();
  close(peer);
  EXPECT_EQ(delivered.load(), 0) << "a hand-off cut by the stop is dropped";
  std::filesystem::remove_all(dir);
}

// The runtime folder, the lock and the socket are trusted only as the user's own: what stat read
// decides, so another user's folder or socket is asked about by its owner. A folder other users
// may write (mode 1777) is passed over for the data root's private one, where a second start
// still finds the first; a socket put in the shared folder is never contacted; a sender that
// takes the listener's user for another's sends nothing.
TEST(AppInstance, AFolderLockOrSocketOfAnotherUserIsNeverUsed) {
  const uid_t me = getuid(), other = getuid() + 1;
  const struct {
    mode_t mode;
    uid_t owner;
    const char* fault;  // "" fit
  } folders[] = {{S_IFDIR | 0700, me, ""},
                 {S_IFDIR | 0755, me, ""},
                 {S_IFDIR | 01777, me, "may be written by other users"},
                 {S_IFDIR | 0770, me, "may be written by other users"},
                 {S_IFDIR | 0700, other, "belongs to another user"},
                 {S_IFREG | 0600, me, "is not a folder"}};
  for (const auto& f : folders) {
    struct stat st = {};
    st.st_mode = f.mode;
    st.st_uid = f.owner;
    const std::string fault = OwnFolderFault("/run/x", st, me);
    if (!*f.fault) {
      EXPECT_EQ(fault, "") << std::oct << f.mode;
    }
    else EXPECT_NE(fault.find(f.fault), std::string::npos) << std::oct << f.mode << ": " << fault;
  }
  struct stat sock = {};
  sock.st_mode = S_IFSOCK | 0600;
  sock.st_uid = me;
  EXPECT_TRUE(IsOwnSocket(sock, me));
  EXPECT_FALSE(IsOwnSocket(sock, other)) << "a socket another user owns";
  EXPECT_FALSE(IsOwnLockFile(sock, me));
  sock.st_mode = S_IFREG | 0600;
  EXPECT_TRUE(IsOwnLockFile(sock, me));
  EXPECT_FALSE(IsOwnLockFile(sock, other)) << "a lock file another user owns";

  const std::string shared = TempDir();
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  // Another user's listener already on the shared folder's socket name.
  int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un a = {};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s/ED.sock", shared.c_str());
  ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(squatter, 4), 0);
  CAppInstance first("ED", shared);
  ASSERT_TRUE(first.Acquire()) << first.errorText();
  EXPECT_EQ(first.LockPath(), GetDataRoot() + "/Run/ED.lock");
  EXPECT_NE(first.folderNote().find(shared + " may be written by other users"), std::string::npos) << first.folderNote();
  EXPECT_FALSE(std::filesystem::exists(shared + "/ED.lock"));
  std::atomic<int> delivered{0};
  ASSERT_TRUE(first.Listen([&](const std::string&) { ++delivered; }));
  CAppInstance second("ED", shared);
  EXPECT_FALSE(second.Acquire()) << "the first holds the private lock";
  EXPECT_TRUE(second.FolderOk());
  EXPECT_TRUE(second.Send("ShellCmd:miratholm:,tick,2330.TW,"));
  ASSERT_TRUE(Eventually([&] { return delivered.load() == 1; }));
  EXPECT_LT(accept(squatter, nullptr, nullptr), 0) << "the shared folder's socket was never contacted";
  // A sender for whom the listener's user is another's: nothing is sent.
  CAppInstance wary("ED", shared);
  wary.SetAcceptedUid(other);
  EXPECT_FALSE(wary.Send("1924"));
  EXPECT_FALSE(wary.FolderOk()) << wary.errorText();
  EXPECT_EQ(first.ConnectionsSeen(), 1);
  first.Release();
  close(squatter);
  std::filesystem::remove_all(shared);
}

// A module that records its phases and the threads they ran on.
struct Trace {
  std::mutex mu;
  std::vector<std::string> events;
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> lk(mu);
    events.push_back(e);
  }
};

class TestModule : public IMorvModule {
 public:
  TestModule(Trace* t, std::string name, bool preOk = true) : m_t(t), m_name(std::move(name)), m_preOk(preOk) {}
  const char* Name() const override { return m_name.c_str(); }
  BOOL InitPre(BOOL* more) override {
    m_t->Add(m_name + ".InitPre" + (*more ? "" : "(stopped)") + Where());
    if (m_stops) *more = FALSE;
    return m_preOk;
  }
  BOOL InitPos(HWND parent) override {
    m_t->Add(m_name + ".InitPos" + Where());
    return m_posOk && IMorvModule::InitPos(parent);
  }
  bool m_stops = false;  // InitPre asks the start to stop
  bool m_posOk = true;
  BOOL Term() override {
    m_t->Add(m_name + ".Term" + Where());
    return TRUE;
  }
  void WorkerExit() override { m_t->Add(m_name + ".WorkerExit" + Where()); }
  static std::thread::id ui;

 private:
  std::string Where() const { return std::this_thread::get_id() == ui ? "@ui" : "@worker"; }
  Trace* m_t;
  std::string m_name;
  bool m_preOk;
};
std::thread::id TestModule::ui;

TEST(MorvMgr, RunsThePhasesInOrderOnTheirThreads) {
  TestModule::ui = std::this_thread::get_id();
  Trace t;
  TestModule a(&t, "a"), b(&t, "b");
  CMorvMgr m;
  m.Register(&a);
  m.Register(&b);
  ASSERT_TRUE(m.InitPre());
  EXPECT_TRUE(m.WorkerRunning());
  m.Term();
  EXPECT_FALSE(m.WorkerRunning());
  EXPECT_EQ(t.events, (std::vector<std::string>{"a.InitPre@worker", "b.InitPre@worker", "b.Term@ui", "a.Term@ui",
                                                "b.WorkerExit@worker", "a.WorkerExit@worker"}));
  // A failing InitPre stops the phase; the worker is still ended by Term.
  Trace f;
  TestModule bad(&f, "bad", false), after(&f, "after");
  CMorvMgr m2;
  m2.Register(&bad);
  m2.Register(&after);
  EXPECT_FALSE(m2.InitPre());
  m2.Term();
  EXPECT_FALSE(m2.WorkerRunning());
  EXPECT_EQ(f.events.front(), "bad.InitPre@worker");
  EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "after.InitPre@worker"), 0);
}

// A module that refuses to start, or whose window cannot be made, stops the start with the
// box saying the program cannot run; one that only asks the start to stop fails it quietly,
// and the modules after it still start, seeing the request.
TEST(MorvMgr, AStartThatCannotGoOnSaysSoAndAStopRequestFailsItQuietly) {
  TestModule::ui = std::this_thread::get_id();
  std::string_view format;
  ASSERT_TRUE(FindResourceString(37171, &format));
  struct Case {
    const char* what;
    bool preOk, stops, posOk;
    BOOL pre, pos;
    int boxes;
    std::vector<std::string> events;  // up to the end of InitPos
  } cases[] = {
      {"refused", false, false, true, FALSE, FALSE, 1, {"first.InitPre@worker"}},
      {"stop asked", true, true, true, FALSE, TRUE, 0,
       {"first.InitPre@worker", "second.InitPre(stopped)@worker", "first.InitPos@ui", "second.InitPos@ui"}},
      {"no window", true, false, false, TRUE, FALSE, 1,
       {"first.InitPre@worker", "second.InitPre@worker", "first.InitPos@ui"}},
  };
  for (const Case& c : cases) {
    Trace t;
    TestModule first(&t, "first", c.preOk), second(&t, "second");
    first.m_stops = c.stops;
    first.m_posOk = c.posOk;
    CMorvMgr m;
    HalpFiniData();
    std::vector<std::string> boxes;
    int splashClosed = 0;
    m.SetFailureBox([&](const CString& text) { boxes.emplace_back(text.GetString()); });
    m.SetSplashCloser([&] { ++splashClosed; });
    m.Register(&first);
    m.Register(&second);
    EXPECT_EQ(m.InitPre(), c.pre) << c.what;
    if (c.preOk) {
      CWnd parent;
      ASSERT_TRUE(parent.CreateEx(0, nullptr, "session", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
      EXPECT_EQ(m.InitPos(parent.m_hWnd), c.pos) << c.what;
      // The quote library hears that the program's side is ready only once every module is up.
      EXPECT_EQ(HalpIsServerOK(), c.pos) << c.what;
      m.Term();
      parent.DestroyWindow();
    } else {
      m.Term();
    }
    std::vector<std::string> shown(t.events.begin(), t.events.begin() + std::min(t.events.size(), c.events.size()));
    EXPECT_EQ(shown, c.events) << c.what;
    ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes) << c.what;
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].find(std::string(format).substr(0, std::string(format).find('%'))), 0u) << c.what;
    }
    EXPECT_EQ(splashClosed, c.posOk ? 0 : 1) << c.what;
  }
}

// A module whose start does not finish until it is let go.
class StuckModule : public TestModule {
 public:
  using TestModule::TestModule;
  BOOL InitPre(BOOL* more) override {
    TestModule::InitPre(more);
    std::unique_lock<std::mutex> lk(mu);
    cv.wait(lk, [this] { return released; });
    return TRUE;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lk(mu);
      released = true;
    }
    cv.notify_all();
  }

 private:
  std::mutex mu;
  std::condition_variable cv;
  bool released = false;
};

TEST(MorvMgr, AStartThatDoesNotFinishWithinTheWaitFailsAndStartsNoFurtherModule) {
  TestModule::ui = std::this_thread::get_id();
  Trace t;
  StuckModule stuck(&t, "stuck");
  TestModule after(&t, "after");
  CMorvMgr m;
  m.Register(&stuck);
  m.Register(&after);
  m.SetInitPreWait(50);
  EXPECT_FALSE(m.InitPre());  // the module is still starting: the wait ends first
  stuck.Release();
  m.Term();  // the modules that never finished starting are not terminated, the worker ends
  EXPECT_FALSE(m.WorkerRunning());
  EXPECT_EQ(t.events, (std::vector<std::string>{"stuck.InitPre@worker", "after.WorkerExit@worker", "stuck.WorkerExit@worker"}));
}

std::string RegString(HKEY root, const std::string& key, const char* name) {
  std::vector<char> buf(4096);
  DWORD cb = static_cast<DWORD>(buf.size()), type = 0;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, &type, buf.data(), &cb) != ERROR_SUCCESS) return "<none>";
  return buf.data();
}

DWORD RegDword(HKEY root, const std::string& key, const char* name) {
  DWORD v = 0, cb = sizeof v, type = 0;
  return RegGetValueA(root, key.c_str(), name, RRF_RT_REG_DWORD, &type, &v, &cb) == ERROR_SUCCESS ? v : 0xFFFFFFFF;
}

TEST(MaintenanceSwitches, EachDoesItsJob) {
  CAppIdentity id;
  id.edition = "SWITCHTEST";
  id.programFolder = "C:\\prog";
  const std::string vorn = id.AppKey() + "\\Vorn";
  const std::string inet = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  CMorvMgr m;
  auto run = [&](std::vector<const char*> args, std::string* out = nullptr) {
    std::string console;
    int r = m.ProcessInstallerCommand(Parse(args), id, &console);
    if (out) *out = console;
    return r;
  };
  std::string out;
  EXPECT_EQ(run({"/Embedding"}), 0);
  EXPECT_EQ(run({"/GetVorn"}, &out), 1);
  EXPECT_EQ(out, "ServerIP:\t\t\nPrimary\t- UnDefined\nBackup\t- UnDefined");
  EXPECT_EQ(run({"/SetVorn"}, &out), 1);
  EXPECT_EQ(out, "* Error *\nUsage: morv.exe /SetVorn <VornIP> or /SetUser <UserID>");
  EXPECT_EQ(run({"/SetVorn", "10.0.0.1", "/SetUser", "u7", "/GetVorn", "/GetUser"}, &out), 1);
  EXPECT_EQ(out, "ServerIP:\t\t\nPrimary\t- 10.0.0.1\nBackup\t- UnDefinedUseID:\t\t\nu7");
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, vorn, "UserAuto"), "u7");
  // Commit fills only the values still empty.
  run({"/Commit", "9.9.9.9,8.8.8.8,attr1"});
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, vorn, "Primary"), "10.0.0.1");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, vorn, "Backup"), "8.8.8.8");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, vorn, "Attribute1"), "attr1");
  run({"/SetConnLimit", "/SetTimeOut", "/SetEnableSelHost", "3", "/SetApPath"});
  EXPECT_EQ(RegDword(HKEY_CURRENT_USER, inet, "MaxConnectionsPer1_0Server"), 12u);
  EXPECT_EQ(RegDword(HKEY_CURRENT_USER, inet, "MaxConnectionsPerServer"), 12u);
  EXPECT_EQ(RegDword(HKEY_CURRENT_USER, inet, "KeepAliveTimeout"), 120000u);
  EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, vorn, "EnableSelectHost"), 3u);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, id.AppKey() + "\\Setting", "ApPath"), "C:\\prog\\miratholm");
  EXPECT_EQ(run({"/Rollback"}), 1);
  // The start stops when the XML document component cannot be made (the box answers itself
  // without a display); the switch counts whatever the check says.
  EXPECT_TRUE(m.CheckComponent());
  EXPECT_FALSE(m.CheckComponent("{00000000-0000-0000-0000-0000000000AB}"));
  EXPECT_EQ(run({"/CheckComponent"}), 1);
}

// The login server's configuration-change notice reloads the schedule only for this product.
TEST(SessionScheduler, AConfigurationChangeOfThisProductReloadsTheSchedule) {
  EXPECT_FALSE(ReloadSessionScheduler("MiratHolm,sched", "MiratHolm")) << "no scheduler yet";
  CreateSessionScheduler(nullptr, "Software\\MiratHolm\\SchedNoticeTest");
  for (const char* other : {"Other,sched", "MiratHolmX,sched", ""})
    EXPECT_FALSE(ReloadSessionScheduler(other, "MiratHolm")) << other;
  EXPECT_TRUE(ReloadSessionScheduler("MiratHolm,sched", "MiratHolm"));
  EXPECT_TRUE(ReloadSessionScheduler("MiratHolm", "MiratHolm"));
  DestroySessionScheduler();
}

// /Install puts the program in the applications menu of the user's XDG data folder (XDG_DATA_HOME,
// else ~/.local/share), its path quoted for the Exec line; /Uninstall takes out only an entry
// the switch wrote.
TEST(MaintenanceSwitches, InstallAndUninstallKeepTheApplicationsMenuEntry) {
  const std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ASSERT_FALSE(data.empty() || home.empty()) << "the test environment's private folders";
  CAppIdentity id;
  id.exeName = "mirat-switch-test";
  id.appName = "Switch Test";
  const std::string entry = data + "/applications/mirat-switch-test.desktop";
  auto text = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  CMorvMgr m;
  auto run = [&](std::vector<const char*> args) {
    std::string console;
    return m.ProcessInstallerCommand(Parse(args), id, &console);
  };
  std::filesystem::remove_all(data + "/applications");
  m.SetProgramPath("/opt/my \"apps\"/50%/mira$t\\holm");
  EXPECT_EQ(run({"/Install", "a.dll,b.dll"}), 1);
  // The terminal's own version joins the application list.
  const std::string appList = "Software\\" + id.company + "\\" + id.product + "\\AppList\\" + id.edition;
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, appList, "Version"), id.version);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, appList, "Executable"), id.exeName);
  const std::string written = text(entry);
  EXPECT_EQ(written.rfind("[Desktop Entry]\n", 0), 0u) << written;
  EXPECT_NE(written.find("\nExec=\"/opt/my \\\\\"apps\\\\\"/50%%/mira\\\\$t\\\\\\\\holm\" %u\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nName=Switch Test\n"), std::string::npos) << written;
  EXPECT_EQ(run({"/Uninstall"}), 1);
  EXPECT_FALSE(std::filesystem::exists(entry));
  // An entry of the user's own stays.
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
  EXPECT_EQ(run({"/Uninstall"}), 1);
  EXPECT_EQ(text(entry), "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
  std::filesystem::remove(entry);
  // A path no Exec line can carry writes nothing.
  m.SetProgramPath("/opt/a\nExec=other");
  EXPECT_EQ(run({"/Install"}), 1);
  EXPECT_FALSE(std::filesystem::exists(entry));
  // Without XDG_DATA_HOME the entry goes below the home folder.
  ::unsetenv("XDG_DATA_HOME");
  m.SetProgramPath("/opt/miratholm");
  run({"/Install"});
  const std::string inHome = home + "/.local/share/applications/mirat-switch-test.desktop";
  EXPECT_NE(text(inHome).find("\nExec=\"/opt/miratholm\" %u\n"), std::string::npos);
  run({"/Uninstall"});
  EXPECT_FALSE(std::filesystem::exists(inHome));
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

// The switches that keep the registry and the data root in step with an earlier install.
TEST(MaintenanceSwitches, RegistryMovesAndLoginServerLists) {
  CMorvMgr m;
  auto run = [&](const CAppIdentity& id, std::vector<const char*> args) {
    std::string console;
    return m.ProcessInstallerCommand(Parse(args), id, &console);
  };
  const struct {
    const char* edition;
    const char* arg;
    std::vector<std::pair<const char*, const char*>> values;  // "<none>": not written
  } kMulti[] = {
      {"MV1", "a,b,c?d:2",
       {{"Primary", "a"}, {"Primary1", "b"}, {"Attribute1", "c"}, {"Backup", "d"}, {"PrimaryServerCnt", "2"}}},
      {"MV2", "a,b:0", {{"Primary", "a"}, {"Primary1", "b"}, {"Attribute0", "<none>"}, {"Backup", "<none>"}}},
      {"MV3", "a:5", {{"Primary", "a"}, {"Primary1", "<none>"}, {"PrimaryServerCnt", "5"}}},
      {"MV4", "3", {{"Primary", "<none>"}, {"PrimaryServerCnt", "3"}}},
  };
  for (const auto& c : kMulti) {
    CAppIdentity id;
    id.edition = c.edition;
    EXPECT_EQ(run(id, {"/SetMultiVorn", c.arg}), 1);
    for (const auto& [name, value] : c.values)
      EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, id.AppKey() + "\\Vorn", name), value) << c.arg << " " << name;
  }

  CAppIdentity id;
  id.edition = "MOVES";
  const std::string settings = id.AppKey() + "\\Settings";
  const std::string list = "Software\\" + id.company + "\\" + id.product + "\\AppList\\" + id.edition;
  // The installer's staging key goes under the application's key.
  const std::string staging = "Software\\" + id.company + "\\" + id.product + "\\Morv";
  HKEY h = nullptr;
  // Values of every size move; the staging key goes only once they all have.
  const std::string big(600, 'b'), longName(1500, 'n');
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, (staging + "\\Staged").c_str(), &h), ERROR_SUCCESS);
  RegSetValueExA(h, "Put", 0, REG_SZ, reinterpret_cast<const BYTE*>("here"), 5);
  RegSetValueExA(h, "Big", 0, REG_SZ, reinterpret_cast<const BYTE*>(big.c_str()), static_cast<DWORD>(big.size() + 1));
  RegCloseKey(h);
  run(id, {"/SetMultiVorn"});
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, id.AppKey() + "\\Staged", "Put"), "here");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, id.AppKey() + "\\Staged", "Big"), big);
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, staging.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
  // /Commit moves it too, with or without login servers to fill in.
  for (const char* arg : {"", "7.7.7.7"}) {
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, (staging + "\\Again").c_str(), &h), ERROR_SUCCESS);
    RegSetValueExA(h, "Put", 0, REG_SZ, reinterpret_cast<const BYTE*>(arg), static_cast<DWORD>(strlen(arg) + 1));
    RegCloseKey(h);
    run(id, {"/Commit", arg});
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, id.AppKey() + "\\Again", "Put"), arg);
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, staging.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS) << arg;
  }

  // The machine's settings tree moves to the user once; a user tree with values stops a move.
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, (settings + "\\Sub").c_str(), &h), ERROR_SUCCESS);
  RegSetValueExA(h, "Deep", 0, REG_SZ, reinterpret_cast<const BYTE*>("d"), 2);
  RegSetValueExA(h, longName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("l"), 2);
  RegCloseKey(h);
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, settings.c_str(), &h), ERROR_SUCCESS);
  const DWORD seven = 7;
  RegSetValueExA(h, "Top", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
  RegCloseKey(h);
  run(id, {"/CopyReg"});
  EXPECT_EQ(RegDword(HKEY_CURRENT_USER, settings, "Top"), 7u);
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, settings + "\\Sub", "Deep"), "d");
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, settings + "\\Sub", longName.c_str()), "l");
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, settings.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, settings.c_str(), &h), ERROR_SUCCESS);
  const DWORD eight = 8;
  RegSetValueExA(h, "Top", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&eight), sizeof eight);
  RegCloseKey(h);
  run(id, {"/CopyReg"});
  EXPECT_EQ(RegDword(HKEY_CURRENT_USER, settings, "Top"), 7u);
  EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, settings, "Top"), 8u);

  // The previous version joins the machine's history, which then moves to the user.
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, list.c_str(), &h), ERROR_SUCCESS);
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"InstallDate", "20240101"},
                                    std::pair<const char*, const char*>{"Version", "9.1"},
                                    std::pair<const char*, const char*>{"Lang", "TW"}})
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
  RegCloseKey(h);
  run(id, {"/AddPrevVerToHist", "/AddPrevVerToHist"});
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, list + "\\History", "Hist0"), "20240101,9.1,TW");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, list + "\\History", "Hist1"), "20240101,9.1,TW");
  run(id, {"/CopyVerHist"});
  EXPECT_EQ(RegString(HKEY_CURRENT_USER, list + "\\History", "Hist1"), "20240101,9.1,TW");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, list + "\\History", "Hist0"), "<none>");
  // The user's own entry of the version list: nothing is added.
  run(id, {"/AddPrevVerToHist"});
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, list + "\\History", "Hist0"), "<none>");
}

std::string ReadPosix(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The trade colour table of the resource module reaches the trade library; without the file, or
// with an empty one, the library keeps what it has.
TEST(SessionWindow, TheTradeColourTableOfTheResourcesReachesTheTradeLibrary) {
  const std::string root = GetDataRoot() + "/trade-colour-res";
  std::filesystem::remove_all(root);
  CDealMgr::oColor.Clear();
  EXPECT_EQ(CFrameMgr::LoadTradeColorTable(root), 0);
  std::filesystem::create_directories(root + "/file");
  { std::ofstream(root + "/file/146", std::ios::binary); }
  EXPECT_EQ(CFrameMgr::LoadTradeColorTable(root), 0);
  { std::ofstream(root + "/file/146", std::ios::binary) << "; trade desk\n3=#FF8000\n4=bad\n"; }
  EXPECT_EQ(CFrameMgr::LoadTradeColorTable(root), 1);
  COLORREF c = 0;
  ASSERT_TRUE(CDealMgr::oColor.GetColor(3, &c));
  EXPECT_EQ(c, RGB(255, 128, 0));
  CDealMgr::oColor.Clear();
  std::filesystem::remove_all(root);
}

TEST(MaintenanceSwitches, FilesOfTheDataRoot) {
  const std::string root = GetDataRoot() + "/morv-files";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/old/cfg");
  CAppIdentity id;
  id.edition = "FILES";
  id.earlierProgramKey = "OldOrderTest";
  id.programFolder = WinPathFromPosix(root);
  CMorvMgr m;
  auto run = [&](std::vector<const char*> args) {
    std::string console;
    return m.ProcessInstallerCommand(Parse(args), id, &console);
  };
  // Login.xml: every value of the login-server key; an Attribute's "=" and "&" made safe.
  run({"/SetVorn", "10.1.1.1", "/SetEnableSelHost", "2", "/BackUpLogin"});
  const std::string login = ReadPosix(root + "/Login.xml");
  EXPECT_EQ(login.rfind(id.regionTitle + "<VornInfo ", 0), 0u) << login;
  EXPECT_NE(login.find("Primary='10.1.1.1' "), std::string::npos) << login;
  EXPECT_NE(login.find("EnableSelectHost='2' "), std::string::npos) << login;
  EXPECT_EQ(login.substr(login.size() - 2), "/>");
  run({"/Commit", ",,k=v&w"});
  run({"/BackUpLogin"});
  EXPECT_NE(ReadPosix(root + "/Login.xml").find("Attribute1='k:v_w' "), std::string::npos);
  // Quotes, '&' and '<' of a value are written as XML text, so the file stays readable.
  run({"/SetVorn", "a'b<c&d\"e", "/BackUpLogin"});
  EXPECT_NE(ReadPosix(root + "/Login.xml").find("Primary='a&apos;b&lt;c&amp;d&quot;e' "), std::string::npos)
      << ReadPosix(root + "/Login.xml");

  // The data libraries are copied to the user folder once.
  std::ofstream(root + "/goxRW.dll") << "rw";
  std::ofstream(root + "/goxRWT.dll") << "rwt";
  run({"/MoveRWDLLs"});
  EXPECT_EQ(ReadPosix(root + "/User/goxSysFile.dll"), "rw");
  EXPECT_EQ(ReadPosix(root + "/User/goxSysTitle.dll"), "rwt");
  std::ofstream(root + "/goxRW.dll") << "newer";
  run({"/MoveRWDLLs"});
  EXPECT_EQ(ReadPosix(root + "/User/goxSysFile.dll"), "rw");

  // The earlier program's lists: codes that begin with a digit, one List per non-empty file.
  auto record = [](const std::string& code) { return code + std::string(10 - code.size(), ' ') + std::string(58, 'x'); };
  std::ofstream(root + "/old/cfg/Selfboard0.cfg", std::ios::binary) << record("2330") << record("ABC") << record("0050");
  std::ofstream(root + "/old/cfg/Selfboard1.cfg", std::ios::binary) << record("XYZ");
  std::ofstream(root + "/old/cfg/Selfboard3.cfg", std::ios::binary) << record("1101");
  // The user folder is found without regard to case, as the program's paths are.
  auto data = [&](const char* name) {
    return PosixPathFromWin((id.programFolder + "\\user\\data\\" + name).c_str());
  };
  run({"/TransUserList"});  // the earlier program is not installed
  EXPECT_FALSE(std::filesystem::exists(data("OldBrevList.xml")));
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OldOrderTest", &h),
            ERROR_SUCCESS);
  const std::string uninstall = id.programFolder + "\\old\\uninstall.exe  ";
  RegSetValueExA(h, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(uninstall.c_str()),
                 static_cast<DWORD>(uninstall.size() + 1));
  RegCloseKey(h);
  run({"/TransUserList"});
  EXPECT_EQ(ReadPosix(data("OldBrevList.xml")),
            id.regionTitle +
                "<PymoralUserList>\n\t<List Index = '0' IDs = '2330.TW,0050.TW'>\n\t</List>\n"
                "\t<List Index = '1' IDs = '1101.TW'>\n\t</List>\n</PymoralUserList>");
  std::filesystem::remove(data("OldBrevList.xml"));
  std::ofstream(data("Added_OldBrevList.xml")) << "";
  run({"/TransUserList"});  // imported before
  EXPECT_FALSE(std::filesystem::exists(data("OldBrevList.xml")));
  std::filesystem::remove_all(root);
}

// A user's copy of a system page gives way to a shipped copy at least as new.
TEST(MaintenanceSwitches, UpdateSysPageResetsOlderUserCopies) {
  const std::string dir = GetDataRoot() + "/morv-rc";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/sys");
  std::filesystem::create_directories(dir + "/user");
  const struct {
    const char* name;
    const char* shipped;
    const char* users;
    bool reset;
  } kPages[] = {
      {"Older.goxp", "<Page FileDate='5'/>", "<Page FileDate='3'/>", true},
      {"Same.goxp", "<Page FileDate='5'/>", "<Page FileDate='5'/>", true},
      {"Newer.goxp", "<Page FileDate='5'/>", "<Page FileDate='9'/>", false},
      {"Undated.goxp", "<Page/>", "<Page FileDate='1'/>", false},
      {"Broken.goxp", "<Page FileDate='5'/>", "<Page", false},  // not XML: left alone
  };
  std::ofstream index(dir + "/sys/index.txt");
  for (size_t i = 0; i < std::size(kPages); ++i) {
    index << 3100 + i << "\t" << kPages[i].name << "\trw\n";
    std::ofstream(dir + "/sys/" + kPages[i].name) << kPages[i].shipped;
  }
  index.close();
  goxRcSetSysFolder((dir + "/sys").c_str());
  ASSERT_TRUE(goxRCSetPath((dir + "/user").c_str()));
  for (const auto& p : kPages) ASSERT_TRUE(goxRcSaveSysFile(p.name, p.users, static_cast<UINT>(strlen(p.users))));
  CMorvMgr m;
  std::string console;
  EXPECT_EQ(m.ProcessInstallerCommand(Parse({"/UpdateSysPage"}), CAppIdentity(), &console), 1);
  for (const auto& p : kPages) {
    CMemFile f;
    EXPECT_EQ(!goxRcLoadRWFile(p.name, &f), p.reset) << p.name;
  }
  goxRcSetSysFolder(nullptr);
  goxRCSetPath(nullptr);
  std::filesystem::remove_all(dir);
}

struct CountingClient : ISecondTimerClient {
  std::vector<int>* order = nullptr;
  int id = 0;
  bool throws = false;
  void OnSecondTimer() override {
    order->push_back(id);
    if (throws) throw std::runtime_error("client fault");
  }
};

TEST(SessionTimers, RefreshTickRedrawsOnceASecondAndCallsEveryClient) {
  CSessionTimers t;
  std::vector<int> order;
  std::vector<CountingClient> c(3);
  for (int i = 0; i < 3; ++i) {
    c[i].order = &order;
    c[i].id = i;
    c[i].throws = i == 0;
  }
  for (auto& x : c) t.AddClient(&x);
  t.AddClient(&c[1]);
  t.AddClient(nullptr);
  EXPECT_EQ(t.ClientCount(), 3u);
  t.Start(10000);
  EXPECT_FALSE(t.OnRefreshTick(10200));
  EXPECT_FALSE(t.OnRefreshTick(10999));
  EXPECT_TRUE(t.OnRefreshTick(11000));
  // Every client is called in ascending address order, the throwing one included.
  std::vector<CountingClient*> byAddr{&c[0], &c[1], &c[2]};
  std::sort(byAddr.begin(), byAddr.end());
  std::vector<int> expected;
  for (auto* p : byAddr) expected.push_back(p->id);
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(t.OnRefreshTick(11200));
  EXPECT_EQ(t.TickCount(), 4u);
  EXPECT_EQ(t.BusyCount(), 1u);  // gaps of 0, 799, 1 and 200 ms: only the 799 ms one was late
  // Server time ticks redraw only 1600 ms after the last redraw.
  EXPECT_FALSE(t.OnServerTimeTick(12599));
  EXPECT_TRUE(t.OnServerTimeTick(12600));
  t.OnRefreshTick(15000);  // a 3.8 s gap: the quote event logs it and forgets it
  t.OnQuoteTimerEvent();
  EXPECT_EQ(t.LastGap(), 0u);
}

// Every 300th quote timer event reports timer 4's ticks since the last report when they were
// few or more than three in ten came late, and counts them anew either way.
TEST(SessionTimers, TheTickReportComesEvery300EventsWhenTicksWereFewOrOftenLate) {
  const struct {
    int ticks, busy;
    bool written;
  } cases[] = {{1500, 500, true}, {1500, 450, false}, {1500, 400, false}, {99, 0, true}, {0, 0, true}};
  for (const auto& c : cases) {
    CSessionTimers t;
    t.Start(1000);
    DWORD now = 1000;
    for (int i = 0; i < c.ticks; ++i) t.OnRefreshTick(now += i > 0 && i <= c.busy ? 300 : 200);
    ASSERT_EQ(t.BusyCount(), static_cast<DWORD>(c.busy));
    bool written = false;
    for (DWORD e = 0; e < CSessionTimers::kReportEvents; ++e) EXPECT_FALSE(t.OnQuoteTimerEvent()) << e;
    written = t.OnQuoteTimerEvent();
    EXPECT_EQ(written, c.written) << c.ticks << " " << c.busy;
    EXPECT_EQ(t.TickCount(), 0u);
    EXPECT_EQ(t.BusyCount(), 0u);
  }
}

// A gap of 250 ms between two ticks is on time, 251 ms is busy; the frames are redrawn once a
// full second has passed since the last redraw.
TEST(SessionTimers, AGapOfMoreThan250MsIsBusyAndASecondRedraws) {
  CSessionTimers t;
  t.Start(10000);
  struct Step {
    DWORD now;
    bool redraw;
  } steps[] = {{10200, false}, {10450, false}, {10701, false}, {10900, false},
               {11000, true},  {11999, false}, {12000, true}};
  for (const Step& s : steps) EXPECT_EQ(t.OnRefreshTick(s.now), s.redraw) << s.now;
  EXPECT_EQ(t.TickCount(), 7u);
  EXPECT_EQ(t.BusyCount(), 2u);  // 251 ms (10450-10701) and 999 ms (11000-11999)
}

TEST(SessionTimers, AlertResetRunsOnceAMorning) {
  CSessionTimers t;
  int resets = 0;
  bool handle = true;
  auto reset = [&] {
    if (!handle) return false;
    ++resets;
    return true;
  };
  struct Step {
    int x;
    bool handle;
    int resets;
  } steps[] = {{0, true, 0},      {65959, true, 0},  {72000, true, 0},  {70000, false, 0}, {70300, true, 1},
               {70500, true, 1},  {70959, true, 1},  {71000, true, 1},  {70000, true, 2},  {71959, true, 2}};
  for (const Step& s : steps) {
    handle = s.handle;
    t.OnAlertResetTick(s.x, reset);
    EXPECT_EQ(resets, s.resets) << s.x;
  }
}

TEST(ServerClock, FollowsTheQuoteServiceTime) {
  CSessionClock c;
  time_t now = ServerTimeToLocal(20261219, 90000);
  EXPECT_EQ(c.GetTime(now), 0);
  c.Set(20261219, 90030, now);
  EXPECT_EQ(c.GetTime(now), now + 30);
  EXPECT_EQ(c.GetTime(now + 60), now + 90);
  struct tm lt = {};
  time_t t = ServerTimeToLocal(20261219, 70512);
  localtime_r(&t, &lt);
  EXPECT_EQ(lt.tm_hour * 10000 + lt.tm_min * 100 + lt.tm_sec, 70512);
  EXPECT_EQ(lt.tm_mday, 19);
}

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A damaged gox.ini (nothing in it, no section, bytes of another file, cut short mid-way) names
// no login server, no local peer and no user: it is set aside and the defaults take its place; a
// sound one, comments and all, is kept.
TEST(AppDataRoot, ADamagedGoxIniIsSetAsideAndTheDefaultsTakeItsPlace) {
  const std::string ini = GetDataRoot() + "/gox.ini", resources = FindResourcesDir();
  std::error_code ec;
  std::filesystem::create_directories(GetDataRoot(), ec);
  const bool had = std::filesystem::exists(ini);
  std::string kept;
  if (had) kept = WholeFile(ini);
  const struct {
    std::string text;
    bool damaged;
  } cases[] = {{"", true},
               {"garbage without any section\n", true},
               {std::string("[Vorn]\0\x01\x02", 9), true},
               {"[]\nx=1\n", true},
               {"[Vorn]\nUserAuto=demo\n[", true},  // cut short mid-way
               {"[Vorn]\nUserAuto=demo\n[Lo", true},
               {"[Vorn]\n[]\n", true},
               {"; a comment\n  [App]\r\nLang=1\n", false}};
  for (const auto& c : cases) {
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.text;
    std::filesystem::remove(ini + ".bad", ec);
    TakeSetAsideNotes();
    EXPECT_TRUE(SeedFreshDataRoot(resources));
    const std::string now = WholeFile(ini);
    const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
    if (!c.damaged) {
      EXPECT_EQ(now, c.text);
      EXPECT_TRUE(notes.empty());
      continue;
    }
    EXPECT_NE(now.find("[Vorn]"), std::string::npos) << "the default gox.ini, for " << c.text;
    const std::string aside = WholeFile(ini + ".bad");
    EXPECT_EQ(aside, c.text);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_EQ(notes[0].aside, ini + ".bad");
  }
  if (had) std::ofstream(ini, std::ios::binary | std::ios::trunc) << kept;
  std::filesystem::remove(ini + ".bad", ec);
}

// What was set aside is said in the log and in the frames' status bar, a file found damaged
// before the logs were open as well as one found after.
TEST_F(AppRun, AFileSetAsideIsSaidInTheLogAndTheStatusBar) {
  const std::string ini = GetDataRoot() + "/gox.ini";
  std::string kept;
  if (std::filesystem::exists(ini)) kept = WholeFile(ini);
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[Vorn]\nUserAuto=demo\n[";  // cut short
  // A damaged SysParam.xml writes its own log line, with the parser's reason; the status bar
  // names it with the others.
  const std::string sysParam = GetDataRoot() + "/User/Data/SysParam.xml";
  std::error_code ec;
  std::filesystem::create_directories(GetDataRoot() + "/User/Data", ec);
  std::string keptParam;
  if (std::filesystem::exists(sysParam)) keptParam = WholeFile(sysParam);
  std::ofstream(sysParam, std::ios::binary | std::ios::trunc) << "<SysParam GridLineType='2'";
  TakeSetAsideNotes();
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->GetMainStatusBar()->GetNote().Find("gox.ini"), -1) << frame->GetMainStatusBar()->GetNote().GetString();
  EXPECT_NE(frame->GetMainStatusBar()->GetNote().Find("SysParam.xml"), -1) << frame->GetMainStatusBar()->GetNote().GetString();
  // One found later (here: a note of another layer) is told at the next idle time.
  NoteSetAside({GetDataRoot() + "/goxRc.db", GetDataRoot() + "/goxRc.db.bad", "a new store begins"});
  app.OnIdle(0);
  EXPECT_NE(frame->GetMainStatusBar()->GetNote().Find("goxRc.db"), -1) << frame->GetMainStatusBar()->GetNote().GetString();
  const std::string log = NewLog();
  EXPECT_NE(log.find(ini + " is damaged; set aside as " + ini + ".bad; the default gox.ini takes its place"), std::string::npos)
      << log;
  EXPECT_NE(log.find("goxRc.db is damaged; set aside as"), std::string::npos);
  EXPECT_NE(log.find("SysParam.xml cannot be read ("), std::string::npos) << log;
  EXPECT_EQ(log.find("SysParam.xml is damaged"), std::string::npos) << "said once, by its reader";
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  if (!kept.empty()) std::ofstream(ini, std::ios::binary | std::ios::trunc) << kept;
  if (!keptParam.empty()) std::ofstream(sysParam, std::ios::binary | std::ios::trunc) << keptParam;
  std::filesystem::remove(ini + ".bad", ec);
  std::filesystem::remove(sysParam + ".bad", ec);
}

// A data root whose stored automatic password no longer opens (started with another
// configuration folder, whose protection key is not the one that protected it): the start says
// so in the log, the login dialog and the status bar, and the login asks for the password.
TEST_F(AppRun, AnUnreadableStoredPasswordIsSaidAndTheLoginAsksForIt) {
  const std::string ini = GetDataRoot() + "/gox.ini";
  std::string kept;
  if (std::filesystem::exists(ini)) kept = WholeFile(ini);
  std::ofstream(ini, std::ios::binary | std::ios::trunc)
      << "[Vorn]\nLocalPeers=1\nUserAuto=demo\nAutoUserPasswordProtected=TVBEMUq1l5V4O6PZuOjnN/xQlQ7qbWx/nKwsrv+uG/eh\n";
  GetUserSettings() = CUserSettings();  // no password an earlier start of this process left
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CString said;
  said.LoadString(43796);
  ASSERT_FALSE(said.IsEmpty());
  EXPECT_EQ(frame->GetMainStatusBar()->GetNote(), said) << frame->GetMainStatusBar()->GetNote().GetString();
  EXPECT_EQ(GetSessionLoginNotice(), said) << "the login dialog's message";
  MgrVorn* vorn = GetMgrVorn();
  ASSERT_NE(vorn, nullptr);
  EXPECT_NE(vorn->GetConnState(), 2) << "no login with an empty password";
  const std::string log = NewLog();
  EXPECT_NE(log.find("The automatic user demo's stored password in " + ini + " cannot be read"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("TVBEMUq1l5V4"), std::string::npos) << "the stored value is not logged";
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
  SetSessionLoginNotice(CString());
  GetUserSettings() = CUserSettings();
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << kept;
}

TEST_F(AppRun, StartsInOrderHandsOverAndClosesInOrder) {
  TestModule::ui = std::this_thread::get_id();
  for (int round = 0; round < 2; ++round) {  // a second start right after the first works
    SCOPED_TRACE(round);
    m_logStart = LogSizes();
    Trace t;
    TestModule mod(&t, "quote");
    CgoxApp app;
    app.RuntimeFolder = m_run;
    app.Morv().Register(&mod);
    ASSERT_TRUE(app.InitInstance(Parse({"--headless"}), {"miratholm", "launchGorv", "pw=secret"}));
    EXPECT_TRUE(std::filesystem::exists(GetDataRoot() + "/gox.ini"));  // seeded from the defaults
    ASSERT_EQ(app.GetFrameMgr()->MainFrames().size(), 1u);
    EXPECT_EQ(GetFrameMgr(), app.GetFrameMgr());
    // The helpers' host answers for the running application and its first frame.
    EXPECT_TRUE(GetCommonHost()->HasApp());
    HWND first = app.GetFrameMgr()->MainFrames().front();
    EXPECT_EQ(GetCommonHost()->GetMainFrameNumber(first), 1);
    EXPECT_EQ(GetCommonHost()->GetMainFrameNumber(nullptr), 0);
    // Only a window on a desktop behind the active one is out of the front child frame; every
    // desktop but the active one is behind it, and a window on no desktop never is.
    if (auto* main = dynamic_cast<CMainFrame*>(CWnd::FromHandle(first))) {
      EXPECT_TRUE(GetCommonHost()->IsInActiveChildFrame(main));
      EXPECT_FALSE(GetCommonHost()->IsInActiveChildFrame(nullptr));
      for (int id = 0; id < 8; ++id)
        if (CChildFrame* desktop = main->FindDesktopFrame(id))
          EXPECT_EQ(GetCommonHost()->IsInActiveChildFrame(desktop), id == main->GetActiveDesktopID() ? TRUE : FALSE)
              << id;
    }
    ASSERT_NE(GetPaintHost()->FindOwnerFrame(nullptr), nullptr);
    EXPECT_EQ(GetPaintHost()->FindOwnerFrame(nullptr)->GetSafeHwnd(), first);
    EXPECT_EQ(GetSysParam().GetFolder(), CString((GetDataRoot() + "/User/Data").c_str()));

    // A second start without arguments asks for one more main frame and ends at once.
    CgoxApp second;
    second.RuntimeFolder = m_run;
    EXPECT_FALSE(second.InitInstance(Parse({})));
    EXPECT_EQ(second.ExitCode(), 0);
    second.ExitInstance();
    Pump([&] { return app.GetFrameMgr()->MainFrames().size() == 2; });
    EXPECT_EQ(app.GetFrameMgr()->MainFrames().size(), 2u);
    // With arguments it hands them over as a shell link; one that is no link is dropped. The
    // session is logged in: the link runs at once in the active frame (its symbol's tick page)
    // and nothing waits.
    auto* active = app.GetFrameMgr()->FindActiveMainFrame();
    ASSERT_NE(active, nullptr);
    auto shownUrl = [active] {
      CgoxDoc* doc = active->GetCurrentDoc();
      return doc ? std::string(doc->GetUrlInfo().GetUrl()) : std::string();
    };
    const std::string before = shownUrl();
    CgoxApp notLink;
    notLink.RuntimeFolder = m_run;
    EXPECT_FALSE(notLink.InitInstance(Parse({"tw", "chart", "2330"})));
    notLink.ExitInstance();
    CgoxApp third;
    third.RuntimeFolder = m_run;
    EXPECT_FALSE(third.InitInstance(Parse({"tw", "tick", "2330"})));
    third.ExitInstance();
    Pump([&] { return shownUrl() != before; });
    EXPECT_NE(shownUrl(), before);
    EXPECT_NE(shownUrl().find("2330"), std::string::npos) << shownUrl();
    EXPECT_TRUE(app.GetFrameMgr()->PendingShellCommands().empty());

    app.GetFrameMgr()->CloseAll();
    EXPECT_TRUE(app.GetFrameMgr()->MainFrames().size() <= 1u);  // the first frame's close is posted
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
    EXPECT_EQ(GetFrameMgr(), nullptr);
    EXPECT_FALSE(GetCommonHost()->HasApp());
    // Two frames on one monitor: the next start is told to open two.
    EXPECT_EQ(RegDword(HKEY_CURRENT_USER, app.Identity().AppKey() + "\\Settings", "LastMonitorOpened"), 2u);
    EXPECT_EQ(t.events, (std::vector<std::string>{"quote.InitPre@worker", "quote.InitPos@ui", "quote.Term@ui",
                                                  "quote.WorkerExit@worker"}));
    std::string log = NewLog();
    size_t at = 0;
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_NE(log.find("argv[1] : launchGorv"), std::string::npos);
    for (const char* line : {"InitLogs\t\tTimeCost: ", "Total Physical Mem: ", "Monitor Count: ", "Gox App InitInstance",
                             "Gox Version: MIRATHOLM ", "argv[2] : ****", "ProcessInstallerCommand\t\tTimeCost: ",
                             "MorvInitPre\t\tTimeCost: ", "DoInitApp\t\tTimeCost: ", "CFrameMgr::Init\t\tTimeCost: ",
                             "CreateMainFrames\t\tTimeCost: ", "Gox another instance running", "CFrameMgr::OnClose\t\tTimeCost: ",
                             "MorvTerm\t\tTimeCost: ", "Gox App: ExitInstance"}) {
      size_t p = log.find(line, at);
      ASSERT_NE(p, std::string::npos) << line << "\n" << log;
      at = p;
    }
  }
}

// The session window is the framework's main window while it lives (an override, when set,
// answers instead); idle pass 0 asks every main frame for its command states once, the passes
// after it run the frames' own idle update (the status bar's clock) and ask nothing again.
TEST_F(AppRun, SessionWindowIsTheMainWindowAndIdleTimeUpdatesTheFrames) {
  struct CountingWnd : CWnd {
    int idleUpdates = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_IDLEUPDATECMDUI) ++idleUpdates;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_EQ(AfxGetApp(), &app);
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.m_pMainWnd->GetSafeHwnd(), mgr->GetSafeHwnd());
  EXPECT_EQ(app.GetMainWnd(), app.m_pMainWnd);
  // A dialog it owns shows its owner again on closing: the session window stays hidden.
  for (int show : {SW_SHOW, SW_SHOWNA, SW_SHOWNORMAL}) {
    ShowWindow(mgr->GetSafeHwnd(), show);
    EXPECT_FALSE(IsWindowVisible(mgr->GetSafeHwnd())) << show;
  }
  CWnd floating;
  app.SetMainWindowOverride(&floating);
  EXPECT_EQ(app.GetMainWnd(), &floating);
  app.SetMainWindowOverride(nullptr);
  EXPECT_EQ(app.GetMainWnd(), app.m_pMainWnd);

  ASSERT_FALSE(mgr->MainFrames().empty());
  CWnd* frame = CWnd::FromHandlePermanent(mgr->MainFrames().front());
  auto* mainFrame = dynamic_cast<CMainFrame*>(frame);
  ASSERT_NE(mainFrame, nullptr);
  CountingWnd child;
  ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 4711));
  CMainStatusBar* bar = mainFrame->GetMainStatusBar();
  const struct {
    LONG count;
    int updates;
    bool clock;
  } passes[] = {{0, 1, true}, {1, 0, true}, {5, 0, true}, {9, 0, true}, {10, 0, false}};
  for (const auto& p : passes) {
    bar->SetClock(0);  // a time long gone: a refresh shows another
    const CString stale = bar->GetClockText();
    const int before = child.idleUpdates;
    app.OnIdle(p.count);
    EXPECT_EQ(child.idleUpdates - before, p.updates) << p.count;
    EXPECT_EQ(bar->GetClockText() != stale, p.clock) << p.count;
  }
  child.DestroyWindow();

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);  // gone with the session window
  app.ExitInstance();
}

// A timer ticking many times a second while nothing else happens starts the idle work (every
// frame's command states) over at most once a second: each tick used to ask every command bar
// and control again, most of an idle terminal's time.
TEST_F(AppRun, TimerTicksAskForTheCommandStatesAtMostOnceASecond) {
  // Counted from the 20th tick on, when the start's own messages are mostly done.
  static constexpr UINT_PTR kTimer = 4711;
  static constexpr int kFirst = 20, kTicks = 100;
  struct TickingWnd : CWnd {
    CFrameMgr* mgr = nullptr;
    int idleUpdates = 0, ticks = 0;
    DWORD started = 0, elapsed = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_IDLEUPDATECMDUI && ticks >= kFirst) ++idleUpdates;
      if (message == WM_TIMER && wParam == kTimer) {
        if (++ticks == kFirst) started = GetTickCount();
        if (ticks == kTicks) {
          KillTimer(kTimer);
          elapsed = GetTickCount() - started;
          mgr->CloseAll();
        }
      }
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  CWnd* frame = CWnd::FromHandlePermanent(mgr->MainFrames().front());
  TickingWnd child;
  child.mgr = mgr;
  ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 4712));
  child.SetTimer(kTimer, 10, nullptr);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(child.ticks, kTicks);
  // One a second of the ticks, and some that other messages of the session began (4-7 here):
  // far fewer than the 80 ticks, each of which began one before.
  EXPECT_LE(child.idleUpdates, static_cast<int>(child.elapsed / 1000) + 25)
      << kTicks - kFirst << " ticks in " << child.elapsed << " ms";
  app.ExitInstance();
}

// The framework's profile is the program's: what a main frame keeps of itself (colour set, bar
// state) in one run is what the next run's frame starts with.
TEST_F(AppRun, MainFrameSettingsOfOneRunAreThoseOfTheNext) {
  int colorSet = -1;
  UINT barId = 0;
  bool barVisible = false;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CgoxApp app;
    app.RuntimeFolder = m_run;
    ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(app.m_pszRegistryKey, (app.Identity().company + "\\" + app.Identity().product).c_str());
    EXPECT_STREQ(app.m_pszProfileName, app.Identity().edition.c_str());
    ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(app.GetFrameMgr()->MainFrames().front()));
    ASSERT_NE(frame, nullptr);
    CXTPCommandBars* bars = frame->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    // The window toolbar, which the simple display mode shows as the user left it.
    CXTPToolBar* bar = frame->GetToolBarSlot(6);
    ASSERT_NE(bar, nullptr);
    if (round == 0) {
      // A colour set other than the one it started with, and one toolbar shown the other way.
      colorSet = frame->GetColorSet() == 3 ? 4 : 3;
      frame->SendMessage(WM_COMMAND, kCmdFirstColorSet + colorSet, 0);
      ASSERT_EQ(frame->GetColorSet(), colorSet);
      barId = bar->GetBarID();
      barVisible = !bar->IsVisible();
      bar->SetVisible(barVisible ? TRUE : FALSE);
    } else {
      EXPECT_EQ(frame->GetColorSet(), colorSet);
      EXPECT_EQ(bar->GetBarID(), barId);
      EXPECT_EQ(bar->IsVisible() != FALSE, barVisible);
    }
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
    if (round == 0) {  // under the edition's key, in the frame's own section of the simple display mode
      EXPECT_EQ(RegDword(HKEY_CURRENT_USER, app.Identity().AppKey() + "\\1-Simple\\Setting", "ColorSet"),
                static_cast<DWORD>(colorSet));
    }
  }
}

TEST_F(AppRun, MainFrameMenusOpenTheSessionsLogViewerAndCommunicationLogs) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
  HWND frame = app.GetFrameMgr()->MainFrames().front();
  // Away from the screen's corner, so a dialog left at its hidden owner's origin shows.
  ::ShowWindow(frame, SW_SHOWNORMAL);
  ::SetWindowPos(frame, nullptr, 160, 120, 900, 640, SWP_NOZORDER);
  ::SetActiveWindow(frame);
  RECT rcFrame;
  ::GetWindowRect(frame, &rcFrame);
  POINT clientOrigin{0, 0};
  ::ClientToScreen(frame, &clientOrigin);
  CSessionDiag& diag = GetSessionDiag();
  struct {
    UINT id;
    CWnd* (*dialog)(CSessionDiag&);
  } cases[] = {
      {kCmdLogViewer, [](CSessionDiag& d) -> CWnd* { return d.LogViewer(); }},
      {kCmdCommLogRT, [](CSessionDiag& d) -> CWnd* { return d.CommLogDialog(0); }},
      {kCmdCommLogTrade, [](CSessionDiag& d) -> CWnd* { return d.CommLogDialog(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    CWnd* dlg = c.dialog(diag);
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    // First opened centred over the frame, clear of its menu bar.
    RECT rc;
    dlg->GetWindowRect(&rc);
    EXPECT_NEAR((rc.left + rc.right) / 2, (rcFrame.left + rcFrame.right) / 2, 1);
    EXPECT_NEAR((rc.top + rc.bottom) / 2, (rcFrame.top + rcFrame.bottom) / 2, 1);
    EXPECT_GE(rc.top, clientOrigin.y);
    // Opened again: where the user left it.
    dlg->ShowWindow(SW_HIDE);
    dlg->SetWindowPos(nullptr, 300, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 300);
    EXPECT_EQ(rc.top, 260);
    dlg->ShowWindow(SW_HIDE);
  }
  // The scheduler's command reaches the session window too: without a quote connection its
  // dialog does not exist yet and nothing opens.
  ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kCmdHistScheduler, 0), 0);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

TEST_F(AppRun, StoppableThreadTellsItsWindowHowItEnded) {
  HWND w = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  auto take = [&] {
    std::vector<WPARAM> got;
    MSG msg;
    while (PeekMessageA(&msg, w, kMsgStoppableThreadDone, kMsgStoppableThreadDone, PM_REMOVE)) got.push_back(msg.wParam);
    return got;
  };
  CStoppableThread finishes;  // the base work: it tells the window it finished
  ASSERT_TRUE(finishes.Start(w));
  EXPECT_FALSE(finishes.Start(w));  // one job at a time
  finishes.Stop();  // already done: the stop is told at once
  EXPECT_EQ(take(), (std::vector<WPARAM>{1, 0}));
  CStoppableThread polls;
  std::atomic<bool> sawStop{false};
  ASSERT_TRUE(polls.Start([&](CStoppableThread& self) { sawStop = self.WaitForStop(60000); }, w));
  polls.Stop();
  EXPECT_TRUE(sawStop.load());
  EXPECT_FALSE(polls.IsRunning());
  EXPECT_EQ(take(), (std::vector<WPARAM>{0}));
  CStoppableThread sleeper;  // a job that waits for nothing but its stop
  std::atomic<bool> woke{false};
  ASSERT_TRUE(sleeper.Start([&](CStoppableThread& self) { woke = self.WaitForStop(-1); }, nullptr));
  sleeper.Stop();
  EXPECT_TRUE(woke.load());
  CStoppableThread silent;  // no window: nothing posted
  ASSERT_TRUE(silent.Start(nullptr));
  silent.Stop();
  EXPECT_TRUE(take().empty());
  // A job that never looks at the flag: Stop waits its limit, tells the window and goes on; the
  // job, let go later, still reads its own flag after its owner is gone.
  struct Gate {
    std::mutex mu;
    std::condition_variable cv;
    bool release = false, ended = false, sawStop = false;
  };
  auto gate = std::make_shared<Gate>();
  {
    CStoppableThread stuck;
    stuck.SetStopWait(20);
    ASSERT_TRUE(stuck.Start(
        [gate](CStoppableThread& self) {
          std::unique_lock<std::mutex> lk(gate->mu);
          gate->cv.wait(lk, [&] { return gate->release; });
          lk.unlock();
          bool stop = self.StopRequested();
          lk.lock();
          gate->sawStop = stop;
          gate->ended = true;
          gate->cv.notify_all();
        },
        w));
    stuck.Stop();
    EXPECT_FALSE(stuck.IsRunning());
    EXPECT_EQ(take(), (std::vector<WPARAM>{0}));
  }
  {
    std::unique_lock<std::mutex> lk(gate->mu);
    gate->release = true;
    gate->cv.notify_all();
    gate->cv.wait(lk, [&] { return gate->ended; });
  }
  EXPECT_TRUE(gate->sawStop);
  DestroyWindow(w);
}

// Run in a child with no process left to its user: what went wrong, as bits (0: as it should).
int StartWithoutProcesses() {
  const bool root = geteuid() == 0;
  // The user the child becomes must reach the folder: root's private temporary folder is shut.
  std::string dir = (std::filesystem::path(root ? "/tmp" : std::filesystem::temp_directory_path()) /
                     "gox-nothread-XXXXXX").string();
  if (!mkdtemp(dir.data()) || (root && chown(dir.c_str(), 65534, 65534) != 0)) return 3;
  rlimit none{0, 0};
  setrlimit(RLIMIT_NPROC, &none);
  if (root && setuid(65534) != 0) return 3;
  int code = 0;
  {
    CStoppableThread t;
    if (t.Start(nullptr)) code |= 4;
    // The module manager's start without its worker: a failed start, no module started.
    Trace trace;
    TestModule module(&trace, "quote");
    CMorvMgr morv;
    morv.Register(&module);
    if (morv.InitPre() || !trace.events.empty()) code |= 64;
    CAppInstance instance("ED", dir);
    if (!instance.Acquire()) code |= 8;
    if (instance.Listen([](const std::string&) {})) code |= 16;
    std::error_code ec;
    if (std::filesystem::exists(instance.SocketPath(), ec) || ec || instance.errorText().empty()) code |= 32;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return code;
}

TEST(StoppableThread, AThreadThatCannotStartIsAFailedStart) {
  // No thread can be made: Start says so instead of throwing, and the instance lock's listener
  // gives up its socket and says why.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(StartWithoutProcesses()), testing::ExitedWithCode(0), "");
}

TEST_F(AppRun, AMaintenanceSwitchEndsTheStart) {
  Trace t;
  TestModule mod(&t, "quote");
  CgoxApp app;
  app.RuntimeFolder = m_run;
  app.Morv().Register(&mod);
  EXPECT_FALSE(app.InitInstance(Parse({"/GetUser"})));
  EXPECT_EQ(app.ExitCode(), 0);
  EXPECT_EQ(app.Console().rfind("UseID:\t\t\n", 0), 0u);
  EXPECT_EQ(app.GetFrameMgr()->MainFrames().size(), 0u);
  app.ExitInstance();
  EXPECT_TRUE(t.events.empty());
  EXPECT_NE(NewLog().find("Gox Process Installer Command"), std::string::npos);
}

// A launch of the web site hands its login to the session window in place of the start's own
// login; its value, which carries passwords and the launch token, never reaches the log.
TEST_F(AppRun, ALaunchLoginOfTheCommandLineLogsInThroughTheSessionWindow) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless", "/launchGorv", "a%3DA123%3Bc%3DSECRET42"}),
                               {"miratholm", "--headless", "/launchGorv", "a%3DA123%3Bc%3DSECRET42"}));
  EXPECT_EQ(GetWebLoginHandoff().LaunchToken(), CString("SECRET42"));
  EXPECT_EQ(GetUserSettings().m_trade.m_strTradePID, CString("A123"));
  const std::string log = NewLog();
  EXPECT_EQ(log.find("SECRET42"), std::string::npos);
  EXPECT_NE(log.find("argv[3] : ****"), std::string::npos);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

}  // namespace

// The main frames reach the session window's services: its message pop-up for a change of the
// push connection, its status text (the frames' notes) for a refused one, and the display
// refresh of its symbol-alert pop-up.
TEST_F(AppRun, MainFramesUseTheSessionWindowsPopupsAndStatusText) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  CSessionPopups& popups = GetSessionPopups();
  const size_t before = popups.ActPopups().size();
  SetReQueryMsgArmed(TRUE);
  frame->SendMessage(kMsgPushMessage, kPushConnectionState, 200);
  ASSERT_EQ(popups.ActPopups().size(), before + 1);
  std::vector<CString> captions;
  const CXTPPopupControl* shown = popups.ActPopups().back();
  for (int i = 0; i < shown->GetItemCount(); ++i) captions.push_back(shown->GetItem(i)->GetCaption());
  for (UINT id : {kIdsPushDisconnected, kIdsPushReQuery1, kIdsPushReQuery2})
    EXPECT_NE(std::find(captions.begin(), captions.end(), text(id)), captions.end()) << id;
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump([] { return false; }, std::chrono::seconds(5));  // the pop-ups finish showing
    SymbolAlertPopupRequest hide;  // the simulated sensors' alerts share the corner
    hide.command = 3;
    mgr->OnSymbolAlertPopup(&hide);
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(shown->GetSafeHwnd(), (std::string(keep) + "/push_connection.png").c_str()));
  }

  // The frames' push pane lists the module's connections.
  CXTPStatusBarPane* push = frame->GetMainStatusBar()->FindPane(kIdStatusPush);
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(std::string(push->GetTooltip()).rfind(std::string(text(37173)) + ":", 0), 0u) << push->GetTooltip().GetString();
  frame->SendMessage(kMsgPushMessage, kPushConnectionState, 205);
  EXPECT_EQ(popups.ActPopups().size(), before + 1);
  EXPECT_EQ(frame->GetMainStatusBar()->GetNote(), text(kIdsPushRefused));
  EXPECT_FALSE(text(kIdsPushRefused).IsEmpty());
  frame->SendMessage(kMsgPushMessage, kPushConnectionState, 101);
  EXPECT_EQ(popups.ActPopups().size(), before + 2);
  // Connected again: the refusal is gone; the status says the connections as the push pane does.
  EXPECT_EQ(frame->GetMainStatusBar()->GetNote(), push->GetTooltip());

  SymbolAlertPopupRequest r;
  r.command = 2;
  r.text = "2330.TW above 600";
  ASSERT_TRUE(mgr->OnSymbolAlertPopup(&r));
  CSymbolAlertPopup* popup = mgr->GetSymbolAlertPopup();
  ASSERT_NE(popup, nullptr);
  popup->SetBackColor(RGB(1, 2, 3));
  frame->ApplyDisplaySettings();
  EXPECT_EQ(popup->BackColor(), frame->GetFrameColorScheme()->GetColor(0));

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The session window's sends to its main frames: all of them, or the first one not minimised;
// neither while the login library's application state is not a ready one (when asked).
TEST_F(AppRun, TheSessionWindowSendsToEveryFrameOrTheFirstShownOne) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_EQ(mgr->MainFrames().size(), 1u);
  ASSERT_NE(mgr->CreateMainFrame(1), nullptr);
  const std::vector<HWND> frames = mgr->MainFrames();
  ASSERT_EQ(frames.size(), 2u);
  auto title = [](HWND h) {
    char buf[64] = "";
    GetWindowTextA(h, buf, sizeof buf);
    return std::string(buf);
  };
  auto tag = reinterpret_cast<LPARAM>("tagged");
  int state = 0;
  ASSERT_TRUE(VornGetAppInitState(&state));
  VornAppInitState(1);  // the login still runs
  EXPECT_FALSE(mgr->BroadcastToMainFrames(WM_SETTEXT, 0, tag, TRUE));
  EXPECT_FALSE(mgr->SendToShownMainFrame(WM_SETTEXT, 0, tag));
  for (HWND f : frames) EXPECT_NE(title(f), "tagged");
  EXPECT_TRUE(mgr->BroadcastToMainFrames(WM_SETTEXT, 0, tag, FALSE)) << "unchecked, it goes to all";
  for (HWND f : frames) EXPECT_EQ(title(f), "tagged");

  VornAppInitState(3);
  ShowWindow(frames[0], SW_MINIMIZE);
  ASSERT_TRUE(mgr->SendToShownMainFrame(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second")));
  EXPECT_EQ(title(frames[0]), "tagged");
  EXPECT_EQ(title(frames[1]), "second");
  ShowWindow(frames[1], SW_MINIMIZE);
  EXPECT_FALSE(mgr->SendToShownMainFrame(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("none")));
  EXPECT_TRUE(mgr->BroadcastToMainFrames(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("all"), TRUE));
  for (HWND f : frames) EXPECT_EQ(title(f), "all");
  VornAppInitState(state);

  // A bar shown through the session window takes the focus; hidden, it goes.
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frames[1]));
  ASSERT_NE(frame, nullptr);
  ShowWindow(frames[1], SW_RESTORE);
  CControlBar* bar = frame->GetInspectBar();
  ASSERT_NE(bar->GetSafeHwnd(), nullptr);
  CFrameMgr::ShowBarAndFocus(frame, bar, FALSE);
  EXPECT_FALSE(IsWindowVisible(bar->GetSafeHwnd()));
  CFrameMgr::ShowBarAndFocus(frame, bar, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar->GetSafeHwnd()));
  EXPECT_EQ(GetFocus(), bar->GetSafeHwnd());
  EXPECT_FALSE(IsMiniMode(mgr)) << "no mini window";
  // A window brought forward from its minimised state comes maximised.
  ShowWindow(frames[0], SW_MINIMIZE);
  EXPECT_TRUE(ForceForegroundWindow(CWnd::FromHandle(frames[0])));
  EXPECT_TRUE(IsZoomed(frames[0]));
  EXPECT_EQ(GetForegroundWindow(), frames[0]);
  EXPECT_FALSE(ForceForegroundWindow(nullptr));
  EXPECT_FALSE(IsMiniMode(nullptr));

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// Another program of the product on the same login server (a note of another running process):
// an exit closes the frames but keeps the session for it and gives up this program's
// registration; once that program is gone, the next close ends the session.
TEST_F(AppRun, AnExitWhileAnotherProgramSharesTheLoginServerKeepsTheSession) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_NE(GetMgrVorn(), nullptr);
  ASSERT_GE(GetMgrVorn()->GetRegistrationId(), 0);
  const std::string folder = VornProgramsFolder();
  ASSERT_FALSE(folder.empty());
  // The test's parent process runs for as long as the test does.
  const std::string note = folder + "/" + std::to_string(getppid()) + ".77";
  std::ofstream(note) << "OTHER\n";
  EXPECT_EQ(VornApCount(""), 2);
  EXPECT_EQ(VornApCount("OTHER"), 1);
  mgr->CloseAll();
  Pump([&] { return mgr->MainFrames().empty(); });
  HeadlessPump();
  ASSERT_TRUE(mgr->MainFrames().empty());
  EXPECT_TRUE(IsWindow(mgr->GetSafeHwnd())) << "the session stays for the other program";
  EXPECT_EQ(GetMgrVorn()->GetRegistrationId(), -1);
  EXPECT_EQ(VornApCount(""), 1);
  std::filesystem::remove(note);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// After the login the first frame shows the login server's notice page (frame action 0): the
// simulated login server's page, fetched from the address the login named.
TEST_F(AppRun, TheFirstFrameShowsTheLoginServersNoticeAfterTheLogin) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CNoticeBar* bar = frame->GetNoticeBar();
  ASSERT_NE(bar, nullptr);
  // The page is fetched away from the UI thread: its title shows when it has come.
  Pump([&] { return bar->IsVisible() && !bar->GetHtmlCtrl().GetTitle().IsEmpty(); });
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_NE(std::string(bar->GetShownUrl()).find("/vornsvr/notice"), std::string::npos) << bar->GetShownUrl().GetString();
  EXPECT_FALSE(bar->GetShownCookie().IsEmpty());
  EXPECT_FALSE(bar->GetHtmlCtrl().GetTitle().IsEmpty());
  // The cookie is the notice's, never written to the log.
  EXPECT_EQ(NewLog().find(bar->GetShownCookie().GetString()), std::string::npos);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// The quote service's clock reaches the status bar: with the program's simulated quote server
// the clock pane shows the market's time of day (Taipei), not the machine's.
TEST_F(AppRun, TheStatusBarsClockShowsTheMarketsTime) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(mgr->MainFrames().front()));
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  auto text = [](int hhmmss) {
    const int parts[] = {hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100};
    std::string s;
    for (int p : parts) s += std::string(s.empty() ? " " : ":") + static_cast<char>('0' + p / 10) + static_cast<char>('0' + p % 10);
    return s + " ";
  };
  bool market = false;
  Pump([&] {
    const int before = HalpGetServerTime();
    const std::string shown = bar->GetClockText().GetString();
    const int after = HalpGetServerTime();
    market = mgr->Clock().GetTime(time(nullptr)) != 0 && before >= 0 && (shown == text(before) || shown == text(after));
    return market;
  });
  EXPECT_TRUE(market) << "clock " << bar->GetClockText().GetString() << ", market " << text(HalpGetServerTime());
  // The session's server clock, which the morning alert reset goes by, reads the market's time
  // of day too.
  {
    const time_t st = mgr->GetServerTime(TRUE);
    ASSERT_NE(st, 0);
    struct tm stm = {};
    ASSERT_NE(localtime_r(&st, &stm), nullptr);
    const int hhmmss = HalpGetServerTime();
    const int clock = stm.tm_hour * 3600 + stm.tm_min * 60 + stm.tm_sec;
    const int quote = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
    const int apart = std::abs(clock - quote);
    EXPECT_LE(std::min(apart, 24 * 3600 - apart), 2) << text(hhmmss);
  }
  // Unless the machine keeps the market's zone, its own time differs by hours.
  const time_t now = time(nullptr);
  struct tm lt = {};
  localtime_r(&now, &lt);
  const int own = lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec, server = HalpGetServerTime();
  const int mkt = server / 10000 * 3600 + server / 100 % 100 * 60 + server % 100;
  if (std::abs(own - mkt) > 120) {
    EXPECT_NE(std::string(bar->GetClockText().GetString()), text(lt.tm_hour * 10000 + lt.tm_min * 100 + lt.tm_sec));
  }

  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// Started from another folder, without the source tree named, the program still finds its
// pictures beside its strings (the status bar's lights, the explorer's tabs).
TEST_F(AppRun, PicturesAreFoundWhereverTheProgramStarts) {
  struct Env {
    std::string source = std::getenv("GOX_SOURCE_DIR") ? std::getenv("GOX_SOURCE_DIR") : "";
    std::filesystem::path cwd = std::filesystem::current_path();
    ~Env() {
      if (!source.empty()) setenv("GOX_SOURCE_DIR", source.c_str(), 1);
      std::filesystem::current_path(cwd);
      GdiSetResourceDir(nullptr);
    }
  } env;
  ASSERT_EQ(std::getenv("MIRATHOLM_RESOURCES"), nullptr);
  unsetenv("GOX_SOURCE_DIR");
  std::filesystem::current_path(m_run);
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  for (UINT icon : {7025u, 7027u, 159u}) {
    HANDLE h = ::LoadImage(nullptr, MAKEINTRESOURCE(icon), IMAGE_ICON, 16, 16, 0);
    EXPECT_NE(h, nullptr) << icon;
    if (h) ::DestroyIcon(static_cast<HICON>(h));
  }
  HANDLE tabs = ::LoadImage(nullptr, MAKEINTRESOURCE(9266), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_NE(tabs, nullptr);
  if (tabs) ::DeleteObject(tabs);
  app.GetFrameMgr()->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}

// Everything the start, the first main frame (its menus, toolbars and status bar) and the close
// ask of the string tables is there, in both languages.
TEST_F(AppRun, StartAndCloseFindEveryStringTheyAskFor) {
  static std::vector<UINT> missing;
  missing.clear();
  SetResourceStringMissingHandler([](UINT id, const char*) { missing.push_back(id); });
  {
    CgoxApp app;
    app.RuntimeFolder = m_run;
    ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
    ASSERT_FALSE(app.GetFrameMgr()->MainFrames().empty());
    HeadlessPump();
    app.GetFrameMgr()->CloseAll();
    EXPECT_EQ(app.Run(), 0);
    app.ExitInstance();
  }
  SetResourceStringMissingHandler(nullptr);
  EXPECT_EQ(missing, std::vector<UINT>{});
  // The program runs in its edition's language; what it finds there the English table has too
  // (and the other way round), so the same start in English finds every string as well.
  auto ids = [](const std::string& lang) {
    std::set<UINT> found;
    std::ifstream in(GetResourceFolder() + "/" + lang + ".txt");
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] >= '0' && line[0] <= '9') found.insert(static_cast<UINT>(std::stoul(line)));
    return found;
  };
  const std::set<UINT> zh = ids("zh-TW"), en = ids("en");
  ASSERT_FALSE(zh.empty());
  std::vector<UINT> onlyZh, onlyEn;
  std::set_difference(zh.begin(), zh.end(), en.begin(), en.end(), std::back_inserter(onlyZh));
  std::set_difference(en.begin(), en.end(), zh.begin(), zh.end(), std::back_inserter(onlyEn));
  EXPECT_EQ(onlyZh, std::vector<UINT>{}) << "texts without an English one";
  EXPECT_EQ(onlyEn, std::vector<UINT>{}) << "texts without a Chinese one";
}

// The main frame's file menu offers the print setup; what it sets is the sheet every printout
// then writes (the PDF's page size), in the chosen orientation, for the plain and the view's
// print dialog alike.
TEST_F(AppRun, ThePrintSetupOfTheFileMenuSetsThePrintoutsPage) {
  CgoxApp app;
  app.RuntimeFolder = m_run;
  ASSERT_TRUE(app.InitInstance(Parse({"--headless"})));
  CFrameMgr* mgr = app.GetFrameMgr();
  ASSERT_FALSE(mgr->MainFrames().empty());
  CMenu bar;
  ASSERT_TRUE(bar.LoadMenu(2));
  CMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_NE(file->GetMenuState(ID_FILE_PRINT_SETUP, MF_BYCOMMAND), static_cast<UINT>(-1));

  // The sheet of a PDF page in points: its media box's width and height.
  auto mediaBox = [](const std::string& pdf, double* w, double* h) {
    const size_t at = pdf.find("/MediaBox");
    double x0 = 0, y0 = 0;
    return at != std::string::npos && std::sscanf(pdf.c_str() + at, "/MediaBox [ %lf %lf %lf %lf", &x0, &y0, w, h) == 4;
  };
  struct Case {
    short paper, orientation;
    double w, h;  // points
  } cases[] = {{DMPAPER_LETTER, DMORIENT_LANDSCAPE, 792.00, 612.00},
               {DMPAPER_A3, DMORIENT_PORTRAIT, 841.92, 1190.64},
               {DMPAPER_A4, DMORIENT_PORTRAIT, 595.20, 841.92}};
  int answered = 0;
  for (const Case& c : cases) {
    CPrintSetupDlg::SetAnswer([&](CPrintSetupDlg& d) {
      ++answered;
      d.m_setup = CPrintSetup{c.paper, c.orientation};
      return static_cast<INT_PTR>(IDOK);
    });
    ::SendMessageA(mgr->MainFrames().front(), WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    CPrintSetupDlg::SetAnswer({});
    CPrintDialog plain(FALSE);
    plain.m_nOrientation = c.orientation;  // the view's dialog takes it from the setup
    CGoxPrintDialog view(FALSE, FALSE, PD_ALLPAGES, nullptr);
    for (CPrintDialog* dlg : {&plain, static_cast<CPrintDialog*>(&view)}) {
      const std::string pdf = m_run + "/printout.pdf";
      std::filesystem::remove(pdf);
      CDC dc;
      ASSERT_TRUE(dc.Attach(dlg->CreatePrinterDC()));
      const std::string target = WinPathFromPosix(pdf);
      DOCINFOA doc{sizeof(doc), "setup", target.c_str(), nullptr, 0};
      ASSERT_GT(dc.StartDoc(&doc), 0);
      dc.StartPage();
      dc.EndPage();
      dc.EndDoc();
      dc.Detach();
      std::ifstream in(pdf, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      double w = 0, h = 0;
      EXPECT_TRUE(mediaBox(text, &w, &h)) << c.paper;
      EXPECT_NEAR(w, c.w, 0.01) << c.paper << " " << (dlg == &view ? "view" : "plain");
      EXPECT_NEAR(h, c.h, 0.01) << c.paper << " " << (dlg == &view ? "view" : "plain");
    }
  }
  EXPECT_EQ(answered, 3);
  mgr->CloseAll();
  EXPECT_EQ(app.Run(), 0);
  app.ExitInstance();
}
