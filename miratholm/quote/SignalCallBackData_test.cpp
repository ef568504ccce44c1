// The signals of the quote server's call-back data, from the source through the quote library to
// the adapter's listeners: ids asked of the server once however many windows want them, the
// numbered batches kept per id and class with only what is new handed on, the day's start
// emptying an id's lists, and blocks of ids nobody wants or that do not read reaching nobody.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>

#include "clientlibs/HalpProxy/HalpCallBackData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/quote/CSignalCallBackDataAdapter.h"

namespace {

template <typename T>
void Put(std::string& b, size_t at, T v) {
  std::memcpy(&b[at], &v, sizeof v);
}

// A block of the wire format: a day's start (notify 0) or a batch of records of volumes 10, 20 ...
std::string Block(int notify, const char* alid, uint32_t date, int cls, uint32_t first, uint32_t count,
                  int16_t market = 1) {
  std::string b(53 + count * 58, '\0');
  Put<int32_t>(b, 0, notify);
  Put<int16_t>(b, 4, market);
  std::memcpy(&b[6], alid, std::strlen(alid));
  Put<uint32_t>(b, 27, date);
  Put<int16_t>(b, 35, static_cast<int16_t>(cls));
  Put<int32_t>(b, 37, 26);
  Put<int32_t>(b, 41, 58);
  Put<uint32_t>(b, 45, first);
  Put<uint32_t>(b, 49, count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t r = 53 + i * 58;
    Put<int32_t>(b, r, static_cast<int32_t>(36000 + first + i));
    Put<int32_t>(b, r + 4, 58500);
    Put<int32_t>(b, r + 8, static_cast<int32_t>(10 * (i + 1)));
    b[r + 24] = '2';
    std::memcpy(&b[r + 34], "2330.TW", 7);
    Put<int32_t>(b, r + 54, 7);
  }
  return b;
}

struct Listener : ISignalCallBackListener {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::shared_ptr<CSignalItem>> items;
  std::vector<CString> sunrises;
  int calls = 0;
  void OnSignalCallBack(const CString&, int, std::shared_ptr<CSignalItemList> list) override {
    std::lock_guard<std::mutex> lk(mu);
    // Class 25 carries the tests' markers only.
    for (const auto& item : *list) {
      if (item->recordClass == 25) ++calls;
      else items.push_back(item);
    }
    cv.notify_all();
  }
  void DoSunrise() override {}
  void OnSunrise(const CString& id) override {
    std::lock_guard<std::mutex> lk(mu);
    sunrises.push_back(id);
    ++calls;
    cv.notify_all();
  }
  // Waits until n markers and starts of a day arrived in all (false after 10 s).
  bool WaitCalls(int n) {
    std::unique_lock<std::mutex> lk(mu);
    return cv.wait_for(lk, std::chrono::seconds(10), [&] { return calls >= n; });
  }
};

class SignalCallBackDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("AL000134.TW", "Big order", QUOTE_EXCH_TSE, QUOTE_TYPE_ALERT, 0, 0);
    src.AddSymbol("AL000137.HK", "Volume burst", QUOTE_EXCH_HK, QUOTE_TYPE_ALERT, 0, 0);
    ASSERT_TRUE(HalpSetDataSource(&src));
    adapter.AddListener(&listener);
  }
  void TearDown() override {
    adapter.RemoveListener(&listener);
    HalpFini();
  }
  // Pushes blocks and then a marker batch of another class that the listener hears, so that
  // everything before it has been dispatched.
  void Push(std::initializer_list<std::string> blocks) {
    for (const std::string& b : blocks) src.PushCallBackData(1, b);
    src.PushCallBackData(1, Block(1, "AL000134", 20261230, 25, ++marker, 1));
    ASSERT_TRUE(listener.WaitCalls(++expected));
  }
  // The source's call-back calls of the ids these tests use (other tests may leave theirs).
  std::vector<std::tuple<int, std::string, bool>> Calls() {
    std::vector<std::tuple<int, std::string, bool>> out;
    for (const auto& c : src.CallBackCalls())
      if (std::get<1>(c).rfind("AL00013", 0) == 0) out.push_back(c);
    return out;
  }
  CHalpTestSource src;
  CSignalCallBackDataAdapter& adapter = *CSignalCallBackDataAdapter::Get();
  Listener listener;
  uint32_t marker = 0;
  int expected = 0;
};

TEST_F(SignalCallBackDataTest, TheServerIsAskedOnceAndToldToStopWhenTheLastWindowGoes) {
  adapter.Subscribe({"AL000134.TW", "AL000135.TW"}, "");
  adapter.Subscribe({"AL000134.TW"}, "AL000134.TW");
  adapter.Unsubscribe({"AL000134.TW"});
  using Call = std::tuple<int, std::string, bool>;
  EXPECT_EQ((std::vector<Call>{{1, "AL000134.TW", true}, {1, "AL000135.TW", true}}), Calls());
  adapter.Unsubscribe({"AL000134.TW", "AL000135.TW"});
  EXPECT_EQ((std::vector<Call>{{1, "AL000134.TW", true}, {1, "AL000135.TW", true}, {1, "AL000134.TW", false},
                               {1, "AL000135.TW", false}}),
            Calls());
  EXPECT_FALSE(adapter.IsSubscribed("AL000134.TW"));
}

TEST_F(SignalCallBackDataTest, TheShownIdIsAskedForItselfFromItsFirstShowingToItsLast) {
  using Call = std::tuple<int, std::string, bool>;
  adapter.Subscribe({"AL000136.TW"}, "");
  adapter.SetActiveAlertID("AL000136.TW", true);
  adapter.SetActiveAlertID("AL000136.TW", true);
  adapter.Unsubscribe({"AL000136.TW"});
  adapter.SetActiveAlertID("AL000136.TW", false);
  EXPECT_EQ((std::vector<Call>{{1, "AL000136.TW", true}}), Calls()) << "still shown by one window";
  adapter.SetActiveAlertID("AL000136.TW", false);
  adapter.SetActiveAlertID("AL000136.TW", false);
  EXPECT_EQ((std::vector<Call>{{1, "AL000136.TW", true}, {1, "AL000136.TW", false}}), Calls());
}

TEST_F(SignalCallBackDataTest, BatchesHandOnWhatIsNewAndTheDaysStartEmptiesTheIdsLists) {
  adapter.Subscribe({"AL000134.TW"}, "");
  Push({Block(1, "AL000134", 20261230, 24, 1, 3)});
  ASSERT_EQ(3u, listener.items.size());
  const CSignalItem& first = *listener.items[0];
  EXPECT_EQ("AL000134.TW", first.alertID);
  EXPECT_EQ("2330.TW", first.symbol);
  EXPECT_EQ(1u, first.index);
  EXPECT_EQ(24, first.recordClass);
  EXPECT_EQ(36001, first.time);
  EXPECT_EQ(58500, first.value);
  EXPECT_EQ(10, first.volume);
  EXPECT_EQ('2', first.side);
  EXPECT_EQ(7, first.value2);
  EXPECT_EQ(30, listener.items[2]->volume);

  listener.items.clear();
  std::string broken = Block(1, "AL000134", 20261230, 24, 9, 2);
  broken.resize(broken.size() - 1);  // claims more than it holds
  Push({Block(1, "AL000134", 20261230, 24, 1, 3),  // repeats
        Block(1, "AL000135", 20261230, 24, 1, 2),  // an id nobody wants
        Block(1, "AL000134", 20261230, 26, 1, 2),  // a class of no list
        broken, Block(1, "AL000134", 20261230, 24, 4, 1)});
  ASSERT_EQ(1u, listener.items.size()) << "only the new record";
  EXPECT_EQ(4u, listener.items[0]->index);
  CSignalItemList held;
  ASSERT_TRUE(adapter.GetSignalItems("AL000134.TW", 24, &held));
  EXPECT_EQ(4u, held.size());
  ASSERT_TRUE(adapter.GetSignalItems("AL000134.TW", 24, &held));
  EXPECT_EQ(4u, held.size()) << "the held list replaces what the vector held";
  EXPECT_FALSE(adapter.GetSignalItems("AL000135.TW", 24, &held));

  src.PushCallBackData(1, Block(0, "AL000134", 0, 24, 0, 0));  // a start without a date: nothing
  src.PushCallBackData(1, Block(0, "AL000134", 20261231, 24, 0, 0));
  ASSERT_TRUE(listener.WaitCalls(++expected));
  EXPECT_EQ((std::vector<CString>{"AL000134.TW"}), listener.sunrises);
  held.clear();
  ASSERT_TRUE(adapter.GetSignalItems("AL000134.TW", 24, &held));
  EXPECT_TRUE(held.empty());
  adapter.Unsubscribe({"AL000134.TW"});
}

// A batch of a later day without records still ends the day before: the class's list starts
// again empty, and the other class keeps its own.
TEST_F(SignalCallBackDataTest, AnEmptyBatchOfALaterDayEmptiesItsClasssList) {
  adapter.Subscribe({"AL000134.TW"}, "");
  Push({Block(1, "AL000134", 20261230, 24, 1, 3)});
  Push({Block(1, "AL000134", 20261231, 24, 0, 0)});
  CSignalItemList held;
  ASSERT_TRUE(adapter.GetSignalItems("AL000134.TW", 24, &held));
  EXPECT_TRUE(held.empty());
  ASSERT_TRUE(adapter.GetSignalItems("AL000134.TW", 25, &held));
  EXPECT_EQ(2u, held.size()) << "the markers of class 25";
  adapter.Unsubscribe({"AL000134.TW"});
}

// Each item names its alert (the id's key in the symbol table) and its batch's market; market 9
// keeps the Taiwan suffix but is named as mainland China.
TEST_F(SignalCallBackDataTest, ItemsNameTheirAlertAndTheirMarket) {
  struct Case {
    const char* alid;
    int16_t market;
    const char* id;
    const char* name;
    UINT marketString;  // 0: no name
  } const cases[] = {{"AL000134", 1, "AL000134.TW", "Big order", 47337},
                     {"AL000137", 7, "AL000137.HK", "Volume burst", 47338},
                     {"AL000138", 8, "AL000138.SH", "", 47339},
                     {"AL000134", 9, "AL000134.TW", "Big order", 47339},
                     {"AL000134", 3, "AL000134.TW", "Big order", 0}};
  adapter.Subscribe({"AL000134.TW"}, "");  // the markers' id
  uint32_t first = 1;
  for (const Case& c : cases) {
    adapter.Subscribe({c.id}, "");
    listener.items.clear();
    Push({Block(1, c.alid, 20261230, 24, first++, 1, c.market)});
    ASSERT_EQ(1u, listener.items.size()) << c.id;
    CString market;
    if (c.marketString != 0) ASSERT_TRUE(market.LoadString(c.marketString) && !market.IsEmpty());
    EXPECT_EQ(c.id, listener.items[0]->alertID);
    EXPECT_EQ(c.name, listener.items[0]->alertName) << c.id;
    EXPECT_EQ(market, listener.items[0]->marketName) << c.id << " market " << c.market;
    adapter.Unsubscribe({c.id});
  }
  adapter.Unsubscribe({"AL000134.TW"});
}

TEST_F(SignalCallBackDataTest, ARefreshAndARenewalAskForTheDayAnew) {
  adapter.Subscribe({"AL000134.TW"}, "");
  Push({Block(1, "AL000134", 20261230, 24, 1, 2)});
  adapter.ResubscribeAll();
  CSignalItemList held;
  ASSERT_TRUE(adapter.GetSignalItems("AL000134.TW", 24, &held));
  EXPECT_TRUE(held.empty()) << "every list starts again";
  EXPECT_EQ(std::make_tuple(1, std::string("AL000134.TW"), true), Calls().back());
  EXPECT_FALSE(HalpUpdateData("AL000999.TW", 1, "")) << "not subscribed";
  EXPECT_TRUE(HalpUpdateData("AL000134.TW", 1, ""));
  EXPECT_EQ((std::vector<std::string>{"1:AL000134.TW"}), src.Renewed());
  adapter.Unsubscribe({"AL000134.TW"});
}

}  // namespace
