// A page view in a top-level window over a page model of its own, for the tests of the page
// view, its split windows, pane frames and tab bars. Input goes in as the headless display's
// mouse and keys, pumped through the framework's pre-translation as the program's loop does.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/passquit.h"

namespace pagetest {

// A pane that counts its initial updates and keeps the symbols it was shown.
class CCountingPane : public CPaneWnd {
  DECLARE_DYNCREATE(CCountingPane)

 public:
  static int s_inits;
  int inits = 0;
  std::vector<CString> symbols;
  void OnInitialUpdate() override {
    ++inits;
    ++s_inits;
    CPaneWnd::OnInitialUpdate();
  }
  std::vector<CString> lists;  // the text forms of the lists shown
  std::vector<BOOL> toolSteps;  // what the frame asked of the drawing tools, in order
  void EnableDrawingTools(BOOL enable) override {
    toolSteps.push_back(enable);
    CPaneWnd::EnableDrawingTools(enable);
  }
  int ownKey = -1;     // the hot key the pane takes
  int privateKey = -1;  // a key the pane leaves to its window, forbidding the view's translation
  BOOL TranslateHotKey(int key, BOOL* useDefault) override {
    *useDefault = key != privateKey;
    return key == ownKey;
  }
  afx_msg LRESULT OnShowSymbol(WPARAM wParam, LPARAM) {
    if (wParam) symbols.emplace_back(reinterpret_cast<const char*>(wParam));
    return 1;
  }
  afx_msg LRESULT OnShowList(WPARAM wParam, LPARAM) {
    lists.push_back(wParam ? reinterpret_cast<CListID*>(wParam)->ToString() : CString("<null>"));
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};

struct SchemeHost : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

struct Host : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  int modified = -1;
  BOOL preview = FALSE;
  BOOL otherDesktop = FALSE;
  int modeChanged = 0;
  int userType = 1;
  int keyboardType = 1;
  CPageDocData* GetPageDocData() override { return model; }
  int GetUserType() override { return userType; }
  int GetKeyBoardType() override { return keyboardType; }
  void SetModifiedLevel(int level, BOOL, BOOL) override { modified = level; }
  CString GetDocumentTitle() override { return "Doc"; }
  CWnd* GetMainFrame() override { return mainFrame; }
  BOOL IsInPrintPreview() override { return preview; }
  BOOL IsOnActiveDesktop(CWnd*) override { return !otherDesktop; }
  // The symbols that have a page of their own, and the pages opened ("symbol|list").
  std::vector<CString> ownPageSymbols;
  std::vector<CString> opened;
  BOOL OpenSymbolPage(const CString& symbol, const CString& list) override {
    for (const CString& own : ownPageSymbols) {
      if (own != symbol) continue;
      opened.push_back(symbol + "|" + list);
      return TRUE;
    }
    return FALSE;
  }
};

// A page of four cells in a 2 x 2 grid (top-left, top-right, bottom-left, bottom-right) whose
// active tabs show the given modes.
inline CPageData* MakeGridPage(const std::vector<int>& modes, const char* name) {
  CPageArea area;
  area.SetExtent(1000, 1000);
  area.Split(0, SPLIT_VERT);
  area.Split(0, SPLIT_HORZ);
  area.Split(1, SPLIT_HORZ);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName(name);
  for (int i = 0; i < page->PaneNo && i < static_cast<int>(modes.size()); ++i) page->GetActiveTabSet(i)->SetMode(modes[static_cast<size_t>(i)]);
  return page;
}

// Dispatches what the queue holds, through PreTranslateMessage of the windows it is for.
inline void Pump() {
  for (int round = 0; round < 4; ++round) {
    MSG msg;
    int n = 0;
    while (::PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
      ++n;
      if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    n += HeadlessPump();
    if (n == 0) break;
  }
}

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "layout_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    SetPaintHost(&paint);
    SetPaneWndClass(4, RUNTIME_CLASS(CCountingPane));
    CCountingPane::s_inits = 0;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    host.model = &model;
    host.mainFrame = &top;
  }
  void TearDown() override {
    if (view.m_hWnd) view.DestroyWindow();
    top.DestroyWindow();
    Pump();
    SetPaneWndClass(4, nullptr);
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  // Adds a page of four cells: quote (counting), tick, chart and news.
  CPageData* AddPage(const char* name, std::vector<int> modes = {4, 1, 10, 11}) {
    CPageData* page = MakeGridPage(modes, name);
    model.pages.push_back(page);
    model.PageNo = static_cast<int>(model.pages.size());
    return page;
  }
  void Open() {
    view.SetHost(&host);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
    view.OnInitialUpdate();
    Pump();
  }
  CRect FrameRect(int i) {
    CRect rc;
    CPaneFrame* frame = view.GetPaneFrame(i);
    if (frame == nullptr) return rc;
    frame->GetWindowRect(&rc);
    return rc;
  }
  CRect ChildRect(CWnd* parent, CWnd* child) {
    CRect rc;
    child->GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    return rc;
  }
  void Command(UINT id) {
    view.SendMessage(WM_COMMAND, id, 0);
    Pump();
  }

  SchemeHost paint;
  Host host;
  CPageDocData model;
  CWnd top;
  CPageViewWnd view;
};

}  // namespace pagetest
