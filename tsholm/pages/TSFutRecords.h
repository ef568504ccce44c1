// The typed records of the futures and options pages, left in the caller's status block like the
// stock records. Their fields are read by position, as the trade API reads them: position 1 is the
// account (TSRecord::AccountId), 2 the error code, 3 the error text, 4 the record kind, and the
// class's own positions follow in declaration order. At(n) gives the text of position n (an empty
// scratch text for a position the record has no text for).
#pragma once

#include "platform/mfc/CPtrArray.h"
#include "tsholm/pages/TSFillRecord.h"
#include "tsholm/pages/TSRecord.h"

// Positions of a futures order.
namespace FutOrderPos {
enum {
  kAccount = 1, kErrCode, kErrMsg, kKind,
  kTDate, kProductType, kCommID, kCommName, kBS, kPriceType, kPrice, kQoriginal, kOffset, kCond,
  kCommID2, kCommName2, kBS2, kPreOrder, kOrderNo, kQmatched, kQreduced, kFlags, kCreateDate,
  kCreateTime, kErrorState, kState, kStateMsg, kOID, kSource, kCID, kQcurrent, kQunmatched,
  kAvgPrice, kUpdateDate, kUpdateTime, kMode, kSpare37, kCode, kCodeMsg, kAmount, kConfirmDate,
  kConfirmTime, kNumber43, kOrgPrice, kOrgPriceType, kOrgCond, kSession, kRejectFlag, kRejectPrice
};
}

// Positions of a conditional futures order held by the server.
namespace FutCondPos {
enum {
  kAccount = 1, kErrCode, kErrMsg, kKind,
  kDate, kFromDate, kEndDate, kProductType, kCommID, kCommName, kBS, kPriceType, kPrice, kQoriginal,
  kOffset, kCond, kCommID2, kCommName2, kBS2, kPreOrder, kIOID, kQmatched, kQcancel, kFlags,
  kCreateDate, kCreateTime, kStateFlag, kState, kStateMsg, kSpare30, kSource, kSpare32, kQcurrent,
  kQunmatched, kAvgPrice, kUpdateDate, kUpdateTime, kTargetTime, kMode, kSpare40, kCode, kCodeMsg,
  kNumber43, kTTime, kReachType, kComparePrice, kCompareQty, kTQty, kTSec, kExch, kQfail, kState2
};
}

// Positions of a futures fill.
namespace FutMatchPos {
enum {
  kAccount = 1, kErrCode, kErrMsg, kKind,
  kTDate, kProductType, kCommID, kCommName, kBS, kEmpty10, kPriceMatch, kQtyMatch, kOffset, kCond,
  kCommID2, kCommName2, kBS2, kPriceMatch2, kQtyMatch2, kOrderNo, kMatchTime, kFee, kTax, kCurrency,
  kOID, kOMID, kSource, kCID, kPrice, kPrice2, kSession
};
}

// Positions of an open futures position (or one lot of it).
namespace FutPositionPos {
enum {
  kAccount = 1, kErrCode, kErrMsg, kKind,
  kProductType, kCommID, kCommName, kBS, kCommID2, kCommName2, kBS2, kQty, kPrice, kGain, kRefPrice,
  kDeposit, kTDate, kQty2, kAvgPrice2, kGain2, kRefPrice2, kDeposit2, kPreTDate, kCost, kCost2,
  kCurrency, kSymb, kSymb2, kBQty, kSQty, kBMQty, kSMQty, kChargeQty, kMixQty, kSetQty, kCID, kSource,
  kCurPrice, kOffset, kOID, kOrderNo, kQtyMatch
};
}

// Positions of a detail (a change or a fill) of a futures order; 1-3 are TSFillRecordBase's.
namespace FutDetailPos {
enum {
  kAction = 1, kCreateDate, kCreateTime,
  kQcancel, kQcurrent, kODID, kTDate, kProductType, kCommID, kCommName, kBS, kPriceMatch, kQtyMatch,
  kOffset, kCommID2, kCommName2, kBS2, kPriceMatch2, kQtyMatch2, kOrderNo, kMatchTime, kFee, kTax,
  kCurrency, kOID, kOMID, kCID, kSource, kConfirmDate, kConfirmTime, kPriceBefore, kPriceAfter,
  kPriceType, kCond
};
}

class TSFutOrderDetailRecord : public TSFillRecordBase {
 public:
  CString Texts[31];  // positions 4-34

  ~TSFutOrderDetailRecord() override;
  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSFutOrderDetailRecord*>(this)->At(position); }
};

class TSFutOrderRecord : public TSRecord {
 public:
  CString Texts[38];             // positions 5-42
  int Number43 = 0;              // 43
  CString Texts44[6];            // positions 44-49
  CPtrArray* Details = nullptr;  // 50: TSFutOrderDetailRecord*, made on demand, owned by the record

  ~TSFutOrderRecord() override;
  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSFutOrderRecord*>(this)->At(position); }
  int GetCreateDate() const override;
  int GetCreateClock() const override;
  int GetUpdateDate() const override;
  int GetUpdateClock() const override;
  BOOL HasKeys() const override { return TRUE; }
  // account_product_commodity_commodity2_orderNo_date_session, and the same with the order id
  // in place of the number.
  BOOL GetKeys(CStringArray* keys) const override;
  void AddDetail(TSFutOrderDetailRecord* detail);
};

class TSFutCondOrderRecord : public TSRecord {
 public:
  CString Texts[38];   // positions 5-42
  int Number43 = 0;    // 43
  CString Texts44[9];  // positions 44-52

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSFutCondOrderRecord*>(this)->At(position); }
  int GetCreateDate() const override;
  int GetCreateClock() const override;
};

class TSFutMatchRecord : public TSRecord {
 public:
  CString Texts[27];  // positions 5-31

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSFutMatchRecord*>(this)->At(position); }
  int GetCreateDate() const override;
  int GetCreateClock() const override;
  int GetUpdateDate() const override { return GetCreateDate(); }
  int GetUpdateClock() const override { return GetCreateClock(); }
  BOOL HasKeys() const override { return TRUE; }
  // account_product_commodity_commodity2_orderNo_fillId_date when the order number and the fill
  // id are known.
  BOOL GetKeys(CStringArray* keys) const override;
};

class TSFutPositionRecord : public TSRecord {
 public:
  CString Texts[38];  // positions 5-42

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSFutPositionRecord*>(this)->At(position); }
};

class TSFutPositionSumRecord : public TSRecord {
 public:
  CString Texts[26];  // positions 5-30

  CString& At(int position);
  const CString& At(int position) const { return const_cast<TSFutPositionSumRecord*>(this)->At(position); }
};
