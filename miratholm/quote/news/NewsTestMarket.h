// For the news tests: the quote library over a simulated quote server with a few headlines, and
// a stock manager's window that lets the news cage take every news notification first and then
// hands the ones it took on (recorded, and to an optional listener).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/quote/news/CNewsCage.h"
#include "sim/quote/SimQuoteServer.h"
#include "platform/user/passquit.h"

namespace newstest {

// Builds a headline with the date as yyyymmdd and the time as hhmmss without a leading zero: 90000
// is 09:00:00.
inline QuoteNews News(int id, int date, int time, const char* provider, const char* category, const char* title,
                      const char* symbols = "") {
  QuoteNews n;
  n.id = id;
  n.date = date;
  n.time = time;
  n.provider = provider;
  n.category = category;
  n.title = title;
  n.symbols = symbols;
  return n;
}

inline void Pump() {
  MSG m;
  while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
}

// Held in a static object, because the window procedure is a plain callback without access to the
// fixture.
struct Hub {
  CNewsCage* cage = nullptr;
  std::vector<int> forwarded;
  std::function<void(int kind, const void* data)> listener;
  static Hub& Get() {
    static Hub h;
    return h;
  }
};

// The cage sees a notification first; the kind is recorded and the listener called only when
// OnNotify accepts it. A listener can therefore rely on the cage having handled that headline. The
// record is a local, so its data is valid just during the call.
inline LRESULT CALLBACK HubProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY) {
    HalpNotifyRecord rec;
    int kind = -1;
    Hub& hub = Hub::Get();
    if (hub.cage && HalpGetNotify(lp, rec.data, &kind) && hub.cage->OnNotify(kind, rec.data)) {
      hub.forwarded.push_back(kind);
      if (hub.listener) hub.listener(kind, rec.data);
    }
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// The market's symbols and headlines, then the fixture's set-up takes them all into the cage.
class NewsMarketTest : public ::testing::Test {
 protected:
  virtual void AddSymbols() {
    market.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    market.AddSymbol("2317.TW", "2317", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10500);
  }
  virtual void AddHeadlines() {
    market.AddNews(News(1, 20240603, 90000, "CNA", "01", "open", "2330.TW"), "body one");
    market.AddNews(News(2, 20240603, 93000, "CNA", "05", "two", "2317.TW"), "body two");
    market.AddNews(News(3, 20240603, 93000, "MON", "05", "mon one"), "body three");
    market.AddNews(News(4, 20240604, 80000, "CNA", "01", "next day"), "body four");
  }
  // Symbols and headlines go into the market before the server is connected. Derived fixtures
  // override AddSymbols or AddHeadlines to change what is loaded.
  void SetUp() override {
    AddSymbols();
    AddHeadlines();
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = HubProc;
    wc.lpszClassName = "NewsMarketTestWnd";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, "NewsMarketTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(HalpSInit(wnd, 1, "app", "text", 3));
    ASSERT_TRUE(HalpSetAuth("key-1", "1", "1", "7"));
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    ConnectionInfo info;
    std::memset(&info, 0, sizeof info);
    std::strcpy(info.szPushHost, "127.0.0.1");
    info.nPort = 9301;
    info.nDetectTime = 30;
    ASSERT_TRUE(HalpRTConnect(&info));
    // Delivers the messages the connection has queued, before the state is checked.
    Pump();
    ASSERT_TRUE(server.RTUp());
    // The cage is attached after the connection's own messages were pumped, and before the loading
    // that may announce headlines.
    Hub::Get().cage = &cage;
    Hub::Get().forwarded.clear();
    Hub::Get().listener = nullptr;
    cage.LoadCategories();
    cage.ReloadProviders(nullptr);
  }
  // The listener is dropped first, since it may refer to locals of the test body that no longer
  // exist. The cage is emptied while the quote library still runs, and the window goes last
  // because the library was started with it.
  void TearDown() override {
    Hub::Get().cage = nullptr;
    Hub::Get().listener = nullptr;
    cage.RemoveProviders(nullptr);
    cage.FreeCategories();
    HalpRTDisconnect();
    HalpFini();
    DestroyWindow(wnd);
  }
  CHalpTestSource market;
  // Holds the address of market, so market must stay declared before it: members are built in
  // order and destroyed in reverse.
  sim::SimQuoteServer server{&market};
  HWND wnd = nullptr;
  CNewsCage cage;
};

}  // namespace newstest
