// The integer-to-text table the stock manager makes at start and shares with every window that
// asks it (IStockMgr's owner, through CStockMgr::GetIntTextTable): texts by integer key, an
// empty text for a key never set. UI thread only.
#pragma once
#include <map>

#include "platform/mfc/CString.h"

class IIntTextTable {
 public:
  virtual ~IIntTextTable() = default;
  virtual void Set(int key, const CString& text) = 0;
  virtual CString Get(int key) = 0;
};

class CIntTextTable : public IIntTextTable {
 public:
  CIntTextTable() = default;
  CIntTextTable(const CIntTextTable& o) : m_map(o.m_map) {}
  CIntTextTable& operator=(CIntTextTable o) {
    m_map.swap(o.m_map);
    return *this;
  }
  ~CIntTextTable() override { m_map.clear(); }

  void Set(int key, const CString& text) override { m_map[key] = text; }
  CString Get(int key) override {
    const auto it = m_map.find(key);
    return it == m_map.end() ? CString() : it->second;
  }

 private:
  std::map<int, CString> m_map;
};
