// The quote module of the Hong Kong page: the symbol's trade-side ratio as a bar across the
// top and, below it, the two complementary percentages with their labels. Only Hong Kong
// stocks show content; any other symbol shows background and frame only. A form of the quote
// table: it keeps the table's symbol work (tick tables, info data, the bar values) and draws the
// ratio in place of the table; clicks and the drawing-tool broadcast follow the other modules.
#pragma once
#include "miratholm/tick/CTickQuoteWnd.h"

class CTickQuoteHKModuleWnd : public CTickQuoteWnd {
  DECLARE_DYNCREATE(CTickQuoteHKModuleWnd)

 public:
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override {
    if (show) OnSymbolChanged();
  }
  // The table's painting slot: the ratio content only.
  void DrawAll(CDC* dc, const RECT& area) override;
  // The four values the bar is drawn from (the two trade sides, the newest bucket's two).
  const std::vector<int>& GetRatioValues() const { return m_barValues; }
  // The page's refresh timer: repaints at once while the ratio still reads 0.00% or 100.00%
  // or has no text.
  void RefreshPendingRatio();
  // Whether a data notification repaints the module: the symbol's reload, its deal list or
  // dealer list changing, and for the symbol types whose quote follows a tick table of their own
  // also their deal notices; the dealers' names of market-maker and dealer quotes arriving.
  static BOOL NotifyRepaints(CStockKey* key, WPARAM kind, LPARAM data, BOOL mine) {
    return (NotifyEffects(key, kind, data, mine) & kRepaint) != 0;
  }
  // What a notification does: ask for the info data, the tick table, refill the ratio values,
  // read a bond's dealers again (table 9), repaint.
  enum { kInfo = 16, kRequest = 1, kRefill = 2, kRebuild = 4, kRepaint = 8 };
  static int NotifyEffects(CStockKey* key, WPARAM kind, LPARAM data, BOOL mine);
  // A text whose box is narrower than both the text and the overflow sample shows "..." only;
  // a wider box cuts it with an end ellipsis instead.
  static CString FitLabelText(const CString& text, int box, int width, int sample);
  const CString& GetLeftText() const { return m_left; }
  const CString& GetRightText() const { return m_right; }
  // The bid-side and ask-side labels as the last paint drew them.
  const CString& GetLabelText(int side) const { return m_labels[side == 0 ? 0 : 1]; }

 protected:
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL DrawContent(CDC* dc, const RECT& rc);
  BOOL DrawRatioBand(CDC* dc, CStockKey* key, const RECT& band);
  BOOL DrawRatioRow(CDC* dc, const RECT& rc, int h);
  CString m_left, m_right;
  CString m_labels[2];
};
