// The typed records that the trade-service library's order and query pages leave in the
// caller's status block (TSStatusBlock::RecordList, TSRequest.h). The caller owns every record a
// page appended and frees it through the virtual destructor, so the slot order below is part of
// the boundary: the trade API frees records whose derived classes only the library knows.
//
// Fields are numbered from 0 in declaration order, across the base and the derived class.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

class TSRecord {
 public:
  CString AccountId;  // 0
  CString ErrCode;    // 1: per-order error code, where a page sets it
  CString ErrMsg;     // 2: per-order error text
  CString Kind;       // 3: "0" order, "1" match, "2" position (the snapshot pages only)

  TSRecord() = default;
  TSRecord(const TSRecord&) = delete;
  TSRecord& operator=(const TSRecord&) = delete;

  virtual ~TSRecord() = default;
  // yyyymmdd and hhmmss read as integers; 0 where the record has none.
  virtual int GetCreateDate() const { return 0; }
  virtual int GetCreateClock() const { return 0; }
  virtual int GetUpdateDate() const { return 0; }
  virtual int GetUpdateClock() const { return 0; }
  // hhmmss.mmm read as a number.
  virtual double GetCreateStamp() const { return GetCreateClock(); }
  virtual double GetUpdateStamp() const { return GetUpdateClock(); }
  virtual BOOL HasKeys() const { return FALSE; }
  // Replaces the list with the record's keys; FALSE (list untouched in the base) when it has none.
  virtual BOOL GetKeys(CStringArray* keys) const { return FALSE; }
};
