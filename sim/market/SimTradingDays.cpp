/*
 * Turns a symbol's bar history into database records of text, through three independent functions
 * that share no state. Each clears out, takes today's date from the source's clock, fetches bars
 * and returns false with out empty if that fetch fails. The bars are then filtered by date and
 * formatted into records.
 */
#include "sim/market/SimTradingDays.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <cstdio>
#include <string>

bool SimTradingDayRecords(const IQuoteDataSource& source, int sym, std::vector<QuoteDBRecord>& out) {
  out.clear();
  int32_t today = 0, seconds = 0;
  source.GetClock(&today, &seconds);
  std::vector<QuoteBar> bars;
  if (!source.GetHistory(sym, QUOTE_FREQ_MIN1, 0, 400 * 300, bars)) return false;
  // Both levels sort descending, so plain iteration gives the newest first, and the set folds a
  // day's many minute bars into one entry. Date 20240315 goes under key 202403, whose record is
  // dated 20240301.
  std::map<int32_t, std::set<int32_t, std::greater<int32_t>>, std::greater<int32_t>> months;
  for (const QuoteBar& b : bars)
    if (b.date > 0 && (today <= 0 || b.date < today)) months[b.date / 100].insert(b.date);
  for (const auto& [month, days] : months) {
    std::string text;
    for (int32_t d : days) text += (text.empty() ? "" : ",") + std::to_string(d);
    QuoteDBRecord r;
    r.date = month * 100 + 1;
    r.texts = {text};
    out.push_back(std::move(r));
  }
  return !out.empty();
}

bool SimDailyCloseRecords(const IQuoteDataSource& source, int sym, int decimalPt, std::vector<QuoteDBRecord>& out) {
  out.clear();
  int32_t today = 0, seconds = 0;
  source.GetClock(&today, &seconds);
  std::vector<QuoteBar> bars;
  if (!source.GetHistory(sym, QUOTE_FREQ_DAY, 0, 400, bars)) return false;
  bars.erase(std::remove_if(bars.begin(), bars.end(),
                            [&](const QuoteBar& b) {
                              return b.date <= 0 || (today > 0 && b.date >= today) || b.close == QUOTE_NOVALUE ||
                                     b.close <= 0;
                            }),
             bars.end());
  // Ascending order must come before the cut, which keeps the tail: 75 bars give first = 15.
  std::sort(bars.begin(), bars.end(), [](const QuoteBar& a, const QuoteBar& b) { return a.date < b.date; });
  constexpr size_t kDays = 60;
  const size_t first = bars.size() > kDays ? bars.size() - kDays : 0;
  // With decimalPt 2, a close of 10150 prints as 101.50; a negative decimalPt leaves the scale at
  // 1 and prints no decimals.
  double scale = 1.0;
  for (int i = 0; i < decimalPt; ++i) scale *= 10.0;
  for (size_t i = first; i < bars.size(); ++i) {
    char close[32];
    std::snprintf(close, sizeof close, "%.*f", std::max(0, decimalPt), bars[i].close / scale);
    QuoteDBRecord r;
    r.date = bars[i].date;
    r.texts = {close};
    out.push_back(std::move(r));
  }
  return !out.empty();
}

bool SimPriceVolumeRecords(const IQuoteDataSource& source, int sym, int decimalPt, bool withToday,
                           std::vector<QuoteDBRecord>& out) {
  out.clear();
  int32_t today = 0, seconds = 0;
  source.GetClock(&today, &seconds);
  std::vector<QuoteBar> bars;
  if (!source.GetHistory(sym, QUOTE_FREQ_MIN1, 0, 400 * 300, bars)) return false;
  // Keyed by the unscaled integer close, so equal prices merge exactly and come out lowest first.
  std::map<int32_t, int64_t> volumes;
  int32_t newest = 0;
  for (const QuoteBar& b : bars) {
    if (b.date <= 0 || (!withToday && today > 0 && b.date >= today)) continue;
    if (b.close == QUOTE_NOVALUE || b.close <= 0 || b.volume <= 0) continue;
    volumes[b.close] += b.volume;
    // Skipped bars never move this date.
    newest = std::max(newest, b.date);
  }
  double scale = 1.0;
  for (int i = 0; i < decimalPt; ++i) scale *= 10.0;
  for (const auto& [price, volume] : volumes) {
    char p[32], v[32];
    std::snprintf(p, sizeof p, "%.*f", std::max(0, decimalPt), price / scale);
    std::snprintf(v, sizeof v, "%lld", static_cast<long long>(volume));
    QuoteDBRecord r;
    r.date = newest;
    r.texts = {p, v};
    out.push_back(std::move(r));
  }
  // No records still counts as success here, unlike in the other two functions.
  return true;
}
