// The orders and texts of the rank windows, apart from any window: entries ranked by value with
// ties broken by symbol (a strict weak order, so equal values never swap places between two
// refreshes), industries ranked by the mean of their members, and the number texts of the rank
// tables.
#pragma once
#include <string>
#include <vector>

constexpr long kRankNoValue = static_cast<long>(static_cast<int>(0x80000000));

struct RankEntry {
  std::string symbol;
  long value = kRankNoValue;
};

// a ranks before b: the larger value first, entries without a value last, equal values (and two
// entries without one) by symbol, byte by byte.
bool RankBefore(const RankEntry& a, const RankEntry& b);
void SortRankEntries(std::vector<RankEntry>& entries);

struct RankIndustry {
  std::string code;
  std::string name;
  long value = kRankNoValue;  // the mean of the members' values; none when no member has one
  std::vector<RankEntry> members;  // ranked
};

// Ranks every industry's members, sets each industry's value and ranks the industries (by value,
// then by code).
void RankIndustries(std::vector<RankIndustry>& industries);

// "%d" with a comma between groups of three digits; "-123" stays "-123".
std::string FormatThousands(long value);
// "%.2f" with commas between the groups of three integer digits.
std::string FormatThousands2(double value);
// The text of a ranked value in hundredths ("1.23", "-0.50"); "--" without a value.
std::string FormatRankHundredths(long value);
