// The child element sets the page files are read and written through: each is released when its
// scope ends, also when a helper throws.
#pragma once

#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/mfc/CString.h"

class ChildAttrSet {
 public:
  explicit ChildAttrSet(IAttrSet* set) : m_set(set) {}
  ChildAttrSet(const ChildAttrSet&) = delete;
  ChildAttrSet& operator=(const ChildAttrSet&) = delete;
  ~ChildAttrSet() {
    if (m_set) m_set->Release();
  }
  IAttrSet* get() const { return m_set; }

 private:
  IAttrSet* m_set;
};

// The child element of parent whose "Index" attribute is index (made when missing, as
// GetKeyedChild does).
inline IAttrSet* IndexedChild(IAttrSet* parent, LPCSTR element, int index) {
  CString key;
  key.Format("%d", index);
  return parent->GetKeyedChild(element, "Index", key);
}
