/*
 * Hosts a grid of small charts as the one child window of a pane and keeps it in step with the
 * pane's settings. OnCreate makes the grid, OnInitialUpdate sizes and starts it, and most handlers
 * do nothing until IsReady holds. Data notices go to the stock-key pool first where it takes them,
 * then to the grid. Settings edited in the sheet or handed in from outside both end in
 * ApplySettings, which compares them with the live ones before overwriting each group. A change of
 * list renews the list's name through the symbol-list manager before the grid reloads.
 */
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"

#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr UINT kMultiChartMode = 12;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgStockMgrNotice = 0x46E;
constexpr int kColBack = 20;

}  // namespace

void RegisterMultiChartPaneMode() {
  SetPaneWndClass(kMultiChartMode, RUNTIME_CLASS(CMultiChartPaneWnd));
  SetModeDataClass(kMultiChartMode, RUNTIME_CLASS(CMultiChartModeData));
}

// Does nothing while the settings, their list id, the stock manager or its list manager is absent,
// so callers need no tests.
void RefreshMultiChartListName(CMultiChartModeData* settings) {
  CStockMgr* mgr = CStockMgr::Get();
  CListID* id = settings ? settings->GetListID(FALSE) : nullptr;
  if (id && mgr && mgr->GetSymbolListMgr()) id->SetNameAndList(mgr->GetSymbolListMgr());
}

IMPLEMENT_DYNCREATE(CMultiChartPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CMultiChartPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnHalpDataNotify)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnShowSymbol)
  ON_MESSAGE(WM_PANE_SHOW_LIST, OnShowList)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorChanged)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(kMsgStockMgrNotice, OnStockMgrNotice)
  ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
  ON_COMMAND(6115, OnSettingsCommand)
  ON_COMMAND(6120, OnAddToList)
  ON_COMMAND(6121, OnPageCommand)
END_MESSAGE_MAP()

CMultiChartPaneWnd::CMultiChartPaneWnd() { m_grid.SetLineWidth(1); }

CMultiChartPaneWnd::~CMultiChartPaneWnd() = default;

// Null when the mode has no settings yet or they are of another type; callers have to test it.
CMultiChartModeData* CMultiChartPaneWnd::GetMultiChartModeData() {
  return dynamic_cast<CMultiChartModeData*>(GetModeData(kMultiChartMode));
}

BOOL CMultiChartPaneWnd::IsPageSplitterTracking() {
  CPageViewWnd* view = GetPageViewWnd();
  return view ? view->IsSplitterTracking() : FALSE;
}

void CMultiChartPaneWnd::SetModified(int level) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

// WS_CLIPCHILDREN keeps the pane's own painting out of the grid's window.
BOOL CMultiChartPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CPaneWnd::PreCreateWindow(cs);
}

int CMultiChartPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  // The grid starts with an empty rectangle; OnInitialUpdate and OnSize give it its size.
  const RECT none = {0, 0, 0, 0};
  if (!m_grid.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, kMultiChartGridId))
    return -1;
  return 0;
}

void CMultiChartPaneWnd::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  // The grid window goes before the stock keys its cells show are cleared, and the base class
  // comes last.
  if (m_grid.m_hWnd) m_grid.DestroyWindow();
  m_pool.ClearPoolStockKey();
  CPaneWnd::OnDestroy();
}

void CMultiChartPaneWnd::OnInitialUpdate() {
  CMultiChartModeData* settings = GetMultiChartModeData();
  // A page cell of this mode whose page holds no settings for it starts from the defaults.
  if (CPaneModeSet* set = GetModeDataSet(); !settings && set && set->AddNewModeData(kMultiChartMode)) {
    // The first lookup gave null, so the pointer is fetched again from the set just filled.
    settings = GetMultiChartModeData();
    if (settings) settings->Validate();
  }
  if (settings) {
    // The pool, the grid's size and the chart are set up in this order. A pane that is already
    // ready skips this and just renews the list name and line width.
    if (!IsReady()) {
      m_pool.Init("MiratholmPanes");
      RECT r;
      GetClientRect(&r);
      m_grid.MoveWindow(0, 0, r.right, r.bottom);
      m_grid.InitChart();
    }
    RefreshMultiChartListName(settings);
    m_grid.SetLineWidth(settings->GetLineWidth());
  }
  CPaneWnd::OnInitialUpdate();
}

void CMultiChartPaneWnd::Draw(CDC* dc) { Paint(dc, 1); }

void CMultiChartPaneWnd::Paint(CDC* dc, int scale) {
  if (!dc) return;
  RECT r;
  GetClientRect(&r);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  dc->FillSolidRect(&r, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
  if (IsReady()) m_grid.Print(dc, scale);
}

CString CMultiChartPaneWnd::GetTitle(BOOL activeTab) {
  CString title = CPaneWnd::GetTitle(activeTab);
  CMultiChartModeData* settings = GetMultiChartModeData();
  CListID* id = settings ? settings->GetListID(TRUE) : nullptr;
  if (!id) return title;
  CString name = id->GetName();
  if (name.IsEmpty()) {
    CStockMgr* mgr = CStockMgr::Get();
    CGoxSymbolListMgr* lists = mgr ? mgr->GetSymbolListMgr() : nullptr;
    if (lists) {
      // The name is looked up on a copy, so asking for a title leaves the stored settings
      // unchanged.
      CListID copy = *id;
      if (copy.SetNameAndList(lists)) name = copy.GetName();
    }
  }
  return name.IsEmpty() ? title : name + " " + title;
}

BOOL CMultiChartPaneWnd::GetListIDString(CString* out) {
  CMultiChartModeData* settings = GetMultiChartModeData();
  CListID* id = settings ? settings->GetListID(TRUE) : nullptr;
  if (!id || !out) return FALSE;
  *out = id->ToString();
  return TRUE;
}

void CMultiChartPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A hidden pane gives up its stock keys, and showing it runs InitChart again. The refresh flag
  // that OnHalpDataNotify sets for a hidden pane is cleared at that point.
  if (!shown) {
    m_pool.ClearPoolStockKey();
    return;
  }
  SetNeedRefresh(FALSE);
  if (IsReady()) m_grid.InitChart();
}

void CMultiChartPaneWnd::OnSize(UINT type, int cx, int cy) {
  CPaneWnd::OnSize(type, cx, cy);
  // A size of zero, as from a minimised window, leaves the last layout in place.
  if (cx > 0 && cy > 0 && IsReady() && m_grid.m_hWnd) {
    m_grid.MoveWindow(0, 0, cx, cy);
    m_grid.RelayoutLabels();
  }
}

void CMultiChartPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    // The key message is rebuilt for the grid, where Delete removes a selected drawing; the paging
    // keys go through ScrollByKey.
    case VK_DELETE: m_grid.SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags)); break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: m_grid.ScrollByKey(key); break;
    case VK_SCROLL:
      if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsActivePaneFrame()) m_grid.OnCycleButton();
      break;
    default: break;
  }
}

BOOL CMultiChartPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // Partial notches are refused. The size of a whole step is not counted: -240 scrolls once, just
  // as -120 does.
  if (delta == 0 || delta % 120 != 0) return FALSE;
  m_grid.ScrollByKey(delta < 0 ? VK_NEXT : VK_PRIOR);
  return TRUE;
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT CMultiChartPaneWnd::OnHalpDataNotify(WPARAM wKind, LPARAM data) {
  if (!IsReady()) return 0;
  const int kind = static_cast<int>(wKind);
  // The settings' list name is renewed before the grid sees the same notice below.
  if (kind == HALPS_GROUPCHANGE && data) {
    CPaneFrame* frame = GetPaneFrame();
    CMultiChartModeData* settings = GetMultiChartModeData();
    if (frame && settings && frame->OnSymbolListChanged(reinterpret_cast<const HalpNotifyRecord*>(data)->data))
      RefreshMultiChartListName(settings);
  }
  if (kind == 1 || kind == 2 || kind == 13 || kind == 14) {
    // These kinds are dropped while the pane is hidden, leaving a refresh flag in their place;
    // others still reach the grid.
    if (!IsWindowVisible()) {
      SetNeedRefresh(TRUE);
      return 0;
    }
    if (kind == 1 || kind == 2) m_pool.DoHalpSDataNotify(wKind, data);
  }
  return m_grid.OnDataNotify(kind, data);
}

LRESULT CMultiChartPaneWnd::OnShowSymbol(WPARAM symbol, LPARAM) {
  const char* text = reinterpret_cast<const char*>(symbol);
  if (GetMultiChartModeData() && text && *text) m_grid.GotoSymbol(CString(text));
  return 0;
}

LRESULT CMultiChartPaneWnd::OnShowList(WPARAM list, LPARAM) {
  auto* given = reinterpret_cast<CListID*>(list);
  CMultiChartModeData* settings = GetMultiChartModeData();
  if (!given || !settings || settings->IsSymbolLocked()) return 0;
  CListID* current = settings->GetListID(TRUE);
  // The same list again skips the reload yet still hides the alert bar; a locked symbol has
  // already returned and leaves it.
  if (!current || current->GetID() != given->GetID() || current->GetType() != given->GetType()) {
    settings->SetListID(given);
    RefreshMultiChartListName(settings);
    m_grid.Reload(FALSE);
    m_grid.Invalidate();
    SetModified(1);
  }
  // The alert bar showed the old list's alerts.
  HideQuoteAlertBar(this);
  return 0;
}

LRESULT CMultiChartPaneWnd::OnColorChanged(WPARAM, LPARAM) {
  if (IsReady()) m_grid.OnColorSetChange();
  return 0;
}

LRESULT CMultiChartPaneWnd::OnRefresh(WPARAM, LPARAM) {
  if (IsReady()) m_grid.OnRefresh();
  return 0;
}

LRESULT CMultiChartPaneWnd::OnStockMgrNotice(WPARAM kind, LPARAM notice) {
  if (!IsReady()) return 0;
  // The notice is read as a pointer to an int after the null test; whatever its value, the grid
  // gets the notice too.
  if (kind == 3 && notice && *reinterpret_cast<const int*>(notice) == 30) m_grid.Invalidate();
  return m_grid.OnSymbolListChange(kind, notice);
}

// ---- Commands ------------------------------------------------------------------------------

void CMultiChartPaneWnd::OnFontCommand(UINT id) {
  CMultiChartModeData* settings = GetMultiChartModeData();
  if (!IsReady() || !settings) return;
  // The message map sends 6105 to 6107 here, so the last branch is 6107. No change means no new
  // layout and no raised modified level.
  const BOOL changed = id == 6105 ? settings->IncreaseFontSize()
                       : id == 6106 ? settings->DecreaseFontSize()
                                    : settings->ResetFontSize();
  if (!changed) return;
  SetModified(2);
  m_grid.RelayoutLabels();
}

void CMultiChartPaneWnd::OnPageCommand() {
  // Posted, not sent, so the frame acts on it after this handler has returned.
  if (CWnd* owner = GetParentFrame()) owner->PostMessage(WM_COMMAND, 6122, 0);
}

INT_PTR CMultiChartPaneWnd::RunSettingsSheet(CMultiChartModePropertySheet* sheet) { return sheet->DoModal(); }

void CMultiChartPaneWnd::OpenSettingsSheet() {
  CMultiChartModeData* settings = GetMultiChartModeData();
  if (!settings) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return;
  // A local of the whole function, so that the guard outlives the sheet.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CMultiChartModePropertySheet sheet(this);
  // The sheet edits its own copy, so Cancel leaves the live settings as they were. The copy takes
  // the base part and the mode's own values in two calls.
  sheet.m_data.CopyBaseFrom(settings);
  sheet.m_data.CopyValues(*settings);
  if (RunSettingsSheet(&sheet) == IDOK && ApplySettings(settings, &sheet.m_data)) Invalidate();
}

void CMultiChartPaneWnd::OnModeDataChanged(CModeData* edited) {
  auto* copy = dynamic_cast<CMultiChartModeData*>(edited);
  CMultiChartModeData* settings = GetMultiChartModeData();
  if (copy && settings && copy != settings && ApplySettings(settings, copy)) Invalidate();
}

// cur must still hold the old values on entry: each group is compared, copied and then acted on,
// and a group copied beforehand would not reach the grid. TRUE means the comparison ran, not that
// something differed.
BOOL CMultiChartPaneWnd::ApplySettings(CMultiChartModeData* cur, CMultiChartModeData* edited) {
  if (!cur || !edited || cur == edited) return FALSE;
  SetModified(2);
  CListID* a = cur->GetListID(TRUE);
  CListID* b = edited->GetListID(TRUE);
  // Lists are compared by their text form, so an equal list in another object does not trigger a
  // reload.
  if (a && b && a->ToString() != b->ToString()) {
    cur->SetListID(b);
    RefreshMultiChartListName(cur);
    m_grid.Reload(FALSE);
    Invalidate();
    // The other cells of a list-synchronised frame follow the new list.
    if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsMultiSync()) NotifySyncGroup();
  }
  // Columns and rows are both written before the one ApplyGridSize below; changing 3 x 3 to 4 x 2
  // lays the grid out once.
  BOOL regrid = FALSE;
  if (cur->GetCol() != edited->GetCol()) {
    cur->SetCol(edited->GetCol());
    regrid = TRUE;
  }
  if (cur->GetRow() != edited->GetRow()) {
    cur->SetRow(edited->GetRow());
    regrid = TRUE;
  }
  CFontSetting curFont, editedFont;
  curFont = cur->GetFontSetting();
  editedFont = edited->GetFontSetting();
  if (cur->GetFontSize() != edited->GetFontSize() || curFont.TextFontFace() != editedFont.TextFontFace() ||
      curFont.DigitFontFace() != editedFont.DigitFontFace()) {
    cur->CopyBaseFrom(edited);
    m_grid.RelayoutLabels();
  }
  if (regrid) m_grid.ApplyGridSize();
  // A new grid size also needs the volumes worked out again, even with the volume setting
  // unchanged.
  if (cur->GetVolChart() != edited->GetVolChart() || regrid) {
    cur->SetVolChart(edited->GetVolChart());
    m_grid.RecalcVolumesAndRedraw();
  }
  if (cur->GetMark() != edited->GetMark()) {
    cur->SetMark(edited->GetMark());
    cur->SetMarkID(edited->GetMarkID());
    if (cur->GetMark()) m_grid.ReloadMarkAndRedraw();
    else {
      // The mark cell is reset before the rescale, so the rescale runs with the mark already gone.
      m_grid.ResetMarkCell();
      m_grid.RescaleAndRedraw();
      Invalidate();
    }
  } else if (cur->GetMark() == 1 && cur->GetMarkID() != edited->GetMarkID()) {
    cur->SetMarkID(edited->GetMarkID());
    m_grid.ReloadMarkAndRedraw();
  }
  if (cur->IsSymbolLocked() != edited->IsSymbolLocked()) cur->SetLockSymbol(edited->IsSymbolLocked());
  if (cur->GetCycleMode() != edited->GetCycleMode()) {
    cur->SetCycleMode(edited->GetCycleMode());
    m_grid.ApplyCycleMode();
  }
  if (cur->GetCycleTime() != edited->GetCycleTime()) {
    cur->SetCycleTime(edited->GetCycleTime());
    m_grid.ApplyCycleMode();
  }
  if (cur->GetLineWidth() != edited->GetLineWidth()) {
    cur->SetLineWidth(edited->GetLineWidth());
    m_grid.SetLineWidth(cur->GetLineWidth());
    Invalidate();
  }
  if (cur->GetShowSymbolID() != edited->GetShowSymbolID()) {
    cur->SetShowSymbolID(edited->GetShowSymbolID());
    Invalidate();
  }
  m_grid.Invalidate();
  // The main frame's list bars show the pane's list as it now is.
  if (CPaneFrame* frame = GetPaneFrame()) frame->UpdateListBars();
  return TRUE;
}

void CMultiChartPaneWnd::AddSymbolToUserList() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  const int cell = m_grid.GetContextCell();
  CString symbol;
  // Without a context cell the first visible symbol is taken. Cell 4 of a page starting at list
  // index 3 is list entry 7.
  if (!m_grid.GetListSymbol(m_grid.GetFirstIndex() + (cell < 0 ? 0 : cell), &symbol)) return;
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr) return;
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, symbol, "");
}

void CMultiChartPaneWnd::OpenSymbolChart(const CString& symbol) {
  CPageViewWnd* view = GetPageViewWnd();
  CString list;
  // Without a list the string stays empty and the link still goes out with the symbol.
  GetListIDString(&list);
  if (view && !symbol.IsEmpty()) view->PostLinkCommand(51, JoinLinkParam(symbol, list));
}

void CMultiChartPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  if (!GetMultiChartModeData()) return;
  CActivePaneScope scope(this);
  CMenu symbolMenu, paneMenu;
  // Null here means the click was not on a symbol's name, and the pane's own menu follows.
  CMenu* menu = m_grid.BuildContextMenu(&point, symbolMenu);
  if (menu) {
    // The symbol menu's own item is the pane's; the frame's items act on the symbol as the
    // frame's link symbol.
    const UINT id = static_cast<UINT>(menu->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
    // TPM_RETURNCMD makes the menu return the chosen id, 0 when dismissed, instead of sending a
    // command.
    if (id == 6120) {
      AddSymbolToUserList();
    } else if (id) {
      // The link symbol is set before the command is posted, since the frame handles the command
      // later and works on that symbol.
      CStockKey* key = m_grid.GetCellKey(m_grid.GetContextCell());
      CString symbol;
      if (key) key->GetID(symbol);
      if (CPageViewWnd* view = GetPageViewWnd())
        if (IPageViewHost* host = view->GetHost()) host->SetLinkSymbol(JoinLinkParam(symbol, CString()));
      if (IPaintHost* host = GetPaintHost())
        if (CFrameWnd* frame = host->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
    }
    return;
  }
  menu = BuildPaneMenu(paneMenu);
  // No TPM_RETURNCMD here: the choice arrives as WM_COMMAND and runs through the message map.
  if (menu) menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

// The returned submenu belongs to paneMenu, which the caller has to keep alive while the menu is
// in use.
CMenu* CMultiChartPaneWnd::BuildPaneMenu(CMenu& paneMenu) {
  if (!LoadLayoutMenu(kMultiChartMenu, paneMenu)) return nullptr;
  CMenu* menu = paneMenu.GetSubMenu(0);
  if (!menu) return nullptr;
  // The page command acts on a system page only.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  // A pane without a page view or document counts as not on a system page.
  if (!doc || !doc->System) menu->DeleteMenu(6121, MF_BYCOMMAND);
  AppendUserSettingsMenuItem(menu);
  TrimContextMenu(menu);
  return menu;
}
