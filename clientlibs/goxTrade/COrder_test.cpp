#include "clientlibs/goxTrade/COrder.h"

#include <gtest/gtest.h>

#include "clientlibs/goxTrade/CDealMgr.h"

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

}  // namespace
