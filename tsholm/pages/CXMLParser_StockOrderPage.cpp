/*
 * Provides the shared steps by which stock order pages turn an answer row into status fields and
 * into a cached order record. The map helpers save columns as extras under fixed indexes, and the
 * other helpers read them back by the same indexes, so a page must build its map with them first.
 * The accept helpers decide whether a record fits the row before the read helpers write to it.
 * Empty values count as unknown rather than as a mismatch.
 */
#include "tsholm/pages/CXMLParser_StockOrderPage.h"

#include <strings.h>

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"

// The names are placed by position from kMode on, so their order must equal the enum's: Mode is 0,
// Code 17 and CID 27. A name added in the middle shifts every later column.
TSFieldMap& CXMLParser_StockOrderPage::OrderExtras(TSFieldMap& map) {
  return map.Extras(kMode, {"Mode",      "IsPreOrder",  "UpdateTime", "Type",      "CreateTime", "TT",
                            "OT",        "Closed",      "BS",         "StockID",   "Qoriginal",  "Price",
                            "PriceType", "Qcurrent",    "Qnext",      "Qmatched",  "ConfirmTime", "Code",
                            "CodeMsg",   "CanCancel",   "CanModify",  "Source",    "PayType",    "AvgPrice",
                            "State",     "StateMsg",    "PromoteBroker", "CID"});
}

// Fields first + 1 to first + 3 are not touched; they belong to the page's map. With first = 3 the
// type goes to 3, the mode to 7 and the text to 10. An empty code counts as success like "0", so
// "" gives "1" and "12" gives "0".
void CXMLParser_StockOrderPage::SetStatusFields(CAnswerReader* reader, int first, const std::string& type) {
  const std::string& mode = reader->GetExtra(kMode);
  const std::string& code = reader->GetExtra(kCode);
  reader->SetField(first, type);
  reader->SetField(first + 4, mode.empty() ? std::string("0") : mode);
  reader->SetField(first + 5, !code.empty() && code != "0" ? "0" : "1");
  reader->SetField(first + 6, code);
  reader->SetField(first + 7, reader->GetExtra(kCodeMsg));
}

bool CXMLParser_StockOrderPage::ReadStamp(const std::string& text, bool withMs, CString* date, CString* time,
                                          CString* clock) {
  std::string d, t;
  if (withMs) {
    // The split runs on local strings, so a text that fails leaves the record's earlier stamp as
    // it was.
    if (!SplitDateTimeMs(text, &d, &t)) return false;
    *date = TSText(d);
    *time = TSText(t);
    *clock = TSText(t.substr(0, 6));
    return true;
  }
  if (!SplitDateTime(text, &d, &t)) return false;
  *date = TSText(d);
  *clock = TSText(t);
  return true;
}

std::string CXMLParser_StockOrderPage::OrderType(CAnswerReader* reader) {
  const std::string& type = reader->GetExtra(kType);
  // The comparison ignores case, so "y" marks a pre-order as well. A type in the answer wins over
  // the pre-order mark.
  return !type.empty() ? type : strcasecmp(reader->GetExtra(kIsPreOrder).c_str(), "Y") == 0 ? "1" : "0";
}

bool CXMLParser_StockOrderPage::AcceptsSymbol(TSRecord* record, CAnswerReader* reader) {
  // The cast gives null for a null record and for one of another kind, and both are refused.
  auto* order = dynamic_cast<TSOrderRecord*>(record);
  if (!order) return false;
  const std::string& symbol = reader->GetExtra(kStockID);
  return symbol.empty() || order->StockID.IsEmpty() || symbol == std::string_view(order->StockID);
}

void CXMLParser_StockOrderPage::ReadPlacedState(TSOrderRecord* order, CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  order->State = TSText(extra(kState));
  order->StateMsg = TSText(extra(kStateMsg));
  order->StateFlag = TSText(OpenStateFlag(extra(kState)));
  order->Source = TSText(extra(kSource));
  order->Code = TSText(extra(kCode));
  order->CodeMsg = TSText(extra(kCodeMsg));
  order->Qcurrent = TSText(extra(kQcurrent));
  // Qmatched is not read here, so the caller must have set it on the order first; Qcurrent was set
  // just above. A Qcurrent of 5000 with 2000 matched leaves 3000. The widening cast keeps the
  // subtraction in long long.
  order->Qunmatched.Format("%lld", static_cast<long long>(TSFieldInt(order->Qcurrent)) - TSFieldInt(order->Qmatched));
  order->PayType = TSText(extra(kPayType));
  order->AvgPrice = TSText(extra(kAvgPrice));
  order->PriceType = TSText(extra(kPriceType));
  order->Price = TSText(extra(kPrice));
  order->CID = TSText(extra(kCID));
}

// Uses the order pages' indexes although it maps only seven columns, so SetStatusFields and
// ReadChange work on either map.
TSFieldMap& CXMLParser_StockOrderPage::ChangeExtras(TSFieldMap& map) {
  return map.Extra("Mode", kMode)
      .Extra("UpdateTime", kUpdateTime)
      .Extra("Type", kType)
      .Extra("CreateTime", kCreateTime)
      .Extra("Qcurrent", kQcurrent)
      .Extra("Code", kCode)
      .Extra("CodeMsg", kCodeMsg);
}

std::string CXMLParser_StockOrderPage::ChangeType(CAnswerReader* reader, const TSOrderRecord* order) {
  std::string type = reader->GetExtra(kType);
  if (type.empty()) type = order && !order->Type.IsEmpty() ? std::string(std::string_view(order->Type)) : "0";
  return type;
}

bool CXMLParser_StockOrderPage::AcceptsChangedOrder(TSRecord* record, CAnswerReader* reader, int first) {
  auto* order = dynamic_cast<TSOrderRecord*>(record);
  if (!order) return false;
  auto agrees = [](const std::string& answer, const CString& cached) {
    return answer.empty() || cached.IsEmpty() || answer == std::string_view(cached);
  };
  // Both comparisons must hold; the date at first + 2 is not compared. An answer naming only the
  // order number is judged by that alone.
  return agrees(reader->GetField(first + 1), order->OrderNo) && agrees(reader->GetField(first + 3), order->OID);
}

void CXMLParser_StockOrderPage::ReadChange(TSOrderRecord* order, CAnswerReader* reader, const std::string& type,
                                           bool withMs) {
  order->Mode = TSText(reader->GetExtra(kMode));
  order->Type = TSText(type);
  ReadStamp(reader->GetExtra(kUpdateTime), withMs, &order->UpdateDate, &order->UpdateTime, &order->UpdateClock);
  // In any other mode the order keeps its quantity, create time and code; only mode, type and
  // update time have changed.
  if (TSFieldInt(order->Mode) != 1) return;
  order->Qcurrent = TSText(reader->GetExtra(kQcurrent));
  ReadStamp(reader->GetExtra(kCreateTime), withMs, &order->CreateDate, &order->CreateTime, &order->CreateClock);
  order->Code = TSText(reader->GetExtra(kCode));
  order->CodeMsg = TSText(reader->GetExtra(kCodeMsg));
}
