#include "tsholm/pages/CXMLParser_FutQueryOrder.h"

#include <vector>

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_FutQueryOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap().Fields(0, {"OrderNo", "OID", "Code", "CodeMsg"}).Build();
  return map.data();
}
