/*
 * Runs the answer reader for a list page and stores the text it built in the result, steered by
 * the page's virtual methods.
 */
#include "tsholm/pages/CXMLParser_RecordsPage.h"

#include "tsholm/xml/CTradeResultWriter.h"

BOOL CXMLParser_RecordsPage::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  CAnswerReader reader(true);
  reader.SetResultWriter(result);
  int direction = SortDirection();
  if (direction != 0) reader.SetSort(this, true, direction);
  bool summary = IsSummaryPage();
  // The writer and sorting must be set before this call, as the row hooks run inside it. On
  // failure neither block of the result is set.
  if (!reader.ReadRows(resultNode, FieldMap(), this,
                       summary ? CAnswerReader::kModeSummary : CAnswerReader::kModeRecords, DetailMap()))
    return FALSE;
  if (summary) {
    result->SetSummaryXml(reader.GetRecordsXml());
  } else {
    result->SetRecordsXml(reader.GetRecordsXml());
  }
  return TRUE;
}

TSStatusBlock* CXMLParser_RecordsPage::StatusOf(CAnswerReader* reader) {
  CTradeResultWriter* writer = reader ? reader->GetResultWriter() : nullptr;
  return writer ? writer->GetStatusBlock() : nullptr;
}
