// The trade menus of the menu bar: places 6911-6913 take the popups of the active trade service's
// trade menu (the menu document its layout comes with), shown only on the trade desktop, and
// their items show a trade group's tab or run the service's own command or page.
//
// The menu document's older form: <TradeMenu> with the sections "Trade", "Query" and "Book"
// (each "Text" its popup's title), each holding "PopupMenu" groups of "MenuItem" elements
// ("Text" the caption, "Url" the target "x,y": the group command 500-514 and the tab). Items are
// numbered from 6705 in document order, so two builds give the same commands.
//
// The newer form, a "TradeMenu2007" section of the document: nested "MenuItem" elements, one with
// MenuItems of its own a popup, the others commands ("Text", "Param" the inner tab of a container
// on the target's tab, "Url" the target, and for one whose target packs to 0 "Footer" and
// "Class": a "CMD" item's frame command, or the service's view setting whose page the handler
// class opens).
#include <map>
#include <memory>

#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradeBook.h"
#include "miratholm/web/CMenuHandlers.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

constexpr int kFirstTradeMenuItem = 6705;
constexpr int kLastTradeMenuItem = 6798;
constexpr int kTradeMenuMark = 6910;
constexpr int kFirstTradeMenu = 6911;
constexpr int kLastTradeMenu = 6913;
constexpr int kTradeMenuControl = 6799;
constexpr int kTradeGroupMenu = 7007;

// The controls of the menu bar that belong to the trade desktop.
bool IsTradeDesktopMenu(int id) {
  return (id >= kFirstTradeMenuItem && id <= kLastTradeMenuItem) || (id >= kFirstTradeMenu && id <= kLastTradeMenu) ||
         id == kTradeGroupMenu;
}

// An item's "Url" point packed as the group command (low word) and tab (high word); without
// one (-1, -1), which names no group. 0 marks an item without a desktop target.
DWORD ReadPackedUrl(CXTPPropExchange* item) {
  CString text;
  long x = -1, y = -1;
  if (ReadTradeLayoutProp(item, "Url", text)) {
    char* end = nullptr;
    const long a = std::strtol(text.GetString(), &end, 10);
    if (end != text.GetString() && *end == ',') {
      const char* second = end + 1;
      const long b = std::strtol(second, &end, 10);
      if (end != second && *end == '\0') x = a, y = b;
    }
  }
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

CTradeMenuItem ReadItem(CXTPPropExchange* item) {
  CTradeMenuItem m;
  ReadTradeLayoutProp(item, "Text", m.caption);
  m.tag = ReadPackedUrl(item);
  ReadTradeLayoutProp(item, "Param", m.param);
  m.footer = ReadTradeLayoutInt(item, "Footer", -1);
  return m;
}

bool HasMenuItems(CXTPPropExchange* item) {
  std::unique_ptr<CXTPPropExchangeEnumerator> children(item->GetEnumerator("MenuItem"));
  return children && children->GetPosition() != nullptr;
}

// The level's items into the controls: at depth 0 inserted from *pAt on, below appended.
void AddMenuItems(CXTPCommandBars* bars, CXTPPropExchange* level, CXTPControls* into, int depth, int* pAt,
                  int* pCounter, std::map<int, CTradeMenuItem>* pHandlers, std::map<int, CString>* pParams) {
  std::unique_ptr<CXTPPropExchangeEnumerator> items(level->GetEnumerator("MenuItem"));
  POSITION pos = items ? items->GetPosition() : nullptr;
  while (pos != nullptr && *pCounter <= kLastTradeMenuItem) {
    std::unique_ptr<CXTPPropExchange> item(items->GetNext(pos));
    if (!item) continue;
    CTradeMenuItem m = ReadItem(item.get());
    if (HasMenuItems(item.get())) {
      CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
      if (popupBar == nullptr) continue;
      auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
      popup->SetCaption(m.caption);
      popup->SetDescription(m.caption);
      popup->SetCommandBar(popupBar);
      if (depth == 0) into->Add(popup, (*pCounter)++, nullptr, (*pAt)++);
      else into->Add(popup, 0);
      AddMenuItems(bars, item.get(), popupBar->GetControls(), depth + 1, pAt, pCounter, pHandlers, pParams);
      continue;
    }
    m.id = (*pCounter)++;
    CXTPControl* control = depth == 0 ? into->Add(xtpControlButton, m.id, nullptr, (*pAt)++) : into->Add(xtpControlButton, m.id);
    if (control == nullptr) continue;
    control->SetCaption(m.caption);
    control->SetDescription(m.caption);
    control->SetTag(m.tag);
    control->SetParameter(m.param);
    if (m.tag == 0) {
      ReadTradeLayoutProp(item.get(), "Class", m.handlerClass);
      (*pHandlers)[m.id] = m;
      (*pParams)[m.footer] = m.param;
    }
  }
}

constexpr UINT kCmdShowOrderWindow = 5069;

// The "MenuItem" elements of a "PopupMenu" into a popup, numbered from *pCounter on, their
// targets kept under their commands.
void AppendPopupItems(CXTPPropExchange* group, CMenu* popup, int* pCounter, std::map<UINT, DWORD>* pTargets) {
  std::unique_ptr<CXTPPropExchangeEnumerator> items(group->GetEnumerator("MenuItem"));
  POSITION pos = items ? items->GetPosition() : nullptr;
  while (pos != nullptr && *pCounter <= kLastTradeMenuItem) {
    std::unique_ptr<CXTPPropExchange> item(items->GetNext(pos));
    if (!item) continue;
    const CTradeMenuItem m = ReadItem(item.get());
    const UINT id = static_cast<UINT>((*pCounter)++);
    popup->AppendMenu(MF_STRING, id, m.caption);
    (*pTargets)[id] = static_cast<DWORD>(m.tag);
  }
}

// A section's "PopupMenu" groups into one popup: in the order section a separator between two
// groups, in the others a separator after every group.
void AppendSection(CXTPPropExchange* section, CMenu* popup, bool bOrderSection, int* pCounter,
                   std::map<UINT, DWORD>* pTargets) {
  std::unique_ptr<CXTPPropExchangeEnumerator> groups(section->GetEnumerator("PopupMenu"));
  POSITION pos = groups ? groups->GetPosition() : nullptr;
  while (pos != nullptr) {
    std::unique_ptr<CXTPPropExchange> group(groups->GetNext(pos));
    if (!group) continue;
    if (bOrderSection && popup->GetMenuItemCount() > 0) popup->AppendMenu(MF_SEPARATOR);
    AppendPopupItems(group.get(), popup, pCounter, pTargets);
    if (!bOrderSection) popup->AppendMenu(MF_SEPARATOR);
  }
}

constexpr const char* kMenuSections[] = {"Trade", "Query", "Book"};

}  // namespace

// The trade-menu control's button form: a click asks the frame (or, outside one, the parent)
// for command 6799.
class CTradeMenuButton : public CXTButton {
  DECLARE_DYNCREATE(CTradeMenuButton)

 protected:
  afx_msg BOOL OnClicked() {
    CWnd* target = GetParentFrame() != nullptr ? static_cast<CWnd*>(GetParentFrame()) : GetParent();
    if (target != nullptr) target->PostMessage(WM_COMMAND, MAKEWPARAM(kTradeMenuControl, 0), 0);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTradeMenuButton, CXTButton)

BEGIN_MESSAGE_MAP(CTradeMenuButton, CXTButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BOOL CMainFrame::BuildTradeMenus(CMenu* pMenu) {
  CTradeLayoutDoc* layout = GetTradeLayout();
  CXTPPropExchangeXMLNode* doc = layout != nullptr ? layout->GetMenuDoc() : nullptr;
  if (pMenu == nullptr || doc == nullptr || !doc->OnBeforeExchange()) return FALSE;
  m_tradeMenuTargets.clear();
  int counter = kFirstTradeMenuItem;
  for (int n = 0; n < 3; ++n) {
    std::unique_ptr<CXTPPropExchange> section(doc->GetSection(kMenuSections[n]));
    CMenu popup;
    if (!popup.CreatePopupMenu()) return FALSE;
    CString title;
    if (section) {
      ReadTradeLayoutProp(section.get(), "Text", title);
      AppendSection(section.get(), &popup, n == 0, &counter, &m_tradeMenuTargets);
    }
    pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), title);
  }
  return TRUE;
}

BOOL CMainFrame::BuildTradeMenuFlat(CMenu* pMenu) {
  CTradeLayoutDoc* layout = GetTradeLayout();
  CXTPPropExchangeXMLNode* doc = layout != nullptr ? layout->GetMenuDoc() : nullptr;
  if (pMenu == nullptr || doc == nullptr || !doc->OnBeforeExchange()) return FALSE;
  m_tradeMenuTargets.clear();
  int counter = kFirstTradeMenuItem;
  // Each group of the order section a popup of its own, titled by the group.
  if (std::unique_ptr<CXTPPropExchange> trade{doc->GetSection(kMenuSections[0])}) {
    std::unique_ptr<CXTPPropExchangeEnumerator> groups(trade->GetEnumerator("PopupMenu"));
    POSITION pos = groups ? groups->GetPosition() : nullptr;
    while (pos != nullptr) {
      std::unique_ptr<CXTPPropExchange> group(groups->GetNext(pos));
      CMenu popup;
      if (!group || !popup.CreatePopupMenu()) continue;
      CString title;
      ReadTradeLayoutProp(group.get(), "Text", title);
      AppendPopupItems(group.get(), &popup, &counter, &m_tradeMenuTargets);
      pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), title);
    }
  }
  for (int n = 1; n < 3; ++n) {
    std::unique_ptr<CXTPPropExchange> section(doc->GetSection(kMenuSections[n]));
    CMenu popup;
    if (!section || !popup.CreatePopupMenu()) continue;
    CString title;
    ReadTradeLayoutProp(section.get(), "Text", title);
    AppendSection(section.get(), &popup, false, &counter, &m_tradeMenuTargets);
    pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), title);
  }
  CString text, order;
  order.LoadString(37009);
  text.LoadString(37022);
  CString item;
  item.Format(text, order.GetString());
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, kCmdShowOrderWindow, item);
  return TRUE;
}

CXTPControl* CMainFrame::CreateTradeMenuControl(CXTPControls* pControls, int nIndex, const CString& strCaption) {
  CXTPCommandBars* bars = GetCommandBars();
  if (pControls == nullptr || bars == nullptr) return nullptr;
  m_pTradeMenuButton.reset();
  CXTPControl* control = nullptr;
  if (!strCaption.IsEmpty()) {
    CBitmap bitmap;
    BITMAP info{};
    if (bitmap.LoadBitmap(10053) && bitmap.GetBitmap(&info) != 0) {
      auto button = std::make_unique<CTradeMenuButton>();
      if (button->Create(strCaption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, info.bmWidth, info.bmHeight), this,
                         kTradeMenuControl)) {
        button->SetBitmap(CSize(info.bmWidth, info.bmHeight), 10053, FALSE);
        CXTPControlCustom* custom = CXTPControlCustom::CreateControlCustom(button.get());
        custom->SetBorders(0, 0, 0, 0);
        control = pControls->Add(custom, kTradeMenuControl, nullptr, nIndex);
        m_pTradeMenuButton = std::move(button);
      }
    }
    if (control == nullptr) control = pControls->Add(xtpControlButton, kTradeMenuControl, nullptr, nIndex);
    if (control == nullptr) return nullptr;
    control->SetFlags(1);
    control->SetCaption(strCaption);
    control->SetTooltip(strCaption);
    control->SetDescription(strCaption);
    return control;
  }
  // Without a caption: the trade menu in its flat form as the control's popup.
  CMenu menu;
  if (!menu.CreatePopupMenu()) return nullptr;
  BuildTradeMenuFlat(&menu);
  CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
  if (popupBar == nullptr) return nullptr;
  popupBar->GetControls()->LoadMenu(&menu);
  menu.DestroyMenu();
  auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
  popup->SetCommandBar(popupBar);
  popup->SetFlags(1);
  return pControls->Add(popup, kTradeMenuControl, nullptr, nIndex);
}

void CMainFrame::OnTradeMenuButton() {
  // The brokerage's web trade, logged in with the first trade service's account.
  CString url;
  if (m_webLoginUrl && m_webLoginUrl(&url) && !url.IsEmpty()) OpenUrl(url, 0);
}

BOOL CMainFrame::BuildTradeMenuControls(CXTPControls* pControls, int nInsertAt) {
  CTradeLayoutDoc* layout = GetTradeLayout();
  CXTPPropExchangeXMLNode* doc = layout != nullptr ? layout->GetMenuDoc() : nullptr;
  CXTPCommandBars* bars = GetCommandBars();
  if (doc == nullptr || bars == nullptr || pControls == nullptr) return FALSE;
  std::unique_ptr<CXTPPropExchange> tree(doc->GetSection("TradeMenu2007"));
  if (!tree || !tree->OnBeforeExchange() || !HasMenuItems(tree.get())) return FALSE;
  m_tradeMenuTargets.clear();
  m_tradeMenuHandlers.clear();
  m_tradeMenuParams.clear();
  int counter = kFirstTradeMenuItem;
  int at = nInsertAt;
  AddMenuItems(bars, tree.get(), pControls, 0, &at, &counter, &m_tradeMenuHandlers, &m_tradeMenuParams);
  return TRUE;
}

BOOL CMainFrame::LookupMenuTarget(UINT nId, DWORD& dwPacked) const {
  const auto it = m_tradeMenuTargets.find(nId);
  if (it == m_tradeMenuTargets.end()) return FALSE;
  dwPacked = it->second;
  return TRUE;
}

BOOL CMainFrame::GetMenuParam(int nFunction, CString& strText) const {
  const auto it = m_tradeMenuParams.find(nFunction);
  if (it == m_tradeMenuParams.end()) return FALSE;
  strText = it->second;
  return TRUE;
}

CXTPControlPopup* CMainFrame::CreateTradeMenuPopup(int nCommand) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr || nCommand < kFirstTradeMenu || nCommand > kLastTradeMenu) return nullptr;
  // The three popups are built together, so that their items number on from one another.
  CMenu menu;
  if (!menu.CreatePopupMenu()) return nullptr;
  if (!BuildTradeMenus(&menu)) {
    menu.DestroyMenu();
    return nullptr;
  }
  const int index = nCommand - kFirstTradeMenu;
  CString caption;
  menu.GetMenuString(static_cast<UINT>(index), caption, MF_BYPOSITION);
  // A place whose section is absent or empty goes.
  CMenu* items = menu.GetSubMenu(index);
  CXTPPopupBar* popupBar = items != nullptr && items->GetMenuItemCount() > 0 ? CXTPPopupBar::CreatePopupBar(bars) : nullptr;
  if (popupBar == nullptr) {
    menu.DestroyMenu();
    return nullptr;
  }
  popupBar->GetControls()->LoadMenu(items);
  menu.DestroyMenu();
  auto* popup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
  popup->SetCaption(caption);
  popup->SetCommandBar(popupBar);
  return popup;
}

void CMainFrame::AdjustTradeMenus() {
  CXTPCommandBars* bars = GetCommandBars();
  CXTPControls* controls = bars != nullptr && bars->GetMenuBar() != nullptr ? bars->GetMenuBar()->GetControls() : nullptr;
  if (controls == nullptr) return;
  // The trade-menu button needs its caption and its switch among the strings; its place then
  // takes the button.
  if (CXTPControl* button = controls->FindControl(kTradeMenuControl)) {
    CString caption, on;
    caption.LoadString(10052);
    on.LoadString(10054);
    const int at = button->GetIndex();
    controls->Remove(button);
    if (!caption.IsEmpty() && on == "1") CreateTradeMenuControl(controls, at, caption);
  }
  // The mark goes, and what stood between it and the first trade menu with it (the bar is
  // built anew from the menu resource each time, so nothing of it is needed again).
  if (CXTPControl* mark = controls->FindControl(kTradeMenuMark)) {
    const int at = mark->GetIndex();
    controls->Remove(mark);
    while (at < controls->GetCount()) {
      CXTPControl* c = controls->GetAt(at);
      if (c == nullptr || c->GetID() == kFirstTradeMenu) break;
      controls->Remove(c);
    }
  }
  // The newer form takes the places' room when the document has it; else each place takes its
  // top menu of the older form, and a place without one goes.
  m_tradeMenuHandlers.clear();
  m_tradeMenuParams.clear();
  if (CXTPControl* first = controls->FindControl(kFirstTradeMenu)) {
    if (BuildTradeMenuControls(controls, first->GetIndex())) {
      for (int id = kFirstTradeMenu; id <= kLastTradeMenu; ++id)
        if (CXTPControl* place = controls->FindControl(id)) controls->Remove(place);
      ShowTradeDesktopMenus(IsTradeDesktop(m_nActiveDesktop));
      return;
    }
  }
  for (int id = kFirstTradeMenu; id <= kLastTradeMenu; ++id) {
    CXTPControl* place = controls->FindControl(id);
    if (place == nullptr) continue;
    const int index = place->GetIndex();
    CXTPControlPopup* popup = CreateTradeMenuPopup(id);
    controls->Remove(place);
    if (popup != nullptr) controls->Add(popup, id, nullptr, index);
  }
  ShowTradeDesktopMenus(IsTradeDesktop(m_nActiveDesktop));
}

void CMainFrame::ShowTradeDesktopMenus(BOOL bShow) {
  CXTPCommandBars* bars = GetCommandBars();
  CXTPCommandBar* bar = bars != nullptr ? bars->GetMenuBar() : nullptr;
  if (bar == nullptr) return;
  for (int i = 0; i < bar->GetControlCount(); ++i) {
    CXTPControl* c = bar->GetControl(i);
    if (c == nullptr || !IsTradeDesktopMenu(c->GetID())) continue;
    c->SetHideFlag(xtpHideGeneric, !bShow);
  }
  bar->DelayLayout();
}

BOOL CMainFrame::RefreshTradeMenus() {
  // A service whose accounts give the support keeps its menus as they are.
  ITradeLayoutHost* host = GetTradeLayoutHost();
  if (host != nullptr && (host->GetServiceSupport(GetActiveTradePaneKey()) & 0x10)) return TRUE;
  RebuildMenus();
  ApplyTradeGroupRights();
  return TRUE;
}

BOOL CMainFrame::OnTradeMenuExecute(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMXTPCONTROL*>(pNMHDR);
  CXTPControl* control = nm != nullptr ? nm->pControl : nullptr;
  if (control == nullptr) return FALSE;
  if (pResult != nullptr) *pResult = 1;
  if (nID == static_cast<UINT>(kTradeMenuControl)) {
    OnTradeMenuButton();
    return TRUE;
  }
  DWORD tag = static_cast<DWORD>(control->GetTag());
  const CString param = control->GetParameter();
  if (tag == 0) {
    // An item of the newer form without a target: the service's frame command, or the page its
    // view setting names opened by the handler class; else an item of the older form, whose
    // target its command keeps.
    if (RunMenuCommand(nID, param) || RunMenuHandler(nID, param)) return TRUE;
    if (!LookupMenuTarget(nID, tag)) {
      // Not a trade-menu item (a toolbar's button of the same command): the command goes on.
      if (pResult != nullptr) *pResult = 0;
      return FALSE;
    }
  }
  // A target names a group command and its tab; one without (-1, -1) names no group.
  const int group = static_cast<int>(LOWORD(tag)) - 500;
  if (group >= 0 && group <= 14) ShowTradeGroupTab(group, static_cast<int>(HIWORD(tag)), param);
  return TRUE;
}

BOOL CMainFrame::RunMenuCommand(UINT nId, const CString& strParam) {
  const auto h = m_tradeMenuHandlers.find(static_cast<int>(nId));
  if (strParam != "CMD" || h == m_tradeMenuHandlers.end()) return FALSE;
  const int command = h->second.footer;
  if (command > 0 && command <= 0xFFFF) PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}

BOOL CMainFrame::RunMenuHandler(UINT nId, const CString& strParam) {
  const auto h = m_tradeMenuHandlers.find(static_cast<int>(nId));
  if (h == m_tradeMenuHandlers.end()) return FALSE;
  const CTradeMenuItem& item = h->second;
  return ::RunMenuHandler(GetActiveTradePaneKey(), item.footer, strParam,
                        item.handlerClass.IsEmpty() ? nullptr : item.handlerClass.GetString());
}

void CMainFrame::OnUpdateTradeMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

LRESULT CMainFrame::OnTradePaneNotice(const CTradePaneNotice* pNotice) {
  if (pNotice == nullptr) return 0;
  const int state = pNotice->nState != 0 ? 2 : 0;
  if (state != 0) RefreshTradeMenus();
  CString key(pNotice->szKey, static_cast<int>(strnlen(pNotice->szKey, sizeof pNotice->szKey)));
  if (m_pTradePanes) m_pTradePanes->SetServiceConnected(key, state);
  if (m_hSession != nullptr && ::IsWindow(m_hSession))
    ::SendMessageA(m_hSession, kMsgFrameToSessionTradePane, static_cast<WPARAM>(state), reinterpret_cast<LPARAM>(pNotice));
  OnTradeServiceFollowed(key, state);
  return 1;
}

void CMainFrame::OnTradeServiceFollowed(const CString& strServiceId, int nState) {
  // The session's trade book views hear it when it concerns the service whose book is shown.
  if (strServiceId != GetActiveTradePaneKey()) return;
  if (CSessionDockBar* bar = CSessionDockBar::FromSession(m_hSession)) bar->SetTradeService(nState != 0, strServiceId);
}

void CMainFrame::OnCASite() {
  constexpr int kCASiteView = 7007;
  constexpr UINT kStrNoCASite = 38900;
  const CString key = GetActiveTradePaneKey();
  if (!key.IsEmpty() && ::RunMenuHandler(key, kCASiteView, CString(), nullptr)) return;
  // The service names no page or no handler for it: the status bar says so.
  CString text;
  text.LoadString(kStrNoCASite);
  SetMessageText(text);
}
