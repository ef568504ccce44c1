// The search dialogs of the symbol-list manager over an information table of the quote
// library (financial indicators: table 8, option indicators: table 11, data items of another
// table): an edit for the text looked for, the entries that contain it, OK and Cancel.
//
// A table is a CPtrArray of CStringArray rows: column 2 the entry's key, column 3 its label
// (table 8 shows column 0 before it), column 4 a number where the table has one.
#pragma once
#include <vector>

#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"

struct InfoItemSearch {
  const CPtrArray* rows = nullptr;
  bool labelWithPrefix = false;  // column 0 before the label (table 8)
  CString caption;                // the dialog's title
  CString prompt;                 // the text above the list
  CString current;                // the key selected at first
  // Filled when the dialog ends: the chosen entry on OK, all empty on Cancel.
  CString key, label, number;
};

// The label of row i as the dialogs show it; empty for a row without a key.
CString InfoItemLabel(const InfoItemSearch& s, INT_PTR i);
// The rows whose key or label contains text (ASCII letters without regard to case), in table
// order; every row with a key for an empty text.
std::vector<INT_PTR> InfoItemMatches(const InfoItemSearch& s, const CString& text);
// Runs the dialog modally over the owner: IDOK or IDCANCEL, -1 when it cannot be shown (no
// table).
INT_PTR RunInfoItemSearch(HWND hOwner, InfoItemSearch* s);
