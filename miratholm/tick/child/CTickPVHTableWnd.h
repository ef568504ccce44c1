// CTickPVHTableWnd (tick-window kind 4): the price-volume sessions as a table of price and
// volume cells, the highest price first, flowing over as many column groups side by side as the
// width holds, with its own scroll bar; each row's tip names its price range and volume.
// CTickPVHTableWnd1 (kind 21) lists the same sessions busiest first. UI thread only.
#pragma once
#include "miratholm/tick/child/CTickPVHWnd.h"

class CTickPVHTableWnd : public CTickPVHWnd {
  DECLARE_DYNCREATE(CTickPVHTableWnd)

 public:
  struct Layout {
    int priceW = 0, volW = 0, headerH = 0, rowH = 0, groups = 1, rows = 0, margin = 0, gap = 2;
  };
  // The cells of column group g (volume cell empty when it has no room).
  struct GroupCells {
    RECT price = {};
    RECT volume = {};
  };

  CTickPVHTableWnd();

  BOOL CalcLayout(CDC* dc, Layout* out);
  void MeasureRows(CDC* dc, CFontRef* digitFont, int* priceW, int* volW, int* rowH);
  static GroupCells CalcGroupCells(const RECT& rc, const Layout& l, int g);
  // The display index of row k of the table.
  virtual int RowIndex(int k) const { return m_display.GetSize() - 1 - k; }
  int GetScrollPosForLastPrice(int page);
  // The display indexes the last paint drew, in row order.
  const std::vector<int>& GetDrawnRows() const { return m_drawn; }
  virtual void DrawTable(CDC* dc, RECT clip);

  // ---- CTickPVHWnd ----
  void DrawBody(CDC* dc, RECT clip) override { DrawTable(dc, clip); }
  void LayoutControls() override;
  void GetControlRects(RECT* p7605, RECT* p7604, RECT* p7603, RECT* p7602, RECT* p7601, RECT* pScroll) override;
  void UpdateLayout(BOOL toCurrent) override;

  // ---- CTickChildWnd ----
  void OnSymbolChanged() override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

  void DrawHeader(CDC* dc, CFontRef* textFont, RECT priceCell, RECT volumeCell);
  void DrawRow(CDC* dc, CFontRef* digitFont, RECT priceCell, RECT volumeCell, int index);
  void ApplyScrollStyle();

  std::vector<int> m_drawn;
  int m_nRowTips = 0;
};

class CTickPVHTableWnd1 : public CTickPVHTableWnd {
  DECLARE_DYNCREATE(CTickPVHTableWnd1)

 public:
  CTickPVHTableWnd1() { m_bPriceOrder = FALSE; }
  int RowIndex(int k) const override { return k; }
};
