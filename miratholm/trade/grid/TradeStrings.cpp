#include "miratholm/trade/grid/TradeStrings.h"

CString TradeString(UINT nId) {
  CString s;
  s.LoadString(nId);
  return s;
}
