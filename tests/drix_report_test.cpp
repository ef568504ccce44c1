/*
 * Drives the Drix client library against a simulated login server running in the same process,
 * over loopback sockets. The fixture starts the server, logs in with a hand-written HTTP request
 * to get a ticket, and connects the library with it. An asynchronous request returns a handle at
 * once; its outcome comes later as WM_DRIX_NOTIFY, with the notice kind in wParam and the handle
 * in lParam. RecordProc stores these pairs in Seen(), WaitFor pumps messages until the handle
 * turns up, and the test then fetches the answer's interface by handle and releases it. Seen() is
 * shared by the whole process, so SetUp empties it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportHelper.h"
#include "miratholm/trade/acctreports/OpenInterestData.h"
#include "platform/windows.h"
#include "sim/brokerage/BrokerageHttp.h"
#include "sim/clock/SimCalendar.h"
#include "sim/login/LoginServer.h"
#include "sim/login/LoginStore.h"
#include "sim/login/ReportService.h"

namespace {

// Entries stay until someone clears the list, so a notice that came before WaitFor was called is
// still found.
std::vector<std::pair<WPARAM, LPARAM>>& Seen() {
  static std::vector<std::pair<WPARAM, LPARAM>> seen;
  return seen;
}

// Runs inside DispatchMessage on the thread that pumps, the same one that reads Seen(), so the
// list needs no lock.
LRESULT CALLBACK RecordProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_DRIX_NOTIFY) Seen().push_back({w, l});
  return DefWindowProcA(h, msg, w, l);
}

HWND NotifyWindow() {
  // A window class can be registered under a name only once per process, while a new window is
  // made for each test; hence the static flag.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = RecordProc;
    wc.lpszClassName = "DrixTestWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  // A message-only window is never shown, and its posted messages wait until the creating thread
  // pumps them.
  return CreateWindowExA(0, "DrixTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Pumps messages until done() holds or the deadline passes (a hang guard, not a timing check).
bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 20000) {
  // The steady clock keeps the deadline in place when the system time is changed.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  for (;;) {
    // The queue is emptied before done() is asked, so the condition sees what the messages have
    // just recorded; the deadline comes last, so a condition met in the final round still counts
    // as success.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The notice kind announced for the handle, -1 when none came.
int WaitFor(unsigned long handle) {
  // Kind 0 announces a delivered answer, so "none yet" has to be a negative value and the end test
  // is kind >= 0.
  int kind = -1;
  PumpUntil([&] {
    // The list is searched from the start in each round. If a handle occurs twice, the later
    // notice wins.
    for (const auto& [w, l] : Seen())
      if (static_cast<unsigned long>(l) == handle) kind = static_cast<int>(w);
    return kind >= 0;
  });
  return kind;
}

// Copies no terminator: the record must be zeroed beforehand, and the N - 1 limit leaves the last
// byte zero. A field of 8 takes at most 7 characters, the rest is dropped without notice. Writing
// a shorter text over a longer one would leave the old tail.
template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

// Gives a test its own server, window and ticket, since gtest builds a new fixture object per
// test. The requests share one pattern: zero the record, fill it with Put, send, WaitFor, read,
// release.
class DrixReport : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    server_ = std::make_unique<sim::LoginServer>(config);
    // The reports are of the market's day: a Friday, pinned.
    server_->Reports().SetToday([] { return 20261218; });
    // A fatal failure from here on skips the test body, but gtest still runs TearDown.
    ASSERT_TRUE(server_->Start());
    wnd_ = NotifyWindow();
    Seen().clear();
    ASSERT_TRUE(DrixInit(nullptr, ".", "Drix", "Drix"));
    ASSERT_TRUE(DrixProxyInit(wnd_, 1, "TW", "Drix"));
    // Needs the server to be listening already, as Ticket dials its port directly and does not go
    // through the library.
    ticket_ = Ticket("demo", "demo1234");
    ASSERT_FALSE(ticket_.empty());
    ASSERT_TRUE(DrixConnect(server_->Host().c_str(), "TDS", ticket_.c_str()));
  }
  // The report ticket of a fresh login of the user (the login answer's Drix Key).
  std::string Ticket(const char* user, const char* password) {
    // The values go into the form without percent-encoding, so user and password may not contain
    // characters such as &, %, + or a space.
    const std::string form = std::string("user=") + user + "&pwd=" + password;
    // "Connection: close" matters to the reading loop below, which takes the end of the connection
    // for the end of the answer.
    const std::string request = "POST /vornsvr/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(form.size()) + "\r\n\r\n" + form;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(server_->Port()));
    std::string answer;
    // If any link of this chain fails, the answer stays empty and the caller gets an empty ticket.
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return; a SIGPIPE would end
    // the whole test process.
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      // Limits each recv to 30 seconds, so a server that neither answers nor closes cannot hang
      // the run.
      timeval tv{30, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      char buf[4096];
      for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
    }
    if (fd >= 0) close(fd);
    // Looks for the Key attribute behind the Drix tag; the leading space keeps longer names ending
    // in Key from matching. For <Drix Host="h" Key="ab12"/> at is 14, the value starts at 20, the
    // closing quote is at 24, and 24 - 14 - 6 gives the 4 characters ab12.
    const size_t drix = answer.find("<Drix "), at = drix == std::string::npos ? drix : answer.find(" Key=\"", drix);
    return at == std::string::npos ? std::string() : answer.substr(at + 6, answer.find('"', at + 6) - at - 6);
  }
  // Undoes SetUp backwards: the library stops before the server it talks to, and the window goes
  // last because the library sends its notices there. A test that stopped the server itself makes
  // this the second Stop().
  void TearDown() override {
    DrixProxyFini();
    DrixFini();
    server_->Stop();
    DestroyWindow(wnd_);
  }
  // Verifies an account; the status of the answer, or -(notice kind) - 100 without one.
  int Verify(const char* account, const char* code, const char* branch = "9A95") {
    DrixParamVerify p;
    std::memset(&p, 0, sizeof p);
    Put(p.szTitle, "SimSec");
    Put(p.szBranch, branch);
    Put(p.szAccount, account);
    Put(p.szUser, "demo");
    Put(p.szCode, code);
    unsigned long h = 0;
    // -1 means that the library turned the call down at once, so there is neither a handle nor a
    // notice.
    if (!DrixVerify(&p, &h)) return -1;
    int kind = WaitFor(h);
    IDrixVerify* v = nullptr;
    // The status is read only when the notice was 0 and a result exists. Otherwise kind 3 gives
    // -103, and no notice within the deadline (kind -1) gives -99.
    int status = kind == 0 && DrixGetInterfaceVerify(h, &v) && v->GetResult() ? v->GetResult()->nStatus : -100 - kind;
    // A status of 0 or more proves that v was set and has a result, so it can be dereferenced
    // here.
    if (status >= 0) {
      EXPECT_STREQ(v->GetResult()->szAccount, account);
    }
    // Comes after the last use of v, which is reached through the handle; the status has been
    // copied by then.
    EXPECT_TRUE(DrixRelease(h));
    return status;
  }
  // Serves the synchronous-style and the AsyncTDF query alike. Codes are a comma-separated list,
  // cut by Put like the other texts if it is too long.
  DrixParamQueryTDF Query(const char* account, const char* codes) {
    DrixParamQueryTDF q;
    std::memset(&q, 0, sizeof q);
    Put(q.szTitle, "SimSec");
    Put(q.szEntry, "9A95");
    Put(q.szAccount, account);
    Put(q.szCodes, codes);
    return q;
  }
  // Unlike Verify, this folds a refused call and a failure notice into -1; -2 means a notice of 0
  // without an interface. Other values are the service's status, 6 for a change that was made.
  int ChangePwd(const char* account, const char* oldCode, const char* newCode) {
    DrixParamChangePwd p;
    std::memset(&p, 0, sizeof p);
    Put(p.szTitle, "SimSec");
    Put(p.szBranch, "9A95");
    Put(p.szAccount, account);
    Put(p.szOld, oldCode);
    Put(p.szNew, newCode);
    unsigned long h = 0;
    if (!DrixChangePwd(&p, &h) || WaitFor(h) != 0) return -1;
    IDrixChangePasswd* c = nullptr;
    int status = DrixGetInterfaceChangePasswd(h, &c) ? c->GetStatus() : -2;
    DrixRelease(h);
    return status;
  }

  std::unique_ptr<sim::LoginServer> server_;
  HWND wnd_ = nullptr;
  // Stays good only until the same user logs in again.
  std::string ticket_;
};

// Every request comes from a live login of the account's user: without a ticket, with another
// user's, or with the ticket of an ended login, nothing is answered; wrong check codes hold the
// account back even from the right one for a while.
TEST_F(DrixReport, EveryRequestNeedsALiveLoginOfTheAccountsUser) {
  // The ticket is demo's, the account kim's: the code is right, yet the answer must be 10.
  server_->Reports().PutAccount("0000005", "5555", false, "kim");  // another user's account
  DrixParamUniqueAID aid;
  std::memset(&aid, 0, sizeof aid);
  // 1 registers the account, 0 takes it back.
  aid.nFlag = 1;
  const std::string host = server_->Host();
  // Expected statuses: 9 for a ticket without a live login, 10 for an account the user may not
  // use, 6 for a match. registers tells whether DrixUniqueAID succeeds over the same connection.
  struct Case {
    const char* who;
    std::string ticket;
    const char* account;
    const char* code;
    int status;
    bool registers;
  } cases[] = {{"no ticket", "", "0000001", "1234", 9, false},
               {"forged", "0123456789abcdef0123456789abcdef", "0000001", "1234", 9, false},
               {"another user's account", ticket_, "0000005", "5555", 10, false},
               {"the user's", ticket_, "0000002", "5678", 6, true}};
  for (const Case& c : cases) {
    // Connecting succeeds even with an empty or forged ticket; the refusal shows only when a
    // request is made.
    ASSERT_TRUE(DrixConnect(host.c_str(), "TDS", c.ticket.c_str()));
    EXPECT_EQ(Verify(c.account, c.code), c.status) << c.who;
    // Put adds no terminator, so the field is cleared before it is used again.
    std::memset(aid.szAccount, 0, sizeof aid.szAccount);
    Put(aid.szAccount, c.account);
    EXPECT_EQ(DrixUniqueAID(&aid) != FALSE, c.registers) << c.who;
  }
  // Only the last row may have left a trace; the refused registrations must not have reached the
  // set.
  EXPECT_EQ(server_->Reports().Registered(), std::set<std::string>{"0000002"});

  // Five wrong codes: then even the right one is held back.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Verify("0000002", "0000"), 7) << i;
  // The fifth wrong code is itself still answered with 7; from then on the account gives 8.
  // Password changes stand under the same hold, or the old code could be tried out there.
  EXPECT_EQ(Verify("0000002", "5678"), 8);
  EXPECT_EQ(ChangePwd("0000002", "5678", "9999"), 8);
  // The count of wrong codes is kept per account, not per login.
  EXPECT_EQ(Verify("0000001", "1234"), 6) << "another account goes on";

  // A later login ends the earlier one: its ticket opens nothing any more.
  const std::string later = Ticket("demo", "demo1234");
  ASSERT_FALSE(later.empty());
  // Ticket() goes round the library, which therefore still sends the earlier ticket until the
  // DrixConnect below hands it the new one.
  EXPECT_EQ(Verify("0000001", "1234"), 9);
  ASSERT_TRUE(DrixConnect(host.c_str(), "TDS", later.c_str()));
  EXPECT_EQ(Verify("0000001", "1234"), 6);
}

TEST_F(DrixReport, VerificationAnswersTheServiceStatus) {
  // The third argument holds the account back from the start: its right code gives 8, not 6.
  server_->Reports().PutAccount("0000009", "9999", true);
  // 7 is a wrong code, 8 an account held back, 10 an unknown account or a branch that does not fit
  // it.
  struct Case { const char* account; const char* code; const char* branch; int status; } cases[] = {
      {"0000001", "1234", "9A95", 6},  {"0000001", "4321", "9A95", 7}, {"0000009", "9999", "9A95", 8},
      {"0000777", "1234", "9A95", 10}, {"0000001", "1234", "XXXX", 10},
  };
  for (const Case& c : cases) EXPECT_EQ(Verify(c.account, c.code, c.branch), c.status) << c.account << " " << c.code;
  // Three of the rows send 1234, with a good account, an unknown one and a wrong branch; in none
  // of these cases may the code be logged.
  for (const std::string& line : server_->Reports().Log()) EXPECT_EQ(line.find("1234"), std::string::npos) << line;
}

TEST_F(DrixReport, QueriesNeedAVerifiedAccountAndCarryTheirBlocks) {
  DrixParamQueryTDF q = Query("0000001", "F031,P001,ZZZZ");
  unsigned long h = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  // A missing verification is an answer, not a failure: the notice is 0 and the interface exists,
  // and only its status says no.
  ASSERT_EQ(WaitFor(h), 0);
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  EXPECT_EQ(tdf->GetStatus(), DRIX_STATUS_NOT_VERIFIED);
  // A handle is tied to its kind of request, so a query's handle gives no verification interface.
  IDrixVerify* wrongKind = nullptr;
  EXPECT_FALSE(DrixGetInterfaceVerify(h, &wrongKind));
  DrixRelease(h);

  ASSERT_EQ(Verify("0000001", "1234"), 6);
  // Drops the notice of the first query, so that WaitFor can match nothing but the second one even
  // if the number of the released handle were given out again.
  Seen().clear();
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  ASSERT_EQ(WaitFor(h), 0);
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  EXPECT_EQ(tdf->GetStatus(), DRIX_STATUS_OK);
  EXPECT_EQ(tdf->GetBlockCount(), 2);  // the unknown code gives no block
  IDrixTDFBlock* b = nullptr;
  EXPECT_FALSE(tdf->GetBlock("ZZZZ", &b));
  ASSERT_TRUE(tdf->GetBlock("P001", &b));
  EXPECT_EQ(b->GetRecordSize(), 24);
  EXPECT_EQ(b->GetRecordCount(), 2);
  EXPECT_EQ(b->GetReportDate(), 20261218);
  char records[48];
  // The two records of 24 bytes need 48. A buffer one byte short is refused instead of being
  // filled in part.
  EXPECT_FALSE(b->GetRecords(records, 47));
  ASSERT_TRUE(b->GetRecords(records, sizeof records));
  // The symbol is padded to 8 characters, B stands at offset 8 and 1000 ends at offset 17; the
  // next record starts at byte 24.
  EXPECT_EQ(std::string(records, 18), "2330    B     1000");
  EXPECT_EQ(std::string(records + 24, 4), "2317");
  char header[64];
  ASSERT_TRUE(b->GetHeader(header, sizeof header));
  EXPECT_EQ(std::string(header, 7), "0000001");
  EXPECT_TRUE(DrixRelease(h));
  EXPECT_FALSE(DrixGetInterfaceQueryTDF(h, &tdf));  // a released handle is gone

  // Another account needs its own verification.
  DrixParamQueryTDF other = Query("0000002", "F031");
  ASSERT_TRUE(DrixQueryTDF(&other, &h));
  ASSERT_EQ(WaitFor(h), 0);
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  EXPECT_EQ(tdf->GetStatus(), DRIX_STATUS_NOT_VERIFIED);
}

TEST_F(DrixReport, AnAsynchronousQueryIsAnsweredAfterItsReadyNotice) {
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  DrixParamQueryTDF q = Query("0000001", "Q011");
  unsigned long h = 0;
  ASSERT_TRUE(DrixAsyncQueryTDF(&q, &h));
  // The id appears at the service once it has taken the query in; until then there is nothing to
  // announce.
  ASSERT_TRUE(PumpUntil([&] { return !server_->Reports().PendingReady().empty(); }));
  std::string id = server_->Reports().PendingReady().front();
  IDrixTDF* tdf = nullptr;
  EXPECT_FALSE(DrixGetInterfaceAsyncQueryTDF(h, &tdf));  // still waiting
  DrixParamAsyncTDFReady ready;
  std::memset(&ready, 0, sizeof ready);
  Put(ready.szReadyID, "0123456789abcdef");
  // The accepted answer may still be on its way: the notice is then kept for the query.
  DrixParamAsyncTDFReady r;
  std::memset(&r, 0, sizeof r);
  Put(r.szReadyID, id.c_str());
  // This sets off the fetching of the data: the query's own notice comes only after the ready
  // notice has named its id.
  ASSERT_TRUE(DrixAsyncTDFReady(&r));
  ASSERT_EQ(WaitFor(h), 0);
  // With no query waiting, a notice is refused.
  EXPECT_FALSE(DrixAsyncTDFReady(&ready));
  // An id that has just been used is refused as well, because its query is no longer waiting.
  EXPECT_FALSE(DrixAsyncTDFReady(&r));
  ASSERT_TRUE(DrixGetInterfaceAsyncQueryTDF(h, &tdf));
  EXPECT_EQ(tdf->GetStatus(), DRIX_STATUS_ASYNC_OK);
  IDrixTDFBlock* b = nullptr;
  ASSERT_TRUE(tdf->GetBlock("Q011", &b));
  EXPECT_GT(b->GetHeaderLength(), 0);
  // The service forgets the id once the data has been fetched.
  EXPECT_TRUE(server_->Reports().PendingReady().empty());
  DrixRelease(h);
}

// A check code longer than the request record's field goes whole: cut to the field it would be
// another code. Neither form is written to the service's log.
TEST_F(DrixReport, ALongCheckCodeIsSentWhole) {
  const char* code = "long-code-4321";
  server_->Reports().PutAccount("0000003", code);
  DrixParamVerify p;
  std::memset(&p, 0, sizeof p);
  Put(p.szTitle, "SimSec");
  Put(p.szBranch, "9A95");
  Put(p.szAccount, "0000003");
  Put(p.szUser, "demo");
  // Waits, reads and releases in one go; -1 stands for anything but a delivered result.
  auto status = [](unsigned long h) {
    IDrixVerify* v = nullptr;
    const int s = WaitFor(h) == 0 && DrixGetInterfaceVerify(h, &v) && v->GetResult() ? v->GetResult()->nStatus : -1;
    DrixRelease(h);
    return s;
  };
  unsigned long h = 0;
  // The first ten characters, "long-code-", must count as a wrong code. If the code were cut
  // anywhere on its way, the cut and the whole form could no longer be told apart. The code
  // travels as an argument, and the record's szCode stays empty.
  ASSERT_TRUE(DrixVerifyCode(&p, std::string(code, 10).c_str(), &h));
  EXPECT_EQ(status(h), 7);
  ASSERT_TRUE(DrixVerifyCode(&p, code, &h));
  EXPECT_EQ(status(h), 6);
  DrixParamChangePwd c;
  std::memset(&c, 0, sizeof c);
  Put(c.szTitle, "SimSec");
  Put(c.szBranch, "9A95");
  Put(c.szAccount, "0000003");
  // Old and new code are passed beside the record here too.
  ASSERT_TRUE(DrixChangePwdCodes(&c, code, "4321", &h));
  ASSERT_EQ(WaitFor(h), 0);
  IDrixChangePasswd* answer = nullptr;
  ASSERT_TRUE(DrixGetInterfaceChangePasswd(h, &answer));
  EXPECT_EQ(answer->GetStatus(), 6);
  DrixRelease(h);
  // "long-code" begins both the cut and the whole form, so one search covers the two.
  for (const std::string& line : server_->Reports().Log()) EXPECT_EQ(line.find("long-code"), std::string::npos) << line;
}

// The credit positions block of the demo account read as the financing report reads it: each
// position's ratio at a price, and the account's over both.
TEST_F(DrixReport, TheCreditPositionsBlockGivesTheFinancingRows) {
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  Seen().clear();
  DrixParamQueryTDF q = Query("0000001", "F031,F040,F023");
  unsigned long h = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  ASSERT_EQ(WaitFor(h), 0);
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  ASSERT_EQ(tdf->GetStatus(), DRIX_STATUS_OK);
  IDrixTDFBlock* b = nullptr;
  ASSERT_TRUE(tdf->GetBlock("F023", &b));
  // The product is formed in size_t, so it is not bound by the range of int.
  std::vector<char> bytes(static_cast<size_t>(b->GetRecordSize()) * b->GetRecordCount());
  ASSERT_TRUE(b->GetRecords(bytes.data(), static_cast<int>(bytes.size())));
  std::vector<CreditPosition> rows;
  ASSERT_TRUE(ParseCreditRecords(bytes.data(), static_cast<int>(bytes.size()), b->GetRecordSize(), b->GetRecordCount(), &rows));
  // The rows were parsed from the copied bytes, so the block may go now; tdf and b must not be
  // used after this.
  DrixRelease(h);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, CString("2330"));
  EXPECT_EQ(rows[0].kind, 5);
  EXPECT_EQ(rows[0].shares, 1000);
  EXPECT_EQ(rows[0].date, CString("20261215"));
  EXPECT_DOUBLE_EQ(rows[0].first, 360000);
  EXPECT_EQ(rows[1].kind, 6);
  EXPECT_DOUBLE_EQ(rows[1].second, 180000);
  EXPECT_DOUBLE_EQ(rows[1].closeRatio, 190);
  // The test supplies the prices; they are needed as the market value of the first row and as the
  // divisor of the second.
  rows[0].price = 1380;
  rows[1].price = 207.5;
  EXPECT_NEAR(PositionMaintenanceRatio(rows[0]), 383.333, 0.001);  // 1,000 x 1,380 / 360,000
  EXPECT_NEAR(PositionMaintenanceRatio(rows[1]), 91.566, 0.001);   // 380,000 / (2,000 x 207.5)
  // This function returns a fraction and PositionMaintenanceRatio a percentage, hence the factor
  // 100. Numerators and denominators are summed before dividing; the mean of the two ratios would
  // be about 237.4.
  EXPECT_NEAR(CReportHelper().CalcMaintenanceRatio(rows) * 100.0, 227.097, 0.001);  // 1,760,000 / 775,000
}

// The holdings block of the demo account as the inventory reads it: the line without a symbol
// gives no row.
TEST_F(DrixReport, TheHoldingsBlockGivesTheInventoryRows) {
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  DrixParamQueryTDF q = Query("0000001", "F031,F040,F011");
  // Blocks are fetched by code, not by position, so the other two codes do not disturb the reading
  // of F011.
  unsigned long h = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  ASSERT_EQ(WaitFor(h), 0);
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  ASSERT_EQ(tdf->GetStatus(), DRIX_STATUS_OK);
  IDrixTDFBlock* b = nullptr;
  ASSERT_TRUE(tdf->GetBlock("F011", &b));
  EXPECT_EQ(b->GetReportDate(), 20261218);
  std::vector<char> bytes(static_cast<size_t>(b->GetRecordSize()) * b->GetRecordCount());
  ASSERT_TRUE(b->GetRecords(bytes.data(), static_cast<int>(bytes.size())));
  std::vector<StockHolding> rows;
  ASSERT_TRUE(ParseHoldingRecords(bytes.data(), static_cast<int>(bytes.size()), b->GetRecordSize(), b->GetRecordCount(), &rows));
  DrixRelease(h);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, CString("2330"));
  EXPECT_EQ(rows[0].quantities[3], 3000);   // cash remaining
  EXPECT_EQ(rows[0].quantities[8], 2000);   // margin remaining: 1,000 before, 2,000 bought, 1,000 sold
  EXPECT_EQ(rows[1].id, CString("2317"));
  EXPECT_EQ(rows[1].quantities[13], 5000);  // short remaining: 2,000 before, 3,000 sold
  EXPECT_EQ(rows[2].id, CString("2303"));
  EXPECT_EQ(rows[2].quantities[1], 1000);   // bought for cash today
}

// The blocks are of the market's day whatever day that is, and the positions opened before it
// of the trading days before it: after a New Year's holiday, the year before.
TEST_F(DrixReport, TheBlocksAreOfTheMarketsDay) {
  server_->Stop();
  server_->Reports().SetToday([] { return 20270104; });
  ASSERT_TRUE(server_->Start());
  // Port and host are read anew after the restart, so the test does not count on getting the same
  // port again, and the login is made afresh.
  ticket_ = Ticket("demo", "demo1234");
  ASSERT_TRUE(DrixConnect(server_->Host().c_str(), "TDS", ticket_.c_str()));
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  DrixParamQueryTDF q = Query("0000001", "F011,F023,Q040");
  unsigned long h = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  ASSERT_EQ(WaitFor(h), 0);
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  ASSERT_EQ(tdf->GetStatus(), DRIX_STATUS_OK);
  for (const char* code : {"F011", "F023", "Q040"}) {
    IDrixTDFBlock* b = nullptr;
    ASSERT_TRUE(tdf->GetBlock(code, &b)) << code;
    EXPECT_EQ(b->GetReportDate(), 20270104) << code;
  }
  IDrixTDFBlock* b = nullptr;
  ASSERT_TRUE(tdf->GetBlock("F023", &b));
  std::vector<char> bytes(static_cast<size_t>(b->GetRecordSize()) * b->GetRecordCount());
  ASSERT_TRUE(b->GetRecords(bytes.data(), static_cast<int>(bytes.size())));
  std::vector<CreditPosition> rows;
  ASSERT_TRUE(ParseCreditRecords(bytes.data(), static_cast<int>(bytes.size()), b->GetRecordSize(), b->GetRecordCount(), &rows));
  ASSERT_EQ(rows.size(), 2u);
  int32_t day = SimDaysFromDate(20270104);
  // Each step goes to the previous trading day. Three calendar days before 4 January would be 1
  // January, which the check below rules out. With the pinned Friday 20261218 the same three steps
  // lead to 20261215, the date in the financing test.
  for (int i = 0; i < 3; ++i) day = SimPrevTradingDay(day);
  EXPECT_EQ(rows[0].date, CString(std::to_string(SimDateFromDays(day)).c_str())) << "three trading days back";
  EXPECT_LT(SimDateFromDays(day), 20270101);
  ASSERT_TRUE(tdf->GetBlock("Q040", &b));
  // The records are joined without separators, so the date is found wherever it stands inside one.
  std::string page(static_cast<size_t>(b->GetRecordSize()) * b->GetRecordCount(), '\0');
  ASSERT_TRUE(b->GetRecords(page.data(), static_cast<int>(page.size())));
  EXPECT_NE(page.find("2027/01/04"), std::string::npos) << page;
  DrixRelease(h);
}

// The futures blocks of the demo account as the open-interest report reads them: the figures,
// the summed positions with a two-legged spread, and offset pairs.
TEST_F(DrixReport, TheFuturesBlocksGiveTheOpenInterestPages) {
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  DrixParamQueryTDF q = Query("0000001", "Q011,Q030,Q050,Q020");
  unsigned long h = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  ASSERT_EQ(WaitFor(h), 0);
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  ASSERT_EQ(tdf->GetStatus(), DRIX_STATUS_OK);
  // Copies a block's records and returns them with the record size. A missing block gives no bytes
  // and size 0, reported with EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  auto records = [&](const char* code) {
    IDrixTDFBlock* b = nullptr;
    std::vector<char> bytes;
    EXPECT_TRUE(tdf->GetBlock(code, &b)) << code;
    if (b == nullptr) return std::make_pair(bytes, 0);
    bytes.resize(static_cast<size_t>(b->GetRecordSize()) * b->GetRecordCount());
    EXPECT_TRUE(b->GetRecords(bytes.data(), static_cast<int>(bytes.size())));
    return std::make_pair(bytes, static_cast<int>(b->GetRecordSize()));
  };
  double figures[8] = {};
  auto q011 = records("Q011");
  ASSERT_TRUE(ParseFuturesFigures(q011.first.data(), static_cast<int>(q011.first.size()), figures));
  EXPECT_DOUBLE_EQ(figures[0], 1250000);
  // The position in this table is the page number given to BuildOpenInterestRows, so the order of
  // the lines matters. A page has more rows than entries, for instance 4 rows from 3 entries.
  const struct {
    const char* code;
    size_t entries, rows;
  } pages[] = {{"Q030", 3, 4}, {"Q050", 4, 5}, {"Q020", 2, 4}};
  for (int page = 0; page < 3; ++page) {
    auto r = records(pages[page].code);
    std::vector<OpenInterestEntry> entries;
    // The record count is bytes divided by record size; the condition avoids dividing by 0 when
    // the block was missing.
    ASSERT_TRUE(ParseOpenInterestRecords(r.first.data(), static_cast<int>(r.first.size()), r.second,
                                         r.second > 0 ? static_cast<int>(r.first.size()) / r.second : 0, &entries));
    EXPECT_EQ(entries.size(), pages[page].entries) << pages[page].code;
    EXPECT_EQ(BuildOpenInterestRows(page, entries, nullptr).size(), pages[page].rows) << pages[page].code;
  }
  DrixRelease(h);
}

TEST_F(DrixReport, APasswordChangeEndsTheReportLogin) {
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  // The two refused changes, a wrong old code (7) and an empty new one (12), must leave 1234 in
  // force, or the third change could not succeed.
  EXPECT_EQ(ChangePwd("0000001", "0000", "5555"), 7);
  EXPECT_EQ(ChangePwd("0000001", "1234", ""), 12);
  EXPECT_EQ(ChangePwd("0000001", "1234", "5555"), 6);
  DrixParamQueryTDF q = Query("0000001", "F031");
  unsigned long h = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  ASSERT_EQ(WaitFor(h), 0);
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(DrixGetInterfaceQueryTDF(h, &tdf));
  // The change took back the verification made at the start, so the account must be verified again
  // with the new code.
  EXPECT_EQ(tdf->GetStatus(), DRIX_STATUS_NOT_VERIFIED);
  EXPECT_EQ(Verify("0000001", "1234"), 7);
  EXPECT_EQ(Verify("0000001", "5555"), 6);
}

TEST_F(DrixReport, SynchronousCallsPagesSalesAccountsAndRegistration) {
  DrixParamOpenPage page;
  std::memset(&page, 0, sizeof page);
  Put(page.szTitle, "SimSec");
  Put(page.szEntry, "9A95");
  Put(page.szAccount, "0000001");
  page.nPage = 981;
  // Opening a page reports success directly, without handle or notice, and depends on a
  // verification just like a query.
  EXPECT_FALSE(DrixOpenPage(&page));  // not verified
  ASSERT_EQ(Verify("0000001", "1234"), 6);
  EXPECT_TRUE(DrixOpenPage(&page));

  DrixParamSalesAuth sales;
  std::memset(&sales, 0, sizeof sales);
  Put(sales.szTitle, "SimSec");
  Put(sales.szBranch, "9A95");
  IDrixSalesAuth* answer = nullptr;
  // No handle here: the answer object comes straight back and belongs to the caller, who gives it
  // back with Release().
  ASSERT_TRUE(DrixGetSalesAuth(&sales, &answer));
  EXPECT_EQ(answer->GetStatus(), 6);
  ASSERT_EQ(answer->GetAccountCount(), 2);
  EXPECT_STREQ(answer->GetAccount(0), "0000001");
  // The count is 2, so index 2 is the first beyond the end and gives null.
  EXPECT_EQ(answer->GetAccount(2), nullptr);
  answer->Release();

  DrixParamUniqueAID aid;
  std::memset(&aid, 0, sizeof aid);
  Put(aid.szAccount, "0000002");
  aid.nFlag = 1;
  EXPECT_TRUE(DrixUniqueAID(&aid));
  EXPECT_EQ(server_->Reports().Registered().count("0000002"), 1u);
  aid.nFlag = 0;
  EXPECT_TRUE(DrixUniqueAID(&aid));
  EXPECT_TRUE(server_->Reports().Registered().empty());
}

TEST_F(DrixReport, FailuresAreNoticesAndCancelledRequestsStaySilent) {
  DrixParamQueryTDF q = Query("0000001", "F031");
  unsigned long h = 0;
  // Bad arguments fail at the call itself: a null record, a null place for the handle, an empty or
  // malformed host, port 0, and a path that climbs out of its directory.
  EXPECT_FALSE(DrixQueryTDF(nullptr, &h));
  EXPECT_FALSE(DrixQueryTDF(&q, nullptr));
  EXPECT_FALSE(DrixConnect("", "TDS"));
  EXPECT_FALSE(DrixConnect("host name:99", "TDS"));
  EXPECT_FALSE(DrixConnect("127.0.0.1:0", "TDS"));
  EXPECT_FALSE(DrixConnect("127.0.0.1", "../x"));

  // Not connected: announced as such.
  DrixDisConnect();
  // A missing connection does not fail the call: it still yields a handle, and the failure arrives
  // as a notice.
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  EXPECT_EQ(WaitFor(h), DRIX_NOTICE_NOT_CONNECTED);
  DrixRelease(h);

  // A service that answers garbage: damaged, never a partial answer.
  struct Reply { int status; const char* body; int notice; } replies[] = {
      {200, "<Result Status=\"6\"><Block Code=\"F031\" RecordSize=\"4\" Count=\"3\" Records=\"0011\"/></Result>",
       DRIX_NOTICE_DAMAGED},
      {200, "<Result Status=\"6\"><Block Code=\"F031\" Header=\"zz\"/></Result>", DRIX_NOTICE_DAMAGED},
      {200, "not xml", DRIX_NOTICE_DAMAGED},
      {403, "", DRIX_NOTICE_REFUSED},
  };
  // The first reply announces 3 records of 4 bytes, 12 in all, but carries only four characters. A
  // status of 6 in well-formed XML is therefore not enough to make an answer.
  for (const Reply& r : replies) {
    sim::BrokerageHttp fake;
    // Port 0 lets the system choose a free port, which is why Port() is read only after Start.
    ASSERT_TRUE(fake.Start(0, [&](const sim::HttpRequest&) {
      sim::HttpResponse resp;
      resp.status = r.status;
      resp.body = r.body;
      return resp;
    }));
    ASSERT_TRUE(DrixConnect(("127.0.0.1:" + std::to_string(fake.Port())).c_str(), "TDS"));
    Seen().clear();
    ASSERT_TRUE(DrixQueryTDF(&q, &h));
    EXPECT_EQ(WaitFor(h), r.notice) << r.body;
    IDrixTDF* tdf = nullptr;
    // A failed request has no interface to fetch, but its handle must be released all the same.
    EXPECT_FALSE(DrixGetInterfaceQueryTDF(h, &tdf));
    DrixRelease(h);
    fake.Stop();
  }

  // A service that is gone.
  int port = server_->Port();
  server_->Stop();
  // Connecting succeeds although nobody listens on the port any more; the failure shows at the
  // request.
  ASSERT_TRUE(DrixConnect(("127.0.0.1:" + std::to_string(port)).c_str(), "TDS"));
  ASSERT_TRUE(DrixQueryTDF(&q, &h));
  EXPECT_EQ(WaitFor(h), DRIX_NOTICE_UNREACHABLE);
  // A cancelled request is dropped: the next one is announced, the cancelled one never. The
  // service holds its answers until the cancel is made, so the cancel comes before the answer
  // (an answer announced before a cancel is the caller's to ignore).
  std::promise<void> release;
  // The handler waits on this for both requests. Once the promise is set it stays ready, so the
  // second request passes without delay.
  std::shared_future<void> released = release.get_future().share();
  sim::BrokerageHttp held;
  ASSERT_TRUE(held.Start(0, [&](const sim::HttpRequest&) {
    released.wait();
    sim::HttpResponse resp;
    resp.status = 403;
    return resp;
  }));
  ASSERT_TRUE(DrixConnect(("127.0.0.1:" + std::to_string(held.Port())).c_str(), "TDS"));
  unsigned long cancelled = 0, next = 0;
  ASSERT_TRUE(DrixQueryTDF(&q, &cancelled));
  EXPECT_TRUE(DrixCancel(cancelled));
  release.set_value();
  ASSERT_TRUE(DrixQueryTDF(&q, &next));
  // Waiting for the later request keeps the message loop running, which gives a wrong notice for
  // the cancelled one the chance to show up before the check below.
  EXPECT_EQ(WaitFor(next), DRIX_NOTICE_REFUSED);
  for (const auto& [w, l] : Seen()) EXPECT_NE(static_cast<unsigned long>(l), cancelled);
  // Cancelling does not free the handle. It must still be released, exactly once: the second
  // attempt fails.
  EXPECT_TRUE(DrixRelease(cancelled));
  EXPECT_FALSE(DrixRelease(cancelled));
  // Must come after release.set_value(), as a handler could otherwise still be waiting for the
  // promise.
  held.Stop();
}

}  // namespace

// The stock manager's match-report accounts: the branch's sales authorisation names them, each is
// registered at the service while the login lasts, and the logout unregisters them.
TEST_F(DrixReport, TheStockManagerWatchesTheSalesAccountsWhileLoggedIn) {
  // The Vorn login gets a window of its own; wnd_ stays with the Drix notices.
  HWND vorn = NotifyWindow();
  ASSERT_TRUE(VornLogin(vorn, "demo", "demo1234", server_->Host().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(PumpUntil([] { return VornIsLogin() != FALSE; }));
  // This login of demo ended the one made in SetUp, so ticket_ is worthless and the library needs
  // the key of the new login.
  VORN_DRIX_INFO info;
  ASSERT_TRUE(VornGetDrixInfo(&info));
  ASSERT_TRUE(DrixConnect(server_->Host().c_str(), "TDS", info.strKey.GetString()));
  {
    // The scope ends the manager's life while the login and the connection still stand.
    CStockMgr mgr;
    EXPECT_TRUE(mgr.ReloadAccounts(TRUE));
    EXPECT_TRUE(mgr.IsAuthorizedAccount("0000001"));
    EXPECT_FALSE(mgr.IsAuthorizedAccount("0000009")) << "not one of the branch's";
    // The two accounts are those the branch's sales authorisation lists; ReloadAccounts has
    // registered both.
    EXPECT_EQ(server_->Reports().Registered().size(), 2u);
    // Mode 0 takes the registrations back and, as the last check shows, lifts the account filter
    // too.
    EXPECT_TRUE(mgr.UpdateMatchReportMode(0));
    EXPECT_TRUE(server_->Reports().Registered().empty());
    EXPECT_TRUE(mgr.IsAuthorizedAccount("0000009")) << "no filter once logged out";
  }
  VornFini();
  DestroyWindow(vorn);
}
