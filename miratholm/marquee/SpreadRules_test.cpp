// Price-step rules: the quote service's ladders as rules, the tick of a price by band or fixed
// step scaled to the price's decimals, and the decimals that show it.
#include "miratholm/marquee/SpreadRules.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/user/user_testutil.h"

namespace {

// Ladder 0 (rule 1): below 10.00 by 0.01, below 50.00 by 0.05, then by 0.10; ladder 1 (rule 2):
// a step of 5 at any price, in whole units.
class LadderSource : public CHalpTestSource {
 public:
  void GetSpreadTables(std::vector<QuoteSpreadTable>& out) const override {
    QuoteSpreadTable bands;
    bands.decimalPt = 2;
    bands.steps = {{1000, 1}, {5000, 5}, {INT32_MAX, 10}};
    QuoteSpreadTable flat;
    flat.decimalPt = 0;
    flat.steps = {{INT32_MAX, 5}};
    out = {bands, flat};
  }
};

class SpreadRulesTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    GetSpreadRuleTable()->Reset();
  }
  void TearDown() override {
    HalpFini();
    GetSpreadRuleTable()->Reset();
    UserTest::TearDown();
  }
  static int Tick(int price, int decimals, short rule, int* shown = nullptr) {
    return GetTickSize(price, &decimals, &rule, shown);
  }
  void SetSource() {
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  LadderSource src_;  // outlives the quote library's hold on it
  CHalpTestSource market_;
};

// A simulated Taiwan stock names the exchange's ladder in its base attributes, and its ticks
// are that ladder's.
TEST_F(SpreadRulesTest, ASimulatedStocksBaseAttributesNameItsExchangesLadder) {
  market_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  ASSERT_TRUE(HalpSetDataSource(&market_));
  HalpBaseAttr* attrs = nullptr;
  int count = 0;
  ASSERT_TRUE(HalpGetBaseAttrs("2330.TW", &attrs, &count, 1));
  ASSERT_EQ(count, 1);
  const int ruleField = attrs[0].nSpreadTable;
  int decimals = attrs[0].nDecimalPt;
  delete[] attrs;
  ASSERT_NE(GetSpreadRuleTable()->Find(static_cast<short>(ruleField)), nullptr);
  const short rule = static_cast<short>(ruleField);
  const struct {
    int price, tick;
  } cases[] = {{999, 1}, {4500, 5}, {9990, 10}, {12345, 50}, {58000, 100}, {123400, 500}};
  for (const auto& c : cases) EXPECT_EQ(GetTickSize(c.price, &decimals, &rule, nullptr), c.tick) << c.price;
}

TEST_F(SpreadRulesTest, TheServicesLaddersBecomeRulesWithOpenTopBands) {
  HalpSpreadRule* rules = nullptr;
  int count = -1;
  EXPECT_FALSE(HalpGetSpreadRule(&rules, &count));  // no source yet
  EXPECT_EQ(rules, nullptr);
  EXPECT_EQ(count, 0);
  // Before the source is set the table finds nothing and reads again at the next use.
  EXPECT_EQ(GetSpreadRuleTable()->Find(1), nullptr);
  SetSource();
  ASSERT_TRUE(HalpGetSpreadRule(&rules, &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(rules[0].nRuleID, 1);
  EXPECT_EQ(rules[0].nDecimals, 2);
  EXPECT_EQ(rules[0].bands[1].nLower, 1000);
  EXPECT_EQ(rules[0].bands[1].nUpper, 5000);
  EXPECT_EQ(rules[0].bands[2].nUpper, -1);
  delete[] rules;
  const HalpSpreadRule* rule = GetSpreadRuleTable()->Find(1);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->bands[2].nUpper, INT_MAX);
  EXPECT_EQ(GetSpreadRuleTable()->Find(0), nullptr);
  EXPECT_EQ(GetSpreadRuleTable()->Find(7), nullptr);
  EXPECT_EQ(GetSpreadRuleTable()->GetCount(), 2);
}

TEST_F(SpreadRulesTest, TickSizesFollowTheBandScaledToThePricesDecimals) {
  SetSource();
  const struct {
    int price, decimals;
    short rule;
    int tick, shown;
  } cases[] = {
      {12345, 2, 1, 10, 1},   // 123.45 in the open band: 0.10
      {123450, 3, 1, 100, 1}, // the same price in three decimals: the step scaled by 10
      {999, 2, 1, 1, 2},      // 9.99: the first band
      {1000, 2, 1, 5, 2},     // a band's lower bound belongs to it
      {4999, 2, 1, 5, 2},
      {123, 0, 1, 1, 0},      // 123 in whole units: 0.10 scaled down is 0, so 1
      {12345, 2, 0, 1, 2},    // no rule
      {12345, 2, 9, 1, 2},    // a rule the service lacks
      {700, 0, 2, 5, 0},      // one band for every price
      {70000, 2, 2, 500, 0},  // its step of 5 whole units, in hundredths
  };
  for (const auto& c : cases) {
    int shown = -1;
    EXPECT_EQ(Tick(c.price, c.decimals, c.rule, &shown), c.tick) << c.price << "/" << c.decimals << "/" << c.rule;
    EXPECT_EQ(shown, c.shown) << c.price << "/" << c.decimals << "/" << c.rule;
  }
  EXPECT_EQ(GetTickSize(12345, nullptr, nullptr, nullptr), 1);
}

}  // namespace
