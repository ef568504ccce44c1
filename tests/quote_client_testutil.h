// A message window registered with the quote library, over a simulated quote server whose RT
// channel is up: what the end-to-end quote tests start from.
#pragma once
#include <chrono>
#include <cstring>
#include <thread>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "sim/quote/SimQuoteServer.h"
#include "platform/user/passquit.h"

// Opens the RT channel of the quote server the library has.
inline bool ConnectQuoteRT() {
  ConnectionInfo info;
  std::memset(&info, 0, sizeof info);
  std::strcpy(info.szPushHost, "127.0.0.1");
  info.nPort = 9301;
  info.nDetectTime = 30;
  return HalpRTConnect(&info) != FALSE;
}

// A message window of the class (proc) registered for the library's notifications, the server
// set as the library's quote server and its RT channel up; NULL when a step failed.
inline HWND StartQuoteClient(const char* className, WNDPROC proc, sim::SimQuoteServer& server) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  HWND wnd = CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (!wnd || !HalpSInit(wnd, 1, "app", "text", 3) || !HalpSetAuth("key-1", "1", "1", "7") ||
      !HalpSetQuoteServer(&server) || !ConnectQuoteRT())
    return nullptr;
  return wnd;
}

namespace quotetest {

inline void Pump() {
  MSG m;
  while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
}

// Pumps until the condition holds. The server's thread posts; on a loaded machine (a sanitizer
// build beside a parallel test run) its replay of the day so far can take many seconds, so the
// limit is wall-clock time rather than a count of rounds that each may sleep far longer than asked.
template <typename F>
bool PumpUntil(F done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  for (;;) {
    Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace quotetest
