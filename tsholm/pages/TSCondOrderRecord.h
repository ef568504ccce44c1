// The record of one conditional order: cached by the pages that set one up or trigger one, and
// rebuilt by the conditional-order list page from the server's list.
#pragma once

#include "platform/mfc/CPtrArray.h"
#include "tsholm/pages/TSRecord.h"

class TSCondOrderRecord : public TSRecord {
 public:
  CString Date;                  // 4: conditional-order date
  CString FromDate;              // 5
  CString EndDate;               // 6
  CString TT;                    // 7
  CString StockID;               // 8
  CString BS;                    // 9: buy/sell as a number
  CString OT;                    // 10
  CString PriceType;             // 11
  CString Price;                 // 12
  CString Qoriginal;             // 13
  CString IOID;                  // 14: conditional-order id
  CString Spare15;               // 15
  CString Qmatched;              // 16
  CString Qfail;                 // 17
  CString Qcancel;               // 18
  CString Flags;                 // 19: 1 can cancel, 2 can execute, 4 can suspend
  CString CreateDate;            // 20: yyyymmdd
  CString CreateClock;           // 21: hhmmss
  CString PendingFlag;           // 22: "0" while the condition waits
  CString State;                 // 23
  CString StateMsg;              // 24
  CString IOID2;                 // 25: the id's second copy
  CString Source;                // 26
  CString Spare27;               // 27
  CString Code;                  // 28
  CString CodeMsg;               // 29
  CString Qcurrent;              // 30
  CString Qunmatched;            // 31: current minus matched
  CString PayType;               // 32
  CString AvgPrice;              // 33
  CString UpdateDate;            // 34
  CString UpdateTime;            // 35
  CString TargetTime;            // 36
  CString Mode;                  // 37
  CString Spare38;               // 38
  CString PromoteBroker;         // 39
  CPtrArray* Details = nullptr;  // 40: TSFillRecordBase*, owned by the record
  CString TTime;                 // 41
  CString ReachType;             // 42
  CString ComparePrice;          // 43
  CString CompareQty;            // 44
  CString TQty;                  // 45
  CString TSec;                  // 46
  CString Exch;                  // 47
  CString State2;                // 48: "State" as the list gives it

  ~TSCondOrderRecord() override;
  int GetCreateDate() const override { return TSFieldInt(CreateDate); }
  int GetCreateClock() const override { return TSFieldInt(CreateClock); }
};
