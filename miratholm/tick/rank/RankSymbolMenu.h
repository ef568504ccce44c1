// The symbol menu of a row of the rank and list windows: the main frame's menu of the symbol
// (which the frame installs, QuoteFrameHooks.h), the symbol made the frame's link symbol for
// the menu's commands, which go to the main frame; the pane keeps its own symbol. UI thread only.
#pragma once
#include "platform/mfc/afx.h"

class CTickPaneWnd;
class CWnd;

// FALSE when there is no menu (no frame source, an unknown symbol or no pane).
BOOL ShowRankSymbolMenu(CWnd* wnd, CTickPaneWnd* pane, const CString& symbol, POINT screen);
