// Headlines of a simulated day: market reports, company news and index notes that name symbols
// of the universe, each with a release time and a body. The same seed and day give the same
// headlines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimUniverse.h"

struct SimNewsItem {
  QuoteNews head;
  std::string body;
  int64_t releaseMs = 0;  // market time it is published
};

// Headlines of one day in release order; ids grow from day to day.
void SimNewsForDay(uint64_t seed, int32_t days, const SimUniverse& universe, int perDay,
                   std::vector<SimNewsItem>& out);

// The names of the providers and categories the simulated headlines use.
void SimNewsNames(std::vector<QuoteNewsName>& out);
