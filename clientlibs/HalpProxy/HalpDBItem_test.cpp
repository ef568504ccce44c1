// The CDP levels of a symbol worked out from its previous trading day, and the descriptions of
// the level names.
#include "clientlibs/HalpProxy/HalpDBItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"

namespace {

QuoteBar Day(int32_t date, int32_t high, int32_t low, int32_t close) {
  QuoteBar b;
  b.date = date;
  b.open = close;
  b.high = high;
  b.low = low;
  b.close = close;
  return b;
}

class HalpDBItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src.SetDate(20250310);
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    src.AddSymbol("6488.TWO", "GW", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    // 2330: the day before 110 / 90 / 100 (two decimals), today's bar already there; 2317: only
    // today's bar; 6488: no history at all.
    src.SetHistory(0, QUOTE_FREQ_DAY, {Day(20250306, 12000, 11000, 11500), Day(20250307, 11000, 9000, 10000),
                                       Day(20250310, 13000, 8000, 12500)});
    src.SetHistory(1, QUOTE_FREQ_DAY, {Day(20250310, 13000, 8000, 12500)});
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  void TearDown() override { HalpFini(); }

  std::vector<std::pair<std::string, std::string>> Items(const char* symbol, int type, BOOL* ok = nullptr) {
    HalpDBItem* recs = nullptr;
    int n = -1;
    const BOOL r = HalpGetDBItems(symbol, type, &recs, &n);
    if (ok) *ok = r;
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(recs[i].szName, recs[i].szValue);
    delete[] recs;
    return out;
  }

  CHalpTestSource src;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(HalpDBItemTest, CdpLevelsComeFromThePreviousDay) {
  // CDP = (110 + 90 + 200) / 4 = 100; the range is 20.
  EXPECT_EQ((Pairs{{"AH", "120.0000"}, {"NH", "110.0000"}, {"NL", "90.0000"}, {"AL", "80.0000"}}),
            Items("2330.TW", HALP_DBITEM_CDP));
  struct Case {
    const char* symbol;
    int type;
    BOOL ok;
  } none[] = {{"2317.TW", HALP_DBITEM_CDP, TRUE},   // only today's bar
              {"6488.TWO", HALP_DBITEM_CDP, FALSE},  // no history (yet): ask again
              {"2330.TW", 3, TRUE},                 // a type the server keeps nothing of
              {"9999.TW", HALP_DBITEM_CDP, FALSE}};  // not in the table
  for (const Case& c : none) {
    BOOL ok = !c.ok;
    SetLastError(0);
    EXPECT_TRUE(Items(c.symbol, c.type, &ok).empty()) << c.symbol;
    EXPECT_EQ(c.ok, ok) << c.symbol;
    if (!ok) {
      EXPECT_EQ(std::string(c.symbol) == "6488.TWO" ? static_cast<DWORD>(ERROR_NOT_READY) : 0u, GetLastError()) << c.symbol;
    }
  }
  // Once the source has the history, the items come.
  src.SetHistory(2, QUOTE_FREQ_DAY, {Day(20250307, 51000, 49000, 50000)});
  EXPECT_EQ(4u, Items("6488.TWO", HALP_DBITEM_CDP).size());
  int n = 0;
  EXPECT_FALSE(HalpGetDBItems("2330.TW", HALP_DBITEM_CDP, nullptr, &n));
}

// The levels read as database records: the name, then the price.
TEST_F(HalpDBItemTest, TheLevelsAreRecordsOfTheirType) {
  std::vector<HalpDBRecord> recs;
  ASSERT_TRUE(HalpGetDBRecords("2330.TW", HALP_DBITEM_CDP, &recs));
  ASSERT_EQ(4u, recs.size());
  EXPECT_EQ((std::vector<std::string>{"AH", "120.0000"}), recs[0].texts);
  EXPECT_EQ((std::vector<std::string>{"AL", "80.0000"}), recs[3].texts);
  EXPECT_FALSE(HalpGetDBRecords("6488.TWO", HALP_DBITEM_CDP, &recs)) << "not ready: asked again later";
}

TEST_F(HalpDBItemTest, EveryLevelNameIsDescribed) {
  for (const char* name : {"AH", "NH", "NL", "AL"}) {
    HalpDBInfo info;
    ASSERT_TRUE(HalpGetDBInfo(HALP_DBITEM_CDP, name, &info)) << name;
    EXPECT_STREQ(name, info.szName);
    EXPECT_GT(std::string(info.szText).size(), 4u) << name;
  }
  HalpDBInfo info;
  info.szName[0] = 'x';
  EXPECT_FALSE(HalpGetDBInfo(HALP_DBITEM_CDP, "CDP", &info));
  EXPECT_STREQ("", info.szName);
  EXPECT_FALSE(HalpGetDBInfo(3, "AH", &info));
  EXPECT_FALSE(HalpGetDBInfo(HALP_DBITEM_CDP, nullptr, &info));
}
