// libSecuComp.so: the certificate authority's web component (C entry points answering JSON) and
// its signing component HolmSecuritiesATL (an automation object made by class id), over the
// store "MY" and OpenSSL.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>

#include "caholm/CAComponents.h"
#include "caholm/cacomp/CACompCore.h"
#include "platform/win32/codepage.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

// C linkage keeps the names unmangled and default visibility keeps them in the dynamic symbol
// table, so a host can look them up by name.
#define SECU_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A null BSTR becomes an empty string. The length comes from SysStringLen, so an embedded null
// character does not cut the text short.
std::string Narrow(BSTR b) { return b ? Utf16ToAcp(std::u16string_view(b, SysStringLen(b))) : std::string(); }

// Takes text in the ANSI code page, so UTF-8 must go through Utf8ToAcp first. The BSTR is newly
// allocated and passes to the caller, who has to free it.
BSTR Answer(const std::string& json) {
  std::u16string w = AcpToUtf16(json);
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// Guards the web component's one selection, which outlives the call: selectSignerEx sets it and a
// later signPkcs7 signs with it.
std::mutex g_webLock;
cacomp::Selection& WebSelection() {
  static cacomp::Selection selection;
  return selection;
}

std::string Code(int code) { return "{\"errCode\":" + std::to_string(code) + "}"; }

}  // namespace

SECU_EXPORT HRESULT DllRegisterServer();

// The web component installs its companion: a signing component not yet registered is
// registered under this library's path, as the authority's installer would.
SECU_EXPORT BSTR initWeb(BSTR, BSTR) {
  CLSID clsid{};
  // A class id in text form has 38 characters with its braces, plus the terminator.
  char id[39];
  HKEY key = nullptr;
  if (CLSIDFromStringA(CLSID_HolmSecuritiesATL_Text, &clsid) == S_OK) {
    StringFromCLSIDA(clsid, id);
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + id + "\\InprocServer32").c_str(), 0, KEY_READ,
                      &key) == ERROR_SUCCESS)
      RegCloseKey(key);
    else
      DllRegisterServer();
  }
  return Answer(Code(0));
}

SECU_EXPORT BSTR WebCAQueryState(BSTR signerId, BSTR) {
  std::string id = Narrow(signerId);
  // No g_webLock here: FindSigner works on its own store handle and result, and the revocation
  // list has its own lock.
  cacomp::CertState st = cacomp::FindSigner(id);
  const char* action = "Apply";
  int code = 0;
  if (id.empty()) {
    code = SECU_ERR_BAD_DATA;
  } else if (st.exists) {
    // Renewal is offered in the last 30 days of a certificate's validity.
    action = st.notAfter - static_cast<long long>(std::time(nullptr)) < 30LL * 86400 ? "Renew" : "None";
  } else if (st.expiredOnly) {
    code = SECU_ERR_EXPIRED;
  }
  return Answer("{\"errCode\":\"" + std::to_string(code) + "\",\"suggestAction\":\"" + action +
                "\",\"isCertExist\":" + (st.exists ? "true" : "false") + "}");
}

SECU_EXPORT BSTR selectSignerEx(BSTR signerKey, BSTR signerId, BSTR, int) {
  std::lock_guard lk(g_webLock);
  cacomp::Selection& s = WebSelection();
  // The key comes before the id in this entry point and after it in Select. The lock stays held
  // until the answer is built, so serial and end date belong to the certificate just selected.
  int code = s.Select(Narrow(signerId), Narrow(signerKey));
  if (code != 0) return Answer(Code(code));
  return Answer("{\"errCode\":0,\"sn\":\"" + s.SerialHex() + "\",\"nta\":\"" + s.NotAfterLocal() + "\"}");
}

SECU_EXPORT BSTR signPkcs7(BSTR data, int) {
  std::lock_guard lk(g_webLock);
  std::string signature;
  int code = WebSelection().SignPkcs7(Narrow(data), signature);
  if (code != 0) return Answer(Code(code));
  // Base64 contains neither quotes nor backslashes, so the signature goes into the JSON without
  // escaping.
  return Answer("{\"errCode\":0,\"signature\":\"" + signature + "\"}");
}

// Answers every request with the signing error and never touches the selection.
SECU_EXPORT BSTR signPkcs1(BSTR, int) { return Answer(Code(SECU_ERR_SIGN_FAILED)); }

// The registration page takes a request that carries its identify number; its answer is the
// authority's, and the authority's own record of the application is not kept here.
SECU_EXPORT BSTR WebCAInvoke(int, int, BSTR url) {
  std::string u = Narrow(url);
  // Only the presence of both parameter names is tested, not their values.
  if (u.find("IdentifyNo=") == std::string::npos || u.find("MemberNo=") == std::string::npos)
    return Answer("{\"errCode\":" + std::to_string(SECU_ERR_BAD_DATA) + ",\"errMsg\":\"" + Utf8ToAcp("申請資料不完整") +
                  "\"}");
  return Answer("{\"errCode\":0,\"errMsg\":\"\"}");
}

namespace {

// The texts the user sees, as the authority's component gives them (UTF-8 here).
const char* ErrorText(LONG code) {
  switch (code) {
    case 0: return "";
    case SECU_ERR_EXPIRED: return "憑證已過期";
    case SECU_ERR_NOT_SELECTED: return "尚未選擇簽章憑證";
    case SECU_ERR_BAD_KEY: return "簽章憑證金鑰錯誤";
    case SECU_ERR_REVOKED: return "憑證已廢止";
    case SECU_ERR_SIGN_FAILED: return "簽章失敗";
    default: return "簽章元件錯誤";
  }
}

// The signing component: a selection by key, then PKCS#7 signatures, with the error of the last call.
class HolmSecurities final : public IDispatch {
 public:
  HRESULT QueryInterface(const IID& riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch)) {
      AddRef();
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override {
    // The result of the decrement is kept, since refs_ must not be read again once the object is
    // deleted.
    int n = --refs_;
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  HRESULT Invoke(DISPID id, const IID&, LCID, WORD, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) override {
    // VariantInit marks the result as empty without releasing old contents, so the caller must not
    // pass in a VARIANT that still owns something.
    if (result) VariantInit(result);
    UINT n = p ? p->cArgs : 0;
    // Arguments arrive in reverse order.
    auto arg = [&](UINT i) -> VARIANT* { return i < n ? &p->rgvarg[n - 1 - i] : nullptr; };
    switch (id) {
      case HOLMSEC_GetErrorCode:
        if (result) {
          result->vt = VT_I4;
          result->lVal = error_;
        }
        return S_OK;
      case HOLMSEC_GetErrorMsg:
        if (result) {
          result->vt = VT_BSTR;
          result->bstrVal = Answer(Utf8ToAcp(ErrorText(error_)));
        }
        return S_OK;
      case HOLMSEC_SelectSignerEx2: {
        // A wrong count or type is refused before error_ is set, so the error of the previous call
        // stays readable.
        if (n != 7 || arg(0)->vt != VT_BSTR) return DISP_E_BADPARAMCOUNT;
        error_ = selection_.SelectByKey(Narrow(arg(0)->bstrVal));
        if (result) {
          result->vt = VT_I4;
          result->lVal = error_;
        }
        return S_OK;
      }
      case HOLMSEC_SignPkcs7: {
        if (n != 2 || arg(0)->vt != VT_BSTR) return DISP_E_BADPARAMCOUNT;
        std::string signature;
        // A signing failure still returns S_OK: the result is then an empty string, and the reason
        // has to be asked for through HOLMSEC_GetErrorCode or HOLMSEC_GetErrorMsg.
        error_ = selection_.SignPkcs7(Narrow(arg(0)->bstrVal), signature);
        if (result) {
          result->vt = VT_BSTR;
          result->bstrVal = Answer(signature);
        }
        return S_OK;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  ~HolmSecurities() = default;
  std::atomic<int> refs_{0};
  LONG error_ = 0;
  cacomp::Selection selection_;
};

// Makes the signing objects. The factory exists once as a static in DllGetClassObject, so its
// counts are fixed and Release never deletes it.
class Factory final : public IClassFactory {
 public:
  HRESULT QueryInterface(const IID& riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
      AddRef();
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The object cannot be made part of an outer one, so aggregation is refused.
    if (outer) return E_NOTIMPL;
    auto* object = new (std::nothrow) HolmSecurities;
    if (!object) return E_OUTOFMEMORY;
    // A new object starts with a count of 0. This reference holds it during QueryInterface; the
    // Release afterwards leaves the caller's single reference or, if the interface was refused,
    // deletes the object.
    object->AddRef();
    HRESULT hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

bool IsOurClass(const CLSID& clsid) {
  CLSID ours{};
  return CLSIDFromStringA(CLSID_HolmSecuritiesATL_Text, &ours) == S_OK && IsEqualGUID(clsid, ours);
}

}  // namespace

SECU_EXPORT HRESULT DllGetClassObject(const CLSID& rclsid, const IID& riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The class id is checked first, so a request for any other class gets no factory, whichever
  // interface it asks for.
  if (!IsOurClass(rclsid)) return CLASS_E_CLASSNOTAVAILABLE;
  static Factory factory;
  return factory.QueryInterface(riid, ppv);
}

// Registers the signing component under this library's own path.
SECU_EXPORT HRESULT DllRegisterServer() {
  Dl_info info{};
  // The address of a function in this library lets dladdr name the file it was loaded from, so the
  // registered path follows wherever the library lies.
  if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname) return E_FAIL;
  CLSID clsid{};
  if (CLSIDFromStringA(CLSID_HolmSecuritiesATL_Text, &clsid) != S_OK) return E_FAIL;
  return RegisterInprocServer(clsid, info.dli_fname);
}
