// Test support of the alert marks: a symbol-alert data service holding a list of alerts, under
// the symbol-alert manager; the notices the manager asks for are delivered by the test.
#pragma once
#include "clientlibs/GoxAlert/AlertListTestSupport.h"

namespace alertmarktest {

class AlertList : public alerttest::AlertList {
 public:
  // The n-th alert of a symbol fires at 09:30:00 + n seconds, named "A<n>", message "M<n>", on
  // a side (1 buy, 2 sell, 0 neither).
  void Fire(const char* symbol, int count, int side = 0) {
    for (int n = 1; n <= count; ++n) {
      CString name, message;
      name.Format("A%d", n);
      message.Format("M%d", n);
      alerttest::AlertList::Fire(symbol, side, 93000 + n, name, message);
    }
  }
};

}  // namespace alertmarktest
