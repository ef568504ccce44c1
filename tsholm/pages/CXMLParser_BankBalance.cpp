#include "tsholm/pages/CXMLParser_BankBalance.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_BankBalance::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Field("AID", 0)
                                                      .Field("TDate", 1)
                                                      .Fields(4, {"Withdraw", "Deposit", "Note", "Amount", "Remark"})
                                                      .Extra("CreateTime", 0)
                                                      .Build();
  return map.data();
}

BOOL CXMLParser_BankBalance::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                      CAnswerReader* reader) {
  std::string date, time;
  SplitDateTime(reader->GetExtra(0), &date, &time);
  reader->SetField(2, date);
  reader->SetField(3, time);
  return TRUE;
}
