// The login server, simulated: HTTP/1.1 on 127.0.0.1 over the user store (LoginStore), for tests,
// the demo and the sim-peers program. Pages (POST, form-encoded bodies, answers in XML):
//   <prefix>/login    user, pwd, mac, ver, extra -> /Result/Data Code=0 with the login result
//                     (the user's items, extra values, user information, rights, server group,
//                     quote hosts, user configuration, a fresh session key and a fresh push key,
//                     HalpKey, whose predecessor stops working), or Code=N:
//                     1 unknown user or wrong password, 2 locked account, 4 expired password,
//                     10 a wrong password of a name whose attempts now wait, or an attempt
//                     whose turn is too far off, unchecked (Msg "too many attempts, try again
//                     in N s": what the next attempt waits),
//                     17 this version of the program is no longer served (Msg: the server's
//                     message; while SetForcedUpgrade holds one).
//   <prefix>/logout   ends the session named by the X-Vorn-Session header.
//   <prefix>/notify   wait=ms (at most 30000; -1: no time limit): the session's pending notices,
//                     held open until one comes, the wait ends, a newer poll of the session comes
//                     (the older one answers empty) or the caller hangs up (the notices stay for
//                     the next poll): /Notify/N with Type, Code, Cmd and Text. An unknown
//                     session answers 403; a server going down cuts the poll with 503.
//   <prefix>/group    mode=default | current=ID: moves the session to the default or the next
//                     server group and answers its hosts.
//   <prefix>/passwd   old, new: changes the session user's password; without a session, user,
//                     old, new: changes the password of a user who proves the old one (the road
//                     of an expired password). Code 0, 1 user or old password wrong, 2 locked,
//                     6 new password refused, 10 too many attempts (as the login).
//   <prefix>/update   the update list (/Update/Item Name/Entry Name, Version, Url, Desc).
//   <prefix>/notice   (GET) the server's notice page, while it has one (404 otherwise). A login
//                     answer then names it: extra values "Notice" (the page's address) and
//                     "NoticeCookie" (which notice it is: a changed page has another).
// The order-routing report service (ReportService) answers under "/TDS/"; the demo user's login
// answer names it (Drix element: branch, title, Server "127.0.0.1:PORT\TDS" and Key, the login's
// report ticket; no message channels).
// The prefix is "/vornsvr". Passwords and session keys never appear in the log or in URLs; the
// store keeps salted hashes only. Every text of an answer goes through the XML writer.
// Guessing is slowed, never turned into a lock-out (see GuessPace): the attempts for one name
// (logins and password changes) are checked one after another, and after maxUserFailures wrong
// passwords of the name each check comes no earlier than the one before it plus a wait,
// firstGuessWaitMs doubling with every further failure up to maxGuessWaitMs, however many
// connections ask; the right password is let in at its turn. An attempt waiting for its turn is
// parked by the listener (it holds no thread, and gives its slot up before a client that is
// being served does); one whose turn lies further than two of the longest waits is answered at
// once, unchecked, with code 10 and the seconds to its turn. A name's failures are forgotten once
// none came for failureWindowSeconds. A client address cannot tell users apart (every local
// client is 127.0.0.1), so after maxClientFailures wrong passwords from one address its attempts
// are only slowed (each waits clientSlowMs before its turn, and is still checked). Passwords are
// hashed outside the server's lock, and a name the store does not know costs the same hashing
// work as a known one.
// A session ended by the server (a later login, a forced logout) is freed at once; only the
// notice telling its client why is kept until that client polls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

namespace sim {

class LoginStore;
class ReportService;

enum class LoginFault {
  None,
  WrongPassword,  // every password is refused (code 1)
  Locked,         // every account answers locked (code 2)
  Expired,        // every password answers expired (code 4)
  Down,           // the listener refuses connections
  Slow,           // every answer waits the configured delay first
};

// A notice for a session: the notification type the client library posts (1 another login or a
// forced logout, 2 changed rights, 3 a system command, 4 new configuration, 5 new version,
// 6 new system message), a code, and for type 3 the command and its text.
struct LoginNotice {
  int type = 0;
  int code = 0;
  int command = 0;
  std::string text;
};

struct LoginUpdateEntry {
  std::string name, version, url, description;
};
struct LoginUpdateItem {
  std::string name;
  std::vector<LoginUpdateEntry> entries;
};

struct LoginServerConfig {
  std::string storeFile;   // the SQLite store; empty keeps it in memory
  std::string configXml;   // the demo user's configuration document (text)
  bool seedDemo = true;    // seed the demo user and groups when missing
  std::string demoPassword = "demo1234";
  int slowMs = 2000;       // delay of the Slow fault
  int hashIterations = 10000;
  bool reportService = true;  // the report service under "/TDS/"; the demo user's login names it
  int reportKind = 0;         // the kind of that service the login names (0: no account reports)
  std::string noticeHtml;     // the notice page (UTF-8 HTML); empty: no notice
  // The HTML server's pages: a folder whose files are served under "/" (a path without an
  // extension names its ".html" file). When set, the login answer names this server as the
  // HTML server ("127.0.0.1:PORT"). Empty: no pages, and the stored HTML host stays.
  std::string webFolder;
  int maxUserFailures = 5;    // wrong passwords of one name within the window
  int maxClientFailures = 30; // wrong passwords from one client address within the window
  int clientSlowMs = 1000;    // the wait of each attempt from an address past maxClientFailures
  int firstGuessWaitMs = 250; // the wait once a name has maxUserFailures, and its cap
  int maxGuessWaitMs = 4000;
  int failureWindowSeconds = 60;
  // The server's monotonic clock in ms for the failure windows and the names' turns. Tests: an
  // attempt waits for its turn on `wait` (false: the server stops meanwhile) rather than parked
  // by the listener, and such a waiter moves the clock on. Empty: the steady clock, and parking.
  std::function<long long()> clockMs;
  std::function<bool(int ms)> wait;
  // Run on the store once it is open and seeded, before the server listens (a peer completing
  // the demo user's record); FALSE fails the start.
  std::function<bool(LoginStore&)> completeStore;
};

class LoginServer {
 public:
  explicit LoginServer(LoginServerConfig config = LoginServerConfig());
  ~LoginServer();
  LoginServer(const LoginServer&) = delete;
  LoginServer& operator=(const LoginServer&) = delete;

  // Opens the store (seeding the demo) and listens on 127.0.0.1:port (0: a free port).
  bool Start(int port = 0);
  void Stop();
  int Port() const;
  std::string Host() const;  // "127.0.0.1:PORT"

  LoginStore& Store();
  ReportService& Reports();

  void SetFault(LoginFault fault);
  // While message is not empty every login with the right password is refused with code 17 and
  // the message (the program's version must be updated first); "" serves every version again.
  void SetForcedUpgrade(const std::string& message);
  // Session actions on every session of a user: a forced logout (notice type 1, then the session
  // ends), a disconnect (the session ends without notice), a server-group change (the user moves
  // to the group; notice type 2), any other notice.
  void ForceLogout(const std::string& user);
  void Disconnect(const std::string& user);
  bool ChangeServerGroup(const std::string& user, const std::string& group);
  void Notify(const std::string& user, const LoginNotice& notice);
  // A version-update notice to every session (type 5) with the list the update page answers.
  void NotifyVersion(const std::vector<LoginUpdateItem>& items);
  void SetUpdateList(const std::vector<LoginUpdateItem>& items);
  // The notice page later logins name ("" none); its cookie is made from its text.
  void SetNotice(const std::string& html);
  std::string NoticeCookie() const;  // "" without a notice
  // The know-your-customer page (UTF-8 HTML) at "/vornsvr/kyc"; while one is set, every login
  // answer names it (extra value "KycUrl") so that the program shows it. "" takes it away.
  void SetKycPage(const std::string& html);
  // The user each request of the page named (its Morv-USER header, "" without one), oldest first.
  std::vector<std::string> KycRequestUsers() const;
  // The method and body of each request of the page ("POST" and its form, "GET" and ""), oldest
  // first.
  std::vector<std::pair<std::string, std::string>> KycRequestForms() const;

  // The user of a live session whose push key (the login answer's HalpKey, login item 4) is
  // key; "" when none.
  std::string UserOfQuoteKey(const std::string& key) const;
  // The user of a live session key (X-Vorn-Session); "" when none.
  std::string UserOfSession(const std::string& key) const;
  // The notices of ended sessions not polled yet (each such session is already freed).
  int EndedSessionsKept() const;
  // The notice polls the server holds open now.
  int HeldNoticePolls() const;
  // Text messages of the server to a user ("" every user), handed to the sink (the push channel).
  void SetMessageSink(std::function<void(const std::string& user, const std::string& text)> sink);
  void SendText(const std::string& user, const std::string& text);

  int Sessions(const std::string& user) const;  // live sessions of a user
  int Logins() const;                           // successful logins since Start
  int Connections() const;                      // connections accepted since Start
  // The server's log lines (never a password or a session key).
  std::vector<std::string> Log() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
