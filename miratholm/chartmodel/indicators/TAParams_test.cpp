/*
 * Checks the default table, the parameter ranges and the registry through their public functions.
 * Output variables start with marker values, so a refused lookup can be seen to have written
 * nothing. The information tables behind some texts are reached through static CStockKey calls, so
 * the test that fills them also frees them.
 */
#include "miratholm/chartmodel/indicators/TAParams.h"

#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"

namespace {

struct Answer {
  BOOL found;
  int p1, p2, p3;
  CString text;
};

// The -1 and "untouched" markers must differ from real answers; otherwise a FALSE that still wrote
// something would pass unnoticed. Extra is checked here because a built-in row leaves it at 0.
Answer Table(int kind) {
  Answer a{FALSE, -1, -1, -1, CString("untouched")};
  int extra = -1;
  a.found = LookupTAParamDefault(kind, &a.p1, &a.p2, &a.p3, &a.text, &extra);
  if (a.found) {
    EXPECT_EQ(extra, 0) << kind;
  }
  return a;
}

// AddInfoData has to come before GetInfoArray, whose result is used at once. The row is handed
// over by pointer and not deleted here.
void AddInfoRow(int type, std::initializer_list<const char*> cols) {
  CStockKey::AddInfoData(type);
  CStringArray* row = new CStringArray;
  for (const char* c : cols) row->Add(c);
  CStockKey::GetInfoArray(type)->Add(row);
}

}  // namespace

// The refusals have three causes: 1002, 1004, 1030 and 2001 have rows but are excluded, 48 has
// ranges but no row, and 3007, 3011 and 9999 have neither.
TEST(TAParamDefaults, AnswersTheTableRows) {
  struct Case {
    int kind;
    BOOL found;
    int p1, p2, p3;
    const char* text;
  } cases[] = {
      {3001, TRUE, 5, 0, 0, ""},       {3006, TRUE, 240, 0, 0, ""},   {3009, TRUE, 20, 200, 200, ""},
      {3010, TRUE, 2, 2, 2, ""},       {3015, TRUE, 0, 0, 0, ""},     {1012, TRUE, 14, 28, 42, ""},
      {1031, TRUE, 3, 0, 0, ""},       {37, TRUE, 0, 0, 0, "TSE.TW"}, {107, TRUE, 10, 0, 0, ""},
      {1004, FALSE, -1, -1, -1, "untouched"}, {1002, FALSE, -1, -1, -1, "untouched"},
      {1030, FALSE, -1, -1, -1, "untouched"}, {2001, FALSE, -1, -1, -1, "untouched"},
      {3007, FALSE, -1, -1, -1, "untouched"}, {3011, FALSE, -1, -1, -1, "untouched"},
      {48, FALSE, -1, -1, -1, "untouched"},   {9999, FALSE, -1, -1, -1, "untouched"},
  };
  for (const Case& c : cases) {
    Answer a = Table(c.kind);
    EXPECT_EQ(a.found, c.found) << c.kind;
    EXPECT_EQ(a.p1, c.p1) << c.kind;
    EXPECT_EQ(a.p2, c.p2) << c.kind;
    EXPECT_EQ(a.p3, c.p3) << c.kind;
    EXPECT_STREQ(a.text, c.text) << c.kind;
  }
  // Fixed positions pin the table order, which a lookup by kind would not notice changing.
  const TAParamDefault* rows = GetTAParamDefaults();
  EXPECT_EQ(rows[0].nKind, 3001);
  EXPECT_EQ(rows[16].nKind, 1004);
  EXPECT_EQ(rows[16].nParam[2], 9);  // held, though never answered
  EXPECT_EQ(rows[7].nParam[3], 1);
  EXPECT_EQ(rows[TA_PARAM_DEFAULT_ROWS - 1].nKind, 107);
}

TEST(TAParamDefaults, InfoKindsAnswerTheFirstKeyOfTheirTable) {
  AddInfoRow(8, {"a", "b", "KEY8", "d"});
  AddInfoRow(8, {"a", "b", "OTHER", "d"});
  AddInfoRow(24, {"a", "b", "KEY24", "d"});
  // Table 8 has two rows; the first one's third column is the answer.
  EXPECT_STREQ(Table(38).text, "KEY8");
  EXPECT_STREQ(Table(46).text, "KEY24");
  EXPECT_TRUE(Table(39).found);
  EXPECT_STREQ(Table(39).text, "");  // no table 10
  CStockKey::FreeInfoData();
}

TEST(TAParamRanges, BoundsAndDecimals) {
  TAParamRangeDec r{};
  ASSERT_TRUE(LookupTAParamRange(3009, 1, &r));
  EXPECT_EQ(r[TAPARAM_DEFAULT], 200);
  EXPECT_EQ(r[TAPARAM_MIN], 1);
  EXPECT_EQ(r[TAPARAM_MAX], 1000);
  EXPECT_EQ(r.nDecimals, 2);
  ASSERT_TRUE(LookupTAParamRange(3010, 2, &r));
  EXPECT_EQ(r.nDecimals, 1);
  ASSERT_TRUE(LookupTAParamRange(1030, 1, &r));
  EXPECT_EQ(r.nMax, 2);
  ASSERT_TRUE(LookupTAParamRange(48, 1, &r));
  EXPECT_EQ(r.nDefault, 20);
  EXPECT_EQ(r.nMax, 2160);
  // Kind 3001 has a single parameter, so index 1 is the first position past its end.
  EXPECT_FALSE(LookupTAParamRange(3001, 1, &r));
  EXPECT_EQ(TAParamToStored(2.0, 2), 200);
  EXPECT_EQ(TAParamToStored(0.029, 2), 2);
}

TEST(CTAParamRegistry, RegisteredValuesWinAndCopiesAreIndependent) {
  CTAParamRegistry reg;
  int p1 = -1, p2 = -1, p3 = -1, extra = -1;
  CString text;
  EXPECT_FALSE(reg.Lookup(1004, p1, p2, p3, text, extra));
  reg.Register(1004, 12, 26, 9, CString(), 0);
  ASSERT_TRUE(reg.Lookup(1004, p1, p2, p3, text, extra));
  // Packs three values into one check: 12 * 10000 + 26 * 100 + 9 = 122609.
  EXPECT_EQ(p1 * 10000 + p2 * 100 + p3, 122609);

  reg.Register(3009, 20, 250, 150, 2, CString("x"), 7);
  reg.Register(3009, 21, 251, 151, 3, CString("y"), 8);  // the last registration stands
  ASSERT_TRUE(reg.Lookup(3009, p1, p2, p3, text, extra));
  EXPECT_EQ(p1, 21);
  EXPECT_EQ(p3, 151);
  EXPECT_STREQ(text, "y");
  EXPECT_EQ(extra, 8);
  EXPECT_EQ(reg.Find(3009)->params.size(), 4u);

  ASSERT_TRUE(reg.Lookup(1021, p1, p2, p3, text, extra));  // falls back to the table
  EXPECT_EQ(p1, 14);

  CTAParamRegistry copy;
  // Assigning, then changing the copy, must leave 1004 in reg at 12.
  copy = reg;
  copy.Register(1004, 1, 2, 3, CString(), 0);
  ASSERT_TRUE(reg.Lookup(1004, p1, p2, p3, text, extra));
  EXPECT_EQ(p1, 12);
}
