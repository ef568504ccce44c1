/*
 * Runs the common frame of the trade views: a title row with an account combo and a query button,
 * and one asynchronous query cycle. SetTradeService fills the combo and may post the first query;
 * Query calls the subclass's MakeRequest, and a started request waits in m_pending under its two
 * ids. OnRequestDone receives the completion and posts OnRequestResult, which parses, displays and
 * ends the query. A new query, another account, a timeout or hiding the view empties m_pending,
 * and a late answer then finds no entry and is dropped. Pushes come in through OnRequery, which
 * waits for a running query.
 */
#include "miratholm/trade/view/CViewTitleBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/text/DateUtil.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/COleDateTime.h"

IMPLEMENT_DYNAMIC(CViewTitleBase, CViewBase)

namespace {

constexpr const char* kLogCategory = "CViewTitleBase";
// A query without an answer; a start date earlier than the service lets a view reach.
constexpr UINT kStrQueryNoAnswer = 37490, kStrStartBeforeLimit = 37489;

// One sink serves every view in the program. As a local static it is built on first use, so it can
// be set before the file's other statics have been initialised.
CViewTitleBase::MessageSink& Sink() {
  static CViewTitleBase::MessageSink sink;
  return sink;
}

// The days from 0000-03-01 of a date YYYYMMDD (a day count for spans).
long DayNumber(long ymd) {
  // January and February count as months 13 and 14 of the year before, which puts a leap day at
  // the end of the counted year. So 20240229 gives 739251 and 20240301 gives 739252, one day
  // apart. Only differences between two results are meaningful.
  long y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d;
}

// The date nMonths months before a date YYYYMMDD, the day stepped back while the month lacks it.
long MonthsBefore(long ymd, int nMonths) {
  long y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
  // Counting in whole months from year 0 makes the borrow across a year come out by itself. For
  // 20240115 less 3 months the total is 24285, which is year 2023, remainder 9, so October:
  // 20231015. For 20240331 less 1 month, February has 29 days and the result is 20240229.
  long total = y * 12 + (m - 1) - nMonths;
  y = total / 12;
  m = total % 12 + 1;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = kDays[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0);
  return y * 10000 + m * 100 + std::min<long>(d, last);
}

}  // namespace

// ---- Labels and the button guard ----

BEGIN_MESSAGE_MAP(CTitleLabel, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CTitleLabel::OnCreate(LPCREATESTRUCT lpcs) {
  if (CStatic::OnCreate(lpcs) == -1) return -1;
  // A label made in code starts from its view's font, as a template's control does from its
  // dialog's.
  if (SendMessage(WM_GETFONT) == 0) {
    CWnd* parent = GetParent();
    const LRESULT font = parent != nullptr ? parent->SendMessage(WM_GETFONT) : 0;
    SendMessage(WM_SETFONT, font != 0 ? static_cast<WPARAM>(font) : reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  ApplyFont(FALSE);
  return 0;
}

// A label bound to a dialog template's control gets no WM_CREATE through this class, so its font
// settings are applied here.
void CTitleLabel::PreSubclassWindow() {
  ApplyFont(FALSE);
  CStatic::PreSubclassWindow();
}

// The label's own font wins, then the one the window was given, then the system's GUI font.
// Painting and measuring both use this, so a measured width fits the drawn text.
CFont* CTitleLabel::LabelFont() {
  if (m_font.GetSafeHandle() != nullptr) return &m_font;
  const auto current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return CFont::FromHandle(current != nullptr ? current : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

// Builds the label's font from the present one plus the requested changes. With nothing to change
// it merely hands an existing own font to the window again. It does nothing before the window
// exists, which is why OnCreate and PreSubclassWindow call it.
void CTitleLabel::ApplyFont(BOOL bRedraw) {
  if (GetSafeHwnd() == nullptr) return;
  if (m_nSetFlags == 0 && m_nClearFlags == 0 && m_nHeight == 0) {
    if (m_font.GetSafeHandle() != nullptr) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), bRedraw);
    return;
  }
  LOGFONT lf{};
  if (m_font.GetSafeHandle() != nullptr) {
    // The description has to be copied out before DeleteObject, since the new font starts from it.
    m_font.GetLogFont(&lf);
    m_font.DeleteObject();
  } else if (const auto current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); current != nullptr) {
    if (::GetObject(current, sizeof lf, &lf) == 0) return;
  } else {
    return;
  }
  if (m_nSetFlags & kBold) lf.lfWeight = FW_BOLD;
  if (m_nSetFlags & kItalic) lf.lfItalic = TRUE;
  if (m_nSetFlags & kUnderline) lf.lfUnderline = TRUE;
  if (m_nSetFlags & kStrikeOut) lf.lfStrikeOut = TRUE;
  // The clear flags come after the set flags, so a style named in both ends up off.
  if (m_nClearFlags & kBold) lf.lfWeight = FW_NORMAL;
  if (m_nClearFlags & kItalic) lf.lfItalic = FALSE;
  if (m_nClearFlags & kUnderline) lf.lfUnderline = FALSE;
  if (m_nClearFlags & kStrikeOut) lf.lfStrikeOut = FALSE;
  if (m_nHeight != 0) lf.lfHeight = m_nHeight;
  if (!m_font.CreateFontIndirect(&lf)) return;
  // WM_SETFONT does not hand over ownership: m_font has to live for as long as the window uses its
  // handle.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), bRedraw);
}

BOOL CTitleLabel::SetText(const CString& strText) {
  if (GetSafeHwnd() == nullptr) return FALSE;
  SetWindowText(strText);
  Invalidate();
  // Paints at once instead of with the next WM_PAINT, so the new text shows even if the thread
  // stays busy after this call.
  UpdateWindow();
  return TRUE;
}

int CTitleLabel::MeasureText(const CString& strText) {
  if (GetSafeHwnd() == nullptr) return 0;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(LabelFont());
  const int w = dc.GetTextExtent(strText).cx;
  dc.SelectObject(old);
  return w;
}

void CTitleLabel::OnPaint() {
  CPaintDC dc(this);
  Paint(&dc);
}

void CTitleLabel::Paint(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  auto* view = dynamic_cast<CViewBase*>(GetParent());
  if (view != nullptr) {
    // The view's background under the label, painted as the view paints it.
    CRect at;
    GetWindowRect(&at);
    view->ScreenToClient(&at);
    CRect client;
    view->GetClientRect(&client);
    view->ExcludeFooter(client);
    // Shifts the origin so that the view's coordinates fall on the label: for a label at (464, 3)
    // the view's point (464, 3) is drawn at the label's (0, 0). The old origin must be restored
    // before the text, which uses the label's own coordinates.
    const CPoint origin = pDC->SetViewportOrg(-at.left, -at.top);
    view->PaintBackground(pDC, client);
    pDC->SetViewportOrg(origin);
  } else {
    pDC->FillSolidRect(rc, m_clrBack);
  }
  CString text;
  GetWindowText(text);
  CFont* old = pDC->SelectObject(LabelFont());
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  pDC->DrawText(text, rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(old);
}

CButtonDisableGuard::CButtonDisableGuard(CWnd* pButton) {
  if (pButton == nullptr || !::IsWindow(pButton->GetSafeHwnd())) return;
  m_hWnd = pButton->GetSafeHwnd();
  m_bWasEnabled = ::IsWindowEnabled(m_hWnd);
  ::EnableWindow(m_hWnd, !m_bWasEnabled);
}

CButtonDisableGuard::~CButtonDisableGuard() {
  // The handle is tested again because the window may have been destroyed while the guard lived,
  // for instance during a message box opened by the guarded code.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::EnableWindow(m_hWnd, m_bWasEnabled);
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CViewTitleBase, CViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
ON_CBN_SELCHANGE(kAccountComboId, OnSelChangeAccount)
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateOnce)
ON_BN_CLICKED(kQueryButtonId, OnQueryButton)
ON_MESSAGE(WM_TRADE_REQUEST_DONE, OnRequestDone)
ON_MESSAGE(WM_TRADE_REQUEST_RESULT, OnRequestResult)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequery)
ON_MESSAGE(WM_TRADE_PUSH, OnTradePush)
ON_NOTIFY(DTN_DROPDOWN, kStartDateId, OnDatePickerDropDown)
ON_NOTIFY(DTN_DROPDOWN, kEndDateId, OnDatePickerDropDown)
END_MESSAGE_MAP()

CViewTitleBase::CViewTitleBase() = default;

// The three support lists hold plain pointers and own what they point to. The pending requests
// give back their references here.
CViewTitleBase::~CViewTitleBase() {
  for (INT_PTR i = 0; i < m_supportMarkets.GetSize(); ++i) delete static_cast<CMarketInfo*>(m_supportMarkets.GetAt(i));
  for (INT_PTR i = 0; i < m_supportExchanges.GetSize(); ++i) delete static_cast<CExchangeInfo*>(m_supportExchanges.GetAt(i));
  for (INT_PTR i = 0; i < m_supportCurrencies.GetSize(); ++i) delete static_cast<CCurrencyInfo*>(m_supportCurrencies.GetAt(i));
  ClearPendingRequests();
  // What is left in m_sinks belongs to requests whose done message never reached the view; the
  // other sinks were deleted in OnRequestDone or after a failed start.
  for (RequestSink* s : m_sinks) delete s;
  m_sinks.clear();
}

void CViewTitleBase::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

BOOL CViewTitleBase::HasMessageSink() { return Sink() ? TRUE : FALSE; }

// With a sink set no box appears, and the sink's return value stands for the button pressed. The
// sink gets nType as the caller passed it; the default exclamation icon is added for the real box
// alone.
int CViewTitleBase::ShowViewMessage(CWnd* pOwner, const CString& strText, UINT nType) {
  if (Sink()) return Sink()(pOwner, strText, nType);
  if ((nType & MB_ICONMASK) == 0) nType |= MB_ICONEXCLAMATION;
  return ::MessageBoxA(pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, strText, AfxGetAppName(), nType);
}

int CViewTitleBase::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewBase::OnCreate(lpcs) == -1) return -1;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_titleLabel.Create("", child | SS_LEFT, CRect(8, 3, 200, 27), this);
  m_combo.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST | WS_TABSTOP, CRect(208, 3, 388, 203), this, kAccountComboId);
  m_queryButton.Create(TradeString(kStrQuery), child | BS_PUSHBUTTON | WS_TABSTOP, CRect(396, 3, 456, 27), this,
                       kQueryButtonId);
  m_accountLabel.Create("", child | SS_LEFT, CRect(464, 3, 640, 27), this);
  // Empty until the first update time, which gives it its text's width.
  m_statusLabel.Create("", child | SS_LEFT, CRect(648, 3, 648, 27), this);
  // The labels stand on the view's own background; their back value is 0.
  m_titleLabel.SetColors(GetColor(7), 0);
  m_accountLabel.SetColors(GetColor(17), 0);
  m_statusLabel.SetColors(GetColor(41), 0);
  // Only the combo and the button are given the font here; the labels find theirs in
  // CTitleLabel::OnCreate.
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) {
    m_combo.SetFont(font, FALSE);
    m_queryButton.SetFont(font, FALSE);
  }
  m_queryButton.SetXButtonStyle(BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS, FALSE);
  m_strStatusPrefix = TradeString(kStrUpdated);
  // The trade API's stock manager hands its order and fill pushes and re-queries to the view.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewTitleBase::OnDestroy() {
  // Taken off the stock manager's list first, so it no longer has this window as a target while
  // the view is torn down. StopQuery and KillTimer follow while the window still exists, before
  // the base's handler.
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  StopQuery();
  KillTimer(kRefreshTimer);
  CViewBase::OnDestroy();
}

void CViewTitleBase::OnSize(UINT nType, int cx, int cy) {
  CViewBase::OnSize(nType, cx, cy);
  RecalcTitleLayout(0);
}

// The plain title row keeps its controls where the form puts them; views with controls at the
// row's right end place them here.
void CViewTitleBase::RecalcTitleLayout(int) {}

void CViewTitleBase::OnInitialUpdate() {
  CViewBase::OnInitialUpdate();
  m_titleLabel.SetText(m_strTitle);
  ShowTitle(m_bShowTitle);
  InitDateRange();
  // Calls OnRefreshTimer through OnTimer every 200 ms until OnDestroy kills the timer.
  SetTimer(kRefreshTimer, 200, nullptr);
  ShowActiveService();
}

void CViewTitleBase::ShowTitle(BOOL bShow) {
  // The label's enabled state records whether the title is shown, so a repeated call does not move
  // the controls twice. bShow has to be exactly TRUE or FALSE, because it is compared with that
  // state.
  if (m_titleLabel.GetSafeHwnd() == nullptr || m_titleLabel.IsWindowEnabled() == bShow) return;
  for (CWnd* w : {static_cast<CWnd*>(&m_titleLabel), static_cast<CWnd*>(&m_accountLabel)}) {
    w->EnableWindow(bShow);
    w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  }
  CRect rc;
  m_titleLabel.GetWindowRect(&rc);
  // With a label 24 high, hiding moves every child window up by 24 and showing moves it down by 24
  // again. The title height follows but stops at 0.
  m_nTitleOffset = bShow ? rc.Height() : -rc.Height();
  m_nTitleHeight = std::max(0, m_nTitleHeight + m_nTitleOffset);
  for (HWND h = ::GetWindow(GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CRect r;
    ::GetWindowRect(h, &r);
    ScreenToClient(&r);
    ::SetWindowPos(h, nullptr, r.left, r.top + m_nTitleOffset, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- Accounts ----

void CViewTitleBase::EmptyAccounts() {
  // The combo goes first, because its items point into m_accounts and would dangle once the vector
  // is cleared.
  if (m_combo.GetSafeHwnd() != nullptr) m_combo.ResetContent();
  m_accounts.clear();
}

void CViewTitleBase::FillAccounts(ITSObject* pObject) {
  const int count = pObject->GetAccCount();
  m_accounts.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (!pObject->GetAccount(i, &a)) continue;
    TradeAccount acc;
    acc.nKind = a.Type;
    acc.strId = a.TradeID;
    acc.strKey = a.TradeKey;
    acc.strDisplay = a.TradeID;
    // The subclass's filter decides here which accounts the view can offer; an account it refuses
    // is also unknown to FindAccount, so pushes for it are ignored later.
    if (IsAccountAccepted(&acc)) m_accounts.push_back(acc);
  }
}

void CViewTitleBase::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  if (!bConnected) {
    if (CDealMgr* deal = DealMgr()) deal->CancelRequest();
    StopQuery();
    m_bInitialised = false;
  }
  if (m_combo.GetSafeHwnd() == nullptr) return;
  const int sel = m_combo.GetCurSel();
  // Has to be read before EmptyAccounts removes the items. The row for all accounts is the one
  // whose data pointer is null.
  const BOOL wasAll = sel >= 0 && m_combo.GetItemDataPtr(sel) == nullptr;
  EmptyAccounts();
  if (!bConnected) {
    m_accountLabel.SetText("");
    m_statusLabel.SetText("");
    m_strStatus.Empty();
    ClearData();
    return;
  }
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(pszServiceId) : nullptr;
  if (ts == nullptr) return;
  FillAccounts(ts);
  // GetTSObject's reference is given back as soon as the accounts have been copied; nothing below
  // needs the object.
  ts->Release();
  int lastKind = 0;
  // The items take addresses inside m_accounts, so the vector must not grow from here on until the
  // combo is emptied. FillAccounts has added all entries by now.
  for (TradeAccount& a : m_accounts) {
    const int i = m_combo.AddString(a.strDisplay);
    m_combo.SetItemDataPtr(i, &a);
    lastKind = a.nKind;
  }
  if (m_combo.GetCount() == 0) return;
  // With a single account the extra row would mean the same as the account itself, so it appears
  // from two on.
  if (HasAllAccountsItem() && m_combo.GetCount() >= 2) {
    m_combo.InsertString(0, TradeString(kStrAllAccounts));
    m_combo.SetItemDataPtr(0, nullptr);
  }
  if (m_combo.GetCurSel() < 0) {
    m_combo.SetCurSel(0);
    OnAccountSelected(0, FALSE);
  }
  // A long account name shows whole in the list, however narrow the combo.
  SetComboDroppedWidth(&m_combo);
  const CString last = !m_strLastAccount.IsEmpty() ? m_strLastAccount : GetLastAccountId(lastKind);
  // Without a remembered account, or if all accounts were selected before the refresh, the first
  // row stays selected. An account chosen in this view earlier goes before the one kept for its
  // kind.
  if (!last.IsEmpty() && !wasAll && ReselectOnRefresh()) SelectAccount(last, FALSE);
  if (m_bAutoQuery && m_queryButton.GetSafeHwnd() != nullptr) {
    ITradeViewHost* host = GetViewHost();
    if (host == nullptr || !host->IsAutoQueryHeld()) {
      // The kind of the last account added decides. Kinds 1 to 4 re-query without setting the user
      // flag, so problems such as an empty result stay quiet; other kinds act as if the query
      // button had been pressed, messages included. Both are posted and run after this method has
      // returned.
      if (lastKind >= 1 && lastKind <= 4) PostMessage(WM_TRADE_REQUERY, 0, 0);
      else PostMessage(WM_COMMAND, kQueryButtonId, 0);
    }
  }
}

// TRUE means that the row can be queried: either it has an account, or it is row 0 standing for
// all accounts. Without bShow the labels are left alone. A failure is explained to the user only
// during a query the user started.
BOOL CViewTitleBase::OnAccountSelected(int nIndex, BOOL bShow) {
  if (m_combo.GetSafeHwnd() != nullptr && nIndex >= 0 && nIndex < m_combo.GetCount()) {
    auto* account = static_cast<TradeAccount*>(m_combo.GetItemDataPtr(nIndex));
    if (account != nullptr || (nIndex == 0 && HasAllAccountsItem())) {
      if (!bShow) return TRUE;
      if (account != nullptr) m_accountLabel.SetText(account->strDisplay);
      m_statusLabel.SetText("");
      return TRUE;
    }
  }
  if (m_bUserQuery) ShowAccountProblem();
  return FALSE;
}

BOOL CViewTitleBase::SelectAccount(LPCSTR pszAccount, BOOL bShow) {
  if (pszAccount == nullptr || *pszAccount == 0 || m_combo.GetSafeHwnd() == nullptr) return FALSE;
  for (int i = 0; i < m_combo.GetCount(); ++i) {
    auto* a = static_cast<TradeAccount*>(m_combo.GetItemDataPtr(i));
    if (a != nullptr && a->strId.CompareNoCase(pszAccount) == 0) {
      m_combo.SetCurSel(i);
      return OnAccountSelected(i, bShow);
    }
  }
  return FALSE;
}

BOOL CViewTitleBase::SelectAccountAndQuery(LPCSTR pszAccount, BOOL bQuery) {
  SelectAccount(pszAccount, FALSE);
  if (bQuery && m_queryButton.GetSafeHwnd() != nullptr) PostMessage(WM_COMMAND, kQueryButtonId, 0);
  return TRUE;
}

BOOL CViewTitleBase::SelectOrderAccount(const COrder* pOrder) {
  return pOrder != nullptr && SelectAccountAndQuery(pOrder->AccDeal, TRUE);
}

// Null means either that nothing is selected or that the row for all accounts is; callers that
// care look at GetCurSel as well. The pointer is good only until the next EmptyAccounts.
const TradeAccount* CViewTitleBase::GetSelectedAccount() const {
  if (m_combo.GetSafeHwnd() == nullptr) return nullptr;
  const int sel = m_combo.GetCurSel();
  return sel >= 0 ? static_cast<const TradeAccount*>(m_combo.GetItemDataPtr(sel)) : nullptr;
}

const TradeAccount* CViewTitleBase::FindAccount(const CString& strId) const {
  for (const TradeAccount& a : m_accounts)
    if (a.strId == strId) return &a;
  return nullptr;
}

BOOL CViewTitleBase::IsAccountInCombo(const CString& strId, int nKind) const {
  if (m_combo.GetSafeHwnd() == nullptr) return TRUE;
  // With one account selected, only that account counts, even though the combo lists more. The
  // loop below is reached when all accounts or none are selected.
  if (const TradeAccount* sel = GetSelectedAccount()) return sel->strId == strId && sel->nKind == nKind;
  for (int i = 0; i < m_combo.GetCount(); ++i) {
    auto* a = static_cast<const TradeAccount*>(m_combo.GetItemDataPtr(i));
    if (a == nullptr) continue;
    // The list is taken to hold one kind, so the first account of another kind settles the answer
    // without reading further.
    if (a->nKind != nKind) return FALSE;
    if (a->strId == strId) return TRUE;
  }
  return FALSE;
}

BOOL CViewTitleBase::FillOrderAccount(COrder* pOrder) {
  const TradeAccount* a = GetSelectedAccount();
  if (a == nullptr || pOrder == nullptr) return FALSE;
  pOrder->AccDeal = a->strId;
  pOrder->AccUI = a->strDisplay;
  pOrder->AccKey = a->strKey;
  return TRUE;
}

// Works for one selected account; with the row for all accounts selected it returns 0 and leaves
// the block untouched. AddAccountsToRequest covers that case.
int CViewTitleBase::BuildAccountInfo(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount) const {
  const TradeAccount* a = GetSelectedAccount();
  CDealMgr* deal = DealMgr();
  if (a == nullptr || deal == nullptr) return 0;
  return deal->BuildRequestAccInfo(pObject, pAccount, a->strId, a->strKey, '5');
}

int CViewTitleBase::BuildAccountInfoFor(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount, const CString& strId) const {
  const TradeAccount* a = FindAccount(strId);
  CDealMgr* deal = DealMgr();
  if (a == nullptr || deal == nullptr) return 0;
  return deal->BuildRequestAccInfo(pObject, pAccount, a->strId, a->strKey, '5');
}

CString GetAccountDisplayName(const TradeAccount* pAccount) {
  return pAccount != nullptr ? pAccount->strDisplay : CString();
}

CString CViewTitleBase::GetAccountDisplayNameById(const CComboBox& combo, const CString& strId) {
  if (combo.GetSafeHwnd() == nullptr) return CString();
  for (int i = 0; i < combo.GetCount(); ++i) {
    const auto* a = static_cast<const TradeAccount*>(combo.GetItemDataPtr(i));
    if (a != nullptr && a->strId == strId) return GetAccountDisplayName(a);
  }
  return CString();
}

CString CViewTitleBase::GetAccountInfoText() const {
  const TradeAccount* a = GetSelectedAccount();
  return a != nullptr ? a->strId : CString();
}

// Gives one block for a selected account, or one per account when the all accounts row is
// selected. On FALSE the vector may already hold some blocks, so the caller must not use it.
BOOL CViewTitleBase::AddAccountsToRequest(ITSObject* pObject, std::vector<YorvP_ACCOUNT_INFO>& blocks) const {
  CDealMgr* deal = DealMgr();
  if (m_combo.GetSafeHwnd() == nullptr || deal == nullptr) return FALSE;
  const int sel = m_combo.GetCurSel();
  if (sel < 0) return FALSE;
  auto add = [&](const TradeAccount* a) {
    YorvP_ACCOUNT_INFO block{};
    deal->BuildRequestAccInfo(pObject, &block, a->strId, a->strKey, '5');
    blocks.push_back(block);
  };
  if (const auto* a = static_cast<const TradeAccount*>(m_combo.GetItemDataPtr(sel))) {
    add(a);
    return TRUE;
  }
  // Starts at 1 because row 0 is the row for all accounts, whose null pointer brought us here.
  for (int i = 1; i < m_combo.GetCount(); ++i) {
    const auto* a = static_cast<const TradeAccount*>(m_combo.GetItemDataPtr(i));
    if (a == nullptr) return FALSE;
    add(a);
  }
  return TRUE;
}

// Does the whole sending for a subclass, which supplies just the call that creates the request.
// The account blocks are added before the start, and the request is recorded as pending only if it
// did start, so that OnRequestDone can recognise it.
BOOL CViewTitleBase::SendAccountsRequest(const std::function<BOOL(ITSObject*, ITSRequest**)>& build) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  ITSRequest* request = nullptr;
  std::vector<YorvP_ACCOUNT_INFO> blocks;
  // The chain stops at the first failure, and a request without a single account is never sent.
  // The request may exist even when a later step failed, which is why the release below tests the
  // pointer and not ok.
  BOOL ok = build(ts, &request) && request != nullptr && AddAccountsToRequest(ts, blocks) && !blocks.empty();
  for (size_t i = 0; ok && i < blocks.size(); ++i) ok = request->AddAccount(&blocks[i]) >= 0;
  if (ok) ok = StartRequest(request);
  if (ok) AddPendingRequest(request);
  // AddPendingRequest took a reference of its own, so the local one is released on success and on
  // failure alike.
  if (request != nullptr) request->Release();
  ts->Release();
  return ok;
}

void CViewTitleBase::LoadSupportLists() {
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  if (tsid.IsEmpty()) return;
  deal->GetSupportMarket(tsid, &m_supportMarkets);
  deal->GetSupportExchange(tsid, &m_supportExchanges);
}

void CViewTitleBase::ShowAccountProblem() {
  CDealMgr* deal = DealMgr();
  int state = 0;
  if (ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr) {
    ts->GetState(&state);
    ts->Release();
  }
  const BOOL connected = state == 2 || state == 3;
  // The causes are tried from the outside in: no connection, then no accounts, then no choice
  // made. States 2 and 3 count as connected; without a service object the state stays 0.
  UINT id = !connected ? kStrNotConnected : (m_combo.GetCount() == 0 ? kStrNoAccount : kStrChooseAccount);
  ShowViewMessage(this, TradeString(id), 0);
  if (m_combo.GetSafeHwnd() != nullptr) m_combo.SetFocus();
}

// The member pointer picks which remembered id is written, one for each market group. Selecting
// all accounts stores an empty id, so a view opened later starts on its first row.
void CViewTitleBase::StoreViewAccount(CString CDealMgr::*pLast) {
  ClearPendingRequests();
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return;
  const TradeAccount* a = GetSelectedAccount();
  deal->*pLast = a != nullptr ? a->strId : CString();
}

void CViewTitleBase::OnAccountComboSelChange() { StoreViewAccount(&CDealMgr::strViewAccLastTradeID); }
void CViewTitleBase::OnAccountComboSelChangeFutOpt() { StoreViewAccount(&CDealMgr::strViewAccLastTradeIDFutOpt); }
void CViewTitleBase::OnAccountComboSelChangeHK() { StoreViewAccount(&CDealMgr::strViewAccLastTradeIDHK); }

// Reads back what StoreViewAccount wrote: kind 2 and kind 3 have their own ids, and every other
// kind shares the third.
CString CViewTitleBase::GetLastAccountId(int nKind) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return CString();
  if (nKind == 2) return deal->strViewAccLastTradeIDFutOpt;
  if (nKind == 3) return deal->strViewAccLastTradeIDHK;
  return deal->strViewAccLastTradeID;
}

LRESULT CViewTitleBase::OnInitialUpdateOnce(WPARAM, LPARAM) {
  if (!IsInitDeferred()) OnInitialUpdate();
  return 0;
}

void CViewTitleBase::OnSelChangeAccount() {
  // The answers of the account left behind are no longer wanted, and the account chosen is the
  // one every view of its market opens on next (the views without a handler of their own
  // would otherwise never keep it).
  const TradeAccount* a = GetSelectedAccount();
  if (a != nullptr && a->nKind == 2) OnAccountComboSelChangeFutOpt();
  else if (a != nullptr && a->nKind == 3) OnAccountComboSelChangeHK();
  else OnAccountComboSelChange();
  OnAccountSelected(m_combo.GetCurSel(), FALSE);
  // This id is shared by all kinds and keeps its old value when all accounts are selected.
  if (CDealMgr* deal = DealMgr(); deal != nullptr && a != nullptr) deal->strAccLastTradeID = a->strId;
}

void CViewTitleBase::OnQueryButton() {
  CButtonDisableGuard guard(&m_queryButton);
  // Set before the checks, because it decides whether problems, empty results and log lines are
  // reported for this query.
  SetUserQuery(TRUE);
  // All accounts selected also yields a null account, yet it is a valid choice, hence the second
  // test.
  if (GetSelectedAccount() == nullptr && !(HasAllAccountsItem() && m_combo.GetCurSel() == 0)) {
    ShowAccountProblem();
    SetUserQuery(FALSE);
    return;
  }
  // A running query is not interrupted. The wish is noted and OnRequestResult acts on it after the
  // answer, so several clicks lead to one further query.
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return;
  }
  Query();
}

// ---- Dates and times ----

CString CViewTitleBase::FormatServerTime(const CString& strTime) {
  if (strTime.IsEmpty()) {
    // No time in the answer: the market's clock now, as the answers' own times read.
    std::tm market{};
    GetMarketNow(&market);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &market);
    return buf;
  }
  CString t = strTime;
  // Only the form "20240503 090705" is taken apart, giving "2024/05/03 09:07:05". A text of
  // another length, or without the space at index 8, is shown as it came.
  if (t.GetLength() != 15 || t[8] != ' ') return t;
  return t.Mid(0, 4) + "/" + t.Mid(4, 2) + "/" + t.Mid(6, 2) + " " + t.Mid(9, 2) + ":" + t.Mid(11, 2) + ":" + t.Mid(13, 2);
}

void CViewTitleBase::SetUpdateTime(const CString& strTime) {
  m_strStatus.Format("%s [%s]", m_strStatusPrefix.GetString(), FormatServerTime(strTime).GetString());
  m_statusLabel.SetText(m_strStatus);
  // The label takes its text's width in its own font, so that nothing after it on the row is
  // covered by an empty stretch of label.
  if (m_statusLabel.GetSafeHwnd() != nullptr) {
    CRect rc;
    m_statusLabel.GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.right = rc.left + m_statusLabel.MeasureText(m_strStatus);
    m_statusLabel.MoveWindow(rc);
  }
  // The label's width has just changed, so views that place controls after it get the chance to
  // move them.
  RecalcTitleLayout(0);
}

// Reports the first rule that fails and stops, so the user sees one message at a time. A limit of
// -1 switches its rule off, whatever the flags say.
BOOL CViewTitleBase::ValidateDateRange(long nStart, long nEnd, long nToday, BOOL bCheckStartLimit, BOOL bCheckSpan) {
  if (nStart > nEnd) {
    ShowViewMessage(this, TradeString(kStrStartAfterEnd), MB_ICONHAND);
    return FALSE;
  }
  // The limit day itself is refused. With today 20240331 and one month back the limit is 20240229,
  // so 20240301 is the earliest start accepted.
  if (bCheckStartLimit && m_nMonthsBack != -1 && nStart <= MonthsBefore(nToday, m_nMonthsBack)) {
    CString text;
    text.Format(TradeString(kStrStartBeforeLimit), m_nMonthsBack);
    ShowViewMessage(this, text, MB_ICONHAND);
    return FALSE;
  }
  // A month counts as 30 days here. With a maximum of 3 the span may be 90 days: 20240101 to
  // 20240331 is exactly 90 and passes, while 20240401 as the end makes 91 and fails.
  if (bCheckSpan && m_nMaxSpanMonths != -1 && DayNumber(nEnd) - DayNumber(nStart) > m_nMaxSpanMonths * 30L) {
    CString text;
    text.Format(TradeString(kStrSpanTooLong), m_nMaxSpanMonths);
    ShowViewMessage(this, text, MB_ICONHAND);
    return FALSE;
  }
  return TRUE;
}

int CViewTitleBase::GetDateSettingValue(int nField) const {
  CDealMgr* deal = DealMgr();
  CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  // The missing value is -1, the same number that means no limit to the date rules, so a view
  // without broker settings is not restricted.
  return info != nullptr ? info->GetViewSettingValue(static_cast<int>(m_dwFooterId), nField) : -1;
}

CString CViewTitleBase::GetDateSettingText(int nField) const {
  CDealMgr* deal = DealMgr();
  CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->GetViewSettingText(static_cast<int>(m_dwFooterId), nField) : CString();
}

void CViewTitleBase::InitDateRange() { InitDateRangeFor(GetMarketToday()); }

void CViewTitleBase::InitDateRangeFor(long nToday) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || GetBrokerServiceInfo(deal->GetActServiceTSID()) == nullptr) return;
  SetDateRules(GetDateSettingValue(1), GetDateSettingValue(5));
  // Without a limit the pickers keep the range they have.
  if (m_nMonthsBack == -1) return;
  const COleDateTime today(static_cast<int>(nToday / 10000), static_cast<int>(nToday / 100 % 100),
                           static_cast<int>(nToday % 100), 0, 0, 0);
  COleDateTime first;
  if (today.GetStatus() != COleDateTime::valid || !GetDateMonthsBefore(today, m_nMonthsBack, &first)) return;
  SYSTEMTIME range[2]{};
  if (!first.GetAsSystemTime(range[0]) || !today.GetAsSystemTime(range[1])) return;
  // Views without date pickers pass through here too; GetDlgItem then gives null and nothing is
  // sent.
  for (UINT id : {kStartDateId, kEndDateId})
    if (CWnd* picker = GetDlgItem(id)) picker->SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
}

void CViewTitleBase::OnDatePickerDropDown(NMHDR*, LRESULT* pResult) {
  // Worked out anew at each drop-down, so a view left open past midnight offers the new day.
  InitDateRange();
  *pResult = 0;
}

BOOL CViewTitleBase::GetDatePickerTime(BOOL bStart, SYSTEMTIME* pTime) const {
  CWnd* picker = GetDlgItem(bStart ? kStartDateId : kEndDateId);
  if (picker == nullptr || pTime == nullptr) return FALSE;
  // A picker whose check box is off answers GDT_NONE, which counts as no date, and
  // GetDatePickerDate turns that into 0.
  return picker->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTime)) == GDT_VALID;
}

long CViewTitleBase::GetDatePickerDate(BOOL bStart) const {
  SYSTEMTIME st{};
  if (!GetDatePickerTime(bStart, &st)) return 0;
  // 3 May 2024 becomes 20240503, so dates compare in calendar order as plain numbers.
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

BOOL CViewTitleBase::SetDatePickerTime(BOOL bStart, const SYSTEMTIME* pTime) {
  CWnd* picker = GetDlgItem(bStart ? kStartDateId : kEndDateId);
  if (picker == nullptr || pTime == nullptr) return FALSE;
  return picker->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(pTime)) != 0;
}

BOOL CViewTitleBase::ValidateDateRange(BOOL bCheckStartLimit, BOOL bCheckSpan) {
  if (GetDlgItem(kStartDateId) == nullptr || GetDlgItem(kEndDateId) == nullptr) return FALSE;
  return ValidateDateRange(GetDatePickerDate(TRUE), GetDatePickerDate(FALSE), GetMarketToday(), bCheckStartLimit, bCheckSpan);
}

BOOL CViewTitleBase::AutoSizeListColumns(CListCtrl* pList, int nList) {
  // Only lists 0 and 1 have their total width kept. It is reset before the checks, so an early
  // return leaves 0 and not an outdated width. Other list numbers are sized without being
  // recorded, and must not index the array.
  if (nList == 0 || nList == 1) m_nListWidths[nList] = 0;
  if (pList == nullptr || pList->GetSafeHwnd() == nullptr || pList->GetHeaderCtrl() == nullptr) return FALSE;
  const int columns = pList->GetHeaderCtrl()->GetItemCount();
  if (columns <= 0) return FALSE;
  CClientDC dc(pList);
  CFont* old = dc.SelectObject(CXTPPaintManager::XTPPaintManager()->GetRegularFont());
  static const CString wide = ACP("國");
  const double reference = dc.GetTextExtent(wide).cx;
  int total = 0;
  for (int c = 0; c < columns; ++c) {
    char caption[256] = "";
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = caption;
    col.cchTextMax = sizeof caption;
    pList->GetColumn(c, &col);
    int widest = dc.GetTextExtent(caption).cx;
    for (int i = 0; i < pList->GetItemCount(); ++i) {
      const CString text = pList->GetItemText(i, c);
      // Measured in the form with separators, which is wider than the bare digits, so a grouped
      // number still fits.
      if (!text.IsEmpty()) widest = std::max<int>(widest, dc.GetTextExtent(COrderUtil::ConvertNumber(text, -1)).cx);
    }
    // The margin scales with the font. If the reference character is 12 wide and the widest text
    // 60, the column wants 12 * 1.5 + 60 + 4 = 82.
    const int wanted = static_cast<int>(reference * 1.5 + widest + 4);
    // Columns only grow, so a width the user has enlarged survives the next sizing.
    const int width = std::max(pList->GetColumnWidth(c), wanted);
    pList->SetColumnWidth(c, width);
    total += width;
  }
  dc.SelectObject(old);
  if (nList == 0 || nList == 1) m_nListWidths[nList] = total;
  return TRUE;
}

// ---- The query cycle ----

BOOL CViewTitleBase::Query() {
  if (m_bUserQuery) CGoxLogMgr::WriteProcStart(kLogCategory, "Query");
  OnQueryState(0);
  // Drops what is still pending before the new request is made, so an older answer cannot
  // overwrite the newer one.
  ClearPendingRequests();
  if (MakeRequest()) {
    // Setting the same timer id again restarts the wait. The timer is killed when the answer
    // arrives or in StopQuery.
    SetTimer(kRequestTimer, kRequestTimeoutMs, nullptr);
    return TRUE;
  }
  // No answer will come, so the busy state begun by OnQueryState(0) has to be ended here.
  OnQueryState(1);
  if (m_bUserQuery) {
    CGoxLogMgr::WriteLog(kLogCategory, "CHECK_REQUSET", "Make Request Fail");
    CGoxLogMgr::WriteProcEnd(kLogCategory, "Query");
  }
  return FALSE;
}

BOOL CViewTitleBase::StartRequest(ITSRequest* pRequest) {
  if (pRequest == nullptr) return FALSE;
  int id1 = 0, id2 = 0;
  pRequest->GetIds(&id1, &id2);
  // The sink's address travels through the trade API and comes back as the lParam of the done
  // message. It is put into m_sinks before the start, because OnRequestDone accepts no address
  // that is missing there.
  auto* sink = new RequestSink{this, id1, id2};
  m_sinks.insert(sink);
  YorvP_NOTIFY notify{GetSafeHwnd(), WM_TRADE_REQUEST_DONE, sink};
  if (pRequest->Start(&notify) < 0) {
    // A request that did not start is expected to send no done message, so the sink is withdrawn
    // and deleted at once.
    m_sinks.erase(sink);
    delete sink;
    return FALSE;
  }
  return TRUE;
}

void CViewTitleBase::AddPendingRequest(ITSRequest* pRequest) {
  if (pRequest == nullptr) return;
  int id1 = 0, id2 = 0;
  pRequest->GetIds(&id1, &id2);
  // The map holds its own reference. Taking it before the old entry is released keeps the object
  // alive even when the same request is added twice.
  pRequest->AddRef();
  auto it = m_pending.find({id1, id2});
  if (it != m_pending.end()) {
    it->second->Release();
    it->second = pRequest;
  } else {
    m_pending[{id1, id2}] = pRequest;
  }
}

void CViewTitleBase::RemovePendingRequest(ITSRequest* pRequest) {
  if (pRequest == nullptr) return;
  int id1 = 0, id2 = 0;
  pRequest->GetIds(&id1, &id2);
  auto it = m_pending.find({id1, id2});
  if (it == m_pending.end()) return;
  it->second->Release();
  m_pending.erase(it);
}

// Lets go of the requests without cancelling them. Their done messages may still arrive;
// OnRequestDone then deletes the sink and finds no matching ids.
void CViewTitleBase::ClearPendingRequests() {
  for (auto& [ids, request] : m_pending) request->Release();
  m_pending.clear();
}

void CViewTitleBase::CancelRequests() {
  for (auto& [ids, request] : m_pending) {
    // Cancelled while the map's reference still holds the object; only then is that reference
    // given back.
    request->Cancel();
    request->Release();
  }
  m_pending.clear();
  if (m_bUserQuery) {
    CGoxLogMgr::WriteLog(kLogCategory, "CANCEL_REQUEST", "User Cancel Request");
    CGoxLogMgr::WriteProcEnd(kLogCategory, "Query");
  }
}

// Used for a timeout, a lost connection, a hidden view and destruction. It can be called when
// nothing is running, since an empty map and a missing timer do no harm.
void CViewTitleBase::StopQuery() {
  m_bUserQuery = FALSE;
  CancelRequests();
  if (GetSafeHwnd() != nullptr) KillTimer(kRequestTimer);
  OnQueryState(1);
}

int CViewTitleBase::HandleResult(ITSResult* pResult) {
  // Parsing comes first, because UpdateDisplay shows what ParseResult stored: the rows, the totals
  // and the server time.
  const int parsed = ParseResult(pResult);
  UpdateDisplay();
  return parsed;
}

BOOL CViewTitleBase::ShowNoDataMessage(int nRows) {
  if (nRows > 0) return FALSE;
  ShowViewMessage(this, TradeString(kStrNoData), 0);
  return TRUE;
}

LRESULT CViewTitleBase::OnRequestDone(WPARAM, LPARAM lParam) {
  auto* sink = reinterpret_cast<RequestSink*>(lParam);
  // Only a sink this view handed out is read; any other lParam is not ours to touch.
  auto own = m_sinks.find(sink);
  if (own == m_sinks.end()) return 1;
  m_sinks.erase(own);
  // Both facts are copied out before the sink is deleted.
  const std::pair<int, int> ids{sink->nId1, sink->nId2};
  const bool mine = sink->pView == this;
  delete sink;
  // The count is asked first because m_pending[ids] would insert an empty entry for ids that are
  // not there. When the ids are no longer pending, the answer belongs to a query that was dropped,
  // and the timer of a newer one keeps running.
  if (mine && m_pending.count(ids) != 0 && m_pending[ids] != nullptr) {
    KillTimer(kRequestTimer);
    // Posted, so that parsing and message boxes run after the notification has returned to its
    // sender.
    PostMessage(WM_TRADE_REQUEST_RESULT, (WPARAM)ids.first, (LPARAM)ids.second);
  }
  return 1;
}

LRESULT CViewTitleBase::OnRequestResult(WPARAM wParam, LPARAM lParam) {
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  // Stays -1 when there is no answer to read, so OnQueryFinished can tell that from the 0 of a
  // success.
  int code = -1;
  auto it = m_pending.find({(int)wParam, (int)lParam});
  if (it != m_pending.end() && it->second != nullptr) {
    request = it->second;
    // Handling the answer may show a message box, whose message loop can clear m_pending. This
    // extra reference keeps the request usable until the end of the method.
    request->AddRef();
    CWnd* top = GetTopLevelParent();
    // A disabled top-level window usually means that a modal dialog is open. The error then goes
    // to the log without a second box on top.
    const BOOL canShow = top != nullptr && top->IsWindowEnabled();
    if (request->GetResult(&result) && result != nullptr) {
      code = result->GetResultCode();
      if (code != 0) {
        CString text;
        CDealMgr* deal = DealMgr();
        if (deal != nullptr && deal->XferErrorCode(code, text)) {
          if (canShow) ShowViewMessage(this, text, MB_ICONHAND);
        } else if (canShow) {
          // A code the trade library has no text for: its code and message under their labels.
          CString shown;
          shown.Format("%s:%s\n%s:%s", TradeString(kStrErrorCode).GetString(), result->GetCodeText().GetString(),
                       TradeString(kStrErrorMessage).GetString(), result->GetCodeMessage().GetString());
          ShowViewMessage(this, shown, 0);
        }
        CString log;
        log.Format("Code:%s CodeMsg:%s", result->GetCodeText().GetString(), result->GetCodeMessage().GetString());
        CGoxLogMgr::WriteLog(kLogCategory, "CHECK_RESULT", log);
        OnQueryFailed();
      } else {
        HandleResult(result);
        OnResultHandled(result);
      }
    } else {
      if (canShow) ShowViewMessage(this, TradeString(kStrQueryNoAnswer), MB_ICONHAND);
      CGoxLogMgr::WriteLog(kLogCategory, "CHECK_RESULT", TradeString(kStrQueryNoAnswer));
    }
  }
  OnQueryFinished(code);
  if (m_bUserQuery) CGoxLogMgr::WriteProcEnd(kLogCategory, "Query");
  m_bUserQuery = FALSE;
  // Removed only after the handling, so a re-query arriving in the meantime still sees a pending
  // request and is noted instead of started. A null request is ignored.
  RemovePendingRequest(request);
  OnQueryState(1);
  // Runs last, when nothing is pending for this answer any more. The flag is cleared before the
  // post, so one noted wish leads to one query.
  if (m_bPendingRequery) {
    m_bPendingRequery = false;
    if (m_bAutoQuery) PostMessage(WM_TRADE_REQUERY, 0, 0);
    else OnQueryComplete();
  }
  if (request != nullptr) request->Release();
  if (result != nullptr) result->Release();
  return 1;
}

LRESULT CViewTitleBase::OnRequery(WPARAM wParam, LPARAM) {
  // A re-query another view sent through the stock manager concerns the selected tab only; the
  // sender has its own answer already.
  if (wParam != 0 && (reinterpret_cast<HWND>(wParam) == GetSafeHwnd() || GetOwnerActiveTabWnd() != this)) return 0;
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  Query();
  return 0;
}

void CViewTitleBase::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimer) {
    // The answer did not come in time: the query is cancelled quietly and its busy state ends;
    // a late answer finds nothing pending.
    StopQuery();
    return;
  }
  if (nIDEvent == kRefreshTimer) {
    OnRefreshTimer();
    return;
  }
  CViewBase::OnTimer(nIDEvent);
}

void CViewTitleBase::OnShowWindow(BOOL bShow, UINT nStatus) {
  CViewBase::OnShowWindow(bShow, nStatus);
  // Status 0 means that the view itself was hidden by a ShowWindow call, such as a change of tab.
  // When the parent is minimised the status is not 0 and the query goes on.
  if (!bShow && nStatus == 0) StopQuery();
}

// ---- Order and fill pushes ----

int CViewTitleBase::ClassifyTradeReport(int nKind, const YorvNotifyRecord* pRecord, int nFlags) const {
  // The result says what to do: 0 nothing, 1 an order report, 2 a fill, 3 the order and fill case.
  // A view that is not on the active tab ignores pushes.
  if (GetOwnerActiveTabWnd() != this) return 0;
  if (pRecord == nullptr) return 1;
  if (m_combo.GetSafeHwnd() != nullptr && m_combo.GetCount() == 0) return 0;
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  // The record's texts are bounded by their fields, not by a terminator the sender promised.
  auto text = [](const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); };
  // Reports of another service than the active one are not for this view, even if the account id
  // happens to match.
  if (text(pRecord->TSID, sizeof pRecord->TSID) != tsid) return 0;
  const CString account = text(pRecord->Account, sizeof pRecord->Account);
  const TradeAccount* known = FindAccount(account);
  // Both tests are needed: the view must know the account, and the present selection must include
  // it. Since inCombo implies that known is not null, the cases below may use known->nKind.
  const BOOL inCombo = known != nullptr && IsAccountInCombo(account, known->nKind);
  const int state = std::atoi(text(pRecord->State, sizeof pRecord->State).GetString());
  switch (nKind) {
    case 0:
      // State 300 always counts, state 100 only together with a flag, and other states not at all.
      return state == 100 ? (nFlags != 0 ? 1 : 0) : (state == 300 ? 1 : 0);
    case 1: {
      if (account.IsEmpty()) return 1;
      if (!inCombo) return 0;
      // The broker's settings map the status code to a bit mask, and one bit shared with nFlags is
      // enough.
      return (GetReportStatusMask(pRecord, known->nKind) & nFlags) != 0 ? 1 : 0;
    }
    case 2:
    case 3:
      return inCombo ? 1 : 0;
    case 4:
      return nFlags != 0 && inCombo ? 2 : 0;
    case 5:
      return nFlags != 0 && inCombo ? 3 : 0;
    case 6:
      return state == 1 || state == 3 ? 1 : 0;
    default:
      return 0;
  }
}

int CViewTitleBase::GetReportStatusMask(const YorvNotifyRecord* pRecord, int nAccountKind) {
  CDealMgr* deal = DealMgr();
  CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  if (pRecord == nullptr || info == nullptr) return 0;
  // The status code is the state text's first two characters.
  const CString code(pRecord->State, static_cast<int>(strnlen(pRecord->State, 2)));
  // An empty code would read as 0 in atoi and look up an entry that the record never named.
  if (code.IsEmpty()) return 0;
  return info->LookupActReportValue(nAccountKind, std::atoi(code.GetString()));
}

int CViewTitleBase::OnTradeReportNotify(int nKind, const YorvNotifyRecord* pRecord, int nFlags) {
  const int meaning = ClassifyTradeReport(nKind, pRecord, nFlags);
  if (meaning == 1) OnOrderReport();
  else if (meaning == 2) OnMatchReport(pRecord);
  else if (meaning == 3) OnOrderMatchReport(pRecord);
  return meaning;
}

BOOL CViewTitleBase::OnOrderReport() {
  // Posting lets a burst of pushes collapse: while a query runs, OnRequery merely sets one flag,
  // so three reports lead to a single further query.
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return TRUE;
}

BOOL CViewTitleBase::OnMatchReport(const YorvNotifyRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return TRUE;
}

BOOL CViewTitleBase::OnOrderMatchReport(const YorvNotifyRecord* pRecord) {
  if (pRecord == nullptr) return FALSE;
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return TRUE;
}

// Sends the re-query to the stock manager's window for the other views. A sender passes its own
// window in wParam, and OnRequery uses that to skip the sender.
BOOL CViewTitleBase::PostRequeryViaStockMgr(WPARAM wParam, LPARAM lParam) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || stocks->GetSafeHwnd() == nullptr) return FALSE;
  ::PostMessage(stocks->GetSafeHwnd(), WM_TRADE_REQUERY, wParam, lParam);
  return TRUE;
}

LRESULT CViewTitleBase::OnTradePush(WPARAM wParam, LPARAM lParam) {
  // The trade API's kinds: an order changed is an account's order (2), a fill a fill (4).
  const auto* record = reinterpret_cast<const YorvNotifyRecord*>(lParam);
  if (record == nullptr) return 0;
  // The flag 1 matters for a fill: kind 4 with a flag of 0 would be classified as nothing. An
  // order of the selected account becomes meaning 1 and a fill meaning 2, and both end in a posted
  // re-query unless a subclass reacts differently. Other push kinds are ignored.
  if (wParam == YORV_NOTIFY_ORDER) OnTradeReportNotify(2, record, 1);
  else if (wParam == YORV_NOTIFY_FILL) OnTradeReportNotify(4, record, 1);
  return 0;
}
