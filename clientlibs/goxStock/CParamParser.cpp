#include "clientlibs/goxStock/CParamParser.h"

#include <climits>

namespace {

// A decimal number from p up to a character of stop (or the end); false when it is empty, not
// all digits or too large.
bool Number(const char*& p, int& out) {
  long long v = 0;
  const char* start = p;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    if (v > INT_MAX) return false;
    ++p;
  }
  out = static_cast<int>(v);
  return p != start;
}

}  // namespace

BOOL CParamParser::fnParseParam(LPCSTR szText) {
  m_pairs.clear();
  if (!szText) return FALSE;
  const char* p = szText;
  while (*p) {
    int start = 0, count = 1;
    if (!Number(p, start)) break;
    if (*p == ':') {
      ++p;
      if (!Number(p, count) || count < 1) break;
    }
    m_pairs.emplace_back(start, count);
    if (*p == 0) return TRUE;
    if (*p != ',') break;
    ++p;
  }
  m_pairs.clear();
  return *szText == 0 ? TRUE : FALSE;
}

BOOL CParamParser::fnGetParamPair(int i, int& nStart, int& nCount) const {
  if (i < 0 || i >= fnGetLength()) return FALSE;
  nStart = m_pairs[static_cast<size_t>(i)].first;
  nCount = m_pairs[static_cast<size_t>(i)].second;
  return TRUE;
}
