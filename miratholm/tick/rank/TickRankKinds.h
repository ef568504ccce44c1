// The tick pane's kinds whose windows live here: the derivatives list (18), the comparison list
// (19), the benchmark chart (26), the industry rank (46) and the total order rank (47).
#pragma once

void RegisterTickRankKinds();
