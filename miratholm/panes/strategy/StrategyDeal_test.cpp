// The strategy-order grid's legs and bulk edits, its statistics figures on a fixture, and the
// orders its ticked legs become.
#include <gtest/gtest.h>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/panes/strategy/StrategyDeal.h"
#include "miratholm/panes/strategy/StrategyOrders.h"

namespace {

OptionChain FixtureChain() {
  std::vector<OptionContract> c;
  for (int k : {17000, 17100, 17200, 17300}) {
    c.push_back({"TXO" + std::to_string(k) + "A7.TF", "", double(k), 20270120, true, "FITXA7.TF"});
    c.push_back({"TXO" + std::to_string(k) + "M7.TF", "", double(k), 20270120, false, "FITXA7.TF"});
  }
  return OptionChain::Build(c);
}

StrategyLeg Leg(bool call, char side, double strike, double premium) {
  StrategyLeg l;
  l.kind = call ? LegKind::kCall : LegKind::kPut;
  l.side = side;
  l.strike = strike;
  l.premium = premium;
  l.expiry = 20270120;
  l.id = "TXO" + std::to_string(int(strike)) + (call ? "A7.TF" : "M7.TF");
  return l;
}

StrategyLeg Futures() {
  StrategyLeg f;
  f.kind = LegKind::kFutures;
  f.id = "FITXA7.TF";
  f.premium = 17150;
  return f;
}

std::vector<std::string> Ids(const std::vector<DealLeg>& rows) {
  std::vector<std::string> ids;
  for (const DealLeg& r : rows) ids.push_back(r.leg.id);
  return ids;
}

TEST(StrategyDeal, PackLegsBecomeRowsAndTickedRowsOrdersWithEveryLeg) {
  StrategyPack ratio{{Leg(true, 'B', 17100, 80), Leg(true, 'S', 17200, 40), Leg(true, 'S', 17200, 40), Futures()}};
  std::vector<DealLeg> rows = DealLegsOfPack(ratio);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].quantity, 2);
  EXPECT_EQ(CheckedPack(rows).legs.size(), 4u);
  rows[0].checked = false;
  EXPECT_EQ(CheckedPack(rows).legs.size(), 3u);
  rows[0].checked = true;
  // Every ticked leg reaches the orders with its side, quantity, price type and condition.
  std::vector<COrder> orders;
  CString reason;
  rows[2].priceType = 4;
  rows[2].cond = 'I';
  rows[2].openClose = 1;
  ASSERT_TRUE(BuildLegOrders(rows, "TS", "F01-D0001", &orders, &reason));
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].ProdID, CString("TXO17100A7"));
  EXPECT_EQ(orders[0].Price, 80);
  EXPECT_EQ(orders[0].AccDeal, CString("F01-D0001"));
  EXPECT_EQ(orders[1].BS, 'S');
  EXPECT_EQ(orders[1].Vol, 2);
  EXPECT_EQ(orders[2].ProdID, CString("TXFA7"));
  EXPECT_EQ(orders[2].DealType, 1);
  EXPECT_EQ(orders[2].PT, 4);
  EXPECT_EQ(orders[2].Cond, 'I');
  EXPECT_EQ(orders[2].Offset, 1);
  // A limit leg without a price, or nothing ticked, orders nothing.
  rows[0].leg.premium = 0;
  EXPECT_FALSE(BuildLegOrders(rows, "TS", "F01-D0001", &orders, &reason));
  EXPECT_TRUE(orders.empty());
  for (DealLeg& r : rows) r.checked = false;
  EXPECT_FALSE(BuildLegOrders(rows, "TS", "F01-D0001", &orders, &reason));
}

TEST(StrategyDeal, StrikeShiftMovesAllOptionLegsOrNone) {
  const OptionChain chain = FixtureChain();
  std::vector<DealLeg> rows = DealLegsOfPack({{Leg(true, 'B', 17100, 80), Leg(false, 'S', 17200, 60), Futures()}});
  ASSERT_TRUE(ShiftStrikes(&rows, chain, true));
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"TXO17200A7.TF", "TXO17300M7.TF", "FITXA7.TF"}));
  EXPECT_FALSE(rows[0].priceSet);
  // The put sits at the highest strike: nothing moves, not even the call.
  EXPECT_FALSE(ShiftStrikes(&rows, chain, true));
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"TXO17200A7.TF", "TXO17300M7.TF", "FITXA7.TF"}));
  ASSERT_TRUE(ShiftStrikes(&rows, chain, false));
  ASSERT_TRUE(ShiftStrikes(&rows, chain, false));
  EXPECT_EQ(Ids(rows), (std::vector<std::string>{"TXO17000A7.TF", "TXO17100M7.TF", "FITXA7.TF"}));
  EXPECT_FALSE(ShiftStrikes(&rows, chain, false));
}

TEST(StrategyDeal, QuantitiesConditionsAndPriceTypes) {
  std::vector<DealLeg> rows = DealLegsOfPack({{Leg(true, 'B', 17100, 80), Leg(false, 'S', 17200, 60)}});
  rows[1].quantity = 300;
  MultiplyQuantities(&rows, 5);
  EXPECT_EQ(rows[0].quantity, 5);
  EXPECT_EQ(rows[1].quantity, 1000);
  MultiplyQuantities(&rows, 1);
  EXPECT_EQ(rows[1].quantity, 1);
  for (auto [typed, want] : std::vector<std::pair<long long, int>>{{0, 1}, {-4, 1}, {7, 7}, {1000, 1000}, {1001, 1000}})
    EXPECT_EQ(ClampQuantity(typed), want) << typed;

  rows[0].market = 82;
  SetPriceType(&rows[0], 4, 0);
  EXPECT_EQ(rows[0].cond, 'I');
  EXPECT_EQ(rows[0].leg.premium, 0);
  // The analysis values the market leg at its market price, the limit leg at its own.
  const std::vector<DealLeg> valued = ValuedRows(rows);
  EXPECT_EQ(valued[0].leg.premium, 82);
  EXPECT_EQ(valued[1].leg.premium, 60);
  EXPECT_DOUBLE_EQ(ProfitAtExpiry(CheckedPack(valued), 17150), (50 - 82) + (60 - 50));
  EXPECT_EQ(ConditionChoices(4), (std::vector<char>{'I', 'F'}));
  EXPECT_EQ(ConditionChoices(0), (std::vector<char>{'R', 'I', 'F'}));
  // ROD for all turns the market leg back into a limit leg at its market price.
  SetAllConditions(&rows, 'R');
  EXPECT_EQ(rows[0].priceType, 0);
  EXPECT_EQ(rows[0].leg.premium, 82);
  EXPECT_EQ(rows[1].cond, 'R');
  SetPriceType(&rows[1], 4, 0);
  SetPriceType(&rows[1], 0, 61);
  EXPECT_EQ(rows[1].leg.premium, 61);
  EXPECT_EQ(rows[1].cond, 'R');
}

TEST(StrategyDeal, StatisticsFiguresOfABullCallSpread) {
  // Bought 17100 at 80, sold 17200 at 40: paid 40, at most 60 won (at 17200 up) and 40 lost (at
  // 17100 down), even at 17140.
  const StrategyPack pack{{Leg(true, 'B', 17100, 80), Leg(true, 'S', 17200, 40)}};
  const std::array<std::string, 10> f = StrategyStatFigures(pack, 17150, 0.2, 20261230, 2, "none");
  EXPECT_EQ(f[0], "40.00");
  EXPECT_EQ(f[1], "17150.00");
  EXPECT_EQ(f[3], "17140.00");
  EXPECT_EQ(f[5], "60");
  EXPECT_EQ(f[6], "17200");
  EXPECT_EQ(f[7], "40");
  EXPECT_EQ(f[8], "0");
  EXPECT_EQ(f[9], "1.50");
  // The money is a little above the break-even: the chance of profit is about a half.
  const double chance = std::stod(f[4]);
  EXPECT_GT(chance, 45);
  EXPECT_LT(chance, 60);
  EXPECT_EQ(f[4].back(), '%');
  // A wider band reaches the far prices: the expected profit moves.
  EXPECT_NE(f[2], StrategyStatFigures(pack, 17150, 0.2, 20261230, 20, "none")[2]);
  EXPECT_EQ(StrategyStatFigures({}, 17150, 0.2, 20261230, 2, "none"),
            (std::array<std::string, 10>{"0.00", "17150.00", "0.00", "", "0.00%", "0", "0", "0", "0", "none"}));
}

// The greeks column: the total's kinds 1-5 at the price nearest the underlying, and the ratio of
// the legs' positive to negative deltas.
TEST(StrategyDeal, StatisticsGreeksAtThePriceNearestTheUnderlying) {
  StrategyAnalysis a;
  a.prices = {17000, 17100, 17200};
  AnalysisSeries bought, sold;
  for (size_t k = 0; k < size_t(kAnalysisKinds); ++k) {
    bought.values[k] = {0.1 * double(k), 0.2 * double(k), 0.3 * double(k)};
    sold.values[k] = {-0.05 * double(k), -0.1 * double(k), -0.15 * double(k)};
    a.total.values[k] = {1.0 * double(k), 2.0 * double(k) + 0.12345, 3.0 * double(k)};
  }
  a.legs = {bought, sold};
  const std::array<std::string, 7> g = StrategyStatGreeks(a, 17120);
  EXPECT_EQ(g, (std::array<std::string, 7>{"2.12", "4.1235", "6.12", "8.12", "10.12", "", "2.00"}));
  a.legs = {bought};
  EXPECT_EQ(StrategyStatGreeks(a, 17120)[6], "--") << "no leg sold short of delta";
  EXPECT_EQ(StrategyStatGreeks(StrategyAnalysis{}, 17120), (std::array<std::string, 7>{"0", "0", "0", "0", "0", "", "0"}));
}

TEST(StrategyDeal, ParameterTextIsKeptInRange) {
  for (auto [typed, want] : std::vector<std::pair<std::string, std::string>>{
           {"25", "20"}, {"0", "0.5"}, {"-3", "0.5"}, {"", "0.5"}, {"x", "0.5"}, {"2.5", "2.5"}, {"20", "20"}})
    EXPECT_EQ(ClampParameterText(typed), want) << typed;
  EXPECT_TRUE(ParameterDecimalsOk("2.5"));
  EXPECT_TRUE(ParameterDecimalsOk("12"));
  EXPECT_FALSE(ParameterDecimalsOk("1.25"));
}

TEST(StrategyDeal, HeldPositionsBecomeRowsMergedByContractSideAndKind) {
  COrder combo;
  combo.ProdID = "TXO17100A7";
  combo.ProdID2 = "TXO17200A7";
  combo.BS = 'B';
  combo.QtyAry[5] = 'S';
  combo.DealType = 3;
  combo.Vol = 1;
  auto pos = [](const char* code, char side, int kind, int vol) {
    COrder o;
    o.ProdID = code;
    o.BS = side;
    o.DealType = kind;
    o.Vol = vol;
    return o;
  };
  const std::vector<COrder> answer = {pos("TXO17100A7", 'B', 2, 2), pos("TXO17100A7", 'B', 2, 3), pos("TXO17100A7", 'S', 2, 1),
                                      combo, pos("TXFA7", 'S', 1, 1500), pos("MXFA7", 'B', 1, 1), pos("TXO17100A7", 'B', 2, 0),
                                      pos("TEF", 'B', 1, 4), pos("TXO99000A7", 'B', 2, 1)};
  const std::vector<HeldPosition> merged = MergeHeldPositions(HeldPositionsOf(answer));
  RuleMarket market;
  market.chain = FixtureChain();
  const std::vector<DealLeg> rows = PositionRows(merged, market);
  // Equal positions summed, another kind of the same contract and side kept apart, both legs of
  // the combination; the other market's and unknown contracts dropped.
  const struct {
    const char* id;
    char side;
    int quantity;
    LegKind kind;
  } want[] = {{"TXO17100A7.TF", 'B', 5, LegKind::kCall}, {"TXO17100A7.TF", 'S', 1, LegKind::kCall},
              {"TXO17100A7.TF", 'B', 1, LegKind::kCall}, {"TXO17200A7.TF", 'S', 1, LegKind::kCall},
              {"FITXA7.TF", 'S', kDealMaxQuantity, LegKind::kFutures}, {"FIMTXA7.TF", 'B', 1, LegKind::kFutures}};
  ASSERT_EQ(rows.size(), std::size(want));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].leg.id, want[i].id) << i;
    EXPECT_EQ(rows[i].leg.side, want[i].side) << i;
    EXPECT_EQ(rows[i].quantity, want[i].quantity) << i;
    EXPECT_EQ(rows[i].leg.kind, want[i].kind) << i;
    EXPECT_EQ(rows[i].leg.expiry, 20270120) << i;
    EXPECT_TRUE(rows[i].checked) << i;
  }
  EXPECT_DOUBLE_EQ(rows[0].leg.strike, 17100);
}

// A row's order is a strategy leg with the row's fields; its contract moves only to another of
// the chain, keeping side, quantity and the order fields.
TEST(StrategyDeal, ARowsOrderIsAStrategyLegAndMovesOnlyToAContractOfTheChain) {
  DealLeg r;
  r.leg = Leg(false, 'S', 17100, 95);
  r.quantity = 3;
  r.cond = 'F';
  r.openClose = 1;
  r.market = 96;
  const COrder o = LegOrder(r);
  EXPECT_NE(o.Flags & ORDER_FLAG_STRATEGY, 0u);
  EXPECT_EQ(o.ProdID, CString("TXO17100M7"));
  EXPECT_EQ(o.DealType, 2);
  EXPECT_EQ(o.BS, 'S');
  EXPECT_EQ(o.Vol, 3);
  EXPECT_DOUBLE_EQ(o.Price, 95);
  EXPECT_DOUBLE_EQ(o.RTPrice, 96);
  EXPECT_EQ(o.Offset, 1);
  EXPECT_EQ(o.Cond, 'F');
  EXPECT_EQ(o.FormatSymbolString(0).Find("TXO17100M7"), 0) << "the grid names the contract first";
  DealLeg market = r;
  market.priceType = 4;
  market.cond = 'R';
  EXPECT_EQ(LegOrder(market).PT, 4);
  EXPECT_EQ(LegOrder(market).Price, 0);
  EXPECT_EQ(LegOrder(market).Cond, 'I') << "a market leg takes no day order";

  RuleMarket chain;
  chain.chain = FixtureChain();
  DealLeg moved = r;
  ASSERT_TRUE(ReplaceLegContract(&moved, "TXO17300M7.TF", chain));
  EXPECT_EQ(moved.leg.id, "TXO17300M7.TF");
  EXPECT_DOUBLE_EQ(moved.leg.strike, 17300);
  EXPECT_EQ(moved.leg.kind, LegKind::kPut);
  EXPECT_EQ(moved.leg.side, 'S');
  EXPECT_EQ(moved.quantity, 3);
  EXPECT_EQ(moved.cond, 'F');
  ASSERT_TRUE(ReplaceLegContract(&moved, "FITXA7.TF", chain));
  EXPECT_EQ(moved.leg.kind, LegKind::kFutures);
  DealLeg kept = r;
  for (const char* id : {"TXO99000A7.TF", "2330.TW", ""}) {
    EXPECT_FALSE(ReplaceLegContract(&kept, id, chain)) << id;
    EXPECT_EQ(kept.leg.id, r.leg.id) << id;
  }
}

}  // namespace
