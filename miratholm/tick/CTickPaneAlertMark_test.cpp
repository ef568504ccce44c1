// The symbol-alert mark in the tick pane's title: registered with the alert manager for the
// pane's symbol after its name, drawn by the manager, moved to a new symbol and withdrawn when
// the title is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/GoxAlert/AlertListTestSupport.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {

class RecordingBar : public IAlertInspectSink {
 public:
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL show) override { calls.push_back(show ? "show" : "hide"); }
  void ClearList() override {}
  void SetSymbol(const CString& s) override { calls.push_back("symbol:" + std::string(s.GetString())); }
  CString GetSymbol() override { return CString(); }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  std::vector<std::string> calls;
};
struct BarSource : IQuoteAlertBarSource {
  IAlertInspectSink* bar = nullptr;
  IAlertInspectSink* GetAlertBar(CWnd*) override { return bar; }
};

class TickPaneAlertMarkTest : public TickPaneTest {
 protected:
  void SetUp() override {
    TickPaneTest::SetUp();
    source_.bar = &bar_;
    SetQuoteAlertBarSource(&source_);
    ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts_, nullptr));
  }
  void TearDown() override {
    TickPaneTest::TearDown();
    FiniKelvoSymbolAlertMgr();
    SetQuoteAlertBarSource(nullptr);
  }
  void Repaint() {
    pane_->Invalidate(FALSE);
    pane_->UpdateWindow();
    Pump();
  }
  // A click on the pane, or straight to the manager, at a mark: what the manager tells the bar.
  std::vector<std::string> ClickAt(const RECT& r, bool direct = false) {
    bar_.calls.clear();
    POINT at{r.left + 2, r.top + 2};
    if (direct) GetIKelvoSymbolAlertMgr()->OnMarkMouse(1, pane_->m_hWnd, &at, 0);
    else pane_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    return bar_.calls;
  }

  alerttest::AlertList alerts_;
  RecordingBar bar_;
  BarSource source_;
};

}  // namespace

TEST_F(TickPaneAlertMarkTest, TheMarkFollowsTheSymbolAndLeavesWithTheTitle) {
  Deal(sym_, 32400, 100500);
  Deal(other_, 32400, 10100);
  alerts_.Fire("2330.TW", 1, 93001, "A1");
  alerts_.Fire("2317.TW", 2, 93002, "A2");
  Open(2);
  Repaint();
  EXPECT_EQ(CString("2330.TW"), pane_->GetAlertSymbol());
  const RECT mark = pane_->GetAlertMarkRect();
  const RECT title = pane_->GetTitleRect();
  ASSERT_GT(mark.right, mark.left);
  EXPECT_EQ(mark.right - mark.left, mark.bottom - mark.top);
  EXPECT_GE(mark.left, pane_->GetSymbolTextRect().right) << "after the symbol's name";
  EXPECT_NEAR((title.top + title.bottom) / 2, (mark.top + mark.bottom) / 2, 1);
  // The manager draws it, in the colour of the symbol's newest alert.
  HDC dc = ::GetDC(pane_->m_hWnd);
  EXPECT_EQ(AlertMarkColor(1), ::GetPixel(dc, mark.left + 2, mark.top + 2));
  ::ReleaseDC(pane_->m_hWnd, dc);
  std::vector<std::string> calls = ClickAt(mark);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ("symbol:2330.TW", calls.front());
  EXPECT_EQ("show", calls.back());

  // Another symbol takes the registration over.
  pane_->SetSymbol("2317.TW", FALSE, FALSE);
  Repaint();
  EXPECT_EQ(CString("2317.TW"), pane_->GetAlertSymbol());
  calls = ClickAt(pane_->GetAlertMarkRect());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ("symbol:2317.TW", calls.front());

  // A hidden title withdraws the mark: a click where it was opens nothing.
  const RECT last = pane_->GetAlertMarkRect();
  pane_->settings.SetShowTitle(0);
  pane_->LayoutChildren(nullptr, 2);
  Repaint();
  EXPECT_TRUE(pane_->GetAlertSymbol().IsEmpty());
  const RECT gone = pane_->GetAlertMarkRect();
  EXPECT_EQ(gone.left, gone.right);
  EXPECT_TRUE(ClickAt(last, true).empty());
}

// Without the frame's alert bar, or without room for the whole square, no mark is registered.
TEST_F(TickPaneAlertMarkTest, NoBarOrNoRoomRegistersNothing) {
  Deal(sym_, 32400, 100500);
  Open(2);
  Repaint();
  const int end = pane_->GetAlertMarkRect().right;
  ASSERT_GT(end, 0);
  pane_->DestroyWindow();
  pane_ = nullptr;
  Pump();
  const struct {
    const char* what;
    bool bar;
    int width;
    bool marked;
  } kCases[] = {{"no bar", false, 800, false}, {"no room", true, end - 1, false}, {"just room", true, end, true}};
  for (const auto& c : kCases) {
    source_.bar = c.bar ? &bar_ : nullptr;
    Open(2, c.width);
    Repaint();
    EXPECT_EQ(c.marked, !pane_->GetAlertSymbol().IsEmpty()) << c.what;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}
