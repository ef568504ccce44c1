#include "tsholm/pages/CXMLParser_PayMoney.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_PayMoney::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(0, {"TDate", "PayDate", "NetPay"}).Build();
  return map.data();
}
