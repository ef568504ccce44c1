// A separate browser window for a web page: the page opens in the user's own browser through
// the program's browser helpers (the address as one argument, http and https only). That
// browser is outside the program, so it reports no document-complete or quit events: the owner
// hears only what the program itself knows, and Close never closes the user's browser.
#pragma once
#include "platform/win32/winerror.h"
#include "platform/win32/wintypes.h"

class CBrowserWindowDriver;

class IBrowserWindowOwner {
 public:
  virtual ~IBrowserWindowOwner() = default;
  virtual void OnDocumentComplete(CBrowserWindowDriver* driver) = 0;
  virtual void OnQuit() = 0;
};

class CBrowserWindowDriver {
 public:
  CBrowserWindowDriver() = default;
  ~CBrowserWindowDriver() { Close(FALSE); }
  CBrowserWindowDriver(const CBrowserWindowDriver&) = delete;
  CBrowserWindowDriver& operator=(const CBrowserWindowDriver&) = delete;

  void SetOwner(IBrowserWindowOwner* owner) { m_pOwner = owner; }
  // S_OK once the browser has the address; E_INVALIDARG for an address that is not http or
  // https; E_FAIL when no browser could be started.
  HRESULT Open(LPCSTR url);
  // Forgets the window; the user's browser stays as it is.
  void Close(BOOL quit);
  BOOL IsOpen() const { return m_bOpen; }
  int GetQuitFlag() const { return m_nQuit; }

 private:
  IBrowserWindowOwner* m_pOwner = nullptr;
  BOOL m_bOpen = FALSE;
  int m_nQuit = 0;
};
