// The main frame's recent list: kept in the application's per-user settings, its items opened.
#include <sys/stat.h>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/pathmap.h"

namespace {

constexpr UINT kIdsLinkFileExtension = 36032;

// The recent list is kept in the application's per-user settings.
class CAppProfileConfig : public IRecentListConfig {
 public:
  int GetInt(LPCSTR szSection, LPCSTR szName, int nDefault) override {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(szSection, szName, nDefault)) : nDefault;
  }
  CString GetString(LPCSTR szSection, LPCSTR szName) override {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(szSection, szName, "") : CString();
  }
  void WriteInt(LPCSTR szSection, LPCSTR szName, int nValue) override {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(szSection, szName, nValue);
  }
  void WriteString(LPCSTR szSection, LPCSTR szName, LPCSTR szValue) override {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(szSection, szName, szValue);
  }
};

// The logged-in user's key; empty before the first login.
CString CurrentUserKey() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks ? stocks->GetUserPart() : CString();
}

}  // namespace

// Eight slots, the user's Recent folder (made when missing) and the stored items, in the user's
// own settings section when settings are kept per account.
void CMainFrame::LoadRecentList() {
  m_recentList.Initialize(8, CurrentUserKey(), GetSysParam().m_nSaveSettingByAcc != 0);
  CString ext;
  if (!ext.LoadString(kIdsLinkFileExtension)) ext.Empty();
  m_recentList.SetFolder(UserSubFolder("Recent"), ext);
  CAppProfileConfig config;
  m_recentList.Load(&config);
}

void CMainFrame::SaveRecentList() {
  CAppProfileConfig config;
  m_recentList.Save(&config);
}

void CMainFrame::FollowRecentListUser() {
  if (m_recentList.GetUserKey() == CurrentUserKey() &&
      m_recentList.IsSavedByAccount() == (GetSysParam().m_nSaveSettingByAcc != 0))
    return;
  SaveRecentList();
  LoadRecentList();
}

BOOL CMainFrame::OpenRecentItem(int nIndex) {
  const CString path = m_recentList.GetAt(nIndex);
  if (path.IsEmpty()) return FALSE;
  if (OpenRecentTradeModule(path)) return TRUE;
  // One that does not open says so and leaves the list.
  if (OpenUrlInDocument(path, 0) == nullptr) {
    m_recentList.Remove(path);
    return FALSE;
  }
  SyncSymbolCombos();
  return TRUE;
}

void CMainFrame::OnRecentItem(UINT nID) { OpenRecentItem(static_cast<int>(nID - kRecentFirstCommand)); }
