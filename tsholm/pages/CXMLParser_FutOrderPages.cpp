#include "tsholm/pages/CXMLParser_FutOrderPages.h"

#include <strings.h>

#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFutPageFunctions.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

// The order-state attributes of the futures answers, saved from index 0 in this order.
namespace st {
enum {
  kType, kMode, kIsPreOrder, kUpdateTime, kProductType, kCommID, kCommName, kBS, kCommID2, kCommName2, kBS2,
  kPriceType, kPrice, kCreateTime, kCond, kOffset, kQoriginal, kQcurrent, kQmatched, kConfirmTime, kCode,
  kCodeMsg, kCanCancel, kCanModify, kSource, kOrgID, kAvgPrice, kState, kStateMsg, kCount
};
}  // namespace st

#define FUT_ORDER_STATE                                                                                         \
  "Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",            \
      "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",       \
      "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID", "AvgPrice", \
      "State", "StateMsg"

// The state list without "Type" (the change page), from index 0.
#define FUT_ORDER_STATE_NO_TYPE                                                                                 \
  "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2", "CommName2", "BS2", \
      "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent", "Qmatched", "ConfirmTime", \
      "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID", "AvgPrice", "State", "StateMsg"

// The state value k of the row; shift -1 on the change page, whose list has no "Type".
struct State {
  CAnswerReader* reader;
  int shift;
  const std::string& operator()(int k) const { return reader->GetExtra(k + shift); }
};

std::string ModeOf(const std::string& mode) { return mode.empty() ? std::string("0") : mode; }
std::string OrderType(const State& s) {
  if (!s(st::kType).empty()) return s(st::kType);
  return strcasecmp(s(st::kIsPreOrder).c_str(), "Y") == 0 ? "1" : "0";
}
std::string Success(const std::string& code) { return !code.empty() && code != "0" ? "0" : "1"; }

void Put(CStringArray& row, int i, const CString& value) {
  if (i >= 0 && i < row.GetSize()) row.SetAt(i, value);
}
CString ValueOf(const CStringArray& row, int i) { return i >= 0 && i < row.GetSize() ? row.GetAt(i) : CString(); }

// Side and condition numbers of the caller as the page's codes, in place.
void SideToCode(CStringArray& row, int i) { Put(row, i, TSCString(BSNumberToCode(TSView(ValueOf(row, i))))); }
void CondToCode(CStringArray& row, int i) { Put(row, i, TSCString(CondNumberToCode(TSView(ValueOf(row, i))))); }
void MarketToLetter(CStringArray& row, int i) { Put(row, i, TSCString(ZeroOneToSF(TSView(ValueOf(row, i))))); }

// The fields of a completed order that every order page takes from the state list when the
// answer's mode is 1.
void CompleteWorking(TSFutOrderRecord* order, const State& s) {
  using namespace FutOrderPos;
  order->At(kCommName) = TSText(s(st::kCommName));
  order->At(kCommName2) = TSText(s(st::kCommName2));
  order->At(kQmatched) = TSText(s(st::kQmatched));
  order->At(kFlags) = TSText(YBits(s(st::kCanCancel), s(st::kCanModify), ""));
  TSSplitInto(s(st::kCreateTime), &order->At(kCreateDate), &order->At(kCreateTime));
  order->At(kState) = TSText(s(st::kState));
  order->At(kStateMsg) = TSText(s(st::kStateMsg));
  order->At(kErrorState) = TSText(OpenStateFlag(s(st::kState)));
  order->At(kSource) = TSText(s(st::kSource));
  order->At(kQcurrent) = TSText(s(st::kQcurrent));
  order->At(kQunmatched) = TSText(TSDifference(TSView(order->At(kQcurrent)), TSView(order->At(kQmatched))));
  order->At(kAvgPrice) = TSText(s(st::kAvgPrice));
  TSSplitInto(s(st::kUpdateTime), &order->At(kUpdateDate), &order->At(kUpdateTime));
  order->At(kPriceType) = TSText(s(st::kPriceType));
  order->At(kPrice) = TSText(s(st::kPrice));
  order->At(kCode) = TSText(s(st::kCode));
  order->At(kCodeMsg) = TSText(s(st::kCodeMsg));
}

}  // namespace

// ---- Shared ----------------------------------------------------------------------------------------

bool CXMLParser_FutOrderPageBase::Accepts(TSRecord* record, CAnswerReader* reader) {
  // Only a futures order of the answer's commodity (or of none known) is completed.
  auto* order = dynamic_cast<TSFutOrderRecord*>(record);
  if (!order) return false;
  const CString& commodity = order->At(FutOrderPos::kCommID);
  return commodity.IsEmpty() || reader->GetExtra(st::kCommID).empty() ||
         TSView(commodity) == reader->GetExtra(st::kCommID);
}

TSFutOrderRecord* CXMLParser_FutOrderPageBase::OrderForRow(CAnswerReader* reader, int rowIndex) {
  return dynamic_cast<TSFutOrderRecord*>(RecordForRow(reader, rowIndex));
}

bool CXMLParser_FutCondPageBase::Accepts(TSRecord* record, CAnswerReader*) {
  return dynamic_cast<TSFutCondOrderRecord*>(record) != nullptr;
}

const TSFieldMapEntry* CXMLParser_FutCondPageBase::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(1, {"IOID", "Date"}).Extra("Mode", 0).Build();
  return map.data();
}

// ---- efOrder ---------------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"OrderNo", "TDate", "OID"})
                                                      .Extras(0, {FUT_ORDER_STATE})
                                                      .Extras(st::kCount, {"CID", "Session"})
                                                      .Build();
  return map.data();
}

CStringArray* CXMLParser_FutOrder::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    using namespace FutOrderPos;
    auto* order = new TSFutOrderRecord;
    order->AccountId = FirstAccountId(accounts);
    const int positions[] = {kProductType, kCommID, kBS, kPriceType, kPrice, kQoriginal, kOffset, kCond, kCommID2, kBS2};
    for (int i = 0; i < 10; ++i) order->At(positions[i]) = ValueOf(*row, i + 1);
    order->At(kCID) = ValueOf(*row, 12);
    Cache(status, order);
  }
  SideToCode(*row, 3);
  CondToCode(*row, 8);
  if (!ValueOf(*row, 10).IsEmpty()) SideToCode(*row, 10);
  return row;
}

BOOL CXMLParser_FutOrder::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, CAnswerReader* reader) {
  State s{reader, 0};
  reader->SetField(0, OrderType(s));
  reader->SetField(4, ModeOf(s(st::kMode)));
  reader->SetField(5, Success(s(st::kCode)));
  reader->SetField(6, s(st::kCode));
  reader->SetField(7, s(st::kCodeMsg));

  TSFutOrderRecord* order = OrderForRow(reader, rowIndex);
  if (!order) return TRUE;
  using namespace FutOrderPos;
  order->At(kMode) = TSText(s(st::kMode));
  order->At(kPreOrder) = TSText(reader->GetField(0));
  order->At(kOrderNo) = TSText(reader->GetField(1));
  order->At(kTDate) = TSText(reader->GetField(2));
  order->At(kOID) = TSText(reader->GetField(3));
  TSSplitInto(s(st::kCreateTime), &order->At(kCreateDate), &order->At(kCreateTime));
  if (TSAtoi(s(st::kMode)) != 1) return TRUE;
  CompleteWorking(order, s);
  order->At(kQreduced) = TSText(TSReducedByState(s(st::kQoriginal), s(st::kQcurrent), s(st::kState)));
  order->At(kOffset) = TSText(s(st::kOffset));
  order->At(kCID) = TSText(reader->GetExtra(st::kCount));
  order->At(kSession) = TSText(reader->GetExtra(st::kCount + 1));
  return TRUE;
}

// ---- efModifyOrder ---------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutModifyOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(1, {"OrderNo", "TDate", "OID"})
          .Extras(0, {FUT_ORDER_STATE_NO_TYPE})
          .Extras(st::kCount - 1, {"CID", "OrgPrice", "OrgPriceType", "OrgCond"})
          .Build();
  return map.data();
}

CStringArray* CXMLParser_FutModifyOrder::TransformRow(CStringArray* row, CPtrArray* accounts,
                                                      CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    using namespace FutOrderPos;
    auto* order = new TSFutOrderRecord;
    order->AccountId = FirstAccountId(accounts);
    const int positions[] = {kTDate, kOID, kOrderNo, kQoriginal, kProductType, kQcurrent, kQmatched, kPreOrder};
    for (int i = 0; i < 8; ++i) order->At(positions[i]) = ValueOf(*row, i + 1);
    if (ValueOf(*row, 0) == "2") order->At(kPrice) = ValueOf(*row, 12);
    CStringArray* context = GetRow(-1);
    if (context && context->GetSize() > 1) {
      order->At(kCommID) = context->GetAt(0);
      order->At(kCommID2) = context->GetAt(1);
    }
    Cache(status, order);
  }
  // No condition is the day's order ("R").
  if (13 < row->GetSize()) {
    if (row->GetAt(13).IsEmpty()) row->SetAt(13, "R");
    else CondToCode(*row, 13);
  }
  SideToCode(*row, 15);
  SideToCode(*row, 17);
  return row;
}

BOOL CXMLParser_FutModifyOrder::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, CAnswerReader* reader) {
  State s{reader, -1};
  TSFutOrderRecord* order = OrderForRow(reader, rowIndex);
  using namespace FutOrderPos;
  std::string preOrder = order ? TSString(order->At(kPreOrder)) : std::string();
  reader->SetField(0, preOrder.empty() ? std::string("0") : preOrder);
  reader->SetField(4, ModeOf(s(st::kMode)));
  reader->SetField(5, Success(s(st::kCode)));
  reader->SetField(6, s(st::kCode));
  reader->SetField(7, s(st::kCodeMsg));
  if (!order) return TRUE;
  order->At(kMode) = TSText(s(st::kMode));
  order->At(kPreOrder) = TSText(reader->GetField(0));
  TSSplitInto(s(st::kUpdateTime), &order->At(kUpdateDate), &order->At(kUpdateTime));
  if (TSAtoi(s(st::kMode)) != 1) return TRUE;
  order->At(kCommID) = TSText(s(st::kCommID));
  order->At(kCommName) = TSText(s(st::kCommName));
  order->At(kCommID2) = TSText(s(st::kCommID2));
  order->At(kCommName2) = TSText(s(st::kCommName2));
  order->At(kQcurrent) = TSText(s(st::kQcurrent));
  order->At(kPriceType) = TSText(s(st::kPriceType));
  order->At(kPrice) = TSText(s(st::kPrice));
  order->At(kCond) = TSText(s(st::kCond));
  TSSplitInto(s(st::kCreateTime), &order->At(kCreateDate), &order->At(kCreateTime));
  order->At(kCode) = TSText(s(st::kCode));
  order->At(kCodeMsg) = TSText(s(st::kCodeMsg));
  return TRUE;
}

// ---- efMultiOrder and efMultiCancelOrder -----------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutMultiOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"ErrCode", "ErrMsg"})
                                                      .Fields(4, {"OrderNo", "TDate", "OID"})
                                                      .Extras(0, {FUT_ORDER_STATE})
                                                      .Extra("CID", st::kCount)
                                                      .Build();
  return map.data();
}

CStringArray* CXMLParser_FutMultiOrder::TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    using namespace FutOrderPos;
    auto* order = new TSFutOrderRecord;
    order->AccountId = ValueOf(*row, 0);
    const int positions[] = {kProductType, kCommID, kBS, kPriceType, kPrice, kQoriginal, kOffset, kCond, kCommID2, kBS2};
    for (int i = 0; i < 10; ++i) order->At(positions[i]) = ValueOf(*row, i + 2);
    Cache(status, order);
  }
  SideToCode(*row, 4);
  CondToCode(*row, 9);
  if (!ValueOf(*row, 11).IsEmpty()) SideToCode(*row, 11);
  return row;
}

namespace {

// The fields both multi pages write: F0 on an error row, F7 to F10 always. True for an error row.
bool WriteMultiFields(CAnswerReader* reader) {
  bool failed = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  if (failed) reader->SetField(0, "8200");
  return failed;
}
void WriteMultiTail(CAnswerReader* reader, const State& s) {
  reader->SetField(7, ModeOf(s(st::kMode)));
  reader->SetField(8, Success(s(st::kCode)));
  reader->SetField(9, s(st::kCode));
  reader->SetField(10, s(st::kCodeMsg));
}

}  // namespace

BOOL CXMLParser_FutMultiOrder::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, CAnswerReader* reader) {
  State s{reader, 0};
  bool failed = WriteMultiFields(reader);
  if (!failed) reader->SetField(3, OrderType(s));
  WriteMultiTail(reader, s);

  TSFutOrderRecord* order = OrderForRow(reader, rowIndex);
  if (!order) return TRUE;
  using namespace FutOrderPos;
  order->ErrCode = TSText(reader->GetField(1));
  order->ErrMsg = TSText(reader->GetField(2));
  if (failed) return TRUE;
  order->At(kMode) = TSText(s(st::kMode));
  order->At(kPreOrder) = TSText(reader->GetField(3));
  order->At(kOrderNo) = TSText(reader->GetField(4));
  order->At(kTDate) = TSText(reader->GetField(5));
  order->At(kOID) = TSText(reader->GetField(6));
  if (TSAtoi(s(st::kMode)) != 1) return TRUE;
  CompleteWorking(order, s);
  order->At(kQreduced) = TSText(TSDifference(s(st::kQoriginal), s(st::kQcurrent)));
  order->At(kCID) = TSText(reader->GetExtra(st::kCount));
  return TRUE;
}

const TSFieldMapEntry* CXMLParser_FutMultiCancelOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"ErrCode", "ErrMsg"})
                                                      .Fields(4, {"OrderNo", "TDate", "OID"})
                                                      .Extras(0, {FUT_ORDER_STATE})
                                                      .Extras(st::kCount, {"ODID", "CID"})
                                                      .Build();
  return map.data();
}

CStringArray* CXMLParser_FutMultiCancelOrder::TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    using namespace FutOrderPos;
    auto* order = new TSFutOrderRecord;
    order->AccountId = ValueOf(*row, 0);
    order->At(kTDate) = ValueOf(*row, 1);
    order->At(kOID) = ValueOf(*row, 2);
    order->At(kOrderNo) = ValueOf(*row, 3);
    order->At(kPreOrder) = ValueOf(*row, 5);
    order->At(kProductType) = ValueOf(*row, 6);
    Cache(status, order);
  }
  return row;
}

BOOL CXMLParser_FutMultiCancelOrder::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex,
                                              CAnswerReader* reader) {
  State s{reader, 0};
  TSFutOrderRecord* order = OrderForRow(reader, rowIndex);
  using namespace FutOrderPos;
  bool failed = WriteMultiFields(reader);
  if (!failed) {
    std::string type = s(st::kType);
    if (type.empty() && order) type = TSString(order->At(kPreOrder));
    reader->SetField(3, type);
  }
  WriteMultiTail(reader, s);
  if (!order) return TRUE;
  order->ErrCode = TSText(reader->GetField(1));
  order->ErrMsg = TSText(reader->GetField(2));
  if (failed) return TRUE;
  order->At(kMode) = TSText(s(st::kMode));
  TSSplitInto(s(st::kUpdateTime), &order->At(kUpdateDate), &order->At(kUpdateTime));
  if (TSAtoi(s(st::kMode)) != 1) return TRUE;
  order->At(kCommID) = TSText(s(st::kCommID));
  order->At(kCommName) = TSText(s(st::kCommName));
  order->At(kCommID2) = TSText(s(st::kCommID2));
  order->At(kCommName2) = TSText(s(st::kCommName2));
  order->At(kQcurrent) = TSText(s(st::kQcurrent));
  TSSplitInto(s(st::kCreateTime), &order->At(kCreateDate), &order->At(kCreateTime));
  order->At(kCode) = TSText(s(st::kCode));
  order->At(kCodeMsg) = TSText(s(st::kCodeMsg));
  return TRUE;
}

// ---- Conditional orders ----------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutIOrderSet::FieldMap() const {
  // The state list with "CanExecute" in the place of "CanModify".
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(1, {"IOID", "Date"})
          .Extras(0, {"Type",      "Mode",      "IsPreOrder", "UpdateTime", "ProductType", "CommID",
                      "CommName",  "BS",        "CommID2",    "CommName2",  "BS2",         "PriceType",
                      "Price",     "CreateTime", "Cond",      "Offset",     "Qoriginal",   "Qcurrent",
                      "Qmatched",  "ConfirmTime", "Code",     "CodeMsg",    "CanCancel",   "CanExecute",
                      "Source",    "OrgID",     "AvgPrice",   "State",      "StateMsg",    "CanSuspend"})
          .Build();
  return map.data();
}

CStringArray* CXMLParser_FutIOrderSet::TransformRow(CStringArray* row, CPtrArray* accounts,
                                                    CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    using namespace FutCondPos;
    auto* order = new TSFutCondOrderRecord;
    order->AccountId = FirstAccountId(accounts);
    order->At(kProductType) = ValueOf(*row, 2);
    order->At(kCommID) = ValueOf(*row, 3);
    order->At(kBS) = ValueOf(*row, 4);
    order->At(kQoriginal) = ValueOf(*row, 7);
    order->At(kOffset) = ValueOf(*row, 8);
    order->At(kCond) = ValueOf(*row, 9);
    for (int i = 0; i < 7; ++i) order->At(kTTime + i) = ValueOf(*row, 11 + i);
    order->At(kCommID2) = ValueOf(*row, 18);
    order->At(kBS2) = ValueOf(*row, 19);
    Cache(status, order);
  }
  SideToCode(*row, 4);
  CondToCode(*row, 9);
  SideToCode(*row, 19);
  return row;
}

BOOL CXMLParser_FutIOrderSet::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, CAnswerReader* reader) {
  reader->SetField(0, ModeOf(reader->GetExtra(st::kMode)));
  auto* order = dynamic_cast<TSFutCondOrderRecord*>(RecordForRow(reader, rowIndex));
  if (!order) return TRUE;
  order->At(FutCondPos::kMode) = TSText(reader->GetExtra(st::kMode));
  order->At(FutCondPos::kIOID) = TSText(reader->GetField(1));
  order->At(FutCondPos::kDate) = TSText(reader->GetField(2));
  return TRUE;
}

CStringArray* CXMLParser_FutIExecute::TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* order = new TSFutCondOrderRecord;
    order->At(FutCondPos::kDate) = ValueOf(*row, 1);
    order->At(FutCondPos::kIOID) = ValueOf(*row, 3);
    Cache(status, order);
  }
  MarketToLetter(*row, 2);
  return row;
}

BOOL CXMLParser_FutIExecute::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, CAnswerReader* reader) {
  // The conditional pages' own map saves only "Mode", at 0.
  reader->SetField(0, ModeOf(reader->GetExtra(0)));
  auto* order = dynamic_cast<TSFutCondOrderRecord*>(RecordForRow(reader, rowIndex));
  if (!order) return TRUE;
  order->At(FutCondPos::kMode) = TSText(reader->GetField(0));
  order->At(FutCondPos::kIOID) = TSText(reader->GetField(1));
  order->At(FutCondPos::kDate) = TSText(reader->GetField(2));
  return TRUE;
}

CStringArray* CXMLParser_FutIOrderCancel::TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter*) {
  MarketToLetter(*row, 1);
  return row;
}

BOOL CXMLParser_FutIOrderCancel::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  reader->SetField(0, ModeOf(reader->GetExtra(0)));
  return TRUE;
}

const TSFieldMapEntry* CXMLParser_FutIOrderMultiCancel::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(1, {"ErrCode", "ErrMsg"}).Fields(4, {"IOID", "Date"}).Extra("Mode", 0).Build();
  return map.data();
}

CStringArray* CXMLParser_FutIOrderMultiCancel::TransformRow(CStringArray* row, CPtrArray*,
                                                            CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* order = new TSFutCondOrderRecord;
    order->At(FutCondPos::kDate) = ValueOf(*row, 0);
    order->At(FutCondPos::kIOID) = ValueOf(*row, 2);
    Cache(status, order);
  }
  MarketToLetter(*row, 1);
  return row;
}

BOOL CXMLParser_FutIOrderMultiCancel::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  bool failed = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  reader->SetField(0, failed ? "8200" : "0");
  reader->SetField(3, ModeOf(reader->GetExtra(0)));
  return TRUE;
}
