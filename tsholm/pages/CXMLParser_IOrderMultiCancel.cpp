#include "tsholm/pages/CXMLParser_IOrderMultiCancel.h"

#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

const TSFieldMapEntry* CXMLParser_IOrderMultiCancel::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(1, {"ErrCode", "ErrMsg"}).Fields(4, {"IOID", "Date"}).Extra("Mode", 0).Build();
  return map.data();
}

CStringArray* CXMLParser_IOrderMultiCancel::TransformRow(CStringArray* row, CPtrArray* accounts,
                                                         CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSCondOrderRecord;
    record->Date = Value(*row, 0);
    record->IOID = Value(*row, 2);
    Cache(status, record);
  }
  Convert(*row, 1, ZeroOneToSF);
  return row;
}

BOOL CXMLParser_IOrderMultiCancel::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                            CAnswerReader* reader) {
  reader->SetField(0, reader->GetField(1).empty() && reader->GetField(2).empty() ? "0" : "8200");
  const std::string& mode = reader->GetExtra(0);
  reader->SetField(3, mode.empty() ? std::string("0") : mode);
  return TRUE;
}
