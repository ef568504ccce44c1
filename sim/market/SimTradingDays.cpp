#include "sim/market/SimTradingDays.h"

#include <functional>
#include <map>
#include <set>
#include <string>

bool SimTradingDayRecords(const IQuoteDataSource& source, int sym, std::vector<QuoteDBRecord>& out) {
  out.clear();
  int32_t today = 0, seconds = 0;
  source.GetClock(&today, &seconds);
  std::vector<QuoteBar> bars;
  if (!source.GetHistory(sym, QUOTE_FREQ_MIN1, 0, 400 * 300, bars)) return false;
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
