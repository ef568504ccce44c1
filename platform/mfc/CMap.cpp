#include "platform/mfc/CMap.h"

#include "platform/mfc/CString.h"

template <>
UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) {
  UINT nHash = 0;
  if (key == nullptr) return 0;
  while (*key) nHash = (nHash << 5) + nHash + (BYTE)*key++;
  return nHash;
}

template <>
UINT AFXAPI HashKey<LPSTR>(LPSTR key) {
  return HashKey<LPCSTR>(key);
}

template <>
UINT AFXAPI HashKey<const CString&>(const CString& key) {
  return HashKey<LPCSTR>((LPCSTR)key);
}

template <>
UINT AFXAPI HashKey<CString>(CString key) {
  return HashKey<LPCSTR>((LPCSTR)key);
}

namespace afx_detail {

// Prime table sizes spread modulo-reduced hashes evenly.
UINT NextHashTableSize(UINT nAtLeast) {
  static const UINT kPrimes[] = {17u,        37u,        79u,        163u,       331u,       673u,       1361u,
                                 2729u,      5471u,      10949u,     21911u,     43853u,     87719u,     175447u,
                                 350899u,    701819u,    1403641u,   2807303u,   5614657u,   11229331u,  22458671u,
                                 44917381u,  89834777u,  179669557u, 359339171u, 718678369u, 1437356741u};
  for (UINT p : kPrimes) {
    if (p >= nAtLeast) return p;
  }
  return kPrimes[_countof(kPrimes) - 1];
}

}  // namespace afx_detail
