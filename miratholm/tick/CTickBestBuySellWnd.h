// CTickBestBuySellWnd: tick-window kind 30, the best five bid and ask levels of the tick pane's
// symbol: under a header with the side labels and each side's volume figure, each level's bid
// volume, bid price, ask price and ask volume, with a volume bar beside each volume column when
// the window is wide enough. Prices are coloured against the reference and highlighted at the
// limits. The columns are measured again on every paint. The layouts ask the virtual label,
// text and cell operations for what they paint, so a derived window with its own texts keeps
// them. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickQuoteFields.h"

class CStockAttr;

class CTickBestBuySellWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickBestBuySellWnd)

 public:
  CTickBestBuySellWnd() = default;

  // ---- CTickChildWnd ----
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void DrawBackground(CDC* dc, int scale) override;

  struct Hit {
    RECT rc = {};
    int field = 0;
  };
  // The value cells painted since the last paint of the window began, in painting order.
  const std::vector<Hit>& GetHits() const { return m_hits; }
  int HitTest(POINT pt) const override;
  // The rows and columns of the last paint (0 when nothing was painted).
  int GetPaintedRows() const { return m_paintedRows; }
  int GetPaintedColumns() const { return m_paintedColumns; }
  // The column widths of the last layout: four (narrow) and six (with bars).
  const int* GetFourWidths() const { return m_four; }
  const int* GetSixWidths() const { return m_six; }
  // The tick series the symbol type refreshes on a symbol change: 5, 9 or -1.
  int GetTickUpdateMode();
  // Whether a notification names this window's symbol (and, for kinds 4-6, one of its series).
  BOOL IsMyNotification(WPARAM kind, LPARAM data, int mode);
  // The level count of a type-16 symbol's attribute 8 and the rows it asks for (0: nothing).
  static int AttrRows(int count, BOOL hasText);

  // Widens the four-column widths to the labels and the header figures.
  virtual void MeasureColumns(CDC* dc);
  // Paints the levels in area (clip: the part of the window asked for).
  virtual void DrawContent(CDC* dc, const RECT& area, const RECT& clip);
  // The layout of five levels, and of the levels a type-16 symbol's attribute 8 names.
  virtual void DrawFixedLevels(CDC* dc, const RECT& area, CStockAttr* attr);
  virtual void DrawAttrLevels(CDC* dc, const RECT& area, CStockAttr* attr);
  // One label cell and one value cell (align 2: right-aligned).
  virtual void DrawFieldLabel(CDC* dc, RECT cell, const RECT& area, int id, int align, UINT format, BOOL hideRule);
  virtual void DrawFieldValue(CDC* dc, RECT cell, const RECT& area, int fieldId, int align);
  // The layout kind of a symbol: 1 five levels, 2 by attribute 8, 0 nothing; FALSE without one.
  virtual BOOL GetLayoutKind(CStockAttr* attr, int* kind);
  virtual CString GetFieldLabel(int id);
  // The text of a field as the layouts measure and show it; returns its raw value.
  virtual int GetFieldValueText(int fieldId, CString* text);
  // A value cell's text and colours as DrawFieldValue paints it.
  virtual TickQuoteCell GetValueCell(int fieldId);

  // The four-column and six-column fits (gap in/out, shared by the two); widths are the
  // window's own. FitSixColumns leaves both bars at 0 when they cannot fit.
  void FitFourColumns(const RECT& area, int* gap);
  void FitSixColumns(const RECT& area, int* gap);

 protected:
  DECLARE_MESSAGE_MAP()

  void Repaint();
  // Steps shared by the two level layouts: measure, fit, and paint rows rows in six or four
  // columns.
  void DrawLevels(CDC* dc, const RECT& area, int rows);
  void PaintColumns(CDC* dc, const RECT& area, int gap, int rows, BOOL bars);
  // The label cell rules with the hide rule already decided.
  void PaintLabelCell(CDC* dc, RECT cell, const RECT& area, const CString& text, int align, UINT format, BOOL hide,
                      int backColor);
  // The volume text of a level field: the library's text, formatted with the symbol's base when
  // the value and the base are both present.
  CString FormatVolumeText(int fieldId, int value, const CString& libraryText);
  int ValueWidth(CDC* dc, int fieldId);
  int LargestLevelVolume();
  int RowHeight(CDC* dc);

  int m_four[4] = {};
  int m_six[6] = {};
  int m_limitUp = kTickQuoteNoValue;
  int m_limitDown = kTickQuoteNoValue;
  std::vector<Hit> m_hits;
  int m_paintedRows = 0;
  int m_paintedColumns = 0;
};
