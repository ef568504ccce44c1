// The five best bid and ask levels of a Hong Kong stock: a header with the side labels and
// the best prices, then a row per level with its bid and ask price and, beside each price, the
// number of orders waiting at the level in brackets.
#pragma once
#include "miratholm/tick/hk/CTickBATableHKDataWnd.h"

class CTickBidAskWnd : public CTickBATableHKDataWnd {
  DECLARE_DYNCREATE(CTickBidAskWnd)

 public:
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnColorSchemeChanged() override { Invalidate(); }
  // The price text of a level (0-4) of a side; "--" when the level has no price.
  CString LevelPriceText(int level, int side);

 private:
  void DrawContent(CDC* dc);
};
