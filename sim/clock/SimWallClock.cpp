#include "sim/clock/SimWallClock.h"

#include <pthread.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "sim/clock/SimCalendar.h"

namespace {

int64_t MachineNowMs() {
  using namespace std::chrono;
  const int64_t utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return utc + SIM_UTC_OFFSET_MS;
}

// Reads digits [p, p + n) as a number; -1 when any is not a digit.
int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

struct MarketClockSetting {
  int64_t offsetMs = 0;  // set time minus the machine's time at the first reading
  const char* error = "";
};

const MarketClockSetting& Setting() {
  static const MarketClockSetting setting = [] {
    MarketClockSetting s;
    const char* text = std::getenv("GOX_MARKET_CLOCK");
    if (!text || !*text) return s;
    const int64_t machine = MachineNowMs();
    int64_t at = 0;
    if (SimParseMarketClock(text, SimDateFromDays(SimDaysOfMs(machine)), &at))
      s.offsetMs = at - machine;
    else
      s.error = "GOX_MARKET_CLOCK is neither \"HH:MM[:SS]\" nor \"YYYYMMDD HH:MM[:SS]\" of a real date";
    return s;
  }();
  return setting;
}

}  // namespace

bool SimParseMarketClock(const char* text, int32_t today, int64_t* atMs) {
  if (!text) return false;
  int32_t date = today;
  const size_t len = std::strlen(text);
  const char* t = text;
  if (len > 9 && text[8] == ' ') {
    date = Digits(text, 8);
    if (date < 0 || !SimIsValidDate(date)) return false;
    t = text + 9;
  }
  const size_t n = std::strlen(t);
  if ((n != 5 && n != 8) || t[2] != ':' || (n == 8 && t[5] != ':')) return false;
  const int h = Digits(t, 2), m = Digits(t + 3, 2), s = n == 8 ? Digits(t + 6, 2) : 0;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  *atMs = SimMsFromDate(date, h * 3600 + m * 60 + s);
  return true;
}

// The setting is taken first: its first reading of the machine's clock must not come after this
// reading's, or the first time answered would lie before the set time.
int64_t SimWallNowMs() {
  const int64_t offset = Setting().offsetMs;
  return MachineNowMs() + offset;
}

const char* SimMarketClockError() { return Setting().error; }

namespace {

// One thread for the process, started with the first listener: it sleeps in a read of a timer
// of the machine's clock set as far ahead as it goes and cancelled by any set of the clock,
// then tells the listeners and sleeps again. It is left to the process's end.
struct ClockSetWatch {
  std::mutex mu;  // held while listeners are called, so that a forget waits for its call
  std::map<int, std::function<void()>> listeners;
  int nextId = 1;
  int fd = -1;
  bool started = false;

  bool Arm() {
    itimerspec far{};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
  }
  bool Start() {
    fd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC);
    if (fd < 0 || !Arm()) return false;
    std::thread([this] {
      pthread_setname_np(pthread_self(), "clock-set");
      for (;;) {
        uint64_t expired = 0;
        const ssize_t n = read(fd, &expired, sizeof expired);
        if (n < 0 && errno == EINTR) continue;
        // ECANCELED: the clock was set; the timer is armed again for the next set.
        if (!Arm()) return;
        if (n >= 0 || errno == ECANCELED) {
          std::lock_guard<std::mutex> lock(mu);
          for (auto& [id, changed] : listeners) changed();
        }
      }
    }).detach();
    return true;
  }
};

ClockSetWatch& Watch() {
  static ClockSetWatch* watch = new ClockSetWatch;  // never destroyed: its thread outlives statics
  return *watch;
}

}  // namespace

int SimOnWallClockSet(std::function<void()> changed) {
  ClockSetWatch& w = Watch();
  std::lock_guard<std::mutex> lock(w.mu);
  if (!w.started) {
    w.started = true;
    if (!w.Start()) {
      if (w.fd >= 0) close(w.fd);
      w.fd = -1;
    }
  }
  if (w.fd < 0) return 0;
  const int id = w.nextId++;
  w.listeners[id] = std::move(changed);
  return id;
}

void SimForgetWallClockSet(int id) {
  if (id == 0) return;
  ClockSetWatch& w = Watch();
  std::lock_guard<std::mutex> lock(w.mu);
  w.listeners.erase(id);
}
