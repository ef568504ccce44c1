// The trade report pane's queries and pushes: the market's order and fill queries, their answers
// into the grid, paging and the marks of changed rows, and the pushed orders, fills and notices.

#include "miratholm/trade/pane/CTradeReportPane.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ctime>
#include <memory>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportColumns.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

#include "miratholm/trade/pane/CTradeReportPaneShared.h"

using namespace trade_report_pane;

namespace {
constexpr UINT kStrQueryGotNoAnswer = 60080;

int DateNumber(const std::tm& day) { return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday; }

// The trade date (yyyymmdd) a day's list of a trade type is asked for: the login server's trade
// date of that type's date type for the service (a local midnight). 0 when it gave none: the list
// then names no day and the service answers its own trading day, since no clock of this machine
// is sure to be on the market's day (the local date lags the market's for hours each day).
int ReportTradeDate(CDealMgr* deal, const CString& tsid, int tradeType) {
  Vorn_TDATE date{};
  std::tm day{};
  if (VornGetTDate(tsid, deal->ConvertTT2TDateType(tradeType), &date) && date.tDate > 0) {
    const std::time_t at = date.tDate;
    if (localtime_r(&at, &day) != nullptr) return DateNumber(day);
  }
  return 0;
}

// The row of a day's list of the market (0 stocks, 2 Hong Kong; orders or fills), naming its
// trade date: the stock order list's value 0 asks for every order of the day, not only the
// working ones, and its value 5 is the date; the fills and the Hong Kong orders take the date as
// value 0 (the Hong Kong orders the market's date). An unknown date is left empty. Null for the
// futures lists, which name none.
ITSParam* DayListParam(CDealMgr* deal, const CString& tsid, int market, bool orders) {
  if (market != 0 && market != 2) return nullptr;
  int date = 0;
  if (market == 2 && orders) date = HalpGetServerDate();
  else date = ReportTradeDate(deal, tsid, market == 0 ? 4 : 199);
  CString text;
  if (date > 0) text.Format("%08d", date);
  ITSParam* param = YorvPCreateTSParam();
  if (market == 0 && orders) {
    param->AddText("0");
    for (int i = 1; i < 5; ++i) param->AddText("");
  }
  param->AddText(text);
  return param;
}
}  // namespace

// ---- Queries ----

void CTradeReportController::EnableQueryButtons(BOOL bEnable) {
  if (m_query.GetSafeHwnd()) m_query.EnableWindow(bEnable);
  if (m_layout.GetSafeHwnd()) m_layout.EnableWindow(bEnable);
}

void CTradeReportController::OnQueryButton() {
  if (!m_query.GetSafeHwnd() || !m_query.IsWindowEnabled() || !m_combo.GetSafeHwnd()) return;
  if (GetSelectedAccount() != nullptr) {
    m_lastSeen[0] = m_lastSeen[1] = 0;
    Query(FALSE);
    return;
  }
  // Not connected is what the active service says now, not what the pane last heard.
  CDealMgr* deal = DealMgr();
  const int state = deal != nullptr ? deal->TradeConnState(deal->GetActServiceTSID()) : 0;
  const UINT id = state != 2 && state != 3 ? kPaneNotConnected
                  : m_combo.GetCount() == 0 ? kPaneNoAccount
                                            : kPaneChooseAccount;
  CViewTitleBase::ShowViewMessage(m_pOwner, Text(id), MB_OK | MB_ICONEXCLAMATION);
  m_combo.SetFocus();
}

BOOL CTradeReportController::StartRequest(ITSRequest* pRequest, Asked what, const CString& strOrderNo) {
  // Tags are never reused, so an answer of a cancelled query (or of a closed pane's) finds no
  // entry, even in a pane made since.
  static uintptr_t serial = 0;
  const uintptr_t tag = ++serial;
  YorvP_NOTIFY notify{m_pOwner->GetSafeHwnd(), kMsgReportRequestDone, reinterpret_cast<void*>(tag)};
  if (pRequest->Start(&notify) < 0) return FALSE;
  pRequest->AddRef();
  m_pending.push_back({pRequest, tag, what, strOrderNo});
  return TRUE;
}

BOOL CTradeReportController::Query(BOOL bSilent) { return QueryGrids(bSilent, true, true); }

BOOL CTradeReportController::QueryGrids(BOOL bSilent, bool bOrders, bool bFills) {
  // A hidden quick report asks nothing by itself: it asks again when it shows.
  if (bSilent && IsQuickReportHost() && m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr &&
      !m_pOwner->IsWindowVisible())
    return FALSE;
  m_bSilent = bSilent;
  // The stock and Hong Kong fills show nothing from the moment they are asked until the answer
  // comes (the futures fills keep theirs meanwhile).
  if (bFills && m_nShownMarket != 1 && m_pFillSource && GetLayoutStyle()->ShowsFills())
    m_pFillSource->Blank();
  const CTradeReportAccount* account = GetSelectedAccount();
  CDealMgr* deal = DealMgr();
  const MarketQueries* queries = QueriesOf(m_nShownMarket);
  if (account == nullptr || deal == nullptr || queries == nullptr || !m_bConnected ||
      !AsksMarket(account->nType, m_nShownMarket))
    return FALSE;
  // One running query per grid: a new one replaces what is still running for that grid.
  CancelQueriesOf(bOrders, bFills);
  ITSObject* ts = deal->GetTSObject(m_strTsid);
  if (ts == nullptr) return FALSE;
  YorvP_ACCOUNT_INFO block{};
  BOOL started = FALSE;
  bool startedBoth = true;
  if (deal->BuildRequestAccInfo(ts, &block, account->strId, account->strKey, '5')) {
    EnableQueryButtons(FALSE);
    for (int which = 0; which < 2; ++which) {
      if (which == 0 && !bOrders) continue;
      if (which == 1 && (!bFills || !GetLayoutStyle()->ShowsFills())) break;
      ITSRequest* request = nullptr;
      ITSParam* param = DayListParam(deal, m_strTsid, m_nShownMarket, which == 0);
      const BOOL made = which == 0 ? queries->orders(ts, &request, param) : queries->fills(ts, &request, param);
      if (param != nullptr) param->Release();
      if (made && request != nullptr && request->AddAccount(&block) >= 0 &&
          StartRequest(request, which == 0 ? Asked::kOrders : Asked::kFills))
        started = TRUE;
      else
        startedBoth = false;
      if (request != nullptr) request->Release();
    }
    // The pane is busy only while every grid it asked is being answered: a grid whose question
    // did not go leaves the button free at once.
    if (!started || !startedBoth) EnableQueryButtons(TRUE);
  }
  std::memset(&block, 0, sizeof block);
  ts->Release();
  return started;
}

void CTradeReportController::Requery() {
  m_lastSeen[0] = m_lastSeen[1] = 0;
  Query(TRUE);
}

void CTradeReportController::CancelQueries() { CancelQueriesOf(true, true); }

void CTradeReportController::CancelQueriesOf(bool bOrders, bool bFills) {
  bool roundCancelled = false;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->what == Asked::kFills ? !bFills : !bOrders) {
      ++it;
      continue;
    }
    roundCancelled |= it->what == Asked::kOneOrder;
    if (it->pRequest->IsRunning()) it->pRequest->Cancel();
    it->pRequest->Release();
    it = m_pending.erase(it);
  }
  // A round of pushed orders cut short leaves its rows to the whole list that replaces it.
  if (roundCancelled) {
    m_roundAdded.clear();
    m_roundMerged.clear();
    m_bRoundFailed = false;
  }
  // Pushes waiting for the cancelled answers are asked for on the next tick.
  if (m_pending.empty() && m_bRefreshPending && m_pOwner->GetSafeHwnd())
    m_pOwner->SetTimer(kTimerReportRefresh, 200, nullptr);
}

LRESULT CTradeReportController::OnRequestDone(LPARAM lTag) {
  const uintptr_t tag = static_cast<uintptr_t>(lTag);
  auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.tag == tag; });
  // An answer of a cancelled or replaced query finds no entry and is dropped.
  if (it == m_pending.end()) return 1;
  Pending done = *it;
  m_pending.erase(it);
  ITSResult* result = nullptr;
  if (done.what == Asked::kOneOrder) {
    if (!done.pRequest->GetResult(&result)) result = nullptr;
    done.pRequest->Release();
    OnOneOrderAnswer(done.strOrderNo, result);
    if (result != nullptr) result->Release();
  } else if (done.pRequest->GetResult(&result) && result != nullptr) {
    const bool orders = done.what == Asked::kOrders;
    if (result->GetResultCode() == 0) {
      if (orders) ParseOrders(result);
      else ParseFills(result);
      MarkNewRows(orders ? 0 : 1);
      // Each grid's answer to a query the user asked for tells the panes of the other frames to
      // ask too; their own queries are silent, so nothing comes back.
      if (!m_bSilent) BroadcastRefresh(reinterpret_cast<WPARAM>(m_pOwner->GetSafeHwnd()), GetMarketCode());
    } else {
      CString text;
      CDealMgr* deal = DealMgr();
      if (deal == nullptr || !deal->XferErrorCode(result->GetResultCode(), text))
        text.Format("%s:%s\n%s:%s", Text(37438).GetString(), result->GetCodeText().GetString(), Text(37439).GetString(),
                    result->GetCodeMessage().GetString());
      SetMessage(text);
      if (!m_bSilent) CViewTitleBase::ShowViewMessage(m_pOwner, text, MB_OK | MB_ICONSTOP);
    }
    result->Release();
  } else {
    // A question that ended without an answer says so like a refused one (the resource table's
    // no-answer text).
    const CString text = Text(kStrQueryGotNoAnswer);
    SetMessage(text);
    if (!m_bSilent) CViewTitleBase::ShowViewMessage(m_pOwner, text, MB_OK | MB_ICONSTOP);
  }
  if (done.what != Asked::kOneOrder) done.pRequest->Release();
  if (m_pending.empty()) {
    EnableQueryButtons(TRUE);
    // Pushes that came while the pane was being answered are asked for now, all in one round.
    if (m_bRefreshPending && m_pOwner->GetSafeHwnd()) TickRefreshSoon();
  }
  return 1;
}

int CTradeReportController::ParseOrders(ITSResult* pResult) {
  if (!m_pOrderSource) return 0;
  // The list asked again (a burst of pushes, a refresh) keeps the checks and the focus on their
  // orders; another account or market has sources of its own.
  const CString focused = FocusedOrderNo();
  std::vector<CString> checked;
  for (const COrder& o : m_pOrderSource->CollectCheckedOrders()) checked.push_back(o.OrderNo);
  m_pOrderSource->ParseResult(pResult);
  for (const CString& number : checked)
    if (const int row = m_pOrderSource->FindRow(number); row >= 0 && m_pOrderSource->IsRowCheckable(row))
      m_pOrderSource->SetRowChecked(row, TRUE);
  RefocusOrder(focused);
  DispatchOrderCells();
  FitColumnsOf(m_pOrders.get(), m_pOrderSource->GetColumnTable());
  return m_pOrderSource->GetRowCount();
}

ITSRequest* CTradeReportController::MakeOneOrderRequest(const CString& orderNo, const CString& strKey,
                                                         const CString& strAccount) {
  const CTradeReportAccount* account = GetSelectedAccount();
  if (!strAccount.IsEmpty() && (account == nullptr || account->strId != strAccount)) {
    account = nullptr;
    for (const CTradeReportAccount& a : m_accounts)
      if (a.strId == strAccount) account = &a;
  }
  CDealMgr* deal = DealMgr();
  const MarketQueries* queries = QueriesOf(m_nShownMarket);
  if ((orderNo.IsEmpty() && strKey.IsEmpty()) || account == nullptr || deal == nullptr || queries == nullptr ||
      (m_nShownMarket != 0 && m_nShownMarket != 1))
    return nullptr;
  ITSObject* ts = deal->GetTSObject(m_strTsid);
  if (ts == nullptr) return nullptr;
  // The day's list narrowed to that order: every order (a filled or cancelled one is told too)
  // for stocks, the futures list's own first value otherwise; then its number, or its key.
  ITSParam* param = YorvPCreateTSParam();
  param->AddText(m_nShownMarket == 0 ? "0" : "");
  param->AddText(strKey.IsEmpty() ? orderNo : CString());
  if (!strKey.IsEmpty()) param->AddText(strKey);
  YorvP_ACCOUNT_INFO block{};
  ITSRequest* request = nullptr;
  if (!deal->BuildRequestAccInfo(ts, &block, account->strId, account->strKey, '5') ||
      !queries->orders(ts, &request, param) || request == nullptr || request->AddAccount(&block) < 0) {
    if (request != nullptr) request->Release();
    request = nullptr;
  }
  param->Release();
  std::memset(&block, 0, sizeof block);
  ts->Release();
  return request;
}

ITSResult* CTradeReportController::AskOneOrder(const CString& orderNo) {
  const CTradeReportAccount* account = GetSelectedAccount();
  CDealMgr* deal = DealMgr();
  if (orderNo.IsEmpty() || account == nullptr || deal == nullptr || (m_nShownMarket != 0 && m_nShownMarket != 1))
    return nullptr;
  ITSObject* ts = deal->GetTSObject(m_strTsid);
  if (ts == nullptr) return nullptr;
  YorvP_ACCOUNT_INFO block{};
  ITSResult* result = nullptr;
  BOOL answered = FALSE;
  if (deal->BuildRequestAccInfo(ts, &block, account->strId, account->strKey, '5')) {
    if (m_nShownMarket == 0) {
      YorvP_QUERYORDERNO_INFO info{};
      info.Flag = 1;
      YorvCopyField(info.OrderNo, sizeof info.OrderNo, orderNo);
      answered = YorvPGet_QueryOrderMatch2(ts, &block, &info, &result);
    } else {
      YorvP_TFX_QUERYORDERNO_INFO info{};
      info.Flag = 1;
      YorvCopyField(info.OrderNo, sizeof info.OrderNo, orderNo);
      answered = YorvPGet_TFXQueryOrderMatch2(ts, &block, &info, &result);
    }
  }
  std::memset(&block, 0, sizeof block);
  ts->Release();
  if (!answered && result != nullptr) {
    result->Release();
    result = nullptr;
  }
  return result;
}

int CTradeReportController::RefreshOrder(const CString& orderNo) {
  ITSResult* result = m_pOrderSource ? AskOneOrder(orderNo) : nullptr;
  if (result == nullptr) return -1;
  // The row of that number takes the order as it is now, keeping its check mark; an order the
  // grid does not show yet becomes its first row.
  const int done = m_pOrderSource->MergeResult(result, orderNo);
  result->Release();
  return done < 0 ? -1 : done;
}

bool CTradeReportController::RefreshPushedOrders(const std::set<std::string>& numbers) {
  // Hong Kong orders, a burst of pushes and an orders grid not filled yet are asked for whole.
  constexpr size_t kMostOneByOne = 20;
  const CTradeReportAccount* account = GetSelectedAccount();
  if (numbers.empty() || numbers.size() > kMostOneByOne || m_nShownMarket < 0 || m_nShownMarket > 1 ||
      !m_pOrderSource || IsBusy() || account == nullptr)
    return false;
  // The pushed orders as one notice: an order the grid shows is asked by its key (the service's
  // id of it), a new one by its number.
  CTradeOrdersNotice notice;
  notice.strTsid = m_strTsid;
  notice.strAccount = account->strId;
  for (const std::string& number : numbers) {
    CTradeOrdersNotice::Entry entry;
    entry.strOrderNo = number.c_str();
    if (m_nShownMarket == 0)
      if (const auto row = m_pOrderSource->GetOrderAt(m_pOrderSource->FindRow(entry.strOrderNo)); row && row->nSub == 0)
        entry.strKey = row->order.OID;
    notice.entries.push_back(entry);
  }
  return QueryOrders(notice) != FALSE;
}

BOOL CTradeReportController::QueryOrders(const CTradeOrdersNotice& notice) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr && !notice.strTsid.IsEmpty() ? deal->GetTSObject(notice.strTsid) : nullptr;
  if (ts == nullptr || notice.strTsid != m_strTsid || !m_pOrderSource) {
    if (ts != nullptr) ts->Release();
    return FALSE;
  }
  ts->Release();
  const bool listed = std::any_of(m_accounts.begin(), m_accounts.end(),
                                  [&](const CTradeReportAccount& a) { return a.strId == notice.strAccount; });
  if (!listed) return FALSE;
  m_roundAdded.clear();
  m_roundMerged.clear();
  m_nRoundRowsBefore = m_pOrderSource->GetRowCount();
  m_bRoundFailed = false;
  int started = 0;
  // Each asked on the service's worker; the answers come back to this thread one by one.
  for (const CTradeOrdersNotice::Entry& e : notice.entries) {
    ITSRequest* request = MakeOneOrderRequest(e.strOrderNo, e.strKey, notice.strAccount);
    // An order asked by its key answers with its own number, which its row is found by.
    if (request != nullptr && StartRequest(request, Asked::kOneOrder, e.strKey.IsEmpty() ? e.strOrderNo : CString())) ++started;
    else m_bRoundFailed = true;
    if (request != nullptr) request->Release();
  }
  if (started == 0) {
    m_bRoundFailed = false;
    return FALSE;
  }
  return TRUE;
}

void CTradeReportController::OnOneOrderAnswer(const CString& strOrderNo, ITSResult* pResult) {
  const bool answered = pResult != nullptr && (pResult->GetResultCode() == 0 || pResult->GetResultCode() == 100);
  if (!answered || !m_pOrderSource) {
    m_bRoundFailed = true;
  } else {
    // The row of that number takes the order as it is now, keeping its check mark; an order the
    // grid does not show yet becomes its first row. The focus stays on its order.
    const CString focused = FocusedOrderNo();
    std::string number;
    const int done = m_pOrderSource->MergeResult(pResult, strOrderNo, &number);
    if (done < 0) m_bRoundFailed = true;
    if (done == 2) m_roundAdded.insert(strOrderNo.GetString());
    if (done > 0) m_roundMerged.insert(number);
    m_pOrderSource->ShowRows();
    RefocusOrder(focused);
  }
  if (std::none_of(m_pending.begin(), m_pending.end(), [](const Pending& p) { return p.what == Asked::kOneOrder; }))
    FinishPushedOrders();
}

void CTradeReportController::FinishPushedOrders() {
  const bool failed = m_bRoundFailed;
  std::set<std::string> added;
  added.swap(m_roundAdded);
  std::set<std::string> merged;
  merged.swap(m_roundMerged);
  m_bRoundFailed = false;
  if (failed) {
    // The grid is asked for whole.
    Query(TRUE);
    return;
  }
  if (!m_pOrderSource) return;
  if (added.empty()) {
    MarkNewRows(0);
  } else {
    // The orders that joined are the new ones, whatever their times.
    m_pOrderSource->ClearMarks(LLONG_MAX);
    for (const std::string& number : added) m_pOrderSource->MarkOrder(number.c_str(), &m_lastSeen[0]);
    m_pOwner->SetTimer(kTimerReportOrdersMark, kMarkMs, nullptr);
  }
  const CString focused = FocusedOrderNo();
  m_pOrderSource->ShowRows();
  RefocusOrder(focused);
  DispatchOrderCells();
  // The widths follow the texts the pushed orders brought (the day's first order into an empty
  // grid, a longer status): only their rows are measured, and the columns fitted when one of them
  // does not fit its column.
  std::vector<int> rows;
  for (const std::string& number : merged) {
    const int row = m_pOrderSource->FindRow(number.c_str());
    if (row < 0) continue;
    rows.push_back(row);
    // A two-leg order's second row follows its first.
    int sub = 0;
    if (m_pOrderSource->OrderOfRow(row + 1, &sub) != nullptr && sub == 1) rows.push_back(row + 1);
  }
  if (m_nRoundRowsBefore == 0 || RowsNeedWiderColumns(m_pOrders.get(), rows))
    FitColumnsOf(m_pOrders.get(), m_pOrderSource->GetColumnTable());
}

CString CTradeReportController::FocusedOrderNo() const {
  const int row = m_pOrders->GetFocusedRowIndex();
  const auto order = row >= 0 ? GetOrderAt(row) : std::nullopt;
  return order ? order->OrderNo : CString();
}

void CTradeReportController::RefocusOrder(const CString& strOrderNo) {
  // The rows moved under the focus (a new first row, another order): it stays on its order.
  if (strOrderNo.IsEmpty() || !m_pOrderSource) return;
  const int row = m_pOrderSource->FindRow(strOrderNo);
  if (row >= 0 && row != m_pOrders->GetFocusedRowIndex())
    if (CXTPReportRow* target = m_pOrders->GetRows()->GetAt(row)) m_pOrders->SetFocusedRow(target);
}

int CTradeReportController::ParseFills(ITSResult* pResult) {
  if (!m_pFillSource) return 0;
  m_pFillSource->ParseResult(pResult);
  FitColumnsOf(m_pFills.get(), m_pFillSource->GetColumnTable());
  return m_pFillSource->GetRowCount();
}

void CTradeReportController::ClearGrid(CXTPReportControl* pGrid) {
  if (pGrid == nullptr) return;
  if (CTradeReportSource* source = GetSource(pGrid == m_pFills.get())) source->Clear();
  if (auto* header = dynamic_cast<CCustomReportHeader*>(pGrid->GetReportHeader())) header->ResetSortOrder();
}

void CTradeReportController::MarkNewRows(int nWhich) {
  CTradeReportSource* source = GetSource(nWhich != 0);
  if (source == nullptr) return;
  if (source->MarkNewest(&m_lastSeen[nWhich]))
    m_pOwner->SetTimer(nWhich == 0 ? kTimerReportOrdersMark : kTimerReportFillsMark, kMarkMs, nullptr);
  source->GetGrid()->RedrawControl();
}

void CTradeReportController::ClearRowMarks(int nWhich, long long threshold) {
  CTradeReportSource* source = GetSource(nWhich != 0);
  if (source == nullptr) return;
  source->ClearMarks(threshold);
  source->GetGrid()->RedrawControl();
}

int CTradeReportController::GetMarkedOrderRow() const { return m_pOrderSource ? m_pOrderSource->GetMarkedRow() : -1; }

BOOL CTradeReportController::BroadcastRefresh(WPARAM wParam, LPARAM lParam) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || stocks->GetSafeHwnd() == nullptr) return FALSE;
  return ::PostMessage(stocks->GetSafeHwnd(), kMsgReportRefresh, wParam, lParam);
}

LRESULT CTradeReportController::OnRefreshBroadcast(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0 && lParam != 0) {
    if (!m_pOwner->IsWindowVisible() || reinterpret_cast<HWND>(wParam) == m_pOwner->GetSafeHwnd() ||
        lParam != GetMarketCode())
      return 0;
    // Another pane's query does not reach a quick report while its main frame shows the trade
    // desktop or a special one: that desktop holds its own reports.
    if (IsQuickReportHost())
      if (IDesktopFrame* frame = FindDesktopFrame(m_pOwner); frame != nullptr && frame->GetActiveDesktopID() > 2)
        return 0;
  }
  Query(TRUE);
  return 0;
}

// ---- Pushes and notices ----

int CTradeReportController::OnTradePush(WPARAM nKind, const YorvNotifyRecord* pRecord) {
  if (pRecord == nullptr) return 0;
  // The trade API's pushes name an order by its number: an order changed (1) updates the orders
  // grid, a fill (2) both grids. The account's type is the listed account's of that id.
  CTradePushInfo push;
  push.strTsid = Field(pRecord->TSID, sizeof pRecord->TSID);
  push.strAccount = Field(pRecord->Account, sizeof pRecord->Account);
  push.nKind = 5;
  push.nExtraFlag = nKind == 2 ? 1 : 0;
  const CTradeReportAccount* selected = GetSelectedAccount();
  if (selected != nullptr && selected->strId == push.strAccount) {
    push.nType = selected->nType;
  } else {
    for (const CTradeReportAccount& a : m_accounts)
      if (a.strId == push.strAccount) {
        push.nType = a.nType;
        break;
      }
  }
  const int answer = OnTradePush(push);
  if (answer == 1 && m_bRefreshPending && !m_bWholeRefresh) {
    const CString number = Field(pRecord->OrderNo, sizeof pRecord->OrderNo);
    if (number.IsEmpty()) m_bWholeRefresh = true;
    else m_pushedOrders.insert(number.GetString());
  }
  return answer;
}

CTradePushClass CTradeReportController::ClassifyPushKind(int nKind, bool bSelected, bool bListed, int nStatus,
                                                         int nAction, int nFlag, int nExtraFlag) {
  CTradePushClass c;
  if (nKind < 0 || nKind > 5) return c;
  if (nKind == 0) {
    // A state the whole account changed by: asked again when it is the selected account's; a
    // status 100 with its flag asks the selected account again whichever account it names.
    const bool applies = nStatus == 300 || (nStatus == 100 && nFlag != 0);
    if (applies && bSelected) c = {1, 7, false};
    else if (applies && bListed) c.bNotice = true;
    if (nStatus == 100 && nFlag != 0) {
      c.nTarget = 1;
      c.nMask = 7;
    }
    return c;
  }
  if (!bSelected) {
    c.bNotice = bListed;
    return c;
  }
  switch (nKind) {
    case 1: return {1, nAction, false};
    case 2: return {1, (nStatus != 0 ? 3 : 0) | (nFlag != 0 ? 4 : 0), false};
    case 3: return {0, 2, false};
    case 4: return {3, 7, false};
    default: return {2, nExtraFlag != 0 ? 7 : 3, false};
  }
}

int CTradeReportController::LookupReportAction(int nType, int nCode) {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->LookupActReportValue(nType, nCode) : 0;
}

bool CTradeReportController::IsSelectedAccount(const CString& strId, int nType) const {
  const CTradeReportAccount* selected = GetSelectedAccount();
  return selected != nullptr && selected->strId == strId && selected->nType == nType;
}

bool CTradeReportController::IsListedAccount(const CString& strId, int nType) const {
  for (const CTradeReportAccount& a : m_accounts)
    if (a.strId == strId && a.nType == nType) return true;
  return false;
}

CTradePushClass CTradeReportController::ClassifyPush(const CTradePushInfo& push) {
  if (push.strTsid.IsEmpty() || push.strTsid != m_strTsid) return {};
  const bool sel = IsSelectedAccount(push.strAccount, push.nType);
  const bool listed = IsListedAccount(push.strAccount, push.nType);
  const int action = push.nKind == 1 ? LookupReportAction(push.nType, std::atoi(push.strStatus.GetString())) : 0;
  CTradePushClass c = ClassifyPushKind(push.nKind, sel, listed, push.nStatus, action, push.nFlag, push.nExtraFlag);
  if (c.bNotice && AddNotice(push.strAccount, push.nType) && m_pOwner->GetSafeHwnd())
    m_pOwner->SetTimer(kTimerReportNotice, 1000, nullptr);
  return c;
}

int CTradeReportController::OnTradePush(const CTradePushInfo& push) {
  const CTradePushClass c = ClassifyPush(push);
  const bool orders = (c.nMask & 3) != 0, both = (c.nMask & 4) != 0;
  if ((c.nTarget < 1 || c.nTarget > 3) || (!orders && !both)) return c.bNotice ? 2 : 0;
  // Answered as soon as the pushes already queued are handled: the pushes of one moment make one
  // refresh, no fixed wait stands between a push and its row, and no tick comes while no push does.
  if (!m_bRefreshPending && m_pOwner->GetSafeHwnd()) TickRefreshSoon();
  m_bRefreshPending = true;
  if (c.nTarget == 1) {
    if (both) m_bWholeRefresh = true;
    else m_bOrdersRefresh = true;
  } else if (both) {
    m_bFillsPushed = true;
  }
  return 1;
}

bool CTradeReportController::AddNotice(const CString& strId, int nType) {
  int code = nType;
  if (nType == 0) {
    code = 0;
    for (int m = 0; m < 3 && code == 0; ++m)
      if (m_markets[m].GetSafeHwnd() && m_markets[m].IsWindowEnabled()) code = m + 1;
    if (code == 0) return false;
  } else if (nType < 0 || nType > 4) {
    return false;
  } else {
    // A notice names a market the pane can switch to: its button must be enabled.
    const int market = nType == 1 || nType == 4 ? 0 : nType - 1;
    if (!m_markets[market].GetSafeHwnd() || !m_markets[market].IsWindowEnabled()) return false;
  }
  const std::pair<std::string, int> entry{std::string(strId.GetString()), code};
  const bool inserted = std::find(m_notices.begin(), m_notices.end(), entry) == m_notices.end();
  if (inserted) m_notices.push_back(entry);
  if (inserted) SetMessage(Text(kPaneNoticeHint));
  UpdateNoticeIcon();
  return inserted;
}

void CTradeReportController::ClearAccountNotices(const CString& strId, int nType) {
  const std::pair<std::string, int> entry{std::string(strId.GetString()), nType};
  m_notices.erase(std::remove(m_notices.begin(), m_notices.end(), entry), m_notices.end());
  if (m_notices.empty()) StopNotice();
}

void CTradeReportController::StopNotice() {
  if (m_pOwner->GetSafeHwnd()) m_pOwner->KillTimer(kTimerReportNotice);
  m_bNoticeLit = FALSE;
  if (m_notice.GetSafeHwnd()) m_notice.SetWindowText("!");
  SetMessage("");
}

void CTradeReportController::UpdateNoticeIcon() {
  if (!m_notice.GetSafeHwnd()) return;
  const bool several = m_accounts.size() >= 2;
  const bool shown = (m_notice.GetStyle() & WS_VISIBLE) != 0;
  m_notice.EnableWindow(several);
  m_notice.ShowWindow(several ? SW_SHOW : SW_HIDE);
  // The button takes its room in the first row: the controls after it and the message move.
  if (shown != several) Arrange();
}

void CTradeReportController::OnNoticeClicked() {
  if (m_notices.empty()) return;
  CancelQueries();
  const auto first = m_notices.front();
  m_notices.pop_front();
  const int market = first.second == 1 || first.second == 4 ? 0 : first.second - 1;
  m_nSelectedMarket = market;
  SetupSources();
  for (const CTradeReportAccount& a : m_accounts)
    if (a.strId == first.first.c_str() && (a.nType == first.second || (a.nType == 0 && IsListedUnder(0, market))))
      SelectAccount(a.strId, a.nType);
  Requery();
  if (m_notices.empty()) StopNotice();
  UpdateMarketButtons();
}

void CTradeReportController::OnServiceGone(const CString& strTsid) {
  CancelQueries();
  StopNotice();
  FillAccounts(strTsid, FALSE);
  UpdateMarketButtons();
  UpdateNoticeIcon();
}

LRESULT CTradeReportController::OnConnectionNotify(WPARAM nKind, LPARAM lParam) {
  if (!m_pOwner->GetSafeHwnd() || (nKind != 3 && nKind != 8) || lParam == 0) return 0;
  if (nKind == 3) {
    // A trade-manager record: its code at 72, its text ("<change> <service>") after it. Change
    // 0 is a service logged out, 2 one logged in.
    const auto* rec = reinterpret_cast<const unsigned char*>(lParam);
    int32_t code = 0;
    std::memcpy(&code, rec + 72, sizeof code);
    const CString text = Field(reinterpret_cast<const char*>(rec + 76), 256);
    if (code != 18 || text.IsEmpty()) return 1;
    int change = 0;
    char tsid[64] = {};
    const int read = std::sscanf(text.GetString(), "%d %63s", &change, tsid);
    if (read < 1) return 1;
    if (change == 0) OnServiceGone(tsid);
    else if (change == 2) OnServiceChanged(tsid, TRUE);
    return 1;
  }
  const auto* notice = reinterpret_cast<const CTradeReportConnNotice*>(lParam);
  const CString tsid = Field(notice->szKey, sizeof notice->szKey);
  if (tsid.IsEmpty()) return 1;
  if (notice->nState != 0) OnServiceChanged(tsid, TRUE);
  else OnServiceGone(tsid);
  return 1;
}

void CTradeReportController::TickRefreshSoon() {
  // A timer's tick would wait for the window system's shortest period (10 ms); a posted tick
  // comes right after the messages queued before it. The timer (killed by whichever tick comes
  // first) stands in when the queue is full.
  m_pOwner->SetTimer(kTimerReportRefresh, 200, nullptr);
  m_pOwner->PostMessage(WM_TIMER, kTimerReportRefresh, 0);
}

void CTradeReportController::OnTimer(UINT_PTR nId) {
  switch (nId) {
    case kTimerReportRefresh:
      m_pOwner->KillTimer(nId);
      // While an answer is still coming, the pushes since wait for it (its end sets the tick
      // again): a busy moment makes one query, not one cancelled and started again per tick.
      if (m_bRefreshPending && !IsBusy()) {
        m_bRefreshPending = false;
        std::set<std::string> numbers;
        numbers.swap(m_pushedOrders);
        const bool fills = m_bFillsPushed, whole = m_bWholeRefresh, orders = m_bOrdersRefresh;
        m_bFillsPushed = m_bWholeRefresh = m_bOrdersRefresh = false;
        if (orders && !whole) {
          QueryGrids(TRUE, true, fills && GetLayoutStyle()->ShowsFills());
        } else if (whole || !RefreshPushedOrders(numbers)) {
          Query(TRUE);
        } else if (fills && GetLayoutStyle()->ShowsFills()) {
          QueryGrids(TRUE, false, true);
        }
      }
      break;
    case kTimerReportNotice: {
      m_bNoticeLit = !m_bNoticeLit;
      m_notice.SetWindowText(m_bNoticeLit ? "!!" : "!");
      // The user's notice option 0x8 switches to the account of the first notice at once.
      char option[32] = {};
      if (!m_notices.empty() && VornGetLoginInfo(19, option, sizeof option) && (std::atoi(option) & 0x8) != 0 &&
          m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(kIdReportNotice, 0), 0);
      break;
    }
    case kTimerReportOrdersMark:
    case kTimerReportFillsMark: {
      m_pOwner->KillTimer(nId);
      const int which = nId == kTimerReportOrdersMark ? 0 : 1;
      ClearRowMarks(which, m_lastSeen[which]);
      break;
    }
    default:
      break;
  }
}

void CTradeReportController::SetMessage(const CString& text) {
  m_strMessage = text;
  if (!m_message.GetSafeHwnd()) return;
  m_message.SetWindowText(text);
  if (text.IsEmpty()) {
    m_message.ShowWindow(SW_HIDE);
    return;
  }
  // At the right end of the first toolbar row, after its last control and before a control
  // that stands at the row's right end; without room there the blinking notice button says it
  // alone.
  CRect rc;
  m_pOwner->GetClientRect(&rc);
  int left = 0, right = rc.right - 2;
  for (UINT id : kToolbar) {
    CWnd* w = GetControl(id);
    if (w == nullptr || !w->GetSafeHwnd() || !(w->GetStyle() & WS_VISIBLE)) continue;
    CRect wr;
    w->GetWindowRect(&wr);
    m_pOwner->ScreenToClient(&wr);
    if (wr.top >= kRowHeight) continue;
    if (wr.right >= rc.right - 2) right = std::min(right, static_cast<int>(wr.left) - 6);
    else left = std::max(left, static_cast<int>(wr.right) + 6);
  }
  if (right - left < 120) {
    m_message.ShowWindow(SW_HIDE);
    return;
  }
  m_message.MoveWindow(left, 4, right - left, kRowHeight - 8);
  m_message.ShowWindow(SW_SHOW);
}
