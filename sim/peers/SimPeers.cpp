#include "sim/peers/SimPeers.h"
#include "sim/peers/SimDemoDay.h"

#include <pthread.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

#include <pugixml.hpp>

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/market/BrokerageMarket.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/brokerage/LedgerFileWatch.h"
#include "sim/login/LoginServer.h"
#include "sim/login/LoginStore.h"
#include "sim/login/ReportService.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/market/SimSharedMarket.h"
#include "sim/push/PushServer.h"
#include "sim/strategystore/StrategyStoreServer.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/setaside.h"

namespace sim {

namespace {
const char kConfigFile[] = "/login/UserConfig.xml";
const char kNoticeFile[] = "/login/Notice.html";
const char kWebPageFile[] = "/web/quote/index.html";
constexpr size_t kMaxNoticeBytes = 64 * 1024;

// A few Hong Kong stocks (code, name, reference, board lot) and what each holder keeps of them
// at the sub-brokerage, so the Hong Kong views of a fresh demo have holdings to show.
void SeedForeignHoldings(BrokerageForeignLedger& books, const std::string& aid) {
  static const struct {
    const char *stock, *name;
    double ref;
    int lot;
    long long shares;
    double cost;
  } kStocks[] = {
      {"0700", "騰訊控股", 380.0, 100, 300, 352.4},
      {"0005", "匯豐控股", 62.5, 400, 1200, 58.15},
      {"2800", "盈富基金", 18.5, 500, 2500, 17.82},
  };
  if (!books.Query("SELECT stock FROM hk_holdings WHERE aid = ?1", {aid}).empty()) return;
  for (const auto& s : kStocks) {
    if (books.Query("SELECT stock FROM hk_stocks WHERE stock = ?1", {s.stock}).empty())
      books.AddStock(s.stock, s.name, s.ref, s.lot);
    books.SetHolding(aid, s.stock, s.shares, s.cost);
  }
}

// The report service's demo account 0000001 trades on margin: the day's financed purchases, a
// sale of part of them and a short sale, filled at once, so that its report messages (the fill
// report and the financing report's band) have something to show; the report service's holdings
// block (sim/login) shows the same day. Books that already hold the account's orders of the day
// keep them.
void SeedReportAccountFills(BrokerageLedger& books) {
  static const struct {
    const char *ot, *bs, *stock, *shares, *price;
  } kOrders[] = {
      {"3", "B", "2330", "2000", "1375"},
      {"3", "S", "2330", "1000", "1380"},
      {"4", "S", "2317", "3000", "208"},
      {"0", "B", "2303", "1000", "75.6"},
  };
  const std::string aid = "0000001";
  if (!books.Query("SELECT oid FROM orders WHERE aid = ?1 AND tdate = ?2", {aid, books.Today()}).empty()) return;
  for (const auto& o : kOrders) {
    LedgerOrderRequest r;
    r.aid = aid;
    r.tt = "1";  // shares
    r.ot = o.ot;
    r.bs = o.bs;
    r.stock = o.stock;
    r.priceType = "L";
    r.price = o.price;
    r.quantity = o.shares;
    LedgerResult placed = books.PlaceOrder(r);
    if (!placed.ok()) continue;
    LedgerRows no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed.id)});
    if (!no.empty()) books.Fill(no[0]["order_no"], std::atoll(o.shares), std::atof(o.price));
  }
}
// The report account's futures and options: two near futures bought in two fills, one sold, an
// option bought; filled at their reference prices, so that the futures fill report shows them.
void SeedReportAccountFutures(BrokerageFuturesLedger& books) {
  const std::string aid = "0000001";
  if (!books.Query("SELECT oid FROM fut_orders WHERE aid = ?1 AND tdate = ?2", {aid, books.Today()}).empty()) return;
  if (books.Query("SELECT aid FROM fut_accounts WHERE aid = ?1", {aid}).empty()) books.AddAccount(aid, 2000000.0, "BANK-" + aid);
  LedgerRows fut = books.Query("SELECT comm, ref FROM fut_contracts WHERE product_type = '0' AND ref > 0 ORDER BY comm LIMIT 1", {});
  LedgerRows opt = books.Query("SELECT comm, ref FROM fut_contracts WHERE product_type = '1' AND ref > 0 ORDER BY comm LIMIT 1", {});
  auto trade = [&](const LedgerRow& c, const char* product, const char* bs, std::initializer_list<long long> parts) {
    long long contracts = 0;
    for (long long p : parts) contracts += p;
    FuturesOrderRequest o;
    o.aid = aid;
    o.productType = product;
    o.comm = c.at("comm");
    o.bs = bs;
    o.priceType = "L";
    o.price = c.at("ref");
    o.quantity = std::to_string(contracts);
    o.offset = "0";
    const LedgerResult placed = books.PlaceOrder(o);
    if (!placed.ok()) return;
    LedgerRows no = books.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)});
    for (long long p : parts)
      if (!no.empty()) books.Fill(no[0]["order_no"], p, std::atof(c.at("ref").c_str()));
  };
  if (!fut.empty()) {
    trade(fut[0], "0", "B", {1, 1});
    trade(fut[0], "0", "S", {1});
  }
  if (!opt.empty()) trade(opt[0], "1", "B", {2});
}

}  // namespace

SimPeers::SimPeers(SimPeersConfig config) : config_(std::move(config)) {}
SimPeers::~SimPeers() { Stop(); }

std::vector<std::string> SimPeers::ResourceCandidates(const std::string& rel) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  if (const char* e = std::getenv("MIRATHOLM_RESOURCES"); e && *e) out.push_back(e + rel);
  if (const char* e = std::getenv("GOX_SOURCE_DIR"); e && *e) out.push_back(std::string(e) + "/resources" + rel);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // An installation keeps resources/ beside the program or in share/miratholm beside its bin
    // folder; a build keeps the program in build/<kind>/bin below the source tree.
    fs::path dir = exe.parent_path();
    out.push_back((dir / "resources").string() + rel);
    out.push_back((dir.parent_path() / "share" / "miratholm").string() + rel);
    out.push_back((dir.parent_path().parent_path().parent_path() / "resources").string() + rel);
  }
  out.push_back("resources" + rel);
  return out;
}

std::string SimPeers::FindResource(const std::string& rel) {
  std::vector<std::string> candidates = ResourceCandidates(rel);
  for (const std::string& file : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return candidates.front();
}

std::string SimPeers::DefaultConfigFile() { return FindResource(kConfigFile); }

std::string SimPeers::DefaultLedgerFile() {
  if (const char* e = std::getenv("GOX_SIM_BOOKS"); e && std::string(e) == "memory") return std::string();
  const std::filesystem::path folder = std::filesystem::path(GetDataRoot()) / "SimBroker";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return std::string();
  return (folder / "Ledger.db").string();
}

bool SimPeers::Start() {
  Stop();
  error_.clear();
  std::string configFile = config_.configFile.empty() ? DefaultConfigFile() : config_.configFile;
  std::ifstream in(configFile, std::ios::binary);
  std::error_code ec;
  // A document set aside as damaged at an earlier start: the demo user has no configuration.
  const bool setAside = !in && std::filesystem::exists(configFile + ".bad", ec);
  if (!in && !setAside) {
    error_ = "cannot read the configuration document " + configFile;
    if (config_.configFile.empty()) {
      error_ += " (looked in";
      for (const std::string& file : ResourceCandidates(kConfigFile)) error_ += " " + file;
      error_ += ")";
    }
    return false;
  }
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (text.str().size() > 256 * 1024) {
    error_ = "the configuration document " + configFile + " is too large";
    return false;
  }
  LoginServerConfig lc;
  lc.storeFile = config_.storeFile;
  lc.demoPassword = config_.demoPassword;
  std::string xml = text.str();
  if (in && !pugi::xml_document().load_string(xml.c_str())) {
    // Damaged: set aside and said (the program's log and status bar), never handed to a login.
    in.close();
    SetFileAside(configFile, "the demo user's login carries no user configuration");
    xml.clear();
  }
  if (xml.rfind("<?xml", 0) == 0) xml = xml.substr(xml.find("?>") + 2);  // the answer holds the element only
  lc.configXml = xml;
  // The login server's notice page, when the resources hold one (none is no fault).
  if (std::ifstream notice(FindResource(kNoticeFile), std::ios::binary); notice) {
    std::stringstream page;
    page << notice.rdbuf();
    if (page.str().size() <= kMaxNoticeBytes) lc.noticeHtml = page.str();
  }
  // The HTML server's pages: the folder of the quote page, when the resources hold it.
  {
    const std::string page = FindResource(kWebPageFile);
    std::error_code ec;
    if (std::filesystem::is_regular_file(page, ec))
      lc.webFolder = std::filesystem::path(page).parent_path().parent_path().string();
  }
  // GOX_SIM_REPORT_KIND: the kind of report service the demo login names (1-3 give the account
  // reports; default 0).
  if (const char* e = std::getenv("GOX_SIM_REPORT_KIND"); e && *e >= '0' && *e <= '9' && e[1] == '\0')
    lc.reportKind = *e - '0';
  // The demo user's record names the strategy store: completed when the login store opens, as
  // the store server (started first) knows its address by then.
  lc.completeStore = [this](LoginStore& store) { return CompleteDemoUser(store); };
  login_ = std::make_unique<LoginServer>(lc);
  BrokerageConfig bc;
  bc.keysFile = config_.keysFile;
  // The double's own look-up starts at the working folder; the program's resources come first.
  if (const char* e = std::getenv("GOX_TSKEYS"); bc.keysFile.empty() && !(e && *e)) {
    std::string keys = FindResource("/tsholm/TSKeys.ini");
    std::error_code ec;
    if (std::filesystem::is_regular_file(keys, ec)) bc.keysFile = keys;
  }
  bc.ledgerFile = config_.ledgerFile;
  brokerage_ = std::make_unique<BrokerageServer>(bc);
  // The double knows its accounts and checks their passwords; the books name their holders (an
  // account already in kept books keeps what it holds).
  for (const SimPeersAccount& a : config_.accounts) {
    BrokerageAccount account{a.id, a.password.empty() ? config_.demoPassword : a.password, a.branch, a.id, a.holder};
    if (!a.futuresBranch.empty()) account.futuresAccount = a.futuresBranch + "-" + a.id;
    if (!a.foreignBranch.empty()) account.foreignAccount = a.foreignBranch + "-" + a.id;
    brokerage_->AddAccount(account);
    if (!a.futuresBranch.empty() &&
        brokerage_->FuturesLedger().Query("SELECT aid FROM fut_accounts WHERE aid = ?1", {a.id}).empty())
      brokerage_->FuturesLedger().AddAccount(a.id, static_cast<double>(a.cash), "BANK-" + a.id);
    // The holder's Hong Kong stocks at the sub-brokerage (books that hold some keep theirs).
    SeedForeignHoldings(brokerage_->ForeignLedger(), a.id);
    LedgerRows known = brokerage_->Ledger().Query("SELECT name FROM accounts WHERE aid = ?1", {a.id});
    if (known.empty() || known[0]["name"] != a.holder) brokerage_->Ledger().AddAccount(a.id, a.holder, a.cash, "BANK-" + a.id);
  }
  if (!config_.market.empty()) {
    unsigned long long seed = 1;
    std::unique_ptr<ISimClock> clock = BrokerageMarketClock(config_.market, &seed);
    if (!clock) {
      error_ = "the market options '" + config_.market + "' are not seed=N;speed=X";
      Stop();
      return false;
    }
    const auto* scaled = dynamic_cast<const SimScaledClock*>(clock.get());
    // The market of these options is the process's one: the quote server started in the same
    // process plays it too. The stocks and their references are known before the day is played
    // up to now, which the market does on a thread of its own once the servers are up (the
    // program starts its peers on its UI thread, and a start that fails on a taken port leaves
    // the market unplayed for the start on other ports that follows); whatever asks the market
    // meanwhile waits for the played day.
    market_ = SimSharedMarket::Acquire(seed, scaled ? scaled->Speed() : 0.0);
    trading_ = std::make_unique<BrokerageMarket>(market_->Market());
    trading_->LoadStocks(brokerage_->Ledger());
    trading_->LoadFutures(brokerage_->FuturesLedger());
    trading_->LoadForeign(brokerage_->ForeignLedger());
    // The books stamp their orders and fills with the market's time, so what the customer sees
    // of a trade fits the prices and sessions the quotes show; the double's own checks of its
    // clients keep the machine's clock.
    const auto marketSeconds = [market = market_]() -> long long {
      return LedgerSecondsOfMarketMs(market->Clock().NowMs());
    };
    brokerage_->Ledger().SetClock(marketSeconds);
    brokerage_->FuturesLedger().SetClock(marketSeconds);
    brokerage_->ForeignLedger().SetClock(marketSeconds);
  }
  // Kept books that hold the account's day already keep it as it was traded.
  if (config_.demoDay && !config_.accounts.empty() &&
      brokerage_->Ledger()
          .Query("SELECT oid FROM orders WHERE aid = ?1 AND tdate = ?2",
                 {config_.accounts.front().id, brokerage_->Ledger().Today()})
          .empty() &&
      !TradeDemoDay(*brokerage_, config_.accounts.front().id))
    std::fprintf(stderr, "sim peers: the demo day could not be traded in full\n");
  push_ = std::make_unique<PushServer>(&brokerage_->Ledger());
  // The futures and options orders and fills of every account go out as futures reports, as the
  // stock ones do (the poll's account check says whose they are).
  push_->SetFuturesLedger(&brokerage_->FuturesLedger());
  int base = config_.portBase;
  // The store goes first: it completes the demo user's record, and a login that came while the
  // record was being rewritten would be refused (a client reconnecting to a restarted peer does).
  if (!StartStrategyStore()) error_ = "the strategy store cannot start";
  else if (!login_->Start(base ? base : 0)) error_ = "the login server cannot start";
  else if (!brokerage_->Start(base ? base + 1 : 0)) error_ = "the brokerage double cannot start";
  else if (!push_->Start(base ? base + 2 : 0)) error_ = "the push channel cannot start";
  if (!error_.empty()) {
    Stop();
    return false;
  }
  // The accounts' order and fill messages travel over the push channel.
  brokerage_->SetMessageChannel(BrokerageMessageChannel{"127.0.0.1", push_->Port(), "SIMPUSH", "Simulated push"});
  LoginServer* login = login_.get();
  PushServer* push = push_.get();
  push_->SetKeyCheck([login](const std::string& key) { return login->UserOfQuoteKey(key); });
  // An account of the books is its holder's (the login user the books name); a report account is
  // its report user's. Nobody else's key hears it, whoever asks first.
  BrokerageLedger* books = &brokerage_->Ledger();
  ReportService* reports = &login_->Reports();
  push_->SetAccountCheck([books, reports](const std::string& user, const std::string& account) {
    if (user.empty() || account.empty()) return false;
    LedgerRows rows = books->Query("SELECT name FROM accounts WHERE aid = ?1", {account});
    if (!rows.empty() && !rows[0]["name"].empty()) return rows[0]["name"] == user;
    return reports->Entitled(user, account);
  });
  login_->SetMessageSink([push](const std::string& user, const std::string& t) { push->PublishText(user, t); });
  login_->Reports().SetReadySink([push](const std::string& account, const std::string& id) { push->PublishReady(account, id); });
  login_->Reports().SetPushChannel({"TDSMSG", "127.0.0.1", push_->Port()});
  // After the push channel started: it hears the seeded fills as the day's messages.
  SeedReportAccountFills(brokerage_->Ledger());
  SeedReportAccountFutures(brokerage_->FuturesLedger());
  // The alert server's sensors watch the market the double trades against once it has played the
  // day up to now: the replay's deals are the day's history, not news of the market's clock.
  if (market_) {
    {
      std::lock_guard<std::mutex> lk(matchMu_);
      marketPlayed_ = false;
    }
    market_->Play();
    PushServer* sensors = push_.get();
    SimMarket* quotes = &market_->Market();
    playedToken_ = market_->WhenPlayed([this, sensors, quotes] {
      sensors->WatchQuotes(quotes, [quotes] { return quotes->IdleMs(); });
      {
        std::lock_guard<std::mutex> lk(matchMu_);
        marketPlayed_ = true;
      }
      matchCv_.notify_all();
      WakeMatcher();
    });
  }
  if (trading_ && config_.matchIntervalMs > 0) {
    stopping_ = false;
    // A write to any of the books wakes the matcher: while none holds a working order it sleeps
    // until one is written (another connection's writes, which no hook hears, by the change
    // notices of the books' files), and matches every interval while orders work.
    BrokerageLedgerDb* const books[] = {&brokerage_->Ledger(), &brokerage_->FuturesLedger(),
                                        &brokerage_->ForeignLedger()};
    written_ = false;
    settling_ = 0;
    if (matchWakeFd_ < 0) matchWakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int i = 0; i < 3; ++i)
      matchListeners_[i] = books[i]->AddCommitListener([this] {
        {
          std::lock_guard<std::mutex> lk(matchMu_);
          written_ = true;
        }
        matchCv_.notify_all();
        WakeMatcher();
      });
    matcher_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "order-matcher");
      LedgerFileWatch watch({&brokerage_->Ledger(), &brokerage_->FuturesLedger(), &brokerage_->ForeignLedger()});
      std::unique_lock<std::mutex> lk(matchMu_);
      // Orders written meanwhile are matched by the first pass after the replay.
      matchCv_.wait(lk, [this] { return stopping_ || marketPlayed_; });
      bool idle = false;
      for (;;) {
        if (idle) WaitForBooks(lk, watch);
        else matchCv_.wait_for(lk, std::chrono::milliseconds(config_.matchIntervalMs), [this] { return stopping_; });
        if (stopping_) break;
        written_ = false;
        lk.unlock();
        trading_->Match(brokerage_->Ledger());
        trading_->MatchFutures(brokerage_->FuturesLedger());
        trading_->MatchForeign(brokerage_->ForeignLedger());
        ++matchPasses_;
        idle = trading_->NothingToMatch(brokerage_->Ledger()) && trading_->NothingToMatch(brokerage_->FuturesLedger()) &&
               trading_->NothingToMatch(brokerage_->ForeignLedger());
        lk.lock();
        // A pass's own fills are writes too: what they wrote is looked at by the pass after.
        if (idle && written_) idle = false;
      }
    });
  }
  return true;
}

void SimPeers::WakeMatcher() {
  const uint64_t one = 1;
  if (matchWakeFd_ >= 0) (void)!::write(matchWakeFd_, &one, sizeof one);
}

void SimPeers::WaitForBooks(std::unique_lock<std::mutex>& lk, LedgerFileWatch& watch) {
  using Clock = std::chrono::steady_clock;
  constexpr const auto& kSettle = LedgerFileWatch::kSettleMs;
  while (!stopping_ && !written_) {
    int timeout = watch.Blind() ? kIdleMatchCheckMs : -1;
    if (settling_ > 0) {
      const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(settled_ - Clock::now()).count() + 1;
      timeout = static_cast<int>(std::clamp<long long>(ms, 0, timeout < 0 ? kIdleMatchCheckMs : timeout));
    }
    if (matchWakeFd_ < 0) {
      // No descriptor to be woken by: the commits' notices on matchCv_, the rest as when blind.
      matchCv_.wait_for(lk, std::chrono::milliseconds(timeout < 0 ? kIdleMatchCheckMs : timeout),
                        [this] { return stopping_ || written_; });
      if (settling_ > 0 && Clock::now() >= settled_ && --settling_ > 0)
        settled_ = Clock::now() + std::chrono::milliseconds(kSettle[std::size(kSettle) - settling_]);
      return;
    }
    struct pollfd fds[2] = {{matchWakeFd_, POLLIN, 0}, {watch.Fd(), POLLIN, 0}};
    lk.unlock();
    const int ready = ::poll(fds, watch.Fd() >= 0 ? 2 : 1, timeout);
    const int error = ready < 0 ? errno : 0;
    lk.lock();
    if (ready < 0) {
      if (error == EINTR) continue;
      matchCv_.wait_for(lk, std::chrono::milliseconds(kIdleMatchCheckMs), [this] { return stopping_ || written_; });
      return;
    }
    if (fds[0].revents & POLLIN) {
      uint64_t count = 0;
      (void)!::read(matchWakeFd_, &count, sizeof count);
    }
    if (watch.Fd() >= 0 && (fds[1].revents & POLLIN) && watch.Changed()) {
      settling_ = static_cast<int>(std::size(kSettle));
      settled_ = Clock::now() + std::chrono::milliseconds(kSettle[0]);
      return;
    }
    if (ready == 0) {
      // A settle look, or the blind books' look.
      if (settling_ > 0 && Clock::now() >= settled_ && --settling_ > 0)
        settled_ = Clock::now() + std::chrono::milliseconds(kSettle[std::size(kSettle) - settling_]);
      return;
    }
  }
}

bool SimPeers::StartStrategyStore() {
  store_ = std::make_unique<StrategyStoreServer>();
  return store_->Start(0);
}

bool SimPeers::CompleteDemoUser(LoginStore& store) {
  // A kept user store is left as its owner made it.
  if (!store_ || !config_.storeFile.empty()) return true;
  std::optional<LoginUser> demo = store.GetUser("demo");
  if (!demo) return true;
  demo->extras["StrategyStoreURL"] = store_->StoreInfo();
  demo->extras["StrategyStoreHost"] = store_->Host();
  // The key the program enciphers its strategy token with: one of this run's, shared with the
  // store (which checks the token's form only).
  std::random_device rd;
  char key[40];
  const unsigned a = rd(), b = rd(), c = rd(), d = rd();
  std::snprintf(key, sizeof key, "%08x-%04x-%04x-%04x-%04x%08x", a, b >> 16, b & 0xFFFF, c >> 16, c & 0xFFFF, d);
  demo->extras["StrategyStoreKey"] = key;
  return store.PutUser(*demo, config_.demoPassword);
}

SimMarket* SimPeers::Market() { return market_ ? &market_->Market() : nullptr; }

int SimPeers::MatchOrders() {
  if (!trading_ || !brokerage_) return 0;
  return trading_->Match(brokerage_->Ledger()) + trading_->MatchFutures(brokerage_->FuturesLedger()) +
         trading_->MatchForeign(brokerage_->ForeignLedger());
}

void SimPeers::Stop() {
  if (matcher_.joinable()) {
    {
      std::lock_guard<std::mutex> lk(matchMu_);
      stopping_ = true;
    }
    matchCv_.notify_all();
    WakeMatcher();
    matcher_.join();
  }
  // The books' listeners and the replay's end go before the matcher's wake-up descriptor: a commit
  // on a server's thread or the replay's thread may be calling one (a removal waits for it), and a
  // descriptor closed under its write could be another file's by then.
  if (market_ && playedToken_) market_->Forget(playedToken_);
  playedToken_ = 0;
  if (brokerage_) {
    BrokerageLedgerDb* const books[] = {&brokerage_->Ledger(), &brokerage_->FuturesLedger(),
                                        &brokerage_->ForeignLedger()};
    for (int i = 0; i < 3; ++i)
      if (matchListeners_[i]) books[i]->RemoveCommitListener(matchListeners_[i]);
  }
  for (int& id : matchListeners_) id = 0;
  if (matchWakeFd_ >= 0) ::close(matchWakeFd_);
  matchWakeFd_ = -1;
  if (push_) push_->Stop();
  if (store_) store_->Stop();
  if (login_) login_->Stop();
  if (brokerage_) brokerage_->Stop();
  push_.reset();
  store_.reset();
  login_.reset();
  brokerage_.reset();
  trading_.reset();
  market_.reset();
}

std::string SimPeers::LoginHost() const { return login_ ? login_->Host() : std::string(); }
std::string SimPeers::BrokerageUrl() const { return brokerage_ ? brokerage_->BaseUrl() : std::string(); }
std::string SimPeers::PushHost() const { return push_ ? push_->Host() : std::string(); }
LoginServer& SimPeers::Login() { return *login_; }
BrokerageServer& SimPeers::Brokerage() { return *brokerage_; }
PushServer& SimPeers::Push() { return *push_; }
std::string SimPeers::StrategyStoreHost() const { return store_ ? store_->Host() : std::string(); }
StrategyStoreServer& SimPeers::StrategyStore() { return *store_; }

}  // namespace sim
