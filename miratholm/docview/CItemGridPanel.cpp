/*
 * Lays out, paints and scrolls a titled grid of text cells, and turns mouse and key input into a
 * current item and a choice notice. The grid holds the items, font metrics, first row and column
 * offset; the panel owns the scroll state and writes its position into the grid. Sizing runs from
 * the panel down: Layout moves the grid, whose size handler fits the font and measures cells, and
 * the panel then asks whether a bar is needed. Choices run upward by synchronous WM_NOTIFY, while
 * key moves call back into the panel to bring the new item into view.
 */
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CItemGridPanel.h"

#include <algorithm>

#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {
constexpr UINT kStrDefaultTitle = 47262;
constexpr UINT kStrDefaultMessage = 47263;
constexpr int kBarWidth = 16;

// Prefers the setting's own font and falls back to the parent window's. The result is borrowed, so
// callers only select it and must not delete it, and it can be null when there is no parent or the
// parent has no font.
CFont* FontOf(CFontSetting& setting, CWnd* wnd) {
  if (CFontRef* ref = setting.GetFont(0, FALSE))
    if (CFont* font = ref->GetFont()) return font;
  return wnd && wnd->GetParent() ? wnd->GetParent()->GetFont() : nullptr;
}
}  // namespace

// ---- The grid ----

BEGIN_MESSAGE_MAP(CItemGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CItemGridWnd::CItemGridWnd(BOOL bByColumn) : m_bByColumn(bByColumn) {}
CItemGridWnd::~CItemGridWnd() = default;

// An empty text is dropped and takes no index. The row count depends on the number of texts, so it
// is recalculated after every change to them.
void CItemGridWnd::AddText(const CString& s) {
  if (s.IsEmpty()) return;
  m_texts.Add(s);
  CalcRowCount();
}

// Also lifts the inactive state that ShowMessage sets, which makes the grid answer the mouse and
// keys again. The values stay, so replacing the items takes ClearValues as well.
void CItemGridWnd::ClearTexts() {
  m_texts.RemoveAll();
  m_bInactive = FALSE;
  m_nCurrent = -1;
  m_nFirstRow = 0;
  m_nColumnOffset = 0;
  CalcRowCount();
}

// Values pair with texts by position. An empty value is not stored, so m_values holds no gaps,
// which SameContents relies on when it counts.
void CItemGridWnd::AddValue(const CString& s) {
  if (!s.IsEmpty()) m_values.Add(s);
}

// Either output pointer may be null. An item beyond the stored values succeeds with an empty
// value; only an index outside the texts fails.
BOOL CItemGridWnd::GetItem(int nIndex, CString* pText, CString* pValue) const {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  if (pText) *pText = m_texts[nIndex];
  if (pValue) *pValue = nIndex < (int)m_values.GetSize() ? m_values[nIndex] : CString();
  return TRUE;
}

// A negative count becomes 0, and with 0 columns there are no rows: Paint stops after the
// background, HitTest finds nothing and OnKey declines every key.
void CItemGridWnd::SetColumns(int n) {
  m_nColumns = std::max(0, n);
  m_nEffectiveColumns = m_nColumns;
  CalcRowCount();
}

// Rounds up so that a partly filled last row or column still counts: 10 items in 4 columns give
// (10 + 3) / 4 = 3 rows.
void CItemGridWnd::CalcRowCount() {
  m_nRows = (m_nColumns > 0 && GetCount() > 0) ? (GetCount() + m_nColumns - 1) / m_nColumns : 0;
}

// Records the index without repainting or scrolling; MoveTo is the path that does both.
BOOL CItemGridWnd::SetCurrent(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  m_nCurrent = nIndex;
  return TRUE;
}

void CItemGridWnd::SetGridColors(int style, COLORREF back, COLORREF text, COLORREF hot) {
  m_nStyle = style;
  m_crBack = back;
  m_crText = text;
  m_crHot = hot;
  if (m_hWnd) Invalidate();
}

CFont* CItemGridWnd::TextFont() { return FontOf(m_font, this); }

// Measures with the current font, so it must run again after a change of font, texts, column count
// or client width. It sets the cell width, row height and side margin from which painting, hit
// testing and scrolling all work.
void CItemGridWnd::CalcMetrics(CDC* pDC) {
  CFont* old = pDC->SelectObject(TextFont());
  int widest = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CRect rc(0, 0, 0, 0);
    pDC->DrawText(m_texts[i], &rc, DT_CALCRECT | DT_SINGLELINE);
    widest = std::max(widest, (int)rc.Width());
  }
  // Paint insets the text by 4 pixels on each side, so of these 12 extra pixels 8 are used and 4
  // are spare.
  m_nCellWidth = widest + 12;
  // The row height comes from one sample character and not from the items, so it is valid for an
  // empty grid and doesn't vary with the texts.
  CRect rc(0, 0, 0, 0);
  pDC->DrawText(ACP("國"), &rc, DT_CALCRECT | DT_SINGLELINE);
  m_nRowHeight = rc.Height() + 20;
  if (old) pDC->SelectObject(old);
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  const int total = m_nColumns * m_nCellWidth;
  m_nMargin = 2;
  // Spare width is shared as if there were two more columns, one at each side. With a client width
  // of 600 and 4 columns of 80, m is 100, and ColumnWidth gives (600 - 200) / 4 = 100. With a
  // width of 400, m would be 66, narrower than a cell, so the margin becomes (400 - 320) / 2 = 40
  // and the columns keep their 80.
  if (total > 0 && total < client.Width()) {
    int m = client.Width() / (m_nColumns + 2);
    if (m < m_nCellWidth) m = (client.Width() - total) / 2;
    m_nMargin = m > 1 ? m : 2;
  }
}

void CItemGridWnd::SetFontSize(int nSize) {
  m_font.SetFontSize(nSize);
  if (m_hWnd == nullptr) return;
  CClientDC dc(this);
  CalcMetrics(&dc);
  m_nEffectiveColumns = m_nColumns;
  Invalidate();
}

// Finds the largest font at which all columns fit: it shrinks until they do or no smaller size is
// left, then enlarges step by step. A font size of 0 turns the fitting off.
void CItemGridWnd::FitFont() {
  if (m_font.FontSize() == 0 || m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  CalcMetrics(&dc);
  // The 4 is the minimum margin of 2 pixels on both sides. Metrics are measured again after each
  // step because the cell width follows the font.
  while (m_nColumns * m_nCellWidth + 4 >= client.Width() && m_font.CanShrinkFont()) {
    m_font.ShrinkFont();
    CalcMetrics(&dc);
  }
  while (m_font.CanEnlargeFont()) {
    // Each larger size is tried on the live setting, since CalcMetrics reads m_font. The first one
    // that doesn't fit is rolled back, and the metrics are measured again to match the restored
    // font.
    CFontSetting larger = m_font;
    larger.EnlargeFont();
    CFontSetting saved = m_font;
    m_font = larger;
    CalcMetrics(&dc);
    if (m_nColumns * m_nCellWidth + 4 >= client.Width()) {
      m_font = saved;
      CalcMetrics(&dc);
      break;
    }
  }
  m_nEffectiveColumns = m_nColumns;
}

// Divides the width between the margins equally, so columns can be wider than the measured cell.
// Without columns it returns 1, which keeps it usable as a divisor.
int CItemGridWnd::ColumnWidth() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  return m_nEffectiveColumns > 0 ? (client.Width() - 2 * m_nMargin) / m_nEffectiveColumns : 1;
}

// Counts whole rows only, leaving 2 pixels at the top and bottom as Paint does. At height 130 and
// row height 40 this is 126 / 40 = 3; a fourth row would end at 162, past the limit of 128.
int CItemGridWnd::GetVisibleRows() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  return m_nRowHeight > 0 ? std::max(0, (client.Height() - 4) / m_nRowHeight) : 0;
}

BOOL CItemGridWnd::NeedsVerticalScroll() const {
  if (!m_bByColumn) return GetVisibleRows() < m_nRows;
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  return m_nRows * m_nRowHeight > client.Height() - 4;
}

// Adds the scroll offsets before converting to an index, and is the inverse of CellOf when both
// offsets are 0. With 10 items in 4 columns and 3 rows, row 1 of column 3 by column is 1 + 3 * 3 =
// 10, which is past the last item, so the cell is empty and gives -1.
int CItemGridWnd::IndexAt(int nColumn, int nRow) const {
  const int col = nColumn + m_nColumnOffset, row = nRow + m_nFirstRow;
  if (col < 0 || col >= m_nColumns || row < 0 || row >= m_nRows) return -1;
  const int index = m_bByColumn ? row + col * m_nRows : row * m_nColumns + col;
  return index < GetCount() ? index : -1;
}

void CItemGridWnd::CellOf(int nIndex, int* pColumn, int* pRow) const {
  if (m_bByColumn) {
    *pColumn = m_nRows > 0 ? nIndex / m_nRows : 0;
    *pRow = m_nRows > 0 ? nIndex % m_nRows : 0;
  } else {
    *pColumn = m_nColumns > 0 ? nIndex % m_nColumns : 0;
    *pRow = m_nColumns > 0 ? nIndex / m_nColumns : 0;
  }
}

// In client coordinates after scrolling, so an item above the first shown row gets a negative top
// and its rectangle lies outside the window.
CRect CItemGridWnd::CellRect(int nIndex) const {
  int col = 0, row = 0;
  CellOf(nIndex, &col, &row);
  const int w = ColumnWidth();
  const int left = w * (col - m_nColumnOffset) + m_nMargin, top = m_nRowHeight * (row - m_nFirstRow) + 2;
  return CRect(left, top, left + w, top + m_nRowHeight);
}

int CItemGridWnd::HitTest(CPoint pt, CRect* pCell) const {
  if (m_bInactive || m_nColumns <= 0 || m_nRowHeight <= 0 || m_hWnd == nullptr) return -1;
  const int w = ColumnWidth();
  if (w <= 0) return -1;
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(m_nMargin, 2, m_nMargin, 2);
  if (!client.PtInRect(pt)) return -1;
  const int col = (pt.x - client.left) / w, row = (pt.y - client.top) / m_nRowHeight;
  // Integer division can leave pixels at the right that belong to no column. With width 403,
  // margin 2 and 4 columns, a column is 399 / 4 = 99 wide, and x = 400 gives 398 / 99 = 4, one
  // past the last column. The row test likewise rejects the strip below the last whole row.
  if (col >= m_nEffectiveColumns || row >= GetVisibleRows()) return -1;
  const int index = IndexAt(col, row);
  if (index < 0) return -1;
  if (pCell) *pCell = CellRect(index);
  return index;
}

// Draws from the stored state onto the device context it is given, which lets OnPaint and the
// panel's Print share it.
void CItemGridWnd::Paint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, m_crBack);
  pDC->SetBkColor(m_crBack);
  pDC->SetTextColor(m_crText);
  if (m_nEffectiveColumns <= 0) return;
  CFont* old = pDC->SelectObject(TextFont());
  pDC->SetBkMode(TRANSPARENT);
  const int w = ColumnWidth();
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (m_bCentred ? DT_CENTER : 0);
  for (int r = 0;; ++r) {
    const int y = 2 + r * m_nRowHeight;
    if (y + m_nRowHeight > client.bottom - 2) break;
    bool any = false;
    for (int c = 0; c < m_nEffectiveColumns; ++c) {
      const int index = IndexAt(c, r);
      // An empty cell doesn't end the row loop, because a last row or column may be only partly
      // filled.
      if (index < 0) continue;
      any = true;
      CRect text(m_nMargin + c * w, y, m_nMargin + (c + 1) * w, y + m_nRowHeight);
      text.DeflateRect(4, 4);
      pDC->SetTextColor(index == m_nCurrent ? m_crHot : m_crText);
      pDC->DrawText(m_texts[index], &text, format);
    }
    if (!any && r + m_nFirstRow >= m_nRows) break;
  }
  if (old) pDC->SelectObject(old);
}

int CItemGridWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CClientDC dc(this);
  CalcMetrics(&dc);
  return 0;
}

void CItemGridWnd::OnPaint() {
  CPaintDC dc(this);
  Paint(&dc);
}

// Paint fills the whole client area, so erasing first would only add flicker.
BOOL CItemGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CItemGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 || cy <= 0) return;
  FitFont();
  CClientDC dc(this);
  // FitFont returns without measuring when the font size is 0, so the margin must be brought up to
  // date for the new width here.
  CalcMetrics(&dc);
}

void CItemGridWnd::OnMouseMove(UINT nFlags, CPoint pt) {
  // Windows can send a mouse move when the pointer hasn't moved, for example after the window
  // contents change. Ignoring the same point keeps a current item chosen by key from jumping back
  // to the one under a resting pointer.
  if (pt != m_lastMouse) {
    m_lastMouse = pt;
    const int hit = HitTest(pt);
    if (hit >= 0 && hit != m_nCurrent) {
      if (m_nCurrent >= 0) {
        CRect old = CellRect(m_nCurrent);
        InvalidateRect(&old, FALSE);
      }
      m_nCurrent = hit;
      CRect cell = CellRect(hit);
      InvalidateRect(&cell, FALSE);
      UpdateWindow();
    }
  }
  CWnd::OnMouseMove(nFlags, pt);
}

void CItemGridWnd::OnLButtonDown(UINT nFlags, CPoint pt) {
  const int hit = HitTest(pt);
  if (hit >= 0) {
    m_nCurrent = hit;
    Invalidate(FALSE);
    Report(hit);
  }
  CWnd::OnLButtonDown(nFlags, pt);
}

// SendMessage returns only after the parent has handled the notice, so the stack structure stays
// valid for it, and the parent may have changed the items by the time this returns.
void CItemGridWnd::Report(int nIndex) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  NMITEMGRID nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  nm.hdr.code = 0;
  nm.nIndex = nIndex;
  parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
}

void CItemGridWnd::MoveTo(int nIndex, BOOL bForce) {
  const int n = GetCount() - 1;
  // The upper bound is kept at 0 or more because std::clamp needs a bound not below the lower one,
  // and n is -1 for an empty grid.
  nIndex = std::clamp(nIndex, 0, std::max(0, n));
  if (!bForce && nIndex == m_nCurrent) return;
  // The old cell is invalidated before EnsureVisible and the new one after it, since scrolling
  // changes the first row and so what CellRect returns.
  if (m_hWnd && m_nCurrent >= 0) {
    CRect old = CellRect(m_nCurrent);
    InvalidateRect(&old, FALSE);
  }
  m_nCurrent = nIndex;
  if (auto* panel = dynamic_cast<CItemGridPanel*>(GetParent())) panel->EnsureVisible(nIndex);
  if (m_hWnd) {
    CRect cell = CellRect(nIndex);
    InvalidateRect(&cell, FALSE);
  }
}

// Return reports the current item, while Space only moves forward. Moves wrap around at the ends,
// except for the page keys. Backward keys with no current item are consumed without moving.
BOOL CItemGridWnd::OnKey(UINT vk) {
  if (m_bInactive || m_nColumns <= 0 || GetCount() == 0) return FALSE;
  const int n = GetCount() - 1, cur = m_nCurrent, vis = std::max(1, GetVisibleRows());
  if (vk == VK_RETURN) {
    if (cur >= 0) Report(cur);
    return TRUE;
  }
  int next = cur;
  BOOL force = TRUE;
  if (!m_bByColumn) {
    const int cols = m_nColumns;
    // Finds the last item in a column of the row-by-row order. With 10 items (n = 9) in 4 columns,
    // column 1 gives (8 / 4) * 4 + 1 = 9 and column 2 gives (7 / 4) * 4 + 2 = 6, so Up from item 2
    // wraps to item 6.
    auto lastOfColumn = [&](int col) { return col > n ? n : ((n - col) / cols) * cols + col; };
    switch (vk) {
      case VK_SPACE:
      case VK_RIGHT: next = cur + 1 > n ? 0 : cur + 1; break;
      case VK_LEFT:
        if (cur < 0) return TRUE;
        next = cur - 1 < 0 ? n : cur - 1;
        force = FALSE;
        break;
      case VK_DOWN: next = cur + cols > n ? std::max(0, cur) % cols : cur + cols; break;
      case VK_UP:
        if (cur < 0) return TRUE;
        next = cur - cols < 0 ? lastOfColumn(cur % cols) : cur - cols;
        break;
      case VK_NEXT:
        next = cur + cols * vis <= n ? cur + cols * vis : lastOfColumn(std::max(0, cur) % cols);
        force = FALSE;
        break;
      case VK_PRIOR:
        if (cur < 0) return TRUE;
        next = cur - cols * vis >= 0 ? cur - cols * vis : cur % cols;
        force = FALSE;
        break;
      default: return FALSE;
    }
  } else {
    const int rows = std::max(1, m_nRows);
    // The same calculation with rows as the stride. With n = 9 and 3 rows, row 1 gives (8 / 3) * 3
    // + 1 = 7, so Left from item 1 wraps to item 7.
    auto lastInRow = [&](int row) { return row > n ? n : ((n - row) / rows) * rows + row; };
    switch (vk) {
      case VK_SPACE:
      case VK_DOWN: next = cur + 1 > n ? 0 : cur + 1; break;
      case VK_UP:
        if (cur < 0) return TRUE;
        next = cur - 1 < 0 ? n : cur - 1;
        break;
      case VK_RIGHT: next = cur + rows > n ? std::max(0, cur) % rows : cur + rows; break;
      case VK_LEFT:
        if (cur < 0) return TRUE;
        next = cur - rows < 0 ? lastInRow(cur % rows) : cur - rows;
        force = FALSE;
        break;
      case VK_NEXT: {
        const int c = std::max(0, cur);
        const int col = c / rows, row = c % rows;
        // Paging stays within the column. With 10 rows and 4 visible, item 12 is row 2 of column 1
        // and moves to 10 + 6 = 16; from row 8 it stops at row 9. The outer limit covers a last
        // column that is not full.
        next = std::min(col * rows + std::min(row + vis, rows - 1), n);
        force = FALSE;
        break;
      }
      case VK_PRIOR: {
        if (cur < 0) return TRUE;
        const int col = cur / rows, row = cur % rows;
        next = col * rows + std::max(row - vis, 0);
        force = FALSE;
        break;
      }
      default: return FALSE;
    }
  }
  MoveTo(next, force);
  return TRUE;
}

void CNavGridWnd::ShowMessage(const CString& strText) {
  ClearTexts();
  ClearValues();
  AddText(strText.IsEmpty() ? LoadResString(kStrDefaultMessage) : strText);
  // Set last, because ClearTexts above resets the flag.
  m_bInactive = TRUE;
  if (m_hWnd) Invalidate();
}

BOOL CNavGridWnd::SameContents(const CStringArray* pTexts, const CStringArray* pValues) const {
  if (pTexts == nullptr || pValues == nullptr || pTexts->GetSize() != GetCount()) return FALSE;
  for (int i = 0; i < GetCount(); ++i) {
    CString text, value;
    GetItem(i, &text, &value);
    if (text != pTexts->GetAt(i)) return FALSE;
  }
  // Stored values are never empty and have no gaps, so the non-empty ones found are exactly the
  // first ones, and the second loop can compare by index from 0.
  int values = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString value;
    GetItem(i, nullptr, &value);
    if (!value.IsEmpty()) ++values;
  }
  if (pValues->GetSize() != values) return FALSE;
  for (int i = 0; i < values; ++i) {
    CString value;
    GetItem(i, nullptr, &value);
    if (value != pValues->GetAt(i)) return FALSE;
  }
  return TRUE;
}

// ---- The panel ----

BEGIN_MESSAGE_MAP(CItemGridPanel, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CItemGridPanel::CItemGridPanel(CItemGridWnd* pGrid) : m_pGrid(pGrid) {
  // Only the pointer may be kept here. The derived panels pass the address of their own member
  // grid, which is constructed after this base class, so calling the grid from this constructor
  // would use an object that doesn't exist yet.
  m_vInfo.cbSize = m_hInfo.cbSize = sizeof(SCROLLINFO);
}
// The derived panel's grid is already destroyed when this runs, so the destructor must not touch
// m_pGrid.
CItemGridPanel::~CItemGridPanel() = default;

BOOL CItemGridPanel::Create(CWnd* pParent, const RECT& rect, UINT nID) {
  // WS_CLIPCHILDREN keeps the panel's background fill in PaintTitle from painting over the grid
  // and the bar.
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CItemGridPanel::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_pGrid->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kGrid)) return -1;
  if (!m_vScroll.Create(nullptr, "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kVScroll)) return -1;
  if (!m_hScroll.Create(nullptr, "", WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, kHScroll)) return -1;
  m_vScroll.ShowWindow(SW_HIDE);
  // This replaces a title set before the window was created, so SetTitle belongs after Create.
  m_strTitle = LoadResString(kStrDefaultTitle);
  return 0;
}

void CItemGridPanel::SetTitle(const CString& s) {
  m_strTitle = s;
  if (m_hWnd) Invalidate();
}

// The unnamed parameters are accepted and ignored; hotText colours the grid's current item.
void CItemGridPanel::SetColors(int style, COLORREF back, COLORREF title, COLORREF frame, COLORREF text, int, COLORREF,
                               COLORREF, COLORREF, COLORREF, COLORREF hotText) {
  m_crBack = back;
  m_crTitle = title;
  m_crFrame = frame;
  m_pGrid->SetGridColors(style, back, text, hotText);
  if (m_vScroll.m_hWnd) m_vScroll.ColorSetChange(style);
  if (m_hScroll.m_hWnd) m_hScroll.ColorSetChange(style);
  if (m_hWnd) Invalidate();
}

void CItemGridPanel::SetFontSizes(int nGridSize, int nTitleSize) {
  m_font.SetFontSize(nTitleSize);
  m_pGrid->SetFontSize(nGridSize);
  Relayout();
}

void CItemGridPanel::SetColumns(int n) {
  m_pGrid->SetColumns(n);
  Relayout();
}

void CItemGridPanel::Relayout() {
  if (m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() > 0 && rc.Height() > 0) Layout(rc.Width(), rc.Height());
  Invalidate();
}

int CItemGridPanel::TitleHeight() {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(FontOf(m_font, this));
  CRect rc(0, 0, 0, 0);
  // An empty title is measured with a sample character, so the title band keeps its height.
  dc.DrawText(m_strTitle.IsEmpty() ? CString(ACP("國")) : m_strTitle, &rc, DT_CALCRECT | DT_SINGLELINE);
  if (old) dc.SelectObject(old);
  return rc.Height() + 16;
}

void CItemGridPanel::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0) Layout(cx, cy);
}

void CItemGridPanel::Layout(int cx, int cy) {
  // The title frame is drawn 24 pixels from the top, and the other 24 pixels separate it from the
  // grid.
  const int top = TitleHeight() + 48;
  const int height = std::max(0, cy - top);
  m_pGrid->MoveWindow(0, top, cx, height);
  m_pGrid->CalcRowCount();
  if (m_pGrid->NeedsVerticalScroll()) {
    if (!m_bVShown) m_pGrid->SetFirstRow(0);
    // The bar takes width from the grid, and resizing can make FitFont choose a smaller font with
    // lower rows. The question is therefore asked again at the narrower width, and if everything
    // now fits, the code below restores the full width without a bar.
    m_pGrid->MoveWindow(0, top, std::max(0, cx - kBarWidth), height);
    if (m_pGrid->NeedsVerticalScroll()) {
      m_vScroll.MoveWindow(cx - kBarWidth, top, kBarWidth, height);
      m_vScroll.ShowWindow(SW_SHOW);
      m_bVShown = TRUE;
      m_vInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
      m_vInfo.nMin = 0;
      m_vInfo.nMax = m_pGrid->GetRowCount() - 1;
      m_vInfo.nPage = (UINT)std::max(1, m_pGrid->GetVisibleRows());
      m_vInfo.nPos = m_pGrid->GetFirstRow();
      // Pulls the position back when fewer rows remain below it than fit. With 10 rows (nMax 9), a
      // page of 4 and position 8, 10 < 12 holds and the position becomes 9 - 4 + 1 = 6, showing
      // the last four rows.
      if (m_vInfo.nMax >= (int)m_vInfo.nPage && m_vInfo.nMax + 1 < m_vInfo.nPos + (int)m_vInfo.nPage) {
        m_vInfo.nPos = m_vInfo.nMax - (int)m_vInfo.nPage + 1;
        m_pGrid->SetFirstRow(m_vInfo.nPos);
      }
      m_vScroll.SetScrollInfo(&m_vInfo);
      m_pGrid->Invalidate();
      return;
    }
  }
  if (m_bVShown) m_pGrid->SetFirstRow(0);
  m_bVShown = FALSE;
  m_vScroll.ShowWindow(SW_HIDE);
  m_pGrid->MoveWindow(0, top, cx, height);
  m_pGrid->Invalidate();
}

// Serves both directions, since Windows gives the left and right codes the same values as up and
// down. The position is kept in the SCROLLINFO member and copied to the grid, and the two must
// change together.
void CItemGridPanel::Scroll(BOOL bVertical, UINT nCode, int nPos) {
  SCROLLINFO& si = bVertical ? m_vInfo : m_hInfo;
  if (bVertical && !m_bVShown) return;
  if (si.nMax < (int)si.nPage) return;
  int pos = si.nPos;
  const int page = (int)si.nPage;
  switch (nCode) {
    case SB_LINEUP:
    case SB_TOP: pos = std::max(0, pos - 1); break;
    case SB_LINEDOWN:
    case SB_BOTTOM:
      if (si.nMax >= page + pos) ++pos;
      break;
    case SB_PAGEUP: pos = std::max(0, pos - page); break;
    // Stops at the last full page. With nMax 9 and a page of 4, position 1 moves to 5, while
    // position 3 would pass the end and goes to 6.
    case SB_PAGEDOWN: pos = si.nMax < pos + 2 * page ? si.nMax - page + 1 : pos + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = nPos; break;
    default: break;
  }
  if (pos == si.nPos) return;
  si.nPos = pos;
  // Only the position is sent to the bar; Layout sets the full mask again when the range or page
  // changes.
  si.fMask = SIF_POS;
  (bVertical ? m_vScroll : m_hScroll).SetScrollInfo(&si);
  if (bVertical) {
    m_pGrid->SetFirstRow(pos);
  } else {
    m_pGrid->SetColumnOffset(pos);
  }
  m_pGrid->Invalidate();
  Invalidate(FALSE);
}

void CItemGridPanel::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(TRUE, nSBCode, (int)nPos); }
void CItemGridPanel::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(FALSE, nSBCode, (int)nPos); }

void CItemGridPanel::EnsureVisible(int nIndex) {
  int col = 0, row = 0;
  m_pGrid->CellOf(nIndex, &col, &row);
  const int vis = std::max(1, m_pGrid->GetVisibleRows());
  // Each loop works out its step count once and then scrolls line by line. With first row 0 and 3
  // visible rows, row 5 needs 5 - 2 = 3 steps down, leaving rows 3 to 5 in view.
  for (int i = m_pGrid->GetFirstRow() - row; i > 0; --i) Scroll(TRUE, SB_LINEUP, 0);
  for (int i = row - (m_pGrid->GetFirstRow() + vis - 1); i > 0; --i) Scroll(TRUE, SB_LINEDOWN, 0);
  const int cols = m_pGrid->GetColumns();
  for (int guard = 0; guard < cols && col > m_pGrid->GetColumnOffset() + cols - 1; ++guard) Scroll(FALSE, SB_LINERIGHT, 0);
  for (int guard = 0; guard < cols && col < m_pGrid->GetColumnOffset(); ++guard) Scroll(FALSE, SB_LINELEFT, 0);
}

void CItemGridPanel::OnKey(UINT vk) {
  // The page scroll is complete before the grid moves its current item, and the grid's own
  // EnsureVisible then corrects the view if the item is still outside it.
  if (vk == VK_PRIOR) SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
  if (vk == VK_NEXT) SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  m_pGrid->OnKey(vk);
}

BOOL CItemGridPanel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMITEMGRID*>(lParam);
  // The header identifies the sender before nIndex is read, because other notices don't carry that
  // field. The choice is sent on under the panel's own id, so the parent doesn't need to know the
  // grid.
  if (nm != nullptr && nm->hdr.idFrom == kGrid && nm->hdr.code == 0) {
    if (CWnd* parent = GetParent()) {
      NMITEMGRID out{};
      out.hdr.hwndFrom = m_hWnd;
      out.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
      out.hdr.code = 0;
      out.nIndex = nm->nIndex;
      parent->SendMessage(WM_NOTIFY, out.hdr.idFrom, (LPARAM)&out);
    }
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CItemGridPanel::PaintTitle(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, m_crBack);
  const int titleHeight = TitleHeight();
  CFont* old = pDC->SelectObject(FontOf(m_font, this));
  CRect measure(0, 0, 0, 0);
  pDC->DrawText(m_strTitle, &measure, DT_CALCRECT | DT_SINGLELINE);
  CRect title(0, 24, client.Width(), titleHeight + 24);
  // The frame normally lines up with the grid's margin. A title more than 8 pixels wider than the
  // client gets almost the full width instead, and the ellipsis shortens what still doesn't fit.
  const int margin = client.Width() + 8 < measure.Width() ? 4 : m_pGrid->GetMargin();
  title.DeflateRect(margin, 0);
  CBrush frame(m_crFrame);
  pDC->FrameRect(&title, &frame);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crTitle);
  pDC->DrawText(m_strTitle, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (old) pDC->SelectObject(old);
}

void CItemGridPanel::OnPaint() {
  CPaintDC dc(this);
  PaintTitle(&dc);
}

void CItemGridPanel::Print(CDC* pDC, int nScale) {
  const int saved = pDC->SaveDC();
  PaintTitle(pDC);
  CRect grid;
  m_pGrid->GetWindowRect(&grid);
  ScreenToClient(&grid);
  // Viewport offsets are in device units, so the panel's pixel position is multiplied by the
  // scale: a grid at top 90 with scale 4 starts at 360. RestoreDC undoes the offset, so the bar's
  // offset below is again measured from the panel's origin.
  pDC->OffsetViewportOrg(grid.left * nScale, grid.top * nScale);
  m_pGrid->Paint(pDC);
  pDC->RestoreDC(saved);
  if (m_bVShown) {
    const int again = pDC->SaveDC();
    CRect bar;
    m_vScroll.GetWindowRect(&bar);
    ScreenToClient(&bar);
    pDC->OffsetViewportOrg(bar.left * nScale, bar.top * nScale);
    m_vScroll.Printing(pDC);
    pDC->RestoreDC(again);
  }
}
