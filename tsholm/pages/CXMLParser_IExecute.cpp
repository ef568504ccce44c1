#include "tsholm/pages/CXMLParser_IExecute.h"

#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

CStringArray* CXMLParser_IExecute::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSCondOrderRecord;
    record->Date = Value(*row, 1);
    record->IOID = Value(*row, 3);
    Cache(status, record);
  }
  Convert(*row, 2, ZeroOneToSF);
  return row;
}
