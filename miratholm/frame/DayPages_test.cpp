// A K-line page through a trader's day in a main frame: every kind of change made through the
// pane's menus is saved with the page and comes back when the page is opened again, from the
// recent list too (by its command and by its digit on the open file menu); Escape first puts a
// drawing tool down, and a changed page asks before it is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "miratholm/frame/DailyBars_test.h"

namespace {

// Later than the last bar of Days(), 20250304, so the session's day is not part of the history.
constexpr int kToday = 20250310;

using framebars::Days;

// The documents' host the frame installs, with the user's answer to the save question.
struct AnsweringDocHost : IDocHost {
  // Has to be set before this object is installed as the host, because the forwarding methods call
  // through it without a check.
  IDocHost* inner = nullptr;
  int answer = IDNO;
  // One entry for each question, in order and not cleared in between, so its size is the running
  // count of questions.
  std::vector<std::string> asked;
  // The one call that is not forwarded: it notes the question and returns the prepared answer at
  // once, so no dialog waits for a user.
  int AskSave(CgoxDoc*, const CString& text) override {
    asked.emplace_back(text.GetString());
    return answer;
  }
  CString CollapseMacros(const CString& t) override { return inner->CollapseMacros(t); }
  BOOL IsEditSystemPage() override { return inner->IsEditSystemPage(); }
  CString GetRegionTitle() override { return inner->GetRegionTitle(); }
  int GetUserType() override { return inner->GetUserType(); }
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return inner->LoadMenuConfigDoc(doc); }
  CString GetFullMenuKey() override { return inner->GetFullMenuKey(); }
  CString GetSalesMenuVersion() override { return inner->GetSalesMenuVersion(); }
  BOOL GetUserInfo(int n, char* buf, int size) override { return inner->GetUserInfo(n, buf, size); }
  BOOL IsMiniModeActive() override { return inner->IsMiniModeActive(); }
  CWnd* GetChildFrame(CgoxDoc* d) override { return inner->GetChildFrame(d); }
  CWnd* GetMainFrame(CgoxDoc* d) override { return inner->GetMainFrame(d); }
  CWnd* GetChildViewWnd(CgoxDoc* d) override { return inner->GetChildViewWnd(d); }
  void NotifyViewsClosing(CgoxDoc* d) override { inner->NotifyViewsClosing(d); }
  void UpdateFrameCounts(CgoxDoc* d) override { inner->UpdateFrameCounts(d); }
  BOOL RunPageSaveDialog(CgoxDoc* d, CString& p, BOOL& sys) override { return inner->RunPageSaveDialog(d, p, sys); }
  BOOL RunLayoutNameDialog(CgoxDoc* d, CString& p) override { return inner->RunLayoutNameDialog(d, p); }
  int ShowMessage(CgoxDoc* d, UINT id, UINT type, LPCSTR a, LPCSTR b) override { return inner->ShowMessage(d, id, type, a, b); }
  void ShowDocumentDesktop(CgoxDoc* d, BOOL redraw) override { inner->ShowDocumentDesktop(d, redraw); }
  int GetActiveDesktopID(CgoxDoc* d) override { return inner->GetActiveDesktopID(d); }
  BOOL IsCurrentViewInPrintPreview(CgoxDoc* d) override { return inner->IsCurrentViewInPrintPreview(d); }
  BOOL GetDesktopHomeUrl(CgoxDoc* d, CString& u) override { return inner->GetDesktopHomeUrl(d, u); }
  BOOL ResetOptionalDesktop(CgoxDoc* d, CString& u) override { return inner->ResetOptionalDesktop(d, u); }
  BOOL OpenUrl(CgoxDoc* d, const CString& u, int f) override { return inner->OpenUrl(d, u, f); }
  CgoxDoc* OpenUrlInDocument(CgoxDoc* d, const CString& u, int f) override { return inner->OpenUrlInDocument(d, u, f); }
  BOOL AddToRecentList(CgoxDoc* d) override { return inner->AddToRecentList(d); }
  int GetMainFrameMonitorWidth(CgoxDoc* d) override { return inner->GetMainFrameMonitorWidth(d); }
};

// The program's folder macro, as the application gives it: the data root stored as
// "[Mirat.INSTALLFOLDER]" in what is kept, put back when opened.
struct FolderMacroHost : ICommonHost {
  CString root;
  // Puts back this one macro and ignores the second argument. With root "C:\Data",
  // "[Mirat.INSTALLFOLDER]\a" becomes "C:\Data\a"; text with another macro, such as
  // [Mirat.RCFILE], comes back as it was.
  CString ExpandMacros(const CString& text, LPCSTR) override {
    CString out = text;
    out.Replace("[Mirat.INSTALLFOLDER]", root);
    return out;
  }
  // The reverse of ExpandMacros. The match is case-sensitive, so a path is collapsed only where it
  // spells the folder exactly as root does.
  CString CollapseMacros(const CString& text) override {
    CString out = text;
    out.Replace(root, "[Mirat.INSTALLFOLDER]");
    return out;
  }
};

// Types the digit into the menu the frame has open, once.
char g_digit = 0;
// A timer without a window is known only by the id passed in here, and it is killed first so that
// the digit is not typed again while the keys are handled. Setting g_digit back to 0 tells the
// test that the callback ran.
void CALLBACK PressDigit(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  const char text[2] = {g_digit, 0};
  HeadlessKey(static_cast<UINT>(g_digit), TRUE, text, 1);
  HeadlessKey(static_cast<UINT>(g_digit), FALSE);
  g_digit = 0;
}

// Runs a real main frame on a simulated quote source and a stock manager of its own. The document
// host is wrapped and the common host replaced, so the save question and the folder macro are
// under the test's control. Much of this is global state, which TearDown has to put back for the
// tests that follow.
class DayPagesTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    GetFontMgr()->Init();
    // The setting is shared by the whole process, so its value is kept here and put back in
    // TearDown.
    autoSave_ = GetSysParam().m_nAutoSavePage;
    GetSysParam().m_nAutoSavePage = 0;
    src_.SetDate(kToday);
    const int sym = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src_.SetHistory(sym, QUOTE_FREQ_DAY, Days());
    // The symbol and its history are in the source before it is installed, and it is installed
    // before HalpSInit starts the session below.
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_TRUE(stocksParent_.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The manager needs its window before the session starts, because HalpSInit is given that
    // window's handle. The global pointer is set before the frame is created.
    stocks_ = new CStockMgr;
    stocks_->SetUserFolder(GetUserDataFolderPath());
    ASSERT_TRUE(stocks_->CreateWnd(stocksParent_.m_hWnd) && stocks_->Init());
    g_pStockMgr = stocks_;
    HalpSInit(stocks_->GetSafeHwnd(), 1, "", "", 0);
    src_.Deal(sym, 32400, 1200, 5);
    usertest::Pump();
    RegisterKChartPaneMode();
    CMainFrameInit init;
    init.frameIndex = 3;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    // Finds only a window that a C++ object is attached to, never a temporary wrapper, which makes
    // the downcast to the frame class valid.
    frame_ = h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
    ASSERT_NE(frame_, nullptr);
    frame_->ShowWindow(SW_SHOWNORMAL);
    usertest::Pump();
    folders_.root = WinPathFromPosix(GetDataRoot()).c_str();
    SetCommonHost(&folders_);
    // Wrapped only now, because the frame installs its own document host: taken earlier, inner
    // would not be that host.
    docHost_ = GetDocHost();
    answers_.inner = docHost_;
    SetDocHost(&answers_);
  }
  // Also runs when an assertion stopped SetUp half way, hence the null checks. The frame goes
  // first, while the quotes, the manager and the hosts it uses still exist; the session ends
  // before the manager whose window it was given. The hosts are put back before the fixture's
  // members, which they point to, are destroyed.
  void TearDown() override {
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    HalpFini();
    g_pStockMgr = nullptr;
    if (stocks_) {
      stocks_->Term();
      delete stocks_;
      stocks_ = nullptr;
    }
    if (docHost_) SetDocHost(docHost_);
    SetCommonHost(nullptr);
    GetSysParam().m_nAutoSavePage = autoSave_;
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // The program's message loop: each message goes through the windows' translation first.
  static void LoopPump() {
    // Each round empties the queue and then runs HeadlessPump; whatever that posts is handled in
    // the next round.
    for (int round = 0; round < 3; ++round) {
      MSG m;
      while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // A message taken by the translation must not be dispatched as well, or a key would act
        // twice.
        if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
      }
      HeadlessPump();
    }
  }
  // A failed assertion here ends only this helper, not the test, so the tests check the pane
  // themselves after opening a page.
  void Open(const char* url) {
    CString u(url);
    ASSERT_TRUE(frame_->OpenUrl(u, 0)) << url;
    LoopPump();
  }
  // The K-line pane of the shown page (its first cell).
  CKChartPaneWnd* KPane() const {
    // Any missing link in the chain gives null, as does a page without a K-line pane among its
    // first eight cells. The tests rely on this: null means that another page is showing. The pane
    // belongs to the shown page, so it is looked up again after each page change.
    auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
    auto* host = view ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
    CPageViewWnd* page = host ? host->GetPageView() : nullptr;
    for (int i = 0; page && i < 8; ++i)
      if (CPaneFrame* cell = page->GetPaneFrame(i))
        if (auto* k = dynamic_cast<CKChartPaneWnd*>(cell->GetActivePane())) return k;
    return nullptr;
  }
  // Compares the displayed title, not the stored entry. The position found serves both as the
  // offset of the recent command and as the digit in the menu; -1 means not listed.
  int RecentIndex(const char* title) const {
    CRecentList& list = frame_->GetRecentList();
    for (int i = 0; i < list.GetSize(); ++i)
      if (CRecentList::DisplayTitle(list.GetAt(i)) == title) return i;
    return -1;
  }
  CString PagePath(const char* name) const { return GetUserPageFolder() + "\\" + name; }

  FrameSchemeHost paint_;
  AnsweringDocHost answers_;
  FolderMacroHost folders_;
  IDocHost* docHost_ = nullptr;
  int autoSave_ = 0;
  CHalpTestSource src_;
  CWnd stocksParent_;
  CStockMgr* stocks_ = nullptr;
  CMainFrame* frame_ = nullptr;
};

// Each kind of change through the pane's menus, saved with the page: the page opened again from
// the recent list holds it and every change before it.
TEST_F(DayPagesTest, EveryKindOfPaneChangeIsSavedWithThePageAndTheRecentListOpensIt) {
  Open("page://[Mirat.RCFILE]\\TWChart");
  ASSERT_NE(KPane(), nullptr);
  // make performs the change on the pane; holds reads it back from the settings, so the same check
  // serves right after the change and after the page is reopened.
  struct Change {
    const char* what;
    std::function<void(CKChartPaneWnd*)> make;
    std::function<bool(CKChartModeData&)> holds;
  };
  const Change changes[] = {
      {"period 1 minute", [](CKChartPaneWnd* p) { p->SendMessage(WM_COMMAND, 8603, 0); },
       [](CKChartModeData& s) { return s.GetFreq() == 2; }},
      {"a sub-chart's indicator",
       [](CKChartPaneWnd* p) {
         // The command carries no area, so the sub-chart it is meant for is selected first.
         static_cast<CTAChartWnd*>(p->GetChartWnd())->SelectArea(2);
         p->SendMessage(WM_COMMAND, 8803, 0);
       },
       [](CKChartModeData& s) { return s.GetSubChartSetting(2, 1)->GetKind(1) == 1003; }},
      {"an overlay", [](CKChartPaneWnd* p) { p->SendMessage(WM_COMMAND, 8632, 0); },
       [](CKChartModeData& s) { return s.GetMainSetting(2)->GetBBandShown() != FALSE; }},
      {"the title", [](CKChartPaneWnd* p) { p->SendMessage(WM_COMMAND, 7502, 0); },
       [](CKChartModeData& s) { return s.GetShowTitle() == FALSE; }},
      {"the grid",
       [](CKChartPaneWnd* p) {
         CKChartSimpleAction grid(KChartActionKind::ToggleGrid);
         p->RunAction(grid);
       },
       [](CKChartModeData& s) { return s.GetShowGrid() == FALSE; }},
  };
  CKChartModeData* fresh = KPane()->GetKChartModeData();
  ASSERT_NE(fresh, nullptr);
  // The checks in the table prove something only if they fail at the start: the period begins at
  // 8, not 2, the title and grid are shown and the overlay is not.
  ASSERT_EQ(fresh->GetFreq(), 8);
  ASSERT_TRUE(fresh->GetShowTitle());
  ASSERT_TRUE(fresh->GetShowGrid());
  ASSERT_FALSE(fresh->GetMainSetting(2)->GetBBandShown());
  // Comes before the first change, so that all of them are made on the copy and saved from it.
  frame_->SendMessage(WM_COMMAND, kCmdCopyAsUserPage, 0);
  LoopPump();
  // Each round changes the page, saves it over the same file, leaves it and reopens it. The
  // changes pile up: the third round (i = 2) checks the period, the indicator and the overlay, so
  // a setting lost by a later save is caught and named.
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(changes[i].what);
    CKChartPaneWnd* pane = KPane();
    ASSERT_NE(pane, nullptr);
    changes[i].make(pane);
    LoopPump();
    ASSERT_TRUE(changes[i].holds(*pane->GetKChartModeData())) << "the change is made";
    CgoxDoc* doc = frame_->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetModifiedLevel(), 2) << "the page knows it changed";
    ASSERT_TRUE(doc->DoSave(PagePath("MyK1.goxp"), TRUE));
    // Elsewhere, then back through the recent list's first item.
    Open("page://[Mirat.RCFILE]\\TWQuote");
    // Proves that the chart page was really left; otherwise the checks below could read the old
    // pane instead of the reopened one.
    ASSERT_EQ(KPane(), nullptr);
    const int item = RecentIndex("MyK1");
    ASSERT_GE(item, 0) << "the saved page is listed";
    frame_->SendMessage(WM_COMMAND, kRecentFirstCommand + static_cast<UINT>(item), 0);
    LoopPump();
    pane = KPane();
    ASSERT_NE(pane, nullptr) << "the recent item opens the page";
    EXPECT_EQ(RecentIndex("MyK1"), 0) << "and stays listed, first";
    for (size_t j = 0; j <= i; ++j) EXPECT_TRUE(changes[j].holds(*pane->GetKChartModeData())) << changes[j].what;
  }
  // A pane's link naming the page by its folder's macro opens it too.
  Open("page://[Mirat.RCFILE]\\TWQuote");
  CString link = GetDocHost()->CollapseMacros(CString("page://") + PagePath("MyK1.goxp"));
  // Without the macro in the link, this step would only repeat opening by full path.
  ASSERT_NE(link.Find("[Mirat."), -1) << (LPCSTR)link;
  // The message carries the address of a local string, which is sound because SendMessage returns
  // only after the frame has handled it.
  frame_->SendMessage(kMsgOpenViewUrl, reinterpret_cast<WPARAM>(&link), 0);
  LoopPump();
  EXPECT_NE(KPane(), nullptr) << (LPCSTR)link;
  // The open file menu: the item's digit opens it.
  Open("page://[Mirat.RCFILE]\\TWQuote");
  ASSERT_EQ(KPane(), nullptr);
  // Looked up again, since other pages have been opened since the last check.
  const int item = RecentIndex("MyK1");
  ASSERT_GE(item, 0);
  auto* file = dynamic_cast<CXTPControlPopup*>(frame_->GetCommandBars()->GetMenuBar()->GetControl(0));
  ASSERT_NE(file, nullptr);
  // The first item answers to '1', so position 0 types '1' and position 2 types '3'; this holds
  // for the first nine items. The timer is started before the click because the key has to arrive
  // while the menu is open.
  g_digit = static_cast<char>('1' + item);
  ::SetTimer(nullptr, 0, 20, PressDigit);
  file->OnClick(TRUE, CPoint(0, 0));
  LoopPump();
  EXPECT_FALSE(g_digit) << "the menu was open";
  EXPECT_NE(KPane(), nullptr) << "the digit opened the page";
}

// Escape over a chart with a drawing tool taken up puts the tool down and stays; the next Escape
// goes back a page, and a page whose settings changed asks first: Cancel stays, No leaves, and
// forward brings the page back as it was left.
TEST_F(DayPagesTest, EscapeEndsTheDrawingToolFirstAndAChangedPageAsksBeforeItIsLeft) {
  // Opened first so that Escape has a page to go back to.
  Open("page://[Mirat.RCFILE]\\TWQuote");
  Open("page://[Mirat.RCFILE]\\TWChart");
  CKChartPaneWnd* pane = KPane();
  ASSERT_NE(pane, nullptr);
  pane->SendMessage(WM_COMMAND, 8603, 0);  // one minute
  LoopPump();
  ASSERT_EQ(pane->GetKChartModeData()->GetFreq(), 2);
  frame_->SendMessage(WM_COMMAND, 6243, 0);  // the line segment
  LoopPump();
  // The first Escape means something only with a tool really taken up; without one it would
  // already try to leave the page.
  ASSERT_EQ(frame_->GetDrawToolType(), 12);
  CWnd* chart = pane->GetChartWnd();
  ASSERT_NE(chart, nullptr);
  // Follows the same route as LoopPump: the windows' translation sees the key first, and the chart
  // gets it only if nobody took it. It uses the chart of the page opened above, so it may be
  // called only while that page is showing.
  const auto escape = [&] {
    MSG m = {};
    m.hwnd = chart->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    if (!CWnd::WalkPreTranslateTree(nullptr, &m)) chart->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    LoopPump();
  };
  escape();
  EXPECT_EQ(frame_->GetDrawToolType(), CMainFrame::kToolModify) << "the tool is put down";
  EXPECT_EQ(KPane(), pane) << "and the page stays";
  // No question yet: the key that put the tool down did not also try to leave the page.
  EXPECT_TRUE(answers_.asked.empty());

  answers_.answer = IDCANCEL;
  escape();
  ASSERT_EQ(answers_.asked.size(), 1u) << "leaving a changed page asks";
  EXPECT_EQ(KPane(), pane) << "Cancel stays";
  // Cancel leaves the page marked as changed, which is why the next Escape asks a second time.
  EXPECT_EQ(frame_->GetCurrentDoc()->GetModifiedLevel(), 2);

  answers_.answer = IDNO;
  escape();
  EXPECT_EQ(answers_.asked.size(), 2u);
  EXPECT_EQ(KPane(), nullptr) << "No goes back";
  frame_->SendMessage(WM_COMMAND, 6202, 0);
  LoopPump();
  pane = KPane();
  ASSERT_NE(pane, nullptr);
  // The one-minute period was never saved in this test, and a freshly loaded page starts at 8, so
  // a 2 here shows that the page came back with its state and was not read anew.
  EXPECT_EQ(pane->GetKChartModeData()->GetFreq(), 2) << "forward shows the page as it was left";
}

}  // namespace
