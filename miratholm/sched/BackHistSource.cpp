/*
 * Lists the symbols of one exchange and type as a job and downloads them one by one into CSV
 * files. NewJob reads the market's symbol list once and stores the matching indexes and ids side
 * by side; Exec takes one position of that list, fetches its bars into memory and writes them to
 * disk. Abort raises an atomic flag that Exec polls, and Release deletes the job, so it must come
 * after the last Exec or Abort on that job.
 */
#include "miratholm/sched/BackHistSource.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace {
constexpr int kMaxBars = 100000;
}

CQuoteBackHistSource::CQuoteBackHistSource(IQuoteDataSource* source, std::string folder)
    : m_source(source), m_folder(std::move(folder)) {}

std::string CQuoteBackHistSource::BarsFile(const std::string& folder, int exchange, int freq, const std::string& symbolId) {
  // A symbol id becomes a file name of safe characters only.
  std::string name;
  for (char c : symbolId) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
  // An empty id or one with a leading dot gets an underscore in front, so ".." becomes "_.." and
  // cannot name the parent folder.
  if (name.empty() || name[0] == '.') name = "_" + name;
  return folder + "/" + std::to_string(exchange) + "/" + std::to_string(freq) + "/" + name + ".csv";
}

BOOL CQuoteBackHistSource::NewJob(int exchange, int symbolType, int, int freq, const CString& subType, void** job, int* count) {
  std::optional<HalpSourceUse> use;
  if (!m_source) use.emplace();
  IQuoteDataSource* src = m_source ? m_source : use->Get();
  if (!src || !job || !count || freq < QUOTE_FREQ_MIN1 || freq > QUOTE_FREQ_MONTH) return FALSE;
  std::vector<QuoteSymbolInfo> symbols;
  src->GetSymbols(symbols);
  auto* j = new Job;
  j->source = m_source;
  j->generation = m_source ? 0 : use->Generation();
  j->exchange = exchange;
  j->freq = freq;
  char* end = nullptr;
  long sub = subType.IsEmpty() ? -1 : std::strtol(subType, &end, 10);
  // The sub-type filters when the whole text is a number: "12" keeps sub-type 12, while "" or
  // "12a" lets every sub-type through.
  const bool bySub = !subType.IsEmpty() && end && *end == '\0';
  for (const QuoteSymbolInfo& s : symbols)
    if (s.exchId == exchange && s.symbolType == symbolType && (!bySub || s.subType == sub)) {
      j->symbols.push_back(s.index);
      j->ids.push_back(s.id);
    }
  *job = j;
  *count = static_cast<int>(j->symbols.size());
  return TRUE;
}

BOOL CQuoteBackHistSource::Exec(void* job, int index) {
  auto* j = static_cast<Job*>(job);
  if (!j || j->aborted || index < 0 || index >= static_cast<int>(j->symbols.size())) return FALSE;
  std::vector<QuoteBar> bars;
  {
    // The library's market is held for the fetch alone; the end of the block gives it up before
    // the disk work starts.
    std::optional<HalpSourceUse> use;
    if (!j->source) use.emplace(j->generation);
    IQuoteDataSource* src = j->source ? j->source : use->Get();
    if (!src || !src->GetHistory(j->symbols[static_cast<size_t>(index)], static_cast<QuoteFreq>(j->freq), 0, kMaxBars, bars))
      return FALSE;
  }
  const std::string file = BarsFile(m_folder, j->exchange, j->freq, j->ids[static_cast<size_t>(index)]);
  // With an error code the call does not throw; a folder that could not be made shows up below as
  // a file that did not open.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  const std::string tmp = file + ".part";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    for (const QuoteBar& b : bars) {
      if (j->aborted) break;
      o << b.date << ',' << b.time << ',' << b.open << ',' << b.high << ',' << b.low << ',' << b.close << ',' << b.volume
        << ',' << b.amount << '\n';
    }
    if (!o || j->aborted) {
      o.close();
      std::filesystem::remove(tmp, ec);
      return FALSE;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  return ec ? FALSE : TRUE;
}

void CQuoteBackHistSource::Release(void* job) { delete static_cast<Job*>(job); }

void CQuoteBackHistSource::Abort(void* job) {
  if (job) static_cast<Job*>(job)->aborted = true;
}
