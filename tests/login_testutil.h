// A notification window for the login library's 0x46E notices, and a bounded wait that pumps the
// test thread's messages while it waits.
#pragma once

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/windows.h"
#include "platform/user/passquit.h"

namespace logintest {

inline std::vector<std::pair<WPARAM, LPARAM>>& Seen() {
  static std::vector<std::pair<WPARAM, LPARAM>> seen;
  return seen;
}

inline LRESULT CALLBACK RecordProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_VORN_NOTIFY) Seen().push_back({w, l});
  return DefWindowProcA(h, msg, w, l);
}

inline HWND NotifyWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = RecordProc;
    wc.lpszClassName = "LoginTestWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "LoginTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Pumps messages until done() holds or the deadline passes (a hang guard, not a timing check).
inline bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 20000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  for (;;) {
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The index of the first notification of the type at or after from, -1 when none.
inline int FindNotice(int type, size_t from = 0) {
  for (size_t i = from; i < Seen().size(); ++i)
    if (static_cast<int>(Seen()[i].first) == type) return static_cast<int>(i);
  return -1;
}

// Waits for a notification of the type (after from); its data, or -1 when none came.
inline LPARAM WaitNotice(int type, size_t from = 0) {
  int at = -1;
  if (!PumpUntil([&] { return (at = FindNotice(type, from)) >= 0; })) return -1;
  return Seen()[static_cast<size_t>(at)].second;
}

}  // namespace logintest
