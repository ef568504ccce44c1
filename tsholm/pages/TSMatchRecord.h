// The record of one match (fill) of an order, from the match list and the snapshot pages.
#pragma once

#include "tsholm/pages/TSRecord.h"

class TSMatchRecord : public TSRecord {
 public:
  CString TDate;       // 4
  CString TT;          // 5
  CString StockID;     // 6
  CString StockName;   // 7
  CString BS;          // 8: buy/sell as a number
  CString OT;          // 9
  CString Price;       // 10
  CString Qmatched;    // 11
  CString Amount;      // 12: price times quantity, "%.2f"
  CString OrderNo;     // 13
  CString MatchDate;   // 14
  CString MatchClock;  // 15: hhmmss
  CString Fee;         // 16
  CString Tax;         // 17
  CString OID;         // 18
  CString OMID;        // 19
  CString Source;      // 20
  CString CID;         // 21
  CString Spare22;     // 22
  CString MatchTime;   // 23: hhmmss.mmm

  int GetCreateDate() const override { return TSFieldInt(MatchDate); }
  int GetCreateClock() const override { return TSFieldInt(MatchClock); }
  int GetUpdateDate() const override { return TSFieldInt(MatchDate); }
  int GetUpdateClock() const override { return TSFieldInt(MatchClock); }
  double GetCreateStamp() const override { return TSFieldDouble(MatchTime); }
  BOOL HasKeys() const override { return TRUE; }
  // "account_TT_symbol_orderNo_OMID_date" when both the order number and OMID are known.
  BOOL GetKeys(CStringArray* keys) const override;
};
