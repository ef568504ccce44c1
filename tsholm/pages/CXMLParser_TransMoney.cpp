/*
 * Lays out the money totals: eight attributes in fields 0 to 7, with T first.
 */
#include "tsholm/pages/CXMLParser_TransMoney.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_TransMoney::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"T", "BAcc", "BFee", "BNet", "SAcc", "SFee", "STax", "SNet"}).Build();
  return map.data();
}
