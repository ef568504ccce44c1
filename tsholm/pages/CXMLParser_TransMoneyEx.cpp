/*
 * Lays out the dated money totals in fields 0 to 12; T stands at 11 here, between Gains and Net.
 */
#include "tsholm/pages/CXMLParser_TransMoneyEx.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_TransMoneyEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "PayDate", "TakeDate", "BAcc", "BFee", "BNet", "SAcc", "SFee", "STax", "SNet", "Gains",
                      "T", "Net"})
          .Build();
  return map.data();
}
