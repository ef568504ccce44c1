/*
 * Keeps one untyped memory block for each kind and id in a process-wide map that owns the blocks.
 */
#include "miratholm/panes/signals/CAuthRecordMap.h"

#include <new>

// Blocks are freed without running a destructor, so a record must come from ::operator new and
// hold nothing that needs its own cleanup.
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
  // Putting the same pointer again must not free the block that stays stored.
  if (slot && slot != record) ::operator delete(slot);
  slot = record;
}

// The map keeps ownership: a later Put of another record under this key frees the block returned
// here.
void* CAuthRecordMap::Find(const CString& kind, const CString& id) const {
  auto it = m_records.find(Key(kind, id));
  return it != m_records.end() ? it->second : nullptr;
}

CAuthRecordMap& GetAuthRecordMap() {
  static CAuthRecordMap map;
  return map;
}
