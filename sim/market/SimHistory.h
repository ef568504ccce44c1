// The market's day-by-day model: one close per symbol and trading day from the history's first
// day up to today, and the bars of past days built around those closes.
//
// The closes are a walk: each market has a factor (an overnight gap and the day's move), each
// symbol follows its factor with its own noise, an occasional jump (which can end the day locked
// at a price limit), and a slow pull toward its level, so prices stay plausible over decades.
// Today's close is known in advance: the intraday simulation walks a bridge from the open to it,
// so the day the market plays ends where the model says, and tomorrow's reference is the close
// that was played. Indices close at the weighted sum of their members' closes, futures at the
// index with a wandering basis, options at Black's price on their future.
//
// Past days' opens are the ones the intraday simulation would open at (same draws); their highs,
// lows and volumes are drawn around them. A day that was played live replaces its model bar
// (SetPlayed), so history and the intraday series agree for every day the process has seen.
//
// What is kept: every close, mostly in two bytes a day (SimCloseSeries; the next day's walk, the
// indices and the futures need them all), and
// each symbol's opening gaps of its last days only. A start asks today's gap and the walk draws
// each day's gap from the symbol's own stream whatever the prices did, so an older day's gap is
// drawn again from a fresh copy of that stream the first time a symbol's past bars are asked and
// kept from then on: the same float the walk drew.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimCloseSeries.h"
#include "sim/market/SimRandom.h"
#include "sim/market/SimUniverse.h"

class SimHistory {
 public:
  // Builds the model from the first history day through `days` (today).
  SimHistory(const SimUniverse& universe, uint64_t seed, int32_t days, int minuteDays);

  // Continues the model through a later trading day.
  void ExtendTo(int32_t days);
  // Walks the symbols the universe gained since the model was built (or last given new ones)
  // through the model's days: the model is then the one built over the grown universe.
  void AddNewSymbols();

  int32_t FirstDays() const { return firstDays_; }
  int32_t LastDays() const { return SimDaysFromOrdinalOf(lastOrdinal_); }

  // The factor of a market on a modelled day: log move of the overnight gap and of the close,
  // against the previous close.
  double FactorGap(SimFactorId f, int32_t days) const;
  double FactorClose(SimFactorId f, int32_t days) const;

  // A symbol's close, reference (previous close) and limits on a modelled day. Options outside
  // their listing return QUOTE_NOVALUE.
  int32_t Close(int sym, int32_t days) const;
  int32_t Reference(int sym, int32_t days) const;
  void Limits(int sym, int32_t days, int32_t* upper, int32_t* lower) const;
  // Log gap of a symbol's own price at the open (the intraday simulation starts from it; drawn
  // by the walk and kept), and
  // the open it gives for symbols that open on their own walk (stocks, futures, China indices).
  double Gap(int sym, int32_t days) const;
  int32_t Open(int sym, int32_t days) const;
  // The years an option has left at a time (at least an hour's worth).
  double OptionYears(int sym, int64_t atMs) const;
  // Black's premium of an option (scaled as its prices, not rounded) at a future price and time.
  double OptionPremium(int sym, double futurePrice, int64_t atMs) const;
  // That premium rounded to the option's ladder (at least one tick).
  int32_t OptionValue(int sym, double futurePrice, int64_t atMs) const;
  // Open interest at the end of a day.
  int32_t OpenInterest(int sym, int32_t days) const;

  // Daily bars of days in [fromDays, toDays] that have one (played days as played).
  void DayBars(int sym, int32_t fromDays, int32_t toDays, std::vector<QuoteBar>& out) const;
  // One-minute bars of a past day (played days as played, else drawn to match the day's bar);
  // the model keeps minuteDays days before today.
  void MinuteBars(int sym, int32_t days, std::vector<QuoteBar>& out) const;
  int MinuteDays() const { return minuteDays_; }

  // A played day's bar and minute bars replace the model's.
  void SetPlayed(int sym, int32_t days, const QuoteBar& bar, std::vector<QuoteBar> minutes);

  // The value of an index from member prices (the same sum intraday and in history).
  static int32_t IndexValue(const SimSymbolDef& index, const int32_t* memberPrices);

 private:
  static int32_t SimDaysFromOrdinalOf(int32_t ordinal);
  int32_t Ordinal(int32_t days) const;  // ordinal from the first day, -1 outside
  // The walks of days [from, to) of the symbols from `first` on, in their order of dependence.
  void WalkSymbols(size_t first, size_t from, size_t to);
  // The walks of days [from, to) (offsets from the first day): a symbol with a walk of its own,
  // an index from its members, a future from its index.
  void WalkOwn(const int* syms, size_t count, size_t from, size_t to);  // up to kWalkGroup symbols
  static constexpr size_t kWalkGroup = 4, kWalkStretch = 256;
  void WalkIndex(const SimSymbolDef& d, size_t from, size_t to);
  void WalkFuture(const SimSymbolDef& d, size_t from, size_t to);
  QuoteBar ModelBar(int sym, int32_t days) const;
  // The gaps of days [0, gapTailFrom_) drawn again from the symbol's walk stream.
  std::vector<float> PastGaps(int sym) const;
  bool HasDay(int sym, int32_t days) const;

  const SimUniverse& u_;
  uint64_t seed_;
  int minuteDays_;
  int32_t firstDays_ = 0;
  int32_t firstOrdinal_ = 0;
  int32_t lastOrdinal_ = 0;
  std::vector<SimCloseSeries> closes_;  // [sym][ordinal - firstOrdinal]
  // The open's own gap: [sym][ordinal - gapTailFrom_] for the last days, the walk's; the days
  // before, once a symbol's are asked, in pastGaps_[sym][ordinal] (guarded by pastGapsMu_).
  size_t gapTailFrom_ = 0;
  std::vector<std::vector<float>> gaps_;
  mutable std::mutex pastGapsMu_;
  mutable std::vector<std::vector<float>> pastGaps_;
  std::vector<double> basis_;                 // futures' log basis, by symbol
  std::vector<SimRandom> walk_;               // each symbol's walk stream
  SimRandom factorWalk_[SIM_FACTOR_COUNT];
  std::vector<double> factorGap_[SIM_FACTOR_COUNT], factorClose_[SIM_FACTOR_COUNT];
  std::map<std::pair<int, int32_t>, QuoteBar> playedBars_;
  std::map<std::pair<int, int32_t>, std::vector<QuoteBar>> playedMinutes_;
};
