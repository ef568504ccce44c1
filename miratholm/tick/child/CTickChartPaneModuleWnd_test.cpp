// The module chart's pane is no page pane: its title's symbol goes to the frame's symbol entry,
// the frame's symbol-menu commands go on to the frame, and its view hears the stock manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class CEntryFrame : public CFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return 0; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  void StartSymbolEntryText(const CString& text, BOOL focus, int box, int, int) override {
    entries.push_back(std::string(text.GetString()) + (focus ? "/focus" : "") + "/" + std::to_string(box));
  }
  std::vector<std::string> entries;
  std::vector<UINT> commands;
  std::vector<HWND> menus;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CONTEXTMENU) menus.push_back(reinterpret_cast<HWND>(wParam));
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

class ModulePaneTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, 60000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("modulepane", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    frame_ = new CEntryFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600)));
    view_ = static_cast<CTickChartBaseModuleWnd*>(RUNTIME_CLASS(CTickChartBaseModuleWnd)->CreateObject());
    ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame_, 112));
    view_->OnInitialUpdate();
    Pump();
  }
  void TearDown() override {
    if (view_ && view_->m_hWnd) view_->DestroyWindow();
    if (frame_) frame_->DestroyWindow();
    StopAll(nullptr);
  }
  CHalpTestSource src_;
  CEntryFrame* frame_ = nullptr;
  CTickChartBaseModuleWnd* view_ = nullptr;
};

TEST_F(ModulePaneTest, TitleClicksEnterTheSymbolAndMenuCommandsReachTheFrame) {
  CTickChartPaneModuleWnd& pane = view_->GetPane();
  pane.ChangeModuleSymbol("2330.TW");
  pane.GetTickModeData()->SetShowTitle(1);
  pane.LayoutChildren(nullptr, pane.GetTickModeData()->GetEffectiveLayout());
  pane.UpdateTitleRects();
  Pump();
  ASSERT_NE(nullptr, pane.GetStockKey());
  const RECT text = pane.GetSymbolTextRect();
  ASSERT_LT(text.left, text.right);
  const LPARAM on = MAKELPARAM((text.left + text.right) / 2, (text.top + text.bottom) / 2);
  const LPARAM off = MAKELPARAM(text.right + 5, text.bottom + 40);
  const struct {
    UINT message;
    LPARAM at;
    size_t entries;
  } clicks[] = {{WM_LBUTTONDOWN, on, 1}, {WM_LBUTTONDOWN, off, 1}, {WM_LBUTTONDBLCLK, on, 2}, {WM_LBUTTONDBLCLK, off, 2}};
  for (const auto& c : clicks) {
    pane.SendMessage(c.message, MK_LBUTTON, c.at);
    pane.SendMessage(WM_LBUTTONUP, 0, c.at);
    EXPECT_EQ(c.entries, frame_->entries.size()) << c.message << " " << c.at;
  }
  for (const std::string& e : frame_->entries) EXPECT_EQ("2330.TW/0", e);  // box 0, no focus
  // The frame's commands of the symbol menu go on to the frame; the pane's own stay.
  for (UINT id : {3501u, 4000u, 6729u, 6730u}) pane.SendMessage(WM_COMMAND, id, 0);
  pane.SendMessage(WM_COMMAND, 4001, 0);
  EXPECT_EQ((std::vector<UINT>{3501, 4000, 6729, 6730}), frame_->commands);
  // Off the symbol text the view's menu: the message goes up from the pane to its view.
  CPoint screen(text.right + 5, text.bottom + 40);
  pane.ClientToScreen(&screen);
  pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane.m_hWnd), MAKELPARAM(screen.x, screen.y));
  ASSERT_EQ(1u, frame_->menus.size());
  EXPECT_EQ(pane.m_hWnd, frame_->menus[0]);  // the view passes it on unchanged
}

// The frame's data inspector chosen in a module view starts in the view's chart at once: the
// pane turns the chart's tools on. Other tools leave that to the chart.
TEST_F(ModulePaneTest, TheInspectorChosenStartsInTheModuleChart) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(frame_));
  view_->GetPane().ChangeModuleSymbol("2330.TW");
  Pump();
  ASSERT_NE(nullptr, view_->GetToolChart());
  frame_->SetFocus();
  tools.SelectTool(2);
  EXPECT_FALSE(view_->OnToolCommand(6231 + 2));
  EXPECT_EQ(frame_->m_hWnd, ::GetFocus());
  tools.SelectTool(kToolInspector);
  EXPECT_TRUE(view_->OnToolCommand(6231 + 13));
  EXPECT_EQ(view_->GetPane().m_hWnd, ::GetFocus()) << "the inspector's keys reach the chart through its pane";
}

// A module view prints at the scale its page's whole multiples of the view's sides allow.
TEST(ModuleViewPrintScale, ComparesTheWholeMultiplesOfThePage) {
  const struct {
    int w, h, horz, vert, scale;
  } cases[] = {
      {400, 300, 4800, 6400, 11},  // 21 heights, 12 widths: by the width, (4800 - 300) / 400
      {400, 300, 6400, 4800, 15},  // 16 heights, 16 widths: not fewer, by the width
      {100, 100, 2190, 2150, 18},  // 21 and 21 whole multiples: by the width, (2190 - 300) / 100
      {300, 400, 6400, 4800, 11},  // 12 heights, 21 widths: by the height, (4800 - 400) / 400
      {400, 300, 300, 400, 1},     // a page smaller than the view
      {0, 300, 4800, 6400, 1},     // no client area
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.scale, CTickChartBaseModuleWnd::ModulePrintScale(c.w, c.h, c.horz, c.vert))
        << c.w << "x" << c.h << " on " << c.horz << "x" << c.vert;
}

TEST_F(ModulePaneTest, TheViewHearsTheStockManagerWhileItLives) {
  const HWND hWnd = view_->m_hWnd;
  EXPECT_FALSE(mgr_->AddNotifyWnd(hWnd));  // already registered
  view_->DestroyWindow();
  view_ = nullptr;
  EXPECT_FALSE(mgr_->RemoveNotifyWnd(hWnd));  // gone with the view
}

}  // namespace
