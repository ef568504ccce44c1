#include "platform/mfc/CObject.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static AFX_CLASSINIT afxClassInit_CObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CObject* CRuntimeClass::CreateObject() {
  if (m_pfnCreateObject == nullptr) {
    TRACE("Error: cannot create object of class %s dynamically\n", m_lpszClassName);
    return nullptr;
  }
  try {
    return (*m_pfnCreateObject)();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

// The name index. Registration happens mostly during static initialisation, but a shared
// library loaded later registers too, hence the lock. Names point into the records' own
// string literals, which live as long as the records.
struct ClassRegistry {
  std::mutex lock;
  std::unordered_map<std::string_view, CRuntimeClass*> byName;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

void AFXAPI AfxClassInit(CRuntimeClass* pNewClass) {
  if (pNewClass == nullptr || pNewClass->m_lpszClassName == nullptr) return;
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // The first record of a name wins: the same class may be present twice when the program
  // and a shared library each carry a copy of a static library.
  r.byName.emplace(std::string_view(pNewClass->m_lpszClassName), pNewClass);
}

void AFXAPI AfxClassInit(CRuntimeClass* const* classes, int count) {
  for (int i = 0; i < count; ++i) AfxClassInit(classes[i]);
}

void AFXAPI AfxClassTerm(CRuntimeClass* pClass) {
  if (pClass == nullptr || pClass->m_lpszClassName == nullptr) return;
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.byName.find(std::string_view(pClass->m_lpszClassName));
  if (it != r.byName.end() && it->second == pClass) r.byName.erase(it);
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.byName.find(std::string_view(lpszClassName));
  return it == r.byName.end() ? nullptr : it->second;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* pClass = FromName(lpszClassName);
  if (pClass == nullptr) {
    TRACE("Warning: cannot find %s CRuntimeClass; class not registered\n", lpszClassName);
    return nullptr;
  }
  return pClass->CreateObject();
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  return (pObject != nullptr && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}
