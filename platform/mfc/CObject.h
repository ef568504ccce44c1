// CObject and run-time class information: IsKindOf, dynamic creation, creation by class name.
//
// Every class declared with DECLARE_DYNAMIC, DECLARE_DYNCREATE or DECLARE_SERIAL owns one
// CRuntimeClass record, initialised at compile time (so IsKindOf and RUNTIME_CLASS work even
// from other translation units' static initialisers), and registers it by name while the
// program starts (the IMPLEMENT_ macros put a registration object in the translation unit).
// CRuntimeClass::FromName and CRuntimeClass::CreateObject(LPCSTR) find classes there.
//
// Static libraries and creation by name: the linker takes an object file out of a static
// library only when something refers to it, so a class that the program only ever creates by
// name (a pane, view or settings class named in a file) would silently be left out. A library
// of such classes does one of these:
//   - it offers a function that lists its classes and calls it at start-up:
//         void LinkPaneClasses() {
//           static CRuntimeClass* const classes[] = {RUNTIME_CLASS(CQuotePaneWnd), ...};
//           AfxClassInit(classes, _countof(classes));
//         }
//     referring to each record pulls its object file in, and the call registers the classes
//     even when it runs before their own registration objects;
//   - or the program links the library whole:
//         target_link_libraries(app PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,panes>")
//     (-Wl,--whole-archive lib -Wl,--no-whole-archive).
// Classes of a shared library loaded at run time register when it loads and unregister when it
// is unloaded.
#pragma once
#include "platform/win32/wintypes.h"
#include "platform/mfc/AfxDebug.h"

class CObject;
class CArchive;       // serialisation streams are not part of this framework
class CDumpContext;   // diagnostic dumps are not part of this framework

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;
  CRuntimeClass* m_pNextClass;  // unused; kept for the framework's record layout

  // A new object of the class, or NULL when the class is not dynamically creatable (or, like
  // the framework, when construction runs out of memory).
  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // Registered classes by exact (case-sensitive) name; NULL when none.
  static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
  static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
};

// Registers classes for FromName; registering a class twice is harmless.
void AFXAPI AfxClassInit(CRuntimeClass* pNewClass);
void AFXAPI AfxClassInit(CRuntimeClass* const* classes, int count);
void AFXAPI AfxClassTerm(CRuntimeClass* pClass);

// The registration object that the IMPLEMENT_ macros place in each translation unit.
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) { AfxClassInit(pNewClass); }
  ~AFX_CLASSINIT() { AfxClassTerm(m_pClass); }
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
  CRuntimeClass* m_pClass;
};

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

 protected:
  CObject() = default;

 private:
  // Objects of the framework are not copied by default, as in MFC.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 public:
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsSerializable() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  static CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)           \
 public:                                      \
  static CRuntimeClass class##class_name;     \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* PASCAL CreateObject();

// Serialisable classes keep their schema number; the archive operators are left out because
// nothing in the program archives objects.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, pfnNew)                \
  CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class class_name),       \
                                                 (UINT)(wSchema), pfnNew,                           \
                                                 RUNTIME_CLASS(base_class_name), nullptr};          \
  static AFX_CLASSINIT afxClassInit_##class_name(RUNTIME_CLASS(class_name));                          \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                          \
  CObject* PASCAL class_name::CreateObject() { return new class_name; }           \
  AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                    \
  CObject* PASCAL class_name::CreateObject() { return new class_name; }           \
  AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, class_name::CreateObject)

// Casts that check the run-time class: NULL (DYNAMIC_DOWNCAST) when the object is not of the class.
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
