// The records that cross the boundary between the trade API and the trade-service library:
// the request records the caller builds, the status block it hands in, and the block of the
// API path in which the caller carries the bytes over its own connection.
//
// The caller owns every record here. Texts are bytes of the active code page.
#pragma once

#include <cstring>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

// One account of a request.
struct TSAccount {
  CString id;        // id attribute of an order block's Data element
  CString u0;        // sent as u0; the request tokens are computed over it
  CString u3;        // sent as u3
  CString password;  // plain; travels only enciphered, as u4
  CString u1;        // sent as u1
  int kind = 0;      // 1 stock, 2 futures and options, 3 foreign
  CString u6;        // sent as u6 ("5" when empty)
};

// The certificate signature of a request, in its declaration order.
struct TSCASign {
  CString CA1, CA2, CA5, CA0, CA3;
};

// A row is a CStringArray; rows, row lists and account lists are CPtrArrays of CStringArray* and
// TSAccount*. An order block is the value type of the block map (a CMapStringToPtr keyed by
// "0", "1", ...).
struct TSOrderBlock {
  TSCASign ca;
  CPtrArray rows;      // CStringArray*
  CPtrArray rowList;   // CStringArray*, parallel to rows
  CPtrArray accounts;  // TSAccount*
};

// One entry per order block of a block request.
struct TSStatusEntry {
  CString text1, text2;
  CPtrArray rows;  // CStringArray*, owned by the entry
  TSStatusEntry() = default;
  TSStatusEntry(const TSStatusEntry&) = delete;
  TSStatusEntry& operator=(const TSStatusEntry&) = delete;
  ~TSStatusEntry() {
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) delete static_cast<CStringArray*>(rows.GetAt(i));
  }
};

// The caller's record of one request. The library writes the result fields and appends entries;
// the order and query pages append typed records to RecordList (when the caller gave one),
// raise the update stamp and set KeyMap entries. Records belong to the caller, who frees them
// through the virtual destructor of their base (TSRecord.h).
struct TSStatusBlock {
  CString Code;
  CString ErrCode;  // XML-escaped, as in the result XML
  CString Desc;     // XML-escaped, as in the result XML
  CString ServerTime;
  CString ClientError;
  CPtrArray Entries;  // TSStatusEntry*, owned by the block
  CString ResetDate, ResetClock;
  CPtrArray* RecordList = nullptr;    // records (TSRecord*), the caller's
  int UpdateDate = 0, UpdateClock = 0;  // latest update stamp
  CMapStringToPtr* KeyMap = nullptr;  // key -> record of RecordList, the caller's

  TSStatusBlock() = default;
  TSStatusBlock(const TSStatusBlock&) = delete;
  TSStatusBlock& operator=(const TSStatusBlock&) = delete;
  ~TSStatusBlock() {
    for (INT_PTR i = 0; i < Entries.GetSize(); ++i) delete static_cast<TSStatusEntry*>(Entries.GetAt(i));
  }
};

// The API path: the library prepares the request (name, parameters, headers, body bytes), the
// caller sends it over its own connection and puts the answer's headers, bytes and duration
// back for ExecuteApi3.
struct TSApiBlock {
  CString apiName;
  CString parameters;
  CString parametersLog;  // decoded, secrets masked
  CStringArray headers;   // name, value, name, value ...
  int byteLength = 0;
  BYTE* bytes = nullptr;  // owned by the block (new[]); replace through SetBytes
  int socketTimeout = 0;  // seconds
  int duration = 0;       // milliseconds, set by the caller

  TSApiBlock() = default;
  TSApiBlock(const TSApiBlock&) = delete;
  TSApiBlock& operator=(const TSApiBlock&) = delete;
  ~TSApiBlock() { delete[] bytes; }
  void SetBytes(const void* data, int length) {
    delete[] bytes;
    bytes = nullptr;
    byteLength = 0;
    if (data && length > 0) {
      bytes = new BYTE[length];
      std::memcpy(bytes, data, static_cast<size_t>(length));
      byteLength = length;
    }
  }
};
