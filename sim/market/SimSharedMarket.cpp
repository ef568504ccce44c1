/*
 * Keeps a process-wide map from seed and speed to the market in use, so callers asking for the
 * same pair share one object. g_mu guards that map, while each market's own mu_ guards its replay
 * flags and waiters. Play hands the replay to the market, whose completion callback, Played, runs
 * the functions WhenPlayed stored.
 */
#include "sim/market/SimSharedMarket.h"

#include <cstdlib>
#include <cstring>
#include <utility>


namespace {

std::mutex g_mu;
// Held weakly: the market lives while a user holds it, and a later user builds a new one.
std::map<std::pair<uint64_t, double>, std::weak_ptr<SimSharedMarket>>& Markets() {
  static auto* markets = new std::map<std::pair<uint64_t, double>, std::weak_ptr<SimSharedMarket>>;
  return *markets;
}

struct CloseDelay {
  int seconds = 0;
  std::string error;
};

const CloseDelay& CloseDelaySetting() {
  static const CloseDelay setting = [] {
    CloseDelay d;
    if (!SimParseCloseDelay(std::getenv("GOX_SIM_CLOSE_DELAY"), &d.seconds, &d.error)) d.seconds = 0;
    return d;
  }();
  return setting;
}

}  // namespace

bool SimParseCloseDelay(const char* text, int* seconds, std::string* error) {
  *seconds = 0;
  error->clear();
  if (!text || !*text) return true;
  int v = 0;
  const size_t n = std::strlen(text);
  // Four digits at most keep v within 9999: "3601" gets through the loop and fails the range
  // check, "99999" fails here.
  bool ok = n <= 4;
  for (size_t i = 0; ok && i < n; ++i) {
    ok = text[i] >= '0' && text[i] <= '9';
    v = v * 10 + (text[i] - '0');
  }
  if (!ok || v > 3600) {
    *error = std::string("GOX_SIM_CLOSE_DELAY '") + text + "' is not a whole number of seconds from 0 to 3600";
    return false;
  }
  *seconds = v;
  return true;
}

int SimCloseDelaySetting() { return CloseDelaySetting().seconds; }
const char* SimCloseDelayError() { return CloseDelaySetting().error.c_str(); }

std::shared_ptr<SimSharedMarket> SimSharedMarket::Acquire(uint64_t seed, double speed) {
  std::lock_guard<std::mutex> lock(g_mu);
  // Speeds not above zero share the key 0.0, matching the constructor's choice of clock; a new or
  // expired slot is filled below.
  std::weak_ptr<SimSharedMarket>& slot = Markets()[{seed, speed > 0 ? speed : 0.0}];
  if (std::shared_ptr<SimSharedMarket> held = slot.lock()) return held;
  // Built with g_mu held, so a second caller waits and then finds this market instead of building
  // another.
  auto made = std::make_shared<SimSharedMarket>(seed, speed);
  slot = made;
  return made;
}

std::shared_ptr<SimSharedMarket> SimSharedMarket::Find(uint64_t seed, double speed) {
  std::lock_guard<std::mutex> lock(g_mu);
  const auto it = Markets().find({seed, speed > 0 ? speed : 0.0});
  return it == Markets().end() ? nullptr : it->second.lock();
}

bool SimSharedMarket::Playing() {
  std::lock_guard<std::mutex> lock(mu_);
  return playing_;
}

SimSharedMarket::SimSharedMarket(uint64_t seed, double speed) {
  if (speed > 0) clock_ = std::make_unique<SimScaledClock>(SimWallNowMs(), speed);
  else clock_ = std::make_unique<SimRealClock>();
  SimMarketOptions o;
  o.seed = seed;
  // A raw pointer, so clock_ must be set before market_ is made and outlive it.
  o.clock = clock_.get();
  o.deferCatchUp = true;
  o.universe.weeklyOptions = true;
  o.closeDelaySeconds = SimCloseDelaySetting();
  market_ = std::make_unique<SimMarket>(o);
}

SimSharedMarket::~SimSharedMarket() { market_.reset(); }

void SimSharedMarket::Play() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (playing_) return;
    playing_ = true;
  }
  // Called with mu_ released, since Played locks it too.
  market_->CatchUpInBackground([this] { Played(); });
}

void SimSharedMarket::Played() {
  std::lock_guard<std::mutex> lock(mu_);
  played_ = true;
  // A stored function must not call this object's Play, Playing, WhenPlayed or Forget: mu_ is held
  // here and isn't recursive.
  for (auto& [token, played] : waiters_) played();
  waiters_.clear();
}

int SimSharedMarket::WhenPlayed(std::function<void()> played) {
  std::lock_guard<std::mutex> lock(mu_);
  if (played_) {
    played();
    // Tokens start at 1, so Forget(0) erases nothing.
    return 0;
  }
  const int token = nextToken_++;
  waiters_.emplace(token, std::move(played));
  return token;
}

void SimSharedMarket::Forget(int token) {
  std::lock_guard<std::mutex> lock(mu_);
  waiters_.erase(token);
}
