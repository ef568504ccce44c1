// The test support of kernel_testutil.h (a _test file so that it builds into the test program only).
#include "platform/win32/kernel_testutil.h"
#include "platform/win32/tempdir_testutil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gox::test {

void KernelTest::SetUp() {
  base_ = gox::test::MakeTempDir("goxkernel");
  ASSERT_FALSE(base_.empty());
  root_ = base_ + "/home";
  config_ = base_ + "/config";
  std::string run = base_ + "/run";
  mkdir(root_.c_str(), 0700);
  mkdir(config_.c_str(), 0700);
  mkdir(run.c_str(), 0700);
  for (const char* n : {"MIRATHOLM_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
    const char* v = getenv(n);
    oldEnv_.push_back({n, v ? v : std::string("\x01")});
  }
  setenv("MIRATHOLM_HOME", root_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  char cwd[4096];
  oldCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
  ASSERT_EQ(chdir(root_.c_str()), 0);
  FlushPathMapCache();
}

void KernelTest::TearDown() {
  if (chdir(oldCwd_.c_str()) != 0) {
  }
  for (auto& [n, v] : oldEnv_) {
    if (v == "\x01") unsetenv(n.c_str());
    else setenv(n.c_str(), v.c_str(), 1);
  }
  std::error_code ec;
  std::filesystem::permissions(base_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(base_, ec);
  FlushPathMapCache();
}

void KernelTest::MakeFile(const std::string& rel, const std::string& content) {
  std::filesystem::path p = std::filesystem::path(root_) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string KernelTest::ReadPosix(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string SelfExe() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

HANDLE StartChild(const std::string& role, const std::vector<std::string>& args, HANDLE* stdoutRead, HANDLE stdinRead) {
  std::string cmd = QuoteCommandLineArg(WinPathFromPosix(SelfExe())) + " --kernel-child=" + role;
  for (const std::string& a : args) cmd += " " + QuoteCommandLineArg(a);
  HANDLE r = nullptr, w = nullptr;
  if (stdoutRead && !CreatePipe(&r, &w, nullptr, 0)) return nullptr;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = stdinRead ? stdinRead : GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = stdoutRead ? w : GetStdHandle(STD_OUTPUT_HANDLE);
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi = {};
  BOOL ok = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  if (w) CloseHandle(w);
  if (!ok) {
    if (r) CloseHandle(r);
    return nullptr;
  }
  CloseHandle(pi.hThread);
  if (stdoutRead) *stdoutRead = r;
  return pi.hProcess;
}

std::string ReadAllFrom(HANDLE h) {
  std::string out;
  char buf[4096];
  DWORD got;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
  return out;
}

bool ReadLine(HANDLE h, std::string* line) {
  line->clear();
  char c;
  DWORD got;
  while (ReadFile(h, &c, 1, &got, nullptr) && got == 1) {
    if (c == '\n') return true;
    *line += c;
  }
  return !line->empty();
}

}  // namespace gox::test
