/*
 * Runs a trade grid: painting through a painter shared by the grids, mouse presses passed on to
 * cells, check boxes, column fitting and in-cell editing with one spin control and the columns'
 * pickers. The painter holds per-grid settings only while OnDraw runs, so each grid lends it its
 * own and puts the old ones back. Editing starts in EditItem, which hands the active cell over;
 * spin arrows come back through OnNotify to StepEditedSpin, and picker choices through
 * OnSpinTableMessage. Column fitting measures first, then shares out or takes back the width that
 * is left.
 */
#include "miratholm/trade/grid/CLombReportCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "miratholm/trade/grid/CLombInplaceList.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"

// Lets the class be created by name at run time, as MFC's dynamic creation needs.
IMPLEMENT_DYNCREATE(CLombReportCtrl, CXTPReportControl)

namespace {

// Built on first use, kept to the process's end (its cache reference is never released).
CLombRepPaintMgr* g_paint = nullptr;

}  // namespace

// Each call adds a reference for the caller, on top of the one from creation, so a grid that
// releases its painter can't destroy it for the others.
CXTPReportPaintManager* GetSharedPaintManager() {
  if (g_paint == nullptr) g_paint = new CLombRepPaintMgr();
  // Text and caption fonts are 16 pixels high in every grid.
  LOGFONT lf{};
  if (g_paint->m_fontText.GetLogFont(&lf)) {
    // The sign is kept because it has a meaning in LOGFONT: negative is the character height,
    // positive the cell height. So -11 becomes -16, and 11 becomes 16.
    lf.lfHeight = lf.lfHeight < 0 ? -16 : 16;
    g_paint->SetTextFont(lf);
  }
  if (g_paint->m_fontCaption.GetLogFont(&lf)) {
    lf.lfHeight = lf.lfHeight < 0 ? -16 : 16;
    g_paint->SetCaptionFont(lf);
  }
  g_paint->InternalAddRef();
  return g_paint;
}

BEGIN_MESSAGE_MAP(CLombReportCtrl, CXTPReportControl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_VSCROLL()
ON_MESSAGE(WM_LOMB_SPIN_PICK, OnSpinTableMessage)
END_MESSAGE_MAP()

CLombReportCtrl::CLombReportCtrl() {
  SetInplaceEdit(new CLombInplaceEdit);
  SetInplaceList(new CLombInplaceList);
  SetReportHeader(new CCustomReportHeader(this, GetColumns()));
}

// The two unnamed numbers are ignored. On FALSE there is no window, and neither painter nor
// pictures have been set.
BOOL CLombReportCtrl::CreateControl(CWnd* pParent, UINT nId, CRect rc, int, int, UINT nBitmapId, DWORD dwStyle) {
  if (!Create(dwStyle, rc, pParent, nId)) return FALSE;
  SetPaintManager(GetSharedPaintManager());
  // The grids' pictures: the small set for its picture, the large one otherwise. The control
  // releases its image set, so it gets a reference of its own.
  CXTPImageManager* images = GetSharedImageManager(nBitmapId == 76);
  images->InternalAddRef();
  SetImageManager(images);
  // Single-row focus, editing in the cells.
  SetMultipleSelection(FALSE);
  FocusSubItems(TRUE);
  AllowEdit(TRUE);
  return TRUE;
}

// The text is only stored here; OnDraw lends it to the painter. A repaint is needed just when the
// grid has no rows, as the text isn't seen otherwise.
void CLombReportCtrl::SetEmptyText(const CString& text) {
  if (text == m_strEmpty) return;
  m_strEmpty = text;
  if (GetSafeHwnd() && GetRows()->GetCount() == 0) Invalidate(FALSE);
}

void CLombReportCtrl::OnDraw(CDC* pDC) {
  // A right-to-left grid draws its texts in that reading order.
  if ((GetExStyle() & WS_EX_RTLREADING) != 0) pDC->SetTextAlign(TA_RTLREADING);
  // The painter is shared, so the empty text and back colour are changed for this paint only. Left
  // in place, they would show up in the next grid painted.
  const CString shared = m_pPaintManager->m_strNoItems;
  m_pPaintManager->m_strNoItems = m_strEmpty;
  if (m_bCustomBack) {
    const COLORREF back = m_pPaintManager->m_clrControlBack;
    m_pPaintManager->m_clrControlBack = m_clrCustomBack;
    CXTPReportControl::OnDraw(pDC);
    m_pPaintManager->m_clrControlBack = back;
  } else {
    CXTPReportControl::OnDraw(pDC);
  }
  m_pPaintManager->m_strNoItems = shared;
  // Comes after the paint, so a hyperlink colour set for this grid doesn't reach the next one.
  if (auto* paint = dynamic_cast<CLombRepPaintMgr*>(m_pPaintManager)) paint->ResetGridOverrides();
}

void CLombReportCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // The base goes first because it may move the focus. The press is then passed on only if the row
  // under the mouse is the focused one, so a click that didn't get the focus presses nothing.
  CXTPReportControl::OnLButtonDown(nFlags, point);
  CXTPReportRow* row = HitTest(point);
  if (row == nullptr || row != GetFocusedRow()) return;
  if (CXTPReportRecordItem* item = row->HitTest(point)) item->OnMouseMove(kLombPressFlag, point, this);
}

void CLombReportCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  // Taken before the base runs, as its handling of the click may change the header's layout.
  const BOOL onHeader = IsHeaderVisible() && GetHeaderRect().PtInRect(point);
  CXTPReportControl::OnLButtonUp(nFlags, point);
  if (onHeader && GetReportHeader() != nullptr) {
    if (CXTPReportColumn* col = GetReportHeader()->HitTest(point)) {
      // The parent gets the column pointer while the message is being handled; SendMessage returns
      // only after that. The sort notice follows even if the click left the order as it was.
      if (CWnd* parent = GetParent()) parent->SendMessage(WM_LOMB_HEADER_CLICK, (WPARAM)col, 0);
      SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
    }
  }
  // Read again after the base and the parent have run, since either may have changed the rows. The
  // index is therefore also checked against the present row count.
  const int focused = GetFocusedRowIndex();
  if (focused < 0 || GetRecords() == nullptr || focused >= GetRows()->GetCount()) return;
  CXTPReportRow* row = GetRows()->GetAt(focused);
  CXTPReportRecord* rec = row != nullptr ? row->GetRecord() : nullptr;
  if (rec == nullptr) return;
  // The release goes to all cells of the focused row, wherever the mouse came up, so a cell
  // pressed earlier hears of it even when the mouse has left it.
  for (int i = 0; i < rec->GetItemCount(); ++i)
    if (CXTPReportRecordItem* item = rec->GetItem(i)) item->OnMouseMove(kLombReleaseFlag, point, this);
  RedrawControl();
}

// Records go before the columns they are shown in; Populate then rebuilds the rows from the empty
// set.
void CLombReportCtrl::ClearReport() {
  ResetContent(FALSE);
  GetColumns()->Clear();
  Populate();
}

// A missing record or cell, or one that can't be edited, is passed over without notice. The grid
// isn't repainted here.
void CLombReportCtrl::SetRecordCheck(CXTPReportRecord* pRecord, int nItemIndex, BOOL bCheck) {
  CXTPReportRecordItem* item = pRecord != nullptr ? pRecord->GetItem(nItemIndex) : nullptr;
  if (item != nullptr && item->IsEditable()) item->SetChecked(bCheck);
}

// FALSE means there is no such cell. A cell that can't be edited keeps its check, yet the answer
// is still TRUE.
BOOL CLombReportCtrl::ToggleRecordCheck(CXTPReportRecord* pRecord, int nItemIndex) {
  CXTPReportRecordItem* item = pRecord != nullptr ? pRecord->GetItem(nItemIndex) : nullptr;
  if (item == nullptr) return FALSE;
  if (item->IsEditable()) item->SetChecked(!item->IsChecked());
  return TRUE;
}

// Goes by the order of the records, not of the sorted rows, and counts hidden records too. Null
// when nothing is checked.
CXTPReportRecord* CLombReportCtrl::FindFirstCheckedRecord(int nItemIndex) const {
  CXTPReportRecords* records = GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    CXTPReportRecord* rec = records->GetAt(i);
    CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(nItemIndex) : nullptr;
    if (item != nullptr && item->IsChecked()) return rec;
  }
  return nullptr;
}

// TRUE says there were records to look at, not that a check changed. Hidden records and cells that
// can't be edited keep their state, and the rows are rebuilt once at the end, only after a real
// change.
BOOL CLombReportCtrl::SetAllChecked(BOOL bCheck, int nItemIndex) {
  CXTPReportRecords* records = GetRecords();
  if (records == nullptr || records->GetCount() == 0) return FALSE;
  BOOL changed = FALSE;
  for (int i = 0; i < records->GetCount(); ++i) {
    CXTPReportRecord* rec = records->GetAt(i);
    if (rec == nullptr || !rec->IsVisible()) continue;
    CXTPReportRecordItem* item = rec->GetItem(nItemIndex);
    if (item == nullptr || !item->IsEditable() || item->IsChecked() == bCheck) continue;
    item->SetChecked(bCheck);
    changed = TRUE;
  }
  if (changed) Populate();
  return TRUE;
}

// With bInsert the record is added, at the end for index -1; otherwise it takes the place of the
// one at nIndex. On FALSE the new record has been put nowhere and still belongs to the caller. The
// rows aren't rebuilt here, so the caller has to populate.
BOOL CLombReportCtrl::ReplaceRecord(CXTPReportRecord* pRecord, BOOL bInsert, int nIndex) {
  CXTPReportRecords* records = GetRecords();
  if (pRecord == nullptr || records == nullptr) return FALSE;
  if (bInsert) {
    if (nIndex == -1) AddRecord(pRecord);
    else records->InsertAt(nIndex, pRecord);
    return TRUE;
  }
  if (nIndex < 0 || nIndex >= records->GetCount()) return FALSE;
  CXTPReportRecord* oldRecord = records->GetAt(nIndex);
  auto* old = dynamic_cast<ITradeRow*>(oldRecord);
  // Both records are checked before anything is touched, so a refusal leaves the old row whole.
  if (old == nullptr || dynamic_cast<ITradeRow*>(pRecord) == nullptr) return FALSE;
  if (oldRecord->HasChildren()) {
    CXTPReportRecords* children = oldRecord->GetChilds();
    // The child rows let go of their orders before they are removed; those orders are not deleted
    // here.
    for (int i = 0; i < children->GetCount(); ++i)
      if (auto* child = dynamic_cast<ITradeRow*>(children->GetAt(i))) child->SetOrder(nullptr);
    children->RemoveAll();
  }
  // The replaced row's order ends here, and the row's pointer is cleared before the record is
  // removed, so nothing can reach the deleted order through it. Pointers to that order kept
  // elsewhere are no longer valid.
  delete old->GetOrder();
  old->SetOrder(nullptr);
  records->RemoveAt(nIndex);
  records->InsertAt(nIndex, pRecord);
  return TRUE;
}

// A record that has no row at present leaves the focus where it is.
void CLombReportCtrl::FocusRecord(CXTPReportRecord* pRecord) {
  if (pRecord == nullptr) return;
  if (CXTPReportRow* row = GetRows()->Find(pRecord)) SetFocusedRow(row, TRUE);
}

// Repaints one cell instead of the whole grid. FALSE when the cell has no record, row or visible
// rectangle.
BOOL CLombReportCtrl::InvalidateItem(CXTPReportRecordItem* pItem) {
  if (pItem == nullptr || pItem->GetRecord() == nullptr) return FALSE;
  CXTPReportRow* row = GetRows()->Find(pItem->GetRecord());
  if (row == nullptr) return FALSE;
  const CRect rc = row->GetItemRect(pItem);
  if (rc.IsRectEmpty()) return FALSE;
  // Marked even while updates are locked; only the direct repaint is held back then, and the
  // answer is still TRUE.
  SetChanged(TRUE);
  if (GetLockUpdateCount() == 0) InvalidateRect(&rc, TRUE);
  return TRUE;
}

// Only stores the colour. OnDraw uses it when the custom background is on, and a repaint is left
// to the caller.
BOOL CLombReportCtrl::RefreshSchemeBackColor(CColorScheme* pScheme) {
  if (pScheme == nullptr) return FALSE;
  m_clrCustomBack = pScheme->GetColor(20);
  return TRUE;
}

// Raises *pWidth to what this cell needs and never lowers it, so calling it for one record after
// another gives the widest. An empty cell counts only if it is a combo.
void CLombReportCtrl::MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pWidth) {
  if (pColumn == nullptr || pRecord == nullptr || pWidth == nullptr || m_pPaintManager == nullptr) return;
  CXTPReportRecordItem* item = pRecord->GetItem(pColumn);
  if (item == nullptr) return;
  const CString caption = item->GetCaption(pColumn);
  auto* combo = dynamic_cast<CLombRecItemCombo*>(item);
  if (combo == nullptr && caption.IsEmpty()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_pPaintManager->m_fontCaption);
  // Measures the text as ConvertNumber returns it, not the raw caption.
  const int text = caption.IsEmpty() ? 0 : dc.GetTextExtent(COrderUtil::ConvertNumber(caption, -1)).cx;
  if (combo != nullptr) {
    // A combo cell is as wide as its choices need (with its button), whatever it shows now.
    if (const int best = combo->GetBestWidth(&dc, pColumn, text, 5); best != 0) *pWidth = std::max<int>(*pWidth, best);
  } else {
    *pWidth = std::max<int>(*pWidth, text);
  }
  dc.SelectObject(old);
}

int CLombReportCtrl::ColumnIconWidth() {
  CXTPImageManager* images = GetImageManager();
  const int width = images != nullptr ? static_cast<int>(images->GetIconSize().cx) : 0;
  // 16 stands in when there is no picture set or it gives no size.
  return width > 0 ? width : 16;
}

// Fills `widths` in step with the visible columns and returns how many were measured as auto-size.
// The others keep their present width and aren't counted.
int CLombReportCtrl::MeasureColumnWidths(std::vector<CXTPReportColumn*>& columns, std::vector<int>& widths) {
  GetColumns()->GetVisibleColumns(columns);
  widths.assign(columns.size(), 0);
  int autoCount = 0;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_pPaintManager->m_fontCaption);
  CXTPReportRecords* records = GetRecords();
  // Virtual rows show a row's cells when the rows hand it out: a fit measures the rows of three
  // pages around the top row (the page above, the shown one and the next), not a long list whole.
  CXTPReportRows* rows = records != nullptr && records->IsVirtualMode() ? GetRows() : nullptr;
  int from = 0, to = 0;
  if (rows != nullptr && rows->GetCount() > 0) {
    // The top index is clamped because it may lie outside the present rows. With top row 50 and 20
    // rows to a page, rows 30 to 89 are measured.
    const int top = std::clamp(GetTopRowIndex(), 0, rows->GetCount() - 1);
    const CRect area = GetReportRectangle();
    CXTPReportRow* first = rows->GetAt(top);
    const int height = first != nullptr ? std::max(1, first->GetHeight(&dc, area.Width())) : 1;
    // Both the row height and the page are at least 1, so this never divides by zero and at least
    // one row is measured.
    const int page = std::max(1, area.Height() / height);
    from = std::max(0, top - page);
    to = std::min(rows->GetCount(), top + 2 * page);
  }
  // The one record of a virtual grid gives any row's text through the hook of its parent's kind;
  // under a parent that keeps no such rows nothing is measured.
  CWnd* parent = GetParent();
  for (size_t i = 0; i < columns.size(); ++i) {
    CXTPReportColumn* col = columns[i];
    int w = dc.GetTextExtent(col->GetCaption()).cx;
    // An icon counts at the size the grid's picture set draws it (16 or 32 pixels), and 2.
    if (col->GetIconID() != XTP_REPORT_NOICON) w += ColumnIconWidth() + 2;
    // Example: a caption of 40, an icon of 16 and a sort triangle make 40 + 18 + 27 = 85; with the
    // margin of 6 added below, the column asks for 91 if no cell is wider.
    if (col->HasSortTriangle()) w += 27;
    for (int r = 0; records != nullptr && !records->IsVirtualMode() && r < records->GetCount(); ++r)
      MeasureItemWidth(col, records->GetAt(r), &w);
    for (int r = from; rows != nullptr && r < to; ++r) {
      CXTPReportRow* row = rows->GetAt(r);
      auto* trade = row != nullptr ? dynamic_cast<ITradeRow*>(row->GetRecord()) : nullptr;
      CString text;
      // One row without a text ends the measuring of this column; the width found so far stands.
      if (trade == nullptr || !trade->GetVirtualCellText(parent, row, col->GetItemIndex(), &text)) break;
      if (!text.IsEmpty()) w = std::max<int>(w, dc.GetTextExtent(text).cx);
    }
    if (!col->IsAutoSize() || w == 0) {
      widths[i] = col->GetWidth();
      continue;
    }
    widths[i] = w + 6;
    ++autoCount;
  }
  // The old font goes back before the device context is destroyed, because a font still selected
  // there would be in use.
  dc.SelectObject(old);
  return autoCount;
}

// One pass of measuring and sharing out. `shrink` pairs an item index with a smallest width; with
// bList a shortage runs on through the pairs, without it only the first column found gives way.
void CLombReportCtrl::FitOnce(BOOL bStretch, const std::vector<std::pair<int, int>>& shrink, BOOL bList) {
  CRect client;
  GetClientRect(&client);
  // A grid without any area, such as one not laid out yet, would squeeze its columns to nothing
  // useful.
  if (client.IsRectEmpty()) return;
  std::vector<CXTPReportColumn*> cols;
  std::vector<int> want;
  const int autoCount = MeasureColumnWidths(cols, want);
  if (cols.empty()) return;
  int sum = 0;
  for (int w : want) sum += w;
  int free = client.right - sum - client.left;
  auto find = [&](int itemIndex) -> int {
    for (size_t i = 0; i < cols.size(); ++i)
      if (cols[i]->GetItemIndex() == itemIndex) return static_cast<int>(i);
    return -1;
  };
  if (free <= 0) {
    for (const auto& [item, minimum] : shrink) {
      const int i = find(item);
      if (i < 0) continue;
      // Example with free -50: a column of 100 with minimum 60 would come to 50, so it stays at 60
      // and free becomes -10 for the next pair. With minimum 40 it takes 50, free becomes 10 and
      // the loop ends.
      const int candidate = want[(size_t)i] + free;
      want[(size_t)i] = std::max(candidate, minimum);
      if (!bList) break;
      free = candidate - minimum;
      if (free >= 0) break;
    }
  } else if (bStretch && autoCount > 0) {
    // The rest of the division goes out one pixel at a time from the left: 10 pixels over three
    // columns give 4, 3 and 3.
    int extra = free % autoCount, n = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
      if (!cols[i]->IsAutoSize()) continue;
      want[i] += free / autoCount + (n++ < extra ? 1 : 0);
    }
  }
  // The widths are set under an update lock, so the grid isn't redrawn for each column.
  BeginUpdate();
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i]->IsAutoSize()) cols[i]->SetWidth(want[i]);
  EndUpdate();
  AdjustLayout();
}

void CLombReportCtrl::AutoFitColumnsList(BOOL bStretch, const std::vector<std::pair<int, int>>* pColumns) {
  const std::vector<std::pair<int, int>> none;
  const auto& list = pColumns != nullptr ? *pColumns : none;
  FitOnce(bStretch, list, TRUE);
  CRect area = GetReportRectangle();
  // The first pass may change the row area, for example when a scroll bar comes or goes. If the
  // header no longer matches it, one more pass measures against the new size; there is no third,
  // so this can't go round forever.
  if (GetReportHeader() != nullptr && GetReportHeader()->GetWidth() != area.Width()) FitOnce(bStretch, list, TRUE);
}

// Same two passes, but with at most one column that gives way. Null means none does.
void CLombReportCtrl::AutoFitColumns(BOOL bStretch, const std::pair<int, int>* pColumn) {
  std::vector<std::pair<int, int>> one;
  if (pColumn != nullptr) one.push_back(*pColumn);
  FitOnce(bStretch, one, FALSE);
  CRect area = GetReportRectangle();
  if (GetReportHeader() != nullptr && GetReportHeader()->GetWidth() != area.Width()) FitOnce(bStretch, one, FALSE);
}

// ---- The shared spin control ----

namespace {
constexpr UINT kSpinId = 0;
}  // namespace

// The base may refuse the edit or start it elsewhere, so the cell is told only if it really became
// the active item.
void CLombReportCtrl::EditItem(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  CXTPReportControl::EditItem(pItemArgs);
  auto* cell = pItemArgs != nullptr ? dynamic_cast<CLombRecItemCombo*>(pItemArgs->pItem) : nullptr;
  if (cell == nullptr || m_activeItem.pItem != cell) return;
  cell->OnBeginEdit(&m_activeItem);
}

// The spin window is made on first use and kept for later edits. If it can't be created, editing
// goes on without arrows.
void CLombReportCtrl::ShowSpinAt(const CRect& rc, BOOL bActive) {
  if (m_spin.GetSafeHwnd() == nullptr) {
    if (!m_spin.Create(WS_CHILD | UDS_ARROWKEYS | UDS_NOTHOUSANDS, CRect(0, 0, 0, 0), this, kSpinId)) return;
    // Any price or volume a cell holds; the arrows' own position stays in 16 bits.
    m_spin.SetRangeAndDelta(-1e9, 1e9, 1);
    m_spin.SetRange32(-32767, 32767);
  }
  // Set on each showing, because HideSpin takes the buddy away and the editor may be another
  // window by now.
  m_spin.SetBuddy(GetInplaceEdit());
  // Zero is the middle of the range, which leaves room for both arrows.
  m_spin.SetPos32(0);
  // An inactive spin is still moved into place, but hidden.
  m_spin.SetWindowPos(&CWnd::wndTop, rc.left, rc.top, 22, rc.Height(), SWP_NOACTIVATE | (bActive ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CLombReportCtrl::HideSpin() {
  if (m_spin.GetSafeHwnd() == nullptr || !m_spin.IsWindowVisible()) return;
  // Unlinked first, so a hidden spin can't write into the editor of a later cell.
  m_spin.SetBuddy(nullptr);
  m_spin.ShowWindow(SW_HIDE);
}

// The spin arrows report their steps as scrolling too: those are no scrolling of the rows, which
// would end the editing.
void CLombReportCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && m_spin.GetSafeHwnd() != nullptr && pScrollBar->GetSafeHwnd() == m_spin.GetSafeHwnd()) return;
  CXTPReportControl::OnVScroll(nSBCode, nPos, pScrollBar);
}

// Tells whether focus leaving the editor is going to the spin, so that the edit needn't end.
BOOL CLombReportCtrl::IsPressOnSpin(CWnd* pNewFocus) {
  if (m_spin.GetSafeHwnd() == nullptr || !m_spin.IsWindowVisible()) return FALSE;
  const HWND to = pNewFocus != nullptr ? pNewFocus->GetSafeHwnd() : nullptr;
  if (to == m_spin.GetSafeHwnd()) return TRUE;
  // Another window is no press on the spin. If the grid itself or no window takes the focus, that
  // alone doesn't decide it and the mouse position does.
  if (to != GetSafeHwnd() && to != nullptr) return FALSE;
  POINT pt;
  CRect rc;
  ::GetCursorPos(&pt);
  // Window rectangle and cursor position are both in screen coordinates, so they compare directly.
  m_spin.GetWindowRect(&rc);
  return rc.PtInRect(pt);
}

void CLombReportCtrl::OnInplaceButtonDown(CXTPReportInplaceButton* pButton) {
  auto* col = pButton != nullptr ? dynamic_cast<CLombReportCol*>(pButton->pColumn) : nullptr;
  // Buttons of columns without a picker get the toolkit's own handling, such as its list of
  // choices.
  if (col == nullptr || col->GetPicker() == nullptr || pButton->pItem == nullptr) {
    CXTPReportControl::OnInplaceButtonDown(pButton);
    return;
  }
  // The parent hears the press first; an answer of 1 keeps the picker shut.
  if (SendMessageToParent(pButton->pRow, pButton->pItem, pButton->pColumn, (UINT)XTP_NM_REPORT_INPLACEBUTTONDOWN, nullptr) == 1)
    return;
  pButton->pItem->OnInplaceButtonDown(pButton);
}

// Goes through the columns, as each one has its own picker; columns without one are skipped.
void CLombReportCtrl::HidePickers() {
  CXTPReportColumns* columns = GetColumns();
  for (int i = 0; columns != nullptr && i < columns->GetCount(); ++i)
    if (auto* col = dynamic_cast<CLombReportCol*>(columns->GetAt(i)); col != nullptr && col->GetPicker() != nullptr)
      col->GetPicker()->Hide();
}

CXTPReportInplaceButton* CLombReportCtrl::GetInplaceButton(UINT nId) const {
  for (CXTPReportInplaceButton* b : m_inplaceButtons)
    if (b != nullptr && b->GetID() == nId) return b;
  return nullptr;
}

// Only the sign counts: a faster delta of 5 is still one step up. FALSE when the active cell is no
// spin cell.
BOOL CLombReportCtrl::StepEditedSpin(int nDirection) {
  auto* cell = dynamic_cast<CLombRecItemComboSpin*>(m_activeItem.pItem);
  if (cell == nullptr) return FALSE;
  // A copy, so the step keeps its arguments even if the active item changes meanwhile.
  XTP_REPORTRECORDITEM_ARGS args = m_activeItem;
  return cell->StepValue(&args, nDirection > 0 ? 1 : -1);
}

BOOL CLombReportCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && m_spin.GetSafeHwnd() != nullptr && hdr->hwndFrom == m_spin.GetSafeHwnd() &&
      hdr->code == UDN_DELTAPOS) {
    // The cell steps itself (on the row's ladder); the control's own position stays put.
    const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
    StepEditedSpin(nm->iDelta);
    // The typing goes on in the editor.
    if (CXTPReportInplaceEdit* edit = GetInplaceEdit(); edit != nullptr && edit->GetSafeHwnd() != nullptr && edit->IsWindowVisible())
      edit->SetFocus();
    // A nonzero answer to UDN_DELTAPOS stops the control from moving its own position, so it stays
    // at 0 and doesn't run into an end of its range.
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CXTPReportControl::OnNotify(wParam, lParam, pResult);
}

// ---- Picks of the in-cell pickers ----

void CLombReportCtrl::SelectInplaceText() {
  CXTPReportInplaceEdit* edit = GetInplaceEdit();
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr || edit->GetItem() == nullptr) return;
  edit->SetFocus();
  edit->SendMessage(EM_SETSEL, 0, -1);
  edit->SendMessage(EM_SCROLLCARET);
}

// wParam 0 only selects the editor's text again; 1 is a pick, with the picker in lParam. Other
// values do nothing, and the answer is 1 in each case.
LRESULT CLombReportCtrl::OnSpinTableMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) {
    SelectInplaceText();
    return 1;
  }
  auto* picker = reinterpret_cast<CLombPicker*>(lParam);
  auto* edit = dynamic_cast<CLombInplaceEdit*>(GetInplaceEdit());
  if (wParam != 1 || picker == nullptr || edit == nullptr || edit->GetSafeHwnd() == nullptr || edit->GetItem() == nullptr)
    return 1;
  // A picked text that is no number is not written: the cell keeps what it had.
  const CString text = picker->GetText();
  char* end = nullptr;
  std::strtod(text.GetString(), &end);
  // The number must reach to the end of the text: "12.5" passes, "12a" stops at the "a" and is
  // dropped. An empty text needs its own test, since there the end is reached at once.
  if (text.IsEmpty() || end == nullptr || *end != 0) return 1;
  // The cells take a picked value as changed although the text may equal the one shown.
  edit->m_bPickerUpdate = TRUE;
  if (CWnd* buddy = m_spin.GetSafeHwnd() != nullptr ? m_spin.GetBuddy() : nullptr;
      buddy != nullptr && buddy->GetSafeHwnd() == edit->GetSafeHwnd()) {
    // The spin-table editor of the edited spin cell writes the value into its buddy, the editor.
    m_spin.SetDecimals(-1);
    m_spin.SetValue(std::strtod(text.GetString(), nullptr), TRUE);
  } else {
    edit->SetEditText(text);
  }
  // Writing the text only changes the editor; this call passes it on to the cell.
  edit->GetItem()->OnValidateEdit(edit->GetItemArgs());
  SelectInplaceText();
  edit->m_bPickerUpdate = FALSE;
  return 1;
}

// ---- Row tooltips ----

INT_PTR CLombReportRow::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) {
  CRect rc;
  CXTPReportRecordItem* item = HitTest(point, &rc);
  auto* quick = dynamic_cast<CQuickRecItemButton*>(item);
  if (quick == nullptr) return CXTPReportRow::OnToolHitTest(point, pTI);
  CRect area;
  const CString tip = quick->GetButtonTooltip(rc, point, &area);
  // -1 is MFC's answer for no tool here, so a quick cell without a text at this point shows no tip
  // at all.
  if (tip.IsEmpty()) return -1;
  if (pTI != nullptr) {
    pTI->hwnd = m_pControl->GetSafeHwnd();
    pTI->uId = reinterpret_cast<UINT_PTR>(item);
    // The tip belongs to the button's area, not to the whole cell.
    pTI->rect = area;
    // `tip` is gone when this returns, while the tooltip reads the text later, so the pointer has
    // to come from the control.
    pTI->lpszText = m_pControl->KeepToolTipText(tip);
  }
  // The cell's address serves as the tool's number, which tells MFC when the mouse has moved to
  // another cell.
  return reinterpret_cast<INT_PTR>(item);
}
