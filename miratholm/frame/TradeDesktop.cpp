// The trade desktop (desktop 3): its document and view (`CLombView`), the trade layout of the
// active trade service that the view shows, the "GroupView" toolbar whose buttons choose the
// trade groups, and entering and leaving the desktop with the bars of each.
#include <cstdlib>
#include <memory>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/store/TradeScreenKeys.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradeLink.h"
#include "miratholm/trade/CViewBase.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {
constexpr int kTradeDesktopKind = 3;
constexpr UINT kIdTradeTemplate = 1014;
constexpr int kHomeGroup = 508;  // the broker's home group: group 8 of the desktop
}  // namespace

// ---- The trade layout ---------------------------------------------------------------------------

CTradeLayoutDoc* CMainFrame::GetTradeLayout() {
  ITradeLayoutHost* host = GetTradeLayoutHost();
  if (host == nullptr) return nullptr;
  // The active trade pane's service (the first service before the panes exist); without
  // services the layout builder's own.
  CString id = m_pTradePanes ? m_pTradePanes->GetActiveServiceId() : CString();
  if (id.IsEmpty()) {
    const std::vector<CString> services = host->GetTradeServiceIds();
    if (!services.empty()) id = services.front();
  }
  // A layout is built anew when the service or its support value changes (the layout keeps the
  // views' settings, so one already built stays); a layout that cannot be built leaves the
  // service's previous one in place.
  const DWORD support = host->GetServiceSupport(id);
  if (m_pTradeLayout && id == m_strTradeService && support == m_dwTradeLayoutSupport) return m_pTradeLayout.get();
  auto layout = std::make_unique<CTradeLayoutDoc>(TRUE);
  if (!layout->Load(support, id)) return m_pTradeLayout && id == m_strTradeService ? m_pTradeLayout.get() : nullptr;
  // The trade API learns the kinds the layout was made for.
  if (layout->GetSupportTrade() != -1) YorvSetTSServiceType(id, layout->GetSupportTrade());
  if (CDealMgr* deal = DealMgr()) ApplyHomeLayout(layout.get(), deal->GetHomeLayout(id));
  m_pTradeLayout = std::move(layout);
  m_dwTradeLayoutSupport = support;
  m_strTradeService = id;
  return m_pTradeLayout.get();
}

BOOL CMainFrame::ApplyHomeLayout(CTradeLayoutDoc* pLayout, const CString& strHome) {
  if (pLayout == nullptr || strHome.IsEmpty()) return FALSE;
  CXTPPropExchangeXMLNode home(TRUE, nullptr, TradeScreenKey::GroupDoc);
  if (!home.LoadFromString(strHome)) return FALSE;
  // The broker's home is group 8 of the desktop and, unless it says otherwise, its first group.
  home.SetLoading(FALSE);
  home.SetCompactMode(FALSE);
  int id = kHomeGroup;
  PX_Int(&home, TradeScreenKey::ID, id);
  if (!pLayout->PutSection(&home)) return FALSE;
  if (ReadTradeLayoutInt(&home, "DefaultHome", 1) != 0) {
    const BOOL loading = pLayout->IsLoading(), compact = pLayout->IsCompactMode();
    pLayout->SetLoading(FALSE);
    pLayout->SetCompactMode(FALSE);
    int first = kHomeGroup;
    PX_Int(pLayout, TradeScreenKey::InitDoc, first);
    pLayout->SetCompactMode(compact);
    pLayout->SetLoading(loading);
  }
  return TRUE;
}

CObject* CMainFrame::FindTradePaneObject(LPCSTR pszKey) {
  const CString key = pszKey ? pszKey : "";
  CTradeLayoutDoc* layout = GetTradeLayout();
  return layout != nullptr && (key.IsEmpty() || key == m_strTradeService) ? layout : nullptr;
}

CString CMainFrame::GetActiveTradePaneKey() {
  if (m_pTradePanes && !m_pTradePanes->GetActiveServiceId().IsEmpty()) return m_pTradePanes->GetActiveServiceId();
  GetTradeLayout();
  return m_strTradeService;
}

// ---- The desktop --------------------------------------------------------------------------------

BOOL CMainFrame::CreateTradeDesktop() {
  if (m_pTradeTemplate == nullptr) {
    m_pTradeTemplate = new CgoxDocTemplate(kIdTradeTemplate, RUNTIME_CLASS(CgoxDoc), RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(CLombView));
    m_pTradeTemplate->SetMainFrame(this);
  }
  return m_pTradeTemplate->OpenInDesktop(BuildNullModuleUrl(), kTradeDesktopId, 0) != nullptr;
}

BOOL CMainFrame::IsTradeDesktop(int id) const {
  return id >= 0 && m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.GetDesktopKind(id) == kTradeDesktopKind;
}

void CMainFrame::EnterTradeDesktopBars() {
  // The trade desktop has its own order places: the trade pane goes, the report pane stays
  // when it was shown there before.
  m_wndStatusBar.ShowTradePaneSwitch(FALSE, 2, TRUE);
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  ShowTradeDesktopMenus(TRUE);
  SaveBarState();
  // The trade desktop shows its group buttons (when the layout has groups) and the menu bar,
  // nothing else.
  RebuildGroupToolBar();
  for (int i = 0; i < bars->GetCount(); ++i) {
    CXTPToolBar* bar = bars->GetAt(i);
    if (bar != nullptr && bar != bars->GetMenuBar())
      bar->SetVisible(bar->GetBarID() == kIdGroupToolBar && bar->GetControlCount() > 0);
  }
  // The trade menus are on the menu bar, also where the symbol toolbar stood in for it.
  if (CXTPMenuBar* menu = bars->GetMenuBar()) menu->SetVisible(TRUE);
  RecalcLayout();
}

void CMainFrame::LeaveTradeDesktopBars() {
  m_wndStatusBar.ShowTradePaneSwitch(TRUE, 2, TRUE);
  // Entered from the report desktop nothing was saved: the page bars it gave back stay.
  if (!LoadBarState())
    if (CXTPToolBar* symbols = GetSymbolToolBar()) symbols->SetVisible(TRUE);
  ApplyDisplayModeBars();
  if (CXTPToolBar* groups = GetGroupToolBar()) groups->SetVisible(FALSE);
  ShowTradeDesktopMenus(FALSE);
  if (CXTPToolBar* full = GetFullScreenToolBar()) full->SetVisible(FALSE);
  RecalcLayout();
}

void CMainFrame::SetTradeView(CLombView* pView) { m_pTradeView = pView; }

// A trade view that shows no group yet shows the layout's first group ("InitDoc" when it names
// one of the layout's groups and the service's rights leave its button on the bar; else the
// first group the bar shows).
void CMainFrame::ShowInitialTradeGroup() {
  if (m_pTradeView == nullptr || m_pTradeView->m_nTradeType < kNoTradeType) return;
  CTradeLayoutDoc* layout = GetTradeLayout();
  if (layout == nullptr) return;
  int initial = ReadTradeLayoutInt(layout, "InitDoc", 0);
  std::unique_ptr<CXTPPropExchange> section(initial >= 500 ? FindTradeGroupSection(layout, initial) : nullptr);
  CXTPToolBar* groups = GetGroupToolBar();
  CXTPControl* button = section && groups != nullptr ? groups->GetControls()->FindControl(initial) : nullptr;
  if (!section || (button != nullptr && !button->IsVisible())) initial = 500 + GetFirstVisibleGroup();
  if (initial >= 500) SelectTradeGroup(static_cast<UINT>(initial));
}

// ---- The group toolbar --------------------------------------------------------------------------

CXTPToolBar* CMainFrame::GetGroupToolBar() const {
  return GetCommandBars() ? GetCommandBars()->GetToolBar(kIdGroupToolBar) : nullptr;
}

int CMainFrame::SelectTradeGroup(UINT nCommand) {
  if (m_pTradeView == nullptr) return 0;
  const int group = static_cast<int>(nCommand) - 500;
  if (group < 0 || group > 14 || group == m_pTradeView->m_nTradeType) return 0;
  // Only a group of the layout: the view would show another as an empty desktop.
  CTradeLayoutDoc* layout = GetTradeLayout();
  std::unique_ptr<CXTPPropExchange> section(layout ? FindTradeGroupSection(layout, static_cast<int>(nCommand)) : nullptr);
  if (!section) return 0;
  if (!m_pTradeView->SetTradeType(group)) return 0;
  if (CXTPToolBar* bar = GetGroupToolBar()) bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (CWnd* current = m_pTradeView->GetActiveTabWindow(); current != nullptr && current->GetSafeHwnd())
    current->PostMessage(0x5F3, 0, 0);
  return 1;
}

void CMainFrame::OnTradeGroup(UINT nID) { SelectTradeGroup(nID); }

void CMainFrame::OnUpdateTradeGroup(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  const int current = m_pTradeView != nullptr ? m_pTradeView->m_nTradeType : kNoTradeType;
  pCmdUI->SetCheck(pCmdUI->m_nID == static_cast<UINT>(500 + current) ? 1 : 0);
}

LRESULT CMainFrame::OnSelectTradeGroupMsg(WPARAM wParam, LPARAM lParam) {
  SelectTradeGroup(static_cast<UINT>(wParam));
  if (m_pTradeView != nullptr && m_pTradeView->GetSafeHwnd()) m_pTradeView->PostMessage(WM_LOMB_SELECTTAB, wParam, lParam);
  return 0;
}

// 6469: the desktop of the first trade tab.
void CMainFrame::OnShowTradeDesktop() {
  for (int i = 0; i < m_wndStatusBar.GetDesktopTabs().GetItemCount(); ++i) {
    const int id = m_wndStatusBar.GetDesktopTabs().GetTabDesktopId(i);
    if (IsTradeDesktop(id)) {
      OnDesktopCommand(static_cast<UINT>(kCmdFirstDesktop + id));
      return;
    }
  }
}

BOOL CMainFrame::ShowTradeGroupTab(int nGroup, int nTab, LPCSTR pszInnerTab) {
  if (m_pTradeView == nullptr) return FALSE;
  const CString inner = pszInnerTab != nullptr ? pszInnerTab : "";
  if (nGroup != m_pTradeView->m_nTradeType) {
    // A container on the tab opens on the inner tab: its view reads "InitView" when it is made.
    if (!inner.IsEmpty()) PresetInnerTab(nGroup, nTab, std::atoi(inner));
    SelectTradeGroup(static_cast<UINT>(nGroup + 500));
  }
  if (nGroup != m_pTradeView->m_nTradeType) return FALSE;
  if (nTab >= 0 && nTab < m_pTradeView->GetTabCount() && m_pTradeView->GetSelectedTab() != nTab &&
      m_pTradeView->GetSafeHwnd())
    m_pTradeView->SendMessage(WM_LOMB_SELECTTAB, 0, nTab);
  if (!inner.IsEmpty())
    if (auto* container = dynamic_cast<CViewTabContainer*>(m_pTradeView->GetActiveTabWindow()))
      container->SelectInnerTab(std::atoi(inner));
  return TRUE;
}

void CMainFrame::PresetInnerTab(int nGroup, int nTab, int nInnerTab) {
  CTradeLayoutDoc* layout = GetTradeLayout();
  std::unique_ptr<CXTPPropExchange> group(layout ? FindTradeGroupSection(layout, nGroup + 500) : nullptr);
  if (!group) return;
  CString name;
  name.Format("%s%d", "View-", nTab);
  group->SetLoading(TRUE);
  std::unique_ptr<CXTPPropExchange> view(group->GetSection(name));
  if (!view) return;
  CString className;
  ReadTradeLayoutProp(view.get(), "Class", className);
  CRuntimeClass* pClass = className.IsEmpty() ? nullptr : CRuntimeClass::FromName(className);
  if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CViewTabContainer))) return;
  // The views' settings are attributes of their section.
  view->SetCompactMode(TRUE);
  view->SetLoading(FALSE);
  PX_Int(view.get(), "InitView", nInnerTab, -1);
}

// ---- Trade links --------------------------------------------------------------------------------

namespace {
const char* ViewKindKey(int nKind) {
  switch (nKind) {
    case kTradeQueryView: return "QueryView";
    case kTradeMatchView: return "MatchView";
    case kTradePreOrderView: return "PreOrderView";
    default: return "OrderView";
  }
}
}  // namespace

BOOL CMainFrame::ShowTradeGroupView(int nGroup, int nViewKind) {
  CTradeLayoutDoc* layout = GetTradeLayout();
  std::unique_ptr<CXTPPropExchange> section(layout ? FindTradeGroupSection(layout, nGroup + 500) : nullptr);
  if (!section) return FALSE;
  // "x,y": x the group command that shows the view, y its tab.
  CString place;
  if (!ReadTradeLayoutProp(section.get(), ViewKindKey(nViewKind), place)) return FALSE;
  const int comma = place.Find(',');
  if (comma <= 0) return FALSE;
  return ShowTradeGroupTab(std::atoi(place.Left(comma)) - 500, std::atoi(place.Mid(comma + 1)));
}

void CMainFrame::RunTradeLink(LPCSTR szLink) {
  const CString link = szLink ? szLink : "";
  if (link.IsEmpty()) return;
  OnShowTradeDesktop();
  const CTradeLinkTarget target = ParseTradeLink(link);
  if (!target.valid) return;
  // The link's service becomes the active one (the desktop shows no other); a service without
  // a pane ends the link. An empty service keeps the active one.
  if (!target.service.IsEmpty() && target.service != GetActiveTradePaneKey()) {
    CTradePane* pane = m_pTradePanes ? m_pTradePanes->FindServicePane(target.service) : nullptr;
    if (pane == nullptr || !m_pTradePanes->ActivateServicePane(pane->GetID()) || target.service != GetActiveTradePaneKey())
      return;
  }
  if (target.tab >= 0) {
    ShowTradeGroupTab(target.group, target.tab);
    return;
  }
  BOOL shown = ShowTradeGroupView(target.group, target.viewKind);
  if (!shown && target.fallbackGroup >= 0) shown = ShowTradeGroupView(target.fallbackGroup, target.viewKind);
  if (!shown || m_pTradeView == nullptr) return;
  // A group just shown makes its tab's view when the view gets to it: now, for the steps below.
  if (m_pTradeView->GetActiveTabWindow() == nullptr && m_pTradeView->GetSafeHwnd())
    m_pTradeView->SendMessage(WM_LOMB_ACTIVATETAB, 0, 0);
  auto* view = dynamic_cast<CViewBase*>(m_pTradeView->GetActiveTabWindow());
  if (view == nullptr) return;
  // A query of an account queries it; an order of group 1 opens the order bar on its kind.
  if (target.query && !target.account.IsEmpty()) view->SelectAccountAndQuery(target.account, TRUE);
  else if (const int tab = MapOrderTypeToTradeTab(target.subKind); !target.query && target.group == 1 && tab != 99)
    view->SelectTradeTab(tab);
}

void CMainFrame::HandleTradeText(LPCSTR szText) {
  const CString text = szText ? szText : "";
  if (text.IsEmpty()) return;
  // Orders that went out are a query notice; a bar's state ("F") changes nothing shown.
  if (OnTradeNotifyText(text)) return;
  GoxMainLog()(GOXLOG_INFO).Write("TradeText %s", text.GetString());
}

BOOL CMainFrame::OnTradeNotifyText(LPCSTR szText) {
  const CString text = szText ? szText : "";
  const CTradeLinkTarget target = ParseTradeLink(text);
  if (text.IsEmpty() || !target.valid || !target.query) return FALSE;
  GoxMainLog()(GOXLOG_INFO).Write("CMainFrame::OnTradeNotifyText() %s", text.GetString());
  // A notice never takes the user away from the page they work on.
  if (IsTradeDesktop(m_nActiveDesktop)) RunTradeLink(text);
  return TRUE;
}

// 6270 / 6271: the trade desktop with group 0 / 1 on its tab 3.
void CMainFrame::OnTradeGroupTabCommand(UINT nID) {
  OnShowTradeDesktop();
  ShowTradeGroupTab(static_cast<int>(nID) - 6270, 3, "0");
}
