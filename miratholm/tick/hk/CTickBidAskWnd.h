// The five best bid and ask levels of a Hong Kong stock: a header with the side labels and
// the best prices, then a row per level with its bid and ask price and, beside each price, the
// number of orders waiting at the level in brackets. When fewer than the five levels fit, a
// scroll bar beside the ask rows moves through them.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/hk/CTickBATableHKDataWnd.h"

class CTickBidAskWnd : public CTickBATableHKDataWnd {
  DECLARE_DYNCREATE(CTickBidAskWnd)

 public:
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnColorSchemeChanged() override;
  // The price text of a level (0-4) of a side; "--" when the level has no price.
  CString LevelPriceText(int level, int side);
  static constexpr UINT kScrollId = 9686;
  static constexpr int kLevels = 5;
  // The levels that fit below the price row (0 to 5), the first level shown.
  int GetVisibleRows() const { return m_nVisible; }
  int GetScrollOffset() const { return m_nOffset; }
  BOOL IsScrollBarShown() const { return m_scroll.m_hWnd && m_scroll.IsWindowVisible(); }
  // The new first level of a scroll request with `visible` levels in view; -1 leaves it.
  static int ScrollTo(UINT code, UINT pos, int offset, int visible);
  // A level row's two cells: the price as wide as the side's widest price (never past the row),
  // the bracketed count from "(999)"'s width before the row's end, never over the price.
  static void SplitRow(const RECT& row, int priceWidth, int countWidth, RECT* price, RECT* count);
  // "..." for a text whose cell is narrower than both the text and the overflow sample.
  static CString FitCell(const CString& text, int cell, int width, int sample) {
    return cell < width && cell < sample ? CString("...") : text;
  }

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  struct Geometry {
    RECT labels[2];
    RECT prices[2];
    int rowHeight;
  };
  BOOL MeasureGeometry(CDC* dc, Geometry* g);
  void PlaceScrollBar();
  void DrawContent(CDC* dc);
  CFlatScrollbar m_scroll;
  int m_nOffset = 0;
  int m_nVisible = 0;
};
