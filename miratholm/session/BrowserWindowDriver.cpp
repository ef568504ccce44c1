#include "miratholm/session/BrowserWindowDriver.h"

#include <strings.h>

#include <utility>

#include "miratholm/common/system/BrowserLauncher.h"

namespace {

BrowserWindowFactory& Factory() {
  static BrowserWindowFactory factory;
  return factory;
}

}  // namespace

void SetBrowserWindowFactory(BrowserWindowFactory factory) { Factory() = std::move(factory); }

HRESULT CBrowserWindowDriver::Open(LPCSTR url) {
  if (url == nullptr || !IsBrowserAddress(url) ||
      (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0))
    return E_INVALIDARG;
  if (!m_browser) {
    if (!Factory()) return E_FAIL;
    CBrowserWindowEvents events;
    // The owner may let go of the driver (and itself) from either call: nothing of the driver is
    // touched after it.
    events.documentComplete = [this](const CString&) {
      if (m_pOwner) m_pOwner->OnDocumentComplete(this);
    };
    events.quit = [this] {
      m_nQuit = 1;
      if (m_pOwner) m_pOwner->OnQuit();
    };
    m_browser = Factory()(events);
    if (!m_browser) return E_FAIL;
  }
  if (!m_browser->Navigate(url)) return E_FAIL;
  m_nQuit = 0;
  return S_OK;
}

void CBrowserWindowDriver::Close(BOOL quit) {
  if (!m_browser) return;
  if (quit && m_nQuit == 0) m_browser->Quit();
  m_browser.reset();
}
