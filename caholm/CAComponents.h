// The certificate authority's two components as the certificate plug-in calls them.
//
// Web component (library SecuComp.dll = libSecuComp.so, C entry points). Every text goes in as a
// BSTR of UTF-16 text; every answer is a new BSTR holding one JSON object, which the caller frees
// with SysFreeString. "errCode" 0 means success.
//   initWeb(business number, "TWCA")               -> {"errCode":0}; registers the signing component
//                                                     when it is not registered yet
//   WebCAQueryState(signer id, signer key)         -> {"errCode":"0", "suggestAction":"None"|"Renew"|"Apply",
//                                                      "isCertExist":bool}
//   selectSignerEx(signer key, signer id, NULL, 12) -> {"errCode":n, "sn":"hex serial", "nta":"YYYYMMDDhhmmss"}
//   signPkcs7(data, 0)                             -> {"errCode":n, "signature":"base64 PKCS#7 SignedData"}
//   WebCAInvoke(n, n, url)                          -> {"errCode":n, "errMsg":"..."}
//   signPkcs1(data, n)                             -> exported, never called by the plug-in
//
// Signing component HolmSecuritiesATL: an automation object of the same library (caholm/cacomp),
// created by the
// class id CLSID_HolmSecuritiesATL (registered by the library's DllRegisterServer) and called
// through IDispatch::Invoke with the dispatch ids below.
//
// Certificates are the signer's PKCS#12 files of the store "MY" (platform/crypto/wincert.h): the
// signer's certificate is the valid one whose subject contains the signer id and the registration
// authority's name "RA-Holm", and the signer key is the file's password (the signing component,
// given only the key, takes the first valid certificate the key opens). A certificate listed in the authority's revocation list (crl.pem in the
// store "CA") is revoked: the component treats it as absent.
//
// Error codes of both components: 5001 no component, 5011 unreadable data, 5013 the certificate
// has expired, 5061 the signature failed, 5067 no certificate was selected, 5071 wrong signer key,
// 5072 the certificate was revoked.
#pragma once

#include "platform/com/oleauto.h"

extern "C" {
typedef BSTR (*PFN_initWeb)(BSTR businessNo, BSTR authority);
typedef BSTR (*PFN_WebCAQueryState)(BSTR signerId, BSTR signerKey);
typedef BSTR (*PFN_WebCAInvoke)(int a, int b, BSTR url);
typedef BSTR (*PFN_selectSignerEx)(BSTR signerKey, BSTR signerId, BSTR reserved, int flags);
typedef BSTR (*PFN_signPkcs7)(BSTR data, int flags);
typedef BSTR (*PFN_signPkcs1)(BSTR data, int flags);
}

// {BE728D04-7C9B-4863-92DF-434104020000}
inline constexpr const char* CLSID_HolmSecuritiesATL_Text = "{BE728D04-7C9B-4863-92DF-434104020000}";

enum HolmSecuritiesDispId : DISPID {
  HOLMSEC_GetErrorCode = 2,     // () -> VT_I4
  HOLMSEC_GetErrorMsg = 3,      // () -> VT_BSTR
  HOLMSEC_SignPkcs7 = 75,       // (BSTR data, VT_I4 flags) -> VT_BSTR, empty on failure
  HOLMSEC_SelectSignerEx2 = 76, // (BSTR key, BSTR, BSTR, VT_I4, BSTR, VT_I4, VT_I4) -> VT_I4
};

enum : int {
  SECU_ERR_NO_COMPONENT = 5001,
  SECU_ERR_BAD_DATA = 5011,
  SECU_ERR_EXPIRED = 5013,
  SECU_ERR_SIGN_FAILED = 5061,
  SECU_ERR_NOT_SELECTED = 5067,
  SECU_ERR_BAD_KEY = 5071,
  SECU_ERR_REVOKED = 5072,
};
