// The trade library's colour table: colours by index for the trade windows, handed over by the
// program at start as text, one entry a line: "<index>=<colour>", the colour a decimal COLORREF or
// "#RRGGBB". Blank lines and lines starting with ';' are notes. An index the text does not give
// has no colour of the table (the window keeps its own).
#pragma once

#include <map>
#include <mutex>

#include "platform/mfc/afx.h"

class CTradeColor {
 public:
  // Takes the entries of the text over the table's (an index given again takes the new colour);
  // the number of entries taken. A line that is no entry is passed over.
  int SetColor(LPCSTR text);
  BOOL GetColor(int index, COLORREF* out) const;
  int GetCount() const;
  void Clear();

 private:
  mutable std::mutex m_mu;
  std::map<int, COLORREF> m_colors;
};
