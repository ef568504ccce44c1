/*
 * Feeds literal XML answers to TSParsePositionAnswer and checks what the resulting object hands
 * back. The first test covers a full answer with two rows and a summary; the second covers texts
 * that are refused, an answer with no rows, and a null query. Each result goes into a TypedAnswer
 * of its own.
 */
#include "clientlibs/goxTrade/CPositionAnswer.h"

#include <gtest/gtest.h>

namespace {

// Owns the reference the parser hands out, so it is released even when a failed ASSERT leaves the
// test early.
struct TypedAnswer {
  ITSResultQueryPosition* p = nullptr;
  ~TypedAnswer() {
    if (p != nullptr) p->Release();
  }
};

// Each value lands in its own slot: every group's three values differ, and a cash value beyond
// an int's range is kept whole.
TEST(PositionAnswer, EachOfTheThirteenValuesAndTheSumsComeFromTheirOwnFields) {
  const char* xml =
      "<Result><Data><Info><Data>"
      "<Row StockID='2330' StockName='TSMC' Qty0Info1='2000' Qty0Now='1000' Qty0Value='580000' Qty1Info1='3'"
      " Qty1Now='4' Qty1Value='5.5' Qty2Info1='6' Qty2Now='7' Qty2Value='8.25' RefPrice='580.00' AMT='3000000000'"
      " Cost='499000' Gain='-919000'/>"
      "<Row StockID='2317'/>"
      "<Summary MarginValue='100500' ShortValue='60000.5' CashCost='4990000'/>"
      "</Data></Info></Data></Result>";
  TypedAnswer a;
  ASSERT_TRUE(TSParsePositionAnswer(xml, &a.p));
  ASSERT_EQ(a.p->GetCount(), 2);
  EXPECT_DOUBLE_EQ(a.p->GetSummary1(), 100500);
  EXPECT_DOUBLE_EQ(a.p->GetSummary2(), 60000.5);
  EXPECT_DOUBLE_EQ(a.p->GetSummary3(), 4990000);
  const YorvP_POSITION_REC* r = a.p->GetAt(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->SymbolCode, "2330");
  EXPECT_EQ(r->SymbolName, "TSMC");
  EXPECT_EQ((std::vector<int>{r->Value1, r->Value2, r->Value4, r->Value5, r->Value7, r->Value8}),
            (std::vector<int>{2000, 1000, 3, 4, 6, 7}));
  EXPECT_EQ((std::vector<double>{r->Value3, r->Value6, r->Value9, r->Value10, r->Value12, r->Value13}),
            (std::vector<double>{580000, 5.5, 8.25, 580, 499000, -919000}));
  // 3000000000 is above 2147483647, the largest 32-bit int, so this fails if AMT is ever narrowed
  // to an int on the way.
  EXPECT_EQ(r->Value11, 3000000000LL);
  const YorvP_POSITION_REC* bare = a.p->GetAt(1);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Value2 + bare->Value11 + bare->Value13, 0) << "a value the row lacks is 0";
  EXPECT_EQ(a.p->GetAt(2), nullptr) << "the sums are no row";
  EXPECT_EQ(a.p->GetAt(-1), nullptr);
}

TEST(PositionAnswer, AnAnswerWithoutThePagesDataIsNoAnswer) {
  // The last text holds Info and Data under a root other than Result and is refused, while Info as
  // the root itself is accepted below.
  for (const char* xml : {"", "<Result><Data/></Result>", "<Result", "<Other><Info><Data/></Info></Other>"}) {
    TypedAnswer a;
    EXPECT_FALSE(TSParsePositionAnswer(xml, &a.p)) << xml;
    EXPECT_EQ(a.p, nullptr);
  }
  TypedAnswer empty;
  ASSERT_TRUE(TSParsePositionAnswer("<Info><Data/></Info>", &empty.p));
  EXPECT_EQ(empty.p->GetCount(), 0);
  TypedAnswer none;
  EXPECT_FALSE(TSResultQueryPosition(nullptr, &none.p));
  EXPECT_EQ(none.p, nullptr);
}

}  // namespace
