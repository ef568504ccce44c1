// Moves between the framework's texts at the library boundary and the library's own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

// Borrows the buffer of s without copying: the view holds only while s lives unchanged. The length
// comes from GetLength, so a zero byte inside does not end it.
inline std::string_view TSView(const CString& s) {
  return std::string_view(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}
inline std::string TSString(const CString& s) { return std::string(TSView(s)); }
// A null array gives an empty list, the same as an array without items; each text is copied out.
inline std::vector<std::string> TSTextsOf(const CStringArray* a) {
  std::vector<std::string> out;
  if (a) {
    out.reserve(static_cast<size_t>(a->GetSize()));
    for (INT_PTR i = 0; i < a->GetSize(); ++i) out.push_back(TSString(a->GetAt(i)));
  }
  return out;
}
inline CString TSCString(std::string_view s) { return CString(s.data(), static_cast<int>(s.size())); }
