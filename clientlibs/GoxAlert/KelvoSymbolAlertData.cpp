#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"

#include <pthread.h>
#include <httplib.h>
#include <json/json.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pugixml.hpp>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/GoxJSON/GoxJSON.h"
#include "platform/win32/codepage.h"
#include "platform/win32/nosigpipe.h"

namespace {

constexpr UINT WM_KELVO_ALERT_UI = WM_USER + 0x3A5;
constexpr char kWndClass[] = "KelvoSymbolAlertDataWnd";
// The server holds a poll until an alert comes or its longest hold ends (wait=-1: the server's
// own limit, five minutes; then it answers nothing new and is asked again), so a quiet day wakes
// the thread seldom. A dead server is found by the connection's keep-alive probes (the kernel's,
// which wake no thread here), so the poll's read time-out only bounds a server that answers none
// of them: twice the server's longest hold.
constexpr char kHeldPoll[] = "&wait=-1";
constexpr int kHeldPollReadS = 10 * 60;
constexpr int kAnswerWaitS = 30;  // the catalogue's answer
constexpr int kRetryMs = 500;
// A stop cuts the request under way; one that goes out just after the thread last looked at the
// stop is not there to cut yet, so the cut is made again this often until the thread has ended.
constexpr int kCutAgainMs = 20;
constexpr size_t kMaxAnswer = 4 * 1024 * 1024;
constexpr size_t kMaxCatalogueEntries = 4096;

constexpr UINT kIdsSell = 64131;
constexpr UINT kIdsBuy = 64132;
constexpr UINT kIdsWsOn = 63007;
constexpr UINT kIdsWsOff = 64119;

CString Load(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

CString Acp(const std::string& utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

double Number(const Json::Value& o, const char* key) {
  if (!o.isMember(key)) return kNoAlertNumber;
  const Json::Value& v = o[key];
  if (v.isNumeric() || v.isBool()) return v.asDouble();
  if (v.isString() && !v.asString().empty()) return std::strtod(v.asCString(), nullptr);
  return kNoAlertNumber;
}

std::string Text(const Json::Value& o, const char* key) {
  return o.isMember(key) && o[key].isString() ? o[key].asString() : std::string();
}

int Truncate(double v) {
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return kNoAlertInt;
  return static_cast<int>(v);
}

// "first-second" at the first '-', each part read as a decimal integer.
void SplitPair(const std::string& text, int* first, int* second) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return;
  *first = std::atoi(text.substr(0, dash).c_str());
  *second = std::atoi(text.substr(dash + 1).c_str());
}

// "host:port", "http://host:port" or "http://host:port/..."; FALSE when there is no port.
bool SplitServer(const CString& server, std::string* host, int* port) {
  std::string s = static_cast<LPCSTR>(server);
  if (s.rfind("http://", 0) == 0) s = s.substr(7);
  const size_t slash = s.find('/');
  if (slash != std::string::npos) s = s.substr(0, slash);
  const size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const int p = std::atoi(s.c_str() + colon + 1);
  if (p <= 0 || p > 65535) return false;
  *host = s.substr(0, colon);
  *port = p;
  return true;
}

class CAlertDataService final : public IKelvoSymbolAlertData, public IKelvoSymbolAlertDataHandle {
 public:
  explicit CAlertDataService(CGoxAlertMgr* pAlertMgr) : m_pAlertMgr(pAlertMgr) {
    CreateWnd();
    if (m_pAlertMgr)
      m_pAlertMgr->SetHitListener([this](const GoxAlertHit& h, const CGoxAlertMgr::HitQuote& q) { AddUserHit(h, q); });
  }
  ~CAlertDataService() {
    if (m_pAlertMgr) m_pAlertMgr->SetHitListener({});
    StopWorker();
    if (m_hwnd && ::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
  }

  // ---- IKelvoSymbolAlertData ----
  BOOL AddListener(IAlertCenterListener* p) override {
    if (!p) return FALSE;
    std::lock_guard<std::recursive_mutex> calls(m_callMu);
    std::lock_guard<std::mutex> lock(m_mu);
    if (std::find(m_listeners.begin(), m_listeners.end(), p) != m_listeners.end()) return FALSE;
    m_listeners.push_back(p);
    return TRUE;
  }
  BOOL RemoveListener(IAlertCenterListener* p) override {
    if (!p) return FALSE;
    std::lock_guard<std::recursive_mutex> calls(m_callMu);
    std::lock_guard<std::mutex> lock(m_mu);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), p), m_listeners.end());
    for (auto it = m_history.begin(); it != m_history.end();)
      it = it->second == p ? m_history.erase(it) : std::next(it);
    return TRUE;
  }
  int RequestHistory(IAlertCenterListener* p) override {
    if (!p) return 0;
    std::lock_guard<std::mutex> lock(m_mu);
    const int id = ++m_nextHistory;
    m_history[id] = p;
    // Without a server to wait for, what is held is the answer.
    if (m_loaded || !m_reading) PostUi();
    return id;
  }
  void CancelHistory(int id) override {
    std::lock_guard<std::mutex> lock(m_mu);
    m_history.erase(id);
  }
  void RequestRefresh(int) override { Refresh(); }
  void RequestNotify(int kind) override {
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_notify.insert(kind).second) PostUi();
  }
  int GetAlertCount(const CString* symbol, int tab) override {
    std::lock_guard<std::mutex> lock(m_mu);
    int n = 0;
    for (const AlertItemPtr& i : m_items) {
      if (symbol && i->symbol != *symbol) continue;
      if ((tab == 1 || tab == 2) && i->side != tab) continue;
      ++n;
    }
    return n;
  }
  std::vector<AlertItemPtr> GetSymbolAlerts(const CString& symbol) override {
    std::lock_guard<std::mutex> lock(m_mu);
    std::vector<AlertItemPtr> out;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
      if ((*it)->symbol == symbol) out.push_back(*it);
    return out;
  }
  void OnServerChanged() override { Refresh(); }
  void OnStrategyText(const CString&) override {
    std::lock_guard<std::mutex> lock(m_mu);
    m_wantCatalogue = true;
    InterruptPoll();
    m_cv.notify_all();
  }
  std::vector<KelvoAlertGroup> GetAlertGroups(int type) override {
    std::lock_guard<std::mutex> lock(m_mu);
    std::vector<KelvoAlertGroup> out;
    for (const KelvoAlertGroup& g : m_groups)
      if (g.type == type) out.push_back(g);
    return out;
  }
  std::vector<KelvoAlertDef> GetAlertDefs(int market) override {
    std::lock_guard<std::mutex> lock(m_mu);
    std::vector<KelvoAlertDef> out;
    for (const KelvoAlertDef& d : m_defs)
      if (d.market == market) out.push_back(d);
    return out;
  }

  // A price alert of the user's own that fired: a record of the user's alert sensor, kept over
  // a refresh of the server's alerts (the server does not hold it) until a new day or a logout.
  void AddUserHit(const GoxAlertHit& h, const CGoxAlertMgr::HitQuote& q) {
    AlertItemPtr item = MakeUserAlertRecord(h, q);
    if (!item) return;
    {
      std::lock_guard<std::mutex> lock(m_mu);
      if (!Take(item)) return;
      m_userItems.push_back(item);
    }
    CallItems({item});
  }

  // ---- IKelvoSymbolAlertDataHandle ----
  void Reset() override {
    {
      std::lock_guard<std::mutex> lock(m_mu);
      ForgetItems();
      m_userItems.clear();
    }
    CallReset();
  }
  CString ConvertText(const CString& text) override {
    std::string s = static_cast<LPCSTR>(text);
    for (char& c : s)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    CString out(s.c_str());
    out.Trim();
    return out;
  }
  BOOL AddRecord(const AlertItemPtr& item) override {
    if (!item || item->symbol.IsEmpty()) return FALSE;
    {
      std::lock_guard<std::mutex> lock(m_mu);
      if (!Take(item)) return FALSE;
    }
    CallItems({item});
    return TRUE;
  }
  void Refresh() override {
    std::lock_guard<std::mutex> lock(m_mu);
    m_wantCatalogue = true;
    m_wantAll = true;  // the server then answers the whole day, which replaces what is held
    InterruptPoll();
    m_cv.notify_all();
  }

  // ---- Login ----
  BOOL Login(const AlertLoginInfo& info, LPCSTR exchAuth) {
    std::string host;
    int port = 0;
    if (!SplitServer(info.str[0], &host, &port) || info.str[4].IsEmpty()) return FALSE;
    StopWorker();
    std::lock_guard<std::mutex> lock(m_mu);
    m_host = host;
    m_port = port;
    m_key = static_cast<LPCSTR>(info.str[4]);
    m_exchAuth = exchAuth ? exchAuth : "";
    m_after = 0;
    m_run = 0;
    m_wantCatalogue = true;
    return TRUE;
  }
  BOOL Enable(BOOL on) {
    if (!on) {
      StopWorker();
      return TRUE;
    }
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_key.empty()) return FALSE;
    if (m_worker.joinable()) return TRUE;
    m_stop = false;
    m_running = true;
    m_reading = true;
    m_state = 1;
    m_worker = std::thread([this] {
      pthread_setname_np(pthread_self(), "alert-poll");
      Run();
    });
    return TRUE;
  }
  void Logout() {
    StopWorker();
    {
      std::lock_guard<std::mutex> lock(m_mu);
      ForgetItems();
      m_userItems.clear();
      m_groups.clear();
      m_defs.clear();
      m_key.clear();
      m_relogin = m_relogin || m_loaded;  // the listeners had their history and are reset now
      m_loaded = false;
      m_after = 0;
    }
    CallReset();
    PostUi();  // requests still open are answered with nothing
  }
  int State() {
    std::lock_guard<std::mutex> lock(m_mu);
    return m_reading ? m_state : 0;
  }

  static LRESULT CALLBACK WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);
  void DrainUi();

 private:
  void CreateWnd() {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    if (!GetClassInfoA(nullptr, kWndClass, &wc)) {
      wc.lpfnWndProc = WndProc;
      wc.lpszClassName = kWndClass;
      RegisterClassA(&wc);
    }
    m_hwnd = CreateWindowExA(0, kWndClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  // Under m_mu: the poll the server holds is given up, so that what was asked goes out now
  // rather than when the poll's wait ends.
  void InterruptPoll() {
    if (!m_client || !m_polling) return;
    m_interrupted = true;
    m_client->stop();
  }
  // Under m_mu.
  void PostUi() {
    if (m_uiPosted || !m_hwnd) return;
    m_uiPosted = true;
    ::PostMessageA(m_hwnd, WM_KELVO_ALERT_UI, 0, 0);
  }
  // Under m_mu: numbers and keeps a record whose id is new. The day's records repeat a few
  // texts (the symbols, the sensors' ids and names, the side and WS captions), so a record holds
  // the one copy already kept of each rather than a buffer of its own; the id set shares the
  // record's id the same way.
  bool Take(const AlertItemPtr& item) {
    if (!item->recordId.IsEmpty() && !m_ids.insert(item->recordId).second) return false;
    for (CString* text : {&item->symbol, &item->sensorId, &item->sensorName, &item->buySellText, &item->wsText})
      ShareText(*text);
    item->sequence = ++m_nextSeq;
    m_items.push_back(item);
    return true;
  }
  // Under m_mu. A text already the kept one is not written (a record taken again on a refresh
  // may be read on the UI thread meanwhile).
  void ShareText(CString& text) {
    if (text.IsEmpty()) return;
    const CString& kept = *m_texts.insert(text).first;
    if (static_cast<LPCSTR>(kept) != static_cast<LPCSTR>(text)) text = kept;
  }
  // Under m_mu: the day's records are let go.
  void ForgetItems() {
    m_items.clear();
    m_ids.clear();
    m_texts.clear();
  }
  std::vector<IAlertCenterListener*> Listeners() {
    std::lock_guard<std::mutex> lock(m_mu);
    return m_listeners;
  }
  bool Listening(IAlertCenterListener* p) {
    std::lock_guard<std::mutex> lock(m_mu);
    return std::find(m_listeners.begin(), m_listeners.end(), p) != m_listeners.end();
  }
  void CallItems(const std::vector<AlertItemPtr>& items) {
    if (items.empty()) return;
    std::lock_guard<std::recursive_mutex> calls(m_callMu);
    for (IAlertCenterListener* p : Listeners())
      for (const AlertItemPtr& i : items)
        if (Listening(p)) p->OnAlertItem(i);
  }
  void CallReset() {
    std::lock_guard<std::recursive_mutex> calls(m_callMu);
    for (IAlertCenterListener* p : Listeners())
      if (Listening(p)) p->OnReset();
  }
  // Ends the thread whatever it does: a retry's wait, a request under way (cut), or a request
  // that goes out after the stop was asked (cut once it is out).
  void StopWorker() {
    {
      std::unique_lock<std::mutex> lock(m_mu);
      m_stop = true;
      m_cv.notify_all();
      while (m_running) {
        if (m_client) m_client->stop();
        m_cv.wait_for(lock, std::chrono::milliseconds(kCutAgainMs), [&] { return !m_running; });
      }
    }
    if (m_worker.joinable()) m_worker.join();
    std::lock_guard<std::mutex> lock(m_mu);
    m_reading = false;
  }
  bool Post(httplib::Client& cli, const char* path, const std::string& body, std::string* out) {
    httplib::Headers h{{"X-Push-Key", m_key}};
    auto r = cli.Post(path, h, body, "application/x-www-form-urlencoded");
    if (!r || r->status != 200 || r->body.size() > kMaxAnswer) return false;
    *out = r->body;
    return true;
  }
  bool ReadCatalogue(const std::string& xml) {
    std::vector<KelvoAlertGroup> groups;
    std::vector<KelvoAlertDef> defs;
    if (!ReadAlertCatalogue(xml, &groups, &defs)) return false;
    std::lock_guard<std::mutex> lock(m_mu);
    m_groups = std::move(groups);
    m_defs = std::move(defs);
    return true;
  }
  // One answer of the alert poll; FALSE when it is damaged.
  bool ReadAlerts(const std::string& xml) {
    AlertPollAnswer answer;
    if (!ReadAlertPollAnswer(xml, &answer)) return false;
    const bool replace = answer.replace;
    std::vector<AlertItemPtr>& got = answer.items;
    bool reset = false, first = false;
    std::vector<AlertItemPtr> fresh;
    std::vector<IAlertCenterListener*> refill;
    {
      std::lock_guard<std::mutex> lock(m_mu);
      if (replace && m_loaded && !m_items.empty()) {
        // The kept texts stay: the user's records taken again below hold them already.
        m_items.clear();
        m_ids.clear();
        reset = true;
        // The user's own alerts are not the server's to replace: they come back with the rest.
        for (const AlertItemPtr& i : m_userItems)
          if (Take(i)) fresh.push_back(i);
      }
      for (const AlertItemPtr& i : got)
        if (Take(i)) fresh.push_back(i);
      first = !m_loaded;
      m_loaded = true;
      // After a logout the listeners that ask for no history (an open alert bar, the grids'
      // marks) take the new session's first answer as news.
      if (first && m_relogin)
        for (IAlertCenterListener* p : m_listeners)
          if (std::none_of(m_history.begin(), m_history.end(), [p](const auto& h) { return h.second == p; })) refill.push_back(p);
      if (first) m_relogin = false;
      if (answer.hasLast) m_after = answer.last;
      if (answer.hasRun) m_run = answer.run;
      if (first) PostUi();
    }
    if (reset) CallReset();
    // The first answer is the history the listeners ask for; later ones are news.
    if (!first) CallItems(fresh);
    else if (!refill.empty() && !fresh.empty()) {
      std::lock_guard<std::recursive_mutex> calls(m_callMu);
      for (IAlertCenterListener* p : refill)
        for (const AlertItemPtr& i : fresh)
          if (Listening(p)) p->OnAlertItem(i);
    }
    return true;
  }
  void Run() {
    NoSigPipe noPipe;
    std::string host;
    int port = 0;
    {
      std::lock_guard<std::mutex> lock(m_mu);
      host = m_host;
      port = m_port;
    }
    httplib::Client cli(host, port);
    // Keep-alive probes after 20 s of silence, every 5 s, three unanswered: a server gone
    // without a word is found within 35 s.
    cli.set_socket_options([](int fd) {
      int on = 1, idle = 20, interval = 5, count = 3;
      setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
      setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
      setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
      setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    });
    cli.set_connection_timeout(2, 0);
    cli.set_read_timeout(kAnswerWaitS, 0);
    cli.set_keep_alive(true);
    {
      std::lock_guard<std::mutex> lock(m_mu);
      m_client = &cli;
    }
    for (;;) {
      bool catalogue, all;
      long long after;
      int run;
      {
        std::lock_guard<std::mutex> lock(m_mu);
        if (m_stop) break;
        catalogue = m_wantCatalogue;
        m_wantCatalogue = false;
        all = m_wantAll;
        if (m_wantAll) m_after = 0;
        m_wantAll = false;
        after = m_after;
        run = m_run;
      }
      std::string answer;
      bool ok = true;
      if (catalogue) {
        ok = Post(cli, "/alert/catalogue", "", &answer) && ReadCatalogue(answer);
        if (!ok) {
          std::lock_guard<std::mutex> lock(m_mu);
          m_wantCatalogue = true;
        }
      }
      if (ok) {
        {
          std::lock_guard<std::mutex> lock(m_mu);
          m_polling = !m_wantAll && !m_wantCatalogue && !m_stop;
          if (!m_polling) continue;  // asked for meanwhile (or stopped): that goes first
        }
        cli.set_read_timeout(kHeldPollReadS, 0);
        ok = Post(cli, "/alert/poll",
                  "after=" + std::to_string(after) + "&run=" + std::to_string(run) + kHeldPoll + (all ? "&all=1" : ""),
                  &answer) &&
             ReadAlerts(answer);
        cli.set_read_timeout(kAnswerWaitS, 0);
      }
      std::unique_lock<std::mutex> lock(m_mu);
      m_polling = false;
      const bool interrupted = m_interrupted;
      m_interrupted = false;
      if (!ok && interrupted) continue;  // given up on purpose: no fault of the server's
      m_state = ok ? 1 : 2;
      if (!ok) m_cv.wait_for(lock, std::chrono::milliseconds(kRetryMs), [&] { return m_stop; });
    }
    std::lock_guard<std::mutex> lock(m_mu);
    m_client = nullptr;
    m_running = false;
    m_cv.notify_all();
  }

  CGoxAlertMgr* m_pAlertMgr;
  HWND m_hwnd = nullptr;
  std::mutex m_mu;
  // Held while listeners are called, so that RemoveListener waits for a call under way.
  std::recursive_mutex m_callMu;
  std::condition_variable m_cv;
  std::vector<IAlertCenterListener*> m_listeners;
  std::vector<AlertItemPtr> m_items;
  std::vector<AlertItemPtr> m_userItems;  // the user's own alerts that fired today
  std::unordered_set<CString> m_ids;    // the records' ids (sharing their buffers)
  std::unordered_set<CString> m_texts;  // the one kept copy of each repeated text (Take)
  int m_nextSeq = 0;
  std::vector<KelvoAlertGroup> m_groups;
  std::vector<KelvoAlertDef> m_defs;
  std::map<int, IAlertCenterListener*> m_history;
  int m_nextHistory = 0;
  std::set<int> m_notify;
  bool m_uiPosted = false;
  bool m_loaded = false;
  bool m_relogin = false;  // logged out after a load: the next first answer refills the listeners
  bool m_reading = false;
  bool m_stop = false;
  bool m_running = false;  // the thread is started and has not left Run
  bool m_wantCatalogue = true;
  bool m_wantAll = false;
  bool m_polling = false;      // a poll is out (the server may hold it)
  bool m_interrupted = false;  // that poll was given up for a request of the user's
  int m_state = 0;
  std::string m_host, m_key, m_exchAuth;
  int m_port = 0;
  long long m_after = 0;
  int m_run = 0;
  std::thread m_worker;
  httplib::Client* m_client = nullptr;
};

CAlertDataService* g_service = nullptr;

LRESULT CALLBACK CAlertDataService::WndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_KELVO_ALERT_UI) {
    if (g_service) g_service->DrainUi();
    return 0;
  }
  return DefWindowProcA(h, msg, w, l);
}

// UI thread: the notices asked for, then the history answers that can be given.
void CAlertDataService::DrainUi() {
  std::set<int> kinds;
  std::map<int, IAlertCenterListener*> answers;
  std::vector<AlertItemPtr> items;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_uiPosted = false;
    kinds.swap(m_notify);
    if (m_loaded || !m_reading) {
      answers.swap(m_history);
      items = m_items;
    }
  }
  std::lock_guard<std::recursive_mutex> calls(m_callMu);
  for (int kind : kinds)
    for (IAlertCenterListener* p : Listeners())
      if (Listening(p)) p->OnNotify(kind);
  // A listener that left took its requests with it (RemoveListener), so each one is still there.
  for (const auto& [id, p] : answers) p->OnHistory(id, items);
}

}  // namespace

bool ReadAlertCatalogue(const std::string& xml, std::vector<KelvoAlertGroup>* outGroups, std::vector<KelvoAlertDef>* outDefs) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return false;
  pugi::xml_node root = doc.child("Catalogue");
  if (!root) return false;
  std::vector<KelvoAlertGroup> groups;
  std::vector<KelvoAlertDef> defs;
  size_t n = 0;
  for (pugi::xml_node g = root.child("Group"); g && n < kMaxCatalogueEntries; g = g.next_sibling("Group"), ++n) {
    KelvoAlertGroup group;
    group.type = g.attribute("Type").as_int(0);
    group.name = Acp(g.attribute("Name").value());
    for (pugi::xml_node s = g.child("Sub"); s && n < kMaxCatalogueEntries; s = s.next_sibling("Sub"), ++n) {
      KelvoAlertSubGroup sub;
      sub.name = Acp(s.attribute("Name").value());
      for (pugi::xml_node a = s.child("A"); a && n < kMaxCatalogueEntries; a = a.next_sibling("A"), ++n)
        sub.ids.push_back(CString(a.attribute("ID").value()));
      group.subs.push_back(std::move(sub));
    }
    groups.push_back(std::move(group));
  }
  for (pugi::xml_node d = root.child("Def"); d && n < kMaxCatalogueEntries; d = d.next_sibling("Def"), ++n) {
    KelvoAlertDef def;
    def.market = d.attribute("Market").as_int(-1);
    def.id = d.attribute("ID").value();
    def.name = Acp(d.attribute("Name").value());
    def.displayClass = d.attribute("Class").as_int(2);
    if (!def.id.IsEmpty()) defs.push_back(std::move(def));
  }
  *outGroups = std::move(groups);
  *outDefs = std::move(defs);
  return true;
}

bool ReadAlertPollAnswer(const std::string& xml, AlertPollAnswer* out) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return false;
  pugi::xml_node root = doc.child("Alerts");
  if (!root) return false;
  AlertPollAnswer answer;
  answer.replace = std::strcmp(root.attribute("Mark").value(), "1") == 0;
  for (pugi::xml_node a = root.child("A"); a; a = a.next_sibling("A")) {
    AlertItemPtr item = ReadAlertServerRecord(a.attribute("Text").value());
    if (!item) continue;
    item->recordId = a.attribute("Id").value();
    answer.items.push_back(std::move(item));
  }
  if (pugi::xml_attribute last = root.attribute("Last")) {
    answer.hasLast = true;
    answer.last = last.as_llong();
  }
  if (pugi::xml_attribute run = root.attribute("Run")) {
    answer.hasRun = true;
    answer.run = run.as_int();
  }
  *out = std::move(answer);
  return true;
}

AlertItemPtr ReadAlertServerRecord(const std::string& json) {
  // A damaged answer (nested deeper than the reader takes) is a record that does not read, never
  // an exception on the poll thread.
  Json::Value root;
  if (!GoxJsonParseUtf8(json, root) || !root.isObject()) return nullptr;
  auto item = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  item->symbol = Acp(Text(root, "Symbol"));
  if (item->symbol.IsEmpty()) return nullptr;
  item->sensorId = Acp(Text(root, "SensorID"));
  item->sensorName = Acp(Text(root, "SensorName"));
  SplitPair(Text(root, "Time"), &item->date, &item->time);
  item->price = Number(root, "Price");
  item->totalVolume = Number(root, "TotalVol");
  item->volume = Number(root, "Vol");
  item->ratio = Number(root, "Ratio");
  item->ratioChange = Number(root, "RatioChange");
  item->previousClose = Number(root, "PreClose");
  item->bid = Number(root, "Bid");
  item->ask = Number(root, "Ask");
  item->barVolume = Number(root, "CurrentK_Volume");
  item->upperLimit = Number(root, "Uplimit");
  item->lowerLimit = Number(root, "Downlimit");
  item->message = Acp(Text(root, "Msg"));
  const int bs = Truncate(Number(root, "BSType"));
  if (bs == 1 || bs == 2) {
    item->side = bs;
    item->buySellText = Load(bs == 1 ? kIdsBuy : kIdsSell);
  }
  const double ws = Number(root, "WS");
  item->wsValue = ws == kNoAlertNumber ? 0 : Truncate(ws);
  item->wsText = Load(item->wsValue != 0 ? kIdsWsOn : kIdsWsOff);
  SplitPair(Text(root, "TriggerTime"), &item->triggerDate, &item->triggerTime);
  const double g = Number(root, "GIndex");
  item->groupIndex = g == kNoAlertNumber ? 0 : Truncate(g);
  const double vk = Number(root, "VolKind");
  item->volumeKind = vk == kNoAlertNumber ? 0 : Truncate(vk);
  return item;
}

AlertItemPtr MakeUserAlertRecord(const GoxAlertHit& h, const CGoxAlertMgr::HitQuote& q) {
  if (h.strSymbol.IsEmpty()) return nullptr;
  auto item = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  item->symbol = h.strSymbol;
  item->sensorId = kUserAlertSensorId;
  item->sensorName = Acp(kUserAlertSensorName);
  item->recordId.Format("U%d-%d-%d", h.nDate, h.nID, h.nTime);
  item->date = item->triggerDate = h.nDate;
  item->time = item->triggerTime = h.nTime;
  item->price = q.price;
  item->volume = q.volume;
  item->totalVolume = q.totalVolume;
  if (q.hasReference) item->previousClose = q.reference;
  if (q.hasBid) item->bid = q.bid;
  if (q.hasAsk) item->ask = q.ask;
  if (q.hasUpper) item->upperLimit = q.upper;
  if (q.hasLower) item->lowerLimit = q.lower;
  const char* field = h.nFieldID == GOXALERT_FIELD_VOLUME   ? "總量"
                      : h.nFieldID == GOXALERT_FIELD_CHANGE ? "漲跌幅"
                                                            : "成交價";
  // The threshold as the user typed it, which the message shows as text only.
  CString message = Acp(std::string(field) + (h.nCompare == GOXALERT_AT_OR_BELOW ? " <= " : " >= "));
  message += h.strPrice;
  if (!h.strNote.IsEmpty()) message += " " + h.strNote;
  item->message = message;
  item->side = h.nCompare == GOXALERT_AT_OR_BELOW ? 2 : 1;
  item->buySellText = Load(item->side == 1 ? kIdsBuy : kIdsSell);
  item->wsValue = 0;
  item->wsText = Load(kIdsWsOff);
  item->groupIndex = 0;
  return item;
}

BOOL InitKelvoSymbolAlertData(CGoxAlertMgr* pAlertMgr) {
  if (g_service) return FALSE;
  g_service = new CAlertDataService(pAlertMgr);
  return TRUE;
}

void FinitKelvoSymbolAlertData() {
  CAlertDataService* s = g_service;
  if (!s) return;
  g_service = nullptr;
  delete s;
}

IKelvoSymbolAlertData* GetIKelvoSymbolAlertData() { return g_service; }
IKelvoSymbolAlertDataHandle* GetIKelvoSymbolAlertDataHandle() { return g_service; }

BOOL LoginKelvoSymbolAlertData(const AlertLoginInfo& info, LPCSTR szExchAuth, IKelvoApp*) {
  return g_service ? g_service->Login(info, szExchAuth) : FALSE;
}

BOOL EnableKelvoSymbolAlertData(BOOL bEnable) { return g_service ? g_service->Enable(bEnable) : FALSE; }

void LogoutKelvoSymbolAlertData() {
  if (g_service) g_service->Logout();
}

int GetKelvoSymbolAlertDataState() { return g_service ? g_service->State() : 0; }
