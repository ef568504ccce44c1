// A stock order's row buttons follow what its service allows and what the order is.
#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportSources.h"

TEST(TradeReportButtons, AStockOrdersButtonsAreTheOnesItsServiceAllows) {
  constexpr unsigned kAll = ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRICE_MODIFIABLE;
  const struct {
    unsigned flags;
    int tt, pt;
    std::vector<int> commands;
  } cases[] = {
      {kAll, 0, 1, {6901, 6902, 6903}},
      {0, 0, 1, {}},
      {ORDER_FLAG_CANCELLABLE, 0, 1, {6901}},
      {ORDER_FLAG_MODIFIABLE, 0, 1, {6902}},
      {ORDER_FLAG_PRICE_MODIFIABLE, 0, 1, {6903}},
      // No new price for odd lots or a market order, whatever the service says.
      {kAll, 1, 1, {6901, 6902}},
      {kAll, 2, 1, {6901, 6902}},
      {kAll, 11, 1, {6901, 6902}},
      {kAll, 3, 1, {6901, 6902, 6903}},
      {kAll, 0, 4, {6901, 6902}},
      {kAll, 0, 3, {6901, 6902, 6903}},
  };
  for (const auto& c : cases) {
    COrder o;
    o.Flags = c.flags;
    o.TT = c.tt;
    o.PT = c.pt;
    EXPECT_EQ(StockOrderCommands(o), c.commands) << c.flags << " " << c.tt << " " << c.pt;
  }
}
