// The option pane's commands: its right-click menus, adding a symbol to a list, the font sizes,
// the settings sheet and the show types.

#include "miratholm/panes/option/COptionPaneWnd.h"

#include "miratholm/panes/option/COptContractWnd.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"
#include "miratholm/panes/option/OptionProducts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

#include "miratholm/panes/option/OptionPaneShared.h"

using namespace option_pane;

namespace {
// The settings as their page file would hold them: two settings that save alike are alike.
std::string SavedForm(COptionModeData& data) {
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  if (!doc.loadXML("<m/>")) return {};
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetdocumentElement(), true);
  if (!set) return {};
  CString xml;
  if (!data.Save(set, 0) || !set->GetXml(xml)) xml.Empty();
  set->Release();
  return xml.GetString();
}
}  // namespace

BOOL COptionPaneWnd::BuildCellMenu(CPoint point, CMenu& menu) {
  int row = 0;
  bool call = true;
  UINT field = 0;
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (!source || !CellAt(point, &row, &call, &field)) return FALSE;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  const CString symbol((call ? r.callId : r.putId).c_str());
  CStockKey* key = OptionKey(call ? r.callId : r.putId);
  if (symbol.IsEmpty() || !key) return FALSE;
  HMENU handle = source->CreateSymbolMenu(key, symbol);
  if (!handle || !menu.Attach(handle)) return FALSE;
  CString add;
  if (!add.LoadString(40031) || add.IsEmpty()) add = Acp("加入自選股");
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  m_menuSymbol = symbol;
  return TRUE;
}

void COptionPaneWnd::OnAddToList() {
  COptionModeData* md = GetOptionModeData();
  if (!md || m_menuSymbol.IsEmpty()) return;
  CString list;
  GetListIDString(&list);
  const CString symbol = m_menuSymbol;
  m_menuSymbol.Empty();
  AddSymbolToUserList(symbol, list);
}

void COptionPaneWnd::AddSymbolToUserList(const CString& symbol, const CString& list) {
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, symbol, list);
}

void COptionPaneWnd::OnFontSize(UINT id) {
  COptionModeData* md = GetOptionModeData();
  if (!md || !m_hWnd) return;
  const BOOL changed = id == kCmdFontLarger    ? md->IncreaseFontSize()
                       : id == kCmdFontSmaller ? md->DecreaseFontSize()
                                               : md->ResetFontSize();
  if (!changed) return;
  MarkPageModified(2);
  // The quote windows beside the chain follow the pane's size.
  for (COptQuotePaneWnd* q : {m_callQuote, m_putQuote})
    if (q && q->GetSafeHwnd() && q->IsWindowVisible()) q->SendMessage(WM_COMMAND, id, 0);
  // New fonts, new widths: the columns are measured again.
  SetAutoColumnWidth(true);
  RebuildColumns();
  RecalcLayout();
  SubscribeVisibleRows();
  RedrawGrids();
}

// A symbol's menu from the main frame, with "add to list", opened at a client point: the page
// hears of the symbol, the cycling holds while the menu is open, "add to list" adds it here and
// any other command goes to the owner frame.
void COptionPaneWnd::RunSymbolMenu(CMenu& menu, const CString& symbol, CPoint at) {
  CString add;
  if (!add.LoadString(40031) || add.IsEmpty()) add = Acp("加入自選股");
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  m_menuSymbol = symbol;
  NotifySelectedSymbol(symbol, CString(), CString());
  CActivePaneScope scope(this);
  ClientToScreen(&at);
  HoldCycling(true);
  const UINT cmd = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  HoldCycling(false);
  menu.DestroyMenu();
  if (cmd == kCmdAddToList) {
    OnAddToList();
    return;
  }
  m_menuSymbol.Empty();
  if (cmd != 0)
    if (CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr)
      frame->PostMessage(WM_COMMAND, cmd, 0);
}

void COptionPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  if (!GetOptionModeData()) return;
  // No menu while a column edge is being dragged.
  if (m_gridCall.IsTracking() || m_gridPut.IsTracking()) return;
  if (point.x != -1 || point.y != -1) {
    CPoint client = point;
    ScreenToClient(&client);
    if (const RowHit* hit = RowHitAt(client)) {
      SendMessage(kMsgRowMenu, hit->id, MAKELPARAM(client.x, client.y));
      return;
    }
    // A quote line's name: that symbol's menu.
    if (const int part = NameHitAt(client.x, client.y)) {
      CStockKey* key = part == 1 ? UnderlyingKey() : LinkedLineKey();
      IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
      CString id;
      if (key) key->GetID(id);
      HMENU handle = key && source ? source->CreateSymbolMenu(key, id) : nullptr;
      CMenu menu;
      if (!handle || !menu.Attach(handle)) return;
      const RECT& name = part == 1 ? m_rcSpotName : m_rcLinkedName;
      RunSymbolMenu(menu, id, CPoint(name.left, name.bottom));
      return;
    }
  }
  CActivePaneScope scope(this);
  // On a contract's cell: the main frame's menu of that contract, with "add to list".
  if (point.x != -1 || point.y != -1) {
    CPoint client = point;
    ScreenToClient(&client);
    CMenu symbolMenu;
    if (BuildCellMenu(client, symbolMenu)) {
      NotifySelectedSymbol(m_menuSymbol, CString(), CString());
      HoldCycling(true);
      const UINT id = static_cast<UINT>(symbolMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
      HoldCycling(false);
      symbolMenu.DestroyMenu();
      if (id == kCmdAddToList) {
        OnAddToList();
        return;
      }
      m_menuSymbol.Empty();
      // Its commands are the main frame's (they may close or replace this pane).
      if (id != 0)
        if (CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr)
          frame->PostMessage(WM_COMMAND, id, 0);
      return;
    }
  }
  CMenu loaded;
  CMenu* menu = nullptr;
  if (!BuildPaneMenu(loaded, &menu)) return;
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: at the pane's top left corner.
    point = CPoint(0, 0);
    ClientToScreen(&point);
  }
  HoldCycling(true);
  const UINT id = static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
  HoldCycling(false);
  loaded.DestroyMenu();
  if (id != 0) SendMessage(WM_COMMAND, id, 0);
}

void COptionPaneWnd::HoldCycling(bool held) {
  m_cycleHeld = held;
  if (held || !m_refreshPending) return;
  m_refreshPending = false;
  RedrawGrids();
}

void COptionPaneWnd::OnResetSystemPage() {
  if (CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr; frame && frame->m_hWnd)
    frame->PostMessage(WM_COMMAND, 6122, 0);
}

void COptionPaneWnd::OnSettings() {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  COptionModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(md);
  // The page cycling and the repaints wait while the sheet is open.
  KillTimer(kCycleTimer);
  HoldCycling(true);
  const INT_PTR answer = sheet.DoModal();
  HoldCycling(false);
  if (answer != IDOK || !ApplyEditedSettings(sheet.m_data)) {
    RestartCycleTimer();
    RedrawGrids();
  }
}

void COptionPaneWnd::MarkPageModified(int level) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

BOOL COptionPaneWnd::ApplyEditedSettings(const COptionModeData& edited) {
  COptionModeData* md = GetOptionModeData();
  if (!md) return FALSE;
  const std::string before = SavedForm(*md);
  md->CopyFrom(&edited);
  // Every stored value counts, a new period of a cycling that is off too: the page is saved
  // only when it is marked, and an edit that does not mark it would be lost.
  if (SavedForm(*md) == before) return FALSE;
  MarkPageModified(2);
  OnModeDataChanged(md);
  return TRUE;
}

void COptionPaneWnd::OnShowType(UINT id) {
  COptionModeData* md = GetOptionModeData();
  const int type = static_cast<int>(id - kCmdShowBoth) + 1;
  if (!md || type == m_showType) return;
  const bool wasSpread = IsSpreadView();
  md->SetShowType(type);
  m_showType = type;
  if (type == 4 && m_chainType == 2) {
    // The spread view pairs the strikes of a month: the chain goes back to months.
    md->SetType(1);
    md->SetActiveItem(CString());
    OnModeDataChanged(md);
    return;
  }
  m_showArbitrage = md->GetShowArbitrage() > 0 && m_showType == 1;
  FillLinkedCombo();
  RebuildColumns();
  RecalcLayout();
  if (wasSpread != IsSpreadView()) {
    // Spread rows and strike rows are counted apart: the view opens around the money again,
    // the spread view on the strikes in their upward order.
    ApplyRowOrder();
    RebuildSpreadView();
    m_centred = false;
    CentreOnAtTheMoney();
  } else {
    ScrollTo(m_top);
  }
  RedrawGrids();
}
