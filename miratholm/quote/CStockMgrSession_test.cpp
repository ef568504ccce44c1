// The stock manager's share of the session: the initial rule file with good and bad files, the
// match-report mode and account filter, the trade-source names and the order-routing service.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "platform/mfc/CMemFile.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Checks the session part of CStockMgr against real files in a temporary folder and against login
// records fed to the login library as XML. InitRuleTest builds a small system folder and counts
// which user copies survive a reset. The match-report tests put a recording object in place of the
// frames and compare the calls it receives. LoginDataTest supplies the login data and drops it
// after each test. Frames and push callbacks are installed globally while they refer to a test's
// locals, so those tests take them out again before they end.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets its own folder, which serves both as the user folder and as the place of the
// user's file copies, with the shipped files in its sys subfolder.
class InitRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = gox::test::MakeTempDir("initrule");
    sys = dir + "/sys";
    std::filesystem::create_directories(sys);
    std::ofstream index(sys + "/index.txt");
    for (int i = 0; i < 4; i++) {
      // Addition binds tighter than <<, so this writes the ids 2240 to 2243, the same four that
      // RuleFiles lists for level 1.
      index << 2240 + i << "\tRule" << i << "\trw\n";
      std::ofstream(sys + "/Rule" + std::to_string(i)) << "shipped";
    }
    // A fifth file whose id is outside the rule's list. It shows that a reset is limited to the
    // listed files.
    index << "2250\tOther\trw\n";
    std::ofstream(sys + "/Other") << "shipped";
    // Closing flushes the index to disk before the library is pointed at the folder.
    index.close();
    goxRcSetSysFolder(sys.c_str());
    ASSERT_TRUE(goxRCSetPath(dir.c_str()));
    mgr.SetUserFolder(dir.c_str());
  }
  void TearDown() override {
    // Takes the library off the folder before it is deleted, so a later test does not inherit a
    // path that is gone.
    goxRcSetSysFolder(nullptr);
    std::filesystem::remove_all(dir);
  }
  // Gives the user a copy of every system file; answers how many copies are left afterwards.
  void SaveCopies() {
    // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on with the failure
    // recorded.
    for (const char* n : {"Rule0", "Rule1", "Rule2", "Rule3", "Other"}) ASSERT_TRUE(goxRcSaveSysFile(n, "mine", 4));
  }
  // Counts files that load as a user copy. The shipped ones in sys do not count, which is why 0 is
  // expected after a reset although they are still there.
  int CopiesLeft() {
    int n = 0;
    for (const char* name : {"Rule0", "Rule1", "Rule2", "Rule3"}) {
      CMemFile f;
      n += goxRcLoadRWFile(name, &f) ? 1 : 0;
    }
    return n;
  }
  std::string RulePath() const { return dir + "/InitRule.xml"; }
  std::string dir, sys;
  CStockMgr mgr;
};

// The cases cover both sides of the level check: no file, 0, an empty value and a missing element
// lead to a reset, while 1, 7 and text that does not parse leave everything alone.
TEST_F(InitRuleTest, ResetsTheRuleFilesOnceAndRecordsIt) {
  struct Case {
    const char* file;  // NULL: no file
    bool reset;
  } cases[] = {
      {nullptr, true},
      {"<?xml version=\"1.0\"?><Setting><InitRule ver=\"1.0\" value=\"0\"/></Setting>", true},
      {"<?xml version=\"1.0\"?><Setting><InitRule ver=\"1.0\" value=\"\"/></Setting>", true},
      {"<?xml version=\"1.0\"?><Setting/>", true},
      {"<?xml version=\"1.0\"?><Setting><InitRule ver=\"1.0\" value=\"1\"/></Setting>", false},
      {"<?xml version=\"1.0\"?><Setting><InitRule ver=\"1.0\" value=\"7\"/></Setting>", false},
      {"<Setting><InitRule value=\"0\"></Setting", false},
  };
  for (const Case& c : cases) {
    // The previous case may have left a file, either its own or the one ApplyInitRule saved, so
    // each case starts without one.
    std::filesystem::remove(RulePath());
    if (c.file) std::ofstream(RulePath()) << c.file;
    EXPECT_EQ(c.file != nullptr, mgr.HasInitRuleFile() != FALSE);
    // The copies are made anew each time because a resetting case removes them; CopiesLeft would
    // otherwise report 0 for the next case whatever happened.
    SaveCopies();
    mgr.ApplyInitRule();
    const char* label = c.file ? c.file : "(none)";
    EXPECT_EQ(c.reset ? 0 : 4, CopiesLeft()) << label;
    CMemFile other;
    EXPECT_TRUE(goxRcLoadRWFile("Other", &other)) << label;  // not a file of the rule
    std::string text = ReadFile(RulePath());
    if (c.reset) {
      // The new record holds level 1 whatever the old one said, and the following check sees the
      // two-space indent passed to SaveFile.
      EXPECT_NE(std::string::npos, text.find("<InitRule ver=\"1.0\" value=\"1\" />")) << text;
      EXPECT_NE(std::string::npos, text.find("\n  <InitRule")) << text;
    } else {
      // Covers the damaged file as well: it is neither repaired nor overwritten.
      EXPECT_EQ(c.file, text);  // left as it was
    }
  }
  // Once recorded, a later login resets nothing.
  std::filesystem::remove(RulePath());
  // This first call finds no file and records level 1. The copies are saved after it, so the
  // second call is the one that must spare them.
  mgr.ApplyInitRule();
  SaveCopies();
  mgr.ApplyInitRule();
  EXPECT_EQ(4, CopiesLeft());
}

// The user's system-file store at a login: a missing store takes the older program's package
// (its kept old name first, else the install's common package), which then goes back to its old
// name; a user with a store migrates nothing, and a leftover package still takes the old name.
TEST_F(InitRuleTest, TheSystemFileStoreTakesAnOlderPackageOnce) {
  namespace fs = std::filesystem;
  const std::string user = dir + "/user", install = dir + "/install", pkg = dir + "/pkg";
  for (const std::string& f : {user, install, pkg}) fs::create_directories(f);
  // An older program's package, a store of the same make.
  ASSERT_TRUE(goxRCSetPath(pkg.c_str()));
  // The package is made by the library itself: with the store path on pkg, saving one file creates
  // a store, which is then copied under the package's old name.
  ASSERT_TRUE(goxRcSaveSysFile("Other", "packaged", 8));
  fs::copy_file(std::string(goxRcGetStoreFile()), user + "/OldgoxSysFile.dll");
  std::ofstream(install + "/goxCommon.dll") << "common";
  ASSERT_TRUE(goxRCSetPath(user.c_str()));
  // Makes sure the user starts without a store, the condition under which a package is taken in.
  ASSERT_FALSE(fs::exists(std::string(goxRcGetStoreFile())));

  CStockMgr::ChooseSystemFileStore(user, install);
  EXPECT_EQ(ReadFile(user + "/goxSysTitle.dll"), "common");
  // The package is back under its old name, while the title file was copied from the install
  // folder.
  EXPECT_FALSE(fs::exists(user + "/goxSysFile.dll"));
  EXPECT_TRUE(fs::exists(user + "/OldgoxSysFile.dll"));
  CMemFile f;
  ASSERT_TRUE(goxRcLoadRWFile("Other", &f));
  // Eight bytes is the length of "packaged", so the content came from the package and not from the
  // shipped file, which has seven.
  EXPECT_EQ(f.GetLength(), 8u);

  // With the store there: a leftover package is not read, only renamed.
  ASSERT_TRUE(goxRcDoResetSysFileAll());
  // Puts the package back under its current name after the store's copies were reset. If it were
  // read again, "Other" would load once more, and the last check of this step would fail.
  fs::rename(user + "/OldgoxSysFile.dll", user + "/goxSysFile.dll");
  // A text different from the install's "common" shows whether an existing title file gets
  // overwritten.
  std::ofstream(user + "/goxSysTitle.dll") << "kept";
  CStockMgr::ChooseSystemFileStore(user, install);
  EXPECT_EQ(ReadFile(user + "/goxSysTitle.dll"), "kept");
  EXPECT_FALSE(fs::exists(user + "/goxSysFile.dll"));
  EXPECT_TRUE(fs::exists(user + "/OldgoxSysFile.dll"));
  CMemFile none;
  EXPECT_FALSE(goxRcLoadRWFile("Other", &none));

  // A new user without any package: the install's common package is copied and tried (it is no
  // store, so nothing comes in), and kept under the old name.
  const std::string fresh = dir + "/fresh";
  fs::create_directories(fresh);
  ASSERT_TRUE(goxRCSetPath(fresh.c_str()));
  CStockMgr::ChooseSystemFileStore(fresh, install);
  // The text "common" shows that this file stems from the install folder, as the new user had no
  // package.
  EXPECT_EQ(ReadFile(fresh + "/OldgoxSysFile.dll"), "common");
  EXPECT_FALSE(fs::exists(fresh + "/goxSysFile.dll"));
  ASSERT_TRUE(goxRCSetPath(dir.c_str()));
}

// "0" and "ABC" both parse to 0 and stay as they are, "12AB" keeps just its leading number, and
// seven characters are already enough to escape the padding.
TEST(MatchReportTest, AccountIdsAreNormalisedAndFilter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"123", "0000123"}, {"12AB", "0000012"}, {"0", "0"},  {"ABC", "ABC"}, {"12345678", "12345678"},
               {"1234567", "1234567"}, {"", ""}};
  for (const Case& c : cases) EXPECT_STREQ(c.out, CStockMgr::NormaliseAccountID(c.in).GetString()) << c.in;

  CStockMgr mgr;
  // The starting text shows two things: a failed join leaves it alone, and a successful one
  // appends after a comma, giving "X,0000123,ABC".
  CString joined = "X";
  EXPECT_FALSE(mgr.JoinAccounts(&joined));
  EXPECT_TRUE(mgr.IsAuthorizedAccount("anything"));  // no filter set
  CStringArray ids;
  ids.Add("123");
  ids.Add("ABC");
  mgr.SetAccounts(ids);
  EXPECT_TRUE(mgr.IsAuthorizedAccount("0000123"));
  EXPECT_TRUE(mgr.IsAuthorizedAccount("ABC"));
  // The filter holds "0000123" and compares without normalising, so the short form is refused.
  EXPECT_FALSE(mgr.IsAuthorizedAccount("123"));
  EXPECT_TRUE(mgr.JoinAccounts(&joined));
  EXPECT_STREQ("X,0000123,ABC", joined.GetString());
  // Runs without frames installed: the logout stage still empties the filter, and the next line
  // shows that an empty filter admits any account again.
  EXPECT_TRUE(mgr.UpdateMatchReportMode(0));
  EXPECT_TRUE(mgr.IsAuthorizedAccount("anything"));
}

// Two frames: the first on desktop 3 with the match-report tab shown, the second on desktop 1
// without it.
struct RecordingFrames : IMatchReportFrames {
  int active[2] = {3, 1};
  bool shown[2] = {true, false};
  bool hasPage = true;
  std::vector<std::string> calls;
  int GetFrameCount() override { return 2; }
  int GetActiveDesktop(int f) override { return active[f]; }
  void SwitchToDesktop(int f, int d) override {
    active[f] = d;
    calls.push_back("switch " + std::to_string(f) + " " + std::to_string(d));
  }
  BOOL IsDesktopTabShown(int f, int d) override { return d == 2 && shown[f]; }
  // Also clears the shown flag, as a real frame would, so that IsDesktopTabShown answers FALSE
  // from then on.
  void HideDesktopTab(int f, int d) override {
    if (d == 2) shown[f] = false;
    calls.push_back("hide " + std::to_string(f) + " " + std::to_string(d));
  }
  BOOL OpenModePage(int f, int mode, int d) override {
    calls.push_back("open " + std::to_string(f) + " " + std::to_string(mode) + " " + std::to_string(d));
    return hasPage;
  }
};

// Mode 0 opens nothing although frame 0 shows its tab, and mode 2 opens a page in frame 0 alone
// because frame 1 has no tab. Both the tab and a mode other than 0 are needed.
TEST(MatchReportTest, TheFramesDesktopsFollowTheMode) {
  RecordingFrames frames;
  // The hook keeps a pointer to this local object, so it is set back to null at the end of the
  // test.
  SetMatchReportFrames(&frames);
  CStockMgr mgr;
  struct Case {
    int mode;
    std::vector<std::string> calls;
  } logins[] = {{0, {}}, {2, {"open 0 2 2"}}};
  for (const Case& c : logins) {
    frames.calls.clear();
    mgr.SetMiratMode(c.mode);
    EXPECT_TRUE(mgr.UpdateMatchReportMode(2));
    EXPECT_EQ(c.calls, frames.calls) << c.mode;
  }
  // At logout a frame on a desktop above 1 goes back to desktop 0; every frame hides tab 2.
  frames.calls.clear();
  EXPECT_TRUE(mgr.UpdateMatchReportMode(0));
  // Checks the order too: frame 0 leaves desktop 3 before its tab is hidden. Frame 1 sits on
  // desktop 1, which is not above 1, and gets no switch.
  EXPECT_EQ((std::vector<std::string>{"switch 0 0", "hide 0 2", "hide 1 2"}), frames.calls);
  EXPECT_EQ(0, frames.active[0]);
  EXPECT_EQ(1, frames.active[1]);
  frames.calls.clear();
  // Stage 1 is neither the logout nor the login stage, so the frames hear nothing.
  EXPECT_TRUE(mgr.UpdateMatchReportMode(1));
  EXPECT_TRUE(frames.calls.empty());
  SetMatchReportFrames(nullptr);
}

// Login data lives in the login library and not in the fixture, so TearDown has to discard it for
// the next test.
class LoginDataTest : public ::testing::Test {
 protected:
  void TearDown() override { VornFini(); }
  // Wraps the given elements in a successful result. It supplies data without making a session
  // login, so calls with needLogin set to TRUE are still refused.
  void Login(const std::string& data) {
    ASSERT_TRUE(VornDefaultLogin(("<Result><Data Code=\"0\">" + data + "</Data></Result>").c_str()));
  }
};

TEST_F(LoginDataTest, ModeAndServicesComeFromTheOrderRoutingRecord) {
  struct Case {
    const char* branch;
    int kind;
    int mode;
  } cases[] = {{"B01", 0, 0}, {"B01", 1, 4}, {"B01", 3, 2}, {"B01", 2, 1}, {"B01", 9, 1}, {"", 3, 0}};
  for (const Case& c : cases) {
    VORN_DRIX_INFO info;
    info.strBranchID = c.branch;
    info.nKind = c.kind;
    EXPECT_EQ(c.mode, CStockMgr::MiratModeFromDrix(info)) << c.branch << c.kind;
  }
  // No service has a Key attribute here, and the second one, TAIFEX, answers to key 2.
  Login("<Drix BranchID=\"B01\" Title=\"Branch one\" Kind=\"3\" Accounts=\"1,2\">"
        "<Service Name=\"TSE\" Host=\"h\" Port=\"1\"/><Service Name=\"TAIFEX\" Host=\"h\" Port=\"2\"/></Drix>");
  CString name, title;
  EXPECT_TRUE(CStockMgr::GetDrixServiceName(&name, &title, 0, FALSE));
  EXPECT_STREQ("B01", name.GetString());
  EXPECT_STREQ("Branch one", title.GetString());
  EXPECT_TRUE(CStockMgr::GetDrixServiceName(&name, &title, 2, FALSE));
  EXPECT_STREQ("TAIFEX", name.GetString());
  // Emptied so that the check after the failed lookup proves the title was filled again, although
  // key 5 matches no service.
  title.Empty();
  EXPECT_FALSE(CStockMgr::GetDrixServiceName(&name, &title, 5, FALSE));
  EXPECT_STREQ("", name.GetString());
  EXPECT_STREQ("Branch one", title.GetString());
  EXPECT_FALSE(CStockMgr::GetDrixServiceName(&name, &title, 0, TRUE));  // not logged in
  // Services that carry keys are found by them (16 bits), whatever their order.
  VornFini();
  Login("<Drix BranchID=\"B01\" Title=\"Branch one\" Kind=\"3\" Accounts=\"1,2\">"
        "<Service Name=\"TSE\" Host=\"h\" Port=\"1\" Key=\"7\"/><Service Name=\"TAIFEX\" Host=\"h\" Port=\"2\" Key=\"65539\"/>"
        "<Service Name=\"OTC\" Host=\"h\" Port=\"3\" Key=\"3\"/></Drix>");
  // 65539 is 65536 + 3, so in 16 bits TAIFEX has key 3. It stands before OTC, which has 3 as well,
  // and the first match wins. Asking for 65539 finds nothing, as the number asked for is not cut
  // down, and 1 and 2 no longer match by position.
  const struct { int key; const char* name; } keyed[] = {{7, "TSE"}, {3, "TAIFEX"}, {1, ""}, {2, ""}, {65539, ""}};
  for (const auto& k : keyed) {
    EXPECT_EQ(CStockMgr::GetDrixServiceName(&name, nullptr, k.key, FALSE), *k.name != '\0') << k.key;
    EXPECT_STREQ(k.name, name.GetString()) << k.key;
  }
}

TEST_F(LoginDataTest, TradeNamesAreReadPerMarket) {
  CStockMgr mgr;
  // Without login data there is no text to parse, so the load fails before it reaches the maps.
  EXPECT_FALSE(mgr.LoadTradeNames());
  Login("<UserInfo Kind=\"24\" Key=\"Source\"><![CDATA[<Source><Stock><S TradeID=\"A\" TradeName=\"Web\"/>"
        "<S TradeID=\"B\"/><S TradeID=\"C\" TradeName=\"App\"/></Stock><Future><F TradeID=\"A\" TradeName=\"Fut\"/>"
        "</Future></Source>]]></UserInfo>");
  ASSERT_TRUE(mgr.LoadTradeNames());
  struct Case {
    int market;
    // "B" has no TradeName in the data and is therefore not stored. "A" exists in both markets
    // under different names, which shows the maps are separate, and market 2 is out of range.
    const char* id;
    const char* name;  // NULL: none
  } cases[] = {{0, "A", "Web"}, {0, "B", nullptr}, {0, "C", "App"}, {1, "A", "Fut"}, {1, "C", nullptr}, {2, "A", nullptr}};
  for (const Case& c : cases) {
    CString name;
    EXPECT_EQ(c.name != nullptr, mgr.GetTradeName(c.market, c.id, &name) != FALSE) << c.market << c.id;
    if (c.name) {
      EXPECT_STREQ(c.name, name.GetString());
    }
  }
  std::vector<std::pair<CString, CString>> list;
  EXPECT_TRUE(mgr.ListTradeNames(0, &list));
  // Two entries, A and C, for three elements: the one without a name was skipped.
  EXPECT_EQ(2u, list.size());
  EXPECT_FALSE(mgr.ListTradeNames(3, &list));

  Login("<UserInfo Kind=\"24\" Key=\"Source\">not xml</UserInfo>");
  EXPECT_FALSE(mgr.LoadTradeNames());
}

}  // namespace

TEST_F(LoginDataTest, AccountMessagesAreSubscribedUnderTheServiceOfTheirKey) {
  Login("<Drix BranchID=\"B01\" Title=\"t\" Kind=\"1\" Accounts=\"\">"
        "<Service Name=\"TSE\" Host=\"h\" Port=\"1\"/><Service Name=\"TAIFEX\" Host=\"h\" Port=\"2\"/></Drix>");
  CStockMgr mgr;
  CStringArray a, none;
  a.Add("A");
  // Has to run before SetAccountPush installs the callbacks, since it checks the refusal without
  // them.
  EXPECT_FALSE(mgr.SetAccountSubscription("TSE", "A", TRUE)) << "no push module";
  // The module's references, as the push-message module counts them.
  std::map<std::string, int> refs;
  std::vector<std::string> refreshed;
  CStockMgr::AccountPush push;
  push.subscribe = [&refs](const CString& id, const CString& key, BOOL add) {
    // operator[] starts a new entry at 0, so the value is the number of subscriptions less the
    // number of removals.
    int& n = refs[std::string(id) + "/" + std::string(key)];
    n += add ? 1 : -1;
    return TRUE;
  };
  push.refresh = [&refreshed](const CString& id, const CString& key) {
    refreshed.push_back(std::string(id) + "/" + std::string(key));
    return key == "A" ? TRUE : FALSE;
  };
  CStockMgr::SetAccountPush(push);
  // C and B start with one reference each. The call below adds A and B and removes B and C, which
  // must leave A at 1, B still at 1 and C at 0.
  ASSERT_TRUE(mgr.SetAccountSubscription("TSE", "C", TRUE));
  ASSERT_TRUE(mgr.SetAccountSubscription("TSE", "B", TRUE));
  CStringArray add, remove;
  add.Add("A");
  add.Add("B");
  remove.Add("B");
  remove.Add("C");
  ASSERT_TRUE(mgr.SubscribeAccountMessages(&add, &remove, 1, FALSE));
  EXPECT_EQ(1, refs["TSE/A"]);
  EXPECT_EQ(1, refs["TSE/B"]) << "an account both added and removed is left as it was";
  EXPECT_EQ(0, refs["TSE/C"]);
  ASSERT_TRUE(mgr.SubscribeAccountMessages(&a, nullptr, 2, FALSE));
  EXPECT_EQ(1, refs["TAIFEX/A"]) << "the service follows the key";
  // A snapshot taken before the refused calls; comparing it afterwards shows that none of them
  // reached the subscribe callback.
  const std::map<std::string, int> before = refs;
  EXPECT_FALSE(mgr.SubscribeAccountMessages(&a, nullptr, 3, FALSE)) << "no service of that key";
  EXPECT_FALSE(mgr.SubscribeAccountMessages(&none, &none, 1, FALSE));
  EXPECT_FALSE(mgr.SubscribeAccountMessages(&a, nullptr, 1, TRUE)) << "the test's login is not a session login";
  EXPECT_FALSE(mgr.SetAccountSubscription("", "A", TRUE));
  EXPECT_FALSE(mgr.SetAccountSubscription("TSE", "", FALSE));
  EXPECT_EQ(before, refs);
  EXPECT_FALSE(mgr.RefreshAccountMessage("TSE", ""));
  EXPECT_TRUE(mgr.RefreshAccountMessage("TSE", "A"));
  EXPECT_FALSE(mgr.RefreshAccountMessage("TSE", "Z")) << "the module's failure is passed on";
  // The refresh with an empty account is missing from the list, so it was turned down before the
  // callback, while "Z" was passed on and failed there.
  EXPECT_EQ((std::vector<std::string>{"TSE/A", "TSE/Z"}), refreshed);
  // The callbacks hold references to refs and refreshed, so they have to be withdrawn before those
  // locals go out of scope.
  CStockMgr::SetAccountPush({});
}
