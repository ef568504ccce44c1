// The records of a trade service's broker information (CDealMgr::GetSupportMarket and its kin).
#pragma once

#include "platform/mfc/afx.h"

// A market the service trades: its code is the symbol suffix (the text after "." of a symbol).
struct CMarketInfo {
  CString Code;
  CString Name;
  int Market[3] = {0, 0, 0};  // the market numbers orders of this market carry
  int ExchangeID = 0;
};

struct CCurrencyInfo {
  CString Code;
  CString Name;
};

struct CExchangeInfo {
  CString Code;
  CString Name;
};
