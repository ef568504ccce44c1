#include "miratholm/app/AppTickOrders.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/tick/TickOrderMarks.h"
#include "miratholm/trade/quick/QuickQuote.h"
#include "platform/mfc/afxwin.h"

namespace {
constexpr UINT kMsgAnswer = WM_USER + 0x2a1;
constexpr UINT kMsgReport = WM_USER + 0x2a2;
constexpr UINT_PTR kTimerAccounts = 1;
constexpr UINT kAccountsEveryMs = 2000;
// A round at least this often while a chart watches: not every road tells of every order (the
// simulated brokerage's futures orders come with no notice).
constexpr int kRoundEveryTicks = 15;

class CTickOrderFeed : public CWnd, public ITickOrderSource {
 public:
  ~CTickOrderFeed() override {
    CancelAll();
    StopListening();
    if (GetSafeHwnd()) DestroyWindow();
  }

  BOOL CreateFeed() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "TickOrderFeed", WS_POPUP, 0, 0, 0, 0, nullptr, 0)) return FALSE;
    SetTimer(kTimerAccounts, kAccountsEveryMs, nullptr);
    Listen();
    return TRUE;
  }

  // Order and fill notifications reach the feed through the trade API's stock manager (the
  // trade module's), and the push-message road's order and fill reports through the deal
  // manager's report listeners; both start with the trade module.
  void Listen() {
    if (CStockMgr2* stocks = StockMgr(); stocks != m_listening) {
      if (stocks) stocks->AddNotifyWnd(GetSafeHwnd());
      m_listening = stocks;
    }
    if (CDealMgr* deals = DealMgr(); deals != m_reports) {
      m_reportId = 0;
      HWND self = GetSafeHwnd();
      // A report may come while another window handles one: the round starts from the queue.
      if (deals) m_reportId = deals->AddActReportListener([self](const COrder&) { ::PostMessage(self, kMsgReport, 0, 0); });
      m_reports = deals;
    }
  }

  void StopListening() {
    if (m_listening && m_listening == StockMgr()) m_listening->RemoveNotifyWnd(GetSafeHwnd());
    m_listening = nullptr;
    if (m_reports && m_reports == DealMgr() && m_reportId > 0) m_reports->RemoveActReportListener(m_reportId);
    m_reports = nullptr;
    m_reportId = 0;
  }

  BOOL GetSymbolOrders(const CString& quoteSymbol, int kind, std::vector<COrder>* out) override {
    if (!out || m_accounts.empty()) return FALSE;
    const CString symbol = TickOrderTradeId(quoteSymbol);
    if (symbol.IsEmpty()) return TRUE;
    for (const auto& [key, rows] : m_rows) {
      if (key.second != kind) continue;
      for (const COrder& o : rows)
        if (o.ProdID == symbol) out->push_back(o);
    }
    return TRUE;
  }

  void AddWatcher(HWND wnd) override {
    if (!wnd || std::find(m_watchers.begin(), m_watchers.end(), wnd) != m_watchers.end()) return;
    m_watchers.push_back(wnd);
    // The first chart asks for the day's records.
    if (m_watchers.size() == 1) Refresh();
  }

  void RemoveWatcher(HWND wnd) override { std::erase(m_watchers, wnd); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgAnswer) return OnAnswer(static_cast<uintptr_t>(lParam));
    if (message == WM_STOCKMGR2_TRADE || message == kMsgReport) {
      Refresh();
      return 1;
    }
    if (message == WM_TIMER && wParam == kTimerAccounts) {
      Listen();
      if (AccountList() != m_accounts || ++m_ticks >= kRoundEveryTicks) Refresh();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  struct Pending {
    ITSRequest* request = nullptr;
    CString account;
    int kind = 0;  // 0 orders, 1 fills
    bool stock = true;
    uintptr_t tag = 0;
  };

  // The logged-in accounts of the active service: trade id and type.
  static std::vector<std::pair<CString, int>> AccountList() {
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

  void CancelAll() {
    for (Pending& p : m_pending) {
      if (p.request->IsRunning()) p.request->Cancel();
      p.request->Release();
    }
    m_pending.clear();
  }

  // Asks every account for its day's orders and fills; one round at a time, one more follows
  // when a round is asked for while one runs.
  void Refresh() {
    if (!GetSafeHwnd() || m_watchers.empty()) return;
    if (!m_pending.empty()) {
      m_again = true;
      return;
    }
    m_ticks = 0;
    m_accounts = AccountList();
    // Records of accounts no longer logged in go.
    std::erase_if(m_rows, [&](const auto& entry) {
      return std::none_of(m_accounts.begin(), m_accounts.end(), [&](const auto& a) { return a.first == entry.first.first; });
    });
    CDealMgr* deal = DealMgr();
    ITSObject* ts = deal ? deal->GetTSObject() : nullptr;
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
          Pending p{request, account, kind, stock, ++m_tag};
          YorvP_NOTIFY notify{GetSafeHwnd(), kMsgAnswer, reinterpret_cast<void*>(p.tag)};
          if (made && request && request->AddAccount(&block) >= 0 && request->Start(&notify) >= 0) {
            request->AddRef();
            m_pending.push_back(p);
          }
          if (request) request->Release();
        }
        std::memset(&block, 0, sizeof block);
      }
    }
    ts->Release();
    if (m_pending.empty()) Notify();
  }

  LRESULT OnAnswer(uintptr_t tag) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return p.tag == tag; });
    if (it == m_pending.end()) return 0;
    const Pending done = *it;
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
        m_rows[{done.account, done.kind}] = std::move(rows);
      } else {
        // A background refresh never asks the user; the next notification asks again.
        GoxMainLog()(GOXLOG_ERROR).Write("CTickOrderFeed::OnAnswer()--Query failed %d", result->GetResultCode());
      }
      result->Release();
    }
    done.request->Release();
    if (!m_pending.empty()) return 1;
    Notify();
    if (m_again) {
      m_again = false;
      Refresh();
    }
    return 1;
  }

  void Notify() {
    for (HWND w : m_watchers)
      if (::IsWindow(w)) ::PostMessage(w, kMsgTickOrdersChanged, 0, 0);
  }

  std::vector<HWND> m_watchers;
  std::vector<std::pair<CString, int>> m_accounts;
  std::map<std::pair<CString, int>, std::vector<COrder>> m_rows;
  std::vector<Pending> m_pending;
  uintptr_t m_tag = 0;
  int m_ticks = 0;  // account checks since the last round
  bool m_again = false;
  CStockMgr2* m_listening = nullptr;
  CDealMgr* m_reports = nullptr;
  int m_reportId = 0;
};

std::unique_ptr<CTickOrderFeed> g_feed;
}  // namespace

CString TickOrderTradeId(const CString& quoteSymbol) {
  CString id = quoteSymbol;
  id.Trim();
  const int dot = id.ReverseFind('.');
  const CString market = dot > 0 ? id.Mid(dot).MakeUpper() : CString();
  if (market == ".TF") return FutOptTradeId(id);
  if (market == ".TW" || market == ".TWO") return id.Left(dot);
  return id;
}

void StartTickOrderFeed() {
  if (g_feed) return;
  auto feed = std::make_unique<CTickOrderFeed>();
  if (!feed->CreateFeed()) return;
  g_feed = std::move(feed);
  SetTickOrderSource(g_feed.get());
}

void StopTickOrderFeed() {
  if (!g_feed) return;
  SetTickOrderSource(nullptr);
  g_feed.reset();
}
