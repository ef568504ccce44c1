// The futures account header's figures as the futures and options report views show them: the
// account line (the account, then figures 1 and 7, one cell a column) and the summary (figures 0,
// 6, 5, 4, 3 and 2, two a column in three columns, 5 and 4 in percent), through the caption/value
// panel (captions in the caption font, figures in the figure font); "--" for every figure while
// the header has none.
#pragma once

#include "miratholm/trade/acctreports/CCaptionValuePanel.h"
#include "platform/mfc/afxwin.h"

// cells: 1 shows the account alone (the user may not see futures financials); captionBase: the
// first caption's string (the sales desks have their own).
void PaintFuturesAccountLine(CCaptionValuePanel& panel, CDC& dc, const CRect& rc, const CString& account,
                             const double (&figures)[8], BOOL hasFigures, COLORREF title, CFont* captionFont, CFont* figureFont,
                             int cells = 3, UINT captionBase = 50210);
// fallPercent: a negative percentage is coloured as a fall too, as the amounts are.
void PaintFuturesSummary(CCaptionValuePanel& panel, CDC& dc, const CRect& rc, const double (&figures)[8],
                         BOOL hasFigures, COLORREF title, COLORREF fall, BOOL fallPercent, CFont* captionFont,
                         CFont* figureFont, UINT captionBase = 50190);
