#include "tsholm/pages/CXMLParser_Gains.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_Gains::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "AID", "StockID", "StockName", "OrderNo", "TT", "OT"})
          .Fields(8, {"Qty", "Price", "Fee", "Tax", "Bcost", "Scost", "Benefit", "Custname"})
          .Extra("BS", 0)
          .Build();
  return map.data();
}

BOOL CXMLParser_Gains::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  reader->SetField(7, BSCodeToNumber(reader->GetExtra(0)));
  return TRUE;
}
