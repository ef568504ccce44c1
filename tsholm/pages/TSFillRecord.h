// One fill or event of an order, kept in the fill list (Fills) of a TSOrderRecord, which frees it
// through the virtual destructor. Not a TSRecord: it never stands in the record list itself.
#pragma once

#include "platform/mfc/CString.h"

class TSFillRecordBase {
 public:
  CString Action;       // 0: action code
  CString CreateDate;   // 1: yyyymmdd
  CString CreateClock;  // 2: hhmmss

  TSFillRecordBase() = default;
  TSFillRecordBase(const TSFillRecordBase&) = delete;
  TSFillRecordBase& operator=(const TSFillRecordBase&) = delete;
  virtual ~TSFillRecordBase();
};

class TSFillRecord : public TSFillRecordBase {
 public:
  CString Qcancel;       // 3
  CString Qcurrent;      // 4
  CString ODID;          // 5
  CString TDate;         // 6
  CString TT;            // 7
  CString StockID;       // 8
  CString BS;            // 9: the server's letter code
  CString OT;            // 10
  CString Price;         // 11
  CString Qmatched;      // 12
  CString OrderNo;       // 13
  CString MatchTime;     // 14
  CString Fee;           // 15
  CString Tax;           // 16
  CString OID;           // 17
  CString OMID;          // 18
  CString CID;           // 19
  CString Source;        // 20
  CString ConfirmDate;   // 21
  CString ConfirmClock;  // 22: hhmmss
  CString CreateTime;    // 23: hhmmss.mmm
  CString ConfirmTime;   // 24: hhmmss.mmm
  CString FillTime;      // 25: hhmmss.mmm

  ~TSFillRecord() override;
};
