/*
 * Answers the POST pages under /TDS/ with small XML documents and keeps the accounts, report
 * blocks, tokens and waiting requests they work on in memory. Handle turns the ticket header into
 * a login user and passes the page name, the decoded form and that user to Impl::Serve, which does
 * the rest under one mutex. A client first checks its account code for a token, then asks for
 * blocks with that token, either at once or by a ready id it collects later. Setters and Put
 * methods fill the same state under the same mutex, and SeedDemo builds a demo set through them.
 */
#include "sim/login/ReportService.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <sstream>

#include "sim/brokerage/BrokerageHttp.h"
#include "sim/clock/SimCalendar.h"
#include "sim/clock/SimWallClock.h"
#include "sim/login/HttpForm.h"
#include "sim/login/Pbkdf2.h"

namespace sim {

namespace {

// Bounds on what requests can make the service hold. Each limit has its own way out: the oldest
// log line or waiting request is dropped, the whole token map is emptied, and codes past the
// sixteenth of one request are ignored.
constexpr size_t kMaxLogLines = 1000;
constexpr size_t kMaxPending = 256;
constexpr size_t kMaxTokens = 1024;
constexpr size_t kMaxCodes = 16;

// Gives two hex digits a byte, so 16 bytes become 32 characters. An empty text means the random
// source failed; the token and ready id paths turn that into status 12.
std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) return std::string();
  return HexText(raw.data(), raw.size());
}

// The salt goes in as its hex text, not as the bytes it spells, so a stored salt must be passed
// back exactly as it was written. The result is 64 hex digits, or empty when the derivation
// refuses its input, which Check counts as no match.
std::string Pbkdf2(const std::string& code, const std::string& salt, int iterations) {
  unsigned char out[32];
  if (!sim::Pbkdf2HmacSha256(code.data(), code.size(), salt.data(), salt.size(), iterations, out, sizeof out))
    return std::string();
  return HexText(out, sizeof out);
}

// Written without indentation or an XML declaration, so the body is the bare root element.
HttpResponse XmlAnswer(const pugi::xml_document& doc) {
  HttpResponse r;
  r.headers.push_back({"Content-Type", "text/xml"});
  std::ostringstream os;
  doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
  r.body = os.str();
  return r;
}

HttpResponse StatusAnswer(int status) {
  pugi::xml_document doc;
  doc.append_child("Result").append_attribute("Status") = status;
  return XmlAnswer(doc);
}

// Empty pieces are skipped: "F031,,F040," gives F031 and F040. After a trailing comma start equals
// the text's size, which substr still accepts, and the empty rest ends the loop.
std::vector<std::string> SplitCodes(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size() && out.size() < kMaxCodes) {
    size_t comma = text.find(',', start);
    std::string code = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!code.empty()) out.push_back(code);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Fixed-width text field of a record.
void Field(std::string& rec, const std::string& text, size_t width) {
  // Text that is too long is cut and short text padded, so the fields after it keep their offsets
  // whatever is passed.
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  rec += f;
}

// Right-aligned fixed-width field.
void Right(std::string& rec, const std::string& text, size_t width) {
  // Cutting first keeps the subtraction below from wrapping: "508.13" in 14 gets 8 spaces, and a
  // text of 14 or more gets none.
  std::string f = text.substr(0, width);
  rec += std::string(width - f.size(), ' ') + f;
}

}  // namespace

// The state and the page logic. Serve takes mu itself; the other methods that touch the state take
// no lock and expect the caller to hold it, because std::mutex can't be locked twice by one
// thread.
struct ReportService::Impl {
  // Salt, hash and round count belong together: the count is kept with each account so that a
  // later change of the service's setting doesn't make older hashes unverifiable.
  struct Account {
    std::string salt, hash;
    int iterations = 1000;
    bool locked = false;
    std::string owner;  // the login user the account is of
    std::string loginUser;
  };
  // A tdfasync request waiting to be collected. It holds the codes asked for, not the blocks.
  struct Pending {
    std::string id, account;
    std::vector<std::string> codes;
  };
  // Wrong codes of one account; since is the steady-clock time in milliseconds of the first one in
  // the window.
  struct Failures {
    int count = 0;
    long long since = 0;
  };

  mutable std::mutex mu;
  std::function<int()> today;  // the market's day; the wall clock's when unset
  int iterations = 1000;
  std::string branch = "9A95", title = "SimSec";
  std::map<std::string, Account> accounts;
  std::map<std::string, std::map<std::string, ReportBlock>> blocks;  // account -> code -> block
  std::map<std::string, std::string> tokens;                          // token -> account
  std::deque<Pending> pending;
  std::set<std::string> registered;
  std::deque<std::string> log;
  // Gets the account and the ready id. It's called with mu held, so it must not call back into a
  // method of the service that locks.
  std::function<void(const std::string&, const std::string&)> readySink;
  ReportService::PushChannel pushChannel;
  std::vector<ReportService::PushChannel> kindChannels;
  // Turns a ticket into the login user's name; an empty name stands for no live login.
  std::function<std::string(const std::string&)> ticketCheck;
  std::map<std::string, Failures> codeFailures;  // by account
  int maxCodeFailures = 5, codeWindowSeconds = 300;

  // The steady clock, so setting the system time neither shortens nor stretches a hold.
  static long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // Whether wrong codes hold the account back now (an old window is forgotten).
  bool CodesHeld(const std::string& account) {
    // The window is counted from the first wrong code and doesn't slide. With 5 failures in 300
    // seconds, the fifth wrong code still answers 7, a sixth try is held, and 300 seconds after
    // the first one the count starts afresh.
    auto it = codeFailures.find(account);
    if (it == codeFailures.end()) return false;
    if (NowMs() - it->second.since >= codeWindowSeconds * 1000LL) {
      codeFailures.erase(it);
      return false;
    }
    return it->second.count >= maxCodeFailures;
  }
  // A checked code's verdict: a wrong one counts, a right one forgets the account's failures.
  int Counted(const std::string& account, int status) {
    // Status 10 changes nothing, as no code was compared. Status 8 from Check means a right code
    // on a locked account, so it clears the count as 6 does. Callers skip this while the account
    // is held, so tries made then don't add to the count.
    if (status == 7) {
      Failures& f = codeFailures[account];
      if (f.count == 0) f.since = NowMs();
      ++f.count;
    } else if (status == 6 || status == 8) {
      codeFailures.erase(account);
    }
    return status;
  }
  // The empty user is turned down first, since it would otherwise match an account stored with an
  // empty owner.
  bool Owns(const std::string& user, const std::string& account) const {
    auto it = accounts.find(account);
    return !user.empty() && it != accounts.end() && it->second.owner == user;
  }

  void Log(const std::string& line) {
    log.push_back(line);
    if (log.size() > kMaxLogLines) log.pop_front();
  }

  // 6 matches, 7 wrong code, 8 locked, 10 unknown account or branch.
  int Check(const std::string& br, const std::string& account, const std::string& code) const {
    // The code is compared before the lock flag is looked at, so a wrong code on a locked account
    // gives 7, not 8.
    auto it = accounts.find(account);
    if (br != branch || it == accounts.end()) return 10;
    std::string got = Pbkdf2(code, it->second.salt, it->second.iterations);
    const std::string& want = it->second.hash;
    // CRYPTO_memcmp needs equal lengths, hence the size test before it; its time doesn't depend on
    // where the texts differ.
    if (got.empty() || got.size() != want.size() || CRYPTO_memcmp(got.data(), want.data(), got.size()) != 0) return 7;
    return it->second.locked ? 8 : 6;
  }

  // A token opens only the account it was issued for. It says nothing about the login user, so the
  // pages test Owns as well.
  bool Authorised(const std::string& token, const std::string& account) const {
    auto it = tokens.find(token);
    return !token.empty() && it != tokens.end() && it->second == account;
  }

  // The day as a yyyymmdd number. For use with mu held; ReportService::Today is the locking way
  // in. A function set by SetToday also runs under the lock.
  int Today() const {
    if (today) return today();
    int32_t date = 0, seconds = 0;
    SimDateTimeOfMs(SimWallNowMs(), &date, &seconds);
    return date;
  }

  // Adds a Block element for each code the account has, in the order asked. Unknown codes are left
  // out without an error, so the client must match blocks by their Code, not by position.
  void AppendBlocks(pugi::xml_node result, const std::string& account, const std::vector<std::string>& codes) const {
    auto acc = blocks.find(account);
    if (acc == blocks.end()) return;
    for (const std::string& code : codes) {
      auto b = acc->second.find(code);
      if (b == acc->second.end()) continue;
      pugi::xml_node n = result.append_child("Block");
      n.append_attribute("Code") = b->second.code.c_str();
      // A block stored with date 0 carries the day of the answer, so it never goes stale.
      n.append_attribute("Date") = b->second.date != 0 ? b->second.date : Today();
      // Header and records travel as hex, which keeps their padding and any byte value intact in
      // an attribute; a 30-byte header takes 60 characters.
      n.append_attribute("Header") = HexText(b->second.header.data(), b->second.header.size()).c_str();
      n.append_attribute("RecordSize") = b->second.recordSize;
      // The test avoids a division by zero for blocks that are only a header. Four records of 120
      // bytes are 480 bytes and give a Count of 4.
      int count = b->second.recordSize > 0 ? static_cast<int>(b->second.records.size()) / b->second.recordSize : 0;
      n.append_attribute("Count") = count;
      n.append_attribute("Records") = HexText(b->second.records.data(), b->second.records.size()).c_str();
    }
  }

  // Runs one page from start to end under mu, so checking a code, counting it and issuing the
  // token are one step to other threads. The form isn't const because reading a missing field
  // through [] adds it as an empty text.
  HttpResponse Serve(const std::string& page, std::map<std::string, std::string>& f, const std::string& user) {
    std::lock_guard<std::mutex> lock(mu);
    // The reference stays good while later reads add fields to the form, as inserting into a
    // std::map moves no element.
    const std::string& account = f["account"];
    // A request of no live login is no request of a user's.
    if (user.empty() && page != "verify") {
      Log(page + " refused (no login)");
      return StatusAnswer(9);
    }
    const bool owned = Owns(user, account);
    if (page == "verify") {
      // The order matters. An account of another user answers 10 just like an unknown one, and its
      // failure count isn't touched, so one login can't hold back another's account. A held
      // account answers 8 before any hashing.
      int status = user.empty() ? 9 : !owned ? 10 : CodesHeld(account) ? 8 : Counted(account, Check(f["branch"], account, f["code"]));
      Log("verify " + account + " " + std::to_string(status));
      pugi::xml_document doc;
      pugi::xml_node r = doc.append_child("Result");
      r.append_attribute("Status") = status;
      r.append_attribute("Account") = account.c_str();
      if (status == 6) {
        std::string token = RandomHex(16);
        if (token.empty()) return StatusAnswer(12);
        if (tokens.size() >= kMaxTokens) tokens.clear();
        tokens[token] = account;
        // Status 6 means Check found the account, so [] adds none here.
        accounts[account].loginUser = user;
        r.append_attribute("Token") = token.c_str();
      }
      return XmlAnswer(doc);
    }
    if (page == "passwd") {
      // The old code goes through the same count as verify, so wrong tries on both pages add up to
      // one limit.
      int status = !owned ? 10 : CodesHeld(account) ? 8 : Counted(account, Check(f["branch"], account, f["old"]));
      const std::string& fresh = f["new"];
      // The new code must be 1 to 10 bytes long. It's judged only after the old one matched, so 12
      // here implies a right old code on an unlocked account.
      if (status == 6 && (fresh.empty() || fresh.size() > 10)) status = 12;
      if (status == 6) {
        // The new hash takes the service's present round count, so an account moves to a changed
        // setting when its code changes.
        Account& a = accounts[account];
        a.salt = RandomHex(16);
        a.iterations = iterations;
        a.hash = Pbkdf2(fresh, a.salt, a.iterations);
        // A changed code ends every report login of the account.
        for (auto it = tokens.begin(); it != tokens.end();) it = it->second == account ? tokens.erase(it) : std::next(it);
      }
      Log("passwd " + account + " " + std::to_string(status));
      return StatusAnswer(status);
    }
    if (page == "tdf" || page == "tdfasync") {
      // Ownership is tested again beside the token, so a token presented under another login is
      // refused.
      if (!owned || !Authorised(f["token"], account)) {
        Log(page + " refused " + account);
        return StatusAnswer(9);
      }
      std::vector<std::string> codes = SplitCodes(f["codes"]);
      pugi::xml_document doc;
      pugi::xml_node r = doc.append_child("Result");
      if (page == "tdf") {
        r.append_attribute("Status") = 6;
        AppendBlocks(r, account, codes);
      } else {
        std::string id = RandomHex(8);
        if (id.empty()) return StatusAnswer(12);
        // A request dropped here is simply unknown to tdfready later, which answers 9.
        if (pending.size() >= kMaxPending) pending.pop_front();
        // Stored before the sink is told, so that the id it passes on can already be collected
        // once the lock is free.
        pending.push_back({id, account, codes});
        if (readySink) readySink(account, id);
        r.append_attribute("Status") = 0;
        r.append_attribute("Ready") = id.c_str();
      }
      Log(page + " " + account + " " + f["codes"]);
      return XmlAnswer(doc);
    }
    // Collecting needs the ready id and a login that owns the account, but no token or account
    // field.
    if (page == "tdfready") {
      for (auto it = pending.begin(); it != pending.end(); ++it) {
        // Someone else's id is passed over like an unknown one, and both end in status 9.
        if (it->id != f["ready"] || !Owns(user, it->account)) continue;
        pugi::xml_document doc;
        pugi::xml_node r = doc.append_child("Result");
        r.append_attribute("Status") = 0;
        // The blocks are read now, so one replaced since the request shows its newer content.
        AppendBlocks(r, it->account, it->codes);
        // An id is good for one answer; asking again gives 9. The erase comes after the last use
        // of it, and the return follows at once because the loop's iterator is no longer valid.
        pending.erase(it);
        return XmlAnswer(doc);
      }
      return StatusAnswer(9);
    }
    if (page == "openpage") return StatusAnswer(owned && Authorised(f["token"], account) ? 6 : 9);
    if (page == "salesauth") {
      if (f["branch"] != branch) return StatusAnswer(10);
      pugi::xml_document doc;
      pugi::xml_node r = doc.append_child("Result");
      r.append_attribute("Status") = 6;
      // Lists the login's own accounts in id order. The user can't be empty here, as only verify
      // gets past the first test without a login.
      for (const auto& [id, a] : accounts)
        if (a.owner == user) r.append_child("Account").append_attribute("ID") = id.c_str();
      return XmlAnswer(doc);
    }
    if (page == "uniqueaid") {
      if (!owned) return StatusAnswer(10);
      // Any flag other than "1", a missing one too, removes the registration; repeating either
      // request changes nothing.
      if (f["flag"] == "1") registered.insert(account);
      else registered.erase(account);
      return StatusAnswer(6);
    }
    HttpResponse r;
    r.status = 404;
    r.reason = "Not Found";
    return r;
  }
};

ReportService::ReportService() : impl_(new Impl) {}
ReportService::~ReportService() = default;

void ReportService::SetPushChannel(const PushChannel& channel) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->pushChannel = channel;
}

ReportService::PushChannel ReportService::GetPushChannel() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->pushChannel;
}

void ReportService::SetKindChannels(const std::vector<PushChannel>& channels) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->kindChannels = channels;
}

std::vector<ReportService::PushChannel> ReportService::GetKindChannels() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->kindChannels;
}

// Replaces the earlier sink; an empty function turns the notice off, and ready ids are still
// handed out.
void ReportService::SetReadySink(std::function<void(const std::string&, const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->readySink = std::move(sink);
}

void ReportService::SetTicketCheck(std::function<std::string(const std::string&)> check) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->ticketCheck = std::move(check);
}

// Values below 1 become 1. A limit of zero would otherwise hold an account with any recorded
// failure, and a window of zero would forget failures at once.
void ReportService::SetCodeLimits(int maxFailures, int windowSeconds) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->maxCodeFailures = maxFailures > 0 ? maxFailures : 1;
  impl_->codeWindowSeconds = windowSeconds > 0 ? windowSeconds : 1;
}

// Affects only codes set afterwards, so it belongs before PutAccount or SeedDemo if they are to
// use it. Zero or less falls back to 1000.
void ReportService::SetHashIterations(int iterations) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->iterations = iterations > 0 ? iterations : 1000;
}

void ReportService::SetBranch(const std::string& id, const std::string& title) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->branch = id;
  impl_->title = title;
}

// An empty function brings back the simulated wall clock's day.
void ReportService::SetToday(std::function<int()> today) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->today = std::move(today);
}

int ReportService::Today() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->Today();
}

const std::string& ReportService::BranchID() const { return impl_->branch; }
const std::string& ReportService::Title() const { return impl_->title; }

bool ReportService::Entitled(const std::string& user, const std::string& account) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->accounts.find(account);
  return !user.empty() && it != impl_->accounts.end() && it->second.owner == user;
}

// Adds the account or overwrites its code, lock flag and owner. The code itself isn't kept, only
// its salted hash.
void ReportService::PutAccount(const std::string& account, const std::string& code, bool locked,
                               const std::string& owner) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  Impl::Account& a = impl_->accounts[account];
  a.owner = owner;
  a.salt = RandomHex(16);
  a.iterations = impl_->iterations;
  a.hash = Pbkdf2(code, a.salt, a.iterations);
  a.locked = locked;
}

// A block replaces the account's earlier one of the same code. The account needn't have been added
// yet, since blocks are kept in a map of their own.
void ReportService::PutBlock(const std::string& account, const ReportBlock& block) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->blocks[account][block.code] = block;
}

// Takes no lock of its own: Today, PutAccount and PutBlock each lock, and holding mu around them
// would deadlock.
void ReportService::SeedDemo() {
  // The day's blocks take the day they are asked on; what was opened before it, the trading
  // days before the market's day: back[1] the last one, back[3] three trading days back.
  const int day = Today();
  int back[4] = {day, 0, 0, 0};
  // Each step starts from the day found before it. The dates go through day numbers because a
  // yyyymmdd number can't be stepped across a month's end.
  for (int i = 1; i < 4; ++i) back[i] = SimDateFromDays(SimPrevTradingDay(SimDaysFromDate(back[i - 1])));
  const std::string b1 = std::to_string(back[1]), b2 = std::to_string(back[2]), b3 = std::to_string(back[3]);
  PutAccount("0000001", "1234");
  PutAccount("0000002", "5678");
  // Credit figures (header only) and a position list of two lines.
  for (const char* code : {"F031", "F040"}) {
    ReportBlock b;
    b.code = code;
    b.date = 0;
    Field(b.header, "0000001", 10);
    Field(b.header, "TWD 500000", 20);
    PutBlock("0000001", b);
  }
  ReportBlock p;
  p.code = "P001";
  p.date = 0;
  Field(p.header, "0000001", 10);
  p.recordSize = 24;
  for (const char* line : {"2330    B     1000", "2317    S     2000"}) Field(p.records, line, 24);
  PutBlock("0000001", p);
  // The credit positions (F023): a financed purchase and a short sale, one 64-byte line each:
  // symbol 6, kind 1 (5 financed, 6 short), shares 10, date 8, first amount 14 (the financed
  // amount, or the short sale's deposit), second amount 14 (the short sale's collateral), the
  // ratio at the day's close 8, padding 3.
  ReportBlock c;
  c.code = "F023";
  c.date = 0;
  Field(c.header, "0000001", 10);
  c.recordSize = 64;
  // Each line comes to 6 + 1 + 10 + 8 + 14 + 14 + 8 = 61 characters, and Field adds the 3 of
  // padding. Only the date is put in at run time and it must be eight digits, or the amounts
  // behind it shift.
  for (const std::string& line : {"2330  " "5" "      1000" + b3 + "00000000360000" "00000000000000" "  225.00",
                                  "2317  " "6" "      2000" + b2 + "00000000200000" "00000000180000" "  190.00"})
    Field(c.records, line, 64);
  PutBlock("0000001", c);
  // The holdings (F011): symbol 6, then for cash, agent and certificate positions the previous,
  // bought, sold, remaining and usable shares (10 each), padding 4; the last line has no symbol.
  // Today's columns are the day the simulated books trade for the account (its fills on the
  // report channel): 2,000 of 2330 bought on margin and 1,000 of them sold, 3,000 of 2317 sold
  // short and 1,000 of 2303 bought for cash; the previous columns hold the credit positions of
  // F023 (1,000 of 2330 financed, 2,000 of 2317 short).
  ReportBlock s;
  s.code = "F011";
  s.date = 0;
  Field(s.header, "0000001", 10);
  s.recordSize = 160;
  // The columns must add up in each group of five: 1,000 + 2,000 bought - 1,000 sold leaves 2,000
  // of 2330 on margin. For the short position selling adds instead: 2,000 + 3,000 sold gives 5,000
  // of 2317.
  const long long holdings[][15] = {{3000, 0, 0, 3000, 3000, 1000, 2000, 1000, 2000, 2000, 0, 0, 0, 0, 0},
                                    {5000, 0, 0, 5000, 5000, 0, 0, 0, 0, 0, 2000, 0, 3000, 5000, 5000},
                                    {0, 1000, 0, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                    {1000, 0, 0, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const char* symbols[] = {"2330", "2317", "2303", ""};
  for (size_t i = 0; i < 4; ++i) {
    std::string line = symbols[i];
    line.resize(6, ' ');
    for (long long q : holdings[i]) {
      std::string n = std::to_string(q);
      // Needs numbers of at most 10 digits; a longer one would wrap the unsigned subtraction.
      line += std::string(10 - n.size(), ' ') + n;
    }
    Field(s.records, line, 160);
  }
  PutBlock("0000001", s);
  // The futures figures (Q011): one record of eight numbers of 14 characters (equity, balance,
  // holding and initial margin, the maintenance ratio and risk index in percent, available
  // margin, floating profit).
  {
    ReportBlock q;
    q.code = "Q011";
    q.date = 0;
    Field(q.header, "0000001", 10);
    Field(q.header, "TWD 1250000", 20);
    for (const char* f : {"1250000", "1180000", "246000", "318000", "508.13", "392.50", "932000", "70000"}) Right(q.records, f, 14);
    // Eight fields of 14 make 112 bytes. Taking the size from the text keeps Count at 1 if a
    // figure is added.
    q.recordSize = static_cast<int>(q.records.size());
    PutBlock("0000001", q);
  }
  // The futures positions: records of 120 bytes (leg, kind, side, contract 16, date 8, order
  // number 8, fill number 8, price 12, lots 8, profit 12, initial margin 14, holding margin 14,
  // balance 14, padding 3). Open positions summed (Q030): two near-month lots bought, one
  // next-month lot sold, and a calendar spread (kind 3) of both months; open positions by
  // fill (Q050); offset positions (Q020): the offsetting fill, then the fill it closed.
  struct Leg {
    char leg, kind, side;
    const char* symbol;
    int date;
    const char* order;
    int fill;
    const char* price;
    int lots, profit;
    const char* initial;
    const char* holding;
    const char* balance;
  };
  // Builds and stores one block from its legs. The fields of a leg fill 117 bytes and the last
  // Field pads them to 120. A date or fill number of 0 is written as the digit 0, while an empty
  // order number becomes eight spaces.
  auto positions = [&](const char* code, std::initializer_list<Leg> legs) {
    ReportBlock b;
    b.code = code;
    b.date = 0;
    Field(b.header, "0000001", 10);
    b.recordSize = 120;
    for (const Leg& l : legs) {
      std::string r(1, l.leg);
      r += l.kind;
      r += l.side;
      Field(r, l.symbol, 16);
      Right(r, std::to_string(l.date), 8);
      Field(r, l.order, 8);
      Right(r, std::to_string(l.fill), 8);
      Right(r, l.price, 12);
      Right(r, std::to_string(l.lots), 8);
      Right(r, std::to_string(l.profit), 12);
      Right(r, l.initial, 14);
      Right(r, l.holding, 14);
      Right(r, l.balance, 14);
      Field(b.records, r, 120);
    }
    PutBlock("0000001", b);
  };
  positions("Q030", {{'1', '1', 'B', "FITX*1.TF", 0, "", 0, "27960.00", 2, 12000, "644000", "494000", "-12000"},
                     {'1', '1', 'S', "FITX*2.TF", 0, "", 0, "28100.00", 1, -4000, "322000", "247000", "4000"},
                     {'1', '3', 'B', "FITX*1.TF", 0, "", 0, "27930.00", 1, 8000, "53000", "40000", "-8000"},
                     {'2', '3', 'S', "FITX*2.TF", 0, "", 0, "28010.00", 1, -3000, "0", "0", "3000"}});
  // The single fills agree with the sums in Q030: lots bought at 27950 and 27970 average 27960,
  // and their profits of 8,000 and 4,000 make the 12,000 shown there.
  positions("Q050", {{'1', '1', 'B', "FITX*1.TF", back[2], "F0021", 1201, "27950.00", 1, 8000, "322000", "247000", "-8000"},
                     {'1', '1', 'B', "FITX*1.TF", back[1], "F0034", 1388, "27970.00", 1, 4000, "322000", "247000", "-4000"},
                     {'1', '1', 'S', "FITX*2.TF", back[1], "F0035", 1391, "28100.00", 1, -4000, "322000", "247000", "4000"},
                     {'1', '3', 'B', "FITX*1.TF", day, "F0040", 1502, "27930.00", 1, 8000, "53000", "40000", "-8000"},
                     {'2', '3', 'S', "FITX*2.TF", day, "F0040", 1503, "28010.00", 1, -3000, "0", "0", "3000"}});
  // In each pair leg 1 is the earlier fill, with profit 0, and leg 2 the later one, which carries
  // the result: bought at 27850 and sold at 27990 is 140 points, and 28,000 at 200 a point. The
  // second pair loses 60 points, so -12,000.
  positions("Q020", {{'1', '1', 'B', "FITX*1.TF", back[3], "F0011", 1102, "27850.00", 1, 0, "0", "0", "0"},
                     {'2', '1', 'S', "FITX*1.TF", day, "F0038", 1477, "27990.00", 1, 28000, "0", "0", "0"},
                     {'1', '1', 'S', "FITX*2.TF", back[2], "F0019", 1180, "28050.00", 1, 0, "0", "0", "0"},
                     {'2', '1', 'B', "FITX*2.TF", back[1], "F0030", 1350, "28110.00", 1, -12000, "0", "0", "0"}});
  // The transaction statement (Q040): the page body as one text record.
  ReportBlock t;
  t.code = "Q040";
  t.date = 0;
  Field(t.header, "0000001", 10);
  // Adding 100 and dropping the first digit gives two-digit months and days: for 20240305, 3
  // becomes 103 and then "03". Unlike the block's date, this text keeps the day of seeding.
  t.records =
      "<body><h3>" + std::to_string(day / 10000) + "/" + std::to_string(day / 100 % 100 + 100).substr(1) + "/" +
      std::to_string(day % 100 + 100).substr(1) + "</h3><table><tr><th>Symbol</th><th>Side</th><th>Shares</th><th>Price</th><th>Amount</th></tr>"
      "<tr><td>2330</td><td>B</td><td>1,000</td><td>1,365.00</td><td>1,365,000</td></tr>"
      "<tr><td>2317</td><td>S</td><td>2,000</td><td>205.50</td><td>411,000</td></tr></table></body>\n";
  // The whole text is one record, so Count is 1 whatever its length.
  t.recordSize = static_cast<int>(t.records.size());
  PutBlock("0000001", t);
}

// Anything but a POST under /TDS/ is a 404 before the form is decoded. A query string is cut off
// and otherwise ignored; the fields come from the body alone.
HttpResponse ReportService::Handle(const HttpRequest& req) {
  std::string path = req.target.substr(0, req.target.find('?'));
  if (req.method != "POST" || path.rfind("/TDS/", 0) != 0) {
    HttpResponse r;
    r.status = 404;
    r.reason = "Not Found";
    return r;
  }
  auto form = DecodeForm(req.body);
  // The check is copied under the lock but called outside it, so it may take its time or call the
  // service without blocking or deadlocking other requests.
  std::function<std::string(const std::string&)> check;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    check = impl_->ticketCheck;
  }
  const std::string* ticket = req.Header("X-Drix-Ticket");
  // With no check set, or a ticket that is missing, empty or over 256 bytes, the user stays empty
  // and Serve answers 9.
  const std::string user = check && ticket && !ticket->empty() && ticket->size() <= 256 ? check(*ticket) : std::string();
  // Drops the five characters of "/TDS/", so "/TDS/verify" is served as "verify".
  return impl_->Serve(path.substr(5), form, user);
}

// The ids still to be collected, oldest first.
std::vector<std::string> ReportService::PendingReady() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::vector<std::string> out;
  for (const auto& p : impl_->pending) out.push_back(p.id);
  return out;
}

std::set<std::string> ReportService::Registered() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->registered;
}

// A copy, oldest line first, so the caller can read it while requests go on adding lines.
std::vector<std::string> ReportService::Log() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return std::vector<std::string>(impl_->log.begin(), impl_->log.end());
}

}  // namespace sim
