/*
 * Tests the connection functions against a CHalpTestSource set as a plain market, with a
 * message-only window that records the status codes it is sent. Statuses and clock events arrive
 * through the message loop, so a test pumps messages before it looks at g_status or g_ticks. Both
 * are globals because the window procedure and the timer callback are plain functions, and they
 * are cleared between uses. The fixture opens the library and sets a key but leaves the source
 * out, so a test can check the calls without one before it calls Attach.
 */
#include "clientlibs/HalpProxy/HalpConnect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"

namespace {

std::vector<int> g_status;  // the codes of the kind-0 notifications seen

LRESULT CALLBACK StatusProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The status code is the first four bytes of the record lp points to; memcpy reads it without
  // assuming the record's alignment.
  if (msg == WM_HALP_DATANOTIFY && wp == HALPS_STATUS) {
    int32_t code;
    std::memcpy(&code, reinterpret_cast<const void*>(lp), 4);
    g_status.push_back(code);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

HWND StatusWindow() {
  // A window class can be registered under one name only once in the process, while each test
  // makes and destroys its own window.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = StatusProc;
    wc.lpszClassName = "HalpConnTestWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "HalpConnTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Takes what is waiting and returns at once when the queue is empty, so it also serves to show
// that nothing was sent.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

ConnectionInfo GoodInfo() {
  ConnectionInfo info;
  // Zeroing leaves the version and extra texts empty but terminated, which HalpRTConnect accepts.
  std::memset(&info, 0, sizeof info);
  std::strcpy(info.szPushHost, "127.0.0.1");
  std::strcpy(info.szPullAddr, "127.0.0.1");
  info.nPort = 8100;
  info.nDataMode = 0;
  info.nDetectTime = 30;
  return info;
}

class HalpConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    src.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    wnd = StatusWindow();
    ASSERT_TRUE(HalpSInit(wnd, 1, "app", "text", 3));
    ASSERT_TRUE(HalpSetAuth("key-1", "1,2,3", "1", "7"));
  }
  // The channels are closed while src is still alive, and the window goes only after HalpFini has
  // ended the library's use of it.
  void TearDown() override {
    HalpRTDisconnect();
    HalpDBDisconnect();
    HalpFini();
    DestroyWindow(wnd);
    g_status.clear();
  }
  // Statuses caused by setting the source are pumped out and dropped, so a test sees only those of
  // its own calls.
  void Attach() {
    ASSERT_TRUE(HalpSetDataSource(&src));
    Pump();
    g_status.clear();
  }
  CHalpTestSource src;
  HWND wnd = nullptr;
};

TEST_F(HalpConnect, ChannelsNeedASourceAKeyAndASoundRecord) {
  ConnectionInfo good = GoodInfo();
  EXPECT_FALSE(HalpDBConnect("127.0.0.1:8200")) << "no source";
  EXPECT_FALSE(HalpRTConnect(&good)) << "no source";
  Attach();
  EXPECT_FALSE(HalpDBConnect(""));
  EXPECT_FALSE(HalpDBConnect(nullptr));
  EXPECT_TRUE(HalpDBConnect("127.0.0.1:8200"));
  EXPECT_TRUE(HalpIsDBConnected());

  // Each case spoils one field. Filling a whole array with 'a' leaves no NUL in it, and 0 and
  // 65536 lie just outside the port range.
  struct Case { const char* what; void (*spoil)(ConnectionInfo&); } cases[] = {
      {"empty push host", [](ConnectionInfo& i) { i.szPushHost[0] = '\0'; }},
      {"unterminated host", [](ConnectionInfo& i) { std::memset(i.szPushHost, 'a', sizeof i.szPushHost); }},
      {"unterminated extra", [](ConnectionInfo& i) { std::memset(i.szExtra, 'a', sizeof i.szExtra); }},
      {"port 0", [](ConnectionInfo& i) { i.nPort = 0; }},
      {"port 65536", [](ConnectionInfo& i) { i.nPort = 65536; }},
      {"data mode 4", [](ConnectionInfo& i) { i.nDataMode = 4; }},
      {"data mode -1", [](ConnectionInfo& i) { i.nDataMode = -1; }},
  };
  for (const Case& c : cases) {
    // A fresh record each time, so a refusal can only come from the field spoiled in this case.
    ConnectionInfo info = GoodInfo();
    c.spoil(info);
    EXPECT_FALSE(HalpRTConnect(&info)) << c.what;
  }
  EXPECT_FALSE(HalpRTConnect(nullptr));
  // HalpSetAuth accepts the empty key; it is the RT connect that refuses it.
  ASSERT_TRUE(HalpSetAuth("", "1", "1", "1"));
  EXPECT_FALSE(HalpRTConnect(&good)) << "no key";
  EXPECT_FALSE(HalpSetAuth(nullptr, "1", "1", "1"));
  EXPECT_FALSE(HalpIsRTConnected());
  Pump();
  EXPECT_TRUE(g_status.empty()) << "a refused connect tells the windows nothing";
}

TEST_F(HalpConnect, AConnectedRTChannelReportsAliveAndEndsWithItsSource) {
  Attach();
  ConnectionInfo info = GoodInfo();
  info.nDataMode = 3;
  ASSERT_TRUE(HalpRTConnect(&info));
  EXPECT_TRUE(HalpIsRTConnected());
  EXPECT_TRUE(g_status.empty()) << "the status follows from the message loop, after the call";
  Pump();
  EXPECT_EQ(g_status, std::vector<int>{HALP_STATUS_ALIVE});
  ASSERT_TRUE(HalpRTConnect(&info));  // a reconnect tells it again
  Pump();
  // The list was not cleared after the first connect, so two entries mean one more status.
  EXPECT_EQ(g_status.size(), 2u);
  EXPECT_TRUE(HalpRTDisconnect());
  EXPECT_FALSE(HalpIsRTConnected());
  ASSERT_TRUE(HalpRTConnect(&info));
  ASSERT_TRUE(HalpDBConnect("db"));
  // Neither channel is disconnected first: both stop counting as connected because the source they
  // remember is no longer the core's.
  HalpSetDataSource(nullptr);
  EXPECT_FALSE(HalpIsRTConnected()) << "the source went away";
  EXPECT_FALSE(HalpIsDBConnected());
}

TEST_F(HalpConnect, ServerDateAndTimeComeFromTheMarketThenTheLoginClock) {
  // Undoes the fixture's setup, so neither a market nor a login clock is known at the start.
  HalpFini();
  EXPECT_EQ(HalpGetServerDate(), 0);
  EXPECT_EQ(HalpGetServerTime(), -1);
  EXPECT_FALSE(HalpSetServerTime(0, 0));
  // The login server's clock, carried on by the local one, in local time.
  std::tm tm{};
  tm.tm_year = 2020 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 2;
  tm.tm_hour = 9;
  tm.tm_isdst = -1;
  ASSERT_TRUE(HalpSetServerTime(static_cast<long long>(std::mktime(&tm)), 0));
  EXPECT_EQ(HalpGetServerDate(), 20200102);
  // Times are hhmmss numbers, so 90000 is 09:00:00 and 90100 is 09:01:00; the minute between
  // leaves room for a slow run.
  EXPECT_GE(HalpGetServerTime(), 90000);
  EXPECT_LT(HalpGetServerTime(), 90100);  // within a minute of the setting
  // The local clock was set: the offset no longer holds and is forgotten.
  EXPECT_TRUE(HalpSetServerTime(-1, -1));
  EXPECT_EQ(HalpGetServerDate(), 0);
  EXPECT_EQ(HalpGetServerTime(), -1);
  // Not the pair that forgets the clock, so it is refused as a time that is not positive.
  EXPECT_FALSE(HalpSetServerTime(-1, 0));
  // A market behind the library speaks for the server: 2024-06-03 at 10:00:00.
  ASSERT_TRUE(HalpSInit(wnd, 1, "app", "text", 3));
  Attach();
  EXPECT_EQ(HalpGetServerDate(), 20240603);
  EXPECT_EQ(HalpGetServerTime(), 100000);
  // Times shown read as the server's clock: now is its reading; a moment of the machine moves by
  // the gap between the two clocks (a report an hour ago reads 09:00:00).
  struct Case { std::time_t t; int seconds; } cases[] = {{0, 36000}, {std::time(nullptr) - 3600, 32400}};
  for (const Case& c : cases) {
    std::tm shown{};
    ASSERT_TRUE(HalpServerClockTm(c.t, &shown));
    const int got = shown.tm_hour * 3600 + shown.tm_min * 60 + shown.tm_sec;
    // The second case's moment was read before the function reads the machine's clock, so a second
    // passing between the two can only make the result smaller, never larger.
    EXPECT_LE(got, c.seconds) << c.t;
    EXPECT_GE(got, c.seconds - 1) << c.t << " (the machine's clock may have moved on a second)";
    EXPECT_EQ((shown.tm_year + 1900) * 10000 + (shown.tm_mon + 1) * 100 + shown.tm_mday, 20240603);
  }
  src.SetDate(20240630);
  EXPECT_EQ(HalpGetServerDate(), 20240630);
  // Closing the library drops the source, and the login clock was forgotten above, so no clock is
  // left to answer.
  HalpFini();
  EXPECT_EQ(HalpGetServerTime(), -1) << "the library is as at start";
}

std::vector<std::pair<int, int>> g_ticks;  // the clock events seen (date, time)

void CALLBACK OnTick(WPARAM date, LPARAM time) { g_ticks.emplace_back(static_cast<int>(date), static_cast<int>(time)); }

// The clock event comes from the message loop with the market's date and time.
TEST_F(HalpConnect, TheClockEventGivesTheServersDateAndTimeFromTheMessageLoop) {
  EXPECT_FALSE(HalpAddTimerEvent(nullptr));
  // Nothing is registered yet, and the refused NULL above must not have left anything behind.
  EXPECT_FALSE(HalpRemoveTimerEvent());
  Attach();
  g_ticks.clear();
  ASSERT_TRUE(HalpAddTimerEvent(OnTick));
  ASSERT_TRUE(HalpAddTimerEvent(OnTick));  // again: still one timer, one callback
  MSG m;
  // GetMessage blocks until the timer fires, about a second. The loop ends with the first recorded
  // tick, on a quit message or error, or after 100 messages, so other traffic cannot keep it
  // running.
  for (int i = 0; i < 100 && g_ticks.empty() && GetMessage(&m, nullptr, 0, 0) > 0; ++i) DispatchMessage(&m);
  ASSERT_EQ(g_ticks.size(), 1u);
  EXPECT_EQ(g_ticks[0], std::make_pair(20240603, 100000));
  EXPECT_TRUE(HalpRemoveTimerEvent());
  // The first removal cleared the callback, so a second one finds nothing to stop.
  EXPECT_FALSE(HalpRemoveTimerEvent());
}

}  // namespace
