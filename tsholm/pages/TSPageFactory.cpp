#include "tsholm/pages/TSPageFactory.h"

#include <cstring>

#include "tsholm/pages/CXMLParser_AccountStatusHtm.h"
#include "tsholm/pages/CXMLParser_BankBalance.h"
#include "tsholm/pages/CXMLParser_BankBalanceEx.h"
#include "tsholm/pages/CXMLParser_CASignCheck.h"
#include "tsholm/pages/CXMLParser_CAStatusCheck.h"
#include "tsholm/pages/CXMLParser_CancelUnderwriting.h"
#include "tsholm/pages/CXMLParser_Caveator.h"
#include "tsholm/pages/CXMLParser_CaveatorGroup.h"
#include "tsholm/pages/CXMLParser_Credit.h"
#include "tsholm/pages/CXMLParser_Gains.h"
#include "tsholm/pages/CXMLParser_HisMatch.h"
#include "tsholm/pages/CXMLParser_HisMatchEx.h"
#include "tsholm/pages/CXMLParser_IExecute.h"
#include "tsholm/pages/CXMLParser_IOrderCancel.h"
#include "tsholm/pages/CXMLParser_IOrderMultiCancel.h"
#include "tsholm/pages/CXMLParser_IOrderSet.h"
#include "tsholm/pages/CXMLParser_IQuery.h"
#include "tsholm/pages/CXMLParser_Iavg.h"
#include "tsholm/pages/CXMLParser_ListUnderwriting.h"
#include "tsholm/pages/CXMLParser_Match2.h"
#include "tsholm/pages/CXMLParser_ModifyOrder.h"
#include "tsholm/pages/CXMLParser_ModifyTrans.h"
#include "tsholm/pages/CXMLParser_MultiCancelOrder.h"
#include "tsholm/pages/CXMLParser_MultiOrder.h"
#include "tsholm/pages/CXMLParser_Order.h"
#include "tsholm/pages/CXMLParser_OrderUnderwriting.h"
#include "tsholm/pages/CXMLParser_PayMoney.h"
#include "tsholm/pages/CXMLParser_TDate.h"
#include "tsholm/pages/CXMLParser_Position.h"
#include "tsholm/pages/CXMLParser_PositionList.h"
#include "tsholm/pages/CXMLParser_PositionListRent.h"
#include "tsholm/pages/CXMLParser_QueryAccountHtm.h"
#include "tsholm/pages/CXMLParser_QueryAll2.h"
#include "tsholm/pages/CXMLParser_QueryHisOrder.h"
#include "tsholm/pages/CXMLParser_QueryHisOrderEx.h"
#include "tsholm/pages/CXMLParser_QueryTrade2.h"
#include "tsholm/pages/CXMLParser_QueryTrade2Ex.h"
#include "tsholm/pages/CXMLParser_QueryUnderwriting.h"
#include "tsholm/pages/CXMLParser_Quota.h"
#include "tsholm/pages/CXMLParser_RtPosition2.h"
#include "tsholm/pages/CXMLParser_RtTrans.h"
#include "tsholm/pages/CXMLParser_Trans.h"
#include "tsholm/pages/CXMLParser_TransEx.h"
#include "tsholm/pages/CXMLParser_TransMoney.h"
#include "tsholm/pages/CXMLParser_TransMoneyEx.h"
#include "tsholm/pages/CXMLParser_UnGains.h"

namespace {

typedef std::unique_ptr<CXMLParser> (*Factory)(int flag);

template <class Page>
std::unique_ptr<CXMLParser> Make(int) {
  return std::make_unique<Page>();
}

struct Entry {
  const char* name;
  Factory make;
};

const Entry kPages[] = {
    {"CXMLParser_AccountStatusHtm", Make<CXMLParser_AccountStatusHtm>},
    {"CXMLParser_BankBalance", Make<CXMLParser_BankBalance>},
    {"CXMLParser_BankBalanceEx", Make<CXMLParser_BankBalanceEx>},
    {"CXMLParser_CASignCheck", Make<CXMLParser_CASignCheck>},
    {"CXMLParser_CAStatusCheck", Make<CXMLParser_CAStatusCheck>},
    {"CXMLParser_CancelUnderwriting", Make<CXMLParser_CancelUnderwriting>},
    {"CXMLParser_Caveator", Make<CXMLParser_Caveator>},
    {"CXMLParser_CaveatorGroup", Make<CXMLParser_CaveatorGroup>},
    {"CXMLParser_Credit", Make<CXMLParser_Credit>},
    {"CXMLParser_Gains", Make<CXMLParser_Gains>},
    {"CXMLParser_HisMatch", Make<CXMLParser_HisMatch>},
    {"CXMLParser_HisMatchEx", Make<CXMLParser_HisMatchEx>},
    {"CXMLParser_IExecute", Make<CXMLParser_IExecute>},
    {"CXMLParser_IOrderCancel", Make<CXMLParser_IOrderCancel>},
    {"CXMLParser_IOrderMultiCancel", Make<CXMLParser_IOrderMultiCancel>},
    {"CXMLParser_IOrderSet", Make<CXMLParser_IOrderSet>},
    {"CXMLParser_IQuery", Make<CXMLParser_IQuery>},
    {"CXMLParser_Iavg", Make<CXMLParser_Iavg>},
    {"CXMLParser_ListUnderwriting", Make<CXMLParser_ListUnderwriting>},
    {"CXMLParser_Match2", Make<CXMLParser_Match2>},
    {"CXMLParser_ModifyOrder", Make<CXMLParser_ModifyOrder>},
    {"CXMLParser_ModifyTrans", Make<CXMLParser_ModifyTrans>},
    {"CXMLParser_MultiCancelOrder", Make<CXMLParser_MultiCancelOrder>},
    {"CXMLParser_MultiOrder", Make<CXMLParser_MultiOrder>},
    {"CXMLParser_Order", Make<CXMLParser_Order>},
    {"CXMLParser_OrderUnderwriting", Make<CXMLParser_OrderUnderwriting>},
    {"CXMLParser_PayMoney", Make<CXMLParser_PayMoney>},
    {"CXMLParser_Position", Make<CXMLParser_Position>},
    {"CXMLParser_PositionList", Make<CXMLParser_PositionList>},
    {"CXMLParser_PositionListRent", Make<CXMLParser_PositionListRent>},
    {"CXMLParser_QueryAccountHtm", Make<CXMLParser_QueryAccountHtm>},
    {"CXMLParser_QueryAll2", Make<CXMLParser_QueryAll2>},
    {"CXMLParser_QueryOrderDetail", Make<CXMLParser_QueryOrderDetail>},
    {"CXMLParser_QueryHisOrder", Make<CXMLParser_QueryHisOrder>},
    {"CXMLParser_QueryHisOrderEx", Make<CXMLParser_QueryHisOrderEx>},
    {"CXMLParser_QueryTrade2", Make<CXMLParser_QueryTrade2>},
    {"CXMLParser_QueryTrade2Ex", Make<CXMLParser_QueryTrade2Ex>},
    {"CXMLParser_QueryUnderwriting", Make<CXMLParser_QueryUnderwriting>},
    {"CXMLParser_Quota", Make<CXMLParser_Quota>},
    {"CXMLParser_RtPosition2",
     [](int flag) -> std::unique_ptr<CXMLParser> { return std::make_unique<CXMLParser_RtPosition2>(flag); }},
    {"CXMLParser_RtTrans", Make<CXMLParser_RtTrans>},
    {"CXMLParser_TDate", Make<CXMLParser_TDate>},
    {"CXMLParser_Trans", Make<CXMLParser_Trans>},
    {"CXMLParser_TransEx", Make<CXMLParser_TransEx>},
    {"CXMLParser_TransMoney", Make<CXMLParser_TransMoney>},
    {"CXMLParser_TransMoneyEx", Make<CXMLParser_TransMoneyEx>},
    {"CXMLParser_UnGains", Make<CXMLParser_UnGains>},
};

}  // namespace

std::unique_ptr<CXMLParser> CreateStockPage(const char* handlerName, int flag) {
  if (!handlerName) return nullptr;
  for (const Entry& e : kPages)
    if (std::strcmp(e.name, handlerName) == 0) return e.make(flag);
  return nullptr;
}
