// The market's wall clock: the one time every simulated peer of a process keeps (the market's
// quotes, the brokerage's books and their trade dates, the times their pages show).
#pragma once
#include <cstdint>

// The market's wall clock now (market time, SimCalendar.h): the machine's clock at Taipei time,
// unless the environment variable GOX_MARKET_CLOCK sets it. Its value is a market time, "HH:MM"
// (today) or "YYYYMMDD HH:MM" (seconds may follow, "HH:MM:SS"): the process's first reading
// gives that time and the clock runs on from there at the machine's pace, so a whole run (a
// test suite, a demo) can be played at any hour of any day. A bad value reads as the machine's
// clock; SimMarketClockError says why.
int64_t SimWallNowMs();
// Why GOX_MARKET_CLOCK cannot be read (empty when unset or good).
const char* SimMarketClockError();
// Parses a GOX_MARKET_CLOCK value against today's market date; false for anything else.
bool SimParseMarketClock(const char* text, int32_t today, int64_t* atMs);
