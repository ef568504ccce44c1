// Every test of this program plays the simulated market on one set weekday, whatever the day and
// hour it runs and whatever GOX_MARKET_CLOCK says: Monday 11 January 2027 from 10:00 (market
// time), when Taiwan's stocks and futures and Hong Kong's shares all trade, so every order of
// the day can fill, and the January contracts (FITXA7.TF, TXFA7) are the near month. Set before
// anything reads the market's clock; the peers the tests start as processes of their own inherit
// it.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kMarketDay = setenv("GOX_MARKET_CLOCK", "20270111 10:00", 1) == 0;

}  // namespace
