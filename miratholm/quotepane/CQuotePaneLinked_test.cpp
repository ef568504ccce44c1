// The quote pane's columns that follow other symbols than the row's own: warrants' underlyings,
// related contracts and funds' members, their sorts and what the pane pools for them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"

namespace {

using namespace quotepane_test;

// A market with warrants on two underlyings that the pane's list does not hold.
class QuotePaneWarrantTest : public QuotePaneTest {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    src_.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);  // 0
    src_.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);   // 1
    for (const char* w : {"03001.TW", "03002.TW"})
      src_.AddSymbol(w, "購", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 2, 150, "2330.TW");
    src_.AddSymbol("03003.TW", "購", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 2, 150, "2317.TW");
    for (int i = 2; i <= 4; ++i) src_.Info(i).strike = i == 4 ? 10000 : 50000;
    QuotePaneTest::SetUp();
  }
  TestPane* OpenWarrants(const char* fields) {
    EXPECT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, fields));
    EXPECT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_3", LISTID_USER, "warrants",
                                                         "03001.TW,1101.TW,03002.TW,03003.TW", FALSE));
    return Open(LISTID_USER, "ID_3");
  }
  CString Cell(int stockIndex, int field) {
    CString text;
    pane_->GetDerivedCache()->GetCellText(stockIndex, field, &text);
    return text;
  }
};

TEST_F(QuotePaneWarrantTest, WarrantColumnsFollowTheirUnderlyingsQuotes) {
  TestPane* pane = OpenWarrants("1,2,48,114,208");
  // Each underlying of the shown warrants once, the plain stock's none.
  EXPECT_STREQ("2330.TW,2317.TW", pane->GetUnderlyingList().GetString());
  ASSERT_NE(nullptr, pane->GetUnderlyingKey("03001.TW"));
  EXPECT_EQ(pane->GetUnderlyingKey("03001.TW"), pane->GetUnderlyingKey("03002.TW"));
  EXPECT_EQ(nullptr, pane->GetUnderlyingKey("1101.TW"));
  // Moneyness against the underlying's reference price (585 over a strike of 500; 150 over 100).
  EXPECT_STREQ("17.00", Cell(0, 114).GetString());
  EXPECT_STREQ("17.00", Cell(2, 114).GetString());
  EXPECT_STREQ("50.00", Cell(3, 114).GetString());
  // The underlying trades: both of its warrants follow, the other stays.
  src_.Deal(0, 32401, 60000, 1);
  Pump();
  EXPECT_STREQ("20.00", Cell(0, 114).GetString());
  EXPECT_STREQ("20.00", Cell(2, 114).GetString());
  EXPECT_STREQ("50.00", Cell(3, 114).GetString());
}

TEST_F(QuotePaneWarrantTest, InnerValueWarrantRowsFollowTheirUnderlyingsNotices) {
  TestPane* pane = OpenWarrants("1,2,48,213");
  struct Case {
    const char* symbol;
    std::vector<int> rows;
  } cases[] = {{"2330.TW", {0, 2}}, {"2317.TW", {3}}, {"03001.TW", {0}}};
  for (const Case& c : cases) {
    std::vector<int> rows;
    pane->GetWindowRows().LookupAll(c.symbol, &rows);
    EXPECT_EQ(c.rows, rows) << c.symbol;
  }
  // The warrant's key holds its underlying's key for the inner values.
  CStockKey* inner = pane->GetKeyPool().GetPoolStockKey("03001.TW")->GetInnerValueStockKey();
  ASSERT_NE(nullptr, inner);
  EXPECT_STREQ("2330.TW", inner->Symbol()->id.c_str());
}

TEST_F(QuotePaneWarrantTest, AGearingSortReadsEveryRowsUnderlying) {
  TestPane* pane = OpenWarrants("1,2,48,141");
  // Gearing: the underlying's price over the warrant's (585 / 1.50, 585 / 3.00, 150 / 1.50).
  src_.Deal(3, 32401, 300, 1);
  Pump();
  ClickHeader(3);
  ASSERT_EQ(1, pane->GetSortState());
  EXPECT_EQ(std::vector<std::string>({"03001.TW", "03002.TW", "03003.TW", "1101.TW"}), Order(4));
  ClickHeader(3);
  ASSERT_EQ(2, pane->GetSortState());
  // A row without a value (the plain stock) is the lowest.
  EXPECT_EQ(std::vector<std::string>({"1101.TW", "03003.TW", "03002.TW", "03001.TW"}), Order(4));
  // The pool shrinks back to the shown rows' underlyings after the sort.
  EXPECT_STREQ("2317.TW,2330.TW", pane->GetUnderlyingList().GetString());
}

TEST_F(QuotePaneWarrantTest, TheRowMenuInTheUnderlyingsColumnIsTheUnderlyings) {
  TestPane* pane = OpenWarrants("1,2,48,114,208");
  MenuSource source;
  SetQuoteSymbolMenuSource(&source);
  struct Case {
    int row;
    int field;
    const char* menuFor;
  } cases[] = {{0, 208, "2330.TW"}, {0, 48, "03001.TW"}, {3, 208, "2317.TW"}, {1, 208, "1101.TW"}};
  for (const Case& c : cases) {
    CMenu menu;
    ASSERT_TRUE(pane->BuildRowMenu(c.row, menu, c.field));
    menu.DestroyMenu();
    EXPECT_EQ(c.menuFor, source.asked.back()) << c.row << "/" << c.field;
  }
  SetQuoteSymbolMenuSource(nullptr);
}

TEST_F(QuotePaneWarrantTest, WithoutAnUnderlyingColumnNoUnderlyingIsPooled) {
  TestPane* pane = OpenWarrants("1,2,48,78");
  EXPECT_TRUE(pane->GetUnderlyingList().IsEmpty());
  EXPECT_EQ(nullptr, pane->GetUnderlyingKey("03001.TW"));
}

// Related contracts: a stock's futures through the quote library's relation 7, a futures' spot
// the same way, every index of sub-exchange "T" the index futures TY.TF.
class QuotePaneRelatedTest : public QuotePaneTest {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    src_.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);  // 0
    src_.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);   // 1
    src_.AddSymbol("CDF*1.TF", "台積期", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 58600, "2330.TW",
                   "2330.TW");                                                                      // 2
    src_.AddSymbol("TSE.TW", "加權", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2245367);                // 3
    src_.AddSymbol("IX0001.TW", "水泥", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 15000);               // 4
    src_.AddSymbol("TY.TF", "台指", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2245000);            // 5
    src_.Info(3).subExchange = "T";
    src_.Info(4).subExchange = "T";
    QuotePaneTest::SetUp();
  }
  TestPane* OpenRelated(const char* fields) {
    EXPECT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, fields));
    EXPECT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_4", LISTID_USER, "related",
                                                         "2330.TW,2317.TW,TSE.TW,IX0001.TW,CDF*1.TF", FALSE));
    return Open(LISTID_USER, "ID_4");
  }
  // The texts of a column, row by row of the list.
  std::vector<std::string> Column(int field) {
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i) {
      CString text;
      pane_->GetDerivedCache()->GetCellText(i, field, &text);
      out.push_back(text.GetString());
    }
    return out;
  }
  using Texts = std::vector<std::string>;
};

TEST_F(QuotePaneRelatedTest, RelatedColumnsFollowTheRowsAndTheirRelatedContracts) {
  TestPane* pane = OpenRelated("1,2,48,66,217");
  // Each related contract once: the index futures serves both indices.
  EXPECT_STREQ("CDF*1.TF,TY.TF,2330.TW", pane->GetRelatedList().GetString());
  EXPECT_EQ(pane->GetRelatedKey("TSE.TW"), pane->GetRelatedKey("IX0001.TW"));
  EXPECT_EQ(nullptr, pane->GetRelatedKey("2317.TW"));
  // The basis is the futures less the spot, for the spot's row and the futures' row alike.
  EXPECT_EQ(Texts({"1.00", "--", "-3.67", "22300.00", "1.00"}), Column(66));
  EXPECT_EQ(Texts({"586.00", "--", "22450.00", "22450.00", "585.00"}), Column(217));

  // The index futures trades: both indices' rows follow and are marked changed.
  src_.Deal(5, 32401, 2246000, 1);
  Pump();
  EXPECT_EQ(Texts({"1.00", "--", "6.33", "22310.00", "1.00"}), Column(66));
  EXPECT_EQ(Texts({"586.00", "--", "22460.00", "22460.00", "585.00"}), Column(217));
  for (int row : {2, 3}) EXPECT_EQ(1, pane->GetDerivedCache()->IsCellChanged(row, 217)) << row;
  EXPECT_EQ(0, pane->GetDerivedCache()->IsCellChanged(0, 217));

  // The stock trades: its own row and the futures' row, whose related contract it is.
  src_.Deal(0, 32402, 58700, 1);
  Pump();
  EXPECT_EQ(Texts({"-1.00", "--", "6.33", "22310.00", "-1.00"}), Column(66));
  EXPECT_EQ(Texts({"586.00", "--", "22460.00", "22460.00", "587.00"}), Column(217));
}

TEST_F(QuotePaneRelatedTest, ABasisSortReadsEveryRowsRelatedContract) {
  TestPane* pane = OpenRelated("1,2,48,66,217");
  ClickHeader(3);
  ASSERT_EQ(1, pane->GetSortState());
  // Equal values keep the list order; a row without a related contract is the lowest.
  EXPECT_EQ(std::vector<std::string>({"IX0001.TW", "2330.TW", "CDF*1.TF", "TSE.TW", "2317.TW"}), Order(5));
  ClickHeader(4);
  EXPECT_EQ(std::vector<std::string>({"TSE.TW", "IX0001.TW", "2330.TW", "CDF*1.TF", "2317.TW"}), Order(5));
  EXPECT_STREQ("TY.TF,CDF*1.TF,2330.TW", pane->GetRelatedList().GetString());
}

TEST_F(QuotePaneRelatedTest, WithoutARelatedColumnNothingIsPooled) {
  TestPane* pane = OpenRelated("1,2,48,78");
  EXPECT_TRUE(pane->GetRelatedList().IsEmpty());
  EXPECT_EQ(nullptr, pane->GetRelatedKey("TSE.TW"));
}

// Reference columns: a fund's turnover against its members' volume of the day, the members
// (extended attribute 12 "V1") kept in a subscribed list of their own.
class QuotePaneReferenceTest : public QuotePaneTest {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    src_.AddSymbol("0050.TW", "台灣50", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 15000);  // 0
    src_.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);  // 1
    src_.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);   // 2
    src_.AddSymbol("0056.TW", "高股息", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 3700);    // 3
    src_.AddSymbol("2454.TW", "聯發科", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);  // 4
    src_.Info(0).extAttrs[12] = "V1=2330.TW,2317.TW";
    src_.Info(3).extAttrs[12] = "V1=2317.TW,2454.TW";
    QuotePaneTest::SetUp();
    ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_5", LISTID_USER, "funds", "0050.TW,0056.TW,1101.TW",
                                                         FALSE));
  }
  void Trade(int i, int price, int lots) {
    src_.Deal(i, 32400 + ++time_, price, lots);
    Pump();
  }
  TestPane* OpenFunds(const char* fields) {
    EXPECT_TRUE(mgr_->GetTitleMgr()->AddNewTitle("P1", "pane", 0, fields));
    return Open(LISTID_USER, "ID_5");
  }
  std::vector<std::string> Column(int field, std::vector<int>* values = nullptr) {
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i) {
      CString text;
      const int v = pane_->GetDerivedCache()->GetCellText(i, field, &text);
      if (values) values->push_back(v);
      out.push_back(text.GetString());
    }
    return out;
  }
  std::vector<std::string> RefSymbols() {
    std::vector<std::string> out;
    for (int i = 0; pane_->GetRefList() && i < pane_->GetRefList()->GetCount(); ++i) {
      CString id;
      pane_->GetRefList()->GetSymbolID(i, id, FALSE);
      out.push_back(id.GetString());
    }
    return out;
  }
  using Texts = std::vector<std::string>;
};

TEST_F(QuotePaneReferenceTest, EachFundIsMeasuredAgainstItsMembersAsTheyTrade) {
  TestPane* pane = OpenFunds("1,2,48,159,160");
  // The members of every fund of the list, each once, though neither fund's rows hold them.
  EXPECT_EQ(Texts({"2330.TW", "2317.TW", "2454.TW"}), RefSymbols());
  EXPECT_EQ(Texts({"--", "--", "--"}), Column(159));

  // A fund that traded while none of its members has: still no value.
  Trade(0, 15000, 10);  // 10 lots at 150.00: TWD 1,500,000
  EXPECT_EQ(Texts({"--", "--", "--"}), Column(159));

  // Its members trade: 5 lots in all. 1,500,000 / (5 x 10^4) x 10^6 = 3 x 10^7.
  Trade(1, 58500, 3);
  Trade(2, 15000, 2);
  std::vector<int> values;
  EXPECT_EQ(Texts({"3000.0000", "--", "--"}), Column(159, &values));
  EXPECT_EQ(30000000, values[0]);
  EXPECT_EQ(Texts({"3000.0000", "--", "--"}), Column(160));
  // The other fund shares a member but has no turnover; the plain stock names no members.
  Trade(3, 3700, 4);  // TWD 148,000, against 2317's 2 lots and 2454's none
  EXPECT_EQ(Texts({"3000.0000", "740.0000", "--"}), Column(159));

  // A deal of the shared member moves both funds, and their cells are marked changed.
  Trade(2, 15000, 5);
  EXPECT_EQ(Texts({"1500.0000", "211.4285", "--"}), Column(159));
  EXPECT_EQ(1, pane->GetDerivedCache()->IsCellChanged(0, 159));
  EXPECT_EQ(1, pane->GetDerivedCache()->IsCellChanged(1, 159));
  // The bars of column 160 scale to the largest value seen: 0050 against 2330's 3 lots alone,
  // before 2317 first traded.
  EXPECT_EQ(50000000, pane->GetDerivedCache()->GetColumn160Max());
}

TEST_F(QuotePaneReferenceTest, TheFundColumnsSortByTheirValues) {
  TestPane* pane = OpenFunds("1,2,159,160");
  Trade(0, 15000, 10);
  Trade(1, 58500, 3);
  Trade(2, 15000, 2);
  Trade(3, 3700, 4);  // 0050 3000.0000, 0056 740.0000, 1101 none
  for (int column : {2, 3}) {
    ClickHeader(column);  // descending
    ASSERT_EQ(1, pane->GetSortState()) << column;
    std::vector<std::string> order;
    for (const CQuoteRow& row : pane->GetRows()) order.push_back(row.strSymbol.GetString());
    EXPECT_EQ(Texts({"0050.TW", "0056.TW", "1101.TW"}), order) << column;
    ClickHeader(column);  // ascending: the row without a value first
    order.clear();
    for (const CQuoteRow& row : pane->GetRows()) order.push_back(row.strSymbol.GetString());
    EXPECT_EQ(Texts({"1101.TW", "0056.TW", "0050.TW"}), order) << column;
  }
}

TEST_F(QuotePaneReferenceTest, TheColumnPickerAddsTheColumnsAndWithoutThemNothingIsSubscribed) {
  TestPane* pane = OpenFunds("1,2,48");
  EXPECT_EQ(nullptr, pane->GetRefList());
  Trade(0, 15000, 10);
  Trade(1, 58500, 5);
  CRect grid;
  pane->GetGrid(0)->GetWindowRect(&grid);
  pane->ScreenToClient(&grid);
  // The header's menu over a column; whether its insert menu offers field 159.
  auto menuAt = [&](int column) {
    RECT header;
    EXPECT_TRUE(pane->GetGrid(0)->GetCellRect(0, column, &header));
    CMenu menu;
    EXPECT_TRUE(pane->BuildContextMenu(CPoint(grid.left + (header.left + header.right) / 2, grid.top + 2), menu));
    bool offered = false;
    CMenu* insert = menu.GetSubMenu(3);
    for (UINT i = 0; insert && i < insert->GetMenuItemCount(); ++i) {
      CMenu* group = insert->GetSubMenu(static_cast<int>(i));
      for (UINT k = 0; group && k < group->GetMenuItemCount(); ++k)
        offered |= group->GetMenuItemID(static_cast<int>(k)) == 159;
    }
    menu.DestroyMenu();
    return offered;
  };
  // The insert menu offers it among the fields read against other symbols.
  EXPECT_TRUE(menuAt(2));
  ASSERT_TRUE(pane->DoCommand(159));
  EXPECT_EQ(Texts({"2330.TW", "2317.TW", "2454.TW"}), RefSymbols());
  // The members' values of the day are read at once: 1,500,000 / (5 x 10^4) x 10^6.
  EXPECT_EQ(Texts({"3000.0000", "--", "--"}), Column(159));
  menuAt(3);
  EXPECT_TRUE(pane->RemoveTitleColumn(FALSE));
  EXPECT_EQ(nullptr, pane->GetRefList());
}

}  // namespace
