// The quote pane's message column: signals of subscribed alert ids become the latest message
// of their symbol, old, earlier, excluded and below-threshold signals do not, messages expire
// after four timer periods, and the column switched off subscribes nothing.
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "clientlibs/GoxAlert/AlertListTestSupport.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"

namespace {

// The manager's clock stands still at this time, 36000 seconds after midnight, so the age of a
// signal is just the amount taken from kNow: kNow - 59 is 35941 seconds, shown as 09:59:01.
constexpr int kNow = 10 * 3600;  // 10:00:00

// Records what the manager reports. The calls come on the worker's or the library's thread, hence
// the lock. Only OnMessagesChanged wakes a waiter; a test that wants the sunrise count must first
// let the worker finish.
struct Listener : IQuotePaneSignalListener {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::string> changes;
  int sunrises = 0;
  void OnMessagesChanged(const char* what) override {
    std::lock_guard<std::mutex> lk(mu);
    changes.push_back(what);
    cv.notify_all();
  }
  void OnSunriseReset() override {
    std::lock_guard<std::mutex> lk(mu);
    ++sunrises;
  }
};

// The raw bytes of one SignalRecord, as the adapter gets them. The record is zeroed first and one
// byte less than each field is copied, so a name that is too long is cut but still ends in a zero.
std::string Record(const char* symbol, const char* alert, int value, int time, int date = 20261219, int market = 1) {
  SignalRecord r;
  std::memset(&r, 0, sizeof(r));
  std::strncpy(r.szSymbol, symbol, sizeof(r.szSymbol) - 1);
  std::strncpy(r.szAlertID, alert, sizeof(r.szAlertID) - 1);
  r.nValue = value;
  r.nTime = time;
  r.nDate = date;
  r.nMarket = static_cast<int16_t>(market);
  return std::string(reinterpret_cast<const char*>(&r), sizeof(r));
}

class SignalDataMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names given to the alert ids here come back as the labels of the expected messages. The
    // source is set before the manager is made and the ids are subscribed.
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("AL000001.TW", "Breakout", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    src.AddSymbol("AL000057.HK", "Turnover over %1", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    src.AddSymbol("AL000146.TW", "Excluded", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    ASSERT_TRUE(HalpSetDataSource(&src));
    mgr = std::make_shared<CQuotePaneSignalDataMgr>(&adapter);
    mgr->SetClock([] { return kNow; });
    ASSERT_TRUE(mgr->Init(listener));
    settings.showMessageField = TRUE;
    // AL000146.TW is checked like the others, so the case that expects no message for it tests the
    // exclusion and not a missing check mark.
    settings.checkedAlertIDs = {"AL000001.TW", "AL000057.HK", "AL000146.TW"};
    CAlertCondition hk;
    hk.Market = 7;
    hk.Kind = 0;
    hk.Enabled = 1;
    // The one parameter is both threshold and label text: for market 7 a value of 40000 stays
    // below 5 x 10000 = 50000 and is dropped, 60000 passes, and the %1 of the alert's name becomes
    // 5.
    hk.Params = {5};
    settings.conditions = {hk};
    mgr->SetSettings(settings);
  }
  void TearDown() override {
    // The fixture does not own the adapter, so the manager is shut down explicitly before it is
    // dropped, and the library is closed only after that. The data source is a member and outlives
    // both.
    mgr->Shutdown();
    mgr.reset();
    HalpFini();
  }
  // Hands the bytes straight to the adapter, without the quote library. Dispatch only leads to a
  // job for the worker; without WaitIdle the checks that follow could run before the message is
  // built.
  void Send(const std::string& records) {
    adapter.Dispatch(records.data(), static_cast<int>(records.size()));
    mgr->WaitIdle();
  }
  CString Text(const char* symbol) {
    CString t;
    mgr->GetMessageTextOnly(symbol, t);
    return t;
  }
  CHalpTestSource src;
  CSignalCallBackDataAdapter& adapter = *CSignalCallBackDataAdapter::Get();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<CQuotePaneSignalDataMgr> mgr;
  CQuoteSignalSettings settings;
};

// The cases run in order on one manager, and those for 2317.TW build on each other. The last of
// them shows that the date counts before the time: 09:59:10 of 20261220 replaces 09:59:30 of
// 20261219.
TEST_F(SignalDataMgrTest, FreshSignalsBecomeTheLatestMessageOfTheirSymbol) {
  struct Case {
    std::string records;
    const char* symbol;
    const char* text;  // "" no message
  } cases[] = {
      {Record("2317.TW", "AL000001.TW", 1, 0), "2317.TW", ""},                   // no time
      {Record("2317.TW", "AL000001.TW", 1, kNow - 60), "2317.TW", ""},           // a minute old
      {Record("2317.TW", "AL000001.TW", 1, kNow - 59), "2317.TW", "09:59:01 Breakout"},
      {Record("2317.TW", "AL000001.TW", 1, kNow - 70), "2317.TW", "09:59:01 Breakout"},  // earlier: ignored
      {Record("2317.TW", "AL000001.TW", 1, kNow - 30), "2317.TW", "09:59:30 Breakout"},  // later wins
      {Record("2317.TW", "AL000001.TW", 1, kNow - 50, 20261220), "2317.TW", "09:59:10 Breakout"},  // later day
      {Record("2330.TW", "AL000146.TW", 1, kNow - 5), "2330.TW", ""},            // excluded id
      {Record("2330.TW", "AL000099.TW", 1, kNow - 5), "2330.TW", ""},            // not subscribed
      {Record("0700.HK", "AL000057.HK", 40000, kNow - 5, 20261219, 7), "0700.HK", ""},  // below 5 x 10000
      {Record("0700.HK", "AL000057.HK", 60000, kNow - 5, 20261219, 7), "0700.HK", "09:59:55 Turnover over 5"},
  };
  for (const Case& c : cases) {
    Send(c.records);
    // Only the beginning is compared, because the label goes on with the market after the alert's
    // name. For an empty text this compares nothing with nothing, so the absence of a message is
    // proved by the HasMessage check below.
    EXPECT_EQ(std::string(c.text), Text(c.symbol).Left(static_cast<int>(std::strlen(c.text))).GetString())
        << c.text;
    EXPECT_EQ(*c.text != 0, mgr->HasMessage(c.symbol) != FALSE) << c.text;
  }
  // The label names the alert's market.
  EXPECT_NE(-1, Text("2317.TW").Find("Breakout(")) << Text("2317.TW").GetString();
  int color = 0;
  CString text;
  EXPECT_TRUE(mgr->GetMessageText("2317.TW", text, color));
  EXPECT_GT(color, 0);
  EXPECT_TRUE(mgr->IsDirty());

  // The pane's filter keeps out symbols it does not show.
  mgr->SetSymbolFilter([](const CString& s) { return s != "2454.TW"; });
  // The signal is fresh and its id subscribed, so only the filter can keep it out. That the symbol
  // is unknown to the source is no reason: 2317.TW is unknown too and got its messages.
  Send(Record("2454.TW", "AL000001.TW", 1, kNow - 1));
  EXPECT_FALSE(mgr->HasMessage("2454.TW"));
}

// The clock does not move here, so the message goes because of the timer ticks and not because of
// its age. It is put in the current one of four generations, outlives three ticks and is taken
// with its generation at the fourth.
TEST_F(SignalDataMgrTest, MessagesExpireAfterFourTimerPeriods) {
  Send(Record("2317.TW", "AL000001.TW", 1, kNow - 1));
  ASSERT_TRUE(mgr->HasMessage("2317.TW"));
  std::set<CString> expired;
  for (int tick = 1; tick <= 4; tick++) {
    mgr->OnTimer();
    mgr->WaitIdle();
    // Called at every tick, so the symbol must be reported at the fourth and not earlier. The set
    // is declared outside the loop and would keep a symbol that was reported too soon.
    mgr->TakeExpiredSymbols(expired);
    EXPECT_EQ(tick < 4, mgr->HasMessage("2317.TW") != FALSE) << tick;
    EXPECT_EQ(tick == 4 ? 1u : 0u, expired.size()) << tick;
  }
  std::lock_guard<std::mutex> lk(listener->mu);
  // Exactly two reports: "0" for the signal and "1" for the fourth tick. The three ticks that
  // expire nothing must not notify the pane.
  EXPECT_EQ((std::vector<std::string>{"0", "1"}), listener->changes);
}

// Takes the whole way from the data source through the library and the adapter. WaitIdle would not
// do here, since the library's thread may not have posted the job yet, so the test waits for the
// listener; the 30 seconds are only an upper limit.
TEST_F(SignalDataMgrTest, SignalsArriveThroughTheQuoteLibrary) {
  src.Message(2, Record("2330.TW", "AL000001.TW", 1, kNow - 2));
  std::unique_lock<std::mutex> lk(listener->mu);
  ASSERT_TRUE(listener->cv.wait_for(lk, std::chrono::seconds(30), [&] { return !listener->changes.empty(); }));
  // The listener's lock is given up before the manager is asked, so that a report from the worker
  // is not held up meanwhile.
  lk.unlock();
  EXPECT_TRUE(mgr->HasMessage("2330.TW"));
}

TEST_F(SignalDataMgrTest, WithTheColumnOffNothingIsSubscribedOrReset) {
  Send(Record("2317.TW", "AL000001.TW", 1, kNow - 1));
  settings.showMessageField = FALSE;
  mgr->SetSettings(settings);
  EXPECT_FALSE(mgr->IsSubscribed());
  EXPECT_FALSE(adapter.IsSubscribed("AL000001.TW"));
  Send(Record("2317.TW", "AL000001.TW", 1, kNow - 1));
  // Covers two things at once: the message from before the switch is gone, and the signal sent
  // after it made no new one.
  EXPECT_FALSE(mgr->HasMessage("2317.TW"));
  mgr->DoSunrise();
  EXPECT_EQ(0, listener->sunrises);

  settings.showMessageField = TRUE;
  mgr->SetSettings(settings);
  // Turning the column on again subscribes the same checked ids anew, without another Init.
  EXPECT_TRUE(adapter.IsSubscribed("AL000001.TW"));
  Send(Record("2317.TW", "AL000001.TW", 1, kNow - 1));
  mgr->Refresh();  // a new start of the day for every listener
  mgr->WaitIdle();
  EXPECT_FALSE(mgr->HasMessage("2317.TW"));
  EXPECT_EQ(1, listener->sunrises);
  // EnableMessages drops the subscription by itself, while the settings still ask for the column.
  mgr->EnableMessages(FALSE);
  EXPECT_FALSE(adapter.IsSubscribed("AL000001.TW"));
}

// The alert service's definitions of the groups' markets colour the messages by their class.
TEST_F(SignalDataMgrTest, AMessageTakesTheColourOfItsAlertsDisplayClass) {
  // Two groups stand for the first two markets of the manager's list, 1 and 7. AL000003.TW is
  // defined only for markets without a group, so its class 0 does not give it the 28 of
  // AL000001.TW but the plain 27.
  struct Alerts : alerttest::AlertList {
    std::vector<KelvoAlertGroup> GetAlertGroups(int type) override {
      return type == 12 ? std::vector<KelvoAlertGroup>(2) : std::vector<KelvoAlertGroup>();
    }
    std::vector<KelvoAlertDef> GetAlertDefs(int market) override {
      if (market == 1) return {{1, "AL000001.TW", "Breakout", 0}, {1, "AL000002.TW", "Other", 5}};
      if (market == 7) return {{7, "AL000057.HK", "Turnover", 1}};
      return {{market, "AL000003.TW", "Plain", 0}};  // a market without a group
    }
  } alerts;
  // The first manager must leave the adapter before the second one joins it, or both would take
  // the same signals. TearDown then shuts down the second.
  mgr->Shutdown();
  mgr = std::make_shared<CQuotePaneSignalDataMgr>(&adapter, &alerts);
  mgr->SetClock([] { return kNow; });
  ASSERT_TRUE(mgr->Init(listener));
  // The settings keep the market 7 condition from SetUp, so the signal of AL000057.HK still needs
  // a value above 50000 to become a message.
  settings.checkedAlertIDs = {"AL000001.TW", "AL000002.TW", "AL000003.TW", "AL000057.HK"};
  mgr->SetSettings(settings);
  struct Case {
    std::string record;
    const char* symbol;
    int color;
  } cases[] = {
      {Record("2317.TW", "AL000001.TW", 1, kNow - 1), "2317.TW", 28},
      {Record("0700.HK", "AL000057.HK", 60000, kNow - 1, 20261219, 7), "0700.HK", 29},
      {Record("2330.TW", "AL000002.TW", 1, kNow - 1), "2330.TW", 20},
      {Record("2454.TW", "AL000003.TW", 1, kNow - 1), "2454.TW", 27},
  };
  for (const Case& c : cases) {
    Send(c.record);
    CString text;
    int color = 0;
    EXPECT_TRUE(mgr->GetMessageText(c.symbol, text, color)) << c.symbol;
    EXPECT_EQ(c.color, color) << c.symbol;
  }
}

}  // namespace

namespace {

// A data block of one alert id: the head, then records of recordSize bytes (each the time, price
// and code of the signal); count is what the head claims.
std::string Block(const char* alert, uint32_t recordSize, uint32_t count, size_t records, int notifyType = 1) {
  // Filled with zeros, so the strings copied in below end in a zero. Only records that are really
  // there take up room; size and count in the head may claim anything.
  std::string b(kSignalBlockHead + records * recordSize, '\0');
  // Copies bytes because the fields are packed: the date at 27 and the class at 35 are not aligned
  // for their types.
  auto put = [&](size_t at, const void* v, size_t n) { std::memcpy(&b[at], v, n); };
  const int32_t type = notifyType, dataType = 26;
  const int16_t market = 1, cls = 24;
  const uint32_t date = 20261219, first = 1;
  put(0, &type, 4);
  put(4, &market, 2);
  std::strncpy(&b[6], alert, 20);
  put(27, &date, 4);
  put(35, &cls, 2);
  put(37, &dataType, 4);
  put(41, &recordSize, 4);
  put(45, &first, 4);
  put(49, &count, 4);
  // Records below the minimum stay zero. Writing the code touches bytes 34 to 49 of a record,
  // which would run past the end of a block with one record of 30 bytes.
  for (size_t i = 0; i < records && recordSize >= kSignalRecordMin; ++i) {
    const int32_t time = 33000 + static_cast<int32_t>(i), price = 58500;
    put(kSignalBlockHead + i * recordSize, &time, 4);
    put(kSignalBlockHead + i * recordSize + 4, &price, 4);
    std::strncpy(&b[kSignalBlockHead + i * recordSize + 34], "2330.TW", 16);
  }
  return b;
}

}  // namespace

// The last case also guards against a product in 32 bits: 0x80000000 x 2 wraps to 0, which would
// seem to fit a block without records.
TEST(SignalCallBackBlock, RecordSizeAndCountFromTheWireMustFitTheBlock) {
  struct {
    uint32_t size, count;
    size_t records;
    bool reads;
    size_t items;
  } cases[] = {
      {58, 2, 2, true, 2},
      {64, 3, 3, true, 3},             // further bytes of a record are skipped
      {58, 3, 2, false, 0},            // claims more records than it holds
      {58, 0xFFFFFFFF, 2, false, 0},   // a count that would overflow a product
      {0, 2, 0, false, 0},             // no record size
      {30, 1, 1, false, 0},            // a record smaller than its fields
      {0x80000000u, 2, 0, false, 0},   // a size past the block
  };
  for (const auto& c : cases) {
    const std::string b = Block("AL000001", c.size, c.count, c.records);
    SignalCallBackBlock out;
    EXPECT_EQ(ReadSignalCallBackBlock(b.data(), b.size(), &out), c.reads ? TRUE : FALSE) << c.size << " " << c.count;
    EXPECT_EQ(out.items.size(), c.items);
    if (c.reads) {
      // The block carries the id without a suffix; the reader adds it.
      EXPECT_EQ(out.alertID, "AL000001.TW");
      EXPECT_EQ(out.items.front()->symbol, "2330.TW");
      EXPECT_EQ(out.items.front()->value, 58500);
    }
  }
  const std::string head = Block("AL000001", 58, 1, 1);
  SignalCallBackBlock out;
  EXPECT_FALSE(ReadSignalCallBackBlock(head.data(), 40, &out));  // shorter than its head
  // One byte short of the single 58-byte record that the head announces.
  EXPECT_FALSE(ReadSignalCallBackBlock(head.data(), kSignalBlockHead + 57, &out));
}
