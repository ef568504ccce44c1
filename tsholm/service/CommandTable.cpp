#include "tsholm/service/CommandTable.h"

#include <cstring>

#include "tsholm/pages/CXMLParser_AnyPage.h"
#include "tsholm/pages/TSFutPageFactory.h"
#include "tsholm/pages/TSPageFactory.h"

namespace {

// One command: up to two handlers (class name and construction flag), called in this order.
struct Command {
  int command;
  const char* first;
  int firstFlag;
  const char* second;
};

const Command kGeneral[] = {
    {8, "CXMLParser_CASignCheck", 0, nullptr},
    {9, "CXMLParser_CAStatusCheck", 0, nullptr},
    {10, "CXMLParser_AccountStatusHtm", 0, nullptr},
    {11, "CXMLParser_QueryAccountHtm", 0, nullptr},
    {20, "CXMLParser_TDate", 0, nullptr},
};

const Command kStock[] = {
    {1, "CXMLParser_Order", 0, nullptr},
    {2, "CXMLParser_ModifyOrder", 0, nullptr},
    {3, "CXMLParser_QueryAll2", 0, nullptr},
    {4, "CXMLParser_Match2", 0, nullptr},
    {5, "CXMLParser_Trans", 0, nullptr},
    {6, "CXMLParser_RtPosition2", 1, nullptr},
    {7, "CXMLParser_Credit", 0, "CXMLParser_PositionListRent"},
    {8, "CXMLParser_QueryHisOrder", 0, nullptr},
    {9, "CXMLParser_HisMatch", 0, nullptr},
    {10, "CXMLParser_MultiOrder", 0, nullptr},
    {11, "CXMLParser_QueryAll2", 0, nullptr},
    {12, "CXMLParser_MultiCancelOrder", 0, nullptr},
    {13, "CXMLParser_TransMoney", 0, nullptr},
    {14, "CXMLParser_QueryAll2", 0, nullptr},
    {15, "CXMLParser_QueryAll2", 0, nullptr},
    {18, "CXMLParser_RtPosition2", 0, nullptr},
    {19, "CXMLParser_BankBalance", 0, nullptr},
    {20, "CXMLParser_Quota", 0, nullptr},
    {21, "CXMLParser_Caveator", 0, nullptr},
    {22, "CXMLParser_QueryTrade2", 0, nullptr},
    {23, "CXMLParser_Match2", 0, nullptr},
    {24, "CXMLParser_UnGains", 0, nullptr},
    {25, "CXMLParser_Gains", 0, nullptr},
    {26, "CXMLParser_Iavg", 0, nullptr},
    {27, "CXMLParser_IOrderSet", 0, nullptr},
    {28, "CXMLParser_IQuery", 0, nullptr},
    {29, "CXMLParser_IQuery", 0, nullptr},
    {30, "CXMLParser_IExecute", 0, nullptr},
    {31, "CXMLParser_IOrderCancel", 0, nullptr},
    {32, "CXMLParser_QueryHisOrderEx", 0, nullptr},
    {33, "CXMLParser_QueryHisOrderEx", 0, nullptr},
    {34, "CXMLParser_IOrderMultiCancel", 0, nullptr},
    {35, "CXMLParser_TransMoneyEx", 0, nullptr},
    {36, "CXMLParser_Credit", 0, "CXMLParser_PositionListRent"},
    {37, "CXMLParser_PositionListRent", 0, nullptr},
    {38, "CXMLParser_PositionListRent", 0, nullptr},
    {39, "CXMLParser_RtTrans", 0, nullptr},
    {40, "CXMLParser_BankBalanceEx", 0, nullptr},
    {41, "CXMLParser_HisMatchEx", 0, nullptr},
    {42, "CXMLParser_PositionList", 0, nullptr},
    {43, "CXMLParser_TransEx", 0, nullptr},
    {44, "CXMLParser_PayMoney", 0, nullptr},
    {45, "CXMLParser_QueryAll2", 0, nullptr},
    {46, "CXMLParser_QueryAll2", 0, nullptr},
    {47, "CXMLParser_QueryAll2", 0, nullptr},
    {48, "CXMLParser_CaveatorGroup", 0, nullptr},
    {49, "CXMLParser_QueryTrade2Ex", 0, nullptr},
    {50, "CXMLParser_ModifyTrans", 0, nullptr},
    {51, "CXMLParser_Position", 0, nullptr},
    {52, "CXMLParser_ModifyOrder", 0, nullptr},
    {54, "CXMLParser_QueryOrderDetail", 0, nullptr},
};

const Command kUnderwriting[] = {
    {1, "CXMLParser_QueryUnderwriting", 0, nullptr},
    {2, "CXMLParser_CancelUnderwriting", 0, nullptr},
    {3, "CXMLParser_OrderUnderwriting", 0, nullptr},
    {4, "CXMLParser_ListUnderwriting", 0, nullptr},
};

const Command kFutures[] = {
    {1, "CXMLParser_FutOrder", 0, nullptr},
    {2, "CXMLParser_FutModifyOrder", 0, nullptr},
    {3, "CXMLParser_FutQueryAll", 0, nullptr},
    {4, "CXMLParser_FutMatch", 0, nullptr},
    {5, "CXMLParser_FutQueryHisOrder", 0, nullptr},
    {6, "CXMLParser_FutHisMatch", 0, nullptr},
    {7, "CXMLParser_FutPosition", 1, nullptr},
    {8, "CXMLParser_FutEquity", 0, nullptr},
    {9, "CXMLParser_FutQueryWithdraw", 0, nullptr},
    {10, "CXMLParser_FutMultiOrder", 0, nullptr},
    {11, "CXMLParser_FutMultiCancelOrder", 0, nullptr},
    {12, "CXMLParser_FutmergeTrans", 0, nullptr},
    {13, "CXMLParser_FutWithdrawApply", 0, nullptr},
    {14, "CXMLParser_FutWithdrawApplyEx", 0, nullptr},
    {15, "CXMLParser_FutQueryAll", 0, nullptr},
    {16, "CXMLParser_FutQueryAll", 0, nullptr},
    {17, "CXMLParser_FutQueryAll", 0, nullptr},
    {20, "CXMLParser_FutClosedPosition", 0, nullptr},
    {21, "CXMLParser_FutClosedPosition", 0, nullptr},
    {22, "CXMLParser_FutHisEquity", 0, nullptr},
    {23, "CXMLParser_FutMarginpress", 0, nullptr},
    {24, "CXMLParser_FutCoverCall", 0, nullptr},
    {25, "CXMLParser_FutWithdrawAmount", 0, nullptr},
    {26, "CXMLParser_FutPosition", 0, nullptr},
    {27, "CXMLParser_FutTransEx", 0, nullptr},
    {28, "CXMLParser_FutQueryHisWithdraw", 0, nullptr},
    {29, "CXMLParser_FutWithdrawBankAccount", 0, nullptr},
    {30, "CXMLParser_FutQueryTrade", 0, nullptr},
    {31, "CXMLParser_FutMatch", 0, nullptr},
    {32, "CXMLParser_FutIOrderSet", 0, nullptr},
    {33, "CXMLParser_FutIQuery", 0, nullptr},
    {34, "CXMLParser_FutIQuery", 0, nullptr},
    {35, "CXMLParser_FutPayBankAccount", 0, nullptr},
    {36, "CXMLParser_FutQueryHisOrderEx", 0, nullptr},
    {37, "CXMLParser_FutQueryHisOrderEx", 0, nullptr},
    {38, "CXMLParser_FutIExecute", 0, nullptr},
    {39, "CXMLParser_FutIOrderCancel", 0, nullptr},
    {40, "CXMLParser_FutIOrderMultiCancel", 0, nullptr},
    {41, "CXMLParser_FutQueryMargin", 0, nullptr},
    {42, "CXMLParser_FutTrans", 0, nullptr},
    {43, "CXMLParser_FutPositionEx", 0, nullptr},
    {44, "CXMLParser_FutQueryAll", 0, nullptr},
    {45, "CXMLParser_FutQueryAll", 0, nullptr},
    {46, "CXMLParser_FutQueryAll", 0, nullptr},
    {47, "CXMLParser_FutModifyOrder", 0, nullptr},
    {49, "CXMLParser_FutRtPosition", 0, nullptr},
    {50, "CXMLParser_FutQueryOrder", 0, nullptr},
    {51, "CXMLParser_FutWithdrawCancel", 0, nullptr},
    {52, "CXMLParser_FutQueryOrderDetail", 0, nullptr},
};

const Command kForeign[] = {
    {1, "CXMLParser_HKOrder", 0, nullptr},
    {2, "CXMLParser_HKModifyOrder", 0, nullptr},
    {5, "CXMLParser_HKMatch", 0, nullptr},
    {6, "CXMLParser_HKTrans", 0, nullptr},
    {7, "CXMLParser_HKRtPosition", 1, nullptr},
    {8, "CXMLParser_HKQueryHisOrder", 0, nullptr},
    {9, "CXMLParser_HKHisMatch", 0, nullptr},
    {10, "CXMLParser_HKMultiOrder", 0, nullptr},
    {11, "CXMLParser_HKMultiCancelOrder", 0, nullptr},
    {14, "CXMLParser_HKBankID", 0, nullptr},
    {15, "CXMLParser_HKWithdraw", 0, nullptr},
    {16, "CXMLParser_HKWithdrawCancel", 0, nullptr},
    {17, "CXMLParser_HKQueryHisWithdraw", 0, nullptr},
    {18, "CXMLParser_HKQueryWithdraw", 0, nullptr},
    {19, "CXMLParser_HKBankBalance", 0, nullptr},
    {20, "CXMLParser_HKBankBalance2", 0, nullptr},
    {21, "CXMLParser_HKBankBalance2Ex", 0, nullptr},
    {22, "CXMLParser_HKBankBalance2Ex2", 0, nullptr},
    {23, "CXMLParser_HKCancelPreDelete", 0, nullptr},
    {24, "CXMLParser_HKQueryAll", 0, nullptr},
    {25, "CXMLParser_HKRtPosition", 0, nullptr},
    {26, "CXMLParser_HKPayMoney", 0, nullptr},
    {27, "CXMLParser_HKTransEx", 0, nullptr},
    {28, "CXMLParser_HKTrans2", 0, nullptr},
};

const Command kCrossMarket[] = {
    {1, "CXMLParser_XMultiOrder", 0, nullptr},
    {2, "CXMLParser_XMultiCancelOrder", 0, nullptr},
    {3, "CXMLParser_XMultiOrder", 0, nullptr},
    {4, "CXMLParser_XMultiCancelOrder", 0, nullptr},
    {5, "CXMLParser_AnyPage", 0, nullptr},
    {6, "CXMLParser_AnyPage", 0, nullptr},
};

template <size_t N>
const Command* Find(const Command (&table)[N], int command) {
  for (const Command& c : table)
    if (c.command == command) return &c;
  return nullptr;
}

const Command* FindCommand(int market, int command) {
  switch (market) {
    case 1: return Find(kGeneral, command);
    case 2: return Find(kStock, command);
    case 3: return Find(kUnderwriting, command);
    case 4: return Find(kFutures, command);
    case 5: return Find(kForeign, command);
    case 6: return Find(kCrossMarket, command);
    default: return nullptr;
  }
}

int Create(int market, int command, TSHandlerList& list) {
  const Command* c = FindCommand(market, command);
  if (!c) return 0;
  try {
    std::unique_ptr<CXMLParser> first = CreatePageHandler(c->first, c->firstFlag);
    if (!first) return 0;
    std::unique_ptr<CXMLParser> second;
    if (c->second) {
      second = CreatePageHandler(c->second, 0);
      if (!second) return 0;
    }
    list.push_back(std::move(first));
    if (second) list.push_back(std::move(second));
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::unique_ptr<CXMLParser> CreatePageHandler(const char* handlerName, int flag) {
  if (!handlerName) return nullptr;
  if (std::strcmp(handlerName, "CXMLParser_AnyPage") == 0) return std::make_unique<CXMLParser_AnyPage>();
  if (std::unique_ptr<CXMLParser> page = CreateStockPage(handlerName, flag)) return page;
  // Null for a class of the table that is not built.
  return CreateFuturesPage(handlerName, flag);
}

const char* PageHandlerName(int market, int command, int position) {
  const Command* c = FindCommand(market, command);
  if (!c) return nullptr;
  return position == 0 ? c->first : position == 1 ? c->second : nullptr;
}

int CreateGeneralPageHandlers(int command, TSHandlerList& list) { return Create(1, command, list); }
int CreateStockPageHandlers(int command, TSHandlerList& list) { return Create(2, command, list); }
int CreateUnderwritingPageHandlers(int command, TSHandlerList& list) { return Create(3, command, list); }
int CreateFuturesPageHandlers(int command, TSHandlerList& list) { return Create(4, command, list); }
int CreateForeignPageHandlers(int command, TSHandlerList& list) { return Create(5, command, list); }
int CreateCrossMarketPageHandlers(int command, TSHandlerList& list) { return Create(6, command, list); }

int CreatePageHandlers(int marketFlags, int market, int command, TSHandlerList& list) {
  switch (market) {
    case 1: return CreateGeneralPageHandlers(command, list);
    case 2: return (marketFlags & 1) ? CreateStockPageHandlers(command, list) : 0;
    case 3: return (marketFlags & 1) ? CreateUnderwritingPageHandlers(command, list) : 0;
    case 4: return (marketFlags & 14) ? CreateFuturesPageHandlers(command, list) : 0;
    case 5: return (marketFlags & 16) ? CreateForeignPageHandlers(command, list) : 0;
    case 6: return CreateCrossMarketPageHandlers(command, list);
    default: return 0;
  }
}
