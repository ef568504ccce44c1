/*
 * Loads the brokerage views' texts from the string resources and ties the view classes into the
 * program so that they can be created by name.
 */
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/CHolmViewStockSubscription.h"
#include "miratholm/trade/broker/HolmCreditViews.h"
#include "miratholm/trade/broker/HolmFuturesViews.h"
#include "miratholm/trade/broker/HolmStockViews.h"

CString BrokerString(UINT nId) {
  // LoadString's result is not checked: an id without a string gives back the empty text s starts
  // with.
  CString s;
  s.LoadString(nId);
  return s;
}

void RegisterBrokerViewClasses() {
  // Naming the classes keeps their registrations in the program, so the desktop finds them by
  // the names of its layout.
  [[maybe_unused]] static CRuntimeClass* volatile classes[18];
  // Nothing reads the array. Its elements are volatile, so the compiler must keep each store and
  // with it the reference to the class. A further view needs the next index and a larger array
  // size.
  classes[0] = RUNTIME_CLASS(CViewHolmStockDayTradeQuery);
  classes[1] = RUNTIME_CLASS(CViewHolmStockHisMatch);
  classes[2] = RUNTIME_CLASS(CViewHolmStockMarginDetail);
  classes[3] = RUNTIME_CLASS(CViewHolmStockRealized);
  classes[4] = RUNTIME_CLASS(CViewHolmStockRealizedCalc);
  classes[5] = RUNTIME_CLASS(CViewHolmTFXPositionState);
  classes[6] = RUNTIME_CLASS(CViewHolmTFXQueryTrans);
  classes[7] = RUNTIME_CLASS(CViewHolmTFXBuySellReport);
  classes[8] = RUNTIME_CLASS(CViewHolmTFXHisDayTradeQuery);
  classes[9] = RUNTIME_CLASS(CViewHolmTFXHisWithdraw);
  classes[10] = RUNTIME_CLASS(CViewHolmTFXOpen);
  classes[11] = RUNTIME_CLASS(CHolmViewStockSubscription);
  classes[12] = RUNTIME_CLASS(CViewHolmStockRtTrans);
  classes[13] = RUNTIME_CLASS(CViewHolmStockPersonalInfo);
  classes[14] = RUNTIME_CLASS(CViewHolmStockQueryCredit);
  classes[15] = RUNTIME_CLASS(CViewHolmStockQueryHolding);
  classes[16] = RUNTIME_CLASS(CViewHolmStockQueryQuota);
  classes[17] = RUNTIME_CLASS(CViewHolmWarnStock);
}
