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

constexpr int kRow = 22;  // a field row's height, as the form base lays them out
// The offsets the combo offers, in its order: new, close, day trade.
constexpr int kOffsets[3] = {0, 1, 3};

}  // namespace

BEGIN_MESSAGE_MAP(CTradeBarFutOpt, CTradeBarForm)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_BN_CLICKED(CTradeBarFutOpt::kIdSend, OnSend)
ON_CBN_SELCHANGE(CTradeBarFutOpt::kIdPriceType, OnPriceTypeChange)
ON_EN_KILLFOCUS(CTradeBarFutOpt::kIdContract, OnContractKillFocus)
ON_BN_CLICKED(CTradeBarFutOpt::kIdPositions, OnPositions)
END_MESSAGE_MAP()

CTradeBarFutOpt::CTradeBarFutOpt() = default;

CTradeBarFutOpt::~CTradeBarFutOpt() {
  if (m_picker && m_picker->GetSafeHwnd() != nullptr) m_picker->DestroyWindow();
}

COpenInterestDlg* CTradeBarFutOpt::OpenPositions() { return OpenPicker(m_picker); }

BOOL CTradeBarFutOpt::Create(CWnd* pParent, const CRect& rc) {
  if (!CreateFormWindow(pParent, rc)) return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const CRect r(0, 0, 10, 10);
  const UINT labels[6] = {kStrFieldAccount, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity, kStrFieldOffset, kStrFieldCond};
  BOOL ok = m_account.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 10, 160), this, kIdAccount) &&
            m_product.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), this, kIdProduct) &&
            m_buy.Create(OrderEntryString(kStrBuySide), child | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, r, this, kIdBuy) &&
            m_sell.Create(OrderEntryString(kStrSellSide), child | BS_AUTORADIOBUTTON, r, this, kIdSell) &&
            m_contract.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE, r, this, kIdContract) &&
            m_priceType.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), this, kIdPriceType) &&
            m_price.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdPrice) &&
            m_quantity.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdQuantity) &&
            m_unit.Create(OrderEntryString(kStrContracts), child | SS_LEFT, r, this, 0xFFFF) &&
            m_offset.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), this, kIdOffset) &&
            m_cond.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 10, 100), this, kIdCond) &&
            m_send.Create(OrderEntryString(kStrSendButton), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdSend) &&
            m_positions.Create(OrderEntryString(kStrPositionsTitle), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdPositions) &&
            m_quote.Create("", child | SS_LEFT, r, this, kIdQuote) &&
            m_status.Create("", child | SS_LEFT, r, this, kIdStatus);
  for (int i = 0; ok && i < 6; ++i) ok = m_labels[i].Create(OrderEntryString(labels[i]), child | SS_RIGHT, r, this, 0xFFFF);
  if (!ok) return FALSE;
  UseDialogFont();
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
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

void CTradeBarFutOpt::Layout(int cx) {
  if (m_send.GetSafeHwnd() == nullptr) return;
  FieldFlow flow(cx);
  auto place = [&](CWnd& w, int width, int height = kRow) { flow.Place(w, width, height); };
  // A label keeps its field (the width that follows it) on its own row.
  auto label = [&](int i, int width, int field) { flow.Place(m_labels[i], width, kRow - 4, field); };
  label(0, 28, 110);
  place(m_account, 110, 160);
  place(m_product, 60, 100);
  place(m_buy, 48);
  place(m_sell, 48);
  label(1, 28, 96);
  place(m_contract, 96);
  label(2, 28, 52);
  place(m_priceType, 52, 100);
  place(m_price, 64);
  label(3, 28, 40);
  place(m_quantity, 40);
  place(m_unit, 20, kRow - 4);
  label(4, 28, 56);
  place(m_offset, 56, 100);
  label(5, 28, 52);
  place(m_cond, 52, 100);
  place(m_send, 56);
  place(m_positions, 56);
  flow.PlaceLines(m_quote, m_status);
}

void CTradeBarFutOpt::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx);
}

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

CString CTradeBarFutOpt::GetFieldText(UINT nId) const {
  CString s;
  if (const CComboBox* combo = Combo(nId)) {
    if (combo->GetSafeHwnd() != nullptr && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), s);
    return s;
  }
  if (const CWnd* w = GetDlgItem(static_cast<int>(nId))) w->GetWindowText(s);
  s.Trim();
  return s;
}

void CTradeBarFutOpt::SetFieldText(UINT nId, const CString& strText) {
  if (CComboBox* combo = Combo(nId)) {
    const int at = combo->FindStringExact(-1, strText);
    if (at >= 0) combo->SetCurSel(at);
    if (combo == &m_priceType) OnPriceTypeChange();
    return;
  }
  if (CWnd* w = GetDlgItem(static_cast<int>(nId))) w->SetWindowText(strText);
  if (nId == kIdContract) RefreshQuote();
}

void CTradeBarFutOpt::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  pOrder->TSID = m_strServiceId;
  pOrder->AccDeal = GetFieldText(kIdAccount);
  pOrder->AccUI = pOrder->AccDeal;
  CString contract = GetFieldText(kIdContract);
  contract.MakeUpper();
  // "FIRST/SECOND" is a two-leg order: the side is the first leg's, the second leg takes the
  // other side (a spread buys one month and sells the other).
  CString second;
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
  pOrder->DealType = second.IsEmpty() ? (options ? 2 : 1) : (options ? 3 : 6);
  pOrder->BS = m_buy.GetCheck() == BST_CHECKED ? 'B' : m_sell.GetCheck() == BST_CHECKED ? 'S' : 0;
  pOrder->QtyAry[5] = second.IsEmpty() ? 0 : pOrder->BS == 'B' ? 'S' : pOrder->BS == 'S' ? 'B' : 0;
  pOrder->TT = 0;
  pOrder->OT = 0;
  pOrder->PT = m_priceType.GetCurSel() == 1 ? 4 : 0;
  pOrder->Price = pOrder->PT == 4 ? 0 : ParseOrderPrice(GetFieldText(kIdPrice));
  pOrder->Vol = ParseOrderCount(GetFieldText(kIdQuantity));
  const int offset = m_offset.GetCurSel();
  pOrder->Offset = kOffsets[offset >= 0 && offset < 3 ? offset : 0];
  const int cond = m_cond.GetCurSel();
  pOrder->Cond = cond == 1 ? 'I' : cond == 2 ? 'F' : 'R';
}

BOOL CTradeBarFutOpt::LoadOrder(int, const COrder* pOrder) {
  if (pOrder == nullptr || m_contract.GetSafeHwnd() == nullptr) return FALSE;
  if (!pOrder->AccDeal.IsEmpty()) SetFieldText(kIdAccount, pOrder->AccDeal);
  if (pOrder->BS == 'B' || pOrder->BS == 'S') SetSide(pOrder->BS);
  m_product.SetCurSel(pOrder->DealType == 2 || pOrder->DealType == 3 ? 1 : 0);
  m_priceType.SetCurSel(pOrder->PT == 4 ? 1 : 0);
  OnPriceTypeChange();
  for (int i = 0; i < 3; ++i)
    if (kOffsets[i] == pOrder->Offset) m_offset.SetCurSel(i);
  m_cond.SetCurSel(pOrder->Cond == 'I' ? 1 : pOrder->Cond == 'F' ? 2 : 0);
  if (pOrder->PT != 4 && pOrder->Price > 0) m_price.SetWindowText(FormatOrderPrice(pOrder->Price));
  if (!pOrder->ProdID.IsEmpty())
    SetFieldText(kIdContract, pOrder->ProdID2.IsEmpty() ? pOrder->ProdID : pOrder->ProdID + "/" + pOrder->ProdID2);
  if (pOrder->Vol > 0) {
    CString q;
    q.Format("%d", pOrder->Vol);
    m_quantity.SetWindowText(q);
  }
  SetStatus("");
  return TRUE;
}

void CTradeBarFutOpt::RefreshQuote() {
  m_strQuote.Empty();
  CString contract = GetFieldText(kIdContract);
  contract.MakeUpper();
  const CString quoteId = FutOptQuoteId(contract);
  CStockMgr2* stocks = StockMgr();
  CStockKey* key = stocks != nullptr && !quoteId.IsEmpty() ? stocks->AddPoolStockKey(quoteId, 0) : nullptr;
  OrderPriceLimits limits;
  if (key != nullptr && ReadOrderPriceLimits(key, FALSE, &limits)) {
    m_strQuote.Format(OrderEntryString(kStrQuoteLine), FormatOrderPrice(limits.dReference).GetString(),
                      FormatOrderPrice(limits.dUp).GetString(), FormatOrderPrice(limits.dDown).GetString());
    if (contract.Left(3) == "TXO" && m_product.GetCurSel() != 1) m_product.SetCurSel(1);
    if (contract.Left(3) != "TXO" && m_product.GetCurSel() != 0) m_product.SetCurSel(0);
    if (GetFieldText(kIdPrice).IsEmpty() && limits.dReference > 0 && m_priceType.GetCurSel() == 0)
      m_price.SetWindowText(FormatOrderPrice(limits.dReference));
  }
  if (key != nullptr) stocks->DelPoolStockKey(quoteId);
  if (m_quote.GetSafeHwnd() != nullptr) m_quote.SetWindowText(m_strQuote);
}
