/*
 * Feeds market data into the quote pane, from the subscription of a window of rows to the repaint
 * of the cells a notice changed. SubscribeVisibleRows fills m_mapWindowRows and the key pools and
 * rebuilds the derived cache; HandleHalpDataNotify later relies on all three to match a notice to
 * rows on screen, so a subscription has to come before row updates can reach a grid. List and
 * group changes take a heavier path through ReloadList, and a hidden pane mostly just records them
 * in m_bDirtyWhileHidden. The remaining message handlers switch, sort, locate or refresh from
 * outside the pane, and widened values lead to a later column fit through FitSoon.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>
#include <cstring>
#include <set>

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
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/quote/CQuotePaneSignalDataMgr.h"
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

namespace {

// Whether a kind-5 notification lists the series or field among its 25 codes.
bool IsFieldChanged(int kind, const HalpNotifyRecord* data, int field) {
  // Other kinds and a null record give false. The codes are read as 16-bit values two apart from
  // offset 24, so the fourth code (i = 3) is read at 30.
  if (kind != HALPS_SYMBOLTICK || !data) return false;
  for (int i = 0; i < HALP_NOTIFY_MAXSERIES; ++i)
    if (data->GetInt16(24 + 2 * i) == field) return true;
  return false;
}

}  // namespace

// ---- Subscription and data notifications ---------------------------------------------------

void CQuotePaneWnd::RebuildDerivedCache(int, int) {
  // The cache object is created once and then reused. It is cleared before the early return below,
  // so a pane without titles or symbols does not go on with the previous list's contents.
  if (!m_pDerivedCache) m_pDerivedCache = new CDerivedQuoteCache;
  m_pDerivedCache->Clear();
  // The callback captures this and reads m_pRefList at the time of the call, so the cache must not
  // call it after the pane is gone.
  m_pDerivedCache->SetRefValueSource(
      [this](CStockKey* key, CString* text) { return GetRefValue(m_pRefList, &m_mapRefList, key, *text); });
  if (!m_pTitle || m_listSymbols.empty()) return;
  // The field order follows the columns of the current title group, so a change of m_nTitleGroup
  // needs a rebuild before the cache fits the columns again.
  std::vector<int> fields;
  for (int c = 0; c < m_pTitle->GetCount(); ++c) fields.push_back(m_pTitle->GetFieldAt(m_nTitleGroup, c));
  CStringArray ids;
  for (const CString& s : m_listSymbols) ids.Add(s);
  // Every list symbol goes into ids, but indexes takes just the symbol rows found in
  // m_mapWindowRows. That map must therefore be filled first, as SubscribeVisibleRows does.
  CUIntArray indexes;
  int windowIndex = -1;
  for (const CQuoteRow& row : m_rows)
    if (IsSymbolRow(row, static_cast<int>(m_listSymbols.size())) && m_mapWindowRows.Lookup(row.strSymbol, &windowIndex))
      indexes.Add(static_cast<UINT>(row.nStockIndex));
  m_pDerivedCache->BuildForSymbols(&m_poolKeys, ids, fields.data(), static_cast<int>(fields.size()), indexes);
}

// Replaces the subscribed window with the rows that RowWindow gives for the first row. The order
// matters: the map and the quote list come first, then the underlying and related pools, then the
// derived cache, which reads the map. With fullRefresh the rows are also recomputed and their cues
// recorded; without it the grids are just invalidated.
void CQuotePaneWnd::SubscribeVisibleRows(int first, BOOL fullRefresh) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !m_pStockList) return;
  CScreenGeometry geo = Geometry();
  auto [start, size] = geo.RowWindow(first, m_nRowCount);
  m_mapWindowRows.RemoveAll();
  CString ids;
  const int listCount = static_cast<int>(m_listSymbols.size());
  // Sub-title rows are passed over, so the id text may name fewer symbols than the window has
  // rows. Two symbol rows A and B around a sub-title give "A,B,", with the trailing comma kept.
  for (int r = start; r < start + size; ++r) {
    const CQuoteRow& row = m_rows[static_cast<size_t>(r)];
    if (!IsSymbolRow(row, listCount)) continue;
    m_mapWindowRows.Add(row.strSymbol, row.nStockIndex);
    ids += row.strSymbol;
    ids += ",";
  }
  // The handle is 0 until the first subscription; later calls change the same list in place, so
  // the pane holds one quote list however often it scrolls.
  if (m_hQuoteList == 0)
    m_hQuoteList = m_poolKeys.AddQuoteListWithData(ids, 1, 0, 1);
  else
    m_poolKeys.UpdateQuoteListWithData(m_hQuoteList, ids, 1, 0);
  // Notices may name a row by its read id, and an inner-value warrant's row follows its
  // underlying's notices too.
  const BOOL innerValues = m_pTitle && m_pTitle->HasFieldInList(213);
  // A second pass, since it asks the pool for the keys of the symbols just registered. It adds
  // further names for a row to m_mapWindowRows with the same stock index, so a notice under any of
  // those names leads to one row. A symbol without a key is skipped.
  for (int r = start; r < start + size; ++r) {
    const CQuoteRow& row = m_rows[static_cast<size_t>(r)];
    if (!IsSymbolRow(row, listCount)) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(row.strSymbol);
    if (!key) continue;
    CString other;
    if ((key->GetSymbolType() == 9 || innerValues) && key->GetSpotID(other) && !other.IsEmpty()) {
      m_mapWindowRows.Add(other, row.nStockIndex);
      key->SetUpInnerValueStockKey(1, VersionInfoText());
      key->UpdateOtherQuote();
    }
    if (key->GetReadID(other) && !other.IsEmpty()) m_mapWindowRows.Add(other, row.nStockIndex);
  }
  BuildUnderlyingPool(TRUE);
  LoadUnderlyingValues();
  BuildRelatedPool(TRUE);
  RebuildDerivedCache(size, start);
  LoadRelatedCells();
  if (fullRefresh) {
    for (int r = start; r < start + size; ++r)
      if (IsSymbolRowAt(r)) UpdateRowQuote(m_rows[static_cast<size_t>(r)].nStockIndex, TRUE);
    RefreshVisibleRows();
  }
  RepaintGrids(FALSE);
}

// Records the cues of the symbol rows on screen from the keys as they stand; it neither updates
// the quotes nor repaints. With 5 lines a grid and a screen start of 10, grid 1 covers rows 15 to
// 19. A sub-title is skipped, while the end of the shown rows ends the grid.
void CQuotePaneWnd::RefreshVisibleRows() {
  if (!GetQuoteModeData() || m_listSymbols.empty() || m_rows.empty() || !m_pTitle || !m_pDerivedCache) return;
  // Grid g shows the lines rows from the screen's start + g * lines on.
  const int lines = GetLines();
  const int start = GetScreenStart();
  const int end = GetShownRowCount();
  for (int g = 0; g < static_cast<int>(m_grids.size()); ++g)
    for (int j = 0; j < lines; ++j) {
      const int row = start + g * lines + j;
      if (row < 0 || row >= end) break;
      if (!IsSymbolRowAt(row)) continue;
      const int index = m_rows[static_cast<size_t>(row)].nStockIndex;
      if (CStockKey* key = m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(index)]))
        RecordRowCues(index, key, g, row, TRUE);
    }
}

// Recomputes one symbol's derived cells, with stockIndex counting in m_listSymbols and not in
// m_rows. An index out of range, a missing key or a missing cache leaves everything as it was.
void CQuotePaneWnd::UpdateRowQuote(int stockIndex, BOOL changed) {
  if (stockIndex < 0 || stockIndex >= static_cast<int>(m_listSymbols.size())) return;
  CStockKey* key = m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(stockIndex)]);
  if (!key || !m_pDerivedCache) return;
  // The symbol's own key, its underlying and its related key all take their latest quotes before
  // UpdateFromQuote, which computes from the three together; a later update of one would leave the
  // cells a step behind.
  key->UpdateQuote();
  CStockKey* spot = UnderlyingKeyOf(key);
  CString spotID;
  if (spot) {
    spot->UpdateQuote();
    key->GetSpotID(spotID);
  }
  CStockKey* related = GetRelatedKey(m_listSymbols[static_cast<size_t>(stockIndex)]);
  if (related) related->UpdateQuote();
  m_pDerivedCache->UpdateFromQuote(key, spot, related, UnderlyingValue(spotID), stockIndex, &m_widthCache, changed, 0);
  if (m_widthCache.IsWidened()) FitSoon();
}

// Invalidate(FALSE) leaves the background unerased and lets the paint wait for the message loop.
// With now set, UpdateWindow paints each grid before the next one is invalidated.
void CQuotePaneWnd::RepaintGrids(BOOL now) {
  for (CQuoteGridWnd* grid : m_grids) {
    grid->Invalidate(FALSE);
    if (now) grid->UpdateWindow();
  }
}

// Entry point for the proxy's notices. Status notices are dropped and back-fill progress is
// handled apart; the rest go through HandleHalpDataNotify under a timer. Before the pane is ready,
// or without a list or settings, a notice is answered with 0.
LRESULT CQuotePaneWnd::OnHalpDataNotify(WPARAM wParam, LPARAM lParam) {
  if (!IsReady() || !m_pStockList || !GetQuoteModeData()) return 0;
  const int kind = static_cast<int>(wParam);
  const auto* data = reinterpret_cast<const HalpNotifyRecord*>(lParam);
  if (kind == HALPS_STATUS) return 0;
  if (kind == HALPS_BACKPROC) {
    OnBackFillProgress(data);
    return 0;
  }
  CPaintStepTimer timer;
  const LRESULT r = HandleHalpDataNotify(kind, data);
  // A notice that concerned nothing here was answered at once and is not worth a line.
  const bool ignored = (r == 0 && (kind == HALPS_EXCHSYMBOLCHANGE || kind == HALPS_INFOCHANGE ||
                                   kind == HALPS_GROUPTYPECHANGE || kind == HALPS_GROUPCHANGE)) ||
                       (kind == HALPS_MSGDATA && !data);
  if (timer.IsOn() && !ignored) {
    CString symbol;
    // The symbol is read for the log only from kinds in this range. strnlen stops at 20 bytes, so
    // a name that fills the field without a terminator is still read within bounds.
    if (data && kind >= HALPS_SUNRISE && kind <= HALPS_SYMBOLTICKLISTCHANGE)
      symbol = CString(reinterpret_cast<const char*>(data->data),
                       static_cast<int>(strnlen(reinterpret_cast<const char*>(data->data), 20)));
    timer.LogIfOver("[%s]QuotePaneWnd OnHalpDataNotify over elapse([%d]millisecs, message=[%d])!", symbol.GetString(),
                    timer.ElapsedMs(), kind);
  }
  return r;
}

// An account's list that the frame's panes show changed: the frame re-keys the settings' list,
// and a shown pane reads the list again from the top, unsorted.
void CQuotePaneWnd::TakeAccountListChange(const HalpNotifyRecord* data) {
  CPaneFrame* frame = GetPaneFrame();
  CQuoteModeData* settings = GetQuoteModeData();
  if (!frame || !settings || !data || !frame->OnSymbolListChanged(data->data)) return;
  if (!IsWindowVisible()) {
    m_bDirtyWhileHidden = true;
    return;
  }
  // Title group and sort key are reset before ReloadList so that the reload starts from the first
  // group without a sort. The list name is refreshed first too, and the list combo box is filled
  // last, once the new list is loaded.
  m_nTitleGroup = 0;
  m_nSortKey = 0;
  settings->RefreshListName();
  LoadGroupNames();
  FillGroupCombo();
  ReloadList(FALSE, FALSE, TRUE);
  FillListCombo();
}

// Passes a notice to the list and the key pools, then reloads the list, recomputes special columns
// or updates single rows according to its kind. The result is mostly the list's own answer r,
// where 0 means that the list was not concerned.
LRESULT CQuotePaneWnd::HandleHalpDataNotify(int kind, const HalpNotifyRecord* data) {
  const WPARAM wParam = static_cast<WPARAM>(kind);
  const LPARAM lParam = reinterpret_cast<LPARAM>(data);
  if (kind == HALPS_EXCHCHANGE || kind == HALPS_GROUPTYPECHANGE || kind == HALPS_GROUPCHANGE) {
    if (!IsWindowVisible()) {
      m_bDirtyWhileHidden = true;
      // A new day of an exchange still reaches the list and the keys below.
      if (kind != HALPS_EXCHCHANGE) return 0;
    } else if (kind == HALPS_EXCHCHANGE) {
      RebuildRows(TRUE);
      ApplyGridSettings(TRUE);
      Layout(m_cxClient, m_cyClient, TRUE);
      ArmCueTimers();
      RepaintGrids(FALSE);
    }
  }
  if (kind == HALPS_GROUPCHANGE) TakeAccountListChange(data);
  OnRefListNotify(kind, data);
  std::vector<int> changed;
  // The list turns the notice into stock indexes in changed, using the names in m_mapWindowRows.
  // The pools take the same notice before any row is handled, because the UpdateQuote calls below
  // read from their keys. The underlying and related pools are served only while such columns are
  // shown.
  const int r = m_pStockList->OnDataNotify(kind, data, &changed, &m_mapWindowRows);
  m_poolKeys.DoHalpSDataNotify(wParam, lParam);
  if (m_bHasUnderlyingColumns) m_poolUnderlying.DoHalpSDataNotify(wParam, lParam);
  if (m_bHasRelatedColumns) m_poolRelated.DoHalpSDataNotify(wParam, lParam);
  switch (kind) {
    case HALPS_EXCHSYMBOLCHANGE:
    case HALPS_GROUPTYPECHANGE:
    case HALPS_GROUPCHANGE:
      if (!r) return 0;
      // Hidden panes have already left above for the two group kinds, so this check matters for a
      // change of an exchange's symbols. The reload is put off through the flag.
      if (!IsWindowVisible()) {
        m_bDirtyWhileHidden = true;
        return r;
      }
      // The groups the combo box offers may have come or gone with the change.
      if (kind != HALPS_EXCHSYMBOLCHANGE) {
        LoadGroupNames();
        FillGroupCombo();
      }
      ReloadList(FALSE, FALSE, TRUE);
      return r;
    case HALPS_MSGDATA:
      if (!data) return 0;
      if (data->GetInt16(0) == 8) RefreshChangedMessageCells(data);
      return r;
    case HALPS_INFOCHANGE:
      // The warrant calculation tables changed: the warrant columns are recomputed.
      if (data && (data->GetInt16(0) == 14 || data->GetInt16(0) == 15)) RecalcWarrantColumns();
      return r;
    case HALPS_SUNRISE:
      // Sets the flag and goes on to the row updates below, as the tick kinds do.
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
  // True only for a symbol tick that lists code 1. For the other kinds that get here it is false,
  // and a cue then depends on whether the key itself reports an updated quote.
  const bool traded = IsFieldChanged(kind, data, 1);
  // This runs before the empty test on changed, because a notice may name an underlying or a
  // related symbol that is no row of the list and still alter cells of rows that depend on it.
  if (data && (m_bHasUnderlyingColumns || m_bHasRelatedColumns)) {
    const CString notified(reinterpret_cast<const char*>(data->data),
                           static_cast<int>(strnlen(reinterpret_cast<const char*>(data->data), 20)));
    if (m_bHasUnderlyingColumns && IsUnderlyingInPool(notified))
      OnUnderlyingQuote(m_poolUnderlying.GetPoolStockKey(notified));
    if (m_bHasRelatedColumns && IsRelatedInPool(notified))
      OnRelatedQuote(m_poolRelated.GetPoolStockKey(notified), traded);
  }
  if (changed.empty()) return r;
  // The rows whose cells changed, grid by grid: each grid paints its own in one go after the
  // notification's rows are updated (the grids share one memory DC, so one at a time). Grid g
  // shows the lines rows from start + g * lines on; the screen is those rows in order.
  const int lines = GetLines();
  const int start = GetScreenStart();
  const int grids = static_cast<int>(m_grids.size());
  // The end is cut to the rows that exist: from start 10, four grids of 5 lines reach row 30, but
  // with 23 shown rows end is 23. With 0 lines end is not above start, so every index is skipped
  // before the division by lines.
  const int end = std::min(start + grids * lines, GetShownRowCount());
  std::vector<std::vector<int>> repaint(static_cast<size_t>(grids));
  for (int index : changed) {
    if (index < 0 || index >= listCount) break;
    const CString& symbol = m_listSymbols[static_cast<size_t>(index)];
    int windowIndex = -1;
    if (!m_mapWindowRows.Lookup(symbol, &windowIndex)) continue;
    CStockKey* key = m_poolKeys.GetPoolStockKey(symbol);
    if (!key) continue;
    key->UpdateQuote();
    // The row on screen: the first of the screen's rows that shows the symbol.
    int row = start;
    while (row < end && m_rows[static_cast<size_t>(row)].nStockIndex != index) ++row;
    // The symbol lies in the subscribed window but not on screen. Its key has taken the new quote,
    // but its derived cells and cues are left alone here.
    if (row >= end) continue;
    // With start 10 and 5 lines a grid, row 17 gives 7 / 5 = 1, the second grid.
    const int g = (row - start) / lines;
    CString spotID;
    CStockKey* spot = UnderlyingKeyOf(key);
    if (spot) key->GetSpotID(spotID);
    // Only a row whose cells the cache reports as changed is queued for painting. The cue is
    // recorded either way, so a trade at unchanged values still reaches RecordRowCues.
    if (m_pDerivedCache && m_pDerivedCache->UpdateFromQuote(key, spot, GetRelatedKey(symbol), UnderlyingValue(spotID),
                                                            index, &m_widthCache, traded, 0))
      repaint[static_cast<size_t>(g)].push_back(row);
    RecordRowCues(index, key, g, row, traded || key->IsQuoteUpdated());
    if (m_widthCache.IsWidened()) FitSoon();
  }
  for (size_t g = 0; g < repaint.size() && g < m_grids.size(); ++g)
    if (!repaint[g].empty()) m_grids[g]->RedrawUpdatedRows(repaint[g].data(), repaint[g].size());
  return r;
}

// Passes every shown row of each grid to RedrawChangedRows, counted from the grid's own first row.
// A grid that starts past the shown rows gets no call.
LRESULT CQuotePaneWnd::OnRepaintRows(WPARAM, LPARAM) {
  const int lines = GetLines();
  std::vector<int> rows;
  for (CQuoteGridWnd* grid : m_grids) {
    rows.clear();
    for (int l = 0; l < lines && grid->GetFirstRow() + l < GetShownRowCount(); ++l) rows.push_back(grid->GetFirstRow() + l);
    if (!rows.empty()) grid->RedrawChangedRows(rows.data(), rows.size());
  }
  if (m_widthCache.IsWidened()) FitSoon();
  return 1;
}

// The posted flag is cleared first, before either way out. While the grids have no lines yet, the
// layout is tried again by timer after 100 ms; otherwise the columns are fitted before Layout
// places the grids.
LRESULT CQuotePaneWnd::OnRelayout(WPARAM, LPARAM) {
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

// Moves the cursor to a symbol that another window names, if the list has it. A pane with a locked
// symbol or a LISTID_BASEATTR list stays where it is. The result is 0 whether or not the cursor
// moved.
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

// Takes one of two requests: a non-empty text in lParam sorts the pane and wParam is then ignored;
// otherwise wParam points to the list to follow. 1 means the request was dealt with, even if
// nothing had to change, and 0 that the pane does not follow.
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
  // A pane that offers chosen groups follows only into one of them.
  if (settings->GetSelectedGroup()->GetSize() > 0) {
    // The group is the part of the id before the first comma, so "G,5" is looked up as "G"; an id
    // without a comma is looked up whole.
    const int comma = next->GetID().Find(',');
    const CString group = comma >= 0 ? next->GetID().Left(comma) : next->GetID();
    if (!FindSelectedGroup(next->GetType(), group, nullptr) && m_cbGroupType.m_hWnd && m_cbGroupType.GetCount() > 0)
      return 0;
  }
  // A pane with a locked group follows just within that group. Without the lock, a list equal to
  // the current one ends here and spares a reload. Lists of type LISTID_BASEATTR pass both tests
  // and are always loaded again.
  if (settings->IsGroupLocked() && next->GetType() != LISTID_BASEATTR) {
    if (!next->IsEqualGroup(*cur)) return 1;
  } else if (next->GetType() != LISTID_BASEATTR && *next == *cur) {
    return 1;
  }
  settings->SetListID(next);
  // The group combo box shows the group of the new list.
  FillGroupCombo();
  ReloadList(TRUE, TRUE, TRUE);
  MarkModified(1);
  return 1;
}

// Drops the cached values and cues, fetches the quotes of the window's rows again and paints at
// once. The clearing has to come before the fetch and the snapshots, or it would throw away what
// was just taken.
LRESULT CQuotePaneWnd::OnRefreshData(WPARAM, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!IsReady() || !settings || !m_pStockList) return 0;
  if (m_pDerivedCache) m_pDerivedCache->ResetAll();
  // The cues and the range column's snapshots start again from the fresh quotes.
  m_cues.ClearBkCues();
  m_cues.ClearSignalCues();
  m_cues.ClearPriceSnapshots();
  if (m_bShowMessageField && m_signals) m_signals->Refresh();
  CString ids;
  std::vector<int> indexes;
  auto [start, size] = Geometry().RowWindow(GetScreenStart(), m_nRowCount);
  for (int r = start; r < start + size; ++r)
    if (IsSymbolRowAt(r)) {
      ids += m_rows[static_cast<size_t>(r)].strSymbol;
      ids += ",";
      indexes.push_back(m_rows[static_cast<size_t>(r)].nStockIndex);
    }
  if (!ids.IsEmpty()) m_poolKeys.UpdateStocksData(1, ids);
  // The fresh quotes are in the keys already: the range column's snapshots are taken of them.
  if (m_bHasRangeColumn)
    m_cues.LoadPriceSnapshots(indexes, [this](int i) {
      return i >= 0 && i < static_cast<int>(m_listSymbols.size())
                 ? m_poolKeys.GetPoolStockKey(m_listSymbols[static_cast<size_t>(i)])
                 : nullptr;
    });
  if (!m_strUnderlyingList.IsEmpty()) m_poolUnderlying.UpdateStocksData(1, m_strUnderlyingList);
  if (!m_strRelatedList.IsEmpty()) m_poolRelated.UpdateStocksData(1, m_strRelatedList);
  // Leaves a request to subscribe anew; this handler itself refreshes the data of the present
  // subscription.
  m_bResubscribe = true;
  // The keys took the fresh quotes at once: the grids paint them.
  RepaintGrids(TRUE);
  return 0;
}

// wParam points to the text, so the sender must keep it alive until the handler returns, as
// SendMessage does. Text that FromString refuses leaves the present list in place.
LRESULT CQuotePaneWnd::OnSetListText(WPARAM wParam, LPARAM) {
  CQuoteModeData* settings = GetQuoteModeData();
  const char* text = reinterpret_cast<const char*>(wParam);
  if (!settings || !text) return 0;
  CListID id;
  if (!id.FromString(text)) return 0;
  settings->SetListID(&id);
  ReloadList(TRUE, TRUE, TRUE);
  return 0;
}

void CQuotePaneWnd::RefreshChangedMessageCells(const HalpNotifyRecord* data) {
  CQuotePaneSignalDataMgr* mgr = m_signals ? m_signals->GetManager() : nullptr;
  if (!mgr) return;
  // Only the rows whose message came or went are painted again: the symbols whose signals
  // expired, else (while the manager has news) the symbols that show a message.
  const char* text = reinterpret_cast<const char*>(data->data) + 2;
  std::set<CString> expired;
  // Comparing two characters takes in the terminator, so only the exact text "0" means news; "05"
  // or an empty text counts as an expiry.
  const bool expiry = strncmp(text, "0", 2) != 0;
  if (expiry) {
    mgr->TakeExpiredSymbols(expired);
    if (expired.empty()) return;
  } else if (!mgr->IsDirty()) {
    return;
  }
  const int lines = GetLines();
  for (CQuoteGridWnd* grid : m_grids)
    for (int l = 0; l < lines && grid->GetFirstRow() + l < GetShownRowCount(); ++l) {
      const int row = grid->GetFirstRow() + l;
      if (!IsSymbolRowAt(row)) continue;
      const CString& symbol = m_rows[static_cast<size_t>(row)].strSymbol;
      if (expiry ? expired.count(symbol) != 0 : mgr->HasMessage(symbol) != FALSE)
        RedrawQuoteFieldCells(grid, l, {kMessageFieldId});
    }
  // The news flag is cleared after the grids have been gone through, since the test above relies
  // on it. The expiry path leaves it set, so news still waiting is not lost.
  if (!expiry) mgr->SetDirty(FALSE);
}
