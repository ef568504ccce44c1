// Test support for the stock manager and the windows built on it: a quote library over a small
// test market, a private user folder, a parent window, and a stock manager created, initialised
// and published as g_pStockMgr; recording windows see what the manager relays. Tests only.
#pragma once
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/windows.h"
#include "platform/user/passquit.h"

namespace stockmgr_test {

// What a recording window received, in arrival order across all recording windows.
struct Received {
  HWND wnd;
  UINT message;
  WPARAM kind;
  std::string symbol;  // for quote notifications of kinds 3 to 6
};

inline std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

inline LRESULT CALLBACK RecordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= WM_STOCKMGR_HALPDATA && msg <= WM_STOCKMGR_CHANNEL2 && (msg - WM_STOCKMGR_HALPDATA) % 10 == 0) {
    std::string sym;
    if (msg == WM_STOCKMGR_HALPDATA && wp >= 3 && wp <= 6 && lp) sym = reinterpret_cast<const char*>(lp);
    Log().push_back({h, msg, wp, sym});
    return 1;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

inline HWND MakeRecordingWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = RecordProc;
    wc.lpszClassName = "StockMgrTestRecorder";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "StockMgrTestRecorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

inline void Pump() {
  MSG m;
  while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
}

// Symbols of the market, by index: 0 2330.TW, 1 2317.TW, 2 12330.TW, 3 2330.TWO, 4 6488.TWO,
// 5 TSE.TW; groups: industries "24" (0, 2) and "28" (1), an empty "99", theme "AI" (0, 1, 4);
// the basket "Parts" (1), a group of kind 3. `more` may add to the market before it is set.
class Rig {
 public:
  explicit Rig(const std::function<void(CHalpTestSource&)>& more = {}) {
    dir = gox::test::MakeTempDir("stockmgr");
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src.AddSymbol("12330.TW", "Other", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src.AddSymbol("2330.TWO", "OTC twin", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 2000);
    src.AddSymbol("6488.TWO", "GlobalWafers", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    src.AddSymbol("TSE.TW", "Index", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    src.SetGroups({{1, "99", "Empty", {}}, {1, "24", "Semis", {0, 2}}, {1, "28", "Parts", {1}}, {2, "AI", "AI", {0, 1, 4}},
                   {5, "Parts", "Parts", {1}}});
    if (more) more(src);
    HalpSetDataSource(&src);
    parent = MakeRecordingWindow();
    mgr = new CStockMgr;
    mgr->SetUserFolder(dir.c_str());
    ok = mgr->CreateWnd(parent) && mgr->Init();
    g_pStockMgr = mgr;
    HalpSInit(mgr->GetSafeHwnd(), 1, "", "", 0);
    Log().clear();
  }
  ~Rig() {
    HalpFini();
    delete mgr;
    g_pStockMgr = nullptr;
    DestroyWindow(parent);
    std::filesystem::remove_all(dir);
    Log().clear();
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  std::string dir;
  CHalpTestSource src;
  HWND parent = nullptr;
  CStockMgr* mgr = nullptr;
  bool ok = false;
};

}  // namespace stockmgr_test
