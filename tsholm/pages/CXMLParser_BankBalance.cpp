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
  // Date and time only where the text's first blank ends the eight-digit date: a blank inside
  // the date would otherwise hand the columns a date with a blank in it.
  const std::string& text = reader->GetExtra(0);
  std::string date, time;
  if (text.find(' ') == 8) SplitDateTime(text, &date, &time);
  reader->SetField(2, date);
  reader->SetField(3, time);
  return TRUE;
}
