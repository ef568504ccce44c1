#include "miratholm/app/StoppableThread.h"

#include <chrono>

bool CStoppableThread::Start(Job job) {
  if (m_thread.joinable()) return false;
  m_stop = false;
  m_thread = std::thread([this, job = std::move(job)] { job(*this); });
  return true;
}

void CStoppableThread::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_stop = true;
  }
  m_cv.notify_all();
  m_thread.join();
}

bool CStoppableThread::WaitForStop(int ms) {
  std::unique_lock<std::mutex> lk(m_mu);
  return m_cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}
