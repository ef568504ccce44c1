// The brokerage's trade service, simulated: a real HTTP server on 127.0.0.1 that answers the
// trade-service pages the way the brokerage does, for tests and for the demo.
//
// Each configured server of the trade-service library is one path prefix of the same listener:
//   query    http://127.0.0.1:PORT/query/     (StockServer)
//   trade    http://127.0.0.1:PORT/trade/     (StockServerForTrade)
//   hk       http://127.0.0.1:PORT/hk/        (HKStockServer)
//   hktrade  http://127.0.0.1:PORT/hktrade/   (HKStockServerForTrade)
//   sim      http://127.0.0.1:PORT/sim/       (StockServerSim)
//   simtrade http://127.0.0.1:PORT/simtrade/  (StockServerSimForTrade)
// A page is "<prefix><Page>.aspx" (POST); "<prefix>check.aspx" (also "<prefix>/check.aspx") is
// the keep-alive page.
//
// The web trade pages (GET, HTML): "/webtrade/start" the start page, and "/webtrade/order" the
// web trade page, which takes an order of one lot for the customer of branch b when the request
// carries the sign-on values (a the user, b the branch, c the enciphered account, d the stamp
// YYYYMMDDhhmm, e the hash) and the order (f the stock, g B or S, h 0, i the limit price); its
// element "result" says "accepted <order id>" or why it refused. The sign-on values' cipher is
// not checked here.
//
// For every page request the double: decrypts an "M1" body (X-Zoph-EncMethod / X-Zoph-EncKey),
// decodes the form, checks the request tokens (t0 within the allowed skew of its clock, t1 over
// u0, t0 and the salt) and, when u4 is sent, the enciphered password against its accounts. A
// failed check answers /Result/Error (codes below). Otherwise the page router picks the page's
// handler: a script set by the test, a fixed answer set by the test, or a built-in page; pages
// without any answer get an empty /Result with the server time. Answers go out gzip-compressed
// when the request accepted gzip and the config asks for it, and M1-encrypted when the config asks
// for it (the key number follows the double's clock).
//
// The key material comes from the shared settings file (TSKeys.ini: [Keys] Salt, FieldKey,
// Line0..Line31); the double never holds a key of its own. Its encoding code is its own, so a
// mistake shared with the client library shows up as a failed check.
//
// While the double has accounts (AddAccount), a request naming any other account is refused, and
// a request naming accounts must prove their holder, whatever its page: each account it names is
// the last one of u0 with its password in u4, or is held by the trade session the request's cookie
// names. A request whose u4 proves its last account opens such a session (or adds the account to
// the one its cookie names): the answer sets the cookie "TSSession<PORT>" (Path=/). Every page
// acts only on the accounts its request names (a row naming another account is refused), so a
// request naming none reaches no account; a page of the double's own that acts for an account
// (every one but the trade date, the certificate checks, the market's lists and the second step
// of the Hong Kong bank balance) refuses a request
// whose u0 names none (or an empty one) with BROKERAGE_ERR_NO_ACCOUNT, and writes nothing. Wrong passwords of an account slow the guessing (see
// GuessPace): the passwords for one account are checked one after another, and once it has
// maxPasswordFailures each check comes no earlier than the one before it plus a wait
// (firstGuessWaitMs, doubling with every further failure, up to maxGuessWaitMs), however many
// connections ask; the right one is let in at its turn, and a wrong one then answers
// BROKERAGE_ERR_TOO_MANY with the seconds the next attempt waits. A password waiting for its turn
// is parked by the listener (it holds no thread, and gives its slot up before a client that is
// being served does); one whose turn lies further than two of the longest waits is answered
// BROKERAGE_ERR_TOO_MANY at once, unchecked, with the seconds to its turn ("try again in N s").
// A request whose session already holds the account never waits (its holder's own client is
// not slowed by a stranger). The failures are forgotten once none came for
// passwordFailureWindowSeconds.
// Two pages act on the accounts themselves, both only for a request whose u4 passed the check:
// "ePwdState" answers <Data ChangePwd='0|1'/> for the (last) account, with its message channel
// when one is set, the holder's futures account (FutAccount) and Hong Kong account (HKAccount) when
// it has them (a double without
// accounts answers it for any account, unchecked), and
// "eChangePwd" sets that account's password to the one p0 carries as <CA0>new</CA0> (the element
// every log masks) and clears its due change.
// Books found damaged when the server is made (ledgerFile cut short, overwritten, not a database)
// are set aside as "<file>.bad" (platform/win32/setaside.h: the program names them in its log and
// status bar), and every page of those books answers BROKERAGE_ERR_NO_BOOKS.
// Logs and recorded requests never carry u4, passwords, CA signatures or tokens in the clear:
// the recorded form keeps those parameters as "***" (the checks' verdicts are recorded instead),
// and the recorded Cookie header the trade session's token as "***".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// Error codes the double answers in /Result/Error Code when a request check fails.
#define BROKERAGE_ERR_BAD_BODY "9001"      // body could not be decrypted or decoded
#define BROKERAGE_ERR_BAD_T0 "9002"        // t0 missing, malformed or outside the allowed skew
#define BROKERAGE_ERR_BAD_T1 "9003"        // t1 does not match
#define BROKERAGE_ERR_BAD_ACCOUNT "9004"   // u0 names no configured account
#define BROKERAGE_ERR_BAD_PASSWORD "9005"  // u4 does not decipher to the account's password
#define BROKERAGE_ERR_NO_NEW_PASSWORD "9006"  // a password change without a new password
#define BROKERAGE_ERR_NOT_HOLDER "9007"    // an account named without its password or its session
#define BROKERAGE_ERR_TOO_MANY "9008"      // too many wrong passwords: the next attempt waits N seconds
#define BROKERAGE_ERR_NO_ACCOUNT "9009"    // a page that acts for an account, and u0 names none
#define BROKERAGE_ERR_NO_BOOKS "9010"      // the page's books were found damaged: books unavailable

struct BrokerageAccount {
  std::string u0;        // account id as the client sends it in u0
  std::string password;  // trade password, checked against u4
  std::string u1;        // branch / broker text, kept for the pages
  std::string u3;        // customer id text, kept for the pages
  std::string name;      // customer name (pages may show it)
  bool mustChangePassword = false;  // the password-state page says a change is due
  // The holder's futures and options account under the same id and password ("F01-D0001"), which
  // the password-state page names as FutAccount; empty: none.
  std::string futuresAccount;
  // The holder's Hong Kong account under the same id and password ("H01-D0001"), which the
  // password-state page names as HKAccount; empty: none.
  std::string foreignAccount;
  // The holder's quote account, for a trade login that is also the session login: its exchange
  // rights and quote service key, which the password-state page names as QuoteExch and QuoteKey;
  // empty: none.
  std::string quoteRights, quoteKey;
};

// The push channel that carries the accounts' order and fill messages: the account-state page
// ("ePwdState") names it for the account (MsgSvr, MsgPort, MsgID, MsgKey the account, MsgSvrName).
struct BrokerageMessageChannel {
  std::string server;  // "127.0.0.1"
  int port = 0;
  std::string id;      // the channel's name (at most 8 characters)
  std::string name;    // the server's name, for the program's records
};

// Fault switches. A fault applies to every page (or to one page, SetPageFault) until cleared.
enum class BrokerageFault {
  None,
  Status500,      // HTTP 500 with a short text body
  NotXml,         // 200 with a body that is not XML
  ResultError,    // 200 with /Result/Error Code='E999' Msg='...'
  BadShape,       // 200 with well-formed XML that is not a /Result answer
  BadData,        // 200 with /Result/Data whose rows lack every expected attribute
  CorruptGzip,    // Content-Encoding: gzip with bytes that do not decompress
  BadEncKey,      // X-Zoph-EncMethod: M1 with an X-Zoph-EncKey without "-"
  Delay,          // answers after the fault's delay (interruptible by Stop)
  Refuse,         // the listener is closed: connections are refused until the fault is cleared
  BigHeaders,     // a normal answer whose response headers exceed 1024 bytes
};

// One request as the double saw it (secrets masked, see above).
struct BrokerageRequest {
  std::string server;   // "query", "trade", "hk", "hktrade", "sim", "simtrade"
  std::string page;     // page name without ".aspx" ("check" for the keep-alive)
  std::string method;   // "POST", "GET"
  std::string version;  // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;  // in wire order, as received
  std::string rawBody;          // the body bytes as received (encrypted when M1)
  bool encrypted = false;       // the body came M1-encrypted
  int encDate = 0, encNumber = -1;  // the X-Zoph-EncKey of an encrypted body
  std::string plainBody;        // decrypted body with u4/ca*/t0/t1 values masked
  std::vector<std::pair<std::string, std::string>> params;  // decoded form, in order, masked
  bool hasTokens = false;       // t0 and t1 were sent
  bool t0Ok = false, t1Ok = false;
  bool hasPassword = false;     // u4 was sent
  bool passwordOk = false;      // u4 deciphered to the account's password
  // The decoded value of a form parameter (masked ones give "***"); nullopt when absent.
  std::optional<std::string> Param(const std::string& name) const;
  // The value of the first header of that name (case-insensitive); nullopt when absent.
  std::optional<std::string> Header(const std::string& name) const;
};

// What a page answers. The XML is the /Result document text (Big5 bytes); the double adds
// compression and encryption as configured unless the answer says otherwise.
struct BrokerageAnswer {
  int status = 200;
  std::string body;  // the XML text
  std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
  std::optional<bool> gzip;     // override of the config's answer compression
  std::optional<bool> encrypt;  // override of the config's answer encryption
  bool close = false;           // close the connection after this answer
};

using BrokeragePageScript = std::function<BrokerageAnswer(const BrokerageRequest&)>;

struct BrokerageConfig {
  // Path of TSKeys.ini; empty means $GOX_TSKEYS, else <GOX_SOURCE_DIR>/resources/tsholm/TSKeys.ini,
  // else resources/tsholm/TSKeys.ini below the working folder.
  std::string keysFile;
  bool gzipAnswers = false;     // compress answers when the request sent Accept-Encoding: gzip
  bool encryptAnswers = false;  // M1-encrypt answers
  bool checkTokens = true;      // refuse bad t0/t1
  bool checkPasswords = true;   // refuse a u4 that does not match the account
  int maxSkewMinutes = 5;       // allowed distance of t0 from the double's clock
  // Wrong passwords of one account after which its attempts wait, the first wait and its cap,
  // and how long without a wrong password before the failures are forgotten.
  int maxPasswordFailures = 5;
  int firstGuessWaitMs = 250;
  int maxGuessWaitMs = 4000;
  int passwordFailureWindowSeconds = 60;
  // A trade session unused this long (by the double's clock) ends.
  int sessionIdleSeconds = 12 * 3600;
  int delayMs = 3000;           // delay of the Delay fault
  // The ledger's SQLite file; empty keeps the books in memory for the server's life.
  std::string ledgerFile;
  // Limits of the listener (read by Start): the largest request body, the connections open at
  // once, the idle time after which a connection (even mid-request) is closed, and how many
  // requests the log keeps (the oldest go first).
  size_t maxBodyBytes = 1u << 20;
  int maxConnections = 64;
  int idleTimeoutMs = 15000;
  size_t maxRecordedRequests = 10000;
};

class BrokerageLedger;
class BrokerageFuturesLedger;
class BrokerageForeignLedger;

class BrokerageServer {
 public:
  BrokerageServer();
  explicit BrokerageServer(BrokerageConfig config);
  ~BrokerageServer();  // stops
  BrokerageServer(const BrokerageServer&) = delete;
  BrokerageServer& operator=(const BrokerageServer&) = delete;

  // Loads the keys and starts listening on a free port of 127.0.0.1 (port 0), or on the given
  // port. False when the keys cannot be read or nothing can be bound.
  bool Start(int port = 0);
  // Stops listening, wakes delayed answers and joins the server thread. Idempotent.
  void Stop();
  bool IsRunning() const;

  int Port() const;
  std::string BaseUrl() const;                   // "http://127.0.0.1:PORT"
  std::string ServerUrl(const std::string& server) const;  // BaseUrl() + "/" + server + "/"

  // Accounts the password and account checks run against (replaces one with the same u0).
  void AddAccount(const BrokerageAccount& account);
  // The name of the trade session's cookie ("TSSession" + the port).
  std::string SessionCookieName() const;
  // The names of the pages the double answers on its own (the built-in page table).
  std::vector<std::string> PageNames() const;
  void ClearAccounts();
  // The accounts' message channel (none: the state page names none).
  void SetMessageChannel(const BrokerageMessageChannel& channel);
  // The account of that u0 as the double keeps it now; nullopt when there is none.
  std::optional<BrokerageAccount> Account(const std::string& u0) const;

  void SetConfig(const BrokerageConfig& config);  // keysFile is read by Start only
  BrokerageConfig GetConfig() const;

  // Fault switches: for every page, or for one page name (without ".aspx").
  void SetFault(BrokerageFault fault);
  void SetPageFault(const std::string& page, BrokerageFault fault);
  void ClearFaults();

  // Page answers: a fixed /Result text, or a script that sees the checked request. A script or
  // answer for page "" applies to every page that has none of its own.
  void SetPageAnswer(const std::string& page, const std::string& resultXml);
  void SetPageScript(const std::string& page, BrokeragePageScript script);
  void ClearPageAnswers();

  // The double's clock for token checks, server times and answer keys: seconds since 1970
  // (UTC), shown in local time as the client's clock is. Default: the system clock.
  void SetClock(std::function<long long()> nowSeconds);
  // Tests: an attempt waits for its turn on this (ms; false ends the attempt) rather than parked
  // by the listener, and the turns keep this clock (ms; default: the steady clock), which such a
  // waiter moves on.
  void SetGuessWaiter(std::function<bool(int ms)> wait);
  void SetGuessClock(std::function<long long()> nowMs);

  // The books the stock-account pages answer from (accounts, stocks, orders, fills, holdings):
  // tests set them up and script the market's fills through it.
  BrokerageLedger& Ledger();
  // The futures and options books (in memory, or in ledgerFile + "-futures").
  BrokerageFuturesLedger& FuturesLedger();
  // The foreign-market books (in memory, or in ledgerFile + "-foreign").
  BrokerageForeignLedger& ForeignLedger();

  // Connections accepted since Start, and those still open (their thread has not ended).
  int Connections() const;
  int OpenConnections() const;

  // Requests received so far (the last maxRecordedRequests), oldest first.
  std::vector<BrokerageRequest> Requests() const;
  std::optional<BrokerageRequest> LastRequest() const;
  void ClearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
