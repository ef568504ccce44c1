// The symbol-mark badges of the tick windows: a small square with a one-character label in the
// colours of the colour scheme for a symbol under a trading mark (paused, trial matching,
// attention, disposition), its tooltip text, and whether a symbol trades odd lots.
//
// Marks: '2' paused, '3' trial matching, '7' intraday trial matching; any other mark with
// sub-mark '1' attention, '2' disposition.
//
// UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/mfc/afxwin.h"

class CColorScheme;
class CStockKey;

// The stock fields of the mark and sub-mark characters.
constexpr int kFieldSymbolMark = 872;
constexpr int kFieldSymbolSubMark = 826;

// The badge label and colours (background, text) of a mark; FALSE for a missing scheme or a
// mark without badge.
BOOL GetSymbolMarkBadge(char mark, char sub, CString* label, COLORREF* back, COLORREF* text, CColorScheme* scheme);
// The tooltip text of a mark (emptied first); FALSE when the mark has none.
BOOL GetSymbolMarkTipText(char mark, char sub, CString* out);

// Draws the badge at the left of the area, 4 pixels in, as high as the DC's font, and moves
// the area's left edge past it (by that height + 8). Nothing without a badge or without room.
void DrawSymbolMarkBadge(CDC* dc, CRect* area, char mark, char sub, CColorScheme* scheme);
// The same for the symbol of a key (its mark fields).
void DrawSymbolMarkBadge(CDC* dc, CRect* area, CStockKey* key, CColorScheme* scheme);

// Whether any of the symbol's four odd-lot trading periods is set.
bool HasOddLotTradeTime(const CStockKey* key);
