// TickTableParts: the pieces the two list-style tick tables (kinds 38 and 39) share: one scroll
// step of their bar, the scroll code of a navigation key, their row heights, the printing of
// their buttons and bar, and the notice they show in place of their table. UI thread.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "platform/mfc/CDC.h"

class CColorScheme;
class CTickChildWnd;
class CTickModeData;

namespace tick_table {

// Moves the bar by a WM_VSCROLL code (a row, a page less one row, the thumb), kept within its
// range; true when the position changed. Other codes leave it.
bool ScrollBy(CFlatScrollbar& bar, UINT code);
// The WM_VSCROLL code of Page Up/Down and the arrow keys; false for any other key.
bool ScrollCodeOfKey(UINT key, UINT* code);
// The header's and a row's height in the pane's fonts; left as they are before the window or
// its settings exist.
void MeasureHeights(CTickChildWnd& wnd, int* header, int* row);
// How many whole rows of the height fit in body (0 before the height is known).
int RowsIn(const RECT& body, int rowHeight);
// Printing: a visible child button drawn into dc at its place in parent, and a visible scroll bar
// at its place (its last 16 pixels), both at the print scale.
void PrintButton(CDC* dc, CWnd& parent, CWnd& button, int scale);
void PrintScrollBar(CDC* dc, CWnd& parent, CFlatScrollbar& bar, int scale);
// The notice text centred over rc in the pane's first font and the table's colours.
void DrawNotice(CDC* dc, const RECT& rc, CColorScheme* scheme, CTickModeData* settings, UINT text);

}  // namespace tick_table
