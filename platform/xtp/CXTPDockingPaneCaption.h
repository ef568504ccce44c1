// What the docking panes' captions share: their buttons laid out from the right end, and a
// button held down.
#pragma once

#include <functional>
#include <vector>

#include "platform/xtp/CXTPDockingPane.h"

// A caption's buttons from its right end leftwards, each with its state bits (state, when given)
// and those the predicate then shows, with their states under the mouse.
std::vector<CXTPDockingPaneCaptionButton> LayOutCaptionButtons(const CRect& cap, const std::vector<UINT>& ids,
                                                               const std::function<BOOL(const CXTPDockingPaneCaptionButton&)>& visible,
                                                               UINT hot, UINT pushed, BOOL pushedOver,
                                                               const std::function<DWORD(UINT)>& state = {});
