#include "tsholm/pages/CXMLParser_FutQueryPages.h"

#include <strings.h>

#include <cstring>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/CXMLParser_FutAccountPages.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFutPageFunctions.h"
#include "tsholm/pages/TSFutRecords.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

std::string CondCode(std::string_view text) { return TSIntText(CondCodeToNumber(text)); }

// Date and time of a text into two result fields when it splits; with orEmpty both are written
// empty when it does not.
void SplitToFields(CAnswerReader* reader, std::string_view text, int dateField, bool orEmpty, bool detail = false) {
  std::string date, time;
  if (!SplitDateTime(text, &date, &time) && !orEmpty) return;
  if (detail) {
    reader->SetDetailField(dateField, date);
    reader->SetDetailField(dateField + 1, time);
  } else {
    reader->SetField(dateField, date);
    reader->SetField(dateField + 1, time);
  }
}

// The order changes of the query pages (the same table on today's and past orders).
const TSFieldMapEntry* OrderDetailMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(3, {"Qcancel", "Qcurrent", "PriceMatch", "QtyMatch", "PriceMatch2", "QtyMatch2", "Currency", "CID",
                      "Source"})
          .Fields(14, {"PriceBefore", "PriceAfter", "PriceType"})
          .Extras(0, {"Action", "CreateTime", "ODID", "TDate", "ProductType", "CommID", "CommName", "BS", "CommID2",
                      "CommName2", "BS2", "Offset", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID",
                      "ConfirmTime", "Cond"})
          .Build();
  return map.data();
}

// D0, D1-D2, D12-D13 and D17 of an order change.
void WriteOrderDetailFields(CAnswerReader* reader) {
  reader->SetDetailField(0, ValidFillAction(reader->GetDetailExtra(0)));
  SplitToFields(reader, reader->GetDetailExtra(1), 1, false, true);
  SplitToFields(reader, reader->GetDetailExtra(18), 12, true, true);
  reader->SetDetailField(17, CondCode(reader->GetDetailExtra(19)));
}

TSFutOrderDetailRecord* OrderDetailFromFields(CAnswerReader* reader) {
  auto* d = new TSFutOrderDetailRecord;
  using namespace FutDetailPos;
  auto field = [reader](int i) { return TSText(reader->GetDetailField(i)); };
  auto saved = [reader](int i) { return TSText(reader->GetDetailExtra(i)); };
  d->At(kAction) = field(0);
  d->At(kCreateDate) = field(1);
  d->At(kCreateTime) = field(2);
  d->At(kQcancel) = field(3);
  d->At(kQcurrent) = field(4);
  d->At(kODID) = saved(2);
  d->At(kTDate) = saved(3);
  d->At(kProductType) = saved(4);
  d->At(kCommID) = saved(5);
  d->At(kCommName) = saved(6);
  d->At(kBS) = TSText(BSCodeToNumber(reader->GetDetailExtra(7)));
  d->At(kPriceMatch) = field(5);
  d->At(kQtyMatch) = field(6);
  d->At(kOffset) = saved(11);
  d->At(kCommID2) = saved(8);
  d->At(kCommName2) = saved(9);
  d->At(kBS2) = TSText(BSCodeToNumber(reader->GetDetailExtra(10)));
  d->At(kPriceMatch2) = field(7);
  d->At(kQtyMatch2) = field(8);
  d->At(kOrderNo) = saved(12);
  d->At(kMatchTime) = saved(13);
  d->At(kFee) = saved(14);
  d->At(kTax) = saved(15);
  d->At(kCurrency) = field(9);
  d->At(kOID) = saved(16);
  d->At(kOMID) = saved(17);
  for (int i = 10; i <= 17; ++i) d->At(kCID + i - 10) = field(i);
  return d;
}

}  // namespace

int CompareFutCreateTimes(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  return CompareCreateTimes(a, b, false);
}

// ---- efQueryAll ------------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutQueryAll::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName"})
          .Fields(8, {"CommID2", "CommName2"})
          .Fields(11, {"PriceType", "Price"})
          .Fields(16, {"Offset", "Qoriginal", "Qcurrent", "Qmatched"})
          .Fields(22, {"StateMsg", "Source", "AvgPrice"})
          .Fields(30, {"CodeMsg", "Code", "Amt", "CID"})
          .Fields(36, {"OrgPrice", "OrgPriceType"})
          .Fields(39, {"Session", "RejectFlag", "RejectPrice"})
          .Extras(0, {"BS", "BS2", "CreateTime", "Cond", "State", "IsPreOrder", "UpdateTime", "CanCancel", "CanModify",
                      "OrgID", "ConfirmTime", "Closed", "OrgCond", "CanHigh"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* CXMLParser_FutQueryAll::DetailMap() const { return OrderDetailMap(); }

CStringArray* CXMLParser_FutQueryAll::TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter*) {
  if (row && row->GetSize() > 0) row->RemoveAt(0);
  return row;
}

int CXMLParser_FutQueryAll::CompareRows(const int*, const MSXML2::IXMLDOMElement& a,
                                        const MSXML2::IXMLDOMElement& b) {
  return CompareFutCreateTimes(a, b);
}

BOOL CXMLParser_FutQueryAll::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, CAnswerReader* reader) {
  auto saved = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto field = [reader](int i) -> const std::string& { return reader->GetField(i); };
  reader->SetField(7, BSCodeToNumber(saved(0)));
  reader->SetField(10, BSCodeToNumber(saved(1)));
  SplitToFields(reader, saved(2), 13, false);
  reader->SetField(15, CondCode(saved(3)));
  reader->SetField(21, OpenStateFlag(saved(4)));
  reader->SetField(25, TSYesFlag(saved(5)));
  reader->SetField(20, TSReducedByState(field(17), field(18), saved(4)));
  SplitToFields(reader, saved(6), 26, false);
  // The third bit (4) is the brokerage's "CanHigh": the trade client reads it as "the price may
  // be changed".
  reader->SetField(28, YBits(saved(7), saved(8), saved(13)));
  reader->SetField(29, std::string(field(3)));
  SplitToFields(reader, saved(10), 34, true);
  reader->SetField(38, CondCode(saved(12)));

  lastRecord_ = nullptr;
  lastRow_ = -1;
  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* order = new TSFutOrderRecord;
  using namespace FutOrderPos;
  auto f = [&](int i) { return TSText(field(i)); };
  order->AccountId = f(1);
  const struct { int position, field; } copies[] = {
      {kTDate, 0},      {kProductType, 4}, {kCommID, 5},      {kCommName, 6},   {kBS, 7},         {kPriceType, 11},
      {kPrice, 12},     {kQoriginal, 17},  {kOffset, 16},     {kCond, 15},      {kCommID2, 8},    {kCommName2, 9},
      {kBS2, 10},       {kPreOrder, 25},   {kOrderNo, 3},     {kQmatched, 19},  {kQreduced, 20},  {kFlags, 28},
      {kCreateDate, 13}, {kCreateTime, 14}, {kErrorState, 21}, {kStateMsg, 22}, {kOID, 2},        {kSource, 23},
      {kCID, 33},       {kQcurrent, 18},   {kAvgPrice, 24},   {kUpdateDate, 26}, {kUpdateTime, 27}, {kCode, 31},
      {kCodeMsg, 30},   {kAmount, 32},     {kConfirmDate, 34}, {kConfirmTime, 35}, {kOrgPrice, 36}, {kOrgPriceType, 37},
      {kOrgCond, 38},   {kSession, 39},    {kRejectFlag, 40}, {kRejectPrice, 41},
  };
  for (const auto& c : copies) order->At(c.position) = f(c.field);
  order->At(kState) = TSText(saved(4));
  order->At(kQunmatched) = TSText(TSDifference(TSView(order->At(kQcurrent)), TSView(order->At(kQmatched))));
  if (!AppendRecord(status, order)) return TRUE;
  RaiseUpdateStamp(status, order->GetUpdateDate(), order->GetUpdateClock());
  EnterRecordKeys(status, order);
  lastRecord_ = order;
  lastRow_ = rowIndex;
  return TRUE;
}

BOOL CXMLParser_FutQueryAll::OnDetailEnd(const MSXML2::IXMLDOMElement&, int, int rowIndex, int,
                                         CAnswerReader* reader) {
  WriteOrderDetailFields(reader);
  auto* order = dynamic_cast<TSFutOrderRecord*>(lastRow_ == rowIndex ? lastRecord_ : nullptr);
  if (order) order->AddDetail(OrderDetailFromFields(reader));
  return TRUE;
}

// ---- efQueryHisOrder -------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutQueryHisOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> plain =
      TSFieldMap()
          .Fields(0, {"TDate", "ProductType", "CommID", "CommName"})
          .Fields(5, {"PriceType", "Price", "Qoriginal", "Offset"})
          .Fields(10, {"CommID2", "CommName2"})
          .Fields(13, {"OrderNo", "Qmatched"})
          .Field("Source", 16)
          .Fields(20, {"StateMsg", "MatchPrice", "Code", "CodeMsg", "OID"})
          .Extras(0, {"BS", "BS2", "Cond", "Qcurrent", "CreateTime", "State"})
          .Build();
  static const std::vector<TSFieldMapEntry> extended =
      TSFieldMap()
          .Fields(0, {"TDate", "ProductType", "CommID", "CommName"})
          .Fields(5, {"PriceType", "Price", "Qoriginal", "Offset"})
          .Fields(10, {"CommID2", "CommName2"})
          .Fields(13, {"OrderNo", "Qmatched"})
          .Field("Source", 16)
          .Fields(20, {"StateMsg", "MatchPrice", "Code", "CodeMsg", "OID", "CID", "Currency", "CommLongName",
                       "CommLongName2"})
          .Fields(31, {"OrgPrice", "OrgPriceType"})
          .Extras(0, {"BS", "BS2", "Cond", "Qcurrent", "CreateTime", "State", "ConfirmTime", "OrgCond"})
          .Build();
  return extended_ ? extended.data() : plain.data();
}

const TSFieldMapEntry* CXMLParser_FutQueryHisOrder::DetailMap() const {
  return extended_ ? OrderDetailMap() : nullptr;
}

int CXMLParser_FutQueryHisOrder::CompareRows(const int*, const MSXML2::IXMLDOMElement& a,
                                             const MSXML2::IXMLDOMElement& b) {
  return CompareFutCreateTimes(a, b);
}

BOOL CXMLParser_FutQueryHisOrder::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  auto saved = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  reader->SetField(4, BSCodeToNumber(saved(0)));
  reader->SetField(9, CondCode(saved(2)));
  reader->SetField(12, BSCodeToNumber(saved(1)));
  reader->SetField(15, TSReducedByState(reader->GetField(7), saved(3), saved(5)));
  SplitToFields(reader, saved(4), 17, false);
  reader->SetField(19, OpenStateFlag(saved(5)));
  if (!extended_) return TRUE;
  SplitToFields(reader, saved(6), 29, true);
  reader->SetField(33, CondCode(saved(7)));
  return TRUE;
}

BOOL CXMLParser_FutQueryHisOrder::OnDetailEnd(const MSXML2::IXMLDOMElement&, int, int, int, CAnswerReader* reader) {
  WriteOrderDetailFields(reader);
  return TRUE;
}

// ---- efIQuery --------------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutIQuery::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"Date", "AID", "IOID", "FromDate", "ProductType", "CommID", "CommName"})
          .Fields(8, {"CommID2", "CommName2"})
          .Fields(11, {"PriceType", "Price"})
          .Fields(16, {"Offset", "Qoriginal", "Qcurrent", "Qmatched", "Qcancel"})
          .Fields(22, {"StateMsg", "Source", "AvgPrice"})
          .Fields(26, {"UpdateDate", "UpdateTime"})
          .Fields(30, {"CodeMsg", "Code", "EndDate", "TTime"})
          .Fields(35, {"ComparePrice", "CompareQty", "TQty", "TSec", "Exch", "Qfail", "State", "TargetTime"})
          .Extras(0, {"BS", "BS2", "CreateTime", "Cond", "State", "IsPreOrder", "UpdateTime", "CanCancel",
                      "CanExecute", "OrgID", "ConfirmTime", "Closed", "CanSuspend", "ReachType"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* CXMLParser_FutIQuery::DetailMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(3, {"Qcancel", "Qcurrent", "PriceMatch", "QtyMatch", "PriceMatch2", "QtyMatch2"})
          .Extras(0, {"Action", "CreateTime"})
          .Build();
  return map.data();
}

int CXMLParser_FutIQuery::CompareRows(const int*, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
  return CompareFutCreateTimes(a, b);
}

BOOL CXMLParser_FutIQuery::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  auto saved = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto field = [reader](int i) -> const std::string& { return reader->GetField(i); };
  reader->SetField(7, BSCodeToNumber(saved(0)));
  reader->SetField(10, BSCodeToNumber(saved(1)));
  SplitToFields(reader, saved(2), 13, false);
  reader->SetField(15, CondCode(saved(3)));
  reader->SetField(21, PendingStateFlag(saved(4)));
  reader->SetField(25, TSYesFlag(saved(5)));
  reader->SetField(28, YBits(saved(7), saved(8), saved(12)));
  reader->SetField(29, std::string(field(3)));
  reader->SetField(34, strcasecmp(saved(13).c_str(), "10") == 0 ? "1" : "0");

  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* order = new TSFutCondOrderRecord;
  using namespace FutCondPos;
  order->AccountId = TSText(field(1));
  const struct { int position, field; } copies[] = {
      {kDate, 0},        {kFromDate, 3},    {kEndDate, 32},    {kProductType, 4}, {kCommID, 5},     {kCommName, 6},
      {kBS, 7},          {kPriceType, 11},  {kPrice, 12},      {kQoriginal, 17},  {kOffset, 16},    {kCond, 15},
      {kCommID2, 8},     {kCommName2, 9},   {kBS2, 10},        {kPreOrder, 25},   {kIOID, 2},       {kQmatched, 19},
      {kQcancel, 20},    {kFlags, 28},      {kCreateDate, 13}, {kCreateTime, 14}, {kStateFlag, 21}, {kStateMsg, 22},
      {kSource, 23},     {kQcurrent, 18},   {kAvgPrice, 24},   {kUpdateDate, 26}, {kUpdateTime, 27}, {kTargetTime, 42},
      {kCode, 31},       {kCodeMsg, 30},    {kTTime, 33},      {kReachType, 34},  {kComparePrice, 35}, {kCompareQty, 36},
      {kTQty, 37},       {kTSec, 38},       {kExch, 39},       {kQfail, 40},      {kState2, 41},
  };
  for (const auto& c : copies) order->At(c.position) = TSText(field(c.field));
  order->At(kState) = TSText(saved(4));
  order->At(kQunmatched) = TSText(TSDifference(TSView(order->At(kQcurrent)), TSView(order->At(kQmatched))));
  AppendRecord(status, order);
  return TRUE;
}

BOOL CXMLParser_FutIQuery::OnDetailEnd(const MSXML2::IXMLDOMElement&, int, int, int, CAnswerReader* reader) {
  reader->SetDetailField(0, ValidCondAction(reader->GetDetailExtra(0)));
  SplitToFields(reader, reader->GetDetailExtra(1), 1, false, true);
  return TRUE;
}

// ---- efTrans in rows -------------------------------------------------------------------------------

const TSFieldMapEntry* CXMLParser_FutTransEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(0, {"TDate", "F1", "F2"})
                                                      .Fields(4, {"F4", "F5", "F6", "F7", "F8", "Currency",
                                                                  "BillPrice", "OrderNo"})
                                                      .Extra("F3", 0)
                                                      .Build();
  return map.data();
}

BOOL CXMLParser_FutTransEx::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) {
  reader->SetField(3, BSCodeToNumber(reader->GetExtra(0)));
  return TRUE;
}

// ---- efQueryTrade ----------------------------------------------------------------------------------

namespace {

enum { kOrders, kFills, kLots, kSums };

const TSFieldMapEntry* SnapshotMap(int section) {
  static const std::vector<TSFieldMapEntry> orders =
      TSFieldMap()
          .Extras(0, {"TDate",     "AID",       "OID",      "OrderNo",  "ProductType", "CommID",   "CommName",
                      "BS",        "CommID2",   "CommName2", "BS2",     "PriceType",   "Price",    "CreateTime",
                      "Cond",      "Offset",    "Qoriginal", "Qcurrent", "Qmatched",   "CanCancel", "CanModify",
                      "State",     "StateMsg",  "Code",     "CodeMsg",  "Source",      "AvgPrice", "IsPreOrder",
                      "UpdateTime", "OrgID",    "ConfirmTime", "Closed", "Amt",        "CID",      "OrgPrice",
                      "Session",   "RejectFlag", "RejectPrice"})
          .Build();
  static const std::vector<TSFieldMapEntry> fills =
      TSFieldMap()
          .Extras(0, {"TDate",     "AID",       "OID",        "OrderNo", "ProductType", "CommID",  "CommName",
                      "BS",        "PriceMatch", "QtyMatch",  "CommID2", "CommName2",   "BS2",     "PriceMatch2",
                      "QtyMatch2", "Currency",  "MatchTime",  "Fee",     "Tax",         "OMID",    "Source",
                      "Offset",    "CID",       "Cond",       "Price",   "Price2",      "Session"})
          .Build();
  static const std::vector<TSFieldMapEntry> lots =
      TSFieldMap()
          .Extras(0, {"TDate",    "ProductType", "CommID",   "CommName", "BS",     "CommID2",  "CommName2", "BS2",
                      "Qty",      "MatchPrice",  "Gain",     "RefPrice", "Deposit1", "Qty2",   "AvgPrice2", "Gain2",
                      "RefPrice2", "Deposit2",   "PreTDate", "Cost",     "Cost2",  "Currency", "Symb",      "Symb2",
                      "BQty",     "SQty",        "BMQty",    "SMQty",    "ChargeQty", "MixQty", "SetQty",   "CID",
                      "Source",   "CurPrice",    "Offset",   "OID",      "OrderNo", "QtyMatch"})
          .Build();
  static const std::vector<TSFieldMapEntry> sums =
      TSFieldMap()
          .Extras(0, {"ProductType", "CommID",   "BS",       "CommLongName", "CommName",  "Qty",      "AvgPrice",
                      "Gain",        "RefPrice", "Deposit",  "CommID2",      "BS2",       "CommLongName2", "CommName2",
                      "Qty2",        "AvgPrice2", "Gain2",   "RefPrice2",    "Deposit2",  "ChargeQty", "MixQty",
                      "SetQty",      "CID",      "Source",   "Currency",     "SortKey"})
          .Build();
  switch (section) {
    case kOrders: return orders.data();
    case kFills: return fills.data();
    case kLots: return lots.data();
    default: return sums.data();
  }
}

const TSFieldMapEntry* SnapshotChangeMap() {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Extras(0, {"Action",    "CreateTime", "ODID",     "TDate",     "ProductType", "CommID",   "CommName",
                      "PriceMatch", "QtyMatch",  "BS",       "CommID2",   "CommName2",   "BS2",      "PriceMatch2",
                      "QtyMatch2", "Qcurrent",   "Qcancel",  "Offset",    "OrderNo",     "MatchTime", "Fee",
                      "Tax",       "Currency",   "OID",      "OMID",      "ConfirmTime"})
          .Build();
  return map.data();
}

}  // namespace

BOOL CXMLParser_FutQueryTrade::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  CAnswerReader reader(false);
  reader.SetResultWriter(result);
  MSXML2::IXMLDOMNodeList sections = resultNode.selectNodes("/Result/Data");
  long count = sections ? sections.Getlength() : 0;
  bool keepLotOrder = BrokerKeepsPositionOrder();
  for (long i = 0; i < count; ++i) {
    MSXML2::IXMLDOMElement data(sections.Getitem(i));
    int section = TSAtoi(GetAttributeOr(data, "Type", "-1"));
    if (section < kOrders || section > kSums) continue;
    if (section == kLots && keepLotOrder) reader.SetSort(this, false, 1);
    else reader.SetSort(this, true, section == kOrders || section == kFills ? -1 : 1);
    if (!reader.ReadRowList(data, SnapshotMap(section), this, section, CAnswerReader::kModeRecords,
                            section == kOrders ? SnapshotChangeMap() : nullptr))
      return FALSE;
  }
  return TRUE;
}

int CXMLParser_FutQueryTrade::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                          const MSXML2::IXMLDOMElement& b) {
  switch (context ? *context : -1) {
    case kOrders: return CompareFutCreateTimes(a, b);
    case kFills: return CompareDateAndTime(a, b, "TDate", "MatchTime");
    case kLots: return CompareFutPositionOrder(a, b);
    default: return 0;
  }
}

BOOL CXMLParser_FutQueryTrade::OnRowEnd(const MSXML2::IXMLDOMElement&, int section, int rowIndex,
                                        CAnswerReader* reader) {
  lastRecord_ = nullptr;
  lastRow_ = -1;
  CTradeResultWriter* writer = reader->GetResultWriter();
  TSStatusBlock* status = writer ? writer->GetStatusBlock() : nullptr;
  if (!RecordListOf(status)) return TRUE;
  auto s = [reader](int i) { return TSText(reader->GetExtra(i)); };
  auto side = [reader](int i) { return TSText(BSCodeToNumber(reader->GetExtra(i))); };
  switch (section) {
    case kOrders: {
      auto* order = new TSFutOrderRecord;
      using namespace FutOrderPos;
      order->AccountId = s(1);
      order->Kind = "0";
      const struct { int position, saved; } copies[] = {
          {kTDate, 0},  {kProductType, 4}, {kCommID, 5},   {kCommName, 6},  {kPriceType, 11}, {kPrice, 12},
          {kQoriginal, 16}, {kOffset, 15}, {kCommID2, 8},  {kCommName2, 9}, {kOrderNo, 3},    {kQmatched, 18},
          {kState, 21}, {kStateMsg, 22},   {kOID, 2},      {kSource, 25},   {kCID, 33},       {kQcurrent, 17},
          {kAvgPrice, 26}, {kCode, 23},    {kCodeMsg, 24}, {kAmount, 32},   {kOrgPrice, 34},  {kSession, 35},
          {kRejectFlag, 36}, {kRejectPrice, 37},
      };
      for (const auto& c : copies) order->At(c.position) = s(c.saved);
      order->At(kBS) = side(7);
      order->At(kBS2) = side(10);
      order->At(kCond) = TSText(CondCode(reader->GetExtra(14)));
      order->At(kPreOrder) = TSText(TSYesFlag(reader->GetExtra(27)));
      order->At(kQreduced) = TSText(
          TSReducedByState(TSView(order->At(kQoriginal)), TSView(order->At(kQcurrent)), TSView(order->At(kState))));
      order->At(kFlags) = TSText(YBits(reader->GetExtra(19), reader->GetExtra(20), ""));
      TSSplitInto(reader->GetExtra(13), &order->At(kCreateDate), &order->At(kCreateTime));
      order->At(kErrorState) = TSText(OpenStateFlag(TSView(order->At(kState))));
      order->At(kQunmatched) = TSText(TSDifference(TSView(order->At(kQcurrent)), TSView(order->At(kQmatched))));
      TSSplitInto(reader->GetExtra(28), &order->At(kUpdateDate), &order->At(kUpdateTime));
      TSSplitInto(reader->GetExtra(30), &order->At(kConfirmDate), &order->At(kConfirmTime));
      if (AppendRecord(status, order)) {
        lastRecord_ = order;
        lastRow_ = rowIndex;
      }
      return TRUE;
    }
    case kFills: {
      auto* match = new TSFutMatchRecord;
      using namespace FutMatchPos;
      match->AccountId = s(1);
      match->Kind = "1";
      const struct { int position, saved; } copies[] = {
          {kTDate, 0},      {kProductType, 4}, {kCommID, 5},  {kCommName, 6}, {kPriceMatch, 8}, {kQtyMatch, 9},
          {kOffset, 21},    {kCond, 23},       {kCommID2, 10}, {kCommName2, 11}, {kPriceMatch2, 13}, {kQtyMatch2, 14},
          {kOrderNo, 3},    {kMatchTime, 16},  {kFee, 17},    {kTax, 18},     {kCurrency, 15},  {kOID, 2},
          {kOMID, 19},      {kSource, 20},     {kCID, 22},    {kPrice, 24},   {kPrice2, 25},    {kSession, 26},
      };
      for (const auto& c : copies) match->At(c.position) = s(c.saved);
      match->At(kBS) = side(7);
      match->At(kBS2) = side(12);
      AppendRecord(status, match);
      return TRUE;
    }
    case kLots: {
      auto* lot = new TSFutPositionRecord;
      using namespace FutPositionPos;
      lot->Kind = "2";
      lot->At(kProductType) = s(1);
      lot->At(kCommID) = s(2);
      lot->At(kCommName) = s(3);
      lot->At(kBS) = side(4);
      lot->At(kCommID2) = s(5);
      lot->At(kCommName2) = s(6);
      lot->At(kBS2) = side(7);
      for (int i = 8; i <= 12; ++i) lot->At(kQty + i - 8) = s(i);
      lot->At(kTDate) = s(0);
      for (int i = 13; i <= 37; ++i) lot->At(kQty2 + i - 13) = s(i);
      AppendRecord(status, lot);
      return TRUE;
    }
    default: {
      auto* sum = new TSFutPositionSumRecord;
      sum->Kind = "3";
      sum->At(5) = s(0);
      sum->At(6) = s(1);
      sum->At(7) = side(2);
      for (int i = 3; i <= 10; ++i) sum->At(i + 5) = s(i);
      sum->At(16) = side(11);
      for (int i = 12; i <= 25; ++i) sum->At(i + 5) = s(i);
      AppendRecord(status, sum);
      return TRUE;
    }
  }
}

BOOL CXMLParser_FutQueryTrade::OnDetailEnd(const MSXML2::IXMLDOMElement&, int section, int rowIndex, int,
                                           CAnswerReader* reader) {
  if (section != kOrders || lastRow_ != rowIndex) return TRUE;
  auto* order = dynamic_cast<TSFutOrderRecord*>(lastRecord_);
  if (!order) return TRUE;
  auto s = [reader](int i) { return TSText(reader->GetDetailExtra(i)); };
  auto* d = new TSFutOrderDetailRecord;
  using namespace FutDetailPos;
  d->At(kAction) = TSText(ValidFillAction(reader->GetDetailExtra(0)));
  TSSplitInto(reader->GetDetailExtra(1), &d->At(kCreateDate), &d->At(kCreateTime));
  const struct { int position, saved; } copies[] = {
      {kQcancel, 16}, {kQcurrent, 15}, {kODID, 2},   {kTDate, 3},   {kProductType, 4}, {kCommID, 5},
      {kCommName, 6}, {kPriceMatch, 7}, {kQtyMatch, 8}, {kOffset, 17}, {kCommID2, 10}, {kCommName2, 11},
      {kPriceMatch2, 13}, {kQtyMatch2, 14}, {kOrderNo, 18}, {kMatchTime, 19}, {kFee, 20}, {kTax, 21},
      {kCurrency, 22}, {kOID, 23},      {kOMID, 24},
  };
  for (const auto& c : copies) d->At(c.position) = s(c.saved);
  d->At(kBS) = TSText(BSCodeToNumber(reader->GetDetailExtra(9)));
  d->At(kBS2) = TSText(BSCodeToNumber(reader->GetDetailExtra(12)));
  TSSplitInto(reader->GetDetailExtra(25), &d->At(kConfirmDate), &d->At(kConfirmTime));
  order->AddDetail(d);
  return TRUE;
}
