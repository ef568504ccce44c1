/*
 * Answers the documents' questions when the installed host leaves them alone or none is installed:
 * values from the login library, exchange rights from the stock manager's symbol table, and
 * message boxes without an owner window. GetDocHost picks the installed host or the static
 * default, so its callers need no null test. The edit-page switch and the default page layout are
 * process-wide and do not change when a host is set or removed.
 */
#include "miratholm/docview/DocHost.h"

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/RegionTitle.h"
#include "platform/user/winuser.h"

// The application's collapse, through the common helpers' host (unchanged without one).
CString IDocHost::CollapseMacros(const CString& strText) { return GetCommonHost()->CollapseMacros(strText); }

CString IDocHost::GetFullMenuKey() {
  char buf[1024] = "";
  if (!VornGetUserExtraValue("", "FullMenuKey", buf, sizeof buf)) return CString();
  return CString(buf);
}

BOOL IDocHost::IsSupportUJKExch() {
  CSymbolTableMgr* table = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  return table != nullptr && table->IsSupportUJKExch();
}

BOOL IDocHost::IsSymbolExchAuthorized(const CString& strSymbol) {
  CSymbolTableMgr* table = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  CString exchange;
  // The table test comes first: a table that is not NULL proves g_pStockMgr is set, so the lookup
  // may use it.
  if (table == nullptr || strSymbol.IsEmpty() || !g_pStockMgr->LookUpSymbolGetString(112, strSymbol, "", exchange))
    return FALSE;
  // A lookup that succeeds with an empty exchange text still counts as not authorized.
  return !exchange.IsEmpty() && table->IsAuthorizedExch(exchange);
}

CString IDocHost::GetSalesMenuVersion() {
  char buf[1024] = "";
  if (!VornGetUserExtraValue("", "SalesMenu", buf, sizeof buf)) return CString();
  return CString(buf);
}

BOOL IDocHost::GetUserInfo(int nItem, char* pBuf, int nSize) { return VornGetUserInfo(nItem, pBuf, nSize); }

CString IDocHost::GetRegionTitle() { return RegionTitle(); }

int IDocHost::ShowMessage(CgoxDoc* /*pDoc*/, UINT nId, UINT nType, LPCSTR szArg1, LPCSTR szArg2) {
  return goxShowMessage(nullptr, nId, nType, szArg1, szArg2);
}

int IDocHost::AskSave(CgoxDoc* /*pDoc*/, const CString& strText) {
  return goxShowMessageStr(nullptr, strText, MB_YESNOCANCEL);
}

namespace {
IDocHost g_defaultHost;
// Not owned: SetDocHost neither copies nor deletes it, and NULL makes g_defaultHost answer again.
IDocHost* g_host = nullptr;
BOOL g_editSystemPage = FALSE;
}  // namespace

BOOL IDocHost::IsEditSystemPage() { return g_editSystemPage; }

void SetEditSystemPageSwitch(BOOL on) { g_editSystemPage = on ? TRUE : FALSE; }

IDocHost* GetDocHost() { return g_host ? g_host : &g_defaultHost; }

void SetDocHost(IDocHost* pHost) { g_host = pHost; }

CPageArea& GetDefaultPageLayout() {
  // Built on the first call and shared by every later one, so whatever a caller fills in stays
  // until it is emptied.
  static CPageArea layout;
  return layout;
}
