// HTML data and back-history downloads from the simulated quote server through the quote
// library: the pieces the server keeps and the requests it refuses, the change notifications of
// added pieces and the library's copies of them; downloads that complete into the history
// folder page by page, one aborted inside the server, and bad requests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/HalpProxy/HalpBackHist.h"
#include "clientlibs/HalpProxy/HalpHtmlData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRefresh.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "sim/quote/SimQuoteServer.h"
#include "tests/quote_client_testutil.h"

namespace {

struct HtmlNote {
  std::string symbol, name, param;
  bool operator==(const HtmlNote&) const = default;
};
std::vector<HtmlNote> g_notes;

LRESULT CALLBACK NoteProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY && wp == HALPS_HTMLDATA) {
    HalpNotifyRecord rec;
    if (HalpGetNotify(lp, rec.data, nullptr)) {
      const char* d = reinterpret_cast<const char*>(rec.data);
      g_notes.push_back({d, d + 20, d + 37});
    }
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

// The content of a piece, "<refused>" when the library refuses it.
std::string Html(const char* symbol, const char* name, const char* param) {
  char* buf = nullptr;
  int n = -1;
  if (!HalpGetHtmlData(symbol, name, param, &buf, &n, "DS")) return "<refused>";
  std::string out = AcpToUtf8(std::string(buf ? buf : "", static_cast<size_t>(n)));
  HalpFreeHtmlData(buf);
  return out;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<QuoteBar> DayBars(int n, int32_t firstDate) {
  std::vector<QuoteBar> bars;
  for (int i = 0; i < n; i++) {
    QuoteBar b;
    b.date = firstDate + i;
    b.open = b.high = b.low = b.close = 1000 + i;
    b.volume = i;
    bars.push_back(b);
  }
  return bars;
}

class QuoteDownloads : public ::testing::Test {
 protected:
  void SetUp() override {
    tsmc = market.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    odd = market.AddSymbol("A&B.TW", "A&B <Co>", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    etf = market.AddSymbol("0050.TW", "ETF", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_ETF, 15000);
    market.AddSymbol("FITX*1.TF", "FITX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 1700000);
    market.SetHistory(tsmc, QUOTE_FREQ_DAY, DayBars(3, 20240102));
    market.SetHistory(etf, QUOTE_FREQ_DAY, DayBars(2, 20240102));
    wnd = StartQuoteClient("QuoteDownloadsTestWnd", NoteProc, server);
    ASSERT_NE(nullptr, wnd);
    Pump();
    g_notes.clear();
    folder = std::filesystem::path(GetDataRoot()) / "downloads";
    std::filesystem::remove_all(folder);
    HalpSetBackHistFolder(folder.c_str());
  }
  void TearDown() override {
    HalpSetBackHistFolder(nullptr);
    HalpRTDisconnect();
    HalpFini();
    DestroyWindow(wnd);
  }
  CHalpTestSource market;
  sim::SimQuoteServer server{&market};
  HWND wnd = nullptr;
  int tsmc = -1, odd = -1, etf = -1;
  std::filesystem::path folder;
};

TEST_F(QuoteDownloads, HtmlDataTheServerKeepsAndTheRequestsItRefuses) {
  const std::string profile = Html("2330.tw", "Profile", "");
  EXPECT_NE(std::string::npos, profile.find("<td>2330.TW</td>")) << profile;
  EXPECT_NE(std::string::npos, profile.find("<td>台積電</td>")) << profile;
  EXPECT_NE(std::string::npos, Html("A&B.TW", "Profile", "").find("<td>A&amp;B &lt;Co&gt;</td>"));
  const std::string history = Html("2330.TW", "History", "2");
  EXPECT_NE(std::string::npos, history.find("<td>20240104</td>")) << history;
  EXPECT_NE(std::string::npos, history.find("<td>20240103</td>")) << history;
  EXPECT_EQ(std::string::npos, history.find("<td>20240102</td>")) << history;
  EXPECT_NE(std::string::npos, Html("2330.TW", "Quote", "").find("<span class=\"last\">--</span>"));

  const struct {
    const char *symbol, *name, *param;
  } kRefused[] = {
      {"9999.TW", "Profile", ""},          {"2330.TW", "Chart", ""},           {"2330.TW", "History", "0"},
      {"2330.TW", "History", "251"},       {"2330.TW", "History", "2x"},       {"", "Profile", ""},
      {"2330.TW", nullptr, ""},            {"12345678901234567890", "Profile", ""},
      {"2330.TW", "Profile1234567890", ""}, {"A&B.TW", "History", ""},  // a symbol without history
  };
  for (const auto& r : kRefused) {
    SCOPED_TRACE(std::string(r.symbol) + "/" + (r.name ? r.name : "NULL") + "/" + r.param);
    EXPECT_EQ("<refused>", Html(r.symbol, r.name, r.param));
    EXPECT_FALSE(HalpAddHtmlData(r.symbol, r.name, r.param, 0));
  }
  const std::string longParam(257, '1');
  EXPECT_FALSE(HalpAddHtmlData("2330.TW", "History", longParam.c_str(), 0));
  EXPECT_FALSE(HalpRemoveHtmlData("2330.TW", "Quote", ""));  // never added
  char* buf = reinterpret_cast<char*>(1);
  EXPECT_FALSE(HalpGetHtmlData("2330.TW", "Profile", "", &buf, nullptr, ""));
  EXPECT_EQ(nullptr, buf);
}

TEST_F(QuoteDownloads, ChangesOfAddedPiecesAreToldAndReadAnew) {
  ASSERT_TRUE(HalpAddHtmlData("2330.TW", "Quote", "", 0));
  ASSERT_TRUE(HalpAddHtmlData("2330.TW", "Profile", "p", 0));
  EXPECT_NE(std::string::npos, Html("2330.TW", "Quote", "").find("<span class=\"last\">--</span>"));
  EXPECT_NE(std::string::npos, Html("0050.TW", "Quote", "").find("--"));  // read, never added

  // The market moves: the server tells the watched pieces, the library only the added one.
  market.Deal(tsmc, 32400, 58500, 3);
  market.Deal(etf, 32400, 15100, 1);
  server.RefreshTelePages();
  Pump();
  ASSERT_EQ((std::vector<HtmlNote>{{"2330.TW", "Quote", ""}}), g_notes);
  const std::string quote = Html("2330.TW", "Quote", "");
  EXPECT_NE(std::string::npos, quote.find("<span class=\"last\">585.00</span>")) << quote;
  EXPECT_NE(std::string::npos, quote.find("<span class=\"change up\">+5.00</span>")) << quote;
  EXPECT_NE(std::string::npos, quote.find("09:00:00")) << quote;

  // Content the server puts is told with the three texts as they were added.
  g_notes.clear();
  server.PutHtmlData("2330.TW", "Profile", "p", "<b>new</b>");
  server.PutHtmlData("2330.TW", "Profile", "other", "<b>not added</b>");
  Pump();
  EXPECT_EQ((std::vector<HtmlNote>{{"2330.TW", "Profile", "p"}}), g_notes);
  EXPECT_EQ("<b>new</b>", Html("2330.TW", "Profile", "p"));

  // A change the library is not told of (no RT channel) stays unseen until the copy is cleared.
  HalpRTDisconnect();
  Pump();
  server.PutHtmlData("2330.TW", "Profile", "p", "<b>newer</b>");
  EXPECT_EQ("<b>new</b>", Html("2330.TW", "Profile", "p"));
  EXPECT_TRUE(HalpClearHtmlData("2330.TW", "Profile", "p"));
  EXPECT_FALSE(HalpClearHtmlData("2330.TW", "Profile", "p"));
  EXPECT_EQ("<b>newer</b>", Html("2330.TW", "Profile", "p"));

  // Adds are counted; after the last remove a change is no longer told.
  ASSERT_TRUE(ConnectQuoteRT());
  Pump();
  ASSERT_TRUE(HalpAddHtmlData("2330.TW", "Profile", "p", 0));
  EXPECT_TRUE(HalpRemoveHtmlData("2330.TW", "Profile", "p"));
  g_notes.clear();
  server.PutHtmlData("2330.TW", "Profile", "p", "one");
  Pump();
  EXPECT_EQ(1u, g_notes.size());
  EXPECT_TRUE(HalpRemoveHtmlData("2330.TW", "Profile", "p"));
  g_notes.clear();
  server.PutHtmlData("2330.TW", "Profile", "p", "two");
  Pump();
  EXPECT_TRUE(g_notes.empty());
  EXPECT_EQ("two", Html("2330.TW", "Profile", "p"));
}

TEST_F(QuoteDownloads, ADownloadThatCompletesWritesEachSymbolsBars) {
  void* job = nullptr;
  int count = -1;
  ASSERT_NE(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", &job, &count, ""));
  ASSERT_NE(nullptr, job);
  ASSERT_EQ(3, count);  // 2330.TW, A&B.TW, 0050.TW in the server's order
  EXPECT_NE(0, HalpBackHistExec(job, 0));
  EXPECT_EQ(0, HalpBackHistExec(job, 1));  // the server keeps no history of it
  EXPECT_NE(0, HalpBackHistExec(job, 2));
  EXPECT_EQ(0, HalpBackHistExec(job, 3));
  EXPECT_EQ(0, HalpBackHistExec(job, -1));
  const auto dir = folder / "1" / "2";
  EXPECT_EQ((std::vector<std::string>{"20240102,0,1000,1000,1000,1000,0,0", "20240103,0,1001,1001,1001,1001,1,0",
                                      "20240104,0,1002,1002,1002,1002,2,0"}),
            Lines(dir / "2330.TW.csv"));
  EXPECT_EQ(2u, Lines(dir / "0050.TW.csv").size());
  EXPECT_FALSE(std::filesystem::exists(dir / "A_B.TW.csv"));
  EXPECT_NE(0, HalpReleaseBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", job));
  EXPECT_EQ(0, HalpReleaseBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", job));

  // By sub-type; and a long history comes page by page, whole and in order, also when a day's
  // minute bars straddle a page.
  std::vector<QuoteBar> minutes;
  for (int i = 0; i < 6003; i++) {
    QuoteBar b;
    b.date = 20000000 + i / 7;
    b.time = 90000 + i % 7;
    b.close = i;
    minutes.push_back(b);
  }
  market.SetHistory(etf, QUOTE_FREQ_MIN1, minutes);
  market.SetHistory(etf, QUOTE_FREQ_DAY, DayBars(12000, 10000000));
  for (int freq : {QUOTE_FREQ_MIN1, QUOTE_FREQ_DAY}) {
    SCOPED_TRACE(freq);
    ASSERT_NE(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, freq, "", &job, &count, "3"));
    ASSERT_EQ(1, count);
    EXPECT_NE(0, HalpBackHistExec(job, 0));
    EXPECT_NE(0, HalpReleaseBackHistObj(0, 0, 0, 0, "", job));
    const auto lines = Lines(folder / "1" / std::to_string(freq) / "0050.TW.csv");
    const auto& bars = freq == QUOTE_FREQ_MIN1 ? minutes : DayBars(12000, 10000000);
    ASSERT_EQ(bars.size(), lines.size());
    for (size_t i = 0; i < bars.size(); i += 997) {
      std::ostringstream want;
      want << bars[i].date << ',' << bars[i].time << ',';
      EXPECT_EQ(0u, lines[i].rfind(want.str(), 0)) << i << ": " << lines[i];
    }
  }
}

TEST_F(QuoteDownloads, AnAbortedDownloadLeavesTheFileBeforeIt) {
  const auto file = folder / "1" / "2" / "2330.TW.csv";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "old\n";
  void* job = nullptr;
  int count = 0;
  ASSERT_NE(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", &job, &count, ""));
  server.HoldHistory(true);
  int result = -1;
  std::thread worker([&] { result = HalpBackHistExec(job, 0); });
  ASSERT_TRUE(server.WaitHeldHistory(1));
  EXPECT_NE(0, HalpBackHistAbort(job));
  server.HoldHistory(false);
  worker.join();
  EXPECT_EQ(0, result);
  EXPECT_EQ(std::vector<std::string>{"old"}, Lines(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  EXPECT_EQ(0, HalpBackHistExec(job, 2));  // an aborted job downloads nothing more
  EXPECT_NE(0, HalpReleaseBackHistObj(0, 0, 0, 0, "", job));
  EXPECT_EQ(0, HalpBackHistAbort(job));  // released
}

// Downloads and a base-data refresh running on workers while the quote server is taken away
// and goes, at once: the library lets go of it only when no call of theirs is inside it (a call
// held inside the server is let go without an answer), and they get nothing from it afterwards.
TEST_F(QuoteDownloads, TheServerGoesWhileDownloadsRun) {
  constexpr int kDownloads = 3, kWorkers = kDownloads + 1;  // the last one refreshes
  for (int round = 0; round < 6; ++round) {
    const bool held = round % 2 == 1;
    SCOPED_TRACE(std::to_string(round) + (held ? " held" : ""));
    auto own = std::make_unique<sim::SimQuoteServer>(&market);
    ASSERT_TRUE(HalpSetQuoteServer(own.get()));
    void* job = nullptr;
    int count = 0;
    ASSERT_NE(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", &job, &count, ""));
    ASSERT_EQ(3, count);
    own->HoldHistory(held);
    own->SetRefreshDelay(1);
    std::atomic<int> started{0}, wholeAfterGone{0};
    std::atomic<int> late[kWorkers] = {};
    std::atomic<bool> gone{false}, stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
      workers.emplace_back([&, w] {
        ++started;
        // Unsigned: after the server went the calls return at once and a worker may go round
        // billions of times on a loaded machine before the slowest one has had its late call.
        for (unsigned i = 0; !stop; ++i) {
          const bool after = gone;
          bool whole = false;
          if (w < kDownloads) {
            whole = HalpBackHistExec(job, i % 2 == 0 ? 0 : 2) != 0;  // the symbols with history
          } else if (HalpRefreshBegin("db", "key", "")) {
            int done = 0;
            whole = HalpRefreshSetting(QUOTE_REFRESH_SETTING1 | QUOTE_REFRESH_SETTING2, &done, 0) || done != 0;
            HalpRefreshEnd();
          }
          if (after) {
            ++late[w];
            if (whole) ++wholeAfterGone;
            std::this_thread::yield();  // leave the cores to the workers still inside a call
          }
        }
      });
    if (held) {
      ASSERT_TRUE(own->WaitHeldHistory(kDownloads));
    }
    while (started < kWorkers) std::this_thread::yield();
    ASSERT_TRUE(HalpSetQuoteServer(nullptr));
    own.reset();
    gone = true;
    for (auto& n : late)
      while (n == 0) std::this_thread::yield();
    stop = true;
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(0, wholeAfterGone);
    EXPECT_NE(0, HalpReleaseBackHistObj(0, 0, 0, 0, "", job));
  }
}

TEST_F(QuoteDownloads, BadBackHistoryRequests) {
  void* job = reinterpret_cast<void*>(1);
  int count = 7;
  const struct {
    int freq;
    const char* sub;
  } kBad[] = {{0, ""}, {5, ""}, {QUOTE_FREQ_DAY, "x"}, {QUOTE_FREQ_DAY, "1 "}};
  for (const auto& b : kBad) {
    SCOPED_TRACE(std::to_string(b.freq) + "/" + b.sub);
    EXPECT_EQ(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, b.freq, "", &job, &count, b.sub));
    EXPECT_EQ(nullptr, job);
    EXPECT_EQ(0, count);
  }
  EXPECT_EQ(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", nullptr, &count, ""));
  // An exchange without such symbols is an empty job.
  ASSERT_NE(0, HalpNewBackHistObj(QUOTE_EXCH_HK, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", &job, &count, ""));
  EXPECT_EQ(0, count);
  EXPECT_EQ(0, HalpBackHistExec(job, 0));
  EXPECT_NE(0, HalpReleaseBackHistObj(0, 0, 0, 0, "", job));
  // Handles that are no live job.
  int local = 0;
  EXPECT_EQ(0, HalpBackHistExec(&local, 0));
  EXPECT_EQ(0, HalpBackHistAbort(&local));
  EXPECT_EQ(0, HalpReleaseBackHistObj(0, 0, 0, 0, "", &local));
  EXPECT_EQ(0, HalpBackHistAbort(nullptr));
  // Without a source nothing starts.
  HalpRTDisconnect();
  HalpFini();
  EXPECT_EQ(0, HalpNewBackHistObj(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, QUOTE_FREQ_DAY, "", &job, &count, ""));
  EXPECT_EQ("<refused>", Html("2330.TW", "Profile", ""));
}

}  // namespace
