// Helpers of the simulated market's tests: hashes of what a source pushes (so two runs can be
// compared push by push without keeping them), a sink that keeps such a hash, and a temporary
// folder.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimMarket.h"

namespace simtest {

// Folds one value into a running hash. Each result is the h of the next call, so the order of the
// calls counts as well as the values. The added constant lets a zero value change the hash too: h
// = 0 with v = 0 gives a nonzero result. The arithmetic is unsigned, so overflow wraps and
// negative values are well defined.
inline uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0x100000001b3ULL;
}
// Hashes the bit pattern, not the numeric value: 0.0 and -0.0 compare equal yet hash differently.
inline uint64_t MixDouble(uint64_t h, double v) {
  int64_t bits;
  static_assert(sizeof bits == sizeof v);
  __builtin_memcpy(&bits, &v, sizeof v);
  return Mix(h, bits);
}

// Reads exactly five levels, so the array must hold at least that many.
inline uint64_t HashLevels(uint64_t h, const QuoteBookLevel* levels) {
  for (int k = 0; k < 5; ++k) h = Mix(Mix(h, levels[k].price), levels[k].volume);
  return h;
}

// Every field, one by one (padding bytes never enter).
inline uint64_t HashSnapshot(uint64_t h, const QuoteSnapshot& q) {
  // The braced list needs a single element type: a field that isn't int64_t must be cast, or the
  // loop doesn't compile.
  for (int64_t v : {int64_t(q.seq), int64_t(q.tradeDate), int64_t(q.time), int64_t(q.state), int64_t(q.simulated),
                    int64_t(q.reference), int64_t(q.upperLimit), int64_t(q.lowerLimit), int64_t(q.open),
                    int64_t(q.high), int64_t(q.low), int64_t(q.last), int64_t(q.lastVolume), q.totalVolume,
                    q.innerVolume, q.outerVolume, int64_t(q.tickCount), int64_t(q.openInterest),
                    int64_t(q.settlement), int64_t(q.oddLast), q.oddVolume, int64_t(q.oddTickCount),
                    int64_t(q.advances), int64_t(q.declines), int64_t(q.unchanged), int64_t(q.limitUps),
                    int64_t(q.limitDowns)})
    h = Mix(h, v);
  // Goes in by its bits, since a cast to int64_t would drop the fraction.
  h = MixDouble(h, q.amount);
  h = HashLevels(h, q.bids);
  h = HashLevels(h, q.asks);
  h = HashLevels(h, q.oddBids);
  return HashLevels(h, q.oddAsks);
}

inline uint64_t HashTick(uint64_t h, const QuoteTick& t) {
  for (int64_t v : {int64_t(t.time), int64_t(t.price), int64_t(t.volume), t.totalVolume, int64_t(t.bid),
                    int64_t(t.ask), int64_t(t.side), int64_t(t.simulated)})
    h = Mix(h, v);
  return h;
}

inline uint64_t HashBar(uint64_t h, const QuoteBar& b) {
  for (int64_t v : {int64_t(b.date), int64_t(b.time), int64_t(b.open), int64_t(b.high), int64_t(b.low),
                    int64_t(b.close), int64_t(b.openInterest)})
    h = Mix(h, v);
  return MixDouble(MixDouble(h, b.volume), b.amount);
}

inline uint64_t HashChange(uint64_t h, const QuoteChange& c) {
  // The counts go in before the ticks, so two ticks with one odd tick differ from one with two
  // even when the same three follow.
  for (int64_t v : {int64_t(c.sym), int64_t(c.parts), int64_t(c.firstTick), int64_t(c.tickCount),
                    int64_t(c.firstOddTick), int64_t(c.oddTickCount)})
    h = Mix(h, v);
  // The snapshot must not be null; the tick arrays may be, and are then skipped while their counts
  // still enter.
  h = HashSnapshot(h, *c.snapshot);
  for (int i = 0; c.ticks && i < c.tickCount; ++i) h = HashTick(h, c.ticks[i]);
  for (int i = 0; c.oddTicks && i < c.oddTickCount; ++i) h = HashTick(h, c.oddTicks[i]);
  return h;
}

// Keeps a hash of everything pushed, in order.
class HashSink : public IQuoteDataSink {
 public:
  void OnQuoteChange(const QuoteChange& c) override {
    hash = HashChange(hash, c);
    ++changes;
  }
  void OnNews(const QuoteNews& n) override {
    // The fixed tag sets news apart from the other pushes; of the item itself only the id enters.
    hash = Mix(Mix(hash, 0x4e), n.id);
    ++news;
  }
  void OnMarketEvent(int event, int exchId, int32_t value) override {
    hash = Mix(Mix(Mix(Mix(hash, 0x45), event), exchId), value);
    ++events;
  }
  void OnMessageEvent(int event, const void*, int length) override {
    // The message's bytes are left out: two of the same event and length hash alike.
    hash = Mix(Mix(hash, event), length);
    ++messages;
  }
  uint64_t hash = 0;
  size_t changes = 0, news = 0, events = 0, messages = 0;
};

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "simmarket-XXXXXX").string();
    // mkdtemp rewrites the X's in place, hence the writable buffer. On failure path_ stays empty
    // and the destructor removes nothing.
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The time goes in as seconds of the day: 9:00:05 is 32405.
inline int64_t At(int32_t date, int hh, int mm, int ss = 0) { return SimMsFromDate(date, hh * 3600 + mm * 60 + ss); }

// A market of the given seed and activity on the given clock.
inline SimMarketOptions Options(ISimClock* clock, uint64_t seed, double activity) {
  SimMarketOptions o;
  o.seed = seed;
  o.clock = clock;
  o.universe.activityScale = activity;
  return o;
}

}  // namespace simtest
