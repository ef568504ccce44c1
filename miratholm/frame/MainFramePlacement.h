// Where a new main frame stands: the monitor it goes to and its rectangle on that monitor.
#pragma once
#include <vector>

#include "platform/mfc/CRect.h"

// The rectangle moved onto the work area, shrunk first where it is larger than the area; a
// rectangle inside the area comes back as it is.
CRect FitRectOntoArea(const CRect& rect, const CRect& area);

// Among the monitors (their rectangles) that no entry of occupied marks, the one that holds the
// largest part of rect (the later one on a tie), else the free one nearest to it (the first on
// a tie); -1 when every monitor is occupied. occupied may be shorter than monitors (the rest count as free).
int ChooseFreeMonitor(const CRect& rect, const std::vector<CRect>& monitors, const std::vector<bool>& occupied);

// The rectangle a new frame takes: onto the free monitor ChooseFreeMonitor gives, else onto the
// work area of the monitor nearest to it, so that a place kept from another set of monitors never
// leaves the frame off every screen. monitors and workAreas run in parallel; with none, rect.
CRect PlaceFrameRect(const CRect& rect, const std::vector<CRect>& monitors, const std::vector<CRect>& workAreas,
                     const std::vector<bool>& occupied);
