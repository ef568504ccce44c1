// The trade menus of the menu bar: places 6911-6913 take the top menus of the active trade
// service's trade menu (the menu document its layout comes with), shown only on the trade
// desktop, and their items show a trade group's tab or run the service's own command or page.
//
// The menu document: <TradeMenu><Menu><Text>...</Text><Item>...</Item>...</Menu>...</TradeMenu>,
// each item with "ID" (its command, 6705-6798; 0 a separator), "Text", and either a target
// ("Group" a group command 500-514, "Tab" and "Param", the inner tab of a container on that
// tab) or a page ("Url"); an item
// with neither posts its command to the frame, and one whose "Param" is "CMD" posts the frame
// command its "Footer" names.
//
// The newer form, a "TradeMenu2007" section of the document: nested "MenuItem" elements, one with
// MenuItems of its own a popup, the others commands ("Text", "Param", the target "Group" and
// "Tab", and for one without a target "Footer" and "Class": a "CMD" item's frame command, or the
// service's view setting whose page the handler class opens).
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

// The n-th "Menu" section of the menu document (NULL when there is none).
CXTPPropExchange* FindTopMenu(CTradeLayoutDoc* layout, int nIndex) {
  CXTPPropExchangeXMLNode* doc = layout != nullptr ? layout->GetMenuDoc() : nullptr;
  if (doc == nullptr || nIndex < 0) return nullptr;
  std::unique_ptr<CXTPPropExchangeEnumerator> menus(doc->GetEnumerator("Menu"));
  POSITION pos = menus ? menus->GetPosition() : nullptr;
  for (int i = 0; pos != nullptr; ++i) {
    std::unique_ptr<CXTPPropExchange> menu(menus->GetNext(pos));
    if (menu && i == nIndex) return menu.release();
  }
  return nullptr;
}

CTradeMenuItem ReadItem(CXTPPropExchange* item) {
  CTradeMenuItem m;
  m.id = ReadTradeLayoutInt(item, "ID", 0);
  ReadTradeLayoutProp(item, "Text", m.caption);
  const int group = ReadTradeLayoutInt(item, "Group", 0);
  const int tab = ReadTradeLayoutInt(item, "Tab", 0);
  if (group >= 500 && group <= 514 && tab >= 0 && tab <= 0xFFFF) m.tag = MAKELONG(group, tab);
  ReadTradeLayoutProp(item, "Param", m.param);
  ReadTradeLayoutProp(item, "Url", m.url);
  m.footer = ReadTradeLayoutInt(item, "Footer", -1);
  return m;
}

bool HasMenuItems(CXTPPropExchange* item) {
  std::unique_ptr<CXTPPropExchangeEnumerator> children(item->GetEnumerator("MenuItem"));
  return children && children->GetPosition() != nullptr;
}

// The level's items into the controls: at depth 0 inserted from *pAt on, below appended.
void AddMenuItems(CXTPCommandBars* bars, CXTPPropExchange* level, CXTPControls* into, int depth, int* pAt,
                  int* pCounter, std::map<int, CTradeMenuItem>* pHandlers) {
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
      AddMenuItems(bars, item.get(), popupBar->GetControls(), depth + 1, pAt, pCounter, pHandlers);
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
    }
  }
}

constexpr UINT kCmdShowOrderWindow = 5069;

// The items of a top menu into a popup: a separator for an ID 0 between items (never first,
// never two in a row); items outside the trade-menu ids are left out.
void AppendTopMenuItems(CXTPPropExchange* menu, CMenu* popup) {
  std::unique_ptr<CXTPPropExchangeEnumerator> items(menu->GetEnumerator("Item"));
  POSITION pos = items ? items->GetPosition() : nullptr;
  bool any = false, separate = false;
  while (pos != nullptr) {
    std::unique_ptr<CXTPPropExchange> item(items->GetNext(pos));
    if (!item) continue;
    const CTradeMenuItem m = ReadItem(item.get());
    if (m.id == 0) {
      separate = any;
      continue;
    }
    if (m.id < kFirstTradeMenuItem || m.id > kLastTradeMenuItem) continue;
    if (separate) popup->AppendMenu(MF_SEPARATOR);
    popup->AppendMenu(MF_STRING, static_cast<UINT_PTR>(m.id), m.caption);
    any = true;
    separate = false;
  }
}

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

BOOL CMainFrame::BuildTradeMenuFlat(CMenu* pMenu) {
  if (pMenu == nullptr) return FALSE;
  CTradeLayoutDoc* layout = GetTradeLayout();
  if (layout == nullptr || layout->GetMenuDoc() == nullptr) return FALSE;
  BOOL any = FALSE;
  for (int n = 0;; ++n) {
    std::unique_ptr<CXTPPropExchange> menu(FindTopMenu(layout, n));
    if (!menu) break;
    CString title;
    ReadTradeLayoutProp(menu.get(), "Text", title);
    CMenu popup;
    if (!popup.CreatePopupMenu()) continue;
    AppendTopMenuItems(menu.get(), &popup);
    // The query and book menus end with a separator, the order menu does not.
    if (n > 0) popup.AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), title);
    any = TRUE;
  }
  if (!any) return FALSE;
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
  m_tradeMenuHandlers.clear();
  int counter = kFirstTradeMenuItem;
  int at = nInsertAt;
  AddMenuItems(bars, tree.get(), pControls, 0, &at, &counter, &m_tradeMenuHandlers);
  return TRUE;
}

BOOL CMainFrame::FindTradeMenuItem(int nCommand, CTradeMenuItem* pItem) {
  CTradeLayoutDoc* layout = GetTradeLayout();
  for (int n = 0;; ++n) {
    std::unique_ptr<CXTPPropExchange> menu(FindTopMenu(layout, n));
    if (!menu) return FALSE;
    std::unique_ptr<CXTPPropExchangeEnumerator> items(menu->GetEnumerator("Item"));
    POSITION pos = items ? items->GetPosition() : nullptr;
    while (pos != nullptr) {
      std::unique_ptr<CXTPPropExchange> item(items->GetNext(pos));
      if (!item) continue;
      const CTradeMenuItem m = ReadItem(item.get());
      if (m.id != 0 && m.id == nCommand) {
        if (pItem != nullptr) *pItem = m;
        return TRUE;
      }
    }
  }
}

CXTPControlPopup* CMainFrame::CreateTradeMenuPopup(int nCommand) {
  CXTPCommandBars* bars = GetCommandBars();
  std::unique_ptr<CXTPPropExchange> menu(FindTopMenu(GetTradeLayout(), nCommand - kFirstTradeMenu));
  if (bars == nullptr || !menu || nCommand < kFirstTradeMenu || nCommand > kLastTradeMenu) return nullptr;
  CString caption;
  ReadTradeLayoutProp(menu.get(), "Text", caption);
  CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
  if (popupBar == nullptr) return nullptr;
  std::unique_ptr<CXTPPropExchangeEnumerator> items(menu->GetEnumerator("Item"));
  POSITION pos = items ? items->GetPosition() : nullptr;
  BOOL group = FALSE;
  while (pos != nullptr) {
    std::unique_ptr<CXTPPropExchange> item(items->GetNext(pos));
    if (!item) continue;
    const CTradeMenuItem m = ReadItem(item.get());
    if (m.id == 0) {
      group = TRUE;
      continue;
    }
    if (m.id < kFirstTradeMenuItem || m.id > kLastTradeMenuItem) continue;
    CXTPControl* control = popupBar->GetControls()->Add(xtpControlButton, m.id);
    if (control == nullptr) continue;
    control->SetCaption(m.caption);
    control->SetTag(m.tag);
    control->SetParameter(m.param);
    control->SetBeginGroup(group);
    group = FALSE;
  }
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
  DWORD_PTR tag = control->GetTag();
  CString param = control->GetParameter();
  if (tag == 0) {
    // An item of the newer form without a target: the service's frame command, or the page its
    // view setting names opened by the handler class.
    if (auto h = m_tradeMenuHandlers.find(static_cast<int>(nID)); h != m_tradeMenuHandlers.end()) {
      const CTradeMenuItem& item = h->second;
      if (item.param == "CMD") {
        if (item.footer > 0 && item.footer <= 0xFFFF) PostMessage(WM_COMMAND, MAKEWPARAM(item.footer, 0), 0);
      } else {
        RunMenuHandler(GetActiveTradePaneKey(), item.footer, item.param,
                       item.handlerClass.IsEmpty() ? nullptr : item.handlerClass.GetString());
      }
      return TRUE;
    }
    // The service's own item: its page, or its command to the frame.
    CTradeMenuItem item;
    if (!FindTradeMenuItem(static_cast<int>(nID), &item)) {
      // Not a trade-menu item (a toolbar's button of the same command): the command goes on.
      if (pResult != nullptr) *pResult = 0;
      return FALSE;
    }
    if (item.param == "CMD") {
      if (item.footer > 0 && item.footer <= 0xFFFF) PostMessage(WM_COMMAND, MAKEWPARAM(item.footer, 0), 0);
      return TRUE;
    }
    if (!item.url.IsEmpty()) {
      OpenUrl(item.url, 0);
      return TRUE;
    }
    if (item.tag == 0) {
      PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
      return TRUE;
    }
    tag = item.tag;
    param = item.param;
  }
  ShowTradeGroupTab(static_cast<int>(LOWORD(tag)) - 500, static_cast<int>(HIWORD(tag)), param);
  return TRUE;
}

void CMainFrame::OnUpdateTradeMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

LRESULT CMainFrame::OnTradePaneNotice(const CTradePaneNotice* pNotice) {
  if (pNotice == nullptr) return 0;
  const int state = pNotice->nState != 0 ? 2 : 0;
  if (state != 0) RefreshTradeMenus();
  CString key(pNotice->szKey, static_cast<int>(strnlen(pNotice->szKey, sizeof pNotice->szKey)));
  if (m_pTradePanes) m_pTradePanes->SetServiceConnected(key, state);
  OnTradeServiceFollowed(key, state);
  return 1;
}

void CMainFrame::OnTradeServiceFollowed(const CString& strServiceId, int nState) {
  // The trade book's views hear it when it concerns the service whose book is shown.
  if (m_pTradeBook && strServiceId == GetActiveTradePaneKey()) m_pTradeBook->SetTradeService(nState != 0, strServiceId);
}

void CMainFrame::OnCASite() {
  constexpr int kCASiteView = 7007;
  constexpr UINT kStrNoCASite = 38900;
  const CString key = GetActiveTradePaneKey();
  if (!key.IsEmpty() && RunMenuHandler(key, kCASiteView, CString(), nullptr)) return;
  // The service names no page or no handler for it: the status bar says so.
  CString text;
  text.LoadString(kStrNoCASite);
  SetMessageText(text);
}
