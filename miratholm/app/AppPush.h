// The push road's text messages as the session's message pop-ups: the push-message module hands
// every push to its listeners on its worker thread; a push of the "text" channel is passed to
// the session window (message 1478) and shown there as an instant message.
#pragma once
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/notify/ActReportRecords.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "platform/mfc/CString.h"

constexpr UINT kMsgPushText = 1478;

// One text push: its title (the push's time when it has no title), text and optional source and
// address.
struct PushTextMessage {
  CString title, text, source, url;
};

// A push record ("key\x06value" items separated by \x07; a \x05 between header and body) as a text
// message; FALSE for a push of another channel or one without text.
BOOL ParsePushTextMessage(const std::string& record, PushTextMessage* out);

class CPushTextSink : public ITradeMsgSink {
 public:
  // The session window that shows the messages (NULL: the pushes are dropped).
  void SetSessionWnd(HWND hwnd) { m_session = hwnd; }
  BOOL OnTradeMsg(int nKind, CMsgSymbol* pSymbol) override;

 private:
  HWND m_session = nullptr;
};

CPushTextSink& GetPushTextSink();
// The session window's message 1478 (lParam: a PushTextMessage it deletes): the message pop-up.
LRESULT OnPushTextMessage(LPARAM lParam);

// The push-message module's own order and fill reports: a hidden child of the session window
// (control id 336) that listens to the module. A report record (kind 10) is queued on the
// module's worker and the window told (0x663); on the UI thread each queued record is converted
// (its trade service's report table gives the handling flags and texts) and shown: the tray's
// trade icon for a fill (ActReportLight 1), then the session's order and fill pop-ups (the
// user's ActReportAuto and ActReportWarn). Message 0x478 (wParam the kind, lParam the message
// record) takes one record at once: kind 10 a push record, kind 5 a fixed-width report line.
constexpr UINT kMsgActReportQueued = 0x663;
constexpr UINT kMsgTradeMessage = 0x478;
constexpr int kActReportWndId = 336;

class CActReportNotifyWnd : public CWnd, public ITradeMsgSink {
 public:
  // Creates the window under parent and, once it exists, listens to msg (may be null).
  BOOL Create(HWND parent, CMgrMsg* msg);
  BOOL OnTradeMsg(int nKind, CMsgSymbol* pSymbol) override;
  // Queues a report record of the push module (worker thread); FALSE, logged, for a record that
  // is no report (no header, header key 1 not "2", no type). The queue keeps every report until
  // the UI thread drains it: a report dropped would be an order or a fill the user never hears of.
  BOOL QueueReport(const CMsgSymbol& record);
  size_t QueuedCount();
  // The trade service of a service index of the trade connection module ("" when none).
  std::function<CString(int)> m_serviceTsid;
  // The report table of a trade service (the trade API's broker information by default).
  std::function<ActReportBook(const CString& tsid)> m_book;
  // How many reports converted and went on to the pop-ups and the tray.
  int Shown() const { return m_shown; }
  // The report sound: after a queued report that converted, and after a message 0x478 that was
  // taken, while the program carries its edition tag and the user's ActReportSound is non-zero,
  // at most once a second on each of the two roads. The player is the UI resource module's
  // report sound (WAVE 825) unless set; the clock is GetTickCount unless set.
  std::function<void()> m_playSound;
  std::function<DWORD()> m_tick;
  // Whether the program carries its edition tag (HasEditionTag unless set): only then it sounds.
  std::function<BOOL()> m_editionTag;
  // After the pop-ups: a report whose handling flags have value 32 goes to the trade API, and a
  // fill (value 4) asks for the account's holdings to be read again, with the report's trade
  // service and account type (1 stock, 2 futures and options, 3 foreign, 4 other, -1 unknown).
  // Unset: nothing is handed on.
  std::function<void(const COrder&)> m_handOver;
  // Every other converted report (order, fill, change), for the lists of reports.
  std::function<void(const COrder&)> m_report;
  std::function<void(int service, int accountType)> m_refreshHoldings;
  // A fill report carries only the quantity filled: the order's ordered and cancelled quantities
  // let the pop-up tell a complete fill from a partial one. They are what the trade API last
  // told of the order (in shares; tradeAccount the account's trade id, which the push record's
  // account key may differ from), else what this road's own order, change and cancel reports of
  // it told. FALSE (or unset) and no report of it: the fill stays as it came.
  std::function<BOOL(const COrder& fill, const CString& tradeAccount, int* ordered, int* cancelled)> m_orderedOf;
  // The clock that stamps a converted report's notice time (now + 5 s); std::time unless set.
  std::function<std::time_t()> m_now;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Queued {
    int service = 0;
    CString uid, account;
    std::string text;
  };
  void Drain();
  BOOL HandlePushRecord(const CMsgSymbol& record);
  BOOL HandleFixedRecord(const CMsgSymbol& record);
  // Converts and shows one report; FALSE when it does not convert. accountType -1: the
  // converted order's kind tells it.
  BOOL Process(int service, const CString& uid, const CString& account, const std::string& text, bool fixed,
               int accountType);
  void Sound(int road);  // 0 the queued reports, 1 the messages 0x478
  // Learns an order's quantities from its converted order, change or cancel report.
  void LearnOrder(const COrder& report);
  // The ordered and cancelled quantities of the fill's order, in the fill's units; FALSE unknown.
  BOOL KnownOrder(const COrder& fill, const CString& tradeAccount, int unit, int* ordered, int* cancelled) const;
  // By service, account and order number: ordered (0 unknown) and cancelled quantities as this
  // road's reports told them. UI thread.
  std::map<std::string, std::pair<int, int>> m_pushOrdered;
  CMgrMsg* m_msg = nullptr;
  DWORD m_lastSound[2] = {0, 0};
  std::mutex m_mu;
  std::deque<Queued> m_queue;
  int m_shown = 0;
};

// The session's report window (created with the session's pop-ups).
CActReportNotifyWnd& GetActReportNotifyWnd();
