/*
 * Gathers orders and fills through asynchronous queries and keeps the latest rows per account and
 * kind. Refresh starts a round and parks each started request in m_pending under a tag; the answer
 * returns as a window message with that tag, and OnAnswer replaces the matching rows. When the
 * last answer is in, the watchers get a posted message and a round asked for meanwhile begins. A
 * timer follows changes of accounts and of the two managers the centre listens to.
 */
#include "clientlibs/goxTrade/CTradeCenter.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"

namespace {
constexpr UINT kMsgAnswer = WM_USER + 0x2a1;
constexpr UINT kMsgReport = WM_USER + 0x2a2;
constexpr UINT_PTR kTimerAccounts = 1;
constexpr UINT kAccountsEveryMs = 2000;
// A round at least this often while a window listens: not every road tells of every order (the
// simulated brokerage's futures orders come with no notice).
constexpr int kRoundEveryTicks = 15;
}  // namespace

// The whole order is copied, so a record stays valid after a later round replaces the rows it came
// from.
CDealRecord::CDealRecord(const COrder& o)
    : time(o.OrderTime),
      price(o.Price),
      decimals(o.PriceDecimals),
      orderKind(CTradeCenter::OrderKindOf(o.PT)),
      priceKind(CTradeCenter::PriceKindOf(o.PT)),
      order(o) {}

// Requests go first because their answers are addressed to this window, and listeners go while the
// handle still exists, since StopListening passes it on.
CTradeCenter::~CTradeCenter() {
  CancelAll();
  StopListening();
  if (GetSafeHwnd()) DestroyWindow();
}

int CTradeCenter::PriceKindOf(int priceType) {
  switch (priceType) {
    case 2: return 1;
    case 3: return 2;
    case 1: return 3;
    default: return 0;
  }
}

int CTradeCenter::OrderKindOf(int priceType) { return priceType == 4 ? 2 : 0; }

int CTradeCenter::GetDealType(const CString& quoteSymbol) {
  CString id = quoteSymbol;
  id.Trim();
  const int dot = id.ReverseFind('.');
  // The suffix keeps its dot and case is ignored: "ABC.tf " is trimmed and gives ".TF", hence 1. A
  // symbol without a dot, or with its only dot in front, gives 0.
  const CString market = dot > 0 ? id.Mid(dot).MakeUpper() : CString();
  if (market == ".TF") return 1;
  if (market == ".HK") return 4;
  return 0;
}

// The window is made on first need; the account timer and the notifications both depend on its
// handle.
BOOL CTradeCenter::EnsureWindow() {
  if (GetSafeHwnd()) return TRUE;
  if (!CreateEx(0, AfxRegisterWndClass(0), "TradeCenter", WS_POPUP, 0, 0, 0, 0, nullptr, 0)) return FALSE;
  SetTimer(kTimerAccounts, kAccountsEveryMs, nullptr);
  Listen();
  return TRUE;
}

void CTradeCenter::AddNotifyWnd(HWND wnd) {
  // EnsureWindow stands last so that a null or already listed window creates nothing.
  if (!wnd || std::find(m_watchers.begin(), m_watchers.end(), wnd) != m_watchers.end() || !EnsureWindow()) return;
  m_watchers.push_back(wnd);
  // The first window asks for the day's records.
  if (m_watchers.size() == 1) Refresh();
}

void CTradeCenter::RemoveNotifyWnd(HWND wnd) { std::erase(m_watchers, wnd); }

BOOL CTradeCenter::GetQueryData(CPtrArray* out, const CString& account, int dealType, int kind,
                                const CString& symbolId) const {
  if (!out || m_accounts.empty() || (kind != 0 && kind != 1)) return FALSE;
  // An empty symbol is a valid question without matches: TRUE, nothing added.
  if (symbolId.IsEmpty()) return TRUE;
  // Stocks are kept by stock accounts, futures and options (one leg or a pair) by futures ones.
  const bool stocks = dealType == 0;
  // Type 4 is in neither group, so it finds no records and still returns TRUE.
  const bool futures = dealType == 1 || dealType == 2 || dealType == 3 || dealType == 6;
  for (const auto& entry : m_rows) {
    const std::pair<CString, int>& key = entry.first;
    if (key.second != kind || (!account.IsEmpty() && key.first != account)) continue;
    // The rows carry no account type, so it is looked up in the current account list; this decides
    // whether the account belongs to the requested books.
    const auto type = std::find_if(m_accounts.begin(), m_accounts.end(), [&](const auto& a) { return a.first == key.first; });
    if (type == m_accounts.end()) continue;
    const bool stockAccount = type->second != 2;
    if (!(stockAccount ? stocks : futures)) continue;
    for (const COrder& o : entry.second)
      if (o.ProdID == symbolId) out->Add(new CDealRecord(o));
  }
  return TRUE;
}

// Order and fill notifications reach the centre through the trade API's stock manager (the trade
// module's), and the push-message road's order and fill reports through the deal manager's
// report listeners.
void CTradeCenter::Listen() {
  // Called when the window is made and on each timer tick, this acts only when the manager's
  // address differs from the remembered one. The old manager is not called, as it may already be
  // destroyed.
  if (CStockMgr2* stocks = StockMgr(); stocks != m_listening) {
    if (stocks) stocks->AddNotifyWnd(GetSafeHwnd());
    m_listening = stocks;
  }
  if (CDealMgr* deals = DealMgr(); deals != m_reports) {
    m_reportId = 0;
    // The listener captures the handle instead of this, so the callback itself never touches the
    // centre's members.
    HWND self = GetSafeHwnd();
    // A report may come while another window handles one: the round starts from the queue.
    if (deals) m_reportId = deals->AddActReportListener([self](const COrder&) { ::PostMessage(self, kMsgReport, 0, 0); });
    m_reports = deals;
  }
}

void CTradeCenter::StopListening() {
  // Only a manager that is still the current one is called; a replaced one may be gone, and its
  // pointer serves for comparison alone.
  if (m_listening && m_listening == StockMgr()) m_listening->RemoveNotifyWnd(GetSafeHwnd());
  m_listening = nullptr;
  if (m_reports && m_reports == DealMgr() && m_reportId > 0) m_reports->RemoveActReportListener(m_reportId);
  m_reports = nullptr;
  m_reportId = 0;
}

std::vector<std::pair<CString, int>> CTradeCenter::AccountList() {
  std::vector<std::pair<CString, int>> out;
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal ? deal->GetTSObject() : nullptr;
  if (!ts) return out;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    // Stock accounts are of types 1 and 4, futures and options accounts of type 2.
    if (ts->GetAccount(i, &a) && (a.Type == 1 || a.Type == 2 || a.Type == 4)) out.emplace_back(CString(a.TradeID), a.Type);
    std::memset(&a, 0, sizeof a);
  }
  ts->Release();
  return out;
}

// Releases the reference Refresh took for each parked request. An answer message already in the
// queue then finds no matching tag and OnAnswer ignores it.
void CTradeCenter::CancelAll() {
  for (Pending& p : m_pending) {
    if (p.request->IsRunning()) p.request->Cancel();
    p.request->Release();
  }
  m_pending.clear();
}

LRESULT CTradeCenter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgAnswer) return OnAnswer(static_cast<uintptr_t>(lParam));
  if (message == WM_STOCKMGR2_TRADE || message == kMsgReport) {
    Refresh();
    return 1;
  }
  if (message == WM_TIMER && wParam == kTimerAccounts) {
    Listen();
    // Without watchers no accounts are compared and no ticks counted. Otherwise an account change
    // starts a round on the next tick, and 15 ticks of 2000 ms force one after 30 seconds.
    if (!m_watchers.empty() && (AccountList() != m_accounts || ++m_ticks >= kRoundEveryTicks)) Refresh();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Asks every account for its day's orders and fills; one round at a time, one more follows when
// a round is asked for while one runs.
void CTradeCenter::Refresh() {
  if (!GetSafeHwnd() || m_watchers.empty()) return;
  // However many calls arrive during a round, they collapse into this one flag and cause a single
  // further round.
  if (!m_pending.empty()) {
    m_again = true;
    return;
  }
  m_ticks = 0;
  // This snapshot is what the timer compares against to notice a login or logout.
  m_accounts = AccountList();
  // Records of accounts no longer logged in go.
  std::erase_if(m_rows, [&](const auto& entry) {
    return std::none_of(m_accounts.begin(), m_accounts.end(), [&](const auto& a) { return a.first == entry.first.first; });
  });
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal ? deal->GetTSObject() : nullptr;
  // Rows may just have been dropped and no answer will follow, so the watchers are told now.
  if (!ts) {
    Notify();
    return;
  }
  for (const auto& [account, type] : m_accounts) {
    for (int kind = 0; kind < 2; ++kind) {
      const bool stock = type != 2;
      YorvP_ACCOUNT_INFO block{};
      if (deal->BuildRequestAccInfo(ts, &block, account, "", '5')) {
        ITSRequest* request = nullptr;
        const BOOL made = stock ? (kind ? YorvPRequest_QueryMatch(ts, &request) : YorvPRequest_QueryAll(ts, &request))
                                : (kind ? YorvPRequest_TFXQueryMatch(ts, &request) : YorvPRequest_TFXQueryAll(ts, &request));
        // The growing tag ties an answer to its request; two accounts give four requests, each
        // with its own tag.
        Pending p{request, account, kind, stock, ++m_tag};
        YorvP_NOTIFY notify{GetSafeHwnd(), kMsgAnswer, reinterpret_cast<void*>(p.tag)};
        // The order matters: the account is added before Start, and a request that fails at any
        // step is not parked.
        if (made && request && request->AddAccount(&block) >= 0 && request->Start(&notify) >= 0) {
          // This reference belongs to m_pending and outlives the Release below, which gives up the
          // local one; a request that was not parked loses just the local one.
          request->AddRef();
          m_pending.push_back(p);
        }
        if (request) request->Release();
      }
      std::memset(&block, 0, sizeof block);
    }
  }
  ts->Release();
  // When nothing could be started, no answer will trigger the notification, so it happens here.
  if (m_pending.empty()) Notify();
}

LRESULT CTradeCenter::OnAnswer(uintptr_t tag) {
  auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.tag == tag; });
  if (it == m_pending.end()) return 0;
  const Pending done = *it;
  // The entry leaves the list before the answer is read, so the later empty test sees only the
  // other requests. Its reference passes to the copy and is released at the end.
  m_pending.erase(it);
  ITSResult* result = nullptr;
  if (done.request->GetResult(&result) && result) {
    CPtrArray records;
    const BOOL read =
        result->GetResultCode() == 0 &&
        (done.stock ? (done.kind ? YorvPResult_QueryMatch(result, &records) : YorvPResult_QueryAll(result, &records))
                    : (done.kind ? YorvPResult_TFXQueryMatch(result, &records) : YorvPResult_TFXQueryAll(result, &records)));
    if (read) {
      std::vector<COrder> rows;
      for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
        COrder o;
        const BOOL ok = !rec ? FALSE
                        : done.stock ? (done.kind ? o.ImportMatchResData(rec) : o.ImportQueryResData(rec))
                                     : (done.kind ? o.ImportFutOptQueryMatchData(rec) : o.ImportQueryFutOptData(rec));
        if (!ok) continue;
        o.AccDeal = done.account;
        rows.push_back(o);
      }
      // The rows are replaced as a whole, so an empty answer clears them, whereas a failed query
      // keeps the previous ones.
      m_rows[{done.account, done.kind}] = std::move(rows);
    } else {
      // A background refresh never asks the user; the next notification asks again.
      GoxMainLog()(GOXLOG_ERROR).Write("CTradeCenter::OnAnswer()--Query failed %d", result->GetResultCode());
    }
    result->Release();
  }
  done.request->Release();
  // Watchers hear once per round: of four requests, the first three answers stop here.
  if (!m_pending.empty()) return 1;
  Notify();
  if (m_again) {
    m_again = false;
    Refresh();
  }
  return 1;
}

// Posting lets a watcher query or remove itself after this loop has ended, so the list cannot
// change under it. Destroyed windows are skipped but stay listed.
void CTradeCenter::Notify() {
  for (HWND w : m_watchers)
    if (::IsWindow(w)) ::PostMessage(w, WM_TRADECENTER_DEAL_CHANGED, 0, 0);
}
