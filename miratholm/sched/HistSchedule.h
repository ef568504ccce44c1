// The historical-data schedule: exchanges (rest weekdays, holidays), their symbol types, the
// schedule groups of each type (a daily time window on the exchange's trading days, a policy, a
// state) and the data sets of each group (a number and its frequencies), loaded from the
// configuration document's /Configuration/HistData/Exch elements. The current window, the
// policy and each data set's last completion persist in the user's registry key
// (HistSchTime, HistPolicy, HistLastDuty).
#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

class CHistScheduler;
class CHistDownloadWorker;
class CScheduleGroup;
class CScheduleSymbolType;
class CScheduleExchange;
class CScheduleExeQueue;

// Where the schedule's settings persist: sections of one registry key (HKEY_CURRENT_USER).
class CScheduleStore {
 public:
  explicit CScheduleStore(std::string key = std::string()) : m_key(std::move(key)) {}
  void SetKey(std::string key) { m_key = std::move(key); }
  bool GetString(const char* section, const CString& name, CString* out) const;
  bool GetDword(const char* section, const CString& name, DWORD* out) const;
  void SetString(const char* section, const CString& name, const CString& value) const;
  void SetDword(const char* section, const CString& name, DWORD value) const;

 private:
  std::string m_key;
};

class CScheduleTA {
 public:
  int id = 0;
  std::vector<BYTE> freqs;
  CScheduleGroup* group = nullptr;
  time_t GetLastCompletion() const;
  void SetLastCompletion(time_t t);
  // "<exchange>,<type>,<group>,<id>,<frequencies>"
  CString ValueName() const;

 private:
  mutable std::mutex m_mu;
  time_t m_last = -1;
};

class CScheduleGroup {
 public:
  int key = 0, sort = 0, defaultFlag = 0;
  CString name;
  time_t cfgStart = -1;
  int cfgDuration = 0;
  std::vector<std::unique_ptr<CScheduleTA>> tas;
  CScheduleSymbolType* type = nullptr;
  CHistScheduler* owner = nullptr;
  // Shown in the scheduler dialog's list: its row (-1 none) and the download's progress.
  std::atomic<int> row{-1}, total{0}, done{0};

  ~CScheduleGroup();
  CScheduleExchange* Exchange() const;
  // 0 a scheduled download runs, 4 queued, 3 policy 0, 2 updated today and the window starts
  // today, 1 otherwise.
  int GetState() const;
  BOOL IsDownloadingByHand() const;
  // The latest completion of the data sets; -1 when one of them never completed (or none).
  time_t GetLastUpdate() const;
  time_t GetWindowStart() const;
  int GetWindowDuration() const;
  int GetPolicy() const;
  // Store and write HistSchTime / HistPolicy (persist FALSE: memory only).
  void SetWindow(time_t start, int duration);
  void SetPolicy(int policy, BOOL persist = TRUE);
  // One trading day on (the registry is not written).
  void AdvanceWindow();
  // A window text "HH:MM-HH:MM": today's window, moved to the first trading day's window that
  // has not ended yet (a group without exchange keeps today's).
  void ParseWindow(const CString& text, time_t* start, int* duration) const;
  // "<exchange>,<type>,<group>"
  CString ValueName() const;
  CString DisplayName() const;

  // The run-time: a download of all data sets (mode 0 scheduled, 1 by hand).
  BOOL StartDownload(int mode);
  void CancelDownload();
  CHistDownloadWorker* Download() const { return m_download.get(); }
  void DeleteDownload();
  bool IsQueued() const { return m_queued; }

 private:
  friend class CScheduleExeQueue;
  friend class CHistScheduler;
  void SetWindowValues(time_t start, int duration);
  mutable std::mutex m_winMu, m_policyMu;
  time_t m_start = -1;
  int m_duration = 0;
  int m_policy = 0;
  std::unique_ptr<CHistDownloadWorker> m_download;
  std::atomic<bool> m_queued{false};
};

class CScheduleSymbolType {
 public:
  int key = 0, sort = 0;
  CString name, subType;
  CScheduleExchange* exchange = nullptr;
  std::map<int, std::unique_ptr<CScheduleGroup>> groups;
};

class CScheduleExchange {
 public:
  int key = 0, sort = 0;
  CString name;
  std::vector<BYTE> restDays;  // 1 Sunday ... 7 Saturday
  std::vector<int> holidays;   // yyyymmdd
  std::map<int, std::unique_ptr<CScheduleSymbolType>> types;
  bool IsHoliday(time_t t) const;
  bool IsRestDay(time_t t) const;
  bool IsTradingDay(time_t t) const { return t != -1 && !IsHoliday(t) && !IsRestDay(t); }
};

// Same calendar day in local time.
bool IsSameLocalDay(time_t a, time_t b);
