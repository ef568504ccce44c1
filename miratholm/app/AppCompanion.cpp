#include "miratholm/app/AppCompanion.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/companion/CompanionBridge.h"
#include "miratholm/companion/CompanionSetupDlg.h"
#include "miratholm/session/AppList.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/winerror.h"

namespace {

std::unique_ptr<CCompanionBridge>& Bridge() {
  static std::unique_ptr<CCompanionBridge> bridge;
  return bridge;
}

std::unique_ptr<CCompanionSetupDlg>& SetupDlg() {
  static std::unique_ptr<CCompanionSetupDlg> dlg;
  return dlg;
}

// The companion's setup as the active trade service offers it: the broker texts
// "KelvoUSDownload" (its address) and "KelvoUSDownloadSha256" (its checksum).
CCompanionSetupDlg::Offer ActiveServiceOffer() {
  CCompanionSetupDlg::Offer offer;
  CDealMgr* deal = DealMgr();
  if (!deal) return offer;
  CMapStringToString texts;
  const CString tsid = deal->GetActServiceTSID();
  deal->GetBrokerInfo(tsid, &texts);
  texts.Lookup("KelvoUSDownload", offer.url);
  texts.Lookup("KelvoUSDownloadSha256", offer.sha256);
  offer.url.Trim();
  offer.sha256.Trim();
  return offer;
}

// Shows the setup dialog over the session window and starts its download.
void OpenSetupDialog(HWND session) {
  std::unique_ptr<CCompanionSetupDlg>& dlg = SetupDlg();
  if (!dlg) {
    dlg = std::make_unique<CCompanionSetupDlg>();
    std::string root = GetDataRoot();
    while (!root.empty() && root.back() == '/') root.pop_back();
    dlg->m_statusFile = root + "/SetupStatus.ini";
    dlg->m_downloadFolder = root + "/Download";
    dlg->m_offer = ActiveServiceOffer;
    dlg->m_fileSha256 = FileSha256;
    CCompanionSetupDlg* self = dlg.get();
    dlg->m_message = [self](const CString& text, UINT type) { return AppMessageBox(self->GetSafeHwnd(), text, type); };
  }
  dlg->Open(CWnd::FromHandle(session));
}

CString LoginInfo(int item) {
  char buf[512] = "";
  VornGetLoginInfo(item, buf, sizeof buf - 1);
  return buf;
}

CString CompanionValue(const char* name, DWORD size) {
  std::string_view key;
  if (!FindResourceString(61331, &key)) return CString();
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, std::string(key).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return CString();
  std::string buf(size, '\0');
  DWORD type = 0, n = size - 1;
  CString out;
  if (RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &n) == ERROR_SUCCESS && type == REG_SZ)
    out = CString(buf.c_str());
  RegCloseKey(k);
  out.Trim();
  return out;
}

}  // namespace

void InitSessionCompanion(HWND session) {
  if (Bridge()) return;
  auto bridge = std::make_unique<CCompanionBridge>();
  bridge->m_session = [] {
    CompanionSession s;
    s.userId = LoginInfo(9);
    s.halpKey = LoginInfo(4);
    s.appId = LoginInfo(2);
    s.morvVersion = "1.0.0";
    return s;
  };
  bridge->m_authList = [](std::vector<CompanionAuth>* out) {
    unsigned char* records = nullptr;
    int count = 0;
    if (!VornGetLoginInfoAuth(0, &records, &count) || !records) return false;
    for (int i = 0; i < count; ++i) {
      const unsigned char* r = records + static_cast<size_t>(i) * 412;
      CompanionAuth a;
      a.exchange = std::atoi(std::string(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 282)).c_str());
      a.realTime = CString(reinterpret_cast<const char*>(r + 282), static_cast<int>(strnlen(reinterpret_cast<const char*>(r + 282), 130)));
      out->push_back(a);
    }
    delete[] records;
    return true;
  };
  bridge->m_companionPath = [] { return CompanionValue("FullPath", 128); };
  bridge->m_companionKey = [] { return CompanionValue("ZophHalpKey", 512); };
  bridge->m_openSetupDialog = [session] { OpenSetupDialog(session); };
  bridge->m_askInstall = [session] {
    if (AppMessageBoxId(session, 61329, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
    OpenSetupDialog(session);
    return TRUE;
  };
  bridge->m_notice = [session](UINT textId) { AppMessageBoxId(session, textId, 0); };
  // The companion's quote-to-order requests open the session's order entry.
  bridge->m_quote2Trade = [](const CString& symbol, char side, double price) {
    if (CFrameMgr* mgr = GetFrameMgr()) mgr->Quote2Trade(symbol, side, price);
  };
  std::string root = GetDataRoot();
  while (!root.empty() && root.back() == '/') root.pop_back();
  bridge->m_statusFile = root + "/SetupStatus.ini";
  CString appId = LoginInfo(2);
  if (appId.IsEmpty()) appId = "MIRATHOLM";
  if (bridge->Init(CWnd::FromHandle(session), kCompanionBridgeId, appId)) Bridge() = std::move(bridge);
}

void CloseSessionCompanion() {
  if (SetupDlg() && SetupDlg()->GetSafeHwnd()) SetupDlg()->DestroyWindow();
  SetupDlg().reset();
  if (Bridge()) Bridge()->Close();
  Bridge().reset();
}

CCompanionBridge* GetSessionCompanion() { return Bridge().get(); }
