// List boxes whose rows show commands as the command bars draw them (the lists of a customise
// dialog): each row's item data is a command id; the row is painted by the paint manager's
// DrawListBoxControl like the bar control of that id.
#pragma once

#include <functional>

#include "platform/xtp/CXTPCommandBars.h"

// A row's control before it is drawn, for the program to adjust (caption, style): the id, whether
// a control with it was found on the bars, and the row's temporary control.
using XTPListBoxRowHook = std::function<void(UINT nId, BOOL bOnBars, CXTPControl* pRow)>;

// The command bars of the frame that holds or owns the window (itself, a parent or an owner), or NULL.
CXTPCommandBars* AFX_CDECL XTPFindCommandBars(HWND hWnd);

// From now on hListBox paints itself double-buffered through the paint manager of the command bars
// of hFrame (XTPFindCommandBars): the background by FillListBox, each row by DrawListBoxControl,
// selected rows highlighted; its rows take the height that drawing needs. A row's control is a
// copy of the first control with the row's id on the bars (buttons first, then the other kinds
// in their type order, hidden ones too; those in the bars' pop-ups after all on the bars) with its tooltip as caption; for
// another kind than a button, a button with that id, the tooltip as caption, showing its icon;
// without any, a button with the row's text as caption and no icon. A caption left empty is the
// row's text. FALSE when hListBox is no window.
BOOL AFX_CDECL XTPDrawListBoxAsControls(HWND hListBox, HWND hFrame, XTPListBoxRowHook fnRow = nullptr);
