/*
 * Checks the reporter end to end by crashing forked children and reading the reports they leave
 * behind. The fixture gives each test its own temporary directory; CrashChild sets up and crashes
 * the reporter in the child, so the test process keeps its own signal handlers. The parent then
 * sets the same folder and prefix for itself, finds the report through ReportPath and symbolises
 * it. The last test needs no crash: it compares the fault codes and the reporter's calendar with
 * expected values.
 */
#include "miratholm/diag/CrashReport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/tempdir_testutil.h"

namespace {

// volatile keeps the compiler from seeing the zero and folding the division away.
volatile int g_zero = 0;
volatile int g_sink = 0;
// Here the pointer itself is volatile, not the int, so its null value has to be loaded at run
// time.
int* volatile g_null = nullptr;

// The faults must reach the processor: under the undefined-behaviour sanitizer a checked null
// store or division by zero ends the process before any signal is raised.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void CrashByNullWrite() { *g_null = 1; }
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) int CrashByDivide() { return 7 / g_zero; }
[[gnu::noinline]] void CrashByAbort() { std::abort(); }

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The search resumes one character after each match, so overlapping matches count as well.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gox::test::MakeTempDir("mira-crash-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Runs crash() in a child that installed the reporter over folder; the child must die of it.
  void CrashChild(const std::string& folder, void (*crash)()) {
    // The child gets a copy of the process: the folder, prefix and handlers it sets do not reach
    // the parent.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      diag::SetReportFolder(folder.c_str());
      diag::SetReportPrefix("gox");
      diag::InstallCrashReportFilter();
      crash();
      // Reached only if crash returns; the exit status 0 then fails the expectation below. _exit
      // skips the exit handlers copied from the parent.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The previous handler (the system's, or a sanitizer's) ends the child.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string dir_;
};

TEST_F(CrashReportTest, CrashedChildLeavesReadableReportWithItsStack) {
  const struct {
    void (*crash)();
    const char* code;
    const char* function;
  } cases[] = {
      {CrashByNullWrite, "Exception code: C0000005 ACCESS_VIOLATION (signal 11 SIGSEGV)", "CrashByNullWrite"},
      {[] { g_sink = CrashByDivide(); }, "Exception code: C0000094 INT_DIVIDE_BY_ZERO", "CrashByDivide"},
      {CrashByAbort, "SIGABRT", "CrashByAbort"},
  };
  const std::string folder = dir_ + "/LOG";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // Each case starts without a report, so that exactly one record is there to be symbolised.
    std::filesystem::remove_all(folder);
    CrashChild(folder, c.crash);
    // ReportPath reads this process's own settings, which the child's calls left unchanged.
    diag::SetReportFolder(folder.c_str());
    diag::SetReportPrefix("gox");
    const std::string report = diag::ReportPath(time(nullptr));
    ASSERT_TRUE(std::filesystem::exists(report)) << report;
    std::string raw = ReadAll(report);
    EXPECT_NE(raw.find("Call stack (raw):"), std::string::npos);
    EXPECT_NE(raw.find("] Exception from [ExceptionLogger]\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find(c.code), std::string::npos) << raw;
    EXPECT_NE(raw.find("Registers:"), std::string::npos);
    EXPECT_EQ(diag::SymboliseCrashReports(folder), 1);
    std::string text = ReadAll(report);
    // The raw heading must be gone, as it is what makes a record eligible for another pass.
    EXPECT_EQ(text.find("Call stack (raw):"), std::string::npos);
    EXPECT_NE(text.find("Call stack:\r\nAddress"), std::string::npos) << text;
    EXPECT_NE(text.find(c.function), std::string::npos) << text;
    EXPECT_NE(text.find("CrashReport_test.cpp line"), std::string::npos) << text;
    // A second pass finds nothing left to do.
    EXPECT_EQ(diag::SymboliseCrashReports(folder), 0);
  }
}

TEST_F(CrashReportTest, TwoCrashesOfOneDayAppendToOneReport) {
  const std::string folder = dir_ + "/LOG";
  CrashChild(folder, CrashByNullWrite);
  CrashChild(folder, CrashByNullWrite);
  diag::SetReportFolder(folder.c_str());
  diag::SetReportPrefix("gox");
  std::string text = ReadAll(diag::ReportPath(time(nullptr)));
  // A record opens with a line of 72 dashes, so two of them show that the second crash did not
  // overwrite the first.
  EXPECT_EQ(Count(text, std::string(72, '-') + "\r\n"), 2);
  EXPECT_EQ(Count(text, "Call stack (raw):"), 2);
  EXPECT_EQ(diag::SymboliseCrashReports(folder), 2);
  // One mention per record: the crashing function appears once in each stack.
  EXPECT_EQ(Count(ReadAll(diag::ReportPath(time(nullptr))), "CrashByNullWrite"), 2);
}

TEST_F(CrashReportTest, UnwritableFolderStillPassesTheSignalOn) {
  // A file stands where the folder should be: no report, and the child still dies of its fault.
  const std::string blocker = dir_ + "/LOG";
  // With a plain file in the way, create_directories fails and so does opening the report inside
  // the child.
  std::ofstream(blocker) << "x";
  CrashChild(blocker + "/sub", CrashByNullWrite);
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST_F(CrashReportTest, FaultCodesAndDailyFileName) {
  const struct {
    int sig, code;
    uint32_t expect;
    const char* name;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005u, "ACCESS_VIOLATION"},
      {SIGFPE, FPE_INTDIV, 0xC0000094u, "INT_DIVIDE_BY_ZERO"},
      {SIGFPE, FPE_FLTOVF, 0xC0000091u, "FLT_OVERFLOW"},
      {SIGILL, ILL_ILLOPC, 0xC000001Du, "ILLEGAL_INSTRUCTION"},
      {SIGILL, ILL_PRVOPC, 0xC0000096u, "PRIV_INSTRUCTION"},
      {SIGBUS, BUS_ADRALN, 0x80000002u, "DATATYPE_MISALIGNMENT"},
      {SIGTRAP, TRAP_BRKPT, 0x80000003u, "BREAKPOINT"},
      {SIGABRT, 0, 6u, "SIGABRT"},
  };
  // SIGABRT has no exception code of its own and is expected to return its number, 6, and its
  // name.
  for (const auto& c : cases) {
    diag::CrashCode got = diag::CrashCodeOf(c.sig, c.code);
    EXPECT_EQ(got.code, c.expect) << c.name;
    EXPECT_STREQ(got.name, c.name);
  }
  // The handler's own calendar against the C library's, across a leap day and a year's end.
  diag::SetReportFolder((dir_ + "//LOG/").c_str());
  // The folder set above has a doubled and a trailing slash; neither may disturb the file name.
  diag::SetReportPrefix("gox");
  // In UTC these are the start of 29 February 2000 and the first and last second of 31 December
  // 2026. The expected name uses local time, so the test holds in other zones too.
  for (time_t t : {time_t(951782400), time_t(1798675200), time_t(1798761599), time(nullptr)}) {
    struct tm tmv;
    localtime_r(&t, &tmv);
    char want[32];
    strftime(want, sizeof want, "gox%Y%m%d.rpt", &tmv);
    EXPECT_EQ(std::filesystem::path(diag::ReportPath(t)).filename().string(), want);
  }
}

}  // namespace
