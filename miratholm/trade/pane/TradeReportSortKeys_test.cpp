// The sort keys of the report grids' time and keyless columns.
#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/pane/CTradeReportSortKeys.h"

namespace {

using Key = CTradeReportSortKey;

// A stock order (or fill) whose first time column is stamped, or whole seconds only.
COrder Timed(std::time_t whole, std::time_t stamp, int ms) {
  COrder o;
  o.OrderTime = o.ReportTime = whole;
  o.StampTime = o.StampTime2 = stamp;
  o.StampMs = o.StampMs2 = ms;
  return o;
}

// Time columns sort a stamp to the millisecond; an order with only whole seconds sorts by them,
// before every stamped one.
TEST(TradeReportSortKeyTimes, StampsSortToTheMillisecondAfterEveryWholeSecondTime) {
  const COrder early = Timed(100, 100, 250), late = Timed(100, 100, 750), whole = Timed(5000, 0, 0),
               older = Timed(4000, 0, 0);
  struct Case {
    bool fills;
    int item;
  };
  for (const Case c : {Case{false, 13}, Case{false, 15}, Case{true, 6}}) {
    auto key = [&](const COrder& o) { return TradeReportSortKeyOf(0, c.fills, c.item, o).first; };
    SCOPED_TRACE(std::string(c.fills ? "fills item " : "orders item ") + std::to_string(c.item));
    EXPECT_LT(key(early).Compare(key(late)), 0) << "the milliseconds order one second's stamps";
    EXPECT_EQ(key(early).kind, Key::kReal);
    EXPECT_DOUBLE_EQ(key(early).number, 100.25);
    EXPECT_EQ(key(whole).kind, Key::kTime);
    EXPECT_LT(key(whole).Compare(key(early)), 0) << "whole seconds come before every stamp";
    EXPECT_LT(key(older).Compare(key(whole)), 0) << "whole seconds order among themselves";
  }
}

// The date and remark columns of stock orders, the note of futures and options fills and the
// order number of Hong Kong fills have no key: their rows are all equal.
TEST(TradeReportSortKeyTimes, KeylessColumnsLeaveTheirRowsEqual) {
  COrder a, b;
  a.OrderTime = a.TradeTime = 100;
  b.OrderTime = b.TradeTime = 200;
  a.NoteText = "a";
  b.NoteText = "b";
  a.OrderNo = "1";
  b.OrderNo = "2";
  struct Case {
    int market;
    bool fills;
    int item;
  };
  for (const Case c : {Case{0, false, 16}, Case{0, false, 18}, Case{1, true, 8}, Case{2, true, 11}}) {
    const Key ka = TradeReportSortKeyOf(c.market, c.fills, c.item, a).first;
    const Key kb = TradeReportSortKeyOf(c.market, c.fills, c.item, b).first;
    EXPECT_TRUE(ka.empty) << c.market << "/" << c.fills << "/" << c.item;
    EXPECT_EQ(ka.Compare(kb), 0) << c.market << "/" << c.fills << "/" << c.item;
  }
}

}  // namespace
