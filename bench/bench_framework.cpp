// The cost the framework's window classes add: a message through a message map against the same
// message to a plain window procedure, command routing through a frame to the application, and
// selecting drawing objects through CDC against the raw GDI calls.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/mfc/afxwin.h"
#include "platform/user/passquit.h"

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 1) return (LRESULT)wp + 1;
  return ::DefWindowProcA(h, msg, wp, lp);
}

class CBenchBase : public CWnd {
 public:
  afx_msg LRESULT OnBaseMsg(WPARAM wParam, LPARAM) { return (LRESULT)wParam + 1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchBase, CWnd)
  ON_MESSAGE(WM_USER + 1, OnBaseMsg)
END_MESSAGE_MAP()

// A map as long as a busy pane's: the message handled is in the base class's map, so a look-up
// without the cache would walk all of these first.
class CBenchWnd : public CBenchBase {
 public:
  afx_msg void OnPaint() { Default(); }
  afx_msg void OnSize(UINT, int, int) {}
  afx_msg void OnTimer(UINT_PTR) {}
  afx_msg void OnMouseMove(UINT, CPoint) {}
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonUp(UINT, CPoint) {}
  afx_msg void OnKeyDown(UINT, UINT, UINT) {}
  afx_msg LRESULT OnUserN(WPARAM, LPARAM) { return 0; }
  afx_msg void OnCmd() {}
  afx_msg void OnCmdRange(UINT) {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchWnd, CBenchBase)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_USER + 10, OnUserN)
  ON_MESSAGE(WM_USER + 11, OnUserN)
  ON_MESSAGE(WM_USER + 12, OnUserN)
  ON_MESSAGE(WM_USER + 13, OnUserN)
  ON_MESSAGE(WM_USER + 14, OnUserN)
  ON_MESSAGE(WM_USER + 15, OnUserN)
  ON_MESSAGE(WM_USER + 16, OnUserN)
  ON_MESSAGE(WM_USER + 17, OnUserN)
  ON_MESSAGE(WM_USER + 18, OnUserN)
  ON_MESSAGE(WM_USER + 19, OnUserN)
  ON_COMMAND_RANGE(1000, 1100, OnCmdRange)
  ON_COMMAND(2000, OnCmd)
  ON_COMMAND(2001, OnCmd)
  ON_COMMAND(2002, OnCmd)
  ON_COMMAND(2003, OnCmd)
END_MESSAGE_MAP()

// The same window with a class of its own overriding WindowProc, as panes that look at every
// message before the map does: the message it looks for is another one, so the rest goes on to the
// base class's WindowProc and the map.
class CBenchOverrideWnd : public CBenchWnd {
 public:
  int m_seen = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 40) ++m_seen;
    return CBenchWnd::WindowProc(message, wParam, lParam);
  }
};

void BM_PlainWindowProcedure(benchmark::State& state) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &PlainProc;
  wc.lpszClassName = "BenchPlain";
  ::RegisterClassA(&wc);
  HWND h = ::CreateWindowExA(0, "BenchPlain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(::SendMessageA(h, WM_USER + 1, 1, 0));
  ::DestroyWindow(h);
}
BENCHMARK(BM_PlainWindowProcedure);

void BM_MessageMapHandlerInBaseMap(benchmark::State& state) {
  CBenchWnd wnd;
  wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(::SendMessageA(wnd.m_hWnd, WM_USER + 1, 1, 0));
  wnd.DestroyWindow();
}
BENCHMARK(BM_MessageMapHandlerInBaseMap);

void BM_MessageMapNoHandler(benchmark::State& state) {
  CBenchWnd wnd;
  wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(::SendMessageA(wnd.m_hWnd, WM_USER + 30, 1, 0));
  wnd.DestroyWindow();
}
BENCHMARK(BM_MessageMapNoHandler);

void BM_MessageMapWindowProcOverride(benchmark::State& state) {
  CBenchOverrideWnd wnd;
  wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(::SendMessageA(wnd.m_hWnd, WM_USER + 1, 1, 0));
  wnd.DestroyWindow();
}
BENCHMARK(BM_MessageMapWindowProcOverride);

// The plain procedure, the map and the map behind a WindowProc override interleaved in one loop,
// so that all three see the same load: counters `plain_ns`, `map_ns`, `override_ns`, their
// ratios to the plain procedure (`ratio`, `override_ratio`) and the `goal` (1.3) of both.
void BM_MessageMapAgainstPlain(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &PlainProc;
  wc.lpszClassName = "BenchPlain";
  ::RegisterClassA(&wc);
  HWND plain = ::CreateWindowExA(0, "BenchPlain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CBenchWnd wnd;
  wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  CBenchOverrideWnd over;
  over.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  constexpr int kBatch = 1000;
  double plainNs = 0, mapNs = 0, overNs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; i++) benchmark::DoNotOptimize(::SendMessageA(plain, WM_USER + 1, 1, 0));
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; i++) benchmark::DoNotOptimize(::SendMessageA(wnd.m_hWnd, WM_USER + 1, 1, 0));
    const auto t2 = Clock::now();
    for (int i = 0; i < kBatch; i++) benchmark::DoNotOptimize(::SendMessageA(over.m_hWnd, WM_USER + 1, 1, 0));
    const auto t3 = Clock::now();
    plainNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    mapNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    overNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  state.counters["plain_ns"] = plainNs / n;
  state.counters["map_ns"] = mapNs / n;
  state.counters["override_ns"] = overNs / n;
  state.counters["ratio"] = plainNs > 0 ? mapNs / plainNs : 0;
  state.counters["override_ratio"] = plainNs > 0 ? overNs / plainNs : 0;
  state.counters["goal"] = 1.3;
  over.DestroyWindow();
  wnd.DestroyWindow();
  ::DestroyWindow(plain);
}
BENCHMARK(BM_MessageMapAgainstPlain)->Unit(benchmark::kMicrosecond);

class CBenchApp : public CWinApp {
 public:
  afx_msg void OnAppCmd() {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchApp, CWinApp)
  ON_COMMAND(3000, OnAppCmd)
END_MESSAGE_MAP()

// A menu command the frame does not handle: its update query and the command itself both go
// frame -> application.
void BM_CommandThroughFrameToApplication(benchmark::State& state) {
  CBenchApp app;
  auto* frame = new CFrameWnd;
  frame->Create(nullptr, "bench");
  for (auto _ : state) benchmark::DoNotOptimize(frame->SendMessage(WM_COMMAND, 3000, 0));
  frame->DestroyWindow();
  MSG msg;
  while (::PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
  }
}
BENCHMARK(BM_CommandThroughFrameToApplication);

void BM_RawSelectObjectPair(benchmark::State& state) {
  HDC hdc = ::CreateCompatibleDC(nullptr);
  HFONT font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  for (auto _ : state) {
    HGDIOBJ old = ::SelectObject(hdc, font);
    benchmark::DoNotOptimize(::SelectObject(hdc, old));
  }
  ::DeleteObject(font);
  ::DeleteDC(hdc);
}
BENCHMARK(BM_RawSelectObjectPair);

// What every painted cell does: select its font, draw, put the old one back.
void BM_CDCSelectObjectPair(benchmark::State& state) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont font;
  font.CreatePointFont(90, "Arial");
  for (auto _ : state) {
    CFont* pOld = dc.SelectObject(&font);
    benchmark::DoNotOptimize(dc.SelectObject(pOld));
  }
}
BENCHMARK(BM_CDCSelectObjectPair);

}  // namespace

BENCHMARK_MAIN();
