/*
 * Binds tick-window kinds to the MFC runtime classes of their windows, so that a pane can make a
 * child from its kind number alone. No window is created here. The chart and time-and-sales
 * modules are added at the end through registration functions of their own.
 */
#include "miratholm/tick/child/TickChildKinds.h"

#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CF10QuickWatchWnd.h"
#include "miratholm/tick/child/CHistTickChartWnd.h"
#include "miratholm/tick/child/CTickDerivedOrdersWnd.h"
#include "miratholm/tick/child/CTickBAChartWnd.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "miratholm/tick/child/COddTickChart.h"
#include "miratholm/tick/child/CTickBATableWnd.h"
#include "miratholm/tick/child/CTickHTCTableWnd.h"
#include "miratholm/tick/child/CTickHTSTableWnd.h"
#include "miratholm/tick/child/CTickKWnd.h"
#include "miratholm/tick/child/CTickMatchStatisticsWnd.h"
#include "miratholm/tick/child/CTickNewsWnd.h"
#include "miratholm/tick/child/CTickOpenBAWnd.h"
#include "miratholm/tick/child/CTickPreMarketSimWnd.h"
#include "miratholm/tick/child/CTickRSInfoWnd.h"
#include "miratholm/tick/child/CTickPVHChartWnd.h"
#include "miratholm/tick/child/CTickPVHTableWnd.h"
#include "miratholm/tick/child/CTickTSBaseModuleWnd.h"
#include "miratholm/tick/child/CTickTSOddWnd.h"

// The table test rig calls this in SetUp, ahead of opening a pane, so it can run many times in one
// process and a repeated call has to stay harmless.
void RegisterTickChildWnds() {
  // RUNTIME_CLASS names a static member of the class, so a window added here needs its full header
  // above and MFC's runtime class declaration in its own class.
  SetTickChildClass(kTickKindBATable, RUNTIME_CLASS(CTickBATableWnd));
  SetTickChildClass(kTickKindKLine, RUNTIME_CLASS(CTickKWnd));
  SetTickChildClass(kTickKindNews, RUNTIME_CLASS(CTickNewsWnd));
  SetTickChildClass(kTickKindOddChart, RUNTIME_CLASS(COddTickChart));
  SetTickChildClass(kTickKindHistChart, RUNTIME_CLASS(CHistTickChartWnd));
  SetTickChildClass(kTickKindPVHTable, RUNTIME_CLASS(CTickPVHTableWnd));
  // The by-volume table is a class of its own, CTickPVHTableWnd1, and not a mode of the class
  // above.
  SetTickChildClass(kTickKindPVHTableByVolume, RUNTIME_CLASS(CTickPVHTableWnd1));
  SetTickChildClass(kTickKindPVHChart, RUNTIME_CLASS(CTickPVHChartWnd));
  SetTickChildClass(kTickKindOddTS, RUNTIME_CLASS(CTickTSOddWnd));
  SetTickChildClass(kTickKindBAChart, RUNTIME_CLASS(CTickBAChartWnd));
  SetTickChildClass(kTickKindQuickWatch, RUNTIME_CLASS(CF10QuickWatchWnd));
  SetTickChildClass(kTickKindDerivedOrders, RUNTIME_CLASS(CTickDerivedOrdersWnd));
  SetTickChildClass(kTickKindOpenBA, RUNTIME_CLASS(CTickOpenBAWnd));
  SetTickChildClass(kTickKindPreMarketSim, RUNTIME_CLASS(CTickPreMarketSimWnd));
  SetTickChildClass(kTickKindRSInfo, RUNTIME_CLASS(CTickRSInfoWnd));
  SetTickChildClass(kTickKindMatchStatistics, RUNTIME_CLASS(CTickMatchStatisticsWnd));
  SetTickChildClass(kTickKindHTSTable, RUNTIME_CLASS(CTickHTSTableWnd));
  SetTickChildClass(kTickKindHTCTable, RUNTIME_CLASS(CTickHTCTableWnd));
  RegisterTickChartModuleViews();
  RegisterTickTSModuleView();
}
