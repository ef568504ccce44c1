// The symbol entry of the main frame: a text typed into the symbol combo becomes a page code's
// page or a symbol, which goes to the current view (or, on a quote pane, to the symbol's page).
#include <cctype>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/controls/CListComboPair.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/user/monitor.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr int kQuotePaneMode = 4;
constexpr int kTickPaneMode = 1;
constexpr int kSpecialGroupList = 3;  // a list of the special groups (CListID type 3)

// Report codes open their module pages, and only while logged in.
UINT ReportCodeCommand(int code) {
  switch (code) {
    case 891: return 6278;
    case 893: return 6279;
    case 895: return 6280;
    case 981: return 6275;
    case 983: return 6276;
    case 985: return 6277;
    default: return 0;
  }
}

}  // namespace

void CMainFrame::OnSymbolComboExecute() {
  CXTPControlComboBox* combo = GetSymbolCombo();
  if (combo == nullptr) return;
  CString text = combo->GetEditText();
  text.Trim();
  // The drop-down's last row (more results than it shows) asks for the full search of the text
  // the results were found for.
  const int sel = combo->GetCurSel();
  CString more;
  more.LoadString(kIdsMoreResults);
  if (sel >= 0 && sel == combo->GetCount() - 1 && !more.IsEmpty() && combo->GetLBText(sel) == more &&
      combo->GetEditText() == more) {
    RequestFullSearch();
    text = GetLastSearchedText().c_str();
    text.Trim();
    combo->SetCurSel(-1);
    combo->SetEditText(GetLastSearchedText().c_str());
  }
  // The row between the recent symbols and the results chooses nothing: the typed text stays.
  if (sel >= 0 && combo->GetLBText(sel) == "-" && text == "-") {
    combo->SetCurSel(-1);
    combo->SetEditText(GetLastSearchedText().c_str());
    return;
  }
  if (text.IsEmpty()) {
    combo->SetEditText("");
    return;
  }
  if (ProcessSymbolEntry(text, kCmdSymbolEnter)) return;
  // The user types on: the box keeps the text, all of it selected.
  if (HWND box = combo->GetComboWindow()) {
    ::SetFocus(box);
    ::SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

BOOL CMainFrame::ProcessSymbolEntry(CString strText, UINT nCode) {
  if (GetCurrentView() == nullptr) return FALSE;
  strText.Trim();
  if (strText.IsEmpty()) return FALSE;
  CString symbol;
  if (nCode == kCmdSymbolEnter || nCode == kCmdSymbolEnterLink) {
    if (!m_bForceSearch) {
      // "98" and "89" stand for the report codes 981 and 891.
      CString translated;
      if (LookupReportQuickCode(strText, translated) && !translated.IsEmpty()) strText = translated;
      if (TryPageCode(strText)) return TRUE;
      // A text starting with the command prefix is an order shortcut or a quick code.
      if (strText[0] == (GetSysParam().GetKeyBoardType() > 0 ? '/' : '*')) {
        int kind = -1;
        ClassifyTypedCode(strText, &kind);
        return RunTypedCode(strText, kind, nCode);
      }
    }
    if (!ResolveSymbolOrSearch(strText, symbol)) return FALSE;
    RememberRecentSymbol(symbol);
    if (GetActivePaneMode() == kQuotePaneMode) return OpenSymbolPage(symbol, 1, FALSE);
    return OpenSymbolInView(symbol, nCode == kCmdSymbolEnterLink);
  }
  if (nCode == kCmdSymbolPage1 || nCode == kCmdSymbolPage0) {
    if (!ResolveSymbolOrSearch(strText, symbol)) return FALSE;
    auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
    auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
    CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
    CPaneFrame* pane = page != nullptr ? page->GetActivePaneFrame() : nullptr;
    CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
    CModeData* data = set != nullptr ? set->GetActiveModeData() : nullptr;
    symbol = AttachPaneList(symbol, data != nullptr ? data->GetListID(TRUE) : nullptr,
                            g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr);
    return OpenSymbolPage(symbol, nCode == kCmdSymbolPage1 ? 1 : 0, FALSE);
  }
  return FALSE;
}

CString CMainFrame::AttachPaneList(const CString& strSymbol, const CListID* pList, const CGoxSymbolListMgr* pLists) {
  constexpr int kGroupList = 2, kSpecialGroup = 3;
  if (pList == nullptr || pList->GetType() == kSpecialGroup || strSymbol.IsEmpty()) return strSymbol;
  CString upper = strSymbol;
  upper.MakeUpper();
  BOOL held = FALSE;
  if (pList->GetType() == kGroupList) {
    CStringArray members;
    if (pLists != nullptr && pLists->GetSymbolListIDs(kGroupList, pList->GetID(), nullptr, &members))
      for (INT_PTR i = 0; i < members.GetSize() && !held; ++i) held = members[i].CompareNoCase(upper) == 0;
  } else {
    CString listed = pList->GetSymbolList();
    listed.MakeUpper();
    held = listed.Find(upper) >= 0;
  }
  if (!held) return strSymbol;
  CString result;
  result.Format("%s|%s", strSymbol.GetString(), pList->ToString().GetString());
  return result;
}

int CMainFrame::GetActivePaneMode() const {
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  CPaneFrame* pane = page != nullptr ? page->GetActivePaneFrame() : nullptr;
  CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
  return set != nullptr ? set->GetMode() : -1;
}

BOOL CMainFrame::TryPageCode(const CString& strText) {
  const int n = strText.GetLength();
  if (n < 1 || n > 3) return FALSE;
  for (int i = 0; i < n; ++i)
    if (strText[i] < '0' || strText[i] > '9') return FALSE;
  const int code = std::atoi(strText);
  const int kind = m_wndStatusBar.GetSafeHwnd() ? m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) : 1;
  if (const UINT command = ReportCodeCommand(code)) {
    if (!VornIsLogin() || GetCommonHost()->GetRunMode() == 0) return FALSE;
  } else if (kind != 1 && kind != 2) {
    return FALSE;
  }
  // Menu codes (0-499) are the delivered menus' page codes, 500-999 the user's page numbers.
  const auto& codes = m_menus.PageCodes();
  auto it = codes.find(code);
  if (it == codes.end() || it->second.url.empty()) {
    CString url, name;
    if (!CPageNoMap::IsUserNumber(code) || !GetPageNoMap()->Lookup(code, url, name) || url.IsEmpty()) return FALSE;
    // The report desktop shows no pages: they open on the first page desktop.
    if (kind == 2) SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
    OpenUrlInDocument(url, 0);
    return TRUE;
  }
  if (const UINT command = ReportCodeCommand(code)) {
    SendMessage(WM_COMMAND, command, 0);
    return TRUE;
  }
  CString url = GetCommonHost()->ExpandMacros(CString(it->second.url.c_str()), nullptr);
  if (url.IsEmpty()) return FALSE;
  AppendActiveSymbolToUrl(url);
  if (kind == 2) SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  OpenUrl(url, 0);
  return TRUE;
}

BOOL CMainFrame::ResolveSymbol(const CString& strText, CString& strSymbol) {
  CSymbolTableMgr own;
  CSymbolTableMgr* table = g_pStockMgr != nullptr && g_pStockMgr->GetSymbolTableMgr() != nullptr
                               ? g_pStockMgr->GetSymbolTableMgr()
                               : &own;
  CString id;
  // The id itself (any case), the code in the default market, then a name or a code.
  if (table->LookUpSymbolGetString(1, strText, "", id) && !id.IsEmpty()) {
    strSymbol = id;
    return TRUE;
  }
  const CString withMarket = table->HandleDefaultExchangeSymbol(strText);
  if (withMarket != strText && table->LookUpSymbolGetString(1, withMarket, "", id) && !id.IsEmpty()) {
    strSymbol = id;
    return TRUE;
  }
  if (table->LookUpNameGetSymbolID(strText, &id) && !id.IsEmpty()) {
    strSymbol = id;
    return TRUE;
  }
  return FALSE;
}

BOOL CMainFrame::ResolveSymbolOrSearch(const CString& strText, CString& strSymbol) {
  const BOOL force = m_bForceSearch;
  m_bForceSearch = FALSE;
  if (!force && ResolveSymbol(strText, strSymbol)) return TRUE;
  return RunSymbolSearch(strText, strSymbol);
}

BOOL CMainFrame::RunSymbolSearch(const CString& strText, CString& strSymbol) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return FALSE;
  // Without the stock manager's lists the library's own manager searches the same table.
  CGoxSymbolListMgr own;
  CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) lists = &own;
  CSymbolTableMgr* table = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  // The dialog lists the exchanges the user ordered in the system parameters, in that order.
  CUIntArray order;
  GetSysParam().GetUserDefExchOrder(order);
  lists->LoadDefExchOrder(order);
  SymbolInfo answer;
  std::memset(&answer, 0, sizeof answer);
  if (!CGoxSymbolListMgr::DoSearchUI(lists, table, m_hWnd, strText, &answer, 0, nullptr)) return FALSE;
  answer.szSymbol[sizeof answer.szSymbol - 1] = '\0';
  if (answer.szSymbol[0] == '\0') return FALSE;
  strSymbol = answer.szSymbol;
  return TRUE;
}

BOOL CMainFrame::SearchSymbol(CString strText) {
  strText.Trim();
  m_bForceSearch = FALSE;
  CString symbol;
  if (!RunSymbolSearch(strText, symbol)) return FALSE;
  if (!OpenSymbolInView(symbol, FALSE)) return FALSE;
  RememberRecentSymbol(symbol);
  return TRUE;
}

// The symbol group's buttons act on the box's text; 5015 searches it.
void CMainFrame::OnSymbolButton(UINT nID) {
  CXTPControlComboBox* combo = GetSymbolCombo();
  if (combo == nullptr) return;
  CString text = combo->GetEditText();
  text.Trim();
  const BOOL done = nID == kCmdSymbolSearch ? SearchSymbol(text) : ProcessSymbolEntry(text, nID);
  if (done) return;
  if (HWND box = combo->GetComboWindow()) {
    ::SetFocus(box);
    ::SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

BOOL CMainFrame::OpenSymbolInView(const CString& strSymbol, BOOL bLink) {
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  if (view == nullptr) return FALSE;
  if (view->AcceptsTypedSymbol(&strSymbol, TRUE) &&
      view->SendMessage(WM_GOX_SETSYMBOL, reinterpret_cast<WPARAM>(strSymbol.GetString()), 0) != -1)
    return TRUE;
  // A view that takes no symbol: the system parameters' rule for such symbols decides whether
  // the user only hears it was refused or the symbol's page of mode 1 or mode 0 opens.
  const int rule = GetSysParam().GetInvalidIDType();
  if (rule == 0) {
    ::MessageBeep(MB_ICONWARNING);
    return FALSE;
  }
  if (rule != 1 && rule != 2) return FALSE;
  const int mode = rule == 1 ? 1 : 0;
  return bLink ? OpenLinkSymbol(strSymbol, mode == 1) : OpenSymbolPage(strSymbol, mode, FALSE);
}

// 6479: the text of the symbol box typing goes to, as Enter in it.
void CMainFrame::OnSymbolEntryCommand() {
  CSymbolComboBox* combo = FindSymbolBox(TRUE);
  if (combo == nullptr) return;
  CString text = combo->GetEditText();
  text.Trim();
  if (ProcessSymbolEntry(text, kCmdSymbolEnter)) return;
  if (HWND box = combo->GetComboWindow()) {
    ::SetFocus(box);
    ::SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

namespace {

// The bar's symbol box when the bar and the box show and the box lies (partly) on the monitor.
CSymbolComboBox* ShownBoxOn(CXTPToolBar* pBar, const CRect& monitor) {
  auto* bar = dynamic_cast<CGoxToolBar*>(pBar);
  if (bar == nullptr || !bar->IsVisible() || !bar->GetSafeHwnd() || !bar->IsWindowVisible()) return nullptr;
  CSymbolComboBox* combo = bar->GetSymbolCombo();
  HWND box = combo != nullptr && combo->IsVisible() ? combo->GetComboWindow() : nullptr;
  if (box == nullptr || !::IsWindowVisible(box)) return nullptr;
  CRect rc, on;
  ::GetWindowRect(box, &rc);
  return on.IntersectRect(&rc, &monitor) ? combo : nullptr;
}

}  // namespace

CSymbolComboBox* CMainFrame::FindSymbolBox(BOOL bShowFloating) {
  if (GetCommandBars() == nullptr || m_hWnd == nullptr) return nullptr;
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  CRect monitor;
  if (HMONITOR hm = MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST); hm != nullptr && GetMonitorInfo(hm, &info))
    monitor = info.rcMonitor;
  else
    GetWindowRect(&monitor);
  constexpr int kSlotFloating = 5, kSlotFullScreen = 7, kSlotSymbols = 8, kSlotMatchReport = 9;
  CXTPToolBar* floating = GetToolBarSlot(kSlotFloating);
  if (floating != nullptr && floating->IsVisible()) {
    if (CSymbolComboBox* combo = ShownBoxOn(floating, monitor)) return combo;
    // Shown somewhere the user cannot type into it: it goes.
    floating->SetVisible(FALSE);
  }
  for (int slot : {kSlotMatchReport, kSlotSymbols})
    if (CSymbolComboBox* combo = ShownBoxOn(GetToolBarSlot(slot), monitor)) return combo;
  if (m_nFullScreenMode == 1) {
    if (CSymbolComboBox* combo = ShownBoxOn(GetToolBarSlot(kSlotFullScreen), monitor)) return combo;
  } else {
    for (int slot = 0; slot <= 6; ++slot)
      if (CSymbolComboBox* combo = slot == kSlotFloating ? nullptr : ShownBoxOn(GetToolBarSlot(slot), monitor))
        return combo;
  }
  auto* bar = dynamic_cast<CGoxToolBar*>(floating);
  if (!bShowFloating || bar == nullptr || bar->GetSymbolCombo() == nullptr) return nullptr;
  // The floating symbol-entry bar at the frame's top right corner.
  bar->SetPosition(xtpBarFloating);
  bar->SetVisible(TRUE);
  const auto place = [bar](const CRect& rc) {
    CRect now;
    bar->GetWindowRect(&now);
    bar->m_ptFloat = CPoint(rc.right - now.Width() - ::GetSystemMetrics(SM_CXFRAME), rc.top + ::GetSystemMetrics(SM_CYFRAME));
    bar->SetWindowPos(nullptr, bar->m_ptFloat.x, bar->m_ptFloat.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  if (bar->GetSafeHwnd() == nullptr) return nullptr;
  CRect frame;
  GetWindowRect(&frame);
  place(frame);
  if (CSymbolComboBox* combo = ShownBoxOn(bar, monitor)) return combo;
  // Still off the monitor: the corner of the part of the frame that is to be painted.
  CRect update;
  Invalidate(FALSE);
  if (GetUpdateRect(&update, FALSE) && !update.IsRectEmpty()) {
    ClientToScreen(&update);
    place(update);
  }
  return bar->GetSymbolCombo();
}

void CMainFrame::StartSymbolEntryText(const CString& strText, BOOL bFocus, int nBox, int, int nFlags) {
  NotifySymbolEntry(strText, static_cast<DWORD>(nFlags), FALSE);
  // Only a view whose window takes typed symbols starts the entry.
  auto* view = dynamic_cast<CgoxView*>(GetCurrentView());
  auto* child = view != nullptr ? dynamic_cast<CChildViewWnd*>(view->GetHostedWnd()) : nullptr;
  if (child == nullptr || !child->AcceptsSymbolTyping()) return;
  CSymbolComboBox* combo = FindSymbolBox(nBox != 0);
  if (combo == nullptr) return;
  HWND edit = combo->GetEditWindow();
  if (bFocus && edit != nullptr) ::SetFocus(edit);
  combo->SetEditText(strText);
  if (edit != nullptr) {
    const int end = ::GetWindowTextLengthA(edit);
    ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  }
}

CString CMainFrame::GetSymbolEntryText() {
  CSymbolComboBox* combo = FindSymbolBox(FALSE);
  CString text = combo != nullptr ? combo->GetEditText() : CString();
  text.Trim();
  return text;
}

// ---- The symbol-list choosers ---------------------------------------------------------------------

namespace {

constexpr int kChooserSlots = 7;  // the first seven toolbars may carry one

CGoxToolBar* ChooserBar(const CMainFrame* frame, int slot) {
  auto* bar = dynamic_cast<CGoxToolBar*>(frame->GetToolBarSlot(slot));
  return bar != nullptr && bar->GetGroupSelector() != nullptr ? bar : nullptr;
}

}  // namespace

void CMainFrame::SetSymbolComboList(int nMode, const CListID* pList) {
  for (int slot = 0; slot < kChooserSlots; ++slot) {
    CGoxToolBar* bar = ChooserBar(this, slot);
    if (bar == nullptr) continue;
    bar->GetGroupSelector()->SelectListID(nMode, pList);
    if (bar->GetSafeHwnd()) {
      bar->Invalidate(FALSE);
      bar->UpdateWindow();
    }
  }
}

void CMainFrame::ResetSymbolCombos() {
  for (int slot = 0; slot < kChooserSlots; ++slot)
    if (CGoxToolBar* bar = ChooserBar(this, slot)) {
      CListComboPair* pair = bar->GetGroupSelector();
      pair->LoadGroups(1, TRUE);
      pair->LoadGroups(3, TRUE);
      pair->ReloadLists1(TRUE);
      pair->ReloadLists6(TRUE);
      if (bar->GetSafeHwnd()) bar->Invalidate(FALSE);
    }
}

namespace {

// The active pane frame of the current page; NULL without a page.
CPaneFrame* ActivePageAndPane(CMainFrame* frame, CPageViewWnd** pPage) {
  auto* view = frame->GetCurrentDoc() != nullptr ? dynamic_cast<CgoxView*>(frame->GetCurrentView()) : nullptr;
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  *pPage = host != nullptr ? host->GetPageView() : nullptr;
  return *pPage != nullptr ? (*pPage)->GetActivePaneFrame() : nullptr;
}

}  // namespace

void CMainFrame::FollowActivePaneInSymbolCombos() {
  CPageViewWnd* page = nullptr;
  CPaneFrame* pane = ActivePageAndPane(this, &page);
  if (page == nullptr) return;
  CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
  BOOL changed = pane != m_pSyncedPane || (set != nullptr ? set->GetMode() : 0) != m_nSyncedMode;
  // A chooser made since (a toolbar given the group) has not been set yet.
  for (int slot = 0; slot < kChooserSlots && !changed; ++slot)
    if (CGoxToolBar* bar = ChooserBar(this, slot)) changed = bar->GetGroupSelector()->GetMode() != m_nSyncedMode;
  if (changed) SyncSymbolCombos();
}

// A list handed to the frame (a pane's group, a chooser): the symbol-list choosers take it for the
// active pane's mode, then the current view shows it. A tick pane takes no list of the special
// groups; a quote pane that keeps its own group leaves the choosers on that group.
LRESULT CMainFrame::OnShowList(WPARAM wParam, LPARAM lParam) {
  CView* view = GetCurrentView();
  const auto* list = reinterpret_cast<const CListID*>(wParam);
  if (view == nullptr || !view->GetSafeHwnd() || list == nullptr) return 0;
  CPageViewWnd* page = nullptr;
  CPaneFrame* pane = ActivePageAndPane(this, &page);
  CPaneModeSet* set = pane != nullptr && pane->GetActivePane() != nullptr ? pane->GetActiveModeSet() : nullptr;
  if (set == nullptr) return 0;
  const int mode = set->GetMode();
  if (mode == kTickPaneMode && list->GetType() == kSpecialGroupList) return 1;
  auto* quote = dynamic_cast<CQuoteModeData*>(set->GetActiveModeData());
  const CListID* own = quote != nullptr ? quote->GetListID(TRUE) : nullptr;
  const BOOL keepsGroup = quote != nullptr && quote->IsGroupLocked() && (own == nullptr || !own->IsEqualGroup(*list));
  if (!keepsGroup) SetSymbolComboList(mode, list);
  view->SendMessage(WM_GOX_SETLIST, wParam, lParam);
  return 1;
}

void CMainFrame::SyncSymbolCombos() {
  CPageViewWnd* page = nullptr;
  CPaneFrame* pane = ActivePageAndPane(this, &page);
  if (page == nullptr) return;
  CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
  const int mode = set != nullptr ? set->GetMode() : 0;
  CModeData* data = set != nullptr ? set->GetActiveModeData() : nullptr;
  m_pSyncedPane = pane;
  m_nSyncedMode = mode;
  SetSymbolComboList(mode, data != nullptr ? data->GetListID(TRUE) : nullptr);
}

BOOL CMainFrame::OnSymbolListChooser(UINT nID, NMHDR* pNotify, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMXTPCONTROL*>(pNotify);
  CXTPControl* control = nm != nullptr ? nm->pControl : nullptr;
  auto* sender = control != nullptr ? dynamic_cast<CGoxToolBar*>(control->GetParent()) : nullptr;
  CListComboPair* chooser = sender != nullptr ? sender->GetGroupSelector() : nullptr;
  if (chooser == nullptr) return FALSE;
  if (pResult != nullptr) *pResult = 1;
  if (nID == CGoxToolBar::kListButton) {
    CListID list;
    CView* current = GetCurrentView();
    // The view has the list only for the duration of the call.
    chooser->GetSelectedListID(&list);
    if (current != nullptr && current->GetSafeHwnd())
      current->SendMessage(WM_GOX_SETLIST, reinterpret_cast<WPARAM>(&list), 0);
    return TRUE;
  }
  // The sender shows its new source; every other pair takes the same rows.
  const bool group = nID == CGoxToolBar::kListCategoryCombo;
  if (group) chooser->OnGroupComboChanged(chooser->GetGroupCombo(), FALSE);
  const int position = group ? chooser->GetGroupCombo()->GetCurSel() : chooser->GetListCombo()->GetCurSel();
  for (int slot = 0; slot < kChooserSlots; ++slot) {
    CGoxToolBar* bar = ChooserBar(this, slot);
    if (bar == nullptr || (group && bar == sender)) continue;
    if (group)
      bar->GetGroupSelector()->SyncGroupSelection(position);
    else
      bar->GetGroupSelector()->SyncListSelection(position);
    if (bar->GetSafeHwnd()) bar->Invalidate(FALSE);
  }
  return TRUE;
}
