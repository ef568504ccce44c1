// The pane modes of this folder take their window and settings classes: 0 unassigned, 2 index
// bar, 3 market breadth, 5 time and sales, 7 bid/ask, 9 sector, 13 user web page, 15 quick
// report and 16 effect. Called once at start-up.
#pragma once

void RegisterModePanes();
