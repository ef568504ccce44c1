// The quote library's test market with statistics series of its own (tests of the bid/ask
// windows).
#pragma once
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"

class CStatTestSource : public CHalpTestSource {
 public:
  std::map<std::pair<int, int>, std::vector<QuoteStatRow>> stats;
  int GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const override {
    const auto it = stats.find({sym, kind});
    if (it == stats.end()) return -1;
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < it->second.size(); ++i) out.push_back(it->second[i]);
    return static_cast<int>(it->second.size());
  }
  // The emerging board's exchange as well, so its makers' stocks are authorised like the listed.
  void GetExchanges(std::vector<QuoteExchangeInfo>& out) const override {
    CHalpTestSource::GetExchanges(out);
    out.push_back({QUOTE_EXCH_EMERGING, "EM", "興櫃市場"});
  }
  static QuoteStatRow Row(int32_t time, int64_t bidCount, int64_t bidVolume, int64_t askCount, int64_t askVolume,
                          int64_t deals, int64_t dealVolume) {
    QuoteStatRow r;
    r.time = time;
    r.bidCount = bidCount, r.bidVolume = bidVolume, r.askCount = askCount, r.askVolume = askVolume;
    r.dealCount = deals, r.dealVolume = dealVolume;
    return r;
  }
};
