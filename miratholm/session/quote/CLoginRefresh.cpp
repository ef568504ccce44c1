/*
 * Runs the base-data refresh on a worker thread, between HalpRefreshBegin and HalpRefreshEnd, and
 * reports to a window by posted messages. Start takes the window handle and launches Run, which
 * announces its steps and its result through Post. The mutex m_mu guards the abort flag, the
 * silenced flag and the window handle, which both threads use; the atomic m_running tells when the
 * worker is done with Run.
 */
#include "miratholm/session/quote/CLoginRefresh.h"

#include <pthread.h>
#include <chrono>
#include <memory>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRefresh.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/UserSettings.h"
#include "platform/windows.h"

CLoginRefreshThread::~CLoginRefreshThread() {
  {
    // The inner block releases m_mu before the join: the worker takes the same mutex in Post and
    // IsAbortRequested, so joining with it held could deadlock.
    std::lock_guard<std::mutex> lk(m_mu);
    m_silenced = true;
    m_abort = true;
  }
  if (m_thread.joinable()) {
    HalpRefreshAbort();
    m_thread.join();
  }
}

void CLoginRefreshThread::SetServer(const CString& dbAddress, const CString& key) {
  m_dbAddress = dbAddress;
  m_key = key;
  m_serverSet = true;
}

BOOL CLoginRefreshThread::Start(HWND hNotify) {
  if (m_running) return FALSE;
  // A worker that has ended stays joinable until it is joined, and assigning to a joinable
  // std::thread terminates the program.
  if (m_thread.joinable()) m_thread.join();
  if (!m_serverSet) {
    HalpSInfo info;
    VornGetHalpSInfo(info);
    m_dbAddress = info.str[HalpSInfo::DB];
    m_key = GetUserSettings().m_strKey;
  }
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_abort = false;
    m_silenced = false;
    m_hNotify = hNotify;
  }
  m_running = true;
  try {
    m_thread = std::thread([this] {
      pthread_setname_np(pthread_self(), "login-refresh");
      Run();
      m_running = false;
    });
  } catch (...) {
    m_running = false;
    return FALSE;
  }
  return TRUE;
}

BOOL CLoginRefreshThread::IsAbortRequested() {
  std::lock_guard<std::mutex> lk(m_mu);
  return m_abort;
}

void CLoginRefreshThread::Post(WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lk(m_mu);
  if (!m_silenced && m_hNotify) ::PostMessageA(m_hNotify, WM_DATA_REFRESH_PROGRESS, wParam, lParam);
}

void CLoginRefreshThread::Run() {
  bool ok = false;
  HalpExchInfo* list = nullptr;
  bool begun = HalpRefreshBegin(m_dbAddress, m_key, "") != FALSE;
  if (begun) {
    try {
      do {
        Post(2, REFRESH_STEP_SETTING3);
        Post(2, REFRESH_STEP_SETTING2);
        Post(2, REFRESH_STEP_SETTING1);
        int done = 0;
        HalpRefreshSetting(0xB0000, &done, 1);  // its done mask is not what decides
        if (IsAbortRequested()) break;
        int count = 0;
        bool aborted = false;
        if (HalpGetExch(&list, &count, 1)) {
          for (int i = 0; i < count; i++) {
            if (IsAbortRequested()) {
              aborted = true;
              break;
            }
            // Exchange id 5, for example, is announced as step 0x400005.
            Post(2, REFRESH_STEP_EXCHANGE + list[i].nExchID);
            CUIntArray ids, got;
            ids.Add(static_cast<UINT>(list[i].nExchID));
            HalpRefreshSymbol(ids, got, 1, 1);
          }
        }
        // The break in the loop above leaves only the for loop, so the aborted flag carries the
        // stop out to here and ok stays false.
        if (aborted || IsAbortRequested()) break;
        Post(2, REFRESH_STEP_GROUPS);
        HalpRefreshGroup(0x800000, &done, 1, "5,10");
        ok = true;
      } while (false);
    } catch (...) {
      ok = false;
    }
    HalpRefreshEnd();
  }
  delete[] list;
  Post(ok ? 1 : 0, 0);
}

void CLoginRefreshThread::Abort() {
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_abort = true;
  }
  HalpRefreshAbort();
  if (m_thread.joinable()) {
    // std::thread has no timed join, so the wait polls m_running and joins only once the worker
    // has cleared it.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(15000);
    while (m_running && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!m_running) {
      m_thread.join();
    } else {
      // A worker that does not stop is left to end by itself; what it says is dropped.
      std::lock_guard<std::mutex> lk(m_mu);
      m_silenced = true;
    }
  }
  HWND notify = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    notify = m_hNotify;
  }
  if (notify) ::PostMessageA(notify, WM_DATA_REFRESH_PROGRESS, 0, 0);
}
