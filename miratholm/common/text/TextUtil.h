// Text chores of the quote and web windows: wrapping HTML pages, counting replacements, splitting
// a list of integers, the extended-attribute list of a symbol, and the first line of a string.
#pragma once

#include "platform/mfc/afx.h"

class CStockKey;

// out = "<html><head>" + head + "</head>" + body + "</html>".
void WrapHtmlPage(const CString& head, const CString& body, CString* out);
// Replaces every from in *text by to; the number of replacements.
int ReplaceAll(CString* text, const CString& from, const CString& to);
// out (emptied first) = the integers between separators: an empty part gives 0; a non-empty
// part after the last separator is taken too.
void SplitToInts(const CString& text, CUIntArray* out, char separator);
// Appends to out (not emptied) the items of the symbol's "V1" attribute (extended attribute 12),
// split at ",": an item is taken unless it occurs inside the items already taken (each followed
// by ","), the first one always. Nothing for a NULL key.
void GetExtAttrList(CStockKey* key, CStringArray* out);
// The same on the attribute text itself.
void AppendExtAttrItems(const CString& text, CStringArray* out);
// The text of string resource id up to its first line break (a command's string is its caption, a
// line break, then its tip); the whole text without a break, empty when the string is missing.
CString ResourceStringFirstLine(UINT id);
