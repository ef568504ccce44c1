/*
 * Turns the Hong Kong holdings of the last answer into editable sell orders and checks those
 * orders before they go out. An answer runs from ParseResult to AddRows, which keeps the holdings
 * in m_held, and AddHeldRows builds the rows from there, so a market change can rebuild them
 * without a query. Each row carries its own COrder: an edited cell reaches it through OnNotify and
 * ApplyCellValue, and ConfirmCommand tests the orders of a sell command. The item numbers of the
 * column table, the row's constructor and the edit code must stay in step.
 */
#include "miratholm/trade/hk/HolmHKSell.h"

#include <iterator>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/RequeryReach.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/hk/HolmHKFills.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

// The row class is only dynamic, as its constructor needs arguments; the view must also be
// creatable from its runtime class.
IMPLEMENT_DYNAMIC(CHolmHKHoldingSellRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewHolmHKHoldingSell, CViewLuskHKHolding)

namespace {

// The two kCmd values serve twice, as the menu's command ids and as the ids of their captions. The
// captions of the title, the two buttons and the menu are read with BrokerString, the messages and
// the market name with TradeString.
enum : UINT {
  kStrTitle = 62271,
  kStrColCheck = 37570,
  kStrColButton = 61025,
  kStrColMarket = 61128,
  kStrColSymbol = 61007,
  kStrColPrice = 62052,
  kStrColSellable = 62002,
  kStrColQty = 61252,
  kStrColOrderPrice = 61010,
  kStrColCurrency = 61036,
  kStrMarketHK = 62646,
  kStrSend = 62272,
  kStrSelect = 62273,
  kCmdCheckAll = 58232,
  kCmdUncheckAll = 58233,
  kStrAllMarkets = 61209,
  kStrNeedQuantity = 37460,
  kStrNeedPrice = 37452,
  kStrNoOrders = 37462,
  kStrTradingStopped = 37021,
};
constexpr UINT kSendButtonId = 754, kSelectButtonId = 750, kMarketComboId = 671;
// Must equal the command that GetCheckedCommand names in the header: ConfirmCommand answers 0 to
// any other number, and only 7 lets a send go on.
constexpr int kCmdSell = 6904;
// Positions of the two editable cells in the record, used to find their columns and to tell which
// part of the order an edit changes.
constexpr int kItemQty = 6, kItemPrice = 7;

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
// The number after each class is the record item the column shows, so it has to match the order of
// the AddItem calls in the row's constructor.
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColButton, 38, -1, false, kCenter, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColMarket, 96, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColSymbol, 180, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColPrice, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 5, kStrColSellable, 96, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), 6, kStrColQty, 110, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPriceMK), 7, kStrColOrderPrice, 100, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 8, kStrColCurrency, 76, -1, true, kCenter, false, true, true},
};

}  // namespace

// Builds the cells in item order and takes over both the button list and the order. Without an
// order the row ends after its first two cells.
CHolmHKHoldingSellRec::CHolmHKHoldingSellRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) {
  // Holds the order until SetOrder takes it, so it is freed if making a cell throws.
  std::unique_ptr<COrder> owned(pOrder);
  AddItem(new CLombKeyedTextItem(bChecked, ""));  // 0
  AddItem(new CLombButtonsItem(pButtons));        // 1, which frees the list also for no order
  if (!owned) return;
  const COrder& o = *owned;
  CString format = "%f";
  // Three decimals give the format "%.3f"; a negative count leaves the plain "%f".
  if (o.PriceDecimals >= 0) format.Format("%%.%df", o.PriceDecimals);
  AddItem(new CXTPReportRecordItemText(!o.MarketName.IsEmpty() ? o.MarketName : TradeString(kStrMarketHK)));  // 2
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));                               // 3
  AddItem(new CReportRecordItemNumber(o.Price, format, -1, "", "", 0));                            // 4
  AddItem(new CReportRecordItemNumber(static_cast<double>(o.Vol), -1, "", "", 0));                 // 5
  // The shares to sell start at all the holding allows and never exceed it.
  AddItem(new CLombRecItemComboSpinVol(static_cast<double>(o.Vol), 2, static_cast<double>(o.Vol)));  // 6
  AddItem(new CLombRecItemComboSpin(o.Price, 1));                                                  // 7
  AddItem(new CXTPReportRecordItemText(!o.CurrencyName.IsEmpty() ? o.CurrencyName : o.Currency));  // 8
  // Comes last: the cells above read the order through the reference, and from here on the row
  // owns it.
  SetOrder(owned.release());
}

BEGIN_MESSAGE_MAP(CViewHolmHKHoldingSell, CViewLuskHKHolding)
ON_WM_CREATE()
ON_BN_CLICKED(kSendButtonId, OnSendChecked)
ON_BN_CLICKED(kSelectButtonId, OnSelectMenu)
ON_CBN_SELCHANGE(kMarketComboId, OnMarketChange)
ON_MESSAGE(WM_TRADE_REQUERY, OnHKRequery)
END_MESSAGE_MAP()

int CViewHolmHKHoldingSell::ParseResult(ITSResult* pResult) {
  // Read before the base call, so nothing the base does to the flag can change whether the other
  // lists are told.
  const BOOL user = IsUserQuery();
  const int rows = CViewLuskHKHolding::ParseResult(pResult);
  // Only the user's own query is passed on. A query started by a broadcast runs with the flag off,
  // which keeps the lists from setting each other off without end.
  if (user && pResult != nullptr) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kHKRequeryKind);
  return rows;
}

LRESULT CViewHolmHKHoldingSell::OnHKRequery(WPARAM wParam, LPARAM lParam) {
  // Another Hong Kong list's broadcast reaches the shown tab of the trade desktop only.
  if (!RequeryReaches(this, wParam, lParam, kHKRequeryKind, true)) return 1;
  // Has to come before the query starts, since ParseResult reads this flag to decide whether to
  // broadcast.
  SetUserQuery(FALSE);
  CViewTitleBase::OnRequery(wParam, lParam);
  return 1;
}

CViewHolmHKHoldingSell::CViewHolmHKHoldingSell() { SetTitleText(BrokerString(kStrTitle)); }

// Sets the title again after the base call, so a title the base may choose for the trade type does
// not stay.
void CViewHolmHKHoldingSell::SetTradeType(DWORD dwType) {
  CViewLuskHKHolding::SetTradeType(dwType);
  SetTitleText(BrokerString(kStrTitle));
}

// Quantities of 1000, 0, 200 and 300 in the first four places give 1000 + 300 - 200 = 1100. The
// result can be zero or negative, which SellOrderOf turns away.
int CViewHolmHKHoldingSell::SellableOf(const COrder& holding) {
  const int* q = holding.QtyAry;
  return q[0] + q[3] - q[2];
}

// On FALSE the target order is left untouched. Otherwise the whole holding is copied first and the
// sell fields are then written over it, so product, market and currency stay the holding's.
BOOL CViewHolmHKHoldingSell::SellOrderOf(const COrder& holding, COrder* pOrder) {
  const int sellable = SellableOf(holding);
  if (sellable <= 0 || pOrder == nullptr) return FALSE;
  *pOrder = holding;
  pOrder->BS = 'S';
  pOrder->Vol = sellable;
  // A priced order of the brokerage's order type 10 at the stock's current price.
  pOrder->OT = kHKOrderAtAuction;
  // A current price of zero still makes a row; ConfirmCommand then asks for a price where the
  // order needs one.
  pOrder->Price = holding.RTPrice;
  return TRUE;
}

int CViewHolmHKHoldingSell::OnCreate(LPCREATESTRUCT lpcs) {
  // The base makes the grid and the title labels used below. Returning -1 here or further down
  // makes Windows destroy the window.
  if (CViewLuskHKHolding::OnCreate(lpcs) == -1) return -1;
  // A stock font needs no deleting, and the wrapper from FromHandle is temporary, so it is used
  // here and not kept.
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  // Placed on the title row by RecalcTitleLayout, after the account and update-time labels.
  if (!m_send.Create(BrokerString(kStrSend), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 3, 80, 27), this,
                     kSendButtonId) ||
      !m_select.Create(BrokerString(kStrSelect), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 3, 90, 27), this,
                       kSelectButtonId))
    return -1;
  if (font != nullptr) {
    m_send.SetFont(font, FALSE);
    m_select.SetFont(font, FALSE);
  }
  // The height of 200 includes the dropped list; the closed combo is only as high as its font
  // needs.
  if (!m_market.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 3, 100, 200), this,
                       kMarketComboId))
    return -1;
  if (font != nullptr) m_market.SetFont(font, FALSE);
  // Runs once all three controls exist, because the layout leaves the row alone while one of them
  // is missing.
  RecalcTitleLayout(0);
  // The shares and the price to sell offer the foreign market's steps in their pickers.
  if (m_pGrid->GetSafeHwnd() != nullptr) {
    // A column that is absent or of another class fails the cast and simply gets no picker.
    CXTPReportColumns* columns = m_pGrid->GetColumns();
    if (auto* qty = dynamic_cast<CLombReportCol*>(columns->Find(kItemQty))) qty->SetPicker(new CLombVolPicker(m_pGrid, 6, 1), FALSE);
    if (auto* price = dynamic_cast<CLombReportCol*>(columns->Find(kItemPrice)))
      price->SetPicker(new CLombPricePicker2(m_pGrid, 6), FALSE);
  }
  m_select.ClearItems();
  // The actions capture the view itself, which is sound because the menu button is a member and
  // goes with it.
  m_select.AddItem(kCmdCheckAll, BrokerString(kCmdCheckAll), [this] { CheckAll(TRUE); });
  m_select.AddItem(kCmdUncheckAll, BrokerString(kCmdUncheckAll), [this] { CheckAll(FALSE); });
  return 0;
}

void CViewHolmHKHoldingSell::RecalcTitleLayout(int nMode) {
  // The base goes first, so that the label positions measured below are the ones it leaves.
  CViewLuskHKHolding::RecalcTitleLayout(nMode);
  CWnd* const row[] = {&m_send, &m_select, &m_market};
  for (CWnd* w : row)
    if (w->GetSafeHwnd() == nullptr) return;
  // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
  // client coordinates.
  const auto rectOf = [this](CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
  };
  constexpr int kGap = 6;
  // With the widths given at creation this is 6 + 80 + 6 + 90 + 6 + 100 = 288. An update time
  // ending at 400 then stays visible from a client width of 694, and the first control starts at
  // 406.
  int need = 0;
  for (CWnd* w : row) need += kGap + rectOf(*w).Width();
  CRect client;
  GetClientRect(&client);
  // A minimised or not yet sized view keeps the row as it is.
  if (client.Width() <= 0 || ::IsIconic(GetSafeHwnd())) return;
  const int afterAccount = rectOf(m_accountLabel).right + 8;
  const CRect status = rectOf(m_statusLabel);
  int x = afterAccount;
  bool showStatus = true;
  if (status.Width() > 0) {
    // The update time gives way when the row is too narrow for it and the view's own controls.
    showStatus = status.right + kGap + need <= client.right;
    if (showStatus) x = status.right + kGap;
  }
  // A hidden label keeps its rectangle, so a later layout of a wider view can measure it and show
  // it again.
  m_statusLabel.ShowWindow(showStatus ? SW_SHOW : SW_HIDE);
  // Only the left edge changes; each control keeps its size and its top.
  for (CWnd* w : row) {
    const CRect rc = rectOf(*w);
    ::SetWindowPos(w->GetSafeHwnd(), nullptr, x, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += rc.Width() + kGap;
  }
}

void CViewHolmHKHoldingSell::OnInitialUpdate() {
  // Filled before the base call, so the market choice is already there should the base start a
  // query.
  m_markets.Fill(m_market, static_cast<int>(GetFooterId()), this);
  CViewLuskHKHolding::OnInitialUpdate();
}

void CViewHolmHKHoldingSell::BuildColumns() { BuildReportColumns(m_pGrid, kColumns, static_cast<int>(std::size(kColumns))); }

int CViewHolmHKHoldingSell::AddRows(ITSResult* pResult) {
  ITSResultHKHolding* set = nullptr;
  // Emptied before the answer is read: after an answer that cannot be read, a market change has no
  // old holdings to show.
  m_held.clear();
  if (!YorvPResult_HKQueryHolding(pResult, &set)) return 0;
  for (int i = 0; i < set->GetCount(); ++i) {
    const YorvP_HOLDING* row = set->GetAt(i);
    const YorvP_RECORD* rec = set->GetSource(i);
    // Row and record are copied as a pair, because the set they come from is released below. An
    // entry lacking either one is left out.
    if (row != nullptr && rec != nullptr) m_held.emplace_back(*row, *rec);
  }
  set->Release();
  return AddHeldRows();
}

// The rows are built anew from m_held, so checks and edited quantities or prices are lost with a
// change of market.
void CViewHolmHKHoldingSell::OnMarketChange() {
  if (m_market.GetCurSel() < 0 || m_pGrid->GetSafeHwnd() == nullptr) return;
  ClearGrid(m_pGrid);
  AddHeldRows();
  m_pGrid->Populate();
  AutoSizeColumns(TRUE);
}

int CViewHolmHKHoldingSell::AddHeldRows() {
  const int sel = m_market.GetSafeHwnd() != nullptr ? m_market.GetCurSel() : -1;
  // -1 stands for no combo or no selection; otherwise the item's data, not its position, names the
  // market.
  const int market = sel < 0 ? -1 : static_cast<int>(m_market.GetItemData(sel));
  int rows = 0;
  CDealMgr* deal = DealMgr();
  // Without service information the rows are still built, and the row's constructor falls back to
  // the general Hong Kong name and the currency code.
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  for (const auto& [row, rec] : m_held) {
    // New for each holding, so nothing carries over from the one before. The test below depends on
    // its order: the import fills the holding that SellOrderOf then reads.
    COrder holding, sell;
    // The market filter takes the row's market code or its trade type (plus 100).
    if (!m_markets.Accepts(market, row.Market, row.TT + 100) || !holding.ImportHKHoldingRec(&rec) || !SellOrderOf(holding, &sell))
      continue;
    FillOrderAccount(&sell);
    // Hong Kong prices have three decimals where the service's markets name none.
    if (sell.PriceDecimals < 0) sell.PriceDecimals = 3;
    // The service's names of the holding's exchange and currency.
    if (info != nullptr) {
      // The market number is the trade type plus 100, so type 1 looks up 101.
      sell.MarketName = HKMarketNameOf(info, sell.TT + 100);
      info->FillCurrencyName(&sell);
    }
    auto* buttons = new CPtrArray;
    buttons->Add(MakeCellButton(kCmdSell, TradeString(kStrSellButton), 11, TRUE));
    // The row gets its own heap copy, as the local order ends with this pass.
    m_pGrid->AddRecord(new CHolmHKHoldingSellRec(FALSE, buttons, new COrder(sell)));
    ++rows;
  }
  return rows;
}

// Stops at the first order that fails, so one bad row holds back the whole batch. The orders are
// changed in place, since the trade library writes its date into them.
int CViewHolmHKHoldingSell::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
  if (nCommand != static_cast<UINT>(kCmdSell)) return 0;
  if (orders.empty()) {
    ShowViewMessage(this, TradeString(kStrNoOrders), 0);
    return 10;
  }
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 4;
  for (COrder& o : orders) {
    // The trade library dates the order by its market's day and marks it when that day does
    // not trade.
    deal->GetOrderTDate(&o);
    if ((o.Flags & ORDER_FLAG_STOPPED) != 0) {
      ShowViewMessage(this, TradeString(kStrTradingStopped), 0);
      return 15;
    }
    UINT refusal = 0;
    // An order of 500 shares at price 0 with TT and PT both 0 ends with status 13; at a price of 5
    // it passes and the loop goes on.
    int status = 7;
    if (o.Vol == 0) {
      refusal = kStrNeedQuantity;
      status = 11;
    } else if (o.Price == 0.0 && o.TT != 2 && o.PT != 1 && o.PT != 2) {
      // Only the price types that name no price of their own may go without one.
      refusal = kStrNeedPrice;
      status = 13;
    }
    if (refusal == 0) continue;
    ShowViewMessage(this, TradeString(refusal), 0);
    FocusRowOf(o);
    return status;
  }
  return 7;
}

// The orders under check are copies, so the row is found by product and market instead of by
// address. With no match the focus stays where it is.
void CViewHolmHKHoldingSell::FocusRowOf(const COrder& order) {
  CXTPReportRecords* records = m_pGrid->GetSafeHwnd() != nullptr ? m_pGrid->GetRecords() : nullptr;
  if (records == nullptr) return;
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    const COrder* own = rec != nullptr ? rec->GetOrder() : nullptr;
    // A row holds one holding's order: its symbol and market name it.
    if (own != nullptr && own->ProdID == order.ProdID && own->TT == order.TT) {
      m_pGrid->SetFocus();
      m_pGrid->FocusRecord(rec);
      return;
    }
  }
}

void CViewHolmHKHoldingSell::CheckAll(BOOL bCheck) {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->SetAllChecked(bCheck, 0);
  m_pGrid->Populate();
}

// Keeps the row's order in step with an edited cell. FALSE means nothing was taken over: another
// kind of row, no order, or a cell that is not one of the two editable ones.
BOOL CViewHolmHKHoldingSell::ApplyCellValue(CXTPReportRecord* pRecord, int nItem) {
  auto* rec = dynamic_cast<CHolmHKHoldingSellRec*>(pRecord);
  COrder* order = rec != nullptr ? rec->GetOrder() : nullptr;
  auto* cell = rec != nullptr ? dynamic_cast<CLombRecItemComboSpin*>(rec->GetItem(nItem)) : nullptr;
  if (order == nullptr || cell == nullptr) return FALSE;
  if (nItem == kItemQty) {
    // The cell counts shares of the holding, never more than it allows (the cell's first value).
    const auto* spin = dynamic_cast<CLombRecItemComboSpinVol*>(cell);
    const int most = spin != nullptr ? static_cast<int>(spin->GetMaximum()) : order->Vol;
    if (cell->GetValue() > most || cell->GetValue() < 0) cell->SetValue(most);
    // The odd-lot and emerging markets count single shares; the others their trading unit.
    const int unit = order->TT == 1 || order->TT == 9 ? 1 : order->GetVolUnit();
    order->Vol = static_cast<int>(cell->GetValue() * unit);
    return TRUE;
  }
  if (nItem == kItemPrice) {
    // A typed price clears the price type, so ConfirmCommand no longer lets the order go at price
    // zero, except for trade type 2.
    order->PT = 0;
    order->Price = cell->GetValue();
    return TRUE;
  }
  return FALSE;
}

BOOL CViewHolmHKHoldingSell::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == XTP_NM_REPORT_VALUECHANGED) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    // The item index belongs to the record and not to the place on screen, so it still fits after
    // columns are moved.
    if (nm->pRow != nullptr && nm->pColumn != nullptr) ApplyCellValue(nm->pRow->GetRecord(), nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    // A changed value ends here and is not passed to the base; every other notification is.
    return TRUE;
  }
  return CViewLuskHKHolding::OnNotify(wParam, lParam, pResult);
}

void RegisterHKSellViewClasses() {
  // A write to a volatile pointer cannot be optimised away, so the reference to the class stays in
  // the program.
  [[maybe_unused]] static CRuntimeClass* volatile classes[1];
  classes[0] = RUNTIME_CLASS(CViewHolmHKHoldingSell);
}
