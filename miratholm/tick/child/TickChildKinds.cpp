#include "miratholm/tick/child/TickChildKinds.h"

#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CHistTickChartWnd.h"
#include "miratholm/tick/child/COddTickChart.h"
#include "miratholm/tick/child/CTickBATableWnd.h"
#include "miratholm/tick/child/CTickKWnd.h"
#include "miratholm/tick/child/CTickNewsWnd.h"

void RegisterTickChildWnds() {
  SetTickChildClass(kTickKindBATable, RUNTIME_CLASS(CTickBATableWnd));
  SetTickChildClass(kTickKindKLine, RUNTIME_CLASS(CTickKWnd));
  SetTickChildClass(kTickKindNews, RUNTIME_CLASS(CTickNewsWnd));
  SetTickChildClass(kTickKindOddChart, RUNTIME_CLASS(COddTickChart));
  SetTickChildClass(kTickKindHistChart, RUNTIME_CLASS(CHistTickChartWnd));
}
