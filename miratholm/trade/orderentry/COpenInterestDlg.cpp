/*
 * Handles the window side of the position list and leaves the positions themselves to the model,
 * which is given the report control to write into. An answer passes from ReadAnswer into the
 * model's store, and ShowAnswer then turns that store into rows, so a change of trade type can
 * rebuild the list without a new answer. Building rows only raises a pending flag; the timer sees
 * it and lays the report out. Quote notices go straight to the model, which revalues and redraws
 * the rows itself. The report pointer must be set in the model before rows are built and is taken
 * back when the window goes.
 */
#include "miratholm/trade/orderentry/COpenInterestDlg.h"

#include "platform/win32/codepage.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(COpenInterestDlg, CAccountPickerWnd)

namespace {

// A function-local static is built on first use, so a sink can be set before any dialog exists;
// all dialogs of this class share it.
CAccountPickerWnd::MessageSink& MessageSinkOf() {
  static CAccountPickerWnd::MessageSink sink;
  return sink;
}

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kInfoProductTable = 12;  // the quote service's futures and options products
// The currency column is made hidden; the column button leaves it as it is.
#define OICOL(item, caption, align, visible) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, visible, true }
// The order matters: the model's ShowColumns works by index, keeping 0 to 3 visible, switching 4
// (the gains) and never touching 5 (the currency).
const ReportColumnDef kColumns[] = {
    OICOL(0, 59550, kLeft, true),  OICOL(1, 59551, kCentre, true), OICOL(2, 59553, kRight, true),
    OICOL(3, 59554, kRight, true), OICOL(4, 59555, kRight, true),  OICOL(5, 59556, kRight, false),
};
#undef OICOL

}  // namespace

BEGIN_MESSAGE_MAP(COpenInterestDlg, CAccountPickerWnd)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_BN_CLICKED(kOITypeId, OnTypeMenu)
ON_BN_CLICKED(kOIColumnsId, OnColumnsButton)
ON_MESSAGE(WM_PICKER_QUOTE, OnQuote)
END_MESSAGE_MAP()

COpenInterestDlg::COpenInterestDlg() : m_model(std::make_shared<COpenInterestModel>(this)) {}

// The model is held by a shared pointer, so its report is cleared here; without one its AddRow,
// BuildRows and OnQuote return FALSE instead of using a dead control.
COpenInterestDlg::~COpenInterestDlg() { m_model->SetReport(nullptr); }

void COpenInterestDlg::SetMessageSink(MessageSink sink) { MessageSinkOf() = std::move(sink); }

namespace {
std::function<void(int)>& HoldingsRefresh() {
  static std::function<void(int)> fn;
  return fn;
}
}  // namespace

void COpenInterestDlg::SetHoldingsRefresh(std::function<void(int accountType)> fn) { HoldingsRefresh() = std::move(fn); }

void COpenInterestDlg::RefreshHoldings(int accountType) {
  // The hook is empty until it is set, and calling an empty std::function throws, hence the test.
  if (HoldingsRefresh()) HoldingsRefresh()(accountType);
}

CAccountPickerWnd::MessageSink& COpenInterestDlg::Sink() const { return MessageSinkOf(); }

BOOL COpenInterestDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  if (!CreatePicker(pOwner, ptAt, std::move(taker), OrderEntryString(kStrPositionsTitle), CSize(520, 260), CRect(0, 30, 500, 220)))
    return FALSE;
  // The gains follow the quote notices, gathered between two ticks; the products' point values
  // come with the quote service's product table.
  CStockKey::AddInfoData(kInfoProductTable);
  // SetTimer needs the window handle, so it follows CreatePicker.
  SetTimer(kOIQuoteTimer, kOIQuoteTimerMs, nullptr);
  return TRUE;
}

namespace {

// The menu's commands (trade types) and their captions: every position, futures, options.
const std::pair<int, UINT> kTradeTypeItems[] = {{7, 37293}, {5, 59595}, {6, 59596}};

}  // namespace

CWnd* COpenInterestDlg::CreateSideControl(DWORD dwChildStyle) {
  if (!m_type.Create("", (dwChildStyle & ~WS_VSCROLL) | BS_PUSHBUTTON, CRect(232, 4, 312, 26), this, kOITypeId) ||
      !m_columns.Create(OrderEntryString(kStrAllColumns), (dwChildStyle & ~WS_VSCROLL) | BS_PUSHBUTTON, CRect(316, 4, 396, 26), this,
                        kOIColumnsId))
    return nullptr;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_columns.SetFont(font, FALSE);
  // Must follow the button's creation, as it does nothing while the button has no window.
  ShowTradeTypeCaption();
  return &m_type;
}

void COpenInterestDlg::ShowTradeTypeCaption() {
  if (m_type.GetSafeHwnd() == nullptr) return;
  for (const auto& [type, caption] : kTradeTypeItems)
    if (type == GetTradeType()) m_type.SetWindowText(OrderEntryString(caption) + Utf8ToAcp(" \xE2\x96\xBC").c_str());
}

BOOL COpenInterestDlg::SetSingleAccount(const CString& strAccount) {
  // Taken before the base call, whose own result is dropped: TRUE says that the list existed, not
  // that the account was found in it.
  const BOOL listed = m_account.GetSafeHwnd() != nullptr;
  CAccountPickerWnd::SetSingleAccount(strAccount);
  return listed;
}

int COpenInterestDlg::KindOfTradeType(int nTradeType) {
  return nTradeType == 7 ? 0 : nTradeType == 5 ? 1 : nTradeType == 6 ? 2 : -1;
}

UINT COpenInterestDlg::TrackTypeMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  for (const auto& [type, caption] : kTradeTypeItems)
    menu.AppendMenu(MF_STRING | (type == GetTradeType() ? MF_CHECKED : 0), static_cast<UINT>(type), OrderEntryString(caption));
  CRect rc;
  m_type.GetWindowRect(&rc);
  // TPM_RETURNCMD makes the call return the chosen item's id instead of posting a command. The ids
  // are the trade types themselves, so picking options returns 6, and 0 stays free to mean
  // dismissed.
  const UINT chosen = static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rc.left, rc.bottom, this));
  menu.DestroyMenu();
  return chosen;
}

void COpenInterestDlg::OnTypeMenu() { ChooseTradeType(static_cast<int>(TrackTypeMenu())); }

void COpenInterestDlg::ChooseTradeType(int nTradeType) {
  if (KindOfTradeType(nTradeType) < 0) return;
  // The last answer under the new type at once, then the account asked again.
  ClearRows();
  // The report and the trade type must both be in place before BuildRows, which filters by the
  // type and only appends, so the old rows are cleared first.
  m_model->SetReport(m_pReport);
  m_model->SetTradeType(nTradeType);
  m_model->SetAutoFlag(1);
  ShowTradeTypeCaption();
  m_model->BuildRows();
  Query(FALSE);
}

void COpenInterestDlg::BuildColumns() {
  BuildReportColumns(m_pReport, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]));
  m_model->SetReport(m_pReport);
  ShowColumns(m_bShowAll);
}

void COpenInterestDlg::ShowColumns(BOOL bAll) {
  m_bShowAll = bAll;
  m_model->ShowColumns(bAll);
}

void COpenInterestDlg::OnDestroy() {
  KillTimer(kOIQuoteTimer);
  CAccountPickerWnd::OnDestroy();
  m_model->SetReport(nullptr);
}

// Several rebuilds between two ticks cost one layout, since they share one flag. Only BuildRows
// raises it; a changed gain is redrawn by the model's OnQuote without waiting for a tick.
void COpenInterestDlg::OnTimer(UINT_PTR nId) {
  if (nId != kOIQuoteTimer || !m_model->IsRefreshPending()) return;
  if (m_pReport != nullptr && m_pReport->GetSafeHwnd() != nullptr) {
    m_pReport->Populate();
    // A pair's second leg shows in the row under it.
    m_pReport->ExpandAll();
    m_pReport->AutoFitColumns(TRUE, nullptr);
  }
  m_model->ClearRefreshPending();
}

LRESULT COpenInterestDlg::OnQuote(WPARAM wParam, LPARAM lParam) {
  // Only the notices of a symbol's values (reloaded, rebuilt, updated, a series changed) carry
  // the symbol first.
  if (wParam < 3 || wParam > 6 || lParam == 0) return 1;
  const char* symbol = reinterpret_cast<const char*>(lParam);
  // At most 20 characters are read, so a symbol with no terminator in that span is cut there. The
  // text is copied, and the notice is not needed after the call.
  OnQuoteNotice(CString(symbol, static_cast<int>(strnlen(symbol, 20))));
  return 1;
}

BOOL COpenInterestDlg::OnQuoteNotice(const CString& strSymbol) { return m_model->OnQuote(strSymbol); }

void COpenInterestDlg::BeforeQuery(BOOL bUser, const CString& /*strAccount*/) {
  m_model->SetReport(m_pReport);
  // The flag goes out as the request's third parameter, so it has to be set before MakeRequest
  // reads it.
  m_model->SetAutoFlag(bUser ? 0 : 1);
}

BOOL COpenInterestDlg::StartRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The positions of the futures accounts' trade day, of the trade type shown.
  return m_model->MakeRequest(pObject, ppRequest, QueryTradeDate(ServiceTSID(), GetTradeType()));
}

// The account serves as both id and shown name. The model drops its old positions even when the
// answer fails, so a failed one leaves nothing to list and does not fire the hook, while a
// readable answer without positions does.
void COpenInterestDlg::ReadAnswer(ITSResult* pResult, const CString& strAccount) {
  // A readable answer changes hands: the futures and options holdings are read again.
  if (m_model->ReadAnswer(pResult, strAccount, strAccount, ServiceTSID()) && HoldingsRefresh()) HoldingsRefresh()(2);
}

void COpenInterestDlg::ShowAnswer() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  // BuildRows appends to the report, so without this each showing would repeat the earlier rows.
  ClearRows();
  m_model->SetReport(m_pReport);
  m_model->BuildRows();
}

// The rows are filtered by the model's AcceptsTradeType, not here. The two agree for a position
// known by its deal kind alone: kind 6 becomes trade type 10, which type 5 accepts, just as kind 1
// accepts 6 here.
BOOL COpenInterestDlg::ListsPosition(int nKind, int nDealType) {
  return nKind == 0 || nDealType == nKind || (nKind == 1 && nDealType == 6) || (nKind == 2 && nDealType == 3);
}

void COpenInterestDlg::SetKindFilter(int nKind) {
  // Any kind other than 1 or 2 shows everything. Unlike ChooseTradeType, this sends no query.
  m_model->SetTradeType(nKind == 1 ? 5 : nKind == 2 ? 6 : 7);
  ShowTradeTypeCaption();
  ShowAnswer();
}

BOOL COpenInterestDlg::OrderFromCell(int nRow, int nColumn) {
  if (m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  // The row number indexes the report's record collection, and the record must carry an order to
  // be closed.
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  COrder order;
  // The model refuses any column but 2. A 'B' position of 3 contracts becomes an 'S' order of 3 at
  // the bid, else the last deal, else the reference; with none above 0 the price is 0.
  if (!m_model->OrderFromCell(nColumn, *rec->GetOrder(), &order)) return FALSE;
  // The order lives on this stack frame, so the taker must copy what it keeps. Without a taker the
  // result is still TRUE.
  if (m_taker) m_taker(&order);
  return TRUE;
}
