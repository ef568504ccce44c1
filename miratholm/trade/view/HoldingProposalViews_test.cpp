// The holding order-proposal views against the brokerage double: holdings cut into lots in the
// order of their types, the sell, buy-back and day-deal views' rows from the books and the
// buttons that send them, and the proposals after hours.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"

namespace {

using query_views_test::QueryViews;

// A holding of 2330 with the quantities at the slots the proposals read.
COrder HoldingWith(std::initializer_list<std::pair<int, int>> slots) {
  COrder h;
  h.ProdID = "2330";
  h.Price = 580;
  for (const auto& [slot, value] : slots) h.QtyAry[slot] = value;
  return h;
}

struct Proposal {
  int vol, ot, bs;
  bool operator==(const Proposal& o) const { return vol == o.vol && ot == o.ot && bs == o.bs; }
};

std::vector<Proposal> ProposalsOf(CViewHolding* view, const COrder& holding) {
  view->ResetPending();
  view->AddHolding(new COrder(holding));
  view->FlushPending();
  std::vector<Proposal> out;
  for (int i = 0; i < view->GetRowTotal(); ++i) {
    const COrder& o = *view->GetRow(i)->GetOrder();
    out.push_back({o.Vol, o.OT, o.BS});
  }
  view->ClearData();
  return out;
}

using Lots = std::vector<std::pair<int, int>>;  // (order type, volume) per row

Lots RowsOf(CViewHolding* view, const char* symbol) {
  Lots rows;
  for (int i = 0; i < view->GetRowTotal(); ++i)
    if (const COrder* o = view->GetRow(i)->GetOrder(); o->ProdID == symbol) rows.push_back({o->OT, o->Vol});
  return rows;
}

TEST_F(QueryViews, HoldingsBecomeProposalsCutToLotsInTheOrderOfTheirTypes) {
  auto* sell = MakeView<CViewHoldingSell>();
  auto* buy = MakeView<CViewHoldingBuy>();
  auto* deal = MakeView<CViewTodayDeal>();
  using P = std::vector<Proposal>;
  const struct {
    const char* what;
    CViewHolding* view;
    int tradeType;
    COrder holding;
    P rows;
  } cases[] = {
      {"board lots of what may be sold, margin first", sell, 0,
       HoldingWith({{0, 3000}, {4, 1000}, {6, 2350}, {7, 2350}, {8, 2350}}), P{{2000, 3, 'S'}, {2000, 0, 'S'}}},
      {"shares sold today are not offered again", sell, 0, HoldingWith({{0, 2000}, {5, 1000}, {6, 1000}}),
       P{{1000, 0, 'S'}}},
      {"margin shares offered or sold today", sell, 0, HoldingWith({{7, 3000}, {8, 2000}, {11, 1000}}),
       P{{1000, 3, 'S'}}},
      {"odd lots: what the board lots leave", sell, 1, HoldingWith({{7, 2350}, {8, 2350}}), P{{350, 3, 'S'}}},
      {"less than a lot proposes nothing", sell, 0, HoldingWith({{6, 999}, {0, 999}}), P{}},
      {"cash shares are no margin sale", sell, 0, HoldingWith({{6, 2000}, {10, 0}}), P{}},
      {"a short position's cover", buy, 0, HoldingWith({{14, 1999}, {15, 1999}}), P{{1000, 4, 'B'}}},
      {"covered today already", buy, 0, HoldingWith({{14, 3000}, {15, 1000}}), P{{1000, 4, 'B'}}},
      {"nothing left to cover", buy, 0, HoldingWith({{14, 1000}, {15, 1000}, {16, 1000}}), P{}},
      {"margin sold today is no short", buy, 0, HoldingWith({{12, 2000}}), P{}},
      {"the day's margin buy less the working short sales", deal, 0, HoldingWith({{10, 3000}, {18, 1000}}),
       P{{2000, 3, 'S'}}},
      {"the day's short sale less the working margin buys", deal, 0, HoldingWith({{19, 2000}, {9, 1000}}),
       P{{1000, 4, 'B'}}},
      {"a margin buy its short sale offset is not offered again", deal, 0, HoldingWith({{10, 1000}, {19, 1000}}), P{}},
  };
  for (const auto& c : cases) {
    c.view->SetTradeType(c.tradeType);
    EXPECT_EQ(ProposalsOf(c.view, c.holding), c.rows) << c.what;
    c.view->SetTradeType(0);
  }
  // Pending rows: non-zero types ascending, type 0 last.
  sell->ResetPending();
  for (int ot : {4, 0, 3}) sell->InsertPending(sell->MakeProposal(HoldingWith({}), 1000, ot, 'S'));
  ASSERT_EQ(sell->GetPendingRowCount(), 3);
  EXPECT_EQ(sell->GetPendingRow(0)->GetOrder()->OT, 3);
  EXPECT_EQ(sell->GetPendingRow(1)->GetOrder()->OT, 4);
  EXPECT_EQ(sell->GetPendingRow(2)->GetOrder()->OT, 0);
  sell->ResetPending();
  // The day-deal view sends a margin proposal as a short order and back; others keep theirs.
  std::vector<COrder> in(3), out;
  in[0].OT = 3;
  in[1].OT = 4;
  in[2].OT = 0;
  ASSERT_EQ(deal->PrepareOrders(out, kCmdSendProposal, in), 8);
  EXPECT_EQ(out[0].OT, 4);
  EXPECT_EQ(out[1].OT, 3);
  EXPECT_EQ(out[2].OT, 0);
  out.clear();
  sell->PrepareOrders(out, kCmdSendProposal, in);
  EXPECT_EQ(out[0].OT, 3) << "only the day-deal view exchanges them";
}

TEST_F(QueryViews, TheSellViewsRowsComeFromTheBooksAndItsButtonsSendThem) {
  server_->Ledger().SetHolding("A123", "2317", 0, 3400, 90.0);
  server_->Ledger().SetHolding("A123", "2317", 1, 2000, 180000.0);
  PlaceOrder("2317", "S", "1", "101");  // a working sell of one lot
  ConfirmOrders();
  auto* view = MakeView<CViewHoldingSell>();
  ASSERT_TRUE(RunQuery(view));
  // Per holding: the margin shares, then the cash day's start less the working sells.
  EXPECT_EQ(RowsOf(view, "2330"), (Lots{{0, 2000}}));
  EXPECT_EQ(RowsOf(view, "2317"), (Lots{{3, 2000}, {0, 2000}}));
  for (int i = 0; i < view->GetRowTotal(); ++i) {
    EXPECT_EQ(view->GetRow(i)->GetOrder()->BS, 'S');
    EXPECT_EQ(view->GetRow(i)->GetOrder()->TT, 0);
  }
  CLombReportCtrl* grid = view->GetGrid();
  EXPECT_EQ(Cell(grid, 0, CStockHoldingDealRec::kVolumeText).Trim(), "2 " + TradeString(37273));

  // Nothing checked: the send asks for a check and sends nothing.
  view->SendMessage(WM_COMMAND, kHoldingSendCheckedId, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], TradeString(kStrNothingChecked).GetString());
  EXPECT_EQ(forms_, 0);
  messages_.clear();

  // The cash row of 2330, one lot fewer at a price typed in: its button sends it once.
  int cash = -1;
  for (int i = 0; i < grid->GetRows()->GetCount(); ++i)
    if (auto* r = dynamic_cast<CStockHoldingDealRec*>(grid->GetRows()->GetAt(i)->GetRecord());
        r->GetOrder()->ProdID == "2330" && r->GetOrder()->OT == 0)
      cash = i;
  ASSERT_GE(cash, 0);
  auto* row = dynamic_cast<CStockHoldingDealRec*>(grid->GetRows()->GetAt(cash)->GetRecord());
  row->GetVolumeCell()->SetValue(1);
  ASSERT_TRUE(view->ApplyCellEdit(row, CStockHoldingDealRec::kVolume));
  row->GetPriceCell()->SetValue(585);
  row->GetPriceCell()->SetChoice(2);
  ASSERT_TRUE(view->ApplyCellEdit(row, CStockHoldingDealRec::kPrice));
  EXPECT_EQ(row->GetOrder()->Vol, 1000);
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 585);
  EXPECT_EQ(row->GetPriceCell()->GetChoice(), 0) << "a typed price is the row's own";
  EXPECT_EQ(Cell(grid, grid->GetRows()->GetAt(cash)->GetRecord()->GetIndex(), CStockHoldingDealRec::kVolumeText).Trim(),
            "1 " + TradeString(37273));
  PressRowButton(view, grid, cash, kCmdSendProposal);
  EXPECT_EQ(forms_, 1) << view->GetLastRefusal().GetString();
  auto placed = server_->Ledger().Query("SELECT bs, ot, qoriginal, price FROM orders WHERE stock = '2330'", {});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]["bs"], "S");
  EXPECT_EQ(placed[0]["ot"], "0");
  EXPECT_EQ(placed[0]["qoriginal"], "1000");
  EXPECT_DOUBLE_EQ(std::atof(placed[0]["price"].c_str()), 585.0);
  // The proposals are made again from the books.
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && RowsOf(view, "2330") == Lots{{0, 1000}}; }));

  // A quantity edited to nothing is refused before any form.
  row = view->GetRow(0);
  row->GetVolumeCell()->SetValue(0);
  view->ApplyCellEdit(row, CStockHoldingDealRec::kVolume);
  PressRowButton(view, grid, 0, kCmdSendProposal);
  EXPECT_EQ(forms_, 1);
  EXPECT_EQ(view->GetLastRefusal(), TradeString(37460));
  // Typed lots count whole: a fraction sends no hidden odd shares, a count past any order's
  // size is no quantity (refused as above), and the cell shows what the row will send.
  const struct {
    double typed;
    int shares;
    double shown;
  } typed[] = {{1.5, 1000, 1}, {0.4, 0, 0}, {-2, 0, 0}, {3e6, 0, 0}, {9.9e6, 0, 0}, {999, 999000, 999}};
  for (const auto& t : typed) {
    row->GetVolumeCell()->SetValue(t.typed);
    view->ApplyCellEdit(row, CStockHoldingDealRec::kVolume);
    EXPECT_EQ(row->GetOrder()->Vol, t.shares) << t.typed;
    EXPECT_DOUBLE_EQ(row->GetVolumeCell()->GetValue(), t.shown) << t.typed;
  }
  // So is a price typed down to nothing.
  row = view->GetRow(1);
  row->GetPriceCell()->SetValue(0);
  view->ApplyCellEdit(row, CStockHoldingDealRec::kPrice);
  std::vector<COrder> priced{*row->GetOrder()};
  EXPECT_NE(view->ConfirmCommand(kCmdSendProposal, priced), 7);
  EXPECT_EQ(view->GetLastRefusal(), TradeString(37452));
  EXPECT_EQ(forms_, 1);
}

TEST_F(QueryViews, TheDayDealViewOffsetsTheDaysMarginBuyWithAShortSale) {
  sim::LedgerOrderRequest margin;
  margin.aid = "A123";
  margin.tt = "0";
  margin.ot = "3";
  margin.bs = "B";
  margin.stock = "2317";
  margin.quantity = "2";
  margin.priceType = "L";
  margin.price = "100";
  const sim::LedgerResult placed = server_->Ledger().PlaceOrder(margin);
  ASSERT_TRUE(placed.ok()) << placed.message;
  FillOrder(placed.id, 2000, 100.0);
  ConfirmOrders();
  auto* view = MakeView<CViewTodayDeal>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(RowsOf(view, "2317"), (Lots{{3, 2000}}));
  EXPECT_TRUE(RowsOf(view, "2330").empty()) << "a cash holding has no day's deal to offset";
  PressRowButton(view, view->GetGrid(), 0, kCmdSendProposal);
  EXPECT_EQ(forms_, 1) << view->GetLastRefusal().GetString();
  auto sent = server_->Ledger().Query("SELECT bs, ot, qoriginal FROM orders WHERE oid <> ?1", {std::to_string(placed.id)});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["bs"], "S");
  EXPECT_EQ(sent[0]["ot"], "4") << "the margin buy is offset by a short sale";
  EXPECT_EQ(sent[0]["qoriginal"], "2000");
  // Once the short sale is filled the margin buy is offset: nothing is offered again.
  const std::string no = server_->Ledger().Query("SELECT order_no FROM orders WHERE oid <> ?1",
                                                 {std::to_string(placed.id)})[0]["order_no"];
  ASSERT_TRUE(server_->Ledger().Fill(no, 2000, 100.0).ok());
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  ASSERT_TRUE(RunQuery(view));
  EXPECT_TRUE(RowsOf(view, "2317").empty());
}

TEST_F(QueryViews, TheCoverViewBuysBackTheShortPosition) {
  server_->Ledger().SetHolding("A123", "2317", 2, 3000, 300000.0);
  ConfirmOrders();
  auto* view = MakeView<CViewHoldingBuy>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(RowsOf(view, "2317"), (Lots{{4, 3000}}));
  EXPECT_EQ(view->GetRow(0)->GetOrder()->BS, 'B');
  PressRowButton(view, view->GetGrid(), 0, kCmdSendProposal);
  EXPECT_EQ(forms_, 1) << view->GetLastRefusal().GetString();
  auto sent = server_->Ledger().Query("SELECT bs, ot, qoriginal FROM orders", {});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["bs"], "B");
  EXPECT_EQ(sent[0]["ot"], "4");
  EXPECT_EQ(sent[0]["qoriginal"], "3000");
  // The working cover is not proposed again.
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  ASSERT_TRUE(RunQuery(view));
  EXPECT_TRUE(RowsOf(view, "2317").empty());
}

TEST_F(QueryViews, AfterHoursTheProposalsHaveNoPriceColumnAndNoQuotePriceButton) {
  CViewHolding* views[] = {MakeView<CViewHoldingSell>(), MakeView<CViewHoldingBuy>(), MakeView<CViewTodayDeal>()};
  for (CViewHolding* view : views) {
    CWnd* quote = view->GetDlgItem(kHoldingQuotePriceId);
    ASSERT_NE(quote, nullptr);
    EXPECT_TRUE((quote->GetStyle() & WS_VISIBLE) != 0);
    view->SetTradeType(2);
    EXPECT_FALSE((quote->GetStyle() & WS_VISIBLE) != 0);
    EXPECT_FALSE(view->GetGrid()->GetColumns()->Find(CStockHoldingDealRec::kPrice)->IsVisible());
    view->SetTradeType(0);
    EXPECT_TRUE(view->GetGrid()->GetColumns()->Find(CStockHoldingDealRec::kPrice)->IsVisible());
  }
  // Odd lots have one kind: the sell view's kind buttons leave; the buy view never has them.
  views[0]->SetTradeType(1);
  EXPECT_FALSE(views[0]->GetDlgItem(752)->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(views[1]->GetDlgItem(752)->GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(views[2]->GetDlgItem(752)->GetStyle() & WS_VISIBLE);
}

}  // namespace
