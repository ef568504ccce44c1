/*
 * Turns records of the push module into message pop-ups, order and fill pop-ups, tray notices and
 * a sound. The two sinks run on the module's worker thread and only hand over: a text push travels
 * as a heap object in a posted message, a report through a mutex-guarded queue followed by a
 * wake-up message. Conversion and display happen on the UI thread, where queued reports and
 * directly sent records meet in Process. Order, change and cancel reports leave their quantities
 * in m_pushOrdered, which later fills look up.
 */
#include "miratholm/app/AppPush.h"

#include <cstdlib>
#include <map>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/session/UserSettings.h"
#include "platform/media/mmsystem.h"

namespace {

// The report sound: a WAVE resource of the UI resource module.
constexpr int kReportSound = 825;

// The items of one part of a push record.
std::map<std::string, std::string> Items(const std::string& part) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  // With byte 7 written as ; and byte 6 as =, "5=text;12=Hi" gives 5 -> text and 12 -> Hi. An item
  // without byte 6 is skipped, a repeated key keeps its last value, and a further byte 6 stays in
  // the value.
  while (pos <= part.size()) {
    size_t next = part.find('\x07', pos);
    if (next == std::string::npos) next = part.size();
    const std::string item = part.substr(pos, next - pos);
    const size_t sep = item.find('\x06');
    if (sep != std::string::npos) out[item.substr(0, sep)] = item.substr(sep + 1);
    pos = next + 1;
  }
  return out;
}

// A missing key and an empty value look the same to the caller.
std::string Get(const std::map<std::string, std::string>& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second;
}

}  // namespace

BOOL ParsePushTextMessage(const std::string& record, PushTextMessage* out) {
  const size_t split = record.find('\x05');
  if (split == std::string::npos) return FALSE;
  const auto body = Items(record.substr(split + 1));
  if (Get(body, "5") != "text") return FALSE;
  const std::string text = Get(body, "13");
  if (text.empty()) return FALSE;
  // The text with "\r\n" line ends, as the pop-up's edit box shows them.
  std::string crlf;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a bare "\n" gets a "\r": "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is. The
    // test for i == 0 keeps text[i - 1] inside the string.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  // The output is first touched here, after the last check, so a FALSE return leaves it unchanged.
  out->text = crlf.c_str();
  out->title = Get(body, "12").c_str();
  out->source.Empty();
  out->url.Empty();
  return TRUE;
}

BOOL CPushTextSink::OnTradeMsg(int nKind, CMsgSymbol* pSymbol) {
  // The window check matters for ownership too: PostMessageA with a NULL window posts to the
  // calling thread's own queue, where no one would delete the message.
  if (nKind != 10 || !pSymbol || !m_session) return FALSE;
  auto msg = std::make_unique<PushTextMessage>();
  if (!ParsePushTextMessage(static_cast<LPCSTR>(pSymbol->m_strInstData), msg.get())) return FALSE;
  // The pop-up is the UI thread's: the message goes there, and is its to delete.
  if (!PostMessageA(m_session, kMsgPushText, 0, reinterpret_cast<LPARAM>(msg.get()))) return FALSE;
  // Ownership passes only once the post has succeeded; on the failure return above, the unique_ptr
  // still frees the message.
  msg.release();
  return TRUE;
}

CPushTextSink& GetPushTextSink() {
  static CPushTextSink sink;
  return sink;
}

LRESULT OnPushTextMessage(LPARAM lParam) {
  // Taking ownership first means the message is deleted on every way out.
  std::unique_ptr<PushTextMessage> msg(reinterpret_cast<PushTextMessage*>(lParam));
  if (!msg) return 0;
  CSessionPopups& popups = GetSessionPopups();
  popups.m_message.content = msg->text;
  popups.m_message.title = msg->title;
  // Source "S" and address "U" give "S,S,U"; with both empty, as ParsePushTextMessage leaves them,
  // the link is "DOzovMSG,,".
  popups.m_message.link.Format("%s,%s,%s", msg->source.IsEmpty() ? "DOzovMSG" : static_cast<LPCSTR>(msg->source),
                               static_cast<LPCSTR>(msg->source), static_cast<LPCSTR>(msg->url));
  popups.m_message.showDelay = 0;
  popups.m_message.linkItemId = ID_POPUP_MESSAGE_LINK;
  GoxMainLog()(16).Write("Push Message: %s", static_cast<LPCSTR>(msg->title));
  return popups.ShowMessagePopup() ? 1 : 0;
}

namespace {

ActReportBook BrokerBook(const CString& tsid) {
  ActReportBook book;
  book.Load(tsid);
  return book;
}

}  // namespace

BOOL CActReportNotifyWnd::Create(HWND parent, CMgrMsg* msg) {
  // A second call keeps the existing window and its module; the new msg is ignored.
  if (GetSafeHwnd() != nullptr) return TRUE;
  // Set before CreateEx, because WM_CREATE arrives during that call and registers the listener
  // with m_msg.
  m_msg = msg;
  CWnd* owner = CWnd::FromHandle(parent);
  if (!CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), owner, kActReportWndId)) {
    m_msg = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CActReportNotifyWnd::OnTradeMsg(int nKind, CMsgSymbol* pSymbol) {
  if (nKind != 10 || !pSymbol) return FALSE;
  return QueueReport(*pSymbol);
}

BOOL CActReportNotifyWnd::QueueReport(const CMsgSymbol& record) {
  const std::string text = static_cast<LPCSTR>(record.m_strInstData);
  const int type = PushReportType(text);
  PushItems body;
  const bool hasBody = SplitPushRecord(text, nullptr, &body) && !body.empty();
  // Records that fail here never enter the queue. Type 5 is refused on this road, though
  // HandlePushRecord would pass it on to Process.
  if (!hasBody || (type != 2 && type != 3 && type != 4 && type != 6)) {
    GoxMainLog()(GOXLOG_DEBUG).Write("CActReportNotifyWnd::QueueReport() no report (type %d) not taken", type);
    return FALSE;
  }
  const HWND hwnd = GetSafeHwnd();
  if (!hwnd) return FALSE;
  {
    // The lock ends before the post, so the UI thread does not wake up only to wait for it.
    std::lock_guard<std::mutex> lk(m_mu);
    m_queue.push_back({record.m_nOwner, record.m_strTradeID, record.m_strMsgKey, text});
  }
  ::PostMessageA(hwnd, kMsgActReportQueued, 0, 0);
  return TRUE;
}

size_t CActReportNotifyWnd::QueuedCount() {
  std::lock_guard<std::mutex> lk(m_mu);
  return m_queue.size();
}

void CActReportNotifyWnd::Drain() {
  std::deque<Queued> reports;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    // Swapping holds the lock only briefly, so the worker can go on queueing while reports are
    // converted and shown. One drain may take several reports, and the wake-up messages left over
    // then find an empty queue.
    reports.swap(m_queue);
  }
  for (const Queued& q : reports)
    if (Process(q.service, q.uid, q.account, q.text, false, -1)) Sound(0);
}

namespace {

// The account type of an order kind: 1 stock, 2 futures and options, 3 foreign.
int AccountTypeOfKind(int kind) {
  switch (kind) {
    case 0: case 5: return 1;
    case 1: case 2: case 3: case 6: return 2;
    case 4: return 3;
    default: return -1;
  }
}

// The share count of one unit of a stock fill's quantity as the converters gave it: a lot's
// shares when the report counted board lots (a push record's body key 33, a fixed line's byte
// 112, "1", on a stock report of the regular exchanges), else 1.
int FillUnit(const std::string& text, bool fixed, const COrder& o) {
  // Only DealType 0 with TT 0 or 2 can be counted in lots; any other order keeps unit 1.
  if (o.DealType != 0 || (o.TT != 0 && o.TT != 2)) return 1;
  bool lots = false;
  if (fixed) {
    lots = text.size() > 112 && text[112] == '1';
  } else {
    PushItems header, body;
    if (SplitPushRecord(text, &header, &body)) {
      const auto flag = body.find(33);
      lots = flag != body.end() && std::atoi(flag->second.c_str()) == 1;
    }
  }
  if (!lots) return 1;
  CDealMgr* deals = DealMgr();
  const int lot = deals ? deals->GetProdLotSize(o.ProdID) : 0;
  // A lot size that is unknown, or not above 1, counts as 1000 shares.
  return lot <= 1 ? 1000 : lot;
}

// The bars keep neighbouring fields apart: account "A1" with order "2" and account "A" with order
// "12" give different keys.
std::string OrderKey(const COrder& o) {
  return std::string(o.TSID) + "|" + std::string(o.AccDeal) + "|" + std::string(o.OrderNo);
}

}  // namespace

void CActReportNotifyWnd::Sound(int road) {
  if (!(m_editionTag ? m_editionTag() : HasEditionTag())) return;
  if (GetUserSettings().GetLoginOption(LOGIN_OPT_ACTREPORT_SOUND) == 0) return;
  const DWORD now = m_tick ? m_tick() : ::GetTickCount();
  DWORD& last = m_lastSound[road];
  // The distance is taken in both directions, so a tick count that has wrapped to a small value
  // does not silence the road. With the last sound at 4200, a report at 5200 is silent and one at
  // 5201 sounds. A silent report leaves the stored time alone, so a steady stream still sounds
  // about once a second.
  if ((now > last ? now - last : last - now) <= 1000) return;
  last = now;
  if (m_playSound)
    m_playSound();
  else
    ::PlaySoundA(MAKEINTRESOURCE(kReportSound), AfxGetResourceHandle(),
                 SND_RESOURCE | SND_NOWAIT | SND_PURGE | SND_NODEFAULT | SND_ASYNC);
}

void CActReportNotifyWnd::LearnOrder(const COrder& o) {
  if (o.OrderNo.IsEmpty()) return;
  // As the converters fill the quantities: a change tells what was left (Vol) and what it took
  // away (ChangeVol), a cancel what it cancelled, an order report the order's quantity.
  const unsigned f = o.ReportFlags;
  // The first matching branch wins, so a report with several flags is counted once. Example: an
  // order of 10 reduced by 3 arrives as Vol 7, ChangeVol 3 and is kept as ordered 10, cancelled 3;
  // a further cut of 2 leaves ordered at 10 and makes cancelled 5.
  if (f & ACT_HANDLE_CHANGE) {
    auto& [ordered, cancelled] = m_pushOrdered[OrderKey(o)];
    if (ordered == 0) ordered = o.Vol + o.ChangeVol;
    if (o.ChangeVol > 0) cancelled += o.ChangeVol;
  } else if ((f & ACT_HANDLE_FUT_ORDER) && o.DealType != 0 && o.DealType != 5) {
    auto& known = m_pushOrdered[OrderKey(o)];
    if (known.first == 0) known.first = o.Vol;
  } else if (f & ACT_HANDLE_TRADE_API) {
    // A cancel may create the entry with ordered still 0; KnownOrder does not use it until a
    // quantity is learned.
    if (o.CancelVol > 0) m_pushOrdered[OrderKey(o)].second += o.CancelVol;
  } else if (f & (ACT_HANDLE_ORDER | ACT_HANDLE_NEW)) {
    auto& known = m_pushOrdered[OrderKey(o)];
    if (known.first == 0) known.first = o.Vol;
  }
}

BOOL CActReportNotifyWnd::KnownOrder(const COrder& fill, const CString& tradeAccount, int unit, int* ordered,
                                     int* cancelled) const {
  // These quantities are in shares and are brought to the fill's unit: 5000 ordered and 1000
  // cancelled with unit 1000 become 5 and 1.
  if (m_orderedOf && m_orderedOf(fill, tradeAccount, ordered, cancelled) && *ordered > 0) {
    *ordered /= unit;
    *cancelled /= unit;
    return TRUE;
  }
  // The quantities learned from this road's reports are not divided, as they are kept in the unit
  // the converters gave.
  auto known = m_pushOrdered.find(OrderKey(fill));
  if (known == m_pushOrdered.end() || known->second.first <= 0) return FALSE;
  *ordered = known->second.first;
  *cancelled = known->second.second;
  return TRUE;
}

BOOL CActReportNotifyWnd::Process(int service, const CString& uid, const CString& account, const std::string& text,
                                  bool fixed, int accountType) {
  COrder order;
  order.TSID = m_serviceTsid ? m_serviceTsid(service) : CString();
  order.AccDeal = account;
  // The record names the account's login, not its trade key: AccKey stays empty, so a cancel of
  // the report's order goes to the service's account of AccDeal.
  const ActReportBook book = m_book ? m_book(order.TSID) : BrokerBook(order.TSID);
  ReportTimeParts time;
  const BOOL ok = fixed ? ConvertFixedReport(text, &book, &order, &time) : ConvertPushReport(text, &book, &order, &time);
  // A report that does not convert leaves no trace: it is not counted, shown or handed on.
  if (!ok) return FALSE;
  ++m_shown;
  order.NotifyTime = (m_now ? m_now() : std::time(nullptr)) + 5;
  ActReport report = ActReportFromOrder(order, order.ReportFlags);
  report.time = order.ReportTime;
  report.milliseconds = time.milliseconds;
  report.cancelledVolume = order.CancelVol;
  report.volumeChange = order.ChangeVol;
  report.changedVolume = order.ChangeVol;
  report.reportType = order.StatusCode;
  report.currency = order.Currency;
  report.secondId.Empty();
  report.altLayout = order.ForeignMarker != 0;
  if (order.ReportFlags & ACT_HANDLE_FILL) {
    int ordered = 0, cancelled = 0;
    // The lookup runs only when the fill brings no ordered quantity of its own. The account's
    // trade id comes from uid, while order.AccDeal holds the record's account key.
    if (order.Vol == 0 && KnownOrder(order, uid, FillUnit(text, fixed, order), &ordered, &cancelled)) {
      report.volume = ordered;
      report.cancelledVolume = cancelled;
    }
  } else {
    LearnOrder(order);
  }
  const CUserSettings& settings = GetUserSettings();
  CSessionPopups& popups = GetSessionPopups();
  // The options are read again for each report, so a changed setting takes effect with the next
  // one.
  popups.m_actReportAuto = static_cast<DWORD>(settings.GetLoginOption(LOGIN_OPT_ACTREPORT_AUTO));
  popups.m_actReportWarn = static_cast<DWORD>(settings.GetLoginOption(LOGIN_OPT_ACTREPORT_WARN));
  if (settings.GetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT) == 1) GetSessionTray().OnOrderNotice(&report);
  popups.OnActReport(report);
  // A converted report goes to m_handOver or to m_report, never to both.
  if (order.ReportFlags & ACT_HANDLE_TRADE_API) {
    if (m_handOver) m_handOver(order);
  } else if (m_report) {
    m_report(order);
  }
  // The caller's account type takes precedence; with -1 it follows from the order, so DealType 4
  // asks for account type 3.
  if ((order.ReportFlags & ACT_FILL) && m_refreshHoldings)
    m_refreshHoldings(service, accountType != -1 ? accountType : AccountTypeOfKind(order.DealType));
  return TRUE;
}

BOOL CActReportNotifyWnd::HandlePushRecord(const CMsgSymbol& record) {
  const std::string text = static_cast<LPCSTR>(record.m_strInstData);
  PushItems header, body;
  if (!SplitPushRecord(text, &header, &body)) return FALSE;
  // Only a report record (header kind "2" with a report type) is taken, and only with a body: the
  // push module's other records on this path are no business of the report window.
  const auto kind = header.find(1);
  if (kind == header.end() || kind->second != "2" || !header.count(5) || body.empty()) return FALSE;
  static const int kAccountOfType[] = {-1, -1, 3, 1, 2, -1, 4};  // by report type 2, 3, 4, 6
  const int type = PushReportType(text);
  // The result is not used: a record that was taken but did not convert still returns TRUE, and
  // WindowProc then asks for the sound. Drain, by contrast, asks for it only after a conversion.
  Process(record.m_nOwner, record.m_strTradeID, record.m_strMsgKey, text, false,
          type >= 0 && type <= 6 ? kAccountOfType[type] : -1);
  return TRUE;
}

BOOL CActReportNotifyWnd::HandleFixedRecord(const CMsgSymbol& record) {
  const std::string text = static_cast<LPCSTR>(record.m_strInstData);
  if (text.empty() || text.size() > 266) return FALSE;
  static const int kAccountOfType[] = {-1, 3, 3, 1, 2, 3, 4};  // by line type 1-6
  // The first two characters hold the line type: "03" gives 3 and account type 1. Text that is no
  // number gives 0 and so -1, which leaves the choice to the order's kind.
  const int type = std::atoi(text.substr(0, 2).c_str());
  Process(record.m_nOwner, record.m_strTradeID, record.m_strMsgKey, text, true,
          type >= 0 && type <= 6 ? kAccountOfType[type] : -1);
  return TRUE;
}

LRESULT CActReportNotifyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      // The listener is added only if the base class accepted the creation; with -1 the window is
      // about to go away.
      if (r != -1 && m_msg) m_msg->AddListener(this);
      return r;
    }
    case WM_DESTROY:
      // After this no worker call reaches the window; what it queued goes with it. A module that
      // is gone already has no listeners to lose.
      if (m_msg && m_msg == GetMgrMsg()) m_msg->RemoveListener(this);
      m_msg = nullptr;
      {
        // The worker's QueueReport fills the same queue, so clearing it needs the lock.
        std::lock_guard<std::mutex> lk(m_mu);
        m_queue.clear();
      }
      m_pushOrdered.clear();
      break;
    case kMsgActReportQueued:
      Drain();
      return 0;
    case kMsgTradeMessage: {
      // The record is only read during this call and not deleted; it remains the sender's.
      const auto* record = reinterpret_cast<const CMsgSymbol*>(lParam);
      if (!record) return 0;
      BOOL handled = FALSE;
      if (wParam == 10) handled = HandlePushRecord(*record);
      else if (wParam == 5) handled = HandleFixedRecord(*record);
      else return 0;
      if (handled) Sound(1);
      return handled ? 1 : 0;
    }
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The object outlives its window: WM_DESTROY clears the module, the queue and the learned
// quantities, while the callbacks and the shown count carry over to the next Create.
CActReportNotifyWnd& GetActReportNotifyWnd() {
  static CActReportNotifyWnd wnd;
  return wnd;
}
