// The edition's day stock orders row by row: the actions each order offers are the ones the
// service allows, the counts carry their unit and an unpriced order names its price.
#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

class EditionDayOrders : public accounttest::AccountViewTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400)); }
  void SeedBooks() override { server_->Ledger().AddStock("2317", "HonHai", 100.0); }
  std::string Place(const char* stock, const char* bs, const char* tt, const char* qty, const char* price) {
    return tradetest::PlaceStock(server_->Ledger(), tradetest::StockOrder(stock, bs, qty, price, tt));
  }
  // The command ids of a row's enabled buttons with their pictures, in order ("6901/14 6902/30").
  static std::string Buttons(CXTPReportRecord* rec) {
    auto* cell = dynamic_cast<CLombButtonsItem*>(rec->GetItem(1));
    std::string out;
    for (int i = 0; cell != nullptr && i < cell->GetButtonCount(); ++i)
      if (const CellButtonInfo* b = cell->GetButton(i); b->bEnabled)
        out += (out.empty() ? "" : " ") + std::to_string(b->nId) + "/" + std::to_string(b->nImage);
    return out;
  }
};

// A working order offers what the service allows it (an odd lot no change of price) and can be
// ticked; a filled or cancelled order offers nothing and cannot. Each count carries its unit.
TEST_F(EditionDayOrders, EachOrderOffersTheActionsTheServiceAllowsAndCountsInItsUnit) {
  sim::BrokerageLedger& books = server_->Ledger();
  Place("2317", "B", "0", "3", "99");                                          // working lots
  ASSERT_TRUE(books.Fill(Place("2317", "B", "1", "400", "100"), 150, 100).ok());  // working odd lot
  const std::string done = Place("2330", "B", "0", "1", "580");
  ASSERT_TRUE(books.Fill(done, 1000, 580).ok());  // wholly filled
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CLombReportCtrl* grid = view->GetGrid();
  ASSERT_EQ(Rows(grid), 3);
  const CString shares = TradeString(kStrShares);
  struct Want {
    const char* order;
    const char* buttons;
    bool checkable;
    CString ordered, working, filled;
  };
  const Want wants[] = {{"lots", "6901/14 6902/30 6903/29", true, "3", "3", "0"},
                        {"odd lot", "6901/14 6902/30", true, "400" + shares, "250" + shares, "150" + shares},
                        {"filled", "", false, "1", "0", "1"}};
  for (const Want& w : wants) {
    int found = 0;
    for (int i = 0; i < Rows(grid); ++i) {
      // The grid's one record shows the row it hands out.
      auto* rec = dynamic_cast<CStockTradeRec*>(grid->GetRows()->GetAt(i)->GetRecord());
      ASSERT_NE(rec, nullptr);
      const COrder& o = *rec->GetOrder();
      const char* kind = o.TT == 1 ? "odd lot" : o.MatchVol > 0 ? "filled" : "lots";
      if (std::string(kind) != w.order) continue;
      ++found;
      EXPECT_EQ(Buttons(rec), w.buttons) << w.order;
      EXPECT_EQ(rec->GetItem(0)->IsEditable() != FALSE, w.checkable) << w.order;
      EXPECT_EQ(Cell(grid, i, 10), w.ordered) << w.order;
      EXPECT_EQ(Cell(grid, i, 11), w.working) << w.order;
      EXPECT_EQ(Cell(grid, i, 12), w.filled) << w.order;
    }
    EXPECT_EQ(found, 1) << w.order;
  }
}

// Each start of the view lists the kinds anew (the one chosen stays) and the statuses from their
// first, for every stock; the desktop's trade-group link is answered and changes nothing; without a kind nothing is
// asked.
TEST_F(EditionDayOrders, TheViewsStartKeepsTheKindShowsEveryStatusAndAsksNothingWithoutAKind) {
  Place("2317", "B", "0", "3", "99");
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  CBrevFilterBar& bar = view->GetFilters();
  bar.m_kind.SetCurSel(1);
  bar.m_second.SetCurSel(2);
  bar.m_symbol.SetWindowText("2317");
  view->OnInitialUpdate();
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_EQ(bar.m_kind.GetCurSel(), 1);
  EXPECT_EQ(static_cast<int>(bar.m_kind.GetItemData(1)), 0);
  EXPECT_EQ(bar.m_second.GetCurSel(), 0);
  CString typed;
  bar.m_symbol.GetWindowText(typed);
  EXPECT_EQ(typed, "") << "every stock again";
  const size_t asked = Requests();
  EXPECT_EQ(view->SendMessage(0x5F3, 0, 0), 1);
  EXPECT_EQ(bar.m_kind.GetCurSel(), 1);
  bar.m_kind.ResetContent();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
  ASSERT_TRUE(PumpUntil([&] { return view->GetPendingCount() == 0; }));
  EXPECT_EQ(Requests(), asked);
}

// An unpriced order's price cell: a cash or odd-lot order names its price type, an after-hours
// order the deal price, any other kind shows none.
TEST(EditionDayOrderRows, AnUnpricedOrderNamesItsPriceAsItsKindGivesIt) {
  struct Case {
    int tt, pt;
    UINT text;
  } cases[] = {{0, 1, 37226}, {0, 2, 37227}, {0, 3, 37228}, {1, 4, 37229}, {0, 0, 39118},
               {2, 1, 37231}, {11, 1, 39118}, {-1, 1, 39118}};
  for (const Case& c : cases) {
    COrder order;
    order.ProdID = "2330";
    order.TT = c.tt;
    order.PT = c.pt;
    order.Price = 0;
    EXPECT_EQ(CViewBrevStockQueryOrder::GetVirtualItemCaption(order, YorvP_RECORD(), 9, nullptr), TradeString(c.text))
        << c.tt << "/" << c.pt;
  }
}

}  // namespace

namespace {

// A service whose extra configuration names the state codes W and 3.
class EditionDayOrderStates : public EditionDayOrders {
 protected:
  void SetUp() override {
    serviceInfo_ = "<ServiceInfo><Source Group='1' Code='W' Text='Waiting'/><Source Group='1' Code='3' Text='Sent'/>"
                   "<Source Group='2' Code='X' Text='Other'/></ServiceInfo>";
    EditionDayOrders::SetUp();
  }
};

// The state column names a code by the service's group 1; any code it does not name, and an
// order without one, show the answer's state text.
TEST_F(EditionDayOrderStates, TheStateIsTheServicesNameOfItsCodeElseTheAnswersText) {
  CDealMgr* deal = DealMgr();
  ASSERT_NE(deal, nullptr);
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(deal->GetActServiceTSID());
  ASSERT_NE(info, nullptr);
  struct Case {
    const char* code;
    const CBrokerServiceInfo* info;
    const char* shown;
  } cases[] = {{"W", info, "Waiting"}, {"3", info, "Sent"}, {"X", info, "text"}, {"30", info, "text"},
               {"", info, "text"},     {"W", nullptr, "text"}};
  for (const Case& c : cases) EXPECT_STREQ(BrevOrderStateText(c.code, "text", c.info), c.shown) << c.code;
  // The simulated brokerage's codes are not named here: the rows show its state texts.
  Place("2317", "B", "0", "3", "99");
  auto* view = MakeView<CViewBrevStockQueryOrder>();
  ASSERT_TRUE(RunQuery(view));
  ASSERT_EQ(Rows(view->GetGrid()), 1);
  EXPECT_FALSE(Cell(view->GetGrid(), 0, 2).IsEmpty());
}

}  // namespace
