#include "tsholm/pages/CXMLParser_ListUnderwriting.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_ListUnderwriting::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"StockID", "StockName", "StockType", "Price", "Price2", "Qty1", "Qty2", "Qty3", "Date1", "Date2",
                      "Date3", "Date4", "Date5", "Date6", "Broker", "CancelQty"})
          .Build();
  return map.data();
}
