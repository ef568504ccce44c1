// CTickBestBuySellExWnd: the best bid/ask window with ten levels a side for the Shanghai and
// Shenzhen shares the user's login grants their exchange's book for: a ladder (the ask extra row,
// asks 10 to 1, bids 1 to 10, the bid extra row) or the two sides in columns, switched by the
// corner button and kept in the tick settings ("BestBuySellQdtType" 3 or 4), with a scroll bar
// when the rows do not fit. An extra row is the side's whole book: its volume and average price;
// a mark beside the ladder shows where that average lies among the ten levels or how far beyond
// the tenth. Every other symbol is shown as the five-level window shows it. The tick pane shows it
// as kind 30 while its symbol has the ten-level book. UI thread only.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/tick/CTickBestBuySellWnd.h"

class CStockAttr;

class CTickBestBuySellExWnd : public CTickBestBuySellWnd {
  DECLARE_DYNCREATE(CTickBestBuySellExWnd)

 public:
  static constexpr UINT kScrollId = 7600;
  static constexpr UINT kToggleId = 8987;

  CTickBestBuySellExWnd() = default;

  // ---- CTickChildWnd ----
  void OnSymbolChanged() override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void DrawBackground(CDC* dc, int scale) override;
  // ---- CTickBestBuySellWnd ----
  void DrawContent(CDC* dc, const RECT& area, const RECT& clip) override;
  void DrawFieldLabel(CDC* dc, RECT cell, const RECT& area, int id, int align, UINT format, BOOL hideRule) override;
  BOOL GetLayoutKind(CStockAttr* attr, int* kind) override;
  CString GetFieldLabel(int id) override { return FieldLabel(id); }
  int GetFieldValueText(int fieldId, CString* text) override;
  TickQuoteCell GetValueCell(int fieldId) override;

  // The layout of a symbol: 1 five levels, 2 the attribute's levels, 3 the ten-level book (a
  // share of exchange 8 or 9 whose book the login grants), 0 nothing.
  static int LayoutKind(int symbolType, int exchange, BOOL granted);
  // The layout in force: the symbol's, the ten-level book as the QDT type asks (3 or 4).
  int GetLayout();
  int GetQdtType() const { return m_qdt; }
  // The rows the ten-level layouts scroll over: 22 for the ladder, 11 for the columns.
  static int ScrollRows(int layout) { return layout == 3 ? 22 : layout == 4 ? 11 : 0; }
  RECT GetDrawArea() const { return m_area; }
  int GetRowHeight();
  CFlatScrollbar& GetScrollBar() { return m_scroll; }
  CGoxTwoStateBtn& GetToggle() { return m_toggle; }

  // Where a side's whole-book average lies against its ten levels: kind 5 on level 1-10 (equal
  // to it), beyond the tenth level kind 1 / 3 within ten ticks of it, 2 / 4 further (asks /
  // bids), 0 no mark (no average or no level to hold it against). side 17 bids, 27 asks.
  struct Marker {
    int kind = 0;
    int level = 0;
  };
  Marker FindExtraMarker(int side);
  // The marks drawn by the last paint, with their rectangles.
  struct DrawnMarker {
    int side = 0;
    int kind = 0;
    RECT rc = {};
  };
  const std::vector<DrawnMarker>& GetDrawnMarkers() const { return m_markers; }
  static CString FieldLabel(int id);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnToggle();
  DECLARE_MESSAGE_MAP()

  void LayoutStep();
  void Relayout();
  void CalcArea();
  void UpdateScrollBar();
  RECT ScrollRect();
  virtual void DrawLadder(CDC* dc, const RECT& area, CStockAttr* attr);
  virtual void DrawSideBySide(CDC* dc, const RECT& area, CStockAttr* attr);
  virtual void MeasureLadderColumns(CDC* dc);
  void DrawLevelRow(CDC* dc, const RECT& row, int id);
  // An extra row: its fill (widened fillLeft pixels to the left) and its cells.
  void DrawExtraRow(CDC* dc, const RECT& row, int id, int fillLeft);
  void DrawExtraPriceMarker(CDC* dc, const RECT& row, int side);
  void DrawMarker(CDC* dc, const RECT& r, int kind, int side);
  void Line(CDC* dc, int x1, int y1, int x2, int y2);
  int ColumnPad(const RECT& row) const;
  int Exchange();

  CFlatScrollbar m_scroll;
  CGoxTwoStateBtn m_toggle;
  int m_qdt = 3;
  int m_labelW = 0, m_priceW = 0, m_volumeW = 0;
  RECT m_area = {};
  // The top of the rows in view while a ladder layout paints.
  int m_visibleTop = 0;
  std::vector<DrawnMarker> m_markers;
};
