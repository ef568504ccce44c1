#include "tsholm/pages/CXMLParser_ModifyTrans.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_ModifyTrans::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"CreateDate", "MatchDate", "OrderNo", "TransOID", "StockID", "StockName"})
          .Fields(7, {"MatchQty", "MatchAMT", "OT", "SFID", "OrgMatchQty", "OrgMatchAMT", "OrgOT", "OrgSFID"})
          .Extra("BS", 0)
          .Build();
  return map.data();
}

BOOL CXMLParser_ModifyTrans::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                      CAnswerReader* reader) {
  reader->SetField(6, BSCodeToNumber(reader->GetExtra(0)));
  return TRUE;
}
