#include "tsholm/pages/CXMLParser_QueryTrade2.h"

#include <strings.h>

#include <cstdio>

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFillRecord.h"
#include "tsholm/pages/TSMatchRecord.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/pages/TSPositionRecord.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

enum { kOrders = 0, kMatches = 1, kPositions = 2 };

// The order Row's extras.
enum {
  oTDate,
  oTT,
  oStockID,
  oBS,
  oOT,
  oPriceType,
  oPrice,
  oQoriginal,
  oOrderNo,
  oIsPreOrder,
  oQmatched,
  oQnext,
  oCanCancel,
  oCanModify,
  oCreateTime,
  oState,
  oStateMsg,
  oCode,
  oCodeMsg,
  oOID,
  oSource,
  oAID,
  oQcurrent,
  oPayType,
  oAvgPrice,
  oUpdateTime,
  oClosed,
  oConfirmTime,
  oPromoteBroker,
  oAmt,
  oCID,
  oCanHigh,
  oCond
};
// The match Row's extras.
enum {
  mTDate,
  mTT,
  mStockID,
  mBS,
  mOT,
  mPrice,
  mQmatched,
  mOrderNo,
  mMatchTime,
  mFee,
  mTax,
  mAID,
  mOID,
  mOMID,
  mStockName,
  mSource,
  mCID,
  mCond
};

const char* const kOrderNames[] = {
    "TDate",         "TT",       "StockID",    "BS",       "OT",         "PriceType", "Price",
    "Qoriginal",     "OrderNo",  "IsPreOrder", "Qmatched", "Qnext",      "CanCancel", "CanModify",
    "CreateTime",    "State",    "StateMsg",   "Code",     "CodeMsg",    "OID",       "Source",
    "AID",           "Qcurrent", "PayType",    "AvgPrice", "UpdateTime", "Closed",    "ConfirmTime",
    "PromoteBroker", "Amt",      "CID"};

const TSFieldMapEntry* OrderMap(bool shortForm) {
  auto build = [](bool withHigh) {
    TSFieldMap map;
    int i = 0;
    for (const char* name : kOrderNames) map.Extra(name, i++);
    if (withHigh) map.Extra("CanHigh", i++);
    map.Extra("Cond", i);
    return map.Build();
  };
  static const std::vector<TSFieldMapEntry> full = build(true), brief = build(false);
  return shortForm ? brief.data() : full.data();
}

const TSFieldMapEntry* SubrowMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Extras(0, {"Action", "CreateTime", "Qcancel", "Qcurrent", "ODID", "TDate", "TT", "StockID", "BS", "OT",
                      "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID", "ConfirmTime"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* MatchMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Extras(0, {"TDate", "TT", "StockID", "BS", "OT", "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax",
                      "AID", "OID", "OMID", "StockName", "Source", "CID", "Cond"})
          .Build();
  return map.data();
}

// Extras of the position Row: where each group's Info1 starts, and the other values.
struct PositionLayout {
  int group[4];  // by group number
  int cost, refPrice, amt, aid, qtyfs;
};
const PositionLayout kFullPositions = {{3, 15, 21, 9}, 28, 29, 30, 31, 32};
const PositionLayout kShortPositions = {{3, 13, 18, 8}, 23, 24, 25, 26, -1};

const TSFieldMapEntry* PositionMap(bool shortForm) {
  auto build = [](const PositionLayout& layout, int infos) {
    TSFieldMap map;
    map.Extras(0, {"Type", "StockID", "StockName"});
    for (int g = 0; g < 4; ++g) {
      for (int i = 0; i < infos; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "Qty%dInfo%d", g, i + 1);
        map.Extra(name, layout.group[g] + i);
      }
    }
    map.Extra("Cost", layout.cost).Extra("RefPrice", layout.refPrice).Extra("AMT", layout.amt).Extra("AID", layout.aid);
    if (layout.qtyfs >= 0) map.Extra("qtyfs", layout.qtyfs);
    return map.Build();
  };
  static const std::vector<TSFieldMapEntry> full = build(kFullPositions, 6), brief = build(kShortPositions, 5);
  return shortForm ? brief.data() : full.data();
}

std::string YesOne(const std::string& text) { return strcasecmp(text.c_str(), "Y") == 0 ? "1" : "0"; }

}  // namespace

BOOL CXMLParser_QueryTrade2::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  CAnswerReader reader(false);
  reader.SetResultWriter(result);
  MSXML2::IXMLDOMNodeList lists = resultNode.selectNodes("/Result/Data");
  long count = lists ? lists.Getlength() : 0;
  for (long i = 0; i < count; ++i) {
    MSXML2::IXMLDOMElement data(lists.Getitem(i));
    if (!data) continue;
    switch (TSAtoi(GetAttributeOr(data, "Type", "-1"))) {
      case kOrders:
        orders_.clear();
        reader.SetSort(this, true, -1);
        reader.ReadRowList(data, OrderMap(short_), this, kOrders, CAnswerReader::kModeRecords, SubrowMap());
        break;
      case kMatches:
        reader.SetSort(this, true, -1);
        reader.ReadRowList(data, MatchMap(), this, kMatches, CAnswerReader::kModeRecords, nullptr);
        break;
      case kPositions:
        reader.SetSort(this, true, 1);
        reader.ReadRowList(data, PositionMap(short_), this, kPositions, CAnswerReader::kModeRecords, nullptr);
        break;
      default:
        break;
    }
  }
  orders_.clear();
  return TRUE;
}

int CXMLParser_QueryTrade2::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                        const MSXML2::IXMLDOMElement& b) {
  switch (context ? *context : -1) {
    case kOrders: {
      // Milliseconds never count: the key is the second the order was made.
      auto key = [this](const MSXML2::IXMLDOMElement& row, int* date, int* time) {
        CString d, c, s;
        *date = *time = 0;
        if (SplitTime(GetAttributeOr(row, "CreateTime", ""), &d, &c, &s)) {
          *date = TSFieldInt(d);
          *time = TSFieldInt(c);
        }
      };
      int ad, at, bd, bt;
      key(a, &ad, &at);
      key(b, &bd, &bt);
      return ad == bd && at == bt ? 0 : (ad < bd || (ad == bd && at < bt)) ? -1 : 1;
    }
    case kMatches:
      return CompareDateAndTime(a, b, "TDate", "MatchTime");
    case kPositions:
      return CompareStockIds(a, b);
    default:
      return 0;
  }
}

bool CXMLParser_QueryTrade2::SplitTime(const std::string& text, CString* date, CString* clock, CString* stamp) const {
  std::string d, t;
  if (short_) {
    if (!SplitDateTime(text, &d, &t)) return false;
    *date = TSText(d);
    *clock = TSText(t);
    return true;
  }
  if (!SplitDateTimeMs(text, &d, &t)) return false;
  *date = TSText(d);
  *clock = TSText(t.substr(0, 6));
  *stamp = TSText(t);
  return true;
}

BOOL CXMLParser_QueryTrade2::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                      CAnswerReader* reader) {
  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  switch (context) {
    case kOrders:
      AddOrder(reader, status, rowIndex);
      break;
    case kMatches:
      AddMatch(reader, status);
      break;
    case kPositions:
      AddPosition(reader, status);
      break;
    default:
      break;
  }
  return TRUE;
}

TSStatusBlock* CXMLParser_QueryTrade2::StatusOf(CAnswerReader* reader) {
  CTradeResultWriter* writer = reader ? reader->GetResultWriter() : nullptr;
  return writer ? writer->GetStatusBlock() : nullptr;
}

void CXMLParser_QueryTrade2::AddOrder(CAnswerReader* reader, TSStatusBlock* status, int rowIndex) {
  auto x = [reader](int i) { return TSText(reader->GetExtra(i)); };
  const std::string& state = reader->GetExtra(oState);
  auto* order = new TSOrderRecord;
  order->AccountId = x(oAID);
  order->Kind = "0";
  order->TDate = x(oTDate);
  order->TT = x(oTT);
  order->StockID = x(oStockID);
  order->BS = TSText(BSCodeToNumber(reader->GetExtra(oBS)));
  order->OT = x(oOT);
  order->PriceType = x(oPriceType);
  order->Price = x(oPrice);
  order->Qoriginal = x(oQoriginal);
  order->OrderNo = x(oOrderNo);
  order->Type = TSText(YesOne(reader->GetExtra(oIsPreOrder)));
  order->Qmatched = x(oQmatched);
  order->Qderived = TSText(
      DerivedQuantity(reader->GetExtra(oQoriginal), reader->GetExtra(oQcurrent), reader->GetExtra(oQnext), state));
  order->Flags = TSText(YBits(reader->GetExtra(oCanCancel), reader->GetExtra(oCanModify),
                              short_ ? std::string() : reader->GetExtra(oCanHigh)));
  SplitTime(reader->GetExtra(oCreateTime), &order->CreateDate, &order->CreateClock, &order->CreateTime);
  order->StateFlag = TSText(OpenStateFlag(state));
  order->State = x(oState);
  order->StateMsg = x(oStateMsg);
  order->OID = x(oOID);
  order->Source = x(oSource);
  order->CID = x(oCID);
  order->Code = x(oCode);
  order->CodeMsg = x(oCodeMsg);
  order->Qcurrent = x(oQcurrent);
  order->Qunmatched.Format("%lld", static_cast<long long>(TSFieldInt(order->Qcurrent)) - TSFieldInt(order->Qmatched));
  order->PayType = x(oPayType);
  order->AvgPrice = x(oAvgPrice);
  SplitTime(reader->GetExtra(oUpdateTime), &order->UpdateDate, &order->UpdateClock, &order->UpdateTime);
  order->PromoteBroker = x(oPromoteBroker);
  order->Amt = x(oAmt);
  if (short_) {
    std::string d, t;
    if (SplitDateTime(reader->GetExtra(oConfirmTime), &d, &t)) {
      order->ConfirmDate = TSText(d);
      order->ConfirmClock = TSText(t);
    }
  } else {
    std::string t;
    if (TimeWithMs(reader->GetExtra(oConfirmTime), &t)) {
      order->ConfirmClock = TSText(t.substr(0, 6));
      order->ConfirmTime = TSText(t);
    }
  }
  // Without "CanHigh" the short answer's "Cond" moves up into its place.
  order->Cond = TSText(TSIntText(CondCodeToNumber(reader->GetExtra(short_ ? oCanHigh : oCond))));
  AppendRecord(status, order);
  orders_[rowIndex] = order;
}

void CXMLParser_QueryTrade2::AddMatch(CAnswerReader* reader, TSStatusBlock* status) {
  auto x = [reader](int i) { return TSText(reader->GetExtra(i)); };
  const std::string& matchTime = reader->GetExtra(mMatchTime);
  auto* match = new TSMatchRecord;
  match->AccountId = x(mAID);
  match->Kind = "1";
  match->TDate = x(mTDate);
  match->TT = x(mTT);
  match->StockID = x(mStockID);
  match->StockName = x(mStockName);
  match->BS = TSText(BSCodeToNumber(reader->GetExtra(mBS)));
  match->OT = x(mOT);
  match->Price = x(mPrice);
  match->Qmatched = x(mQmatched);
  match->Amount = TSText(TSProductText(reader->GetExtra(mPrice), reader->GetExtra(mQmatched)));
  match->OrderNo = x(mOrderNo);
  match->MatchDate = x(mTDate);
  match->MatchClock = TSText(MatchClock(matchTime));
  match->Fee = x(mFee);
  match->Tax = x(mTax);
  match->OID = x(mOID);
  match->OMID = x(mOMID);
  match->Source = x(mSource);
  match->CID = x(mCID);
  if (!short_) match->MatchTime = TSText(MatchStamp(matchTime));
  AppendRecord(status, match);
}

void CXMLParser_QueryTrade2::AddPosition(CAnswerReader* reader, TSStatusBlock* status) {
  const PositionLayout& layout = short_ ? kShortPositions : kFullPositions;
  auto info = [&](int group, int n) -> const std::string& { return reader->GetExtra(layout.group[group] + n - 1); };
  auto n = [&](int group, int i) { return TSAtoi(info(group, i)); };
  auto* position = new TSPositionRecord;
  position->AccountId = TSText(reader->GetExtra(layout.aid));
  position->Kind = "2";
  position->Type = TSText(reader->GetExtra(0));
  position->StockID = TSText(reader->GetExtra(1));
  position->StockName = TSText(reader->GetExtra(2));
  // Info1, position, Info2, Info4, Info3, Info5 (and Info6) of a group; group 2 counts Info5 as
  // its increase and Info4 as its decrease, the others the reverse.
  auto fill = [&](int g, bool withInfo6) {
    CString* e = position->Groups[g];
    e[TSPositionRecord::kInfo1] = TSText(info(g, 1));
    e[TSPositionRecord::kPosition] =
        TSText(TSIntText(g == 2 ? n(g, 1) + n(g, 5) - n(g, 4) : n(g, 1) + n(g, 4) - n(g, 5)));
    e[TSPositionRecord::kInfo2] = TSText(info(g, 2));
    e[TSPositionRecord::kInfo4] = TSText(info(g, 4));
    e[TSPositionRecord::kInfo3] = TSText(info(g, 3));
    e[TSPositionRecord::kInfo5] = TSText(info(g, 5));
    if (withInfo6) e[TSPositionRecord::kInfo6] = TSText(info(g, 6));
  };
  if (short_) {
    // The short answer folds group 3 into group 0.
    CString* e = position->Groups[0];
    auto sum = [&](int i) { return TSText(TSIntText(n(0, i) + n(3, i))); };
    e[TSPositionRecord::kInfo1] = sum(1);
    e[TSPositionRecord::kPosition] = TSText(TSIntText(n(0, 1) + n(0, 4) - n(0, 5) + n(3, 1) + n(3, 4) - n(3, 5)));
    e[TSPositionRecord::kInfo2] = sum(2);
    e[TSPositionRecord::kInfo4] = sum(4);
    e[TSPositionRecord::kInfo3] = sum(3);
    e[TSPositionRecord::kInfo5] = sum(5);
    fill(1, false);
    fill(2, false);
  } else {
    fill(0, true);
    fill(1, false);
    fill(2, false);
    fill(3, true);
    position->qtyfs = TSText(reader->GetExtra(layout.qtyfs));
    for (int g = 0; g < 4; ++g) position->Info6[g] = TSText(info(g, 6));
  }
  position->Cost = TSText(reader->GetExtra(layout.cost));
  position->RefPrice = TSText(reader->GetExtra(layout.refPrice));
  position->AMT = TSText(reader->GetExtra(layout.amt));
  AppendRecord(status, position);
}

BOOL CXMLParser_QueryTrade2::OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                                         CAnswerReader* reader) {
  if (!StatusOf(reader)) return TRUE;
  auto found = orders_.find(rowIndex);
  if (context != kOrders || found == orders_.end()) return FALSE;
  auto x = [reader](int i) { return TSText(reader->GetDetailExtra(i)); };
  auto* fill = new TSFillRecord;
  // The validated action code, as the order list gives it.
  fill->Action = TSText(ValidFillAction(reader->GetDetailExtra(0)));
  SplitTime(reader->GetDetailExtra(1), &fill->CreateDate, &fill->CreateClock, &fill->CreateTime);
  CString* texts[] = {&fill->Qcancel, &fill->Qcurrent, &fill->ODID,  &fill->TDate,    &fill->TT,      &fill->StockID,
                      &fill->BS,      &fill->OT,       &fill->Price, &fill->Qmatched, &fill->OrderNo, &fill->MatchTime,
                      &fill->Fee,     &fill->Tax,      &fill->OID,   &fill->OMID};
  for (int i = 0; i < 16; ++i) *texts[i] = x(2 + i);
  SplitTime(reader->GetDetailExtra(18), &fill->ConfirmDate, &fill->ConfirmClock, &fill->ConfirmTime);
  found->second->AddFill(fill);
  return TRUE;
}
