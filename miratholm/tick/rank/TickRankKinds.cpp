/*
 * Ties eight tick window kinds to the runtime classes of their windows, in one call.
 */
#include "miratholm/tick/rank/TickRankKinds.h"

#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/TickLayout.h"
#include "miratholm/tick/rank/CBenchMarkWnd.h"
#include "miratholm/tick/rank/CRankBase.h"
#include "miratholm/tick/rank/CSingleOrderCancelRank.h"
#include "miratholm/tick/rank/CTickSingleBAOrderWnd.h"
#include "miratholm/tick/rank/CTickStockSimulate.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"

// Has to run before a pane is asked for one of these kinds; the test rig calls it in SetUp, ahead
// of Open. A new kind needs its line here and the header of its class above.
void RegisterTickRankKinds() {
  SetTickChildClass(kTickKindDerived, RUNTIME_CLASS(CTickDerivedWnd));
  SetTickChildClass(kTickKindCompare, RUNTIME_CLASS(CTickCompareWnd));
  SetTickChildClass(kTickKindBenchmark, RUNTIME_CLASS(CBenchMarkWnd));
  SetTickChildClass(kTickKindIndustryRank, RUNTIME_CLASS(CTransIndustryRank));
  SetTickChildClass(kTickKindTotalOrderRank, RUNTIME_CLASS(CTotalOrderRank));
  SetTickChildClass(kTickKindStockSimulate, RUNTIME_CLASS(CTickStockSimulate));
  SetTickChildClass(kTickKindSingleOrder, RUNTIME_CLASS(CTickSingleBAOrderWnd));
  SetTickChildClass(kTickKindCancelRank, RUNTIME_CLASS(CSingleOrderCancelRank));
}
