// The status badges of a quote grid's symbol and name cells: a one-character label on a coloured
// square for a symbol under a trading mark (field 12: attention, disposition) or in a quote state
// that the user must not miss (field 5: halted, paused, trial matching).
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

struct QuoteBadge {
  CString label;
  COLORREF fore = 0;  // label and frame
  COLORREF back = 0;  // square
};

// The badge of a symbol's trading mark (field 12 '1' attention, '2' disposition); FALSE for none.
BOOL GetSymbolMarkBadge(int status, int mark, QuoteBadge* out);
// The badge of a quote state (field 5); FALSE for none.
BOOL GetQuoteStatusBadge(int status, QuoteBadge* out);
