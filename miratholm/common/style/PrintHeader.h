// The header and footer of a printed page, one drawing for every view that prints them.
#pragma once

#include <functional>

#include "platform/mfc/afxwin.h"

class CTime;

// The time of printing as the footer shows it, on the server's clock as every time the program
// shows (HalpServerClockTm: the market's clock, else the machine's local time): year/month/day
// and the hour modulo 12 ("2025/3/10 02:05:09").
CString PrintTimeText(const CTime& t);

// The page number as string 47021 gives it ("第 %d / %d 頁"), the numbers put in its places.
CString PrintPageNumberText(int page, int maxPage);

// Draws along the page's top, in the device's own units, the band from 150 units in on either
// side and 30 to 200 units down: the title on the left and the page number on the right, each in
// its own part of the band (a title too long for its part ends in "..." before the number); and
// the time of printing at the right of the same band along the bottom. Text in colour 46 of the
// owner's scheme, in the text font of the largest size; nothing without that font. The DC's
// mapping, font and colours are as before afterwards.
void DrawPrintHeaderFooter(CWnd* owner, CDC* dc, const CString& title, int page, int maxPage, const CString& time);
// The same band for a view printed whole: the title of the owner's top-level window, the time
// of printing now, drawn in device units from the page's corner whatever the DC's mapping
// (which is as before afterwards).
void DrawViewPrintHeaderFooter(CWnd* owner, CDC* dc, int page, int maxPage);

// The fraction a width x height area is drawn at to fill the paper (HORZRES x VERTRES) less its
// margins, 300 device units across and 400 down: the smaller of the two fits, at least 1/64.
double PrintFit(int horz, int vert, int width, int height);

// Draws what paint draws of a width x height area fitted to the paper, less its margins (300
// device units across, 400 down), so that a page fills the paper's width or height whatever the
// two sizes, and one larger than the paper is made smaller. Modes 1 and 2 put the area 200 units
// down, centred across; others at the paper's corner. paint draws the area at the given whole
// scale from the area's corner; on a printer the DC's device scale makes up the fraction between
// that scale and the fit, so that the page is drawn into the printed page itself (its text stays
// text); anywhere else it is drawn into a picture that is shrunk onto the DC.
void PrintFitted(CDC* dc, int mode, int width, int height, const std::function<void(CDC*, int)>& paint);
