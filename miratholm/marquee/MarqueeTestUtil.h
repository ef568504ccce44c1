// For the tests of the marquee strips: the UI thread's messages pumped, the strips' pulses among
// them, until a condition holds or a minute has gone by; whether it holds.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <thread>

#include <string>

#include "miratholm/marquee/MarqueeWnd.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "platform/user/user_testutil.h"

inline bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// The same, with a pulse of each strip's own on every round. A strip scrolls a step a pulse, and
// its pulse thread's pulses (every 20 ms, a backlog taken as one) come the fewer the busier the
// machine, so a wait for a scroll position counts rounds, not the clock. A strip stops while an
// item is under the mouse pointer, so the pointer is put beside the strips first.
inline bool PulseUntil(std::initializer_list<CWnd*> strips, const std::function<bool()>& done) {
  const auto overStrip = [&](POINT pt) {
    const HWND under = ::WindowFromPoint(pt);
    for (CWnd* strip : strips)
      if (under != nullptr && under == strip->GetSafeHwnd()) return true;
    return false;
  };
  POINT pointer{};
  if (::GetCursorPos(&pointer) && overStrip(pointer)) {
    for (CWnd* strip : strips) {
      CRect r;
      strip->GetWindowRect(&r);
      for (const POINT beside : {POINT{r.left + 1, r.top - 1}, POINT{r.left + 1, r.bottom + 1}}) {
        if (beside.y < 0 || overStrip(beside)) continue;
        ::SetCursorPos(beside.x, beside.y);
        break;
      }
      if (::GetCursorPos(&pointer) && !overStrip(pointer)) break;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    for (CWnd* strip : strips)
      if (strip->GetSafeHwnd()) strip->SendMessage(kMsgMarqueePulse, 0, 0);
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// The push-message module's account record of one trade account on the push server.
class CTestPushAccounts : public ITradeAccountSource {
 public:
  std::string host, key, account;
  int port = 0;
  BOOL HasService(int n) override { return n == 0; }
  CString GetTSID(int) override { return "TS1"; }
  int GetAccountCount(int n) override { return n == 0 ? 1 : 0; }
  BOOL FillAccount(int n, int i, BYTE* rec) override {
    if (n != 0 || i != 0) return FALSE;
    int32_t no = 7;
    std::memcpy(rec, &no, 4);
    std::strcpy(reinterpret_cast<char*>(rec + 4), account.c_str());
    std::strcpy(reinterpret_cast<char*>(rec + 0x24), key.c_str());
    std::strcpy(reinterpret_cast<char*>(rec + 0x224), "Account");
    std::strcpy(reinterpret_cast<char*>(rec + 0x344), "U1");
    std::strcpy(reinterpret_cast<char*>(rec + 0x64c), host.c_str());
    std::memcpy(rec + 0x84c, &port, 4);
    std::strcpy(reinterpret_cast<char*>(rec + 0x850), "TSMSG");
    return TRUE;
  }
};
