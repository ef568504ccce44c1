/*
 * Draws, sizes and scrolls the grid of the account report windows and lets other code walk its
 * records. A fit measures captions and cell texts, shares out or takes back width, then sets the
 * columns, with a second pass if the layout moved. Keys are turned into scroll messages, so they
 * and the scroll bar meet in one vertical handler, which moves the top row and then notifies the
 * parent. Cells keep one text colour per style and pick it by index while drawing, and the paint
 * manager fills row backgrounds and header cells. The walker keeps raw pointers into the grid, so
 * rows and records must not be rebuilt during a walk.
 */
#include "miratholm/trade/acctreports/CAuthMatchReportCtrl.h"

#include <algorithm>
#include <vector>

#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/XTPDrawHelpers.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

// Creation by runtime class needs a constructor that takes no arguments; the cell class meets this
// through its default arguments.
IMPLEMENT_DYNCREATE(CAuthMatchReportCtrl, CXTPReportControl)
IMPLEMENT_DYNCREATE(CMiratReportPaintManager, CLombRepPaintMgr)
IMPLEMENT_DYNCREATE(CAuthMatchReportRecordItemText, CXTPReportRecordItemText)

int CAuthMatchReportRecordItemText::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  const auto* other = dynamic_cast<const CAuthMatchReportRecordItemText*>(pItem);
  // Numbers decide only when both cells have one; a single cell without a number sends the pair to
  // the text comparison, so the marker value never takes part in the ordering.
  if (other == nullptr || m_dNumber == kNoNumber || other->m_dNumber == kNoNumber)
    return CXTPReportRecordItemText::Compare(pColumn, pItem);
  return m_dNumber < other->m_dNumber ? -1 : m_dNumber > other->m_dNumber ? 1 : 0;
}

void CAuthMatchReportRecordItemText::SetColorIndex(int nIndex) {
  // The index is kept even when no colour is stored for it yet; a later SetIndexedTextColor then
  // writes to that slot.
  m_nColorIndex = nIndex;
  if (m_bColored && nIndex >= 0 && static_cast<size_t>(nIndex) < m_textColors.size())
    SetTextColor(m_textColors[static_cast<size_t>(nIndex)]);
}

void CAuthMatchReportRecordItemText::SetIndexedTextColor(COLORREF clr) {
  if (m_nColorIndex < 0) return;
  const size_t at = static_cast<size_t>(m_nColorIndex);
  // The list starts with two entries, so index 4 grows it to five, with entries 2 and 3 left at 0
  // until they are set.
  if (m_textColors.size() <= at) m_textColors.resize(at + 1, 0);
  m_textColors[at] = clr;
  m_bColored = true;
  SetTextColor(clr);
}

COLORREF CAuthMatchReportRecordItemText::TextColorFor(COLORREF clrRow) const {
  // The coloured flag is needed because the list is never empty: without it, a cell that was given
  // no colour would be drawn with the initial 0 entries, which is black, instead of the row's
  // colour.
  if (!m_bColored || m_nColorIndex < 0 || static_cast<size_t>(m_nColorIndex) >= m_textColors.size()) return clrRow;
  return m_textColors[static_cast<size_t>(m_nColorIndex)];
}

void CAuthMatchReportRecordItemText::SetStyleTextColors(const COLORREF (&colors)[2], int nStyle) {
  for (int style = 0; style < 2; ++style) {
    // SetIndexedTextColor writes at the current index, so the index is moved through both styles
    // here. The closing SetColorIndex is what brings the cell back to the style shown; without it
    // every cell would stay on style 1.
    m_nColorIndex = style;
    SetIndexedTextColor(colors[style]);
  }
  SetColorIndex(nStyle);
}

void CAuthMatchReportRecordItemText::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                   XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pMetrics == nullptr) {
    CXTPReportRecordItemText::OnDrawCaption(pDrawArgs, pMetrics);
    return;
  }
  CDC* pDC = pDrawArgs->pDC;
  // The text stays inside its cell (and the grid line above it).
  const int saved = pDC->IsPrinting() ? 0 : pDC->SaveDC();
  // Must match the condition of the save above: a clip set without a saved state would stay on the
  // device context and cut off the cells drawn after this one.
  if (!pDC->IsPrinting()) {
    CRect clip = pDrawArgs->rcItem;
    clip.top -= 1;
    pDC->IntersectClipRect(clip);
  }
  // The colour goes into the metrics as well as the device context, so the base drawing finds the
  // same colour in either place.
  pMetrics->clrForeground = TextColorFor(pMetrics->clrForeground);
  pDC->SetTextColor(pMetrics->clrForeground);
  CXTPReportRecordItemText::OnDrawCaption(pDrawArgs, pMetrics);
  if (saved != 0) pDC->RestoreDC(saved);
}

void CAuthMatchReportRecordItemText::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                    XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  CXTPReportRecordItemText::GetItemMetrics(pDrawArgs, pMetrics);
  // This changes the row itself, not just the metrics of this cell, so merely measuring or
  // painting a cell drops the row's selection.
  if (pDrawArgs != nullptr && pDrawArgs->pRow != nullptr && pDrawArgs->pRow->IsSelected()) pDrawArgs->pRow->SetSelected(FALSE);
}

void CAuthMatchReportRecordItemText::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (IsSymbolLink() && pClickArgs != nullptr && pClickArgs->pControl != nullptr) {
    // The grid sits right in its view here: the view is its parent.
    if (CWnd* view = pClickArgs->pControl->GetParent()) {
      // The local string keeps the text alive while the view handles the message. SendMessage
      // returns only after that, so the pointer is valid during the call and no longer; posting
      // the message would leave it dangling.
      const CString symbol = GetTooltip();
      view->SendMessage(kMsgReportLinkSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    }
  }
  // Runs after the view has handled the link, so that handler must not destroy this cell or its
  // grid.
  CXTPReportRecordItemText::OnClick(pClickArgs);
}

void CAuthMatchReportRecordItemText::OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl) {
  if (IsSymbolLink()) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  CXTPReportRecordItemText::OnMouseMove(nFlags, point, pControl);
}

BEGIN_MESSAGE_MAP(CAuthMatchReportCtrl, CXTPReportControl)
ON_WM_KEYDOWN()
ON_WM_LBUTTONUP()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// Room a column's caption leaves for its sort triangle, and a stretching column's margin.
constexpr int kTriangleWidth = 27, kStretchMargin = 6;

}  // namespace

// Goes through every record for each visible column, so the cost grows with columns times records.
// It reads records rather than rows, so a record counts whether or not it is scrolled into view.
CAuthMatchReportCtrl::ColumnWidths CAuthMatchReportCtrl::MeasureColumnWidths() {
  ColumnWidths out;
  CXTPReportPaintManager* paint = GetPaintManager();
  if (GetRecords() == nullptr || paint == nullptr || GetColumns() == nullptr || GetSafeHwnd() == nullptr) return out;
  CClientDC dc(this);
  // The report windows give the captions the text font, so one font measures both.
  CFont* old = dc.SelectObject(&paint->m_fontCaption);
  CXTPReportRecords* records = GetRecords();
  for (int i = 0; i < GetColumns()->GetCount(); ++i) {
    CXTPReportColumn* col = GetColumns()->GetAt(i);
    if (col == nullptr || !col->IsVisible()) continue;
    int width = dc.GetTextExtent(col->GetCaption()).cx;
    // With a null device context DrawBitmap is used only for the icon's size; 2 more pixels
    // separate the icon from the caption.
    if (col->GetIconID() != XTP_REPORT_NOICON) width += paint->DrawBitmap(nullptr, this, CRect(), col->GetIconID()).cx + 2;
    if (col->HasSortTriangle()) width += kTriangleWidth;
    for (int r = 0; r < records->GetCount(); ++r) {
      CXTPReportRecord* rec = records->GetAt(r);
      CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(col) : nullptr;
      if (item == nullptr) continue;
      const CString text = item->GetCaption(col);
      if (text.IsEmpty()) continue;
      // The converted text is measured, not the raw caption, as its width can differ.
      width = std::max<int>(width, dc.GetTextExtent(COrderUtil::ConvertNumber(text, -1)).cx);
    }
    const BOOL stretch = col->IsAutoSize();
    // Take a content width of 55 and a present width of 80: a fixed column reports 80, a
    // stretching one 55 + 6 = 61. A stretching column with neither caption nor text falls back to
    // its present width, so it does not collapse.
    if (!stretch || width == 0) width = std::max(width, col->GetWidth());
    if (stretch) {
      width += kStretchMargin;
      ++out.nStretch;
    }
    out.columns.push_back(col);
    out.widths.push_back(width);
  }
  dc.SelectObject(old);
  return out;
}

BOOL CAuthMatchReportCtrl::FitOnce(BOOL bFill, const std::vector<ShrinkColumn>& shrink) {
  ColumnWidths m = MeasureColumnWidths();
  if (m.widths.empty()) return FALSE;
  CRect client;
  GetClientRect(&client);
  int used = 0;
  for (int w : m.widths) used += w;
  int spare = client.Width() - used;
  auto shown = [&m](int nItemIndex) -> int {
    for (size_t i = 0; i < m.columns.size(); ++i)
      if (nItemIndex >= 0 && m.columns[i]->GetItemIndex() == nItemIndex) return static_cast<int>(i);
    // Hidden columns were not measured, so an entry naming one ends up here and is skipped, as is
    // an entry with index -1.
    return -1;
  };
  if (spare <= 0) {
    for (const ShrinkColumn& s : shrink) {
      const int at = shown(s.first);
      if (at < 0) continue;
      int& width = m.widths[static_cast<size_t>(at)];
      // With spare -30 and a column of 100 that may shrink to 80, available is 70, the width
      // becomes 80 and spare -10. A next column of 60 with minimum 40 gets 50, spare becomes 10
      // and the loop ends, leaving later entries untouched. After this loop spare tells how far
      // the last column stands above its minimum.
      const int available = spare + width;
      width = std::max(s.second, available);
      spare = available - s.second;
      if (spare >= 0) break;
    }
  } else if (bFill && m.nStretch > 0) {
    // 100 spare pixels over three columns give 34, 33 and 33, so no pixel is lost to the division.
    // The variable spare itself is not reduced by the sharing.
    const int share = spare / m.nStretch;
    int extra = spare % m.nStretch;
    for (size_t i = 0; i < m.columns.size(); ++i) {
      if (!m.columns[i]->IsAutoSize()) continue;
      m.widths[i] += share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    }
  }
  BeginUpdate();
  for (size_t i = 0; i < m.columns.size(); ++i)
    if (m.columns[i]->IsAutoSize()) m.columns[i]->SetWidth(m.widths[i]);
  if (IsVScrollBarShown() && IsHScrollBarShown() && spare >= ::GetSystemMetrics(SM_CXVSCROLL)) {
    for (UINT bar : {static_cast<UINT>(SB_VERT), static_cast<UINT>(SB_HORZ)}) {
      ShowScrollBar(bar, FALSE);
      EnableScrollBar(static_cast<int>(bar), ESB_DISABLE_BOTH);
    }
  }
  EndUpdate();
  AdjustLayout();
  return TRUE;
}

void CAuthMatchReportCtrl::BestFitColumnsEx(BOOL bFill, const std::vector<ShrinkColumn>& shrink) {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // An empty client area would make the spare width negative and squeeze the listed columns to
  // their minimums.
  if (client.IsRectEmpty()) return;
  if (!FitOnce(bFill, shrink)) return;
  // A scroll bar that came or went changed the room: once more.
  CXTPReportHeader* header = GetReportHeader();
  // Only one repeat, not a loop: a bar that appears at one width and goes at another could
  // otherwise keep the passes going forever.
  if (header != nullptr && header->GetWidth() != GetReportRectangle().Width()) FitOnce(bFill, shrink);
  AdjustScrollBars();
  RedrawControl();
}

void CAuthMatchReportCtrl::BestFitColumns(BOOL bFill, int nItemIndex, int nMinWidth) {
  BestFitColumnsEx(bFill, {ShrinkColumn{nItemIndex, nMinWidth}});
}

void CAuthMatchReportCtrl::ResetContent() {
  // Records and columns are cleared even when there is no window; only the scroll bar below needs
  // one.
  if (GetRecords() != nullptr) CXTPReportControl::ResetContent(FALSE);
  if (GetColumns() != nullptr) GetColumns()->Clear();
  if (GetSafeHwnd() == nullptr) return;
  // Range, page and position are all zero here, and SIF_ALL applies them together, so no old
  // scroll position outlives the rows.
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  SetScrollInfo(SB_VERT, &si, TRUE);
}

CXTPReportRow* CAuthMatchReportCtrl::CreateRow() { return new CLombReportRow; }

void CAuthMatchReportCtrl::OnDraw(CDC* pDC) {
  if ((GetExStyle() & WS_EX_RTLREADING) != 0) pDC->SetTextAlign(pDC->GetTextAlign() | TA_RTLREADING);
  CRect client;
  GetClientRect(&client);
  CXTPReportPaintManager* paint = GetPaintManager();
  // Painting goes from back to front: background, header, rows, footer, then the drop marker,
  // which has to come last to stay visible over the header.
  pDC->FillSolidRect(client, paint->m_clrControlBack);
  auto* header = dynamic_cast<CCustomReportHeader*>(GetReportHeader());
  if (header != nullptr) {
    // The header scrolls sideways with the rows: drawn from its own left edge with no offset.
    const CRect area = GetHeaderRect();
    // With the header area at 0 and the grid scrolled by 50, the header is drawn from -50 at its
    // full width, which lines it up with the scrolled columns.
    const int left = area.left - GetLeftOffset();
    if (IsHeaderVisible()) header->Draw(pDC, CRect(left, area.top, left + header->GetWidth(), area.bottom), 0);
    if (!GetGroupByRect().IsRectEmpty()) header->DrawGroupByControl(pDC, GetGroupByRect());
  }
  CRect rows = GetReportRectangle();
  DrawRows(pDC, rows);
  if (GetFooterRect().Height() > 0 && header != nullptr) header->DrawFooter(pDC, GetFooterRect(), GetLeftOffset());
  // A negative drop position means that no column is being dragged over the header. The position
  // is kept without the scroll offset, so the offset is taken off here.
  if (m_nDropPos >= 0)
    pDC->FillSolidRect(m_nDropPos - GetLeftOffset(), GetHeaderRect().top, 2, GetHeaderRect().Height(), RGB(0xFF, 0, 0));
  SetChanged(FALSE);
}

void CAuthMatchReportCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // A report is read, not edited: its keys move the view.
  struct Step {
    UINT key, message, code;
  };
  static constexpr Step kSteps[] = {{VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
                                    {VK_END, WM_VSCROLL, SB_BOTTOM},   {VK_HOME, WM_VSCROLL, SB_TOP},
                                    {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
                                    {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN}};
  // The messages go to this same window: vertical ones reach OnVScroll, while horizontal ones go
  // to the base class because the message map has no entry for them. The repeat count is ignored,
  // so each key message makes one step.
  for (const Step& s : kSteps)
    if (s.key == nChar) SendMessage(s.message, MAKEWPARAM(s.code, 0), 0);
  (void)nRepCnt;
  (void)nFlags;
  // Calls the default window procedure instead of the base class's key handler, which keeps the
  // base from acting on the key as well.
  Default();
}

void CAuthMatchReportCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (GetSafeHwnd() == nullptr) return;
  auto* custom = dynamic_cast<CCustomReportHeader*>(GetReportHeader());
  // Has to come before the base handler, which can change the sort column, so that
  // ApplyThreeStateSort can work from the state before the click.
  if (custom != nullptr) custom->RememberSortColumn();
  CXTPReportControl::OnLButtonUp(nFlags, point);
  // The base handler may run other code that replaces the header, so the old pointer is used only
  // if it is still the grid's header. The window and header are checked again below for the same
  // reason.
  if (custom != nullptr && GetReportHeader() == custom) custom->ApplyThreeStateSort();
  CXTPReportHeader* header = GetReportHeader();
  if (GetSafeHwnd() != nullptr && header != nullptr && GetHeaderRect().PtInRect(point) && header->HitTest(point) != nullptr)
    SendNotifyMessage(kNmHeaderClicked);
}

void CAuthMatchReportCtrl::TellScrolled() {
  if (CWnd* parent = GetParent()) {
    parent->Invalidate(TRUE);
    // Posted rather than sent, so the parent reacts after the current scroll handling has finished
    // and can read the new top row.
    parent->PostMessage(kMsgReportScrolled, 0, 0);
  }
}

void CAuthMatchReportCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // A message from a separate scroll bar control is not about the grid's own bar and moves no rows
  // here.
  if (pScrollBar != nullptr) {
    Default();
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(SB_VERT, &si)) return;
  const int page = static_cast<int>(si.nPage);
  // The last top row that still fills a page: nMax 99 with a page of 20 gives 80, showing rows 80
  // to 99. A page of 0 counts as 1, so the limit never exceeds nMax.
  const int limit = std::max(0, si.nMax - std::max(page, 1) + 1);
  int top = GetTopRowIndex();
  switch (nSBCode) {
    case SB_LINEUP: top = std::max(0, top - 1); break;
    case SB_LINEDOWN: top = std::min(limit, top + 1); break;
    case SB_PAGEUP: top = std::max(0, top - page); break;
    case SB_PAGEDOWN: top = std::min(limit, top + page); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = limit; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = static_cast<int>(nPos); break;
    // Other codes, such as the end of a scroll, keep the present top row but still notify the
    // parent.
    default: break;
  }
  SetTopRow(top);
  TellScrolled();
  Default();
}

BOOL CAuthMatchReportCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const BOOL done = CXTPReportControl::OnMouseWheel(nFlags, zDelta, pt);
  // Sent whatever the base handler returned, so the parent may be told of a wheel turn that moved
  // nothing.
  TellScrolled();
  return done;
}

CMiratReportPaintManager::CMiratReportPaintManager() {
  SetHeaderColors(RGB(241, 242, 242), RGB(244, 247, 222));
  SetHeaderLineColor(RGB(0, 0, 0));
  // One fixed divider colour, whatever the toolkit's colours do later.
  SetHeaderSeparatorColor(m_clrControlDark);
}

std::pair<COLORREF, COLORREF> CMiratReportPaintManager::SetRowBackColors(COLORREF clrEven, COLORREF clrOdd) {
  const std::pair<COLORREF, COLORREF> was{m_clrEven, m_clrOdd};
  m_clrEven = clrEven;
  m_clrOdd = clrOdd;
  return was;
}

void CMiratReportPaintManager::FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) {
  // A missing row or a negative index stands for an area without a real row; it gets the plain
  // background and takes no part in the striping.
  if (pRow == nullptr || pRow->GetIndex() < 0) {
    pDC->FillSolidRect(rcRow, m_clrControlBack);
    return;
  }
  const COLORREF back = pRow->GetIndex() % 2 != 0 ? m_clrOdd : m_clrEven;
  // Tested after the parity choice, so one stripe can have its own colour while the other is left
  // to the base painter.
  if (back == (COLORREF)-1) return CLombRepPaintMgr::FillRow(pDC, pRow, rcRow);
  pDC->FillSolidRect(rcRow, back);
}

CReportRowWalker CReportRowWalker::Begin(CXTPReportControl* pControl) {
  CReportRowWalker w;
  if (pControl == nullptr) return w;
  w.m_pRows = pControl->GetRows();
  w.m_pRecords = pControl->GetRecords();
  if (w.m_pRows != nullptr && w.m_pRows->GetCount() > 0) {
    // The walk must start at a top-level row, so a child row in first place is followed up to its
    // outermost parent. In row mode the record index stays -1, so the walk cannot slip over into
    // the records once the rows run out.
    w.m_pRow = w.m_pRows->GetAt(0);
    while (w.m_pRow != nullptr && w.m_pRow->GetParentRow() != nullptr) w.m_pRow = w.m_pRow->GetParentRow();
  } else if (w.m_pRecords != nullptr && w.m_pRecords->GetCount() > 0) {
    w.m_nRecord = 0;
  }
  return w;
}

CReportRowWalker CReportRowWalker::End(CXTPReportControl* pControl) {
  // Has no row and record index -1, the same state a walker reaches when it runs out.
  CReportRowWalker w;
  if (pControl != nullptr) {
    w.m_pRows = pControl->GetRows();
    w.m_pRecords = pControl->GetRecords();
  }
  return w;
}

void CReportRowWalker::Next() {
  if (m_pRow != nullptr) {
    // Looks up the current row again on each step, so a full walk costs roughly the square of the
    // row count. If the row is no longer in the list, the search stops at count and the walk ends.
    const int count = m_pRows != nullptr ? m_pRows->GetCount() : 0;
    int at = 0;
    while (at < count && m_pRows->GetAt(at)->GetIndex() != m_pRow->GetIndex()) ++at;
    CXTPReportRow* next = nullptr;
    for (int i = at + 1; i < count && next == nullptr; ++i) {
      CXTPReportRow* top = m_pRows->GetAt(i);
      while (top != nullptr && top->GetParentRow() != nullptr) top = top->GetParentRow();
      // For rows A, A1, A2, B, a step from A climbs from A1 and A2 back to A, skips both and stops
      // at B. Children therefore never count as separate entries.
      if (top != nullptr && top->GetIndex() != m_pRow->GetIndex()) next = top;
    }
    m_pRow = next;
    return;
  }
  if (m_nRecord < 0) return;
  ++m_nRecord;
  // Back to -1 rather than left at the count, since IsValid and Get recognise the end by a
  // negative index.
  if (m_pRecords == nullptr || m_nRecord >= m_pRecords->GetCount()) m_nRecord = -1;
}

CXTPReportRecord* CReportRowWalker::Get() const {
  // Callers should be ready for null: at the end of the walk, and for a row that holds no record.
  if (m_pRow != nullptr) return m_pRow->GetRecord();
  return m_nRecord >= 0 && m_pRecords != nullptr ? m_pRecords->GetAt(m_nRecord) : nullptr;
}

BOOL CReportRowWalker::IsValid(const CReportRowWalker&) const { return m_pRow != nullptr || m_nRecord >= 0 ? TRUE : FALSE; }

void CMiratReportPaintManager::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader*, CRect rcColumn, BOOL) {
  if (pDC == nullptr || pColumn == nullptr) return;
  CXTPDrawHelpers::GradientFill(pDC, rcColumn, m_clrHeaderTop, m_clrHeaderBottom, TRUE);
  // The divider starts 1 pixel down and is 4 shorter than the cell, so a cell 20 high gets 16; the
  // lower bound of 0 covers very flat cells.
  pDC->FillSolidRect(rcColumn.right - 1, rcColumn.top + 1, 1, std::max<int>(0, rcColumn.Height() - 4), m_clrSeparator);
  CRect rc = rcColumn;
  rc.bottom -= 2;
  int x = rc.left + pColumn->GetIndent();
  const BOOL triangle = pColumn->HasSortTriangle() && !pDC->IsPrinting();
  CFont* old = pDC->SelectObject(&m_fontCaption);
  const CString caption = pColumn->GetCaption();
  const int captionWidth = caption.IsEmpty() ? 0 : pDC->GetTextExtent(caption).cx;
  const BOOL icon = pColumn->GetIconID() != XTP_REPORT_NOICON;
  CXTPReportControl* control = pColumn->GetControl();
  const int align = pColumn->GetHeaderAlignment();
  if (m_bCaptionCentered && (align & (DT_CENTER | DT_RIGHT)) != 0) {
    // The 6 matches the 3 pixel inset on each side of the text. In a cell from 0 to 100 with a
    // caption of 40, total is 46: right alignment starts at 54, centring at 27. If the total does
    // not fit, x stays at the left so the start of the caption remains readable.
    int total = captionWidth + 6;
    if (icon) total += DrawBitmap(nullptr, control, CRect(), pColumn->GetIconID()).cx + 2;
    if (triangle) total += kTriangleWidth;
    if (total < rc.right - x) x = (align & DT_RIGHT) != 0 ? rc.right - total : (rc.right + x - total) / 2;
  }
  if (icon) {
    const CSize sz = DrawBitmap(pDC, control, CRect(x, rc.top, rc.right, rc.bottom), pColumn->GetIconID());
    x += sz.cx + 2;
  }
  CRect text(x, rc.top, rc.right, rc.bottom);
  text.DeflateRect(3, 0);
  if (!caption.IsEmpty() && !text.IsRectEmpty()) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrCaptionText);
    int used = captionWidth;
    if (triangle) {
      // Keeps room for the triangle and shortens the caption instead. With x 60, right edge 100
      // and a caption of 40, used is 100 - 60 - 27 = 13, the text ends at 81 and the triangle
      // spans 83 to 92. The floor of -5 keeps the triangle at least 5 pixels right of x in a very
      // narrow column.
      used = std::max(-5, std::min<int>(captionWidth, rc.right - x - kTriangleWidth));
      text.right = x + used + 8;
    }
    pDC->DrawText(caption, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    x += used;
  }
  if (triangle) {
    const int cy = (rc.top + rc.bottom) / 2;
    DrawTriangle(pDC, CRect(x + 10, cy - 2, x + 19, cy + 3), !pColumn->IsSortedIncreasing());
  }
  // The member font must not stay selected in a device context that the caller goes on using.
  pDC->SelectObject(old);
}
