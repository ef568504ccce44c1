#include "clientlibs/goxTrade/COrder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/win32/resstrings.h"

namespace {

TEST(GoxTrade, UnitsComeFromTheDealManagerWhileItRuns) {
  DealMgrStop();
  COrder o;
  o.DealType = 0;
  o.TT = 0;
  o.ProdID = "2330";
  EXPECT_EQ(DealMgr(), nullptr);
  EXPECT_EQ(o.GetVolUnit(), 1);
  CDealMgr* mgr = DealMgrStart();
  ASSERT_EQ(DealMgr(), mgr);
  mgr->SetVolUnit(0, 0, 1000);
  mgr->SetVolUnit(0, 1, 0);
  mgr->SetProdLotSize("2330", 1000);
  EXPECT_EQ(o.GetVolUnit(), 1000);
  o.TT = 1;
  EXPECT_EQ(o.GetVolUnit(), 1);  // a unit of 0 is none
  EXPECT_EQ(COrderUtil::GetVolUnit(0, 0, "2330"), 1000);
  EXPECT_EQ(mgr->GetProdLotSize("2330"), 1000);
  EXPECT_EQ(mgr->GetProdLotSize("2317"), 0);
  EXPECT_FALSE(mgr->IsTradeSimType(0)) << "no simulation until one is set";
  mgr->SetTradeSimType(2);
  EXPECT_TRUE(mgr->IsTradeSimType(2));
  EXPECT_FALSE(mgr->IsTradeSimType(0));
  DealMgrStop();
  EXPECT_EQ(DealMgr(), nullptr);
  EXPECT_EQ(DealMgrStart()->GetVolUnit(0, 0), 0) << "a fresh start holds nothing of the last";
  DealMgrStop();
}

TEST(GoxTrade, MergedProductText) {
  struct Case { const char* first; const char* second; int side; int result; const char* text; } cases[] = {
      {"TXF", "TXG", 'B', 0, "TXF/TXG"},
      {"TXO", "", 'S', 0, "TXO"},
      {"", "TXG", 'B', 105, "kept"},
  };
  for (const Case& c : cases) {
    CString out = "kept";
    char flag = 0;
    EXPECT_EQ(COrder::MergeOptFutID(&out, &flag, 3, c.first, c.side, c.second, 'S'), c.result) << c.first;
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(flag, c.result == 0 ? c.side : 0);
  }
}

// The credit type's text follows the service's credit mode: mode 2 names each of its five kinds,
// the other modes cash, margin and short; the side follows when asked (the second leg's for a
// two-leg order), and a type the mode does not know gives no text.
TEST(GoxTrade, CreditTypeTextFollowsTheCreditModeAndTheSide) {
  auto text = [](UINT id) {
    std::string_view s;
    return FindResourceString(id, &s) ? std::string(s) : std::string();
  };
  ASSERT_FALSE(text(37158).empty());
  const struct {
    int mode, ot, side;
    BOOL withSide, secondLeg;
    std::string want;
  } cases[] = {
      {0, 0, 'B', FALSE, FALSE, text(37153)},
      {0, 3, 'B', FALSE, FALSE, text(37158)},
      {0, 5, 'B', FALSE, FALSE, text(37158)},
      {0, 6, 'B', FALSE, FALSE, text(37159)},
      {2, 1, 'B', FALSE, FALSE, text(37154)},
      {2, 4, 'B', FALSE, FALSE, text(37157)},
      {2, 6, 'B', FALSE, FALSE, text(37155)},
      {0, 9, 'B', FALSE, FALSE, ""},
      {0, 5, 'S', TRUE, FALSE, text(37158) + text(37144)},
      {0, 0, 'B', TRUE, TRUE, text(37153) + text(37144)},  // the second leg sells
      {0, 0, 'N', TRUE, FALSE, text(37153) + text(37142)},
  };
  for (const auto& c : cases) {
    COrder o;
    o.OT = c.ot;
    o.BS = c.side;
    o.QtyAry[5] = 'S';
    EXPECT_EQ(std::string(o.FormatOTString(c.mode, c.withSide, c.secondLeg).GetString()), c.want)
        << "mode " << c.mode << " type " << c.ot;
  }
}

// The service names a day's order's price type by the letter its request sent ("M" market, "L"
// limit, "O" range market) or by number; every importer of day's orders reads both.
TEST(GoxTrade, ADaysOrdersPriceTypeIsReadFromItsLetterOrNumber) {
  const struct {
    const char* text;
    int pt;
  } cases[] = {{"M", 4}, {"L", 0}, {"O", 24}, {"4", 4}, {"2", 2}, {"", 0}};
  for (const auto& c : cases) {
    YorvP_RECORD stock, futures, foreign;
    stock.fields.assign(40, CString());
    stock.fields[2] = "2330";
    stock.fields[5] = c.text;
    futures.fields.assign(40, CString());
    futures.fields[5] = "TXFA7";
    futures.fields[11] = c.text;
    foreign = stock;
    COrder o;
    ASSERT_TRUE(o.ImportQueryResData(&stock));
    EXPECT_EQ(o.PT, c.pt) << "stock " << c.text;
    ASSERT_TRUE(o.ImportQueryFutOptData(&futures));
    EXPECT_EQ(o.PT, c.pt) << "futures " << c.text;
    ASSERT_TRUE(o.ImportHKQueryResData(&foreign));
    EXPECT_EQ(o.PT, c.pt) << "foreign " << c.text;
  }
}

}  // namespace
