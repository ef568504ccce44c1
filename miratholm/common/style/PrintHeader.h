// The header and footer of a printed page, one drawing for every view that prints them.
#pragma once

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
