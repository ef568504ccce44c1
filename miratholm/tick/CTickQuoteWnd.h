// CTickQuoteWnd: tick-window kind 2, the quote table of the tick pane's symbol. The symbol type
// chooses a table kind: an upper grid of labelled fields in two columns, the in/out bar row and
// a lower grid or the five-level depth table (volume bars in its wide form). Cells are laid out
// on size, symbol and settings changes; a data notification repaints only the cells whose text
// or colours changed. An index (kind 3) has a row of two market buttons under the in/out bar:
// its whole market, or the market less the index's members (the order and deal figures then
// without the members' halves); the choice is the tick setting TSEMarket. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/CRelatedItemRow.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CButton.h"

class CTickQuoteWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickQuoteWnd)

 public:
  CTickQuoteWnd() = default;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnShowChanged(BOOL show) override;
  void OnColorSchemeChanged() override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;

  // One painted item: a value cell (field id), a label, a bar, and what it showed, so that a
  // new quote repaints only the items that differ.
  struct Item {
    RECT rc = {};
    int field = 0;
    bool value = false;  // a value cell the hit test finds
    std::string look;    // the text and colours it showed
  };
  const std::vector<Item>& GetItems() const { return m_items; }
  // The field of the value cell under a client point; 0 when none.
  int HitTest(POINT pt) const override;
  int GetRowHeight() const { return m_rowHeight; }
  // The rectangles the last data notification invalidated (empty when nothing changed).
  const std::vector<RECT>& GetLastInvalidated() const { return m_lastInvalidated; }
  // Paints (dc given) or only collects the items (dc NULL) of the table in area; a derived table
  // with fields of its own lays itself out here.
  virtual void DrawAll(CDC* dc, const RECT& area);
  // Shares total among count measured columns of a paint-time grid (widths in and out): even
  // shares, wider columns keeping their width. FALSE when no share fits (nothing changed).
  virtual BOOL FitColumnWidths(int total, int* widths, int count) { return TickFitColumnWidths(total, widths, count); }
  // The four columns and the gap of a paint-time grid in width, as TickDistributeWidths, with
  // the crowded case shared out by FitColumnWidths.
  void DistributeWidths(int width, int* gap, int* widths);
  // A field's label and its cell (text, colours, marks); derived tables name and show fields of
  // their own.
  virtual CString FieldLabel(int field, int symbolType) { return TickQuoteFieldLabel(field, symbolType); }
  virtual TickQuoteCell FieldCell(CStockKey* key, int field) {
    return WithoutRealtimeRights(key, field, WithSchemeColours(key, field, MarketFieldCell(key, field)));
  }
  // The colours the scheme decides: the change percentage (79) in the symbol's change colour,
  // neutral while unchanged, the scheme's rule of field 79 swapping rise and fall.
  TickQuoteCell WithSchemeColours(CStockKey* key, int field, TickQuoteCell cell);
  // A Hong Kong quote the user has no real-time rights for: the last trade's side is not
  // coloured, and a share's (or warrant's) order totals are left empty.
  TickQuoteCell WithoutRealtimeRights(CStockKey* key, int field, TickQuoteCell cell);

  // ---- The market buttons of an index ----
  // 1 the whole market, 2 the market less the index's members (commands 1101, 1102).
  int GetMarket() const { return m_nMarket; }
  void SelectMarket(int market);
  CGoxTwoStateBtn& GetMarketButton(int i) { return m_marketButtons[i == 1 ? 1 : 0]; }
  // Whether the symbol shows the buttons: an index in table kind 3.
  BOOL HasMarketButtons();
  // The button row: the row after the upper grid and the bar row (empty without the buttons).
  RECT GetMarketButtonRect();
  // The cell of a field as the market choice shows it: without the members' halves (series 36
  // and 37) for the order and deal figures while the market less the members is chosen.
  TickQuoteCell MarketFieldCell(CStockKey* key, int field);

  // ---- Table kind 7: a dealer-quoted bond's dealers (CTickQuoteDealers.cpp) ----
  // Reads the dealers' quotes again (symbol types 12 and 27).
  void LoadDealerQuotes();
  // Each side keeps at most 20 quotes (bids side 0, asks side 1).
  static constexpr int kMaxDealerQuotes = 20;
  int GetDealerQuoteCount(int side) const { return side == 0 ? m_nDealerBids : m_nDealerAsks; }
  // The side's index-th quote; nullptr past the side's count.
  const CRelatedItemRow* GetDealerQuote(int side, int index) const;
  // The list's rows and columns as the last paint placed them (header rows included).
  int GetDealerRows() const { return m_dealerRows; }
  const int* GetDealerWidths() const { return m_dealerWidths; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMarketButton(UINT id);
  DECLARE_MESSAGE_MAP()

  BOOL CreateMarketButtons();
  void PlaceMarketButtons();
  // Each button's picture in the scheme's colour style (loaded again when the style changed).
  void LoadMarketPictures();
  // The last row of a statistics series' field (0 without one).
  long LastStatField(CStockKey* key, int series, int field);

  void MeasureRows(CDC* dc);
  // The bar row's values; whole folds the day anew, else only the deals since the last fold.
  void RefillBarValues(bool whole);
  BOOL ConcernsSymbol(WPARAM kind, LPARAM data, BOOL mine);
  // Asks the quote library for the names a bond's quote lists show (market makers, dealers).
  void RequestInfoData();
  // Asks for the series behind the lower rows (detail deals 5, the dealers' list 9).
  void RequestDetailTicks();
  // A line at level 64 of the program's log with the symbol's id for the %s.
  void LogNotice(const char* fmt);
  void RepaintChanged();
  // The parts of a table.
  int DrawGrid(CDC* dc, const std::vector<int>& fields, RECT area, const int* widths, int gap);
  void DrawBar(CDC* dc, RECT row);
  // rows in the narrow form; wideRows (when positive) in the wide form with the volume bars.
  void DrawDepth(CDC* dc, RECT area, int rows, int wideRows = 0);
  // A futures contract's depth rows in the wide form: its levels (attribute 8 "V1", 5 without
  // one, at most the book's 5) and the header, read on the first paint after a symbol change.
  int FuturesDepthRows();
  void DrawLabel(CDC* dc, RECT cell, int field, UINT align);
  // A depth-table header label (17 or 27), right-aligned, with the arrow of the symbol's notice
  // (field 12) beside it: '1' a down arrow at the bid label, '2' an up arrow at the ask label.
  void DrawDepthLabel(CDC* dc, RECT cell, int field);
  // The width of that arrow's place when the notice shows one; 0 otherwise.
  int DepthArrowWidth(CDC* dc);
  virtual void DrawValue(CDC* dc, RECT cell, int field);
  void Record(const RECT& rc, int field, bool value, const std::string& look);
  // Table kind 6 (CTickQuoteWndHK.cpp): laid out while it paints.
  void DrawHongKong(CDC* dc, const RECT& area);
  int DrawGridNow(CDC* dc, const std::vector<int>& fields, RECT area, const int* widths, int gap, bool skip);
  void MeasureGrid(CDC* dc, const std::vector<int>& fields, int* widths);
  void MeasureDepthInto(CDC* dc, int* widths);
  int MarkWidth(CDC* dc, CStockKey* key, int field);
  void DrawDealerList(CDC* dc, RECT area);
  // A quote's name, price and volume as the list shows them.
  void DealerRowTexts(const CRelatedItemRow& row, CString texts[3]);

  int m_rowHeight = 0;
  bool m_layoutDirty = true;
  int m_upperWidths[4] = {};
  int m_volumeWidest = 0;  // the depth table's volume columns only grow
  int m_depthLevels = -1;  // a futures contract's level count, -1 until read
  int m_limitUp = kTickQuoteNoValue;
  int m_limitDown = kTickQuoteNoValue;
  std::vector<int> m_barValues;
  int m_barsFolded = 0;  // deals folded into the minute bars
  std::vector<Item> m_items;
  std::vector<RECT> m_lastInvalidated;
  CGoxTwoStateBtn m_marketButtons[2];
  int m_nMarketPictureStyle = -1;  // the colour style the buttons' pictures were loaded for
  int m_nMarket = 2;
  CRelatedItemRow m_dealerBids[kMaxDealerQuotes], m_dealerAsks[kMaxDealerQuotes];
  int m_nDealerBids = 0, m_nDealerAsks = 0;
  int m_dealerWidths[6] = {};
  int m_dealerRows = 0;
};
