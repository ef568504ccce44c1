// The pace of password guessing at the doubles' doors (the trade login, the login server). The
// first wrong passwords of a name cost nothing; from then on every attempt for that name waits
// before it is checked, each wait twice the one before, up to a cap of a few seconds. The right
// password is still checked after its wait and let in: a stranger who keeps guessing only makes
// the guesses slow, and never keeps the holder out.
//
// The pace is a schedule per name (GuessTurns), not a sleep per request: the attempts for one
// name are checked one after another, each no earlier than the check before it plus the wait its
// failures ask for, however many connections ask at once. An attempt whose turn is near is told
// to come back then (the listener parks it: no thread, and its slot is given up first when
// another client needs one); one whose turn lies further than two of the longest waits is
// answered at once, unchecked, with the time its turn would have been, so that a crowd of
// guesses neither queues without end nor keeps the holder's own attempt behind it for minutes.
#pragma once

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace sim {

struct GuessPace {
  int freeFailures = 5;   // wrong passwords of a name before attempts for it wait
  int firstWaitMs = 250;  // the wait once freeFailures are reached
  int maxWaitMs = 4000;   // the cap of the wait

  // The wait of an attempt for a name that has `failures` wrong passwords within its window.
  int WaitMs(int failures) const {
    if (failures < std::max(freeFailures, 0) || firstWaitMs <= 0) return 0;
    long long wait = firstWaitMs;
    for (int n = std::max(freeFailures, 0); n < failures && wait < maxWaitMs; ++n) wait *= 2;
    return static_cast<int>(std::min<long long>(wait, std::max(maxWaitMs, firstWaitMs)));
  }
  // How far ahead an attempt's turn may lie for it to wait for it (see above).
  int MaxParkMs() const { return 2 * std::max({maxWaitMs, firstWaitMs, 0}); }
};

// The turns of the attempts per name (the key), in ms of a monotonic clock the caller gives.
// Not locked: its owner calls it under its own lock. An attempt is known by an id that stays the
// same each time it asks (the listener's request id).
class GuessTurns {
 public:
  struct Turn {
    enum Kind { kNow, kLater, kRefused } kind = kNow;
    int ms = 0;  // kLater: ask again this much later; kRefused: how far its turn was
  };

  // Attempt `id` for `key`, whose name has `failures` now. `delayMs` (the first time it asks)
  // puts its turn no earlier than that much from now. kNow: check it, then call Checked.
  Turn Ask(const std::string& key, unsigned long long id, long long now, int failures, const GuessPace& pace,
           int delayMs = 0) {
    Key& k = keys_[key];
    // An attempt comes back at its turn; one whose turn is long past was never said gone (it
    // cannot hold the others back).
    for (auto it = k.pending.begin(); it != k.pending.end();) {
      if (it->first == id || now - it->second < kLostMs) {
        ++it;
        continue;
      }
      owner_.erase(it->first);
      it = k.pending.erase(it);
    }
    const long long gate = k.lastCheck == LLONG_MIN ? now : k.lastCheck + pace.WaitMs(failures);
    auto mine = k.pending.find(id);
    if (mine != k.pending.end()) {
      const long long turn = std::max(mine->second, gate);
      if (k.checking) return Later(std::max<long long>(turn - now, kBusyMs));
      if (now < turn) return Later(turn - now);
      k.pending.erase(mine);
      owner_.erase(id);
      return Go(k, now, failures, pace);
    }
    if (k.pending.empty() && !k.checking && now >= gate && delayMs <= 0) return Go(k, now, failures, pace);
    long long turn = std::max(now + std::max(delayMs, 0), gate);
    if (!k.pending.empty() || k.checking) turn = std::max(turn, k.nextFree);
    if (turn - now > pace.MaxParkMs()) {
      Turn t;
      t.kind = Turn::kRefused;
      t.ms = static_cast<int>(std::min<long long>(turn - now, INT_MAX));
      Tidy(key, now, pace);
      return t;
    }
    k.pending[id] = turn;
    owner_[id] = key;
    // Where the next newcomer's turn goes: after this one's check, as if every check before it
    // failed (the waits only ever grow within a window), so the schedule never runs ahead.
    const int ahead = static_cast<int>(k.pending.size()) + (k.checking ? 1 : 0);
    k.nextFree = turn + pace.WaitMs(failures + ahead);
    return Later(std::max<long long>(turn - now, k.checking && turn == now ? kBusyMs : 0));
  }

  // The check of an attempt told kNow is over (at `now`).
  void Checked(const std::string& key, long long now, const GuessPace& pace) {
    auto it = keys_.find(key);
    if (it == keys_.end()) return;
    it->second.checking = false;
    it->second.lastCheck = now;
    if (keys_.size() > tidyAbove_) {
      TidyAll(now, pace);
      tidyAbove_ = std::max(kTidyAbove, 2 * keys_.size());
    }
  }

  // An attempt told kLater that will not come back (its client left).
  void Cancel(unsigned long long id) {
    auto owner = owner_.find(id);
    if (owner == owner_.end()) return;
    auto it = keys_.find(owner->second);
    if (it != keys_.end()) it->second.pending.erase(id);
    owner_.erase(owner);
  }

  // How long from now a new attempt for the key would wait for its turn.
  int NextWaitMs(const std::string& key, long long now, int failures, const GuessPace& pace) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) return 0;
    const Key& k = it->second;
    long long turn = k.lastCheck == LLONG_MIN ? now : k.lastCheck + pace.WaitMs(failures);
    if (!k.pending.empty() || k.checking) turn = std::max(turn, k.nextFree);
    return static_cast<int>(std::clamp<long long>(turn - now, 0, INT_MAX));
  }

  // Whether the attempt waits for a turn it was given (it asked before).
  bool Knows(unsigned long long id) const { return owner_.count(id) > 0; }

  // Forgets every name (the accounts went).
  void Clear() {
    keys_.clear();
    owner_.clear();
  }

 private:
  // A check under way elsewhere (the login server hashes outside its lock): ask again this soon.
  static constexpr int kBusyMs = 10;
  static constexpr size_t kTidyAbove = 256;
  static constexpr long long kLostMs = 60000;
  struct Key {
    long long lastCheck = LLONG_MIN;  // when its last check ended
    bool checking = false;
    long long nextFree = 0;                         // the turn a newcomer gets while some wait
    std::map<unsigned long long, long long> pending;  // attempt -> its turn
  };
  static Turn Later(long long ms) {
    Turn t;
    t.kind = Turn::kLater;
    t.ms = static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
    return t;
  }
  static Turn Go(Key& k, long long now, int failures, const GuessPace& pace) {
    k.checking = true;
    k.nextFree = std::max(k.nextFree, now + pace.WaitMs(failures + 1));
    return Turn{};
  }
  // A name none waits for and whose longest wait since its last check is over has nothing left.
  static bool Spent(const Key& k, long long now, const GuessPace& pace) {
    return k.pending.empty() && !k.checking &&
           (k.lastCheck == LLONG_MIN || now - k.lastCheck >= std::max(pace.maxWaitMs, pace.firstWaitMs));
  }
  void Tidy(const std::string& key, long long now, const GuessPace& pace) {
    auto it = keys_.find(key);
    if (it != keys_.end() && Spent(it->second, now, pace)) keys_.erase(it);
  }
  void TidyAll(long long now, const GuessPace& pace) {
    for (auto it = keys_.begin(); it != keys_.end();) it = Spent(it->second, now, pace) ? keys_.erase(it) : std::next(it);
  }
  std::map<std::string, Key> keys_;
  std::map<unsigned long long, std::string> owner_;
  size_t tidyAbove_ = kTidyAbove;  // grows with the names that still count, so tidying stays cheap
};

}  // namespace sim
