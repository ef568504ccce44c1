#include "clientlibs/goxStock/goxStockApi.h"

#include "clientlibs/goxStock/CStockKey.h"

int goxStockHalpSDataNotify(HWND, WPARAM, LPARAM) { return 0; }

void goxStockFini() {
  CStockKey::FreeInfoData();
  CStockKey::FreeExchInfo();
  CStockKey::fnStockDataFlush();  // what was not written is dropped with the session
}
