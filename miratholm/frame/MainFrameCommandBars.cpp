// The main frame's command bars: the menu bar (the delivered user menus or the built-in one), the
// symbol bar, the function, full-screen, custom and favourites bars, and the symbol box the user
// works in.
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/BarsMgr.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/win32/codepage.h"

BOOL CMainFrame::BuildBuiltInMenus() {
  // A registered definition (a test's) wins; else the resource folder's.
  HMENU bar = UserLoadResourceMenu(kIdMainMenu);
  if (!bar) return FALSE;
  CMenu menu;
  menu.Attach(bar);
  CXTPMenuBar* menuBar = GetCommandBars()->SetMenu("Mirat Menu", kIdMainMenu);
  BOOL ok = menuBar && menuBar->LoadMenu(&menu);
  menu.DestroyMenu();
  if (!ok) return FALSE;
  AttachTopMenus(menuBar, kCmdFirstTopMenu, kCmdLastTopMenu);
  m_menus.ClearFavoritesBuilt();  // the menu bar's favourites pop-up is made anew
  ApplyTopMenuCaptions(menuBar);
  BuildReportMenu(menuBar);
  RebuildMatchReportButtons();
  AdjustTradeMenus();
  return TRUE;
}

BOOL CMainFrame::LoadConfiguredMenus() {
  // A login that delivered none (or one that cannot be read) leaves no menus of an earlier one.
  const bool loaded = !m_strUserConfig.empty() && m_menus.LoadConfiguration(m_strUserConfig);
  if (!loaded) m_menus.LoadConfiguration(std::string());
  if (loaded) {
    m_menus.SetAuthority(m_authority);
    ReadGroupMenuOffer();
  }
  m_bUserMenus = m_menus.BuildTopMenus() && m_menus.GetTopMenuCount() > 0;
  return loaded ? TRUE : FALSE;
}

void CMainFrame::LoadSymbolPageMap() {
  // The pages the configuration maps to symbols (the symbol menu's tick-page item opens them).
  CXmlDoc doc;
  if (LoadDeliveredConfiguration(doc)) GetUserMenuConfig().GetSymbolPageMap().Load(doc.GetRoot());
}

BOOL CMainFrame::CreateCommandBars() {
  if (!InitCommandBars(RUNTIME_CLASS(CGoxBarsMgr))) return FALSE;
  if (LoadConfiguredMenus()) LoadSymbolPageMap();
  StartFavoritesMenus();
  if (!BuildBuiltInMenus()) return FALSE;
  // The symbol bar: the page buttons and the print button, the symbol entry's group (the box the
  // user types codes and names into and the buttons that act on its text), the delivered top
  // menus, the window, tools and trade menus, and the drawing tools (the modify tool and the three
  // groups, as on the layout toolbar). In the simple display mode it is the one bar shown, and the
  // menus the hidden menu bar would offer and the chart's drawing tools are on it.
  auto* symbols = static_cast<VIdevUvadAzo*>(GetCommandBars()->Add(ACP("商品"), xtpBarTop, RUNTIME_CLASS(VIdevUvadAzo)));
  if (!symbols) return FALSE;
  symbols->SetBarID(kIdSymbolToolBar);
  if (!symbols->LoadButtons({6001, 6002, 6003, 6008, 0, CGoxToolBar::kGroupSymbolEntry, 0, 5031, 5032, 5033, 5034, 5035,
                             5036, 5037, 5038, 5039, 0, 6258, 6259, 6260, 0, 6231, 6227, 6228, 6229}) ||
      !symbols->GetSymbolCombo())
    return FALSE;
  if (!AddSymbolBarEndControls(symbols)) return FALSE;
  LoadFrameAccelerators();
  if (!CreateFunctionToolBars()) return FALSE;
  if (!CreateFullScreenToolBar() || !CreateCustomToolBars() || !CreateFavoritesBar()) return FALSE;
  return TRUE;
}

CXTPToolBar* CMainFrame::GetSymbolToolBar() const {
  return GetCommandBars() ? GetCommandBars()->GetToolBar(kIdSymbolToolBar) : nullptr;
}

// The symbol box the user works in: the one that holds the focus, else the one last worked in
// while its bar shows, else the symbol bar's. The floating symbol-entry bar and custom bars carry
// boxes of their own; the box is looked up each time, since a bar's controls can be made anew.
CXTPControlComboBox* CMainFrame::GetSymbolCombo() const {
  CXTPCommandBars* bars = GetCommandBars();
  if (!bars) return nullptr;
  const HWND focus = ::GetFocus();
  CSymbolComboBox* last = nullptr;
  for (int i = 0; i < bars->GetCount(); ++i) {
    auto* bar = dynamic_cast<CGoxToolBar*>(bars->GetAt(i));
    CSymbolComboBox* combo = bar ? bar->GetSymbolCombo() : nullptr;
    const HWND box = combo ? combo->GetComboWindow() : nullptr;
    if (!box) continue;
    if (focus && (box == focus || ::IsChild(box, focus))) {
      m_hSymbolBox = box;
      return combo;
    }
    if (box == m_hSymbolBox && bar->IsVisible()) last = combo;
  }
  if (last) return last;
  auto* symbols = dynamic_cast<CGoxToolBar*>(GetSymbolToolBar());
  return symbols ? symbols->GetSymbolCombo() : nullptr;
}
