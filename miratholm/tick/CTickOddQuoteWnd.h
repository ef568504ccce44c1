// CTickOddQuoteWnd: tick-window kind 31, the quote table of the pane symbol's odd-lot trading:
// a two-column table of twenty fields with labels, a row with the buy/sell ratio and the
// five-level odd-lot book, with volume bars when the window is wide enough and volumes are
// there. A symbol without odd-lot trading time shows the notice of a kind it does not offer.
// Layout rectangles are worked out on size, symbol and settings changes; the book is measured
// at every paint. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"

constexpr int kTickKindOddQuote = 31;

class CTickOddQuoteWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickOddQuoteWnd)

 public:
  CTickOddQuoteWnd();

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL DrawNoDataNotice(CDC* dc) override;
  int HitTest(POINT pt) const override;

  // The table's fields, left column (0..9) then right column (10..19); 0 is an empty cell.
  static const std::vector<int>& TableFields();
  // A field's label and value text (the no-value marker and "--" where there is none).
  CString GetFieldLabel(int field);
  long GetFieldText(int field, CString& text);
  // The text and scheme colours (text, background 0 for none) of a value cell.
  struct Cell {
    CString text;
    long value = 0;
    int color = 27;
    int back = 0;
    // The board-lot price's mark ("^", "v", "=" or a status letter) and the change's triangle.
    CString mark;
    int markColor = 0;
    int triangle = 0;
  };
  Cell GetFieldCell(int field);

  // Fits four book columns into width: the widths above an even share keep theirs and the
  // others share what is left, again and again; gap grows when there is room for all.
  static void FitNarrowBook(int width, int* gap, int* w);
  static void DistributeWidths(int room, int* w, int n);
  // The wide book's eight columns (bid volume, bar, price, two gap columns, ask price, bar,
  // volume) from left, each [left, right).
  struct Span {
    int left = 0, right = 0;
  };
  static void PlaceWideBook(int left, const int* w, int gap, Span* out);
  // The two percentages of the ratio band ("0.00%" when there is nothing to share).
  static void RatioTexts(long a, long b, CString* left, CString* right);

  struct Hit {
    RECT rc = {};
    int field = 0;
  };
  const std::vector<Hit>& GetHits() const { return m_hits; }
  // What the last paint drew: the book's columns (0 none, 4 narrow, 8 wide with bars).
  int GetPaintedBookColumns() const { return m_bookColumns; }
  RECT GetTableBand() const { return m_table; }

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
 public:
  // The stock manager's list notice handed on by the pane: kind 0 with a first value 0 (the
  // lists were reloaded) reads the symbol's quote and odd-lot data again.
  afx_msg LRESULT OnListChangeNotify(WPARAM kind, LPARAM data);
 protected:
  DECLARE_MESSAGE_MAP()

  void RecalcLayout();
  void DrawSections(CDC* dc, const RECT& inner);
  void DrawFieldTable(CDC* dc);
  void DrawFieldLabel(CDC* dc, const RECT& rc, int field);
  void DrawFieldValue(CDC* dc, RECT rc, int field);
  void DrawBuySellRatio(CDC* dc, const RECT& band);
  void DrawBook(CDC* dc, const RECT& band);
  int RowHeight(CDC* dc);
  bool HasOddTime();
  // The arrow the book titles wear for the odd-lot match side: -1 down (bid), 1 up (ask), 0 none.
  int BookSideArrow();
  void Repaint();

  std::vector<int> m_fields;
  std::vector<Hit> m_hits;
  RECT m_labels[20] = {};
  RECT m_values[20] = {};
  RECT m_table = {}, m_ratio = {}, m_book = {};
  int m_bookColumns = 0;
};
