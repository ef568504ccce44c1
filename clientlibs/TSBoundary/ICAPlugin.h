// The interface of a certificate plug-in, as the trade API obtains it by class id and the trade
// connection module uses it: initialise with the service's data, sign a text with a signer's
// certificate, answer certificate information requests, forget cached strings.
#pragma once

#include "platform/win32/wintypes.h"

// A certificate information request (4108 bytes, zeroed by the caller).
struct CA_WEB_INFO {
  int type;           // 0 identification string, 4 query the certificate state
  char text1[2049];
  char text2[2051];
  int value;          // input and result
};
static_assert(sizeof(CA_WEB_INFO) == 4108, "certificate information request size");

class ICAPlugin {
 public:
  virtual ULONG Release() = 0;
  virtual BOOL Init(const char* param) = 0;
  // Signs text with the signer's certificate; the signature (NUL-terminated, base64) goes into
  // signature (size bytes). FALSE when the signer has no certificate or the buffer is too small.
  virtual BOOL Sign(const char* signer, const char* signerKey, const char* text, char* signature, int size) = 0;
  virtual BOOL WebCAInfo(CA_WEB_INFO* info) = 0;
  virtual void ResetStrings() = 0;

 protected:
  ~ICAPlugin() = default;
};

// The one export of a certificate plug-in library.
extern "C" int GetCAPlugin(const char* clsid, ICAPlugin** plugin);
typedef int (*PFN_GetCAPlugin)(const char* clsid, ICAPlugin** plugin);
