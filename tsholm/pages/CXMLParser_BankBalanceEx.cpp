#include "tsholm/pages/CXMLParser_BankBalanceEx.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_BankBalanceEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap().Fields(0, {"AID", "Note", "Amount", "BankAccount"}).Build();
  return map.data();
}
