// The account's real-time positions per symbol, in symbol order: as Records, and as one position
// record per symbol in the caller's record list and key map. The full form (S6) writes every
// quantity into the Records; the short form (S18) writes only the symbol and keeps the
// quantities for the position records.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_RtPosition2 : public CXMLParser_RecordsPage {
 public:
  // form 1: the full form, 0: the short form.
  explicit CXMLParser_RtPosition2(int form) : full_(form != 0) {}

  std::string GetPageFile() const override { return "eRtPosition2.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_RtPosition2"; }
  int GetForm() const { return full_ ? 1 : 0; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return 1; }

 private:
  const bool full_;
};
