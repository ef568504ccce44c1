/*
 * Turns the fields for one futures or options contract, or a two-leg pair, into a COrder and back.
 * Create fills the combos in a fixed order, and BuildOrder and LoadOrder translate between those
 * positions and the order's codes, so the three must change together. RefreshQuote runs when the
 * contract field loses the focus or is set by code; it rewrites the quote line, adjusts the
 * product combo and offers the reference price. LoadOrder sets its fields in an order that keeps
 * this refresh from replacing the loaded price.
 */
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

IMPLEMENT_DYNAMIC(CTradeBarFutOpt, CTradeBarForm)

namespace {

// The offsets the combo offers, in its order: new, close, day trade.
constexpr int kOffsets[3] = {0, 1, 3};

}  // namespace

BEGIN_MESSAGE_MAP(CTradeBarFutOpt, CTradeBarForm)
ON_BN_CLICKED(CTradeBarFutOpt::kIdSend, OnSend)
ON_CBN_SELCHANGE(CTradeBarFutOpt::kIdPriceType, OnPriceTypeChange)
ON_EN_KILLFOCUS(CTradeBarFutOpt::kIdContract, OnContractKillFocus)
ON_BN_CLICKED(CTradeBarFutOpt::kIdPositions, OnPositions)
END_MESSAGE_MAP()

CTradeBarFutOpt::CTradeBarFutOpt() = default;

// The picker's callback holds this form's pointer, so its window is closed while the members are
// still alive.
CTradeBarFutOpt::~CTradeBarFutOpt() { ClosePicker(m_picker); }

COpenInterestDlg* CTradeBarFutOpt::OpenPositions() { return OpenPicker(m_picker); }

BOOL CTradeBarFutOpt::Create(CWnd* pParent, const CRect& rc) {
  using F = Field;
  if (!CreateFields(pParent, rc,
                    {{F::kCombo, &m_account, kIdAccount, WS_VSCROLL, 0, 160},
                     {F::kCombo, &m_product, kIdProduct},
                     {F::kButton, &m_buy, kIdBuy, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, kStrBuySide},
                     {F::kButton, &m_sell, kIdSell, BS_AUTORADIOBUTTON, kStrSellSide},
                     {F::kEdit, &m_contract, kIdContract, ES_UPPERCASE},
                     {F::kCombo, &m_priceType, kIdPriceType},
                     {F::kEdit, &m_price, kIdPrice},
                     {F::kEdit, &m_quantity, kIdQuantity, ES_NUMBER},
                     {F::kText, &m_unit, 0xFFFF, SS_LEFT, kStrContracts},
                     {F::kCombo, &m_offset, kIdOffset},
                     {F::kCombo, &m_cond, kIdCond},
                     {F::kButton, &m_send, kIdSend, WS_TABSTOP | BS_PUSHBUTTON, kStrSendButton},
                     {F::kButton, &m_positions, kIdPositions, WS_TABSTOP | BS_PUSHBUTTON, kStrPositionsTitle},
                     {F::kText, &m_quote, kIdQuote, SS_LEFT},
                     {F::kText, &m_status, kIdStatus, SS_LEFT}},
                    m_labels, {kStrFieldAccount, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity, kStrFieldOffset, kStrFieldCond}))
    return FALSE;
  // The positions matter from here on: product 1 is options, price type 1 is market, the offsets
  // run parallel to kOffsets, and the conditions are 0 ROD, 1 IOC and 2 FOK.
  m_product.AddString(OrderEntryString(kStrFutures));
  m_product.AddString(OrderEntryString(kStrOptions));
  m_product.SetCurSel(0);
  m_priceType.AddString(OrderEntryString(kStrLimitPrice));
  m_priceType.AddString(OrderEntryString(kStrMarketPrice));
  m_priceType.SetCurSel(0);
  for (UINT id : {kStrOffsetOpen, kStrOffsetClose, kStrOffsetDayTrade}) m_offset.AddString(OrderEntryString(id));
  m_offset.SetCurSel(0);
  for (const char* c : {"ROD", "IOC", "FOK"}) m_cond.AddString(c);
  m_cond.SetCurSel(0);
  // Room for a two-leg order typed as FIRST/SECOND, each with its market suffix.
  m_contract.SetLimitText(27);
  m_price.SetLimitText(12);
  m_quantity.SetLimitText(6);
  m_quantity.SetWindowText("1");
  SetSide('B');
  // Stays disabled until SetTradeService reports a connection.
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

// The fourth number of a label's slot repeats the width of the field after it, so the two change
// together. The price label is tied only to the price type combo; the price edit itself may fall
// onto the next row. A combo's height here is that of its opened list.
void CTradeBarFutOpt::Layout(int cx) {
  // A label keeps its field (the width that follows it) on its own row.
  LayoutFields(cx, {{&m_labels[0], 28, kLabelHeight, 110},
                    {&m_account, 110, 160},
                    {&m_product, 60, 100},
                    {&m_buy, 48},
                    {&m_sell, 48},
                    {&m_labels[1], 28, kLabelHeight, 96},
                    {&m_contract, 96},
                    {&m_labels[2], 28, kLabelHeight, 52},
                    {&m_priceType, 52, 100},
                    {&m_price, 64},
                    {&m_labels[3], 28, kLabelHeight, 40},
                    {&m_quantity, 40},
                    {&m_unit, 20, kLabelHeight},
                    {&m_labels[4], 28, kLabelHeight, 56},
                    {&m_offset, 56, 100},
                    {&m_labels[5], 28, kLabelHeight, 52},
                    {&m_cond, 52, 100},
                    {&m_send, 56},
                    {&m_positions, 56}});
}

// Going back to a limit price enables the field again but leaves the condition as it is.
void CTradeBarFutOpt::OnPriceTypeChange() {
  const BOOL market = m_priceType.GetCurSel() == 1;
  m_price.EnableWindow(!market);
  // A market order stays for no price: it goes as IOC unless FOK was chosen.
  if (market && m_cond.GetCurSel() == 0) m_cond.SetCurSel(1);
}

CComboBox* CTradeBarFutOpt::Combo(UINT nId) const {
  const CComboBox* c = nId == kIdAccount ? &m_account : nId == kIdProduct ? &m_product : nId == kIdPriceType ? &m_priceType
                       : nId == kIdOffset ? &m_offset : nId == kIdCond ? &m_cond : nullptr;
  return const_cast<CComboBox*>(c);
}

// Setting a field by code raises neither the combo's selection notice nor a focus loss, so the
// handlers for those are called here.
void CTradeBarFutOpt::OnFieldSet(UINT nId) {
  if (nId == kIdPriceType) OnPriceTypeChange();
  if (nId == kIdContract) RefreshQuote();
}

void CTradeBarFutOpt::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  BuildAccountAndSide(pOrder);
  pOrder->AccUI = pOrder->AccDeal;
  CString contract = GetFieldText(kIdContract);
  contract.MakeUpper();
  // "FIRST/SECOND" is a two-leg order: the side is the first leg's, the second leg takes the
  // other side (a spread buys one month and sells the other).
  CString second;
  // "AAA/BBB" gives ProdID AAA and ProdID2 BBB. "AAA/" has an empty second leg and stays a single
  // order, and a slash in first place is not split at all.
  if (const int slash = contract.Find('/'); slash > 0) {
    second = contract.Mid(slash + 1);
    second.Trim();
    contract = contract.Left(slash);
    contract.Trim();
  }
  pOrder->ProdID = contract;
  pOrder->ProdID2 = second;
  // Options by the product combo, or by the contract's code.
  const BOOL options = m_product.GetCurSel() == 1 || contract.Left(3) == "TXO";
  // One leg gives 1 for futures and 2 for options; two legs give 6 for futures and 3 for options.
  // LoadOrder reads 2 and 3 back as options.
  pOrder->DealType = second.IsEmpty() ? (options ? 2 : 1) : (options ? 3 : 6);
  // Holds the second leg's side as a character code: buying "AAA/BBB" puts 'S' here. It is 0 for a
  // single leg or when no side is chosen.
  pOrder->QtyAry[5] = second.IsEmpty() ? 0 : pOrder->BS == 'B' ? 'S' : pOrder->BS == 'S' ? 'B' : 0;
  pOrder->TT = 0;
  pOrder->OT = 0;
  pOrder->PT = m_priceType.GetCurSel() == 1 ? 4 : 0;
  // The disabled price field may still show a number, which a market order must not carry.
  pOrder->Price = pOrder->PT == 4 ? 0 : ParseOrderPrice(GetFieldText(kIdPrice));
  pOrder->Vol = ParseOrderCount(GetFieldText(kIdQuantity));
  const int offset = m_offset.GetCurSel();
  // With nothing selected the index is -1, which falls back to the first offset; likewise the
  // condition below falls back to 'R'.
  pOrder->Offset = kOffsets[offset >= 0 && offset < 3 ? offset : 0];
  const int cond = m_cond.GetCurSel();
  pOrder->Cond = cond == 1 ? 'I' : cond == 2 ? 'F' : 'R';
}

BOOL CTradeBarFutOpt::LoadOrder(int nMode, const COrder* pOrder) {
  if (pOrder == nullptr || m_contract.GetSafeHwnd() == nullptr) return FALSE;
  LoadAccountAndSide(pOrder);
  m_product.SetCurSel(pOrder->DealType == 2 || pOrder->DealType == 3 ? 1 : 0);
  m_priceType.SetCurSel(pOrder->PT == 4 ? 1 : 0);
  // SetCurSel sends no notice, so the price field is switched here. It comes before the condition
  // is set, because it may move ROD to IOC and the order's own condition has to win.
  OnPriceTypeChange();
  // An offset that is not in kOffsets leaves the combo as it was.
  for (int i = 0; i < 3; ++i)
    if (kOffsets[i] == pOrder->Offset) m_offset.SetCurSel(i);
  m_cond.SetCurSel(pOrder->Cond == 'I' ? 1 : pOrder->Cond == 'F' ? 2 : 0);
  const CString contract = pOrder->ProdID2.IsEmpty() ? pOrder->ProdID : pOrder->ProdID + "/" + pOrder->ProdID2;
  // The order's own price stands over the contract's reference.
  if (pOrder->PT != 4 && pOrder->Price > 0) {
    m_price.SetWindowText(FormatOrderPrice(pOrder->Price));
    m_strPricedSymbol = contract;
  }
  // This runs RefreshQuote, which offers the reference price. The price type, the price and
  // m_strPricedSymbol are already set, so a loaded price is seen as belonging to this contract and
  // is kept.
  if (!pOrder->ProdID.IsEmpty()) SetFieldText(kIdContract, contract);
  // Comes after the refresh so that the last deal price replaces the reference just offered;
  // without a deal price the field stays as the refresh left it.
  if (nMode == 1 && pOrder->PT != 4 && !(pOrder->Price > 0) && !pOrder->ProdID.IsEmpty()) {
    CString upper = contract;
    upper.MakeUpper();
    const CString quoteId = FutOptQuoteId(upper);
    CStockMgr2* stocks = StockMgr();
    if (CStockKey* key = stocks != nullptr && !quoteId.IsEmpty() ? stocks->AddPoolStockKey(quoteId, 0) : nullptr) {
      TakeCurrentPrice(key, contract);
      stocks->DelPoolStockKey(quoteId);
    }
  }
  ShowQuantity(pOrder->Vol);
  SetStatus("");
  return TRUE;
}

void CTradeBarFutOpt::RefreshQuote() {
  // Emptied first, so a contract without a quote clears the line instead of keeping the previous
  // contract's prices.
  m_strQuote.Empty();
  CString contract = GetFieldText(kIdContract);
  contract.MakeUpper();
  const CString quoteId = FutOptQuoteId(contract);
  CStockMgr2* stocks = StockMgr();
  CStockKey* key = stocks != nullptr && !quoteId.IsEmpty() ? stocks->AddPoolStockKey(quoteId, 0) : nullptr;
  OrderPriceLimits limits;
  if (key != nullptr && ReadOrderPriceLimits(key, FALSE, &limits)) {
    m_strQuote = PriceLimitsLine(limits);
    if (contract.Left(3) == "TXO" && m_product.GetCurSel() != 1) m_product.SetCurSel(1);
    if (contract.Left(3) != "TXO" && m_product.GetCurSel() != 0) m_product.SetCurSel(0);
    // Not offered to a market order, whose price field is disabled.
    if (limits.dReference > 0 && m_priceType.GetCurSel() == 0) OfferPrice(contract, FormatOrderPrice(limits.dReference));
  }
  // Pairs with the AddPoolStockKey above and comes last, when the limits have been copied out and
  // the key is no longer used.
  if (key != nullptr) stocks->DelPoolStockKey(quoteId);
  ShowQuote();
}
