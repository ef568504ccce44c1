// One download on a worker thread of its own, reporting to a window with WM_DOWNLOAD_NOTIFY.
//
//   CHttpDownloadThread dl;
//   dl.SetJob(url, target, 0);
//   dl.SetHeaderBlock(&info);  dl.SetBackupFolder(folder);  dl.SetNotifyWindow(hWnd);
//   dl.OpenSession();  dl.Start();
//   ... to cancel: dl.Stop();  dl.CloseSession();
//
// Stop asks the worker to end after its current chunk and waits for it; a worker that does not
// end within the stop timeout (5000 ms) has its connection closed, which ends the read it waits
// in, and is then waited for. The worker is always joined, never killed. A stopped download
// keeps its temporary file, so the next download of the same target resumes it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "miratholm/common/net/CHttpFileFetcher.h"

class CHttpDownloadThread : public CHttpFileFetcher {
 public:
  CHttpDownloadThread();
  // Stops and joins a running worker.
  ~CHttpDownloadThread() override;

  BOOL IsStopRequested() override { return m_nStop.load() != 0; }

  // Stores the job when the URL and the path are both non-empty; FALSE (nothing stored) else.
  BOOL SetJob(LPCSTR szUrl, LPCSTR szTargetPath, int nParam);
  // FALSE without a job or while a worker runs; otherwise starts one.
  BOOL Start();
  void Stop();
  // TRUE while the worker runs.
  BOOL IsRunning() const { return m_bRunning.load(); }
  void SetStopTimeout(DWORD dwMillisecs) { m_dwStopTimeout = dwMillisecs; }
  // The worker's last Download result.
  int GetResult() const { return m_nResult.load(); }

 protected:
  void HttpDownload();
  void Join();

  std::thread m_thread;
  std::atomic<int> m_nStop;
  std::atomic<bool> m_bRunning;
  std::atomic<int> m_nResult;
  std::mutex m_lock;
  std::condition_variable m_ended;
  CString m_sJobUrl;
  CString m_sJobPath;
  int m_nJobParam;
  DWORD m_dwStopTimeout;
};
