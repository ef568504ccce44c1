#include "miratholm/quotepane/CQuotePaneWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/CModeData.h"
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

// ---- Cursor --------------------------------------------------------------------------------

bool CQuotePaneWnd::IsSymbolRowAt(int row) const {
  return row >= 0 && row < static_cast<int>(m_rows.size()) &&
         IsSymbolRow(m_rows[static_cast<size_t>(row)], static_cast<int>(m_listSymbols.size()));
}

int CQuotePaneWnd::NextSymbolRow(BOOL forward) const {
  for (int r = m_nCurRow + (forward ? 1 : -1); r >= 0 && r < m_nRowCount; r += forward ? 1 : -1)
    if (IsSymbolRowAt(r)) return r;
  return m_nCurRow;
}

bool CQuotePaneWnd::CursorAtGridEdge(BOOL last) {
  const int lines = GetLines();
  const int start = GetScreenStart();
  const int grid = Geometry().CursorGrid(start, m_nCurRow);
  if (grid < 0 || lines <= 0) return false;
  const int line = m_nCurRow - start - grid * lines;
  return last ? line == lines - 1 : line == 0;
}

void CQuotePaneWnd::MoveCursorToStackedGrid(BOOL down) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || m_nRowCount <= 0) return;
  const int start = GetScreenStart();
  const int current = Geometry().CursorGrid(start, m_nPrevRow);
  const int target = FindStackedQuoteGrid(m_grids, QuoteGridShapeOf(settings), current, down != FALSE);
  if (current < 0 || target < 0 || target == current) return;
  const int lines = GetLines();
  if (down)
    m_nCurRow = std::min(start + target * lines, m_nRowCount - 1);
  else
    m_nCurRow = std::clamp(start + (target + 1) * lines - 1, 0, m_nRowCount - 1);
  ClampCursor(down);
}

void CQuotePaneWnd::ClampCursor(BOOL forward) {
  if (m_rows.empty() || m_listSymbols.empty()) return;
  const int last = GetLastRow();
  m_nCurRow = std::clamp(m_nCurRow, 0, last);
  if (!IsSymbolRowAt(m_nCurRow)) m_nCurRow = NextSymbolRow(forward);
  if (!IsSymbolRowAt(m_nCurRow)) m_nCurRow = NextSymbolRow(!forward);
}

void CQuotePaneWnd::SelectActiveSymbolRow() {
  CQuoteModeData* settings = GetQuoteModeData();
  CString active;
  int row = -1;
  if (settings && settings->GetSymbolID(&active) && FindSymbolRow(active, &row)) {
    m_nCurRow = m_nPrevRow = row;
    m_nCurGrid = Geometry().CursorGrid(GetScreenStart(), m_nCurRow);
  }
}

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
  settings->SetScreenStart(Geometry().ClampStart(settings->GetScreenStart()));
}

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

// ---- Keyboard ------------------------------------------------------------------------------

void CQuotePaneWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CQuoteModeData* settings = GetQuoteModeData();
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
      m_nCurRow = std::max(0, m_nCurRow - v);
      ClampCursor(FALSE);
      ScrollTo(m_nCurRow);
      break;
    case VK_NEXT:
      if (GetScreenStart() + v < GetShownRowCount()) {
        m_nCurRow = std::min(m_nCurRow + v, GetLastRow());
        ClampCursor(TRUE);
        ScrollTo(m_nCurRow);
      }
      break;
    case VK_UP:
      if (m_nCurRow > 0) {
        const bool edge = CursorAtGridEdge(FALSE);
        m_nCurRow = NextSymbolRow(FALSE);
        // Grids numbered row by row: past a grid's first line the cursor goes up the matrix column.
        if (edge && settings->GetGridOrderAcross()) MoveCursorToStackedGrid(FALSE);
        ScrollCursorIntoView();
      }
      break;
    case VK_DOWN:
      if (m_nCurRow < GetLastRow()) {
        const bool edge = CursorAtGridEdge(TRUE);
        m_nCurRow = NextSymbolRow(TRUE);
        if (edge && settings->GetGridOrderAcross()) MoveCursorToStackedGrid(TRUE);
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
      // Ctrl+Enter opens the symbol's page in a frame of its own (link 52) instead of in place;
      // the key state of the message tells, not the keyboard's state now.
      if (GetActiveSymbol(&symbol)) OpenRowSymbolAs(symbol, (::GetKeyState(VK_CONTROL) & 0x8000) != 0 ? 52 : 51);
      return;  // Enter stops here
    }
    case VK_DELETE:
      // Only a user list loses its symbol; the save and the change notice follow every press.
      if (IsUserList()) {
        ScrollCursorIntoView();
        DeleteCursorSymbol();
      }
      SaveSymbolLists("OnKeyDown");
      break;
    default:
      handled = false;
  }
  if (nChar == VK_SCROLL)
    if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsActivePaneFrame()) DoCommand(8057);
  if (handled) {
    const BOOL changed = m_nCurRow != m_nPrevRow;
    OnCursorMoved(changed, changed);
    // The linked panes follow the cursor row's symbol even when the row stayed: a Delete puts
    // the next symbol on the same row.
    CString symbol;
    int type = 0;
    if (GetActiveSymbol(&symbol) && g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type) &&
        !IsFrameInFullScreenMode2(this))
      CPaneWnd::SyncSymbolToPage(&symbol, TRUE, TRUE, CString(), -1);
  }
  CPaneWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuotePaneWnd::SyncSymbolToPage(const CString& symbol, const CString& underlying, int last) {
  // A clicked symbol (or its underlying) goes to the page's linked panes.
  const CString& chosen = underlying.IsEmpty() ? symbol : underlying;
  if (!chosen.IsEmpty()) CPaneWnd::SyncSymbolToPage(&chosen, FALSE, TRUE, CString(), last);
}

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
  return frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) != 0;
}

void CQuotePaneWnd::OpenRowSymbol(const CString& symbol) { OpenRowSymbolAs(symbol, 51); }

void CQuotePaneWnd::OpenRowSymbolAs(const CString& symbol, int linkType) {
  CPageViewWnd* view = GetPageViewWnd();
  CString list;
  GetListIDString(&list);
  // The main frame opens the symbol's page once the key or the click is handled: the page that
  // opens replaces the one this pane lives in.
  if (view && !symbol.IsEmpty()) view->PostLinkCommand(linkType, JoinLinkParam(symbol, list));
}

BOOL CQuotePaneWnd::GetActiveSymbol(CString* symbol) {
  if (!m_pStockList || m_rows.empty() || m_nCurRow < 0 || m_nCurRow >= m_nRowCount || !IsSymbolRowAt(m_nCurRow))
    return FALSE;
  *symbol = m_rows[static_cast<size_t>(m_nCurRow)].strSymbol;
  return TRUE;
}
