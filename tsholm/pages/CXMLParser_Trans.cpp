/*
 * Maps a transaction row to fields 0 to 32, leaving 1, 4 and 14 open for OnRowEnd. The columns
 * those need are saved as extras 1 to 4 and are not written as fields of their own.
 */
#include "tsholm/pages/CXMLParser_Trans.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

const TSFieldMapEntry* CXMLParser_Trans::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Field("TDate", 0)
          .Field("StockID", 2)
          .Field("TT", 3)
          .Fields(5, {"OT", "Qty", "Price", "F2", "F3", "F1", "Net", "F8", "F6"})
          .Fields(15, {"F5", "F10", "F13", "StockName", "ChargeNo", "F4", "PayDate", "PayDate2", "CID", "EraseDate",
                       "EraseSeqNo", "SID", "OrgTDate", "TakeDate", "DayTradeGain", "InAmt", "OutAmt", "Source"})
          .Extras(1, {"BS", "F7", "F9", "F11"})
          .Build();
  return map.data();
}

BOOL CXMLParser_Trans::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  reader->SetField(1, "");
  // Extra 1 is BS; the extras of this map start at 1, not 0.
  reader->SetField(4, BSCodeToNumber(reader->GetExtra(1)));
  // Field 14 is F7 + F9 + F11, so 20, 5 and 1 give 26. The cast on the first term makes both
  // additions run in long long.
  reader->SetField(14,
                   TSIntText(static_cast<long long>(TSAtoi(reader->GetExtra(2))) + TSAtoi(reader->GetExtra(3)) +
                             TSAtoi(reader->GetExtra(4))));
  return TRUE;
}
