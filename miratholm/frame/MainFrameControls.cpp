// What the controls of the frame's command bars become, and what their pop-ups hold when they open.
//
// The toolkit asks the frame about every control a bar gets (WM_XTP_CREATECONTROL): the history,
// page and menu buttons of the toolbars become split buttons whose pop-ups are filled at each
// opening (WM_XTP_INITCOMMANDSPOPUP), because what they list (the document's history, the top
// menus of the delivered configuration, the common pages) changes while the frame lives. The
// favourites (the link files of the user's favourite folder) and the user ids of the active trade
// service are menus of their own, with command ids from the frame's pools 20001-24000 and
// 24001-25000.
#include <utility>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/user/menu.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr int kCmdColorStyles = 5041;      // a split button: the colour styles
constexpr int kCmdFirstTopMenuButton = 5031;  // .. 5039: a split button per delivered top menu
constexpr int kCmdLastTopMenuButton = 5039;
constexpr int kCmdPaneModes = 6150;        // a pop-up of the pane modes, 6150 + mode
constexpr int kIdsFirstPaneMode = 36001;   // + mode: the mode's title
constexpr int kCmdGoForward = 6202;
constexpr int kCmdFirstBackEntry = 6301;   // 6301 + n: n + 1 pages back
constexpr int kCmdFirstForwardEntry = 6351;
constexpr int kBackEntries = 49;
constexpr int kForwardEntries = 48;
constexpr int kCmdPageLinks = 6257;        // split buttons filled from menu resources
constexpr int kCmdWindowMenu = 6258;
constexpr int kCmdToolsMenu = 6259;
constexpr int kCmdTradeMenu = 6260;
constexpr int kCmdCommonPagesButton = 6268;
[[maybe_unused]] constexpr int kCmdFirstToolGroup = 6227;    // .. 6229: the drawing tools' three groups
[[maybe_unused]] constexpr int kCmdLastToolGroup = 6229;
constexpr int kCmdFavoritesMenuButton = 25342;  // the favourites' menu
constexpr int kIdFavoritesMenuResource = 25351;
constexpr int kCmdFeature14First = 6262;   // 6262, 6263: items only where the match report is allowed
constexpr int kCmdFeature14Last = 6263;
constexpr int kCmdFirstPaneFrameTool = 7101;
constexpr int kCmdLastPaneFrameTool = 7102;
constexpr int kCmdPaneModeTools = 7101;     // what the active pane's mode offers
constexpr int kCmdPaneColumns = 7102;       // the columns of a quote or time-and-sales pane
constexpr UINT kIdPageLinksMenu = 12;       // the favourites' fixed items (6430, 6431)
constexpr UINT kIdUserIdMenu = 18;          // the user-id menu's fixed items (6699)
constexpr int kRecentFirstEntry = 57616;    // a pop-up of the recent pages
constexpr int kCmdNoChartFrequency = 8602;  // the K-line chart's frequencies but the intraday one

// The menu resource of the 7101 pop-up by the active pane's mode (0: the pop-up stays as it is).
UINT PaneModeToolsMenu(int mode) {
  switch (mode) {
    case 7: return 9670;   // bid/ask
    case 10: return 9675;  // K-line chart
    case 16: return 9654;  // effect
    default: return 0;
  }
}

// The menu resource each split button's pop-up is made of (0: built by the frame).
UINT PopupMenuResource(int id) {
  switch (id) {
    case kCmdPageLinks: return 12;
    case kCmdWindowMenu: return 17;
    case kCmdToolsMenu: return 19;
    case kCmdTradeMenu: return 20;
    case kCmdCommonPagesButton: return 22;
    default: return 0;
  }
}

// The login library's call 22 (6443) is offered only while one of the trade manager's services is
// of service type 3.
constexpr int kCmdServiceType3Entry = 6443;
constexpr int kServiceTypeOfEntry = 3;

// A caption as a menu item shows it: an ampersand stands for itself.
CString MenuText(CString text) {
  text.Replace("&", "&&");
  return text;
}

// The pop-up takes the items of the menu resource (FALSE when it is missing).
BOOL LoadResourceMenu(CXTPControls* controls, UINT id) {
  CMenu menu;
  if (!menu.Attach(UserLoadResourceMenu(id))) return FALSE;
  controls->LoadMenu(&menu);
  menu.DestroyMenu();
  return TRUE;
}

// A split button whose drop-down is the menu resource (a menu that is one pop-up gives that
// pop-up's items); the drop-down stays empty when the resource is missing.
CXTPControlPopup* MenuSplitButton(UINT menuId) {
  CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlSplitButtonPopup);
  CMenu menu;
  if (menu.Attach(UserLoadResourceMenu(menuId))) {
    CMenu* sub = menu.GetMenuItemCount() == 1 ? menu.GetSubMenu(0) : nullptr;
    popup->SetCommandBar(sub != nullptr ? sub : &menu);
    menu.DestroyMenu();
  }
  return popup;
}

// The items of menu (a separator first, shown only when something follows it) after the controls;
// the menu is the caller's.
void AppendMenuItems(CXTPControls* controls, HMENU items) {
  CMenu wrap;
  wrap.Attach(items);
  controls->LoadMenu(&wrap);
  wrap.Detach();
}

}  // namespace

void CMainFrame::ShowServiceTypeEntries(CXTPControls* controls) {
  if (controls == nullptr) return;
  BOOL show = FALSE;
  if (ITradeLayoutHost* host = GetTradeLayoutHost())
    for (const CString& service : host->GetTradeServiceIds())
      if (YorvGetTSServiceType(service) == kServiceTypeOfEntry) show = TRUE;
  for (int i = 0; i < controls->GetCount(); ++i)
    if (CXTPControl* c = controls->GetAt(i); c->GetID() == kCmdServiceType3Entry) c->SetVisible(show);
}

void CMainFrame::StartFavoritesMenus() {
  m_nFavoritesFolderGeneration = GetUserFolderGeneration();
  m_menus.SetFavoriteFolder(GetUserFavoriteFolder().GetString(), GetLinkExtension().GetString());
  m_menus.StartFavoritesWatcher();
}

void CMainFrame::FollowUserFolderNow() {
  // Another user part (a login, the per-account switch) is another favourites folder: the
  // watcher moves to it and the menus are read from it afresh.
  if (m_nFavoritesFolderGeneration != GetUserFolderGeneration()) StartFavoritesMenus();
}

const CTradeUidEntry* CMainFrame::ActiveTradeUidEntry() { return TradeUidStore().FindEntry(GetActiveTradePaneKey()); }

LRESULT CMainFrame::OnCreateControl(WPARAM, LPARAM lParam) {
  auto* cs = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
  if (cs == nullptr || cs->pCommandBar == nullptr) return FALSE;
  const int id = cs->nID;
  // The pane modes are a pop-up wherever they are asked for.
  if (id == kCmdPaneModes) {
    CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
    popup->SetCaption(ResourceStringFirstLine(kCmdPaneModes));
    cs->pControl = popup;
    return TRUE;
  }
  // The rest only on the program's own toolbars (the menu bar's places are its top menus); the
  // bar's own answer comes first and is the answer unless the frame makes more of the control.
  auto* bar = cs->bToolBar ? dynamic_cast<CGoxToolBar*>(cs->pCommandBar) : nullptr;
  if (bar == nullptr) return FALSE;
  const BOOL barsAnswer = bar->OnCreateControl(cs);
  if (cs->pControl != nullptr) return TRUE;
  if (id == kCmdColorStyles || (id >= kCmdFirstTopMenuButton && id <= kCmdLastTopMenuButton)) {
    CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlSplitButtonPopup);
    popup->SetCaption(ResourceStringFirstLine(static_cast<UINT>(id)));
    if (id != kCmdColorStyles) popup->SetStyle(xtpButtonCaption);
    cs->pControl = popup;
    return TRUE;
  }
  if (id >= kCmdFirstToolGroup && id <= kCmdLastToolGroup) {
    // Each group shows its first tool until a tool of the group is chosen.
    static constexpr UINT kMenus[] = {25175, 25176, 25177};
    static constexpr UINT kFirstTools[] = {6232, 6236, 6246};
    const size_t group = static_cast<size_t>(id - kCmdFirstToolGroup);
    CXTPControlPopup* popup = MenuSplitButton(kMenus[group]);
    popup->SetCaption(ResourceStringFirstLine(static_cast<UINT>(id)));
    popup->SetDescription(ResourceStringFirstLine(kFirstTools[group]));
    popup->SetIconId(static_cast<int>(kFirstTools[group]));
    cs->pControl = popup;
    return TRUE;
  }
  if (id == kCmdFavoritesMenuButton) {
    CXTPControlPopup* popup = MenuSplitButton(kIdFavoritesMenuResource);
    popup->SetCaption(ResourceStringFirstLine(static_cast<UINT>(id)));
    cs->pControl = popup;
    return TRUE;
  }
  if (id == kCmdGoBack || id == kCmdGoForward || (id >= kCmdPageLinks && id <= kCmdTradeMenu) ||
      id == kCmdCommonPagesButton || (id >= kCmdFirstPaneFrameTool && id <= kCmdLastPaneFrameTool)) {
    cs->controlType = xtpControlSplitButtonPopup;
    return TRUE;
  }
  return barsAnswer;
}

BOOL CMainFrame::InitControlPopup(CXTPPopupBar* pPopup) {
  if (pPopup == nullptr) return FALSE;
  CXTPControlPopup* owner = pPopup->GetControlPopup();
  const int id = owner != nullptr ? owner->GetID() : 0;
  CXTPControls* controls = pPopup->GetControls();
  if (id <= 0) {
    // A pop-up of a menu resource (no button of its own). One with the recent pages is the
    // frame's message handler's (it fills them and the common pages).
    if (CXTPControl* more = controls->FindControl(6120, FALSE, FALSE)) more->SetIconId(6118);
    if (controls->FindControl(kRecentFirstEntry, FALSE, FALSE) != nullptr) return FALSE;
    // The match report's items show only where the run mode allows it.
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* item = controls->GetAt(i);
      if (item != nullptr && item->GetID() >= kCmdFeature14First && item->GetID() <= kCmdFeature14Last)
        item->SetVisible(IsFeatureAllowed(14));
    }
    // The favourites pop-up: its own items and the favourites, kept until a name changes below
    // the favourite folder.
    if (controls->FindControl(static_cast<int>(kCmdSaveLink), FALSE, FALSE) != nullptr && !m_menus.FavoritesBuilt()) {
      controls->RemoveAll();
      LoadResourceMenu(controls, kIdPageLinksMenu);
      HMENU favourites = ::CreatePopupMenu();
      ::AppendMenuA(favourites, MF_SEPARATOR, 0, nullptr);
      m_menus.EnsureFavoritesMenu(favourites);
      AppendMenuItems(controls, favourites);
      ::DestroyMenu(favourites);
      return TRUE;
    }
    // The user-id pop-up: its own items and the active trade service's user ids, at every opening.
    if (controls->FindControl(static_cast<int>(kCmdUserIdList), FALSE, FALSE) != nullptr) {
      controls->RemoveAll();
      LoadResourceMenu(controls, kIdUserIdMenu);
      HMENU users = ::CreatePopupMenu();
      ::AppendMenuA(users, MF_SEPARATOR, 0, nullptr);
      m_menus.BuildUserIdMenu(users, ActiveTradeUidEntry());
      AppendMenuItems(controls, users);
      ::DestroyMenu(users);
      return TRUE;
    }
    return FALSE;
  }
  auto add = [controls](int cmd, const CString& caption) {
    // Made as they are (no create-control request): these items are the pop-up's own.
    auto* item = new CXTPControlButton;
    item->SetCaption(caption);
    return controls->Add(item, cmd);
  };
  if (id == kCmdGoBack || id == kCmdGoForward) {
    controls->RemoveAll();
    CgoxDoc* doc = GetCurrentDoc();
    if (doc == nullptr) return TRUE;
    const CNavHistory& history = doc->GetNavHistory();
    const int current = history.GetCurrentIndex();
    const bool back = id == kCmdGoBack;
    // Back: the newest first; forward: in order. Each entry goes that many pages.
    for (int n = 1; n <= (back ? kBackEntries : kForwardEntries); ++n) {
      const CNavRecord* record = current >= 0 ? history.GetAt(back ? current - n : current + n) : nullptr;
      if (record == nullptr) break;
      CString caption = record->GetTitle();
      if (caption.IsEmpty()) caption = record->GetUrlInfo().GetUrl();
      add((back ? kCmdFirstBackEntry : kCmdFirstForwardEntry) + n - 1, MenuText(caption));
    }
    return TRUE;
  }
  if (id >= kCmdFirstTopMenuButton && id <= kCmdLastTopMenuButton) {
    controls->RemoveAll();
    // The delivered top menu as it stands now (the menus are rebuilt after a new login).
    if (HMENU source = m_menus.GetTopMenu(id - kCmdFirstTopMenuButton)) {
      CMenu wrap;
      wrap.Attach(source);
      controls->LoadMenu(&wrap);
      wrap.Detach();
    }
    pPopup->SetTitle(owner->GetCaption());
    return TRUE;
  }
  if (id == kCmdPaneModes) {
    controls->RemoveAll();
    const int runMode = GetCommonHost() != nullptr ? GetCommonHost()->GetRunMode() : 0;
    // Mode 16 is never offered; the match-report mode only where the login gave its service.
    for (int mode = 1; mode <= 15; ++mode) {
      if (mode == 14 && runMode != 1 && runMode != 2) continue;
      CString title;
      if (!title.LoadString(static_cast<UINT>(kIdsFirstPaneMode + mode))) title.Format("%d", mode);
      add(kCmdPaneModes + mode, title);
    }
    pPopup->SetTitle(owner->GetCaption());
    return TRUE;
  }
  if (id == kCmdColorStyles) {
    controls->RemoveAll();
    // The colour styles as the menu bar offers them, else the frame's own six.
    CXTPMenuBar* bar = GetCommandBars() != nullptr ? GetCommandBars()->GetMenuBar() : nullptr;
    CXTPControl* entry = bar != nullptr ? bar->GetControls()->FindControl(static_cast<int>(kCmdFirstColorSet), FALSE, TRUE) : nullptr;
    CXTPCommandBar* styles = entry != nullptr ? entry->GetParent() : nullptr;
    if (styles != nullptr && styles->GetType() == xtpBarTypePopup) {
      for (int i = 0; i < styles->GetControlCount(); ++i) controls->AddClone(styles->GetControl(i), -1, TRUE);
    } else {
      for (UINT cmd = kCmdFirstColorSet; cmd <= kCmdLastColorSet; ++cmd) add(static_cast<int>(cmd), ResourceStringFirstLine(cmd));
    }
    return TRUE;
  }
  if (const UINT resource = PopupMenuResource(id)) {
    controls->RemoveAll();
    LoadResourceMenu(controls, resource);
    if (id == kCmdWindowMenu) {
      ApplyMenuHotKeyTexts(controls);  // the mini-window commands' keys
      ShowServiceTypeEntries(controls);
    }
    if (id == kCmdCommonPagesButton) BuildCommonPagesMenu(controls);
    if (id == kCmdPageLinks) {
      // The page links and, after them, the favourites as the folder holds them now.
      HMENU favourites = ::CreatePopupMenu();
      ::AppendMenuA(favourites, MF_SEPARATOR, 0, nullptr);
      m_menus.BuildFavoritesMenu(favourites);
      AppendMenuItems(controls, favourites);
      ::DestroyMenu(favourites);
      pPopup->SetDefaultButtonStyle(xtpButtonIcon);
    }
    if (id == kCmdWindowMenu || id == kCmdTradeMenu || id == kCmdCommonPagesButton) {
      // The user-id list is offered while the active trade service has user ids.
      const CTradeUidEntry* entry = ActiveTradeUidEntry();
      const BOOL users = entry != nullptr && entry->GetUserCount() > 0;
      SetUserIdListVisible(pPopup, kCmdUserIdList, users);
      for (int i = 0; i < controls->GetCount(); ++i) {
        const int sub = controls->GetAt(i)->GetID();
        if (sub == static_cast<int>(kIdTradeMenuPopup) || sub == static_cast<int>(kIdPageMenuPopup)) {
          if (auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i)))
            SetUserIdListVisible(popup->GetCommandBar(), kCmdUserIdList, users);
          break;
        }
      }
    }
    return TRUE;
  }
  if (id == kCmdPaneModeTools || id == kCmdPaneColumns) {
    const UINT resource = id == kCmdPaneColumns ? 9660 : PaneModeToolsMenu(GetActivePaneMode());
    if (resource == 0) return TRUE;
    controls->RemoveAll();
    LoadResourceMenu(controls, resource);
    if (resource == 9675) {
      if (CXTPControl* intraday = controls->FindControl(kCmdNoChartFrequency, FALSE, FALSE)) controls->Remove(intraday);
    }
    return TRUE;
  }
  return FALSE;
}

LRESULT CMainFrame::OnInitCommandsPopup(WPARAM, LPARAM lParam) {
  auto* popup = reinterpret_cast<CXTPCommandBar*>(lParam);
  CXTPControls* controls = popup ? popup->GetControls() : nullptr;
  if (!controls) return 0;
  if (InitControlPopup(dynamic_cast<CXTPPopupBar*>(popup))) return 0;
  // A menu may hold both the recent pages and the common pages (the file menu does).
  if (CXTPControl* recent = controls->FindControl(static_cast<int>(kRecentFirstCommand), FALSE, FALSE))
    m_recentList.BuildMenu(recent, TRUE);
  if (controls->FindControl(static_cast<int>(kCmdEditCommonPages), FALSE, FALSE) != nullptr)
    BuildCommonPagesMenu(controls);
  return 0;
}

// The button part of a split button whose command is its pop-up: the pop-up opens.
void CMainFrame::OnPopupControlCommand(UINT nID) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  // The control under the pointer (the one clicked), else the first shown one.
  const DWORD pos = ::GetMessagePos();
  const CPoint pt(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
  CXTPControlPopup* chosen = nullptr;
  for (int b = 0; b < bars->GetCount(); ++b) {
    CXTPToolBar* bar = bars->GetAt(b);
    if (bar == nullptr || bar->GetType() != xtpBarTypeNormal || !bar->IsVisible() || bar->GetSafeHwnd() == nullptr) continue;
    auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(static_cast<int>(nID), TRUE, FALSE));
    if (popup == nullptr) continue;
    CRect rc = popup->GetRect();
    bar->ClientToScreen(&rc);
    if (rc.PtInRect(pt)) {
      chosen = popup;
      break;
    }
    if (chosen == nullptr) chosen = popup;
  }
  if (chosen != nullptr) chosen->OnClick(TRUE);
}

void CMainFrame::OnUpdatePopupControl(CCmdUI* pCmdUI) {
  const int id = static_cast<int>(pCmdUI->m_nID);
  // A top menu's button stands only while the configuration delivered that menu, under the
  // menu's own name (as the menu bar shows it; the button's string names the maker's menu).
  if (id >= kCmdFirstTopMenuButton && id <= kCmdLastTopMenuButton) {
    const int menu = id - kCmdFirstTopMenuButton;
    const BOOL delivered = m_menus.GetTopMenu(menu) != nullptr;
    pCmdUI->Enable(delivered);
    if (delivered) pCmdUI->SetText(CFunctionMenus::MenuCaption(m_menus.GetTopMenuTitle(menu)).c_str());
    return;
  }
  // The pane tools offer what the active pane's mode has.
  if (id == kCmdPaneModeTools || id == kCmdPaneColumns) {
    const int mode = GetActivePaneMode();
    pCmdUI->Enable(id == kCmdPaneColumns ? mode == 4 || mode == 5 : PaneModeToolsMenu(mode) != 0);
    return;
  }
  pCmdUI->Enable(TRUE);
}

// ---- The favourites and the user ids --------------------------------------------------------

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const {
  const CCmdIdPool* pool = nullptr;
  if (nID >= kCmdFirstFunctionItem && nID <= kCmdLastFunctionItem) pool = &m_menus.FunctionPool();
  if (nID >= 20001 && nID <= 24000) pool = &m_menus.FavoritePool();
  if (const CCmdIdPool::Entry* entry = pool != nullptr ? pool->Find(nID) : nullptr) {
    rMessage = entry->title;
    return;
  }
  CXTPMDIFrameWnd::GetMessageString(nID, rMessage);
}

void CMainFrame::OnFavoriteFileItem(UINT nID) {
  const CCmdIdPool::Entry* entry = m_menus.FavoritePool().Find(nID);
  if (entry == nullptr) return;
  CString path(entry->url);
  OpenUrl(path, 0);
}

BOOL CMainFrame::AskSessionForTradeUser(const CString& strService, const CString& strUid) {
  if (m_hSession == nullptr || !::IsWindow(m_hSession)) return FALSE;
  std::pair<CString, CString> request(strService, strUid);
  return ::SendMessageA(m_hSession, kMsgFrameToSessionTradeUser, reinterpret_cast<WPARAM>(m_hWnd),
                        reinterpret_cast<LPARAM>(&request)) != 0;
}

void CMainFrame::OnUserIdItem(UINT nID) {
  const CCmdIdPool::Entry* entry = m_menus.UserIdPool().Find(nID);
  if (entry == nullptr || entry->url.IsEmpty()) return;
  AskSessionForTradeUser(GetActiveTradePaneKey(), CString(entry->url));
}

void CMainFrame::OnUpdateUserIdItem(CCmdUI* pCmdUI) {
  const CCmdIdPool::Entry* entry = m_menus.UserIdPool().Find(pCmdUI->m_nID);
  const CTradeUidEntry* service = ActiveTradeUidEntry();
  pCmdUI->Enable(entry != nullptr);
  pCmdUI->SetCheck(entry != nullptr && service != nullptr && service->GetUID() == entry->url ? 1 : 0);
}

void CMainFrame::OnUserIdList() { AskSessionForTradeUser(GetActiveTradePaneKey(), CString()); }

void CMainFrame::OnUpdateUserIdList(CCmdUI* pCmdUI) {
  const CTradeUidEntry* entry = ActiveTradeUidEntry();
  pCmdUI->Enable(VornIsLogin() && entry != nullptr && entry->GetUserCount() > 0);
}
