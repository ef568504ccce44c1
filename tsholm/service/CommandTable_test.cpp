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
