#include "tsholm/service/CommandTable.h"

#include <gtest/gtest.h>

#include <string>

#include "tsholm/pages/CXMLParser_RtPosition2.h"

namespace {

std::string Names(int flags, int market, int command, int* result = nullptr) {
  TSHandlerList list;
  int r = CreatePageHandlers(flags, market, command, list);
  if (result) *result = r;
  std::string names;
  for (auto& h : list) names += std::string(names.empty() ? "" : ",") + h->GetHandlerName();
  return names;
}

TEST(CommandTable, GapsUnknownMarketsAndFlags) {
  struct Case { int flags, market, command; } none[] = {
      {31, 2, 16}, {31, 2, 17}, {31, 2, 53}, {31, 4, 18}, {31, 4, 19}, {31, 4, 48}, {31, 5, 3},
      {31, 5, 4},  {31, 5, 12}, {31, 5, 13}, {31, 1, 7},  {31, 1, 12}, {31, 3, 0},  {31, 3, 5},
      {31, 6, 7},  {31, 7, 1},  {31, 0, 1},  {14, 2, 1},  {14, 3, 1},  {1, 6, 0},
      {15, 5, 1},  {1, 4, 1},  {16, 4, 1},  // market 4 needs one of bits 1-3, market 5 bit 4
  };
  for (const Case& c : none) {
    int result = -1;
    EXPECT_EQ(Names(c.flags, c.market, c.command, &result), "") << c.market << "/" << c.command;
    EXPECT_EQ(result, 0) << c.market << "/" << c.command;
  }
  // The table still names the futures and foreign handlers (and admits their flags).
  EXPECT_STREQ(PageHandlerName(4, 49, 0), "CXMLParser_FutRtPosition");
  EXPECT_STREQ(PageHandlerName(5, 23, 0), "CXMLParser_HKCancelPreDelete");
  EXPECT_EQ(PageHandlerName(4, 48, 0), nullptr);
}

TEST(CommandTable, EveryNamedHandlerIsBuilt) {
  // A class the table names but the factories do not make answers "no handler": a typo would
  // turn a page off without a word.
  for (int market = 1; market <= 6; ++market) {
    for (int command = 0; command <= 60; ++command) {
      for (int position = 0; position < 2; ++position) {
        const char* name = PageHandlerName(market, command, position);
        if (!name) continue;
        std::unique_ptr<CXMLParser> page = CreatePageHandler(name, market == 4 && command == 7 ? 1 : 0);
        ASSERT_NE(page, nullptr) << market << "/" << command << " " << name;
        EXPECT_STREQ(page->GetHandlerName(), name) << market << "/" << command;
      }
    }
  }
}

TEST(CommandTable, FuturesForeignAndCrossMarketSwitches) {
  // T trade, S signed, P the order pages' password rule, M rows, A accounts, Q answer logged.
  struct Case { int market, command; const char* page; const char* flags; } cases[] = {
      {4, 1, "efOrder.aspx", "TSP"},       {4, 3, "efQueryAll.aspx", "AQ"},   {4, 4, "efMatch.aspx", "AQ"},
      {4, 5, "efQueryHisOrder.aspx", ""},  {4, 7, "efPosition.aspx", "Q"},   {4, 8, "efEquity.aspx", "Q"},
      {4, 10, "efMultiOrder.aspx", "TSPMA"}, {4, 13, "efWithdrawApply.aspx", "SP"}, {4, 29, "efWithdrawBankAccount.aspx", "Q"},
      {4, 51, "efWithdrawCancel.aspx", "SP"},
      {4, 52, "efQueryOrderDetail.aspx", "AQ"},
      {4, 32, "efIOrderSet.aspx", "TSP"},  {4, 40, "eIOrderMultiCancel.aspx", "TSPMA"}, {4, 42, "efTrans.aspx", "T"},
      {4, 49, "efRtPosition.aspx", "T"},   {5, 1, "eHKOrder.aspx", "TSP"},   {5, 8, "eHKQueryHisOrder.aspx", "T"},
      {5, 9, "eHKHisMatch.aspx", "Q"},     {5, 11, "eHKMultiCancelOrder.aspx", "TSPM"}, {5, 15, "eHKWithdraw.aspx", "S"},
      {5, 18, "eHKQueryWithdraw.aspx", "T"}, {5, 19, "eHKBankBalance.aspx", "Q"}, {5, 24, "eHKQueryAll.aspx", "AQ"},
      {5, 28, "eHKTrans2.aspx", ""},       {6, 1, "eXMultiOrder.aspx", "TPA"}, {6, 4, "eXMultiCancelOrder.aspx", "TPA"},
  };
  for (const Case& c : cases) {
    TSHandlerList list;
    ASSERT_EQ(CreatePageHandlers(31, c.market, c.command, list), 1) << c.market << "/" << c.command;
    CXMLParser* page = list[0].get();
    std::string flags = c.flags;
    auto has = [&](char f) { return flags.find(f) != std::string::npos; };
    std::string at = std::to_string(c.market) + "/" + std::to_string(c.command);
    EXPECT_EQ(page->GetPageFile(), c.page) << at;
    EXPECT_EQ(page->IsTradeRequest() != 0, has('T')) << at;
    EXPECT_EQ(page->SendsCaSignature() != 0, has('S')) << at;
    EXPECT_EQ(page->NeedsPassword(0) != 0, has('P')) << at;
    EXPECT_EQ(page->SendsRowList() != 0, has('M')) << at;
    EXPECT_EQ(page->AcceptsAccountList() != 0, has('A')) << at;
    EXPECT_EQ(page->LogsAnswer() != 0, has('Q')) << at;
    EXPECT_TRUE(page->NeedsPassword(1)) << at;
    EXPECT_FALSE(page->NeedsPassword(2)) << at;
  }
}

TEST(CommandTable, HandlersByMarketAndCommand) {
  struct Case { int flags, market, command; const char* names; } cases[] = {
      {0, 1, 8, "CXMLParser_CASignCheck"},
      {0, 1, 11, "CXMLParser_QueryAccountHtm"},
      {1, 2, 1, "CXMLParser_Order"},
      {1, 2, 7, "CXMLParser_Credit,CXMLParser_PositionListRent"},
      {1, 2, 36, "CXMLParser_Credit,CXMLParser_PositionListRent"},
      {1, 2, 52, "CXMLParser_ModifyOrder"},
      {1, 3, 3, "CXMLParser_OrderUnderwriting"},
      {0, 6, 5, "CXMLParser_AnyPage"},
      {0, 6, 6, "CXMLParser_AnyPage"},
      {2, 4, 1, "CXMLParser_FutOrder"},
      {8, 4, 47, "CXMLParser_FutModifyOrder"},
      {4, 4, 40, "CXMLParser_FutIOrderMultiCancel"},
      {16, 5, 1, "CXMLParser_HKOrder"},
      {16, 5, 25, "CXMLParser_HKRtPosition"},
      {16, 5, 22, "CXMLParser_HKBankBalance2Ex2"},
      {0, 6, 1, "CXMLParser_XMultiOrder"},
      {0, 6, 4, "CXMLParser_XMultiCancelOrder"},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.flags, c.market, c.command), c.names) << c.market << "/" << c.command;
}

TEST(CommandTable, PageAttributesFollowTheTable) {
  struct Case { int command; const char* page; const char* api; bool trade, accounts, rows, ca; int flag; } cases[] = {
      {1, "eOrder.aspx", "eOrder", true, false, false, true, 0},
      {10, "eMultiOrder.aspx", "eMultiOrder", true, true, true, true, 0},
      {3, "eQueryAll2.aspx", "", false, true, false, false, 0},
      {54, "eQueryOrderDetail.aspx", "", false, true, false, false, 0},
      {6, "eRtPosition2.aspx", "", false, false, false, false, 1},
      {18, "eRtPosition2.aspx", "", false, false, false, false, 0},
      {37, "ePositionlist.aspx", "", true, false, false, false, 0},
      {42, "ePositionList.aspx", "", true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    TSHandlerList list;
    ASSERT_EQ(CreatePageHandlers(1, 2, c.command, list), 1);
    CXMLParser* page = list[0].get();
    EXPECT_EQ(page->GetPageFile(), c.page);
    EXPECT_EQ(page->GetApiName(), c.api);
    EXPECT_EQ(page->IsTradeRequest() != 0, c.trade);
    EXPECT_EQ(page->AcceptsAccountList() != 0, c.accounts);
    EXPECT_EQ(page->SendsRowList() != 0, c.rows);
    EXPECT_EQ(page->SendsCaSignature() != 0, c.ca);
    if (auto* position = dynamic_cast<CXMLParser_RtPosition2*>(page)) {
      EXPECT_EQ(position->GetForm(), c.flag);
    }
    // Pages with an API name send the password at level 0 too; the others at level 1 only.
    EXPECT_EQ(page->NeedsPassword(0) != 0, c.api[0] != 0);
    EXPECT_TRUE(page->NeedsPassword(1));
    EXPECT_FALSE(page->NeedsPassword(2));
  }
}

}  // namespace
