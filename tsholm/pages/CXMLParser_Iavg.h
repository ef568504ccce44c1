// The average-price page: a per-row error indication only (8200 when the Row carries an error).
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_Iavg : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eIavg.aspx"; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_Iavg"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
