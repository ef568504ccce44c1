// The text colour of a quote field in a cell (rise, fall, unchanged, limit-up, limit-down,
// negative, or a colour the user configured per field), the colour of a symbol's name, and which
// field ids are text fields.
//
// Colours come from the window's colour scheme; the per-field rules from its field-colour list:
// three entries per field of the title manager (field f, style s at 3 (f - 1) + s), each either a
// colour or a rule: -1 default rules, -2 alternative rules, -3 alternative rules with rise and
// fall (and the two limits) exchanged. A list whose length does not fit the title manager's field
// count is stale; it is left as the user saved it and the default rules apply (the settings code
// repairs it outside painting), logged once.
//
// The mode flag passed by the cell painters enables the per-field rules and, in display mode 2
// of the owner frame, the limit colours. The device context of some forms is only tested for
// NULL. Missing inputs give the neutral colour (21) or 0 as each function says.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CWnd;
class CDC;
class CColorScheme;
class CStockKey;

COLORREF GetFieldColor(CWnd* pWnd, CDC* pDC, CColorScheme* scheme, CStockKey* key, int fieldId, int value,
                       int* modeFlag, const CString& text);
COLORREF GetDefaultFieldColor(CWnd* pWnd, CDC* pDC, CColorScheme* scheme, CStockKey* key, int fieldId, int value,
                              const CString& text, int modeFlag);
COLORREF GetAltFieldColor(CWnd* pWnd, CDC* pDC, CColorScheme* scheme, CStockKey* key, int fieldId, int value,
                          const CString& text, int modeFlag);
// The forms without a device context follow the extended default rules (the quote grid's).
COLORREF GetFieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int fieldId, int value, int* modeFlag,
                       const CString& text);
COLORREF GetDefaultFieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int fieldId, int value, const CString& text,
                              int modeFlag);
COLORREF GetAltFieldColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int fieldId, int value, const CString& text,
                          int modeFlag);
// A price against the reference (field 6) and the limit prices (fields 10 and 11).
COLORREF GetPriceColor(CWnd* pWnd, CColorScheme* scheme, CStockKey* key, int price, int fieldId, int modeFlag,
                       int equalsLast, BOOL plain);
COLORREF GetChangeColor(CStockKey* key, CColorScheme* scheme);
COLORREF GetField863SignColor(CStockKey* key, CColorScheme* scheme);
BOOL GetSignFieldColor(CColorScheme* scheme, int fieldId, int value, COLORREF* out);
BOOL IsNeutralColorField(int fieldId);
BOOL IsPriceColorField(int fieldId);
// The field's rule entry in the effective style; -1 when there is none (or the list is stale).
int GetFieldColorRule(int fieldId, CColorScheme* scheme);
COLORREF GetSymbolColor(CString symbol, CColorScheme* scheme);
COLORREF GetSymbolNameColor(CString symbol, CColorScheme* scheme);
COLORREF GetSymbolListColor(CString symbol, CColorScheme* scheme);
COLORREF GetSymbolColor(CString symbol, CColorScheme* scheme, int style);
COLORREF GetSymbolListColor(CString symbol, CColorScheme* scheme, int style);
BOOL IsStatus2Color(COLORREF color, CColorScheme* scheme);
BOOL IsStatus3Color(COLORREF color, CColorScheme* scheme);
// The text fields: 1, 2, 81, 99, 100, 134, 135, 155, 156, 157, 164, 207, 208, 393.
BOOL IsSpecialFieldId(int fieldId);
// The symbol text fields: 1, 2, 155, 156, 157, 164.
BOOL IsSymbolTextField(int fieldId);
// The quote grid's text fields: IsSpecialFieldId's and 380, 382, 385, 386.
BOOL IsPlainTextFieldId(int fieldId);
