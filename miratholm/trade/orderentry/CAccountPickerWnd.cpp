/*
 * Runs a window that lists trade accounts, sends a request for the chosen one and fills a report
 * from the answer. Derived classes supply the columns, the request, the reading of the answer and
 * the order a clicked cell makes. Query starts a request and keeps it in m_pPending; the
 * completion message brings OnRequestDone, which reads the result and releases both. Pushed
 * reports, refreshes, announcements and service notices all end in the same automatic query, by
 * way of Requery or CheckConnection. CreatePicker has to succeed first, because the report and the
 * account list exist only from then on.
 */
#include "miratholm/trade/orderentry/CAccountPickerWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(CAccountPickerWnd, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CAccountPickerWnd, CXTResizeDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_BN_CLICKED(kPickerQueryId, OnQueryButton)
ON_CBN_SELCHANGE(kPickerAccountId, OnAccountChanged)
ON_MESSAGE(WM_PICKER_REQUEST_DONE, OnRequestDone)
ON_MESSAGE(WM_PICKER_PUSH, OnPush)
ON_MESSAGE(WM_PICKER_REFRESH, OnRefresh)
ON_MESSAGE(WM_PICKER_REQUERY, OnRequeryBroadcast)
ON_MESSAGE(WM_PICKER_SERVICE, OnServiceNotice)
ON_MESSAGE(WM_PICKER_COLORSET, OnColorSet)
END_MESSAGE_MAP()

CAccountPickerWnd::~CAccountPickerWnd() {
  // OnDestroy normally leaves nothing pending, and a second ReleasePending then does nothing. The
  // report object is deleted here because PostNcDestroy is empty and OnDestroy destroys only its
  // window.
  ReleasePending();
  delete m_pReport;
}

CString CAccountPickerWnd::ServiceTSID() const {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetActServiceTSID() : CString();
}

// A sink that is set replaces the message box, and its return value becomes the answer.
int CAccountPickerWnd::ShowMessage(const CString& strText) {
  if (Sink()) return Sink()(this, strText, 0);
  return ::MessageBoxA(GetSafeHwnd(), strText, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// Returns FALSE as soon as the dialog or one of its controls can't be made. The order of the later
// steps matters: the row rectangles are taken once the controls exist, and the closing OnSize and
// OnColorSet need the report.
BOOL CAccountPickerWnd::CreatePicker(CWnd* pOwner, CPoint ptAt, OrderTaker taker, const CString& strTitle, CSize size,
                                     const CRect& rcReport) {
  m_taker = std::move(taker);
  // Under the point where it fits on the screen, else above it (an order box docked at the
  // screen's bottom), and never beyond the screen's edges.
  RECT work{};
  const bool asChild = m_pChildParent != nullptr && m_pChildParent->GetSafeHwnd() != nullptr;
  if (!asChild && ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && work.bottom > work.top) {
    CRect owner(ptAt, CSize(0, 0));
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr) pOwner->GetWindowRect(&owner);
    // With a work area from 0 to 1080, a height of 300, a point at 900 and an owner whose top is
    // 870, 900 + 300 passes the bottom, so y becomes 870 - 300 = 570. The outer max keeps the top
    // edge on the screen.
    if (ptAt.y + size.cy > work.bottom) ptAt.y = std::max<LONG>(work.top, std::min<LONG>(owner.top, ptAt.y) - size.cy);
    // The upper bound is raised to work.left when the window is wider than the screen, because
    // std::clamp requires its low bound not to exceed the high one.
    ptAt.x = std::clamp<LONG>(ptAt.x, work.left, std::max<LONG>(work.left, work.right - size.cx));
  }
  // The template as a pane hosts it; a pop-up takes the same one with a caption and a frame.
  const UINT id = TemplateId();
  DialogTemplate hosted(0, 0, 260, 130, "", WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL, WS_EX_CONTROLPARENT);
  hosted.Font(9, "MS Shell Dlg");
  // The child is created by template number, so the template must be registered before
  // CDialog::Create looks for it. The lookup keeps a second picker of the same kind from
  // registering it again.
  if (DialogFindTemplate(nullptr, MAKEINTRESOURCE(id)) == nullptr) DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), hosted);
  // A hosted picker is sized by its host: no grip, no least size.
  if (asChild) SetFlag(xtResizeNoSizeIcon | xtResizeNoMinsize);
  // OnColorSet reads this flag, so it has to be set before the call at the end of this method.
  m_bUseSchemeColour = asChild ? TRUE : FALSE;
  DialogTemplate popup(0, 0, 260, 130, strTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN);
  popup.Font(9, "MS Shell Dlg");
  if (!(asChild ? CDialog::Create(id, m_pChildParent) : CreateIndirect(popup.Get(), pOwner))) return FALSE;
  if (asChild) {
    // The resizing dialog takes a sizing frame; inside a pane the pane's edge is its frame.
    ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    SetDlgCtrlID(static_cast<int>(m_nChildId));
  }
  SetWindowPos(nullptr, asChild ? 0 : ptAt.x, asChild ? 0 : ptAt.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  CWnd* side = nullptr;
  if (!m_account.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(4, 4, 164, 164), this, kPickerAccountId) ||
      !m_query.Create(TradeString(kStrQuery), child | BS_PUSHBUTTON, CRect(168, 4, 228, 26), this, kPickerQueryId) ||
      (side = CreateSideControl(child)) == nullptr)
    return FALSE;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)))
    for (CWnd* w : {static_cast<CWnd*>(&m_account), static_cast<CWnd*>(&m_query), side}) w->SetFont(font, FALSE);
  m_pReport = new CLombReportCtrl;
  if (!m_pReport->CreateControl(this, kPickerReportId, rcReport, 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_BORDER))
    return FALSE;
  m_row.clear();
  // Records where the controls above the report were first placed, in client coordinates. The
  // report is left out because OnSize places it separately. LayoutRow works from these rectangles
  // and not from the current ones, so a window that grows again gets its full account list back.
  for (HWND h = ::GetWindow(GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h == m_pReport->GetSafeHwnd()) continue;
    CRect r;
    ::GetWindowRect(h, &r);
    ScreenToClient(&r);
    m_row.push_back({h, r});
  }
  BuildColumns();
  FillAccounts();
  // Pushed reports, service notices and the other windows' announcements come through the
  // trade API's stock manager.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  CRect rc;
  GetClientRect(&rc);
  // Sizes that arrived during creation found neither the recorded row nor the report, so the
  // layout is run once by hand now that both exist.
  OnSize(0, rc.Width(), rc.Height());
  OnColorSet(0, 0);
  return TRUE;
}

// The window handle is still valid here, so the stock manager is given the same handle that
// CreatePicker registered. The request goes before the rows and the report window, so no answer is
// read into a report that is gone.
void CAccountPickerWnd::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  ReleasePending();
  if (m_pReport != nullptr && m_pReport->GetSafeHwnd() != nullptr) {
    ClearRows();
    m_pReport->DestroyWindow();
  }
  CXTResizeDialog::OnDestroy();
}

// For controls ending at 312 and a width of 300, the excess is 312 + 4 - 300 = 16: a list 160 wide
// shrinks to 144 and the controls to its right move left by 16. At a width of 100 the list stops
// at 10, the shift is 150, and the rest of the row is cut off.
void CAccountPickerWnd::LayoutRow(int cx) {
  const HWND combo = m_account.GetSafeHwnd();
  auto it = std::find_if(m_row.begin(), m_row.end(), [combo](const RowControl& c) { return c.hWnd == combo; });
  if (it == m_row.end()) return;
  int right = 0;
  for (const RowControl& c : m_row) right = std::max<int>(right, c.rc.right);
  const int excess = std::max(0, right + 4 - cx);
  const int width = std::max(10, it->rc.Width() - excess);
  const int shift = it->rc.Width() - width;
  for (const RowControl& c : m_row) {
    if (!::IsWindow(c.hWnd)) continue;
    CRect r = c.rc;
    if (c.hWnd == combo) r.right = r.left + width;
    else if (r.left >= it->rc.right) r.OffsetRect(-shift, 0);
    ::SetWindowPos(c.hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CAccountPickerWnd::OnSize(UINT nType, int cx, int cy) {
  CXTResizeDialog::OnSize(nType, cx, cy);
  // A minimized window reports no useful width, so the row keeps its last layout.
  if (nType != SIZE_MINIMIZED && cx > 0) LayoutRow(cx);
  if (m_pReport == nullptr || m_pReport->GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0) return;
  // The top 30 pixels belong to the control row; a window lower than that gives the report a
  // height of 0 instead of a negative one.
  m_pReport->MoveWindow(0, 30, cx, std::max(0, cy - 30));
}

// Rebuilds the list from the service ServiceTSID names. Without a service the list stays empty.
// The previous selection is not kept; SelectFilledAccount chooses again.
void CAccountPickerWnd::FillAccounts() {
  m_account.ResetContent();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(ServiceTSID()) : nullptr;
  if (ts == nullptr) return;
  std::vector<int> kinds;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    // Zero can be a listed type, as the Hong Kong picker accepts it, so the type starts at a value
    // that stands for none.
    a.Type = -1;
    if (ts->GetAccount(i, &a) && ListsAccountType(a.Type)) {
      m_account.AddString(a.TradeID);
      // The combo box is made without CBS_SORT, so entries keep the order they were added in and
      // kinds[i] describes entry i.
      kinds.push_back(a.Type);
    }
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  SelectFilledAccount(kinds);
}

// SetCurSel sends no CBN_SELCHANGE, so choosing an entry here starts no query; the caller decides
// whether one follows.
void CAccountPickerWnd::SelectFilledAccount(const std::vector<int>& kinds) {
  if (!kinds.empty()) m_account.SetCurSel(0);
}

// An empty or unlisted id leaves the selection as it was, and the query then runs for that one.
// The result is the query's.
BOOL CAccountPickerWnd::SelectAccount(const CString& strAccount) {
  const int at = strAccount.IsEmpty() ? -1 : m_account.FindStringExact(-1, strAccount);
  if (at >= 0) m_account.SetCurSel(at);
  return Query(FALSE);
}

// The account is not checked against ListsAccountType, and it stays the only entry until
// FillAccounts next rebuilds the list. TRUE is returned even when Requery declines because the
// window is hidden.
BOOL CAccountPickerWnd::SetSingleAccount(const CString& strAccount) {
  if (m_account.GetSafeHwnd() != nullptr) {
    m_account.ResetContent();
    if (m_account.AddString(strAccount) >= 0) m_account.SetCurSel(0);
  }
  Requery();
  return TRUE;
}

int CAccountPickerWnd::GetRowCount() const {
  return m_pReport != nullptr && m_pReport->GetRecords() != nullptr ? m_pReport->GetRecords()->GetCount() : 0;
}

// The request is cancelled before its reference is given up. With the pointer null, IsQueryRunning
// is FALSE and OnRequestDone ignores a completion message that still arrives.
void CAccountPickerWnd::ReleasePending() {
  if (m_pPending == nullptr) return;
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
}

void CAccountPickerWnd::ClearRows() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  m_pReport->GetRecords()->RemoveAll();
  if (m_pReport->GetSafeHwnd() != nullptr) m_pReport->Populate();
}

// Takes a reference on the service object and releases it on both the refused and the normal path.
// Only states 2 and 3 let a query through. An automatic query is refused silently; a user's gets a
// message and OnQueryRefused.
BOOL CAccountPickerWnd::Query(BOOL bUser) {
  CDealMgr* deal = DealMgr();
  const int sel = m_account.GetSafeHwnd() != nullptr ? m_account.GetCurSel() : -1;
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(ServiceTSID()) : nullptr;
  int state = 0;
  if (ts != nullptr) ts->GetState(&state);
  if (sel < 0 || ts == nullptr || (state != 2 && state != 3)) {
    if (bUser) {
      // The connection is tested first, as an empty list is to be expected without one. When
      // connected, an empty list gives kStrNoAccount and a filled one with nothing selected gives
      // kStrChooseAccount.
      const UINT id = ts == nullptr || (state != 2 && state != 3) ? kStrNotConnected : m_account.GetCount() == 0 ? kStrNoAccount : kStrChooseAccount;
      ShowMessage(TradeString(id));
      OnQueryRefused();
    }
    if (ts != nullptr) ts->Release();
    return FALSE;
  }
  // A new query drops the answer of the one before.
  ReleasePending();
  ClearRows();
  CString account;
  m_account.GetLBText(sel, account);
  BeforeQuery(bUser, account);
  ITSRequest* request = nullptr;
  YorvP_ACCOUNT_INFO block{};
  // Set before StartRequest because the request's last parameter is derived from it.
  m_bUserQuery = bUser;
  BOOL ok = StartRequest(ts, &request) && request != nullptr &&
            deal->BuildRequestAccInfo(ts, &block, account, "", '5') != 0 && request->AddAccount(&block) >= 0;
  // This type of record can hold the password, as FillAccounts notes, so it is wiped whether or
  // not the request could be built.
  std::memset(&block, 0, sizeof block);
  if (ok) {
    // Passing this window as the context lets OnRequestDone compare it with its lParam and turn
    // away messages meant for another picker.
    YorvP_NOTIFY notify{GetSafeHwnd(), WM_PICKER_REQUEST_DONE, this};
    ok = request->Start(&notify) >= 0;
  }
  if (ok) {
    // On success the reference moves to m_pPending, and OnRequestDone or ReleasePending gives it
    // up; on failure it is released below. Only the button is disabled while waiting, so choosing
    // another account still replaces the running query.
    m_pPending = request;
    m_bUserQuery = bUser;
    m_query.EnableWindow(FALSE);
  } else if (request != nullptr) {
    request->Release();
  }
  ts->Release();
  return ok;
}

// Falls back to the machine's clock when the service gives no trade day. tm_year counts from 1900
// and tm_mon from 0, hence the additions; a tm_mon of 2 and a tm_mday of 5 contribute 300 + 5 to
// the number.
ITSParam* CAccountPickerWnd::MakeQueryParam(int nAccountType, std::initializer_list<int> values) const {
  int midnight = 0;
  const std::time_t day = VornGetAccTDate(ServiceTSID(), nAccountType, &midnight) && midnight > 0
                              ? static_cast<std::time_t>(midnight)
                              : std::time(nullptr);
  std::tm local{};
  localtime_r(&day, &local);
  return MakeQueryParamOn((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday, values);
}

// The parameters are positional: values of {4, 7} in a user's query give the date, 4, 7, 0. It
// reads m_bUserQuery, so it belongs inside StartRequest, after Query has set the flag.
ITSParam* CAccountPickerWnd::MakeQueryParamOn(int nDate, std::initializer_list<int> values) const {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return nullptr;
  param->AddInt(nDate);
  for (int v : values) param->AddInt(v);
  param->AddInt(m_bUserQuery ? 0 : 1);
  return param;
}

LRESULT CAccountPickerWnd::OnRequestDone(WPARAM, LPARAM lParam) {
  // Only the answer of the query in flight is read; a dropped one's request is gone.
  if (reinterpret_cast<CAccountPickerWnd*>(lParam) != this || m_pPending == nullptr) return 1;
  if (m_query.GetSafeHwnd() != nullptr) m_query.EnableWindow(TRUE);
  ITSResult* result = nullptr;
  if (!m_pPending->GetResult(&result) || result == nullptr) return 1;
  ClearRows();
  CString account;
  if (m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), account);
  ReadAnswer(result, account);
  // The user's own answer tells the other windows of the market to ask again.
  CStockMgr2* stocks = m_bUserQuery && result->GetResultCode() == 0 ? StockMgr() : nullptr;
  // Posting lets this answer be finished before the others react. The window handle lets
  // OnRequeryBroadcast skip the sender, and since automatic queries announce nothing, the
  // requeries this causes don't set off further rounds.
  if (stocks != nullptr && stocks->GetSafeHwnd() != nullptr)
    ::PostMessage(stocks->GetSafeHwnd(), WM_PICKER_REQUERY, reinterpret_cast<WPARAM>(GetSafeHwnd()), RequeryKind());
  result->Release();
  m_pPending->Release();
  // Cleared before ShowAnswer, so an override of it already sees IsQueryRunning as FALSE.
  m_pPending = nullptr;
  ShowAnswer();
  return 1;
}

void CAccountPickerWnd::ShowAnswer() {
  m_pReport->Populate();
  m_pReport->AutoFitColumns(TRUE, nullptr);
}

BOOL CAccountPickerWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kPickerReportId && hdr->code == XTP_NM_REPORT_HYPERLINK) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    // The record's index and the column's item index are passed, not the positions on screen,
    // because sorting rows or moving columns changes those while OrderFromCell looks up the record
    // itself.
    if (nm->pRow != nullptr && nm->pColumn != nullptr && nm->nHyperlink >= 0 && nm->pRow->GetRecord() != nullptr)
      OrderFromCell(nm->pRow->GetRecord()->GetIndex(), nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

// TRUE tells the message loop that the message is used up, so neither translation nor dialog
// navigation follows; FALSE lets the window handle it as usual.
BOOL ForwardInputToParent(CWnd* pParent, MSG* pMsg) {
  if (pMsg == nullptr || pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return FALSE;
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_F5) {
        pParent->SendMessage(WM_PICKER_REFRESH, 0, 0);
        return FALSE;
      }
      [[fallthrough]];
    case WM_KEYUP:
    case WM_CHAR:
      pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      // The key is then the window's own too, untranslated.
      ::DispatchMessage(pMsg);
      return TRUE;
    // Windows delivers F10 as a system key, so it never reaches the WM_KEYDOWN case. Other system
    // keys pass on unchanged.
    case WM_SYSKEYDOWN:
      if (pMsg->wParam != VK_F10) return FALSE;
      pParent->SendMessage(WM_COMMAND, kHostFocusCommand, 0);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return FALSE;
    case WM_RBUTTONUP:
      pParent->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default:
      return FALSE;
  }
}

// Both tests are needed: a host must have been named and the window must really be a child,
// otherwise a pop-up would pass its input to its owner.
BOOL CAccountPickerWnd::PreTranslateMessage(MSG* pMsg) {
  CWnd* host = m_pChildParent != nullptr && (GetStyle() & WS_CHILD) ? GetParent() : nullptr;
  if (host != nullptr && ForwardInputToParent(host, pMsg)) return TRUE;
  return CXTResizeDialog::PreTranslateMessage(pMsg);
}

BOOL CAccountPickerWnd::Requery() {
  // A hidden picker (another report of the pane) waits until it shows again.
  if (GetSafeHwnd() == nullptr || !IsWindowVisible() || m_query.GetSafeHwnd() == nullptr) return FALSE;
  return Query(FALSE);
}

// Looks at the service's present state, not at what a notice said. A missing service leaves the
// state 0 and takes the disconnected path.
void CAccountPickerWnd::CheckConnection() {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(ServiceTSID()) : nullptr;
  int state = 0;
  if (ts != nullptr) {
    ts->GetState(&state);
    ts->Release();
  }
  if (state == 2 || state == 3) {
    FillAccounts();
    Requery();
    return;
  }
  // The service is gone: the trade views' requests in flight would never be answered either.
  if (deal != nullptr) deal->CancelRequest();
  ReleasePending();
  // The cancelled request's completion would be ignored, so nothing else would enable the button
  // again.
  if (m_query.GetSafeHwnd() != nullptr) m_query.EnableWindow(TRUE);
  if (m_account.GetSafeHwnd() != nullptr) m_account.ResetContent();
  ClearRows();
}

LRESULT CAccountPickerWnd::OnRequeryBroadcast(WPARAM wParam, LPARAM lParam) {
  // An announcement of another window of this market on the desktops that show trade views; an
  // unnamed one (the owner's) always.
  if (wParam != 0 && lParam != 0) {
    // Hidden pickers, the sender itself and pickers of another market stay out.
    if (!IsWindowVisible() || reinterpret_cast<HWND>(wParam) == GetSafeHwnd() || lParam != RequeryKind()) return 1;
    if (IDesktopFrame* frame = FindDesktopFrame(this); frame != nullptr && frame->GetActiveDesktopID() > 2) return 1;
  }
  Requery();
  return 1;
}

LRESULT CAccountPickerWnd::OnServiceNotice(WPARAM wParam, LPARAM lParam) {
  if (wParam == 3 && lParam != 0) {
    const auto* rec = reinterpret_cast<const char*>(lParam);
    int32_t type = 0;
    std::memcpy(&type, rec + kNoticeTypeAt, sizeof type);
    // The text field may fill the record without a terminator, so the scan stops after 512 - 76 =
    // 436 bytes.
    const std::string text(rec + kNoticeTextAt, strnlen(rec + kNoticeTextAt, kNoticeSize - kNoticeTextAt));
    int n = -1;
    // sscanf reads the whole leading number: "2 ok" gives 2 and is accepted, while "20" gives 20
    // and is ignored.
    if (type != kNoticeConnection || std::sscanf(text.c_str(), "%d", &n) != 1 || (n != 0 && n != 2)) return 0;
    // The connection is going: the answer in flight would never come.
    if (n == 0) ReleasePending();
    CheckConnection();
    return 1;
  }
  if (wParam != 8 || lParam == 0) return 0;
  const auto* notice = reinterpret_cast<const ServiceNotice*>(lParam);
  // The key only has to be non-empty; CheckConnection asks the service ServiceTSID names.
  if (strnlen(notice->szKey, sizeof notice->szKey) == 0) return 0;
  if (notice->nState == 0) ReleasePending();
  CheckConnection();
  return 1;
}

// The report is redrawn only when RefreshSchemeBackColor reports success; a pop-up never gets that
// far because its flag is FALSE.
LRESULT CAccountPickerWnd::OnColorSet(WPARAM, LPARAM) {
  IPaintHost* host = GetPaintHost();
  CColorScheme* scheme = host != nullptr ? host->GetColorScheme(this) : nullptr;
  if (m_bUseSchemeColour && m_pReport != nullptr && m_pReport->GetSafeHwnd() != nullptr && m_pReport->RefreshSchemeBackColor(scheme)) {
    m_pReport->SetCustomBackground(TRUE);
    m_pReport->Populate();
  }
  return 0;
}
