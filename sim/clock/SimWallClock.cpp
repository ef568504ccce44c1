#include "sim/clock/SimWallClock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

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
