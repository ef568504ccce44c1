/*
 * Maps a transaction row to fields 0 to 17, leaving field 7 open. BS is saved as extra 0 instead,
 * and OnRowEnd turns that code into the number which fills the gap.
 */
#include "tsholm/pages/CXMLParser_RtTrans.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_RtTrans::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TransNo", "OrderNo", "TDate", "StockID", "StockName", "TT", "OT"})
          .Fields(8,
                  {"Qty", "Price", "MatchAMT", "Fee", "Tax", "Interest", "DBGuarantee", "CRDBAmount", "DBFee", "Net"})
          .Extra("BS", 0)
          .Build();
  return map.data();
}

BOOL CXMLParser_RtTrans::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  reader->SetField(7, BSCodeToNumber(reader->GetExtra(0)));
  return TRUE;
}
