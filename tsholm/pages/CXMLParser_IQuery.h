// The conditional orders, newest first. The caller's record list gets one conditional-order
// record per order; the events of each order are read into the result but kept in no record.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_IQuery : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eIQuery.aspx"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_IQuery"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
  int SortDirection() const override { return -1; }
};
