// The program's answers to what the pages, views and the main frame ask of it that only the
// application can reach: which main frame opens a symbol's page, and the trade manager's
// services and each frame's kept orders for the trade desktop.
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/web/CF10ProfileView.h"
#include "miratholm/web/CHtmlViewWnd.h"
#include "miratholm/web/CPaneModeCommands.h"
#include "miratholm/web/CWebPageWnd.h"
#include "miratholm/app/AppLayoutHosts.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/app/AppHost.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CHostSetting.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"

namespace {

constexpr char kOrdersSection[] = "TradeAppProp";
constexpr char kOrdersValue[] = "Property";

CMainFrame* AsMainFrame(void* pFrame) {
  // The trade desktop hands over the view's owner frame.
  return pFrame != nullptr ? dynamic_cast<CMainFrame*>(static_cast<CFrameWnd*>(pFrame)) : nullptr;
}

constexpr char kLayoutFolder[] = "TradeLayout";
constexpr std::size_t kMaxLayoutBytes = 1u << 20;

// A service id names a file: letters, digits, '_' and '-' only.
bool IsPlainServiceId(const CString& id) {
  if (id.IsEmpty() || id.GetLength() > 32) return false;
  for (int i = 0; i < id.GetLength(); ++i) {
    const unsigned char c = (unsigned char)id[i];
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

std::string ReadSmallFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxLayoutBytes) return std::string();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

CAppTradeLayoutHost& TradeLayoutHost() {
  static CAppTradeLayoutHost host;
  return host;
}

}  // namespace

int CAppHost::GetRunMode() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks != nullptr ? stocks->GetMiratMode() : 0;
}

BOOL CAppHost::OpenSymbolPage(CMainFrame* pFrame, LPCSTR szSymbol, int nMode, int nRetry) {
  if (szSymbol == nullptr || *szSymbol == '\0') return FALSE;
  // Panes and actions that know no frame open the page in the first one.
  if (pFrame == nullptr) pFrame = dynamic_cast<CMainFrame*>(FindOwnerFrame(nullptr));
  if (pFrame == nullptr || !pFrame->GetSafeHwnd()) return FALSE;
  return pFrame->OpenSymbolPage(CString(szSymbol), nMode, nRetry == 1);
}

BOOL CAppHost::OpenSymbolPageFor(CWnd* pWnd, LPCSTR szSymbol, int nMode, int nRetry) {
  return OpenSymbolPage(dynamic_cast<CMainFrame*>(FindOwnerFrame(pWnd)), szSymbol, nMode, nRetry);
}

CString CAppTradeLayoutHost::ReadLayoutFile(const CString& strServiceId, const char* suffix) {
  if (!IsPlainServiceId(strServiceId)) return CString();
  const std::string name = std::string((LPCSTR)strServiceId) + suffix;
  for (const std::filesystem::path& folder :
       {std::filesystem::path(GetDataRoot()), std::filesystem::path(FindResourcesDir()) / "default"}) {
    const std::string text = ReadSmallFile(folder / kLayoutFolder / name);
    // The files are UTF-8, as the data root's other texts; the documents hold the program's text.
    if (!text.empty()) return CString(Utf8ToAcp(text).c_str());
  }
  return CString();
}

CString CAppTradeLayoutHost::GetLayoutXML(DWORD, const CString& strServiceId) {
  return ReadLayoutFile(strServiceId, ".xml");
}

CString CAppTradeLayoutHost::GetMenuXML(DWORD, const CString& strServiceId) {
  return ReadLayoutFile(strServiceId, "-Menu.xml");
}

CString CAppTradeLayoutHost::GetTradeBookXML(const CString& strServiceId) {
  return ReadLayoutFile(strServiceId, "-Book.xml");
}

std::vector<CString> CAppTradeLayoutHost::GetTradeServiceIds() {
  std::vector<CString> ids;
  const int count = YorvPGetTSCount();
  for (int i = 0; i < count; ++i) {
    YorvP_TSINFO info{};
    if (YorvPGetTSInfo(i, &info) && info.TSID[0] != '\0') {
      info.TSID[sizeof(info.TSID) - 1] = '\0';
      ids.emplace_back(info.TSID);
    }
  }
  return ids;
}

BOOL CAppTradeLayoutHost::IsServiceConnected(const CString& strServiceId) {
  if (strServiceId.IsEmpty()) return FALSE;
  ITSObject* service = YorvPGetTSObject(strServiceId);
  if (service == nullptr) return FALSE;
  int state = 0;
  const BOOL known = service->GetState(&state);
  service->Release();
  return known && (state == 2 || state == 3);
}

// The frame's own settings key below the user's product key ("<frame index>\TradeAppProp").
CString CAppTradeLayoutHost::OrdersKey(void* pFrame) {
  CMainFrame* frame = AsMainFrame(pFrame);
  const CString product = GetCommonHost()->GetUserRegistryPath();
  if (frame == nullptr || product.IsEmpty()) return CString();
  return product + "\\" + frame->GetFrameSection(kOrdersSection);
}

CString CAppTradeLayoutHost::ReadFrameOrders(void* pFrame) {
  const CString key = OrdersKey(pFrame);
  HKEY h = nullptr;
  if (key.IsEmpty() || ::RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return CString();
  DWORD type = 0, size = 0;
  CString text;
  if (::RegQueryValueExA(h, kOrdersValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
    std::string buf(size, '\0');
    if (::RegQueryValueExA(h, kOrdersValue, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) == ERROR_SUCCESS)
      text = buf.c_str();
  }
  ::RegCloseKey(h);
  return text;
}

BOOL CAppTradeLayoutHost::WriteFrameOrders(void* pFrame, const CString& strXml) {
  const CString key = OrdersKey(pFrame);
  HKEY h = nullptr;
  if (key.IsEmpty() ||
      ::RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return FALSE;
  const LSTATUS rc = ::RegSetValueExA(h, kOrdersValue, 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)strXml),
                                      (DWORD)strXml.GetLength() + 1);
  ::RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

namespace {

// The news providers and categories of the quote library's news source, for the news settings,
// the news menus and the news providers' map.
void FillNewsSources(CNewsSourceRecords& list) {
  NEWS_PROVIDER* providers = nullptr;
  int n = 0;
  if (HalpGetNewsProviderInfos(&providers, &n) && providers != nullptr)
    for (int i = 0; i < n; ++i) {
      providers[i].szID[sizeof providers[i].szID - 1] = 0;
      providers[i].szName[sizeof providers[i].szName - 1] = 0;
      list.AddProvider(providers[i].szID, providers[i].szName);
    }
  delete[] providers;
  NEWS_CATEGORY* categories = nullptr;
  if (HalpGetNewsCategoryInfos(&categories, &n) && categories != nullptr)
    for (int i = 0; i < n; ++i) {
      NEWS_CATEGORY c = categories[i];
      c.szParent[sizeof c.szParent - 1] = 0;
      c.szID[sizeof c.szID - 1] = 0;
      c.szName[sizeof c.szName - 1] = 0;
      list.AddCategory(c.szParent, c.szID, c.szName);
    }
  delete[] categories;
}

// A host setting of the pages' layer as the data service the server-group change service keeps.
class CHostSettingService : public IServerGroupDataService {
 public:
  explicit CHostSettingService(std::shared_ptr<CHostSetting> setting) : m_setting(std::move(setting)) {}
  void SetHost(const std::vector<CString>& groups, const CString& hosts) override {
    m_setting->SetGroupValues(groups, hosts);
  }
  CString GetCurrentHost() override {
    CString host;
    m_setting->GetCurrent(&host);
    return host;
  }
  void OnServerGroupChanged(const CString& group, int flag) override { m_setting->Apply(group, flag); }
  CString GetServiceTypeName() override {
    CString name;
    m_setting->GetName(&name);
    return name;
  }

 private:
  std::shared_ptr<CHostSetting> m_setting;
};

std::shared_ptr<IServerGroupDataService> CreateDataService(int type) {
  std::shared_ptr<CHostSetting> setting = CreateHostSetting(type);
  return setting ? std::make_shared<CHostSettingService>(std::move(setting)) : nullptr;
}

}  // namespace

void InstallLayoutHosts() {
  SetServerGroupDataServiceFactory(CreateDataService);
  // Separate browser windows are the program's own page windows.
  SetBrowserWindowFactory(CWebPageWnd::OpenBrowserWindow);
  SetTradeLayoutHost(&TradeLayoutHost());
  CNewsSourceRecords::SetFiller(FillNewsSources);
  // Web addresses open in the browser view.
  SetSchemeViewClass(kSchemeHttp, RUNTIME_CLASS(CHtmlViewWnd));
  SetSchemeViewClass(kSchemeHttp2, RUNTIME_CLASS(CHtmlViewWnd));
  // Company profiles open in the profile view.
  SetSchemeViewClass(kSchemeHttpF10, RUNTIME_CLASS(CF10ProfileView));
  // The pane frames' settings commands (quote title, columns, the K-line, option and signal sheets).
  CPaneFrame::SetModeCommands(CPaneModeCommands::Handler());
}

void UninstallLayoutHosts() {
  SetServerGroupDataServiceFactory(nullptr);
  SetBrowserWindowFactory(nullptr);
  if (GetTradeLayoutHost() == &TradeLayoutHost()) SetTradeLayoutHost(nullptr);
  CNewsSourceRecords::SetFiller(nullptr);
  SetSchemeViewClass(kSchemeHttp, nullptr);
  SetSchemeViewClass(kSchemeHttp2, nullptr);
  SetSchemeViewClass(kSchemeHttpF10, nullptr);
  CPaneFrame::SetModeCommands(nullptr);
}
