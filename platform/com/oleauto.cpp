// BSTRs, variants, class ids and in-process component creation.
#include "platform/com/oleauto.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/modules.h"
#include "platform/win32/winerror.h"
#include "platform/win32/registry.h"

// The last eight bytes stand in the order of the text form, so this one reads
// {00000000-0000-0000-C000-000000000046}.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The fields of a GUID leave no padding between them, so comparing raw bytes is the same as
// comparing fields.
bool IsEqualGUID(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// Allocates room for ui characters plus a terminator that the length does not count. With 2-byte
// characters "abc" stores a prefix of 6. The text may contain zeros; a null strIn gives zeroed
// text to fill in later.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // Keeps the byte count within the 32-bit prefix, even at 4 bytes a character.
  if (ui > 0x3FFFFFF0u) return nullptr;
  // The length prefix sits right before the text; the block keeps 4-byte alignment.
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + (ui + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  uint32_t bytes = ui * sizeof(OLECHAR);
  std::memcpy(block, &bytes, sizeof bytes);
  BSTR s = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
  if (strIn) std::memcpy(s, strIn, ui * sizeof(OLECHAR));
  else std::memset(s, 0, ui * sizeof(OLECHAR));
  s[ui] = 0;
  return s;
}

// Null stays null, whereas an empty string gets a real block of length 0.
BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  UINT n = 0;
  while (psz[n]) ++n;
  return SysAllocStringLen(psz, n);
}

void SysFreeString(BSTR bstrString) {
  // The block begins at the prefix, four bytes before the pointer the caller holds.
  if (bstrString) std::free(reinterpret_cast<unsigned char*>(bstrString) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR pbstr) {
  if (!pbstr) return 0;
  uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(pbstr) - sizeof(uint32_t), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}

// Overwrites without freeing, so it suits raw memory; a variant that holds a string goes through
// VariantClear.
void VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  std::memset(pvarg, 0, sizeof *pvarg);
  pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  if (pvarg->vt == VT_BSTR) SysFreeString(pvarg->bstrVal);
  // Resetting the type means a second clear finds no string to free.
  VariantInit(pvarg);
  return S_OK;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads n hex digits at p into v; false on a non-digit.
bool ReadHex(const char*& p, int n, unsigned long long& v) {
  v = 0;
  for (int i = 0; i < n; ++i) {
    // p moves on with each digit, ready for the next field. The terminating zero is not a digit,
    // so reading stops there at the latest. "C0" gives 12, then 12 * 16 + 0 = 192.
    int d = HexValue(*p++);
    if (d < 0) return false;
    v = v << 4 | static_cast<unsigned>(d);
  }
  return true;
}

}  // namespace

HRESULT CLSIDFromStringA(LPCSTR lpsz, CLSID* pclsid) {
  if (!lpsz || !pclsid) return E_INVALIDARG;
  // 32 digits, 4 hyphens and 2 braces make 38 characters.
  if (std::strlen(lpsz) != 38 || lpsz[0] != '{' || lpsz[37] != '}') return CO_E_CLASSSTRING;
  const char* p = lpsz + 1;
  unsigned long long v;
  // Filled locally, so that the caller's id stays untouched when the text turns out malformed.
  CLSID id{};
  if (!ReadHex(p, 8, v) || *p++ != '-') return CO_E_CLASSSTRING;
  id.Data1 = static_cast<DWORD>(v);
  if (!ReadHex(p, 4, v) || *p++ != '-') return CO_E_CLASSSTRING;
  id.Data2 = static_cast<WORD>(v);
  if (!ReadHex(p, 4, v) || *p++ != '-') return CO_E_CLASSSTRING;
  id.Data3 = static_cast<WORD>(v);
  for (int i = 0; i < 8; ++i) {
    // The last hyphen stands between the second and third of these bytes; the one before the first
    // was consumed with Data3.
    if (i == 2 && *p++ != '-') return CO_E_CLASSSTRING;
    if (!ReadHex(p, 2, v)) return CO_E_CLASSSTRING;
    id.Data4[i] = static_cast<BYTE>(v);
  }
  *pclsid = id;
  return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
  if (!lpsz) return E_INVALIDARG;
  char narrow[40] = {};
  // Takes up to 39 characters, one more than a valid id, so an overlong text fails the length
  // check and is not cut down to a valid one.
  for (int i = 0; i < 39 && lpsz[i]; ++i) {
    if (lpsz[i] > 0x7F) return CO_E_CLASSSTRING;
    narrow[i] = static_cast<char>(lpsz[i]);
  }
  return CLSIDFromStringA(narrow, pclsid);
}

// Writes 38 characters in upper case plus the terminator, a form that CLSIDFromStringA reads back.
void StringFromCLSIDA(const CLSID& c, char out[39]) {
  std::snprintf(out, 39, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(c.Data1),
                c.Data2, c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6],
                c.Data4[7]);
}

namespace {
std::string ServerKey(const CLSID& clsid) {
  char id[39];
  StringFromCLSIDA(clsid, id);
  return std::string("CLSID\\") + id + "\\InprocServer32";
}
}  // namespace

HRESULT RegisterInprocServer(const CLSID& clsid, LPCSTR path) {
  if (!path || !*path) return E_INVALIDARG;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ServerKey(clsid).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return E_ACCESSDENIED;
  // The path goes into the key's unnamed default value, where CoCreateInstance looks for it. The
  // size includes the terminator.
  LONG r = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                          static_cast<DWORD>(std::strlen(path) + 1));
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? S_OK : E_ACCESSDENIED;
}

// Looks up the server's path, loads it, asks it for a class factory and has that make the object.
// *ppv is cleared first, so the early failures leave null there.
HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, const IID& riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (pUnkOuter) return E_NOTIMPL;  // no aggregation
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ServerKey(rclsid).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return REGDB_E_CLASSNOTREG;
  char path[1024] = {};
  // One byte less than the buffer, which was zeroed, so the path ends in a zero even if the stored
  // value has none.
  DWORD size = sizeof path - 1, type = 0;
  LONG r = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ || !path[0]) return REGDB_E_CLASSNOTREG;
  // A bare name would go through the loader's search path; a server is registered by its path.
  if (!std::strchr(path, '/') && !std::strchr(path, '\\')) return CO_E_DLLNOTFOUND;
  HMODULE module = LoadLibraryA(path);
  if (!module) return CO_E_DLLNOTFOUND;
  auto get = reinterpret_cast<PFN_DllGetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  if (!get) return CO_E_DLLNOTFOUND;
  IClassFactory* factory = nullptr;
  HRESULT hr = get(rclsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  // A server that reports success without giving a factory is treated as not offering the class.
  if (hr != S_OK || !factory) return hr != S_OK ? hr : CLASS_E_CLASSNOTAVAILABLE;
  hr = factory->CreateInstance(nullptr, riid, ppv);
  // The factory is no longer needed once the object exists. The library stays loaded, because the
  // object's code lives in it.
  factory->Release();
  return hr;
}
