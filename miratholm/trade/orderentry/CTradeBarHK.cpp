/*
 * Runs the Hong Kong stock order form: it finds which of a service's accounts may trade there,
 * builds the fields, and moves an order in and out of them. SetTradeService settles whether
 * foreign or stock accounts are offered, and ListsAccountType answers from that. Typed symbols
 * pass through StockCode, whose result keys both the quote lookup and the built order.
 * RefreshQuote fills an empty price and share field, and m_strQuotedCode remembers the last stock
 * quoted so that a change of stock can restart them. The order type decides whether a price exists
 * at all, so it is set before the price is loaded.
 */
#include "miratholm/trade/orderentry/CTradeBarHK.h"

#include <cstdlib>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/orderentry/CHKHoldingDlg.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

IMPLEMENT_DYNAMIC(CTradeBarHK, CTradeBarForm)

bool TradesHongKong(int nAccountType, bool bServiceHasForeign) {
  // The two sets never mix: once the service has a type 3 account, its types 1 and 4 are refused,
  // and without one type 3 is.
  return bServiceHasForeign ? nAccountType == 3 : (nAccountType == 1 || nAccountType == 4);
}

bool ServiceHasForeignAccount(ITSObject* pService) {
  if (pService == nullptr) return false;
  bool found = false;
  // The scan ends at the first type 3 account. The result goes into found before the record is
  // cleared, and a record that can't be read counts as not foreign.
  for (int i = 0; i < pService->GetAccCount() && !found; ++i) {
    YorvP_ACCOUNT_INFO a{};
    found = pService->GetAccount(i, &a) && a.Type == 3;
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  return found;
}

std::vector<CString> ListHongKongAccounts(LPCSTR pszServiceId) {
  std::vector<CString> out;
  CDealMgr* deal = DealMgr();
  // A null id is looked up as the empty string. A service that isn't found gives an empty list.
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(pszServiceId != nullptr ? pszServiceId : "") : nullptr;
  if (ts == nullptr) return out;
  // Settled over all accounts first, because one type 3 account anywhere in the list changes the
  // answer for those before it.
  const bool foreign = ServiceHasForeignAccount(ts);
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a) && TradesHongKong(a.Type, foreign)) out.emplace_back(a.TradeID);
    // The trade id is already in the list as a CString of its own, so the record with its password
    // can be cleared on each pass.
    std::memset(&a, 0, sizeof a);
  }
  ts->Release();
  return out;
}

BEGIN_MESSAGE_MAP(CTradeBarHK, CTradeBarForm)
ON_BN_CLICKED(CTradeBarHK::kIdSend, OnSend)
ON_CBN_SELCHANGE(CTradeBarHK::kIdOrderType, OnOrderTypeChange)
ON_EN_KILLFOCUS(CTradeBarHK::kIdSymbol, OnSymbolKillFocus)
ON_BN_CLICKED(CTradeBarHK::kIdHoldings, OnHoldings)
END_MESSAGE_MAP()

CTradeBarHK::CTradeBarHK() = default;

// Defined here, where CHKHoldingDlg is a complete type: the header only forward-declares it, and
// the unique_ptr needs the full class to delete it.
CTradeBarHK::~CTradeBarHK() { ClosePicker(m_picker); }

CHKHoldingDlg* CTradeBarHK::OpenHoldings() { return OpenPicker(m_picker); }

BOOL CTradeBarHK::Create(CWnd* pParent, const CRect& rc) {
  using F = Field;
  if (!CreateFields(pParent, rc,
                    {{F::kCombo, &m_account, kIdAccount, WS_VSCROLL, 0, 160},
                     {F::kButton, &m_buy, kIdBuy, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, kStrBuySide},
                     {F::kButton, &m_sell, kIdSell, BS_AUTORADIOBUTTON, kStrSellSide},
                     {F::kCombo, &m_orderType, kIdOrderType},
                     {F::kEdit, &m_symbol, kIdSymbol},
                     {F::kEdit, &m_price, kIdPrice},
                     {F::kEdit, &m_quantity, kIdQuantity, ES_NUMBER},
                     {F::kText, &m_unit, 0xFFFF, SS_LEFT, kStrShareUnit},
                     {F::kButton, &m_send, kIdSend, WS_TABSTOP | BS_PUSHBUTTON, kStrSendButton},
                     {F::kButton, &m_holdings, kIdHoldings, WS_TABSTOP | BS_PUSHBUTTON, kStrHoldingButton},
                     {F::kText, &m_quote, kIdQuote, SS_LEFT},
                     {F::kText, &m_status, kIdStatus, SS_LEFT}},
                    m_labels, {kStrFieldAccount, kStrFieldKind, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity}))
    return FALSE;
  // SetOrderType and GetOrderType go by position, 0 for enhanced limit and 1 for at-auction, so
  // these two entries must keep this order.
  m_orderType.AddString(OrderEntryString(kStrHKEnhancedLimit));
  m_orderType.AddString(OrderEntryString(kStrHKAtAuction));
  m_orderType.SetCurSel(0);
  // Leaves room for the longest text StockCode takes, five digits and ".hk", with a little to
  // spare for blanks.
  m_symbol.SetLimitText(10);
  m_price.SetLimitText(12);
  m_quantity.SetLimitText(8);
  SetSide('B');
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

void CTradeBarHK::Layout(int cx) {
  LayoutFields(cx, {{&m_labels[0], 28, kLabelHeight, 110},
                    {&m_account, 110, 160},
                    {&m_buy, 48},
                    {&m_sell, 48},
                    {&m_labels[1], 40, kLabelHeight, 84},
                    {&m_orderType, 84, 100},
                    {&m_labels[2], 28, kLabelHeight, 70},
                    {&m_symbol, 70},
                    {&m_labels[3], 28, kLabelHeight, 70},
                    {&m_price, 70},
                    {&m_labels[4], 28, kLabelHeight, 70},
                    {&m_quantity, 70},
                    {&m_unit, 20, kLabelHeight},
                    {&m_send, 56},
                    {&m_holdings, 56}});
}

void CTradeBarHK::SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr && pszServiceId != nullptr ? deal->GetTSObject(pszServiceId) : nullptr;
  // Set before the base call, since ListsAccountType reads m_bForeign to decide which accounts
  // belong in the form. A null service gives false, which means stock accounts.
  m_bForeign = ServiceHasForeignAccount(ts);
  if (ts != nullptr) ts->Release();
  CTradeBarForm::SetTradeService(pszServiceId, bConnected, nValue);
}

void CTradeBarHK::SetOrderType(int nOT) {
  if (m_orderType.GetSafeHwnd() == nullptr) return;
  // Any value but at-auction selects enhanced limit. SetCurSel sends no CBN_SELCHANGE, so the
  // handler has to be called by hand to bring the price field into line.
  m_orderType.SetCurSel(nOT == kHKOrderAtAuction ? 1 : 0);
  OnOrderTypeChange();
}

int CTradeBarHK::GetOrderType() const {
  // Without a window or a selection the answer is enhanced limit.
  return m_orderType.GetSafeHwnd() != nullptr && m_orderType.GetCurSel() == 1 ? kHKOrderAtAuction : kHKOrderEnhancedLimit;
}

void CTradeBarHK::OnOrderTypeChange() {
  // An at-auction order trades at the auction's price: it carries none.
  const BOOL auction = GetOrderType() == kHKOrderAtAuction;
  if (auction) m_price.SetWindowText("");
  m_price.EnableWindow(!auction);
  // The price was cleared when at-auction was chosen, so going back to a limit order lets
  // RefreshQuote fill it from the reference again.
  if (!auction) RefreshQuote();
}

CString CTradeBarHK::StockCode(const CString& strSymbol) {
  CString code = strSymbol;
  code.Trim();
  // "5.HK" splits into "5" and "hk" and goes on as "5"; "5.tw" is refused whole, not cut down to
  // its digits.
  if (const int dot = code.Find('.'); dot >= 0) {
    CString market = code.Mid(dot + 1);
    market.MakeLower();
    if (market != "hk") return CString();
    code = code.Left(dot);
  }
  // SpanIncluding returns the leading run of digits, so it equals the code only if nothing else is
  // in it: "12a4" gives "12" and is refused. The empty test also catches a bare ".hk", and six
  // digits are too many.
  if (code.IsEmpty() || code.GetLength() > 5 || code.SpanIncluding("0123456789") != code) return CString();
  // The exchange's codes have four digits at least: "5" is "0005".
  while (code.GetLength() < 4) code = "0" + code;
  return code;
}

CComboBox* CTradeBarHK::Combo(UINT nId) const {
  const CComboBox* c = nId == kIdAccount ? &m_account : nId == kIdOrderType ? &m_orderType : nullptr;
  return const_cast<CComboBox*>(c);
}

void CTradeBarHK::OnFieldSet(UINT nId) {
  // Setting a field from code raises neither the selection nor the focus message, so the follow-up
  // work of the message handlers is done here.
  if (nId == kIdOrderType) OnOrderTypeChange();
  if (nId == kIdSymbol) RefreshQuote();
}

void CTradeBarHK::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  BuildAccountAndSide(pOrder);
  pOrder->AccUI = pOrder->AccDeal;
  const CString typed = GetFieldText(kIdSymbol);
  const CString code = StockCode(typed);
  // A text that is no code stays as typed, so the check names the symbol.
  pOrder->ProdID = code.IsEmpty() ? typed : code;
  pOrder->DealType = 4;
  pOrder->TT = 0;
  pOrder->OT = GetOrderType();
  pOrder->PT = 0;
  pOrder->Cond = 'R';
  pOrder->Currency = "HKD";
  pOrder->PriceDecimals = 3;
  pOrder->Price = pOrder->OT == kHKOrderAtAuction ? 0 : ParseOrderPrice(GetFieldText(kIdPrice));
  const CString shares = GetFieldText(kIdQuantity);
  // ES_NUMBER filters typing but not text set from code, so the digits are checked again. Eight
  // digits at most keep atoi within an int: "400" gives 400, while "1,000" or an empty field gives
  // -1.
  pOrder->Vol = shares.IsEmpty() || shares.GetLength() > 8 || shares.SpanIncluding("0123456789") != shares
                    ? -1
                    : std::atoi(shares.GetString());
}

BOOL CTradeBarHK::LoadOrder(int nMode, const COrder* pOrder) {
  if (pOrder == nullptr || m_symbol.GetSafeHwnd() == nullptr) return FALSE;
  LoadAccountAndSide(pOrder);
  // Comes before the price, because choosing at-auction clears the price field and the tests below
  // ask GetOrderType.
  SetOrderType(pOrder->OT);
  if (!pOrder->ProdID.IsEmpty()) {
    // The order's own price and shares stand over the stock's reference and lot.
    m_symbol.SetWindowText(pOrder->ProdID);
    // Marks the stock as already quoted, so RefreshQuote doesn't see a new one and leaves a filled
    // price and share field alone.
    m_strQuotedCode = StockCode(pOrder->ProdID);
    RefreshQuote();
    if (pOrder->Price > 0 && GetOrderType() != kHKOrderAtAuction) {
      m_price.SetWindowText(FormatHKPrice(pOrder->Price));
    } else if (nMode == 1 && GetOrderType() != kHKOrderAtAuction && m_strQuotedCode == StockCode(pOrder->ProdID)) {
      CStockMgr2* stocks = StockMgr();
      const CString quoteId = m_strQuotedCode + ".hk";
      if (CStockKey* key = stocks != nullptr ? stocks->AddPoolStockKey(quoteId, 0) : nullptr) {
        const double price = ReadCurrentPrice(key);
        if (price > 0) m_price.SetWindowText(FormatHKPrice(price));
        // Pairs with the AddPoolStockKey above and runs only when that gave a key.
        stocks->DelPoolStockKey(quoteId);
      }
    }
  }
  ShowQuantity(pOrder->Vol);
  SetStatus("");
  return TRUE;
}

void CTradeBarHK::RefreshQuote() {
  m_strQuote.Empty();
  const CString code = StockCode(GetFieldText(kIdSymbol));
  CStockMgr2* stocks = StockMgr();
  CStockKey* key = stocks != nullptr && !code.IsEmpty() ? stocks->AddPoolStockKey(code + ".hk", 0) : nullptr;
  // A stock other than the one the fields were started for.
  const bool fresh = !code.IsEmpty() && !m_strQuotedCode.IsEmpty() && code != m_strQuotedCode;
  if (key != nullptr) {
    m_strQuotedCode = code;
    key->UpdateQuote();
    CString text;
    const double ref = key->GetDoubleFieldString(SF_REFERENCE, text);
    const int lot = CViewTrade::HKLotShares(code);
    // A reference outside this range leaves the quote line empty and the price untouched; the lot
    // below is still used.
    if (ref > 0 && ref < 1e7) {
      CString lotText;
      lotText.Format("%d", lot);
      m_strQuote.Format(OrderEntryString(kStrHKQuoteLine), FormatHKPrice(ref).GetString(), lotText.GetString());
      // An enhanced limit order's price starts at the reference, its shares at one lot; another
      // stock starts them again (the last stock's price is no price of this one).
      if (GetOrderType() != kHKOrderAtAuction && (GetFieldText(kIdPrice).IsEmpty() || fresh))
        m_price.SetWindowText(FormatHKPrice(ref));
    }
    if (lot > 0 && (GetFieldText(kIdQuantity).IsEmpty() || fresh)) {
      CString q;
      q.Format("%d", lot);
      m_quantity.SetWindowText(q);
    }
    stocks->DelPoolStockKey(code + ".hk");
  }
  ShowQuote();
}
