// The common part of the pages that set up and trigger conditional orders: the answer's Row
// carries the conditional order's id and date and the mode, and completes the conditional-order
// record that the page cached for that request row.
#pragma once

#include "tsholm/pages/CXMLParser_OrderPage.h"

class CXMLParser_CondOrderPage : public CXMLParser_OrderPage {
 public:
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
};
