// The trade alert rows: the ring's order of its newest rows, capacity changes, the inbox's bound,
// and the texts a deal gives its row.
#include "miratholm/panes/signals/TradeAlertRows.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/common/system/CommonHost.h"


namespace {

CTradeAlertRow* Row(int id) {
  auto* r = new CTradeAlertRow;
  r->rowId = id;
  return r;
}

std::vector<int> Ids(const CTradeAlertRing& ring, const std::vector<int>& order) {
  std::vector<int> out;
  for (int slot : order) out.push_back(ring.GetRowId(slot));
  return out;
}

TradeAlertSymbol Stock() {
  TradeAlertSymbol s;
  s.symbol = "2330.TW";
  s.name = "TSMC";
  s.type = 2;
  s.hasType = true;
  s.decimals = 2;
  s.exchange = 1;
  s.exchangeName = "TWSE";
  return s;
}

}  // namespace

TEST(TradeAlertRing, KeepsTheNewestRowsInOrder) {
  CTradeAlertRing ring;
  ring.SetCapacity(3);
  for (int id = 1; id <= 5; ++id) ring.Add(Row(id));
  EXPECT_EQ(ring.GetStoredCount(), 3);
  std::vector<int> all(3);
  EXPECT_EQ(ring.FillOrder(all, 0), 0);
  EXPECT_EQ(Ids(ring, all), (std::vector<int>{3, 4, 5}));
  // Fewer entries than rows: the newest, rotated by the shift.
  std::vector<int> two(2);
  EXPECT_EQ(ring.FillOrder(two, 1), 1);
  EXPECT_EQ(Ids(ring, two), (std::vector<int>{5, 4}));
  // More entries than rows: the rest are empty.
  std::vector<int> five(5);
  EXPECT_EQ(ring.FillOrder(five, 0), 3);
  EXPECT_EQ(five[3], -1);
  EXPECT_EQ(five[4], -1);

  // Shrinking drops the oldest; growing keeps everything and goes on after the last kept row.
  ring.Resize(2);
  std::vector<int> after(2);
  ring.FillOrder(after, 0);
  EXPECT_EQ(Ids(ring, after), (std::vector<int>{4, 5}));
  ring.Resize(4);
  ring.Add(Row(6));
  std::vector<int> grown(4);
  EXPECT_EQ(ring.FillOrder(grown, 0), 3);
  EXPECT_EQ(Ids(ring, grown), (std::vector<int>{4, 5, 6, -1}));

  CTradeAlertRing empty;
  EXPECT_EQ(empty.Add(Row(1)), 0);  // no capacity: the row is dropped, not kept
  EXPECT_EQ(empty.GetOldestSlot(), -1);
  EXPECT_EQ(empty.NextSlot(0), -1);
}

TEST(TradeAlertInbox, DropsTheOldestOnlyPastItsMaximum) {
  CTradeAlertInbox inbox;
  inbox.SetMaxCount(100);
  TradeAlertRecord rec;
  rec.price = 100000;
  for (int i = 0; i < 105; ++i) inbox.AddAlert(i, rec, 1, Stock());
  EXPECT_EQ(inbox.GetCount(), 101);
  CTradeAlertRow* first = nullptr;
  ASSERT_TRUE(inbox.GetAt(0, first));
  EXPECT_EQ(first->rowId, 4);
  EXPECT_FALSE(inbox.GetAt(101, first));
  // A deal of no symbol makes no row.
  TradeAlertSymbol none;
  inbox.AddAlert(200, rec, 1, none);
  EXPECT_EQ(inbox.GetCount(), 101);
}

TEST(TradeAlertRows, DealTexts) {
  TradeAlertRecord rec;
  rec.reference = 100000;
  rec.price = 101500;
  rec.price2 = 999999999;
  rec.price3 = 0;
  rec.volume = 12;
  rec.volume2 = 3400;
  rec.direction = '2';
  rec.time = 9 * 3600 + 5 * 60 + 7;
  CTradeAlertRing ring;
  ring.SetCapacity(4);
  auto* row = Row(0);
  const TradeAlertSymbol stock = Stock();
  ASSERT_TRUE(FillTradeAlertRow(row, &rec, 49, &stock));
  const int slot = ring.Add(row);
  struct Case {
    int field, mode;
    const char* text;
    int value;
  } cases[] = {
      {1, 0, "2330", kTradeAlertNone},      {1, 1, "2330.TW", kTradeAlertNone}, {2, 0, "TSMC", kTradeAlertNone},
      {47, 0, "09:05:07", 32707},           {48, 0, "1015.00", 101500},          {78, 0, "15.00", 1500},
      {79, 0, "+1.50", 1500},               {50, 0, "--", 0},                    {51, 0, "12", 12},
      {52, 0, "3400", 3400},                {112, 0, "TWSE", 1},                 {53, 0, "2", kTradeAlertNone},
      {6, 0, "", 100000},                   {999, 0, "", kTradeAlertNone},
  };
  for (const Case& c : cases) {
    CString text;
    EXPECT_EQ(ring.GetFieldText(slot, c.field, &text, c.mode), c.value) << c.field;
    EXPECT_STREQ(text.GetString(), c.text) << c.field;
  }
  CString market;
  ring.GetFieldText(slot, 49, &market, 0);
  CString word;
  ASSERT_TRUE(word.LoadString(64900));
  EXPECT_STREQ(market.GetString(), word.GetString());
  CString trigger;
  EXPECT_EQ(ring.GetFieldText(slot, 150, &trigger, 0), 999999999);

  // A falling deal: the change keeps its sign, mode 1 drops it.
  rec.price = 99000;
  auto* down = Row(1);
  FillTradeAlertRow(down, &rec, 1, &stock);
  const int s2 = ring.Add(down);
  CString change;
  EXPECT_EQ(ring.GetFieldText(s2, 78, &change, 0), -1000);
  EXPECT_STREQ(change.GetString(), "-10.00");
  EXPECT_EQ(ring.GetFieldText(s2, 78, &change, 1), -1000);
  EXPECT_STREQ(change.GetString(), "10.00");
}

TEST(TradeAlertRows, FuturesVolumesAndRatios) {
  TradeAlertSymbol fut = Stock();
  fut.type = 12;
  fut.multiplier = 1000;
  TradeAlertRecord rec;
  rec.price = 100000;
  rec.reference = 100000;
  rec.volume = 3;
  rec.volumeRest = 0;
  CTradeAlertRow row;
  ASSERT_TRUE(FillTradeAlertRow(&row, &rec, 1, &fut));
  EXPECT_STREQ(row.volumeText.GetString(), "3");
  rec.volumeRest = 500;
  FillTradeAlertRow(&row, &rec, 1, &fut);
  EXPECT_STREQ(row.volumeText.GetString(), "3.5");
  EXPECT_STREQ(row.ratioText.GetString(), "0.00");

  struct Case {
    int price, reference, mode;
    const char* text;
    int ratio;
  } cases[] = {
      {10150, 10000, 0, "+1.50%", 150}, {9850, 10000, 2, "-1.50", -150}, {9850, 10000, 1, "1.50%", -150},
      {10000, 10000, 2, "0.00", 0},     {20001, 20000, 2, "+0.01", 1}, {19999, 20000, 2, "-0.01", -1},   {10000, 0, 0, "", kTradeAlertNone},
  };
  for (const Case& c : cases) {
    CString text;
    EXPECT_EQ(FormatChangeRatio(2, 0, c.price, c.reference, &text, c.mode), c.ratio) << c.price;
    EXPECT_STREQ(text.GetString(), c.text) << c.price;
  }
}

namespace {

// The login's answer as the common helpers see it.
struct LoginHost : ICommonHost {
  CString GetLoginValue(const CString& name) override { return name == "REALTIMEEXCHAUTH" ? realtime : CString(); }
  CString realtime;
};

}  // namespace

// A symbol of type 16 on exchange 7 shows its deal volume only when the login grants that
// exchange real-time quotes; other symbols always show it.
TEST(TradeAlertRows, TheVolumeOfExchangeSevenNeedsRealtimeRights) {
  LoginHost login;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&login);
  TradeAlertSymbol s = Stock();
  s.type = 16;
  s.exchange = 7;
  TradeAlertRecord rec;
  rec.price = rec.reference = 1000;
  rec.volume = 25;
  const struct {
    const char* listed;
    int exchange;
    const char* text;
  } cases[] = {{"", 7, "--"},       {"1,2,17", 7, "--"}, {"70", 7, "--"}, {"1,7", 7, "25"},
               {" 7 ,2", 7, "25"}, {"", 1, "25"}};
  for (const auto& c : cases) {
    login.realtime = c.listed;
    s.exchange = c.exchange;
    CTradeAlertRow row;
    ASSERT_TRUE(FillTradeAlertRow(&row, &rec, 1, &s));
    EXPECT_STREQ(row.volumeText.GetString(), c.text) << "'" << c.listed << "' exchange " << c.exchange;
    EXPECT_EQ(row.volume, c.text[0] == '-' ? kTradeAlertNone : 25) << c.listed;
    EXPECT_STREQ(row.volume2Text.GetString(), "") << "the second volume has no such rule";
  }
  SetCommonHost(previous);
}
