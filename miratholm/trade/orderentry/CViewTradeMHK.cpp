/*
 * Holds Hong Kong orders as grid rows and keeps row and order in step while cells are edited.
 * AddOrder, which LoadOrders also goes through, fills in defaults, name, currency and last price
 * and then hands the order to a new row. OnNotify sends cell changes to ApplyHKCellEdit, which
 * writes the order and checks a copy of it, and defers button clicks to OnRowCommand through a
 * posted message. The order's RTPrice links the quotes to editing: SetLastPrice stores it, and a
 * change to enhanced limit takes it as the starting price.
 */
#include "miratholm/trade/orderentry/CViewTradeMHK.h"

#include <cmath>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(CHKOrderEntryRec, COrderEntryRec)
IMPLEMENT_DYNCREATE(CViewTradeMHK, CViewTradeM)

namespace {

constexpr UINT_PTR kLastPriceTimer = 9238;
constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
using Rec = CHKOrderEntryRec;
// Ten columns; a row's last result stays in its record (item kStatus) without a column of its
// own, a refusal being said in its box.
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), Rec::kCheck, 37500, 36, 0, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kButtons, 37508, 76, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kAccount, 37502, 170, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColBS), Rec::kSide, 37504, 100, -1, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), Rec::kOrderType, 37579, 64, -1, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kSymbol, 37515, 216, -1, true, kLeft, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kLast, 37509, 64, -1, true, kRight, false, true, false},
    {RUNTIME_CLASS(CLombRepColVol), Rec::kVolume, 37553, 96, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPriceMK), Rec::kPrice, 37507, 164, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kExtra, 37511, 70, -1, true, kLeft, false, true, false},
};

CString CodeOf(const COrder& o) { return CTradeBarHK::StockCode(o.ProdID); }

// The stock's last price, or its reference before the first deal; 0 without a quote. pName
// gets the stock's name when given.
double LastPriceOf(const CString& strCode, CString* pName = nullptr) {
  // An empty code gives 0 without a lookup, and pName then stays as the caller set it.
  return strCode.IsEmpty() ? 0 : QuotedLastPrice({strCode + ".hk"}, pName);
}

// The next price on the ladder from a price, up or down; a price between two steps goes to the
// nearer step in that direction.
double HKLadderStep(double dValue, int nDirection) {
  // The step is worked out in whole thousandths, so remainders and divisions are exact where
  // doubles would drift.
  const long long now = std::llround(dValue * 1000.0);
  if (nDirection > 0) {
    // With a tick of 0.01, 1.234 is 1234 over a tick of 10: 123 + 1 steps give 1240, or 1.24. A
    // price already on a step moves one full tick.
    const long long tick = std::llround(HKTickSize(dValue) * 1000.0);
    return static_cast<double>((now / tick + 1) * tick) / 1000.0;
  }
  // Downwards the tick below the price counts (0.5 steps to 0.495).
  const double below = dValue - 1e-9;
  // The price is lowered by a hair only to choose the tick, and not below 0. At 0.5 that picks 5
  // thousandths, and 500 - 5 gives 495.
  const long long tick = std::llround(HKTickSize(below > 0 ? below : 0) * 1000.0);
  // On a step it goes down one full tick; between steps it drops to the step beneath, so 1234 with
  // a tick of 10 gives 1230.
  const long long next = (now % tick == 0 ? now - tick : now / tick * tick);
  // A result of 0 means there is no lower price, and SpinStep turns it into a refusal.
  return next > 0 ? static_cast<double>(next) / 1000.0 : 0;
}

}  // namespace

// ---- The row ----

CHKOrderEntryRec::CHKOrderEntryRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(kStatus) {
  // Holds the order until SetOrder takes it, so it is freed if building the row throws. A null
  // order leaves an empty row.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  // The order itself is marked, so its flags agree with the row built for it.
  if ((owned->KindFlags & (ORDER_KIND_TYPE_ROW | ORDER_KIND_TEXT_ROW)) == 0) owned->KindFlags |= ORDER_KIND_TYPE_ROW;
  // The type flag is tested first, so an order carrying both flags gets the type row.
  if ((owned->KindFlags & ORDER_KIND_TYPE_ROW) != 0) BuildForeignTypeRow(*owned, bChecked);
  else BuildForeignTextRow(*owned, bChecked);
  SetOrder(owned.release());
  // Must follow SetOrder, because it reads the row's order and does nothing without one.
  ShowOrderType();
}

void CHKOrderEntryRec::ShowOrderType() {
  auto* price = dynamic_cast<CLombRecItemComboSpin*>(GetItem(kPrice));
  const COrder* o = GetOrder();
  if (price == nullptr || o == nullptr) return;
  price->SetValue(o->Price);
  // The price is shown in both layouts, but only the order-type row has its price cell switched on
  // and off.
  if (GetLayout() != Layout::ForeignType) return;
  const BOOL auction = o->OT == kHKOrderAtAuction;
  price->SetEnabled(!auction);
  price->SetEditable(!auction);
}

BOOL CHKOrderEntryRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  if (nItem == kVolume) {
    // An unknown lot size gives a step of one share.
    const int lot = CViewTrade::HKLotShares(CodeOf(*o));
    const double step = lot > 0 ? lot : 1;
    // Shares move to multiples of the lot, not by a fixed amount. With a lot of 100, 250 goes up
    // to 300 and down to 200, and 200 goes down to 100.
    const double next = nDirection > 0 ? (std::floor(dValue / step) + 1) * step : (std::ceil(dValue / step) - 1) * step;
    // One lot is the least quantity reached by stepping: 100 down would be 0 and is refused.
    if (next < step) return FALSE;
    *pNext = next;
    return TRUE;
  }
  // An at-auction order has no price of its own to step.
  if (nItem != kPrice || o->OT == kHKOrderAtAuction) return FALSE;
  const double next = HKLadderStep(dValue, nDirection);
  if (!(next > 0)) return FALSE;
  *pNext = next;
  return TRUE;
}

void CHKOrderEntryRec::SetLastPrice(double dPrice) {
  if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kLast))) cell->SetValue(dPrice > 0 ? dPrice : 0);
  // The order keeps the price as well as the cell, since ApplyHKCellEdit later reads it from
  // there.
  if (COrder* o = GetOrder()) o->RTPrice = dPrice;
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CViewTradeMHK, CViewTradeM)
ON_MESSAGE(kMsgRowCommand, OnRowCommand)
END_MESSAGE_MAP()

LRESULT CViewTradeMHK::OnRowCommand(WPARAM wParam, LPARAM lParam) {
  CXTPReportRecords* records = m_pGrid != nullptr ? m_pGrid->GetRecords() : nullptr;
  const int index = static_cast<int>(lParam);
  // The message was posted, so rows may have gone since the click; the index is tested against the
  // grid as it is now.
  if (records == nullptr || index < 0 || index >= records->GetCount()) return 0;
  RunRowButton(dynamic_cast<CHKOrderEntryRec*>(records->GetAt(index)), static_cast<UINT>(wParam));
  return 0;
}

CViewTradeMHK::CViewTradeMHK() {
  m_bSidePriceOffered = FALSE;  // no price for all rows here; CViewHKTradeM gives its market price
  m_bar.SetTrade(6);
  RefreshLastPricesEvery(kLastPriceTimer);
}

CViewTradeMHK::~CViewTradeMHK() = default;

BOOL CViewTradeMHK::CreateColumns() {
  // Columns come first; the order types and sides below are attached to them.
  if (!BuildReportColumns(m_pGrid, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]))) return FALSE;
  // The order types the row offers: enhanced limit and at-auction.
  if (CXTPReportColumn* type = m_pGrid->GetColumns()->Find(Rec::kOrderType)) {
    CXTPReportRecordItemEditOptions* options = type->GetEditOptions();
    // The list is emptied so that it holds just the two types added next. Their values go
    // unchanged into the order's OT.
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(OrderEntryString(kStrHKEnhancedLimit), kHKOrderEnhancedLimit);
    options->AddConstraint(OrderEntryString(kStrHKAtAuction), kHKOrderAtAuction);
  }
  OfferSides(Rec::kSide);
  return TRUE;
}

// Asks the column itself, so the answer follows what SetTradeService last set, and is FALSE while
// there is no grid or column.
BOOL CViewTradeMHK::IsAccountColumnShown() const {
  CXTPReportColumn* col = m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr ? m_pGrid->GetColumns()->Find(Rec::kAccount) : nullptr;
  return col != nullptr && col->IsVisible();
}

void CViewTradeMHK::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  // One account to trade on needs no column to tell the rows apart.
  if (m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr)
    if (CXTPReportColumn* col = m_pGrid->GetColumns()->Find(Rec::kAccount))
      col->SetVisible(ListHongKongAccounts(pszServiceId).size() >= 2);
  CViewTradeM::SetTradeService(pszServiceId, bConnected);
  // Comes after the base has taken the service, and only once the grid has a window.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) Refresh();
}

BOOL CViewTradeMHK::AddOrder(COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  // Each refusal on this line frees the order through the unique_ptr, so the caller gives it up in
  // either case.
  if (!owned || owned->DealType != 4 || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return FALSE;
  DefaultRowOrder(*owned);
  CString name;
  // One lookup brings both the price and the name; the name is used only where the order has none.
  const double last = LastPriceOf(CodeOf(*owned), &name);
  if (owned->ProdName.IsEmpty()) owned->ProdName = name;
  // The extra text column is the order's currency.
  if (owned->ExtraText.IsEmpty()) owned->ExtraText = owned->Currency.IsEmpty() ? CString("HKD") : owned->Currency;
  auto* row = new CHKOrderEntryRec(owned.release(), TRUE);
  // Has to wait until the row owns the order, because the price is also written into it.
  row->SetLastPrice(last);
  m_pGrid->AddRecord(row);
  return TRUE;
}

// Adds to the rows already in the grid; nothing is removed first.
BOOL CViewTradeMHK::LoadOrders(const std::vector<COrder>& orders) {
  CDealMgr* deal = DealMgr();
  const std::vector<CString> accounts = ListHongKongAccounts(deal != nullptr ? deal->GetActServiceTSID().GetString() : "");
  for (const COrder& o : orders) {
    auto copy = std::make_unique<COrder>(o);
    if (copy->AccDeal.IsEmpty()) {
      // An order without an account cannot be placed on a row when there is none to give it.
      // Loading ends there, and rows added earlier stay.
      if (accounts.empty()) return FALSE;
      // Both account fields get the same value, so the account shown is the one dealt on.
      copy->AccDeal = accounts.front();
      copy->AccUI = accounts.front();
    }
    if (!AddOrder(copy.release())) return FALSE;
  }
  // AddOrder does not refresh by itself, so the whole batch is shown with one refresh.
  Refresh();
  return TRUE;
}

CHKOrderEntryRec* CViewTradeMHK::GetHKRow(int nIndex) const { return dynamic_cast<CHKOrderEntryRec*>(GetRow(nIndex)); }

void CViewTradeMHK::RefreshLastPrices() {
  RefreshLastPricesBy([](const COrder& o) { return LastPriceOf(CodeOf(o)); });
}

// TRUE means the edit went into the order, even when the check that follows finds fault with it;
// FALSE means the order was left as it was.
BOOL CViewTradeMHK::ApplyHKCellEdit(CHKOrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  if (nItem == Rec::kSide) {
    const int side = COrderEntryRec::SideOfCell(pRow->GetItem(nItem));
    // A side cell without a clear choice leaves the order's side alone.
    if (side != 'B' && side != 'S') return FALSE;
    o.BS = side;
  } else if (nItem == Rec::kOrderType) {
    auto* cell = dynamic_cast<CLombRecItemCombo*>(pRow->GetItem(nItem));
    if (cell == nullptr) return FALSE;
    const int value = static_cast<int>(cell->GetValue());
    // Other values are turned away before OT is touched, so an edit can set only the two types
    // offered.
    if (value != kHKOrderEnhancedLimit && value != kHKOrderAtAuction) return FALSE;
    o.OT = value;
    // An at-auction order trades at the auction's price; an enhanced limit one starts at the last.
    if (o.OT == kHKOrderAtAuction) o.Price = 0;
    else if (!(o.Price > 0)) o.Price = o.RTPrice > 0 ? o.RTPrice : 0;
    // The price may just have been cleared or filled from RTPrice, so the cell's value and its on
    // or off state are brought into line.
    pRow->ShowOrderType();
  } else if (nItem == Rec::kVolume || nItem == Rec::kPrice) {
    auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
    if (cell == nullptr) return FALSE;
    const double value = cell->GetValue();
    if (nItem == Rec::kVolume) {
      // Shares are counted whole: a fraction is refused and the cell shows the quantity again.
      if (value != std::floor(value)) {
        cell->SetValue(o.Vol);
        ShowMessage(COrderUtil::OrderCheckErrorString(-12, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
        return FALSE;
      }
      // Zero, negatives and 1e9 or more are stored as 0 and left to the check below; the bound
      // also keeps the cast within an int.
      o.Vol = value > 0 && value < 1e9 ? static_cast<int>(value) : 0;
    } else {
      // Keeps the price at 0 for an at-auction order should a price notice still arrive.
      if (o.OT == kHKOrderAtAuction) return FALSE;
      o.PT = 0;
      // As with shares, a price out of range becomes 0 instead of being refused here.
      o.Price = value > 0 && value < 1e7 ? value : 0;
    }
  } else {
    return FALSE;
  }
  // The check takes a pointer it may write through, so it gets a copy and the row's order keeps
  // exactly what was entered.
  COrder copy(o);
  // Cleared first so that the text read on the next line comes from this check and not from an
  // earlier one.
  m_lastCheck = OrderCheck{};
  // The status either gets the reason for the refusal or is emptied, which also removes the result
  // of an earlier attempt.
  pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewTradeMHK::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  COrderEntryRec* rec = nullptr;
  // A null return marks a notice that is not about a grid cell, and those go on to the base.
  if (const XTP_NM_REPORTRECORDITEM* nm = GridCellNotice(lParam, &rec)) {
    // A record of another class gives null: no button command is posted for it, and
    // ApplyHKCellEdit refuses it.
    auto* row = dynamic_cast<CHKOrderEntryRec*>(rec);
    // A button's command runs once the click is over: the grid still walks the row's cells
    // after this notice, and the command may take the row away.
    if (nm->hdr.code == kNotifyCellButton && row != nullptr)
      PostMessage(kMsgRowCommand, static_cast<WPARAM>(nm->pt.x), static_cast<LPARAM>(row->GetIndex()));
    else if (nm->pColumn != nullptr) ApplyHKCellEdit(row, nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewTradeM::OnNotify(wParam, lParam, pResult);
}
