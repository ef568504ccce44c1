// Typed symbols turned into symbol ids, and symbols shown as code and name, on top of the stock
// manager (g_pStockMgr) and goxSymbol's symbol-list and symbol-table managers.
//
// A typed text may be a code alone, a code with a market (code, dot, market), or either followed
// by a blank and more text (usually the name). Look-up field 1 of the stock manager resolves a
// code and an optional market to a symbol id; field 2 checks a symbol and yields its name.
#pragma once

#include "platform/mfc/afx.h"

class CWnd;
class IStockMgr;
struct SymbolInfo;

// TRUE and *symbolId set when the text resolves to exactly one symbol: through the symbol
// table, else through the quote library's symbol search (HalpFindSymbol) and the exact matching
// of MatchSearchRecords on what it finds (a name after the blank, an id that begins with the code
// and a dot, or a name or id equal to the code). A code with an unknown market, or records none
// or several of which match, leave the choice to the user in the symbol-list manager's search
// dialog (over owner). FALSE, *symbolId untouched, when nothing resolves or is chosen, or while
// the symbol lists are not loaded.
BOOL ResolveSymbolText(HWND owner, const CString& text, CString* symbolId);
// ResolveSymbolText, then the code-and-name text of the id; both outputs are set only together.
BOOL ResolveSymbolAndText(CWnd* owner, const CString& text, CString* symbolId, CString* displayText);
// The same for the text of an edit control (its own window text when text is empty); on success
// the edit shows the code-and-name text. FALSE when the edit has no window.
BOOL ResolveSymbolInEdit(CWnd* edit, CWnd* owner, const CString& text, CString* symbolId, CString* displayText);

// "code name" of a known symbol; FALSE when it is unknown or the symbol lists are not loaded.
BOOL GetSymbolCodeNameText(const CString& symbolId, CString* out);
// "code name" of a record: the code is the id cut before its first "." for a symbol of the
// default exchange (unless the dot comes first), else the whole id. Empty for NULL.
CString FormatSymbolCodeAndName(const SymbolInfo* info);
// Whether the stock manager knows the symbol id; FALSE for an empty id or a NULL manager.
BOOL IsKnownSymbol(IStockMgr* stockMgr, const CString& symbolId);
// The title of a symbol: its name, or with withDisplaySymbol "name(display id)" ("id(id)" for a
// symbol without a name); the id itself when the symbol is unknown, or when requireMarket asks
// for a market that neither market nor the id gives.
CString GetSymbolTitleText(const CString& symbolId, const CString& market, BOOL withDisplaySymbol,
                           BOOL requireMarket);

// The symbol-list manager's search dialogs, opened on the current key text: financial
// indicators (label, key), data items of information table infoType titled title1 and title2
// (name, key), option indicators (name, key, number as decimal text). The outputs are what the
// dialog gives (an empty key when the user chose nothing). TRUE whenever the symbol lists are
// loaded, whatever the dialog's answer; FALSE, the outputs untouched, when they are not.
BOOL SearchFinIndi(HWND owner, const CString& text, CString& label, CString& key);
BOOL SearchCommIndi(HWND owner, const CString& text, CString& name, CString& key, CString title1, CString title2,
                    int infoType);
BOOL SearchOptionIndi(HWND owner, const CString& text, CString& name, CString& key, CString& number);

// Candidates of a typed text in the order the symbol boxes offer them: each id is ranked by the
// text of its code, its market and its name (the stock manager's look-up of field 2 for the code
// and the market; code and market alone when that fails or there is no manager; the id itself
// when it has no dot after its first character), by where the typed text (case-sensitive) first
// stands in it, an id whose text lacks it first, ties by the texts without regard to case.
// Appends to out, which it never clears; a single id is appended as it is. FALSE for an empty
// list.
BOOL SortSymbolsByMatch(const CStringArray& symbols, CStringArray& out, const CString& text);

// The search step of ResolveSymbolText on a set of records: with rest empty a record matches
// when its name or its whole id equals code; otherwise when its name equals rest and its id
// begins with code and a ".", letters compared without regard to case. TRUE with the id when
// exactly one record matches.
BOOL MatchSearchRecords(const SymbolInfo* records, int count, const CString& code, const CString& rest,
                        CString* symbolId);
