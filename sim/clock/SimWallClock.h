// The market's wall clock: the one time the simulated peers of a process keep (the market's
// quotes, the books that trade against it and their trade dates, the times their answers show).
#pragma once
#include <cstdint>
#include <functional>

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

// The machine's clock was set (moved forward or back, not its running on): `changed` is called,
// on a thread of the process's own that sleeps until then (the kernel's notice of a set clock),
// so that a loop sleeping until a time of the wall clock need not wake to look whether the clock
// jumped. Returns an id for SimForgetWallClockSet; after that returns, `changed` is not running
// and is not called again. 0 when the machine gives no such notice.
int SimOnWallClockSet(std::function<void()> changed);
void SimForgetWallClockSet(int id);
