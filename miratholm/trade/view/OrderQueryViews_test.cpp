// The order views against the brokerage double: their filters, a row's link to the service's
// message, the error box's questions and the futures order rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/view/CViewBookRate.h"
#include "miratholm/trade/view/CViewBookStock.h"
#include "miratholm/trade/view/CViewMatch.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "platform/win32/date_testutil.h"
#include "platform/display/display.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewLuskHKTradeM.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/view/CReportSummaryTable.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "miratholm/trade/view/CUnGainsDetailDlg.h"
#include "miratholm/trade/view/CAvgCostDlg.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace {

using query_views_test::QueryViews;

// Three orders are booked: a filled cash buy, a working cash buy and an odd-lot sell. Each filter
// pair is then picked through the view's own combo handling, so the test covers the notification,
// the query it starts and the rows that come back.
TEST_F(QueryViews, TheOrderViewsFiltersListOneTradeTypeAndAllOrOnlyWorkingOrders) {
  // The quantity here is in board lots of 1,000 shares: "1" is listed as 2330/0/1000 and the "2"
  // below as 2317/0/2000. Filling 1000 therefore leaves nothing working.
  const long long filled = PlaceOrder("2330", "B", "1", "575");
  FillOrder(filled, 1000, 575.0);
  PlaceOrder("2317", "B", "2", "99");
  // The odd-lot order goes straight to the ledger with its own fields. Its quantity is in shares,
  // so "300" is listed as 2330/1/300.
  sim::LedgerOrderRequest odd;
  odd.aid = "A123";
  odd.tt = "1";
  odd.ot = "0";
  odd.bs = "S";
  odd.stock = "2330";
  odd.quantity = "300";
  odd.priceType = "L";
  odd.price = "580";
  ASSERT_TRUE(server_->Ledger().PlaceOrder(odd).ok());
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  // Each row becomes product/trade type/volume. Sorting makes the comparison independent of the
  // order in which the grid holds its records.
  auto listed = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < view->GetGrid()->GetRecords()->GetCount(); ++i) {
      const COrder& o = *dynamic_cast<CStockTradeRec*>(view->GetGrid()->GetRecords()->GetAt(i))->GetOrder();
      out.push_back(std::string(o.ProdID.GetString()) + "/" + std::to_string(o.TT) + "/" + std::to_string(o.Vol));
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  // SetCurSel changes the selection without telling the parent, so the CBN_SELCHANGE a user's pick
  // would raise is sent by hand. The view's pending count must drop to zero before the grid is
  // read, or the rows could still be those of the previous choice.
  auto choose = [&](CComboBox& box, int index) {
    box.SetCurSel(index);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
    return PumpUntil([&] { return view->GetPendingCount() == 0; });
  };
  // The first two cases differ by status alone: choosing 1 drops the filled 2330 order and keeps
  // the working 2317 one. The last case picks a trade type none of the three orders has, so the
  // list must be emptied rather than left with the previous case's row.
  const struct {
    int tradeType, status;
    std::vector<std::string> rows;
  } cases[] = {
      {0, 0, {"2317/0/2000", "2330/0/1000"}},
      {0, 1, {"2317/0/2000"}},
      {1, 0, {"2330/1/300"}},
      {2, 1, {}},
  };
  // One view serves all the cases and its filters carry over, so both combos are set each time and
  // the rows are compared only after the second choice has been answered.
  for (const auto& c : cases) {
    ASSERT_TRUE(choose(view->GetTradeTypeCombo(), c.tradeType));
    ASSERT_TRUE(choose(view->GetStatusCombo(), c.status));
    EXPECT_EQ(listed(), c.rows) << "trade type " << c.tradeType << ", status " << c.status;
  }
}

TEST_F(QueryViews, TheSingleFilterOrderViewListsEveryOrderOfItsTradeType) {
  FillOrder(PlaceOrder("2330", "B", "1", "575"), 1000, 575.0);
  PlaceOrder("2317", "B", "2", "99");
  // The view is found by a name string, so renaming the class or dropping its runtime registration
  // would still compile; this lookup is what catches it.
  CRuntimeClass* byName = CRuntimeClass::FromName("CViewQueryNext");
  ASSERT_NE(byName, nullptr) << "the trade screens make it by its name";
  auto* view = MakeView<CViewQueryNext>();
  EXPECT_EQ(view->GetTitleText(), TradeString(37309));
  EXPECT_FALSE(view->GetStatusCombo().IsWindowVisible());
  EXPECT_FALSE(view->GetStatusCombo().IsWindowEnabled());
  // Even with the hidden filter left on "working only", the filled order is listed.
  view->GetStatusCombo().SetCurSel(1);
  ASSERT_TRUE(RunQuery(view));
  EXPECT_EQ(view->GetGrid()->GetRecords()->GetCount(), 2);
  // Whatever its state, an order shows no working or filled quantity here; the rest stays.
  auto shown = [](CLombReportCtrl* grid, int item) {
    // A column that doesn't exist reads as not shown, so the false expectations below accept a
    // hidden column and an absent one alike.
    CXTPReportColumn* col = grid->GetColumns()->Find(item);
    return col != nullptr && col->IsVisible();
  };
  for (const auto& [item, visible] : {std::pair{6, true}, std::pair{7, true}, std::pair{8, false}, std::pair{9, false}, std::pair{10, true}})
    EXPECT_EQ(shown(view->GetGrid(), item), visible) << "stock column " << item;
  EXPECT_EQ(view->GetGrid()->GetColumns()->Find(6)->GetCaption(), TradeString(61012)) << "board lots ordered";
  auto* futures = new CViewQueryNext;
  // The trade type is set before the window exists, so this view is created and initialised as a
  // futures view. Further down the stock view is switched after creation instead, which covers the
  // other order.
  futures->SetTradeType(1);
  views_.emplace_back(futures);
  ASSERT_TRUE(futures->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 460), frame_, 59649));
  // The frame normally sends this message once a view is created. This view is created by hand, so
  // the test has to send it before looking at the columns.
  futures->SendMessage(WM_INITIALUPDATE, 0, 0);
  for (const auto& [item, visible] : {std::pair{10, true}, std::pair{11, false}, std::pair{12, false}, std::pair{13, true}})
    EXPECT_EQ(shown(futures->GetGrid(), item), visible) << "futures column " << item;
  // The title must follow the trade type at once, without another query.
  view->SetTradeType(1);
  EXPECT_EQ(view->GetTitleText(), TradeString(37310));
  // The query button and the five grid buttons are the toolkit's, in the theme's look with a
  // focus rectangle.
  EXPECT_EQ(view->GetQueryButton().GetXButtonStyle(), 0x1010u);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(view->GetGridButton(i).GetSafeHwnd(), nullptr) << i;
    EXPECT_EQ(view->GetGridButton(i).GetDlgCtrlID(), 750 + i);
    EXPECT_EQ(view->GetGridButton(i).GetXButtonStyle(), 0x1010u) << i;
  }
}

TEST_F(QueryViews, ARowsLinkShowsTheServicesMessageForItsOrder) {
  PlaceOrder("2330", "B", "1", "575");
  auto* view = MakeView<CViewStockOrders>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(grid->GetRecords()->GetCount(), 1);
  COrder* order = dynamic_cast<CStockTradeRec*>(grid->GetRecords()->GetAt(0))->GetOrder();
  // Builds the grid's hyperlink notification by hand and sends it to the view. SendMessage returns
  // only after the view has handled it, so the recorded messages can be checked right after a
  // click.
  auto click = [&](int link) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = static_cast<UINT>(XTP_NM_REPORT_HYPERLINK);
    nm.pRow = grid->GetRows()->GetAt(0);
    nm.nHyperlink = link;
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  };
  // The text is written into the very order the row's record hands out, so the click sees it
  // without a new query.
  order->StatusText = "Refused: no quota";
  click(0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], std::string("Refused: no quota\r\n") + TradeString(kStrOrderMessageHint).GetString());
  click(-1);  // the row, not its link
  order->StatusText.Empty();
  click(0);   // an order without a message
  // The count is still the one from the first click, so neither of the two clicks above opened a
  // box.
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(QueryViews, TheErrorBoxAsksForTheOrdersOwnCodeAndMessage) {
  ASSERT_NO_FATAL_FAILURE(AddFuturesAccount());
  const long long oid = PlaceOrder("2330", "B", "1", "575");
  // PlaceOrder returns the ledger's oid, but the box asks by order number, so the number is looked
  // up in the books first.
  const std::string stockNo =
      server_->Ledger().Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
  const std::string futuresNo = PlaceFutures("B", "1", "22005");
  // The expected text for an order the service does know: code 0 with an empty message, put
  // through the box's own formatter.
  const CString answered = CViewErrMsgBox::FormatText("0", "");
  // The stock question names the order's day: the books' today, or the day before.
  const int today = std::atoi(server_->Ledger().Today().c_str());
  // Taking off 86400 seconds moves the time back one day. The same order number then goes with a
  // date the books don't have it under.
  const std::time_t ordered = COrderUtil::ConvertTime(today, 93000), before = ordered - 86400;
  // Three outcomes are told apart: an answer gives formatted text, an unknown order gives empty
  // text, and a question that fails gives a failure text. The fourth row repeats the first row's
  // order number with only the day changed, which shows that the date is part of the question.
  const struct {
    const char* account;
    int dealType;
    std::string number;
    std::time_t when;
    CString text;
  } cases[] = {
      {"B01-A123", 0, stockNo, ordered, answered},
      {"F01-A123", 1, futuresNo, ordered, answered},
      {"F01-A123", 2, "ZZ999", ordered, ""},                              // no such futures order
      {"B01-A123", 0, stockNo, before, ""},                               // not that day's order
      {"B01-A123", 0, "ZZ999", ordered, ""},                              // the books know no such order
      {"B01-A123", 0, "", ordered, CViewErrMsgBox::FailureText(6)},       // nothing to ask by
      {"B01-NOBODY", 0, stockNo, ordered, CViewErrMsgBox::FailureText(3)},  // no such account
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number + " " + c.account);
    COrder order;
    order.AccDeal = c.account;
    order.DealType = c.dealType;
    order.OrderNo = c.number.c_str();
    order.OrderTime = c.when;
    // The box is given a pointer to the local order. The order is declared first, so it outlives
    // the box.
    CViewErrMsgBox box("BRK", &order, frame_);
    // Create makes the box modeless, which lets the test pump messages until the query ends.
    ASSERT_TRUE(box.Create(kErrMsgBoxDialog, frame_));
    ASSERT_TRUE(PumpUntil([&] { return !box.IsQuerying(); }));
    EXPECT_EQ(box.GetText(), c.text);
    CString shown;
    // The text is checked a second time in the control itself, since the box's stored text could
    // be right while the window shows something else.
    box.GetDlgItem(CViewErrMsgBox::kText)->GetWindowText(shown);
    EXPECT_EQ(shown, c.text);
    box.DestroyWindow();
  }
  EXPECT_TRUE(messages_.empty()) << "the box shows its own failures";
  EXPECT_EQ(CViewErrMsgBox::AnswerText(""), "");
  EXPECT_EQ(CViewErrMsgBox::AnswerText("<Info><Data></Data></Info>"), "");
}

// The stock question's five values and the futures question's fields, as the order gives them.
TEST(ErrorBoxQuestions, TheOrderGivesTheQuestionsValues) {
  const std::time_t when = COrderUtil::ConvertTime(20270104, 93000);
  // Against the plain first row, deal type 5 turns the first value to "1" and flag 0x2 turns the
  // second to "1", while flag 0x1 alone changes nothing. The fourth value joins the order number
  // and the order's date, as in 1,X0001-20270104. Without an order number there are no values at
  // all.
  const struct {
    int dealType;
    unsigned flags;
    const char* number;
    std::vector<CString> values;
  } stock[] = {
      {0, 0, "X0001", {"0", "0", "0", "1,X0001-20270104", "0"}},
      {5, 0, "X0002", {"1", "0", "0", "1,X0002-20270104", "0"}},
      {0, 0x2, "X0003", {"0", "1", "0", "1,X0003-20270104", "0"}},
      {0, 0x1, "X0004", {"0", "0", "0", "1,X0004-20270104", "0"}},
      {0, 0, "", {}},
  };
  for (const auto& c : stock) {
    COrder o;
    o.DealType = c.dealType;
    o.Flags = c.flags;
    o.OrderNo = c.number;
    o.OrderTime = when;
    EXPECT_EQ(CViewErrMsgBox::StockQueryValues(o), c.values) << c.number;
  }
  for (int kind : {1, 2, 3, 6}) {
    COrder o;
    o.DealType = kind;
    EXPECT_TRUE(CViewErrMsgBox::IsFutOptOrder(o)) << kind;
  }
  for (int kind : {0, 4, 5}) {
    COrder o;
    o.DealType = kind;
    EXPECT_FALSE(CViewErrMsgBox::IsFutOptOrder(o)) << kind;
  }
  COrder f;
  f.DealType = 1;
  // Both low flag bits are set, yet the question must carry 2, so the 0x1 bit doesn't get through.
  f.Flags = 0x3;
  f.OID = "F000123";
  // Forty characters go in and 31 must come out; reading the field as a C string below relies on
  // the terminator being there.
  f.OrderNo = CString('9', 40);  // longer than the field: cut, still terminated
  YorvP_TFX_QUERY_INFO info;
  CViewErrMsgBox::FutOptQueryInfo(f, &info);
  EXPECT_EQ(info.Flags, 2);
  EXPECT_EQ(info.TradeType, static_cast<int>(COrderUtil::Transform(0)));
  EXPECT_EQ(info.Refresh, 1);
  EXPECT_STREQ(info.Serial, "F000123");
  EXPECT_EQ(std::string(info.OrderNo), std::string(31, '9'));
  EXPECT_EQ(info.Reserved, 0);
}

}  // namespace

// A futures order's row names its market (an options spread is an options order) and the offset
// with each leg's side, one leg or two; a stock order keeps its kind and side.
TEST(OrderRows, AFuturesOrderShowsItsMarketOffsetAndEachLegsSide) {
  struct Case {
    int dealType, tt;
    const char* second;
    int bs, bs2, offset;
    CString kind, side;
  };
  // Deal types 1 and 6 read as futures, 2 and 3 as options. Offset 0 gives string 37276 and offset
  // 1 gives 37277. The third case thus reads as the 37276 text, the buy text, a slash and the sell
  // text. In the stock case trade type 1 adds the odd-lot mark to the side.
  const Case cases[] = {
      {1, 0, "", 'B', 0, 0, TradeString(kStrMarketFutures), TradeString(37276) + GetSideText('B')},
      {2, 0, "", 'S', 0, 1, TradeString(kStrMarketOptions), TradeString(37277) + GetSideText('S')},
      {3, 0, "TXO18100A7", 'B', 'S', 0, TradeString(kStrMarketOptions),
       TradeString(37276) + GetSideText('B') + "/" + GetSideText('S')},
      {6, 0, "TXFB7", 'S', 'B', 1, TradeString(kStrMarketFutures),
       TradeString(37277) + GetSideText('S') + "/" + GetSideText('B')},
      {0, 1, "", 'B', 0, 0, GetTradeTypeText(1), CString(ACP("買進(零股)"))},
  };
  for (const Case& c : cases) {
    auto* o = new COrder;
    o->DealType = c.dealType;
    o->TT = c.tt;
    o->ProdID = "TXFA7";
    o->ProdID2 = c.second;
    o->BS = c.bs;
    // The second leg's side has no field of its own on the order: it travels in QtyAry[5].
    o->QtyAry[5] = c.bs2;
    o->Offset = c.offset;
    o->Vol = 1;
    CStockQueryOrderRec row(FALSE, new CPtrArray, o, TRUE, nullptr);
    EXPECT_EQ(std::string(row.GetItem(5)->GetCaption(nullptr)), std::string(c.kind)) << c.dealType;
    EXPECT_EQ(std::string(row.GetItem(6)->GetCaption(nullptr)), std::string(c.side)) << c.dealType;
  }
}

// The futures dialog offers both changes for a modify and the price alone for a new price; after
// OK its modify type names the change made, which chooses how the order goes out. The stock
// dialog offers the one change its modify type names.
TEST(OrderModifyDialogs, EachOffersItsChangesAndTheFuturesOneReportsTheChangeMade) {
  // The modify types are static members shared by every dialog of their class, so both are saved
  // here and put back at the end for the tests that follow.
  const int keptStock = COrderModifyStock::m_nModifyType, keptFutOpt = COrderModifyFutOpt::m_nModifyType;
  COrder order;
  order.DealType = 1;
  order.ProdID = "TXFA7";
  order.BS = 'B';
  order.Price = 22000;
  order.Vol = order.RemainVol = 3;
  order.TT = 1;
  // Type 1 means different things to the two dialogs: the stock one offers only the cut, the
  // futures one offers both changes. Type 0 means the price alone in both.
  const struct {
    int type;
    int only;
  } stock[] = {{1, COrderModifyDlg::kOnlyCut}, {0, COrderModifyDlg::kOnlyPrice}},
    futOpt[] = {{1, COrderModifyDlg::kBoth}, {0, COrderModifyDlg::kOnlyPrice}};
  for (const auto& c : stock) {
    // The type has to be set before the dialog is constructed, because GetOnly is asked of a
    // dialog that never gets a window.
    COrderModifyStock::m_nModifyType = c.type;
    EXPECT_EQ(COrderModifyStock(&order, nullptr).GetOnly(), c.only) << c.type;
  }
  for (const auto& c : futOpt) {
    COrderModifyFutOpt::m_nModifyType = c.type;
    EXPECT_EQ(COrderModifyFutOpt(&order, nullptr).GetOnly(), c.only) << c.type;
  }
  EXPECT_EQ(COrderModify(&order, nullptr).GetOnly(), COrderModifyDlg::kBoth);
  // A cut of 1 from the 3 remaining must be reported as type 1, and a move from 22000 to 21990 as
  // type 0.
  const struct {
    bool price;
    const char* entry;
    int reported;
  } made[] = {{false, "1", 1}, {true, "21990", 0}};
  for (const auto& m : made) {
    // Each pass works on a copy, so pressing OK in one can't change the order the next one starts
    // from.
    COrder changed = order;
    // Set again on each pass so that both changes are offered. The price pass must then turn the 1
    // into 0.
    COrderModifyFutOpt::m_nModifyType = 1;
    COrderModifyFutOpt dialog(&changed, nullptr);
    ASSERT_TRUE(dialog.Create(kOrderModifyDialog, nullptr));
    // The radio is clicked before the entry is filled in, because the edit of the change not
    // chosen is disabled.
    const int radio = m.price ? COrderModifyDlg::kPriceRadio : COrderModifyDlg::kCutRadio;
    ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), radio), BM_CLICK, 0, 0);
    dialog.SetDlgItemText(m.price ? COrderModifyDlg::kPriceEdit : COrderModifyDlg::kCutEdit, m.entry);
    ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    CString reason;
    // An empty reason shows that the dialog accepted the entry. It is read before DestroyWindow,
    // while the control still exists.
    dialog.GetDlgItemText(COrderModifyDlg::kReason, reason);
    EXPECT_TRUE(reason.IsEmpty()) << reason.GetString();
    EXPECT_EQ(COrderModifyFutOpt::m_nModifyType, m.reported) << m.entry;
    dialog.DestroyWindow();
  }
  COrderModifyStock::m_nModifyType = keptStock;
  COrderModifyFutOpt::m_nModifyType = keptFutOpt;
}

// The futures modify dialog, offering both changes, leaves only the chosen change's entry open:
// the other's edit is out of reach until its own choice is clicked.
TEST(OrderModifyDialogs, OnlyTheChosenChangesEntryIsOpen) {
  const int kept = COrderModifyFutOpt::m_nModifyType;
  COrder order;
  order.DealType = 1;
  order.ProdID = "TXFA7";
  order.BS = 'B';
  order.Price = 22000;
  order.Vol = order.RemainVol = 3;
  order.TT = 1;
  COrderModifyFutOpt::m_nModifyType = 1;
  COrderModifyFutOpt dialog(&order, nullptr);
  ASSERT_TRUE(dialog.Create(kOrderModifyDialog, nullptr));
  auto open = [&](int id) { return ::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), id)) != FALSE; };
  EXPECT_TRUE(open(COrderModifyDlg::kPriceEdit)) << "the price is chosen first";
  EXPECT_FALSE(open(COrderModifyDlg::kCutEdit));
  // The price is already chosen when the dialog opens, so the cut is clicked first; that way each
  // click really switches the choice.
  const struct {
    int radio;
    bool price, cut;
  } clicks[] = {{COrderModifyDlg::kCutRadio, false, true}, {COrderModifyDlg::kPriceRadio, true, false}};
  for (const auto& c : clicks) {
    ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), c.radio), BM_CLICK, 0, 0);
    EXPECT_EQ(open(COrderModifyDlg::kPriceEdit), c.price) << c.radio;
    EXPECT_EQ(open(COrderModifyDlg::kCutEdit), c.cut) << c.radio;
    // If choosing one change disabled the other's radio, the user could not switch back.
    EXPECT_TRUE(open(COrderModifyDlg::kPriceRadio) && open(COrderModifyDlg::kCutRadio)) << "both choices stay";
  }
  dialog.DestroyWindow();
  COrderModifyFutOpt::m_nModifyType = kept;
}
