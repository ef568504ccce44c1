// The brokerage's order-routing report service, simulated on the login server's listener under
// "/TDS/" (POST, form-encoded bodies, XML answers /Result with a Status attribute):
//   verify     title, branch, account, user, code -> Status 6 and a report token for the account,
//              7 wrong check code, 8 locked account (or held back by wrong codes), 10 unknown
//              account (or branch, or another user's account), 9 without a live login.
//   passwd     title, branch, account, old, new -> 6 changed, 7 old code wrong, 8 locked,
//              10 unknown account, 12 new code refused (empty or longer than 10).
//   tdf        token, account, codes ("A,B,..") -> Status 6 with one Block per known code (Code,
//              Date yyyymmdd, Header and Records in hex, RecordSize, Count); 9 without a valid
//              token for the account.
//   tdfasync   as tdf, answered Status 0 with Ready, a 16-character ready id; the blocks are
//              fetched with tdfready (ready) once the ready notice went out (to the ready sink,
//              the push channel of the account, as soon as the query is taken).
//   tdfready   ready -> the blocks of that query (Status 0), or 9 for an unknown ready id.
//   openpage   token, account, page -> 6, or 9.
//   salesauth  title, branch -> 6 with the user's accounts of the branch (Account ID), 10 unknown
//              branch.
//   uniqueaid  account, flag -> 6 (registered accounts are kept for the tests), 10 not the user's.
// Every request comes with the report ticket of a live login (X-Drix-Ticket; the login answer's
// Drix element names it as Key), and its account must be one of that login's user; without a
// ticket a request answers 9, for an account of another user 10 (as an unknown one). salesauth
// lists only the user's accounts of the branch. After maxCodeFailures wrong check codes of an
// account within codeFailureWindowSeconds, verify and passwd answer 8 unchecked until the window
// is over.
// Check codes are kept as salted PBKDF2 hashes; neither they nor tokens appear in the log.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct HttpRequest;
struct HttpResponse;

struct ReportBlock {
  std::string code;
  int date = 0;                // yyyymmdd; 0: the day the block is asked on
  std::string header;          // header bytes
  int recordSize = 0;
  std::string records;         // recordSize * count bytes
};

class ReportService {
 public:
  ReportService();
  ~ReportService();
  ReportService(const ReportService&) = delete;
  ReportService& operator=(const ReportService&) = delete;

  void SetHashIterations(int iterations);
  // The branch of the service: its id (4 characters) and title.
  void SetBranch(const std::string& id, const std::string& title);
  const std::string& BranchID() const;
  const std::string& Title() const;
  // Adds or replaces a report account with its check code (hashed with a fresh salt) and the
  // login user it belongs to.
  void PutAccount(const std::string& account, const std::string& code, bool locked = false,
                  const std::string& owner = "demo");
  // Whether the account is one of the login user's.
  bool Entitled(const std::string& user, const std::string& account) const;
  void PutBlock(const std::string& account, const ReportBlock& block);
  // The market's day (yyyymmdd) that the answers are of: the market's wall clock's date unless
  // set (tests pin it). Set it before the demo is seeded: the demo's dates count back from it.
  void SetToday(std::function<int()> today);
  int Today() const;
  // Seeds the demo branch "9A95" with the demo user's accounts 0000001 (code "1234") and 0000002
  // and blocks F031, F040, Q011 (futures figures), P001, F023 (credit positions), F011
  // (holdings), Q030, Q050 and Q020 (futures positions: summed, by fill, offset) and Q040
  // (the transaction statement page) of 0000001, each of the market's day, the positions opened
  // on the trading days before it.
  void SeedDemo();

  // Who holds a report ticket: its login user ("" for none). Without a check every request is
  // refused.
  void SetTicketCheck(std::function<std::string(const std::string& ticket)> check);
  void SetCodeLimits(int maxFailures, int windowSeconds);
  // Where the ready notices of asynchronous queries go: (report account, ready id).
  void SetReadySink(std::function<void(const std::string& account, const std::string& id)> sink);
  // The push channel that carries the ready notices, named in the login answer (empty name: none).
  struct PushChannel {
    std::string name, host;
    int port = 0;
  };
  void SetPushChannel(const PushChannel& channel);
  PushChannel GetPushChannel() const;
  // The channels the login names after that one, for the service's further kinds in order (the
  // second entry kind 2, the third kind 3 ...). Each carries every message of the accounts
  // subscribed on it. None unless set: the login names the one channel.
  void SetKindChannels(const std::vector<PushChannel>& channels);
  std::vector<PushChannel> GetKindChannels() const;

  // Serves a request whose path begins with "/TDS/".
  HttpResponse Handle(const HttpRequest& req);

  // For tests: the ready ids of asynchronous queries not fetched yet, in order; the accounts
  // registered through uniqueaid.
  std::vector<std::string> PendingReady() const;
  std::set<std::string> Registered() const;
  std::vector<std::string> Log() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
