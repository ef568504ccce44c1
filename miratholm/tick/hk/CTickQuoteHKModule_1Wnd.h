// The second quote module of the Hong Kong page: 22 labelled values of the page's symbol, one a
// row (prices, volumes, the 10- and 20-day averages, valuation figures, currency and the price
// steps at the best bid and ask), scrolled with a flat scroll bar when the window is too low.
#pragma once
#include <array>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CTickQuoteHKModule_1Wnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTickQuoteHKModule_1Wnd)

 public:
  enum { kRows = 22, kLabelBase = 42101 };
  BOOL BuildRows();
  // A row's text and value (the value of the nearest plain field row above for the others).
  int GetRowText(int row, CString& text) const;
  int GetFirstRow() const { return m_nFirst; }
  int GetVisibleRows() const { return m_nVisible; }
  // The n-day average close ("%.3f") from the daily history (its items' first texts), today's
  // latest price counted while the history's newest item is of another day; "--" with fewer
  // items than needed.
  static CString DayAverage(CStockKey* key, int n);
  // Whether a data notification changes the values of key's rows: an exchange's new day or
  // list change and the history of mine; the symbol's reload; a deal of the symbol.
  static BOOL NotifyRebuilds(CStockKey* key, WPARAM kind, LPARAM data, BOOL mine);

  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override {
    if (show) OnSymbolChanged();
  }
  void RedrawNow() override;
  void OnColorSchemeChanged() override;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    char text[260] = {};
    int value = 0;
  };
  void DrawRows(CDC* dc);
  int RowHeight(CDC* dc);
  std::array<Row, kRows> m_rows{};
  std::array<int, kRows> m_rowField{};  // the field whose value a row carries, for its colour
  BOOL m_bBuilt = FALSE;
  int m_nFirst = 0, m_nVisible = 0;
  CFlatScrollbar m_scroll;
};
