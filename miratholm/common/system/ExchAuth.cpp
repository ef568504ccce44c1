/*
 * Keeps the set of authorised exchange ids and answers lookups in it under a mutex. Loading parses
 * the login's list, checks each entry against the mapping and replaces the whole set at once; a
 * symbol's exchange comes from the quote library instead.
 */
#include "miratholm/common/system/ExchAuth.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/mfc/CStringArray.h"

namespace {

std::mutex g_lock;
std::set<int>& Authorised() {
  static std::set<int>* s = new std::set<int>;  // kept for the life of the process
  return *s;
}

}  // namespace

BOOL GetLoginInfoInt(const CString& strKey, int* pOut) {
  if (strKey.IsEmpty() || !pOut) return FALSE;
  *pOut = 0;
  char buf[16] = {};
  // Passing 15 of the 16 bytes leaves room for the terminator.
  if (GetCommonHost()->GetLoginInfo(28, strKey, buf, 15)) {
    buf[15] = 0;
    // atoi's reading without its overflow: a number beyond the int range saturates.
    long long v = strtoll(buf, nullptr, 10);
    *pOut = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
  }
  return *pOut != 0;
}

void LoadExchAuthList() {
  CStringArray pieces;
  SplitString(GetCommonHost()->GetLoginValue("EXCHAUTH"), &pieces, ',');
  std::set<int> fresh;
  for (INT_PTR i = 0; i < pieces.GetSize(); i++) {
    int id = (int)strtol(pieces[i], nullptr, 10);
    int mapped = 0;
    BOOL isMapped = GetLoginInfoInt(pieces[i], &mapped);
    // For "3,12" with neither mapped, 3 is taken and 12 is not; with both mapped, it is the
    // reverse.
    if (id == 12 ? isMapped : !isMapped) fresh.insert(id);
  }
  // The new set is built before locking, so readers see either the old set or the full new one,
  // and the lock is held briefly.
  std::lock_guard<std::mutex> lock(g_lock);
  Authorised().swap(fresh);
}

BOOL IsExchAuthorized(int nExchId) {
  std::lock_guard<std::mutex> lock(g_lock);
  return Authorised().count(nExchId) ? TRUE : FALSE;
}

int GetSymbolExchangeId(const std::string& strSymbol) {
  HalpBaseAttr* records = nullptr;
  int count = 0;
  if (!HalpGetBaseAttrs(strSymbol.c_str(), &records, &count, 1) || !records) return 0;
  int id = count > 0 ? records[0].info.nExchID : 0;
  // The library's array belongs to the caller, so the id is copied out before the release.
  delete[] records;
  return id >= 0 && id <= 35 ? id : 0;
}
