/*
 * Gives the order forms their shared working: making and flowing the child windows, moving text in
 * and out of fields, listing the service's accounts and sending the order. A derived form supplies
 * the field table, the layout and the order's own fields; SetTradeService then fills the account
 * list and lets the send button work. Send has the derived form build an order and passes it up to
 * the bar's owner. The price field is guarded by two pieces of state, m_strPricedSymbol and the
 * edit's modify flag, which decide whether a new reference may replace what it shows.
 */
#include "miratholm/trade/orderentry/CTradeBarForm.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

IMPLEMENT_DYNAMIC(CTradeBarForm, CWnd)

BEGIN_MESSAGE_MAP(CTradeBarForm, CWnd)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_MESSAGE(CTradeBarForm::kMsgSelectPrice, OnSelectPrice)
END_MESSAGE_MAP()

BOOL CTradeBarForm::PreTranslateMessage(MSG* pMsg) {
  // Tab and Shift+Tab go from field to field in the form's order, as in a dialog.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetSafeHwnd() != nullptr &&
      ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0 && ::IsChild(m_hWnd, pMsg->hwnd))
    return ::IsDialogMessageA(m_hWnd, pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CTradeBarForm::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Landing in the price field (by Tab or a click) with the form's price in it: what the user
  // types replaces it. The click places the caret after this notice, so the selection follows it.
  if (HIWORD(wParam) == EN_SETFOCUS && m_price.GetSafeHwnd() != nullptr &&
      reinterpret_cast<HWND>(lParam) == m_price.GetSafeHwnd() && !m_price.GetModify())
    PostMessage(kMsgSelectPrice);
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT CTradeBarForm::OnSelectPrice(WPARAM, LPARAM) {
  // Checked again because the message was posted: by now the focus may have moved on or a first
  // key may have been typed, and selecting then would let the next key wipe it. SetWindowText
  // clears the modify flag, so a price the form filled in still counts as unmodified.
  if (m_price.GetSafeHwnd() != nullptr && ::GetFocus() == m_price.GetSafeHwnd() && !m_price.GetModify())
    m_price.SetSel(0, -1);
  return 0;
}

BOOL CTradeBarForm::CreateFormWindow(CWnd* pParent, const CRect& rc) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, rc, pParent, 0);
}

// Reaches only the children that exist when it runs, so it must come after the last field and
// label is made.
void CTradeBarForm::UseDialogFont() {
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)))
    for (HWND h = ::GetWindow(GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
      ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
}

// The labels array must hold at least as many elements as labelTexts, since the pointer just steps
// along it. On a failure the windows already made stay until the form's own window goes.
BOOL CTradeBarForm::CreateFields(CWnd* pParent, const CRect& rc, std::initializer_list<Field> fields, CStatic* labels,
                                 std::initializer_list<UINT> labelTexts) {
  if (!CreateFormWindow(pParent, rc)) return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const CRect r(0, 0, 10, 10);
  for (const Field& f : fields) {
    const CString text = f.text != 0 ? OrderEntryString(f.text) : CString();
    BOOL ok = FALSE;
    switch (f.kind) {
      case Field::kCombo:
        ok = static_cast<CComboBox*>(f.wnd)->Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | f.style, CRect(0, 0, 10, f.height), this, f.id);
        break;
      case Field::kEdit:
        ok = static_cast<CEdit*>(f.wnd)->Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | f.style, r, this, f.id);
        break;
      case Field::kButton:
        ok = static_cast<CButton*>(f.wnd)->Create(text, child | f.style, r, this, f.id);
        break;
      case Field::kText:
        ok = static_cast<CStatic*>(f.wnd)->Create(text, child | f.style, r, this, f.id);
        break;
    }
    if (!ok) return FALSE;
  }
  for (UINT id : labelTexts)
    if (!(labels++)->Create(OrderEntryString(id), child | SS_RIGHT, r, this, 0xFFFF)) return FALSE;
  UseDialogFont();
  return TRUE;
}

void CTradeBarForm::LayoutFields(int cx, std::initializer_list<Slot> slots) {
  // The first WM_SIZE arrives while the form's window is being made, before it has any fields to
  // move. The form's Create therefore has to lay out once itself.
  if (m_send.GetSafeHwnd() == nullptr) return;
  FieldFlow flow(cx);
  for (const Slot& s : slots) flow.Place(*s.wnd, s.width, s.height, s.keepWith);
  flow.PlaceLines(m_quote, m_status);
}

void CTradeBarForm::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx);
}

CString CTradeBarForm::GetFieldText(UINT nId) const {
  CString s;
  if (const CComboBox* combo = Combo(nId)) {
    if (combo->GetSafeHwnd() != nullptr && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), s);
    return s;
  }
  if (const CWnd* w = GetDlgItem(static_cast<int>(nId))) w->GetWindowText(s);
  s.Trim();
  return s;
}

// A text the combo does not list leaves its selection alone, but OnFieldSet still runs. It is
// needed because SetCurSel sends the parent no CBN_SELCHANGE.
void CTradeBarForm::SetFieldText(UINT nId, const CString& strText) {
  if (CComboBox* combo = Combo(nId)) {
    const int at = combo->FindStringExact(-1, strText);
    if (at >= 0) combo->SetCurSel(at);
  } else if (CWnd* w = GetDlgItem(static_cast<int>(nId))) {
    w->SetWindowText(strText);
  }
  OnFieldSet(nId);
}

// An account that is empty or not in the list, or a side other than 'B' or 'S', leaves the form's
// present choice standing.
void CTradeBarForm::LoadAccountAndSide(const COrder* pOrder) {
  if (const int at = pOrder->AccDeal.IsEmpty() ? -1 : m_account.FindStringExact(-1, pOrder->AccDeal); at >= 0) m_account.SetCurSel(at);
  if (pOrder->BS == 'B' || pOrder->BS == 'S') SetSide(pOrder->BS);
}

void CTradeBarForm::BuildAccountAndSide(COrder* pOrder) const {
  pOrder->TSID = m_strServiceId;
  pOrder->AccDeal = SelectedAccount();
  pOrder->BS = m_buy.GetCheck() == BST_CHECKED ? 'B' : m_sell.GetCheck() == BST_CHECKED ? 'S' : 0;
}

void CTradeBarForm::ShowQuantity(int nCount) {
  if (nCount <= 0) return;
  CString q;
  q.Format("%d", nCount);
  m_quantity.SetWindowText(q);
}

CString CTradeBarForm::PriceLimitsLine(const OrderPriceLimits& limits) {
  CString line;
  line.Format(OrderEntryString(kStrQuoteLine), FormatOrderPrice(limits.dReference).GetString(), FormatOrderPrice(limits.dUp).GetString(),
              FormatOrderPrice(limits.dDown).GetString());
  return line;
}

BOOL CTradeBarForm::LoadOrderWithQuoteFlag(const COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  // GetOrderQuoteFlag takes a pointer it may write through, so the caller's order is kept out of
  // it. The flag stays 0 unless it is set there.
  COrder copy = *pOrder;
  int flag = 0;
  GetOrderQuoteFlag(&copy, DealMgr(), &flag);
  return LoadOrder(flag, &copy);
}

BOOL CTradeBarForm::TakeCurrentPrice(CStockKey* pKey, const CString& strSymbol) {
  const double price = ReadCurrentPrice(pKey);
  if (price <= 0 || m_price.GetSafeHwnd() == nullptr) return FALSE;
  m_price.SetWindowText(FormatOrderPrice(price));
  // Recording the symbol makes a later OfferPrice for the same symbol keep this price instead of
  // putting the reference over it.
  m_strPricedSymbol = strSymbol;
  return TRUE;
}

void CTradeBarForm::OfferPrice(const CString& strSymbol, const CString& strPrice) {
  if (m_price.GetSafeHwnd() == nullptr || strPrice.IsEmpty()) return;
  CString shown;
  m_price.GetWindowText(shown);
  shown.Trim();
  // With no symbol recorded yet this is false, so a price typed before the first symbol survives.
  // Once the field is priced for A, an offer for A keeps it and an offer for B replaces it.
  const bool another = !m_strPricedSymbol.IsEmpty() && strSymbol.CompareNoCase(m_strPricedSymbol) != 0;
  const bool focused = ::GetFocus() == m_price.GetSafeHwnd();
  m_strPricedSymbol = strSymbol;
  // Another symbol takes its own reference (the last one's price is no price of it); for the
  // same symbol a price that stands is kept, and one the user has started typing is never
  // filled in or added to.
  if (!another && (!shown.IsEmpty() || m_price.GetModify())) return;
  m_price.SetWindowText(strPrice);
  // Filled as the user lands in the field: what they type next replaces it.
  if (focused) PostMessage(kMsgSelectPrice);
}

void CTradeBarForm::ShowQuote() {
  if (m_quote.GetSafeHwnd() != nullptr) m_quote.SetWindowText(m_strQuote);
}

void CTradeBarForm::FieldFlow::Place(CWnd& w, int width, int height, int keepWith) {
  const int need = width + (keepWith > 0 ? kGap + keepWith : 0);
  // For a form 300 wide, a field of 48 at x 266 would end at 314, past the limit of 296, so it
  // goes to x 4 one row (26) lower. The test on m_x keeps a field wider than the form from leaving
  // an empty row above it.
  if (m_x > kGap && m_x + need > m_cx - kGap) {
    m_x = kGap;
    m_y += kRow + kGap;
  }
  w.MoveWindow(m_x, m_y, width, height);
  m_x += width + kGap;
}

void CTradeBarForm::FieldFlow::PlaceLines(CWnd& quote, CWnd& status) {
  const int y = m_y + kRow + kGap;
  quote.MoveWindow(kGap, y + 2, std::max(10, m_cx / 2 - kGap), kRow - 4);
  status.MoveWindow(m_cx / 2, y + 2, std::max(10, m_cx / 2 - kGap), kRow - 4);
}

CString CTradeBarForm::SelectedAccount() const {
  CString s;
  if (m_account.GetSafeHwnd() != nullptr && m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), s);
  return s;
}

void CTradeBarForm::SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int) {
  m_strServiceId = pszServiceId != nullptr ? pszServiceId : "";
  m_bConnected = bConnected;
  if (m_account.GetSafeHwnd() == nullptr) return;
  // Read before ResetContent, which drops the selection. If the new list still has the account it
  // is selected again, otherwise the first one is.
  const CString current = SelectedAccount();
  m_account.ResetContent();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = bConnected && deal != nullptr ? deal->GetTSObject(m_strServiceId) : nullptr;
  if (ts != nullptr) {
    for (int i = 0; i < ts->GetAccCount(); ++i) {
      YorvP_ACCOUNT_INFO a{};
      if (ts->GetAccount(i, &a) && ListsAccountType(a.Type)) m_account.AddString(a.TradeID);
      std::memset(&a, 0, sizeof a);  // the record holds the password
    }
    // Gives back the object GetTSObject handed out, once the accounts have been copied into the
    // list.
    ts->Release();
  }
  const int keep = current.IsEmpty() ? -1 : m_account.FindStringExact(-1, current);
  if (m_account.GetCount() > 0) m_account.SetCurSel(keep >= 0 ? keep : 0);
  m_send.EnableWindow(bConnected);
  SetStatus(bConnected ? CString() : OrderEntryString(kStrNotConnectedOrder));
}

// The fill does not paint over the fields because the form's window has WS_CLIPCHILDREN. TRUE
// tells Windows that the background is done.
BOOL CTradeBarForm::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// Both buttons are set because SetCheck, unlike a user's click, does not clear the other radio
// button of the group. Any other value clears both, and the order is then built with side 0.
void CTradeBarForm::SetSide(int nSide) {
  if (m_buy.GetSafeHwnd() == nullptr) return;
  m_buy.SetCheck(nSide == 'B' ? BST_CHECKED : BST_UNCHECKED);
  m_sell.SetCheck(nSide == 'S' ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CTradeBarForm::Send() {
  if (!m_bConnected) {
    SetStatus(OrderEntryString(kStrNotConnectedOrder));
    return FALSE;
  }
  COrder order;
  BuildOrder(&order);
  // The form's parent is the bar and the bar's parent is the owner that handles the message.
  CWnd* owner = GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
  if (owner == nullptr) return FALSE;
  // SendMessage returns only after the owner has handled the order, so a local one will do; the
  // pointer is no good to the owner afterwards. On 0 the status line is left as it stands.
  const BOOL sent = owner->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(kTradeBarSendOrder), reinterpret_cast<LPARAM>(&order)) != 0;
  if (sent) {
    // A multi-row view keeps the order as a row: no order number yet.
    CString text;
    if (order.OrderNo.IsEmpty()) text = OrderEntryString(kStrOrderAdded);
    else text.Format(OrderEntryString(kStrOrderSent), order.OrderNo.GetString());
    SetStatus(text);
  }
  return sent;
}

void CTradeBarForm::SetStatus(const CString& strText) {
  m_strStatus = strText;
  if (m_status.GetSafeHwnd() != nullptr) m_status.SetWindowText(strText);
}
