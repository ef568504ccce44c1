// The window system's hot paths: SendMessage round trips within a thread and across threads,
// PostMessage from a worker thread to a window's thread, and a full paint cycle of a window
// with 50 painting children.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/user/user.h"
#include "platform/win32/kernel.h"

namespace {

// Incremented on the receiver's thread and read by the posting one. Relaxed order is enough
// because only the count itself matters; no other data is handed over through it.
std::atomic<long> g_received{0};

// WM_USER answers its wParam plus one, so a sender that feeds each result into the next send gets
// a chain: 0 returns 1, 1 returns 2.
LRESULT CALLBACK CountProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return static_cast<LRESULT>(w + 1);
  if (m == WM_USER + 1) {
    g_received.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Cells of a grid: a background, a frame and a few lines, as the quote panes draw.
LRESULT CALLBACK CellProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it the window would stay due for
    // WM_PAINT.
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
    // In a cell 98 pixels high, y runs 4, 12 and so on to 92, which makes 12 lines.
    for (int y = 4; y < rc.bottom; y += 8) {
      MoveToEx(dc, 2, y, nullptr);
      LineTo(dc, rc.right - 2, y);
    }
    SelectObject(dc, old);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Safe to call again with the same name: the repeated registration fails, its result is ignored,
// and the class keeps its first procedure and brush.
const char* Class(const char* name, WNDPROC proc, HBRUSH bg) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.hbrBackground = bg;
  RegisterClassA(&wc);
  return name;
}

// A thread owning a counting window, pumping until told to stop.
class Receiver {
 public:
  Receiver() {
    t_ = std::thread([this] {
      // Created on this thread because a window's messages go to the thread that created it.
      HWND h = CreateWindowExA(0, Class("BenchCount", CountProc, nullptr), "", WS_POPUP, 0, 0, 1, 1, nullptr,
                               nullptr, nullptr, nullptr);
      {
        std::lock_guard<std::mutex> lk(m_);
        hwnd_ = h;
      }
      cv_.notify_all();
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
      DestroyWindow(h);
    });
    std::unique_lock<std::mutex> lk(m_);
    // The predicate covers a window that is ready before the wait begins, when the notification
    // has already passed.
    cv_.wait(lk, [this] { return hwnd_ != nullptr; });
  }
  ~Receiver() {
    // GetMessageA returns 0 for WM_QUIT, which ends the loop, so the window is destroyed by its
    // own thread before the join returns.
    PostMessageA(hwnd_, WM_QUIT, 0, 0);
    t_.join();
  }
  HWND hwnd() const { return hwnd_; }

 private:
  // Started in the constructor's body, when the members declared below it already exist; the
  // thread uses them at once.
  std::thread t_;
  std::mutex m_;
  std::condition_variable cv_;
  HWND hwnd_ = nullptr;
};

void BM_SendMessageSameThread(benchmark::State& state) {
  HWND h = CreateWindowExA(0, Class("BenchCount", CountProc, nullptr), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr);
  WPARAM v = 0;
  for (auto _ : state) {
    v = static_cast<WPARAM>(SendMessageA(h, WM_USER, v, 0));
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
  DestroyWindow(h);
}
BENCHMARK(BM_SendMessageSameThread);

void BM_SendMessageAcrossThreads(benchmark::State& state) {
  Receiver r;
  WPARAM v = 0;
  for (auto _ : state) {
    v = static_cast<WPARAM>(SendMessageA(r.hwnd(), WM_USER, v, 0));
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessageAcrossThreads)->UseRealTime();

void BM_PostMessageAcrossThreads(benchmark::State& state) {
  Receiver r;
  // The counter outlives a run, and the library may call this function several times; an old count
  // would end the wait below too early.
  g_received = 0;
  long posted = 0;
  for (auto _ : state) {
    PostMessageA(r.hwnd(), WM_USER + 1, 0, 0);
    posted++;
  }
  // Counted once the other thread has handled every one of them.
  while (g_received.load() < posted) std::this_thread::yield();
  state.SetItemsProcessed(posted);
}
BENCHMARK(BM_PostMessageAcrossThreads)->UseRealTime();

void BM_PaintCycle50Children(benchmark::State& state) {
  HWND top = CreateWindowExA(0, Class("BenchTop", DefWindowProcA, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "",
                             WS_POPUP | WS_VISIBLE, 0, 0, 1000, 500, nullptr, nullptr, nullptr, nullptr);
  const char* cell = Class("BenchCell", CellProc, nullptr);
  // Ten columns by five rows at a pitch of 100: i = 37 lands at (700, 300) with ID 38.
  for (int i = 0; i < 50; ++i)
    CreateWindowExA(0, cell, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, (i % 10) * 100, (i / 10) * 100, 98, 98, top,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), nullptr, nullptr);
  // Paints the newly created windows before timing starts.
  UserPaintAllPending();
  for (auto _ : state) {
    InvalidateRect(top, nullptr, TRUE);  // without WS_CLIPCHILDREN: every child too
    UserPaintAllPending();
  }
  state.SetItemsProcessed(state.iterations());
  DestroyWindow(top);
}
BENCHMARK(BM_PaintCycle50Children);

}  // namespace

BENCHMARK_MAIN();
