#include "miratholm/tick/rank/RankSymbolMenu.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"

BOOL ShowRankSymbolMenu(CWnd* wnd, CTickPaneWnd* pane, const CString& symbol, POINT screen) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (!wnd || !pane || !source || symbol.IsEmpty() || symbol == "--") return FALSE;
  CStockKey key;
  if (!key.Setup(symbol, 0, nullptr, "", 0, false)) return FALSE;
  HMENU h = source->CreateSymbolMenu(&key, symbol);
  if (!h) return FALSE;
  CMenu menu;
  menu.Attach(h);
  // The menu's commands take the frame's link symbol; the pane itself keeps its symbol.
  if (CPageViewWnd* view = pane->GetPageViewWnd())
    if (IPageViewHost* host = view->GetHost()) host->SetLinkSymbol(CPaneWnd::JoinLinkParam(symbol, CString()));
  CActivePaneScope scope(pane);
  const UINT id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, wnd));
  menu.DestroyMenu();
  if (id)
    if (IPaintHost* host = GetPaintHost())
      if (CFrameWnd* frame = host->FindOwnerFrame(wnd)) frame->PostMessage(WM_COMMAND, id, 0);
  return TRUE;
}
