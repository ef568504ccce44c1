// The trade colours: one table of colours, by index, that every trade and query view, grid and
// row paints with (buy and sell texts, row bands, the header gradient, the title labels). The
// indices are fixed; the values are the trade desktop's light theme.
#pragma once
#include "platform/mfc/afx.h"

// The colour of an index; black outside the table.
COLORREF GetColor(int index);

// The trade service's row colouring: 0 by side, 1 alternating bands, any other none. The broker
// texts of the service name it ("RowColorMode"); alternating bands without one.
int GetRowColorMode(const CString& tsid);
