#include "tsholm/pages/CXMLParser_IOrderCancel.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_IOrderCancel::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(1, {"IOID", "Date"}).Extra("Mode", 0).Build();
  return map.data();
}

CStringArray* CXMLParser_IOrderCancel::TransformRow(CStringArray* row, CPtrArray* accounts,
                                                    CTradeResultWriter* result) {
  Convert(*row, 1, ZeroOneToSF);
  return row;
}

BOOL CXMLParser_IOrderCancel::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                       CAnswerReader* reader) {
  const std::string& mode = reader->GetExtra(0);
  reader->SetField(0, mode.empty() ? std::string("0") : mode);
  return TRUE;
}
