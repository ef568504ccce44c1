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
  return bServiceHasForeign ? nAccountType == 3 : (nAccountType == 1 || nAccountType == 4);
}

bool ServiceHasForeignAccount(ITSObject* pService) {
  if (pService == nullptr) return false;
  bool found = false;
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
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(pszServiceId != nullptr ? pszServiceId : "") : nullptr;
  if (ts == nullptr) return out;
  const bool foreign = ServiceHasForeignAccount(ts);
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a) && TradesHongKong(a.Type, foreign)) out.emplace_back(a.TradeID);
    std::memset(&a, 0, sizeof a);
  }
  ts->Release();
  return out;
}

namespace {

constexpr int kRow = 22;  // a field row's height, as the form base lays them out

}  // namespace

BEGIN_MESSAGE_MAP(CTradeBarHK, CTradeBarForm)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_BN_CLICKED(CTradeBarHK::kIdSend, OnSend)
ON_CBN_SELCHANGE(CTradeBarHK::kIdOrderType, OnOrderTypeChange)
ON_EN_KILLFOCUS(CTradeBarHK::kIdSymbol, OnSymbolKillFocus)
ON_BN_CLICKED(CTradeBarHK::kIdHoldings, OnHoldings)
END_MESSAGE_MAP()

CTradeBarHK::CTradeBarHK() = default;

CTradeBarHK::~CTradeBarHK() {
  if (m_picker && m_picker->GetSafeHwnd() != nullptr) m_picker->DestroyWindow();
}

CHKHoldingDlg* CTradeBarHK::OpenHoldings() { return OpenPicker(m_picker); }

BOOL CTradeBarHK::Create(CWnd* pParent, const CRect& rc) {
  if (!CreateFormWindow(pParent, rc)) return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const CRect r(0, 0, 10, 10);
  const UINT labels[5] = {kStrFieldAccount, kStrFieldKind, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity};
  BOOL ok = m_account.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 10, 160), this, kIdAccount) &&
            m_buy.Create(OrderEntryString(kStrBuySide), child | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, r, this, kIdBuy) &&
            m_sell.Create(OrderEntryString(kStrSellSide), child | BS_AUTORADIOBUTTON, r, this, kIdSell) &&
            m_orderType.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), this, kIdOrderType) &&
            m_symbol.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdSymbol) &&
            m_price.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdPrice) &&
            m_quantity.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdQuantity) &&
            m_unit.Create(OrderEntryString(kStrShareUnit), child | SS_LEFT, r, this, 0xFFFF) &&
            m_send.Create(OrderEntryString(kStrSendButton), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdSend) &&
            m_holdings.Create(OrderEntryString(kStrHoldingButton), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdHoldings) &&
            m_quote.Create("", child | SS_LEFT, r, this, kIdQuote) &&
            m_status.Create("", child | SS_LEFT, r, this, kIdStatus);
  for (int i = 0; ok && i < 5; ++i) ok = m_labels[i].Create(OrderEntryString(labels[i]), child | SS_RIGHT, r, this, 0xFFFF);
  if (!ok) return FALSE;
  UseDialogFont();
  m_orderType.AddString(OrderEntryString(kStrHKEnhancedLimit));
  m_orderType.AddString(OrderEntryString(kStrHKAtAuction));
  m_orderType.SetCurSel(0);
  m_symbol.SetLimitText(10);
  m_price.SetLimitText(12);
  m_quantity.SetLimitText(8);
  SetSide('B');
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

void CTradeBarHK::Layout(int cx) {
  if (m_send.GetSafeHwnd() == nullptr) return;
  FieldFlow flow(cx);
  auto place = [&](CWnd& w, int width, int height = kRow) { flow.Place(w, width, height); };
  auto label = [&](int i, int width, int field) { flow.Place(m_labels[i], width, kRow - 4, field); };
  label(0, 28, 110);
  place(m_account, 110, 160);
  place(m_buy, 48);
  place(m_sell, 48);
  label(1, 40, 84);
  place(m_orderType, 84, 100);
  label(2, 28, 70);
  place(m_symbol, 70);
  label(3, 28, 70);
  place(m_price, 70);
  label(4, 28, 70);
  place(m_quantity, 70);
  place(m_unit, 20, kRow - 4);
  place(m_send, 56);
  place(m_holdings, 56);
  flow.PlaceLines(m_quote, m_status);
}

void CTradeBarHK::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx);
}

void CTradeBarHK::SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr && pszServiceId != nullptr ? deal->GetTSObject(pszServiceId) : nullptr;
  m_bForeign = ServiceHasForeignAccount(ts);
  if (ts != nullptr) ts->Release();
  CTradeBarForm::SetTradeService(pszServiceId, bConnected, nValue);
}

void CTradeBarHK::SetOrderType(int nOT) {
  if (m_orderType.GetSafeHwnd() == nullptr) return;
  m_orderType.SetCurSel(nOT == kHKOrderAtAuction ? 1 : 0);
  OnOrderTypeChange();
}

int CTradeBarHK::GetOrderType() const {
  return m_orderType.GetSafeHwnd() != nullptr && m_orderType.GetCurSel() == 1 ? kHKOrderAtAuction : kHKOrderEnhancedLimit;
}

void CTradeBarHK::OnOrderTypeChange() {
  // An at-auction order trades at the auction's price: it carries none.
  const BOOL auction = GetOrderType() == kHKOrderAtAuction;
  if (auction) m_price.SetWindowText("");
  m_price.EnableWindow(!auction);
  if (!auction) RefreshQuote();
}

CString CTradeBarHK::StockCode(const CString& strSymbol) {
  CString code = strSymbol;
  code.Trim();
  if (const int dot = code.Find('.'); dot >= 0) {
    CString market = code.Mid(dot + 1);
    market.MakeLower();
    if (market != "hk") return CString();
    code = code.Left(dot);
  }
  if (code.IsEmpty() || code.GetLength() > 5 || code.SpanIncluding("0123456789") != code) return CString();
  // The exchange's codes have four digits at least: "5" is "0005".
  while (code.GetLength() < 4) code = "0" + code;
  return code;
}

CString CTradeBarHK::GetFieldText(UINT nId) const {
  CString s;
  const CComboBox* combo = nId == kIdAccount ? &m_account : nId == kIdOrderType ? &m_orderType : nullptr;
  if (combo != nullptr) {
    if (combo->GetSafeHwnd() != nullptr && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), s);
    return s;
  }
  if (const CWnd* w = GetDlgItem(static_cast<int>(nId))) w->GetWindowText(s);
  s.Trim();
  return s;
}

void CTradeBarHK::SetFieldText(UINT nId, const CString& strText) {
  if (nId == kIdAccount || nId == kIdOrderType) {
    CComboBox& combo = nId == kIdAccount ? m_account : m_orderType;
    const int at = combo.FindStringExact(-1, strText);
    if (at >= 0) combo.SetCurSel(at);
    if (nId == kIdOrderType) OnOrderTypeChange();
    return;
  }
  if (CWnd* w = GetDlgItem(static_cast<int>(nId))) w->SetWindowText(strText);
  if (nId == kIdSymbol) RefreshQuote();
}

void CTradeBarHK::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  pOrder->TSID = m_strServiceId;
  pOrder->AccDeal = GetFieldText(kIdAccount);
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
  pOrder->BS = m_buy.GetCheck() == BST_CHECKED ? 'B' : m_sell.GetCheck() == BST_CHECKED ? 'S' : 0;
  pOrder->Price = pOrder->OT == kHKOrderAtAuction ? 0 : ParseOrderPrice(GetFieldText(kIdPrice));
  const CString shares = GetFieldText(kIdQuantity);
  pOrder->Vol = shares.IsEmpty() || shares.GetLength() > 8 || shares.SpanIncluding("0123456789") != shares
                    ? -1
                    : std::atoi(shares.GetString());
}

BOOL CTradeBarHK::LoadOrder(int, const COrder* pOrder) {
  if (pOrder == nullptr || m_symbol.GetSafeHwnd() == nullptr) return FALSE;
  if (!pOrder->AccDeal.IsEmpty()) SetFieldText(kIdAccount, pOrder->AccDeal);
  if (pOrder->BS == 'B' || pOrder->BS == 'S') SetSide(pOrder->BS);
  SetOrderType(pOrder->OT);
  if (!pOrder->ProdID.IsEmpty()) {
    // The order's own price and shares stand over the stock's reference and lot.
    m_symbol.SetWindowText(pOrder->ProdID);
    m_strQuotedCode = StockCode(pOrder->ProdID);
    RefreshQuote();
    if (pOrder->Price > 0 && GetOrderType() != kHKOrderAtAuction) m_price.SetWindowText(FormatHKPrice(pOrder->Price));
  }
  if (pOrder->Vol > 0) {
    CString q;
    q.Format("%d", pOrder->Vol);
    m_quantity.SetWindowText(q);
  }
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
  if (m_quote.GetSafeHwnd() != nullptr) m_quote.SetWindowText(m_strQuote);
}
