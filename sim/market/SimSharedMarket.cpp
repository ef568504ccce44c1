#include "sim/market/SimSharedMarket.h"

#include <utility>


namespace {

std::mutex g_mu;
// Held weakly: the market lives while a user holds it, and a later user builds a new one.
std::map<std::pair<uint64_t, double>, std::weak_ptr<SimSharedMarket>>& Markets() {
  static auto* markets = new std::map<std::pair<uint64_t, double>, std::weak_ptr<SimSharedMarket>>;
  return *markets;
}

}  // namespace

std::shared_ptr<SimSharedMarket> SimSharedMarket::Acquire(uint64_t seed, double speed) {
  std::lock_guard<std::mutex> lock(g_mu);
  std::weak_ptr<SimSharedMarket>& slot = Markets()[{seed, speed > 0 ? speed : 0.0}];
  if (std::shared_ptr<SimSharedMarket> held = slot.lock()) return held;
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
  o.clock = clock_.get();
  o.deferCatchUp = true;
  o.universe.weeklyOptions = true;
  market_ = std::make_unique<SimMarket>(o);
}

SimSharedMarket::~SimSharedMarket() { market_.reset(); }

void SimSharedMarket::Play() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (playing_) return;
    playing_ = true;
  }
  market_->CatchUpInBackground([this] { Played(); });
}

void SimSharedMarket::Played() {
  std::lock_guard<std::mutex> lock(mu_);
  played_ = true;
  for (auto& [token, played] : waiters_) played();
  waiters_.clear();
}

int SimSharedMarket::WhenPlayed(std::function<void()> played) {
  std::lock_guard<std::mutex> lock(mu_);
  if (played_) {
    played();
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
