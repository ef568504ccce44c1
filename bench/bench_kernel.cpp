// The kernel services on the program's hot paths: locks taken around every quote, path look-ups,
// cached registry and INI reads, log lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/win32/kernel.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// A private data root and registry for the whole run.
const std::string& Home() {
  static const std::string home = [] {
    std::string base = gox::test::MakeTempDir("goxbench");
    setenv("MIRATHOLM_HOME", (base + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    std::filesystem::create_directories(base + "/home/USER/uid/Layout");
    return base;
  }();
  return home;
}

void BM_CriticalSection(benchmark::State& state) {
  static CRITICAL_SECTION cs;
  if (state.thread_index() == 0) InitializeCriticalSection(&cs);
  long n = 0;
  for (auto _ : state) {
    EnterCriticalSection(&cs);
    benchmark::DoNotOptimize(++n);
    LeaveCriticalSection(&cs);
  }
}
BENCHMARK(BM_CriticalSection)->Threads(1)->Threads(4);

void BM_WaitOnSignalledEvent(benchmark::State& state) {
  HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(WaitForSingleObject(e, 0));
  CloseHandle(e);
}
BENCHMARK(BM_WaitOnSignalledEvent);

void BM_PathMapping(benchmark::State& state) {
  Home();
  for (auto _ : state) benchmark::DoNotOptimize(PosixPathFromWin("C:\\User\\UID\\layout\\Page1.xml"));
}
BENCHMARK(BM_PathMapping);

void BM_RegistryRead(benchmark::State& state) {
  Home();
  HKEY k;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  DWORD v = 5;
  RegSetValueExA(k, "FontSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  for (auto _ : state) {
    DWORD out, cb = 4;
    benchmark::DoNotOptimize(RegQueryValueExA(k, "FontSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&out), &cb));
  }
  RegCloseKey(k);
}
BENCHMARK(BM_RegistryRead);

void BM_ProfileRead(benchmark::State& state) {
  Home();
  WritePrivateProfileStringA("App", "SystemTimeInterval", "200", "gox.ini");
  for (auto _ : state) benchmark::DoNotOptimize(GetPrivateProfileIntA("App", "SystemTimeInterval", 0, "gox.ini"));
}
BENCHMARK(BM_ProfileRead);

void BM_LogLine(benchmark::State& state) {
  Home();
  static CGoxLog log(nullptr, "Bench", "Bench", TRUE, FALSE);
  int i = 0;
  for (auto _ : state) log(64).Write("[%s]QuotePaneWnd OnHalpDataNotify over elapse([%d]millisecs, message=[%d])!", "2330.TW", ++i, 3);
}
BENCHMARK(BM_LogLine)->Threads(1)->Threads(4);

// A line of a log opened to flush each line (the trade logs): written to the file by the
// caller, against BM_LogLine's buffered line.
void BM_TradeLogLine(benchmark::State& state) {
  Home();
  static CGoxLog log(nullptr, "BenchTS", "BenchTS", TRUE, TRUE);
  int i = 0;
  for (auto _ : state) log(64).Write("[%s]send request: func=%d len=%d", "9A95", ++i, 512);
}
BENCHMARK(BM_TradeLogLine)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
