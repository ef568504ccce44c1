// What the order hand-off of the program asks of the trade API: whether a service trades a
// symbol type, the side a command's order takes, and the outside trade program of a service.
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"

BOOL CDealMgr::IsSupportedTradeSymbolType(LPCSTR tsid, int symbolType) {
  DWORD need = 0;
  switch (symbolType) {
    case 1:
    case 12: need = 0x01; break;
    case 6: need = 0x02; break;
    case 9: need = 0x04; break;
    case 16: need = 0x10; break;
    default: return FALSE;
  }
  return (GetAccountSupportTrade(tsid) & need) != 0 ? TRUE : FALSE;
}

CString CDealMgr::GetTradeExe() {
  CMapStringToString config;
  GetExtraConfig(nullptr, &config);
  CString exe;
  if (!config.Lookup("TradeExe", exe)) return CString();
  exe.Trim();
  // A bare file name of the program's folder: a path or a parent step would start something
  // elsewhere.
  if (exe.FindOneOf("\\/:") >= 0 || exe.Find("..") >= 0) return CString();
  return exe;
}

int COrderUtil::GetTradeSetBS(int, int side) { return side == 'B' || side == 'S' ? side : 'N'; }
