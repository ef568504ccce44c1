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

TEST(TradeReportButtons, AFuturesOrdersButtonsFollowItsKindPriceTypeAndDuration) {
  constexpr unsigned kAll = ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRICE_MODIFIABLE;
  const struct {
    unsigned flags;
    int kind, pt, cond;
    std::vector<int> commands;
  } cases[] = {
      {kAll, 1, 0, 'R', {6901, 6902, 6903}},
      {0, 1, 0, 'R', {}},
      {ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE, 1, 0, 'R', {6901, 6902}},
      {ORDER_FLAG_PRICE_MODIFIABLE, 2, 0, 'I', {6903}},
      // A two-leg options order: its lots change only at the market price, its price never.
      {kAll, 3, 0, 'R', {6901}},
      {kAll, 3, 4, 'R', {6901, 6902}},
      // A market order's price changes only while it stays for the day.
      {kAll, 1, 4, 'I', {6901, 6902}},
      {kAll, 1, 4, 'R', {6901, 6902, 6903}},
      {kAll, 6, 0, 'F', {6901, 6902, 6903}},
  };
  for (const auto& c : cases) {
    COrder o;
    o.Flags = c.flags;
    o.DealType = c.kind;
    o.PT = c.pt;
    o.Cond = c.cond;
    EXPECT_EQ(FutOptOrderCommands(o), c.commands) << c.flags << " " << c.kind << " " << c.pt << " " << char(c.cond);
  }
}
