/*
 * Reads the eTrans.aspx answer by names such as Fee and BuyAMT, putting 19 attributes into fields
 * 0 to 18 without extras or computed fields.
 */
#include "tsholm/pages/CXMLParser_TransEx.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_TransEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0,
                  {"TDate", "StockID", "StockName", "TT", "OrderNo", "Qty", "Price", "Fee", "BuyAMT", "SellAMT", "Tax",
                   "Interest", "DBGuarantee", "CRDBAmount", "DBFee", "Net", "DayTradeAmount", "Note", "PayDate"})
          .Build();
  return map.data();
}
