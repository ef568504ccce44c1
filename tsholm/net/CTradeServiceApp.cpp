#include "tsholm/net/CTradeServiceApp.h"

CTradeServiceApp& CTradeServiceApp::Get() {
  static CTradeServiceApp app;
  return app;
}

BOOL CTradeServiceApp::EnsureCryptoReady(const std::string& keyFile) {
  std::lock_guard<std::mutex> guard(lock_);
  if (ready_) return TRUE;
  if (crypto_.Acquire() != 0) return FALSE;
  if (!keys_.Load(CTradeServiceKeys::ResolvePath(keyFile))) return FALSE;
  ready_ = true;
  return TRUE;
}

void CTradeServiceApp::Shutdown() {
  std::lock_guard<std::mutex> guard(lock_);
  ready_ = false;
  keys_.Clear();
  crypto_.ReleaseProvider();
}
