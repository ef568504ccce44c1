// The trade dates of one trade service: for each trading session the current, next and last
// trade date, and per account type an account trade date. They are handed to the login server's
// library (VornObj) and to the trade API's object library (YorvObj), which date orders, reports
// and quotes by them; when the next date's time comes the login server's library is switched to
// it even when the service cannot be asked, and the dates are asked for again every 30 minutes.
//
// The service's worker thread (Start) asks for the dates of every date node (the account types
// of the service's accounts) at once, then checks once a second whether a date has expired or is
// due for refresh and asks for that node's dates again. Every access to the records and the
// nodes holds the lock, which is never held while a request waits for its answer.
#pragma once
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"

class CTradeDates {
 public:
  struct Stored {
    YorvP_TDATE rec;
    time_t nextChange = 0;   // local clock: the next date takes effect
    time_t nextRefresh = 0;  // local clock: the node's dates are asked for again
  };
  struct StoredAcc {
    YorvP_ACCTDATE rec;
    time_t nextChange = 0;
  };

  // Holds a reference of ts (may be null: nothing is asked).
  CTradeDates(const CString& tsid, ITSObject* ts);
  ~CTradeDates();
  CTradeDates(const CTradeDates&) = delete;
  CTradeDates& operator=(const CTradeDates&) = delete;

  // The clock and the random delay (0-59 s) the records use; the C library's by default.
  std::function<time_t()> m_now;
  std::function<int()> m_randomDelay;

  // A record of the answer (key, record) and an account record; offset = local - server time.
  BOOL SetTDate(int key, YorvP_TDATE rec, time_t offset);
  BOOL SetAccTDate(int accType, YorvP_ACCTDATE rec, time_t offset);
  // An answer's dates: the id maps emptied, then every account record, then every record.
  void Apply(const YorvP_TDATE_ANSWER& answer);
  // The dates a trade login brought: applied as an answer, each record under a date node of its
  // request key (made when missing), and asked for again only in 30 minutes. TRUE.
  BOOL HandleLoginTDate(const YorvP_TDATE_ANSWER& answer);
  // Whether a date of a record expired (the login server's library is switched to the next
  // date) or is due for refresh; *key the record's request key.
  BOOL CheckNextTDate(time_t now, int* key);
  BOOL CheckNextAccTDate(time_t now, int* key);
  // After a request of key (-1: every record): refresh in 30 minutes, or within a minute after a
  // failure.
  void SetTDateRefresh(BOOL result, int key);
  BOOL FindDateNode(int key, BOOL create);
  BOOL GetStored(int key, int subKey, Stored* out);
  int GetTDateCount();
  int GetAccTDateCount();
  // The stored account date (YYYYMMDD) of the type, 0 when none.
  int GetAccTDate(int accType);

  // One trade-date request of a node key, waiting at most 120 s (or until Stop); FALSE on any
  // failure. The request goes under the service's first account.
  BOOL UpdateTDate(int key);
  // UpdateTDate for every node whose key matches (-1 all), each followed by SetTDateRefresh;
  // the last result (FALSE without a service or a matching node).
  BOOL UpdateTDates(int key);

  // The worker: asks for every node's dates, then checks once a second. Start ends a running
  // worker first; Stop empties the records and the nodes.
  BOOL Start();
  void Stop();
  // Asks the worker to request the dates of every node again (the system time changed).
  void RequestAll();
  BOOL IsRunning() const { return m_worker.joinable(); }

  // A YYYYMMDD value as the local time of its midnight; 0 or less when it is no valid date.
  static time_t DateToTime(int yyyymmdd);

 private:
  void Run();
  time_t Now() const { return m_now ? m_now() : std::time(nullptr); }
  int RandomDelay() const;
  bool Stopping();

  CString m_strTSID;
  ITSObject* m_pTS;
  std::mutex m_mu;  // the records, the nodes and the worker's flags
  std::condition_variable m_cv;
  std::map<std::string, Stored> m_dates;  // "%d_%d" key, sub-key
  std::map<int, StoredAcc> m_accDates;    // account type
  std::vector<int> m_nodes;
  bool m_stop = false, m_all = false;
  std::thread m_worker;
};
