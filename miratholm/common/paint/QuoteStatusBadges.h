// What the windows show for a symbol's quote status code (quote field 5) 10, 11 and 12: a small
// badge with two colours beside the name, a tooltip for it, and a status text with its colour
// for the intraday chart. Other codes have none; the callers then show their other badges.
#pragma once
#include "platform/mfc/afx.h"
#include "platform/win32/wintypes.h"

class CColorScheme;

// FALSE without a scheme or for a code without badge.
BOOL GetQuoteStatusBadge(int code, CString& label, COLORREF& first, COLORREF& second, CColorScheme* scheme);
// FALSE for a code without tooltip.
BOOL GetQuoteStatusTip(int code, CString& text);
// FALSE without a scheme; the colour is scheme entry 548 whenever there is one, the text only for
// codes 10 to 12.
BOOL GetQuoteStatusNotice(int code, CString& text, COLORREF& colour, CColorScheme* scheme);
