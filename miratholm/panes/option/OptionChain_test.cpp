// The option chain model: the TXO chain the simulated market lists, the pairing of calls and
// puts by strike, the at-the-money row, put-call parity and the implied-volatility solver.
#include "miratholm/panes/option/OptionChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace {

// Stands for a missing quote or price in the cases below. NaN compares unequal to itself, so
// results that may be NaN are checked with std::isnan, not EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The library's contracts carry their series' week: a market listing a week's series gives a
// month of that week's code before the standard months (W6), known by its label and code.
TEST(OptionChainMarket, AWeeksSeriesIsAMonthOfItsOwnKnownByItsWeekCode) {
  for (const bool weekly : {false, true}) {
    SCOPED_TRACE(weekly);
    // The clock is set by hand to Monday 2026-06-01, 10:00, so the listed months and the expiry
    // dates expected below don't depend on the day the test runs.
    SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
    SimMarketOptions o;
    o.clock = &clock;
    o.minuteDays = 1;
    o.universe.weeklyOptions = weekly;
    SimMarket market(o);
    ASSERT_TRUE(HalpSetDataSource(&market));
    const OptionChain chain = OptionChain::Build(LoadOptionContracts("TSE.TW"));
    // The market is a local of this loop pass, so it is detached before it is destroyed. The chain
    // was built by then, and the checks below read only the chain.
    HalpSetDataSource(nullptr);
    // The week's series adds one month in front of the two standard ones, which moves the standard
    // months to indexes 1 and 2.
    ASSERT_EQ(chain.Months().size(), weekly ? 3u : 2u);
    EXPECT_EQ(chain.HasWeeklyMonths(), weekly);
    const OptionMonth& first = chain.Months()[0];
    if (!weekly) {
      for (const OptionMonth& m : chain.Months()) EXPECT_EQ(m.weekCode, "W6");
      EXPECT_EQ(chain.DefaultMonthIndex(0), 0);
      continue;
    }
    // 2026-06-03, the first Wednesday, in the first week of June.
    EXPECT_EQ(first.expiry, 20260603);
    // Text() adds the week code for a weekly month alone; the standard month's W6 is left out of
    // its text. That keeps the two apart in a list even where their labels are the same.
    EXPECT_EQ(first.weekCode, "W1");
    EXPECT_TRUE(first.IsWeekly());
    EXPECT_EQ(first.Text(), first.label + "W1");
    EXPECT_EQ(chain.Months()[1].Text(), chain.Months()[1].label);
    // A wanted index of 0 would land on the weekly month and moves on to 1. Index 2 is already a
    // standard month and stays.
    EXPECT_EQ(chain.DefaultMonthIndex(0), 1) << "the first standard month";
    EXPECT_EQ(chain.DefaultMonthIndex(2), 2);
    // The week code matches in either case. A bare label finds the standard month at 1, although
    // the weekly month at 0 carries that same label.
    EXPECT_EQ(chain.FindMonthText(first.label + "w1"), 0);
    EXPECT_EQ(chain.FindMonthText(first.label), 1);
  }
}

TEST(OptionChainMarket, TheNearMonthsRowsAreTheMarketsContractsOfTheNearMonth) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 1;
  o.universe.activityScale = 0.05;
  SimMarket market(o);
  ASSERT_TRUE(HalpSetDataSource(&market));
  const OptionChain chain = OptionChain::Build(LoadOptionContracts("TSE.TW"));
  HalpSetDataSource(nullptr);
  // The market's own chain group of each month, calls and puts in strike order.
  std::vector<QuoteSymbolInfo> symbols;
  market.GetSymbols(symbols);
  std::vector<QuoteGroupInfo> groups;
  market.GetGroups(groups);
  std::vector<std::set<std::string>> monthIds;
  for (const QuoteGroupInfo& g : groups) {
    // Type 3 is the option chain group; groups of other types would add sets that match no month.
    if (g.type != 3) continue;
    std::set<std::string> ids;
    // A group's members are positions in the symbol list, not ids, so both lists must come from
    // the same market.
    for (int m : g.members) ids.insert(symbols[static_cast<size_t>(m)].id);
    monthIds.push_back(ids);
  }
  // The counts must agree first, because the last comparison pairs Months()[0] with monthIds[0] by
  // position.
  ASSERT_EQ(chain.Months().size(), monthIds.size());
  ASSERT_GE(chain.Months().size(), 2u);
  const OptionMonth& nearMonth = chain.Months()[0];
  std::set<std::string> chainIds;
  // Starting from 0 makes the loop check two things at once: the first strike is positive, and the
  // strikes rise strictly, so no strike has two rows.
  double previous = 0;
  for (const OptionChainRow& row : nearMonth.rows) {
    EXPECT_GT(row.strike, previous);
    previous = row.strike;
    ASSERT_FALSE(row.callId.empty());
    ASSERT_FALSE(row.putId.empty());
    chainIds.insert(row.callId);
    chainIds.insert(row.putId);
    // Both sides of a row are the same strike of the same month.
    const auto find = [&](const std::string& id) {
      // A linear search that returns a copy; an id the market doesn't list comes back as a
      // default-constructed record.
      for (const QuoteSymbolInfo& s : symbols)
        if (s.id == id) return s;
      return QuoteSymbolInfo{};
    };
    const QuoteSymbolInfo c = find(row.callId), p = find(row.putId);
    EXPECT_EQ(c.strike, p.strike);
    EXPECT_EQ(c.expiry, p.expiry);
    // Sub type 1 is a call and 2 a put, so a row with its two sides swapped would fail here.
    EXPECT_EQ(c.subType, 1);
    EXPECT_EQ(p.subType, 2);
    EXPECT_EQ(c.expiry, nearMonth.expiry);
  }
  // Equal sets prove both directions: no contract of the group was dropped, and none from another
  // month slipped in.
  EXPECT_EQ(chainIds, monthIds[0]);
  EXPECT_FALSE(nearMonth.futuresId.empty());
  EXPECT_EQ(OptionProductOf(nearMonth.rows[0].callId), "TXO");
  EXPECT_TRUE(LoadOptionContracts("NOSUCH.TW").empty());
}

TEST(OptionChainModel, PairsBySideAndStrikeAndFindsTheAtTheMoneyRow) {
  // Each entry gives id, an empty text, strike, expiry, call flag and futures id. June ends with
  // strikes 100 (both sides), 200 (call only) and 300 (put only).
  const std::vector<OptionContract> contracts = {
      {"C100", "", 100, 20260617, true, "F1"},  {"P100", "", 100, 20260617, false, "F1"},
      {"C200", "", 200, 20260617, true, "F1"},  {"P300", "", 300, 20260617, false, "F1"},
      {"C100b", "", 100, 20260617, true, "F1"},  // a second call of the strike: the first stays
      {"X", "", 0, 20260617, true, ""},          // no strike
      {"Y", "", 100, 0, true, ""},               // no expiry
      {"C150", "", 150, 20260715, true, "F2"},
  };
  const OptionChain chain = OptionChain::Build(contracts);
  // June and July remain. X and Y add neither a month nor a row, since a contract needs both a
  // strike and an expiry to be placed.
  ASSERT_EQ(chain.Months().size(), 2u);
  const OptionMonth& m = chain.Months()[0];
  EXPECT_EQ(m.label, "202606");
  EXPECT_EQ(m.futuresId, "F1");
  ASSERT_EQ(m.rows.size(), 3u);
  EXPECT_EQ(m.rows[0].callId, "C100");
  EXPECT_EQ(m.rows[0].putId, "P100");
  // A strike with one side still gets its row, and the absent side's id is empty. Code that uses a
  // row's ids has to expect that.
  EXPECT_EQ(m.rows[1].putId, "");
  EXPECT_EQ(m.rows[2].callId, "");
  EXPECT_EQ(chain.FindMonth("202607"), 1);
  EXPECT_EQ(chain.FindMonth("202608"), -1);
  // June's strikes are 100, 200 and 300. 160 is 40 from 200 and 60 from 100, so row 1; 150 is a
  // tie and the lower row wins; 251 is 49 from 300, so row 2. A price far above takes the last
  // row, while a zero or NaN price or a month index out of range gives -1.
  const struct {
    int month;
    double price;
    int row;
  } cases[] = {{0, 90, 0}, {0, 160, 1}, {0, 150, 0}, {0, 251, 2}, {0, 1e9, 2}, {0, 0, -1}, {0, kNaN, -1},
               {2, 100, -1}, {-1, 100, -1}, {1, 10, 0}};
  for (const auto& c : cases) EXPECT_EQ(chain.AtTheMoneyRow(c.month, c.price), c.row) << c.month << " " << c.price;
}

// The at-the-money call on generated chains: the first candidate strike nearest the spot in
// whole points (only strikes with a call, or with a put, for the one-sided views), and the first
// row with a call at that strike.
TEST(OptionChainModel, TheAtTheMoneyCallIsTheFirstCallAtTheNearestStrike) {
  // The fixed seed makes the rounds repeatable, so the round number in a failure message leads
  // back to the same chain.
  std::mt19937 rng(28114);
  for (int round = 0; round < 20000; ++round) {
    // From 0 to 11 rows, so empty chains are covered as well.
    std::vector<OptionChainRow> rows(rng() % 12);
    double k = 16000 + static_cast<double>(rng() % 40) * 50;
    for (OptionChainRow& r : rows) {
      // Steps of 0 to 150 points: a step of 0 repeats the strike, and the occasional half point
      // makes distances that differ only in their fraction.
      k += static_cast<double>(rng() % 4) * 50 + (rng() % 5 == 0 ? 0.5 : 0);
      r.strike = k;
      // About one row in four lacks its call, and likewise its put, so the nearest strike often
      // has no call to return.
      if (rng() % 4) r.callId = "C" + std::to_string(static_cast<int>(k * 10));
      if (rng() % 4) r.putId = "P" + std::to_string(static_cast<int>(k * 10));
    }
    if (rows.size() > 2 && rng() % 3 == 0) rows[1].strike = rows[0].strike;  // a repeated strike
    const int showType = 1 + static_cast<int>(rng() % 3);
    // Each fiftieth round has no spot. The others run from 15900 to 18899.99, which can lie below
    // the first strike or above the last.
    const double spot = round % 50 == 0 ? kNaN : 15900 + static_cast<double>(rng() % 300000) / 100.0;
    // The expected row is worked out by plain search in two passes: first the nearest strike, then
    // a call at it. It stays -1 without a spot, a candidate or such a call.
    int want = -1;
    if (std::isfinite(spot)) {
      long long best = -1;
      double strike = 0;
      for (const OptionChainRow& r : rows) {
        // Show type 2 considers only rows with a call and 3 only rows with a put; type 1 takes
        // every row.
        if ((showType == 2 && r.callId.empty()) || (showType == 3 && r.putId.empty())) continue;
        // The cast drops the fraction. With spot 16025.3, strikes 16000 and 16050.5 are 25.3 and
        // 25.2 away; both count as 25, so the earlier strike stays although the later one is
        // slightly nearer.
        const long long d = static_cast<long long>(std::fabs(spot - r.strike));
        if (best < 0 || d < best) best = d, strike = r.strike;
      }
      // The nearest strike may have come from a row with just a put. A repeated strike can still
      // supply the call from another row; otherwise the answer is -1, not the next nearest strike.
      for (size_t i = 0; best >= 0 && i < rows.size() && want < 0; ++i)
        if (!rows[i].callId.empty() && rows[i].strike == strike) want = static_cast<int>(i);
    }
    ASSERT_EQ(want, AtTheMoneyCallRow(rows, spot, showType)) << "round " << round;
  }
}

TEST(OptionChainCycling, MovesAPageEndsFlushAndWrapsToTheFirstRow) {
  const struct {
    // With 25 rows and 10 visible the last page starts at 15: from 10 a full step would reach 20,
    // so it stops at 15, and from 15 it wraps to 0. When the rows fit the page, as 8 in 10, the
    // top stays where it is, even at 3.
    int top, visible, rows, next;
  } cases[] = {{0, 10, 25, 10}, {10, 10, 25, 15}, {15, 10, 25, 0}, {0, 10, 10, 0}, {3, 10, 8, 3},
               {0, 0, 25, 0}, {24, 1, 25, 0}, {0, 20, 21, 1}};
  for (const auto& c : cases) EXPECT_EQ(NextCyclePage(c.top, c.visible, c.rows), c.next) << c.top << " " << c.rows;
}

TEST(OptionChainParity, FlagsQuotesThatBreakParityAndNoneThatHoldIt) {
  // Futures 17000 bid / 17002 ask.
  const struct {
    double k, cb, ca, pb, pa;
    bool breaks;
  } cases[] = {
      {17000, 200, 202, 199, 201, false},   // C - P = F - K within the spread
      {16800, 330, 333, 130, 132, false},
      {17200, 95, 97, 292, 295, false},
      {17000, 180, 182, 199, 201, true},    // calls too cheap: buy synthetic, sell futures
      {17000, 230, 232, 199, 201, true},    // calls too dear: sell synthetic, buy futures
  };
  for (const auto& c : cases) {
    // In the first case the synthetic long costs 17000 + 202 - 199 = 17003, so selling futures at
    // 17000 gives -3, and the other direction also gives -3. In the fourth it costs 16983 and
    // gains 17; in the fifth, buying futures gains 27. One positive direction is enough for the
    // flag.
    const ParityFigures f = ComputeParity(c.k, c.cb, c.ca, c.pb, c.pa, 17000, 17002);
    EXPECT_EQ(BreaksParity(f, 0.05), c.breaks) << c.k << " " << c.cb;
    EXPECT_DOUBLE_EQ(f.syntheticLong, c.k + c.ca - c.pb);
    EXPECT_DOUBLE_EQ(f.sellFutures, 17000 - f.syntheticLong);
    EXPECT_DOUBLE_EQ(f.buyFutures, c.k + c.cb - c.pa - 17002);
  }
  // A missing quote gives no figure and no flag.
  const ParityFigures missing = ComputeParity(17000, kNaN, 182, 199, 201, 17000, kNaN);
  // Without the call's bid and the futures' ask, buying futures has no figure. Selling futures
  // needs neither and still gives 17000 - 16983 = 17, so the flag is raised from that side alone.
  EXPECT_TRUE(std::isnan(missing.buyFutures));
  EXPECT_FALSE(std::isnan(missing.sellFutures));
  EXPECT_TRUE(BreaksParity(missing, 0.05));
  EXPECT_FALSE(BreaksParity(ComputeParity(17000, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN), 0.05));
}

TEST(OptionChainVolatility, SolvesKnownPricesAndGivesNoValueWhereNoneIsDefined) {
  // Black prices of a known volatility are solved back to it.
  const struct {
    bool call;
    double f, k, sigma, t;
  } known[] = {{true, 17000, 17000, 0.20, 30 / 365.0}, {false, 17000, 16500, 0.25, 10 / 365.0},
               {true, 17000, 18000, 0.15, 60 / 365.0}, {false, 17000, 17500, 0.40, 1 / 365.0},
               {true, 100, 80, 0.60, 0.5}};
  // Solving back shows only that the solver and BlackPrice agree with each other. The closed form
  // after the loop checks the price on its own, about 388.8 for its inputs.
  for (const auto& c : known) {
    const double price = BlackPrice(c.call, c.f, c.k, c.sigma, c.t);
    EXPECT_NEAR(ImpliedVolatility(c.call, price, c.f, c.k, c.t), c.sigma, 1e-5) << c.k;
  }
  // At the money Black's price has the closed form F x (2 N(sd / 2) - 1).
  EXPECT_NEAR(BlackPrice(true, 17000, 17000, 0.2, 30 / 365.0),
              17000 * (2 * 0.5 * std::erfc(-(0.2 * std::sqrt(30 / 365.0) / 2) / std::sqrt(2.0)) - 1), 1e-6);
  // A volatility exists only for a price strictly between intrinsic value and the upper bound: the
  // futures price for a call, the strike for a put. The call at 400 has an intrinsic value of
  // 17500 - 17000 = 500, so no volatility yields it.
  const struct {
    bool call;
    double price, f, k, t;
  } none[] = {
      {true, 0, 17000, 17000, 0.1},        // no price
      {true, kNaN, 17000, 17000, 0.1},     // price missing
      {true, 100, 17000, 17000, 0},        // at expiry
      {true, 100, 0, 17000, 0.1},          // no underlying
      {true, 100, -5, 17000, 0.1},
      {true, 100, 17000, 0, 0.1},          // no strike
      {true, 400, 17500, 17000, 0.1},      // below intrinsic value
      {true, 17000, 17000, 17000, 0.1},    // at the futures price
      {false, 18000, 17000, 18000, 0.1},   // a put at its strike
      {true, std::numeric_limits<double>::infinity(), 17000, 17000, 0.1},
  };
  for (const auto& c : none) {
    const double v = ImpliedVolatility(c.call, c.price, c.f, c.k, c.t);
    EXPECT_TRUE(std::isnan(v)) << c.price << " " << c.f << " " << c.k << " " << c.t;
    // NaN is the solver's way to say "no value", and the text formatter turns it into the same
    // dashes a missing quote shows.
    EXPECT_EQ(DerivedText(v, 2), "--");
  }
  EXPECT_EQ(DerivedText(std::numeric_limits<double>::infinity(), 2), "--");
  EXPECT_EQ(DerivedText(0.2034, 3), "0.203");
}

TEST(OptionSpreads, EachStrategysFiguresFromTheLegsBestQuotes) {
  const SpreadRowDef row{0, "C9500", "C9600", "9500", "9600"};
  // Bid size 3 and ask size 4 differ on purpose, so the size check at the end of the loop can tell
  // which side was read.
  auto leg = [](const char* bid, const char* ask) {
    SpreadLegQuote q;
    q.bid = bid;
    q.ask = ask;
    q.bidSize = "3";
    q.askSize = "4";
    return q;
  };
  // Opening buys at the ask and sells at the bid; closing does the reverse. Bull call: 70 - 120 =
  // -50 to open, 118 - 72 = 46 to close, and the 100 between strikes leaves a profit of 50. A
  // credit turns this round: the bear call takes in 46, its most, and can lose 100 - 46 = 54.
  // Ratio is profit over loss, 46 / 54 = 0.85.
  const struct {
    int strategy;
    SpreadLegQuote low, high;
    const char *maxLoss, *maxProfit, *ratio, *breakEven, *open, *close;
  } cases[] = {
      // Bull call: buy 9500 at 120, sell 9600 at 70.
      {1, leg("118", "120"), leg("70", "72"), "-50.00", "50.00", "1.00", "9550.00", "-50.00", "46.00"},
      // Bear call: sell 9500 at 118, buy 9600 at 72.
      {2, leg("118", "120"), leg("70", "72"), "-54.00", "46.00", "0.85", "9546.00", "46.00", "-50.00"},
      // Bull put: buy 9500 at 60, sell 9600 at 95.
      {3, leg("58", "60"), leg("95", "97"), "-65.00", "35.00", "0.54", "9565.00", "35.00", "-39.00"},
      // Bear put: sell 9500 at 58, buy 9600 at 97.
      {4, leg("58", "60"), leg("95", "97"), "-39.00", "61.00", "1.56", "9561.00", "-39.00", "35.00"},
      // The bought leg has no ask: only the close premium is left.
      {1, leg("118", "--"), leg("70", "72"), "--", "--", "--", "--", "--", "46.00"},
      // A zero loss has no ratio.
      {1, leg("100", "100"), leg("100", "100"), "0.00", "100.00", "--", "9500.00", "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    const auto cells = ComputeSpreadTexts(c.strategy, row, c.low, c.high);
    EXPECT_EQ(cells[kSpreadMaxLoss].text, c.maxLoss) << c.strategy;
    EXPECT_EQ(cells[kSpreadMaxProfit].text, c.maxProfit) << c.strategy;
    EXPECT_EQ(cells[kSpreadRatio].text, c.ratio) << c.strategy;
    // Calls count the premium up from the low strike, 9500 + 50 = 9550; puts count it down from
    // the high one, 9600 - 35 = 9565.
    EXPECT_EQ(cells[kSpreadBreakEven].text, c.breakEven) << c.strategy;
    EXPECT_EQ(cells[kSpreadOpen].text, c.open) << c.strategy;
    EXPECT_EQ(cells[kSpreadClose].text, c.close) << c.strategy;
    // Losses read red; the break-even never does.
    EXPECT_EQ(cells[kSpreadMaxLoss].color, std::atof(c.maxLoss) < 0 ? 29 : 21) << c.strategy;
    // atof reads "--" as 0, so the loss colour check above expects the plain colour 21 for a
    // missing loss as well as for a zero one.
    EXPECT_EQ(cells[kSpreadBreakEven].color, 21);
    // The legs' columns: what the bought leg costs and the sold leg brings, at which strike.
    const bool longLow = c.strategy == 1 || c.strategy == 3;
    // Strategies 1 and 3 buy the low strike, 2 and 4 the high one. These cells carry the quote's
    // own text, so a missing ask appears as "--" here too.
    EXPECT_EQ(cells[kSpreadLongAsk].text, (longLow ? c.low : c.high).ask);
    EXPECT_EQ(cells[kSpreadShortBid].text, (longLow ? c.high : c.low).bid);
    EXPECT_EQ(cells[kSpreadLongStrike].text, longLow ? "9500" : "9600");
    EXPECT_EQ(cells[kSpreadShortStrike].text, longLow ? "9600" : "9500");
    EXPECT_EQ(cells[kSpreadLongAskSize].text, "4");
  }
}

TEST(OptionSpreads, RowsPairStrikesTheDistanceApartAndEndAtAMissingOption) {
  OptionMonth month;
  for (int i = 0; i < 7; ++i)
    month.rows.push_back({9500.0 + 100 * i, "C" + std::to_string(i), "P" + std::to_string(i)});
  const struct {
    // Seven strikes leave 7 - distance pairs, down to none at 7. Distance 0 gives no rows instead
    // of pairing a strike with itself.
    int distance;
    size_t rows;
  } cases[] = {{1, 6}, {5, 2}, {6, 1}, {7, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(BuildSpreadRows(month, true, c.distance).size(), c.rows) << c.distance;
  const std::vector<SpreadRowDef> five = BuildSpreadRows(month, false, 5);
  ASSERT_EQ(five.size(), 2u);
  // Distance counts rows, not points: row 1 pairs with row 6, which is 9600 with 10100 at this
  // spacing.
  EXPECT_EQ(five[1].index, 1);
  EXPECT_EQ(five[1].lowId, "P1");
  EXPECT_EQ(five[1].highId, "P6");
  EXPECT_EQ(five[1].lowStrike, "9600");
  EXPECT_EQ(five[1].highStrike, "10100");
  // A strike without a call ends the call rows there; the puts go on.
  month.rows[3].callId.clear();
  // With C3 gone, C0-C1 and C1-C2 remain and C2-C3 stops the list. Skipping the gap instead would
  // add C4-C5 and C5-C6 and give 4.
  EXPECT_EQ(BuildSpreadRows(month, true, 1).size(), 2u);
  EXPECT_EQ(BuildSpreadRows(month, false, 1).size(), 6u);
  // A stored distance that isn't offered, is empty or isn't a number falls back to 1.
  for (const auto& [stored, distance] : std::vector<std::pair<std::string, int>>{{"3", 3}, {"5", 5}, {"7", 1}, {"", 1}, {"x", 1}})
    EXPECT_EQ(SpreadDistanceOf(stored), distance) << stored;
}

}  // namespace

TEST(OptionArbitrage, LinkedFuturesResolveToTheProductsContractOfTheMonth) {
  const std::vector<std::vector<std::string>> table = {
      {"OTC.TW", "FIOTC*1.TF"}, {"TSE.TW", "FITX*1.TF, FIMTX*1.TF,,FITX*1.TF"}, {"TSE.TW", "FIXX*1.TF"}};
  // The first row for the underlying decides, so FIXX from the later TSE.TW row is not used.
  // Within the row, spaces are trimmed and empty or repeated parts dropped, keeping the order.
  EXPECT_EQ(LinkedFuturesCandidates(table, "TSE.TW"), (std::vector<std::string>{"FITX*1.TF", "FIMTX*1.TF"}));
  EXPECT_TRUE(LinkedFuturesCandidates(table, "2330.TW").empty());
  const std::vector<UnderlyingFutures> futures = {
      {"FITX*1.TF", "FITXF6.TF", "台指近", 20260617}, {"FITX*2.TF", "FITXG6.TF", "台指次", 20260715},
      {"FIMTX*1.TF", "FIMTXF6.TF", "小台近", 20260617}};
  // The linked id names the product and the expiry picks the month: FITX*1.TF with July's expiry
  // becomes FITX*2.TF. FIMTX has no July contract and gives an empty id, never that of another
  // product.
  const struct {
    const char* linked;
    int32_t expiry;
    const char* contract;
  } cases[] = {{"FITX*1.TF", 20260617, "FITX*1.TF"}, {"FITX*1.TF", 20260715, "FITX*2.TF"},
               {"FIMTX*1.TF", 20260617, "FIMTX*1.TF"}, {"FIMTX*1.TF", 20260715, ""},
               {"FITX*1.TF", 0, ""}, {"", 20260617, ""}};
  for (const auto& c : cases) EXPECT_EQ(ResolveArbFutures(futures, c.linked, c.expiry), c.contract) << c.linked << c.expiry;
  // The near-month suffix is cut from the name. If the name is empty, or nothing is left after the
  // cut, the product code from the id is used.
  EXPECT_EQ(LinkedFuturesLabel("FITX*1.TF", "台指近", "近"), "台指");
  EXPECT_EQ(LinkedFuturesLabel("FITX*1.TF", "", "近"), "FITX");
  EXPECT_EQ(LinkedFuturesLabel("FITX*1.TF", "近", "近"), "FITX");
}

TEST(OptionArbitrage, ABasketOrdersKindFollowsItsContractsSymbolType) {
  const struct {
    int type, subType;
    bool ok;
    int deal, market;
  } cases[] = {{1, 0, true, 0, -1}, {6, 1, true, 6, -1}, {6, 0, true, 1, 5}, {6, 2, true, 1, 5}, {9, 0, true, 2, 6},
               {12, 0, true, 5, -1}, {16, 3, true, 4, -1}, {3, 0, false, 7, 7}, {15, 1, false, 7, 7}};
  for (const auto& c : cases) {
    // 7 is a marker that no accepted case returns, so finding it afterwards proves that a refused
    // type leaves both outputs untouched.
    int deal = 7, market = 7;
    EXPECT_EQ(BasketOrderKind(c.type, c.subType, &deal, &market), c.ok) << c.type << "/" << c.subType;
    EXPECT_EQ(deal, c.deal) << c.type << "/" << c.subType;
    EXPECT_EQ(market, c.market) << c.type << "/" << c.subType;
  }
}

TEST(OptionArbitrage, BasketsBalanceTheContractsAndTakeTheColumnsSide) {
  const std::vector<std::vector<std::string>> multipliers = {
      {"FITX", "200", "x"}, {"fimtx", "50", "x"}, {"TXO", "50", "x"}, {"TEO", "50"}, {"BAD"}};
  // 200 / 50 = 4 options balance one futures. Codes match regardless of case, as FIMTX does with
  // "fimtx". TEO's row has no third cell and gives 0, the value for "no ratio".
  EXPECT_EQ(ArbitrageLegRatio(multipliers, "FITX", "TXO"), 4);
  EXPECT_EQ(ArbitrageLegRatio(multipliers, "FIMTX", "TXO"), 1);
  EXPECT_EQ(ArbitrageLegRatio(multipliers, "FITX", "TEO"), 0);
  EXPECT_EQ(ArbitrageLegRatio(multipliers, "TXO", "FITX"), 0) << "fewer than one option a futures";
  // A futures id changes its product code on the way (FITX to TXF, FIMTX to MXF) before the month
  // code, while an option id only loses its suffix. Ids that name no dated contract give an empty
  // code.
  const struct {
    const char* id;
    const char* code;
  } codes[] = {{"FITXF6.TF", "TXFF6"}, {"FIMTXF6.TF", "MXFF6"}, {"TXO22000F6.TF", "TXO22000F6"},
               {"FITX*1.TF", ""}, {"2330.TW", ""}, {"FITX.TF", ""}, {"TXO", ""}};
  for (const auto& c : codes) EXPECT_EQ(ContractCodeOf(c.id), c.code) << c.id;

  std::vector<BasketLeg> legs;
  // Column 1001 buys the call at its ask, sells the put at its bid and sells the futures, so the
  // other two quotes may be missing. Column 1003 is the mirror image and needs the call's bid and
  // the put's ask.
  ASSERT_TRUE(BuildArbitrageBasket(1001, "C", "P", "F", "--", "120", "80", "--", 4, &legs));
  ASSERT_EQ(legs.size(), 3u);
  // Starting from an empty string makes + join the sides as text. Legs come in the order call,
  // put, futures.
  EXPECT_EQ(std::string() + legs[0].side + legs[1].side + legs[2].side, "BSS");
  // Four calls, four puts and one futures: the ratio multiplies the option legs.
  EXPECT_EQ(legs[0].quantity + legs[1].quantity + legs[2].quantity, 9);
  EXPECT_TRUE(legs[0].market && legs[2].market);
  ASSERT_TRUE(BuildArbitrageBasket(1003, "C", "P", "F", "119", "--", "--", "81", 4, &legs));
  EXPECT_EQ(std::string() + legs[0].side + legs[1].side + legs[2].side, "SBB");
  // A quote the column's gain needs, a code or the ratio missing: no basket.
  EXPECT_FALSE(BuildArbitrageBasket(1001, "C", "P", "F", "119", "--", "80", "81", 4, &legs));
  // The vector still held the legs of the basket before; a failed build empties it, so stale legs
  // can't be sent on.
  EXPECT_TRUE(legs.empty());
  EXPECT_FALSE(BuildArbitrageBasket(1003, "C", "P", "", "119", "120", "80", "81", 4, &legs));
  // A ratio of 0 is what ArbitrageLegRatio returns when it finds none, and it is refused here.
  EXPECT_FALSE(BuildArbitrageBasket(1003, "C", "P", "F", "119", "120", "80", "81", 0, &legs));
  EXPECT_FALSE(BuildArbitrageBasket(1000, "C", "P", "F", "119", "120", "80", "81", 4, &legs));
}

// A two-leg order's price: exact in the finer decimals, the spread for opposite sides.
TEST(OptionSpreads, ATwoLegOrdersPriceIsExactInTheFinerDecimals) {
  // Opposite sides give second minus first, 90 - 152 = -62; the same side gives the sum, 242. The
  // decimals are those of the finer price: 0.3 and 0.15 give -0.15 with 2. A zero price counts as
  // no price.
  const struct {
    const char *first, *second;
    bool same, ok;
    double price;
    int decimals;
  } prices[] = {{"152", "90", false, true, -62, 0},   {"152", "90", true, true, 242, 0},
                {"0.3", "0.15", false, true, -0.15, 2}, {"12.5", "3", false, true, -9.5, 1},
                {"--", "90", false, false, 0, 0},      {"152", "", false, false, 0, 0},
                {"0", "90", false, false, 0, 0},       {"1.2.3", "90", false, false, 0, 0}};
  for (const auto& c : prices) {
    double price = 0;
    // -1 is no valid count, so a price with 0 decimals passes only if the function really wrote
    // it.
    int decimals = -1;
    ASSERT_EQ(c.ok, TwoLegOrderPrice(c.first, c.second, c.same, &price, &decimals)) << c.first << " " << c.second;
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(c.price, price) << c.first << " " << c.second;
    EXPECT_EQ(c.decimals, decimals) << c.first << " " << c.second;
  }
}

TEST(OptionChainLoad, FurtherUnderlyingsAreTheAttributesNonEmptyPartsInOrder) {
  const struct {
    const char* text;
    std::vector<std::string> want;
  } cases[] = {
      {"", {}},
      {",", {}},
      {"TE.TW", {"TE.TW"}},
      {"TE.TW,,TF.TW,", {"TE.TW", "TF.TW"}},
      {",XIF.TW,TE.TW", {"XIF.TW", "TE.TW"}},
  };
  for (const auto& c : cases) EXPECT_EQ(FurtherUnderlyingsOf(c.text), c.want) << c.text;
}

TEST(OptionChainLoad, FurtherUnderlyingsJoinTheChainAndAnUnknownOneAddsNothing) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 1;
  o.universe.activityScale = 0.05;
  SimMarket market(o);
  ASSERT_TRUE(HalpSetDataSource(&market));
  // The underlying's own contracts are the baseline for the counts below.
  const std::vector<OptionContract> own = LoadOptionContracts("TSE.TW");
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(LoadOptionContracts("TSE.TW", {"NO.SUCH", ""}).size(), own.size());
  // The first underlying decides: if it has no options, the further ones are not loaded, even
  // though TSE.TW has some.
  EXPECT_TRUE(LoadOptionContracts("NO.SUCH", {"TSE.TW"}).empty()) << "an underlying without options shows none";
  // Loading removes no duplicates, so the same underlying twice doubles the list.
  // OptionChain::Build then keeps the first call of a strike.
  EXPECT_EQ(LoadOptionContracts("TSE.TW", {"TSE.TW"}).size(), 2 * own.size()) << "every related id is added";
  HalpSetDataSource(nullptr);
}
