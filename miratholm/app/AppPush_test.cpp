#include "miratholm/app/AppPush.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CPtrArray.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/session/UserSettings.h"
#include "platform/display/display.h"
#include "platform/media/mmsystem.h"
#include "platform/win32/resstrings.h"

namespace {

std::string Record(const std::string& channel, const std::string& text, const std::string& time = "091500") {
  return "3\x06PUSH\x07" "4\x06user\x05" "1\x06" "7\x07" "5\x06" + channel + "\x07" "12\x06" + time + "\x07" "13\x06" + text;
}

TEST(PushText, OnlyTextPushesWithATextAreMessages) {
  struct Case {
    std::string record;
    bool ok;
    const char* text;
    const char* title;
  } cases[] = {
      {Record("text", "Line 1\nLine 2"), true, "Line 1\r\nLine 2", "091500"},
      {Record("text", "Already\r\nsplit"), true, "Already\r\nsplit", "091500"},
      {Record("order", "not a message"), false, "", ""},
      {Record("fill", "no"), false, "", ""},
      {Record("text", ""), false, "", ""},
      {"5\x06text\x07" "13\x06no header end", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    PushTextMessage m;
    EXPECT_EQ(ParsePushTextMessage(c.record, &m) != FALSE, c.ok) << c.record;
    if (!c.ok) continue;
    EXPECT_EQ(m.text, CString(c.text));
    EXPECT_EQ(m.title, CString(c.title));
  }
}

bool PumpUntil(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // a hang guard
  for (;;) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A report record of the push module: a stock report of status code "code".
std::string StockReport(const std::string& code, const std::string& orderNo, const std::string& qty) {
  return "1\x06" "2\x07" "5\x06" "3\x05" "1\x06" + code + "\x07" "4\x06" + orderNo +
         "\x07" "8\x06" "B\x07" "9\x06" "2330\x07" "18\x06" "575\x07" "22\x06" + qty +
         "\x07" "30\x06" "20261219\x07" "31\x06" "093015250";
}

// The push module's report records reach the order and fill pop-ups through the report window:
// queued from the module's worker and shown on the UI thread, or taken at once by message 0x478;
// the user's settings gate them, and records that are no reports show nothing.
// A headless display and a session window that holds the pop-ups.
bool StartSession(CWnd& session) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  if (!session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0)) return false;
  GetSessionPopups().SetParent(session.GetSafeHwnd());
  return true;
}

TEST(PushReports, ReportRecordsOpenOrderAndFillPopUps) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  {
    CActReportNotifyWnd wnd;
    wnd.m_serviceTsid = [](int service) { return service == 1 ? CString("BRK") : CString(); };
    std::vector<CString> asked;
    wnd.m_book = [&asked](const CString& tsid) {
      asked.push_back(tsid);
      ActReportBook b;
      CActReportInfo order, fill;
      order.Code = 1;
      order.Flags = 0x01;
      order.Text = "Order accepted";
      fill.Code = 2;
      fill.Flags = 0x04;
      b.Add(1, order);
      b.Add(1, fill);
      b.Add(3, order);
      return b;
    };
    ASSERT_TRUE(wnd.Create(session.GetSafeHwnd(), nullptr));
    EXPECT_EQ(wnd.GetDlgCtrlID(), kActReportWndId);
    CUserSettings& s = GetUserSettings();
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 2);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT, 0);

    CMsgSymbol record;
    record.m_nOwner = 1;
    record.m_strMsgKey = "B01-A123";
    record.m_strInstData = StockReport("01", "A0001", "3000").c_str();
    // From the module's worker: queued, then shown on the UI thread.
    BOOL queued = FALSE;
    std::thread worker([&] { queued = wnd.OnTradeMsg(10, &record); });
    worker.join();
    EXPECT_TRUE(queued);
    const auto& open = GetSessionPopups().ActPopups();
    ASSERT_TRUE(PumpUntil([&] { return open.size() == 1; }));
    const ActReport* r = open.back()->m_report.get();
    EXPECT_EQ(r->flags, static_cast<unsigned>(ACT_ORDER));
    EXPECT_STREQ(r->tsid, "BRK");
    EXPECT_STREQ(r->orderNo, "A0001");
    EXPECT_STREQ(r->symbolId, "2330");
    EXPECT_STREQ(r->statusMessage, "Order accepted");
    EXPECT_EQ(r->volume, 3000);
    EXPECT_EQ(r->milliseconds, 250);
    EXPECT_EQ(asked, std::vector<CString>{CString("BRK")});

    // A fill taken at once (0x478 kind 10), and a fill switched off by the user's setting.
    record.m_strInstData = StockReport("02", "A0001", "1000").c_str();
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record)), 1);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open.back()->m_report->flags, static_cast<unsigned>(ACT_FILL));
    EXPECT_EQ(open.back()->m_report->filledVolume, 1000);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 1);
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(open.size(), 2u);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);

    // Records that are no reports: the text channel's and the order channel's own records, a
    // report of another header kind, a wrong message kind, no record.
    const std::string notReports[] = {
        "3\x06PUSH\x07" "4\x06user\x05" "1\x06" "7\x07" "5\x06text\x07" "13\x06hello",
        "3\x06PUSH\x07" "4\x06" "B01-A123\x05" "1\x06" "8\x07" "5\x06order\x07" "6\x06" "A0002\x07" "7\x06" "2330",
        "1\x06" "3\x07" "5\x06" "3\x05" "1\x06" "01",
        "1\x06" "2\x05" "1\x06" "01",             // a report header without its type
        "4\x06" "A0001\x07" "5\x06" "3\x05" "1\x06" "01",  // nor its kind
        "1\x06" "2\x07" "5\x06" "3\x05",           // no body
    };
    const int before = wnd.Shown();
    for (const std::string& text : notReports) {
      record.m_strInstData = text.c_str();
      EXPECT_FALSE(wnd.OnTradeMsg(10, &record)) << text;
      // The 0x478 path drops them too, without a sound.
      EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record)), 0) << text;
    }
    // A report of a type this program does not know is taken on the 0x478 path and shows nothing.
    record.m_strInstData = "1\x06" "2\x07" "5\x06" "7\x05" "1\x06" "01";
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_FALSE(wnd.OnTradeMsg(10, &record));
    EXPECT_FALSE(wnd.OnTradeMsg(5, &record));
    EXPECT_FALSE(wnd.OnTradeMsg(10, nullptr));
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 7, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 10, 0), 0);
    PumpUntil([] { return true; });
    EXPECT_EQ(wnd.Shown(), before);
    EXPECT_EQ(open.size(), 2u);

    // A fixed-width line (0x478 kind 5): an order report; an unknown type is taken and shows nothing.
    std::string line(120, ' ');
    line.replace(0, 4, "0301");
    line.replace(15, 5, "A0003");
    line.replace(22, 4, "2330");
    line.replace(37, 1, "S");
    line.replace(38, 8, "00002000");
    record.m_strInstData = line.c_str();
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 5, reinterpret_cast<LPARAM>(&record)), 1);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_STREQ(open.back()->m_report->orderNo, "A0003");
    EXPECT_EQ(open.back()->m_report->side, 'S');
    // Foreign lines: the first form shows in the second foreign layout, the later form (its
    // marker 1) in the first.
    for (const auto& [form, alt] : {std::pair{"01", false}, std::pair{"05", true}, std::pair{"02", false}}) {
      std::string f(210, ' ');
      const bool later = std::string(form) == "05", second = std::string(form) == "02";
      f.replace(0, 2, form);
      f.replace(16, 2, "01");
      f.replace(later ? 38 : 30, 5, "F0001");
      f.replace(later ? 93 : second ? 78 : 77, 1, "B");
      f.replace(later ? 94 : second ? 79 : 78, 4, "AAPL");
      f.replace(later ? 67 : 52, 11, "00000000010");
      record.m_strInstData = f.c_str();
      const size_t had = open.size();
      EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 5, reinterpret_cast<LPARAM>(&record)), 1) << form;
      ASSERT_EQ(open.size(), had + 1) << form;
      EXPECT_EQ(open.back()->m_report->marketKind, 4) << form;
      EXPECT_EQ(open.back()->m_report->altLayout, alt) << form;
    }
    record.m_strInstData = "77 unknown";
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 5, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(open.size(), 6u);
    record.m_strInstData = "";
    EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 5, reinterpret_cast<LPARAM>(&record)), 0);

    // What is queued when the window goes is dropped with it.
    record.m_strInstData = StockReport("01", "A0004", "10").c_str();
    EXPECT_TRUE(wnd.QueueReport(record));
    wnd.DestroyWindow();
    PumpUntil([] { return true; });
    EXPECT_EQ(open.size(), 6u);
    EXPECT_FALSE(wnd.QueueReport(record)) << "no window";
  }
  GetSessionPopups().DestroyAll();
  session.DestroyWindow();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

// A report sounds when the program carries its edition tag and the user's setting asks for it, at
// most once a second on each road: the queued reports and the messages 0x478 keep their own last
// sound.
TEST(PushReports, ReportsSoundAtMostOnceASecondOnEachRoad) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  {
    CActReportNotifyWnd wnd;
    wnd.m_book = [](const CString&) {
      ActReportBook b;
      CActReportInfo fill;
      fill.Code = 2;
      fill.Flags = 0x04;
      b.Add(1, fill);
      return b;
    };
    int played = 0;
    DWORD now = 0;
    bool tagged = true;
    wnd.m_playSound = [&played] { ++played; };
    wnd.m_tick = [&now] { return now; };
    wnd.m_editionTag = [&tagged] { return tagged ? TRUE : FALSE; };
    ASSERT_TRUE(wnd.Create(session.GetSafeHwnd(), nullptr));
    CUserSettings& s = GetUserSettings();
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 0);  // no pop-ups: the sound does not depend on them
    CMsgSymbol fill;
    fill.m_strInstData = StockReport("02", "A0001", "1000").c_str();
    CMsgSymbol unknown;
    unknown.m_strInstData = "77 unknown";
    CMsgSymbol none;
    none.m_strInstData = "no report";
    enum Road { kQueued, kMessage, kFixed, kNone };
    struct Case {
      DWORD tick;
      int sound;
      Road road;
      bool plays;
      bool tagged = true;  // the program carries its edition tag
    } cases[] = {
        {5000, 1, kMessage, true},  {5500, 1, kMessage, false},  // within the second
        {5600, 1, kQueued, true},                                // the other road has its own
        {6001, 1, kMessage, true},  {6100, 1, kQueued, false},   {9000, 0, kMessage, false},  // switched off
        {12000, 1, kFixed, true},                                // a taken line of a type unknown
        {20000, 1, kNone, false},                                // a record that is no report
        {21500, 1, kQueued, true},
        {30000, 1, kMessage, false, false}, {31500, 1, kQueued, false, false},  // an edition without its tag
    };
    for (const Case& c : cases) {
      now = c.tick;
      tagged = c.tagged;
      s.SetLoginOption(LOGIN_OPT_ACTREPORT_SOUND, c.sound);
      const int before = played, shown = wnd.Shown();
      switch (c.road) {
        case kQueued:
          ASSERT_TRUE(wnd.QueueReport(fill));
          ASSERT_TRUE(PumpUntil([&] { return wnd.Shown() > shown; }));
          break;
        case kMessage: wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&fill)); break;
        case kFixed: wnd.SendMessage(kMsgTradeMessage, 5, reinterpret_cast<LPARAM>(&unknown)); break;
        case kNone: wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&none)); break;
      }
      EXPECT_EQ(played - before, c.plays ? 1 : 0) << c.tick;
    }
    wnd.DestroyWindow();
  }
  session.DestroyWindow();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

// Without a player of its own the window plays the UI resources' report sound (WAVE 825), at once
// and without waiting, cutting short a sound still playing and never falling back to the default.
TEST(PushReports, TheReportSoundIsTheResourceWave825) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  {
    CActReportNotifyWnd wnd;
    wnd.m_editionTag = [] { return TRUE; };
    wnd.m_tick = [] { return DWORD{5000}; };
    wnd.m_book = [](const CString&) {
      ActReportBook b;
      CActReportInfo fill;
      fill.Code = 2;
      fill.Flags = 0x04;
      b.Add(1, fill);
      return b;
    };
    ASSERT_TRUE(wnd.Create(session.GetSafeHwnd(), nullptr));
    std::vector<std::pair<size_t, DWORD>> heard;  // sample bytes (0: stop) and flags
    SetSoundOutput([&heard](const SoundClip* clip, DWORD flags) {
      heard.emplace_back(clip ? clip->size : 0, flags);
      return TRUE;
    });
    GetUserSettings().SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 0);
    GetUserSettings().SetLoginOption(LOGIN_OPT_ACTREPORT_SOUND, 1);
    CMsgSymbol fill;
    fill.m_strInstData = StockReport("02", "A0001", "1000").c_str();
    wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&fill));
    SetSoundOutput(nullptr);
    const DWORD flags = SND_RESOURCE | SND_NOWAIT | SND_PURGE | SND_NODEFAULT | SND_ASYNC;
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(size_t{0}, flags));
    EXPECT_GT(heard[1].first, 0u);
    EXPECT_EQ(heard[1].second, flags);
    wnd.DestroyWindow();
  }
  session.DestroyWindow();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

// After the pop-ups, a report the broker's table marks for the trade API (value 32, here the
// cancel) is handed to it, every other report goes to the report lists, and a fill asks for its account's holdings, with the account type that
// the road tells: the order's kind for a queued report, the report type for a message 0x478.
TEST(PushReports, CancelsGoToTheTradeApiAndFillsAskForTheHoldings) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  {
    CActReportNotifyWnd wnd;
    wnd.m_book = [](const CString&) {
      ActReportBook b;
      for (const auto& [code, flags] : {std::pair{1, 0x01}, {2, 0x04}, {4, 0x21}}) {
        CActReportInfo info;
        info.Code = code;
        info.Flags = flags;
        b.Add(1, info);
        b.Add(4, info);
      }
      return b;
    };
    std::vector<std::string> handed;
    std::vector<std::pair<int, int>> refreshed;
    std::vector<std::string> reported;
    std::vector<std::time_t> noticeTimes;
    wnd.m_now = [] { return std::time_t{1700000000}; };
    wnd.m_handOver = [&handed, &noticeTimes](const COrder& o) {
      handed.push_back(std::string(o.OrderNo));
      noticeTimes.push_back(o.NotifyTime);
    };
    wnd.m_report = [&reported, &noticeTimes](const COrder& o) {
      reported.push_back(std::string(o.OrderNo));
      noticeTimes.push_back(o.NotifyTime);
    };
    wnd.m_refreshHoldings = [&refreshed](int service, int type) { refreshed.push_back({service, type}); };
    ASSERT_TRUE(wnd.Create(session.GetSafeHwnd(), nullptr));
    auto fixedLine = [](const char* typeAndCode) {
      std::string line(120, ' ');
      line.replace(0, 4, typeAndCode);
      line.replace(15, 5, "A0009");
      line.replace(22, 4, "2330");
      line.replace(37, 1, "B");
      line.replace(38, 8, "00001000");
      return line;
    };
    enum Road { kQueued, kMessage, kFixed };
    struct Case {
      Road road;
      std::string text;
      bool handedOver;
      int accountType;  // of the holdings asked for; 0 none
    } cases[] = {
        {kQueued, StockReport("04", "A0001", "1000"), true, 0},  // a cancel
        {kQueued, StockReport("02", "A0002", "1000"), false, 1},  // a stock fill: the stock account
        {kQueued, StockReport("01", "A0003", "1000"), false, 0},  // an order report
        {kMessage, StockReport("02", "A0004", "1000"), false, 1},  // report type 3: stock
        {kFixed, fixedLine("0302"), false, 1},                      // line type 3: stock
        {kFixed, fixedLine("0602"), false, 4},                      // line type 6: other
    };
    CMsgSymbol record;
    record.m_nOwner = 2;
    for (const Case& c : cases) {
      handed.clear();
      reported.clear();
      refreshed.clear();
      record.m_strInstData = c.text.c_str();
      const int shown = wnd.Shown();
      switch (c.road) {
        case kQueued:
          ASSERT_TRUE(wnd.QueueReport(record));
          ASSERT_TRUE(PumpUntil([&] { return wnd.Shown() > shown; }));
          break;
        case kMessage: wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record)); break;
        case kFixed: wnd.SendMessage(kMsgTradeMessage, 5, reinterpret_cast<LPARAM>(&record)); break;
      }
      EXPECT_EQ(wnd.Shown(), shown + 1) << c.text;
      EXPECT_EQ(handed.size(), c.handedOver ? 1u : 0u) << c.text;
      EXPECT_EQ(reported.size(), c.handedOver ? 0u : 1u) << "every other report goes to the report lists: " << c.text;
      if (c.accountType == 0) {
        EXPECT_TRUE(refreshed.empty()) << c.text;
      } else {
        EXPECT_EQ(refreshed, (std::vector<std::pair<int, int>>{{2, c.accountType}})) << c.text;
      }
    }
    EXPECT_EQ(noticeTimes, std::vector<std::time_t>(std::size(cases), 1700000005))
        << "every converted report is due for its notice five seconds after it was taken";
    EXPECT_EQ(std::vector<std::string>{"A0001"}, [&] {
      handed.clear();
      record.m_strInstData = StockReport("04", "A0001", "1000").c_str();
      wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record));
      return handed;
    }()) << "the order handed over is the converted report";
    wnd.DestroyWindow();
  }
  GetSessionPopups().DestroyAll();
  session.DestroyWindow();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

// Orders the trade service refused reach the session window as an array: each failed one opens a
// tall pop-up; other orders, other kinds of array and a missing array open none.
TEST(PushReports, AnArrayOfRefusedOrdersOpensTheirPopUps) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  COrder failed, accepted;
  for (COrder* o : {&failed, &accepted}) {
    o->TSID = "BRK";
    o->ProdID = "2330";
    o->BS = 'B';
    o->Vol = 1000;
    o->Price = 575;
  }
  failed.OrderNo = "E0001";
  failed.ReportFlags = ACT_ORDER | ACT_FAILED;
  accepted.ReportFlags = ACT_ORDER;
  CPtrArray orders;
  orders.Add(&accepted);
  orders.Add(&failed);
  const auto& open = GetSessionPopups().ActPopups();
  struct Case {
    WPARAM kind;
    bool withArray;
    size_t shown;
  } cases[] = {{0, true, 1}, {2, true, 1}, {3, true, 0}, {1, false, 0}};
  for (const Case& c : cases) {
    GetSessionPopups().DestroyAll();
    LRESULT r = 0;
    EXPECT_TRUE(SessionNotifyMessage(kMsgOrderErrorArray, c.kind, c.withArray ? reinterpret_cast<LPARAM>(&orders) : 0, &r));
    EXPECT_EQ(r, 1);
    ASSERT_EQ(open.size(), c.shown) << c.kind;
    if (c.shown) EXPECT_STREQ(open.back()->m_report->orderNo, "E0001");
  }
  GetSessionPopups().DestroyAll();
  session.DestroyWindow();
  DisplayShutdown();
}

// A pushed fill carries only its own quantity: the order's ordered and cancelled quantities make
// a complete fill read "filled" and a partial one "partly filled". The trade API's (shares, by
// the account's trade id) come first, also when the fill counts board lots; else what this
// road's own order and cancel reports told; an order nothing is known of keeps the fill as it
// came.
TEST(PushReports, AFillTakesItsOrdersKnownQuantitiesForItsTitle) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  {
    CActReportNotifyWnd wnd;
    wnd.m_serviceTsid = [](int) { return CString("BRK"); };
    wnd.m_book = [](const CString&) {
      ActReportBook b;
      for (const auto& [code, flags] : {std::pair{1, 0x01}, {2, 0x04}, {4, 0x21}}) {
        CActReportInfo info;
        info.Code = code;
        info.Flags = flags;
        b.Add(1, info);
      }
      return b;
    };
    std::vector<std::string> asked;
    wnd.m_orderedOf = [&asked](const COrder& o, const CString& tradeAccount, int* ordered, int* cancelled) {
      asked.push_back(std::string(o.TSID) + "|" + std::string(tradeAccount) + "|" + std::string(o.OrderNo));
      const std::string no(o.OrderNo);
      if (no >= "A0005") return FALSE;
      *ordered = no == "A0001" || no == "A0004" ? 2000 : 3000;
      *cancelled = no == "A0003" ? 1000 : 0;
      return TRUE;
    };
    ASSERT_TRUE(wnd.Create(session.GetSafeHwnd(), nullptr));
    GetUserSettings().SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 2);
    GetUserSettings().SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);
    auto word = [](UINT id) {
      std::string_view text;
      return FindResourceString(id, &text) ? CString(std::string(text).c_str()) : CString();
    };
    struct Case {
      const char* orderNo;
      std::string record;
      int volume, cancelled;
      UINT title;  // 0: no fill
    } cases[] = {
        {"A0001", StockReport("02", "A0001", "2000"), 2000, 0, 37256},                     // all of it
        {"A0002", StockReport("02", "A0002", "2000"), 3000, 0, 37257},                     // a part
        {"A0003", StockReport("02", "A0003", "2000"), 3000, 1000, 37256},                  // the rest cancelled
        {"A0004", StockReport("02", "A0004", "2000") + "\x07" "33\x06" "1", 2, 0, 37256},  // in board lots
        {"A0009", StockReport("02", "A0009", "2000"), 0, 0, 37257},                        // not known
        // The trade API has not told of these yet: this road's order and cancel reports did.
        {"A0006", StockReport("01", "A0006", "3000"), 3000, 0, 0},
        {"A0006", StockReport("02", "A0006", "1000"), 3000, 0, 37257},
        {"A0006", StockReport("04", "A0006", "1000"), 0, 1000, 0},
        {"A0006", StockReport("02", "A0006", "2000"), 3000, 1000, 37256},
        {"A0007", StockReport("01", "A0007", "1000"), 1000, 0, 0},
        {"A0007", StockReport("02", "A0007", "1000"), 1000, 0, 37256},
    };
    CMsgSymbol record;
    record.m_strMsgKey = "A123";
    record.m_strTradeID = "B01-A123";
    const auto& open = GetSessionPopups().ActPopups();
    for (const Case& c : cases) {
      record.m_strInstData = c.record.c_str();
      const size_t had = open.size(), questions = asked.size();
      EXPECT_EQ(wnd.SendMessage(kMsgTradeMessage, 10, reinterpret_cast<LPARAM>(&record)), 1) << c.orderNo;
      ASSERT_EQ(open.size(), had + 1) << c.orderNo;
      const ActReport* r = open.back()->m_report.get();
      EXPECT_EQ(r->volume, c.volume) << c.orderNo;
      EXPECT_EQ(r->cancelledVolume, c.cancelled) << c.orderNo;
      if (c.title == 0) {
        EXPECT_EQ(asked.size(), questions) << "only a fill asks: " << c.orderNo;
        continue;
      }
      ReportContent content;
      ASSERT_TRUE(GetReportContent(r, &content, FALSE));
      EXPECT_EQ(content.title, word(c.title)) << c.orderNo;
      ASSERT_EQ(asked.size(), questions + 1) << c.orderNo;
      EXPECT_EQ(asked.back(), "BRK|B01-A123|" + std::string(c.orderNo));
    }
    wnd.DestroyWindow();
  }
  GetSessionPopups().DestroyAll();
  session.DestroyWindow();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

}  // namespace

// A record that is no report is refused; while the UI thread does not drain, the queue keeps
// every report, however many come, and the window's end empties it.
TEST(PushReports, TheReportQueueKeepsEveryReportUntilItDrains) {
  CWnd session;
  ASSERT_TRUE(StartSession(session));
  {
    CActReportNotifyWnd wnd;
    ASSERT_TRUE(wnd.Create(session.GetSafeHwnd(), nullptr));
    CMsgSymbol record;
    record.m_nOwner = 1;
    record.m_strMsgKey = "B01-A123";
    record.m_strInstData = "1\x06" "2\x07" "5\x06" "9\x05" "4\x06" "A0001";  // report type 9: none
    EXPECT_FALSE(wnd.OnTradeMsg(10, &record));
    EXPECT_EQ(wnd.QueuedCount(), 0u);
    record.m_strInstData = StockReport("01", "A0001", "1000").c_str();
    constexpr size_t kReports = 2500;  // more than any bound a queue might set
    std::thread worker([&] {
      for (size_t i = 0; i < kReports; ++i) wnd.OnTradeMsg(10, &record);
    });
    worker.join();
    EXPECT_EQ(wnd.QueuedCount(), kReports);
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.QueuedCount(), 0u);
  }
  GetSessionPopups().DestroyAll();
  session.DestroyWindow();
  DisplayShutdown();
}
