// The main frame's function toolbars and the commands that show and hide them.
//
// The frame keeps its toolbars in slots (0 6993, 1 6994, 2 6995, 3 and 4 the custom toolbars, 5 the
// floating symbol-entry bar 7000, 6 6992, 7 the full-screen bar, 8 the symbol bar, 9 the
// match-report bar 7001, 10 the web bar 7010). Each function toolbar is named with the string of
// its id and is one of the program's toolbars (CGoxToolBar), whose buttons the bar and then the
// frame are asked about as the toolkit makes them (the split buttons of MainFrameControls.cpp).
// Whether a bar shows is kept with the bar state.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPImageManager.h"

namespace {

constexpr UINT kSlotBarIds[] = {6993, 6994, 6995, 6997, 6998, 7000, 6992, 6999, 7009, 7001, 7010};
constexpr int kSlotCount = static_cast<int>(sizeof kSlotBarIds / sizeof kSlotBarIds[0]);
constexpr int kSlotFloatingSymbols = 5;
constexpr int kSlotMatchReport = 9;
constexpr int kSlotWeb = 10;

// The buttons of each function toolbar (0 starts a group).
struct FunctionToolBar {
  int slot;
  std::vector<UINT> buttons;
  const char* fallbackName;  // when the id has no string of its own
};

const std::vector<FunctionToolBar>& FunctionToolBars() {
  static const std::vector<FunctionToolBar> bars = {
      // The pages: new, open, save, print, back and forward with their histories, the common
      // pages, page links.
      {0, {6001, 6002, 6003, 6008, 0, 6201, 6202, 0, 6268, 6257}, "標準"},
      // The pane modes with what the active pane's mode offers (7101) and its columns (7102), the
      // colour styles, and the drawing tools: the modify tool and the three groups (each shows
      // the tool last chosen from its drop-down).
      {1, {6150, 7101, 7102, 5041, 0, 6231, 6227, 6228, 6229}, "版面"},
      // The delivered top menus, one split button each.
      {2, {5031, 5032, 5033, 5034, 5035, 5036, 5037, 5038, 5039}, "功能選單"},
      // The floating symbol-entry bar: the symbol entry group (its box and the buttons that act on
      // the box's text).
      {kSlotFloatingSymbols, {CGoxToolBar::kGroupSymbolEntry}, "商品輸入"},
      // The window, tools and trade menus.
      {6, {6258, 6259, 6260}, "視窗"},
      // The report desktop's colour styles and the symbol entry (its box and first button at the
      // right end); the report pages and the font buttons come before them (CMatchReportToolBar).
      {kSlotMatchReport, {6287, 6288, CGoxToolBar::kGroupSymbolEntry}, "成交回報"},
      {kSlotWeb, {}, "網頁"},
  };
  return bars;
}

// The toolbars' pictures: bitmap 6996, one 16 x 16 picture a command in this order (magenta is
// their mask colour). Buttons of other commands show their captions.
constexpr UINT kIdToolBarPictures = 6996;
constexpr UINT kPictureCommands[] = {
    6001, 6002, 6005, 6015, 6016, 6017, 6019, 6020, 6102, 6103, 6105, 6106, 6107, 6108, 6109, 6111, 6113,
    6114, 6115, 6116, 6117, 6118, 6150, 5041, 6201, 6202, 6203, 6204, 6205, 6206, 6208, 6255, 6257, 6258,
    6259, 6260, 6268, 6430, 6431, 6480, 5014, 5015, 5016, 5017, 25342, 25343, 6231, 6232, 6233, 6234, 6235,
    6236, 6237, 6238, 6239, 6240, 6241, 6242, 6243, 6244, 6245, 6246, 6247, 6248, 6249, 6250, 7101, 7102,
    6287, 6288, 6003, 6004, 6007, 6008, 6009, 6101, 6104, 6110, 6112, 6209, 6265, 7051, 7052, 7053, 7054,
    7055, 7056, 7057, 7058, 7059, 7060, 7061, 7062, 7063, 7064, 7065, 7066, 7121, 7122, 7123,
};

// A toolbar's name: the string of its id (its first line), else the frame's own name for it.
CString BarName(UINT id, const char* fallback) {
  const CString s = ResourceStringFirstLine(id);
  return s.IsEmpty() ? CString(ACP(fallback)) : s;
}

// The slot a show-or-hide command toggles (-1: none).
int SlotOfToggle(UINT nID) {
  switch (nID) {
    case 6211:
    case 6214: return 0;
    case 6212: return 1;
    case 6213: return 2;
    case 6222: return 6;
    default: return -1;
  }
}

}  // namespace

std::vector<int> CMainFrame::GetMatchReportTypes(int menuId) {
  // The codes of the first group of the match-report menu that lists pages; the bar keeps those
  // with a page string (CMatchReportToolBar::RebuildReportButtons).
  std::vector<int> types;
  CUIntArray codes;
  if (!CUserMenuConfig::CollectSalesMenuCodes(&codes, menuId)) return types;
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) types.push_back(static_cast<int>(codes[i]));
  return types;
}

BOOL CMainFrame::RebuildMatchReportButtons() {
  auto* bar = dynamic_cast<CMatchReportToolBar*>(GetToolBarSlot(kSlotMatchReport));
  return bar != nullptr && bar->RebuildReportButtons();
}

void CMainFrame::RemoveHtmlTopMenus() {
  if (auto* bar = dynamic_cast<CHtmlToolBar*>(GetToolBarSlot(kSlotWeb))) bar->RemoveTopMenus();
}

BOOL CMainFrame::ShowHtmlTopMenus(int nMenuKind) {
  auto* bar = dynamic_cast<CHtmlToolBar*>(GetToolBarSlot(kSlotWeb));
  return bar != nullptr && bar->ShowTopMenus(m_menus, nMenuKind);
}

CXTPToolBar* CMainFrame::GetToolBarSlot(int nSlot) const {
  if (nSlot < 0 || nSlot >= kSlotCount || GetCommandBars() == nullptr) return nullptr;
  return GetCommandBars()->GetToolBar(kSlotBarIds[nSlot]);
}

BOOL CMainFrame::LoadToolBarPictures() {
  CXTPCommandBars* bars = GetCommandBars();
  CXTPImageManager* images = bars != nullptr ? bars->GetImageManager() : nullptr;
  if (images == nullptr) return FALSE;
  // Once per image manager: the bars are made again over the same one.
  if (images->GetImageIndex(kPictureCommands[0]) >= 0) return TRUE;
  return images->SetIcons(kIdToolBarPictures, kPictureCommands, static_cast<int>(std::size(kPictureCommands)), CSize(16, 16),
                          RGB(255, 0, 255));
}

std::vector<UINT> CMainFrame::GetToolBarPictureCommands() {
  return std::vector<UINT>(std::begin(kPictureCommands), std::end(kPictureCommands));
}

BOOL CMainFrame::CreateFunctionToolBars() {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return FALSE;
  // Without its pictures a bar still works: its buttons show their captions.
  LoadToolBarPictures();
  CXTPToolBar* rowLead = nullptr;  // 6993, 6994 and 6992 share one row
  for (const FunctionToolBar& def : FunctionToolBars()) {
    const UINT id = kSlotBarIds[def.slot];
    if (CXTPToolBar* old = bars->GetToolBar(id)) bars->Remove(old);
    const bool floating = def.slot == kSlotFloatingSymbols;
    CRuntimeClass* kind = def.slot == kSlotMatchReport ? RUNTIME_CLASS(CMatchReportToolBar)
                          : def.slot == kSlotWeb         ? RUNTIME_CLASS(CHtmlToolBar)
                                                         : RUNTIME_CLASS(CGoxToolBar);
    auto* bar = static_cast<CGoxToolBar*>(bars->Add(BarName(id, def.fallbackName), floating ? xtpBarFloating : xtpBarTop, kind));
    if (bar == nullptr) return FALSE;
    bar->SetBarID(id);
    if (!bar->LoadButtons(def.buttons)) return FALSE;
    // The floating bar only floats; the match-report and web bars show on their own occasions.
    if (floating) bar->EnableDocking(xtpFlagFloating);
    if (floating || def.slot == kSlotMatchReport || def.slot == kSlotWeb) bar->SetVisible(FALSE);
    if (def.slot == 0) rowLead = bar;
    if ((def.slot == 1 || def.slot == 6) && rowLead != nullptr) bars->DockCommandBar(bar, xtpBarTop, nullptr, rowLead, 0);
  }
  RecalcLayout();
  return TRUE;
}

void CMainFrame::OnToggleFunctionToolBar(UINT nID) {
  CXTPToolBar* bar = GetToolBarSlot(SlotOfToggle(nID));
  if (bar == nullptr) return;
  bar->SetVisible(!bar->IsVisible());
  RecalcLayout();
}

void CMainFrame::OnUpdateToggleFunctionToolBar(CCmdUI* pCmdUI) {
  CXTPToolBar* bar = GetToolBarSlot(SlotOfToggle(pCmdUI->m_nID));
  pCmdUI->Enable(bar != nullptr);
  pCmdUI->SetCheck(bar != nullptr && bar->IsVisible() ? 1 : 0);
}

// 6225: the menu bar instead of the symbol toolbar; 6226: the symbol toolbar instead of the menu bar.
void CMainFrame::OnSymbolBarCommand(UINT nID) {
  CXTPToolBar* symbols = GetSymbolToolBar();
  if (symbols == nullptr) return;
  const BOOL showSymbols = nID == kCmdShowSymbolBar;
  symbols->SetVisible(showSymbols);
  if (CXTPMenuBar* menu = GetCommandBars()->GetMenuBar()) menu->SetVisible(!showSymbols);
  RecalcLayout();
}

void CMainFrame::OnUpdateSymbolBarCommand(CCmdUI* pCmdUI) {
  CXTPToolBar* symbols = GetSymbolToolBar();
  const BOOL showSymbols = pCmdUI->m_nID == kCmdShowSymbolBar;
  pCmdUI->Enable(symbols != nullptr);
  if (symbols == nullptr) pCmdUI->SetCheck(showSymbols ? 0 : 1);
  else pCmdUI->SetCheck((symbols->IsVisible() != FALSE) == (showSymbols != FALSE) ? 1 : 0);
}
