#include "clientlibs/WembProxy/WembProxy.h"

#include <httplib.h>
#include <pugixml.hpp>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/nosigpipe.h"

namespace {

constexpr size_t kMaxPending = 4096;  // notifications nobody read are dropped beyond this

struct Message {
  std::string id, key;
  int refs = 0;
  std::vector<std::string> items;
};

struct Channel {
  std::string name, host, key;
  int port = 0;
  std::atomic<bool> stop{false};
  std::mutex mu;
  std::condition_variable cv;
  std::thread thread;
  // The poll's client while the loop runs (under mu): a stop cuts its request short, so that
  // ending a channel never waits for the server's long poll to answer.
  httplib::Client* client = nullptr;
  bool ended = false;  // the loop returned (under mu)
};

struct Note {
  int kind;
  BYTE block[MSG_NOTIFY_BLOCK];
};

struct Route {
  std::string address;
  int port = 0;
};

constexpr size_t kMaxQueries = 1024;
constexpr size_t kMaxQueryItems = 4096;

struct Query final : IMSGData {
  unsigned long handle = 0;
  std::string id, key;
  bool done = false, cancelled = false;
  int result = -1;
  char mark = '0';
  bool hasStatus = false;
  int32_t status[3] = {0, 0, 0};
  std::vector<std::string> items;

  int GetResult() const override { return result; }
  char GetMark() const override { return mark; }
  BOOL GetStatus(int32_t* a, int32_t* b) const override {
    if (!hasStatus) return FALSE;
    if (a) *a = status[0];
    if (b) *b = status[1];
    return TRUE;
  }
  int32_t GetThirdStatus() const override { return status[2]; }
  int GetCount() const override { return static_cast<int>(items.size()); }
  LPCSTR GetItem(int i) const override {
    return i >= 0 && static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)].c_str() : nullptr;
  }
};

struct State {
  std::mutex mu;
  HWND wnd = nullptr;
  ITradeMsgEvent* event = nullptr;
  std::map<std::string, std::shared_ptr<Channel>> channels;
  std::map<std::string, Message> messages;  // MsgID + '\x01' + MsgKey
  std::map<unsigned, Note> notes;
  std::deque<unsigned> noteOrder;
  std::map<unsigned, std::string> pushes;
  std::deque<unsigned> pushOrder;
  std::map<std::string, Route> routes;
  std::string authKey;
  // The newest text push handed out per push server: channels on one server all carry the
  // user's texts, and each is shown once.
  std::map<std::string, long long> textSeen;
  std::map<unsigned long, std::shared_ptr<Query>> queries;
  int running = 0;  // query threads still at work (they hold their query)
  std::condition_variable idle;
  unsigned long nextQuery = 1;
  unsigned next = 1;
};

State& S() {
  static State s;
  return s;
}

// The books' watchers, apart from the state: they outlive YorvMFini, and a watcher is called
// under their own lock, so that once removed it is never called (and never under the state's lock).
struct BooksWatch {
  PFN_BOOKS_WATCH watch;
  void* context;
};
struct Watchers {
  std::mutex mu;
  std::map<int, BooksWatch> watches;
  int next = 1;
};
Watchers& W() {
  static Watchers* w = new Watchers;
  return *w;
}

struct BooksChange {
  std::string account, orderNo;
  bool fill;
};

void TellWatchers(const std::string& channel, const BooksChange& change) {
  std::lock_guard<std::mutex> lk(W().mu);
  for (const auto& [cookie, w] : W().watches)
    w.watch(w.context, channel.c_str(), change.account.c_str(), change.orderNo.c_str(), change.fill ? TRUE : FALSE);
}

std::string Key(const std::string& id, const std::string& key) { return id + '\x01' + key; }

void CopyText(BYTE* block, size_t at, size_t room, const std::string& text) {
  size_t n = std::min(text.size(), room - 1);
  std::memcpy(block + at, text.data(), n);
  block[at + n] = 0;
}

// Posts a notification to the window (under the state lock).
void PostNote(State& s, int kind, const Note& note) {
  if (!s.wnd) return;
  unsigned h = s.next++;
  s.notes[h] = note;
  s.noteOrder.push_back(h);
  while (s.noteOrder.size() > kMaxPending) {
    s.notes.erase(s.noteOrder.front());
    s.noteOrder.pop_front();
  }
  ::PostMessageA(s.wnd, WM_MSG_NOTIFY, static_cast<WPARAM>(kind), static_cast<LPARAM>(h));
}

void PostStatus(State& s, const std::string& channel, int status) {
  Note n;
  n.kind = 0;
  std::memset(n.block, 0, sizeof n.block);
  CopyText(n.block, 0, 276, channel);
  int32_t v = status;
  std::memcpy(n.block + 276, &v, 4);
  PostNote(s, 0, n);
}

std::string Field(const char* key, const std::string& value) { return std::string(key) + '\x06' + value; }

// The report record of an order or fill the brokerage reports: header 1 "2" (a report), 3 the
// MsgID, 4 the MsgKey, 5 the report type; body 1 status code, 4 order number, 5 market (the
// session of the order: the board-lot session when the server names none), 6 order
// type, 8 side, 9 symbol, 18 price, 22/23 quantities A/B, 27/28 a fill's fee and tax, 30 date,
// 31 time, 35 exclusion; a stock fill's order: 24 ordered quantity, 25 quantity left to fill,
// 26 order price, 32 source, 36 the time it was placed.
std::string ReportRecord(const std::string& channel, const std::string& account, pugi::xml_node m) {
  const std::string header = Field("1", "2") + '\x07' + Field("3", channel) + '\x07' + Field("4", account) + '\x07' +
                             Field("5", m.attribute("Report").value());
  std::string body = Field("1", m.attribute("Status").value()) + '\x07' + Field("4", m.attribute("OrderNo").value()) +
                     '\x07' + Field("5", *m.attribute("Market").value() ? m.attribute("Market").value() : "1") +
                     '\x07' + Field("6", m.attribute("OT").value()) + '\x07' +
                     Field("8", m.attribute("BS").value()) + '\x07' + Field("9", m.attribute("Stock").value()) +
                     '\x07' + Field("18", m.attribute("Price").value()) + '\x07' +
                     Field("22", m.attribute("QtyA").value());
  if (*m.attribute("QtyB").value()) body += '\x07' + Field("23", m.attribute("QtyB").value());
  if (*m.attribute("Fee").value()) body += '\x07' + Field("27", m.attribute("Fee").value());
  if (*m.attribute("Tax").value()) body += '\x07' + Field("28", m.attribute("Tax").value());
  if (*m.attribute("OQty").value())
    body += '\x07' + Field("24", m.attribute("OQty").value()) + '\x07' + Field("25", m.attribute("Remain").value()) +
            '\x07' + Field("26", m.attribute("OPrice").value()) + '\x07' + Field("32", m.attribute("Source").value()) +
            '\x07' + Field("36", m.attribute("OClock").value());
  body += '\x07' + Field("30", m.attribute("Date").value()) + '\x07' + Field("31", m.attribute("Clock").value()) +
          '\x07' + Field("35", m.attribute("Exclude").value());
  // A futures or options report (type 4): 10 the contract, 11 a combination's second leg, 12
  // the product type, 14 the offset, 19 the price.
  if (std::string(m.attribute("Report").value()) == "4")
    body += '\x07' + Field("10", m.attribute("Stock").value()) + '\x07' + Field("11", m.attribute("Stock2").value()) +
            '\x07' + Field("12", m.attribute("Product").value()) + '\x07' + Field("14", m.attribute("Offset").value()) +
            '\x07' + Field("19", m.attribute("Price").value());
  return header + '\x05' + body;
}

// A push record of a message element of the push server.
std::string PushRecord(const std::string& channel, const std::string& account, pugi::xml_node m) {
  if (*m.attribute("Report").value()) return ReportRecord(channel, account, m);
  std::string body = Field("1", m.attribute("Seq").value()) + '\x07' + Field("5", m.attribute("Channel").value()) +
                     '\x07' + Field("6", m.attribute("OrderNo").value()) + '\x07' +
                     Field("7", m.attribute("Stock").value()) + '\x07' + Field("8", m.attribute("BS").value()) +
                     '\x07' + Field("9", m.attribute("Price").value()) + '\x07' +
                     Field("10", m.attribute("Qty").value()) + '\x07' + Field("11", m.attribute("Action").value()) +
                     '\x07' + Field("12", m.attribute("Time").value()) + '\x07' + Field("13", m.attribute("Text").value());
  return Field("3", channel) + '\x07' + Field("4", account) + '\x05' + body;
}

// Keeps a push record for YorvMGetDynamicData (under the state lock); its handle.
int KeepPush(State& s, const std::string& record) {
  unsigned ph = s.next++;
  s.pushes[ph] = record;
  s.pushOrder.push_back(ph);
  while (s.pushOrder.size() > kMaxPending) {
    s.pushes.erase(s.pushOrder.front());
    s.pushOrder.pop_front();
  }
  return static_cast<int>(ph);
}

// The channel's long poll: the messages of its subscribed accounts, in order.
void PollLoop(std::shared_ptr<Channel> ch) {
  NoSigPipe noPipe;
  httplib::Client cli(ch->host, ch->port);
  cli.set_connection_timeout(2, 0);
  cli.set_read_timeout(5, 0);
  {
    std::lock_guard<std::mutex> lk(ch->mu);
    ch->client = &cli;
  }
  struct Ended {
    Channel& ch;
    ~Ended() {
      {
        std::lock_guard<std::mutex> lk(ch.mu);
        ch.client = nullptr;
        ch.ended = true;
      }
      ch.cv.notify_all();
    }
  } ended{*ch};
  long long after = 0;
  int lastStatus = 0;
  // The newest message handed out per account: a poll asked again from an older point (see
  // below) brings some of them a second time.
  std::map<std::string, long long> seenOf;
  auto subscribed = [&ch] {
    std::string accounts;
    for (const auto& [k, m] : S().messages)
      if (m.id == ch->name && m.refs > 0 && m.key.find(',') == std::string::npos)
        accounts += (accounts.empty() ? "" : ",") + m.key;
    return accounts;
  };
  while (!ch->stop) {
    std::string accounts, key;
    {
      std::lock_guard<std::mutex> lk(S().mu);
      accounts = subscribed();
      // A channel opened without a key of its own goes by the session's message key.
      key = ch->key.empty() ? S().authKey : ch->key;
    }
    httplib::Headers h{{"X-Push-Key", key}};
    auto r = cli.Post("/push/poll", h,
                      "after=" + std::to_string(after) + "&wait=1000&accounts=" + accounts,
                      "application/x-www-form-urlencoded");
    // A poll cut short by the close the program asked for is no failure of the connection: the
    // close reports itself (200).
    if (ch->stop) break;
    int status = !r ? 202 : r->status == 200 ? 100 : 201;
    pugi::xml_document doc;
    if (status == 100 && !doc.load_string(r->body.c_str())) status = 202;
    std::vector<std::pair<int, std::string>> trade;  // push handles for the event, in order
    std::vector<BooksChange> books;  // the orders and fills the messages changed
    {
      std::lock_guard<std::mutex> lk(S().mu);
      State& s = S();
      if (status != lastStatus) PostStatus(s, ch->name, status);
      lastStatus = status;
      if (status == 100) {
        pugi::xml_node root = doc.child("Push");
        for (pugi::xml_node m = root.child("M"); m; m = m.next_sibling("M")) {
          std::string account = m.attribute("Account").value(), channel = m.attribute("Channel").value();
          if (channel == "text") {
            // A text is the user's, not an account's: it goes to the listeners once, under a
            // message of this channel, and stays out of the account's items.
            long long& seen = s.textSeen[ch->host + ':' + std::to_string(ch->port)];
            long long seq = m.attribute("Seq").as_llong(0);
            if (seq <= seen) continue;
            auto owner = std::find_if(s.messages.begin(), s.messages.end(), [&](const auto& e) {
              return e.second.id == ch->name && e.second.refs > 0 && e.second.key.find(',') == std::string::npos;
            });
            if (owner == s.messages.end()) continue;
            seen = seq;
            std::string record = PushRecord(ch->name, owner->second.key, m);
            trade.push_back({KeepPush(s, record), record});
            continue;
          }
          auto it = s.messages.find(Key(ch->name, account));
          if (it == s.messages.end()) continue;
          long long& seen = seenOf[account];
          const long long seq = m.attribute("Seq").as_llong(0);
          if (seq <= seen) continue;
          seen = seq;
          if (channel == "ready") {
            // A report query of the account is done: the item is the notice itself, "12" and
            // the query's ready id, for the report windows; it is no trade push.
            std::string id = m.attribute("Text").value();
            if (id.empty() || id.size() > 16) continue;
            it->second.items.push_back("12" + id);
            Note n;
            n.kind = 2;
            std::memset(n.block, 0, sizeof n.block);
            CopyText(n.block, 0, 9, ch->name);
            CopyText(n.block, 9, 17, account);
            int32_t index = static_cast<int32_t>(it->second.items.size());
            std::memcpy(n.block + 28, &index, 4);
            PostNote(s, 2, n);
            continue;
          }
          std::string record = PushRecord(ch->name, account, m);
          std::string item = record.substr(0, MSG_ITEM_LENGTH - 1);
          it->second.items.push_back(item);
          if (channel == "order" || channel == "fill")
            books.push_back({account, m.attribute("OrderNo").value(), channel == "fill"});
          Note n;
          n.kind = 2;
          std::memset(n.block, 0, sizeof n.block);
          CopyText(n.block, 0, 9, ch->name);
          CopyText(n.block, 9, 17, account);
          int32_t index = static_cast<int32_t>(it->second.items.size());
          std::memcpy(n.block + 28, &index, 4);
          PostNote(s, 2, n);
          trade.push_back({KeepPush(s, record), record});
        }
        // The answer's last number covers every account's messages, also those of an account
        // subscribed while the poll was out, which it did not name: those would be skipped for
        // good. Asked again from the same point, the next poll brings them.
        if (subscribed() == accounts) after = root.attribute("Last").as_llong(after);
      }
    }
    for (const BooksChange& change : books)
      if (!ch->stop) TellWatchers(ch->name, change);
    ITradeMsgEvent* ev = nullptr;
    {
      std::lock_guard<std::mutex> lk(S().mu);
      ev = S().event;
    }
    for (const auto& t : trade)
      if (ev && !ch->stop) ev->TradeMsgNotify(10, static_cast<unsigned>(t.first));
    if (status != 100 && !ch->stop) {
      // The server refused or is gone: try again a little later.
      std::unique_lock<std::mutex> lk(ch->mu);
      ch->cv.wait_for(lk, std::chrono::milliseconds(500), [&] { return ch->stop.load(); });
    }
  }
}

// Asks the channel's loop to end and cuts its request short.
void AskToStop(const std::shared_ptr<Channel>& ch) {
  ch->stop = true;
  std::lock_guard<std::mutex> lk(ch->mu);
  if (ch->client) ch->client->stop();
  ch->cv.notify_all();
}

void StopChannel(const std::shared_ptr<Channel>& ch) {
  AskToStop(ch);
  // A request the loop started just after the cut is cut again, until the loop has returned.
  {
    std::unique_lock<std::mutex> lk(ch->mu);
    while (!ch->ended && ch->thread.joinable()) {
      if (ch->cv.wait_for(lk, std::chrono::milliseconds(20), [&] { return ch->ended; })) break;
      if (ch->client) ch->client->stop();
    }
  }
  if (ch->thread.joinable()) ch->thread.join();
}

int Open(const std::string& name, const std::string& host, int port, const std::string& key) {
  if (name.empty() || host.empty() || port <= 0 || port > 65535) return -1;
  std::lock_guard<std::mutex> lk(S().mu);
  if (S().channels.count(name)) return 0;
  auto ch = std::make_shared<Channel>();
  ch->name = name;
  ch->host = host;
  ch->port = port;
  ch->key = key;
  ch->thread = std::thread([ch] {
    pthread_setname_np(pthread_self(), "wemb-poll");
    PollLoop(ch);
  });
  S().channels[name] = ch;
  return 0;
}

void Close(const std::string& name) {
  std::shared_ptr<Channel> ch;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    auto it = S().channels.find(name);
    if (it == S().channels.end()) return;
    ch = it->second;
    S().channels.erase(it);
  }
  StopChannel(ch);
  std::lock_guard<std::mutex> lk(S().mu);
  PostStatus(S(), name, 200);
}

Message* Find(void* h) {
  State& s = S();
  for (auto& [k, m] : s.messages)
    if (&m == h) return &m;
  return nullptr;
}

}  // namespace

BOOL YorvMInit(HWND hWnd, ITradeMsgEvent* pEvent) {
  if (!hWnd) return FALSE;
  std::lock_guard<std::mutex> lk(S().mu);
  S().wnd = hWnd;
  S().event = pEvent;
  return TRUE;
}

void YorvMFini() {
  std::map<std::string, std::shared_ptr<Channel>> channels;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    channels.swap(S().channels);
    S().wnd = nullptr;
    S().event = nullptr;
  }
  // Every channel is asked first, so that they end together.
  for (auto& [n, ch] : channels) AskToStop(ch);
  for (auto& [n, ch] : channels) StopChannel(ch);
  std::unique_lock<std::mutex> lk(S().mu);
  for (auto& [h, q] : S().queries) q->cancelled = true;
  S().queries.clear();
  S().idle.wait(lk, [] { return S().running == 0; });
  S().authKey.clear();
  S().textSeen.clear();
  S().messages.clear();
  S().notes.clear();
  S().noteOrder.clear();
  S().pushes.clear();
  S().pushOrder.clear();
  S().routes.clear();
}

int YorvMsgConnect(int, LPCSTR szChannel, LPCSTR szSvr, int nPort, int, LPCSTR, LPCSTR szTradeKey, LPCSTR, LPCSTR, int) {
  if (!szChannel || !szSvr) return -1;
  return Open(szChannel, szSvr, nPort, szTradeKey ? szTradeKey : "");
}

void YorvMsgDisconnect(LPCSTR szChannel, int) {
  if (szChannel) Close(szChannel);
}

BOOL YorvIsMsgConnected(LPCSTR szChannel) {
  std::lock_guard<std::mutex> lk(S().mu);
  return szChannel && S().channels.count(szChannel) ? TRUE : FALSE;
}

BOOL HalpMsgAddConnectInfo(LPCSTR szName, LPCSTR szAddress, LPCSTR, int nPort) {
  if (!szName || !*szName || !szAddress) return FALSE;
  std::lock_guard<std::mutex> lk(S().mu);
  S().routes[szName] = Route{szAddress, nPort};
  return TRUE;
}

BOOL HalpMsgConnect(LPCSTR szName, int) {
  Route r;
  std::string key;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    auto it = szName ? S().routes.find(szName) : S().routes.end();
    if (it == S().routes.end()) return FALSE;
    r = it->second;
    key = S().authKey;
  }
  return Open(szName, r.address, r.port, key) == 0;
}

BOOL HalpMsgDisconnect(LPCSTR szName) {
  if (szName) Close(szName);
  return TRUE;
}

BOOL HalpMsgRemoveConnectInfo(LPCSTR szName) {
  std::lock_guard<std::mutex> lk(S().mu);
  return szName && S().routes.erase(szName) ? TRUE : FALSE;
}

int YorvAddMsg(LPCSTR szMsgID, LPCSTR szMsgKey, int) {
  if (!szMsgID || !*szMsgID || !szMsgKey || !*szMsgKey) return 0;
  std::lock_guard<std::mutex> lk(S().mu);
  Message& m = S().messages[Key(szMsgID, szMsgKey)];
  m.id = szMsgID;
  m.key = szMsgKey;
  m.refs++;
  return 1;
}

void YorvRemoveMsg(LPCSTR szMsgID, LPCSTR szMsgKey) {
  if (!szMsgID || !szMsgKey) return;
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().messages.find(Key(szMsgID, szMsgKey));
  if (it != S().messages.end() && --it->second.refs <= 0) S().messages.erase(it);
}

void* YorvGetMsgSymbol(LPCSTR szMsgID, LPCSTR szMsgKey) {
  if (!szMsgID || !szMsgKey) return nullptr;
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().messages.find(Key(szMsgID, szMsgKey));
  return it == S().messages.end() ? nullptr : &it->second;
}

void YorvReleaseMsgSymbol(void*) {}

long YorvGetMsgSymbolCount(void* hSymbol) {
  std::lock_guard<std::mutex> lk(S().mu);
  Message* m = Find(hSymbol);
  return m ? static_cast<long>(m->items.size()) : 0;
}

BOOL YorvGetMsgSymbolHeader(void* hSymbol, MsgHeader* pHeader) {
  std::lock_guard<std::mutex> lk(S().mu);
  Message* m = Find(hSymbol);
  if (!m || !pHeader) return FALSE;
  std::memset(pHeader, 0, sizeof *pHeader);
  int32_t n = static_cast<int32_t>(m->items.size());
  std::memcpy(pHeader->data, &n, 4);
  return TRUE;
}

long YorvGetMsgSymbolData(void* hSymbol, BYTE** ppBlock, long* pItemLength, long nFirst, long nCount) {
  if (ppBlock) *ppBlock = nullptr;
  if (pItemLength) *pItemLength = 0;
  std::lock_guard<std::mutex> lk(S().mu);
  Message* m = Find(hSymbol);
  if (!m || !ppBlock || !pItemLength || nFirst < 1 || nCount < 1) return 0;
  long total = static_cast<long>(m->items.size());
  if (nFirst > total) return 0;
  long got = std::min(nCount, total - nFirst + 1);
  BYTE* block = new BYTE[static_cast<size_t>(got) * MSG_ITEM_LENGTH];
  std::memset(block, 0, static_cast<size_t>(got) * MSG_ITEM_LENGTH);
  for (long i = 0; i < got; i++) {
    const std::string& item = m->items[static_cast<size_t>(nFirst - 1 + i)];
    std::memcpy(block + i * MSG_ITEM_LENGTH, item.data(), std::min<size_t>(item.size(), MSG_ITEM_LENGTH));
  }
  *ppBlock = block;
  *pItemLength = MSG_ITEM_LENGTH;
  return got;
}

BOOL YorvMGetNotify(LPARAM hNotify, void* pBlock, int* pKind) {
  if (!pBlock || !pKind) return FALSE;
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().notes.find(static_cast<unsigned>(hNotify));
  if (it == S().notes.end()) return FALSE;
  std::memcpy(pBlock, it->second.block, MSG_NOTIFY_BLOCK);
  *pKind = it->second.kind;
  S().notes.erase(it);
  return TRUE;
}

long YorvMGetDynamicDataLength(unsigned nHandle) {
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().pushes.find(nHandle);
  return it == S().pushes.end() ? 0 : static_cast<long>(it->second.size());
}

BOOL YorvMGetDynamicData(unsigned nHandle, void* pBuffer, int* pSuccess) {
  if (pSuccess) *pSuccess = 0;
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().pushes.find(nHandle);
  if (it == S().pushes.end() || !pBuffer) return FALSE;
  std::memcpy(pBuffer, it->second.data(), it->second.size());
  S().pushes.erase(it);
  if (pSuccess) *pSuccess = 1;
  return TRUE;
}

int YorvMAddBooksWatch(PFN_BOOKS_WATCH pfnWatch, void* pContext) {
  if (!pfnWatch) return 0;
  std::lock_guard<std::mutex> lk(W().mu);
  const int cookie = W().next++;
  W().watches[cookie] = BooksWatch{pfnWatch, pContext};
  return cookie;
}

void YorvMRemoveBooksWatch(int nCookie) {
  std::lock_guard<std::mutex> lk(W().mu);
  W().watches.erase(nCookie);
}

int YorvOnMsgNotify(LPCSTR, int, int, const void*, LPCSTR, int* pForward) {
  if (pForward) *pForward = 1;
  return 0;
}

// ---- Message queries ---------------------------------------------------------------------------

namespace {

std::string FieldOf(const char* field, size_t width) {
  size_t n = 0;
  while (n + 1 < width && field[n]) ++n;
  return std::string(field, n);
}

std::string Encode(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') out += static_cast<char>(c);
    else {
      out += '%';
      out += d[c >> 4];
      out += d[c & 15];
    }
  }
  return out;
}

void RunQuery(std::shared_ptr<Query> q, std::string host, int port, std::string key, std::string body) {
  struct Done {
    ~Done() {
      std::lock_guard<std::mutex> lk(S().mu);
      --S().running;
      S().idle.notify_all();
    }
  } done;
  NoSigPipe noPipe;
  httplib::Client cli(host, port);
  cli.set_connection_timeout(2, 0);
  cli.set_read_timeout(10, 0);
  httplib::Headers h{{"X-Push-Key", key}};
  auto r = cli.Post("/push/query", h, body, "application/x-www-form-urlencoded");
  int result = !r ? 1 : r->status != 200 ? 2 : 0;
  pugi::xml_document doc;
  pugi::xml_node root;
  if (result == 0 && (r->body.size() > (1u << 20) || !doc.load_string(r->body.c_str()) || !(root = doc.child("Query"))))
    result = 3;
  std::vector<std::string> items;
  if (result == 0)
    for (pugi::xml_node m = root.child("M"); m; m = m.next_sibling("M")) {
      if (items.size() >= kMaxQueryItems) {
        result = 3;
        break;
      }
      items.push_back(PushRecord(q->id, q->key, m).substr(0, MSG_ITEM_LENGTH - 1));
    }
  std::lock_guard<std::mutex> lk(S().mu);
  State& s = S();
  if (q->cancelled) return;
  q->done = true;
  q->result = result;
  if (result == 0) {
    const char* mark = root.attribute("Mark").value();
    q->mark = mark[0] == '1' ? '1' : '0';
    q->hasStatus = root.attribute("Last") && root.attribute("Count");
    q->status[0] = root.attribute("Last").as_int();
    q->status[1] = root.attribute("Count").as_int();
    q->status[2] = root.attribute("Run").as_int();
    q->items = items;
    // The registered message takes the answer: in place of what it held, or after it.
    auto it = s.messages.find(Key(q->id, q->key));
    if (it != s.messages.end()) {
      if (q->mark == '1') it->second.items.clear();
      for (const std::string& item : items) it->second.items.push_back(item);
    }
  }
  if (s.wnd) ::PostMessageA(s.wnd, WM_MSG_QUERY, static_cast<WPARAM>(result), static_cast<LPARAM>(q->handle));
}

}  // namespace

BOOL HalpMsgSetAuth(LPCSTR szKey) {
  std::lock_guard<std::mutex> lk(S().mu);
  S().authKey = szKey ? szKey : "";
  return TRUE;
}

BOOL HalpMQuery(const MSGParamQuery* p, unsigned long* pHandle) {
  if (!p || !pHandle) return FALSE;
  std::string id = FieldOf(p->szMsgID, sizeof p->szMsgID), key = FieldOf(p->szMsgKey, sizeof p->szMsgKey);
  if (id.empty() || key.empty()) return FALSE;
  std::lock_guard<std::mutex> lk(S().mu);
  State& s = S();
  std::string host, auth;
  int port = 0;
  if (auto ch = s.channels.find(id); ch != s.channels.end()) {
    host = ch->second->host;
    port = ch->second->port;
    auth = ch->second->key;
  } else if (auto route = s.routes.find(id); route != s.routes.end()) {
    host = route->second.address;
    port = route->second.port;
  }
  if (auth.empty()) auth = s.authKey;
  if (host.empty() || port <= 0 || port > 65535 || s.queries.size() >= kMaxQueries) return FALSE;
  auto q = std::make_shared<Query>();
  q->handle = s.nextQuery++;
  q->id = id;
  q->key = key;
  std::string body = "channel=" + Encode(id) + "&account=" + Encode(key) + "&after=" + std::to_string(p->nStatus[0]) +
                     "&count=" + std::to_string(p->nStatus[1]) + "&run=" + std::to_string(p->nStatus[2]);
  *pHandle = q->handle;
  ++s.running;
  std::thread(RunQuery, q, host, port, auth, body).detach();
  s.queries[q->handle] = q;
  return TRUE;
}

BOOL HalpMGetInterfaceQuery(unsigned long nHandle, IMSGData** ppOut) {
  if (!ppOut) return FALSE;
  *ppOut = nullptr;
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().queries.find(nHandle);
  if (it == S().queries.end() || !it->second->done || it->second->cancelled) return FALSE;
  *ppOut = it->second.get();
  return TRUE;
}

BOOL HalpMCancel(unsigned long nHandle) {
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().queries.find(nHandle);
  if (it == S().queries.end()) return FALSE;
  it->second->cancelled = true;
  return TRUE;
}

BOOL HalpMRelease(unsigned long nHandle) {
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().queries.find(nHandle);
  if (it == S().queries.end()) return FALSE;
  // A running query's thread keeps its record until it ends; its answer is then dropped.
  it->second->cancelled = true;
  S().queries.erase(it);
  return TRUE;
}

BOOL HalpMsgClearBuffer(LPCSTR szMsgID, LPCSTR szMsgKey) {
  if (!szMsgID || !szMsgKey) return FALSE;
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().messages.find(Key(szMsgID, szMsgKey));
  if (it == S().messages.end()) return FALSE;
  it->second.items.clear();
  return TRUE;
}
