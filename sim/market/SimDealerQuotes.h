// The dealer-quoted bonds (symbol type 27): Taiwan government bonds traded over the counter,
// each quoted by the bond dealers on both sides. A dealer keeps its own distance from the last
// price and its own size, redrawn every minute; the quotes are the bond's broker queue (a level a
// dealer and side: the price, the volume as its orders, the dealer's number as its one broker).
// Information table 5 names the dealers.
#pragma once
#include <cstdint>
#include <string>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class SimSpreadLadder;
struct SimSymbolDef;

// Information table 5: rows "number<TAB>name".
std::string SimDealerTable();
// The dealers' quotes of a bond whose last price (or reference) is mid, in the played minute;
// best quotes first on each side. False without a price.
bool SimDealerQuotes(const SimSymbolDef& d, const SimSpreadLadder& ladder, int32_t mid, uint32_t minute,
                     QuoteBrokerQueue& out);
