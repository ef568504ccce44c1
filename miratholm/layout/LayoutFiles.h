// The user's page folders, the file extensions of pages, links and layouts, and layouts read from
// a file or from the system file store, drawn as previews and turned into new pages.
//
// A layout is the element tree "Layout" of CPageArea (the pane rectangles of one page); on disk
// or in the store it may be preceded by a line of text before the XML declaration.
#pragma once
#include "platform/gdi/gdi.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CPageArea;
class CPageDocData;

// Windows paths (code page) under the data root, no trailing '\'; made when missing.
CString GetUserPageFolder();
CString GetUserLayoutFolder();
CString GetUserFavoriteFolder();
CString GetUserRecentFolder();
CString GetSystemLayoutFolder();

// Strings 36031, 36032 and 36033, without a dot ("goxp", "goxl" and "goxy" when absent).
CString GetPageExtension();
CString GetLinkExtension();
CString GetLayoutExtension();

// FALSE for a file or store entry that is missing, not XML, or not a valid layout.
BOOL ReadLayoutFile(const CString& path, CPageArea& area);
BOOL ReadLayoutFromStore(const CString& name, CPageArea& area);
// The layout's pane rectangles scaled into rect; FALSE when it cannot be read.
BOOL DrawLayoutPreviewFromFile(const CString& path, HDC dc, const RECT& rect);
BOOL DrawLayoutPreviewFromStore(const CString& name, HDC dc, const RECT& rect);

// A document of one page whose cells are the layout's panes (each cell one unassigned tab).
// The new page dialog's answer: "Blank" gives one cell filling the page, a system layout is read
// from the store by name, a user layout from its path. FALSE (model untouched) when the layout
// cannot be read.
BOOL BuildPageFromLayout(const CPageArea& area, CPageDocData& model);
BOOL BuildPageFromChoice(const CString& result, BOOL systemLayout, CPageDocData& model);
