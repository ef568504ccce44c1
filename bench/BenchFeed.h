// What the quote feed benchmarks share: the clocks they read, and a producer thread pushing deals
// while this thread dispatches the notifications they raise.
#pragma once
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "platform/windows.h"

namespace bench_feed {

using Clock = std::chrono::steady_clock;

// The thread message the producer posts when it is done.
constexpr UINT WM_BENCH_DONE = WM_USER + 50;

inline int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

inline double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Runs produce on a thread of its own while this thread dispatches its messages, until produce
// is done.
template <class Produce>
void RunProducer(Produce produce) {
  const DWORD ui = GetCurrentThreadId();
  std::thread producer([&] {
    produce();
    PostThreadMessage(ui, WM_BENCH_DONE, 0, 0);
  });
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    if (m.message == WM_BENCH_DONE && !m.hwnd) break;
    DispatchMessage(&m);
  }
  producer.join();
}

// Two seconds of a market of `symbols` dealing ten times a second each: 200 rounds of 200 deals,
// 10 ms apart, each deal(symbol, time, price).
template <class Deal>
void PacedDeals(int symbols, Deal deal) {
  const auto start = Clock::now();
  int n = 0;
  for (int tick = 0; tick < 200; tick++) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * tick));
    for (int k = 0; k < 200; k++, n++) {
      const int s = n % symbols;
      deal(s, 32400 + n / symbols, 10000 + (n / symbols + s) % 20 * 5);
    }
  }
}

}  // namespace bench_feed
