#include "miratholm/common/net/CHttpDownloadThread.h"

#include <chrono>

#include "clientlibs/GoxLog/GoxLog.h"

CHttpDownloadThread::CHttpDownloadThread()
    : m_nStop(0), m_bRunning(false), m_nResult(DOWNLOAD_OK), m_nJobParam(0), m_dwStopTimeout(5000) {}

CHttpDownloadThread::~CHttpDownloadThread() {
  if (m_thread.joinable()) Stop();
}

BOOL CHttpDownloadThread::SetJob(LPCSTR szUrl, LPCSTR szTargetPath, int nParam) {
  if (!szUrl || !*szUrl || !szTargetPath || !*szTargetPath) return FALSE;
  m_sJobUrl = szUrl;
  m_sJobPath = szTargetPath;
  m_nJobParam = nParam;
  return TRUE;
}

void CHttpDownloadThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

BOOL CHttpDownloadThread::Start() {
  if (m_sJobUrl.IsEmpty() || m_sJobPath.IsEmpty() || m_bRunning.load()) return FALSE;
  Join();  // a worker that ended by itself
  m_nStop = 0;
  m_bRunning = true;
  try {
    m_thread = std::thread(&CHttpDownloadThread::HttpDownload, this);
  } catch (const std::system_error&) {
    m_bRunning = false;
    return FALSE;
  }
  return TRUE;
}

void CHttpDownloadThread::HttpDownload() {
  GoxMainLog()(GOXLOG_INFO).Write("CHttpDownloadThread::HttpDownload() - [Begin]");
  if (!IsStopRequested()) {
    try {
      int result = Download(m_sJobUrl, m_sJobPath, m_nJobParam);
      m_nResult = result;
      if (m_hNotify && !IsStopRequested()) Post(result == DOWNLOAD_OK ? DOWNLOAD_NOTIFY_DONE : DOWNLOAD_NOTIFY_FAILED, 0);
    } catch (...) {
      GoxMainLog()(GOXLOG_ERROR).Write("CHttpDownloadThread::HttpDownload() - Occurred Exception!!");
      GoxMainLog()(GOXLOG_INFO).Write("CHttpDownloadThread::HttpDownload() - [End]");
    }
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_bRunning = false;
  m_ended.notify_all();
}

void CHttpDownloadThread::Stop() {
  GoxMainLog()(GOXLOG_INFO).Write("CHttpDownloadThread::Stop() - [Begin]");
  m_nStop = 1;
  if (m_thread.joinable()) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_ended.wait_for(lock, std::chrono::milliseconds(m_dwStopTimeout), [this] { return !m_bRunning.load(); })) {
      // The worker waits in a read: closing its connection ends that read.
      if (HINTERNET c = m_hConnect.exchange(nullptr)) InternetCloseHandle(c);
    }
    lock.unlock();
    Join();
  }
  GoxMainLog()(GOXLOG_INFO).Write("CHttpDownloadThread::Stop() - [End]");
}
