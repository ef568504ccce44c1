// Small text chores shared by many subsystems: splitting delimited lists (login parameters,
// settings strings, comma-separated ids), menu texts with literal ampersands, prefix tests,
// cutting a marked segment out of a text, classifying the bytes of a multi-byte text, loading a
// UI string and checking a web address.
//
// Texts are narrow strings of the active code page. Every splitter empties its output first and
// looks for the separator with CString::Find, so a separator byte inside a double-byte character
// never splits it.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// Only the non-empty pieces, the last one included.
void SplitString(const CString& text, CStringArray* out, char sep);
// Every piece between separators, empty ones too; the piece after the last separator only when
// it is not empty.
void SplitStringKeepEmpty(const CString& text, CStringArray* out, char sep);
// The non-empty pieces as numbers (the C library's decimal conversion: text that is not a number
// gives 0, a number beyond the int range saturates).
void SplitStringToUInts(const CString& text, CUIntArray* out, char sep);
// With skipEmpty the non-empty pieces; without, every piece between separators, and the last one
// only when it is not empty.
void SplitStringToVector(const CString& text, std::vector<CString>* out, char sep, BOOL skipEmpty);

// A copy in which every "&" is doubled, so that a menu or button shows it literally.
CString EscapeAmpersands(const CString& text);
// TRUE when text begins with prefix, ASCII letters compared without regard to case (an empty or
// NULL prefix always matches; a NULL text matches only an empty prefix).
BOOL StartsWithNoCase(const char* prefix, const char* text);
// The piece from the first occurrence of marker up to (not including) the next endChar after the
// marker, or to the end of the text, with every occurrence of marker removed from it. FALSE, and
// out untouched, when text or marker is empty, the marker does not occur or out is NULL.
BOOL ExtractMarkedText(const CString& text, const CString& marker, char endChar, CString* out);
// TRUE when no byte is the lead byte of a double-byte character (TRUE for an empty text).
BOOL IsAllSingleByte(const CString& text);
// TRUE when no byte is a lead byte, an ASCII punctuation character or white space (TRUE for an
// empty text). Single bytes of 0x80 and above that are not lead bytes count as neither.
BOOL IsPlainWord(const CString& text);

// The UI string with that id (empty when there is none).
CString LoadResString(UINT id);

// Whether url is a web address that splits into its parts once canonicalised as a browser would
// (host name up to 256 characters, path up to 2048); FALSE for NULL or empty text. Texts longer
// than 2047 characters are judged by their first 2047.
BOOL IsValidUrl(const char* url);
