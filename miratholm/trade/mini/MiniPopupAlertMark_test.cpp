// The symbol popup's alert mark: registered after the caption text for the shown symbol, drawn
// by the alert manager, handed over to the next symbol and withdrawn with the window; a click on
// it sends the symbol with the mini window's list to the full program. The mini window hears the
// popup's mouse-over, alpha and fade step.
#include "miratholm/trade/mini/MiniSymbolPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/GoxAlert/AlertListTestSupport.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/miniKelvo/miniKelvo.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quote/QuoteFrameHooks.h"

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
// The mini window as the popup tells it things.
class FakeMini : public IMiniWindow {
 public:
  HWND GetHwnd() override { return hwnd; }
  BOOL Show(BOOL) override { return TRUE; }
  BOOL ReInit(const mInitParameter*) override { return TRUE; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  void CloseCompanionView(BOOL) override {}
  std::string GetQuoteRowText(int) override { return std::string(); }
  std::string GetClockText() override { return std::string(); }
  void OnPopupMouseOver(BOOL over) override { told.push_back(over ? "over" : "away"); }
  void OnPopupAlpha(int alpha) override { told.push_back("alpha " + std::to_string(alpha)); }
  void OnPopupFadeStep(int step) override { told.push_back("step " + std::to_string(step)); }
  void OnPopupPlacing(int) override {}
  BOOL ShouldResetPopup() override { return FALSE; }
  BOOL GetCurrentList(CListID* list) override {
    list->SetData(LISTID_USER, "L1", FALSE);
    return TRUE;
  }
  void Release() override {}
  HWND hwnd = nullptr;
  std::vector<std::string> told;
};

// The first main frame: the symbols it is asked to open.
std::vector<std::string> g_opened;
LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == mOwnerCommandMessage && w == 10) g_opened.push_back(reinterpret_cast<const CString*>(l)->GetString());
  return DefWindowProcA(h, m, w, l);
}

struct BarSource : IQuoteAlertBarSource {
  IAlertInspectSink* bar = nullptr;
  IAlertInspectSink* GetAlertBar(CWnd*) override { return bar; }
};

class MiniPopupAlertMark : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.AddSymbol("2317.TW", "HONHAI", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 20000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("minimark", 600, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    source_.bar = &bar_;
    SetQuoteAlertBarSource(&source_);
    ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts_, nullptr));
  }
  void TearDown() override {
    FiniKelvoSymbolAlertMgr();
    SetQuoteAlertBarSource(nullptr);
    StopAll(nullptr);
  }
  static void Repaint(CMiniSymbolPopup& popup) {
    popup.Invalidate(FALSE);
    popup.UpdateWindow();
    Pump();
  }
  // A click on the popup at the mark: what the manager tells the bar.
  std::vector<std::string> ClickAt(CMiniSymbolPopup& popup, const CRect& r) {
    bar_.calls.clear();
    popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    return bar_.calls;
  }
  CHalpTestSource src_;
  alerttest::AlertList alerts_;
  RecordingBar bar_;
  BarSource source_;
};

TEST_F(MiniPopupAlertMark, TheMarkFollowsTheSymbolAndLeavesWithTheWindow) {
  alerts_.Fire("2330.TW", 1, 93001, "A1");
  alerts_.Fire("2317.TW", 2, 93002, "A2");
  CMiniSymbolPopup popup;
  ASSERT_TRUE(popup.CreateUnder(&parent_));
  popup.SetWindowPos(nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  popup.ShowWindow(SW_SHOWNOACTIVATE);
  popup.SetSymbol("2330.TW");
  Repaint(popup);
  EXPECT_EQ(popup.GetAlertSymbol(), "2330.TW");
  const CRect mark = popup.GetAlertMarkRect();
  ASSERT_EQ(mark.Width(), 16);
  EXPECT_EQ(mark.Height(), 16);
  EXPECT_LT(mark.right, popup.GetCloseRect().left) << "between the caption text and the close button";
  EXPECT_NEAR((mark.top + mark.bottom) / 2, CMiniSymbolPopup::kFrame + CMiniSymbolPopup::kCaption / 2, 1);
  std::vector<std::string> calls = ClickAt(popup, mark);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "symbol:2330.TW");
  EXPECT_EQ(calls.back(), "show");

  // The next symbol takes the registration over.
  popup.SetSymbol("2317.TW");
  Repaint(popup);
  EXPECT_EQ(popup.GetAlertSymbol(), "2317.TW");
  calls = ClickAt(popup, popup.GetAlertMarkRect());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "symbol:2317.TW");

  // Gone with the window: the manager opens nothing where the mark was.
  const HWND hwnd = popup.GetSafeHwnd();
  const CRect last = popup.GetAlertMarkRect();
  popup.DestroyWindow();
  EXPECT_TRUE(popup.GetAlertSymbol().IsEmpty());
  bar_.calls.clear();
  const POINT at{last.left + 2, last.top + 2};
  GetIKelvoSymbolAlertMgr()->OnMarkMouse(1, hwnd, &at, 0);
  EXPECT_TRUE(bar_.calls.empty());
}

// A click on the mark of a symbol with alerts opens it in the full program, on the mini window's
// list; the popup's own alpha changes reach the mini window, the ones it was told do not.
TEST_F(MiniPopupAlertMark, TheMarksClickOpensTheSymbolAndTheMiniWindowHearsTheFading) {
  alerts_.Fire("2330.TW", 1, 93001, "A1");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "MiniPopupFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "MiniPopupFrame", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  FakeMini mini;
  mini.hwnd = frame;
  CMiniSymbolPopup popup;
  popup.miniWindow = [&]() -> IMiniWindow* { return &mini; };
  popup.mainFrame = [&]() { return frame; };
  ASSERT_TRUE(popup.CreateUnder(&parent_));
  popup.SetWindowPos(nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  popup.ShowWindow(SW_SHOWNOACTIVATE);
  popup.SetSymbol("2330.TW");
  Repaint(popup);
  g_opened.clear();
  ClickAt(popup, popup.GetAlertMarkRect());
  EXPECT_EQ(g_opened, std::vector<std::string>{"2330.TW|1,L1"});
  // Without alerts the manager keeps the click: nothing is opened.
  alerts_.items.clear();
  g_opened.clear();
  ClickAt(popup, popup.GetAlertMarkRect());
  EXPECT_TRUE(g_opened.empty());

  mini.told.clear();
  popup.SetFadeStep(3);
  popup.SetAlpha(CMiniSymbolPopup::AlphaOfStep(3), FALSE);
  popup.SetAlpha(255, TRUE);
  EXPECT_EQ(mini.told, (std::vector<std::string>{"alpha 178", "step 3"}));
  // Every timer ends with the mouse-over notice (the cursor is away here); hiding says away too.
  mini.told.clear();
  popup.SendMessage(WM_TIMER, 99, 0);
  popup.ShowWindow(SW_HIDE);
  EXPECT_EQ(mini.told, (std::vector<std::string>{"away", "away"}));
  popup.DestroyWindow();
  DestroyWindow(frame);
}

}  // namespace
