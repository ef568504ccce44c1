// The XOR rubber-band step on X11, under a private Xvfb (1920 x 1080, 24-bit): a 300 x 200 band
// moved by one pixel in a window covering the screen. Each step draws the old band away and the
// new one through a window DC, presents, and waits until the server has handled it.
// - BM_XorRubberBandStep: as the window system presents it, what the DC touched.
// - BM_XorRubberBandStepWholeWindow: the same step presenting the whole window, which is what
//   every GetDC/ReleaseDC cost when a DC marked all it could reach: the baseline.
// Skipped (with the reason) when Xvfb is not installed or the display does not open.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/x11backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"
#include "platform/user/passquit.h"

extern char** environ;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Screen {
  pid_t xvfb = 0;
  std::unique_ptr<X11Backend> backend;
  HWND hwnd = nullptr;
  std::string error;
};

// Starts Xvfb on a display number it picks (-displayfd) and returns the display name, or "".
std::string StartXvfb(pid_t* pid) {
  const char* bin = access("/usr/bin/Xvfb", X_OK) == 0 ? "/usr/bin/Xvfb" : nullptr;
  if (!bin) return "";
  int fds[2];
  if (pipe(fds) != 0) return "";
  std::string fd = std::to_string(fds[1]), screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  std::vector<std::string> args = {bin, "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", screen};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawn(pid, bin, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string num;
  if (rc == 0) {
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      num += c;
    }
  } else {
    *pid = 0;
  }
  close(fds[0]);
  return num.empty() ? "" : ":" + num;
}

LRESULT CALLBACK PaneProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProcA(h, m, w, l);
}

void Pump() {
  MSG m;
  while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessageA(&m);
  UserPaintAllPending();
}

Screen& TheScreen() {
  static Screen* s = [] {
    auto* sc = new Screen;
    std::string display = StartXvfb(&sc->xvfb);
    if (display.empty()) {
      sc->error = "no Xvfb to run against";
      return sc;
    }
    sc->backend = X11Backend::Open(display.c_str(), "bench_x11");
    if (!sc->backend) {
      sc->error = "the display does not open";
      return sc;
    }
    SetUserBackend(sc->backend.get());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = "BenchPane";
    RegisterClassA(&wc);
    sc->hwnd = CreateWindowExA(0, "BenchPane", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                               nullptr, nullptr);
    // Mapped, exposed and painted before anything is measured.
    for (int quiet = 0, round = 0; quiet < 5 && round < 1000; ++round) {
      size_t was = sc->backend->PixelsSent();
      sc->backend->Sync();
      usleep(2000);
      Pump();
      quiet = sc->backend->PixelsSent() == was && was > 0 ? quiet + 1 : 0;
    }
    return sc;
  }();
  return *s;
}

void DrawBand(HDC dc, int x, int y) {
  SetROP2(dc, R2_NOTXORPEN);
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, x, y, x + 300, y + 200);
  SelectObject(dc, brush);
  SelectObject(dc, pen);
}

void Step(Screen& s, int* x, bool wholeWindow) {
  HDC dc = GetDC(s.hwnd);
  DrawBand(dc, *x, 400);  // the old band away
  *x = *x >= 1200 ? 600 : *x + 1;
  DrawBand(dc, *x, 400);
  ReleaseDC(s.hwnd, dc);
  UserPaintAllPending();
  if (wholeWindow) {
    RECT all = {0, 0, kWidth, kHeight};
    s.backend->Present(s.hwnd, UserGetWindowSurface(s.hwnd), all);
  }
  s.backend->Sync();
}

void Run(benchmark::State& state, bool wholeWindow) {
  Screen& s = TheScreen();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  int x = 600;
  HDC dc = GetDC(s.hwnd);
  DrawBand(dc, x, 400);
  ReleaseDC(s.hwnd, dc);
  Pump();
  size_t before = s.backend->PixelsSent();
  for (auto _ : state) Step(s, &x, wholeWindow);
  state.counters["pixels_per_step"] =
      benchmark::Counter(static_cast<double>(s.backend->PixelsSent() - before) / static_cast<double>(state.iterations()));
  state.counters["goal_ms"] = 1.0;
  state.counters["aim_ms"] = 0.2;
  dc = GetDC(s.hwnd);
  DrawBand(dc, x, 400);
  ReleaseDC(s.hwnd, dc);
  Pump();
}

void BM_XorRubberBandStep(benchmark::State& state) { Run(state, false); }
void BM_XorRubberBandStepWholeWindow(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_XorRubberBandStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XorRubberBandStepWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Screen& s = TheScreen();
  if (s.hwnd) DestroyWindow(s.hwnd);
  SetUserBackend(nullptr);
  s.backend.reset();
  if (s.xvfb > 0) {
    kill(s.xvfb, SIGTERM);
    waitpid(s.xvfb, nullptr, 0);
  }
  return 0;
}
