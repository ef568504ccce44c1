// Corrected trades with their quantities, amounts and codes before and after the correction.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_ModifyTrans : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eModifyTrans.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_ModifyTrans"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
