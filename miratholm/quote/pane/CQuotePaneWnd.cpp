/*
 * Shows a symbol list as a matrix of quote grids over one shared row table. The mode data names
 * the list and the title; ResolveStockList and ResolveTitle load them, RebuildRows makes m_rows,
 * and each grid shows the next slice of it from the saved screen start. SubscribeVisibleRows
 * requests quotes for the window of rows and rebuilds the derived cache, which OnHalpDataNotify
 * then updates cell by cell. A row number indexes m_rows while a stock index refers to
 * m_listSymbols; sorting and sub-title rows make the two differ, so they must not be exchanged.
 */
#include "miratholm/quote/pane/CQuotePaneWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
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
#include "miratholm/quote/grid/CQuoteModeData.h"
#include "miratholm/quote/grid/QuoteColumnFit.h"
#include "miratholm/quote/grid/QuoteGridMatrix.h"
#include "miratholm/quote/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kBandText = 21;
constexpr int kBandBack = 20;
constexpr int kComboWidth = 150;
// Width of the strip at the right edge that holds the scroll bar and the small buttons; Layout
// also uses it as the height of the cycle and partial-sort buttons.
constexpr int kScrollWidth = 16;

// The stock manager of the process; NULL before start-up.
CStockMgr* StockMgr() { return CStockMgr::Get(); }

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Whether a kind-5 notification lists the series or field among its 25 codes.
bool IsFieldChanged(int kind, const HalpNotifyRecord* data, int field) {
  if (kind != HALPS_SYMBOLTICK || !data) return false;
  // The codes are two-byte values from byte 24 of the record on, so entry 3 is read at byte 30.
  for (int i = 0; i < HALP_NOTIFY_MAXSERIES; ++i)
    if (data->GetInt16(24 + 2 * i) == field) return true;
  return false;
}

}  // namespace

// Ties mode 4 to this window class and to its settings class. GetQuoteModeData asks for the data
// of the same number, so the three uses of 4 must stay equal.
void RegisterQuotePaneMode() {
  SetPaneWndClass(4, RUNTIME_CLASS(CQuotePaneWnd));
  SetModeDataClass(4, RUNTIME_CLASS(CQuoteModeData));
  SetQuoteSheetDialogs(GetQuoteLibrarySheetDialogs());
}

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
// Both back-fill variables are static, hence shared by the panes of the process, and constructing
// a pane sets them back. What tells one pane's fill from another's is the handle in m_hBackFill.
bool CQuotePaneWnd::s_bSortPending = false;

CQuotePaneWnd::CQuotePaneWnd() {
  s_nBackFillState = kBackFillIdle;
  s_bSortPending = false;
}

// The title and the derived cache belong to the pane and are deleted. The stock list is shared and
// just released; after OnDestroy its pointer is already null and the release does nothing more.
CQuotePaneWnd::~CQuotePaneWnd() {
  ReleaseStockList();
  delete m_pTitle;
  m_pTitle = nullptr;
  delete m_pDerivedCache;
  m_pDerivedCache = nullptr;
}

// NULL when the pane has no data for the mode or data of another class. Callers test for it, since
// most of the pane's state is read from these settings.
CQuoteModeData* CQuotePaneWnd::GetQuoteModeData() { return dynamic_cast<CQuoteModeData*>(GetModeData(4)); }

BOOL CQuotePaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the pane's own painting out of its children. Draw fills the whole client area, which
  // would otherwise wipe over the grids and combo boxes.
  cs.style |= WS_CLIPCHILDREN;
  return CPaneWnd::PreCreateWindow(cs);
}

// ---- Creation and destruction --------------------------------------------------------------

int CQuotePaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CPaneWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pColorScheme = GetPaintHost()->GetColorScheme(this);
  // Registers the window for the stock manager's notices; OnDestroy takes it out again before the
  // handle becomes invalid.
  if (CStockMgr* mgr = StockMgr()) mgr->AddNotifyWnd(m_hWnd);
  // The children are created with an empty rectangle and get their places in Layout, once the
  // client size is known. A failure returns -1, which makes the creation of the pane itself fail.
  const RECT none{0, 0, 0, 0};
  if (!m_scrollBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT, none, this, IDC_QUOTE_SCROLLBAR))
    return -1;
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
  if (!m_cbGroupType.Create(combo, none, this, IDC_QUOTE_GROUP_COMBO)) return -1;
  if (!m_cbGroup.Create(combo, none, this, IDC_QUOTE_LIST_COMBO)) return -1;
  // Created without WS_VISIBLE, because Layout decides which of the four buttons the current list
  // and width call for. OnDrawItem paints them.
  const DWORD button = WS_CHILD | BS_OWNERDRAW;
  if (!m_btnColLeft.Create("", button, none, this, IDC_QUOTE_COLUMN_BACK)) return -1;
  if (!m_btnColRight.Create("", button, none, this, IDC_QUOTE_COLUMN_FORWARD)) return -1;
  if (!m_btnCycle.Create("", button, none, this, IDC_QUOTE_CYCLE)) return -1;
  if (!m_btnPartialSort.Create("", button, none, this, IDC_QUOTE_PARTIAL_SORT)) return -1;
  m_pBackFillDlg = std::make_unique<CBackFillProgressDlg>(this);
  return 0;
}

// Stops what can still call into the pane (timers, signals, a running back-fill) before the grids,
// rows and keys go. The base class comes last, while the window handle has been valid for the
// steps above.
void CQuotePaneWnd::OnDestroy() {
  KillTimer(kQuoteMessageTimer);
  if (m_signals) m_signals->Shutdown();
  for (UINT_PTR id : {kQuoteFitTimer, kQuoteBkCueTimer, kQuoteSignalCueTimer, kQuoteMessageTimer, kQuoteCycleTimer,
                      kQuoteTitleCycleTimer, kQuoteRelayoutTimer})
    KillTimer(id);
  if (m_hBackFill) HalpBackProcAbort(m_hBackFill);
  m_hBackFill = 0;
  DestroyGrids();
  m_rows.clear();
  m_nRowCount = 0;
  // The handle was given out by m_poolKeys, so the quote list is removed there before the pool is
  // emptied.
  if (m_hQuoteList) m_poolKeys.RemoveQuoteListWithData(m_hQuoteList);
  m_hQuoteList = 0;
  m_poolKeys.ClearPoolStockKey();
  m_poolUnderlying.ClearPoolStockKey();
  m_strUnderlyingList.Empty();
  m_mapUnderlyingValue.clear();
  ReleaseStockList();
  if (CStockMgr* mgr = StockMgr()) mgr->RemoveNotifyWnd(m_hWnd);
  CPaneWnd::OnDestroy();
}

// Takes the lock in the mode used for changing the pointer; ListHasSymbol takes it in the other
// mode while reading. The symbol copy is emptied along with the list, so no stock index survives
// the list it belonged to.
void CQuotePaneWnd::ReleaseStockList() {
  CReadWriteLockScope lock(&m_lockStockList, FALSE);
  // Other holders may keep the list: only this pane's reference goes.
  if (m_pStockList) m_pStockList->Release();
  m_pStockList = nullptr;
  m_listSymbols.clear();
}

// Makes one grid for each cell of the matrix, counting a row or column setting below 1 as 1: 2
// rows by 3 columns give six grids. The control ids run on from IDC_QUOTE_GRID_FIRST, and OnNotify
// gets the grid's index back by subtracting it.
void CQuotePaneWnd::CreateGrids() {
  DestroyGrids();
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_hWnd) return;
  const int n = std::max(1, settings->GetRow()) * std::max(1, settings->GetColumn());
  const RECT none{0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    auto grid = std::make_unique<CQuoteGridWnd>();
    grid->SetHost(this);
    // A grid that cannot be created ends the loop and is freed by its unique_ptr; the pane goes on
    // with those made before. Other code therefore uses m_grids.size() and not the number from the
    // settings.
    if (!grid->Create(none, this, IDC_QUOTE_GRID_FIRST + static_cast<UINT>(i))) break;
    grid->SetCursorMark(1);
    // Change marks expire while the pane's frame is active; a new pane starts active.
    grid->EnableSecondTimer(TRUE);
    m_grids.push_back(grid.release());
  }
}

// The grids are plain owned pointers: the window is destroyed first, then the object, and the
// vector is cleared so that no loop meets a dead grid.
void CQuotePaneWnd::DestroyGrids() {
  for (CQuoteGridWnd* grid : m_grids) {
    if (grid->m_hWnd) grid->DestroyWindow();
    delete grid;
  }
  m_grids.clear();
}

// The font pointers come from the settings and are not freed here. ApplySettings fetches them
// again after copying new settings, before the layout measures text with them.
void CQuotePaneWnd::FetchFonts() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  m_pTextFont = settings->GetFont(0);
  m_pDigitFont = settings->GetFont(1);
  m_pTitleFont = settings->GetFont(0);
}

// Builds the pane from its settings, and runs again when a pane that missed changes while hidden
// is shown. The order matters: the title gives the columns, the list gives the rows, and the
// layout needs both.
void CQuotePaneWnd::OnInitialUpdate() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  // Done once for the life of the pane. A later run must not create the grids and signals again or
  // overwrite the current sort with the saved one.
  if (!m_bInitialised) {
    m_poolKeys.Init("QuotePane");
    m_nSortKey = settings->GetSortColumn();
    m_nSortState = settings->GetAscending();
    m_bShowSubTitle = settings->GetShowSubTitle() != 0;
    m_bPartialSort = settings->GetPartialSort() != FALSE;
    m_bShowMessageField = settings->GetShowMessageField() != 0;
    CreateGrids();
    settings->SyncCheckedAlertIDs();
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
    // The old timers are stopped first, so a repeated run does not leave one behind that the new
    // title or settings no longer want. Times are kept in seconds: 5 becomes 5000 ms.
    KillTimer(kQuoteTitleCycleTimer);
    if (m_pTitle->GetCycleTime() > 0 && m_pTitle->GetLevelCount() > 1)
      SetTimer(kQuoteTitleCycleTimer, static_cast<UINT>(m_pTitle->GetCycleTime()) * 1000, nullptr);
    KillTimer(kQuoteCycleTimer);
    if (settings->GetCycleMode() && settings->GetCycleTime() > 0)
      SetTimer(kQuoteCycleTimer, static_cast<UINT>(settings->GetCycleTime()) * 1000, nullptr);
    ArmCueTimers();
  }
  // Works on the field list ResolveTitle has just filled, and must come before ApplyTitleColumns,
  // which passes the number of fixed columns on to the grids.
  ResolveFirstCol();
  ApplyTitleColumns();
  RebuildRows(TRUE);
  ApplyGridSettings(TRUE);
  PlaceCursorOnActiveSymbol();
  OnCursorMoved(FALSE);
  FillListCombo();
  CRect rc;
  GetClientRect(&rc);
  // Stored before the layout, because Geometry and GetLines take the height from these members
  // when no other height is passed.
  m_cxClient = rc.Width();
  m_cyClient = rc.Height();
  Layout(rc.Width(), rc.Height(), TRUE);
  CPaneWnd::OnInitialUpdate();
}

// Switches the pane's data with its visibility. Hiding stops the message timer and empties the
// quote list but keeps its handle; showing either rebuilds the pane, when a change was missed, or
// subscribes the current window again.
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
    m_bDirtyWhileHidden = false;
    OnInitialUpdate();
  } else if (GetQuoteModeData()) {
    // The row-by-row refresh is left out when m_bResubscribe is set; the subscription itself is
    // renewed either way.
    SubscribeVisibleRows(GetScreenStart(), !m_bResubscribe);
    m_bResubscribe = false;
  }
  if (m_pStockList) m_pStockList->Activate(shown);
  // An inactive special list keeps no basket: activated, it has caught up with the members.
  if (shown && dynamic_cast<CSpecialList*>(m_pStockList) && !ListSymbolsCurrent()) FollowSpecialListMembers();
}

// ---- List and title ------------------------------------------------------------------------

BOOL CQuotePaneWnd::ResolveStockList(BOOL subscribe) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return FALSE;
  // The old list goes first, so a missing manager, a missing id or a failed creation leaves the
  // pane without a list and LoadListSymbols with nothing to copy.
  ReleaseStockList();
  CStockMgr* mgr = StockMgr();
  CListID* id = settings->GetListID(TRUE);
  BOOL ok = FALSE;
  if (mgr && id) {
    CStockList* list = nullptr;
    // The list is created outside the lock; just the exchange of the pointer is guarded against
    // ListHasSymbol.
    ok = mgr->CreateStockListFor(id, &list, subscribe);
    CReadWriteLockScope lock(&m_lockStockList, FALSE);
    m_pStockList = ok ? list : nullptr;
  }
  LoadListSymbols();
  return ok;
}

// Takes over a changed membership while the list object itself stays. Symbols, rows, cursor,
// subscription and layout are renewed in that order, as each step uses the one before. The rows
// are sorted anew, because a saved order belongs to the old members.
void CQuotePaneWnd::FollowSpecialListMembers() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  // A hidden pane takes no quotes: it rebuilds when shown.
  if (!IsWindowVisible()) {
    m_bDirtyWhileHidden = true;
    return;
  }
  settings->SetSort(m_nSortKey, m_nSortState);
  settings->SetGridAlign(1);
  for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(m_nSortState);
  LoadListSymbols();
  RebuildRows(FALSE);
  PlaceCursorOnActiveSymbol();
  SubscribeVisibleRows(GetScreenStart(), FALSE);
  ApplyGridSettings(FALSE);
  Layout(m_cxClient, m_cyClient, FALSE);
  RepaintGrids(FALSE);
  // The second FALSE keeps this refresh from linking a symbol to the page, which a cursor move by
  // the user does.
  OnCursorMoved(FALSE, FALSE);
}

// Compares the number of symbols first and then the ids place by place. The same members in
// another order count as out of date, because stock indexes are positions.
bool CQuotePaneWnd::ListSymbolsCurrent() const {
  if (!m_pStockList || m_pStockList->GetCount() != static_cast<int>(m_listSymbols.size())) return false;
  for (size_t i = 0; i < m_listSymbols.size(); ++i) {
    CString id;
    m_pStockList->GetSymbolID(static_cast<int>(i), id, FALSE);
    if (id != m_listSymbols[i]) return false;
  }
  return true;
}

// Copies the ids, so that a stock index means the same symbol until the next load even if the list
// changes in between. After a reload the rows must be rebuilt, since they hold stock indexes.
void CQuotePaneWnd::LoadListSymbols() {
  m_listSymbols.clear();
  if (!m_pStockList) return;
  const int n = m_pStockList->GetCount();
  m_listSymbols.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    CString id;
    m_pStockList->GetSymbolID(i, id, FALSE);
    m_listSymbols.push_back(id);
  }
}

// Frees the old title before trying for the new one. After a failure m_pTitle is null, which the
// layout, sort and fit methods test. Fields of level 0 are kept in m_titleFields for deciding the
// fixed columns.
BOOL CQuotePaneWnd::ResolveTitle() {
  delete m_pTitle;
  m_pTitle = nullptr;
  m_titleFields.clear();
  CQuoteModeData* settings = GetQuoteModeData();
  CStockMgr* mgr = StockMgr();
  if (!settings || !mgr) return FALSE;
  CQuoteTitleSet* title = nullptr;
  if (!mgr->CreateTitle(settings->GetTitleListID(), &title) || !title) return FALSE;
  m_pTitle = title;
  for (int c = 0; c < m_pTitle->GetCount(); ++c) m_titleFields.push_back(m_pTitle->GetFieldAt(0, c));
  // The message field takes one column after those of the title: 12 title columns need 13 widths.
  // Saved widths for another number of columns would land on the wrong fields, so they are reset.
  const int columns = m_pTitle->GetCount() + (m_bShowMessageField ? 1 : 0);
  if (settings->GetColumnWidthCount() != columns) settings->ResetColumnWidths(columns);
  CollectUnderlyingColumns();
  return TRUE;
}

// ---- Warrant underlyings ----------------------------------------------------------------------

namespace {

// The columns whose values come from a warrant's underlying, in the order they are refreshed.
constexpr int kUnderlyingFields[] = {114, 151, 137, 138, 139, 140, 144, 265, 266, 267, 208,
                                     268, 269, 270, 143, 142, 141, 271, 213, 272, 273};
// The columns recomputed when the warrant calculation data change.
constexpr int kWarrantFields[] = {137, 138, 139, 140, 144, 265, 266, 267, 143, 142, 271};
// The lowest 32-bit integer as a double, used as the mark for "no value", so that a real 0 stays a
// value.
constexpr double kNoUnderlyingValue = -2147483648.0;

}  // namespace

// Keeps the refresh order of kUnderlyingFields, whatever the order of the title. When none of the
// fields is present, the flag turns off the underlying work, such as building the pool and
// reacting to its quotes.
void CQuotePaneWnd::CollectUnderlyingColumns() {
  m_vecUnderlyingKeys.clear();
  if (m_pTitle)
    for (int field : kUnderlyingFields)
      if (m_pTitle->HasFieldInList(field)) m_vecUnderlyingKeys.push_back(field);
  m_bHasUnderlyingColumns = !m_vecUnderlyingKeys.empty();
}

// Collects the underlyings of the window's rows, or of the whole list when sorting. The text list
// repeats the ids that were pooled, and both LoadUnderlyingValues and IsUnderlyingInPool go by it,
// so pool and text must be rebuilt together.
void CQuotePaneWnd::BuildUnderlyingPool(BOOL windowOnly) {
  if (!m_bHasUnderlyingColumns || !GetQuoteModeData() || !m_pStockList) return;
  m_poolUnderlying.ClearPoolStockKey();
  m_strUnderlyingList.Empty();
  int first = 0, last = m_nRowCount;
  if (windowOnly) {
    first = GetScreenStart();
    last = std::min(m_nRowCount, first + GetRowsPerScreen());
  }
  std::vector<CString> pooled;
  for (int r = std::max(first, 0); r < last; ++r) {
    if (!IsSymbolRowAt(r)) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(m_rows[static_cast<size_t>(r)].strSymbol);
    CString spot;
    if (!key || !key->GetSpotID(spot) || spot.IsEmpty()) continue;
    // Whole ids: an underlying whose id is part of another's is still pooled.
    if (std::find(pooled.begin(), pooled.end(), spot) != pooled.end()) continue;
    // An id the pool refuses is not entered in the text list either, so each name there has been
    // accepted by the pool.
    if (!m_poolUnderlying.AddPoolStockKey(spot, FALSE, TRUE, FALSE, FALSE)) continue;
    pooled.push_back(spot);
    if (!m_strUnderlyingList.IsEmpty()) m_strUnderlyingList += ",";
    m_strUnderlyingList += spot;
  }
}

// Walks the comma-separated ids and stores one value for each. With "A,B" the first pass takes "A"
// up to the comma at 1 and goes on at 2; the second finds no comma, takes "B" and ends.
void CQuotePaneWnd::LoadUnderlyingValues() {
  m_mapUnderlyingValue.clear();
  int start = 0;
  while (start <= m_strUnderlyingList.GetLength() && !m_strUnderlyingList.IsEmpty()) {
    const int comma = m_strUnderlyingList.Find(',', start);
    const CString id = comma < 0 ? m_strUnderlyingList.Mid(start) : m_strUnderlyingList.Mid(start, comma - start);
    if (CStockKey* key = m_poolUnderlying.GetPoolStockKey(id)) {
      CString text;
      const long v = key->GetFieldString(219, text, 0);
      // The missing-value code, "--" and an empty text are stored as the no-value mark. Without
      // this test atof would turn "--" into 0, which later calculations could not tell from a real
      // 0.
      m_mapUnderlyingValue[id] = (v == static_cast<long>(0x80000000) || text == "--" || text.IsEmpty())
                                     ? kNoUnderlyingValue
                                     : std::atof(text.GetString());
    }
    if (comma < 0) break;
    start = comma + 1;
  }
}

// An id that was not loaded gives the same mark as one without a value. The lookup uses find, so
// asking does not add entries.
double CQuotePaneWnd::UnderlyingValue(const CString& id) const {
  auto it = m_mapUnderlyingValue.find(id);
  return it == m_mapUnderlyingValue.end() ? kNoUnderlyingValue : it->second;
}

// NULL when the title has no underlying columns, the symbol has no underlying or the underlying is
// not pooled. Callers pass a NULL on to the cache together with the no-value mark.
CStockKey* CQuotePaneWnd::UnderlyingKeyOf(CStockKey* key) {
  CString spot;
  if (!m_bHasUnderlyingColumns || !key || !key->GetSpotID(spot) || spot.IsEmpty()) return nullptr;
  return m_poolUnderlying.GetPoolStockKey(spot);
}

CStockKey* CQuotePaneWnd::GetUnderlyingKey(const CString& symbol) { return UnderlyingKeyOf(GetStockKey(symbol)); }

BOOL CQuotePaneWnd::IsUnderlyingInPool(const CString& id) const {
  if (id.IsEmpty() || m_strUnderlyingList.IsEmpty()) return FALSE;
  // The commas around both texts make it a test for whole ids: "2330" is not found in
  // ",23301,2317,", while "2317" is.
  return ("," + m_strUnderlyingList + ",").Find("," + id + ",") >= 0;
}

// One underlying can have several warrants on screen, so the search goes through the rows on
// screen and does not stop at the first match.
void CQuotePaneWnd::OnUnderlyingQuote(CStockKey* underlying) {
  if (!m_bHasUnderlyingColumns || !m_pStockList || !m_pDerivedCache || !underlying) return;
  underlying->UpdateQuote();
  CString id;
  underlying->GetID(id);
  const int lines = GetLines(), start = GetScreenStart();
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g)
    for (int l = 0; l < lines; ++l) {
      const int row = start + g * lines + l;
      if (row >= GetShownRowCount()) break;
      if (!IsSymbolRowAt(row)) continue;
      const CQuoteRow& r = m_rows[static_cast<size_t>(row)];
      CStockKey* key = m_poolKeys.GetPoolStockKey(r.strSymbol);
      CString spot;
      if (!key || !key->GetSpotID(spot) || spot.CompareNoCase(id) != 0) continue;
      bool changed = false;
      // The |= has no short circuit, so every column is brought up to date even after the first
      // one reported a change.
      for (int field : m_vecUnderlyingKeys)
        changed |= m_pDerivedCache->UpdateFromQuote(key, underlying, UnderlyingValue(spot), r.nStockIndex, &m_widthCache,
                                                    FALSE, field) != FALSE;
      if (changed) m_grids[static_cast<size_t>(g)]->RedrawChangedCell(row);
      if (m_widthCache.IsWidened()) FitSoon();
    }
}

// Recomputes the warrant columns after their calculation data changed, without any quote having
// arrived. Fields outside the title are sorted out first, and with none left the rows are not
// visited.
void CQuotePaneWnd::RecalcWarrantColumns() {
  if (!m_pStockList || !m_pDerivedCache) return;
  std::vector<int> fields;
  // FALSE because this is just a question; with TRUE a column missing from the title would drop
  // the pane's sort.
  for (int f : kWarrantFields)
    if (IsFieldShown(f, FALSE)) fields.push_back(f);
  if (fields.empty()) return;
  const int lines = GetLines(), start = GetScreenStart();
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g)
    for (int l = 0; l < lines; ++l) {
      const int row = start + g * lines + l;
      if (row >= GetShownRowCount()) break;
      if (!IsSymbolRowAt(row)) continue;
      const CQuoteRow& r = m_rows[static_cast<size_t>(row)];
      CStockKey* key = m_poolKeys.GetPoolStockKey(r.strSymbol);
      CStockKey* spot = UnderlyingKeyOf(key);
      CString spotID;
      if (key) key->GetSpotID(spotID);
      bool changed = false;
      for (int field : fields)
        changed |= m_pDerivedCache->UpdateFromQuote(key, spot, UnderlyingValue(spotID), r.nStockIndex, &m_widthCache,
                                                    FALSE, field) != FALSE;
      if (m_widthCache.IsWidened()) FitSoon();
      // Cells are not redrawn while a column border is dragged.
      if (m_bColumnTracking) break;
      if (changed) m_grids[static_cast<size_t>(g)]->RedrawChangedCell(row);
    }
}

int CQuotePaneWnd::GetTitleFieldCount() { return m_pTitle ? m_pTitle->GetCount() : 0; }

int CQuotePaneWnd::GetTitleFieldAt(int group, int column) {
  return m_pTitle ? m_pTitle->GetFieldAt(group, column) : 0;
}

CString CQuotePaneWnd::GetTitleFieldName(int group, int column) {
  if (!m_pTitle) return CString();
  // Zeroed, so a name that is not filled in reads as an empty text.
  char buf[300] = {};
  m_pTitle->GetFieldName(group, column, buf);
  return CString(buf);
}

CStockKey* CQuotePaneWnd::GetStockKey(const CString& symbol) {
  return symbol.IsEmpty() ? nullptr : m_poolKeys.GetPoolStockKey(symbol);
}

// The text mark is given when the settings are missing or GetShowCursor is not 0, unless the owner
// frame is full screen without a tool bar. In the other cases the text is empty.
CString CQuotePaneWnd::GetCursorMark() {
  CQuoteModeData* settings = GetQuoteModeData();
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if ((!settings || settings->GetShowCursor() == 0) && !(frame && GetPaintHost()->IsFullScreenNoToolBar(frame)))
    return ">>";
  return CString();
}

// Two leading fields can belong together, and then the scrolling part starts after both. Fields 1
// and 2 give column 2, fields 1 and 48 give column 1, and a title of fewer than two fields gives
// 0.
int CQuotePaneWnd::GetDefaultFirstCol() const {
  if (m_titleFields.size() < 2) return 0;
  const int second = m_titleFields[1];
  if (m_titleFields[0] == 1 && (second == 1 || second == 2 || second == 155 || second == 156 || second == 157 ||
                                second == 164))
    return 2;
  return 1;
}

// Decides how many columns stay fixed and checks the saved first scrolling column against that.
// With 10 fields and 2 fixed ones, a saved column from 2 to 8 is kept, while 1 or 9 is replaced by
// the default.
void CQuotePaneWnd::ResolveFirstCol() {
  CQuoteModeData* settings = GetQuoteModeData();
  const int n = static_cast<int>(m_titleFields.size());
  m_nFixedCols = 1;
  if (n > 1 && m_titleFields[0] == 1) {
    const int second = m_titleFields[1];
    if (second == 2 || second == 155 || second == 156 || second == 157 || second == 164) m_nFixedCols = 2;
  }
  if (settings && !(settings->GetFirstCol() >= m_nFixedCols && settings->GetFirstCol() <= n - 2))
    settings->SetFirstCol(GetDefaultFirstCol());
}

// The derived cache is rebuilt along with the grid columns, because it is built for the title's
// current fields.
void CQuotePaneWnd::ApplyTitleColumns() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  ApplyQuoteTitleColumns(m_grids, settings, m_nTitleGroup, m_nFixedCols);
  RebuildDerivedCache(0, 0);
}

// Has two ways to fit. Forced, the widths are worked out afresh by AutoFitColumns; otherwise they
// follow the longest texts the width cache has collected from arriving quotes, which avoids going
// over the rows for each change. The result says whether a width changed, and callers lay out
// again on that.
bool CQuotePaneWnd::FitColumns(bool force) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || m_grids.empty() || !m_hWnd) return false;
  CClientDC dc(this);
  QuoteFitContext context;
  context.host = this;
  context.settings = settings;
  context.dc = &dc;
  context.textFont = m_pTextFont;
  context.digitFont = m_pDigitFont;
  context.rows = &m_rows;
  context.rowCount = GetShownRowCount();
  context.gridCount = static_cast<int>(m_grids.size());
  context.screenRows = GetRowsPerScreen();
  context.titleGroup = m_nTitleGroup;
  context.sortKey = m_nSortKey;
  context.cursorMark = GetCursorMark();
  CQuoteColumnFit fit(context);
  bool changed;
  if (force) {
    changed = fit.AutoFitColumns(true, m_grids);
  } else {
    // Keyed by field, since the same field can stand in several columns or title levels. A title
    // that reports no levels is still read at level 0.
    std::map<int, CString> longest;
    for (int c = 0; c < m_pTitle->GetCount(); ++c)
      for (int level = 0; level < std::max(1, m_pTitle->GetLevelCount()); ++level) {
        const int field = m_pTitle->GetFieldAt(level, c);
        CString text;
        if (field > 0 && m_widthCache.LookupText(field, text)) longest[field] = text;
      }
    changed = fit.FitColumnsToWindow(longest, m_grids);
  }
  // The widening has been dealt with here; left set, each following quote would ask for another
  // fit.
  m_widthCache.SetWidened(0);
  return changed;
}

// Combines many requests into one. A burst of quotes can widen columns many times, but while a
// message is under way no second one is posted. The pending flag is set even when nothing is
// posted, so the fit timer can pick the request up.
void CQuotePaneWnd::FitSoon() {
  m_bAutoFitPending = true;
  CQuoteModeData* settings = GetQuoteModeData();
  if (m_bFitPosted || !m_hWnd || !settings || !settings->GetAutoWidthPending()) return;
  m_bFitPosted = PostMessage(WM_QUOTE_FITNOW) != FALSE;
}

LRESULT CQuotePaneWnd::OnFitNow(WPARAM, LPARAM) {
  // Cleared before the early return, so a request that comes after a column drag can be posted
  // again.
  m_bFitPosted = false;
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || m_bColumnTracking || !m_pTitle) return 0;
  if (settings->GetAutoWidthPending() && m_bAutoFitPending && FitColumns(false)) Layout(m_cxClient, m_cyClient, FALSE);
  m_bAutoFitPending = false;
  return 0;
}

// Starts the timers the settings ask for and stops none; whoever turns a cue off kills its timer.
// Setting a running timer again restarts its period.
void CQuotePaneWnd::ArmCueTimers() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_hWnd) return;
  if (settings->GetBkCue()) SetTimer(kQuoteBkCueTimer, 3000, nullptr);
  if (settings->GetSignalCue()) SetTimer(kQuoteSignalCueTimer, 3000, nullptr);
  if (m_bShowMessageField && m_signals)
    SetTimer(kQuoteMessageTimer, static_cast<UINT>(m_nMessageFieldPeriod), nullptr);
}

// Copies the alert choices into the signals' own structure, so a change of the settings takes
// effect there only when this is called again. OnInitialUpdate and ApplySettings do so.
void CQuotePaneWnd::ApplySignalSettings() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_signals) return;
  CQuotePaneSignalSettings s;
  s.showMessageField = settings->GetShowMessageField() != 0;
  for (int i = 0; i < settings->GetCheckedAlertID()->GetSize(); ++i)
    s.checkedAlertIDs.push_back(settings->GetCheckedAlertID()->GetAt(i));
  for (const CAlertCondition& c : *settings->GetAlertConditions())
    s.conditions.push_back({c.Market, c.Kind, c.Enabled, c.Params, c.AlertIndex});
  m_signals->SetSettings(s);
}

// FALSE when the message column is off or the symbol has no message; colorId is then left as it
// was, and may be NULL in the first place.
BOOL CQuotePaneWnd::GetSignalMessage(const CString& symbol, CString& text, int* colorId) {
  int color = 0;
  if (!m_bShowMessageField || !m_signals || !m_signals->GetMessageText(symbol, text, color)) return FALSE;
  if (colorId) *colorId = color;
  return TRUE;
}

// Redraws just the message cell of the symbol rows on screen, since a new message changes no
// quote.
LRESULT CQuotePaneWnd::OnMessagesChanged(WPARAM, LPARAM) {
  if (!m_bShowMessageField) return 0;
  const int lines = GetLines();
  for (CQuoteGridWnd* grid : m_grids)
    for (int l = 0; l < lines && grid->GetFirstRow() + l < GetShownRowCount(); ++l)
      if (IsSymbolRowAt(grid->GetFirstRow() + l)) RedrawQuoteFieldCells(grid, l, {kMessageFieldId});
  return 0;
}

void CQuotePaneWnd::ExpireCues(time_t now) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  if (settings->GetBkCue()) RedrawQuoteCueCells(m_grids, m_cues.ExpireBkCues(now), 2);
  if (settings->GetSignalCue()) {
    // The expired rows are taken once and used for both columns, so fields 48 and 51 lose their
    // cue together.
    const std::vector<int> rows = m_cues.ExpireSignalCues(now);
    RedrawQuoteCueCells(m_grids, rows, 48);
    RedrawQuoteCueCells(m_grids, rows, 51);
  }
}

void CQuotePaneWnd::RecordRowCues(int stockIndex, CStockKey* key, int grid, int row, BOOL changed) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || grid < 0 || grid >= static_cast<int>(m_grids.size())) return;
  m_cues.RecordCues(stockIndex, key, settings->GetBkCue() != 0, settings->GetSignalCue() != 0, changed != FALSE,
                    time(nullptr));
  CQuoteGridWnd* g = m_grids[static_cast<size_t>(grid)];
  const int line = row - g->GetFirstRow();
  // The price-range cell is redrawn only when the snapshot reports a change.
  if (m_cues.UpdatePriceSnapshot(stockIndex, key)) RedrawQuoteFieldCells(g, line, {253});
  if (settings->GetBkCue()) RedrawQuoteFieldCells(g, line, {2});
}

// Passes the row count, sub-title display and sort state to the grids. The header is touched just
// for a full pass, so a plain reload leaves it alone. Returns the number of grids, or 0 without
// settings or a list.
int CQuotePaneWnd::ApplyGridSettings(BOOL full) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return 0;
  settings->SetGridAlign(1);
  for (CQuoteGridWnd* grid : m_grids) {
    grid->SetFitMode(1);
    grid->SetRowCount(GetShownRowCount());
    grid->SetShowGroupRows(m_bShowSubTitle);
    if (full) grid->ShowHeader(settings->GetShowHeader());
    grid->SetSortState(m_nSortState);
  }
  return static_cast<int>(m_grids.size());
}

// Loads the list of the settings again. With reset, for another list, sort, cursor and screen
// start go back to the beginning; without it the cursor returns to the active symbol, or to the
// first symbol when that one has gone.
void CQuotePaneWnd::ReloadList(BOOL reset, BOOL markModified, BOOL resort) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  ResolveStockList(TRUE);
  settings->SetGridAlign(1);
  if (reset) {
    settings->SetSort(-1, 0);
    m_nSortKey = -1;
    m_nSortState = 0;
  }
  RebuildRows(!resort);
  m_nCurRow = 0;
  if (!reset) {
    CString active;
    int row = -1;
    if (settings->GetSymbolID(&active) && FindSymbolRow(active, &row)) m_nCurRow = row;
  }
  m_nPrevRow = m_nCurRow;
  ClampCursor(TRUE);
  // Set again after the clamp, so that OnCursorMoved sees no movement and does not search in a
  // wrong direction.
  m_nPrevRow = m_nCurRow;
  if (reset) {
    settings->SetScreenStart(0);
    m_nCurGrid = 0;
  }
  ApplyGridSettings(FALSE);
  Layout(m_cxClient, m_cyClient, TRUE);
  RepaintGrids(FALSE);
  Invalidate(FALSE);
  OnCursorMoved(markModified);
  settings->RefreshListName();
  FillListCombo();
}

// ---- Rows ----------------------------------------------------------------------------------

int CQuotePaneWnd::GetShownRowCount() const {
  // Hidden sub-titles stay in m_rows but are not counted: 50 rows with 4 sub-titles show 46. Loops
  // up to this count read the first rows of m_rows, so the shown rows must come first there.
  return m_bShowSubTitle ? m_nRowCount : m_nRowCount - m_nGroupRowCount;
}

// Merges the list's symbols with its section titles into one table. The number of sub-title rows
// is kept, because GetShownRowCount subtracts it, and is passed to the settings too.
void CQuotePaneWnd::BuildRows() {
  std::vector<CSubTitleRecord> titles;
  if (m_pStockList)
    for (const auto& [pos, text] : m_pStockList->GetSections()) titles.push_back({pos, text});
  const int count = static_cast<int>(m_listSymbols.size());
  m_nGroupRowCount = BuildQuoteRows(
      m_rows, count, [this](int i) { return m_listSymbols[static_cast<size_t>(i)]; }, titles);
  if (CQuoteModeData* settings = GetQuoteModeData()) settings->SetSubTitleCnt(m_nGroupRowCount);
}

// The leading :: picks the free function; without it the name would find this member.
void CQuotePaneWnd::RestoreListOrder() { ::RestoreListOrder(m_rows, m_bShowSubTitle, m_bPartialSort); }

// Uses the saved order instead of sorting, which needs no quotes. It gives up when no column is
// saved, the title lacks the column, the order is empty or its size differs from the row count. A
// missing column also clears the sort state, on which RebuildRows then takes its unsorted branch.
BOOL CQuotePaneWnd::RestoreSavedSort() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return FALSE;
  const int column = settings->GetSortColumn();
  if (column < 0 || !IsFieldShown(column, TRUE)) return FALSE;
  CUIntArray* inList = settings->GetSortIdxInList();
  if (!inList || inList->GetSize() == 0 || inList->GetSize() != m_nRowCount) return FALSE;
  std::vector<int> positions;
  for (int i = 0; i < inList->GetSize(); ++i) positions.push_back(static_cast<int>(inList->GetAt(i)));
  if (!ApplySavedRowOrder(m_rows, positions)) return FALSE;
  m_nSortKey = column;
  m_nSortState = settings->GetAscending();
  return TRUE;
}

// Stores the current order for RestoreSavedSort. Unsorted, both arrays are saved empty, and a
// later restore declines an empty order.
void CQuotePaneWnd::SaveOrder() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  CUIntArray inList, stockIndex;
  if (m_nSortState != 0) {
    std::vector<int> a, b;
    SaveRowOrder(m_rows, a, b);
    for (size_t i = 0; i < a.size(); ++i) {
      inList.Add(static_cast<UINT>(a[i]));
      stockIndex.Add(static_cast<UINT>(b[i]));
    }
  }
  settings->SetSortIdxInList(inList);
  settings->SetSortIdx(stockIndex);
}

void CQuotePaneWnd::RebuildRows(BOOL keepOrder) {
  m_rows.clear();
  BuildRows();
  // The count includes the sub-title rows and must be set before RestoreSavedSort, which compares
  // the saved order's size with it.
  m_nRowCount = static_cast<int>(m_rows.size());
  const BOOL restored = keepOrder && RestoreSavedSort();
  // Three cases: a sort without a usable saved order is computed, an unsorted list is put in list
  // order, and a restored order is left as it is. The active symbol's row is looked up after the
  // restoring steps, as its row number depends on them; SortRows then carries the cursor along.
  if (m_nSortState != 0 && !restored) {
    RestoreListOrder();
    SelectActiveSymbolRow();
    if (!keepOrder || m_nSortKey >= 0) SortRows(m_nSortKey);
  } else if (m_nSortState == 0) {
    RestoreListOrder();
    SelectActiveSymbolRow();
  } else {
    SelectActiveSymbolRow();
  }
  PassRowsToGrids();
}

// To be called whenever m_rows was rebuilt or reordered, so that the grids and the pane agree on
// what a row number means.
void CQuotePaneWnd::PassRowsToGrids() {
  for (CQuoteGridWnd* grid : m_grids) {
    grid->SetRows(m_rows, GetShownRowCount());
    grid->SetRowCount(GetShownRowCount());
    grid->SetShowGroupRows(m_bShowSubTitle);
  }
}

// The result is -1 unless a symbol is found. The comparison respects case, and a sub-title whose
// text happens to equal the symbol is passed over. The number is a row of m_rows and no stock
// index.
BOOL CQuotePaneWnd::FindSymbolRow(const char* symbol, int* row) const {
  *row = -1;
  if (!symbol || !*symbol) return FALSE;
  for (int i = 0; i < m_nRowCount && i < static_cast<int>(m_rows.size()); ++i)
    if (m_rows[static_cast<size_t>(i)].strSymbol.Compare(symbol) == 0 && !m_rows[static_cast<size_t>(i)].IsGroupRow()) {
      *row = i;
      return TRUE;
    }
  return FALSE;
}

BOOL CQuotePaneWnd::ListHasSymbol(const CString& symbol) const {
  // This is the test the signals object calls back with. The pointer is checked inside the lock,
  // because ReleaseStockList may set it to null.
  CReadWriteLockScope lock(&m_lockStockList, TRUE);
  return m_pStockList && m_pStockList->ContainsSymbol(symbol);
}

// Looks through all title levels, so a column on a level not shown at the moment still counts.
// With clearSort a miss also drops the sort in the pane and in the settings, which keeps a list
// from staying sorted by a column nobody can see.
BOOL CQuotePaneWnd::IsFieldShown(int field, BOOL clearSort) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (m_pTitle && settings) {
    for (int level = 0; level < std::max(1, m_pTitle->GetLevelCount()); ++level)
      for (int c = 0; c < m_pTitle->GetCount(); ++c)
        if (m_pTitle->GetFieldAt(level, c) == field) return TRUE;
  }
  if (clearSort) {
    m_nSortKey = -1;
    m_nSortState = 0;
    if (settings) settings->SetSort(-1, 0);
  }
  return FALSE;
}

// ---- Sorting -------------------------------------------------------------------------------

void CQuotePaneWnd::SortBy(int field, BOOL toggle) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || !m_pStockList) return;
  // Kept for a cancel: OnBackFillDone puts this column and state back when the progress dialog is
  // given up.
  m_nPrevSortKey = m_nSortKey;
  m_nPrevSortState = m_nSortState;
  if (toggle) m_nSortState = NextSortState(m_nSortState, field == m_nSortKey);
  m_nSortKey = field;
  CString request;
  for (const CQuoteRow& row : m_rows) {
    if (!IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) continue;
    request += row.strSymbol;
    request += ",";
  }
  // A fill still running for an earlier click is aborted first; otherwise its last step could set
  // off a sort for the wrong column.
  if (m_hBackFill) HalpBackProcAbort(m_hBackFill);
  m_hBackFill = 0;
  s_nBackFillState = kBackFillIdle;
  s_bSortPending = false;
  // Sorting off, an empty list or a refused request needs no data, so the rows are arranged at
  // once. In the other case the rows stay as they are until OnBackFillProgress reports the end of
  // the fill.
  if (m_nSortState == 0 || request.IsEmpty() || !HalpBackProcAllItems(request, &m_hBackFill)) {
    m_hBackFill = 0;
    SortRows(m_nSortKey);
    RepaintGrids(FALSE);
  }
}

// The record holds the total at byte 0, the number done at 4, the fill's handle at 8 and a
// finished flag at 12. Steps of another handle are dropped, which covers fills aborted in the
// meantime and those of other panes.
void CQuotePaneWnd::OnBackFillProgress(const HalpNotifyRecord* data) {
  if (!data || !m_hBackFill || data->GetInt32(8) != m_hBackFill) return;
  const int total = data->GetInt32(0), done = data->GetInt32(4);
  const bool finished = data->GetInt32(12) != 0;
  // Only a fill of 100 or more items gets a progress dialog: 99 items wait silently for the
  // finished flag.
  if (total > 99) {
    if (finished && s_nBackFillState == kBackFillDialogShown) {
      if (m_pBackFillDlg) m_pBackFillDlg->CloseWithOK(TRUE);
      s_bSortPending = true;
    } else {
      if (!finished && s_nBackFillState == kBackFillIdle && m_pBackFillDlg) {
        // The dialog runs its own loop: the further steps arrive while it is open.
        s_nBackFillState = kBackFillDialogShown;
        m_pBackFillDlg->SetTotal(total);
        m_pBackFillDlg->DoModal();
      }
      if (m_pBackFillDlg) {
        m_pBackFillDlg->SetTotal(total);
        m_pBackFillDlg->UpdateProgress(done);
      }
    }
  } else if (finished) {
    s_bSortPending = true;
  }
  // The flag is cleared before the sort, so a step handled later does not sort a second time.
  // OnBackFillDone can set it as well.
  if (s_bSortPending) {
    s_bSortPending = false;
    m_hBackFill = 0;
    SortRows(m_nSortKey);
    RepaintGrids(FALSE);
  }
}

// Takes the outcome of the progress dialog. With 1 it just sets the flag that the next progress
// step reads; with 2 the fill is aborted and the sort from before the click returns.
LRESULT CQuotePaneWnd::OnBackFillDone(WPARAM wParam, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  s_nBackFillState = kBackFillIdle;
  if (wParam == 1) s_bSortPending = true;
  if (wParam == 2 && settings) {
    s_nBackFillState = kBackFillDialogShown;
    // Cancelled: the previous column and state come back.
    if (m_hBackFill) HalpBackProcAbort(m_hBackFill);
    m_hBackFill = 0;
    // The column and state of before the click, whichever column was clicked.
    m_nSortKey = m_nPrevSortKey;
    m_nSortState = m_nPrevSortState;
    settings->SetSort(m_nSortKey, m_nSortState);
    RepaintGrids(FALSE);
  }
  return 0;
}

// Gives the number a row sorts by, or kNoSortValue when there is none. The field read may differ
// from the field shown, as SortSourceField decides by symbol type.
double CQuotePaneWnd::NumericSortValue(CStockKey* key, int field) {
  CString text;
  if (field == 158) {
    // Turnover, on one scale for every symbol type.
    double turnover = 0;
    if (!key->GetStockValue(turnover)) return kNoSortValue;
    // The factor depends on the symbol type and field 128, so amounts kept in different units can
    // be compared.
    return TurnoverSortFactor(key->GetSymbolType(), static_cast<int>(key->GetField(128))) * turnover;
  }
  const int source = SortSourceField(field, key->GetSymbolType(), key->GetSubType(), IsSpecialQuoteSymbol(key) != FALSE);
  if (source == 0) return kNoSortValue;
  // A price change ratio needs a price.
  if (field == 80 && key->GetField(47) <= 0) return kNoSortValue;
  // The real value orders symbols of different decimal scales correctly.
  const double v = key->GetDoubleFieldString(source, text);
  // A missing value is shown as "--"; testing the text keeps such a row from sorting like a real
  // 0.
  return text == "--" ? kNoSortValue : v;
}

// Fills one of two keys for each row: strText for text columns and dSortValue for the others.
// SortRows picks the comparison with IsTextSortColumn, so both must agree on which columns are
// text.
void CQuotePaneWnd::ComputeSortKeys(int field) {
  const bool text = IsTextSortColumn(field);
  const int listCount = static_cast<int>(m_listSymbols.size());
  for (CQuoteRow& row : m_rows) {
    if (row.IsGroupRow()) {
      row.dSortValue = kNoSortValue;
      continue;
    }
    // Set before the branches, so a row that leaves early counts as having no value and does not
    // keep the key of an earlier sort.
    row.dSortValue = kNoSortValue;
    CStockKey* key = IsSymbolRow(row, listCount) ? m_poolKeys.GetPoolStockKey(row.strSymbol) : nullptr;
    if (!key) {
      row.strText = "--";
      continue;
    }
    CString value;
    if (field == kMessageFieldId) {
      int color = 0;
      row.strText = m_signals && m_signals->GetMessageText(row.strSymbol, value, color) ? value : CString("--");
    } else if (text) {
      if (field == 81)
        key->GetCurrency(value);
      else
        key->GetFieldString(field, value, 0);
      row.strText = value;
    } else if ((field >= 137 && field <= 144) || (field >= 265 && field <= 271)) {
      row.dSortValue = UnderlyingSortValue(key, field);
    } else if (field == 253) {
      // The price-range bar sorts by the price's distance from the open, for rows it shows.
      CString price, open;
      if (!m_cues.PriceRanges().count(row.nStockIndex) || key->GetField(48) == QUOTE_NOVALUE ||
          key->GetField(7) == QUOTE_NOVALUE)
        continue;
      // Rounding to four decimals removes floating-point noise: 12.3 - 12.1 comes out slightly off
      // 0.2, and as "0.2000" it equals another row's 0.2.
      const double d = key->GetDoubleFieldString(48, price) - key->GetDoubleFieldString(7, open);
      char text[64];
      std::snprintf(text, sizeof text, "%.4f", d);
      row.dSortValue = std::atof(text);
    } else {
      row.dSortValue = NumericSortValue(key, field);
    }
  }
}

// Gets the value from the calculation that fits the symbol: field 141 and symbols of type 1 with
// subtype 2 go through the warrant call, types 9 and 10 through the option call. Other symbols
// have no value in these columns. The underlying key may be NULL here.
double CQuotePaneWnd::UnderlyingSortValue(CStockKey* key, int field) {
  CStockKey* spot = UnderlyingKeyOf(key);
  CString spotID, text;
  key->GetSpotID(spotID);
  const int type = key->GetSymbolType();
  double v;
  if (field == 141 || (type == 1 && key->GetSubType() == 2))
    v = key->GetWarrantFieldString(field, spot, UnderlyingValue(spotID), text, 0);
  else if (type == 9 || type == 10)
    v = key->GetOptFieldString(field, spot, UnderlyingValue(spotID), text, 0);
  else
    return kNoSortValue;
  return text == "--" ? kNoSortValue : v;
}

// Sorts the rows and brings everything that depends on row numbers along: saved order, cursor,
// grids, screen start and subscription. State 0 returns to the list order. It sorts with the data
// at hand; SortBy is what asks for missing data first.
void CQuotePaneWnd::SortRows(int field) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || !m_pStockList) return;
  m_nPrevSortKey = m_nSortKey;
  m_nRowCount = static_cast<int>(m_rows.size());
  // Every row's quote is wanted for its key; the window shrinks back afterwards.
  CString all;
  for (const CQuoteRow& row : m_rows)
    if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) {
      all += row.strSymbol;
      all += ",";
    }
  if (m_nSortState != 0 && field >= 0) {
    if (m_hQuoteList)
      m_poolKeys.UpdateQuoteListWithData(m_hQuoteList, all, 1, 0);
    else
      m_hQuoteList = m_poolKeys.AddQuoteListWithData(all, 1, 0, 1);
    // The warrant columns of every row want their underlyings too, the price-range column
    // every row's snapshot.
    BuildUnderlyingPool(FALSE);
    LoadUnderlyingValues();
    // ComputeSortKeys leaves a row without a price range out, so the snapshots have to be loaded
    // before it runs.
    if (field == 253) {
      std::vector<int> indexes;
      for (const CQuoteRow& row : m_rows)
        if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size()))) indexes.push_back(row.nStockIndex);
      m_cues.LoadPriceSnapshots(indexes, [this](int i) {
        return i >= 0 && i < static_cast<int>(m_listSymbols.size())
                   ? m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(i)])
                   : nullptr;
      });
    }
    ComputeSortKeys(field);
  }
  // The cursor is remembered by its place in the list, not by row number, and looked up again
  // after the sort. So it stays on the same symbol wherever that symbol moves.
  int cursorPos = -1;
  if (m_nCurRow >= 0 && m_nCurRow < m_nRowCount) cursorPos = m_rows[static_cast<size_t>(m_nCurRow)].nListPos;
  // Each sort starts from the list order, so the result does not depend on how the rows were
  // sorted before.
  RestoreListOrder();
  if (m_nSortState != 0 && field >= 0)
    SortSegments(m_rows, GetShownRowCount(), m_nSortState == 1, IsTextSortColumn(field) ? kByText : kByValue);
  SaveOrder();
  for (int i = 0; i < m_nRowCount; ++i)
    if (m_rows[static_cast<size_t>(i)].nListPos == cursorPos) m_nCurRow = i;
  // An unsorted list keeps no column; the key is dropped after the keys and rows have been dealt
  // with, and before it is saved.
  if (m_nSortState == 0) m_nSortKey = -1;
  settings->SetSort(m_nSortKey, m_nSortState);
  PassRowsToGrids();
  for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(m_nSortState);
  // The screen page can be worked out once the pane has a size. Before that just the subscription
  // is renewed, and the later layout does the rest.
  if (m_cyClient > 0) {
    CScreenGeometry geo = Geometry();
    // Shows the page that holds the cursor: with 20 rows to a screen, page 2 starts at row 40. A
    // negative page falls back to the first.
    const int page = geo.ScreenPage(m_nCurRow);
    settings->SetScreenStart(geo.ClampStart(page < 0 ? 0 : page * geo.RowsPerScreen()));
    m_nCurGrid = geo.CursorGrid(GetScreenStart(), m_nCurRow);
    SubscribeVisibleRows(GetScreenStart(), FALSE);
    SetGridTopRows();
    UpdateScrollBar();
    MarkModified(2);
  } else {
    SubscribeVisibleRows(GetScreenStart(), FALSE);
  }
}

// Takes over the sort that OnSyncList received as text: column, state, row order, screen start and
// symbol. If nothing in it differs from the pane's own sort, the pane is left untouched.
void CQuotePaneWnd::ApplySortText(const CString& text) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  CSortText sort = ParseSortText(text);
  std::vector<int> saved;
  for (int i = 0; i < settings->GetSortIdxInList()->GetSize(); ++i)
    saved.push_back(static_cast<int>(settings->GetSortIdxInList()->GetAt(i)));
  if ((sort.positions.empty() || sort.positions == saved) && sort.nState == m_nSortState && sort.nColumn == m_nSortKey)
    return;
  // The saved positions refer to places in the list, so the rows go back to list order before the
  // new order is applied.
  RestoreListOrder();
  if (!sort.positions.empty() && !ApplySavedRowOrder(m_rows, sort.positions)) return;
  m_nSortState = sort.nState;
  m_nSortKey = sort.nColumn;
  settings->SetSort(m_nSortKey, m_nSortState);
  settings->SetScreenStart(std::max(sort.nScreenStart, 0));
  SaveOrder();
  CString active;
  settings->GetSymbolID(&active);
  if (!sort.strSymbol.IsEmpty() && sort.strSymbol.CompareNoCase(active) != 0)
    settings->SetSymbolID(sort.strSymbol, TRUE, FALSE);
  SelectActiveSymbolRow();
  // Nothing is subscribed here; the flag is read when the pane is next shown.
  m_bResubscribe = true;
  PassRowsToGrids();
  for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(m_nSortState);
  SetGridTopRows();
  UpdateScrollBar();
}

// ---- Cursor --------------------------------------------------------------------------------

bool CQuotePaneWnd::IsSymbolRowAt(int row) const {
  // The bounds are tested first, so callers may ask about -1 or a row past the end.
  return row >= 0 && row < static_cast<int>(m_rows.size()) &&
         IsSymbolRow(m_rows[static_cast<size_t>(row)], static_cast<int>(m_listSymbols.size()));
}

// Skips sub-titles in the given direction and returns the cursor's own row when no symbol follows;
// callers detect the end by that. With rows title, A, title, B and the cursor on A (row 1),
// forward gives 3 and backward gives 1.
int CQuotePaneWnd::NextSymbolRow(BOOL forward) const {
  for (int r = m_nCurRow + (forward ? 1 : -1); r >= 0 && r < m_nRowCount; r += forward ? 1 : -1)
    if (IsSymbolRowAt(r)) return r;
  return m_nCurRow;
}

// Brings the cursor into the shown rows and off a sub-title, first in the direction of travel and
// then the other way. From a title in row 0 moving up, the first search finds nothing and the
// second lands on row 1. An empty list leaves the cursor unchanged.
void CQuotePaneWnd::ClampCursor(BOOL forward) {
  if (m_rows.empty() || m_listSymbols.empty()) return;
  const int last = GetLastRow();
  m_nCurRow = std::clamp(m_nCurRow, 0, last);
  if (!IsSymbolRowAt(m_nCurRow)) m_nCurRow = NextSymbolRow(forward);
  if (!IsSymbolRowAt(m_nCurRow)) m_nCurRow = NextSymbolRow(!forward);
}

// Leaves the cursor alone when the active symbol is not in the list; PlaceCursorOnActiveSymbol is
// the method that picks a replacement.
void CQuotePaneWnd::SelectActiveSymbolRow() {
  CQuoteModeData* settings = GetQuoteModeData();
  CString active;
  int row = -1;
  if (settings && settings->GetSymbolID(&active) && FindSymbolRow(active, &row)) {
    m_nCurRow = m_nPrevRow = row;
    m_nCurGrid = Geometry().CursorGrid(GetScreenStart(), m_nCurRow);
  }
}

// Puts the cursor on the active symbol. If the list does not hold it, the first symbol becomes the
// active one and the screen goes to the top; for an empty list the active symbol becomes empty.
void CQuotePaneWnd::PlaceCursorOnActiveSymbol() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return;
  CString active;
  settings->GetSymbolID(&active);
  if (!active.IsEmpty()) {
    int row = -1;
    if (FindSymbolRow(active, &row)) {
      const BOOL forward = row >= m_nCurRow;
      m_nCurRow = m_nPrevRow = row;
      ClampCursor(forward);
    } else {
      m_nCurRow = m_nPrevRow = m_nCurGrid = 0;
      ClampCursor(TRUE);
      if (!(m_nCurRow < m_nRowCount && !IsSymbolRowAt(m_nCurRow))) {
        CString symbol = m_nCurRow < m_nRowCount ? m_rows[static_cast<size_t>(m_nCurRow)].strSymbol : CString();
        settings->SetSymbolID(symbol, TRUE, TRUE);
        settings->SetScreenStart(0);
      }
    }
  }
  // Clamped at the end, because the saved start may come from a longer list or a smaller window.
  settings->SetScreenStart(Geometry().ClampStart(settings->GetScreenStart()));
}

// Sets the symbol only when it differs, so moving within the same row causes no needless change in
// the settings.
void CQuotePaneWnd::SyncActiveSymbol(int row) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !IsSymbolRowAt(row)) return;
  CString active;
  settings->GetSymbolID(&active);
  const CString& symbol = m_rows[static_cast<size_t>(row)].strSymbol;
  if (symbol != active) settings->SetSymbolID(symbol, TRUE, FALSE);
}

void CQuotePaneWnd::MarkModified(int level) {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(level, TRUE, FALSE);
}

// To be called after m_nCurRow was changed. It moves the cursor off a sub-title in the direction
// of the move, makes the symbol there the active one and, if asked, marks the page modified and
// links the symbol to the page. m_nPrevRow must still hold the old row, as the direction comes
// from it.
void CQuotePaneWnd::OnCursorMoved(BOOL markModified, BOOL linkPage) {
  ClampCursor(m_nCurRow >= m_nPrevRow);
  if (m_nPrevRow >= 0 && m_nPrevRow < m_nRowCount && !IsSymbolRowAt(m_nPrevRow)) m_nPrevRow = m_nCurRow;
  SyncActiveSymbol(m_nCurRow);
  if (markModified) MarkModified(1);
  CQuoteModeData* settings = GetQuoteModeData();
  // The page's linked panes take the active symbol.
  if (linkPage && settings && settings->GetShowCursor() == 0) LinkSymbolToPage(CString());
}

void CQuotePaneWnd::ShowCursorInGrids() {
  const int lines = GetLines();
  const int start = GetScreenStart();
  m_nCurGrid = Geometry().CursorGrid(start, m_nCurRow);
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g) {
    CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
    if (g == m_nCurGrid) {
      grid->SetCursorMark(1);
      grid->SetCursorRow(std::max(0, m_nCurRow - g * lines - start));
    } else {
      grid->SetCursorMark(0);
      grid->Invalidate(FALSE);
    }
  }
}

// A cursor already on screen just has its mark redrawn. With start 40 and 20 rows to a screen, row
// 39 scrolls to start 39 and row 60 to start 41, while a jump to a row on page 4 scrolls to 80.
void CQuotePaneWnd::ScrollCursorIntoView() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  CScreenGeometry geo = Geometry();
  const int old = GetScreenStart();
  if (geo.CursorGrid(old, m_nCurRow) >= 0) {
    ShowCursorInGrids();
    return;
  }
  // Moving by one row scrolls by one row; a jump shows the cursor's screen page.
  int start;
  if (m_nCurRow == old - 1)
    start = m_nCurRow;
  else if (m_nCurRow == old + geo.RowsPerScreen())
    start = old + 1;
  else
    start = std::max(geo.ScreenPage(m_nCurRow), 0) * geo.RowsPerScreen();
  ScrollTo(start);
}

// ---- Geometry ------------------------------------------------------------------------------

int CQuotePaneWnd::GetScreenStart() {
  CQuoteModeData* settings = GetQuoteModeData();
  return settings ? settings->GetScreenStart() : 0;
}

// Works out how many rows one grid shows. A negative height stands for the current client area
// without the title band; Layout passes the height it is about to use. With 600 pixels and 2 grid
// rows, each grid is asked about 300 - 2 = 298. The result is 0 without grids, settings or room.
int CQuotePaneWnd::GetLines(int gridAreaHeight) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (m_grids.empty() || !settings) return 0;
  if (gridAreaHeight < 0) gridAreaHeight = m_cyClient - GetTitleBandHeight();
  const int rows = std::max(1, settings->GetRow());
  if (gridAreaHeight / rows - 2 <= 0) return 0;
  return m_grids[0]->GetVisibleRowCount(gridAreaHeight / rows - 2);
}

// A snapshot of the current numbers, not a live view: after a change of size, grids or rows it has
// to be taken again.
CScreenGeometry CQuotePaneWnd::Geometry(int gridAreaHeight) {
  CScreenGeometry geo;
  geo.nLines = GetLines(gridAreaHeight);
  geo.nGrids = std::max(1, static_cast<int>(m_grids.size()));
  geo.nRowCount = GetShownRowCount();
  return geo;
}

int CQuotePaneWnd::GetRowsPerScreen() { return Geometry().RowsPerScreen(); }

// Gives 0 for an empty list as well, so code that goes on to read the row must check for rows
// itself.
int CQuotePaneWnd::GetLastRow() const { return std::max(GetShownRowCount() - 1, 0); }

// The band is as high as the title font plus 4 or the combo box, whichever is more. It is 0 when
// the title is switched off or the list is of the base-attribute type, and the grids then start at
// the top.
int CQuotePaneWnd::GetTitleBandHeight() {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitleFont || !settings->GetShowTitle()) return 0;
  CListID* id = settings->GetListID(FALSE);
  if (id && id->GetType() == LISTID_BASEATTR) return 0;
  int h = 0;
  if (m_cbGroup.m_hWnd) {
    CRect rc;
    m_cbGroup.GetWindowRect(&rc);
    h = rc.Height();
  }
  return std::max(m_pTitleFont->GetHeight() + 4, h);
}

// Reads the screen start from the settings, so that must be stored before the call. A grid whose
// first row is already right is not set again.
void CQuotePaneWnd::SetGridTopRows() {
  const int lines = GetLines();
  const int start = GetScreenStart();
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g) {
    CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
    if (grid->GetFirstRow() != start + g * lines) grid->SetFirstRow(start + g * lines);
  }
  ShowCursorInGrids();
}

// The range goes to the last row and the page is one screen, so Windows stops the thumb where the
// last screen is full: 100 rows with 20 on screen end at position 80.
void CQuotePaneWnd::UpdateScrollBar() {
  if (!m_scrollBar.m_hWnd) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  si.nMin = 0;
  si.nMax = GetLastRow();
  si.nPage = static_cast<UINT>(std::max(GetRowsPerScreen(), 0));
  si.nPos = GetScreenStart();
  m_scrollBar.SetScrollInfo(&si, TRUE);
}

// The common way to a new screen start. The clamped value is stored first because the grids and
// the scroll bar read it back from the settings; a new subscription is made only if the start
// really moved.
void CQuotePaneWnd::ScrollTo(int start) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  CScreenGeometry geo = Geometry();
  start = geo.ClampStart(start);
  const bool moved = start != settings->GetScreenStart();
  settings->SetScreenStart(start);
  SetGridTopRows();
  UpdateScrollBar();
  if (moved) SubscribeVisibleRows(start, FALSE);
  RepaintGrids(FALSE);
}

// Places everything for a given client size: title band, combo boxes, links, right-edge strip and
// grids. The strip's parts depend on whether rows and columns overflow, and the grids get what
// remains. With full the window of rows is subscribed again, as another height shows another
// number of rows.
void CQuotePaneWnd::Layout(int cx, int cy, BOOL full) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || cx <= 0 || cy <= 0) return;
  const int band = GetTitleBandHeight();
  CListID* id = settings->GetListID(FALSE);
  const bool showCombos = settings->GetShowTitle() && !(id && id->GetType() == LISTID_BASEATTR);
  if (m_cbGroup.m_hWnd) {
    // The group-type box appears when there are group types and at least one group is selected;
    // without it the list box moves to the left edge.
    const bool groups = m_cbGroupType.GetCount() > 0 && settings->GetSelectedGroup()->GetSize() > 0;
    if (groups) {
      // The height given to a drop-down box includes its opened list, hence seven times the band.
      m_cbGroupType.MoveWindow(0, 0, kComboWidth, 7 * band, FALSE);
      m_cbGroup.MoveWindow(kComboWidth + 6, 0, kComboWidth, 7 * band, FALSE);
    } else {
      m_cbGroupType.MoveWindow(0, 0, 0, 0, FALSE);
      m_cbGroup.MoveWindow(0, 0, kComboWidth, 7 * band, FALSE);
    }
    m_cbGroupType.ShowWindow(showCombos && groups ? SW_SHOW : SW_HIDE);
    m_cbGroup.ShowWindow(showCombos ? SW_SHOW : SW_HIDE);
  }
  // The links at the right of the band.
  m_rcEditListLink.SetRectEmpty();
  m_rcEditTitleLink.SetRectEmpty();
  if (m_pTextFont && band > 0) {
    CClientDC dc(this);
    const CString title = LoadText(IDS_QUOTE_EDIT_TITLE), list = LoadText(IDS_QUOTE_EDIT_LIST);
    const int wt = m_pTextFont->CalcTextSizeCached(&dc, title).cx;
    const int wl = m_pTextFont->CalcTextSizeCached(&dc, list).cx;
    // Laid out from the right with gaps of 6: at width 400 with texts of 50 and 40 pixels, the
    // title link spans 344 to 394 and the list link 298 to 338.
    m_rcEditTitleLink.SetRect(cx - 6 - wt, 0, cx - 6, band);
    m_rcEditListLink.SetRect(m_rcEditTitleLink.left - 6 - wl, 0, m_rcEditTitleLink.left - 6, band);
  }
  RECT band_rc{0, 0, cx, band};
  InvalidateRect(&band_rc, FALSE);

  const int areaTop = band;
  int areaHeight = cy - band;
  int areaWidth = cx;
  if (m_pTitle) {
    CScreenGeometry geo = Geometry(areaHeight);
    // A pane made while its main frame is being made has no lines yet: it tries again shortly
    // (a few times: a pane outside any frame never gets lines).
    if (geo.nLines == 0 && !m_grids.empty() && m_nRelayoutTries < 20 && !m_bRelayoutPosted) {
      m_bRelayoutPosted = true;
      ++m_nRelayoutTries;
      PostMessage(WM_QUOTE_RELAYOUT);
    }
    // When all rows fit, the list must begin at its first row; a start kept from a smaller window
    // would leave rows hidden without a scroll bar to reach them.
    if (geo.nLines > 0 && !geo.RowsOverflow()) settings->SetScreenStart(0);
    settings->SetScreenStart(geo.ClampStart(settings->GetScreenStart()));
    m_nCurGrid = geo.CursorGrid(settings->GetScreenStart(), m_nCurRow);
    // The column buttons at the top of the right edge, half a header each.
    const bool columns = ColumnsOverflow(cx);
    const int header = columns && !m_grids.empty() ? m_grids[0]->GetHeaderHeight() : 0;
    if (columns) {
      m_btnColLeft.MoveWindow(cx - kScrollWidth, areaTop, kScrollWidth, header / 2, FALSE);
      m_btnColRight.MoveWindow(cx - kScrollWidth, areaTop + header / 2, kScrollWidth, header / 2, FALSE);
    }
    m_btnColLeft.ShowWindow(columns ? SW_SHOW : SW_HIDE);
    m_btnColRight.ShowWindow(columns ? SW_SHOW : SW_HIDE);
    const bool partial = WantsPartialSortButton();
    if (geo.RowsOverflow()) {
      areaWidth -= kScrollWidth;
      // What the column buttons above and the square buttons below leave over: 500 - 24 - 16 - 16
      // = 444 with a header of 24 and the partial-sort button shown.
      const int scrollHeight = areaHeight - header - kScrollWidth - (partial ? kScrollWidth : 0);
      m_scrollBar.MoveWindow(areaWidth, areaTop + header, kScrollWidth, std::max(scrollHeight, 0), FALSE);
      m_btnCycle.MoveWindow(areaWidth, areaTop + areaHeight - kScrollWidth, kScrollWidth, kScrollWidth, FALSE);
      if (partial)
        m_btnPartialSort.MoveWindow(areaWidth, areaTop + areaHeight - 2 * kScrollWidth, kScrollWidth, kScrollWidth, FALSE);
      // With no height left for the bar, the bar and the buttons under it are hidden together.
      const bool shown = scrollHeight > 0;
      m_scrollBar.ShowWindow(shown ? SW_SHOW : SW_HIDE);
      m_btnCycle.ShowWindow(shown ? SW_SHOW : SW_HIDE);
      m_btnPartialSort.ShowWindow(shown && partial ? SW_SHOW : SW_HIDE);
      UpdateScrollBar();
    } else {
      m_scrollBar.ShowWindow(SW_HIDE);
      m_btnCycle.ShowWindow(SW_HIDE);
      // Even without a scroll bar the strip is kept free when a button needs it, so that no grid
      // lies under the button.
      if (columns || partial) areaWidth -= kScrollWidth;
      if (partial) m_btnPartialSort.MoveWindow(cx - kScrollWidth, areaTop + header, kScrollWidth, kScrollWidth, FALSE);
      m_btnPartialSort.ShowWindow(partial ? SW_SHOW : SW_HIDE);
    }
  }
  if (full) SubscribeVisibleRows(GetScreenStart(), FALSE);
  // Called for its side effect: a sort by a column the title no longer has is dropped.
  if (settings->GetSortColumn() >= 0) IsFieldShown(settings->GetSortColumn(), TRUE);

  // Without widths the columns fit what they show, and keep fitting as values arrive.
  CUIntArray* widths = settings->GetColumnWidths();
  // A first or last width of 0 counts as having no widths at all, as does an empty array.
  const bool noWidths = !widths || widths->GetSize() == 0 || widths->GetAt(0) == 0 ||
                        widths->GetAt(widths->GetSize() - 1) == 0;
  if (noWidths) {
    settings->SetAutoWidthPending(1);
    SetTimer(kQuoteFitTimer, 3000, nullptr);
  }
  // The grids get their places before the forced fit and their top rows after it, so both work
  // with the new grid size.
  PlaceQuoteGrids(m_grids, QuoteGridShapeOf(settings), areaWidth, areaHeight, areaTop);
  for (CQuoteGridWnd* grid : m_grids) grid->ShowWindow(SW_SHOW);
  if (noWidths) FitColumns(true);
  SetGridTopRows();
}

// Tells whether the saved widths exceed one grid's room. At 1000 pixels with 2 grid columns the
// room is 500 - 18 = 482, or 498 when no scroll bar is needed. The sum stops at the first column
// that goes over.
bool CQuotePaneWnd::ColumnsOverflow(int width) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle) return false;
  int room = width / std::max(1, settings->GetColumn()) - 18;
  if (!Geometry().RowsOverflow()) room += 16;
  CUIntArray* widths = settings->GetColumnWidths();
  int sum = 0;
  for (int i = 0; widths && i < widths->GetSize(); ++i)
    if ((sum += static_cast<int>(widths->GetAt(i))) > room) return true;
  return false;
}

// Sorting within sections makes sense just where sections are shown and exist, and the button is
// offered for default and user lists.
bool CQuotePaneWnd::WantsPartialSortButton() {
  const int type = CurrentListID().GetType();
  return m_bShowSubTitle && (type == LISTID_DEFAULT || type == LISTID_USER) && m_nGroupRowCount > 0;
}

void CQuotePaneWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item) {
  if (!item) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  CRect rc(item->rcItem);
  const COLORREF back = m_pColorScheme ? m_pColorScheme->GetColor(kBandBack) : RGB(0, 0, 0);
  const COLORREF fore = m_pColorScheme ? m_pColorScheme->GetColor(kBandText) : RGB(255, 255, 255);
  const bool enabled = (item->itemState & ODS_DISABLED) == 0;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&rc, back);
  dc->Draw3dRect(&rc, pressed ? RGB(64, 64, 64) : RGB(192, 192, 192), pressed ? RGB(192, 192, 192) : RGB(64, 64, 64));
  CQuoteModeData* settings = GetQuoteModeData();
  // Keeps the low 16 bits of the control id, so a constant compared with it must fit in them or be
  // masked the same way.
  const UINT id = static_cast<UINT>(nIDCtl) & 0xFFFF;
  // Checked look: cycling on, or the partial-sort button while the whole list is sorted.
  const bool checked = (id == IDC_QUOTE_CYCLE && settings && settings->GetCycleMode()) ||
                       (id == (IDC_QUOTE_PARTIAL_SORT & 0xFFFF) && !m_bPartialSort);
  if (checked) dc->FillSolidRect(rc.left + 2, rc.top + 2, rc.Width() - 4, rc.Height() - 4, RGB(96, 96, 160));
  CBrush brush(enabled ? fore : RGB(128, 128, 128));
  CPen pen(PS_SOLID, 1, enabled ? fore : RGB(128, 128, 128));
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
  // A quarter of the shorter side and at least 2, so the sign stays visible on a tiny button: 16
  // pixels give 4.
  const int r = std::max(2, std::min(rc.Width(), rc.Height()) / 4);
  if (id == IDC_QUOTE_COLUMN_BACK || id == IDC_QUOTE_COLUMN_FORWARD) {
    const int d = id == IDC_QUOTE_COLUMN_BACK ? -1 : 1;
    // The tip lies on the side d points to, and the two other corners on the opposite side, so one
    // formula serves both arrows.
    POINT arrow[3] = {{cx + d * r, cy}, {cx - d * r, cy - r}, {cx - d * r, cy + r}};
    dc->Polygon(arrow, 3);
  } else if (id == IDC_QUOTE_CYCLE) {
    // A ring with an arrow head: pages come round.
    dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
    dc->SelectObject(&brush);
    POINT head[3] = {{cx + r - 2, cy - 1}, {cx + r + 2, cy - 1}, {cx + r, cy + 2}};
    dc->Polygon(head, 3);
  } else {
    // Three bars of falling length: sorted rows.
    for (int i = 0; i < 3; ++i) dc->FillSolidRect(cx - r, cy - r + i * r, 2 * r - i * r / 2 * 2, std::max(1, r / 2), enabled ? fore : RGB(128, 128, 128));
  }
  // The old objects are selected back before the local pen and brush are destroyed; a device
  // context must not be left holding them.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// The size is stored even while the pane is not ready, so that a later layout can use it. A
// minimised or empty window keeps the last real size.
void CQuotePaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  m_cxClient = cx;
  m_cyClient = cy;
  if (IsReady()) Layout(cx, cy, TRUE);
}

// Turns the scroll-bar code into a target start and goes there; cycle mode is passed along because
// it affects the target. A target outside the rows is ignored. The cursor keeps its row and can
// leave the screen.
void CQuotePaneWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  m_nPrevRow = m_nCurRow;
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return;
  int code = -1;
  switch (nSBCode) {
    case SB_LINEUP: code = kLineUp; break;
    case SB_LINEDOWN: code = kLineDown; break;
    case SB_PAGEUP: code = kPageUp; break;
    case SB_PAGEDOWN: code = kPageDown; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: code = kThumbPosition; break;
    default: return;
  }
  const int start =
      ScrollTarget(Geometry(), settings->GetScreenStart(), code, static_cast<int>(nPos), settings->GetCycleMode() != 0);
  if (start >= 0 && start <= GetLastRow()) ScrollTo(start);
  OnCursorMoved(FALSE);
}

// Reacts to whole notches only: a delta of 120 or -240 scrolls one page, while 60 is left to
// others by returning FALSE. The scroll goes through WM_VSCROLL, so wheel and scroll bar behave
// alike.
BOOL CQuotePaneWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (!Geometry().RowsOverflow() || zDelta == 0 || zDelta % WHEEL_DELTA != 0) return FALSE;
  SendMessage(WM_VSCROLL, zDelta < 0 ? SB_PAGEDOWN : SB_PAGEUP, reinterpret_cast<LPARAM>(m_scrollBar.m_hWnd));
  return TRUE;
}

// ---- Keyboard ------------------------------------------------------------------------------

void CQuotePaneWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CQuoteModeData* settings = GetQuoteModeData();
  // Without rows there is nowhere to move, and the key goes straight to the base class.
  if (!settings || m_listSymbols.empty() || m_rows.empty()) {
    CPaneWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  CScreenGeometry geo = Geometry();
  const int v = geo.RowsPerScreen();
  m_nPrevRow = m_nCurRow;
  bool handled = true;
  switch (nChar) {
    case VK_PRIOR:
      // The cursor row becomes the new screen start as well: from row 47 with 20 rows on screen it
      // goes to 27, and ScrollTo clamps the start.
      m_nCurRow = std::max(0, m_nCurRow - v);
      ClampCursor(FALSE);
      ScrollTo(m_nCurRow);
      break;
    case VK_NEXT:
      // Paging down needs rows below the screen; on the last screen the cursor stays where it is.
      if (GetScreenStart() + v < GetShownRowCount()) {
        m_nCurRow = std::min(m_nCurRow + v, GetLastRow());
        ClampCursor(TRUE);
        ScrollTo(m_nCurRow);
      }
      break;
    case VK_UP:
      if (m_nCurRow > 0) {
        m_nCurRow = NextSymbolRow(FALSE);
        ScrollCursorIntoView();
      }
      break;
    case VK_DOWN:
      if (m_nCurRow < GetLastRow()) {
        m_nCurRow = NextSymbolRow(TRUE);
        ScrollCursorIntoView();
      }
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      if ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0) {
        DoCommand(nChar == VK_RIGHT ? 8069 : 8068);
        break;
      }
      // The same line of the grid beside it in the matrix.
      int r = -1, c = -1;
      const int g = m_nCurGrid < 0 ? -1 : GetSideQuoteGrid(QuoteGridShapeOf(settings), m_nCurGrid, nChar == VK_RIGHT, &r, &c);
      if (m_nCurGrid >= 0 && g >= 0 && g < static_cast<int>(m_grids.size())) {
        // The neighbouring grid shows the rows a multiple of nLines away: from grid 1 to grid 2
        // with 10 lines, row 53 becomes row 63. A target past the last row leaves the cursor in
        // place.
        const int row = m_nCurRow + (g - m_nCurGrid) * geo.nLines;
        if (row >= 0 && row <= GetLastRow()) {
          m_nCurRow = row;
          ClampCursor(nChar == VK_RIGHT);
          ShowCursorInGrids();
        }
      }
      break;
    }
    case VK_RETURN: {
      CString symbol;
      if (GetActiveSymbol(&symbol)) OpenRowSymbol(symbol);
      return;  // Enter stops here
    }
    case VK_DELETE:
      // Deleting works on the user's own lists and is saved at once, with the row brought on
      // screen first.
      if (IsUserList()) {
        ScrollCursorIntoView();
        DeleteCursorSymbol();
        SaveSymbolLists("OnKeyDown");
      }
      break;
    default:
      handled = false;
  }
  if (nChar == VK_SCROLL)
    if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsActivePaneFrame()) DoCommand(8057);
  if (handled) {
    // Keys that leave the cursor where it was neither mark the page modified nor send a symbol to
    // the linked panes.
    const BOOL changed = m_nCurRow != m_nPrevRow;
    OnCursorMoved(changed, changed);
    CString symbol;
    if (changed && GetActiveSymbol(&symbol)) CPaneWnd::SyncSymbolToPage(&symbol, TRUE, TRUE, CString(), -1);
  }
  CPaneWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuotePaneWnd::SyncSymbolToPage(const CString& symbol, const CString& underlying, int last) {
  // A clicked symbol (or its underlying) goes to the page's linked panes.
  const CString& chosen = underlying.IsEmpty() ? symbol : underlying;
  if (!chosen.IsEmpty()) CPaneWnd::SyncSymbolToPage(&chosen, FALSE, TRUE, CString(), last);
}

// The number is registered with Windows by name, so sender and receiver get the same one without
// sharing a constant. The static keeps it after the first call.
UINT QuoteTradeOfferMessage() {
  static const UINT message = ::RegisterWindowMessageA("Miratholm.QuoteTradeOffer");
  return message;
}

BOOL CQuotePaneWnd::SendQuoteToTradePane(CStockKey* key, int field, BOOL test, int quantity) {
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if (key == nullptr || frame == nullptr || !frame->GetSafeHwnd()) return FALSE;
  CQuoteTradeOffer offer;
  offer.pKey = key;
  offer.nField = field;
  offer.bTest = test;
  offer.nQuantity = quantity;
  // The offer is a local object passed by address, so it has to be sent and not posted:
  // SendMessage returns after the receiver has finished with it. A non-zero answer is reported as
  // TRUE.
  return frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) != 0;
}

void CQuotePaneWnd::OpenRowSymbol(const CString& symbol) {
  CPageViewWnd* view = GetPageViewWnd();
  CString list;
  GetListIDString(&list);
  // The main frame opens the symbol's page once the key or the click is handled: the page that
  // opens replaces the one this pane lives in.
  if (view && !symbol.IsEmpty()) view->PostLinkCommand(51, JoinLinkParam(symbol, list));
}

// On FALSE the caller's text is left unchanged; that covers a missing list, a cursor out of range
// and a cursor on a sub-title.
BOOL CQuotePaneWnd::GetActiveSymbol(CString* symbol) {
  if (!m_pStockList || m_rows.empty() || m_nCurRow < 0 || m_nCurRow >= m_nRowCount || !IsSymbolRowAt(m_nCurRow))
    return FALSE;
  *symbol = m_rows[static_cast<size_t>(m_nCurRow)].strSymbol;
  return TRUE;
}

// ---- Grid notifications --------------------------------------------------------------------

BOOL CQuotePaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!hdr) return CPaneWnd::OnNotify(wParam, lParam, pResult);
  // Holds the grid's index for most notifications. The header's code field carries a column, a
  // line or a flag, depending on the kind in wParam.
  const int grid = static_cast<int>(hdr->idFrom) - static_cast<int>(IDC_QUOTE_GRID_FIRST);
  switch (wParam) {
    case GRIDN_HEADERCLICK: {
      if (grid < 0 || grid >= static_cast<int>(m_grids.size())) break;
      const int field = m_grids[static_cast<size_t>(grid)]->GetColumnField(static_cast<int>(hdr->code));
      // A column without a field cannot be sorted; the click counts as handled.
      if (field <= 0) return TRUE;
      // The sort may show a modal progress dialog: not while another one is up.
      CModalDialogGuard guard;
      if (!guard.CanShowDialog(this)) {
        *pResult = 0;
        return TRUE;
      }
      SortBy(field, TRUE);
      return TRUE;
    }
    case GRIDN_ROWCLICK: {
      if (grid < 0 || grid >= static_cast<int>(m_grids.size())) break;
      const int row = GetScreenStart() + grid * GetLines() + static_cast<int>(hdr->code);
      if (row >= 0 && row <= GetLastRow()) {
        m_nPrevRow = m_nCurRow;
        m_nCurRow = row;
        ClampCursor(m_nCurRow >= m_nPrevRow);
        ShowCursorInGrids();
        const BOOL changed = m_nCurRow != m_nPrevRow;
        OnCursorMoved(changed, changed);
      }
      SetFocus();
      return TRUE;
    }
    case GRIDN_TRACK: {
      CQuoteModeData* settings = GetQuoteModeData();
      // While the flag is set the fit, cue and cycle timers do nothing, so the columns do not move
      // under the mouse.
      m_bColumnTracking = hdr->code != 0;
      for (CQuoteGridWnd* g : m_grids) g->SetTracking(m_bColumnTracking);
      if (settings) settings->SetAutoWidthPending(0);
      return TRUE;
    }
    case GRIDN_COLUMNWIDTH: {
      // idFrom carries the new width, code the column.
      CQuoteModeData* settings = GetQuoteModeData();
      if (!settings) break;
      const int column = static_cast<int>(hdr->code), width = static_cast<int>(hdr->idFrom);
      // All grids of the matrix show the same columns, so a width dragged in one is given to each
      // of them. A width set by hand also ends the automatic fitting.
      for (CQuoteGridWnd* g : m_grids) {
        g->SetColumnWidth(column, width, TRUE);
        g->SetFitMode(1);
      }
      settings->SetColumnWidth(column, width, FALSE);
      settings->SetAutoWidthPending(0);
      for (CQuoteGridWnd* g : m_grids) g->RecalcLayout();
      RepaintGrids(FALSE);
      return TRUE;
    }
    case GRIDN_EDGEDBLCLK: {
      CQuoteModeData* settings = GetQuoteModeData();
      if (settings) settings->SetAutoWidthPending(0);
      FitColumns(true);
      return TRUE;
    }
    default:
      break;
  }
  return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Timers --------------------------------------------------------------------------------

void CQuotePaneWnd::OnTimer(UINT_PTR nIDEvent) {
  CQuoteModeData* settings = GetQuoteModeData();
  // Handled before the checks below, because it belongs to the phase in which the pane has no
  // lines yet. The timer is killed and set anew for each try, every 100 ms, and the count of 20 is
  // shared with Layout.
  if (nIDEvent == kQuoteRelayoutTimer) {
    KillTimer(kQuoteRelayoutTimer);
    if (GetLines() > 0) {
      OnRelayout(0, 0);
    } else if (m_nRelayoutTries < 20) {
      ++m_nRelayoutTries;
      SetTimer(kQuoteRelayoutTimer, 100, nullptr);
    }
    return;
  }
  if (!settings || m_bColumnTracking || !m_pTitle) return;
  if (nIDEvent == kQuoteFitTimer) {
    if (settings->GetAutoWidthPending() && m_bAutoFitPending && FitColumns(false)) Layout(m_cxClient, m_cyClient, FALSE);
    m_bAutoFitPending = false;
  } else if (nIDEvent == kQuoteMessageTimer) {
    if (m_bShowMessageField && m_signals) m_signals->OnTimer();
  } else if (nIDEvent == kQuoteBkCueTimer || nIDEvent == kQuoteSignalCueTimer) {
    ExpireCues(time(nullptr));
  } else if (nIDEvent == kQuoteCycleTimer) {
    // The next screen, back to the first after the last; never under an open menu.
    if (!m_bMenuOpen && settings->GetCycleMode() && Geometry().RowsOverflow()) SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  } else if (nIDEvent == kQuoteTitleCycleTimer && m_pTitle && m_pTitle->GetLevelCount() > 1) {
    // Shows the title's levels in turn: with three levels 0, 1, 2 and 0 again. The derived cache
    // holds the fields of one level, so it is rebuilt before the repaint.
    m_nTitleGroup = (m_nTitleGroup + 1) % m_pTitle->GetLevelCount();
    for (CQuoteGridWnd* grid : m_grids) {
      grid->SetTitleGroup(m_nTitleGroup);
      grid->RefreshTitles(m_nTitleGroup);
    }
    RebuildDerivedCache(0, 0);
    RepaintGrids(FALSE);
  }
}

// ---- Subscription and data notifications ---------------------------------------------------

void CQuotePaneWnd::RebuildDerivedCache(int, int) {
  if (!m_pDerivedCache) m_pDerivedCache = new CDerivedQuoteCache;
  m_pDerivedCache->Clear();
  if (!m_pTitle || m_listSymbols.empty()) return;
  std::vector<int> fields;
  // Takes the fields of the level shown now, so a change of m_nTitleGroup calls for a new build.
  for (int c = 0; c < m_pTitle->GetCount(); ++c) fields.push_back(m_pTitle->GetFieldAt(m_nTitleGroup, c));
  CStringArray ids;
  for (const CString& s : m_listSymbols) ids.Add(s);
  CUIntArray indexes;
  int windowIndex = -1;
  // Only rows found in m_mapWindowRows are prepared; SubscribeVisibleRows therefore fills that map
  // before it calls this.
  for (const CQuoteRow& row : m_rows)
    if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size())) && m_mapWindowRows.Lookup(row.strSymbol, &windowIndex))
      indexes.Add(static_cast<UINT>(row.nStockIndex));
  m_pDerivedCache->BuildForSymbols(&m_poolKeys, ids, fields.data(), static_cast<int>(fields.size()), indexes);
}

// Makes the pane's quotes follow the rows from first on. It fills the map of window symbols, sends
// the ids to the key pool and then renews the underlyings, their values and the derived cache,
// each resting on the step before. With fullRefresh the rows' quotes are also read at once.
void CQuotePaneWnd::SubscribeVisibleRows(int first, BOOL fullRefresh) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return;
  CScreenGeometry geo = Geometry();
  auto [start, size] = geo.RowWindow(first, m_nRowCount);
  m_mapWindowRows.RemoveAll();
  CString ids;
  const int listCount = static_cast<int>(m_listSymbols.size());
  for (int r = start; r < start + size; ++r) {
    const CQuoteRow& row = m_rows[static_cast<size_t>(r)];
    if (!IsSymbolRow(row, listCount)) continue;
    m_mapWindowRows.Add(row.strSymbol, row.nStockIndex);
    ids += row.strSymbol;
    ids += ",";
  }
  // The quote list is added once; afterwards the same handle gets new ids, also after hiding has
  // emptied it.
  if (m_hQuoteList == 0)
    m_hQuoteList = m_poolKeys.AddQuoteListWithData(ids, 1, 0, 1);
  else
    m_poolKeys.UpdateQuoteListWithData(m_hQuoteList, ids, 1, 0);
  BuildUnderlyingPool(TRUE);
  LoadUnderlyingValues();
  RebuildDerivedCache(size, start);
  if (fullRefresh) {
    for (int r = start; r < start + size; ++r)
      if (IsSymbolRowAt(r)) UpdateRowQuote(m_rows[static_cast<size_t>(r)].nStockIndex, TRUE);
  }
  RepaintGrids(FALSE);
}

// Brings one symbol's cached cells up to date, together with its underlying. The argument is a
// stock index, so a caller holding a row must take nStockIndex from it.
void CQuotePaneWnd::UpdateRowQuote(int stockIndex, BOOL changed) {
  if (stockIndex < 0 || stockIndex >= static_cast<int>(m_listSymbols.size())) return;
  CStockKey* key = m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(stockIndex)]);
  if (!key || !m_pDerivedCache) return;
  key->UpdateQuote();
  CStockKey* spot = UnderlyingKeyOf(key);
  CString spotID;
  if (spot) {
    spot->UpdateQuote();
    key->GetSpotID(spotID);
  }
  m_pDerivedCache->UpdateFromQuote(key, spot, UnderlyingValue(spotID), stockIndex, &m_widthCache, changed, 0);
  if (m_widthCache.IsWidened()) FitSoon();
}

// With now the grids paint before the call returns; otherwise Windows combines the requests into a
// later paint.
void CQuotePaneWnd::RepaintGrids(BOOL now) {
  for (CQuoteGridWnd* grid : m_grids) {
    grid->Invalidate(FALSE);
    if (now) grid->UpdateWindow();
  }
}

// Receives the quote library's notices. List changes rebuild the rows, or are noted for later
// while the pane is hidden; quote changes go on to the cells. The stock list turns a notice into
// the stock indexes it touches, and just those inside the subscribed window are worked on.
LRESULT CQuotePaneWnd::OnHalpDataNotify(WPARAM wParam, LPARAM lParam) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!IsReady() || !m_pStockList || !settings) return 0;
  const int kind = static_cast<int>(wParam);
  const auto* data = reinterpret_cast<const HalpNotifyRecord*>(lParam);
  if (kind == HALPS_STATUS) return 0;
  if (kind == HALPS_BACKPROC) {
    OnBackFillProgress(data);
    return 0;
  }
  if (kind == HALPS_EXCHCHANGE || kind == HALPS_GROUPTYPECHANGE || kind == HALPS_GROUPCHANGE) {
    if (!IsWindowVisible()) {
      m_bDirtyWhileHidden = true;
      return 0;
    }
    if (kind == HALPS_EXCHCHANGE) {
      RebuildRows(TRUE);
      ApplyGridSettings(TRUE);
      Layout(m_cxClient, m_cyClient, TRUE);
      RepaintGrids(FALSE);
      return 0;
    }
  }
  std::vector<int> changed;
  const int r = m_pStockList->OnDataNotify(kind, data, &changed, &m_mapWindowRows);
  // The pools take the notice before a key is read below, so the keys answer with the new data.
  m_poolKeys.DoHalpSDataNotify(wParam, lParam);
  if (m_bHasUnderlyingColumns) m_poolUnderlying.DoHalpSDataNotify(wParam, lParam);
  switch (kind) {
    case HALPS_EXCHSYMBOLCHANGE:
    case HALPS_GROUPTYPECHANGE:
    case HALPS_GROUPCHANGE:
      // A result of 0 means that the change does not concern this list, and nothing is reloaded.
      if (!r) return 0;
      if (!IsWindowVisible()) {
        m_bDirtyWhileHidden = true;
        return r;
      }
      ReloadList(FALSE, FALSE, TRUE);
      return r;
    case HALPS_MSGDATA:
      OnMessagesChanged(0, 0);
      return r;
    case HALPS_INFOCHANGE:
      // The warrant calculation tables changed: the warrant columns are recomputed.
      if (data && (data->GetInt16(0) == 14 || data->GetInt16(0) == 15)) RecalcWarrantColumns();
      return r;
    case HALPS_SUNRISE:
      m_bResubscribe = true;
      [[fallthrough]];
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK:
    case HALPS_SYMBOLTICKLISTCHANGE:
      break;
    default:
      return r;
  }
  // A special list's notice that concerns the list but names none of its rows: the basket's
  // members changed.
  if (r && changed.empty() && (kind == HALPS_SUNRISE || kind == HALPS_SYMBOLTICKLISTCHANGE) &&
      dynamic_cast<CSpecialList*>(m_pStockList)) {
    FollowSpecialListMembers();
    return r;
  }
  if (m_listSymbols.empty() || m_rows.empty()) return r;
  const int listCount = static_cast<int>(m_listSymbols.size());
  const int lines = GetLines();
  const bool traded = IsFieldChanged(kind, data, 1);
  if (data && m_bHasUnderlyingColumns) {
    // The record begins with a symbol of up to 20 bytes that may lack a terminating zero, so its
    // length is bounded.
    const CString notified(reinterpret_cast<const char*>(data->data),
                           static_cast<int>(strnlen(reinterpret_cast<const char*>(data->data), 20)));
    if (IsUnderlyingInPool(notified)) OnUnderlyingQuote(m_poolUnderlying.GetPoolStockKey(notified));
  }
  for (int index : changed) {
    if (index < 0 || index >= listCount) break;
    const CString& symbol = m_listSymbols[static_cast<size_t>(index)];
    int windowIndex = -1;
    // A symbol outside the window has no cell to redraw; its quote is read when it scrolls into
    // view.
    if (!m_mapWindowRows.Lookup(symbol, &windowIndex)) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(symbol);
    if (!key) continue;
    key->UpdateQuote();
    // The row on screen, grid by grid.
    const int start = GetScreenStart();
    for (int g = 0; g < static_cast<int>(m_grids.size()); ++g) {
      bool found = false;
      for (int l = 0; l < lines; ++l) {
        const int row = start + g * lines + l;
        if (row >= GetShownRowCount()) break;
        // The sort moves rows about, so the place on screen is searched for by stock index. The
        // search ends at the first match, first for the lines and then, through found, for the
        // grids.
        if (m_rows[static_cast<size_t>(row)].nStockIndex != index) continue;
        CString spotID;
        CStockKey* spot = UnderlyingKeyOf(key);
        if (spot) key->GetSpotID(spotID);
        if (m_pDerivedCache &&
            m_pDerivedCache->UpdateFromQuote(key, spot, UnderlyingValue(spotID), index, &m_widthCache, traded, 0))
          m_grids[static_cast<size_t>(g)]->RedrawChangedCell(row);
        // Cues are recorded after the cells were updated, and also when the cache reported no
        // change of a cell.
        RecordRowCues(index, key, g, row, traded || key->IsQuoteUpdated());
        if (m_widthCache.IsWidened()) FitSoon();
        found = true;
        break;
      }
      if (found) break;
    }
  }
  return r;
}

LRESULT CQuotePaneWnd::OnRepaintRows(WPARAM, LPARAM) {
  const int lines = GetLines();
  for (CQuoteGridWnd* grid : m_grids)
    for (int l = 0; l < lines && grid->GetFirstRow() + l < GetShownRowCount(); ++l)
      grid->RedrawChangedCell(grid->GetFirstRow() + l);
  if (m_widthCache.IsWidened()) FitSoon();
  return 1;
}

LRESULT CQuotePaneWnd::OnRelayout(WPARAM, LPARAM) {
  // Cleared first so that Layout may post again. While the grids still have no lines, the timer
  // takes over the waiting.
  m_bRelayoutPosted = false;
  if (GetLines() == 0) {
    SetTimer(kQuoteRelayoutTimer, 100, nullptr);
    return 0;
  }
  if (m_cxClient > 0 && m_cyClient > 0) {
    if (GetLines() > 0) FitColumns(true);
    Layout(m_cxClient, m_cyClient, TRUE);
    Invalidate(FALSE);
  }
  return 0;
}

// Moves the cursor to a symbol named by another part of the program. A locked pane and a
// base-attribute list do not follow, and a symbol outside the list leaves the cursor alone.
LRESULT CQuotePaneWnd::OnLocateSymbol(WPARAM wParam, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  const char* symbol = reinterpret_cast<const char*>(wParam);
  CListID* id = settings ? settings->GetListID(FALSE) : nullptr;
  if (!settings || !symbol || (id && id->GetType() == LISTID_BASEATTR) || settings->GetLockSymbol()) return 0;
  int row = -1;
  if (!FindSymbolRow(symbol, &row)) return 0;
  m_nCurRow = m_nPrevRow = row;
  ScrollCursorIntoView();
  OnCursorMoved(TRUE);
  return 0;
}

// Serves two requests: a text in lParam carries a sort and is tried first, and otherwise wParam
// points to the list to show. A locked symbol blocks the change of list but not the sort.
LRESULT CQuotePaneWnd::OnSyncList(WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  if (text && *text) {
    ApplySortText(text);
    return 1;
  }
  CQuoteModeData* settings = GetQuoteModeData();
  CListID* next = reinterpret_cast<CListID*>(wParam);
  CListID* cur = settings ? settings->GetListID(FALSE) : nullptr;
  if (!next || !settings || settings->GetLockSymbol() || !cur) return 0;
  // A pane locked to its group follows only to lists of an equal group. Without that lock the list
  // already shown is not loaded again. Base-attribute lists pass both tests.
  if (settings->IsGroupLocked() && next->GetType() != LISTID_BASEATTR) {
    if (!next->IsEqualGroup(*cur)) return 1;
  } else if (next->GetType() != LISTID_BASEATTR && *next == *cur) {
    return 1;
  }
  settings->SetListID(next);
  ReloadList(TRUE, TRUE, TRUE);
  MarkModified(1);
  return 1;
}

// Empties the derived values and asks for the data of the window's symbols again. The grids are
// painted at once, so old values disappear before the new ones arrive.
LRESULT CQuotePaneWnd::OnRefreshData(WPARAM, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!IsReady() || !settings || !m_pStockList) return 0;
  if (m_pDerivedCache) m_pDerivedCache->ResetAll();
  if (m_bShowMessageField && m_signals) m_signals->Refresh();
  CString ids;
  auto [start, size] = Geometry().RowWindow(GetScreenStart(), m_nRowCount);
  for (int r = start; r < start + size; ++r)
    if (IsSymbolRowAt(r)) {
      ids += m_rows[static_cast<size_t>(r)].strSymbol;
      ids += ",";
    }
  if (!ids.IsEmpty()) m_poolKeys.UpdateStocksData(1, ids);
  m_bResubscribe = true;
  RepaintGrids(TRUE);
  return 0;
}

LRESULT CQuotePaneWnd::OnSetListText(WPARAM wParam, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  const char* text = reinterpret_cast<const char*>(wParam);
  if (!settings || !text) return 0;
  CListID id;
  // A text that is no valid list id leaves the current list as it is.
  if (!id.FromString(text)) return 0;
  settings->SetListID(&id);
  ReloadList(TRUE, TRUE, TRUE);
  return 0;
}

// ---- Settings ------------------------------------------------------------------------------

void CQuotePaneWnd::OnActivateFrame(BOOL active) {
  for (CQuoteGridWnd* grid : m_grids) grid->EnableSecondTimer(active);
}

// Copies only between two different objects; when the pane's own data is passed in, there is
// nothing to compare it with.
void CQuotePaneWnd::OnModeDataChanged(CModeData* settings) {
  auto* next = dynamic_cast<CQuoteModeData*>(settings);
  CQuoteModeData* cur = GetQuoteModeData();
  if (cur && next && cur != next && ApplySettings(cur, next)) Invalidate(FALSE);
}

// Remembers the old values, copies the new settings over them and then redoes just the parts whose
// values differ. The copy writes into the pane's own settings, so whatever is to be compared must
// be read before it. Fonts, layout and painting are renewed in each case.
BOOL CQuotePaneWnd::ApplySettings(CQuoteModeData* cur, CQuoteModeData* next) {
  MarkModified(2);
  CListID* before = cur->GetListID(FALSE);
  const CString listBefore = before ? before->ToString() : CString();
  const CString titleBefore = cur->GetTitleListID();
  const int gridsBefore = cur->GetRow() * cur->GetColumn(), columnBefore = cur->GetColumn();
  const int cycleBefore = cur->GetCycleMode(), cycleTimeBefore = cur->GetCycleTime();
  const BOOL partialBefore = cur->GetPartialSort();
  const int subTitleBefore = cur->GetShowSubTitle(), showTitleBefore = cur->GetShowTitle();
  cur->CopyFrom(next);
  CListID* after = cur->GetListID(FALSE);
  if ((after ? after->ToString() : CString()) != listBefore) {
    ReloadList(TRUE, TRUE, TRUE);
    if (!GetModeDataSet()) return FALSE;
    NotifySyncGroup();
  }
  // The product alone would miss a change from 2 by 3 to 3 by 2, which is six grids both times, so
  // the columns are compared too.
  if (cur->GetRow() * cur->GetColumn() != gridsBefore || cur->GetColumn() != columnBefore) {
    CreateGrids();
    m_nTitleGroup = 0;
    ApplyTitleColumns();
    PassRowsToGrids();
    ApplyGridSettings(TRUE);
  }
  if (cur->GetTitleListID() != titleBefore) {
    // A sort belongs to a column of the old title, so the key is dropped. The level goes back to 0
    // because the new title may have fewer levels.
    m_nSortKey = -1;
    m_nTitleGroup = 0;
    ResolveTitle();
    ResolveFirstCol();
    ApplyTitleColumns();
    SubscribeVisibleRows(GetScreenStart(), TRUE);
  }
  if (cur->GetCycleMode() != cycleBefore || cur->GetCycleTime() != cycleTimeBefore) {
    KillTimer(kQuoteCycleTimer);
    if (cur->GetCycleMode() && cur->GetCycleTime() > 0)
      SetTimer(kQuoteCycleTimer, static_cast<UINT>(cur->GetCycleTime()) * 1000, nullptr);
  }
  if (cur->GetPartialSort() != partialBefore || cur->GetShowSubTitle() != subTitleBefore) {
    m_bPartialSort = cur->GetPartialSort() != FALSE;
    m_bShowSubTitle = cur->GetShowSubTitle() != 0;
    // A sorted list is sorted again, since sections change which rows are compared with each
    // other. An unsorted one just has its rows put in list order.
    if (m_nSortState != 0) {
      SortRows(m_nSortKey);
    } else {
      RestoreListOrder();
      SelectActiveSymbolRow();
      PassRowsToGrids();
    }
  }
  for (CQuoteGridWnd* grid : m_grids) grid->ShowHeader(cur->GetShowHeader());
  ApplySignalSettings();
  if ((cur->GetShowMessageField() != 0) != m_bShowMessageField) {
    m_bShowMessageField = cur->GetShowMessageField() != 0;
    if (m_bShowMessageField)
      SetTimer(kQuoteMessageTimer, static_cast<UINT>(m_nMessageFieldPeriod), nullptr);
    else
      KillTimer(kQuoteMessageTimer);
    ApplyTitleColumns();
    FitColumns(true);
  }
  // The cue tables follow the settings whether or not they changed.
  if (!cur->GetBkCue()) {
    KillTimer(kQuoteBkCueTimer);
    // The time two seconds ahead makes marks due within that span count as expired, so their cells
    // are redrawn before the table is cleared.
    RedrawQuoteCueCells(m_grids, m_cues.ExpireBkCues(time(nullptr) + 2), 2);
    m_cues.ClearBkCues();
  }
  if (!cur->GetSignalCue()) {
    KillTimer(kQuoteSignalCueTimer);
    m_cues.ClearSignalCues();
  }
  ArmCueTimers();
  (void)showTitleBefore;
  FetchFonts();
  Layout(m_cxClient, m_cyClient, TRUE);
  RepaintGrids(FALSE);
  return TRUE;
}

// ---- Editing ------------------------------------------------------------------------------

BOOL CQuotePaneWnd::IsUserList() const {
  if (!m_pStockList) return FALSE;
  CListID id;
  m_pStockList->GetListID(id);
  return id.GetType() == LISTID_USER;
}

// Editing needs a user list and the pane's settings. The cast is there because GetQuoteModeData is
// not const.
BOOL CQuotePaneWnd::CanEdit() const { return IsUserList() && const_cast<CQuotePaneWnd*>(this)->GetQuoteModeData(); }

CString CQuotePaneWnd::ListKey() const {
  CListID id;
  if (m_pStockList) m_pStockList->GetListID(id);
  return id.GetID();
}

// Relies on NextSymbolRow returning the cursor's own row at an end. For a list of one symbol both
// flags are set.
void CQuotePaneWnd::GetCursorEdgeFlags(BOOL& first, BOOL& last) const {
  first = NextSymbolRow(FALSE) == m_nCurRow;
  last = NextSymbolRow(TRUE) == m_nCurRow;
}

// Redoes symbols, rows, cursor and layout after the list was edited. The new active symbol is set
// before RebuildRows, which finds the cursor row by it. That is also the last use of cursorSymbol:
// it may refer to a text inside m_rows, and rebuilding clears those.
void CQuotePaneWnd::RefreshAfterEdit(const CString& cursorSymbol) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  LoadListSymbols();
  if (!cursorSymbol.IsEmpty()) settings->SetSymbolID(cursorSymbol, TRUE, FALSE);
  RebuildRows(FALSE);
  m_nPrevRow = m_nCurRow;
  ClampCursor(TRUE);
  ApplyGridSettings(FALSE);
  settings->SetScreenStart(Geometry().ClampStart(settings->GetScreenStart()));
  ScrollCursorIntoView();
  Layout(m_cxClient, m_cyClient, TRUE);
  OnCursorMoved(TRUE);
  RepaintGrids(FALSE);
}

// A list holds a symbol once: for a symbol already there the cursor moves to it, a message appears
// and FALSE comes back. An empty symbol or a list that cannot be edited is refused without a
// message.
BOOL CQuotePaneWnd::InsertSymbol(const CString& symbol, BOOL before) {
  if (!CanEdit() || symbol.IsEmpty()) return FALSE;
  int row = -1;
  if (FindSymbolRow(symbol, &row)) {
    m_nCurRow = m_nPrevRow = row;
    GetCommonHost()->AppMessageBoxId(this, 35074, 0);
    ScrollCursorIntoView();
    OnCursorMoved(FALSE);
    return FALSE;
  }
  const CString key = ListKey();
  BOOL ok;
  if (m_listSymbols.empty() || !IsSymbolRowAt(m_nCurRow)) {
    // An empty list, or a cursor on a sub-title: the symbol goes to the top.
    ok = m_pStockList->InsertSymbol(key, 0, 0, symbol, TRUE);
  } else {
    const CQuoteRow& cur = m_rows[static_cast<size_t>(m_nCurRow)];
    // Passes the list position and stock index of the row, not its row number, which means nothing
    // to the list once the rows are sorted.
    ok = m_pStockList->InsertSymbol(key, cur.nListPos, cur.nStockIndex, symbol, before);
  }
  if (!ok) return FALSE;
  RefreshAfterEdit(symbol);
  return TRUE;
}

BOOL CQuotePaneWnd::ReplaceCursorSymbol(const CString& symbol) {
  if (!CanEdit() || symbol.IsEmpty() || !IsSymbolRowAt(m_nCurRow)) return FALSE;
  int row = -1;
  if (FindSymbolRow(symbol, &row)) {
    m_nCurRow = m_nPrevRow = row;
    GetCommonHost()->AppMessageBoxId(this, 35074, 0);
    ScrollCursorIntoView();
    OnCursorMoved(TRUE);
    return FALSE;
  }
  const CQuoteRow& cur = m_rows[static_cast<size_t>(m_nCurRow)];
  const BOOL ok = m_pStockList->ReplaceSymbol(ListKey(), cur.nListPos, cur.nStockIndex, symbol);
  // The rows are rebuilt after a failure too; the cursor then returns to the symbol that was to be
  // replaced.
  RefreshAfterEdit(ok ? symbol : cur.strSymbol);
  return ok;
}

BOOL CQuotePaneWnd::DeleteCursorSymbol() {
  if (!CanEdit() || !IsSymbolRowAt(m_nCurRow)) return FALSE;
  const CQuoteRow cur = m_rows[static_cast<size_t>(m_nCurRow)];
  if (!m_pStockList->DeleteSymbol(ListKey(), cur.nListPos, cur.nStockIndex)) return FALSE;
  // The cursor stays at the same place: on the symbol that followed, or the new last one.
  CString next;
  // m_rows still shows the state before the deletion, so the neighbour is found in the order on
  // screen, also when the list is sorted.
  for (int r = m_nCurRow + 1; r < m_nRowCount && next.IsEmpty(); ++r)
    if (IsSymbolRowAt(r)) next = m_rows[static_cast<size_t>(r)].strSymbol;
  for (int r = m_nCurRow - 1; r >= 0 && next.IsEmpty(); --r)
    if (IsSymbolRowAt(r)) next = m_rows[static_cast<size_t>(r)].strSymbol;
  // No neighbour means the list is now empty. RefreshAfterEdit ignores an empty symbol, so the
  // active one has to be cleared here.
  if (next.IsEmpty())
    if (CQuoteModeData* settings = GetQuoteModeData()) settings->ClearSymbol();
  RefreshAfterEdit(next);
  return TRUE;
}

// Swaps the symbol with the nearest symbol above or below, so a sub-title in between is jumped
// over. At the end of the list nothing happens and FALSE is returned.
BOOL CQuotePaneWnd::MoveCursorSymbol(BOOL up) {
  if (!CanEdit() || !IsSymbolRowAt(m_nCurRow)) return FALSE;
  const int other = NextSymbolRow(!up);
  if (other == m_nCurRow) return FALSE;
  // Copies, not references: the symbol is still needed while RefreshAfterEdit replaces the rows.
  const CQuoteRow a = m_rows[static_cast<size_t>(m_nCurRow)], b = m_rows[static_cast<size_t>(other)];
  if (!m_pStockList->SwapSymbols(ListKey(), a.nListPos, b.nListPos, a.nStockIndex, b.nStockIndex)) return FALSE;
  RefreshAfterEdit(a.strSymbol);
  return TRUE;
}

void CQuotePaneWnd::SaveSymbolLists(LPCSTR reason) {
  if (!m_pStockList) return;
  m_pStockList->SaveSymbolList();
  (void)reason;
  VornCall("", -1, 4, "");
}

// ---- Title band ----------------------------------------------------------------------------

void CQuotePaneWnd::FillListCombo() {
  CQuoteModeData* settings = GetQuoteModeData();
  CStockMgr* mgr = StockMgr();
  if (!settings || !mgr || !m_cbGroup.m_hWnd) return;
  CGoxSymbolListMgr* lists = mgr->GetSymbolListMgr();
  CListID* id = settings->GetListID(FALSE);
  if (!lists || !id) return;
  m_cbGroup.ResetContent();
  // Runs parallel to the entries of the combo box: entry i has its id at place i, so both are
  // emptied and filled together.
  m_listComboIDs.clear();
  const int type = id->GetType();
  if (type == LISTID_USER || type == LISTID_ACCOUNT || type == LISTID_DEFAULT) {
    const int listType = type == LISTID_ACCOUNT ? 6 : 1;
    for (int i = 0; i < lists->GetGoxSymbolListCount(listType); ++i) {
      GoxSymbolListInfo info{};
      if (!lists->GetGoxSymbolListInfo(i, &info, listType)) break;
      const int item = m_cbGroup.AddString(info.szName);
      m_listComboIDs.push_back(info.szID);
      if (id->GetID() == info.szID) m_cbGroup.SetCurSel(item);
    }
  } else if (type == LISTID_GROUP || type == LISTID_SPECIAL) {
    const CString text = id->GetID();
    // The id of a group or special list is a set and a code joined by a comma: "ABC,01" gives set
    // "ABC" and code "01". Without a comma the whole text is the set and no code is selected by
    // it.
    const int comma = text.Find(',');
    const CString set = comma >= 0 ? text.Left(comma) : text, code = comma >= 0 ? text.Mid(comma + 1) : CString();
    const int kind = type == LISTID_GROUP ? 1 : 3;
    int handle = 0;
    if (lists->GetGroupHandle(kind, set, &handle, 0)) {
      for (int i = 0; i < lists->GetGroupCount(kind, handle); ++i) {
        HalpGroupInfo info{};
        if (!lists->GetGroupInfo(kind, handle, i, &info)) break;
        const int item = m_cbGroup.AddString(info.szName);
        m_listComboIDs.push_back(info.szID);
        if (code == info.szID) m_cbGroup.SetCurSel(item);
      }
    }
  }
  // With no matching entry the first one is displayed; the list in the settings is not changed by
  // that.
  if (m_cbGroup.GetCount() > 0 && m_cbGroup.GetCurSel() < 0) m_cbGroup.SetCurSel(0);
  m_cbGroup.EnableWindow(!settings->GetLockSymbol());
}

// Puts the list's name before the base title when it has one, so that panes of the same mode can
// be told apart.
CString CQuotePaneWnd::GetTitle(BOOL activeTab) {
  CString title = CPaneWnd::GetTitle(activeTab);
  CQuoteModeData* settings = GetQuoteModeData();
  CListID* id = settings ? settings->GetListID(FALSE) : nullptr;
  if (id && !id->GetName().IsEmpty()) title = id->GetName() + " " + title;
  return title;
}

// Paints the title band over a background fill of the whole client area. The grids are children
// and paint themselves. Without a shown title, a text font or a list that has a band, the fill is
// all there is.
void CQuotePaneWnd::Draw(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  const COLORREF back = m_pColorScheme ? m_pColorScheme->GetColor(kBandBack) : RGB(0, 0, 0);
  const COLORREF text = m_pColorScheme ? m_pColorScheme->GetColor(kBandText) : RGB(255, 255, 255);
  dc->FillSolidRect(&rc, back);
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !settings->GetShowTitle() || !m_pTextFont) return;
  CListID* id = settings->GetListID(FALSE);
  if (id && id->GetType() == LISTID_BASEATTR) return;
  CFont* font = m_pTextFont->GetFont();
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  CListID loaded;
  // Asks the loaded list for its id and not the settings, so the link matches the list on screen.
  if (m_pStockList) m_pStockList->GetListID(loaded);
  // Only the user's own lists have the edit-list link.
  if (loaded.GetType() != LISTID_USER) m_rcEditListLink.SetRectEmpty();
  if (m_pStockList && loaded.GetType() == LISTID_USER && !m_rcEditListLink.IsRectEmpty()) {
    CRect r = m_rcEditListLink;
    dc->DrawText(LoadText(IDS_QUOTE_EDIT_LIST), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_bEditListHover) dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, text);
    dc->FillSolidRect(r.right + 2, r.top + 1, 1, r.Height() - 2, text);
  }
  if (!m_rcEditTitleLink.IsRectEmpty()) {
    CRect r = m_rcEditTitleLink;
    dc->DrawText(LoadText(IDS_QUOTE_EDIT_TITLE), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_bEditTitleHover) dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, text);
  }
  // The list's name between the combo box and the links.
  CRect combo(0, 0, 0, 0);
  if (m_cbGroup.m_hWnd && m_cbGroup.IsWindowVisible()) {
    m_cbGroup.GetWindowRect(&combo);
    ScreenToClient(&combo);
  }
  const int band = GetTitleBandHeight();
  // Reaches from the combo box to the first link that is present. A special list's name is drawn
  // only if there is some width left, and is cut with an ellipsis.
  CRect name(combo.right + 6, 0, m_rcEditListLink.IsRectEmpty() ? m_rcEditTitleLink.left : m_rcEditListLink.left,
             band);
  // A special list is titled by its basket's own name; the combo box names every other list.
  CString listName;
  if (auto* special = dynamic_cast<CSpecialList*>(m_pStockList)) listName = special->GetBasketName();
  if (!listName.IsEmpty() && name.right > name.left) {
    CFont* titleFont = m_pTitleFont ? m_pTitleFont->GetFont() : nullptr;
    if (titleFont) dc->SelectObject(titleFont);
    dc->DrawText(listName, &name, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  // Puts the first font back, also after the title font was selected in between.
  if (old) dc->SelectObject(old);
}

void CQuotePaneWnd::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows reports the mouse leaving once for each request, so the request is renewed with each
  // move. Without it a link would keep its underline after the mouse has left.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  const bool list = m_rcEditListLink.PtInRect(point) != FALSE, title = m_rcEditTitleLink.PtInRect(point) != FALSE;
  // The links are redrawn only when the hover state changes, which avoids flicker while the mouse
  // moves along a link.
  if (list != m_bEditListHover) InvalidateRect(&m_rcEditListLink, FALSE);
  if (title != m_bEditTitleHover) InvalidateRect(&m_rcEditTitleLink, FALSE);
  m_bEditListHover = list;
  m_bEditTitleHover = title;
  CPaneWnd::OnMouseMove(nFlags, point);
}

BOOL CQuotePaneWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  HCURSOR cursor = nullptr;
  CPageViewWnd* view = GetPageViewWnd();
  // A cursor the page view sets itself has priority over the link cursor.
  if (view && view->GetSettingCursor(&cursor)) return CPaneWnd::OnSetCursor(pWnd, nHitTest, message);
  // Over a title-band link: the scheme's link cursor (the system hand where it has none).
  if (GetQuoteModeData() && (m_bEditListHover || m_bEditTitleHover) && m_pColorScheme) {
    const UINT id = static_cast<UINT>(m_pColorScheme->GetStyleCursorId());
    cursor = ::LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
    if (!cursor) cursor = ::LoadCursorA(nullptr, IDC_HAND);
    if (cursor) {
      ::SetCursor(cursor);
      // TRUE ends the handling; passed on, the message would let the base class set its own cursor
      // again.
      return TRUE;
    }
  }
  return CPaneWnd::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CQuotePaneWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_bEditListHover = m_bEditTitleHover = false;
  InvalidateRect(&m_rcEditListLink, FALSE);
  InvalidateRect(&m_rcEditTitleLink, FALSE);
  return 0;
}

// The scheme is fetched again before the repaint, because the painting methods use the stored
// pointer. The buttons are invalidated one by one, as repainting the pane leaves its children out.
LRESULT CQuotePaneWnd::OnColorSetChange(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  m_pColorScheme = GetPaintHost()->GetColorScheme(this);
  for (CButton* b : {&m_btnColLeft, &m_btnColRight, &m_btnCycle, &m_btnPartialSort})
    if (b->m_hWnd) b->Invalidate(FALSE);
  RepaintGrids(FALSE);
  Invalidate(FALSE);
  return 0;
}

// Takes the focus, so that the arrow keys reach the pane after a click on its band. An empty
// rectangle stands for a link that is not shown and cannot be hit.
void CQuotePaneWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  if (!m_rcEditListLink.IsRectEmpty() && m_rcEditListLink.PtInRect(point)) OnEditListLink();
  else if (!m_rcEditTitleLink.IsRectEmpty() && m_rcEditTitleLink.PtInRect(point))
    OnEditTitleLink();
  CPaneWnd::OnLButtonDown(nFlags, point);
}
