#include "miratholm/trade/view/CViewLuskHKTradeM.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(CLuskHKStockTradeRec, COrderEntryRec)
IMPLEMENT_DYNCREATE(CViewLuskHKTradeM, CViewTradeM)

namespace {

enum : UINT {
  kStrTradingStop = 37021,
  kStrPriceNeeded = 37452,
  kStrSideNeeded = 37453,
  kStrVolumeNeeded = 37460,
  kStrVolumeUnit = 59590,
  kStrAfterHours = 37230,
  kStrMarketTaiwan = 64533,
  kStrMarketHongKong = 64534,
  kStrNoneTicked = 37462,
  kStrAskDelete = 37463,
};
constexpr const char* kLogSource = "CViewLuskHKTradeM";
constexpr UINT_PTR kLastPriceTimer = 9237;

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
using Rec = CLuskHKStockTradeRec;
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), Rec::kCheck, 37500, 36, 0, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kButtons, 37508, 76, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kAccount, 37502, 170, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColOT), Rec::kTradeKind, 37503, 80, -1, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombRepColBS), Rec::kSide, 37504, 100, -1, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kMarket, 37510, 96, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), Rec::kSymbol, 37505, 180, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), Rec::kLast, 37509, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), Rec::kVolume, 37506, 110, 10, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombRepColPriceMK), Rec::kPrice, 37507, 100, 10, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Rec::kCurrency, 37511, 64, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColCheck), Rec::kExtra, 37516, 80, -1, true, kLeft, true, true, true},
};

int TaiwanLot(const COrder& o) {
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  return lot > 0 ? lot : 1000;
}

// The quote ids of an order's stock.
std::vector<CString> QuoteIds(const COrder& o) {
  if (o.DealType == 4) return {o.ProdID + ".hk"};
  return {o.ProdID + ".TW", o.ProdID + ".TWO"};
}

// The stock's last price (its reference before the first deal; 0 without a quote); pName gets
// its name when given.
double LastPriceOf(const COrder& o, CString* pName = nullptr) {
  return o.ProdID.IsEmpty() ? 0 : QuotedLastPrice(QuoteIds(o), pName);
}

// The most an order may carry, in its quantity cell's unit.
int MostUnits(const COrder& o) {
  if (o.DealType == 4) return kHKMaxLots * std::max(1, CViewTrade::HKLotShares(o.ProdID));
  return o.TT == 1 ? 999 : 499;
}

// A stock order without a price that names its price by kind goes at the price its symbol's
// quote gives that kind: 1 the day's limit up (a buy that takes the offers), 2 its limit down (a
// sell that takes the bids), 3 the reference price. The row keeps its kind; without a quote the
// order stays without a price and the field checks ask for one.
void TakeQuotedPrice(COrder* pOrder) {
  if (pOrder->DealType != 0 || pOrder->TT == 2 || pOrder->Price != 0.0 || pOrder->PT < 1 || pOrder->PT > 3) return;
  OrderPriceLimits limits;
  if (!ReadStockOrderQuote(StockMgr(), *pOrder, &limits)) return;
  const double price = pOrder->PT == 1 ? limits.dUp : pOrder->PT == 2 ? limits.dDown : limits.dReference;
  if (price > 0) pOrder->Price = price;
}

// Whether the user's default trade settings offer the special session (their second value).
BOOL SpecialSessionOffered() {
  TradeDefaultSetting defaults;
  CDealMgr* deal = DealMgr();
  return deal != nullptr && deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), &defaults) && defaults.Value[1] != 0;
}

}  // namespace

LuskRefusal LuskCheckOrder(const COrder& o, int nLot, BOOL bRowSend) {
  if (o.BS != 'B' && o.BS != 'S') return {kStrSideNeeded, "CHECK_BS"};
  const int kind = o.DealType;
  const int unit = nLot > 0 ? nLot : 1;
  // Board lots go in whole lots, odd lots stay under one.
  const auto volume = [&]() -> LuskRefusal {
    if (o.Vol == 0) return {kStrVolumeNeeded, "CHECK_VOL"};
    if (o.Vol < 0 || ((kind == 0 || kind == 4) && o.TT != 1 && o.Vol % unit != 0) ||
        (kind == 0 && o.TT == 1 && o.Vol >= unit))
      return {kStrVolumeUnit, "CHECK_VOL"};
    return {};
  };
  if (bRowSend)
    if (const LuskRefusal r = volume(); r.nText != 0) return r;
  // A price is needed but by the trade types and price kinds that bring their own. An options
  // pair with both legs on one side has no spread to price from: a batch wants its price
  // whatever the price kind, the row's own button only without a quote to take it from.
  const BOOL sameLegSides = kind == 3 && o.BS == o.SecondBS();
  const BOOL needsPrice = kind == 5 || (kind == 0 && o.PT == 0 && o.TT != 2) || ((kind == 1 || kind == 2) && o.PT == 0) ||
                          (sameLegSides && (!bRowSend || o.PT == 0)) ||
                          (bRowSend && kind == 4 && o.OT == kHKOrderEnhancedLimit && o.PT != 4);
  if (o.Price == 0.0 && needsPrice) return {kStrPriceNeeded, "CHECK_PRICE"};
  if (!bRowSend)
    if (const LuskRefusal r = volume(); r.nText != 0) return r;
  if (!bRowSend && kind == 5 && o.Vol >= unit && o.Vol % unit != 0) return {kStrVolumeUnit, "CHECK_ZERO"};
  return {};
}

// ---- The row ----

int CLuskHKStockTradeRec::VolumeUnit(const COrder& o) { return o.DealType == 4 || o.TT == 1 ? 1 : TaiwanLot(o); }

CLuskHKStockTradeRec::CLuskHKStockTradeRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(-1) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  const BOOL hk = o.DealType == 4;
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddRowButtons();
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  AddChoiceCell(static_cast<UINT>(o.OT));
  AddChoiceCell(static_cast<UINT>(o.BS));
  AddTextCell(OrderEntryString(hk ? kStrMarketHongKong : kStrMarketTaiwan));
  AddTextCell(o.FormatSymbolString(1));
  AddTextCell("--");
  // Both cells have arrows and a drop-down button: the column's picker lists quantities or the
  // quote's prices to take.
  auto* volume = new CLombRecItemComboSpinVol(o.Vol / VolumeUnit(o), 2, MostUnits(o));
  volume->SetDecimals(0);
  volume->SetSpinWithoutButton(TRUE);
  AddItem(volume);
  auto* price = new CLombRecItemComboSpin(o.Price, 1);
  price->SetDecimals(hk ? 3 : 2);
  price->SetSpinWithoutButton(TRUE);
  const BOOL auction = hk && o.OT == kHKOrderAtAuction;
  price->SetEnabled(!auction);
  price->SetEditable(!auction);
  AddItem(price);
  AddTextCell(!o.Currency.IsEmpty() ? o.Currency : CString(hk ? "HKD" : "TWD"));
  // The after-hours price: an order of the special session (price type 5) only.
  auto* extra = new CLombKeyedTextItem(o.PT == 5, o.PT == 5 ? OrderEntryString(kStrAfterHours) : CString());
  extra->SetEditable(FALSE);
  AddItem(extra);
  // The row's quote stays in the pool while it lives: its last price and its price list.
  HoldQuote(o);
  SetOrder(owned.release());
}

BOOL CLuskHKStockTradeRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  if (nItem == kVolume) {
    // Hong Kong shares step by the stock's board lot, on whole lots; other counts by one.
    const int lot = o->DealType == 4 ? CViewTrade::HKLotShares(o->ProdID) : 0;
    if (lot <= 1) return COrderEntryRec::SpinStep(COrderEntryRec::kVolume, dValue, nDirection, pNext);
    const long long lots = dValue > 0 && dValue < 1e9 ? static_cast<long long>(dValue) / lot : 0;
    const long long next = std::max(1LL, lots + nDirection) * lot;
    *pNext = static_cast<double>(std::min<long long>(next, static_cast<long long>(MostUnits(*o)) / lot * lot));
    return TRUE;
  }
  if (nItem != kPrice) return FALSE;
  // A Taiwan stock steps along its quote's ladder. Hong Kong prices, and a Taiwan stock without
  // a quote, take their market's ticks: a step up the tick of the step the price lies in, a step
  // down the tick just below it.
  if (o->DealType != 4 && COrderEntryRec::SpinStep(COrderEntryRec::kPrice, dValue, nDirection, pNext)) return TRUE;
  const double at = nDirection < 0 ? dValue - 1e-7 : dValue;
  const double tick = o->DealType == 4 ? HKTickSize(at) : StockTickSize(at);
  const double next = nDirection > 0   ? std::floor(dValue / tick + 1e-7) * tick + tick
                      : nDirection < 0 ? std::ceil(dValue / tick - 1e-7) * tick - tick
                                       : std::round(dValue / tick) * tick;
  if (!(next > 0)) return FALSE;
  *pNext = std::round(next * 1000.0) / 1000.0;
  return TRUE;
}

void CLuskHKStockTradeRec::SetLastPrice(double dPrice) {
  if (auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(kLast)))
    cell->SetValue(dPrice > 0 ? (GetOrder() != nullptr && GetOrder()->DealType == 4 ? FormatHKPrice(dPrice) : FormatOrderPrice(dPrice))
                              : CString("--"));
  if (COrder* o = GetOrder()) o->RTPrice = dPrice;
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CViewLuskHKTradeM, CViewTradeM)
ON_BN_CLICKED(kMultiSendId, OnSendList)
ON_BN_CLICKED(kMultiDeleteId, OnDeleteList)
ON_MESSAGE(WM_LOMB_HEADER_CLICK, OnGridHeaderClick)
END_MESSAGE_MAP()

CViewLuskHKTradeM::CViewLuskHKTradeM() { m_bar.SetTrade(0); RefreshLastPricesEvery(kLastPriceTimer); }

BOOL CViewLuskHKTradeM::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]))) return FALSE;
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  // The drop-downs start with the bar's market (Hong Kong under its kind 4); a click on a row's
  // cell turns them to the row's (PrepareCell).
  const BOOL foreign = m_bar.GetTrade() == 4;
  const int type = foreign ? 6 : 0;
  if (auto* volume = dynamic_cast<CLombReportCol*>(cols->Find(Rec::kVolume))) {
    volume->SetPicker(new CLombVolPicker(m_pGrid, type, 1), FALSE);
    volume->GetEditOptions()->m_dwEditStyle |= ES_NUMBER;  // whole lots or shares
  }
  if (auto* price = dynamic_cast<CLombReportCol*>(cols->Find(Rec::kPrice))) {
    price->SetPicker(new CLombPricePicker2(m_pGrid, type), FALSE);
    // A Hong Kong order may go at the market where the service's Hong Kong option allows it,
    // without a price kind at all where it does not.
    if (foreign) {
      CDealMgr* deal = DealMgr();
      ITSConfig* config = deal != nullptr ? deal->GetConfigObject() : nullptr;
      int block[4] = {1, 1, 1, 1};
      if (config != nullptr) {
        block[2] = 0;
        config->GetHKOptionSetting(block);
        config->Release();
      }
      CXTPReportRecordItemConstraints* choices = price->GetEditOptions()->GetConstraints();
      choices->RemoveAll();
      if (block[2] != 0) price->GetEditOptions()->AddConstraint(TradeString(kStrPriceMarket), 4);
    }
  }
  OfferSides(Rec::kSide);
  // The trade kind is the form's when it orders in the special session only; the stock form
  // names it itself.
  if (CXTPReportColumn* kind = cols->Find(Rec::kTradeKind)) kind->SetVisible(FALSE);
  if (CXTPReportColumn* price = cols->Find(Rec::kPrice)) price->SetVisible(GetTradeType() != 2);
  return TRUE;
}

BOOL CViewLuskHKTradeM::AddOrder(COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned || (owned->DealType != 0 && owned->DealType != 4) || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr)
    return FALSE;
  DefaultRowOrder(*owned);
  CString name;
  const double last = LastPriceOf(*owned, &name);
  if (owned->ProdName.IsEmpty()) owned->ProdName = name;
  auto* row = new CLuskHKStockTradeRec(owned.release(), TRUE);
  row->SetLastPrice(last);
  m_pGrid->GetRecords()->InsertAt(0, row);
  return TRUE;
}

BOOL CViewLuskHKTradeM::LoadOrders(const std::vector<COrder>& orders) {
  for (const COrder& o : orders) {
    auto copy = std::make_unique<COrder>(o);
    if (!FillOrderAccount(1, copy.get())) return FALSE;
    if (!AddOrder(copy.release())) return FALSE;
  }
  Repopulate();
  return TRUE;
}

std::vector<COrder> CViewLuskHKTradeM::OrdersToKeep() const {
  std::vector<COrder> orders;
  for (int i = GetRowCount() - 1; i >= 0; --i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) orders.push_back(*row->GetOrder());
  return orders;
}

void CViewLuskHKTradeM::SetTradeType(DWORD dwType) {
  CViewTradeM::SetTradeType(dwType);
  if (m_pGrid == nullptr || m_pGrid->GetColumns() == nullptr) return;
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(Rec::kPrice)) price->SetVisible(GetTradeType() != 2);
  if (CXTPReportColumn* kind = m_pGrid->GetColumns()->Find(Rec::kTradeKind)) kind->SetVisible(FALSE);
  // Under the bar's trade kind 4 the special-session column is the user's choice: the second
  // of the default trade settings offers it.
  if (m_bar.GetTrade() == 4 && !SpecialSessionOffered())
    if (CXTPReportColumn* extra = m_pGrid->GetColumns()->Find(Rec::kExtra)) extra->SetVisible(FALSE);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

BOOL CViewLuskHKTradeM::TakesBucketOrder(const COrder& order) const { return order.DealType == 0 || order.DealType == 4; }

void CViewLuskHKTradeM::PrepareCell(COrderEntryRec* pRow, int nItem) {
  auto* row = dynamic_cast<CLuskHKStockTradeRec*>(pRow);
  if (row == nullptr || row->GetOrder() == nullptr || (nItem != Rec::kVolume && nItem != Rec::kPrice)) return;
  CLombReportCol* col = m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr
                            ? dynamic_cast<CLombReportCol*>(m_pGrid->GetColumns()->Find(nItem))
                            : nullptr;
  if (col == nullptr || col->GetPicker() == nullptr) return;
  const COrder& o = *row->GetOrder();
  const BOOL volume = nItem == Rec::kVolume;
  const int type = volume ? VolumePickerType(o) : PricePickerType(o);
  if (col->GetPicker()->GetPickerType() == type) return;
  if (type < 0) {
    col->SetPicker(nullptr, TRUE);
    return;
  }
  col->SetPicker(volume ? static_cast<CLombPicker*>(new CLombVolPicker(m_pGrid, type, 1)) : new CLombPricePicker2(m_pGrid, type),
                 FALSE);
}

int CViewLuskHKTradeM::PriceAllRows() {
  int changed = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    CLuskHKStockTradeRec* row = GetLuskRow(i);
    COrder* o = row != nullptr ? row->GetOrder() : nullptr;
    // A Hong Kong order has no limit prices to go at, an after-hours one no price at all.
    if (o == nullptr || o->DealType != 0 || o->TT == 2) continue;
    o->PT = o->BS == 'B' ? 1 : 2;
    o->Price = 0;
    COrder shown(*o);
    TakeQuotedPrice(&shown);
    if (auto* cell = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(Rec::kPrice))) cell->SetValue(shown.Price);
    ++changed;
  }
  Repopulate();
  return changed;
}

LRESULT CViewLuskHKTradeM::OnGridHeaderClick(WPARAM wParam, LPARAM) {
  auto* col = reinterpret_cast<CXTPReportColumn*>(wParam);
  if (col == nullptr || m_pGrid == nullptr || m_pGrid->GetColumns()->IndexOf(col) < 0 || col->GetItemIndex() != Rec::kCheck)
    return 0;
  m_bCheckAll = !m_bCheckAll;
  if (m_bCheckAll) CheckAll();
  else UncheckAll();
  return 1;
}

CLuskHKStockTradeRec* CViewLuskHKTradeM::GetLuskRow(int nIndex) const {
  return dynamic_cast<CLuskHKStockTradeRec*>(GetRow(nIndex));
}

void CViewLuskHKTradeM::RefreshLastPrices() {
  RefreshLastPricesBy([](const COrder& o) { return LastPriceOf(o); });
}

void CViewLuskHKTradeM::Refuse(CLuskHKStockTradeRec* pRow, const CString& strText, const char* pszCheck, BOOL bTopMost) {
  // A refused check is a plain notice; the ones about a row the user is looking at stay on top.
  ShowMessage(strText, MB_OK | (bTopMost ? MB_TOPMOST : 0));
  if (pszCheck != nullptr && *pszCheck != '\0') CGoxLogMgr::WriteLog(kLogSource, pszCheck, strText);
  if (pRow != nullptr && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->SetFocus();
    m_pGrid->FocusRecord(pRow);
    m_pGrid->RedrawControl();
  }
}

int CViewLuskHKTradeM::SendCheckedOrders() {
  if (GetRowCount() == 0) {
    Refuse(nullptr, OrderEntryString(kStrNothingChecked), "CHECK_SEL", FALSE);
    return 0;
  }
  std::vector<CLuskHKStockTradeRec*> rows;
  for (int i = 0; i < GetRowCount(); ++i)
    if (CLuskHKStockTradeRec* row = GetLuskRow(i); row != nullptr && row->IsRowChecked() && row->GetOrder() != nullptr)
      rows.push_back(row);
  if (rows.empty()) {
    Refuse(nullptr, OrderEntryString(kStrNothingChecked), "CHECK_SEL", TRUE);
    return 0;
  }
  // The first row that fails stops the whole send: nothing goes out.
  CDealMgr* dealer = DealMgr();
  for (CLuskHKStockTradeRec* row : rows) {
    // Each order is dated by the market's day; while its service does not trade nothing goes,
    // and the rows keep their focus: no row is at fault.
    if (dealer != nullptr) dealer->GetOrderTDate(row->GetOrder());
    if ((row->GetOrder()->Flags & ORDER_FLAG_STOPPED) != 0) {
      Refuse(nullptr, OrderEntryString(kStrTradingStop), "CHECK_STOP", TRUE);
      return 0;
    }
    const COrder& o = *row->GetOrder();
    const int lot = o.DealType == 4 ? CViewTrade::HKLotShares(o.ProdID) : TaiwanLot(o);
    if (const LuskRefusal r = LuskCheckOrder(o, lot); r.nText != 0) {
      Refuse(row, OrderEntryString(r.nText), r.pszCheck, TRUE);
      return 0;
    }
    // The fields' own rules (the tick ladder, the day's limits, a known stock) as every order has.
    COrder copy(o);
    TakeQuotedPrice(&copy);
    m_lastCheck = OrderCheck{};
    if (!CheckFieldsQuietly(&copy)) {
      Refuse(row, m_lastCheck.Text(), m_lastCheck.field == OrderField::Quantity ? "CHECK_VOL" : "CHECK_PRICE", TRUE);
      return 0;
    }
  }
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 0;
  std::vector<std::unique_ptr<COrder>> copies;
  CPtrArray orders;
  for (CLuskHKStockTradeRec* row : rows) {
    copies.push_back(std::make_unique<COrder>(*row->GetOrder()));
    copies.back()->Flags = 0;
    TakeQuotedPrice(copies.back().get());
    orders.Add(copies.back().get());
  }
  int out = 0;
  const BOOL went = deal->SendOrder(&orders, AUTH_NEW, &out, GetTopLevelParent());
  orders.RemoveAll();
  // A send that asks for it takes the desktop to its after-order view of the first order.
  if (went && out != 0) PostOrderSent(*copies.front());
  const BOOL keep = KeepsRows();
  int sent = 0;
  std::vector<CXTPReportRecord*> gone;
  CString failures;
  for (size_t i = 0; i < rows.size(); ++i) {
    const COrder& result = *copies[i];
    if ((result.Flags & ORDER_FLAG_SENT) != 0) {
      ++sent;
      if (!keep) {
        gone.push_back(rows[i]);
        continue;
      }
    } else {
      CString text;
      text.Format(OrderEntryString(kStrOrderNotSent), result.StatusText.GetString());
      failures += (failures.IsEmpty() ? "" : "\n") + result.FormatSymbolString(1) + ": " + text;
    }
    // A kept row forgets the send's result: it is a prepared order again.
    COrder& kept = *rows[i]->GetOrder();
    kept.Flags = 0;
    kept.OrderNo.Empty();
    kept.OID.Empty();
    kept.StatusText.Empty();
  }
  for (CXTPReportRecord* rec : gone) m_pGrid->GetRecords()->RemoveAt(rec->GetIndex());
  FitRows();
  if (!failures.IsEmpty()) ShowMessage(failures, MB_OK | MB_ICONEXCLAMATION);
  return sent;
}

BOOL CViewLuskHKTradeM::RunRowCommand(CLuskHKStockTradeRec* pRow, UINT nCommand) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr || m_pGrid == nullptr) return FALSE;
  if (nCommand == Rec::kCmdDeleteRow) return DeleteLuskRowAsked(pRow);
  if (nCommand != Rec::kCmdSendRow) return FALSE;
  const COrder& o = *pRow->GetOrder();
  const int lot = o.DealType == 4 ? CViewTrade::HKLotShares(o.ProdID) : TaiwanLot(o);
  if (const LuskRefusal r = LuskCheckOrder(o, lot, TRUE); r.nText != 0) {
    Refuse(pRow, OrderEntryString(r.nText), r.pszCheck, TRUE);
    return FALSE;
  }
  COrder copy(o);
  copy.Flags = 0;
  TakeQuotedPrice(&copy);
  // The single order road: the field checks, the trade API's confirmation and the result.
  const BOOL sent = SendSingleOrder(&copy) && (copy.Flags & ORDER_FLAG_SENT) != 0;
  if (!sent && !copy.StatusText.IsEmpty()) {
    CString text;
    text.Format(OrderEntryString(kStrOrderNotSent), copy.StatusText.GetString());
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
  }
  const BOOL keep = KeepsRows();
  if (sent && !keep) {
    m_pGrid->GetRecords()->RemoveAt(pRow->GetIndex());
    FitRows();
  } else {
    Repopulate();
  }
  return sent;
}

BOOL CViewLuskHKTradeM::ApplyLuskCellEdit(CLuskHKStockTradeRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  if (nItem == Rec::kSide || nItem == Rec::kTradeKind) {
    auto* cell = dynamic_cast<CLombRecItemCombo*>(pRow->GetItem(nItem));
    if (cell == nullptr) return FALSE;
    const int value = static_cast<int>(cell->GetValue());
    if (nItem == Rec::kSide) {
      if (value != 'B' && value != 'S') return FALSE;
      o.BS = value;
    } else {
      o.OT = value;
    }
  } else if (nItem == Rec::kVolume) {
    auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
    if (cell == nullptr) return FALSE;
    const int unit = Rec::VolumeUnit(o), most = MostUnits(o);
    const double v = cell->GetValue();
    const long long n = v > 0 && v < 1e9 ? static_cast<long long>(v) : (v >= 1e9 ? most + 1LL : -1);
    if (n >= 0 && n <= most && static_cast<double>(n) != v) {
      // Lots are whole: a fraction is refused and the cell shows the order's lots again.
      ShowMessage(COrderUtil::OrderCheckErrorString(-12, CString(), 999), MB_OK | MB_TOPMOST);
      cell->SetValue(o.Vol / unit);
      if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
      return FALSE;
    }
    if (n > most || n < 0) {
      // Out of range: the trade API's "too many" text, and the most the order may carry.
      ShowMessage(COrderUtil::OrderCheckErrorString(-11, CString(), 999), MB_OK | MB_TOPMOST);
      cell->SetValue(most);
      o.Vol = most * unit;
    } else {
      o.Vol = static_cast<int>(n) * unit;
    }
  } else if (nItem == Rec::kPrice) {
    auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
    if (cell == nullptr || (o.DealType == 4 && o.OT == kHKOrderAtAuction)) return FALSE;
    // A typed price is the order's own, but a Hong Kong order keeps its special session where
    // the user's settings offer it.
    if (m_bar.GetTrade() != 4 || !SpecialSessionOffered()) o.PT = 0;
    const double v = cell->GetValue();
    o.Price = v > 0 && v < 1e7 ? v : 0;
  } else {
    return FALSE;
  }
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewLuskHKTradeM::OnGridKey(UINT nKey) {
  if (m_pGrid == nullptr || (nKey != VK_SPACE && nKey != VK_DELETE)) return FALSE;
  CXTPReportRow* focused = m_pGrid->GetFocusedRow();
  auto* row = focused != nullptr ? dynamic_cast<CLuskHKStockTradeRec*>(focused->GetRecord()) : nullptr;
  if (row == nullptr) return FALSE;
  if (nKey == VK_SPACE) {
    if (m_pGrid->ToggleRecordCheck(row, Rec::kCheck)) Repopulate();
    return TRUE;
  }
  DeleteLuskRowAsked(row);
  return TRUE;
}

void CViewLuskHKTradeM::Repopulate() {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

void CViewLuskHKTradeM::FitRows() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  // The columns take the widths their texts need, without spreading over the room left: a list
  // that changed rows does not stretch its columns, and no column gives way.
  const std::pair<int, int> noneGivesWay{-1, 10};
  m_pGrid->AutoFitColumns(FALSE, &noneGivesWay);
  m_pGrid->Populate();
}

BOOL CViewLuskHKTradeM::DeleteLuskRowAsked(CXTPReportRecord* pRow) {
  if (pRow == nullptr || m_pGrid == nullptr) return FALSE;
  if (ShowMessage(TradeString(kStrAskDelete), MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  m_pGrid->GetRecords()->RemoveAt(pRow->GetIndex());
  FitRows();
  return TRUE;
}

int CViewLuskHKTradeM::DeleteCheckedRows() {
  if (m_pGrid == nullptr || GetRowCount() == 0) return 0;
  int checked = 0;
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->IsRowChecked()) ++checked;
  // Both notices are about the rows the user works on: they stay on top.
  if (checked == 0) {
    ShowMessage(TradeString(kStrNoneTicked), MB_OK | MB_TOPMOST);
    return 0;
  }
  if (ShowMessage(TradeString(kStrAskDelete), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) != IDYES) return 0;
  int removed = 0;
  for (int i = GetRowCount() - 1; i >= 0; --i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->IsRowChecked()) {
      m_pGrid->GetRecords()->RemoveAt(i);
      ++removed;
    }
  FitRows();
  return removed;
}

BOOL CViewLuskHKTradeM::PreTranslateMessage(MSG* pMsg) {
  // Keys typed into the grid itself (not into a cell's editor) are the list's.
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && m_pGrid != nullptr && pMsg->hwnd == m_pGrid->GetSafeHwnd() &&
      OnGridKey(static_cast<UINT>(pMsg->wParam)))
    return TRUE;
  return CViewTradeM::PreTranslateMessage(pMsg);
}

BOOL CViewLuskHKTradeM::RunRowButton(COrderEntryRec* pRow, UINT nCommand) {
  return RunRowCommand(dynamic_cast<CLuskHKStockTradeRec*>(pRow), nCommand);
}

BOOL CViewLuskHKTradeM::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  COrderEntryRec* rec = nullptr;
  if (const XTP_NM_REPORTRECORDITEM* nm = GridCellNotice(lParam, &rec)) {
    auto* row = dynamic_cast<CLuskHKStockTradeRec*>(rec);
    // A button's command runs once the click is over: the grid still walks the row after this
    // notice, and the command may take the row away.
    if (nm->hdr.code == kNotifyCellButton) {
      if (row != nullptr) PostMessage(kMsgRowButton, static_cast<WPARAM>(nm->pt.x), static_cast<LPARAM>(row->GetIndex()));
    } else if (nm->pColumn != nullptr) ApplyLuskCellEdit(row, nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewTradeM::OnNotify(wParam, lParam, pResult);
}
