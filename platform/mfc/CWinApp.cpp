/*
 * Runs the application: start-up, the message loop with its idle work, message boxes, the wait
 * cursor, and settings kept in the registry or an INI file. The CWinApp constructor registers the
 * object in a global, so one must exist before AfxWinMain, which fills in its handles and names,
 * calls InitInstance and enters Run. The loop keeps the current message in the thread state, where
 * idle detection and ExitInstance read it again. Document work is reached through an optional
 * table of functions, so each use checks for its absence.
 */
#include "platform/mfc/CWinApp.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/AfxWinState.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/modules.h"
#include "platform/win32/profile.h"
#include "platform/win32/registry.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/threads.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

// Reads a command target's message map for the framework's own dispatching.
struct AfxMsgMapAccess {
  static const AFX_MSGMAP* Map(const CCmdTarget* p) { return p->GetMessageMap(); }
};

namespace {

// Read from any thread through AfxGetApp. Constructing another application object replaces the
// pointer.
std::atomic<CWinApp*> g_pApp{nullptr};
std::atomic<const AFX_APP_DOCUMENTS*> g_documents{nullptr};
// Null means that no module was chosen, and AfxGetResourceHandle then falls back to the instance
// handle.
std::atomic<HINSTANCE> g_hInstResource{nullptr};

// The copy comes from malloc, so it must be released with FreeString and not with delete. Null
// stays null, which the callers use to mean "not set".
char* DupString(LPCTSTR s) { return s != nullptr ? ::strdup(s) : nullptr; }
void FreeString(LPCTSTR& s) {
  std::free(const_cast<char*>(s));
  s = nullptr;
}

int AfxThreadRun(CWinThread* pThread);

int ReportErrorBox(LPCSTR lpszText, UINT nType) { return AfxMessageBox(lpszText, nType); }

// The application object brings the framework's message loop to user-interface threads and its
// message box to exceptions, for as long as it lives.
void InstallFrameworkProcs() {
  AfxSetThreadRunProc(&AfxThreadRun);
  AfxSetReportErrorProc(&ReportErrorBox);
}
void RemoveFrameworkProcs() {
  AfxSetThreadRunProc(nullptr);
  AfxSetReportErrorProc(nullptr);
}

// For threads other than the application the framework's own idle and pre-translation run
// after the thread object's (which, left as they are, do nothing).
BOOL ThreadIdle(CWinThread* pThread, LONG lCount) {
  BOOL bMore = pThread->OnIdle(lCount);
  // The application is left out because CWinApp::OnIdle already calls AfxThreadIdle, and the work
  // would be done twice. The call stands to the left of || so that it runs even when OnIdle has
  // already asked for more.
  if (!pThread->IsKindOf(RUNTIME_CLASS(CWinApp))) bMore = AfxThreadIdle(pThread, lCount) || bMore;
  return bMore;
}

BOOL PreTranslate(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  // A thread without a thread object still gets the window-level translation.
  if (pThread == nullptr) return AfxThreadPreTranslate(nullptr, pMsg);
  if (pThread->PreTranslateMessage(pMsg)) return TRUE;
  // CWinApp::PreTranslateMessage makes this call itself, so the application is excluded here too.
  if (!pThread->IsKindOf(RUNTIME_CLASS(CWinApp))) return AfxThreadPreTranslate(pThread, pMsg);
  return FALSE;
}

int RunMessageLoop(CWinThread* pThread) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return pThread->ExitInstance();
  // Starts TRUE so that idle work is done once before the first wait for a message.
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    // Idle work while nothing waits; it ends when OnIdle wants no more.
    while (bIdle && !::PeekMessageA(&s->msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      // With default handlers the first pass (count 0) updates the command UI and asks for more;
      // the second (count 1) deletes temporary objects and returns FALSE, which ends the idle work
      // until a message sets bIdle again.
      if (!ThreadIdle(pThread, lIdleCount++)) bIdle = FALSE;
    }
    do {
      // When no message waits, this call blocks, so the thread uses no time once idle work is
      // over. The inner loop empties the queue before idle work gets another turn.
      if (!AfxPumpMessage()) return pThread->ExitInstance();
      if (AfxIsIdleMessage(&s->msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&s->msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

// The message loop of a user-interface thread (CWinThread::Run).
int AfxThreadRun(CWinThread* pThread) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return pThread->ExitInstance();
  // The previous thread object is put back afterwards, so a loop run inside another leaves the
  // outer one's state intact.
  CWinThread* pOuter = s->pThread;
  s->pThread = pThread;
  int nResult = RunMessageLoop(pThread);
  s->pThread = pOuter;
  return nResult;
}

// The top-level window above hWnd (through parents and owners).
HWND TopLevelOf(HWND hWnd) {
  for (;;) {
    // A child window leads to its parent, any other window to its owner. A button in a dialog
    // owned by the main frame thus goes button, dialog, main frame, and stops there because the
    // frame has no owner.
    HWND up = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : ::GetWindow(hWnd, GW_OWNER);
    if (up == nullptr) return hWnd;
    hWnd = up;
  }
}

int ShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nType);
}

int MessageBoxFor(CWinApp* pApp, LPCTSTR lpszPrompt, UINT nType) {
  // The box is owned by the active top-level window of the program, which it disables while it
  // is up; it always carries an icon (exclamation for OK boxes, question for yes/no).
  HWND hWndTop = nullptr;
  CWnd* pOwner = CWnd::GetSafeOwner(nullptr, &hWndTop);
  HWND hWnd = pOwner != nullptr ? pOwner->m_hWnd : nullptr;
  if (hWnd != hWndTop && hWnd != nullptr) ::EnableWindow(hWnd, TRUE);
  // An icon given by the caller is kept. MB_YESNO (0x4) without one becomes 0x24 with the question
  // icon, while other kinds, such as MB_RETRYCANCEL, get no icon added.
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  // A null caption lets MessageBoxA show its own default title.
  LPCTSTR caption = pApp != nullptr ? pApp->m_pszAppName : nullptr;
  int nResult = ShowMessageBox(hWnd, lpszPrompt, caption, nType);
  // GetSafeOwner gives back in hWndTop the window it disabled. Without this call that window would
  // take no input after the box closes.
  if (hWndTop != nullptr) ::EnableWindow(hWndTop, TRUE);
  return nResult;
}

}  // namespace

// ---- The application object -------------------------------------------------------------------

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(DupString(lpszAppName)),
      m_pszRegistryKey(nullptr),
      m_pszExeName(nullptr),
      m_pszProfileName(nullptr),
      m_pszHelpFilePath(nullptr),
      m_hDevMode(nullptr),
      m_hDevNames(nullptr),
      m_nWaitCursorCount(0),
      m_hcurWaitCursorRestore(nullptr) {
  // AfxGetThread compares this ID with the calling thread's when the thread state names no thread
  // object, so the application must be constructed on the thread that will run it.
  m_nThreadID = ::GetCurrentThreadId();
  m_bAutoDelete = FALSE;  // the application object is not the thread's to delete
  g_pApp.store(this);
  if (AfxThreadState* s = AfxGetThreadState()) s->pThread = this;
  InstallFrameworkProcs();
}

CWinApp::~CWinApp() {
  // Templates go first, while the names and the global application pointer are still in place for
  // code that runs during their deletion.
  if (const AFX_APP_DOCUMENTS* d = g_documents.load(); d != nullptr && d->pfnDeleteTemplates != nullptr)
    d->pfnDeleteTemplates(this);
  FreeString(m_pszAppName);
  FreeString(m_pszRegistryKey);
  FreeString(m_pszExeName);
  FreeString(m_pszProfileName);
  FreeString(m_pszHelpFilePath);
  // A failed exchange overwrites its first argument, so a copy of this is passed. The hooks are
  // removed just when this object is still the registered one; a newer application keeps its own.
  CWinApp* self = this;
  if (g_pApp.compare_exchange_strong(self, nullptr)) RemoveFrameworkProcs();
  if (AfxThreadState* s = AfxGetThreadState()) {
    if (s->pThread == this) s->pThread = nullptr;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  // Without a main window nothing could ever end the loop.
  if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);
  return AfxThreadRun(this);
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  if (CWinThread::PreTranslateMessage(pMsg)) return TRUE;
  return AfxThreadPreTranslate(this, pMsg);
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // The base result is dropped: whether another pass is wanted is decided by AfxThreadIdle. The
  // documents' idle function runs on the first pass of each idle period.
  CWinThread::OnIdle(lCount);
  BOOL bMore = AfxThreadIdle(this, lCount);
  if (lCount <= 0) {
    const AFX_APP_DOCUMENTS* d = g_documents.load();
    if (d != nullptr && d->pfnOnIdle != nullptr) d->pfnOnIdle(this);
  }
  return bMore;
}

int CWinApp::ExitInstance() {
  AfxThreadState* s = AfxGetThreadState();
  // AfxPumpMessage leaves WM_QUIT in msgCur, so AfxPostQuitMessage(3) makes this return 3. If the
  // last message was not WM_QUIT, as when InitInstance fails before any loop, the code is 0.
  return s != nullptr && s->msgCur.message == WM_QUIT ? (int)s->msgCur.wParam : 0;
}

// The pointer itself is stored, so the table must outlive the application object, whose destructor
// still uses it.
void AFXAPI AfxSetAppDocuments(const AFX_APP_DOCUMENTS* pDocuments) { g_documents.store(pDocuments); }

BOOL CWinApp::SaveAllModified() {
  const AFX_APP_DOCUMENTS* d = g_documents.load();
  // Without document support there is nothing to ask about, and TRUE lets the caller go on.
  return d != nullptr && d->pfnSaveAllModified != nullptr ? d->pfnSaveAllModified(this) : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  const AFX_APP_DOCUMENTS* d = g_documents.load();
  if (d != nullptr && d->pfnCloseAllDocuments != nullptr) d->pfnCloseAllDocuments(this, bEndSession);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  if (CWnd* pMainWnd = AfxGetMainWnd()) pMainWnd->WinHelp(dwData, nCmd);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) { return MessageBoxFor(this, lpszPrompt, nType); }

void CWinApp::DoWaitCursor(int nCode) {
  // The code is 1 to begin, -1 to end and 0 to show the wait cursor again while it is in force.
  // For two nested begins and ends the count goes 1, 2, 1, 0, and the earlier cursor comes back at
  // the last step.
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount > 0) {
    HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // Saved at the outermost begin alone; at a nested one the previous cursor is already the wait
    // cursor.
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = hcurPrev;
  } else {
    // An end without a begin must not leave the count negative, or the next begin would not show
    // the wait cursor.
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}

void CWinApp::HideApplication() {
  if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return;
  m_pMainWnd->ShowWindow(SW_HIDE);
  m_pMainWnd->ShowOwnedPopups(FALSE);
  // At the bottom of the z-order nothing activates it again on its way out.
  m_pMainWnd->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWinApp::OnAppExit() {
  // Goes through the main window's own WM_CLOSE handling instead of quitting the loop directly, so
  // that the window can still refuse. SendMessage returns after that handling is done.
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

// The wait cursor of every command target is the application's.
void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(0);
}

// ---- Resources --------------------------------------------------------------------------------

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  // Takes the cursor from the program's resource module. The standard and OEM variants below pass
  // a null module, which selects the cursors and icons built into the system.
  return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCEA(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(nIDCursor)); }
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEA(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
HICON CWinApp::LoadOEMIcon(UINT nIDIcon) const { return ::LoadIconA(nullptr, MAKEINTRESOURCEA(nIDIcon)); }

// ---- Profile ----------------------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  // A non-null registry key is the switch for all the profile functions: from here on they use the
  // registry instead of the INI file. Settings written earlier are not carried over.
  FreeString(m_pszRegistryKey);
  m_pszRegistryKey = DupString(lpszRegistryKey != nullptr ? lpszRegistryKey : "");
  // Under the registry the profile is named after the application.
  FreeString(m_pszProfileName);
  // Falls back to the executable's name. AfxWinInit sets both names where they are missing, so
  // calling this from InitInstance finds them ready.
  m_pszProfileName = DupString(m_pszAppName != nullptr ? m_pszAppName : (m_pszExeName != nullptr ? m_pszExeName : ""));
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey() {
  // Null tells the callers that there is no registry profile or that a key could not be opened.
  if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
  HKEY hSoftKey = nullptr, hCompanyKey = nullptr, hAppKey = nullptr;
  DWORD dw;
  // Walks down HKEY_CURRENT_USER\Software, the registry key and the profile name, closing the
  // upper handles on the way. RegCreateKeyExA opens a key that exists and creates one that does
  // not, so merely reading a setting can create its keys. The caller must close the handle
  // returned.
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                        nullptr, &hSoftKey, &dw) == ERROR_SUCCESS) {
    if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                          nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
      if (::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE | KEY_READ, nullptr, &hAppKey, &dw) != ERROR_SUCCESS)
        hAppKey = nullptr;
      ::RegCloseKey(hCompanyKey);
    }
    ::RegCloseKey(hSoftKey);
  }
  return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  if (lpszSection == nullptr) return nullptr;
  // The application key is needed just to reach the section and is closed before returning; the
  // section's handle is the caller's to close.
  HKEY hAppKey = GetAppRegistryKey();
  if (hAppKey == nullptr) return nullptr;
  HKEY hSectionKey = nullptr;
  DWORD dw;
  if (::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                        &hSectionKey, &dw) != ERROR_SUCCESS)
    hSectionKey = nullptr;
  ::RegCloseKey(hAppKey);
  return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey != nullptr) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return (UINT)nDefault;
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
    ::RegCloseKey(hSecKey);
    // A value of another type or size is treated as missing. A negative number survives the trip:
    // -1 is stored as 0xFFFFFFFF and is -1 again once the caller converts the result to int.
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return (UINT)dwValue;
    return (UINT)nDefault;
  }
  return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey != nullptr) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    DWORD dw = (DWORD)nValue;
    LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dw, sizeof(dw));
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
  }
  // The longest text, "-2147483648", takes 11 characters and a terminator, so 16 bytes are enough.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", nValue);
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  if (m_pszRegistryKey != nullptr) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return CString(lpszDefault);
    CString strValue;
    DWORD dwType = 0, dwCount = 0;
    // Called without a buffer, this gives the type and the size in bytes; a second call fetches
    // the text.
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
      // Registry text need not be stored with a terminator, so one spare zero byte is kept behind
      // it. The length is then taken up to the first zero. If the value grows between the two
      // calls, the second fails and the default is returned.
      std::vector<char> buf(dwCount + 1, '\0');
      DWORD cb = dwCount;
      lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)buf.data(), &cb);
      if (lResult == ERROR_SUCCESS) strValue = CString(buf.data(), (int)::strnlen(buf.data(), cb));
    } else if (lResult == ERROR_SUCCESS) {
      lResult = ERROR_INVALID_DATA;  // a number or bytes under the name is not the text asked for
    }
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS ? strValue : CString(lpszDefault);
  }
  const char* def = lpszDefault != nullptr ? lpszDefault : "";
  std::vector<char> buf(4096);
  for (;;) {
    DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, def, buf.data(), (DWORD)buf.size(), m_pszProfileName);
    // A result of size minus one means the text may have been cut. With 4096 bytes, a return of
    // 4095 leads to another try with 16384, and so on up to 1048576 bytes, where whatever was read
    // is returned. A text that just fits also costs one more round.
    if (n + 1 < buf.size() || buf.size() >= (1u << 20)) return CString(buf.data(), (int)n);
    buf.resize(buf.size() * 4);
  }
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (m_pszRegistryKey != nullptr) {
    LONG lResult;
    // A null entry deletes the whole section and a null value deletes the one entry, the same
    // convention WritePrivateProfileStringA follows for INI files. RegDeleteKeyA refuses a key
    // that has subkeys, and deleting something that does not exist gives FALSE.
    if (lpszEntry == nullptr) {
      HKEY hAppKey = GetAppRegistryKey();
      if (hAppKey == nullptr) return FALSE;
      lResult = ::RegDeleteKeyA(hAppKey, lpszSection);
      ::RegCloseKey(hAppKey);
    } else if (lpszValue == nullptr) {
      HKEY hSecKey = GetSectionKey(lpszSection);
      if (hSecKey == nullptr) return FALSE;
      lResult = ::RegDeleteValueA(hSecKey, lpszEntry);
      ::RegCloseKey(hSecKey);
    } else {
      HKEY hSecKey = GetSectionKey(lpszSection);
      if (hSecKey == nullptr) return FALSE;
      // The size includes the terminating zero, as REG_SZ data should.
      lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                 (DWORD)(std::strlen(lpszValue) + 1));
      ::RegCloseKey(hSecKey);
    }
    return lResult == ERROR_SUCCESS;
  }
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  // The outputs are cleared before anything can fail, so the caller never sees stale values. On
  // success *ppData is an array made with new[], which the caller must release with delete[].
  if (ppData == nullptr || pBytes == nullptr) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  if (m_pszRegistryKey != nullptr) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    DWORD dwType = 0, dwCount = 0;
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY) {
      // An empty value still succeeds, with a one-byte buffer and a reported size of 0.
      auto* data = new BYTE[dwCount > 0 ? dwCount : 1];
      DWORD cb = dwCount;
      lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, data, &cb);
      if (lResult == ERROR_SUCCESS) {
        *ppData = data;
        *pBytes = (UINT)cb;
      } else {
        delete[] data;
      }
    } else if (lResult == ERROR_SUCCESS) {
      // The query succeeded but the value is not binary, so the result is turned into a failure.
      lResult = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
  }
  // In an INI file the bytes are written as letters 'A'..'P', low nibble first.
  CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
  int nLen = str.GetLength();
  // Each byte takes two letters, so an odd length cannot be valid. A missing entry arrives as
  // empty text and is refused here too.
  if (nLen == 0 || (nLen % 2) != 0) return FALSE;
  const char* p = str;
  for (int i = 0; i < nLen; ++i) {
    if (p[i] < 'A' || p[i] > 'P') return FALSE;  // not ours: refuse rather than invent bytes
  }
  UINT n = (UINT)(nLen / 2);
  auto* data = new BYTE[n];
  // The second letter of each pair is the high nibble: "KD" gives 3 << 4 | 10, which is 0x3A.
  for (UINT i = 0; i < n; ++i) data[i] = (BYTE)(((p[2 * i + 1] - 'A') << 4) | (p[2 * i] - 'A'));
  *ppData = data;
  *pBytes = n;
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  if (m_pszRegistryKey != nullptr) {
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr) return FALSE;
    LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
  }
  // The reverse of the decoding in GetProfileBinary, and the two must stay in step. The byte 0x3A
  // has low nibble 10, written 'K', and high nibble 3, written 'D', so it is stored as "KD".
  std::string text(nBytes * 2, 'A');
  for (UINT i = 0; i < nBytes; ++i) {
    text[2 * i] = (char)((pData[i] & 0x0F) + 'A');
    text[2 * i + 1] = (char)(((pData[i] >> 4) & 0x0F) + 'A');
  }
  return WriteProfileString(lpszSection, lpszEntry, text.c_str());
}

// ---- The application and its threads ----------------------------------------------------------

CWinApp* AFXAPI AfxGetApp() { return g_pApp.load(); }

CWinThread* AFXAPI AfxGetThread() {
  AfxThreadState* s = AfxGetThreadState();
  // The thread state comes first because AfxThreadRun sets it to the object whose loop is running.
  // The application stands in just on its own thread; a worker without a thread object gets null.
  if (s != nullptr && s->pThread != nullptr) return s->pThread;
  CWinApp* pApp = g_pApp.load();
  if (pApp != nullptr && pApp->m_nThreadID == ::GetCurrentThreadId()) return pApp;
  return nullptr;
}

CWnd* AFXAPI AfxGetMainWnd() {
  if (CWinThread* pThread = AfxGetThread()) return pThread->GetMainWnd();
  // A thread without a thread object of its own (a worker) sees the application's main window.
  CWinApp* pApp = g_pApp.load();
  return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
  CWinApp* pApp = g_pApp.load();
  // Before AfxWinInit has run the member is still null, and the executable's module handle is
  // used.
  if (pApp != nullptr && pApp->m_hInstance != nullptr) return pApp->m_hInstance;
  return (HINSTANCE)::GetModuleHandleA(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
  HINSTANCE h = g_hInstResource.load();
  return h != nullptr ? h : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hInstResource.store(hInstResource); }

// Both arguments are ignored: a single module serves every lookup.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

LPCTSTR AFXAPI AfxGetAppName() {
  CWinApp* pApp = g_pApp.load();
  // The text belongs to the application object and is freed with it, so callers must not keep it
  // beyond that.
  return pApp != nullptr ? pApp->m_pszAppName : nullptr;
}

// ---- Start-up ---------------------------------------------------------------------------------

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  // Repeated here for a process that calls AfxWinInit without an application object; in that case
  // the hooks and the resource handle are all that is set up.
  InstallFrameworkProcs();
  if (hInstance == nullptr) hInstance = (HINSTANCE)::GetModuleHandleA(nullptr);
  // A resource module chosen before start-up is kept.
  if (g_hInstResource.load() == nullptr) AfxSetResourceHandle(hInstance);
  CWinApp* pApp = g_pApp.load();
  if (pApp == nullptr) return TRUE;
  pApp->m_hInstance = hInstance;
  pApp->m_lpCmdLine = lpCmdLine;
  pApp->m_nCmdShow = nCmdShow;
  if (AfxThreadState* s = AfxGetThreadState()) s->pThread = pApp;

  // The program's names: the executable's file name without folder or extension.
  char path[MAX_PATH] = "";
  DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A full buffer means the path was cut, and a cut name is not used at all. For C:\Tools\Demo.exe
  // the names become "Demo", "Demo.INI" and C:\Tools\Demo.HLP.
  std::string exe(path, n < MAX_PATH ? n : 0);
  size_t slash = exe.find_last_of("\\/");
  if (slash != std::string::npos) exe.erase(0, slash + 1);
  size_t dot = exe.rfind('.');
  // A dot in first place is part of the name and not the start of an extension.
  if (dot != std::string::npos && dot > 0) exe.erase(dot);
  // Names are filled in just where they are null, so those given to the constructor or set earlier
  // win.
  if (pApp->m_pszExeName == nullptr) pApp->m_pszExeName = DupString(exe.c_str());
  if (pApp->m_pszAppName == nullptr) {
    char buf[256];
    // The title from the string resources is preferred to the executable's name.
    if (::LoadStringA(hInstance, AFX_IDS_APP_TITLE, buf, (int)sizeof(buf)) > 0) pApp->m_pszAppName = DupString(buf);
    else pApp->m_pszAppName = DupString(exe.c_str());
  }
  if (pApp->m_pszProfileName == nullptr) pApp->m_pszProfileName = DupString((exe + ".INI").c_str());
  if (pApp->m_pszHelpFilePath == nullptr) {
    std::string help(path, n < MAX_PATH ? n : 0);
    size_t hdot = help.rfind('.');
    size_t hslash = help.find_last_of("\\/");
    // The dot counts as an extension just when it follows the last slash. In C:\v1.2\Demo the dot
    // is at 5 and the last slash at 7, so nothing is cut off.
    if (hdot != std::string::npos && (hslash == std::string::npos || hdot > hslash)) help.erase(hdot);
    pApp->m_pszHelpFilePath = DupString((help + ".HLP").c_str());
  }
  return TRUE;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  int nReturnCode = -1;
  CWinApp* pApp = AfxGetApp();
  // Returns -1 when no application object was constructed. Each way out of this function passes
  // through AfxWinTerm.
  if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) {
    AfxWinTerm();
    return nReturnCode;
  }
  if (!pApp->InitApplication()) {
    AfxWinTerm();
    return nReturnCode;
  }
  // A FALSE from InitInstance skips the loop. A main window it may have made is destroyed first,
  // and the exit code comes from ExitInstance.
  if (!pApp->InitInstance()) {
    if (pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
    nReturnCode = pApp->ExitInstance();
  } else {
    nReturnCode = pApp->Run();
  }
  AfxWinTerm();
  return nReturnCode;
}

void AFXAPI AfxWinTerm() {
  // Frees the temporary window objects of the calling thread; those of other threads are not
  // touched.
  if (AfxThreadState* s = AfxGetThreadState()) AfxDeleteTempObjects(s);
}

// ---- The message loop -------------------------------------------------------------------------

BOOL AFXAPI AfxPumpMessage() {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  // A reference into the thread state and not a local copy, because the loop and ExitInstance look
  // at the message after this function returns.
  MSG& msg = s->msgCur;
  BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0) return FALSE;  // WM_QUIT
  if (got == -1) return TRUE;  // nothing retrieved
  // WM_KICKIDLE serves to wake the loop: it is not dispatched, but AfxIsIdleMessage accepts it, so
  // idle work starts again. A message that PreTranslate handled must not be dispatched a second
  // time.
  if (msg.message != WM_KICKIDLE && !PreTranslate(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A mouse move to where the mouse already was (sent by window changes) is no activity.
    if (s->ptCursorLast.x == pMsg->pt.x && s->ptCursorLast.y == pMsg->pt.y && pMsg->message == s->nMsgLast)
      return FALSE;
    // The position and kind are remembered so that an identical move next time is recognised.
    // Without this, idle updates that cause mouse moves could restart themselves endlessly.
    s->ptCursorLast = pMsg->pt;
    s->nMsgLast = pMsg->message;
    return TRUE;
  }
  // Painting and the caret's blink come by themselves; they do not restart idle work.
  return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL AFXAPI AfxThreadIdle(CWinThread* pThread, LONG lCount) {
  AfxThreadState* s = AfxGetThreadState();
  if (s == nullptr) return FALSE;
  if (lCount <= 0) {
    // Command UI of the main window and of every frame of the thread, and of their children.
    CWnd* pMainWnd = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
    HWND hMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    // The permanent map confirms that the handle still belongs to this very object before it is
    // used.
    if (hMain != nullptr && CWnd::FromHandlePermanent(hMain) == pMainWnd && ::IsWindowVisible(hMain)) {
      // The handler may destroy the main window, so the map is asked again before the message goes
      // to the children.
      AfxCallWndProc(pMainWnd, hMain, WM_IDLEUPDATECMDUI, TRUE, 0);
      if (CWnd::FromHandlePermanent(hMain) == pMainWnd)
        pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // A handler may destroy frames: walk a copy, and check each frame still stands.
    std::vector<HWND> frames;
    for (CFrameWnd* f = s->pFrameList; f != nullptr; f = f->m_pNextFrameWnd) {
      // The main window is left out because it was updated above.
      if (f->m_hWnd != nullptr && f->m_hWnd != hMain) frames.push_back(f->m_hWnd);
    }
    for (HWND h : frames) {
      CWnd* pWnd = CWnd::FromHandlePermanent(h);
      if (pWnd == nullptr || !pWnd->IsFrameWnd()) continue;
      CFrameWnd* f = static_cast<CFrameWnd*>(pWnd);
      // A delay of -1 means that nothing is pending. SW_HIDE (0) is carried out before the update,
      // while a pending show waits until after it, so that the frame appears with its controls
      // already up to date.
      if (f->m_nShowDelay == SW_HIDE) f->ShowWindow(f->m_nShowDelay);
      // A hidden frame is updated too when a show is pending.
      if (f->IsWindowVisible() || f->m_nShowDelay >= 0) {
        AfxCallWndProc(f, h, WM_IDLEUPDATECMDUI, TRUE, 0);
        // A handler may have destroyed the frame, after which f must not be touched.
        if (CWnd::FromHandlePermanent(h) != f) continue;
        f->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        if (CWnd::FromHandlePermanent(h) != f) continue;
      }
      if (f->m_nShowDelay > SW_HIDE) f->ShowWindow(f->m_nShowDelay);
      f->m_nShowDelay = -1;
    }
  } else if (lCount == 1) {
    // The temporary objects of FromHandle live until here.
    if (s->nTempMapLock == 0) AfxDeleteTempObjects(s);
  }
  // Asks for one more pass after the first, which is what brings the cleanup at count 1 about.
  return lCount < 1;
}

BOOL AFXAPI AfxThreadPreTranslate(CWinThread* pThread, MSG* pMsg) {
  // Messages posted to the thread go to the thread's own map (ON_THREAD_MESSAGE).
  if (pMsg->hwnd == nullptr && pThread != nullptr) {
    // Such messages have no window, so DispatchMessageA could not deliver them. They are handled
    // here and reported as done; those without a matching entry go on to the steps below.
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(AfxMsgMapAccess::Map(pThread), pMsg->message, 0, 0);
    if (e != nullptr && (e->nSig == AfxSig_vwl_thread || e->nMessage == WM_REGISTERED_BASE)) {
      (pThread->*AfxMsgFnAs<void (CWinThread::*)(WPARAM, LPARAM)>(e->pfn))(pMsg->wParam, pMsg->lParam);
      return TRUE;
    }
  }
  CWnd* pMainWnd = pThread != nullptr ? pThread->GetMainWnd() : AfxGetMainWnd();
  HWND hMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
  // Offers the message to the windows from its target up through the parents as far as the main
  // window, and the first one to accept it ends the search.
  if (CWnd::WalkPreTranslateTree(hMain, pMsg)) return TRUE;
  // A modeless window of its own (not under the main window) still gets the main window's
  // translation (its accelerators) last.
  if (hMain != nullptr && pMsg->hwnd != nullptr && TopLevelOf(pMsg->hwnd) != hMain &&
      CWnd::FromHandlePermanent(hMain) == pMainWnd)
    return pMainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

// ---- Message boxes ----------------------------------------------------------------------------

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  // With an application object the box goes through DoMessageBox; without one it is shown
  // directly, with no caption of the program's.
  if (CWinApp* pApp = AfxGetApp()) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return MessageBoxFor(nullptr, lpszText, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  // A help ID of -1 stands for "none given", and the prompt's own ID is then used.
  if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
  return AfxMessageBox(text, nType, nIDHelp);
}
