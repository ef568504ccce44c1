// The edition's holdings, positions and holding order views against the brokerage double: their
// rows are the books' positions, and the orders they propose are what each holding allows.
#include <gtest/gtest.h>

#include "miratholm/trade/edition/EditionViewsTest.h"

namespace {

using editiontest::EditionViews;
using editiontest::Row;

TEST(EditionPositions, MergedPositionsSumTheirSharesAndCutTheAveragePrice) {
  // Fields: 1 account, 2 kind, 3 symbol, 6 price, 9 financed, 12 shares.
  const std::vector<YorvP_RECORD> records = {
      Row({{1, "A1"}, {2, "1"}, {3, "2330"}, {6, "333"}, {9, "100"}, {12, "2"}}),
      Row({{1, "A1"}, {2, "1"}, {3, "2330"}, {6, "335"}, {9, "50"}, {12, "1"}}),
      Row({{1, "A1"}, {2, "3"}, {3, "2330"}, {6, "300"}, {12, "1"}}),
      Row({{1, "A1"}, {2, "7"}, {3, "2317"}, {6, "100"}, {12, "10"}}),
  };
  EXPECT_EQ(BuildBrevPositionRows(records, false).size(), 4u);
  const std::vector<BrevPositionRow> merged = BuildBrevPositionRows(records, true);
  ASSERT_EQ(merged.size(), 3u) << "kinds 1 and 3 stay apart";
  EXPECT_EQ(merged[0].qty, 3);
  EXPECT_DOUBLE_EQ(merged[0].price, 333.66) << "1001 over 3, cut";
  EXPECT_DOUBLE_EQ(merged[0].financed, 150);
  EXPECT_EQ(merged[0].DisplayKind(), 5);
  EXPECT_EQ(merged[2].DisplayKind(), 0) << "an unknown kind is cash";
  struct Case {
    int kind;
    double value, gain;
  } cases[] = {{0, 1100, 100}, {1, 1100 - 400, 100}, {2, 900 + 1000 - 1100, -100}};
  for (const Case& c : cases) {
    BrevPositionRow r;
    r.kind = c.kind;
    r.qty = 10;
    r.price = 100;
    r.financed = 400;
    r.shortAmount1 = 900;
    r.shortAmount2 = 1000;
    EXPECT_DOUBLE_EQ(BrevPositionValue(r, 110), c.value) << c.kind;
    EXPECT_DOUBLE_EQ(BrevPositionGain(r, 110), c.gain) << c.kind;
  }
}

// A positions view whose last prices are given.
class CPricedHoldingDetail : public CViewBrevStockHoldingDetail {
 public:
  double LastPrice(const CString& strSymbol, double* pReference) override {
    ++priced;
    if (pReference != nullptr) *pReference = 0;
    return strSymbol == "2330" ? 600.0 : 0.0;
  }
  int priced = 0;  // prices asked for
  // The rows of an answer holding the given records.
  void Answer(std::vector<YorvP_RECORD> records) {
    m_records = std::move(records);
    RebuildRows();
  }
  // The summary's percentage as the list shows it, after the account's percentage was r.
  CString RatioAfter(double r, const std::function<void()>& change) {
    m_dRatio = r;
    change();
    std::vector<std::pair<CString, CString>> pairs;
    GetSummary(pairs);
    return pairs.empty() ? CString() : pairs[0].second;
  }
};

TEST_F(EditionViews, ThePositionsAreTheBooksValuedAtTheLastPrice) {
  TradeTheDay();
  auto* view = MakeView<CPricedHoldingDetail>();
  ASSERT_TRUE(RunQuery(view));
  const auto& rows = view->GetShownRows();
  ASSERT_FALSE(rows.empty());
  const BrevPositionRow* tsmc = nullptr;
  for (const BrevPositionRow& r : rows)
    if (r.symbol == "2330") tsmc = &r;
  ASSERT_NE(tsmc, nullptr);
  EXPECT_EQ(tsmc->qty, static_cast<int>(server_->Ledger().Position("A123", "2330", 0)));
  EXPECT_DOUBLE_EQ(view->RefreshQuotes(), std::round((600.0 - tsmc->price) * tsmc->qty))
      << "the total is the positions' gain at the last price (Hon Hai has none)";
  CLombReportCtrl* grid = view->GetGrid();
  EXPECT_EQ(Rows(grid), static_cast<int>(rows.size()) + 1) << "and the totals row";
  EXPECT_TRUE(view->IsMerged());
  EXPECT_FALSE(grid->GetColumns()->Find(9)->IsVisible()) << "merged rows hide the row's own value";
  // One account hides its column, yet the file names each row's account; the hidden value does
  // not go to the file.
  ASSERT_FALSE(grid->GetColumns()->Find(0)->IsVisible());
  CString csv;
  ASSERT_TRUE(view->BuildCsv(csv));
  const CString header = csv.Left(csv.Find('\n'));
  EXPECT_NE(header.Find(grid->GetColumns()->Find(0)->GetCaption()), -1) << header.GetString();
  EXPECT_EQ(header.Find(grid->GetColumns()->Find(9)->GetCaption()), -1) << header.GetString();
  EXPECT_NE(csv.Find("A123"), -1) << csv.GetString();
  Select(view->GetKindCombo(), 1, view, 671);
  EXPECT_FALSE(view->IsMerged());
  EXPECT_TRUE(grid->GetColumns()->Find(9)->IsVisible());
  EXPECT_EQ(view->RatioAfter(12.5, [] {}), "12.50%");
  // The percentage belongs to the rows it came with: none when the service goes.
  EXPECT_EQ(view->RatioAfter(12.5, [view] { view->SetTradeService("", FALSE); }), "--");
  EXPECT_EQ(Rows(grid), 0);
}

TEST_F(EditionViews, APositionNamesItsOwnAccountNotTheSelectedOne) {
  auto* view = MakeView<CPricedHoldingDetail>();
  ASSERT_TRUE(RunQuery(view));
  const TradeAccount* selected = view->GetSelectedAccount();
  ASSERT_NE(selected, nullptr);
  view->Answer({Row({{1, "A123"}, {2, "0"}, {3, "2330"}, {6, "500"}, {12, "1000"}}),
                Row({{1, "Z999"}, {2, "0"}, {3, "2317"}, {6, "100"}, {12, "1000"}})});
  CXTPReportRecords* records = view->GetGrid()->GetRecords();
  ASSERT_EQ(records->GetCount(), 3);
  EXPECT_EQ(records->GetAt(0)->GetItem(0)->GetCaption(nullptr), selected->strDisplay);
  EXPECT_EQ(records->GetAt(1)->GetItem(0)->GetCaption(nullptr), "") << "no account entry offers Z999";
  // A quote of a held stock values the rows again; one of a stock no row holds, of another
  // market or without a symbol changes nothing.
  const struct {
    WPARAM kind;
    const char* symbol;
    bool values;
  } quotes[] = {{3, "2330.TW", true}, {6, "2317.TWO", true}, {3, "2454.TW", false},
                {3, "2330.hk", false}, {3, "", false},        {2, "2330.TW", false}};
  for (const auto& q : quotes) {
    const int before = view->priced;
    view->SendMessage(WM_STOCKMGR2_QUOTE, q.kind, reinterpret_cast<LPARAM>(q.symbol));
    EXPECT_EQ(view->priced > before, q.values) << q.kind << " " << q.symbol;
  }
}

TEST_F(EditionViews, ThePersonalPageIsTheBrokeragesPageOfTheQueriedAccount) {
  auto* view = MakeView<CBrevViewStockPersonalInfo>();
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(server_->Requests().back().page, "eQueryAccountHtm");
  EXPECT_NE(view->GetHtml().Find("<html>"), -1);
  EXPECT_NE(view->GetHtml().Find("A123"), -1) << "the account's own page";
  EXPECT_FALSE(view->GetGrid()->IsWindowVisible()) << "the page stands in the grid's place";
  // The account chosen again asks nothing and leaves the page; a dropped service empties it.
  const size_t asked = server_->Requests().size();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)view->GetAccountCombo().GetSafeHwnd());
  EXPECT_EQ(server_->Requests().size(), asked);
  EXPECT_NE(view->GetHtml().Find("A123"), -1);
  view->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_TRUE(view->GetHtml().IsEmpty());
  EXPECT_TRUE(messages_.empty());
}

// The proposals of each holding order view, from one holding's quantities (QtyAry: group g at
// 7g, slots day's start, position, buys working, bought, sells working, sold, sellable; group 3
// the odd lots).
TEST_F(EditionViews, EachHoldingOrderViewProposesTheOrdersItsHoldingAllows) {
  ASSERT_EQ(COrderUtil::GetVolUnit(0, 0, "2330"), 1000);
  auto price = [](const COrder&, int kind, int arg) { return kind == kBrevFitSide ? (arg == 'B' ? 101.0 : 99.0) : 100.0; };
  COrder h;
  h.ProdID = "2330";
  h.Price = 580;
  h.QtyAry[0] = 3500;   // cash opening: 3 lots and 500 odd shares
  h.QtyAry[21] = 500;   // of which odd
  auto volumes = [&](int view, const COrder& held, BrevHoldingContext c) {
    std::vector<std::string> out;
    for (const BrevHoldingProposal& p : BrevProposeHoldingOrders(view, held, c, price))
      out.push_back(std::to_string(p.order.Vol) + "/" + std::to_string(p.order.TT) + "/" + std::to_string(p.order.OT) + "/" +
                    char(p.order.BS) + "/" + std::to_string(p.nImage));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(volumes(kBrevHoldingSell, h, {}), (V{"3000/0/0/S/11", "500/1/0/S/11"})) << "nothing ordered, no day trade";
  COrder dayTraded = h;
  dayTraded.QtyAry[3] = 2000;  // bought today
  dayTraded.QtyAry[4] = 1000;  // a sale working
  EXPECT_EQ(volumes(kBrevHoldingSell, dayTraded, {1, 0, 0}).front(), "3000/0/0/S/11") << "the buys cover the sale";
  EXPECT_EQ(volumes(kBrevHoldingSell, dayTraded, {0, 0, 0}).front(), "2000/0/0/S/11") << "without day trade the sale counts";
  COrder margin = h;
  margin.QtyAry[7] = 5200;      // margin opening
  margin.QtyAry[7 + 4] = 1000;  // margin sale working
  EXPECT_EQ(volumes(kBrevHoldingSell, margin, {}).back(), "4000/0/5/S/17") << "whole lots of the margin position";
  COrder checked = h;
  checked.DealType = 5;
  checked.QtyAry[0] = 2500;
  EXPECT_EQ(volumes(kBrevHoldingSell, checked, {0, 0, 1000}), (V{"2000/9/0/S/11", "500/9/0/S/11"}))
      << "the lot-checked kind: whole units and the remainder, both emerging-board orders";
  COrder foreign = h;
  foreign.DealType = 4;
  EXPECT_TRUE(volumes(kBrevHoldingSell, foreign, {}).empty()) << "the Sell view sells stocks of its two kinds only";
  // Buy: a sell-first day trade bought back, the short position bought back (its row shows the
  // position's side; it goes out as a buy).
  COrder shortHeld = h;
  shortHeld.QtyAry[0] = shortHeld.QtyAry[21] = 0;
  shortHeld.QtyAry[5] = 2000;       // cash sold today
  shortHeld.QtyAry[2] = 1000;       // a buy working
  shortHeld.QtyAry[14] = 3400;      // short opening
  shortHeld.QtyAry[14 + 2] = 1000;  // a cover working
  EXPECT_EQ(volumes(kBrevHoldingBuy, shortHeld, {1, 2, 0}), (V{"1000/0/0/S/26", "2000/2/6/S/18"}));
  EXPECT_EQ(volumes(kBrevHoldingBuy, shortHeld, {2, 0, 0}), (V{"2000/0/6/S/18"})) << "bought first only: no buy-back of a sale";
  COrder foreignShort = shortHeld;
  foreignShort.DealType = 4;
  EXPECT_EQ(volumes(kBrevHoldingBuy, foreignShort, {}).size(), 1u) << "Buy proposes for every kind";
  const std::vector<BrevHoldingProposal> backs = BrevProposeHoldingOrders(kBrevHoldingBuy, shortHeld, {1, 0, 0}, price);
  EXPECT_DOUBLE_EQ(backs[0].order.Price, 101.0) << "the ask";
  EXPECT_DOUBLE_EQ(backs[1].order.Price, 100.0) << "the price now";
  // Equal: the day trades both ways, the margin bought less the short sales working (before the
  // short row), the short sold less the margin buys working.
  COrder day;
  day.ProdID = "2317";
  day.QtyAry[0] = 1000;
  day.QtyAry[3] = 2000;        // cash bought
  day.QtyAry[5] = 1000;        // cash sold
  day.QtyAry[7 + 3] = 3000;    // margin bought
  day.QtyAry[14 + 4] = 1000;   // short sale working
  day.QtyAry[14 + 5] = 2000;   // short sold
  EXPECT_EQ(volumes(kBrevHoldingEqual, day, {1, 0, 0}), (V{"1000/0/0/S/26", "2000/0/0/B/11", "2000/0/5/B/19", "2000/0/6/S/16"}));
}

// The three views on the books' holdings: the rows each trade type shows, their cells, the menu,
// a row's refusal and the orders the books take from a row's button and from the checked rows.
TEST_F(EditionViews, TheHoldingOrderViewsProposeTheBooksHoldingsAndSendThem) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.SetHolding("A123", "2330", 0, 2500, 570);
  books.SetHolding("A123", "2317", 1, 3000, 95);
  books.SetHolding("A123", "2317", 2, 2000, 96);
  int forms = 0;
  DealMgr()->SetOrderConfirm([&forms](CWnd*, const CString&) {
    ++forms;
    return IDYES;
  });
  auto* sell = MakeView<CViewBrevStockHoldingSell>();
  EXPECT_EQ(sell->GetTitleText(), TradeString(50480));
  ASSERT_TRUE(RunQuery(sell));
  CLombReportCtrl* grid = sell->GetGrid();
  auto shown = [](CLombReportCtrl* g) {
    std::vector<std::string> out;
    for (int i = 0; i < g->GetRows()->GetCount(); ++i) {
      const COrder* o = dynamic_cast<CStockTradeRec*>(g->GetRows()->GetAt(i)->GetRecord())->GetOrder();
      out.push_back(std::string(o->ProdID) + " " + std::to_string(o->Vol) + " " + std::to_string(o->OT));
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(shown(grid), (V{"2317 3000 5", "2330 2000 0"})) << "board lots: the odd lot waits for its trade type";
  ASSERT_EQ(Rows(grid), 3);
  int tsmc = -1;
  for (int i = 0; i < Rows(grid); ++i)
    if (const COrder* o = sell->GetRow(i)->GetOrder(); o->ProdID == "2330" && o->TT == 0) tsmc = i;
  ASSERT_GE(tsmc, 0);
  EXPECT_NE(Cell(grid, tsmc, CBrevHoldingOrderRec::kSymbol).Find("2330"), -1);
  EXPECT_NE(Cell(grid, tsmc, CBrevHoldingOrderRec::kQuantity).Find("2,000"), -1);
  EXPECT_EQ(Cell(grid, tsmc, CBrevHoldingOrderRec::kVolume), "2") << "in lots";
  EXPECT_EQ(Cell(grid, tsmc, CBrevHoldingOrderRec::kCode), TradeString(37145)) << "the trade-type cell's board-lot word";
  EXPECT_DOUBLE_EQ(sell->GetRow(tsmc)->GetOrder()->Price, 580) << "no quote: the holding's reference price";
  // The menu: cash rows checked alone, all unchecked; no market price after hours.
  sell->RunMenuCommand(CViewBrevHoldingOrders::kMenuCheckCash);
  for (int i = 0; i < Rows(grid); ++i)
    EXPECT_EQ(grid->GetRecords()->GetAt(i)->GetItem(0)->IsChecked(), i == tsmc) << i;
  EXPECT_EQ(sell->GetMenuItems().size(), 5u);
  EXPECT_TRUE(sell->GetMenuItems().back().second);
  // A volume taken down to nothing stops the send and names why; nothing is booked.
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(sell->GetRow(tsmc)->GetItem(CBrevHoldingOrderRec::kVolume));
  ASSERT_NE(volume, nullptr);
  volume->SetValue(0);
  ASSERT_TRUE(sell->OnValueChanged(sell->GetRow(tsmc), CBrevHoldingOrderRec::kVolume));
  EXPECT_EQ(sell->SendChecked(), 11);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), TradeString(37460).GetString());
  EXPECT_TRUE(books.Query("SELECT oid FROM orders", {}).empty());
  volume->SetValue(1);
  sell->OnValueChanged(sell->GetRow(tsmc), CBrevHoldingOrderRec::kVolume);
  EXPECT_EQ(sell->GetRow(tsmc)->GetOrder()->Vol, 1000);
  // Typing the market mark prices the row at the market; any other number is its price.
  auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(sell->GetRow(tsmc)->GetItem(CBrevHoldingOrderRec::kPrice));
  ASSERT_NE(price, nullptr);
  price->SetValue(575);
  sell->OnValueChanged(sell->GetRow(tsmc), CBrevHoldingOrderRec::kPrice);
  EXPECT_DOUBLE_EQ(sell->GetRow(tsmc)->GetOrder()->Price, 575);
  EXPECT_EQ(price->GetChoice(), 0);
  // The row's own button sends it: a sale of one lot at 575.
  CXTPReportRow* row = grid->GetRows()->Find(grid->GetRecords()->GetAt(tsmc));
  ASSERT_NE(row, nullptr);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = grid->GetSafeHwnd();
  nm.hdr.idFrom = kReportGridId;
  nm.hdr.code = kNotifyCellButton;
  nm.pRow = row;
  nm.pItem = row->GetRecord()->GetItem(CBrevHoldingOrderRec::kButton);
  nm.pt.x = CViewBrevHoldingOrders::kCmdSendRow;
  sell->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  auto booked = books.Query("SELECT stock, bs, ot, qoriginal, price FROM orders ORDER BY rowid", {});
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0].at("stock"), "2330");
  EXPECT_EQ(booked[0].at("bs"), "S");
  EXPECT_EQ(booked[0].at("ot"), "0");
  EXPECT_DOUBLE_EQ(std::atof(booked[0].at("price").c_str()), 575);
  EXPECT_EQ(forms, 1);
  // The odd-lot trade type shows the odd shares' row, in shares; the menu's market price stays.
  Select(sell->GetTradeTypeCombo(), 3, sell, CViewBrevHoldingOrders::kTradeTypeComboId);
  EXPECT_EQ(sell->GetChosenCode(), 1);
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0 && shown(grid) == V{"2330 500 0"}; }))
      << (shown(grid).empty() ? "" : shown(grid)[0]);
  Select(sell->GetTradeTypeCombo(), 1, sell, CViewBrevHoldingOrders::kTradeTypeComboId);
  EXPECT_FALSE(sell->GetMenuItems().back().second) << "after hours: no market price";
  // The sort notice: with the trade type first the symbol and the credit sort under it.
  NMHDR sortNotice{grid->GetSafeHwnd(), kReportGridId, CViewBrevHoldingOrders::kNotifySortColumns};
  sell->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&sortNotice));
  EXPECT_EQ(grid->GetColumns()->GetSortOrder()->GetCount(), 0) << "the check box is first";
  grid->GetColumns()->ChangeColumnOrder(0, grid->GetColumns()->IndexOf(grid->GetColumns()->Find(CBrevHoldingOrderRec::kCode)));
  ASSERT_EQ(grid->GetColumns()->GetAt(0)->GetItemIndex(), CBrevHoldingOrderRec::kCode);
  sell->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&sortNotice));
  ASSERT_EQ(grid->GetColumns()->GetSortOrder()->GetCount(), 2);
  EXPECT_EQ(grid->GetColumns()->GetSortOrder()->GetAt(0)->GetItemIndex(), CBrevHoldingOrderRec::kSymbol);
  EXPECT_EQ(grid->GetColumns()->GetSortOrder()->GetAt(1)->GetItemIndex(), CBrevHoldingOrderRec::kCredit);

  // Buy: the short position, shown as the position's side, goes out as a buy of short credit.
  auto* buy = MakeView<CViewBrevStockHoldingBuy>();
  ASSERT_TRUE(RunQuery(buy));
  EXPECT_EQ(shown(buy->GetGrid()), (V{"2317 2000 6"}));
  EXPECT_EQ(buy->GetRow(0)->GetOrder()->BS, 'S');
  EXPECT_EQ(Cell(buy->GetGrid(), 0, CBrevHoldingOrderRec::kQuantity), "2") << "in lots";
  buy->CheckAll();
  EXPECT_EQ(buy->SendChecked(), 4) << "sent; no desktop here shows the order after it";
  booked = books.Query("SELECT stock, bs, ot FROM orders ORDER BY rowid", {});
  ASSERT_EQ(booked.size(), 2u);
  EXPECT_EQ(booked[1].at("stock"), "2317");
  EXPECT_EQ(booked[1].at("bs"), "B");
  EXPECT_EQ(booked[1].at("ot"), "4");

  // Equal: the offsets go out with side and credit swapped; its rows leave the time in force.
  auto* equal = MakeView<CViewBrevStockHoldingEqual>();
  COrder offset;
  offset.ProdID = "2317";
  offset.OT = 5;
  offset.BS = 'B';
  offset.Vol = 1000;
  std::vector<COrder> in{offset}, out;
  EXPECT_EQ(equal->PrepareOrders(out, CViewBrevHoldingOrders::kCmdSendRow, in), 8);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].OT, 6);
  EXPECT_EQ(out[0].BS, 'S');
  CBrevStockHoldingEqualRec rec(BrevHoldingProposal{offset, 19});
  EXPECT_EQ(CString(rec.GetItem(CBrevHoldingOrderRec::kCond)->GetCaption(nullptr)), "");
  EXPECT_EQ(rec.GetVolumeLimit(), 1000);
}

// Another account chosen in the combo is asked for at once: its holdings replace the rows of
// the account left.
TEST_F(EditionViews, AHoldingOrderViewAsksForTheAccountChosen) {
  sim::BrokerageLedger& books = server_->Ledger();
  books.AddAccount("A124", "Wang", 1000000, "BANK-2");
  server_->AddAccount({"A124", "pw1", "B01", "C01", "Wang"});
  books.SetHolding("A123", "2330", 0, 2000, 570);
  books.SetHolding("A124", "2317", 0, 3000, 95);
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 1, "B01-A124");
  ts->Release();
  auto* sell = MakeView<CViewBrevStockHoldingSell>();
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0; }));
  ASSERT_TRUE(sell->SelectAccount("B01-A123", FALSE));
  ASSERT_TRUE(RunQuery(sell));
  auto symbols = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < sell->GetRowTotal(); ++i) out.push_back(std::string(sell->GetRow(i)->GetOrder()->ProdID));
    return out;
  };
  ASSERT_EQ(symbols(), std::vector<std::string>{"2330"});
  CComboBox& combo = sell->GetAccountCombo();
  int other = -1;
  for (int i = 0; i < combo.GetCount(); ++i)
    if (const auto* a = static_cast<const TradeAccount*>(combo.GetItemDataPtr(i)); a != nullptr && a->strId == "B01-A124") other = i;
  ASSERT_GE(other, 0);
  combo.SetCurSel(other);
  sell->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  ASSERT_TRUE(PumpUntil([&] { return sell->GetPendingCount() == 0 && symbols() == std::vector<std::string>{"2317"}; }))
      << "the chosen account's holdings";
  EXPECT_EQ(sell->GetRow(0)->GetOrder()->AccDeal, "B01-A124");
}

// A row's credit cell carries the group of its credit kind: cash 0, the buying kinds 1, the
// selling kinds 2, any other -1.
TEST(EditionHoldingRows, TheCreditCellCarriesItsKindsGroup) {
  const struct {
    int credit;
    DWORD_PTR group;
  } cases[] = {{0, 0}, {1, 1}, {3, 1}, {5, 1}, {2, 2}, {4, 2}, {6, 2}, {7, static_cast<DWORD_PTR>(-1)}};
  for (const auto& c : cases) {
    COrder o;
    o.ProdID = "2330";
    o.OT = c.credit;
    o.BS = 'S';
    o.Vol = 1000;
    CBrevStockHoldingSellRec rec(BrevHoldingProposal{o, 11});
    EXPECT_EQ(rec.GetItem(CBrevHoldingOrderRec::kCredit)->GetItemData(), c.group) << c.credit;
  }
}

// With the symbol's quote: a sale is proposed at the price now and its row shows it; the menu
// prices every row at the market, the limit button brings the price now back, the market mark
// typed is the market; the desktop's odd-lot kind selects the odd-lot trade type; a new trade
// date empties the offsets.
TEST_F(EditionViews, AQuotedHoldingsRowsArePricedFromTheQuote) {
  server_->Ledger().SetHolding("A123", "2330", 0, 2000, 570);
  StockMgrStop();
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  auto* sell = MakeView<CViewBrevStockHoldingSell>();
  ASSERT_TRUE(RunQuery(sell));
  ASSERT_EQ(sell->GetRowTotal(), 1);
  CBrevHoldingOrderRec* row = sell->GetRow(0);
  COrder& o = *row->GetOrder();
  EXPECT_DOUBLE_EQ(o.Price, 585) << "the price now, not the books' reference";
  EXPECT_EQ(Cell(sell->GetGrid(), 0, CBrevHoldingOrderRec::kQuote), "585");
  sell->RunMenuCommand(CViewBrevHoldingOrders::kMenuPriceAll);
  EXPECT_EQ(o.PT, 4) << "real trading: the market";
  EXPECT_EQ(o.Price, 0);
  auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(row->GetItem(CBrevHoldingOrderRec::kPrice));
  ASSERT_NE(price, nullptr);
  price->SetChoice(0);
  EXPECT_EQ(sell->OnCellAction(row), 0);
  EXPECT_EQ(o.PT, 0);
  EXPECT_DOUBLE_EQ(o.Price, 585);
  price->SetChoice(2);
  EXPECT_EQ(sell->OnCellAction(row), 1);
  EXPECT_EQ(o.PT, 2);
  price->SetValue(999999999);
  sell->OnValueChanged(row, CBrevHoldingOrderRec::kPrice);
  EXPECT_EQ(o.PT, 4);
  EXPECT_EQ(price->GetChoice(), 4);
  // A quote's change after the user priced the row leaves its price.
  src.Deal(tsmc, 93000, 59000, 1);
  EXPECT_TRUE(PumpUntil([&] {
    sell->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("2330.TW"));
    return Cell(sell->GetGrid(), 0, CBrevHoldingOrderRec::kQuote) == "590";
  }));
  EXPECT_EQ(o.Price, 0);
  // The holdings follow the quote as well: the price now, and the value at it.
  auto* holdings = MakeView<CViewBrevStockHolding>();
  ASSERT_TRUE(RunQuery(holdings));
  const COrder* tsmcHeld = nullptr;
  for (int i = 0; i < Rows(holdings->GetGrid()); ++i)
    if (const COrder* h = dynamic_cast<CStockTradeRec*>(holdings->GetGrid()->GetRecords()->GetAt(i))->GetOrder(); h->ProdID == "2330")
      tsmcHeld = h;
  ASSERT_NE(tsmcHeld, nullptr);
  EXPECT_DOUBLE_EQ(tsmcHeld->RTPrice, 590) << "the price now, not the books' reference";
  const double before = holdings->GetTotal();
  src.Deal(tsmc, 93100, 59500, 1);
  EXPECT_TRUE(PumpUntil([&] {
    holdings->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("2330.TW"));
    return tsmcHeld->RTPrice == 595;
  }));
  EXPECT_DOUBLE_EQ(holdings->GetTotal() - before, BrevHoldingValue(*tsmcHeld, 595) - BrevHoldingValue(*tsmcHeld, 590));
  frame_->serviceKind = 5;
  sell->SendMessage(0x5F3, 0, 0);
  EXPECT_EQ(sell->GetChosenCode(), 11) << "the desktop's odd lots";
  frame_->serviceKind = 7;
  sell->SendMessage(0x5F3, 0, 0);
  EXPECT_EQ(sell->GetChosenCode(), 11) << "a group without a trade type of its own changes nothing";
  // A Sell view opened on the odd-lot group starts on its trade type.
  frame_->serviceKind = 5;
  EXPECT_EQ(MakeView<CViewBrevStockHoldingSell>()->GetChosenCode(), 11);
  // The offsets of a day are gone with its trade date.
  auto* equal = MakeView<CViewBrevStockHoldingEqual>();
  ASSERT_TRUE(equal->GetGrid()->GetRecords() != nullptr);
  COrder offset = o;
  offset.OT = 5;
  offset.BS = 'B';
  equal->GetGrid()->AddRecord(new CBrevStockHoldingEqualRec(BrevHoldingProposal{offset, 19}));
  const int day = 1800000000;
  const Vorn_TDATE today{day, 0, day, 0}, next{day, 0, day + 86400, 0};
  ASSERT_TRUE(VornSetTDate("BRK", 0, &today));
  ASSERT_TRUE(VornSetTDate("BRK", 2, &next));
  const struct {
    const char* key;
    int flag, stamp;
    int rows;
  } notices[] = {{"OTHER", 1, day + 90000, 1}, {"BRK", 0, day + 90000, 1}, {"BRK", 1, day - 10, 1},
                 {"BRK", 1, day + 10, 1},      {"BRK", 1, day + 86400, 0}};
  for (const auto& n : notices) {
    CBrevTradeDateNotice notice{};
    std::strncpy(notice.szKey, n.key, sizeof notice.szKey - 1);
    notice.nFlag = n.flag;
    notice.nStamp = n.stamp;
    equal->SendMessage(WM_STOCKMGR2_SERVICE, 12, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(equal->GetRowTotal(), n.rows) << n.key << " " << n.flag << " " << n.stamp - day;
  }
  sell->DestroyWindow();
  equal->DestroyWindow();
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

TEST_F(EditionViews, TheHongKongRowsGoOutInSharesOnTheEditionsRoad) {
  StockMgrStop();  // no quotes here: the stocks are the books'
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  DealMgr()->SetProdLotSize("0005", 400);
  int forms = 0;
  DealMgr()->SetOrderConfirm([&forms](CWnd*, const CString&) {
    ++forms;
    return IDYES;
  });
  auto* view = MakeView<CViewBrevHKTradeM>();
  EXPECT_EQ(view->GetTradeBar().GetTrade(), 6);
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.BS = 'B';
  hk.OT = 12;
  hk.Price = 62.5;
  hk.Vol = 800;
  hk.AccDeal = "B01-A123";
  COrder noSide = hk;
  noSide.BS = 0;
  ASSERT_TRUE(view->LoadOrders({hk, noSide}));
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CBrevHKTradeRec::kExchange), nullptr);
  CXTPReportRecord* first = view->GetGrid()->GetRecords()->GetAt(0);
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kExchange)->GetCaption(nullptr)), TradeString(62646));
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kCurrency)->GetCaption(nullptr)), "HKD");
  view->RefreshLastPrices();
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kExchange)->GetCaption(nullptr)), TradeString(62646))
      << "the current price has a cell of its own";
  EXPECT_EQ(CString(first->GetItem(CBrevHKTradeRec::kCurrent)->GetCaption(nullptr)), "0") << "no quotes here";
  EXPECT_EQ(view->SendCheckedOrders(), 0) << "a row without a side stops the send";
  EXPECT_TRUE(server_->ForeignLedger().Query("SELECT oid FROM hk_orders", {}).empty());
  view->GetRow(0)->GetOrder()->BS = 'B';
  EXPECT_EQ(view->SendCheckedOrders(), 2);
  const auto booked = server_->ForeignLedger().Query("SELECT qoriginal FROM hk_orders", {});
  ASSERT_EQ(booked.size(), 2u);
  EXPECT_EQ(booked[0].at("qoriginal"), "800");
  EXPECT_EQ(forms, 1);
}

// The Hong Kong grid's own columns and cells: shares counted one by one and kept whole and
// within an order's maximum, the price and side as changed, the credit column never shown and
// the price column hidden for after-hours trading; a row sent from its own button is booked so.
TEST_F(EditionViews, TheHongKongGridsCellsAreItsOwnAndTheirChangesGoIntoTheOrder) {
  StockMgrStop();
  server_->ForeignLedger().AddStock("0005", "HSBC", 62.5, 400);
  DealMgr()->SetProdLotSize("0005", 400);
  DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
  auto* view = MakeView<CViewBrevHKTradeM>();
  CXTPReportColumns* columns = view->GetGrid()->GetColumns();
  ASSERT_EQ(columns->GetCount(), 12);
  // The customer has one foreign account: no account column to choose from.
  const struct {
    int item;
    UINT caption;
    BOOL visible;
  } expected[] = {{CBrevHKTradeRec::kCheck, 37500, TRUE},    {CBrevHKTradeRec::kButtons, 37508, TRUE},
                  {CBrevHKTradeRec::kAccount, 37502, FALSE}, {CBrevHKTradeRec::kCredit, 37503, FALSE},
                  {CBrevHKTradeRec::kSide, 37504, TRUE},     {CBrevHKTradeRec::kExchange, 37510, TRUE},
                  {CBrevHKTradeRec::kSymbol, 37505, TRUE},   {CBrevHKTradeRec::kCurrent, 37509, TRUE},
                  {CBrevHKTradeRec::kVolume, 37506, TRUE},   {CBrevHKTradeRec::kPrice, 37520, TRUE},
                  {CBrevHKTradeRec::kCurrency, 37511, TRUE}, {CBrevHKTradeRec::kSend, 37518, FALSE}};
  for (int i = 0; i < 12; ++i) {
    CXTPReportColumn* col = columns->GetAt(i);
    EXPECT_EQ(col->GetItemIndex(), expected[i].item) << i;
    EXPECT_EQ(col->GetCaption(), TradeString(expected[i].caption)) << i;
    EXPECT_EQ(col->IsVisible(), expected[i].visible) << i;
  }
  COrder hk;
  hk.DealType = 4;
  hk.ProdID = "0005";
  hk.BS = 'B';
  hk.OT = 12;
  hk.Price = 62.5;
  hk.Vol = 500;
  hk.AccDeal = "B01-A123";
  ASSERT_TRUE(view->LoadOrders({hk}));
  auto* row = dynamic_cast<CBrevHKTradeRec*>(view->GetRow(0));
  ASSERT_NE(row, nullptr);
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CBrevHKTradeRec::kVolume));
  auto* price = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(CBrevHKTradeRec::kPrice));
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(volume->GetValue(), 500) << "shares, not lots";
  const int maximum = row->GetOrder()->GetMaxVol(nullptr);
  std::vector<CString> refusals;
  CViewTrade::SetMessageSink([&refusals](CWnd*, const CString& text, UINT) {
    refusals.push_back(text);
    return IDOK;
  });
  const CString tooMany = COrderUtil::OrderCheckErrorString(-11, "", 999);
  const CString notWhole = COrderUtil::OrderCheckErrorString(-12, "", 999);
  const struct {
    double typed;
    BOOL taken;
    int vol;
    CString refusal;  // "" when taken
  } edits[] = {{800, TRUE, 800, ""},
               {2.5, FALSE, 800, notWhole},  // the cell goes back to the order's shares
               {-1, FALSE, 800, tooMany},    // out of range, and the order keeps its shares
               {maximum + 1.0, FALSE, maximum, tooMany},  // the cell and the order take the maximum
               {1200, TRUE, 1200, ""}};
  for (const auto& e : edits) {
    refusals.clear();
    volume->SetValue(e.typed);
    EXPECT_EQ(view->ApplyRowEdit(row, CBrevHKTradeRec::kVolume), e.taken) << e.typed;
    EXPECT_EQ(row->GetOrder()->Vol, e.vol) << e.typed;
    EXPECT_EQ(volume->GetValue(), static_cast<double>(e.vol)) << e.typed;
    EXPECT_EQ(refusals, e.taken ? std::vector<CString>{} : std::vector<CString>{e.refusal}) << e.typed;
  }
  CViewTrade::SetMessageSink(nullptr);
  price->SetValue(63);
  ASSERT_TRUE(view->ApplyRowEdit(row, CBrevHKTradeRec::kPrice));
  EXPECT_DOUBLE_EQ(row->GetOrder()->Price, 63);
  static_cast<CLombRecItemCombo*>(row->GetItem(CBrevHKTradeRec::kSide))->SetValue('S');
  ASSERT_TRUE(view->ApplyRowEdit(row, CBrevHKTradeRec::kSide));
  EXPECT_EQ(row->GetOrder()->BS, 'S');
  static_cast<CLombRecItemCombo*>(row->GetItem(CBrevHKTradeRec::kSide))->SetValue('B');
  ASSERT_TRUE(view->ApplyRowEdit(row, CBrevHKTradeRec::kSide));
  EXPECT_FALSE(view->ApplyRowEdit(row, CBrevHKTradeRec::kSymbol)) << "the symbol is not changed in place";
  view->SetTradeType(2);
  EXPECT_FALSE(columns->Find(CBrevHKTradeRec::kPrice)->IsVisible()) << "after hours: no price";
  EXPECT_FALSE(columns->Find(CBrevHKTradeRec::kCredit)->IsVisible());
  view->SetTradeType(0);
  EXPECT_TRUE(columns->Find(CBrevHKTradeRec::kPrice)->IsVisible());
  // The row's own send button: booked with the shares and price as changed.
  messages_.clear();
  ASSERT_TRUE(view->RunRowCommand(row, CBrevStockTradeRec::kCmdSendRow));
  const auto booked = server_->ForeignLedger().Query("SELECT qoriginal, price, bs FROM hk_orders", {});
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0].at("qoriginal"), "1200");
  EXPECT_DOUBLE_EQ(std::atof(booked[0].at("price").c_str()), 63);
  EXPECT_EQ(booked[0].at("bs"), "B");
  // Command 752: every row but an after-hours one to its side's best price.
  COrder sale = hk, late = hk;
  sale.BS = 'S';
  late.TT = 2;
  ASSERT_TRUE(view->LoadOrders({sale, late, hk}));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CViewBrevHKTradeM::kLimitAllCommand, 0), 0);
  std::vector<int> kinds;
  for (int i = 0; i < view->GetRowCount(); ++i) kinds.push_back(view->GetRow(i)->GetOrder()->PT);
  EXPECT_EQ(kinds, (std::vector<int>{1, 0, 2})) << "the purchase, the after-hours row as it was, the sale";
}

// Each order grid takes its own kinds of account: the account column shows when the service has
// two or more of them. A Hong Kong order loaded into its grid comes selected, and a click on the
// row's check box is the order's selection.
TEST_F(EditionViews, EachGridShowsTheAccountColumnForTwoOfItsAccountsAndTheCheckBoxIsTheSelection) {
  auto* stocks = MakeView<CViewBrevTradeM>();
  auto* futures = MakeView<CViewBrevTradeMFutOpt>();
  auto* hk = MakeView<CViewBrevHKTradeM>();
  const CString service = DealMgr()->GetActServiceTSID();
  ITSObject* ts = DealMgr()->GetTSObject(service);
  ASSERT_NE(ts, nullptr);
  std::vector<YorvP_ACCOUNT_INFO> kept(static_cast<size_t>(ts->GetAccCount()));
  for (int i = 0; i < ts->GetAccCount(); ++i) ASSERT_TRUE(ts->GetAccount(i, &kept[static_cast<size_t>(i)]));
  auto shown = [](CViewBrevTradeM* view, int item) { return view->GetGrid()->GetColumns()->Find(item)->IsVisible(); };
  const struct {
    std::vector<int> types;
    BOOL stock, futures, hk;
  } cases[] = {
      {{1, 2, 3}, FALSE, FALSE, FALSE}, {{1, 4}, TRUE, FALSE, FALSE}, {{3, 4}, FALSE, FALSE, TRUE},
      {{0, 2}, FALSE, TRUE, FALSE},     {{2, 2}, FALSE, TRUE, FALSE}, {{0, 1, 2, 3}, TRUE, TRUE, TRUE},
  };
  for (const auto& c : cases) {
    ts->ClearAccounts();
    int n = 0;
    for (int type : c.types) {
      YorvP_ACCOUNT_INFO a{};
      a.Type = type;
      const std::string id = "X" + std::to_string(n++);
      YorvCopyField(a.TradeID, sizeof a.TradeID, id.c_str());
      ts->AddAccount(&a);
    }
    for (CViewBrevTradeM* view : {static_cast<CViewBrevTradeM*>(stocks), static_cast<CViewBrevTradeM*>(futures),
                                  static_cast<CViewBrevTradeM*>(hk)})
      view->SetTradeService(service, TRUE);
    const std::string what = ::testing::PrintToString(c.types);
    EXPECT_EQ(shown(stocks, CBrevStockTradeRec::kAccount), c.stock) << what;
    EXPECT_EQ(shown(futures, CBrevFutOptTradeRec::kAccount), c.futures) << what;
    EXPECT_EQ(shown(hk, CBrevHKTradeRec::kAccount), c.hk) << what;
  }
  ts->ClearAccounts();
  for (YorvP_ACCOUNT_INFO& a : kept) {
    ts->AddAccount(&a);
    std::memset(&a, 0, sizeof a);
  }
  ts->Release();

  COrder order;
  order.DealType = 4;
  order.ProdID = "0005";
  order.BS = 'B';
  order.Price = 62.5;
  order.Vol = 400;
  order.AccDeal = "B01-A123";
  ASSERT_FALSE(order.Selected);
  ASSERT_TRUE(hk->LoadOrders({order}));
  COrderEntryRec* row = hk->GetRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->GetOrder()->Selected) << "a loaded order is a selected one";
  // Clicks on the row's check box, as the user makes them.
  CLombReportCtrl* grid = hk->GetGrid();
  grid->Populate();
  CPoint box(-1, -1);
  CRect client;
  grid->GetClientRect(&client);
  for (int y = client.top; y < client.bottom && box.x < 0; ++y)
    if (CXTPReportRow* at = grid->HitTest(CPoint(client.left + 1, y)); at != nullptr && at->GetRecord() == row)
      for (int x = client.left; x < client.right && box.x < 0; ++x) {
        CRect cell;
        CXTPReportColumn* col = nullptr;
        at->HitTest(CPoint(x, at->GetRect().CenterPoint().y), &cell, &col);
        if (col != nullptr && col->GetItemIndex() == CBrevHKTradeRec::kCheck) box = cell.CenterPoint();
      }
  ASSERT_GE(box.x, 0);
  for (BOOL expected : {FALSE, TRUE}) {
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    EXPECT_EQ(row->IsRowChecked(), expected);
    EXPECT_EQ(row->GetOrder()->Selected, static_cast<bool>(expected));
  }
}

// A stock row's credit type is a list of what its account trades: cash alone, or margin and
// short as well on a credit account; an odd lot stays cash.
TEST_F(EditionViews, AStockRowsCreditTypeListsWhatItsAccountTrades) {
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  YorvP_ACCOUNT_INFO credit{};
  credit.Type = 1;
  credit.Credit = 1;
  YorvCopyField(credit.TradeID, sizeof credit.TradeID, "B01-C777");
  ts->AddAccount(&credit);
  ts->Release();
  COrder order;
  order.ProdID = "2330";
  order.BS = 'B';
  order.Price = 580;
  order.Vol = 1000;
  order.AccDeal = "B01-A123";
  EXPECT_EQ(CViewBrevTradeM::CreditChoices(order), std::vector<int>{0});
  order.AccDeal = "B01-C777";
  // A service whose credit setting is not mode 2 lists margin and short as 5 and 6.
  EXPECT_EQ(CViewBrevTradeM::CreditChoices(order), (std::vector<int>{0, 5, 6}));
  COrder odd = order;
  odd.TT = 1;
  EXPECT_EQ(CViewBrevTradeM::CreditChoices(odd), std::vector<int>{0});

  auto* view = MakeView<CViewBrevTradeM>();
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CBrevStockTradeRec::kCredit), nullptr);
  ASSERT_TRUE(view->AddOrder(new COrder(order)));
  COrderEntryRec* row = view->GetRow(0);
  auto* cell = dynamic_cast<CXTPReportRecordItemText*>(row->GetItem(CBrevStockTradeRec::kCredit));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetEditOptions(nullptr)->GetConstraints()->GetCount(), 3);
  EXPECT_EQ(CViewBrevTradeM::CreditText(5), TradeString(37158));
  EXPECT_EQ(CViewBrevTradeM::CreditText(6), TradeString(37159));
  cell->SetValue(CViewBrevTradeM::CreditText(5));
  ASSERT_TRUE(view->ApplyTextEdit(row, CBrevStockTradeRec::kCredit));
  EXPECT_EQ(row->GetOrder()->OT, 5) << "margin";
  // The cash-only account takes the row back to cash.
  auto* account = dynamic_cast<CXTPReportRecordItemText*>(row->GetItem(CBrevStockTradeRec::kAccount));
  ASSERT_NE(account, nullptr);
  account->SetValue("B01-A123");
  ASSERT_TRUE(view->ApplyTextEdit(row, CBrevStockTradeRec::kAccount));
  EXPECT_EQ(row->GetOrder()->AccDeal, "B01-A123");
  EXPECT_EQ(row->GetOrder()->OT, 0);
  EXPECT_EQ(CString(cell->GetCaption(nullptr)), CViewBrevTradeM::CreditText(0));

  // A service that goes away takes the rows, and the bucket's load and save, with it.
  const CString service = DealMgr()->GetActServiceTSID();
  view->SetTradeService(service, FALSE);
  EXPECT_EQ(view->GetRowCount(), 0);
  for (UINT id : {kMultiLoadId, kMultiSaveId}) EXPECT_FALSE(view->GetDlgItem(id)->IsWindowEnabled()) << id;
  view->SetTradeService(service, TRUE);
  for (UINT id : {kMultiLoadId, kMultiSaveId}) EXPECT_TRUE(view->GetDlgItem(id)->IsWindowEnabled()) << id;
  ASSERT_TRUE(view->AddOrder(new COrder(order)));

  // The price-for-all button puts every row at the market but an after-hours one.
  COrder afterHours = order;
  afterHours.TT = 2;
  ASSERT_TRUE(view->AddOrder(new COrder(afterHours)));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kBrevMarketAllId, BN_CLICKED), 0);
  ASSERT_EQ(view->GetRowCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const COrder* o = view->GetRow(i)->GetOrder();
    EXPECT_EQ(o->PT, o->TT == 2 ? 0 : 4) << o->TT;
    EXPECT_DOUBLE_EQ(o->Price, o->TT == 2 ? 580 : 0) << o->TT;
  }
}

}  // namespace
