/*
 * Serves the certificate plug-in's slots by passing them on to the one shared CCABackend, and
 * turns its CString signatures into plain C strings for the host. Both signing slots take the
 * object's lock and then meet in SignLocked, which catches what the back-end throws. Error codes
 * and texts are recorded in the back-end, not in this object, so GetLastError reports the state
 * that plug-in objects have in common.
 */
#include "caholm/CCAPlugin.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "caholm/CAStrings.h"
#include "caholm/CCABackend.h"
#include "platform/win32/sync.h"

namespace {

// Holds the object's lock from entry to return, whichever way the slot leaves.
class Held {
 public:
  explicit Held(CCriticalSection& lock) : lock_(lock) { lock_.Lock(); }
  ~Held() { lock_.Unlock(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  CCriticalSection& lock_;
};

}  // namespace

HRESULT CCAPlugin::QueryInterface(const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (std::memcmp(&iid, &IID_ICAPluginUnknown, sizeof iid) == 0 || std::memcmp(&iid, &IID_ICAPlugin, sizeof iid) == 0) {
    AddRef();
    *out = static_cast<ICAPlugin*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CCAPlugin::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG CCAPlugin::Release() {
  LONG n = InterlockedDecrement(&refs_);
  // The count is kept in n because the object, refs_ included, no longer exists after the delete.
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

BOOL CCAPlugin::Init(LPCSTR) { return CCABackend::Instance().Init(); }

BOOL CCAPlugin::SignLocked(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, char** signature) {
  CCABackend& backend = CCABackend::Instance();
  try {
    CString sig;
    if (!backend.Sign(signerId, signerKey, data, sig)) return FALSE;
    int n = sig.GetLength();
    // One byte more than GetLength for the terminator: a 10-character signature takes 11 bytes.
    // The block comes from malloc, so it has to be released with free, not delete.
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!copy) {
      backend.SetErrorString(-1, IDS_CA_NO_MEMORY);
      return FALSE;
    }
    std::memcpy(copy, static_cast<LPCSTR>(sig), static_cast<size_t>(n));
    copy[n] = 0;
    // A caller that passes no signature pointer still learns whether signing works; the copy then
    // has no owner and is freed here.
    if (signature) *signature = copy;
    else std::free(copy);
    return TRUE;
  } catch (const std::bad_alloc&) {
    backend.SetErrorString(-1, IDS_CA_NO_MEMORY);
  } catch (...) {
    backend.SetError(-4, "SignData error!!");
  }
  return FALSE;
}

BOOL CCAPlugin::SignData(LPCSTR signerId, LPCSTR signerKey, LPCSTR, LPCSTR data, char** signature) {
  Held held(lock_);
  return SignLocked(signerId, signerKey, data, signature);
}

BOOL CCAPlugin::SignWithCallback(LPCSTR signerId, LPCSTR signerKey, LPCSTR, ISignSource* source, CString* holder,
                                 char** signature) {
  Held held(lock_);
  if (!source) return FALSE;
  CCABackend& backend = CCABackend::Instance();
  CString own;
  // With a holder the text to sign stays with the caller after the call; without one it lives in
  // own until this method returns.
  CString* text = holder ? holder : &own;
  try {
    if (!source->GetStdSignString(text)) {
      backend.SetErrorString(-1, IDS_CA_NO_SIGN_DATA);
      return FALSE;
    }
  } catch (...) {
    backend.SetError(-4, "GetStdSignString error!!");
    return FALSE;
  }
  // The lock is already held here, which is why this goes to SignLocked and not through SignData,
  // which would take it again.
  return SignLocked(signerId, signerKey, *text, signature);
}

BOOL CCAPlugin::Invoke(LPCSTR, LPCSTR) {
  Held held(lock_);
  return FALSE;
}

BOOL CCAPlugin::GetLastError(CString* text, int* code) {
  const CCABackend& backend = CCABackend::Instance();
  if (text) *text = backend.LastErrorText();
  if (code) *code = backend.LastErrorCode();
  // TRUE means that an error is recorded, not that the call succeeded.
  return backend.LastErrorCode() != 0;
}

void CCAPlugin::ResetStrings() {}

BOOL CCAPlugin::WebCAInfo(WebCAInfoRequest* request) { return CCABackend::Instance().WebCAInfo(request); }
