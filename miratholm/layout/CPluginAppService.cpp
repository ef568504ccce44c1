#include "miratholm/layout/CPluginAppService.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "platform/mfc/CMenu.h"

namespace {

constexpr UINT kCmdSymbolInfo = 6118;
constexpr UINT kStrSymbolInfo = 40031;

IPluginAppHost g_defaultHost;
IPluginAppHost* g_host = nullptr;

constexpr char kShowAlertHistDlg[] = "m_bShowAlertHistDlg";

// The main frame's own commands among those of a plug-in's menu.
bool IsMainFrameCommand(UINT cmd) { return (cmd >= 3501 && cmd <= 4000) || cmd == 8070; }

}  // namespace

void IPluginAppHost::NotifySymbolListsChanged() { VornCall("", -1, 4, ""); }

IPluginAppHost* GetPluginAppHost() { return g_host != nullptr ? g_host : &g_defaultHost; }
void SetPluginAppHost(IPluginAppHost* pHost) { g_host = pHost; }

CPluginAppService::CPluginAppService() = default;

CPluginAppService::~CPluginAppService() {
  m_pOwner = nullptr;
  m_listeners.clear();
  if (m_pQuickTrade != nullptr) m_pQuickTrade->Shutdown();
  delete m_pQuickTrade;
  delete m_pOrder;
}

void CPluginAppService::Bind(CWnd* pOwner) {
  m_pOwner = pOwner;
  // The quick-trade service first: the order service is made only once it stands.
  auto* quick = GetPluginAppHost()->CreateQuickTradeService();
  const bool quickUp = quick != nullptr && quick->Init();
  auto* order = quickUp ? GetPluginAppHost()->CreateOrderService() : nullptr;
  if (!quickUp || order == nullptr || !order->Init(pOwner)) {
    if (quick != nullptr) quick->Shutdown();
    delete quick;
    delete order;
    return;
  }
  m_pQuickTrade = quick;
  m_pOrder = order;
}

CWnd* CPluginAppService::MainFrame() const { return m_pOwner != nullptr ? GetPluginAppHost()->GetMainFrame(m_pOwner) : nullptr; }

BOOL CPluginAppService::GuardConsents(CWnd* pParent) const {
  CModalDialogGuard guard;
  return guard.CanShowDialog(pParent);
}

int CPluginAppService::GetLoginState() {
  if (MainFrame() == nullptr) return 2;
  if (g_pStockMgr == nullptr) return 1;
  return VornIsLogin() ? 0 : 1;
}

CString CPluginAppService::GetAppValue(const char* name) { return GetPluginAppHost()->GetAppValue(name); }

CString CPluginAppService::GetLoginValue(const char* name) {
  return MainFrame() != nullptr ? GetPluginAppHost()->GetLoginValue(name) : CString();
}

void* CPluginAppService::GetQuoteService() { return m_pOwner != nullptr ? GetPluginAppHost()->GetQuoteService() : nullptr; }

void* CPluginAppService::GetFontService() { return GetPluginAppHost()->GetFontService(); }

void* CPluginAppService::GetFrameService() {
  CWnd* frame = MainFrame();
  return frame != nullptr ? GetPluginAppHost()->GetFrameService(frame) : nullptr;
}

CMenu* CPluginAppService::GetSymbolMenu(CString symbol) {
  CWnd* frame = MainFrame();
  if (frame == nullptr || symbol.IsEmpty()) return nullptr;
  int type = 0;
  long sub = 0;
  if (g_pStockMgr != nullptr) {
    g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type);
    g_pStockMgr->LookUpSymbolGetValue(111, symbol, CString(), &sub);
  }
  IPluginAppHost* host = GetPluginAppHost();
  CMenu* menu = host->BuildSymbolMenu(frame, type, (int)sub, symbol);
  if (menu != nullptr) {
    CString text;
    text.LoadString(kStrSymbolInfo);
    menu->AppendMenu(MF_STRING, kCmdSymbolInfo, text);
  }
  host->SetLinkSymbol(frame, symbol);
  return menu;
}

BOOL CPluginAppService::OpenListLink(const char* param, int kind) {
  CWnd* frame = MainFrame();
  if (frame == nullptr || !GuardConsents(frame)) return FALSE;
  IPluginAppHost* host = GetPluginAppHost();
  if (host->IsFullScreenNoToolBar(frame)) host->SetNormalScreen(frame);
  if (kind != 0 && kind != 1) return FALSE;
  host->PostLinkCommand(frame, kind, CString(param != nullptr ? param : ""));
  return TRUE;
}

BOOL CPluginAppService::SearchSymbol(HWND owner, CString& symbol, CString& name, int) {
  CWnd* frame = MainFrame();
  if (frame == nullptr || owner == nullptr || !GuardConsents(frame)) return FALSE;
  CString foundSymbol, foundName;
  if (!GetPluginAppHost()->SearchSymbol(owner, foundSymbol, foundName)) return FALSE;
  symbol = foundSymbol;
  name = foundName;
  return TRUE;
}

void CPluginAppService::EditSymbolLists(HWND owner) {
  CWnd* frame = MainFrame();
  if (frame == nullptr || owner == nullptr || !GuardConsents(frame)) return;
  if (GetPluginAppHost()->ShowSymbolListUI(owner)) GetPluginAppHost()->NotifySymbolListsChanged();
}

void CPluginAppService::SymbolListsChanged(BOOL changed, CString& text) {
  if (!changed || text.IsEmpty() || !GuardConsents(MainFrame())) return;
  GetPluginAppHost()->NotifySymbolListsChanged();
}

void CPluginAppService::AddSymbolToList(HWND owner, CString& symbol, BOOL group) {
  if (owner == nullptr || symbol.IsEmpty() || !GuardConsents(MainFrame())) return;
  if (group)
    GetPluginAppHost()->AddSymbolToGroup(owner, symbol);
  else
    GetPluginAppHost()->AddSymbolToList(owner, symbol);
}

void CPluginAppService::TrackMenu(CMenu* menu, int, int x, int y, CWnd* wnd) {
  if (menu == nullptr || wnd == nullptr) return;
  IPluginAppHost* host = GetPluginAppHost();
  const UINT cmd = host->TrackPopupMenu(menu, x, y, wnd);
  if (!IsMainFrameCommand(cmd)) {
    wnd->SendMessage(WM_COMMAND, cmd, 0);
    return;
  }
  CWnd* frame = MainFrame();
  if (frame == nullptr) return;
  if (host->IsFullScreenNoToolBar(frame)) host->SetNormalScreen(frame);
  if (!GuardConsents(frame)) return;
  frame->SendMessage(WM_COMMAND, cmd, 0);
}

BOOL CPluginAppService::CanShowDialog() { return GuardConsents(MainFrame()); }

BOOL CPluginAppService::AddListener(IAppEventSink* sink) {
  if (sink == nullptr || std::find(m_listeners.begin(), m_listeners.end(), sink) != m_listeners.end()) return FALSE;
  m_listeners.push_back(sink);
  return TRUE;
}

BOOL CPluginAppService::RemoveListener(IAppEventSink* sink) {
  if (sink == nullptr) return FALSE;
  auto it = std::find(m_listeners.begin(), m_listeners.end(), sink);
  if (it != m_listeners.end()) m_listeners.erase(it);
  return TRUE;
}

void* CPluginAppService::GetService(int type) {
  IPluginAppHost* host = GetPluginAppHost();
  switch (type) {
    case 7:
      return host->GetAlertManager();
    case 17: {
      void* mgr = host->GetSymbolAlertManager();
      if (mgr == nullptr) GoxMainLog()(8).Write("Get IKelvoSymbolAlertMgr fail!");
      return mgr;
    }
    case 18:
      return host->GetSymbolAlertData();
    case 20:
      // The plug-in keeps the pointer and must not delete it: one object for every request.
      if (!m_pAppInfo) m_pAppInfo = std::make_unique<CPluginAppInfo>();
      return m_pAppInfo.get();
    default:
      return nullptr;
  }
}

void CPluginAppService::NotifyAccountState(int nKind) {
  if (nKind != 0 && nKind != 2) return;
  // A listener may register or leave while it is told: the round runs over a copy.
  const std::vector<IAppEventSink*> sinks = m_listeners;
  for (IAppEventSink* s : sinks) s->OnAccountState(nKind == 0);
}

void CPluginAppService::NotifyConnectionState(int nState) {
  const std::vector<IAppEventSink*> sinks = m_listeners;
  for (IAppEventSink* s : sinks) s->OnConnectionState(nState);
}

void CPluginAppService::NotifyDataMode(int nMode) {
  const std::vector<IAppEventSink*> sinks = m_listeners;
  for (IAppEventSink* s : sinks) s->OnDataMode(nMode);
}

void CPluginAppInfo::GetAppValue(CString* out, LPCSTR name) {
  if (!out) return;
  *out = name ? GetPluginAppHost()->GetAppValue(name) : CString();
}

void CPluginAppInfo::GetProperty(CString* out, LPCSTR name) {
  if (!out) return;
  if (name && std::strcmp(name, kShowAlertHistDlg) == 0)
    *out = GetSysParam().GetAlertHistDlgShow() ? "TRUE" : "FALSE";
  else
    out->Empty();
}

BOOL CPluginAppInfo::SetProperty(LPCSTR name, int value) {
  if (!name || std::strcmp(name, kShowAlertHistDlg) != 0) return FALSE;
  GetSysParam().SetAlertHistDlgShow(value);
  return TRUE;
}

void CPluginAppInfo::GetLoginValue(CString* out, LPCSTR name) {
  if (!out) return;
  out->Empty();
  if (!name) return;
  if (std::strcmp(name, "UserMsgSvc") == 0) {
    char text[128] = {};
    if (VornGetLoginInfo(64, text, sizeof text)) {
      text[sizeof text - 1] = '\0';
      *out = text;
    }
  } else if (std::strcmp(name, "HalpRTURL") == 0) {
    HalpSInfo info;
    if (VornGetHalpSInfo(info)) *out = info.str[HalpSInfo::RT_PULL];
  }
}
