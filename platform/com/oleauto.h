// Automation as the certificate plug-in uses it: BSTRs, a small VARIANT, IUnknown and IDispatch,
// and in-process components created by class id.
//
// BSTR: UTF-16 code units preceded by their byte length (32-bit) and followed by a NUL unit,
// allocated by this library only, so that a BSTR made in one module is freed in another.
// SysFreeString(NULL) and SysStringLen(NULL) are valid (no-op, 0).
//
// Components: CoCreateInstance finds the in-process server of a class id under the registry's
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 (default value: the server library's path), loads
// it by that path (never through a search path), asks its DllGetClassObject for the class
// factory and creates the object. A library registers itself with its DllRegisterServer.
#pragma once

#include <cstdint>

#include "platform/win32/wintypes.h"

BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void SysFreeString(BSTR bstrString);
UINT SysStringLen(BSTR pbstr);

typedef unsigned short VARTYPE;
enum : VARTYPE { VT_EMPTY = 0, VT_NULL = 1, VT_I4 = 3, VT_BSTR = 8 };

typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONG lVal;
    BSTR bstrVal;
    LONGLONG llVal;
  };
} VARIANT, VARIANTARG;

void VariantInit(VARIANTARG* pvarg);
// Frees a BSTR the variant holds and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANTARG* pvarg);

typedef LONG DISPID;
typedef struct tagDISPPARAMS {
  VARIANTARG* rgvarg;  // the arguments in reverse order, as Automation passes them
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
} DISPPARAMS;
typedef struct tagEXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  void* pfnDeferredFillIn;
  LONG scode;
} EXCEPINFO;
#define DISPATCH_METHOD 0x1
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000EL)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_DLLNOTFOUND ((HRESULT)0x800401F8L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define CLSCTX_INPROC_SERVER 0x1

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
bool IsEqualGUID(const GUID& a, const GUID& b);

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Only Invoke is offered beyond IUnknown: callers know their members' dispatch ids.
class IDispatch : public IUnknown {
 public:
  virtual HRESULT Invoke(DISPID dispIdMember, const IID& riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, const IID& riid, void** ppvObject) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};

typedef HRESULT (*PFN_DllGetClassObject)(const CLSID& rclsid, const IID& riid, void** ppv);
typedef HRESULT (*PFN_DllRegisterServer)();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits in either case) to a class id; and back
// (upper case, with braces).
HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
HRESULT CLSIDFromStringA(LPCSTR lpsz, CLSID* pclsid);
void StringFromCLSIDA(const CLSID& clsid, char out[39]);
HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, const IID& riid, LPVOID* ppv);
// Writes HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 = path (what a server's
// DllRegisterServer calls).
HRESULT RegisterInprocServer(const CLSID& clsid, LPCSTR path);
