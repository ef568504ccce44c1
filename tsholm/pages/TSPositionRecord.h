// The record of one position per symbol, from the real-time position and snapshot pages.
#pragma once

#include "tsholm/pages/TSRecord.h"

class TSPositionRecord : public TSRecord {
 public:
  // The elements of a quantity group, in their order.
  enum { kInfo1, kPosition, kInfo2, kInfo4, kInfo3, kInfo5, kInfo6, kGroupSize };

  CString Type;                   // 4
  CString StockID;                // 5
  CString StockName;              // 6
  CString Groups[4][kGroupSize];  // 7-34: group g holds fields 7 + 7g to 13 + 7g
  CString Flag35;                 // 35
  CString Cost;                   // 36
  CString RefPrice;               // 37
  CString AMT;                    // 38
  CString qtyfs;                  // 39
  CString Info6[4];               // 40-43: Info6 of groups 0-3

  BOOL HasKeys() const override { return FALSE; }
  // "account_symbol" when the symbol is known.
  BOOL GetKeys(CStringArray* keys) const override;
};
