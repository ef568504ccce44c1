/*
 * Runs the order-entry bar: a child window that hosts a stock, a futures and a Hong Kong form and
 * shows the one for the current trade kind. ChangeTrade creates a form the first time its kind is
 * chosen and hides the others, so a hidden form keeps what was typed. The stock form turns its
 * fields into a COrder in BuildOrder and fills them from one in LoadOrder; combo positions, not
 * captions, carry the meaning between the two. Quotes are borrowed from the stock manager's pool
 * and given back by the id that found them. Quantities are typed in lots or shares, but orders
 * carry shares.
 */
#include "miratholm/trade/orderentry/CTradeBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CStockHoldingDlg.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPPropExchange.h"

IMPLEMENT_DYNAMIC(CTradeBarStock, CTradeBarForm)
IMPLEMENT_DYNAMIC(CTradeBar, CWnd)
IMPLEMENT_DYNCREATE(CTradeBarLayout, CObject)

CString OrderEntryString(UINT nId) {
  // An id without a string resource yields an empty text, since the string starts empty and a
  // failed load is not reported.
  CString s;
  s.LoadString(nId);
  return s;
}

namespace {

double ParsePrice(const CString& text) { return ParseOrderPrice(text); }
int ParseCount(const CString& text) { return ParseOrderCount(text); }

// The length of a Taiwan market's suffix (".TW", ".TWO") at the end of a symbol; 0 without one.
int TaiwanSuffixLength(const CString& symbol) {
  // "2330.TW" has its dot at 4 and length 7, so the result is 3. A text that starts with the dot
  // has no code before it and counts as having no suffix.
  const int dot = symbol.ReverseFind('.');
  if (dot <= 0) return 0;
  const CString market = symbol.Mid(dot + 1);
  return market.CompareNoCase("TW") == 0 || market.CompareNoCase("TWO") == 0 ? symbol.GetLength() - dot : 0;
}

// The quote id of a trade symbol: as given when it has its market, else the listed market's.
// A symbol of another market has no quote in the stock form.
CStockKey* PoolKeyFor(const CString& symbol, CString* pQuoteId) {
  // A key that is returned has been added to the pool, so the caller must pass *pQuoteId to
  // DelPoolStockKey when done. The id is written only on success and may differ from the symbol
  // typed: "5483" is tried as "5483.TW", then as "5483.TWO".
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || symbol.IsEmpty()) return nullptr;
  if (symbol.Find('.') >= 0 && TaiwanSuffixLength(symbol) == 0) return nullptr;
  const CString ids[2] = {symbol.Find('.') >= 0 ? symbol : symbol + ".TW", symbol + ".TWO"};
  for (const CString& id : ids) {
    if (CStockKey* key = stocks->AddPoolStockKey(id, 0)) {
      *pQuoteId = id;
      return key;
    }
    // A symbol that names its market is tried once as given; the second id would carry two
    // suffixes.
    if (symbol.Find('.') >= 0) break;
  }
  return nullptr;
}

// Shares in one lot: the product's own size, else the service's general unit, else 1000. The
// result is above 0 in each case, which LoadOrder relies on when it divides by it.
int LotShares(const CString& symbol) {
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(symbol) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  return lot > 0 ? lot : 1000;
}

}  // namespace

// "575", "12.35": a number of digits with at most one dot; -1 for any other text, so the
// check names the price as missing instead of reading a part of it.
double ParseOrderPrice(const CString& text) {
  // The result -1 marks unusable text and stays apart from 0, the price BuildOrder gives a market
  // order. A minus sign is refused like a letter, so no typed text can produce a negative price of
  // its own.
  if (text.IsEmpty() || text.GetLength() > 12) return -1;
  int dots = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '.') {
      if (++dots > 1) return -1;
    } else if (text[i] < '0' || text[i] > '9') {
      return -1;
    }
  }
  return std::atof(text.GetString());
}

// Digits only, at most six of them; -1 otherwise.
int ParseOrderCount(const CString& text) {
  // SpanIncluding returns the leading run of digits, which equals the whole text only if nothing
  // else is in it: "12a" gives "12" and is refused. Six digits at most keep the value within an
  // int.
  if (text.IsEmpty() || text.GetLength() > 6 || text.SpanIncluding("0123456789") != text) return -1;
  return std::atoi(text.GetString());
}

// ---- The stock form ----

BEGIN_MESSAGE_MAP(CTradeBarStock, CTradeBarForm)
ON_BN_CLICKED(CTradeBarStock::kIdSend, OnSend)
ON_BN_CLICKED(CTradeBarStock::kIdBuy, OnSide)
ON_BN_CLICKED(CTradeBarStock::kIdSell, OnSide)
ON_CBN_SELCHANGE(CTradeBarStock::kIdKind, OnKindChange)
ON_CBN_SELCHANGE(CTradeBarStock::kIdPriceType, OnPriceTypeChange)
ON_EN_KILLFOCUS(CTradeBarStock::kIdSymbol, OnSymbolKillFocus)
ON_BN_CLICKED(CTradeBarStock::kIdHoldings, OnHoldings)
END_MESSAGE_MAP()

CTradeBarStock::CTradeBarStock() = default;

// The picker window is opened from this form, so it is closed before the form's members go away.
CTradeBarStock::~CTradeBarStock() { ClosePicker(m_picker); }

CStockHoldingDlg* CTradeBarStock::OpenHoldings() { return OpenPicker(m_picker); }

BOOL CTradeBarStock::Create(CWnd* pParent, const CRect& rc) {
  using F = Field;
  if (!CreateFields(pParent, rc,
                    {{F::kCombo, &m_account, kIdAccount, WS_VSCROLL, 0, 160},
                     {F::kButton, &m_buy, kIdBuy, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, kStrBuySide},
                     {F::kButton, &m_sell, kIdSell, BS_AUTORADIOBUTTON, kStrSellSide},
                     {F::kCombo, &m_kind, kIdKind},
                     {F::kCombo, &m_credit, kIdCredit},
                     {F::kEdit, &m_symbol, kIdSymbol},
                     {F::kCombo, &m_priceType, kIdPriceType},
                     {F::kEdit, &m_price, kIdPrice},
                     {F::kEdit, &m_quantity, kIdQuantity, ES_NUMBER},
                     {F::kText, &m_unit, kIdUnit, SS_LEFT, kStrLots},
                     {F::kCombo, &m_cond, kIdCond},
                     {F::kButton, &m_send, kIdSend, WS_TABSTOP | BS_PUSHBUTTON, kStrSendButton},
                     {F::kButton, &m_holdings, kIdHoldings, WS_TABSTOP | BS_PUSHBUTTON, kStrHoldingButton},
                     {F::kText, &m_quote, kIdQuote, SS_LEFT},
                     {F::kText, &m_status, kIdStatus, SS_LEFT}},
                    m_labels, {kStrFieldAccount, kStrFieldKind, kStrFieldSymbol, kStrFieldPrice, kStrFieldQuantity, kStrFieldCond}))
    return FALSE;
  // The order of these entries is a contract: BuildOrder and LoadOrder map positions 0, 1 and 2 to
  // trade types 0, 1 and 9, and RefreshQuote takes position 1 as odd lots.
  m_kind.AddString(OrderEntryString(kStrBoardLot));
  m_kind.AddString(OrderEntryString(kStrOddLot));
  m_kind.AddString(OrderEntryString(kStrEmergingKind));
  m_kind.SetCurSel(0);
  // Cash, margin and short orders: the service's order types 0, 3 and 4.
  for (UINT id : {kStrOTFirst + 0u, kStrOTFirst + 3u, kStrOTFirst + 4u}) m_credit.AddString(OrderEntryString(id));
  m_credit.SetCurSel(0);
  m_priceType.AddString(OrderEntryString(kStrLimitPrice));
  m_priceType.AddString(OrderEntryString(kStrMarketPrice));
  m_priceType.SetCurSel(0);
  // Positions matter here too: BuildOrder turns 1 into 'I', 2 into 'F' and anything else, even no
  // selection, into 'R'.
  for (const char* c : {"ROD", "IOC", "FOK"}) m_cond.AddString(c);
  m_cond.SetCurSel(0);
  // The same lengths that ParseOrderPrice and ParseOrderCount accept, 12 and 6; raising one here
  // without the other would let the user type a value that is then refused.
  m_symbol.SetLimitText(12);
  m_price.SetLimitText(12);
  m_quantity.SetLimitText(6);
  m_quantity.SetWindowText("1");
  SetSide('B');
  m_send.EnableWindow(FALSE);
  Layout(rc.Width());
  return TRUE;
}

// The label numbers follow the caption list given to CreateFields, so a caption inserted there
// shifts the numbers used here.
void CTradeBarStock::Layout(int cx) {
  // A label keeps its field (the width that follows it) on its own row.
  LayoutFields(cx, {{&m_labels[0], 28, kLabelHeight, 110},
                    {&m_account, 110, 160},
                    {&m_buy, 48},
                    {&m_sell, 48},
                    {&m_labels[1], 40, kLabelHeight, 60},
                    {&m_kind, 60, 100},
                    {&m_credit, 56, 100},
                    {&m_labels[2], 28, kLabelHeight, 70},
                    {&m_symbol, 70},
                    {&m_labels[3], 28, kLabelHeight, 52},
                    {&m_priceType, 52, 100},
                    {&m_price, 64},
                    {&m_labels[4], 28, kLabelHeight, 48},
                    {&m_quantity, 48},
                    {&m_unit, 20, kLabelHeight},
                    {&m_labels[5], 28, kLabelHeight, 52},
                    {&m_cond, 52, 100},
                    {&m_send, 56},
                    {&m_holdings, 56}});
}

// The two sides are auto radio buttons, so Windows moves the check mark itself and a click needs
// no further work.
void CTradeBarStock::OnSide() {}

void CTradeBarStock::SetCreditType(int nOT) {
  // The form orders margin as 3 and short as 4; the account views name a margin or short holding
  // with the record kinds 5 and 6, and an order loaded from one keeps its credit kind.
  if (m_credit.GetSafeHwnd() != nullptr) m_credit.SetCurSel(nOT == 3 || nOT == 5 ? 1 : nOT == 4 || nOT == 6 ? 2 : 0);
}

// Type 1 preselects margin and any other type cash; the user can still change the credit box
// afterwards.
void CTradeBarStock::SetTradeType(int nType) {
  m_nTradeType = nType;
  SetCreditType(nType == 1 ? 3 : 0);
}

// Rebuilds the credit captions in the wording of nMode. The loop must keep the order 0, 3, 4, as
// GetCreditType and SetCreditType work by position. Emptying the box loses the selection, so it is
// saved first and put back, with cash when there was none.
void CTradeBarStock::SetCreditMode(int nMode, int) {
  m_nCreditMode = nMode;
  if (m_credit.GetSafeHwnd() == nullptr) return;
  const int sel = m_credit.GetCurSel();
  m_credit.ResetContent();
  for (int ot : {0, 3, 4}) {
    COrder o;
    o.OT = ot;
    m_credit.AddString(o.FormatOTString(nMode, FALSE, FALSE));
  }
  m_credit.SetCurSel(sel >= 0 ? sel : 0);
}

// The reverse of SetCreditType for 0, 3 and 4. Record kinds 5 and 6 come back as 3 and 4, so an
// order built from a loaded holding carries the order type. Without a window the answer is cash.
int CTradeBarStock::GetCreditType() const {
  const int sel = m_credit.GetSafeHwnd() != nullptr ? m_credit.GetCurSel() : 0;
  return sel == 1 ? 3 : sel == 2 ? 4 : 0;
}

void CTradeBarStock::OnKindChange() {
  // Board lots are counted in lots, odd lots and the emerging board in shares.
  m_unit.SetWindowText(OrderEntryString(m_kind.GetCurSel() >= 1 ? kStrShareUnit : kStrLots));
  // The price limits are read differently for odd lots, so the quote line must be taken again for
  // the new kind.
  RefreshQuote();
}

// A market order has no price of its own: the field is greyed but keeps its text, which returns to
// use when the limit type is chosen again.
void CTradeBarStock::OnPriceTypeChange() { m_price.EnableWindow(m_priceType.GetCurSel() != 1); }

// Ids without an entry here, the credit box among them, give null, so a caller has to check the
// result.
CComboBox* CTradeBarStock::Combo(UINT nId) const {
  const CComboBox* c = nId == kIdAccount ? &m_account : nId == kIdKind ? &m_kind : nId == kIdPriceType ? &m_priceType
                       : nId == kIdCond ? &m_cond : nullptr;
  return const_cast<CComboBox*>(c);
}

// Selecting a combo entry or setting a text from code raises neither CBN_SELCHANGE nor a loss of
// focus, so the work those would trigger is done here.
void CTradeBarStock::OnFieldSet(UINT nId) {
  if (nId == kIdKind) OnKindChange();
  if (nId == kIdPriceType) OnPriceTypeChange();
  if (nId == kIdSymbol) RefreshQuote();
}

// Copies the fields into the order without judging them; bad input travels on as -1 for the check.
// With a lot of 1000, a count of 2 becomes Vol 2000 for board lots but stays 2 for odd lots and
// the emerging board.
void CTradeBarStock::BuildOrder(COrder* pOrder) const {
  if (pOrder == nullptr) return;
  BuildAccountAndSide(pOrder);
  CString symbol = GetFieldText(kIdSymbol);
  // The trade service names a stock without its market suffix. Another market's suffix stays,
  // so the check refuses the symbol instead of ordering a Taiwan stock of the same code.
  if (const int suffix = TaiwanSuffixLength(symbol); suffix > 0) symbol = symbol.Left(symbol.GetLength() - suffix);
  pOrder->ProdID = symbol;
  pOrder->DealType = 0;
  pOrder->OT = GetCreditType();
  // The kinds are the service's trade types 0 (board lots), 1 (odd lots) and 9 (emerging board).
  pOrder->TT = m_kind.GetCurSel() == 1 ? 1 : m_kind.GetCurSel() == 2 ? 9 : 0;
  pOrder->PT = m_priceType.GetCurSel() == 1 ? 4 : 0;
  // The greyed field may still hold an old price, so a market order takes 0 instead of reading it.
  pOrder->Price = pOrder->PT == 4 ? 0 : ParsePrice(GetFieldText(kIdPrice));
  const int count = ParseCount(GetFieldText(kIdQuantity));
  // The form counts board lots in lots, odd lots in shares; the order carries shares. A count
  // that is not a number stays below 0, which the check refuses.
  pOrder->Vol = count < 0 ? -1 : (pOrder->TT != 0 ? count : count * LotShares(symbol));
  const int cond = m_cond.GetCurSel();
  pOrder->Cond = cond == 1 ? 'I' : cond == 2 ? 'F' : 'R';
}

// Fills the form from an order such as the holding picker hands over. The kind goes in first
// because OnKindChange sets the unit and refreshes the quote, which may offer a price; the order's
// own price is written later and so wins. Values the order lacks (no symbol, no price, Vol 0)
// leave their fields alone.
BOOL CTradeBarStock::LoadOrder(int nMode, const COrder* pOrder) {
  if (pOrder == nullptr || m_symbol.GetSafeHwnd() == nullptr) return FALSE;
  LoadAccountAndSide(pOrder);
  m_kind.SetCurSel(pOrder->TT == 1 ? 1 : pOrder->TT == 9 ? 2 : 0);
  OnKindChange();
  SetCreditType(pOrder->OT);
  // A market-price order selects the market price; a priced one the limit.
  if (pOrder->PT == 4 || pOrder->Price > 0) {
    m_priceType.SetCurSel(pOrder->PT == 4 ? 1 : 0);
    OnPriceTypeChange();
  }
  if (!pOrder->ProdID.IsEmpty()) SetFieldText(kIdSymbol, pOrder->ProdID);
  if (pOrder->Price > 0) {
    m_price.SetWindowText(FormatOrderPrice(pOrder->Price));
    // Notes which symbol the price belongs to, read back from the field so that it matches what
    // the form now holds.
    m_strPricedSymbol = GetFieldText(kIdSymbol);
  } else if (nMode == 1 && pOrder->PT != 4) {
    // Mode 1 without a price, as when the picker found no quote value, takes the current price for
    // a limit order.
    const CString symbol = GetFieldText(kIdSymbol);
    CString quoteId;
    if (CStockKey* key = PoolKeyFor(symbol, &quoteId)) {
      TakeCurrentPrice(key, symbol);
      // The manager needs no null test here: PoolKeyFor returns a key only when there is one.
      StockMgr()->DelPoolStockKey(quoteId);
    }
  }
  // With a lot of 1000, a board-lot order of 3000 shares shows 3, and the figure is never below 1.
  // Odd-lot and emerging-board orders show their shares unchanged.
  if (pOrder->Vol > 0) ShowQuantity(pOrder->TT == 1 || pOrder->TT == 9 ? pOrder->Vol : std::max(1, pOrder->Vol / LotShares(pOrder->ProdID)));
  SetStatus("");
  return TRUE;
}

// The old line is cleared first, so a symbol without a quote shows an empty line and not the
// previous symbol's limits.
void CTradeBarStock::RefreshQuote() {
  m_strQuote.Empty();
  CString symbol = GetFieldText(kIdSymbol);
  CString quoteId;
  CStockKey* key = PoolKeyFor(symbol, &quoteId);
  OrderPriceLimits limits;
  if (key != nullptr && ReadOrderPriceLimits(key, m_kind.GetCurSel() == 1, &limits)) {
    m_strQuote = PriceLimitsLine(limits);
    // A limit order's price starts at the reference.
    if (limits.dReference > 0) OfferPrice(symbol, FormatOrderPrice(limits.dReference));
  }
  // Runs whether or not the limits could be read, so that each key added to the pool is also taken
  // out.
  if (key != nullptr && StockMgr() != nullptr) StockMgr()->DelPoolStockKey(quoteId);
  ShowQuote();
}

// ---- The bar ----

BEGIN_MESSAGE_MAP(CTradeBar, CWnd)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTradeBar::~CTradeBar() {
  // The window must go while the forms and the layout handler still exist; by the time the base
  // destructor runs, these members are already destroyed.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CTradeBar::TradeBarCreate(CWnd* pParent) {
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return FALSE;
  CRect rc;
  pParent->GetClientRect(&rc);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, std::max<int>(rc.Width(), 600), kTradeBarHeight),
                pParent, 0))
    return FALSE;
  if (!m_pCommandBars) m_pCommandBars = std::make_unique<CXTPCommandBars>();
  m_pCommandBars->SetSite(this);
  // A kind chosen before the window existed was only remembered; this call creates and shows its
  // form.
  ChangeTrade(m_nTrade, FALSE);
  return TRUE;
}

void CTradeBar::DoPropExchange(CXTPPropExchange* pPX) {
  if (pPX == nullptr) return;
  int kind = m_nTrade;
  // The current kind is also the default, so settings without a "Trade" entry leave the bar as it
  // is.
  PX_Int(pPX, "Trade", kind, m_nTrade);
  if (pPX->IsLoading() && kind != m_nTrade) ChangeTrade(kind, FALSE);
}

void CTradeBar::SetupMarketInfo(CDealMgr* pDeal, const CString& strKey) {
  m_strMarketKey = strKey;
  // The service object comes with a reference that is released below, once its accounts have been
  // looked at.
  ITSObject* ts = pDeal != nullptr && !strKey.IsEmpty() ? pDeal->GetTSObject(strKey) : nullptr;
  m_hk.SetForeignMarket(ServiceHasForeignAccount(ts));
  if (ts != nullptr) ts->Release();
}

// Takes ownership of the handler and drops the former one. Null is allowed: the forms then go back
// to filling the whole bar.
void CTradeBar::SetLayoutHandler(CTradeBarLayout* pHandler, const CString& strKey) {
  m_pLayout.reset(pHandler);
  if (pHandler != nullptr) pHandler->Attach(this, strKey);
  if (GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  LayoutForms(rc.Width(), rc.Height());
}

void CTradeBar::LayoutForms(int cx, int cy) {
  for (CWnd* form : {static_cast<CWnd*>(&m_stock), static_cast<CWnd*>(&m_futOpt), static_cast<CWnd*>(&m_hk)}) {
    // Forms are created on demand, so some may have no window yet. Hidden ones are sized as well
    // and fit when they are shown again.
    if (form->GetSafeHwnd() == nullptr) continue;
    if (m_pLayout)
      m_pLayout->LayoutForm(form, cx, cy);
    else
      form->MoveWindow(0, 0, cx, cy);
  }
}

// Kinds 0, 1 and 6 have a form; any other number hides them all. Going from 0 to 6 creates the
// Hong Kong form if needed, hides the stock form and posts the notice, which is handled only after
// this call has returned.
void CTradeBar::ChangeTrade(int nKind, BOOL) {
  const bool changed = m_nTrade != nKind;
  m_nTrade = nKind;
  if (GetSafeHwnd() == nullptr) return;
  // The frame's trade panes hear of the new trade kind (the pane hosting this bar reports it).
  if (changed)
    if (CWnd* frame = GetTopLevelParent(); frame != nullptr && frame != this)
      frame->PostMessage(0x537, static_cast<WPARAM>(-4), reinterpret_cast<LPARAM>(this));
  CRect rc;
  GetClientRect(&rc);
  if (nKind == 0 && m_stock.GetSafeHwnd() == nullptr) m_stock.Create(this, rc);
  if (nKind == 1 && m_futOpt.GetSafeHwnd() == nullptr) m_futOpt.Create(this, rc);
  if (nKind == 6 && m_hk.GetSafeHwnd() == nullptr) m_hk.Create(this, rc);
  if (m_pLayout) LayoutForms(rc.Width(), rc.Height());
  if (m_stock.GetSafeHwnd() != nullptr) m_stock.ShowWindow(nKind == 0 ? SW_SHOW : SW_HIDE);
  if (m_futOpt.GetSafeHwnd() != nullptr) m_futOpt.ShowWindow(nKind == 1 ? SW_SHOW : SW_HIDE);
  if (m_hk.GetSafeHwnd() != nullptr) m_hk.ShowWindow(nKind == 6 ? SW_SHOW : SW_HIDE);
}

// Null unless kind 6 is current and its window exists, so the holding picker calls ChangeTrade(6)
// first and still tests the result.
CTradeBarHK* CTradeBar::GetActiveHKDlg() const {
  if (GetSafeHwnd() == nullptr || m_nTrade != 6 || m_hk.GetSafeHwnd() == nullptr) return nullptr;
  return const_cast<CTradeBarHK*>(&m_hk);
}

CTradeBarStock* CTradeBar::GetActiveTradeDlg() const {
  if (GetSafeHwnd() == nullptr || m_nTrade != 0 || m_stock.GetSafeHwnd() == nullptr) return nullptr;
  return const_cast<CTradeBarStock*>(&m_stock);
}

CTradeBarFutOpt* CTradeBar::GetActiveFutOptDlg() const {
  if (GetSafeHwnd() == nullptr || m_nTrade != 1 || m_futOpt.GetSafeHwnd() == nullptr) return nullptr;
  return const_cast<CTradeBarFutOpt*>(&m_futOpt);
}

// At most one of the three getters can answer, as each asks for a different kind; null means that
// no form is active.
CTradeBarForm* CTradeBar::GetActiveForm() const {
  if (CTradeBarStock* stock = GetActiveTradeDlg()) return stock;
  if (CTradeBarHK* hk = GetActiveHKDlg()) return hk;
  return GetActiveFutOptDlg();
}

void CTradeBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutForms(cx, cy);
}

// TRUE tells Windows that the background is done, so the class brush is not used. WS_CLIPCHILDREN
// keeps this fill from painting over the forms.
BOOL CTradeBar::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}
