// The simulated market's symbols: what the table publishes (QuoteSymbolInfo) and what the
// generator needs to move them (levels, volatility, activity, index members, option terms).
//
// The universe is built for one trading day: futures months, option strikes and expiries depend
// on it. Options come last in the table, after the history has given the futures' level
// (AddOptionChain).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimSchedule.h"
#include "sim/market/SimSpreadLadder.h"

enum SimKind : uint8_t {
  SIM_KIND_STOCK,    // Taiwan stock (listed or OTC)
  SIM_KIND_ETF,      // Taiwan ETF
  SIM_KIND_WARRANT,  // Taiwan warrant on a stock (its own walk)
  SIM_KIND_HKSTOCK,  // Hong Kong stock
  SIM_KIND_INDEX,    // index computed from member prices (TSE.TW, OTC.TW, HSI.hk)
  SIM_KIND_CNINDEX,  // index with its own walk (China)
  SIM_KIND_FUTURE,
  SIM_KIND_OPTION,
  SIM_KIND_CNSTOCK,  // Shanghai or Shenzhen stock
};

// Market-wide moves that the symbols of a market share (one per market).
enum SimFactorId : uint8_t { SIM_FACTOR_TW, SIM_FACTOR_HK, SIM_FACTOR_CN, SIM_FACTOR_COUNT };

struct SimSymbolDef {
  QuoteSymbolInfo info;
  SimKind kind = SIM_KIND_STOCK;
  SimScheduleId schedule = SIM_SCHED_TW;
  bool oddLots = false;        // trades odd lots (Taiwan stocks and ETFs)
  bool halted = false;         // trading halted the whole day: no deals, state QUOTE_STATE_HALTED
  char notice = 0;             // QuoteSnapshot::notice of every day
  uint64_t key = 0;            // hash of the id: keys every random stream of the symbol
  int limitPct = 0;            // daily price limit in percent of the reference; 0 none
  double base = 0;             // level prices revert to, scaled as the symbol's prices
  double vol = 0;              // daily sigma of the symbol's own log price moves
  double beta = 1;             // exposure to its market's factor
  SimFactorId factor = SIM_FACTOR_TW;
  double activity = 0;         // board-lot updates per trading second
  double dealSize = 1;         // mean volume of a deal, in units
  double depth = 1;            // mean volume of a book level, in units
  int32_t unit = 1;            // volumes are multiples of this (a Hong Kong board lot)
  double amountFactor = 1;     // currency per (price 1.0 x volume 1)
  double weight = 0;           // shares outstanding, millions (index weight)
  double dailyVolume = 0;      // typical volume of a day, in units
  int64_t dayVolumeLimit = 0;  // the day's total volume stays within this; 0 no limit
  double dailyAmount = 0;      // indices: typical turnover of their market (0: price x volume)
  int32_t baseOpenInterest = 0;
  // Indices computed from members.
  std::vector<int> members;
  std::vector<double> memberWeights;  // the members' weights, in member order
  // Funds: the stocks of the creation basket, largest market value first.
  std::vector<int> basket;
  double indexScale = 0;       // index (scaled) = indexScale * sum(weight * member price)
  // Futures.
  int tracks = -1;             // the index it follows
  int sameAs = -1;             // a future whose daily closes it shares
  double carry = 0;            // mean log basis over the index
  // Options.
  int underlying = -1;         // the future of its month
  bool call = true;
  int32_t expiryDays = 0;      // day number of the last trading day
  int32_t listDays = 0;        // first day with history
  double strikePoints = 0;
};

struct SimUniverseOptions {
  int extraStocks = 0;          // synthetic stocks added for load tests ("Z0001.TW" ...)
  double updatesPerSecond = 0;  // > 0: every continuously traded symbol updates this often
  double activityScale = 1;     // otherwise each symbol's usual rate times this (a quieter market)
  int strikesEachSide = 10;     // option strikes on each side of the money, per month
  bool weeklyOptions = false;   // a week's TXO series (TX1..TX5, week codes W1..W5) beside the months
  // 2330.TW's near-month options (CDO) and the adjusted series its rights issue left on the
  // underlying 2330A.TW, which the stock's extended attribute 19 names
  bool stockOptions = false;
};

// The group type of the markets' groups (SimUniverse::Groups).
constexpr int kSimMarketGroupType = 8;

class SimUniverse {
 public:
  SimUniverse(int32_t days, const SimUniverseOptions& options);

  // Adds the TXO chain of the near and next month around the two futures' levels (points).
  void AddOptionChain(double nearPoints, double nextPoints);
  // Emerging-board stocks (exchange 4), quoted by market makers, after the option chain.
  void AddEmerging();
  // The Hong Kong index families beside HSI.hk (groups "G03010,G13010010" and
  // "G03010,G13010015"), after the emerging board.
  void AddHongKongIndices();
  // Bonds quoted by dealers (type 27, SimDealerQuotes.h), after everything else.
  void AddDealerQuoted();
  // With the stockOptions option: the adjusted underlying 2330A.TW and the stock options of
  // 2330.TW and 2330A.TW, after everything else.
  void AddStockOptions();

  const std::vector<SimSymbolDef>& Symbols() const { return symbols_; }
  const SimSymbolDef& At(int sym) const { return symbols_[static_cast<size_t>(sym)]; }
  int Count() const { return static_cast<int>(symbols_.size()); }
  int Find(std::string_view id) const;
  // The ladder of a symbol (its spread table, or tick 1).
  const SimSpreadLadder& Ladder(int sym) const;

  const std::vector<QuoteExchangeInfo>& Exchanges() const { return exchanges_; }
  const std::vector<QuoteSpreadTable>& SpreadTables() const { return spreadTables_; }
  // The groups of every type; groups of type kSimMarketGroupType are the markets, one symbol
  // each: TSE.TW, OTC.TW, DJEI.TE, then the futures' near months (FITX*1.TF ...).
  std::vector<QuoteGroupInfo> Groups() const;
  // The members of a basket symbol (a fund's creation basket, the constituents of an index);
  // nullptr for a symbol that is no basket.
  const std::vector<int>* Basket(int sym) const;

  int32_t Days() const { return days_; }
  int NearFuture() const { return nearFuture_; }
  int NextFuture() const { return nextFuture_; }
  int TaiwanIndex() const { return twIndex_; }
  // An index over chosen members rather than its whole exchange.
  bool IsSubIndex(int sym) const;

 private:
  int Add(SimSymbolDef def);
  void AddTaiwan(const SimUniverseOptions& options);
  void AddFutures();
  // Warrants and a near-month future on the largest listed stock.
  void AddStockDerivatives();
  // Money-market rates: the commercial-paper deals and the rates of five tenors.
  void AddMoneyMarket();
  void AddHongKong();
  int AddHkIndex(const std::string& id, const std::string& name, double level, std::vector<int> members);
  void AddChina();
  void AddAlerts();
  // Sub-indices of the Taiwan market over chosen members and one index of each industry's
  // listed stocks, after every other symbol.
  void AddSubIndices();
  void BuildIndex(int index, double level);
  void WeighIndex(int index, std::vector<int> members, double level);
  void BuildBaskets();
  // The text of extended attribute 12 for a fund of these members (largest first).
  std::string MemberAttribute(const std::vector<int>& members) const;

  int32_t days_;
  SimUniverseOptions options_;
  std::vector<SimSymbolDef> symbols_;
  std::unordered_map<std::string, int> byId_;
  std::vector<QuoteExchangeInfo> exchanges_;
  std::vector<QuoteSpreadTable> spreadTables_;
  std::vector<SimSpreadLadder> ladders_;
  SimSpreadLadder tickOne_;
  int twIndex_ = -1, otcIndex_ = -1, hsi_ = -1;
  int firstSubIndex_ = -1;
  std::vector<int> industryIndices_;  // one per industry with listed stocks, in the industries' order
  // The Hong Kong index families after HSI.hk: the stock indices and the industry indices.
  std::vector<int> hkStockIndices_, hkIndustryIndices_;
  int nearFuture_ = -1, nextFuture_ = -1;
  int32_t nearExpiry_ = 0, nextExpiry_ = 0;  // day numbers
};

// Spread table indices of the universe.
enum : int { SIM_LADDER_TW = 0, SIM_LADDER_TWETF = 1, SIM_LADDER_HK = 2, SIM_LADDER_TXO = 3, SIM_LADDER_CN = 4 };
