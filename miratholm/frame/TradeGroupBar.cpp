// The trade desktop's "GroupView" toolbar (1013): a button per group of the active trade
// service's layout, its look (captions or the group pictures, icon and button sizes, the colour
// base of the command bars' theme) from the layout's root, and the rights that show only the
// groups the service trades.
#include <cstdlib>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/BarThemes.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/mfc/CWinApp.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

constexpr int kFirstGroupCommand = 500;
constexpr int kLastGroupCommand = 514;
constexpr int kQueryGroupCommand = 508;
// The account-support bit without which a service offers no groups of that kind.
constexpr DWORD kAccountSupportBit = 0x10;
// The group pictures under the pointer and of the group shown.
constexpr UINT kIdGroupPicturesHot = 1015;
constexpr UINT kIdGroupPicturesSelected = 1016;
// The largest icon or button side a layout may ask for.
constexpr int kMaxBarSize = 256;

// A size of the layout's root written "cx,cy"; (0, 0) when missing, malformed or out of range.
CSize ReadTradeLayoutSize(CXTPPropExchange* layout, LPCSTR name) {
  CString text;
  if (!ReadTradeLayoutProp(layout, name, text)) return CSize(0, 0);
  const char* p = text;
  char* end = nullptr;
  const long cx = std::strtol(p, &end, 10);
  if (end == p || (*end != ',' && *end != ' ')) return CSize(0, 0);
  p = end + 1;
  const long cy = std::strtol(p, &end, 10);
  if (end == p || *end != '\0' || cx < 0 || cy < 0 || cx > kMaxBarSize || cy > kMaxBarSize) return CSize(0, 0);
  return CSize(static_cast<int>(cx), static_cast<int>(cy));
}

}  // namespace

BOOL CMainFrame::RebuildGroupToolBar() {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return FALSE;
  // A bar that stood keeps its visibility (the trade desktop shows it, the page desktops not).
  BOOL visible = FALSE;
  if (CXTPToolBar* old = GetGroupToolBar()) {
    visible = old->IsVisible();
    bars->Remove(old);
  }
  CXTPToolBar* bar = bars->Add("GroupView", xtpBarTop);
  if (bar == nullptr) return FALSE;
  bar->SetBarID(kIdGroupToolBar);
  bar->GetControls()->RemoveAll();
  bar->SetVisible(visible);
  CTradeLayoutDoc* layout = GetTradeLayout();
  if (layout == nullptr) {
    RecalcLayout();
    return TRUE;
  }
  ApplyColorBase(ReadTradeLayoutInt(layout, "ColorBase", 2));
  // 1: the group pictures (captions beside them only where the style says so) with their hot and
  // selected pictures; 2 and others: captions only.
  const int bmpBar = ReadTradeLayoutInt(layout, "BmpBar", 1);
  if (bmpBar == 1) LoadGroupPictures();
  bar->SetIconSize(ReadTradeLayoutSize(layout, "IconSize"));
  bar->SetButtonSize(ReadTradeLayoutSize(layout, "ButtonSize"));
  std::unique_ptr<CXTPPropExchangeEnumerator> groups(layout->GetEnumerator("GroupDoc"));
  POSITION pos = groups ? groups->GetPosition() : nullptr;
  while (pos != nullptr) {
    std::unique_ptr<CXTPPropExchange> group(groups->GetNext(pos));
    if (!group) continue;
    const int id = ReadTradeLayoutInt(group.get(), "ID", 0);
    if (id < kFirstGroupCommand || id > kLastGroupCommand) continue;
    CString caption, tips;
    ReadTradeLayoutProp(group.get(), "Description", caption);
    ReadTradeLayoutProp(group.get(), "Tips", tips);
    CXTPControl* button = bar->GetControls()->Add(xtpControlButton, id);
    if (button == nullptr) continue;
    button->SetCaption(caption);
    button->SetTooltip(tips);
    if (id == kQueryGroupCommand) {
      // The query group stands apart at the bar's end, with its picture and caption.
      button->SetFlags(button->GetFlags() | xtpFlagRightAlign);
      button->SetStyle(xtpButtonIconAndCaption);
      button->SetDescription(tips);
    } else {
      button->SetStyle(bmpBar == 1 ? xtpButtonAutomatic : xtpButtonCaption);
      button->SetDescription(caption);
    }
  }
  bar->EnableDocking(xtpFlagStretched);
  // Groups without room on the bar are reached through its expand button.
  bar->SetFlags(xtpFlagHideWrap);
  bar->SetPaintManager(bmpBar == 2 ? static_cast<CXTPPaintManager*>(new CGroupViewFlatTheme) : new CGroupViewGradientTheme);
  ApplyTradeGroupRights();
  RecalcLayout();
  return TRUE;
}

BOOL CMainFrame::LoadGroupPictures() {
  CXTPCommandBars* bars = GetCommandBars();
  CXTPImageManager* images = bars != nullptr ? bars->GetImageManager() : nullptr;
  if (images == nullptr) return FALSE;
  // One picture per group command, in command order; once per image manager.
  if (images->GetImageIndex(kFirstGroupCommand) >= 0) return TRUE;
  UINT commands[kLastGroupCommand - kFirstGroupCommand + 1];
  for (int i = 0; i <= kLastGroupCommand - kFirstGroupCommand; ++i) commands[i] = static_cast<UINT>(kFirstGroupCommand + i);
  const int n = static_cast<int>(std::size(commands));
  if (!images->SetIcons(kIdGroupPictures, commands, n, CSize(16, 16), RGB(255, 0, 255))) return FALSE;
  // The hot and selected pictures are the bar's extras: a missing one leaves the normal picture.
  images->SetIcons(kIdGroupPicturesHot, commands, n, CSize(16, 16), xtpImageHot, RGB(255, 0, 255));
  images->SetIcons(kIdGroupPicturesSelected, commands, n, CSize(16, 16), xtpImageChecked, RGB(255, 0, 255));
  return TRUE;
}

BOOL CMainFrame::ApplyColorBase(int nColorBase) {
  CXTPCommandBars* bars = GetCommandBars();
  auto* theme = dynamic_cast<CXTPOffice2007Theme*>(bars != nullptr ? bars->GetPaintManager() : CXTPPaintManager::XTPPaintManager());
  if (theme == nullptr || (theme->GetCurrentTheme() != xtpThemeOffice2007 && theme->GetCurrentTheme() != xtpThemeRibbon))
    return TRUE;
  LPCSTR file = nullptr;
  switch (nColorBase) {
    case 0:
    case 3: file = "OFFICE2007BLACK.INI"; break;
    case 1:
    case 4: file = "OFFICE2007BLUE.INI"; break;
    case 2:
    case 5: file = "OFFICE2007AQUA.INI"; break;
    default: return FALSE;
  }
  theme->SetImageHandle(AfxGetInstanceHandle(), file);
  theme->RefreshMetrics();
  if (bars != nullptr) bars->RecalcFrameLayout();
  if (GetSafeHwnd()) {
    SendMessage(WM_NCPAINT, 1, 0);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  return TRUE;
}

DWORD CMainFrame::GetActiveServiceTypes() {
  const CString id = GetActiveTradePaneKey();
  DWORD types = static_cast<DWORD>(YorvGetTSServiceType(id));
  // Foreign groups need an account that trades there, whatever kinds the service names.
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || !(deal->GetAccountSupportTrade(id) & kAccountSupportBit)) types &= ~kAccountSupportBit;
  return types;
}

BOOL CMainFrame::ApplyTradeGroupRights() {
  if (!VornIsLogin()) return TRUE;
  const DWORD types = GetActiveServiceTypes();
  ShowGroupButtons(types);
  if (m_pTradeView != nullptr && m_pTradeView->m_nTradeType >= 0 && m_pTradeView->m_nTradeType < kNoTradeType &&
      !(GetGroupServiceMask(m_pTradeView->m_nTradeType) & types)) {
    // The group shown is not the service's: its first group takes its place; with no group
    // left on the bar the desktop shows none.
    const int first = GetFirstVisibleGroup();
    if (first >= 0) SelectTradeGroup(static_cast<UINT>(kFirstGroupCommand + first));
    else m_pTradeView->SetTradeType(-1);
    RedrawGroupToolBar();
  }
  return TRUE;
}

BOOL CMainFrame::ShowGroupButtons(DWORD dwServiceTypes) {
  CXTPToolBar* bar = GetGroupToolBar();
  if (bar == nullptr) return FALSE;
  for (int i = 0; i < bar->GetControlCount(); ++i) {
    CXTPControl* control = bar->GetControl(i);
    if (control == nullptr) continue;
    const DWORD mask = GetGroupServiceMask(control->GetID() - kFirstGroupCommand);
    if (mask != 0) control->SetVisible((mask & dwServiceTypes) != 0);
  }
  bar->DelayLayout();
  return TRUE;
}

int CMainFrame::GetFirstVisibleGroup() const {
  CXTPToolBar* bar = GetGroupToolBar();
  for (int i = 0; bar != nullptr && i < bar->GetControlCount(); ++i)
    if (CXTPControl* c = bar->GetControl(i); c != nullptr && c->IsVisible())
      return c->GetID() - kFirstGroupCommand;
  return -1;
}

void CMainFrame::RedrawGroupToolBar() {
  if (CXTPToolBar* bar = GetGroupToolBar(); bar != nullptr && bar->GetSafeHwnd())
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
