// A symbol's own page: the page the user chose for the mode (a page file in the system
// parameters), else the page the delivered configuration names for it. When the user's page
// cannot be opened the user may go back to the configuration's page.
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kAskUseSystemPage = 47090;
constexpr UINT kTickPageName = 47094;
constexpr UINT kChartPageName = 47095;
constexpr UINT kMsgOpenFailed = 35042;
// The configuration's URL types of the two pages: the quote (tick) page and the company page.
constexpr int kUrlTypeTickPage = 0;
constexpr int kUrlTypeChartPage = 1;

// The symbol without its list ("2330.TW|3,12" names the symbol of a list).
CString CutSymbol(const CString& strSymbol) {
  const int bar = strSymbol.Find('|');
  return bar >= 0 ? strSymbol.Left(bar) : strSymbol;
}

// Every "%s" of a configured address stands for the symbol; filled by replacement, so a
// configuration's text never acts as a format.
CString FillSymbol(CString url, const CString& symbol) {
  url.Replace("%s", symbol);
  return url;
}

std::string& DeliveredConfiguration() {
  static std::string xml;
  return xml;
}

// The delivered configuration arrives as UTF-8; the documents read code-page text.
std::string ToCodePage(const std::string& utf8) {
  if (utf8.empty()) return utf8;
  const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
  if (wide <= 0) return utf8;
  std::vector<WCHAR> w((size_t)wide);
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), w.data(), wide);
  const int bytes = ::WideCharToMultiByte(CP_ACP, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return utf8;
  std::string out((size_t)bytes, '\0');
  ::WideCharToMultiByte(CP_ACP, 0, w.data(), wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

void CMainFrame::RememberDeliveredConfiguration(const std::string& xml) { DeliveredConfiguration() = xml; }

BOOL CMainFrame::LoadDeliveredConfiguration(CXmlDoc& doc) {
  const std::string& xml = DeliveredConfiguration();
  return !xml.empty() && doc.LoadStringA(ToCodePage(xml).c_str());
}

CString CMainFrame::GetSystemSymbolPageUrl(int nMode, const CString& strSymbol) {
  const CString symbol = CutSymbol(strSymbol);
  CString url;
  if (!GetUserMenuConfig().GetUrlByType(nMode == 1 ? kUrlTypeTickPage : kUrlTypeChartPage, url) || url.IsEmpty())
    return CString();
  return GetCommonHost()->ExpandMacros(FillSymbol(url, symbol), symbol);
}

BOOL CMainFrame::GetOwnPageUrl(const CString& strSymbol, CString* pUrl) const {
  const CString& page = GetSysParam().GetCustomPage1();
  if (pUrl == nullptr || page.IsEmpty()) return FALSE;
  *pUrl = BuildUrlFromScheme(kSchemePage, page, CutSymbol(strSymbol));
  return TRUE;
}

CString CMainFrame::GetSymbolPageUrl(int nMode, const CString& strSymbol) {
  const CSysParam& sp = GetSysParam();
  const CString& page = nMode == 1 ? sp.GetCustomPage1() : sp.GetCustomPage0();
  if (page.IsEmpty()) return GetSystemSymbolPageUrl(nMode, strSymbol);
  const CString symbol = CutSymbol(strSymbol);
  return GetCommonHost()->ExpandMacros(BuildUrlFromScheme(kSchemePage, page, symbol), symbol);
}

BOOL CMainFrame::OpenSymbolPage(const CString& strSymbol, int nMode, BOOL bRetry) {
  if (strSymbol.IsEmpty()) return FALSE;
  if (IsTradeDesktop(m_nActiveDesktop)) SwitchDesktop(0, FALSE, FALSE);
  CString url = GetSymbolPageUrl(nMode, strSymbol);
  if (url.IsEmpty()) return FALSE;
  const CString tried = url;
  if (OpenUrl(url, 2)) return TRUE;
  const CString system = GetSystemSymbolPageUrl(nMode, strSymbol);
  if (system.IsEmpty()) return FALSE;
  if (system.CompareNoCase(tried) != 0) {
    // The user's own page is gone: offer the configuration's page in its place.
    if (GetCommonHost()->AppMessageBoxId(this, kAskUseSystemPage, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
      return TRUE;
    CSysParam& sp = GetSysParam();
    if (nMode == 1)
      sp.SetCustomPage1(CString());
    else
      sp.SetCustomPage0(CString());
    sp.Save();
    return OpenSymbolPage(strSymbol, nMode, TRUE);
  }
  (void)bRetry;
  CString name;
  name.LoadString(nMode == 1 ? kTickPageName : kChartPageName);
  char reason[512] = "";
  goxGetErrString(reason, (int)sizeof(reason));
  goxShowMessage(m_hWnd, kMsgOpenFailed, 0, name, reason);
  return FALSE;
}

// The page the configuration maps to the symbol's exchange, type and sub type: the login names
// the exchange of the symbol table's exchange number (login information 28).
BOOL CMainFrame::ResolveSymbolUrl(const CString& strKey, CString& strUrl) {
  strUrl.Empty();
  if (strKey.IsEmpty()) return FALSE;
  const CString symbol = CutSymbol(strKey);
  int exchange = 0, type = 0, subType = 0;
  CSymbolTableMgr own;
  CSymbolTableMgr* table = g_pStockMgr != nullptr && g_pStockMgr->GetSymbolTableMgr() != nullptr
                               ? g_pStockMgr->GetSymbolTableMgr()
                               : &own;
  if (!table->LookUpSymbolGetInt(112, symbol, "", &exchange) || !table->LookUpSymbolGetInt(110, symbol, "", &type) ||
      !table->LookUpSymbolGetInt(111, symbol, "", &subType))
    return FALSE;
  CString number;
  number.Format("%d", exchange);
  char exchangeId[16] = {};
  if (!VornGetLoginInfo(28, exchangeId, sizeof exchangeId, number)) return FALSE;
  exchangeId[sizeof exchangeId - 1] = '\0';
  if (exchangeId[0] == '\0') return FALSE;
  CString mapKey;
  mapKey.Format("%s,%d,%d", exchangeId, type, subType);
  const CString page = GetUserMenuConfig().GetSymbolPageMap().LookUpPage(mapKey);
  if (page.IsEmpty()) return FALSE;
  strUrl = GetCommonHost()->ExpandMacros(CString("page://") + kRcFileMacro + page + "?" + symbol, strKey);
  return !strUrl.IsEmpty();
}
