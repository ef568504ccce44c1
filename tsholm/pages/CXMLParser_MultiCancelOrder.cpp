#include "tsholm/pages/CXMLParser_MultiCancelOrder.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

enum { kMode = 0, kUpdateTime = 2, kType = 3, kCreateTime = 4, kQcurrent = 13, kCode = 17, kCodeMsg = 18 };

}  // namespace

const TSFieldMapEntry* CXMLParser_MultiCancelOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"ErrCode", "ErrMsg"})
                                                      .Fields(4, {"OrderNo", "TDate", "OID"})
                                                      .Extra("Mode", kMode)
                                                      .Extra("UpdateTime", kUpdateTime)
                                                      .Extra("Type", kType)
                                                      .Extra("CreateTime", kCreateTime)
                                                      .Extra("Qcurrent", kQcurrent)
                                                      .Extra("Code", kCode)
                                                      .Extra("CodeMsg", kCodeMsg)
                                                      .Build();
  return map.data();
}

CStringArray* CXMLParser_MultiCancelOrder::TransformRow(CStringArray* row, CPtrArray* accounts,
                                                        CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSOrderRecord;
    record->AccountId = Value(*row, 0);
    record->TDate = Value(*row, 1);
    record->TT = Value(*row, 2);
    record->OT = Value(*row, 3);
    record->OID = Value(*row, 4);
    record->OrderNo = Value(*row, 5);
    record->StockID = Value(*row, 6);
    record->BS = Value(*row, 7);
    record->Type = Value(*row, 8);
    Cache(status, record);
  }
  Convert(*row, 7, BSNumberToCode);
  return row;
}

bool CXMLParser_MultiCancelOrder::Accepts(TSRecord* record, CAnswerReader* reader) {
  auto* order = dynamic_cast<TSOrderRecord*>(record);
  if (!order) return false;
  auto agrees = [](const std::string& answer, const CString& cached) {
    return answer.empty() || cached.IsEmpty() || answer == std::string_view(cached);
  };
  return agrees(reader->GetField(4), order->OrderNo) && agrees(reader->GetField(6), order->OID);
}

BOOL CXMLParser_MultiCancelOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                           CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  bool failed = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  reader->SetField(0, failed ? "8200" : "0");
  std::string type = extra(kType);
  if (type.empty()) type = order && !order->Type.IsEmpty() ? std::string(std::string_view(order->Type)) : "0";
  reader->SetField(3, type);
  reader->SetField(7, extra(kMode).empty() ? std::string("0") : extra(kMode));
  const std::string& code = extra(kCode);
  reader->SetField(8, !code.empty() && code != "0" ? "0" : "1");
  reader->SetField(9, code);
  reader->SetField(10, extra(kCodeMsg));
  if (!order) return TRUE;

  order->ErrCode = TSText(reader->GetField(1));
  order->ErrMsg = TSText(reader->GetField(2));
  if (failed) return TRUE;
  order->Mode = TSText(extra(kMode));
  order->Type = TSText(type);
  std::string date, time;
  if (SplitDateTime(extra(kUpdateTime), &date, &time)) {
    order->UpdateDate = TSText(date);
    order->UpdateClock = TSText(time);
  }
  if (TSFieldInt(order->Mode) == 1) {
    order->Qcurrent = TSText(extra(kQcurrent));
    if (SplitDateTime(extra(kCreateTime), &date, &time)) {
      order->CreateDate = TSText(date);
      order->CreateClock = TSText(time);
    }
    order->Code = TSText(extra(kCode));
    order->CodeMsg = TSText(extra(kCodeMsg));
  }
  return TRUE;
}
