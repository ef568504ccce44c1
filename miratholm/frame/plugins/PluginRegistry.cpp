#include "miratholm/frame/plugins/PluginRegistry.h"

#include <cstring>

#include "platform/win32/modules.h"
#include "platform/win32/pathmap.h"

namespace {

struct KeyRow {
  const char* key;
  const char* library;
};
constexpr KeyRow kPluginKeys[] = {{"WILM", "goxWilm.dll"}};


}  // namespace

CString FindPluginLibrary(const CString& strKey) {
  for (const KeyRow& row : kPluginKeys)
    if (strKey == row.key) return row.library;
  return CString();
}

CString GetPluginLibraryPath(const CString& strLibrary) {
  for (const KeyRow& row : kPluginKeys) {
    if (strLibrary == row.library) {
      const std::string folder = GetDataRoot() + "/Plugin";
      return CString((WinPathFromPosix(folder) + "\\" + row.library).c_str());
    }
  }
  return CString();
}

void CPluginHostSink::Notify(IKelvoPlugin* pPlugin, int nCode) {
  if (nCode == kPluginNotifyClose && pPlugin && m_pRegistry) m_pRegistry->Close(pPlugin);
}

CPluginRegistry::CPluginRegistry() : m_sink(this) {}

CPluginRegistry::~CPluginRegistry() { Clear(); }

CPluginEntry* CPluginRegistry::Find(const CString& strLibrary) {
  auto it = m_entries.find(std::string((LPCSTR)strLibrary));
  return it == m_entries.end() ? nullptr : &it->second;
}

CPluginEntry& CPluginRegistry::Insert(const CString& strLibrary, const CPluginEntry& entry) {
  return m_entries[std::string((LPCSTR)strLibrary)] = entry;
}

void CPluginRegistry::Close(IKelvoPlugin* pPlugin) {
  for (auto& [name, entry] : m_entries) {
    if (entry.plugin != pPlugin) continue;
    entry.plugin = nullptr;
    pPlugin->Unadvise(&m_sink);
    if (auto fini = FindPluginExport<PFN_KelvoPluginFini>(entry.module, "KelvoPluginFini")) fini(pPlugin);
    return;
  }
}

void CPluginRegistry::Clear() {
  for (auto& [name, entry] : m_entries) {
    if (entry.plugin) {
      IKelvoPlugin* plugin = entry.plugin;
      entry.plugin = nullptr;
      plugin->Unadvise(&m_sink);
      if (auto fini = FindPluginExport<PFN_KelvoPluginFini>(entry.module, "KelvoPluginFini")) fini(plugin);
    }
    if (entry.module) ::FreeLibrary(entry.module);
  }
  m_entries.clear();
}

BOOL CPluginRegistry::PreTranslateMessage(MSG* pMsg) {
  for (auto& [name, entry] : m_entries)
    if (auto pre = FindPluginExport<PFN_KelvoPluginPreTranslateMessage>(entry.module, "KelvoPluginPreTranslateMessage"))
      if (pre(pMsg)) return TRUE;
  return FALSE;
}

void CPluginRegistry::BroadcastUIAction(int nAction, void* pData) {
  for (auto& [name, entry] : m_entries)
    if (auto action = FindPluginExport<PFN_KelvoPluginUIAction>(entry.module, "KelvoPluginUIAction")) action(nAction, pData);
}

void CPluginRegistry::ResetOwnedBy(CWnd* pOwner) {
  for (auto& [name, entry] : m_entries)
    if (entry.owner == pOwner && entry.plugin)
      if (auto reset = FindPluginExport<PFN_KelvoPluginReset>(entry.module, "KelvoPluginReset")) reset(entry.plugin, m_pApp);
}

BOOL CPluginRegistry::RunPluginCommand(const CString& strLibrary, int nCmd, const char* szText, double* pResult) {
  const CString path = GetPluginLibraryPath(strLibrary);
  if (path.IsEmpty()) return FALSE;
  HMODULE module = ::LoadLibraryA(path);
  if (!module) return FALSE;
  BOOL ran = FALSE;
  if (auto cmd = FindPluginExport<PFN_KelvoPluginCmd>(module, "KelvoPluginCmd")) {
    const double result = cmd(nCmd, szText, nCmd == 0 ? m_pApp : nullptr);
    if (pResult) *pResult = result;
    ran = TRUE;
  }
  ::FreeLibrary(module);
  return ran;
}

namespace {
CPluginRegistry* g_pSessionRegistry = nullptr;
}  // namespace

CPluginRegistry* GetPluginRegistry() { return g_pSessionRegistry; }

void SetPluginRegistry(CPluginRegistry* pRegistry) { g_pSessionRegistry = pRegistry; }
