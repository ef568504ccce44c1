// One process-wide map of the authorisation records the login hands out, by kind and record id
// ("kind,id", compared as they are), so that code can ask for one record. The login module puts
// every record of a kind in as it stores that kind's list (a copy of the 412-byte record). The map owns the
// records: a block the caller allocated with operator new, freed when it is replaced or when
// the process ends. No lock of its own.
#pragma once
#include <map>
#include <string>

#include "platform/mfc/CString.h"

class CAuthRecordMap {
 public:
  CAuthRecordMap() = default;
  ~CAuthRecordMap();
  CAuthRecordMap(const CAuthRecordMap&) = delete;
  CAuthRecordMap& operator=(const CAuthRecordMap&) = delete;

  // Takes the record under "kind,id"; an older record there is freed.
  void Put(const CString& kind, const CString& id, void* record);
  // The record under "kind,id" (still the map's), or NULL.
  void* Find(const CString& kind, const CString& id) const;

 private:
  static std::string Key(const CString& kind, const CString& id);
  std::map<std::string, void*> m_records;
};

// The single map, made on first use.
CAuthRecordMap& GetAuthRecordMap();

// The login's 412-byte authorisation record: its id is the text at byte 0, its flag ("Y" when the
// integer at byte 84 is 1, else "N") says whether the right is in force.
inline constexpr int kAuthRecordBytes = 412;
// Whether the record of kind and id the map holds carries the flag (any letter case); FALSE when
// the map holds none.
BOOL AuthRecordHasFlag(const CString& kind, const CString& id, const CString& flag);
