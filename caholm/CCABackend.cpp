// The back-end's initialisation, error record, component calls and the signing and
// certificate-state flows.
#include "caholm/CCABackend.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "caholm/CASettings.h"
#include "caholm/CAStrings.h"
#include "clientlibs/GoxJSON/GoxJSON.h"
#include "platform/crypto/wincert.h"
#include "platform/win32/codepage.h"
#include "platform/win32/modules.h"

namespace {

// The attribute makes the compiler check the arguments against the format text, so a CString has
// to be cast to LPCSTR at the call.
CString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats twice: the first pass only measures, the second writes. The first pass uses up its
// argument list, so the second needs the copy made beforehand.
CString Format(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  va_list b;
  va_copy(b, a);
  int n = std::vsnprintf(nullptr, 0, fmt, a);
  va_end(a);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The size passed counts the terminating NUL, which lands on the string's own terminator. A
  // negative result from the first pass gives an empty text.
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, fmt, b);
  va_end(b);
  return CString(s.c_str());
}

// A BSTR of a narrow text, freed when it goes out of scope.
class Bstr {
 public:
  // A null text becomes an empty BSTR, not a null one. Failure to allocate throws, which the
  // signing flows turn into the memory error message.
  explicit Bstr(LPCSTR text) {
    std::u16string w = AcpToUtf16(text ? text : "");
    b_ = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    if (!b_) throw std::bad_alloc();
  }
  ~Bstr() { SysFreeString(b_); }
  // A copy would free the same BSTR twice.
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  // Only lends the pointer: the object must outlive the call it is passed to, and the receiver
  // must not free it.
  operator BSTR() const { return b_; }

 private:
  BSTR b_;
};

// Takes the length from the BSTR itself instead of looking for a NUL. It does not free the BSTR;
// CallWeb or VariantClear does that.
CString FromBstr(BSTR b) {
  if (!b) return CString();
  return CString(Utf16ToAcp(std::u16string_view(b, SysStringLen(b))).c_str());
}

bool Empty(LPCSTR s) { return !s || !*s; }

bool EqualsNoCase(const CString& a, const char* b) { return a.CompareNoCase(b) == 0; }

// When set, it takes the place of the module's own folder in OwnFolder.
std::string g_componentFolder;

// The folder of the plug-in's own module file.
std::string OwnFolder() {
  if (!g_componentFolder.empty()) return g_componentFolder;
  Dl_info info{};
  // The address of a function in this module leads to the file it was loaded from. If that fails,
  // or the path has no slash, the folder is empty and Init loads nothing.
  if (!dladdr(reinterpret_cast<void*>(&CCABackend::Instance), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Without the trailing newline the JSON text can stand inside a one-line error message.
CString CompactJson(const Json::Value& root) {
  CString s = GoxJsonWriteFast(root);
  s.TrimRight("\n");
  return s;
}

}  // namespace

CCABackend& CCABackend::Instance() {
  // OpenSSL first: its clean-up at exit then runs after the back-end's, which releases the
  // signing component and the keys it holds.
  static const bool crypto = OPENSSL_init_crypto(0, nullptr) == 1;
  static CCABackend backend;
  (void)crypto;
  return backend;
}

CCABackend::~CCABackend() {
  // Gives back the one reference held, whether it came from CoCreateInstance or from AddRef in
  // UseComponentsForTest.
  if (dispatch_) dispatch_->Release();
}

void CCABackend::ClearError() {
  lastErrorCode_ = 0;
  lastErrorText_.Empty();
}

// Replaces both parts, so the last call wins. The JSON readers rely on this: their short error is
// overwritten by a message that names the component call.
void CCABackend::SetError(int code, const CString& text) {
  lastErrorCode_ = code;
  lastErrorText_ = text;
}

void CCABackend::SetErrorString(int code, UINT stringId) { SetError(code, CAString(stringId)); }

void CCABackend::SetComponentFolderForTest(const std::string& folder) { g_componentFolder = folder; }

void CCABackend::UseComponentsForTest(const WebComponent& web, IDispatch* signing) {
  web_ = web;
  // Readiness is judged by queryState alone. Passing none makes the next Init load the library.
  web_.loaded = web_.complete = web.queryState != nullptr;
  // The new reference is taken before the old one is released, so passing the component already
  // held does not destroy it.
  if (signing) signing->AddRef();
  if (dispatch_) dispatch_->Release();
  dispatch_ = signing;
}

// Clears what was learnt about signers and requests but keeps the loaded components, so no new
// Init is needed.
void CCABackend::ResetForTest() {
  ClearError();
  certSerial_.Empty();
  certExpiry_.Empty();
  webCASigners_.clear();
  pendingActions_.clear();
  enrolmentParams_.clear();
  storedText_.Empty();
}

// ---- Initialisation ------------------------------------------------------------------------

int CCABackend::Init() {
  // Each half is skipped once it is ready, so Init can be called again at little cost, and a half
  // that failed is tried again on the next call.
  if (!web_.complete) {
    static HMODULE module = nullptr;
    if (!module) {
      // Only the plug-in's own folder: a component found through a search path could be anyone's.
      std::string folder = OwnFolder();
      if (!folder.empty()) module = LoadLibraryA((folder + "/SecuComp.dll").c_str());
    }
    if (!module) {
      SetErrorString(-1, IDS_CA_NO_MODULES);
      return 0;
    }
    // The component is complete only when all six entry points were found; the call paths test
    // that flag before they use a pointer.
    web_.loaded = true;
    auto get = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
    web_.initWeb = reinterpret_cast<PFN_initWeb>(get("initWeb"));
    web_.queryState = reinterpret_cast<PFN_WebCAQueryState>(get("WebCAQueryState"));
    web_.invoke = reinterpret_cast<PFN_WebCAInvoke>(get("WebCAInvoke"));
    web_.selectSigner = reinterpret_cast<PFN_selectSignerEx>(get("selectSignerEx"));
    web_.signPkcs7 = reinterpret_cast<PFN_signPkcs7>(get("signPkcs7"));
    web_.signPkcs1 = reinterpret_cast<PFN_signPkcs1>(get("signPkcs1"));
    if (!web_.initWeb || !web_.queryState || !web_.invoke || !web_.selectSigner || !web_.signPkcs7 || !web_.signPkcs1)
      return 0;
    // Set before initWeb is called, so that call is made once. Its answer is freed unread, and
    // running out of memory here does not make Init fail.
    web_.complete = true;
    try {
      Bstr business(CASettings::Load().businessNo.c_str());
      Bstr authority("TWCA");
      SysFreeString(web_.initWeb(business, authority));
    } catch (const std::bad_alloc&) {
    }
  }
  // Comes after initWeb, because that call registers the signing component when it is not
  // registered yet, and CoCreateInstance needs the registration.
  if (!dispatch_) {
    CLSID clsid{};
    void* object = nullptr;
    if (CLSIDFromStringA(CLSID_HolmSecuritiesATL_Text, &clsid) != S_OK ||
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object) != S_OK || !object) {
      SetErrorString(-1, IDS_CA_NO_MODULES);
      return 0;
    }
    dispatch_ = static_cast<IDispatch*>(object);
  }
  return 1;
}

// ---- Component calls -----------------------------------------------------------------------

bool CCABackend::CallWeb(BSTR answer, CString& text) {
  text = FromBstr(answer);
  SysFreeString(answer);
  return true;
}

CString CCABackend::InvokeWeb(int a, int b, LPCSTR url) {
  CString answer;
  Bstr text(url);
  CallWeb(web_.invoke(a, b, text), answer);
  return answer;
}

// Arguments must be in reverse order, the last parameter at index 0. Without a component the
// result is left uninitialised, so a caller may clear it only after a true return or when it knows
// that dispatch_ is set.
bool CCABackend::Dispatch(DISPID id, VARIANT* args, UINT count, VARIANT* result) {
  if (!dispatch_) return false;
  DISPPARAMS params{args, nullptr, count, 0};
  VariantInit(result);
  return dispatch_->Invoke(id, IID_IDispatch, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr) == S_OK;
}

// A failed call or an answer of another type gives -1, which callers treat as an error like any
// other code but 0.
int CCABackend::ComponentErrorCode() {
  VARIANT r;
  if (!Dispatch(HOLMSEC_GetErrorCode, nullptr, 0, &r)) return -1;
  int code = r.vt == VT_I4 ? static_cast<int>(r.lVal) : -1;
  VariantClear(&r);
  return code;
}

CString CCABackend::ComponentErrorMsg() {
  VARIANT r;
  if (!Dispatch(HOLMSEC_GetErrorMsg, nullptr, 0, &r)) return CString();
  CString text = r.vt == VT_BSTR ? FromBstr(r.bstrVal) : CString();
  VariantClear(&r);
  return text;
}

// ---- JSON answers --------------------------------------------------------------------------

namespace {

// A member of the wrong type counts as missing; every reader records "name : Error Json Type".
bool HasJsonMember(CCABackend& b, const Json::Value& root, const char* name, bool (Json::Value::*isType)() const) {
  // The object test comes first, because looking up a member is only valid on an object. The type
  // test is passed in, so the three readers below share this check.
  if (root.isObject() && root.isMember(name) && (root[name].*isType)()) return true;
  b.SetError(-4, Format("%s : Error Json Type", name));
  return false;
}

// On failure the output keeps its old value; the same holds for the two readers below.
bool GetJsonStringValue(CCABackend& b, const Json::Value& root, const char* name, CString& out) {
  if (!HasJsonMember(b, root, name, &Json::Value::isString)) return false;
  out = root[name].asString().c_str();
  return true;
}

bool GetJsonIntValue(CCABackend& b, const Json::Value& root, const char* name, int& out) {
  if (!HasJsonMember(b, root, name, &Json::Value::isInt)) return false;
  out = root[name].asInt();
  return true;
}

bool GetJsonBooleanValue(CCABackend& b, const Json::Value& root, const char* name, bool& out) {
  if (!HasJsonMember(b, root, name, &Json::Value::isBool)) return false;
  out = root[name].asBool();
  return true;
}

}  // namespace

// ---- Signing -------------------------------------------------------------------------------

int CCABackend::Sign(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, CString& signature) {
  // The map has three states for a signer: true means the web component, false the signing
  // component, and no entry means not known yet.
  std::string id = signerId ? signerId : "";
  auto it = webCASigners_.find(id);
  if (it == webCASigners_.end()) {
    // Only the entry this may leave in the map matters here, so the returned state is dropped. If
    // there is still no entry, the signing component is used.
    QueryCertState(signerId, signerKey, 30);
    it = webCASigners_.find(id);
  }
  if (it != webCASigners_.end() && it->second) return SignWithWebCA(signerId, signerKey, data, signature);
  return SignWithComponent(signerId, signerKey, data, signature);
}

int CCABackend::SignWithWebCA(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, CString& signature) {
  ClearError();
  try {
    if (!web_.complete) {
      SetErrorString(-4, IDS_CA_NO_MODULES);
      return 0;
    }
    if (Empty(signerId)) {
      SetErrorString(-4, IDS_CA_NO_SIGNER_ID);
      return 0;
    }
    if (Empty(signerKey)) {
      SetErrorString(-4, IDS_CA_NO_SIGNER_KEY);
      return 0;
    }
    if (Empty(data)) {
      SetErrorString(-4, IDS_CA_NO_DATA);
      return 0;
    }
    bool exists = false;
    CString action;
    // The state is asked for again at each signing, even for a signer known to the map, since the
    // certificate may be gone by now.
    if (!QueryWebCAState(signerId, signerKey, exists, action)) return 0;
    if (!exists) {
      // Translates the component's suggestion into the function name that BuildEnrolmentRequest
      // sends, so the next enrolment request without a function carries out the right action.
      if (EqualsNoCase(action, "Apply")) action = "ApplyCert";
      else if (EqualsNoCase(action, "Renew")) action = "RenewCert";
      pendingActions_[signerId] = static_cast<LPCSTR>(action);
      lastErrorCode_ = -4;
      return 0;
    }
    CString serial, sig;
    // The signer must be selected first: signPkcs7 receives only the data and signs with the
    // component's current selection. The signature goes to a local text, so the caller's output
    // changes only on success.
    if (!SelectSigner(signerKey, signerId, serial) || !SignPkcs7Web(data, sig)) return 0;
    if (sig.IsEmpty()) {
      SetError(-4, "Sign Result is Empty!!");
      return 0;
    }
    signature = sig;
    return 1;
  } catch (const std::bad_alloc&) {
    SetErrorString(-4, IDS_CA_MEMORY);
  } catch (...) {
    SetError(-4, "call sign function error!!");
  }
  return 0;
}

int CCABackend::SignWithComponent(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, CString& signature) {
  ClearError();
  try {
    if (!dispatch_) {
      SetErrorString(-4, IDS_CA_NO_MODULES);
      return 0;
    }
    if (Empty(signerId)) {
      SetErrorString(-4, IDS_CA_NO_SIGNER_ID);
      return 0;
    }
    if (Empty(signerKey)) {
      SetErrorString(-4, IDS_CA_NO_SIGNER_KEY);
      return 0;
    }
    if (Empty(data)) {
      SetErrorString(-4, IDS_CA_NO_DATA);
      return 0;
    }
    {
      // Arguments go in reverse order: (signer key, null, null, 0, null, 270, 0).
      Bstr key(signerKey);
      VARIANT args[7];
      for (VARIANT& v : args) VariantInit(&v);
      // The variant only borrows the BSTR, which its Bstr object frees at the end of the block.
      // Clearing the arguments with VariantClear would free it twice.
      args[6].vt = VT_BSTR;
      args[6].bstrVal = key;
      args[5].vt = VT_NULL;
      args[4].vt = VT_NULL;
      args[3].vt = VT_I4;
      args[3].lVal = 0;
      args[2].vt = VT_NULL;
      args[1].vt = VT_I4;
      args[1].lVal = 270;
      args[0].vt = VT_I4;
      args[0].lVal = 0;
      VARIANT r;
      Dispatch(HOLMSEC_SelectSignerEx2, args, 7, &r);
      // The returned value is not used; whether the selection worked is read from the component's
      // error code next.
      VariantClear(&r);
    }
    int code = ComponentErrorCode();
    if (code != 0) {
      // Joins the component's message and code, as in "message(5071)", while the recorded error
      // code is -4.
      SetError(-4, Format("%s(%d)", static_cast<LPCSTR>(ComponentErrorMsg()), code));
      return 0;
    }
    Bstr text(data);
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[1].vt = VT_BSTR;
    args[1].bstrVal = text;
    args[0].vt = VT_I4;
    args[0].lVal = 0;
    VARIANT r;
    CString sig;
    // The text is copied before VariantClear frees the BSTR. A failed call and an answer of
    // another type both leave the signature empty, which is also how the component reports
    // failure.
    if (Dispatch(HOLMSEC_SignPkcs7, args, 2, &r) && r.vt == VT_BSTR) sig = FromBstr(r.bstrVal);
    VariantClear(&r);
    if (sig.IsEmpty()) {
      CString msg = ComponentErrorMsg();
      SetError(-4, Format("%s(%d)", static_cast<LPCSTR>(msg), ComponentErrorCode()));
      return 0;
    }
    signature = sig;
    return 1;
  } catch (const std::bad_alloc&) {
    SetErrorString(-4, IDS_CA_MEMORY);
  } catch (...) {
  }
  return 0;
}

// A return of 1 means the answer could be read, not that the component reported success: a nonzero
// errCode still returns 1 and is left in the error record. The caller must set certExists
// beforehand, because an error message prints it when the member is missing.
int CCABackend::QueryWebCAState(LPCSTR signerId, LPCSTR signerKey, bool& certExists, CString& action) {
  if (!web_.complete) {
    SetErrorString(-4, IDS_CA_NO_MODULES);
    return 0;
  }
  CString answer;
  {
    Bstr id(signerId), key(signerKey);
    CallWeb(web_.queryState(id, key), answer);
  }
  Json::Value root;
  if (!GoxJsonParse(answer, root, FALSE)) {
    SetError(-4, Format("WebCAQueryState 1. Result JsonParse Error!! strRet:%s jsRoot:%s", static_cast<LPCSTR>(answer),
                        static_cast<LPCSTR>(CompactJson(root))));
    return 0;
  }
  CString jsRoot = CompactJson(root);
  CString errCode;
  // This call gives errCode as a string, so it is read as text and converted below, while the
  // other answers carry an integer.
  if (!GetJsonStringValue(*this, root, "errCode", errCode)) {
    SetError(-4, Format("WebCAQueryState 2. Result GetJsonStringValue Error!! strValue:%s jsRoot:%s",
                        static_cast<LPCSTR>(errCode), static_cast<LPCSTR>(jsRoot)));
    return 0;
  }
  if (!GetJsonStringValue(*this, root, "suggestAction", action)) {
    SetError(-4, Format("WebCAQueryState 3. Result GetJsonStringValue Error!!, json name:%s WebAction:%s jsRoot:%s",
                        "suggestAction", static_cast<LPCSTR>(action), static_cast<LPCSTR>(jsRoot)));
    return 0;
  }
  if (!GetJsonBooleanValue(*this, root, "isCertExist", certExists)) {
    SetError(-4, Format("WebCAQueryState 4. Result GetJsonBooleanValue Error!!, json name:%s  bValue:%d jsRoot:%s",
                        "isCertExist", certExists ? 1 : 0, static_cast<LPCSTR>(jsRoot)));
    return 0;
  }
  // Removes errors left by earlier calls, so the record now describes this answer alone.
  ClearError();
  lastErrorCode_ = std::atoi(errCode);
  if (lastErrorCode_ != 0) SetWebCAErrorText();
  return 1;
}

int CCABackend::SelectSigner(LPCSTR signerKey, LPCSTR signerId, CString& serial) {
  if (!web_.complete) {
    SetErrorString(-4, IDS_CA_NO_MODULES);
    return 0;
  }
  return ReadWebField(SelectSignerAnswer(signerKey, signerId), "SelectSignerEx", "sn", serial) ? 1 : 0;
}

int CCABackend::SignPkcs7Web(LPCSTR data, CString& signature) {
  CString answer;
  {
    Bstr text(data);
    CallWeb(web_.signPkcs7(text, 0), answer);
  }
  return ReadWebField(answer, "SignPkcs7", "signature", signature) ? 1 : 0;
}

// Returns the raw JSON, because its two users need different parts: SelectSigner wants the serial
// number, QueryCertState the end of validity too.
CString CCABackend::SelectSignerAnswer(LPCSTR signerKey, LPCSTR signerId) {
  CString answer;
  Bstr key(signerKey), id(signerId);
  CallWeb(web_.selectSigner(key, id, nullptr, 12), answer);
  return answer;
}

// Succeeds only for readable JSON with an integer errCode of 0. The parsed root stays with the
// caller, who reads further members from it.
bool CCABackend::ReadWebAnswer(const CString& answer, const char* call, Json::Value& root) {
  if (!GoxJsonParse(answer, root, FALSE)) {
    SetError(-4, Format("%s Result JSON Parser Error!!", call));
    return false;
  }
  int code = 0;
  if (!GetJsonIntValue(*this, root, "errCode", code)) {
    SetError(-4, Format("%s Json parse Error, json name: errCode", call));
    return false;
  }
  // Has to be stored before SetWebCAErrorText, which takes the code from here.
  lastErrorCode_ = code;
  if (code != 0) {
    SetWebCAErrorText();
    return false;
  }
  return true;
}

bool CCABackend::ReadWebField(const CString& answer, const char* call, const char* field, CString& value) {
  Json::Value root;
  if (!ReadWebAnswer(answer, call, root)) return false;
  if (!GetJsonStringValue(*this, root, field, value)) {
    SetError(-4, Format("%s Json parse Error, json name: %s", call, field));
    return false;
  }
  return true;
}

void CCABackend::SetWebCAErrorText() {
  // The code is kept in a local because SetError replaces it with -4; afterwards the component's
  // code is found only in the text, as in "(5013)". A second call would therefore work on -4.
  int code = lastErrorCode_;
  UINT id = IDS_CA_NOT_YET_VALID;
  switch (code) {
    case 5001: id = IDS_CA_NO_COMPONENT; break;
    case 5011: id = IDS_CA_BASE64; break;
    case 5013: id = IDS_CA_EXPIRED; break;
    case 5061: id = IDS_CA_SIGN_FAILED; break;
    case 5067: id = IDS_CA_NOT_SELECTED; break;
    case 5071:
    case 5112: id = IDS_CA_BAD_PIN; break;
    default: break;
  }
  SetError(-4, Format("%s(%d)", static_cast<LPCSTR>(CAString(id)), code));
}

// ---- Certificate state ---------------------------------------------------------------------

int CCABackend::QueryCertState(LPCSTR signerId, LPCSTR signerKey, int days, bool* failed) {
  if (failed) *failed = false;
  auto fail = [&] {
    if (failed) *failed = true;
    return 0;
  };
  // Emptied first, so a failed query cannot show the serial number or expiry of an earlier signer.
  certSerial_.Empty();
  certExpiry_.Empty();
  std::string id = signerId ? signerId : "";
  bool exists = false;
  CString action;
  // A state that could not be learnt is a failure, never a valid certificate.
  if (!QueryWebCAState(signerId, signerKey, exists, action)) return fail();
  // A renewal is only noted; the present certificate is still read below, since it may be valid
  // for some days yet.
  if (EqualsNoCase(action, "Renew")) {
    pendingActions_[id] = "RenewCert";
  } else if (EqualsNoCase(action, "Apply")) {
    pendingActions_[id] = "ApplyCert";
    // The lookup must run first: it empties the serial number and expiry and clears the error
    // record. The check then decides the state and writes the expiry again with the time of day.
    LookupStoreCertificate(signerId);
    int state = CheckStoreCertificate(signerId, days);
    // A valid certificate in the store sends this signer to the signing component. Any other state
    // leaves the map as it was.
    if (state == 1 || state == -1) webCASigners_[id] = false;
    return state;
  }
  webCASigners_[id] = true;
  Json::Value root;
  if (!ReadWebAnswer(SelectSignerAnswer(signerKey, signerId), "SelectSignerEx", root)) return fail();
  CString nta;
  if (!GetJsonStringValue(*this, root, "nta", nta)) return fail();
  if (nta.IsEmpty()) return 0;
  CString sn;
  // A missing serial number is no failure and records no error; only the end of validity is
  // required.
  if (root["sn"].isString()) sn = root["sn"].asString().c_str();
  certSerial_ = sn;
  struct tm tm {};
  std::string digits = static_cast<LPCSTR>(nta);
  // The fixed positions read below are only meaningful for exactly 14 digits.
  if (digits.size() != 14 || digits.find_first_not_of("0123456789") != std::string::npos) {
    SetError(-4, Format("SelectSignerEx Json parse Error, json name: %s", "nta"));
    return fail();
  }
  auto num = [&](size_t at, size_t n) { return std::atoi(digits.substr(at, n).c_str()); };
  // Years count from 1900 and months from 0, so "2030" becomes 130 and "07" becomes 6.
  tm.tm_year = num(0, 4) - 1900;
  tm.tm_mon = num(4, 2) - 1;
  tm.tm_mday = num(6, 2);
  tm.tm_hour = num(8, 2);
  tm.tm_min = num(10, 2);
  tm.tm_sec = num(12, 2);
  // Lets mktime find out whether daylight saving time applies; it also normalises the fields that
  // strftime prints next.
  tm.tm_isdst = -1;
  time_t end = std::mktime(&tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  certExpiry_ = text;
  time_t now = std::time(nullptr);
  time_t horizon = now + static_cast<time_t>(days) * 86400;
  // With 30 days asked, an end 40 days away gives 1 and one 10 days away gives -1. The test
  // against now keeps an expired certificate out of the -1 case, so it falls through to -2.
  if (horizon < end) return 1;
  if (horizon > end && end > now) return -1;
  if (now > end) return -2;
  return 0;
}

namespace {

unsigned long long FileTimeValue(const FILETIME& f) {
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
  return static_cast<unsigned long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime;
}

// A FILETIME counts 100-nanosecond steps from 1601, and 11644473600 is the number of seconds from
// then to 1970: the value 116444736000000000 gives 0.
time_t FileTimeToUnix(const FILETIME& f) {
  return static_cast<time_t>(FileTimeValue(f) / 10000000ULL) - static_cast<time_t>(11644473600LL);
}

// 2001-04-20 16:50:00, the start of the latest end of validity.
time_t EarliestEnd() {
  struct tm tm {};
  tm.tm_year = 101;
  tm.tm_mon = 3;
  tm.tm_mday = 20;
  tm.tm_hour = 16;
  tm.tm_min = 50;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

CString SerialHex(const CRYPT_INTEGER_BLOB& serial) {
  std::string hex;
  char two[3];
  // The blob holds the lowest byte first, so it is read from its end: the bytes 01 02 give "0201".
  // An empty blob gives an empty text.
  for (DWORD i = serial.cbData; i-- > 0;) {
    std::snprintf(two, sizeof two, "%02x", serial.pbData[i]);
    hex += two;
  }
  return CString(hex.c_str());
}

}  // namespace

// Goes through all matching certificates and keeps the best state: valid (1) beats expired (-2),
// which beats none (0). The lookup form reduces this to 1 or 0 and writes the expiry as a date
// only.
int CCABackend::ScanStore(LPCSTR subjectText, bool requireRA, int days, bool lookupForm) {
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  if (!store) return lookupForm ? 0 : -99;
  int state = 0;
  time_t latest = EarliestEnd();
  PCCERT_CONTEXT ctx = nullptr;
  // Each call frees the context passed in and returns the next match, so "continue" leaks nothing.
  // Leaving the loop early would require freeing the context by hand.
  while ((ctx = CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A,
                                           subjectText, ctx))) {
    if (requireRA) {
      char name[1024] = {};
      CertNameToStrA(X509_ASN_ENCODING, &ctx->pCertInfo->Subject, CERT_X500_NAME_STR, name, sizeof name);
      if (!std::strstr(name, "RA-Holm")) continue;
    }
    // A revoked certificate counts as absent on every path that reads the state, as the
    // authority's components treat it.
    PVOID one[] = {const_cast<CERT_CONTEXT*>(ctx)};
    CERT_REVOCATION_STATUS revocation{sizeof revocation, 0, 0, 0, FALSE, 0};
    // The call can also fail because the revocation state could not be determined. The error value
    // tells the cases apart, and only a certificate reported as revoked is skipped.
    if (!CertVerifyRevocation(X509_ASN_ENCODING, CERT_CONTEXT_REVOCATION_TYPE, 1, one, 0, nullptr, &revocation) &&
        revocation.dwError == CRYPT_E_REVOKED)
      continue;
    // The null time means now. The result is positive after the end of validity, 0 within it and
    // negative before its start; a certificate that is not valid yet leaves the state unchanged.
    LONG validity = CertVerifyTimeValidity(nullptr, ctx->pCertInfo);
    if (validity > 0) {
      if (state != 1) state = -2;
    } else if (validity == 0) {
      state = 1;
      time_t end = FileTimeToUnix(ctx->pCertInfo->NotAfter);
      // Among several valid certificates the one that ends last supplies both the expiry and the
      // serial number, whatever their order in the store.
      if (end > latest) {
        latest = end;
        struct tm tm {};
        localtime_r(&latest, &tm);
        char text[80];
        if (lookupForm) std::strftime(text, sizeof text, "%Y/%m/%d", &tm);
        else
          std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        certExpiry_ = text;
        certSerial_ = SerialHex(ctx->pCertInfo->SerialNumber);
      }
    }
  }
  CertCloseStore(store, 0);
  if (lookupForm) return state == 1 ? 1 : 0;
  // Compares the end minus the warning days with now: with 10 days left and 30 asked, the result
  // lies 20 days in the past and gives -1.
  if (state == 1) return latest - static_cast<time_t>(days) * 86400 < std::time(nullptr) ? -1 : 1;
  return state;
}

int CCABackend::CheckStoreCertificate(LPCSTR signerId, int days) {
  if (Empty(signerId)) {
    SetErrorString(-4, IDS_CA_BAD_SIGNER_ID);
    return 0;
  }
  // Accepts only subjects that also name the registration authority, which the lookup below does
  // not demand.
  return ScanStore(signerId, true, days, false);
}

int CCABackend::LookupStoreCertificate(LPCSTR signerId) {
  if (Empty(signerId)) {
    SetErrorString(-4, IDS_CA_BAD_SIGNER_ID);
    return 0;
  }
  // The result is ignored, since the store can be searched without the components; ClearError
  // below also removes any error this leaves.
  Init();
  certSerial_.Empty();
  certExpiry_.Empty();
  ClearError();
  // Searches for the id between a fixed prefix and suffix, so "A1" looks for "TWA11". The days
  // play no part in the lookup form.
  return ScanStore(Format("TW%s1", signerId), false, 0, true);
}
