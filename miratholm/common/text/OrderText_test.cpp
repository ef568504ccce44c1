/*
 * Runs the order texts against the English string table and a deal manager started for each test.
 * Expected texts are put together from string ids through S and B, so the tests fix which ids are
 * used and in what order, not the wording. The command names are literals in the code and are
 * compared as such. Within a test the same order, output string and manager are changed step by
 * step, so later checks depend on the earlier ones.
 */
#include "miratholm/common/text/OrderText.h"

#include <gtest/gtest.h>

#include "miratholm/common/text/StringUtil.h"
#include "platform/win32/resstrings.h"

namespace {

// Sets up language and manager before each test. A test may stop the manager itself, as
// VolumeUnits does, and TearDown then calls DealMgrStop a second time.
class OrderTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceLanguage("en");
    // With no string table, expected and actual texts could both come out empty and match, so the
    // setup stops here instead.
    ASSERT_FALSE(S(37201).IsEmpty()) << "the string table is not reachable (GOX_SOURCE_DIR)";
    mgr_ = DealMgrStart();
  }
  void TearDown() override { DealMgrStop(); }
  static CString S(UINT id) { return LoadResString(id); }
  // Builds the same bracketed form as the code under test, a plain pair of brackets without
  // blanks.
  static CString B(UINT id) { return "(" + S(id) + ")"; }

  CDealMgr* mgr_ = nullptr;  // the trade API's deal manager, fresh for each test
};

// 6909 and 0 stand for commands outside the list.
TEST_F(OrderTextTest, TradeActionNames) {
  struct Case {
    UINT cmd;
    const char* name;
  } cases[] = {{6901, "Cancel"}, {6905, "Cancel"}, {6906, "Cancel"}, {6918, "Cancel"},
               {6902, "Modify"}, {6903, "ModifyPrice"}, {6904, "Order"}, {6907, "Order"},
               {6908, "Order"}, {6914, "Detail"}, {6909, "Unknow Trade"}, {0, "Unknow Trade"}};
  for (const Case& c : cases) {
    CString out;
    EXPECT_STREQ(c.name, *GetTradeActionName(&out, c.cmd)) << c.cmd;
  }
}

TEST_F(OrderTextTest, ActionAndConditionWords) {
  CString out;
  const UINT actions[] = {37276, 37277, 37278, 37369};
  for (int a = 0; a < 4; ++a) EXPECT_EQ(S(actions[a]), *GetOrderActionText(&out, a));
  // 4 and -1 lie just outside the id table. out still holds the word from the loop, so an empty
  // result also proves that old text is cleared.
  EXPECT_TRUE(GetOrderActionText(&out, 4)->IsEmpty());
  EXPECT_TRUE(GetOrderActionText(&out, -1)->IsEmpty());
  EXPECT_EQ(S(37282), *GetConditionText(&out, 'F'));
  EXPECT_EQ(S(37283), *GetConditionText(&out, 'I'));
  EXPECT_EQ(S(37279), *GetConditionText(&out, 'R'));
  EXPECT_TRUE(GetConditionText(&out, 'X')->IsEmpty());
}

TEST_F(OrderTextTest, Summary) {
  COrder o;
  o.OT = 5;
  o.BS = 'B';
  o.TT = 1;
  o.Cond = 'I';
  CString out = "stale";
  EXPECT_EQ(S(37204) + S(37201) + B(37233), *FormatOrderSummary(&out, &o, 7));  // never the condition
  EXPECT_EQ(S(37204) + S(37201) + B(37233) + S(37283), *FormatOrderSummary(&out, &o, 15));
  mgr_->SetTradeSimType(0);  // in trade simulation the condition is left out
  EXPECT_EQ(S(37204) + S(37201) + B(37233), *FormatOrderSummary(&out, &o, 15));
  // None of these three codes has a string, so the summary is empty although all three bits are
  // set.
  o.OT = 0;
  o.BS = 'N';
  o.TT = 3;
  EXPECT_TRUE(FormatOrderSummary(&out, &o, 7)->IsEmpty());
  EXPECT_TRUE(FormatOrderSummary(&out, nullptr, 15)->IsEmpty());
}

TEST_F(OrderTextTest, KindAndTypeTexts) {
  COrder o;
  // OT 7 has no word of its own in FormatOrderKindText and falls back to 37153, while
  // FormatOrderTypeText maps 7 to 61231.
  o.OT = 7;
  o.BS = 'S';
  o.TT = 9;
  CString out;
  EXPECT_EQ(S(37153) + S(37144) + B(37199), *FormatOrderKindText(&out, &o, 7));
  EXPECT_EQ(S(61231) + S(37144), *FormatOrderTypeText(&out, 7, 'S', 3));
  o.TT = 150;
  o.PT = 5;
  // Only bit 2 is set, so the kind and the side stay out and the bracketed piece stands alone.
  EXPECT_EQ(B(51035), *FormatOrderKindText(&out, &o, 4));
  o.PT = 4;
  EXPECT_TRUE(FormatOrderKindText(&out, &o, 4)->IsEmpty());
  const int types[][2] = {{1, 37158}, {4, 37159}, {8, 61232}, {9, 61233}, {16, 61307}, {0, 37153}};
  // The side bit is set as well, but side 0 has no word and adds nothing.
  for (auto& t : types) EXPECT_EQ(S(t[1]), *FormatOrderTypeText(&out, t[0], 0, 3)) << t[0];
}

TEST_F(OrderTextTest, TitleText) {
  COrder o;
  o.Offset = 3;
  o.Cond = 'F';
  o.ExtraMark = 1;
  CString out;
  EXPECT_EQ(S(50361) + S(37202) + S(37282) + B(61332), *FormatOrderTitleText(&out, &o, 'S', 15));
  o.ExtraMark = 0;
  o.Offset = 2;
  // 11 is 1 + 2 + 8. Offset 2 has no string, the condition bit is off and the mark is 0, so only
  // the side remains, though Cond is still F.
  EXPECT_EQ(S(37201), *FormatOrderTitleText(&out, &o, 'B', 11));
  EXPECT_TRUE(FormatOrderTitleText(&out, nullptr, 'B', 15)->IsEmpty());
}

TEST_F(OrderTextTest, MergeLegs) {
  COrder o;
  o.DealType = 3;
  o.ProdID = "TXF";
  o.ProdID2 = "TXG";
  o.QtyAry[0] = 'B';
  o.QtyAry[5] = 'S';
  CString out;
  char flag = 0;
  EXPECT_EQ(0, MergeOrderLegSymbols(&o, out, flag));
  EXPECT_STREQ("TXF/TXG", out);
  EXPECT_EQ('B', flag);
  // Known content in out shows that a NULL order leaves it alone.
  out = "kept";
  EXPECT_EQ(105, MergeOrderLegSymbols(nullptr, out, flag));
  EXPECT_STREQ("kept", out);
}

TEST_F(OrderTextTest, VolumeUnits) {
  COrder o;
  // rem and whole are the expected remainder and unit count; utilUnit is the unit of trade type 0,
  // which the TT 1 rows use for the remainder.
  struct Case {
    int tt, volUnit, utilUnit, lot, qty, rem, whole;
  } cases[] = {
      {0, 1000, 1000, 100, 5300, 300, 5},   // own unit
      {1, 1000, 500, 100, 5300, 300, 5},    // odd remainder by the unit of trade type 0
      {9, 1000, 1000, 100, 5350, 50, 53},   // the deal manager's lot size
      {0, 0, 1000, 100, 5300, 0, 5300},     // a unit of 0 counts as 1: nothing divides by zero
      {1, 0, 0, 100, 7, 0, 7},
      {9, 1000, 1000, 0, 7, 0, 7},
      {0, 1000, 1000, 100, -2500, -500, -2},  // toward zero
  };
  o.DealType = 0;
  o.ProdID = "2330";
  for (const Case& c : cases) {
    o.TT = c.tt;
    mgr_->SetVolUnit(0, c.tt, c.volUnit);
    // For tt 0 this call would overwrite volUnit with utilUnit, and the row with a unit of 0 would
    // no longer test it.
    if (c.tt != 0) mgr_->SetVolUnit(0, 0, c.utilUnit);
    mgr_->SetProdLotSize("2330", c.lot);
    EXPECT_EQ(c.rem, GetVolumeUnitRemainder(&o, c.qty)) << "TT " << c.tt << " qty " << c.qty;
    EXPECT_EQ(c.whole, GetWholeVolumeUnits(&o, c.qty)) << "TT " << c.tt << " qty " << c.qty;
  }
  // With the manager stopped, TT 9 falls back to a lot size of 1: nothing is left over and 7
  // shares are 7 units.
  DealMgrStop();
  o.TT = 9;
  EXPECT_EQ(0, GetVolumeUnitRemainder(&o, 7));
  EXPECT_EQ(7, GetWholeVolumeUnits(&o, 7));
  EXPECT_EQ(0, GetVolumeUnitRemainder(nullptr, 7));
  EXPECT_EQ(0, GetWholeVolumeUnits(nullptr, 7));
}

}  // namespace
