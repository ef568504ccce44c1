#include "miratholm/trade/orderentry/CViewTradeM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/records/HoldingDealRecords.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewTradeMEmerge.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/HKOrderPrice.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPDrawHelpers.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(COrderEntryRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewTradeM, CViewTrade)
IMPLEMENT_DYNCREATE(CViewTradeMFutOpt, CViewTradeM)


namespace {

// The limit price a futures or options contract's order takes on its side: the best ask for a
// buy, the best bid for a sell, else the last deal, else the reference; 0 without a quote.
double FutOptFitPrice(const CString& contract, int side) {
  CStockMgr2* stocks = StockMgr();
  const CString id = FutOptQuoteId(contract);
  if (stocks == nullptr || id.IsEmpty()) return 0;
  CStockKey* key = stocks->GetPoolStockKey(id);
  const BOOL pooled = key == nullptr;
  if (key == nullptr) key = stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return 0;
  key->UpdateQuote();
  double price = 0;
  CString text;
  for (int field : {side == 'S' ? SF_BID : SF_ASK, SF_PRICE, SF_REFERENCE}) {
    const double v = key->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e9) {
      price = v;
      break;
    }
  }
  if (pooled) stocks->DelPoolStockKey(id);
  return price;
}

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
// The plain grid of the derived grids that lay their rows out themselves: check, account, kind,
// side, symbol, quantity, price, last result.
const ReportColumnDef kPlainColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), COrderEntryRec::kCheck, 37500, 36, 0, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kAccount, kStrFieldAccount, 110, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kKind, kStrFieldKind, 60, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSide, kStrFieldSide, 50, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSymbol, kStrFieldSymbol, 120, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kVolume, kStrFieldQuantity, 70, -1, true, kRight, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kPrice, kStrFieldPrice, 150, -1, true, kRight, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStatus, 37518, 300, -1, false, kLeft, false, true, true},
};

// The stock grid: check, delete button, account, market type, credit type, side, kind, symbol,
// last price, quantity, price, extra text, market-order check, send button. A row's last result
// stays in its record (item kStkStatus) without a column: a refusal is said in its box.
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), COrderEntryRec::kStkCheck, 37500, 36, 0, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkLead, 37508, 38, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkAccount, 37502, 170, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombRepColOT), COrderEntryRec::kStkMarket, 37517, 80, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), COrderEntryRec::kStkCredit, 37503, 80, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColBS), COrderEntryRec::kStkSide, 37504, 100, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkKind, 37510, 96, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkSymbol, 37505, 180, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkQuote, 37519, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), COrderEntryRec::kStkVolume, 37506, 96, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), COrderEntryRec::kStkPrice, 37520, 204, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkExtra, 37511, 64, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombRepColCheck), COrderEntryRec::kStkMarketOrder, 37516, 80, -1, true, kCentre, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStkTail, 37518, 38, -1, false, kCentre, false, true, false},
};

// The futures and options grid: check, delete button, account, side, contract, last price,
// contracts, price, open/close, time in force, send button, last result.
const ReportColumnDef kFutOptColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), COrderEntryRec::kFoCheck, 37500, 36, 0, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kFoLead, 37508, 38, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kFoAccount, 37502, 170, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColBS), COrderEntryRec::kFoSide, 37504, 100, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kFoSymbol, 37515, 216, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kFoQuote, 37519, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), COrderEntryRec::kFoVolume, 37512, 96, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), COrderEntryRec::kFoPrice, 37520, 164, 10, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), COrderEntryRec::kFoOffset, 37513, 70, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), COrderEntryRec::kFoCond, 37514, 60, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kFoTail, kStrRowActions, 38, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kFoStatus, 37518, 300, -1, false, kLeft, false, true, true},
};

// The board lot of the order's stock in shares.
int StockLot(const COrder& o) {
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  return lot > 0 ? lot : 1000;
}

// The quantity as the row edits it: contracts, odd-lot shares, or board lots.
int EditedCount(const COrder& o) {
  if (CViewTrade::IsFutOptOrder(o) || o.TT == 1) return o.Vol;
  const int lot = StockLot(o);
  return o.Vol % lot == 0 ? o.Vol / lot : o.Vol;
}

CString QuantityText(const COrder& o) {
  CString text;
  if (CViewTrade::IsFutOptOrder(o)) {
    text.Format("%d %s", o.Vol, OrderEntryString(kStrContracts).GetString());
  } else if (o.TT == 1) {
    text.Format("%d %s", o.Vol, OrderEntryString(kStrShareUnit).GetString());
  } else {
    CDealMgr* deal = DealMgr();
    int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
    if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
    if (lot <= 0) lot = 1000;
    if (o.Vol > 0 && o.Vol % lot == 0) text.Format("%d %s", o.Vol / lot, OrderEntryString(kStrLots).GetString());
    else text.Format("%d %s", o.Vol, OrderEntryString(kStrShareUnit).GetString());
  }
  return text;
}

}  // namespace

// ---- The row ----

namespace {

constexpr double kMarketValue = 999999999.0;

// The quote ids of the order's symbol, in the order the quotes are asked.
std::vector<CString> QuoteIdsOf(const COrder& o) {
  if (CViewTrade::IsFutOptOrder(o)) return {FutOptQuoteId(o.ProdID)};
  if (o.DealType == 4) return {o.ProdID + ".hk"};
  return {o.ProdID + ".TW", o.ProdID + ".TWO"};
}

// The tick of the order's market at a price (of the step the price lies in).
double TableTick(const COrder& o, double price) {
  if (CViewTrade::IsFutOptOrder(o)) return FutOptTickSize(o.DealType == 2, price);
  if (o.DealType == 4) return HKTickSize(price);
  return StockTickSize(price);
}

// Stock orders counted in shares: odd lots (trade type 1) and the emerging board (deal type 5,
// or trade type 9 of a stock order).
BOOL CountsShares(const COrder& o) { return o.DealType == 5 || (o.DealType == 0 && (o.TT == 1 || o.TT == 9)); }
BOOL IsEmergingOrder(const COrder& o) { return o.DealType == 5 || (o.DealType == 0 && o.TT == 9); }

// Shares (or contracts) per count of a row's quantity cell: board lots count lots, the rest
// count shares or contracts.
int VolumeUnitOf(const COrder& o) {
  if (CViewTrade::IsFutOptOrder(o) || o.DealType == 3 || o.DealType == 6 || o.DealType == 4 || CountsShares(o)) return 1;
  return StockLot(o);
}

// The most counts one order carries: 499 board lots, 999 odd shares, the contracts of one
// futures or options order, 499 lots of the emerging board or 9999 Hong Kong lots (in shares).
int MaxCountOf(const COrder& o) {
  if (CViewTrade::IsFutOptOrder(o) || o.DealType == 3 || o.DealType == 6) return FutOptMaxContracts(o.DealType == 2 || o.DealType == 3);
  if (o.DealType == 4) {
    CDealMgr* deal = DealMgr();
    const int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
    return (lot > 0 ? lot : 1) * kHKMaxLots;
  }
  if (IsEmergingOrder(o)) return 499 * StockLot(o);
  return o.TT == 1 ? 999 : 499;
}

// The day's limits of the order's symbol from its quote (stocks and the futures and options
// contracts); FALSE without a quote.
BOOL ReadRowLimits(const COrder& o, OrderPriceLimits* pLimits) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || o.ProdID.IsEmpty()) return FALSE;
  if (o.DealType == 0 || o.DealType == 5) return ReadStockOrderQuote(stocks, o, pLimits);
  if (!CViewTrade::IsFutOptOrder(o)) return FALSE;
  const CString id = FutOptQuoteId(o.ProdID);
  CStockKey* key = id.IsEmpty() ? nullptr : stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return FALSE;
  const BOOL read = ReadOrderPriceLimits(key, FALSE, pLimits);
  stocks->DelPoolStockKey(id);
  return read;
}

int PriceDecimalsOf(const COrder& o) { return o.DealType == 4 ? 3 : 2; }

double RoundPrice(double p) { return std::round(p * 10000.0) / 10000.0; }

}  // namespace

COrderEntryRec::COrderEntryRec(COrder* pOrder, BOOL bChecked) : m_nStatusItem(kStkStatus) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  switch (LayoutOf(o)) {
    case Layout::FutOpt: case Layout::Strategy: BuildFutOptRow(o, bChecked); break;
    case Layout::Emerging: BuildEmergingRow(o, bChecked); break;
    case Layout::ForeignType: BuildForeignTypeRow(o, bChecked); break;
    case Layout::ForeignText: BuildForeignTextRow(o, bChecked); break;
    default: BuildStockRow(o, bChecked); break;
  }
  HoldQuote(o);
  SetOrder(owned.release());
}

void COrderEntryRec::HoldQuote(const COrder& o) {
  if (m_pQuotePool != nullptr) return;
  if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && !o.ProdID.IsEmpty())
    for (const CString& id : QuoteIdsOf(o))
      if (!id.IsEmpty() && stocks->AddPoolStockKey(id, 0) != nullptr) {
        m_pQuotePool = stocks;
        m_strQuoteId = id;
        break;
      }
}

COrderEntryRec::Layout COrderEntryRec::LayoutOf(const COrder& o) {
  if (CViewTrade::IsFutOptOrder(o) || o.DealType == 3 || o.DealType == 6)
    return (o.Flags & ORDER_FLAG_STRATEGY) != 0 ? Layout::Strategy : Layout::FutOpt;
  if (o.DealType == 5) return Layout::Emerging;
  if (o.DealType == 4 && (o.KindFlags & ORDER_KIND_TYPE_ROW) != 0) return Layout::ForeignType;
  if (o.DealType == 4 && (o.KindFlags & ORDER_KIND_TEXT_ROW) != 0) return Layout::ForeignText;
  return Layout::Stock;
}

int COrderEntryRec::ActionOfOffset(int nOffset) {
  switch (nOffset) {
    case 0: case 1: return nOffset;
    case 3: return 2;
    case 2: return 3;
    default: return -1;
  }
}

int COrderEntryRec::OffsetOfAction(int nAction) {
  switch (nAction) {
    case 0: case 1: return nAction;
    case 2: return 3;
    case 3: return 2;
    default: return -1;
  }
}

COrderEntryRec::~COrderEntryRec() {
  // Only the manager that pooled the key gives it back (trading may have ended since).
  if (m_pQuotePool != nullptr && StockMgr() == m_pQuotePool) m_pQuotePool->DelPoolStockKey(m_strQuoteId);
}

void COrderEntryRec::AddCheckCell(BOOL bChecked) { AddItem(new CLombKeyedTextItem(bChecked, "")); }

void COrderEntryRec::AddButtonCell(UINT nCommand, UINT nCaption) {
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(static_cast<int>(nCommand), OrderEntryString(nCaption)));
  AddItem(new CLombButtonsItem(buttons, 36));
}

CLombRecItemComboSpinVol* COrderEntryRec::AddVolumeCell(const COrder& o) {
  const int unit = VolumeUnitOf(o);
  auto* cell = new CLombRecItemComboSpinVol(unit > 1 ? o.Vol / unit : o.Vol, 2, MaxCountOf(o));
  cell->SetDecimals(0);
  AddItem(cell);
  return cell;
}

CLombRecItemComboSpinButton* COrderEntryRec::AddPriceCell(const COrder& o, BOOL bShowMarket) {
  auto* cell = new CLombRecItemComboSpinButton(o.Price, o.PT, bShowMarket, 1);
  cell->SetDecimals(PriceDecimalsOf(o));
  cell->SetSpinWithoutButton(TRUE);
  cell->SetMaxTextLength(9);
  AddItem(cell);
  return cell;
}

void COrderEntryRec::BuildStockRow(const COrder& o, BOOL bChecked) {
  m_layout = Layout::Stock;
  m_nStatusItem = kStkStatus;
  AddCheckCell(bChecked);
  AddButtonCell(kCmdDeleteRow, kStrRowDelete);
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  auto* market = new CLombRecItemComboTT(static_cast<UINT>(o.TT));
  // An emerging-board stock trades on that board only.
  market->SetEditable(o.TT != 9);
  AddItem(market);
  auto* credit = new CLombRecItemComboOT(static_cast<UINT>(o.OT));
  // Odd lots are traded for cash only.
  credit->SetEnabled(!CountsShares(o));
  credit->SetEditable(!CountsShares(o));
  AddItem(credit);
  AddSideCell(o.BS);
  AddTextCell(OrderEntryString(o.TT == 9 ? kStrEmergingKind : o.TT == 1 ? kStrOddLot : kStrBoardLot));
  AddTextCell(o.FormatSymbolString(1));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  AddVolumeCell(o);
  CLombRecItemComboSpinButton* price = AddPriceCell(o, o.DealType != 4);
  // A foreign order of no particular row kind offers its price kinds only with its option on.
  if (o.DealType == 4) price->SetActive(o.OptionFlag == 1);
  // After-hours trades go at the day's close: no price to give.
  if (o.TT == 2) {
    price->SetEnabled(FALSE);
    price->SetEditable(FALSE);
  }
  AddTextCell(o.ExtraText);
  AddItem(new CLombKeyedTextItem(FALSE, ""));
  AddButtonCell(kCmdSendRow, kStrRowSend);
  AddTextCell("");
}

void COrderEntryRec::BuildFutOptRow(const COrder& o, BOOL bChecked) {
  if ((o.Flags & ORDER_FLAG_STRATEGY) != 0) {
    BuildStrategyRow(o, bChecked);
    return;
  }
  m_layout = Layout::FutOpt;
  m_nStatusItem = kFoStatus;
  AddCheckCell(bChecked);
  AddButtonCell(kCmdDeleteRow, kStrRowDelete);
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  AddSideCell(o.BS, o.DealType == 3 || o.DealType == 6);
  AddTextCell(o.FormatSymbolString(0));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  AddVolumeCell(o);
  CLombRecItemComboSpinButton* price = AddPriceCell(o, TRUE);
  // A two-leg order's price is the difference of its legs: zero or below zero too. An options
  // pair is priced without the drop-down.
  if (o.DealType == 3) price->SetButtonShown(FALSE);
  if (o.DealType == 3 || o.DealType == 6) {
    price->SetAllowNegative(TRUE);
    price->SetCanZero(TRUE);
  }
  AddOffsetCell(o);
  auto* cond = new CLombRecItemComboCond(static_cast<UINT>(o.Cond));
  cond->SetEditable(TRUE);
  AddItem(cond);
  AddButtonCell(kCmdSendRow, kStrRowSend);
  AddTextCell("");
}

void COrderEntryRec::AddOffsetCell(const COrder& o) {
  TradeDefaultSetting defaults;
  CDealMgr* deal = DealMgr();
  if (o.DealType == 1 && deal != nullptr && deal->GetTradeDefaultSetting(o.TSID, &defaults) && defaults.Value[4] != 0) {
    auto* automatic = new CLombKeyedTextItem(ActionOfOffset(o.Offset) == 3, OrderEntryString(kStrOffsetAutomatic));
    AddItem(automatic);
    return;
  }
  auto* offset = new CLombRecItemComboAction(static_cast<UINT>(std::max(ActionOfOffset(o.Offset), 0)));
  offset->SetEditable(TRUE);
  for (int action : CDealMgr::GetOffSetAry(o.DealType)) offset->AddAction(action);
  AddItem(offset);
}

void COrderEntryRec::BuildStrategyRow(const COrder& o, BOOL bChecked) {
  m_layout = Layout::Strategy;
  m_nStatusItem = kSgStatus;
  AddCheckCell(bChecked);
  AddButtonCell(kCmdDeleteRow, kStrRowDelete);
  AddSideCell(o.BS, o.DealType == 3 || o.DealType == 6);
  AddTextCell(o.FormatSymbolString(0));
  AddItem(new CLombPushButtonItem(OrderEntryString(kStrChangeContract), static_cast<int>(kCmdChangeContract)));
  AddItem(new CXTPReportRecordItemNumber(o.RTPrice, "%g"));
  AddVolumeCell(o);
  AddPriceCell(o, TRUE);
  // The leg's open/close is the strategy's: shown, not chosen here.
  CString action;
  if (!(o.DealType == 1 && o.Offset == 4)) GetOrderActionText(&action, ActionOfOffset(o.Offset));
  auto* offset = new CXTPReportRecordItemText(action);
  offset->SetEditable(FALSE);
  offset->SetFocusable(FALSE);
  AddItem(offset);
  auto* cond = new CLombRecItemComboCond(static_cast<UINT>(o.Cond));
  cond->SetEditable(TRUE);
  AddItem(cond);
  AddTextCell("");
}

void COrderEntryRec::BuildForeignTypeRow(const COrder& o, BOOL bChecked) {
  m_layout = Layout::ForeignType;
  m_nStatusItem = kFrStatus;
  AddCheckCell(bChecked);
  AddRowButtons();
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  AddSideCell(o.BS);
  auto* type = new CLombRecItemCombo(static_cast<UINT>(o.OT));
  type->SetClearOnOutsidePress(TRUE);
  type->SetEditable(TRUE);
  AddItem(type);
  AddTextCell(o.FormatSymbolString(1));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  AddVolumeCell(o);
  auto* price = new CLombRecItemComboSpin(o.Price, 1);
  price->SetDecimals(PriceDecimalsOf(o));
  price->SetSpinWithoutButton(TRUE);
  price->SetMaxTextLength(9);
  // An at-auction order trades at the auction's price: none to give.
  price->SetEnabled(o.OT != kHKOrderAtAuction);
  price->SetEditable(o.OT != kHKOrderAtAuction);
  AddItem(price);
  AddTextCell(o.ExtraText);
  AddTextCell("");
}

void COrderEntryRec::BuildForeignTextRow(const COrder& o, BOOL bChecked) {
  m_layout = Layout::ForeignText;
  m_nStatusItem = kFrStatus;
  AddCheckCell(bChecked);
  AddRowButtons();
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  AddSideCell(o.BS);
  AddTextCell(o.KindText);
  AddTextCell(o.FormatSymbolString(1));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  AddVolumeCell(o);
  // The price kinds only where the service's Hong Kong option offers them.
  BOOL kinds = FALSE;
  if (CDealMgr* deal = DealMgr())
    if (ITSConfig* config = deal->GetConfigObject(o.TSID.IsEmpty() ? nullptr : o.TSID.GetString())) {
      int block[4] = {};
      kinds = config->GetHKOptionSetting(block) && block[2] != 0;
      config->Release();
    }
  if (kinds) {
    AddPriceCell(o, FALSE);
  } else {
    auto* price = new CLombRecItemComboSpin(o.Price, 1);
    price->SetDecimals(PriceDecimalsOf(o));
    price->SetSpinWithoutButton(TRUE);
    price->SetMaxTextLength(9);
    AddItem(price);
  }
  AddTextCell(o.ExtraText);
  AddTextCell("");
}

void COrderEntryRec::BuildEmergingRow(const COrder& o, BOOL bChecked) {
  m_layout = Layout::Emerging;
  m_nStatusItem = kEmStatus;
  AddCheckCell(bChecked);
  AddButtonCell(kCmdDeleteRow, kStrRowDelete);
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  // The emerging board is traded in shares, for cash: neither kind is chosen here, and the two
  // texts take no focus.
  AddTextCell(OrderEntryString(kStrEmergingKind));
  GetItem(kEmKind)->SetFocusable(FALSE);
  AddTextCell(TradeString(kStrOTFirst));
  GetItem(kEmOrderType)->SetFocusable(FALSE);
  AddSideCell(o.BS);
  AddTextCell(o.FormatSymbolString(1));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  AddVolumeCell(o);
  auto* price = new CLombRecItemComboSpin(o.Price, 1);
  price->SetDecimals(2);
  price->SetSpinWithoutButton(TRUE);
  price->SetMaxTextLength(9);
  AddItem(price);
  // The broker, chosen among the stock's market makers.
  AddItem(CEmergeOrderEntryRec::MakeBrokerCell(o));
  AddButtonCell(kCmdSendRow, kStrRowSend);
  AddTextCell("");
}

int COrderEntryRec::SideItem() const {
  switch (m_layout) {
    case Layout::FutOpt: return kFoSide;
    case Layout::Emerging: return kEmSide;
    case Layout::Strategy: return kSgSide;
    case Layout::ForeignType: case Layout::ForeignText: return kFrSide;
    default: return kSide;
  }
}
int COrderEntryRec::VolumeItem() const {
  switch (m_layout) {
    case Layout::FutOpt: return kFoVolume;
    case Layout::Emerging: return kEmVolume;
    case Layout::Strategy: return kSgVolume;
    case Layout::ForeignType: case Layout::ForeignText: return kFrVolume;
    default: return kVolume;
  }
}
int COrderEntryRec::PriceItem() const {
  switch (m_layout) {
    case Layout::FutOpt: return kFoPrice;
    case Layout::Emerging: return kEmPrice;
    case Layout::Strategy: return kSgPrice;
    case Layout::ForeignType: case Layout::ForeignText: return kFrPrice;
    default: return kPrice;
  }
}
int COrderEntryRec::QuoteItem() const {
  switch (m_layout) {
    case Layout::Stock: return kStkQuote;
    case Layout::FutOpt: return kFoQuote;
    case Layout::Emerging: return kEmQuote;
    case Layout::Strategy: return kSgQuote;
    case Layout::ForeignType: case Layout::ForeignText: return kFrQuote;
    default: return -1;
  }
}

int COrderEntryRec::VolumeUnit() const { return GetOrder() != nullptr ? VolumeUnitOf(*GetOrder()) : 1; }
int COrderEntryRec::MaxVolumeCount() const { return GetOrder() != nullptr ? MaxCountOf(*GetOrder()) : 0; }

void COrderEntryRec::SetLastPrice(double dPrice) {
  auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(QuoteItem()));
  if (cell == nullptr) return;
  cell->SetValue(dPrice > 0 ? dPrice : 0);
  if (GetOrder() != nullptr) GetOrder()->RTPrice = dPrice > 0 ? dPrice : 0;
}

double COrderEntryRec::QuotedLast() const {
  const COrder* o = GetOrder();
  return o != nullptr && !o->ProdID.IsEmpty() ? QuotedLastPrice(QuoteIdsOf(*o)) : 0;
}

double COrderEntryRec::StepPrice(double dPrice, int nDirection) const {
  const COrder& o = *GetOrder();
  const std::vector<CString> ids = QuoteIdsOf(o);
  double next = 0;
  if (nDirection != 0) {
    if (StepPriceOnLadder(StockMgr(), ids, dPrice, nDirection, &next) && next > 0) return RoundPrice(next);
  } else if (double back = 0; StepPriceOnLadder(StockMgr(), ids, dPrice, 1, &next) && next > 0 &&
                              StepPriceOnLadder(StockMgr(), ids, next, -1, &back) && back > 0) {
    // On the symbol's own ladder (an ETF's is finer than the table's): the price itself when it
    // stands on it, else the nearer of the two around it.
    if (std::fabs(back - dPrice) < 1e-6) return RoundPrice(dPrice);
    return RoundPrice(next - dPrice <= dPrice - back ? next : back);
  }
  // Without the symbol's own ladder, the market's: a step up takes the tick of the step the
  // price lies in, a step down the tick just below it.
  const double tick = TableTick(o, nDirection < 0 ? dPrice - 1e-7 : dPrice);
  const double onLadder = std::round(dPrice / tick) * tick;
  if (nDirection == 0) return RoundPrice(onLadder);
  next = nDirection > 0 ? std::floor(dPrice / tick + 1e-7) * tick + tick : std::ceil(dPrice / tick - 1e-7) * tick - tick;
  return RoundPrice(next);
}

double COrderEntryRec::GetSpinValue(int nSteps, int nKind, double dValue) {
  const COrder* o = GetOrder();
  if (o == nullptr || (nKind != 1 && nKind != 2)) return 0;
  if (nKind == 1) {
    if (dValue == kMarketValue) return dValue;
    // A two-leg order's price is the difference of its legs and may be zero or below: an options
    // pair steps by its smallest unit, and so does a futures spread at or below zero, where no
    // ladder of prices reaches.
    auto byUnit = [&] {
      const int decimals = o->PriceDecimals >= 0 ? o->PriceDecimals : (o->DealType == 3 ? 1 : 0);
      const double unit = std::pow(10.0, decimals);
      return (std::round(dValue * unit) + nSteps) / unit;
    };
    if (o->DealType == 3 || (o->DealType == 6 && dValue <= 0)) return byUnit();
    if (dValue <= 0) {
      const double last = QuotedLast();
      if (last > 0) return StepPrice(last, 0);
      if (nSteps <= 0) return 0;
      dValue = 0;
    }
    double p = dValue;
    if (nSteps == 0) p = StepPrice(p, 0);
    for (int i = 0; i < std::abs(nSteps) && p > 0; ++i) p = StepPrice(p, nSteps > 0 ? 1 : -1);
    // Inside the day's limits, when the quote gives them.
    OrderPriceLimits limits;
    if (ReadRowLimits(*o, &limits)) {
      if (limits.dUp > 0 && p > limits.dUp) p = limits.dUp;
      if (limits.dDown > 0 && p < limits.dDown) p = limits.dDown;
    }
    // A spread stepped down to zero or below leaves the ladder there.
    if (o->DealType == 6 && !(p > 0)) return byUnit();
    return p > 0 ? p : dValue;
  }
  // A quantity: whole counts of the cell; the emerging board steps by a board lot from a lot up.
  long long v = dValue > 0 && dValue < 1e9 ? static_cast<long long>(dValue) : 0;
  if (v == 0) return 1;
  long long step = 1;
  if (IsEmergingOrder(*o) && ((v >= 1000 && nSteps > 0) || (v > 1001 && nSteps < 0))) step = 1000;
  v += step * nSteps;
  if (nSteps != 0) v -= v % step;
  if (v < 1) v = 1;
  const long long most = std::min<long long>(MaxVolumeCount(), GetMaxVolume());
  if (most > 0 && v > most) v = most;
  return static_cast<double>(v);
}

BOOL COrderEntryRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  if (m_layout == Layout::Generic) {
    if (nItem != kPrice) {
      *pNext = dValue + nDirection;
      return TRUE;
    }
    return StepPriceOnLadder(StockMgr(), QuoteIdsOf(*o), dValue, nDirection, pNext);
  }
  if (nItem != VolumeItem() && nItem != PriceItem()) return FALSE;
  const BOOL price = nItem == PriceItem();
  *pNext = GetSpinValue(nDirection, price ? 1 : 2, dValue);
  // A two-leg price of zero or below is a price like another.
  return *pNext > 0 || (price && (o->DealType == 3 || o->DealType == 6));
}

int COrderEntryRec::ProvidePickerData(CLombPicker* pPicker) {
  const COrder* o = GetOrder();
  if (auto* vol = dynamic_cast<CLombVolPicker*>(pPicker)) {
    // Only the foreign picker counts shares by the product's own lot; the others list counts.
    if (vol->GetPickerType() != 6) return 1;
    if (o == nullptr) return 0;
    int lot = 1, flag = 0;
    if (CStockMgr2* stocks = StockMgr()) stocks->GetProdLotSize(o->ProdID, &lot, &flag);
    if (lot < 1) lot = 1;
    vol->SetMinLotSize(flag != 0 ? lot : 0);
    vol->SetVolUnit(lot);
    return 1;
  }
  if (auto* price = dynamic_cast<CLombPricePicker2*>(pPicker)) {
    if (o == nullptr) return 0;
    // The odd-lot book and limits for odd-lot trading, the board's for the rest.
    const bool odd = o->TT == 1 || o->TT == 11;
    auto range = [](int first) { return std::vector<int>{first, first + 1, first + 2, first + 3, first + 4}; };
    const PricePickerFields fields = odd ? PricePickerFields{range(827), range(832), range(837), range(842),
                                                             {853, 854, 228, 850, 174, 175, 48}}
                                         : PricePickerFields{range(17), range(22), range(27), range(32),
                                                             {10, 11, 48, 6, 174, 175}};
    CStockMgr2* stocks = StockMgr();
    if (stocks == nullptr) return 0;
    const std::vector<CString> ids = o->DealType == 6 && !o->ProdID2.IsEmpty()
                                         ? std::vector<CString>{COrderUtil::MakeFutureMProdID(o->ProdID, o->ProdID2)}
                                         : QuoteIdsOf(*o);
    for (const CString& id : ids) {
      if (id.IsEmpty()) continue;
      CStockKey* key = stocks->AddPoolStockKey(id, 0);
      if (key == nullptr) continue;
      const int filled = FillPricePicker(price, key, fields);
      stocks->DelPoolStockKey(id);
      return filled;
    }
    return 0;
  }
  return 0;
}

int FillPricePicker(CLombPricePicker2* pPicker, CStockKey* pKey, const PricePickerFields& fields) {
  if (pPicker == nullptr || pKey == nullptr) return 0;
  pKey->UpdateQuote();
  pKey->UpdateDBData(2, "");
  auto field = [pKey](int id) {
    CString text;
    pKey->GetFieldString(id, text);
    return text;
  };
  auto side = [&](const std::vector<int>& prices, const std::vector<int>& volumes) {
    std::vector<CString> out;
    for (size_t i = 0; i < prices.size(); ++i) {
      CString text;
      text.Format("%s;%s", field(prices[i]).GetString(), i < volumes.size() ? field(volumes[i]).GetString() : "");
      out.push_back(text);
    }
    return out;
  };
  pPicker->SetBest5BidAsk(side(fields.bidPrices, fields.bidVolumes), side(fields.askPrices, fields.askVolumes));
  std::vector<CString> limits;
  for (int id : fields.limits) limits.push_back(field(id));
  pPicker->SetUpDowmPricePreClose(limits);
  const int base = CStockMgr2::GetDecimalBase(pKey, 0);
  auto units = [base](const CString& text) { return static_cast<int>(std::atof(text.GetString()) * base + 0.5); };
  const bool hasUp = !limits.empty() && limits[0] != "--";
  const bool hasDown = limits.size() > 1 && limits[1] != "--";
  const int up = hasUp ? units(limits[0]) : 0, down = hasDown ? units(limits[1]) : 0;
  // The key's price list: a name and a price each, from the highest price down, a later item
  // before an earlier one of the same price.
  std::vector<std::pair<int, CString>> rows;
  CPtrArray* names = CStockKey::GetInfoArray(2);
  for (int i = 0, n = pKey->GetDBItemCount(2, ""); i < n; ++i) {
    CStringArray* item = pKey->GetDBItemStringArrayAt(2, i, "");
    if (item == nullptr || item->GetSize() < 2) continue;
    CString text = item->GetAt(1);
    if (const int comma = text.Find(','); comma >= 0) text = text.Left(comma);
    const int value = units(text);
    if (value < 1 || value == static_cast<int>(0x80000000u) || (hasUp && value > up) || (hasDown && value < down)) continue;
    const int snapped = CStockMgr2::FindNearestPrice(value, pKey);
    CStringArray* info = nullptr;
    for (int r = 0; names != nullptr && r < names->GetSize() && info == nullptr; ++r)
      if (auto* row = static_cast<CStringArray*>(names->GetAt(r)); row != nullptr && row->GetSize() > 1 && row->GetAt(0) == item->GetAt(0))
        info = row;
    if (info == nullptr) continue;
    CString priceText, row;
    pKey->GetPriceString(snapped, priceText);
    row.Format("%s;%s", info->GetAt(1).GetString(), priceText.GetString());
    auto at = std::find_if(rows.begin(), rows.end(), [snapped](const auto& r) { return r.first <= snapped; });
    rows.insert(at, {snapped, row});
  }
  std::vector<CString> data;
  for (const auto& r : rows) data.push_back(r.second);
  pPicker->SetUserData(data);
  return 1;
}

COrderEntryRec::COrderEntryRec(COrder* pOrder, BOOL bChecked, const CellFactory& cellFor) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  const CString cells[8] = {
      CString(),
      o.AccDeal,
      CViewTrade::IsFutOptOrder(o) ? OrderEntryString(o.DealType == 2 || o.DealType == 3 ? kStrOptions : kStrFutures)
                                   : OrderEntryString(o.TT == 1 ? kStrOddLot : kStrBoardLot),
      OrderEntryString(o.BS == 'B' ? kStrBuySide : o.BS == 'S' ? kStrSellSide : kStrFieldSide),
      o.FormatSymbolString(1),
      QuantityText(o),
      o.PT == 4 ? OrderEntryString(kStrMarketPrice) : FormatOrderPrice(o.Price),
      CString(),
  };
  const int items[8] = {kCheck, kAccount, kKind, kSide, kSymbol, kVolume, kPrice, kStatus};
  // Cells stand at their item numbers; the numbers between are empty cells.
  for (int item = 0, next = 0; item <= kStatus; ++item) {
    if (CXTPReportRecordItem* own = cellFor ? cellFor(item, o) : nullptr) {
      AddItem(own);
      if (next < 8 && items[next] == item) ++next;
    } else if (next < 8 && items[next] == item) {
      if (item == kCheck) {
        AddItem(new CLombKeyedTextItem(bChecked, ""));
      } else if (item == kVolume) {
        // The quantity and a limit price are changed in place; the unit stands in the form.
        // Board lots (1 to 499), odd-lot shares (1 to 999) or contracts, stepped by one.
        const BOOL futOpt = CViewTrade::IsFutOptOrder(o);
        const double most = futOpt ? FutOptMaxContracts(o.DealType == 2) : o.TT == 1 ? 999 : 499;
        auto* cell = new CLombRecItemComboSpinVol(EditedCount(o), 2, most);
        cell->SetDecimals(0);
        cell->SetButtonShown(FALSE);
        cell->SetSpinWithoutButton(TRUE);
        AddItem(cell);
      } else if (item == kPrice) {
        // The arrows step the price along the symbol's tick ladder; the buttons choose a limit
        // or a market price.
        auto* cell = new CLombRecItemComboSpinButton(o.Price, o.PT, TRUE, 1);
        cell->SetDecimals(2);
        cell->SetButtonShown(FALSE);
        cell->SetSpinWithoutButton(TRUE);
        AddItem(cell);
      } else {
        auto* cell = new CXTPReportRecordItemText(cells[next]);
        cell->SetEditable(FALSE);
        AddItem(cell);
      }
      ++next;
    } else {
      auto* cell = new CXTPReportRecordItemText("");
      cell->SetEditable(FALSE);
      AddItem(cell);
    }
  }
  SetOrder(owned.release());
}

void COrderEntryRec::SetStatus(const CString& strText) {
  if (auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(m_nStatusItem))) cell->SetValue(strText);
}

CString COrderEntryRec::GetStatus() const {
  CXTPReportRecordItem* cell = GetItem(m_nStatusItem);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString();
}

BOOL COrderEntryRec::IsRowChecked() const {
  CXTPReportRecordItem* cell = GetItem(kCheck);
  return cell != nullptr && cell->IsChecked();
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CViewTradeM, CViewTrade)
ON_WM_CREATE()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnTradeBarMessage)
ON_MESSAGE(kMsgSpinChoiceChanged, OnSpinChoiceChanged)
ON_MESSAGE(kMsgRowButton, OnRowButton)
ON_MESSAGE(kMsgOpenCellPicker, OnOpenCellPicker)
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_BN_CLICKED(kMultiCheckAllId, OnCheckAllButton)
ON_BN_CLICKED(kMultiUncheckAllId, OnUncheckAllButton)
ON_BN_CLICKED(kMultiSendId, OnSendButton)
ON_BN_CLICKED(kMultiSidePriceId, OnSidePriceButton)
ON_BN_CLICKED(kMultiDeleteId, OnDeleteButton)
ON_BN_CLICKED(kMultiLoadId, OnLoadButton)
ON_BN_CLICKED(kMultiSaveId, OnSaveButton)
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kQuoteTimer = 0x4D51;
}  // namespace

// The rows' last prices follow the quotes.
CViewTradeM::CViewTradeM() { RefreshLastPricesEvery(kQuoteTimer); }

CViewTradeMFutOpt::CViewTradeMFutOpt() { m_bar.SetTrade(1); }

CViewTradeM::~CViewTradeM() {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->DestroyWindow();
  delete m_pGrid;
}

int CViewTradeM::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTrade::OnCreate(lpcs) == -1) return -1;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const CRect r(0, 0, 10, 10);
  if (!m_checkAll.Create(OrderEntryString(kStrCheckAll), child | BS_PUSHBUTTON, r, this, kMultiCheckAllId) ||
      !m_uncheckAll.Create(OrderEntryString(kStrUncheckAll), child | BS_PUSHBUTTON, r, this, kMultiUncheckAllId) ||
      !m_send.Create(OrderEntryString(kStrSendChecked), child | BS_PUSHBUTTON, r, this, kMultiSendId) ||
      !m_delete.Create(OrderEntryString(kStrDeleteChecked), child | BS_PUSHBUTTON, r, this, kMultiDeleteId) ||
      !m_keep.Create(OrderEntryString(kStrKeepRows), child | BS_AUTOCHECKBOX, r, this, kMultiKeepId) ||
      !m_load.Create(OrderEntryString(kStrLoadBucket), child | BS_PUSHBUTTON, r, this, kMultiLoadId) ||
      !m_save.Create(OrderEntryString(kStrSaveBucket), child | BS_PUSHBUTTON, r, this, kMultiSaveId) ||
      !m_sidePrice.Create(OrderEntryString(kStrSidePriceAll), (child & ~WS_VISIBLE) | BS_PUSHBUTTON, r, this, kMultiSidePriceId))
    return -1;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)))
    for (CButton* b : {&m_checkAll, &m_uncheckAll, &m_sidePrice, &m_send, &m_delete, &m_keep, &m_load, &m_save})
      b->SetFont(font, FALSE);
  m_pGrid = new CLombReportCtrl;
  if (!m_pGrid->CreateControl(this, kMultiGridId, CRect(0, 0, 10, 10), 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP))
    return -1;
  if (!CreateColumns()) return -1;
  ApplyTradeTypeColumns();
  m_pGrid->AllowEdit(TRUE);
  m_pGrid->Populate();
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
  if (m_nLastPriceTimer != 0) SetTimer(m_nLastPriceTimer, 1000, nullptr);
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewTradeM::OnDestroy() {
  if (m_nLastPriceTimer != 0) KillTimer(m_nLastPriceTimer);
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  CViewTrade::OnDestroy();
}

void CViewTradeM::OnTimer(UINT_PTR nIDEvent) {
  if (m_nLastPriceTimer != 0 && nIDEvent == m_nLastPriceTimer) {
    RefreshLastPrices();
    return;
  }
  CViewTrade::OnTimer(nIDEvent);
}

namespace {

CLombReportCol* LombColumn(CLombReportCtrl* grid, int nItem) {
  return grid != nullptr && grid->GetColumns() != nullptr ? dynamic_cast<CLombReportCol*>(grid->GetColumns()->Find(nItem)) : nullptr;
}

// The price column's kinds: a limit price or the market.
void OfferLimitAndMarket(CLombReportCol* price) {
  if (price == nullptr || price->GetEditOptions() == nullptr) return;
  price->GetEditOptions()->GetConstraints()->RemoveAll();
  price->GetEditOptions()->AddConstraint(TradeString(kStrPriceKindLimit), 0);
  price->GetEditOptions()->AddConstraint(TradeString(kStrPriceKindMarket), 4);
}

void SetChoices(CLombReportCol* col, const std::vector<std::pair<CString, DWORD_PTR>>& choices) {
  if (col == nullptr || col->GetEditOptions() == nullptr) return;
  col->GetEditOptions()->GetConstraints()->RemoveAll();
  for (const auto& c : choices) col->GetEditOptions()->AddConstraint(c.first, c.second);
}

}  // namespace

BOOL CViewTradeM::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]))) return FALSE;
  const int pickerType = m_bar.GetTrade() == 6 ? 6 : 0;
  if (CLombReportCol* vol = LombColumn(m_pGrid, COrderEntryRec::kStkVolume)) vol->SetPicker(new CLombVolPicker(m_pGrid, pickerType, 1), FALSE);
  CLombReportCol* price = LombColumn(m_pGrid, COrderEntryRec::kStkPrice);
  if (price != nullptr) price->SetPicker(new CLombPricePicker2(m_pGrid, pickerType), FALSE);
  OfferLimitAndMarket(price);
  // Board lots, after-hours trading, odd lots.
  SetChoices(LombColumn(m_pGrid, COrderEntryRec::kStkMarket),
             {{TradeString(37145), 0}, {TradeString(37147), 2}, {TradeString(37146), 1}});
  SetChoices(LombColumn(m_pGrid, COrderEntryRec::kStkCredit), {{TradeString(kStrOTFirst), 0}});
  m_bAccountByCount = TRUE;
  ShowAccountColumn();
  m_bStockColumns = TRUE;
  ApplyTradeTypeColumns();
  return TRUE;
}

void CViewTradeM::PaintBackground(CDC* pDC, const CRect& rc) { CXTPDrawHelpers::GradientFill(pDC, rc, GetColor(6), GetColor(4), TRUE); }

HBRUSH CViewTradeM::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || pWnd->GetSafeHwnd() != m_keep.GetSafeHwnd())
    return CViewTrade::OnCtlColor(pDC, pWnd, nCtlColor);
  CRect client, box;
  GetClientRect(&client);
  ExcludeFooter(client);
  m_keep.GetWindowRect(&box);
  ScreenToClient(&box);
  // The horizontal gradient's colour at the box's middle.
  const COLORREF from = GetColor(6), to = GetColor(4);
  const int span = std::max(1, client.Width());
  const int at = std::clamp(static_cast<int>(box.CenterPoint().x - client.left), 0, span);
  auto mix = [&](int a, int b) { return a + (b - a) * at / span; };
  const COLORREF colour = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                              mix(GetBValue(from), GetBValue(to)));
  if (colour != m_keepColour || m_keepBrush.GetSafeHandle() == nullptr) {
    m_keepBrush.DeleteObject();
    m_keepBrush.CreateSolidBrush(colour);
    m_keepColour = colour;
  }
  if (pDC != nullptr) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(colour);
  }
  return static_cast<HBRUSH>(m_keepBrush.GetSafeHandle());
}

void CViewTradeM::SetTradeType(DWORD dwType) {
  CViewTrade::SetTradeType(dwType);
  ApplyTradeTypeColumns();
}

void CViewTradeM::ApplyTradeTypeColumns() {
  BOOL sidePrice = m_bSidePriceOffered;
  if (m_bStockColumns && m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr) {
    auto show = [this](int item, BOOL shown) {
      if (CXTPReportColumn* col = m_pGrid->GetColumns()->Find(item)) col->SetVisible(shown);
    };
    // After-hours trades go at the close: no price to give.
    const BOOL afterHours = GetTradeType() == 2;
    show(COrderEntryRec::kStkPrice, !afterHours);
    if (afterHours) sidePrice = FALSE;
    const BOOL hongKong = m_bar.GetTrade() == 6;
    BOOL marketOrders = FALSE;
    if (CDealMgr* deal = hongKong ? DealMgr() : nullptr) {
      TradeDefaultSetting defaults;
      marketOrders = deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), &defaults) && defaults.Value[1] != 0;
    }
    if (marketOrders) sidePrice = FALSE;
    // Hong Kong stocks have no market or credit types; their exchange and currency show instead,
    // and the market-order check while the service offers market orders.
    show(COrderEntryRec::kStkMarket, !hongKong);
    show(COrderEntryRec::kStkCredit, !hongKong);
    show(COrderEntryRec::kStkKind, hongKong);
    show(COrderEntryRec::kStkExtra, hongKong);
    show(COrderEntryRec::kStkMarketOrder, hongKong && marketOrders);
  }
  m_bSidePriceShown = sidePrice;
  if (m_sidePrice.GetSafeHwnd() != nullptr) {
    m_sidePrice.ShowWindow(sidePrice ? SW_SHOW : SW_HIDE);
    m_sidePrice.EnableWindow(sidePrice);
  }
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
    m_pGrid->RedrawControl();
  }
}

int CViewTradeM::PriceAllRows() {
  int changed = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrderEntryRec* row = GetRow(i);
    COrder* o = row != nullptr && row->GetLayout() == COrderEntryRec::Layout::Stock ? row->GetOrder() : nullptr;
    // An after-hours row has no price; a row without a side has no side's price.
    if (o == nullptr || o->TT == 2 || (o->BS != 'B' && o->BS != 'S')) continue;
    OrderPriceLimits limits;
    const double price = ReadRowLimits(*o, &limits) ? (o->BS == 'B' ? limits.dUp : limits.dDown) : 0;
    if (!(price > 0)) continue;
    o->PT = 0;
    o->Price = RoundPrice(price);
    if (auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(COrderEntryRec::kStkPrice))) {
      cell->SetChoice(0);
      cell->SetValue(o->Price);
    }
    COrder copy(*o);
    m_lastCheck = OrderCheck{};
    row->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
    ++changed;
  }
  Refresh();
  return changed;
}

BOOL CViewTradeM::SetHKMarketPrice(COrderEntryRec* pRow, BOOL bMarket) {
  COrder* o = pRow != nullptr && pRow->GetLayout() == COrderEntryRec::Layout::Stock ? pRow->GetOrder() : nullptr;
  auto* cell = o != nullptr ? dynamic_cast<CLombRecItemComboSpinButton*>(pRow->GetItem(COrderEntryRec::kStkPrice)) : nullptr;
  if (cell == nullptr) return FALSE;
  o->PT = bMarket ? 4 : 0;
  cell->SetChoice(o->PT);
  double price = 0;
  if (!bMarket) {
    CStockMgr2* stocks = StockMgr();
    const CString id = o->ProdID.IsEmpty() ? CString() : QuoteIdsOf(*o).front();
    CStockKey* key = stocks != nullptr && !id.IsEmpty() ? stocks->GetPoolStockKey(id) : nullptr;
    const BOOL pooledHere = key == nullptr && stocks != nullptr && !id.IsEmpty();
    if (pooledHere) key = stocks->AddPoolStockKey(id, 0);
    if (key != nullptr) {
      key->UpdateQuote();
      CalcPricePT4HK(key, &price, o->BS == 'B');
    }
    if (pooledHere && key != nullptr) stocks->DelPoolStockKey(id);
  }
  o->Price = price;
  cell->SetValue(o->Price);
  COrder copy(*o);
  m_lastCheck = OrderCheck{};
  pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  return TRUE;
}

int CViewTradeMFutOpt::PriceAllRows() {
  int changed = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrderEntryRec* row = GetRow(i);
    COrder* o = row != nullptr && row->GetLayout() == COrderEntryRec::Layout::FutOpt ? row->GetOrder() : nullptr;
    if (o == nullptr) continue;
    o->PT = 4;
    o->Price = 0;
    if (o->Cond == 'R') o->Cond = 'I';
    if (auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(COrderEntryRec::kFoPrice))) {
      cell->SetChoice(4);
      cell->SetValue(0);
    }
    if (auto* cond = dynamic_cast<CLombRecItemCombo*>(row->GetItem(COrderEntryRec::kFoCond))) cond->SetValue(static_cast<UINT>(o->Cond));
    COrder copy(*o);
    m_lastCheck = OrderCheck{};
    row->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
    ++changed;
  }
  Refresh();
  return changed;
}

BOOL CViewTradeM::OnGridKey(UINT nVKey) {
  // F4 or Alt+Down opens the focused cell's drop-down, as in a combo box.
  const BOOL dropDown = nVKey == VK_F4 || (nVKey == VK_DOWN && (::GetKeyState(VK_MENU) & 0x8000) != 0);
  if (m_pGrid == nullptr || (nVKey != VK_SPACE && nVKey != VK_DELETE && !dropDown)) return FALSE;
  CXTPReportRow* focused = m_pGrid->GetFocusedRow();
  auto* row = focused != nullptr ? dynamic_cast<COrderEntryRec*>(focused->GetRecord()) : nullptr;
  if (row == nullptr) return FALSE;
  if (dropDown) {
    CXTPReportColumn* col = m_pGrid->GetFocusedColumn();
    const int item = col != nullptr ? col->GetItemIndex() : -1;
    if (!HasCellPicker(row, item)) return FALSE;
    PostMessage(kMsgOpenCellPicker, static_cast<WPARAM>(item), static_cast<LPARAM>(row->GetIndex()));
    return TRUE;
  }
  if (nVKey == VK_DELETE) {
    DeleteRowAsked(row);
    return TRUE;
  }
  if (m_pGrid->ToggleRecordCheck(row, COrderEntryRec::kCheck)) {
    m_pGrid->RedrawControl();
  }
  return TRUE;
}

void CViewTradeM::LogRefusal(LPCSTR pszTag, const CString& strText) { CGoxLogMgr::WriteLog("CViewTradeM", pszTag, strText); }

CViewTradeM::SendRefusal CViewTradeM::FirstSendRefusal(const COrder& o, BOOL bChecked) {
  // A combination whose legs trade on the same side is bought or sold at a price above 0; one
  // whose legs trade on opposite sides (and a spread) may be priced at 0.
  const bool legsAlike = o.DealType == 3 && o.BS == o.SecondBS();
  const bool needsPrice = IsEmergingOrder(o) || (o.DealType == 0 && o.TT != 2 && o.PT == 0) ||
                          ((o.DealType == 1 || o.DealType == 2) && o.PT == 0) || (legsAlike && (bChecked || o.PT == 0)) ||
                          (!bChecked && o.DealType == 4 && o.OT == 12 && o.PT != 4);
  const bool noPrice = needsPrice && o.Price == 0;
  if (o.BS != 'B' && o.BS != 'S') return {kStrSendNeedsSide, "CHECK_BS"};
  if (bChecked && noPrice) return {kStrSendNeedsPrice, "CHECK_PRICE"};
  if (o.Vol == 0) return {kStrSendNeedsVolume, "CHECK_VOL"};
  if (!o.CheckVolValid(nullptr)) return {kStrSendWholeUnits, "CHECK_VOL"};
  if (!bChecked && noPrice) return {kStrSendNeedsPrice, "CHECK_PRICE"};
  if (bChecked && IsEmergingOrder(o) && o.Vol >= 1000 && o.Vol % 1000 != 0) return {kStrSendWholeUnits, "CHECK_ZERO"};
  return {};
}

void CViewTradeM::RefuseSend(COrderEntryRec* pRow, const CString& strText, LPCSTR pszTag, BOOL bFocus) {
  if (pRow != nullptr) pRow->SetStatus(strText);
  LogRefusal(pszTag, strText);
  Refresh();
  if (bFocus && pRow != nullptr && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->FocusRecord(pRow);
    m_pGrid->SetFocus();
  }
  ShowMessage(strText, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
}

LPCSTR CViewTradeM::RefusalTag(const OrderCheck& check, const COrder& order) {
  switch (check.field) {
    case OrderField::Side: return "CHECK_BS";
    case OrderField::Price: return "CHECK_PRICE";
    case OrderField::Quantity:
      // The emerging board takes any shares below a lot, whole lots from a lot up.
      return order.DealType == 5 && order.Vol >= 1000 && order.Vol % 1000 != 0 ? "CHECK_ZERO" : "CHECK_VOL";
    case OrderField::Account: return "CHECK_ACCOUNT";
    case OrderField::Symbol: return "CHECK_SYMBOL";
    case OrderField::Kind: return "CHECK_KIND";
    case OrderField::Cond: return "CHECK_COND";
    default: return "CHECK";
  }
}

BOOL CViewTradeM::CreatePlainColumns() {
  if (!BuildReportColumns(m_pGrid, kPlainColumns, static_cast<int>(sizeof kPlainColumns / sizeof kPlainColumns[0])))
    return FALSE;
  // The price kinds the rows' option buttons offer.
  OfferLimitAndMarket(LombColumn(m_pGrid, COrderEntryRec::kPrice));
  return TRUE;
}

BOOL CViewTradeMFutOpt::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kFutOptColumns, static_cast<int>(sizeof kFutOptColumns / sizeof kFutOptColumns[0])))
    return FALSE;
  if (CLombReportCol* vol = LombColumn(m_pGrid, COrderEntryRec::kFoVolume)) vol->SetPicker(new CLombVolPicker(m_pGrid, 2, 1), FALSE);
  CLombReportCol* price = LombColumn(m_pGrid, COrderEntryRec::kFoPrice);
  if (price != nullptr) price->SetPicker(new CLombPricePicker2(m_pGrid, 2), FALSE);
  OfferLimitAndMarket(price);
  SetChoices(LombColumn(m_pGrid, COrderEntryRec::kFoCond),
             {{TradeString(kStrCondROD), 'R'}, {TradeString(kStrCondIOC), 'I'}, {TradeString(kStrCondFOK), 'F'}});
  m_bAccountByCount = TRUE;
  ShowAccountColumn();
  return TRUE;
}

void CViewTradeM::ShowAccountColumn() {
  CXTPReportColumn* col = m_bAccountByCount && m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr
                              ? m_pGrid->GetColumns()->Find(COrderEntryRec::kStkAccount)
                              : nullptr;
  CDealMgr* deal = DealMgr();
  ITSObject* ts = col != nullptr && deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return;
  // The account shows only when there is one to choose: the futures grid's futures accounts,
  // the stock grid's stock accounts, and on both the accounts of no particular market (kind 0).
  const BOOL futures = m_bar.GetTrade() == 1;
  int count = 0;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a) && (a.Type == 0 || (futures ? a.Type == 2 : a.Type == 1 || a.Type == 4))) ++count;
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  col->SetVisible(count >= 2);
}

CLombPicker* CViewTradeM::ColumnPicker(int nItem) const {
  CLombReportCol* col = LombColumn(m_pGrid, nItem);
  return col != nullptr ? col->GetPicker() : nullptr;
}

void CViewTradeM::SetCreditChoices(const COrder& order) {
  // A credit account trades on margin and short as well; odd lots for cash only.
  BOOL credit = FALSE;
  CDealMgr* deal = DealMgr();
  if (ITSObject* ts = order.TT != 1 && deal != nullptr && !order.AccDeal.IsEmpty() ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->FindAccount(order.AccDeal, &a)) credit = a.Credit != 0;
    std::memset(&a, 0, sizeof a);  // the record holds the password
    ts->Release();
  }
  std::vector<std::pair<CString, DWORD_PTR>> choices{{TradeString(kStrOTFirst), 0}};
  if (credit) {
    choices.push_back({TradeString(kStrOTFirst + 3), 3});
    choices.push_back({TradeString(kStrOTFirst + 4), 4});
  }
  SetChoices(LombColumn(m_pGrid, COrderEntryRec::kStkCredit), choices);
}

int CViewTradeM::VolumePickerType(const COrder& o) {
  switch (o.DealType) {
    case 0: return o.TT == 1 ? 1 : 0;
    case 1: case 6: return 2;
    case 2: case 3: return 4;
    case 4: return 6;
    case 5: return 9;
    default: return -1;
  }
}

int CViewTradeM::PricePickerType(const COrder& o) {
  switch (o.DealType) {
    case 0: return o.TT == 1 ? 1 : 0;
    case 1: case 6: return 2;
    case 2: return 4;
    case 4: return 6;
    case 5: return 7;
    default: return -1;  // a two-leg price is typed: no ladder to pick from
  }
}

double TwoLegFitPrice(int nDealType, const CString& strFirst, const CString& strSecond, int nSide1, int nSide2) {
  if (strFirst.IsEmpty() || strSecond.IsEmpty()) return 0;
  const double p1 = FutOptFitPrice(strFirst, nSide1), p2 = FutOptFitPrice(strSecond, nSide2);
  // A leg without a price on the book gives no price for the pair.
  if (!(p1 > 0) || !(p2 > 0)) return 0;
  if (nDealType == 6) return p2 - p1;
  if (nDealType == 3) return nSide1 == nSide2 ? p2 + p1 : p2 - p1;
  return 0;
}

void CViewTradeM::PrepareCell(COrderEntryRec* pRow, int nItem) {
  // Rows of another grid's layout ready their cells themselves.
  if (pRow == nullptr || pRow->GetOrder() == nullptr || m_pGrid == nullptr || pRow->GetLayout() == COrderEntryRec::Layout::Generic)
    return;
  const COrder& o = *pRow->GetOrder();
  if (pRow->GetLayout() == COrderEntryRec::Layout::Stock && nItem == COrderEntryRec::kStkCredit) SetCreditChoices(o);
  // A market order is filled at once or not at all: it cannot stay for the day.
  if (pRow->GetLayout() == COrderEntryRec::Layout::FutOpt && nItem == COrderEntryRec::kFoCond) {
    std::vector<std::pair<CString, DWORD_PTR>> conds;
    if (o.PT != 4 && o.TT != 8) conds.push_back({TradeString(kStrCondROD), 'R'});
    conds.push_back({TradeString(kStrCondIOC), 'I'});
    conds.push_back({TradeString(kStrCondFOK), 'F'});
    SetChoices(LombColumn(m_pGrid, nItem), conds);
  }
  // The row's kind decides its pickers; one of another kind is replaced.
  if (nItem == pRow->VolumeItem()) {
    CLombReportCol* col = LombColumn(m_pGrid, nItem);
    const int type = VolumePickerType(o);
    if (col != nullptr && (col->GetPicker() == nullptr || col->GetPicker()->GetPickerType() != type))
      col->SetPicker(type >= 0 ? new CLombVolPicker(m_pGrid, type, 1) : nullptr, TRUE);
  } else if (nItem == pRow->PriceItem()) {
    CLombReportCol* col = LombColumn(m_pGrid, nItem);
    const int type = PricePickerType(o);
    if (col != nullptr && (col->GetPicker() == nullptr || col->GetPicker()->GetPickerType() != type))
      col->SetPicker(type >= 0 ? new CLombPricePicker2(m_pGrid, type) : nullptr, TRUE);
  }
}

CLombPicker* CViewTradeM::OpenCellPicker(COrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return nullptr;
  PrepareCell(pRow, nItem);
  CXTPReportRow* row = nullptr;
  for (int i = 0; i < m_pGrid->GetRows()->GetCount() && row == nullptr; ++i)
    if (m_pGrid->GetRows()->GetAt(i)->GetRecord() == pRow) row = m_pGrid->GetRows()->GetAt(i);
  CXTPReportColumn* col = m_pGrid->GetColumns()->Find(nItem);
  if (row == nullptr || col == nullptr || pRow->GetItem(nItem) == nullptr) return nullptr;
  XTP_REPORTRECORDITEM_ARGS args(m_pGrid, row, col);
  args.pItem = pRow->GetItem(nItem);
  m_pGrid->EditItem(&args);
  // The cell's drop-down button, pressed and released as the mouse does.
  CXTPReportInplaceButton* button = m_pGrid->GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON);
  if (button == nullptr || button->GetSafeHwnd() == nullptr) return nullptr;
  button->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
  button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  CLombPicker* picker = ColumnPicker(nItem);
  return picker != nullptr && !picker->GetChoices().empty() ? picker : nullptr;
}

void CViewTradeM::RefreshLastPrices() {
  RefreshLastPricesBy([](const COrder& o) { return QuotedLastPrice(QuoteIdsOf(o)); });
}

LRESULT CViewTradeM::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  // Kinds 3 to 5 are a symbol's price, bid and ask changes.
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (GetRowCount() > 0 && wParam >= 3 && wParam <= 5 && symbol != nullptr && *symbol != '\0') RefreshLastPrices();
  return 1;
}

BOOL CViewTradeM::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && m_pGrid != nullptr &&
      pMsg->hwnd == m_pGrid->GetSafeHwnd()) {
    CXTPReportRow* focused = m_pGrid->GetFocusedRow();
    auto* row = focused != nullptr ? dynamic_cast<COrderEntryRec*>(focused->GetRecord()) : nullptr;
    if (row != nullptr && row->GetLayout() != COrderEntryRec::Layout::Generic) {
      DeleteRowAsked(row);
      return TRUE;
    }
  }
  return CViewTrade::PreTranslateMessage(pMsg);
}

BOOL CViewTradeM::HasCellPicker(COrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr || pRow->GetLayout() == COrderEntryRec::Layout::Generic) return FALSE;
  if (nItem != pRow->VolumeItem() && nItem != pRow->PriceItem()) return FALSE;
  CXTPReportRecordItem* cell = pRow->GetItem(nItem);
  PrepareCell(pRow, nItem);
  return cell != nullptr && cell->IsEditable() && ColumnPicker(nItem) != nullptr;
}

LRESULT CViewTradeM::OnOpenCellPicker(WPARAM wParam, LPARAM lParam) {
  OpenCellPicker(GetRow(static_cast<int>(lParam)), static_cast<int>(wParam));
  return 0;
}

LRESULT CViewTradeM::OnRowButton(WPARAM wParam, LPARAM lParam) {
  RunRowButton(GetRow(static_cast<int>(lParam)), static_cast<UINT>(wParam));
  return 0;
}

BOOL CViewTradeM::RunRowButton(COrderEntryRec* pRow, UINT nCommand) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr || m_pGrid == nullptr) return FALSE;
  if (nCommand == COrderEntryRec::kCmdDeleteRow) return DeleteRowAsked(pRow);
  if (nCommand != COrderEntryRec::kCmdSendRow) return FALSE;
  // The row is checked once more and goes out alone, as the single order view sends (a service
  // that does not trade now takes nothing); a refusal stays in its status.
  COrder copy(*pRow->GetOrder());
  if (const SendRefusal refusal = FirstSendRefusal(copy, FALSE); refusal.nText != 0) {
    RefuseSend(pRow, OrderEntryString(refusal.nText), refusal.pszTag, FALSE);
    return FALSE;
  }
  m_lastCheck = OrderCheck{};
  const BOOL went = SendSingleOrder(&copy);
  if (!went && !m_lastCheck.ok()) {
    pRow->SetStatus(m_lastCheck.Text());
    LogRefusal(RefusalTag(m_lastCheck, copy), m_lastCheck.Text());
    if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
    return FALSE;
  }
  const BOOL sent = went && (copy.Flags & ORDER_FLAG_SENT) != 0;
  CString text;
  if (sent) text.Format(OrderEntryString(kStrOrderSent), copy.OrderNo.GetString());
  else text.Format(OrderEntryString(kStrOrderNotSent), copy.StatusText.GetString());
  pRow->SetStatus(text);
  if (CTradeBarForm* form = sent ? m_bar.GetActiveForm() : nullptr) form->SetStatus(text);
  if (sent && !KeepsRows()) {
    m_pGrid->GetRecords()->RemoveAt(pRow->GetIndex());
  } else if (sent) {
    // A kept row is unchecked, so the view's send does not send it again.
    if (CXTPReportRecordItem* check = pRow->GetItem(COrderEntryRec::kCheck)) check->SetChecked(FALSE);
  }
  Refresh();
  return sent;
}

LRESULT CViewTradeM::OnSpinChoiceChanged(WPARAM wParam, LPARAM) {
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(wParam);
  auto* row = args != nullptr && args->pRow != nullptr ? dynamic_cast<COrderEntryRec*>(args->pRow->GetRecord()) : nullptr;
  auto* cell = row != nullptr ? dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(row->PriceItem())) : nullptr;
  if (cell == nullptr || row->GetOrder() == nullptr) return 0;
  COrder& o = *row->GetOrder();
  // A Hong Kong stock row goes to the market or back to the book's price.
  if (row->GetLayout() == COrderEntryRec::Layout::Stock && o.DealType == 4) {
    SetHKMarketPrice(row, cell->GetChoice() == 4);
    OnRowPriceTypeChanged(row);
    return cell->GetChoice() == 4 ? 1 : 0;
  }
  o.PT = cell->GetChoice();
  // A limit price chosen again takes the number the cell kept; a futures or options contract's
  // takes its side's price on the book now.
  // A pair of legs takes the two legs' prices on their own sides together (zero or below is a
  // price for a pair too); without both legs priced the cell's number stays.
  const bool futOpt = o.PT == 0 && row->GetLayout() == COrderEntryRec::Layout::FutOpt;
  const bool pair = futOpt && !o.ProdID2.IsEmpty();
  const bool pairPriced = pair && FutOptFitPrice(o.ProdID, o.BS) > 0 && FutOptFitPrice(o.ProdID2, o.SecondBS()) > 0;
  const double fit = futOpt && !pair ? FutOptFitPrice(o.ProdID, o.BS)
                     : pairPriced    ? TwoLegFitPrice(o.DealType, o.ProdID, o.ProdID2, o.BS, o.SecondBS())
                                     : 0;
  if (fit > 0 || pairPriced) {
    o.Price = fit;
    cell->SetValue(fit);
  } else if (o.PT == 0 && cell->GetValue() > 0 && cell->GetValue() < 1e8) {
    o.Price = cell->GetValue();
  }
  // A futures market order cannot stay for the day; a limit one is kept for the day again.
  if (row->GetLayout() == COrderEntryRec::Layout::FutOpt) {
    if (o.PT == 4 && o.Cond == 'R') o.Cond = 'I';
    else if (o.PT == 0 && o.Cond == 'I') o.Cond = 'R';
    if (auto* cond = dynamic_cast<CLombRecItemCombo*>(row->GetItem(COrderEntryRec::kFoCond))) cond->SetValue(static_cast<UINT>(o.Cond));
  }
  OnRowPriceTypeChanged(row);
  COrder copy(o);
  m_lastCheck = OrderCheck{};
  row->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  return 1;
}

void CViewTradeM::OnSize(UINT nType, int cx, int cy) {
  CViewTrade::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

void CViewTradeM::Layout(int cx, int cy) {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  int top = 0;
  if (m_bar.GetSafeHwnd() != nullptr) {
    CRect bar;
    m_bar.GetWindowRect(&bar);
    top = bar.Height();
  }
  int x = 4;
  const int y = top + 4;
  for (CButton* b : {&m_checkAll, &m_uncheckAll, &m_sidePrice, &m_send, &m_delete}) {
    if (b == &m_sidePrice && !m_bSidePriceShown) continue;
    b->MoveWindow(x, y, 72, 22);
    x += 76;
  }
  m_keep.MoveWindow(x + 8, y, 120, 22);
  x += 136;
  for (CButton* b : {&m_load, &m_save}) {
    b->MoveWindow(x, y, 56, 22);
    x += 60;
  }
  const int gridTop = y + 26;
  m_pGrid->MoveWindow(0, gridTop, cx, std::max(0, cy - gridTop - GetFooterWndHeight()));
}

void CViewTradeM::SetKeepRows(BOOL bKeep) {
  if (m_keep.GetSafeHwnd() != nullptr) m_keep.SetCheck(bKeep ? BST_CHECKED : BST_UNCHECKED);
}

void CViewTradeM::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  // Bucket files are read and written only while the service is logged in (a file's orders
  // are kept by the service's accounts).
  for (CButton* b : {&m_load, &m_save})
    if (b->GetSafeHwnd() != nullptr) b->EnableWindow(bConnected);
  // Rows of a service that went away cannot be sent any more.
  if (!bConnected && m_pGrid != nullptr && m_pGrid->GetRecords() != nullptr && m_pGrid->GetRecords()->GetCount() > 0) {
    m_pGrid->GetRecords()->RemoveAll();
    Refresh();
  }
  CViewTrade::SetTradeService(pszServiceId, bConnected);
  ShowAccountColumn();
}

int CViewTradeM::GetRowCount() const {
  return m_pGrid != nullptr && m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
}

COrderEntryRec* CViewTradeM::GetRow(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetRowCount()) return nullptr;
  return dynamic_cast<COrderEntryRec*>(m_pGrid->GetRecords()->GetAt(nIndex));
}

void CViewTradeM::Refresh() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->Populate();
  m_pGrid->AutoFitColumns(TRUE, nullptr);
}

BOOL CViewTradeM::AddOrder(COrder* pOrder) {
  if (pOrder == nullptr || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) {
    delete pOrder;
    return FALSE;
  }
  if (!TakesLayout(COrderEntryRec::LayoutOf(*pOrder))) {
    delete pOrder;
    return FALSE;
  }
  DefaultRowOrder(*pOrder);
  // The newest order stands on top, where the customer looks for what was just handed over.
  m_pGrid->GetRecords()->InsertAt(0, new COrderEntryRec(pOrder, TRUE));
  return TRUE;
}

void CViewTradeM::ResetGridSort() {
  if (m_pGrid != nullptr)
    if (auto* header = dynamic_cast<CCustomReportHeader*>(m_pGrid->GetReportHeader())) header->ResetSortOrder();
}

BOOL CViewTradeM::AddCheckedCopy(const COrder* pOrder, BOOL* pAddFailed) {
  if (pAddFailed != nullptr) *pAddFailed = FALSE;
  if (pOrder == nullptr) return FALSE;
  auto copy = std::make_unique<COrder>(*pOrder);
  if (!(IsFutOptOrder(*copy) ? CheckFutOptOrder(copy.get()) : CheckStockOrder(copy.get()))) return FALSE;
  const BOOL added = AddOrder(copy.release());
  if (!added && pAddFailed != nullptr) *pAddFailed = TRUE;
  return added;
}

BOOL CViewTradeM::LoadOrders(const std::vector<COrder>& orders) {
  for (const COrder& o : orders) {
    auto copy = std::make_unique<COrder>(o);
    if (!FillOrderAccount(IsFutOptOrder(*copy) ? 2 : 1, copy.get())) return FALSE;
    if (!AddOrder(copy.release())) return FALSE;
  }
  Refresh();
  return TRUE;
}

LRESULT CViewTradeM::OnTradeBarMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case kTradeBarSendOrder:  // the bar's order becomes a row here
    case kTradeBarAddOrder: {
      const BOOL added = AddCheckedCopy(reinterpret_cast<const COrder*>(lParam));
      // A sorted grid would put the new row anywhere: it goes back to the order rows came in.
      if (added) ResetGridSort();
      Refresh();
      return added;
    }
    case kTradeBarAddOrders: {
      const auto* orders = reinterpret_cast<const CPtrArray*>(lParam);
      if (orders == nullptr) return 0;
      // An order its check refuses is left out; a row that cannot be made ends the list there
      // (the rows made so far stay).
      for (INT_PTR i = 0; i < orders->GetSize(); ++i) {
        BOOL failed = FALSE;
        if (const auto* o = static_cast<const COrder*>(orders->GetAt(i))) AddCheckedCopy(o, &failed);
        if (failed) {
          Refresh();
          return 0;
        }
      }
      ResetGridSort();
      Refresh();
      return 1;
    }
    default:
      return CViewTrade::OnTradeBarMessage(wParam, lParam);
  }
}

void CViewTradeM::CheckAll() {
  if (m_pGrid != nullptr) m_pGrid->SetAllChecked(TRUE, COrderEntryRec::kCheck);
  Refresh();
}

void CViewTradeM::UncheckAll() {
  if (m_pGrid != nullptr) m_pGrid->SetAllChecked(FALSE, COrderEntryRec::kCheck);
  Refresh();
}

int CViewTradeM::SendChecked() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || m_pGrid == nullptr) return 0;
  // Each checked row is checked once more (the day's limits may have moved). The rows go out
  // together or not at all: the first refused row takes the focus with its reason, so the
  // customer mends it before anything leaves.
  std::vector<COrderEntryRec*> rows;
  CPtrArray orders;
  std::vector<std::unique_ptr<COrder>> copies;
  int checked = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrderEntryRec* row = GetRow(i);
    if (row == nullptr || !row->IsRowChecked() || row->GetOrder() == nullptr) continue;
    ++checked;
    auto copy = std::make_unique<COrder>(*row->GetOrder());
    // A service that does not trade now takes none of the rows: nothing goes out.
    deal->GetOrderTDate(copy.get());
    if ((copy->Flags & ORDER_FLAG_STOPPED) != 0) {
      const CString text = OrderEntryString(kStrTradingStopped);
      LogRefusal("CHECK_STOP", text);
      ShowMessage(text, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      return 0;
    }
    if (const SendRefusal refusal = FirstSendRefusal(*copy, TRUE); refusal.nText != 0) {
      RefuseSend(row, OrderEntryString(refusal.nText), refusal.pszTag, TRUE);
      return 0;
    }
    m_lastCheck = OrderCheck{};
    if (!CheckFieldsQuietly(copy.get())) {
      RefuseSend(row, m_lastCheck.Text(), RefusalTag(m_lastCheck, *copy), TRUE);
      return 0;
    }
    row->SetStatus("");
    rows.push_back(row);
    orders.Add(copy.get());
    copies.push_back(std::move(copy));
  }
  if (checked == 0) {
    // Rows, none of them checked: the message stays on top; an empty grid's is an ordinary one.
    const CString text = OrderEntryString(kStrNoRowChecked);
    LogRefusal("CHECK_SEL", text);
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION | (GetRowCount() > 0 ? MB_TOPMOST : 0));
    return 0;
  }
  int sent = 0;
  if (!rows.empty()) {
    int out = 0;
    const BOOL went = deal->SendOrder(&orders, AUTH_NEW, &out, GetTopLevelParent());
    // The first order that went is followed on the desktop's after-order tab.
    if (went && out != 0) PostOrderSent(*copies.front());
    const BOOL keep = m_keep.GetSafeHwnd() != nullptr && m_keep.GetCheck() == BST_CHECKED;
    std::vector<CXTPReportRecord*> gone;
    CString numbers;
    for (size_t i = 0; i < rows.size(); ++i) {
      const COrder& result = *copies[i];
      if ((result.Flags & ORDER_FLAG_SENT) != 0) {
        ++sent;
        numbers += (numbers.IsEmpty() ? "" : ", ") + result.OrderNo;
        CString text;
        text.Format(OrderEntryString(kStrOrderSent), result.OrderNo.GetString());
        rows[i]->SetStatus(text);
        if (keep) {
          // A kept row is unchecked, so a second press does not send it again.
          if (CXTPReportRecordItem* check = rows[i]->GetItem(COrderEntryRec::kCheck)) check->SetChecked(FALSE);
        } else {
          gone.push_back(rows[i]);
        }
      } else {
        CString text;
        text.Format(OrderEntryString(kStrOrderNotSent), result.StatusText.GetString());
        rows[i]->SetStatus(text);
      }
    }
    for (CXTPReportRecord* rec : gone) m_pGrid->GetRecords()->RemoveAt(rec->GetIndex());
    // A sent row leaves the grid with its status: the form's status line keeps what went out.
    if (sent > 0) {
      CString text;
      text.Format(OrderEntryString(kStrOrderSent), numbers.GetString());
      if (CTradeBarForm* form = m_bar.GetActiveForm()) form->SetStatus(text);
    }
  }
  orders.RemoveAll();
  Refresh();
  return sent;
}

int CViewTradeM::DeleteChecked() {
  if (GetRowCount() == 0) return 0;
  int checked = 0;
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->IsRowChecked()) ++checked;
  // Both notices are about the rows the user is working on: they stay on top.
  if (checked == 0) {
    ShowMessage(OrderEntryString(kStrNoRowChecked), MB_OK | MB_TOPMOST);
    return 0;
  }
  if (ShowMessage(OrderEntryString(kStrAskDeleteRows), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) != IDYES) return 0;
  int removed = 0;
  for (int i = GetRowCount() - 1; i >= 0; --i) {
    COrderEntryRec* row = GetRow(i);
    if (row != nullptr && row->IsRowChecked()) {
      m_pGrid->GetRecords()->RemoveAt(i);
      ++removed;
    }
  }
  Refresh();
  return removed;
}

// ---- Changes in place ----

BOOL CViewTradeM::ApplyCellEdit(COrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  const COrderEntryRec::Layout layout = pRow->GetLayout();
  CXTPReportRecordItem* item = pRow->GetItem(nItem);
  auto* choice = dynamic_cast<CLombRecItemCombo*>(item);
  auto* spin = dynamic_cast<CLombRecItemComboSpin*>(item);
  const BOOL stock = layout == COrderEntryRec::Layout::Stock;
  const BOOL futOpt = layout == COrderEntryRec::Layout::FutOpt;
  if (spin != nullptr && nItem == pRow->VolumeItem()) {
    const double value = spin->GetValue();
    const int unit = layout == COrderEntryRec::Layout::Generic ? (IsFutOptOrder(o) || o.TT == 1 ? 1 : StockLot(o)) : pRow->VolumeUnit();
    // A count that is not whole is refused at once and the cell shows the order's count again.
    if (!(value >= 0 && value < 1e7 && value == std::floor(value))) {
      spin->SetValue(unit > 0 && o.Vol > 0 ? o.Vol / unit : 0);
      ShowMessage(COrderUtil::OrderCheckErrorString(-12, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      return FALSE;
    }
    o.Vol = static_cast<int>(value) * unit;
  } else if (spin != nullptr && nItem == pRow->PriceItem()) {
    const double value = spin->GetValue();
    // A two-leg price may be typed below zero; the order keeps it and its check speaks.
    o.Price = value > 0 && value < 1e8 ? value : spin->IsNegativeAllowed() && value < 0 && value > -1e8 ? value : 0;
    // A typed price is a limit price.
    if (auto* kinds = dynamic_cast<CLombRecItemComboSpinButton*>(spin); kinds != nullptr && o.Price > 0) {
      kinds->SetChoice(0);
      o.PT = 0;
    }
  } else if (nItem == pRow->SideItem()) {
    const int side = COrderEntryRec::SideOfCell(item);
    if (side != 'B' && side != 'S') return FALSE;
    o.BS = side;
  } else if (stock && choice != nullptr && nItem == COrderEntryRec::kStkMarket) {
    const int to = static_cast<int>(choice->GetValue()), from = o.TT;
    if (to != 0 && to != 1 && to != 2) return FALSE;
    if (to == from) return TRUE;
    // Odd lots count shares, board lots lots: the count stays and its unit changes.
    const int lot = StockLot(o);
    auto* volume = dynamic_cast<CLombRecItemComboSpinVol*>(pRow->GetItem(COrderEntryRec::kStkVolume));
    const BOOL sharesBefore = CountsShares(o);
    o.TT = to;
    if (sharesBefore && !CountsShares(o)) o.Vol = std::min(o.Vol, 499) * lot;
    else if (!sharesBefore && CountsShares(o)) o.Vol = std::min(o.Vol / lot, 999);
    if (volume != nullptr) volume->SetValue(CountsShares(o) ? o.Vol : o.Vol / lot);
    // Odd lots are for cash only; after-hours trades go at the close.
    if (auto* credit = dynamic_cast<CLombRecItemCombo*>(pRow->GetItem(COrderEntryRec::kStkCredit))) {
      credit->SetEnabled(to != 1);
      credit->SetEditable(to != 1);
      if (to == 1) {
        credit->SetValue(0);
        o.OT = 0;
      }
    }
    if (auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(pRow->GetItem(COrderEntryRec::kStkPrice))) {
      price->SetEnabled(to != 2);
      price->SetEditable(to != 2);
      if (to == 2) {
        price->SetChoice(0);
        o.PT = 0;
        o.Price = 0;
      } else if (o.PT == 0 && !(o.Price > 0)) {
        o.Price = pRow->GetSpinValue(0, 1, 0);
      }
      price->SetValue(o.Price);
    }
  } else if (stock && choice != nullptr && nItem == COrderEntryRec::kStkCredit) {
    const int credit = static_cast<int>(choice->GetValue());
    if (credit != 0 && credit != 3 && credit != 4) return FALSE;
    o.OT = credit;
  } else if (futOpt && nItem == COrderEntryRec::kFoOffset) {
    // The choices count as the trade API's offsets do; the automatic check chooses between the
    // automatic offset and a day trade.
    int action = -1;
    if (choice != nullptr) action = static_cast<int>(choice->GetValue());
    else if (auto* automatic = dynamic_cast<CLombKeyedTextItem*>(item)) action = automatic->IsChecked() ? 3 : 2;
    const int offset = COrderEntryRec::OffsetOfAction(action);
    if (offset < 0) return FALSE;
    o.Offset = offset;
  } else if (futOpt && choice != nullptr && nItem == COrderEntryRec::kFoCond) {
    o.Cond = static_cast<int>(choice->GetValue());
  } else if (layout == COrderEntryRec::Layout::Emerging && nItem == COrderEntryRec::kEmBroker) {
    auto* cell = dynamic_cast<CLombRecItemComboBroke*>(item);
    const CBrokerInfoData* broker = cell != nullptr ? cell->GetBroker() : nullptr;
    if (broker == nullptr) return FALSE;
    o.Broker = broker->strCode;
    o.Broker2 = broker->strName;
  } else {
    return FALSE;
  }
  // The changed row is checked at once: its status says what is wrong with it now.
  COrder copy(o);
  m_lastCheck = OrderCheck{};
  pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewTradeM::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kMultiGridId && hdr->code == NM_KEYDOWN) {
    const BOOL taken = OnGridKey(reinterpret_cast<const NMKEY*>(lParam)->nVKey);
    if (pResult != nullptr) *pResult = taken;
    return TRUE;
  }
  if (hdr != nullptr && hdr->idFrom == kMultiGridId && hdr->code == NM_CLICK) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (nm->pRow != nullptr && nm->pColumn != nullptr) {
      auto* row = dynamic_cast<COrderEntryRec*>(nm->pRow->GetRecord());
      const int item = nm->pColumn->GetItemIndex();
      PrepareCell(row, item);
      // One click on a cell with a drop-down opens it.
      if (HasCellPicker(row, item))
        PostMessage(kMsgOpenCellPicker, static_cast<WPARAM>(item), static_cast<LPARAM>(row->GetIndex()));
    }
    return CViewTrade::OnNotify(wParam, lParam, pResult);
  }
  COrderEntryRec* row = nullptr;
  if (const XTP_NM_REPORTRECORDITEM* nm = GridCellNotice(lParam, &row)) {
    // A button's command runs once the click is over: the grid still walks the row's cells
    // after this notice, and the command may take the row away.
    if (nm->hdr.code == kNotifyCellButton) {
      if (row != nullptr && row->GetLayout() != COrderEntryRec::Layout::Generic)
        PostMessage(kMsgRowButton, static_cast<WPARAM>(nm->pt.x), static_cast<LPARAM>(row->GetIndex()));
    } else if (nm->pColumn != nullptr) {
      ApplyCellEdit(row, nm->pColumn->GetItemIndex());
    }
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewTrade::OnNotify(wParam, lParam, pResult);
}

// ---- What the multi-row grids share ----

CString COrderEntryRec::GetCellText(int nItem) const {
  CXTPReportRecordItem* cell = GetItem(nItem);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString();
}

CXTPReportRecordItem* COrderEntryRec::MakeRowButtons() {
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(kCmdDeleteRow, OrderEntryString(kStrRowDelete)));
  buttons->Add(MakeCellButton(kCmdSendRow, OrderEntryString(kStrRowSend)));
  return new CLombButtonsItem(buttons, 36);
}

void COrderEntryRec::AddTextCell(const CString& strText) {
  auto* cell = new CXTPReportRecordItemText(strText);
  cell->SetEditable(FALSE);
  AddItem(cell);
}

void COrderEntryRec::AddSideCell(int nBS, BOOL bReadOnly) {
  auto* cell = new CLombRadioChoiceItem(nBS == 'B' ? 0 : nBS == 'S' ? 1 : -1, 0);
  cell->SetReadOnly(bReadOnly);
  cell->SetEditable(!bReadOnly);
  AddItem(cell);
}

int COrderEntryRec::SideOfCell(const CXTPReportRecordItem* pCell) {
  // The radio buttons stand in the column's order of choices: buy, then sell.
  if (const auto* radio = dynamic_cast<const CLombRadioChoiceItem*>(pCell))
    return radio->GetSelected() == 0 ? 'B' : radio->GetSelected() == 1 ? 'S' : 0;
  if (const auto* list = dynamic_cast<const CLombRecItemCombo*>(pCell)) {
    const int side = static_cast<int>(list->GetValue());
    return side == 'B' || side == 'S' ? side : 0;
  }
  return 0;
}

void COrderEntryRec::AddChoiceCell(UINT nValue) {
  auto* cell = new CLombRecItemCombo(nValue);
  cell->SetEditable(TRUE);
  AddItem(cell);
}

BOOL CViewTradeM::KeepsRows() const { return m_keep.GetSafeHwnd() != nullptr && m_keep.GetCheck() == BST_CHECKED; }

BOOL CViewTradeM::DeleteRowAsked(CXTPReportRecord* pRow) {
  if (ShowMessage(OrderEntryString(kStrAskDeleteRows), MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  m_pGrid->GetRecords()->RemoveAt(pRow->GetIndex());
  Refresh();
  return TRUE;
}

void CViewTradeM::OfferSides(int nItem) {
  CXTPReportColumn* side = m_pGrid->GetColumns()->Find(nItem);
  if (side == nullptr) return;
  CXTPReportRecordItemEditOptions* options = side->GetEditOptions();
  options->GetConstraints()->RemoveAll();
  options->AddConstraint(OrderEntryString(kStrBuySide), 'B');
  options->AddConstraint(OrderEntryString(kStrSellSide), 'S');
}

const XTP_NM_REPORTRECORDITEM* CViewTradeM::GridCellNotice(LPARAM lParam, COrderEntryRec** ppRow) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr == nullptr || hdr->idFrom != kMultiGridId || (hdr->code != XTP_NM_REPORT_VALUECHANGED && hdr->code != kNotifyCellButton &&
                                                        hdr->code != kNotifyCellChanged))
    return nullptr;
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
  *ppRow = dynamic_cast<COrderEntryRec*>(rec);
  return nm;
}

void CViewTradeM::RefreshLastPricesBy(const std::function<double(const COrder&)>& priceOf) {
  if (StockMgr() == nullptr) return;
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) row->SetLastPrice(priceOf(*row->GetOrder()));
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

void CViewTradeM::DefaultRowOrder(COrder& o) {
  if (o.Cond == ' ' || o.Cond == 0) o.Cond = 'R';
  if (o.DealType == 4) {
    if (o.OT != kHKOrderAtAuction) o.OT = kHKOrderEnhancedLimit;
    o.PriceDecimals = 3;  // Hong Kong prices go to the thousandth
  }
  // Completed as every order the views show and send: its exchange and market, its name and
  // its price decimals.
  PrepareOrder(&o);
}

double QuotedLastPrice(const std::vector<CString>& ids, CString* pName) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return 0;
  for (const CString& id : ids) {
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    if (pName != nullptr) key->GetName(*pName);
    CString text;
    double price = key->GetDoubleFieldString(SF_PRICE, text);
    if (!(price > 0 && price < 1e7)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
    stocks->DelPoolStockKey(id);
    return price > 0 && price < 1e7 ? price : 0;
  }
  return 0;
}
