// The quote message relay: events from the library's thread reach the quote-data module's
// window as copies, handled on the thread that owns the window; other types are dropped.
#include "miratholm/common/system/QuoteMessageRelay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows.h"

namespace {

// A module whose window is made on the test's (UI) thread; type 0 posts to it, 1 and 2 keep
// their blocks for the UI thread as a task queue would.
struct Module : IQuoteMessageSink {
  HWND wnd = nullptr;
  std::vector<std::pair<int, std::string>> tasks;
  int OnQuoteMessage(int type, void* block, int size) override {
    if (type == 0) {
      ::PostMessage(wnd, WM_RELAYED_QUOTE_MESSAGE, reinterpret_cast<WPARAM>(block), size);
    } else {
      tasks.emplace_back(type, std::string(static_cast<char*>(block), static_cast<size_t>(size)));
      FreeQuoteMessageBlock(block);
    }
    return 1;
  }
};

std::vector<std::pair<std::string, DWORD>> g_received;

LRESULT CALLBACK ModuleProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_RELAYED_QUOTE_MESSAGE) {
    g_received.emplace_back(std::string(reinterpret_cast<char*>(wp), static_cast<size_t>(lp)), ::GetCurrentThreadId());
    FreeQuoteMessageBlock(reinterpret_cast<void*>(wp));
    return 0;
  }
  return ::DefWindowProcA(h, m, wp, lp);
}

TEST(QuoteMessageRelay, DeliversCopiesOnTheWindowsThread) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ModuleProc;
  wc.lpszClassName = "RelayTestModule";
  ASSERT_NE(::RegisterClassA(&wc), 0);
  Module module;
  module.wnd = ::CreateWindowExA(0, "RelayTestModule", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(module.wnd, nullptr);

  EXPECT_EQ(RelayQuoteMessage(0, "x", 1), 0);  // no module yet
  SetQuoteMessageSink(&module);
  std::thread library([] {
    // The library's buffer is overwritten as soon as the callback returns.
    char buf[16];
    std::strcpy(buf, "RT 2330");
    EXPECT_EQ(RelayQuoteMessage(0, buf, 7), 1);
    std::strcpy(buf, "zzzzzzz");
    EXPECT_EQ(RelayQuoteMessage(1, "store", 5), 1);
    EXPECT_EQ(RelayQuoteMessage(2, "alert", 5), 1);
    EXPECT_EQ(RelayQuoteMessage(3, "other", 5), 0);
    EXPECT_EQ(RelayQuoteMessage(0, "bad", -1), 0);
  });
  library.join();

  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].first, "RT 2330");
  EXPECT_EQ(g_received[0].second, ::GetCurrentThreadId());
  EXPECT_EQ(module.tasks, (std::vector<std::pair<int, std::string>>{{1, "store"}, {2, "alert"}}));

  SetQuoteMessageSink(nullptr);
  ::DestroyWindow(module.wnd);
}

}  // namespace
