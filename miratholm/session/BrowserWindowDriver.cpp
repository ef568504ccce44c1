#include "miratholm/session/BrowserWindowDriver.h"

#include <strings.h>

#include "miratholm/common/system/BrowserLauncher.h"

HRESULT CBrowserWindowDriver::Open(LPCSTR url) {
  if (url == nullptr || !IsBrowserAddress(url) ||
      (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0))
    return E_INVALIDARG;
  if (!OpenUrlInBrowser(url)) return E_FAIL;
  m_bOpen = TRUE;
  m_nQuit = 0;
  return S_OK;
}

void CBrowserWindowDriver::Close(BOOL) { m_bOpen = FALSE; }
