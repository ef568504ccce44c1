// The plug-in object that GetCAPlugin hands out: reference-counted, with a lock of its own
// around the signing slots, working on the process's one back-end.
#pragma once

#include "clientlibs/TSBoundary/ICAPlugin.h"
#include "platform/mfc/CSyncObject.h"

class CCAPlugin final : public ICAPlugin {
 public:
  CCAPlugin() = default;
  HRESULT QueryInterface(const GUID& iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  BOOL Init(LPCSTR param) override;
  BOOL SignWithCallback(LPCSTR signerId, LPCSTR signerKey, LPCSTR unused, ISignSource* source, CString* holder,
                        char** signature) override;
  BOOL Invoke(LPCSTR a, LPCSTR b) override;
  BOOL SignData(LPCSTR signerId, LPCSTR signerKey, LPCSTR unused, LPCSTR data, char** signature) override;
  BOOL GetLastError(CString* text, int* code) override;
  void ResetStrings() override;
  BOOL WebCAInfo(WebCAInfoRequest* request) override;

 private:
  ~CCAPlugin() = default;
  // Signs under the caller's lock; stores the malloc'd copy.
  BOOL SignLocked(LPCSTR signerId, LPCSTR signerKey, LPCSTR data, char** signature);

  LONG refs_ = 0;
  CCriticalSection lock_;
};
