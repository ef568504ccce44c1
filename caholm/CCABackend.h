// The plug-in's one back-end per process: the error record, the certificate authority's two
// components, and the signing, certificate-state and enrolment flows every plug-in object runs.
//
// Error record: every operation that fails leaves a code and a text; -1 for the failures whose
// text is one of the plug-in's string resources (1, 2, 5010), -4 for all others (the certificate
// authority's own code then stands in the text as "text(code)"). One record per process.
//
// Threads: the back-end is not locked. Plug-in objects sign under their own lock; the state query
// and the enrolment request run unlocked on the caller's thread, as the trade connection module
// calls them from the UI thread.
#pragma once

#include <map>
#include <string>

#include "caholm/CAComponents.h"
#include "clientlibs/TSBoundary/ICAPlugin.h"
#include "platform/mfc/CString.h"

namespace Json {
class Value;
}

class CCABackend {
 public:
  // The web component's entry points, once loaded.
  struct WebComponent {
    bool loaded = false;
    bool complete = false;  // all six entry points found
    PFN_initWeb initWeb = nullptr;
    PFN_WebCAQueryState queryState = nullptr;
    PFN_WebCAInvoke invoke = nullptr;
    PFN_selectSignerEx selectSigner = nullptr;
    PFN_signPkcs7 signPkcs7 = nullptr;
    PFN_signPkcs1 signPkcs1 = nullptr;
  };

  static CCABackend& Instance();

  // Loads the web component from the plug-in's own folder and creates the signing component,
  // each once per process. 1 when both are ready.
  int Init();

  int Sign(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, CString& signature);
  // Certificate state: 1 valid beyond days, -1 expires within them, -2 expired, 0 none; a query
  // that fails sets *failed (and the error record) and returns 0.
  int QueryCertState(LPCSTR signerId, LPCSTR signerKey, int days, bool* failed = nullptr);
  int WebCAInfo(WebCAInfoRequest* request);
  int StoreEnrolmentParams(LPCSTR text);
  int BuildEnrolmentRequest(LPCSTR text1, LPCSTR text2, CString& output);

  int CheckStoreCertificate(LPCSTR signerId, int days);
  int LookupStoreCertificate(LPCSTR signerId);

  void ClearError();
  void SetError(int code, const CString& text);
  void SetErrorString(int code, UINT stringId);
  int LastErrorCode() const { return lastErrorCode_; }
  const CString& LastErrorText() const { return lastErrorText_; }

  const CString& CertSerial() const { return certSerial_; }
  const CString& CertExpiry() const { return certExpiry_; }
  // For tests: the signer routing and the remembered enrolment actions.
  const std::map<std::string, bool>& WebCASigners() const { return webCASigners_; }
  const std::map<std::string, std::string>& PendingActions() const { return pendingActions_; }
  const std::map<int, std::string>& EnrolmentParams() const { return enrolmentParams_; }
  bool WebComponentLoaded() const { return web_.loaded; }
  bool SigningComponentCreated() const { return dispatch_ != nullptr; }
  // Where Init looks for the web component when the plug-in is linked into a test program
  // rather than loaded from its own file (empty: the plug-in's own folder).
  static void SetComponentFolderForTest(const std::string& folder);
  // Puts components in place of the loaded ones (a complete entry table, or an empty one for no
  // web component; a dispatch the back-end then holds a reference of), for tests that script the
  // components' answers.
  void UseComponentsForTest(const WebComponent& web, IDispatch* signing);
  // Forgets the signers, actions, parameters and texts (components stay): each test starts clean.
  void ResetForTest();

 private:
  CCABackend() = default;
  ~CCABackend();

  int SignWithWebCA(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, CString& signature);
  int SignWithComponent(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, CString& signature);
  int QueryWebCAState(LPCSTR signerId, LPCSTR signerKey, bool& certExists, CString& action);
  int SelectSigner(LPCSTR signerKey, LPCSTR signerId, CString& serial);
  int SignPkcs7Web(LPCSTR data, CString& signature);
  CString SelectSignerAnswer(LPCSTR signerKey, LPCSTR signerId);
  // Parses a web component's answer and its errCode; false (the error set, a non-zero code with
  // the component's own text) unless both are there and the code is 0.
  bool ReadWebAnswer(const CString& answer, const char* call, Json::Value& root);
  // A web component's step: its answer read as ReadWebAnswer does, then the string field;
  // false (the error set, "<call> Json parse Error, json name: <field>" for a missing field)
  // unless all are there.
  bool ReadWebField(const CString& answer, const char* call, const char* field, CString& value);
  void SetWebCAErrorText();
  int ScanStore(LPCSTR subjectText, bool requireRA, int days, bool lookupForm);

  // Component calls; false when the call could not be made.
  bool CallWeb(BSTR answer, CString& text);
  bool WebComponentReady() const { return web_.complete; }
  CString InvokeWeb(int a, int b, LPCSTR url);
  bool Dispatch(DISPID id, VARIANT* args, UINT count, VARIANT* result);
  int ComponentErrorCode();
  CString ComponentErrorMsg();

  WebComponent web_;
  IDispatch* dispatch_ = nullptr;

  CString lastErrorText_;
  int lastErrorCode_ = 0;
  CString certSerial_, certExpiry_;
  std::map<std::string, bool> webCASigners_;
  std::map<std::string, std::string> pendingActions_;
  std::map<int, std::string> enrolmentParams_;
  CString storedText_;
};
