// What the frame's built menus do when an item is chosen: the function items of the delivered
// top menus (their URL, completed with the symbol of the symbol box where it asks for one), the
// symbol menu every window shows for a symbol (the configuration's items for the symbol's type,
// the user's own link pages, the symbol's component list), and the link commands those menus
// and the link views post.
#include <cstring>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/FrameInit.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/layout/CSymbolExplorerPages.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr UINT kStrLinkPage1 = 47092;
constexpr UINT kStrLinkPage0 = 47093;
constexpr UINT kStrComponentList = 40049;
constexpr UINT kStrDefaultSymbol = 47271;
constexpr UINT kStrTickPageItem = 47096;  // the symbol menu's standard item of URL type 0
constexpr UINT kStrFunctionUnavailable = 60122;  // "%s" the item's text
constexpr UINT kStrNoMatchReports = 57603;       // the account is offered no match reports
const char kMenuSymbolMacro[] = "[Mirat.MENUSYMBOL]";
// The configuration's URL type of a symbol's component-stock list.
constexpr int kUrlTypeComponentList = 5;

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The symbol without its list ("2330.TW|3,12").
CString SymbolPart(const CString& text) {
  const int bar = text.Find('|');
  return bar >= 0 ? text.Left(bar) : text;
}

// A stock-manager look-up, or the symbol table's own when the program has no stock manager.
int LookUpInt(int field, const CString& symbol, const CString& market, int* out) {
  if (g_pStockMgr != nullptr) return g_pStockMgr->LookUpSymbolGetInt(field, symbol, market, out);
  return CSymbolTableMgr().LookUpSymbolGetInt(field, symbol, market, out);
}

int LookUpString(int field, const CString& symbol, const CString& market, CString& out) {
  if (g_pStockMgr != nullptr) return g_pStockMgr->LookUpSymbolGetString(field, symbol, market, out);
  return CSymbolTableMgr().LookUpSymbolGetString(field, symbol, market, out);
}

// A configured address's "%s" stands for the symbol (as in the configuration's URL types); filled
// by replacement, so the text never acts as a format.
CString FillSymbol(CString url, const CString& symbol) {
  url.Replace("%s", symbol);
  return url;
}

// The main frame a window's menu is for: the frame holding the focus, else the active one, else
// the first.
CMainFrame* MenuFrame() {
  for (HWND h : {::GetFocus(), ::GetActiveWindow(), ::GetForegroundWindow()}) {
    HWND root = h != nullptr ? ::GetAncestor(h, GA_ROOT) : nullptr;
    if (root != nullptr && CMainFrame::FindMainFrameIndex(root) != 0)
      if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root))) return frame;
  }
  return dynamic_cast<CMainFrame*>(GetPaintHost()->FindOwnerFrame(nullptr));
}

// The quote panes' row menu is the frame's symbol menu.
class CFrameSymbolMenuSource : public IQuoteSymbolMenuSource {
 public:
  HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) override {
    CMainFrame* frame = MenuFrame();
    if (frame == nullptr) return nullptr;
    std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(key, symbol));
    if (!menu) return nullptr;
    frame->SetLinkSymbol(symbol);
    return menu->Detach();
  }
};

// The quote panes' typed symbols come from the frame's symbol box.
class CFrameSymbolBox : public IQuoteSymbolBox {
 public:
  CString GetSymbolBoxText() override {
    CMainFrame* frame = MenuFrame();
    CXTPControlComboBox* combo = frame != nullptr ? frame->GetSymbolCombo() : nullptr;
    CString text = combo != nullptr ? combo->GetEditText() : CString();
    text.Trim();
    return text;
  }
  // A text nothing knows goes to the search dialog, as in the symbol box itself.
  BOOL ResolveSymbolText(const CString& text, CString& symbolId) override {
    CMainFrame* frame = MenuFrame();
    return frame != nullptr ? frame->ResolveSymbolOrSearch(text, symbolId) : CMainFrame::ResolveSymbol(text, symbolId);
  }
};

// The explorer's symbol pages: the symbol menu of the frame holding the explorer, at the cursor,
// its commands acting on the link the page gives.
class CFrameExplorerSymbolMenu : public IExplorerSymbolMenuHost {
 public:
  BOOL ShowSymbolMenu(CWnd* owner, const CString& link, const CString& symbol) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetPaintHost()->FindOwnerFrame(owner));
    if (frame == nullptr || symbol.IsEmpty()) return FALSE;
    frame->SetLinkSymbol(link);
    int type = 0, sub = 0;
    if (!LookUpInt(110, symbol, CString(), &type) || !LookUpInt(111, symbol, CString(), &sub)) return FALSE;
    std::unique_ptr<CMenu> menu(frame->BuildSymbolMenu(type, sub, symbol));
    if (!menu) return FALSE;
    POINT at{};
    ::GetCursorPos(&at);
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, frame);
    return TRUE;
  }
};

}  // namespace

void CMainFrame::InstallSymbolMenuSource() {
  static CFrameExplorerSymbolMenu explorer;
  SetExplorerSymbolMenuHost(&explorer);
  static CFrameSymbolMenuSource source;
  static CFrameSymbolBox box;
  SetQuoteSymbolMenuSource(&source);
  SetQuoteSymbolBox(&box);
}

CMenu* CMainFrame::CreateSymbolMenu(CStockAttr* pAttr, const CString& strSymbol) {
  CString id;
  int type = 0, sub = 0;
  if (pAttr != nullptr && pAttr->IsValid()) {
    if (!pAttr->GetReadID(id) || id.IsEmpty()) pAttr->GetID(id);
    type = pAttr->GetSymbolType();
    sub = pAttr->GetSubType();
  } else {
    id = SymbolPart(strSymbol);
  }
  if (id.IsEmpty()) return nullptr;
  int known = 0;
  if (!LookUpInt(110, id, CString(), &known)) return nullptr;
  if (pAttr == nullptr || !pAttr->IsValid()) {
    type = known;
    LookUpInt(111, id, CString(), &sub);
  }
  return BuildSymbolMenu(type, sub, id);
}

CMenu* CMainFrame::BuildSymbolMenu(int nSymbolType, int nSubType, LPCSTR szId) {
  std::unique_ptr<CTopMenu> record(GetUserMenuConfig().FindSymbolMenu(nSymbolType, nSubType, szId));
  if (!record) return nullptr;
  auto menu = std::make_unique<CMenu>();
  if (!menu->CreatePopupMenu()) return nullptr;
  m_symbolPool.Clear();
  ReadGroupMenuOffer();
  m_menus.BuildRecordItems(m_symbolPool, *record, menu->GetSafeHmenu());
  // The user's own pages of the two modes, when the user chose them.
  const CSysParam& sp = GetSysParam();
  if (!sp.GetCustomPage1().IsEmpty()) menu->AppendMenu(MF_STRING, kCmdLinkPage1, LoadText(kStrLinkPage1));
  if (!sp.GetCustomPage0().IsEmpty()) menu->AppendMenu(MF_STRING, kCmdLinkPage0, LoadText(kStrLinkPage0));
  CString components;
  if (szId != nullptr && *szId) CStaticKey(szId).GetExtAttrField(16, "V1", components);
  if (!components.IsEmpty()) menu->AppendMenu(MF_STRING, kCmdComponentList, LoadText(kStrComponentList));
  if (m_pTradePanes && szId != nullptr) m_pTradePanes->AppendSymbolTradeMenu(nSymbolType, nSubType, szId, menu.get());
  return menu.release();
}

// ---- The menu bar's places of the delivered top menus (6450-6458) -------------------------------

namespace {

constexpr UINT kStrTopMenuPlace = 58200;  // the caption that marks a place
constexpr UINT kStrViewMenu = 47281;      // the view menu's caption (without its mnemonic)
constexpr UINT kStrFunctionKey = 38246;   // "F%d"

}  // namespace

void CMainFrame::AttachTopMenus(CXTPCommandBar* pBar, UINT nFirst, UINT nLast) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  if (controls == nullptr) return;
  for (UINT id = nFirst; id <= nLast; ++id) {
    HMENU source = m_menus.GetTopMenu(static_cast<int>(id - nFirst));
    if (source == nullptr) continue;
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* control = controls->GetAt(i);
      if (control->GetID() != static_cast<int>(id)) continue;
      auto* popup = dynamic_cast<CXTPControlPopup*>(control);
      if (popup == nullptr) {
        // The place is a plain item of the menu resource: a pop-up takes its place and caption.
        popup = static_cast<CXTPControlPopup*>(
            controls->Add(CXTPControlPopup::CreateControlPopup(xtpControlPopup), static_cast<int>(id), nullptr, i));
        if (popup == nullptr) break;
        popup->SetCaption(control->GetCaption());
        popup->SetBeginGroup(control->GetBeginGroup());
        controls->Remove(control);
      }
      // The bar's pop-up takes copies of the items; the top menu stays the frame's own.
      CMenu wrap;
      wrap.Attach(source);
      popup->SetCommandBar(&wrap);
      wrap.Detach();
      DropUnrunnableItems(popup->GetCommandBar());
      break;
    }
  }
}

void CMainFrame::DropUnrunnableItems(CXTPCommandBar* pBar) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  if (controls == nullptr) return;
  // An item of a command that nothing in this program runs is not offered (a command with
  // parameter text may name a plug-in's key: the dispatch decides at the click).
  for (int i = controls->GetCount() - 1; i >= 0; --i) {
    CXTPControl* control = controls->GetAt(i);
    if (control == nullptr) continue;
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(control)) {
      DropUnrunnableItems(popup->GetCommandBar());
      continue;
    }
    if (!OffersFunctionItem(static_cast<UINT>(control->GetID()))) controls->Remove(control);
  }
}

BOOL CMainFrame::OffersFunctionItem(UINT nId) {
  const CCmdIdPool::Entry* entry = m_menus.FunctionPool().Find(static_cast<WORD>(nId));
  if (entry == nullptr) return TRUE;
  const CString url(entry->url);
  const int at = url.Find("command://");
  if (at < 0 || url.Find('?') >= 0) return TRUE;
  const UINT command = FindCommandName(url.Mid(at + static_cast<int>(std::strlen("command://"))));
  return command == 0 || IsCommandRunHere(command);
}

void CMainFrame::ApplyTopMenuCaptions(CXTPCommandBar* pBar) {
  CXTPControls* controls = pBar != nullptr ? pBar->GetControls() : nullptr;
  const CString marker = LoadText(kStrTopMenuPlace);
  if (controls == nullptr || marker.IsEmpty()) return;
  const auto isPlace = [&marker](CXTPControl* c) { return CString(c->GetCaption()).Find(marker) >= 0; };
  int first = -1;
  for (int i = 0; i < controls->GetCount() && first < 0; ++i)
    if (isPlace(controls->GetAt(i))) first = i;
  if (first < 0) {
    UpdateMenuBarItems(pBar);
    return;
  }
  // The places pair with the top menus in their order, counted from the first place.
  const int count = controls->GetCount();
  int removed = 0;
  for (int p = first; p < count; ++p) {
    CXTPControl* control = controls->GetAt(p - removed);
    if (!isPlace(control)) continue;
    const int j = p - first;
    if (j < m_menus.GetTopMenuCount() && m_menus.GetTopMenu(j) != nullptr) {
      control->SetCaption(CFunctionMenus::MenuCaption(m_menus.GetTopMenuTitle(j)).c_str());
    } else {
      controls->Remove(control);
      ++removed;
    }
  }
  UpdateMenuBarItems(pBar);
}

CXTPCommandBar* CMainFrame::FindPopupByPath(const std::vector<CString>& path, CXTPCommandBar* pBar) {
  CXTPCommandBar* bar = pBar;
  for (const CString& element : path) {
    CXTPCommandBar* next = nullptr;
    CXTPControls* controls = bar != nullptr ? bar->GetControls() : nullptr;
    for (int i = 0; controls != nullptr && i < controls->GetCount() && next == nullptr; ++i) {
      auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i));
      if (popup != nullptr && popup->GetCommandBar() != nullptr && CString(popup->GetCaption()).Find(element) == 0)
        next = popup->GetCommandBar();
    }
    if (next == nullptr) return nullptr;
    bar = next;
  }
  return bar;
}

BOOL CMainFrame::SetMenuItemTextByPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCmd,
                                       const CString& text, int nType) {
  if (pBar == nullptr || path.empty()) return FALSE;
  CXTPCommandBar* bar = FindPopupByPath(path, pBar);
  if (bar == nullptr) return TRUE;
  CXTPControl* control = bar->GetControls() != nullptr ? bar->GetControls()->FindControl(static_cast<int>(nCmd)) : nullptr;
  if (control == nullptr) return TRUE;
  if (nType == 0) control->SetCaption(text);
  if (nType == 1) control->SetShortcutText(text);
  return TRUE;
}

namespace {

// A function key's text ("F1" for VK_F1).
CString FunctionKeyText(int vk) {
  CString text;
  text.Format(LoadText(kStrFunctionKey), vk - (VK_F1 - 1));
  return text;
}

}  // namespace

void CMainFrame::SetMenuShortcutText(UINT nCmd, int vk) {
  if (vk == 0) return;
  // Kept for the drop-downs made afresh at each opening (the window menu of button 6258).
  m_menuHotKeys[nCmd] = vk;
  CXTPCommandBars* bars = GetCommandBars();
  CXTPCommandBar* menuBar = bars != nullptr ? bars->GetMenuBar() : nullptr;
  if (menuBar == nullptr) return;
  SetMenuItemTextByPath({LoadText(kStrViewMenu)}, menuBar, nCmd, FunctionKeyText(vk), 1);
}

void CMainFrame::ApplyMenuBarHotKeyTexts(CXTPCommandBar* pMenuBar) {
  if (pMenuBar == nullptr) return;
  for (const auto& [cmd, vk] : m_menuHotKeys)
    SetMenuItemTextByPath({LoadText(kStrViewMenu)}, pMenuBar, cmd, FunctionKeyText(vk), 1);
}

void CMainFrame::ApplyMenuHotKeyTexts(CXTPControls* pControls) const {
  if (pControls == nullptr) return;
  for (const auto& [cmd, vk] : m_menuHotKeys)
    if (CXTPControl* control = pControls->FindControl(static_cast<int>(cmd))) control->SetShortcutText(FunctionKeyText(vk));
}

// ---- Function items (2001-3500) -----------------------------------------------------------------

CString CMainFrame::CompleteFunctionUrl(CString url) {
  ICommonHost* host = GetCommonHost();
  if (url.Find(kMenuSymbolMacro) < 0) return host->ExpandMacros(url, nullptr);
  CUrlInfo info;
  info.Parse(url);
  const CString boxText = GetSymbolEntryText();
  CString symbol;
  if (!boxText.IsEmpty() && !LookUpString(1, boxText, CString(), symbol)) symbol.Empty();
  const int dot = symbol.Find('.');
  const CString market = dot >= 0 ? symbol.Mid(dot + 1) : CString();
  const bool http = info.GetScheme() == kSchemeHttp;
  if (http && !symbol.IsEmpty()) {
    // The user's markets of the web pages ("CN" stands for both Chinese markets).
    char buffer[1025] = {};
    VornGetUserExtraValue(nullptr, "HtmlKey", buffer, sizeof buffer - 1);
    CString markets(buffer);
    markets.Replace("CN", "SZ;SH");
    if (markets.Find(market) < 0) symbol.Empty();
  }
  CString upper = url;
  upper.MakeUpper();
  if ((market.IsEmpty() || url.Find(market) < 0) && url.Find("[Mirat.HTMLSERVER]") >= 0 && upper.Find("TW") < 0 &&
      market.CompareNoCase("TE") != 0) {
    url.Replace(kMenuSymbolMacro, "");
    return host->ExpandMacros(url, nullptr);
  }
  if (!http) {
    url.Replace(kMenuSymbolMacro, "[Mirat.SYMBOL]");
    return host->ExpandMacros(url, symbol);
  }
  if (!symbol.IsEmpty()) {
    url.Replace(kMenuSymbolMacro, symbol);
    return host->ExpandMacros(url, symbol);
  }
  CString fallback;
  url.Replace(kMenuSymbolMacro, LookUpString(1, LoadText(kStrDefaultSymbol), market, fallback) ? "[Mirat.DEFSYMBOL0]" : "");
  return host->ExpandMacros(url, nullptr);
}

BOOL CMainFrame::IsCommandRunHere(UINT nID) {
  // The session window takes its own commands; every other one needs a handler on the frame's road.
  // The maintenance-account settings (1937) lie among the session's ids but are the frame's.
  if (IsSessionWindowCommand(nID)) return TRUE;
  AFX_CMDHANDLERINFO info{};
  return OnCmdMsg(nID, CN_COMMAND, nullptr, &info) && CanRunFrameCommand(nID);
}

void CMainFrame::OnFunctionItem(UINT nID) {
  const CCmdIdPool::Entry* entry = m_menus.FunctionPool().Find(nID);
  if (entry == nullptr) return;
  // An item whose command nothing in the program runs says so, instead of doing nothing. (A URL
  // with parameter text is left to the dispatch: its text may name a plug-in key.)
  const CString raw(entry->url);
  UINT cmd = 0;
  // Only the command-name table is looked at here: a built-in command runs once, from OpenUrl.
  if (raw.Find("command://") >= 0 && raw.Find('?') < 0 && (cmd = CommandUrlId(raw)) != 0 && !IsCommandRunHere(cmd)) {
    // The report centre of a login without a report service says the account has none; any
    // other command nothing here runs says it does nothing.
    CString note;
    if (cmd == kCmdReportMainPage) note = entry->caption + ": " + LoadText(kStrNoMatchReports);
    else note.Format(LoadText(kStrFunctionUnavailable), entry->caption);
    const int pane = m_wndStatusBar.CommandToIndex(0);  // the message pane
    if (pane >= 0) m_wndStatusBar.SetPaneText(pane, note);
    return;
  }
  CString url = CompleteFunctionUrl(raw);
  if (url.IsEmpty()) return;
  AppendActiveSymbolToUrl(url);
  goxResetErrCode();
  if (OpenUrl(url, 0)) return;
  // An item whose page cannot open says why in the message pane.
  char why[512] = {};
  const int pane = m_wndStatusBar.CommandToIndex(0);
  if (goxGetErrString(why, sizeof why) > 0 && pane >= 0) m_wndStatusBar.SetPaneText(pane, why);
}

void CMainFrame::OnUpdateFunctionItem(CCmdUI* pCmdUI) {
  // The strategy store's item needs a store the login names.
  const CCmdIdPool::Entry* entry = m_menus.FunctionPool().Find(pCmdUI->m_nID);
  const MainFrameServiceHooks& hooks = GetMainFrameServiceHooks();
  BOOL enable = entry == nullptr || entry->url.Find("sz_StrategyStore") < 0 ||
                (hooks.strategyStoreAvailable && hooks.strategyStoreAvailable());
  // An item that runs one of the frame's commands is offered as that command is, so an item whose
  // command has nothing to do here is not offered.
  const int tag = entry != nullptr ? entry->url.Find("command://") : -1;
  if (enable && tag >= 0) {
    const int start = tag + static_cast<int>(std::strlen("command://"));
    int end = entry->url.Find('?', start);
    if (end < 0) end = entry->url.GetLength();
    const UINT id = FindCommandKeyId(entry->url.Mid(start, end - start));
    if (id != 0 && id != pCmdUI->m_nID) {
      CEnableProbeCmdUI state;
      state.m_nID = id;
      state.DoUpdate(this, FALSE);
      if (state.m_bEnableChanged) enable = state.m_bEnabled;
    }
  }
  pCmdUI->Enable(enable);
}

// ---- Symbol items (3501-4000, run as 4001-4500) --------------------------------------------------

void CMainFrame::OnSymbolItem(UINT nID) {
  // The menu is gone by the time the posted command runs.
  PostMessage(WM_COMMAND, MAKEWPARAM(nID + kSymbolItemRunOffset, 0), 0);
}

void CMainFrame::OnSymbolItemRun(UINT nID) {
  const CCmdIdPool::Entry* entry = m_symbolPool.Find(nID - kSymbolItemRunOffset);
  if (entry == nullptr) return;
  const CString symbol = SymbolPart(m_strLinkSymbol);
  // The standard tick-page item opens the page the configuration maps to the symbol, when any.
  CString url(entry->url);
  const CString tickItem = LoadText(kStrTickPageItem);
  CString mapped;
  if (!tickItem.IsEmpty() && tickItem.CompareNoCase(entry->caption) == 0 && ResolveSymbolUrl(m_strLinkSymbol, mapped))
    url = mapped;
  url = GetCommonHost()->ExpandMacros(FillSymbol(url, symbol), m_strLinkSymbol);
  if (!url.IsEmpty()) OpenUrl(url, 0);
}

// ---- Link commands of the symbol menu ------------------------------------------------------------

void CMainFrame::OnLinkPageCommand(UINT nID) {
  PostMessage(WM_COMMAND, MAKEWPARAM(nID == kCmdLinkPage1 ? kCmdLinkSymbolPage1 : kCmdLinkSymbolPage0, 0), 0);
}

void CMainFrame::OnComponentListCommand() {
  if (m_strLinkSymbol.IsEmpty()) return;
  CString components;
  CStaticKey(SymbolPart(m_strLinkSymbol)).GetExtAttrField(16, "V1", components);
  if (components.IsEmpty()) return;
  components.Replace(".", ",");
  CString url;
  if (!GetUserMenuConfig().GetUrlByType(kUrlTypeComponentList, url) || url.IsEmpty()) return;
  url = FillSymbol(url, components);
  OpenUrl(url, 0);
}

void CMainFrame::OnLinkMenuUrlCommand(UINT nID) {
  ICommonHost* host = GetCommonHost();
  CString url;
  if (nID == kCmdLinkList) {
    if (!GetUserMenuConfig().GetUrlByType(m_nLinkType, url) || url.IsEmpty()) return;
    url = host->ExpandMacros(FillSymbol(url, m_strLinkList), m_strLinkList);
    if (!url.IsEmpty()) OpenUrl(url, 0);
    return;
  }
  // 6481 and 6482 alike.
  if (m_strLinkSymbol.IsEmpty()) return;
  if (!GetUserMenuConfig().GetUrlByType(m_nLinkType, url) || url.IsEmpty()) return;
  url = host->ExpandMacros(FillSymbol(url, SymbolPart(m_strLinkSymbol)), m_strLinkSymbol);
  if (!url.IsEmpty()) OpenUrl(url, 2);
}

// ---- The session's own windows (6412-6417) ----------------------------------------------------

namespace {

// The login server's calls 6-11 (alert set-up and history, the message history, the
// communication status, the user information and the password change), whose windows the
// library opens.
constexpr UINT kFirstLoginCallCommand = 6406;

}  // namespace

void CMainFrame::OnSessionWindowCommand(UINT nID) {
  if (nID == kCmdFrameAlertSetup && m_hSession != nullptr && ::IsWindow(m_hSession)) {
    // The alert set-up starts with the symbol the user works on: the symbol box's, else the
    // link symbol.
    CString symbol, text;
    if (CXTPControlComboBox* combo = GetSymbolCombo()) text = combo->GetEditText();
    text.Trim();
    if (text.IsEmpty() || !ResolveSymbol(text, symbol)) symbol = SymbolPart(m_strLinkSymbol);
    if (!symbol.IsEmpty()) {
      ::SendMessageA(m_hSession, kMsgFrameToSessionAlertSetup, 0, reinterpret_cast<LPARAM>(&symbol));
      return;
    }
  }
  VornCall("", -1, static_cast<int>(nID - kFirstLoginCallCommand), "");
}

void CMainFrame::OnUpdateSessionWindowCommand(CCmdUI* pCmdUI) {
  switch (pCmdUI->m_nID) {
    case kCmdFrameMessageHistory:
    case kCmdFrameUserInformation: pCmdUI->Enable(VornIsLogin()); break;
    case kCmdFrameChangeLoginPassword: pCmdUI->Enable(IsPasswordPageAllowed()); break;
    default: pCmdUI->Enable(TRUE); break;
  }
}

BOOL CMainFrame::IsPasswordPageAllowed() {
  // An automatic user the installation preset (login type 2) has no password of its own to change.
  return GetUserSettings().m_nAutoLogin != 2 && VornIsLogin();
}

// ---- The recent-symbol list -------------------------------------------------------------------

void CMainFrame::RememberRecentSymbol(const CString& strSymbol) {
  if (GetSysParam().m_nRemRecentSymbol && !strSymbol.IsEmpty()) GetRecentSymbols()->Add(strSymbol);
}
