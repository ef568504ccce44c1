#include "miratholm/app/StoppableThread.h"

#include <chrono>

#include "platform/user/message.h"

bool CStoppableThread::Start(Job job, HWND notify) {
  if (m_thread.joinable()) return false;
  m_stop = false;
  m_notify = notify;
  m_thread = std::thread([this, job = std::move(job)] { job(*this); });
  return true;
}

bool CStoppableThread::Start(HWND notify) {
  return Start([](CStoppableThread& self) { self.Run(); }, notify);
}

void CStoppableThread::Run() {
  if (m_notify) PostMessageA(m_notify, kMsgStoppableThreadDone, 1, 0);
}

void CStoppableThread::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lk(m_mu);
    m_stop = true;
  }
  m_cv.notify_all();
  m_thread.join();
  if (m_notify) PostMessageA(m_notify, kMsgStoppableThreadDone, 0, 0);
  m_notify = nullptr;
}

bool CStoppableThread::WaitForStop(int ms) {
  std::unique_lock<std::mutex> lk(m_mu);
  if (ms < 0) {
    m_cv.wait(lk, [this] { return m_stop.load(); });
    return true;
  }
  return m_cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}
