/*
 * Maps a holding to fields 0 to 31 with field 5 left open. BS is saved as extra 0, and OnRowEnd
 * writes it into that gap as a number once the row's attributes have been read, so the code itself
 * is not a field.
 */
#include "tsholm/pages/CXMLParser_UnGains.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_UnGains::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "StockID", "StockName", "TT", "OT"})
          .Fields(6, {"InfoQty", "Qty",    "WQty",  "avgCost",    "Benefit",    "CustName",    "MachAcc",
                      "Fee",     "Tax",    "SCost", "ModifyTime", "ModifyDate", "ModifyTime2", "ModifyCost",
                      "Cramt",   "Crrate", "Dnamt", "Gtamt",      "Dnint",      "Gtint",       "Bcost",
                      "Mrate",   "Amt",    "Price", "CmioAmt",    "CRSelfAmt"})
          .Extra("BS", 0)
          .Build();
  return map.data();
}

BOOL CXMLParser_UnGains::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  reader->SetField(5, BSCodeToNumber(reader->GetExtra(0)));
  return TRUE;
}
