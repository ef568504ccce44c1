#include "tsholm/pages/CXMLParser_CondOrderPage.h"

#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

const TSFieldMapEntry* CXMLParser_CondOrderPage::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(1, {"IOID", "Date"}).Extra("Mode", 0).Build();
  return map.data();
}

bool CXMLParser_CondOrderPage::Accepts(TSRecord* record, CAnswerReader* reader) {
  auto* cond = dynamic_cast<TSCondOrderRecord*>(record);
  if (!cond) return false;
  const std::string& id = reader->GetField(1);
  return id.empty() || cond->IOID.IsEmpty() || id == std::string_view(cond->IOID);
}

BOOL CXMLParser_CondOrderPage::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                        CAnswerReader* reader) {
  const std::string& mode = reader->GetExtra(0);
  reader->SetField(0, mode.empty() ? std::string("0") : mode);
  auto* cond = static_cast<TSCondOrderRecord*>(RecordForRow(reader, rowIndex));
  if (!cond) return TRUE;
  cond->Mode = TSText(reader->GetField(0));
  cond->IOID = TSText(reader->GetField(1));
  cond->Date = TSText(reader->GetField(2));
  return TRUE;
}
