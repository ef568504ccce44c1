/*
 * Hosts the order forms as child windows of one tab control and routes orders into and out of
 * them. OnInitDialog creates the tabs, then the forms, gives the forms the active service and lets
 * SetTT11Mode decide which of them get tabs. m_forms owns every form for the dialog's whole life,
 * while m_tabTypes mirrors only the tabs now in the control, so a form may exist without a tab. An
 * incoming order (code -11) goes through PrepareOrderForForm and ShowOrder into a form; an
 * outgoing one (code -1) goes through SendFormOrder to CViewTrade. The pin's rectangle is set
 * while the caption is painted and is then used for hover, clicks and the tooltip.
 */
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"

#include <algorithm>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CTradeBarMiniForms.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/sysmenu.h"

IMPLEMENT_DYNAMIC(CMiniTradeTabDlg, COwnerDrawCaptionDlg)

namespace {

// Types 0 to 7 use strings 62640 to 62647, so the range ends right below the title string 62648.
constexpr UINT kStrTabCaption = 62640;  // + the trade type
constexpr UINT kStrTitle = 62648, kStrTitleTT11 = 62649;
constexpr UINT kStrPinTip = 62721, kStrUnpinTip = 62722;
constexpr UINT kPinToolId = 1;
// The window menu's item for the pin, with its check mark.
constexpr UINT kSysTopMost = 16, kStrSysTopMost = 63115;
// DrawPin's offsets are written for a box of 16 (they reach x + 14 and y + 15), so a change of
// this size needs new offsets there as well.
constexpr int kPinSize = 16;
// The forms' size: the field flow of the order forms lays their fields out in two rows and
// the quote and status lines under them at this width.
constexpr int kFormWidth = 540, kFormHeight = 84;

// The trade types' tab order when the service names none.
constexpr int kTabOrder[] = {0, 1, 3, 2, 4, 5, 6, 7};

// The trade types that have a form here: every one, 0 to 7.
bool HasForm(int type) { return type >= 0 && type <= 7; }

// Runs its body once per process; the flag is set before the template is built and is not reset,
// so later dialogs reuse the registered template and its title.
void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 240, 90, OrderEntryString(kStrTitle),
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MINI_TRADE_TABS), t);
}

// The active service and whether it is logged in.
BOOL ActiveService(CString* tsid) {
  // Without a trade manager the caller's string is left as it was and the answer is FALSE.
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  *tsid = deal->GetActServiceTSID();
  // Stays 0 when the service has no object, which counts as not logged in; only states 2 and 3
  // count as logged in.
  int state = 0;
  if (ITSObject* ts = deal->GetTSObject(*tsid)) {
    ts->GetState(&state);
    // GetTSObject hands out a reference that has to be given back here, after the state was read.
    ts->Release();
  }
  return state == 2 || state == 3;
}

}  // namespace

// The dialog itself receives both messages that NotifyTabClick sends: code -3 ends in the default
// branch of OnFormMessage and kMsgMiniTradeTabClick in OnIgnored, and both answer 1.
BEGIN_MESSAGE_MAP(CMiniTradeTabDlg, COwnerDrawCaptionDlg)
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCHITTEST()
  ON_WM_SETCURSOR()
  ON_WM_ERASEBKGND()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnFormMessage)
  ON_MESSAGE(kMsgMiniTradeExpand, OnExpand)
  ON_MESSAGE(kMsgMiniTradeTabClick, OnIgnored)
  ON_MESSAGE(0x604, OnIgnored)
  ON_MESSAGE(kMsgMiniTradeEnable, OnEnableForms)
END_MESSAGE_MAP()

CMiniTradeTabDlg::CMiniTradeTabDlg() : COwnerDrawCaptionDlg(::LoadIcon(nullptr, IDI_APPLICATION), IDD_MINI_TRADE_TABS) {}

// Defaulted here and not in the header, because the header only declares CTradeBarForm and the
// unique_ptr in m_forms needs the complete type to delete it.
CMiniTradeTabDlg::~CMiniTradeTabDlg() = default;

BOOL CMiniTradeTabDlg::CreateDlg(CWnd* pParent) {
  // Must come before Create, which looks the template up by its id.
  RegisterTemplate();
  if (!CDialog::Create(IDD_MINI_TRADE_TABS, pParent)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

// Deal types and tab types are numbered differently, so neither can stand in for the other: deal
// type 2 gives tab 3, 3 gives 4, 4 gives 6 and 6 gives 2. Only deal type 0 also looks at TT.
int CMiniTradeTabDlg::TabTypeOfOrder(const COrder& order) {
  switch (order.DealType) {
    case 0:
      // Odd lots, during the day (11) or after the close (1), have the TT11 form.
      return order.TT == 1 || order.TT == 11 ? 7 : 0;
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 6;
    case 5:
      return 5;
    case 6:
      return 2;
    default:
      return -1;
  }
}

DWORD CMiniTradeTabDlg::TradeTypeMask(int nType) {
  // Indexed by trade type. Types 1 and 2 share bit 0x02, so they are supported or dropped
  // together, and the bits of types 5 and 6 (0x20, 0x10) do not follow the index order.
  static const DWORD kMasks[8] = {0x01, 0x02, 0x02, 0x04, 0x08, 0x20, 0x10, 0x80};
  return nType >= 0 && nType < 8 ? kMasks[nType] : 0;
}

// Filters without sorting, so the result keeps the given order. With the default order, service
// bits 0x13 and account bits 0x03, bit 0x10 is cleared first and 0x03 remains: types 0, 1 and 2
// pass, while 3, 4, 5, 6 and 7 drop out.
std::vector<int> CMiniTradeTabDlg::SupportedFormTypes(const std::vector<int>& order, DWORD dwService, DWORD dwAccounts) {
  // Foreign stocks need both the service and an account of their own.
  if ((dwAccounts & 0x10) == 0) dwService &= ~0x10u;
  std::vector<int> types;
  for (int type : order)
    if (HasForm(type) && (TradeTypeMask(type) & dwService) != 0) types.push_back(type);
  return types;
}

std::vector<int> CMiniTradeTabDlg::FormTypes() {
  std::vector<int> order;
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  // A result of 0 from GetTradeBarSeq means that the service names no order; assign then replaces
  // whatever the vector holds. The null test comes first, so the call is not made without a
  // manager.
  if (deal == nullptr || deal->GetTradeBarSeq(tsid, &order) == 0) order.assign(std::begin(kTabOrder), std::end(kTabOrder));
  // All bits set let every type of the default order through.
  if (deal == nullptr) return SupportedFormTypes(order, ~0u, ~0u);
  return SupportedFormTypes(order, deal->GetSupportTrade(tsid), deal->GetAccountSupportTrade(tsid));
}

void CMiniTradeTabDlg::NotifyTabClick(CWnd* pDialog, CTradeBarForm* pForm, int nType, int nOldTab, int nNewTab) {
  if (pDialog == nullptr || pDialog->GetSafeHwnd() == nullptr || pForm == nullptr) return;
  COrder order;
  // Only the symbol is taken from the order the form builds; the other fields keep COrder's
  // defaults, apart from the deal type set below for type 4. Type 7 sends no symbol of its own.
  if (nType >= 0 && nType <= 6) {
    COrder shown;
    pForm->BuildOrder(&shown);
    order.ProdID = shown.ProdID;
  }
  if (nType == 4) order.DealType = 3;
  if (nType == 7)
    if (CDealMgr* deal = DealMgr()) deal->ShowTT11Hint(pForm);
  // The order lives on this stack frame, so it has to be sent, not posted: SendMessage returns
  // only after the receiver is done with the pointer.
  pDialog->SendMessage(WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(-3), reinterpret_cast<LPARAM>(&order));
  pDialog->SendMessage(kMsgMiniTradeTabClick, static_cast<WPARAM>(nOldTab), static_cast<LPARAM>(nNewTab));
}

// Each branch returns the form only if its window was created. Otherwise the unique_ptr deletes
// the object at the end of the branch and the function falls through to nullptr, which CreateForms
// takes as a type without a tab.
std::unique_ptr<CTradeBarForm> CMiniTradeTabDlg::CreateForm(int nType, CWnd* pParent) {
  const CRect rc(CPoint(0, 0), FormSize());
  if (nType == 0) {
    auto stock = std::make_unique<CTradeBarStock>();
    if (stock->Create(pParent, rc)) return stock;
  } else if (nType == 6) {
    auto hk = std::make_unique<CTradeBarHK>();
    if (hk->Create(pParent, rc)) return hk;
  } else if (nType == 2 || nType == 4) {
    // One class serves both spreads; the flag is TRUE for type 4 and FALSE for type 2.
    auto spread = std::make_unique<CTradeBarCombo>(nType == 4);
    if (spread->Create(pParent, rc)) return spread;
  } else if (nType == 5) {
    auto emerging = std::make_unique<CTradeBarEmerge>();
    if (emerging->Create(pParent, rc)) return emerging;
  } else if (nType == 7) {
    auto oddLots = std::make_unique<CTradeBarOddLot>();
    if (oddLots->Create(pParent, rc)) return oddLots;
  } else if (nType == 1 || nType == 3) {
    auto futOpt = std::make_unique<CTradeBarFutOpt>();
    if (futOpt->Create(pParent, rc)) {
      // The options tab opens its form on options.
      COrder kind;
      // Type 3 uses deal type 2 and type 1 uses deal type 1, the reverse of TabTypeOfOrder for
      // these two.
      kind.DealType = nType == 3 ? 2 : 1;
      futOpt->LoadOrder(0, &kind);
      return futOpt;
    }
  }
  return nullptr;
}

CSize CMiniTradeTabDlg::FormSize() { return CSize(kFormWidth, kFormHeight); }

int CMiniTradeTabDlg::PrepareOrderForForm(COrder* pOrder, BOOL bConnected) {
  if (pOrder == nullptr) return 0;
  // The exact value -2147483648.0 marks an empty price. It becomes 0 and the function returns at
  // once, so an emptied price does not ask for an automatic one, while a price that was 0 from the
  // start does.
  if (pOrder->Price == -2147483648.0) {
    pOrder->Price = 0;
    return 0;
  }
  // Deal types 3 and 6 are the two spreads; they keep a price of 0 and get no automatic price.
  const BOOL combination = pOrder->DealType == 3 || pOrder->DealType == 6;
  return !combination && pOrder->Price == 0 && bConnected ? 1 : 0;
}

BOOL CMiniTradeTabDlg::OnInitDialog() {
  m_bExpanded = FALSE;
  COwnerDrawCaptionDlg::OnInitDialog();
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kSysTopMost, OrderEntryString(kStrSysTopMost));
  }
  // The tab control is the parent of the forms, so it must exist before CreateForms. If it cannot
  // be made, the dialog opens without forms; the tab methods test its handle for this case.
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, IDC_MINI_TRADE_TABS))
    return TRUE;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_tabs.SetFont(font, FALSE);
  // The order matters: the forms must exist before they can be given a service or a tab, and
  // FitToForms needs at least one tab to measure the real height of the tab row.
  CreateForms();
  UpdateTradeService();
  // Every form but the TT11 one, which only its own mode shows.
  SetTT11Mode(FALSE);
  FitToForms();
  m_bInitialised = TRUE;
  // Paired with RemoveNotifyWnd in OnDestroy.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  CenterWindow();
  ApplyTopMost();
  return TRUE;
}

// Builds the forms anew, hidden and without tabs; a caller has to add the tabs afterwards, since
// m_tabTypes is not touched here.
void CMiniTradeTabDlg::CreateForms() {
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->DestroyWindow();
  m_forms.clear();
  for (int type : FormTypes()) {
    std::unique_ptr<CTradeBarForm> form = CreateForm(type, &m_tabs);
    // A form that cannot be made has no tab; the sizes stay those of the others.
    if (!form) continue;
    form->ShowWindow(SW_HIDE);
    CRect client;
    form->GetClientRect(&client);
    // The size is the largest client area of the forms, and all forms are later shown at this one
    // size, so changing tabs does not change the layout.
    m_nFormWidth = std::max(m_nFormWidth, client.Width());
    m_nFormHeight = std::max(m_nFormHeight, client.Height());
    m_forms.push_back(Form{type, std::move(form)});
  }
}

// Gives the service to every form, hidden ones too, so that a form is up to date when its tab is
// chosen.
void CMiniTradeTabDlg::UpdateTradeService() {
  CString tsid;
  const BOOL connected = ActiveService(&tsid);
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->SetTradeService(tsid, connected, 0);
}

// Empties the control and m_tabTypes together, because a tab's index is used directly as an index
// into m_tabTypes. The forms are only hidden and can get tabs again.
void CMiniTradeTabDlg::ClearTabs() {
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->ShowWindow(SW_HIDE);
  if (m_tabs.GetSafeHwnd()) m_tabs.DeleteAllItems();
  m_tabTypes.clear();
}

void CMiniTradeTabDlg::AddTabs(int nType) {
  if (!m_tabs.GetSafeHwnd()) return;
  for (Form& f : m_forms) {
    if (nType != -1 && f.type != nType) continue;
    if (!f.wnd || !f.wnd->GetSafeHwnd()) continue;
    // The size of m_tabTypes is the next free index, so the new tab is appended and the push_back
    // below gives it the matching entry.
    m_tabs.InsertItem(static_cast<int>(m_tabTypes.size()), OrderEntryString(kStrTabCaption + static_cast<UINT>(f.type)));
    m_tabTypes.push_back(f.type);
  }
  if (!m_tabTypes.empty() && m_tabs.GetCurSel() < 0) m_tabs.SetCurSel(0);
  ShowSelectedForm();
}

// Removes all tabs and adds those of the wanted mode again. The forms and what they hold are kept,
// but the selection is not: it goes to the last tab in the TT11 mode and to the first one
// otherwise.
void CMiniTradeTabDlg::SetTT11Mode(BOOL bTT11) {
  if (!m_tabs.GetSafeHwnd()) return;
  m_bTT11 = bTT11;
  ClearTabs();
  for (Form& f : m_forms)
    if ((f.type == 7) == (bTT11 != FALSE)) AddTabs(f.type);
  if (bTT11 && !m_tabTypes.empty()) SelectTab(static_cast<int>(m_tabTypes.size()) - 1);
  else if (!m_tabTypes.empty()) SelectTab(0);
  SetWindowText(OrderEntryString(bTT11 ? kStrTitleTT11 : kStrTitle));
  if (bTT11)
    if (CDealMgr* deal = DealMgr()) deal->ShowTT11Hint(this);
}

int CMiniTradeTabDlg::GetTabCount() const { return static_cast<int>(m_tabTypes.size()); }

// Every index outside the tabs gives -1, including the -1 that GetCurSel returns without a
// selection, so callers need no range check of their own.
int CMiniTradeTabDlg::TabType(int nTab) const {
  return nTab >= 0 && nTab < GetTabCount() ? m_tabTypes[static_cast<size_t>(nTab)] : -1;
}

int CMiniTradeTabDlg::SelectedTabType() const { return TabType(m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : -1); }

BOOL CMiniTradeTabDlg::SelectTab(int nTab) {
  if (TabType(nTab) < 0) return FALSE;
  // Setting the selection from code sends no TCN_SELCHANGE, so the form has to be switched here,
  // and NotifyTabClick runs only for the user's own choice.
  m_tabs.SetCurSel(nTab);
  ShowSelectedForm();
  return TRUE;
}

CTradeBarForm* CMiniTradeTabDlg::GetForm(int nType) const {
  for (const Form& f : m_forms)
    if (f.type == nType && f.wnd && f.wnd->GetSafeHwnd()) return f.wnd.get();
  return nullptr;
}

CTradeBarForm* CMiniTradeTabDlg::GetSelectedForm() const { return GetForm(SelectedTabType()); }

void CMiniTradeTabDlg::ShowSelectedForm() {
  // Remembers the shown tab for OnNotify, which needs it as the tab before the next click.
  m_nShownTab = m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : -1;
  CTradeBarForm* shown = GetSelectedForm();
  // Used as the height of the tab row when there is no tab to measure.
  int header = 24;
  CRect item;
  if (m_tabs.GetSafeHwnd() && m_tabs.GetItemCount() > 0 && m_tabs.GetItemRect(0, &item)) header = item.bottom + 2;
  for (Form& f : m_forms) {
    if (!f.wnd || !f.wnd->GetSafeHwnd()) continue;
    if (f.wnd.get() == shown) {
      // The forms are children of the tab control, so the position is relative to it and starts
      // just below the tab row.
      f.wnd->SetWindowPos(nullptr, 0, header, m_nFormWidth, m_nFormHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
      f.wnd->ShowWindow(SW_HIDE);
    }
  }
}

void CMiniTradeTabDlg::FitToForms() {
  if (!m_tabs.GetSafeHwnd() || !m_tabs.IsWindowEnabled()) return;
  int header = 24;
  CRect item;
  if (m_tabs.GetItemCount() > 0 && m_tabs.GetItemRect(0, &item)) header = item.bottom + 2;
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // A client area taller than the tabs and the largest form shrinks to them; a shorter one
  // stays as it is.
  const int height = std::min(static_cast<int>(client.Height()), header + m_nFormHeight);
  // SetWindowPos takes the outer size, so the frame and caption are added to the wanted client
  // size. With a tab row of 22 and forms 84 high, a client height of 146 becomes 106, while one of
  // 90 stays 90.
  const int frameX = window.Width() - client.Width(), frameY = window.Height() - client.Height();
  const int width = (m_bExpanded ? m_nExtraWidth : 0) + m_nFormWidth + frameX;
  SetWindowPos(nullptr, 0, 0, width, height + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_tabs.MoveWindow(0, 0, m_nFormWidth, height);
  ShowSelectedForm();
}

BOOL CMiniTradeTabDlg::ShowOrder(const COrder* pOrder, int nAutoPrice) {
  if (pOrder == nullptr) return FALSE;
  // Comes before the search, because it rebuilds the tabs and with them every index. In the usual
  // mode with all forms made, an order of deal type 2 maps to type 3, which is found at tab 2.
  SetTT11Mode(pOrder->DealType == 0 && (pOrder->TT == 1 || pOrder->TT == 11));
  const int type = TabTypeOfOrder(*pOrder);
  int tab = -1;
  for (int i = 0; i < GetTabCount() && tab < 0; ++i)
    if (TabType(i) == type) tab = i;
  // The mode has already been set at this point, so the tabs may have changed even though nothing
  // is loaded.
  if (tab < 0) return TRUE;
  SelectTab(tab);
  if (CTradeBarForm* form = GetSelectedForm()) form->LoadOrder(nAutoPrice, pOrder);
  return TRUE;
}

BOOL CMiniTradeTabDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == IDC_MINI_TRADE_TABS && hdr->code == TCN_SELCHANGE) {
    // The control has already moved its selection when this notice arrives; m_nShownTab still
    // holds the old tab until ShowSelectedForm overwrites it.
    const int before = m_nShownTab;
    ShowSelectedForm();
    NotifyTabClick(this, GetSelectedForm(), SelectedTabType(), before, m_nShownTab);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return COwnerDrawCaptionDlg::OnNotify(wParam, lParam, pResult);
}

BOOL CMiniTradeTabDlg::SendFormOrder(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  CTradeBarForm* form = GetSelectedForm();
  // An odd-lot order during the day keeps the odd-lot rules of the trading after the close.
  COrder checked(*pOrder);
  // Only the copy is changed for the check; the order sent below still has TT 11.
  if (checked.DealType == 0 && checked.TT == 11) checked.TT = 1;
  const OrderCheck check = CViewTrade::CheckAgainstQuote(checked);
  if (!check.ok()) {
    // A refused order says which field and why, and nothing is sent.
    if (form != nullptr) form->SetStatus(check.Text());
    CViewTrade::ShowMessageFor(this, check.Text(), MB_OK | MB_ICONHAND);
    return FALSE;
  }
  // Sends the caller's own order, whose StatusText supplies the reason shown in the form when
  // sending fails.
  const BOOL ok = CViewTrade::SendOneOrder(pOrder, this);
  if (!ok && form != nullptr) {
    CString text;
    text.Format(OrderEntryString(kStrOrderNotSent), pOrder->StatusText.GetString());
    form->SetStatus(text);
  }
  return ok;
}

LRESULT CMiniTradeTabDlg::OnFormMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case -1:
      // The result goes back to the form as the message's return value: non-zero when the order
      // was sent, 0 when it was refused, failed or null.
      return SendFormOrder(reinterpret_cast<COrder*>(lParam));
    case -5:
      UpdateTradeService();
      return 0;
    case -11: {
      const auto* order = reinterpret_cast<const COrder*>(lParam);
      if (order == nullptr) return 0;
      // Works on a copy, since PrepareOrderForForm may change the price and the order belongs to
      // the sender.
      COrder copy(*order);
      CString tsid;
      const int autoPrice = PrepareOrderForForm(&copy, ActiveService(&tsid));
      return ShowOrder(&copy, autoPrice);
    }
    case -12:
      ShowWindow(SW_HIDE);
      return 1;
    case -15:
      // Posted, so the form does not wait for the frame; the handle is tested first because the
      // frame may be gone by now.
      if (m_hOwnerFrame != nullptr && ::IsWindow(m_hOwnerFrame)) ::PostMessage(m_hOwnerFrame, WM_TRADEBAR_MESSAGE, static_cast<WPARAM>(-15), 0);
      return 1;
    default:
      return 1;
  }
}

// Each message flips the state. The width is computed from the forms and not from the present
// window, so a width the user dragged while expanded is not kept; the height is passed through
// unchanged.
LRESULT CMiniTradeTabDlg::OnExpand(WPARAM, LPARAM) {
  m_bExpanded = !m_bExpanded;
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  const int width = (m_bExpanded ? m_nExtraWidth : 0) + m_nFormWidth + (window.Width() - client.Width());
  SetWindowPos(&wndTop, 0, 0, width, window.Height(), SWP_NOMOVE | SWP_NOACTIVATE | (m_bExpanded ? 0 : SWP_NOOWNERZORDER));
  return 1;
}

LRESULT CMiniTradeTabDlg::OnEnableForms(WPARAM wParam, LPARAM) {
  // Only 1 enables; any other value disables the forms and the dialog.
  const BOOL enable = wParam == 1;
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->EnableWindow(enable);
  EnableWindow(enable);
  return 1;
}

// The forms go before the tab control, their parent, whose destruction would otherwise take their
// windows along. The notice window is removed while the handle is still valid, before the base
// class finishes.
void CMiniTradeTabDlg::OnDestroy() {
  for (Form& f : m_forms)
    if (f.wnd && f.wnd->GetSafeHwnd()) f.wnd->DestroyWindow();
  m_forms.clear();
  m_tabTypes.clear();
  if (m_tabs.GetSafeHwnd()) m_tabs.DestroyWindow();
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  COwnerDrawCaptionDlg::OnDestroy();
}

void CMiniTradeTabDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // Minimising hides the dialog: it has no place of its own on the task bar.
  if ((nID & 0xFFF0) == SC_MINIMIZE) {
    ShowWindow(SW_HIDE);
    return;
  }
  if (nID == kSysTopMost) {
    ToggleTopMost();
    SendMessage(WM_NCPAINT);
  }
  COwnerDrawCaptionDlg::OnSysCommand(nID, lParam);
}

// The template has a sizing frame, so the base class reports its edges. Answering HTNOWHERE for
// the top, the bottom and the corners keeps a drag from starting there; left and right pass only
// while expanded.
LRESULT CMiniTradeTabDlg::OnNcHitTest(CPoint point) {
  LRESULT hit = COwnerDrawCaptionDlg::OnNcHitTest(point);
  switch (hit) {
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      return HTNOWHERE;
    case HTLEFT:
    case HTRIGHT:
      return m_bExpanded ? hit : HTNOWHERE;
    case HTBORDER:
      // While expanded, a plain border acts as the left sizing edge.
      return m_bExpanded ? HTLEFT : hit;
    default:
      return hit;
  }
}

BOOL CMiniTradeTabDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTBOTTOMRIGHT) return FALSE;
  return COwnerDrawCaptionDlg::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CMiniTradeTabDlg::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  // TRUE tells Windows that the background is done, so it is not erased a second time.
  return TRUE;
}

void CMiniTradeTabDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  COwnerDrawCaptionDlg::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMaxTrackSize.x = ::GetSystemMetrics(SM_CXSCREEN);
}

// A pinned window shows no hover look; its pin keeps the pressed one.
BOOL CMiniTradeTabDlg::PinHot() const { return m_bPinHover && !m_bTopMost; }

void CMiniTradeTabDlg::OnNcMouseMove(UINT nHitTest, CPoint point) {
  COwnerDrawCaptionDlg::OnNcMouseMove(nHitTest, point);
  CRect window;
  GetWindowRect(&window);
  // The mouse position is in screen coordinates and m_rcPin is relative to the window's corner, so
  // the corner is subtracted first. An empty rectangle contains no point, so nothing is hot before
  // the caption was drawn.
  const BOOL over = m_rcPin.PtInRect(CPoint(point.x - window.left, point.y - window.top));
  // The caption is redrawn only when the mouse enters or leaves the pin, not on every move.
  if (over != m_bPinHover) {
    m_bPinHover = over;
    RedrawCaption();
  }
}

void CMiniTradeTabDlg::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  CRect window;
  GetWindowRect(&window);
  if (m_rcPin.PtInRect(CPoint(point.x - window.left, point.y - window.top))) {
    // The pin takes the click: it does not start moving the window.
    ToggleTopMost();
    return;
  }
  if (nHitTest != HTBOTTOMRIGHT) COwnerDrawCaptionDlg::OnNcLButtonDown(nHitTest, point);
}

void CMiniTradeTabDlg::ToggleTopMost() {
  m_bTopMost = !m_bTopMost;
  ApplyTopMost();
}

// Brings the window, the menu's check mark, the tooltip and the pin's look in line with
// m_bTopMost. OnInitDialog also calls it without a toggle, so it must work when nothing has
// changed.
void CMiniTradeTabDlg::ApplyTopMost() {
  if (!GetSafeHwnd()) return;
  // The window leaves the topmost band only if it is in it; otherwise its place among the windows
  // is left alone.
  if (m_bTopMost) {
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  } else if (GetExStyle() & WS_EX_TOPMOST) {
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
    ::CheckMenuItem(menu, kSysTopMost, MF_BYCOMMAND | (m_bTopMost ? MF_CHECKED : MF_UNCHECKED));
  SetToolTips();
  RedrawCaption();
}

void CMiniTradeTabDlg::DrawTitleBarDetail(BOOL bActive, CDC* pDC) {
  // The base class paints first, so that the pin lies on top of the caption.
  COwnerDrawCaptionDlg::DrawTitleBarDetail(bActive, pDC);
  DrawPin(pDC);
}

void CMiniTradeTabDlg::DrawPin(CDC* pDC) {
  const CCaptionRect cap(*this);
  // Without a caption the old rectangle is cleared, or clicks and hovering would still hit the
  // place where the pin was.
  if (cap.IsRectEmpty()) {
    m_rcPin.SetRectEmpty();
    return;
  }
  // Centres the pin in the caption: a height of 22 puts it (22 - 16) / 2 = 3 below the caption's
  // top. A caption lower than 16 gives a negative value, which becomes 0.
  const int top = cap.top + std::max(0, (static_cast<int>(cap.Height()) - kPinSize) / 2);
  m_rcPin.SetRect(cap.right - 3 - kPinSize, top, cap.right - 3, top + kPinSize);
  // Three looks: normal, under the mouse, pinned (pressed in, the needle upright).
  const COLORREF ink = ::GetSysColor(COLOR_CAPTIONTEXT);
  if (m_bTopMost) pDC->FillSolidRect(&m_rcPin, ::GetSysColor(COLOR_BTNSHADOW));
  else if (PinHot()) pDC->FillSolidRect(&m_rcPin, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF pen = PinHot() ? ::GetSysColor(COLOR_BTNTEXT) : ink;
  CPen line(PS_SOLID, 1, pen);
  CBrush head(pen);
  CPen* oldPen = pDC->SelectObject(&line);
  CBrush* oldBrush = pDC->SelectObject(&head);
  const int x = m_rcPin.left, y = m_rcPin.top;
  if (m_bTopMost) {
    // Seen from above: the head over its point.
    pDC->Ellipse(x + 4, y + 2, x + 12, y + 10);
    pDC->MoveTo(x + 8, y + 10);
    pDC->LineTo(x + 8, y + 15);
  } else {
    // Lying on its side: the needle to the left of the head.
    pDC->Rectangle(x + 8, y + 4, x + 14, y + 12);
    pDC->MoveTo(x + 2, y + 8);
    pDC->LineTo(x + 8, y + 8);
    pDC->MoveTo(x + 7, y + 3);
    pDC->LineTo(x + 7, y + 13);
  }
  // The old brush and pen go back before line and head are destroyed at the end of the function; a
  // GDI object must not be deleted while it is selected.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

void CMiniTradeTabDlg::SetToolTips() {
  COwnerDrawCaptionDlg::SetToolTips();
  // Before the first painting of the caption the rectangle is empty and no tooltip is added.
  if (!m_ToolTip.GetSafeHwnd() || m_rcPin.IsRectEmpty()) return;
  // The pin lies in the caption: its place relative to the client area.
  CRect window;
  GetWindowRect(&window);
  CRect rc = m_rcPin;
  // Goes from window to screen and then to client coordinates. The caption lies above the client
  // area, so the final top is negative.
  rc.OffsetRect(window.left, window.top);
  ScreenToClient(&rc);
  m_ToolTip.AddRectTool(this, OrderEntryString(m_bTopMost ? kStrUnpinTip : kStrPinTip), rc, kPinToolId);
}
