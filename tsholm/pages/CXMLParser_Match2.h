// Today's matches, newest first. Each match is also kept as a match record in the caller's
// record list and entered in its key map; the latest update stamp follows the newest match.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_Match2 : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eMatch2.aspx"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_Match2"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return -1; }
};
