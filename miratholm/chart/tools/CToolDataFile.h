// The drawn objects' text form (kept with the tab's settings, below the chart layer) and the
// tool types the objects name.
#pragma once
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/chartmodel/CToolDataFile.h"
