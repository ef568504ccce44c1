#include "clientlibs/goxTrade/CDealMgr.h"

#include <atomic>
#include <memory>

namespace {
std::mutex g_startMu;
std::unique_ptr<CDealMgr> g_owner;
std::atomic<CDealMgr*> g_mgr{nullptr};
}  // namespace

BOOL CDealMgr::IsTradeSimType(int type) {
  std::lock_guard<std::mutex> lock(mu_);
  return simType_ >= 0 && simType_ == type ? TRUE : FALSE;
}

void CDealMgr::SetTradeSimType(int type) {
  std::lock_guard<std::mutex> lock(mu_);
  simType_ = type;
}

int CDealMgr::GetProdLotSize(const CString& prodId) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = lotSizes_.find(prodId.GetString());
  return it == lotSizes_.end() ? 0 : it->second;
}

void CDealMgr::SetProdLotSize(const CString& prodId, int lotSize) {
  std::lock_guard<std::mutex> lock(mu_);
  lotSizes_[prodId.GetString()] = lotSize;
}

int CDealMgr::GetVolUnit(int dealType, int tradeType) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = volUnits_.find({dealType, tradeType});
  return it == volUnits_.end() ? 0 : it->second;
}

void CDealMgr::SetVolUnit(int dealType, int tradeType, int unit) {
  std::lock_guard<std::mutex> lock(mu_);
  volUnits_[{dealType, tradeType}] = unit;
}

CDealMgr* DealMgr() { return g_mgr.load(std::memory_order_acquire); }

CDealMgr* DealMgrStart() {
  std::lock_guard<std::mutex> lock(g_startMu);
  g_mgr.store(nullptr, std::memory_order_release);
  g_owner = std::make_unique<CDealMgr>();
  g_mgr.store(g_owner.get(), std::memory_order_release);
  return g_owner.get();
}

void DealMgrStop() {
  std::lock_guard<std::mutex> lock(g_startMu);
  g_mgr.store(nullptr, std::memory_order_release);
  g_owner.reset();
}
