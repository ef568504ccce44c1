// The list of changed cells a fixed-page notification carries (HalpFixPage.h): "start:count"
// pairs separated by ","; a pair of a bare number is one cell.
#pragma once
#include <vector>

#include "platform/windows.h"

class CParamParser {
 public:
  // Parses the text anew; FALSE (and no pairs) for NULL or a text with a malformed pair.
  BOOL fnParseParam(LPCSTR szText);
  int fnGetLength() const { return static_cast<int>(m_pairs.size()); }
  // Pair i; FALSE for an index outside 0 .. fnGetLength() - 1.
  BOOL fnGetParamPair(int i, int& nStart, int& nCount) const;

 private:
  std::vector<std::pair<int, int>> m_pairs;
};
