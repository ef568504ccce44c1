#include "clientlibs/VornProxy/VornProxy.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::mutex g_mu;
std::map<std::pair<int, std::string>, std::string>& Items() {
  static auto* items = new std::map<std::pair<int, std::string>, std::string>;
  return *items;
}

}  // namespace

BOOL VornGetLoginInfo(int nItem, LPSTR lpBuffer, int nSize, LPCSTR lpszKey) {
  if (!lpBuffer || nSize <= 0) return FALSE;
  std::lock_guard<std::mutex> lock(g_mu);
  auto it = Items().find({nItem, lpszKey ? lpszKey : ""});
  if (it == Items().end()) return FALSE;
  size_t n = std::min(it->second.size(), static_cast<size_t>(nSize) - 1);
  std::memcpy(lpBuffer, it->second.data(), n);
  lpBuffer[n] = '\0';
  return TRUE;
}

BOOL VornSetLoginInfo(int nItem, LPCSTR lpszValue, LPCSTR lpszKey) {
  std::lock_guard<std::mutex> lock(g_mu);
  std::pair<int, std::string> key{nItem, lpszKey ? lpszKey : ""};
  if (lpszValue) Items()[key] = lpszValue;
  else Items().erase(key);
  return TRUE;
}
