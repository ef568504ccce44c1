// The back-history source of the scheduler over the quote library's market: a job lists the
// symbols of one exchange and symbol type (and sub-type, when the schedule names one as a
// number); each item writes one symbol's K-line bars of the job's frequency to
// <folder>/<exchange>/<frequency>/<symbol>.csv ("date,time,open,high,low,close,volume,amount",
// prices as the market scales them), through a temporary file renamed when it is whole.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "miratholm/sched/HistScheduler.h"

class IQuoteDataSource;

class CQuoteBackHistSource : public IBackHistSource {
 public:
  // source NULL: the quote library's market at the time of each job, called only while the
  // library holds it (a job whose market was taken away downloads nothing more); another source
  // is the caller's and outlives the jobs.
  CQuoteBackHistSource(IQuoteDataSource* source, std::string folder);
  BOOL NewJob(int exchange, int symbolType, int dataSet, int freq, const CString& subType, void** job, int* count) override;
  BOOL Exec(void* job, int index) override;
  void Release(void* job) override;
  void Abort(void* job) override;
  // The file of a symbol's bars.
  static std::string BarsFile(const std::string& folder, int exchange, int freq, const std::string& symbolId);

 private:
  struct Job {
    IQuoteDataSource* source = nullptr;  // the caller's, or NULL: the library's of `generation`
    unsigned long long generation = 0;
    int exchange = 0, freq = 0;
    std::vector<int> symbols;
    std::vector<std::string> ids;
    std::atomic<bool> aborted{false};
  };
  IQuoteDataSource* m_source;
  std::string m_folder;
};
