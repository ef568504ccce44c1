#include "tsholm/pages/CXMLParser_PositionListRent.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_PositionListRent::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"Type",      "TDate",     "StockID",    "StockName",      "Price",        "Qty",
                      "UnQty",     "Rent",      "UnRent",     "fee1",           "fee2",         "unfee1",
                      "unfee2",    "Retio",     "refPrice",   "ExpectTax",      "FuturePoint",  "OrderNo",
                      "SeqNo",     "PayDate",   "ExpireDate", "MargincallDate", "MaturityDate", "DifferAmt",
                      "ExpectInt", "MarginInt", "AssureInt",  "DepositValue"})
          .Build();
  return map.data();
}
