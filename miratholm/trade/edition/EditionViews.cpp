#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/grid/TradeColors.h"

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

IMPLEMENT_DYNAMIC(CBrevStockQueryOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CBrevStockQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CBrevTFXQueryOrderRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevStockQueryOrder, CViewStockOrders)
IMPLEMENT_DYNCREATE(CViewBrevStockQueryMatch, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewBrevTFXQueryOrder, CViewStockOrders)
IMPLEMENT_DYNAMIC(CBrevStockHoldingRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevStockHolding, CViewStockQuery)
IMPLEMENT_DYNAMIC(CBrevTFXQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevTFXMatchOrder, CViewStockQuery)
IMPLEMENT_DYNAMIC(CBrevFutOptTFXQueryOIRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevFutOptTFXQueryOI, CViewStockQuery)

namespace {

enum : UINT {
  kStrColCheck = 61000,
  kStrColButtons = 61001,
  kStrColStatus = 61212,
  kStrColOrderNo = 61004,
  kStrColAccount = 61020,
  kStrColKind = 61005,
  kStrColSymbol = 62068,
  kStrColSide = 61213,
  kStrColCond = 61040,
  kStrColPrice = 62063,
  kStrColOrdered = 61103,
  kStrColWorking = 62064,
  kStrColFilled = 61101,
  kStrColTime = 61003,
  kStrColMessage = 62066,
  kStrKindAll = 61071,
  kStrKindCash = 62012,
  kStrKindAfterHours = 61078,
  kStrKindBlock = 38083,
  kStrKindOddLot = 38084,
  kStrKindEmerging = 58190,
  kStrStatusAll = 37285,
  kStrStatusOpen = 37286,
  kStrStatusFailed = 41412,
  kStrStatusDone = 41415,
  kStrEdTitleOrders = 37299,
  kStrTotalOrdered = 61244,
  kStrTotalFilled = 61245,
  kStrTotalBought = 61241,
  kStrTotalSold = 61242,
  kStrTotalDifference = 61243,
  kStrModeGrouped = 61210,
  kStrModeEach = 61080,
  kStrEdTitleFills = 37297,
  kStrColFillQty = 61013,
  kStrColFillPrice = 61033,
  kStrColFillAmount = 61019,
  kStrColFillTime = 61017,
  kStrColGroupPrice = 61111,
  kStrColGroupQty = 61096,
  kStrNothingCollected = 37462,
  kStrTradeCash = 62067,
  kStrTradeOddLot = 38082,
  kStrTradeAfterHours = 37147,
  kStrTradeEmerging = 37199,
  kStrTradeBlock = 38080,
  kStrColFutSymbol = 61034,
  kStrColFutSide = 61022,
  kStrColContracts = 61035,
  kStrColFutOrdered = 62202,
  kStrColContractName = 62168,
  kStrColStrike = 62167,
  kStrColCancelled = 61102,
  kStrColOffset = 61038,
  kStrColFutStatus = 62203,
  kStrColFutPriceType = 62204,
  kStrKindFutures = 61183,
  kStrKindOptions = 61184,
  kStrKindFutCombo = 61185,
  kStrKindOptCombo = 61186,
  kStrStatusFutOpen = 41417,
  kStrStatusCancelled = 41418,
  kStrEdTitleFutOrders = 62205,
  kStrPriceButton = 62207,
  kStrNoPrice = 39118,
};

constexpr UINT kTotalsListId = 1205;
constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
#define ECOL(item, caption, width, align, sortable) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, false, true, true }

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

const ReportColumnDef kFillColumns[] = {
    ECOL(0, kStrColOrderNo, 180, kCenter, true),   ECOL(1, kStrColAccount, 180, kCenter, true),
    ECOL(2, kStrColSymbol, 180, kCenter, true),    ECOL(3, kStrColSide, 180, kCenter, true),
    ECOL(4, kStrColFillQty, 180, kRight, true),    ECOL(5, kStrColFillPrice, 180, kRight, true),
    ECOL(6, kStrColFillAmount, 180, kRight, true), ECOL(7, kStrColFillTime, 180, kCenter, true),
};

const ReportColumnDef kFutOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, false, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColButtons, 114, -1, false, kCenter, false, true, false},
    ECOL(2, kStrColAccount, 80, kCenter, true),     ECOL(3, kStrColOrderNo, 70, kCenter, true),
    ECOL(4, kStrColKind, 60, kCenter, true),        ECOL(5, kStrColFutSymbol, 130, kCenter, true),
    ECOL(6, kStrColContractName, 70, kCenter, true), ECOL(7, kStrColStrike, 70, kCenter, true),
    ECOL(8, kStrColFutSide, 50, kCenter, true),     ECOL(9, kStrColPrice, 70, kRight, true),
    ECOL(10, kStrColFutOrdered, 60, kRight, true),
    // The contracts still working; kept for the export and the sort, not shown.
    {RUNTIME_CLASS(CLombReportCol), 11, kStrColFutOrdered, 70, -1, true, kRight, false, false, true},
    ECOL(12, kStrColCancelled, 70, kRight, true),
    ECOL(13, kStrColContracts, 60, kRight, true),   ECOL(14, kStrColTime, 90, kCenter, true),
    ECOL(15, kStrColOffset, 50, kCenter, true),     ECOL(16, kStrColCond, 50, kCenter, true),
    ECOL(17, kStrColFutStatus, 80, kCenter, true),  ECOL(18, kStrColFutPriceType, 60, kCenter, true),
    ECOL(19, kStrColMessage, 120, kCenter, true),
};
#undef ECOL

template <size_t N>
void Build(CLombReportCtrl* grid, const ReportColumnDef (&rows)[N]) {
  BuildReportColumns(grid, rows, static_cast<int>(N));
}

std::vector<YorvP_RECORD> CopyRecords(ITSResult* result, BOOL (*fn)(ITSResult*, CPtrArray*)) {
  std::vector<YorvP_RECORD> out;
  CPtrArray records;
  if (result == nullptr || !fn(result, &records)) return out;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i))) out.push_back(*rec);
  return out;
}

CString TradeCodeText(int tt) {
  switch (tt) {
    case 0: return TradeString(kStrTradeCash);
    case 1: return TradeString(kStrTradeOddLot);
    case 2: return TradeString(kStrTradeAfterHours);
    case 9: return TradeString(kStrTradeEmerging);
    case 11: return TradeString(kStrTradeBlock);
    default: return CString();
  }
}

// Odd lots and block trades name their kind with the side; the others their credit kind.
CString StockSideText(const COrder& o) {
  if (o.TT == 1 || o.TT == 11) return TradeCodeText(o.TT) + (o.BS == 'B' || o.BS == 'S' ? GetSideText(o.BS) : TradeString(kStrNoSide));
  return FormatOTString(o.OT) + GetSideText(o.BS);
}

CString TimeText(std::time_t t, const char* format) {
  if (t <= 0) return CString();
  return COleDateTime(t).Format(format);
}

void ShowMillis(CXTPReportRecord* rec, int item, const YorvP_RECORD& answer, int clockField, const char* format) {
  const COrder* order = rec != nullptr ? static_cast<CStockTradeRec*>(rec)->GetOrder() : nullptr;
  CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(item) : nullptr;
  if (order == nullptr || cell == nullptr) return;
  cell->SetCaption(BrevMillisTimeText(order->OrderTime, std::atoi(answer.Field(clockField).GetString()), format));
}

CXTPReportRecordItem* TimeCell(std::time_t t, const char* format) {
  auto* cell = new CReportRecordItemNumber(static_cast<double>(std::max<std::time_t>(t, 0)), -1, "", "", 0);
  cell->SetCaption(TimeText(t, format));
  return cell;
}

CReportRecordItemNumber* QtyCell(int qty, int unit, const CString& suffix) {
  return new CReportRecordItemNumber(qty / std::max(1, unit), -1, suffix, "", 0);
}

CReportRecordItemNumber* PriceCell(const COrder& o, double price) {
  if (price == 0) return new CReportRecordItemNumber(GetPriceTypeText(&o), -1, "", "", 0);
  return new CReportRecordItemNumber(price, MakeDecimalFormat(o.PriceDecimals < 0 ? 2 : o.PriceDecimals).GetString(), -1, "",
                                     "", 0);
}

// Where an unpriced order stands among the prices when sorted: below every price, a cash or
// odd-lot order by its price type (1-3, then the others), an after-hours order with the
// others, any other trade kind last.
int UnpricedSortCode(const COrder& o) {
  if (o.TT < 0) return -5;
  if (o.TT == 0 || o.TT == 1) return o.PT >= 1 && o.PT <= 3 ? -o.PT : -4;
  return o.TT == 2 ? -4 : -5;
}

// A text cell that sorts by two whole-number keys in turn (the row's codes, not its words).
class CBrevKeyedTextItem : public CLombBaseRecItemText {
 public:
  CBrevKeyedTextItem(const CString& text, int key1, int key2) : CLombBaseRecItemText(text), m_key1(key1), m_key2(key2) {}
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

// The row buttons of an order, each as the service allows: cancel, change of quantity and,
// where the order's kind and price type let it, change of price.
CPtrArray* AllowedActionButtons(const COrder& o, bool priceChange) {
  auto* buttons = new CPtrArray;
  if (o.Flags & ORDER_FLAG_CANCELLABLE) buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton)));
  if (o.Flags & ORDER_FLAG_MODIFIABLE) buttons->Add(MakeCellButton(6902, TradeString(kStrModifyButton)));
  if (priceChange && (o.Flags & ORDER_FLAG_PRICE_MODIFIABLE)) buttons->Add(MakeCellButton(6903, TradeString(kStrPriceButton)));
  return buttons;
}

// The text of an unpriced stock order's price: a cash or odd-lot order names its price type, an
// after-hours order the deal price, any other kind shows none.
CString StockZeroPriceText(const COrder& o) {
  UINT id = kStrNoPrice;
  if (o.TT == 0 || o.TT == 1) {
    if (o.PT >= 1 && o.PT <= 4) id = kStrPriceRef + static_cast<UINT>(o.PT - 1);
  } else if (o.TT == 2) {
    id = kStrPriceAtDeal;
  }
  return TradeString(id);
}

// The first two cells of an order row: its check box (only a working order's can be ticked)
// and its row buttons.
void AddOrderActionCells(CXTPReportRecord* rec, CPtrArray* buttons, BOOL checkable) {
  auto* check = new CLombKeyedTextItem(FALSE, "");
  check->SetEditable(checkable);
  rec->AddItem(check);
  rec->AddItem(new CLombButtonsItem(buttons));
}

void CheckRowsBySide(CLombReportCtrl* grid, BOOL bBuy) {
  CXTPReportRecords* records = grid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    CXTPReportRecordItem* check = rec != nullptr ? rec->GetItem(0) : nullptr;
    if (rec == nullptr || rec->GetOrder() == nullptr || check == nullptr || !check->IsEditable()) continue;
    grid->SetRecordCheck(rec, 0, rec->GetOrder()->BS == (bBuy ? 'B' : 'S'));
  }
  grid->Populate();
}

// Of the grid buttons only the buy and sell marks move the rows' checks by side here.
int ConfirmOrderChange(CViewStockOrders* view, UINT nCommand, std::vector<COrder>& orders) {
  if (nCommand != 6901 && nCommand != 6902 && nCommand != 6903) return 6;
  if (orders.empty()) {
    CViewTitleBase::ShowViewMessage(view, TradeString(kStrNothingCollected), MB_ICONEXCLAMATION);
    return 10;
  }
  if (nCommand == 6901) {
    orders.erase(std::remove_if(orders.begin(), orders.end(), [](const COrder& o) { return o.RemainVol <= 0; }),
                 orders.end());
    return orders.empty() ? 6 : 7;
  }
  if (orders.size() != 1 || orders[0].RemainVol <= 0) return 9;
  return view->RunModifyDialog(orders[0]) == IDOK ? 7 : 3;
}

}  // namespace

// ---- The filter bar ----

void CBrevFilterBar::Fill(CComboBox& combo, const std::vector<Item>& items) {
  const int previous = combo.GetCurSel();
  combo.ResetContent();
  for (const Item& item : items) {
    const int i = combo.AddString(TradeString(item.nText));
    combo.SetItemData(i, static_cast<DWORD_PTR>(item.nData));
  }
  combo.SetCurSel(previous >= 0 && previous < combo.GetCount() ? previous : 0);
}

int CBrevFilterBar::Create(CWnd* pView, int x, const std::vector<Item>& first, const std::vector<Item>& second,
                           bool bSymbol) {
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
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
  if (!m_totals.Create(WS_CHILD | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | WS_BORDER, CRect(0, 0, 0, 0), pView,
                       kTotalsListId))
    return -1;
  m_totals.SetExtendedStyle(0x421);
  m_totals.SetFont(font, FALSE);
  for (int i = 0; i < 6; ++i) m_totals.InsertColumn(i, "", i % 2 ? LVCFMT_RIGHT : LVCFMT_CENTER, 110);
  return x;
}

void CBrevFilterBar::FillStockKinds(const ITradeViewHost* pHost) {
  if (m_kind.GetSafeHwnd() == nullptr) return;
  std::vector<Item> items = {
      {kStrKindAll, 4}, {kStrKindCash, 0}, {kStrKindAfterHours, 2}, {kStrKindBlock, 11}, {kStrKindOddLot, 1}};
  CDealMgr* deal = DealMgr();
  if (deal != nullptr && (deal->GetSupportTrade(nullptr) & 0x20) != 0) items.push_back({kStrKindEmerging, 9});
  Fill(m_kind, items);
  const int kind = pHost != nullptr ? pHost->GetServiceKind() : -1;
  if (kind == 5) m_kind.SetCurSel(3);
  if (kind == 11) m_kind.SetCurSel(items.size() > 5 ? 5 : 0);
}

int CBrevFilterBar::KindItem() const {
  const int sel = m_kind.GetSafeHwnd() != nullptr ? m_kind.GetCurSel() : -1;
  return sel < 0 ? -1 : static_cast<int>(m_kind.GetItemData(sel));
}

int CBrevFilterBar::SecondItem() const {
  const int sel = m_second.GetSafeHwnd() != nullptr ? m_second.GetCurSel() : -1;
  return sel < 0 ? 0 : static_cast<int>(m_second.GetItemData(sel));
}

void CBrevFilterBar::SelectSecond(int nIndex) {
  if (m_second.GetSafeHwnd() != nullptr) m_second.SetCurSel(nIndex);
}

CString CBrevFilterBar::SymbolText() {
  CString text;
  if (m_symbol.GetSafeHwnd() != nullptr) m_symbol.GetWindowText(text);
  text.Trim();
  // A code typed with its name ("2330 台積電" or "2330.TW") is matched by its code.
  const int cut = text.FindOneOf(" .");
  return cut > 0 ? text.Left(cut) : text;
}

void CBrevFilterBar::ShowTotals(const std::vector<std::pair<CString, CString>>& pairs) {
  if (m_totals.GetSafeHwnd() == nullptr) return;
  m_totals.DeleteAllItems();
  m_bTotalsShown = !pairs.empty();
  for (size_t i = 0; i < pairs.size() && i < 3; ++i) {
    const int col = static_cast<int>(i) * 2;
    if (col == 0) m_totals.InsertItem(0, pairs[i].first);
    else m_totals.SetItemText(0, col, pairs[i].first);
    m_totals.SetItemText(0, col + 1, pairs[i].second);
  }
}

void CBrevFilterBar::Layout(CWnd* pView, CWnd* pGrid, int nTop, int nBottomReserve) {
  if (pGrid == nullptr || pGrid->GetSafeHwnd() == nullptr) return;
  CRect rc;
  pView->GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  rc.top = nTop;
  rc.bottom -= nBottomReserve;
  if (m_bTotalsShown && m_totals.GetSafeHwnd() != nullptr) {
    const int h = std::min<int>(rc.Height() / 2, 26);
    m_totals.MoveWindow(rc.left, rc.bottom - h, std::min<int>(rc.Width(), 6 * 110 + 4), h);
    m_totals.ShowWindow(SW_SHOW);
    rc.bottom -= h;
  } else if (m_totals.GetSafeHwnd() != nullptr) {
    m_totals.ShowWindow(SW_HIDE);
  }
  pGrid->MoveWindow(rc.left, rc.top, rc.Width(), std::max<int>(0, rc.Height()));
}

// Moves the title bar's account and status labels right by the width of the added controls.
static void ShiftLabels(CWnd* view, CWnd* account, CWnd* status, int shift) {
  if (shift <= 0) return;
  for (CWnd* w : {account, status}) {
    CRect rc;
    w->GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    rc.OffsetRect(shift, 0);
    w->MoveWindow(rc);
  }
}

static int TitleRight(CWnd* view, UINT nLastId) {
  CRect rc;
  CWnd* last = view->GetDlgItem(nLastId);
  if (last == nullptr) return 462;
  last->GetWindowRect(&rc);
  view->ScreenToClient(&rc);
  return rc.right + 4;
}

// ---- The day views' shared work ----

template <class Base>
int CBrevDayView<Base>::KeepAnswer(ITSResult* pResult, BOOL (*pfnRecords)(ITSResult*, CPtrArray*)) {
  m_records = CopyRecords(pResult, pfnRecords);
  m_bHasAnswer = pResult != nullptr;
  Refilter();
  return this->m_pGrid->GetRecords()->GetCount();
}

template <class Base>
int CBrevDayView<Base>::CreateBar(UINT nLastId, const std::vector<CBrevFilterBar::Item>& first,
                                  const std::vector<CBrevFilterBar::Item>& second, bool bSymbol) {
  const int x = nLastId != 0 ? TitleRight(this, nLastId) : 462;
  const int end = m_bar.Create(this, x, first, second, bSymbol);
  if (end < 0) return -1;
  ShiftLabels(this, &this->m_accountLabel, &this->m_statusLabel, end - x);
  return end;
}

template <class Base>
void CBrevDayView<Base>::LayoutBar() {
  m_bar.Layout(this, this->m_pGrid, this->GetTitleHeight(), this->GetFooterWndHeight());
}

template <class Base>
void CBrevDayView<Base>::OnSize(UINT nType, int cx, int cy) {
  Base::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutBar();
}

template <class Base>
int CBrevDayView<Base>::UpdateDisplay() {
  const int rows = Base::UpdateDisplay();
  LayoutBar();
  return rows;
}

template class CBrevDayView<CViewStockOrders>;
template class CBrevDayView<CViewStockQuery>;

// ---- Today's orders ----

int CBrevOrdersView::UpdateDisplay() {
  const int rows = CBrevDayView::UpdateDisplay();
  // The account column counts only when the combo offers more than one account.
  ApplyColumnVisibility({{m_nAccountColumn, GetAccountCombo().GetCount() > 1}});
  return rows;
}

void CBrevOrdersView::CheckSide(BOOL bBuy) { CheckRowsBySide(m_pGrid, bBuy); }

int CBrevOrdersView::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) { return ConfirmOrderChange(this, nCommand, orders); }

int CBrevOrdersView::MapCommandToAuthOption(UINT nCommand) const {
  switch (nCommand) {
    case 6901: return 1;
    case 6902: return 2;
    case 6903: return 12;
    default: return CViewStockOrders::MapCommandToAuthOption(nCommand);
  }
}

void CBrevOrdersView::MakeSelectButton() {
  CRect select, batch;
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
  if (m_select.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, select, this, 750))
    m_select.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  m_gridButtons[4].MoveWindow(select.right + 4, batch.top, batch.Width(), batch.Height());
}

BOOL CBrevOrdersView::RunSelectCommand(UINT nCommand) {
  switch (nCommand) {
    case kSelectBuys: CheckSide(TRUE); return TRUE;
    case kSelectSells: CheckSide(FALSE); return TRUE;
    case kSelectAll: CheckAll(TRUE); return TRUE;
    case kSelectNone: CheckAll(FALSE); return TRUE;
    default: return FALSE;
  }
}

UINT CBrevOrdersView::TrackSelectMenu(CMenu* pMenu, CPoint point) {
  return static_cast<UINT>(pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x,
                                                 point.y, this));
}

void CBrevOrdersView::OnSelectMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (UINT id : {UINT(kSelectBuys), UINT(kSelectSells), UINT(kSelectAll), UINT(kSelectNone)})
    menu.AppendMenu(MF_STRING, id, TradeString(id));
  CRect rc;
  m_select.GetWindowRect(&rc);
  const UINT command = TrackSelectMenu(&menu, CPoint(rc.left, rc.bottom));
  menu.DestroyMenu();
  RunSelectCommand(command);
}

void BrevMarkReplyLink(CXTPReportRecordItem* pCell) {
  pCell->SetTextColor(RGB(255, 0, 0));
  pCell->AddHyperlink(new CXTPReportHyperlink(0, 9));
}

BOOL CBrevOrdersView::HasReplyLink(const COrder& order) { return !order.OrderNo.IsEmpty(); }

BOOL CBrevOrdersView::IsLinkCell(int nItemIndex, int nRow) {
  if (nItemIndex != m_nLinkItem || m_pGrid == nullptr) return FALSE;
  CXTPReportRows* rows = m_pGrid->GetRows();
  CXTPReportRow* row = rows != nullptr && nRow >= 0 && nRow < rows->GetCount() ? rows->GetAt(nRow) : nullptr;
  const auto* rec = row != nullptr ? dynamic_cast<CStockTradeRec*>(row->GetRecord()) : nullptr;
  // The rows made the link where the order has one (a second leg's row has none).
  CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(m_nLinkItem) : nullptr;
  return cell != nullptr && cell->GetHyperlinksCount() > 0 && rec->GetOrder() != nullptr;
}

void CBrevOrdersView::OpenReplyDetail(const COrder& order) {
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
      const auto* rec = dynamic_cast<const CStockTradeRec*>(nm->pRow->GetRecord());
      OpenReplyDetail(*rec->GetOrder());
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CBrevDayView<CViewStockOrders>::OnNotify(wParam, lParam, pResult);
}


BOOL CBrevOrdersView::MergeOrderRecord(const YorvP_RECORD& rec) {
  const CString number = rec.Field(m_nNumberField);
  for (YorvP_RECORD& kept : m_records)
    if (!number.IsEmpty() && kept.Field(m_nNumberField) == number && kept.Field(m_nAccountField) == rec.Field(m_nAccountField)) {
      kept = rec;
      return FALSE;
    }
  m_records.insert(m_records.begin(), rec);
  return TRUE;
}

BOOL CBrevOrdersView::MergeNoticeOrder(const CString& strAccount, const CString& strOrderNo) {
  CDealMgr* deal = DealMgr();
  const TradeAccount* account = FindAccount(strAccount);
  if (!m_bHasAnswer || strOrderNo.IsEmpty() || deal == nullptr || account == nullptr) return FALSE;
  ITSObject* ts = deal->GetTSObject(deal->GetActServiceTSID());
  if (ts == nullptr) return FALSE;
  YorvP_ACCOUNT_INFO block{};
  std::vector<YorvP_RECORD> rows;
  const BOOL answered =
      deal->BuildRequestAccInfo(ts, &block, account->strId, account->strKey, '5') && AskOneOrder(ts, &block, strOrderNo, &rows);
  std::memset(&block, 0, sizeof block);  // the block holds the password
  ts->Release();
  BOOL merged = FALSE;
  for (const YorvP_RECORD& rec : rows)
    if (answered && rec.Field(m_nNumberField) == strOrderNo) {
      MergeOrderRecord(rec);
      merged = TRUE;
    }
  if (!merged) return FALSE;
  // The rows again, each checked one still checked.
  std::set<CString> checked;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    if (rec != nullptr && rec->GetOrder() != nullptr && rec->GetItem(0) != nullptr && rec->GetItem(0)->IsChecked())
      checked.insert(rec->GetOrder()->OrderNo + "|" + rec->GetOrder()->AccDeal);
  }
  Refilter();
  records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    CXTPReportRecordItem* check = rec != nullptr ? rec->GetItem(0) : nullptr;
    if (check != nullptr && check->IsEditable() && rec->GetOrder() != nullptr &&
        checked.count(rec->GetOrder()->OrderNo + "|" + rec->GetOrder()->AccDeal) != 0)
      m_pGrid->SetRecordCheck(rec, 0, TRUE);
  }
  m_pGrid->Populate();
  return TRUE;
}

BOOL CBrevOrdersView::OnMatchReport(const YorvNotifyRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  auto text = [](const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); };
  if (MergeNoticeOrder(text(pRecord->Account, sizeof pRecord->Account), text(pRecord->OrderNo, sizeof pRecord->OrderNo)))
    return TRUE;
  return CBrevDayView<CViewStockOrders>::OnMatchReport(pRecord);
}

BOOL CViewBrevStockQueryOrder::AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                           const CString& strOrderNo, std::vector<YorvP_RECORD>* pRows) {
  YorvP_QUERYORDERNO_INFO info{};
  info.Flag = 1;
  YorvCopyField(info.OrderNo, sizeof info.OrderNo, strOrderNo);
  ITSResult* result = nullptr;
  const BOOL answered = YorvPGet_QueryOrderMatch2(pObject, pAccount, &info, &result);
  if (answered) *pRows = CopyRecords(result, YorvPResult_QueryAll);
  if (result != nullptr) result->Release();
  return answered;
}

BOOL CViewBrevTFXQueryOrder::AskOneOrder(ITSObject* pObject, const YorvP_ACCOUNT_INFO* pAccount,
                                         const CString& strOrderNo, std::vector<YorvP_RECORD>* pRows) {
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

CBrevStockQueryOrderRec::CBrevStockQueryOrderRec(COrder* pOrder, CPtrArray* pButtons, BOOL bCheckable) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  const int unit = std::max(1, o.GetVolUnit());
  const CString suffix = rowcells::QueryUnitText(o, TRUE);
  AddOrderActionCells(this, pButtons, bCheckable);                               // 0, 1
  AddItem(new CXTPReportRecordItemText(o.StatusText));                            // 2
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));  // 3
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 4
  AddItem(new CBrevKeyedTextItem(TradeCodeText(o.TT), o.TT, 0));                  // 5
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 6
  // The side sorts by its code, one side's orders by their credit type.
  auto* side = new CBrevKeyedTextItem(StockSideText(o), o.BS, o.OT);
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                  // 7
  AddItem(new CXTPReportRecordItemText(GetCondText(o.Cond)));                     // 8
  CReportRecordItemNumber* price = PriceCell(o, o.Price);
  if (o.Price <= 0) {
    price->SetCaption(StockZeroPriceText(o));
    price->SetValue(UnpricedSortCode(o));
  }
  AddItem(price);                                                                 // 9
  // Each count with its unit's text; odd-lot shares sort as thousandths of a lot among the lots.
  for (int qty : {o.Vol, o.RemainVol, o.MatchVol}) {                              // 10, 11, 12
    CReportRecordItemNumber* cell = QtyCell(qty, unit, CString());
    CString shown;
    shown.Format("%d%s", qty / unit, suffix.GetString());
    cell->SetCaption(shown);
    if (o.TT == 1) cell->SetValue(qty / unit * 0.001);
    AddItem(cell);
  }
  AddItem(TimeCell(o.OrderTime, "%H:%M:%S"));                                     // 13
  auto* note = new CXTPReportRecordItemText(o.NoteText == "0" ? CString() : o.NoteText);
  if (CBrevOrdersView::HasReplyLink(o)) BrevMarkReplyLink(note);
  AddItem(note);                                                                  // 14
  SetOrder(owned.release());
}

BEGIN_MESSAGE_MAP(CViewBrevStockQueryOrder, CViewStockOrders)
ON_WM_CREATE()
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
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
  if (CViewStockOrders::OnCreate(lpcs) == -1) return -1;
  MakeSelectButton();
  return CreateBar(754, {{kStrKindAll, 4}, {kStrKindCash, 0}, {kStrKindAfterHours, 2}, {kStrKindBlock, 11}, {kStrKindOddLot, 1}},
                   {{kStrStatusAll, 0}, {kStrStatusOpen, 1}, {kStrStatusFailed, 2}, {kStrStatusDone, 3}}, true) < 0
             ? -1
             : 0;
}

void CViewBrevStockQueryOrder::BuildColumns() { Build(m_pGrid, kOrderColumns); }

std::optional<BOOL> CViewBrevStockQueryOrder::CondColumnShown(const ITradeViewHost* pHost, BOOL bSimulated) {
  if (pHost == nullptr) return std::nullopt;
  return pHost->GetServiceKind() != 11 && !bSimulated;
}

void CViewBrevStockQueryOrder::OnInitialUpdate() {
  CBrevOrdersView::OnInitialUpdate();
  m_bar.FillStockKinds(GetViewHost());
  Refilter();
}

int CViewBrevStockQueryOrder::UpdateDisplay() {
  const int rows = CBrevOrdersView::UpdateDisplay();
  CDealMgr* deal = DealMgr();
  if (const std::optional<BOOL> shown = CondColumnShown(GetViewHost(), deal != nullptr && deal->IsTradeSimType(0)))
    ApplyColumnVisibility({{8, *shown}});
  return rows;
}

BOOL CViewBrevStockQueryOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  param->AddText("0");  // every order of the day
  const BOOL ok = YorvPRequest_QueryAll(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevStockQueryOrder::AddRows(ITSResult* pResult) {
  const int shown = KeepAnswer(pResult, YorvPResult_QueryAll);
  // The user's own answer: the other stock views of the desktop ask again.
  if (pResult != nullptr && IsUserQuery()) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return shown;
}

LRESULT CViewBrevStockQueryOrder::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 1;
  SetUserQuery(FALSE);
  OnRequery(0, 0);
  return 1;
}

void CViewBrevStockQueryOrder::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

BOOL CViewBrevStockQueryOrder::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  const int kind = m_bar.KindItem(), status = m_bar.SecondItem();
  const CString symbol = m_bar.SymbolText();
  for (const YorvP_RECORD& rec : m_records) {
    const int tt = std::atoi(rec.Field(1).GetString());
    if (!BrevKindAccepts(kind, tt) || !BrevOrderStatusAccepts(status, rec)) continue;
    if (!symbol.IsEmpty() && rec.Field(2) != symbol) continue;
    auto order = std::make_unique<COrder>();
    if (!order->ImportQueryResData(&rec)) continue;
    FillOrderAccount(order.get());
    // Stock prices in two decimals unless the service gives its own.
    if (order->PriceDecimals < 0) order->PriceDecimals = 2;
    if (!rec.Field(24).IsEmpty()) order->Price2 = std::atof(rec.Field(24).GetString());
    // A market order's price cannot change, nor can an odd lot's, an after-hours or a block trade's.
    const bool priceChange = order->TT != 1 && order->TT != 2 && order->TT != 11 && order->PT != 4;
    CPtrArray* buttons = AllowedActionButtons(*order, priceChange);
    // Only an order the service would still cancel can be ticked for the batch cancel.
    const BOOL checkable = (order->Flags & ORDER_FLAG_CANCELLABLE) != 0;
    auto* row = new CBrevStockQueryOrderRec(order.release(), buttons, checkable);
    ShowMillis(row, 13, rec, 14, "%H:%M:%S");
    m_pGrid->AddRecord(row);
  }
  m_pGrid->Populate();
  m_totals = ComputeBrevOrderTotals(m_records, kind, status, symbol);
  m_bar.ShowTotals({{TradeString(kStrTotalOrdered), BrevAmountText(m_totals.ordered)},
                    {TradeString(kStrTotalFilled), BrevAmountText(m_totals.filled)}});
  LayoutBar();
  return TRUE;
}

// ---- Today's stock fills ----

CBrevStockQueryMatchRec::CBrevStockQueryMatchRec(COrder* pOrder, double dAmount) {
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
  auto* amount = new CReportRecordItemNumber(dAmount, -1, "", "", 0);
  amount->SetCaption(dAmount > 0 ? BrevAmountText(dAmount) : CString("--"));
  AddItem(amount);                                    // 6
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
  return YorvPRequest_QueryMatch(pObject, ppRequest, nullptr);
}

int CViewBrevStockQueryMatch::AddRows(ITSResult* pResult) { return KeepAnswer(pResult, YorvPResult_QueryMatch); }

LRESULT CViewBrevStockQueryMatch::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 1;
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
  const CString symbol = m_bar.SymbolText();
  std::vector<YorvP_RECORD> shown;
  for (const YorvP_RECORD& rec : m_records)
    if (symbol.IsEmpty() || rec.Field(2) == symbol) shown.push_back(rec);
  const bool grouped = IsGrouped();
  for (const BrevFillRow& row : BuildBrevFillRows(shown, m_bar.KindItem(), grouped, &m_totals)) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportMatchResData(&row.rec)) continue;
    FillOrderAccount(order.get());
    order->MatchVol = row.qty;
    order->Price = row.Price();
    order->PriceDecimals = 2;
    auto* rec = new CBrevStockQueryMatchRec(order.release(), row.amount);
    ShowMillis(rec, 7, row.rec, 10, "%Y/%m/%d %H:%M:%S");
    m_pGrid->AddRecord(rec);
  }
  // One order's fills together name no single fill: no order number, the price their average.
  ApplyColumnVisibility({{0, !grouped}, {1, GetAccountCombo().GetCount() > 1}});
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

CBrevTFXQueryOrderRec::CBrevTFXQueryOrderRec(COrder* pOrder, CPtrArray* pButtons, BOOL bCheckable) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  AddOrderActionCells(this, pButtons, bCheckable);                               // 0, 1
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 2
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));  // 3
  // Spreads by their legs' market: 3 two options, 6 two futures.
  const UINT kind = o.DealType == 2   ? kStrKindOptions
                    : o.DealType == 3 ? kStrKindOptCombo
                    : o.DealType == 6 ? kStrKindFutCombo
                                      : kStrKindFutures;
  AddItem(new CReportRecordTypeSortItem(TradeString(kind)));                      // 4
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 5
  const BrevTFXInfo info = BrevContractInfo(o.ProdID, o.ProdName, o.DealType);
  AddItem(new CXTPReportRecordItemText(info.name));                               // 6
  AddItem(new CXTPReportRecordItemText(info.strike));                             // 7
  // A spread's row is its first leg; the second leg has a row of its own under it.
  auto* side = new CReportRecordTypeSortItem(GetSideText(o.BS));
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                  // 8
  AddItem(PriceCell(o, o.Price));                                                 // 9
  // Ordered, still working (kept hidden), cancelled and filled ("--" at none).
  AddItem(new CReportRecordItemNumber(o.Vol, -1, "", "", 0));                      // 10
  AddItem(new CReportRecordItemNumber(std::max(0, o.RemainVol), -1, "", "", 0));  // 11
  auto* cancelled = new CReportRecordItemNumber(o.CancelVol, -1, "", "", 0);
  if (o.CancelVol < 1) cancelled->SetCaption("--");
  AddItem(cancelled);                                                             // 12
  auto* filled = new CReportRecordItemNumber(o.MatchVol, -1, "", "", 0);
  if (o.MatchVol < 1) filled->SetCaption("--");
  AddItem(filled);                                                                // 13
  AddItem(TimeCell(o.OrderTime, "%H:%M:%S"));                                     // 14
  const UINT offset = o.Offset == 0 ? 37276 : o.Offset == 1 ? 37277 : o.Offset == 3 ? 37278 : 0;
  AddItem(new CXTPReportRecordItemText(offset != 0 ? TradeString(offset) : CString()));  // 15
  AddItem(new CXTPReportRecordItemText(GetCondText(o.Cond)));                     // 16
  auto* status = new CXTPReportRecordItemText(o.StatusText);
  if (CBrevOrdersView::HasReplyLink(o)) BrevMarkReplyLink(status);
  AddItem(status);                                                                // 17
  AddItem(new CXTPReportRecordItemText(GetPriceTypeText(&o)));                    // 18
  AddItem(new CXTPReportRecordItemText(o.NoteText == "0" ? CString() : o.NoteText));  // 19
  COrder* order = owned.release();
  SetOrder(order);
  if (!rowcells::TwoLegs(*order)) return;
  // The second leg: its contract and side only; the order's figures are the first row's.
  auto* leg = new CBrevTFXQueryOrderRec;
  leg->AddItem(new CXTPReportRecordItem);                                          // 0
  leg->AddItem(new CXTPReportRecordItem);                                          // 1
  for (int i = 2; i <= 4; ++i) leg->AddItem(new CXTPReportRecordItemText(""));    // 2-4
  leg->AddItem(new CReportRecordItemProdID(rowcells::LegSymbol(*order), ""));     // 5
  const BrevTFXInfo legInfo = BrevContractInfo(order->ProdID2, order->ProdName2, order->DealType);
  leg->AddItem(new CXTPReportRecordItemText(legInfo.name));                       // 6
  leg->AddItem(new CXTPReportRecordItemText(legInfo.strike));                     // 7
  COrder legSide(*order);
  legSide.BS = order->SecondBS();
  auto* legSideCell = new CReportRecordTypeSortItem(GetSideText(legSide.BS));
  ApplySideTextColor(legSideCell, &legSide, FALSE);
  leg->AddItem(legSideCell);                                                      // 8
  for (int i = 9; i <= 19; ++i) leg->AddItem(new CXTPReportRecordItemText(""));   // 9-19
  leg->SetBorrowedOrder(order);
  GetChilds()->Add(leg);
}

BEGIN_MESSAGE_MAP(CViewBrevTFXQueryOrder, CViewStockOrders)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(750, OnSelectMenu)
ON_BN_CLICKED(752, OnBuys)
ON_BN_CLICKED(753, OnSells)
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
END_MESSAGE_MAP()

CViewBrevTFXQueryOrder::CViewBrevTFXQueryOrder() : CBrevOrdersView(2, kStatusItem) {
  m_nNumberField = 3;
  m_nAccountField = 1;
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrEdTitleFutOrders));
}

void CViewBrevTFXQueryOrder::SetTradeType(DWORD) {
  // Futures and options orders only.
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrEdTitleFutOrders));
}

int CViewBrevTFXQueryOrder::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockOrders::OnCreate(lpcs) == -1) return -1;
  MakeSelectButton();
  return CreateBar(754, {{kStrKindAll, 8}, {kStrKindFutures, 5}, {kStrKindOptions, 6}, {kStrKindFutCombo, 7}, {kStrKindOptCombo, 10}},
                   {{kStrStatusAll, 0}, {kStrStatusFutOpen, 1}, {kStrStatusDone, 2}, {kStrStatusCancelled, 3}, {kStrStatusFailed, 4}},
                   false) < 0
             ? -1
             : 0;
}

void CViewBrevTFXQueryOrder::BuildColumns() { Build(m_pGrid, kFutOrderColumns); }

BOOL CViewBrevTFXQueryOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_TFXQueryAll(pObject, ppRequest, nullptr);
}

int CViewBrevTFXQueryOrder::AddRows(ITSResult* pResult) { return KeepAnswer(pResult, YorvPResult_TFXQueryAll); }

BOOL CViewBrevTFXQueryOrder::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  const int kind = m_bar.KindItem(), status = m_bar.SecondItem();
  for (const YorvP_RECORD& rec : m_records) {
    if (!BrevFutKindAccepts(kind, rec) || !BrevFutStatusAccepts(status, rec)) continue;
    auto order = std::make_unique<COrder>();
    if (!order->ImportQueryFutOptData(&rec)) continue;
    FillOrderAccount(order.get());
    order->PriceDecimals = order->DealType == 2 ? 1 : 0;
    if (rec.Field(11) == "M") order->PT = 4;
    if (!rec.Field(24).IsEmpty()) order->Price2 = std::atof(rec.Field(24).GetString());
    // The contracts the order no longer offers: ordered less what is left of it after cancels.
    if (!rec.Field(18).IsEmpty()) order->CancelVol = std::max(0, order->Vol - std::atoi(rec.Field(18).GetString()));
    order->NoteText = rec.Field(30);  // the answer's message
    // The actions the service allows; a market order's price stays as it is.
    CPtrArray* buttons = AllowedActionButtons(*order, order->PT != 4);
    const BOOL checkable = (order->Flags & ORDER_FLAG_CANCELLABLE) != 0;
    auto* row = new CBrevTFXQueryOrderRec(order.release(), buttons, checkable);
    ShowMillis(row, 14, rec, 14, "%Y/%m/%d %H:%M:%S");
    m_pGrid->AddRecord(row);
  }
  m_pGrid->Populate();
  m_pGrid->ExpandAll();
  // The columns share the spare width; the account column gives way down to 60 first.
  const std::pair<int, int> account(2, 60);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->AutoFitColumns(TRUE, &account);
  return TRUE;
}

// ---- Holdings ----

namespace {

enum : UINT {
  kStrEdTitleHoldings = 62206,
  kStrColHoldPrice = 37537,
  kStrColDepository = 61314,
  kStrGroupCash = 61315,
  kStrGroupOdd = 61316,
  kStrColOpening = 61317,
  kStrColBalance = 61318,
  kStrColSellable = 61319,
  kStrColMarginSellable = 61320,
  kStrColShortCoverable = 61321,
  kStrGroupMargin = 61322,
  kStrGroupShort = 61323,
  kStrColOddOpening = 61346,
  kStrColOddBalance = 61347,
  kStrColBuy = 37544,
  kStrColSell = 37545,
  kStrColOrdered2 = 37546,
  kStrColFilled2 = 37547,
  kStrHoldValue = 37548,
  kStrColHoldSymbol = 61034,
};
constexpr int kCmdSellHolding = 6908;

// The holding's quantity slots of one group (0 cash, 1 margin, 2 short): the day's start, the
// position, working buys, bought, working sells, sold, sellable.
enum { kOpen = 0, kPosition = 1, kBuyOrdered = 2, kBought = 3, kSellOrdered = 4, kSold = 5, kSellable = 6 };
int Q(const COrder& o, int group, int slot) { return o.QtyAry[group * 7 + slot]; }

int Lots(const COrder& o, int shares) {
  const int unit = std::max(1, o.GetVolUnit());
  return (shares - shares % unit) / unit;
}
int Odd(const COrder& o, int shares) { return shares % std::max(1, o.GetVolUnit()); }

// A quantity cell, blank at zero unless bZeroShown; a link under its whole text when bLinked.
CXTPReportRecordItem* HoldCell(int value, bool bLinked = false, bool bZeroShown = false) {
  CXTPReportRecordItem* cell = value == 0 && !bZeroShown ? static_cast<CXTPReportRecordItem*>(new CXTPReportRecordItemText(""))
                                                        : new CReportRecordItemNumber(value, -1, "", "", 0);
  if (bLinked) cell->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, cell->GetCaption(nullptr).GetLength())));
  return cell;
}

// The header's node identifiers: leaves get their columns' positions when bound.
std::vector<TreeHeaderNode> HoldingHeaderNodes() {
  std::vector<TreeHeaderNode> nodes;
  int id = 100;
  auto group = [&](UINT caption, UINT first, UINT second, UINT last) {
    const int g = id++;
    nodes.push_back({g, caption, -1});
    nodes.push_back({id++, first, g});
    nodes.push_back({id++, second, g});
    for (UINT side : {UINT(kStrColBuy), UINT(kStrColSell)}) {
      const int s = id++;
      nodes.push_back({s, side, g});
      nodes.push_back({id++, kStrColOrdered2, s});
      nodes.push_back({id++, kStrColFilled2, s});
    }
    nodes.push_back({id++, last, g});
  };
  nodes.push_back({id++, kStrColHoldSymbol, -1});
  nodes.push_back({id++, kStrColHoldPrice, -1});
  group(kStrGroupCash, kStrColOpening, kStrColSellable, kStrColBalance);
  nodes.push_back({id++, kStrColDepository, -1});
  group(kStrGroupMargin, kStrColOpening, kStrColMarginSellable, kStrColBalance);
  group(kStrGroupShort, kStrColOpening, kStrColShortCoverable, kStrColBalance);
  group(kStrGroupOdd, kStrColOddOpening, kStrColSellable, kStrColOddBalance);
  return nodes;
}

}  // namespace

double BrevHoldingValue(const COrder& o, double p) {
  if (p <= 0) return 0;
  const int unit = std::max(1, o.GetVolUnit());
  // Without a cash balance the holding's other cash shares give its value; the margin
  // position's loan is not the holder's.
  const double cash = Q(o, 0, kPosition) > 0 ? double(Q(o, 0, kOpen) + Q(o, 0, kBought) - Q(o, 0, kSold)) * p
                                             : double(o.IntAmt[0]) * p;
  const double margin = double(Lots(o, Q(o, 1, kPosition))) * unit * p - o.Amt[0];
  const double shortValue = double(Lots(o, Q(o, 2, kPosition))) * unit * p;
  return cash + margin + shortValue;
}

CBrevStockHoldingRec::CBrevStockHoldingRec(COrder* pOrder, BOOL bDayTrade, BOOL bSellFirst) : m_bDayTrade(bDayTrade) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  const bool valid = o.IsValidSymbol() != FALSE;
  auto* symbol = new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID);
  if (valid) symbol->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, symbol->GetCaption(nullptr).GetLength())));
  AddItem(symbol);                                                               // 0
  auto* price = new CReportRecordItemNumber(o.RTPrice, "%.2f", -1, "", "", 0);
  if (valid) price->AddHyperlink(new CXTPReportHyperlink(0, 6));
  AddItem(price);                                                                // 1
  const int slots[7] = {kOpen, kSellable, kBuyOrdered, kBought, kSellOrdered, kSold, kPosition};
  const int marginBought = Q(o, 1, kBought), shortSold = Q(o, 2, kSold);
  for (int group = 0; group < 3; ++group) {
    for (int i = 0; i < 7; ++i) {
      const int item = 2 + group * 7 + (group > 0 ? 1 : 0) + i;
      bool linked = i == 0 && valid;
      if (item == 5) linked = bDayTrade && valid;
      if (item == 7) linked = bSellFirst && valid && o.DealType == 0 && Lots(o, Q(o, 0, kBuyOrdered)) < Lots(o, Q(o, 0, kSold));
      if (item == 13) linked = shortSold < marginBought;
      if (item == 22) linked = marginBought < shortSold;
      AddItem(HoldCell(Lots(o, Q(o, group, slots[i])), linked, i == 0 && !valid));  // 2-8, 10-16, 17-23
    }
    // The depository's shares, whole ones only.
    if (group == 0) AddItem(HoldCell(Lots(o, static_cast<int>(std::trunc(o.Amt[1])))));  // 9
  }
  // The odd-lot holding's shares; the lot-checked kind counts its odd shares with the cash
  // holding's of the same role.
  const bool lotChecked = o.DealType == 5;
  auto odd = [&](int slot) { return lotChecked ? Odd(o, Q(o, 3, slot) + Q(o, 0, slot)) : Q(o, 3, slot); };
  for (int i = 0; i < 6; ++i) AddItem(HoldCell(odd(slots[i]), i == 0 && valid, i == 0 && !valid));  // 24-29
  AddItem(HoldCell(odd(kOpen) - odd(kSold) + odd(kBought)));  // 30
  SetOrder(owned.release());
}

BEGIN_MESSAGE_MAP(CViewBrevStockHolding, CViewStockQuery)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
END_MESSAGE_MAP()

LRESULT CViewBrevStockHolding::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 0;
  SetUserQuery(FALSE);
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  if (m_queryButton.IsWindowEnabled() && OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 0;
}

void CViewBrevStockHolding::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

CViewBrevStockHolding::CViewBrevStockHolding() { SetTitleText(TradeString(kStrEdTitleHoldings)); }

int CViewBrevStockHolding::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // Only the totals line of the bar: the holdings have no filters.
  if (!m_bar.m_totals.Create(WS_CHILD | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | WS_BORDER, CRect(0, 0, 0, 0), this,
                             kTotalsListId))
    return -1;
  m_bar.m_totals.SetExtendedStyle(0x421);
  m_bar.m_totals.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  m_bar.m_totals.InsertColumn(0, "", LVCFMT_LEFT, 110);
  m_bar.m_totals.InsertColumn(1, "", LVCFMT_RIGHT, 110);
  // The stock manager tells the quotes of the held symbols.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewBrevStockHolding::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  ReleaseQuoteKeys();
  CViewStockQuery::OnDestroy();
}

void CViewBrevStockHolding::ReleaseQuoteKeys() {
  if (CStockMgr2* stocks = StockMgr())
    for (const CString& id : m_quoteIds) stocks->DelPoolStockKey(id);
  m_quoteIds.clear();
}

LRESULT CViewBrevStockHolding::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0') return 0;
  UpdateQuoteCells(symbol, 1);
  if (m_bHasTotal) {
    RecomputeTotal();
    UpdateDisplay();
  }
  return 0;
}

void CViewBrevStockHolding::RecomputeTotal() {
  m_dTotal = 0;
  CXTPReportRecords* records = m_pGrid != nullptr ? m_pGrid->GetRecords() : nullptr;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      m_dTotal += BrevHoldingValue(*row->GetOrder(), row->GetOrder()->RTPrice);
}

void CViewBrevStockHolding::OnSize(UINT nType, int cx, int cy) {
  CViewStockQuery::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) m_bar.Layout(this, m_pGrid, GetTitleHeight(), GetFooterWndHeight());
}

void CViewBrevStockHolding::BuildColumns() {
  std::vector<ReportColumnDef> rows;
  const int kRightAlign = DT_RIGHT | DT_VCENTER;
  rows.push_back({RUNTIME_CLASS(CLombReportCol), 0, kStrColHoldSymbol, 180, -1, true, DT_CENTER | DT_VCENTER, false, true, true});
  // The current price is carried for the value and the orders it loads, not shown at first.
  rows.push_back({RUNTIME_CLASS(CLombReportCol), 1, kStrColHoldPrice, 64, -1, true, kRightAlign, false, false, true});
  // Each column takes its leaf's caption; the header shows the kinds and sides above them.
  std::vector<UINT> leaves;
  for (const TreeHeaderNode& n : HoldingHeaderNodes()) {
    bool parent = false;
    for (const TreeHeaderNode& c : HoldingHeaderNodes()) parent = parent || c.parent == n.id;
    if (!parent) leaves.push_back(n.caption);
  }
  for (int item = 2; item <= 30; ++item)
    rows.push_back({RUNTIME_CLASS(CLombReportCol), item, leaves[static_cast<size_t>(item)], 60, -1, false, kRightAlign, false, true, true});
  BuildReportColumns(m_pGrid, rows.data(), static_cast<int>(rows.size()));
  HolmSetupTreeHeader(m_pGrid, HoldingHeaderNodes());
}

COrder CViewBrevStockHolding::OrderFromHolding(const COrder& held, int nItem, BOOL bDayTrade, double dCellValue) {
  const int unit = std::max(1, held.GetVolUnit());
  const int open = Q(held, 0, kOpen), bought = Q(held, 0, kBought), sellOrdered = Q(held, 0, kSellOrdered);
  const bool stock = held.DealType == 0, checked = held.DealType == 5;
  const int cell = dCellValue < 1 ? 0 : static_cast<int>(dCellValue);
  COrder o(held);
  int q = 0;
  char side = static_cast<char>(held.BS);
  int credit = held.OT;
  int shares = -1;  // the order's volume when set apart from q
  auto lots = [&](int n) { return Lots(held, n); };
  switch (nItem) {
    case 2:
    case 5:
      if (nItem == 2)
        q = bDayTrade ? (bought > sellOrdered ? lots(open) : lots(open + bought - sellOrdered)) : lots(open - sellOrdered);
      else
        q = open > sellOrdered ? lots(bought) : lots(open + bought - sellOrdered);
      q = std::max(0, q);
      if (stock) side = 'S', credit = 0, shares = q * unit;
      else if (checked) side = 'S', shares = q * unit * 1000;
      break;
    case 7:
      q = std::max(0, lots(Q(held, 0, kSold)) - lots(Q(held, 0, kBuyOrdered)));
      if (stock) side = 'B', credit = 0, shares = q * unit;
      break;
    case 10:
      q = std::max(0, lots(Q(held, 1, kOpen) - Q(held, 1, kSellOrdered)));
      if (stock) side = 'S', credit = 5, shares = q * unit;
      break;
    case 13:
      q = std::max(0, stock ? std::abs(Q(held, 1, kBought) - Q(held, 2, kSellOrdered)) : cell);
      if (stock) side = 'S', credit = 6;
      break;
    case 17:
      q = std::max(0, lots(Q(held, 2, kOpen) - Q(held, 2, kBuyOrdered)));
      if (stock) side = 'B', credit = 6, shares = q * unit;
      break;
    case 22:
      q = std::max(0, stock ? std::abs(Q(held, 1, kBuyOrdered) - Q(held, 2, kSold)) : cell);
      if (stock) side = 'B', credit = 5;
      break;
    case 24:
      q = std::max(0, Q(held, 3, kOpen) - Q(held, 3, kSellOrdered));
      if (stock) side = 'S', credit = 0, o.TT = 11;
      else if (checked) side = 'S';
      break;
    default:
      side = 'S';
      break;
  }
  o.OT = credit;
  o.BS = side;
  o.Vol = shares >= 0 ? shares : q;
  o.Price = held.RTPrice;
  return o;
}

BOOL CViewBrevStockHolding::HandToOrderForm(const COrder& order) { return HandOrderToOrderForm(this, order); }

BOOL CViewBrevStockHolding::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == static_cast<UINT>(XTP_NM_REPORT_HYPERLINK)) {
    const auto* rec = nm->pRow != nullptr ? dynamic_cast<CBrevStockHoldingRec*>(nm->pRow->GetRecord()) : nullptr;
    if (rec != nullptr && rec->GetOrder() != nullptr && nm->pItem != nullptr && nm->nHyperlink >= 0) {
      const auto* number = dynamic_cast<const CXTPReportRecordItemNumber*>(nm->pItem);
      HandToOrderForm(OrderFromHolding(*rec->GetOrder(), nm->pItem->GetIndex(), rec->IsDayTrade(),
                                       number != nullptr ? number->GetValue() : 0.0));
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  // A command cell's sell command (6908) offers the row's own holding as a sale at the current
  // price.
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton) {
    const auto* rec = nm->pRow != nullptr ? dynamic_cast<CBrevStockHoldingRec*>(nm->pRow->GetRecord()) : nullptr;
    if (nm->pt.x == kCmdSellHolding && rec != nullptr && rec->GetOrder() != nullptr) {
      COrder sale(*rec->GetOrder());
      sale.BS = 'S';
      sale.Price = sale.RTPrice;
      HandToOrderForm(sale);
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

BOOL CViewBrevStockHolding::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return BrevRequestHoldings(pObject, ppRequest, IsUserQuery());
}

int BrevTradeDate(int nAccountType) {
  CDealMgr* deal = DealMgr();
  int midnight = 0;
  std::time_t day = deal != nullptr && VornGetAccTDate(deal->GetActServiceTSID(), nAccountType, &midnight) && midnight > 0
                        ? static_cast<std::time_t>(midnight)
                        : std::time(nullptr);
  std::tm local{};
  localtime_r(&day, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

BOOL BrevRequestHoldings(ITSObject* pObject, ITSRequest** ppRequest, BOOL bUserQuery) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddInt(BrevTradeDate(1));
  param->AddInt(bUserQuery ? 0 : 1);
  const BOOL ok = YorvPRequest_QueryHolding(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevStockHolding::AddRows(ITSResult* pResult) {
  m_dTotal = 0;
  m_bHasTotal = false;
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_QueryHolding(pResult, &records)) return 0;
  int n = 0;
  CString symbols;
  ReleaseQuoteKeys();
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportStockHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    m_dTotal += BrevHoldingValue(*order, order->RTPrice);
    CDealMgr* deal = DealMgr();
    const TradeAccount* account = GetSelectedAccount();
    const int hedge = deal != nullptr && account != nullptr ? deal->CanHedge(order->ProdID, account->strId, 0) : 0;
    // The quotes' id of the symbol, which the price column follows.
    CString quoteId;
    if (COrderUtil::ConvertSymbol(order->ProdID, order->DealType, &quoteId, nullptr)) {
      symbols += quoteId + ",";
      m_quoteIds.push_back(quoteId);
    }
    m_pGrid->AddRecord(new CBrevStockHoldingRec(order.release(), hedge != 0, hedge == 1));
    ++n;
  }
  // The symbols' prices now into the rows, and the value at those prices.
  symbols.TrimRight(',');
  RefreshQuoteColumns(symbols, 1, 1);
  RecomputeTotal();
  m_bHasTotal = true;
  // The user's own answer: the other holdings views of the desktop ask again.
  if (IsUserQuery()) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return n;
}

int CViewBrevStockHolding::UpdateDisplay() {
  const int rows = CViewStockQuery::UpdateDisplay();
  WidenColumnsToContent();
  if (m_bHasTotal && rows > 0) m_bar.ShowTotals({{TradeString(kStrHoldValue), BrevAmountText(m_dTotal)}});
  else m_bar.ShowTotals({});
  m_bar.Layout(this, m_pGrid, GetTitleHeight(), GetFooterWndHeight());
  return rows;
}

// ---- Today's futures and options fills ----

namespace {

enum : UINT {
  kStrCloseButton = 37277,
  kStrExportButton = 57890,
  kStrEdTitleFutFills = 62291,
  kStrEdTitleOI = 62292,
  kStrOpenGain = 62295,
  kStrColTradeDate = 61060,
  kStrColFutFillPrice = 61018,
  kStrColFillOrderId = 62069,
  kStrColLegValue = 62063,
  kStrColLegPriceNow = 61105,
  kStrColRefPrice = 61105,
  kStrTotalBoughtQty = 62296,
  kStrTotalSoldQty = 62297,
  kStrColOrderId = 62069,
  kStrColListedPrice = 62034,
  kStrColLastPrice = 37929,
  kStrColOICheck = 37920,
  kStrColOISide = 37922,
  kStrColOISymbol = 37923,
  kStrColOIGain = 61214,
  kStrColOIMargin = 37930,
};

constexpr UINT kCmdClosePosition = 6904;
constexpr UINT kExportButtonId = 745;

// A position's gain, red when it is a loss.
CXTPReportRecordItem* GainCell(double gain) {
  auto* cell = new CReportRecordItemNumber(gain, -1, "", "", 0);
  cell->SetCaption(BrevAmountText(gain));
  if (gain < 0) cell->SetTextColor(RGB(255, 0, 0));
  return cell;
}

CXTPReportRecordItem* FutPriceCell(const COrder& o, double price) {
  const int decimals = o.DealType == 2 || o.DealType == 3 ? 1 : 0;
  return new CReportRecordItemNumber(price, MakeDecimalFormat(decimals).GetString(), -1, "", "", 0);
}

// A fill's price with the order's price decimals (and the one more an average carries); "--"
// for none.
CXTPReportRecordItem* FutFillPriceCell(const COrder& o, double price, int extraDecimals) {
  if (!(price > 0)) return new CReportRecordItemNumber(CString("--"), -1, "", "", 0);
  const int decimals = CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(o) + extraDecimals;
  return new CReportRecordItemNumber(price, MakeDecimalFormat(decimals).GetString(), -1, "", "", 0);
}

CXTPReportRecordItem* FutFillQtyCell(int qty) {
  if (qty <= 0) return new CReportRecordItemNumber(CString("--"), -1, "", "", 0);
  return new CReportRecordItemNumber(qty, -1, "", "", 0);
}

CString OffsetText(int offset) {
  const UINT id = offset == 0 ? 37276 : offset == 1 ? 37277 : offset == 3 ? 37278 : 0;
  return id != 0 ? TradeString(id) : CString();
}

// Every column starts 70 wide; the order id, the legs' values, the open/close and the legs'
// prices now are kept with the rows but not shown.
const ReportColumnDef kFutFillColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColAccount, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColFillOrderId, 70, -1, true, DT_CENTER | DT_VCENTER, false, false, true},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColOrderNo, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColFutSymbol, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColFutSide, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 5, kStrColLegValue, 70, -1, true, DT_RIGHT | DT_VCENTER, false, false, false},
    {RUNTIME_CLASS(CLombReportCol), 6, kStrColFutFillPrice, 70, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 7, kStrColContracts, 70, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 8, kStrColOffset, 70, -1, true, DT_CENTER | DT_VCENTER, false, false, true},
    {RUNTIME_CLASS(CLombReportCol), 9, kStrColFillTime, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 10, kStrColLegPriceNow, 70, -1, false, DT_RIGHT | DT_VCENTER, false, false, true},
};

// A leg's value (the trade API's per-leg amount of a fill) with the order's price decimals.
CXTPReportRecordItem* LegValueCell(const COrder& o, double value) {
  return new CReportRecordItemNumber(value, MakeDecimalFormat(o.PriceDecimals).GetString(), -1, "", "", 0);
}

const ReportColumnDef kOIColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColOICheck, 36, -1, false, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColButtons, 38, -1, false, kCenter, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColAccount, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColTradeDate, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColOrderId, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 5, kStrColOrderNo, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 6, kStrColOISide, 60, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 7, kStrColOISymbol, 180, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 8, kStrColContractName, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 9, kStrColStrike, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 10, kStrColFutFillPrice, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 11, kStrColContracts, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 12, kStrColContracts, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 13, kStrColRefPrice, 64, -1, true, kRight, false, false, true},
    {RUNTIME_CLASS(CLombReportCol), 14, kStrColListedPrice, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 15, kStrColOIGain, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 16, kStrColOIMargin, 64, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 17, kStrColLastPrice, 60, -1, true, kRight, false, false, true},
};

// A contract's last price as its cell shows it: "0" without one.
CString LastPriceText(const COrder& o, double price) {
  if (price == kNoPriceValue || !(price > 0)) return "0";
  CString text;
  text.Format(MakeDecimalFormat(o.DealType == 2 || o.DealType == 3 ? 1 : 0).GetString(), price);
  return text;
}

}  // namespace

CBrevTFXQueryMatchRec::CBrevTFXQueryMatchRec(COrder* pOrder, int nExtraDecimals) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 0
  AddItem(new CXTPReportRecordItemText(o.OID));                                   // 1
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));  // 2
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 3
  // A spread's row is its first leg; the second leg has a row of its own under it.
  auto* side = new CReportRecordTypeSortItem(GetSideText(o.BS));
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                  // 4
  AddItem(LegValueCell(o, o.StatusAlert));                                        // 5
  AddItem(FutFillPriceCell(o, o.Price, nExtraDecimals));                          // 6
  AddItem(FutFillQtyCell(o.MatchVol));                                            // 7
  AddItem(new CXTPReportRecordItemText(OffsetText(o.Offset)));                    // 8
  AddItem(TimeCell(o.OrderTime, "%H:%M:%S"));                                     // 9
  AddItem(CurrentPriceCell(o, FutOptCurrentPrice(o.ProdID)));                     // 10
  COrder* order = owned.release();
  SetOrder(order);
  if (!rowcells::TwoLegs(*order)) return;
  auto* leg = new CBrevTFXQueryMatchRec;
  for (int i = 0; i <= 2; ++i) leg->AddItem(new CXTPReportRecordItemText(""));    // 0-2
  leg->AddItem(new CReportRecordItemProdID(rowcells::LegSymbol(*order), ""));     // 3
  COrder legSide(*order);
  legSide.BS = order->SecondBS();
  auto* legSideCell = new CReportRecordTypeSortItem(GetSideText(legSide.BS));
  ApplySideTextColor(legSideCell, &legSide, FALSE);
  leg->AddItem(legSideCell);                                                      // 4
  leg->AddItem(LegValueCell(*order, order->HedgeAny));                            // 5
  leg->AddItem(FutFillPriceCell(*order, order->Price2, nExtraDecimals));          // 6
  leg->AddItem(FutFillQtyCell(order->Vol2));                                      // 7
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 8
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 9
  leg->AddItem(CurrentPriceCell(*order, FutOptCurrentPrice(order->ProdID2)));     // 10
  leg->SetBorrowedOrder(order);
  GetChilds()->Add(leg);
}

std::vector<CString> CBrevTFXQueryMatchRec::LegsNamedBy(const COrder& order, const CString& strSymbol) {
  std::vector<CString> legs;
  if (strSymbol.IsEmpty()) return legs;
  for (const CString& leg : {order.ProdID, order.ProdID2})
    if (!leg.IsEmpty() && (leg.CompareNoCase(strSymbol) == 0 || FutOptQuoteId(leg).CompareNoCase(strSymbol) == 0))
      legs.push_back(leg);
  return legs;
}

CXTPReportRecordItem* CBrevTFXQueryMatchRec::CurrentPriceCell(const COrder& o, double dPrice) {
  if (dPrice == kNoPriceValue || !(dPrice > 0)) return new CReportRecordItemNumber(CString("--"), -1, "", "", 0);
  return new CReportRecordItemNumber(dPrice, MakeDecimalFormat(o.PriceDecimals).GetString(), -1, "", "", 0);
}

BOOL CBrevTFXQueryMatchRec::UpdateLegQuote(const CString& strContract, double dPrice) {
  const COrder* o = GetOrder();
  if (o == nullptr) return FALSE;
  BOOL changed = FALSE;
  auto put = [&](CXTPReportRecord* row, const CString& leg) {
    auto* cell = row != nullptr ? dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(10)) : nullptr;
    if (cell == nullptr || leg.IsEmpty() || leg.CompareNoCase(strContract) != 0) return;
    const bool priced = dPrice != kNoPriceValue && dPrice > 0;
    CString text("--");
    if (priced) text.Format(MakeDecimalFormat(o->PriceDecimals).GetString(), dPrice);
    cell->SetValue(priced ? dPrice : 0);
    cell->SetCaption(text);
    changed = TRUE;
  };
  put(this, o->ProdID);
  if (rowcells::TwoLegs(*o) && GetChilds() != nullptr && GetChilds()->GetCount() > 0) put(GetChilds()->GetAt(0), o->ProdID2);
  return changed;
}

BEGIN_MESSAGE_MAP(CViewBrevTFXMatchOrder, CViewStockQuery)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_WM_SIZE()
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
END_MESSAGE_MAP()

CViewBrevTFXMatchOrder::CViewBrevTFXMatchOrder() {
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrEdTitleFutFills));
}

void CViewBrevTFXMatchOrder::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  CViewStockQuery::OnDestroy();
}

LRESULT CViewBrevTFXMatchOrder::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0' || m_pGrid == nullptr) return 1;
  // The notice names the quote (its quote id); the rows name their legs by contract code.
  const CString named(symbol);
  BOOL changed = FALSE;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CBrevTFXQueryMatchRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      for (const CString& leg : CBrevTFXQueryMatchRec::LegsNamedBy(*row->GetOrder(), named))
        changed |= row->UpdateLegQuote(leg, FutOptCurrentPrice(leg));
  if (changed && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return 1;
}

int CViewBrevTFXMatchOrder::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // The stock manager tells the quotes of the listed contracts.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return CreateBar(0, {{kStrKindAll, 7}, {kStrKindFutures, 5}, {kStrKindOptions, 6}}, {{kStrModeEach, 1}, {kStrModeGrouped, 0}},
                   false) < 0
             ? -1
             : 0;
}

void CViewBrevTFXMatchOrder::BuildColumns() { Build(m_pGrid, kFutFillColumns); }

BOOL CViewBrevTFXMatchOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_TFXQueryMatch(pObject, ppRequest, nullptr);
}

int CViewBrevTFXMatchOrder::AddRows(ITSResult* pResult) { return KeepAnswer(pResult, YorvPResult_TFXQueryMatch); }

BOOL CViewBrevTFXMatchOrder::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  const bool grouped = IsGrouped();
  for (const BrevFutFillRow& row : BuildBrevFutFillRows(m_records, m_bar.KindItem(), grouped, &m_dBought, &m_dSold)) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportFutOptQueryMatchData(&row.rec)) continue;
    // The service gives no decimals: a contract's prices take the futures and options default.
    order->PriceDecimals = CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(*order);
    FillOrderAccount(order.get());
    order->MatchVol = row.qty;
    order->Price = row.Price();
    if (rowcells::TwoLegs(*order)) {
      order->Vol2 = row.qty2;
      order->Price2 = row.Price2();
    }
    auto* fill = new CBrevTFXQueryMatchRec(order.release(), grouped ? 1 : 0);
    ShowMillis(fill, 9, row.rec, 16, "%Y/%m/%d %H:%M:%S");
    m_pGrid->AddRecord(fill);
  }
  // One order's fills together: no single order number or time, the price their average.
  ApplyColumnVisibility({{0, GetAccountCombo().GetCount() > 1}, {2, !grouped}, {9, !grouped}});
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(6))
    price->SetCaption(TradeString(grouped ? UINT(kStrColGroupPrice) : UINT(kStrColFutFillPrice)));
  m_pGrid->Populate();
  m_pGrid->ExpandAll();
  CString bought, sold;
  bought.Format("%.0f", m_dBought);
  sold.Format("%.0f", m_dSold);
  m_bar.ShowTotals({{TradeString(kStrTotalBoughtQty), COrderUtil::ConvertNumber(bought, -1)},
                    {TradeString(kStrTotalSoldQty), COrderUtil::ConvertNumber(sold, -1)}});
  LayoutBar();
  return TRUE;
}

// ---- Open futures and options positions ----

BOOL CBrevFutOptTFXQueryOIRec::IsClosable(const COrder& held) { return held.Vol > 0; }

int CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(const COrder& held) {
  if (held.PriceDecimals >= 0) return held.PriceDecimals;
  // The service gives none: stocks two, futures and options four, anything else three.
  switch (held.DealType) {
    case 0: case 5: return 2;
    case 1: case 2: case 3: case 6: return 4;
    default: return 3;
  }
}

CBrevFutOptTFXQueryOIRec::CBrevFutOptTFXQueryOIRec(COrder* pOrder, double dListedPrice) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  auto* buttons = new CPtrArray;
  if (IsClosable(o)) buttons->Add(MakeCellButton(kCmdClosePosition, TradeString(kStrCloseButton), 4, TRUE));
  AddOrderActionCells(this, buttons, IsClosable(o));                              // 0, 1
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 2
  AddItem(o.OrderTime > 0 ? TimeCell(o.OrderTime, "%Y/%m/%d") : new CXTPReportRecordItemText(""));  // 3
  AddItem(new CXTPReportRecordItemText(o.OID));                                   // 4
  AddItem(new CXTPReportRecordItemText(o.OrderNo));                               // 5
  // A spread's row is its first leg's side; its second leg's is on the row under it.
  auto* side = new CReportRecordTypeSortItem(GetSideText(o.BS));
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                  // 6
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 7
  const BrevTFXInfo info = BrevContractInfo(o.ProdID, o.ProdName, o.DealType);
  AddItem(new CXTPReportRecordItemText(info.name));                               // 8
  AddItem(new CXTPReportRecordItemText(info.strike));                             // 9
  const CString priceFormat = MakeDecimalFormat(PositionPriceDecimals(o));
  auto* avg = new CReportRecordItemNumber(o.Price, priceFormat, -1, "", "", 0);
  AddItem(avg);                                                                   // 10
  AddItem(new CReportRecordItemNumber(o.Vol, -1, "", "", 0));                     // 11
  AddItem(new CReportRecordItemNumber(std::max(0, o.Vol2), -1, "", "", 0));       // 12
  AddItem(FutPriceCell(o, o.RTPrice));                                            // 13
  CString listed;
  listed.Format("%.3f", dListedPrice);
  AddItem(new CXTPReportRecordItemText(listed));                                  // 14
  AddItem(GainCell(o.Amt[0]));                                                    // 15
  auto* deposit = new CReportRecordItemNumber(o.Amt[1], -1, "", "", 0);
  deposit->SetCaption(BrevAmountText(o.Amt[1]));
  AddItem(deposit);                                                               // 16
  AddItem(new CXTPReportRecordItemText(""));                                      // 17, the last price
  COrder* order = owned.release();
  SetOrder(order);
  if (!rowcells::TwoLegs(*order)) return;
  // The second leg: its side, contract, average price and gain; the contracts are the parent's.
  auto* leg = new CBrevFutOptTFXQueryOIRec;
  COrder legSide(*order);
  legSide.BS = order->SecondBS();
  leg->AddItem(new CXTPReportRecordItem);                                          // 0
  leg->AddItem(new CXTPReportRecordItem);                                          // 1
  for (int i = 2; i <= 5; ++i) leg->AddItem(new CXTPReportRecordItemText(""));    // 2-5
  auto* legSideCell = new CReportRecordTypeSortItem(GetSideText(legSide.BS));
  ApplySideTextColor(legSideCell, &legSide, FALSE);
  leg->AddItem(legSideCell);                                                      // 6
  leg->AddItem(new CReportRecordItemProdID(rowcells::LegSymbol(*order), ""));               // 7
  const BrevTFXInfo legInfo = BrevContractInfo(order->ProdID2, order->ProdName2, order->DealType);
  leg->AddItem(new CXTPReportRecordItemText(legInfo.name));                       // 8
  leg->AddItem(new CXTPReportRecordItemText(legInfo.strike));                     // 9
  leg->AddItem(new CReportRecordItemNumber(order->Price2, priceFormat, -1, "", "", 0));  // 10
  leg->AddItem(new CReportRecordItemNumber(order->Vol, -1, "", "", 0));           // 11
  leg->AddItem(new CReportRecordItemNumber(std::max(0, order->Vol2), -1, "", "", 0));  // 12
  leg->AddItem(FutPriceCell(*order, 0));                                          // 13
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 14
  leg->AddItem(GainCell(order->Amt[2]));                                          // 15
  leg->AddItem(new CXTPReportRecordItem);                                         // 16
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 17
  leg->SetBorrowedOrder(order);
  GetChilds()->Add(leg);
}

namespace {
constexpr UINT kExportBitmap = 94;
}  // namespace

BEGIN_MESSAGE_MAP(CViewBrevFutOptTFXQueryOI, CViewStockQuery)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_WM_SIZE()
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_BN_CLICKED(kExportButtonId, OnExport)
END_MESSAGE_MAP()

CViewBrevFutOptTFXQueryOI::CViewBrevFutOptTFXQueryOI() {
  CViewStockQuery::SetTradeType(1);
  m_price = &FutOptCurrentPrice;
  SetTitleText(TradeString(kStrEdTitleOI));
}

int CViewBrevFutOptTFXQueryOI::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  const int x = CreateBar(0, {{kStrKindAll, 7}, {kStrKindFutures, 5}, {kStrKindOptions, 6}}, {}, false);
  if (x < 0) return -1;
  // The export picture with its tip; RecalcTitleLayout keeps it at the title row's right end.
  if (!m_export.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, CRect(x, 2, x + 26, 28), this, kExportButtonId))
    return -1;
  m_export.SetDisplayStyle(2, FALSE);
  m_export.SetBitmap(kExportBitmap, 24, 24, 0, RGB(192, 192, 192));
  if (m_exportTip.Create(this)) m_exportTip.AddWindowTool(&m_export, TradeString(kStrExportButton));
  // The stock manager tells the quotes of the listed contracts.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewBrevFutOptTFXQueryOI::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  CViewStockQuery::OnDestroy();
}

LRESULT CViewBrevFutOptTFXQueryOI::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0' || m_pGrid == nullptr || m_price == nullptr) return 1;
  const CString named(symbol);
  BOOL changed = FALSE;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* row = dynamic_cast<CBrevFutOptTFXQueryOIRec*>(records->GetAt(i));
    COrder* o = row != nullptr ? row->GetOrder() : nullptr;
    if (o == nullptr) continue;
    for (const CString& leg : CBrevTFXQueryMatchRec::LegsNamedBy(*o, named)) {
      const bool first = leg == o->ProdID;
      CXTPReportRecord* target = first ? row : row->GetChilds()->GetCount() > 0 ? row->GetChilds()->GetAt(0) : nullptr;
      if (target == nullptr) continue;
      const double now = m_price(leg);
      target->GetItem(17)->SetCaption(LastPriceText(*o, now));
      changed = TRUE;
      // The gain follows the first leg's price now, as the rows were made.
      const double gain = first ? OpenInterestGain(*o, now) : kNoPriceValue;
      if (!first || now == kNoPriceValue || gain == kNoPriceValue) continue;
      o->RTPrice = now;
      o->Amt[0] = gain;
      if (auto* price = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(13))) price->SetValue(now);
      if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(15))) {
        cell->SetValue(gain);
        cell->SetCaption(BrevAmountText(gain));
        cell->SetTextColor(gain < 0 ? RGB(255, 0, 0) : XTP_REPORT_COLOR_DEFAULT);
      }
    }
  }
  if (!changed) return 1;
  m_dGain = 0;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      if (m_price(row->GetOrder()->ProdID) != kNoPriceValue) m_dGain += PositionGain(*row->GetOrder());
  m_bar.ShowTotals({{TradeString(kStrOpenGain), BrevAmountText(m_dGain) + " "}});
  LayoutBar();
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return 1;
}

void CViewBrevFutOptTFXQueryOI::RecalcTitleLayout(int nMode) {
  CViewStockQuery::RecalcTitleLayout(nMode);
  if (m_export.GetSafeHwnd() == nullptr) return;
  CRect view, button;
  GetClientRect(&view);
  m_export.GetWindowRect(&button);
  ScreenToClient(&button);
  const int x = view.right - button.Width() - 3;
  if (x <= 0) {
    m_export.ShowWindow(SW_HIDE);
    return;
  }
  m_export.ShowWindow(SW_SHOW);
  // The status label gives way to the button; the button gives way to the query button.
  auto rightOf = [this](CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.right;
  };
  if (m_statusLabel.GetSafeHwnd() != nullptr) m_statusLabel.ShowWindow(rightOf(m_statusLabel) + 3 > x ? SW_HIDE : SW_SHOW);
  if (m_queryButton.GetSafeHwnd() != nullptr && rightOf(m_queryButton) + 3 > x) m_export.ShowWindow(SW_HIDE);
  m_export.MoveWindow(x, button.top, button.Width(), button.Height());
}

COrder CViewBrevFutOptTFXQueryOI::ClosingOrder(const COrder& held) {
  auto reverse = [](int side) { return side == 'B' ? 'S' : side == 'S' ? 'B' : 'N'; };
  COrder o(held);
  if (rowcells::TwoLegs(held)) {
    o.QtyAry[5] = reverse(held.BS);
    o.BS = reverse(held.SecondBS());
  } else {
    o.BS = reverse(held.BS);
  }
  o.PT = 1;
  o.Price = 0;
  return o;
}

double CViewBrevFutOptTFXQueryOI::PositionGain(const COrder& held) {
  return held.Amt[0] + (rowcells::TwoLegs(held) ? held.Amt[2] : 0);
}

std::vector<int> CViewBrevFutOptTFXQueryOI::GetCsvColumns() {
  std::vector<int> columns;
  for (const ReportColumnDef& c : kOIColumns)
    if (c.nItemIndex != 1) columns.push_back(c.nItemIndex);
  return columns;
}

void CViewBrevFutOptTFXQueryOI::CheckAll() {
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SetAllChecked(TRUE, 0);
}

void CViewBrevFutOptTFXQueryOI::UncheckAll() {
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SetAllChecked(FALSE, 0);
}

void CViewBrevFutOptTFXQueryOI::CheckSide(int nSide) {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr) {
      const COrder& o = *row->GetOrder();
      m_pGrid->SetRecordCheck(row, 0, (rowcells::TwoLegs(o) ? o.SecondBS() : o.BS) == nSide);
    }
  m_pGrid->Populate();
  m_pGrid->ExpandAll();
}

void CViewBrevFutOptTFXQueryOI::OnExport() { ExportRowsToCsv(GetCsvColumns(), -1); }

BOOL CViewBrevFutOptTFXQueryOI::HandToOrderForm(const COrder& order) { return HandOrderToOrderForm(this, order); }

BOOL CViewBrevFutOptTFXQueryOI::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton) {
    const auto* rec = nm->pRow != nullptr ? dynamic_cast<CStockTradeRec*>(nm->pRow->GetRecord()) : nullptr;
    const BOOL close = rec != nullptr && rec->GetOrder() != nullptr && nm->pt.x == static_cast<int>(kCmdClosePosition);
    if (close) HandToOrderForm(ClosingOrder(*rec->GetOrder()));
    if (pResult != nullptr) *pResult = close ? 1 : 0;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

void CViewBrevFutOptTFXQueryOI::BuildColumns() { Build(m_pGrid, kOIColumns); }

void CViewBrevFutOptTFXQueryOI::ApplyOIColumnVisibility() {
  ApplyColumnVisibility({{2, GetAccountCombo().GetCount() > 1}, {13, FALSE}, {17, FALSE}});
}

void CViewBrevFutOptTFXQueryOI::OnInitialUpdate() {
  CBrevDayView::OnInitialUpdate();
  ApplyOIColumnVisibility();
}

void CViewBrevFutOptTFXQueryOI::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CBrevDayView::SetTradeService(pszServiceId, bConnected);
  ApplyOIColumnVisibility();
}

BOOL CViewBrevFutOptTFXQueryOI::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  const int kind = GetFilters().KindItem();
  if (kind < 0) return FALSE;
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  // The positions of the futures account's trade date, of the kind chosen, and whether the user
  // asked or a refresh did.
  param->AddInt(BrevTradeDate(2));
  param->AddInt(TransformTradeType(kind));
  param->AddInt(IsUserQuery() ? 0 : 1);
  const BOOL ok = YorvPRequest_TFXQueryOI(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevFutOptTFXQueryOI::AddRows(ITSResult* pResult) {
  // An answer read: every trade service's futures and options holdings are read again.
  if (pResult != nullptr) COpenInterestDlg::RefreshHoldings(2);
  const int shown = KeepAnswer(pResult, YorvPResult_TFXQueryOI);
  // The user's own answer: the other open-interest views of the desktop ask again.
  if (pResult != nullptr && IsUserQuery()) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return shown;
}

void CViewBrevFutOptTFXQueryOI::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

LRESULT CViewBrevFutOptTFXQueryOI::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 0;
  SetUserQuery(FALSE);
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  if (m_queryButton.IsWindowEnabled() && OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 0;
}

BOOL CViewBrevFutOptTFXQueryOI::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  m_dGain = 0;
  const int kind = m_bar.KindItem();
  for (const YorvP_RECORD& rec : m_records) {
    // Field 0: the product type, "1" for options.
    if (kind != 7 && (std::atoi(rec.Field(0).GetString()) == 1 ? 6 : 5) != kind) continue;
    auto order = std::make_unique<COrder>();
    if (!order->ImportFutOptQueryOIData(&rec)) continue;
    FillOrderAccount(order.get());
    // The gain at the price now, by the rule the ladder and the other open-interest views use;
    // the service's own (at its reference price) only while the contract has no price.
    const double listed = order->RTPrice;
    const double now = m_price != nullptr ? m_price(order->ProdID) : kNoPriceValue;
    const double gain = OpenInterestGain(*order, now);
    if (gain != kNoPriceValue) {
      order->RTPrice = now;
      order->Amt[0] = gain;
    }
    // The total is of the positions the quotes follow: a contract they do not know has no
    // price the gain could be held to.
    if (now != kNoPriceValue) m_dGain += PositionGain(*order);
    auto* row = new CBrevFutOptTFXQueryOIRec(order.release(), listed);
    // The last prices (first leg on the row, second leg under it) go with the quotes; they are
    // not shown but kept with the rows.
    const COrder& held = *row->GetOrder();
    row->GetItem(17)->SetCaption(LastPriceText(held, now));
    if (row->GetChilds()->GetCount() > 0) {
      const double second = m_price != nullptr ? m_price(held.ProdID2) : kNoPriceValue;
      row->GetChilds()->GetAt(0)->GetItem(17)->SetCaption(LastPriceText(held, second));
    }
    m_pGrid->AddRecord(row);
  }
  ApplyOIColumnVisibility();
  m_pGrid->Populate();
  // A two-leg position shows its second leg under it.
  m_pGrid->ExpandAll();
  // The total keeps a blank after it, clear of the list's right edge.
  m_bar.ShowTotals({{TradeString(kStrOpenGain), BrevAmountText(m_dGain) + " "}});
  LayoutBar();
  return TRUE;
}

CString BrevMillisTimeText(std::time_t t, int nClock, const char* pszFormat) {
  if (t <= 0) return CString();
  CString text;
  text.Format("%s.%03d", TimeText(t, pszFormat).GetString(), nClock > 235959 ? nClock % 1000 : 0);
  return text;
}
