// What the chart's texts share: string-table entries, the mark of a missing value and the date
// a bar shows.
#pragma once

#include "clientlibs/goxStock/GoxStockRecords.h"
#include "platform/mfc/afx.h"

namespace tatext {

inline CString Str(int id) {
  CString s;
  s.LoadString(static_cast<UINT>(id));
  return s;
}

// String 41169, "--" where the string table lacks it.
inline CString NoValueText() {
  CString s = Str(41169);
  return s.IsEmpty() ? CString("--") : s;
}

// A bar shows the trading date it belongs to (a night session's bar: the next day) where it has one.
inline int DisplayDate(const GoxHistData& b) { return b.nDate2 > 0 ? b.nDate2 : b.nDate; }

}  // namespace tatext
