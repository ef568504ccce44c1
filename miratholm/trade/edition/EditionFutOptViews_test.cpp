// The edition's futures and options views against the brokerage double: the day's orders, fills
// and open positions, the order grid's pairs and rows, the withdrawal applications and the
// privilege page's refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/trade/records/RowCells.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionAccountViews.h"
#include "miratholm/trade/edition/EditionHistory.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/edition/EditionWithdraw.h"
#include "miratholm/trade/orderentry/layout_frame_testutil.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

YorvP_RECORD Row(std::vector<std::pair<int, const char*>> fields) {
  YorvP_RECORD r;
  for (auto& [n, v] : fields) {
    if (static_cast<int>(r.fields.size()) <= n) r.fields.resize(n + 1);
    r.fields[n] = v;
  }
  return r;
}

// Fields of a futures fill: 1 product type, 2 first leg, 4 its side, 6 its price, 7 its
// contracts, 10 second leg, 12 its side, 13 its price, 14 its contracts, 15 order number.
TEST(EditionFilters, AFuturesSpreadsLegsCountOnTheirOwnSidesAndAverageApart) {
  const std::vector<YorvP_RECORD> fills = {
      Row({{1, "0"}, {2, "TXFA7"}, {4, "1"}, {6, "22000"}, {7, "2"}, {15, "F1"}}),
      Row({{1, "0"}, {2, "TXFA7"}, {4, "2"}, {6, "22010"}, {7, "1"}, {15, "F2"}}),
      Row({{1, "0"}, {2, "TXFA7"}, {4, "2"}, {6, "100"}, {7, "1"}, {10, "TXFB7"}, {12, "1"}, {13, "200"}, {14, "1"}, {15, "F3"}}),
      Row({{1, "0"}, {2, "TXFA7"}, {4, "2"}, {6, "103"}, {7, "2"}, {10, "TXFB7"}, {12, "1"}, {13, "206"}, {14, "2"}, {15, "F3"}}),
  };
  double bought = 0, sold = 0;
  EXPECT_EQ(BuildBrevFutFillRows(fills, 7, false, &bought, &sold).size(), 4u);
  EXPECT_DOUBLE_EQ(bought, 2 + 1 + 2) << "the spreads' second legs were bought";
  EXPECT_DOUBLE_EQ(sold, 1 + 1 + 2) << "and their first legs sold";
  const std::vector<BrevFutFillRow> grouped = BuildBrevFutFillRows(fills, 7, true, &bought, &sold);
  ASSERT_EQ(grouped.size(), 3u);
  EXPECT_EQ(grouped[2].qty, 3);
  EXPECT_DOUBLE_EQ(grouped[2].Price(), (100.0 + 2 * 103.0) / 3);
  EXPECT_EQ(grouped[2].qty2, 3);
  EXPECT_DOUBLE_EQ(grouped[2].Price2(), (200.0 + 2 * 206.0) / 3);
  EXPECT_DOUBLE_EQ(bought, 5);
  EXPECT_DOUBLE_EQ(sold, 4);
  BuildBrevFutFillRows({Row({{1, "0"}, {2, "TXFA7"}, {4, "0"}, {6, "22000"}, {7, "3"}, {15, "F4"}})}, 7, false, &bought,
                       &sold);
  EXPECT_DOUBLE_EQ(bought, 0);
  EXPECT_DOUBLE_EQ(sold, 3) << "a side other than a buy counts as sold";

  // A spread whose second leg was sold bought its first leg, whatever its first leg's own side says.
  BuildBrevFutFillRows({Row({{1, "0"}, {2, "TXFA7"}, {4, "0"}, {6, "100"}, {7, "4"}, {10, "TXFB7"}, {12, "2"}, {13, "200"},
                             {14, "5"}, {15, "F5"}})},
                       7, false, &bought, &sold);
  EXPECT_DOUBLE_EQ(bought, 4);
  EXPECT_DOUBLE_EQ(sold, 5);

  // The spread's fill: its first leg on the row, its second leg under it, each with its price and
  // contracts; an average carries one decimal more than the contract's four (the service gives
  // none); no price or contracts show "--".
  auto* order = new COrder;
  ASSERT_TRUE(order->ImportFutOptQueryMatchData(&fills[2]));
  CBrevTFXQueryMatchRec rec(order, 1);
  EXPECT_EQ(rec.GetItem(4)->GetCaption(nullptr), GetSideText('S'));
  EXPECT_EQ(rec.GetItem(6)->GetCaption(nullptr), "100.00000");
  EXPECT_EQ(rec.GetItem(7)->GetCaption(nullptr), "1");
  ASSERT_EQ(rec.GetChilds()->GetCount(), 1);
  CXTPReportRecord* leg = rec.GetChilds()->GetAt(0);
  EXPECT_NE(leg->GetItem(3)->GetCaption(nullptr).Find("TXFB7"), -1);
  EXPECT_EQ(leg->GetItem(4)->GetCaption(nullptr), GetSideText('B'));
  EXPECT_EQ(leg->GetItem(6)->GetCaption(nullptr), "200.00000");
  EXPECT_EQ(leg->GetItem(7)->GetCaption(nullptr), "1");
  auto* empty = new COrder(*rec.GetOrder());
  empty->Price = 0;
  empty->MatchVol = 0;
  CBrevTFXQueryMatchRec none(empty);
  EXPECT_EQ(none.GetItem(6)->GetCaption(nullptr), "--");
  EXPECT_EQ(none.GetItem(7)->GetCaption(nullptr), "--");
  auto* given = new COrder(*rec.GetOrder());
  given->PriceDecimals = 1;
  given->OID = "F0003";
  CBrevTFXQueryMatchRec each(given);
  EXPECT_EQ(each.GetItem(6)->GetCaption(nullptr), "100.0") << "the order's own decimals";
  EXPECT_EQ(each.GetItem(1)->GetCaption(nullptr), "F0003") << "the order id, kept though not shown";

  // Each leg keeps its price now (item 10): "--" without a quote, and a quote of a leg's
  // contract changes that leg's cell alone.
  rec.GetOrder()->PriceDecimals = 1;
  EXPECT_EQ(rec.GetItem(10)->GetCaption(nullptr), "--");
  EXPECT_EQ(leg->GetItem(10)->GetCaption(nullptr), "--");
  EXPECT_TRUE(rec.UpdateLegQuote("TXFB7", 201.5));
  EXPECT_EQ(rec.GetItem(10)->GetCaption(nullptr), "--");
  EXPECT_EQ(leg->GetItem(10)->GetCaption(nullptr), "201.5");
  EXPECT_FALSE(rec.UpdateLegQuote("MXFA7", 99));
  // A quote notice names the quote: its id names the leg whose contract it is.
  const struct {
    const char* symbol;
    std::vector<CString> legs;
  } notices[] = {{"FITXB7.TF", {"TXFB7"}}, {"fitxa7.tf", {"TXFA7"}}, {"TXFA7", {"TXFA7"}}, {"FIMTXA7.TF", {}}, {"", {}}};
  for (const auto& n : notices) EXPECT_EQ(CBrevTFXQueryMatchRec::LegsNamedBy(*rec.GetOrder(), n.symbol), n.legs) << n.symbol;
}

// The closing order of a position is at the market on the other side; a spread's legs swap
// their reversed sides.
TEST(EditionOpenInterest, TheClosingOrderReversesThePositionAtTheMarket) {
  const struct {
    int dealType;
    const char* second;
    int side, secondSide;
    int closeSide, closeSecond;
  } cases[] = {{1, "", 'B', 0, 'S', 0}, {2, "", 'S', 0, 'B', 0}, {1, "", 'N', 0, 'N', 0},
               {6, "TXFB7", 'B', 'S', 'B', 'S'}, {6, "TXFB7", 'S', 'S', 'B', 'B'}, {3, "TXO22000B7", 'B', 'N', 'N', 'S'}};
  for (const auto& c : cases) {
    COrder held;
    held.DealType = c.dealType;
    held.TT = c.dealType == 6 ? 10 : c.dealType == 3 ? 8 : 5;
    held.ProdID = "TXFA7";
    held.ProdID2 = c.second;
    held.BS = c.side;
    held.QtyAry[5] = c.secondSide;
    held.PT = 0;
    held.Price = 22000;
    held.Vol = 2;
    const COrder close = CViewBrevFutOptTFXQueryOI::ClosingOrder(held);
    EXPECT_EQ(close.BS, c.closeSide) << c.dealType << " " << char(c.side);
    EXPECT_EQ(close.SecondBS(), c.closeSecond) << c.dealType << " " << char(c.side);
    EXPECT_EQ(close.PT, 1);
    EXPECT_DOUBLE_EQ(close.Price, 0);
    EXPECT_EQ(close.ProdID, "TXFA7");
    EXPECT_EQ(close.Vol, 2);
  }
}

// A spread's row has its second leg under it, showing the parent's order (freed once, with the
// parent); a position without open contracts has no button and no check box to tick.
TEST(EditionOpenInterest, ASpreadShowsItsSecondLegAndOnlyOpenPositionsCanBeClosed) {
  auto* spread = new COrder;
  spread->DealType = 6;
  spread->TT = 10;
  spread->ProdID = "TXFA7";
  spread->ProdID2 = "TXFB7";
  spread->BS = 'B';
  spread->QtyAry[5] = 'S';
  spread->Vol = 1;
  spread->Price2 = 21950;
  spread->Amt[0] = 1000;
  spread->Amt[2] = -400;
  auto rec = std::make_unique<CBrevFutOptTFXQueryOIRec>(spread);
  ASSERT_EQ(rec->GetChilds()->GetCount(), 1);
  auto* leg = dynamic_cast<CStockTradeRec*>(rec->GetChilds()->GetAt(0));
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->GetOrder(), rec->GetOrder());
  EXPECT_EQ(leg->GetItemCount(), rec->GetItemCount());
  EXPECT_EQ(leg->GetItem(6)->GetCaption(nullptr), GetSideText('S'));
  EXPECT_NE(leg->GetItem(7)->GetCaption(nullptr).Find("TXFB7"), -1);
  EXPECT_EQ(leg->GetItem(10)->GetCaption(nullptr), "21,950.0000") << "the second leg's price, four decimals";
  EXPECT_EQ(leg->GetItem(15)->GetCaption(nullptr), BrevAmountText(-400));
  EXPECT_EQ(leg->GetItem(15)->GetTextColor(), RGB(255, 0, 0)) << "a loss is red";
  EXPECT_DOUBLE_EQ(CViewBrevFutOptTFXQueryOI::PositionGain(*rec->GetOrder()), 600) << "both legs count in the total";
  EXPECT_TRUE(rec->GetItem(0)->IsEditable());
  // Both rows of the combination take the colour of the second leg's side (a sell), a single
  // position its own side's.
  EXPECT_EQ(rec->GetSideBackColor(), rowcells::LegSideColor('S'));
  EXPECT_EQ(leg->GetSideBackColor(), rowcells::LegSideColor('S'));
  auto* closed = new COrder;
  closed->DealType = 1;
  closed->ProdID = "TXFA7";
  closed->Vol = 0;
  auto flat = std::make_unique<CBrevFutOptTFXQueryOIRec>(closed);
  EXPECT_EQ(flat->GetChilds()->GetCount(), 0);
  closed->Amt[0] = 300;
  closed->Amt[2] = -400;
  EXPECT_DOUBLE_EQ(CViewBrevFutOptTFXQueryOI::PositionGain(*closed), 300) << "one leg, one gain";
  EXPECT_FALSE(flat->GetItem(0)->IsEditable());
}

// A position row names its contract as the service does and gives an option's strike from its
// code; a futures code, a code without a month or a strike of 0 show none.
TEST(EditionOpenInterest, ARowNamesItsContractAndAnOptionsStrike) {
  const struct {
    const char* symbol;
    const char* strike;
  } cases[] = {{"TXO17000A7", "17000"}, {"TXO9800M6", "9800"}, {"TXFA7", ""},
               {"TXO00000A7", ""},      {"TXO17000", ""},      {"TXOABCDEA7", ""}};
  for (const auto& c : cases) {
    const BrevTFXInfo info = BrevContractInfo(c.symbol, "name", 2);
    EXPECT_EQ(info.strike, c.strike) << c.symbol;
    EXPECT_EQ(info.name, "name");
  }
  auto* spread = new COrder;
  spread->DealType = 3;
  spread->TT = 8;
  spread->ProdID = "TXO17000A7";
  spread->ProdName = "TXO 17000 Jan call";
  spread->ProdID2 = "TXO17100A7";
  spread->ProdName2 = "TXO 17100 Jan call";
  spread->QtyAry[5] = 'S';
  spread->BS = 'B';
  spread->Vol = 1;
  spread->OID = "F0001";
  CBrevFutOptTFXQueryOIRec rec(spread, 125.5);
  EXPECT_EQ(rec.GetItem(4)->GetCaption(nullptr), "F0001");
  EXPECT_EQ(rec.GetItem(8)->GetCaption(nullptr), "TXO 17000 Jan call");
  EXPECT_EQ(rec.GetItem(9)->GetCaption(nullptr), "17000");
  EXPECT_EQ(rec.GetItem(14)->GetCaption(nullptr), "125.500");
  ASSERT_EQ(rec.GetChilds()->GetCount(), 1);
  CXTPReportRecord* leg = rec.GetChilds()->GetAt(0);
  EXPECT_EQ(leg->GetItem(8)->GetCaption(nullptr), "TXO 17100 Jan call");
  EXPECT_EQ(leg->GetItem(9)->GetCaption(nullptr), "17100");
}

// A day's futures or options order names its kind by its legs: a single order or a combination;
// a pair's row is its first leg, and a row under it shows the second leg's contract and side.
// An order's counts: ordered, working (what is left after cancels less the fills), cancelled
// (ordered less what is left) and filled ("--" at none).
TEST(EditionFutOrderRows, AnOrderShowsOrderedCancelledAndFilledContracts) {
  const struct {
    int vol, working, filled;
    const char *ordered, *workingText, *cancelledText, *filledText;
  } cases[] = {{5, 0, 3, "5", "0", "2", "3"}, {4, 4, 0, "4", "4", "--", "--"}, {6, 0, 0, "6", "0", "6", "--"},
               {3, 1, 2, "3", "1", "--", "2"}};
  for (const auto& c : cases) {
    COrder o;
    o.DealType = 1;
    o.ProdID = "TXFA7";
    o.Vol = c.vol;
    o.RemainVol = c.working;
    o.MatchVol = c.filled;
    auto text = [&](int column) { return CViewBrevTFXQueryOrder::GetCellText(o, YorvP_RECORD(), column, 0); };
    EXPECT_EQ(text(10), c.ordered);
    EXPECT_EQ(text(11), c.workingText) << c.vol;
    EXPECT_EQ(text(12), c.cancelledText) << c.vol;
    EXPECT_EQ(text(13), c.filledText) << c.vol;
  }
}

TEST(EditionFutOrderRows, AnOrderNamesItsKindAndAPairBothSides) {
  struct Case {
    int dealType;
    const char* second;
    UINT kind;
  } cases[] = {{1, "", 62205}, {2, "", 62205}, {6, "TXFB7", 61332}, {3, "TXO18100A7", 61332}};
  for (const Case& c : cases) {
    COrder o;
    o.DealType = c.dealType;
    o.TT = c.dealType == 6 ? 10 : c.dealType == 3 ? 8 : 5;
    o.ProdID = "TXFA7";
    o.ProdID2 = c.second;
    o.BS = 'B';
    o.QtyAry[5] = *c.second ? 'S' : 0;
    o.Vol = 1;
    o.RemainVol = 1;
    auto text = [&](int column, int sub) {
      return std::string(CViewBrevTFXQueryOrder::GetCellText(o, YorvP_RECORD(), column, sub).GetString());
    };
    EXPECT_EQ(text(4, 0), std::string(TradeString(c.kind))) << c.dealType;
    EXPECT_EQ(text(8, 0), std::string(GetSideText('B'))) << c.dealType;
    if (!*c.second) continue;
    // The second leg's row: its side, contract and strike, none of the order's figures.
    EXPECT_EQ(text(8, 1), std::string(GetSideText('S'))) << c.dealType;
    EXPECT_NE(text(5, 1).find(c.second), std::string::npos) << c.dealType;
    EXPECT_EQ(text(7, 1), c.dealType == 3 ? "18100" : "") << "the second leg's strike";
    for (int column : {2, 3, 4, 9, 10, 13, 17}) EXPECT_EQ(text(column, 1), "") << column;
  }
}

TEST(EditionFutOptGrid, ALimitTakesTheFitPriceOfItsTradeTypesQuote) {
  // The quotes: a buy fits at the ask, a sell at the bid; the combined product has its own quote.
  const CString near = FutOptQuoteId("TXFA7"), far = FutOptQuoteId("TXFB7");
  const CString pair = FutOptQuoteId(COrderUtil::MakeFutureMProdID("TXFA7", "TXFB7"));
  auto fit = [&](const CString& id, int side) -> double {
    if (id == near) return side == 'B' ? 17001 : 17000;
    if (id == far) return side == 'B' ? 17051 : 17050;
    if (!pair.IsEmpty() && id == pair) return side == 'B' ? 52 : 49;
    return 0;
  };
  struct Case {
    const char* what;
    int tt, kind, side, firstSide, secondSide;
    const char* second;
    std::optional<double> price;
  } cases[] = {
      {"a future bought", 5, 1, 'B', 0, 0, "", 17001.0},
      {"an option sold", 6, 2, 'S', 0, 0, "", 17000.0},
      {"a futures pair, legs on both sides", 8, 3, 'S', 'S', 'B', "TXFB7", 17051.0 - 17000.0},
      {"a futures pair, legs on one side", 8, 3, 'B', 'B', 'B', "TXFB7", 17051.0 + 17001.0},
      {"an options pair", 8, 6, 'B', 'B', 'B', "TXFB7", 17051.0 - 17001.0},
      {"a pair without its second leg", 8, 3, 'B', 'B', 'B', "", std::nullopt},
      {"another trade type keeps its price", 1, 1, 'B', 0, 0, "", std::nullopt},
      {"a combination", 10, 3, 'B', 'B', 'S', "TXFB7",
       pair.IsEmpty() ? std::nullopt : std::optional<double>(52.0)},
  };
  for (const Case& c : cases) {
    COrder o;
    o.TT = c.tt;
    o.DealType = c.kind;
    o.BS = c.side;
    o.ProdID = "TXFA7";
    o.ProdID2 = c.second;
    o.QtyAry[0] = c.firstSide;
    o.QtyAry[5] = c.secondSide;
    EXPECT_EQ(CViewBrevTradeMFutOpt::FitPriceOf(o, fit), c.price) << c.what;
  }
  // A contract the quotes do not know keeps the typed price.
  COrder unknown;
  unknown.TT = 5;
  unknown.BS = 'B';
  unknown.ProdID = "ZZZ";
  EXPECT_EQ(CViewBrevTradeMFutOpt::FitPriceOf(unknown, fit), std::nullopt);
}

// The bank accounts of the answer by (bank code, account number), each with its currencies; an
// amount row offers its currency's accounts in that order, the first chosen.
TEST(EditionWithdraw, EachCurrencyOffersItsRegisteredBankAccountsInOrder) {
  BrevBankAccountMap map;
  ASSERT_TRUE(BuildBrevBankAccountMap({Row({{0, "812"}, {1, "9"}, {2, "TWD"}, {3, "Taishin"}}),
                                       Row({{0, "700"}, {1, "5"}, {2, "USD"}}),
                                       Row({{0, "013"}, {1, "2"}, {2, "USD"}, {3, "Cathay"}}),
                                       Row({{0, "812"}, {1, "9"}, {2, "USD"}, {3, "another text"}}),
                                       Row({{0, ""}, {1, "3"}, {2, "HKD"}}), Row({{0, "004"}, {1, ""}, {2, "HKD"}})},
                                      &map));
  ASSERT_EQ(map.size(), 3u) << "no bank code or no account number: no bank account";
  const BrevBankAccountEntry& both = map.at({"812", "9"});
  EXPECT_EQ(both.currencies, (std::vector<CString>{"TWD", "USD"}));
  EXPECT_EQ(both.strText, "Taishin") << "the first row's text stays";
  EXPECT_FALSE(BuildBrevBankAccountMap({}, &map));
  EXPECT_EQ(map.size(), 3u) << "an answer without rows leaves the map";

  auto row = [&](const char* currency) {
    BrevWithdrawItem item;
    item.strCurrency = currency;
    item.strCurrencyName = currency;
    item.dWithdrawable = 1234567.4;
    auto* buttons = new CPtrArray;
    buttons->Add(MakeCellButton(6907, "Apply", 7));
    return std::make_unique<CBrevFutOptTFXPanApplyAmountRec>(buttons, item, &map);
  };
  auto usd = row("USD");
  ASSERT_EQ(usd->GetChoices().size(), 3u);
  EXPECT_EQ(usd->GetChoices()[0], (BrevBankAccountKey{"013", "2"})) << "byte order of the bank codes";
  EXPECT_EQ(usd->GetWithdrawItem().strBankCode, "013");
  EXPECT_EQ(usd->GetWithdrawItem().strBankText, "Cathay");
  EXPECT_EQ(usd->GetItem(3)->GetCaption(nullptr), "013-2");
  EXPECT_TRUE(dynamic_cast<CLombRecItemCombo*>(usd->GetItem(3))->IsButtonShown());
  EXPECT_EQ(usd->GetItem(1)->GetCaption(nullptr), "1,234,567");
  EXPECT_EQ(dynamic_cast<CLombButtonsItem*>(usd->GetItem(4))->GetButtonCount(), 1);
  ASSERT_TRUE(usd->ChooseBankAccount(2));
  EXPECT_EQ(usd->GetWithdrawItem().strBankCode + "/" + usd->GetWithdrawItem().strBankAccount, "812/9");
  EXPECT_EQ(usd->GetItem(3)->GetCaption(nullptr), "812-9");
  EXPECT_FALSE(usd->ChooseBankAccount(3));
  auto twd = row("TWD");
  EXPECT_EQ(twd->GetChoices().size(), 1u);
  EXPECT_FALSE(dynamic_cast<CLombRecItemCombo*>(twd->GetItem(3))->IsButtonShown()) << "one account: no drop-down";
  auto jpy = row("JPY");
  EXPECT_TRUE(jpy->GetChoices().empty());
  EXPECT_EQ(jpy->GetItem(3)->GetCaption(nullptr), "");
  EXPECT_EQ(dynamic_cast<CLombButtonsItem*>(jpy->GetItem(4))->GetButtonCount(), 0) << "no account: no apply button";
  EXPECT_EQ(jpy->GetWithdrawItem().strBankCode, "");

  // The amount cell: no minus sign, TWD no decimals, USD any, others two.
  const struct {
    const char *currency;
    int decimals;
  } places[] = {{"TWD", 0}, {"USD", -1}, {"HKD", 2}};
  for (const auto& p : places) EXPECT_EQ(CBrevWithdrawAmountEdit(p.currency).GetDecimals(), p.decimals) << p.currency;
  const struct {
    const char *typed, *currency, *kept;
  } amounts[] = {{"-1200", "TWD", "1200"}, {"12.5", "TWD", "125"},   {"1.23456", "USD", "1.23456"},
                 {"1.239", "HKD", "1.23"}, {"1.2.3", "HKD", "1.23"}, {"", "TWD", ""}};
  for (const auto& a : amounts) EXPECT_EQ(BrevWithdrawAmountInput(a.typed, a.currency), a.kept) << a.typed << " " << a.currency;

  const struct {
    int code;
    CString shown;
  } states[] = {{0, TradeString(61337)}, {10, TradeString(61338)}, {30, TradeString(61339)}, {90, "own"}, {20, ""}, {9, ""}};
  for (const auto& s : states) EXPECT_EQ(BrevWithdrawStatusText(s.code, "own"), s.shown) << s.code;
}

// An application's cells: its time three ways (or none), its bank account, amount and status.
TEST(EditionWithdraw, AnApplicationShowsItsTimeThreeWaysAndItsBankAccount) {
  BrevWithdrawApplication a = BrevReadApplication(Row({{0, "A123"}, {4, "17"}, {6, "12000.00"}, {7, "TWD"}, {8, "812"},
                                                       {9, "9"}, {10, "90"}, {13, "1"}, {17, "20270104"},
                                                       {18, "20270104 093005"}, {19, "Returned"}}));
  a.strCurrencyName = "NT dollar";
  EXPECT_TRUE(a.bCancellable);
  CBrevFutOptFXPanApplyWithdrawRec rec(new CPtrArray, a);
  const char* cells[] = {"", "A123", "812-9", "2027/01/04 09:30", "2027/01/04", "09:30:05", "", "", "12,000", "Returned", "NT dollar"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(rec.GetItem(i)->GetCaption(nullptr), cells[i]) << i;
  const BrevWithdrawApplication timeless = BrevReadApplication(Row({{10, "20"}, {18, "bad"}}));
  CBrevFutOptFXPanApplyWithdrawRec none(new CPtrArray, timeless);
  for (int i : {3, 4, 5, 9}) EXPECT_EQ(none.GetItem(i)->GetCaption(nullptr), "") << i;
  EXPECT_FALSE(timeless.bCancellable);
}

// The confirmation without a window: apply-all with nothing listed ends with OK and sends
// nothing; an application without a currency is not sent and says so.
TEST(EditionWithdraw, TheConfirmationEndsOrSaysWhyWithoutSending) {
  YorvP_ACCOUNT_INFO account{};
  CBrevWithdrawConfirmDlg all(CBrevWithdrawConfirmDlg::kModeApplyAll, nullptr, account, "", nullptr);
  EXPECT_EQ(all.Confirm(), IDOK);
  EXPECT_EQ(all.GetPrompt(), TradeString(37455));
  CBrevWithdrawConfirmDlg one(CBrevWithdrawConfirmDlg::kModeApply, nullptr, account, "", nullptr);
  one.SetTarget("812", "9", "", 100, "");
  EXPECT_EQ(one.Confirm(), 0) << "stays open";
  EXPECT_EQ(one.GetShownText(), TradeString(37468));
  CBrevWithdrawConfirmDlg cancel(CBrevWithdrawConfirmDlg::kModeCancel, nullptr, account, "", nullptr);
  cancel.SetTarget("812", "9", "", 100, "17");
  EXPECT_EQ(cancel.Confirm(), 0);
  EXPECT_EQ(cancel.GetShownText(), TradeString(37471));

  // Every item is tried; the refusals come in one message, a line each, and the dialog ends
  // with OK.
  std::vector<std::string> shown;
  CViewTitleBase::SetMessageSink([&](CWnd*, const CString& text, UINT) {
    shown.push_back(text.GetString());
    return IDOK;
  });
  CBrevWithdrawConfirmDlg two(CBrevWithdrawConfirmDlg::kModeApplyAll, nullptr, account, "", nullptr);
  for (const char* name : {"NT dollar", "US dollar"}) {
    BrevWithdrawItem item;
    item.strCurrency = "TWD";
    item.strCurrencyName = name;
    item.strBankCode = "812";
    item.dAmount = 10;
    two.AddItem(item);
  }
  EXPECT_EQ(two.Confirm(), IDOK);
  CViewTitleBase::SetMessageSink(nullptr);
  const std::string reason = TradeString(37468).GetString();
  EXPECT_EQ(shown, std::vector<std::string>{"NT dollar - " + reason + "\nUS dollar - " + reason + "\n"});
}

// The open-interest view with its hand-off to the order form kept here.
class CClosingProbe : public CViewBrevFutOptTFXQueryOI {
 public:
  std::vector<COrder> handed;

 protected:
  BOOL HandToOrderForm(const COrder& order) override {
    handed.push_back(order);
    return TRUE;
  }
};

class EditionFutOptViews : public accounttest::AccountViewTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400)); }
  static void Select(CComboBox& combo, int index, CWnd* view, UINT id) {
    combo.SetCurSel(index);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  }
  // A user's query of the withdrawal view: both steps, to the applications' answer.
  bool RunBothSteps(CViewBrevFutOptPanApply* view) {
    usertest::Pump();
    if (!PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1; })) return false;
    view->SetUserQuery(TRUE);
    if (!view->Query() || view->GetQueryMode() != 0) return false;
    return PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1; });
  }
  // An amount typed into an amounts row, as the cell tells the view.
  static void TypeAmount(CViewBrevFutOptPanApply* view, int row, const char* text) {
    CLombReportCtrl* grid = view->GetAmountsGrid();
    CXTPReportRow* r = grid->GetRows()->GetAt(row);
    ASSERT_NE(r, nullptr);
    r->GetRecord()->GetItem(2)->OnEditChanged(nullptr, text);
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = CViewBrevFutOptPanApply::kAmountsGridId;
    nm.hdr.code = (UINT)XTP_NM_REPORT_VALUECHANGED;
    nm.pRow = r;
    nm.pItem = r->GetRecord()->GetItem(2);
    nm.pColumn = grid->GetColumns()->Find(2);
    view->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  }
  // A button of a grid's button cell pressed.
  static void PressButton(CWnd* view, CLombReportCtrl* grid, int row, int item, int command) {
    CXTPReportRow* r = grid->GetRows()->GetAt(row);
    ASSERT_NE(r, nullptr);
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(grid->GetDlgCtrlID());
    nm.hdr.code = kNotifyCellButton;
    nm.pRow = r;
    nm.pItem = r->GetRecord()->GetItem(item);
    nm.pColumn = grid->GetColumns()->Find(item);
    nm.pt = CPoint(command, 0);
    view->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  }
};

// The withdrawal view with its confirmations pressed: OK, and Cancel when the dialog stays open.
class CWithdrawProbe : public CViewBrevFutOptPanApply {
 public:
  INT_PTR RunConfirmDialog(CBrevWithdrawConfirmDlg& dialog) override {
    modes.push_back(dialog.GetMode());
    prompts.push_back(dialog.GetPrompt());
    items = dialog.GetItems();
    const int end = dialog.Confirm();
    shown = dialog.GetShownText();
    return end != 0 ? end : CBrevWithdrawConfirmDlg::kNotSent;
  }
  std::vector<int> modes;
  std::vector<CString> prompts;
  std::vector<BrevWithdrawItem> items;
  CString shown;
};

// The futures orders with the select menu's choice made here.
class CSelectProbe : public CViewBrevTFXQueryOrder {
 public:
  UINT chosen = 0;
  int entries = 0;

 protected:
  UINT TrackSelectMenu(CMenu* pMenu, CPoint) override {
    entries = pMenu->GetMenuItemCount();
    return chosen;
  }
};

// The select button's menu checks the working buys, the working sells, all or none; closing the
// menu changes nothing.
TEST_F(EditionFutOptViews, TheSelectMenuChecksTheWorkingOrdersOfASide) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  tradetest::PlaceFutures(books, "TXFA7", "B", "1", "21000");
  tradetest::PlaceFutures(books, "TXFA7", "S", "2", "23000");
  auto* view = MakeView<CSelectProbe>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 2);
  auto checked = [&](int side) {
    int n = 0;
    for (int i = 0; i < Rows(grid); ++i) {
      const auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRows()->GetAt(i)->GetRecord());
      if (rec != nullptr && rec->GetOrder()->BS == side && rec->GetItem(0)->IsChecked()) ++n;
    }
    return n;
  };
  const struct {
    UINT command;
    int buys, sells;
  } steps[] = {{CViewBrevTFXQueryOrder::kSelectBuys, 1, 0}, {CViewBrevTFXQueryOrder::kSelectSells, 0, 1},
               {CViewBrevTFXQueryOrder::kSelectAll, 1, 1},  {0, 1, 1},
               {CViewBrevTFXQueryOrder::kSelectNone, 0, 0}};
  for (const auto& step : steps) {
    view->chosen = step.command;
    view->SendMessage(WM_COMMAND, MAKEWPARAM(750, BN_CLICKED), 0);
    EXPECT_EQ(view->entries, 4);
    EXPECT_EQ(checked('B'), step.buys) << step.command;
    EXPECT_EQ(checked('S'), step.sells) << step.command;
  }
}

// The futures orders with the reply box's opening caught here.
class CFutReplyProbe : public CViewBrevTFXQueryOrder {
 public:
  std::vector<CString> asked;

 protected:
  void OpenReplyDetail(const COrder& order) override { asked.push_back(order.OrderNo); }
};

// An order's status cell is a red link to the service's reply; a click on that link, and only
// on it, asks about the row's order.
TEST_F(EditionFutOptViews, TheFuturesOrdersStatusLinksToTheServicesReply) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  tradetest::PlaceFutures(books, "TXFA7", "B", "1", "21000");
  auto* view = MakeView<CFutReplyProbe>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  CXTPReportRow* row = grid->GetRows()->GetAt(0);
  const auto* rec = dynamic_cast<CStockTradeRec*>(row->GetRecord());
  ASSERT_NE(rec, nullptr);
  CXTPReportRecordItem* status = row->GetRecord()->GetItem(CViewBrevTFXQueryOrder::kStatusItem);
  EXPECT_EQ(status->GetHyperlinksCount(), 1);
  EXPECT_EQ(status->GetTextColor(), RGB(255, 0, 0));
  EXPECT_TRUE(view->IsLinkCell(CViewBrevTFXQueryOrder::kStatusItem, 0));
  EXPECT_FALSE(view->IsLinkCell(19, 0));
  for (int item : {19, CViewBrevTFXQueryOrder::kStatusItem}) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = static_cast<UINT>(XTP_NM_REPORT_HYPERLINK);
    nm.pRow = row;
    nm.pItem = row->GetRecord()->GetItem(item);
    nm.nHyperlink = 0;
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  }
  ASSERT_EQ(view->asked.size(), 1u);
  EXPECT_EQ(view->asked[0], rec->GetOrder()->OrderNo);
}

// A combination shows on two rows: the first carries the order, its tick, buttons and link, the
// second only the second leg; both share the order's band, a sort keeps them together and the
// batch cancel counts the order once.
TEST_F(EditionFutOptViews, ACombinationShowsItsSecondLegOnARowOfItsOwn) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF02", "0", 22100, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  sim::FuturesOrderRequest pair = tradetest::FuturesOrder("TXFA7", "B", "1", "50");
  pair.comm2 = "TXFB7";
  pair.bs2 = "S";
  ASSERT_FALSE(tradetest::PlaceFutures(books, pair).empty());
  tradetest::PlaceFutures(books, "TXFA7", "S", "2", "23000");
  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(view->GetStoredCount(), 2);
  ASSERT_EQ(Rows(grid), 3);
  auto legRow = [&] {
    for (int i = 1; i < Rows(grid); ++i)
      if (view->SubRowOf(i) == 1) return i;
    return -1;
  };
  const int leg = legRow();
  ASSERT_GT(leg, 0);
  EXPECT_EQ(view->StoredIndexOf(leg), view->StoredIndexOf(leg - 1));
  EXPECT_EQ(view->GetRowColorGroup(leg), view->GetRowColorGroup(leg - 1)) << "one band for the order";
  EXPECT_EQ(Cell(grid, leg - 1, 4), TradeString(61332));
  EXPECT_NE(Cell(grid, leg, 5).Find("TXFB7"), -1);
  EXPECT_EQ(Cell(grid, leg, 8), GetSideText('S'));
  EXPECT_EQ(Cell(grid, leg, 10), "");
  CXTPReportRecord* second = grid->GetRows()->GetAt(leg)->GetRecord();
  EXPECT_FALSE(second->GetItem(0)->GetHasCheckbox());
  auto* buttons = dynamic_cast<CLombButtonsItem*>(second->GetItem(1));
  ASSERT_NE(buttons, nullptr);
  for (int i = 0; i < buttons->GetButtonCount(); ++i) EXPECT_FALSE(buttons->GetButton(i)->bEnabled) << i;
  EXPECT_FALSE(view->IsLinkCell(CViewBrevTFXQueryOrder::kStatusItem, leg));
  EXPECT_TRUE(view->IsLinkCell(CViewBrevTFXQueryOrder::kStatusItem, leg - 1));
  // The buys: the combination by its order's (first leg's) side, not the sold single order.
  view->CheckSide(TRUE);
  EXPECT_TRUE(view->IsRowChecked(leg - 1));
  EXPECT_FALSE(view->IsRowChecked(leg)) << "the second row has no tick of its own";
  for (int i = 0; i < Rows(grid); ++i)
    if (view->StoredIndexOf(i) != view->StoredIndexOf(leg)) EXPECT_FALSE(view->IsRowChecked(i)) << i;
  view->CheckRows(TRUE);
  std::vector<COrder> checked;
  ASSERT_TRUE(view->CollectCheckedOrdersVirtual(grid, checked, 0));
  EXPECT_EQ(checked.size(), 2u) << "each order once";
  // The export writes every row, the second leg's with its contract alone.
  ASSERT_NE(view->GetExportButton().GetSafeHwnd(), nullptr);
  CString csv;
  ASSERT_TRUE(view->BuildRecordsCsvText(CViewBrevTFXQueryOrder::GetCsvColumns(), -1, csv));
  std::vector<CString> lines;
  for (int start = 0, end; (end = csv.Find('\n', start)) >= 0; start = end + 1) lines.push_back(csv.Mid(start, end - start));
  ASSERT_GE(lines.size(), 4u) << csv;
  EXPECT_NE(lines[static_cast<size_t>(leg) + 1].Find("TXFB7"), -1) << csv;
  EXPECT_EQ(lines[static_cast<size_t>(leg) + 1].Find("TXFA7"), -1) << csv;
  CXTPReportColumn* price = grid->GetColumns()->Find(9);
  for (bool up : {true, false}) {
    view->SendMessage(WM_LOMB_HEADER_CLICK, reinterpret_cast<WPARAM>(price), 0);
    grid->GetColumns()->SetSortColumn(price, up);
    grid->SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
    ASSERT_EQ(Rows(grid), 3);
    EXPECT_EQ(view->GetSortColumn(), 9);
    EXPECT_EQ(Cell(grid, 0, 9), up ? "50" : "23,000") << up;
    const int now = legRow();
    ASSERT_GT(now, 0);
    EXPECT_EQ(view->StoredIndexOf(now), view->StoredIndexOf(now - 1)) << "the pair's rows stay together";
    EXPECT_EQ(Cell(grid, now - 1, 9), "50");
  }
}

// The kind items, in their order, each show the orders of their own kind: every kind, futures,
// futures pairs, options, options pairs; the items carry the trade service's kind codes.
TEST_F(EditionFutOptViews, EachKindItemShowsTheOrdersOfItsKind) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF02", "0", 22100, 200, 100000);
  books.AddContract("TXO22000A7", "call", "1", 300, 50, 20000);
  books.AddContract("TXO22100A7", "call", "1", 250, 50, 20000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  auto place = [&](const char* first, const char* second, const char* price) {
    sim::FuturesOrderRequest o = tradetest::FuturesOrder(first, "B", "1", price);
    if (first[2] == 'O') o.productType = "1";  // an options contract
    if (*second != '\0') {
      o.comm2 = second;
      o.bs2 = "S";
    }
    return !tradetest::PlaceFutures(books, o).empty();
  };
  ASSERT_TRUE(place("TXFA7", "", "21000"));
  ASSERT_TRUE(place("TXFA7", "TXFB7", "50"));
  ASSERT_TRUE(place("TXO22000A7", "", "10"));
  ASSERT_TRUE(place("TXO22000A7", "TXO22100A7", "5"));
  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CComboBox& kinds = view->GetFilters().m_kind;
  const struct {
    UINT text;
    int data;
    const char* shown;  // the first legs of the orders shown, a pair's with its second leg
  } items[] = {{61071, 7, "TXFA7 TXFA7/TXFB7 TXO22000A7 TXO22000A7/TXO22100A7"},
               {61183, 5, "TXFA7"},
               {61184, 10, "TXFA7/TXFB7"},
               {61185, 6, "TXO22000A7"},
               {61186, 8, "TXO22000A7/TXO22100A7"}};
  ASSERT_EQ(kinds.GetCount(), 5);
  EXPECT_EQ(kinds.GetCurSel(), 0);
  for (int i = 0; i < 5; ++i) {
    CString text;
    kinds.GetLBText(i, text);
    EXPECT_EQ(text, TradeString(items[i].text)) << i;
    EXPECT_EQ(static_cast<int>(kinds.GetItemData(i)), items[i].data) << i;
    Select(kinds, i, view, 671);
    std::vector<std::string> shown;
    for (int r = 0; r < view->GetDisplayCount(); ++r) {
      COrder o;
      if (view->SubRowOf(r) != 0 || !view->BuildOrderFromRow(r, &o)) continue;
      shown.push_back(std::string(o.ProdID.GetString()) + (o.ProdID2.IsEmpty() ? "" : "/" + std::string(o.ProdID2.GetString())));
    }
    std::sort(shown.begin(), shown.end());
    std::string joined;
    for (const std::string& s : shown) joined += (joined.empty() ? "" : " ") + s;
    EXPECT_EQ(joined, items[i].shown) << "item " << i;
  }
  // The view's next start keeps the kind chosen and shows every status again.
  CComboBox& statuses = view->GetFilters().m_second;
  Select(kinds, 2, view, 671);
  Select(statuses, 2, view, 672);
  view->OnInitialUpdate();
  EXPECT_EQ(kinds.GetCount(), 5);
  EXPECT_EQ(kinds.GetCurSel(), 2);
  EXPECT_EQ(statuses.GetCurSel(), 0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  // Without a kind nothing is asked.
  kinds.ResetContent();
  const size_t before = server_->Requests().size();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_EQ(server_->Requests().size(), before);
}

// A contract withdrawn from a partly filled order shows as cancelled beside the ordered and the
// filled ones.
TEST_F(EditionFutOptViews, AWithdrawnContractShowsAsCancelled) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  const std::string partly = tradetest::PlaceFutures(books, "TXFA7", "S", "4", "22050");
  ASSERT_TRUE(books.Fill(partly, 1, 22050).ok());
  ASSERT_TRUE(books.ChangeOrder("A123", partly, "", 1, "1", "", "").ok());
  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 1);
  EXPECT_EQ(Cell(view->GetGrid(), 0, 10), "4");
  EXPECT_EQ(Cell(view->GetGrid(), 0, 12), "1");
  EXPECT_EQ(Cell(view->GetGrid(), 0, 13), "1");
  EXPECT_EQ(Cell(view->GetGrid(), 0, 11), "2") << "two still working";
  // A working order offers what the service allows it: cancel, quantity and price, and a tick.
  auto* rec = view->GetGrid()->GetRows()->GetAt(0)->GetRecord();
  auto* buttons = dynamic_cast<CLombButtonsItem*>(rec->GetItem(1));
  ASSERT_NE(buttons, nullptr);
  ASSERT_EQ(buttons->GetButtonCount(), 3);
  // Each with its own picture of the grids' strip: cancel, change of quantity, change of price.
  const int pictures[] = {14, 30, 29};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons->GetButton(i)->nId, 6901 + i);
    EXPECT_EQ(buttons->GetButton(i)->nImage, pictures[i]) << i;
    EXPECT_TRUE(buttons->GetButton(i)->bEnabled) << i;
  }
  EXPECT_TRUE(rec->GetItem(0)->IsEditable());
}

// A fill notice of a listed futures order asks for that order alone and merges it in place; no
// other order is fetched.
TEST_F(EditionFutOptViews, AFuturesFillNoticeMergesItsOrderInPlace) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  const std::string first = tradetest::PlaceFutures(books, "TXFA7", "B", "3", "22000");
  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  frame_->active = view;
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  ASSERT_EQ(Cell(grid, 0, 13), "--");
  tradetest::PlaceFutures(books, "TXFA7", "S", "1", "22100");
  ASSERT_TRUE(books.Fill(first, 2, 22000).ok());
  YorvNotifyRecord fill{};
  YorvCopyField(fill.TSID, sizeof fill.TSID, DealMgr()->GetActServiceTSID());
  YorvCopyField(fill.Account, sizeof fill.Account, "F01-A123");
  YorvCopyField(fill.OrderNo, sizeof fill.OrderNo, first.c_str());
  StockMgr()->Broadcast(WM_TRADE_PUSH, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&fill));
  ASSERT_TRUE(PumpUntil([&] { return Cell(grid, 0, 13) == "2"; }));
  usertest::Pump();
  EXPECT_EQ(Rows(grid), 1) << "the other order is not fetched";
  frame_->active = nullptr;
}

// A fill notice whose order the service does not give shows the note beside the title and
// leaves the rows as they are, asking nothing more; the user's next query clears the note.
TEST_F(EditionFutOptViews, AFillNoticeThatCannotBeMergedShowsTheNote) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  tradetest::PlaceFutures(books, "TXFA7", "B", "3", "22000");
  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  frame_->active = view;
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 1);
  CString note;
  view->GetNoteLabel().GetWindowText(note);
  EXPECT_TRUE(note.IsEmpty());
  const size_t asked = server_->Requests().size();
  YorvNotifyRecord fill{};
  YorvCopyField(fill.TSID, sizeof fill.TSID, DealMgr()->GetActServiceTSID());
  YorvCopyField(fill.Account, sizeof fill.Account, "F01-A123");
  YorvCopyField(fill.OrderNo, sizeof fill.OrderNo, "F99999");
  StockMgr()->Broadcast(WM_TRADE_PUSH, YORV_NOTIFY_FILL, reinterpret_cast<LPARAM>(&fill));
  ASSERT_TRUE(PumpUntil([&] {
    view->GetNoteLabel().GetWindowText(note);
    return !note.IsEmpty();
  }));
  usertest::Pump();
  EXPECT_EQ(note, TradeString(62207));
  CRect rc;
  view->GetNoteLabel().GetWindowRect(&rc);
  EXPECT_GT(rc.Width(), 0);
  EXPECT_EQ(Rows(grid), 1);
  EXPECT_LE(server_->Requests().size(), asked + 1) << "the one order asked for, not the list";
  ASSERT_TRUE(RunQuery(view));
  view->GetNoteLabel().GetWindowText(note);
  EXPECT_TRUE(note.IsEmpty()) << "the user's query clears the note";
  frame_->active = nullptr;
}

TEST_F(EditionFutOptViews, TheFuturesOrdersEachStatusShowsAreTheBooks) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  auto order = [&](const char* bs, const char* qty, const char* price) {
    return tradetest::PlaceFutures(books, "TXFA7", bs, qty, price);
  };
  ASSERT_TRUE(books.Fill(order("B", "3", "22000"), 3, 22000).ok());
  order("S", "2", "22100");
  const std::string partly = order("S", "4", "22050");
  ASSERT_TRUE(books.Fill(partly, 1, 22050).ok());

  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  ASSERT_EQ(view->GetAccountCombo().GetCount(), 1) << "only the futures account";
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3);
  // The contracts each order still has working: 3 filled of 3, none of 2, 1 of 4.
  std::vector<std::string> working;
  for (int i = 0; i < 3; ++i) working.emplace_back(Cell(grid, i, 11).GetString());
  std::sort(working.begin(), working.end());
  EXPECT_EQ(working, (std::vector<std::string>{"0", "2", "3"}));
  // Ordered, cancelled and filled ("--" for none) of each order.
  std::vector<std::string> counts;
  for (int i = 0; i < 3; ++i)
    counts.push_back(std::string(Cell(grid, i, 10).GetString()) + "/" + Cell(grid, i, 12).GetString() + "/" +
                     Cell(grid, i, 13).GetString());
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::string>{"2/--/--", "3/--/3", "4/--/1"}));
  EXPECT_EQ(Cell(grid, 0, 6), "TXF01") << "the contract's name";
  const CString placed = Cell(grid, 0, 14);
  EXPECT_EQ(placed.GetLength(), 23) << placed << ": the date, the time and its milliseconds";
  EXPECT_EQ(placed.Find('.'), 19) << placed;
  CBrevFilterBar& bar = view->GetFilters();
  const int byStatus[] = {3, 2, 1, 0, 0};  // all, open, filled, cancelled, refused
  for (int s = 0; s < 5; ++s) {
    Select(bar.m_second, s, view, 672);
    EXPECT_EQ(Rows(grid), byStatus[s]) << "status item " << s;
  }
  Select(bar.m_second, 0, view, 672);
  Select(bar.m_kind, 3, view, 671);
  EXPECT_EQ(Rows(grid), 0) << "no options";

  // The fills: one by one, then per order, and the contracts bought and sold.
  auto* fills = MakeView<CViewBrevTFXMatchOrder>();
  ASSERT_TRUE(RunQuery(fills));
  const auto booked = books.Query("SELECT bs, qty FROM fut_fills WHERE aid = 'A123'", {});
  ASSERT_EQ(Rows(fills->GetGrid()), static_cast<int>(booked.size()));
  double bought = 0, sold = 0;
  for (const auto& f : booked) (f.at("bs") == "B" ? bought : sold) += std::atof(f.at("qty").c_str());
  EXPECT_DOUBLE_EQ(fills->GetBought(), bought);
  EXPECT_DOUBLE_EQ(fills->GetSold(), sold);
  EXPECT_DOUBLE_EQ(bought, 3);
  EXPECT_DOUBLE_EQ(sold, 1);
  {
    // The fills' kinds are all, futures and options, in the fill query's own words.
    CComboBox& kinds = fills->GetFilters().m_kind;
    const std::pair<UINT, int> items[] = {{61071, 7}, {61344, 5}, {61345, 6}};
    ASSERT_EQ(kinds.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
      CString text;
      kinds.GetLBText(i, text);
      EXPECT_EQ(text, TradeString(items[i].first)) << i;
      EXPECT_FALSE(text.IsEmpty()) << i;
      EXPECT_EQ(static_cast<int>(kinds.GetItemData(i)), items[i].second) << i;
    }
  }
  EXPECT_FALSE(fills->GetGrid()->GetColumns()->Find(8)->IsVisible()) << "the open/close column is not shown";
  for (int hidden : {1, 5, 10}) {
    ASSERT_NE(fills->GetGrid()->GetColumns()->Find(hidden), nullptr) << hidden;
    EXPECT_FALSE(fills->GetGrid()->GetColumns()->Find(hidden)->IsVisible()) << hidden << " is kept, not shown";
  }

  // The open position: 3 bought less 1 sold, its gain the books' own.
  auto* oi = MakeView<CViewBrevFutOptTFXQueryOI>();
  std::vector<int> refreshed;
  COpenInterestDlg::SetHoldingsRefresh([&](int type) { refreshed.push_back(type); });
  ASSERT_TRUE(RunQuery(oi));
  COpenInterestDlg::SetHoldingsRefresh(nullptr);
  // The futures holdings of every service are read again (once per answer; a re-query that
  // another view's broadcast starts while this one runs reads them once more).
  ASSERT_FALSE(refreshed.empty());
  for (int type : refreshed) EXPECT_EQ(type, 2);
  {
    // The request names the trade date, the kind chosen and the user's own query.
    const std::optional<sim::BrokerageRequest> asked = server_->LastRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->page, "efPosition");
    EXPECT_EQ(asked->Param("p0").value_or("").size(), 8u) << "YYYYMMDD";
    EXPECT_EQ(asked->Param("p1"), std::to_string(CViewBase::TransformTradeType(7)));
    EXPECT_EQ(asked->Param("p2"), "0");
  }
  ASSERT_EQ(Rows(oi->GetGrid()), 1);
  {
    // The trade date is the one the login server keeps for the kind's market.
    const int day = 20270105;
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_isdst = -1;
    const int at = static_cast<int>(std::mktime(&t));
    const Vorn_TDATE date{at, 0, at, 0};
    VornSetTDate(DealMgr()->GetActServiceTSID(), DealMgr()->ConvertTT2TDateType(7), &date);
    EXPECT_EQ(BrevKindTradeDate(7), day);
    ASSERT_TRUE(RunQuery(oi));
    const std::optional<sim::BrokerageRequest> asked = server_->LastRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Param("p0"), std::to_string(day));
  }
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 11), "2");
  // The contract's name and the price the books list it at, to three decimals.
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 8), "TXF01");
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 9), "") << "a futures contract has no strike";
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 14), "22000.000");
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 17), "0") << "no last price";
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 10), "22,000.0000") << "a futures price has four decimals";
  {
    // The export picture sits at the title row's right end.
    CRect button, client;
    oi->GetExportButton().GetWindowRect(&button);
    oi->ScreenToClient(&button);
    oi->GetClientRect(&client);
    EXPECT_EQ(button.right, client.right - 3);
    EXPECT_EQ(button.Width(), 26);
  }
  // Another view's broadcast asks again only for the open-interest kind, while the view is the
  // shown tab, and never the view's own.
  {
    frame_->active = oi;
    const struct {
      HWND from;
      LPARAM kind;
      bool asks;
    } broadcasts[] = {{frame_->GetSafeHwnd(), 2, true}, {frame_->GetSafeHwnd(), 1, false}, {oi->GetSafeHwnd(), 2, false}};
    for (const auto& b : broadcasts) {
      const size_t asked = server_->Requests().size();
      oi->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(b.from), b.kind);
      ASSERT_TRUE(PumpUntil([&] { return oi->GetPendingCount() == 0; }));
      EXPECT_EQ(server_->Requests().size() > asked, b.asks) << b.kind;
    }
    frame_->active = nullptr;
    // A choice in the account combo asks for that account at once.
    const size_t asked = server_->Requests().size();
    oi->SendMessage(WM_COMMAND, MAKEWPARAM(kAccountComboId, CBN_SELCHANGE), (LPARAM)oi->GetAccountCombo().GetSafeHwnd());
    ASSERT_TRUE(PumpUntil([&] { return server_->Requests().size() > asked && oi->GetPendingCount() == 0; }));
  }
  for (int item : {4, 8, 9, 12, 14}) EXPECT_NE(oi->GetGrid()->GetColumns()->Find(item), nullptr) << "column " << item;
  auto* rec = dynamic_cast<CStockTradeRec*>(oi->GetGrid()->GetRecords()->GetAt(0));
  ASSERT_NE(rec, nullptr);
  EXPECT_DOUBLE_EQ(oi->GetTotalGain(), 0) << "a contract the quotes do not know is not counted";
  Select(oi->GetFilters().m_kind, 2, oi, 671);
  EXPECT_EQ(Rows(oi->GetGrid()), 0) << "no options held";
  EXPECT_DOUBLE_EQ(oi->GetTotalGain(), 0);
  // With a price now the gain is the shared rule's at that price (the ladder's), not the books'
  // at their reference price; the row keeps it in its price-now cell.
  oi->SetPriceSource([](const CString& contract) { return contract == "TXFA7" ? 22050.0 : kNoPriceValue; });
  Select(oi->GetFilters().m_kind, 0, oi, 671);
  ASSERT_EQ(Rows(oi->GetGrid()), 1);
  rec = dynamic_cast<CStockTradeRec*>(oi->GetGrid()->GetRecords()->GetAt(0));
  ASSERT_NE(rec, nullptr);
  const COrder& held = *rec->GetOrder();
  EXPECT_DOUBLE_EQ(oi->GetTotalGain(), OpenInterestGain(held, 22050));
  EXPECT_DOUBLE_EQ(oi->GetTotalGain(), 200 * (22050 - held.Price) * 2);
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 13), "22,050");
  {
    // A quote notice of the contract values the row again at the new price; one of another
    // contract changes nothing.
    oi->SetPriceSource([](const CString& contract) { return contract == "TXFA7" ? 22100.0 : kNoPriceValue; });
    oi->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("FIMTXA7.TF"));
    EXPECT_EQ(Cell(oi->GetGrid(), 0, 13), "22,050");
    oi->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("FITXA7.TF"));
    EXPECT_EQ(Cell(oi->GetGrid(), 0, 13), "22,100");
    EXPECT_EQ(Cell(oi->GetGrid(), 0, 17), "22100") << "the last price goes with it";
    EXPECT_DOUBLE_EQ(oi->GetTotalGain(), 200 * (22100 - held.Price) * 2);
    oi->SetPriceSource([](const CString& contract) { return contract == "TXFA7" ? 22050.0 : kNoPriceValue; });
    oi->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("FITXA7.TF"));
  }
  {
    // Ticking by side: the bought positions, then the sold ones.
    CXTPReportRecordItem* box = rec->GetItem(0);
    ASSERT_TRUE(box->IsEditable());
    oi->CheckAllBuy();
    EXPECT_EQ(box->IsChecked() != FALSE, held.BS == 'B');
    oi->CheckAllSell();
    EXPECT_EQ(box->IsChecked() != FALSE, held.BS == 'S');
    oi->UncheckAll();
    EXPECT_FALSE(box->IsChecked());
  }
  // The price now and the last price stay with the rows but are not shown.
  EXPECT_EQ(Cell(oi->GetGrid(), 0, 17), "22050");
  for (int item : {13, 17}) EXPECT_FALSE(oi->GetGrid()->GetColumns()->Find(item)->IsVisible()) << "column " << item;

  // The position's button hands its closing order to the order form; the CSV leaves the
  // buttons out.
  {
    const COrder* held = dynamic_cast<CStockTradeRec*>(oi->GetGrid()->GetRecords()->GetAt(0))->GetOrder();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(oi->GetGrid()->GetRecords()->GetAt(0)->GetItem(0)->IsEditable());
    oi->CheckAll();
    EXPECT_TRUE(oi->GetGrid()->GetRecords()->GetAt(0)->GetItem(0)->IsChecked());
    oi->UncheckAll();
    EXPECT_FALSE(oi->GetGrid()->GetRecords()->GetAt(0)->GetItem(0)->IsChecked());
    CString csv;
    ASSERT_TRUE(oi->BuildCsvText(CViewBrevFutOptTFXQueryOI::GetCsvColumns(), -1, csv));
    EXPECT_NE(csv.Find("TXFA7"), -1);
    EXPECT_EQ(csv.Find(TradeString(61001)), -1) << "no button column";
  }
  {
    auto* probe = MakeView<CClosingProbe>();
    ASSERT_TRUE(RunQuery(probe));
    CXTPReportRow* row = probe->GetGrid()->GetRows()->GetAt(0);
    ASSERT_NE(row, nullptr);
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = probe->GetGrid()->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = kNotifyCellButton;
    nm.pRow = row;
    nm.pItem = row->GetRecord()->GetItem(1);
    nm.pt = CPoint(6904, 0);
    probe->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
    ASSERT_EQ(probe->handed.size(), 1u);
    EXPECT_EQ(probe->handed[0].ProdID, "TXFA7");
    EXPECT_EQ(probe->handed[0].BS, 'S') << "the position is long";
    EXPECT_EQ(probe->handed[0].PT, 1);
    nm.pt = CPoint(6901, 0);
    probe->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(probe->handed.size(), 1u) << "another command closes nothing";
  }

  // The past fills are the same fills; no option fill among them.
  auto* past = MakeView<CViewBrevTFXHisMatch>();
  ASSERT_TRUE(RunQuery(past));
  ASSERT_EQ(Rows(past->GetGrid()), static_cast<int>(booked.size()));
  const int three = Cell(past->GetGrid(), 0, 3) == "3" ? 0 : 1;
  EXPECT_EQ(Cell(past->GetGrid(), three, 3), "3");
  EXPECT_EQ(Cell(past->GetGrid(), three, 4), "22,000.0000") << "a contract's price at four decimals where none are given";
  EXPECT_NE(Cell(past->GetGrid(), three, 0).Find(" / "), -1) << "month / day";
  struct CsvCase {
    int item;
    const char *shown, *written;
  } csv[] = {{3, "--", "0"}, {3, "3", "3"}, {4, "--", "--"}};
  for (const CsvCase& c : csv) EXPECT_EQ(past->GetCsvCellText(c.item, c.shown), c.written) << "the file's count of none";
  Select(past->GetKindCombo(), 3, past, 671);
  EXPECT_EQ(Rows(past->GetGrid()), 0) << "options only";

  // The day's buy/sell report and the privileges are the brokerage's pages of the account.
  auto* report = MakeView<CBrevViewFutOptTFXBuySellReport>();
  report->SetTradeType(1);
  EXPECT_EQ(report->GetTitleText(), TradeString(37323)) << "the report's own title";
  ASSERT_TRUE(RunQuery(report));
  EXPECT_EQ(server_->Requests().back().page, "efBuySellReportHtm");
  EXPECT_NE(report->GetHtml().Find("TXFA7"), -1);
  EXPECT_NE(report->GetHtml().Find("<td>4</td>"), -1) << "the day's four contracts in the total";
  auto* privilege = MakeView<CBrevViewFutOptTFXQueryPrivilege>();
  ASSERT_TRUE(RunQuery(privilege));
  EXPECT_NE(privilege->GetHtml().Find("Day trading"), -1);
  {
    // The privileges of today: the date, then two zeros.
    const auto asked = server_->Requests().back();
    ASSERT_EQ(asked.page, "efPrivilegeHtm");
    ASSERT_TRUE(asked.Param("p0").has_value());
    EXPECT_EQ(asked.Param("p0")->size(), 8u) << "YYYYMMDD";
    EXPECT_EQ(asked.Param("p1").value_or(""), "0");
    EXPECT_EQ(asked.Param("p2").value_or(""), "0");
  }
  // Without the connection the day's report stays on screen; the privileges go.
  report->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_NE(report->GetHtml().Find("TXFA7"), -1);
  privilege->SetTradeService(DealMgr()->GetActServiceTSID(), FALSE);
  EXPECT_EQ(privilege->GetHtml(), "");

  // The futures rows go out on the edition's road: a row without a price stops the send.
  StockMgrStop();  // no quotes here: the contracts are the books'
  int forms = 0;
  DealMgr()->SetOrderConfirm([&forms](CWnd*, const CString&) {
    ++forms;
    return IDYES;
  });
  auto* multi = MakeView<CViewBrevTradeMFutOpt>();
  EXPECT_EQ(multi->GetTradeBar().GetTrade(), 1);
  const size_t before = books.Query("SELECT oid FROM fut_orders", {}).size();
  auto futOrder = [](double price) {
    COrder o;
    o.DealType = 1;
    o.ProdID = "TXFA7";
    o.BS = 'B';
    o.PT = 0;
    o.Price = price;
    o.Vol = 1;
    o.AccDeal = "F01-A123";
    return o;
  };
  ASSERT_TRUE(multi->LoadOrders({futOrder(22000), futOrder(0)}));
  EXPECT_EQ(multi->SendCheckedOrders(), 0);
  EXPECT_EQ(books.Query("SELECT oid FROM fut_orders", {}).size(), before) << "nothing goes out";
  multi->GetRow(0)->GetOrder()->Price = 21990;
  EXPECT_EQ(multi->SendCheckedOrders(), 2);
  EXPECT_EQ(books.Query("SELECT oid FROM fut_orders", {}).size(), before + 2);
  EXPECT_EQ(forms, 1) << "one confirmation for the rows sent together";
  EXPECT_TRUE(messages_.empty());
}

// A contract the quotes know is named as the quotes name it; one they do not know, or a code
// of a stock's kind, keeps the service's name.
TEST_F(EditionFutOptViews, AContractIsNamedAsTheQuotesKnowIt) {
  StockMgrStop();
  CHalpTestSource src;
  src.AddSymbol("FITXA7.TF", "TX01", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2200000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  CString name, strike = "x";
  EXPECT_TRUE(COrderUtil::GetTFXInfo("TXFA7", 1, &name, &strike));
  EXPECT_EQ(name, "TX01");
  EXPECT_EQ(strike, "") << "a futures code carries no strike";
  EXPECT_EQ(BrevContractInfo("TXFA7", "service name", 1).name, "TX01");
  EXPECT_EQ(BrevContractInfo("TXFA7", "service name", 0).name, "service name") << "a stock's kind is not a contract";
  EXPECT_EQ(BrevContractInfo("TXFC7", "service name", 1).name, "service name") << "a month the quotes do not list";
  EXPECT_FALSE(COrderUtil::GetTFXInfo("TXFC7", 1, &name, nullptr));
  EXPECT_EQ(name, "");
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// A pair's price column is its legs' spread by their sides and follows either leg's quote; a
// combination's column is its own price, and only a notice of its combined product refreshes it.
TEST_F(EditionFutOptViews, AFuturesPairShowsItsLegsSpreadAndACombinationOnlyItsOwnQuote) {
  auto last = [](const COrder& leg) { return leg.ProdID == "TXFA7" ? 22000.0 : leg.ProdID == "TXFB7" ? 22050.0 : 0.0; };
  const struct {
    const char* what;
    int tt, kind, side, firstSide, secondSide;
    const char* second;
    double price, shown;
  } rows[] = {
      {"a pair, legs on both sides", 8, 3, 'S', 'S', 'B', "TXFB7", 0, 50},
      {"a pair whose first leg's side is the order's", 8, 6, 'S', 0, 'B', "TXFB7", 0, 50},
      {"a pair, legs on one side", 8, 3, 'B', 'B', 'B', "TXFB7", 0, 44050},
      {"a pair whose second leg has no price", 8, 3, 'B', 'B', 'S', "TXFC7", 0, 0},
      {"a combination shows its own price", 10, 3, 'B', 'B', 'S', "TXFB7", 48, 48},
      {"a single contract its current price", 5, 1, 'B', 0, 0, "", 17000, 22000},
  };
  for (const auto& r : rows) {
    COrder o;
    o.TT = r.tt;
    o.DealType = r.kind;
    o.BS = r.side;
    o.ProdID = "TXFA7";
    o.ProdID2 = r.second;
    o.QtyAry[0] = r.firstSide;
    o.QtyAry[5] = r.secondSide;
    o.Price = r.price;
    EXPECT_NEAR(CViewBrevTradeMFutOpt::SpreadPriceOf(o, last), r.shown, 1e-6) << r.what;
  }
  COrder pair, combination, single;
  pair.TT = 8;
  pair.DealType = 3;
  pair.BS = pair.QtyAry[0] = 'S';
  pair.QtyAry[5] = 'B';
  pair.ProdID = "TXFA7";
  pair.ProdID2 = "TXFB7";
  pair.Vol = 1;
  pair.AccDeal = "F01-A123";
  combination = pair;
  combination.TT = 10;
  combination.Price = 48;
  single = pair;
  single.TT = 5;
  single.DealType = 1;
  single.ProdID2.Empty();
  const struct {
    const COrder* order;
    const char* quote;
    BOOL allowed;
  } notices[] = {{&combination, "FITXA7.TF", FALSE}, {&combination, "FITXB7.TF", FALSE}, {&combination, "TXFA7/TXFB7", TRUE},
                 {&pair, "FITXA7.TF", TRUE},         {&pair, "FITXB7.TF", TRUE},         {&pair, "FITXC7.TF", FALSE},
                 {&single, "FITXA7.TF", TRUE},       {&single, "FITXB7.TF", FALSE},      {&single, "", FALSE}};
  for (const auto& n : notices)
    EXPECT_EQ(CViewBrevTradeMFutOpt::IsSymbolAllowed(*n.order, n.quote), n.allowed) << n.order->TT << " " << n.quote;

  // On the grid, with the quotes of both months.
  StockMgrStop();
  CHalpTestSource src;
  const int near = src.AddSymbol("FITXA7.TF", "TX01", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2200000);
  const int far = src.AddSymbol("FITXB7.TF", "TX02", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2205000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CStockMgr2* quotes = StockMgrStart();
  ASSERT_TRUE(quotes->Create(nullptr, TRUE) && quotes->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  ASSERT_TRUE(view->AddOrder(new COrder(pair)));
  ASSERT_TRUE(view->AddOrder(new COrder(combination)));
  auto shown = [&](int row) { return CString(view->GetRow(row)->GetItem(CBrevFutOptTradeRec::kCurrent)->GetCaption(nullptr)); };
  EXPECT_TRUE(PumpUntil([&] { return shown(1) == "50"; })) << "the far month less the near one: " << shown(1).GetString();
  EXPECT_EQ(shown(0), "48");
  src.Deal(far, 93000, 2206000, 1);
  src.Deal(near, 93000, 2199000, 1);
  EXPECT_TRUE(PumpUntil([&] { return shown(1) == "70"; })) << shown(1).GetString();
  // The combination's price changes; a leg's notice leaves its column, its own product's shows it.
  view->GetRow(0)->GetOrder()->Price = 49;
  view->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("FITXA7.TF"));
  EXPECT_EQ(shown(0), "48");
  view->SendMessage(WM_STOCKMGR2_QUOTE, 3, reinterpret_cast<LPARAM>("TXFA7/TXFB7"));
  EXPECT_EQ(shown(0), "49");
  view->DestroyWindow();
  StockMgrStop();
  HalpSetDataSource(nullptr);
  HalpFini();
}

// A futures row carries its open/close and time in force as lists; a choice goes into the
// row's order, and a market order keeps only IOC or FOK.
TEST_F(EditionFutOptViews, TheFuturesRowsChooseTheirOpenCloseAndTimeInForce) {
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CViewBrevTradeMFutOpt::kOffsetItem), nullptr);
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CViewBrevTradeMFutOpt::kCondItem), nullptr);
  COrder fut;
  fut.DealType = 1;
  fut.ProdID = "TXFA7";
  fut.BS = 'B';
  fut.Vol = 1;
  fut.Price = 18000;
  fut.AccDeal = "F01-A123";
  COrder market = fut;
  market.PT = 4;
  ASSERT_TRUE(view->AddOrder(new COrder(fut)));
  ASSERT_TRUE(view->AddOrder(new COrder(market)));
  CXTPReportRecord* marketRow = view->GetGrid()->GetRecords()->GetAt(0);
  CXTPReportRecord* limitRow = view->GetGrid()->GetRecords()->GetAt(1);
  auto choose = [](CXTPReportRecord* rec, int item, const CString& text) {
    static_cast<CXTPReportRecordItemText*>(rec->GetItem(item))->SetValue(text);
  };
  EXPECT_EQ(CString(limitRow->GetItem(CViewBrevTradeMFutOpt::kOffsetItem)->GetCaption(nullptr)), CViewBrevTradeMFutOpt::OffsetText(0));
  choose(limitRow, CViewBrevTradeMFutOpt::kOffsetItem, CViewBrevTradeMFutOpt::OffsetText(1));
  ASSERT_TRUE(view->ApplyChoice(limitRow, CViewBrevTradeMFutOpt::kOffsetItem));
  EXPECT_EQ(dynamic_cast<CStockTradeRec*>(limitRow)->GetOrder()->Offset, 1);
  choose(limitRow, CViewBrevTradeMFutOpt::kCondItem, CViewBrevTradeMFutOpt::CondText('F'));
  ASSERT_TRUE(view->ApplyChoice(limitRow, CViewBrevTradeMFutOpt::kCondItem));
  EXPECT_EQ(dynamic_cast<CStockTradeRec*>(limitRow)->GetOrder()->Cond, 'F');
  choose(marketRow, CViewBrevTradeMFutOpt::kCondItem, CViewBrevTradeMFutOpt::CondText('R'));
  ASSERT_TRUE(view->ApplyChoice(marketRow, CViewBrevTradeMFutOpt::kCondItem));
  EXPECT_EQ(dynamic_cast<CStockTradeRec*>(marketRow)->GetOrder()->Cond, 'I') << "no ROD at a market price";
  choose(limitRow, CViewBrevTradeMFutOpt::kOffsetItem, "x");
  EXPECT_FALSE(view->ApplyChoice(limitRow, CViewBrevTradeMFutOpt::kOffsetItem));

  // The price-for-all button puts every row at the market, with a time in force it keeps.
  CWnd* marketAll = view->GetDlgItem(kBrevMarketAllId);
  ASSERT_NE(marketAll, nullptr);
  CString caption;
  marketAll->GetWindowText(caption);
  EXPECT_EQ(caption, TradeString(37477));
  choose(limitRow, CViewBrevTradeMFutOpt::kCondItem, CViewBrevTradeMFutOpt::CondText('R'));
  ASSERT_TRUE(view->ApplyChoice(limitRow, CViewBrevTradeMFutOpt::kCondItem));
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kBrevMarketAllId, BN_CLICKED), reinterpret_cast<LPARAM>(marketAll->GetSafeHwnd()));
  for (CXTPReportRecord* rec : {limitRow, marketRow}) {
    const COrder* o = dynamic_cast<CStockTradeRec*>(rec)->GetOrder();
    EXPECT_EQ(o->PT, 4);
    EXPECT_DOUBLE_EQ(o->Price, 0);
    EXPECT_EQ(o->Cond, 'I') << "no ROD at a market price";
  }
}

// The day's futures orders name the contract and the strike in columns of their own; the contracts
// still working stay hidden under the ordered caption; the last text column is the order's source.
TEST_F(EditionFutOptViews, TheFuturesOrdersColumnsCarryTheirCaptions) {
  auto* view = MakeView<CViewBrevTFXQueryOrder>();
  const struct {
    int item;
    UINT caption;
    bool visible;
  } cases[] = {{5, 61034, true}, {6, 62168, true}, {7, 62167, true}, {10, 62202, true},
               {11, 62202, false}, {12, 61102, true}, {13, 61035, true}, {19, 61196, true}};
  for (const auto& c : cases) {
    CXTPReportColumn* col = view->GetGrid()->GetColumns()->Find(c.item);
    ASSERT_NE(col, nullptr) << c.item;
    EXPECT_EQ(std::string(col->GetCaption()), std::string(TradeString(c.caption))) << c.item;
    EXPECT_EQ(col->IsVisible() != FALSE, c.visible) << c.item;
  }
}

// The open-interest grid keeps the price now and the last price with its rows but never shows
// them, before any answer too.
TEST_F(EditionFutOptViews, TheOpenInterestGridHidesItsLivePriceColumnsFromTheStart) {
  auto* oi = MakeView<CViewBrevFutOptTFXQueryOI>();
  ASSERT_EQ(oi->GetGrid()->GetRecords()->GetCount(), 0);
  for (int item : {13, 17}) EXPECT_FALSE(oi->GetGrid()->GetColumns()->Find(item)->IsVisible()) << "column " << item;
  // The account column only where the combo offers more than one account, before any answer too.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(oi->GetGrid()->GetColumns()->Find(2)->IsVisible() != FALSE, oi->GetAccountCombo().GetCount() > 1) << round;
    oi->SetTradeService("BRK", TRUE);
  }
}

// The open-interest kind combo offers every kind, futures and options, in that order, the first chosen;
// each entry carries the trade kind the request names.
TEST_F(EditionFutOptViews, TheOpenInterestKindsAreAllFuturesAndOptions) {
  auto* oi = MakeView<CViewBrevFutOptTFXQueryOI>();
  CComboBox& kinds = oi->GetFilters().m_kind;
  const struct {
    UINT text;
    DWORD_PTR kind;
  } entries[] = {{37293, 7}, {37150, 5}, {37151, 6}};
  ASSERT_EQ(kinds.GetCount(), 3);
  EXPECT_EQ(kinds.GetCurSel(), 0);
  for (int i = 0; i < 3; ++i) {
    CString text;
    kinds.GetLBText(i, text);
    EXPECT_EQ(std::string(text), std::string(TradeString(entries[i].text))) << i;
    EXPECT_FALSE(text.IsEmpty()) << entries[i].text;
    EXPECT_EQ(kinds.GetItemData(i), entries[i].kind) << i;
  }
  // The layout's trade type names the view by its own title, which the proxy options no longer use.
  oi->SetTitleText("left over");
  oi->SetTradeType(1);
  EXPECT_EQ(oi->GetTitleText(), TradeString(37322));
  EXPECT_EQ(oi->GetTradeType(), 1);
}

// A price typed over a market row makes it a limit: its time in force turns from IOC to ROD and
// the list offers ROD again.
TEST_F(EditionFutOptViews, APriceTypedOverAMarketRowTakesTheLimitTimeInForce) {
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  COrder market;
  market.DealType = 1;
  market.ProdID = "TXFA7";
  market.BS = 'B';
  market.Vol = 1;
  market.PT = 4;
  market.Cond = 'I';
  market.AccDeal = "F01-A123";
  ASSERT_TRUE(view->AddOrder(new COrder(market)));
  COrderEntryRec* row = view->GetRow(0);
  const int item = CBrevFutOptTradeRec::kPrice;
  row->GetItem(item)->OnEditChanged(nullptr, "18000");
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = view->GetGrid()->GetSafeHwnd();
  nm.hdr.idFrom = kMultiGridId;
  nm.hdr.code = XTP_NM_REPORT_VALUECHANGED;
  view->GetGrid()->Populate();
  nm.pRow = view->GetGrid()->GetRows()->GetAt(0);
  nm.pColumn = view->GetGrid()->GetColumns()->Find(item);
  view->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&nm));
  const COrder& o = *view->GetRow(0)->GetOrder();
  EXPECT_EQ(o.PT, 0);
  EXPECT_DOUBLE_EQ(o.Price, 18000.0);
  EXPECT_EQ(o.Cond, 'R');
  EXPECT_EQ(CString(view->GetRow(0)->GetItem(CViewBrevTradeMFutOpt::kCondItem)->GetCaption(nullptr)), CViewBrevTradeMFutOpt::CondText('R'));
}

// A broker whose futures account type needs a certificate (withdrawals and their cancels go
// signed) and that names its currency.
class SignedWithdrawals : public EditionFutOptViews {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(accounttest::IssueSimCertificates()); }
  void SetUp() override {
    serviceInfo_ =
        "<CA Type='2' Require='1' CLSID='{BE728D04-7C9B-4863-92DF-434104020000}' Signer='A123456789' "
        "SignerKey='sim-holm-pin'/><ServiceInfo><Currency Code='TWD' Name='NT dollar'/></ServiceInfo>";
    EditionFutOptViews::SetUp();
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_, 500000, "BANK-9"));
  }
};

// The application and its cancel each carry the customer's signature.
TEST_F(SignedWithdrawals, AnApplicationAndItsCancelGoSigned) {
  auto* view = MakeView<CWithdrawProbe>();
  ASSERT_TRUE(RunBothSteps(view));
  ASSERT_EQ(Rows(view->GetAmountsGrid()), 1);
  EXPECT_EQ(Cell(view->GetAmountsGrid(), 0, 0), "NT dollar") << "the broker's name of the currency";
  TypeAmount(view, 0, "5000");
  const size_t before = server_->Requests().size();
  PressButton(view, view->GetAmountsGrid(), 0, 4, 6907);
  ASSERT_EQ(view->modes, std::vector<int>{2});
  EXPECT_EQ(view->shown, "");
  auto sent = [&](const char* page) {
    for (size_t i = before; i < server_->Requests().size(); ++i)
      if (server_->Requests()[i].page == page) return server_->Requests()[i];
    ADD_FAILURE() << page << " not asked";
    return server_->Requests().back();
  };
  const auto applied = sent("efWithdrawApply");
  EXPECT_TRUE(applied.Param("ca0").has_value()) << "signed";
  EXPECT_TRUE(applied.Param("ca2").has_value()) << "with the text signed";
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1 && Rows(view->GetGrid()) == 1; }));
  EXPECT_EQ(Cell(view->GetGrid(), 0, 10), "NT dollar");
  EXPECT_EQ(BrevCurrencyName("JPY"), "JPY") << "one the broker does not name";
  PressButton(view, view->GetGrid(), 0, 0, 6906);
  EXPECT_EQ(view->modes, (std::vector<int>{2, 1}));
  EXPECT_EQ(view->shown, "");
  const auto cancelled = sent("efWithdrawCancel");
  EXPECT_TRUE(cancelled.Param("ca0").has_value()) << "signed";
  EXPECT_TRUE(cancelled.Param("ca2").has_value()) << "with the text signed";
  // The texts the signatures cover name what is asked.
  BrevWithdrawItem asked;
  asked.strCurrency = "TWD";
  asked.dAmount = 5000;
  asked.strBankCode = "812";
  asked.strBankAccount = "BANK-9";
  EXPECT_EQ(WithdrawSignText(asked), "WITHDRAW|TWD|5000.00|812-BANK-9");
  EXPECT_EQ(WithdrawCancelSignText("17"), "WITHDRAWCANCEL|17");
}

// A broker that lets the buy/sell report of footer 7101 reach one month back.
class EditionReportHistory : public EditionFutOptViews {
 protected:
  void SetUp() override {
    serviceInfo_ = "<ServiceInfo><View Id='7101' F1='1'/></ServiceInfo>";
    EditionFutOptViews::SetUp();
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  }
  size_t Asked() const {
    size_t n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "efBuySellReportHtm" ? 1 : 0;
    return n;
  }
};

// A day before the broker's history limit cannot be chosen and asks nothing; a day within it
// asks for the report.
TEST_F(EditionReportHistory, ADayBeforeTheHistoryLimitAsksNothing) {
  auto* report = MakeView<CBrevViewFutOptTFXBuySellReport>(7101);
  const long day = report->GetStartDate();  // the market's day
  // The pickers reach one month back: an older day cannot be chosen, and nothing is asked.
  EXPECT_FALSE(report->SetDateRange(20200106, 20200106));
  EXPECT_EQ(Asked(), 0u);
  ASSERT_TRUE(report->SetDateRange(day, day));
  messages_.clear();
  report->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  EXPECT_TRUE(PumpUntil([&] { return report->GetPendingCount() == 0 && Asked() == 1; }));
  EXPECT_TRUE(messages_.empty());
}

// A service whose order defaults ask for the automatic open/close.
class EditionAutomaticOffset : public EditionFutOptViews {
 protected:
  void SetUp() override {
    serviceInfo_ = "<ServiceInfo><TradeDefault Values='78,0,0,0,1'/></ServiceInfo>";
    EditionFutOptViews::SetUp();
  }
};

// A futures row's open/close is then a check box: checked the automatic code 3, clear a day
// trade (2); an options row keeps its list.
TEST_F(EditionAutomaticOffset, AFuturesRowsOpenCloseIsTheAutomaticCheckBox) {
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  COrder fut;
  fut.DealType = 1;
  fut.ProdID = "TXFA7";
  fut.BS = 'B';
  fut.Vol = 1;
  fut.Price = 18000;
  fut.AccDeal = "F01-A123";
  COrder option = fut;
  option.DealType = 2;
  option.ProdID = "TXO18000A7";
  ASSERT_TRUE(view->AddOrder(new COrder(option)));
  ASSERT_TRUE(view->AddOrder(new COrder(fut)));
  CXTPReportRecord* futRow = view->GetGrid()->GetRecords()->GetAt(0);
  CXTPReportRecord* optionRow = view->GetGrid()->GetRecords()->GetAt(1);
  auto* box = dynamic_cast<CLombKeyedTextItem*>(futRow->GetItem(CViewBrevTradeMFutOpt::kOffsetItem));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsChecked());
  EXPECT_EQ(dynamic_cast<CLombKeyedTextItem*>(optionRow->GetItem(CViewBrevTradeMFutOpt::kOffsetItem)), nullptr);
  view->GetGrid()->Populate();
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = view->GetGrid()->GetSafeHwnd();
  nm.hdr.idFrom = kMultiGridId;
  nm.hdr.code = kNotifyCellChanged;
  nm.pRow = view->GetGrid()->GetRows()->GetAt(0);
  ASSERT_NE(nm.pRow, nullptr);
  ASSERT_EQ(nm.pRow->GetRecord(), futRow);
  nm.pColumn = view->GetGrid()->GetColumns()->Find(CViewBrevTradeMFutOpt::kOffsetItem);
  nm.pItem = box;
  for (const BOOL checked : {TRUE, FALSE}) {
    box->SetChecked(checked);
    view->SendMessage(WM_NOTIFY, kMultiGridId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(dynamic_cast<CStockTradeRec*>(futRow)->GetOrder()->Offset, checked ? 3 : 2);
  }
}

// A futures row's own buttons: send takes that row alone on the edition's road, delete asks
// first; the account list holds the futures accounts, and the time in force follows the price.
TEST_F(EditionFutOptViews, AFuturesRowsButtonsSendOrDeleteItAlone) {
  const struct {
    int cond, priceType, tradeType, after;
  } conds[] = {{'R', 4, 0, 'I'}, {'F', 4, 0, 'I'}, {'I', 4, 0, 'I'}, {'R', 24, 0, 'I'}, {'I', 0, 0, 'R'},
               {'F', 0, 0, 'F'}, {'R', 0, 0, 'R'}, {'I', 0, 8, 'I'}, {'F', 4, 8, 'F'}};
  for (const auto& c : conds)
    EXPECT_EQ(CViewBrevTradeMFutOpt::CondForPriceType(c.cond, c.priceType, c.tradeType), c.after)
        << char(c.cond) << c.priceType << ' ' << c.tradeType;

  COrder option;
  option.DealType = 2;
  COrder future;
  future.DealType = 1;
  EXPECT_EQ(CViewBrevTradeMFutOpt::OffsetChoices(future, 0), (std::vector<int>{0, 1, 3})) << "futures take no mask";
  EXPECT_EQ(CViewBrevTradeMFutOpt::OffsetChoices(option), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(CViewBrevTradeMFutOpt::OffsetChoices(option, 8 | 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(CViewBrevTradeMFutOpt::CondChoices(4), (std::vector<int>{'I', 'F'}));
  EXPECT_EQ(CViewBrevTradeMFutOpt::CondChoices(0), (std::vector<int>{'R', 'I', 'F'}));
  EXPECT_EQ(CViewBrevTradeMFutOpt::CondChoices(0, 8), (std::vector<int>{'I', 'F'})) << "a pair lists no ROD";

  StockMgrStop();  // no quotes here: the contracts are the books'
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
  int asked = 0;
  CViewTrade::SetMessageSink([&asked](CWnd*, const CString&, UINT) {
    ++asked;
    return IDYES;
  });
  auto* view = MakeView<CViewBrevTradeMFutOpt>();
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CBrevStockTradeRec::kButtons), nullptr);
  ASSERT_NE(view->GetGrid()->GetColumns()->Find(CBrevFutOptTradeRec::kCurrent), nullptr);
  COrder fut;
  fut.DealType = 1;
  fut.ProdID = "TXFA7";
  fut.BS = 'S';
  fut.Vol = 2;
  fut.Price = 21990;
  fut.AccDeal = "F01-A123";
  EXPECT_EQ(CViewBrevTradeM::AccountsFor(fut), std::vector<CString>{"F01-A123"});
  COrder noPrice = fut;
  noPrice.Price = 0;
  COrder stock;
  stock.ProdID = "2330";
  EXPECT_FALSE(view->AddOrder(new COrder(stock))) << "a stock order is not this grid's";
  ASSERT_TRUE(view->LoadOrders({fut, noPrice}));
  ASSERT_EQ(view->GetRowCount(), 2);
  // Each row lists its own choices (a limit row: ROD, IOC, FOK).
  CXTPReportRecordItem* cond = view->GetRow(0)->GetItem(CViewBrevTradeMFutOpt::kCondItem);
  ASSERT_NE(cond, nullptr);
  ASSERT_NE(cond->GetEditOptions(nullptr), nullptr);
  EXPECT_EQ(cond->GetEditOptions(nullptr)->GetConstraints()->GetCount(), 3);
  auto* buttons = dynamic_cast<CLombButtonsItem*>(view->GetRow(0)->GetItem(CBrevStockTradeRec::kButtons));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->GetButtonCount(), 2);
  const size_t before = books.Query("SELECT oid FROM fut_orders", {}).size();
  // The row without a price is refused alone, and stays.
  COrderEntryRec* unpriced = view->GetRow(0)->GetOrder()->Price == 0 ? view->GetRow(0) : view->GetRow(1);
  EXPECT_FALSE(view->RunRowCommand(unpriced, CBrevStockTradeRec::kCmdSendRow));
  EXPECT_EQ(view->GetRowCount(), 2);
  EXPECT_FALSE(unpriced->GetStatus().IsEmpty());
  EXPECT_EQ(asked, 1) << "the refusal is said";
  COrderEntryRec* priced = unpriced == view->GetRow(0) ? view->GetRow(1) : view->GetRow(0);
  ASSERT_TRUE(view->RunRowCommand(priced, CBrevStockTradeRec::kCmdSendRow));
  const auto booked = books.Query("SELECT qoriginal, bs FROM fut_orders", {});
  ASSERT_EQ(booked.size(), before + 1) << "that row alone";
  EXPECT_EQ(booked.back().at("qoriginal"), "2");
  ASSERT_EQ(view->GetRowCount(), 1) << "a sent row leaves the grid";
  asked = 0;
  ASSERT_TRUE(view->RunRowCommand(view->GetRow(0), CBrevStockTradeRec::kCmdDeleteRow));
  EXPECT_EQ(asked, 1) << "the delete asked first";
  EXPECT_EQ(view->GetRowCount(), 0);
  CViewTrade::SetMessageSink(nullptr);
}

// A futures spread from the futures form is one row: both legs in its symbol, the pair's price,
// and it goes out as one two-leg order.
TEST_F(EditionFutOptViews, ASpreadFromTheFormIsOneRowAndGoesOutWithBothLegs) {
  StockMgrStop();  // no quotes here: the contracts are the books'
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  books.AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
  books.AddContract("TXFB7", "TXF02", "0", 22050, 200, 100000);
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
  // The grid's own bar comes from the trade pane's layout, as on the trade desktop.
  auto* desk = new tradetest::CLayoutFrame;
  ASSERT_TRUE(desk->Create(nullptr, "Desk", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 500)));
  auto* view = new CViewBrevTradeMFutOpt;
  views_.emplace_back(view);
  view->SetOwner(frame_);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1380, 460), desk, 59648));
  view->SendMessage(WM_INITIALUPDATE, 0, 0);
  auto* form = dynamic_cast<CTradeBarFutOpt*>(view->GetTradeBar().GetActiveForm());
  ASSERT_NE(form, nullptr);
  form->SetFieldText(CTradeBarFutOpt::kIdAccount, "F01-A123");
  form->SetFieldText(CTradeBarFutOpt::kIdContract, "txfa7/TXFB7");
  form->SetFieldText(CTradeBarFutOpt::kIdPrice, "50");
  form->SetFieldText(CTradeBarFutOpt::kIdQuantity, "2");
  form->SetSide('B');
  COrder built;
  form->BuildOrder(&built);
  EXPECT_EQ(built.DealType, 6);
  EXPECT_STREQ(built.ProdID, "TXFA7");
  EXPECT_STREQ(built.ProdID2, "TXFB7");
  EXPECT_EQ(built.SecondBS(), 'S') << "the second month is sold";
  ASSERT_TRUE(view->AddOrder(new COrder(built)));
  ASSERT_EQ(view->GetRowCount(), 1);
  EXPECT_NE(CString(view->GetRow(0)->GetItem(CBrevFutOptTradeRec::kSymbol)->GetCaption(nullptr)).Find("TXFB7"), -1);
  // The same pair with one contract twice is refused by the field checks.
  COrder same = built;
  same.ProdID2 = same.ProdID;
  EXPECT_EQ(CheckFutOptOrderFields(same, nullptr).field, OrderField::Symbol);
  EXPECT_EQ(view->SendCheckedOrders(), 1);
  const auto booked = books.Query("SELECT comm, bs, comm2, bs2, qoriginal FROM fut_orders", {});
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0].at("comm"), "TXFA7");
  EXPECT_EQ(booked[0].at("comm2"), "TXFB7");
  EXPECT_EQ(booked[0].at("qoriginal"), "2");
  desk->DestroyWindow();
}

TEST_F(EditionFutOptViews, AWithdrawalIsConfirmedSentAndTheViewAsksAgain) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_, 500000, "BANK-9"));
  auto* view = MakeView<CWithdrawProbe>();
  // A user's query: the bank accounts and amounts, then the applications without a second click.
  ASSERT_TRUE(RunBothSteps(view));
  EXPECT_EQ(view->GetBankAccounts().size(), 1u);
  CLombReportCtrl* amounts = view->GetAmountsGrid();
  ASSERT_EQ(Rows(amounts), 1);
  EXPECT_EQ(Cell(amounts, 0, 0), "TWD");
  CString withdrawable;
  withdrawable.Format("%.0f", books.Withdrawable("A123"));
  EXPECT_EQ(Cell(amounts, 0, 1), COrderUtil::ConvertNumber(withdrawable, -1));
  EXPECT_EQ(Cell(amounts, 0, 3), "812-BANK-9");
  EXPECT_EQ(messages_, std::vector<std::string>{}) << "rows came: no no-data message";

  TypeAmount(view, 0, "12000");
  PressButton(view, amounts, 0, 4, 6907);
  ASSERT_EQ(view->modes, std::vector<int>{2});
  EXPECT_NE(view->prompts[0].Find("12,000"), -1) << view->prompts[0].GetString();
  EXPECT_NE(view->prompts[0].Find("812-BANK-9"), -1);
  const auto applied = books.Query("SELECT amount FROM fut_withdrawals WHERE aid = 'A123'", {});
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_DOUBLE_EQ(std::atof(applied[0].at("amount").c_str()), 12000);
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1 && Rows(grid) == 1; }))
      << "asked again after the dialog";
  EXPECT_EQ(Cell(grid, 0, 8), "12,000");
  EXPECT_EQ(Cell(grid, 0, 10), "TWD");
  EXPECT_EQ(Cell(grid, 0, 3).GetLength(), 16) << "YYYY/MM/DD HH:MM: " << Cell(grid, 0, 3).GetString();
  EXPECT_EQ(Cell(grid, 0, 4) + " " + Cell(grid, 0, 5), Cell(grid, 0, 3) + Cell(grid, 0, 5).Mid(5)) << "the date and the time apart";
  EXPECT_EQ(Cell(grid, 0, 1), "A123");
  EXPECT_EQ(Cell(grid, 0, 2), "812-BANK-9") << "the currency's registered account";
  EXPECT_EQ(Cell(grid, 0, 9), TradeString(61337));

  // More than can be withdrawn, for all: the refusal in one message, a line per currency.
  TypeAmount(view, 0, "10000000");
  messages_.clear();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CViewBrevFutOptPanApply::kApplyAllId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(view->GetApplyAllButton().GetSafeHwnd()));
  ASSERT_EQ(view->modes, (std::vector<int>{2, 3}));
  ASSERT_EQ(view->items.size(), 1u);
  EXPECT_DOUBLE_EQ(view->items[0].dAmount, 10000000);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("TWD - ", 0), 0u) << messages_[0];
  EXPECT_EQ(messages_[0].back(), '\n');
  EXPECT_EQ(books.Query("SELECT amount FROM fut_withdrawals WHERE aid = 'A123'", {}).size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1; }));

  // The waiting application's cancel button: confirmed, cancelled in the books, and the list
  // asked again, where the application has no button any more.
  const double before = books.Withdrawable("A123");
  ASSERT_EQ(Rows(grid), 1);
  ASSERT_EQ(dynamic_cast<CLombButtonsItem*>(grid->GetRecords()->GetAt(0)->GetItem(0))->GetButtonCount(), 1) << "a waiting application";
  PressButton(view, grid, 0, 0, 6906);
  ASSERT_EQ(view->modes.back(), 1);
  EXPECT_EQ(view->shown, "");
  const auto cancelled = books.Query("SELECT status FROM fut_withdrawals WHERE aid = 'A123'", {});
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].at("status"), "9");
  EXPECT_DOUBLE_EQ(books.Withdrawable("A123"), before + 12000);
  // The shown row is stale until the answer: a second cancel is the brokerage's to refuse, said
  // in the dialog.
  PressButton(view, grid, 0, 0, 6906);
  EXPECT_FALSE(view->shown.IsEmpty());
  EXPECT_TRUE(PumpUntil([&] {
    return view->GetPendingCount() == 0 && view->GetQueryMode() == 1 && Rows(grid) == 1 &&
           dynamic_cast<CLombButtonsItem*>(grid->GetRecords()->GetAt(0)->GetItem(0))->GetButtonCount() == 0;
  })) << "the list asked again";
  EXPECT_EQ(Cell(grid, 0, 9), "Cancelled") << "the brokerage's own text of the state";
  const size_t opened = view->modes.size();
  PressButton(view, grid, 0, 0, 6906);
  EXPECT_EQ(view->modes.size(), opened) << "nothing to ask for an application that cannot be cancelled";

  // An answer that comes after the user chose another account is not shown.
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  tradetest::AddCustomerAccount(ts, 2, "F01-A124");
  ts->Release();
  view->SetTradeService(DealMgr()->GetActServiceTSID(), TRUE);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1; }));
  ASSERT_TRUE(view->SelectAccount("F01-A123", FALSE));
  ASSERT_TRUE(view->Query());
  ASSERT_TRUE(view->SelectAccount("F01-A124", FALSE));
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0 && view->GetQueryMode() == 1; }));
  EXPECT_EQ(Rows(amounts), 0);
  EXPECT_EQ(Rows(grid), 0);
  ASSERT_TRUE(view->SelectAccount("F01-A123", FALSE));
  ASSERT_TRUE(RunBothSteps(view));
  EXPECT_EQ(Rows(amounts), 1);
  EXPECT_EQ(Rows(grid), 1);
}

// The desktop keeps the last answers: the view made again there shows them at once, for their
// account, and its own query then replaces them.
TEST_F(EditionFutOptViews, AWithdrawalViewMadeAgainShowsTheKeptAnswersUntilItsOwn) {
  sim::BrokerageFuturesLedger& books = server_->FuturesLedger();
  ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_, 500000, "BANK-9"));
  auto* first = MakeView<CWithdrawProbe>();
  ASSERT_TRUE(RunBothSteps(first));
  TypeAmount(first, 0, "12000");
  PressButton(first, first->GetAmountsGrid(), 0, 4, 6907);
  ASSERT_TRUE(PumpUntil([&] { return first->GetPendingCount() == 0 && first->GetQueryMode() == 1 && Rows(first->GetGrid()) == 1; }));
  // A second application the kept answer does not know of.
  ASSERT_TRUE(books.Withdraw("A123", "TWD", "500").ok());

  auto* again = MakeView<CWithdrawProbe>();
  EXPECT_EQ(again->GetQueryMode(), 1) << "the next query starts with the amounts";
  EXPECT_EQ(again->GetRequestAccount(), "F01-A123");
  EXPECT_EQ(again->GetBankAccounts().size(), 1u);
  ASSERT_EQ(Rows(again->GetAmountsGrid()), 1);
  EXPECT_EQ(Cell(again->GetAmountsGrid(), 0, 0), "TWD");
  EXPECT_EQ(Cell(again->GetAmountsGrid(), 0, 3), "812-BANK-9");
  ASSERT_EQ(Rows(again->GetGrid()), 1) << "the kept applications, before any answer";
  EXPECT_EQ(Cell(again->GetGrid(), 0, 8), "12,000");
  EXPECT_EQ(messages_, std::vector<std::string>{});
  ASSERT_TRUE(PumpUntil([&] { return again->GetPendingCount() == 0 && again->GetQueryMode() == 1 && Rows(again->GetGrid()) == 2; }))
      << "its own answer follows";

  // A kept document that no longer reads, or without the pair it answers, gives no result.
  for (const auto& [name, xml] : std::vector<std::pair<const char*, const char*>>{
           {"TFXQueryWithdraw", "<Result"}, {"TFXQueryWithdraw", "<Other/>"}, {"", "<Result Code='0'/>"}})
    EXPECT_EQ(YorvPCreateResult(name, xml), nullptr) << name << " " << xml;
}

// The broker gives the privilege view of footer 7001 a refresh period and the one of 7002 none.
class EditionPrivilegeRefresh : public accounttest::AccountViewTest {
 protected:
  void SetUp() override {
    serviceInfo_ = "<ServiceInfo><View Id='7001' F3='30'/></ServiceInfo>";
    ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400));
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  }
  size_t Asked() const {
    size_t n = 0;
    for (const auto& r : server_->Requests()) n += r.page == "efPrivilegeHtm" ? 1 : 0;
    return n;
  }
};

// With a period the page is asked for again on the tick after something changed, and on a
// re-query; without one only the user asks. A hidden tab's timer stops; a disconnect empties the
// page.
TEST_F(EditionPrivilegeRefresh, ThePageRefreshesOnTheTickAfterAChangeOnlyWithAPeriod) {
  auto* timed = MakeView<CBrevViewFutOptTFXQueryPrivilege>(7001);
  auto* plain = MakeView<CBrevViewFutOptTFXQueryPrivilege>(7002);
  EXPECT_EQ(timed->GetAutoRefreshSeconds(), 30);
  EXPECT_EQ(plain->GetAutoRefreshSeconds(), -1);
  const CString service = DealMgr()->GetActServiceTSID();
  for (CBrevViewFutOptTFXQueryPrivilege* view : {timed, plain}) {
    view->SetTradeService(service, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  }
  EXPECT_TRUE(timed->IsRefreshing());
  EXPECT_FALSE(plain->IsRefreshing());

  size_t asked = Asked();
  plain->SendMessage(WM_TRADE_REQUERY, 0, 0);
  usertest::Pump();
  EXPECT_EQ(Asked(), asked) << "no period: a re-query asks nothing";
  timed->SendMessage(WM_TRADE_REQUERY, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return Asked() > asked && timed->GetPendingCount() == 0; }));

  frame_->active = timed;
  timed->SendMessage(WM_STOCKMGR2_QUOTE, 5, reinterpret_cast<LPARAM>("NOTLISTED.TF"));
  EXPECT_FALSE(timed->HasChanged()) << "a symbol outside the account's lists";
  asked = Asked();
  timed->SendMessage(WM_TIMER, CBrevViewFutOptTFXQueryPrivilege::kRefreshTimerId, 0);
  usertest::Pump();
  EXPECT_EQ(Asked(), asked) << "nothing changed: the tick asks nothing";
  timed->SendMessage(WM_STOCKMGR2_SERVICE, 8, 0);
  EXPECT_TRUE(timed->HasChanged()) << "the symbol lists changed";
  timed->SendMessage(WM_TIMER, CBrevViewFutOptTFXQueryPrivilege::kRefreshTimerId, 0);
  EXPECT_FALSE(timed->HasChanged());
  EXPECT_TRUE(PumpUntil([&] { return Asked() > asked && timed->GetPendingCount() == 0; }));

  frame_->active = plain;
  timed->SendMessage(WM_TIMER, CBrevViewFutOptTFXQueryPrivilege::kRefreshTimerId, 0);
  EXPECT_FALSE(timed->IsRefreshing()) << "another tab: the timer stops";
  timed->SetTradeService(service, FALSE);
  EXPECT_EQ(timed->GetHtml(), "");
  EXPECT_FALSE(timed->IsRefreshing());
}

// The user's query broadcasts a re-query: the selected tab asks again, the sender does not; a
// broadcast of another kind asks nothing.
TEST_F(EditionPrivilegeRefresh, AUsersQueryHasTheSelectedTabAskAgain) {
  auto* sender = MakeView<CBrevViewFutOptTFXQueryPrivilege>(7001);
  auto* other = MakeView<CBrevViewFutOptTFXQueryPrivilege>(7001);
  const CString service = DealMgr()->GetActServiceTSID();
  for (CBrevViewFutOptTFXQueryPrivilege* view : {sender, other}) {
    view->SetTradeService(service, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  }
  usertest::Pump();
  frame_->active = other;
  const size_t asked = Asked();
  sender->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  EXPECT_TRUE(PumpUntil([&] { return Asked() == asked + 2 && other->GetPendingCount() == 0; }));
  usertest::Pump();
  EXPECT_EQ(Asked(), asked + 2) << "the sender does not ask itself again";
  other->SendMessage(WM_TRADE_REQUERY, reinterpret_cast<WPARAM>(sender->GetSafeHwnd()), 3);
  usertest::Pump();
  EXPECT_EQ(Asked(), asked + 2) << "another kind's broadcast";
  frame_->active = nullptr;
}

}  // namespace
