// The pane modes of this folder take their window and settings classes: 0 unassigned, 2 index
// bar, 5 time and sales (and the others as they are built here). Called once at start-up.
#pragma once

void RegisterModePanes();
