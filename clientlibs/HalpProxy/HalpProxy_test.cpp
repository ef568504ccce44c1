/*
 * Runs the quote library against an in-process source and checks what its windows, callbacks and
 * look-ups hand back. A test changes the source, pumps the thread's messages so that the library's
 * pending work runs, and then reads the notifications the window procedure has collected in one
 * shared list. Message events and alerts come on another thread instead, so their collectors lock
 * and the test waits on a condition variable. The library's state is global: every test ends with
 * HalpFini while its source is still alive, and clears the shared lists it filled.
 */
#include "clientlibs/HalpProxy/HalpProxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpDBItem.h"
#include "clientlibs/HalpProxy/HalpFixPage.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"

namespace {

// One delivered notification, held by value because the record behind the lParam is gone once the
// window procedure returns.
struct Got {
  HWND hwnd;
  int kind;
  HalpNotifyRecord rec;
  int kindFromHandle;  // what HalpGetNotify tells of the same lParam
};
// Needs no lock: the windows belong to the test's thread, so their procedure runs there, even when
// the push came from another thread.
std::vector<Got> g_got;

// Copies the record twice, straight from the lParam and through HalpGetNotify, and expects the
// same bytes, so each test that receives a notification also checks the handle.
LRESULT CALLBACK RecordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY) {
    // The -1 stays in kindFromHandle when HalpGetNotify refuses the handle; a test that compares
    // the field then fails.
    Got g{h, static_cast<int>(wp), {}, -1};
    std::memcpy(g.rec.data, reinterpret_cast<const void*>(lp), HALP_NOTIFY_SIZE);
    HalpNotifyRecord copy;
    if (HalpGetNotify(lp, copy.data, &g.kindFromHandle)) {
      EXPECT_EQ(0, std::memcmp(copy.data, g.rec.data, HALP_NOTIFY_SIZE));
    }
    g_got.push_back(g);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// The window class is registered once per process, since a second registration of the same name
// would fail. HWND_MESSAGE makes a message-only window, which is never shown.
HWND MakeWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = RecordProc;
    wc.lpszClassName = "HalpTestWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "HalpTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Takes messages for any window of the thread, the library's own included, until the queue is
// empty. Pushes are delivered from here, so a test that expects notifications after a source
// change has to call it first.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

// Reads the list of changed series out of a tick record: the count is the 32-bit value at offset
// 20, the entries are 16-bit from offset 24. With a count of 3 the entries lie at 24, 26 and 28.
std::vector<std::string> Series(const HalpNotifyRecord& r) {
  std::vector<std::string> out;
  for (int i = 0; i < r.GetInt32(20); i++) out.push_back(std::to_string(r.GetInt16(24 + 2 * i)));
  return out;
}

// Gives each test a source of two TSE symbols and one OTC symbol, already set, and two windows
// that are not yet registered: a test picks its receivers with HalpSInit.
class HalpProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    b = src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    c = src.AddSymbol("6488.TWO", "環球晶", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    // A second id for the same symbol; the look-ups must accept it, while notifications still name
    // 6488.TWO.
    src.Info(c).readId = "6488.OT";
    ASSERT_TRUE(HalpSetDataSource(&src));
    w1 = MakeWindow();
    w2 = MakeWindow();
    // Drains what setting the source left in the queue, so that a test counts only the
    // notifications it causes itself.
    Pump();
    g_got.clear();
  }
  void TearDown() override {
    // Must come first: the library lets go of the windows before they are destroyed, and of the
    // source before the fixture's member is destructed.
    HalpFini();
    DestroyWindow(w1);
    DestroyWindow(w2);
    g_got.clear();
  }
  // Returns copies, so a result stays usable after g_got is cleared.
  std::vector<Got> Of(int kind) {
    std::vector<Got> r;
    for (const Got& g : g_got)
      if (g.kind == kind) r.push_back(g);
    return r;
  }
  CHalpTestSource src;
  int a = 0, b = 0, c = 0;
  HWND w1 = nullptr, w2 = nullptr;
};

TEST_F(HalpProxyTest, PushesReachRegisteredWindowsInOrderForSubscribedSymbolsOnly) {
  ASSERT_TRUE(HalpSInit(w1, 1, "app", "text", 3));
  ASSERT_TRUE(HalpSInit(w2, 1, "app", "text", 3));
  EXPECT_TRUE(HalpSInit(w1, 1, "app", "text", 3));  // stays first
  // Covers the parsing too: a lower-case id, a blank after the comma and an unknown symbol. Two of
  // the three names end up subscribed.
  int h = HalpAddQuote("2330.tw, 2317.TW,unknown.XX", 1, 1);
  ASSERT_GT(h, 0);
  EXPECT_EQ(2u, src.Subscribed().size());

  src.Deal(a, 32400, 58600, 5);
  src.Deal(c, 32400, 50100, 1);  // not subscribed: dropped
  src.Book(b, 14950, 10, 15000, 20);
  Pump();
  // Two symbols times two windows. Both windows get the 2330 record before either gets that of
  // 2317, and the second HalpSInit of w1 added no further delivery.
  ASSERT_EQ(4u, g_got.size());
  EXPECT_EQ(w1, g_got[0].hwnd);
  EXPECT_EQ(w2, g_got[1].hwnd);
  EXPECT_EQ(HALPS_SYMBOLTICK, g_got[0].kind);
  EXPECT_EQ(HALPS_SYMBOLTICK, g_got[0].kindFromHandle);
  EXPECT_STREQ("2330.TW", g_got[0].rec.Symbol());
  EXPECT_EQ((std::vector<std::string>{"1", "54", "50", "51", "3"}), Series(g_got[0].rec));
  EXPECT_STREQ("2317.TW", g_got[2].rec.Symbol());
  EXPECT_EQ((std::vector<std::string>{"3"}), Series(g_got[2].rec));

  // Replace semantics: 2317 leaves, 6488 (by its read id) joins.
  g_got.clear();
  // The handle stays the same while its list is replaced, so 2317 loses its only holder and its
  // next deal is dropped. The two notifications below are one symbol times two windows.
  ASSERT_TRUE(HalpUpdateQuote(h, "2330.TW,6488.OT", 1, 1));
  src.Deal(b, 32401, 15000, 1);
  src.Deal(c, 32401, 50200, 1);
  Pump();
  ASSERT_EQ(2u, g_got.size());
  EXPECT_STREQ("6488.TWO", g_got[0].rec.Symbol());

  g_got.clear();
  ASSERT_TRUE(HalpRemoveQuote(h, 1, 1));
  EXPECT_FALSE(HalpRemoveQuote(h, 1, 1));
  src.Deal(a, 32402, 58700, 1);
  Pump();
  EXPECT_TRUE(g_got.empty());
  EXPECT_TRUE(src.Subscribed().empty());

  EXPECT_TRUE(HalpSFini());
  HalpAddQuote("2330.TW", 1, 1);
  src.Deal(a, 32403, 58700, 1);
  Pump();
  EXPECT_TRUE(g_got.empty());  // no window registered any more
}

// New opening bid/ask figures are told with the series that carry them (a stock's 8, an
// index-like symbol's 2); other changes of the quote, its other figures among them, list neither.
TEST_F(HalpProxyTest, NewOpeningFiguresListTheirSeries) {
  ASSERT_TRUE(HalpSInit(w1, 1, "app", "text", 3));
  ASSERT_GT(HalpAddQuote("2330.TW", 1, 1), 0);
  Pump();
  QuoteFigures f;
  f.openBidVolume = 2000;
  f.openAskVolume = 1000;
  // The cases build on each other through f, which keeps its earlier values. In the third case the
  // opening volumes are still 2000 and 1000 and only basis differs, so the opening series must not
  // be listed again. Reordering the cases changes what they test.
  const struct {
    const char* what;
    std::function<void()> change;
    bool opening;
  } cases[] = {
      {"opening volumes", [&] { src.Figures(a, f); }, true},
      {"a deal", [&] { src.Deal(a, 32400, 58600, 5); }, false},
      {"another figure", [&] { f.basis = 12; src.Figures(a, f); }, false},
      {"the orders behind them", [&] { f.openBidOrders = 7; src.Figures(a, f); }, true},
  };
  for (const auto& c : cases) {
    g_got.clear();
    c.change();
    Pump();
    // Exactly one tick notification per case, so the series read below belong to that change
    // alone.
    const std::vector<Got> got = Of(HALPS_SYMBOLTICK);
    ASSERT_EQ(1u, got.size()) << c.what;
    const std::vector<std::string> series = Series(got[0].rec);
    const bool listed = std::count(series.begin(), series.end(), "8") == 1 && std::count(series.begin(), series.end(), "2") == 1;
    EXPECT_EQ(c.opening, listed) << c.what;
  }
}

TEST_F(HalpProxyTest, OverlappingListsKeepASymbolWhileOneHoldsIt) {
  HalpSInit(w1, 1, "", "", 0);
  int h1 = HalpAddQuote("2330.TW,2317.TW", 1, 1);
  int h2 = HalpAddQuote("2330.TW", 1, 1);
  EXPECT_EQ(0, HalpAddQuote("nothing.XX,,", 1, 1));
  EXPECT_FALSE(HalpUpdateQuote(999, "2330.TW", 1, 1));
  // 2317 was held by h1 alone and goes; 2330 is still held by h2. Of the two deals that follow,
  // one arrives.
  HalpRemoveQuote(h1, 1, 1);
  src.Deal(a, 32400, 58600, 1);
  src.Deal(b, 32400, 15000, 1);
  Pump();
  ASSERT_EQ(1u, g_got.size());
  EXPECT_STREQ("2330.TW", g_got[0].rec.Symbol());
  HalpUpdateQuote(h2, "", 1, 1);  // an empty text empties the list
  EXPECT_TRUE(src.Subscribed().empty());
  // An emptied list keeps its handle, which is why removing it still succeeds.
  EXPECT_TRUE(HalpRemoveQuote(h2, 1, 1));
}

TEST_F(HalpProxyTest, BurstsMergeIntoOneNotificationAndKeepEveryDeal) {
  HalpSInit(w1, 1, "", "", 0);
  HalpAddQuote("2330.TW", 1, 1);
  // The source pushes from its own thread while the UI thread is busy.
  std::thread t([&] {
    // Each deal has volume 1 and its own second, so afterwards the running total of the last tick
    // is 500 and tick i carries the time 32400 + i.
    for (int i = 0; i < 500; i++) src.Deal(a, 32400 + i, 58500 + (i % 10) * 50, 1);
  });
  // Joining before the pump puts all 500 pushes ahead of the first delivery; otherwise the UI
  // thread could take some early and the count of one would depend on timing.
  t.join();
  Pump();
  ASSERT_EQ(1u, g_got.size());
  // Acquire takes a reference on the symbol's entry, which the test has to give back with Unref.
  HalpSymbolData* d = CHalpCore::Get().Acquire(CHalpCore::Get().Find("2330.TW"));
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(500, d->ticks.Size());
  EXPECT_EQ(500, d->snap.tickCount);
  for (int i = 0; i < 500; i++) ASSERT_EQ(32400 + i, d->ticks[i].Time());
  EXPECT_EQ(500, int64_t{d->ticks[499].totalVolume});  // a copy: the member is packed
  CHalpCore::Get().Unref(d);
}

TEST_F(HalpProxyTest, NotificationHandleIsOnlyValidDuringTheCall) {
  HalpNotifyRecord r;
  int kind = -1;
  // The address is that of a real record, but not of one being delivered, so it is refused just as
  // 0 is, and kind keeps its -1.
  EXPECT_FALSE(HalpGetNotify(reinterpret_cast<LPARAM>(&r), r.data, &kind));
  EXPECT_FALSE(HalpGetNotify(0, r.data, &kind));
  EXPECT_EQ(-1, kind);
}

TEST_F(HalpProxyTest, NewDayStartsTheSeriesAgainAndTellsTheExchange) {
  HalpSInit(w1, 1, "", "", 0);
  HalpAddQuote("2330.TW,6488.TWO", 1, 1);
  src.Deal(a, 32400, 58600, 3);
  src.Deal(c, 32400, 50100, 1);
  Pump();
  g_got.clear();
  // Only the TSE changes its day. 2330 drops its old tick and takes the last price, 58600, as the
  // new reference; 6488 trades on the OTC exchange and keeps its tick.
  src.NewDay(QUOTE_EXCH_TSE, 20240604);
  src.Deal(a, 32400, 58700, 2);
  Pump();
  ASSERT_EQ(1u, Of(HALPS_EXCHCHANGE).size());
  EXPECT_EQ(QUOTE_EXCH_TSE, Of(HALPS_EXCHCHANGE)[0].rec.GetInt16(0));
  // Both symbols are subscribed, yet only the one on the changed exchange is reset.
  ASSERT_EQ(1u, Of(HALPS_TICKRESET).size());
  HalpSymbolData* d = CHalpCore::Get().Acquire(CHalpCore::Get().Find("2330.TW"));
  EXPECT_EQ(1, d->ticks.Size());
  EXPECT_EQ(58700, d->ticks[0].price);
  EXPECT_EQ(20240604, d->snap.tradeDate);
  EXPECT_EQ(58600, d->snap.reference);
  CHalpCore::Get().Unref(d);
  d = CHalpCore::Get().Acquire(CHalpCore::Get().Find("6488.TWO"));
  EXPECT_EQ(1, d->ticks.Size());  // another exchange keeps its day
  CHalpCore::Get().Unref(d);
}

// A new day grows the trading-day lists read of the exchange's symbols: kind 8 names each such
// symbol and the list's type; a symbol whose list nobody read, or of another exchange, is not told.
TEST_F(HalpProxyTest, NewDayTellsOfTheTradingDayListsRead) {
  HalpSInit(w1, 1, "", "", 0);
  std::vector<HalpDBRecord> recs;
  // Three reads, of which only the first qualifies for the notification: the second is of a symbol
  // on another exchange, the third is of another list type.
  ASSERT_TRUE(HalpGetDBRecords("2330.TW", HALP_DBTYPE_TRADINGDAYS, &recs));
  ASSERT_TRUE(HalpGetDBRecords("6488.TWO", HALP_DBTYPE_TRADINGDAYS, &recs));
  ASSERT_TRUE(HalpGetDBRecords("2317.TW", 3, &recs));
  Pump();
  g_got.clear();
  src.NewDay(QUOTE_EXCH_TSE, 20240604);
  Pump();
  ASSERT_EQ(1u, Of(HALPS_DBDATA).size());
  EXPECT_STREQ("2330.TW", Of(HALPS_DBDATA)[0].rec.Symbol());
  EXPECT_EQ(HALP_DBTYPE_TRADINGDAYS, Of(HALPS_DBDATA)[0].rec.GetInt16(20));
}

TEST_F(HalpProxyTest, TableAndStatusNotifications) {
  HalpSInit(w1, 1, "", "", 0);
  // Adding the symbol to the source tells the library nothing by itself; the table event makes it
  // read the table again.
  src.AddSymbol("2454.TW", "聯發科", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
  src.Event(QUOTE_EVENT_TABLE, 0, 0);
  src.Event(QUOTE_EVENT_STATUS, 0, 0);
  Pump();
  ASSERT_EQ(1u, Of(HALPS_EXCHSYMBOLCHANGE).size());
  const HalpNotifyRecord r = Of(HALPS_EXCHSYMBOLCHANGE)[0].rec;
  EXPECT_EQ(1, r.GetInt32(HALP_SYMCHANGE_COUNT));
  // Symbols in this record are fields of 19 bytes filled up with blanks, not zero-terminated
  // strings, hence the comparison by length.
  EXPECT_EQ(0, std::memcmp(r.data + HALP_SYMCHANGE_SYMBOLS, "2454.TW            ", 19));
  EXPECT_EQ(QUOTE_EXCH_TSE, r.GetInt16(HALP_SYMCHANGE_EXCH));
  EXPECT_EQ(1, r.GetInt32(HALP_SYMCHANGE_TYPE));
  ASSERT_EQ(1u, Of(HALPS_STATUS).size());
  EXPECT_EQ(HALP_STATUS_DOWN, Of(HALPS_STATUS)[0].rec.GetInt32(0));
  ASSERT_NE(nullptr, CHalpCore::Get().Find("2454.TW"));

  // New groups of one type: the symbol groups changed, and the group of that type by name.
  g_got.clear();
  src.SetGroups({QuoteGroupInfo{1, "24", "半導體業", {0}}});
  src.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  ASSERT_EQ(1u, Of(HALPS_GROUPTYPECHANGE).size());
  EXPECT_EQ(1, Of(HALPS_GROUPTYPECHANGE)[0].rec.GetInt16(0));
  ASSERT_EQ(1u, Of(HALPS_GROUPCHANGE).size());
  EXPECT_STREQ(ACP("產業類股"), reinterpret_cast<const char*>(Of(HALPS_GROUPCHANGE)[0].rec.data + 2));
  // The second table event brought groups but no new symbol, so no symbol change may be reported.
  EXPECT_TRUE(Of(HALPS_EXCHSYMBOLCHANGE).empty());

  // Taking the source away tells the windows, synchronously.
  g_got.clear();
  // No pump follows on purpose: the windows must have been told by the time the call returns.
  HalpSetDataSource(nullptr);
  ASSERT_EQ(1u, g_got.size());
  EXPECT_EQ(HALP_STATUS_DOWN, g_got[0].rec.GetInt32(0));
  EXPECT_EQ(nullptr, CHalpCore::Get().Find("2330.TW"));
}

TEST_F(HalpProxyTest, OrderQueueChangeNamesBothSeries) {
  HalpSInit(w1, 1, "", "", 0);
  HalpAddQuote("2330.TW", 1, 1);
  // One change of the source becomes two notifications, the bid series first and then the ask
  // series.
  src.Queue(a, 58500, {5, 10, 1});
  Pump();
  ASSERT_EQ(2u, Of(HALPS_SYMBOLTICKLISTCHANGE).size());
  EXPECT_EQ(HALP_SERIES_QUEUEBID, Of(HALPS_SYMBOLTICKLISTCHANGE)[0].rec.GetInt16(20));
  EXPECT_EQ(HALP_SERIES_QUEUEASK, Of(HALPS_SYMBOLTICKLISTCHANGE)[1].rec.GetInt16(20));
  HalpSymbolData* d = CHalpCore::Get().Acquire(CHalpCore::Get().Find("2330.TW"));
  EXPECT_EQ((std::vector<uint32_t>{5, 10, 1}), d->queue[0].volumes);
  CHalpCore::Get().Unref(d);
}

// A symbol whose dealers quote before anybody subscribes (a bond's window that opened in the
// session): the entry's first read tells the windows of its list, as a later read does.
TEST_F(HalpProxyTest, TheFirstReadOfAnEntryTellsOfItsLists) {
  HalpSInit(w1, 1, "", "", 0);
  QuoteBrokerQueue q;
  q.bid.push_back(QuoteBrokerLevel{58400, 3, {1, 2}});
  q.ask.push_back(QuoteBrokerLevel{58600, 1, {7}});
  src.Brokers(a, q);
  Pump();
  // Drops whatever the push itself caused before the subscription, so a broker notification seen
  // below can only stem from the entry's first read.
  g_got.clear();
  ASSERT_GT(HalpAddQuote("2330.TW", 1, 1), 0);
  Pump();
  std::vector<int> series;
  for (const Got& g : Of(HALPS_SYMBOLTICKLISTCHANGE))
    if (std::string(g.rec.Symbol()) == "2330.TW") series.push_back(g.rec.GetInt16(20));
  EXPECT_EQ(std::vector<int>{HALP_SERIES_BROKER}, series);
  HalpSymbolData* d = CHalpCore::Get().Acquire(CHalpCore::Get().Find("2330.TW"));
  ASSERT_NE(nullptr, d);
  EXPECT_FALSE(d->brokers.empty());
  CHalpCore::Get().Unref(d);
}

TEST_F(HalpProxyTest, BackFillReportsProgressInStepsAndCanBeAborted) {
  HalpSInit(w1, 1, "", "", 0);
  std::string list;
  // None of these 150 names is in the source; the fill still counts them all in its total.
  for (int i = 0; i < 150; i++) list += (i ? "," : "") + std::string("S") + std::to_string(i) + ".TW";
  int h = 0;
  ASSERT_TRUE(HalpBackProcAllItems(list.c_str(), &h));
  // An empty list is refused, and the fill already running is not disturbed by the attempt.
  EXPECT_FALSE(HalpBackProcAllItems("", nullptr));
  Pump();
  std::vector<Got> p = Of(HALPS_BACKPROC);
  ASSERT_EQ(3u, p.size());
  // Each row is total, done, handle and finished, read at offsets 0, 4, 8 and 12. Steps take 64
  // symbols: 64, 128, then the remaining 22 to reach 150, where finished turns 1.
  int want[3][4] = {{150, 64, h, 0}, {150, 128, h, 0}, {150, 150, h, 1}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 4; k++) EXPECT_EQ(want[i][k], p[i].rec.GetInt32(4 * k)) << i << "," << k;

  g_got.clear();
  ASSERT_TRUE(HalpBackProcAllItems(list.c_str(), &h));
  // The steps run only from the message loop, so aborting before the pump means that none has run
  // and no progress may be reported.
  EXPECT_TRUE(HalpBackProcAbort(h));
  EXPECT_FALSE(HalpBackProcAbort(h));
  Pump();
  EXPECT_TRUE(Of(HALPS_BACKPROC).empty());
}

TEST_F(HalpProxyTest, MsgDataNotifyArrivesAsKind49) {
  HalpSInit(w1, 1, "", "", 0);
  HalpAddMsgDataNotify(6, 0);
  Pump();
  ASSERT_EQ(1u, Of(HALPS_MSGDATA).size());
  EXPECT_EQ(6, Of(HALPS_MSGDATA)[0].rec.GetInt16(0));
}

// Other threads (the quote feed's, a data manager's) ask for it too: every value they ask for
// arrives on the UI thread, none lost or doubled, each thread's in its order.
TEST_F(HalpProxyTest, MsgDataNotifyMayBeAskedForFromOtherThreads) {
  HalpSInit(w1, 1, "", "", 0);
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; t++)
    threads.emplace_back([t] {
      // Thread t sends 1000 * (t + 1) + i, that is 1000 to 1199, 2000 to 2199 and 3000 to 3199.
      // Value and sender can be told apart, and all of them fit the 16-bit field of the record.
      for (int i = 0; i < kPerThread; i++) HalpAddMsgDataNotify(1000 * (t + 1) + i, 0);
    });
  for (std::thread& th : threads) th.join();
  Pump();
  const std::vector<Got> got = Of(HALPS_MSGDATA);
  ASSERT_EQ(3u * kPerThread, got.size());
  int next[3] = {0, 0, 0};
  for (const Got& g : got) {
    // Recovers the sender from the value: 2005 / 1000 - 1 gives thread 1.
    const int v = g.rec.GetInt16(0), t = v / 1000 - 1;
    ASSERT_TRUE(t >= 0 && t < 3) << v;
    // Comparing with the next value due from that thread catches a lost, a doubled and a swapped
    // value alike; the threads may interleave freely.
    EXPECT_EQ(1000 * (t + 1) + next[t], v);
    next[t]++;
  }
}

// Guards the event list and the thread id, which the library's thread writes and the test reads.
std::mutex g_evMutex;
std::condition_variable g_evCv;
std::vector<std::pair<int, std::string>> g_events;
std::thread::id g_evThread;
// Copies the data during the call, with its length rather than up to a zero, so that a message
// with a zero byte inside arrives whole.
int OnEvent(int e, const void* data, int len) {
  std::lock_guard<std::mutex> lk(g_evMutex);
  g_events.emplace_back(e, std::string(static_cast<const char*>(data), len));
  g_evThread = std::this_thread::get_id();
  g_evCv.notify_all();
  return 1;
}

TEST_F(HalpProxyTest, MessageEventsRunOnTheLibrarysOwnThread) {
  ASSERT_TRUE(HalpAddMsgEvent(OnEvent));
  EXPECT_FALSE(HalpAddMsgEvent(OnEvent));
  src.Message(0, "relogin");
  src.Message(2, std::string("a\0b", 3));
  {
    std::unique_lock<std::mutex> lk(g_evMutex);
    // The predicate also covers events that came before the wait began; a plain wait would miss
    // their signal and hang.
    g_evCv.wait(lk, [] { return g_events.size() == 2; });
    EXPECT_EQ(0, g_events[0].first);
    EXPECT_EQ("relogin", g_events[0].second);
    EXPECT_EQ(std::string("a\0b", 3), g_events[1].second);
    EXPECT_NE(std::this_thread::get_id(), g_evThread);
  }
  // Called after the block above has released g_evMutex, which a running callback may still need.
  // Once the removal returns no callback writes any more, so the list is cleared without the lock.
  EXPECT_TRUE(HalpRemoveMsgEvent(OnEvent));
  EXPECT_FALSE(HalpRemoveMsgEvent(OnEvent));
  g_events.clear();
}

std::mutex g_alertMutex;
std::condition_variable g_alertCv;
std::vector<HalpAlertTSRecord> g_alerts;
// Keeps a copy of the record, as the pointer holds only during the callback.
void OnAlert(const HalpAlertTSRecord* r) {
  std::lock_guard<std::mutex> lk(g_alertMutex);
  g_alerts.push_back(*r);
  g_alertCv.notify_all();
}

// The time-and-sales alert symbols are counted per symbol: the source hears of a symbol when
// its first holder comes and its last goes, and a new source is asked for the symbols still on.
// The source's records come back through the alert callbacks.
TEST_F(HalpProxyTest, TimeSalesAlertSymbolsAreCountedAndTheirRecordsReachTheCallbacks) {
  using Call = std::tuple<int, std::string, bool>;
  // Picks the alert requests out of everything the source was asked for. Each call is the callback
  // kind, the symbol, and whether it is switched on or off.
  auto alertCalls = [](CHalpTestSource& s) {
    std::vector<Call> out;
    for (const Call& c : s.CallBackCalls())
      if (std::get<0>(c) == QUOTE_CALLBACK_TSALERT) out.push_back(c);
    return out;
  };
  EXPECT_FALSE(HalpAddAlertTS(""));
  ASSERT_TRUE(HalpAddAlertTS("2330.TW,2317.TW"));
  ASSERT_TRUE(HalpAddAlertTS("2330.TW"));
  // 2330 goes from two holders to one and stays on; 2317 goes from one to none. The source
  // therefore hears two switch-ons and a single switch-off.
  ASSERT_TRUE(HalpRemoveAlertTS("2330.TW,2317.TW"));
  EXPECT_EQ((std::vector<Call>{{2, "2330.TW", true}, {2, "2317.TW", true}, {2, "2317.TW", false}}), alertCalls(src));

  CHalpTestSource other;
  other.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  // Changing the source moves the symbol still held: the old source is told to stop 2330 and the
  // new one to start it. The holder counts survive the change.
  ASSERT_TRUE(HalpSetDataSource(&other));
  EXPECT_EQ((std::vector<Call>{{2, "2330.TW", true}}), alertCalls(other));
  EXPECT_EQ(Call(2, "2330.TW", false), alertCalls(src).back());

  ASSERT_TRUE(HalpAddAlertTSEvent(OnAlert));
  QuoteTSAlert rec;
  rec.exchId = QUOTE_EXCH_TSE;
  std::memcpy(rec.code, "2330              ", sizeof rec.code);
  rec.reference = 58500;
  rec.price = 59000;
  rec.time = 36000;
  // The message carries the raw bytes of the record, so its length is what tells a record from
  // something else.
  other.Message(QUOTE_EVENT_TSALERT, std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
  // Sent between two good records, so the wait for two alerts also shows that the library goes on
  // after dropping it.
  other.Message(QUOTE_EVENT_TSALERT, "short");  // another length is no record
  other.Message(QUOTE_EVENT_TSALERT, std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
  {
    std::unique_lock<std::mutex> lk(g_alertMutex);
    g_alertCv.wait(lk, [] { return g_alerts.size() == 2; });
    EXPECT_EQ(1, g_alerts[0].nExchID);
    EXPECT_EQ(0, std::memcmp(g_alerts[0].szCode, "2330 ", 5));
    EXPECT_EQ(58500, g_alerts[0].nReference);
    EXPECT_EQ(59000, g_alerts[0].nPrice);
    EXPECT_EQ(36000, g_alerts[0].nTime);
  }
  EXPECT_TRUE(HalpRemoveAlertTSEvent(OnAlert));
  g_alerts.clear();
  ASSERT_TRUE(HalpRemoveAlertTS("2330.TW"));
  EXPECT_EQ(Call(2, "2330.TW", false), alertCalls(other).back());
  // The second source is a local of this test and dies before TearDown runs, so the library has to
  // let go of it here.
  HalpFini();
}

TEST_F(HalpProxyTest, RecordsOfTheSymbolTable) {
  HalpBaseAttr* recs = nullptr;
  int n = 0;
  ASSERT_TRUE(HalpGetBaseAttrs("2317.TW,none.XX,2330.TW", &recs, &n, 1));
  ASSERT_EQ(2, n);
  EXPECT_STREQ("2317.TW", recs[0].info.szSymbol);
  EXPECT_EQ(QUOTE_EXCH_TSE, recs[0].info.nExchID);
  EXPECT_STREQ(ACP("鴻海"), recs[0].info.szName);
  EXPECT_EQ(1000, recs[1].nLotSize);
  EXPECT_EQ(9001330, recs[1].nTradeTime[0]);
  delete[] recs;
  EXPECT_FALSE(HalpGetBaseAttrs("none.XX", &recs, &n, 1));
  // A failed call overwrites the pointer, which still held the array freed above, with NULL.
  EXPECT_EQ(nullptr, recs);
  EXPECT_EQ(0, n);

  HalpExchInfo* ex = nullptr;
  ASSERT_TRUE(HalpGetExch(&ex, &n, 1));
  ASSERT_EQ(3, n);
  // Reads the second exchange by byte offsets, which pins the record layout itself: 184 bytes per
  // record, with the id at 0, the short text at 2, the name at 5 and a flag at 56. Reading the
  // members by name would not notice a shifted field.
  const BYTE* raw = reinterpret_cast<const BYTE*>(ex);
  EXPECT_EQ(QUOTE_EXCH_OTC, *reinterpret_cast<const int16_t*>(raw + 184));
  EXPECT_STREQ("OT", reinterpret_cast<const char*>(raw + 184 + 2));
  EXPECT_STREQ(ACP("櫃買中心"), reinterpret_cast<const char*>(raw + 184 + 5));
  EXPECT_EQ(1, *reinterpret_cast<const int32_t*>(raw + 184 + 56));  // offered
  delete[] ex;

  // A quote request buffer: symbol, header, room.
  const int L = static_cast<int>(sizeof(QuoteSnapshot)), entry = L + 127;
  // An entry is 19 bytes of symbol, a header, and room for the snapshot starting at offset 127.
  // The second symbol's snapshot therefore lies at entry + 127.
  std::vector<BYTE> buf(2 * entry, 0);
  const char* ids[2] = {"2330.TW", "2317.TW"};
  for (int i = 0; i < 2; i++) {
    std::memset(&buf[i * entry], ' ', 19);
    std::memcpy(&buf[i * entry], ids[i], std::strlen(ids[i]));
    HalpQuoteAttr h{};
    h.nDataLength = L;
    std::memcpy(&buf[i * entry + 19], &h, sizeof(h));
  }
  // Nobody has subscribed 2317 here, and its snapshot must show the new price all the same.
  src.Deal(b, 32400, 15050, 2);
  ASSERT_TRUE(HalpGetQuote(buf.data(), static_cast<int>(buf.size()), 2, ""));
  QuoteSnapshot s;
  std::memcpy(&s, &buf[entry + 127], sizeof(s));
  EXPECT_EQ(15050, s.last);
  // With one byte less the last entry no longer fits, and the whole request fails.
  EXPECT_FALSE(HalpGetQuote(buf.data(), static_cast<int>(buf.size()) - 1, 2, ""));  // too small
}

// The search finds ids (and read ids) and names by their beginning, whatever the case of ASCII
// letters, in table order; a trail byte of a Chinese character is no letter.
TEST(HalpFindSymbolTest, FindsIdsAndNamesByTheirBeginning) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("2303.TW", "聯電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000);
  src.AddSymbol("0050.TW", "台灣50", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  src.AddSymbol("1101.TW", "出光", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4000);
  int tsm = src.AddSymbol("TSM.US", "tsmc adr", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  src.Info(tsm).readId = "TSMADR.US";
  ASSERT_TRUE(HalpSetDataSource(&src));
  // In Big5, 台 is A5 78 and 出 is A5 58; the second bytes are the letters x and X. Folding case
  // byte by byte would make the two characters equal, so the search has to step over whole
  // characters.
  struct Case {
    const char* text;
    int limit;
    std::vector<std::string> ids;
  } cases[] = {
      {"23", -1, {"2330.TW", "2303.TW"}},
      {"2330.tw", -1, {"2330.TW"}},
      {"2330.TWX", -1, {}},
      {"tsm", -1, {"TSM.US"}},          // id, read id and name all match: once
      {"TSMADR", -1, {"TSM.US"}},       // by the read id
      {"TSMC A", -1, {"TSM.US"}},       // by the name
      {ACP("台"), -1, {"2330.TW", "0050.TW"}},  // not 出, whose trail byte is the letter X
      {ACP("出"), -1, {"1101.TW"}},
      {"", -1, {}},
      {"2", 2, {"2330.TW", "2303.TW"}},
  };
  for (const Case& c : cases) {
    SymbolInfo* recs = nullptr;
    // Starts at -1 so that a count the call failed to write shows up as such; the loop below then
    // reads nothing from the null array.
    int n = -1;
    BOOL ok = HalpFindSymbol(c.text, &recs, &n, 0, 0, c.limit);
    std::vector<std::string> got;
    for (int i = 0; i < n; i++) got.push_back(recs[i].szSymbol);
    EXPECT_EQ(ok != FALSE, !c.ids.empty()) << c.text;
    EXPECT_EQ(got, c.ids) << c.text;
    if (!ok) {
      EXPECT_EQ(recs, nullptr);
    }
    delete[] recs;
  }
  // There is no fixture here to do this, and the source is a local that ends with the test.
  HalpFini();
}

// A brokerage's bare code becomes the quote library's id: an id stays, a code takes its market's
// suffix (the first in table order, or the one of the market asked for), and what fits no
// symbol or no buffer leaves the buffer alone.
TEST(HalpKelvoIdTest, ABareCodeTakesItsMarketsSuffix) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  // Begins with 2330 as well, so it shows that a bare code must be followed directly by the market
  // suffix and not merely start the id.
  src.AddSymbol("23300.TW", "other", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  src.AddSymbol("6488.TWO", "GWC", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
  src.AddSymbol("1234.TWO", "OTC one", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  src.AddSymbol("1234.TW", "TSE one", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  struct Case {
    int market;
    const char* code;
    const char* id;  // nullptr: none
  } cases[] = {
      {-1, "2330", "2330.TW"},  {-1, "6488", "6488.TWO"}, {-1, "2330.tw", "2330.TW"},
      {-1, "1234", "1234.TWO"},  // the first in table order
      {QUOTE_EXCH_TSE, "1234", "1234.TW"}, {QUOTE_EXCH_TSE, "6488", nullptr},
      {-1, "233", nullptr},      {-1, "", nullptr},
  };
  for (const Case& c : cases) {
    // The preset text shows whether a failed look-up left the buffer alone.
    char out[20] = "kept";
    EXPECT_EQ(HalpGetKelvoID(c.market, c.code, out, sizeof out) != FALSE, c.id != nullptr) << c.code;
    EXPECT_STREQ(out, c.id ? c.id : "kept") << c.code;
  }
  char small[7] = "kept";
  EXPECT_FALSE(HalpGetKelvoID(-1, "6488", small, sizeof small)) << "6488.TWO needs 9 bytes";
  EXPECT_STREQ(small, "kept");
  // The way back: a known symbol's trade code is its id without the market suffix.
  const struct {
    const char* id;
    const char* code;  // nullptr: none
  } back[] = {{"2330.TW", "2330"}, {"6488.TWO", "6488"}, {"2330.tw", "2330"}, {"9999.TW", nullptr}, {"", nullptr}};
  for (const auto& b : back) {
    char out[20] = "kept";
    EXPECT_EQ(HalpGetTradeID(b.id, out, sizeof out) != FALSE, b.code != nullptr) << b.id;
    EXPECT_STREQ(out, b.code ? b.code : "kept") << b.id;
  }
  // Off by exactly one: the four characters fit, their terminating zero does not, and nothing may
  // be written.
  char four[4] = "kep";
  EXPECT_FALSE(HalpGetTradeID("2330.TW", four, sizeof four)) << "2330 needs 5 bytes";
  HalpFini();
}

}  // namespace

// A symbol's groups come as a header of the group's kind followed by the group itself, kind by
// kind; a symbol of no group has none, an unknown one fails.
TEST(HalpFindSymbolGroupTest, HeaderThenItemPerGroupOfTheSymbol) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.AddSymbol("2303.TW", "聯電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000);
  src.AddSymbol("1101.TW", "台泥", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4000);
  // The lists hold table positions: 0 is 2330, 1 is 2303, and 1101 at position 2 is in none. Type
  // 4 stands before type 1 here so that the result shows an order by kind and not that of the
  // source.
  src.SetGroups({QuoteGroupInfo{4, "TWII", "加權指數", {0, 1}}, QuoteGroupInfo{1, "24", "半導體業", {0, 1}},
                 QuoteGroupInfo{3, "TXO", "選擇權", {0}}});
  ASSERT_TRUE(HalpSetDataSource(&src));
  HalpGroupInfo* recs = nullptr;
  int n = -1;
  ASSERT_TRUE(HalpFindSymbolGroup("2330.TW", "", "", &recs, &n));
  // Two groups with a header each. The group of type 3 holds 2330 as well, but contributes no
  // entry.
  ASSERT_EQ(4, n);
  EXPECT_STREQ("G00020", recs[0].szID);
  EXPECT_STREQ(ACP("產業類股"), recs[0].szName);
  EXPECT_EQ(1, recs[0].bHasSub);
  EXPECT_STREQ("24", recs[1].szID);
  EXPECT_STREQ(ACP("半導體業"), recs[1].szName);
  EXPECT_EQ(0, recs[1].bHasSub);
  EXPECT_STREQ("G00040", recs[2].szID);
  EXPECT_STREQ("TWII", recs[3].szID);
  delete[] recs;
  // Success with no groups gives a null array and a count of 0, so a caller must go by the count
  // and not take TRUE to mean there are records.
  EXPECT_TRUE(HalpFindSymbolGroup("1101.TW", "", "", &recs, &n));
  EXPECT_EQ(0, n);
  EXPECT_EQ(nullptr, recs);
  EXPECT_FALSE(HalpFindSymbolGroup("9999.TW", "", "", &recs, &n));
  EXPECT_FALSE(HalpFindSymbolGroup(nullptr, "", "", &recs, &n));
  HalpFini();
}
