/*
 * Builds and runs the popup menu of a row's symbol. The build step refuses bad input before it
 * touches the pane, then makes the row's symbol the pane's menu symbol and selected symbol. The
 * show step tracks the menu and sends the chosen command on after the menu is gone.
 */
#include "miratholm/tick/rank/RankSymbolMenu.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"

namespace {
constexpr UINT kCmdAddToList = 6118;
constexpr UINT kStrAddToList = 40031;
}  // namespace

BOOL BuildRankSymbolMenu(CMenu& menu, CTickPaneWnd* pane, const CString& symbol) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (!pane || !source || symbol.IsEmpty() || symbol == "--") return FALSE;
  CStockKey key;
  // A symbol the key cannot be set up for ends here, with the pane still unchanged.
  if (!key.Setup(symbol, 0, nullptr, "", 0, false)) return FALSE;
  HMENU h = source->CreateSymbolMenu(&key, symbol);
  // The pane's "add to list" takes the row's symbol, not its own.
  pane->SetMenuSymbol(symbol);
  if (!h || !menu.Attach(h)) return FALSE;
  CString list;
  pane->GetListIDString(&list);
  pane->NotifySelectedSymbol(symbol, list, CString());
  CString add;
  add.LoadString(kStrAddToList);
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  return TRUE;
}

BOOL ShowRankSymbolMenu(CWnd* wnd, CTickPaneWnd* pane, const CString& symbol, POINT screen) {
  if (!wnd || !pane) return FALSE;
  UINT id = 0;
  {
    // The pane is the page's active one while its menu is up.
    CActivePaneScope scope(pane);
    CMenu menu;
    if (!BuildRankSymbolMenu(menu, pane, symbol)) return FALSE;
    // TPM_RETURNCMD hands back the chosen id instead of sending WM_COMMAND, so the command can be
    // routed below; 0 means nothing was chosen, which still returns TRUE.
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, wnd));
    menu.DestroyMenu();
  }
  if (id == kCmdAddToList) pane->RunCommand(id);
  else if (id)
    if (IPaintHost* host = GetPaintHost())
      if (CFrameWnd* frame = host->FindOwnerFrame(wnd)) frame->PostMessage(WM_COMMAND, id, 0);
  return TRUE;
}
