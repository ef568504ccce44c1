// The pointer input of the quote grid: the hot symbol link under the mouse, clicks and double
// clicks that hand a symbol to the page or a cell to the trade pane, the context menu, the
// trade cursor, the tool tips of header cells, symbol links and status badges, and the
// symbol-alert marks of the name column.
#include <algorithm>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/user/input.h"
#include "platform/win32/codepage.h"

namespace {

// Decides two things: in the fixed columns these fields make a cell a link (IsLinkColumn), and in
// any column they mean a status badge may stand before the text, which HitTestCellText and
// OnToolHitTest take into account.
bool IsNameLikeField(int f) { return f == 1 || f == 2 || (f >= 155 && f <= 157) || f == 164; }

// Left and top edges count as inside, right and bottom as outside: with left 10 and right 20, x =
// 10 hits and x = 20 misses. An all-zero rectangle therefore holds no point, which is how a
// withdrawn alert mark stops being hit.
bool Holds(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The alert manager takes its marks as a vector, so a single symbol is wrapped in a list of one.
std::vector<AlertSymbolItem> OneMark(const CString& symbol, const RECT& rect) {
  AlertSymbolItem item;
  item.strSymbol = symbol;
  item.rect = rect;
  return {item};
}

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The message string of a status (field 5), or 0; 54 only while simulated quotes show.
UINT StatusStringId(long status, bool badge) {
  switch (status) {
    case 10: return 40160;
    case 11: return 40161;
    case 12: return 40162;
    case 50: return 40112;
    case 51: return 40113;
    case 52:
    // A badge gets no text for 52, 53 or 54, so GetBadgeTip goes on to field 12 for these.
    case 53: return badge ? 0 : 40114;
    case 54: return !badge && GetSysParam().GetShowSimQuote() ? 40115 : 0;
    case 55: return 40116;
    default: return 0;
  }
}

bool KnownSymbol(const CString& symbol) {
  int type = 0;
  return !symbol.IsEmpty() && g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, symbol, CString(), &type);
}

}  // namespace

// Every bad case (no host, no list, an index below 0 or past the end) gives an empty string, so
// callers test the symbol instead of the index.
CString CQuoteGridWnd::ListSymbol(int stockIndex) {
  const std::vector<CString>* list = m_pHost ? m_pHost->GetListSymbols() : nullptr;
  if (!list || stockIndex < 0 || stockIndex >= static_cast<int>(list->size())) return CString();
  return (*list)[static_cast<size_t>(stockIndex)];
}

// Field 208 is a link wherever its column stands; the name-like fields only left of
// m_nFixedColumns. With two fixed columns, field 1 is a link in column 1 but not in column 2.
bool CQuoteGridWnd::IsLinkColumn(int col) {
  const int f = GetColumnField(col);
  return f == 208 || (IsNameLikeField(f) && col < m_nFixedColumns);
}

// HitTestCellText measures this text to find how wide the clickable part of a cell is. An empty
// result means the cell has nothing to hit.
CString CQuoteGridWnd::GetLinkText(int visibleRow, int col) {
  const int stock = RowStockIndex(visibleRow);
  if (!IsSymbolIndex(stock)) return CString();
  const CString symbol = ListSymbol(stock);
  const int f = GetColumnField(col);
  CString text;
  CStockKey* key = m_pHost->GetStockKey(symbol);
  switch (f) {
    case 1:
      // The text may differ from the listed symbol, so it goes through the stock manager when
      // there is one; measuring the raw symbol could give another width.
      if (g_pStockMgr) g_pStockMgr->HandleDefaultExchangeSymbol(&text, symbol);
      else text = symbol;
      break;
    case 2:
      FormatSymbolName(&text, symbol, "", FALSE);
      break;
    case 208: {
      CStockKey* under = m_pHost->GetUnderlyingKey(symbol);
      CString name, id;
      // Both the name and the id of the underlying are needed. If either is missing the text stays
      // empty and the cell cannot become a link.
      if (under && under->GetName(name) && under->GetID(id, 1) > 0) text.Format("%s(%s)", name.GetString(), id.GetString());
      break;
    }
    default:
      if (key && f > 0) key->GetFieldString(f, text);
      break;
  }
  return text;
}

// Tests the text itself, not the whole cell: the left edge moves past whatever stands before the
// text, and the right edge follows from the text's width. False without a host, which lets
// OnMouseMove use m_pHost after a hit.
BOOL CQuoteGridWnd::HitTestCellText(CPoint point, int col, int visibleRow) {
  RECT cell;
  if (!m_pHost || !GetCellRect(visibleRow, col, &cell)) return FALSE;
  CFontRef* font = m_pHost->GetTextFont();
  const CString text = GetLinkText(visibleRow, col);
  if (!font || text.IsEmpty()) return FALSE;
  CClientDC dc(this);
  int left = cell.left;
  // Room for the cursor mark is counted on every row of column 0, whether or not the cursor is on
  // that row.
  if (col == 0) left += font->CalcTextSizeCached(&dc, m_pHost->GetCursorMark()).cx;
  if (IsNameLikeField(GetColumnField(col))) {
    // Badge rectangles are kept by symbol, then by column. A badge 16 wide moves the text 18 to
    // the right, 2 being the gap; an empty rectangle moves nothing.
    auto it = m_badgeRects.find(ListSymbol(RowStockIndex(visibleRow)));
    if (it != m_badgeRects.end()) {
      auto b = it->second.find(col);
      if (b != it->second.end() && b->second.right > b->second.left) left += (b->second.right - b->second.left) + 2;
    }
  }
  // The top is that of the vertically centred text, but the bottom is the cell's. For a cell from
  // 20 to 40 and a font height of 12, the hit runs from 24 to 40.
  const RECT hit{left, cell.top + (cell.bottom - cell.top - font->GetHeight()) / 2,
                 left + font->CalcTextSizeCached(&dc, text).cx, cell.bottom};
  return Holds(hit, point);
}

// m_nHotRow counts rows of the list, while GetCellRect wants a visible row: hot row 12 with first
// row 10 is visible row 2. It reads the current hot fields, so call it before changing them to
// repaint the old cell and again afterwards for the new one.
void CQuoteGridWnd::InvalidateHotCell(BOOL erase) {
  if (m_nHotRow < 0 || m_nHotColumn < 0 || m_nFirstRow < 0) return;
  RECT r;
  if (GetCellRect(m_nHotRow - m_nFirstRow, m_nHotColumn, &r)) InvalidateRect(&r, erase);
}

// While a track line is drawn or the mouse is captured no header is reported, so the hot header
// does not change under a drag.
int CQuoteGridWnd::HeaderColumnAt(CPoint point) {
  if (m_bTrackLineDrawn || m_bCaptured) return -1;
  int col = -1;
  return HitTestHeader(point.x, point.y, &col, nullptr) ? col : -1;
}

// Keeps the hot link and the hot header, at most one of which is set after a move. OnLButtonDown,
// OnLButtonDblClk, OnContextMenu and GetToolText rely on this state instead of testing the text
// again.
void CQuoteGridWnd::OnMouseMove(UINT flags, CPoint point) {
  // Windows drops a TME_LEAVE request once it has sent WM_MOUSELEAVE, so the request is renewed on
  // each move; otherwise OnMouseLeave would run only once.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&track);
  // This tip exists only after DrawAlertMark has added a first mark. It sees the mouse through the
  // relayed message.
  if (m_pToolTip && m_pToolTip->m_hWnd) {
    MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, {point.x, point.y}};
    m_pToolTip->RelayEvent(&msg);
  }
  HCURSOR setting = m_pHost ? m_pHost->GetSettingCursor() : nullptr;
  int row = -1, col = -1;
  RECT cell;
  const BOOL onCell = HitTestCell(point.x, point.y, &row, &col, &cell);
  // While the host has a setting cursor, the hot link and hot header stay as they were.
  if (setting) {
    ::SetCursor(setting);
  } else {
    if (onCell && HitTestCellText(point, col, row)) {
      if (!m_pHost->HasTitleSet()) return;
      const int listRow = m_nFirstRow + row;
      if (IsLinkColumn(col)) {
        // Repaints only when the link changes, so moving within one link does not flicker. The old
        // cell is invalidated before the fields are overwritten, the new one after.
        if (listRow != m_nHotRow || col != m_nHotColumn) {
          InvalidateHotCell(TRUE);
          // A row past the end of the list gets no hot row although the column is still set, so a
          // hot link needs both fields to be 0 or more.
          m_nHotRow = listRow >= m_nRowCount ? -1 : listRow;
          m_nHotColumn = col;
          InvalidateHotCell(FALSE);
        }
      } else {
        // Text that is no link, such as a name outside the fixed columns, also ends the previous
        // link.
        InvalidateHotCell(TRUE);
        m_nHotRow = m_nHotColumn = -1;
      }
      // The remembered index is checked against the column count before it is used on m_columns.
      if (m_nHotHeaderColumn >= 0 && m_nHotHeaderColumn < m_nColumnCount)
        InvalidateRect(&m_columns[m_nHotHeaderColumn].rect, FALSE);
      m_nHotHeaderColumn = -1;
    } else {
      InvalidateHotCell(TRUE);
      m_nHotRow = m_nHotColumn = -1;
      // Off any text, the pointer may be on a header. The result is -1 elsewhere, which clears the
      // old hot header by the same comparison.
      const int header = PtInHeader(point.x, point.y) ? HeaderColumnAt(point) : -1;
      if (header != m_nHotHeaderColumn) {
        if (m_nHotHeaderColumn >= 0 && m_nHotHeaderColumn < m_nColumnCount)
          InvalidateRect(&m_columns[m_nHotHeaderColumn].rect, FALSE);
        m_nHotHeaderColumn = header;
        if (header >= 0) InvalidateRect(&m_columns[header].rect, FALSE);
      }
    }
  }
  // The page's set-up cursor leaves the marks alone as it does the links.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
      mgr && !setting && onCell && m_pHost && m_pHost->GetQuoteModeData() && !FullScreenNoToolBar())
    mgr->OnMarkMouse(0, m_hWnd, &point, 0);
  CGridWnd::OnMouseMove(flags, point);
}

// Drops both hot states and repaints what showed them. The cell must be invalidated before the
// fields are reset, because InvalidateHotCell reads them.
void CQuoteGridWnd::OnMouseLeave() {
  if (m_nHotRow >= 0 && !m_rows.empty()) InvalidateHotCell(TRUE);
  m_nHotRow = m_nHotColumn = -1;
  if (m_nHotHeaderColumn >= 0 && m_nHotHeaderColumn < m_nColumnCount)
    InvalidateRect(&m_columns[m_nHotHeaderColumn].rect, FALSE);
  m_nHotHeaderColumn = -1;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouseLeave(m_hWnd);
}

// Without quote mode data the base class takes the click, except on group rows. With it, a click
// on the hot link goes to the page, one elsewhere on a symbol's row goes to the base class, and
// one on the name column is also reported to the alert manager.
void CQuoteGridWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (!m_pHost || !m_pHost->HasTitleSet()) return;
  int row = -1, col = -1;
  RECT cell;
  const BOOL onCell = HitTestCell(point.x, point.y, &row, &col, &cell);
  const int stock = onCell ? RowStockIndex(row) : -1;
  if (!m_pHost->GetQuoteModeData()) {
    if (onCell && stock >= kQuoteGroupRowBase) Default();
    else CGridWnd::OnLButtonDown(flags, point);
    return;
  }
  if (!onCell) {
    // The marks' rectangles are emptied before the base class handles the click; DrawAlertMark
    // puts each one back when it next paints that symbol.
    ClearAlertMarkRects();
    CGridWnd::OnLButtonDown(flags, point);
    return;
  }
  if (stock > ListCount()) {
    Default();
    return;
  }
  // The link is recognised by the hot cell that the last mouse move left, compared in list rows. A
  // click with no move before it is treated as a plain row click.
  if (col == m_nHotColumn && m_nHotRow >= 0 && m_nHotRow == m_nFirstRow + row && stock >= 0) {
    if (stock >= kQuoteGroupRowBase) return;
    const CString symbol = ListSymbol(stock);
    const bool fullScreen = FullScreenNoToolBar();
    // An underlying's link passes both the row's symbol and the underlying, and only if the stock
    // manager knows the underlying. It then ends in Default, so neither the base class nor the
    // alert mark step below sees the click.
    if (GetColumnField(col) == 208) {
      CString underlying;
      CStockKey* key = m_pHost->GetStockKey(symbol);
      if (key && key->GetSpotID(underlying) && KnownSymbol(underlying) && !fullScreen)
        m_pHost->SyncSymbolToPage(symbol, underlying, -1);
      Default();
      return;
    }
    // The page is synced before the base class selects the row; the tests expect the page call
    // first and the row notification second.
    if (KnownSymbol(symbol) && !fullScreen) m_pHost->SyncSymbolToPage(symbol, CString(), -1);
    CGridWnd::OnLButtonDown(flags, point);
  } else if (stock >= 0 && stock < kQuoteGroupRowBase) {
    // A click elsewhere on a symbol's row selects it as the arrow keys do: the pane moves its
    // cursor there and links the page to it.
    CGridWnd::OnLButtonDown(flags, point);
  }
  // A click on the name cell may be on its alert mark: the manager opens the frame's bar.
  if (GetColumnField(col) == 2)
    if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouse(1, m_hWnd, &point, 0);
}

// One path serves both asking and doing: OnSetCursor passes test TRUE with quantity -1,
// OnLButtonDblClk passes FALSE with the real quantity. The result is the host's answer, or FALSE
// for a row without a symbol, a missing key or a column without a field.
BOOL CQuoteGridWnd::TradeCellAction(int stockIndex, int col, BOOL test, int quantity) {
  if (!m_pHost || !IsSymbolIndex(stockIndex)) return FALSE;
  CStockKey* key = m_pHost->GetStockKey(ListSymbol(stockIndex));
  const int f = GetColumnField(col);
  if (!key || f <= 0) return FALSE;
  return m_pHost->SendQuoteToTradePane(key, f, test, quantity);
}

void CQuoteGridWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!m_pHost || !m_pHost->HasTitleSet()) return;
  int row = -1, col = -1;
  RECT cell;
  if (m_pHost->GetQuoteModeData() && HitTestCell(point.x, point.y, &row, &col, &cell)) {
    const int stock = RowStockIndex(row);
    // A group row swallows the double click; the base class does not get it either.
    if (stock >= kQuoteGroupRowBase) return;
    if (stock >= 0 && m_pHost->GetListSymbols()) {
      const CString symbol = ListSymbol(stock);
      // The page follows only if the trade pane took the cell. The last argument is 0 here, while
      // the single click passes -1.
      if (TradeCellAction(stock, col, FALSE, m_pHost->GetTradeQuantity()))
        m_pHost->SyncSymbolToPage(symbol, CString(), 0);
      if (col == m_nHotColumn && m_nHotRow >= 0) {
        // A link opens the row's own symbol, except in a field 208 column, where the spot id
        // replaces it. An empty id opens nothing.
        CString open = symbol;
        CStockKey* key = m_pHost->GetStockKey(symbol);
        if (GetColumnField(col) == 208 && key) key->GetSpotID(open);
        if (key && !open.IsEmpty()) m_pHost->OpenRowSymbol(open);
      }
    }
  }
  CGridWnd::OnLButtonDblClk(flags, point);
}

BOOL CQuoteGridWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_pHost && !m_pHost->GetSettingCursor()) {
    // WM_SETCURSOR carries no coordinates, so the position is read from the system and converted
    // to the client area.
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    int row = -1, col = -1;
    RECT cell;
    // If the trade pane accepts the cell in the test call, TRUE ends the handling and keeps the
    // base class from setting its own cursor.
    if (HitTestCell(p.x, p.y, &row, &col, &cell) && IsSymbolIndex(RowStockIndex(row)) &&
        TradeCellAction(RowStockIndex(row), col, TRUE, -1))
      return TRUE;
  }
  return CGridWnd::OnSetCursor(wnd, hitTest, message);
}

// The hot link opens the row menu here; every other place sends the message on to the parent. The
// header fields are set before that, because SendMessage runs the parent's handler at once and it
// may ask which header was hit.
void CQuoteGridWnd::OnContextMenu(CWnd*, CPoint screen) {
  if (!m_pHost || !m_pHost->HasTitleSet()) return;
  CPoint client = screen;
  ScreenToClient(&client);
  int row = -1, col = -1;
  RECT cell;
  if (HitTestCell(client.x, client.y, &row, &col, &cell)) {
    m_bContextInHeader = false;
    m_nContextHeaderColumn = -1;
    const int listRow = m_nFirstRow + row;
    if (m_nHotRow >= 0 && listRow == m_nHotRow && col == m_nHotColumn) {
      // The menu's anchor is the lower left corner of the cell, in screen coordinates, not the
      // mouse position.
      CPoint corner(cell.left, cell.bottom);
      ClientToScreen(&corner);
      m_pHost->ShowRowMenu(this, client, listRow, corner, GetColumnField(col));
      return;
    }
  } else if (PtInHeader(client.x, client.y)) {
    m_bContextInHeader = true;
    m_nContextHeaderColumn = HeaderColumnAt(client);
  } else {
    m_bContextInHeader = false;
    m_nContextHeaderColumn = -1;
  }
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(screen.x, screen.y));
}

// Packs what is under the mouse into one id that GetToolText takes apart: the column for headers,
// 100 + visible row for cells, and 100 + shown rows + column for badges. With 20 shown rows, row 1
// gives 101 and a badge in column 1 gives 121. Header columns must stay below 100 to keep the
// ranges apart.
INT_PTR CQuoteGridWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  auto* self = const_cast<CQuoteGridWnd*>(this);
  if (!m_pHost || !m_pHost->HasTitleSet() || !m_pHost->GetListSymbols()) return -1;
  const int fields = m_pHost->GetTitleFieldCount();
  INT_PTR id = -1;
  RECT rect{};
  if (point.y <= self->GetHeaderHeight()) {
    int col = -1;
    if (self->HitTestHeader(point.x, point.y, &col, &rect) && col < fields) id = col;
  } else {
    int row = -1, col = -1;
    RECT cell;
    if (self->HitTestCell(point.x, point.y, &row, &col, &cell)) {
      const int f = self->GetColumnField(col);
      if (col < fields && (f == 1 || f == 2 || f == 208) && m_nFirstRow + row < m_nShownRowCount) {
        id = 100 + row;
        rect = cell;
      }
      // Runs after the cell test so that a badge overrides the id and rectangle of the cell around
      // it.
      if (IsNameLikeField(f))
        for (const auto& [symbol, byColumn] : m_badgeRects) {
          auto b = byColumn.find(col);
          if (b != byColumn.end() && Holds(b->second, point)) {
            id = m_nShownRowCount + 100 + col;
            rect = b->second;
            break;
          }
        }
    }
  }
  if (id < 0) return -1;
  // The text is left to a callback: the tip sends TTN_NEEDTEXT when it wants it, and OnNotify
  // answers.
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(id);
    pTI->rect = rect;
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return id;
}

// FALSE means no tip. The id picks the range; the point is needed only where the id is not enough,
// for alert marks and badges.
BOOL CQuoteGridWnd::GetToolText(UINT_PTR toolId, CPoint point, CString* out) {
  if (!m_pHost || !m_pHost->HasTitleSet()) return FALSE;
  const int t = static_cast<int>(toolId);
  const int fields = m_pHost->GetTitleFieldCount();
  if (t < 100) {
    if (t < 0 || t >= fields) return FALSE;
    const int f = GetColumnField(t);
    CString text = f == 271 ? Str(40117) : m_pHost->GetTitleFieldName(m_nTitleGroup, t);
    // The sort direction is added only to the pressed column, and only if its field is the sort
    // key. State 1 uses string 40038, state 2 uses 40037.
    if (t == m_nPressedColumn && f == m_pHost->GetSortKey() && (m_nSortState == 1 || m_nSortState == 2)) {
      CString both;
      both.Format("%s %s", text.GetString(), Str(m_nSortState == 1 ? 40038 : 40037).GetString());
      text = both;
    }
    *out = text;
    return !text.IsEmpty();
  }
  if (t < 100 + m_nShownRowCount) {
    // Id 103 is visible row 3; with first row 10 that is list row 13.
    const int stock = GetStockIndex(m_nFirstRow + (t - 100));
    if (stock < 0 || stock >= kQuoteGroupRowBase) return FALSE;
    // A cell's id holds only its row, so the hot column tells which link the tip belongs to. With
    // no hot link there is no tip, even if the mouse is in the cell.
    const int f = m_nHotColumn >= 0 && m_nHotColumn < fields ? GetColumnField(m_nHotColumn) : -1;
    if (f <= 0) return FALSE;
    CString symbol = ListSymbol(stock);
    CStockKey* key = m_pHost->GetStockKey(symbol);
    if (f == 208) {
      // The underlying's link: its tip, and its alerts.
      CString underlying;
      if (!key || !key->GetSpotID(underlying) || underlying.IsEmpty()) return FALSE;
      key = m_pHost->GetUnderlyingKey(symbol);
      symbol = underlying;
    }
    if (!key || !key->IsQuoteValid()) return FALSE;
    // Over its alert mark the manager's own tip lists the symbol's alerts.
    IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
    if (mgr && mgr->HasAlert(symbol))
      for (const AlertMark& m : m_alertMarks)
        if (m.symbol == symbol && Holds(m.mark, point)) return FALSE;
    *out = GetSymbolTip(key);
    return !out->IsEmpty();
  }
  // Undoes the badge id: with 20 shown rows, 121 gives column 1. The badges of one column share
  // this id, so the point decides whose badge it is.
  const int col = t - 100 - m_nShownRowCount;
  for (const auto& [symbol, byColumn] : m_badgeRects) {
    auto b = byColumn.find(col);
    if (b == byColumn.end() || !Holds(b->second, point)) continue;
    CStockKey* key = m_pHost->GetStockKey(symbol);
    if (!key || !key->IsQuoteValid()) return FALSE;
    *out = GetBadgeTip(key);
    return !out->IsEmpty();
  }
  return FALSE;
}

BOOL CQuoteGridWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTA) {
    // The thread's tip wraps at 500 pixels and shows '&' as it is; the tip that asks lays a
    // line out as wide as it needs (the symbol tip breaks its own lines).
    if (CToolTipCtrl* thread = AfxGetThreadToolTip(); thread && thread->m_hWnd) {
      thread->SetMaxTipWidth(500);
      thread->ModifyStyle(0, TTS_NOPREFIX);
    }
    ::SendMessageA(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
    // The notification names the tool but not the point, so the mouse position is read again.
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CString text;
    if (!GetToolText(hdr->idFrom, p, &text)) return FALSE;
    // The tip reads the text through a pointer after this handler returns, so the string is kept
    // in a member; a local one would be gone by then.
    m_tipText = text;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    info->lpszText = const_cast<LPSTR>(m_tipText.GetString());
    ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (result) *result = 0;
    return TRUE;
  }
  return CGridWnd::OnNotify(wParam, lParam, result);
}

// Builds one labelled line per value: the id, the title, then seven fields, nine lines in all, and
// a tenth only when the status has a text.
CString CQuoteGridWnd::GetSymbolTip(CStockKey* key) {
  if (!key) return CString();
  const CString colon = ACP(" ： ");
  CString tip;
  auto line = [&](int i, const CString& value) { tip += Str(40102 + i) + colon + value + "\r\n"; };
  CString id;
  key->GetID(id, 1);
  line(0, id);
  CString symbol;
  key->GetID(symbol);
  line(1, GetSymbolTitleText(symbol, CString(), FALSE, FALSE));
  const int fields[] = {3, 47, 48, 78, 79, 8, 9};
  for (int i = 0; i < 7; ++i) {
    CString text;
    key->GetFieldString(fields[i], text);
    // Missing values show as two dashes, except fields 78 and 79, which stay blank after their
    // label.
    if (text.IsEmpty() && fields[i] != 78 && fields[i] != 79) text = "--";
    line(2 + i, text);
  }
  if (const UINT status = StatusStringId(key->GetField(5), false)) line(9, Str(status));
  return tip;
}

// The status comes first; field 12 is looked at only when the status has no badge text.
CString CQuoteGridWnd::GetBadgeTip(CStockKey* key) {
  if (!key) return CString();
  if (const UINT status = StatusStringId(key->GetField(5), true)) return Str(status);
  switch (key->GetField(12)) {
    case 49: return Str(64795);
    case 50: return Str(64796);
    default: return CString();
  }
}

// Called while painting, it also keeps the manager in step: a symbol's first mark is added, a
// later one is moved only if its square changed, and the mark is then drawn. The return value is
// the manager's, or FALSE when nothing can be drawn.
BOOL CQuoteGridWnd::DrawAlertMark(CDC* dc, const RECT& rect, int stockIndex) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (!mgr || !m_hWnd || !m_pHost || !m_pHost->GetListSymbols() || stockIndex < 0 || stockIndex > ListCount())
    return FALSE;
  const CString symbol = ListSymbol(stockIndex);
  if (symbol.IsEmpty()) return FALSE;
  auto known = std::find_if(m_alertMarks.begin(), m_alertMarks.end(), [&](const AlertMark& m) { return m.symbol == symbol; });
  const int side = rect.bottom - rect.top;
  // The mark is a square as high as the rectangle, set against its right edge. At height 16, a
  // right edge of 100 puts it at 84 to 100; a rectangle from 0 to 10 would need a left edge of -6,
  // so it has no room.
  if (rect.right < rect.left || rect.right - side < rect.left) {
    // No room for the square: the mark is withdrawn, the symbol stays known.
    if (known != m_alertMarks.end()) {
      // Since the symbol stays in m_alertMarks, its mark is moved back and not added twice when
      // the column becomes wide enough again.
      std::vector<AlertSymbolItem> items = OneMark(symbol, RECT{0, 0, 0, 0});
      mgr->UpdateMarks(m_hWnd, &items, 1, 0);
      known->mark = RECT{0, 0, 0, 0};
    }
    return FALSE;
  }
  const RECT square{rect.right - side, rect.top, rect.right, rect.bottom};
  // Fetched before anything is registered, so without a bar the symbol is not recorded and the
  // next paint tries again.
  IAlertInspectSink* bar = GetQuoteAlertBar(this);
  if (!bar) return FALSE;
  std::vector<AlertSymbolItem> items = OneMark(symbol, square);
  if (known == m_alertMarks.end()) {
    // One tip serves all marks and is made with the first. If its window cannot be created the
    // pointer goes back to null, so a later new mark tries again.
    if (!m_pToolTip) {
      m_pToolTip = new CGoxToolTip;
      if (!m_pToolTip->Create(this)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
      }
    }
    mgr->AddMarks(m_hWnd, &items, 0, bar, m_pToolTip);
    m_alertMarks.push_back({symbol, square});
    m_alertSymbols.insert(symbol);
  } else if (!SameRect(known->mark, square)) {
    known->mark = square;
    mgr->MoveMarks(m_hWnd, &items, 1, 0);
  }
  return mgr->DrawMarks(m_hWnd, dc, &items, 0);
}

// Empties the rectangles but keeps the symbols, and tells the manager in one call. An emptied
// rectangle differs from the painted square, so the next DrawAlertMark moves the mark back into
// place.
void CQuoteGridWnd::ClearAlertMarkRects() {
  std::vector<AlertSymbolItem> items;
  for (AlertMark& m : m_alertMarks) {
    m.mark = RECT{0, 0, 0, 0};
    items.push_back(OneMark(m.symbol, m.mark).front());
  }
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && m_hWnd && !items.empty()) mgr->MoveMarks(m_hWnd, &items, 0, 0);
}

// Forgets the symbols as well, unlike ClearAlertMarkRects, so the next paint adds each mark anew.
// The grid's own lists are cleared even when there is no manager.
void CQuoteGridWnd::ResetAlertMarks() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr && m_hWnd) mgr->RemoveMarks(m_hWnd, CString());
  m_alertMarks.clear();
  m_alertSymbols.clear();
}

// Null means the symbol has no entry; a withdrawn mark gives an all-zero rectangle instead. The
// pointer leads into m_alertMarks and must not be kept, since adding a mark or resetting the list
// can invalidate it.
const RECT* CQuoteGridWnd::GetAlertMarkRect(const CString& symbol) const {
  for (const AlertMark& m : m_alertMarks)
    if (m.symbol == symbol) return &m.mark;
  return nullptr;
}
