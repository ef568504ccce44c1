/*
 * Supplies two multi-row grids for Hong Kong stock orders, one that reuses the stock grid's rows
 * and one with its own columns and row type, and the market-price button they share. In the second
 * grid an order comes in through AddOrder, is given its defaults and then belongs to a row built
 * from it. A cell edit travels back through OnNotify into that order, which is checked again at
 * once with the result shown in the status cell. Column item indexes, the row's cell order and the
 * cases in the edit code all rest on the same enum, so they must change together.
 */
#include "miratholm/trade/orderentry/CViewHKTradeM.h"

#include <cmath>
#include <memory>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewTradeMEmerge.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNCREATE(CViewHKTradeM, CViewTradeM)
IMPLEMENT_DYNAMIC(CStockQuilTradeRec, COrderEntryRec)
IMPLEMENT_DYNCREATE(CViewQuilTradeM, CViewTradeM)

void RegisterOrderGridVariantClasses() {
  // Writing the class pointers to a volatile array is a side effect the compiler must keep, so the
  // classes stay referenced although they are otherwise made by name at run time.
  [[maybe_unused]] static CRuntimeClass* volatile classes[3];
  classes[0] = RUNTIME_CLASS(CViewTradeMEmerge);
  classes[1] = RUNTIME_CLASS(CViewHKTradeM);
  classes[2] = RUNTIME_CLASS(CViewQuilTradeM);
}

namespace {

constexpr UINT kStrMarketButton = 64394;
constexpr int kButtonWidth = 72, kButtonGap = 4;

// The grid's price-for-all button is these grids' market-price button.
BOOL CaptionMarketButton(CButton& market) {
  // Fails when the base class made no button window; both OnCreate handlers turn that into -1,
  // which makes the creation of the whole view fail.
  if (market.GetSafeHwnd() == nullptr) return FALSE;
  CString caption;
  caption.LoadString(kStrMarketButton);
  market.SetWindowText(caption);
  return TRUE;
}

// The row, quote and lot lookups go through this one conversion of the product id, so they agree
// on the code.
CString StockCode(const COrder& o) { return CTradeBarHK::StockCode(o.ProdID); }

}  // namespace

BOOL HKMarketOrdersOffered() {
  CDealMgr* deal = DealMgr();
  ITSConfig* config = deal != nullptr ? deal->GetConfigObject() : nullptr;
  if (config == nullptr) return FALSE;
  // Zeroed first, and the third number is read only if the call succeeds. The configuration object
  // is released once the answer has been taken from it.
  int block[4] = {};
  const BOOL offered = config->GetHKOptionSetting(block) && block[2] != 0;
  config->Release();
  return offered;
}

// Moves the buttons on from where they stand at the time of the call, so they must be at their
// ordinary places before each call that shows the button. Two calls in a row would shift them by
// 152 pixels instead of 76.
void PlaceMarketPriceButton(CWnd* pView, CButton& market, BOOL bShown) {
  if (pView == nullptr || market.GetSafeHwnd() == nullptr) return;
  market.ShowWindow(bShown ? SW_SHOW : SW_HIDE);
  market.EnableWindow(bShown);
  if (!bShown) return;
  CWnd* send = pView->GetDlgItem(kMultiSendId);
  if (send == nullptr) return;
  CRect at;
  send->GetWindowRect(&at);
  pView->ScreenToClient(&at);
  // The send button's rectangle was read before the loop moves it. With send at left 200, the
  // market button covers 200 to 272 and send goes to 276, a gap of 4.
  market.MoveWindow(at.left, at.top, kButtonWidth, at.Height());
  for (UINT id : {kMultiSendId, kMultiDeleteId, kMultiKeepId, kMultiLoadId, kMultiSaveId}) {
    CWnd* w = pView->GetDlgItem(id);
    if (w == nullptr) continue;
    CRect rc;
    w->GetWindowRect(&rc);
    pView->ScreenToClient(&rc);
    rc.OffsetRect(kButtonWidth + kButtonGap, 0);
    w->MoveWindow(rc);
  }
}

// ---- The Hong Kong grid with the market-price button ---------------------------------------------

BEGIN_MESSAGE_MAP(CViewHKTradeM, CViewTradeM)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewHKTradeM::CViewHKTradeM() { m_bar.SetTrade(6); }

// The base handler comes first because the caption needs the button's window to exist.
int CViewHKTradeM::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTradeM::OnCreate(lpcs) == -1) return -1;
  return CaptionMarketButton(m_sidePrice) ? 0 : -1;
}

void CViewHKTradeM::OnInitialUpdate() {
  CViewTradeM::OnInitialUpdate();
  // The button stays only where the service offers Hong Kong market orders; without it the
  // buttons after it move up into its place.
  m_bSidePriceOffered = HKMarketOrdersOffered();
  ApplyTradeTypeColumns();
}

void CViewHKTradeM::SetTradeType(DWORD dwType) {
  CViewTradeM::SetTradeType(dwType);
  if (CTradeBarHK* form = m_bar.GetActiveHKDlg()) form->RefreshQuote();
}

int CViewHKTradeM::PriceAllRows() {
  int changed = 0;
  for (int i = 0; i < GetRowCount(); ++i)
    if (SetHKMarketPrice(GetRow(i), TRUE)) ++changed;
  // One Populate after the loop shows the new prices of all rows, instead of one for each row.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
  return changed;
}

// ---- The Quil edition's row ----------------------------------------------------------------------

namespace {
constexpr UINT kStrAfterHoursMark = 37230;  // the after-hours session
}  // namespace

// Both pointers are owned from the first lines on, so a return before the cells are built frees
// the button list. The cells are found by position: the AddItem, AddTextCell, AddSideCell and
// AddSpinCell calls must follow the enum exactly, from kCheck (0) to kStatus (12).
CStockQuilTradeRec::CStockQuilTradeRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) : COrderEntryRec(kStatus) {
  std::unique_ptr<COrder> owned(pOrder);
  // The row takes the list over whether or not a cell of its own shows it.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons, 36));
  // Without an order the record stays without cells and SetOrder is not called; the edit methods
  // test GetOrder for null before they use it.
  if (!owned) return;
  const COrder& o = *owned;
  // The same deal types as CViewTrade::IsFutOptOrder. These rows have another layout, so the
  // button item made above is not added and is freed on return.
  if (o.DealType == 1 || o.DealType == 2 || o.DealType == 3 || o.DealType == 6) {
    BuildFutOptRow(o, bChecked);
    SetOrder(owned.release());
    return;
  }
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddItem(buttons.release());
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  auto* type = new CLombRecItemComboOT(static_cast<UINT>(o.OT));
  type->SetEditable(TRUE);
  AddItem(type);
  AddSideCell(o.BS);
  AddTextCell(o.KindText);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  const int lot = CViewTrade::HKLotShares(StockCode(o));
  // Hong Kong shares and odd lots count as they are; other stocks in their trading units.
  const int unit = o.TT == 1 || o.DealType == 4 ? 1 : std::max(1, o.GetVolUnit());
  // A Hong Kong order has unit 1, so the cell shows plain shares, which is what ApplyQuilCellEdit
  // writes back to Vol without scaling. With a unit of 1000, a Vol of 5000 would show as 5. An
  // unknown lot (0) counts as 1 in the upper limit, which would otherwise be 0.
  AddSpinCell(new CLombRecItemComboSpinVol(o.Vol / unit, 2, static_cast<double>(lot > 0 ? lot : 1) * kHKMaxLots), 0);
  // Zero must be allowed here because an at-auction order carries no price.
  AddSpinCell(new CLombRecItemComboSpin(o.Price, 1), 3)->SetCanZero(TRUE);
  AddTextCell(o.ExtraText);
  // The box starts checked for price type 5, the value ApplyMarketCheck stores. An order without
  // the option flag gets neither the caption nor a box to click.
  auto* mark = new CLombKeyedTextItem(o.PT == 5, o.OptionFlag != 0 ? TradeString(kStrAfterHoursMark) : CString());
  if (o.OptionFlag == 0) mark->HasCheckbox(FALSE);
  AddItem(mark);
  AddTextCell("");
  // Handed over last: until here the local pointer owns the order that the cells are read from.
  SetOrder(owned.release());
}

// Gives the next value for one spin click, and refuses a step that would reach zero or less. With
// a lot of 500, 1000 steps down to 500 and then stops. A count off the lot grid stays off it: 700
// goes up to 1200.
BOOL CStockQuilTradeRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  if (nItem == kVolume) {
    const int lot = CViewTrade::HKLotShares(StockCode(*o));
    const double next = dValue + nDirection * (lot > 0 ? lot : 1);
    if (next <= 0) return FALSE;
    *pNext = next;
    return TRUE;
  }
  if (nItem != kPrice) return FALSE;
  // A downward step takes the tick just below the current price, which matters where the tick size
  // changes. If the tick is 0.001 under 0.25 and 0.005 from there on, 0.25 steps down to 0.249 and
  // up to 0.255. The result is rounded to three decimals to drop floating-point residue.
  const double tick = HKTickSize(nDirection > 0 ? dValue : dValue - 1e-9);
  const double next = dValue + nDirection * tick;
  if (next <= 0) return FALSE;
  *pNext = std::round(next * 1000.0) / 1000.0;
  return TRUE;
}

void CStockQuilTradeRec::SetLastPrice(double dPrice) {
  auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kQuote));
  if (cell == nullptr) return;
  // A price that is not positive, or is 1e8 or more, is shown as 0 rather than as a quote.
  cell->SetValue(dPrice > 0 && dPrice < 1e8 ? dPrice : 0.0);
}

// ---- The Quil edition's grid ---------------------------------------------------------------------

namespace {

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
using Quil = CStockQuilTradeRec;
// The second value of each entry is the item index in the row. CreateColumns finds columns by it
// and OnNotify tells cells apart by it, so it must match the position the row's constructor gives
// that cell.
const ReportColumnDef kQuilColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), Quil::kCheck, 37500, 36, 0, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Quil::kButtons, 37508, 76, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), Quil::kAccount, 37502, 170, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColOT), Quil::kOrderType, 37503, 80, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColBS), Quil::kSide, 37504, 100, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Quil::kKind, 37510, 96, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), Quil::kSymbol, 37505, 180, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), Quil::kQuote, 37509, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), Quil::kVolume, 37506, 110, -1, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPriceMK), Quil::kPrice, 37507, 100, -1, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Quil::kExtra, 37511, 64, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombRepColCheck), Quil::kMarket, 37516, 80, -1, false, kCentre, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), Quil::kStatus, 37518, 240, -1, false, kLeft, false, true, true},
};

}  // namespace

// MFC searches this map before the base class's, so the empty handler for the market-price button
// also keeps the click from any handler the base grid has for the same id.
BEGIN_MESSAGE_MAP(CViewQuilTradeM, CViewTradeM)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(kMultiMarketPriceId, OnMarketPriceButton)
END_MESSAGE_MAP()

CViewQuilTradeM::CViewQuilTradeM() {
  m_bSidePriceOffered = FALSE;  // the market-price button takes its place
  m_bar.SetTrade(6);
  RefreshLastPricesEvery(6);
}

int CViewQuilTradeM::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTradeM::OnCreate(lpcs) == -1) return -1;
  return CaptionMarketButton(m_sidePrice) ? 0 : -1;
}

void CViewQuilTradeM::OnInitialUpdate() {
  CViewTradeM::OnInitialUpdate();
  m_bMarketShown = HKMarketOrdersOffered();
  CRect rc;
  GetClientRect(&rc);
  // Laid out by a direct call, since setting the flag changes no window size and so brings no
  // WM_SIZE. Until this point the flag is FALSE and OnSize keeps the button hidden.
  OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
}

void CViewQuilTradeM::OnSize(UINT nType, int cx, int cy) {
  // Has to run before the button is placed, because PlaceMarketPriceButton shifts the other
  // buttons relative to the layout it finds.
  CViewTradeM::OnSize(nType, cx, cy);
  PlaceMarketPriceButton(this, m_sidePrice, m_bMarketShown);
}

BOOL CViewQuilTradeM::CreateColumns() {
  if (m_pGrid == nullptr || !BuildReportColumns(m_pGrid, kQuilColumns, static_cast<int>(std::size(kQuilColumns))))
    return FALSE;
  // The Hong Kong pickers while the bar trades foreign stocks (its kind 4), else the stock ones.
  const int type = m_bar.GetTrade() == 4 ? 6 : 0;
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  if (auto* volume = dynamic_cast<CLombReportCol*>(columns->Find(Quil::kVolume)))
    volume->SetPicker(new CLombVolPicker(m_pGrid, type, 1), FALSE);
  if (auto* price = dynamic_cast<CLombReportCol*>(columns->Find(Quil::kPrice)))
    price->SetPicker(new CLombPricePicker2(m_pGrid, type), FALSE);
  if (CXTPReportColumn* kind = columns->Find(Quil::kOrderType)) {
    CXTPReportRecordItemEditOptions* options = kind->GetEditOptions();
    // Drops the choices the column came with, leaving the two order types that ApplyQuilCellEdit
    // can store.
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(OrderEntryString(kStrHKEnhancedLimit), kHKOrderEnhancedLimit);
    options->AddConstraint(OrderEntryString(kStrHKAtAuction), kHKOrderAtAuction);
  }
  OfferSides(Quil::kSide);
  return TRUE;
}

BOOL CViewQuilTradeM::TakesBucketOrder(const COrder& order) const { return order.DealType == 4; }

// Owns the order whatever the outcome: a refused one is deleted, so the caller must not touch the
// pointer afterwards. The new record appears once the grid is populated, which is left to the
// caller; LoadOrders does it once for the whole list.
BOOL CViewQuilTradeM::AddOrder(COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned || owned->DealType != 4 || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return FALSE;
  DefaultRowOrder(*owned);
  CString name;
  const CString code = StockCode(*owned);
  const double last = code.IsEmpty() ? 0 : QuotedLastPrice({code + ".hk"}, &name);
  if (owned->ProdName.IsEmpty()) owned->ProdName = name;
  // The grid shows the exchange as the order's kind and its currency as its extra text; the
  // after-hours mark shows where the service's defaults offer the session.
  if (owned->KindText.IsEmpty()) owned->KindText = "SEHK";
  if (owned->ExtraText.IsEmpty()) owned->ExtraText = owned->Currency.IsEmpty() ? CString("HKD") : owned->Currency;
  TradeDefaultSetting defaults;
  CDealMgr* deal = DealMgr();
  // Overwrites whatever flag the order came with, and must be set before the row is built, since
  // the constructor decides by it whether the mark gets a check box.
  owned->OptionFlag = deal != nullptr && deal->GetTradeDefaultSetting(owned->TSID, &defaults) && defaults.Value[1] != 0 ? 1 : 0;
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(COrderEntryRec::kCmdDeleteRow, OrderEntryString(kStrRowDelete), 5));
  buttons->Add(MakeCellButton(COrderEntryRec::kCmdSendRow, OrderEntryString(kStrRowSend), 7));
  auto* row = new CStockQuilTradeRec(TRUE, buttons, owned.release());
  row->SetLastPrice(last);
  // Appended as the last record: the rows keep the order they came in.
  m_pGrid->AddRecord(row);
  return TRUE;
}

// Works on copies, so the caller's orders stay as they were. The first order without an account or
// refused by AddOrder ends the loading with FALSE; rows added before it remain in the grid's
// records.
BOOL CViewQuilTradeM::LoadOrders(const std::vector<COrder>& orders) {
  for (const COrder& o : orders) {
    auto copy = std::make_unique<COrder>(o);
    // Account kind 3 is the one CheckStockOrder also uses for orders of deal type 4.
    if (copy->AccDeal.IsEmpty() && !FillOrderAccount(3, copy.get())) return FALSE;
    if (!AddOrder(copy.release())) return FALSE;
  }
  if (m_pGrid != nullptr) m_pGrid->Populate();
  return TRUE;
}

CStockQuilTradeRec* CViewQuilTradeM::GetQuilRow(int nIndex) const { return dynamic_cast<CStockQuilTradeRec*>(GetRow(nIndex)); }

// TRUE means the cell was taken into the order, not that the order passes: a failed field check
// only sets the status text, and the new value stays.
BOOL CViewQuilTradeM::ApplyQuilCellEdit(CStockQuilTradeRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  switch (nItem) {
    case Quil::kSide: {
      const int side = COrderEntryRec::SideOfCell(pRow->GetItem(nItem));
      if (side != 'B' && side != 'S') return FALSE;
      o.BS = side;
      break;
    }
    case Quil::kOrderType: {
      auto* cell = dynamic_cast<CLombRecItemCombo*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      o.OT = cell->GetValue() == kHKOrderAtAuction ? kHKOrderAtAuction : kHKOrderEnhancedLimit;
      // An at-auction order carries no price.
      if (o.OT == kHKOrderAtAuction) o.Price = 0;
      // The price cell follows the order type. Switching an order at 12.5 to at-auction sets the
      // price to 0 and locks the cell; switching back unlocks it, still at 0, so the price must be
      // entered again.
      if (auto* price = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(Quil::kPrice))) {
        price->SetValue(o.Price);
        price->SetEnabled(o.OT != kHKOrderAtAuction);
        price->SetEditable(o.OT != kHKOrderAtAuction);
      }
      break;
    }
    case Quil::kVolume:
    case Quil::kPrice: {
      auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      const double value = cell->GetValue();
      if (nItem == Quil::kPrice) {
        o.Price = value > 0 && value < 1e8 ? value : 0;
      } else {
        // The range is tested before the cast, as a double beyond the int range has no defined
        // conversion. 2000 is stored as it is; 2000.5 or -100 is stored as 0.
        o.Vol = value > 0 && value < 1e9 && value == std::floor(value) ? static_cast<int>(value) : 0;
      }
      break;
    }
    default:
      return FALSE;
  }
  // The changed row is checked at once; its status says what no longer passes.
  const OrderCheck check = CheckHKOrderFields(o, CViewTrade::HKLotShares(StockCode(o)));
  pRow->SetStatus(check.ok() ? CString() : check.Text());
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewQuilTradeM::ApplyMarketCheck(CStockQuilTradeRec* pRow) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  CXTPReportRecordItem* check = pRow->GetItem(Quil::kMarket);
  if (check == nullptr) return FALSE;
  CDealMgr* deal = DealMgr();
  TradeDefaultSetting defaults;
  // Asked again on each click instead of relying on the option flag that AddOrder stored, so a
  // change in the service's defaults counts for rows already in the grid.
  const BOOL offered = deal != nullptr && deal->GetTradeDefaultSetting(pRow->GetOrder()->TSID, &defaults) &&
                       defaults.Value[1] != 0;
  if (!offered) {
    // The box is set back from the order, which has not been changed yet, so the two agree again.
    check->SetChecked(pRow->GetOrder()->PT == 5);
    return FALSE;
  }
  pRow->GetOrder()->PT = check->IsChecked() ? 5 : 0;
  return TRUE;
}

void CViewQuilTradeM::RefreshLastPrices() {
  RefreshLastPricesBy([](const COrder& o) {
    const CString code = StockCode(o);
    // A row without a code gets 0 without a quote lookup.
    return code.IsEmpty() ? 0.0 : QuotedLastPrice({code + ".hk"});
  });
}

BOOL CViewQuilTradeM::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kMultiGridId &&
      (hdr->code == XTP_NM_REPORT_VALUECHANGED || hdr->code == kNotifyCellChanged)) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    // The row or the item may be missing from the notification, so the record is taken from
    // whichever is there. The item index below is found the same way, with -1 matching no cell.
    CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
    auto* row = dynamic_cast<CStockQuilTradeRec*>(rec);
    const int item = nm->pColumn != nullptr ? nm->pColumn->GetItemIndex() : nm->pItem != nullptr ? nm->pItem->GetIndex() : -1;
    LRESULT result = 0;
    if (row != nullptr) {
      // A value change on any cell goes to the edit code, which refuses cells it does not handle.
      // The other notification counts for the side and the market check alone, and only the
      // check's answer is passed on as the result.
      if (hdr->code == XTP_NM_REPORT_VALUECHANGED || item == Quil::kSide) ApplyQuilCellEdit(row, item);
      else if (item == Quil::kMarket) result = ApplyMarketCheck(row);
    }
    if (pResult != nullptr) *pResult = result;
    // Both notifications end here even when the record is not a row of this grid's type, so the
    // base class does not see them.
    return TRUE;
  }
  return CViewTradeM::OnNotify(wParam, lParam, pResult);
}
