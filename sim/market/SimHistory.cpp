#include "sim/market/SimHistory.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "sim/market/SimBars.h"
#include "sim/market/SimBlack.h"
#include "sim/market/SimCalendar.h"

namespace {

// Daily sigma of each market's factor, and the share of it that comes as the overnight gap.
constexpr double kFactorVol[SIM_FACTOR_COUNT] = {0.011, 0.013, 0.011};
constexpr double kGapShare = 0.3;
constexpr double kReversion = 0.004;  // per day, toward the symbol's level
constexpr double kJumpChance = 0.006;
constexpr uint64_t kWalk = 0x57414c4b, kBar = 0x424152, kMinute = 0x4d494e, kOi = 0x4f49;
// The days of opening gaps kept as walked: today's and the recent days' (a start's questions
// and the minute history's days); older ones are drawn again when first asked.
constexpr size_t kGapTailDays = 32;

// The cores this process may run on: a process pinned to one walks on one thread, which the
// machine's count of cores would have split over threads that only take turns.
size_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

bool WalksOnItsOwn(const SimSymbolDef& d) {
  return d.kind == SIM_KIND_STOCK || d.kind == SIM_KIND_ETF || d.kind == SIM_KIND_WARRANT || d.kind == SIM_KIND_HKSTOCK ||
         d.kind == SIM_KIND_CNSTOCK || d.kind == SIM_KIND_CNINDEX;
}

int32_t MinTick(const SimSpreadLadder& l) { return l.TickAt(1); }

double Pow10(int n) {
  double f = 1;
  for (int i = 0; i < n; ++i) f *= 10;
  return f;
}

int32_t ClampLimits(int32_t p, int32_t upper, int32_t lower) {
  if (upper != QUOTE_NOVALUE && p > upper) p = upper;
  if (lower != QUOTE_NOVALUE && p < lower) p = lower;
  return p;
}

// Whether a valid price may lie outside a reference's limits: the limits are the valid prices
// nearest inside the exact bounds (SimSpreadLadder::Limits), so a valid price within the bounds
// is within the limits too, and only a day beyond them needs the ladder's limits.
bool OutsideLimitBounds(int32_t price, int32_t reference, int pct) {
  const int64_t ref = reference;
  const int64_t up = ref * (100 + pct) / 100;
  const int64_t downNum = ref * (100 - pct);
  const int64_t down = downNum / 100 + (downNum % 100 != 0 ? 1 : 0);
  return price > up || price < down;
}

}  // namespace

SimHistory::SimHistory(const SimUniverse& universe, uint64_t seed, int32_t days, int minuteDays)
    : u_(universe), seed_(seed), minuteDays_(minuteDays) {
  // The history starts on a fixed day, so that every later day sees the same past; a day close
  // to it still gets some years of history.
  firstDays_ = SimTradingDayOnOrAfter(SimDaysFromDate(20140102));
  if (days - firstDays_ < 1100) firstDays_ = SimTradingDayOnOrBefore(days - 1100);
  firstOrdinal_ = SimTradingOrdinal(firstDays_);
  lastOrdinal_ = firstOrdinal_ - 1;
  const size_t built = static_cast<size_t>(SimTradingOrdinal(SimTradingDayOnOrBefore(days)) - firstOrdinal_ + 1);
  gapTailFrom_ = built > kGapTailDays ? built - kGapTailDays : 0;
  const size_t n = static_cast<size_t>(u_.Count());
  closes_.resize(n);
  gaps_.resize(n);
  pastGaps_.resize(n);
  basis_.assign(n, 0);
  walk_.reserve(n);
  for (const SimSymbolDef& d : u_.Symbols()) {
    // Options join the universe after the history exists; they have no walk.
    walk_.emplace_back(SimRandom::Key(seed_, d.key, kWalk));
    basis_[static_cast<size_t>(d.info.index)] = d.carry;
  }
  for (int f = 0; f < SIM_FACTOR_COUNT; ++f) factorWalk_[f].Seed(SimRandom::Key(seed_, 0xFAC7 + f, kWalk));
  ExtendTo(days);
}

int32_t SimHistory::SimDaysFromOrdinalOf(int32_t ordinal) { return SimDaysFromOrdinal(ordinal); }

int32_t SimHistory::Ordinal(int32_t days) const {
  if (!SimIsTradingDay(days)) return -1;
  const int32_t o = SimTradingOrdinal(days);
  return o < firstOrdinal_ || o > lastOrdinal_ ? -1 : o - firstOrdinal_;
}

void SimHistory::ExtendTo(int32_t days) {
  const int32_t target = SimTradingOrdinal(SimTradingDayOnOrBefore(days));
  if (lastOrdinal_ >= target) return;
  const size_t from = static_cast<size_t>(lastOrdinal_ + 1 - firstOrdinal_);
  const size_t to = static_cast<size_t>(target - firstOrdinal_ + 1);
  lastOrdinal_ = target;
  for (size_t o = from; o < to; ++o) {
    for (int f = 0; f < SIM_FACTOR_COUNT; ++f) {
      const double gap = kGapShare * kFactorVol[f] * factorWalk_[f].Normal();
      factorGap_[f].push_back(gap);
      factorClose_[f].push_back(gap + 0.95 * kFactorVol[f] * factorWalk_[f].Normal());
    }
  }
  WalkSymbols(0, from, to);
}

void SimHistory::AddNewSymbols() {
  const size_t had = closes_.size(), n = static_cast<size_t>(u_.Count());
  if (n <= had) return;
  closes_.resize(n);
  gaps_.resize(n);
  {
    std::lock_guard<std::mutex> lock(pastGapsMu_);
    pastGaps_.resize(n);
  }
  basis_.resize(n, 0);
  walk_.reserve(n);
  for (size_t sym = had; sym < n; ++sym) {
    const SimSymbolDef& d = u_.At(static_cast<int>(sym));
    walk_.emplace_back(SimRandom::Key(seed_, d.key, kWalk));
    basis_[sym] = d.carry;
  }
  // The symbols before them are walked already; each new one draws from its own stream, so its
  // days come out as a history built with it from the start gives them.
  WalkSymbols(had, 0, static_cast<size_t>(lastOrdinal_ - firstOrdinal_ + 1));
}

void SimHistory::WalkSymbols(size_t first, size_t from, size_t to) {
  // Each symbol draws from its own stream, so a symbol's days can be walked apart from the
  // others': the own walks first (on several threads when there are years to walk), then what is
  // built from them, in the universe's order (indices from members, futures from indices).
  auto walksOnItsOwn = WalksOnItsOwn;
  std::vector<int> own;
  for (const SimSymbolDef& d : u_.Symbols())
    if (static_cast<size_t>(d.info.index) >= first && walksOnItsOwn(d)) own.push_back(d.info.index);
  const size_t work = own.size() * (to - from);
  const size_t threads =
      work < 200000 ? 1 : std::clamp<size_t>(UsableCores() / 2, 1, 8);
  // Walks each of the list on up to that many threads; each walk writes its symbol's lines only.
  auto walkAll = [threads](const std::vector<int>& list, const auto& walk) {
    const size_t n = std::min(threads, list.size());
    if (n <= 1) {
      for (int sym : list) walk(sym);
      return;
    }
    std::vector<std::thread> pool;
    for (size_t t = 0; t < n; ++t)
      pool.emplace_back([&list, &walk, t, n] {
        for (size_t i = list.size() * t / n; i < list.size() * (t + 1) / n; ++i) walk(list[i]);
      });
    for (std::thread& th : pool) th.join();
  };
  std::vector<int> groups;
  for (size_t g = 0; g * kWalkGroup < own.size(); ++g) groups.push_back(static_cast<int>(g));
  walkAll(groups, [this, &own, from, to](int g) {
    const size_t at = static_cast<size_t>(g) * kWalkGroup;
    WalkOwn(own.data() + at, std::min(kWalkGroup, own.size() - at), from, to);
  });
  // An index of members that all walk on their own depends on nothing else, so those are walked
  // side by side; an index with any other member (an index of indices) follows them, in the
  // universe's order.
  std::vector<int> plainIndices, nestedIndices;
  for (const SimSymbolDef& d : u_.Symbols()) {
    if (d.kind != SIM_KIND_INDEX || static_cast<size_t>(d.info.index) < first) continue;
    const bool nested = std::any_of(d.members.begin(), d.members.end(),
                                    [this, &walksOnItsOwn](int m) { return !walksOnItsOwn(u_.At(m)); });
    (nested ? nestedIndices : plainIndices).push_back(d.info.index);
  }
  walkAll(plainIndices, [this, from, to](int sym) { WalkIndex(u_.At(sym), from, to); });
  for (int sym : nestedIndices) WalkIndex(u_.At(sym), from, to);
  for (const SimSymbolDef& d : u_.Symbols())
    if (d.kind == SIM_KIND_FUTURE && static_cast<size_t>(d.info.index) >= first) WalkFuture(d, from, to);
}

void SimHistory::WalkOwn(const int* syms, size_t count, size_t from, size_t to) {
  // A day's close hangs on the day before (the reference, its limits, the pull toward the
  // symbol's level): a chain of divisions, a logarithm and an exponential in which the processor
  // waits on each step. The day's draws never hang on the prices, so they are drawn first, a
  // stretch of days at a time, in the stream's own order; then the chains of a group of symbols
  // are walked day by day side by side, so that one's runs while another's waits.
  struct Day {
    double move;  // the day's move before the pull toward the level: factor, gap and noise
    double jump;  // 0 on a day without a jump
  };
  struct Walk {
    const SimSymbolDef* d;
    SimCloseSeries* closes;
    const SimSpreadLadder* ladder;
    int32_t minTick;
    int32_t prev;  // the close of the day before the walked one
    Day days[kWalkStretch];
  };
  std::unique_ptr<Walk[]> walks(new Walk[kWalkGroup]);
  count = std::min(count, kWalkGroup);
  for (size_t k = 0; k < count; ++k) {
    const int sym = syms[k];
    const SimSymbolDef& d = u_.At(sym);
    Walk& w = walks[k];
    w.d = &d;
    w.closes = &closes_[static_cast<size_t>(sym)];
    w.ladder = &u_.Ladder(sym);
    w.minTick = MinTick(*w.ladder);
    w.closes->reserve(to);
    if (to > gapTailFrom_) gaps_[static_cast<size_t>(sym)].reserve(to - gapTailFrom_);
    w.prev = from == 0 ? w.ladder->Nearest(d.base) : (*w.closes)[from - 1];
  }
  for (size_t start = from; start < to; start += kWalkStretch) {
    const size_t end = std::min(to, start + kWalkStretch);
    for (size_t k = 0; k < count; ++k) {
      Walk& w = walks[k];
      const SimSymbolDef& d = *w.d;
      const int sym = syms[k];
      SimRandom& rng = walk_[static_cast<size_t>(sym)];
      std::vector<float>& gaps = gaps_[static_cast<size_t>(sym)];
      const std::vector<double>& factorClose = factorClose_[d.factor];
      for (size_t o = start; o < end; ++o) {
        const float gap = static_cast<float>(0.35 * d.vol * rng.Normal());
        if (o >= gapTailFrom_) gaps.push_back(gap);
        const double z = rng.Normal();
        const double jumpDraw = rng.Uniform(), jumpSize = rng.Uniform(), jumpSign = rng.Uniform();
        Day& day = w.days[o - start];
        day.move = d.beta * factorClose[o] + gap + 0.94 * d.vol * z;
        day.jump = d.kind != SIM_KIND_CNINDEX && jumpDraw < kJumpChance ? (jumpSign < 0.5 ? -1 : 1) * (0.06 + 0.08 * jumpSize)
                                                                       : 0.0;
      }
    }
    for (size_t o = start; o < end; ++o) {
      for (size_t k = 0; k < count; ++k) {
        Walk& w = walks[k];
        const SimSymbolDef& d = *w.d;
        const Day& day = w.days[o - start];
        const int32_t ref = w.prev;
        double move = day.move - kReversion * std::log(ref / d.base);
        if (day.jump != 0.0) move += day.jump;
        int32_t close = w.ladder->Nearest(ref * std::exp(move));
        if (d.limitPct > 0 && OutsideLimitBounds(close, ref, d.limitPct)) {
          int32_t upper, lower;
          w.ladder->Limits(ref, d.limitPct, &upper, &lower);
          close = ClampLimits(close, upper, lower);
        }
        close = std::max(close, w.minTick);
        w.closes->push_back(close);
        w.prev = close;
      }
    }
  }
  for (size_t k = 0; k < count; ++k) walks[k].closes->Trim();
}

void SimHistory::WalkIndex(const SimSymbolDef& d, size_t from, size_t to) {
  // An index opens from its members: its own gap is always 0, and none is kept. Its close is
  // IndexValue's sum, in member order, of each member's weight times its close; the sums of a
  // stretch of days are gathered member by member, each member's closes read in their order.
  SimCloseSeries& closes = closes_[static_cast<size_t>(d.info.index)];
  closes.reserve(to);
  constexpr size_t kStretch = 512;
  double sums[kStretch];
  for (size_t start = from; start < to; start += kStretch) {
    const size_t n = std::min(to, start + kStretch) - start;
    std::fill(sums, sums + n, 0.0);
    for (size_t i = 0; i < d.members.size(); ++i) {
      const SimCloseSeries& member = closes_[static_cast<size_t>(d.members[i])];
      const double weight = d.memberWeights[i];
      for (size_t j = 0; j < n; ++j) sums[j] += weight * member[start + j];
    }
    for (size_t j = 0; j < n; ++j) closes.push_back(static_cast<int32_t>(std::llround(sums[j] * d.indexScale)));
  }
  closes.Trim();
}

void SimHistory::WalkFuture(const SimSymbolDef& d, size_t from, size_t to) {
  const int sym = d.info.index;
  SimCloseSeries& closes = closes_[static_cast<size_t>(sym)];
  std::vector<float>& gaps = gaps_[static_cast<size_t>(sym)];
  SimRandom& rng = walk_[static_cast<size_t>(sym)];
  const SimSpreadLadder& ladder = u_.Ladder(sym);
  closes.reserve(to);
  for (size_t o = from; o < to; ++o) {
    const float gap = static_cast<float>(0.002 * rng.Normal());
    if (o >= gapTailFrom_) gaps.push_back(gap);
    if (d.sameAs >= 0) {
      closes.push_back(closes_[static_cast<size_t>(d.sameAs)][o]);
      continue;
    }
    // The basis wanders around its carry and is pulled back; the future closes at the index
    // (points) times the basis, inside its limits.
    double& b = basis_[static_cast<size_t>(sym)];
    b = d.carry + 0.9 * (b - d.carry) + 0.0012 * rng.Normal();
    const double index = closes_[static_cast<size_t>(d.tracks)][o] / 100.0;
    const int32_t ref = o == 0 ? ladder.Nearest(index * std::exp(d.carry)) : closes[o - 1];
    int32_t upper, lower;
    ladder.Limits(ref, d.limitPct, &upper, &lower);
    closes.push_back(ClampLimits(ladder.Nearest(index * std::exp(b)), upper, lower));
  }
  closes.Trim();
}

double SimHistory::FactorGap(SimFactorId f, int32_t days) const {
  const int32_t o = Ordinal(days);
  return o < 0 ? 0 : factorGap_[f][static_cast<size_t>(o)];
}

double SimHistory::FactorClose(SimFactorId f, int32_t days) const {
  const int32_t o = Ordinal(days);
  return o < 0 ? 0 : factorClose_[f][static_cast<size_t>(o)];
}

int32_t SimHistory::Close(int sym, int32_t days) const {
  const SimSymbolDef& d = u_.At(sym);
  if (d.kind == SIM_KIND_OPTION) {
    if (days < d.listDays || days > d.expiryDays) return QUOTE_NOVALUE;
    const int32_t f = Close(d.underlying, days);
    if (f == QUOTE_NOVALUE) return QUOTE_NOVALUE;
    const int64_t closeMs = SimMsFromDays(days, static_cast<int64_t>(SimGetSchedule(d.schedule).closeTime) * 1000);
    return OptionValue(sym, f, closeMs);
  }
  const int32_t o = Ordinal(days);
  if (o < 0) return QUOTE_NOVALUE;
  return closes_[static_cast<size_t>(sym)][static_cast<size_t>(o)];
}

int32_t SimHistory::Reference(int sym, int32_t days) const {
  const SimSymbolDef& d = u_.At(sym);
  const int32_t o = Ordinal(days);
  if (o < 0) return QUOTE_NOVALUE;
  if (d.kind == SIM_KIND_OPTION) {
    if (days < d.listDays || days > d.expiryDays) return QUOTE_NOVALUE;
    const int32_t prev = SimPrevTradingDay(days);
    if (prev >= d.listDays && Ordinal(prev) >= 0) return Close(sym, prev);
    // The first day of a listing: the premium at the previous close of its future.
    const int32_t f = Ordinal(prev) >= 0 ? Close(d.underlying, prev) : Close(d.underlying, days);
    const int64_t ms = SimMsFromDays(prev, static_cast<int64_t>(SimGetSchedule(d.schedule).closeTime) * 1000);
    const SimSpreadLadder& ladder = u_.Ladder(sym);
    return std::max(ladder.Nearest(OptionPremium(sym, f, ms)), MinTick(ladder));
  }
  if (o == 0) {
    if (d.kind == SIM_KIND_FUTURE) {
      const double index = closes_[static_cast<size_t>(d.tracks)][0] / 100.0;
      return u_.Ladder(sym).Nearest(index * std::exp(d.carry));
    }
    if (d.kind == SIM_KIND_INDEX) return closes_[static_cast<size_t>(sym)][0];
    return u_.Ladder(sym).Nearest(d.base);
  }
  return closes_[static_cast<size_t>(sym)][static_cast<size_t>(o - 1)];
}

void SimHistory::Limits(int sym, int32_t days, int32_t* upper, int32_t* lower) const {
  const SimSymbolDef& d = u_.At(sym);
  *upper = *lower = QUOTE_NOVALUE;
  const int32_t ref = Reference(sym, days);
  if (ref == QUOTE_NOVALUE) return;
  const SimSpreadLadder& ladder = u_.Ladder(sym);
  if (d.kind == SIM_KIND_OPTION) {
    // Options move at most 10% of the index's reference, in index points.
    const int32_t ix = Reference(u_.TaiwanIndex(), days);
    const int32_t range = ix / 100;  // 10% of points, in tenths of a point
    *upper = ladder.Floor(ref + range);
    *lower = std::max(ladder.Ceil(ref - range), MinTick(ladder));
    return;
  }
  if (d.limitPct > 0) ladder.Limits(ref, d.limitPct, upper, lower);
}

double SimHistory::Gap(int sym, int32_t days) const {
  const int32_t o = Ordinal(days);
  if (o < 0) return 0.0;
  const size_t at = static_cast<size_t>(o);
  if (at >= gapTailFrom_) {
    const std::vector<float>& gaps = gaps_[static_cast<size_t>(sym)];
    return at - gapTailFrom_ >= gaps.size() ? 0.0 : gaps[at - gapTailFrom_];
  }
  // Symbols with no walk of their own (indices, options) have no gap to draw.
  const SimSymbolDef& d = u_.At(sym);
  if (!WalksOnItsOwn(d) && d.kind != SIM_KIND_FUTURE) return 0.0;
  std::lock_guard<std::mutex> lock(pastGapsMu_);
  std::vector<float>& past = pastGaps_[static_cast<size_t>(sym)];
  if (past.empty()) past = PastGaps(sym);
  return past[at];
}

std::vector<float> SimHistory::PastGaps(int sym) const {
  // The same draws in the same order as the walks above, from the stream's start: each day's
  // draws never hang on the prices, so the gaps come out as walked.
  const SimSymbolDef& d = u_.At(sym);
  SimRandom rng(SimRandom::Key(seed_, d.key, kWalk));
  std::vector<float> gaps(gapTailFrom_);
  for (size_t o = 0; o < gapTailFrom_; ++o) {
    if (d.kind == SIM_KIND_FUTURE) {
      gaps[o] = static_cast<float>(0.002 * rng.Normal());
      if (d.sameAs < 0) rng.Normal();
      continue;
    }
    gaps[o] = static_cast<float>(0.35 * d.vol * rng.Normal());
    rng.Normal();
    for (int k = 0; k < 3; ++k) rng.Uniform();
  }
  return gaps;
}

int32_t SimHistory::Open(int sym, int32_t days) const {
  const SimSymbolDef& d = u_.At(sym);
  const int32_t ref = Reference(sym, days);
  if (ref == QUOTE_NOVALUE) return QUOTE_NOVALUE;
  int32_t upper, lower;
  Limits(sym, days, &upper, &lower);
  const SimSpreadLadder& ladder = u_.Ladder(sym);
  const double x = d.beta * FactorGap(d.factor, days) + Gap(sym, days);
  return std::max(ClampLimits(ladder.Nearest(ref * std::exp(x)), upper, lower), MinTick(ladder));
}

double SimHistory::OptionYears(int sym, int64_t atMs) const {
  const SimSymbolDef& d = u_.At(sym);
  // The chain settles at 13:30 of its last day; an hour is the least time value left.
  return std::max(3600000.0, static_cast<double>(SimMsFromDays(d.expiryDays, 48600000) - atMs)) /
         (365.0 * SIM_MS_PER_DAY);
}

double SimHistory::OptionPremium(int sym, double futurePrice, int64_t atMs) const {
  const SimSymbolDef& d = u_.At(sym);
  const double tau = OptionYears(sym, atMs);
  return SimBlackPrice(d.call, futurePrice, d.strikePoints, tau, SimOptionVol(futurePrice, d.strikePoints)) *
         Pow10(d.info.decimalPt);
}

int32_t SimHistory::OptionValue(int sym, double futurePrice, int64_t atMs) const {
  // Not clamped to the day's limits: a premium moves less than its future, which has limits of
  // its own, and the limits themselves hang on the previous close.
  const SimSpreadLadder& ladder = u_.Ladder(sym);
  return std::max(ladder.Nearest(OptionPremium(sym, futurePrice, atMs)), MinTick(ladder));
}

int32_t SimHistory::OpenInterest(int sym, int32_t days) const {
  const SimSymbolDef& d = u_.At(sym);
  if (d.kind != SIM_KIND_FUTURE && d.kind != SIM_KIND_OPTION) return QUOTE_NOVALUE;
  SimRandom r(SimRandom::Key(seed_, d.key, static_cast<uint64_t>(days), kOi));
  return static_cast<int32_t>(d.baseOpenInterest * std::exp(0.15 * r.Normal()));
}

int32_t SimHistory::IndexValue(const SimSymbolDef& index, const int32_t* prices) {
  // Member order fixed, so that the intraday value and the history's close are the same double.
  double sum = 0;
  for (size_t i = 0; i < index.members.size(); ++i) sum += index.memberWeights[i] * prices[i];
  return static_cast<int32_t>(std::llround(sum * index.indexScale));
}

bool SimHistory::HasDay(int sym, int32_t days) const {
  if (Ordinal(days) < 0) return false;
  const SimSymbolDef& d = u_.At(sym);
  return d.kind != SIM_KIND_OPTION || (days >= d.listDays && days <= d.expiryDays);
}

QuoteBar SimHistory::ModelBar(int sym, int32_t days) const {
  const SimSymbolDef& d = u_.At(sym);
  const SimSpreadLadder& ladder = u_.Ladder(sym);
  SimRandom r(SimRandom::Key(seed_, d.key, static_cast<uint64_t>(days), kBar));
  QuoteBar b;
  b.date = SimDateFromDays(days);
  const int32_t ref = Reference(sym, days);
  b.close = Close(sym, days);
  int32_t upper, lower;
  Limits(sym, days, &upper, &lower);
  const bool ownOpen = d.kind == SIM_KIND_STOCK || d.kind == SIM_KIND_ETF || d.kind == SIM_KIND_WARRANT || d.kind == SIM_KIND_HKSTOCK ||
                       d.kind == SIM_KIND_CNSTOCK || d.kind == SIM_KIND_CNINDEX;
  const double sigma = d.kind == SIM_KIND_INDEX || d.kind == SIM_KIND_FUTURE ? 0.009
                       : d.kind == SIM_KIND_OPTION                           ? 0.15
                                                                             : std::max(0.006, d.vol + 0.005);
  const double z0 = r.Normal(), zh = r.Normal(), zl = r.Normal(), zv = r.Normal();
  b.open = ownOpen ? Open(sym, days)
                   : std::max(ClampLimits(ladder.Nearest(ref * std::exp(0.3 * sigma * z0)), upper, lower),
                              MinTick(ladder));
  const int32_t hiBody = std::max(b.open, b.close), loBody = std::min(b.open, b.close);
  b.high = std::max(hiBody, ClampLimits(ladder.Ceil(static_cast<int32_t>(
                                            std::ceil(hiBody * std::exp(0.4 * sigma * std::fabs(zh))))),
                                        upper, lower));
  b.low = std::min(loBody, std::max(ClampLimits(ladder.Floor(static_cast<int32_t>(
                                                    std::floor(loBody * std::exp(-0.4 * sigma * std::fabs(zl))))),
                                                upper, lower),
                                    MinTick(ladder)));
  const double move = ref > 0 && ref != QUOTE_NOVALUE ? std::fabs(std::log(double(b.close) / ref)) : 0;
  double volume = d.dailyVolume * std::exp(0.35 * zv - 0.06) * (1 + 4 * move);
  volume = std::max<double>(d.unit, std::round(volume / d.unit) * d.unit);
  b.volume = volume;
  const double perPoint = d.info.multiplier / Pow10(d.info.decimalPt);
  // An index's turnover is its market's, not its points times its volume.
  b.amount = d.dailyAmount > 0 ? d.dailyAmount * volume / d.dailyVolume
                               : volume * (b.open + b.high + b.low + b.close) / 4.0 * perPoint;
  b.openInterest = OpenInterest(sym, days);
  return b;
}

void SimHistory::DayBars(int sym, int32_t fromDays, int32_t toDays, std::vector<QuoteBar>& out) const {
  fromDays = std::max(fromDays, firstDays_);
  toDays = std::min(toDays, LastDays());
  for (int32_t dn = SimTradingDayOnOrAfter(fromDays); dn <= toDays; dn = SimNextTradingDay(dn)) {
    auto it = playedBars_.find({sym, dn});
    if (it != playedBars_.end()) {
      out.push_back(it->second);
      continue;
    }
    if (HasDay(sym, dn)) out.push_back(ModelBar(sym, dn));
  }
}

void SimHistory::MinuteBars(int sym, int32_t days, std::vector<QuoteBar>& out) const {
  auto played = playedMinutes_.find({sym, days});
  if (played != playedMinutes_.end()) {
    out.insert(out.end(), played->second.begin(), played->second.end());
    return;
  }
  if (!HasDay(sym, days)) return;
  const SimSymbolDef& d = u_.At(sym);
  const SimSpreadLadder& ladder = u_.Ladder(sym);
  auto pb = playedBars_.find({sym, days});
  const QuoteBar day = pb != playedBars_.end() ? pb->second : ModelBar(sym, days);
  std::vector<int32_t> ends;
  SimMinuteEnds(SimGetSchedule(d.schedule), ends);
  const size_t n = ends.size();
  if (n == 0) return;
  SimRandom r(SimRandom::Key(seed_, d.key, static_cast<uint64_t>(days), kMinute));
  // A bridge from the open to the close, kept inside the day's range; the bars nearest the
  // range's ends then reach the day's high and low, so the minutes add up to the day exactly.
  const double lo = std::log(static_cast<double>(day.open)), lc = std::log(static_cast<double>(day.close));
  const double step = std::max(1e-4, std::log(static_cast<double>(day.high) / day.low) / 3) / std::sqrt(double(n));
  std::vector<int32_t> closes(n);
  double p = lo;
  for (size_t i = 0; i < n; ++i) {
    const double left = static_cast<double>(n - i);
    p += (lc - p) / left + step * std::sqrt((left - 1) / left) * r.Normal();
    closes[i] = std::clamp(ladder.Nearest(std::exp(p)), day.low, day.high);
  }
  closes[n - 1] = day.close;
  std::vector<QuoteBar> bars(n);
  size_t hiAt = 0, loAt = 0;
  std::vector<double> weight(n);
  double wsum = 0;
  for (size_t i = 0; i < n; ++i) {
    QuoteBar& b = bars[i];
    b.date = day.date;
    b.time = SimHhmmss(ends[i]);
    b.open = i == 0 ? day.open : closes[i - 1];
    b.close = closes[i];
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    if (b.high > bars[hiAt].high || i == 0) hiAt = i;
    if (b.low < bars[loAt].low || i == 0) loAt = i;
    const double fi = static_cast<double>(i), fl = static_cast<double>(n - 1 - i);
    weight[i] = (1 + 1.5 * std::exp(-fi / 15) + 1.2 * std::exp(-fl / 10)) * std::exp(0.3 * r.Normal());
    wsum += weight[i];
  }
  bars[hiAt].high = day.high;
  bars[loAt].low = day.low;
  // Whole units per bar; what rounding leaves goes to the last bar.
  const double units = day.volume / d.unit;
  double given = 0;
  for (size_t i = 0; i < n; ++i) {
    const double v = i + 1 < n ? std::floor(units * weight[i] / wsum) : units - given;
    given += v;
    bars[i].volume = v * d.unit;
    bars[i].amount = day.volume > 0 ? day.amount * (bars[i].volume / day.volume) : 0;
    bars[i].openInterest = day.openInterest;
  }
  out.insert(out.end(), bars.begin(), bars.end());
}

void SimHistory::SetPlayed(int sym, int32_t days, const QuoteBar& bar, std::vector<QuoteBar> minutes) {
  playedBars_[{sym, days}] = bar;
  playedMinutes_[{sym, days}] = std::move(minutes);
  // Minute bars are kept for a limited number of days.
  const int32_t keepFrom = SimDaysFromOrdinal(SimTradingOrdinal(SimTradingDayOnOrBefore(days)) - minuteDays_);
  for (auto it = playedMinutes_.begin(); it != playedMinutes_.end();)
    it = it->first.second < keepFrom ? playedMinutes_.erase(it) : std::next(it);
}
