/*
 * Keeps the timing rules of the download schedule: which days are trading days, when a group's
 * next window opens and what state the group is in. Window texts become absolute local times
 * through ParseWindow, which walks forward over the exchange's calendar, and AdvanceWindow later
 * moves the result on by trading days. The store writes windows and policies to registry sections
 * under names built from the keys of exchange, type and group. Window, policy and last completion
 * have a mutex each, and registry writes happen after the lock is released.
 */
#include "miratholm/sched/HistSchedule.h"

#include <cstdlib>
#include <cstring>

#include "miratholm/sched/HistScheduler.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

namespace {

constexpr int kDay = 86400;
constexpr int kMaxDaysAhead = 3660;  // a calendar with no trading day at all stops here

// The local date as one comparable number in the form of the holiday list: 5 January 2024 gives
// 20240105.
int LocalDate(time_t t) {
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  return (tmv.tm_year + 1900) * 10000 + (tmv.tm_mon + 1) * 100 + tmv.tm_mday;
}

// Today (of now) at hh:mm:00 local time.
time_t TodayAt(time_t now, int hh, int mm) {
  struct tm tmv = {};
  localtime_r(&now, &tmv);
  tmv.tm_hour = hh;
  tmv.tm_min = mm;
  tmv.tm_sec = 0;
  // A negative value lets mktime work out whether daylight saving applies at the new hour, which
  // can differ from the state at now.
  tmv.tm_isdst = -1;
  return mktime(&tmv);
}

// Reads fixed positions after leading spaces: "09:05" gives 9 from the first two characters and 5
// from the fourth on. The hour therefore needs two digits; a text of three characters or fewer has
// minute 0.
void TimeOfDay(const CString& part, int* hh, int* mm) {
  std::string s = static_cast<LPCTSTR>(part);
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  *hh = std::atoi(s.substr(0, 2).c_str());
  *mm = s.size() > 3 ? std::atoi(s.c_str() + 3) : 0;
}

CString Hm(time_t t) {
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  char b[8];
  std::strftime(b, sizeof b, "%H:%M", &tmv);
  return b;
}

}  // namespace

// A time of -1 means no time, so it matches no day, not even another -1.
bool IsSameLocalDay(time_t a, time_t b) { return a != -1 && b != -1 && LocalDate(a) == LocalDate(b); }

// ---- Store ----------------------------------------------------------------------------------

bool CScheduleStore::GetString(const char* section, const CString& name, CString* out) const {
  HKEY k = nullptr;
  // Without a key the store is memory-less: reads fail here and leave the output untouched, and
  // the setters return without writing.
  if (m_key.empty() || RegOpenKeyExA(HKEY_CURRENT_USER, (m_key + "\\" + section).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
    return false;
  char buf[512] = "";
  DWORD type = 0, size = sizeof buf - 1;
  bool ok = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS && type == REG_SZ;
  RegCloseKey(k);
  // A registry string may be stored with or without its terminator, so the length is bounded by
  // the size that was read.
  if (ok) *out = CString(buf, static_cast<int>(strnlen(buf, size)));
  return ok;
}

bool CScheduleStore::GetDword(const char* section, const CString& name, DWORD* out) const {
  HKEY k = nullptr;
  if (m_key.empty() || RegOpenKeyExA(HKEY_CURRENT_USER, (m_key + "\\" + section).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
    return false;
  DWORD v = 0, type = 0, size = sizeof v;
  bool ok = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS && type == REG_DWORD;
  RegCloseKey(k);
  if (ok) *out = v;
  return ok;
}

void CScheduleStore::SetString(const char* section, const CString& name, const CString& value) const {
  HKEY k = nullptr;
  if (m_key.empty() || RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\" + section).c_str(), 0, nullptr, 0, KEY_WRITE,
                                       nullptr, &k, nullptr) != ERROR_SUCCESS)
    return;
  // The size of a REG_SZ value includes the terminating null, hence the one extra byte.
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(value)),
                 static_cast<DWORD>(value.GetLength() + 1));
  RegCloseKey(k);
}

void CScheduleStore::SetDword(const char* section, const CString& name, DWORD value) const {
  HKEY k = nullptr;
  if (m_key.empty() || RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\" + section).c_str(), 0, nullptr, 0, KEY_WRITE,
                                       nullptr, &k, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(k);
}

// ---- Data sets, exchanges -------------------------------------------------------------------

time_t CScheduleTA::GetLastCompletion() const {
  std::lock_guard<std::mutex> lk(m_mu);
  return m_last;
}

void CScheduleTA::SetLastCompletion(time_t t) {
  std::lock_guard<std::mutex> lk(m_mu);
  m_last = t;
}

// The frequencies follow each other without a separator: group "1,2,3", id 5 and frequencies 4 and
// 5 give "1,2,3,5,45". Changing the frequencies or their order therefore changes the name.
CString CScheduleTA::ValueName() const {
  CString out = group ? group->ValueName() : CString("0,0,0");
  out.AppendFormat(",%d,", id);
  for (BYTE f : freqs) out.AppendFormat("%d", static_cast<int>(f));
  return out;
}

bool CScheduleExchange::IsHoliday(time_t t) const {
  if (t == -1) return false;
  int d = LocalDate(t);
  for (int h : holidays)
    if (h == d) return true;
  return false;
}

bool CScheduleExchange::IsRestDay(time_t t) const {
  if (t == -1) return false;
  struct tm tmv = {};
  localtime_r(&t, &tmv);
  for (BYTE r : restDays)
    if (r == tmv.tm_wday + 1) return true;
  return false;
}

// ---- Groups ---------------------------------------------------------------------------------

CScheduleGroup::~CScheduleGroup() {
  // A download still held is cancelled first, while the group's other members exist; the worker
  // object goes with its pointer afterwards.
  if (m_download) m_download->Cancel(15000);
}

CScheduleExchange* CScheduleGroup::Exchange() const { return type ? type->exchange : nullptr; }

CString CScheduleGroup::ValueName() const {
  CString out;
  out.Format("%d,%d,%d", Exchange() ? Exchange()->key : 0, type ? type->key : 0, key);
  return out;
}

CString CScheduleGroup::DisplayName() const {
  if (!name.IsEmpty()) return name;
  CString out;
  out.Format("GroupID %d", key);
  return out;
}

time_t CScheduleGroup::GetWindowStart() const {
  std::lock_guard<std::mutex> lk(m_winMu);
  return m_start;
}

int CScheduleGroup::GetWindowDuration() const {
  std::lock_guard<std::mutex> lk(m_winMu);
  return m_duration;
}

int CScheduleGroup::GetPolicy() const {
  std::lock_guard<std::mutex> lk(m_policyMu);
  return m_policy;
}

void CScheduleGroup::SetWindowValues(time_t start, int duration) {
  {
    std::lock_guard<std::mutex> lk(m_winMu);
    m_start = start;
    m_duration = duration;
  }
}

void CScheduleGroup::SetWindow(time_t start, int duration) {
  SetWindowValues(start, duration);
  // Just the hours are stored, not the date; ParseWindow finds the date again from the text and
  // the calendar.
  if (owner) owner->store.SetString("HistSchTime", ValueName(), Hm(start) + "-" + Hm(start + duration));
}

void CScheduleGroup::SetPolicy(int policy, BOOL persist) {
  {
    std::lock_guard<std::mutex> lk(m_policyMu);
    m_policy = policy;
  }
  if (persist && owner) owner->store.SetDword("HistPolicy", ValueName(), static_cast<DWORD>(policy));
}

time_t CScheduleGroup::GetLastUpdate() const {
  time_t latest = -1;
  if (tas.empty()) return -1;
  for (const auto& ta : tas) {
    time_t t = ta->GetLastCompletion();
    if (t == -1) return -1;
    if (t > latest) latest = t;
  }
  return latest;
}

BOOL CScheduleGroup::IsDownloadingByHand() const { return m_download && m_download->Mode() == 1; }

// The order of the tests is the priority. A download by hand does not give 0 but falls through to
// the later states. State 2 needs both the last update and the window start to lie on today, so
// moving the window to a later day brings the group back to 1.
int CScheduleGroup::GetState() const {
  if (m_download && m_download->Mode() == 0) return 0;
  if (m_queued) return 4;
  if (GetPolicy() == 0) return 3;
  const time_t now = owner ? owner->Now() : time(nullptr);
  time_t last = GetLastUpdate();
  if (last != -1 && IsSameLocalDay(last, now) && IsSameLocalDay(GetWindowStart(), now)) return 2;
  return 1;
}

void CScheduleGroup::ParseWindow(const CString& text, time_t* start, int* duration) const {
  *start = 0;
  *duration = 0;
  if (text.IsEmpty()) return;
  int dash = text.Find('-');
  CString a = dash < 0 ? text : text.Left(dash), b = dash < 0 ? CString("00:00") : text.Mid(dash + 1);
  int h0 = 0, m0 = 0, h1 = 0, m1 = 0;
  TimeOfDay(a, &h0, &m0);
  TimeOfDay(b, &h1, &m1);
  const time_t now = owner ? owner->Now() : time(nullptr);
  time_t s = TodayAt(now, h0, m0), e = TodayAt(now, h1, m1);
  // An end before the start belongs to the next day: 22:00-02:00 gives a duration of 4 hours,
  // 14400 seconds.
  if (e < s) e += kDay;
  int d = static_cast<int>(e - s);
  if (const CScheduleExchange* x = Exchange())
    for (int i = 0; i < kMaxDaysAhead && (!x->IsTradingDay(s) || s + d < now); ++i) s += kDay;
  *start = s;
  *duration = d;
}

void CScheduleGroup::AdvanceWindow() {
  time_t s = GetWindowStart() + kDay;
  if (const CScheduleExchange* x = Exchange())
    for (int i = 0; i < kMaxDaysAhead && !x->IsTradingDay(s); ++i) s += kDay;
  SetWindowValues(s, GetWindowDuration());
}
