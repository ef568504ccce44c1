// The child side of the cross-process tests: when the test program is started with
// "--kernel-child=<role>", it plays that role before GoogleTest starts and exits.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel_testutil.h"

namespace gox::test {
namespace {

std::vector<std::string> OwnArgs() {
  std::vector<std::string> out;
  FILE* f = fopen("/proc/self/cmdline", "rb");
  if (!f) return out;
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
  fclose(f);
  for (size_t i = 0; i < all.size();) {
    size_t j = all.find('\0', i);
    if (j == std::string::npos) j = all.size();
    out.push_back(all.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

void Say(const std::string& s) {
  std::string line = s + "\n";
  ssize_t r = write(1, line.data(), line.size());
  (void)r;
}

std::string Hex(const std::string& s) {
  static const char h[] = "0123456789abcdef";
  std::string o;
  for (unsigned char c : s) {
    o += h[c >> 4];
    o += h[c & 15];
  }
  return o;
}

// Writes registry values in a loop, reporting each one after RegSetValueEx (with flush, after
// RegFlushKey too) returned.
int RegWriter(bool flush) {
  HKEY k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KillTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr))
    return 2;
  for (DWORD i = 0;; ++i) {
    char name[32];
    snprintf(name, sizeof name, "v%u", i);
    if (RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4) != ERROR_SUCCESS) return 3;
    if (flush && RegFlushKey(k) != ERROR_SUCCESS) return 4;
    Say(name);
  }
}

// Writes values v0..v<count-1> of Software\Batch (value i is i) and ends with exit(), as a
// program that returns from main does.
int RegBatch(DWORD count) {
  HKEY k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Batch", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr))
    return 2;
  for (DWORD i = 0; i < count; ++i) {
    std::string name = "v" + std::to_string(i);
    if (RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4) != ERROR_SUCCESS) return 3;
  }
  RegCloseKey(k);
  exit(0);
}

// Prints "name=number" for every REG_DWORD value of HKCU\<key>, or "missing".
int RegDump(const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) {
    Say("missing");
    return 0;
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD n = sizeof name, type = 0, v = 0, cb = 4;
    if (RegEnumValueA(k, i, name, &n, nullptr, &type, reinterpret_cast<BYTE*>(&v), &cb) != ERROR_SUCCESS) break;
    Say(std::string(name) + "=" + std::to_string(v));
  }
  RegCloseKey(k);
  return 0;
}

// Opens the named mutex held by the parent and reports what it sees, then waits for it.
int MutexProbe(const std::string& name) {
  HANDLE m = CreateMutexA(nullptr, FALSE, name.c_str());
  DWORD err = GetLastError();
  DWORD first = WaitForSingleObject(m, 0);
  Say(std::to_string(err) + " " + std::to_string(first));
  DWORD later = WaitForSingleObject(m, 20000);
  Say(std::to_string(later));
  if (later == WAIT_OBJECT_0) ReleaseMutex(m);
  CloseHandle(m);
  return 0;
}

int Run(const std::vector<std::string>& a) {
  const std::string role = a[1].substr(strlen("--kernel-child="));
  if (role == "echoargs") {
    for (size_t i = 2; i < a.size(); ++i) Say(Hex(a[i]));
    return 0;
  }
  if (role == "exit") return atoi(a[2].c_str());
  if (role == "regwriter") return RegWriter(a.size() > 2 && a[2] == "flush");
  if (role == "regbatch") return RegBatch(DWORD(atoi(a[2].c_str())));
  if (role == "regdump") return RegDump(a[2]);
  if (role == "mutexprobe") return MutexProbe(a[2]);
  if (role == "block") {  // waits for its standard input to close
    char c;
    while (read(0, &c, 1) > 0) {
    }
    return 0;
  }
  if (role == "cwd") {
    char buf[4096];
    Say(getcwd(buf, sizeof buf) ? buf : "?");
    return 0;
  }
  return 100;
}

const bool g_child = [] {
  std::vector<std::string> a = OwnArgs();
  if (a.size() >= 2 && a[1].rfind("--kernel-child=", 0) == 0) _exit(Run(a));
  return false;
}();

}  // namespace
}  // namespace gox::test
