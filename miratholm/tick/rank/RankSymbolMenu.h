// The symbol menu of a row of the rank and list windows: the main frame's menu of the symbol
// (which the frame installs, QuoteFrameHooks.h) and the pane's own item that adds the symbol to a
// list; the symbol becomes the pane's menu symbol and its selected one, so the page's linked
// panes and the frame's commands follow it. UI thread only.
#pragma once
#include "platform/mfc/afx.h"

class CMenu;
class CTickPaneWnd;
class CWnd;

// Builds the menu into `menu` (the frame's items, then "add to list", command 6118); FALSE
// without a frame source, for an unknown symbol or without a pane.
BOOL BuildRankSymbolMenu(CMenu& menu, CTickPaneWnd* pane, const CString& symbol);
// Builds and tracks it at a screen point: "add to list" runs in the pane, every other command
// goes to the main frame. FALSE when there is no menu.
BOOL ShowRankSymbolMenu(CWnd* wnd, CTickPaneWnd* pane, const CString& symbol, POINT screen);
