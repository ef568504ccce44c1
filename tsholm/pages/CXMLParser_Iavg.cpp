#include "tsholm/pages/CXMLParser_Iavg.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_Iavg::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(1, {"ErrCode", "ErrMsg"}).Build();
  return map.data();
}

BOOL CXMLParser_Iavg::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  reader->SetField(0, reader->GetField(1).empty() && reader->GetField(2).empty() ? "0" : "8200");
  return TRUE;
}
