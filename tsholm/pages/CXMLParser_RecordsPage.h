// The common shape of the list pages: the answer reader runs over /Result/Data/Row with the
// page's field map (and Subrow map), optionally sorted by the page's comparator, with the page
// as row hooks and the result holder attached (so hooks reach the status block); the reader's
// text becomes the result's Records (or Summary) block.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_RecordsPage : public CXMLParser {
 public:
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;

 protected:
  virtual const TSFieldMapEntry* FieldMap() const = 0;
  virtual const TSFieldMapEntry* DetailMap() const { return nullptr; }
  // 1 ascending, -1 newest first, 0 the server's order.
  virtual int SortDirection() const { return 0; }
  // Summary pages write the one Row as the Summary block.
  virtual bool IsSummaryPage() const { return false; }

  static TSStatusBlock* StatusOf(CAnswerReader* reader);
};
