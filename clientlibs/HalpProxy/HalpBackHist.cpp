#include "clientlibs/HalpProxy/HalpBackHist.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "platform/win32/pathmap.h"

namespace {

// Bars are asked for in pages, so that an abort is seen between them; a symbol's file holds at
// most kMaxBars.
constexpr int kPage = 5000;
constexpr int kMaxBars = 100000;

struct Job {
  // The source the job lists the symbols of: it is called only through a use of that very
  // source (HalpSourceUse), so a job outliving it downloads nothing and never calls it.
  unsigned long long source = 0;
  int exchange = 0;
  int freq = 0;
  std::string folder;
  std::vector<int> symbols;
  std::vector<std::string> ids;
  std::atomic<bool> aborted{false};
};

struct Jobs {
  std::mutex mu;
  std::string folder;
  std::set<std::shared_ptr<Job>> live;
};

Jobs& J() {
  static Jobs j;
  return j;
}

std::shared_ptr<Job> Live(void* handle) {
  std::lock_guard<std::mutex> lk(J().mu);
  for (const auto& j : J().live)
    if (j.get() == handle) return j;
  return nullptr;
}

// A symbol id as a file name: letters, digits, '.' and '-' only, never a hidden name or "..".
std::string FileName(const std::string& id) {
  std::string name;
  for (char c : id) name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
  if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
  return name;
}

// The bars of a symbol, oldest first, read back page by page from the newest; false when the
// server keeps none or the job was aborted meanwhile.
bool Fetch(const Job& job, int sym, std::vector<QuoteBar>& bars) {
  bars.clear();
  int32_t end = 0;
  while (static_cast<int>(bars.size()) < kMaxBars) {
    std::vector<QuoteBar> page;
    {
      HalpSourceUse src(job.source);
      if (!src || !src->GetHistory(sym, static_cast<QuoteFreq>(job.freq), end, kPage, page)) return false;
    }
    if (job.aborted) return false;
    // A server that does not keep to the end date would hand the same bars again.
    if (end > 0 && !page.empty() && page.back().date > end) break;
    const bool more = static_cast<int>(page.size()) >= kPage && page.front().date > 0;
    if (more) {
      // The oldest date may go on before the page: it comes whole with the next one (a page of
      // one date only is kept, and the next one ends before it).
      const int32_t oldest = page.front().date;
      auto cut = std::find_if(page.begin(), page.end(), [&](const QuoteBar& b) { return b.date != oldest; });
      if (cut != page.end()) {
        page.erase(page.begin(), cut);
        end = oldest;
      } else {
        end = oldest - 1;
      }
    }
    bars.insert(bars.begin(), page.begin(), page.end());
    if (!more || end <= 0) break;
  }
  if (static_cast<int>(bars.size()) > kMaxBars) bars.erase(bars.begin(), bars.end() - kMaxBars);
  return true;
}

}  // namespace

void HalpSetBackHistFolder(LPCSTR szFolder) {
  std::lock_guard<std::mutex> lk(J().mu);
  J().folder = szFolder ? szFolder : "";
}

int HalpNewBackHistObj(int nExch, int nSymbolType, int, int nFreq, LPCSTR, void** ppJob, int* pCount, LPCSTR szSubType) {
  if (ppJob) *ppJob = nullptr;
  if (pCount) *pCount = 0;
  HalpSourceUse src;
  if (!ppJob || !pCount || !src || nFreq < QUOTE_FREQ_MIN1 || nFreq > QUOTE_FREQ_MONTH) return 0;
  int sub = 0;
  const bool bySub = szSubType && *szSubType;
  if (bySub) {
    const char* end = szSubType + std::strlen(szSubType);
    auto [at, ec] = std::from_chars(szSubType, end, sub);
    if (ec != std::errc() || at != end) return 0;
  }
  auto job = std::make_shared<Job>();
  job->source = src.Generation();
  job->exchange = nExch;
  job->freq = nFreq;
  std::vector<QuoteSymbolInfo> symbols;
  src->GetSymbols(symbols);
  for (const QuoteSymbolInfo& s : symbols)
    if (s.exchId == nExch && s.symbolType == nSymbolType && (!bySub || s.subType == sub)) {
      job->symbols.push_back(s.index);
      job->ids.push_back(s.id);
    }
  {
    std::lock_guard<std::mutex> lk(J().mu);
    job->folder = J().folder.empty() ? GetDataRoot() + "/HistData" : J().folder;
    J().live.insert(job);
  }
  *ppJob = job.get();
  *pCount = static_cast<int>(job->symbols.size());
  return 1;
}

int HalpBackHistExec(void* pJob, int nIndex) {
  std::shared_ptr<Job> job = Live(pJob);
  if (!job || job->aborted || nIndex < 0 || nIndex >= static_cast<int>(job->symbols.size())) return 0;
  const size_t i = static_cast<size_t>(nIndex);
  std::vector<QuoteBar> bars;
  if (!Fetch(*job, job->symbols[i], bars)) return 0;
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(job->folder) / std::to_string(job->exchange) / std::to_string(job->freq);
  const fs::path file = dir / (FileName(job->ids[i]) + ".csv");
  const fs::path part = dir / (FileName(job->ids[i]) + ".csv.part");
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool whole = false;
  {
    std::ofstream o(part, std::ios::binary | std::ios::trunc);
    for (const QuoteBar& b : bars) {
      if (job->aborted) break;
      o << b.date << ',' << b.time << ',' << b.open << ',' << b.high << ',' << b.low << ',' << b.close << ','
        << b.volume << ',' << b.amount << '\n';
    }
    o.flush();
    whole = o.good() && !job->aborted;
  }
  if (whole) fs::rename(part, file, ec);
  if (!whole || ec) {
    fs::remove(part, ec);
    return 0;
  }
  return 1;
}

int HalpReleaseBackHistObj(int, int, int, int, LPCSTR, void* pJob) {
  std::lock_guard<std::mutex> lk(J().mu);
  for (auto it = J().live.begin(); it != J().live.end(); ++it)
    if (it->get() == pJob) {
      J().live.erase(it);
      return 1;
    }
  return 0;
}

int HalpBackHistAbort(void* pJob) {
  std::shared_ptr<Job> job = Live(pJob);
  if (!job) return 0;
  job->aborted = true;
  return 1;
}
