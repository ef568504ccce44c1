// K-line arithmetic shared by the simulator and the replay: bars from a day's ticks, weeks and
// months from days, and the selection a history request asks for. Both sources build today's
// bars with these, so their answers agree to the bit.
#pragma once
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimSchedule.h"

// A deal's turnover: price (scaled) x volume x perPoint, where perPoint is the symbol's currency
// per price step of 1 per volume unit divided by 10^decimalPt. Accumulated in deal order, it gives
// the same double in the snapshot and in the day's bar.
inline double SimDealAmount(int32_t price, int32_t volume, double perPoint) {
  return static_cast<double>(price) * volume * perPoint;
}

// End (seconds of day) of the one-minute bar that holds a deal at second t: bars close on whole
// minutes from each session's start, a deal on the minute belongs to the bar that the minute
// opens, and a deal at a session's end (a closing auction) to its last bar. -1 outside trading.
int32_t SimMinuteEnd(const SimScheduleDef& schedule, int32_t t);
// Every minute end of a trading day, in order.
void SimMinuteEnds(const SimScheduleDef& schedule, std::vector<int32_t>& out);

// The day's bar from its deals (trial ticks are skipped); volume is the sum of the deals, amount
// and open interest come from the final snapshot. False when the day had no deal.
bool SimDayBarFromTicks(const QuoteSnapshot& snapshot, const QuoteTick* ticks, int count,
                        QuoteBar& out);
// One-minute bars of the day's deals, one per minute that had a deal.
void SimMinuteBarsFromTicks(const SimScheduleDef& schedule, int32_t date, const QuoteTick* ticks,
                            int count, double perPoint, std::vector<QuoteBar>& out);
// Weeks (Monday to Friday) or months of daily bars, each dated by its last day.
void SimAggregateBars(const std::vector<QuoteBar>& days, QuoteFreq freq, std::vector<QuoteBar>& out);
// Keeps the bars dated on or before endDate (0: all), then the last `count` (count <= 0: all).
void SimSelectBars(std::vector<QuoteBar>& bars, int32_t endDate, int count);

// Extra data series of the chart indicators, drawn from the bars so that each record agrees with
// its bar: in and out volume (data types 11 and 12: the volume dealt at the bid and at the ask,
// together the bar's volume), the book's volumes at the opening (13) and at the bar's end (14),
// the average order size at the bid and at the ask (15), the average deal size (16) and open
// interest (22). The number of values per record of a data type, 0 for a type the market keeps
// none of; a bar's record, false when the bar has none (no volume, or no open interest).
int SimTADataValueCount(int dataType);
bool SimTADataFromBar(int dataType, uint64_t seed, const QuoteBar& bar, QuoteTAValue& out);
