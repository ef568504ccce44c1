// Test support of the symbol-alert manager and its users: a symbol-alert data service holding a
// list of alerts; the notices the manager asks for are delivered by the test.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"

namespace alerttest {

class AlertList : public IKelvoSymbolAlertData {
 public:
  BOOL AddListener(IAlertCenterListener* p) override {
    listener = p;
    return TRUE;
  }
  BOOL RemoveListener(IAlertCenterListener* p) override {
    if (listener == p) listener = nullptr;
    return TRUE;
  }
  int RequestHistory(IAlertCenterListener*) override { return 0; }
  void CancelHistory(int) override {}
  void RequestRefresh(int) override {}
  void RequestNotify(int kind) override { notices.push_back(kind); }
  int GetAlertCount(const CString* symbol, int) override {
    int n = 0;
    for (const AlertItemPtr& a : items) n += !symbol || a->symbol == *symbol;
    return n;
  }
  std::vector<AlertItemPtr> GetSymbolAlerts(const CString& symbol) override {
    std::vector<AlertItemPtr> out;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if ((*it)->symbol == symbol) out.push_back(*it);
    return out;
  }
  void OnServerChanged() override {}
  void OnStrategyText(const CString&) override {}
  std::vector<KelvoAlertGroup> GetAlertGroups(int) override { return {}; }
  std::vector<KelvoAlertDef> GetAlertDefs(int) override { return {}; }

  // A new alert, as the service hands it on.
  void Fire(const char* symbol, int side, int time, const CString& name, const CString& message = "m") {
    auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
    a->symbol = symbol;
    a->side = side;
    a->triggerTime = time;
    a->sensorName = name;
    a->message = message;
    items.push_back(a);
    if (listener) listener->OnAlertItem(a);
  }
  // Delivers the notices asked for, as the service's UI loop does.
  void Deliver() {
    std::vector<int> kinds;
    kinds.swap(notices);
    for (int k : kinds)
      if (listener) listener->OnNotify(k);
  }

  IAlertCenterListener* listener = nullptr;
  std::vector<AlertItemPtr> items;
  std::vector<int> notices;
};

}  // namespace alerttest
