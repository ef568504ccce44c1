/*
 * Converts between an unsigned array and its counted, comma-joined text. Reading parses into a
 * temporary vector first and replaces the array only when the whole text was good.
 */
#include "clientlibs/goxUtil/CUIntArray2.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

BOOL CUIntArray2::FromString(LPCSTR szText) {
  if (szText == nullptr) return FALSE;
  std::vector<UINT> values;
  const char* p = szText;
  const char* end = p + strlen(p);
  bool first = true;
  while (p < end) {
    const char* comma = (const char*)memchr(p, ',', (size_t)(end - p));
    const char* stop = comma ? comma : end;
    while (p < stop && *p == ' ') p++;
    const char* last = stop;
    while (last > p && last[-1] == ' ') last--;
    UINT v = 0;
    auto [at, ec] = std::from_chars(p, last, v);
    // Rejects an empty item, a sign, a value too large for UINT such as 4294967296, and leftovers
    // as in "12x".
    if (p == last || ec != std::errc() || at != last) return FALSE;
    // The count must be a number but is otherwise ignored: "5,10,20" gives the two values 10 and
    // 20.
    if (!first) values.push_back(v);
    first = false;
    p = comma ? comma + 1 : end;
    // The loop would otherwise end here without seeing the empty item after the comma.
    if (comma && p == end) return FALSE;  // a trailing comma
  }
  RemoveAll();
  for (UINT v : values) Add(v);
  return TRUE;
}

CString CUIntArray2::ToString() const {
  std::string s = std::to_string(GetSize());
  for (INT_PTR i = 0; i < GetSize(); i++) s += "," + std::to_string(GetAt(i));
  return CString(s.c_str());
}
