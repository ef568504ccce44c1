// Every view class of the edition, named once so that a build keeps them for their creation
// by runtime-class name.
#include "miratholm/trade/edition/EditionAccountViews.h"
#include "miratholm/trade/edition/EditionHistory.h"
#include "miratholm/trade/edition/EditionHoldingDetail.h"
#include "miratholm/trade/edition/EditionHoldingOrders.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/edition/EditionWithdraw.h"

void RegisterEditionViewClasses() {
  [[maybe_unused]] static CRuntimeClass* volatile classes[26];
  classes[25] = RUNTIME_CLASS(CBrevViewStockQueryTrans);
  classes[24] = RUNTIME_CLASS(CViewBrevHKTradeM);
  classes[23] = RUNTIME_CLASS(CViewBrevTradeMFutOpt);
  classes[22] = RUNTIME_CLASS(CViewBrevStockHoldingEqual);
  classes[21] = RUNTIME_CLASS(CViewBrevStockHoldingBuy);
  classes[20] = RUNTIME_CLASS(CViewBrevStockHoldingSell);
  classes[18] = RUNTIME_CLASS(CBrevViewFutOptTFXBuySellReport);
  classes[19] = RUNTIME_CLASS(CBrevViewFutOptTFXQueryPrivilege);
  classes[17] = RUNTIME_CLASS(CBrevViewStockPersonalInfo);
  classes[16] = RUNTIME_CLASS(CViewBrevStockHoldingDetail);
  classes[15] = RUNTIME_CLASS(CViewBrevStockAskBuy);
  classes[14] = RUNTIME_CLASS(CBrevViewStockBusinessTran);
  classes[13] = RUNTIME_CLASS(CViewBrevStockPayMoney);
  classes[12] = RUNTIME_CLASS(CViewBrevWarnStock);
  classes[11] = RUNTIME_CLASS(CViewBrevQueryQuota);
  classes[8] = RUNTIME_CLASS(CViewBrevStockHisMatch);
  classes[9] = RUNTIME_CLASS(CViewBrevStockHisOrder);
  classes[10] = RUNTIME_CLASS(CViewBrevTFXHisMatch);
  classes[7] = RUNTIME_CLASS(CViewBrevTradeM);
  classes[6] = RUNTIME_CLASS(CViewBrevFutOptPanApply);
  classes[4] = RUNTIME_CLASS(CViewBrevTFXMatchOrder);
  classes[5] = RUNTIME_CLASS(CViewBrevFutOptTFXQueryOI);
  classes[3] = RUNTIME_CLASS(CViewBrevStockHolding);
  classes[0] = RUNTIME_CLASS(CViewBrevStockQueryOrder);
  classes[1] = RUNTIME_CLASS(CViewBrevStockQueryMatch);
  classes[2] = RUNTIME_CLASS(CViewBrevTFXQueryOrder);
}
