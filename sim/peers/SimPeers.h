// The simulated peers of the program together: the login server, the brokerage double and the push
// channel, on 127.0.0.1. The push channel reads the double's books and carries the login server's
// text messages; its keys are the push keys of the login server's live sessions, each hearing
// only the accounts its user is entitled to: the books' accounts whose holder is that user, and
// the report service's accounts of that user. The double knows the demo's trade accounts (with
// their passwords) and refuses every other account. The double names the
// push channel as its accounts' message channel, and may trade against a simulated market of its
// own (SimPeersConfig::market, BrokerageMarketClock).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ISimClock;
class SimMarket;
class SimSharedMarket;

namespace sim {

class BrokerageMarket;

class BrokerageServer;
class LedgerFileWatch;
class LoginServer;
class LoginStore;
class PushServer;
class StrategyStoreServer;

// A trade account the double knows from the start: its id, password, branch and holder (the
// login user whose push key hears it).
struct SimPeersAccount {
  std::string id, password, branch, holder;
  long long cash = 10000000;
  // The branch of the holder's futures and options account of the same id (the account-state
  // page names it); empty: none.
  std::string futuresBranch = "F01";
  // The branch of the holder's Hong Kong account of the same id (the account-state page names
  // it); empty: none.
  std::string foreignBranch = "H01";
};

struct SimPeersConfig {
  int portBase = 0;         // 0: free ports; N: login N, brokerage N+1, push N+2
  std::string storeFile;    // the login server's user store (empty: in memory)
  // The brokerage double's books (empty: in memory), the futures and foreign books beside it
  // (+ "-futures", + "-foreign"); kept books keep their accounts, holdings, orders and balances.
  std::string ledgerFile;
  std::string configFile;   // the demo user's configuration document (empty: the shipped one)
  std::string keysFile;     // the brokerage double's key settings (empty: its default)
  // The simulated market the double trades against, given as the quote server's options
  // ("seed=N;speed=X"; speed 0 or none: the real clock). Its Taiwan stocks become the double's
  // stocks and its working orders fill against the market (BrokerageMarket.h). Empty: no market
  // (the books hold what tests put there).
  std::string market;
  int matchIntervalMs = 250;  // how often orders are matched; 0: only by MatchOrders()
  // The double's accounts: by default the demo user's D0001 and D0002 of branch B01, whose
  // password is the demo user's (demoPassword).
  std::string demoPassword = "demo1234";
  std::vector<SimPeersAccount> accounts = {{"D0001", "", "B01", "demo"}, {"D0002", "", "B01", "demo"}};
  // The first account starts with a day of trading on its books (SimDemoDay.h), for a demo.
  bool demoDay = false;
};

class SimPeers {
 public:
  explicit SimPeers(SimPeersConfig config = SimPeersConfig());
  ~SimPeers();
  SimPeers(const SimPeers&) = delete;
  SimPeers& operator=(const SimPeers&) = delete;

  // Starts all three; false (nothing left running) when one cannot start. error() tells which.
  bool Start();
  void Stop();
  const std::string& error() const { return error_; }

  std::string LoginHost() const;      // "127.0.0.1:PORT"
  std::string BrokerageUrl() const;   // "http://127.0.0.1:PORT"
  std::string PushHost() const;       // "127.0.0.1:PORT"
  // The strategy store; the demo user's login names it (extra values "StrategyStoreURL",
  // "StrategyStoreHost" and "StrategyStoreKey").
  std::string StrategyStoreHost() const;  // "127.0.0.1:PORT"
  StrategyStoreServer& StrategyStore();

  LoginServer& Login();
  BrokerageServer& Brokerage();
  PushServer& Push();
  // The market the double trades against (null without one) and one matching pass now.
  SimMarket* Market();
  int MatchOrders();
  // The passes the matcher's thread has made since the start.
  long long MatchPasses() const { return matchPasses_.load(); }

  // The shipped configuration document, login/UserConfig.xml of the program's resources: the
  // first that exists of $MIRATHOLM_RESOURCES, $GOX_SOURCE_DIR/resources, resources/ beside the
  // program, share/miratholm of its installation, the source tree above the program's build
  // folder, resources/ of the working folder.
  // The shared key file of the brokerage double (tsholm/TSKeys.ini) is looked up the same way.
  static std::string DefaultConfigFile();
  // The books the program's own peers keep: SimBroker/Ledger.db under the data root (its folder
  // made), or "" (books in memory) when GOX_SIM_BOOKS is "memory" or the folder cannot be made.
  static std::string DefaultLedgerFile();
  // rel ("/login/UserConfig.xml") below each of those folders, in that order.
  static std::vector<std::string> ResourceCandidates(const std::string& rel);
  // The first of them that exists, else the first.
  static std::string FindResource(const std::string& rel);

 private:
  bool StartStrategyStore();
  // The demo user's record names the strategy store (its pages, host and token key).
  bool CompleteDemoUser(LoginStore& store);
  SimPeersConfig config_;
  std::unique_ptr<LoginServer> login_;
  std::unique_ptr<BrokerageServer> brokerage_;
  std::unique_ptr<PushServer> push_;
  std::unique_ptr<StrategyStoreServer> store_;
  std::string error_;
  // The process's market of these options, shared with the quote server that plays the same one.
  std::shared_ptr<SimSharedMarket> market_;
  int playedToken_ = 0;  // the sensors' wait for the played day (SimSharedMarket::WhenPlayed)
  std::unique_ptr<BrokerageMarket> trading_;
  std::mutex matchMu_;
  std::condition_variable matchCv_;
  bool stopping_ = false;
  bool written_ = false;  // a commit to the books since the matcher's last pass
  // The market has played its day up to now. Until then the matcher leaves it alone: the replay
  // holds the market's lock, and a pass waiting on it would hold up Stop for the whole replay.
  bool marketPlayed_ = false;
  int matchListeners_[3] = {0, 0, 0};
  // Beside matchCv_ for the idle matcher, which polls it with the books' files' change notices:
  // a commit here, the played day or a stop signal it.
  int matchWakeFd_ = -1;
  std::atomic<long long> matchPasses_{0};
  void WakeMatcher();
  // Waits, matchMu_ held in lk, until the books may hold work: a commit in this process, a change
  // notice of their files (then again as those settle), or a stop. Books on a file whose folder
  // cannot be watched are looked at every kIdleMatchCheckMs.
  void WaitForBooks(std::unique_lock<std::mutex>& lk, LedgerFileWatch& watch);
  static constexpr int kIdleMatchCheckMs = 5000;
  int settling_ = 0;  // the settle looks still to come after a change notice (matcher thread)
  std::chrono::steady_clock::time_point settled_;
  std::thread matcher_;
};

}  // namespace sim
