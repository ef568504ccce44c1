// A separate browser window for a web page, driven for an owner: the window is shown and sent to
// an address, and the owner hears when the window's top-level document has loaded and when the
// user closed the window. The windows are the program's own browser windows, which live in a
// higher layer: the program installs their factory (SetBrowserWindowFactory).
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>

#include "platform/mfc/CString.h"
#include "platform/win32/winerror.h"
#include "platform/win32/wintypes.h"

class CBrowserWindowDriver;

class IBrowserWindowOwner {
 public:
  virtual ~IBrowserWindowOwner() = default;
  virtual void OnDocumentComplete(CBrowserWindowDriver* driver) = 0;
  virtual void OnQuit() = 0;
};

// One browser window as the driver sees it. Letting go of it leaves the window open.
class IBrowserWindow {
 public:
  virtual ~IBrowserWindow() = default;
  // Shows the window and sends it to the address; FALSE when it cannot go.
  virtual BOOL Navigate(const CString& url) = 0;
  // The address of the document shown.
  virtual CString GetUrl() const = 0;
  // Closes the window.
  virtual void Quit() = 0;
  // Runs script in the top-level document; FALSE when there is none.
  virtual BOOL RunScript(const CString& script) = 0;
};

struct CBrowserWindowEvents {
  // The top-level document finished loading (not a frame inside it), with its address.
  std::function<void(const CString& url)> documentComplete;
  // The user closed the window.
  std::function<void()> quit;
};

// Makes a new browser window whose events go to the given handlers; NULL when none can be made.
using BrowserWindowFactory = std::function<std::unique_ptr<IBrowserWindow>(const CBrowserWindowEvents& events)>;
void SetBrowserWindowFactory(BrowserWindowFactory factory);

class CBrowserWindowDriver {
 public:
  CBrowserWindowDriver() = default;
  ~CBrowserWindowDriver() { Close(FALSE); }
  CBrowserWindowDriver(const CBrowserWindowDriver&) = delete;
  CBrowserWindowDriver& operator=(const CBrowserWindowDriver&) = delete;

  void SetOwner(IBrowserWindowOwner* owner) { m_pOwner = owner; }
  // S_OK once a new window shows the address; E_INVALIDARG for an address that is not http or
  // https; E_FAIL when no window could be made or it could not go to the address.
  HRESULT Open(LPCSTR url);
  // Lets go of the window; with quit, a window that has not quit by itself is closed first.
  void Close(BOOL quit);
  BOOL IsOpen() const { return m_browser != nullptr; }
  IBrowserWindow* GetBrowser() const { return m_browser.get(); }
  int GetQuitFlag() const { return m_nQuit; }

 private:
  IBrowserWindowOwner* m_pOwner = nullptr;
  std::unique_ptr<IBrowserWindow> m_browser;
  int m_nQuit = 0;
};
