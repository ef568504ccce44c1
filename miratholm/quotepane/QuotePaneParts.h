// What the quote pane's source files share beside the class: the title band's colour ids and the
// helpers more than one of them calls.
#pragma once

#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CString.h"

namespace quote_pane {

constexpr int kBandText = 21;
constexpr int kBandBack = 20;

// The stock manager of the process; NULL before start-up.
inline CStockMgr* StockMgr() { return CStockMgr::Get(); }

inline CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace quote_pane
