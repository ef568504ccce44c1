/*
 * Builds what the pane shows from its saved settings: the stock list, a copy of the list's
 * symbols, the title's field columns and their widths. ResolveStockList and ResolveTitle replace
 * the list and the title; the column methods then read m_titleFields, so they must run after
 * ResolveTitle. ReloadList is the full path for another list, while FollowSpecialListMembers takes
 * over changed members of the list already held. Both renew the symbol copy before they rebuild
 * the rows, then lay out and repaint. Width changes go through FitColumns, either at once or by a
 * posted message that gathers several requests.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <map>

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

// ---- List and title ------------------------------------------------------------------------

BOOL CQuotePaneWnd::ResolveStockList(BOOL subscribe) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return FALSE;
  // Without settings the old list stays. From here on it is given up, even when no new one can be
  // made.
  ReleaseStockList();
  CStockMgr* mgr = StockMgr();
  CListID* id = settings->GetListID(TRUE);
  BOOL ok = FALSE;
  if (mgr && id) {
    CStockList* list = nullptr;
    ok = mgr->CreateStockListFor(id, &list, subscribe);
    // The list is created before the lock is taken, so the lock covers just the exchange of the
    // pointer. A failed creation stores null.
    CReadWriteLockScope lock(&m_lockStockList, FALSE);
    m_pStockList = ok ? list : nullptr;
  }
  // The marks registered for the symbols of the list before.
  for (CQuoteGridWnd* grid : m_grids) grid->ResetAlertMarks();
  // Must follow the assignment above, as it copies from m_pStockList; with a null list the copy
  // ends up empty.
  LoadListSymbols();
  return ok;
}

// Takes over a changed membership without creating the list again: sort key and state are kept,
// and the cursor goes back to the active symbol rather than to the same row number.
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
  // The copy comes before the rows, because a row's stock index is a position in m_listSymbols.
  LoadListSymbols();
  ResetRefList();
  RebuildRows(FALSE);
  PlaceCursorOnActiveSymbol();
  SubscribeVisibleRows(GetScreenStart(), FALSE);
  ApplyGridSettings(FALSE);
  Layout(m_cxClient, m_cyClient, FALSE);
  RepaintGrids(FALSE);
  OnCursorMoved(FALSE, FALSE);
}

// Compares by position, so the same symbols in another order count as a change. With no list the
// answer is false even if the copy is empty too.
bool CQuotePaneWnd::ListSymbolsCurrent() const {
  if (!m_pStockList || m_pStockList->GetCount() != static_cast<int>(m_listSymbols.size())) return false;
  for (size_t i = 0; i < m_listSymbols.size(); ++i) {
    CString id;
    m_pStockList->GetSymbolID(static_cast<int>(i), id, FALSE);
    if (id != m_listSymbols[i]) return false;
  }
  return true;
}

// Entry i of the copy is symbol i of the list, read with the same flag that ListSymbolsCurrent
// uses; the two reads must stay alike or the comparison there would fail.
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

// The old title and all that is derived from it go first, so a failed call leaves the pane with no
// title and no fields instead of fields of a deleted title. The pane owns m_pTitle and deletes it
// here.
BOOL CQuotePaneWnd::ResolveTitle() {
  delete m_pTitle;
  m_pTitle = nullptr;
  m_titleFields.clear();
  m_bHasRangeColumn = false;
  CQuoteModeData* settings = GetQuoteModeData();
  CStockMgr* mgr = StockMgr();
  if (!settings || !mgr) return FALSE;
  CQuoteTitleSet* title = nullptr;
  if (!mgr->CreateTitle(settings->GetTitleListID(), &title) || !title) return FALSE;
  m_pTitle = title;
  for (int c = 0; c < m_pTitle->GetCount(); ++c) m_titleFields.push_back(m_pTitle->GetFieldAt(0, c));
  // Every price change asks for the range bar's cells: the set's columns are looked through once.
  m_bHasRangeColumn = !FindQuoteFieldColumns(this, 253).empty();
  // The message column has a width but is not part of the title: 12 title columns and a shown
  // message need 13 widths. Saved widths of another count can't be matched to the columns and are
  // reset.
  const int columns = m_pTitle->GetCount() + (m_bShowMessageField ? 1 : 0);
  if (settings->GetColumnWidthCount() != columns) settings->ResetColumnWidths(columns);
  CollectUnderlyingColumns();
  CollectRelatedColumns();
  return TRUE;
}

int CQuotePaneWnd::GetTitleFieldCount() { return m_pTitle ? m_pTitle->GetCount() : 0; }

int CQuotePaneWnd::GetTitleFieldAt(int group, int column) {
  return m_pTitle ? m_pTitle->GetFieldAt(group, column) : 0;
}

CString CQuotePaneWnd::GetTitleFieldName(int group, int column) {
  if (!m_pTitle) return CString();
  char buf[300] = {};
  m_pTitle->GetFieldName(group, column, buf);
  return CString(buf);
}

CStockKey* CQuotePaneWnd::GetStockKey(const CString& symbol) {
  return symbol.IsEmpty() ? nullptr : m_poolKeys.GetPoolStockKey(symbol);
}

// Gives ">>" when the settings are missing or have the cursor display off, unless the owner frame
// is full screen without a toolbar; otherwise the text is empty. No owner frame counts as not full
// screen. FitContext passes the mark on, so that fitting knows of it.
CString CQuotePaneWnd::GetCursorMark() {
  CQuoteModeData* settings = GetQuoteModeData();
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if ((!settings || settings->GetShowCursor() == 0) && !(frame && GetPaintHost()->IsFullScreenNoToolBar(frame)))
    return ">>";
  return CString();
}

// Fields {1, 2, 5} give 2, {1, 5, 2} give 1, and a title of fewer than two columns gives 0.
int CQuotePaneWnd::GetDefaultFirstCol() const {
  if (m_titleFields.size() < 2) return 0;
  const int second = m_titleFields[1];
  if (m_titleFields[0] == 1 && (second == 1 || second == 2 || second == 155 || second == 156 || second == 157 ||
                                second == 164))
    return 2;
  return 1;
}

void CQuotePaneWnd::ResolveFirstCol() {
  CQuoteModeData* settings = GetQuoteModeData();
  const int n = static_cast<int>(m_titleFields.size());
  m_nFixedCols = 1;
  if (n > 1 && m_titleFields[0] == 1) {
    const int second = m_titleFields[1];
    if (second == 2 || second == 155 || second == 156 || second == 157 || second == 164) m_nFixedCols = 2;
  }
  // The saved column is kept only from m_nFixedCols up to n - 2. With ten columns of which two are
  // fixed, 2 to 8 stay and 9 is replaced by the default.
  if (settings && !(settings->GetFirstCol() >= m_nFixedCols && settings->GetFirstCol() <= n - 2))
    settings->SetFirstCol(GetDefaultFirstCol());
}

// Hands m_nFixedCols to the grids, so ResolveFirstCol has to have run for the present title.
void CQuotePaneWnd::ApplyTitleColumns(bool fit) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  ApplyQuoteTitleColumns(m_grids, settings, m_nTitleGroup, m_nFixedCols);
  RebuildDerivedCache(0, 0);
  // Changed settings refit the columns to what the list shows at once; a pane being set up keeps
  // its saved widths (the layout fits a pane that has none).
  if (fit) FitColumns(true);
  EnableColumnButtons();
}

// The context borrows the DC and m_rows by pointer, so the caller's DC must outlive the fit made
// with it.
QuoteFitContext CQuotePaneWnd::FitContext(CDC* dc) {
  QuoteFitContext context;
  context.host = this;
  context.settings = GetQuoteModeData();
  context.dc = dc;
  context.textFont = m_pTextFont;
  context.digitFont = m_pDigitFont;
  context.rows = &m_rows;
  context.rowCount = GetShownRowCount();
  context.gridCount = static_cast<int>(m_grids.size());
  context.screenRows = GetRowsPerScreen();
  context.titleGroup = m_nTitleGroup;
  context.sortKey = m_nSortKey;
  context.cursorMark = GetCursorMark();
  return context;
}

int CQuotePaneWnd::FitOneColumn(int column) {
  if (!GetQuoteModeData() || !m_pTitle || m_grids.empty() || !m_hWnd) return 0;
  CClientDC dc(this);
  CQuoteColumnFit fit(FitContext(&dc));
  return fit.FitOneColumn(column, m_grids);
}

// With measure set the columns are auto-fitted; otherwise they are fitted from the longest texts
// the width cache has noted, and force has no effect. Returns whether widths changed, which tells
// OnFitNow to lay out again.
bool CQuotePaneWnd::FitColumns(bool force, bool measure) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pTitle || m_grids.empty() || !m_hWnd) return false;
  CClientDC dc(this);
  CQuoteColumnFit fit(FitContext(&dc));
  bool changed;
  if (measure) {
    changed = fit.AutoFitColumns(force, m_grids);
  } else {
    // Keyed by field, so a field found on several levels has one entry. A title reporting no
    // levels is still read at level 0.
    std::map<int, CString> longest;
    for (int c = 0; c < m_pTitle->GetCount(); ++c)
      for (int level = 0; level < std::max(1, m_pTitle->GetLevelCount()); ++level) {
        const int field = m_pTitle->GetFieldAt(level, c);
        CString text;
        if (field > 0 && m_widthCache.LookupText(field, text)) longest[field] = text;
      }
    changed = fit.FitColumnsToWindow(longest, m_grids);
  }
  m_widthCache.SetWidened(0);
  return changed;
}

// The request is noted even when no message is posted. m_bFitPosted holds further calls to one
// message in the queue, and a failed post leaves it false, so the next call tries again.
void CQuotePaneWnd::FitSoon() {
  m_bAutoFitPending = true;
  CQuoteModeData* settings = GetQuoteModeData();
  if (m_bFitPosted || !m_hWnd || !settings || !settings->GetAutoWidthPending()) return;
  m_bFitPosted = PostMessage(WM_QUOTE_FITNOW) != FALSE;
}

LRESULT CQuotePaneWnd::OnFitNow(WPARAM, LPARAM) {
  // Cleared before the early return, or no later FitSoon could post. While a column is being
  // dragged the fit is put off: m_bAutoFitPending stays set.
  m_bFitPosted = false;
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || m_bColumnTracking || !m_pTitle) return 0;
  if (settings->GetAutoWidthPending() && m_bAutoFitPending && FitColumns(false)) Layout(m_cxClient, m_cyClient, FALSE);
  m_bAutoFitPending = false;
  return 0;
}

// Without full, only row count, group rows, fit mode and sort state are passed on; header, widths
// and scroll position are left alone. Returns the number of grids, or 0 without settings or list.
int CQuotePaneWnd::ApplyGridSettings(BOOL full) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return 0;
  settings->SetGridAlign(1);
  const CUIntArray* widths = settings->GetColumnWidths();
  for (CQuoteGridWnd* grid : m_grids) {
    grid->SetFitMode(1);
    grid->SetRowCount(GetShownRowCount());
    grid->SetShowGroupRows(m_bShowSubTitle);
    if (full) {
      grid->ShowHeader(settings->GetShowHeader());
      // The saved widths, the fixed-column mode and the first scrolled column (none chosen: the
      // one after the fixed columns).
      grid->SetFixedColumnMode(m_nFixedCols);
      // Saved widths and grid columns can differ in number; the smaller count keeps both indexes
      // in range.
      const int n = std::min(static_cast<int>(widths->GetSize()), grid->GetColumnCount());
      for (int i = 0; i < n; ++i) grid->SetColumnWidth(i, static_cast<int>((*widths)[i]), TRUE);
      const int first = settings->GetFirstCol();
      grid->ScrollToColumn(first >= 0 ? first : grid->GetFixedColumns());
      grid->RecalcLayout();
    }
    grid->SetSortState(m_nSortState);
  }
  return static_cast<int>(m_grids.size());
}

// With reset the sort is dropped and cursor and screen go to the start; without it the cursor
// looks for the active symbol and falls back to row 0.
void CQuotePaneWnd::ReloadList(BOOL reset, BOOL markModified, BOOL resort) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  m_nAutoFitTick = 2;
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
  // Set before and again after the clamp, so that both rows are equal on the new list wherever the
  // clamp leaves the cursor.
  m_nPrevRow = m_nCurRow;
  ClampCursor(TRUE);
  m_nPrevRow = m_nCurRow;
  if (reset) {
    settings->SetScreenStart(0);
    m_nCurGrid = 0;
  }
  ResetRefList();
  ApplyGridSettings(FALSE);
  Layout(m_cxClient, m_cyClient, TRUE);
  RepaintGrids(FALSE);
  Invalidate(FALSE);
  OnCursorMoved(markModified);
  settings->RefreshListName();
  FillListCombo();
  // The rows of another list bring values of their own (an index's prices, a Hong Kong stock's
  // volumes): the columns fit them once they are filled.
  FitSoon();
}
