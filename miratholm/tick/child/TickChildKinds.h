// The tick-window kinds whose windows live in this folder, named to the tick pane's table of
// kinds (SetTickChildClass), and the chart module views. Called once at start-up, before the
// first tick pane is made.
#pragma once

void RegisterTickChildWnds();
