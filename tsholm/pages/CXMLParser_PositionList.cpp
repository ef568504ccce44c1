#include "tsholm/pages/CXMLParser_PositionList.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_PositionList::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "AID", "Type", "StockID", "StockName", "MatchQty", "Price", "Ratio", "TotalRatio",
                      "CRAmount", "DBAmount", "DBGuarantee", "Qty", "CRQty", "DBQty"})
          .Build();
  return map.data();
}
