/*
 * One comparison, RankBefore, decides both the order of the members and that of the industries.
 * RankIndustries sorts the members, averages the values that are present and then sorts the
 * industries. The number texts share one routine that places the commas, so sign and fraction are
 * split off before it runs.
 */
#include "miratholm/tick/rank/RankOrder.h"

#include <algorithm>
#include <cstdio>

bool RankBefore(const RankEntry& a, const RankEntry& b) {
  const bool av = a.value != kRankNoValue, bv = b.value != kRankNoValue;
  if (av != bv) return av;
  if (av && a.value != b.value) return a.value > b.value;
  return a.symbol < b.symbol;
}

void SortRankEntries(std::vector<RankEntry>& entries) { std::sort(entries.begin(), entries.end(), RankBefore); }

void RankIndustries(std::vector<RankIndustry>& industries) {
  for (RankIndustry& ind : industries) {
    SortRankEntries(ind.members);
    // A long long sum leaves room where long has 32 bits. The division drops the fraction: 5 and 2
    // give 3.
    long long sum = 0;
    long n = 0;
    for (const RankEntry& m : ind.members)
      if (m.value != kRankNoValue) sum += m.value, ++n;
    ind.value = n ? static_cast<long>(sum / n) : kRankNoValue;
  }
  std::sort(industries.begin(), industries.end(), [](const RankIndustry& a, const RankIndustry& b) {
    return RankBefore(RankEntry{a.code, a.value}, RankEntry{b.code, b.value});
  });
}

namespace {
std::string Group(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in where a multiple of three digits is left: before indexes 1 and 4 of 1234567.
    if (i && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}
}  // namespace

std::string FormatThousands(long value) {
  const bool neg = value < 0;
  // Unsigned subtraction also negates the smallest long, whose magnitude does not fit a long.
  const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return (neg ? "-" : "") + Group(std::to_string(mag));
}

std::string FormatThousands2(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s = buf;
  const bool neg = !s.empty() && s[0] == '-';
  // Left in, the sign would count as a digit and turn -123.00 into -,123.00.
  if (neg) s.erase(0, 1);
  const size_t dot = s.find('.');
  return (neg ? "-" : "") + Group(s.substr(0, dot)) + (dot == std::string::npos ? "" : s.substr(dot));
}

std::string FormatRankHundredths(long value) {
  return value == kRankNoValue ? std::string("--") : FormatThousands2(static_cast<double>(value) * 0.01);
}
