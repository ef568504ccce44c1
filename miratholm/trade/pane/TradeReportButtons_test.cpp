// Which working orders of the trade report pane offer their change-price button.
#include <gtest/gtest.h>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportSources.h"

namespace {

TEST(TradeReportButtons, APriceChangeIsOfferedWhereTheOrdersPriceMayChange) {
  const struct {
    const char* what;
    int market, tt, pt, cond;
    bool offered;
  } cases[] = {
      {"a board-lot limit order", 0, 0, 0, 'R', true},
      {"an odd-lot order", 0, 1, 0, 'R', false},
      {"an intraday odd-lot order", 0, 11, 0, 'R', false},
      {"an after-hours fixed-price order", 0, 2, 0, 'R', false},
      {"a market order", 0, 0, 4, 'R', false},
      {"a futures limit order", 1, 0, 0, 'I', true},
      {"a futures range order for the rest of the day", 1, 0, 2, 'R', true},
      {"a futures range order, fill or kill", 1, 0, 2, 'F', false},
      {"an overseas order", 2, 0, 0, 'R', false},
  };
  for (const auto& c : cases) {
    COrder o;
    o.TT = c.tt;
    o.PT = c.pt;
    o.Cond = c.cond;
    EXPECT_EQ(CTradeReportSource::OffersPriceChange(c.market, o), c.offered) << c.what;
  }
}

}  // namespace
