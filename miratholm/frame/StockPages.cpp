// The stock pages (commands 7051-7076): entry n of the menu configuration's group 1104 is a page
// about the current view's symbol, usually a web page of the symbol's market area.
#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStaticKey.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"

namespace {

constexpr int kStockPageGroup = 1104;
constexpr int kAreaCodeField = 136;  // the symbol's market area in its static record
constexpr int kNoValue = static_cast<int>(0x80000000);

}  // namespace

// Filled for the given symbol; an HTTP page also names the symbol's area. A symbol whose area
// cannot be read is left out of the address (the page then shows its own default).
CString CMainFrame::BuildStockPageUrl(const CString& strTemplate, const CString& strSymbol) {
  ICommonHost* host = GetCommonHost();
  CString url = host != nullptr ? host->ExpandMacros(strTemplate, nullptr) : strTemplate;
  CUrlInfo info;
  info.Parse(url);
  if (info.GetScheme() == kSchemeHttp) {
    CString area = "A-CN", symbol = strSymbol, field;
    CStaticKey key(symbol);
    if (symbol.IsEmpty() || key.GetFieldString(symbol, kAreaCodeField, field, 0) == kNoValue)
      symbol.Empty();
    else if (!field.IsEmpty())
      area = field;
    url.Replace("[MiratSTKPAGE.AREA]", area);
    url.Replace("[MiratSTKPAGE.SYMBOL]", symbol);
  }
  return url;
}

void CMainFrame::OnStockPage(UINT nID) {
  std::vector<std::pair<CString, CString>> entries;
  if (!GetUserMenuConfig().GetFunctionGroup(kStockPageGroup, entries)) return;
  const size_t index = nID - kCmdStockPageFirst;
  if (index >= entries.size() || entries[index].first.IsEmpty()) return;
  CString symbol;
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  if (CChildViewWnd* child = view != nullptr ? view->GetChildViewWnd() : nullptr) child->GetActiveSymbol(symbol);
  CString url = BuildStockPageUrl(entries[index].first, symbol);
  if (url.IsEmpty()) return;
  AppendActiveSymbolToUrl(url);
  OpenUrl(url, 0);
}

void CMainFrame::OnUpdateStockPage(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
