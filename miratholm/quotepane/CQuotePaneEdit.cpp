/*
 * Edits the symbols of a user list from the pane: insert, replace, delete and move at the cursor,
 * and the saving of the lists. Each edit first asks CanEdit, then has m_pStockList make the change
 * under ListKey, and finally calls RefreshAfterEdit to rebuild rows, cursor and layout from the
 * changed list. Until that call m_rows still shows the old order, so list positions and stock
 * indexes must be taken from it before the change. Saving is a separate step, through
 * SaveSymbolLists.
 */
#include "miratholm/quotepane/CQuotePaneWnd.h"


#include "clientlibs/GoxLog/GoxLog.h"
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

// ---- Editing ------------------------------------------------------------------------------

BOOL CQuotePaneWnd::IsUserList() const {
  // Asks the loaded list for its type rather than the settings, so the answer fits the list that
  // an edit would change. Without a list it is FALSE.
  if (!m_pStockList) return FALSE;
  CListID id;
  m_pStockList->GetListID(id);
  return id.GetType() == LISTID_USER;
}

BOOL CQuotePaneWnd::CanEdit() const { return IsUserList() && const_cast<CQuotePaneWnd*>(this)->GetQuoteModeData(); }

// The id under which the stock list finds the symbols to edit; without a list it is that of a
// fresh CListID.
CString CQuotePaneWnd::ListKey() const {
  CListID id;
  if (m_pStockList) m_pStockList->GetListID(id);
  return id.GetID();
}

// NextSymbolRow gives back the cursor's own row when no symbol row lies further that way. With
// sub-titles above the first symbol, the cursor on that symbol therefore still counts as first.
void CQuotePaneWnd::GetCursorEdgeFlags(BOOL& first, BOOL& last) const {
  first = NextSymbolRow(FALSE) == m_nCurRow;
  last = NextSymbolRow(TRUE) == m_nCurRow;
}

// Brings the pane in line with an edited list, with the cursor on cursorSymbol. An empty symbol
// leaves the settings' symbol as it is.
void CQuotePaneWnd::RefreshAfterEdit(const CString& cursorSymbol) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  LoadListSymbols();
  // Used before RebuildRows, because ReplaceCursorSymbol may pass a string that lives in m_rows.
  if (!cursorSymbol.IsEmpty()) settings->SetSymbolID(cursorSymbol, TRUE, FALSE);
  RebuildRows(FALSE);
  ResetRefList();
  m_nPrevRow = m_nCurRow;
  ClampCursor(TRUE);
  ApplyGridSettings(FALSE);
  // The edit may have shortened the list, so the screen start is clamped against the new rows
  // before the cursor is scrolled into view.
  settings->SetScreenStart(Geometry().ClampStart(settings->GetScreenStart()));
  ScrollCursorIntoView();
  Layout(m_cxClient, m_cyClient, TRUE);
  OnCursorMoved(TRUE);
  RepaintGrids(FALSE);
  // A new row's values may be wider than the columns.
  FitSoon();
}

// Adds a symbol before or behind the cursor's row. One already in the list is not added twice: the
// cursor goes to it, a message is shown and the result is FALSE. With only A in the list, B put
// behind it leaves the cursor on A, while B put before it takes the cursor.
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
  // After a one-symbol list takes a second symbol behind it, the cursor stays on the first.
  const bool keepCursor = !before && m_listSymbols.size() == 1 && IsSymbolRowAt(m_nCurRow);
  const CString old = keepCursor ? m_rows[static_cast<size_t>(m_nCurRow)].strSymbol : CString();
  BOOL ok;
  if (m_listSymbols.empty() || !IsSymbolRowAt(m_nCurRow)) {
    // An empty list, or a cursor on a sub-title: the symbol goes to the top.
    ok = m_pStockList->InsertSymbol(key, 0, 0, symbol, TRUE);
  } else {
    const CQuoteRow& cur = m_rows[static_cast<size_t>(m_nCurRow)];
    ok = m_pStockList->InsertSymbol(key, cur.nListPos, cur.nStockIndex, symbol, before);
  }
  if (!ok) return FALSE;
  RefreshAfterEdit(keepCursor ? old : symbol);
  return TRUE;
}

// Puts a symbol in the place of the cursor's. A refused change still refreshes the pane, with the
// cursor on the old symbol, and returns FALSE.
BOOL CQuotePaneWnd::ReplaceCursorSymbol(const CString& symbol) {
  if (!CanEdit() || symbol.IsEmpty() || m_rows.empty()) return FALSE;
  int row = -1;
  if (FindSymbolRow(symbol, &row)) {
    m_nCurRow = m_nPrevRow = row;
    GetCommonHost()->AppMessageBoxId(this, 35074, 0);
    ScrollCursorIntoView();
    OnCursorMoved(TRUE);
    return FALSE;
  }
  if (!IsSymbolRowAt(m_nCurRow)) {
    RepaintGrids(FALSE);
    return FALSE;
  }
  const CQuoteRow& cur = m_rows[static_cast<size_t>(m_nCurRow)];
  const BOOL ok = m_pStockList->ReplaceSymbol(ListKey(), cur.nListPos, cur.nStockIndex, symbol);
  RefreshAfterEdit(ok ? symbol : cur.strSymbol);
  return ok;
}

BOOL CQuotePaneWnd::DeleteCursorSymbol() {
  if (!CanEdit() || !IsSymbolRowAt(m_nCurRow)) return FALSE;
  const CQuoteRow cur = m_rows[static_cast<size_t>(m_nCurRow)];
  if (!m_pStockList->DeleteSymbol(ListKey(), cur.nListPos, cur.nStockIndex)) {
    // Refused: the rows stand as they were and are shown again.
    Layout(m_cxClient, m_cyClient, TRUE);
    OnCursorMoved(TRUE);
    RepaintGrids(FALSE);
    return FALSE;
  }
  // The cursor stays at the same place: on the symbol that followed, or the new last one.
  CString next;
  // Sub-titles are skipped in both directions. From A, B, C, deleting B picks C; deleting C finds
  // nothing below and picks B.
  for (int r = m_nCurRow + 1; r < m_nRowCount && next.IsEmpty(); ++r)
    if (IsSymbolRowAt(r)) next = m_rows[static_cast<size_t>(r)].strSymbol;
  for (int r = m_nCurRow - 1; r >= 0 && next.IsEmpty(); --r)
    if (IsSymbolRowAt(r)) next = m_rows[static_cast<size_t>(r)].strSymbol;
  // The last symbol is gone. RefreshAfterEdit ignores an empty symbol, so the settings must be
  // cleared here or they would still name the deleted one.
  if (next.IsEmpty())
    if (CQuoteModeData* settings = GetQuoteModeData()) settings->ClearSymbol();
  RefreshAfterEdit(next);
  return TRUE;
}

BOOL CQuotePaneWnd::MoveCursorSymbol(BOOL up) {
  if (!CanEdit() || !IsSymbolRowAt(m_nCurRow)) return FALSE;
  const int other = NextSymbolRow(!up);
  if (other == m_nCurRow) return FALSE;
  // Copies, because RefreshAfterEdit rebuilds m_rows while it still holds a.strSymbol as its
  // argument. The swap needs both positions as they were before the change.
  const CQuoteRow a = m_rows[static_cast<size_t>(m_nCurRow)], b = m_rows[static_cast<size_t>(other)];
  if (!m_pStockList->SwapSymbols(ListKey(), a.nListPos, b.nListPos, a.nStockIndex, b.nStockIndex)) return FALSE;
  RefreshAfterEdit(a.strSymbol);
  return TRUE;
}

// Saves first and announces afterwards, so the other panes are told once the list is stored. A
// null reason leaves out just the log line.
void CQuotePaneWnd::SaveSymbolLists(LPCSTR reason) {
  if (!m_pStockList) return;
  m_pStockList->SaveSymbolList();
  if (reason != nullptr) GoxMainLog()(64).Write("%s 更動 SymbolList!!", reason);
  VornCall("", -1, 4, "");
  // Every other pane on a user list (another desk's, another page's) reads it again: the list
  // manager's list is the one they show.
  if (IsUserList())
    if (CStockMgr* mgr = StockMgr()) mgr->AnnounceUserChange(4, "ListCntChange");
}
