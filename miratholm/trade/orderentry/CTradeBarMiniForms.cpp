/*
 * Implements three small order forms on CTradeBarForm: two-leg spreads, emerging-board stocks and
 * odd lots. They share one pattern: Create builds the fields and their starting values, LoadOrder
 * copies an order into them, and BuildOrder writes them back with the fixed deal and trade codes
 * of that form. LoadOrder returns FALSE until Create has made the windows. Where a combo stands
 * for a code, its entries are read by position, so the order in which Create adds them matters to
 * both LoadOrder and BuildOrder.
 */
#include "miratholm/trade/orderentry/CTradeBarMiniForms.h"

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

IMPLEMENT_DYNAMIC(CTradeBarCombo, CTradeBarForm)
IMPLEMENT_DYNAMIC(CTradeBarEmerge, CTradeBarForm)
IMPLEMENT_DYNAMIC(CTradeBarOddLot, CTradeBarForm)

namespace {
// String resource ids. The first two label fields through CreateFields; the other two are loaded
// directly for the hours combo of the odd-lot form.
constexpr UINT kStrSecondLeg = 64395;
constexpr UINT kStrHours = 64396;
constexpr UINT kStrIntradayOdd = 38081;
constexpr UINT kStrAfterHoursOdd = 38082;

// Takes its text by value, so the caller's string stays as it was: " txfa7 " comes back as
// "TXFA7".
CString Upper(CString s) {
  s.Trim();
  s.MakeUpper();
  return s;
}
}  // namespace

// ---- Spreads ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradeBarCombo, CTradeBarForm)
ON_BN_CLICKED(CTradeBarCombo::kIdSend, OnSend)
END_MESSAGE_MAP()

BOOL CTradeBarCombo::Create(CWnd* pParent, const CRect& rc) {
  using F = Field;
  // If the fields can't be created, Create stops here with FALSE, before any combo entry, text
  // limit or starting side is set.
  if (!CreateFields(pParent, rc,
                    {{F::kCombo, &m_account, kIdAccount, WS_VSCROLL, 0, 160},
                     {F::kButton, &m_buy, kIdBuy, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, kStrBuySide},
                     {F::kButton, &m_sell, kIdSell, BS_AUTORADIOBUTTON, kStrSellSide},
                     {F::kEdit, &m_leg1, kIdLeg1},
                     {F::kEdit, &m_leg2, kIdLeg2},
                     {F::kCombo, &m_side2, kIdSide2},
                     {F::kEdit, &m_price, kIdPrice},
                     {F::kEdit, &m_quantity, kIdQuantity},
                     {F::kText, &m_unit, 0xFFFF, SS_LEFT, kStrContracts},
                     {F::kButton, &m_send, kIdSend, WS_TABSTOP | BS_PUSHBUTTON, kStrSendButton},
                     {F::kText, &m_quote, kIdQuote, SS_LEFT},
                     {F::kText, &m_status, kIdStatus, SS_LEFT}},
                    m_labels, {kStrFieldAccount, kStrFieldSymbol, kStrSecondLeg, kStrFieldPrice, kStrFieldQuantity}))
    return FALSE;
  // Position 0 is sell and 1 is buy; LoadOrder and BuildOrder both count on it. With the first leg
  // starting at buy, the form opens as buy one, sell the other.
  m_side2.AddString(OrderEntryString(kStrSellSide));
  m_side2.AddString(OrderEntryString(kStrBuySide));
  m_side2.SetCurSel(0);
  m_leg1.SetLimitText(12);
  m_leg2.SetLimitText(12);
  m_price.SetLimitText(10);
  // Four characters cap the contracts at 9999.
  m_quantity.SetLimitText(4);
  SetSide('B');
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

void CTradeBarCombo::Layout(int cx) {
  // A label's fourth value is the width of the field beside it, 110 for the account, and keeps the
  // two on one row. Change both together when a field is resized.
  LayoutFields(cx, {{&m_labels[0], 28, kLabelHeight, 110},
                    {&m_account, 110, 160},
                    {&m_buy, 48},
                    {&m_sell, 48},
                    {&m_labels[1], 28, kLabelHeight, 80},
                    {&m_leg1, 80},
                    // The second leg's label, symbol and side stay on one row.
                    {&m_labels[2], 40, kLabelHeight, 80 + FieldFlow::kGap + 48},
                    {&m_leg2, 80, FieldFlow::kRow, 48},
                    {&m_side2, 48, 100},
                    {&m_labels[3], 28, kLabelHeight, 60},
                    {&m_price, 60},
                    {&m_labels[4], 28, kLabelHeight, 40},
                    {&m_quantity, 40},
                    {&m_unit, 24, kLabelHeight},
                    {&m_send, 56}});
}

CComboBox* CTradeBarCombo::Combo(UINT nId) const {
  // Ids other than the two combos give null. The const_cast is needed because the method is const
  // while its caller gets a combo it can change.
  const CComboBox* c = nId == kIdAccount ? &m_account : nId == kIdSide2 ? &m_side2 : nullptr;
  return const_cast<CComboBox*>(c);
}

BOOL CTradeBarCombo::LoadOrder(int, const COrder* pOrder) {
  // The window test covers a form whose Create hasn't run or has failed; its fields can't hold an
  // order yet.
  if (pOrder == nullptr || m_leg1.GetSafeHwnd() == nullptr) return FALSE;
  LoadAccountAndSide(pOrder);
  CString first = pOrder->ProdID, second = pOrder->ProdID2;
  // A combined id ("first/second") names both legs.
  if (second.IsEmpty()) COrderUtil::FutureMID2TwoID(pOrder->ProdID, &first, &second);
  // Both legs are written even when empty, so no leg of an earlier order is left behind.
  m_leg1.SetWindowText(first);
  m_leg2.SetWindowText(second);
  // Sell maps to position 0 and buy to 1, as Create added them. Any other value leaves the combo
  // as it stands.
  if (pOrder->SecondBS() == 'B' || pOrder->SecondBS() == 'S') m_side2.SetCurSel(pOrder->SecondBS() == 'S' ? 0 : 1);
  // Tested against zero, not for being above it, since a spread may be priced below zero: -5 must
  // reach the field too.
  if (pOrder->Price != 0) m_price.SetWindowText(FormatOrderPrice(pOrder->Price));
  ShowQuantity(pOrder->Vol);
  SetStatus("");
  return TRUE;
}

void CTradeBarCombo::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  BuildAccountAndSide(pOrder);
  pOrder->AccUI = pOrder->AccDeal;
  // The deal type and the trade type on the next line change together: 3 with 8 for options, 6
  // with 10 otherwise.
  pOrder->DealType = m_bOptions ? 3 : 6;
  pOrder->TT = m_bOptions ? 8 : 10;
  pOrder->ProdID = Upper(GetFieldText(kIdLeg1));
  pOrder->ProdID2 = Upper(GetFieldText(kIdLeg2));
  // Only position 1 means buy; sell is also the answer when nothing is selected.
  pOrder->QtyAry[5] = m_side2.GetCurSel() == 1 ? 'B' : 'S';
  pOrder->PT = 0;
  pOrder->Cond = 'R';
  pOrder->Offset = 2;  // the trade API's automatic open or close
  // A spread's price is the difference of its legs: it may be below zero.
  CString price = GetFieldText(kIdPrice);
  // The sign is taken off before parsing and put back after: "-5" is parsed as "5" and ends as -5.
  const bool negative = price.Left(1) == "-";
  if (negative) price = price.Mid(1);
  const double p = ParseOrderPrice(price);
  // Only a result above zero is turned round. Zero or a value below it passes through unchanged,
  // so the sign can't turn such a result into a positive price.
  pOrder->Price = negative && p > 0 ? -p : p;
  pOrder->Vol = ParseOrderCount(GetFieldText(kIdQuantity));
}

// ---- Emerging-board stocks ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradeBarEmerge, CTradeBarForm)
ON_BN_CLICKED(CTradeBarEmerge::kIdSend, OnSend)
END_MESSAGE_MAP()

BOOL CTradeBarEmerge::Create(CWnd* pParent, const CRect& rc) {
  using F = Field;
  // The same field pattern as the spread form with a single symbol, and with shares as the unit in
  // place of contracts.
  if (!CreateFields(pParent, rc,
                    {{F::kCombo, &m_account, kIdAccount, WS_VSCROLL, 0, 160},
                     {F::kButton, &m_buy, kIdBuy, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, kStrBuySide},
                     {F::kButton, &m_sell, kIdSell, BS_AUTORADIOBUTTON, kStrSellSide},
                     {F::kEdit, &m_symbol, kIdSymbol},
                     {F::kEdit, &m_price, kIdPrice},
                     {F::kEdit, &m_quantity, kIdQuantity},
                     {F::kText, &m_unit, 0xFFFF, SS_LEFT, kStrShareUnit},
                     {F::kButton, &m_send, kIdSend, WS_TABSTOP | BS_PUSHBUTTON, kStrSendButton},
                     {F::kText, &m_quote, kIdQuote, SS_LEFT},
                     {F::kText, &m_status, kIdStatus, SS_LEFT}},
                    m_labels, {kStrFieldAccount, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity}))
    return FALSE;
  m_symbol.SetLimitText(10);
  m_price.SetLimitText(10);
  // Seven characters allow up to 9,999,999 shares.
  m_quantity.SetLimitText(7);
  SetSide('B');
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

void CTradeBarEmerge::Layout(int cx) {
  // Here too each label's fourth value repeats the width of its field, 80 for the symbol and 70
  // for price and quantity.
  LayoutFields(cx, {{&m_labels[0], 28, kLabelHeight, 110},
                    {&m_account, 110, 160},
                    {&m_buy, 48},
                    {&m_sell, 48},
                    {&m_labels[1], 28, kLabelHeight, 80},
                    {&m_symbol, 80},
                    {&m_labels[2], 28, kLabelHeight, 70},
                    {&m_price, 70},
                    {&m_labels[3], 28, kLabelHeight, 70},
                    {&m_quantity, 70},
                    {&m_unit, 24, kLabelHeight},
                    {&m_send, 56}});
}

// The account is this form's only combo; any other id gives null.
CComboBox* CTradeBarEmerge::Combo(UINT nId) const { return nId == kIdAccount ? const_cast<CComboBox*>(&m_account) : nullptr; }

BOOL CTradeBarEmerge::LoadOrder(int, const COrder* pOrder) {
  if (pOrder == nullptr || m_symbol.GetSafeHwnd() == nullptr) return FALSE;
  LoadAccountAndSide(pOrder);
  CString symbol = pOrder->ProdID;
  // Cuts a market suffix, so "1234.tw" shows as "1234". A dot in first place is left alone, as
  // cutting there would leave nothing.
  if (const int dot = symbol.Find('.'); dot > 0) symbol = symbol.Left(dot);
  // An order without a symbol keeps the one in the field, and the next line does the same for an
  // order without a price above zero.
  if (!symbol.IsEmpty()) m_symbol.SetWindowText(symbol);
  if (pOrder->Price > 0) m_price.SetWindowText(FormatOrderPrice(pOrder->Price));
  ShowQuantity(pOrder->Vol);
  SetStatus("");
  return TRUE;
}

void CTradeBarEmerge::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  BuildAccountAndSide(pOrder);
  // Follows BuildAccountAndSide, so that both account fields of the order end up the same.
  pOrder->AccUI = pOrder->AccDeal;
  // Deal type 5 with trade type 9 marks the order as this form's; both are fixed, as the form
  // offers no choice of session or kind.
  pOrder->DealType = 5;
  pOrder->TT = 9;
  pOrder->OT = 0;  // emerging-board stocks trade for cash
  pOrder->PT = 0;
  pOrder->Cond = 'R';
  pOrder->ProdID = Upper(GetFieldText(kIdSymbol));
  pOrder->Price = ParseOrderPrice(GetFieldText(kIdPrice));
  pOrder->Vol = ParseOrderCount(GetFieldText(kIdQuantity));
}

// ---- Odd lots (TT11) -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradeBarOddLot, CTradeBarForm)
ON_BN_CLICKED(CTradeBarOddLot::kIdSend, OnSend)
END_MESSAGE_MAP()

BOOL CTradeBarOddLot::Create(CWnd* pParent, const CRect& rc) {
  using F = Field;
  // Beyond the emerging-board form's fields this one has the hours combo, which decides the trade
  // type of the built order.
  if (!CreateFields(pParent, rc,
                    {{F::kCombo, &m_account, kIdAccount, WS_VSCROLL, 0, 160},
                     {F::kButton, &m_buy, kIdBuy, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, kStrBuySide},
                     {F::kButton, &m_sell, kIdSell, BS_AUTORADIOBUTTON, kStrSellSide},
                     {F::kCombo, &m_hours, kIdHours},
                     {F::kEdit, &m_symbol, kIdSymbol},
                     {F::kEdit, &m_price, kIdPrice},
                     {F::kEdit, &m_quantity, kIdQuantity},
                     {F::kText, &m_unit, 0xFFFF, SS_LEFT, kStrShareUnit},
                     {F::kButton, &m_send, kIdSend, WS_TABSTOP | BS_PUSHBUTTON, kStrSendButton},
                     {F::kText, &m_quote, kIdQuote, SS_LEFT},
                     {F::kText, &m_status, kIdStatus, SS_LEFT}},
                    m_labels, {kStrFieldAccount, kStrHours, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity}))
    return FALSE;
  CString intraday, afterHours;
  intraday.LoadString(kStrIntradayOdd);
  afterHours.LoadString(kStrAfterHoursOdd);
  // GetHours reads the position: 0, intraday, stands for trade type 11 and 1, after hours, for
  // trade type 1. Swapping these two lines would send orders to the other session.
  m_hours.AddString(intraday);
  m_hours.AddString(afterHours);
  m_hours.SetCurSel(0);
  m_symbol.SetLimitText(10);
  m_price.SetLimitText(10);
  // Three characters cap the shares at 999.
  m_quantity.SetLimitText(3);
  SetSide('B');
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

void CTradeBarOddLot::Layout(int cx) {
  LayoutFields(cx, {{&m_labels[0], 28, kLabelHeight, 110},
                    {&m_account, 110, 160},
                    {&m_buy, 48},
                    {&m_sell, 48},
                    {&m_labels[1], 28, kLabelHeight, 90},
                    {&m_hours, 90, 100},
                    {&m_labels[2], 28, kLabelHeight, 70},
                    {&m_symbol, 70},
                    {&m_labels[3], 28, kLabelHeight, 60},
                    {&m_price, 60},
                    {&m_labels[4], 28, kLabelHeight, 50},
                    {&m_quantity, 50},
                    {&m_unit, 24, kLabelHeight},
                    {&m_send, 56}});
}

CComboBox* CTradeBarOddLot::Combo(UINT nId) const {
  const CComboBox* c = nId == kIdAccount ? &m_account : nId == kIdHours ? &m_hours : nullptr;
  return const_cast<CComboBox*>(c);
}

int CTradeBarOddLot::GetHours() const {
  // Intraday, 11, is also the answer before the window exists or when nothing is selected.
  return m_hours.GetSafeHwnd() != nullptr && m_hours.GetCurSel() == 1 ? 1 : 11;
}

BOOL CTradeBarOddLot::LoadOrder(int, const COrder* pOrder) {
  if (pOrder == nullptr || m_symbol.GetSafeHwnd() == nullptr) return FALSE;
  LoadAccountAndSide(pOrder);
  // The reverse of GetHours: 1 selects position 1 and 11 selects position 0. An order with another
  // trade type leaves the chosen hours unchanged.
  if (pOrder->TT == 1 || pOrder->TT == 11) m_hours.SetCurSel(pOrder->TT == 1 ? 1 : 0);
  CString symbol = pOrder->ProdID;
  // As in the emerging-board form, "1234.tw" becomes "1234" and a leading dot is kept.
  if (const int dot = symbol.Find('.'); dot > 0) symbol = symbol.Left(dot);
  if (!symbol.IsEmpty()) m_symbol.SetWindowText(symbol);
  if (pOrder->Price > 0) m_price.SetWindowText(FormatOrderPrice(pOrder->Price));
  ShowQuantity(pOrder->Vol);
  SetStatus("");
  return TRUE;
}

void CTradeBarOddLot::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  BuildAccountAndSide(pOrder);
  pOrder->AccUI = pOrder->AccDeal;
  pOrder->DealType = 0;
  // The only code here that depends on a field: an order loaded with trade type 1 or 11 is built
  // with the same one unless the user changes the hours.
  pOrder->TT = GetHours();
  pOrder->OT = 0;  // odd lots trade for cash
  pOrder->PT = 0;
  pOrder->Cond = 'R';
  pOrder->ProdID = Upper(GetFieldText(kIdSymbol));
  pOrder->Price = ParseOrderPrice(GetFieldText(kIdPrice));
  pOrder->Vol = ParseOrderCount(GetFieldText(kIdQuantity));
}
