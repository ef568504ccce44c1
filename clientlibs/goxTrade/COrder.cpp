#include "clientlibs/goxTrade/COrder.h"

#include "clientlibs/goxTrade/CDealMgr.h"

int COrder::GetVolUnit() const { return COrderUtil::GetVolUnit(DealType, TT, ProdID); }

int COrder::MergeOptFutID(CString* out, char* flagOut, int dealType, const CString& prodId, int side1,
                          const CString& prodId2, int side2) {
  if (!out || prodId.IsEmpty()) return 105;
  *out = prodId;
  if (!prodId2.IsEmpty()) {
    *out += '/';
    *out += prodId2;
  }
  if (flagOut) *flagOut = static_cast<char>(side1);
  return 0;
}

int COrderUtil::GetVolUnit(int dealType, int tradeType, const CString& prodId) {
  CDealMgr* mgr = DealMgr();
  if (!mgr) return 1;
  int unit = mgr->GetVolUnit(dealType, tradeType);
  return unit != 0 ? unit : 1;
}
