/*
 * Draws one page of alert rows and turns mouse actions on symbol texts into calls to the host. A
 * line on screen leads through the page number and m_order to a slot in m_ring, and the host tells
 * which field a column shows. GetCellLook turns that field into text, colour, font and arrow, and
 * DrawCell paints the result. The hit tests measure the same texts to find links, and the hovered
 * cell they set is the one DrawCell underlines.
 */
#include "miratholm/panes/signals/CTradeAlertGridWnd.h"

#include <algorithm>
#include <climits>

#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"

namespace {

// These are indexes handed to Col, not colour values.
constexpr int kBack = 20, kText = 21, kSymbolName = 25, kFlat = 27, kUp = 28, kDown = 29, kSelected = 35;
constexpr int kHeaderBack = 50, kHeaderLight = 52, kHeaderDark = 53, kHeaderText = 56, kEvenLine = 58;
constexpr int kBandABack = 31, kBandBBack = 33, kBandAText = 347, kBandBText = 348;

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

BEGIN_MESSAGE_MAP(CTradeAlertGridWnd, CGridWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int CTradeAlertGridWnd::Create(CWnd* parent, ITradeAlertGridHost* host, UINT id) {
  // Stored before the window is made, so that messages sent during creation already find the host.
  m_host = host;
  if (!CGridWnd::Create(parent, RECT{0, 0, 0, 0}, id)) return -1;
  // Mouse moves stop arriving once the cursor leaves the window, so this timer, every 600 ms, is
  // what takes the hover away then.
  SetTimer(kHoverTimer, 600, nullptr);
  EnableColumnResize(FALSE);
  SetFixedColumns(0);
  m_nFirstColumn = 0;
  ApplyFonts();
  return 0;
}

// Kind 0 is the text font and kind 1 the digit font. The result is null without a host, settings
// or a font, and GetFontHeight has its own fallback for that.
CFont* CTradeAlertGridWnd::FontOf(int kind) {
  VURModeData* md = m_host ? m_host->AlertSettings() : nullptr;
  CFontRef* f = md ? md->GetFont(kind) : nullptr;
  return f ? f->GetFont() : nullptr;
}

// Measures what drawing later relies on, so it has to run again when the fonts change. The header
// height comes from the text font, the widths from the digit font.
void CTradeAlertGridWnd::ApplyFonts() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(FontOf(0));
  m_nFixedRowHeight = std::max(static_cast<int>(dc.GetTextExtent(Acp("國")).cy), 8);
  dc.SelectObject(FontOf(1));
  m_w8 = std::max(static_cast<int>(dc.GetTextExtent(CString("8")).cx), 1);
  // The widths up to which DrawCell considers a cell too narrow for a number or for a name.
  m_wNum = dc.GetTextExtent(CString("8...")).cx;
  m_wName = dc.GetTextExtent(Acp("國8...")).cx;
  // The device context must not keep a font of the settings selected when it is released.
  dc.SelectObject(old);
}

void CTradeAlertGridWnd::ResetColumns() {
  for (CGridColumn& c : m_columns) c = CGridColumn{0, CString(), TRUE, TRUE, RECT{0, 0, 0, 0}, FALSE, FALSE};
  DeleteAllColumns();
}

// Only one line is selected at a time. The old line is repainted in any case; redraw decides just
// about the new one.
void CTradeAlertGridWnd::SelectLine(int line, BOOL redraw) {
  ClearSelection(TRUE);
  m_selected = TRUE;
  m_selLine = line;
  if (redraw) InvalidateRow(line, TRUE);
}

void CTradeAlertGridWnd::ClearSelection(BOOL redraw) {
  if (!m_selected) return;
  // Cleared before the repaint, because InvalidateRow draws at once and DrawRow reads this flag.
  m_selected = FALSE;
  if (redraw) InvalidateRow(m_selLine, TRUE);
}

int CTradeAlertGridWnd::SlotOfLine(int line) {
  if (m_order == nullptr || line < 0) return -1;
  const int v = GetVisibleRowCount();
  const int i = m_page * v + line;
  return i >= 0 && i < static_cast<int>(m_order->size()) && line < v ? (*m_order)[static_cast<size_t>(i)] : -1;
}

int CTradeAlertGridWnd::GetFontHeight() {
  CClientDC dc(this);
  CFont* f = FontOf(0);
  // Without a font there is nothing to measure, so a usual height of 16 pixels stands in.
  if (f == nullptr) return 16;
  CFont* old = dc.SelectObject(f);
  const int h = dc.GetTextExtent(Acp("國")).cy;
  dc.SelectObject(old);
  return h;
}

void CTradeAlertGridWnd::DrawBackground(CDC* dc, const RECT* area) {
  RECT header{};
  GetHeaderRect(&header);
  dc->FillSolidRect(area, Col(kBack));
  // The header is filled after the whole area, so that its colour stays on top.
  if (IsHeaderShown()) dc->FillSolidRect(&header, Col(kHeaderBack));
}

void CTradeAlertGridWnd::DrawHeaderCell(int col, const RECT* cell, CDC* dc) {
  const int kind = m_host ? m_host->AlertColumnKind(col) : INT_MIN;
  // INT_MIN means that the host has no such column, or that there is no host.
  if (kind == INT_MIN) return;
  CRect rc(*cell);
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  dc->FillSolidRect(&inner, Col(kHeaderBack));
  dc->Draw3dRect(&rc, Col(kHeaderLight), Col(kHeaderDark));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(Col(kHeaderText));
  CFont* old = dc->SelectObject(FontOf(0));
  // The first deflation left room for the 3D frame; this one keeps the text off it.
  inner.DeflateRect(1, 1);
  CString title = m_columns[col].title;
  // A cell with no room for one wide character and the dots shows only the dots.
  if (inner.Width() <= dc->GetTextExtent(Acp("國...")).cx) title = "...";
  const bool left = kind == 0 || kind == 1 || kind == 11;
  dc->DrawText(title, &inner, (left ? DT_LEFT | DT_NOPREFIX : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  dc->SelectObject(old);
  dc->SetBkMode(oldMode);
}

// Paints the row at once instead of waiting for a paint message. The background is filled first
// because DrawRow itself colours only selected and even lines; without it an odd line would be
// drawn over its old text. With no window, or for a row without a rectangle, the base class takes
// over.
void CTradeAlertGridWnd::InvalidateRow(int row, BOOL whole) {
  RECT rc;
  if (!m_hWnd || !GetRowRect(row, &rc)) {
    CGridWnd::InvalidateRow(row, whole);
    return;
  }
  CClientDC dc(this);
  dc.FillSolidRect(&rc, Col(kBack));
  DrawRow(row, &rc, &dc);
}

void CTradeAlertGridWnd::InvalidateCells(const CUIntArray& columns) {
  for (INT_PTR i = 0; i < columns.GetSize() && i < GetColumnCount(); ++i)
    InvalidateCell(static_cast<int>(i), static_cast<int>(columns[i]));
}

void CTradeAlertGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  if (m_ring == nullptr || m_order == nullptr || m_order->empty()) return;
  const int v = GetVisibleRowCount();
  const int i = m_page * v + row;
  if (i < 0 || i >= static_cast<int>(m_order->size())) {
    // On a last page that is not full, this wipes the lines below the final entry, which would
    // otherwise keep the previous page's rows.
    dc->FillSolidRect(rowRect, Col(kBack));
    return;
  }
  // The selection colour wins over the striping of even lines.
  if (m_selected && row == m_selLine) dc->FillSolidRect(rowRect, Col(kSelected));
  else if (row % 2 == 0) dc->FillSolidRect(rowRect, Col(kEvenLine));
  const int slot = (*m_order)[static_cast<size_t>(i)];
  // A slot outside the ring leaves the line with its background only.
  if (slot >= 0 && slot < m_ring->GetCapacity()) CGridWnd::DrawRow(row, rowRect, dc);
}

// A price equal to a band value gets that band's text and back colours, bandA being tested before
// bandB. Otherwise the reference decides: with 1000, a price of 1050 takes kUp, 950 takes kDown
// and 1000 kFlat. Prices or references below 1 count as missing, so they match no band and end at
// kFlat.
COLORREF CTradeAlertGridWnd::PriceColor(const CTradeAlertRow& r, int v, CellLook* look) {
  if (v == r.bandA && v >= 1 && r.bandA >= 1) {
    look->opaque = TRUE;
    look->back = Col(kBandABack);
    return Col(kBandAText);
  }
  if (v == r.bandB && v >= 1 && r.bandB >= 1) {
    look->opaque = TRUE;
    look->back = Col(kBandBBack);
    return Col(kBandBText);
  }
  if (v >= 1 && r.reference >= 1 && r.reference != kTradeAlertNone) {
    if (v > r.reference) return Col(kUp);
    if (v < r.reference) return Col(kDown);
  }
  return Col(kFlat);
}

// Fills out only when it returns TRUE; a line without a row or a column without a field returns
// FALSE and DrawCell then paints nothing.
BOOL CTradeAlertGridWnd::GetCellLook(int line, int col, CellLook* out) {
  if (m_host == nullptr || m_host->AlertSettings() == nullptr || m_ring == nullptr) return FALSE;
  const int slot = SlotOfLine(line);
  const CTradeAlertRow* r = m_ring->GetAt(slot);
  const int field = m_host->AlertColumnField(col);
  if (r == nullptr || field == INT_MIN) return FALSE;
  CellLook look;
  look.color = Col(kText);
  look.right = TRUE;
  CString text;
  const int value = m_ring->GetFieldText(slot, field, &text, 0);
  switch (field) {
    case 1:
    case 2:
    case 155:
    case 156:
    case 157:
    case 164:
      // An empty text is replaced by field 1's, so a link cell has something to click; the comma
      // expression refills text before it is used.
      look.text = text.IsEmpty() ? (m_ring->GetFieldText(slot, 1, &text, 0), text) : text;
      look.color = Col(kSymbolName);
      look.right = FALSE;
      look.link = TRUE;
      // Of the link fields only field 1 is drawn in the digit font; DrawCell also picks the
      // narrow-cell limit by this.
      look.digitFont = field == 1;
      break;
    case 47: look.text = text; look.color = Col(kFlat); break;
    case 48:
      // Here the row's price text, not the number, tells whether there is a price.
      look.text = r->priceText.IsEmpty() ? CString("--") : text;
      look.color = PriceColor(*r, value, &look);
      break;
    case 49:
    case 50:
    case 150:
      look.text = value <= 0 || value == kTradeAlertNone ? CString("--") : text;
      // The marker for a missing value is kept away from PriceColor, which would compare it with
      // the bands and the reference like a price.
      if (value != kTradeAlertNone) look.color = PriceColor(*r, value, &look);
      break;
    case 78:
    case 79: {
      // The ratio follows the change: both are "--" without a change and take its sign's colour.
      const int change = field == 78 ? value : r->change;
      // Field 79 shows its own text but depends on the row's change, so a ratio without a change
      // is "--" too.
      look.text = change == kTradeAlertNone ? CString("--") : text;
      if (change != kTradeAlertNone && change > 0) look.color = Col(kUp);
      if (change != kTradeAlertNone && change < 0) look.color = Col(kDown);
      // Only the change itself gets an arrow: 15 gives 1, -15 gives -1, and 0 or a missing change
      // none.
      if (field == 78 && change != kTradeAlertNone && change != 0) look.arrow = change > 0 ? 1 : -1;
      break;
    }
    case 51:
    case 52: {
      // Zero is a real volume and shows as "0"; only missing or negative values become "--".
      look.text = value == kTradeAlertNone || value < 0 ? CString("--") : value == 0 ? CString("0") : text;
      if (value > 0 && value != kTradeAlertNone && r->type != 12) {
        // The quote panes' volume form of the symbol type, on the row's unit.
        CString shown;
        FormatQuoteFieldValue(r->symbol, r->type, r->option, &shown, value, field, 30000, r->value186, nullptr, 0);
        // If the formatting yields nothing, the ring's own text stays.
        if (!shown.IsEmpty()) look.text = shown;
      }
      look.color = Col(kFlat);
      if (field == 51) {
        // For these types the volume is compared with refVolume: 500 against 300 takes kUp, 200
        // takes kDown, and an equal or missing reference leaves kFlat.
        if ((r->type >= 2 && r->type <= 4) || r->type == 11) {
          if (value > 0 && r->refVolume > 0 && r->refVolume != kTradeAlertNone)
            look.color = Col(value > r->refVolume ? kUp : value < r->refVolume ? kDown : kFlat);
        } else {
          // The other types go by the direction text: empty or "0" is kFlat, "1" kDown, "2" kUp,
          // and another number kText.
          const int d = r->directionText.IsEmpty() ? 0 : atoi(r->directionText.GetString());
          look.color = Col(d == 0 ? kFlat : d == 1 ? kDown : d == 2 ? kUp : kText);
        }
      }
      break;
    }
    case 112:
      look.text = value == kTradeAlertNone ? CString("--") : text;
      look.right = FALSE;
      look.digitFont = FALSE;
      break;
    default: look.text = text; break;
  }
  *out = look;
  return TRUE;
}

// Paints in layers: band background, arrow, text, then the hover underline. The arrow moves the
// left edge of the text area, so the order matters.
void CTradeAlertGridWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  CellLook look;
  if (!GetCellLook(row, col, &look)) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* old = dc->SelectObject(FontOf(look.digitFont ? 1 : 0));
  CRect rc(*cell);
  rc.DeflateRect(1, 1);
  if (look.opaque) dc->FillSolidRect(&rc, look.back);
  dc->SetTextColor(look.color);
  CString text = look.text;
  const int tw = dc->GetTextExtent(text).cx;
  // Too narrow a cell shows "..." rather than a cut number or name.
  const int narrow = look.link && !look.digitFont ? m_wName : m_wNum;
  // Both tests are needed: with a limit of 20, a cell 18 wide turns a text of 30 into dots, but
  // still shows a single digit of 8 in full.
  if (rc.Width() <= narrow && tw > narrow) text = "...";
  VURModeData* md = m_host->AlertSettings();
  if (look.arrow != 0 && md && md->GetShowUpDownSymbol()) {
    const int h = GetFontHeight();
    const int top = rc.top + h / 5, bottom = rc.top + h - 2;
    // The arrow stands just left of the right-aligned text. With an 8 pixel digit, a text 40 wide
    // and the right edge at 200, it starts at 200 - (40 + 14.4), cut to 145, is 12 wide and ends
    // at 157, while the text starts at 160. In a tight cell it is held at the left edge.
    const int left = std::max(static_cast<int>(rc.right - (tw + 1.8 * m_w8)), static_cast<int>(rc.left));
    const int w = static_cast<int>(1.5 * m_w8);
    // An arrow that does not fit is left out, and the text then keeps the whole cell.
    if (left + w <= rc.right && bottom > top) {
      CBrush brush(look.color);
      CBrush* ob = dc->SelectObject(&brush);
      CPen pen(PS_SOLID, 1, look.color);
      CPen* op = dc->SelectObject(&pen);
      POINT up[3] = {{left + w / 2, top}, {left, bottom}, {left + w, bottom}};
      POINT down[3] = {{left, top}, {left + w, top}, {left + w / 2, bottom}};
      dc->Polygon(look.arrow > 0 ? up : down, 3);
      // Pen and brush are taken out of the device context before they go out of scope, as GDI
      // objects must not be deleted while selected.
      dc->SelectObject(op);
      dc->SelectObject(ob);
      // The text area now begins after the arrow, so a long text is shortened instead of drawn
      // over it.
      rc.left = left + w;
    }
  }
  dc->DrawText(text, &rc, DT_END_ELLIPSIS | DT_VCENTER | (look.right ? DT_RIGHT : DT_LEFT) | DT_NOPREFIX);
  if (look.link && row == m_hoverLine && col == m_hoverCol) {
    // The line is as long as the text shown, dots included, but never wider than the cell.
    const int w = std::min(static_cast<int>(dc->GetTextExtent(text).cx), static_cast<int>(rc.Width()));
    dc->FillSolidRect(rc.left, cell->bottom - 1, w, 1, look.color);
  }
  dc->SetTextColor(Col(kBack));
  dc->SelectObject(old);
  dc->SetBkMode(oldMode);
}

// Accepts a point at any height of a link cell as long as it is not right of the text. The outputs
// line, col and symbol are written only on a hit. symbol is taken from field 1 whichever link
// field was hit, so a click on a name also yields the code.
BOOL CTradeAlertGridWnd::HitTestLink(CPoint point, int* line, int* col, CString* symbol, RECT* cellOut) {
  int r = -1, c = -1;
  RECT cell{};
  if (!HitTestCell(point.x, point.y, &r, &c, &cell) || m_host == nullptr || m_ring == nullptr) return FALSE;
  if (m_order == nullptr || m_order->empty() || SlotOfLine(r) < 0) return FALSE;
  const int slot = SlotOfLine(r);
  if (!IsLinkField(m_host->AlertColumnField(c)) || m_ring->GetAt(slot) == nullptr) return FALSE;
  CString text;
  m_ring->GetFieldText(slot, m_host->AlertColumnField(c), &text, 1);
  // The same fallback as in GetCellLook, so that the measured text is the one on screen.
  if (text.IsEmpty()) m_ring->GetFieldText(slot, 1, &text, 0);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(FontOf(0));
  const int w = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  if (point.x > cell.left + w) return FALSE;
  *line = r;
  *col = c;
  if (cellOut) *cellOut = cell;
  m_ring->GetFieldText(slot, 1, symbol, 1);
  return TRUE;
}

// The stricter test for a cell that HitTestLink has accepted: the point must also lie within the
// height of the text, not just of the cell.
BOOL CTradeAlertGridWnd::IsOverLinkText(CPoint point, int col, int line, const RECT& cell) {
  const int field = m_host ? m_host->AlertColumnField(col) : INT_MIN;
  const int slot = SlotOfLine(line);
  if (m_ring == nullptr || m_ring->GetAt(slot) == nullptr) return FALSE;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(FontOf(0));
  CRect box;
  if (field == 1) {
    // The code in the text font's widest digit, standing on the cell's bottom edge.
    CString code;
    m_ring->GetFieldText(slot, 1, &code, 0);
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, static_cast<int>(dc.GetTextExtent(CString(d, 1)).cx));
    const int h = dc.GetTextExtent(Acp("國")).cy;
    // A code of 4 characters with a widest digit of 8 pixels gets a box 32 wide.
    box.SetRect(cell.left, cell.bottom - h, cell.left + code.GetLength() * digit, cell.bottom);
  } else {
    CString text;
    m_ring->GetFieldText(slot, field, &text, 0);
    if (text.IsEmpty()) m_ring->GetFieldText(slot, 1, &text, 0);
    const CSize size = dc.GetTextExtent(text);
    // Centres the box as DrawCell centres the text: in a cell from 100 to 120 a text 16 high gives
    // 102 to 118.
    const int top = (cell.top + cell.bottom - static_cast<int>(size.cy)) / 2;
    box.SetRect(cell.left, top, cell.left + size.cx, top + size.cy);
  }
  dc.SelectObject(old);
  return box.PtInRect(point);
}

BOOL CTradeAlertGridWnd::HitTestLinkText(CPoint point, int* line, int* col, CString* symbol) {
  RECT cell{};
  // The second test needs the line, column and cell that the first one fills in. When only the
  // second fails, the outputs are already written, so callers must go by the result.
  return HitTestLink(point, line, col, symbol, &cell) && IsOverLinkText(point, *col, *line, cell);
}

void CTradeAlertGridWnd::SetHover(int line, int col) {
  // Mouse moves within one cell end here and cause no repaint.
  if (line == m_hoverLine && col == m_hoverCol) return;
  if (m_hoverLine >= 0) InvalidateCell(m_hoverLine, m_hoverCol);
  m_hoverLine = line;
  m_hoverCol = col;
  if (line >= 0) InvalidateCell(line, col);
}

void CTradeAlertGridWnd::OnMouseMove(UINT flags, CPoint point) {
  int line = -1, col = -1;
  CString symbol;
  // Hovering needs the text itself, while the button handlers below take the full height of the
  // cell. m_host needs no test inside, because a hit is impossible without a host.
  if (HitTestLinkText(point, &line, &col, &symbol)) {
    m_host->SetAlertHoverSymbol(symbol);
    SetHover(line, col);
  } else {
    SetHover(-1, -1);
  }
  CGridWnd::OnMouseMove(flags, point);
}

void CTradeAlertGridWnd::OnLButtonDown(UINT flags, CPoint point) {
  int line = -1, col = -1;
  CString symbol;
  if (HitTestLink(point, &line, &col, &symbol)) {
    m_host->SetAlertHoverSymbol(symbol);
    SetHover(line, col);
    // The second argument is 0 for a click and 1 for a double click. Windows sends the first
    // button press before the double click, so the host gets a 0 call ahead of the 1.
    m_host->OnAlertLink(symbol, 0);
  }
  CGridWnd::OnLButtonDown(flags, point);
}

void CTradeAlertGridWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  int line = -1, col = -1;
  CString symbol;
  if (HitTestLink(point, &line, &col, &symbol)) {
    m_host->SetAlertHoverSymbol(symbol);
    SetHover(line, col);
    m_host->OnAlertLink(symbol, 1);
  }
  CGridWnd::OnLButtonDblClk(flags, point);
}

// The point arrives in screen coordinates: the menus get it as it is, and the hit test a copy
// converted to the client area.
void CTradeAlertGridWnd::OnContextMenu(CWnd*, CPoint point) {
  if (m_host == nullptr) return;
  CPoint client = point;
  ScreenToClient(&client);
  int line = -1, col = -1;
  CString symbol;
  if (HitTestLinkText(client, &line, &col, &symbol)) {
    m_host->SetAlertHoverSymbol(symbol);
    SetHover(line, col);
    const CTradeAlertRow* r = m_ring->GetAt(SlotOfLine(line));
    // The menu gets the row's id rather than its line or slot, neither of which identifies the row
    // once the order changes.
    if (r) m_host->ShowAlertSymbolMenu(point, r->rowId);
    return;
  }
  // Away from a link the underline is removed before the general menu opens.
  SetHover(-1, -1);
  m_host->ShowAlertContextMenu(point);
}

void CTradeAlertGridWnd::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) return;
  // There is nothing to do without a hovered cell, and while the host holds the hover the
  // underline stays even with the cursor elsewhere.
  if (m_hoverLine < 0 || (m_host && m_host->AlertHoverHeld())) return;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  CWnd* under = CWnd::WindowFromPoint(cursor);
  // The hover ends when another window, or none, is under the cursor; inside this window
  // OnMouseMove looks after it.
  if (under == nullptr || under->GetSafeHwnd() != m_hWnd) SetHover(-1, -1);
}

void CTradeAlertGridWnd::OnSize(UINT type, int cx, int cy) {
  // Read before the base class handles the new size, so m_prevLines keeps the count from before
  // that handling.
  m_prevLines = GetVisibleRowCount();
  CGridWnd::OnSize(type, cx, cy);
}

void CTradeAlertGridWnd::OnDestroy() {
  KillTimer(kHoverTimer);
  CWnd::OnDestroy();
}
