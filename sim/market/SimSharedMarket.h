// One simulated market per process for every module that plays the same one: the quote server and
// the brokerage double started inside the program both ask for the market of their options
// ("seed=N;speed=X"), and the first to ask builds it; the others get the same market, so the
// brokerage trades against the very prices the quotes show and the day is built and played once.
//
// The holder owns the market and its clock and lives as long as its last user holds it; it lives
// in this library, which is one copy per process, so neither module's end ends the other's market.
//
// Playing: the first Play() starts the replay of the day up to now on the market's own thread
// (SimMarket::CatchUpInBackground); whatever a user does with the market before it (the double
// reads the stocks' references) does not wait for the replay. WhenPlayed calls its function once
// the replay is done (at once, on the caller's thread, when it already is).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

// GOX_SIM_CLOSE_DELAY: the seconds the closing call of the process's market goes on past the close
// (SimMarketOptions::closeDelaySeconds), a whole number 0..3600; unset or empty: 0. Reads `text`
// as that value; false, with the reason in `error`, for anything else.
bool SimParseCloseDelay(const char* text, int* seconds, std::string* error);
// The environment's setting, read once (0 when it is bad); SimCloseDelayError says why it is bad
// (empty when unset or good).
int SimCloseDelaySetting();
const char* SimCloseDelayError();

class SimSharedMarket {
 public:
  // The process's market of this seed and speed (speed 0: the market's wall clock, SimRealClock;
  // otherwise a SimScaledClock that starts at the wall clock's now, so the exchanges' calendar
  // holds: a weekend or a night without a session deals nothing), built by the first caller
  // while another holds it; its close is delayed by SimCloseDelaySetting.
  static std::shared_ptr<SimSharedMarket> Acquire(uint64_t seed, double speed);
  // The process's market of this seed and speed while someone holds it (none is built), else null.
  static std::shared_ptr<SimSharedMarket> Find(uint64_t seed, double speed);
  // Whether Play has started the replay.
  bool Playing();

  SimSharedMarket(uint64_t seed, double speed);
  ~SimSharedMarket();
  SimSharedMarket(const SimSharedMarket&) = delete;
  SimSharedMarket& operator=(const SimSharedMarket&) = delete;

  SimMarket& Market() { return *market_; }
  const ISimClock& Clock() const { return *clock_; }

  // Starts the replay of the day up to now (once; later calls do nothing).
  void Play();
  // `played` is called once the day is played up to now: from the replay's thread, or at once on
  // this thread. The number returned lets a user that goes away first take it back (Forget); once
  // Forget returns, the function is neither running nor called.
  int WhenPlayed(std::function<void()> played);
  void Forget(int token);

 private:
  void Played();

  std::mutex mu_;  // guards the waiters and played_; held while they are called
  std::map<int, std::function<void()>> waiters_;
  int nextToken_ = 1;
  bool played_ = false;
  bool playing_ = false;
  std::unique_ptr<ISimClock> clock_;
  std::unique_ptr<SimMarket> market_;  // declared last: its threads end first
};

