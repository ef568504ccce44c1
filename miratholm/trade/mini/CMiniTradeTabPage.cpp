/*
 * Hosts one order form per trade type on a tab strip and routes orders, symbols and service news
 * between those forms and the parent pane. m_forms owns the forms, while m_tabTypes gives the
 * trade type of each tab by index and must grow in step with the tab control. A symbol or an order
 * comes down through ShowSymbol, ShowOrderIfSupported and ShowOrder to SelectTradeType, which
 * brings the matching form up, and the order is then loaded into it. In the other direction the
 * forms send WM_TRADEBAR_MESSAGE codes, which OnFormMessage answers itself or passes on. Create
 * registers the window with the stock manager and OnDestroy takes it out again.
 */
#include "miratholm/trade/mini/CMiniTradeTabPage.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "platform/controls/commctrl.h"

IMPLEMENT_DYNAMIC(CMiniTradeTabPage, CWnd)

namespace {

constexpr UINT kStrTabCaption = 62640;  // + the trade type
constexpr UINT kMsgServiceNotice = 0x46e, kMsgRefresh = 0x605, kCmdPaneFocus = 6206;

// The active service and whether it is logged in.
BOOL ActiveService(CString* tsid) {
  // The id is filled in even when the service is not logged in. Without a deal manager *tsid stays
  // as the caller left it and the answer is FALSE.
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  *tsid = deal->GetActServiceTSID();
  int state = 0;
  // The object handed out is released here once its state is read. With no object the state stays
  // 0, which counts as not logged in.
  if (ITSObject* ts = deal->GetTSObject(*tsid)) {
    ts->GetState(&state);
    ts->Release();
  }
  return state == 2 || state == 3;
}

// The deal type of a symbol by its quote's symbol type and sub type: stocks 0, futures 1, a
// futures combination 6, options 2, emerging-board stocks 5, foreign stocks 4; -1 for others.
int DealTypeOfSymbol(int symbolType, int subType) {
  switch (symbolType) {
    case 1: return 0;
    case 6: return subType == 1 ? 6 : 1;
    case 9: return 2;
    case 12: return 5;
    case 16: return 4;
    default: return -1;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CMiniTradeTabPage, CWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnFormMessage)
  ON_MESSAGE(kMsgMiniTradeOwner, OnOwner)
  ON_MESSAGE(kMsgMiniTradeSymbol, OnSymbol)
  ON_MESSAGE(kMsgServiceNotice, OnServiceNotice)
  ON_MESSAGE(0x57c, OnIgnored)
  ON_MESSAGE(kMsgMiniTradeTabClick, OnIgnored)
END_MESSAGE_MAP()

CMiniTradeTabPage::CMiniTradeTabPage(int nInitialType) : m_nInitialType(nInitialType) {}

CMiniTradeTabPage::~CMiniTradeTabPage() {
  // The window must go while the object is still this class: OnDestroy then runs through this
  // message map and unregisters the page. In the CWnd destructor that map would no longer be in
  // force.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

DWORD CMiniTradeTabPage::TradeTypeMask(int nType) { return CMiniTradeTabDlg::TradeTypeMask(nType); }

BOOL CMiniTradeTabPage::Create(CWnd* pParent, UINT nId) {
  if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return FALSE;
  CRect rc;
  pParent->GetClientRect(&rc);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Created without WS_VISIBLE and shown at the end of Create, once the forms have their places.
  // The size message sent meanwhile finds no tab control yet, and OnSize ignores it.
  if (!CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, rc, pParent, nId)) return FALSE;
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, rc.Width(), rc.Height()), this,
                     IDC_MINI_TRADE_TABS))
    return FALSE;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_tabs.SetFont(font, FALSE);
  // The forms of the floating dialog but the type-7 one, in its tab order.
  for (int type : CMiniTradeTabDlg::FormTypes()) {
    if (type == 7) continue;
    std::unique_ptr<CTradeBarForm> form = CMiniTradeTabDlg::CreateForm(type, &m_tabs);
    // A form that cannot be made is left out, and so gets no tab either.
    if (!form) continue;
    form->ShowWindow(SW_HIDE);
    m_forms.push_back(Form{type, std::move(form)});
  }
  UpdateTradeConnection();
  for (Form& f : m_forms) {
    // GetTabCount is the size of m_tabTypes, so each insert must be followed by its push_back. The
    // third form goes in at index 2 and its type lands in m_tabTypes[2].
    m_tabs.InsertItem(GetTabCount(), OrderEntryString(kStrTabCaption + static_cast<UINT>(f.type)));
    m_tabTypes.push_back(f.type);
  }
  // An initial type without a tab falls back to the first tab. SetCurSel sends no TCN_SELCHANGE,
  // so the form has to be shown by hand afterwards.
  if (!SelectTradeType(m_nInitialType) && GetTabCount() > 0) m_tabs.SetCurSel(0);
  ShowSelectedForm();
  ShowWindow(SW_SHOW);
  // The stock manager tells the page of the trade services' logins and logouts (0x46e).
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return TRUE;
}

void CMiniTradeTabPage::UpdateTradeConnection() {
  CString tsid;
  TellForms(ActiveService(&tsid));
}

void CMiniTradeTabPage::TellForms(BOOL bConnected) {
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->SetTradeService(tsid, bConnected, 0);
}

int CMiniTradeTabPage::SelectedTabType() const {
  const int sel = m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : -1;
  // -1 stands for no tab control, no selection or an index beyond the known tabs; GetForm then
  // finds nothing and returns null.
  return sel >= 0 && sel < GetTabCount() ? m_tabTypes[static_cast<size_t>(sel)] : -1;
}

CTradeBarForm* CMiniTradeTabPage::GetForm(int nType) const {
  for (const Form& f : m_forms)
    if (f.type == nType && f.wnd && f.wnd->GetSafeHwnd()) return f.wnd.get();
  return nullptr;
}

BOOL CMiniTradeTabPage::SelectTradeType(int nType) {
  // Type 7 passes this test but has no tab, because Create skips it, so the search below ends in
  // FALSE.
  if (nType < 0 || nType > 7) return FALSE;
  for (int i = 0; i < GetTabCount(); ++i)
    if (m_tabTypes[static_cast<size_t>(i)] == nType) {
      m_tabs.SetCurSel(i);
      ShowSelectedForm();
      return TRUE;
    }
  return FALSE;
}

void CMiniTradeTabPage::ShowSelectedForm() {
  // Remembered for OnNotify, which reports the tab left as well as the tab chosen.
  m_nShownTab = m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : -1;
  CTradeBarForm* shown = GetSelectedForm();
  int header = 24;
  CRect item;
  // Forms start two pixels below the tab labels: a label bottom of 21 puts them at 23. The 24
  // above serves while there is no label to measure.
  if (m_tabs.GetSafeHwnd() && m_tabs.GetItemCount() > 0 && m_tabs.GetItemRect(0, &item)) header = item.bottom + 2;
  CRect rc;
  GetClientRect(&rc);
  const CSize form = CMiniTradeTabDlg::FormSize();
  for (Form& f : m_forms) {
    if (!f.wnd || !f.wnd->GetSafeHwnd()) continue;
    // The form never gets smaller than FormSize. If that were 300 wide in a page of 250, the form
    // would stay 300 wide and its right 50 pixels would be clipped.
    if (f.wnd.get() == shown)
      f.wnd->SetWindowPos(nullptr, 0, header, std::max<int>(form.cx, rc.Width()), std::max<int>(form.cy, rc.Height() - header),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      f.wnd->ShowWindow(SW_HIDE);
  }
}

BOOL CMiniTradeTabPage::ShowOrder(const COrder* pOrder, int nAutoPrice) {
  if (pOrder == nullptr) return FALSE;
  const int type = CMiniTradeTabDlg::TabTypeOfOrder(*pOrder);
  // An order whose type has no tab still returns TRUE, but the pane is not told and nothing is
  // loaded.
  if (!SelectTradeType(type)) return TRUE;
  // The pane keeps the trade type shown for the next time it builds its page.
  if (CWnd* pane = GetParent()) pane->SendMessage(kMsgMiniTradeDealType, static_cast<WPARAM>(type), 0);
  if (CTradeBarForm* form = GetSelectedForm()) form->LoadOrder(nAutoPrice, pOrder);
  return TRUE;
}

BOOL CMiniTradeTabPage::ShowOrderIfSupported(const COrder* pOrder, int nAutoPrice) {
  if (pOrder == nullptr) return FALSE;
  CDealMgr* deal = DealMgr();
  const DWORD mask = TradeTypeMask(CMiniTradeTabDlg::TabTypeOfOrder(*pOrder));
  // A zero mask means the type has no market bit, so it is refused before the accounts' bits are
  // compared. ShowOrder alone makes no such test.
  if (deal == nullptr || mask == 0 || (deal->GetAccountSupportTrade(deal->GetActServiceTSID()) & mask) == 0) return FALSE;
  return ShowOrder(pOrder, nAutoPrice);
}

BOOL CMiniTradeTabPage::ShowSymbol(const CString& strSymbol) {
  CStockMgr2* stocks = StockMgr();
  // The key is put in the pool only to read its type and is removed again below. The types must be
  // read before that removal, since the pointer comes from the pool.
  if (strSymbol.IsEmpty() || stocks == nullptr || stocks->AddPoolStockKey(strSymbol, 0) == nullptr) return FALSE;
  CStockKey* key = stocks->GetPoolStockKey(strSymbol);
  const int dealType = key != nullptr ? DealTypeOfSymbol(key->GetSymbolType(), key->GetSubType()) : -1;
  stocks->DelPoolStockKey(strSymbol);
  if (dealType < 0) return FALSE;
  COrder order;
  // The trade service names a stock without its market suffix; futures and options keep theirs.
  CString id = strSymbol;
  // Only the part after the last dot goes: "2330.TW" becomes "2330". A dot at position 0 is left
  // alone, as cutting there would leave an empty id.
  if (const int dot = id.ReverseFind('.'); dot > 0 && (dealType == 0 || dealType == 5)) id = id.Left(dot);
  order.ProdID = id;
  order.DealType = dealType;
  // A futures spread goes to its form as its two legs, each a contract the trade service knows.
  if (dealType == 6 && !SpreadLegs(strSymbol, &order.ProdID, &order.ProdID2)) return FALSE;
  CString tsid;
  // Must come before the exchange lookup, which needs the service id filled in here.
  const BOOL connected = ActiveService(&tsid);
  // A foreign stock goes to its exchange as the active service's broker names it.
  if (dealType == 4)
    if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid)) info->ResolveExchange(&order, TRUE);
  const int autoPrice = CMiniTradeTabDlg::PrepareOrderForForm(&order, connected);
  return ShowOrderIfSupported(&order, autoPrice);
}

BOOL CMiniTradeTabPage::SpreadLegs(const CString& strSymbol, CString* pFirst, CString* pSecond) {
  CString first, second;
  if (!COrderUtil::FutureMID2TwoID(strSymbol, &first, &second)) return FALSE;
  for (const CString& leg : {first, second}) {
    char tradeId[20] = {};
    // The trade id only proves that the leg can be traded; the callers get the legs' own symbols.
    // Both outputs are written after both legs have passed, so a failure leaves them untouched.
    if (!HalpGetTradeID(leg, tradeId, sizeof tradeId) || tradeId[0] == '\0') return FALSE;
  }
  *pFirst = first;
  *pSecond = second;
  return TRUE;
}

LRESULT CMiniTradeTabPage::OnSymbol(WPARAM wParam, LPARAM) {
  const auto* text = reinterpret_cast<LPCSTR>(wParam);
  if (text == nullptr || *text == '\0') return 0;
  ShowSymbol(CString(text));
  // 1 means that a text was received, not that a form was found for it.
  return 1;
}

LRESULT CMiniTradeTabPage::OnServiceNotice(WPARAM wParam, LPARAM lParam) {
  // A service logged in or out: the forms take the active service as connected or not.
  if (wParam == 8 && lParam != 0) TellForms(reinterpret_cast<const ServiceNotice*>(lParam)->nState != 0);
  return 0;
}

LRESULT CMiniTradeTabPage::OnFormMessage(WPARAM wParam, LPARAM lParam) {
  // The codes are negative numbers carried in an unsigned WPARAM; the cast brings them back.
  switch (static_cast<int>(wParam)) {
    case -1: {
      // A form's order is checked and sent here, as the order views do: a refused one says
      // which field and why in the form, and nothing is sent.
      auto* order = reinterpret_cast<COrder*>(lParam);
      if (order == nullptr) return 0;
      CTradeBarForm* form = GetSelectedForm();
      const OrderCheck check = CViewTrade::CheckAgainstQuote(*order);
      if (!check.ok()) {
        if (form != nullptr) form->SetStatus(check.Text());
        CViewTrade::ShowMessageFor(this, check.Text(), MB_OK | MB_ICONHAND);
        return 0;
      }
      const BOOL ok = CViewTrade::SendOneOrder(order, GetTopLevelParent());
      if (!ok && form != nullptr) {
        CString text;
        text.Format(OrderEntryString(kStrOrderNotSent), order->StatusText.GetString());
        form->SetStatus(text);
      }
      return ok;
    }
    case -5:
      UpdateTradeConnection();
      return 0;
    case -11: {
      const auto* order = reinterpret_cast<const COrder*>(lParam);
      if (order == nullptr) return 0;
      // PrepareOrderForForm writes to the order, so it works on a copy and the sender's stays as
      // it was. ShowOrder receives the same copy by address and therefore sees it prepared.
      COrder copy(*order);
      CString tsid;
      return ShowOrder(&copy, CMiniTradeTabDlg::PrepareOrderForForm(&copy, ActiveService(&tsid)));
    }
    case -15:
      // Posted, so the form does not wait for the owner. The handle belongs to another window and
      // may have died, hence the IsWindow test.
      if (m_hOwner != nullptr && ::IsWindow(m_hOwner)) ::PostMessage(m_hOwner, WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(-15), 0);
      return 1;
    case -18:
      if (CWnd* pane = GetParent()) return pane->SendMessage(WM_TRADEBAR_MESSAGE, wParam, lParam);
      return 1;
    default:
      return 1;
  }
}

BOOL CMiniTradeTabPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == IDC_MINI_TRADE_TABS && hdr->code == TCN_SELCHANGE) {
    // Must be read before ShowSelectedForm overwrites it. Going from tab 0 to tab 2 gives before =
    // 0 and m_nShownTab = 2.
    const int before = m_nShownTab;
    ShowSelectedForm();
    CMiniTradeTabDlg::NotifyTabClick(this, GetSelectedForm(), SelectedTabType(), before, m_nShownTab);
    if (CWnd* pane = GetParent()) pane->SendMessage(kMsgMiniTradeDealType, static_cast<WPARAM>(SelectedTabType()), 0);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CMiniTradeTabPage::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Skips sizes that come before the tab control exists, and leaves the layout alone while the
  // control is disabled.
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_tabs.GetSafeHwnd() || !m_tabs.IsWindowEnabled()) return;
  m_tabs.MoveWindow(0, 0, cx, cy);
  ShowSelectedForm();
}

void CMiniTradeTabPage::OnDestroy() {
  // Unregisters first, while the handle is valid, so no service notice arrives during the
  // teardown. The forms then go before the tab control that is their parent.
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->DestroyWindow();
  m_forms.clear();
  // Cleared together with m_forms, so that GetTabCount is 0 and no index points at a form that is
  // gone.
  m_tabTypes.clear();
  if (m_tabs.GetSafeHwnd()) m_tabs.DestroyWindow();
  CWnd::OnDestroy();
}

BOOL CMiniTradeTabPage::ForwardToPane(MSG* pMsg) {
  CWnd* pane = GetParent();
  if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return FALSE;
  switch (pMsg->message) {
    // Other keys stay in the forms: typing a price starts no shortcut of the pane or its page
    // (the forms have had their turn; the key goes to its field here).
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_F5) {
        pane->SendMessage(kMsgRefresh, 0, 0);
        // FALSE lets F5 go on to normal handling after the pane has refreshed.
        return FALSE;
      }
      [[fallthrough]];
    case WM_KEYUP:
    case WM_CHAR:
      // Tab and keys for windows outside the page go the normal way. The rest are translated and
      // dispatched here; as the message is then eaten, the message loop would not produce the
      // WM_CHAR for a key press.
      if (pMsg->hwnd == nullptr || !::IsChild(GetSafeHwnd(), pMsg->hwnd) || pMsg->wParam == VK_TAB) return FALSE;
      ::TranslateMessage(pMsg);
      ::DispatchMessage(pMsg);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      pane->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      // Button presses reach both the pane and the control clicked, whereas the right button's
      // release is eaten after the pane has had it.
      return FALSE;
    case WM_SYSKEYDOWN:
      // Windows delivers F10 as a system key, so it arrives here and not under WM_KEYDOWN. Eating
      // it keeps it from activating a menu.
      if (pMsg->wParam != VK_F10) return FALSE;
      pane->SendMessage(WM_COMMAND, kCmdPaneFocus, 0);
      return TRUE;
    case WM_RBUTTONUP:
      pane->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CMiniTradeTabPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && ForwardToPane(pMsg)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}
