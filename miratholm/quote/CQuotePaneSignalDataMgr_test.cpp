// The quote pane's message column: signals of subscribed alert ids become the latest message
// of their symbol, old, earlier, excluded and below-threshold signals do not, messages expire
// after four timer periods, and the column switched off subscribes nothing.
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"

namespace {

constexpr int kNow = 10 * 3600;  // 10:00:00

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
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("AL000001.TW", "Breakout", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    src.AddSymbol("AL000057.HK", "Turnover over %1", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    src.AddSymbol("AL000146.TW", "Excluded", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 0);
    ASSERT_TRUE(HalpSetDataSource(&src));
    mgr = std::make_shared<CQuotePaneSignalDataMgr>(&adapter);
    mgr->SetClock([] { return kNow; });
    ASSERT_TRUE(mgr->Init(listener));
    settings.showMessageField = TRUE;
    settings.checkedAlertIDs = {"AL000001.TW", "AL000057.HK", "AL000146.TW"};
    CAlertCondition hk;
    hk.Market = 7;
    hk.Kind = 0;
    hk.Enabled = 1;
    hk.Params = {5};
    settings.conditions = {hk};
    mgr->SetSettings(settings);
  }
  void TearDown() override {
    mgr->Shutdown();
    mgr.reset();
    HalpFini();
  }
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
  Send(Record("2454.TW", "AL000001.TW", 1, kNow - 1));
  EXPECT_FALSE(mgr->HasMessage("2454.TW"));
}

TEST_F(SignalDataMgrTest, MessagesExpireAfterFourTimerPeriods) {
  Send(Record("2317.TW", "AL000001.TW", 1, kNow - 1));
  ASSERT_TRUE(mgr->HasMessage("2317.TW"));
  std::set<CString> expired;
  for (int tick = 1; tick <= 4; tick++) {
    mgr->OnTimer();
    mgr->WaitIdle();
    mgr->TakeExpiredSymbols(expired);
    EXPECT_EQ(tick < 4, mgr->HasMessage("2317.TW") != FALSE) << tick;
    EXPECT_EQ(tick == 4 ? 1u : 0u, expired.size()) << tick;
  }
  std::lock_guard<std::mutex> lk(listener->mu);
  EXPECT_EQ((std::vector<std::string>{"0", "1"}), listener->changes);
}

TEST_F(SignalDataMgrTest, SignalsArriveThroughTheQuoteLibrary) {
  src.Message(2, Record("2330.TW", "AL000001.TW", 1, kNow - 2));
  std::unique_lock<std::mutex> lk(listener->mu);
  ASSERT_TRUE(listener->cv.wait_for(lk, std::chrono::seconds(30), [&] { return !listener->changes.empty(); }));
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
  EXPECT_FALSE(mgr->HasMessage("2317.TW"));
  mgr->DoSunrise();
  EXPECT_EQ(0, listener->sunrises);

  settings.showMessageField = TRUE;
  mgr->SetSettings(settings);
  EXPECT_TRUE(adapter.IsSubscribed("AL000001.TW"));
  Send(Record("2317.TW", "AL000001.TW", 1, kNow - 1));
  mgr->Refresh();  // a new start of the day for every listener
  mgr->WaitIdle();
  EXPECT_FALSE(mgr->HasMessage("2317.TW"));
  EXPECT_EQ(1, listener->sunrises);
  mgr->EnableMessages(FALSE);
  EXPECT_FALSE(adapter.IsSubscribed("AL000001.TW"));
}

}  // namespace
