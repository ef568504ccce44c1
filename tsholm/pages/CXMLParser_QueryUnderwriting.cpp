/*
 * Lays out an underwriting order's Record: 24 attributes go to fields 0 to 23 in the order listed,
 * StockID first and CancelQty last, and the class adds no row hook to compute more.
 */
#include "tsholm/pages/CXMLParser_QueryUnderwriting.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_QueryUnderwriting::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"StockID",  "StockName", "StockType", "TDate",  "OID",   "Status", "Msg",    "Memo",
                      "CanOrder", "CanCancel", "Price",     "Price2", "Qty1",  "Qty2",   "Qty3",   "Date1",
                      "Date2",    "Date3",     "Date4",     "Date5",  "Date6", "Date7",  "Broker", "CancelQty"})
          .Build();
  return map.data();
}
