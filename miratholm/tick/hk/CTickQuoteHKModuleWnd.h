// The quote module of the Hong Kong page: the symbol's trade-side ratio as a bar across the
// top and, below it, the two complementary percentages with their labels. Only Hong Kong
// stocks show content; any other symbol shows background and frame only.
#pragma once
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CTickQuoteHKModuleWnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTickQuoteHKModuleWnd)

 public:
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override {
    if (show) OnSymbolChanged();
  }
  // The page's refresh timer: repaints at once while the ratio still reads 0.00% or 100.00%
  // or has no text.
  void RefreshPendingRatio();
  // Whether a data notification repaints the module: the symbol's reload, its deal list or
  // dealer list changing, and for the symbol types whose quote follows a tick table of their own
  // also their deal notices; the dealers' names of market-maker and dealer quotes arriving.
  static BOOL NotifyRepaints(CStockKey* key, WPARAM kind, LPARAM data, BOOL mine);
  // The two texts from field 80's text ("55.20%"): 100 minus it, and it; both "0.00%" when it
  // is missing, "--" or the two trade sides sum to 0.
  static void RatioTexts(const CString& field80, double inner, double outer, CString& left, CString& right);
  // A text whose box is narrower than both the text and the overflow sample shows "..." only;
  // a wider box cuts it with an end ellipsis instead.
  static CString FitLabelText(const CString& text, int box, int width, int sample);
  const CString& GetLeftText() const { return m_left; }
  const CString& GetRightText() const { return m_right; }

 private:
  BOOL DrawContent(CDC* dc, const RECT& rc);
  BOOL DrawRatioBand(CDC* dc, CStockKey* key, const RECT& band);
  BOOL DrawRatioRow(CDC* dc, const RECT& rc, int h);
  CString m_left, m_right;
};
