/*
 * Each test fills a COrderHelper with hand-made input and checks what its views then give. Blocks
 * and headers go straight in as fixed-width bytes, while messages go through a Messages object to
 * SetMsgData, which hands their texts to the readers the store was built with. Store, PriceStore
 * and OrderStore each build a store whose readers parse a small space-separated text, so one line
 * of a test spells out one fill. The expected values depend on the order of calls, since later
 * messages add to the fills already held and a refused block leaves the earlier content in place.
 * One test goes without a store and imports credit and futures records directly into a COrder.
 */
#include "clientlibs/goxTrade/COrderHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/WembProxy/WembProxy.h"

namespace {

// A fixed answer of the message service: the texts given at construction, in their order, with
// result 0.
class Messages : public IMSGData {
 public:
  // A status of 0 means that the answer names none, so a test that wants one has to give another
  // number.
  explicit Messages(std::vector<std::string> items, int32_t status = 0) : items_(std::move(items)), status_(status) {}
  int GetResult() const override { return 0; }
  char GetMark() const override { return '0'; }
  // A status (last sequence n, n messages, third n + 1) when one is given.
  BOOL GetStatus(int32_t* first, int32_t* second) const override {
    // The two outputs are left unwritten here, so a caller may read them only after TRUE.
    if (status_ == 0) return FALSE;
    *first = status_;
    *second = status_;
    return TRUE;
  }
  // This gives 1 even when no status was set, so the number means something only together with a
  // TRUE from GetStatus.
  int32_t GetThirdStatus() const override { return status_ + 1; }
  int GetCount() const override { return static_cast<int>(items_.size()); }
  // The signed range check comes before the cast to size_t, so a negative index gives null instead
  // of a huge index. The pointer leads into items_ and is valid only while this object lives.
  LPCSTR GetItem(int i) const override { return i >= 0 && i < GetCount() ? items_[static_cast<size_t>(i)].c_str() : nullptr; }

 private:
  // Owns the texts that GetItem points into; nothing changes them after construction.
  std::vector<std::string> items_;
  int32_t status_;
};

// Messages for the test's readers: "S time side type shares price" a stock fill, "F order
// symbol symbol2 side" a futures fill of one contract at 100 (symbol2 "-" for none).
COrderHelper Store() {
  COrderHelper::MsgReaders readers;
  // MsgReaders holds plain function pointers, so the lambda must stay without captures; with one
  // it would no longer convert.
  readers.stockFill = [](const std::string& r, ReportMessageFill* out) {
    // The width 7 in the format leaves room for the ending null in these 8 bytes; widen both
    // together.
    char time[8] = {}, side = 0;
    int type = 0;
    long long shares = 0;
    double price = 0;
    // The leading S has to match before anything is converted, so an F record or "junk" converts
    // nothing and is refused. The output is written only after all five values were read, so a
    // refused record leaves it as it was.
    if (std::sscanf(r.c_str(), "S %7s %c %d %lld %lf", time, &side, &type, &shares, &price) != 5) return FALSE;
    // The record names no symbol, so all stock fills of this store share one.
    out->symbol = "2330";
    out->time = time;
    out->side = side;
    out->orderType = type;
    out->shares = shares;
    out->price = price;
    return TRUE;
  };
  readers.futOptFill = [](const std::string& r, ReportFutOptFill* out) {
    char order[8] = {}, symbol[8] = {}, second[8] = {}, side = 0;
    // The blank before the final %c skips the space in front of the side letter; without it the
    // space itself would be read as the side.
    if (std::sscanf(r.c_str(), "F %7s %7s %7s %c", order, symbol, second, &side) != 4) return FALSE;
    out->orderNo = order;
    out->symbol = symbol;
    // A word read by %7s cannot be empty, so the text has "-" for a missing second symbol and it
    // becomes empty here.
    out->symbol2 = std::string(second) == "-" ? "" : second;
    out->side = side;
    out->contracts = 1;
    out->price = 100;
    return TRUE;
  };
  return COrderHelper(readers);
}

// Builds one credit record of exactly 64 bytes: 6 + 1 + 10 + 8 + 14 + 14 + 8 and 3 blanks. The
// widths are minimums, so an id longer than 6 characters would shift all later fields and cut the
// end off.
std::string Credit(const char* id, char kind, const char* shares) {
  char line[65];
  std::snprintf(line, sizeof line, "%-6s%c%10s%-8s%14s%14s%8s   ", id, kind, shares, "20261215", "60000", "0", "150.00");
  // The explicit length leaves out the ending null, so records can be joined back to back into one
  // block.
  return std::string(line, 64);
}

// Each block kind has its own view: null until it was stored, then what the last readable
// block held; a damaged block keeps the view as it was.
TEST(COrderHelper, EachBlockHasItsViewAndADamagedBlockKeepsIt) {
  // Blocks need no message readers, so a default store is enough here.
  COrderHelper store;
  EXPECT_EQ(store.ViewLayoutCredit(), nullptr);
  EXPECT_EQ(store.ViewLayoutStore(), nullptr);
  EXPECT_EQ(store.ViewLayoutOISummary(), nullptr);
  EXPECT_EQ(store.ViewLayoutAuthMatch(), nullptr);
  const std::string two = Credit("2330", '5', "2000") + Credit("2317", '6', "1000");
  ASSERT_TRUE(store.SetRecordCreditTDF(two.data(), static_cast<int>(two.size()), 64, 2));
  ASSERT_NE(store.ViewLayoutCredit(), nullptr);
  ASSERT_EQ(store.ViewLayoutCredit()->size(), 2u);
  EXPECT_EQ((*store.ViewLayoutCredit())[1].kind, 6);
  // One damaged record against the two already stored: had the store emptied its list or taken the
  // record, the size would no longer be 2.
  const std::string damaged = Credit("2330", '5', "20x0");
  const struct {
    const char* what;
    const std::string* data;
    int size, recordSize, count;
  } refused[] = {{"damaged shares", &damaged, 64, 64, 1}, {"fewer bytes than the count", &two, 100, 64, 2}};
  for (const auto& c : refused) {
    EXPECT_FALSE(store.SetRecordCreditTDF(c.data->data(), c.size, c.recordSize, c.count)) << c.what;
    EXPECT_EQ(store.ViewLayoutCredit()->size(), 2u) << c.what;
  }
  // No positions is an answer too: the view becomes an empty list, which a page can tell from
  // null, where nothing was stored. With a count of 0 the data pointer may be null.
  EXPECT_TRUE(store.SetRecordCreditTDF(nullptr, 0, 0, 0)) << "an answer without positions";
  ASSERT_NE(store.ViewLayoutCredit(), nullptr);
  EXPECT_TRUE(store.ViewLayoutCredit()->empty());
  store.CleanCredit();
  EXPECT_EQ(store.ViewLayoutCredit(), nullptr);
  EXPECT_EQ(store.ViewLayoutStore(), nullptr) << "the other kinds are untouched";
}

TEST(COrderHelper, HeadersGiveTheirTextsSummaryAndFigures) {
  COrderHelper store;
  // The account's 10 bytes, a field of 4, seven figures of 14 and the ending null, which the size
  // passed below leaves out.
  char credit[10 + 4 + 7 * 14 + 1];
  std::snprintf(credit, sizeof credit, "0000001   %4s%14s%14s%14s%14s%14s%14s%14s", "0", "1", "2", "3", "4", "166.25", "6", "7");
  EXPECT_EQ(store.SetHeaderTDF(credit, static_cast<int>(sizeof credit - 1), COrderHelper::kHeaderCredit), 1);
  ASSERT_NE(store.GetCreditSummary(), nullptr);
  // Index 4 is the fifth of the 14-byte figures, the one given as 166.25; a reader one field off
  // would find 4 or 6 there.
  EXPECT_DOUBLE_EQ(store.GetCreditSummary()->figures[4], 166.25);
  const char margin[] = "0000001   margin text   ";
  EXPECT_EQ(store.SetHeaderTDF(margin, static_cast<int>(sizeof margin - 1), COrderHelper::kHeaderMargin), 1);
  EXPECT_EQ(store.GetHeaderText(COrderHelper::kHeaderMargin), CString("margin text"));
  // Seven bytes are fewer than the account's 10, so the header is refused and the text read before
  // stays.
  EXPECT_EQ(store.SetHeaderTDF("0000001", 7, COrderHelper::kHeaderMargin), 0) << "no text after the account";
  EXPECT_EQ(store.GetHeaderText(COrderHelper::kHeaderMargin), CString("margin text"));

  std::string figures;
  // Thirteen blanks and one digit make a figure of 14 bytes; this holds only while i has a single
  // digit.
  for (int i = 1; i <= 8; ++i) figures += std::string(13, ' ') + std::to_string(i);
  EXPECT_EQ(store.GetFuturesFigures(), nullptr);
  EXPECT_EQ(store.SetHeaderTDF(figures.data(), static_cast<int>(figures.size()), COrderHelper::kHeaderFutures), 1);
  ASSERT_NE(store.GetFuturesFigures(), nullptr);
  EXPECT_DOUBLE_EQ(store.FuturesFigures()[7], 8);
  std::string bad = figures;
  // Byte 20 lies in the second figure, bytes 14 to 27, which is why index 1 is the one checked
  // afterwards.
  bad[20] = 'x';
  EXPECT_EQ(store.SetHeaderTDF(bad.data(), static_cast<int>(bad.size()), COrderHelper::kHeaderFutures), 0);
  EXPECT_DOUBLE_EQ(store.FuturesFigures()[1], 2) << "the figures that were read stay";
  store.CleanHeader();
  EXPECT_EQ(store.GetCreditSummary(), nullptr);
  EXPECT_NE(store.GetFuturesFigures(), nullptr) << "the futures header is cleaned on its own";
  store.CleanHeaderFutOpt();
  EXPECT_EQ(store.GetFuturesFigures(), nullptr);
}

// The messages' fills go to the stock or the futures fills by their reader; later messages add
// to them; the futures fills come by order; the margin fills' twelve figures come from the
// stock fills.
TEST(COrderHelper, MessagesBecomeStockFillsFuturesOrdersAndTheMarginFigures) {
  COrderHelper store = Store();
  MarginFillSummary margin;
  EXPECT_FALSE(store.AuthMatchCalcSummary(margin)) << "no messages yet";
  // The stock fills are a financed purchase of 2000 at 50 (100000) and a financed sale of 1000 at
  // 52 (52000), given out of time order so that sorting shows. Neither reader takes "junk", and it
  // must not stop the records after it.
  Messages first({"S 090500 B 3 2000 50", "F F1 TXFA7 - B", "junk", "S 090100 S 3 1000 52"}, 4);
  store.SetMsgData(&first);
  // This answer names no status, so the store has to keep the 4 of the first one. F1 gets its
  // second fill here, and the F2 record with the same symbol twice becomes the leg of that order.
  Messages more({"F F1 TXFA7 - B", "F F2 TXFA7 TXFB7 S", "F F2 TXFB7 TXFB7 B", "S 090300 S 4 500 51"});
  store.SetMsgData(&more);
  CMsgStatus held;
  store.GetMsgStatus(held);
  EXPECT_EQ(held.first, 4) << "the last status named stays";
  EXPECT_EQ(held.third, 5);
  ASSERT_EQ(store.GetMatchData().size(), 3u);
  // Both lists are returned by value, so the sorted one and the unsorted one can be held side by
  // side.
  const std::vector<ReportMessageFill> sorted = store.ViewLayoutMatch(TRUE);
  const std::vector<ReportMessageFill> asCame = store.ViewLayoutMatch(FALSE);
  const char* const sortedTimes[] = {"090100", "090300", "090500"};
  const char* const cameTimes[] = {"090500", "090100", "090300"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sorted[i].time, CString(sortedTimes[i])) << i;
    EXPECT_EQ(asCame[i].time, CString(cameTimes[i])) << i;
  }
  const std::vector<CGroupOrder>* orders = store.ViewLayoutAuthMatch();
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->size(), 2u);
  // The two F1 fills came in separate SetMsgData calls, so the grouping has to cover all fills
  // held and not just the new ones.
  EXPECT_EQ((*orders)[0].contracts, 2) << "an order's fills summed";
  EXPECT_TRUE((*orders)[1].combination);
  ASSERT_EQ((*orders)[1].legs.size(), 1u);
  EXPECT_EQ((*orders)[1].legs[0].symbol, CString("TXFB7"));
  ASSERT_TRUE(store.AuthMatchCalcSummary(margin));
  EXPECT_DOUBLE_EQ(margin.amount[0], 100000) << "financed purchase";
  EXPECT_DOUBLE_EQ(margin.amount[1], 52000) << "financed sale";
  EXPECT_DOUBLE_EQ(margin.amount[2], 25500) << "short sale";
  // Financed sale less financed purchase, -48000: the figure is signed.
  EXPECT_DOUBLE_EQ(margin.amount[4], 52000 - 100000);
  EXPECT_EQ(margin.shares[5], 500);
  // This resets the three numbers alone; the fills stay until CleanMsgData.
  store.CleanMsgStatus();
  store.GetMsgStatus(held);
  EXPECT_EQ(held.first + held.second + held.third, 0);
  store.CleanMsgData();
  EXPECT_TRUE(store.GetMatchData().empty());
  EXPECT_EQ(store.ViewLayoutAuthMatch(), nullptr);
  EXPECT_FALSE(store.AuthMatchCalcSummary(margin));
}

// A store whose stock messages read "P order symbol side shares price fee tax time".
COrderHelper PriceStore() {
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& r, ReportMessageFill* out) {
    char order[8] = {}, symbol[8] = {}, time[8] = {}, side = 0;
    long long shares = 0, fee = 0, tax = 0;
    double price = 0;
    int orderType = 0;  // the message's own numbers: 0 cash, 3 financed, 4 short
    // Eight values are enough: a record without the ninth keeps orderType at 0, cash. A shorter or
    // foreign record is refused before the output is touched.
    if (std::sscanf(r.c_str(), "P %7s %7s %c %lld %lf %lld %lld %7s %d", order, symbol, &side, &shares, &price, &fee, &tax,
                    time, &orderType) < 8)
      return FALSE;
    out->orderType = orderType;
    out->orderNo = order;
    out->symbol = symbol;
    out->side = side;
    out->shares = shares;
    out->price = price;
    out->fee = fee;
    out->tax = tax;
    out->time = time;
    return TRUE;
  };
  return COrderHelper(readers);
}

// The price view: a group per order number (type 0) or per side with each symbol's fills
// summed (type 1), each with its buy and sell totals; nothing to view without stock fills.
TEST(COrderHelper, ThePriceViewGroupsTheFillsByOrderOrBySideWithTheirTotals) {
  COrderHelper store = PriceStore();
  EXPECT_EQ(store.ViewLayoutMatchPrice(0), nullptr);
  // A2 comes between the two fills of A1, so grouping only neighbouring records would give a group
  // too many. The X record has neither side: it gets a group by order but none by side.
  Messages fills({"P A1 2330 B 1000 574 20 0 090100", "P A2 2330 S 1000 571 20 1713 090300",
                  "P A1 2330 B 3000 578 60 0 090200", "P A3 2317 B 2000 100.5 10 0 090400",
                  "P A4 2317 X 10 1 0 0 090500"});
  store.SetMsgData(&fills);

  const CGroupOrderMatchVector* byOrder = store.ViewLayoutMatchPrice(0);
  ASSERT_NE(byOrder, nullptr);
  ASSERT_EQ(byOrder->size(), 4u) << "A1, A2, A3 and the sideless A4";
  const CGroupOrderMatch& a1 = (*byOrder)[0];
  ASSERT_EQ(a1.fills.size(), 2u);
  EXPECT_EQ(a1.fills[1].InfoText, CString("090200")) << "the fills as they came";
  EXPECT_EQ(a1.buyQty, 4000);
  // (1000 x 574 + 3000 x 578) / 4000 = 577; a plain average of the two prices would be 576.
  EXPECT_DOUBLE_EQ(a1.buyAvgPrice, 577) << "weighted by quantity";
  EXPECT_DOUBLE_EQ(a1.buyAmount, 574000 + 1734000);
  EXPECT_EQ(a1.sellQty, 0);
  EXPECT_DOUBLE_EQ(a1.sellAvgPrice, 0);
  const CGroupOrderMatch& a2 = (*byOrder)[1];
  EXPECT_EQ(a2.fills[0].OrderNo, CString("A2"));
  EXPECT_EQ(a2.sellQty, 1000);
  EXPECT_DOUBLE_EQ(a2.sellAmount, 571000);
  EXPECT_EQ(a2.fills[0].IntAmt[1], 1713) << "the tax";
  EXPECT_EQ((*byOrder)[3].buyQty + (*byOrder)[3].sellQty, 0) << "a fill of neither side adds to no total";

  // The store keeps one price view and makes it anew when asked, so byOrder, a1 and a2 must not be
  // used after this call.
  const CGroupOrderMatchVector* bySide = store.ViewLayoutMatchPrice(1);
  ASSERT_NE(bySide, nullptr);
  ASSERT_EQ(bySide->size(), 2u) << "the buys, then the sells";
  const CGroupOrderMatch& buys = (*bySide)[0];
  EXPECT_EQ(buys.buyQty, 6000);
  EXPECT_DOUBLE_EQ(buys.buyAmount, 574000 + 1734000 + 201000);
  // 2509000 / 6000, about 418.17: the side's average runs over both symbols, while each summed
  // fill below has its own symbol's average.
  EXPECT_DOUBLE_EQ(buys.buyAvgPrice, (574000 + 1734000 + 201000) / 6000.0);
  ASSERT_EQ(buys.fills.size(), 2u) << "2330 and 2317";
  const COrder& tsmc = buys.fills[0];
  EXPECT_EQ(tsmc.ProdID, CString("2330"));
  EXPECT_EQ(tsmc.MatchVol, 4000);
  EXPECT_DOUBLE_EQ(tsmc.Price, 577);
  EXPECT_DOUBLE_EQ(tsmc.Amt[1], 80) << "the fees added";
  EXPECT_EQ(tsmc.FillCount, 2);
  EXPECT_EQ(tsmc.InfoText, CString("090200")) << "the latest fill's time";
  EXPECT_TRUE(tsmc.OrderNo.IsEmpty()) << "a symbol's sum spans orders";
  EXPECT_EQ((*bySide)[1].sellQty, 1000);
  EXPECT_EQ((*bySide)[1].buyQty, 0);

  store.CleanMsgData();
  EXPECT_EQ(store.ViewLayoutMatchPrice(1), nullptr);
}

// A credit position and a futures order's summed fills go into an order record; one without a
// symbol is refused and leaves the record as it was.
TEST(COrderHelper, ACreditAndAFuturesOrderGoIntoAnOrderAndOneWithoutSymbolIsRefused) {
  CCredit credit;
  credit.id = "2330";
  credit.date = "20261215";
  credit.kind = 6;
  credit.shares = 2000;
  credit.first = 60000;
  credit.second = 1100000;
  credit.closeRatio = 150;
  credit.price = 575;
  // This record is used again at the end, where the refused imports must leave its values alone.
  COrder o;
  ASSERT_TRUE(o.ImportOrder(credit));
  EXPECT_EQ(o.ProdID, CString("2330"));
  // The kind is copied as it is, since a credit position already has the library's number; only
  // message fills need converting.
  EXPECT_EQ(o.OT, 6);
  EXPECT_EQ(o.Vol, 2000);
  EXPECT_EQ(o.InfoText, CString("20261215"));
  EXPECT_DOUBLE_EQ(o.Amt[0], 60000);
  EXPECT_DOUBLE_EQ(o.Amt[1], 1100000);
  EXPECT_DOUBLE_EQ(o.Amt[2], 150);
  EXPECT_DOUBLE_EQ(o.RTPrice, 575);

  const struct {
    int product;
    BOOL combination;
    int dealType;
  } kinds[] = {{0, FALSE, 1}, {1, FALSE, 2}, {0, TRUE, 6}, {1, TRUE, 3}};
  for (const auto& k : kinds) {
    CGroupOrder g;
    g.time = "09:01:02";
    g.orderNo = "F1";
    g.symbol = "TXFA7";
    g.source = "W";
    g.product = k.product;
    g.combination = k.combination;
    g.side = 'S';
    g.offset = 1;
    g.contracts = 3;
    g.price = 22006;
    g.livePrice = 22010;
    // ProdID2 is taken from the first leg of a combination; a single contract has no leg and must
    // leave it empty.
    if (k.combination) {
      g.legs.emplace_back();
      g.legs.back().symbol = "TXFB7";
    }
    COrder f;
    ASSERT_TRUE(f.ImportOrder(g)) << k.dealType;
    EXPECT_EQ(f.DealType, k.dealType);
    EXPECT_EQ(f.ProdID2, CString(k.combination ? "TXFB7" : "")) << k.dealType;
    EXPECT_EQ(f.OrderNo, CString("F1"));
    EXPECT_EQ(f.BS, 'S');
    EXPECT_EQ(f.Offset, 1);
    EXPECT_EQ(f.MatchVol, 3);
    EXPECT_DOUBLE_EQ(f.Price, 22006);
    EXPECT_DOUBLE_EQ(f.RTPrice, 22010);
    EXPECT_EQ(f.InfoText, CString("09:01:02"));
    EXPECT_EQ(f.Source, CString("W"));
  }

  // A combination whose second leg came first has no symbol yet.
  CGroupOrder waiting;
  waiting.orderNo = "F2";
  CCredit unnamed;
  // The shares differ from the 2000 in the record, so an import that wrote fields before checking
  // the symbol would show up as a Vol of 5.
  unnamed.shares = 5;
  EXPECT_FALSE(o.ImportOrder(waiting));
  EXPECT_FALSE(o.ImportOrder(unnamed));
  EXPECT_EQ(o.ProdID, CString("2330"));
  EXPECT_EQ(o.Vol, 2000);
}

}  // namespace

// A fill's order carries the trade library's credit kinds (5 financed, 6 short), which the
// grouped pages name, not the message's own numbers.
TEST(COrderHelper, AFillsOrderTakesTheLibrarysCreditKind) {
  COrderHelper store = PriceStore();
  Messages fills({"P C1 2330 B 1000 574 20 0 090100 0", "P C2 2330 B 1000 574 20 0 090200 3",
                  "P C3 2330 S 1000 574 20 0 090300 4"});
  store.SetMsgData(&fills);
  const CGroupOrderMatchVector* byOrder = store.ViewLayoutMatchPrice(0);
  ASSERT_NE(byOrder, nullptr);
  ASSERT_EQ(byOrder->size(), 3u);
  // Message types 0, 3 and 4 become 0, 5 and 6. Each fill has its own order number, so group i
  // holds just fill i.
  const int expected[] = {0, 5, 6};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*byOrder)[i].fills[0].OT, expected[i]) << i;
}

// A store whose stock messages read "O order symbol side shares price ordered left orderPrice
// placed filled" (the day fixed at 2024-06-03; left -1: the message names no order; placed
// "-": no time).
COrderHelper OrderStore() {
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& r, ReportMessageFill* out) {
    char order[8] = {}, symbol[8] = {}, placed[12] = {}, filled[12] = {}, side = 0;
    long long shares = 0, ordered = 0, left = 0;
    double price = 0, orderPrice = 0;
    // All ten values are required, so a record spells out a missing order with 0, -1 and "-"
    // instead of leaving the fields out.
    if (std::sscanf(r.c_str(), "O %7s %7s %c %lld %lf %lld %lld %lf %11s %11s", order, symbol, &side, &shares, &price, &ordered,
                    &left, &orderPrice, placed, filled) < 10)
      return FALSE;
    out->orderNo = order;
    out->symbol = symbol;
    out->side = side;
    out->shares = shares;
    out->price = price;
    out->orderQty = ordered;
    out->remaining = left;
    out->orderPrice = orderPrice;
    // An empty placing time makes the view fall back on the time of the fill.
    out->orderTime = std::string(placed) == "-" ? "" : placed;
    out->time = filled;
    out->date = "20240603";
    out->source = "W";
    return TRUE;
  };
  return COrderHelper(readers);
}

// The order view: an order per order number, by the time it was placed, with its fills as they
// came; what is left after its last fill decides its state; a fill without its order stands
// for the whole of it.
TEST(COrderHelper, TheOrderViewGathersEachOrdersFillsAndItsState) {
  COrderHelper store = OrderStore();
  EXPECT_TRUE(store.ViewLayoutOrderMatch().empty());
  // A2 arrives first but A1 was placed earlier, at 090100000 against 090200000, so A1 leads the
  // view. A2 has 2000 left after its first fill and 1000 after its second. A3 names no order: its
  // ordered quantity is 0 and its left quantity -1.
  Messages fills({"O A2 2330 B 1000 574 3000 2000 575 090200000 090300000", "O A1 2317 S 2000 100 2000 0 99 090100000 090400000",
                  "O A2 2330 B 1000 573 3000 1000 575 090200000 090500000", "O A3 2303 B 1000 75.6 0 -1 0 - 090600000"});
  store.SetMsgData(&fills);
  const CStockOrderMatchVector orders = store.ViewLayoutOrderMatch();
  ASSERT_EQ(orders.size(), 3u);
  const struct {
    const char* no;
    size_t fills;
    double price;
    int ordered, left, status;
  } want[] = {{"A1", 1, 99, 2000, 0, 501}, {"A2", 2, 575, 3000, 1000, 500}, {"A3", 1, 75.6, 1000, 0, 501}};
  for (size_t i = 0; i < std::size(want); ++i) {
    const COrder& o = orders[i].order;
    EXPECT_EQ(o.OrderNo, CString(want[i].no)) << i;
    EXPECT_EQ(orders[i].fills.size(), want[i].fills) << want[i].no;
    EXPECT_DOUBLE_EQ(o.Price, want[i].price) << want[i].no;
    EXPECT_EQ(o.Vol, want[i].ordered) << want[i].no;
    EXPECT_EQ(o.QtyAry[0], want[i].left) << want[i].no;
    EXPECT_EQ(o.StatusCode, want[i].status) << want[i].no;
    EXPECT_EQ(o.Source, CString("W")) << want[i].no;
  }
  // The record gives the placing time as 090100000 and the view keeps it to the second: the last
  // three digits are dropped.
  EXPECT_EQ(orders[0].order.OrderTime, COrderUtil::ConvertTime(20240603, 90100));
  EXPECT_EQ(orders[2].order.OrderTime, COrderUtil::ConvertTime(20240603, 90600)) << "placed when it filled";
  EXPECT_DOUBLE_EQ(orders[1].fills[1].Price, 573) << "the fills keep their own price";
  EXPECT_EQ(orders[1].fills[1].TradeTime, COrderUtil::ConvertTime(20240603, 90500));
}
