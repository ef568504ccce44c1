// Test support of the alert marks: a symbol-alert data service holding a list of alerts, under
// the symbol-alert manager; the notices the manager asks for are delivered by the test.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"

namespace alertmarktest {

// A data service holding a list of alerts; the notices asked for are delivered by the test.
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

  // The n-th alert of a symbol fires at 09:30:00 + n seconds, named "A<n>", message "M<n>", on
  // a side (1 buy, 2 sell, 0 neither).
  void Fire(const char* symbol, int count, int side = 0) {
    for (int n = 1; n <= count; ++n) {
      auto a = std::make_shared<KelvoSymbolAlertCenterDataItem>();
      a->symbol = symbol;
      a->side = side;
      a->triggerTime = 93000 + n;
      a->sensorName.Format("A%d", n);
      a->message.Format("M%d", n);
      items.push_back(a);
      if (listener) listener->OnAlertItem(a);
    }
  }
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

}  // namespace alertmarktest
