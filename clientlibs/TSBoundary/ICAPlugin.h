// The certificate plug-in's interface and its one export, as the trade API obtains the plug-in
// (libcaholm.so, loaded by name) and the trade connection module calls it.
//
// Vocabulary. A signer is named by two texts: the signer id (the customer's id, which the
// certificate's subject carries) and the signer key (the secret that opens the signer's
// certificate; it is never logged or kept by the plug-in). Texts are narrow code-page bytes,
// NUL-terminated.
//
// Results. Operations return 1 or 0; on 0 the reason is in the plug-in's one error record per
// process, read with GetLastError on any object: code -1 for a missing component, a missing
// resource text or exhausted memory, -4 for every other failure (the certificate authority's own
// code then stands inside the text as "text(code)"), 0 for none.
//
// Ownership. GetCAPlugin hands out a new object with one reference; the caller releases it with
// Release. A signature that SignData or SignWithCallback returns is a NUL-terminated copy
// allocated with malloc: the caller owns it and frees it with free().
//
// Threads. The plug-in starts no threads and runs on its caller's. Each object has its own lock,
// held around SignWithCallback, Invoke and SignData; Init, GetLastError, ResetStrings and
// WebCAInfo take none. Every object works on the same back-end, which is not itself locked:
// callers that sign from several threads do so through one object.
//
// The slots are called by position, so their order is binding.
#pragma once

#include <cstddef>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// A certificate information request (WebCAInfo). The caller owns it and zero-fills it before use.
// A text written back into text1 or text2 is cut to at most 2048 bytes.
struct WebCAInfoRequest {
  int type;  // 0 stored text, 4 certificate state, 7 enrolment parameters, 8 enrolment request
  char text1[2049];
  char text2[2049];
  int value;  // number in and out
};
static_assert(sizeof(WebCAInfoRequest) == 4108, "certificate information request size");
static_assert(offsetof(WebCAInfoRequest, text2) == 2053 && offsetof(WebCAInfoRequest, value) == 4104,
              "certificate information request layout");

// WebCAInfo request kinds.
enum : int {
  CA_INFO_STORED_TEXT = 0,   // value 0: text2, when empty, gets the stored text; value 1: store text2
  CA_INFO_CERT_STATE = 4,    // text1 signer id, text2 signer key, value days -> value state,
                             // text1 serial number (hex), text2 end of validity
  CA_INFO_ENROL_PARAMS = 7,  // text1 "WebCAInfo", text2 "n=business#n=version#n=hash key number"
  CA_INFO_ENROL_REQUEST = 8, // text1 "signer id#return parameters#signer key",
                             // text2 "url prefix#function#int#int" -> value result, text1 query
};

// Certificate states (WebCAInfo type 4): 1 valid beyond the given days, -1 expires within them,
// -2 expired, 0 none found (or validity ends exactly at the horizon), -99 the store did not open.
// A state query that fails (no answer, an answer that does not parse, a refusal) is never a
// state: WebCAInfo then returns 0 with value 0 and the error record set.

// The caller's source of the text to sign (SignWithCallback). The plug-in calls slot 23 only;
// slots 0-22 are the source's own and are never called by the plug-in.
class ISignSource {
 public:
#define GOX_SIGN_SOURCE_SLOT(n) \
  virtual void SourceSlot##n() {}
  GOX_SIGN_SOURCE_SLOT(0) GOX_SIGN_SOURCE_SLOT(1) GOX_SIGN_SOURCE_SLOT(2) GOX_SIGN_SOURCE_SLOT(3)
  GOX_SIGN_SOURCE_SLOT(4) GOX_SIGN_SOURCE_SLOT(5) GOX_SIGN_SOURCE_SLOT(6) GOX_SIGN_SOURCE_SLOT(7)
  GOX_SIGN_SOURCE_SLOT(8) GOX_SIGN_SOURCE_SLOT(9) GOX_SIGN_SOURCE_SLOT(10) GOX_SIGN_SOURCE_SLOT(11)
  GOX_SIGN_SOURCE_SLOT(12) GOX_SIGN_SOURCE_SLOT(13) GOX_SIGN_SOURCE_SLOT(14) GOX_SIGN_SOURCE_SLOT(15)
  GOX_SIGN_SOURCE_SLOT(16) GOX_SIGN_SOURCE_SLOT(17) GOX_SIGN_SOURCE_SLOT(18) GOX_SIGN_SOURCE_SLOT(19)
  GOX_SIGN_SOURCE_SLOT(20) GOX_SIGN_SOURCE_SLOT(21) GOX_SIGN_SOURCE_SLOT(22)
#undef GOX_SIGN_SOURCE_SLOT
  // Slot 23: fills holder with the standard text to sign; nonzero on success.
  virtual BOOL GetStdSignString(CString* holder) = 0;

 protected:
  ~ISignSource() = default;
};

// {67B1FF9F-6F0A-4B01-A708-59A662F638F3}: the interface id QueryInterface answers besides IUnknown's.
inline constexpr GUID IID_ICAPlugin = {0x67B1FF9F, 0x6F0A, 0x4B01, {0xA7, 0x08, 0x59, 0xA6, 0x62, 0xF6, 0x38, 0xF3}};
// {00000000-0000-0000-C000-000000000046}
inline constexpr GUID IID_ICAPluginUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class ICAPlugin {
 public:
  // 0: S_OK with an added reference for IUnknown and IID_ICAPlugin; E_NOINTERFACE (out set to
  // null) for any other id; E_POINTER for a null out pointer.
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  // 1, 2: the new count; at 0 the object is destroyed.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // 3: readies the certificate authority's two components once per process (the argument, the
  // service's certificate data, is not read). 1 when both are ready.
  virtual BOOL Init(LPCSTR param) = 0;
  // 4: as SignData, with the text to sign taken from source->GetStdSignString(holder). A null
  // source gives 0 and records nothing.
  virtual BOOL SignWithCallback(LPCSTR signerId, LPCSTR signerKey, LPCSTR unused, ISignSource* source,
                                CString* holder, char** signature) = 0;
  // 5: does nothing; 0.
  virtual BOOL Invoke(LPCSTR a, LPCSTR b) = 0;
  // 6: signs data (PKCS#7, base64) with the signer's certificate. 1 with *signature set to a
  // malloc'd copy the caller frees; 0 with *signature untouched and the error record set.
  virtual BOOL SignData(LPCSTR signerId, LPCSTR signerKey, LPCSTR unused, LPCSTR data, char** signature) = 0;
  // 7: the error record (empty text and 0 when none); 1 when an error is recorded.
  virtual BOOL GetLastError(CString* text, int* code) = 0;
  // 8: no effect any other operation can observe.
  virtual void ResetStrings() = 0;
  // 9: the certificate information requests above; 1, or 0 for an unknown type, a type 7 whose
  // text1 is not "WebCAInfo" and a failed state query.
  virtual BOOL WebCAInfo(WebCAInfoRequest* request) = 0;

 protected:
  ~ICAPlugin() = default;
};

// The one export of libcaholm.so: a new object with one reference in *plugin and 1; 0 (and
// *plugin unchanged) for a null pointer or no memory.
extern "C" int GetCAPlugin(ICAPlugin** plugin);
typedef int (*PFN_GetCAPlugin)(ICAPlugin** plugin);
