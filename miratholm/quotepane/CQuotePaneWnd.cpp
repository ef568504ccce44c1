/*
 * Creates the quote pane, fills it from its settings, and takes it down again. OnCreate makes the
 * child controls, while grids, key pools and signals wait for the first OnInitialUpdate that finds
 * settings. OnInitialUpdate can run again, for instance from OnShowPane after a change while
 * hidden, so the steps outside its one-time block must bear repeating. OnDestroy stops timers and
 * gives up grids, subscriptions and lists while the window still exists; the destructor deletes
 * the title set and the derived cache.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <memory>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "miratholm/quotepane/QuotePaneParts.h"

using namespace quote_pane;

// The mode number 4 has to agree with the one GetQuoteModeData asks for; with settings of another
// class its cast gives null and the pane stays empty.
void RegisterQuotePaneMode() {
  SetPaneWndClass(4, RUNTIME_CLASS(CQuotePaneWnd));
  SetModeDataClass(4, RUNTIME_CLASS(CQuoteModeData));
  SetQuoteSheetDialogs(GetQuoteLibrarySheetDialogs());
}

// Panes are made from the runtime class through the default constructor, so nothing can be passed
// in; work that needs a window handle waits for OnCreate.
IMPLEMENT_DYNCREATE(CQuotePaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CQuotePaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_DRAWITEM()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_MESSAGE(WM_QUOTE_COLORSET, OnColorSetChange)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnHalpDataNotify)
  ON_MESSAGE(WM_QUOTE_LOCATESYMBOL, OnLocateSymbol)
  ON_MESSAGE(WM_QUOTE_SYNCLIST, OnSyncList)
  ON_MESSAGE(WM_QUOTE_REFRESHDATA, OnRefreshData)
  ON_MESSAGE(WM_QUOTE_SETLISTTEXT, OnSetListText)
  ON_MESSAGE(WM_QUOTE_BACKFILLDONE, OnBackFillDone)
  ON_MESSAGE(WM_QUOTE_LISTCHANGE, OnListChange)
  ON_MESSAGE(WM_QUOTE_RELAYOUT, OnRelayout)
  ON_MESSAGE(WM_QUOTE_FITNOW, OnFitNow)
  ON_MESSAGE(WM_QUOTE_REPAINTROWS, OnRepaintRows)
  ON_MESSAGE(WM_QUOTE_MESSAGES_CHANGED, OnMessagesChanged)
  ON_COMMAND_RANGE(9661, 9665, OnColumnsCommand)
  ON_UPDATE_COMMAND_UI_RANGE(9661, 9665, OnUpdateColumnsCommand)
END_MESSAGE_MAP()

int CQuotePaneWnd::s_nBackFillState = CQuotePaneWnd::kBackFillIdle;
bool CQuotePaneWnd::s_bSortPending = false;

CQuotePaneWnd::CQuotePaneWnd() {
  s_nBackFillState = kBackFillIdle;
  s_bSortPending = false;
}

// Both lists are normally gone after OnDestroy, but an object whose window was never created gets
// no WM_DESTROY. A second ReleaseStockList finds a null pointer and releases nothing.
CQuotePaneWnd::~CQuotePaneWnd() {
  ReleaseRefList();
  ReleaseStockList();
  delete m_pTitle;
  m_pTitle = nullptr;
  delete m_pDerivedCache;
  m_pDerivedCache = nullptr;
}

// Null when there are no settings or they are of another class; callers have to test the result.
CQuoteModeData* CQuotePaneWnd::GetQuoteModeData() { return dynamic_cast<CQuoteModeData*>(GetModeData(4)); }

BOOL CQuotePaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the pane's own painting off the areas its grids and controls cover.
  cs.style |= WS_CLIPCHILDREN;
  return CPaneWnd::PreCreateWindow(cs);
}

// ---- Creation and destruction --------------------------------------------------------------

int CQuotePaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Returning -1 from here or from a failed child below makes the creation of the whole window
  // fail.
  if (CPaneWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pColorScheme = GetPaintHost()->GetColorScheme(this);
  // Paired with RemoveNotifyWnd in OnDestroy, which must get the same handle.
  if (CStockMgr* mgr = StockMgr()) mgr->AddNotifyWnd(m_hWnd);
  // The controls start with no size; Layout, at the end of OnInitialUpdate, is handed the real
  // client size.
  const RECT none{0, 0, 0, 0};
  // Folds the scheme's style into 0 to 2, so style 4 gives 1; without a scheme it is 0.
  // OnInitialUpdate uses the same formula when the scheme's look is applied again.
  const int style = m_pColorScheme ? m_pColorScheme->GetStyle() % 3 : 0;
  if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT, none, this,
                          IDC_QUOTE_SCROLLBAR, nullptr, style))
    return -1;
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
  if (!m_cbGroupType.Create(combo, none, this, IDC_QUOTE_GROUP_COMBO)) return -1;
  if (!m_cbGroup.Create(combo, none, this, IDC_QUOTE_LIST_COMBO)) return -1;
  // No WS_VISIBLE here, unlike the combo boxes: the column buttons start hidden, as does the cycle
  // button below.
  const DWORD button = WS_CHILD | BS_OWNERDRAW;
  if (!m_btnColLeft.Create("", button, none, this, IDC_QUOTE_COLUMN_BACK)) return -1;
  if (!m_btnColRight.Create("", button, none, this, IDC_QUOTE_COLUMN_FORWARD)) return -1;
  m_btnColLeft.LoadImage();
  m_btnColRight.LoadImage();
  // Two-state picture buttons: bitmap 100 holds the partial-sort pair (cells 0, 1) and the
  // cycle pair (cells 2, 3); the checked state shows the second cell of a pair.
  if (!m_btnCycle.Create("", WS_CHILD, none, this, IDC_QUOTE_CYCLE)) return -1;
  m_btnCycle.SetBitmap(kQuoteButtonBitmap, 16, 16, 2, RGB(192, 192, 192));
  m_btnCycle.SetNoFocus(TRUE);
  if (!m_btnPartialSort.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_QUOTE_PARTIAL_SORT)) return -1;
  m_btnPartialSort.SetBitmap(kQuoteButtonBitmap, 16, 16, 0, RGB(192, 192, 192));
  m_btnPartialSort.SetNoFocus(TRUE);
  if (!m_toolTip.Create(this)) return -1;
  const struct {
    CButton* button;
    UINT tip;
  } tips[] = {{&m_btnColLeft, IDS_QUOTE_TIP_COLUMN_BACK},
              {&m_btnColRight, IDS_QUOTE_TIP_COLUMN_FORWARD},
              {&m_btnCycle, IDS_QUOTE_TIP_CYCLE},
              {&m_btnPartialSort, IDS_QUOTE_TIP_SORT_WHOLE}};
  // The tool tip and the buttons must already have windows at this point. The text given to the
  // partial-sort button is provisional: UpdatePartialSortTip replaces it once the settings are
  // read.
  for (const auto& t : tips) {
    CString text;
    text.LoadString(t.tip);
    m_toolTip.AddWindowTool(t.button, text);
  }
  m_pBackFillDlg = std::make_unique<CBackFillProgressDlg>(this);
  return 0;
}

// Shuts the signals down first, because the callback they were given asks this pane for its list,
// which is released further down.
void CQuotePaneWnd::OnDestroy() {
  KillTimer(kQuoteMessageTimer);
  if (m_signals) m_signals->Shutdown();
  for (UINT_PTR id : {kQuoteFitTimer, kQuoteBkCueTimer, kQuoteSignalCueTimer, kQuoteMessageTimer, kQuoteCycleTimer,
                      kQuoteTitleCycleTimer, kQuoteRelayoutTimer})
    KillTimer(id);
  // A bulk fill still running is aborted, and the handle zeroed so that it cannot be aborted
  // twice.
  if (m_hBackFill) HalpBackProcAbort(m_hBackFill);
  m_hBackFill = 0;
  // The grids go before the rows and keys, since they hold this pane as their host and draw from
  // its data.
  DestroyGrids();
  m_rows.clear();
  m_nRowCount = 0;
  // The quote list is taken out of the pool while the pool still has its keys; clearing comes
  // after.
  if (m_hQuoteList) m_poolKeys.RemoveQuoteListWithData(m_hQuoteList);
  m_hQuoteList = 0;
  m_poolKeys.ClearPoolStockKey();
  m_poolUnderlying.ClearPoolStockKey();
  m_strUnderlyingList.Empty();
  m_mapUnderlyingValue.clear();
  m_poolRelated.ClearPoolStockKey();
  m_strRelatedList.Empty();
  m_mapRelated.clear();
  ReleaseRefList();
  ReleaseStockList();
  if (CStockMgr* mgr = StockMgr()) mgr->RemoveNotifyWnd(m_hWnd);
  CPaneWnd::OnDestroy();
}

// The pointer and the symbols change within one lock scope because ListHasSymbol may be asked from
// another thread.
void CQuotePaneWnd::ReleaseStockList() {
  CReadWriteLockScope lock(&m_lockStockList, FALSE);
  // Other holders may keep the list: only this pane's reference goes.
  if (m_pStockList) m_pStockList->Release();
  m_pStockList = nullptr;
  m_listSymbols.clear();
}

// Replaces the existing matrix, so it can be called again; without settings or a window the pane
// is left with no grids.
void CQuotePaneWnd::CreateGrids() {
  DestroyGrids();
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_hWnd) return;
  // Each dimension counts as at least 1: settings of 0 rows and 3 columns give 3 grids.
  const int n = std::max(1, settings->GetRow()) * std::max(1, settings->GetColumn());
  const RECT none{0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    auto grid = std::make_unique<CQuoteGridWnd>();
    grid->SetHost(this);
    // On failure the unique_ptr deletes this grid, and the ones made before it stay in use.
    if (!grid->Create(none, this, IDC_QUOTE_GRID_FIRST + static_cast<UINT>(i))) break;
    grid->SetCursorMark(1);
    // Change marks expire while the pane's frame is active; a new pane starts active.
    grid->EnableSecondTimer(TRUE);
    // From here the vector's raw pointer owns the grid, and DestroyGrids must delete it.
    m_grids.push_back(grid.release());
  }
}

void CQuotePaneWnd::DestroyGrids() {
  for (CQuoteGridWnd* grid : m_grids) {
    // The window is destroyed while the object is still a complete CQuoteGridWnd, so its own
    // handlers still see the closing messages. The handle is null when the window has already
    // gone.
    if (grid->m_hWnd) grid->DestroyWindow();
    delete grid;
  }
  m_grids.clear();
}

// Text and titles share font 0, digits use font 1. Without settings the previous pointers stay as
// they are.
void CQuotePaneWnd::FetchFonts() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  m_pTextFont = settings->GetFont(0);
  m_pDigitFont = settings->GetFont(1);
  m_pTitleFont = settings->GetFont(0);
}

void CQuotePaneWnd::OnInitialUpdate() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  if (m_pColorScheme && m_scrollBar.m_hWnd) m_scrollBar.ColorSetChange(m_pColorScheme->GetStyle() % 3);
  // Done once in the pane's life: a later call does not read the sort column, its direction or the
  // display switches from the settings again.
  if (!m_bInitialised) {
    m_poolKeys.Init("QuotePane");
    m_poolUnderlying.Init("QuotePane");
    m_poolRelated.Init("QuotePane");
    m_nSortKey = settings->GetSortColumn();
    m_nSortState = settings->GetAscending();
    m_bShowSubTitle = settings->GetShowSubTitle() != 0;
    m_bPartialSort = settings->GetPartialSort() != FALSE;
    m_bShowMessageField = settings->GetShowMessageField() != 0;
    UpdatePartialSortTip();
    CreateGrids();
    settings->SyncCheckedAlertIDs();
    // The callback captures this; the pane owns the object, and OnDestroy shuts it down before the
    // list goes.
    m_signals =
        std::make_unique<CQuotePaneSignals>(m_hWnd, [this](const CString& s) { return ListHasSymbol(s) != FALSE; });
    ApplySignalSettings();
    m_bInitialised = true;
  }
  FetchFonts();
  LoadGroupNames();
  FillGroupCombo();
  settings->RefreshListName();
  ResolveStockList(FALSE);
  if (ResolveTitle()) {
    // Killed before the conditions are tested, so a cycle that has since been switched off does
    // not keep ticking. Times are in seconds: 5 becomes 5000 ms. A title set with a single level
    // has nothing to cycle through.
    KillTimer(kQuoteTitleCycleTimer);
    if (m_pTitle->GetCycleTime() > 0 && m_pTitle->GetLevelCount() > 1)
      SetTimer(kQuoteTitleCycleTimer, static_cast<UINT>(m_pTitle->GetCycleTime()) * 1000, nullptr);
    KillTimer(kQuoteCycleTimer);
    if (settings->GetCycleMode() && settings->GetCycleTime() > 0)
      SetTimer(kQuoteCycleTimer, static_cast<UINT>(settings->GetCycleTime()) * 1000, nullptr);
    ArmCueTimers();
  }
  if (m_btnCycle.m_hWnd) m_btnCycle.SetCheck(settings->GetCycleMode() ? 1 : 0);
  ResolveFirstCol();
  ResetRefList();
  // Fitting is held back here because the rows it would measure are rebuilt only in the next step.
  ApplyTitleColumns(false);
  RebuildRows(TRUE);
  ApplyGridSettings(TRUE);
  // Needs the rebuilt rows to search in; FALSE in the next call keeps this placement from marking
  // the settings as modified.
  PlaceCursorOnActiveSymbol();
  OnCursorMoved(FALSE);
  SetComboColours();
  FillListCombo();
  SetComboItemHeights();
  CRect rc;
  GetClientRect(&rc);
  // The size is stored as well as passed on, for code that runs without a size message at hand.
  m_cxClient = rc.Width();
  m_cyClient = rc.Height();
  Layout(rc.Width(), rc.Height(), TRUE);
  CPaneWnd::OnInitialUpdate();
}

void CQuotePaneWnd::UpdatePartialSortTip() {
  // Checked while the whole list is sorted.
  if (m_btnPartialSort.m_hWnd) m_btnPartialSort.SetCheck(m_bPartialSort ? 0 : 1);
  if (!m_toolTip.m_hWnd || !m_btnPartialSort.m_hWnd) return;
  CString text;
  text.LoadString(m_bPartialSort ? IDS_QUOTE_TIP_SORT_PARTIAL : IDS_QUOTE_TIP_SORT_WHOLE);
  m_toolTip.UpdateTipText(text, &m_btnPartialSort);
}

// Hiding empties the subscription. Showing either rebuilds everything, when the list changed
// meanwhile, or just subscribes the rows around the screen again.
void CQuotePaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  if (m_signals && m_bShowMessageField) {
    if (shown) SetTimer(kQuoteMessageTimer, static_cast<UINT>(m_nMessageFieldPeriod), nullptr);
    else KillTimer(kQuoteMessageTimer);
    m_signals->EnableMessages(shown);
  }
  if (!shown) {
    // A hidden pane takes no quotes.
    if (m_hQuoteList) m_poolKeys.UpdateQuoteListWithData(m_hQuoteList, "", 1, 0);
  } else if (m_bDirtyWhileHidden) {
    // Cleared before the rebuild, so that a change reported during it is not lost.
    m_bDirtyWhileHidden = false;
    OnInitialUpdate();
  } else if (GetQuoteModeData()) {
    SubscribeVisibleRows(GetScreenStart(), !m_bResubscribe);
    m_bResubscribe = false;
  }
  if (m_pStockList) m_pStockList->Activate(shown);
  // An inactive special list keeps no basket: activated, it has caught up with the members.
  if (shown && dynamic_cast<CSpecialList*>(m_pStockList) && !ListSymbolsCurrent()) FollowSpecialListMembers();
}
