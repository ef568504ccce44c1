#include "tsholm/pages/CXMLParser_ModifyOrder.h"

#include "tsholm/net/TSLog.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

enum { kMode = 0, kUpdateTime = 2, kType = 3, kCreateTime = 4, kQcurrent = 13, kCode = 17, kCodeMsg = 18 };

}  // namespace

const TSFieldMapEntry* CXMLParser_ModifyOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"OrderNo", "TDate", "OID"})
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

CStringArray* CXMLParser_ModifyOrder::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSOrderRecord;
    record->AccountId = FirstAccountId(accounts);
    record->TDate = Value(*row, 1);
    record->TT = Value(*row, 2);
    record->OT = Value(*row, 3);
    record->OID = Value(*row, 4);
    record->OrderNo = Value(*row, 5);
    record->StockID = Value(*row, 6);
    record->BS = Value(*row, 7);
    if (Value(*row, 0) == "2") {
      // A change carries its new price, price type and condition; a row cut short keeps what it
      // has, and the log says so.
      CString* targets[] = {&record->Price, &record->PriceType, &record->Cond};
      for (int i = 0; i < 3; ++i) {
        if (13 + i >= row->GetSize()) {
          TSLogWrite(TSLOG_TS, TSLOG_ERROR, "CXMLParser_ModifyOrder::CacheOrder Exception");
          break;
        }
        *targets[i] = row->GetAt(13 + i);
      }
    }
    record->Qoriginal = SharesOf(Value(*row, 8), record->TT, record->StockID, status);
    record->Qcurrent = SharesOf(Value(*row, 9), record->TT, record->StockID, status);
    record->Qmatched = SharesOf(Value(*row, 10), record->TT, record->StockID, status);
    record->Type = Value(*row, 11);
    Cache(status, record);
  }
  Convert(*row, 7, BSNumberToCode);
  if (row->GetSize() >= 16) Convert(*row, 15, CondNumberToCode);
  return row;
}

bool CXMLParser_ModifyOrder::Accepts(TSRecord* record, CAnswerReader* reader) {
  auto* order = dynamic_cast<TSOrderRecord*>(record);
  if (!order) return false;
  auto agrees = [](const std::string& answer, const CString& cached) {
    return answer.empty() || cached.IsEmpty() || answer == std::string_view(cached);
  };
  return agrees(reader->GetField(1), order->OrderNo) && agrees(reader->GetField(3), order->OID);
}

BOOL CXMLParser_ModifyOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                      CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  std::string type = extra(kType);
  if (type.empty()) type = order && !order->Type.IsEmpty() ? std::string(std::string_view(order->Type)) : "0";
  reader->SetField(0, type);
  reader->SetField(4, extra(kMode).empty() ? std::string("0") : extra(kMode));
  const std::string& code = extra(kCode);
  reader->SetField(5, !code.empty() && code != "0" ? "0" : "1");
  reader->SetField(6, code);
  reader->SetField(7, extra(kCodeMsg));
  if (!order) return TRUE;

  order->Mode = TSText(extra(kMode));
  order->Type = TSText(type);
  std::string date, time;
  if (SplitDateTimeMs(extra(kUpdateTime), &date, &time)) {
    order->UpdateDate = TSText(date);
    order->UpdateTime = TSText(time);
    order->UpdateClock = TSText(time.substr(0, 6));
  }
  if (TSFieldInt(order->Mode) == 1) {
    order->Qcurrent = TSText(extra(kQcurrent));
    if (SplitDateTimeMs(extra(kCreateTime), &date, &time)) {
      order->CreateDate = TSText(date);
      order->CreateTime = TSText(time);
      order->CreateClock = TSText(time.substr(0, 6));
    }
    order->Code = TSText(extra(kCode));
    order->CodeMsg = TSText(extra(kCodeMsg));
  }
  return TRUE;
}
