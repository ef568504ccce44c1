// The login road against the simulated login server on loopback: whole logins (request, password
// hash check, answer, result parsed and held, notification 0 taken from the window's queue) and
// login-information reads of the held result, against the same server in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/windows.h"
#include "sim/login/LoginServer.h"
#include "sim/login/LoginStore.h"

namespace {

bool g_result = false;
LPARAM g_code = -1;

LRESULT CALLBACK NotifyProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_VORN_NOTIFY && w == 0) {
    g_result = true;
    g_code = l;
  }
  return DefWindowProcA(h, msg, w, l);
}

struct Fixture {
  sim::LoginServer server;
  HWND wnd = nullptr;
  Fixture() {
    server.Start();
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = "BenchLoginWnd";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, "BenchLoginWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  // One login; the result code of its notification.
  LPARAM Login() {
    g_result = false;
    VornLogin(wnd, "demo", "demo1234", server.Host().c_str(), "vornsvr", "", "");
    MSG m;
    while (!g_result && GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    return g_code;
  }
};

Fixture& F() {
  static Fixture* f = new Fixture;
  return *f;
}

// The argument is the password hash's work factor (PBKDF2 iterations) the demo password is stored
// with for the run: the server's default and a tenth of it.
void BM_Login(benchmark::State& state) {
  Fixture& f = F();
  f.server.Store().SetHashIterations(static_cast<int>(state.range(0)));
  f.server.Store().SetPassword("demo", "demo1234");
  for (auto _ : state)
    if (f.Login() != 0) state.SkipWithError("login refused");
  state.SetItemsProcessed(state.iterations());
  state.counters["goal_per_s"] = 1000;
  state.counters["hash_iterations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Login)
    ->Arg(sim::LoginServerConfig().hashIterations)
    ->Arg(sim::LoginServerConfig().hashIterations / 10)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->UseRealTime();

void BM_LoginInfoRead(benchmark::State& state) {
  Fixture& f = F();
  if (f.Login() != 0) state.SkipWithError("login refused");
  static const int kKinds[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 13, 14, 27, 29, 30};
  char buf[1024];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VornGetLoginInfo(kKinds[i++ % std::size(kKinds)], buf, sizeof buf));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["goal_per_s"] = 100000;
}
BENCHMARK(BM_LoginInfoRead)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
