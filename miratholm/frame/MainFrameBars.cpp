// The frame's bar layouts kept between runs: the default layout, the saved layout loaded again,
// the full-screen mode kept at close, the help pane's place and state, and the settings of an
// older generation of the program carried over into the frame's key.
#include <strings.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/registry.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

constexpr int kPageDesktopKind = 1;
// The older generation kept a frame's settings under this name in place of the application id.
constexpr char kOldGenerationId[] = "Kelvo2005";
// What the older generation's values may be: longer strings and names are not carried over.
constexpr DWORD kMaxStringBytes = 65535;
constexpr DWORD kMaxKeyNameChars = 1024;
constexpr DWORD kMaxValueNameChars = 16384;

int ProfileInt(const CString& section, LPCSTR name, int def) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section, name, def)) : def;
}
void WriteInt(const CString& section, LPCSTR name, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, name, value);
}

// The explorer's state in the frame's section "Setting".
class CFrameExplorerSettings : public CExplorerSettings {
 public:
  explicit CFrameExplorerSettings(CString section) : m_section(std::move(section)) {}
  int LoadInt(LPCSTR name, int def) override { return ProfileInt(m_section, name, def); }
  CString LoadString(LPCSTR name) override {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(m_section, name, "") : CString();
  }
  void SaveInt(LPCSTR name, int value) override { WriteInt(m_section, name, value); }
  void SaveString(LPCSTR name, const CString& value) override {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(m_section, name, value);
  }

 private:
  CString m_section;
};

std::vector<std::string> SubKeyNames(HKEY key) {
  std::vector<std::string> names;
  std::vector<char> buf(kMaxKeyNameChars + 1);
  for (DWORD i = 0;; ++i) {
    DWORD len = static_cast<DWORD>(buf.size());
    const LSTATUS rc = ::RegEnumKeyExA(key, i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc == ERROR_SUCCESS) names.emplace_back(buf.data(), len);
    // A name longer than the buffer is no key of the program's: it stays where it is.
    else if (rc != ERROR_MORE_DATA) break;
  }
  return names;
}

// The value as the current generation takes it: TRUE with its type and bytes for a string of at
// most 65535 bytes without a NUL inside it, or a four-byte DWORD; FALSE for any other value
// (other types, damaged data), which is not carried over.
BOOL ReadCarriedValue(HKEY key, const std::string& name, DWORD* type, std::vector<BYTE>* data) {
  DWORD size = 0;
  if (::RegQueryValueExA(key, name.c_str(), nullptr, type, nullptr, &size) != ERROR_SUCCESS) return FALSE;
  if (*type == REG_DWORD) {
    if (size != sizeof(DWORD)) return FALSE;
  } else if (*type == REG_SZ) {
    if (size > kMaxStringBytes) return FALSE;
  } else {
    return FALSE;
  }
  data->assign(size + 1, 0);
  DWORD got = size;
  if (::RegQueryValueExA(key, name.c_str(), nullptr, type, data->data(), &got) != ERROR_SUCCESS || got > size) return FALSE;
  data->resize(got);
  if (*type == REG_SZ) {
    // The stored text ends at its terminator; a NUL before it is a damaged value.
    while (!data->empty() && data->back() == 0) data->pop_back();
    for (BYTE b : *data)
      if (b == 0) return FALSE;
    data->push_back(0);
  }
  return TRUE;
}

// Copies the values of a key without sub-keys to the target key. TRUE when every value is in
// the target afterwards, or was one the current generation does not take; a value the target
// has already stays as it is (it is newer). FALSE when a value could not be written.
BOOL CarryValues(HKEY from, const std::string& targetPath) {
  HKEY to = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, targetPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &to, nullptr) != ERROR_SUCCESS)
    return FALSE;
  std::vector<std::string> names;
  std::vector<char> nameBuf(kMaxValueNameChars + 1);
  BOOL complete = TRUE;
  for (DWORD i = 0;; ++i) {
    DWORD len = static_cast<DWORD>(nameBuf.size());
    const LSTATUS rc = ::RegEnumValueA(from, i, nameBuf.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc == ERROR_SUCCESS) names.emplace_back(nameBuf.data(), len);
    else complete = FALSE;  // a value whose name cannot be read stays with its key
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) break;
  }
  for (const std::string& name : names) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadCarriedValue(from, name, &type, &data)) continue;
    DWORD existing = 0;
    if (::RegQueryValueExA(to, name.c_str(), nullptr, &existing, nullptr, nullptr) == ERROR_SUCCESS) continue;
    if (::RegSetValueExA(to, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
      complete = FALSE;
  }
  ::RegCloseKey(to);
  return complete;
}

BOOL HasValues(HKEY key) {
  DWORD values = 0;
  return ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS &&
         values > 0;
}

// Walks the old key at oldPath: every key without sub-keys has its values carried to the same
// place under newPath; "Setting" keys are not entered. TRUE when the key may go: everything in
// it was carried over (or is of no use to the current generation) and no sub-key stays.
BOOL CarryTree(const std::string& oldPath, const std::string& newPath) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, oldPath.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return FALSE;
  const std::vector<std::string> subKeys = SubKeyNames(key);
  BOOL removable = TRUE;
  if (subKeys.empty()) {
    removable = CarryValues(key, newPath);
  } else {
    for (const std::string& name : subKeys) {
      // The older generation's own settings are not the current one's: they stay in its key.
      if (strcasecmp(name.c_str(), "Setting") == 0) {
        removable = FALSE;
        continue;
      }
      if (CarryTree(oldPath + "\\" + name, newPath + "\\" + name) && ::RegDeleteKeyA(key, name.c_str()) == ERROR_SUCCESS)
        continue;
      removable = FALSE;
    }
    // A key with sub-keys has its own values not carried over: it stays while it holds any.
    if (HasValues(key)) removable = FALSE;
  }
  ::RegCloseKey(key);
  return removable;
}

}  // namespace

// ---- The default layout and the saved one -------------------------------------------------------

void CMainFrame::ResetToolBars() {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  // The layout of a first start: the symbol toolbar alone, docked at the top (its menus stand in
  // for the menu bar's); the user shows the others as he wants them.
  CXTPToolBar* symbols = GetSymbolToolBar();
  for (int i = 0; i < bars->GetCount(); ++i)
    if (CXTPToolBar* bar = bars->GetAt(i); bar != nullptr && bar != symbols) bar->SetVisible(FALSE);
  if (symbols != nullptr) {
    if (symbols->GetPosition() != xtpBarTop) symbols->SetPosition(xtpBarTop);
    symbols->SetVisible(TRUE);
  }
}

void CMainFrame::ApplyDisplayModeBars() {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  CXTPToolBar* symbols = GetSymbolToolBar();
  CXTPToolBar* window = GetToolBarSlot(6);
  const BOOL windowShown = window != nullptr && window->IsVisible();
  // The simple display mode shows the symbol toolbar alone (and the window toolbar as the user
  // left it), whatever the saved arrangement holds.
  if (VIdevUvadAzo::SessionDisplayMode() == 1) {
    for (int i = 0; i < bars->GetCount(); ++i)
      if (CXTPToolBar* bar = bars->GetAt(i); bar != nullptr && bar != symbols) bar->SetVisible(FALSE);
    if (symbols != nullptr) symbols->SetVisible(TRUE);
  }
  if (auto* symbolBar = dynamic_cast<VIdevUvadAzo*>(symbols)) symbolBar->ApplyDisplayMode();
  // The menu bar and the symbol toolbar take each other's place (6225 / 6226).
  if (CXTPMenuBar* menu = bars->GetMenuBar())
    menu->SetVisible(m_nFullScreenMode == 0 && (symbols == nullptr || !symbols->IsVisible()));
  if (window != nullptr) window->SetVisible(windowShown);
  ShowFavoritesBar();
}

void CMainFrame::ReloadBarLayout() {
  // The session's display mode may have changed: it picks the frame's key.
  ApplyFrameKey();
  // Only a page desktop shows the user's layout; in full screen the bars come back when it ends.
  if (!m_wndStatusBar.GetSafeHwnd() || m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) != kPageDesktopKind) return;
  if (m_nFullScreenMode != 0) return;
  SendMessage(WM_SETREDRAW, FALSE);
  if (!LoadBarState()) ResetToolBars();
  m_bStatusBarVisible = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
  if (CXTPToolBar* groups = GetGroupToolBar()) groups->SetVisible(FALSE);
  ApplyDisplayModeBars();
  LoadSettings();
  PostReportSettingsReloaded();
  SendMessage(WM_SETREDRAW, TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  RecalcLayout();
}

// ---- Full-screen mode kept at close -------------------------------------------------------------

void CMainFrame::SaveDisplayMode() { WriteInt(GetSettingSection(), "DispMode", m_nFullScreenMode); }

void CMainFrame::RestoreDisplayMode() {
  const int mode = ProfileInt(GetSettingSection(), "DispMode", 0);
  // A value no mode has leaves the frame as it is; only a page desktop goes full screen.
  if (mode < 0 || mode > 2) return;
  if (mode != 0 && !CanSwitchFullScreen()) return;
  SetFullScreenMode(mode);
}

// ---- The help pane's place and state ----------------------------------------------------------

BOOL CMainFrame::SerializeHelpPaneState(int nId, BOOL bLoad) {
  if (m_pHelpPanes == nullptr || m_pHelpPanes->FindPane(nId) == nullptr) return FALSE;
  const CString section = GetFrameSection("HelpPane");
  CXTPDockingPaneLayout layout(m_pHelpPanes.get());
  if (bLoad) {
    if (layout.Load(section) && layout.IsValid()) m_pHelpPanes->SetLayout(&layout);
  } else {
    m_pHelpPanes->GetLayout(&layout);
    layout.Save(section);
  }
  return TRUE;
}

void CMainFrame::SaveHelpPaneSettings() {
  // The trade desktop hides the pane: what counts is whether the user had it shown.
  const BOOL shown = IsHelpPaneShown(kHelpPaneId) || m_bHelpPaneBeforeTrade;
  WriteInt(GetSettingSection(), "KelvoHelpDock", shown ? 1 : 0);
  if (m_pHelpPanes && m_pHelpPanes->GetExplorer().GetSafeHwnd()) {
    CFrameExplorerSettings settings(GetFrameSection("Setting"));
    m_pHelpPanes->GetExplorer().SaveState(&settings);
  }
  SerializeHelpPaneState(kHelpPaneId, FALSE);
}

void CMainFrame::LoadHelpPaneSettings() {
  SerializeHelpPaneState(kHelpPaneId, TRUE);
  if (m_pHelpPanes && m_pHelpPanes->GetExplorer().GetSafeHwnd()) {
    CFrameExplorerSettings settings(GetFrameSection("Setting"));
    m_pHelpPanes->GetExplorer().LoadState(&settings);
  }
  ShowHelpPaneForDocType();
}

BOOL CMainFrame::ShowHelpPaneForDocType() {
  if (m_pHelpPanes == nullptr || m_pHelpPanes->GetExplorerPane() == nullptr) return FALSE;
  if (!m_wndStatusBar.GetSafeHwnd() || m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) != kPageDesktopKind) return FALSE;
  CgoxDoc* pDoc = GetCurrentDoc();
  // Only a pane the user had open at the last close comes back, and only once: the mark is
  // taken with the first document it could show for.
  if (pDoc == nullptr || m_bHelpDockMarkTaken || ProfileInt(GetSettingSection(), "KelvoHelpDock", 0) == 0) return FALSE;
  m_bHelpDockMarkTaken = TRUE;
  const CString url = pDoc != nullptr ? pDoc->GetUrlInfo().GetUrl() : CString();
  const int type = ProfileInt(GetFrameSection("Setting"), "szKelvoHelpDocType", 0);
  if (type == 0 || type != CMainDockingPaneManager::ClassifyUrl(url)) return FALSE;
  // The pane follows the active document: its kind is known first, then the pane shows for it.
  ShowDocumentInHelpPane();
  m_pHelpPanes->SetShowForDocType(TRUE);
  ShowDocumentInHelpPane();
  return IsHelpPaneShown(kHelpPaneId);
}

// ---- Settings of the older generation -----------------------------------------------------------

BOOL CMainFrame::MigrateOldRegistryKey() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pszRegistryKey == nullptr || app->m_pszProfileName == nullptr) return TRUE;
  const std::string base = std::string("Software\\") + app->m_pszRegistryKey;
  const std::string index = std::to_string(m_nFrameIndex);
  const std::string oldPath = base + "\\" + kOldGenerationId + "\\" + index;
  HKEY probe = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, oldPath.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS) return TRUE;
  ::RegCloseKey(probe);
  if (CarryTree(oldPath, base + "\\" + app->m_pszProfileName + "\\" + index)) {
    HKEY parent = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, (base + "\\" + kOldGenerationId).c_str(), 0, KEY_READ | KEY_WRITE, &parent) ==
        ERROR_SUCCESS) {
      ::RegDeleteKeyA(parent, index.c_str());
      ::RegCloseKey(parent);
    }
  }
  return TRUE;
}
