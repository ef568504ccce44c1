// What a quote grid reads from the quote pane that holds it. The pane implements this and is the
// grid's parent window (CQuoteGridWnd::Create finds it there); the grid never owns what it is
// given. All calls come on the UI thread, many of them for every cell painted, so answers are
// look-ups, never work.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CDerivedQuoteCache;
class CFontRef;
class CQuoteCueTables;
class CQuoteGridWnd;
class CQuoteModeData;
class CStockKey;

class IQuoteGridHost {
 public:
  virtual ~IQuoteGridHost() = default;

  // ---- The column-title set (a title group is one of its levels) ----
  virtual BOOL HasTitleSet() = 0;
  virtual int GetTitleFieldCount() = 0;
  // The field id of a column at a title group; 0 when none.
  virtual int GetTitleFieldAt(int group, int column) = 0;
  // The column's title at a title group; empty when none.
  virtual CString GetTitleFieldName(int group, int column) = 0;
  // Whether the first title group's field-51 column shows field 51 in every group.
  virtual BOOL ShowsField51InEveryGroup() { return FALSE; }

  // ---- The symbol list: ids by stock index ----
  // NULL without a list.
  virtual const std::vector<CString>* GetListSymbols() = 0;
  // The live key of a listed symbol, and the key of its underlying; NULL when not pooled.
  virtual CStockKey* GetStockKey(const CString& symbol) = 0;
  virtual CStockKey* GetUnderlyingKey(const CString& symbol) { return nullptr; }

  // ---- Settings, fonts, caches ----
  virtual CQuoteModeData* GetQuoteModeData() = 0;
  // The field the pane sorts by; -1 for none.
  virtual int GetSortKey() { return -1; }
  virtual CFontRef* GetTextFont() = 0;
  virtual CFontRef* GetDigitFont() = 0;
  virtual CDerivedQuoteCache* GetDerivedCache() = 0;
  virtual const CQuoteCueTables* GetCueTables() { return nullptr; }
  // ">>" or empty (see GetCursorMarkText).
  virtual CString GetCursorMark() { return ">>"; }
  // The signal message of a symbol for the message column and its colour id; FALSE for none.
  virtual BOOL GetSignalMessage(const CString& symbol, CString& text, int* colorId) { return FALSE; }
  // Whether the page the pane is on drags a splitter: change marks then wait.
  virtual BOOL IsSplitterDragging() { return FALSE; }

  // ---- Pointer input ----
  // The page view's set-up cursor while it shows one; NULL otherwise.
  virtual HCURSOR GetSettingCursor() { return nullptr; }
  // Hands a clicked symbol to the page the pane is on (with the underlying's id for a click on
  // the underlying's link); last is -1 for a click, 0 for a double click.
  virtual void SyncSymbolToPage(const CString& symbol, const CString& underlying, int last) {}
  // Offers a cell (its key and field) to the trade pane; with test only whether it would take
  // it (the frame then shows its trade cursor). FALSE without a trade pane.
  virtual BOOL SendQuoteToTradePane(CStockKey* key, int field, BOOL test, int quantity) { return FALSE; }
  // The quantity of the trade settings for a double-clicked price.
  virtual int GetTradeQuantity() { return 0; }
  // Opens a double-clicked symbol link.
  virtual void OpenRowSymbol(const CString& symbol) {}
  // A right click on the hot link of a row: the grid, the point in grid coordinates, the list
  // row, the screen point of the cell's bottom-left corner and the cell's field (-1 past the
  // title's fields).
  virtual void ShowRowMenu(CQuoteGridWnd* grid, CPoint client, int listRow, CPoint cellScreen, int field) {}
};
