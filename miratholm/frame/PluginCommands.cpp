// The main frame's side of the plug-in host: opening a plug-in from a command URL, loading and
// initialising it from the data root's Plugin folder, the plug-ins' look at messages first, and
// the frame's colour service for plug-ins.
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/PluginColorService.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "miratholm/panes/signals/CHtmlMessageDlg.h"
#include "platform/win32/modules.h"

namespace {
constexpr int kMsgPluginInstall = 10018;  // the trade service's notice of the missing plug-in
constexpr UINT kIdsAppTitle = 57344;
}  // namespace

BOOL CMainFrame::OpenPluginCommand(const CString& strQuery, BOOL bShow) {
  if (strQuery.IsEmpty()) return FALSE;
  CString key = strQuery;
  key.TrimLeft('?');
  // Only a registered key names a library; any other text loads nothing.
  const CString library = FindPluginLibrary(key);
  if (!library.IsEmpty()) LoadPlugin(library, bShow);
  return TRUE;
}

BOOL CMainFrame::LoadPlugin(const CString& strLibrary, BOOL bShow) {
  // The session window keeps the loaded plug-ins; without it none is loaded.
  CPluginRegistry* session = GetPluginRegistry();
  if (session == nullptr) return TRUE;
  CPluginRegistry& registry = *session;
  IKelvoApp* app = registry.GetApp();
  CPluginUpdateGuard* guard = app ? app->GetPluginUpdateGuard() : nullptr;
  if (!guard || guard->CheckBlocked(m_hWnd)) return TRUE;
  const CString path = GetPluginLibraryPath(strLibrary);
  if (path.IsEmpty()) return TRUE;
  if (CPluginEntry* entry = registry.Find(strLibrary)) {
    if (!entry->plugin) {
      auto init = FindPluginExport<PFN_KelvoPluginInit>(entry->module, "KelvoPluginInit");
      if (!init) return TRUE;
      entry->plugin = init(app, registry.GetHostHandle());
      entry->owner = this;
      if (!entry->plugin) return TRUE;
      entry->plugin->Advise(registry.GetHostSink());
    }
    if (entry->plugin->CanShow()) entry->plugin->Show(TRUE);
    return TRUE;
  }
  HMODULE module = ::LoadLibraryA(path);
  if (!module) {
    ShowPluginNotInstalled(strLibrary);
    return TRUE;
  }
  auto init = FindPluginExport<PFN_KelvoPluginInit>(module, "KelvoPluginInit");
  if (!init) {
    ::FreeLibrary(module);
    return TRUE;
  }
  IKelvoPlugin* plugin = init(app, registry.GetHostHandle());
  if (!plugin) {
    // Not registered: the library is let go rather than left loaded with nothing to use it.
    ::FreeLibrary(module);
    return TRUE;
  }
  CPluginEntry entry;
  entry.module = module;
  entry.plugin = plugin;
  entry.owner = this;
  registry.Insert(strLibrary, entry);
  plugin->Advise(registry.GetHostSink());
  if (bShow) plugin->Show(TRUE);
  return TRUE;
}

void CMainFrame::ShowPluginNotInstalled(const CString& strLibrary) {
  // Only the trading plug-in has an install notice: the active trade service's own message.
  if (strLibrary != "goxWilm.dll") return;
  CString html, url;
  int cx = 0, cy = 0;
  if (CDealMgr* deal = DealMgr()) deal->GetHtmlTextMessage(deal->GetActServiceTSID(), kMsgPluginInstall, "WilmIntall", html, url, &cx, &cy);
  CHtmlMessageDlg dialog(this, 400, 100);
  if (!html.IsEmpty()) dialog.SetHtml(html);
  else if (!url.IsEmpty()) dialog.SetUrl(url);
  CString title;
  if (title.LoadString(kIdsAppTitle)) dialog.SetTitle(title);
  dialog.SetButtonMode(0);
  goxDoModal(&dialog);
}

// The plug-ins see the frame's messages after the frame, through the session window.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  if (InspectorPreTranslate(pMsg)) return TRUE;
  return PreTranslateKeys(pMsg);
}

BOOL CMainFrame::PreTranslateKeys(MSG* pMsg) {
  if (TranslateFrameKey(pMsg)) return TRUE;
  // The command bars' turn: keys typed into a bar's edit or combo box, but for Tab, Enter and
  // Escape, stay the box's; then the frame's accelerators.
  return CXTPMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::CreatePluginColorService() {
  m_pColorService = std::make_unique<CPluginColorService>();
  m_pColorService->SetMainFrame(this);
}

void CMainFrame::ReleasePluginColorService() { m_pColorService.reset(); }
