/*
 * Checks the logging library by way of real files: a test writes lines through a log, flushes them
 * or uses a log that writes each line at once, and then reads the file back and compares its
 * lines. The fixture gives each test a data root of its own through an environment variable, while
 * the log settings are shared by the whole process and so are set anew before each test. The crash
 * test lets a child process die and reads what it left. The masking test needs no file and runs
 * without the fixture.
 */
#include "clientlibs/GoxLog/GoxLog.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/win32/kernel.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Made before the library is first used and opened later: its destructor runs at exit after the
// library's own exit work, and must still find the library whole.
CGoxLog g_earlyLog;

// Keeps the old value of the variable and whether it was set at all, since an unset variable and
// an empty one are put back in different ways.
class GoxLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = gox::test::MakeTempDir("goxlog");
    ASSERT_FALSE(base_.empty());
    const char* old = getenv("MIRATHOLM_HOME");
    oldHome_ = old ? old : "";
    hadHome_ = old != nullptr;
    setenv("MIRATHOLM_HOME", base_.c_str(), 1);
    // Settings outlive a test, so they are given again here. The mask 0xFF covers the bits 1 to
    // 128; 256 lies outside it and is written all the same.
    GoxLogInit(nullptr, 15, 0xFF, TRUE, TRUE, 30, 200, TRUE);
  }
  void TearDown() override {
    // The flush comes before the folder is removed, so that lines still buffered go to the test's
    // own folder and not to a later root.
    GoxLogFlushAll();
    if (hadHome_) setenv("MIRATHOLM_HOME", oldHome_.c_str(), 1);
    else unsetenv("MIRATHOLM_HOME");
    std::filesystem::remove_all(base_);
  }
  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> v;
    for (std::string l; std::getline(f, l);) v.push_back(l);
    return v;
  }
  static std::vector<std::string> Words(const std::string& line, int n) {
    std::istringstream s(line);
    std::vector<std::string> w;
    for (std::string x; w.size() < size_t(n) && s >> x;) w.push_back(x);
    return w;
  }
  std::string base_, oldHome_;
  bool hadHome_ = false;
};

TEST_F(GoxLogTest, OneLinePerWriteWithTimeThreadAndLevel) {
  CGoxLog log(nullptr, "Gox", "Main", TRUE, FALSE);
  log(64).Write("started %s %d", "app", 7);
  log(8).Write("failed: %s", "disk");
  log(128).Write("debug line");
  log(GOXLOG_ALWAYS).Write("TimeCost: %d", 3);
  log(64).Write("two\nlines\r\nbecome one");
  log(8).Text("50% done %s\nas it stands");  // formatted text: no format characters are read
  log(64).Content("answer:", "<a>\r\n<b/>\n</a>");
  GoxLogFlushAll();
  SYSTEMTIME st;
  GetLocalTime(&st);
  char file[64];
  snprintf(file, sizeof file, "/LOG/Gox%04u%02u%02u.log", st.wYear, st.wMonth, st.wDay);
  EXPECT_EQ(log.GetFilePath(), base_ + file);
  std::vector<std::string> lines = Lines(base_ + file);
  // Seven calls make ten lines: one for each call, and three more for the content block under
  // "answer:".
  ASSERT_EQ(lines.size(), 10u);
  // A line break inside a text becomes blanks, one for each character: "\n" gives one blank and
  // "\r\n" two, hence the double blank in the fifth case.
  struct Case {
    const char* level;
    const char* text;
  } cases[] = {{"info", "started app 7"},   {"error", "failed: disk"},      {"debug", "debug line"},
               {"info", "TimeCost: 3"},     {"info", "two lines  become one"},
               {"error", "50% done %s as it stands"}, {"info", "answer:"}};
  std::string tid = "[" + std::to_string(GetCurrentThreadId()) + "]";
  for (size_t i = 0; i < 7; ++i) {
    std::vector<std::string> w = Words(lines[i], 4);
    ASSERT_EQ(w.size(), 4u) << lines[i];
    EXPECT_EQ(w[0], "Main");
    EXPECT_EQ(w[1].size(), 23u) << w[1];  // yyyy/mm/dd-hh:mm:ss.mmm
    EXPECT_EQ(w[2], cases[i].level);
    EXPECT_EQ(w[3], tid);
    // The text starts one blank after the closing bracket of the thread id, hence the + 1.
    EXPECT_EQ(lines[i].substr(lines[i].find(tid) + tid.size() + 1), cases[i].text);
  }
  EXPECT_EQ(lines[7], "\t<a>");
  EXPECT_EQ(lines[8], "\t<b/>");
  EXPECT_EQ(lines[9], "\t</a>");
}

TEST_F(GoxLogTest, TheLevelMaskChoosesWhatIsWritten) {
  CGoxLog log(nullptr, "Mask", nullptr, FALSE, TRUE);
  // With the mask 8, level 64 has no bit in common and is dropped, while 8 passes and 256 does not
  // depend on the mask.
  GoxLogSetLevelMask(8);
  log(64).Write("hidden");
  log(8).Write("shown");
  log(256).Write("always");
  GoxLogSetLevelMask(0xFF);
  std::vector<std::string> lines = Lines(base_ + "/LOG/Mask.log");  // written at once: no flush needed
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("shown"), std::string::npos);
  EXPECT_NE(lines[1].find("always"), std::string::npos);
  EXPECT_EQ(Words(lines[0], 1)[0], "Mask");  // no sub-name: the name
}

TEST_F(GoxLogTest, ThreadsNeverMixTheirLines) {
  CGoxLog log("C:\\Logs", "Busy", "Busy", TRUE, FALSE);
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) log(64).Write("thread %d line %d end", t, i);
    });
  for (auto& t : ts) t.join();
  log.Flush();
  std::vector<std::string> lines = Lines(log.GetFilePath());
  ASSERT_EQ(lines.size(), 4000u);
  // A line that another thread had cut into would not end in " end", and a lost one would show in
  // the count of 4 times 1000.
  for (const std::string& l : lines) ASSERT_EQ(l.compare(l.size() - 4, 4, " end"), 0) << l;
  EXPECT_EQ(log.GetFilePath().rfind(base_ + "/Logs/Busy", 0), 0u);
}

TEST_F(GoxLogTest, OldDailyFilesAreRemovedWhenALogOpens) {
  std::filesystem::create_directories(base_ + "/LOG");
  // The first two names belong to the daily log "Gox", one of them a continuation file. The other
  // two differ in the name or the extension and must stay.
  for (const char* n : {"Gox20000101.log", "Gox20000101_2.log", "Other20000101.log", "Gox.txt"})
    std::ofstream(base_ + "/LOG/" + n) << "old";
  CGoxLog log(nullptr, "Gox", "Gox", TRUE, FALSE);
  log(64).Write("x");
  log.Flush();
  EXPECT_FALSE(std::filesystem::exists(base_ + "/LOG/Gox20000101.log"));
  EXPECT_FALSE(std::filesystem::exists(base_ + "/LOG/Gox20000101_2.log"));
  EXPECT_TRUE(std::filesystem::exists(base_ + "/LOG/Other20000101.log"));
  EXPECT_TRUE(std::filesystem::exists(base_ + "/LOG/Gox.txt"));
}

TEST_F(GoxLogTest, AStaticLogOutlivesTheWriter) {
  ASSERT_TRUE(g_earlyLog.Open(nullptr, "Early", nullptr, TRUE, FALSE));
  g_earlyLog(64).Write("written at exit at the latest");
}

// Lines still waiting for the background writer reach the file when the process dies of a
// fatal signal: an abort, and a fault (a write to a read-only page).
TEST_F(GoxLogTest, ACrashKeepsTheLastLines) {
  GoxLogFini();  // no writer thread while the test forks
  for (int fault = 0; fault < 2; ++fault) {
    const std::string name = fault ? "Fault" : "Abort";
    // The statement runs in a child process, so the parent can read the file after the death. A
    // non-zero exit is accepted beside a signal, for a runtime that turns the fault into an error
    // exit.
    EXPECT_EXIT(
        {
          GoxLogInit(nullptr, 15, 0xFF, FALSE, TRUE, 0, 600000, TRUE);  // flushes ten minutes apart
          CGoxLog log(nullptr, name.c_str(), nullptr, FALSE, FALSE);
          log(64).Write("before the crash");
          log(64).Write("the last line");
          if (!fault) abort();
          void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
          *static_cast<volatile char*>(page) = 1;
        },
        [](int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0); }, "");
    std::vector<std::string> lines = Lines(base_ + "/LOG/" + name + ".log");
    ASSERT_EQ(lines.size(), 2u) << name;
    EXPECT_NE(lines[0].find("before the crash"), std::string::npos);
    EXPECT_NE(lines[1].find("the last line"), std::string::npos);
  }
}

TEST(GoxLogMask, SecretsAreMasked) {
  EXPECT_EQ(GoxMaskSecret("hunter2"), "****");
  EXPECT_EQ(GoxMaskSecret(""), "");
  // Twelve characters are more than twice four, so the tail shows; the eight of the next case are
  // not, and all of it is masked.
  EXPECT_EQ(GoxMaskSecret("ABCDEF123456", 4), "****3456");
  EXPECT_EQ(GoxMaskSecret("12345678", 4), "****");  // too short to show a tail
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"{\"params\":{\"token\":\"abc123\",\"id\":\"2330\"}}", "{\"params\":{\"token\":\"****\",\"id\":\"2330\"}}"},
      {"{ \"Token\" : \"a\\\"b\" }", "{ \"Token\" : \"****\" }"},
      {"u=me&pwd=secret&x=1", "u=me&pwd=****&x=1"},
      {"HalpKey:K-99; rest", "HalpKey:****; rest"},
      {"mytoken=keep token=hide", "mytoken=keep token=****"},  // whole names only
      {"no secrets here", "no secrets here"},
  };
  for (const Case& c : cases) EXPECT_EQ(GoxMaskNamedValues(c.in, {"token", "pwd", "HalpKey"}), c.out) << c.in;
}

TEST_F(GoxLogTest, OverElapseLogsOnlyPastTheLimit) {
  CGoxLog log(nullptr, "Perf", nullptr, FALSE, TRUE);
  {
    CGoxOverElapse off(log, 0, false);
    Sleep(2);
    EXPECT_EQ(off.ElapsedMs(), 0);
    EXPECT_FALSE(off.LogIfOver("never %d", 1));
  }
  CGoxOverElapse high(log, 1000000, true);
  EXPECT_FALSE(high.LogIfOver("not over %d", high.ElapsedMs()));
  {
    CGoxOverElapse t(log, 0, true);
    Sleep(2);
    EXPECT_TRUE(t.IsOver());
    EXPECT_GE(t.ElapsedMs(), 1);
    EXPECT_TRUE(t.LogIfOver("[%s]TickChart DrawMinVol over elapse([%d]millisecs)!", "2330.TW", t.ElapsedMs()));
    // The message is logged when t leaves its scope, after the line of LogIfOver, so this timer
    // accounts for the first two lines of the file.
    t.SetScopeMessage("Scope over elapse(%d ms)");
  }
  {
    CGoxOverElapse bad(log, 0, true);
    Sleep(2);
    bad.SetScopeMessage("Bad %s format");  // not one %d: logged as text
  }
  std::vector<std::string> lines = Lines(base_ + "/LOG/Perf.log");
  // Two lines come from t and one from bad. The disabled timer and the one with the huge limit add
  // none.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("[2330.TW]TickChart DrawMinVol over elapse(["), std::string::npos);
  EXPECT_NE(lines[1].find("Scope over elapse("), std::string::npos);
  EXPECT_NE(lines[2].find("Bad %s format ("), std::string::npos);
}

}  // namespace
