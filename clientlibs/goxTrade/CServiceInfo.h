// The records of a trade service's broker information (CDealMgr::GetSupportMarket and its kin).
#pragma once

#include "platform/mfc/afx.h"

// A market the service trades: its code is the symbol suffix (the text after "." of a symbol).
struct CMarketInfo {
  CString Code;
  CString Name;
  int Market[3] = {0, 0, 0};  // the market numbers orders of this market carry
  int ExchangeID = 0;
  // The decimals of the market's prices (first and second leg); -1 when the service gives none.
  int PriceDecimals = -1;
  int PriceDecimals2 = -1;
};

struct CCurrencyInfo {
  CString Code;
  CString Name;
};

struct CExchangeInfo {
  CString Code;
  CString Name;
};

// The broker's handling of one status code of a report kind (1 stock, 2 futures and options,
// 3 foreign markets, 4 the stock market of exchange id 9).
struct CActReportInfo {
  int Code = 0;
  int Flags = 0;   // handling flags, copied into an order's report flags
  int Option = 1;  // pop-up option: 0 or less hides the report's pop-up
  CString Text;
  CString Text2;
};

// A one-character order-source code and its display text.
struct CSourceInfo {
  CString Code;
  CString Text;
};

// The settings of one view: fields 0-5 (1: months back the start date may reach; 2: a caption;
// 4: a view parameter; 5: the longest query span in months; 1 and 5 are -1 when not given).
struct ViewSetting {
  int Field0 = 0;
  int Field1 = -1;
  CString Field2;
  int Field3 = 0;
  CString Field4;
  int Field5 = -1;
};

// The user's default trade settings: twelve integers, the third the row colour mode (1: rows
// coloured by side), the last 1 when the broker's group menus are offered.
struct TradeDefaultSetting {
  int Value[12] = {78, 0, 0, 0, 0, 0, 0, 0, 0, 31, 1, 0};
};
