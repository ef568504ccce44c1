/*
 * Shows the day's stock orders, stock fills and futures and options orders, and lets the user
 * filter, sort, tick and open them. An answer is copied into m_records, and Refilter rebuilds the
 * rows from that copy, so a changed filter needs no new query. The two order views keep rows as
 * indices into m_records and draw them through a single grid record that is refilled for the row
 * at hand, while the fill view adds one real record per row. A notice about an order asks the
 * service for that order and merges it into m_records; the refresh timer then shows the change.
 * Because rows are indices, a change to m_stored must also clear the sort list, and in the futures
 * view rebuild the display rows.
 */
#include "miratholm/trade/edition/EditionViews.h"

#include "miratholm/trade/edition/EditionViewCells.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/grid/TradeColors.h"

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "miratholm/trade/edition/EditionAccountViews.h"
#include "miratholm/trade/edition/EditionHistory.h"
#include "miratholm/trade/edition/EditionHoldingDetail.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "miratholm/trade/edition/EditionWithdraw.h"
#include "miratholm/trade/edition/EditionHoldingOrders.h"
#include "miratholm/trade/edition/EditionTradeM.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <cstdlib>
#include <memory>
#include <set>
#include <cstring>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/RequeryReach.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/records/RowCells.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"

// The views name CViewStockOrders or CViewStockQuery as their base, not the shared layers
// CBrevOrdersView and CBrevDayView, so a runtime class test climbs past those layers.
IMPLEMENT_DYNAMIC(CBrevStockQueryOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CBrevStockQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CBrevTFXQueryOrderRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevStockQueryOrder, CViewStockOrders)
IMPLEMENT_DYNCREATE(CViewBrevStockQueryMatch, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewBrevTFXQueryOrder, CViewStockOrders)

using namespace edition_cells;

namespace {

// Spells out the flags the plain columns share. The check box, the row buttons and the hidden
// futures column 11 differ from them and are written in full.
#define ECOL(item, caption, width, align, sortable) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, false, true, true }

// The first number is the cell's index in the row record. It has to agree with the order of
// AddItem calls in CBrevStockQueryOrderRec and with the case numbers in GetVirtualItemCaption and
// BrevStockOrderSortKey, so a column moved here must be moved there too.
const ReportColumnDef kOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, false, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColButtons, 114, -1, false, kCenter, false, true, false},
    ECOL(2, kStrColStatus, 180, kCenter, true),    ECOL(3, kStrColOrderNo, 180, kCenter, true),
    ECOL(4, kStrColAccount, 180, kCenter, true),   ECOL(5, kStrColKind, 180, kCenter, true),
    ECOL(6, kStrColSymbol, 180, kCenter, true),    ECOL(7, kStrColSide, 180, kCenter, true),
    ECOL(8, kStrColCond, 60, kCenter, true),       ECOL(9, kStrColPrice, 180, kRight, true),
    ECOL(10, kStrColOrdered, 180, kRight, true),   ECOL(11, kStrColWorking, 180, kRight, true),
    ECOL(12, kStrColFilled, 180, kRight, true),    ECOL(13, kStrColTime, 180, kCenter, true),
    ECOL(14, kStrColMessage, 180, kCenter, true),
};

// Indices follow the AddItem calls of CBrevStockQueryMatchRec. The fill view's Refilter also
// reaches columns 0, 1, 4 and 5 by these numbers to hide them or change their captions.
const ReportColumnDef kFillColumns[] = {
    ECOL(0, kStrColOrderNo, 180, kCenter, true),   ECOL(1, kStrColAccount, 180, kCenter, true),
    ECOL(2, kStrColSymbol, 180, kCenter, true),    ECOL(3, kStrColSide, 180, kCenter, true),
    ECOL(4, kStrColFillQty, 180, kRight, true),    ECOL(5, kStrColFillPrice, 180, kRight, true),
    ECOL(6, kStrColFillAmount, 180, kRight, true), ECOL(7, kStrColFillTime, 180, kCenter, true),
};

// Indices follow CBrevTFXQueryOrderRec, GetCellText and SortKeyOf. GetCsvColumns walks this table
// as well, so a column added here with an index of 2 or more is exported too.
const ReportColumnDef kFutOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, false, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColButtons, 114, -1, false, kCenter, false, true, false},
    ECOL(2, kStrColAccount, 70, kCenter, true),      ECOL(3, kStrColOrderNo, 70, kCenter, true),
    ECOL(4, kStrColKind, 70, kCenter, true),         ECOL(5, kStrColFutSymbol, 70, kCenter, true),
    ECOL(6, kStrColContractName, 70, kCenter, true), ECOL(7, kStrColStrike, 70, kCenter, true),
    ECOL(8, kStrColFutSide, 70, kCenter, true),      ECOL(9, kStrColPrice, 70, kRight, true),
    ECOL(10, kStrColFutOrdered, 70, kRight, true),
    // The contracts still working; kept for the export and the sort, not shown.
    {RUNTIME_CLASS(CLombReportCol), 11, kStrColFutOrdered, 70, -1, true, kRight, false, false, true},
    ECOL(12, kStrColCancelled, 70, kRight, true),
    ECOL(13, kStrColContracts, 70, kRight, true),    ECOL(14, kStrColTime, 70, kCenter, true),
    ECOL(15, kStrColOffset, 70, kCenter, true),      ECOL(16, kStrColCond, 70, kCenter, true),
    ECOL(17, kStrColFutStatus, 70, kCenter, true),   ECOL(18, kStrColFutPriceType, 70, kCenter, true),
    ECOL(19, kStrColFutSource, 70, kCenter, true),
};
#undef ECOL

// A text cell that sorts by two whole-number keys in turn (the row's codes, not its words).
class CBrevKeyedTextItem : public CLombBaseRecItemText {
 public:
  CBrevKeyedTextItem(const CString& text, int key1, int key2) : CLombBaseRecItemText(text), m_key1(key1), m_key2(key2) {}
  // The total row rule comes first and decides alone when it gives an answer. A cell of another
  // type is compared by text. The keys are compared, not subtracted, so large values cannot
  // overflow: 'B' with credit type 0 stands before 'B' with 3, and both before 'S'.
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override {
    if (int r = CompareTotalRowRule(pColumn, pItem)) return r;
    auto* other = dynamic_cast<CBrevKeyedTextItem*>(pItem);
    if (other == nullptr) return CLombBaseRecItemText::Compare(pColumn, pItem);
    if (m_key1 != other->m_key1) return m_key1 < other->m_key1 ? -1 : 1;
    return m_key2 == other->m_key2 ? 0 : m_key2 < other->m_key2 ? -1 : 1;
  }

 private:
  int m_key1, m_key2;
};

}  // namespace


// ---- The filter bar ----

void CBrevFilterBar::Fill(CComboBox& combo, const std::vector<Item>& items) {
  // The selection is kept by position, not by its data. With index 4 chosen and a new list of
  // three items it goes to 0, and so does a first fill, where GetCurSel gives -1.
  const int previous = combo.GetCurSel();
  combo.ResetContent();
  for (const Item& item : items) {
    // The data goes to the index AddString returned, so it stays with its text wherever the combo
    // puts the item.
    const int i = combo.AddString(TradeString(item.nText));
    combo.SetItemData(i, static_cast<DWORD_PTR>(item.nData));
  }
  combo.SetCurSel(previous >= 0 && previous < combo.GetCount() ? previous : 0);
}

// Returns the x where the next control may start, or -1 when a window or the totals cannot be
// made. Each combo takes 84 pixels and a gap of 4, the symbol box 70 and 4: starting at 462 with
// both combos and the box gives 462 + 88 + 88 + 74 = 712.
int CBrevFilterBar::Create(CWnd* pView, int x, const std::vector<Item>& first, const std::vector<Item>& second,
                           bool bSymbol) {
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  // The height given to a drop-down combo covers its opened list, which is why the rectangle
  // reaches down to 200. The ids 671 and 672 are the ones the views' message maps send to
  // OnFilterChange.
  if (!m_kind.Create(combo, CRect(x, 3, x + 84, 200), pView, 671)) return -1;
  m_kind.SetFont(font, FALSE);
  Fill(m_kind, first);
  x += 88;
  if (!second.empty()) {
    if (!m_second.Create(combo, CRect(x, 3, x + 84, 200), pView, 672)) return -1;
    m_second.SetFont(font, FALSE);
    Fill(m_second, second);
    x += 88;
  }
  if (bSymbol) {
    if (!m_symbol.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(x, 3, x + 70, 27), pView, 1121))
      return -1;
    m_symbol.SetFont(font, FALSE);
    x += 74;
  }
  if (!CreateTotals(pView)) return -1;
  return x;
}

BOOL CBrevFilterBar::CreateTotals(CWnd* pView) {
  // The bar works only inside a CViewTitleReport, since the summary table is the view's; any other
  // window makes Create fail.
  m_pView = dynamic_cast<CViewTitleReport*>(pView);
  if (m_pView == nullptr) return FALSE;
  m_pTotals = m_pView->EnsureSummaryTable();
  CListCtrl& list = m_pTotals->GetListCtrl();
  // The table's list window is made once; when it already exists it is emptied and reused.
  if (list.GetSafeHwnd() == nullptr && !m_pTotals->Create(pView)) return FALSE;
  list.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  m_pTotals->Clear();
  m_pTotals->ResetColumns();
  return TRUE;
}

// Null until CreateTotals has run. The list may also exist without a window, so the callers test
// its handle as well.
CListCtrl* CBrevFilterBar::GetTotalsList() const { return m_pTotals != nullptr ? &m_pTotals->GetListCtrl() : nullptr; }

void CBrevFilterBar::FillStockKinds(const ITradeViewHost* pHost) {
  if (m_kind.GetSafeHwnd() == nullptr) return;
  // Each entry's data is the trade code the filter compares with, save for the 4 of the first
  // entry, which stands for all kinds. The positions count too, because the service kind below
  // selects by index.
  std::vector<Item> items = {
      {kStrKindAll, 4}, {kStrKindCash, 0}, {kStrKindAfterHours, 2}, {kStrKindBlock, 11}, {kStrKindOddLot, 1}};
  CDealMgr* deal = DealMgr();
  // The emerging entry is offered when bit 0x20 of the supported trades is set. It is added last,
  // which puts it at index 5.
  if (deal != nullptr && (deal->GetSupportTrade(nullptr) & 0x20) != 0) items.push_back({kStrKindEmerging, 9});
  Fill(m_kind, items);
  // Kind 5 starts on the block trades at index 3. Kind 11 starts on index 5, or on the first entry
  // when the emerging one was not added. Any other kind, or no host, keeps the selection Fill
  // left.
  const int kind = pHost != nullptr ? pHost->GetServiceKind() : -1;
  if (kind == 5) m_kind.SetCurSel(3);
  if (kind == 11) m_kind.SetCurSel(items.size() > 5 ? 5 : 0);
}

// -1 means no window or no selection. The order views' BuildRequest then asks nothing.
int CBrevFilterBar::KindItem() const {
  const int sel = m_kind.GetSafeHwnd() != nullptr ? m_kind.GetCurSel() : -1;
  return sel < 0 ? -1 : static_cast<int>(m_kind.GetItemData(sel));
}

// Falls back to 0, not -1: that is the data of the first entry in the second lists built here, all
// statuses in the order views and grouped in the fill view.
int CBrevFilterBar::SecondItem() const {
  const int sel = m_second.GetSafeHwnd() != nullptr ? m_second.GetCurSel() : -1;
  return sel < 0 ? 0 : static_cast<int>(m_second.GetItemData(sel));
}

// Takes a position in the list, not the item data SecondItem returns.
void CBrevFilterBar::SelectSecond(int nIndex) {
  if (m_second.GetSafeHwnd() != nullptr) m_second.SetCurSel(nIndex);
}

CString CBrevFilterBar::SymbolText() {
  CString text;
  if (m_symbol.GetSafeHwnd() != nullptr) m_symbol.GetWindowText(text);
  text.Trim();
  // A code typed with its name ("2330 台積電" or "2330.TW") is matched by its code.
  const int cut = text.FindOneOf(" .");
  // The text is trimmed first, so a space found here stands behind the code: " 2330.TW " is cut at
  // 4 and gives "2330". A text starting with a dot has its cut at 0 and comes back whole.
  return cut > 0 ? text.Left(cut) : text;
}

// Takes up to three label and value pairs, which fill columns 0 to 5 of one row. An empty list of
// pairs clears the table and makes the next Layout hide it. The callers run LayoutBar afterwards,
// since the totals take their height from the grid.
void CBrevFilterBar::ShowTotals(const std::vector<std::pair<CString, CString>>& pairs) {
  CListCtrl* list = GetTotalsList();
  if (list == nullptr || list->GetSafeHwnd() == nullptr) return;
  // Read before the table is rebuilt, so that the list can be shown again at the end if it was
  // visible.
  const BOOL wasShown = list->IsWindowVisible();
  m_pTotals->Clear();
  m_bTotalsShown = !pairs.empty();
  // One line: each label centred before its value on the right.
  for (size_t i = 0; i < pairs.size() && i < 3; ++i) {
    const int col = static_cast<int>(i) * 2;
    m_pTotals->SetCell(col, 0, pairs[i].first, CReportSummaryTable::kAlignCenter, FALSE);
    m_pTotals->SetCell(col + 1, 0, pairs[i].second, CReportSummaryTable::kAlignRight, FALSE);
  }
  m_pTotals->ResetColumns();
  if (!m_bTotalsShown) return;
  m_pTotals->Fill();
  // m_pView is set here: CreateTotals stores it before m_pTotals, and without m_pTotals the method
  // has already returned.
  m_pView->AutoSizeListColumns(list, 0);
  if (wasShown) list->ShowWindow(SW_SHOW);
}

// Places the totals list and gives the grid the rest. With a client height of 400, a top of 30 and
// a reserve of 20 there are 350 pixels: the list takes 26 at 354 and the grid 324 from 30. Nothing
// moves while the grid has no window or the view has no area.
void CBrevFilterBar::Layout(CWnd* pView, CWnd* pGrid, int nTop, int nBottomReserve) {
  if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr) return;
  CRect rc;
  pView->GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  rc.top = nTop;
  rc.bottom -= nBottomReserve;
  CListCtrl* list = GetTotalsList();
  if (m_bTotalsShown && list != nullptr && list->GetSafeHwnd() != nullptr) {
    // In a low view the totals take at most half the height: 40 pixels leave 20 for each.
    const int h = std::min<int>(rc.Height() / 2, 26);
    // Without a measured column width the list is sized for its six columns at 110 pixels each,
    // plus 4, so 664. It is never wider than the view.
    const int width = m_pView != nullptr && m_pView->GetListTotalWidth(0) > 0 ? m_pView->GetListTotalWidth(0) + 4 : 6 * 110 + 4;
    list->MoveWindow(rc.left, rc.bottom - h, std::min<int>(rc.Width(), width), h);
    list->ShowWindow(SW_SHOW);
    rc.bottom -= h;
  } else if (list != nullptr && list->GetSafeHwnd() != nullptr) {
    list->ShowWindow(SW_HIDE);
  }
  pGrid->MoveWindow(rc.left, rc.top, rc.Width(), std::max<int>(0, rc.Height()));
}

// Moves the title bar's account and status labels right by the width of the added controls.
static void ShiftLabels(CWnd* view, CWnd* account, CWnd* status, int shift) {
  if (shift <= 0) return;
  for (CWnd* w : {account, status}) {
    CRect rc;
    // GetWindowRect gives screen coordinates while MoveWindow on a child takes its parent's, hence
    // the conversion before the shift.
    w->GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    rc.OffsetRect(shift, 0);
    w->MoveWindow(rc);
  }
}

static int TitleRight(CWnd* view, UINT nLastId) {
  CRect rc;
  CWnd* last = view->GetDlgItem(nLastId);
  // Without that control the bar starts at the fixed 462, the same place CreateBar uses for a last
  // id of 0. Otherwise it starts 4 pixels right of the control.
  if (last == nullptr) return 462;
  last->GetWindowRect(&rc);
  view->ScreenToClient(&rc);
  return rc.right + 4;
}

// ---- The day views' shared work ----

template <class Base>
int CBrevDayView<Base>::KeepAnswer(ITSResult* pResult, BOOL (*pfnRecords)(ITSResult*, CPtrArray*)) {
  // The records and the flag are set before Refilter, which returns at once while m_bHasAnswer is
  // false. A null result thus empties m_records and leaves the grid as it stands.
  m_records = CopyRecords(pResult, pfnRecords);
  m_bHasAnswer = pResult != nullptr;
  Refilter();
  return this->m_pGrid->GetRecords()->GetCount();
}

template <class Base>
int CBrevDayView<Base>::CreateBar(UINT nLastId, const std::vector<CBrevFilterBar::Item>& first,
                                  const std::vector<CBrevFilterBar::Item>& second, bool bSymbol) {
  // The labels move by the width the bar took: 250 pixels with two combos and the symbol box, 176
  // with the two combos alone. Controls the bar needs to stand beside must already be in place, as
  // its start is measured from nLastId.
  const int x = nLastId != 0 ? TitleRight(this, nLastId) : 462;
  const int end = m_bar.Create(this, x, first, second, bSymbol);
  if (end < 0) return -1;
  ShiftLabels(this, &this->m_accountLabel, &this->m_statusLabel, end - x);
  return end;
}

template <class Base>
void CBrevDayView<Base>::LayoutBar() {
  // Reserves the title row above and the footer below; the bar shares out what lies between them.
  m_bar.Layout(this, this->m_pGrid, this->GetTitleHeight(), this->GetFooterWndHeight());
}

template <class Base>
void CBrevDayView<Base>::OnSize(UINT nType, int cx, int cy) {
  // The base lays out first, so the placing of the grid and totals done by the bar is the one that
  // stands. A minimised or empty view is left alone.
  Base::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutBar();
}

template <class Base>
int CBrevDayView<Base>::UpdateDisplay() {
  // The layout follows the base's update, since new rows can bring totals that need room under the
  // grid.
  const int rows = Base::UpdateDisplay();
  LayoutBar();
  return rows;
}

// The template's members are defined in this file, so the two instances must be made here for
// other files to link against. A day view on another base needs its own line.
template class CBrevDayView<CViewStockOrders>;
template class CBrevDayView<CViewStockQuery>;

// ---- Today's orders ----

int CBrevOrdersView::UpdateDisplay() {
  // The account column's index comes from the view's constructor: 4 in the stock grid, 2 in the
  // futures grid.
  const int rows = CBrevDayView::UpdateDisplay();
  // The account column counts only when the combo offers more than one account.
  ApplyColumnVisibility({{m_nAccountColumn, GetAccountCombo().GetCount() > 1}});
  return rows;
}

// Works on one record per row. The stock and futures order views override it, because their ticks
// are in m_stored.
void CBrevOrdersView::CheckSide(BOOL bBuy) { CheckRowsBySide(m_pGrid, bBuy); }

int CBrevOrdersView::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) { return ConfirmOrderChange(this, nCommand, orders); }

int CBrevOrdersView::MapCommandToAuthOption(UINT nCommand) const {
  // These are the commands of the row buttons the record constructors make: cancel, change of
  // quantity and change of price.
  switch (nCommand) {
    case 6901: return 1;
    case 6902: return 2;
    case 6903: return 12;
    default: return CViewStockOrders::MapCommandToAuthOption(nCommand);
  }
}

void CBrevOrdersView::MakeSelectButton() {
  CRect select, batch;
  // Both positions and the caption have to be read before the loop below destroys the buttons.
  // With button 0 at x 10 the new button covers 10 to 82 and button 4 moves to 86. The views call
  // this before CreateBar, which measures where the title row's controls end.
  m_gridButtons[0].GetWindowRect(&select);
  ScreenToClient(&select);
  // Room for the caption and the mark.
  select.right = select.left + 72;
  m_gridButtons[4].GetWindowRect(&batch);
  ScreenToClient(&batch);
  CString caption;
  m_gridButtons[0].GetWindowText(caption);
  // The four check buttons give way to the select button, which draws its drop-down mark.
  for (int i = 0; i <= 3; ++i) m_gridButtons[i].DestroyWindow();
  // The select button takes id 750, which the order views' message maps send to OnSelectMenu.
  if (m_select.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, select, this, 750))
    m_select.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  m_gridButtons[4].MoveWindow(select.right + 4, batch.top, batch.Width(), batch.Height());
}

// Returns FALSE for an unknown command, and so for the 0 a menu closed without a choice gives.
BOOL CBrevOrdersView::RunSelectCommand(UINT nCommand) {
  switch (nCommand) {
    case kSelectBuys: CheckSide(TRUE); return TRUE;
    case kSelectSells: CheckSide(FALSE); return TRUE;
    case kSelectAll: CheckRows(TRUE); return TRUE;
    case kSelectNone: CheckRows(FALSE); return TRUE;
    default: return FALSE;
  }
}

UINT CBrevOrdersView::TrackSelectMenu(CMenu* pMenu, CPoint point) {
  // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the menu from
  // sending notices to the view, so the choice is run once, by OnSelectMenu.
  return static_cast<UINT>(pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x,
                                                 point.y, this));
}

void CBrevOrdersView::OnSelectMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // The command ids serve as the string ids of their captions too, so changing one means moving
  // its text.
  for (UINT id : {UINT(kSelectBuys), UINT(kSelectSells), UINT(kSelectAll), UINT(kSelectNone)})
    menu.AppendMenu(MF_STRING, id, TradeString(id));
  CRect rc;
  m_select.GetWindowRect(&rc);
  // The menu opens under the button's left edge. The rectangle stays in screen coordinates because
  // that is what TrackPopupMenu takes.
  const UINT command = TrackSelectMenu(&menu, CPoint(rc.left, rc.bottom));
  menu.DestroyMenu();
  RunSelectCommand(command);
}

void BrevMarkReplyLink(CXTPReportRecordItem* pCell) {
  // CBrevOrdersView::IsLinkCell knows a link by the cell's hyperlinks, so it is the hyperlink, not
  // the red, that makes the cell answer a click.
  pCell->SetTextColor(RGB(255, 0, 0));
  pCell->AddHyperlink(new CXTPReportHyperlink(0, 9));
}

BOOL CBrevOrdersView::AutoSizeColumns(BOOL) {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return TRUE;
  const std::pair<int, int> account(m_nAccountColumn, 60);
  m_pGrid->AutoFitColumns(TRUE, &account);
  return TRUE;
}

// A row links when its order has a number. The drawing in OnVirtualRow and the click test in
// IsLinkCell of both order views ask here, which keeps what is underlined and what opens the same.
BOOL CBrevOrdersView::HasReplyLink(const COrder& order) { return !order.OrderNo.IsEmpty(); }

BOOL CBrevOrdersView::IsLinkCell(int nItemIndex, int nRow) {
  // Looks at the row's own record. The two order views override it, since their single record
  // shows whichever row was filled last.
  if (nItemIndex != m_nLinkItem || m_pGrid == nullptr) return FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  CXTPReportRow* row = rows != nullptr && nRow >= 0 && nRow < rows->GetCount() ? rows->GetAt(nRow) : nullptr;
  const auto* rec = row != nullptr ? dynamic_cast<CStockTradeRec*>(row->GetRecord()) : nullptr;
  // The rows made the link where the order has one (a second leg's row has none).
  CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(m_nLinkItem) : nullptr;
  return cell != nullptr && cell->GetHyperlinksCount() > 0 && rec->GetOrder() != nullptr;
}

void CBrevOrdersView::OpenReplyDetail(const COrder& order) {
  // Without a desktop frame the box is given an empty pane key.
  IDesktopFrame* frame = FindDesktopFrame(this);
  const COrder copy = order;
  CViewErrMsgBox::ShowForOrder(this, frame != nullptr ? frame->GetActiveTradePaneKey() : CString(), &copy);
}

BOOL CBrevOrdersView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == static_cast<UINT>(XTP_NM_REPORT_HYPERLINK)) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    // Only the message cell's link opens the reply; it asks the service about the row's order.
    if (nm->nHyperlink >= 0 && nm->pRow != nullptr && nm->pItem != nullptr && nm->pItem->GetIndex() == m_nLinkItem &&
        IsLinkCell(m_nLinkItem, nm->pRow->GetIndex())) {
      COrder order;
      GetRowOrderCopy(order, nm);
      OpenReplyDetail(order);
    }
    // A link notice from the grid ends here even when no reply was opened, so the base does not
    // see it.
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CBrevDayView<CViewStockOrders>::OnNotify(wParam, lParam, pResult);
}


BOOL CBrevOrdersView::MergeOrderRecord(const YorvP_RECORD& rec) {
  // Matches by order number and account together, as a number alone could belong to another
  // account's order. An empty number matches nothing and is added as new. Returns TRUE for a new
  // order and FALSE for a replaced one. The order views override this, because inserting at the
  // front would shift the records their stored rows point to.
  const CString number = rec.Field(m_nNumberField);
  for (YorvP_RECORD& kept : m_records)
    if (!number.IsEmpty() && kept.Field(m_nNumberField) == number && kept.Field(m_nAccountField) == rec.Field(m_nAccountField)) {
      kept = rec;
      return FALSE;
    }
  m_records.insert(m_records.begin(), rec);
  return TRUE;
}

// Asks the service for the one order a notice names and merges the reply. It needs an earlier
// answer to merge into, an order number and a known account. FALSE means nothing was merged and
// the caller must deal with the notice: the stock view passes it to the base, the futures view
// shows its note.
BOOL CBrevOrdersView::MergeNoticeOrder(const CString& strAccount, const CString& strOrderNo) {
  CDealMgr* deal = DealMgr();
  const TradeAccount* account = FindAccount(strAccount);
  if (!m_bHasAnswer || strOrderNo.IsEmpty() || deal == nullptr || account == nullptr) return FALSE;
  ITSObject* ts = deal->GetTSObject(deal->GetActServiceTSID());
  if (ts == nullptr) return FALSE;
  YorvP_ACCOUNT_INFO block{};
  std::vector<YorvP_RECORD> rows;
  // The question is asked only when the account block was built, because && stops at a failed
  // build.
  const BOOL answered =
      deal->BuildRequestAccInfo(ts, &block, account->strId, account->strKey, '5') && AskOneOrder(ts, &block, strOrderNo, &rows);
  std::memset(&block, 0, sizeof block);  // the block holds the password
  // Balances GetTSObject on the answered and unanswered roads alike. The rows are copies and
  // outlast the object.
  ts->Release();
  BOOL merged = FALSE;
  // Rows for another order number are passed over. merged is set whether the record was new or
  // replaced a kept one; MergeOrderRecord's own answer is not needed here.
  for (const YorvP_RECORD& rec : rows)
    if (answered && rec.Field(m_nNumberField) == strOrderNo) {
      MergeOrderRecord(rec);
      merged = TRUE;
    }
  if (!merged) return FALSE;
  ShowMergedRows();
  return TRUE;
}

void CBrevOrdersView::ShowMergedRows() {
  // Refilter replaces the records and their ticks with them, so the ticked orders are remembered
  // by number and account, joined as in "A001|B01-A123", and ticked again afterwards.
  std::set<CString> checked;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    if (rec != nullptr && rec->GetOrder() != nullptr && rec->GetItem(0) != nullptr && rec->GetItem(0)->IsChecked())
      checked.insert(rec->GetOrder()->OrderNo + "|" + rec->GetOrder()->AccDeal);
  }
  Refilter();
  records = m_pGrid->GetRecords();
  // An order that can no longer be ticked, or that the filters no longer show, loses its tick.
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    CXTPReportRecordItem* check = rec != nullptr ? rec->GetItem(0) : nullptr;
    if (check != nullptr && check->IsEditable() && rec->GetOrder() != nullptr &&
        checked.count(rec->GetOrder()->OrderNo + "|" + rec->GetOrder()->AccDeal) != 0)
      m_pGrid->SetRecordCheck(rec, 0, TRUE);
  }
  m_pGrid->Populate();
}

BOOL CBrevOrdersView::OnMatchReport(const YorvNotifyRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  // The notice's fields are fixed arrays that may be filled to the end without a closing zero.
  // strnlen stops at the array's size, so such a field is read whole and no further.
  auto text = [](const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); };
  if (MergeNoticeOrder(text(pRecord->Account, sizeof pRecord->Account), text(pRecord->OrderNo, sizeof pRecord->OrderNo)))
    return TRUE;
  return CBrevDayView<CViewStockOrders>::OnMatchReport(pRecord);
}

BOOL CViewBrevStockQueryOrder::AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                           const CString& strOrderNo, std::vector<YorvP_RECORD>* pRows) {
  // The reply is read with YorvPResult_QueryAll, like the full list, so the merged record has the
  // same field numbers as the kept ones.
  YorvP_QUERYORDERNO_INFO info{};
  info.Flag = 1;
  YorvCopyField(info.OrderNo, sizeof info.OrderNo, strOrderNo);
  ITSResult* result = nullptr;
  const BOOL answered = YorvPGet_QueryOrderMatch2(pObject, pAccount, &info, &result);
  // The records must be copied before the result is released. On a failed question pRows stays
  // untouched, while a result that was still handed out is released.
  if (answered) *pRows = CopyRecords(result, YorvPResult_QueryAll);
  if (result != nullptr) result->Release();
  return answered;
}

BOOL CViewBrevTFXQueryOrder::AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                         const CString& strOrderNo, std::vector<YorvP_RECORD>* pRows) {
  // The futures twin of the stock question. Its reply has the layout of the futures list, where
  // number and account are in the fields the constructor sets.
  YorvP_TFX_QUERYORDERNO_INFO info{};
  info.Flag = 1;
  YorvCopyField(info.OrderNo, sizeof info.OrderNo, strOrderNo);
  ITSResult* result = nullptr;
  const BOOL answered = YorvPGet_TFXQueryOrderMatch2(pObject, pAccount, &info, &result);
  if (answered) *pRows = CopyRecords(result, YorvPResult_TFXQueryAll);
  if (result != nullptr) result->Release();
  return answered;
}

// ---- Today's stock orders ----

CString BrevOrderStateText(const CString& strCode, const CString& strText, const CBrokerServiceInfo* pInfo) {
  // A state name configured for the service wins over the text that came with the order. The rows
  // and the stock sort both ask here, so the status column sorts by the words it shows.
  CString name;
  if (pInfo != nullptr && !strCode.IsEmpty() && pInfo->LookupExtraConfig(1, strCode, &name)) return name;
  return strText;
}

namespace {

// The order rows' button pictures in the grids' strip (bitmap 74): cancel, change of quantity,
// change of price.
constexpr int kCancelPicture = 14, kChangePicture = 30, kChangePricePicture = 29;

// The link cell of the order grids' one record: its caption in the cell's own colour, underlined
// on a row whose order links; the view says where a link is (the one cell is drawn for every row),
// and a click there is the row's link.
class CBrevVirtualLinkText : public CRecordItemVirtualText {
 public:
  explicit CBrevVirtualLinkText(HWND hOwner) : CRecordItemVirtualText(CString(), hOwner) {}
  // The cell stands for every row, so it cannot know whether the clicked row has a link: it asks
  // the owner window with its column index and the point. The pointer to the local point holds
  // because SendMessage returns only after the owner has answered. A nonzero answer sends the
  // hyperlink notice that CBrevOrdersView::OnNotify takes up.
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override {
    m_lastAnswer = 0;
    if (pClickArgs == nullptr || pClickArgs->pControl == nullptr || m_hOwner == nullptr || !::IsWindow(m_hOwner)) return;
    CPoint pt = pClickArgs->ptClient;
    m_lastAnswer = ::SendMessage(m_hOwner, kMsgVirtualLinkHit, static_cast<WPARAM>(GetIndex()), reinterpret_cast<LPARAM>(&pt));
    if (m_lastAnswer == 0) return;
    pClickArgs->pControl->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, XTP_NM_REPORT_HYPERLINK,
                                              &pClickArgs->ptClient, 0);
  }
};

// Each of the three makers fills the one value that goes with its kind; CompareBrevSortKeys reads
// no other.
BrevSortKey TextKey(const CString& text) {
  BrevSortKey key;
  key.kind = BrevSortKey::kText;
  key.text = text;
  return key;
}

// The kind is the caller's choice, and it matters beyond the value: keys of different kinds are
// ordered by kind alone.
BrevSortKey WholeKey(BrevSortKey::Kind kind, long long value) {
  BrevSortKey key;
  key.kind = kind;
  key.whole = value;
  return key;
}

BrevSortKey NumberKey(double value) {
  BrevSortKey key;
  key.kind = BrevSortKey::kNumber;
  key.number = value;
  return key;
}


// A grid showing one record for all its rows can neither order nor mark them: a header click and
// a check box go to the view, which orders its rows by the header's direction and marks the row
// the box was shown for. TRUE when the notice was one of those.
BOOL TakeOneRecordNotify(CLombReportCtrl* grid, LPARAM lParam, LRESULT* pResult, const std::function<void(int)>& sort,
                         const std::function<void(int)>& check) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Outside virtual mode the notice is left to the normal road, where the grid has real records to
  // sort and tick.
  if (hdr == nullptr || hdr->idFrom != kReportGridId || !grid->IsVirtualMode()) return FALSE;
  if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)) {
    // The header holds the direction, while the column was stored earlier by the view's
    // OnSortColumn. Sorting needs both, the header click first and then this notice.
    if (auto* header = dynamic_cast<CCustomReportHeader*>(grid->GetReportHeader())) sort(header->GetSortDirection());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_CHECKED)) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (nm->pRow != nullptr) check(nm->pRow->GetIndex());
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return FALSE;
}
}  // namespace

int CompareBrevSortKeys(const BrevSortKey& a, const BrevSortKey& b) {
  // Values are compared only within one kind; otherwise the order of the Kind enum decides. In the
  // price column this keeps the unpriced orders together on one side of the priced ones instead of
  // mixing their codes with prices.
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  switch (a.kind) {
    case BrevSortKey::kText: {
      // Text is compared byte by byte, so "10" stands before "9". The result is brought to -1, 0
      // or 1.
      const int r = std::strcmp(a.text.GetString(), b.text.GetString());
      return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    case BrevSortKey::kNumber: return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    default: return a.whole < b.whole ? -1 : a.whole > b.whole ? 1 : 0;
  }
}

BrevSortKey BrevStockOrderSortKey(const COrder& o, int nColumn) {
  // Counts sort by whole units, the remainder dropped: 2500 shares at a unit of 1000 give 2. For
  // an odd lot the result is scaled down, so 500 shares at a unit of 1 become 0.5 and stand below
  // one lot. max keeps a unit of 0 from dividing.
  const int unit = std::max(1, o.GetVolUnit());
  // An odd lot's shares count as thousandths of a lot among the lots.
  auto count = [&](int qty) { return NumberKey(qty / unit * (o.TT == 1 ? 0.001 : 1.0)); };
  switch (nColumn) {
    case 2: return TextKey(o.StatusText);
    // The same fallbacks as in GetVirtualItemCaption: the row sorts by the id or account it shows.
    case 3: return TextKey(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 4: return TextKey(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
    case 6: return TextKey(o.ProdID);
    case 14: return TextKey(o.NoteText == "0" ? CString() : o.NoteText);
    case 5: return WholeKey(BrevSortKey::kTradeCode, o.TT);
    case 7: return WholeKey(BrevSortKey::kSide, o.BS);
    // An order at 580 gets the number 580; an unpriced cash order with price type 2 gets the code
    // -2 under another kind.
    case 9: return o.Price > 0 ? NumberKey(o.Price) : WholeKey(BrevSortKey::kCode, UnpricedSortCode(o));
    case 10: return count(o.Vol);
    case 11: return count(o.RemainVol);
    case 12: return count(o.MatchVol);
    // The time stamp to the millisecond, ranked with the empty keys.
    case 13: return WholeKey(BrevSortKey::kEmpty, static_cast<long long>(o.StampTime) * 1000 + o.StampMs);
    // Not a column of the grid: OnSortColumn uses 999 as the second key of the side column, so the
    // orders of one side stand by credit type.
    case 999: return WholeKey(BrevSortKey::kCredit, o.OT);
    // Column -1 and any other without a case give the same empty key for all rows, so it decides
    // nothing.
    default: return BrevSortKey();
  }
}

// The order of the AddItem calls is the cell numbering used everywhere else. Most cells start
// empty, as OnVirtualRow writes them for the row being drawn. The order is held by a unique_ptr
// until SetOrder takes it at the end.
CBrevStockQueryOrderRec::CBrevStockQueryOrderRec(COrder* pOrder, CViewBrevStockQueryOrder* pView) : m_pView(pView) {
  std::unique_ptr<COrder> owned(pOrder);
  AddItem(new CLombKeyedTextItem(FALSE, ""));  // 0
  auto* buttons = new CPtrArray;
  // Cancel, change of quantity and change of price, by their pictures in the grids' strip.
  buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton), kCancelPicture));
  buttons->Add(MakeCellButton(6902, TradeString(kStrModifyButton), kChangePicture));
  buttons->Add(MakeCellButton(6903, TradeString(kStrModifyPrice), kChangePricePicture));
  AddItem(new CLombButtonsItem(buttons));                   // 1
  for (int i = 2; i <= 4; ++i) AddItem(new CXTPReportRecordItemText(CString()));  // 2-4
  AddItem(new CReportRecordItemNumber(0.0, -1, "", "", 0));  // 5
  AddItem(new CReportRecordItemProdID(CString(), CString()));  // 6
  AddItem(new CQuickRecordItemType(""));                     // 7
  AddItem(new CXTPReportRecordItemText(CString()));          // 8
  for (int i = 9; i <= 12; ++i) AddItem(new CReportRecordItemNumber(0.0, -1, "", "", 0));  // 9-12
  AddItem(new CXTPReportRecordItemText(CString()));          // 13
  AddItem(new CBrevVirtualLinkText(pView != nullptr ? pView->GetSafeHwnd() : nullptr));  // 14
  SetOrder(owned.release());
}

void CBrevStockQueryOrderRec::OnVirtualRow(int nIndex) {
  // Remembered so that GetItemMetrics refills the cells only when the grid moves on to another
  // row.
  m_nShownRow = nIndex;
  COrder* order = GetOrder();
  const YorvP_RECORD* answer = m_pView != nullptr ? m_pView->AnswerOfRow(nIndex) : nullptr;
  // The record's own order is overwritten with the row's. When the row has no record or it does
  // not import, shown is false: texts are emptied, the box cannot be ticked and the buttons are
  // disabled.
  const BOOL shown = order != nullptr && answer != nullptr && m_pView->BuildOrderFromRow(nIndex, order);
  for (int i = 0; i < GetItemCount(); ++i) {
    CXTPReportRecordItem* cell = GetItem(i);
    if (cell == nullptr) continue;
    if (i == 0) {
      // Only an order the service would still cancel can be ticked.
      const BOOL cancellable = shown && CViewBrevStockQueryOrder::OrderCellButtonApplies(*order, 0);
      cell->SetEditable(cancellable);
      // The tick is read from the view's stored row, because this one cell cannot hold a tick for
      // each row.
      cell->SetChecked(cancellable && m_pView->IsRowChecked(nIndex));
      continue;
    }
    // The button's position in the list is the number OrderCellButtonApplies expects: 0 cancel, 1
    // quantity, 2 price.
    if (auto* buttons = dynamic_cast<CLombButtonsItem*>(cell)) {
      for (int b = 0; b < buttons->GetButtonCount(); ++b)
        if (CellButtonInfo* button = buttons->GetButton(b))
          button->bEnabled = shown && CViewBrevStockQueryOrder::OrderCellButtonApplies(*order, b);
      continue;
    }
    COLORREF color = RGB(0, 0, 0);
    // The colour variable starts black and is passed along, so a column without a colour of its
    // own clears the one left by the row drawn before.
    const CString caption = shown ? m_pView->GetVirtualItemCaption(*order, *answer, i, &color) : CString();
    cell->SetCaption(caption);
    // A number cell without a caption would show its value: it shows nothing.
    if (auto* number = dynamic_cast<CReportRecordItemNumber*>(cell)) number->SetBlankWhenZero(caption.IsEmpty());
    cell->SetTextColor(color);
    if (i == CViewBrevStockQueryOrder::kMessageItem) {
      const BOOL linked = shown && CBrevOrdersView::HasReplyLink(*order);
      // The cell still carries the hyperlink of the row shown before; without this a row without a
      // link would keep it and links would pile up.
      cell->RemoveHyperlinks();
      if (linked) cell->AddHyperlink(new CXTPReportHyperlink(0, 9));
      if (auto* link = dynamic_cast<CRecordItemVirtualText*>(cell)) link->SetUnderline(linked);
    }
  }
}

CString CBrevStockQueryOrderRec::GetViewCellText(IRowDataView*, int nRow, int nColumn) {
  // Leaves the record filled with nRow. m_nShownRow goes along with it, so the next draw of
  // another row fills it again.
  OnVirtualRow(nRow);
  CXTPReportRecordItem* cell = GetItem(nColumn);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString();
}

void CBrevStockQueryOrderRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                             XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The cells show the row being drawn.
  if (pDrawArgs != nullptr && pDrawArgs->pRow != nullptr && pDrawArgs->pRow->GetIndex() != m_nShownRow)
    OnVirtualRow(pDrawArgs->pRow->GetIndex());
  if (GetOrder() != nullptr) CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
}

// The map's base is CViewStockOrders, past the shared layers, so a message those layers handle has
// to be listed here: without ON_WM_SIZE, for one, CBrevDayView's OnSize would not run. Both filter
// combos lead to the same handler.
BEGIN_MESSAGE_MAP(CViewBrevStockQueryOrder, CViewStockOrders)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
ON_MESSAGE(WM_LOMB_HEADER_CLICK, OnSortColumn)
ON_MESSAGE(0x5F3, OnDesktopLink)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_WM_SIZE()
ON_BN_CLICKED(750, OnSelectMenu)
ON_BN_CLICKED(752, OnBuys)
ON_BN_CLICKED(753, OnSells)
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
END_MESSAGE_MAP()

CViewBrevStockQueryOrder::CViewBrevStockQueryOrder() : CBrevOrdersView(4, kMessageItem) { SetTitleText(TradeString(kStrEdTitleOrders)); }

void CViewBrevStockQueryOrder::SetTradeType(DWORD dwType) {
  // Stock orders only, whatever the layout's trade type says.
  CViewStockQuery::SetTradeType(dwType == 1 ? 0 : dwType);
  SetTitleText(TradeString(kStrEdTitleOrders));
}

int CViewBrevStockQueryOrder::OnCreate(LPCREATESTRUCT lpcs) {
  // The base comes first, as it makes the grid buttons that MakeSelectButton replaces, and the bar
  // last, as it is placed by control 754. The kinds given here are a first list: OnInitialUpdate
  // fills them again for the service.
  if (CViewStockOrders::OnCreate(lpcs) == -1) return -1;
  MakeSelectButton();
  return CreateBar(754, {{kStrKindAll, 4}, {kStrKindCash, 0}, {kStrKindAfterHours, 2}, {kStrKindBlock, 11}, {kStrKindOddLot, 1}},
                   {{kStrStatusAll, 0}, {kStrStatusOpen, 1}, {kStrStatusFailed, 2}, {kStrStatusDone, 3}}, true) < 0
             ? -1
             : 0;
}

void CViewBrevStockQueryOrder::OnDestroy() {
  // The grid's record points back to this view, so it is taken out while the grid still has its
  // window, before the base goes on with the destruction.
  ClearRows();
  CBrevOrdersView::OnDestroy();
}

void CViewBrevStockQueryOrder::BuildColumns() { Build(m_pGrid, kOrderColumns); }

std::optional<BOOL> CViewBrevStockQueryOrder::CondColumnShown(const ITradeViewHost* pHost, BOOL bSimulated) {
  // No host gives no answer at all, and UpdateDisplay then leaves the column as it is. With a
  // host, service kind 11 and simulated trading hide it.
  if (pHost == nullptr) return std::nullopt;
  return pHost->GetServiceKind() != 11 && !bSimulated;
}

void CViewBrevStockQueryOrder::OnInitialUpdate() {
  CBrevOrdersView::OnInitialUpdate();
  m_bar.FillStockKinds(GetViewHost());
  m_bar.SelectSecond(0);
  // A new start asks for every stock again.
  if (m_bar.m_symbol.GetSafeHwnd() != nullptr) m_bar.m_symbol.SetWindowText("");
  // Applies the filters just set to an answer already kept; without one it returns at once.
  Refilter();
}

int CViewBrevStockQueryOrder::UpdateDisplay() {
  const int rows = CBrevOrdersView::UpdateDisplay();
  CDealMgr* deal = DealMgr();
  if (const std::optional<BOOL> shown = CondColumnShown(GetViewHost(), deal != nullptr && deal->IsTradeSimType(0)))
    ApplyColumnVisibility({{8, *shown}});
  return rows;
}

// Returning FALSE asks nothing. The typed symbol becomes the filter only here, when the query is
// built, so typing in the box does not change the rows already shown.
BOOL CViewBrevStockQueryOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // Without a kind there is nothing to show the answer by.
  if (m_bar.KindItem() < 0) return FALSE;
  // A stock typed in the box must be one the quotes know: then the box names it by its code and
  // name and the answer shows its orders alone; an unknown one asks nothing.
  const CString typed = m_bar.SymbolText();
  CString applied;
  if (!typed.IsEmpty()) {
    CString quoteId, name;
    if (!COrderUtil::ConvertSymbol(typed, 0, &quoteId, &name)) return FALSE;
    // The quote id is cut at its dot, "2330.TW" to "2330", since the records are compared with the
    // bare code. The box then holds code and name, which SymbolText cuts back to the code at the
    // next query.
    const int dot = quoteId.Find('.');
    applied = dot > 0 ? quoteId.Left(dot) : quoteId;
    m_bar.m_symbol.SetWindowText(name.IsEmpty() ? applied : applied + " " + name);
  }
  // Set after the symbol check, so a refused symbol keeps the filter of the answer on screen. An
  // empty box stores an empty text, which lets all symbols through.
  m_strAppliedSymbol = applied;
  ITSParam* param = StockDayListParam(true);  // every order of the service's trade date
  const BOOL ok = YorvPRequest_QueryAll(pObject, ppRequest, param);
  // The parameter is released whether or not the request could be made.
  param->Release();
  return ok;
}

int CViewBrevStockQueryOrder::AddRows(ITSResult* pResult) {
  // Copies the records and, through Refilter, shows them under the current filters. The notice to
  // the other views is posted afterwards.
  const int shown = KeepAnswer(pResult, YorvPResult_QueryAll);
  // The user's own answer: the other stock views of the desktop ask again.
  if (pResult != nullptr && IsUserQuery()) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return shown;
}

LRESULT CViewBrevStockQueryOrder::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 1;
  // Must come before the query: AddRows tells the other views only of a user's own answer. Left
  // set, the answer to a notice would post the next one, and the views would set each other asking
  // without end.
  SetUserQuery(FALSE);
  OnRequery(0, 0);
  return 1;
}

void CViewBrevStockQueryOrder::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  // Posted, not sent, so the query starts after the combo's notice has been dealt with.
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

// The lowest bit of field 12 says whether the order can be cancelled: 1 and 3 can, 2 cannot, and
// an empty field reads as 0. Ticks are granted by this test on the raw record, without importing
// an order.
BOOL CViewBrevStockQueryOrder::RowCancellable(const YorvP_RECORD& rec) { return (std::atoi(rec.Field(12).GetString()) & 1) != 0; }

BOOL CViewBrevStockQueryOrder::PassesFilters(const YorvP_RECORD& rec) const {
  const int tt = std::atoi(rec.Field(1).GetString());
  if (!BrevKindAccepts(m_bar.KindItem(), tt) || !BrevOrderStatusAccepts(m_bar.SecondItem(), rec)) return FALSE;
  // The code must match whole: a filter of "2330" does not show "23301". The filter is the symbol
  // of the last query, not what the box holds now.
  return m_strAppliedSymbol.IsEmpty() || rec.Field(2) == m_strAppliedSymbol;
}

// A grid row leads to a stored row and that to a record in m_records. Without a sort, row and
// stored index are equal. With one, the sort list translates: if it holds the stored rows 2, 0, 1,
// grid row 0 is stored row 2. Rows out of range give -1.
int CViewBrevStockQueryOrder::StoredIndexOf(int nRow) const {
  if (nRow < 0) return -1;
  if (!m_sortList.empty()) return nRow < static_cast<int>(m_sortList.size()) ? m_sortList[static_cast<size_t>(nRow)].nStored : -1;
  return nRow < GetStoredCount() ? nRow : -1;
}

// The pointer leads into m_records, so it must not be kept across a merge or a new answer, which
// can move or replace the records.
const YorvP_RECORD* CViewBrevStockQueryOrder::AnswerOfRow(int nRow) const {
  const int stored = StoredIndexOf(nRow);
  if (stored < 0 || stored >= GetStoredCount()) return nullptr;
  const size_t answer = m_stored[static_cast<size_t>(stored)].nAnswer;
  return answer < m_records.size() ? &m_records[answer] : nullptr;
}

// Builds the order from the record each time, so a merged record shows its new values without any
// cached copy to update. The work is done on a local order and pOut is written only on success.
BOOL CViewBrevStockQueryOrder::BuildOrderFromRow(int nRow, COrder* pOut) {
  const YorvP_RECORD* rec = AnswerOfRow(nRow);
  COrder order;
  if (rec == nullptr || pOut == nullptr || !order.ImportQueryResData(rec)) return FALSE;
  FillOrderAccount(&order);
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  order.StatusText = BrevOrderStateText(rec->Field(38), order.StatusText, info);
  // Stock prices in two decimals unless the service gives its own.
  if (order.PriceDecimals < 0) order.PriceDecimals = 2;
  // An empty field leaves the second price as the import set it.
  if (!rec->Field(24).IsEmpty()) order.Price2 = std::atof(rec->Field(24).GetString());
  *pOut = order;
  return TRUE;
}

// The text of one cell, made from the order and, for the time, its raw record. The cell itself
// plays no part, so the same text serves drawing and GetViewCellText.
CString CViewBrevStockQueryOrder::GetVirtualItemCaption(const COrder& o, const YorvP_RECORD& answer, int nColumn,
                                                        COLORREF* pColor) {
  if (pColor != nullptr) *pColor = RGB(0, 0, 0);
  // At least 1, as the counts below are divided by it: 3000 at a unit of 1000 shows 3 and the
  // unit's text.
  const int unit = std::max(1, o.GetVolUnit());
  CString text;
  switch (nColumn) {
    case 2: return o.StatusText;
    case 3: return o.OrderNo.IsEmpty() ? o.OID : o.OrderNo;
    case 4: return o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI;
    case 5: return TradeCodeText(o.TT);
    case 6: return o.FormatSymbolString(1);
    case 7:
      if (pColor != nullptr) *pColor = GetColor(o.BS == 'B' ? 0 : o.BS == 'S' ? 1 : 5);
      return StockSideText(o);
    case 8: return GetCondText(o.Cond);
    case 9:
      if (o.Price <= 0) return StockZeroPriceText(o);
      text.Format(MakeDecimalFormat(o.PriceDecimals).GetString(), o.Price);
      return text;
    case 10:
    case 11:
    case 12: {
      // Each count with its unit's text.
      const int qty = nColumn == 10 ? o.Vol : nColumn == 11 ? o.RemainVol : o.MatchVol;
      text.Format("%d%s", qty / unit, rowcells::QueryUnitText(o, TRUE).GetString());
      return text;
    }
    // The order's time is in whole seconds; the milliseconds come from the record's field 14.
    case 13: return BrevMillisTimeText(o.OrderTime, std::atoi(answer.Field(14).GetString()), "%H:%M:%S");
    case kMessageItem:
      if (pColor != nullptr && CBrevOrdersView::HasReplyLink(o)) *pColor = RGB(255, 0, 0);
      // A note of "0" means no message and shows as an empty cell.
      return o.NoteText == "0" ? CString() : o.NoteText;
    default: return CString();
  }
}

// nButton counts in the order the record's constructor adds the buttons. Button 0 also decides in
// OnVirtualRow whether the row's box can be ticked.
BOOL CViewBrevStockQueryOrder::OrderCellButtonApplies(const COrder& order, int nButton) {
  switch (nButton) {
    case 0: return (order.Flags & ORDER_FLAG_CANCELLABLE) != 0;
    case 1: return (order.Flags & ORDER_FLAG_MODIFIABLE) != 0;
    case 2:
      // A market order's price cannot change, nor can an odd lot's, an after-hours or a block trade's.
      return (order.Flags & ORDER_FLAG_PRICE_MODIFIABLE) != 0 && order.TT != 1 && order.TT != 2 && order.TT != 11 &&
             order.PT != 4;
    default: return FALSE;
  }
}

BOOL CViewBrevStockQueryOrder::IsRowChecked(int nRow) {
  const int stored = StoredIndexOf(nRow);
  return stored >= 0 && m_stored[static_cast<size_t>(stored)].bChecked;
}

void CViewBrevStockQueryOrder::ToggleRowCheck(int nRow) {
  const int stored = StoredIndexOf(nRow);
  const YorvP_RECORD* rec = AnswerOfRow(nRow);
  if (stored < 0 || rec == nullptr || !RowCancellable(*rec)) return;
  // The tick belongs to the stored row, not the grid row, so it follows its order when the list is
  // sorted.
  m_stored[static_cast<size_t>(stored)].bChecked = !m_stored[static_cast<size_t>(stored)].bChecked;
}

// An empty out tells the caller that the row has no order. Otherwise it carries a copy with the
// grid row noted in it, with no tie to the record being drawn.
void CViewBrevStockQueryOrder::GetRowOrder(std::any& out, int nRow) {
  out.reset();
  COrder order;
  if (!BuildOrderFromRow(nRow, &order)) return;
  order.RowIndex = nRow;
  out = CRowOrderEntry{0, order};
}

BOOL CViewBrevStockQueryOrder::IsLinkCell(int nItemIndex, int nRow) {
  COrder order;
  // Rebuilds the row's order instead of looking at the cell, because the cell shows the row filled
  // last, which need not be the one clicked.
  return nItemIndex == kMessageItem && BuildOrderFromRow(nRow, &order) && HasReplyLink(order);
}

void CViewBrevStockQueryOrder::CheckRows(BOOL bCheck) {
  // Orders that cannot be cancelled are passed over, so ticking all never marks one the service
  // would not cancel.
  for (StoredRow& row : m_stored)
    if (row.nAnswer < m_records.size() && RowCancellable(m_records[row.nAnswer])) row.bChecked = bCheck;
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

// A cancellable row of the other side is unticked, so the result is that side alone, not an
// addition to earlier ticks.
void CViewBrevStockQueryOrder::CheckSide(BOOL bBuy) {
  // The answer's side: 1 a buy, 2 a sale.
  for (StoredRow& row : m_stored)
    if (row.nAnswer < m_records.size() && RowCancellable(m_records[row.nAnswer]))
      row.bChecked = std::atoi(m_records[row.nAnswer].Field(3).GetString()) == (bBuy ? 1 : 2);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

LRESULT CViewBrevStockQueryOrder::OnSortColumn(WPARAM wParam, LPARAM) {
  // The message carries a column pointer; one that is not in this grid's columns is ignored.
  auto* col = reinterpret_cast<CXTPReportColumn*>(wParam);
  if (col == nullptr || m_pGrid->GetColumns()->IndexOf(col) < 0) return 1;
  // A click on the check box column ticks or unticks all in turn and leaves the sort alone.
  if (col->GetItemIndex() == GetCheckColumnIndex()) {
    CheckRows(m_bCheckAllNext);
    m_bCheckAllNext = !m_bCheckAllNext;
    return 1;
  }
  if (!col->IsSortable()) return 1;
  const int item = col->GetItemIndex();
  // Only notes the column. The rows are ordered when the grid's sort notice reaches SortRows with
  // the direction.
  m_nSortColumn = item >= 0 && item <= 14 ? item : -1;
  // The side column needs a second key, as it has few different values; the others sort by one.
  m_nSecondSortColumn = m_nSortColumn == 7 ? 999 : -1;
  return 1;
}

void CViewBrevStockQueryOrder::SortRows(int nDirection) {
  // Direction 0 ends here with an empty sort list, which StoredIndexOf reads as the unsorted order
  // of m_stored.
  m_sortList.clear();
  if (nDirection != 0) {
    m_sortList.reserve(m_stored.size());
    for (size_t i = 0; i < m_stored.size(); ++i) {
      COrder order;
      if (m_stored[i].nAnswer >= m_records.size() || !order.ImportQueryResData(&m_records[m_stored[i].nAnswer])) {
        // A row that does not import leaves the rows as they were.
        m_sortList.clear();
        return;
      }
      // Account and status text are completed as in BuildOrderFromRow, because columns 2 and 4
      // sort by them. Without this the order would not follow the words on screen.
      FillOrderAccount(&order);
      CDealMgr* deal = DealMgr();
      order.StatusText = BrevOrderStateText(m_records[m_stored[i].nAnswer].Field(38), order.StatusText,
                                            deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr);
      m_sortList.push_back({static_cast<int>(i), BrevStockOrderSortKey(order, m_nSortColumn),
                            BrevStockOrderSortKey(order, m_nSecondSortColumn)});
    }
    // Equal keys give false in both directions, as std::sort requires. A falling direction turns
    // the second key round as well as the first. Rows equal in both keys may change places, since
    // std::sort is not stable.
    std::sort(m_sortList.begin(), m_sortList.end(), [nDirection](const SortEntry& a, const SortEntry& b) {
      int r = CompareBrevSortKeys(a.key1, b.key1);
      if (r == 0) r = CompareBrevSortKeys(a.key2, b.key2);
      return nDirection > 0 ? r < 0 : r > 0;
    });
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->Populate();
    m_pGrid->RedrawControl();
  }
}

BOOL CViewBrevStockQueryOrder::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The sort and check notices of the one-record grid are taken first; links and the rest go on to
  // CBrevOrdersView.
  if (TakeOneRecordNotify(m_pGrid, lParam, pResult, [this](int d) { SortRows(d); }, [this](int r) { ToggleRowCheck(r); }))
    return TRUE;
  return CBrevOrdersView::OnNotify(wParam, lParam, pResult);
}

void CViewBrevStockQueryOrder::ClearRows() {
  // The lists are emptied before the grid is told, so a row drawn in between finds no stored row
  // and shows blank. m_records stays, which is what lets Refilter build the rows again.
  m_sortList.clear();
  m_stored.clear();
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr && m_pGrid->GetRecords() != nullptr) {
    m_pGrid->SetVirtualMode(nullptr, 0);
    m_pGrid->Populate();
  }
}

void CViewBrevStockQueryOrder::ClearGrid(CLombReportCtrl* pGrid) {
  // The one record owns its order: it goes with the rows.
  if (pGrid == m_pGrid) ClearRows();
  CBrevOrdersView::ClearGrid(pGrid);
}

void CViewBrevStockQueryOrder::ShowRows() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  // Each call hands the grid a fresh record with an order of its own. With no rows it gets none,
  // and the grid is empty.
  const int count = GetStoredCount();
  m_pGrid->SetVirtualMode(count > 0 ? new CBrevStockQueryOrderRec(new COrder, this) : nullptr, count);
  m_pGrid->Populate();
  AutoSizeColumns(TRUE);
}

void CViewBrevStockQueryOrder::ShowTotals() {
  // Summed from all records under the filters, not from the stored rows, so sorting and ticks do
  // not touch the totals.
  m_totals = ComputeBrevOrderTotals(m_records, m_bar.KindItem(), m_bar.SecondItem(), m_strAppliedSymbol);
  m_bar.ShowTotals({{TradeString(kStrTotalOrdered), BrevAmountText(m_totals.ordered)},
                    {TradeString(kStrTotalFilled), BrevAmountText(m_totals.filled)}});
  // The totals list may have just appeared or gone, and the grid's height has to follow.
  LayoutBar();
}

BOOL CViewBrevStockQueryOrder::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  // The old rows index the old records, so they must go before new ones are stored.
  ClearRows();
  // Every row starts unticked and in the answer's order; a sort applies again at the next header
  // click.
  for (size_t i = 0; i < m_records.size(); ++i) {
    COrder order;
    if (PassesFilters(m_records[i]) && order.ImportQueryResData(&m_records[i])) m_stored.push_back({FALSE, i});
  }
  // The rows now hold whatever was merged before, so the refresh timer has nothing left to show.
  m_bDirty = FALSE;
  ShowRows();
  ShowTotals();
  return TRUE;
}

BOOL CViewBrevStockQueryOrder::MergeOrderRecord(const YorvP_RECORD& rec) {
  // Unlike the base, a new record goes to the end of m_records, because the stored rows point into
  // it by index. With records 0 to 4 the new one is 5, and it is the stored row put in front that
  // shows it first.
  const CString number = rec.Field(m_nNumberField);
  for (YorvP_RECORD& kept : m_records)
    if (!number.IsEmpty() && kept.Field(m_nNumberField) == number && kept.Field(m_nAccountField) == rec.Field(m_nAccountField)) {
      // A known order shows its merged values where it stands.
      kept = rec;
      m_bDirty = TRUE;
      return FALSE;
    }
  // A new order joins the answer and, when the filters take it, stands first.
  m_records.push_back(rec);
  COrder order;
  if (PassesFilters(rec) && order.ImportQueryResData(&rec)) {
    // The new row starts unticked and the existing ones keep their ticks.
    m_stored.insert(m_stored.begin(), {FALSE, m_records.size() - 1});
    // The sort's places are the stored rows': it applies again at the refresh.
    m_sortList.clear();
  }
  m_bDirty = TRUE;
  return TRUE;
}

// Takes the place of the base's rebuild, whose Refilter would untick all rows here.
void CViewBrevStockQueryOrder::ShowMergedRows() {
  // The rows show anew at the next refresh; their marks stay with them.
}

BOOL CViewBrevStockQueryOrder::OnRefreshTimer() {
  // Merges only set the flag, so any number of notices between two ticks costs one rebuild.
  if (!m_bDirty) return TRUE;
  m_bDirty = FALSE;
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return TRUE;
  // Back to the top, where MergeOrderRecord puts new orders.
  m_pGrid->SetTopRow(0);
  // ShowRows has to come before the sort notice: TakeOneRecordNotify acts on it only while the
  // grid is in virtual mode.
  ShowRows();
  // The current sort applies to the merged rows.
  m_pGrid->SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
  ShowTotals();
  return TRUE;
}

// ---- Today's stock fills ----

CBrevStockQueryMatchRec::CBrevStockQueryMatchRec(COrder* pOrder, double dAmount) {
  // Holds the order while the cells are built from it; SetOrder takes it over at the end. The
  // cells must be added in the numbering of kFillColumns.
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));  // 0
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 1
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 2
  // The side sorts by its code, one side's fills by their credit type.
  auto* side = new CBrevKeyedTextItem(StockSideText(o), o.BS, o.OT);
  // A fill's side always in its colour, whatever the service's row colours.
  side->SetTextColor(GetColor(o.BS == 'B' ? 0 : o.BS == 'S' ? 1 : 5));
  AddItem(side);  // 3
  AddItem(o.MatchVol < 1 ? new CReportRecordItemNumber(CString("--"), -1, "", "", 0)
                         : new CReportRecordItemNumber(o.MatchVol, -1, "", "", 0));  // 4
  if (o.Price > 0) AddItem(new CReportRecordItemNumber(o.Price, MakeDecimalFormat(o.PriceDecimals < 0 ? 2 : o.PriceDecimals).GetString(), -1, "", "", 0));
  else AddItem(new CReportRecordItemNumber(CString("--"), -1, "", "", 0));  // 5
  // The number is the amount and the caption its formatted text, or "--" for an amount of 0 or
  // less.
  auto* amount = new CReportRecordItemNumber(dAmount, -1, "", "", 0);
  amount->SetCaption(dAmount > 0 ? BrevAmountText(dAmount) : CString("--"));
  AddItem(amount);                                    // 6
  // Shows whole seconds for now; Refilter puts in a caption with milliseconds once the record
  // exists.
  AddItem(TimeCell(o.OrderTime, "%Y/%m/%d %H:%M:%S"));  // 7
  SetOrder(owned.release());
}

BEGIN_MESSAGE_MAP(CViewBrevStockQueryMatch, CViewStockQuery)
ON_WM_CREATE()
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_WM_SIZE()
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
END_MESSAGE_MAP()

CViewBrevStockQueryMatch::CViewBrevStockQueryMatch() { SetTitleText(TradeString(kStrEdTitleFills)); }

int CViewBrevStockQueryMatch::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // With no last control named the bar starts at 462. OnInitialUpdate refills the kinds but not
  // this second list, so the choice of one row per fill made below stays.
  if (CreateBar(0, {{kStrKindAll, 4}, {kStrKindCash, 0}, {kStrKindAfterHours, 2}, {kStrKindBlock, 11}, {kStrKindOddLot, 1}},
                {{kStrModeGrouped, 0}, {kStrModeEach, 1}}, true) < 0)
    return -1;
  // Every fill its own row at first.
  m_bar.SelectSecond(1);
  return 0;
}

void CViewBrevStockQueryMatch::BuildColumns() { Build(m_pGrid, kFillColumns); }

void CViewBrevStockQueryMatch::OnInitialUpdate() {
  CBrevDayView::OnInitialUpdate();
  m_bar.FillStockKinds(GetViewHost());
  Refilter();
}

BOOL CViewBrevStockQueryMatch::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // Asks for the whole day whatever the symbol box holds. The symbol is applied to the answer in
  // Refilter, so here it needs no check against the quotes.
  ITSParam* param = StockDayListParam(false);
  const BOOL ok = YorvPRequest_QueryMatch(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevStockQueryMatch::AddRows(ITSResult* pResult) { return KeepAnswer(pResult, YorvPResult_QueryMatch); }

LRESULT CViewBrevStockQueryMatch::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 1;
  // Marks the query as not the user's own, as the order view does. AddRows here posts no notice to
  // other views.
  SetUserQuery(FALSE);
  OnRequery(0, 0);
  return 1;
}

void CViewBrevStockQueryMatch::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

BOOL CViewBrevStockQueryMatch::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  // Read from the box at each refilter and matched against the whole code. The records are
  // narrowed before the rows are built, so the totals cover the chosen symbol alone.
  const CString symbol = m_bar.SymbolText();
  std::vector<YorvP_RECORD> shown;
  for (const YorvP_RECORD& rec : m_records)
    if (symbol.IsEmpty() || rec.Field(2) == symbol) shown.push_back(rec);
  const bool grouped = IsGrouped();
  for (const BrevFillRow& row : BuildBrevFillRows(shown, m_bar.KindItem(), grouped, &m_totals)) {
    // A row that does not import is skipped, and the unique_ptr frees its order.
    auto order = std::make_unique<COrder>();
    if (!order->ImportMatchResData(&row.rec)) continue;
    FillOrderAccount(order.get());
    // The row's quantity and price replace the imported ones, because a grouped row stands for
    // several fills while row.rec is a single record.
    order->MatchVol = row.qty;
    order->Price = row.Price();
    order->PriceDecimals = 2;
    auto* rec = new CBrevStockQueryMatchRec(order.release(), row.amount);
    ShowMillis(rec, 7, row.rec, 10, "%Y/%m/%d %H:%M:%S");
    m_pGrid->AddRecord(rec);
  }
  // One order's fills together name no single fill: no order number, the price their average.
  ApplyColumnVisibility({{0, !grouped}, {1, GetAccountCombo().GetCount() > 1}});
  // The quantity and price columns serve both modes, so their captions are set each time, found by
  // item index and not by their place on screen.
  if (CXTPReportColumn* qty = m_pGrid->GetColumns()->Find(4)) qty->SetCaption(TradeString(grouped ? kStrColGroupQty : kStrColFillQty));
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(5))
    price->SetCaption(TradeString(grouped ? kStrColGroupPrice : kStrColFillPrice));
  m_pGrid->Populate();
  m_bar.ShowTotals({{TradeString(kStrTotalBought), BrevAmountText(m_totals.bought)},
                    {TradeString(kStrTotalSold), BrevAmountText(m_totals.sold)},
                    {TradeString(kStrTotalDifference), BrevAmountText(m_totals.Difference())}});
  LayoutBar();
  return TRUE;
}

// ---- Today's futures and options orders ----

CBrevTFXQueryOrderRec::CBrevTFXQueryOrderRec(COrder* pOrder, CViewBrevTFXQueryOrder* pView) : m_pView(pView) {
  // The order of the AddItem calls is the numbering of kFutOrderColumns. The cells are blank until
  // OnVirtualRow fills them, and cell 17 is the link cell, which its underlining there relies on.
  // The unique_ptr keeps the order until SetOrder takes it.
  std::unique_ptr<COrder> owned(pOrder);
  AddItem(new CLombKeyedTextItem(FALSE, ""));  // 0
  auto* buttons = new CPtrArray;
  // Cancel, change of quantity and change of price, by their pictures in the grids' strip.
  buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton), kCancelPicture));
  buttons->Add(MakeCellButton(6902, TradeString(kStrModifyButton), kChangePicture));
  buttons->Add(MakeCellButton(6903, TradeString(kStrModifyPrice), kChangePricePicture));
  AddItem(new CLombButtonsItem(buttons));                                          // 1
  for (int i = 2; i <= 4; ++i) AddItem(new CXTPReportRecordItemText(CString()));    // 2-4
  AddItem(new CReportRecordItemProdID(CString(), CString()));                       // 5
  for (int i = 6; i <= 7; ++i) AddItem(new CXTPReportRecordItemText(CString()));    // 6, 7
  for (int i = 8; i <= 13; ++i) AddItem(new CReportRecordItemNumber(0.0, -1, "", "", 0));  // 8-13
  AddItem(new CXTPReportRecordItemText(CString()));                                 // 14
  for (int i = 15; i <= 16; ++i) AddItem(new CReportRecordItemNumber(0.0, -1, "", "", 0));  // 15, 16
  AddItem(new CBrevVirtualLinkText(pView != nullptr ? pView->GetSafeHwnd() : nullptr));  // 17
  for (int i = 18; i <= 19; ++i) AddItem(new CXTPReportRecordItemText(CString()));  // 18, 19
  SetOrder(owned.release());
}

void CBrevTFXQueryOrderRec::OnVirtualRow(int nIndex) {
  m_nShownRow = nIndex;
  COrder* order = GetOrder();
  const YorvP_RECORD* answer = m_pView != nullptr ? m_pView->AnswerOfRow(nIndex) : nullptr;
  const BOOL shown = order != nullptr && answer != nullptr && m_pView->BuildOrderFromRow(nIndex, order);
  // 0 is an order's first row and 1 the row of its second leg. Tick, buttons and link belong to
  // the first row alone, so one order cannot be acted on from two places.
  const int sub = shown ? m_pView->SubRowOf(nIndex) : 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    CXTPReportRecordItem* cell = GetItem(i);
    if (cell == nullptr) continue;
    if (i == 0) {
      // The order's tick is on its first row alone, and only one the service would still cancel
      // can be ticked.
      const BOOL cancellable = shown && sub == 0 && CViewBrevTFXQueryOrder::OrderCellButtonApplies(*order, 0);
      // The second leg's row has no box at all, while an order that cannot be cancelled has one
      // that cannot be ticked.
      cell->HasCheckbox(sub == 0);
      cell->SetEditable(cancellable);
      cell->SetChecked(cancellable && m_pView->IsRowChecked(nIndex));
      continue;
    }
    if (auto* buttons = dynamic_cast<CLombButtonsItem*>(cell)) {
      for (int b = 0; b < buttons->GetButtonCount(); ++b)
        if (CellButtonInfo* button = buttons->GetButton(b))
          button->bEnabled = shown && sub == 0 && CViewBrevTFXQueryOrder::OrderCellButtonApplies(*order, b);
      continue;
    }
    // For the second leg GetCellText gives text for columns 5 to 8 alone; the others come back
    // empty.
    const CString caption = shown ? CViewBrevTFXQueryOrder::GetCellText(*order, *answer, i, sub) : CString();
    cell->SetCaption(caption);
    // A number cell without a caption would show its value: it shows nothing.
    if (auto* number = dynamic_cast<CReportRecordItemNumber*>(cell)) number->SetBlankWhenZero(caption.IsEmpty());
    // Black or the link's red is set first, as the cell still has the colour of the row before.
    // For the side column the call below may then colour it.
    cell->SetTextColor(shown ? CViewBrevTFXQueryOrder::GetCellColor(*order, i, sub) : RGB(0, 0, 0));
    // The row's leg's side in its colour where the service colours sides.
    if (shown && i == 8) ApplySideTextColor(cell, order, sub == 1);
    if (i == CViewBrevTFXQueryOrder::kStatusItem) {
      const BOOL linked = shown && sub == 0 && CBrevOrdersView::HasReplyLink(*order);
      // Clears the link left by the row drawn before; this cell serves all rows.
      cell->RemoveHyperlinks();
      if (linked) cell->AddHyperlink(new CXTPReportHyperlink(0, 9));
      if (auto* link = dynamic_cast<CRecordItemVirtualText*>(cell)) link->SetUnderline(linked);
    }
  }
}

CString CBrevTFXQueryOrderRec::GetViewCellText(IRowDataView*, int nRow, int nColumn) {
  // Fills the shared record for nRow and leaves it so; the next draw of a different row fills it
  // again.
  OnVirtualRow(nRow);
  CXTPReportRecordItem* cell = GetItem(nColumn);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString();
}

void CBrevTFXQueryOrderRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                           XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pDrawArgs != nullptr && pDrawArgs->pRow != nullptr && pDrawArgs->pRow->GetIndex() != m_nShownRow)
    OnVirtualRow(pDrawArgs->pRow->GetIndex());
  if (GetOrder() != nullptr) CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
}

int CBrevTFXQueryOrderRec::GetBandPosition(CXTPReportRow* pRow) {
  // Both rows of a two-legged order give the same number, so they are banded as one order.
  return pRow != nullptr && m_pView != nullptr ? m_pView->GetRowColorGroup(pRow->GetIndex()) : -1;
}

// As in the stock view, the map leads to CViewStockOrders, so messages handled in the shared
// layers need their own entries here.
BEGIN_MESSAGE_MAP(CViewBrevTFXQueryOrder, CViewStockOrders)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_LOMB_HEADER_CLICK, OnSortColumn)
ON_BN_CLICKED(750, OnSelectMenu)
ON_BN_CLICKED(752, OnBuys)
ON_BN_CLICKED(753, OnSells)
ON_BN_CLICKED(745, OnExport)
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
END_MESSAGE_MAP()

CViewBrevTFXQueryOrder::CViewBrevTFXQueryOrder() : CBrevOrdersView(2, kStatusItem) {
  // Futures records carry the order number in field 3 and the account in field 1. MergeNoticeOrder
  // and MergeOrderRecord compare by these, so wrong numbers would add a known order as a new one.
  m_nNumberField = 3;
  m_nAccountField = 1;
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrEdTitleFutOrders));
}

// The data are the codes BrevFutKindAccepts is given. One list serves OnCreate and
// OnInitialUpdate, so both fill the combo alike.
const std::vector<CBrevFilterBar::Item>& CViewBrevTFXQueryOrder::KindItems() {
  static const std::vector<CBrevFilterBar::Item> items = {
      {kStrKindAll, 7}, {kStrKindFutures, 5}, {kStrKindFutCombo, 10}, {kStrKindOptions, 6}, {kStrKindOptCombo, 8}};
  return items;
}

// These codes are not the stock view's: done is 2 and failed 4 here, while there done is 3 and
// failed 2.
const std::vector<CBrevFilterBar::Item>& CViewBrevTFXQueryOrder::StatusItems() {
  static const std::vector<CBrevFilterBar::Item> items = {
      {kStrStatusAll, 0}, {kStrStatusFutOpen, 1}, {kStrStatusDone, 2}, {kStrStatusCancelled, 3}, {kStrStatusFailed, 4}};
  return items;
}

void CViewBrevTFXQueryOrder::OnInitialUpdate() {
  CBrevOrdersView::OnInitialUpdate();
  // Filling again keeps the chosen kind by its position, whereas the status goes back to all.
  if (m_bar.m_kind.GetSafeHwnd() != nullptr) CBrevFilterBar::Fill(m_bar.m_kind, KindItems());
  if (m_bar.m_second.GetSafeHwnd() != nullptr) {
    CBrevFilterBar::Fill(m_bar.m_second, StatusItems());
    m_bar.SelectSecond(0);
  }
  Refilter();
}

void CViewBrevTFXQueryOrder::SetTradeType(DWORD) {
  // Futures and options orders only.
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrEdTitleFutOrders));
}

int CViewBrevTFXQueryOrder::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockOrders::OnCreate(lpcs) == -1) return -1;
  MakeSelectButton();
  // No symbol box here, so the bar ends after the two combos. The returned x gives the export
  // button its first place.
  const int x = CreateBar(754, KindItems(), StatusItems(), false);
  if (x < 0) return -1;
  // The export picture (94, its light grey see-through) with its tip; RecalcTitleLayout keeps it
  // at the title row's right end.
  if (!m_export.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, CRect(x, 2, x + 26, 28), this, 745)) return -1;
  m_export.SetDisplayStyle(2, FALSE);
  m_export.SetBitmap(94, 24, 24, 0, RGB(192, 192, 192));
  // A tip that cannot be made does not stop the view, unlike the button and the note.
  if (m_exportTip.Create(this)) m_exportTip.AddWindowTool(&m_export, TradeString(57890));
  // The note stands in the title row, empty until a notice cannot be shown.
  CRect title;
  m_titleLabel.GetWindowRect(&title);
  ScreenToClient(&title);
  if (!m_note.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(title.right + 5, title.top, title.right + 5, title.bottom), this, 666))
    return -1;
  m_note.SetColors(RGB(255, 0, 0), 0);
  m_note.ApplyFont(FALSE);
  // Earlier calls left the export button out, as it had no window yet; this one puts it at the
  // right end.
  RecalcTitleLayout(0);
  return 0;
}

// The note is created with no width. Here it is measured for its text and set 5 pixels right of
// the title as the title stands now.
void CViewBrevTFXQueryOrder::ShowIncompleteNote() {
  if (m_note.GetSafeHwnd() == nullptr || m_titleLabel.GetSafeHwnd() == nullptr) return;
  const CString text = TradeString(kStrIncompleteNote);
  CRect title, note;
  m_titleLabel.GetWindowRect(&title);
  ScreenToClient(&title);
  m_note.GetWindowRect(&note);
  ScreenToClient(&note);
  m_note.MoveWindow(title.right + 5, note.top, m_note.MeasureText(text), note.Height());
  m_note.SetText(text);
}

// Differs from the stock view when the order cannot be merged: the notice is not passed to the
// base but answered with the note. That covers a notice that comes before the first answer too.
BOOL CViewBrevTFXQueryOrder::OnMatchReport(const YorvNotifyRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  auto text = [](const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); };
  if (MergeNoticeOrder(text(pRecord->Account, sizeof pRecord->Account), text(pRecord->OrderNo, sizeof pRecord->OrderNo)))
    return TRUE;
  // The rows shown stay; the note says they may lack the notice's order.
  ShowIncompleteNote();
  return TRUE;
}

void CViewBrevTFXQueryOrder::RecalcTitleLayout(int nMode) {
  // The base moves the title row's controls first; the test against the query button below needs
  // their new places.
  CBrevOrdersView::RecalcTitleLayout(nMode);
  if (m_export.GetSafeHwnd() == nullptr) return;
  CRect view, button;
  GetClientRect(&view);
  m_export.GetWindowRect(&button);
  ScreenToClient(&button);
  // Three pixels from the right edge: a view 800 wide and a button 26 wide give 771. When that is
  // not above 0 the button is hidden and left where it is.
  const int x = view.right - button.Width() - 3;
  if (x <= 0) {
    m_export.ShowWindow(SW_HIDE);
    return;
  }
  m_export.ShowWindow(SW_SHOW);
  auto rightOf = [this](CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.right;
  };
  // The button gives way to the query button.
  if (m_queryButton.GetSafeHwnd() != nullptr && rightOf(m_queryButton) + 3 > x) m_export.ShowWindow(SW_HIDE);
  // The button is moved even when hidden, so it is in place once there is room again.
  m_export.MoveWindow(x, button.top, button.Width(), button.Height());
}

// Leaves out items 0 and 1, the check box and the buttons. Column 11, hidden in the grid, is
// exported.
std::vector<int> CViewBrevTFXQueryOrder::GetCsvColumns() {
  std::vector<int> columns;
  for (const ReportColumnDef& c : kFutOrderColumns)
    if (c.nItemIndex >= 2) columns.push_back(c.nItemIndex);
  return columns;
}

void CViewBrevTFXQueryOrder::GetCellText(CString& out, int nRow, int nItemIndex) {
  // Gives the export a cell's text without touching the grid's record. A row that has no order
  // gives a single space, not an empty text.
  COrder order;
  const YorvP_RECORD* answer = AnswerOfRow(nRow);
  out = answer != nullptr && BuildOrderFromRow(nRow, &order) ? GetCellText(order, *answer, nItemIndex, SubRowOf(nRow)) : CString(" ");
}

void CViewBrevTFXQueryOrder::OnExport() { ExportRecordsToCsv(GetCsvColumns(), -1); }

void CViewBrevTFXQueryOrder::OnDestroy() {
  // As in the stock view, the record that points to this view goes while the grid window still
  // exists.
  ClearRows();
  CBrevOrdersView::OnDestroy();
}

void CViewBrevTFXQueryOrder::BuildColumns() { Build(m_pGrid, kFutOrderColumns); }

BOOL CViewBrevTFXQueryOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // Without a kind there is nothing to show the answer by.
  if (m_bar.KindItem() < 0) return FALSE;
  // Asks without a parameter, so unlike the stock lists it names no date. When the request cannot
  // be made the note stays.
  if (!YorvPRequest_TFXQueryAll(pObject, ppRequest, nullptr)) return FALSE;
  // The user's own query shows every order again: the note goes.
  if (IsUserQuery() && m_note.GetSafeHwnd() != nullptr) m_note.SetText(CString());
  return TRUE;
}

int CViewBrevTFXQueryOrder::AddRows(ITSResult* pResult) {
  // The count KeepAnswer returns is that of the grid's records, and this grid holds one record for
  // all rows. The display rows are the number shown, second legs included.
  KeepAnswer(pResult, YorvPResult_TFXQueryAll);
  return GetDisplayCount();
}

// The same bit as in the stock records, but in field 28.
BOOL CViewBrevTFXQueryOrder::RowCancellable(const YorvP_RECORD& rec) { return (std::atoi(rec.Field(28).GetString()) & 1) != 0; }

// A record that does not import counts as having one leg.
BOOL CViewBrevTFXQueryOrder::RowHasTwoLegs(const YorvP_RECORD& rec) {
  COrder order;
  return order.ImportQueryFutOptData(&rec) && rowcells::TwoLegs(order);
}

// m_display is already in sorted order, so the sort list is not consulted here. BuildDisplayRows
// therefore has to run after each change to m_stored or m_sortList.
int CViewBrevTFXQueryOrder::StoredIndexOf(int nRow) const {
  return nRow >= 0 && nRow < GetDisplayCount() ? m_display[static_cast<size_t>(nRow)].nStored : -1;
}

// -1 for a row out of range, which is neither a first nor a second leg's row.
int CViewBrevTFXQueryOrder::SubRowOf(int nRow) const {
  return nRow >= 0 && nRow < GetDisplayCount() ? m_display[static_cast<size_t>(nRow)].nSubRow : -1;
}

const YorvP_RECORD* CViewBrevTFXQueryOrder::AnswerOfRow(int nRow) const {
  const int stored = StoredIndexOf(nRow);
  if (stored < 0 || stored >= GetStoredCount()) return nullptr;
  const size_t answer = m_stored[static_cast<size_t>(stored)].nAnswer;
  return answer < m_records.size() ? &m_records[answer] : nullptr;
}

// Written to pOut on success alone. Every value comes from the record, so a replaced record shows
// at the next draw.
BOOL CViewBrevTFXQueryOrder::BuildOrderFromRow(int nRow, COrder* pOut) {
  const YorvP_RECORD* rec = AnswerOfRow(nRow);
  COrder order;
  if (rec == nullptr || pOut == nullptr || !order.ImportQueryFutOptData(rec)) return FALSE;
  FillOrderAccount(&order);
  // Prices take one decimal for deal type 2 and none for the others, in place of what the import
  // gave.
  order.PriceDecimals = order.DealType == 2 ? 1 : 0;
  // An "M" in field 11 makes it a market order; with a price of 0 GetCellText then names the
  // market instead of showing a number.
  if (rec->Field(11) == "M") order.PT = 4;
  if (!rec->Field(24).IsEmpty()) order.Price2 = std::atof(rec->Field(24).GetString());
  order.NoteText = rec->Field(30);  // the answer's message
  // The contracts the order no longer offers: ordered less what is left of it after cancels.
  order.CancelVol = std::max(0, order.Vol - order.RemainVol - order.MatchVol);
  *pOut = order;
  return TRUE;
}

// Ordered 10, working 4 and filled 3 leave 7 after cancels, so columns 10 to 13 show 10, 4, 3 and
// 3. An untouched order of 10 shows 10, 10, "--" and "--", as cancelled and filled counts of 0 are
// not written.
CString CViewBrevTFXQueryOrder::GetCellText(const COrder& o, const YorvP_RECORD& answer, int nColumn, int nSubRow) {
  const BOOL second = nSubRow == 1;
  // A second row names only its leg.
  if (second && (nColumn < 5 || nColumn > 8)) return CString();
  // What is left of the order after cancels, its fills included.
  const int remaining = o.RemainVol + o.MatchVol;
  CString text;
  auto count = [&](int value, bool shown) {
    if (!shown) return CString("--");
    CString n;
    n.Format("%d", value);
    return n;
  };
  switch (nColumn) {
    case 2: return o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI;
    case 3: return o.OrderNo.IsEmpty() ? o.OID : o.OrderNo;
    case 4: return TradeString(rowcells::TwoLegs(o) ? kStrFutComboOrder : kStrFutSingleOrder);
    case 5: return second ? rowcells::LegSymbol(o) : o.FormatSymbolString(0);
    case 6:
    case 7: {
      // Name and strike come from the leg the row stands for; the deal type is the order's and
      // serves both.
      const BrevTFXInfo info = second ? BrevContractInfo(o.ProdID2, o.ProdName2, o.DealType)
                                      : BrevContractInfo(o.ProdID, o.ProdName, o.DealType);
      return nColumn == 6 ? info.name : info.strike;
    }
    case 8: return GetSideText(second ? o.SecondBS() : o.BS);
    case 9:
      // A market text replaces the number only at price 0 with type 4 or 24. Any other order shows
      // its price, 0 included.
      if (o.Price == 0 && o.PT == 4) return TradeString(kStrPriceMarket);
      if (o.Price == 0 && o.PT == 24) return TradeString(kStrPriceRangeMarket);
      text.Format(MakeDecimalFormat(o.PriceDecimals).GetString(), o.Price);
      return text;
    case 10: return count(o.Vol, true);
    case 11: return count(remaining - o.MatchVol, remaining - o.MatchVol >= 0);
    case 12: return count(o.Vol - remaining, o.Vol - remaining > 0);
    case 13: return count(o.MatchVol, o.MatchVol > 0);
    case 14: return BrevMillisTimeText(o.OrderTime, std::atoi(answer.Field(14).GetString()), "%Y/%m/%d %H:%M:%S");
    case 15: {
      // The offset codes with a text are 0, 1 and 3; any other leaves the cell empty.
      const UINT offset = o.Offset == 0 ? 37276 : o.Offset == 1 ? 37277 : o.Offset == 3 ? 37278 : 0;
      return offset != 0 ? TradeString(offset) : CString();
    }
    case 16: return GetCondText(o.Cond);
    case kStatusItem: return o.StatusText;
    case 18: return GetPriceTypeText(&o);
    case 19: return o.NoteText == "0" ? CString() : o.NoteText;
    default: return CString();
  }
}

COLORREF CViewBrevTFXQueryOrder::GetCellColor(const COrder& o, int nColumn, int nSubRow) {
  if (nColumn == kStatusItem && nSubRow == 0 && HasReplyLink(o)) return RGB(255, 0, 0);
  return RGB(0, 0, 0);
}

// The price button goes by its flag alone; the stock view's further conditions on trade kind and
// price type do not apply here.
BOOL CViewBrevTFXQueryOrder::OrderCellButtonApplies(const COrder& order, int nButton) {
  switch (nButton) {
    case 0: return (order.Flags & ORDER_FLAG_CANCELLABLE) != 0;
    case 1: return (order.Flags & ORDER_FLAG_MODIFIABLE) != 0;
    case 2: return (order.Flags & ORDER_FLAG_PRICE_MODIFIABLE) != 0;
    default: return FALSE;
  }
}

// Numbers the orders in the sequence shown, so neighbours get neighbouring numbers: unsorted it is
// the stored index, sorted the place in the sort list. With a sort list of stored rows 2 and 0,
// order 2 is in group 0 and order 0 in group 1.
int CViewBrevTFXQueryOrder::GetRowColorGroup(int nRow) const {
  const int stored = StoredIndexOf(nRow);
  if (stored < 0 || m_sortList.empty()) return stored;
  for (size_t i = 0; i < m_sortList.size(); ++i)
    if (m_sortList[i].nStored == stored) return static_cast<int>(i);
  return -1;
}

BOOL CViewBrevTFXQueryOrder::IsRowChecked(int nRow) {
  const int stored = StoredIndexOf(nRow);
  // Both rows of an order share one stored tick; it is reported for the first row alone.
  return stored >= 0 && SubRowOf(nRow) == 0 && m_stored[static_cast<size_t>(stored)].bChecked;
}

void CViewBrevTFXQueryOrder::ToggleRowCheck(int nRow) {
  const int stored = StoredIndexOf(nRow);
  const YorvP_RECORD* rec = AnswerOfRow(nRow);
  // A second leg's row is refused, as it has no box of its own.
  if (stored < 0 || SubRowOf(nRow) != 0 || rec == nullptr || !RowCancellable(*rec)) return;
  m_stored[static_cast<size_t>(stored)].bChecked = !m_stored[static_cast<size_t>(stored)].bChecked;
}

void CViewBrevTFXQueryOrder::GetRowOrder(std::any& out, int nRow) {
  out.reset();
  COrder order;
  if (!BuildOrderFromRow(nRow, &order)) return;
  order.RowIndex = nRow;
  // An order's commands are its first row's: a second row holds no order to act on.
  out = CRowOrderEntry{SubRowOf(nRow) == 0 ? 0 : 1, order};
}

BOOL CViewBrevTFXQueryOrder::IsLinkCell(int nItemIndex, int nRow) {
  COrder order;
  // The same conditions as the underlining in OnVirtualRow, worked out from the row's record
  // because the cell may show another row.
  return nItemIndex == kStatusItem && SubRowOf(nRow) == 0 && BuildOrderFromRow(nRow, &order) && HasReplyLink(order);
}

void CViewBrevTFXQueryOrder::CheckRows(BOOL bCheck) {
  for (StoredRow& row : m_stored)
    if (row.nAnswer < m_records.size() && RowCancellable(m_records[row.nAnswer])) row.bChecked = bCheck;
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

void CViewBrevTFXQueryOrder::CheckSide(BOOL bBuy) {
  for (StoredRow& row : m_stored) {
    if (row.nAnswer >= m_records.size() || !RowCancellable(m_records[row.nAnswer])) continue;
    // The side is taken from the imported order, not straight from a field. A record that does not
    // import is unticked.
    COrder order;
    // A combination goes by its first leg's side, as its first row shows it.
    row.bChecked = order.ImportQueryFutOptData(&m_records[row.nAnswer]) && order.BS == (bBuy ? 'B' : 'S');
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

// Cases exist for the columns that sort; the others give every row the same empty key. Counts sort
// as whole numbers of contracts, without the "--" GetCellText may show.
BrevSortKey CViewBrevTFXQueryOrder::SortKeyOf(const COrder& o, int nColumn) {
  const int remaining = o.RemainVol + o.MatchVol;
  switch (nColumn) {
    case 3: return TextKey(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo);
    case 5: return TextKey(o.FormatSymbolString(0));
    // A two-legged order sorts by its second leg's side, a single one by its own.
    case 8: return WholeKey(BrevSortKey::kSide, rowcells::TwoLegs(o) ? o.SecondBS() : o.BS);
    case 9: return NumberKey(o.Price);
    case 10: return WholeKey(BrevSortKey::kCode, o.Vol);
    case 11: return WholeKey(BrevSortKey::kCode, remaining - o.MatchVol);
    case 12: return WholeKey(BrevSortKey::kCode, o.Vol - remaining);
    case 13: return WholeKey(BrevSortKey::kCode, o.MatchVol);
    // Seconds and milliseconds in one number: 5 seconds and 250 milliseconds give 5250.
    case 14: return NumberKey(static_cast<double>(o.StampTime) * 1000.0 + o.StampMs);
    case 15: return WholeKey(BrevSortKey::kCode, o.Offset);
    case 16: return WholeKey(BrevSortKey::kCode, o.Cond);
    case kStatusItem: return TextKey(o.StatusText);
    default: return BrevSortKey();
  }
}

LRESULT CViewBrevTFXQueryOrder::OnSortColumn(WPARAM wParam, LPARAM) {
  auto* col = reinterpret_cast<CXTPReportColumn*>(wParam);
  if (col == nullptr || m_pGrid->GetColumns()->IndexOf(col) < 0) return 1;
  // A click on the check box column ticks all or none in turn. Other sortable columns are only
  // noted here, and SortRows orders the rows when the grid's notice follows.
  if (col->GetItemIndex() == GetCheckColumnIndex()) {
    CheckRows(m_bCheckAllNext);
    m_bCheckAllNext = !m_bCheckAllNext;
    return 1;
  }
  if (!col->IsSortable()) return 1;
  const int item = col->GetItemIndex();
  m_nSortColumn = item >= 0 && item <= 19 ? item : -1;
  return 1;
}

// Lists the rows as the grid shows them, from the sort list when there is one and else in stored
// order. Stored orders 0, 1 and 2, of which 1 has two legs, give four rows: 0, 1, 1 again as
// sub-row 1, then 2. Sorting moves whole orders, so the legs stay together.
void CViewBrevTFXQueryOrder::BuildDisplayRows() {
  m_display.clear();
  auto add = [&](int stored) {
    m_display.push_back({0, stored});
    const size_t answer = m_stored[static_cast<size_t>(stored)].nAnswer;
    if (answer < m_records.size() && RowHasTwoLegs(m_records[answer])) m_display.push_back({1, stored});
  };
  if (!m_sortList.empty()) {
    for (const SortEntry& e : m_sortList) add(e.nStored);
  } else {
    for (int i = 0; i < GetStoredCount(); ++i) add(i);
  }
}

void CViewBrevTFXQueryOrder::SortRows(int nDirection) {
  // With direction 0 the list stays empty and the rows below are built in stored order again.
  m_sortList.clear();
  if (nDirection != 0) {
    m_sortList.reserve(m_stored.size());
    for (size_t i = 0; i < m_stored.size(); ++i) {
      COrder order;
      if (m_stored[i].nAnswer >= m_records.size() || !order.ImportQueryFutOptData(&m_records[m_stored[i].nAnswer])) {
        // A row that does not import leaves the rows as they were.
        m_sortList.clear();
        return;
      }
      FillOrderAccount(&order);
      // The first value is the index in m_stored, which is what BuildDisplayRows and
      // GetRowColorGroup look up. This view has no second key.
      m_sortList.push_back({static_cast<int>(i), SortKeyOf(order, m_nSortColumn), BrevSortKey()});
    }
    // Equal keys compare false in either direction, as std::sort demands; orders with the same key
    // may end up in any sequence.
    std::sort(m_sortList.begin(), m_sortList.end(), [nDirection](const SortEntry& a, const SortEntry& b) {
      const int r = CompareBrevSortKeys(a.key1, b.key1);
      return nDirection > 0 ? r < 0 : r > 0;
    });
  }
  // The display rows have to be rebuilt before ShowRows, which takes its row count from them.
  BuildDisplayRows();
  ShowRows();
  // The symbol column gives way when the sorted rows do not fit.
  const std::pair<int, int> symbol(5, 60);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->AutoFitColumns(TRUE, &symbol);
}

int CViewBrevTFXQueryOrder::MapCommandToAuthOption(UINT nCommand) const {
  // The futures orders know no option for 6918: it goes as it is.
  return nCommand == 6918 ? static_cast<int>(nCommand) : CBrevOrdersView::MapCommandToAuthOption(nCommand);
}

BOOL CViewBrevTFXQueryOrder::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (TakeOneRecordNotify(m_pGrid, lParam, pResult, [this](int d) { SortRows(d); }, [this](int r) { ToggleRowCheck(r); }))
    return TRUE;
  return CBrevOrdersView::OnNotify(wParam, lParam, pResult);
}

void CViewBrevTFXQueryOrder::ClearRows() {
  // All three lists go together, as sort and display rows are indices into m_stored. The records
  // are kept for the next Refilter.
  m_sortList.clear();
  m_display.clear();
  m_stored.clear();
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr && m_pGrid->GetRecords() != nullptr) {
    m_pGrid->SetVirtualMode(nullptr, 0);
    m_pGrid->Populate();
  }
}

void CViewBrevTFXQueryOrder::ClearGrid(CLombReportCtrl* pGrid) {
  // The one record owns its order: it goes with the rows.
  if (pGrid == m_pGrid) ClearRows();
  CBrevOrdersView::ClearGrid(pGrid);
}

void CViewBrevTFXQueryOrder::ShowRows() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  // Counts display rows, so a two-legged order takes two. The fresh record starts with an empty
  // order that OnVirtualRow fills.
  const int count = GetDisplayCount();
  m_pGrid->SetVirtualMode(count > 0 ? new CBrevTFXQueryOrderRec(new COrder, this) : nullptr, count);
  m_pGrid->Populate();
  AutoSizeColumns(TRUE);
}

BOOL CViewBrevTFXQueryOrder::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearRows();
  // Every order starts unticked and in the answer's order; a sort applies again at the next
  // header click.
  const int kind = m_bar.KindItem(), status = m_bar.SecondItem();
  // An order is stored when kind and status accept it and it imports, so the later imports in
  // SortRows start from records that have imported once.
  for (size_t i = 0; i < m_records.size(); ++i) {
    COrder order;
    if (BrevFutKindAccepts(kind, m_records[i]) && BrevFutStatusAccepts(status, m_records[i]) &&
        order.ImportQueryFutOptData(&m_records[i]))
      m_stored.push_back({FALSE, i});
  }
  // Merged orders are in the rows now; a refresh still pending would only repeat the work.
  m_bDirty = FALSE;
  BuildDisplayRows();
  ShowRows();
  return TRUE;
}

BOOL CViewBrevTFXQueryOrder::MergeOrderRecord(const YorvP_RECORD& rec) {
  const CString number = rec.Field(m_nNumberField);
  for (YorvP_RECORD& kept : m_records)
    if (!number.IsEmpty() && kept.Field(m_nNumberField) == number && kept.Field(m_nAccountField) == rec.Field(m_nAccountField)) {
      // The record is replaced in place, so stored rows and ticks stay valid.
      kept = rec;
      m_bDirty = TRUE;
      // An order the status filter no longer shows: the whole list is asked again.
      if (!BrevFutStatusAccepts(m_bar.SecondItem(), rec)) PostMessage(WM_TRADE_REQUERY, 0, 0);
      return FALSE;
    }
  // A new order joins the answer and stands first whatever its status, when its kind is shown.
  m_records.push_back(rec);
  // The record was appended so that the indices held in m_stored keep their meaning; the stored
  // row inserted in front brings the order to the top.
  COrder order;
  if (BrevFutKindAccepts(m_bar.KindItem(), rec) && order.ImportQueryFutOptData(&rec)) {
    m_stored.insert(m_stored.begin(), {FALSE, m_records.size() - 1});
    // The sort's places are the stored rows': it applies again at the refresh.
    m_sortList.clear();
    // Inserting in front moved every stored index up by one, so the display rows must be made anew
    // at once and not wait for the timer.
    BuildDisplayRows();
  }
  m_bDirty = TRUE;
  return TRUE;
}

BOOL CViewBrevTFXQueryOrder::OnRefreshTimer() {
  // Gathers the merges since the last tick into one refresh. A tick without changes does nothing.
  if (!m_bDirty) return TRUE;
  m_bDirty = FALSE;
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return TRUE;
  // Puts the grid into virtual mode with the new row count before the sort notice, which is passed
  // over outside that mode. This view has no totals to bring up to date.
  ShowRows();
  m_pGrid->SetTopRow(0);
  // The current sort applies to the merged rows.
  m_pGrid->SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
  return TRUE;
}

