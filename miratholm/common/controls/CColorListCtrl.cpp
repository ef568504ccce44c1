/*
 * Keeps each colour as six hex digits in the list's own cell text and draws the marked columns as
 * a swatch with an arrow. A click on such a cell makes its row current, asks GetPalette for the
 * choices and opens a popup. The message for a chosen colour writes the text back and tells the
 * parent; the one for a cancel only tells the parent. Between opening and answer m_nEditRow and
 * m_nEditColumn hold the cell, and -1 means none. Columns must exist before SetColorColumn can
 * mark them.
 */
#include "miratholm/common/controls/CColorListCtrl.h"

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "platform/mfc/CHeaderCtrl.h"

// Shared by all the controls of this class and set in the constructor, so it is known before the
// first cell is drawn.
int CColorListCtrl::s_arrowWidth = 0;

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lower case too: colour texts written by hand or by other tools use it.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Any other character counts as zero, so a damaged text still gives some colour.
  return 0;
}
// DrawColorCell shows these three values as two halves. Their high byte is set, which RGB leaves
// at zero, so no colour read from six digits can be mistaken for one.
constexpr COLORREF kSpecialWhiteBlack = static_cast<COLORREF>(-1);
constexpr COLORREF kSpecialRedGreen = static_cast<COLORREF>(-2);
constexpr COLORREF kSpecialGreenRed = static_cast<COLORREF>(-3);
}  // namespace

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_GOX_COLOR_SELECTED, OnColorChosen)
  ON_MESSAGE(WM_GOX_COLOR_CANCELLED, OnColorCancelled)
END_MESSAGE_MAP()

CColorListCtrl::CColorListCtrl() { s_arrowWidth = ::GetSystemMetrics(SM_CXHTHUMB); }

BOOL CColorListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  // The LVS_SMALLICON bit is cleared first, since together with LVS_REPORT it would mean LVS_LIST.
  // The owner-draw style is what brings the rows to DrawItem.
  cs.style = (cs.style & ~LVS_SMALLICON) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED;
  return TRUE;
}

int CColorListCtrl::GetColumnCount() {
  CHeaderCtrl* header = GetHeaderCtrl();
  return header != nullptr && header->m_hWnd != nullptr ? header->GetItemCount() : 0;
}

BOOL CColorListCtrl::SetColorColumn(int col) {
  int count = GetColumnCount();
  if (col < 0 || col >= count) return FALSE;
  // The array only grows, so columns marked earlier stay marked.
  if (m_colorColumns.GetSize() < count) m_colorColumns.SetSize(count);
  m_colorColumns[col] = 1;
  return TRUE;
}

BOOL CColorListCtrl::IsColorColumn(int col) {
  // The array's size is checked as well, since columns may have been added after the last one was
  // marked.
  return col >= 0 && col < GetColumnCount() && col < m_colorColumns.GetSize() && m_colorColumns[col] != 0;
}

// Reports the window's own unchanged size to the list, which makes it ask for the row height again
// through WM_MEASUREITEM without moving anything.
void CColorListCtrl::RemeasureItems() {
  CRect rc;
  GetWindowRect(&rc);
  WINDOWPOS wp = {};
  wp.hwnd = m_hWnd;
  wp.cx = rc.Width();
  wp.cy = rc.Height();
  wp.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

BOOL CColorListCtrl::GetCellRect(int row, int col, CRect* out) {
  CRect r;
  if (out == nullptr || !GetSubItemRect(row, col, LVIR_BOUNDS, r)) return FALSE;
  if (col == 0) {
    // The bounds of sub-item 0 are the whole row: the first column ends where its width does.
    r.right = r.left + GetColumnWidth(0);
  }
  // Drawing and click testing both take the cell from here, so they agree: a column from 0 to 100
  // gives 4 to 96.
  r.DeflateRect(4, 0);
  *out = r;
  return TRUE;
}

// RGB(255, 128, 0) gives "FF8000". The parts are written one by one because a COLORREF holds red
// in its lowest byte.
CString CColorListCtrl::ColorToHexString(COLORREF colour) {
  CString s;
  s.Format("%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return s;
}

COLORREF CColorListCtrl::HexStringToColor(const CString& text) {
  // Too short a text gives -1, which GetCellColor reports as no colour; characters after the sixth
  // are ignored.
  if (text.GetLength() < 6) return static_cast<COLORREF>(-1);
  auto pair = [&](int i) { return HexDigit(text[i]) * 16 + HexDigit(text[i + 1]); };
  return RGB(pair(0), pair(2), pair(4));
}

BOOL CColorListCtrl::SetCellColor(int row, int col, COLORREF colour) {
  if (!IsColorColumn(col)) return FALSE;
  return SetItemText(row, col, ColorToHexString(colour));
}

BOOL CColorListCtrl::GetCellColor(int row, int col, COLORREF* out) {
  if (!IsColorColumn(col) || out == nullptr) return FALSE;
  CString text = GetItemText(row, col);
  // An empty cell leaves *out alone, so the caller's starting value stands.
  if (text.IsEmpty()) return FALSE;
  *out = HexStringToColor(text);
  return *out != static_cast<COLORREF>(-1);
}

// Works inwards from the cell. With a cell of 4 to 96 and an arrow 17 wide, the frame spans 5 to
// 95, the arrow starts at 78 and the swatch fills 7 to 76; the middle is then 41, and the odd
// pixel goes to the right half.
void CColorListCtrl::DrawColorCell(CDC* dc, CRect r, COLORREF colour, BOOL disabled) {
  r.DeflateRect(1, 1);
  dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  r.top += 1;
  r.bottom -= 1;
  CRect arrow(r.right - s_arrowWidth, r.top, r.right, r.bottom);
  COLORREF arrowColour = ::GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
  {
    CPen pen(PS_SOLID, 1, arrowColour);
    CBrush brush(arrowColour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    POINT tri[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    int oldFill = dc->SetPolyFillMode(WINDING);
    dc->Polygon(tri, 3);
    dc->SetPolyFillMode(oldFill);
    // The old brush and pen go back before the local ones are destroyed at the end of this block,
    // as GDI objects must not be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  }
  CRect swatch(r.left, r.top, arrow.left, r.bottom);
  swatch.DeflateRect(2, 2);
  int mid = (swatch.left + swatch.right) / 2;
  auto halves = [&](COLORREF left, COLORREF right) {
    dc->FillSolidRect(swatch.left, swatch.top, mid - swatch.left, swatch.Height(), left);
    dc->FillSolidRect(mid, swatch.top, swatch.right - mid, swatch.Height(), right);
  };
  if (colour == kSpecialWhiteBlack)
    halves(RGB(255, 255, 255), RGB(0, 0, 0));
  else if (colour == kSpecialRedGreen)
    halves(RGB(255, 0, 0), RGB(0, 255, 0));
  else if (colour == kSpecialGreenRed)
    halves(RGB(0, 255, 0), RGB(255, 0, 0));
  else
    dc->FillSolidRect(&swatch, colour);
  // One pixel larger than the fill, so the black outline runs around the colour and not over it.
  swatch.InflateRect(1, 1);
  dc->Draw3dRect(&swatch, 0, 0);
}

void CColorListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const int row = static_cast<int>(dis->itemID);
  COLORREF oldText = dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  COLORREF oldBack = dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
  int oldMode = dc->SetBkMode(TRANSPARENT);
  const int count = GetColumnCount();
  for (int c = 0; c < count; ++c) {
    CRect cell;
    if (!GetCellRect(row, c, &cell)) continue;
    if (row == m_nCurrentRow) dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
    CString text = GetItemText(row, c);
    if (IsColorColumn(c)) {
      DrawColorCell(dc, cell, HexStringToColor(text), (dis->itemState & ODS_DISABLED) != 0);
      continue;
    }
    LVCOLUMN col = {};
    col.mask = LVCF_FMT;
    GetColumn(c, &col);
    UINT align = (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER  ? DT_CENTER
                 : (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT
                                                                   : DT_LEFT;
    // An empty text is measured as "X" to get a line height. In a cell 20 high a text 14 high
    // moves down by 3.
    CSize ext = dc->GetTextExtent(text.IsEmpty() ? CString("X") : text);
    cell.top += (cell.Height() - ext.cy) / 2;
    dc->DrawText(text, &cell, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | align);
  }
  dc->SetBkMode(oldMode);
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldText);
}

BOOL CColorListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    // Adds to the height already in the structure: 16 becomes 20.
    mis->itemHeight += 4;
    if (pResult != nullptr) *pResult = TRUE;
    return TRUE;
  }
  return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CColorListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CListCtrl::OnLButtonDown(nFlags, point);
  LVHITTESTINFO hit = {};
  hit.pt = point;
  SubItemHitTest(&hit);
  // The highlight follows m_nCurrentRow, so both the old row and the new one need a repaint. A
  // click beside the rows gives -1 and leaves no row current.
  if (hit.iItem != m_nCurrentRow) {
    CRect r;
    if (m_nCurrentRow >= 0 && GetItemRect(m_nCurrentRow, &r, LVIR_BOUNDS)) InvalidateRect(&r, TRUE);
    if (hit.iItem >= 0 && GetItemRect(hit.iItem, &r, LVIR_BOUNDS)) InvalidateRect(&r, TRUE);
    m_nCurrentRow = hit.iItem;
  }
  CRect cell;
  if (hit.flags == LVHT_ONITEMLABEL && IsColorColumn(hit.iSubItem) && GetCellRect(hit.iItem, hit.iSubItem, &cell)) {
    // Shrinks the cell just as DrawColorCell does, so only a click inside the drawn frame opens
    // the popup.
    cell.DeflateRect(1, 1);
    if (cell.PtInRect(point)) OnColorCellClick(hit.iItem, hit.iSubItem);
  }
}

void CColorListCtrl::OnColorCellClick(int row, int col) {
  int count = 0;
  COLORREF* colours = nullptr;
  COLORREF defaultColour = 0;
  if (!IsColorColumn(col) || !GetPalette(row, col, &count, &colours, &defaultColour)) return;
  CRect cell;
  if (!GetCellRect(row, col, &cell)) return;
  cell.DeflateRect(1, 1);
  ClientToScreen(&cell);
  // Stays black when the cell is empty, since the result of GetCellColor is not checked.
  COLORREF current = 0;
  GetCellColor(row, col, &current);
  // Recorded before the popup is created, so its answer finds the cell it belongs to.
  m_nEditRow = row;
  m_nEditColumn = col;
  m_nCurrentRow = row;
  auto* popup = new CMyXTColorPopup(TRUE, 0);
  if (!popup->Create(cell, this, count, colours, current, defaultColour)) {
    // Only a popup that could not be created is deleted here; after a success this control keeps
    // no pointer to it.
    delete popup;
    m_nEditRow = m_nEditColumn = -1;
    return;
  }
  popup->SetFocus();
}

void CColorListCtrl::NotifyParent(WORD code) {
  CWnd* parent = GetParent();
  if (parent != nullptr)
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CColorListCtrl::OnColorChosen(WPARAM wParam, LPARAM) {
  // An answer with no cell open changes nothing and is not passed on.
  if (m_nEditRow >= 0 && m_nEditColumn >= 0) {
    SetCellColor(m_nEditRow, m_nEditColumn, static_cast<COLORREF>(wParam));
    CRect cell;
    if (GetCellRect(m_nEditRow, m_nEditColumn, &cell)) InvalidateRect(&cell, TRUE);
    UpdateWindow();
    // Comes after the new text is in place, so a parent that reads the cell on this notice gets
    // the chosen colour.
    NotifyParent(WM_GOX_COLOR_SELECTED);
  }
  m_nEditRow = m_nEditColumn = -1;
  return 1;
}

LRESULT CColorListCtrl::OnColorCancelled(WPARAM, LPARAM) {
  // The cell's text was never touched while the popup was open, so there is nothing to restore.
  NotifyParent(WM_GOX_COLOR_CANCELLED);
  m_nEditRow = m_nEditColumn = -1;
  return 1;
}
