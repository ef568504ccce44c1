// What the pane benchmarks share: a paint host, a pump of the thread's messages and the headless
// display's events, and a base for their rigs holding the display, a parent window and a stock
// manager in a private folder over the benchmark's market.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/user/passquit.h"

namespace bench_pane {

struct Host : IPaintHost {
  CColorScheme scheme;
  CFrameWnd frame;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
};

inline void Pump() {
  MSG m;
  while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
  HeadlessPump();
}

// A rig derives from this, makes its market, then calls OpenDisplay and StartStockMgr (in the
// order its benchmark measured), and calls StopAll from its destructor once its panes are gone.
struct LiveRig {
  std::string dir;
  Host host;
  CWnd parent;
  CStockMgr* mgr = nullptr;

  // English resources and a private folder named after tag and this process.
  explicit LiveRig(const char* tag) {
    SetResourceLanguage("en");
    dir = (std::filesystem::temp_directory_path() / (std::string(tag) + "_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
  }
  LiveRig(const LiveRig&) = delete;
  static void Pump() { bench_pane::Pump(); }
  LiveRig& operator=(const LiveRig&) = delete;

  // The headless display, the colour scheme and fonts, and a visible w x h parent window.
  void OpenDisplay(int w, int h) {
    char arg0[] = "bench_pane", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    DisplayInit(2, argv);
    CColorScheme::LoadColorsetResource(kColorsetResourceId);
    host.scheme.LoadStyle(0);
    SetPaintHost(&host);
    GetFontMgr()->Init();
    parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr);
  }
  // The quote library over source (unless it is null: already set) and the stock manager.
  void StartStockMgr(IQuoteDataSource* source) {
    if (source) HalpSetDataSource(source);
    mgr = new CStockMgr;
    mgr->SetUserFolder(dir.c_str());
    mgr->CreateWnd(parent.GetSafeHwnd());
    mgr->Init();
    g_pStockMgr = mgr;
    HalpSInit(mgr->GetSafeHwnd(), 1, "", "", 0);
  }
  void StopAll() {
    Pump();
    HalpFini();
    g_pStockMgr = nullptr;
    delete mgr;
    mgr = nullptr;
    parent.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
    std::filesystem::remove_all(dir);
  }
};

}  // namespace bench_pane
