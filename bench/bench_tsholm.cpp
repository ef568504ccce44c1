// Query round trips through the trade-service library against the brokerage double on loopback,
// beside plain libcurl POSTs of the same bytes to the same server on one reused connection (the
// baseline): the ratio of the two times is what the library itself costs (tokens, M1
// encryption, gzip, XML reading, result XML, WinINet). Goal: under 1.10.
//
//   build/<dir>/bin/bench_tsholm
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageServer.h"
#include "tsholm/net/CTradeServiceHttp.h"
#include "tsholm/service/CTradeServiceObject.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CAnswerReader.h"

namespace {

constexpr int kRoundTrips = 10000;
const char kAnswer[] =
    "<Result ServerTime='20240315 093000'><Data>"
    "<Row StockID='2330' Qty='1000' Price='585.00' State='30'/>"
    "<Row StockID='2317' Qty='2000' Price='104.50' State='30'/>"
    "<Row StockID='1101' Qty='3000' Price='33.20' State='10'/>"
    "</Data></Result>";

std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : GOX_SOURCE_DIR_DEFAULT) + "/resources/tsholm/TSKeys.ini";
}

// One double and one initialised object for the whole run; logs go to a private data root.
struct Rig {
  sim::BrokerageServer server;
  CTradeServiceObject object;
  TSAccount account;
  CPtrArray accounts;
  TSCASign ca;
  bool ok = false;

  Rig() : server(Config()) {
    if (!std::getenv("MIRATHOLM_HOME")) {
      static const std::string dir = gox::test::MakeTempDir("bench_tsholm_");
      if (!dir.empty()) setenv("MIRATHOLM_HOME", dir.c_str(), 1);
    }
    if (!server.Start()) return;
    server.AddAccount({"A123", "pw1", "B01", "C01", "bench"});
    server.SetPageAnswer("eQueryAll2", kAnswer);
    std::string init = "<TSInitData><StockServer>" + server.ServerUrl("query") + "</StockServer><KeyFile>" +
                       KeyFile() + "</KeyFile></TSInitData>";
    if (!object.Init(init.c_str())) return;
    object.SetMarketFlags(1);
    account.u0 = "A123";
    account.u1 = "B01";
    account.u3 = "C01";
    account.kind = 1;
    accounts.Add(&account);
    ok = true;
  }
  static sim::BrokerageConfig Config() {
    sim::BrokerageConfig config;
    config.keysFile = KeyFile();
    config.gzipAnswers = true;
    return config;
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_TsholmQueryRoundTrip(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) {
    state.SkipWithError("the double or Init failed");
    return;
  }
  CString result;
  int n = 0;
  for (auto _ : state) {
    if (rig.object.ExecutePage(2, 3, &rig.accounts, &rig.ca, nullptr, nullptr, &result, nullptr) != 1) {
      state.SkipWithError("query failed");
      break;
    }
    benchmark::DoNotOptimize(result.GetLength());
    if (++n % 1000 == 0) rig.server.ClearRequests();
  }
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlainCurlPostReused(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) {
    state.SkipWithError("the double or Init failed");
    return;
  }
  // The very bytes and headers the library sent, replayed.
  CString result;
  rig.server.ClearRequests();
  rig.object.ExecutePage(2, 3, &rig.accounts, &rig.ca, nullptr, nullptr, &result, nullptr);
  auto request = rig.server.LastRequest();
  if (!request) {
    state.SkipWithError("no request recorded");
    return;
  }
  curl_slist* headers = nullptr;
  for (const auto& h : request->headers)
    if (h.first != "Host" && h.first != "Content-Length") headers = curl_slist_append(headers, (h.first + ": " + h.second).c_str());
  headers = curl_slist_append(headers, "Expect:");
  std::string url = rig.server.ServerUrl("query") + "eQueryAll2.aspx";
  std::string answer;
  int n = 0;
  // One handle for the whole run: curl keeps its connection alive between the requests.
  CURL* curl = curl_easy_init();
  for (auto _ : state) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request->rawBody.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->rawBody.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    answer.clear();
    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
      state.SkipWithError("curl failed");
      break;
    }
    benchmark::DoNotOptimize(answer.size());
    if (++n % 1000 == 0) rig.server.ClearRequests();
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The goal in one figure: tsholm queries and curl POSTs of the same bytes, interleaved so that
// both see the same machine load; "ratio" is tsholm's mean time over curl's (goal: under 1.10).
void BM_TsholmAgainstCurl(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) {
    state.SkipWithError("the double or Init failed");
    return;
  }
  CString result;
  rig.server.ClearRequests();
  rig.object.ExecutePage(2, 3, &rig.accounts, &rig.ca, nullptr, nullptr, &result, nullptr);
  auto request = rig.server.LastRequest();
  if (!request) {
    state.SkipWithError("no request recorded");
    return;
  }
  curl_slist* headers = nullptr;
  for (const auto& h : request->headers)
    if (h.first != "Host" && h.first != "Content-Length") headers = curl_slist_append(headers, (h.first + ": " + h.second).c_str());
  headers = curl_slist_append(headers, "Expect:");
  std::string url = rig.server.ServerUrl("query") + "eQueryAll2.aspx";
  std::string answer;
  CURL* curl = curl_easy_init();
  using Clock = std::chrono::steady_clock;
  Clock::duration inTsholm{}, inCurl{};
  int n = 0;
  for (auto _ : state) {
    Clock::time_point a = Clock::now();
    if (rig.object.ExecutePage(2, 3, &rig.accounts, &rig.ca, nullptr, nullptr, &result, nullptr) != 1) {
      state.SkipWithError("query failed");
      break;
    }
    Clock::time_point b = Clock::now();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request->rawBody.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->rawBody.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    answer.clear();
    if (curl_easy_perform(curl) != CURLE_OK) {
      state.SkipWithError("curl failed");
      break;
    }
    Clock::time_point c = Clock::now();
    inTsholm += b - a;
    inCurl += c - b;
    if (++n % 1000 == 0) rig.server.ClearRequests();
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double tsholmUs = std::chrono::duration<double, std::micro>(inTsholm).count() / iterations;
  const double curlUs = std::chrono::duration<double, std::micro>(inCurl).count() / iterations;
  state.counters["tsholm_us"] = tsholmUs;
  state.counters["curl_us"] = curlUs;
  state.counters["ratio"] = curlUs > 0 ? tsholmUs / curlUs : 0;
  state.counters["goal"] = 1.10;
}

// Reading the rows of one large answer into the records XML: time per row must stay flat from
// ten thousand to a million rows (linear in all).
const TSFieldMapEntry kRowMap[] = {
    {"StockID", 0, 0, -1}, {"Qty", 1, 1, -1}, {"Price", 1, 2, -1}, {"State", 1, 3, -1}, {"", 0, -1, -1},
};

void BM_ReadAnswerRows(benchmark::State& state) {
  const long rows = state.range(0);
  std::string text = "<Result ServerTime='20240315 093000'><Data>";
  text.reserve(static_cast<size_t>(rows) * 64 + 64);
  for (long i = 0; i < rows; ++i)
    text += "<Row StockID='" + std::to_string(1000 + i % 9000) + "' Qty='1000' Price='585.00' State='30'/>";
  text += "</Data></Result>";
  MSXML2::IXMLDOMDocument doc;
  if (!LoadAnswerDocument(text.c_str(), &doc)) {
    state.SkipWithError("answer did not load");
    return;
  }
  for (auto _ : state) {
    CAnswerReader reader;
    if (!reader.ReadRows(doc, kRowMap, nullptr, CAnswerReader::kModeRecords, nullptr)) {
      state.SkipWithError("rows not read");
      break;
    }
    benchmark::DoNotOptimize(reader.GetRecordsXml());
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}

BENCHMARK(BM_ReadAnswerRows)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The rows of an order list as wide as the real one: 1,000 rows of 30 attributes read through a
// map of 44 names, 14 of which the rows lack (optional fields of other kinds of order).
void BM_ReadWideAnswerRows(benchmark::State& state) {
  std::vector<TSFieldMapEntry> map;
  std::string row = "<Row";
  for (int i = 0; i < 44; ++i) {
    TSFieldMapEntry e{};
    std::snprintf(e.name, sizeof e.name, "Field%02d", i);
    e.optional = 1;
    e.fieldIndex = i < 31 ? i : -1;
    e.extraIndex = i < 31 ? -1 : i - 31;
    map.push_back(e);
    if (i % 3 != 2) row += std::string(" ") + e.name + "='v" + std::to_string(i) + "'";
  }
  map.push_back(TSFieldMapEntry{});
  row += "/>";
  std::string text = "<Result><Data>";
  for (int i = 0; i < 1000; ++i) text += row;
  text += "</Data></Result>";
  MSXML2::IXMLDOMDocument doc;
  if (!LoadAnswerDocument(text.c_str(), &doc)) {
    state.SkipWithError("answer did not load");
    return;
  }
  for (auto _ : state) {
    CAnswerReader reader;
    if (!reader.ReadRows(doc, map.data(), nullptr, CAnswerReader::kModeRecords, nullptr)) {
      state.SkipWithError("rows not read");
      break;
    }
    benchmark::DoNotOptimize(reader.GetRecordsXml());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_ReadWideAnswerRows)->Unit(benchmark::kMicrosecond);

// The same bytes through the library's HTTP client alone (WinINet over the pooled connection):
// what the HTTP layer adds to the baseline, apart from the library's own work.
void BM_TradeServiceHttpPost(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) {
    state.SkipWithError("the double or Init failed");
    return;
  }
  CString result;
  rig.server.ClearRequests();
  rig.object.ExecutePage(2, 3, &rig.accounts, &rig.ca, nullptr, nullptr, &result, nullptr);
  auto request = rig.server.LastRequest();
  if (!request) {
    state.SkipWithError("no request recorded");
    return;
  }
  std::string url = rig.server.ServerUrl("query") + "eQueryAll2.aspx";
  int n = 0;
  for (auto _ : state) {
    CTradeServiceHttp http;
    http.Open("", "");
    for (const auto& h : request->headers)
      if (h.first != "Host") http.AddRequestHeader(h.first, h.second);
    if (http.Post(url, request->rawBody.data(), static_cast<int>(request->rawBody.size()), 120000) != 200) {
      state.SkipWithError("post failed");
      break;
    }
    benchmark::DoNotOptimize(http.GetLength());
    if (++n % 1000 == 0) rig.server.ClearRequests();
  }
}

BENCHMARK(BM_TsholmQueryRoundTrip)->Iterations(kRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TradeServiceHttpPost)->Iterations(kRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TsholmAgainstCurl)->Iterations(kRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainCurlPostReused)->Iterations(kRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
