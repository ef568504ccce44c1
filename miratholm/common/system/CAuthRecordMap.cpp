/*
 * Keeps untyped record blocks under joined text keys and reads a record's flag straight from its
 * bytes.
 */
#include "miratholm/common/system/CAuthRecordMap.h"

#include <cstring>
#include <new>

CAuthRecordMap::~CAuthRecordMap() {
  for (auto& [key, record] : m_records) ::operator delete(record);
}

std::string CAuthRecordMap::Key(const CString& kind, const CString& id) {
  CString key;
  key.Format("%s,%s", static_cast<LPCSTR>(kind), static_cast<LPCSTR>(id));
  return static_cast<LPCSTR>(key);
}

void CAuthRecordMap::Put(const CString& kind, const CString& id, void* record) {
  void*& slot = m_records[Key(kind, id)];
  // Putting the same block again must not free it, since the slot goes on holding it.
  if (slot && slot != record) ::operator delete(slot);
  slot = record;
}

void* CAuthRecordMap::Find(const CString& kind, const CString& id) const {
  auto it = m_records.find(Key(kind, id));
  return it != m_records.end() ? it->second : nullptr;
}

CAuthRecordMap& GetAuthRecordMap() {
  static CAuthRecordMap map;
  return map;
}

BOOL AuthRecordHasFlag(const CString& kind, const CString& id, const CString& flag) {
  const auto* record = static_cast<const unsigned char*>(GetAuthRecordMap().Find(kind, id));
  if (!record) return FALSE;
  int valid = 0;
  // The record is a plain byte block, so the integer is copied out, which needs no alignment; the
  // block must reach at least to byte 88.
  std::memcpy(&valid, record + 84, sizeof valid);
  return flag.CompareNoCase(valid == 1 ? "Y" : "N") == 0;
}
