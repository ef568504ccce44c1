/*
 * Lays out a trade-date Record of either Kind with one map: 16 attributes go to fields 0 to 15,
 * from Kind at 0 to Session at 15.
 */
#include "tsholm/pages/CXMLParser_TDate.h"

#include "tsholm/pages/TSFieldMap.h"

const TSFieldMapEntry* CXMLParser_TDate::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"Kind", "Key", "Date", "CurFlag", "NextTime", "NextDate", "NextFlag", "LastDate", "Type", "Type2",
                      "SubKey", "IDs", "ReqKey", "AccType", "SubTT", "Session"})
          .Build();
  return map.data();
}
