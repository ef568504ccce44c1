// CTickOddLotTradeWnd: the quote table of the pane's symbol for odd-lot trading: the quote table
// window (CTickQuoteWnd) with fields of its own, the change and percent of the odd-lot price
// against the reference, and for a stock an odd-lot section under the table: the odd-lot price
// and shares, the best odd-lot bid and ask, and the day's odd-lot shares. No kind of the pane's
// table names it; it is made by its class name. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/CTickQuoteWnd.h"

class CTickOddLotTradeWnd : public CTickQuoteWnd {
  DECLARE_DYNCREATE(CTickOddLotTradeWnd)

 public:
  // The window's own fields: the odd-lot price (228), its shares (229), the best odd-lot bid
  // (226) and ask (227), the day's odd-lot shares (16).
  enum { kFieldOddBid = 226, kFieldOddAsk = 227, kFieldOddPrice = 228, kFieldOddShares = 229, kFieldOddDay = 16 };
  // The main table's fields of a symbol type (empty cells as 0, two columns).
  static std::vector<int> MainFields(int symbolType, int subType);
  // The extra table's fields of a symbol type, drawn under the main table (empty for most).
  static std::vector<int> ExtraFields(int symbolType);

  // A new symbol or the window shown: the tables of the symbol's type again, and the detail
  // series of the types that have one; the base's other requests belong to its own tables.
  void OnSymbolChanged() override;
  void OnShowChanged(BOOL show) override;
  void DrawAll(CDC* dc, const RECT& area) override;
  CString FieldLabel(int field, int symbolType) override;
  TickQuoteCell FieldCell(CStockKey* key, int field) override;
  // The titles of the odd-lot section the last paint drew (empty for another symbol type).
  const std::vector<RECT>& GetSectionTitles() const { return m_titles; }

 protected:
  // The change of the odd-lot price carries its own triangle, as wide as the settings' font size,
  // the number right of it; every other value as the base draws it.
  void DrawValue(CDC* dc, RECT cell, int field) override;

 private:
  int DrawTitleBox(CDC* dc, UINT text, int left, int top);
  std::vector<RECT> m_titles;
};
