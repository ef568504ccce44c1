#include "sim/push/PushServer.h"

#include <pthread.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "sim/brokerage/BrokerageHttp.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/LedgerFileWatch.h"
#include "sim/clock/SimWallClock.h"
#include "sim/push/AlertSensors.h"

namespace sim {

namespace {

constexpr int kMaxWaitMs = 5000;
// An alert poll may be held longer: alerts are rare. wait=-1 holds it until an alert comes, the
// client hangs up, the server stops or the longest hold ends (then it is answered with nothing
// new, and the client asks again), so a quiet day costs one answer in five minutes and a client
// that went without a word holds no thread for longer.
constexpr int kMaxAlertWaitMs = 30000;
constexpr int kDefaultAlertHoldMs = 5 * 60 * 1000;
constexpr size_t kMaxKept = 10000;
constexpr size_t kMaxPerAnswer = 200;
constexpr size_t kMaxAlertId = 36;
constexpr size_t kMaxAlertText = 4096;
constexpr int kSensorMs = 500;

// The demo's alert catalogue: alert groups of the quote pane (type 21) and of the signal pane
// (type 12), their sub-groups' alert ids, and the alert definitions of each market. The big
// deals and volume surges (AL000134/135, AL000057/058) are the quote server's signals, not
// these sensors'.
constexpr char kDefaultCatalogue[] = R"(<Catalogue>
<Group Type="21" Name="台股警示"><Sub Name="價量"><A ID="AL000001.TW"/><A ID="AL000002.TW"/></Sub><Sub Name="技術"><A ID="AL000003.TW"/></Sub></Group>
<Group Type="21" Name="港股警示"><Sub Name="價量"><A ID="AL000001.HK"/></Sub></Group>
<Group Type="12" Name="台股策略"><Sub Name="短線"><A ID="AL000001.TW"/><A ID="AL000003.TW"/></Sub><Sub Name="籌碼"><A ID="AL000134.TW"/><A ID="AL000135.TW"/></Sub></Group>
<Group Type="12" Name="港股策略"><Sub Name="籌碼"><A ID="AL000057.HK"/><A ID="AL000058.HK"/></Sub></Group>
<Group Type="21" Name="台股自訂警示"><Sub Name="價格"><A ID="AL900001.TW"/></Sub></Group>
<Group Type="12" Name="台股自訂警示"><Sub Name="價格"><A ID="AL900001.TW"/></Sub></Group>
<Def Market="1" ID="AL000001.TW" Name="創新高" Class="0"/>
<Def Market="1" ID="AL000002.TW" Name="創新低" Class="1"/>
<Def Market="1" ID="AL000003.TW" Name="爆量" Class="2"/>
<Def Market="1" ID="AL900001.TW" Name="自訂警示" Class="2"/>
<Def Market="7" ID="AL000001.HK" Name="創新高" Class="0"/>
<Def Market="1" ID="AL000134.TW" Name="大單" Class="0"/>
<Def Market="1" ID="AL000135.TW" Name="量比突增" Class="2"/>
<Def Market="7" ID="AL000057.HK" Name="大單" Class="0"/>
<Def Market="7" ID="AL000058.HK" Name="量比突增" Class="2"/>
</Catalogue>)";

std::map<std::string, std::string> Form(const std::string& body) {
  std::map<std::string, std::string> out;
  std::stringstream s(body);
  std::string pair;
  while (std::getline(s, pair, '&')) {
    size_t eq = pair.find('=');
    if (eq != std::string::npos) out[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return out;
}

HttpResponse Status(int status, const char* reason) {
  HttpResponse r;
  r.status = status;
  r.reason = reason;
  return r;
}

}  // namespace

struct PushServer::Impl {
  BrokerageLedger* ledger = nullptr;
  BrokerageHttp http;
  mutable std::mutex mu;
  // One pass over the books at a time: the feeder and a text's publisher would otherwise both
  // read the same new rows before either moved the marks on, and hand them out twice.
  std::mutex feedMu;
  std::condition_variable cv;
  std::deque<PushMessage> kept;
  long long seq = 0;
  int run = 0;  // this server run's id: the status of a query answer names it
  long long lastEvent = 0;  // the last of the books' events handed out (feedMu held)
  long long lastMark = -1;  // the books' change mark at the last look (feedMu held)
  BrokerageLedgerDb* futures = nullptr;
  long long lastFutEvent = 0, lastFutMark = -1;
  long long looks = 0;  // passes over the books (feedMu held)
  // The thread running a pass over the books (feedMu held by it), so that the books' commit hook
  // can tell the pass's own reads from another thread's writes. A member, not a thread_local: this
  // code is loaded as a plug-in, and the sanitizers misread a plug-in's dynamic thread storage.
  std::atomic<std::thread::id> passThread{};
  bool hookedFutures = false;  // the futures books call BooksWritten too
  std::function<bool(const std::string&)> futuresReported;
  // The feeder's wake-ups, apart from mu: a writer of the books (holding them) sets it and
  // signals wakeFd (the server's whole life); the files' watch is the feeder's own while it runs.
  std::mutex wakeMu;
  const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::unique_ptr<LedgerFileWatch> watch;
  bool booksWritten = false, wakeStop = false;
  bool hooked = false;  // the books call BooksWritten
  bool stopping = false;
  std::function<std::string(const std::string&)> keyCheck;
  std::function<bool(const std::string&, const std::string&)> accountCheck;
  std::thread feeder;
  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (wakeFd >= 0) ::close(wakeFd);
  }
  struct Alert {
    long long seq = 0;
    std::string user, id, text;
    std::string sensor;  // a sensor's alert (user empty): for the users who watch it
  };
  std::deque<Alert> alerts;
  long long alertSeq = 0;
  int heldPolls = 0;  // polls waiting for news (mu held)
  int alertHoldMs = kDefaultAlertHoldMs;  // the longest hold of a wait=-1 alert poll (mu held)
  std::string catalogue = kDefaultCatalogue;
  std::map<std::string, std::set<std::string>> userSensors;
  AlertSensors sensors;
  std::function<int()> marketIdleMs;  // set with the watched market, under wakeMu
  bool lookNow = false;                // a market newly watched, or the clock set (under wakeMu)
  int clockSetId = 0;                  // the machine's clock set: the sensors look again
  std::chrono::steady_clock::time_point nextLook;

  // Whether an alert is the user's (mu held).
  bool AlertFor(const Alert& a, const std::string& user) const {
    if (!a.user.empty()) return a.user == user;
    auto it = userSensors.find(user);
    return it == userSensors.end() || it->second.count(a.sensor) > 0;
  }

  void AppendAlert(Alert a) {
    a.seq = ++alertSeq;
    alerts.push_back(std::move(a));
    if (alerts.size() > kMaxKept) alerts.pop_front();
  }

  void CheckQuotes() {
    std::string cat;
    {
      std::lock_guard<std::mutex> lock(mu);
      cat = catalogue;
    }
    std::vector<FiredAlert> fired = sensors.Check(cat);
    if (fired.empty()) return;
    std::lock_guard<std::mutex> lock(mu);
    for (FiredAlert& f : fired) {
      Alert a;
      a.id = "Q" + std::to_string(run) + "-" + std::to_string(alertSeq + 1);
      a.text = std::move(f.json);
      a.sensor = std::move(f.sensor);
      AppendAlert(std::move(a));
    }
    cv.notify_all();
  }

  static HttpResponse Xml(const pugi::xml_document& doc) {
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
    HttpResponse r;
    r.headers.push_back({"Content-Type", "text/xml"});
    r.body = os.str();
    return r;
  }

  // The user's alerts after the caller's sequence (all of them when it holds none of this run's).
  HttpResponse PollAlerts(const std::string& user, std::map<std::string, std::string>& form, const HttpRequest& req) {
    long long after = std::atoll(form["after"].c_str());
    // A caller of another run learns this one at once, and so does one that asks for the whole
    // day (all=1); a caller that holds all there is (no alert of the day yet) waits like any
    // other.
    const bool otherRun = std::atoll(form["run"].c_str()) != run;
    const bool now = otherRun || form["all"] == "1";
    const bool reset = after <= 0 || now;
    if (reset) after = 0;
    const bool unbounded = form["wait"] == "-1";
    std::unique_lock<std::mutex> lock(mu);
    const int wait = unbounded ? alertHoldMs : std::clamp(std::atoi(form["wait"].c_str()), 0, kMaxAlertWaitMs);
    auto pending = [&] {
      if (stopping || now || req.Gone()) return true;
      for (auto it = alerts.rbegin(); it != alerts.rend() && it->seq > after; ++it)
        if (AlertFor(*it, user)) return true;
      return false;
    };
    ++heldPolls;
    cv.wait_for(lock, std::chrono::milliseconds(wait), pending);
    --heldPolls;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Alerts");
    pugi::xml_attribute markAttr = root.append_attribute("Mark");
    pugi::xml_attribute lastAttr = root.append_attribute("Last");
    root.append_attribute("Run") = run;
    long long last = after;
    size_t n = 0;
    for (const Alert& a : alerts) {
      if (a.seq <= after) continue;
      if (n >= kMaxPerAnswer) break;
      last = a.seq;
      if (!AlertFor(a, user)) continue;
      ++n;
      pugi::xml_node e = root.append_child("A");
      e.append_attribute("Seq") = static_cast<long long>(a.seq);
      e.append_attribute("Id") = a.id.c_str();
      e.append_attribute("Text") = a.text.c_str();
    }
    lastAttr = static_cast<long long>(last);
    // The answer is the whole day (the caller replaces what it holds) when it was asked for or
    // brings the day's alerts; a wait that ended with nothing (its time up, the server stopping)
    // is nothing new, whatever the caller held.
    markAttr = reset && (now || n > 0) ? "1" : "0";
    return Xml(doc);
  }

  HttpResponse Catalogue() {
    std::string text;
    {
      std::lock_guard<std::mutex> lock(mu);
      text = catalogue;
    }
    HttpResponse r;
    r.headers.push_back({"Content-Type", "text/xml"});
    r.body = text;
    return r;
  }

  void Append(PushMessage m) {
    m.seq = ++seq;
    kept.push_back(std::move(m));
    if (kept.size() > kMaxKept) kept.pop_front();
  }

  // The market code a stock report names its order's session by: "1" the board-lot session, "2"
  // odd lots, "3" after hours, "4" the emerging market, "7" block trades (the books' trade types
  // 0, 1, 2, 9 and 11).
  static std::string MarketOfTradeType(const std::string& tt) {
    switch (std::atoi(tt.c_str())) {
      case 1: return "2";
      case 2: return "3";
      case 9: return "4";
      case 11: return "7";
      default: return "1";
    }
  }

  // An order event as the brokerage reports it (the codes of the header's table).
  static void OrderReport(LedgerRow& r, PushMessage* m) {
    const int action = std::atoi(r["action"].c_str());
    const long long qty = std::atoll(r["qty"].c_str()), cut = std::atoll(r["cut"].c_str());
    m->report = "3";
    m->exclude = "0";
    m->qtyA = r["qty"];
    switch (action) {
      case 0: m->status = "00"; break;
      case 1: m->status = "01"; m->exclude = "1"; break;
      case 3: m->status = "03"; m->qtyB = std::to_string(qty + cut); break;
      case 4: m->status = "04"; m->qtyA = r["cut"]; break;
      default: m->status = "05"; break;
    }
    // An event without a price of its own (a cancel) reports the order's price.
    if (m->price.empty()) m->price = r["oprice"];
    const std::string& t = r["t"];  // "YYYYMMDD HHMMSSmmm"
    const size_t blank = t.find(' ');
    m->date = t.substr(0, blank);
    m->clock = blank == std::string::npos ? std::string() : t.substr(blank + 1);
    m->orderType = r["ot"];
  }

  static void AppendReport(pugi::xml_node e, const PushMessage& m) {
    if (m.report.empty()) return;
    e.append_attribute("Report") = m.report.c_str();
    e.append_attribute("Status") = m.status.c_str();
    e.append_attribute("QtyA") = m.qtyA.c_str();
    e.append_attribute("QtyB") = m.qtyB.c_str();
    e.append_attribute("Date") = m.date.c_str();
    e.append_attribute("Clock") = m.clock.c_str();
    e.append_attribute("OT") = m.orderType.c_str();
    if (!m.market.empty()) e.append_attribute("Market") = m.market.c_str();
    e.append_attribute("Exclude") = m.exclude.c_str();
    // A fill's fee and tax as the books charged them (whole dollars for stocks).
    if (!m.fee.empty()) e.append_attribute("Fee") = m.fee.c_str();
    if (!m.tax.empty()) e.append_attribute("Tax") = m.tax.c_str();
    if (!m.orderQty.empty()) {
      e.append_attribute("OPrice") = m.orderPrice.c_str();
      e.append_attribute("OQty") = m.orderQty.c_str();
      e.append_attribute("Remain") = m.remaining.c_str();
      e.append_attribute("OClock") = m.orderClock.c_str();
      e.append_attribute("Source") = m.source.c_str();
    }
    if (m.report != "4") return;
    e.append_attribute("Product") = m.product.c_str();
    e.append_attribute("Stock2") = m.stock2.c_str();
    e.append_attribute("Offset") = m.offset.c_str();
  }

  // The futures books' order events and fills written since the last look (feedMu held), as
  // futures reports (type 4): the order events with the stock reports' codes, each fill with its
  // own (the fill's share of its order, event 1, is the fill's report; a two-leg order's fill has
  // one fill row per leg).
  void FeedFutures() {
    if (!futures) return;
    const long long mark = futures->ChangeMark();
    if (mark == lastFutMark) return;
    lastFutMark = mark;
    // One statement is one snapshot of the books: every fill read here comes with the events
    // written before it, and rows go out in the books' own order (the events' ids; a fill takes
    // its event's place). A fill event owns its order's fill rows from its first one up to the
    // next fill event's. The last row (kind 2, the window's last event id, so it sorts last)
    // gives the window's end and size.
    LedgerRows rows = futures->Query(
        "WITH ev AS (SELECT * FROM fut_events WHERE odid > CAST(?1 AS INTEGER) ORDER BY odid LIMIT 500) "
        "SELECT 0 AS kind, e.odid AS k, e.odid AS id, e.action AS action, e.create_time AS t, e.qcurrent AS qty, "
        "e.qcancel AS cut, e.price_after AS price, o.price AS oprice, o.order_no AS no, o.aid AS aid, o.comm AS comm, "
        "o.bs AS bs, o.product_type AS product, o.comm2 AS comm2, o.offset AS offset, o.cond AS cond, "
        "'' AS day, '' AS fee, '' AS tax FROM ev e JOIN fut_orders o ON o.oid = e.oid WHERE e.action <> 1 "
        "UNION ALL "
        "SELECT 1, e.odid, f.omid, '', f.match_time, f.qty, '', f.price, '', o.order_no, f.aid, f.comm, f.bs, "
        "o.product_type, o.comm2, o.offset, o.cond, f.tdate, f.fee, f.tax "
        "FROM ev e JOIN fut_orders o ON o.oid = e.oid JOIN fut_fills f ON f.oid = e.oid AND f.omid >= e.omid AND "
        "f.omid < IFNULL((SELECT MIN(n.omid) FROM fut_events n WHERE n.oid = e.oid AND n.action = 1 AND "
        "n.omid > e.omid), 9223372036854775807) WHERE e.action = 1 "
        "UNION ALL "
        "SELECT 2, IFNULL(MAX(odid), 0), COUNT(*), '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '' "
        "FROM ev ORDER BY k, kind, id",
        {std::to_string(lastFutEvent)});
    if (rows.empty()) return;
    LedgerRow& last = rows.back();  // the window's last event and its size
    if (std::atoll(last["id"].c_str()) >= 500) lastFutMark = -1;  // more wait: look again next time
    const long long through = std::atoll(last["k"].c_str());
    rows.pop_back();
    if (through > lastFutEvent) lastFutEvent = through;
    if (rows.empty()) return;
    std::lock_guard<std::mutex> lock(mu);
    for (LedgerRow& r : rows) {
      const bool event = r["kind"] == "0";
      if (futuresReported && !futuresReported(r["aid"])) continue;
      PushMessage m{0, event ? "order" : "fill", "", r["aid"], r["no"], r["comm"], r["bs"], r["price"], r["qty"],
                    event ? r["action"] : std::string(), r["t"], ""};
      if (event) {
        OrderReport(r, &m);
      } else {
        m.status = "10";
        m.qtyA = r["qty"];
        m.date = r["day"];
        m.clock = r["t"];
        m.exclude = "0";
        m.fee = r["fee"];
        m.tax = r["tax"];
      }
      m.report = "4";
      m.orderType = r["cond"];
      m.product = r["product"];
      m.stock2 = r["comm2"];
      m.offset = r["offset"];
      Append(std::move(m));
    }
    cv.notify_all();
  }

  // Reads the order events and fills written since the last pass, in the order they were written.
  void Feed() {
    std::lock_guard<std::mutex> feeding(feedMu);
    ++looks;
    // The books' reads end as their writes do (a transaction of the books' own), so their commit
    // hook runs for this pass's reads too: a pass is no news for the feeder.
    passThread.store(std::this_thread::get_id());
    struct Done {
      std::atomic<std::thread::id>& t;
      ~Done() { t.store(std::thread::id{}); }
    } done{passThread};
    FeedFutures();
    if (!ledger) return;
    // Books that did not change since the last look hold nothing new: a look that finds the mark
    // unchanged costs a pragma, not two joined queries.
    const long long mark = ledger->ChangeMark();
    if (mark == lastMark) return;
    lastMark = mark;
    // One statement, one snapshot, in the books' order: each event as it was written (a fill's
    // share of its order, event 1, too), and each fill right after its own event.
    LedgerRows rows = ledger->Query(
        "WITH ev AS (SELECT * FROM events WHERE id > CAST(?1 AS INTEGER) ORDER BY id LIMIT 500) "
        "SELECT 0 AS kind, e.id AS k, e.id AS id, e.action AS action, e.create_time AS t, e.qcurrent AS qty, "
        "e.price AS price, e.qcancel AS cut, o.price AS oprice, o.ot AS ot, o.order_no AS no, o.aid AS aid, "
        "o.stock AS stock, o.bs AS bs, '' AS day, '' AS fee, '' AS tax, '' AS oqty, '' AS otime, '' AS source, "
        "'' AS remain, o.tt AS tt FROM ev e JOIN orders o ON o.oid = e.oid "
        "UNION ALL "
        "SELECT 1, e.id, f.omid, '', f.match_time, f.qty, f.price, '', o.price, f.ot, o.order_no, f.aid, f.stock, f.bs, "
        "f.tdate, f.fee, f.tax, o.qoriginal, o.create_time, IFNULL(o.source, ''), "
        "o.qoriginal - IFNULL(o.qcancel, 0) - (SELECT SUM(g.qty) FROM fills g WHERE g.oid = f.oid AND g.omid <= f.omid), o.tt "
        "FROM ev e JOIN fills f ON f.omid = e.omid AND f.oid = e.oid "
        "JOIN orders o ON o.oid = f.oid WHERE e.action = 1 "
        "UNION ALL "
        "SELECT 2, IFNULL(MAX(id), 0), COUNT(*), '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '' "
        "FROM ev "
        "ORDER BY k, kind, id",
        {std::to_string(lastEvent)});
    if (rows.empty()) return;
    LedgerRow& last = rows.back();
    if (std::atoll(last["id"].c_str()) >= 500) lastMark = -1;  // more wait: look again next time
    const long long through = std::atoll(last["k"].c_str());
    rows.pop_back();
    if (through > lastEvent) lastEvent = through;
    if (rows.empty()) return;
    std::lock_guard<std::mutex> lock(mu);
    for (LedgerRow& r : rows) {
      if (r["kind"] == "0") {
        PushMessage m{0, "order", "", r["aid"], r["no"], r["stock"], r["bs"], r["price"], r["qty"], r["action"], r["t"], ""};
        OrderReport(r, &m);
        m.market = MarketOfTradeType(r["tt"]);
        Append(std::move(m));
        continue;
      }
      PushMessage m{0, "fill", "", r["aid"], r["no"], r["stock"], r["bs"], r["price"], r["qty"], "", r["t"], ""};
      m.report = "3";
      m.status = "10";
      m.qtyA = r["qty"];
      m.date = r["day"];
      m.clock = r["t"];
      m.orderType = r["ot"];
      m.exclude = "0";
      m.fee = r["fee"];
      m.tax = r["tax"];
      m.orderPrice = r["oprice"];
      m.orderQty = r["oqty"];
      m.remaining = std::to_string(std::max(0LL, std::atoll(r["remain"].c_str())));
      const std::string& placed = r["otime"];  // "YYYYMMDD HHMMSSmmm"
      const size_t blank = placed.find(' ');
      m.orderClock = blank == std::string::npos ? std::string() : placed.substr(blank + 1);
      m.source = r["source"];
      m.market = MarketOfTradeType(r["tt"]);
      Append(std::move(m));
    }
    cv.notify_all();
  }

  // The feeder sleeps until there is work: a commit of these books in this process (the books'
  // hook), another connection's write to their files (the files' change notices), a stop, or
  // the sensors' next look while a market is watched. Nothing else wakes it.
  void Wake() const {
    const uint64_t one = 1;
    if (wakeFd >= 0) (void)!::write(wakeFd, &one, sizeof one);
  }

  // Another process's commit lands in the books' files: their folders' change notices tell it.
  void WatchFiles() { watch.reset(new LedgerFileWatch({ledger, futures})); }

  void FeedLoop() {
    constexpr const auto& kSettle = LedgerFileWatch::kSettleMs;
    bool feed = true;
    size_t settling = 0;  // the settle looks still to come
    std::chrono::steady_clock::time_point settled;
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(wakeMu);
        if (wakeStop) break;
        if (booksWritten) feed = true;
        booksWritten = false;
      }
      if (feed) Feed();
      feed = false;
      auto now = std::chrono::steady_clock::now();
      if (settling > 0 && now >= settled) {
        --settling;
        Feed();
        if (settling > 0) settled = now + std::chrono::milliseconds(kSettle[std::size(kSettle) - settling]);
      }
      const bool watching = sensors.Watching();
      {
        std::lock_guard<std::mutex> newly(wakeMu);
        if (lookNow) nextLook = now;
        lookNow = false;
      }
      if (watching && now >= nextLook) {
        CheckQuotes();
        // Until the market plays again no quote moves: the next look is then, or in half a second.
        std::function<int()> idleOf;
        {
          std::lock_guard<std::mutex> idleLock(wakeMu);
          idleOf = marketIdleMs;
        }
        const int idle = idleOf ? idleOf() : 0;
        now = std::chrono::steady_clock::now();
        nextLook = now + std::chrono::milliseconds(std::max(kSensorMs, idle));
      }
      // Without its notices (no descriptor could be had) the feeder looks on its own, once a second.
      const bool blind = wakeFd < 0 || watch->Blind();
      int timeout = blind ? 1000 : -1;
      if (blind) feed = true;
      auto until = [&](std::chrono::steady_clock::time_point at) {
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count() + 1;
        timeout = static_cast<int>(std::clamp<long long>(ms, 0, timeout < 0 ? 24 * 3600 * 1000 : timeout));
      };
      if (watching) until(nextLook);
      if (settling > 0) until(settled);
      struct pollfd fds[2] = {{wakeFd, POLLIN, 0}, {watch->Fd(), POLLIN, 0}};
      if (::poll(fds, watch->Fd() >= 0 ? 2 : 1, timeout) < 0) {
        if (errno != EINTR) ::poll(nullptr, 0, 1000);  // cannot wait on the notices: look in a second
        feed = true;
        continue;
      }
      if (fds[0].revents & POLLIN) {
        uint64_t count = 0;
        (void)!::read(wakeFd, &count, sizeof count);
      }
      if (watch->Fd() >= 0 && (fds[1].revents & POLLIN) && watch->Changed()) {
        feed = true;
        settling = std::size(kSettle);
        settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettle[0]);
      }
    }
  }

  void BooksWritten() {
    if (passThread.load() == std::this_thread::get_id()) return;
    {
      std::lock_guard<std::mutex> lock(wakeMu);
      booksWritten = true;
    }
    Wake();
  }

  // The messages of one account the caller does not hold yet: after its last sequence, or all of
  // them (Mark 1) when it holds none or its run id is not this server run's.
  HttpResponse Query(std::map<std::string, std::string>& form) {
    const std::string& account = form["account"];
    long long after = std::atoll(form["after"].c_str());
    bool reset = after <= 0 || std::atoll(form["run"].c_str()) != run;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Query");
    std::lock_guard<std::mutex> lock(mu);
    long long last = reset ? 0 : after;
    long long count = 0;
    for (const PushMessage& m : kept) {
      if (m.channel == "text" || m.channel == "ready" || m.account != account) continue;
      ++count;
      last = std::max(last, m.seq);
      if (!reset && m.seq <= after) continue;
      pugi::xml_node e = root.append_child("M");
      e.append_attribute("Seq") = static_cast<long long>(m.seq);
      e.append_attribute("Channel") = m.channel.c_str();
      e.append_attribute("Account") = m.account.c_str();
      e.append_attribute("OrderNo") = m.orderNo.c_str();
      e.append_attribute("Stock") = m.stock.c_str();
      e.append_attribute("BS") = m.bs.c_str();
      e.append_attribute("Price") = m.price.c_str();
      e.append_attribute("Qty") = m.qty.c_str();
      e.append_attribute("Action") = m.action.c_str();
      e.append_attribute("Time") = m.time.c_str();
      e.append_attribute("Text") = m.text.c_str();
      AppendReport(e, m);
    }
    root.prepend_attribute("Run") = run;
    root.prepend_attribute("Count") = count;
    root.prepend_attribute("Last") = last;
    root.prepend_attribute("Mark") = reset ? "1" : "0";
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
    HttpResponse r;
    r.headers.push_back({"Content-Type", "text/xml"});
    r.body = os.str();
    return r;
  }

  HttpResponse Handle(const HttpRequest& req) {
    if (req.method != "POST" || (req.target != "/push/poll" && req.target != "/push/query" &&
                                 req.target != "/alert/poll" && req.target != "/alert/catalogue"))
      return Status(404, "Not Found");
    const std::string* key = req.Header("X-Push-Key");
    std::function<std::string(const std::string&)> check;
    {
      std::lock_guard<std::mutex> lock(mu);
      check = keyCheck;
    }
    std::function<bool(const std::string&, const std::string&)> owns;
    {
      std::lock_guard<std::mutex> lock(mu);
      owns = accountCheck;
    }
    std::string user;
    if (key && !key->empty() && key->size() <= 256 && check) user = check(*key);
    if (user.empty()) return Status(403, "Forbidden");
    // A key opens only its own login's accounts.
    auto isOwn = [&](const std::string& account) { return owns && owns(user, account); };
    auto form = Form(req.body);
    if (req.target == "/alert/poll") return PollAlerts(user, form, req);
    if (req.target == "/alert/catalogue") return Catalogue();
    if (req.target == "/push/query") {
      if (!isOwn(form["account"])) return Status(403, "Forbidden");
      Feed();
      return Query(form);
    }
    long long after = std::atoll(form["after"].c_str());
    int wait = std::clamp(std::atoi(form["wait"].c_str()), 0, kMaxWaitMs);
    std::set<std::string> accounts;
    {
      std::stringstream s(form["accounts"]);
      std::string a;
      while (std::getline(s, a, ',') && accounts.size() < 64)
        if (!a.empty() && isOwn(a)) accounts.insert(a);
    }
    auto mine = [&](const PushMessage& m) {
      return m.channel == "text" ? m.user.empty() || m.user == user : accounts.count(m.account) > 0;
    };
    std::unique_lock<std::mutex> lock(mu);
    auto pending = [&] {
      if (stopping) return true;
      for (auto it = kept.rbegin(); it != kept.rend() && it->seq > after; ++it)
        if (mine(*it)) return true;
      return false;
    };
    ++heldPolls;
    cv.wait_for(lock, std::chrono::milliseconds(wait), pending);
    --heldPolls;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Push");
    long long last = after;
    size_t n = 0;
    for (const PushMessage& m : kept) {
      if (m.seq <= after) continue;
      if (n >= kMaxPerAnswer) break;
      last = m.seq;
      if (!mine(m)) continue;
      ++n;
      pugi::xml_node e = root.append_child("M");
      e.append_attribute("Seq") = static_cast<long long>(m.seq);
      e.append_attribute("Channel") = m.channel.c_str();
      e.append_attribute("Account") = m.account.c_str();
      e.append_attribute("OrderNo") = m.orderNo.c_str();
      e.append_attribute("Stock") = m.stock.c_str();
      e.append_attribute("BS") = m.bs.c_str();
      e.append_attribute("Price") = m.price.c_str();
      e.append_attribute("Qty") = m.qty.c_str();
      e.append_attribute("Action") = m.action.c_str();
      e.append_attribute("Time") = m.time.c_str();
      e.append_attribute("Text") = m.text.c_str();
      AppendReport(e, m);
    }
    root.prepend_attribute("Last") = static_cast<long long>(std::max(last, after));
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
    HttpResponse r;
    r.headers.push_back({"Content-Type", "text/xml"});
    r.body = os.str();
    return r;
  }
};

PushServer::PushServer(BrokerageLedger* ledger) : impl_(new Impl) { impl_->ledger = ledger; }
PushServer::~PushServer() { Stop(); }

bool PushServer::Start(int port) {
  Stop();
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stopping = false;
    impl_->run = static_cast<int>(std::random_device()() & 0x3fffffff) + 1;
  }
  // Messages of the books written before the start are history, not news.
  if (impl_->ledger) {
    LedgerRows e = impl_->ledger->Query("SELECT IFNULL(MAX(id), 0) AS m FROM events", {});
    std::lock_guard<std::mutex> feeding(impl_->feedMu);
    impl_->lastEvent = e.empty() ? 0 : std::atoll(e[0]["m"].c_str());
    impl_->lastMark = -1;
  }
  if (impl_->futures) {
    LedgerRows e = impl_->futures->Query("SELECT IFNULL(MAX(odid), 0) AS m FROM fut_events", {});
    std::lock_guard<std::mutex> feeding(impl_->feedMu);
    impl_->lastFutEvent = e.empty() ? 0 : std::atoll(e[0]["m"].c_str());
    impl_->lastFutMark = -1;
  }
  HttpLimits limits;
  limits.name = "push";
  limits.maxBody = 16 * 1024;
  limits.maxConnections = 256;
  // Each client holds one poll open at a time, and a held poll holds its answering thread.
  limits.maxThreads = 128;
  // A held poll whose client hung up ends (its wait looks at the request's Gone).
  impl_->http.SetHangUpListener([impl = impl_.get()] {
    std::lock_guard<std::mutex> lock(impl->mu);
    impl->cv.notify_all();
  });
  if (!impl_->http.Start(port, [this](const HttpRequest& r) { return impl_->Handle(r); }, limits)) return false;
  {
    std::lock_guard<std::mutex> lock(impl_->wakeMu);
    impl_->wakeStop = false;
  }
  if (impl_->ledger) {
    impl_->ledger->OnCommit([impl = impl_.get()] { impl->BooksWritten(); });
    impl_->hooked = true;
  }
  if (impl_->futures) {
    impl_->futures->OnCommit([impl = impl_.get()] { impl->BooksWritten(); });
    impl_->hookedFutures = true;
  }
  impl_->WatchFiles();
  // The market says how long it has nothing to play by its wall clock: a set of the machine's
  // clock ends that sleep.
  impl_->clockSetId = SimOnWallClockSet([impl = impl_.get()] {
    {
      std::lock_guard<std::mutex> lock(impl->wakeMu);
      impl->lookNow = true;
    }
    impl->Wake();
  });
  impl_->feeder = std::thread([this] {
    pthread_setname_np(pthread_self(), "push-feeder");
    impl_->FeedLoop();
  });
  return true;
}

void PushServer::SetFuturesLedger(BrokerageLedgerDb* futures, std::function<bool(const std::string&)> reported) {
  std::lock_guard<std::mutex> feeding(impl_->feedMu);
  impl_->futures = futures;
  impl_->futuresReported = std::move(reported);
  impl_->lastFutMark = -1;
}

void PushServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stopping = true;
  }
  impl_->cv.notify_all();
  {
    std::lock_guard<std::mutex> lock(impl_->wakeMu);
    impl_->wakeStop = true;
  }
  SimForgetWallClockSet(std::exchange(impl_->clockSetId, 0));
  impl_->Wake();
  if (impl_->feeder.joinable()) impl_->feeder.join();
  impl_->watch.reset();
  if (impl_->hooked) impl_->ledger->OnCommit(nullptr);
  impl_->hooked = false;
  if (impl_->hookedFutures) impl_->futures->OnCommit(nullptr);
  impl_->hookedFutures = false;
  impl_->http.Stop();
}

int PushServer::Port() const { return impl_->http.Port(); }
int PushServer::Connections() const { return impl_->http.Accepted(); }
int PushServer::HeldPolls() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->heldPolls;
}
std::string PushServer::Host() const { return "127.0.0.1:" + std::to_string(Port()); }

void PushServer::SetAccountCheck(std::function<bool(const std::string&, const std::string&)> check) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->accountCheck = std::move(check);
}

void PushServer::SetKeyCheck(std::function<std::string(const std::string&)> check) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->keyCheck = std::move(check);
}

void PushServer::PublishText(const std::string& user, const std::string& text) {
  impl_->Feed();  // what the books wrote before the text goes out before it
  // A text carries the moment it was sent, as the pop-up's title shows it: the books' (the
  // market's) time.
  const std::time_t now = static_cast<std::time_t>(impl_->ledger ? impl_->ledger->NowSeconds()
                                                                 : LedgerSecondsOfMarketMs(SimWallNowMs()));
  std::lock_guard<std::mutex> lock(impl_->mu);
  PushMessage m;
  m.channel = "text";
  m.user = user;
  m.text = text;
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  if (std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm) > 0) m.time = stamp;
  impl_->Append(std::move(m));
  impl_->cv.notify_all();
}

void PushServer::PublishReady(const std::string& account, const std::string& readyId) {
  if (account.empty() || readyId.empty()) return;
  impl_->Feed();
  std::lock_guard<std::mutex> lock(impl_->mu);
  PushMessage m;
  m.channel = "ready";
  m.account = account;
  m.text = readyId;
  impl_->Append(std::move(m));
  impl_->cv.notify_all();
}

void PushServer::PublishAlert(const std::string& user, const std::string& id, const std::string& json) {
  if (user.empty() || id.empty() || id.size() > kMaxAlertId || json.size() > kMaxAlertText) return;
  std::lock_guard<std::mutex> lock(impl_->mu);
  Impl::Alert a;
  a.user = user;
  a.id = id;
  a.text = json;
  impl_->AppendAlert(std::move(a));
  impl_->cv.notify_all();
}

void PushServer::WatchQuotes(const IQuoteDataSource* market, std::function<int()> idleMs) {
  {
    std::lock_guard<std::mutex> lock(impl_->wakeMu);
    impl_->marketIdleMs = market ? std::move(idleMs) : std::function<int()>();
  }
  impl_->sensors.Watch(market);
  // A market watched anew is looked at now, whatever the last one's sleep.
  {
    std::lock_guard<std::mutex> lock(impl_->wakeMu);
    impl_->lookNow = market != nullptr;
  }
  impl_->Wake();
}

void PushServer::CheckQuotes() { impl_->CheckQuotes(); }

void PushServer::SetUserSensors(const std::string& user, const std::vector<std::string>& sensors) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->userSensors[user] = std::set<std::string>(sensors.begin(), sensors.end());
}

void PushServer::SetAlertHoldLimit(int ms) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->alertHoldMs = std::max(ms, 0);
}

void PushServer::SetAlertCatalogue(const std::string& xml) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->catalogue = xml;
}

long long PushServer::Looks() const {
  std::lock_guard<std::mutex> feeding(impl_->feedMu);
  return impl_->looks;
}

long long PushServer::LastSeq() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->seq;
}

}  // namespace sim
