#include "tsholm/pages/CXMLParser_Credit.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_Credit::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"Info0", "Info1", "Info2", "Info3", "Info4"}).Build();
  return map.data();
}
