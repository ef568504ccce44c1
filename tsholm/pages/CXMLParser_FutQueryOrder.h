// The futures and options order asked by its id and number (efQueryOrder.aspx): one record per
// answer row with the order number, the order id, the service's code and its code message (what
// an order's error box shows).
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_FutQueryOrder : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efQueryOrder.aspx"; }
  const char* GetHandlerName() const override { return "CXMLParser_FutQueryOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
