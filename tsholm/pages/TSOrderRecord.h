// The record of one stock order: cached by the order pages when they send it and completed from
// the server's answer, or rebuilt by the list and snapshot pages from the server's lists.
#pragma once

#include "platform/mfc/CPtrArray.h"
#include "tsholm/pages/TSRecord.h"

class TSFillRecordBase;

class TSOrderRecord : public TSRecord {
 public:
  CString TDate;               // 4: trade date
  CString TT;                  // 5
  CString StockID;             // 6
  CString BS;                  // 7: buy/sell as the number the caller gave (1-6)
  CString OT;                  // 8
  CString PriceType;           // 9
  CString Price;               // 10
  CString Qoriginal;           // 11: ordered quantity
  CString OrderNo;             // 12
  CString Type;                // 13: order type
  CString Qmatched;            // 14
  CString Qderived;            // 15: derived quantity
  CString Flags;               // 16: 1 can cancel, 2 can modify, 4 can raise
  CString CreateDate;          // 17: yyyymmdd
  CString CreateClock;         // 18: hhmmss
  CString StateFlag;           // 19: "1" for an open order
  CString State;               // 20
  CString StateMsg;            // 21
  CString OID;                 // 22: order id
  CString Source;              // 23
  CString CID;                 // 24
  CString Code;                // 25
  CString CodeMsg;             // 26
  CString Qcurrent;            // 27
  CString Qunmatched;          // 28: current minus matched
  CString PayType;             // 29
  CString AvgPrice;            // 30
  CString UpdateDate;          // 31: yyyymmdd
  CString UpdateClock;         // 32: hhmmss
  CString Mode;                // 33
  CString Spare34;             // 34: not written by the stock pages
  CString PromoteBroker;       // 35
  CString Amt;                 // 36
  CString ConfirmDate;         // 37: yyyymmdd
  CString ConfirmClock;        // 38: hhmmss
  CString Cond;                // 39: order condition as the number the caller gave (0-2)
  CPtrArray* Fills = nullptr;  // 40: TSFillRecordBase*, made on demand, owned by the record
  void* Spare41 = nullptr;     // 41: always null
  CString CreateTime;          // 42: hhmmss.mmm
  CString UpdateTime;          // 43: hhmmss.mmm
  CString ConfirmTime;         // 44: hhmmss.mmm

  ~TSOrderRecord() override;
  int GetCreateDate() const override { return TSFieldInt(CreateDate); }
  int GetCreateClock() const override { return TSFieldInt(CreateClock); }
  int GetUpdateDate() const override { return TSFieldInt(UpdateDate); }
  int GetUpdateClock() const override { return TSFieldInt(UpdateClock); }
  double GetCreateStamp() const override { return TSFieldDouble(CreateTime); }
  double GetUpdateStamp() const override { return TSFieldDouble(UpdateTime); }
  BOOL HasKeys() const override { return TRUE; }
  // "account_TT_symbol_orderNo_date" when the order number is known, and the same with the
  // order id in place of the number when the id is known.
  BOOL GetKeys(CStringArray* keys) const override;

  // Appends a fill, making the list on first use; the record owns it from here.
  void AddFill(TSFillRecordBase* fill);
};
