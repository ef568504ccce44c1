// What the controls of the frame's command bars become, and what their pop-ups hold when they open.
//
// The toolkit asks the frame about every control a bar gets (WM_XTP_CREATECONTROL): the history,
// page and menu buttons of the toolbars become split buttons whose pop-ups are filled at each
// opening (WM_XTP_INITCOMMANDSPOPUP), because what they list (the document's history, the top
// menus of the delivered configuration, the common pages) changes while the frame lives.
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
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
constexpr int kCmdFirstToolGroup = 6227;    // .. 6229: the drawing tools' three groups
constexpr int kCmdLastToolGroup = 6229;
constexpr int kCmdFavoritesMenuButton = 25342;  // the favourites' menu
constexpr int kIdFavoritesMenuResource = 25351;
constexpr int kCmdFeature14First = 6262;   // 6262, 6263: items only where the match report is allowed
constexpr int kCmdFeature14Last = 6263;
constexpr int kCmdFirstPaneFrameTool = 7101;
constexpr int kCmdLastPaneFrameTool = 7102;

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

// A caption as a menu item shows it: an ampersand stands for itself.
CString MenuText(CString text) {
  text.Replace("&", "&&");
  return text;
}

// The pop-up takes the items of the menu resource (FALSE when it is missing).
BOOL LoadResourceMenu(CXTPControls* controls, UINT id) {
  if (!UserRegisterResourceMenu(id)) return FALSE;
  CMenu menu;
  if (!menu.Attach(::LoadMenuA(nullptr, MAKEINTRESOURCEA(id)))) return FALSE;
  controls->LoadMenu(&menu);
  menu.DestroyMenu();
  return TRUE;
}

// A split button whose drop-down is the menu resource (a menu that is one pop-up gives that
// pop-up's items); the drop-down stays empty when the resource is missing.
CXTPControlPopup* MenuSplitButton(UINT menuId) {
  CXTPControlPopup* popup = CXTPControlPopup::CreateControlPopup(xtpControlSplitButtonPopup);
  CMenu menu;
  if (UserRegisterResourceMenu(menuId) && menu.Attach(::LoadMenuA(nullptr, MAKEINTRESOURCEA(menuId)))) {
    CMenu* sub = menu.GetMenuItemCount() == 1 ? menu.GetSubMenu(0) : nullptr;
    popup->SetCommandBar(sub != nullptr ? sub : &menu);
    menu.DestroyMenu();
  }
  return popup;
}

}  // namespace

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
    // A pop-up of a menu resource (no button of its own): the match report's items show only
    // where the run mode allows it; the frame's message handler goes on with the rest.
    if (CXTPControl* more = controls->FindControl(6120, FALSE, FALSE)) more->SetIconId(6118);
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* item = controls->GetAt(i);
      if (item != nullptr && item->GetID() >= kCmdFeature14First && item->GetID() <= kCmdFeature14Last)
        item->SetVisible(IsFeatureAllowed(14));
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
    if (id == kCmdWindowMenu) ApplyMenuHotKeyTexts(controls);  // the mini-window commands' keys
    if (id == kCmdCommonPagesButton) BuildCommonPagesMenu(controls);
    if (id == kCmdPageLinks) pPopup->SetDefaultButtonStyle(xtpButtonIcon);
    return TRUE;
  }
  return FALSE;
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
  pCmdUI->Enable(TRUE);
}
