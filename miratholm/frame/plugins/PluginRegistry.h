// The plug-ins the program has loaded: by library file name, each with its module, its plug-in
// object (NULL once the plug-in closed itself) and the main frame that opened it. Libraries are
// loaded only from the data root's Plugin folder and only under a name the key table registers:
// nothing a URL or a page says ever names a library.
//
// UI thread only.
#pragma once
#include <map>
#include <string>

#include "miratholm/frame/plugins/KelvoPlugin.h"
#include "platform/mfc/CString.h"
#include "platform/win32/modules.h"

class CWnd;

// The library file name registered for a plug-in key ("WILM": "goxWilm.dll"); empty for any
// other key.
CString FindPluginLibrary(const CString& strKey);
// The program path of a registered library in the data root's Plugin folder; empty for a name
// the key table does not register.
CString GetPluginLibraryPath(const CString& strLibrary);

// An export of a loaded plug-in library as its function type; NULL when missing.
template <typename T>
T FindPluginExport(HMODULE hModule, const char* szName) {
  if (!hModule) return nullptr;
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, szName)));
}

struct CPluginEntry {
  HMODULE module = nullptr;
  IKelvoPlugin* plugin = nullptr;
  CWnd* owner = nullptr;
};

class CPluginRegistry;

// The host callback object handed to every plug-in.
class CPluginHostSink : public IKelvoPluginHost {
 public:
  explicit CPluginHostSink(CPluginRegistry* pRegistry) : m_pRegistry(pRegistry) {}
  void Notify(IKelvoPlugin* pPlugin, int nCode) override;

 private:
  CPluginRegistry* m_pRegistry;
};

class CPluginRegistry {
 public:
  CPluginRegistry();
  ~CPluginRegistry();
  CPluginRegistry(const CPluginRegistry&) = delete;
  CPluginRegistry& operator=(const CPluginRegistry&) = delete;

  CPluginEntry* Find(const CString& strLibrary);
  CPluginEntry& Insert(const CString& strLibrary, const CPluginEntry& entry);
  BOOL IsEmpty() const { return m_entries.empty(); }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // f(plug-in object) for every live plug-in in registry order (closed ones left out).
  template <typename F>
  void ForEachPlugin(F f) const {
    for (const auto& [name, entry] : m_entries)
      if (entry.plugin) f(entry.plugin);
  }
  IKelvoPluginHost* GetHostSink() { return &m_sink; }
  // The application interface handed to plug-ins: the session window's service object; NULL
  // while there is none (no plug-in opens then).
  IKelvoApp* GetApp() { return m_pApp; }
  void SetApp(IKelvoApp* pApp) { m_pApp = pApp; }
  // The session window, handed to KelvoPluginInit beside the application interface; NULL while
  // the registry has none.
  void* GetHostHandle() { return m_pSessionWnd; }
  void SetSessionWindow(CWnd* pSession) { m_pSessionWnd = pSession; }

  // The plug-in asked to be closed: advised off, finished, its object cleared; the library stays.
  void Close(IKelvoPlugin* pPlugin);
  // Every plug-in finished and every library freed (the program ends).
  void Clear();
  // Plug-ins in registry order until one handles the message.
  BOOL PreTranslateMessage(MSG* pMsg);
  // Every registered library that exports KelvoPluginUIAction hears of it.
  void BroadcastUIAction(int nAction, void* pData);
  // The plug-ins a closing frame owned are reset (other frames stay open).
  void ResetOwnedBy(CWnd* pOwner);
  // KelvoPluginCmd of a registered library (loaded for the call, freed after); FALSE when it
  // cannot be loaded or has no such export.
  BOOL RunPluginCommand(const CString& strLibrary, int nCmd, const char* szText, double* pResult);

 private:
  std::map<std::string, CPluginEntry> m_entries;
  CPluginHostSink m_sink;
  IKelvoApp* m_pApp = nullptr;
  CWnd* m_pSessionWnd = nullptr;
};

// The session's registry: the session window's, installed while the session window lives
// (NULL before it makes one and after it has freed every plug-in).
CPluginRegistry* GetPluginRegistry();
void SetPluginRegistry(CPluginRegistry* pRegistry);

// Hands an application interface to the session's registry for its lifetime (the one before
// comes back after it); nothing without a registry.
class CPluginAppScope {
 public:
  explicit CPluginAppScope(IKelvoApp* pApp)
      : m_pRegistry(GetPluginRegistry()), m_pPrevious(m_pRegistry ? m_pRegistry->GetApp() : nullptr) {
    if (m_pRegistry) m_pRegistry->SetApp(pApp);
  }
  ~CPluginAppScope() {
    if (m_pRegistry) m_pRegistry->SetApp(m_pPrevious);
  }
  CPluginAppScope(const CPluginAppScope&) = delete;
  CPluginAppScope& operator=(const CPluginAppScope&) = delete;

 private:
  CPluginRegistry* m_pRegistry;
  IKelvoApp* m_pPrevious;
};
