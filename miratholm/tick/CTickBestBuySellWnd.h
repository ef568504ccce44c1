// CTickBestBuySellWnd: tick-window kind 30, the best five bid and ask levels of the tick pane's
// symbol: under a header with the side labels and each side's volume figure, each level's bid
// volume, bid price, ask price and ask volume, with a volume bar beside each volume column when
// the window is wide enough. Prices are coloured against the reference and highlighted at the
// limits. The columns are measured again on every paint. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickQuoteFields.h"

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
  // The value cells of the last paint, in painting order.
  const std::vector<Hit>& GetHits() const { return m_hits; }
  int HitTest(POINT pt) const override;
  // The rows and columns of the last paint (0 when nothing was painted).
  int GetPaintedRows() const { return m_paintedRows; }
  int GetPaintedColumns() const { return m_paintedColumns; }
  // The tick series the symbol type refreshes on a symbol change: 5, 9 or -1.
  int GetTickUpdateMode();
  // Whether a notification names this window's symbol (and, for kinds 4-6, one of its series).
  BOOL IsMyNotification(WPARAM kind, LPARAM data, int mode);
  // The level count of a type-16 symbol's attribute 8 and the rows it asks for (0: nothing).
  static int AttrRows(int count, BOOL hasText);

  virtual void DrawContent(CDC* dc, const RECT& area);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

  void Repaint();
  void DrawLevels(CDC* dc, const RECT& area, int rows);
  void MeasureColumns(CDC* dc, int* w);
  void DrawLabel(CDC* dc, RECT cell, const RECT& area, int id, BOOL hideRule);
  void DrawValue(CDC* dc, RECT cell, const RECT& area, int field);
  int RowHeight(CDC* dc);

  int m_limitUp = kTickQuoteNoValue;
  int m_limitDown = kTickQuoteNoValue;
  std::vector<Hit> m_hits;
  int m_paintedRows = 0;
  int m_paintedColumns = 0;
};
